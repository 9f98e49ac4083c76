// The date/time edit's keyboard editing: the key handler, moving between sections, clearing,
// committing typed digits, typing digits into a section and the name type-ahead.
#include <cmath>

#include "datetime/qvDateTimePicker.h"
#include "foundation/qvCommon.h"
#include "foundation/qvSystem.h"
#include "platform/siblings/qvStr.h"

namespace qv {

using namespace fmx;

namespace {

constexpr Word vkBackKey = 0x89;  // the Android hardware Back key

int64_t Days(TDateTime V) { return static_cast<int64_t>(std::trunc(V)); }
double Frac(TDateTime V) { return V - std::trunc(V); }

bool IsLetterKey(Word K) { return K >= u'A' && K <= u'Z'; }
bool IsIntlLetter(Word K) { return IsLetterKey(K) || K >= 0x81; }
bool IsNumberKey(Word K) { return K >= u'0' && K <= u'9'; }
bool IsValidChar(Word K) {
  return K == vkBack || K == vkSpace || K == vkDelete || K == vkRight || (K >= 0x30 && K <= 0x6F) || K > 0x91;
}
bool IsDigitToken(const String& T) {
  static const char16_t* const Tokens[] = {u"dd", u"d", u"mm", u"m", u"hh", u"h",
                                           u"nn", u"n", u"ss", u"s", u"yy", u"yyyy"};
  for (const char16_t* X : Tokens)
    if (T == X) return true;
  return false;
}
bool IsTwoDigitToken(const String& T) { return T != u"yyyy" && IsDigitToken(T); }
// The position (from 1) of the first letter C of F in either case; 0 when there is none.
int LetterPos(const String& F, Char C) {
  for (size_t I = 0; I < F.size(); ++I)
    if (F[I] == C || F[I] == static_cast<Char>(C - 32)) return static_cast<int>(I) + 1;
  return 0;
}
int DigitAt(const String& T, int I) {
  return I >= 0 && I < static_cast<int>(T.size()) && T[I] >= u'0' && T[I] <= u'9' ? T[I] - u'0' : 0;
}
bool StartsWith(const String& Name, const String& L) { return !L.empty() && Name.compare(0, L.size(), L) == 0; }

}  // namespace

// --- small tests ----------------------------------------------------------------------------------

bool TqvCalendarEdit::AllSelected() {
  return Model()->SelLo() == 0 && Model()->SelHi() - Model()->SelLo() == static_cast<int>(Text().size());
}

bool TqvCalendarEdit::IsDateTimeSeparator(Char KeyChar) const {
  return KeyChar != 0 && (KeyChar == qvDateSeparator() || KeyChar == qvTimeSeparator());
}

bool TqvCalendarEdit::TokeninTimePortion() {
  if (!IscFormat()) return false;
  int S = 0, L = 0;
  String T;
  GetDatetimeToken(FDateTime, FPos, S, L, T);
  const Char Letter = T.empty() ? Char(0) : StrUpperFirstChar(T);
  if (Letter == u'D' || Letter == u'Y') return false;
  if (Letter == u'M') {
    if (FPos <= 1) return false;
    GetDatetimeToken(FDateTime, FPos - 1, S, L, T);
    return !T.empty() && StrUpperFirstChar(T) == u'H';
  }
  return true;
}

bool TqvCalendarEdit::EditAllowed() {
  EnableEdit();
  if (!IsDataBound()) return true;
  // A read-only link, or one that would not start editing, keeps the value as it is.
  IPtr<IEditLinkObserver> Link = EditLink();
  return Link && !Link->GetIsReadOnly() && Link->GetIsEditing();
}

// --- committing typed digits ----------------------------------------------------------------------

void TqvCalendarEdit::InDigitEditUpdateRecord() {
  if (FDroppedDown || !FInDigitEdit) return;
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
  const int Typed = SelStart() - Start;
  const int D1 = DigitAt(T, Start), D2 = DigitAt(T, Start + 1), D3 = DigitAt(T, Start + 2);
  const Char L = Token[0];
  if (Token == u"yyyy" || Typed == 0) {
    if (Typed <= 3) {
      int V = getcurmillenium() * 100;
      bool Change = true;
      switch (Typed) {
        case 1:
          V = Get4DigitFrom2DigitYear(D1, Month, Day, GetEffectiveEpoch());
          break;
        case 2:
          V = Get4DigitFrom2DigitYear(D1 * 10 + D2, Month, Day, GetEffectiveEpoch());
          break;
        case 3:
          V = D1 * 100 + D2 * 10 + D3;
          Change = V != 0;
          break;
        default:
          if (L == u'y') V = Get4DigitFrom2DigitYear(0, Month, Day, GetEffectiveEpoch());
          else if (L == u'd') V = Day;
          else if (L == u'm') V = Month;
          else if (L == u'h') V = Hour;
          else V = 0;
      }
      if (Change) {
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
    const int V = D1;  // only the first typed digit counts
    if (L == u'd' && V != 0) Day = static_cast<Word>(V);
    else if (L == u'y') Year = static_cast<Word>(Get4DigitFrom2DigitYear(V, Month, Day, GetEffectiveEpoch()));
    else if (L == u's') Second = static_cast<Word>(V);
    else if (L == u'h') Hour = static_cast<Word>(GetNewHour(Hour, V));
    else if (L == u'm' && V != 0) Month = static_cast<Word>(V);
    else if (L == u'n') Minute = static_cast<Word>(V);
    ReEncodeDateTime(Year, Month, Day, Hour, Minute, Second, MSec);
  }
  RefreshText();
  HighlightToken(FDateTime);
  SetModified(true);
}

// --- the key handler ------------------------------------------------------------------------------
//
// A key passes the picker and the keys that hold for every state first; then, on an edit without
// a shown picker, it is mapped to one action of the table below, which runs on the working parts
// of the value, and an editing action ends by storing the changed parts.

TqvCalendarEdit::TKeyAction TqvCalendarEdit::KeyAction(Word Key) {
  using A = TKeyAction;
  static const struct {
    Word Key;
    A Action;
  } Table[] = {
      {vkF2, A::Highlight}, {vkRight, A::NextSection}, {vkSpace, A::NextSection}, {vkLeft, A::PriorSection},
      {vkUp, A::StepUp},    {vkDown, A::StepDown},     {vkHome, A::Lowest},       {vkEnd, A::Highest},
      {vkDelete, A::Clear}, {vkBack, A::Clear},
  };
  for (const auto& E : Table)
    if (E.Key == Key) return E.Action;
  if (IsIntlLetter(Key)) return A::Letter;
  if (IsNumberKey(Key)) return A::Digit;
  return A::None;
}

void TqvCalendarEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (PickerKeyDown(Key, KeyChar, Shift)) return;
  HandleDropDownKeys(Key, Shift);
  // Backspace with a caret moves left; Shift+Right in the first section selects everything.
  if (Key == vkBack && !AllSelected()) Key = vkLeft;
  if (FPos == 1 && Shift.Contains(ssShift) && Key == vkRight) {
    SelectAll();
    Key = 0;
  }
  if (Key == 0) Key = TypedKey(KeyChar);
  if (!CanEdit()) Key = 0;
  // Ctrl combinations, and Tab in a grid cell, are left to others.
  if (Key == 0 || Shift.Contains(ssCtrl) || (IsInGrid(this) && Key == vkTab)) return;
  if (!FDroppedDown) {
    const bool Alt = Shift.Contains(ssAlt);
    if (IsValidChar(Key) && !Alt && !StartOnEmptyEdit()) {
      Key = 0;
      return;
    }
    if (Alt) return;
    // The keypad's digits are digits; a separator moves on unless auto-advance does that.
    if (Key >= 0x60 && Key <= 0x69) Key = static_cast<Word>(Key - 0x30);
    if ((!FOptions.Contains(qvDTOAutoAdvance) || FInDigitEdit) && IsDateTimeSeparator(KeyChar)) Key = vkRight;
    TKeyState S;
    S.Key = Key;
    S.KeyChar = KeyChar;
    S.Shift = Shift;
    const TKeyAction Action = KeyAction(Key);
    if (IsEditingAction(Action) && !BeginEditingKey(S)) {
      Key = S.Key;
      return;
    }
    RunKeyAction(Action, S);
    // The key as the action left it: 0 when a letter or a digit was refused.
    Key = S.Key;
    const TKeyAction Done = KeyAction(Key);
    if (IsEditingAction(Done) && !(Done == TKeyAction::Digit && FInDigitEdit)) StoreEditedParts(S);
  }
  // The keys that move and step are consumed, and Delete and Backspace unless digits wait.
  if (Key == vkLeft || Key == vkRight || Key == vkUp || Key == vkDown || Key == vkHome || Key == vkEnd ||
      ((Key == vkDelete || Key == vkBack) && !FInDigitEdit))
    Key = 0;
}

bool TqvCalendarEdit::PickerKeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  // Without a shown picker, Escape and Back are the edit base's.
  if (!FDroppedDown && (Key == vkEscape || Key == vkBackKey)) {
    TqvComboEditBase::KeyDown(Key, KeyChar, Shift);
    return true;
  }
  if (!FDroppedDown || !FCalendar) return false;
  // A shown popup calendar takes the arrows; Enter takes its day, Escape the date from before.
  if (Shift.Empty() && (Key == vkUp || Key == vkDown || Key == vkRight || Key == vkLeft)) {
    FCalendar->KeyDown(Key, KeyChar, Shift);
    return true;
  }
  if (Key == vkReturn) {
    CalendarDayClick(this);
    CloseUp();
    return true;
  }
  if (Key == vkEscape) {
    SetDate(DateTimeBeforeDropDown);
    CloseUp();
    return true;
  }
  return false;
}

Word TqvCalendarEdit::TypedKey(Char KeyChar) const {
  // A typed character stands for itself only: digits, capital letters, characters from $81,
  // space, Backspace and Enter; a separator moves on when auto-advance does not; anything else
  // does nothing.
  const Char C = KeyChar;
  if (C == 0) return 0;
  if (IsNumberKey(C) || IsLetterKey(C) || C >= 0x81 || C == u' ' || C == 8 || C == 13) return C;
  if (IsDateTimeSeparator(C) && (!FOptions.Contains(qvDTOAutoAdvance) || FInDigitEdit)) return vkRight;
  return 0;
}

bool TqvCalendarEdit::StartOnEmptyEdit() {
  const bool Empty =
      FDateTime == 0 || (!isTimeOnlyField() && Days(FDateTime) == 0) || (isTimeOnlyField() && Frac(FDateTime) == 0);
  if (!Text().empty() || !Empty) {
    // A key on a wholly selected text starts again at the first section.
    if (!Text().empty() && SelText() == Text()) {
      FPos = 1;
      HighlightToken(FDateTime);
    }
    return true;
  }
  if (!EditAllowed()) return false;
  if (isTimeOnlyField()) {
    // The editing starts at midnight.
    SetText(GetDateTimeDisplayText(0));
    FDateTime = 0;
  } else {
    // Today, or the limit it lies beyond, or the first of its month for a format without days;
    // with AutoFillDateAndTime the time of day too. The range check is bypassed.
    const TDateTime Today = fmx::Date();
    TDateTime Start = Today;
    if (Days(FMinDate) != 0 && Today < FMinDate) {
      Start = FMinDate;
    } else if (Days(FMaxDate) != 0 && Today > FMaxDate) {
      Start = FMaxDate;
    } else if (!FAutoFillDateAndTime) {
      if (GetFormatStr().find(u'd') == String::npos) {
        Word Y = 0, M = 0, D = 0;
        DecodeDate(Today, Y, M, D);
        Start = EncodeDate(Y, M, 1);
      }
    } else if (!(IsDateOnlyField() || IscFormat())) {
      Start = Now();
    }
    FDateTime = Start;
    SetText(GetDateTimeDisplayText(Start));
  }
  SetModified(true);
  HighlightToken(FDateTime);
  FPos = 1;
  return true;
}

bool TqvCalendarEdit::IsEditingAction(TKeyAction Action) {
  switch (Action) {
    case TKeyAction::StepUp:
    case TKeyAction::StepDown:
    case TKeyAction::Lowest:
    case TKeyAction::Highest:
    case TKeyAction::Clear:
    case TKeyAction::Letter:
    case TKeyAction::Digit:
      return true;
    default:
      return false;
  }
}

bool TqvCalendarEdit::BeginEditingKey(TKeyState& S) {
  const Word Key = S.Key;
  FIsCleared = false;
  // Shift+Home and Shift+End select the whole text.
  if (S.Shift.Contains(ssShift) && (Key == vkHome || Key == vkEnd)) {
    SetSelStart(0);
    SetSelLength(static_cast<int>(Text().size()));
    S.Key = 0;
    return false;
  }
  // Delete takes no digit that waits (Backspace does).
  if (Key == vkDelete && FInDigitEdit) {
    S.Key = 0;
    return false;
  }
  // A letter or a digit starts from no waiting digits; the digit entry reads what waited.
  const TKeyAction Action = KeyAction(Key);
  if (Action == TKeyAction::Letter || Action == TKeyAction::Digit) {
    S.SavedInDigitEdit = FInDigitEdit;
    FInDigitEdit = false;
  }
  // Stepping an edit without a value starts from today.
  if (FDateTime == 0 && (Key == vkEnd || Key == vkHome || Key == vkUp || Key == vkDown)) FDateTime = fmx::Date();
  DecodeState(S);
  if (!EditAllowed()) {
    FInDigitEdit = S.SavedInDigitEdit;
    S.Key = 0;
    return false;
  }
  return true;
}

void TqvCalendarEdit::RunKeyAction(TKeyAction Action, TKeyState& S) {
  switch (Action) {
    case TKeyAction::None:
      break;
    case TKeyAction::Highlight:
      HighlightToken(FDateTime);
      break;
    case TKeyAction::NextSection:
      NextSection(S);
      break;
    case TKeyAction::PriorSection:
      PriorSection();
      break;
    case TKeyAction::StepUp:
    case TKeyAction::StepDown:
      CommitBeforeStep(S);
      StepSection(S, Action == TKeyAction::StepUp);
      break;
    case TKeyAction::Lowest:
    case TKeyAction::Highest:
      CommitBeforeStep(S);
      SectionLimit(S, Action == TKeyAction::Highest);
      break;
    case TKeyAction::Clear:
      DeleteKey(S);
      break;
    case TKeyAction::Letter:
      LetterKey(S);
      break;
    case TKeyAction::Digit:
      DigitKey(S);
      break;
  }
}

void TqvCalendarEdit::CommitBeforeStep(TKeyState& S) {
  if (!FInDigitEdit) return;
  InDigitEditUpdateRecord();
  DecodeState(S);
}

void TqvCalendarEdit::StoreEditedParts(TKeyState& S) {
  if (S.Key != vkDelete && S.Key != vkBack) {
    const TDateTime Old = FDateTime;
    ReEncodeDateTime(S.Year, S.Month, S.Day, S.Hour, S.Minute, S.Second, S.MSec);
    // A time stepped to midnight disappears from the "c" format: the last date section is current.
    if (isDateTimeField() && IscFormat() && Frac(Old) != 0 && S.Hour == 0 && S.Minute == 0 && S.Second == 0) {
      FPos = GetMaxVisibleToken();
      HighlightToken(FDateTime);
    }
  }
  CurrentDigitEditDateTime = 0;
  SetModified(true);
}

// --- sections -------------------------------------------------------------------------------------

void TqvCalendarEdit::NextSection(TKeyState& S) {
  const int Max = GetMaxTokens(GetFormatStr());
  if (FPos < Max) {
    InDigitEditUpdateRecord();
    if (IscFormat() && FPos <= GetMaxVisibleToken()) {
      int Start = 0, Len = 0;
      String Token;
      const String R = GetDatetimeToken(FDateTime, FPos + 1, Start, Len, Token);
      if (R.size() > Text().size()) {
        // The next section is the time that "c" left out: fill it in.
        EnableEdit();
        Word Y = 0, M = 0, D = 0, H = 0, N = 0, Sec = 0, MS = 0;
        const TDateTime Current = Now();
        if (Days(FDateTime) == 0) {
          DecodeDate(Current, Y, M, D);
        } else {
          DecodeDate(FDateTime, Y, M, D);
          DecodeTime(Current, H, N, Sec, MS);
        }
        ReEncodeDateTime(Y, M, D, H, N, Sec, MS);
        D = static_cast<Word>(std::min<int>(D, DaysThisMonth(M, Y)));
        const TDateTime DatePart = EncodeDate(Y, M, D), TimePart = EncodeTime(H, N, Sec, MS);
        SetDateTime(DatePart >= 0 ? DatePart + TimePart : DatePart - TimePart);
        SetModified(true);
      }
    }
    FPos = std::min(FPos + 1, GetMaxVisibleToken());
    HighlightToken(FDateTime);
  } else if (FInDigitEdit && FPos == Max) {
    InDigitEditUpdateRecord();
    HighlightToken(FDateTime);
  }
}

void TqvCalendarEdit::PriorSection() {
  InDigitEditUpdateRecord();
  FPos = FPos <= 1 ? 1 : std::min(FPos - 1, GetMaxVisibleToken());
  HighlightToken(FDateTime);
}

void TqvCalendarEdit::DeleteKey(TKeyState& S) {
  if (FInDigitEdit) {
    if (SelStart() > S.SectionStart) {
      SetSelStart(SelStart() - 1);
      SetSelLength(1);
      SetSelText(u"");
    }
  } else if (IsDateOnlyField()) {
    SetDate(0);
    ShowCaret(true);
    FPos = 1;
  } else if (IscFormat() && TimeShowing() && TokeninTimePortion()) {
    // A date the limits refuse without its time (one stored before they were set) keeps it.
    if (!InLimits(std::trunc(FDateTime))) {
      Beep();
      return;
    }
    SetDateTime(std::trunc(FDateTime));
    FPos = GetMaxVisibleToken();
    HighlightToken(FDateTime);
  } else {
    SetDateTime(0);
    SetText(u"");
    Update();
    ShowCaret(true);
    FPos = 1;
    FIsCleared = true;
  }
}

// --- digits ---------------------------------------------------------------------------------------

bool TqvCalendarEdit::SingleDigitOnly(TKeyState& S, int V) {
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

bool TqvCalendarEdit::ValidValue(TKeyState& S, int V) {
  if (S.Token.empty()) return false;
  const String F = GetFormatStr();
  auto Within = [&](Word Y, Word M, Word D) {
    TDateTime T = 0;
    return TryEncodeDate(Y, M, D, T) && LessThanOrEqual(S.ValidMin, T) && LessThanOrEqual(T, S.ValidMax);
  };
  auto NextLeap = [](Word Y) {
    Word R = static_cast<Word>((Y + 4) & ~3);
    if (!IsLeapYear(R)) R = static_cast<Word>(R + 4);
    return R;
  };
  const int PosD = LetterPos(F, u'd'), PosM = LetterPos(F, u'm'), PosY = LetterPos(F, u'y');
  switch (S.Letter) {
    case u'D':
      if (V < 1 || V > 31) return false;
      if (PosD < PosM && V > DaysThisMonth(S.Month, S.Year)) {
        // The day comes first: the first month long enough for it.
        S.Month = 1;
        while (S.Month < 13 && DaysThisMonth(S.Month, S.Year) < V) ++S.Month;
      }
      if (V == 29 && S.Month == 2 && !IsLeapYear(S.Year) && PosD < PosY) S.Year = NextLeap(S.Year);
      return V <= DaysThisMonth(S.Month, S.Year) && Within(S.Year, S.Month, static_cast<Word>(V));
    case u'M':
      if (V < 1 || V > 12) return false;
      if (S.Day == 29 && V == 2 && !IsLeapYear(S.Year) && PosM < PosY) S.Year = NextLeap(S.Year);
      S.Day = static_cast<Word>(std::min<int>(S.Day, DaysThisMonth(V, S.Year)));
      return Within(S.Year, static_cast<Word>(V), S.Day);
    case u'H':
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
      return V != 0 && qvDoEncodeDate(static_cast<Word>(V), S.Month, S.Day, T) && LessThanOrEqual(S.ValidMin, T) &&
             (FMaxDate == 0 || LessThanOrEqual(T, S.ValidMax));
    }
    default:
      return false;
  }
}

bool TqvCalendarEdit::isvalid2year(int Digit) {
  const int E = GetEffectiveEpoch();
  const int Century = E / 100 + (Digit * 10 < E % 100 ? 1 : 0);
  if (Days(FMinDate) == 0) return true;
  return LessThanOrEqual(FMinDate, EncodeDate(static_cast<Word>(Century * 100 + Digit * 10 + 9), 12, 31));
}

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
    if (S.SavedInDigitEdit && Typed == 1) {
      // The second digit completes the section.
      int V = 10 * DigitAt(Text(), S.SectionStart) + D;
      if (!ValidValue(S, V)) return -1;
      if (S.Token == u"yy") V = Get4DigitFrom2DigitYear(V, S.Month, S.Day, GetEffectiveEpoch());
      SetPart(V);
      ReEncodeDateTime(S.Year, S.Month, S.Day, S.Hour, S.Minute, S.Second, S.MSec);
      RefreshText();
      HighlightToken(FDateTime);
      return V;
    }
    const int V = D;
    SetSelStart(S.SectionStart);
    SetSelLength(S.SectionLen);
    if (SingleDigitOnly(S, V)) {
      // No second digit can follow: the section is complete.
      if (!ValidValue(S, V)) return -1;
      S.Pad = S.Token.size() == 2 ? u"0" : u"";
      SetSelText(S.Pad + Digit);
      SetSelStart(S.SectionStart);
      SetSelLength(S.Token.size() == 2 ? 2 : 1);
      return V;
    }
    if (S.Token == u"yy" && !isvalid2year(V)) return -1;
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
      if (!S.SavedInDigitEdit || Typed < 1 || Typed > 3) return 0;
      for (int I = 0; I < Typed; ++I)
        if (!IsNumberKey(S.SectionStart + I < static_cast<int>(T.size()) ? T[S.SectionStart + I] : 0)) return 0;
      return Typed;
    };
    const int Count = TypedDigits();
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
    for (int I = 0; I < Count; ++I) Prefix = Prefix * 10 + DigitAt(T, S.SectionStart + I);
    const int V = Prefix * 10 + D;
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
      FDateTime = Day >= 0 ? Day + Time : Day - Time;
    } else {
      Word Y = S.Year;
      if (Y < 100) Y = static_cast<Word>(Get4DigitFrom2DigitYear(Y, S.Month, S.Day, GetEffectiveEpoch()));
      TDateTime DD = 0;
      if (S.Month != 0 && S.Day != 0 && qvDoEncodeDate(Y, S.Month, S.Day, DD)) {
        const TDateTime V = DD + EncodeTime(S.Hour, S.Minute, S.Second, S.MSec);
        if (LessThanOrEqual(S.ValidMin, V) && LessThanOrEqual(V, S.ValidMax)) CurrentDigitEditDateTime = V;
      }
    }
  }
}

// --- names ----------------------------------------------------------------------------------------

bool TqvCalendarEdit::NewMonthIsValid(TKeyState& S, int Mo) {
  Word Y = 0, M = 0, D = 0;
  DecodeDate(FDateTime, Y, M, D);
  return D <= DaysThisMonth(Mo, Y);
}

bool TqvCalendarEdit::GetNextMonth(TKeyState& S, bool AnyDay) {
  if (S.Token != u"mmm" && S.Token != u"mmmm") return true;
  const String L(1, static_cast<Char>(S.Key));
  auto Name = [&](int Mo) { return S.Token == u"mmm" ? qvShortMonthNames(Mo) : qvLongMonthNames(Mo); };
  const int Cur = S.Month;
  for (int Mo = Cur + 1; Mo <= 12; ++Mo)
    if (StartsWith(Name(Mo), L) && (AnyDay || NewMonthIsValid(S, Mo))) {
      IncDate(S, S.Token, Mo - Cur, false);
      break;
    }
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
  const int64_t D = Days(FDateTime);
  const int Wv = DayOfWeek(static_cast<double>(D));
  bool Changed = false;
  double NewDate = static_cast<double>(D);
  // Forward through the rest of the week.
  for (int W = Wv % 7 + 1, K = 1; W != First; W = W % 7 + 1, ++K)
    if (StartsWith(Name(W), L)) {
      if (LessThanOrEqual(static_cast<double>(D + K), S.ValidMax)) {
        NewDate = static_cast<double>(D + K);
        Changed = true;
      }
      break;
    }
  // Else from the start of the week up to the value's day.
  if (!Changed) {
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
  if (Changed) DecodeDate(NewDate, S.Year, S.Month, S.Day);
}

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
  GetDatetimeToken(FDateTime, FPos, S.SectionStart, S.SectionLen, S.Token);
  if (S.Token.empty()) {
    FInDigitEdit = S.SavedInDigitEdit;
    S.Key = 0;
    return;
  }
  if (S.Token == u"mmm" || S.Token == u"mmmm") {
    if (!GetNextMonth(S, false)) GetNextMonth(S, true);
  } else if (S.Token == u"ddd" || S.Token == u"dddd") {
    GetNextDay(S);
  } else if (S.Letter == u'A') {
    S.Hour = GetNextAMPM(S);
  } else {
    FInDigitEdit = S.SavedInDigitEdit;
    S.Key = 0;
  }
}

}  // namespace qv
