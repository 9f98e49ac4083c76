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

Word DayOfTheWeek(TDateTime V) { return static_cast<Word>((DayOfWeek(V) + 5) % 7 + 1); }

TDateTime DateOf(TDateTime V) { return std::trunc(TimeStampToDateTime({0, DateTimeToTimeStamp(V).Date})); }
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

TDateTime IncYear(TDateTime V, int NumberOfYears) { return IncMonth(V, NumberOfYears * 12); }
TDateTime IncWeek(TDateTime V, int NumberOfWeeks) { return IncDay(V, NumberOfWeeks * 7); }
TDateTime IncDay(TDateTime V, int NumberOfDays) { return FromLinear(Linear(V) + int64_t(NumberOfDays) * MSecsPerDay); }
TDateTime IncHour(TDateTime V, int64_t N) { return FromLinear(Linear(V) + N * 3600000); }
TDateTime IncMinute(TDateTime V, int64_t N) { return FromLinear(Linear(V) + N * 60000); }
TDateTime IncSecond(TDateTime V, int64_t N) { return FromLinear(Linear(V) + N * 1000); }
TDateTime IncMilliSecond(TDateTime V, int64_t N) { return FromLinear(Linear(V) + N); }

TDateTime StartOfTheMonth(TDateTime V) {
  Word Y, M, D;
  DecodeDate(V, Y, M, D);
  return EncodeDate(Y, M, 1);
}

TDateTime EndOfTheMonth(TDateTime V) {
  Word Y, M, D;
  DecodeDate(V, Y, M, D);
  return EndOfTheDay(EncodeDate(Y, M, DaysInAMonth(Y, M)));
}

TDateTime StartOfTheDay(TDateTime V) { return DateOf(V); }
TDateTime EndOfTheDay(TDateTime V) { return FromLinear(Linear(DateOf(V)) + MSecsPerDay - 1); }

int CompareDateTime(TDateTime A, TDateTime B) { return Cmp(Linear(A), Linear(B)); }
int CompareDate(TDateTime A, TDateTime B) { return Cmp(DateTimeToTimeStamp(A).Date, DateTimeToTimeStamp(B).Date); }
int CompareTime(TDateTime A, TDateTime B) { return Cmp(DateTimeToTimeStamp(A).Time, DateTimeToTimeStamp(B).Time); }
bool SameDateTime(TDateTime A, TDateTime B) { return Linear(A) == Linear(B); }
bool SameDate(TDateTime A, TDateTime B) { return CompareDate(A, B) == 0; }

int64_t DaysBetween(TDateTime Now, TDateTime Then) {
  int64_t D = Linear(Now) - Linear(Then);
  return (D < 0 ? -D : D) / MSecsPerDay;
}

}  // namespace fmx
