// A picker service whose date/time picker shows as a popup holding a calendar, placed below the
// control it belongs to: the popup (not the picker) is the sender of the picker's OnShow and
// OnHide, so a client can reach the calendar inside it. Picking a day in the calendar (a click
// on a day, Return) reports the date and closes the picker. The window-less pickers of
// Pickers.h stay the platform's default; a device or a test installs this service instead.
#pragma once

#include "platform/rtl/ComponentRef.h"
#include "platform/ui/Calendar.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/Popup.h"

namespace fmx {

class TPopupDateTimePicker : public TCustomDateTimePicker {
  QV_CLASS(TPopupDateTimePicker, TCustomDateTimePicker)
  explicit TPopupDateTimePicker(TPickerFactoryService* APickerService);
  ~TPopupDateTimePicker() override;
  // While shown: the popup and its calendar (nil otherwise).
  TPopup* Popup() const { return FPopup; }
  TCalendar* Calendar() const { return FCalendar; }
  // The style the calendar looks up (empty: its default).
  String CalendarStyleLookup;

 protected:
  void DoShow() override;
  void DoHide() override;

 private:
  void FreePopup();
  TPopup* FPopup = nullptr;
  TCalendar* FCalendar = nullptr;
  TOwned<TFreeWatcher> FWatch;  // hears of the popup's freeing by its parent
};

class TPopupPickerService : public TPickerFactoryService {
  QV_CLASS(TPopupPickerService, TPickerFactoryService)

 protected:
  TCustomDateTimePicker* DoCreateDateTimePicker() override;
  TCustomListPicker* DoCreateListPicker() override;
};

}  // namespace fmx
