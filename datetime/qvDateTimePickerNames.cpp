// The date/time edit's name type-ahead: a letter picks a month, a weekday or the half of the day.
#include <cmath>

#include "datetime/qvDateTimePicker.h"
#include "datetime/qvDateTimePickerKeyUtil.h"
#include "foundation/qvCommon.h"
#include "foundation/qvSystem.h"
#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;
using namespace dtkeys;

// --- names ----------------------------------------------------------------------------------------

bool TqvCalendarEdit::NewMonthIsValid(TKeyState& S, int Mo) {
  // The check reads the day and year from FDateTime itself: Mo is valid when that day exists in Mo
  // of that year, so day 31 refuses April (30 days) and day 29 refuses February of a non-leap
  // year.
  Word Y = 0, M = 0, D = 0;
  DecodeDate(FDateTime, Y, M, D);
  return D <= DaysThisMonth(Mo, Y);
}

// Only the named-month sections take a letter; for any other token the answer is true, so
// LetterKey's second pass never runs.
bool TqvCalendarEdit::GetNextMonth(TKeyState& S, bool AnyDay) {
  if (S.Token != u"mmm" && S.Token != u"mmmm") return true;
  const String L(1, static_cast<Char>(S.Key));
  auto Name = [&](int Mo) { return S.Token == u"mmm" ? qvShortMonthNames(Mo) : qvLongMonthNames(Mo); };
  // Cur is the month before any step, so Mo - Cur is the step from the original month and S.Month
  // != Cur tells whether IncDate accepted one.
  const int Cur = S.Month;
  // The search starts with the month after the current one and runs to December; only the first
  // matching month is tried.
  for (int Mo = Cur + 1; Mo <= 12; ++Mo)
    if (StartsWith(Name(Mo), L) && (AnyDay || NewMonthIsValid(S, Mo))) {
      // With Clamp false, IncDate moves year, month and day together, or leaves S unchanged when
      // the result lies beyond the valid limits.
      IncDate(S, S.Token, Mo - Cur, false);
      break;
    }
  // The wrap from January runs only when the forward search changed nothing, and it keeps trying
  // later matches while the limits refuse them.
  if (S.Month == Cur)
    for (int Mo = 1; Mo < Cur; ++Mo)
      if (StartsWith(Name(Mo), L) && (AnyDay || NewMonthIsValid(S, Mo))) {
        IncDate(S, S.Token, Mo - Cur, false);
        if (S.Month != Cur) break;
      }
  return S.Month != Cur;
}

void TqvCalendarEdit::GetNextDay(TKeyState& S) {
  if (S.Token != u"ddd" && S.Token != u"dddd") return;
  const String L(1, static_cast<Char>(S.Key));
  auto Name = [&](int W) { return S.Token == u"ddd" ? qvShortDayNames(W) : qvLongDayNames(W); };
  int First = 1, Last = 7;
  GetFirstLastDayOfWeek(First, Last);
  // The weekday comes from the value's whole days; First and Last use the same numbering, 1 to 7.
  const int64_t D = Days(FDateTime);
  const int Wv = DayOfWeek(static_cast<double>(D));
  bool Changed = false;
  double NewDate = static_cast<double>(D);
  // Forward through the rest of the week.
  for (int W = Wv % 7 + 1, K = 1; W != First; W = W % 7 + 1, ++K)
    if (StartsWith(Name(W), L)) {
      // Only the first forward match is tried; a day past ValidMax leaves Changed false, so the
      // days earlier in the week are searched next.
      if (LessThanOrEqual(static_cast<double>(D + K), S.ValidMax)) {
        NewDate = static_cast<double>(D + K);
        Changed = true;
      }
      break;
    }
  // Else from the start of the week up to the value's day.
  if (!Changed) {
    // B is the number of days since the week's start: with First 2 and Wv 4, B is 2, and the loop
    // below checks days D-2 and D-1.
    const int B = (Wv - First + 7) % 7;
    for (int W = First, K = 0; W != Wv; W = W % 7 + 1, ++K)
      if (StartsWith(Name(W), L)) {
        const double T = static_cast<double>(D - B + K);
        if (LessThanOrEqual(S.ValidMin, T) && LessThanOrEqual(T, S.ValidMax)) {
          NewDate = T;
          Changed = true;
        }
        break;
      }
  }
  // Only the working parts change; the value itself is written later from S.
  if (Changed) DecodeDate(NewDate, S.Year, S.Month, S.Day);
}

// The token is upper-cased so that am/pm and a/p match too; a letter that does not choose the
// other half of the day keeps the hour, so 9 with P gives 21.
Word TqvCalendarEdit::GetNextAMPM(TKeyState& S) {
  String T = S.Token;
  for (Char& C : T)
    if (C >= u'a' && C <= u'z') C = static_cast<Char>(C - 32);
  const Char L = StrUpperFirstChar(String(1, static_cast<Char>(S.Key)));
  if (T == u"AM/PM" || T == u"A/P") {
    if (S.Hour < 12 && L == u'P') return static_cast<Word>(S.Hour + 12);
    if (S.Hour >= 12 && L == u'A') return static_cast<Word>(S.Hour - 12);
    return S.Hour;
  }
  if (T == u"AMPM") {
    const Char Am = StrUpperFirstChar(qvTimeAMString()), Pm = StrUpperFirstChar(qvTimePMString());
    // When both locale strings start with the same letter, no letter can choose between them, and
    // any letter toggles the half.
    if (Am != Pm) {
      if (S.Hour < 12 && L == Pm) return static_cast<Word>(S.Hour + 12);
      if (S.Hour >= 12 && L == Am) return static_cast<Word>(S.Hour - 12);
      return S.Hour;
    }
    return static_cast<Word>(S.Hour < 12 ? S.Hour + 12 : S.Hour - 12);
  }
  return S.Hour;
}

void TqvCalendarEdit::LetterKey(TKeyState& S) {
  // The section is read again at FPos; with no section there, the waiting digits come back and the
  // key is zeroed, so KeyDown stores nothing.
  GetDatetimeToken(FDateTime, FPos, S.SectionStart, S.SectionLen, S.Token);
  if (S.Token.empty()) {
    FInDigitEdit = S.SavedInDigitEdit;
    S.Key = 0;
    return;
  }
  if (S.Token == u"mmm" || S.Token == u"mmmm") {
    // The first pass takes only months that hold the value's day; the second accepts any month.
    if (!GetNextMonth(S, false)) GetNextMonth(S, true);
  } else if (S.Token == u"ddd" || S.Token == u"dddd") {
    GetNextDay(S);
  } else if (S.Letter == u'A') {
    S.Hour = GetNextAMPM(S);
  } else {
    // Numeric sections refuse letters, which restores the digit entry that BeginEditingKey set
    // aside.
    FInDigitEdit = S.SavedInDigitEdit;
    S.Key = 0;
  }
}

}  // namespace qv
