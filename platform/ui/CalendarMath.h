// Date arithmetic of the calendar control: proleptic Gregorian dates as TDateTime day numbers
// (0 = 30 Dec 1899), month grids that start on a chosen weekday, and ISO week numbers.
#pragma once

#include "platform/rtl/System.h"

namespace fmx::CalendarMath {

// Day number of a date; raises EConvertError for a date outside 1..9999 or a day not in its month.
int32_t EncodeDay(int Year, int Month, int Day);
bool TryEncodeDay(int Year, int Month, int Day, int32_t& Result);
void DecodeDay(int32_t DayNumber, int& Year, int& Month, int& Day);
inline int32_t WholeDay(double DateTime) {
  return static_cast<int32_t>(DateTime < 0 ? -static_cast<int64_t>(-DateTime) : static_cast<int64_t>(DateTime));
}
bool IsLeapYear(int Year);
int DaysInMonth(int Year, int Month);
// Weekday with Monday 0 .. Sunday 6.
int WeekdayMonday0(int32_t DayNumber);
// ISO 8601 week of the year (weeks start on Monday; week 1 holds the first Thursday).
int IsoWeekOfYear(int32_t DayNumber);
// The first day shown in a six-week month grid whose weeks start on FirstWeekday (Monday 0 ..
// Sunday 6): the 1st of the month or the nearest such weekday before it.
int32_t FirstGridDay(int Year, int Month, int FirstWeekday);
// Moves a date by whole months, keeping the day where the target month has it and otherwise
// taking the month's last day.
int32_t AddMonths(int32_t DayNumber, int Months);

}  // namespace fmx::CalendarMath
