// The date/time edit's value: a new edit, clearing, the limits and their messages, the parts
// written through Date and Time, the display text of the formats, the epoch, the locale's
// trailing comma, and form files.
#include "DateTimeTestUtil.h"
#include "foundation/qvSystem.h"
#include "manager/qvManager.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;
using namespace qv;
using namespace dttest;

namespace {

class Value : public TDateTimeTest {};

// The message of the EqvDateTimeError that Fn raises, or "none".
template <class F>
std::string ErrorOf(F Fn) {
  // Only EqvDateTimeError is caught here; any other exception reaches the test.
  try {
    Fn();
  } catch (const EqvDateTimeError& E) {
    return StringToUtf8(E.Message());
  }
  return "none";
}

// The fixture's today is 15 March 2024, as this test and the form-file test expect. Pos 1 means
// the first section is current.
TEST_F(Value, ANewEditShowsToday) {
  auto* E = NewEdit();
  EXPECT_EQ(E->Text(), u"3/15/2024");
  EXPECT_EQ(E->GetDate(), D(2024, 3, 15));
  EXPECT_EQ(E->GetTime(), 0);
  EXPECT_EQ(E->Pos(), 1);
  EXPECT_EQ(E->Style(), qvcbsDropDownList);
  EXPECT_EQ(E->KeyboardType(), TVirtualKeyboardType::NumbersAndPunctuation);
  EXPECT_NE(E->ListPicker(), nullptr);
}

TEST_F(Value, ZeroClearsADateAndShowsMidnightOnATime) {
  auto* E = NewEdit();
  // Zero clears a date edit's text. The bind value is still the text of serial 0.
  E->SetDateTime(0);
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(E->GetBindValue().AsString(), DateTimeToStr(0));  // not cleared: unbound
  auto* TimeEdit = NewEdit(u"hh:nn", qvDTEdtTime);
  TimeEdit->SetDateTime(T(8, 15));
  // On a time edit, zero is midnight and shows as 00:00.
  TimeEdit->SetDateTime(0);
  EXPECT_EQ(TimeEdit->Text(), u"00:00");
  TimeEdit->SetTime(T(9, 30));
  EXPECT_EQ(TimeEdit->Text(), u"09:30");
  TimeEdit->SetDate(D(2024, 1, 1));  // a time edit takes no date
  EXPECT_EQ(TimeEdit->DateTime(), T(9, 30));
}

TEST_F(Value, LimitsKeepAndShowAValueBeyondThemAndRaise) {
  auto* E = NewEdit(u"", qvDTEdtDateTime);
  const TDateTime Max = D(2024, 6, 30);
  E->SetMaxDate(Max);
  // Max + 0.75 is 18:00 on 30 June. The check passes because it looks only at the day.
  E->SetDateTime(Max + 0.75);  // any time on the maximum day passes
  EXPECT_EQ(E->DateTime(), Max + 0.75);
  // One day past the maximum raises an error, yet the value is kept and displayed.
  EXPECT_EQ(ErrorOf([&] { E->SetDateTime(Max + 1); }), "Date exceeds maximum of 6/30/2024");
  EXPECT_EQ(E->DateTime(), Max + 1);  // stored and shown all the same
  EXPECT_EQ(E->Text(), u"7/1/2024");

  // Date drops the time rather than pass the maximum, and refuses silently beyond the limits.
  E->SetDateTime(D(2024, 6, 1) + T(18, 0));
  // Setting Max as the date from 1 June 18:00 yields exactly Max, with the time dropped.
  E->SetDate(Max);
  EXPECT_EQ(E->DateTime(), Max);
  E->SetMinDate(D(2024, 1, 1));
  // A date before the minimum is refused without an error, so the value stays at Max.
  E->SetDate(D(2023, 12, 31));
  EXPECT_EQ(E->DateTime(), Max);
  EXPECT_EQ(E->Text(), u"6/30/2024");
  EXPECT_EQ(ErrorOf([&] { E->SetDateTime(D(2023, 5, 1)); }), "Date is less than minimum of 1/1/2024");
  EXPECT_EQ(ErrorOf([&] { E->SetTime(T(1, 0)); }), "Date is less than minimum of 1/1/2024");

  // Limits check each other, never the value.
  EXPECT_EQ(ErrorOf([&] { E->SetMinDate(D(2024, 7, 1)); }), "Date exceeds maximum of 6/30/2024");
  // Each limit is checked against the other limit: a minimum of 1 July is above the maximum, and a
  // maximum in 2023 is below the minimum of 1/1/2024.
  EXPECT_EQ(ErrorOf([&] { E->SetMaxDate(D(2023, 7, 1)); }), "Date is less than minimum of 1/1/2024");
  // A zero minimum clears that limit. After it, a maximum of 2020 is accepted, even though the
  // value of 30 June 2024 lies beyond it.
  EXPECT_EQ(ErrorOf([&] { E->SetMinDate(0); }), "none");
  EXPECT_EQ(ErrorOf([&] { E->SetMaxDate(D(2020, 1, 1)); }), "none");
  EXPECT_EQ(E->MaxDate(), D(2020, 1, 1));
  // With no minimum the valid minimum is serial 1, and with no maximum the valid maximum is 31
  // December 9999.
  EXPECT_EQ(E->GetValidMinDate(), 1);
  E->SetMaxDate(0);
  EXPECT_EQ(E->GetValidMaxDate(), D(9999, 12, 31));
}

TEST_F(Value, DisplayTextOfTheFormats) {
  const TDateTime V = D(2024, 3, 5) + T(14, 30);
  struct {
    const char16_t* Format;
    TqvDTDateFormat DateFormat;
    TqvDTEditDataType Type;
    TDateTime Value;
    const char16_t* Text;
  } Cases[] = {
      {u"", qvdfShort, qvDTEdtDate, V, u"3/5/2024"},  // "c" on a date edit: the short date only
      {u"", qvdfShort, qvDTEdtDateTime, V, u"3/5/2024 2:30:00 PM"},
      {u"", qvdfLong, qvDTEdtDateTime, V, u"Tuesday, March 5, 2024 2:30:00 PM"},
      {u"", qvdfLong, qvDTEdtDateTime, D(2024, 3, 5), u"Tuesday, March 5, 2024"},
      {u"dd.mm.yy hh:nn", qvdfShort, qvDTEdtDateTime, V, u"05.03.24 14:30"},
      {u"hh:nn", qvdfShort, qvDTEdtTime, T(7, 5), u"07:05"},
  };
  // Each case checks the edit's text against the static DateToString for the same format, kind and
  // date format, so both ways of building the text must agree.
  for (auto& C : Cases) {
    auto* E = NewEdit(C.Format, C.Type);
    E->SetDateFormat(C.DateFormat);
    E->SetDateTime(C.Value);
    EXPECT_EQ(E->Text(), C.Text);
    EXPECT_EQ(TqvCalendarEdit::DateToString(C.Value, C.Type, C.DateFormat, C.Format), C.Text);
    E->Free();
  }
}

// With no epoch of its own, the edit follows the manager's default epoch.
TEST_F(Value, TheEpochComesFromTheManagerUnlessSet) {
  auto* E = NewEdit();
  EXPECT_EQ(E->GetEffectiveEpoch(), 1950);
  qvManager::qvManager()->VellorinControlsManager()->SetDefaultEpoch(2000);
  EXPECT_EQ(E->GetEffectiveEpoch(), 2000);
  // The manager's default is put back to 1950 for later tests. The edit's own epoch then overrides
  // it.
  qvManager::qvManager()->VellorinControlsManager()->SetDefaultEpoch(1950);
  E->SetEpoch(1980);
  EXPECT_EQ(E->GetEffectiveEpoch(), 1980);
}

TEST(DateTimeUnit, AShortDateFormatEndingWithACommaLosesItAtStartUp) {
  // The units are finalized and then initialized again with a short date format ending in a comma.
  // Initializing the picker's unit strips the comma. The saved FormatSettings are restored at the
  // end.
  const TFormatSettings Saved = FormatSettings;
  FinalizeUnits();
  FormatSettings = TFormatSettings::Create();
  FormatSettings.ShortDateFormat = u"M/d/yyyy,";
  InitializeUnit(Unit_UI());
  InitializeUnit(Unit_qvDateTimePicker());
  EXPECT_EQ(FormatSettings.ShortDateFormat, u"M/d/yyyy");
  EXPECT_EQ(TqvCalendarEdit::DateToString(D(2024, 3, 5), qvDTEdtDate, qvdfShort, u""), u"3/5/2024");
  FormatSettings = Saved;
}

TEST_F(Value, FormFilesReadTheLimitsBeforeTheDate) {
  // The form lists MaxDate 45000 and MinDate 44900 before Date 46000. The streamed date lies
  // beyond MaxDate, so it is refused.
  TForm* F = coretest::ReadForm(
      "object Form1: TForm\n"
      "  object Edit1: TqvCalendarEdit\n"
      "    Epoch = 1990\n"
      "    MaxDate = 45000.000000000000000000\n"
      "    MinDate = 44900.000000000000000000\n"
      "    Options = []\n"
      "    Interval.MinutesInterval = 15\n"
      "    CalendarAttributes.FirstDayOfWeek = dowMonday\n"
      "    DateFormat = qvdfLong\n"
      "    Date = 46000.000000000000000000\n"
      "    DataType = qvDTEdtDateTime\n"
      "    DisplayFormat = 'dd/mm/yyyy hh:nn'\n"
      "  end\n"
      "end\n");
  // Frees the form when the test ends.
  coretest::TFreeLater Free{F};
  auto* E = coretest::Find<TqvCalendarEdit>(F, "Edit1");
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Epoch(), 1990);
  EXPECT_EQ(E->MaxDate(), 45000);
  EXPECT_EQ(E->MinDate(), 44900);
  EXPECT_TRUE(E->Options().Empty());
  EXPECT_EQ(E->Interval()->FMinutesInterval, 15);
  EXPECT_EQ(E->CalendarAttributes()->GetFirstDayOfWeek(), TCalDayOfWeek::dowMonday);
  EXPECT_EQ(E->DataType(), qvDTEdtDateTime);
  EXPECT_EQ(E->DateTime(), D(2024, 3, 15));  // the streamed date lies beyond MaxDate: today stays
  // The text follows DisplayFormat, not the long DateFormat.
  EXPECT_EQ(E->Text(), u"15/03/2024 00:00");
  const String Text = WriteComponentToText(F);
  EXPECT_NE(Text.find(u"KeyboardType = NumbersAndPunctuation"), String::npos);
  // When written back, MaxDate comes before MinDate and KeyboardType is written out.
  EXPECT_LT(Text.find(u"MaxDate"), Text.find(u"MinDate"));
  EXPECT_NE(Text.find(u"Epoch = 1990"), String::npos);
}

TEST_F(Value, CalendarAttributesHandTheirOptionsOver) {
  auto* E = NewEdit();
  TqvCalendarViewAttributes* A = E->CalendarAttributes();
  EXPECT_EQ(A->GetFirstDayOfWeek(), TCalDayOfWeek::dowLocaleDefault);
  TqvCalendarViewOptions O;
  O.ShowMode = qvpsmDateTime;
  O.FirstDayOfWeek = TCalDayOfWeek::dowFriday;
  O.WeekNumbers = true;
  A->SetCalendarOptions(O);
  // The options come back equal to those set. The interval keeps its defaults: 1 minute and no
  // rounding.
  EXPECT_EQ(A->GetCalendarOptions(), O);
  EXPECT_EQ(E->Interval()->FMinutesInterval, 1);
  EXPECT_FALSE(E->Interval()->FRoundMinutes);
}

}  // namespace
