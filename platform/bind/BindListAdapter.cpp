// The list adapter (objects in a std::vector) and the generator adapter (generated rows).
#include <algorithm>

#include "platform/bind/BindObjectScope.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- TListBindSourceAdapter -------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TListBindSourceAdapter)

void TListBindSourceAdapter::RaiseItemClass(TObject* Obj) {
  // Names the object's class, or "nil" for a null object.
  throw EBindCompError(FmtS(BindConst::sItemClassMismatch, {Obj ? Obj->ClassName() : String(u"nil")}));
}

// Owned objects are freed while the access still reaches the caller's vector; the access is
// dropped before the base teardown.
void TListBindSourceAdapter::BeforeDestruction() {
  FreeOwnedObjects();
  FList.reset();
  TBindSourceAdapter::BeforeDestruction();
}

void TListBindSourceAdapter::FreeOwnedObjects() {
  if (!FList || !FOwnsObjects) return;
  for (int I = FList->Count() - 1; I >= 0; --I) FreeObject(FList->Get(I));
  // Emptying the vector leaves it holding no pointers to freed objects.
  FList->Clear();
}

void TListBindSourceAdapter::SetAccess(std::unique_ptr<TListAccess> Access, TClass AItemClass, bool AOwnsObjects) {
  // Closing first leaves no edit or client on the old list; its owned objects are freed before the
  // new access takes over.
  SetActive(false);
  FreeOwnedObjects();
  // Fields are rebuilt by CreateFields on the next activation, from the new item class.
  ClearFields();
  FProps.clear();
  FList = std::move(Access);
  // A null list also clears the item class, so CreateFields then adds no fields.
  FItemClass = FList ? AItemClass : nullptr;
  FOwnsObjects = AOwnsObjects;
}

void TListBindSourceAdapter::ClearList() { SetAccess(nullptr, nullptr, false); }

TObject* TListBindSourceAdapter::Items(int Index) const {
  // A null list counts as empty, so any index then raises.
  if (!FList || Index < 0 || Index >= FList->Count())
    throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FList->Get(Index);
}

void TListBindSourceAdapter::CreateFields() {
  ClearFields();
  FProps.clear();
  if (!FItemClass) return;
  // FProps gets one entry per field added, in the same order, so ReadValue and WriteValue find a
  // field's property by its index.
  for (const TPropInfo* P : FItemClass->AllProps()) {
    switch (P->Kind()) {
      case TTypeKind::tkMethod:
      case TTypeKind::tkRecord:
      case TTypeKind::tkUnknown:
      case TTypeKind::tkSet:
      case TTypeKind::tkInterface:
        continue;  // not a value a link shows
      default:
        break;
    }
    // A property without a setter becomes a read-only field.
    AddField(P->Name, P->PropType, !P->IsWritable());
    FProps.push_back(P);
  }
}

TValue TListBindSourceAdapter::ReadValue(int Index, const TBindSourceAdapterField* Field) const {
  QV_ASSERT(static_cast<std::size_t>(Field->Index()) < FProps.size(), "an adapter field without its member");
  return FProps[static_cast<std::size_t>(Field->Index())]->Getter(Items(Index));
}

void TListBindSourceAdapter::WriteValue(int Index, const TBindSourceAdapterField* Field, const TValue& Value) {
  QV_ASSERT(static_cast<std::size_t>(Field->Index()) < FProps.size(), "an adapter field without its member");
  const TPropInfo* P = FProps[static_cast<std::size_t>(Field->Index())];
  if (!P->IsWritable()) throw EBindCompError(FmtS(BindConst::sMemberReadOnly, {P->Name}));
  P->Setter(Items(Index), Value);
}

void TListBindSourceAdapter::InsertItem(int Index) {
  if (!FList) throw EBindCompError(BindConst::sNoList);
  TObject* Obj = nullptr;
  // When OnCreateItem is assigned the class factory is not tried, so a handler that leaves Obj
  // null makes Insert raise.
  if (OnCreateItem) OnCreateItem(this, Obj);
  else if (FItemClass && FItemClass->Factory) Obj = FItemClass->NewInstance(nullptr);
  if (!Obj) throw EBindCompError(BindConst::sInsertNotSupported);
  // The list access raises when the object is not of the list's item type; the object is then
  // freed, since nothing else holds it.
  try {
    FList->Insert(Index, Obj);
  } catch (...) {
    Obj->Free();
    throw;
  }
}

void TListBindSourceAdapter::DeleteItem(int Index) {
  // Items checks the index before anything is erased; the object is freed only after leaving the
  // vector, and only when owned.
  TObject* Obj = Items(Index);
  FList->Erase(Index);
  if (FOwnsObjects) Obj->Free();
}

// --- TCustomDataGeneratorAdapter ----------------------------------------------------------------------------
QV_REGISTER_CLASS(TGeneratorFieldDef, [](auto& C) {
  C.Prop(u"Name", &TGeneratorFieldDef::Name);
  C.Prop(u"FieldType", &TGeneratorFieldDef::FieldType).Default(TGeneratorFieldType::ftString);
  C.Prop(u"Generator", &TGeneratorFieldDef::Generator);
  C.Prop(u"ReadOnly", &TGeneratorFieldDef::ReadOnly).Default(false);
})
QV_REGISTER_CLASS_NOPROPS(TGeneratorFieldDefs)
QV_REGISTER_CLASS(TCustomDataGeneratorAdapter, [](auto& C) {
  C.Prop(u"RecordCount", &TCustomDataGeneratorAdapter::RecordCount, &TCustomDataGeneratorAdapter::SetRecordCount)
      .Default(-1);
})

TCustomDataGeneratorAdapter::TCustomDataGeneratorAdapter(TComponent* AOwner) : TBindSourceAdapter(AOwner) {
  FFieldDefs.Create(this);
  FFieldDefs->PropName = u"FieldDefs";
}

void TCustomDataGeneratorAdapter::BeforeDestruction() {
  TBindSourceAdapter::BeforeDestruction();
  FFieldDefs.Reset();
}

void TCustomDataGeneratorAdapter::SetRecordCount(int Value) {
  // The same count keeps the adapter open and its rows; another count closes it, and the rows are
  // generated with the new count at the next activation.
  if (Value == FRecordCount) return;
  FRecordCount = Value;
  Regenerate();
}

void TCustomDataGeneratorAdapter::Regenerate() {
  // Clearing FGenerated makes the next CreateFields call Generate.
  SetActive(false);
  ClearFields();
  FRows.clear();
  FGenerated = false;
}

namespace {
// The three date and time kinds share the type of a date-time value; kinds without a case (string,
// bitmap, strings) are held as strings.
PTypeInfo GeneratorTypeInfo(TGeneratorFieldType T) {
  switch (T) {
    case TGeneratorFieldType::ftInteger:
      return TypeInfo<int32_t>();
    case TGeneratorFieldType::ftUInteger:
      return TypeInfo<uint32_t>();
    case TGeneratorFieldType::ftSingle:
      return TypeInfo<float>();
    case TGeneratorFieldType::ftBoolean:
      return TypeInfo<bool>();
    case TGeneratorFieldType::ftCurrency:
      return TypeInfo<Currency>();
    case TGeneratorFieldType::ftChar:
      return TypeInfo<char16_t>();
    case TGeneratorFieldType::ftTime:
    case TGeneratorFieldType::ftDate:
    case TGeneratorFieldType::ftDateTime:
      return TValue::FromDateTime(0).TypeInfo();
    default:
      return StringTypeInfo();
  }
}
// Date-time and the plain kinds take the member type of their value type.
TScopeMemberType GeneratorMemberType(TGeneratorFieldType T) {
  switch (T) {
    case TGeneratorFieldType::ftBitmap:
      return TScopeMemberType::mtBitmap;
    case TGeneratorFieldType::ftTStrings:
      return TScopeMemberType::mtMemo;
    case TGeneratorFieldType::ftTime:
      return TScopeMemberType::mtTime;
    case TGeneratorFieldType::ftDate:
      return TScopeMemberType::mtDate;
    default:
      return ScopeMemberTypeOf(GeneratorTypeInfo(T));
  }
}
}  // namespace

void TCustomDataGeneratorAdapter::CreateFields() {
  ClearFields();
  for (int I = 0; I < FFieldDefs->Count(); ++I) {
    auto* D = FFieldDefs->FieldDefs(I);
    AddField(D->Name, GeneratorTypeInfo(D->FieldType), D->ReadOnly)->SetMemberType(GeneratorMemberType(D->FieldType));
  }
  // Rows are generated only once, so reopening keeps edits, inserts and deletes until Regenerate.
  if (!FGenerated) Generate();
}

TValue TCustomDataGeneratorAdapter::DefaultValue(const TGeneratorFieldDef* Def, int Record) const {
  // N counts from 1. For record 2 of a field named City: ftString gives "City3", ftInteger 3,
  // ftSingle 4.5, ftBoolean true, ftCurrency 30.75, ftChar 'C'; letters repeat after 26 records.
  int N = Record + 1;
  switch (Def->FieldType) {
    case TGeneratorFieldType::ftString:
      return TValue(Def->Name + IntToStr(N));
    case TGeneratorFieldType::ftInteger:
      return TValue(N);
    case TGeneratorFieldType::ftUInteger:
      return TValue(static_cast<uint32_t>(N));
    case TGeneratorFieldType::ftSingle:
      return TValue(static_cast<float>(N) * 1.5f);
    case TGeneratorFieldType::ftBoolean:
      return TValue(N % 2 == 1);
    case TGeneratorFieldType::ftCurrency:
      return TValue::From<Currency>(Currency::FromDouble(N * 10.25));
    case TGeneratorFieldType::ftChar:
      return TValue::From<char16_t>(static_cast<char16_t>(u'A' + Record % 26));
    case TGeneratorFieldType::ftDate:
      return TValue::FromDateTime(45292.0 + Record);  // from 1 Jan 2024
    case TGeneratorFieldType::ftTime:
      // Record 100 gives (100 % 96) / 96.0 = 4/96.
      return TValue::FromDateTime((Record % 96) / 96.0);  // quarter hours
    case TGeneratorFieldType::ftDateTime:
      return TValue::FromDateTime(45292.0 + Record + (Record % 24) / 24.0);
    default:
      // Bitmap and strings fields get an empty value unless OnGenerateValue fills them.
      return TValue();
  }
}

void TCustomDataGeneratorAdapter::Generate() {
  FRows.clear();
  // A negative count means 100 records; 0 gives none.
  int Count = FRecordCount < 0 ? 100 : FRecordCount;
  for (int R = 0; R < Count; ++R) {
    std::vector<TValue> Row;
    for (int I = 0; I < FFieldDefs->Count(); ++I) {
      auto* D = FFieldDefs->FieldDefs(I);
      TValue V = DefaultValue(D, R);
      // The handler sees the default value and may replace it.
      if (OnGenerateValue) OnGenerateValue(this, D, R, V);
      Row.push_back(V);
    }
    FRows.push_back(std::move(Row));
  }
  FGenerated = true;
}

TValue TCustomDataGeneratorAdapter::ReadValue(int Index, const TBindSourceAdapterField* Field) const {
  QV_ASSERT(static_cast<std::size_t>(Index) < FRows.size(), "a generated row index out of range");
  const auto& Row = FRows[static_cast<std::size_t>(Index)];
  auto F = static_cast<std::size_t>(Field->Index());
  // A row shorter than the field index reads as an empty value.
  return F < Row.size() ? Row[F] : TValue();
}

void TCustomDataGeneratorAdapter::WriteValue(int Index, const TBindSourceAdapterField* Field, const TValue& Value) {
  QV_ASSERT(static_cast<std::size_t>(Index) < FRows.size(), "a generated row index out of range");
  auto& Row = FRows[static_cast<std::size_t>(Index)];
  auto F = static_cast<std::size_t>(Field->Index());
  // Writing past a row's end grows it with empty values.
  if (F >= Row.size()) Row.resize(F + 1);
  Row[F] = Value;
}

void TCustomDataGeneratorAdapter::InsertItem(int Index) {
  QV_ASSERT(Index >= 0 && static_cast<std::size_t>(Index) <= FRows.size(), "a generated row inserted out of range");
  // The new row holds one empty value per field definition.
  FRows.insert(FRows.begin() + Index, std::vector<TValue>(static_cast<std::size_t>(FFieldDefs->Count())));
}

void TCustomDataGeneratorAdapter::DeleteItem(int Index) { FRows.erase(FRows.begin() + Index); }

}  // namespace fmx
