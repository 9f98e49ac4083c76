// The calendar on TDateTime (days since 30 Dec 1899), the platform clock, and FormatDateTime.
#include <algorithm>
#include <cmath>

#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {

constexpr Word DayTable[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                  {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
// Beyond these (31 Dec 9999 and 1 Jan 0001) nothing is a date; a time stamp is made only for values
// up to two days past them, so that its day count fits 32 bits.
constexpr double MaxDays = 2958465.0;
constexpr double MinDays = -693593.0;

}  // namespace

// ---------------------------------------------------------------------------------------------
TTimeStamp DateTimeToTimeStamp(TDateTime DateTime) {
  TTimeStamp R;
  if (!std::isfinite(DateTime) || DateTime > MaxDays + 2 || DateTime < MinDays - 2) return R;
  // The day and the time of day apart: both parts are exact, and the time alone is rounded to
  // the millisecond, halves away from zero, from the exact product of the fraction and the day's
  // length (the product of the whole value loses the bits below 1/32 ms at late dates). A time
  // that rounds to 24:00 is the next day's midnight, so date and time agree (23:59:59.9996 is
  // the next day); for a negative value the next day is the one before.
  double Day = std::trunc(DateTime);
  const double Frac = std::fabs(DateTime - Day);
  const double P = Frac * MSecsPerDay;
  double MS = std::round(P);
  if (MS - P == 0.5 && std::fma(Frac, MSecsPerDay, -P) < 0) MS -= 1;  // just below the half
  if (MS >= MSecsPerDay) {
    MS = 0;
    Day += DateTime < 0 ? -1 : 1;
  }
  R.Date = static_cast<int32_t>(DateDelta + Day);
  R.Time = static_cast<int32_t>(MS);
  return R;
}

bool IsCalendarDate(TDateTime V) { return IsCalendarStamp(DateTimeToTimeStamp(V)); }

TDateTime TimeStampToDateTime(const TTimeStamp& TimeStamp) {
  double Days = static_cast<double>(TimeStamp.Date) - DateDelta;
  double Frac = static_cast<double>(TimeStamp.Time) / MSecsPerDay;
  return Days < 0 ? Days - Frac : Days + Frac;
}

bool IsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

Word MonthDaysOf(Word Year, Word Month) {
  if (Month < 1 || Month > 12) return 0;
  return DayTable[IsLeapYear(Year) ? 1 : 0][Month - 1];
}

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > MonthDaysOf(Year, Month)) return false;
  int Days = Day;
  for (int I = 1; I < Month; ++I) Days += MonthDaysOf(Year, static_cast<Word>(I));
  int Y = Year - 1;
  Date = static_cast<double>(Y * 365 + Y / 4 - Y / 100 + Y / 400 + Days - DateDelta);
  return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
  TDateTime R;
  if (!TryEncodeDate(Year, Month, Day, R)) throw EConvertError(SysConst::SDateEncodeError);
  return R;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
  if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
  Time = (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime R;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, R)) throw EConvertError(SysConst::STimeEncodeError);
  return R;
}

namespace {

// The date of a day number as a time stamp counts them (1 is 0001-01-01).
bool DecodeDays(int T, Word& Year, Word& Month, Word& Day, Word& DOW) {
  constexpr int D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
  if (T < 1 || T > MaxDateStamp) {
    Year = Month = Day = DOW = 0;
    return false;
  }
  DOW = static_cast<Word>(T % 7 + 1);
  --T;
  int Y = 1 + 400 * (T / D400);
  T %= D400;
  int I = T / D100, D = T % D100;
  if (I == 4) {
    --I;
    D += D100;
  }
  Y += I * 100;
  I = D / D4;
  D %= D4;
  Y += I * 4;
  I = D / D1;
  D %= D1;
  if (I == 4) {
    --I;
    D += D1;
  }
  Y += I;
  // D is the day of the year from 0. Every month has at most 31 days, so the month (from 0) is
  // D / 32 or the one after it.
  static constexpr int kDaysBefore[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                             {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
  const bool Leap = IsLeapYear(static_cast<Word>(Y));
  const int* Before = kDaysBefore[Leap];
  int M = D / 32;
  if (D >= Before[M + 1]) ++M;
  Year = static_cast<Word>(Y);
  Month = static_cast<Word>(M + 1);
  Day = static_cast<Word>(D - Before[M] + 1);
  return Leap;
}

}  // namespace

bool DecodeDateFully(TDateTime Date, Word& Year, Word& Month, Word& Day, Word& DOW) {
  return DecodeDays(DateTimeToTimeStamp(Date).Date, Year, Month, Day, DOW);
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
  Word DOW;
  DecodeDateFully(Date, Year, Month, Day, DOW);
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  int32_t MS = DateTimeToTimeStamp(Time).Time;
  Hour = static_cast<Word>(MS / 3600000);
  MS %= 3600000;
  Min = static_cast<Word>(MS / 60000);
  MS %= 60000;
  Sec = static_cast<Word>(MS / 1000);
  MSec = static_cast<Word>(MS % 1000);
}

int DayOfWeek(TDateTime Date) {
  int T = DateTimeToTimeStamp(Date).Date;
  return ((T % 7) + 7) % 7 + 1;
}

void IncAMonth(Word& Year, Word& Month, Word& Day, int NumberOfMonths) {
  int Y = Year + NumberOfMonths / 12;
  int M = Month + NumberOfMonths % 12;
  if (M < 1) {
    M += 12;
    --Y;
  } else if (M > 12) {
    M -= 12;
    ++Y;
  }
  Year = static_cast<Word>(std::clamp(Y, 0, 65535));
  Month = static_cast<Word>(M);
  Word Last = MonthDaysOf(Year, Month);
  if (Day > Last) Day = Last;
}

TDateTime IncMonth(TDateTime Date, int NumberOfMonths) {
  // The date and the time as they read, rounded once: a time that reads as the next midnight
  // moves with the next day.
  const TTimeStamp TS = DateTimeToTimeStamp(Date);
  Word Y, M, D, DOW;
  DecodeDays(TS.Date, Y, M, D, DOW);
  if (Y == 0) throw EConvertError(SysConst::SDateEncodeError);
  IncAMonth(Y, M, D, NumberOfMonths);
  return TimeStampToDateTime({TS.Time, DateDelta + static_cast<int32_t>(EncodeDate(Y, M, D))});
}

void ReplaceTime(TDateTime& DateTime, TDateTime NewTime) {
  double Whole = std::trunc(DateTime);
  double Frac = std::fabs(NewTime - std::trunc(NewTime));
  DateTime = Whole >= 0 ? Whole + Frac : Whole - Frac;
}

void ReplaceDate(TDateTime& DateTime, TDateTime NewDate) {
  double Frac = std::fabs(DateTime - std::trunc(DateTime));
  double Whole = std::trunc(NewDate);
  DateTime = Whole >= 0 ? Whole + Frac : Whole - Frac;
}

TDateTime Now() { return TPlatformClock::Now(); }
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() {
  double N = Now();
  return N - std::trunc(N);
}

Word CurrentYear() {
  Word Y, M, D;
  DecodeDate(Now(), Y, M, D);
  return Y;
}

// ---------------------------------------------------------------------------------------------
// FormatDateTime
namespace {

class TDateTimeFormatter {
 public:
  TDateTimeFormatter(TDateTime DT, const TFormatSettings& FS) : FFS(FS) {
    const TTimeStamp TS = DateTimeToTimeStamp(DT);  // one rounding for the date and the time
    DecodeDays(TS.Date, FYear, FMonth, FDay, FDOW);
    FHour = static_cast<Word>(TS.Time / 3600000);
    FMin = static_cast<Word>(TS.Time / 60000 % 60);
    FSec = static_cast<Word>(TS.Time / 1000 % 60);
    FMSec = static_cast<Word>(TS.Time % 1000);
  }

  bool IsDate() const { return FYear != 0; }

  // The text made so far. Short results are built in place and become a string once.
  String Take() { return FSpilled ? std::move(FMore) : String(FBuf, FLen); }

  // Locale formats may contain tokens that expand again; two levels are followed.
  void Append(const String& F, int Level) {
    if (Level >= 2) return;
    Char LastToken = u' ';
    bool Use12 = false;
    std::size_t I = 0;
    while (I < F.size()) {
      const Char Starter = F[I++];
      const Char Folded = Starter | 0x20;  // letters in lower case
      if (!(Folded >= u'a' && Folded <= u'z') && Starter != u'/' && Starter != u':' && Starter != u'\'' &&
          Starter != u'"') {
        Put(Starter);  // a literal character: separators between the fields
        continue;
      }
      if (Starter == u'\'' || Starter == u'"') {
        std::size_t E = F.find(Starter, I);
        Put(F.data() + I, (E == String::npos ? F.size() : E) - I);
        I = E == String::npos ? F.size() : E + 1;
        continue;
      }
      Char Token = Starter >= u'a' && Starter <= u'z' ? static_cast<Char>(Starter - 32) : Starter;  // inline UpCase
      if (Token >= u'A' && Token <= u'Z') {
        if (Token == u'M' && LastToken == u'H') Token = u'N';
        LastToken = Token;
      }
      auto Count = [&] {
        int N = 1;
        while (I < F.size() && F[I] == Starter) {
          ++N;
          ++I;
        }
        return N;
      };
      switch (Token) {
        case u'Y': {
          int N = Count();
          if (N <= 2) AppendNumber(FYear % 100, 2);
          else AppendNumber(FYear, 4);
          break;
        }
        case u'M': {
          int N = Count();
          if (N <= 2) AppendNumber(FMonth, N);
          else if (FMonth >= 1) Put(N == 3 ? FFS.ShortMonthNames[FMonth] : FFS.LongMonthNames[FMonth]);
          break;
        }
        case u'D': {
          int N = Count();
          if (N <= 2) AppendNumber(FDay, N);
          else if (N == 3) Put(DayName(false));
          else if (N == 4) Put(DayName(true));
          else if (N == 5) Append(FFS.ShortDateFormat, Level + 1);
          else Append(FFS.LongDateFormat, Level + 1);
          break;
        }
        case u'H': {
          int N = Count();
          if (!Use12) Use12 = AmPmFollows(F, I);
          int H = FHour;
          if (Use12) {
            if (H == 0) H = 12;
            else if (H > 12) H -= 12;
          }
          AppendNumber(H, std::min(N, 2));
          break;
        }
        case u'N':
          AppendNumber(FMin, std::min(Count(), 2));
          break;
        case u'S':
          AppendNumber(FSec, std::min(Count(), 2));
          break;
        case u'Z':
          AppendNumber(FMSec, std::min(Count(), 3));
          break;
        case u'T':
          Append(Count() == 1 ? FFS.ShortTimeFormat : FFS.LongTimeFormat, Level + 1);
          break;
        case u'C':
          Count();
          Append(FFS.ShortDateFormat, Level + 1);
          if (FHour || FMin || FSec || FMSec) {
            Put(u' ');
            Append(FFS.LongTimeFormat, Level + 1);
          }
          break;
        case u'A':
          if (AmPm(F, I)) Use12 = true;
          break;
        case u'/':
          if (FFS.DateSeparator) Put(FFS.DateSeparator);
          break;
        case u':':
          if (FFS.TimeSeparator) Put(FFS.TimeSeparator);
          break;
        default:
          Put(Starter);
          break;
      }
    }
  }

 private:
  static constexpr std::size_t InPlace = 64;

  void Put(Char C) {
    if (!FSpilled && FLen < InPlace) FBuf[FLen++] = C;
    else Spill().push_back(C);
  }
  void Put(const Char* P, std::size_t N) {
    if (!FSpilled && FLen + N <= InPlace) {
      std::copy(P, P + N, FBuf + FLen);
      FLen += N;
    } else Spill().append(P, N);
  }
  void Put(const String& S) { Put(S.data(), S.size()); }
  String& Spill() {  // a long result continues in a string
    if (!FSpilled) {
      FMore.assign(FBuf, FLen);
      FSpilled = true;
    }
    return FMore;
  }

  // Appends V with at least Digits digits, without building a string of its own.
  void AppendNumber(int V, int Digits) {
    Char Buf[16];
    Char* E = Buf + 16;
    Char* B = E;
    if (V >= 0 && V < 100 && Digits <= 2) {  // days, months, hours and the like
      *--B = static_cast<Char>(u'0' + V % 10);
      if (V >= 10 || Digits == 2) *--B = static_cast<Char>(u'0' + V / 10);
      Put(B, static_cast<std::size_t>(E - B));
      return;
    }
    const bool Negative = V < 0;
    unsigned U = Negative ? 0u - static_cast<unsigned>(V) : static_cast<unsigned>(V);
    do {
      *--B = static_cast<Char>(u'0' + U % 10);
      U /= 10;
    } while (U > 0);
    while (E - B < Digits && B > Buf + 1) *--B = u'0';
    if (Negative) *--B = u'-';
    Put(B, static_cast<std::size_t>(E - B));
  }

  String DayName(bool Long) const {
    if (FYear == 0) return String();
    return Long ? FFS.LongDayNames[FDOW] : FFS.ShortDayNames[FDOW];
  }

  static bool StartsNoCase(const String& F, std::size_t At, const char16_t* Word) {
    for (std::size_t K = 0; Word[K]; ++K)
      if (At + K >= F.size() || UpCase(F[At + K]) != Word[K]) return false;
    return true;
  }

  // Whether the hour at this point is shown on a 12-hour clock: an AM/PM token comes before the
  // next hour token (the first unquoted "a" decides).
  static bool AmPmFollows(const String& F, std::size_t From) {
    bool Quoted = false;
    for (std::size_t P = From; P < F.size(); ++P) {
      Char C = F[P];
      if (C == u'\'' || C == u'"') Quoted = !Quoted;
      else if (Quoted) continue;
      else if (C == u'a' || C == u'A')
        return StartsNoCase(F, P, u"AM/PM") || StartsNoCase(F, P, u"A/P") || StartsNoCase(F, P, u"AMPM");
      else if (C == u'h' || C == u'H') return false;
    }
    return false;
  }

  // The "a" tokens at F[I - 1]: am/pm, a/p, ampm (the locale's designators), aaaa and aaa (day
  // names). Answers whether it was an AM/PM token; a lone "a" is copied.
  bool AmPm(const String& F, std::size_t& I) {
    const std::size_t P = I - 1;
    const bool PM = FHour >= 12;
    if (StartsNoCase(F, P, u"AM/PM")) {
      Put(F.data() + (PM ? P + 3 : P), 2);
      I = P + 5;
      return true;
    }
    if (StartsNoCase(F, P, u"A/P")) {
      Put(F[PM ? P + 2 : P]);
      I = P + 3;
      return true;
    }
    if (StartsNoCase(F, P, u"AMPM")) {
      Put(PM ? FFS.TimePMString : FFS.TimeAMString);
      I = P + 4;
      return true;
    }
    if (StartsNoCase(F, P, u"AAAA")) {
      Put(DayName(true));
      I = P + 4;
      return false;
    }
    if (StartsNoCase(F, P, u"AAA")) {
      Put(DayName(false));
      I = P + 3;
      return false;
    }
    Put(F[P]);
    return false;
  }

  const TFormatSettings& FFS;
  Word FYear = 0, FMonth = 0, FDay = 0, FDOW = 0, FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
  Char FBuf[InPlace];
  std::size_t FLen = 0;
  bool FSpilled = false;
  String FMore;
};

}  // namespace

void DateTimeToString(String& Result, const String& Format, TDateTime DateTime, const TFormatSettings& FS) {
  TDateTimeFormatter F(DateTime, FS);
  if (!F.IsDate()) {  // no date: no text, rather than zeros or a year past 9999
    Result.clear();
    return;
  }
  static const String Default = u"C";
  F.Append(Format.empty() ? Default : Format, 0);  // both lvalues: the format is not copied
  Result = F.Take();
}

void DateTimeToString(String& Result, const String& Format, TDateTime DateTime) {
  DateTimeToString(Result, Format, DateTime, FormatSettings);
}

String FormatDateTime(const String& Format, TDateTime DateTime, const TFormatSettings& FS) {
  String R;
  DateTimeToString(R, Format, DateTime, FS);
  return R;
}

String FormatDateTime(const String& Format, TDateTime DateTime) {
  return FormatDateTime(Format, DateTime, FormatSettings);
}

String DateToStr(TDateTime Date, const TFormatSettings& FS) { return FormatDateTime(FS.ShortDateFormat, Date, FS); }
String DateToStr(TDateTime Date) { return DateToStr(Date, FormatSettings); }
String TimeToStr(TDateTime Time, const TFormatSettings& FS) { return FormatDateTime(FS.LongTimeFormat, Time, FS); }
String TimeToStr(TDateTime Time) { return TimeToStr(Time, FormatSettings); }
String DateTimeToStr(double V, const TFormatSettings& FS) { return FormatDateTime(u"c", V, FS); }
String DateTimeToStr(double V) { return DateTimeToStr(V, FormatSettings); }

}  // namespace fmx
