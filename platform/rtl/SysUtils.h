// Text, number and date/time routines of the runtime library: UTF-16 string helpers counting
// from 1, ASCII and locale-aware case, conversions between numbers and text, Format and
// FormatFloat, the calendar, FormatDateTime and the date and time parsers, file names, Beep.
#pragma once

#include <climits>
#include <functional>
#include <string>

#include "platform/rtl/FormatSettings.h"

namespace fmx {

namespace SysConst {
inline constexpr const char16_t* SInvalidInteger = u"'%s' is not a valid integer value";
inline constexpr const char16_t* SInvalidFloat = u"'%s' is not a valid floating point value";
inline constexpr const char16_t* SInvalidBoolean = u"'%s' is not a valid boolean value";
inline constexpr const char16_t* SInvalidDate = u"'%s' is not a valid date";
inline constexpr const char16_t* SInvalidTime = u"'%s' is not a valid time";
inline constexpr const char16_t* SInvalidDateTime = u"'%s' is not a valid date and time";
inline constexpr const char16_t* SDateEncodeError = u"Invalid argument to date encode";
inline constexpr const char16_t* STimeEncodeError = u"Invalid argument to time encode";
inline constexpr const char16_t* SInvalidFormat = u"Format '%s' invalid or incompatible with argument";
inline constexpr const char16_t* SArgumentMissing = u"No argument for format '%s'";
inline constexpr const char16_t* SInvalidOp = u"Invalid floating point operation";
}  // namespace SysConst

// The platform's line break (the system targets a POSIX platform).
inline constexpr const char16_t* sLineBreak = u"\n";
inline constexpr Char PathDelim = u'/';
inline constexpr int MaxInt = INT32_MAX;

// ---------------------------------------------------------------------------------------------
// Strings. Positions count UTF-16 units from 1; Pos answers 0 when not found.
inline int Length(const String& S) { return static_cast<int>(S.size()); }
int Pos(const String& SubStr, const String& S, int Offset = 1);
inline int AnsiPos(const String& SubStr, const String& S) { return Pos(SubStr, S); }
// Count characters from Index; an Index below 1 counts from 1, past the end gives "".
String Copy(const String& S, int Index, int Count = MaxInt);
void Delete(String& S, int Index, int Count);
// Inserts Source before position Index (clamped to 1..Length + 1).
void Insert(const String& Source, String& S, int Index);
void SetLength(String& S, int NewLength);
String StringOfChar(Char C, int Count);
// Trim* remove characters up to and including the space (control characters too).
String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);
// ASCII-only case mapping and comparison: letters outside a..z are left alone.
String UpperCase(const String& S);
String LowerCase(const String& S);
int CompareStr(const String& A, const String& B);
int CompareText(const String& A, const String& B);
bool SameStr(const String& A, const String& B);
bool SameText(const String& A, const String& B);
// Locale-aware case mapping and collation (ICU).
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);
int AnsiCompareStr(const String& A, const String& B);
int AnsiCompareText(const String& A, const String& B);
bool AnsiSameStr(const String& A, const String& B);
bool AnsiSameText(const String& A, const String& B);

enum class TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag, 8>;
inline constexpr auto rfReplaceAll = TReplaceFlag::rfReplaceAll;
inline constexpr auto rfIgnoreCase = TReplaceFlag::rfIgnoreCase;
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags = {});

String QuotedStr(const String& S);
String AnsiQuotedStr(const String& S, Char Quote);
// Reads a quoted text starting at S[Pos] (1-based, on the opening quote): doubled quotes become
// one, Pos ends after the closing quote (or past the end when it is missing). Answers "" and
// leaves Pos when S[Pos] is not Quote.
String AnsiExtractQuotedStr(const String& S, int& Pos, Char Quote);
// S without its enclosing quotes when it is quoted, else S unchanged.
String AnsiDequotedStr(const String& S, Char Quote);
// Position (1-based) of the last character of S that occurs in Delimiters, else 0.
int LastDelimiter(const String& Delimiters, const String& S);
bool IsDelimiter(const String& Delimiters, const String& S, int Index);

// ---------------------------------------------------------------------------------------------
// Characters. UpCase is ASCII only; the others follow Unicode.
Char UpCase(Char C);
Char ToUpper(Char C);
Char ToLower(Char C);
bool IsLetter(Char C);
bool IsDigit(Char C);  // decimal digits of any script
bool IsLetterOrDigit(Char C);
bool IsUpper(Char C);
bool IsLower(Char C);
bool IsWhiteSpace(Char C);
bool IsPunctuation(Char C);

// ---------------------------------------------------------------------------------------------
// Integers. Accepted: leading blanks, a sign, decimal digits, or hex after "$" or "0x".
String IntToStr(int64_t V);
String UIntToStr(uint64_t V);
// Upper-case hexadecimal of at least Digits digits; negative values in two's complement of
// their own width.
String IntToHex(int32_t V, int Digits);
String IntToHex(int64_t V, int Digits);
String IntToHex(uint32_t V, int Digits);
String IntToHex(uint64_t V, int Digits);
bool TryStrToInt(const String& S, int32_t& V);
bool TryStrToInt64(const String& S, int64_t& V);
int32_t StrToInt(const String& S);  // EConvertError "'%s' is not a valid integer value"
int64_t StrToInt64(const String& S);
int32_t StrToIntDef(const String& S, int32_t Default);
int64_t StrToInt64Def(const String& S, int64_t Default);

// ---------------------------------------------------------------------------------------------
// Floating point. Decimal digits come from the exact binary value, rounded half away from zero.
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
inline constexpr auto ffGeneral = TFloatFormat::ffGeneral;
inline constexpr auto ffExponent = TFloatFormat::ffExponent;
inline constexpr auto ffFixed = TFloatFormat::ffFixed;
inline constexpr auto ffNumber = TFloatFormat::ffNumber;
inline constexpr auto ffCurrency = TFloatFormat::ffCurrency;

// The decimal form of a value: Digits "d1d2..." without trailing zeros, the value being
// 0.d1d2... x 10^Exponent. Zero has no digits; NaN and infinities have Exponent 0x7FFF/0x8000.
struct TFloatRec {
  int Exponent = 0;
  bool Negative = false;
  std::string Digits;
};
inline constexpr int FloatRecNaN = 0x8000;
inline constexpr int FloatRecInf = 0x7FFF;
// Rounds to at most Precision significant digits (1..18) and at most Decimals digits after the
// decimal point.
void FloatToDecimal(TFloatRec& Result, double Value, int Precision, int Decimals);

String FloatToStr(double V);  // general format, 15 significant digits
String FloatToStr(double V, const TFormatSettings& FS);
String FloatToStrF(double V, TFloatFormat Format, int Precision, int Digits);
String FloatToStrF(double V, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& FS);
// The platform's picture language: up to three sections "positive;negative;zero", digit
// placeholders 0 and #, the decimal point ., thousands with ",", scientific E+ E- e+ e-, quoted
// text '...' or "...", everything else literal. An empty picture gives the general format.
String FormatFloat(const String& Format, double V);
String FormatFloat(const String& Format, double V, const TFormatSettings& FS);
String CurrToStr(Currency V);
// Accepted: blanks, a sign, digits with one decimal separator, an exponent; no thousands.
bool TryStrToFloat(const String& S, double& V);
bool TryStrToFloat(const String& S, double& V, const TFormatSettings& FS);
bool TryStrToFloat(const String& S, float& V);
double StrToFloat(const String& S);  // EConvertError "'%s' is not a valid floating point value"
double StrToFloat(const String& S, const TFormatSettings& FS);
double StrToFloatDef(const String& S, double Default);

// ---------------------------------------------------------------------------------------------
// Booleans: "-1"/"0", or the first of TrueBoolStrs/FalseBoolStrs with UseBoolStrs.
extern std::vector<String> TrueBoolStrs;
extern std::vector<String> FalseBoolStrs;
String BoolToStr(bool B, bool UseBoolStrs = false);
bool TryStrToBool(const String& S, bool& V);
bool StrToBool(const String& S);  // EConvertError "'%s' is not a valid boolean value"
bool StrToBoolDef(const String& S, bool Default);

// ---------------------------------------------------------------------------------------------
// Format: "%" [index ":"] ["-"] [width] ["." precision] type, with types d u e f g n m p s x
// (either case) and "*" taking width or precision from the arguments. A type that does not fit
// its argument raises EConvertError "Format '%s' invalid or incompatible with argument".
class TVarRec {
 public:
  enum TKind { vtInteger, vtInt64, vtExtended, vtCurrency, vtString, vtChar, vtBoolean, vtPointer };
  TVarRec(int32_t V) : FKind(vtInteger), FInt(V) {}
  TVarRec(int64_t V) : FKind(vtInt64), FInt(V) {}
  TVarRec(uint32_t V) : FKind(vtInt64), FInt(V) {}
  TVarRec(uint64_t V) : FKind(vtInt64), FInt(static_cast<int64_t>(V)) {}
  TVarRec(long long V) : FKind(vtInt64), FInt(V) {}
  TVarRec(unsigned long long V) : FKind(vtInt64), FInt(static_cast<int64_t>(V)) {}
  TVarRec(int16_t V) : FKind(vtInteger), FInt(V) {}
  TVarRec(uint16_t V) : FKind(vtInteger), FInt(V) {}
  TVarRec(int8_t V) : FKind(vtInteger), FInt(V) {}
  TVarRec(uint8_t V) : FKind(vtInteger), FInt(V) {}
  TVarRec(double V) : FKind(vtExtended), FDbl(V) {}
  TVarRec(float V) : FKind(vtExtended), FDbl(V) {}
  TVarRec(Currency V) : FKind(vtCurrency), FDbl(V.ToDouble()) {}
  TVarRec(const String& V) : FKind(vtString), FStr(V) {}
  TVarRec(const char16_t* V) : FKind(vtString), FStr(V ? V : u"") {}
  TVarRec(char16_t V) : FKind(vtChar), FStr(1, V) {}
  TVarRec(bool V) : FKind(vtBoolean), FInt(V) {}
  TVarRec(const void* V) : FKind(vtPointer), FInt(static_cast<int64_t>(reinterpret_cast<intptr_t>(V))) {}
  TVarRec(const char*) = delete;  // texts are UTF-16: u"..."
  TKind Kind() const { return FKind; }
  int64_t AsInt() const { return FInt; }
  double AsFloat() const { return FDbl; }
  const String& AsString() const { return FStr; }

 private:
  TKind FKind;
  int64_t FInt = 0;
  double FDbl = 0;
  String FStr;
};
String Format(const String& Fmt, std::initializer_list<TVarRec> Args);
String Format(const String& Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& FS);
String Format(const String& Fmt, const std::vector<TVarRec>& Args, const TFormatSettings& FS);

// ---------------------------------------------------------------------------------------------
// Date and time. TDateTime counts days since 30 Dec 1899; the fraction is the time of day. For
// negative values the date is the whole part (toward zero) and the time the absolute fraction:
// -1.25 is 29 Dec 1899, 06:00.
inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = 24 * 60;
inline constexpr int SecsPerDay = 24 * 60 * 60;
inline constexpr int MSecsPerDay = 24 * 60 * 60 * 1000;
inline constexpr int DateDelta = 693594;     // days from 1 Jan 0001 to 30 Dec 1899
inline constexpr int UnixDateDelta = 25569;  // days from 30 Dec 1899 to 1 Jan 1970

struct TTimeStamp {
  int32_t Time = 0;  // milliseconds since midnight
  int32_t Date = 0;  // one plus the days since 1 Jan 0001
};
// Time stamp days 1 (1 Jan 0001) to MaxDateStamp (31 Dec 9999) are the calendar; a value whose day,
// rounded to the millisecond, falls outside (NaN and the infinities too) is no date.
inline constexpr int32_t MaxDateStamp = DateDelta + 2958465;
TTimeStamp DateTimeToTimeStamp(TDateTime DateTime);
TDateTime TimeStampToDateTime(const TTimeStamp& TimeStamp);
inline bool IsCalendarStamp(const TTimeStamp& T) { return T.Date >= 1 && T.Date <= MaxDateStamp; }
bool IsCalendarDate(TDateTime V);

bool IsLeapYear(Word Year);
// Days of Month in Year; 0 for a month outside 1..12.
Word MonthDaysOf(Word Year, Word Month);
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
TDateTime EncodeDate(Word Year, Word Month, Word Day);  // EConvertError "Invalid argument to date encode"
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);  // EConvertError "Invalid argument to time encode"
// Outside 1 Jan 0001 .. 31 Dec 9999 the parts are 0 and DecodeDateFully answers False.
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);
bool DecodeDateFully(TDateTime Date, Word& Year, Word& Month, Word& Day, Word& DOW);
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);
int DayOfWeek(TDateTime Date);  // 1 = Sunday .. 7 = Saturday
// Moves by whole months, cutting the day to the new month's length; keeps the time.
// EConvertError when Date is no date (see IsCalendarDate) or the result leaves the years 1..9999.
TDateTime IncMonth(TDateTime Date, int NumberOfMonths = 1);
void IncAMonth(Word& Year, Word& Month, Word& Day, int NumberOfMonths = 1);
void ReplaceTime(TDateTime& DateTime, TDateTime NewTime);
void ReplaceDate(TDateTime& DateTime, TDateTime NewDate);
// The platform clock (TPlatformClock::Now).
TDateTime Now();
TDateTime Date();
TDateTime Time();
Word CurrentYear();

// FormatDateTime tokens: c d dd ddd dddd ddddd dddddd m mm mmm mmmm (m after h: minutes) yy
// yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm aaa aaaa / : and quoted text; any other
// character is copied. h and hh count 12 hours when an AM/PM token follows. A value that is no
// date (see IsCalendarDate) formats as empty text, whatever the format.
String FormatDateTime(const String& Format, TDateTime DateTime);
String FormatDateTime(const String& Format, TDateTime DateTime, const TFormatSettings& FS);
void DateTimeToString(String& Result, const String& Format, TDateTime DateTime);
void DateTimeToString(String& Result, const String& Format, TDateTime DateTime, const TFormatSettings& FS);
String DateToStr(TDateTime Date);
String DateToStr(TDateTime Date, const TFormatSettings& FS);
String TimeToStr(TDateTime Time);
String TimeToStr(TDateTime Time, const TFormatSettings& FS);
// The short date, then the long time unless the time is midnight.
String DateTimeToStr(double V);
String DateTimeToStr(double V, const TFormatSettings& FS);

// Parsing: numbers in the order of the short date format, separated by the date separator; a
// missing year is the current one; a year of at most two digits goes through the century
// window. Times are h[:n[:s[.z]]] with an optional AM/PM designator before or after.
bool TryStrToDate(const String& S, TDateTime& Value);
bool TryStrToDate(const String& S, TDateTime& Value, const TFormatSettings& FS);
bool TryStrToTime(const String& S, TDateTime& Value);
bool TryStrToTime(const String& S, TDateTime& Value, const TFormatSettings& FS);
bool TryStrToDateTime(const String& S, double& V);
bool TryStrToDateTime(const String& S, double& V, const TFormatSettings& FS);
TDateTime StrToDate(const String& S);  // EConvertError "'%s' is not a valid date"
TDateTime StrToDate(const String& S, const TFormatSettings& FS);
TDateTime StrToTime(const String& S);  // EConvertError "'%s' is not a valid time"
TDateTime StrToTime(const String& S, const TFormatSettings& FS);
TDateTime StrToDateTime(const String& S);  // EConvertError "'%s' is not a valid date and time"
TDateTime StrToDateTime(const String& S, const TFormatSettings& FS);
TDateTime StrToDateDef(const String& S, TDateTime Default);
TDateTime StrToDateTimeDef(const String& S, TDateTime Default);

// ---------------------------------------------------------------------------------------------
// Files and the process.
bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
bool DeleteFile(const String& FileName);
// Renames a file, replacing NewName when it exists (in one step on the same file system).
bool RenameFile(const String& OldName, const String& NewName);
bool CreateDir(const String& Dir);
bool ForceDirectories(const String& Dir);
String ExtractFileName(const String& FileName);
String ExtractFilePath(const String& FileName);  // with the trailing delimiter
String ExtractFileDir(const String& FileName);   // without it
String ExtractFileExt(const String& FileName);   // with the dot
String ChangeFileExt(const String& FileName, const String& Extension);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);
// ParamStr(0) is the program file; other indexes answer "" (the runtime keeps no arguments).
String ParamStr(int Index);
String GetEnvironmentVariable(const String& Name);
String SysErrorMessage(int ErrorCode);

// The system beep: counted, and passed to a hook that tests or the demo replace.
void Beep();
int BeepCount();
void ResetBeepCount();
std::function<void()>& OnBeep();

}  // namespace fmx
