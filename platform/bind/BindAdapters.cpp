// The adapter base: current item, navigation, state and buffered editing.
#include <algorithm>

#include "platform/bind/BindObjectScope.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- TBindSourceAdapterField ----------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TBindSourceAdapterField)

TBindSourceAdapterField::TBindSourceAdapterField(TBindSourceAdapter* AOwner, const String& AMemberName,
                                                 PTypeInfo AMemberTypeInfo, bool AReadOnly)
    : FOwner(AOwner),
      FMemberName(AMemberName),
      FMemberTypeInfo(AMemberTypeInfo),
      FMemberType(ScopeMemberTypeOf(AMemberTypeInfo)),
      FReadOnly(AReadOnly) {}

// While the adapter is editing, a buffered value for this field wins, so clients see their own
// unposted edits; FBuffer is keyed by FIndex.
TValue TBindSourceAdapterField::GetTValue() const {
  if (FOwner->Editing()) {
    auto It = FOwner->FBuffer.find(FIndex);
    if (It != FOwner->FBuffer.end()) return It->second;
  }
  int I = FOwner->ItemIndex();
  // With no current item (ItemIndex -1 on an empty adapter) the value is empty.
  if (I < 0 || I >= FOwner->GetCount()) return TValue();
  return FOwner->ReadValue(I, this);
}

void TBindSourceAdapterField::SetTValue(const TValue& Value) {
  FOwner->CheckActive();
  if (FReadOnly || !FOwner->CanModify()) throw EBindCompError(FmtS(BindConst::sMemberReadOnly, {FMemberName}));
  // Converting first means a value of the wrong type raises before Edit starts or the buffer
  // changes.
  TValue Converted = ConvertBindValue(Value, FMemberTypeInfo);  // raises before anything changes
  if (!FOwner->Editing()) {
    // Without AutoEdit, a write outside editing raises; with it, Edit starts editing, or inserts
    // an item when the adapter is empty.
    if (!FOwner->AutoEdit()) throw EBindCompError(BindConst::sNotEditing);
    FOwner->Edit();
  }
  FOwner->FBuffer[FIndex] = Converted;
  FOwner->FModified = true;
  // Clients hear the member name of the changed field; with AutoPost the buffer is then written
  // through at once.
  FOwner->FClients.DataChanged(FMemberName);
  if (FOwner->AutoPost()) FOwner->Post();
}

String TBindSourceAdapterField::GetText() const { return ConvertBindValue(GetTValue(), StringTypeInfo()).AsString(); }

// --- TBindSourceAdapter ---------------------------------------------------------------------------------
QV_REGISTER_CLASS(TBindSourceAdapter, [](auto& C) {
  C.Prop(u"AutoEdit", &TBindSourceAdapter::AutoEdit, &TBindSourceAdapter::SetAutoEdit).Default(true);
  C.Prop(u"AutoPost", &TBindSourceAdapter::AutoPost, &TBindSourceAdapter::SetAutoPost).Default(false);
  C.Public(u"Active", &TBindSourceAdapter::Active, &TBindSourceAdapter::SetActive);
  C.Public(u"ItemIndex", &TBindSourceAdapter::ItemIndex, &TBindSourceAdapter::SetItemIndex);
})

TBindSourceAdapter::TBindSourceAdapter(TComponent* AOwner) : TComponent(AOwner) {}

void TBindSourceAdapter::BeforeDestruction() {
  // Fields are freed before the component tears down, and ClearFields empties the buffer along
  // with them.
  ClearFields();
  TComponent::BeforeDestruction();
}

void TBindSourceAdapter::CheckActive() const {
  if (!Active()) throw EBindCompError(BindConst::sAdapterInactive);
}

TBindSourceAdapterField* TBindSourceAdapter::AddField(const String& AMemberName, PTypeInfo AMemberTypeInfo,
                                                      bool AReadOnly) {
  auto* F = new TBindSourceAdapterField(this, AMemberName, AMemberTypeInfo, AReadOnly);
  // FIndex is the field's position in FFields, which FBuffer and Post use to find the field again;
  // fields are therefore only appended, and cleared all together.
  F->FIndex = static_cast<int>(FFields.size());
  FFields.push_back(F);
  return F;
}

void TBindSourceAdapter::ClearFields() {
  for (auto* F : FFields) F->Free();
  FFields.clear();
  FBuffer.clear();
}

TBindSourceAdapterField* TBindSourceAdapter::FindField(const String& AMemberName) const {
  // Names compare case-insensitively through SameText, and the first match wins.
  for (auto* F : FFields)
    if (SameText(F->MemberName(), AMemberName)) return F;
  return nullptr;
}

TBindSourceAdapterField* TBindSourceAdapter::FieldByName(const String& AMemberName) const {
  auto* F = FindField(AMemberName);
  if (!F) throw EBindCompError(FmtS(BindConst::sMemberNotFound, {AMemberName}));
  return F;
}

std::vector<String> TBindSourceAdapter::GetMemberNames() const {
  std::vector<String> R;
  // Fields are made on first demand, so member names are known before the adapter is opened.
  if (FFields.empty()) const_cast<TBindSourceAdapter*>(this)->CreateFields();
  for (auto* F : FFields) R.push_back(F->MemberName());
  return R;
}

void TBindSourceAdapter::GetMemberNames(TStrings* List) const {
  if (!List) return;
  TUpdateGuard Update(List);
  List->Clear();
  for (const String& N : GetMemberNames()) List->Add(N);
}

TValue TBindSourceAdapter::GetItemValue(int Index, const String& AMemberName) const {
  auto* F = FieldByName(AMemberName);
  // The current item goes through the field so buffered edits show; any other index reads the
  // stored item, and an out-of-range index gives an empty value once the member name has been
  // checked.
  if (Index == FItemIndex) return F->GetTValue();
  if (Index < 0 || Index >= GetCount()) return TValue();
  return ReadValue(Index, F);
}

void TBindSourceAdapter::SetState(TBindSourceAdapterState Value) {
  if (FState == Value) return;
  bool WasEditing = Editing();
  FState = Value;
  // EditingChanged fires only when editing starts or ends, so moving from seEdit to seInsert sends
  // nothing.
  if (WasEditing != Editing()) FClients.EditingChanged();
}

void TBindSourceAdapter::SetActive(bool Value) {
  if (Value == Active()) return;
  if (Value) {
    // An adapter that cannot activate stays inactive without raising.
    if (!GetCanActivate()) return;
    Fire(BeforeOpen);
    if (FFields.empty()) CreateFields();
    FState = TBindSourceAdapterState::seBrowse;
    // Opening puts the current item at 0, or at -1 when empty, with BOF set and EOF set only for
    // an empty adapter.
    FItemIndex = GetCount() > 0 ? 0 : -1;
    FBOF = true;
    FEOF = GetCount() == 0;
    FModified = false;
    FClients.ActiveChanged();
    Fire(AfterOpen);
  } else {
    Fire(BeforeClose);
    // Closing drops pending edits instead of posting them, and Cancel removes an item still being
    // inserted.
    if (Editing()) Cancel();
    FState = TBindSourceAdapterState::seInactive;
    FItemIndex = -1;
    FBOF = FEOF = true;
    FClients.ActiveChanged();
    Fire(AfterClose);
  }
}

void TBindSourceAdapter::MoveTo(int Value) {
  int Count = GetCount();
  // On an empty adapter only the flags change and no scroll events fire.
  if (Count == 0) {
    FBOF = FEOF = true;
    return;
  }
  // Example: with 5 items, MoveTo(9) lands on 4, and from item 1 that reports Scrolled(3); moving
  // to the current item fires nothing.
  Value = std::clamp(Value, 0, Count - 1);
  if (Value == FItemIndex) return;
  Fire(BeforeScroll);
  int Distance = Value - FItemIndex;
  FItemIndex = Value;
  FClients.Scrolled(Distance);
  // An empty member name tells clients the whole item changed.
  FClients.DataChanged(String());
  Fire(AfterScroll);
}

void TBindSourceAdapter::SetItemIndex(int Value) {
  CheckActive();
  // Leaving edit mode first posts or cancels pending changes, so a move never carries a buffer to
  // another item.
  CheckBrowseMode();
  FBOF = FEOF = false;
  MoveTo(Value);
}

void TBindSourceAdapter::First() {
  CheckActive();
  CheckBrowseMode();
  MoveTo(0);
  FBOF = true;
  FEOF = GetCount() == 0;
}

void TBindSourceAdapter::Last() {
  CheckActive();
  CheckBrowseMode();
  // GetCount() - 1 is -1 when empty, but MoveTo returns early then; EOF is set, and BOF only when
  // empty.
  MoveTo(GetCount() - 1);
  FEOF = true;
  FBOF = GetCount() == 0;
}

int TBindSourceAdapter::MoveBy(int Distance) {
  CheckActive();
  CheckBrowseMode();
  int Count = GetCount();
  if (Count == 0 || Distance == 0) return 0;
  int Target = FItemIndex + Distance;
  int Old = FItemIndex;
  // BOF and EOF come from the unclamped target, so overshooting sets them. Example: 3 items at
  // index 1, MoveBy(5) aims at 6, sets EOF, lands on 2 and returns 1.
  FBOF = Target < 0;
  FEOF = Target > Count - 1;
  MoveTo(Target);
  return FItemIndex - Old;
}

void TBindSourceAdapter::Next() {
  CheckActive();
  // At EOF nothing moves, but edit mode is still left, as MoveBy would do.
  if (!FEOF) MoveBy(1);
  else CheckBrowseMode();
}

void TBindSourceAdapter::Prior() {
  CheckActive();
  if (!FBOF) MoveBy(-1);
  else CheckBrowseMode();
}

void TBindSourceAdapter::Edit() {
  CheckActive();
  if (Editing()) return;
  if (!CanModify()) throw EBindCompError(BindConst::sAdapterReadOnly);
  // Editing an empty adapter starts an insert instead.
  if (GetCount() == 0) {
    Insert();
    return;
  }
  Fire(BeforeEdit);
  FBuffer.clear();
  FModified = false;
  SetState(TBindSourceAdapterState::seEdit);
  Fire(AfterEdit);
}

void TBindSourceAdapter::UpdateRecord() {
  if (Editing()) FClients.UpdateRecord();
}

void TBindSourceAdapter::Post() {
  CheckActive();
  if (!Editing()) throw EBindCompError(BindConst::sNotEditing);
  // UpdateRecord runs before BeforePost, so values the clients push in are part of the buffer
  // written below.
  UpdateRecord();
  Fire(BeforePost);
  // Only buffered fields are written, each to the current item through WriteValue.
  for (auto& [Index, Value] : FBuffer) WriteValue(FItemIndex, FFields[static_cast<std::size_t>(Index)], Value);
  FBuffer.clear();
  FModified = false;
  SetState(TBindSourceAdapterState::seBrowse);
  FClients.DataChanged(String());
  Fire(AfterPost);
}

void TBindSourceAdapter::Cancel() {
  if (!Editing()) return;
  Fire(BeforeCancel);
  FBuffer.clear();
  FModified = false;
  // Cancelling an insert removes the new item and goes back to the index held before the insert,
  // clamped. Example: inserting into an empty adapter saved -1, and after the delete the count is
  // 0 and the index is -1 again.
  if (FState == TBindSourceAdapterState::seInsert) {
    DeleteItem(FItemIndex);
    int Count = GetCount();
    FItemIndex = Count == 0 ? -1 : std::clamp(FIndexBeforeInsert, 0, Count - 1);
  }
  SetState(TBindSourceAdapterState::seBrowse);
  FClients.DataChanged(String());
  Fire(AfterCancel);
}

void TBindSourceAdapter::CheckBrowseMode() {
  if (!Editing()) return;
  UpdateRecord();
  // A buffer changed through field writes is posted; an untouched edit is cancelled, which also
  // removes an inserted item left empty.
  if (FModified) Post();
  else Cancel();
}

void TBindSourceAdapter::Insert() { StartInsert(false); }

void TBindSourceAdapter::Append() { StartInsert(true); }

void TBindSourceAdapter::StartInsert(bool AtEnd) {
  CheckActive();
  CheckBrowseMode();
  if (!CanModify() || !CanInsert()) throw EBindCompError(BindConst::sInsertNotSupported);
  Fire(BeforeInsert);
  // Insert puts the new item at the current one, Append after the last.
  int Index = AtEnd ? GetCount() : std::max(FItemIndex, 0);
  // Example: with 3 items at index 1, Insert adds at 1 and Append at 3; an empty adapter (index
  // -1) inserts at 0. The old index is kept for Cancel.
  FIndexBeforeInsert = FItemIndex;
  // If InsertItem raises, as the base version does, the index and state are still unchanged.
  InsertItem(Index);
  FItemIndex = Index;
  FBuffer.clear();
  FModified = false;
  FBOF = FEOF = false;
  SetState(TBindSourceAdapterState::seInsert);
  FClients.DataChanged(String());
  Fire(AfterInsert);
}

void TBindSourceAdapter::Delete() {
  CheckActive();
  if (FState == TBindSourceAdapterState::seInsert) {
    // Deleting an item that is still being inserted just cancels the insert.
    Cancel();
    return;
  }
  if (GetCount() == 0 || FItemIndex < 0) throw EBindCompError(BindConst::sAdapterEmpty);
  if (!CanModify() || !CanDelete()) throw EBindCompError(BindConst::sDeleteNotSupported);
  Fire(BeforeDelete);
  if (Editing()) {
    // Pending edits of the item being deleted are dropped.
    FBuffer.clear();
    FModified = false;
    SetState(TBindSourceAdapterState::seBrowse);
  }
  DeleteItem(FItemIndex);
  int Count = GetCount();
  // The index keeps its position, clamped to the new last item: 3 items at index 2 leave index 1.
  FItemIndex = Count == 0 ? -1 : std::min(FItemIndex, Count - 1);
  FBOF = FEOF = Count == 0;
  FClients.DataChanged(String());
  Fire(AfterDelete);
}

void TBindSourceAdapter::Refresh() {
  CheckActive();
  CheckBrowseMode();
  DataChangedExternally();
}

void TBindSourceAdapter::DataChangedExternally() {
  // An inactive adapter ignores external changes; otherwise the index is only clamped to the new
  // count, and BOF and EOF are left as they were.
  if (!Active()) return;
  int Count = GetCount();
  if (Count == 0) FItemIndex = -1;
  else FItemIndex = std::clamp(FItemIndex, 0, Count - 1);
  FClients.DataChanged(String());
}

// The base versions raise the same errors as the CanInsert and CanDelete checks.
void TBindSourceAdapter::InsertItem(int) { throw EBindCompError(BindConst::sInsertNotSupported); }
void TBindSourceAdapter::DeleteItem(int) { throw EBindCompError(BindConst::sDeleteNotSupported); }

}  // namespace fmx
