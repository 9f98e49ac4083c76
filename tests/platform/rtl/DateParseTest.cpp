// Reading dates and times under US, German and French settings, two-digit years through the
// century window, and the texts that are no dates or times.
#include <gtest/gtest.h>

#include "RtlTestSupport.h"

using namespace fmx;
using rtltest::U8;

// The expectations assume a current year of 2025, as the yearless "3/5" shows, and global
// FormatSettings that start at the US defaults.
class DateParse : public rtltest::RtlTest {};

namespace {
// 0 stands for "rejected".
struct DateCase {
  const char16_t* Locale;  // "" = the fixed defaults (US)
  const char16_t* Text;
  // Only Y is tested for the rejection marker; M and D are read only when Y is non-zero.
  Word Y, M, D;
};

// Each case gets a fresh settings object, so no case sees another's settings; an empty name gives
// the same settings as Create() with no argument.
TFormatSettings SettingsOf(const char16_t* Locale) { return TFormatSettings::Create(Locale); }
}  // namespace

// Fields are read in the order of each locale's short date format, so "12/31/2020" passes in the
// US and fails in France, and "31/12/2020" does the reverse; a trailing separator, as in the
// German "5.3.", requires a year to follow.
TEST_F(DateParse, DatesInTheOrderOfTheShortDateFormat) {
  const DateCase Cases[] = {
      {u"", u"3/5/2024", 2024, 3, 5},
      {u"", u" 3/5/2024 ", 2024, 3, 5},
      {u"", u"12/31/2020", 2020, 12, 31},
      {u"", u"03/05/2024", 2024, 3, 5},
      {u"", u"3/5", 2025, 3, 5},  // no year: the current one
      {u"", u"2/29/2024", 2024, 2, 29},
      {u"", u"31/12/2020", 0, 0, 0},  // month 31
      {u"", u"2/31/2020", 0, 0, 0},
      {u"", u"2/29/2023", 0, 0, 0},
      {u"", u"4/31/2024", 0, 0, 0},
      {u"", u"12/31/2020x", 0, 0, 0},
      {u"", u"3-5-2024", 0, 0, 0},
      {u"", u"12345/1/1", 0, 0, 0},  // the number stops after four digits
      {u"", u"", 0, 0, 0},
      {u"", u"/", 0, 0, 0},
      {u"", u"abc", 0, 0, 0},
      {u"de-DE", u"05.03.2024", 2024, 3, 5},
      {u"de-DE", u"5.3.24", 2024, 3, 5},
      {u"de-DE", u"5.3.", 0, 0, 0},  // a separator promises a year
      {u"de-DE", u"31.12.2020", 2020, 12, 31},
      {u"de-DE", u"29.02.2023", 0, 0, 0},
      {u"de-DE", u"29.02.2000", 2000, 2, 29},
      {u"de-DE", u"12/31/2020", 0, 0, 0},
      {u"fr-FR", u"31/12/2020", 2020, 12, 31},
      {u"fr-FR", u"12/31/2020", 0, 0, 0},
      {u"fr-FR", u"1/2/03", 2003, 2, 1},
  };
  for (const auto& C : Cases) {
    // -1 differs from every expected date here, so a success that left V untouched would fail the
    // value check.
    TDateTime V = -1;
    bool Ok = TryStrToDate(C.Text, V, SettingsOf(C.Locale));
    // The text is quoted in the message so that leading and trailing spaces, as in " 3/5/2024 ",
    // show.
    EXPECT_EQ(Ok, C.Y != 0) << U8(C.Locale) << " '" << U8(C.Text) << "'";
    if (Ok && C.Y) {
      EXPECT_DOUBLE_EQ(V, EncodeDate(C.Y, C.M, C.D)) << U8(C.Locale) << " '" << U8(C.Text) << "'";
    }
  }
}

// Traced from the cases: window 50 makes 2025 - 50 = 1975 the first year, so 75 is 1975 and 74 is
// 2074; window 10 starts at 2015, so 16 is 2016 and 14 wraps to 2114; window 0 keeps the current
// century, so 99 is 2099 and 00 is 2000.
TEST_F(DateParse, TwoDigitYearsFallInTheCenturyWindow) {
  // Now is 2025; with the window 50 two-digit years run from 1975 to 2074.
  struct Case {
    Word Window;
    const char16_t* Text;
    Word Year;
  } Cases[] = {
      {50, u"1/1/30", 2030}, {50, u"1/1/74", 2074}, {50, u"1/1/75", 1975}, {50, u"1/1/99", 1999},
      {50, u"1/1/00", 2000}, {50, u"1/1/0030", 30}, {50, u"1/1/130", 130},  // three or four digits are taken as written
      {0, u"1/1/99", 2099},  {0, u"1/1/00", 2000},  {10, u"1/1/14", 2114}, {10, u"1/1/16", 2016},
  };
  for (const auto& C : Cases) {
    // Default settings are used with only the window changed, so every text reads month first.
    TFormatSettings F = TFormatSettings::Create();
    F.TwoDigitYearCenturyWindow = C.Window;
    TDateTime V;
    // ASSERT rather than EXPECT, since V is uninitialized and must not be compared when parsing
    // failed.
    ASSERT_TRUE(TryStrToDate(C.Text, V, F)) << U8(C.Text);
    EXPECT_DOUBLE_EQ(V, EncodeDate(C.Year, 1, 1)) << C.Window << " " << U8(C.Text);
  }
}

// With a designator the hour must run from 1 to 12, and 12 AM is hour 0, so "13:00 PM" and "0:10
// AM" fail. The digits after the seconds are a count of milliseconds, so ",5" gives 5 ms, not 500.
// Under de-DE the date separator '.' does not serve as a time separator, so "14.07" fails.
TEST_F(DateParse, TimesWithSeparatorsAndDesignators) {
  struct Case {
    const char16_t* Locale;
    const char16_t* Text;
    int H, N, S, MS;  // H < 0: rejected
  } Cases[] = {
      {u"", u"2:30 PM", 14, 30, 0, 0},
      {u"", u"2:30pm", 14, 30, 0, 0},
      {u"", u"PM 2:30", 14, 30, 0, 0},
      {u"", u"12:00 AM", 0, 0, 0, 0},
      {u"", u"12:30 PM", 12, 30, 0, 0},
      {u"", u"23:59:59", 23, 59, 59, 0},
      {u"", u"14:07:09.045", 14, 7, 9, 45},
      {u"", u"9", 9, 0, 0, 0},
      {u"", u" 9:05 ", 9, 5, 0, 0},
      {u"", u"13:00 PM", -1, 0, 0, 0},
      {u"", u"0:10 AM", -1, 0, 0, 0},
      {u"", u"24:00", -1, 0, 0, 0},
      {u"", u"10:60", -1, 0, 0, 0},
      {u"", u"10:", -1, 0, 0, 0},
      {u"", u"10:30 XM", -1, 0, 0, 0},
      {u"", u"", -1, 0, 0, 0},
      {u"", u"noon", -1, 0, 0, 0},
      {u"de-DE", u"14:07:09", 14, 7, 9, 0},
      {u"de-DE", u"14:07:09,5", 14, 7, 9, 5},
      {u"de-DE", u"14.07", -1, 0, 0, 0},
      {u"fr-FR", u"08:15", 8, 15, 0, 0},
  };
  for (const auto& C : Cases) {
    TDateTime V = -1;
    bool Ok = TryStrToTime(C.Text, V, SettingsOf(C.Locale));
    EXPECT_EQ(Ok, C.H >= 0) << U8(C.Locale) << " '" << U8(C.Text) << "'";
    if (Ok && C.H >= 0) {
      EXPECT_DOUBLE_EQ(V, EncodeTime(Word(C.H), Word(C.N), Word(C.S), Word(C.MS))) << U8(C.Text);
    }
  }
}

TEST_F(DateParse, DateAndTimeTogether) {
  struct Case {
    const char16_t* Locale;
    const char16_t* Text;
    bool Ok;
    double Want;
  } Cases[] = {
      {u"", u"3/5/2024 2:07:09 PM", true, EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0)},
      {u"", u"3/5/2024", true, EncodeDate(2024, 3, 5)},
      {u"", u"2:07 PM", true, EncodeTime(14, 7, 0, 0)},  // a time alone
      {u"", u"12/29/1899 6:00", true, -1.25},            // before the epoch the time counts back
      {u"", u"3/5/2024 25:00", false, 0},
      {u"", u"3/5/2024 2:07 PM x", false, 0},
      {u"", u"2/30/2024 1:00", false, 0},
      {u"de-DE", u"05.03.2024 14:07", true, EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0)},
      {u"fr-FR", u"05/03/2024 14:07", true, EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0)},
  };
  for (const auto& C : Cases) {
    // -99 stays in V unless the call writes it; V is compared only for accepted texts.
    double V = -99;
    EXPECT_EQ(TryStrToDateTime(C.Text, V, SettingsOf(C.Locale)), C.Ok) << U8(C.Text);
    if (C.Ok) {
      EXPECT_DOUBLE_EQ(V, C.Want) << U8(C.Text);
    }
  }
}

// The value has no milliseconds, so formats that stop at seconds carry it whole, and the parse
// must give back the exact same double.
TEST_F(DateParse, FormattedTextsReadBack) {
  const double V = EncodeDate(2024, 11, 23) + EncodeTime(21, 45, 30, 0);
  for (const char16_t* Locale : {u"", u"de-DE", u"fr-FR", u"en-GB"}) {
    TFormatSettings F = SettingsOf(Locale);
    double Back;
    // DateTimeToStr is called a second time only to put the text into the failure message.
    ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(V, F), Back, F)) << U8(Locale) << " " << U8(DateTimeToStr(V, F));
    EXPECT_DOUBLE_EQ(Back, V) << U8(Locale);
  }
}

TEST_F(DateParse, StrToRoutinesRaiseWithThePlatformsMessages) {
  // Returns the EConvertError message, or "(no error)", so a call that does not raise shows as a
  // mismatched string instead of ending the test.
  auto Msg = [](auto Fn) -> String {
    try {
      Fn();
    } catch (const EConvertError& E) {
      return E.Message();
    }
    return u"(no error)";
  };
  EXPECT_EQ(Msg([] { StrToDate(u"2/30/2024"); }), u"'2/30/2024' is not a valid date");
  EXPECT_EQ(Msg([] { StrToTime(u"24:00"); }), u"'24:00' is not a valid time");
  EXPECT_EQ(Msg([] { StrToDateTime(u"x"); }), u"'x' is not a valid date and time");
  EXPECT_DOUBLE_EQ(StrToDate(u"1/2/2024"), EncodeDate(2024, 1, 2));
  // On bad text the Def variant returns its second argument instead of raising.
  EXPECT_DOUBLE_EQ(StrToDateDef(u"bad", 7), 7);
  // The global settings are read at the call.
  FormatSettings = TFormatSettings::Create(u"de-DE");
  // With the German settings now global, "1.2.2024" reads day first: 1 February.
  EXPECT_DOUBLE_EQ(StrToDate(u"1.2.2024"), EncodeDate(2024, 2, 1));
}
