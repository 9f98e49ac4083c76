// The locale's date, time and number conventions in one place: accessors of the global format
// settings, a small date scanner (numbers or short month names in the locale's order, with a
// two-digit-year epoch), a time scanner with AM/PM designators, validity tests and value
// functions built on them, a lenient reader of formatted numbers, the mapping of a caret in a
// date/time text to the part it stands in, and two colour conversions. Everything reads the
// settings at the moment of the call, so a locale change is seen at once. No routine raises for
// bad text: tests answer False and value functions 0.
#pragma once

#include <array>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/UITypes.h"

namespace qv {

using fmx::Char;
using fmx::String;
using fmx::TDateTime;
using fmx::Word;

enum class TqvDateOrder : uint8_t { doMDY, doDMY, doYMD };
QV_ENUM(TqvDateOrder, u"doMDY", u"doDMY", u"doYMD")
inline constexpr auto doMDY = TqvDateOrder::doMDY;
inline constexpr auto doDMY = TqvDateOrder::doDMY;
inline constexpr auto doYMD = TqvDateOrder::doYMD;

// The part of a date/time text that a caret stands in.
enum class TqvDateTimeSelection : uint8_t { qvdsDay, qvdsMonth, qvdsYear, qvdsHour, qvdsMinute, qvdsSecond, qvdsAMPM };
QV_ENUM(TqvDateTimeSelection, u"qvdsDay", u"qvdsMonth", u"qvdsYear", u"qvdsHour", u"qvdsMinute", u"qvdsSecond",
        u"qvdsAMPM")
inline constexpr auto qvdsDay = TqvDateTimeSelection::qvdsDay;
inline constexpr auto qvdsMonth = TqvDateTimeSelection::qvdsMonth;
inline constexpr auto qvdsYear = TqvDateTimeSelection::qvdsYear;
inline constexpr auto qvdsHour = TqvDateTimeSelection::qvdsHour;
inline constexpr auto qvdsMinute = TqvDateTimeSelection::qvdsMinute;
inline constexpr auto qvdsSecond = TqvDateTimeSelection::qvdsSecond;
inline constexpr auto qvdsAMPM = TqvDateTimeSelection::qvdsAMPM;

// Month lengths, months 1 to 12 at indexes 0 to 11.
using TDayTable = std::array<Word, 12>;
using PDayTable = const TDayTable*;
extern const TDayTable CommonYearDays;
extern const TDayTable LeapYearDays;

// Raised by the date/time edit when a date lies outside its minimum or maximum.
using fmx::Exception;
QV_EXCEPTION_CLASS(EqvDateTimeError, Exception);

// --- locale accessors (the global FormatSettings, read at each call) ------------------------------
String qvShortDateFormat();
String qvLongDateFormat();
String qvShortTimeFormat();
String qvLongTimeFormat();
Char qvDateSeparator();
Char qvTimeSeparator();
String qvTimeAMString();
String qvTimePMString();
String qvCurrencyString();
String qvDecimalSeparator();   // one character
String qvThousandSeparator();  // one character
// Names by index: months 1 (January) to 12, days 1 (Sunday) to 7. An index outside is a caller's
// error (the settings raise ERangeError).
String qvShortMonthNames(int Index);
String qvLongMonthNames(int Index);
String qvShortDayNames(int Index);
String qvLongDayNames(int Index);

// --- calendar ------------------------------------------------------------------------------------
bool IsLeapYear(Word Year);
PDayTable GetDayTable(Word Year);
// The next or previous day, wrapping within the month.
Word qvNextDay(Word Year, Word Month, Word Day);
Word qvPriorDay(Word Year, Word Month, Word Day);
// True with Date set for years 1..9999, months 1..12 and days within the month; else False and
// Date untouched.
bool qvDoEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
// True with Time set for hours below 24, minutes and seconds up to 59 and milliseconds up to
// 999; else False and Time untouched.
bool qvDoEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
uint32_t LongMul(Word A, Word B);

// --- scanners (Pos counts from 1; a text of length L is consumed when Pos is L + 1 or more) -----
void ScanBlanks(const String& S, int& Pos);
// Up to four significant digits, or a three-letter short month name (any case).
bool ScanNumber(const String& S, int& Pos, Word& Number);
bool ScanString(const String& S, int& Pos, const String& Symbol);
bool ScanChar(const String& S, int& Pos, Char Ch);
// Two-digit years are placed in the hundred years that start at Epoch.
bool ScanDateEpoch(const String& S, int& Pos, TDateTime& Date, int32_t Epoch);
bool ScanDate(const String& S, int& Pos, TDateTime& Date);  // epoch 1950
bool ScanTime(const String& S, int& Pos, TDateTime& Time);
TqvDateOrder qvGetDateOrder(const String& DateFormat);

// --- tests and values (scanning from the first character) ----------------------------------------
bool qvScanDate(const String& S, TDateTime& Date);                      // trailing text allowed
bool qvScanDateEpoch(const String& S, TDateTime& Date, int32_t Epoch);  // trailing text allowed
bool qvStrToDate(const String& S);
bool qvStrToTime(const String& S);
bool qvStrToDateTime(const String& S);      // a date, then a time
TDateTime qvStrToDateVal(const String& S);  // trailing text allowed
TDateTime qvStrToTimeVal(const String& S);
TDateTime qvStrToDateTimeVal(const String& S);
// Digits only, with a leading minus when there are at least two characters; the empty text is
// valid.
bool qvStrToInt(const String& S);
// The empty text, or what TryStrToFloat accepts with the global settings.
bool qvStrToFloat(const String& S);
// Reads a formatted number leniently (currency signs, thousand separators, parentheses for
// negative values, exponents); with a display format, a positive reading that the format shows
// as Text only when negated becomes negative.
bool qvStrToFloat2(const String& Text, double& Value, const String& DisplayFormat);

// --- caret mapping (CursorPosition is the number of characters in front of the caret) -----------
TqvDateTimeSelection qvGetDateTimeCursorPosition(int32_t CursorPosition, const String& Text, bool TimeOnly);
TqvDateTimeSelection qvGetTimeCursorPosition(int32_t CursorPosition, const String& Text);

// --- colours ---------------------------------------------------------------------------------------
// Red in the low byte, then green, then blue; alpha dropped.
fmx::TColor AlphaColorRecToTColor(const fmx::TAlphaColorRec& Rec);
// Opaque, with the red, green and blue bytes of Color; Color's top byte (system colours) ignored.
fmx::TAlphaColor qvColorToTAlphaColor(fmx::TColor Color);

// Installs nothing and changes nothing; the date/time and lookup edits call it at creation.
void qvInitConverters();

}  // namespace qv
