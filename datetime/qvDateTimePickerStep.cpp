// The date/time edit's shared section routines: selecting the current section, re-encoding the
// value from its parts within the limits, the hour of a 12-hour format, the week's first and
// last day, and the stepping of a section by Up, Down, Home and End.
#include <cmath>

#include "datetime/qvDateTimePicker.h"
#include "foundation/qvSystem.h"
#include "platform/ui/Platform.h"

namespace qv {

using namespace fmx;

namespace {
// The day part is truncated toward zero, so -1.25 gives -1, the same day the positive time
// fraction would suggest.
int64_t Days(TDateTime V) { return static_cast<int64_t>(std::trunc(V)); }

// The runtime's IncMonth, answering false where the result would leave the years 1 to 9999 (where
// the runtime raises): such a step lies beyond every limit.
bool TryIncMonth(TDateTime Date, int Months, TDateTime& Result) {
  Word Y = 0, M = 0, D = 0;
  DecodeDate(Date, Y, M, D);
  // Month counts months from year 0: for December 9999 with a step of 1 it is 9999*12+11+1 =
  // 120000, which is refused.
  const int64_t Month = int64_t{Y} * 12 + (M - 1) + Months;
  if (Y == 0 || Month < 12 || Month >= int64_t{10000} * 12) return false;
  Result = IncMonth(Date, Months);
  return true;
}
}  // namespace

// Without editing or input support the whole text is selected unless KeepSelection holds; with the
// picker shown the selection is emptied; otherwise the selection is the span of section FPos as it
// would be printed for ADateTime.
void TqvCalendarEdit::HighlightToken(TDateTime ADateTime) {
  if ((!CanEdit() || !InputSupport()) && !KeepSelection()) {
    SelectAll();
  } else if (FDroppedDown) {
    SetSelStart(0);
    SetSelLength(0);
  } else {
    int Start = 0, Len = 0;
    String Token;
    GetDatetimeToken(ADateTime, FPos, Start, Len, Token);
    SetSelStart(Start);
    SetSelLength(Len);
  }
}

// In a 12-hour format, a typed 12 in the morning means 0, and an hour under 12 typed in the
// afternoon stays in the afternoon: old 15 and new 3 give 15, old 9 and new 12 give 0, old 14 and
// new 12 give 12.
int TqvCalendarEdit::GetNewHour(int OldHour, int NewHour) {
  if (!isAMPM(GetFormatStr())) return NewHour;
  if (NewHour == 12 && OldHour < 12) return 0;
  if (OldHour > 11 && NewHour < 12) return NewHour + 12;
  return NewHour;
}

void TqvCalendarEdit::ReEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Minute, Word Second,
                                       Word MSec) {
  // A day past the month's end is cut back (31 in April becomes 30); an invalid month gives 0
  // days, and TryEncodeDate then refuses day 0.
  Day = static_cast<Word>(std::min<int>(Day, DaysThisMonth(Month, Year)));
  // A value the limits refuse is not stored: the text shows the old one again. That holds also
  // for a value stored outside the limits before they were set, whose every change stays outside.
  if (isTimeOnlyField()) {
    const TDateTime T = EncodeTime(Hour, Minute, Second, MSec);
    // A time-only field keeps its date part, and only the time is checked against the limits.
    if (InLimits(std::trunc(FDateTime) + T)) SetTime(T);
    else RefreshText();
    return;
  }
  TDateTime D = 0;
  if (!TryEncodeDate(Year, Month, Day, D)) {
    RefreshText();
    return;
  }
  const TDateTime T = EncodeTime(Hour, Minute, Second, MSec);
  // For a date before the epoch the day part is negative and the time is subtracted, so the value
  // still holds time T on day D.
  const TDateTime V = D >= 0 ? D + T : D - T;
  // The value must lie within both valid dates, which are compared by whole days, and must also
  // pass InLimits.
  if (LessThanOrEqual(V, GetValidMaxDate()) && LessThanOrEqual(GetValidMinDate(), V) && InLimits(V)) SetDateTime(V);
  else RefreshText();
}

void TqvCalendarEdit::GetFirstLastDayOfWeek(int& First, int& Last) {
  const TCalDayOfWeek F = FCalendarOptions->GetFirstDayOfWeek();
  if (F == TCalDayOfWeek::dowLocaleDefault) {
    String S = u"6";
    if (auto Locale = TPlatformServices::Current().GetService<IFMXLocaleService>())
      S = Locale->GetLocaleFirstDayOfWeek();
    // '0' Monday .. '6' Sunday; anything else means Sunday.
    const Char C = S.empty() ? u'6' : S[0];
    // The locale digit maps onto Sunday-first numbering: '0' (Monday) gives 2, and '6' (Sunday)
    // gives 8, which becomes 1 on the next line.
    First = C >= u'0' && C <= u'6' ? C - 0x2E : 1;
    if (First == 8) First = 1;
  } else if (F == TCalDayOfWeek::dowSunday) {
    First = 1;
  } else {
    First = static_cast<int>(F) + 2;
  }
  // Last is the day before First, wrapping so that a Sunday start (1) ends on 7.
  Last = First - 1;
  if (Last < 1) Last = 7;
}

// --- the working parts ----------------------------------------------------------------------------

void TqvCalendarEdit::DecodeState(TKeyState& S) {
  // All working parts come from the current FDateTime and the valid limits, so DecodeState must
  // run again whenever FDateTime changes, as CommitBeforeStep does.
  DecodeDate(FDateTime, S.Year, S.Month, S.Day);
  DecodeTime(FDateTime, S.Hour, S.Minute, S.Second, S.MSec);
  S.ValidMax = GetValidMaxDate();
  S.ValidMin = GetValidMinDate();
  DecodeDate(S.ValidMax, S.MaxYear, S.MaxMonth, S.MaxDay);
  DecodeDate(S.ValidMin, S.MinYear, S.MinMonth, S.MinDay);
  GetDatetimeToken(FDateTime, FPos, S.SectionStart, S.SectionLen, S.Token);
  // The letter is the token's first character upper-cased: "nn" gives N and "hh" gives H, which
  // StepSection and SectionLimit switch on.
  S.Letter = S.Token.empty()
                 ? Char(0)
                 : static_cast<Char>(S.Token[0] >= u'a' && S.Token[0] <= u'z' ? S.Token[0] - 32 : S.Token[0]);
}

namespace {
void SetParts(TDateTime V, Word& Y, Word& M, Word& D) { DecodeDate(V, Y, M, D); }
}  // namespace

void TqvCalendarEdit::IncDate(TKeyState& S, const String& Token, int Delta, bool Clamp) {
  if (Token.empty()) return;
  const int64_t C = Days(FDateTime);
  const Char L = Token[0];
  const bool Weekday = Token == u"ddd" || Token == u"dddd";
  // A day section steps by day count; a weekday section stepped by one moves within its week in
  // the branch below.
  if (L == u'd' && !(std::abs(Delta) == 1 && Weekday)) {
    // At C == 0 neither limit is checked, and a positive date is checked only against ValidMax.
    if ((C < 0 && !LessThanOrEqual(S.ValidMin, static_cast<double>(C + Delta))) ||
        (C > 0 && !LessThanOrEqual(static_cast<double>(C + Delta), S.ValidMax)))
      return;
    Word NY = 0, NM = 0, ND = 0;
    DecodeDate(static_cast<double>(C + Delta), NY, NM, ND);
    if (Delta > 0) {
      // Only the day changes: the last day of a month steps to its first.
      if (LessThanOrEqual(static_cast<double>(C + Delta), S.ValidMax)) S.Day = ND;
      else SetParts(S.ValidMax, S.Year, S.Month, S.Day);
    } else {
      const int DaysIn = DaysThisMonth(S.Month, S.Year);
      // Down wraps within the month: day 1 stepped by -1 in a 31-day month gives R = 1 and a new
      // day of 31.
      const int R = std::abs(Delta) % DaysIn;
      const int NewDay = S.Day > R ? S.Day - R : DaysIn - (R - S.Day);
      const TDateTime T = EncodeDate(S.Year, S.Month, static_cast<Word>(NewDay));
      if (!LessThanOrEqual(S.ValidMin, T)) SetParts(S.ValidMin, S.Year, S.Month, S.Day);
      else if (!LessThanOrEqual(T, S.ValidMax)) SetParts(S.ValidMax, S.Year, S.Month, S.Day);
      else S.Day = static_cast<Word>(NewDay);
    }
    return;
  }
  if (L == u'd') {  // a weekday steps within its week
    int First = 1, Last = 7;
    GetFirstLastDayOfWeek(First, Last);
    const int W = DayOfWeek(static_cast<double>(C));
    double R = 0;
    if (Delta > 0) {
      // Up from the week's last day goes back 6 days to its first day, and Down from the first day
      // goes forward 6 days, each pinned to the valid limit.
      if (W == Last) R = LessThanOrEqual(S.ValidMin, static_cast<double>(C - 6)) ? C - 6 : S.ValidMin;
      else R = LessThanOrEqual(static_cast<double>(C + 1), S.ValidMax) ? C + 1 : S.ValidMax;
    } else {
      if (W == First) R = LessThanOrEqual(static_cast<double>(C + 6), S.ValidMax) ? C + 6 : S.ValidMax;
      else R = LessThanOrEqual(S.ValidMin, static_cast<double>(C - 1)) ? C - 1 : S.ValidMin;
    }
    SetParts(R, S.Year, S.Month, S.Day);
    return;
  }
  if (L == u'm') {
    TDateTime N = 0;
    const bool Calendar = TryIncMonth(static_cast<double>(C), Delta, N);
    Word NY = 0, NM = 0, ND = 0;
    if (Calendar) DecodeDate(N, NY, NM, ND);
    const bool Within = Calendar && (Delta > 0 ? LessThanOrEqual(N, S.ValidMax) : LessThanOrEqual(S.ValidMin, N));
    // Up and Down keep the year, so December stepped up becomes January of the same year; a step
    // past the limit moves to the limit's date.
    if (Clamp) {
      // Only the month changes; ReEncodeDateTime fits the day.
      if (Within) S.Month = NM;
      else SetParts(Delta > 0 ? S.ValidMax : S.ValidMin, S.Year, S.Month, S.Day);
    } else if (Within) {
      S.Year = NY;
      S.Month = NM;
      S.Day = ND;
    }
    return;
  }
  if (L == u'y') {
    TDateTime N = 0;
    const bool Calendar = TryIncMonth(static_cast<double>(C), 12 * Delta, N);
    Word NY = 0, NM = 0, ND = 0;
    if (Calendar) DecodeDate(N, NY, NM, ND);
    const bool Within = Calendar && (Delta > 0 ? LessThanOrEqual(N, S.ValidMax) : LessThanOrEqual(S.ValidMin, N));
    if (Clamp) {
      // Only the year changes, and the day is trimmed to the month: February 29 2024 stepped up
      // gives 28 in February 2025.
      int Len = DaysThisMonth(NM, NY);
      if (Within) {
        S.Year = NY;
      } else {
        SetParts(Delta > 0 ? S.ValidMax : S.ValidMin, S.Year, S.Month, S.Day);
        Len = DaysThisMonth(S.Month, S.Year);
      }
      S.Day = static_cast<Word>(std::min<int>(S.Day, Len));
    } else if (Within) {
      S.Year = NY;
      S.Month = NM;
      S.Day = ND;
    }
  }
}

void TqvCalendarEdit::StepSection(TKeyState& S, bool Up) {
  if (S.Token.empty()) return;
  // The minute step lies in 1 to 60 whatever the interval holds.
  const int Interval = std::clamp(FInterval->FMinutesInterval, 1, 60);
  switch (S.Letter) {
    case u'A':
      if (Up) S.Hour = static_cast<Word>(S.Hour < 12 ? S.Hour + 12 : S.Hour - 12);
      else S.Hour = static_cast<Word>(S.Hour >= 12 ? S.Hour - 12 : S.Hour + 12);
      break;
    case u'D':
    case u'M':
    case u'Y':
      IncDate(S, S.Token, Up ? 1 : -1, true);
      break;
    case u'H':
      if (Up) S.Hour = static_cast<Word>(S.Hour + 1 == 24 ? 0 : S.Hour + 1);
      else S.Hour = static_cast<Word>(S.Hour == 0 ? 23 : S.Hour - 1);
      break;
    case u'N':
      if (Up) {
        // With interval 15, minute 50 steps up to 5, and rounding then makes it 0.
        S.Minute = static_cast<Word>((S.Minute + Interval) % 60);
        if (FInterval->FRoundMinutes) S.Minute = static_cast<Word>((S.Minute / Interval) * Interval);
      } else if (FInterval->FRoundMinutes && S.Minute % Interval != 0) {
        S.Minute = static_cast<Word>((S.Minute / Interval) * Interval);
      } else {
        S.Minute = static_cast<Word>((S.Minute + 60 - Interval) % 60);
      }
      break;
    case u'S':
      if (Up) S.Second = static_cast<Word>(S.Second + 1 == 60 ? 0 : S.Second + 1);
      else S.Second = static_cast<Word>(S.Second == 0 ? 59 : S.Second - 1);
      break;
    default:
      break;
  }
}

// Home and End move the section to its lowest or highest value within the valid limits.
void TqvCalendarEdit::SectionLimit(TKeyState& S, bool Highest) {
  if (S.Token.empty()) return;
  switch (S.Letter) {
    case u'A':
      if (!Highest && S.Hour > 11) S.Hour = static_cast<Word>(S.Hour - 12);
      if (Highest && S.Hour < 12) S.Hour = static_cast<Word>(S.Hour + 12);
      break;
    case u'D':
      if (S.Token == u"ddd" || S.Token == u"dddd") {
        int First = 1, Last = 7;
        GetFirstLastDayOfWeek(First, Last);
        const int W = DayOfWeek(FDateTime);
        const int64_t D = Days(FDateTime);
        double R = 0;
        if (Highest) {
          // End moves to the week's last day: with Last 1 (Sunday) and W 3 (Tuesday), the
          // candidate is D + 5.
          const double Cand = static_cast<double>(W <= Last ? D + (Last - W) : D + 7 - (W - Last));
          R = LessThanOrEqual(Cand, S.ValidMax) ? Cand : S.ValidMax;
        } else {
          const double Cand = static_cast<double>(W >= First ? D - (W - First) : D - (W + 7 - First));
          R = LessThanOrEqual(S.ValidMin, Cand) ? Cand : S.ValidMin;
        }
        SetParts(R, S.Year, S.Month, S.Day);
      } else if (Highest) {
        // The month's last day, or MaxDay when the year and month are those of the maximum.
        S.Day =
            S.Year == S.MaxYear && S.Month == S.MaxMonth ? S.MaxDay : static_cast<Word>(DaysThisMonth(S.Month, S.Year));
      } else {
        S.Day = S.Year == S.MinYear && S.Month == S.MinMonth ? S.MinDay : 1;
      }
      break;
    case u'M':
      if (Highest) {
        // In the maximum's year the month is MaxMonth, one less when the day lies past MaxDay.
        if (S.Year == S.MaxYear) S.Month = static_cast<Word>(S.MaxMonth - (S.Day > S.MaxDay ? 1 : 0));
        else S.Month = 12;
      } else {
        if (S.Year == S.MinYear) S.Month = static_cast<Word>(S.MinMonth + (S.Day < S.MinDay ? 1 : 0));
        else S.Month = 1;
      }
      break;
    case u'Y':
      if (Highest) {
        // One year less when the month and day lie past those of the maximum date.
        S.Year = static_cast<Word>(S.MaxYear -
                                   (S.Month > S.MaxMonth || (S.Month == S.MaxMonth && S.Day > S.MaxDay) ? 1 : 0));
      } else {
        S.Year = static_cast<Word>(S.MinYear +
                                   (S.Month < S.MinMonth || (S.Month == S.MinMonth && S.Day < S.MinDay) ? 1 : 0));
      }
      break;
    case u'H':
      // Hours run 0 to 23 even when the format shows 12-hour time.
      S.Hour = Highest ? 23 : 0;
      break;
    case u'N':
      S.Minute = Highest ? 59 : 0;
      break;
    case u'S':
      S.Second = Highest ? 59 : 0;
      break;
    default:
      break;
  }
}

}  // namespace qv
