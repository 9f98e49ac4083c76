/*
 * Converts TValue values between the types that bound members and controls use, and maps runtime
 * type info to scope member types and back. ConvertBindValue is the entry point. It returns
 * matching values unchanged, then tries converters registered with TValueRefConverterFactory by
 * source and target type name. If none matches, it falls back to built-in rules chosen by the
 * target's type kind. Helpers in the anonymous namespace handle text, numbers, Booleans and
 * variants, and raise EBindConverterError or EConvertError for values that do not fit. The
 * converter registry is a function-local static list that registration and lookup share.
 */
#include "platform/bind/BindConverters.h"

#include <cmath>
#include <map>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace fmx {

namespace {

PTypeInfo DateTimeInfo() {
  // Cached once; a date-time is a tkFloat like any double, so identity with this type info is the
  // only way to tell them apart.
  static const PTypeInfo I = TValue::FromDateTime(0).TypeInfo();
  return I;
}

bool IsText(TTypeKind K) {
  return K == TTypeKind::tkUString || K == TTypeKind::tkString || K == TTypeKind::tkLString ||
         K == TTypeKind::tkWString;
}
bool IsInteger(TTypeKind K) { return K == TTypeKind::tkInteger || K == TTypeKind::tkInt64; }
bool IsChar(TTypeKind K) { return K == TTypeKind::tkChar || K == TTypeKind::tkWChar; }
bool IsBoolean(PTypeInfo I) { return I == BooleanTypeInfo(); }

[[noreturn]] void CannotConvert(const TValue& V, PTypeInfo Target) {
  // An empty value has no type info, so the message shows "(empty)" for its source type.
  String From = V.TypeInfo() ? V.TypeInfo()->Name : String(u"(empty)");
  throw EBindConverterError(FmtS(BindConst::sCannotConvert, {From, Target->Name}));
}

// The text of a value as a bound text member shows it.
String TextOf(const TValue& V) {
  if (V.IsEmpty()) return String();
  switch (V.Kind()) {
    case TTypeKind::tkVariant:
      return VarToStr(V.AsVariant());
    case TTypeKind::tkClass:
    case TTypeKind::tkInterface:
    case TTypeKind::tkMethod:
    case TTypeKind::tkRecord:
      // CannotConvert never returns, so these object-like kinds raise instead of falling into the
      // default.
      CannotConvert(V, StringTypeInfo());
    default:
      return V.ToString();
  }
}

bool TextToBoolean(const String& S) {
  // Blank or whitespace-only text counts as false rather than an error.
  if (Trim(S).empty()) return false;
  bool B = false;
  if (TryStrToBool(S, B)) return B;
  throw EConvertError(FmtS(BindConst::sInvalidBoolean, {S}));
}

int64_t ToInt64(const TValue& V) {
  // Text first tries an exact integer, then a float rounded half away from zero. For example " 2.5
  // " trims to "2.5", fails TryStrToInt64, parses as 2.5 and llround gives 3, while "-2.5" gives
  // -3.
  if (IsText(V.Kind())) {
    String S = Trim(V.AsString());
    if (S.empty()) return 0;
    int64_t R = 0;
    if (TryStrToInt64(S, R)) return R;
    double D = StrToFloat(S);  // raises EConvertError for a text that is no number
    return static_cast<int64_t>(std::llround(D));
  }
  if (V.Kind() == TTypeKind::tkFloat) return static_cast<int64_t>(std::llround(V.AsExtended()));
  if (V.Kind() == TTypeKind::tkVariant) {
    Variant Var = V.AsVariant();
    if (Var.IsNull() || Var.IsEmpty()) return 0;
    if (Var.IsString()) return ToInt64(TValue(Var.AsString()));
    if (Var.IsFloat() || Var.VarType() == varDate) return static_cast<int64_t>(std::llround(Var.AsDouble()));
    return Var.AsInt64();
  }
  if (V.IsOrdinal()) return V.AsOrdinal();
  CannotConvert(V, IntegerTypeInfo(TOrdType::otSQWord, u"Int64"));
}

double ToDouble(const TValue& V) {
  if (IsText(V.Kind())) {
    String S = Trim(V.AsString());
    if (S.empty()) return 0;
    double D = 0;
    if (TryStrToFloat(S, D)) return D;
    // A text that is not a number but parses as a date-time yields its date-time serial value.
    if (TryStrToDateTime(S, D)) return D;
    return StrToFloat(S);  // raises EConvertError
  }
  if (V.Kind() == TTypeKind::tkFloat || IsInteger(V.Kind())) return V.AsExtended();
  if (V.Kind() == TTypeKind::tkVariant) {
    Variant Var = V.AsVariant();
    if (Var.IsNull() || Var.IsEmpty()) return 0;
    if (Var.IsString()) return ToDouble(TValue(Var.AsString()));
    return Var.AsDouble();
  }
  if (V.IsOrdinal()) return static_cast<double>(V.AsOrdinal());
  CannotConvert(V, FloatTypeInfo(TFloatType::ftDouble, u"Double"));
}

bool ToBoolean(const TValue& V) {
  // Boolean is checked before the ordinal rule because it is also an enumeration; floats fall to a
  // nonzero test.
  if (IsBoolean(V.TypeInfo())) return V.AsBoolean();
  if (IsText(V.Kind())) return TextToBoolean(V.AsString());
  if (V.Kind() == TTypeKind::tkVariant) {
    Variant Var = V.AsVariant();
    if (Var.IsNull() || Var.IsEmpty()) return false;
    if (Var.IsString()) return TextToBoolean(Var.AsString());
    return Var.AsBoolean();
  }
  if (V.IsOrdinal()) return V.AsOrdinal() != 0;
  if (V.Kind() == TTypeKind::tkFloat) return V.AsExtended() != 0;
  CannotConvert(V, BooleanTypeInfo());
}

Variant ToVariant(const TValue& V) {
  // An empty value becomes a Null variant rather than an empty one.
  if (V.IsEmpty()) return Null();
  if (V.Kind() == TTypeKind::tkVariant) return V.AsVariant();
  // Non-Boolean enumerations become their name text, while Booleans stay as variant Booleans.
  if (V.Kind() == TTypeKind::tkEnumeration && !IsBoolean(V.TypeInfo())) return Variant(V.ToString());
  if (V.Kind() == TTypeKind::tkClass || V.Kind() == TTypeKind::tkMethod || V.Kind() == TTypeKind::tkRecord)
    CannotConvert(V, VariantTypeInfo());
  return V.AsVariant();
}

// The zero value of the target kind, used when an empty value is converted. Strings get empty
// text, ordinals 0, floats 0.0, variants Null, and other kinds an empty TValue.
TValue EmptyOf(PTypeInfo Target) {
  switch (Target->Kind) {
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      return TValue(String());
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkSet:
      return TValue::FromOrdinal(Target, 0);
    case TTypeKind::tkFloat:
      return TValue::FromFloat(Target, 0);
    case TTypeKind::tkVariant:
      return TValue::FromVariant(Null());
    default:
      return TValue();
  }
}

struct TRegisteredConverter {
  TConverterDescription Description;
  TBindConvertFunc Convert;
};
std::vector<TRegisteredConverter>& Converters() {
  static std::vector<TRegisteredConverter> L;
  return L;
}

}  // namespace

TScopeMemberType ScopeMemberTypeOf(PTypeInfo Info) {
  if (!Info) return TScopeMemberType::mtUnknown;
  switch (Info->Kind) {
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      return TScopeMemberType::mtText;
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
      return TScopeMemberType::mtChar;
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      // Unsigned ordinal widths map to mtUInteger, so input checks refuse a minus sign for them.
      return (Info->OrdType == TOrdType::otUByte || Info->OrdType == TOrdType::otUWord ||
              Info->OrdType == TOrdType::otULong || Info->OrdType == TOrdType::otUQWord)
                 ? TScopeMemberType::mtUInteger
                 : TScopeMemberType::mtInteger;
    case TTypeKind::tkEnumeration:
      // Non-Boolean enumerations are exposed as text members.
      return IsBoolean(Info) ? TScopeMemberType::mtBoolean : TScopeMemberType::mtText;
    case TTypeKind::tkFloat:
      if (Info == DateTimeInfo()) return TScopeMemberType::mtDateTime;
      return Info->FloatType == TFloatType::ftCurr ? TScopeMemberType::mtCurrency : TScopeMemberType::mtFloat;
    case TTypeKind::tkVariant:
      return TScopeMemberType::mtVariant;
    case TTypeKind::tkClass:
      return TScopeMemberType::mtObject;
    default:
      return TScopeMemberType::mtUnknown;
  }
}

PTypeInfo ScopeMemberTypeInfo(TScopeMemberType MemberType) {
  switch (MemberType) {
    case TScopeMemberType::mtText:
    case TScopeMemberType::mtMemo:
      return StringTypeInfo();
    case TScopeMemberType::mtChar:
      return CharTypeInfo();
    case TScopeMemberType::mtInteger:
      return TypeInfo<int32_t>();
    case TScopeMemberType::mtUInteger:
      return TypeInfo<uint32_t>();
    case TScopeMemberType::mtFloat:
    // BCD has no type of its own here and is carried as a double; date, time and date-time all
    // share the date-time type info.
    case TScopeMemberType::mtBCD:
      return TypeInfo<double>();
    case TScopeMemberType::mtCurrency:
      return TypeInfo<Currency>();
    case TScopeMemberType::mtBoolean:
      return BooleanTypeInfo();
    case TScopeMemberType::mtDateTime:
    case TScopeMemberType::mtDate:
    case TScopeMemberType::mtTime:
      return DateTimeInfo();
    case TScopeMemberType::mtObject:
      return ClassTypeInfo(TObject::StaticClass());
    default:
      return VariantTypeInfo();
  }
}

TValue ConvertBindValue(const TValue& Value, PTypeInfo Target) {
  // A null target means no conversion is wanted, and an identical type needs none.
  if (!Target) return Value;
  if (Value.TypeInfo() == Target) return Value;
  if (!Value.IsEmpty() && Value.TypeInfo()) {
    // Registered converters apply only to non-empty values with type info, and win over the
    // built-in rules below.
    if (auto Fn = TValueRefConverterFactory::FindConversion(Value.TypeInfo()->Name, Target->Name))
      return Fn(Value, Target);
  }
  // Empty values skip the kind rules except for a variant target, which goes through ToVariant and
  // becomes Null.
  if (Value.IsEmpty() && Target->Kind != TTypeKind::tkVariant) return EmptyOf(Target);
  switch (Target->Kind) {
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      return TValue(TextOf(Value));
    case TTypeKind::tkWChar:
    case TTypeKind::tkChar: {
      if (IsChar(Value.Kind())) return TValue::FromOrdinal(Target, Value.AsOrdinal());
      String S = TextOf(Value);
      // Anything else converts through its text and keeps the first character, so "abc" gives 'a'
      // and empty text gives 0.
      return TValue::FromOrdinal(Target, S.empty() ? 0 : S[0]);
    }
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      return TValue::FromOrdinal(Target, ToInt64(Value));
    case TTypeKind::tkFloat:
      return TValue::FromFloat(Target, ToDouble(Value));
    case TTypeKind::tkEnumeration: {
      if (IsBoolean(Target)) return TValue(ToBoolean(Value));
      if (IsText(Value.Kind()) || Value.Kind() == TTypeKind::tkVariant) {
        String S = TextOf(Value);
        // Text is matched against the enumeration names first. An unmatched text such as "2" is
        // then read as an ordinal, and text that is neither raises EConvertError.
        int O = GetEnumValue(Target, Trim(S));
        if (O < 0) {
          int64_t N = 0;
          if (!TryStrToInt64(S, N)) throw EConvertError(FmtS(BindConst::sCannotConvert, {S, Target->Name}));
          O = static_cast<int>(N);
        }
        return TValue::FromOrdinal(Target, O);
      }
      if (Value.IsOrdinal()) return TValue::FromOrdinal(Target, Value.AsOrdinal());
      CannotConvert(Value, Target);
    }
    case TTypeKind::tkVariant:
      return TValue::FromVariant(ToVariant(Value));
    case TTypeKind::tkClass: {
      if (Value.IsEmpty()) return TValue::From<TObject*>(nullptr);
      TObject* O = Value.AsObject();
      // A null object passes unchecked; a non-null one must inherit from the target class when the
      // target names one.
      if (O && Target->ClassType && !O->InheritsFrom(Target->ClassType)) CannotConvert(Value, Target);
      return Value;
    }
    default:
      // Remaining kinds pass through only when source and target kinds match.
      if (Value.Kind() == Target->Kind) return Value;
      CannotConvert(Value, Target);
  }
}

void TValueRefConverterFactory::RegisterConversion(const TConverterDescription& Description,
                                                   const TBindConvertFunc& Convert) {
  // Registering an ID replaces any earlier converter with that ID, compared without regard to
  // case.
  UnRegisterConversion(Description.ID);
  Converters().push_back({Description, Convert});
}

void TValueRefConverterFactory::UnRegisterConversion(const String& ID) {
  auto& L = Converters();
  for (auto It = L.begin(); It != L.end(); ++It)
    if (SameText(It->Description.ID, ID)) {
      L.erase(It);
      return;
    }
}

TBindConvertFunc TValueRefConverterFactory::FindConversion(const String& SourceType, const String& TargetType) {
  auto& L = Converters();
  // Searches newest first, so the latest registration for a source and target pair is returned.
  for (auto It = L.rbegin(); It != L.rend(); ++It)
    if (SameText(It->Description.SourceType, SourceType) && SameText(It->Description.TargetType, TargetType))
      return It->Convert;
  return nullptr;
}

std::vector<TConverterDescription> TValueRefConverterFactory::GetConverterDescriptions() {
  std::vector<TConverterDescription> R;
  for (const auto& C : Converters()) R.push_back(C.Description);
  return R;
}

}  // namespace fmx
