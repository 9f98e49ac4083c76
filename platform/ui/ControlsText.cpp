// TTextControl: the text and its settings, merged with the style's "text" part.
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

namespace fmx {

// Keeps a control's text and its own text settings, and copies both into the style's "text" part
// whenever either changes. The constructor creates three settings objects. The first holds the
// control's own settings, and its change event drives TextSettingsChanged. The second holds
// defaults copied from the style's text part in ApplyStyle. The third is a result that
// ResultingTextSettings rebuilds on each call from the first two, following StyledSettings.
// UpdateTextObject sends that result and the text to the text part and does nothing until
// ApplyStyle has found the part; FreeStyle clears the pointer again. CalcTextObjectSize measures
// the text with the merged font.
QV_REGISTER_CLASS(TTextControl, [](auto& C) {
  C.Prop(u"Text", &TTextControl::Text, &TTextControl::SetText);
  C.Prop(u"TextSettings", &TTextControl::TextSettings, nullptr);
  C.Prop(u"StyledSettings", &TTextControl::StyledSettings, &TTextControl::SetStyledSettings)
      .Default(DefaultStyledSettings);
  C.Prop(u"AutoTranslate", &TTextControl::AutoTranslate, &TTextControl::SetAutoTranslate).Default(true);
  // The older names of the text settings: read from form files, written through TextSettings.
  C.Prop(u"Font", &TTextControl::Font, nullptr).Stored(false);
  // Every old name below forwards to FTextSettings in both directions, so it always shows the same
  // value as the matching TextSettings field.
  C.Prop(u"FontColor", &TTextControl::FontColor, &TTextControl::SetFontColor).Stored(false);
  C.Prop(u"TextAlign", &TTextControl::TextAlign, &TTextControl::SetTextAlign).Stored(false);
  C.Prop(u"VertTextAlign", &TTextControl::VertTextAlign, &TTextControl::SetVertTextAlign).Stored(false);
  C.Prop(u"WordWrap", &TTextControl::WordWrap, &TTextControl::SetWordWrap).Stored(false);
  C.Prop(u"Trimming", &TTextControl::Trimming, &TTextControl::SetTrimming).Stored(false);
})

TTextControl::TTextControl(TComponent* AOwner) : TStyledControl(AOwner) {
  FTextSettings.Create(this);
  FDefaultTextSettings.Create(this);
  FResultingTextSettings.Create(this);
  // Only the control's own settings get a change handler here; the default and resulting objects
  // are rewritten in ApplyStyle and ResultingTextSettings without leading to DoChanged or a
  // repaint.
  FTextSettings->OnChanged = [this](TObject* S) { TextSettingsChanged(S); };
}

TTextControl::~TTextControl() = default;

void TTextControl::SetText(const String& Value) {
  // An unchanged value returns early, so setting the same text again neither calls DoTextChanged
  // nor repaints.
  if (FText == Value) return;
  FText = Value;
  // The style part is updated before DoTextChanged runs, so change handlers already find the new
  // text in the text part.
  UpdateTextObject();
  DoTextChanged();
  Repaint();
}

void TTextControl::SetTextSettings(TTextSettings* Value) { FTextSettings->Assign(Value); }

// Starts from a full copy of Own, then overwrites only what Styled names with Style's values.
// Family, Size and Style each take one part of the font, FontColor takes the colour, and Other
// takes both alignments, word wrap and trimming together. Example: Styled holding only Size and
// FontColor keeps Own's family, font style and alignment but uses the style's size and colour.
// With Styled empty, Result equals Own.
void MergeTextSettings(TTextSettings* Result, TTextSettings* Own, const TTextSettings* Style, TStyledSettings Styled) {
  Result->Assign(Own);
  TFont* F = Result->Font();
  const TFont* D = Style->Font();
  if (Styled.Contains(TStyledSetting::Family)) F->SetFamily(D->Family());
  if (Styled.Contains(TStyledSetting::Size)) F->SetSize(D->Size());
  if (Styled.Contains(TStyledSetting::Style)) F->SetStyle(D->Style());
  if (Styled.Contains(TStyledSetting::FontColor)) Result->SetFontColor(Style->FontColor());
  if (Styled.Contains(TStyledSetting::Other)) {
    Result->SetHorzAlign(Style->HorzAlign());
    Result->SetVertAlign(Style->VertAlign());
    Result->SetWordWrap(Style->WordWrap());
    Result->SetTrimming(Style->Trimming());
  }
}

// Rebuilt on every call into the same object, so the returned pointer is shared and its contents
// are replaced by the next call. Before ApplyStyle has filled FDefaultTextSettings, the merge
// draws on that object as it was created.
TTextSettings* TTextControl::ResultingTextSettings() const {
  MergeTextSettings(FResultingTextSettings, FTextSettings, FDefaultTextSettings, FStyledSettings);
  return FResultingTextSettings;
}

TFont* TTextControl::Font() const { return FTextSettings->Font(); }
void TTextControl::SetFont(TFont* Value) { FTextSettings->SetFont(Value); }
TAlphaColor TTextControl::FontColor() const { return FTextSettings->FontColor(); }
void TTextControl::SetFontColor(TAlphaColor Value) { FTextSettings->SetFontColor(Value); }
TTextAlign TTextControl::TextAlign() const { return FTextSettings->HorzAlign(); }
void TTextControl::SetTextAlign(TTextAlign Value) { FTextSettings->SetHorzAlign(Value); }
TTextAlign TTextControl::VertTextAlign() const { return FTextSettings->VertAlign(); }
void TTextControl::SetVertTextAlign(TTextAlign Value) { FTextSettings->SetVertAlign(Value); }
bool TTextControl::WordWrap() const { return FTextSettings->WordWrap(); }
void TTextControl::SetWordWrap(bool Value) { FTextSettings->SetWordWrap(Value); }
TTextTrimming TTextControl::Trimming() const { return FTextSettings->Trimming(); }
void TTextControl::SetTrimming(TTextTrimming Value) { FTextSettings->SetTrimming(Value); }

// A change in which settings come from the style only merges again and repaints; unlike
// TextSettingsChanged it does not call DoChanged.
void TTextControl::SetStyledSettings(TStyledSettings Value) {
  if (FStyledSettings == Value) return;
  FStyledSettings = Value;
  UpdateTextObject();
  Repaint();
}

void TTextControl::TextSettingsChanged(TObject*) {
  UpdateTextObject();
  DoChanged();
  Repaint();
}

// Empty hook run after every change to the own text settings.
void TTextControl::DoChanged() {}

// The base class applies the style first so that the "text" resource can be found. When that part
// implements ITextSettings, its settings become the defaults; otherwise the earlier defaults stay.
// The merged result then goes back into that same part.
void TTextControl::ApplyStyle() {
  TStyledControl::ApplyStyle();
  FTextObject = FindStyleResource(u"text");
  if (auto* T = dynamic_cast<ITextSettings*>(FTextObject)) FDefaultTextSettings->Assign(T->GetTextSettings());
  UpdateTextObject();
}

// The pointer is cleared before the base class frees the style, so a later UpdateTextObject
// returns early instead of reaching the freed part.
void TTextControl::FreeStyle() {
  FTextObject = nullptr;
  TStyledControl::FreeStyle();
}

void TTextControl::UpdateTextObject() {
  // Without a style the text and settings are only stored; the next ApplyStyle pushes them.
  if (!FTextObject) return;
  if (auto* T = dynamic_cast<ITextSettings*>(FTextObject)) T->SetTextSettings(ResultingTextSettings());
  // The text goes through the part's published Text property, so any part with a writable Text
  // gets it, even one without ITextSettings.
  if (PPropInfo P = GetPropInfo(FTextObject, u"Text"); P && P->Setter) P->Setter(FTextObject, TValue(FText));
}

bool TTextControl::CalcTextObjectSize(float MaxWidth, TSizeF& Size) {
  auto* T = dynamic_cast<TControl*>(FTextObject);
  // With no text part, or one that is not a TControl, nothing is measured and Size is left
  // unchanged.
  if (!T) return false;
  TTextSettings* S = ResultingTextSettings();
  TCanvas* C = TCanvasManager::MeasureCanvas();
  C->Font()->Assign(S->Font());
  const TRectF& M = T->Margins()->Rect();
  const TRectF& P = Padding()->Rect();
  // MaxWidth of zero or less means no limit: the width becomes 100000 and word wrap is turned off
  // in the call below. Example: MaxWidth 200, margins 2 and 2, padding 5 and 5 gives Room 186.
  float Room = MaxWidth > 0 ? MaxWidth - M.Left - M.Right - P.Left - P.Right : 100000.0f;
  // Room is clamped at 0 when margins and padding exceed MaxWidth; the height of 100000 leaves the
  // text unbounded downward.
  TRectF R(0, 0, Room > 0 ? Room : 0, 100000.0f);
  C->MeasureText(R, FText, S->WordWrap() && MaxWidth > 0, {}, TTextAlign::Leading, TTextAlign::Leading);
  // R is read after MeasureText as the text's extent, and margins and padding are added back.
  // Example: text of 150 by 16 with the numbers above gives a width of 164.
  Size = {R.Width() + M.Left + M.Right + P.Left + P.Right, R.Height() + M.Top + M.Bottom + P.Top + P.Bottom};
  return true;
}

TValue TTextControl::GetData() { return TValue(FText); }

// An empty value clears the text; going through SetText means an equal value changes nothing.
void TTextControl::SetData(const TValue& Value) { SetText(Value.IsEmpty() ? String() : Value.ToString()); }

}  // namespace fmx
