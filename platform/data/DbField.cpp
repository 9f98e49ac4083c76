// TField: names and display settings, the lookup definition, value access through the data
// set's current record buffer, texts; TFields; the data layer's errors.
#include <algorithm>

#include "platform/data/DbInternal.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// Always throws EDatabaseError. When the component is given and has a name, that name leads the
// message: a component named Orders with message "X" gives "Orders: X"; an unnamed or null
// component gives the bare message.
void DatabaseError(const String& Message, const TComponent* Component) {
  if (Component && !Component->Name().empty()) throw EDatabaseError(Component->Name() + u": " + Message);
  throw EDatabaseError(Message);
}

// Formats the message with FmtS first, then raises it through DatabaseError, so the same
// component-name prefix applies.
void DatabaseErrorFmt(const String& Fmt, std::initializer_list<String> Args, const TComponent* Component) {
  DatabaseError(FmtS(Fmt, Args), Component);
}

// Splits a ';'-separated list, trims each piece and drops empty ones: "A; ;B;" gives {"A", "B"},
// and an empty string gives an empty vector.
std::vector<String> SplitFieldNames(const String& Names) {
  std::vector<String> R;
  std::size_t Start = 0;
  // The <= lets the piece after the last ';', or the whole string when there is none, be read;
  // afterwards Start is size()+1, which ends the loop.
  while (Start <= Names.size()) {
    std::size_t P = Names.find(u';', Start);
    if (P == String::npos) P = Names.size();
    String Name = Trim(Names.substr(Start, P - Start));
    if (!Name.empty()) R.push_back(Name);
    Start = P + 1;
  }
  return R;
}

// --- TField ------------------------------------------------------------------------------------
QV_REGISTER_CLASS(TField, [](auto& C) {
  // Alignment is stored only when it differs from the class default: right-justified for numeric
  // fields, left-justified for all others.
  C.Prop(u"Alignment", &TField::Alignment, &TField::SetAlignment).StoredWhen([](TObject* O) {
    auto* F = static_cast<TField*>(O);
    return F->Alignment() != (Is<TNumericField>(F) ? taRightJustify : taLeftJustify);
  });
  // The label is stored only when it differs from the field name.
  C.Prop(u"DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel).StoredWhen([](TObject* O) {
    return static_cast<TField*>(O)->DisplayLabel() != static_cast<TField*>(O)->FieldName();
  });
  // A width of zero or less is not stored.
  C.Prop(u"DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth).StoredWhen([](TObject* O) {
    return static_cast<TField*>(O)->FDisplayWidth > 0;
  });
  C.Prop(u"EditMask", &TField::EditMask, &TField::SetEditMask);
  C.Prop(u"FieldKind", &TField::FieldKind, &TField::SetFieldKind).Default(fkData);
  C.Prop(u"FieldName", &TField::FieldName, &TField::SetFieldName);
  C.Prop(u"KeyFields", &TField::KeyFields, &TField::SetKeyFields);
  C.Prop(u"LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
  C.Prop(u"LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields);
  C.Prop(u"LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField);
  C.Prop(u"ReadOnly", &TField::ReadOnly, &TField::SetReadOnly).Default(false);
  C.Prop(u"Required", &TField::Required, &TField::SetRequired).Default(false);
  C.Prop(u"Visible", &TField::Visible, &TField::SetVisible).Default(true);
  C.Public(u"DataSet", &TField::DataSet, &TField::SetDataSet);
  // DataType, FieldNo, DisplayText and IsNull get a null setter, so they have no write access
  // through the registration.
  C.Public(u"DataType", &TField::DataType, nullptr);
  C.Public(u"Calculated", &TField::Calculated, &TField::SetCalculated);
  C.Public(u"Lookup", &TField::Lookup, &TField::SetLookup);
  C.Public(u"Index", &TField::Index, &TField::SetIndex);
  C.Public(u"FieldNo", &TField::FieldNo, nullptr);
  C.Public(u"Value", &TField::Value, &TField::SetValue);
  C.Public(u"AsString", &TField::AsString, &TField::SetAsString);
  C.Public(u"AsInteger", &TField::AsInteger, &TField::SetAsInteger);
  C.Public(u"AsFloat", &TField::AsFloat, &TField::SetAsFloat);
  C.Public(u"AsBoolean", &TField::AsBoolean, &TField::SetAsBoolean);
  C.Public(u"AsDateTime", &TField::AsDateTime, &TField::SetAsDateTime);
  C.Public(u"Text", &TField::Text, &TField::SetText);
  C.Public(u"DisplayText", &TField::DisplayText, nullptr);
  C.Public(u"IsNull", &TField::IsNull, nullptr);
})

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

// Sets type, size and alignment directly, with no inactive check and no change event, as the
// constructors need.
void TField::InitField(TFieldType DataType, int Size, TAlignment Align) {
  FDataType = DataType;
  FSize = Size;
  FAlignment = Align;
}

// Unregisters from the lookup source before leaving the owning data set, so neither data set keeps
// a pointer to this field once it is gone.
void TField::BeforeDestruction() {
  if (FLookupDataSet) {
    FLookupDataSet->RegisterLookupField(this, false);
    FLookupDataSet = nullptr;
  }
  if (FDataSet) {
    // A field that goes away changes the record layout: the data set closes first.
    if (!FDataSet->IsDestroying()) FDataSet->Close();
    // Remove also clears FDataSet; the next line sets it again for the case where the field was
    // not in the list.
    FDataSet->FFields->Remove(this);
    FDataSet = nullptr;
  }
  TComponent::BeforeDestruction();
}

void TField::CheckInactive() const {
  if (FDataSet) FDataSet->CheckInactive();
}

// Both the old and the new data set must be inactive. A duplicate name in the new set raises
// before anything changes, leaving the field where it was. Add then sets FDataSet from the list's
// owner.
void TField::SetDataSet(TDataSet* ADataSet) {
  if (ADataSet == FDataSet) return;
  if (FDataSet) FDataSet->CheckInactive();
  if (ADataSet) {
    ADataSet->CheckInactive();
    // An unnamed field skips the duplicate check, so several unnamed fields can join one data set.
    if (!FFieldName.empty() && ADataSet->FindField(FFieldName))
      DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {FFieldName}, ADataSet);
  }
  if (FDataSet) FDataSet->FFields->Remove(this);
  FDataSet = nullptr;
  if (ADataSet) ADataSet->FFields->Add(this);
}

TComponent* TField::GetParentComponent() const { return FDataSet; }

void TField::SetParentComponent(TComponent* Value) {
  // A parent that is not a data set is ignored.
  if (auto* DS = dynamic_cast<TDataSet*>(Value)) SetDataSet(DS);
}

void TField::SetFieldName(const String& Value) {
  if (Value == FFieldName) return;
  if (FDataSet) {
    // Only data fields need a closed data set; calculated and lookup fields can be renamed while
    // it is open.
    if (FDataSet->Active() && FFieldKind == fkData) FDataSet->CheckInactive();
    TField* Other = FDataSet->FindField(Value);
    // The check skips this field itself, so a change of case only, such as "id" to "ID", passes.
    if (Other && Other != this) DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {Value}, FDataSet);
  }
  FFieldName = Value;
  // A label equal to the new name is emptied, as SetDisplayLabel does, so it is not stored as a
  // separate value.
  if (FDisplayLabel == Value) FDisplayLabel.clear();
  PropertyChanged(true);
}

void TField::SetFieldKind(TFieldKind Value) {
  if (Value == FFieldKind) return;
  CheckInactive();
  FFieldKind = Value;
}

// Clearing Calculated reverts only a calculated field; a lookup field keeps its kind.
void TField::SetCalculated(bool Value) {
  if (Value) SetFieldKind(fkCalculated);
  else if (FFieldKind == fkCalculated) SetFieldKind(fkData);
}

void TField::SetLookup(bool Value) {
  if (Value) SetFieldKind(fkLookup);
  else if (FFieldKind == fkLookup) SetFieldKind(fkData);
}

// This field's position in its data set's list, or -1 when it has no data set.
int TField::Index() const { return FDataSet ? FDataSet->FFields->IndexOf(this) : -1; }

void TField::SetIndex(int Value) {
  if (!FDataSet) return;
  auto& L = FDataSet->FFields->FList;
  int Cur = Index();
  // Out-of-range targets are clamped: with 5 fields, SetIndex(9) moves the field to 4 and
  // SetIndex(-3) moves it to 0.
  Value = std::clamp(Value, 0, static_cast<int>(L.size()) - 1);
  if (Cur < 0 || Cur == Value) return;
  // Erase then insert shifts the fields in between by one place; the field ends at Value in the
  // new order.
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
  PropertyChanged(true);
}

// Sends nothing while the data set is closed. Layout changes send deLayoutChange and others
// deDataSetChange, both with info 0.
void TField::PropertyChanged(bool LayoutAffected) {
  if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(LayoutAffected ? deLayoutChange : deDataSetChange, 0);
}

void TField::SetDisplayLabel(const String& Value) {
  // A label equal to the field name is kept empty.
  String V = Value == FFieldName ? String() : Value;
  if (V == FDisplayLabel) return;
  FDisplayLabel = V;
  PropertyChanged(true);
}

void TField::SetDisplayWidth(int Value) {
  if (Value == FDisplayWidth) return;
  FDisplayWidth = Value;
  PropertyChanged(true);
}

// Alignment and ReadOnly send a plain data-set change, while label, width, visibility, name and
// index send a layout change.
void TField::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  PropertyChanged(false);
}

void TField::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  PropertyChanged(true);
}

void TField::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  PropertyChanged(false);
}

// Needs a closed data set but sends no event.
void TField::SetSize(int Value) {
  if (Value == FSize) return;
  CheckInactive();
  FSize = Value;
}

// The key, lookup key and lookup result setters check for a closed data set even when the value is
// unchanged.
void TField::SetKeyFields(const String& Value) {
  CheckInactive();
  FKeyFields = Value;
}

void TField::SetLookupDataSet(TDataSet* Value) {
  if (Value == FLookupDataSet) return;
  CheckInactive();
  // The field's own data set cannot be its lookup source.
  if (Value && Value == FDataSet) DatabaseError(DBConsts::SCircularDataLink, this);
  // The old source forgets this field before the new one registers it, so a source lists only
  // fields that point to it.
  if (FLookupDataSet) FLookupDataSet->RegisterLookupField(this, false);
  FLookupDataSet = Value;
  if (FLookupDataSet) FLookupDataSet->RegisterLookupField(this, true);
}

void TField::SetLookupKeyFields(const String& Value) {
  CheckInactive();
  FLookupKeyFields = Value;
}

void TField::SetLookupResultField(const String& Value) {
  CheckInactive();
  FLookupResultField = Value;
}

void TField::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TField*>(Source)) {
    // Copies only the other field's current value, through SetValue; names and display settings
    // are not copied.
    SetValue(F->Value());
    return;
  }
  TComponent::Assign(Source);
}

// --- values ------------------------------------------------------------------------------------
namespace {
// One shared default-constructed value, so RawValue can return a reference even when there is no
// data set.
const TDataValue& NullValue() {
  static const TDataValue V;
  return V;
}
}  // namespace

const TDataValue& TField::RawValue() const {
  // While the field is validating, readers see the value under validation instead of the record
  // buffer.
  if (FValidating) return FValidateValue;
  if (!FDataSet) return NullValue();
  return FDataSet->GetFieldValue(this);
}

void TField::SetRawValue(TDataValue V) {
  // Without a data set this raises with no component prefix; with one, the data set stores the
  // value.
  if (!FDataSet) DatabaseErrorFmt(DBConsts::SDataSetMissing, {DisplayName()});
  FDataSet->SetFieldValue(this, std::move(V));
}

bool TField::IsNull() const { return IsNullValue(RawValue()); }

void TField::Clear() { SetRawValue(TDataValue()); }

bool TField::IsBlob() const { return dbi::IsBlobType(FDataType); }

bool TField::CanModify() const {
  // Read-only or detached fields can never be modified; calculated fields and any other kind also
  // return false.
  if (FReadOnly || !FDataSet) return false;
  if (FFieldKind == fkData) return FDataSet->CanModify();
  // A lookup field can be written only when it names its key fields, through which the lookup
  // value is set.
  if (FFieldKind == fkLookup) return FDataSet->CanModify() && !FKeyFields.empty();
  return false;
}

void TField::FocusControl() {
  if (FDataSet && FDataSet->Active()) {
    TField* Self = this;
    // The info argument is the address of a local pointer to this field, valid only during this
    // synchronous DataEvent call.
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<NativeInt>(&Self));
  }
}

// Always throws, because DatabaseError throws on both paths; that is why the GetAs... bodies below
// have no return.
void TField::AccessError(const String& TypeName) const {
  DatabaseErrorFmt(DBConsts::SFieldAccessError, {DisplayName(), TypeName});
}

Variant TField::GetAsVariant() const { return dbi::ToVariant(RawValue(), FDataType); }

void TField::SetAsVariant(const Variant& V) {
  // Outside the dsCalcFields state, a lookup field's value goes to the data set's lookup handling
  // instead of this field's buffer.
  if (FFieldKind == fkLookup && FDataSet && FDataSet->State() != dsCalcFields) {
    FDataSet->SetLookupFieldValue(this, V);
    return;
  }
  if (V.IsNull() || V.IsEmpty()) {
    Clear();
    return;
  }
  // Strings, booleans and dates are tested before the ordinal and float checks; any other variant
  // type raises an access error naming Variant.
  if (V.IsString()) SetAsString(V.AsString());
  else if (V.VarType() == varBoolean) SetAsBoolean(V.AsBoolean());
  else if (V.VarType() == varDate) SetAsDateTime(V.AsDateTime());
  else if (V.IsOrdinal()) SetAsLargeInt(V.AsInt64());
  else if (V.IsFloat()) SetAsFloat(V.AsDouble());
  else AccessError(u"Variant");
}

String TField::GetAsString() const { return dbi::ValueToText(RawValue(), FDataType); }
void TField::SetAsString(const String& V) {
  // Only calculated and lookup fields store text here, with empty text stored as null; data fields
  // need a subclass conversion and otherwise raise.
  if (FFieldKind != fkData) {
    SetRawValue(V.empty() ? TDataValue() : TDataValue(V));
    return;
  }
  AccessError(u"String");
}
// The base getters have no conversion and always raise; each typed field class overrides the ones
// it supports.
int32_t TField::GetAsInteger() const { AccessError(u"Integer"); }
void TField::SetAsInteger(int32_t V) { SetAsLargeInt(V); }
int64_t TField::GetAsLargeInt() const { AccessError(u"Largeint"); }
void TField::SetAsLargeInt(int64_t V) {
  if (FFieldKind != fkData) {
    SetRawValue(TDataValue(V));
    return;
  }
  AccessError(u"Largeint");
}
double TField::GetAsFloat() const { AccessError(u"Float"); }
void TField::SetAsFloat(double V) {
  if (FFieldKind != fkData) {
    SetRawValue(TDataValue(V));
    return;
  }
  AccessError(u"Float");
}
bool TField::GetAsBoolean() const { AccessError(u"Boolean"); }
void TField::SetAsBoolean(bool V) {
  if (FFieldKind != fkData) {
    SetRawValue(TDataValue(V));
    return;
  }
  AccessError(u"Boolean");
}
TDateTime TField::GetAsDateTime() const { AccessError(u"DateTime"); }
void TField::SetAsDateTime(TDateTime V) {
  if (FFieldKind != fkData) {
    SetRawValue(TDataValue(V));
    return;
  }
  AccessError(u"DateTime");
}

// The base text is AsString whatever the display flag.
void TField::GetText(String& Text, bool) const { Text = GetAsString(); }

// An OnGetText handler replaces GetText entirely, with the flag true; Text below passes false for
// the edit text.
String TField::DisplayText() const {
  String T;
  if (OnGetText) OnGetText(const_cast<TField*>(this), T, true);
  else GetText(T, true);
  return T;
}

String TField::Text() const {
  String T;
  if (OnGetText) OnGetText(const_cast<TField*>(this), T, false);
  else GetText(T, false);
  return T;
}

void TField::SetText(const String& Value) {
  // An OnSetText handler replaces SetAsString, so the handler alone decides whether and how the
  // value is stored.
  if (OnSetText) OnSetText(this, Value);
  else SetAsString(Value);
}

// --- TFields -----------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TFields)

TField* TFields::Fields(int Index) const {
  // An index outside 0..Count()-1 raises, named after the data set.
  if (Index < 0 || Index >= Count()) DatabaseError(DBConsts::SFieldIndexError, FDataSet);
  return FList[static_cast<std::size_t>(Index)];
}

TField* TFields::FindField(const String& FieldName) const {
  // Case-insensitive linear search; the first match wins.
  for (TField* F : FList)
    if (SameText(F->FFieldName, FieldName)) return F;
  return nullptr;
}

TField* TFields::FieldByName(const String& FieldName) const {
  TField* F = FindField(FieldName);
  // Like FindField, but a missing name raises instead of returning null.
  if (!F) DatabaseErrorFmt(DBConsts::SFieldNotFound, {FieldName}, FDataSet);
  return F;
}

TField* TFields::FieldByNumber(int FieldNo) const {
  for (TField* F : FList)
    if (F->FFieldNo == FieldNo) return F;
  return nullptr;
}

int TFields::IndexOf(const TField* Field) const {
  auto It = std::find(FList.begin(), FList.end(), Field);
  return It == FList.end() ? -1 : static_cast<int>(It - FList.begin());
}

void TFields::Add(TField* Field) {
  // Appends without checking for duplicates and points the field back at the owning data set.
  FList.push_back(Field);
  Field->FDataSet = FDataSet;
}

void TFields::Remove(TField* Field) {
  auto It = std::find(FList.begin(), FList.end(), Field);
  if (It != FList.end()) FList.erase(It);
  // The back pointer is cleared even when the field was not in the list.
  Field->FDataSet = nullptr;
}

void TFields::Clear() {
  while (!FList.empty()) {
    TField* F = FList.back();
    FList.pop_back();
    // The field is detached before Free, so its BeforeDestruction neither closes the data set nor
    // removes itself from this list while the list is being emptied.
    F->FDataSet = nullptr;
    F->Free();
  }
}

}  // namespace fmx
