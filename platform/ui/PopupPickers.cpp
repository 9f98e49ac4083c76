// The popup date picker: a popup with a calendar made on each show and released on hiding.
#include "platform/ui/PopupPickers.h"

#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TPopupDateTimePicker)
QV_REGISTER_CLASS_NOPROPS(TPopupPickerService)

// Clears the picker's references when the popup goes with its parent before the picker hides.
class TPopupDateTimePicker::TWatch : public TComponent {
 public:
  explicit TWatch(TPopupDateTimePicker* APicker) : TComponent(nullptr), Picker(APicker) {}
  TPopupDateTimePicker* Picker;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Picker->FPopup) {
      Picker->FPopup = nullptr;
      Picker->FCalendar = nullptr;
    }
  }
};

TPopupDateTimePicker::TPopupDateTimePicker(TPickerFactoryService* APickerService)
    : TCustomDateTimePicker(APickerService) {}

TPopupDateTimePicker::~TPopupDateTimePicker() {
  FreePopup();
}

void TPopupDateTimePicker::DoShow() {
  auto* Target = dynamic_cast<TControl*>(Parent);
  if (!FWatch) FWatch.Create(this);
  FPopup = Create<TPopup>(nullptr);
  FPopup->FreeNotification(FWatch);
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
  if (FWatch) P->RemoveFreeNotification(FWatch);
  // Hiding may run inside the popup's or the calendar's own handlers: the popup goes at the next
  // idle (or earlier with its parent).
  P->Release();
}

TCustomDateTimePicker* TPopupPickerService::DoCreateDateTimePicker() { return Create<TPopupDateTimePicker>(this); }
TCustomListPicker* TPopupPickerService::DoCreateListPicker() { return Create<TCustomListPicker>(this); }

}  // namespace fmx
