/*
 * Implements Variant's conversions, array access and value comparison. Each As* reader switches on
 * the stored type tag: ordinals read FInt, floats and dates read FDbl, and texts read FStr. A type
 * a reader cannot convert goes to CastError, which raises EVariantTypeCastError naming both types.
 * Variant arrays keep their items in a shared vector, copied only when written through a shared
 * copy. VarCompareValue checks Null, Empty, arrays, texts, booleans and numbers in that order, and
 * operator== and VarSameValue both rest on it.
 */
#include "platform/rtl/Variants.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {
// Formats the platform's cast message with the text of both type codes, e.g. "Double" and "Int64"
// for varDouble to varInt64.
[[noreturn]] void CastError(TVarType From, TVarType To) {
  throw EVariantTypeCastError(FmtS(SysConst::SVarTypeCouldNotConvert, {VarTypeAsText(From), VarTypeAsText(To)}));
}

// A number rounded to the nearest whole one (halves to even, as the platform converts), or
// false when no 64-bit integer holds it: NaN, an infinity, or a value past the range.
bool RoundToInt64(double D, int64_t& V) {
  constexpr double Limit = 9223372036854775808.0;  // 2^63, the first double past the range
  const double R = std::nearbyint(D);
  // The range test is negated so NaN, which fails every comparison, is refused too; -2^63 fits and
  // is accepted while 2^63 is not. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  if (!(R >= -Limit && R < Limit)) return false;
  V = static_cast<int64_t>(R);
  return true;
}
}  // namespace

String VarTypeAsText(TVarType T) {
  // The array flag is stripped and the element type is named after it: varArray | varVariant, as
  // ArrayOf makes, gives "Array Variant".
  if (T & varArray) return u"Array " + VarTypeAsText(T & varTypeMask);
  switch (T) {
    case varEmpty:
      return u"Empty";
    case varNull:
      return u"Null";
    case varSmallint:
      return u"SmallInt";
    case varInteger:
      return u"Integer";
    case varSingle:
      return u"Single";
    case varDouble:
      return u"Double";
    case varCurrency:
      return u"Currency";
    case varDate:
      return u"Date";
    case varOleStr:
      return u"OleStr";
    case varDispatch:
      return u"Dispatch";
    case varError:
      return u"Error";
    case varBoolean:
      return u"Boolean";
    case varVariant:
      return u"Variant";
    case varUnknown:
      return u"Unknown";
    case varShortInt:
      return u"ShortInt";
    case varByte:
      return u"Byte";
    case varWord:
      return u"Word";
    case varLongWord:
      return u"Cardinal";
    case varInt64:
      return u"Int64";
    case varUInt64:
      return u"UInt64";
    case varString:
      return u"String";
    case varUString:
      return u"UnicodeString";
    default:
      // An unlisted code is shown as "$" and its decimal value, e.g. 0x000E gives "$14".
      return u"$" + IntToStr(T);
  }
}

// Copies the list into a vector so both overloads build the array the same way.
Variant Variant::ArrayOf(std::initializer_list<Variant> Items) { return ArrayOf(std::vector<Variant>(Items)); }

Variant Variant::ArrayOf(const std::vector<Variant>& Items) {
  Variant V;
  // Arrays made here always have Variant elements, low bound 0 and high bound size - 1.
  V.FType = varArray | varVariant;
  V.FArr = std::make_shared<std::vector<Variant>>(Items);
  return V;
}

// Boolean counts as ordinal, so it converts and compares as the integers 0 and 1.
bool Variant::IsOrdinal() const {
  switch (FType) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
      return true;
    default:
      return false;
  }
}

String Variant::AsString() const {
  switch (FType) {
    case varEmpty:
    case varNull:
      return String();
    case varBoolean:
      return FInt ? u"True" : u"False";
    case varSingle:
    case varDouble:
    case varCurrency:
      // Currency is read from its double here, not from its exact ten-thousandths.
      return FloatToStr(FDbl);
    case varDate:
      return DateTimeToStr(FDbl);
    case varUString:
    case varString:
    case varOleStr:
      return FStr;
    default:
      // Ordinal types print FInt; Dispatch, Error, Unknown and arrays raise.
      if (IsOrdinal()) return IntToStr(FInt);
      CastError(FType, varUString);
  }
}

int64_t Variant::AsInt64() const {
  if (IsOrdinal()) return FInt;
  switch (FType) {
    case varEmpty:
      return 0;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: {
      int64_t V;
      // Rounded to the nearest, so 2.5 becomes 2 and -1.5 becomes -2; NaN, infinities and values
      // from 2^63 on raise.
      if (RoundToInt64(FDbl, V)) return V;
      CastError(FType, varInt64);
    }
    case varUString:
    case varString:
    case varOleStr: {
      int64_t V;
      // Whole-number text is tried first so integers above 2^53 are not rounded through a double;
      // "12.5" fails there, is parsed as a float and rounds to 12.
      if (TryStrToInt64(FStr, V)) return V;
      double D;
      if (TryStrToFloat(FStr, D) && RoundToInt64(D, V)) return V;
      CastError(FType, varInt64);
    }
    default:
      // Null, arrays, interfaces and the remaining types raise.
      CastError(FType, varInt64);
  }
}

int32_t Variant::AsInteger() const {
  int64_t V = AsInt64();
  // Reads through AsInt64 so the same rounding and parsing apply, then refuses values outside 32
  // bits with a generic invalid-cast error: 3000000000 raises.
  if (V < INT32_MIN || V > INT32_MAX) throw EVariantTypeCastError(SysConst::SInvalidVarCast);
  return static_cast<int32_t>(V);
}

double Variant::AsDouble() const {
  if (IsOrdinal()) return static_cast<double>(FInt);
  switch (FType) {
    case varEmpty:
      return 0;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
      return FDbl;
    case varUString:
    case varString:
    case varOleStr: {
      double D;
      if (TryStrToFloat(FStr, D)) return D;
      CastError(FType, varDouble);
    }
    default:
      CastError(FType, varDouble);
  }
}

double Variant::AsDateTime() const {
  // Texts are parsed as a date and time, not as a number; every other type, Null included, follows
  // AsDouble's rules.
  if (IsString()) {
    double D;
    if (TryStrToDateTime(FStr, D)) return D;
    CastError(FType, varDate);
  }
  return AsDouble();
}

Currency Variant::AsCurrency() const {
  // The exact scaled value is returned without passing through a double.
  if (FType == varCurrency) return Currency{FInt};
  // Currency holds ten-thousandths in 64 bits: beyond that (or NaN) no currency stands for it.
  const double D = AsDouble();
  int64_t Scaled;
  // The scaled value only tests the range; the result is built from the double itself.
  if (!RoundToInt64(D * 10000.0, Scaled)) CastError(FType, varCurrency);
  return Currency::FromDouble(D);
}

bool Variant::AsBoolean() const {
  if (FType == varBoolean) return FInt != 0;
  if (IsString()) {
    bool B;
    if (TryStrToBool(FStr, B)) return B;
    CastError(FType, varBoolean);
  }
  // Null is refused explicitly; Empty falls to AsDouble and gives false, and any non-zero number
  // gives true.
  if (FType == varNull) CastError(FType, varBoolean);
  return AsDouble() != 0;
}

int Variant::ArrayHighBound() const {
  if (!IsArray()) throw EVariantError(u"Variant is not an array");
  return static_cast<int>(FArr->size()) - 1;
}

const Variant& Variant::operator[](int Index) const {
  if (!IsArray() || Index < 0 || Index >= static_cast<int>(FArr->size()))
    throw EVariantError(u"Variant or safe array index out of bounds");
  return (*FArr)[static_cast<std::size_t>(Index)];
}

Variant& Variant::operator[](int Index) {
  if (!IsArray() || Index < 0 || Index >= static_cast<int>(FArr->size()))
    throw EVariantError(u"Variant or safe array index out of bounds");
  // Copies of a Variant share FArr, so a write through one copy first gets its own vector and the
  // other copies keep their items.
  if (FArr.use_count() > 1) FArr = std::make_shared<std::vector<Variant>>(*FArr);
  return (*FArr)[static_cast<std::size_t>(Index)];
}

TVariantRelationship VarCompareValue(const Variant& A, const Variant& B) {
  using R = TVariantRelationship;
  // Null equals only Null and is never less or greater than anything.
  if (A.IsNull() || B.IsNull()) return (A.IsNull() && B.IsNull()) ? R::vrEqual : R::vrNotEqual;
  if (A.IsEmpty() && B.IsEmpty()) return R::vrEqual;
  // Arrays are only equal or not equal: both must be arrays with the same high bound and pairwise
  // equal items.
  if (A.IsArray() || B.IsArray()) {
    if (!(A.IsArray() && B.IsArray()) || A.ArrayHighBound() != B.ArrayHighBound()) return R::vrNotEqual;
    for (int I = 0; I <= A.ArrayHighBound(); ++I)
      if (VarCompareValue(A[I], B[I]) != R::vrEqual) return R::vrNotEqual;
    return R::vrEqual;
  }
  auto Cmp = [](auto X, auto Y) { return X < Y ? R::vrLessThan : (Y < X ? R::vrGreaterThan : R::vrEqual); };
  // Empty joins the text side, so Empty equals the empty string, since its AsString is empty.
  bool AStr = A.IsString() || A.IsEmpty();
  bool BStr = B.IsString() || B.IsEmpty();
  if (AStr && BStr) return Cmp(A.AsString(), B.AsString());
  // Two booleans compare with false before true.
  if (A.VarType() == varBoolean && B.VarType() == varBoolean) return Cmp(A.AsBoolean(), B.AsBoolean());
  // a number against a text: compare by value when the text is a number, else as texts
  double X, Y;
  bool AOk = true, BOk = true;
  try {
    X = A.AsDouble();
  } catch (const Exception&) {
    AOk = false;
    X = 0;
  }
  try {
    Y = B.AsDouble();
  } catch (const Exception&) {
    BOk = false;
    Y = 0;
  }
  // Two ordinals compare as 64-bit integers, so True against 1 is equal. A number against numeric
  // text compares by value: "10" against 9 gives greater. Empty against a number reads as 0.
  if (AOk && BOk) {
    if (A.IsOrdinal() && B.IsOrdinal()) return Cmp(A.AsInt64(), B.AsInt64());
    return Cmp(X, Y);
  }
  // Values without a text (interfaces) are equal only to the same interface.
  if (A.VarType() == varUnknown || B.VarType() == varUnknown)
    return A.VarType() == B.VarType() && A.AsInterface() == B.AsInterface() ? R::vrEqual : R::vrNotEqual;
  // Last resort: "abc" against 5 compares "abc" with "5"; a side with no text raises, which is
  // reported as not equal.
  try {
    return Cmp(A.AsString(), B.AsString());
  } catch (const Exception&) {
    return R::vrNotEqual;
  }
}

// Only vrEqual counts; ordering results and vrNotEqual both give false.
bool Variant::operator==(const Variant& O) const { return VarCompareValue(*this, O) == TVariantRelationship::vrEqual; }

bool VarSameValue(const Variant& A, const Variant& B) { return A == B; }

// Empty also gives an empty string, through AsString.
String VarToStr(const Variant& V) { return V.IsNull() ? String() : V.AsString(); }
String VarToStrDef(const Variant& V, const String& Default) {
  // Both Null and Empty give Default; any other type converts through AsString and may raise.
  return (V.IsNull() || V.IsEmpty()) ? Default : V.AsString();
}

}  // namespace fmx
