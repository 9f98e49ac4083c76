// Run-time type information: type descriptions, enumerations by name, and TValue, the tagged
// value through which properties are read and written by name.
#pragma once

#include <any>
#include <optional>
#include <typeinfo>

#include "platform/rtl/Object.h"

namespace fmx {

enum class TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
  tkClassRef,
  tkPointer,
  tkProcedure
};
enum class TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };
enum class TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong, otSQWord, otUQWord };

class TTypeInfo {
 public:
  TTypeKind Kind = TTypeKind::tkUnknown;
  String Name;
  TFloatType FloatType = TFloatType::ftDouble;
  TOrdType OrdType = TOrdType::otSLong;
  std::vector<String> EnumNames;        // enumerations
  const TTypeInfo* ElemType = nullptr;  // sets: the enumeration
  TClass ClassType = nullptr;           // classes
  const std::type_info* CppType = nullptr;
  // Integer types may carry identifiers for some values (colours: "claRed").
  std::vector<std::pair<String, int64_t>> IntIdents;
  // ... and identifiers by a rule, tried after IntIdents (colours: "xFF2B579A"); null when none.
  std::function<bool(const String& Ident, int64_t& Value)> IdentToInt;
};
using PTypeInfo = const TTypeInfo*;

// Enumerations by name, ignoring case. GetEnumValue answers -1 for an unknown name.
String GetEnumName(PTypeInfo Info, int64_t Value);
int GetEnumValue(PTypeInfo Info, const String& Name);
// A set as the form files write it: "[a, b]" without brackets: "a,b".
String SetToString(PTypeInfo Info, uint64_t Bits, bool Brackets = false);
uint64_t StringToSet(PTypeInfo Info, const String& Value);  // raises EPropertyConvertError

PTypeInfo MakeEnumTypeInfo(const String& Name, std::initializer_list<const char16_t*> Names);

// Declares the type information of an enumeration, with its identifiers in order. Use at
// namespace scope, in the namespace of the enumeration.
#define QV_ENUM(E, ...)                                                                  \
  inline ::fmx::PTypeInfo QvEnumTypeInfo(E*) {                                           \
    static const ::fmx::PTypeInfo Info = ::fmx::MakeEnumTypeInfo(u"" #E, {__VA_ARGS__}); \
    return Info;                                                                         \
  }

template <class T>
struct TIsSet : std::false_type {};
template <class E, std::size_t N>
struct TIsSet<TSet<E, N>> : std::true_type {
  using Elem = E;
};
template <class T>
struct TIsFunction : std::false_type {};
template <class R, class... A>
struct TIsFunction<std::function<R(A...)>> : std::true_type {};

template <class T>
struct TIsIPtr : std::false_type {};
template <class T>
struct TIsIPtr<IPtr<T>> : std::true_type {
  using Intf = T;
};

class Variant;
class TValue;
// Out = V.AsVariant(), callable where Variant is still incomplete.
void AssignVariant(Variant& Out, const TValue& V);
PTypeInfo BooleanTypeInfo();
PTypeInfo VariantTypeInfo();
PTypeInfo StringTypeInfo();
PTypeInfo CharTypeInfo();
PTypeInfo IntegerTypeInfo(TOrdType OT, const char16_t* Name);
PTypeInfo FloatTypeInfo(TFloatType FT, const char16_t* Name);
PTypeInfo InterfaceTypeInfo();
PTypeInfo MakeTypeInfo(TTypeKind Kind, const String& Name, const std::type_info* Cpp);
PTypeInfo ClassTypeInfo(TClass C);
PTypeInfo SetTypeInfo(PTypeInfo Elem);

// TypeInfo<T>(): the description of a C++ type used as a property or value type.
template <class T>
PTypeInfo TypeInfo() {
  using U = std::remove_cv_t<std::remove_reference_t<T>>;
  if constexpr (std::is_same_v<U, bool>) return BooleanTypeInfo();
  else if constexpr (std::is_same_v<U, char16_t>) return CharTypeInfo();
  else if constexpr (std::is_same_v<U, int8_t>) return IntegerTypeInfo(TOrdType::otSByte, u"ShortInt");
  else if constexpr (std::is_same_v<U, uint8_t>) return IntegerTypeInfo(TOrdType::otUByte, u"Byte");
  else if constexpr (std::is_same_v<U, int16_t>) return IntegerTypeInfo(TOrdType::otSWord, u"SmallInt");
  else if constexpr (std::is_same_v<U, uint16_t>) return IntegerTypeInfo(TOrdType::otUWord, u"Word");
  else if constexpr (std::is_same_v<U, int32_t>) return IntegerTypeInfo(TOrdType::otSLong, u"Integer");
  else if constexpr (std::is_same_v<U, uint32_t>) return IntegerTypeInfo(TOrdType::otULong, u"Cardinal");
  else if constexpr (std::is_same_v<U, int64_t>) return IntegerTypeInfo(TOrdType::otSQWord, u"Int64");
  else if constexpr (std::is_same_v<U, uint64_t>) return IntegerTypeInfo(TOrdType::otUQWord, u"UInt64");
  else if constexpr (std::is_same_v<U, float>) return FloatTypeInfo(TFloatType::ftSingle, u"Single");
  else if constexpr (std::is_same_v<U, double>) return FloatTypeInfo(TFloatType::ftDouble, u"Double");
  else if constexpr (std::is_same_v<U, Currency>) return FloatTypeInfo(TFloatType::ftCurr, u"Currency");
  else if constexpr (std::is_same_v<U, String>) return StringTypeInfo();
  else if constexpr (std::is_same_v<U, Variant>) return VariantTypeInfo();
  else if constexpr (std::is_enum_v<U>) return QvEnumTypeInfo(static_cast<U*>(nullptr));
  else if constexpr (TIsSet<U>::value) return SetTypeInfo(TypeInfo<typename TIsSet<U>::Elem>());
  else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<U>>>)
    return ClassTypeInfo(std::remove_cv_t<std::remove_pointer_t<U>>::StaticClass());
  else if constexpr (TIsIPtr<U>::value) return InterfaceTypeInfo();
  else if constexpr (TIsFunction<U>::value) {
    static const PTypeInfo Info = MakeTypeInfo(TTypeKind::tkMethod, u"TMethod", &typeid(U));
    return Info;
  } else {
    static const PTypeInfo Info = MakeTypeInfo(TTypeKind::tkRecord, Utf8ToString(typeid(U).name()), &typeid(U));
    return Info;
  }
}

// ---------------------------------------------------------------------------------------------
// TValue: empty, ordinals (integers, enumerations, Boolean, sets as bits, characters), floats,
// strings, objects, interfaces, methods, variants and records, each with its type information.
class TValue {
 public:
  TValue() = default;
  TValue(int32_t V);
  TValue(int64_t V);
  TValue(uint32_t V);
  TValue(double V);
  TValue(float V);
  TValue(bool V);
  TValue(const String& V);
  TValue(const char16_t* V);
  TValue(TObject* V);
  TValue(const Variant& V);

  static TValue Empty() { return TValue(); }
  template <class T>
  static TValue From(const T& V);
  static TValue FromOrdinal(PTypeInfo Info, int64_t Ordinal);
  static TValue FromFloat(PTypeInfo Info, double V);
  static TValue FromDateTime(double V);  // a Double that says it is a TDateTime
  static TValue FromVariant(const Variant& V);
  static TValue FromInterface(const IPtr<IInterface>& V);

  bool IsEmpty() const;
  TTypeKind Kind() const { return FType ? FType->Kind : TTypeKind::tkUnknown; }
  PTypeInfo TypeInfo() const { return FType; }
  bool IsObject() const { return Kind() == TTypeKind::tkClass; }
  bool IsOrdinal() const;
  bool IsDateTime() const;

  // Strict reads, as on the platform: widening of ordinals and ordinal to float only;
  // anything else raises EInvalidCast.
  String AsString() const;
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  int64_t AsOrdinal() const;
  double AsExtended() const;
  double AsFloat() const { return AsExtended(); }
  bool AsBoolean() const;
  TObject* AsObject() const;
  Variant AsVariant() const;
  IPtr<IInterface> AsInterface() const;
  template <class T>
  T AsType() const;
  template <class T>
  bool TryAsType(T& Out) const;
  template <class T>
  bool IsType() const {
    T Tmp{};
    return TryAsType(Tmp);
  }
  // Text for display: numbers, enumeration names, class names of objects; an empty value and a nil
  // object or interface give an empty text.
  String ToString() const;
  // Record payloads and methods as std::any.
  const std::any& AsAny() const { return FAny; }

  bool operator==(const TValue& O) const;

 private:
  PTypeInfo FType = nullptr;
  int64_t FOrd = 0;
  double FFloat = 0;
  String FStr;
  TObject* FObj = nullptr;
  IPtr<IInterface> FIntf;
  std::any FAny;  // methods, records and variants
  friend class TValueAccess;
};

// --- TValue template bodies --------------------------------------------------------------------
[[noreturn]] void RaiseInvalidCastValue();

template <class T>
TValue TValue::From(const T& V) {
  using U = std::remove_cv_t<T>;
  TValue R;
  R.FType = fmx::TypeInfo<U>();
  if constexpr (std::is_same_v<U, bool> || std::is_integral_v<U> || std::is_enum_v<U>) {
    R.FOrd = static_cast<int64_t>(V);
  } else if constexpr (std::is_floating_point_v<U>) {
    R.FFloat = static_cast<double>(V);
  } else if constexpr (std::is_same_v<U, Currency>) {
    R.FFloat = V.ToDouble();
  } else if constexpr (std::is_same_v<U, String>) {
    R.FStr = V;
  } else if constexpr (TIsSet<U>::value) {
    R.FOrd = static_cast<int64_t>(V.ToBits());
  } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<U>>>) {
    R.FObj = const_cast<TObject*>(static_cast<const TObject*>(V));
    if (!R.FObj) R.FType = fmx::TypeInfo<U>();
  } else if constexpr (TIsIPtr<U>::value) {
    R.FIntf = IPtr<IInterface>(V.Get() ? static_cast<IInterface*>(V.Get()) : nullptr);
  } else if constexpr (std::is_same_v<U, Variant>) {
    return FromVariant(V);
  } else if constexpr (TIsFunction<U>::value) {
    if (V) R.FAny = V;  // an unassigned event is an empty value
  } else {
    R.FAny = V;
  }
  return R;
}

template <class T>
bool TValue::TryAsType(T& Out) const {
  using U = std::remove_cv_t<T>;
  try {
    if constexpr (std::is_same_v<U, TValue>) {
      Out = *this;
    } else if constexpr (std::is_same_v<U, bool>) {
      if (Kind() != TTypeKind::tkEnumeration || FType != BooleanTypeInfo()) return false;
      Out = FOrd != 0;
    } else if constexpr (std::is_enum_v<U>) {
      if (!IsOrdinal()) return false;
      if (Kind() == TTypeKind::tkEnumeration && FType != fmx::TypeInfo<U>()) return false;
      Out = static_cast<U>(FOrd);
    } else if constexpr (std::is_integral_v<U>) {
      if (!IsOrdinal() || Kind() == TTypeKind::tkEnumeration || Kind() == TTypeKind::tkSet) return false;
      Out = static_cast<U>(FOrd);
    } else if constexpr (std::is_floating_point_v<U>) {
      Out = static_cast<U>(AsExtended());
    } else if constexpr (std::is_same_v<U, Currency>) {
      if (!Currency::TryFromDouble(AsExtended(), Out)) return false;
    } else if constexpr (std::is_same_v<U, String>) {
      Out = AsString();
    } else if constexpr (TIsSet<U>::value) {
      if (Kind() != TTypeKind::tkSet) return false;
      Out = U::FromBits(static_cast<uint64_t>(FOrd));
    } else if constexpr (std::is_pointer_v<U> &&
                         std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<U>>>) {
      if (IsEmpty()) {
        Out = nullptr;
        return true;
      }
      if (Kind() != TTypeKind::tkClass) return false;
      if (!FObj) {
        Out = nullptr;
        return true;
      }
      auto* P = dynamic_cast<U>(FObj);
      if (!P) return false;
      Out = P;
    } else if constexpr (TIsIPtr<U>::value) {
      using I = typename TIsIPtr<U>::Intf;
      if (IsEmpty()) {
        Out = nullptr;
        return true;
      }
      IInterface* Raw = FIntf.Get();
      if (!Raw && Kind() == TTypeKind::tkClass && FObj) Raw = dynamic_cast<IInterface*>(FObj);
      if (!Raw) {
        if (Kind() == TTypeKind::tkInterface || Kind() == TTypeKind::tkClass) {
          Out = nullptr;
          return true;
        }
        return false;
      }
      I* P = dynamic_cast<I*>(Raw);
      if (!P) return false;
      Out = U(P);
    } else if constexpr (std::is_same_v<U, Variant>) {
      AssignVariant(Out, *this);  // Variant is complete only where it is defined
    } else {
      if (!FAny.has_value()) {
        // An empty value clears an event.
        if constexpr (TIsFunction<U>::value) {
          if (IsEmpty()) {
            Out = U();
            return true;
          }
        }
        return false;
      }
      const U* P = std::any_cast<U>(&FAny);
      if (!P) return false;
      Out = *P;
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

template <class T>
T TValue::AsType() const {
  T Out{};
  if (!TryAsType(Out)) RaiseInvalidCastValue();
  return Out;
}

}  // namespace fmx
