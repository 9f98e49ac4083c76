// Variant: the platform's tagged value of data access (field values, Locate keys), with its
// conversions, comparisons and variant arrays.
#pragma once

#include <memory>

#include "platform/rtl/Object.h"

namespace fmx {

using TVarType = uint16_t;
inline constexpr TVarType varEmpty = 0x0000, varNull = 0x0001, varSmallint = 0x0002, varInteger = 0x0003,
                          varSingle = 0x0004, varDouble = 0x0005, varCurrency = 0x0006, varDate = 0x0007,
                          varOleStr = 0x0008, varDispatch = 0x0009, varError = 0x000A, varBoolean = 0x000B,
                          varVariant = 0x000C, varUnknown = 0x000D, varShortInt = 0x0010, varByte = 0x0011,
                          varWord = 0x0012, varLongWord = 0x0013, varInt64 = 0x0014, varUInt64 = 0x0015,
                          varString = 0x0100, varUString = 0x0102, varArray = 0x2000, varTypeMask = 0x0FFF;

enum class TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class Variant {
 public:
  Variant() = default;
  Variant(int32_t V) : FType(varInteger), FInt(V) {}
  Variant(int64_t V) : FType(varInt64), FInt(V) {}
  Variant(uint32_t V) : FType(varLongWord), FInt(V) {}
  Variant(int16_t V) : FType(varSmallint), FInt(V) {}
  Variant(uint16_t V) : FType(varWord), FInt(V) {}
  Variant(uint8_t V) : FType(varByte), FInt(V) {}
  Variant(double V) : FType(varDouble), FDbl(V) {}
  Variant(float V) : FType(varSingle), FDbl(V) {}
  Variant(bool V) : FType(varBoolean), FInt(V ? 1 : 0) {}
  // A currency keeps its exact ten-thousandths beside the double the float conversions read.
  Variant(Currency V) : FType(varCurrency), FInt(V.Scaled), FDbl(V.ToDouble()) {}
  Variant(const String& V) : FType(varUString), FStr(V) {}
  Variant(const char16_t* V) : FType(varUString), FStr(V ? V : u"") {}
  Variant(const IPtr<IInterface>& V) : FType(varUnknown), FIntf(V) {}

  static Variant Null() {
    Variant V;
    V.FType = varNull;
    return V;
  }
  static Variant FromDateTime(double V) {
    Variant R;
    R.FType = varDate;
    R.FDbl = V;
    return R;
  }
  static Variant ArrayOf(std::initializer_list<Variant> Items);
  static Variant ArrayOf(const std::vector<Variant>& Items);

  TVarType VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsArray() const { return (FType & varArray) != 0; }
  bool IsString() const { return FType == varUString || FType == varString || FType == varOleStr; }
  bool IsOrdinal() const;
  bool IsFloat() const { return FType == varSingle || FType == varDouble || FType == varCurrency; }
  bool IsNumeric() const { return IsOrdinal() || IsFloat(); }

  // Conversions as the platform's: numbers and strings both ways (raising
  // EVariantTypeCastError when a text is not a number), Null raising on numeric reads.
  String AsString() const;
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  double AsDateTime() const;
  bool AsBoolean() const;
  Currency AsCurrency() const;
  IPtr<IInterface> AsInterface() const { return FIntf; }

  // Variant arrays (one dimension, low bound 0).
  int ArrayHighBound() const;
  const Variant& operator[](int Index) const;
  Variant& operator[](int Index);

  // Equality as the platform compares variants: Null equals only Null; Empty equals Empty
  // and the empty string; numbers and numeric texts compare by value; otherwise as texts.
  bool operator==(const Variant& O) const;
  bool operator!=(const Variant& O) const { return !(*this == O); }
  bool operator==(const String& S) const { return *this == Variant(S); }
  bool operator==(const char16_t* S) const { return *this == Variant(S); }

 private:
  TVarType FType = varEmpty;
  int64_t FInt = 0;
  double FDbl = 0;
  String FStr;
  IPtr<IInterface> FIntf;
  std::shared_ptr<std::vector<Variant>> FArr;
};

inline Variant Null() { return Variant::Null(); }
inline Variant Unassigned() { return Variant(); }
inline bool VarIsNull(const Variant& V) { return V.IsNull(); }
inline bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
inline bool VarIsClear(const Variant& V) { return V.IsEmpty(); }
inline bool VarIsStr(const Variant& V) { return V.IsString(); }
inline bool VarIsNumeric(const Variant& V) { return V.IsNumeric(); }
inline bool VarIsOrdinal(const Variant& V) { return V.IsOrdinal(); }
inline bool VarIsFloat(const Variant& V) { return V.IsFloat(); }
inline bool VarIsArray(const Variant& V) { return V.IsArray(); }
inline TVarType VarType(const Variant& V) { return V.VarType(); }
// Null and Empty give an empty string.
String VarToStr(const Variant& V);
String VarToStrDef(const Variant& V, const String& Default);
inline Variant VarArrayOf(std::initializer_list<Variant> Items) { return Variant::ArrayOf(Items); }
inline int VarArrayLowBound(const Variant&, int) { return 0; }
inline int VarArrayHighBound(const Variant& V, int) { return V.ArrayHighBound(); }
TVariantRelationship VarCompareValue(const Variant& A, const Variant& B);
bool VarSameValue(const Variant& A, const Variant& B);
String VarTypeAsText(TVarType T);

}  // namespace fmx
