// The date/time edit: settings objects, life cycle, value and limits, display text, the small
// overrides of the edit bases, class information and the unit's start-up.
#include "datetime/qvDateTimePicker.h"

#include <cmath>

#include "foundation/qvSystem.h"
#include "manager/qvManager.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/FormatSettings.h"
#include "foundation/qvStr.h"
#include "platform/ui/Platform.h"

namespace qv {

using namespace fmx;

namespace {
// std::trunc cuts toward zero, so the parts also hold for values before day 0: 45000.75 splits
// into 45000 and 0.75 (18:00), and -1.25 into -1 and -0.25.
double WholeDays(double V) { return std::trunc(V); }
double DayFraction(double V) { return V - std::trunc(V); }
String gTemps;  // the locale's short date format with its trailing comma, kept by the start-up
}  // namespace

// --- class information ------------------------------------------------------------------------------

QV_REGISTER_CLASS(TqvDTInterval, [](auto& C) {
  // These declared defaults equal the initial values the header gives the fields.
  C.Prop(u"MinutesInterval", &TqvDTInterval::FMinutesInterval).Default(1);
  C.Prop(u"RoundMinutes", &TqvDTInterval::FRoundMinutes).Default(false);
})
QV_REGISTER_CLASS(TqvCalendarViewAttributes, [](auto& C) {
  // FirstDayOfWeek goes through its getter and setter; the other three settings bind their fields
  // directly.
  C.Prop(u"FirstDayOfWeek", &TqvCalendarViewAttributes::GetFirstDayOfWeek,
         &TqvCalendarViewAttributes::SetFirstDayOfWeek)
      .Default(TCalDayOfWeek::dowLocaleDefault);
  C.Prop(u"ShowMode", &TqvCalendarViewAttributes::FShowMode).Default(qvpsmDate);
  C.Prop(u"WeekNumbers", &TqvCalendarViewAttributes::FWeekNumbers).Default(false);
  C.Prop(u"TodayDefault", &TqvCalendarViewAttributes::FTodayDefault).Default(false);
})
QV_REGISTER_CLASS(TqvCalendar, [](auto&) {})
QV_REGISTER_CLASS(TqvCalendarEdit, [](auto& C) {
  // Declared default Default, but the constructor sets NumbersAndPunctuation: always stored.
  C.Prop(u"KeyboardType", &TqvCalendarEdit::KeyboardType, &TqvCalendarEdit::SetKeyboardType)
      .Default(TVirtualKeyboardType::Default);
  // Epoch has no default, so it is stored at any value; 0 defers to the manager's DefaultEpoch
  // (see GetEffectiveEpoch).
  C.Prop(u"Epoch", &TqvCalendarEdit::Epoch, &TqvCalendarEdit::SetEpoch).NoDefault();
  // A default of 0 matches the rule that a limit of 0 means no limit.
  C.Prop(u"MaxDate", &TqvCalendarEdit::MaxDate, &TqvCalendarEdit::SetMaxDate).Default(0.0);
  C.Prop(u"MinDate", &TqvCalendarEdit::MinDate, &TqvCalendarEdit::SetMinDate).Default(0.0);
  C.Prop(u"AutoFillDateAndTime", &TqvCalendarEdit::AutoFillDateAndTime, &TqvCalendarEdit::SetAutoFillDateAndTime)
      .Default(false);
  // This default equals the FOptions value the constructor sets.
  C.Prop(u"Options", &TqvCalendarEdit::Options, &TqvCalendarEdit::SetOptions).Default(TqvDTOptions{qvDTOAutoAdvance});
  // Both setters copy through Assign into the edit's own objects; the passed object is not kept.
  C.Prop(u"Interval", &TqvCalendarEdit::Interval, &TqvCalendarEdit::SetInterval);
  C.Prop(u"CalendarAttributes", &TqvCalendarEdit::CalendarAttributes, &TqvCalendarEdit::SetCalendarAttributes);
  C.Prop(u"DateFormat", &TqvCalendarEdit::DateFormat, &TqvCalendarEdit::SetDateFormat).Default(qvdfShort);
  C.Prop(u"Date", &TqvCalendarEdit::GetDate, &TqvCalendarEdit::SetDate).Default(0.0);
  C.Prop(u"DataType", &TqvCalendarEdit::DataType, &TqvCalendarEdit::SetDataType).Default(qvDTEdtDate);
  C.Prop(u"DisplayFormat", &TqvCalendarEdit::DisplayFormat, &TqvCalendarEdit::SetDisplayFormat);
  C.Prop(u"OnClosePopup", &TqvCalendarEdit::OnClosePopup);
  C.Prop(u"OnPopup", &TqvCalendarEdit::OnPopup);
  C.Public(u"BindValue", &TqvCalendarEdit::GetBindValue, &TqvCalendarEdit::SetBindValue);
  // DroppedDown has no setter, so it can only be read.
  C.Public(u"DroppedDown", &TqvCalendarEdit::DroppedDown, nullptr);
  C.Public(u"DateTime", &TqvCalendarEdit::DateTime, &TqvCalendarEdit::SetDateTime);
  C.Public(u"Time", &TqvCalendarEdit::GetTime, &TqvCalendarEdit::SetTime);
})

// --- settings objects -----------------------------------------------------------------------------

void TqvDTInterval::Assign(TPersistent* Source) {
  // Only another interval is copied field by field; any other source goes to the base Assign.
  if (auto* S = dynamic_cast<TqvDTInterval*>(Source)) {
    FMinutesInterval = S->FMinutesInterval;
    FRoundMinutes = S->FRoundMinutes;
    return;
  }
  TPersistent::Assign(Source);
}

void TqvCalendarViewAttributes::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TqvCalendarViewAttributes*>(Source)) {
    // Copies through the options record, so the first day of the week passes through
    // SetFirstDayOfWeek.
    SetCalendarOptions(S->GetCalendarOptions());
    return;
  }
  TPersistent::Assign(Source);
}

TqvCalendarViewOptions TqvCalendarViewAttributes::GetCalendarOptions() const {
  TqvCalendarViewOptions O;
  O.ShowMode = FShowMode;
  O.FirstDayOfWeek = FFirstDayOfWeek;
  O.WeekNumbers = FWeekNumbers;
  O.TodayDefault = FTodayDefault;
  return O;
}

void TqvCalendarViewAttributes::SetCalendarOptions(const TqvCalendarViewOptions& Value) {
  FShowMode = Value.ShowMode;
  SetFirstDayOfWeek(Value.FirstDayOfWeek);
  FWeekNumbers = Value.WeekNumbers;
  FTodayDefault = Value.TodayDefault;
}

// --- life cycle -----------------------------------------------------------------------------------

TqvCalendarEdit::TqvCalendarEdit(TComponent* AOwner) : TqvComboEditBase(AOwner) {
  // The converters are set up only at run time, never in the designer.
  if (!ComponentState().Contains(csDesigning)) qvInitConverters();
  FOptions = TqvDTOptions{qvDTOAutoAdvance};
  FInterval.Create();
  FCalendarOptions.Create(this);
  FDroppedDown = false;
  // FDataType already starts as qvDTEdtDate, so this call returns at once and refreshes no text.
  SetDataType(qvDTEdtDate);
  // Without the platform's picker service, FListPicker stays empty.
  if (auto Service = TPlatformServices::Current().GetService<IFMXPickerService>()) {
    FListPicker.Adopt(Service->CreateDateTimePicker());
    FListPicker->Parent = this;
    // The handlers capture this; BeforeDestruction clears them before the picker is released.
    FListPicker->OnHide = [this](TObject* Sender) { DoPopupClose(Sender); };
    FListPicker->OnShow = [this](TObject* Sender) { DoPopupOpen(Sender); };
  }
  FPos = 1;
  // Starts on today with no time; both limits are still 0 here, so no range error can occur.
  SetDate(WholeDays(Now()));
  // Typed characters are limited to digits, dot and slash.
  SetFilterChar(u"0123456789./");
  SetKeyboardType(TVirtualKeyboardType::NumbersAndPunctuation);
  SetStyle(qvcbsDropDownList);
}

void TqvCalendarEdit::BeforeDestruction() {
  // The picker service reference and the picker's handlers are dropped before the base tears the
  // control down, so no handler can reach a half-destroyed edit.
  FPickerService = nullptr;
  if (FListPicker) {
    FListPicker->OnHide = nullptr;
    FListPicker->OnShow = nullptr;
    FListPicker.Reset();
  }
  TqvComboEditBase::BeforeDestruction();
}

TqvCalendarEdit::~TqvCalendarEdit() = default;

// --- settings -------------------------------------------------------------------------------------

void TqvCalendarEdit::SetEpoch(int32_t Value) {
  if (Value != FEpoch) FEpoch = Value;
}

// An Epoch of 0 means unset.
int32_t TqvCalendarEdit::GetEffectiveEpoch() {
  if (FEpoch != 0) return FEpoch;
  return qvManager::qvManager()->VellorinControlsManager()->DefaultEpoch();
}

void TqvCalendarEdit::SetMaxDate(TDate Value) {
  // Ordering is checked only when both limits are set: with MinDate 45000, a MaxDate of 44990
  // raises the "less than minimum" message.
  if (Value != 0 && FMinDate != 0 && Value < FMinDate)
    throw EqvDateTimeError(FmtS(sVlDateTimeMin, {DateToStr(FMinDate)}));
  FMaxDate = Value;
}

void TqvCalendarEdit::SetMinDate(TDate Value) {
  if (Value != 0 && FMaxDate != 0 && Value > FMaxDate)
    throw EqvDateTimeError(FmtS(sVlDateTimeMax, {DateToStr(FMaxDate)}));
  FMinDate = Value;
}

TDateTime TqvCalendarEdit::GetValidMaxDate() const {
  // Stands in for "no maximum" in the key editing, which needs real bounds.
  return WholeDays(FMaxDate) == 0 ? EncodeDate(9999, 12, 31) : FMaxDate;
}

TDateTime TqvCalendarEdit::GetValidMinDate() const { return WholeDays(FMinDate) == 0 ? 1.0 : FMinDate; }

void TqvCalendarEdit::SetDataType(TqvDTEditDataType Value) {
  if (Value == FDataType) return;
  FDataType = Value;
  RefreshText();
}

void TqvCalendarEdit::SetDateFormat(TqvDTDateFormat Value) {
  if (Value == FDateFormat) return;
  FDateFormat = Value;
  RefreshText();
}

void TqvCalendarEdit::SetDisplayFormat(const String& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  RefreshText();
}

bool TqvCalendarEdit::IsDataBound() { return Observers()->IsObserving(TObserverMapping::EditLinkID); }

// --- value ----------------------------------------------------------------------------------------

void TqvCalendarEdit::SetDateTime(TDateTime Value) {
  // A value set from outside replaces anything typed digits were composing.
  CurrentDigitEditDateTime = 0;
  FInDigitEdit = false;
  // An unbound edit given 0 clears FIsCleared and goes on; otherwise an unchanged non-zero value
  // returns here, so repeated zeros still run on a bound edit.
  if (!IsDataBound() && Value == 0) FIsCleared = false;
  else if (FDateTime == Value && FDateTime != 0) return;
  // For a date or date-time edit, 0 empties the text and stops; a time-only edit goes on, because
  // 0 is a valid time (midnight) there.
  if (Value == 0) {
    FDateTime = 0;
    if (!isTimeOnlyField() && !Text().empty()) SetText(u"");
    if (!isTimeOnlyField()) return;
  }
  try {
    // A time-only value without a date part skips the range checks. The maximum is compared by
    // whole days, so with MaxDate 45000 the value 45000.9 passes; the minimum is compared with the
    // full value.
    if (Value != 0 && (WholeDays(Value) != 0 || !isTimeOnlyField())) {
      if (FMaxDate != 0 && WholeDays(Value) > FMaxDate)
        throw EqvDateTimeError(FmtS(sVlDateTimeMax, {DateToStr(FMaxDate)}));
      if (FMinDate != 0 && Value < FMinDate) throw EqvDateTimeError(FmtS(sVlDateTimeMin, {DateToStr(FMinDate)}));
    }
    FDateTime = Value;
    const String T = GetDateTimeDisplayText(FDateTime);
    if (Text() != T) SetText(T);
    HighlightToken(FDateTime);
  } catch (const Exception&) {
    // An out-of-range value is kept and shown; the caller still hears of the error.
    FDateTime = Value;
    SetText(GetDateTimeDisplayText(FDateTime));
    HighlightToken(FDateTime);
    throw;
  }
}

bool TqvCalendarEdit::InLimits(TDateTime Value) const {
  // Mirrors the conditions under which SetDateTime raises.
  if (Value == 0 || (WholeDays(Value) == 0 && isTimeOnlyField())) return true;
  return !(FMaxDate != 0 && WholeDays(Value) > FMaxDate) && !(FMinDate != 0 && Value < FMinDate);
}

TDate TqvCalendarEdit::GetDate() {
  // Digits typed but not yet committed are folded in first, so the result matches what the user
  // sees.
  if (FInDigitEdit) InDigitEditUpdateRecord();
  return isTimeOnlyField() ? 0 : WholeDays(FDateTime);
}

TTime TqvCalendarEdit::GetTime() {
  if (FInDigitEdit) InDigitEditUpdateRecord();
  return isDateField() ? 0 : DayFraction(FDateTime);
}

void TqvCalendarEdit::SetDate(TDate Value) {
  if (isTimeOnlyField()) return;
  if (!IsDataBound() && Value == 0) {
    FIsCleared = false;
    SetDateTime(0);
    return;
  }
  if (WholeDays(FDateTime) == WholeDays(Value)) return;
  // Keeps the current time: FDateTime 45000.5 with Value 45010 gives 45010.5.
  TDateTime NewValue = WholeDays(Value) + DayFraction(FDateTime);
  if (NewValue == 0) {
    SetDateTime(0);
    Repaint();
    return;
  }
  try {
    // With MaxDate 45010, 45010.5 is above it but on the same day, so only the time is dropped and
    // 45010 is kept; 45011 raises.
    if (FMaxDate != 0 && NewValue > FMaxDate) {
      if (WholeDays(NewValue) > FMaxDate) throw EqvDateTimeError(FmtS(sVlDateTimeMax, {DateToStr(FMaxDate)}));
      // Any time on the maximum date would pass it: the time goes.
      NewValue = WholeDays(NewValue);
    }
    // The minimum is checked against the full value, time included.
    if (FMinDate != 0 && NewValue < FMinDate) throw EqvDateTimeError(FmtS(sVlDateTimeMin, {DateToStr(FMinDate)}));
    SetDateTime(NewValue);
  } catch (const Exception&) {
    // A date beyond the limits is refused silently: the unchanged value shows again.
    SetDateTime(FDateTime);
  }
}

void TqvCalendarEdit::SetTime(TTime Value) {
  if (isDateField()) return;
  if (!IsDataBound() && Value == 0) {
    FIsCleared = false;
    SetDateTime(0);
    return;
  }
  // Only the fractions are compared; the same time of day does nothing.
  if (DayFraction(FDateTime) == DayFraction(Value)) return;
  // Keeps the date: FDateTime 45000.25 with Value 0.75 gives 45000.75.
  const TDateTime NewValue = WholeDays(FDateTime) + DayFraction(Value);
  if (NewValue == 0) {
    SetDateTime(0);
    Repaint();
  } else {
    SetDateTime(NewValue);
  }
}

// --- display --------------------------------------------------------------------------------------

String TqvCalendarEdit::GetEffectiveDisplayFormat(bool UseDefault) const {
  // An explicit DisplayFormat always wins; without UseDefault the result may be empty.
  if (!FDisplayFormat.empty() || !UseDefault) return FDisplayFormat;
  if (FDateFormat == qvdfLong) return qvLongDateFormat() + u" " + qvLongTimeFormat();
  // "c" is FormatDateTime's short date followed by the long time, with the time left out when it
  // is zero.
  return u"c";
}

String TqvCalendarEdit::GetDateTimeDisplayText(TDateTime Value) const {
  // A cleared edit shows nothing for a value without a date part.
  if (FIsCleared && WholeDays(Value) == 0 && !isTimeOnlyField()) return String();
  // A long-format value without a time shows the long date alone, with no midnight time after it.
  if (GetEffectiveDisplayFormat(false).empty() && FDateFormat == qvdfLong && DayFraction(Value) == 0)
    return FormatDateTime(qvLongDateFormat(), Value);
  String F = GetEffectiveDisplayFormat(true);
  // A date-only edit swaps "c" for the short date format so that no time ever shows.
  if (isDateField() && F == u"c") F = FormatSettings.ShortDateFormat;
  return FormatDateTime(F, Value);
}

void TqvCalendarEdit::RefreshText() { SetText(GetDateTimeDisplayText(FDateTime)); }

// --- overrides of the bases -----------------------------------------------------------------------

void TqvCalendarEdit::DoEnter() { TqvComboEditBase::DoEnter(); }

void TqvCalendarEdit::ApplyStyle() { TqvComboEditBase::ApplyStyle(); }

// Typed digits are committed before the popup closes and before the base's exit handling runs, so
// the exit sees the final value.
void TqvCalendarEdit::DoExit() {
  InDigitEditUpdateRecord();
  if (FDroppedDown) CloseUp();
  TqvComboEditBase::DoExit();
  if (InputSupport()) ShowCaret(true);
  // Runs again after the base's exit whether or not the popup was open.
  CloseUp();
}

bool TqvCalendarEdit::PerformValidation(bool RaiseOnError, String& Msg) {
  // Commits typed digits so that validation checks the value the user entered.
  InDigitEditUpdateRecord();
  return TqvComboEditBase::PerformValidation(RaiseOnError, Msg);
}

void TqvCalendarEdit::DblClick() {
  // A double click is passed to an enclosing data grid; outside a grid it does nothing.
  if (TStyledControl* Grid = ParentDataGrid()) Grid->DblClick();
}

void TqvCalendarEdit::DoSetWidth(float Value) { TControl::DoSetWidth(Value); }

void TqvCalendarEdit::ShowCaret(bool Visible) { Caret()->SetVisible(Visible); }

// --- the unit -------------------------------------------------------------------------------------

QV_UNIT(
    Unit_qvDateTimePicker, {&Unit_qvComboEdit, &Unit_qvManager},
    [] {
      RegisterClasses({TqvCalendarEdit::StaticClass(), TqvCalendar::StaticClass()});
      // A locale whose short date format ends with a comma renders dates with a dangling comma.
      if (!FormatSettings.ShortDateFormat.empty() && FormatSettings.ShortDateFormat.back() == u',') {
        gTemps = FormatSettings.ShortDateFormat;
        FormatSettings.ShortDateFormat = strStripTrailing(gTemps, u',');
      }
    },
    [] { gTemps.clear(); })

}  // namespace qv
