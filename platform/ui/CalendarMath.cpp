/*
 * Converts between civil dates and day numbers counted from 30 Dec 1899. It does this through a
 * days-since-1970 conversion moved by kEpochShift. EncodeDay and DecodeDay are the only paths in
 * and out; weekdays, ISO weeks, month grids and month steps are all built on them.
 */
#include "platform/ui/CalendarMath.h"

#include <algorithm>

namespace fmx::CalendarMath {

namespace {
// Days since 1 Jan 1970 of a civil date (the usual era-based conversion).
int64_t DaysFromCivil(int64_t Y, unsigned M, unsigned D) {
  // The year is shifted to start in March, so a leap day falls at its end; months March..February
  // then give day offsets 0..336. The era is rounded toward minus infinity for negative years.
  Y -= M <= 2;
  const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned Yoe = static_cast<unsigned>(Y - Era * 400);
  const unsigned Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + static_cast<int64_t>(Doe) - 719468;
}
// Mp counts months from March, so Mp 10 and 11 are January and February of the next year, which is
// why Month <= 2 adds one to the year.
void CivilFromDays(int64_t Z, int& Year, int& Month, int& Day) {
  Z += 719468;
  const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const unsigned Doe = static_cast<unsigned>(Z - Era * 146097);
  const unsigned Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  const unsigned Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  const unsigned Mp = (5 * Doy + 2) / 153;
  Day = static_cast<int>(Doy - (153 * Mp + 2) / 5 + 1);
  Month = static_cast<int>(Mp < 10 ? Mp + 3 : Mp - 9);
  Year = static_cast<int>(static_cast<int64_t>(Yoe) + Era * 400 + (Month <= 2));
}
// 30 Dec 1899 counted from 1 Jan 1970.
constexpr int64_t kEpochShift = -25569;
}  // namespace

bool IsLeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int DaysInMonth(int Year, int Month) {
  static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Month < 1 || Month > 12) return 0;
  return Days[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

bool TryEncodeDay(int Year, int Month, int Day, int32_t& Result) {
  // Rejects years outside 1..9999 and days past the month's end, such as 29 Feb of a year that is
  // not a leap year.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month)) return false;
  Result =
      static_cast<int32_t>(DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) - kEpochShift);
  return true;
}

int32_t EncodeDay(int Year, int Month, int Day) {
  int32_t R;
  if (!TryEncodeDay(Year, Month, Day, R)) throw EConvertError(u"Invalid argument to date encode");
  return R;
}

void DecodeDay(int32_t DayNumber, int& Year, int& Month, int& Day) {
  CivilFromDays(static_cast<int64_t>(DayNumber) + kEpochShift, Year, Month, Day);
}

int WeekdayMonday0(int32_t DayNumber) {
  // Day 0 (30 Dec 1899) was a Saturday: Monday-based index 5.
  int64_t W = (static_cast<int64_t>(DayNumber) + 5) % 7;
  // Example: day -6 gives (-1) % 7 = -1, corrected to 6, a Sunday.
  return static_cast<int>(W < 0 ? W + 7 : W);
}

int IsoWeekOfYear(int32_t DayNumber) {
  // The Thursday of the same ISO week decides the year; count weeks from that year's 1 Jan.
  int32_t Thursday = DayNumber - WeekdayMonday0(DayNumber) + 3;
  int Y, M, D;
  DecodeDay(Thursday, Y, M, D);
  int32_t Jan1 = EncodeDay(Y, 1, 1);
  // Example: when the week's Thursday is 4 Jan, the result is 3 / 7 + 1 = week 1.
  return (Thursday - Jan1) / 7 + 1;
}

int32_t FirstGridDay(int Year, int Month, int FirstWeekday) {
  int32_t First = EncodeDay(Year, Month, 1);
  // Example: a 1st that falls on Wednesday (2), with rows starting on Sunday (6), steps back (2 -
  // 6 + 7) % 7 = 3 days.
  int Back = (WeekdayMonday0(First) - FirstWeekday + 7) % 7;
  return First - Back;
}

int32_t AddMonths(int32_t DayNumber, int Months) {
  int Y, M, D;
  DecodeDay(DayNumber, Y, M, D);
  int Total = Y * 12 + (M - 1) + Months;
  int NY = Total / 12, NM = Total % 12 + 1;
  // Example: 31 Jan plus one month gives 28 or 29 Feb. A result outside years 1..9999 raises
  // EConvertError from EncodeDay.
  return EncodeDay(NY, NM, std::min(D, DaysInMonth(NY, NM)));
}

}  // namespace fmx::CalendarMath
