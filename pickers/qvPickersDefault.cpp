/*
 * Supplies the default pickers and the factory registered as the platform's IqvFMXPickerService.
 * Popup controls hold either a calendar or a list box and open under a parent control. Each
 * default picker owns one such popup, made without a component owner in its constructor. Show
 * copies the picker's parent, events and values into the popup and opens it, and Hide closes it.
 * The registered factory is also kept in a process-wide counted reference, which PickerService
 * reads and the unit's finalization drops. Finalization removes the platform registration only if
 * it still points at that same factory.
 */
#include "pickers/qvPickersDefault.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvPopupPicker)
QV_REGISTER_CLASS_NOPROPS(TqvPopupDateTimePicker)
QV_REGISTER_CLASS_NOPROPS(TqvPopupListPicker)
QV_REGISTER_CLASS_NOPROPS(TqvDefaultDateTimePicker)
QV_REGISTER_CLASS_NOPROPS(TDefaultListPicker)
QV_REGISTER_CLASS_NOPROPS(TDefaultPickerService)

namespace {
// The registered default factory: a counted reference, null when none.
IPtr<IInterface>& GPickerService() {
  // Allocated once and never deleted, so the reference is not released by static destruction; the
  // unit's finalization clears it instead.
  static IPtr<IInterface>* P = new IPtr<IInterface>();
  return *P;
}
}  // namespace

bool qvIsMetropolisUIStyle(TControl* AControl) {
  // A control with no style description gives false; otherwise the result depends only on whether
  // PlatformTarget contains the tag.
  TStyleDescription* D = TStyleManager::GetStyleDescriptionForControl(AControl);
  return D && D->PlatformTarget.find(u"[METROPOLISUI]") != String::npos;
}

// --- TqvPopupPicker ----------------------------------------------------------------------------
TqvPopupPicker::TqvPopupPicker(TComponent* AOwner) : TqvComboPopup(AOwner) {
  // The popup starts detached: no placement target, no parent, not stored, and placed below its
  // target. The 186 by 166 size holds until a subclass sizes the popup to its content.
  SetPlacementTarget(nullptr);
  SetPlacement(TPlacement::Bottom);
  SetStored(false);
  SetParent(nullptr);
  SetLocked(true);
  SetWidth(186);
  SetHeight(166);
}

void TqvPopupPicker::DialogKey(Word& Key, TShiftState Shift) {
  TqvComboPopup::DialogKey(Key, Shift);
  // Key is tested after the base has handled it, since the base takes it by reference; Tab, Return
  // and Escape then close the popup.
  if (Key == vkTab || Key == vkReturn || Key == vkEscape) ClosePopup();
}

TModalResult TqvPopupPicker::Popup(bool) {
  // The popup copies the parent control's opacity, scale and rotation so it matches the control; a
  // parent that is not a TControl leaves them as they are.
  if (auto* P = dynamic_cast<TControl*>(Parent())) {
    SetOpacity(P->Opacity());
    Scale()->SetPoint(P->Scale()->Point());
    SetRotationAngle(P->RotationAngle());
  }
  // The argument is ignored: the base always receives false.
  return TqvComboPopup::Popup(false);
}

void TqvPopupPicker::ShowPicker() {
  // An open popup is closed before it is opened again, so a repeated ShowPicker makes it go
  // through a full close and open.
  if (IsOpen()) ClosePicker();
  SetIsOpen(true);
}

void TqvPopupPicker::ClosePicker() { SetIsOpen(false); }

void TqvPopupPicker::DoClosePopup() {
  TqvComboPopup::DoClosePopup();
  // The parent is cleared after each close, and every Show of a default picker sets it again.
  SetParent(nullptr);
}

// --- TqvPopupDateTimePicker --------------------------------------------------------------------
TqvPopupDateTimePicker::TqvPopupDateTimePicker(TComponent* AOwner)
    : TqvPopupPicker(AOwner), FCalendar(Create<TCalendar>(this)) {
  FCalendar->SetParent(this);
  FCalendar->SetStored(false);
  FCalendar->Position()->SetPoint({0, 0});
  FCalendar->SetDisableFocusEffect(true);
  FCalendar->OnChange = [this](TObject* Sender) { DoDateChanged(Sender); };
  // The calendar's change and selection events lead to DoDateChanged and DoDateSelected, which
  // forward the date and close the popup.
  FCalendar->OnDateSelected = [this](TObject* Sender) { DoDateSelected(Sender); };
}

void TqvPopupDateTimePicker::SetDate(TDateTime Value) { FCalendar->SetDateTime(Value); }
void TqvPopupDateTimePicker::SetFirstDayOfWeek(TCalDayOfWeek Value) { FCalendar->SetFirstDayOfWeek(Value); }
void TqvPopupDateTimePicker::SetShowWeekNumbers(bool Value) { FCalendar->SetWeekNumbers(Value); }
void TqvPopupDateTimePicker::SetTodayDefault(bool Value) { FCalendar->SetTodayDefault(Value); }

void TqvPopupDateTimePicker::DoDateChanged(TObject* Sender) {
  // Hands the calendar's current Date to the client's handler, with the original sender.
  if (OnDateChanged) OnDateChanged(Sender, FCalendar->Date());
}

// Picking a date closes the popup.
void TqvPopupDateTimePicker::DoDateSelected(TObject*) { SetIsOpen(false); }

void TqvPopupDateTimePicker::UpdateCalendarStyleAndPickerSize() {
  // The style is applied first so that the calendar's size is final. The popup then wraps it with
  // its padding: a 180 by 160 calendar with a padding of 3 on each side gives 186 by 166.
  FCalendar->ApplyStyleLookup();
  SetWidth(FCalendar->Width() + Padding()->Left() + Padding()->Right());
  SetHeight(FCalendar->Height() + Padding()->Top() + Padding()->Bottom());
}

TModalResult TqvPopupDateTimePicker::Popup(bool AShowModal) {
  // The popup is resized only when its parent is a control.
  if (dynamic_cast<TControl*>(Parent())) UpdateCalendarStyleAndPickerSize();
  return TqvPopupPicker::Popup(AShowModal);
}

// --- TqvPopupListPicker ------------------------------------------------------------------------
TqvPopupListPicker::TqvPopupListPicker(TComponent* AOwner) : TqvPopupPicker(AOwner), FListBox(Create<TListBox>(this)) {
  // Eight rows is the default; SetDropDownCount turns a requested 0 back into 8.
  FDropDownCount = 8;
  FListBox->SetParent(this);
  FListBox->SetStored(false);
  FListBox->SetAlign(TAlignLayout::Client);
  FListBox->SetShowCheckboxes(false);
  FListBox->OnChange = [this](TObject* Sender) { DoValueChanged(Sender); };
  FListBox->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y) {
    DoMouseDown(Sender, Button, Shift, X, Y);
  };
  FListBox->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y) {
    DoMouseUp(Sender, Button, Shift, X, Y);
  };
  FIsItemSeleted = false;
}

int32_t TqvPopupListPicker::ItemIndex() const { return FListBox->ItemIndex(); }

// Any negative index becomes -1, meaning no item is selected; for example, -5 is stored as -1.
void TqvPopupListPicker::SetItemIndex(int32_t AIndex) { FListBox->SetItemIndex(AIndex < 0 ? -1 : AIndex); }

void TqvPopupListPicker::SetValues(TStrings* AValues, int32_t AItemIndex) {
  Assert(AValues != nullptr, u"Can not set values. Values is null");
  // AItemIndex must be below the count, and -1 passes; with no values, only a negative index
  // passes.
  Assert(AItemIndex < AValues->Count(), u"Item index must to be less then Values Count");
  {
    // FFilling stays true until the block ends, so DoValueChanged reports nothing while the list
    // is rebuilt and the index is set. TRestore puts back the previous value, and the update guard
    // batches the list box changes.
    TRestore Filling(FFilling, true);
    TUpdateGuard Update(FListBox);
    FListBox->Clear();
    for (int I = 0; I < AValues->Count(); ++I) {
      auto* Item = Create<TListBoxItem>(FListBox);
      Item->SetText(AValues->Strings(I));
      Item->SetParent(FListBox);
    }
    SetItemIndex(AItemIndex);
  }
  // Runs after the block, once the update guard is gone, so the size is worked out from the
  // finished list.
  UpdatePickerSize();
}

void TqvPopupListPicker::SetItemHeight(float AHeight) {
  Assert(AHeight > 0, u"Item height must to be great then 0");
  FListBox->SetItemHeight(AHeight);
  UpdatePickerSize();
}

void TqvPopupListPicker::SetDropDownCount(int32_t ACountItems) {
  // A count of 0 stands for the default of eight rows, matching CountVisibleItems, where 0 means
  // the popup's default.
  FDropDownCount = ACountItems == 0 ? 8 : ACountItems;
  UpdatePickerSize();
}

void TqvPopupListPicker::UpdatePickerSize() {
  const int32_t Count = FListBox->Count();
  // The popup shows at most FDropDownCount rows: with 20 items and 8 rows, 8 rows are sized; with
  // 3 items, 3.
  const double Rows = std::min(FDropDownCount, Count);
  double H;
  // With no fixed item height, the first item's height is used. For example, items 22 high with 8
  // rows give 176 plus BorderHeight. Otherwise the fixed height times the rows is used, plus twice
  // the gap between Height and ClientHeight; an empty list gets only that frame.
  if (FListBox->ItemHeight() == 0 && Count > 0)
    H = static_cast<double>(FListBox->ListItems(0)->Height()) * Rows + static_cast<double>(FListBox->BorderHeight());
  else
    H = static_cast<double>(FListBox->ItemHeight()) * Rows +
        2.0 * (static_cast<double>(FListBox->Height()) - static_cast<double>(FListBox->ClientHeight()));
  SetHeight(static_cast<float>(H));
}

void TqvPopupListPicker::CalculateRangeVisibleItems() {
  const int32_t D = FDropDownCount, I = FListBox->ItemIndex(), C = FListBox->Count();
  // The selection is centered when it can be. With 8 rows and index 10, the first visible row is
  // 10 - 3 = 7 and the last is 14. A start below 1 is set to 0: index 1 gives -2, which becomes 0,
  // so the rows run from 0 to 7.
  FFirstVisibleItem = I - (D - 1) / 2;
  if (FFirstVisibleItem < 1) FFirstVisibleItem = 0;
  FLastVisibleItem = FFirstVisibleItem + D - 1;
  // A window running past the end is shifted back. With 12 items, the last row becomes 11 and the
  // first becomes max(11 - 8 + 1, 0) = 4.
  if (FLastVisibleItem >= 0 && FLastVisibleItem > C - 1) {
    FLastVisibleItem = C - 1;
    FFirstVisibleItem = std::max(FLastVisibleItem - D + 1, 0);
  }
}

void TqvPopupListPicker::ScrollListBoxToFirstVisibleItem() {
  // An out-of-range first row leaves the list where it is.
  if (FFirstVisibleItem < 0 || FFirstVisibleItem >= FListBox->Count()) return;
  // Scrolls by the row's own Y so that the row reaches the top. This works because Popup has just
  // reset the viewport to 0.
  FListBox->ScrollBy(0, -FListBox->ListItems(FFirstVisibleItem)->Position()->Y());
}

void TqvPopupListPicker::OffsetPopupToCurrentItem() {
  TListBoxItem* Item = FListBox->Selected();
  if (!Item) return;
  TPointF P = AbsoluteToLocal(Item->AbsoluteRect().TopLeft());
  // The popup is shifted up by the parent's height plus the selected item's local Y, which lays
  // the selected item over the parent control.
  if (auto* Target = dynamic_cast<TControl*>(Parent())) SetVerticalOffset(-Target->Height() - P.Y);
}

TModalResult TqvPopupListPicker::Popup(bool AShowModal) {
  // The style is applied before sizing so item and frame heights are final, and the popup takes
  // its target's width.
  FListBox->ApplyStyleLookup();
  UpdatePickerSize();
  auto* Target = dynamic_cast<TControl*>(Parent());
  if (Target) SetWidth(Target->Width());
  if (FListBox->Selected()) {
    // The viewport is reset to the top first, because ScrollListBoxToFirstVisibleItem scrolls
    // relative to it.
    FListBox->SetViewportPosition({FListBox->ViewportPosition().X, 0});
    CalculateRangeVisibleItems();
    ScrollListBoxToFirstVisibleItem();
  }
  if (Target && qvIsMetropolisUIStyle(Target)) OffsetPopupToCurrentItem();
  return TqvPopupPicker::Popup(AShowModal);
}

void TqvPopupListPicker::DialogKey(Word& Key, TShiftState Shift) {
  // The base runs first and may already close the popup for Tab, Return or Escape.
  TqvPopupPicker::DialogKey(Key, Shift);
  const int32_t Count = FListBox->Count(), Index = FListBox->ItemIndex();
  // Navigation keys clamp to the list. At index 0, Up stays at 0. With nothing selected (-1), both
  // Up and Down go to 0. End on an empty list asks for -1, which means no selection.
  switch (Key) {
    case vkEnd:
      SetItemIndex(Count - 1);
      break;
    case vkHome:
      SetItemIndex(0);
      break;
    case vkLeft:
    case vkUp:
      SetItemIndex(std::max(0, Index - 1));
      break;
    case vkRight:
    case vkDown:
      SetItemIndex(std::min(Count - 1, Index + 1));
      break;
    default:
      break;
  }
}

void TqvPopupListPicker::DoClosePopup() {
  TqvPopupPicker::DoClosePopup();
  // The flag is reset after each close so a press from an earlier showing cannot close the next
  // one.
  FIsItemSeleted = false;
}

void TqvPopupListPicker::DoValueChanged(TObject* Sender) {
  // Changes made while the list is being filled are not reported.
  if (FFilling) return;
  if (OnValueChanged) OnValueChanged(Sender, FListBox->ItemIndex());
}

void TqvPopupListPicker::DoMouseDown(TObject*, TMouseButton, TShiftState, float, float) { FIsItemSeleted = true; }

void TqvPopupListPicker::DoMouseUp(TObject*, TMouseButton, TShiftState, float, float) {
  // A release closes the popup only when the matching press went to the list box, and the flag is
  // cleared either way.
  if (FIsItemSeleted) SetIsOpen(false);
  FIsItemSeleted = false;
}

// --- TqvDefaultDateTimePicker ------------------------------------------------------------------
TqvDefaultDateTimePicker::TqvDefaultDateTimePicker(TqvPickerFactoryService* APickerService)
    : TqvCustomDateTimePicker(APickerService) {
  // The popup has no component owner; it belongs to this picker's field.
  FPopupDateTimePicker.Create(nullptr);
}

void TqvDefaultDateTimePicker::Show() {
  TqvPopupDateTimePicker* P = FPopupDateTimePicker.Get();
  // An open popup closes first, so that it is back from its form before it takes a parent.
  if (P->IsOpen()) P->ClosePicker();
  // The settings and events are copied on every Show, so changes made to this picker while it is
  // open reach the popup only at its next Show.
  P->SetParent(Parent());
  P->SetPlacementTarget(Parent());
  P->SetFirstDayOfWeek(FirstDayOfWeek());
  P->SetShowWeekNumbers(ShowWeekNumbers());
  P->SetTodayDefault(TodayDefault());
  P->SetDate(Date());
  P->OnPopup = OnShow;
  P->OnClosePopup = OnHide;
  P->OnDateChanged = OnDateChanged;
  P->ShowPicker();
}

void TqvDefaultDateTimePicker::Hide() { FPopupDateTimePicker->ClosePicker(); }

bool TqvDefaultDateTimePicker::IsShown() { return FPopupDateTimePicker->IsOpen(); }

// --- TDefaultListPicker ------------------------------------------------------------------------
TDefaultListPicker::TDefaultListPicker(TqvPickerFactoryService* APickerService) : TqvCustomListPicker(APickerService) {
  FPopupListPicker.Create(nullptr);
}

void TDefaultListPicker::Show() {
  TqvPopupListPicker* P = FPopupListPicker.Get();
  if (P->IsOpen()) P->ClosePicker();
  P->SetPlacementTarget(Parent());
  P->SetParent(Parent());
  P->OnPopup = OnShow;
  P->OnClosePopup = OnHide;
  P->OnValueChanged = OnValueChanged;
  // An index past the values (none yet, index 0) shows nothing selected.
  P->SetValues(Values(), ItemIndex() < Values()->Count() ? ItemIndex() : -1);
  // A count of 0 means the popup's default of eight rows.
  P->SetDropDownCount(CountVisibleItems());
  // With that style, each row takes the parent control's height.
  if (Parent() && qvIsMetropolisUIStyle(Parent())) P->SetItemHeight(Parent()->Height());
  P->ShowPicker();
}

void TDefaultListPicker::Hide() { FPopupListPicker->ClosePicker(); }

bool TDefaultListPicker::IsShown() { return FPopupListPicker->IsOpen(); }

void TDefaultListPicker::SetItemIndex(int32_t AIndex) {
  // Both copies are kept in step. The stored index stays unchecked, while the popup turns any
  // negative index into -1, so an index changed while the popup is open moves its selection.
  TqvCustomListPicker::SetItemIndex(AIndex);
  FPopupListPicker->SetItemIndex(AIndex);
}

// --- TDefaultPickerService ---------------------------------------------------------------------
TqvCustomDateTimePicker* TDefaultPickerService::DoCreateDateTimePicker() {
  // Each picker gets this service, and so takes a counted reference to it.
  return Create<TqvDefaultDateTimePicker>(this);
}

TqvCustomListPicker* TDefaultPickerService::DoCreateListPicker() { return Create<TDefaultListPicker>(this); }

// --- registration ------------------------------------------------------------------------------
TqvPickerFactoryService* PickerService() { return dynamic_cast<TqvPickerFactoryService*>(GPickerService().Get()); }

void RegisterPickersService() {
  // The new service gets one counted reference, which the platform registry and GPickerService
  // then share.
  IPtr<IInterface> Service(static_cast<IInterface*>(Create<TDefaultPickerService>()));
  TPlatformServices::Current().AddPlatformService(IqvFMXPickerService::IID, Service);
  GPickerService() = Service;
}

void UnregisterPickersService() {
  // Removes whatever is registered under the IID, then drops the held reference; pickers still
  // alive keep the factory alive through their own references.
  TPlatformServices::Current().RemovePlatformService(IqvFMXPickerService::IID);
  GPickerService() = nullptr;
}

QV_UNIT(Unit_qvPickersDefault, {&Unit_UI, &Unit_qvPopup}, nullptr, [] {
  IPtr<IInterface>& Service = GPickerService();
  if (!Service) return;
  TPlatformServices& Services = TPlatformServices::Current();
  // The platform entry is removed only if it is still this factory, so a different service
  // registered later under the same IID stays in place.
  if (Services.GetPlatformService(IqvFMXPickerService::IID) == Service)
    Services.RemovePlatformService(IqvFMXPickerService::IID);
  Service = nullptr;
})

}  // namespace qv
