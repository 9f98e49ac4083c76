// The edit base's look: style parts, per-control overrides of colours and font, the button
// containers, and setting data of the applied style by path.
#include "platform/rtl/Props.h"
#include "foundation/qvEdit.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"

namespace qv {

using namespace fmx;

// Runs after the base has applied the style. It takes the button containers unless a descendant
// set them already, then finds the "background" part. It captures that part's fill colour before
// ApplyOverrides recolours it, because that captured colour is what a zero BackColor override
// falls back to. The edit's own overrides are then shown, and the content is realigned between the
// containers.
void TqvCustomEdit::ApplyStyle() {
  TCustomEdit::ApplyStyle();
  // A descendant may have chosen its containers already.
  if (!FLeftButtons) FLeftButtons = dynamic_cast<TControl*>(FindStyleResource(u"leftbuttons"));
  if (!FRightButtons) FRightButtons = dynamic_cast<TControl*>(FindStyleResource(u"buttons"));
  // Any style object may be found here, but only a TShape has its fill read or recoloured, both
  // here and in ApplyOverrides and Paint.
  FBackground = FindStyleResource(u"background");
  if (auto* Shape = dynamic_cast<TShape*>(FBackground)) FStyleBackColor = Shape->Fill()->Color();
  ApplyOverrides(FOverrideStyleSettings.Get());
  RealignButtonsContainer();
}

// Drops every pointer into the style before the base frees it, so nothing here refers to freed
// parts. A container that a descendant chose is dropped as well and must be set again before the
// next ApplyStyle.
void TqvCustomEdit::FreeStyle() {
  FLeftButtons = nullptr;
  FRightButtons = nullptr;
  FBackground = nullptr;
  TCustomEdit::FreeStyle();
}

void TqvCustomEdit::Resize() {
  TCustomEdit::Resize();
  RealignButtonsContainer();
}

// Paints after the base. A non-zero BackColor override is shown here only when the background is
// missing or is not a TShape. In that case the rectangle is the local rect shrunk by 1 on every
// side, with corner radius 1, at the control's absolute opacity.
void TqvCustomEdit::Paint() {
  TCustomEdit::Paint();
  // Without a styled background the back colour override paints inside the plain frame.
  const TAlphaColor Back = FOverrideStyleSettings->BackColor();
  if (Back != 0 && !dynamic_cast<TShape*>(FBackground)) {
    TRectF R = LocalRect();
    R.Inflate(-1, -1);
    TBrush B(TBrushKind::Solid, Back);
    Canvas()->FillRect(R, 1, 1, AllCorners, AbsoluteOpacity(), &B);
  }
}

// --- overrides ------------------------------------------------------------------------------------

void TqvCustomEdit::UpdateControlFromOverrides(TObject* Sender) {
  // A Sender that is not a TqvOverrideStyleSettings, nil included, falls back to the edit's own
  // settings.
  auto* S = dynamic_cast<TqvOverrideStyleSettings*>(Sender);
  ApplyOverrides(S ? S : FOverrideStyleSettings.Get());
}

void TqvCustomEdit::ApplyOverrides(TqvOverrideStyleSettings* S) {
  // FApplyingOverrides stops a re-entrant call while the font and fill are being changed. Nothing
  // is applied while the component is loading.
  if (!S || FApplyingOverrides || IsLoading()) return;
  FApplyingOverrides = true;
  // Starts from the current StyledSettings. Each set override only removes its own flag, so the
  // style no longer overwrites that font setting. A zero or empty override leaves the flags as
  // they are.
  TStyledSettings Styled = StyledSettings();
  TTextSettings* T = TextSettings();
  if (S->FontColor() != 0) {
    T->SetFontColor(S->FontColor());
    Styled = Styled - TStyledSetting::FontColor;
  }
  if (!S->FontFamily().empty()) {
    T->Font()->SetFamily(S->FontFamily());
    Styled = Styled - TStyledSetting::Family;
  }
  if (S->FontSize() > 0) {
    T->Font()->SetSize(S->FontSize());
    Styled = Styled - TStyledSetting::Size;
  }
  if (!S->FontStyle().Empty()) {
    T->Font()->SetStyle(S->FontStyle());
    Styled = Styled - TStyledSetting::Style;
  }
  SetStyledSettings(Styled);
  // A non-zero BackColor wins; otherwise the colour captured in ApplyStyle is put back.
  if (auto* Shape = dynamic_cast<TShape*>(FBackground))
    Shape->Fill()->SetColor(S->BackColor() != 0 ? S->BackColor() : FStyleBackColor);
  FApplyingOverrides = false;
  Repaint();
}

// --- style data -----------------------------------------------------------------------------------

void TqvCustomEdit::SetStyleData(const String& Name, const TValue& Value) {
  // Splits on every dot, so "a..b" gives an empty middle name and a trailing dot gives an empty
  // last name.
  std::vector<String> Path;
  size_t Start = 0;
  for (size_t I = 0; I <= Name.size(); ++I)
    if (I == Name.size() || Name[I] == u'.') {
      Path.push_back(Name.substr(Start, I - Start));
      Start = I + 1;
    }
  // With fewer than two names there is no property to set.
  if (Path.size() < 2) return;
  TObject* Obj = FindStyleResource(Path[0]);
  // For "background.Fill.Color" the loop runs only for I = 1: it walks from the background object
  // through its Fill property. The last name, Color, is then set on the Fill object.
  for (size_t I = 1; Obj && I + 1 < Path.size(); ++I) {
    PPropInfo P = GetPropInfo(Obj, Path[I]);
    Obj = P ? GetObjectProp(Obj, P) : nullptr;
  }
  // A missing part, a missing intermediate property (or one that is not an object) and a missing
  // final property all return silently.
  if (!Obj || !GetPropInfo(Obj, Path.back())) return;
  SetPropValue(Obj, Path.back(), Value);
}

// --- button containers ----------------------------------------------------------------------------

void TqvCustomEdit::RealignButtonsContainer() { RealignContent(); }

// Realigns the style's resource control, then updates scrolling so the caret stays visible, then
// repaints.
void TqvCustomEdit::RealignContent() {
  if (TControl* R = ResourceControl()) R->Realign();
  UpdateScroll();
  Repaint();
}

}  // namespace qv
