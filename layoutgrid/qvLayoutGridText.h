// The text settings that a clone of a button, an edit or a memo keeps of its own, for the layout
// grid's painting: fonts and colours set on a clone take effect only where the styled settings
// leave them to the control.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"

namespace qv {

// A clone's own text settings, and the styled settings that say which of them the style overrides.
struct TCloneText {
  using TTextSettings = fmx::TTextSettings;
  using TTextControl = fmx::TTextControl;
  using TCustomEdit = fmx::TCustomEdit;
  using TMemo = fmx::TCustomMemo;  // the platform memo and the memo edit alike
  using TStyledSettings = fmx::TStyledSettings;
  TTextSettings* Own = nullptr;
  TTextControl* TextControl = nullptr;
  TCustomEdit* Edit = nullptr;
  TMemo* Memo = nullptr;
  explicit TCloneText(fmx::TFmxObject* K) {
    if ((TextControl = dynamic_cast<TTextControl*>(K))) Own = TextControl->TextSettings();
    else if ((Edit = dynamic_cast<TCustomEdit*>(K))) Own = Edit->TextSettings();
    else if ((Memo = dynamic_cast<TMemo*>(K))) Own = Memo->TextSettings();
  }
  TStyledSettings Styled() const {
    if (TextControl) return TextControl->StyledSettings();
    if (Edit) return Edit->StyledSettings();
    if (Memo) return Memo->StyledSettings();
    return {};
  }
  void SetStyled(TStyledSettings Value) {
    if (TextControl) TextControl->SetStyledSettings(Value);
    else if (Edit) Edit->SetStyledSettings(Value);
    else if (Memo) Memo->SetStyledSettings(Value);
  }
};

}  // namespace qv
