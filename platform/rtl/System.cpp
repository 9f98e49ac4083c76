#include "rtl/System.h"

#include <cmath>

namespace fmx {

Currency Currency::FromDouble(double d) {
  Currency c;
  c.Scaled = static_cast<int64_t>(std::llround(d * 10000.0));
  return c;
}

String Utf8ToString(std::string_view s) {
  String out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    uint32_t c = static_cast<uint8_t>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) { bad = true; break; }
      cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    }
    if (bad) { out.push_back(0xFFFD); ++i; continue; }
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string StringToUtf8(const String& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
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
    if (Fmt[i] == u'%' && i + 1 < Fmt.size()) {
      char16_t n = Fmt[i + 1];
      if (n == u'%') { out.push_back(u'%'); ++i; continue; }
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
  if (FWhat.empty()) FWhat = StringToUtf8(FMessage);
  return FWhat.c_str();
}

bool Exception::InheritsFrom(const char* Name) const { return std::string_view(Name) == "Exception"; }

void Abort() { throw EAbort(SysConst::SOperationAborted); }

void Assert(bool Condition, const String& Msg) {
  if (!Condition) throw EAssertionFailed(Msg.empty() ? String(SysConst::SAssertionFailed) : Msg);
}

}  // namespace fmx
