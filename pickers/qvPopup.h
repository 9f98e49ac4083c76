// The combo popup: a popup that belongs to a combo-like control and hands the keys typed while
// its popup form has the keyboard back to that control (dialog keys to its DialogKey, the others
// to its KeyDown). Base of the default picker popups.
#pragma once

#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Popup.h"

namespace qv {

// The unit: no process-wide state.
fmx::TUnit& Unit_qvPopup();

class TqvComboPopup : public fmx::TPopup {
  QV_CLASS(TqvComboPopup, fmx::TPopup)
  // An owner that is a UI object becomes the combo the keys go to; without one (or with another
  // kind of owner) the popup has no combo and its form's keys take the platform's normal way.
  explicit TqvComboPopup(fmx::TComponent* AOwner);

  // The popup form made the last time the popup opened; kept (not owned) until that form is
  // freed.
  fmx::TComponentRef<fmx::TFmxObject> PopupForm{this};
  // The control that receives the keys, or null.
  fmx::TFmxObject* Combo() const { return combo; }

  // Handler of the popup form's key-down event: dialog keys go to the combo's DialogKey, the
  // others to its KeyDown, by reference, so what the combo does to them reaches the form.
  void PopupKeyDown(fmx::TObject* Sender, fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift);
  // A stroke is a dialog key unless it types a printable character (above #31) without Alt, Ctrl
  // or Command; Shift alone does not count, and the key code is not looked at.
  static void IsDialogKey(fmx::Word Key, fmx::Char KeyChar, fmx::TShiftState Shift, bool& IsDialog);

 protected:
  fmx::TCustomPopupForm* CreatePopupForm() override;

 private:
  fmx::TFmxObject* combo = nullptr;
};

}  // namespace qv
