// Text, number and date/time routines of the runtime library.
#pragma once

#include "rtl/System.h"

namespace fmx {

String IntToStr(int64_t V);
bool TryStrToInt(const String& S, int32_t& V);
bool TryStrToInt64(const String& S, int64_t& V);
int32_t StrToInt(const String& S);  // EConvertError "'%s' is not a valid integer value"
String FloatToStr(double V);
bool TryStrToFloat(const String& S, double& V);
double StrToFloat(const String& S);  // EConvertError "'%s' is not a valid floating point value"
String DateTimeToStr(double V);
bool TryStrToDateTime(const String& S, double& V);
String BoolToStr(bool B, bool UseBoolStrs = false);
bool TryStrToBool(const String& S, bool& V);
bool SameText(const String& A, const String& B);
int CompareText(const String& A, const String& B);
int CompareStr(const String& A, const String& B);
String UpperCase(const String& S);
String LowerCase(const String& S);
String Trim(const String& S);

}  // namespace fmx
