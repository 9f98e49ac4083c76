// The data-aware check box and switch: toggles for Boolean-like fields that map their two states
// to two display values (ValueChecked, ValueUnchecked), so that a field holding, say, Y and N
// edits as a toggle. Both are bound through the binding framework's observers (BindValue) and
// restyle themselves inside a data grid cell.
#pragma once

#include "platform/rtl/Units.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

using fmx::String;
using fmx::TComponent;
using fmx::TStyledControl;
using fmx::TValue;
using fmx::Variant;

// The unit: no process-wide state.
fmx::TUnit& Unit_qvCheckbox();

// The check box base: a text control with a checked state that a press (released over the
// control) or Return / space toggles, reported to the edit link and the control value.
class TqvBaseCheckbox : public fmx::TTextControl, public virtual fmx::IIsChecked {
  QV_CLASS(TqvBaseCheckbox, fmx::TTextControl)
  // AutoTranslate, AutoCapture and CanFocus on, text leading, minimum clip size 16 x 16, no
  // child controls accepted.
  explicit TqvBaseCheckbox(TComponent* AOwner);
  fmx::TSizeF GetDefaultSize() const override { return {120, 19}; }

  bool IsChecked() const { return FIsChecked; }
  bool GetIsChecked() override { return FIsChecked; }
  // A change stores the state (and the linked action's, when the action owns it), starts the
  // "IsChecked" trigger and fires OnChange; the same value does nothing.
  void SetIsChecked(bool Value) override;
  // False while a linked contained action holds the checked state.
  bool IsCheckedStored() override;
  // Whether the pointer of the current press is over the control ("IsPressed" trigger).
  bool IsPressed() const { return FIsPressed; }
  // Whether a press that may toggle is under way.
  bool Pressing() const { return FPressing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  // Only a press on the box (the "checkmark" part's parent, else "background") toggles.
  bool ToggleOnBoxOnly() const { return FToggleOnBoxOnly; }
  void SetToggleOnBoxOnly(bool Value) { FToggleOnBoxOnly = Value; }
  fmx::TNotifyEvent OnChange;
  // After each toggle by the user.
  fmx::TNotifyEvent OnAfterClick;

  virtual void AfterClick();
  // The edit link (1) and the control value (4).
  bool CanObserve(int ID) const override;
  // The checked state as a Boolean.
  TValue GetData() override;
  // A Boolean sets the state, an event becomes OnChange, a text reads as a Boolean (unchecked
  // when it does not), anything else unchecks.
  void SetData(const TValue& Value) override;

  void MouseDown(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void MouseMove(fmx::TShiftState Shift, float X, float Y) override;
  void MouseUp(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  // Return or space toggles (after Click) unless read-only; Key and KeyChar stay as they came.
  void KeyDown(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift) override;
  // Asks the edit link and the control value to write the state back.
  void DoExit() override;

 protected:
  void ActionChange(fmx::TBasicAction* Sender, bool CheckDefaults) override;
  void ApplyStyle() override;
  void Paint() override;
  // The user's toggle: edit link edit (a refusal resets and stops) and modified, the new state,
  // AfterClick, edit link track update, control value modified and track update.
  void ToggleByUser();
  // Whether the edit link is observed and answers read-only.
  bool LinkIsReadOnly();

 private:
  void StartPress();
  bool FPressing = false;
  bool FIsPressed = false;
  bool FIsChecked = false;
  bool FToggleOnBoxOnly = false;
  bool FReadOnly = false;
};

// The check box with display values. Its default style is "checkboxstyle", inside a data grid
// "checkcellstyle" with the text hidden and the box centred in the cell.
class TqvCheckbox : public TqvBaseCheckbox {
  QV_CLASS(TqvCheckbox, TqvBaseCheckbox)
  explicit TqvCheckbox(TComponent* AOwner) : TqvBaseCheckbox(AOwner) {}

  const String& ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const String& Value) { FValueChecked = Value; }
  const String& ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const String& Value) { FValueUnchecked = Value; }
  // The bound value: the display value of the state (integer 0 when only the other one is set),
  // else "True" / "False".
  Variant GetBindValue() const;
  void SetBindValue(const Variant& Value);
  // The nearest enclosing data grid, or null.
  virtual TStyledControl* ParentGrid();
  String GetDefaultStyleLookupName() override;
  // Compares the value's text with the display values, ignoring case.
  void SetData(const TValue& Value) override;

 protected:
  void ApplyStyle() override;

 private:
  String FValueChecked;
  String FValueUnchecked;
};

// The switch with display values; its state, press handling and change event are the platform
// switch's. Return and space toggle it too.
class TqvSwitch : public fmx::TSwitch {
  QV_CLASS(TqvSwitch, fmx::TSwitch)
  explicit TqvSwitch(TComponent* AOwner);

  const String& ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const String& Value) { FValueChecked = Value; }
  const String& ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const String& Value) { FValueUnchecked = Value; }
  Variant GetBindValue() const;
  void SetBindValue(const Variant& Value);
  virtual TStyledControl* ParentGrid();
  String GetDefaultStyleLookupName() override { return u"switchstyle"; }
  TValue GetData() override;
  void SetData(const TValue& Value) override;
  void KeyDown(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift) override;

 protected:
  void ApplyStyle() override;

 private:
  String FValueChecked;
  String FValueUnchecked;
};

// The rules both classes share, on the state and the two display values.
namespace qvCheckbox {
// The state a data value stands for.
bool CheckedFromData(const TValue& Value, const String& ValueChecked, const String& ValueUnchecked);
// The bound value of a state.
Variant BindValueOf(bool Checked, const String& ValueChecked, const String& ValueUnchecked);
// The state a bound value gives; False in Changes means "leave the state as it is".
bool CheckedFromBindValue(const Variant& Value, const String& ValueChecked, const String& ValueUnchecked,
                          bool& Changes);
// In a grid cell: the layout around the style's "background" fills the control and the "text"
// part is hidden.
void FitStyleToCell(TStyledControl* Control);
}  // namespace qvCheckbox

}  // namespace qv
