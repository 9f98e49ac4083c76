// The date/time edit's key handler: the table of key actions, moving between sections and
// clearing.
#include <cmath>

#include "datetime/qvDateTimePicker.h"
#include "datetime/qvDateTimePickerKeyUtil.h"
#include "foundation/qvCommon.h"
#include "foundation/qvSystem.h"
#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;
using namespace dtkeys;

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

}  // namespace qv
