// The default pickers: a factory whose date/time picker opens a calendar in a popup and whose
// list picker opens a list box in a popup, both placed under the picker's parent control; and
// the routines that add this factory to the platform services and take it away again.
#pragma once

#include "pickers/qvPickers.h"
#include "pickers/qvPopup.h"
#include "platform/ui/Calendar.h"
#include "platform/ui/ListBox.h"

namespace qv {

// The unit: its end takes out the factory RegisterPickersService added, while that is still
// the registered one, and releases it.
fmx::TUnit& Unit_qvPickersDefault();

// The popup the default pickers open: 186 x 166, below its target, not stored, locked, made
// without owner or parent. Tab, Return and Escape close it.
class TqvPopupPicker : public TqvComboPopup {
  QV_CLASS(TqvPopupPicker, TqvComboPopup)
  explicit TqvPopupPicker(fmx::TComponent* AOwner);

  String GetDefaultStyleLookupName() override { return u"combopopupstyle"; }
  void DialogKey(fmx::Word& Key, fmx::TShiftState Shift) override;
  // Opens non-modal whatever AShowModal says, with the opacity, scale and rotation of its parent
  // control when it has one.
  fmx::TModalResult Popup(bool AShowModal = false) override;
  // Opens the popup, closing it first when it is open.
  void ShowPicker();
  void ClosePicker();

 protected:
  // After the close: the popup leaves its parent.
  void DoClosePopup() override;
};

// The calendar popup.
class TqvPopupDateTimePicker : public TqvPopupPicker {
  QV_CLASS(TqvPopupDateTimePicker, TqvPopupPicker)
  explicit TqvPopupDateTimePicker(fmx::TComponent* AOwner);

  // Passed straight to the calendar.
  void SetDate(TDateTime Value);
  void SetFirstDayOfWeek(TCalDayOfWeek Value);
  void SetShowWeekNumbers(bool Value);
  void SetTodayDefault(bool Value);
  // Each change of the calendar's date, with the calendar as sender.
  TqvOnDateChanged OnDateChanged;
  fmx::TCalendar* Calendar() const { return FCalendar; }

  // Under a parent control the popup takes the calendar's styled size plus its own padding.
  fmx::TModalResult Popup(bool AShowModal = false) override;

 private:
  void DoDateChanged(TObject* Sender);
  void DoDateSelected(TObject* Sender);
  void UpdateCalendarStyleAndPickerSize();
  fmx::TCalendar* FCalendar;
};

// The list popup: a list box of the values, as wide as its parent control, as high as
// DropDownCount rows (8 by default); the current item is scrolled to the middle of the rows
// where it can be. A press and release on the list picks an item and closes the popup; Home,
// End and the arrow keys move the selection.
class TqvPopupListPicker : public TqvPopupPicker {
  QV_CLASS(TqvPopupListPicker, TqvPopupPicker)
  explicit TqvPopupListPicker(fmx::TComponent* AOwner);

  int32_t ItemIndex() const;
  // A negative index selects nothing.
  void SetItemIndex(int32_t AIndex);
  // Fills the list (EAssertionFailed "Can not set values. Values is null" without a list, "Item
  // index must to be less then Values Count" for an index not below its count) and selects
  // AItemIndex; a fill is not reported through OnValueChanged.
  void SetValues(fmx::TStrings* AValues, int32_t AItemIndex);
  // EAssertionFailed "Item height must to be great then 0" for 0 or less.
  void SetItemHeight(float AHeight);
  // 0: 8 rows.
  void SetDropDownCount(int32_t ACountItems);
  int32_t DropDownCount() const { return FDropDownCount; }
  // A change of the list's selection, with the list box as sender.
  TOnValueChanged OnValueChanged;
  fmx::TListBox* ListBox() const { return FListBox; }

  void DialogKey(fmx::Word& Key, fmx::TShiftState Shift) override;
  fmx::TModalResult Popup(bool AShowModal = false) override;

  // The popup's height for min(DropDownCount, item count) rows.
  void UpdatePickerSize();
  // The rows around the current item that the open list shows (FirstVisibleItem ..
  // LastVisibleItem).
  void CalculateRangeVisibleItems();
  int32_t FirstVisibleItem() const { return FFirstVisibleItem; }
  int32_t LastVisibleItem() const { return FLastVisibleItem; }
  // Whether a press began on the list and has not been released.
  bool IsItemSelected() const { return FIsItemSeleted; }

 protected:
  void DoClosePopup() override;

 private:
  void DoValueChanged(TObject* Sender);
  void DoMouseDown(TObject* Sender, fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y);
  void DoMouseUp(TObject* Sender, fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y);
  void ScrollListBoxToFirstVisibleItem();
  void OffsetPopupToCurrentItem();
  fmx::TListBox* FListBox;
  bool FIsItemSeleted = false;
  bool FFilling = false;
  int32_t FDropDownCount = 8;
  int32_t FFirstVisibleItem = 0;
  int32_t FLastVisibleItem = 0;
};

// Whether the style a control is styled from targets the "[METROPOLISUI]" platform.
bool qvIsMetropolisUIStyle(fmx::TControl* AControl);

// The default date/time picker: a calendar popup under Parent.
class TqvDefaultDateTimePicker : public TqvCustomDateTimePicker {
  QV_CLASS(TqvDefaultDateTimePicker, TqvCustomDateTimePicker)
  explicit TqvDefaultDateTimePicker(TqvPickerFactoryService* APickerService);
  // Fills the popup from the picker and opens it (other pickers stay open).
  void Show() override;
  void Hide() override;
  bool IsShown() override;
  TqvPopupDateTimePicker* Popup() const { return FPopupDateTimePicker.Get(); }

 private:
  fmx::TOwned<TqvPopupDateTimePicker> FPopupDateTimePicker;
};

// The default list picker: a list popup under Parent.
class TDefaultListPicker : public TqvCustomListPicker {
  QV_CLASS(TDefaultListPicker, TqvCustomListPicker)
  explicit TDefaultListPicker(TqvPickerFactoryService* APickerService);
  // Fills the popup from the picker and opens it (other pickers stay open). An ItemIndex not
  // below the number of values shows the list with nothing selected.
  void Show() override;
  void Hide() override;
  bool IsShown() override;
  void SetItemIndex(int32_t AIndex) override;
  TqvPopupListPicker* Popup() const { return FPopupListPicker.Get(); }

 private:
  fmx::TOwned<TqvPopupListPicker> FPopupListPicker;
};

class TDefaultPickerService : public TqvPickerFactoryService {
  QV_CLASS(TDefaultPickerService, TqvPickerFactoryService)

 protected:
  TqvCustomDateTimePicker* DoCreateDateTimePicker() override;
  TqvCustomListPicker* DoCreateListPicker() override;
};

// The registered default factory, or null.
TqvPickerFactoryService* PickerService();
// Makes a default factory and adds it to the platform services under IqvFMXPickerService
// (EListError "Duplicates not allowed" when the identifier has a service already; the previous
// factory, if any, then stays).
void RegisterPickersService();
// Removes IqvFMXPickerService from the platform services and releases the default factory.
void UnregisterPickersService();

}  // namespace qv
