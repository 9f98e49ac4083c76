// The locale conversion routines: dates, times and numbers read in the US, German and French
// settings, two-digit years around the epoch, AM/PM designators, the lenient number reader, the
// caret mapping and the calendar helpers.
#include "FoundationTest.h"
#include "foundation/qvSystem.h"

using namespace fmx;
using namespace foundationtest;
using qv::TqvDateTimeSelection;

namespace {

// Adds nothing to FoundationTest, so every test starts with the US English settings and the clock
// stopped in 2025. UseLocale then replaces the settings for a single case.
class LocaleParse : public FoundationTest {};

// One date case: the locale, the text, whether qvStrToDate accepts it, and the expected year,
// month and day. The date parts are read only when Ok is true.
struct TDateCase {
  const char16_t* Locale;
  const char16_t* Text;
  bool Ok;
  int Y, M, D;
};

// The cases set out the reader's rules. The parts must follow the locale's order and separator,
// and each part has at most four digits. A missing year becomes the clock's 2025. Three-letter
// month names are read in any case, and trailing blanks pass but any other trailing text fails.
TEST_F(LocaleParse, DatesFollowTheLocalesOrderAndSeparator) {
  const TDateCase Cases[] = {
      {u"en-US", u"12/31/2020", true, 2020, 12, 31},
      {u"en-US", u"12/31/2020 ", true, 2020, 12, 31},  // trailing blanks are consumed
      {u"en-US", u"  1/2/2003", true, 2003, 1, 2},
      {u"en-US", u"12/31/2020x", false, 0, 0, 0},
      {u"en-US", u"12/31", true, 2025, 12, 31},   // no year: the current one
      {u"en-US", u"31/12/2020", false, 0, 0, 0},  // month 31
      {u"en-US", u"2/29/2001", false, 0, 0, 0},
      {u"en-US", u"2/29/2000", true, 2000, 2, 29},
      {u"en-US", u"jan/5/2021", true, 2021, 1, 5},  // short month names in any case
      {u"en-US", u"JAN/5/2021", true, 2021, 1, 5},
      {u"en-US", u"Dec/24", true, 2025, 12, 24},
      {u"en-US", u"12345/1/1", false, 0, 0, 0},       // four digits at most
      {u"en-US", u"0012/1/2021", true, 2021, 12, 1},  // leading zeros do not count
      {u"en-US", u"12-31-2020", false, 0, 0, 0},
      {u"en-US", u"12/", false, 0, 0, 0},
      {u"en-US", u"12/31/", false, 0, 0, 0},
      {u"en-US", u"", false, 0, 0, 0},
      {u"en-US", u"abc", false, 0, 0, 0},
      {u"en-US", u"1/1/10000", false, 0, 0, 0},  // the fifth digit is left over
      {u"de-DE", u"31.12.2020", true, 2020, 12, 31},
      {u"de-DE", u"1.2.03", true, 2003, 2, 1},
      {u"de-DE", u"29.02.2001", false, 0, 0, 0},
      {u"de-DE", u"29.02.2000", true, 2000, 2, 29},
      {u"de-DE", u"5.mär.2024", true, 2024, 3, 5},
      {u"de-DE", u"24.12", true, 2025, 12, 24},
      {u"de-DE", u"12/31/2020", false, 0, 0, 0},
      {u"de-DE", u"31.13.2020", false, 0, 0, 0},
      {u"fr-FR", u"31/12/2020", true, 2020, 12, 31},
      {u"fr-FR", u"1/2/03", true, 2003, 2, 1},
      {u"fr-FR", u"12/31/2020", false, 0, 0, 0},
      {u"fr-FR", u"1/janv./2020", false, 0, 0, 0},  // only three-letter names are read
      {u"fr-FR", u"29/02/2000", true, 2000, 2, 29},
  };
  // UseLocale runs for every case because locales are mixed in one table. Only accepted texts have
  // their value checked, so the value of a rejected text is not pinned down here.
  for (const auto& C : Cases) {
    UseLocale(C.Locale);
    EXPECT_EQ(qv::qvStrToDate(C.Text), C.Ok) << U8(C.Locale) << " '" << U8(C.Text) << "'";
    if (C.Ok) {
      EXPECT_EQ(qv::qvStrToDateVal(C.Text), EncodeDate(C.Y, C.M, C.D)) << U8(C.Locale) << " '" << U8(C.Text) << "'";
    }
  }
}

// qvScanDate reads a date at the start of the text and ignores the rest, while qvStrToDate needs
// the whole text. qvStrToDateVal still yields the date of the leading part, so its value alone
// cannot tell whether the text was valid.
TEST_F(LocaleParse, ScanDateAllowsTrailingTextButStrToDateDoesNot) {
  // -7 is a value no parse here produces, so the check after a failure shows whether D was
  // written.
  TDateTime D = -7;
  EXPECT_TRUE(qv::qvScanDate(u"12/31/2020 and more", D));
  EXPECT_EQ(D, EncodeDate(2020, 12, 31));
  EXPECT_FALSE(qv::qvStrToDate(u"12/31/2020 and more"));
  EXPECT_EQ(qv::qvStrToDateVal(u"12/31/2020 and more"), EncodeDate(2020, 12, 31));
  D = -7;
  EXPECT_FALSE(qv::qvScanDate(u"13/31/2020", D));
  EXPECT_EQ(D, -7);  // untouched on failure
}

// With epoch E, a year value below 100 becomes the one year in E..E+99 that ends in those two
// digits. For example, 49 at 1950 gives 2049 because 1949 lies before the epoch, 50 gives 1950,
// and 03 at 2050 gives 2103.
TEST_F(LocaleParse, TwoDigitYearsFallInTheHundredYearsFromTheEpoch) {
  struct TCase {
    const char16_t* Text;
    int32_t Epoch;
    int Year;
  } const Cases[] = {
      {u"1.2.03", 1950, 2003},   {u"1.2.03", 2050, 2103}, {u"1.2.49", 1950, 2049}, {u"1.2.50", 1950, 1950},
      {u"1.2.99", 1950, 1999},   {u"1.2.00", 1950, 2000}, {u"1.2.89", 1990, 2089}, {u"1.2.90", 1990, 1990},
      {u"1.2.1949", 1950, 1949},  // four-digit years stand as written
      {u"1.2.0049", 1950, 2049},  // the value decides, not the number of digits
  };
  // German order is day.month.year, so every text here is 1 February and only the year varies.
  UseLocale(u"de-DE");
  for (const auto& C : Cases) {
    TDateTime D = 0;
    // ASSERT ends the test at the first rejected case, since comparing D would then mean nothing.
    ASSERT_TRUE(qv::qvScanDateEpoch(C.Text, D, C.Epoch)) << U8(C.Text) << " epoch " << C.Epoch;
    EXPECT_EQ(D, EncodeDate(C.Year, 2, 1)) << U8(C.Text) << " epoch " << C.Epoch;
  }
  // qvScanDate and the tests use the epoch 1950
  EXPECT_EQ(qv::qvStrToDateVal(u"1.2.49"), EncodeDate(2049, 2, 1));
  // 49 and 50 straddle the 1950 epoch: one lands in 2049, the next in 1950.
  EXPECT_EQ(qv::qvStrToDateVal(u"1.2.50"), EncodeDate(1950, 2, 1));
}

struct TTimeCase {
  const char16_t* Locale;
  const char16_t* Text;
  int H, M, S;  // H < 0: rejected
};

// With a designator the hour must be 1..12: "12:00 AM" is midnight and "12:30 PM" stays 12, while
// "13:00 PM" and "0:10 AM" fail. Without one, 0..23 is read, so "12:00" is noon. Seconds are
// optional, but a dangling separator or trailing text fails.
TEST_F(LocaleParse, TimesWithSeparatorsAndDesignators) {
  const TTimeCase Cases[] = {
      {u"en-US", u"12:00 AM", 0, 0, 0},    {u"en-US", u"12:30 PM", 12, 30, 0},
      {u"en-US", u"1:05 pm", 13, 5, 0},    {u"en-US", u"11:59:59 PM", 23, 59, 59},
      {u"en-US", u"23:59:59", 23, 59, 59}, {u"en-US", u"12:00", 12, 0, 0},
      {u"en-US", u" 9:30 ", 9, 30, 0},     {u"en-US", u"13:00 PM", -1, 0, 0},
      {u"en-US", u"0:10 AM", -1, 0, 0},    {u"en-US", u"24:00", -1, 0, 0},
      {u"en-US", u"9:60", -1, 0, 0},       {u"en-US", u"9", -1, 0, 0},
      {u"en-US", u"9:", -1, 0, 0},         {u"en-US", u"9:30:", -1, 0, 0},
      {u"en-US", u"9:30x", -1, 0, 0},      {u"en-US", u"", -1, 0, 0},
      {u"de-DE", u"14:07:09", 14, 7, 9},   {u"de-DE", u"14.07", -1, 0, 0},
      {u"fr-FR", u"08:15", 8, 15, 0},      {u"fr-FR", u"8:15 PM", 20, 15, 0},
  };
  for (const auto& C : Cases) {
    UseLocale(C.Locale);
    EXPECT_EQ(qv::qvStrToTime(C.Text), C.H >= 0) << U8(C.Locale) << " '" << U8(C.Text) << "'";
    // A rejected time is expected to give 0, not a partly read value.
    const TDateTime Want = C.H >= 0 ? EncodeTime(C.H, C.M, C.S, 0) : 0;
    EXPECT_DOUBLE_EQ(qv::qvStrToTimeVal(C.Text), Want) << U8(C.Locale) << " '" << U8(C.Text) << "'";
  }
}

// The designators are set straight on FormatSettings. The locale's own words match in any case, as
// "NACHM." shows, and plain AM/PM is still accepted. Any other word makes the whole time fail.
TEST_F(LocaleParse, TheLocalesDesignatorsComeFirstAndAMPMAlwaysWorks) {
  FormatSettings.TimeAMString = u"vorm.";
  FormatSettings.TimePMString = u"nachm.";
  EXPECT_DOUBLE_EQ(qv::qvStrToTimeVal(u"9:30 vorm."), EncodeTime(9, 30, 0, 0));
  EXPECT_DOUBLE_EQ(qv::qvStrToTimeVal(u"9:30 NACHM."), EncodeTime(21, 30, 0, 0));
  EXPECT_DOUBLE_EQ(qv::qvStrToTimeVal(u"9:30 PM"), EncodeTime(21, 30, 0, 0));
  EXPECT_FALSE(qv::qvStrToTime(u"9:30 abends"));
}

// qvStrToDateTime needs a date, a blank and a time. Either part alone, or a bad time, fails with
// value 0, and a date without a year again takes 2025.
TEST_F(LocaleParse, DateTimesNeedBothParts) {
  struct TCase {
    const char16_t* Locale;
    const char16_t* Text;
    bool Ok;
    TDateTime Want;
  } const Cases[] = {
      {u"en-US", u"12/31/2020 11:30 PM", true, EncodeDate(2020, 12, 31) + EncodeTime(23, 30, 0, 0)},
      {u"en-US", u"12/31 10:00", true, EncodeDate(2025, 12, 31) + EncodeTime(10, 0, 0, 0)},
      {u"en-US", u"12/31/2020", false, 0},  // a date alone is no date-time
      {u"en-US", u"12/31/2020 25:00", false, 0},
      {u"en-US", u"10:00", false, 0},
      {u"de-DE", u"05.03.2024 14:07", true, EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0)},
      {u"fr-FR", u"05/03/2024 14:07:30", true, EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 30, 0)},
  };
  for (const auto& C : Cases) {
    UseLocale(C.Locale);
    EXPECT_EQ(qv::qvStrToDateTime(C.Text), C.Ok) << U8(C.Text);
    EXPECT_DOUBLE_EQ(qv::qvStrToDateTimeVal(C.Text), C.Want) << U8(C.Text);
  }
}

// The integer check accepts the empty text and a single leading minus before ASCII digits only. A
// plus sign, blanks, a decimal point, a doubled minus or a digit outside ASCII all fail.
TEST_F(LocaleParse, IntegerAndFloatTests) {
  struct TCase {
    const char16_t* Text;
    bool Int;
  } const Ints[] = {{u"", true},    {u"-", false},  {u"-12", true},  {u"1-2", false}, {u"+5", false},
                    {u"007", true}, {u" 1", false}, {u"1.0", false}, {u"--1", false}, {u"\u0663", false}};
  for (const auto& C : Ints) EXPECT_EQ(qv::qvStrToInt(C.Text), C.Int) << U8(C.Text);

  // The plain float check knows only the locale's decimal separator: "1,5" fails in US English and
  // passes in German, where "1.5" fails instead.
  EXPECT_TRUE(qv::qvStrToFloat(u""));
  EXPECT_TRUE(qv::qvStrToFloat(u"-1.5"));
  EXPECT_FALSE(qv::qvStrToFloat(u"1,5"));
  EXPECT_FALSE(qv::qvStrToFloat(u"abc"));
  UseLocale(u"de-DE");
  EXPECT_TRUE(qv::qvStrToFloat(u"1,5"));
  EXPECT_FALSE(qv::qvStrToFloat(u"1.5"));
}

// qvStrToFloat2 looks past currency signs, group separators and leading words. Parentheses or a
// leading minus make the value negative, and exponents are read. With the format "0.00;0.00-", a
// trailing minus picks the negative section, so "12.50-" gives -12.5.
TEST_F(LocaleParse, FormattedNumbersAreReadLeniently) {
  struct TCase {
    const char16_t* Locale;
    const char16_t* Text;
    const char16_t* Format;
    bool Ok;
    double Want;
  } const Cases[] = {
      {u"en-US", u"$1,234.50", u"", true, 1234.5},
      {u"en-US", u"(12.5)", u"", true, -12.5},
      {u"en-US", u"1.5E3", u"", true, 1500},
      {u"en-US", u"1.5e-3", u"", true, 0.0015},
      {u"en-US", u"-$5.00", u"", true, -5},
      {u"en-US", u"Total: 42", u"", true, 42},
      {u"en-US", u"abc", u"", false, 0},
      {u"en-US", u"", u"", true, 0},
      {u"en-US", u"12.50-", u"0.00;0.00-", true, -12.5},  // only the format shows it negative
      {u"en-US", u"12.50", u"0.00;0.00-", true, 12.5},
      {u"de-DE", u"1.234,50 \u20AC", u"", true, 1234.5},
      {u"fr-FR", u"1\u202F234,50 \u20AC", u"", true, 1234.5},
  };
  for (const auto& C : Cases) {
    UseLocale(C.Locale);
    // -99 shows V is always written: "abc" expects 0, so a failure resets V to 0 rather than
    // leaving it.
    double V = -99;
    EXPECT_EQ(qv::qvStrToFloat2(C.Text, V, C.Format), C.Ok) << U8(C.Locale) << " '" << U8(C.Text) << "'";
    EXPECT_DOUBLE_EQ(V, C.Want) << U8(C.Locale) << " '" << U8(C.Text) << "'";
  }
}

// The caret is an index between characters. A caret just after a part's last digit still belongs
// to that part, while one after a separator or blank belongs to the next: in "12/31/2020", caret 2
// is the month and 3 is the day. The part order follows ShortDateFormat.
TEST_F(LocaleParse, CaretMapsToThePartItStandsIn) {
  struct TCase {
    const char16_t* Format;  // short date format ("" keeps US English)
    Char Sep;
    const char16_t* Text;
    bool TimeOnly;
    int Caret;
    TqvDateTimeSelection Want;
  } const Cases[] = {
      {u"", u'/', u"12/31/2020", false, 0, qv::qvdsMonth},
      {u"", u'/', u"12/31/2020", false, 2, qv::qvdsMonth},
      {u"", u'/', u"12/31/2020", false, 3, qv::qvdsDay},
      {u"", u'/', u"12/31/2020", false, 5, qv::qvdsDay},
      {u"", u'/', u"12/31/2020", false, 6, qv::qvdsYear},
      {u"", u'/', u"12/31/2020", false, 10, qv::qvdsYear},
      {u"", u'/', u"12/31/2020 10:30", false, 10, qv::qvdsYear},  // just after the year
      {u"", u'/', u"12/31/2020 10:30", false, 11, qv::qvdsHour},  // after the blank
      {u"", u'/', u"12/31/2020 10:30", false, 13, qv::qvdsHour},
      {u"", u'/', u"12/31/2020 10:30", false, 14, qv::qvdsMinute},
      {u"", u'/', u"10:30:15 PM", true, 0, qv::qvdsHour},
      {u"", u'/', u"10:30:15 PM", true, 2, qv::qvdsHour},
      {u"", u'/', u"10:30:15 PM", true, 3, qv::qvdsMinute},
      {u"", u'/', u"10:30:15 PM", true, 6, qv::qvdsSecond},
      {u"", u'/', u"10:30:15 PM", true, 8, qv::qvdsSecond},
      {u"", u'/', u"10:30:15 PM", true, 9, qv::qvdsAMPM},
      {u"", u'/', u"10:30:15", true, 8, qv::qvdsSecond},
      {u"", u'/', u"10:30 PM", true, 8, qv::qvdsMinute},
      {u"dd.MM.yyyy", u'.', u"31.12.2020", false, 0, qv::qvdsDay},
      {u"dd.MM.yyyy", u'.', u"31.12.2020", false, 3, qv::qvdsMonth},
      {u"dd.MM.yyyy", u'.', u"31.12.2020", false, 6, qv::qvdsYear},
      {u"yyyy-MM-dd", u'-', u"2020-12-31", false, 1, qv::qvdsYear},
      {u"yyyy-MM-dd", u'-', u"2020-12-31", false, 5, qv::qvdsMonth},
      {u"yyyy-MM-dd", u'-', u"2020-12-31", false, 8, qv::qvdsDay},
  };
  for (const auto& C : Cases) {
    // The settings are reset for each case so one case's format and separator cannot leak into the
    // next.
    FormatSettings = TFormatSettings::Create();
    if (*C.Format) FormatSettings.ShortDateFormat = C.Format;
    FormatSettings.DateSeparator = C.Sep;
    EXPECT_EQ(qv::qvGetDateTimeCursorPosition(C.Caret, C.Text, C.TimeOnly), C.Want)
        << U8(C.Text) << " caret " << C.Caret;
  }
  EXPECT_EQ(qv::qvGetTimeCursorPosition(0, u"10:30"), qv::qvdsHour);
  // A negative caret counts as the start of the text and so selects the hour.
  EXPECT_EQ(qv::qvGetTimeCursorPosition(-3, u"10:30"), qv::qvdsHour);
  EXPECT_EQ(qv::qvGetTimeCursorPosition(3, u"10:30"), qv::qvdsMinute);
  EXPECT_EQ(qv::qvGetTimeCursorPosition(9, u"10:30:15 PM"), qv::qvdsAMPM);
}

// The order comes from the first of d, M or y in the format. A format with none of them, even an
// empty one, gives month-day-year.
TEST_F(LocaleParse, DateOrderFromTheFormatsFirstDateLetter) {
  EXPECT_EQ(qv::qvGetDateOrder(u"M/d/yyyy"), qv::doMDY);
  EXPECT_EQ(qv::qvGetDateOrder(u"dd.MM.yyyy"), qv::doDMY);
  EXPECT_EQ(qv::qvGetDateOrder(u"yyyy-MM-dd"), qv::doYMD);
  EXPECT_EQ(qv::qvGetDateOrder(u"/.-"), qv::doMDY);
  EXPECT_EQ(qv::qvGetDateOrder(u""), qv::doMDY);
}

// Each accessor reads FormatSettings at the time of the call, so a locale switch or a direct
// change of DateSeparator shows at once, and the date reader then accepts "1-2-2003". Month
// indices start at 1, and 13 raises ERangeError.
TEST_F(LocaleParse, AccessorsReadTheSettingsAtEachCall) {
  EXPECT_EQ(qv::qvShortDateFormat(), u"M/d/yyyy");
  EXPECT_EQ(qv::qvDecimalSeparator(), u".");
  EXPECT_EQ(qv::qvShortMonthNames(1), u"Jan");
  EXPECT_EQ(qv::qvLongDayNames(1), u"Sunday");
  UseLocale(u"de-DE");
  EXPECT_EQ(qv::qvShortDateFormat(), u"dd.MM.yyyy");
  EXPECT_EQ(qv::qvDateSeparator(), u'.');
  EXPECT_EQ(qv::qvDecimalSeparator(), u",");
  EXPECT_EQ(qv::qvThousandSeparator(), u".");
  EXPECT_EQ(qv::qvCurrencyString(), u"\u20AC");
  EXPECT_EQ(qv::qvLongMonthNames(3), u"M\u00E4rz");
  FormatSettings.DateSeparator = u'-';
  EXPECT_EQ(qv::qvDateSeparator(), u'-');
  EXPECT_TRUE(qv::qvStrToDate(u"1-2-2003"));
  EXPECT_THROW(qv::qvShortMonthNames(13), ERangeError);
}

// Years run from 1 to 9999. February 29 exists in years divisible by 4 except centuries not
// divisible by 400, so 2000 and 2024 pass while 1900 and 2100 fail. A failed encode leaves the -7
// in D.
TEST_F(LocaleParse, EncodingChecksEveryPartAndLeavesTheOutputOnFailure) {
  struct TCase {
    Word Y, M, D;
    bool Ok;
  } const Dates[] = {{2000, 2, 29, true},  {1900, 2, 29, false}, {2100, 2, 29, false}, {2024, 2, 29, true},
                     {0, 1, 1, false},     {10000, 1, 1, false}, {9999, 12, 31, true}, {1, 1, 1, true},
                     {2020, 13, 1, false}, {2020, 0, 1, false},  {2020, 4, 31, false}, {2020, 4, 0, false}};
  for (const auto& C : Dates) {
    TDateTime D = -7;
    EXPECT_EQ(qv::qvDoEncodeDate(C.Y, C.M, C.D, D), C.Ok) << C.Y << "-" << C.M << "-" << C.D;
    EXPECT_EQ(D, C.Ok ? EncodeDate(C.Y, C.M, C.D) : -7) << C.Y << "-" << C.M << "-" << C.D;
  }
  TDateTime T = -7;
  // 23:59:59.999 is the largest accepted time, and each bad time sets one part one step past its
  // maximum.
  EXPECT_TRUE(qv::qvDoEncodeTime(23, 59, 59, 999, T));
  EXPECT_DOUBLE_EQ(T, EncodeTime(23, 59, 59, 999));
  struct TTime {
    Word H, M, S, Ms;
  } const BadTimes[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
  for (const auto& C : BadTimes) {
    T = -7;
    EXPECT_FALSE(qv::qvDoEncodeTime(C.H, C.M, C.S, C.Ms, T));
    EXPECT_EQ(T, -7);
  }
}

// qvNextDay and qvPriorDay return only the new day number and wrap within the same month: 31
// December steps to 1, and 1 February 2024 steps back to 29. GetDayTable counts from 0, so [1] is
// February. Month 13 raises ERangeError.
TEST_F(LocaleParse, DaysStepAndWrapWithinTheMonth) {
  EXPECT_EQ(qv::qvNextDay(2024, 2, 28), 29);
  EXPECT_EQ(qv::qvNextDay(2024, 2, 29), 1);
  EXPECT_EQ(qv::qvNextDay(2023, 2, 28), 1);
  EXPECT_EQ(qv::qvNextDay(2023, 12, 31), 1);
  EXPECT_EQ(qv::qvPriorDay(2024, 2, 1), 29);
  EXPECT_EQ(qv::qvPriorDay(2023, 2, 1), 28);
  EXPECT_EQ(qv::qvPriorDay(2023, 3, 5), 4);
  EXPECT_EQ((*qv::GetDayTable(2000))[1], 29);
  EXPECT_EQ((*qv::GetDayTable(1900))[1], 28);
  EXPECT_FALSE(qv::IsLeapYear(2100));
  // 65535 times 65535 is 4294836225, above the largest signed 32-bit value, so the product must
  // not be cut to int.
  EXPECT_EQ(qv::LongMul(65535, 65535), 4294836225u);
  EXPECT_THROW(qv::qvNextDay(2024, 13, 1), ERangeError);
}

TEST_F(LocaleParse, ColourConversionsMoveTheChannels) {
  // 0x80112233 becomes 0x00332211: the top byte is dropped and the three lower bytes are reversed.
  // The way back reverses them again and sets the top byte to FF, so a round trip of 0x12ABCDEF
  // loses its 0x12.
  EXPECT_EQ(qv::AlphaColorRecToTColor(TAlphaColorRec(0x80112233)), 0x00332211);
  EXPECT_EQ(qv::qvColorToTAlphaColor(0x00332211), 0xFF112233u);
  // the top byte (system colours) is ignored, not resolved
  EXPECT_EQ(qv::qvColorToTAlphaColor(static_cast<TColor>(0x8000000F)), 0xFF0F0000u);
  EXPECT_EQ(qv::qvColorToTAlphaColor(qv::AlphaColorRecToTColor(TAlphaColorRec(0x12ABCDEF))), 0xFFABCDEFu);
}

}  // namespace
