/*
 * Implements the TEncoding family, which turns UTF-16 String text into bytes and back for UTF-8,
 * UTF-7, UTF-16 in both byte orders, and two single-byte code pages. Each class supplies Encode,
 * which appends to a byte vector, and Decode, which reads a raw byte range; the base class wraps
 * these as GetBytes and GetString. Shared instances come from static accessors and are never freed
 * by FreeEncoding, while GetEncoding creates a new instance on each call. GetBufferEncoding picks
 * an encoding from a buffer's preamble.
 */
#include "platform/rtl/Encoding.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TEncoding)
QV_REGISTER_CLASS_NOPROPS(TUTF8Encoding)
QV_REGISTER_CLASS_NOPROPS(TUTF8NoBOMEncoding)
QV_REGISTER_CLASS_NOPROPS(TUTF7Encoding)
QV_REGISTER_CLASS_NOPROPS(TUnicodeEncoding)
QV_REGISTER_CLASS_NOPROPS(TBigEndianUnicodeEncoding)
QV_REGISTER_CLASS_NOPROPS(TSingleByteEncoding)

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool IsHigh(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLow(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Code points of a UTF-16 text; an unpaired surrogate reads as U+FFFD.
template <class F>
void ForEachCodePoint(const String& S, F Fn) {
  for (std::size_t I = 0; I < S.size(); ++I) {
    char32_t C = S[I];
    if (IsHigh(S[I]) && I + 1 < S.size() && IsLow(S[I + 1])) {
      // A valid pair combines into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600.
      C = 0x10000 + ((C - 0xD800) << 10) + (S[I + 1] - 0xDC00);
      ++I;
    } else if (IsHigh(S[I]) || IsLow(S[I])) {
      C = Replacement;
    }
    Fn(C);
  }
}

// Bytes 0x80..0x9F of code page 1252; the five unassigned ones keep their own code points.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const char* const Base64Chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Base64Chars; -1 marks a byte outside the alphabet, which ends a UTF-7 base64 run.
int Base64Value(uint8_t C) {
  if (C >= 'A' && C <= 'Z') return C - 'A';
  if (C >= 'a' && C <= 'z') return C - 'a' + 26;
  if (C >= '0' && C <= '9') return C - '0' + 52;
  if (C == '+') return 62;
  if (C == '/') return 63;
  return -1;
}

// Characters that UTF-7 writes as themselves (RFC 2152 set D, blanks and line breaks).
bool Utf7Direct(char16_t C) {
  if ((C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= u'0' && C <= u'9')) return true;
  switch (C) {
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u'?':
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
TBytes TEncoding::GetBytes(const String& S) const {
  TBytes Out;
  Encode(S, Out);
  return Out;
}

String TEncoding::GetString(const TBytes& Bytes) const { return Decode(Bytes.data(), Bytes.size()); }

String TEncoding::GetString(const TBytes& Bytes, int ByteIndex, int ByteCount) const {
  // The sum is formed in size_t, so two large ints cannot overflow before the comparison with the
  // buffer size.
  if (ByteIndex < 0 || ByteCount < 0 ||
      static_cast<std::size_t>(ByteIndex) + static_cast<std::size_t>(ByteCount) > Bytes.size())
    throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  return Decode(Bytes.data() + ByteIndex, static_cast<std::size_t>(ByteCount));
}

TEncoding* TEncoding::ASCII() {
  // Each accessor returns one function-local static instance, created on the first call and shared
  // by all callers; IsStandardEncoding recognises exactly these.
  static TSingleByteEncoding E(20127);
  return &E;
}
TEncoding* TEncoding::ANSI() {
  static TSingleByteEncoding E(1252);
  return &E;
}
TEncoding* TEncoding::UTF7() {
  static TUTF7Encoding E;
  return &E;
}
TEncoding* TEncoding::UTF8() {
  static TUTF8Encoding E;
  return &E;
}
TEncoding* TEncoding::Unicode() {
  static TUnicodeEncoding E;
  return &E;
}
TEncoding* TEncoding::BigEndianUnicode() {
  static TBigEndianUnicodeEncoding E;
  return &E;
}
TEncoding* TEncoding::Default() {
  static TUTF8NoBOMEncoding E;
  return &E;
}

bool TEncoding::IsStandardEncoding(const TEncoding* E) {
  return E && (E == ASCII() || E == ANSI() || E == UTF7() || E == UTF8() || E == Unicode() || E == BigEndianUnicode() ||
               E == Default());
}

// Unlike the accessors, each call creates a new instance, which the caller releases with
// FreeEncoding; an unknown code page raises EEncodingError.
TEncoding* TEncoding::GetEncoding(int CodePage) {
  switch (CodePage) {
    case 20127:
    case 1252:
      return Create<TSingleByteEncoding>(CodePage);
    case 65000:
      return Create<TUTF7Encoding>();
    case 65001:
      return Create<TUTF8Encoding>();
    case 1200:
      return Create<TUnicodeEncoding>();
    case 1201:
      return Create<TBigEndianUnicodeEncoding>();
    default:
      throw EEncodingError(u"No mapping for the code page " + IntToStr(CodePage));
  }
}

void TEncoding::FreeEncoding(TEncoding* E) {
  // The shared instances are skipped, so they are never freed here.
  if (E && !IsStandardEncoding(E)) E->Free();
}

int TEncoding::GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding, TEncoding* ADefault) {
  // An empty preamble never matches, so an encoding without one yields 0.
  auto StartsWith = [&Buffer](const TBytes& P) {
    return !P.empty() && Buffer.size() >= P.size() && std::equal(P.begin(), P.end(), Buffer.begin());
  };
  // With a given encoding, only its own preamble is checked and AEncoding is left as it is; the
  // result is the number of bytes to skip.
  if (AEncoding) {
    TBytes P = AEncoding->GetPreamble();
    return StartsWith(P) ? static_cast<int>(P.size()) : 0;
  }
  // The first match wins; if none matches, AEncoding becomes ADefault or Default() and no bytes
  // are skipped.
  for (TEncoding* E : {UTF8(), Unicode(), BigEndianUnicode()}) {
    TBytes P = E->GetPreamble();
    if (StartsWith(P)) {
      AEncoding = E;
      return static_cast<int>(P.size());
    }
  }
  AEncoding = ADefault ? ADefault : Default();
  return 0;
}

TBytes TEncoding::Convert(TEncoding* Source, TEncoding* Destination, const TBytes& Bytes) {
  if (!Source || !Destination) throw EArgumentNilException(u"Encoding is nil");
  // The conversion goes through a String, so characters the destination cannot represent follow
  // its own Encode rules, such as '?' for single-byte encodings.
  return Destination->GetBytes(Source->GetString(Bytes));
}

// ---------------------------------------------------------------------------------------------
void TUTF8Encoding::Encode(const String& S, TBytes& Out) const {
  const std::string U = StringToUtf8(S);
  Out.insert(Out.end(), U.begin(), U.end());
}

String TUTF8Encoding::Decode(const uint8_t* B, std::size_t N) const {
  return Utf8ToString(std::string_view(reinterpret_cast<const char*>(B), N));
}

// ---------------------------------------------------------------------------------------------
void TUTF7Encoding::Encode(const String& S, TBytes& Out) const {
  std::size_t I = 0;
  while (I < S.size()) {
    char16_t C = S[I];
    if (C == u'+') {
      // A literal '+' would open a base64 run, so it is written as '+-'.
      Out.push_back('+');
      Out.push_back('-');
      ++I;
    } else if (Utf7Direct(C)) {
      Out.push_back(static_cast<uint8_t>(C));
      ++I;
    } else {
      // A run of other characters as modified base64 of their UTF-16 units, closed by "-".
      Out.push_back('+');
      uint32_t Bits = 0;
      int NBits = 0;
      while (I < S.size() && S[I] != u'+' && !Utf7Direct(S[I])) {
        // Only the low NBits of Bits are still pending (at most 5 + 16 = 21), so the bits shifted
        // out of the 32-bit value have already been written.
        Bits = (Bits << 16) | S[I++];
        NBits += 16;
        while (NBits >= 6) {
          NBits -= 6;
          Out.push_back(static_cast<uint8_t>(Base64Chars[(Bits >> NBits) & 0x3F]));
        }
      }
      // Leftover bits are padded with zeros to make one more character. Example: U+00E9 alone
      // encodes as +AOk-, from the groups 000000 and 001110, then 1001 padded to 100100.
      if (NBits > 0) Out.push_back(static_cast<uint8_t>(Base64Chars[(Bits << (6 - NBits)) & 0x3F]));
      // The closing '-' is written after every run, even when the next character is direct.
      Out.push_back('-');
    }
  }
}

String TUTF7Encoding::Decode(const uint8_t* B, std::size_t N) const {
  String Out;
  std::size_t I = 0;
  while (I < N) {
    uint8_t C = B[I];
    if (C != '+') {
      // Bytes outside ASCII are invalid in UTF-7 and become U+FFFD.
      Out.push_back(C < 0x80 ? static_cast<char16_t>(C) : Replacement);
      ++I;
      continue;
    }
    ++I;
    if (I < N && B[I] == '-') {
      Out.push_back(u'+');
      ++I;
      continue;
    }
    uint32_t Bits = 0;
    int NBits = 0;
    while (I < N && Base64Value(B[I]) >= 0) {
      Bits = (Bits << 6) | static_cast<uint32_t>(Base64Value(B[I++]));
      NBits += 6;
      // Every 16 bits gathered form one UTF-16 unit, surrogates included; bits left over at the
      // end of the run are dropped as padding.
      if (NBits >= 16) {
        NBits -= 16;
        Out.push_back(static_cast<char16_t>((Bits >> NBits) & 0xFFFF));
      }
    }
    // Any other byte that ends the run is left for the next pass, which reads it as a direct
    // character.
    if (I < N && B[I] == '-') ++I;  // the closing "-" is absorbed
  }
  return Out;
}

// ---------------------------------------------------------------------------------------------
void TUnicodeEncoding::Encode(const String& S, TBytes& Out) const {
  Out.reserve(Out.size() + S.size() * 2);
  for (char16_t C : S) {
    // Little-endian order: the low byte comes first.
    Out.push_back(static_cast<uint8_t>(C & 0xFF));
    Out.push_back(static_cast<uint8_t>(C >> 8));
  }
}

String TUnicodeEncoding::Decode(const uint8_t* B, std::size_t N) const {
  String Out;
  Out.reserve(N / 2);
  // A trailing odd byte is ignored.
  for (std::size_t I = 0; I + 1 < N; I += 2) Out.push_back(static_cast<char16_t>(B[I] | (B[I + 1] << 8)));
  return Out;
}

void TBigEndianUnicodeEncoding::Encode(const String& S, TBytes& Out) const {
  Out.reserve(Out.size() + S.size() * 2);
  for (char16_t C : S) {
    // The high byte comes first, the reverse of TUnicodeEncoding.
    Out.push_back(static_cast<uint8_t>(C >> 8));
    Out.push_back(static_cast<uint8_t>(C & 0xFF));
  }
}

String TBigEndianUnicodeEncoding::Decode(const uint8_t* B, std::size_t N) const {
  String Out;
  Out.reserve(N / 2);
  for (std::size_t I = 0; I + 1 < N; I += 2) Out.push_back(static_cast<char16_t>((B[I] << 8) | B[I + 1]));
  return Out;
}

// ---------------------------------------------------------------------------------------------
TSingleByteEncoding::TSingleByteEncoding(int ACodePage) : FCodePage(ACodePage) {
  // Only the two code pages with a mapping here are accepted.
  if (ACodePage != 20127 && ACodePage != 1252)
    throw EEncodingError(u"No mapping for the code page " + IntToStr(ACodePage));
}

String TSingleByteEncoding::EncodingName() const {
  return FCodePage == 1252 ? u"Western European (Windows)" : u"US-ASCII";
}

void TSingleByteEncoding::Encode(const String& S, TBytes& Out) const {
  // The encoder works on code points, so a surrogate pair that cannot be mapped becomes a single
  // '?'.
  ForEachCodePoint(S, [this, &Out](char32_t C) {
    if (C < 0x80) {
      Out.push_back(static_cast<uint8_t>(C));
      return;
    }
    if (FCodePage == 1252) {
      // In code page 1252, bytes 0xA0..0xFF stand for the code points of the same value;
      // 0x80..0x9F are found by searching Cp1252High.
      if (C >= 0xA0 && C <= 0xFF) {
        Out.push_back(static_cast<uint8_t>(C));
        return;
      }
      for (int I = 0; I < 32; ++I)
        if (Cp1252High[I] == C) {
          Out.push_back(static_cast<uint8_t>(0x80 + I));
          return;
        }
    }
    // Anything else, and every code point from 0x80 up in ASCII mode, becomes '?'.
    Out.push_back('?');
  });
}

String TSingleByteEncoding::Decode(const uint8_t* B, std::size_t N) const {
  String Out;
  Out.reserve(N);
  for (std::size_t I = 0; I < N; ++I) {
    uint8_t C = B[I];
    // Mirrors Encode: ASCII maps high bytes to '?', while code page 1252 looks up 0x80..0x9F in
    // the table and takes the rest as the same code point.
    if (C < 0x80) Out.push_back(C);
    else if (FCodePage == 20127) Out.push_back(u'?');
    else if (C < 0xA0) Out.push_back(Cp1252High[C - 0x80]);
    else Out.push_back(C);
  }
  return Out;
}

}  // namespace fmx
