// The date/time edit's digits: typing them into a section and committing those that wait.
#include <cmath>

#include "datetime/qvDateTimePicker.h"
#include "datetime/qvDateTimePickerKeyUtil.h"
#include "foundation/qvCommon.h"
#include "foundation/qvSystem.h"
#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;
using namespace dtkeys;

// --- committing typed digits ----------------------------------------------------------------------

void TqvCalendarEdit::InDigitEditUpdateRecord() {
  // Commits the digits waiting in the current section. It does nothing while dropped down or when
  // no digits wait.
  if (FDroppedDown || !FInDigitEdit) return;
  // Both pieces of state are cleared before the token test, so even a non-digit section ends the
  // digit edit.
  FInDigitEdit = false;
  CurrentDigitEditDateTime = 0;
  Word Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
  DecodeDate(FDateTime, Year, Month, Day);
  DecodeTime(FDateTime, Hour, Minute, Second, MSec);
  int Start = 0, Len = 0;
  String Token;
  GetDatetimeToken(FDateTime, FPos, Start, Len, Token);
  if (!IsDigitToken(Token)) return;
  const String T = Text();
  // The count of characters between the section start and the caret, which is the number of digits
  // already typed.
  const int Typed = SelStart() - Start;
  const int D1 = DigitAt(T, Start), D2 = DigitAt(T, Start + 1), D3 = DigitAt(T, Start + 2);
  const Char L = Token[0];
  // A four-digit year with up to three digits waiting, or any section with none typed, is handled
  // here. The else branch handles a two-digit section holding one waiting digit.
  if (Token == u"yyyy" || Typed == 0) {
    if (Typed <= 3) {
      int V = getcurmillenium() * 100;
      bool Change = true;
      switch (Typed) {
        case 1:
          // One or two typed year digits go through the epoch window. With a caret two characters
          // in and "24" in the text, the call is Get4DigitFrom2DigitYear(24, Month, Day, epoch).
          V = Get4DigitFrom2DigitYear(D1, Month, Day, GetEffectiveEpoch());
          break;
        case 2:
          V = Get4DigitFrom2DigitYear(D1 * 10 + D2, Month, Day, GetEffectiveEpoch());
          break;
        case 3:
          // Three typed digits are taken as the year itself; "202" gives year 202. "000" sets
          // Change to false, so the year stays as it was.
          V = D1 * 100 + D2 * 10 + D3;
          Change = V != 0;
          break;
        default:
          // With nothing typed, day, month and hour keep their current values, the year maps a 0
          // through the epoch, and minutes and seconds fall to 0.
          if (L == u'y') V = Get4DigitFrom2DigitYear(0, Month, Day, GetEffectiveEpoch());
          else if (L == u'd') V = Day;
          else if (L == u'm') V = Month;
          else if (L == u'h') V = Hour;
          else V = 0;
      }
      if (Change) {
        // A day or month is never written as 0; a zero leaves the old part in place.
        if (L == u'd' && V != 0) Day = static_cast<Word>(V);
        else if (L == u'm' && V != 0) Month = static_cast<Word>(V);
        else if (L == u'y') Year = static_cast<Word>(V);
        else if (L == u'h') Hour = static_cast<Word>(V);
        else if (L == u'n') Minute = static_cast<Word>(V);
        else if (L == u's') Second = static_cast<Word>(V);
        ReEncodeDateTime(Year, Month, Day, Hour, Minute, Second, MSec);
      }
    }
  } else {
    // A second digit would already have completed the section in GetNewDateTimeValue, so only one
    // waits here. For example, a waiting "5" in "dd" gives day 5.
    const int V = D1;  // only the first typed digit counts
    if (L == u'd' && V != 0) Day = static_cast<Word>(V);
    else if (L == u'y') Year = static_cast<Word>(Get4DigitFrom2DigitYear(V, Month, Day, GetEffectiveEpoch()));
    else if (L == u's') Second = static_cast<Word>(V);
    else if (L == u'h') Hour = static_cast<Word>(GetNewHour(Hour, V));
    else if (L == u'm' && V != 0) Month = static_cast<Word>(V);
    else if (L == u'n') Minute = static_cast<Word>(V);
    ReEncodeDateTime(Year, Month, Day, Hour, Minute, Second, MSec);
  }
  // The text and highlight are refreshed after re-encoding so the display matches FDateTime, then
  // the link is told of the edit.
  RefreshText();
  HighlightToken(FDateTime);
  SetModified(true);
}

// --- digits ---------------------------------------------------------------------------------------

bool TqvCalendarEdit::SingleDigitOnly(TKeyState& S, int V) {
  // Returns true when no valid two-digit value can start with V, so the digit completes the
  // section at once. For example, a day digit of 4 cannot lead to 40 or more, and a minute digit
  // of 6 cannot stay under 60.
  switch (S.Letter) {
    case u'D':
      return V > 3;
    case u'M':
      return V > 1;
    case u'H':
      return isAMPM(GetFormatStr()) ? V > 1 : V > 2;
    case u'N':
    case u'S':
      return V > 5;
    default:
      return false;
  }
}

// Besides testing V, this may change S.Month, S.Year or S.Day so that V fits, and callers keep
// those changes. Within requires the date to encode and to lie between S.ValidMin and S.ValidMax.
bool TqvCalendarEdit::ValidValue(TKeyState& S, int V) {
  if (S.Token.empty()) return false;
  const String F = GetFormatStr();
  auto Within = [&](Word Y, Word M, Word D) {
    TDateTime T = 0;
    return TryEncodeDate(Y, M, D, T) && LessThanOrEqual(S.ValidMin, T) && LessThanOrEqual(T, S.ValidMax);
  };
  auto NextLeap = [](Word Y) {
    // Rounds up to the next multiple of four, skipping a further four years when that year is not
    // a leap year. For example, 2023 becomes 2024, and 2097 gives 2100, which is not a leap year,
    // so 2104.
    Word R = static_cast<Word>((Y + 4) & ~3);
    if (!IsLeapYear(R)) R = static_cast<Word>(R + 4);
    return R;
  };
  // The 1-based positions of the day, month and year letters in the format show which part is
  // typed first; a missing letter gives 0.
  const int PosD = LetterPos(F, u'd'), PosM = LetterPos(F, u'm'), PosY = LetterPos(F, u'y');
  switch (S.Letter) {
    case u'D':
      if (V < 1 || V > 31) return false;
      // For example, with the format d/m/y, February 2023 and V = 31, the loop stops at January.
      // The first month with 31 days becomes the month.
      if (PosD < PosM && V > DaysThisMonth(S.Month, S.Year)) {
        // The day comes first: the first month long enough for it.
        S.Month = 1;
        while (S.Month < 13 && DaysThisMonth(S.Month, S.Year) < V) ++S.Month;
      }
      if (V == 29 && S.Month == 2 && !IsLeapYear(S.Year) && PosD < PosY) S.Year = NextLeap(S.Year);
      return V <= DaysThisMonth(S.Month, S.Year) && Within(S.Year, S.Month, static_cast<Word>(V));
    case u'M':
      if (V < 1 || V > 12) return false;
      // The day is clamped to the new month's length; day 31 with month 4 becomes 30.
      if (S.Day == 29 && V == 2 && !IsLeapYear(S.Year) && PosM < PosY) S.Year = NextLeap(S.Year);
      S.Day = static_cast<Word>(std::min<int>(S.Day, DaysThisMonth(V, S.Year)));
      return Within(S.Year, static_cast<Word>(V), S.Day);
    case u'H':
      // Hours must be 0 to 12 when the format has AM/PM, and 0 to 23 otherwise.
      return V >= 0 && (isAMPM(F) ? V < 13 : V < 24);
    case u'N':
    case u'S':
      return V >= 0 && V < 60;
    case u'Y': {
      TDateTime T = 0;
      if (S.Token == u"yy") {
        const int Y4 = Get4DigitFrom2DigitYear(V, S.Month, S.Day, GetEffectiveEpoch());
        return qvDoEncodeDate(static_cast<Word>(Y4), S.Month, S.Day, T) && LessThanOrEqual(S.ValidMin, T) &&
               LessThanOrEqual(T, S.ValidMax);
      }
      // A four-digit year of 0 is refused, and the upper limit applies only when FMaxDate is set.
      return V != 0 && qvDoEncodeDate(static_cast<Word>(V), S.Month, S.Day, T) && LessThanOrEqual(S.ValidMin, T) &&
             (FMaxDate == 0 || LessThanOrEqual(T, S.ValidMax));
    }
    default:
      return false;
  }
}

bool TqvCalendarEdit::isvalid2year(int Digit) {
  // Tests the last day of the decade a first year digit would start, against FMinDate. With epoch
  // 1950, digit 2 gives 20, which is below 50, so the next century applies and the test date is
  // 2029-12-31; digit 7 gives 1979-12-31.
  const int E = GetEffectiveEpoch();
  const int Century = E / 100 + (Digit * 10 < E % 100 ? 1 : 0);
  if (Days(FMinDate) == 0) return true;
  return LessThanOrEqual(FMinDate, EncodeDate(static_cast<Word>(Century * 100 + Digit * 10 + 9), 12, 31));
}

// Returns the new value of the section, or -1 to refuse the digit. The section text is written
// through the selection, and SetPart copies a completed value into S.
int TqvCalendarEdit::GetNewDateTimeValue(TKeyState& S, int D) {
  const String Digit(1, static_cast<Char>(u'0' + D));
  auto SetPart = [&](int V) {
    switch (S.Letter) {
      case u'D':
        S.Day = static_cast<Word>(V);
        break;
      case u'M':
        S.Month = static_cast<Word>(V);
        break;
      case u'Y':
        S.Year = static_cast<Word>(V);
        break;
      case u'H':
        S.Hour = static_cast<Word>(GetNewHour(S.Hour, V));
        break;
      case u'N':
        S.Minute = static_cast<Word>(V);
        break;
      case u'S':
        S.Second = static_cast<Word>(V);
        break;
      default:
        break;
    }
  };
  const int Typed = SelStart() - S.SectionStart;
  if (IsTwoDigitToken(S.Token)) {
    // A first digit waits, so this key completes the pair: a waiting "1" followed by 7 gives 17.
    if (S.SavedInDigitEdit && Typed == 1) {
      // The second digit completes the section.
      int V = 10 * DigitAt(Text(), S.SectionStart) + D;
      if (!ValidValue(S, V)) return -1;
      // The year is widened only after validation, because ValidValue maps a two-digit year
      // itself.
      if (S.Token == u"yy") V = Get4DigitFrom2DigitYear(V, S.Month, S.Day, GetEffectiveEpoch());
      SetPart(V);
      ReEncodeDateTime(S.Year, S.Month, S.Day, S.Hour, S.Minute, S.Second, S.MSec);
      RefreshText();
      HighlightToken(FDateTime);
      return V;
    }
    const int V = D;
    // The first digit selects the whole section so that SetSelText replaces it.
    SetSelStart(S.SectionStart);
    SetSelLength(S.SectionLen);
    if (SingleDigitOnly(S, V)) {
      // No second digit can follow: the section is complete.
      if (!ValidValue(S, V)) return -1;
      // A two-character token is padded: 5 typed into "dd" shows "05", while "d" shows "5".
      S.Pad = S.Token.size() == 2 ? u"0" : u"";
      SetSelText(S.Pad + Digit);
      SetSelStart(S.SectionStart);
      SetSelLength(S.Token.size() == 2 ? 2 : 1);
      return V;
    }
    if (S.Token == u"yy" && !isvalid2year(V)) return -1;
    // The digit now waits in the section as its only character, and FInDigitEdit marks that state
    // for later keys and commits.
    SetSelText(Digit);
    ShowCaret(true);
    FInDigitEdit = true;
    return V;
  }
  if (S.Token == u"yyyy") {
    // Up to three digits wait in the section; anything else in front of the caret (the section
    // changed under waiting digits, say with the kind of value) starts the year afresh.
    const String T = Text();
    auto TypedDigits = [&] {
      // Digits count as waiting only if a digit edit was already under way and every character
      // before the caret is a digit; otherwise the count is 0.
      if (!S.SavedInDigitEdit || Typed < 1 || Typed > 3) return 0;
      for (int I = 0; I < Typed; ++I)
        if (!IsNumberKey(S.SectionStart + I < static_cast<int>(T.size()) ? T[S.SectionStart + I] : 0)) return 0;
      return Typed;
    };
    const int Count = TypedDigits();
    // A fourth digit completes the year: a waiting "202" followed by 4 gives 2024. An all-zero
    // year is accepted and replaced by the year of FOldDateTime.
    if (Count == 3) {
      int V = 1000 * DigitAt(T, S.SectionStart) + 100 * DigitAt(T, S.SectionStart + 1) +
              10 * DigitAt(T, S.SectionStart + 2) + D;
      if (!ValidValue(S, V) && V != 0) return -1;
      if (V == 0) {
        Word Y = 0, M = 0, Dd = 0;
        DecodeDate(FOldDateTime, Y, M, Dd);
        V = Y;
      }
      ReEncodeDateTime(S.Year, S.Month, S.Day, S.Hour, S.Minute, S.Second, S.MSec);
      RefreshText();
      HighlightToken(FDateTime);
      return V;
    }
    int Prefix = 0;
    // For example, a waiting "02" followed by the digit 5 gives a prefix of 2 and a value of 25.
    // "25" has no more characters than the two waiting digits, so it is padded to "025".
    for (int I = 0; I < Count; ++I) Prefix = Prefix * 10 + DigitAt(T, S.SectionStart + I);
    const int V = Prefix * 10 + D;
    // With no digits waiting, the whole section is replaced; otherwise only the waiting digits
    // are.
    if (Count == 0) {
      SetSelStart(S.SectionStart);
      SetSelLength(S.SectionLen);
    } else {
      SetSelStart(S.SectionStart);
      SetSelLength(Count);
    }
    String Written = IntToString(V);
    // Typed leading zeros stay.
    if (Count > 0 && static_cast<int>(Written.size()) <= Count)
      Written = String(Count + 1 - Written.size(), u'0') + Written;
    SetSelText(Written);
    FInDigitEdit = true;
    return V;
  }
  return -1;
}

void TqvCalendarEdit::DigitKey(TKeyState& S) {
  const int D = S.Key - u'0';
  const int R = GetNewDateTimeValue(S, D);
  // On refusal the edit beeps, the edit state reverts to what it was before this key, and S.Key is
  // set to 0.
  if (R < 0) {
    Beep();
    FInDigitEdit = S.SavedInDigitEdit;
    S.Key = 0;
    return;
  }
  if (!S.Token.empty()) {
    switch (S.Letter) {
      case u'D':
        S.Day = static_cast<Word>(R);
        break;
      case u'M':
        S.Month = static_cast<Word>(R);
        break;
      case u'Y':
        S.Year = static_cast<Word>(R);
        break;
      case u'H':
        S.Hour = static_cast<Word>(GetNewHour(S.Hour, R));
        break;
      case u'N':
        S.Minute = static_cast<Word>(R);
        break;
      case u'S':
        S.Second = static_cast<Word>(R);
        break;
      default:
        break;
    }
  }
  // Auto-advance moves on only when the section is complete and is not the last visible token.
  if (FOptions.Contains(qvDTOAutoAdvance) && !FInDigitEdit && FPos != GetMaxVisibleToken()) {
    ReEncodeDateTime(S.Year, S.Month, S.Day, S.Hour, S.Minute, S.Second, S.MSec);
    ++FPos;
    HighlightToken(FDateTime);
  }
  if (FInDigitEdit) {
    // The complete value the waiting digits would give, for a tap to take.
    CurrentDigitEditDateTime = 0;
    if (isTimeOnlyField()) {
      // The time shown while digits wait; a date stored with it stays.
      const TDateTime Day = std::trunc(FDateTime), Time = EncodeTime(S.Hour, S.Minute, S.Second, S.MSec);
      // For negative days the time is subtracted: day -1 with 06:00 gives -1.25.
      FDateTime = Day >= 0 ? Day + Time : Day - Time;
    } else {
      Word Y = S.Year;
      if (Y < 100) Y = static_cast<Word>(Get4DigitFrom2DigitYear(Y, S.Month, S.Day, GetEffectiveEpoch()));
      TDateTime DD = 0;
      // The tap value is kept only when month and day are set, the date encodes and it lies within
      // the limits; otherwise it stays 0.
      if (S.Month != 0 && S.Day != 0 && qvDoEncodeDate(Y, S.Month, S.Day, DD)) {
        const TDateTime V = DD + EncodeTime(S.Hour, S.Minute, S.Second, S.MSec);
        if (LessThanOrEqual(S.ValidMin, V) && LessThanOrEqual(V, S.ValidMax)) CurrentDigitEditDateTime = V;
      }
    }
  }
}

}  // namespace qv
