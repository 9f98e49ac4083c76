// The date/time edit's format and sections: the tokenizer over a table of formats, data types and
// values, quoted text, section counts, the hidden time of "c", the unit's date routines, and the
// section a tap chooses.
#include "DateTimeTestUtil.h"

using namespace fmx;
using namespace qv;
using namespace dttest;

namespace {

class Sections : public TDateTimeTest {};

struct TSectionCase {
  const char16_t* Format;
  TqvDTEditDataType Type;
  TDateTime Value;
  int N;
  const char16_t* Rebuilt;  // empty: no section N
  int Start, Len;
  const char16_t* Token;
};

TEST_F(Sections, TheTokenizerFindsEachSection) {
  const TDateTime Mar5 = D(2024, 3, 5);
  const TSectionCase Cases[] = {
      {u"dd/mm/yyyy", qvDTEdtDate, Mar5, 1, u"05", 0, 2, u"dd"},
      {u"dd/mm/yyyy", qvDTEdtDate, Mar5, 2, u"05/03", 3, 2, u"mm"},
      {u"dd/mm/yyyy", qvDTEdtDate, Mar5, 3, u"05/03/2024", 6, 4, u"yyyy"},
      {u"dd/mm/yyyy", qvDTEdtDate, Mar5, 4, u"", 10, 4, u""},
      {u"hh:mm", qvDTEdtTime, T(9, 7), 2, u"09:07", 3, 2, u"nn"},
      {u"hh:mm", qvDTEdtDate, Mar5 + T(9, 7), 1, u"", 5, 2, u""},
      {u"h:nn am/pm", qvDTEdtTime, T(0, 5), 1, u"12", 0, 2, u"h"},
      {u"h:nn am/pm", qvDTEdtTime, T(0, 5), 3, u"12:05 am", 6, 2, u"am/pm"},
      {u"h:nn am/pm", qvDTEdtTime, T(12, 5), 3, u"12:05 pm", 6, 2, u"am/pm"},
      {u"h:nn am/pm", qvDTEdtTime, T(0, 5), 4, u"", 8, 2, u""},
      {u"h:nn", qvDTEdtTime, T(0, 5), 1, u"0", 0, 1, u"h"},
      {u"h:nn a/p", qvDTEdtTime, T(13, 0), 3, u"1:00 p", 5, 1, u"a/p"},
      {u"dd-mmm-yy", qvDTEdtDate, D(2005, 1, 9), 2, u"09-Jan", 3, 3, u"mmm"},
      {u"dd-mmm-yy", qvDTEdtDate, D(2005, 1, 9), 3, u"09-Jan-05", 7, 2, u"yy"},
      {u"dddd d mmmm", qvDTEdtDate, Mar5, 1, u"Tuesday", 0, 7, u"dddd"},
      {u"dddd d mmmm", qvDTEdtDate, Mar5, 3, u"Tuesday 5 March", 10, 5, u"mmmm"},
      // Date sections count only for date kinds: on a time edit the hour is the first section.
      {u"dd/mm/yyyy hh:nn", qvDTEdtTime, Mar5 + T(14, 30), 1, u"05/03/2024 14", 11, 2, u"hh"},
      {u"dd/mm/yyyy hh:nn", qvDTEdtDateTime, Mar5 + T(14, 30), 5, u"05/03/2024 14:30", 14, 2, u"nn"},
      // Quoted text is literal: "de" holds no day section and "at" no AM/PM marker.
      {u"d 'de' mmmm 'de' yyyy", qvDTEdtDate, Mar5, 2, u"5 de March", 5, 5, u"mmmm"},
      {u"d 'de' mmmm 'de' yyyy", qvDTEdtDate, Mar5, 3, u"5 de March de 2024", 14, 4, u"yyyy"},
      {u"dd \"at\" hh:nn", qvDTEdtDateTime, Mar5 + T(14, 30), 2, u"05 at 14", 6, 2, u"hh"},
  };
  for (const TSectionCase& C : Cases) {
    auto* E = NewEdit(C.Format, C.Type);
    E->SetDateTime(C.Value);
    int Start = -1, Len = -1;
    String Token = u"?";
    const String R = E->GetDatetimeToken(C.Value, C.N, Start, Len, Token);
    SCOPED_TRACE(StringToUtf8(String(C.Format)) + " N=" + std::to_string(C.N));
    EXPECT_EQ(R, C.Rebuilt);
    EXPECT_EQ(Start, C.Start);
    EXPECT_EQ(Len, C.Len);
    EXPECT_EQ(Token, C.Token);
    // What the tokenizer rebuilds is what the edit shows.
    if (!R.empty()) {
      EXPECT_EQ(E->Text().substr(0, R.size()), R) << StringToUtf8(E->Text());
    }
    E->Free();
  }
}

TEST_F(Sections, CountsAndTheLocalesFormats) {
  struct TCountCase {
    const char16_t* Format;
    TqvDTEditDataType Type;
    int Count;
  } Counts[] = {
      {u"dd/mm/yyyy", qvDTEdtDate, 3}, {u"d/m/yyyy", qvDTEdtDate, 3},     {u"hh:mm", qvDTEdtDate, 0},
      {u"hh:mm", qvDTEdtTime, 2},      {u"c", qvDTEdtDateTime, 7},        {u"c", qvDTEdtDate, 3},
      {u"t", qvDTEdtTime, 3},          {u"ddddd tt", qvDTEdtDateTime, 7}, {u"'d' hh", qvDTEdtTime, 1},
  };
  for (const TCountCase& C : Counts) {
    auto* E = NewEdit(C.Format, C.Type);
    EXPECT_EQ(E->GetMaxTokens(E->GetFormatStr()), C.Count) << StringToUtf8(String(C.Format));
    E->Free();
  }
  auto* E = NewEdit(u"c");
  EXPECT_EQ(E->GetFormatStr(), u"M/d/yyyy h:nn:ss AMPM");
  // Quoted text keeps its macro letters.
  E->SetDisplayFormat(u"'c t' ddddd");
  EXPECT_EQ(E->GetFormatStr(), u"'c t' M/d/yyyy");
  EXPECT_FALSE(TqvCalendarEdit::isAMPM(u"d 'at' mm"));
  EXPECT_TRUE(TqvCalendarEdit::isAMPM(u"h:nn a/p"));

  // A locale's long date with quoted words: es-ES.
  FormatSettings = TFormatSettings::Create(u"es-ES");
  E->SetDisplayFormat(u"");
  E->SetDateFormat(qvdfLong);
  E->SetDateTime(D(2024, 3, 5));
  const String Shown = E->Text();
  const int Max = E->GetMaxTokens(E->GetFormatStr());
  EXPECT_EQ(Max, 4);  // weekday, day, month, year
  int Start = 0, Len = 0;
  String Token;
  for (int N = 1; N <= Max; ++N) {
    const String R = E->GetDatetimeToken(E->DateTime(), N, Start, Len, Token);
    EXPECT_EQ(Shown.substr(0, R.size()), R) << N;
  }
  EXPECT_EQ(Token, u"yyyy");
  EXPECT_EQ(Shown.substr(Start, Len), u"2024");
}

TEST_F(Sections, TheCFormatHidesMidnight) {
  auto* E = NewEdit(u"", qvDTEdtDateTime);  // short: "c"
  ASSERT_TRUE(E->IscFormat());
  E->SetDateTime(D(2024, 3, 5));
  EXPECT_EQ(E->Text(), u"3/5/2024");
  EXPECT_FALSE(E->TimeShowing());
  EXPECT_EQ(E->GetMaxVisibleToken(), 3);
  E->SetDateTime(D(2024, 3, 5) + T(10, 30));
  EXPECT_EQ(E->Text(), u"3/5/2024 10:30:00 AM");
  EXPECT_TRUE(E->TimeShowing());
  EXPECT_EQ(E->GetMaxVisibleToken(), 7);
  E->SetDateFormat(qvdfLong);
  EXPECT_FALSE(E->IscFormat());
}

TEST_F(Sections, UnitRoutines) {
  EXPECT_EQ(Get4DigitFrom2DigitYear(49, 1, 1, 1950), 2049);
  EXPECT_EQ(Get4DigitFrom2DigitYear(50, 1, 1, 1950), 1950);
  EXPECT_EQ(Get4DigitFrom2DigitYear(7, 1, 1, 2000), 2007);
  EXPECT_EQ(DaysThisMonth(2, 2024), 29);
  EXPECT_EQ(DaysThisMonth(2, 2100), 28);
  EXPECT_EQ(DaysThisMonth(12, 2023), 31);
  EXPECT_TRUE(LessThanOrEqual(D(2024, 3, 5) + 0.9, D(2024, 3, 5)));
  EXPECT_FALSE(LessThanOrEqual(D(2024, 3, 6), D(2024, 3, 5) + 0.9));
  EXPECT_EQ(getcurmillenium(), 20);
  EXPECT_EQ(ReplaceStrWithStr(u"dd/dd", u"dd", u"d"), u"d/d");
}

TEST_F(Sections, SetSelTextReplacesTheSelection) {
  auto* E = NewEdit(u"mm/dd/yyyy");
  E->SetDateTime(D(2024, 12, 5));
  E->SetSelStart(0);
  E->SetSelLength(2);
  E->SetSelText(u"7");
  EXPECT_EQ(E->Text(), u"7/05/2024");
  EXPECT_EQ(E->SelStart(), 1);
  EXPECT_EQ(E->SelLength(), 0);
}

TEST_F(Sections, ATapChoosesTheSectionUnderIt) {
  // Fixed metrics: each character is 0.5 x the 12-point font wide (6 px); the text starts at 3.
  auto* E = NewEdit(u"dd/mm/yyyy 'h'");
  E->SetStyle(qvcbsDropDown);
  E->SetDateTime(D(2024, 3, 5));
  ASSERT_EQ(E->Text(), u"05/03/2024 h");
  const float Left = E->GetCaretX(0), W = E->CanvasTextWidth(u"0");
  struct {
    float Char;  // in characters from the text's start
    int Pos;
  } Taps[] = {{0.5f, 1}, {1.9f, 1}, {2.5f, 2}, {4.2f, 2}, {6.0f, 3}, {9.5f, 3}, {11.5f, 3}, {40, 3}};
  for (auto Tap : Taps) {
    E->MouseDown(mbLeft, {}, Left + Tap.Char * W, 11);
    EXPECT_EQ(E->Pos(), Tap.Pos) << Tap.Char;
  }
  EXPECT_EQ(E->SelStart(), 6);  // the year is selected
  EXPECT_EQ(E->SelLength(), 4);
  // The drop-down-list style keeps the section.
  E->SetStyle(qvcbsDropDownList);
  E->MouseDown(mbLeft, {}, Left + 0.5f * W, 11);
  EXPECT_EQ(E->Pos(), 3);
}

}  // namespace
