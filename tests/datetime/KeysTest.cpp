// The date/time edit's keyboard editing: stepping and the ends of each section, digits typed into
// sections with their commits and refusals (beeps counted), moving between sections, clearing,
// the name type-ahead, typed characters, and whole dates typed in two locales.
#include "DateTimeTestUtil.h"
#include "foundation/qvSystem.h"

namespace qv {
// Puts an edit on a section, as a tap or the keys would.
class TqvCalendarEditTestPeer {
 public:
  static void SetPos(TqvCalendarEdit* E, int N) {
    E->FPos = N;
    E->HighlightToken(E->FDateTime);
  }
  static bool InDigitEdit(TqvCalendarEdit* E) { return E->FInDigitEdit; }
  static void SetOldDateTime(TqvCalendarEdit* E, TDateTime V) { E->FOldDateTime = V; }
};
}  // namespace qv

using namespace fmx;
using namespace qv;
using namespace dttest;
using Peer = qv::TqvCalendarEditTestPeer;

namespace {

class Keys : public TDateTimeTest {
 protected:
  TqvCalendarEdit* Focused(const String& Format, TqvDTEditDataType Type, TDateTime Value, int Pos) {
    auto* E = NewEdit(Format, Type);
    E->SetDateTime(Value);
    E->SetFocus();
    Peer::SetPos(E, Pos);
    return E;
  }
};

struct TStepCase {
  const char16_t* Format;
  TqvDTEditDataType Type;
  TDateTime Value;
  int Pos;
  Word Key;
  TDateTime Expected;
};

TEST_F(Keys, UpDownHomeAndEndChangeTheSection) {
  const auto Dt = qvDTEdtDateTime, Dd = qvDTEdtDate, Tm = qvDTEdtTime;
  const TStepCase Cases[] = {
      {u"dd/mm/yyyy", Dd, D(2024, 1, 31), 1, vkUp, D(2024, 1, 1)},  // the day wraps in its month
      {u"dd/mm/yyyy", Dd, D(2024, 3, 1), 1, vkDown, D(2024, 3, 31)},
      {u"dd/mm/yyyy", Dd, D(2024, 1, 31), 2, vkUp, D(2024, 2, 29)},  // the day fits the month
      {u"dd/mm/yyyy", Dd, D(2024, 12, 5), 2, vkUp, D(2024, 1, 5)},   // December to January, same year
      {u"dd/mm/yyyy", Dd, D(2024, 2, 29), 3, vkUp, D(2025, 2, 28)},
      {u"dd/mm/yyyy", Dd, D(2024, 5, 17), 1, vkHome, D(2024, 5, 1)},
      {u"dd/mm/yyyy", Dd, D(2024, 2, 17), 1, vkEnd, D(2024, 2, 29)},
      {u"dd/mm/yyyy", Dd, D(2024, 5, 17), 2, vkEnd, D(2024, 12, 17)},
      {u"hh:nn", Tm, T(23, 10), 1, vkUp, T(0, 10)},
      {u"hh:nn", Tm, T(0, 10), 1, vkDown, T(23, 10)},
      {u"hh:nn", Tm, T(7, 10), 2, vkEnd, T(7, 59)},
      {u"hh:nn", Tm, T(7, 10), 1, vkHome, T(0, 10)},
      {u"hh:nn:ss", Tm, T(7, 10, 59), 3, vkUp, T(7, 10, 0)},
      {u"hh:nn am/pm", Tm, T(9, 0), 3, vkUp, T(21, 0)},
      {u"hh:nn am/pm", Tm, T(21, 0), 3, vkDown, T(9, 0)},
      {u"hh:nn am/pm", Tm, T(21, 0), 3, vkHome, T(9, 0)},
      {u"hh:nn am/pm", Tm, T(9, 0), 3, vkEnd, T(21, 0)},
      {u"dddd dd/mm/yyyy", Dd, D(2024, 3, 13), 1, vkHome, D(2024, 3, 11)},  // Wednesday: Monday
      {u"dddd dd/mm/yyyy", Dd, D(2024, 3, 13), 1, vkEnd, D(2024, 3, 17)},   // and Sunday
      {u"dddd dd/mm/yyyy", Dd, D(2024, 3, 11), 1, vkHome, D(2024, 3, 11)},
      {u"dddd dd/mm/yyyy", Dd, D(2024, 3, 17), 1, vkUp, D(2024, 3, 11)},  // Sunday wraps to Monday
      {u"dd/mm/yyyy hh:nn", Dt, D(2024, 3, 5) + T(8, 0), 4, vkUp, D(2024, 3, 5) + T(9, 0)},
  };
  for (const TStepCase& C : Cases) {
    auto* E = Focused(C.Format, C.Type, C.Value, C.Pos);
    E->CalendarAttributes()->SetFirstDayOfWeek(TCalDayOfWeek::dowMonday);
    Key(C.Key);
    EXPECT_EQ(E->DateTime(), C.Expected) << StringToUtf8(String(C.Format)) << " pos " << C.Pos << " key " << C.Key;
    E->Free();
  }
}

TEST_F(Keys, MinuteStepsFollowTheInterval) {
  struct {
    int Minute;
    bool Round;
    int Interval;
    Word Key;
    int Expected;
  } Cases[] = {
      {50, false, 15, vkUp, 5},   {50, true, 15, vkUp, 0}, {50, false, 15, vkDown, 35},
      {52, true, 15, vkDown, 45}, {50, true, 0, vkUp, 51},  // an interval of 0 steps by 1
      {10, false, 90, vkUp, 10},                            // and one above 60 by 60
  };
  for (auto& C : Cases) {
    auto* E = Focused(u"hh:nn", qvDTEdtTime, T(9, C.Minute), 2);
    E->Interval()->FMinutesInterval = C.Interval;
    E->Interval()->FRoundMinutes = C.Round;
    Key(C.Key);
    Word H = 0, N = 0, S = 0, Ms = 0;
    DecodeTime(E->DateTime(), H, N, S, Ms);
    EXPECT_EQ(N, C.Expected) << C.Minute << " " << C.Interval;
    E->Free();
  }
}

TEST_F(Keys, TheEndsStopAtTheLimits) {
  auto* E = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2026, 8, 20), 3);
  E->SetMaxDate(D(2030, 6, 15));
  Key(vkEnd);  // August 2030 would pass the limit
  EXPECT_EQ(E->DateTime(), D(2029, 8, 20));
  E->SetMinDate(D(2029, 8, 10));
  Peer::SetPos(E, 1);
  Key(vkHome);
  EXPECT_EQ(E->DateTime(), D(2029, 8, 10));
  Key(vkDown);  // the day would leave the limits
  EXPECT_EQ(E->DateTime(), D(2029, 8, 10));
}

struct TTypeCase {
  const char16_t* Format;
  TqvDTEditDataType Type;
  TDateTime Value;
  int Pos;
  const char16_t* Typed;
  TDateTime Expected;
  int Beeps;
};

TEST_F(Keys, DigitsCompleteOrWaitOrAreRefused) {
  const auto Dd = qvDTEdtDate, Tm = qvDTEdtTime;
  const TTypeCase Cases[] = {
      {u"dd/mm/yyyy", Dd, D(2024, 6, 13), 2, u"5", D(2024, 5, 13), 0},  // 5 can only mean May
      {u"dd/mm/yyyy", Dd, D(2024, 6, 13), 2, u"12", D(2024, 12, 13), 0},
      {u"dd/mm/yyyy", Dd, D(2024, 6, 13), 2, u"13", D(2024, 1, 13), 1},  // no month 13: the 1 stays
      {u"dd/mm/yyyy", Dd, D(2024, 2, 10), 1, u"31", D(2024, 1, 31), 0},  // the day first: January
      {u"mm/dd/yyyy", Dd, D(2025, 2, 10), 2, u"29", D(2028, 2, 29), 0},  // the next leap year
      {u"yyyy/mm/dd", Dd, D(2025, 2, 10), 3, u"29", D(2025, 2, 2), 1},   // 29 Feb 2025 refused
      {u"dd/mm/yyyy", Dd, D(2025, 2, 10), 1, u"29", D(2025, 1, 29), 0},
      {u"hh:nn am/pm", Tm, T(9, 30), 1, u"2", T(2, 30), 0},  // 12-hour: 2 completes
      {u"hh:nn", Tm, T(9, 30), 1, u"23", T(23, 30), 0},
      {u"hh:nn", Tm, T(9, 30), 1, u"24", T(2, 30), 1},
      {u"hh:nn am/pm", Tm, T(9, 30), 1, u"12", T(0, 30), 0},  // midnight
      {u"dd/mm/yy", Dd, D(2024, 6, 13), 3, u"49", D(2049, 6, 13), 0},
      {u"dd/mm/yy", Dd, D(2024, 6, 13), 3, u"50", D(1950, 6, 13), 0},
      {u"dd/mm/yyyy", Dd, D(2024, 6, 13), 3, u"2031", D(2031, 6, 13), 0},
      {u"hh:nn", Tm, T(9, 30), 2, u"6", T(9, 6), 0},
      {u"hh:nn", Tm, T(9, 30), 2, u"59", T(9, 59), 0},
      {u"dd-mmm-yyyy", Dd, D(2024, 6, 13), 2, u"4", D(2024, 6, 13), 1},  // a name takes no digits
  };
  for (const TTypeCase& C : Cases) {
    auto* E = Focused(C.Format, C.Type, C.Value, C.Pos);
    ResetBeepCount();
    Type(C.Typed);
    Key(vkLeft);  // commits anything still waiting
    EXPECT_EQ(E->DateTime(), C.Expected) << StringToUtf8(String(C.Format)) << " typed "
                                         << StringToUtf8(String(C.Typed));
    EXPECT_EQ(BeepCount(), C.Beeps) << StringToUtf8(String(C.Typed));
    E->Free();
  }
}

TEST_F(Keys, TwoDigitYearsRespectTheMinimumDecade) {
  auto* E = Focused(u"dd/mm/yy", qvDTEdtDate, D(2024, 6, 13), 3);
  E->SetMinDate(D(2000, 1, 1));
  ResetBeepCount();
  Type(u"5");  // 1950 to 1959 lie before the minimum
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(E->Text(), u"13/06/24");
  E->SetEpoch(2000);
  EXPECT_TRUE(E->isvalid2year(5));
}

TEST_F(Keys, AFourDigitYearShowsItsDigitsWhileTheyWait) {
  auto* E = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2024, 6, 13), 3);
  const char16_t* Shown[] = {u"13/06/2", u"13/06/20", u"13/06/203", u"13/06/2031"};
  const String Digits = u"2031";
  for (int I = 0; I < 4; ++I) {
    Type(Digits.substr(I, 1));
    EXPECT_EQ(E->Text(), Shown[I]);
  }
  EXPECT_EQ(E->DateTime(), D(2031, 6, 13));
  Type(u"07");
  EXPECT_EQ(E->Text(), u"13/06/07");  // typed leading zeros stay
  EXPECT_TRUE(Peer::InDigitEdit(E));
  EXPECT_EQ(E->GetDate(), D(2007, 6, 13));  // reading the date commits
  EXPECT_FALSE(Peer::InDigitEdit(E));
}

TEST_F(Keys, WaitingDigitsAreCommittedOnLeavingAndByDateAndTime) {
  auto* E = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2024, 6, 13), 1);
  auto* Other = NewEdit();
  Type(u"2");
  EXPECT_EQ(E->Text(), u"2/06/2024");
  Other->SetFocus();
  EXPECT_EQ(E->DateTime(), D(2024, 6, 2));
  EXPECT_EQ(E->Text(), u"02/06/2024");
  EXPECT_TRUE(E->Modified());

  auto* Year = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2024, 6, 13), 3);
  Type(u"98");
  EXPECT_EQ(Year->GetDate(), D(1998, 6, 13));
  Year->SetEpoch(2000);
  Type(u"98");
  String Msg;
  Year->PerformValidation(false, Msg);
  EXPECT_EQ(Year->DateTime(), D(2098, 6, 13));
  Type(u"025");  // year 25 lies before 31 Dec 1899: nothing changes
  Key(vkRight);
  EXPECT_EQ(Year->DateTime(), D(2098, 6, 13));
  Peer::SetPos(Year, 2);
  Type(u"0");  // a month 0 keeps the month
  Key(vkRight);
  EXPECT_EQ(Year->DateTime(), D(2098, 6, 13));

  auto* Hours = Focused(u"hh:nn am/pm", qvDTEdtTime, T(15, 30), 1);
  Type(u"1");
  Key(vkRight);
  EXPECT_EQ(Hours->DateTime(), T(13, 30));  // the afternoon stays
}

TEST_F(Keys, AutoAdvanceMovesOnAfterACompleteSection) {
  auto* E = Focused(u"hh:nn", qvDTEdtTime, T(9, 30), 1);
  Type(u"7");  // completes at once as 07
  EXPECT_EQ(E->Pos(), 2);
  Type(u"5");
  EXPECT_EQ(E->Pos(), 2);  // the last visible section: no further
  E->SetOptions({});
  Peer::SetPos(E, 1);
  Type(u"8");
  EXPECT_EQ(E->Pos(), 1);
  Type(u":");  // a separator moves on while auto-advance is off
  EXPECT_EQ(E->Pos(), 2);
  EXPECT_EQ(E->DateTime(), T(8, 5));
}

TEST_F(Keys, SectionsMoveWithinTheVisibleOnes) {
  auto* E = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2024, 6, 13), 1);
  Key(vkRight);
  Key(vkSpace);
  EXPECT_EQ(E->Pos(), 3);
  EXPECT_EQ(E->SelText(), u"2024");
  Key(vkRight);
  EXPECT_EQ(E->Pos(), 3);
  Key(vkLeft);
  Key(vkLeft);
  Key(vkLeft);
  EXPECT_EQ(E->Pos(), 1);
  Key(vkBack);  // with a section selected Backspace moves left
  EXPECT_EQ(E->Pos(), 1);
  EXPECT_EQ(E->DateTime(), D(2024, 6, 13));
  Key(vkRight, {ssShift});  // the first section: everything
  EXPECT_EQ(E->SelText(), E->Text());
  Key(vkEnd, {ssShift});
  EXPECT_EQ(E->SelText(), E->Text());
}

TEST_F(Keys, DeleteClearsTheValueOrTheHiddenTime) {
  auto* E = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2024, 6, 13), 2);
  Key(vkDelete);  // unbound date-only: cleared
  EXPECT_EQ(E->DateTime(), 0);
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(E->Pos(), 1);

  auto* C = Focused(u"c", qvDTEdtDateTime, D(2024, 6, 13) + T(10, 30), 5);  // the minute
  Key(vkDelete);
  EXPECT_EQ(C->DateTime(), D(2024, 6, 13));
  EXPECT_EQ(C->Text(), u"6/13/2024");
  EXPECT_EQ(C->Pos(), 3);
  Key(vkDelete);  // now on the date: everything goes
  EXPECT_EQ(C->DateTime(), 0);
  EXPECT_EQ(C->Text(), u"");
  EXPECT_EQ(C->GetBindValue().AsString(), u"");  // the cleared state
}

TEST_F(Keys, TheFirstKeyOnAnEmptyEditFillsInAStartValue) {
  struct {
    const char16_t* Format;
    TqvDTEditDataType Type;
    TDate Min, Max;
    TDateTime Expected;
    const char16_t* Text;
  } Cases[] = {
      {u"dd/mm/yyyy", qvDTEdtDate, 0, 0, D(2024, 3, 15), u"15/03/2024"},
      {u"dd/mm/yyyy", qvDTEdtDate, D(2024, 4, 1), 0, D(2024, 4, 1), u"01/04/2024"},
      {u"dd/mm/yyyy", qvDTEdtDate, 0, D(2024, 3, 1), D(2024, 3, 1), u"01/03/2024"},
      {u"mm/yyyy", qvDTEdtDate, 0, 0, D(2024, 3, 1), u"03/2024"},
      {u"hh:nn", qvDTEdtTime, 0, 0, 0, u"00:00"},
  };
  for (auto& C : Cases) {
    auto* E = NewEdit(C.Format, C.Type);
    E->SetMinDate(C.Min);
    E->SetMaxDate(C.Max);
    E->SetDateTime(0);
    E->SetFocus();
    Key(vkRight);  // fills in, then moves to the next section
    EXPECT_EQ(E->DateTime(), C.Expected) << StringToUtf8(String(C.Format));
    EXPECT_EQ(E->Text(), C.Text);
    EXPECT_EQ(E->Pos(), 2);
    E->Free();
  }
}

TEST_F(Keys, WholeDatesTypedInTwoLocales) {
  struct {
    const char16_t* Locale;
    const char16_t* Typed;
  } Cases[] = {{u"de-DE", u"24.12.2024"}, {u"en-US", u"12/24/2024"}};
  for (auto& C : Cases) {
    FormatSettings = TFormatSettings::Create(C.Locale);
    auto* E = NewEdit();
    E->SetDateTime(0);
    E->SetFocus();
    Type(C.Typed);
    EXPECT_EQ(E->DateTime(), D(2024, 12, 24)) << StringToUtf8(String(C.Locale)) << " " << StringToUtf8(E->Text());
    E->Free();
  }
}

TEST_F(Keys, CharactersStandOnlyForThemselves) {
  // '.' is no Delete, '$' no Home, 'a' no digit: none of them changes the value.
  auto* E = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2024, 6, 13), 1);
  ResetBeepCount();
  Type(u".$#&(a");
  EXPECT_EQ(E->DateTime(), D(2024, 6, 13));
  EXPECT_EQ(E->Pos(), 1);
  EXPECT_EQ(BeepCount(), 0);
  Key(0x62);  // the keypad's 2 is a digit
  EXPECT_EQ(E->Text(), u"2/06/2024");
  // Ctrl combinations and Tab in a grid are left alone.
  Word K = vkUp;
  Char Ch = 0;
  E->KeyDown(K, Ch, {ssCtrl});
  EXPECT_EQ(K, vkUp);
}

TEST_F(Keys, ReadOnlyEditsTakeNoKeys) {
  auto* E = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2024, 6, 13), 1);
  E->SetReadOnly(true);
  Key(vkUp);
  Type(u"5");
  Key(vkDelete);
  EXPECT_EQ(E->DateTime(), D(2024, 6, 13));
}

TEST_F(Keys, LettersPickMonthsWeekdaysAndTheHalfOfTheDay) {
  auto* E = Focused(u"dd mmmm yyyy", qvDTEdtDate, D(2024, 3, 15), 2);
  const TDateTime Months[] = {D(2024, 6, 15), D(2024, 7, 15), D(2024, 1, 15)};
  for (TDateTime M : Months) {
    Type(u"J");
    EXPECT_EQ(E->DateTime(), M);
  }
  E->SetDateTime(D(2024, 5, 31));
  Type(u"J");  // June has no 31st: July
  EXPECT_EQ(E->DateTime(), D(2024, 7, 31));
  E->SetDateTime(D(2024, 1, 31));
  Type(u"F");  // no February holds the 31st: its last day
  EXPECT_EQ(E->DateTime(), D(2024, 2, 29));
  Type(u"x");  // lower case is no letter here
  EXPECT_EQ(E->DateTime(), D(2024, 2, 29));

  auto* W = Focused(u"ddd dd/mm/yyyy", qvDTEdtDate, D(2024, 3, 13), 1);  // a Wednesday
  W->CalendarAttributes()->SetFirstDayOfWeek(TCalDayOfWeek::dowMonday);
  Type(u"F");
  EXPECT_EQ(W->DateTime(), D(2024, 3, 15));
  Type(u"M");
  EXPECT_EQ(W->DateTime(), D(2024, 3, 11));

  auto* H = Focused(u"hh:nn ampm", qvDTEdtTime, T(9, 0), 3);
  Type(u"P");
  EXPECT_EQ(H->DateTime(), T(21, 0));
  Type(u"P");
  EXPECT_EQ(H->DateTime(), T(21, 0));
  Type(u"A");
  EXPECT_EQ(H->DateTime(), T(9, 0));
  auto* AP = Focused(u"hh:nn a/p", qvDTEdtTime, T(9, 0), 3);
  Type(u"P");
  EXPECT_EQ(AP->DateTime(), T(21, 0));
}

TEST_F(Keys, KeysOnABoundEditAskTheLink) {
  auto* E = Focused(u"dd/mm/yyyy", qvDTEdtDate, D(2024, 6, 13), 1);
  TRecordingEditLink* Link = Bind(E);
  Key(vkUp);
  EXPECT_EQ(E->DateTime(), D(2024, 6, 14));
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"edit", "modified"}));
  // A link that will not edit keeps the value as it is.
  Link->AllowEdit = false;
  Link->Editing = false;
  Key(vkUp);
  Type(u"7");
  EXPECT_EQ(E->DateTime(), D(2024, 6, 14));
  EXPECT_EQ(E->Text(), u"14/06/2024");
}

// Steps that would pass the end of the calendar stop at its last day; values stored outside the
// limits before the limits were set are kept, and no key raises for them.
TEST_F(Keys, KeysNeverRaiseAtTheCalendarsEndOrOnAValueOutsideTheLimits) {
  struct {
    const char* Name;
    const char16_t* Format;
    TqvDTEditDataType Type;
    TDateTime Value;
    TDate Min, Max;
    int Pos;
    std::vector<Word> Keys;  // key codes; a code of 0x100 + C types the character C
    TDateTime Expected;
  } Cases[] = {
      {"year up at 9999",
       u"c",
       qvDTEdtDate,
       D(2004, 8, 16) + T(15, 26),
       0,
       0,
       1,
       {0x69, vkSpace, vkEnd, vkUp},
       D(9999, 12, 31) + T(15, 26)},
      {"month up in December 9999", u"dd/mm/yyyy", qvDTEdtDate, D(9999, 12, 20), 0, 0, 2, {vkUp}, D(9999, 12, 31)},
      {"a time below the minimum",
       u"h:nn a/p",
       qvDTEdtTime,
       D(2013, 2, 2) + T(0, 56),
       D(2021, 9, 10),
       0,
       1,
       {0x100 + ':', 0x100 + 'D', 0x100 + 'W', 0x100 + 'b', vkUp},
       D(2013, 2, 2) + T(0, 56)},
      {"a time above the maximum",
       u"hh:nn",
       qvDTEdtTime,
       D(1996, 12, 28) + T(4, 48),
       0,
       D(1995, 10, 26),
       1,
       {vkDown, vkEnd, 0x100 + '7'},
       D(1996, 12, 28) + T(4, 48)},
      {"the hidden time's Delete below the minimum",
       u"c",
       qvDTEdtDateTime,
       D(2013, 2, 2) + T(0, 56),
       D(2021, 9, 10),
       0,
       5,
       {vkDelete},
       D(2013, 2, 2) + T(0, 56)},
  };
  for (auto& C : Cases) {
    auto* E = Focused(C.Format, C.Type, C.Value, C.Pos);
    E->SetMinDate(C.Min);
    E->SetMaxDate(C.Max);
    ResetBeepCount();
    for (Word K : C.Keys) {
      if (K >= 0x100) EXPECT_NO_THROW(Type(String(1, static_cast<Char>(K - 0x100)))) << C.Name;
      else EXPECT_NO_THROW(Key(K)) << C.Name << " key " << K;
    }
    EXPECT_EQ(E->DateTime(), C.Expected) << C.Name;
    EXPECT_EQ(E->Text(), E->GetDateTimeDisplayText(E->DateTime())) << C.Name;
    E->Free();
  }
}

// The one key that stores through the range check on purpose still reports a value outside
// the limits: filling in the time that the "c" format hides.
TEST_F(Keys, FillingInTheHiddenTimeStillRaisesOutsideTheLimits) {
  auto* E = Focused(u"c", qvDTEdtDateTime, D(2020, 1, 1), 3);
  E->SetMinDate(D(2021, 1, 1));
  EXPECT_THROW(Key(vkRight), EqvDateTimeError);
}

// Digits waiting in a section when the kind of value changes: the caret then stands far behind
// the year section the edit now has, and the year starts afresh instead of reading the text in
// between as its digits.
TEST_F(Keys, AYearTypedAfterTheKindChangedStartsAfresh) {
  auto* E = Focused(u"dd/mm/yyyy hh:nn:ss", qvDTEdtTime, D(2024, 6, 15) + T(9, 30, 45), 3);
  Type(u"1");  // waits in the seconds
  EXPECT_TRUE(Peer::InDigitEdit(E));
  E->SetDataType(qvDTEdtDate);  // section 3 is now the year
  Type(u"2031");
  Key(vkLeft);
  Word Y = 0, M = 0, Dd = 0;
  DecodeDate(E->DateTime(), Y, M, Dd);
  EXPECT_EQ(Y, 2031);
  EXPECT_EQ(M, 6);
  EXPECT_EQ(Dd, 15);
}

// A time-only edit may hold a date as well (bound to a date-and-time field): typing its time
// keeps that date.
TEST_F(Keys, TypingATimeKeepsTheDateItIsStoredWith) {
  auto* E = Focused(u"hh:nn", qvDTEdtTime, D(2024, 6, 15) + T(9, 30), 2);
  Type(u"4");
  Key(vkLeft);
  EXPECT_EQ(E->DateTime(), D(2024, 6, 15) + T(9, 4));
}

}  // namespace
