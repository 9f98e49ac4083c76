/*
 * Implements the multi-line memo over the text model it shares with the single-line input. The
 * model holds the text, caret and selection as flat character offsets. This code adds the line
 * view, vertical scrolling by whole lines through FTopLine, painting and the Lines string list.
 * FTopLine is kept in step with the caret by UpdateScroll, and with the style's vertical scroll
 * bar through UpdateBar and the bar's OnChange. FSyncingBar keeps those two from feeding each
 * other. Edits from keys pass an observer check before they reach the model.
 */
#include "platform/ui/Memo.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TextLayout.h"

namespace fmx {

namespace {
// Gap kept between the content part's edges and the text on every side.
constexpr float kInnerMargin = 3;
constexpr TAlphaColor kSelection = 0x603399FF;

// Splits on '\n' only. Empty text gives no lines, "a" gives one, and "a\n" gives two: "a" and "".
std::vector<String> SplitLines(const String& Text) {
  std::vector<String> L;
  if (Text.empty()) return L;
  std::size_t Start = 0;
  for (;;) {
    std::size_t Br = Text.find(u'\n', Start);
    if (Br == String::npos) {
      L.push_back(Text.substr(Start));
      break;
    }
    L.push_back(Text.substr(Start, Br - Start));
    Start = Br + 1;
  }
  return L;
}

// Puts one '\n' between lines and none at the end, so it undoes SplitLines: ["a", ""] gives "a\n".
String JoinLines(const std::vector<String>& L) {
  String T;
  for (std::size_t I = 0; I < L.size(); ++I) {
    if (I) T += u'\n';
    T += L[I];
  }
  return T;
}

// The memo's text seen as lines.
class TMemoLines : public TStrings {
 public:
  explicit TMemoLines(TCustomMemo* AMemo) : FMemo(AMemo) {}
  // Each access splits the whole text again; nothing is cached between calls.
  String Get(int Index) const override { return Lines().at(Checked(Index)); }
  int GetCount() const override { return static_cast<int>(Lines().size()); }
  void Put(int Index, const String& S) override {
    auto L = Lines();
    L.at(Checked(Index)) = S;
    // Every line edit rebuilds the whole text and goes through SetText, which also clamps the top
    // line and repaints.
    FMemo->SetText(JoinLines(L));
  }
  void Insert(int Index, const String& S) override {
    auto L = Lines();
    // Index may equal the line count, which appends a line.
    if (Index < 0 || Index > static_cast<int>(L.size()))
      throw EStringListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
    L.insert(L.begin() + Index, S);
    FMemo->SetText(JoinLines(L));
  }
  void Delete(int Index) override {
    auto L = Lines();
    L.erase(L.begin() + Checked(Index));
    FMemo->SetText(JoinLines(L));
  }
  void Clear() override { FMemo->SetText(u""); }

 protected:
  String GetTextStr() const override { return FMemo->Text(); }
  // A CR LF pair or a lone CR becomes one '\n'. A single final break is dropped so no empty line
  // is added: "a\r\nb\r\n" becomes "a\nb".
  void SetTextStr(const String& Value) override {
    String T = Value;
    // Line breaks of any platform become the memo's.
    String Out;
    for (std::size_t I = 0; I < T.size(); ++I) {
      if (T[I] == u'\r') {
        Out += u'\n';
        if (I + 1 < T.size() && T[I + 1] == u'\n') ++I;
      } else {
        Out += T[I];
      }
    }
    if (!Out.empty() && Out.back() == u'\n') Out.pop_back();
    FMemo->SetText(Out);
  }

 private:
  std::vector<String> Lines() const { return SplitLines(FMemo->Text()); }
  int Checked(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EStringListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
    return Index;
  }
  TCustomMemo* FMemo;
};
}  // namespace

QV_REGISTER_CLASS(TCustomMemo, [](auto& C) {
  C.Prop(u"Lines", &TCustomMemo::Lines, nullptr);
  C.Prop(u"ReadOnly", &TCustomMemo::ReadOnly, &TCustomMemo::SetReadOnly).Default(false);
  C.Prop(u"MaxLength", &TCustomMemo::MaxLength, &TCustomMemo::SetMaxLength).Default(0);
  C.Prop(u"WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(false);
  C.Prop(u"ShowScrollBars", &TCustomMemo::ShowScrollBars, &TCustomMemo::SetShowScrollBars).Default(true);
  C.Prop(u"KeyboardType", &TCustomMemo::KeyboardType, &TCustomMemo::SetKeyboardType)
      .Default(TVirtualKeyboardType::Default);
  C.Prop(u"TextSettings", &TCustomMemo::TextSettings, nullptr);
  C.Prop(u"StyledSettings", &TCustomMemo::StyledSettings, &TCustomMemo::SetStyledSettings)
      .Default(DefaultStyledSettings);
  C.Prop(u"OnChange", &TCustomMemo::OnChange);
  C.Prop(u"OnChangeTracking", &TCustomMemo::OnChangeTracking);
  C.Public(u"Text", &TCustomMemo::Text, &TCustomMemo::SetText);
  C.Public(u"SelStart", &TCustomMemo::SelStart, &TCustomMemo::SetSelStart);
  C.Public(u"SelLength", &TCustomMemo::SelLength, &TCustomMemo::SetSelLength);
  C.Prop(u"CanFocus", &TCustomMemo::CanFocus, &TCustomMemo::SetCanFocus).Default(true);
  C.Prop(u"Cursor", &TCustomMemo::Cursor, &TCustomMemo::SetCursor).Default(crIBeam);
  C.Prop(u"ClipChildren", &TCustomMemo::ClipChildren, &TCustomMemo::SetClipChildren).Default(true);
})
QV_REGISTER_CLASS_NOPROPS(TMemo)

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomTextInput(AOwner) {
  FLines.Create<TMemoLines>(this);
  // Lets the shared text model accept line breaks.
  Model()->MultiLine = true;
  // The lines start at the top.
  TextSettings()->SetVertAlign(TTextAlign::Leading);
  TextSettings()->TakeAsInitial();
  DefaultTextSettings()->SetVertAlign(TTextAlign::Leading);
  SetClipChildren(true);
  SetSize(150, 100);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetText(const String& Value) {
  Model()->SetText(Value);
  // Keeps the top line inside the new text. With FTopLine 10 and a new 3-line text, it becomes 2,
  // and empty text gives 0.
  FTopLine = std::min(FTopLine, std::max(0, Model()->LineCount() - 1));
  UpdateScroll();
  Repaint();
}

void TCustomMemo::SelectAll() {
  Model()->SelectAll();
  Repaint();
}

TCaretPosition TCustomMemo::CaretPosition() const {
  TCaretPosition P;
  // Converts the model's flat caret offset into line and column.
  Model()->PosToLineCol(Model()->CaretPosition(), P.Line, P.Pos);
  return P;
}

void TCustomMemo::SetCaretPosition(const TCaretPosition& Value) {
  // A negative line is raised to 0; the column is left for the model's LineColToPos to place.
  Model()->SetCaretPosition(Model()->LineColToPos(std::max(0, Value.Line), Value.Pos));
  UpdateScroll();
  Repaint();
}

void TCustomMemo::GoToTextBegin() { SetSelStart(0); }
void TCustomMemo::GoToTextEnd() { SetSelStart(static_cast<int>(Text().size())); }
void TCustomMemo::GoToLineBegin() { SetCaretPosition({CaretPosition().Line, 0}); }
void TCustomMemo::GoToLineEnd() { SetCaretPosition({CaretPosition().Line, static_cast<int>(Text().size())}); }

void TCustomMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Repaint();
}

// --- text settings -------------------------------------------------------------------------------

void TCustomMemo::AdjustResultingTextSettings(TTextSettings* Resulting) const {
  // Alignment is forced to the top whatever the style sets; word wrap and trimming come from the
  // memo's own TextSettings.
  Resulting->SetVertAlign(TTextAlign::Leading);
  Resulting->SetWordWrap(TextSettings()->WordWrap());
  Resulting->SetTrimming(TextSettings()->Trimming());
}

// --- geometry ------------------------------------------------------------------------------------

float TCustomMemo::LineHeight() const { return TextMeasurer().LineHeight(*ResultingTextSettings()->Font()); }

TRectF TCustomMemo::GetTextContentRect() {
  TControl* Content = ContentPart();
  // Uses the style's content part when there is one, taken into this control's coordinates;
  // otherwise the whole control.
  TRectF R = Content ? AbsoluteToLocal(Content->LocalToAbsolute(Content->LocalRect())) : LocalRect();
  R.Inflate(-kInnerMargin, -kInnerMargin);
  // When the margins are larger than the area, the rectangle collapses to zero size instead of
  // turning inside out.
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

int TCustomMemo::GetPositionAt(float X, float Y) {
  TRectF R = GetTextContentRect();
  int Lines = Model()->LineCount();
  int Line = static_cast<int>(std::floor((Y - R.Top) / LineHeight())) + FTopLine;
  Line = std::max(0, std::min(Line, Lines - 1));
  auto L = SplitLines(Text());
  String S = Line < static_cast<int>(L.size()) ? L[Line] : String();
  const TFont& F = *ResultingTextSettings()->Font();
  int Best = 0;
  // Picks the column whose prefix width ends closest to X; on a tie the earlier column wins. Each
  // candidate is measured from the line start, so the work grows with the line length.
  float BestD = std::fabs(R.Left - X);
  for (int I = 1; I <= static_cast<int>(S.size()); ++I) {
    float D = std::fabs(R.Left + TextMeasurer().TextWidth(F, S.substr(0, I)) - X);
    if (D < BestD) {
      BestD = D;
      Best = I;
    }
  }
  return Model()->LineColToPos(Line, Best);
}

int TCustomMemo::VisibleLines() {
  // Whole lines that fit in the text area, at least 1. The line height is taken as at least 1, so
  // the division cannot be by zero.
  return std::max(1, static_cast<int>(GetTextContentRect().Height() / std::max(1.0f, LineHeight())));
}

void TCustomMemo::UpdateScroll() {
  int Visible = VisibleLines();
  int Line = CaretPosition().Line;
  if (Line < FTopLine) FTopLine = Line;
  else if (Line >= FTopLine + Visible) FTopLine = Line - Visible + 1;
  FTopLine = std::max(0, std::min(FTopLine, std::max(0, Model()->LineCount() - Visible)));
  UpdateBar();
}

void TCustomMemo::UpdateBar() {
  // Guarded because setting the bar's value fires its OnChange; with the flag set, that handler
  // does not write FTopLine back.
  if (!FVBar || FSyncingBar) return;
  FSyncingBar = true;
  int Lines = Model()->LineCount(), Visible = VisibleLines();
  FVBar->SetVisible(FShowScrollBars && Lines > Visible);
  FVBar->SetMin(0);
  // Range 0..line count with a page of the visible line count, so the bar's value is the top line
  // itself.
  FVBar->SetMax(static_cast<float>(Lines));
  FVBar->SetViewportSize(static_cast<float>(Visible));
  FVBar->SetSmallChange(1);
  FVBar->SetValue(static_cast<float>(FTopLine));
  FSyncingBar = false;
}

// --- observers -----------------------------------------------------------------------------------

void TCustomMemo::ObserversModified() {
  TObservers* O = Observers();
  if (O->IsObserving(TObserverMapping::EditLinkID)) TLinkObservers::EditLinkModified(O);
  if (O->IsObserving(TObserverMapping::ControlValueID)) TLinkObservers::ControlValueModified(O);
}

// --- input ---------------------------------------------------------------------------------------

void TCustomMemo::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TCustomTextInput::KeyDown(Key, KeyChar, Shift);
  if (Key == 0 && KeyChar == 0) return;
  bool Ctrl = Shift.Contains(ssCtrl), Alt = Shift.Contains(ssAlt);
  // Keys that would change the text: Backspace, Delete, Return, paste, cut, and any printable
  // character typed with Ctrl and Alt either both up or both down.
  bool Editing = Key == vkBack || Key == vkDelete || Key == vkReturn || (KeyChar >= 32 && Ctrl == Alt) ||
                 (Ctrl && !Alt && (Key == vkV || Key == vkX));
  // When observers refuse an edit, the key is swallowed before the model sees it. For a read-only
  // memo the observers are not asked.
  if (Editing && !ReadOnly() && !ObserversAllowEdit(KeyChar)) {
    Key = 0;
    KeyChar = 0;
    return;
  }
  TEditKeyShift S{Shift.Contains(ssShift), Ctrl, Alt};
  // Observers hear only of key presses that the model reports as changing the text.
  if (Model()->KeyDown(Key, KeyChar, S)) ObserversModified();
  UpdateScroll();
  Repaint();
}

void TCustomMemo::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  TCustomTextInput::MouseWheel(Shift, WheelDelta, Handled);
  if (Handled) return;
  int Visible = std::max(1, static_cast<int>(GetTextContentRect().Height() / std::max(1.0f, LineHeight())));
  int Max = std::max(0, Model()->LineCount() - Visible);
  // Three lines for every 120 units of wheel, with integer division: a delta of 120 scrolls up 3,
  // -240 scrolls down 6, and 40 scrolls up 1. The result is clamped to the last full page.
  int Top = std::max(0, std::min(Max, FTopLine - 3 * WheelDelta / 120));
  if (Top != FTopLine) {
    FTopLine = Top;
    Handled = true;
    UpdateBar();
    Repaint();
  }
}

// --- style and painting --------------------------------------------------------------------------

void TCustomMemo::ApplyStyle() {
  TCustomTextInput::ApplyStyle();
  // Lines scroll with the vertical bar; the other bars of a scrolling style are not used.
  FVBar = dynamic_cast<TScrollBar*>(FindStyleResource(u"vscrollbar"));
  for (const char16_t* N : {u"hscrollbar", u"vsmallscrollbar", u"hsmallscrollbar", u"sizegrip"})
    if (auto* C = dynamic_cast<TControl*>(FindStyleResource(N))) C->SetVisible(false);
  if (FVBar) {
    FVBar->SetOrientation(TOrientation::Vertical);
    FVBar->OnChange = [this](TObject*) {
      if (FSyncingBar || !FVBar) return;
      // Dragging the bar sets the top line directly, rounded to a whole line; the caret does not
      // move.
      FTopLine = static_cast<int>(std::lround(FVBar->Value()));
      Repaint();
    };
  }
  // The new style may change the text area, so scroll position and bar are brought back in line.
  UpdateScroll();
}

void TCustomMemo::FreeStyle() {
  // Dropped before the base frees the style, so later UpdateBar calls find no bar.
  FVBar = nullptr;
  TCustomTextInput::FreeStyle();
}

void TCustomMemo::AfterPaint() {
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TRectF R = GetTextContentRect();
  TCanvasSaveState* Saved = C->SaveState();
  C->IntersectClipRect(R);
  // Painting uses a copy of the settings, so the changes below do not reach the memo's own
  // settings.
  TTextSettings S;
  S.Assign(ResultingTextSettings());
  S.SetTrimming(TTextTrimming::None);
  // With word wrap, FTopLine, the selection and the caret are not drawn; the text is painted from
  // its first line.
  if (FWordWrap) {
    // Wrapped text is shown as a whole, from the first line.
    S.SetWordWrap(true);
    C->DrawText(R, Text(), &S, O);
    C->RestoreState(Saved);
    return;
  }
  S.SetWordWrap(false);
  S.SetHorzAlign(TTextAlign::Leading);
  const TFont& F = *S.Font();
  float LH = LineHeight();
  auto Lines = SplitLines(Text());
  int SelLo = Model()->SelLo(), SelHi = Model()->SelHi();
  int Start = 0;
  for (int I = 0; I < static_cast<int>(Lines.size()); ++I) {
    const String& L = Lines[I];
    float Top = R.Top + (I - FTopLine) * LH;
    int End = Start + static_cast<int>(L.size());
    if (Top + LH >= R.Top && Top <= R.Bottom) {
      // Selection offsets are flat text offsets. Start and End bound this line in the same terms,
      // with Start moving past each line break, so the overlap is clipped to this line's columns.
      if (IsFocused() && SelHi > SelLo && SelLo <= End && SelHi >= Start) {
        int A = std::max(SelLo, Start) - Start, B = std::min(SelHi, End) - Start;
        float XA = R.Left + TextMeasurer().TextWidth(F, L.substr(0, A));
        // When the selection goes on past this line's end, 4 extra pixels show that the line break
        // is selected too.
        float XB = R.Left + TextMeasurer().TextWidth(F, L.substr(0, B)) + (SelHi > End ? 4 : 0);
        TBrush Sel(TBrushKind::Solid, kSelection);
        C->FillRect({XA, Top, XB, Top + LH}, 0, 0, AllCorners, O, &Sel);
      }
      // The far right edge keeps long lines from being cut by the layout rectangle; the clip set
      // above still limits what is seen.
      C->DrawText({R.Left, Top, R.Right + 10000, Top + LH}, L, &S, O);
    }
    Start = End + 1;
  }
  if (CaretShown()) {
    TCaretPosition P = CaretPosition();
    String L = P.Line < static_cast<int>(Lines.size()) ? Lines[P.Line] : String();
    // The caret's X is rounded to a whole pixel, and the caret is placed on its line's row
    // relative to FTopLine.
    float X = std::round(R.Left + TextMeasurer().TextWidth(F, L.substr(0, P.Pos)));
    PaintCaret(C, X, R.Top + (P.Line - FTopLine) * LH, LH, O);
  }
  C->RestoreState(Saved);
}

QV_UNIT(
    Unit_Memo, {&Unit_Edit},
    [] {
      RegisterClasses({TCustomMemo::StaticClass(), TMemo::StaticClass()});
    },
    nullptr)

}  // namespace fmx
