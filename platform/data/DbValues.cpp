// Conversions and comparisons of stored field values.
#include <cmath>

#include "platform/data/DbInternal.h"
#include "platform/rtl/SysUtils.h"

namespace fmx::dbi {

// Characters below 0x80 are folded only from a to z: 'a' (0x61) becomes 'A' (0x41). Every other
// ASCII character stays as it is, and ToUpper handles the rest.
Char UpperChar(Char C) {
  if (C < 0x80) return (C >= u'a' && C <= u'z') ? static_cast<Char>(C - 32) : C;
  return ToUpper(C);
}

String UpperText(const String& S) {
  String R = S;
  for (auto& C : R) C = UpperChar(C);
  return R;
}

// Compares UTF-16 code units one by one, ignoring locale. When one text is a prefix of the other,
// the shorter sorts first: "ab" before "abc". Only texts of equal length can compare equal.
int CompareText16(const String& A, const String& B, bool CaseInsensitive) {
  std::size_t N = std::min(A.size(), B.size());
  for (std::size_t I = 0; I < N; ++I) {
    Char X = A[I], Y = B[I];
    if (CaseInsensitive) {
      X = UpperChar(X);
      Y = UpperChar(Y);
    }
    if (X != Y) return X < Y ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

// An empty prefix matches every text. Identical code units pass without case folding.
bool StartsWithText(const String& S, const String& Prefix, bool CaseInsensitive) {
  if (Prefix.size() > S.size()) return false;
  for (std::size_t I = 0; I < Prefix.size(); ++I) {
    Char X = S[I], Y = Prefix[I];
    if (X == Y) continue;
    if (!CaseInsensitive || UpperChar(X) != UpperChar(Y)) return false;
  }
  return true;
}

namespace {
// A Boolean counts as 1 or 0, so Booleans order among numbers.
bool AsNumber(const TDataValue& V, double& D) {
  switch (V.index()) {
    case 1:
      D = std::get<bool>(V) ? 1 : 0;
      return true;
    case 2:
      D = static_cast<double>(std::get<int64_t>(V));
      return true;
    case 3:
      D = std::get<double>(V);
      return true;
    default:
      return false;
  }
}
}  // namespace

// Null sorts before every other value, and two nulls are equal. Integers are compared exactly,
// because above 2^53 two different int64 values can turn into the same double. Other number pairs
// are compared as doubles, so the integer 2 equals the double 2.0.
int CompareValues(const TDataValue& A, const TDataValue& B, bool CaseInsensitive) {
  if (A.index() == 0 || B.index() == 0) {
    if (A.index() == B.index()) return 0;
    return A.index() == 0 ? -1 : 1;
  }
  if (A.index() == 2 && B.index() == 2) {
    int64_t X = std::get<int64_t>(A), Y = std::get<int64_t>(B);
    return X < Y ? -1 : (Y < X ? 1 : 0);
  }
  double X, Y;
  if (AsNumber(A, X) && AsNumber(B, Y)) return X < Y ? -1 : (Y < X ? 1 : 0);
  if (A.index() == 4 && B.index() == 4) return CompareText16(std::get<String>(A), std::get<String>(B), CaseInsensitive);
  if (A.index() == 5 && B.index() == 5) {
    const auto& P = std::get<TBytes>(A);
    const auto& Q = std::get<TBytes>(B);
    if (P == Q) return 0;
    return P < Q ? -1 : 1;
  }
  // Mixed kinds: order by kind.
  return A.index() < B.index() ? -1 : 1;
}

bool SameValue(const TDataValue& A, const TDataValue& B, bool CaseInsensitive) {
  return CompareValues(A, B, CaseInsensitive) == 0;
}

// Each byte becomes one character with the same code, so TextToBytes gives the same bytes back.
String BytesToText(const TBytes& B) {
  String S;
  S.reserve(B.size());
  for (uint8_t X : B) S.push_back(static_cast<Char>(X));
  return S;
}

TBytes TextToBytes(const String& S) {
  TBytes B;
  B.reserve(S.size());
  // Only the low 8 bits survive: a character with code 0x141 becomes the byte 0x41.
  for (Char C : S) B.push_back(static_cast<uint8_t>(C & 0xFF));
  return B;
}

bool IsStringType(TFieldType T) {
  return T == ftString || T == ftWideString || T == ftFixedChar || T == ftFixedWideChar || T == ftGuid;
}
bool IsIntegerType(TFieldType T) {
  return T == ftSmallint || T == ftInteger || T == ftWord || T == ftAutoInc || T == ftLargeint || T == ftLongWord ||
         T == ftShortint || T == ftByte;
}
bool IsFloatType(TFieldType T) {
  return T == ftFloat || T == ftCurrency || T == ftBCD || T == ftFMTBcd || T == ftSingle || T == ftExtended;
}
bool IsDateTimeType(TFieldType T) {
  return T == ftDate || T == ftTime || T == ftDateTime || T == ftTimeStamp || T == ftOraTimeStamp;
}
bool IsBlobType(TFieldType T) {
  return T == ftBlob || T == ftMemo || T == ftGraphic || T == ftFmtMemo || T == ftWideMemo || T == ftBytes ||
         T == ftVarBytes || T == ftTypedBinary || T == ftOraBlob || T == ftOraClob || T == ftParadoxOle ||
         T == ftDBaseOle;
}
bool IsTextBlobType(TFieldType T) { return T == ftMemo || T == ftFmtMemo || T == ftWideMemo || T == ftOraClob; }

// An integer gives a 32-bit variant when it fits and the type is not ftLargeint or ftLongWord: 5
// in an ftInteger field gives a 32-bit variant, 5 in an ftLargeint field a 64-bit one, and
// 3000000000 a 64-bit one for any type. Bytes are handed out as text with one character per byte.
Variant ToVariant(const TDataValue& V, TFieldType DataType) {
  switch (V.index()) {
    case 0:
      return Null();
    case 1:
      return Variant(std::get<bool>(V));
    case 2: {
      int64_t I = std::get<int64_t>(V);
      if (DataType == ftLargeint || DataType == ftLongWord || I < INT32_MIN || I > INT32_MAX) return Variant(I);
      return Variant(static_cast<int32_t>(I));
    }
    case 3: {
      double D = std::get<double>(V);
      if (IsDateTimeType(DataType)) return Variant::FromDateTime(D);
      // A stored amount currency cannot hold (as a file may keep it) is handed on as the number it is.
      Currency C;
      if ((DataType == ftCurrency || DataType == ftBCD || DataType == ftFMTBcd) && Currency::TryFromDouble(D, C))
        return Variant(C);
      return Variant(D);
    }
    case 4:
      return Variant(std::get<String>(V));
    default:
      return Variant(BytesToText(std::get<TBytes>(V)));
  }
}

String DateText(TDateTime V) { return DateToStr(V); }
String TimeText(TDateTime V) { return TimeToStr(V); }
String DateTimeText(TDateTime V) { return DateTimeToStr(V); }

// Null gives an empty text, and bytes give one character per byte, as in BytesToText.
String ValueToText(const TDataValue& V, TFieldType DataType) {
  switch (V.index()) {
    case 0:
      return String();
    case 1:
      return std::get<bool>(V) ? u"True" : u"False";
    case 2:
      return IntToStr(std::get<int64_t>(V));
    case 3: {
      double D = std::get<double>(V);
      if (DataType == ftDate) return DateText(D);
      if (DataType == ftTime) return TimeText(D);
      // Any other date/time type shows both date and time.
      if (IsDateTimeType(DataType)) return DateTimeText(D);
      return FloatToStr(D);
    }
    case 4:
      return std::get<String>(V);
    default:
      return BytesToText(std::get<TBytes>(V));
  }
}

String FormatNumber(const String& Format, double V) { return FormatFloat(Format, V); }
String FormatDate(const String& Format, TDateTime V) { return FormatDateTime(Format, V); }

}  // namespace fmx::dbi
