// Date and time arithmetic beyond the basics of SysUtils: parts of a value, whole-unit steps,
// the calendar of a month, comparisons by day.
#pragma once

#include "platform/rtl/SysUtils.h"

namespace fmx {

Word DaysInAMonth(Word Year, Word Month);  // EConvertError for a month outside 1..12
Word DaysInMonth(TDateTime Date);
Word DaysInAYear(Word Year);
Word YearOf(TDateTime V);
Word MonthOf(TDateTime V);
Word DayOf(TDateTime V);
Word HourOf(TDateTime V);
Word MinuteOf(TDateTime V);
Word SecondOf(TDateTime V);
Word MilliSecondOf(TDateTime V);
// 1 = Monday .. 7 = Sunday (ISO 8601), unlike DayOfWeek.
Word DayOfTheWeek(TDateTime V);

TDateTime DateOf(TDateTime V);  // the date at midnight
TDateTime TimeOf(TDateTime V);  // the time of day alone
TDateTime Today();
TDateTime Yesterday();
TDateTime Tomorrow();
bool IsToday(TDateTime V);
bool IsSameDay(TDateTime V, TDateTime Basis);
bool IsValidDate(Word Year, Word Month, Word Day);
bool IsValidTime(Word Hour, Word Min, Word Sec, Word MSec);

bool TryEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Value);
// EConvertError "'<parts>' is not a valid date and time" for parts that are no date and time.
TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec, Word MSec);
void DecodeDateTime(TDateTime V, Word& Year, Word& Month, Word& Day, Word& Hour, Word& Min, Word& Sec, Word& MSec);

// Steps by whole units, counts of any size and sign. Each raises EConvertError "Invalid argument
// to date encode" (as IncMonth does) when V is no date (see IsCalendarDate) or the result would
// leave 1 Jan 0001 00:00:00.000 .. 31 Dec 9999 23:59:59.999; a result never wraps into the calendar.
// IncYear and IncMonth keep the time and cut the day to the new month's last.
TDateTime IncYear(TDateTime V, int NumberOfYears = 1);
TDateTime IncWeek(TDateTime V, int NumberOfWeeks = 1);
TDateTime IncDay(TDateTime V, int NumberOfDays = 1);
TDateTime IncHour(TDateTime V, int64_t NumberOfHours = 1);
TDateTime IncMinute(TDateTime V, int64_t NumberOfMinutes = 1);
TDateTime IncSecond(TDateTime V, int64_t NumberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime V, int64_t NumberOfMilliSeconds = 1);

TDateTime StartOfTheMonth(TDateTime V);
TDateTime EndOfTheMonth(TDateTime V);  // the last day, 23:59:59.999
TDateTime StartOfTheDay(TDateTime V);
TDateTime EndOfTheDay(TDateTime V);

// -1, 0, 1; CompareDate and SameDate look at the day only.
int CompareDateTime(TDateTime A, TDateTime B);
int CompareDate(TDateTime A, TDateTime B);
int CompareTime(TDateTime A, TDateTime B);
bool SameDateTime(TDateTime A, TDateTime B);
bool SameDate(TDateTime A, TDateTime B);
int64_t DaysBetween(TDateTime Now, TDateTime Then);

}  // namespace fmx
