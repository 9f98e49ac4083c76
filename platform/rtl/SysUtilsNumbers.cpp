// Numbers and text: integer and floating-point conversions, the decimal form of a double,
// FloatToStrF and Booleans.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/rtl/SysUtils.h"

namespace fmx {

// ---------------------------------------------------------------------------------------------
// Integers
String IntToStr(int64_t V) { return IntToString(V); }
String UIntToStr(uint64_t V) { return Utf8ToString(std::to_string(V)); }

namespace {

// The do-while emits at least one digit, so 0 gives "0". Padding only widens: 255 with Digits 4
// gives "FF" then "00FF", and a value needing more digits than Digits is never cut.
String HexDigits(uint64_t V, int Digits) {
  static const char16_t* Hex = u"0123456789ABCDEF";
  String R;
  do {
    R.insert(R.begin(), Hex[V & 15]);
    V >>= 4;
  } while (V);
  if (Length(R) < Digits) R.insert(0, static_cast<std::size_t>(Digits - Length(R)), u'0');
  return R;
}

// Reads "[blanks][sign]digits" or a hex form ("$", "0x", "x"); the magnitude and sign are kept
// apart so that each caller checks its own range.
struct TIntText {
  bool Negative = false;
  bool Hex = false;
  uint64_t Magnitude = 0;
};

// Only spaces before the sign are skipped. The sign comes before any hex prefix, so "-$10" is hex
// with Negative set. Any other character, trailing blanks included, fails the whole scan.
bool ScanInt(const String& S, TIntText& R) {
  std::size_t I = 0;
  while (I < S.size() && S[I] == u' ') ++I;
  if (I < S.size() && (S[I] == u'-' || S[I] == u'+')) R.Negative = S[I++] == u'-';
  if (I < S.size() && S[I] == u'$') {
    R.Hex = true;
    ++I;
  } else if (I + 1 < S.size() && S[I] == u'0' && (S[I + 1] == u'x' || S[I + 1] == u'X')) {
    R.Hex = true;
    I += 2;
  } else if (I < S.size() && (S[I] == u'x' || S[I] == u'X')) {
    R.Hex = true;
    ++I;
  }
  // Refuses text that ends after the blanks, sign or prefix, such as "", "-" or "$".
  if (I >= S.size()) return false;
  const uint64_t Base = R.Hex ? 16 : 10;
  for (; I < S.size(); ++I) {
    Char C = S[I];
    uint64_t D;
    if (C >= u'0' && C <= u'9') D = C - u'0';
    else if (R.Hex && C >= u'a' && C <= u'f') D = C - u'a' + 10;
    else if (R.Hex && C >= u'A' && C <= u'F') D = C - u'A' + 10;
    else return false;
    // Magnitude * Base + D fits in 64 bits exactly when Magnitude <= (UINT64_MAX - D) / Base. So
    // "18446744073709551615" is accepted and "18446744073709551616" fails here instead of
    // wrapping.
    if (R.Magnitude > (UINT64_MAX - D) / Base) return false;
    R.Magnitude = R.Magnitude * Base + D;
  }
  return true;
}

}  // namespace

// Converting to uint32_t first keeps a negative 32-bit value at 8 digits: -1 gives "FFFFFFFF", not
// 16 F's.
String IntToHex(int32_t V, int Digits) { return HexDigits(static_cast<uint32_t>(V), Digits); }
String IntToHex(int64_t V, int Digits) { return HexDigits(static_cast<uint64_t>(V), Digits); }
String IntToHex(uint32_t V, int Digits) { return HexDigits(V, Digits); }
String IntToHex(uint64_t V, int Digits) { return HexDigits(V, Digits); }

bool TryStrToInt64(const String& S, int64_t& V) {
  TIntText T;
  if (!ScanInt(S, T)) return false;
  // A negative hex text is negated modulo 2^64, so "-$1" gives -1. No range is checked because
  // every 64-bit pattern is a valid int64_t.
  if (T.Hex) {  // hex covers the whole 64 bits: $FFFFFFFFFFFFFFFF is -1
    uint64_t M = T.Negative ? uint64_t(0) - T.Magnitude : T.Magnitude;
    V = static_cast<int64_t>(M);
    return true;
  }
  if (T.Negative) {
    // A negative magnitude may reach 2^63, which is INT64_MIN. Negating in unsigned arithmetic
    // avoids signed overflow for "-9223372036854775808".
    if (T.Magnitude > uint64_t(INT64_MAX) + 1) return false;
    V = static_cast<int64_t>(uint64_t(0) - T.Magnitude);
  } else {
    if (T.Magnitude > uint64_t(INT64_MAX)) return false;
    V = static_cast<int64_t>(T.Magnitude);
  }
  return true;
}

bool TryStrToInt(const String& S, int32_t& V) {
  TIntText T;
  if (!ScanInt(S, T)) return false;
  if (T.Hex) {  // hex covers the whole 32 bits: $FFFFFFFF is -1
    // Hex text wider than 32 bits, such as "$100000000", is refused instead of truncated.
    if (T.Magnitude > UINT32_MAX) return false;
    uint32_t M = static_cast<uint32_t>(T.Magnitude);
    V = static_cast<int32_t>(T.Negative ? uint32_t(0) - M : M);
    return true;
  }
  if (T.Magnitude > (T.Negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX))) return false;
  // Negating in 64 bits lets a magnitude of 2^31 become INT32_MIN without overflowing.
  V = static_cast<int32_t>(T.Negative ? -static_cast<int64_t>(T.Magnitude) : static_cast<int64_t>(T.Magnitude));
  return true;
}

int32_t StrToInt(const String& S) {
  int32_t V;
  // The message substitutes the offending text for the %s placeholder.
  if (!TryStrToInt(S, V)) throw EConvertError(SysConst::SInvalidInteger, {S});
  return V;
}

int64_t StrToInt64(const String& S) {
  int64_t V;
  if (!TryStrToInt64(S, V)) throw EConvertError(SysConst::SInvalidInteger, {S});
  return V;
}

int32_t StrToIntDef(const String& S, int32_t Default) {
  int32_t V;
  return TryStrToInt(S, V) ? V : Default;
}

int64_t StrToInt64Def(const String& S, int64_t Default) {
  int64_t V;
  return TryStrToInt64(S, V) ? V : Default;
}

// ---------------------------------------------------------------------------------------------
// The decimal form of a double
void FloatToDecimal(TFloatRec& R, double Value, int Precision, int Decimals) {
  // Resetting R means every early return leaves Digits empty, and empty Digits is how callers
  // recognise zero.
  R = TFloatRec();
  if (std::isnan(Value)) {
    R.Exponent = FloatRecNaN;
    return;
  }
  // signbit also marks -0.0. The zero and rounds-to-zero paths below clear the flag again, so no
  // caller sees a negative zero.
  R.Negative = std::signbit(Value);
  if (std::isinf(Value)) {
    R.Exponent = FloatRecInf;
    return;
  }
  if (Value == 0) {
    R.Negative = false;
    return;
  }
  if (Precision < 1) Precision = 1;
  if (Precision > 18) Precision = 18;
  // 18 significant digits of the exact binary value, correctly rounded by the C library.
  // std::to_chars prints the exact binary value's digits as snprintf does, at a fraction of
  // the cost.
  char Buf[64];
  // Scientific form with 17 decimals yields 18 significant digits, as "d.ddd...e±xx". The last
  // byte of Buf is held back for the terminator. For example, 1234.5 prints as
  // "1.23450000000000000e+03", so Digits gets "123450000000000000" and Exp10 is 3.
  auto Res = std::to_chars(Buf, Buf + sizeof Buf - 1, std::fabs(Value), std::chars_format::scientific, 17);
  *Res.ptr = 0;
  std::string Digits;
  Digits.reserve(18);
  const char* P = Buf;
  for (; *P && *P != 'e'; ++P)
    if (*P >= '0' && *P <= '9') Digits.push_back(*P);
  int Exp10 = *P == 'e' ? std::atoi(P + 1) : 0;
  int Exponent = Exp10 + 1;  // value = 0.d1d2... x 10^Exponent
  // Keep at most Precision significant digits and at most Decimals after the point.
  long long Keep = Precision;
  // Keep is the smaller of Precision and Exponent + Decimals. For 0.006 with Decimals 2, Exponent
  // is -2, so Keep is 0 and only the rounding below can produce a digit.
  if (static_cast<long long>(Exponent) + Decimals < Keep) Keep = static_cast<long long>(Exponent) + Decimals;
  // A negative Keep means the value lies entirely below the last wanted place. For example, 0.0004
  // with Decimals 2 has Exponent -3 and Keep -1, so it becomes zero.
  if (Keep < 0) {
    R.Negative = false;  // rounds to zero
    return;
  }
  if (Keep < static_cast<long long>(Digits.size())) {
    // Rounds half up, looking only at the first dropped digit of the 18 printed.
    bool Up = Digits[static_cast<std::size_t>(Keep)] >= '5';
    Digits.resize(static_cast<std::size_t>(Keep));
    if (Up) {
      int I = static_cast<int>(Digits.size()) - 1;
      while (I >= 0 && Digits[static_cast<std::size_t>(I)] == '9') Digits[static_cast<std::size_t>(I--)] = '0';
      if (I >= 0) {
        ++Digits[static_cast<std::size_t>(I)];
      } else {
        Digits.insert(Digits.begin(), '1');
        ++Exponent;
        // The pop restores the length to Keep ("1000" becomes "100"). When Keep is 0, as for 0.006
        // with Decimals 2, the lone "1" stays with Exponent -1, giving 0.01.
        if (static_cast<long long>(Digits.size()) > Keep && Keep > 0) Digits.pop_back();
      }
    }
  }
  while (!Digits.empty() && Digits.back() == '0') Digits.pop_back();
  if (Digits.empty()) {
    R.Negative = false;
    return;
  }
  R.Digits = Digits;
  R.Exponent = Exponent;
}

namespace {

// Anything that is not NaN is reported as an infinity, so this is called only after IsSpecial.
String SpecialText(const TFloatRec& R) {
  if (R.Exponent == FloatRecNaN) return u"NAN";
  return R.Negative ? u"-INF" : u"INF";
}

bool IsSpecial(const TFloatRec& R) { return R.Exponent == FloatRecNaN || R.Exponent == FloatRecInf; }

String ExponentText(int E, int MinDigits, bool AlwaysSign) {
  String R;
  if (E < 0) R.push_back(u'-');
  else if (AlwaysSign) R.push_back(u'+');
  // Widening to int64_t before negating keeps INT_MIN from overflowing. E of -5 with MinDigits 3
  // gives "-005".
  String D = IntToStr(E < 0 ? -static_cast<int64_t>(E) : E);
  if (Length(D) < MinDigits) D.insert(0, static_cast<std::size_t>(MinDigits - Length(D)), u'0');
  return R + D;
}

String GeneralText(const TFloatRec& R, int Precision, int ExpDigits, const TFormatSettings& FS) {
  if (R.Digits.empty()) return u"0";
  String Out = R.Negative ? u"-" : u"";
  const String D = Utf8ToString(R.Digits);
  const int E = R.Exponent;
  // Scientific notation is used when the integer part needs more than Precision digits or the
  // value is below 0.0001. Digits "12345" with E 7 and Precision 5 give "1.2345E6", and E -4 with
  // "12" gives "1.2E-5".
  if (E > Precision || E < -3) {
    Out.push_back(D[0]);
    if (D.size() > 1) {
      Out.push_back(FS.DecimalSeparator);
      Out += D.substr(1);
    }
    Out.push_back(u'E');
    Out += ExponentText(E - 1, ExpDigits, false);
    return Out;
  }
  // The value is below 1, and -E zeros follow the point. Digits "12" with E -3 give "0.00012".
  if (E <= 0) {
    Out += u"0";
    Out.push_back(FS.DecimalSeparator);
    Out.append(static_cast<std::size_t>(-E), u'0');
    Out += D;
    return Out;
  }
  // When the digits run out before the point, zeros fill up to E places: "12" with E 4 gives
  // "1200".
  if (Length(D) <= E) {
    Out += D;
    Out.append(static_cast<std::size_t>(E - Length(D)), u'0');
  } else {
    Out += D.substr(0, static_cast<std::size_t>(E));
    Out.push_back(FS.DecimalSeparator);
    Out += D.substr(static_cast<std::size_t>(E));
  }
  return Out;
}

// Digits of the integer part and of Decimals decimals, without sign.
String FixedText(const TFloatRec& R, int Decimals, bool Thousands, const TFormatSettings& FS) {
  const String D = Utf8ToString(R.Digits);
  const int E = R.Exponent;
  String Int;
  if (E > 0) {
    // E of 0 or less means there is no integer digit, so the integer part is "0".
    Int = D.substr(0, std::min<std::size_t>(D.size(), static_cast<std::size_t>(E)));
    if (Length(Int) < E) Int.append(static_cast<std::size_t>(E - Length(Int)), u'0');
  } else {
    Int = u"0";
  }
  if (Thousands && FS.ThousandSeparator != 0) {
    String G;
    for (int I = 0; I < Length(Int); ++I) {
      // A separator goes before each digit whose count of remaining digits is a multiple of 3, so
      // "1234567" becomes "1,234,567".
      if (I > 0 && (Length(Int) - I) % 3 == 0) G.push_back(FS.ThousandSeparator);
      G.push_back(Int[static_cast<std::size_t>(I)]);
    }
    Int = G;
  }
  if (Decimals <= 0) return Int;
  String Frac;
  for (int I = 0; I < Decimals; ++I) {
    int Idx = E + I;  // index into the digits of the I-th decimal
    // Idx is negative for values below 0.1, and those positions become leading zeros. Digits "5"
    // with E -1 and Decimals 3 give "050".
    Frac.push_back(Idx >= 0 && Idx < Length(D) ? D[static_cast<std::size_t>(Idx)] : u'0');
  }
  return Int + String(1, FS.DecimalSeparator) + Frac;
}

// Amount carries no sign. CurrencyFormat 1 to 3 choose a layout and any other value puts the
// symbol first. NegCurrFormat 1 to 15 choose a layout and any other value uses the parenthesised
// form. For example, format 8 with "$" gives "-12.50 $".
String CurrencyText(const String& Amount, bool Negative, const TFormatSettings& FS) {
  const String& C = FS.CurrencyString;
  if (!Negative) {
    switch (FS.CurrencyFormat) {
      case 1:
        return Amount + C;
      case 2:
        return C + u" " + Amount;
      case 3:
        return Amount + u" " + C;
      default:
        return C + Amount;
    }
  }
  const String& A = Amount;
  switch (FS.NegCurrFormat) {
    case 1:
      return u"-" + C + A;
    case 2:
      return C + u"-" + A;
    case 3:
      return C + A + u"-";
    case 4:
      return u"(" + A + C + u")";
    case 5:
      return u"-" + A + C;
    case 6:
      return A + u"-" + C;
    case 7:
      return A + C + u"-";
    case 8:
      return u"-" + A + u" " + C;
    case 9:
      return u"-" + C + u" " + A;
    case 10:
      return A + u" " + C + u"-";
    case 11:
      return C + u" " + A + u"-";
    case 12:
      return C + u" -" + A;
    case 13:
      return A + u"- " + C;
    case 14:
      return u"(" + C + u" " + A + u")";
    case 15:
      return u"(" + A + u" " + C + u")";
    default:
      return u"(" + C + A + u")";
  }
}

}  // namespace

String FloatToStrF(double V, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& FS) {
  if (Precision < 1) Precision = 1;
  if (Precision > 18) Precision = 18;
  TFloatRec R;
  switch (Format) {
    case ffGeneral:
      // Decimals of 9999 leave Precision as the only limit on the digits.
      FloatToDecimal(R, V, Precision, 9999);
      if (IsSpecial(R)) return SpecialText(R);
      return GeneralText(R, Precision, std::clamp(Digits, 0, 4), FS);
    case ffExponent: {
      FloatToDecimal(R, V, Precision, 9999);
      if (IsSpecial(R)) return SpecialText(R);
      String D = Utf8ToString(R.Digits);
      // Zero has no digits, so it is padded to Precision zeros (Precision is at least 1, so D[0]
      // exists) and takes exponent 0. For example, 1234.5 at Precision 3 gives "1.23E+3".
      if (Length(D) < Precision) D.append(static_cast<std::size_t>(Precision - Length(D)), u'0');
      String Out = R.Negative ? u"-" : u"";
      Out.push_back(D[0]);
      if (Precision > 1) {
        Out.push_back(FS.DecimalSeparator);
        Out += D.substr(1);
      }
      Out.push_back(u'E');
      return Out + ExponentText(R.Digits.empty() ? 0 : R.Exponent - 1, std::clamp(Digits, 0, 4), true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      Digits = std::clamp(Digits, 0, 18);
      FloatToDecimal(R, V, Precision, Digits);
      if (IsSpecial(R)) return SpecialText(R);
      // An integer part longer than Precision digits switches to general text: 1e20 at Precision
      // 15 gives "1E20".
      if (R.Exponent > Precision) return GeneralText(R, Precision, 0, FS);
      // Only ffNumber and ffCurrency group thousands. R.Negative is already cleared for values
      // that round to zero, so the result is "0.00", never "-0.00".
      String Amount = FixedText(R, Digits, Format != ffFixed, FS);
      if (Format == ffCurrency) return CurrencyText(Amount, R.Negative, FS);
      return R.Negative ? u"-" + Amount : Amount;
    }
  }
  return String();
}

String FloatToStrF(double V, TFloatFormat Format, int Precision, int Digits) {
  return FloatToStrF(V, Format, Precision, Digits, FormatSettings);
}

String FloatToStr(double V, const TFormatSettings& FS) { return FloatToStrF(V, ffGeneral, 15, 0, FS); }
String FloatToStr(double V) { return FloatToStr(V, FormatSettings); }
// Precision 18 is used rather than the 15 that FloatToStr uses.
String CurrToStr(Currency V) { return FloatToStrF(V.ToDouble(), ffGeneral, 18, 0, FormatSettings); }

// ---------------------------------------------------------------------------------------------
// Text to floating point
bool TryStrToFloat(const String& S, double& V, const TFormatSettings& FS) {
  std::size_t I = 0, E = S.size();
  while (I < E && S[I] <= u' ') ++I;
  while (E > I && S[E - 1] <= u' ') --E;
  std::string A;  // the number in ASCII with "." as the decimal point
  bool Negative = false;
  if (I < E && (S[I] == u'+' || S[I] == u'-')) Negative = S[I++] == u'-';
  int IntDigits = 0, FracDigits = 0, LeadZeros = 0;
  bool Significant = false;
  // LeadZeros counts the integer part's leading zeros, so that the overflow test below can
  // estimate the magnitude.
  for (; I < E && S[I] >= u'0' && S[I] <= u'9'; ++I, ++IntDigits) {
    if (S[I] != u'0') Significant = true;
    if (!Significant) ++LeadZeros;
    A.push_back(static_cast<char>(S[I]));
  }
  // Only FS.DecimalSeparator is accepted as the point. A "." is a stray character unless it is the
  // separator.
  if (I < E && S[I] == FS.DecimalSeparator) {
    A.push_back('.');
    for (++I; I < E && S[I] >= u'0' && S[I] <= u'9'; ++I, ++FracDigits) A.push_back(static_cast<char>(S[I]));
  }
  // The mantissa needs at least one digit, so ".", "-" and "e5" are refused.
  if (IntDigits + FracDigits == 0) return false;
  long long Exp = 0;
  if (I < E && (S[I] == u'e' || S[I] == u'E')) {
    A.push_back('e');
    ++I;
    bool ExpNeg = false;
    if (I < E && (S[I] == u'+' || S[I] == u'-')) {
      ExpNeg = S[I] == u'-';
      A.push_back(static_cast<char>(S[I++]));
    }
    std::size_t Start = I;
    for (; I < E && S[I] >= u'0' && S[I] <= u'9'; ++I) {
      A.push_back(static_cast<char>(S[I]));
      // The exponent's value is capped while accumulating. It serves only the
      // overflow-or-underflow decision and cannot overflow itself.
      if (Exp < 100000) Exp = Exp * 10 + (S[I] - u'0');
    }
    // An "e" without digits, as in "1e" or "1e+", is refused.
    if (I == Start) return false;
    if (ExpNeg) Exp = -Exp;
  }
  // Any character left over, such as a second point or a letter, refuses the whole text.
  if (I != E) return false;
  double R = 0;
  auto Res = std::from_chars(A.data(), A.data() + A.size(), R);
  if (Res.ec == std::errc::result_out_of_range) {
    // Tiny values underflow to zero; huge ones are not numbers of this type.
    if (IntDigits - LeadZeros + Exp > 0) return false;
    R = 0;
  } else if (Res.ec != std::errc() || Res.ptr != A.data() + A.size()) {
    return false;
  }
  // The sign is applied after parsing, so "-0" yields -0.0.
  V = Negative ? -R : R;
  return true;
}

bool TryStrToFloat(const String& S, double& V) { return TryStrToFloat(S, V, FormatSettings); }

bool TryStrToFloat(const String& S, float& V) {
  double D;
  // Magnitudes above the largest finite float are refused instead of becoming infinity.
  if (!TryStrToFloat(S, D) || std::fabs(D) > 3.4028234663852886e38) return false;
  V = static_cast<float>(D);
  return true;
}

double StrToFloat(const String& S, const TFormatSettings& FS) {
  double V;
  if (!TryStrToFloat(S, V, FS)) throw EConvertError(SysConst::SInvalidFloat, {S});
  return V;
}

double StrToFloat(const String& S) { return StrToFloat(S, FormatSettings); }

double StrToFloatDef(const String& S, double Default) {
  double V;
  return TryStrToFloat(S, V) ? V : Default;
}

// ---------------------------------------------------------------------------------------------
// Booleans
std::vector<String> TrueBoolStrs = {u"True"};
// Both lists are shared global state: BoolToStr writes their first entries, and TryStrToBool
// accepts any of their entries.
std::vector<String> FalseBoolStrs = {u"False"};

String BoolToStr(bool B, bool UseBoolStrs) {
  if (UseBoolStrs) {
    const auto& L = B ? TrueBoolStrs : FalseBoolStrs;
    // An emptied list falls back to "True" or "False". Without UseBoolStrs the numeric forms "-1"
    // and "0" are used.
    return L.empty() ? String(B ? u"True" : u"False") : L[0];
  }
  return B ? u"-1" : u"0";
}

bool TryStrToBool(const String& S, bool& V) {
  for (const auto& T : TrueBoolStrs)
    if (SameText(S, T)) {
      V = true;
      return true;
    }
  for (const auto& F : FalseBoolStrs)
    if (SameText(S, F)) {
      V = false;
      return true;
    }
  double D;
  // After the text lists, any number is accepted, with nonzero meaning true, so "-1", "2.5" and
  // "0" all convert.
  if (TryStrToFloat(S, D)) {
    V = D != 0;
    return true;
  }
  return false;
}

bool StrToBool(const String& S) {
  bool V;
  if (!TryStrToBool(S, V)) throw EConvertError(SysConst::SInvalidBoolean, {S});
  return V;
}

bool StrToBoolDef(const String& S, bool Default) {
  bool V;
  return TryStrToBool(S, V) ? V : Default;
}

}  // namespace fmx
