/*
 * Date and time helpers built on SysUtils' TDateTime and TTimeStamp. Values are decoded into parts
 * or into a timestamp. Where ordering or arithmetic matters, they are turned into one linear
 * millisecond count (Linear) and back (FromLinear), because a negative TDateTime stores its time
 * fraction in the opposite direction to its day. Step-based increments check both the start and
 * the result against the calendar range and raise EConvertError instead of wrapping.
 */
#include "platform/rtl/DateUtils.h"

#include <cmath>

namespace fmx {

namespace {

// A value as milliseconds on a straight line (the day count and time of a negative value
// point in opposite directions in TDateTime).
int64_t Linear(TDateTime V) {
  TTimeStamp T = DateTimeToTimeStamp(V);
  return static_cast<int64_t>(T.Date) * MSecsPerDay + T.Time;
}

TDateTime FromLinear(int64_t MS) {
  // C++ division truncates toward zero, so a negative remainder is moved up by one day: MS = -1
  // gives Days = -1 and Rest = MSecsPerDay - 1, the last millisecond of the previous day.
  int64_t Days = MS / MSecsPerDay, Rest = MS % MSecsPerDay;
  if (Rest < 0) {
    Rest += MSecsPerDay;
    --Days;
  }
  TTimeStamp T;
  T.Date = static_cast<int32_t>(Days);
  T.Time = static_cast<int32_t>(Rest);
  return TimeStampToDateTime(T);
}

template <class T>
int Cmp(T A, T B) {
  return A < B ? -1 : A > B ? 1 : 0;
}

}  // namespace

Word DaysInAMonth(Word Year, Word Month) {
  if (Month < 1 || Month > 12) throw EConvertError(SysConst::SDateEncodeError);
  return MonthDaysOf(Year, Month);
}

Word DaysInMonth(TDateTime Date) { return DaysInAMonth(YearOf(Date), MonthOf(Date)); }
Word DaysInAYear(Word Year) { return IsLeapYear(Year) ? 366 : 365; }

Word YearOf(TDateTime V) {
  Word Y, M, D;
  DecodeDate(V, Y, M, D);
  return Y;
}

Word MonthOf(TDateTime V) {
  Word Y, M, D;
  DecodeDate(V, Y, M, D);
  return M;
}

Word DayOf(TDateTime V) {
  Word Y, M, D;
  DecodeDate(V, Y, M, D);
  return D;
}

Word HourOf(TDateTime V) {
  Word H, N, S, MS;
  DecodeTime(V, H, N, S, MS);
  return H;
}

Word MinuteOf(TDateTime V) {
  Word H, N, S, MS;
  DecodeTime(V, H, N, S, MS);
  return N;
}

Word SecondOf(TDateTime V) {
  Word H, N, S, MS;
  DecodeTime(V, H, N, S, MS);
  return S;
}

Word MilliSecondOf(TDateTime V) {
  Word H, N, S, MS;
  DecodeTime(V, H, N, S, MS);
  return MS;
}

// Shifts DayOfWeek's numbers down by one, wrapping at the end: 1 gives (1 + 5) % 7 + 1 = 7, and 2
// gives 1.
Word DayOfTheWeek(TDateTime V) { return static_cast<Word>((DayOfWeek(V) + 5) % 7 + 1); }

// The timestamp keeps the day and sets the time to 0; trunc makes the result a whole day number.
TDateTime DateOf(TDateTime V) { return std::trunc(TimeStampToDateTime({0, DateTimeToTimeStamp(V).Date})); }
// Keeps the time and puts DateDelta in the day, so the day part drops out of the result.
TDateTime TimeOf(TDateTime V) { return TimeStampToDateTime({DateTimeToTimeStamp(V).Time, DateDelta}); }
TDateTime Today() { return Date(); }
TDateTime Yesterday() { return Date() - 1; }
TDateTime Tomorrow() { return Date() + 1; }
bool IsToday(TDateTime V) { return IsSameDay(V, Date()); }
bool IsSameDay(TDateTime V, TDateTime Basis) { return DateTimeToTimeStamp(V).Date == DateTimeToTimeStamp(Basis).Date; }

bool IsValidDate(Word Year, Word Month, Word Day) {
  TDateTime D;
  return TryEncodeDate(Year, Month, Day, D);
}

bool IsValidTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime T;
  return TryEncodeTime(Hour, Min, Sec, MSec, T);
}

bool TryEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Value) {
  TDateTime D, T;
  if (!TryEncodeDate(Year, Month, Day, D) || !TryEncodeTime(Hour, Min, Sec, MSec, T)) return false;
  // A negative day carries its time by subtraction: day -1 at 06:00 is -1 - 0.25 = -1.25.
  Value = D >= 0 ? D + T : D - T;
  return true;
}

TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime V;
  if (!TryEncodeDateTime(Year, Month, Day, Hour, Min, Sec, MSec, V)) {
    String Parts = IntToStr(Year) + u"/" + IntToStr(Month) + u"/" + IntToStr(Day) + u" " + IntToStr(Hour) + u":" +
                   IntToStr(Min) + u":" + IntToStr(Sec) + u"." + IntToStr(MSec);
    throw EConvertError(SysConst::SInvalidDateTime, {Parts});
  }
  return V;
}

void DecodeDateTime(TDateTime V, Word& Year, Word& Month, Word& Day, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  DecodeDate(V, Year, Month, Day);
  DecodeTime(V, Hour, Min, Sec, MSec);
}

namespace {
// V moved by Count steps of Unit milliseconds. The start must be a date and so must the result:
// anything else (an overflowing count included) raises rather than wraps.
TDateTime Step(TDateTime V, int64_t Count, int64_t Unit) {
  constexpr int64_t First = MSecsPerDay;                                   // 0001-01-01 00:00:00.000
  constexpr int64_t Last = (int64_t{MaxDateStamp} + 1) * MSecsPerDay - 1;  // 9999-12-31 23:59:59.999
  const TTimeStamp T = DateTimeToTimeStamp(V);
  int64_t Delta, MS;
  // The product and the sum are both checked for int64 overflow before the range test, so a huge
  // count raises instead of wrapping into range. Example: IncHour by 25 adds 90000000 ms, and
  // FromLinear splits the total back into a value one day and one hour later.
  if (!IsCalendarStamp(T) || __builtin_mul_overflow(Count, Unit, &Delta) ||
      __builtin_add_overflow(int64_t{T.Date} * MSecsPerDay + T.Time, Delta, &MS) || MS < First || MS > Last)
    throw EConvertError(SysConst::SDateEncodeError);
  return FromLinear(MS);
}
}  // namespace

TDateTime IncYear(TDateTime V, int NumberOfYears) {
  // No count past the calendar's 9999 years lands on it; the rest is IncMonth's.
  if (NumberOfYears > 9999 || NumberOfYears < -9999) throw EConvertError(SysConst::SDateEncodeError);
  // The bound also keeps the month count within int: 9999 * 12 = 119988.
  return IncMonth(V, NumberOfYears * 12);
}
TDateTime IncWeek(TDateTime V, int NumberOfWeeks) { return Step(V, NumberOfWeeks, int64_t{7} * MSecsPerDay); }
TDateTime IncDay(TDateTime V, int NumberOfDays) { return Step(V, NumberOfDays, MSecsPerDay); }
TDateTime IncHour(TDateTime V, int64_t N) { return Step(V, N, 3600000); }
TDateTime IncMinute(TDateTime V, int64_t N) { return Step(V, N, 60000); }
TDateTime IncSecond(TDateTime V, int64_t N) { return Step(V, N, 1000); }
TDateTime IncMilliSecond(TDateTime V, int64_t N) { return Step(V, N, 1); }

TDateTime StartOfTheMonth(TDateTime V) {
  Word Y, M, D;
  DecodeDate(V, Y, M, D);
  return EncodeDate(Y, M, 1);
}

TDateTime EndOfTheMonth(TDateTime V) {
  Word Y, M, D;
  DecodeDate(V, Y, M, D);
  // DaysInAMonth supplies the last day of the decoded month, and EndOfTheDay moves it to its final
  // millisecond.
  return EndOfTheDay(EncodeDate(Y, M, DaysInAMonth(Y, M)));
}

TDateTime StartOfTheDay(TDateTime V) { return DateOf(V); }
// Going through Linear makes this the last millisecond of the same day for negative dates too.
TDateTime EndOfTheDay(TDateTime V) { return FromLinear(Linear(DateOf(V)) + MSecsPerDay - 1); }

// Raw doubles misorder negative values: -1.5 (day -1, 12:00) is later than -1.25 (day -1, 06:00),
// yet it is smaller; the linear counts order them by time.
int CompareDateTime(TDateTime A, TDateTime B) { return Cmp(Linear(A), Linear(B)); }
int CompareDate(TDateTime A, TDateTime B) { return Cmp(DateTimeToTimeStamp(A).Date, DateTimeToTimeStamp(B).Date); }
// Only the milliseconds within the day are compared, whatever the dates.
int CompareTime(TDateTime A, TDateTime B) { return Cmp(DateTimeToTimeStamp(A).Time, DateTimeToTimeStamp(B).Time); }
bool SameDateTime(TDateTime A, TDateTime B) { return Linear(A) == Linear(B); }
bool SameDate(TDateTime A, TDateTime B) { return CompareDate(A, B) == 0; }

int64_t DaysBetween(TDateTime Now, TDateTime Then) {
  int64_t D = Linear(Now) - Linear(Then);
  // The absolute difference is cut to whole days: values 36 hours apart give 1, in either order.
  return (D < 0 ? -D : D) / MSecsPerDay;
}

}  // namespace fmx
