/*
 * Implements the property lookups and accessors declared in the header. A name is resolved through
 * the class's FindProp, and every read and write goes through the TPropInfo's Getter and Setter as
 * a TValue. The typed Get/Set helpers wrap those calls with conversions to and from ordinals,
 * strings, floats, objects and enumeration names. ConvertToPropType coerces incoming names,
 * ordinals and variants into the property's declared type. IsStored and IsDefaultValue together
 * decide whether a value is worth writing out.
 */
#include "platform/rtl/Props.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace fmx {

bool TPropInfo::IsStored(TObject* Instance) const {
  // A false StoredFlag wins over any StoredFn. StoredFn is consulted only while the flag is true,
  // and with neither set the property counts as stored.
  if (!StoredFlag) return false;
  if (StoredFn) return StoredFn(Instance);
  return true;
}

bool TPropInfo::IsDefaultValue(TObject* Instance) const {
  // Reads the current value through Getter, then compares it with the default that fits the
  // property's kind.
  TValue V = Getter(Instance);
  switch (Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
      // With no OrdDefault an ordinal property is never at its default, so it is always written.
      // With OrdDefault 0 and a current value of 0 the result is true.
      return OrdDefault.has_value() && V.AsOrdinal() == *OrdDefault;
    case TTypeKind::tkFloat:
      // FloatDefault is preferred, and OrdDefault converted to double is the fallback. For
      // example, OrdDefault 1 matches a value of 1.0. Both use exact equality.
      if (FloatDefault) return V.AsExtended() == *FloatDefault;
      if (OrdDefault) return V.AsExtended() == static_cast<double>(*OrdDefault);
      return false;
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      // strings are written unless empty (or equal to a declared default)
      return V.AsString() == StringDefault.value_or(String());
    case TTypeKind::tkClass:
      // An object property counts as default only while it holds nil.
      return V.AsObject() == nullptr;
    case TTypeKind::tkVariant:
      return V.IsEmpty();
    case TTypeKind::tkMethod:
      return V.IsEmpty();
    // Any other kind is never treated as default, so it stays a candidate for writing.
    default:
      return false;
  }
}

// Copies the shared type description instead of editing it, so other properties that use the same
// PropType get no identifiers. OwnedType keeps the copy alive because PropType is a raw pointer
// into it. Table must not be null.
TPropBuilder& TPropBuilder::Idents(const std::vector<std::pair<String, int64_t>>* Table) {
  // Integer types with identifiers get their own type description.
  auto T = std::make_shared<TTypeInfo>(*FProp->PropType);
  T->IntIdents = *Table;
  FProp->PropType = T.get();
  FProp->OwnedType = T;
  return *this;
}

// A null class or instance gives null rather than an exception.
PPropInfo GetPropInfo(TClass C, const String& Name) { return C ? C->FindProp(Name) : nullptr; }
PPropInfo GetPropInfo(const TObject* Instance, const String& Name) {
  return Instance ? GetPropInfo(Instance->ClassType(), Name) : nullptr;
}
bool IsPublishedProp(TClass C, const String& Name) {
  PPropInfo P = GetPropInfo(C, Name);
  return P && P->Published;
}
bool IsPublishedProp(const TObject* Instance, const String& Name) {
  return Instance && IsPublishedProp(Instance->ClassType(), Name);
}

namespace {
// Turns a missing property into EPropertyError with the unknown-property message, so name-based
// access never dereferences null.
PPropInfo NeedProp(TObject* Instance, const String& Name) {
  PPropInfo P = GetPropInfo(Instance, Name);
  if (!P) throw EPropertyError(FmtS(SysConst::SUnknownProperty, {Name}));
  return P;
}
}  // namespace

TValue GetPropValue(TObject* Instance, const String& Name) { return NeedProp(Instance, Name)->Getter(Instance); }

void SetPropValue(TObject* Instance, const String& Name, const TValue& Value) {
  // The lookup comes first, so an unknown name raises before the read-only check does.
  PPropInfo P = NeedProp(Instance, Name);
  if (!P->Setter) throw EPropertyError(FmtS(u"Property %s is read-only", {Name}));
  P->Setter(Instance, Value);
}

// The typed helpers take P as given and do no null check. The setters call Setter without checking
// it either, so they need a writable property.
int64_t GetOrdProp(TObject* Instance, PPropInfo P) { return P->Getter(Instance).AsOrdinal(); }
// FromOrdinal tags the value with PropType, so the Setter receives a value of the property's own
// type.
void SetOrdProp(TObject* Instance, PPropInfo P, int64_t V) { P->Setter(Instance, TValue::FromOrdinal(P->PropType, V)); }
String GetStrProp(TObject* Instance, PPropInfo P) { return P->Getter(Instance).AsString(); }
void SetStrProp(TObject* Instance, PPropInfo P, const String& V) { P->Setter(Instance, TValue(V)); }
double GetFloatProp(TObject* Instance, PPropInfo P) { return P->Getter(Instance).AsExtended(); }
void SetFloatProp(TObject* Instance, PPropInfo P, double V) { P->Setter(Instance, TValue::FromFloat(P->PropType, V)); }
TObject* GetObjectProp(TObject* Instance, PPropInfo P) { return P->Getter(Instance).AsObject(); }
void SetObjectProp(TObject* Instance, PPropInfo P, TObject* V) { P->Setter(Instance, TValue(V)); }
String GetEnumProp(TObject* Instance, PPropInfo P) { return GetEnumName(P->PropType, GetOrdProp(Instance, P)); }
void SetEnumProp(TObject* Instance, PPropInfo P, const String& V) {
  // A negative result from GetEnumValue means the name is not one of the type's identifiers.
  int O = GetEnumValue(P->PropType, V);
  if (O < 0) throw EPropertyConvertError(FmtS(u"Invalid enumeration value: %s", {V}));
  SetOrdProp(Instance, P, O);
}

// A null instance gives an empty list. Otherwise the order is that of AllProps, filtered by
// Published when PublishedOnly is set.
std::vector<PPropInfo> GetPropList(const TObject* Instance, bool PublishedOnly) {
  std::vector<PPropInfo> R;
  if (!Instance) return R;
  for (PPropInfo P : Instance->ClassType()->AllProps())
    if (P->Published || !PublishedOnly) R.push_back(P);
  return R;
}

TValue ConvertToPropType(PPropInfo P, const TValue& V) {
  PTypeInfo T = P->PropType;
  // A value that already has exactly the property's type, or a property without a type, passes
  // through. Pairs that no case handles also fall through to the final return unchanged.
  if (!T || V.TypeInfo() == T) return V;
  switch (T->Kind) {
    case TTypeKind::tkEnumeration:
      // A string names an identifier. For example, a valid enumeration name becomes its ordinal,
      // and an unknown name raises.
      if (V.Kind() == TTypeKind::tkUString) {
        int O = GetEnumValue(T, V.AsString());
        if (O < 0) throw EPropertyConvertError(FmtS(u"Invalid enumeration value: %s", {V.AsString()}));
        return TValue::FromOrdinal(T, O);
      }
      if (V.IsOrdinal()) return TValue::FromOrdinal(T, V.AsOrdinal());
      if (V.Kind() == TTypeKind::tkVariant) {
        Variant Var = V.AsVariant();
        // Boolean is handled as an enumeration, but a variant is converted through AsBoolean
        // rather than AsInt64.
        if (T == BooleanTypeInfo()) return TValue(Var.AsBoolean());
        return TValue::FromOrdinal(T, Var.AsInt64());
      }
      break;
    case TTypeKind::tkSet:
      if (V.Kind() == TTypeKind::tkUString)
        return TValue::FromOrdinal(T, static_cast<int64_t>(StringToSet(T, V.AsString())));
      if (V.IsOrdinal()) return TValue::FromOrdinal(T, V.AsOrdinal());
      break;
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      if (V.Kind() == TTypeKind::tkUString) {
        // The order is the property's own identifiers (case-insensitive), then the type's
        // IdentToInt, then a decimal parse. With IntIdents {("clRed", 255)}, "clred" gives 255,
        // "12" gives 12, and "x" raises.
        for (auto& [Name, Val] : T->IntIdents)
          if (SameText(Name, V.AsString())) return TValue::FromOrdinal(T, Val);
        if (int64_t R; T->IdentToInt && T->IdentToInt(V.AsString(), R)) return TValue::FromOrdinal(T, R);
        int64_t I;
        if (TryStrToInt64(V.AsString(), I)) return TValue::FromOrdinal(T, I);
        throw EPropertyConvertError(SysConst::SInvalidPropertyValue);
      }
      if (V.IsOrdinal()) return TValue::FromOrdinal(T, V.AsOrdinal());
      if (V.Kind() == TTypeKind::tkVariant) return TValue::FromOrdinal(T, V.AsVariant().AsInt64());
      break;
    case TTypeKind::tkFloat:
      // Integer and float values widen through AsExtended.
      if (V.Kind() == TTypeKind::tkInteger || V.Kind() == TTypeKind::tkInt64 || V.Kind() == TTypeKind::tkFloat)
        return TValue::FromFloat(T, V.AsExtended());
      if (V.Kind() == TTypeKind::tkVariant) return TValue::FromFloat(T, V.AsVariant().AsDouble());
      break;
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      if (V.Kind() == TTypeKind::tkVariant) return TValue(VarToStr(V.AsVariant()));
      // Character values become strings through AsString.
      if (V.Kind() == TTypeKind::tkWChar || V.Kind() == TTypeKind::tkChar) return TValue(V.AsString());
      break;
    case TTypeKind::tkVariant:
      // Any value is wrapped as a Variant through AsVariant.
      return TValue::From<Variant>(V.AsVariant());
    default:
      break;
  }
  return V;
}

}  // namespace fmx
