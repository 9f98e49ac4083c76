// Object bind sources: the scope interfaces over an adapter.
#include "platform/bind/BindObjectScope.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS(TBaseObjectBindSource, [](auto& C) {
  // AutoActivate is the only property here given a default, true, so a new source activates its
  // adapter without being told.
  C.Prop(u"AutoActivate", &TBaseObjectBindSource::AutoActivate, &TBaseObjectBindSource::SetAutoActivate).Default(true);
  C.Public(u"Active", &TBaseObjectBindSource::Active, &TBaseObjectBindSource::SetActive);
  C.Public(u"ItemIndex", &TBaseObjectBindSource::ItemIndex, &TBaseObjectBindSource::SetItemIndex);
})

void TBaseObjectBindSource::BeforeDestruction() {
  if (!IsDestroying()) Destroying();  // leaving the adapter is not reported to the links
  // Detaches from the connected adapter; since Destroying has already been entered, AdapterChanged
  // skips the active-change notice.
  AdapterChanged(FConnected, nullptr);
  TBaseLinkingBindSource::BeforeDestruction();
}

void TBaseObjectBindSource::Loaded() {
  TBaseLinkingBindSource::Loaded();
  // Activates when AutoActivate is set or Active was set true while loading; with AutoActivate
  // set, an Active of false read from the form still ends in activation.
  if (FAutoActivate || FActivateWhenLoaded) {
    FActivateWhenLoaded = false;
    // GetInternalAdapter may build the adapter here through OnCreateAdapter; with no adapter
    // nothing is activated.
    if (auto* A = GetInternalAdapter()) A->SetActive(true);
  }
}

// Only removes this source from Old when Old is the connected one, and only adds it to New when
// not already connected, so a repeated call adds no duplicate client. Links hear of it only when
// the active state differs: Old active and New null compares true with false and notifies, while
// two inactive adapters compare false with false and stay silent.
void TBaseObjectBindSource::AdapterChanged(TBindSourceAdapter* Old, TBindSourceAdapter* New) {
  if (Old && Old == FConnected) {
    Old->RemoveClient(this);
    FConnected = nullptr;
  }
  if (New && New != FConnected) {
    New->AddClient(this);
    FConnected = New;
  }
  if (!IsDestroying() && (Old ? Old->Active() : false) != (New ? New->Active() : false)) NotifyActiveChanged();
}

void TBaseObjectBindSource::Notification(TComponent* AComponent, TOperation Operation) {
  TBaseLinkingBindSource::Notification(AComponent, Operation);
  // The adapter forgets this source as it goes (the reference clears itself after).
  if (Operation == opRemove && AComponent == FConnected) FConnected->RemoveClient(this);
}

// Commands and setters go through here and raise EBindCompError without an adapter, whereas the
// getters below answer neutral values such as -1, 0 or false.
TBindSourceAdapter* TBaseObjectBindSource::CheckAdapter() {
  auto* A = GetInternalAdapter();
  if (!A) throw EBindCompError(BindConst::sAdapterInactive);
  return A;
}

void TBaseObjectBindSource::SetActive(bool Value) {
  if (IsLoading()) {
    // Kept until Loaded, which applies it once the whole form is read.
    FActivateWhenLoaded = Value;
    return;
  }
  // Turning on needs an adapter and raises without one; turning off without one does nothing.
  if (Value) CheckAdapter()->SetActive(true);
  else if (auto* A = GetInternalAdapter()) A->SetActive(false);
}

int TBaseObjectBindSource::ItemIndex() {
  auto* A = GetInternalAdapter();
  return A ? A->ItemIndex() : -1;
}

void TBaseObjectBindSource::SetItemIndex(int Value) { CheckAdapter()->SetItemIndex(Value); }

int TBaseObjectBindSource::ItemCount() {
  auto* A = GetInternalAdapter();
  return A ? A->ItemCount() : 0;
}

bool TBaseObjectBindSource::GetActive() {
  auto* A = GetInternalAdapter();
  return A && A->Active();
}

bool TBaseObjectBindSource::GetCanModify() {
  auto* A = GetInternalAdapter();
  // A source counts as modifiable only while its adapter is active.
  return A && A->Active() && A->CanModify();
}

bool TBaseObjectBindSource::GetEditing() {
  auto* A = GetInternalAdapter();
  return A && A->Editing();
}

bool TBaseObjectBindSource::CanAutoEdit() {
  auto* A = GetInternalAdapter();
  return A && A->AutoEdit();
}

bool TBaseObjectBindSource::GetModified() {
  auto* A = GetInternalAdapter();
  return A && A->Modified();
}

std::vector<String> TBaseObjectBindSource::GetMemberNames() {
  auto* A = GetInternalAdapter();
  return A ? A->GetMemberNames() : std::vector<String>();
}

bool TBaseObjectBindSource::FindMember(const String& AMemberName, TBindMemberInfo& Info) {
  auto* A = GetInternalAdapter();
  if (!A) return false;
  // The adapter's field list is built lazily; asking for the member names fills it before
  // FindField looks a name up.
  if (A->Fields().empty()) A->GetMemberNames();  // makes the fields
  auto* F = A->FindField(AMemberName);
  if (!F) return false;
  Info = TBindMemberInfo();
  Info.Name = F->MemberName();
  Info.MemberType = F->MemberType();
  // A member is read-only when its field is, or when the whole adapter cannot modify.
  Info.ReadOnly = F->GetReadOnly() || !A->CanModify();
  Info.DisplayName = F->MemberName();
  Info.Currency = F->MemberType() == TScopeMemberType::mtCurrency;
  return true;
}

TValue TBaseObjectBindSource::GetMemberValue(const String& AMemberName) {
  MemberInfo(AMemberName);
  auto* A = GetInternalAdapter();
  // An inactive adapter answers an empty TValue instead of reading the field.
  if (!A->Active()) return TValue();
  return A->FieldByName(AMemberName)->GetTValue();
}

String TBaseObjectBindSource::GetMemberText(const String& AMemberName, bool Display) {
  // The value is turned into text through ConvertBindValue, the same path the record enumerator
  // takes.
  return ConvertBindValue(GetMemberValue(AMemberName), StringTypeInfo()).AsString();
}

void TBaseObjectBindSource::SetMemberValue(const String& AMemberName, const TValue& Value) {
  MemberInfo(AMemberName);
  CheckAdapter()->FieldByName(AMemberName)->SetTValue(Value);
}

void TBaseObjectBindSource::First() { CheckAdapter()->First(); }
void TBaseObjectBindSource::Last() { CheckAdapter()->Last(); }
void TBaseObjectBindSource::Next() { CheckAdapter()->Next(); }
void TBaseObjectBindSource::Prior() { CheckAdapter()->Prior(); }

bool TBaseObjectBindSource::GetBOF() {
  auto* A = GetInternalAdapter();
  // Without an adapter both BOF and EOF are true, so a loop walking the source stops at once.
  return !A || A->Bof();
}

bool TBaseObjectBindSource::GetEOF() {
  auto* A = GetInternalAdapter();
  return !A || A->Eof();
}

bool TBaseObjectBindSource::GetSelected() {
  auto* A = GetInternalAdapter();
  // ItemIndex -1 means no current item, so Selected also needs an index of at least 0.
  return A && A->Active() && A->ItemIndex() >= 0;
}

void TBaseObjectBindSource::Insert() { CheckAdapter()->Insert(); }
void TBaseObjectBindSource::Delete() { CheckAdapter()->Delete(); }
void TBaseObjectBindSource::Cancel() { CheckAdapter()->Cancel(); }
void TBaseObjectBindSource::Post() { CheckAdapter()->Post(); }
void TBaseObjectBindSource::Edit() { CheckAdapter()->Edit(); }
void TBaseObjectBindSource::Refresh() { CheckAdapter()->Refresh(); }

namespace {

// Walks the items of an adapter by index; the adapter's current item does not move.
class TAdapterEnumerator : public TInterfacedObject, public virtual IScopeRecordEnumerator {
 public:
  // A negative Limit means no cap; the walk starts before the first item at index -1.
  TAdapterEnumerator(TBindSourceAdapter* A, int Limit) : FAdapter(A), FLimit(Limit) {}
  void First() override { FIndex = -1; }
  bool MoveNext() override {
    // With Limit 3 over 10 items this yields indexes 0, 1 and 2, then false; with Limit -1 it
    // yields all 10; with Limit 0 none.
    if (FIndex + 1 >= GetRecordCount()) return false;
    ++FIndex;
    return true;
  }
  int GetRecordCount() override {
    int N = FAdapter->ItemCount();
    return FLimit >= 0 && FLimit < N ? FLimit : N;
  }
  // Reads the item at FIndex directly, so walking never moves the adapter's current item.
  TValue GetMemberValue(const String& AMemberName) override { return FAdapter->GetItemValue(FIndex, AMemberName); }
  String GetMemberText(const String& AMemberName) override {
    return ConvertBindValue(GetMemberValue(AMemberName), StringTypeInfo()).AsString();
  }

 private:
  TBindSourceAdapter* FAdapter;
  int FLimit;
  int FIndex = -1;
};

}  // namespace

IPtr<IScopeRecordEnumerator> TBaseObjectBindSource::GetEnumerator(const String& AMemberName, int ABufferCount) {
  auto* A = GetInternalAdapter();
  // No enumerator is offered for a missing or inactive adapter; ABufferCount becomes the
  // enumerator's limit.
  if (!A || !A->Active()) return nullptr;
  return IPtr<IScopeRecordEnumerator>(new TAdapterEnumerator(A, ABufferCount));
}

// --- TCustomAdapterBindSource ----------------------------------------------------------------------------
QV_REGISTER_CLASS(TCustomAdapterBindSource, [](auto& C) {
  C.Prop(u"Adapter", &TCustomAdapterBindSource::Adapter, &TCustomAdapterBindSource::SetAdapter);
})
QV_REGISTER_CLASS_NOPROPS(TAdapterBindSource)

void TCustomAdapterBindSource::SetAdapter(TBindSourceAdapter* Value) {
  // Setting the same adapter again is a no-op, so no extra client is added and no notice is sent.
  if (Value == FAdapter) return;
  TBindSourceAdapter* Old = FAdapter;
  FAdapter = Value;
  // FAdapter is assigned first so that whatever AdapterChanged triggers already sees the new
  // adapter through GetInternalAdapter.
  AdapterChanged(Old, Value);
  // While loading, Loaded activates instead; at design time the adapter is not activated here.
  if (Value && AutoActivate() && !IsLoading() && !IsDesigning()) Value->SetActive(true);
}

TBindSourceAdapter* TCustomAdapterBindSource::GetInternalAdapter() {
  // The adapter is made on first demand by OnCreateAdapter; the flag turned on around the handler
  // call stops a handler that itself asks for the adapter from re-entering this.
  if (!FAdapter && OnCreateAdapter && !FCreatingAdapter && !IsDestroying()) {
    TBindSourceAdapter* A = nullptr;
    {
      TRestore Creating(FCreatingAdapter, true);
      OnCreateAdapter(this, A);
    }
    // A handler that leaves A null means no adapter, and the handler is asked again on the next
    // call.
    if (A) SetAdapter(A);
  }
  return FAdapter;
}

void TCustomAdapterBindSource::Notification(TComponent* AComponent, TOperation Operation) {
  TBaseObjectBindSource::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FAdapter) {
    // The base class has already taken this source off the adapter's clients.
    FAdapter = nullptr;  // before the links hear that the source is no longer active
    if (!IsDestroying()) NotifyActiveChanged();
  }
}

// --- TCustomPrototypeBindSource ----------------------------------------------------------------------------
QV_REGISTER_CLASS(TCustomPrototypeBindSource, [](auto& C) {
  // RecordCount defaults to -1.
  C.Prop(u"RecordCount", &TCustomPrototypeBindSource::RecordCount, &TCustomPrototypeBindSource::SetRecordCount)
      .Default(-1);
  C.Prop(u"FieldDefs", &TCustomPrototypeBindSource::FieldDefs, nullptr);
})
QV_REGISTER_CLASS_NOPROPS(TPrototypeBindSource)

TCustomPrototypeBindSource::TCustomPrototypeBindSource(TComponent* AOwner)
    : TBaseObjectBindSource(AOwner), FDataGenerator(Create<TCustomDataGeneratorAdapter>(this)) {
  // The data generator is owned by this source and stored with it as a sub-component.
  FDataGenerator->SetSubComponent(true);
  FDataGenerator->SetName(u"DataGenerator");
  // Connected at construction, with Old null, so links are told only if the generator is already
  // active.
  AdapterChanged(nullptr, FDataGenerator);
}

TGeneratorFieldDef* TCustomPrototypeBindSource::AddField(const String& AName, TGeneratorFieldType AType,
                                                         bool AReadOnly) {
  FDataGenerator->Regenerate();
  auto* D = FieldDefs()->AddFieldDef();
  D->Name = AName;
  D->FieldType = AType;
  D->ReadOnly = AReadOnly;
  return D;
}

}  // namespace fmx
