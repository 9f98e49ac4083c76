/*
 * Implements the shared picker bases and the factory's bookkeeping. A factory makes pickers
 * through its DoCreate hooks and records each one in its live list. Each picker holds a counted
 * reference to that factory and takes itself out of the list in its destructor, and the base Show
 * calls CloseAllPickers to hide the live ones. A picker tracks its parent control through a free
 * watcher, so Parent returns to null once that control is freed. The unit's start-up registers the
 * default picker service.
 */
#include "pickers/qvPickers.h"

#include <algorithm>

#include "pickers/qvPickersDefault.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvCustomPicker)
QV_REGISTER_CLASS_NOPROPS(TqvCustomDateTimePicker)
QV_REGISTER_CLASS_NOPROPS(TqvCustomListPicker)
QV_REGISTER_CLASS_NOPROPS(TqvPickerFactoryService)

// --- TqvCustomPicker ---------------------------------------------------------------------------
TqvCustomPicker::TqvCustomPicker(TqvPickerFactoryService* APickerService) : FPickerService(APickerService) {
  // FServiceRef keeps a counted reference to the factory for the picker's lifetime; FPickerService
  // is the pointer the calls go through.
  Assert(APickerService != nullptr, u"APickerService can not be a nil");
  FServiceRef = static_cast<IInterface*>(APickerService);
}

TqvCustomPicker::~TqvCustomPicker() {
  // The destructor body runs before the members are destroyed, so FServiceRef still keeps the
  // factory alive while the picker takes itself out of the live list.
  if (FPickerService) FPickerService->DoPickerRemoving(this);
}

// The base only closes every live picker of the factory, this one included.
void TqvCustomPicker::Show() { FPickerService->CloseAllPickers(); }

void TqvCustomPicker::SetParent(TControl* Value) {
  if (Value == FParent) return;
  // FParentWatch exists whenever FParent is non-null, because it is made when the first non-null
  // parent is set.
  if (FParent) FParentWatch->Unwatch(FParent);
  FParent = Value;
  if (!Value) return;
  if (!FParentWatch) {
    FParentWatch.Create();
    FParentWatch->OnFreed = [this](TComponent*) { FParent = nullptr; };
  }
  FParentWatch->Watch(Value);
}

// --- TqvCustomListPicker -----------------------------------------------------------------------
TqvCustomListPicker::TqvCustomListPicker(TqvPickerFactoryService* APickerService) : TqvCustomPicker(APickerService) {
  // Made here, so Values() is never null and SetValues can copy into it.
  FValues.Create<TStringList>();
}

void TqvCustomListPicker::SetValues(TStrings* AValues) { FValues->Assign(AValues); }

void TqvCustomListPicker::SetItemIndex(int32_t AIndex) { FItemIndex = AIndex; }

// --- TqvPickerFactoryService -------------------------------------------------------------------
TqvCustomDateTimePicker* TqvPickerFactoryService::CreateDateTimePicker() {
  TqvCustomDateTimePicker* P = DoCreateDateTimePicker();
  FPickers.push_back(P);
  return P;
}

TqvCustomListPicker* TqvPickerFactoryService::CreateListPicker() {
  TqvCustomListPicker* P = DoCreateListPicker();
  FPickers.push_back(P);
  return P;
}

void TqvPickerFactoryService::CloseAllPickers() {
  // A Hide may run handlers that free pickers: walk a copy and skip those that left the list.
  const std::vector<TqvCustomPicker*> Live = FPickers;
  for (TqvCustomPicker* P : Live)
    if (std::find(FPickers.begin(), FPickers.end(), P) != FPickers.end()) P->Hide();
}

void TqvPickerFactoryService::DoPickerRemoving(TqvCustomPicker* APicker) {
  if (!APicker) return;
  auto It = std::find(FPickers.begin(), FPickers.end(), APicker);
  if (It != FPickers.end()) FPickers.erase(It);
}

// --- unit --------------------------------------------------------------------------------------
QV_UNIT(
    Unit_qvPickers, {&Unit_UI, &Unit_qvPickersDefault}, [] { RegisterPickersService(); }, nullptr)

}  // namespace qv
