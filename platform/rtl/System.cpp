/*
 * Implements the runtime's core helpers. Currency converts from double with a 64-bit range check,
 * and UTF-8 and UTF-16 are converted in both directions, with malformed input replaced by U+FFFD.
 * FmtS fills %s and %d placeholders and is what the formatting Exception constructor uses to build
 * its message. Exception converts its message to UTF-8 only when what() is first called and caches
 * the result until SetMessage clears it. Abort and Assert raise the matching exception classes.
 */
#include "platform/rtl/System.h"

#include <cmath>

namespace fmx {

bool Currency::TryFromDouble(double d, Currency& c) {
  // Ten-thousandths past 64 bits (or NaN) stand for no currency: refused rather than wrapped.
  constexpr double Limit = 9223372036854775808.0;  // 2^63
  const double Scaled = d * 10000.0;
  // The negated range test also refuses NaN, since every comparison with NaN is false. The range
  // is -2^63 inclusive to 2^63 exclusive, exactly what int64_t holds.
  if (!(Scaled >= -Limit && Scaled < Limit)) return false;
  // llround rounds halves away from zero, so 2.5 ten-thousandths become 3 and -2.5 become -3.
  c.Scaled = static_cast<int64_t>(std::llround(Scaled));
  return true;
}

Currency Currency::FromDouble(double d) {
  Currency c;
  if (!TryFromDouble(d, c)) throw ERangeError(SysConst::SRangeError);
  return c;
}

void AppendCodePoint(String& S, uint32_t CodePoint) {
  if (CodePoint >= 0x10000) {
    // For example, U+1F600 becomes 0xF600 and splits into the high unit 0xD83D and the low unit
    // 0xDE00.
    CodePoint -= 0x10000;
    S.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
    S.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
  } else {
    S.push_back(static_cast<char16_t>(CodePoint));
  }
}

String Utf8ToString(std::string_view s) {
  const auto* B = reinterpret_cast<const uint8_t*>(s.data());
  const std::size_t N = s.size();
  String Out;
  Out.reserve(N);
  std::size_t I = 0;
  while (I < N) {
    uint8_t C = B[I];
    if (C < 0x80) {
      Out.push_back(C);
      ++I;
      continue;
    }
    int Extra;
    uint32_t CP, Min;
    // The lead byte gives the sequence length. Stray continuation bytes (0x80 to 0xBF) and bytes
    // from 0xF8 up fall to the single replacement below.
    if ((C & 0xE0) == 0xC0) {
      Extra = 1;
      CP = C & 0x1F;
      Min = 0x80;
    } else if ((C & 0xF0) == 0xE0) {
      Extra = 2;
      CP = C & 0x0F;
      Min = 0x800;
    } else if ((C & 0xF8) == 0xF0) {
      Extra = 3;
      CP = C & 0x07;
      Min = 0x10000;
    } else {
      Out.push_back(0xFFFD);
      ++I;
      continue;
    }
    bool Ok = true;
    std::size_t K = 1;
    for (; K <= static_cast<std::size_t>(Extra); ++K) {
      if (I + K >= N || (B[I + K] & 0xC0) != 0x80) {
        Ok = false;
        break;
      }
      CP = (CP << 6) | (B[I + K] & 0x3F);
    }
    if (!Ok || CP < Min || CP > 0x10FFFF || (CP >= 0xD800 && CP <= 0xDFFF)) {
      // A malformed sequence (overlong, a surrogate, beyond U+10FFFF or cut short) becomes one
      // replacement character; decoding resumes after its valid continuation bytes.
      Out.push_back(0xFFFD);
      // When a sequence is cut short, K is the index of the first bad byte, so that byte is read
      // again as a new lead. For example, E2 82 41 yields U+FFFD followed by "A".
      I += Ok ? static_cast<std::size_t>(Extra) + 1 : K;
      continue;
    }
    AppendCodePoint(Out, CP);
    I += static_cast<std::size_t>(Extra) + 1;
  }
  return Out;
}

std::string StringToUtf8(const String& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    // Only a high surrogate followed by a low one is combined. Any other surrogate is written as
    // U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

String IntToString(int64_t v) { return Utf8ToString(std::to_string(v)); }

String FmtS(const String& Fmt, std::initializer_list<String> Args) {
  String out;
  auto it = Args.begin();
  for (std::size_t i = 0; i < Fmt.size(); ++i) {
    // "%%" gives "%", and "%s" and "%d" both take the next text. Placeholders beyond the arguments
    // and a trailing "%" are copied unchanged, and surplus arguments are ignored.
    if (Fmt[i] == u'%' && i + 1 < Fmt.size()) {
      char16_t n = Fmt[i + 1];
      if (n == u'%') {
        out.push_back(u'%');
        ++i;
        continue;
      }
      if ((n == u's' || n == u'd') && it != Args.end()) {
        out += *it++;
        ++i;
        continue;
      }
    }
    out.push_back(Fmt[i]);
  }
  return out;
}

Exception::Exception(const String& Fmt, std::initializer_list<String> Args) : FMessage(FmtS(Fmt, Args)) {}

const char* Exception::what() const noexcept {
  // The UTF-8 copy is made on first use and reused until SetMessage clears it.
  if (FWhat.empty()) FWhat = StringToUtf8(FMessage);
  return FWhat.c_str();
}

// The base class answers only to its own name; each class from the macro checks its own name and
// then asks its parent.
bool Exception::InheritsFrom(const char* Name) const { return std::string_view(Name) == "Exception"; }

void Abort() { throw EAbort(SysConst::SOperationAborted); }

void Assert(bool Condition, const String& Msg) {
  // An empty Msg uses the runtime's own text.
  if (!Condition) throw EAssertionFailed(Msg.empty() ? String(SysConst::SAssertionFailed) : Msg);
}

}  // namespace fmx
