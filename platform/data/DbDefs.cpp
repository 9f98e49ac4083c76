// Field and index definitions, parameters, the connection base class.
#include "platform/data/DbInternal.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- field definitions -------------------------------------------------------------------------
QV_REGISTER_CLASS(TFieldDef, [](auto& C) {
  C.Prop(u"Name", &TFieldDef::Name);
  C.Prop(u"DataType", &TFieldDef::DataType).Default(ftUnknown);
  C.Prop(u"Size", &TFieldDef::Size).Default(0);
  C.Prop(u"Required", &TFieldDef::Required).Default(false);
  C.Prop(u"Precision", &TFieldDef::Precision).Default(0);
})
QV_REGISTER_CLASS_NOPROPS(TFieldDefs)

void TFieldDef::Assign(TPersistent* Source) {
  // Copies the five public fields from another TFieldDef and hands any other source to the base
  // class; unlike TIndexDef::Assign, no change notification follows the copy.
  if (auto* D = dynamic_cast<TFieldDef*>(Source)) {
    Name = D->Name;
    DataType = D->DataType;
    Size = D->Size;
    Required = D->Required;
    Precision = D->Precision;
    return;
  }
  TCollectionItem::Assign(Source);
}

// The field class comes from DefaultFieldClass for DataType, and a type with no class is reported
// before any instance exists. Every step after NewInstance sits in the try block, so a failure
// frees the half-built field and rethrows; the caller gets either a fully set field or an
// exception.
TField* TFieldDef::CreateField(TComponent* Owner, TDataSet* DataSet) const {
  TClass C = DefaultFieldClass(DataType);
  if (!C) DatabaseErrorFmt(DBConsts::SFieldUndefinedType, {Name}, DataSet);
  auto* F = dynamic_cast<TField*>(C->NewInstance(Owner));
  try {
    int FieldSize = Size;
    // A zero Size on a string, wide string or fixed char gives 20, and ftGuid always gets 38
    // whatever Size holds. The computed size reaches InitField only for string or blob types;
    // other types keep the field class's own Size(), so Size 8 on an ftInteger definition is
    // ignored.
    if (FieldSize == 0 && (DataType == ftString || DataType == ftWideString || DataType == ftFixedChar)) FieldSize = 20;
    if (DataType == ftGuid) FieldSize = 38;
    F->InitField(DataType, dbi::IsStringType(DataType) || dbi::IsBlobType(DataType) ? FieldSize : F->Size(),
                 F->Alignment());
    F->SetFieldName(Name);
    F->SetRequired(Required);
    // An auto-increment field is never required, even when its definition says Required.
    if (DataType == ftAutoInc) F->SetRequired(false);
    F->SetDataSet(DataSet);
  } catch (...) {
    F->Free();
    throw;
  }
  return F;
}

// An empty name is rejected with the not-found message. A name equal to an existing one ignoring
// case, such as "PRICE" beside "Price", is rejected before any item is added, so a failed Add
// leaves the collection unchanged.
TFieldDef* TFieldDefs::Add(const String& Name, TFieldType DataType, int Size, bool Required) {
  if (Name.empty()) DatabaseErrorFmt(DBConsts::SFieldNotFound, {Name});
  if (IndexOf(Name) >= 0) DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {Name});
  TFieldDef* D = AddFieldDef();
  D->Name = Name;
  D->DataType = DataType;
  D->Size = Size;
  D->Required = Required;
  return D;
}

// Linear, case-insensitive search; the first match wins and -1 means none.
int TFieldDefs::IndexOf(const String& Name) const {
  for (int I = 0; I < Count(); ++I)
    if (SameText(Items(I)->Name, Name)) return I;
  return -1;
}

TFieldDef* TFieldDefs::Find(const String& Name) const {
  int I = IndexOf(Name);
  // The owner becomes the error's component only when it is a TComponent; otherwise the cast
  // yields null.
  if (I < 0) DatabaseErrorFmt(DBConsts::SFieldNotFound, {Name}, dynamic_cast<TComponent*>(GetOwner()));
  return Items(I);
}

void TFieldDefs::Update() {}

// --- index definitions -------------------------------------------------------------------------
QV_REGISTER_CLASS(TIndexDef, [](auto& C) {
  C.Prop(u"Name", &TIndexDef::Name, &TIndexDef::SetName);
  C.Prop(u"Fields", &TIndexDef::Fields, &TIndexDef::SetFields);
  C.Prop(u"Options", &TIndexDef::Options, &TIndexDef::SetOptions).Default(TIndexOptions{});
  C.Prop(u"DescFields", &TIndexDef::DescFields, &TIndexDef::SetDescFields);
  C.Prop(u"CaseInsFields", &TIndexDef::CaseInsFields, &TIndexDef::SetCaseInsFields);
})
QV_REGISTER_CLASS_NOPROPS(TIndexDefs)

void TIndexDef::IndexChanged() { Changed(false); }
// A duplicate is another item whose name matches ignoring case. Finding the item itself is
// allowed, so renaming "ByName" to "BYNAME" succeeds. An item outside a TIndexDefs gets no check.
void TIndexDef::SetName(const String& Value) {
  if (auto* Defs = dynamic_cast<TIndexDefs*>(Collection())) {
    TIndexDef* Other = Defs->FindIndexDef(Value);
    if (Other && Other != this) DatabaseErrorFmt(DBConsts::SDuplicateIndexName, {Value}, Defs->DataSet());
  }
  FName = Value;
  IndexChanged();
}
// This setter and the next ones store the value without checks and then notify through
// IndexChanged.
void TIndexDef::SetFields(const String& Value) {
  FFields = Value;
  IndexChanged();
}
void TIndexDef::SetOptions(TIndexOptions Value) {
  FOptions = Value;
  IndexChanged();
}
void TIndexDef::SetDescFields(const String& Value) {
  FDescFields = Value;
  IndexChanged();
}
void TIndexDef::SetCaseInsFields(const String& Value) {
  FCaseInsFields = Value;
  IndexChanged();
}

// Copies the private fields directly, bypassing SetName's duplicate check, and sends a single
// change notification for the whole copy.
void TIndexDef::Assign(TPersistent* Source) {
  if (auto* D = dynamic_cast<TIndexDef*>(Source)) {
    FName = D->FName;
    FFields = D->FFields;
    FOptions = D->FOptions;
    FDescFields = D->FDescFields;
    FCaseInsFields = D->FCaseInsFields;
    IndexChanged();
    return;
  }
  TCollectionItem::Assign(Source);
}

TDataSet* TIndexDefs::DataSet() const { return dynamic_cast<TDataSet*>(GetOwner()); }

// The duplicate check runs before the item is created, so a rejected name adds nothing; SetName's
// own check then finds no other item. The three setter calls send three notifications, and
// DescFields and CaseInsFields stay empty.
TIndexDef* TIndexDefs::Add(const String& Name, const String& Fields, TIndexOptions Options) {
  if (FindIndexDef(Name)) DatabaseErrorFmt(DBConsts::SDuplicateIndexName, {Name}, DataSet());
  TIndexDef* D = AddIndexDef();
  D->SetName(Name);
  D->SetFields(Fields);
  D->SetOptions(Options);
  return D;
}

int TIndexDefs::IndexOf(const String& Name) const {
  for (int I = 0; I < Count(); ++I)
    if (SameText(Items(I)->Name(), Name)) return I;
  return -1;
}

TIndexDef* TIndexDefs::FindIndexDef(const String& Name) const {
  int I = IndexOf(Name);
  return I < 0 ? nullptr : Items(I);
}

TIndexDef* TIndexDefs::Find(const String& Name) const {
  TIndexDef* D = FindIndexDef(Name);
  if (!D) DatabaseErrorFmt(DBConsts::SIndexNotFound, {Name}, DataSet());
  return D;
}

// A match is the first index in collection order whose field list begins with all requested fields
// in the same order, ignoring case. Expression indexes, and indexes whose ixCaseInsensitive option
// differs from CaseInsensitive, are skipped. For "LastName;FirstName", an index on
// "lastname;firstname;City" matches, while "LastName" alone (too short) and "FirstName;LastName"
// (wrong order) do not.
TIndexDef* TIndexDefs::GetIndexForFields(const String& Fields, bool CaseInsensitive) const {
  std::vector<String> Want = SplitFieldNames(Fields);
  if (Want.empty()) return nullptr;
  for (int I = 0; I < Count(); ++I) {
    TIndexDef* D = Items(I);
    if (D->Options().Contains(ixExpression)) continue;
    if (CaseInsensitive != D->Options().Contains(ixCaseInsensitive)) continue;
    std::vector<String> Have = SplitFieldNames(D->Fields());
    if (Have.size() < Want.size()) continue;
    bool Match = true;
    for (std::size_t K = 0; K < Want.size() && Match; ++K) Match = SameText(Have[K], Want[K]);
    if (Match) return D;
  }
  return nullptr;
}

void TIndexDefs::Update() {
  // The in-memory data sets keep their definitions here; nothing else to read.
  Updated = true;
}

// --- parameters --------------------------------------------------------------------------------
QV_REGISTER_CLASS(TParam, [](auto& C) {
  C.Prop(u"Name", &TParam::Name, &TParam::SetName);
  C.Prop(u"DataType", &TParam::DataType, &TParam::SetDataType).Default(ftUnknown);
  C.Prop(u"ParamType", &TParam::ParamType, &TParam::SetParamType).Default(ptUnknown);
  C.Prop(u"Value", &TParam::Value, &TParam::SetValue);
})
QV_REGISTER_CLASS_NOPROPS(TParams)

namespace {
// Signed small and byte variants give ftSmallint, both 64-bit kinds give ftLargeint, single and
// double give ftFloat, and every string kind gives ftWideString. Anything else, null and empty
// included, gives ftUnknown.
TFieldType TypeOfVariant(const Variant& V) {
  switch (V.VarType()) {
    case varSmallint:
    case varShortInt:
    case varByte:
      return ftSmallint;
    case varInteger:
      return ftInteger;
    case varWord:
      return ftWord;
    case varLongWord:
      return ftLongWord;
    case varInt64:
    case varUInt64:
      return ftLargeint;
    case varSingle:
    case varDouble:
      return ftFloat;
    case varCurrency:
      return ftCurrency;
    case varDate:
      return ftDateTime;
    case varBoolean:
      return ftBoolean;
    case varUString:
    case varString:
    case varOleStr:
      return ftWideString;
    default:
      return ftUnknown;
  }
}
}  // namespace

void TParam::SetDataType(TFieldType Value) {
  if (Value == FDataType) return;
  FDataType = Value;
  // A value of another type is converted when possible and dropped otherwise.
  if (FValue.IsNull() || FValue.IsEmpty()) return;
  // All integer types convert through AsInt64 and all float types through AsDouble, so an integer
  // 3 switched to ftFloat becomes 3.0. Types matched by none of the branches keep the value as it
  // is, and only an Exception raised by a conversion clears it.
  try {
    Variant V = FValue;
    if (dbi::IsIntegerType(Value)) FValue = Variant(V.AsInt64());
    else if (dbi::IsFloatType(Value)) FValue = Variant(V.AsDouble());
    else if (dbi::IsDateTimeType(Value)) FValue = Variant::FromDateTime(V.AsDateTime());
    else if (Value == ftBoolean) FValue = Variant(V.AsBoolean());
    else if (dbi::IsStringType(Value) || dbi::IsTextBlobType(Value)) FValue = Variant(V.AsString());
  } catch (const Exception&) {
    FValue = Null();
  }
}

// The type is inferred only while it is ftUnknown. Once it is set, later values neither change it
// nor are converted to it, so SetValue("x") on an ftInteger parameter stores a string.
void TParam::SetValue(const Variant& V) {
  FValue = V;
  if (FDataType == ftUnknown) FDataType = TypeOfVariant(V);
}

void TParam::SetAsString(const String& V) {
  FValue = Variant(V);
  if (FDataType == ftUnknown) FDataType = ftString;
}
// AsInteger, AsFloat, AsBoolean and AsDateTime return 0, or false, for a null or empty value
// instead of converting it.
int32_t TParam::AsInteger() const { return IsNull() ? 0 : FValue.AsInteger(); }
void TParam::SetAsInteger(int32_t V) {
  FValue = Variant(V);
  if (FDataType == ftUnknown) FDataType = ftInteger;
}
double TParam::AsFloat() const { return IsNull() ? 0 : FValue.AsDouble(); }
void TParam::SetAsFloat(double V) {
  FValue = Variant(V);
  if (FDataType == ftUnknown) FDataType = ftFloat;
}
bool TParam::AsBoolean() const { return IsNull() ? false : FValue.AsBoolean(); }
void TParam::SetAsBoolean(bool V) {
  FValue = Variant(V);
  if (FDataType == ftUnknown) FDataType = ftBoolean;
}
TDateTime TParam::AsDateTime() const { return IsNull() ? 0 : FValue.AsDateTime(); }
void TParam::SetAsDateTime(TDateTime V) {
  FValue = Variant::FromDateTime(V);
  if (FDataType == ftUnknown) FDataType = ftDateTime;
}

void TParam::AssignField(TField* Field) {
  FName = Field->FieldName();
  FDataType = Field->DataType();
  FValue = Field->Value();
}

// Another parameter is copied in full, including ParamType; a field goes through AssignField,
// which leaves ParamType unchanged; any other source goes to the base class.
void TParam::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TParam*>(Source)) {
    FName = P->FName;
    FDataType = P->FDataType;
    FParamType = P->FParamType;
    FValue = P->FValue;
    return;
  }
  if (auto* F = dynamic_cast<TField*>(Source)) {
    AssignField(F);
    return;
  }
  TCollectionItem::Assign(Source);
}

TParam* TParams::CreateParam(TFieldType DataType, const String& Name, TParamType ParamType) {
  TParam* P = AddParameter();
  P->SetName(Name);
  P->SetDataType(DataType);
  P->SetParamType(ParamType);
  return P;
}

TParam* TParams::FindParam(const String& Name) const {
  for (int I = 0; I < Count(); ++I)
    if (SameText(Items(I)->Name(), Name)) return Items(I);
  return nullptr;
}

TParam* TParams::ParamByName(const String& Name) const {
  TParam* P = FindParam(Name);
  if (!P) DatabaseErrorFmt(DBConsts::SParameterNotFound, {Name}, dynamic_cast<TComponent*>(FOwner));
  return P;
}

// One name returns that parameter's value as is, while several return a variant array in list
// order, so "A;B" yields [A, B]. Any name that is not found raises through ParamByName.
Variant TParams::ParamValues(const String& Names) const {
  std::vector<String> L = SplitFieldNames(Names);
  if (L.size() == 1) return ParamByName(L[0])->Value();
  std::vector<Variant> R;
  for (const String& N : L) R.push_back(ParamByName(N)->Value());
  return Variant::ArrayOf(R);
}

// With several names, Values is indexed by position: "A;B" with [1, "x"] sets A to 1 and B to "x".
// A missing name raises after the earlier parameters have already been set.
void TParams::SetParamValues(const String& Names, const Variant& Values) {
  std::vector<String> L = SplitFieldNames(Names);
  if (L.size() == 1) {
    ParamByName(L[0])->SetValue(Values);
    return;
  }
  for (std::size_t I = 0; I < L.size(); ++I) ParamByName(L[I])->SetValue(Values[static_cast<int>(I)]);
}

// --- connections -------------------------------------------------------------------------------
QV_REGISTER_CLASS(TCustomConnection, [](auto& C) {
  C.Prop(u"Connected", &TCustomConnection::Connected, &TCustomConnection::SetConnected).Default(false);
})

}  // namespace fmx
