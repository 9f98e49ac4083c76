// Dates and times: the day count and its parts, negative values, month arithmetic, the platform
// clock, FormatDateTime over every token, and the locales' settings.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <iomanip>

#include "RtlTestSupport.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Math.h"

using namespace fmx;
using rtltest::U8;

class DateTime : public rtltest::RtlTest {};

// Serial 0 is 30 Dec 1899, and DayOfWeek runs from 1 = Sunday to 7 = Saturday. Trace for 1 Mar
// 1900: 30 and 31 Dec are 0 and 1, 1 Jan is 2, and 1 Feb is 2 + 31 = 33. With no 29 Feb in 1900, 1
// Mar is 33 + 28 = 61.
TEST_F(DateTime, DaysCountFrom30December1899) {
  struct Case {
    Word Y, M, D;
    double Serial;
    int DOW;
  } Cases[] = {
      {1899, 12, 30, 0, 7},   {1899, 12, 31, 1, 1},       {1900, 3, 1, 61, 5},
      {2000, 1, 1, 36526, 7}, {2024, 3, 5, 45356, 3},     {2025, 1, 1, 45658, 4},
      {1, 1, 1, -693593, 2},  {9999, 12, 31, 2958465, 6}, {1800, 2, 28, -36464, 6},
  };
  for (const auto& C : Cases) {
    EXPECT_DOUBLE_EQ(EncodeDate(C.Y, C.M, C.D), C.Serial) << C.Y << "-" << C.M << "-" << C.D;
    Word Y, M, D;
    DecodeDate(C.Serial, Y, M, D);
    // Each date is packed into one integer, 2024-3-5 as 20240305, so a mismatch prints as a single
    // readable number.
    EXPECT_EQ(Y * 10000 + M * 100 + D, C.Y * 10000 + C.M * 100 + C.D) << C.Serial;
    EXPECT_EQ(DayOfWeek(C.Serial), C.DOW) << C.Serial;
  }
}

// Covers all 2958465 + 693593 + 1 = 3652059 days of the years 1 to 9999.
TEST_F(DateTime, EveryDayFrom0001To9999DecodesToTheNextCalendarDay) {
  // A walk through the calendar day by day, beside the decoder.
  Word Y = 1, M = 1, D = 1;
  // Serial stays a whole number, which a double holds exactly over this range.
  for (double Serial = -693593; Serial <= 2958465; ++Serial) {
    Word DY, DM, DD;
    DecodeDate(Serial, DY, DM, DD);
    // ASSERT stops at the first wrong day instead of reporting millions of follow-on failures.
    ASSERT_EQ(DY * 10000 + DM * 100 + DD, Y * 10000 + M * 100 + D) << Serial;
    // The reference calendar advances by DaysInAMonth, so this walk also depends on the leap year
    // rule of DaysInAMonth.
    if (++D > DaysInAMonth(Y, M)) {
      D = 1;
      if (++M > 12) {
        M = 1;
        ++Y;
      }
    }
  }
}

// The whole part, truncated toward zero, gives the date, and the absolute value of the fraction
// gives the time. IncDay(-1.25) gives 0.25, not -0.25: both decode to 30 Dec 06:00, and the step
// returns the positive form.
TEST_F(DateTime, NegativeValuesKeepTheDateWholeAndTheTimeAbsolute) {
  Word Y, M, D, H, N, S, MS;
  DecodeDateTime(-1.25, Y, M, D, H, N, S, MS);  // one day back, a quarter day in
  EXPECT_EQ(std::make_tuple(Y, M, D, H, N), std::make_tuple(1899, 12, 29, 6, 0));
  DecodeDateTime(-0.75, Y, M, D, H, N, S, MS);  // the whole part is 0: 30 Dec, 18:00
  EXPECT_EQ(std::make_tuple(Y, M, D, H, N), std::make_tuple(1899, 12, 30, 18, 0));
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  EXPECT_DOUBLE_EQ(IncDay(-1.25), 0.25);
  EXPECT_DOUBLE_EQ(IncHour(-1.25, 24), 0.25);
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", -1.25), u"1899-12-29 06:00");
  // -693594 is one day before -693593, the serial of 0001-01-01.
  DecodeDate(-693594.0, Y, M, D);  // before 1 Jan 0001: no date
  // Word is unsigned, so a zero sum means all three parts were set to 0.
  EXPECT_EQ(Y + M + D, 0);
  DecodeDate(NaN, Y, M, D);
  EXPECT_EQ(Y + M + D, 0);
}

TEST_F(DateTime, EncodingRejectsImpossibleDatesAndTimes) {
  struct Case {
    Word Y, M, D;
  } Bad[] = {{2023, 2, 29}, {2024, 2, 30}, {2024, 4, 31}, {2024, 13, 1},
             {2024, 0, 1},  {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& C : Bad) {
    TDateTime V = 123;
    EXPECT_FALSE(TryEncodeDate(C.Y, C.M, C.D, V)) << C.Y << "-" << C.M << "-" << C.D;
    // A failed TryEncodeDate leaves its output untouched.
    EXPECT_EQ(V, 123);
  }
  TDateTime V;
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, V));
  EXPECT_TRUE(TryEncodeTime(23, 59, 59, 999, V));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, V));
  EXPECT_FALSE(TryEncodeTime(1, 60, 0, 0, V));
  EXPECT_FALSE(TryEncodeTime(1, 0, 0, 1000, V));
  try {
    EncodeDate(2023, 2, 29);
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Invalid argument to date encode");
  }
  try {
    EncodeTime(24, 0, 0, 0);
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Invalid argument to time encode");
  }
}

// Times round to the nearest whole millisecond. 0.9999999954 of a day is 86399999.60 ms, which
// rounds to 86400000, a full day, so the date moves to the 6th and the hour reads 0.
TEST_F(DateTime, TimesRoundToWholeMilliseconds) {
  Word H, N, S, MS;
  DecodeTime(EncodeTime(14, 7, 9, 45), H, N, S, MS);
  EXPECT_EQ(std::make_tuple(H, N, S, MS), std::make_tuple(14, 7, 9, 45));
  // 23:59:59.9996 is the next day at midnight, date and time agreeing.
  TDateTime AlmostMidnight = EncodeDate(2024, 3, 5) + 0.9999999954;
  EXPECT_EQ(DayOf(AlmostMidnight), 6);
  EXPECT_EQ(HourOf(AlmostMidnight), 0);
}

// Values whose time lies within a hair of half a millisecond (late and early dates, negative
// ones before 30 Dec 1899, near midnight) read the same through every conversion to their parts:
// what the exact value rounds to, the day and the time rounded once.
TEST_F(DateTime, EveryConversionToPartsRoundsAlike) {
  struct Case {
    double V;
    const char* Want;
  } Cases[] = {
      {45000.386889832174, "2023-03-15 09:17:07.281"},  // 07.2814999..., whose product reads .2815
      {2958465.175859346, "9999-12-31 04:13:14.247"},
      {2958465.5775608737, "9999-12-31 13:51:41.259"},
      {-693593.3366780266, "0001-01-01 08:04:48.981"},
      {-1.6049698090277777, "1899-12-29 14:31:09.391"},
      {0.21556767939814814, "1899-12-30 05:10:25.047"},
      {100000.44941993634, "2173-10-14 10:47:09.882"},
      {-500000.59531697334, "0531-01-16 14:17:15.386"},
      {45000.99999999999, "2023-03-16 00:00:00.000"},  // 23:59:59.9999...: the next midnight
      {45000.99999999422, "2023-03-16 00:00:00.000"},  // 23:59:59.999501
      {45000.99999999420, "2023-03-15 23:59:59.999"},  // 23:59:59.999499
      {-1.9999999999999998, "1899-12-28 00:00:00.000"},
      {-1.999999994224537, "1899-12-28 00:00:00.000"},
      {-0.9999999999, "1899-12-29 00:00:00.000"},
      {-693593.9999999885, "0001-01-01 23:59:59.999"},
      {2958465.9999999884, "9999-12-31 23:59:59.999"},
      {-693593.0, "0001-01-01 00:00:00.000"},
  };
  // Fmt and the snprintf layout in Parts match, so formatted text and decoded parts compare as the
  // same string.
  const String Fmt = u"yyyy-mm-dd hh:nn:ss.zzz";
  auto Parts = [](Word Y, Word M, Word D, Word H, Word N, Word S, Word MS) {
    char B[64];
    std::snprintf(B, sizeof B, "%04d-%02d-%02d %02d:%02d:%02d.%03d", Y, M, D, H, N, S, MS);
    return std::string(B);
  };
  for (const Case& C : Cases) {
    // 17 significant digits print the double exactly enough to type the failing value back in.
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << C.V);
    EXPECT_EQ(U8(FormatDateTime(Fmt, C.V)), C.Want);
    Word Y, M, D, H, N, S, MS;
    DecodeDateTime(C.V, Y, M, D, H, N, S, MS);
    EXPECT_EQ(Parts(Y, M, D, H, N, S, MS), C.Want);
    Word Y2, M2, D2, H2, N2, S2, MS2;
    // Date and time taken apart must agree with the joint decode: for 45000.99999999999, DateOf
    // must already give the next day, because the time rounds up to midnight.
    DecodeDate(DateOf(C.V), Y2, M2, D2);
    DecodeTime(TimeOf(C.V), H2, N2, S2, MS2);
    EXPECT_EQ(Parts(Y2, M2, D2, H2, N2, S2, MS2), C.Want);
    // A zero step must give back a value that formats the same, so the step has to round as the
    // decoders do.
    EXPECT_EQ(U8(FormatDateTime(Fmt, IncMilliSecond(C.V, 0))), C.Want);
    const TDateTime Again = EncodeDateTime(Y, M, D, H, N, S, MS);
    EXPECT_EQ(U8(FormatDateTime(Fmt, Again)), C.Want);
    // Re-encoding the decoded parts must land on the same millisecond as the input.
    EXPECT_TRUE(SameDateTime(C.V, Again));
    // IncMonth past year 9999 raises, so the last year is skipped. No case falls on 29 February,
    // so a year later keeps the day, and only the first four characters change.
    if (Y < 9999) {  // a year on: the same day and time
      std::string Later = C.Want;
      Later.replace(0, 4, Parts(Y + 1, 1, 1, 0, 0, 0, 0).substr(0, 4));
      EXPECT_EQ(U8(FormatDateTime(Fmt, IncMonth(C.V, 12))), Later);
    }
  }
}

// The day is cut to the last day of the new month, so 31 Jan plus one month is 29 Feb 2024. The
// time is kept as a positive fraction: -1.25 is 29 Dec 1899 06:00, and one month on is 29 Jan 1900
// plus 0.25.
TEST_F(DateTime, IncMonthCutsTheDayToTheNewMonthAndKeepsTheTime) {
  struct Case {
    double From;
    int Months;
    double Want;
  } Cases[] = {
      {EncodeDate(2024, 1, 31), 1, EncodeDate(2024, 2, 29)},
      {EncodeDate(2024, 3, 31), -1, EncodeDate(2024, 2, 29)},
      {EncodeDate(2024, 1, 15), -13, EncodeDate(2022, 12, 15)},
      {EncodeDate(2024, 12, 31), 1, EncodeDate(2025, 1, 31)},
      {EncodeDate(2024, 2, 29), 12, EncodeDate(2025, 2, 28)},
      {EncodeDate(2024, 3, 5) + 0.25, 1, EncodeDate(2024, 4, 5) + 0.25},
      {-1.25, 1, EncodeDate(1900, 1, 29) + 0.25},
  };
  for (const auto& C : Cases) EXPECT_DOUBLE_EQ(IncMonth(C.From, C.Months), C.Want) << C.From << " " << C.Months;
  // 1 Dec 9999 plus a month would be year 10000, which is beyond the calendar.
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
}

TEST_F(DateTime, CalendarOfMonthsAndLeapYears) {
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2100, 2), 28);
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_THROW(DaysInAMonth(2023, 13), EConvertError);
  // DayOfTheWeek counts from Monday = 1, unlike DayOfWeek above, which counts from Sunday = 1.
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 4)), 1);  // Monday, ISO numbering
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 10)), 7);
  EXPECT_DOUBLE_EQ(StartOfTheMonth(EncodeDate(2024, 2, 17) + 0.5), EncodeDate(2024, 2, 1));
  // EndOfTheMonth gives the last millisecond of the month, not the start of the next one.
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", EndOfTheMonth(EncodeDate(2024, 2, 17))),
            u"2024-02-29 23:59:59.999");
  EXPECT_TRUE(SameDate(EncodeDate(2024, 2, 17) + 0.1, EncodeDate(2024, 2, 17) + 0.9));
  // The argument order does not matter, and February 2024 has 29 days.
  EXPECT_EQ(DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 2, 1)), 29);
}

TEST_F(DateTime, NowDateAndTimeReadThePlatformClock) {
  EXPECT_DOUBLE_EQ(Now(), rtltest::ClockStart);
  // 90 minutes in milliseconds, which as a fraction of a day is 1.5 / 24.
  TPlatformClock::Advance(90 * 60 * 1000);
  EXPECT_DOUBLE_EQ(Now(), rtltest::ClockStart + 1.5 / 24);
  // Date() is the whole part of Now() and Time() is its fraction. 13:30 after the 90-minute
  // advance means the clock started at noon on day 45823, which is 15 June 2025.
  EXPECT_DOUBLE_EQ(Date(), 45823);
  EXPECT_DOUBLE_EQ(Time(), 13.5 / 24);
  EXPECT_EQ(CurrentYear(), 2025);
  EXPECT_TRUE(IsToday(EncodeDate(2025, 6, 15)));
}

// Tuesday 5 March 2024, 14:07:09.045.
static const double Sample = 45356.0 + (14 * 3600000.0 + 7 * 60000.0 + 9 * 1000.0 + 45) / 86400000.0;

// A letter or a run of the same letter forms a token. An m directly after h means minutes, and a
// lone y prints two digits. Quoted text is copied, and an unclosed quote runs to the end. "c" at
// midnight prints the date alone.
TEST_F(DateTime, FormatDateTimeTokens) {
  struct Case {
    const char16_t* Fmt;
    double V;
    const char16_t* Want;
  } Cases[] = {
      {u"c", Sample, u"3/5/2024 2:07:09 PM"},
      {u"c", 45356, u"3/5/2024"},  // midnight: the date alone
      {u"", Sample, u"3/5/2024 2:07:09 PM"},
      {u"d|dd|ddd|dddd", Sample, u"5|05|Tue|Tuesday"},
      {u"ddddd", Sample, u"3/5/2024"},
      {u"dddddd", Sample, u"Tuesday, March 5, 2024"},
      {u"m|mm|mmm|mmmm", Sample, u"3|03|Mar|March"},
      {u"yy|yyyy|y", Sample, u"24|2024|24"},
      {u"h|hh|n|nn|s|ss", Sample, u"14|14|7|07|9|09"},
      {u"z|zzz", Sample, u"45|045"},
      {u"t|tt", Sample, u"2:07 PM|2:07:09 PM"},
      {u"h:mm", Sample, u"14:07"},  // m after h: minutes
      {u"mm/dd hh:mm", Sample, u"03/05 14:07"},
      {u"h am/pm|hh AM/PM|h a/p|h A/P|h:nn ampm", Sample, u"2 pm|02 PM|2 p|2 P|2:07 PM"},
      {u"h:nn am/pm", EncodeTime(0, 5, 0, 0), u"12:05 am"},
      {u"h:nn am/pm", EncodeTime(12, 0, 0, 0), u"12:00 pm"},
      {u"hh:nn", EncodeTime(0, 5, 0, 0), u"00:05"},
      {u"aaa aaaa", Sample, u"Tue Tuesday"},
      {u"yyyy/mm/dd", Sample, u"2024/03/05"},
      {u"'Year' yyyy, \"d\" d", Sample, u"Year 2024, d 5"},
      {u"dd-mmm-yy", EncodeDate(2005, 1, 9), u"09-Jan-05"},
      {u"x q [yyyy] #", Sample, u"x q [2024] #"},  // other characters are copied
      {u"'unclosed yyyy", Sample, u"unclosed yyyy"},
      {u"a", Sample, u"a"},
      {u"d\u00e9 mmmm \u00e0 hh", Sample, u"5\u00e9 March \u00e0 14"},  // letters outside ASCII are copied
      // A result longer than the formatter builds in place continues whole.
      {u"dddd dddd dddd dddd dddd dddd dddd dddd yyyy-mm-dd 'literal text past the end' hh:nn:ss", Sample,
       u"Tuesday Tuesday Tuesday Tuesday Tuesday Tuesday Tuesday Tuesday 2024-03-05 literal text past the end "
       u"14:07:09"},
  };
  for (const auto& C : Cases) EXPECT_EQ(FormatDateTime(C.Fmt, C.V), C.Want) << U8(C.Fmt);
}

// The '/' in a format stands for the locale's date separator, so "d/m" prints "5.3" under de-DE; t
// is the short time format.
TEST_F(DateTime, FormatDateTimeInOtherLocales) {
  struct Case {
    const char16_t* Locale;
    const char16_t* Fmt;
    const char16_t* Want;
  } Cases[] = {
      {u"de-DE", u"c", u"05.03.2024 14:07:09"}, {u"de-DE", u"dddddd", u"Dienstag, 5. März 2024"},
      {u"de-DE", u"ddd dd mmm", u"Di 05 Mär"},  {u"de-DE", u"d/m t", u"5.3 14:07"},
      {u"fr-FR", u"c", u"05/03/2024 14:07:09"}, {u"fr-FR", u"dddddd", u"mardi 5 mars 2024"},
      {u"fr-FR", u"mmmm yyyy", u"mars 2024"},   {u"en-GB", u"ddddd", u"05/03/2024"},
      {u"en-US", u"c", u"3/5/2024 2:07:09 PM"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(FormatDateTime(C.Fmt, Sample, TFormatSettings::Create(C.Locale)), C.Want)
        << U8(C.Locale) << " " << U8(C.Fmt);
}

TEST_F(DateTime, DateToStrAndTimeToStrUseTheGlobalSettings) {
  EXPECT_EQ(DateToStr(Sample), u"3/5/2024");
  EXPECT_EQ(TimeToStr(Sample), u"2:07:09 PM");
  // At exactly midnight, DateTimeToStr prints the date alone.
  EXPECT_EQ(DateTimeToStr(45356), u"3/5/2024");
  FormatSettings.ShortDateFormat = u"yyyy-mm-dd";
  FormatSettings.LongTimeFormat = u"hh:nn";
  // DateTimeToStr joins the short date format and the long time format.
  EXPECT_EQ(DateTimeToStr(Sample), u"2024-03-05 14:07");
  // A format that names itself again stops after two levels instead of looping.
  FormatSettings.ShortDateFormat = u"c";
  // ShortDateFormat "c" expands to a format that contains ShortDateFormat again.
  EXPECT_NO_THROW(DateTimeToStr(Sample));
}

// The name arrays are indexed from 1, so month index 13 and day index 0 raise ERangeError. Day
// name 1 is Sunday, as with DayOfWeek.
TEST_F(DateTime, FormatSettingsDefaultsAreFixedUsEnglish) {
  const TFormatSettings& F = FormatSettings;
  EXPECT_EQ(F.ShortDateFormat, u"M/d/yyyy");
  EXPECT_EQ(F.LongDateFormat, u"dddd, MMMM d, yyyy");
  EXPECT_EQ(F.ShortTimeFormat, u"h:nn AMPM");
  EXPECT_EQ(F.LongTimeFormat, u"h:nn:ss AMPM");
  EXPECT_EQ(F.DateSeparator, u'/');
  EXPECT_EQ(F.TimeSeparator, u':');
  EXPECT_EQ(F.DecimalSeparator, u'.');
  EXPECT_EQ(F.ThousandSeparator, u',');
  EXPECT_EQ(F.TimeAMString, u"AM");
  EXPECT_EQ(F.ShortMonthNames[1], u"Jan");
  EXPECT_EQ(F.LongMonthNames[12], u"December");
  EXPECT_EQ(F.ShortDayNames[1], u"Sun");
  EXPECT_EQ(F.LongDayNames[7], u"Saturday");
  EXPECT_EQ(F.TwoDigitYearCenturyWindow, 50);
  EXPECT_THROW(F.ShortMonthNames[13], ERangeError);
  EXPECT_THROW(F.LongDayNames[0], ERangeError);
  EXPECT_TRUE(TFormatSettings::Create(u"") == TFormatSettings::Create());
}

TEST_F(DateTime, FormatSettingsOfNamedLocales) {
  TFormatSettings Us = TFormatSettings::Create(u"en-US");
  EXPECT_EQ(Us.ShortDateFormat, FormatSettings.ShortDateFormat);
  EXPECT_EQ(Us.LongDateFormat, FormatSettings.LongDateFormat);
  EXPECT_EQ(Us.ShortTimeFormat, FormatSettings.ShortTimeFormat);
  EXPECT_EQ(Us.LongTimeFormat, FormatSettings.LongTimeFormat);
  EXPECT_TRUE(Us.LongMonthNames == FormatSettings.LongMonthNames);
  EXPECT_TRUE(Us.ShortDayNames == FormatSettings.ShortDayNames);

  // An underscore between language and region is accepted as well as a hyphen.
  TFormatSettings De = TFormatSettings::Create(u"de_DE");
  EXPECT_EQ(De.ShortDateFormat, u"dd.MM.yyyy");
  EXPECT_EQ(De.LongTimeFormat, u"hh:nn:ss");
  EXPECT_EQ(De.DateSeparator, u'.');
  EXPECT_EQ(De.DecimalSeparator, u',');
  EXPECT_EQ(De.ThousandSeparator, u'.');
  EXPECT_EQ(De.ListSeparator, u';');
  EXPECT_EQ(De.CurrencyString, u"€");
  EXPECT_EQ(De.LongMonthNames[3], u"März");

  TFormatSettings Fr = TFormatSettings::Create(u"fr-FR");
  EXPECT_EQ(Fr.ShortDateFormat, u"dd/MM/yyyy");
  EXPECT_EQ(Fr.LongDayNames[1], u"dimanche");

  try {
    TFormatSettings::Create(u"xx-YY");
    FAIL() << "no exception";
  } catch (const EArgumentException& E) {
    EXPECT_EQ(E.Message(), u"Unknown locale name \"xx-YY\"");
  }
  // Other unknown names raise the same exception type.
  EXPECT_THROW(TFormatSettings::Create(u"!!"), EArgumentException);
}

// Values that are no calendar date: NaN, the infinities, values far out of range, the day after
// 9999-12-31 (also reached by rounding the last millisecond up) and the day before 0001-01-01.
// Each reads as no date through every routine that makes a date of it: its parts are 0, it
// formats as empty text, and a step from it raises instead of landing on some date.
TEST_F(DateTime, HostileValuesAreNoDateEverywhere) {
  // 2958465.9999999995 lies within half a millisecond of the day after 9999-12-31 and rounds onto
  // it.
  const double Hostile[] = {NaN,       Infinity,    NegInfinity,        1e300,     -1e300,    2958466.0, 2958466.5,
                            5373484.5, 2958466.999, 2958465.9999999995, -693594.0, -693594.5, -1e9,      3.5e9};
  for (double V : Hostile) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << V);
    // The parts start at 1, so a zero sum proves that each one was written.
    Word Y = 1, M = 1, D = 1, DOW = 1;
    EXPECT_FALSE(DecodeDateFully(V, Y, M, D, DOW));
    EXPECT_EQ(Y + M + D + DOW, 0);
    EXPECT_EQ(YearOf(V), 0);
    EXPECT_EQ(U8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", V)), "");
    EXPECT_EQ(U8(DateToStr(V)), "");
    EXPECT_EQ(U8(TimeToStr(V)), "");
    EXPECT_EQ(U8(DateTimeToStr(V)), "");
    // Even a zero step raises, since the starting value is itself no date.
    for (int Step : {0, 1, -1}) {
      EXPECT_THROW(IncYear(V, Step), EConvertError) << Step;
      EXPECT_THROW(IncMonth(V, Step), EConvertError) << Step;
      EXPECT_THROW(IncWeek(V, Step), EConvertError) << Step;
      EXPECT_THROW(IncDay(V, Step), EConvertError) << Step;
      EXPECT_THROW(IncHour(V, Step), EConvertError) << Step;
      EXPECT_THROW(IncMinute(V, Step), EConvertError) << Step;
      EXPECT_THROW(IncSecond(V, Step), EConvertError) << Step;
      EXPECT_THROW(IncMilliSecond(V, Step), EConvertError) << Step;
    }
  }
  TDateTime V = 123;
  EXPECT_FALSE(TryEncodeDateTime(10000, 1, 1, 0, 0, 0, 0, V));
  EXPECT_EQ(V, 123);
  // Year 10000 is refused as text too, and 23:59:59.9999 rounds past the last millisecond of
  // 9999-12-31.
  EXPECT_FALSE(TryStrToDate(u"1/1/10000", V));
  EXPECT_FALSE(TryStrToDateTime(u"12/31/9999 23:59:59.9999", V));
}

// A step lands on the calendar or raises: counts of any size, results one millisecond past either
// end of the calendar, never an overflow or a date wrapped back into range.
TEST_F(DateTime, StepsLandOnTheCalendarOrRaise) {
  // Extreme counts for each kind of step; none may overflow into a date back in range.
  constexpr int64_t Max64 = INT64_MAX, Min64 = INT64_MIN;
  const TDateTime First = EncodeDate(1, 1, 1);
  // The last representable millisecond: 23:59:59.999 on 31 Dec 9999.
  const TDateTime Last = EncodeDateTime(9999, 12, 31, 23, 59, 59, 999);
  struct Case {
    const char* Name;
    std::function<TDateTime()> Step;
    const char* Want;  // nullptr: EConvertError
  } Cases[] = {
      {"hours past the end", [] { return IncHour(1.0000000057870373, int64_t(1) << 62); }, nullptr},
      {"hours, most", [] { return IncHour(0, Max64); }, nullptr},
      {"hours, least", [] { return IncHour(0, Min64); }, nullptr},
      {"minutes, most", [] { return IncMinute(0, Max64); }, nullptr},
      {"minutes, least", [] { return IncMinute(0, Min64); }, nullptr},
      {"seconds, most", [] { return IncSecond(0, Max64); }, nullptr},
      {"seconds, least", [] { return IncSecond(0, Min64); }, nullptr},
      {"milliseconds, most", [] { return IncMilliSecond(0, Max64); }, nullptr},
      {"milliseconds, least", [] { return IncMilliSecond(0, Min64); }, nullptr},
      {"years, most", [] { return IncYear(0, INT_MAX); }, nullptr},
      {"years, least", [] { return IncYear(0, INT_MIN); }, nullptr},
      {"weeks, most", [] { return IncWeek(0, INT_MAX); }, nullptr},
      {"weeks, least", [] { return IncWeek(0, INT_MIN); }, nullptr},
      {"days, most", [] { return IncDay(0, INT_MAX); }, nullptr},
      {"days, least", [] { return IncDay(0, INT_MIN); }, nullptr},
      {"months, least", [] { return IncMonth(0, INT_MIN); }, nullptr},
      {"a week from NaN", [] { return IncWeek(NaN, 1); }, nullptr},
      {"days from 1e300", [] { return IncDay(1e300, 8370); }, nullptr},
      {"the last millisecond", [&] { return IncMilliSecond(Last - 1.0 / MSecsPerDay, 1); }, "9999-12-31 23:59:59.999"},
      {"past the last millisecond", [&] { return IncMilliSecond(Last, 1); }, nullptr},
      {"before the first millisecond", [&] { return IncMilliSecond(First, -1); }, nullptr},
      {"back to the first hour", [&] { return IncHour(First - 0.5, -12); }, "0001-01-01 00:00:00.000"},
      {"the last day", [] { return IncDay(EncodeDate(9999, 12, 30), 1); }, "9999-12-31 00:00:00.000"},
      {"past the last day", [&] { return IncDay(Last, 1); }, nullptr},
      {"the last week", [] { return IncWeek(EncodeDate(9999, 12, 24), 1); }, "9999-12-31 00:00:00.000"},
      {"past the last week", [] { return IncWeek(EncodeDate(9999, 12, 25), 1); }, nullptr},
      {"the last year", [&] { return IncYear(First, 9998); }, "9999-01-01 00:00:00.000"},
      {"past the last year", [&] { return IncYear(First, 9999); }, nullptr},
      {"before the first year", [&] { return IncYear(Last, -9999); }, nullptr},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A null Want means the step must raise EConvertError.
    if (!C.Want) {
      EXPECT_THROW(C.Step(), EConvertError);
      continue;
    }
    EXPECT_EQ(U8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", C.Step())), C.Want);
  }
}
