// The date/time edit's drop-down date picker (the platform's picker service, a native picker or a
// popup holding a calendar), the keys a grid cell leaves to the edit, and the calendar with month
// and year boxes.
#include <cmath>

#include "datetime/qvDateTimePicker.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Forms.h"

namespace qv {

using namespace fmx;

// --- opening and closing ----------------------------------------------------------------------------

void TqvCalendarEdit::DropDown() {
  // Without a picker service there is nothing to open.
  if (isTimeOnlyField() || !FListPicker) return;
  // A second call while the picker is shown hides it, so DropDown also works as a toggle.
  if (FListPicker->IsShown()) {
    FDroppedDown = false;
    FListPicker->Hide();
    return;
  }
  // The handler is assigned again on every opening.
  FListPicker->OnDateChanged = [this](TObject* Sender, TDateTime D) { DoDateChanged(Sender, D); };
  // An empty value opens the picker on today.
  if (FDateTime == 0) SetDateTime(fmx::Date());
  DateTimeBeforeDropDown = FDateTime;
  FListPicker->Date = GetDate();
  // Waiting digits are committed before the picker reads the date.
  if (FInDigitEdit) InDigitEditUpdateRecord();
  FInDigitEdit = false;
  SetSelLength(0);
  if (InputSupport()) ShowCaret(false);
  FDroppedDown = true;
  ShowCaret(false);
  FListPicker->MinDate = FMinDate;
  FListPicker->MaxDate = FMaxDate;
  // The picker always opens on dates, whatever the attributes' show mode.
  FListPicker->ShowMode = TDatePickerShowMode::Date;
  // The calendar options are copied to the picker on each opening, so changes made while it is
  // closed take effect the next time it opens.
  FListPicker->FirstDayOfWeek = FCalendarOptions->GetFirstDayOfWeek();
  FListPicker->ShowWeekNumbers = FCalendarOptions->FWeekNumbers;
  FListPicker->TodayDefault = FCalendarOptions->FTodayDefault;
  FListPicker->Show();
  SetCaretPosition(0);
}

void TqvCalendarEdit::CloseUp() {
  // This does nothing when the picker is not shown.
  if (isTimeOnlyField() || !FListPicker || !FListPicker->IsShown()) return;
  FDroppedDown = false;
  FListPicker->Hide();
}

void TqvCalendarEdit::HandleDropDownKeys(Word& Key, TShiftState Shift) {
  const bool Alt = Shift.Contains(ssAlt);
  // Alt+Up or Alt+Down, or F4 without Alt, toggles the picker; the key is zeroed so nothing else
  // acts on it.
  if (((Key == vkUp || Key == vkDown) && Alt) || (Key == vkF4 && !Alt)) {
    if (!FDroppedDown) DropDown();
    else CloseUp();
    Key = 0;
  }
}

void TqvCalendarEdit::PopupFormKeyDown(TObject* Sender, Word& Key, Char& KeyChar, TShiftState Shift) {
  const bool Alt = Shift.Contains(ssAlt);
  // Enter takes the calendar's date, closes the picker and selects the whole text.
  if (Key == vkReturn) {
    CalendarDayClick(this);
    CloseUp();
    SelectAll();
    Key = 0;
  } else if (((Key == vkUp || Key == vkDown) && Alt) || (Key == vkF4 && !Alt)) {
    if (!FDroppedDown) DropDown();
    else CloseUp();
    Key = 0;
  }
}

// --- the picked date ------------------------------------------------------------------------------

void TqvCalendarEdit::DoDateChanged(TObject* Sender, TDateTime ADateTime) {
  if (ReadOnly()) return;
  TObservers* O = Observers();
  // When the edit link refuses to enter edit mode, the picker closes and nothing changes.
  if (O->IsObserving(TObserverMapping::EditLinkID) && !TLinkObservers::EditLinkEdit(O)) {
    CloseUp();
    return;
  }
  // The whole day picked; a day beyond the limits is refused as Date refuses it.
  const TDateTime Day = std::trunc(ADateTime);
  // A limit of 0 means no limit, and whole days are compared. With FMaxDate at 45000.7, day 45000
  // is still allowed.
  if ((FMaxDate != 0 && Day > std::trunc(FMaxDate)) || (FMinDate != 0 && Day < std::trunc(FMinDate))) return;
  const String Old = Text();
  // Any time part is dropped from the stored value.
  FDateTime = Day;
  CurrentDigitEditDateTime = 0;
  if (FDateTime != 0) FIsCleared = false;
  SetText(GetDateTimeDisplayText(FDateTime));
  SetCaretPosition(static_cast<int>(Text().size()));
  Model()->Change();
  // The model is told of the change, but the link and control-value observers hear of it only when
  // the text differs.
  if (Old == Text()) return;
  if (O->IsObserving(TObserverMapping::EditLinkID) && TLinkObservers::EditLinkIsEditing(O))
    TLinkObservers::EditLinkModified(O);
  if (O->IsObserving(TObserverMapping::ControlValueID)) TLinkObservers::ControlValueModified(O);
}

void TqvCalendarEdit::DoPopupOpen(TObject* Sender) {
  auto* Popup = dynamic_cast<TPopup*>(Sender);
  // Only a popup that holds a calendar is wired. Its day items get click handlers and its form
  // gets the key handler.
  if (!Popup) return;  // a native picker
  for (TFmxObject* Child : std::vector<TFmxObject*>(Popup->Children())) {
    auto* Cal = dynamic_cast<TCalendar*>(Child);
    if (!Cal) continue;
    FCalendar = Cal;
    FCalendarPopup = Popup;
    if (TCustomForm* F = Popup->PopupForm()) F->SetFocused(Cal);
    if (auto* Days = dynamic_cast<TListBox*>(Cal->FindStyleResource(u"days"))) {
      FCalendarDays = Days;
      for (int I = 0; I < Days->Count(); ++I) Days->ListItems(I)->OnClick = [this](TObject* S) { CalendarDayClick(S); };
      if (TCustomForm* F = Popup->PopupForm())
        F->OnKeyDown = [this](TObject* S, Word& K, Char& C, TShiftState Sh) { PopupFormKeyDown(S, K, C, Sh); };
      SetFocus();
    }
  }
}

void TqvCalendarEdit::DoPopupClose(TObject* Sender) {
  // During destruction, the references and the selection are left alone.
  if (ComponentState().Contains(csDestroying)) return;
  FDroppedDown = false;
  FCalendar = nullptr;
  FCalendarPopup = nullptr;
  FCalendarDays = nullptr;
  if (InputSupport())
    if (TCustomEditModel* Service = GetTextService()) {
      // Everything selected, from the end.
      SetSelStart(static_cast<int>(Service->Text().size()));
      // SelStart at the end with a negative length selects the whole text backwards from the end.
      SetSelLength(-static_cast<int>(Text().size()));
      ShowCaret(true);
    }
  if (OnClosePopup) OnClosePopup(this);
}

void TqvCalendarEdit::CalendarDayClick(TObject* Sender) {
  if (!FCalendar) return;
  // The calendar's date goes through the same path as a picker change, including the limits and
  // the link.
  DoDateChanged(Sender, FCalendar->Date());
  if (FCalendarPopup) FCalendarPopup->SetIsOpen(false);
}

// --- keys in a grid cell ----------------------------------------------------------------------------

TqvGridKeyAction TqvCalendarEdit::EvaluateKeyInGrid(Word Key, Char& KeyChar, TShiftState Shift) {
  const TqvGridKeyAction V = TqvComboEditBase::EvaluateKeyInGrid(Key, KeyChar, Shift);
  const bool Alt = Shift.Contains(ssAlt);
  // Outside a grid, or while dropped down, the navigation keys without Alt stay with the edit.
  if (!ParentGrid() || FDroppedDown) {
    if (!Alt && (Key == vkPrior || Key == vkNext || Key == vkEnd || Key == vkHome || Key == vkUp || Key == vkDown))
      return TqvGridKeyAction::gkaKeepkey;
    return V;
  }
  const int Len = static_cast<int>(Text().size());
  // The grid's default applies when Ctrl is held, the whole text is selected or the edit lacks
  // focus.
  const bool Refused = Shift.Contains(ssCtrl) || (Model()->SelLo() == 0 && Model()->SelHi() == Len) || !IsFocused();
  switch (Key) {
    case vkDown:
      if (Alt) return TqvGridKeyAction::gkaKeepkey;
      return Refused ? V : TqvGridKeyAction::gkaKeepkey;
    case vkF4:
      return Alt ? V : TqvGridKeyAction::gkaKeepkey;
    case vkUp:
      return Refused ? V : TqvGridKeyAction::gkaKeepkey;
    case vkRight:
      if (Refused) return V;
      // Right passes to the grid only when the selection already ends at the end of the text; Left
      // passes only when it begins at the start.
      return Model()->SelHi() == Len ? TqvGridKeyAction::gkaSendkeytogrid : TqvGridKeyAction::gkaKeepkey;
    case vkLeft:
      if (Refused) return V;
      return Model()->SelLo() == 0 ? TqvGridKeyAction::gkaSendkeytogrid : TqvGridKeyAction::gkaKeepkey;
    default:
      return V;
  }
}

// --- the calendar with month and year boxes -------------------------------------------------------

void TqvCalendar::ApplyStyle() {
  TCalendar::ApplyStyle();
  if (auto* M = dynamic_cast<TPopupBox*>(FindStyleResource(u"months"))) {
    MonthsControl = M;
    M->OnChange = [this](TObject* S) { DoMonthChange(S); };
  }
  if (auto* Y = dynamic_cast<TPopupBox*>(FindStyleResource(u"years"))) {
    YearsControl = Y;
    Y->OnChange = [this](TObject* S) { DoYearChange(S); };
  }
}

void TqvCalendar::FreeStyle() {
  // The pointers are cleared before the base frees the style objects.
  MonthsControl = nullptr;
  YearsControl = nullptr;
  TCalendar::FreeStyle();
}

void TqvCalendar::DoChange() { TCalendar::DoChange(); }

void TqvCalendar::DoMonthChange(TObject* Sender) {
  if (!MonthsControl || MonthsControl->ItemIndex() < 0) return;
  Word Y = 0, M = 0, D = 0;
  DecodeDate(DateTime(), Y, M, D);
  M = static_cast<Word>(MonthsControl->ItemIndex() + 1);
  // The day is clamped to the new month: March 31 moved to April becomes April 30.
  D = static_cast<Word>(std::min<int>(D, DaysThisMonth(M, Y)));
  SetDate(EncodeDate(Y, M, D));
  DoChange();
}

void TqvCalendar::DoYearChange(TObject* Sender) {
  if (!YearsControl) return;
  int NewYear = 0;
  // Only text that parses to a year from 1 to 9999 is used. Moving February 29, 2024 to 2023 gives
  // February 28.
  if (!TryStrToInt(YearsControl->Text(), NewYear) || NewYear < 1 || NewYear > 9999) return;
  Word Y = 0, M = 0, D = 0;
  DecodeDate(DateTime(), Y, M, D);
  Y = static_cast<Word>(NewYear);
  D = static_cast<Word>(std::min<int>(D, DaysThisMonth(M, Y)));
  SetDate(EncodeDate(Y, M, D));
  DoChange();
}

}  // namespace qv
