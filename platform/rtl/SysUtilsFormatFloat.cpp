// FormatFloat: the platform's number picture language.
//   0  a digit, shown always          #  a digit, shown when significant
//   .  the decimal point (the first)  ,  thousands grouping (anywhere in the section)
//   E+ E- e+ e-  scientific notation, the zeros after it giving the exponent's digits
//   'text' "text"  literal text       ;  separates the positive, negative and zero sections
// Any other character is copied. Digits beyond the integer placeholders go before the first one.
#include <algorithm>
#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {

// Sections of a picture, cut at semicolons outside quotes.
std::vector<String> SplitSections(const String& Format) {
  std::vector<String> R(1);
  Char Quote = 0;
  for (Char C : Format) {
    if (Quote) {
      if (C == Quote) Quote = 0;
    } else if (C == u'\'' || C == u'"') {
      Quote = C;
    } else if (C == u';') {
      if (R.size() == 3) break;  // a fourth section is ignored
      R.emplace_back();
      continue;
    }
    R.back().push_back(C);
  }
  return R;
}

struct TSection {
  int IntPlaces = 0;  // digit placeholders before the decimal point
  int MinInt = 0;     // integer digits always shown (from the first 0)
  int MinDec = 0;     // decimals always shown (up to the last 0)
  int MaxDec = 0;     // decimals shown at most (up to the last placeholder)
  bool Thousands = false;
  bool Scientific = false;
};

TSection Analyze(const String& S) {
  TSection A;
  bool AfterPoint = false, InExponent = false;
  int FirstZero = -1, DecIndex = 0;
  for (std::size_t I = 0; I < S.size(); ++I) {
    Char C = S[I];
    if (C == u'\'' || C == u'"') {
      std::size_t E = S.find(C, I + 1);
      I = E == String::npos ? S.size() : E;
      continue;
    }
    if (InExponent) continue;
    switch (C) {
      case u'0':
      case u'#':
        if (AfterPoint) {
          ++DecIndex;
          A.MaxDec = DecIndex;
          if (C == u'0') A.MinDec = DecIndex;
        } else {
          if (C == u'0' && FirstZero < 0) FirstZero = A.IntPlaces;
          ++A.IntPlaces;
        }
        break;
      case u'.':
        AfterPoint = true;
        break;
      case u',':
        A.Thousands = true;
        break;
      case u'E':
      case u'e':
        if (I + 1 < S.size() && (S[I + 1] == u'+' || S[I + 1] == u'-')) {
          A.Scientific = true;
          InExponent = true;
          ++I;
        }
        break;
      default:
        break;
    }
  }
  A.MinInt = FirstZero < 0 ? 0 : A.IntPlaces - FirstZero;
  return A;
}

// The digits to place: the integer part (at least MinInt digits, possibly none), the decimals
// (between MinDec and MaxDec) and the exponent shown in scientific notation.
struct TPlaced {
  String Int;
  String Dec;
  int Exponent = 0;
  bool Zero = true;
};

TPlaced Place(double V, const TSection& A) {
  TPlaced P;
  TFloatRec R;
  int IntPlaces = A.IntPlaces;
  if (A.Scientific) {
    if (IntPlaces == 0 && A.MaxDec == 0) IntPlaces = 1;
    FloatToDecimal(R, V, std::clamp(IntPlaces + A.MaxDec, 1, 18), 9999);
  } else {
    FloatToDecimal(R, V, 18, A.MaxDec);
  }
  P.Zero = R.Digits.empty();
  const String D = Utf8ToString(R.Digits);
  // E: how many digits of D stand before the decimal point.
  int E = A.Scientific ? IntPlaces : R.Exponent;
  if (A.Scientific) P.Exponent = P.Zero ? 0 : R.Exponent - IntPlaces;
  if (P.Zero) E = 0;
  for (int I = 0; I < E; ++I) P.Int.push_back(I < Length(D) ? D[static_cast<std::size_t>(I)] : u'0');
  // Scientific notation always shows a digit before the point ("0E0").
  const int MinInt = A.Scientific && A.IntPlaces > 0 ? std::max(A.MinInt, 1) : A.MinInt;
  if (Length(P.Int) < MinInt) P.Int.insert(0, static_cast<std::size_t>(MinInt - Length(P.Int)), u'0');
  for (int I = 0; I < A.MaxDec; ++I) {
    int Idx = E + I;
    P.Dec.push_back(Idx >= 0 && Idx < Length(D) ? D[static_cast<std::size_t>(Idx)] : u'0');
  }
  while (Length(P.Dec) > A.MinDec && P.Dec.back() == u'0') P.Dec.pop_back();
  return P;
}

String Render(const String& S, const TSection& A, const TPlaced& P, const TFormatSettings& FS) {
  String Out;
  const int IntLen = Length(P.Int);
  int IntSeen = 0, DecSeen = 0;
  bool AfterPoint = false;
  // Writes the integer digit at index K of P.Int, with a thousands separator after it when due.
  auto PutInt = [&](int K) {
    Out.push_back(P.Int[static_cast<std::size_t>(K)]);
    int FromRight = IntLen - 1 - K;
    if (A.Thousands && FS.ThousandSeparator && FromRight > 0 && FromRight % 3 == 0) Out.push_back(FS.ThousandSeparator);
  };
  for (std::size_t I = 0; I < S.size(); ++I) {
    Char C = S[I];
    if (C == u'\'' || C == u'"') {
      std::size_t E = S.find(C, I + 1);
      Out += S.substr(I + 1, (E == String::npos ? S.size() : E) - I - 1);
      I = E == String::npos ? S.size() : E;
      continue;
    }
    if ((C == u'0' || C == u'#') && !AfterPoint) {
      // Integer placeholder number IntSeen (from the left) shows the digit aligned to it from
      // the right; the first one also shows any digits that have no placeholder.
      int Offset = IntLen - A.IntPlaces;  // digits beyond the placeholders
      if (IntSeen == 0)
        for (int K = 0; K < Offset; ++K) PutInt(K);
      int K = IntSeen + Offset;
      if (K >= 0 && K < IntLen) PutInt(K);
      ++IntSeen;
    } else if ((C == u'0' || C == u'#') && AfterPoint) {
      if (DecSeen < Length(P.Dec)) Out.push_back(P.Dec[static_cast<std::size_t>(DecSeen)]);
      ++DecSeen;
    } else if (C == u'.' && !AfterPoint) {
      AfterPoint = true;
      if (A.IntPlaces == 0 && IntLen > 0) {  // "#.##"-less pictures like ".00" still show the integer
        for (int K = 0; K < IntLen; ++K) PutInt(K);
      }
      if (!P.Dec.empty()) Out.push_back(FS.DecimalSeparator);
    } else if (C == u',') {
      // grouping only
    } else if ((C == u'E' || C == u'e') && I + 1 < S.size() && (S[I + 1] == u'+' || S[I + 1] == u'-')) {
      AfterPoint = true;
      Out.push_back(C);
      bool AlwaysSign = S[I + 1] == u'+';
      I += 2;
      int MinDigits = 0;
      while (I < S.size() && S[I] == u'0') {
        ++MinDigits;
        ++I;
      }
      --I;
      if (P.Exponent < 0) Out.push_back(u'-');
      else if (AlwaysSign) Out.push_back(u'+');
      String Digits = IntToStr(P.Exponent < 0 ? -P.Exponent : P.Exponent);
      if (Length(Digits) < MinDigits) Digits.insert(0, static_cast<std::size_t>(MinDigits - Length(Digits)), u'0');
      Out += Digits;
    } else {
      Out.push_back(C);
    }
  }
  return Out;
}

}  // namespace

String FormatFloat(const String& Format, double V, const TFormatSettings& FS) {
  if (std::isnan(V)) return u"NAN";
  if (std::isinf(V)) return V < 0 ? u"-INF" : u"INF";
  std::vector<String> Sections = SplitSections(Format);
  auto Has = [&](std::size_t I) { return I < Sections.size() && !Sections[I].empty(); };
  if (!Has(0) && !Has(1) && !Has(2)) return FloatToStrF(V, ffGeneral, 15, 0, FS);

  std::size_t Index = 0;
  if (V == 0 && Has(2)) Index = 2;
  else if (V < 0 && Has(1)) Index = 1;
  const String* S = &Sections[Index];
  // An empty positive section with another one given: the general format, as for no picture.
  if (S->empty()) return FloatToStrF(V, ffGeneral, 15, 0, FS);
  TSection A = Analyze(*S);
  TPlaced P = Place(V, A);
  // Integer parts too long for a picture fall back to the general format.
  if (!A.Scientific && Length(P.Int) > 18) return FloatToStrF(V, ffGeneral, 15, 0, FS);
  bool Minus = V < 0 && Index == 0;
  if (P.Zero && V != 0) {
    // The value rounds to zero here: the zero section when there is one, else the positive
    // one, never a minus sign.
    Minus = false;
    std::size_t ZeroIndex = Has(2) ? 2 : 0;
    if (ZeroIndex != Index) {
      S = &Sections[ZeroIndex];
      A = Analyze(*S);
      P = Place(0, A);
    }
  }
  String Out = Render(*S, A, P, FS);
  return Minus ? u"-" + Out : Out;
}

String FormatFloat(const String& Format, double V) { return FormatFloat(Format, V, FormatSettings); }

}  // namespace fmx
