// TDataSet: opening and closing, fields and their binding, states, data events, the field
// values of the current record buffer, calculated and lookup fields, controls.
#include <algorithm>

#include "platform/data/DbInternal.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS(TDataSet, [](auto& C) {
  // While the owner loads, SetActive only records the value, and Loaded opens the data set
  // afterwards. So an Active=true read from a form file takes effect after all properties are set.
  C.Prop(u"Active", &TDataSet::Active, &TDataSet::SetActive).Default(false);
  C.Prop(u"AutoCalcFields", &TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields).Default(true);
  C.Prop(u"Filter", &TDataSet::Filter, &TDataSet::SetFilter);
  C.Prop(u"Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered).Default(false);
  C.Prop(u"FilterOptions", &TDataSet::FilterOptions, &TDataSet::SetFilterOptions).Default(TFilterOptions{});
  // State, RecordCount, Eof, Bof, Modified and FieldCount are public and read-only (no setter). Of
  // these public properties, only RecNo can be written.
  C.Public(u"State", &TDataSet::State, nullptr);
  C.Public(u"RecNo", &TDataSet::RecNo, &TDataSet::SetRecNo);
  C.Public(u"RecordCount", &TDataSet::RecordCount, nullptr);
  C.Public(u"Eof", &TDataSet::Eof, nullptr);
  C.Public(u"Bof", &TDataSet::Bof, nullptr);
  C.Public(u"Modified", &TDataSet::Modified, nullptr);
  C.Public(u"FieldCount", &TDataSet::FieldCount, nullptr);
})

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {
  FFields.Create(this);
  FFieldDefs.Create(this);
  FFieldDefs->PropName = u"FieldDefs";
}

// The definitions and fields go first, while the record window they may reach is whole.
TDataSet::~TDataSet() {
  FFieldDefs.Reset();
  FFields.Reset();
}

void TDataSet::BeforeDestruction() {
  // Destroying comes first so that the SetActive(false) below sees IsDestroying and skips
  // BeforeClose and AfterClose.
  Destroying();
  SetActive(false);
  while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
  // Walks a copy of the list. Each lookup field of another data set that points here loses its
  // pointer, so it stops reaching this data set.
  for (TField* F : std::vector<TField*>(FLookupReferrers)) F->FLookupDataSet = nullptr;
  FLookupReferrers.clear();
  FFields->Clear();
  TComponent::BeforeDestruction();
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
}

// Keeps FLookupReferrers free of duplicates. Adding a field twice, or removing one that is not
// listed, changes nothing.
void TDataSet::RegisterLookupField(TField* Field, bool Add) {
  auto It = std::find(FLookupReferrers.begin(), FLookupReferrers.end(), Field);
  if (Add && It == FLookupReferrers.end()) FLookupReferrers.push_back(Field);
  if (!Add && It != FLookupReferrers.end()) FLookupReferrers.erase(It);
}

// --- open and close ----------------------------------------------------------------------------
void TDataSet::SetActive(bool Value) {
  if (IsLoading()) {
    FStreamedActive = Value;
    return;
  }
  // Active() is also false in dsOpening, so a request to open made while opening is not taken as a
  // no-op.
  if (Value == Active()) return;
  if (Value) {
    Fire(BeforeOpen);
    // If the cursor fails to open, the data set goes back to dsInactive and CloseCursor undoes any
    // partial work, such as bound fields or fields created from definitions. The exception is then
    // rethrown, and AfterOpen is not fired.
    try {
      OpenCursor();
    } catch (...) {
      SetState(dsInactive);
      CloseCursor();
      throw;
    }
    SetState(dsBrowse);
    Fire(AfterOpen);
    // AfterScroll fires on open only when there is a record to stand on.
    if (!IsEmpty()) DoAfterScroll();
  } else {
    if (!IsDestroying()) Fire(BeforeClose);
    // The state changes before CloseCursor, so data links hear deUpdateState with dsInactive
    // before the window is emptied.
    SetState(dsInactive);
    CloseCursor();
    if (!IsDestroying()) Fire(AfterClose);
  }
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  if (FStreamedActive) {
    // The flag is cleared before opening, so a failed open leaves nothing pending for a later
    // Loaded.
    FStreamedActive = false;
    SetActive(true);
  }
}

void TDataSet::OpenCursor() {
  InternalInitFieldDefs();
  // Default fields are used only when there are no persistent fields. They are built from the
  // definitions and freed at close. With persistent fields and no definitions, the definitions are
  // derived from the data fields instead.
  FDefaultFields = FFields->Count() == 0;
  if (FDefaultFields) CreateFields();
  else if (FFieldDefs->Count() == 0) InitFieldDefsFromFields();
  // This raises SFieldNotFound for a data field with no matching definition; SetActive's handler
  // then undoes the open.
  BindFields(true);
  if (FFiltered) ParseFilter();
  // Open before the storage opens: a filter (or its event) reads the records' fields while the
  // storage builds its view.
  FCursorOpen = true;
  InternalOpen();
  // The window restarts at view position 0 with the active slot first. On empty storage FBuffers
  // stays empty, so Bof and Eof are both true.
  FBuffers.clear();
  FActiveRecord = 0;
  UpdateBufferCount();
  FillWindowFrom(0);
  FBOF = true;
  FEOF = FBuffers.empty();
}

void TDataSet::CloseCursor() {
  // FCursorOpen is set just before InternalOpen. So InternalClose runs whenever InternalOpen was
  // entered, even if it raised, and does not run when the open failed earlier, for example in
  // BindFields.
  bool WasOpen = FCursorOpen;
  FCursorOpen = false;
  FBuffers.clear();
  FActiveRecord = 0;
  FBOF = FEOF = true;
  FFilterExpr.reset();
  if (WasOpen) InternalClose();
  BindFields(false);
  // Only fields made by CreateFields go; persistent fields survive the close.
  if (FDefaultFields) DestroyFields();
  FDefaultFields = false;
}

void TDataSet::CheckActive() const {
  // Only dsInactive raises here, so dsOpening passes this check even though Active() reports
  // false.
  if (FState == dsInactive) DatabaseError(DBConsts::SDataSetClosed, this);
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError(DBConsts::SDataSetOpen, this);
}

void TDataSet::CheckCanModify() const {
  if (!CanModify()) DatabaseError(DBConsts::SDataSetReadOnly, this);
}

void TDataSet::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  // On an open data set, a pending edit is ended (CheckBrowseMode) before the flag changes.
  if (Active()) CheckBrowseMode();
  FReadOnly = Value;
}

// --- fields ------------------------------------------------------------------------------------
void TDataSet::CreateFields() {
  for (int I = 0; I < FFieldDefs->Count(); ++I) {
    TFieldDef* D = FFieldDefs->Items(I);
    // A definition whose name already has a field is skipped, so a duplicate definition name
    // yields one field.
    if (!FindField(D->Name)) D->CreateField(this, this);
  }
}

void TDataSet::DestroyFields() {
  // Fields the data set created for itself; persistent fields stay.
  for (TField* F : std::vector<TField*>(FFields->List()))
    if (F->Owner() == this) F->Free();
}

void TDataSet::InitFieldDefsFromFields() {
  // Only data fields become definitions; calculated and lookup fields have no column.
  for (TField* F : FFields->List())
    if (F->FieldKind() == fkData) FFieldDefs->Add(F->FieldName(), F->DataType(), F->Size(), F->Required());
}

void TDataSet::BindFields(bool Binding) {
  // Unbinding resets every field to FieldNo 0 and CalcIndex -1. Example: definitions [Id, Name]
  // with fields Name (data), Total (calculated), Country (lookup) give Name FieldNo 2, Total
  // CalcIndex 0, Country CalcIndex 1, and a count of 2.
  FCalcFieldCount = 0;
  for (TField* F : FFields->List()) {
    F->FFieldNo = 0;
    F->FCalcIndex = -1;
    if (!Binding) continue;
    if (F->FFieldKind == fkData) {
      int I = FFieldDefs->IndexOf(F->FFieldName);
      if (I < 0) DatabaseErrorFmt(DBConsts::SFieldNotFound, {F->DisplayName()}, this);
      F->FFieldNo = I + 1;
    } else {
      // A lookup field needs its lookup data set and all three name lists; missing any one makes
      // the open fail.
      if (F->FFieldKind == fkLookup &&
          (!F->FLookupDataSet || F->FKeyFields.empty() || F->FLookupKeyFields.empty() || F->FLookupResultField.empty()))
        DatabaseErrorFmt(DBConsts::SLookupInfoError, {F->DisplayName()}, this);
      F->FCalcIndex = FCalcFieldCount++;
    }
  }
}

std::vector<TField*> TDataSet::FieldsOfRecord() const {
  // The result has one slot per definition, in definition order; a column with no bound field
  // stays nullptr.
  std::vector<TField*> R(static_cast<std::size_t>(FFieldDefs->Count()), nullptr);
  for (TField* F : FFields->List())
    if (F->FFieldNo > 0 && F->FFieldNo <= static_cast<int>(R.size())) R[static_cast<std::size_t>(F->FFieldNo - 1)] = F;
  return R;
}

TField* TDataSet::FieldByName(const String& FieldName) const { return FFields->FieldByName(FieldName); }

std::vector<TField*> TDataSet::GetFieldList(const String& FieldNames) const {
  std::vector<TField*> R;
  for (const String& N : SplitFieldNames(FieldNames)) R.push_back(FieldByName(N));
  return R;
}

Variant TDataSet::FieldValues(const String& FieldNames) const {
  std::vector<TField*> L = GetFieldList(FieldNames);
  // One name gives the plain value. Several give a variant array in list order: "A;B" yields [A,
  // B].
  if (L.size() == 1) return L[0]->Value();
  std::vector<Variant> R;
  for (TField* F : L) R.push_back(F->Value());
  return Variant::ArrayOf(R);
}

void TDataSet::SetFieldValues(const String& FieldNames, const Variant& Value) {
  std::vector<TField*> L = GetFieldList(FieldNames);
  if (L.size() == 1) {
    L[0]->SetValue(Value);
    return;
  }
  // For several fields, an array value is taken element by element, a null clears them all, and
  // any other single value goes to every field. Example: "A;B" with 5 sets both fields to 5.
  for (std::size_t I = 0; I < L.size(); ++I)
    L[I]->SetValue(Value.IsArray() ? Value[static_cast<int>(I)] : (Value.IsNull() ? Null() : Value));
}

void TDataSet::GetFieldNames(TStrings* List) const {
  List->BeginUpdate();
  List->Clear();
  if (FFields->Count() > 0)
    for (TField* F : FFields->List()) List->Add(F->FieldName());
  else
    for (int I = 0; I < FFieldDefs->Count(); ++I) List->Add(FFieldDefs->Items(I)->Name);
  List->EndUpdate();
}

void TDataSet::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Only fields owned by Root are reported as children, so fields created by the data set for
  // itself are left out unless Root is the data set.
  for (TField* F : FFields->List())
    if (F->Owner() == Root) Proc(F);
}

// --- states and events -------------------------------------------------------------------------
void TDataSet::SetState(TDataSetState Value) {
  if (FState == Value) return;
  FState = Value;
  // Any real state change clears Modified; setting the same state keeps it and sends nothing.
  FModified = false;
  DataEvent(deUpdateState, 0);
}

void TDataSet::DataEvent(TDataEvent Event, NativeInt Info) {
  // For deFieldChange, Info carries the TField pointer. Only data and internal calculated fields
  // mark the record modified, and OnChange runs even while controls are disabled.
  if (Event == deFieldChange) {
    auto* F = reinterpret_cast<TField*>(Info);
    if (F->FieldKind() == fkData || F->FieldKind() == fkInternalCalc) FModified = true;
    if (F->OnChange) F->OnChange(F);
  }
  if (FDisableCount == 0) {
    if (FDataSources.empty()) return;
    // Walks a copy of the list and skips any data source that an earlier handler detached from
    // this data set.
    for (TDataSource* DS : std::vector<TDataSource*>(FDataSources))
      if (std::find(FDataSources.begin(), FDataSources.end(), DS) != FDataSources.end()) DS->DataEvent(Event, Info);
  } else if ((Event == deUpdateState && FState == dsInactive) || Event == deLayoutChange) {
    FEnableEvent = deLayoutChange;
  } else if (Event != deUpdateState && FEnableEvent != deLayoutChange) {
    FEnableEvent = deDataSetChange;
  }
}

void TDataSet::DisableControls() {
  if (FDisableCount == 0) {
    // Only the outermost call records the state and resets the pending event; nested calls just
    // count.
    FDisableState = FState;
    FEnableEvent = deDataSetChange;
  }
  ++FDisableCount;
}

void TDataSet::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount == 0) {
    // The state change is reported first, then the pending event, but only if the data set was
    // open both before and after. Example: a close while disabled sends deUpdateState only.
    if (FDisableState != FState) DataEvent(deUpdateState, 0);
    if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FEnableEvent, 0);
  }
}

bool TDataSet::IsLinkedTo(TDataSource* DataSource) const {
  return DataSource && std::find(FDataSources.begin(), FDataSources.end(), DataSource) != FDataSources.end();
}

void TDataSet::AddDataSource(TDataSource* DataSource) {
  if (std::find(FDataSources.begin(), FDataSources.end(), DataSource) == FDataSources.end())
    FDataSources.push_back(DataSource);
  // The window is resized either way, since BufferCount follows the largest buffer count the
  // attached data links ask for.
  UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* DataSource) {
  auto It = std::find(FDataSources.begin(), FDataSources.end(), DataSource);
  if (It != FDataSources.end()) FDataSources.erase(It);
  UpdateBufferCount();
}

void TDataSet::DoBeforeScroll() { Fire(BeforeScroll); }
void TDataSet::DoAfterScroll() { Fire(AfterScroll); }

// --- field values ------------------------------------------------------------------------------
namespace {
const TDataValue& NullValue() {
  // A single function-local static, so callers always get a reference that outlives the call.
  static const TDataValue V;
  return V;
}
}  // namespace

TRecordBuffer* TDataSet::CurrentBufferForWrite() { return const_cast<TRecordBuffer*>(CurrentBuffer()); }

TRecId TDataSet::BufferRecord(int Index) const {
  // A slot outside the window gives -1, just like an empty slot.
  if (Index < 0 || Index >= static_cast<int>(FBuffers.size())) return -1;
  return FBuffers[static_cast<std::size_t>(Index)].Id;
}

const TDataValue& TDataSet::GetFieldValue(const TField* Field) const {
  const TRecordBuffer* B = CurrentBuffer();
  if (!B || !FCursorOpen) return NullValue();
  if (Field->FFieldKind == fkData) {
    int No = Field->FFieldNo;
    if (No <= 0) return NullValue();
    // While editing or inserting, the buffer's edit values win over storage. A new record with no
    // identity yet reads null.
    if (!B->Edit.empty()) return B->Edit[static_cast<std::size_t>(No - 1)];
    if (B->Id < 0) return NullValue();
    return InternalGetValue(B->Id, No);
  }
  if (Field->FCalcIndex < 0) return NullValue();
  // Calculated and lookup values are computed lazily on first read, and cached per buffer until
  // CalcValid is cleared.
  auto* MB = const_cast<TRecordBuffer*>(B);
  if (!MB->CalcValid) CalculateFields(*MB);
  if (Field->FCalcIndex >= static_cast<int>(MB->Calc.size())) return NullValue();
  return MB->Calc[static_cast<std::size_t>(Field->FCalcIndex)];
}

void TDataSet::CalculateFields(TRecordBuffer& Buf) const {
  Buf.Calc.assign(static_cast<std::size_t>(FCalcFieldCount), TDataValue());
  // The buffer is marked valid before the calculation runs, so reading a calculated field inside
  // OnCalcFields returns the slot instead of starting the calculation again.
  Buf.CalcValid = true;
  if (FCalcFieldCount == 0) return;
  WithRecordBuffer(dsCalcFields, Buf, [&] {
    for (TField* F : FFields->List()) {
      // A lookup field whose lookup data set is closed stays empty.
      if (F->FFieldKind != fkLookup || !F->FLookupDataSet || !F->FLookupDataSet->Active()) continue;
      Variant Keys = FieldValues(F->FKeyFields);
      bool AnyNull = Keys.IsNull();
      if (Keys.IsArray())
        for (int I = 0; I <= Keys.ArrayHighBound(); ++I) AnyNull = AnyNull || Keys[I].IsNull();
      if (AnyNull) continue;
      // In dsCalcFields this write goes into the buffer's calculated slot, through SetFieldValue's
      // first branch.
      F->SetAsVariant(F->FLookupDataSet->Lookup(F->FLookupKeyFields, Keys, F->FLookupResultField));
    }
    // OnCalcFields runs after the lookups, so it can read the lookup values.
    if (OnCalcFields) OnCalcFields(const_cast<TDataSet*>(this));
  });
}

void TDataSet::SetFieldValue(TField* Field, TDataValue Value) {
  if (FState == dsCalcFields) {
    // In the calculation state, only fields with a calculated slot can be written; no validation
    // or change event follows.
    if (Field->FFieldKind == fkData || Field->FCalcIndex < 0 || !FCalcBuffer)
      DatabaseError(DBConsts::SNotEditing, this);
    FCalcBuffer->Calc[static_cast<std::size_t>(Field->FCalcIndex)] = std::move(Value);
    return;
  }
  if (!IsEditMode(FState)) DatabaseError(DBConsts::SNotEditing, this);
  if (Field->FFieldKind == fkLookup) {
    SetLookupFieldValue(Field, dbi::ToVariant(Value, Field->DataType()));
    return;
  }
  if (Field->FFieldKind != fkData || Field->ReadOnly())
    DatabaseErrorFmt(DBConsts::SFieldReadOnly, {Field->DisplayName()}, this);
  TRecordBuffer* B = CurrentBufferForWrite();
  if (!B || B->Edit.empty() || Field->FFieldNo <= 0) DatabaseError(DBConsts::SNotEditing, this);
  // The proposed value is held in FValidateValue while OnValidate runs, and the value read back
  // afterwards is what gets stored. The handler can therefore replace it, and if it raises,
  // nothing is stored.
  if (Field->OnValidate) {
    TRestore Validated(Field->FValidateValue, std::move(Value));
    TRestore Validating(Field->FValidating, true);
    Field->OnValidate(Field);
    Value = std::move(Field->FValidateValue);
  }
  B->Edit[static_cast<std::size_t>(Field->FFieldNo - 1)] = std::move(Value);
  // Calculated and lookup values of this buffer are recomputed on their next read.
  B->CalcValid = false;
  // DataEvent marks the record modified and calls the field's OnChange.
  DataEvent(deFieldChange, reinterpret_cast<NativeInt>(Field));
}

void TDataSet::SetLookupFieldValue(TField* Field, const Variant& Value) {
  if (!Field->FLookupDataSet || Field->FKeyFields.empty() || Field->FLookupKeyFields.empty() ||
      Field->FLookupResultField.empty())
    DatabaseErrorFmt(DBConsts::SLookupInfoError, {Field->DisplayName()}, this);
  if (Field->ReadOnly()) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {Field->DisplayName()}, this);
  // Choosing a lookup value writes the key fields of the lookup record that shows it.
  Variant Keys = (Value.IsNull() || Value.IsEmpty())
                     ? Null()
                     : Field->FLookupDataSet->Lookup(Field->FLookupResultField, Value, Field->FLookupKeyFields);
  SetFieldValues(Field->FKeyFields, Keys);
}

bool TDataSet::EvaluateWithRecord(TRecId Id, const std::function<bool()>& Fn) {
  TRecordBuffer B;
  // The buffer has only an identity and no edit values, so data fields read the stored record
  // during Fn; Fn's result is returned.
  B.Id = Id;
  return WithRecordBuffer(dsFilter, B, Fn);
}

}  // namespace fmx
