// Data sources and data links: state changes, data events with each link's own window, editing
// through a link, and the one-field link.
#include <algorithm>

#include "platform/data/DbInternal.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"

namespace fmx {

// --- TDataSource -------------------------------------------------------------------------------
QV_REGISTER_CLASS(TDataSource, [](auto& C) {
  C.Prop(u"AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit).Default(true);
  C.Prop(u"DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
  C.Prop(u"Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
  C.Public(u"State", &TDataSource::State, nullptr);
})

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

void TDataSource::BeforeDestruction() {
  Destroying();
  // The links lose their source without hearing of it, as they are told nothing more.
  while (!FDataLinks.empty()) {
    TDataLink* L = FDataLinks.back();
    FDataLinks.pop_back();
    L->FDataSource = nullptr;
    L->FActive = false;
    L->FEditing = false;
    L->FFirstRecord = 0;
  }
  SetDataSet(nullptr);
  TComponent::BeforeDestruction();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The reference clears itself; the links hear of the data set going first.
  if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSet* ADataSet) {
  if (ADataSet == FDataSet) return;
  if (FDataSet) FDataSet->RemoveDataSource(this);
  FDataSet = ADataSet;
  if (FDataSet) FDataSet->AddDataSource(this);
  UpdateState();
}

void TDataSource::SetEnabled(bool Value) {
  FEnabled = Value;
  UpdateState();
}

void TDataSource::Edit() {
  if (FAutoEdit && FState == dsBrowse) FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet* ADataSet) const { return ADataSet && FDataSet == ADataSet; }

void TDataSource::UpdateState() {
  if (FEnabled && FDataSet) SetState(FDataSet->State());
  else SetState(dsInactive);
}

void TDataSource::SetState(TDataSetState Value) {
  if (FState == Value) return;
  TDataSetState Prior = FState;
  FState = Value;
  NotifyDataLinks(deUpdateState, 0);
  if (!IsDestroying()) {
    if (OnStateChange) OnStateChange(this);
    if (Prior == dsInactive && OnDataChange) OnDataChange(this, nullptr);
  }
}

void TDataSource::NotifyDataLinks(TDataEvent Event, NativeInt Info) {
  // A link may leave or join while the event goes round.
  for (TDataLink* L : std::vector<TDataLink*>(FDataLinks))
    if (std::find(FDataLinks.begin(), FDataLinks.end(), L) != FDataLinks.end()) L->DataEvent(Event, Info);
}

void TDataSource::DataEvent(TDataEvent Event, NativeInt Info) {
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (FState == dsInactive) return;
  NotifyDataLinks(Event, Info);
  switch (Event) {
    case deFieldChange:
      if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(Info));
      break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
      if (OnDataChange) OnDataChange(this, nullptr);
      break;
    case deUpdateRecord:
      if (OnUpdateData) OnUpdateData(this);
      break;
    default:
      break;
  }
}

void TDataSource::AddDataLink(TDataLink* Link) {
  FDataLinks.push_back(Link);
  Link->FDataSource = this;
  if (FDataSet) FDataSet->UpdateBufferCount();
}

void TDataSource::RemoveDataLink(TDataLink* Link) {
  auto It = std::find(FDataLinks.begin(), FDataLinks.end(), Link);
  if (It != FDataLinks.end()) FDataLinks.erase(It);
  Link->FDataSource = nullptr;
  if (FDataSet) FDataSet->UpdateBufferCount();
}

// --- TDataLink ---------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TDataLink)

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  if (FDataSource) FDataSource->RemoveDataLink(this);
}

void TDataLink::BeforeDestruction() {
  FActive = false;
  FEditing = false;
  FDataSourceFixed = false;
  if (FDataSource) FDataSource->RemoveDataLink(this);
  TPersistent::BeforeDestruction();
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TDataLink::SetDataSource(TDataSource* ADataSource) {
  if (ADataSource == FDataSource) return;
  if (FDataSourceFixed) DatabaseError(u"DataSource cannot be changed");
  if (FDataSource) FDataSource->RemoveDataLink(this);
  if (ADataSource) ADataSource->AddDataLink(this);
  UpdateState();
}

void TDataLink::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  UpdateState();
}

void TDataLink::UpdateState() {
  SetActive(FDataSource && FDataSource->State() != dsInactive);
  SetEditing(FDataSource && IsEditMode(FDataSource->State()) && !FReadOnly);
}

void TDataLink::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (Value) UpdateRange();
  else FFirstRecord = 0;
  ActiveChanged();
}

void TDataLink::SetEditing(bool Value) {
  if (FEditing == Value) return;
  FEditing = Value;
  EditingChanged();
}

// The first slot of a window of BufferCount records around the data set's active slot: as
// near First as the active record allows, and inside the data set's buffer count, so that a
// window as large as the data set's starts at its first slot. How many buffers are filled does
// not matter: after fewer records than the window (a cancelled append, a delete at the end) a
// smaller window keeps its place and may show empty slots.
int TDataLink::FitFirstRecord(int First) const {
  TDataSet* DS = DataSet();
  if (!DS) return 0;
  int Active = DS->FActiveRecord;
  int Min = std::max(0, Active - FBufferCount + 1);
  int Max = std::max(Min, std::min(std::max(0, DS->FBufferCount - FBufferCount), Active));
  return std::clamp(First, Min, Max);
}

void TDataLink::UpdateRange() { FFirstRecord = FitFirstRecord(FFirstRecord); }

void TDataLink::SetFirstRecord(int Value) {
  if (FActive) FFirstRecord = FitFirstRecord(Value);
}

void TDataLink::SetBufferCount(int Value) {
  if (Value < 1) Value = 1;
  if (FBufferCount == Value) return;
  FBufferCount = Value;
  if (TDataSet* DS = DataSet()) {
    if (FActive) UpdateRange();
    DS->UpdateBufferCount();
    if (FActive) UpdateRange();
  }
}

int TDataLink::ActiveRecord() const {
  TDataSet* DS = DataSet();
  if (!FActive || !DS || DS->State() == dsSetKey) return 0;
  return DS->FActiveRecord - FFirstRecord;
}

void TDataLink::SetActiveRecord(int Value) {
  TDataSet* DS = DataSet();
  if (FActive && DS && DS->State() != dsSetKey) DS->FActiveRecord = Value + FFirstRecord;
}

int TDataLink::RecordCount() const {
  TDataSet* DS = DataSet();
  if (!FActive || !DS) return 0;
  return std::clamp(static_cast<int>(DS->FBuffers.size()) - FFirstRecord, 0, FBufferCount);
}

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return FEditing;
}

void TDataLink::UpdateRecord() {
  TRestore Updating(FUpdating, true);
  UpdateData();
}

void TDataLink::DataEvent(TDataEvent Event, NativeInt Info) {
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive) return;
  switch (Event) {
    case deFieldChange:
    case deRecordChange:
      if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(Info));
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
      // Follow the data set's window: the records this window showed moved by the window's
      // shift; then the window moves by the least amount that keeps the active record in it
      // and stays inside the records the data set holds. Count is how far it moved.
      int Count = 0;
      TDataSet* DS = DataSet();
      if (DS && DS->State() != dsSetKey) {
        int First = FFirstRecord - (Event == deDataSetScroll ? static_cast<int>(Info) : 0);
        FFirstRecord = FitFirstRecord(First);
        Count = FFirstRecord - First;
      }
      if (Event == deDataSetChange) DataSetChanged();
      else if (Event == deDataSetScroll) DataSetScrolled(Count);
      else LayoutChanged();
      break;
    }
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    case deFocusControl:
      FocusControl(reinterpret_cast<TFieldRef>(Info));
      break;
    default:
      break;
  }
}

// --- TFieldDataLink ----------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TFieldDataLink)

void TFieldDataLink::SetFieldName(const String& Value) {
  if (Value == FFieldName) return;
  FFieldName = Value;
  UpdateField();
}

void TFieldDataLink::SetField(TField* Value) {
  if (Value == FField) return;
  FField = Value;
  EditingChanged();
  RecordChanged(nullptr);
}

void TFieldDataLink::UpdateField() {
  TDataSet* DS = DataSet();
  if (Active() && DS && !FFieldName.empty()) SetField(DS->FieldByName(FFieldName));
  else SetField(nullptr);
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && FField && FField->CanModify(); }

bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  return FEditing;
}

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange) OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() {
  bool Value = TDataLink::Editing() && CanModify();
  if (Value != FEditing) {
    FEditing = Value;
    FModified = false;
    if (OnEditingChange) OnEditingChange(this);
  }
}

void TFieldDataLink::FocusControl(TFieldRef Field) {
  if (Field && *Field && *Field == FField && FControl) *Field = nullptr;
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField* Field) {
  if (!Field || Field == FField) {
    if (OnDataChange) OnDataChange(this);
    FModified = false;
  }
}

void TFieldDataLink::UpdateData() {
  if (FModified) {
    if (FField && OnUpdateData) OnUpdateData(this);
    FModified = false;
  }
}

}  // namespace fmx
