/*
 * Implements the picker base classes and the factory that tracks the pickers it makes. A picker
 * keeps its service alive through an interface reference and removes itself from the service's
 * list when destroyed. Showing a picker first closes the service's pickers, and Choose on a shown
 * picker stores the choice, reports it and hides the picker.
 */
#include "platform/ui/Pickers.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TCustomPicker)
QV_REGISTER_CLASS_NOPROPS(TCustomDateTimePicker)
QV_REGISTER_CLASS_NOPROPS(TCustomListPicker)
QV_REGISTER_CLASS_NOPROPS(TPickerFactoryService)
QV_REGISTER_CLASS_NOPROPS(TDefaultPickerService)

TCustomPicker::TCustomPicker(TPickerFactoryService* APickerService) : FPickerService(APickerService) {
  if (!APickerService) throw EArgumentNilException(u"APickerService can not be a nil");
  // The interface reference keeps the service alive for the picker's lifetime, while
  // FPickerService keeps the typed pointer used for calls.
  FServiceRef = static_cast<IInterface*>(APickerService);
}

TCustomPicker::~TCustomPicker() {
  if (FPickerService) FPickerService->DoPickerRemoving(this);
}

void TCustomPicker::Show() {
  // This also hides this picker when it is in the service's list, so showing a picker that is
  // already shown fires OnHide and then OnShow again.
  FPickerService->CloseAllPickers();
  if (FShown) return;
  FShown = true;
  ++FPickerService->ShowCount;
  DoShow();
}

void TCustomPicker::Hide() {
  if (!FShown) return;
  FShown = false;
  DoHide();
}

void TCustomPicker::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomPicker::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomDateTimePicker::Choose(TDateTime ADateTime) {
  if (!IsShown()) return;
  // A limit of 0 means none. With MinDate 100, choosing 90 stores and reports 100.
  if (MinDate != 0 && ADateTime < MinDate) ADateTime = MinDate;
  if (MaxDate != 0 && ADateTime > MaxDate) ADateTime = MaxDate;
  Date = ADateTime;
  DoDateChanged(ADateTime);
  Hide();
}

void TCustomDateTimePicker::DoDateChanged(TDateTime ADateTime) {
  if (OnDateChanged) OnDateChanged(this, ADateTime);
}

void TCustomListPicker::Choose(int AIndex) {
  if (!IsShown() || AIndex < 0 || AIndex >= static_cast<int>(Values.size())) return;
  ItemIndex = AIndex;
  DoItemChanged(AIndex);
  Hide();
}

void TCustomListPicker::DoItemChanged(int AItemIndex) {
  if (OnValueChanged) OnValueChanged(this, AItemIndex);
}

TCustomDateTimePicker* TPickerFactoryService::CreateDateTimePicker() {
  TCustomDateTimePicker* P = DoCreateDateTimePicker();
  FPickers.push_back(P);
  return P;
}

TCustomListPicker* TPickerFactoryService::CreateListPicker() {
  TCustomListPicker* P = DoCreateListPicker();
  FPickers.push_back(P);
  return P;
}

void TPickerFactoryService::CloseAllPickers() {
  auto Copy = FPickers;  // hiding may free pickers
  // Each picker is looked up in the current list before it is hidden, because a handler may
  // already have freed it and removed it.
  for (TCustomPicker* P : Copy)
    if (std::find(FPickers.begin(), FPickers.end(), P) != FPickers.end()) P->Hide();
}

void TPickerFactoryService::DoPickerRemoving(TCustomPicker* APicker) {
  auto It = std::find(FPickers.begin(), FPickers.end(), APicker);
  if (It != FPickers.end()) FPickers.erase(It);
}

TCustomDateTimePicker* TDefaultPickerService::DoCreateDateTimePicker() { return Create<TCustomDateTimePicker>(this); }
TCustomListPicker* TDefaultPickerService::DoCreateListPicker() { return Create<TCustomListPicker>(this); }

}  // namespace fmx
