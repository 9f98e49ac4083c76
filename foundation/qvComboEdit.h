// The pack's combo edit unit: the combo edit base (an edit with a drop-down that descendants
// supply) and the plain combo edit, whose drop-down is a list of its items taken from the
// platform's list picker.
#pragma once

#include "platform/rtl/StringList.h"
#include "foundation/qvEdit.h"
#include "platform/ui/Pickers.h"

namespace qv {

// Whether the text can be typed (DropDown) or only chosen (DropDownList).
enum class TqvComboBoxStyle : uint8_t { qvcbsDropDown, qvcbsDropDownList };
QV_ENUM(TqvComboBoxStyle, u"qvcbsDropDown", u"qvcbsDropDownList")
using enum TqvComboBoxStyle;

// An edit with a drop-down: F4 or Alt+Up/Alt+Down ask for it, and so does a tap on the style's
// "dropdownbutton" part, or anywhere on the edit in the DropDownList style. DropDown itself belongs
// to the descendants. Not a TqvEdit.
class TqvComboEditBase : public TqvCustomEdit {
  QV_CLASS(TqvComboEditBase, TqvCustomEdit)
  explicit TqvComboEditBase(TComponent* AOwner);

  TqvComboBoxStyle Style() const { return FStyle; }
  // DropDownList takes no typed characters; the caret is hidden in it.
  virtual void SetStyle(TqvComboBoxStyle Value);
  // Whether a caret may show (DropDown style, and not switched off).
  bool AllowCaret() const { return FAllowCaret && FStyle == qvcbsDropDown; }
  void SetAllowCaret(bool Value);
  // Opens the drop-down, or closes it when it is open (descendants); the base does nothing.
  virtual void DropDown() {}
  // The grid that hosts the combo as a cell editor, else nil.
  fmx::TStyledControl* ParentGrid() const { return ParentDataGrid(); }

  void MouseDown(fmx::TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  String GetDefaultStyleLookupName() override { return u"comboeditstyle"; }
  // The style's drop-down button part, else nil.
  fmx::TControl* DropDownButton() const { return FDropDownButton; }

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  // Whether a key stroke asks for the drop-down (F4 without Alt, Alt+Up, Alt+Down).
  static bool IsDropDownKey(Word Key, TShiftState Shift);

 private:
  void UpdateCaret();
  fmx::TControl* FDropDownButton = nullptr;
  TqvComboBoxStyle FStyle = qvcbsDropDown;
  bool FAllowCaret = true;
};

// The plain combo edit: a text and a list of items to choose it from.
class TqvComboEdit : public TqvComboEditBase {
  QV_CLASS(TqvComboEdit, TqvComboEditBase)
  explicit TqvComboEdit(TComponent* AOwner);
  ~TqvComboEdit() override;

  fmx::TStrings* Items() const { return FItems; }
  void SetItems(fmx::TStrings* Value) { FItems->Assign(Value); }
  // The index of the item equal to the text, -1 when none; setting it shows that item.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // How many items the drop-down shows at a time.
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value; }

  void SetText(const String& Value) override;
  void Loaded() override;
  // Opens the list picker on the items, or closes it.
  void DropDown() override;
  void CloseUp();
  bool IsDroppedDown() override;
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void DoExit() override;
  // From another combo edit: items, item index and style. Other sources are asked to assign
  // themselves (a column's combo settings do so).
  void Assign(fmx::TPersistent* Source) override;

  Variant GetBindValue() { return TqvCustomEdit::GetBindValue(); }
  void SetBindValue(const Variant& Value) { TqvCustomEdit::SetBindValue(Value); }

  fmx::TNotifyEvent OnClosePopup;
  fmx::TNotifyEvent OnPopup;

 protected:
  void BeforeDestruction() override;
  void DoChangeTracking() override;

 private:
  void UpdateItemIndex();
  // A user's choice: the text changes as typed (the edit link is asked first).
  void ChooseItem(int Index);
  fmx::TOwned<fmx::TStringList> FItems;
  fmx::TOwned<fmx::TCustomListPicker> FPicker;  // made by the picker service on first drop-down
  int FItemIndex = -1;
  int FDropDownCount = 8;
};

fmx::TUnit& Unit_qvComboEdit();

}  // namespace qv
