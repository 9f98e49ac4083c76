// The edit's look and geometry: the text rectangle, the caret and positions in the text, the
// buttons area, and painting (text, selection, prompt and caret over whatever the style or the
// text input's default frame draws).
#include <cmath>

#include "platform/rtl/Props.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/TextLayout.h"

namespace fmx {

namespace {
// Inset of the text from the left and right edges when no style content part gives the text
// rectangle; the top and bottom inset is 1.
constexpr float kInnerMargin = 3;
// Colour of the prompt that AfterPaint draws itself, which it does only when the style has no
// "prompt" part.
constexpr TAlphaColor kPrompt = 0xFF9A9A9A;
}  // namespace

// --- buttons -------------------------------------------------------------------------------------

void TCustomEdit::DoAddObject(TFmxObject* AObject) {
  // Other children take the usual path; only edit buttons go to the buttons area.
  auto* B = dynamic_cast<TEditButton*>(AObject);
  if (!B) {
    TCustomTextInput::DoAddObject(AObject);
    return;
  }
  // The strip is made once, on the first button that finds no area. It is not stored, so it is not
  // streamed, and it takes no hits. It starts at width 0 and FitButtonsArea widens it.
  if (!FButtonsContent) {
    // Buttons without a styled buttons area go into a right-aligned strip of the edit's own.
    FOwnButtons = Create<TControl>(this);
    FOwnButtons->SetStored(false);
    FOwnButtons->SetLocked(true);
    FOwnButtons->SetHitTest(false);
    FOwnButtons->SetWidth(0);
    FOwnButtons->SetAlign(TAlignLayout::Right);
    TCustomTextInput::DoAddObject(FOwnButtons);
    FButtonsContent = FOwnButtons;
  }
  // Each button is right-aligned, so buttons stack from the right edge; the area is refitted after
  // every add.
  FButtonsContent->AddObject(B);
  B->SetAlign(TAlignLayout::Right);
  FitButtonsArea();
}

// Sums the width and the left and right margins of each visible button. For example, two visible
// 20-wide buttons with margins 1 and 1 give 44. Hidden buttons and other children add nothing.
void TCustomEdit::FitButtonsArea() {
  // The buttons area is as wide as its visible buttons.
  if (!FButtonsContent) return;
  float W = 0;
  for (TControl* C : FButtonsContent->Controls())
    if (C->Visible() && Is<TEditButton>(C)) W += C->Width() + C->Margins()->Left() + C->Margins()->Right();
  FButtonsContent->SetWidth(W);
}

// After the base children, reports the stored buttons of the buttons area as the edit's children,
// so they stream with the edit even while they sit inside a style part.
void TCustomEdit::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TCustomTextInput::GetChildren(Proc, Root);
  if (FButtonsContent)
    for (TFmxObject* O : FButtonsContent->Children())
      if (Is<TEditButton>(O) && O->Stored()) Proc(static_cast<TComponent*>(O));
}

int TCustomEdit::ButtonsCount() const {
  int N = 0;
  if (FButtonsContent)
    for (TFmxObject* O : FButtonsContent->Children())
      if (Is<TEditButton>(O)) ++N;
  return N;
}

// Counts only edit buttons, in child order; an index outside 0 .. count-1 throws EListError.
TEditButton* TCustomEdit::Buttons(int Index) const {
  int N = 0;
  if (FButtonsContent)
    for (TFmxObject* O : FButtonsContent->Children())
      if (auto* B = dynamic_cast<TEditButton*>(O)) {
        if (N == Index) return B;
        ++N;
      }
  throw EListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
}

// --- style ---------------------------------------------------------------------------------------

void TCustomEdit::ApplyStyle() {
  TCustomTextInput::ApplyStyle();
  // The style's "foreground" brush is the text colour it gives, its "selection" brush the
  // selection's.
  if (auto* Fg = dynamic_cast<TBrushObject*>(FindStyleResource(u"foreground")))
    DefaultTextSettings()->SetFontColor(Fg->Brush()->Color());
  if (auto* Sel = dynamic_cast<TBrushObject*>(FindStyleResource(u"selection"))) FSelectionColor = Sel->Brush()->Color();
  // FPrompt is kept so AfterPaint does not draw a second prompt. Text and Visible are set only
  // where the part publishes them; the part is visible only while the text is empty.
  FPrompt = FindStyleResource(u"prompt");
  if (FPrompt) {
    if (GetPropInfo(FPrompt, u"Text")) SetPropValue(FPrompt, u"Text", TValue(TextPrompt()));
    if (GetPropInfo(FPrompt, u"Visible")) SetPropValue(FPrompt, u"Visible", TValue(Text().empty()));
  }
  // Buttons move into the style's buttons area when it has one.
  if (auto* Area = dynamic_cast<TControl*>(FindStyleResource(u"buttons"))) {
    // The child list is copied first because AddObject reparents each button out of the list being
    // walked. The own strip stays at width 0 so FreeStyle can move the buttons back.
    if (FOwnButtons)
      for (TFmxObject* O : std::vector<TFmxObject*>(FOwnButtons->Children())) Area->AddObject(O);
    FButtonsContent = Area;
    FitButtonsArea();
    if (FOwnButtons) FOwnButtons->SetWidth(0);
  }
  UpdateScroll();
}

void TCustomEdit::FreeStyle() {
  // The buttons belong to the edit, not to the style that is about to go.
  if (FButtonsContent && FButtonsContent != FOwnButtons) {
    std::vector<TFmxObject*> Btns;
    for (TFmxObject* O : FButtonsContent->Children())
      if (Is<TEditButton>(O)) Btns.push_back(O);
    FButtonsContent = FOwnButtons;
    for (TFmxObject* O : Btns) {
      if (!FOwnButtons) {
        DoAddObject(O);  // creates the own strip
      } else {
        FOwnButtons->AddObject(O);
      }
    }
    FitButtonsArea();
  }
  // Cleared before the base frees the style, so no pointer to a freed part remains.
  FPrompt = nullptr;
  TCustomTextInput::FreeStyle();
}

void TCustomEdit::Resize() {
  TCustomTextInput::Resize();
  UpdateScroll();
}

// --- geometry ------------------------------------------------------------------------------------

TRectF TCustomEdit::GetTextContentRect() {
  // A style content part gives the rectangle, mapped through absolute coordinates into the edit's
  // own. Otherwise the local rectangle is inset and the visible own strip is cut off, with Right
  // clamped so the width is never negative.
  if (TControl* Content = ContentPart()) return AbsoluteToLocal(Content->LocalToAbsolute(Content->LocalRect()));
  TRectF R = LocalRect();
  R.Inflate(-kInnerMargin, -1);
  if (FOwnButtons && FOwnButtons->Visible()) R.Right -= FOwnButtons->Width();
  if (R.Right < R.Left) R.Right = R.Left;
  return R;
}

namespace {
// Empty strings measure 0 without calling the measurer.
float WidthOf(const TFont& F, const String& S) { return S.empty() ? 0 : TextMeasurer().TextWidth(F, S); }
}  // namespace

// Measures on the display text, so a password caret matches the bullets. The alignment offset
// applies only when the text fits: width 100 and text 60, centred, give 20. Wider text starts at
// the left, shifted by FScrollOffset.
float TCustomEdit::GetCaretX(int Pos) {
  TRectF R = GetTextContentRect();
  const TFont& F = *ResultingTextSettings()->Font();
  String D = Model()->DisplayText();
  Pos = std::max(0, std::min(Pos, static_cast<int>(D.size())));
  float TW = WidthOf(F, D);
  float Offset = 0;
  if (TW < R.Width()) {
    TTextAlign A = ResultingTextSettings()->HorzAlign();
    if (A == TTextAlign::Center) Offset = (R.Width() - TW) / 2;
    else if (A == TTextAlign::Trailing) Offset = R.Width() - TW;
  }
  return R.Left + Offset - FScrollOffset + WidthOf(F, D.substr(0, Pos));
}

// Scans every position 0..N for the caret x nearest X; the strict less-than keeps the lower
// position on a tie.
int TCustomEdit::GetPositionAt(float X) {
  int N = static_cast<int>(Model()->DisplayText().size());
  int Best = 0;
  float BestD = std::fabs(GetCaretX(0) - X);
  for (int I = 1; I <= N; ++I) {
    float D = std::fabs(GetCaretX(I) - X);
    if (D < BestD) {
      BestD = D;
      Best = I;
    }
  }
  return Best;
}

// Keeps the caret in view. Room is the width less 1 for the caret. With width 101, the caret at
// 250 and offset 0, 250 > 100 gives offset 150. The clamp to TW - Room then leaves no blank space
// past the end of the text.
void TCustomEdit::UpdateScroll() {
  TRectF R = GetTextContentRect();
  const TFont& F = *ResultingTextSettings()->Font();
  String D = Model()->DisplayText();
  float TW = WidthOf(F, D);
  float W = R.Width();
  if (TW <= W) {
    FScrollOffset = 0;
    return;
  }
  float CaretW = WidthOf(F, D.substr(0, std::min<std::size_t>(Model()->CaretPosition(), D.size())));
  float Room = std::max(0.0f, W - 1);
  if (CaretW - FScrollOffset < 0) FScrollOffset = CaretW;
  else if (CaretW - FScrollOffset > Room) FScrollOffset = CaretW - Room;
  FScrollOffset = std::max(0.0f, std::min(FScrollOffset, TW - Room));
}

// --- painting ------------------------------------------------------------------------------------

void TCustomEdit::AfterPaint() {
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TRectF R = GetTextContentRect();
  // Clips to the text rectangle so scrolled text and selection stay off the frame and buttons; the
  // state is restored at the end.
  TCanvasSaveState* Saved = C->SaveState();
  C->IntersectClipRect(R);
  // A copy, so turning off wrap and trimming leaves the control's settings alone.
  TTextSettings S;
  S.Assign(ResultingTextSettings());
  S.SetWordWrap(false);
  S.SetTrimming(TTextTrimming::None);
  const String D = Model()->DisplayText();
  if (D.empty()) {
    if (!FPrompt && !TextPrompt().empty()) {
      S.SetFontColor(kPrompt);
      C->DrawText(R, TextPrompt(), &S, O);
    }
  } else {
    float X0 = GetCaretX(0);
    // The selection shows only while focused; SelLo and SelHi make a negative length work.
    if (IsFocused() && Model()->SelLength() != 0) {
      float A = GetCaretX(Model()->SelLo()), B = GetCaretX(Model()->SelHi());
      TBrush Sel(TBrushKind::Solid, FSelectionColor);
      C->FillRect({A, R.Top, B, R.Bottom}, 0, 0, AllCorners, O, &Sel);
    }
    // GetCaretX already applied alignment and scroll, so drawing leading from X0 puts each glyph
    // where the caret positions say.
    S.SetHorzAlign(TTextAlign::Leading);
    C->DrawText({X0, R.Top, X0 + WidthOf(*S.Font(), D) + 1, R.Bottom}, D, &S, O);
  }
  // The caret x is rounded, its height is the line height capped at the rectangle, and it is
  // centred vertically; Caret() records the same place.
  if (CaretShown()) {
    float X = std::round(GetCaretX(Model()->CaretPosition()));
    float H = std::min(R.Height(), TextMeasurer().LineHeight(*S.Font()));
    float Top = R.Top + (R.Height() - H) / 2;
    PaintCaret(C, X, Top, H, O);
    Caret()->Pos = {X, Top};
    Caret()->Height = H;
  }
  C->RestoreState(Saved);
}

}  // namespace fmx
