// The popup date picker: a popup with a calendar made on each show and released on hiding.
#include "platform/ui/PopupPickers.h"

#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TPopupDateTimePicker)
QV_REGISTER_CLASS_NOPROPS(TPopupPickerService)

TPopupDateTimePicker::TPopupDateTimePicker(TPickerFactoryService* APickerService)
    : TCustomDateTimePicker(APickerService) {}

TPopupDateTimePicker::~TPopupDateTimePicker() { FreePopup(); }

void TPopupDateTimePicker::DoShow() {
  auto* Target = dynamic_cast<TControl*>(Parent);
  if (!FWatch) {
    FWatch.Create();
    FWatch->OnFreed = [this](TComponent*) {  // the popup went with its parent
      FPopup = nullptr;
      FCalendar = nullptr;
    };
  }
  FPopup = Create<TPopup>(nullptr);
  FWatch->Watch(FPopup);
  FPopup->SetSize(220, 190);
  if (Target) {
    FPopup->SetParent(Target);
    FPopup->SetPlacementTarget(Target);
  }
  FCalendar = Create<TCalendar>(FPopup);
  FCalendar->SetParent(FPopup);
  FCalendar->SetAlign(TAlignLayout::Client);
  if (!CalendarStyleLookup.empty()) FCalendar->SetStyleLookup(CalendarStyleLookup);
  FCalendar->SetFirstDayOfWeek(FirstDayOfWeek);
  FCalendar->SetWeekNumbers(ShowWeekNumbers);
  FCalendar->SetTodayDefault(TodayDefault);
  FCalendar->SetDate(Date);
  // A day picked in the calendar is the choice.
  FCalendar->OnDateSelected = [this](TObject*) {
    if (FCalendar) Choose(FCalendar->Date());
  };
  FPopup->OnClosePopup = [this](TObject* Sender) {
    if (IsShown() && Sender == FPopup) Hide();
  };
  FPopup->Popup(false);
  FCalendar->ApplyStyleLookup();
  if (OnShow) OnShow(FPopup);
}

void TPopupDateTimePicker::DoHide() {
  TPopup* P = FPopup;
  if (P && P->IsOpen()) P->ClosePopup();
  if (OnHide) OnHide(P ? static_cast<TObject*>(P) : this);
  FreePopup();
}

void TPopupDateTimePicker::FreePopup() {
  TPopup* P = FPopup;
  FPopup = nullptr;
  FCalendar = nullptr;
  if (!P) return;
  if (FWatch) FWatch->Unwatch(P);
  // Hiding may run inside the popup's or the calendar's own handlers: the popup goes at the next
  // idle (or earlier with its parent).
  P->Release();
}

TCustomDateTimePicker* TPopupPickerService::DoCreateDateTimePicker() { return Create<TPopupDateTimePicker>(this); }
TCustomListPicker* TPopupPickerService::DoCreateListPicker() { return Create<TCustomListPicker>(this); }

}  // namespace fmx
