/*
 * Implements the combo popup: when its form is made, the form's key-down handler is pointed at
 * PopupKeyDown, which sorts each stroke with IsDialogKey and passes it to the owning control's
 * DialogKey or KeyDown.
 */
#include "pickers/qvPopup.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvComboPopup)

TqvComboPopup::TqvComboPopup(TComponent* AOwner) : TPopup(AOwner), combo(dynamic_cast<TFmxObject*>(AOwner)) {}

TCustomPopupForm* TqvComboPopup::CreatePopupForm() {
  TCustomPopupForm* Form = TPopup::CreatePopupForm();
  PopupForm = Form;
  if (Form) {
    // Without a combo the form keeps its own key handling: the focused control, then DialogKey
    // through its controls (this popup among them).
    if (combo)
      Form->OnKeyDown = [this](TObject* Sender, Word& Key, Char& KeyChar, TShiftState Shift) {
        PopupKeyDown(Sender, Key, KeyChar, Shift);
      };
  }
  return Form;
}

void TqvComboPopup::IsDialogKey(Word, Char KeyChar, TShiftState Shift, bool& IsDialog) {
  IsDialog = true;
  // Example: "a" with Shift stays a typed key; "a" with Ctrl, or Escape (#27), is a dialog key.
  if (KeyChar > 31 && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssCommand)) IsDialog = false;
}

void TqvComboPopup::PopupKeyDown(TObject*, Word& Key, Char& KeyChar, TShiftState Shift) {
  auto* Target = dynamic_cast<TControl*>(combo);
  // An owner that is a UI object but not a control gets no keys.
  if (!Target) return;
  bool IsDialog = true;
  IsDialogKey(Key, KeyChar, Shift, IsDialog);
  if (IsDialog) Target->DialogKey(Key, Shift);
  else Target->KeyDown(Key, KeyChar, Shift);
}

QV_UNIT(Unit_qvPopup, {&Unit_UI}, nullptr, nullptr)

}  // namespace qv
