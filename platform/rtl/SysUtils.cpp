// Placeholder bodies; the full runtime text routines replace them.
#include "rtl/SysUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fmx {

String IntToStr(int64_t V) { return IntToString(V); }

bool TryStrToInt64(const String& S, int64_t& V) {
  std::string u = StringToUtf8(S);
  std::size_t b = 0;
  while (b < u.size() && u[b] == ' ') ++b;
  std::size_t e = u.size();
  while (e > b && u[e - 1] == ' ') --e;
  u = u.substr(b, e - b);
  if (u.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long r = std::strtoll(u.c_str(), &end, 10);
  if (errno || *end) return false;
  V = r;
  return true;
}

bool TryStrToInt(const String& S, int32_t& V) {
  int64_t r;
  if (!TryStrToInt64(S, r) || r < INT32_MIN || r > INT32_MAX) return false;
  V = static_cast<int32_t>(r);
  return true;
}

int32_t StrToInt(const String& S) {
  int32_t V;
  if (!TryStrToInt(S, V)) throw EConvertError(FmtS(u"'%s' is not a valid integer value", {S}));
  return V;
}

String FloatToStr(double V) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", V);
  return Utf8ToString(buf);
}

bool TryStrToFloat(const String& S, double& V) {
  std::string u = StringToUtf8(Trim(S));
  if (u.empty()) return false;
  char* end = nullptr;
  double r = std::strtod(u.c_str(), &end);
  if (*end) return false;
  V = r;
  return true;
}

double StrToFloat(const String& S) {
  double V;
  if (!TryStrToFloat(S, V)) throw EConvertError(FmtS(u"'%s' is not a valid floating point value", {S}));
  return V;
}

String DateTimeToStr(double V) { return FloatToStr(V); }
bool TryStrToDateTime(const String& S, double& V) { return TryStrToFloat(S, V); }

String BoolToStr(bool B, bool UseBoolStrs) {
  if (UseBoolStrs) return B ? u"True" : u"False";
  return B ? u"-1" : u"0";
}

bool TryStrToBool(const String& S, bool& V) {
  if (SameText(S, u"True")) { V = true; return true; }
  if (SameText(S, u"False")) { V = false; return true; }
  double D;
  if (TryStrToFloat(S, D)) { V = D != 0; return true; }
  return false;
}

String UpperCase(const String& S) {
  String r = S;
  for (auto& c : r) if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return r;
}
String LowerCase(const String& S) {
  String r = S;
  for (auto& c : r) if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return r;
}
int CompareStr(const String& A, const String& B) { return A.compare(B); }
int CompareText(const String& A, const String& B) { return UpperCase(A).compare(UpperCase(B)); }
bool SameText(const String& A, const String& B) { return CompareText(A, B) == 0; }
String Trim(const String& S) {
  std::size_t b = 0, e = S.size();
  while (b < e && S[b] <= u' ') ++b;
  while (e > b && S[e - 1] <= u' ') --e;
  return S.substr(b, e - b);
}

}  // namespace fmx
