// The date/time edit (TqvCalendarEdit): a data-aware edit for a date, a time or both. Its value
// shows as the text that a display format renders; the text is cut into sections (one per date
// or time token of the format) which the user edits one at a time by taps, keys and typed
// digits or names, or through a drop-down date picker from the platform's picker service.
//
// A value of 0 (30 Dec 1899, midnight) stands for no value, and a limit of 0 for no limit.
//
// Sources: qvDateTimePicker.cpp (settings objects, life cycle, value, limits, display text,
// registration), qvDateTimePickerSections.cpp (format expansion, tokenizer, taps, unit routines),
// qvDateTimePickerBinding.cpp (data, binding value, class conversions, edit link),
// qvDateTimePickerStep.cpp (section selection, stepping and re-encoding).
#pragma once

#include "foundation/qvTypes.h"
#include "platform/rtl/ComponentRef.h"
#include "pickers/qvPickers.h"
#include "foundation/qvComboEdit.h"
#include "platform/ui/Calendar.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/Popup.h"

namespace qv {

using fmx::TDate;
using fmx::TTime;

// --- types of the unit ----------------------------------------------------------------------------

// What the edit edits: date and time, the date only, the time only.
enum class TqvDTEditDataType : uint8_t { qvDTEdtDateTime, qvDTEdtDate, qvDTEdtTime };
QV_ENUM(TqvDTEditDataType, u"qvDTEdtDateTime", u"qvDTEdtDate", u"qvDTEdtTime")
using enum TqvDTEditDataType;

// The default display when DisplayFormat is empty.
enum class TqvDTDateFormat : uint8_t { qvdfShort, qvdfLong };
QV_ENUM(TqvDTDateFormat, u"qvdfShort", u"qvdfLong")
using enum TqvDTDateFormat;

// With qvDTOAutoAdvance the keyboard editing moves on when a section is complete.
enum class TqvDTOption : uint8_t { qvDTOAutoAdvance };
QV_ENUM(TqvDTOption, u"qvDTOAutoAdvance")
using enum TqvDTOption;
using TqvDTOptions = fmx::TSet<TqvDTOption>;

// Declared for the pack's other units; nothing here uses them.
enum class TqvMonthOption : uint8_t {
  mdoDayState,
  mdoWeekNumbers,
  mdoNoToday,
  mdoNoTodayCircle,
  mdoMultiSelect,
  mdoNoTrailingDates,
  mdoShortDaysOfWeek,
  mdoNoSelChangeOnNav
};
QV_ENUM(TqvMonthOption, u"mdoDayState", u"mdoWeekNumbers", u"mdoNoToday", u"mdoNoTodayCircle", u"mdoMultiSelect",
        u"mdoNoTrailingDates", u"mdoShortDaysOfWeek", u"mdoNoSelChangeOnNav")
using TqvMonthOptions = fmx::TSet<TqvMonthOption>;
enum class TqvDTCalAlignment : uint8_t { qvdtaLeft, qvdtaRight, qvdtaCenter };
QV_ENUM(TqvDTCalAlignment, u"qvdtaLeft", u"qvdtaRight", u"qvdtaCenter")
enum class TqvCalDayOfWeek : uint8_t {
  qvdowMonday,
  qvdowTuesday,
  qvdowWednesday,
  qvdowThursday,
  qvdowFriday,
  qvdowSaturday,
  qvdowSunday,
  qvdowLocaleDefault
};
QV_ENUM(TqvCalDayOfWeek, u"qvdowMonday", u"qvdowTuesday", u"qvdowWednesday", u"qvdowThursday", u"qvdowFriday",
        u"qvdowSaturday", u"qvdowSunday", u"qvdowLocaleDefault")
struct TSelection {
  int32_t StartPos = 0;
  int32_t EndPos = 0;
};

// Messages of the range checks (formatted with DateToStr of the limit).
inline constexpr const char16_t* sVlDateTimeMax = u"Date exceeds maximum of %s";
inline constexpr const char16_t* sVlDateTimeMin = u"Date is less than minimum of %s";

// --- unit routines --------------------------------------------------------------------------------

// Whether the whole days of A are at most those of B.
bool LessThanOrEqual(TDateTime A, TDateTime B);
// The days of a month (1..12) of a year, leap years by the Gregorian rule.
int DaysThisMonth(int Month, int Year);
// A two-digit year in the window of Epoch: (Epoch div 100) * 100 + Year, plus 100 when Year is
// below Epoch mod 100. Month and Day take no part.
int Get4DigitFrom2DigitYear(int Year, int Month, int Day, int Epoch);
// S with every Find replaced by Replacement.
String ReplaceStrWithStr(const String& S, const String& Find, const String& Replacement);
// The current century's number (the current year div 100).
int getcurmillenium();

// --- settings objects -----------------------------------------------------------------------------

// Minute stepping of the keyboard editing.
class TqvDTInterval : public fmx::TPersistent {
  QV_CLASS(TqvDTInterval, fmx::TPersistent)
  TqvDTInterval() = default;
  void Assign(fmx::TPersistent* Source) override;
  int32_t FMinutesInterval = 1;
  bool FRoundMinutes = false;
};

// Settings of the drop-down calendar.
class TqvCalendarViewAttributes : public fmx::TPersistent {
  QV_CLASS(TqvCalendarViewAttributes, fmx::TPersistent)
  explicit TqvCalendarViewAttributes(fmx::TComponent* AOwner) {}
  void Assign(fmx::TPersistent* Source) override;
  fmx::TCalDayOfWeek GetFirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(fmx::TCalDayOfWeek Value) { FFirstDayOfWeek = Value; }
  TqvCalendarViewOptions GetCalendarOptions() const;
  void SetCalendarOptions(const TqvCalendarViewOptions& Value);

  TqvPickerShowMode FShowMode = qvpsmDate;
  fmx::TCalDayOfWeek FFirstDayOfWeek = fmx::TCalDayOfWeek::dowLocaleDefault;
  bool FWeekNumbers = false;
  bool FTodayDefault = false;
};

// A calendar with month and year boxes found in its style.
class TqvCalendar : public fmx::TCalendar {
  QV_CLASS(TqvCalendar, fmx::TCalendar)
  explicit TqvCalendar(fmx::TComponent* AOwner) : fmx::TCalendar(AOwner) {}
  String GetDefaultStyleLookupName() override { return u"calendarstyle"; }
  void DoMonthChange(fmx::TObject* Sender);
  void DoYearChange(fmx::TObject* Sender);
  fmx::TPopupBox* MonthsControl = nullptr;
  fmx::TPopupBox* YearsControl = nullptr;

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  void DoChange() override;
};

// --- the edit -------------------------------------------------------------------------------------

class TqvCalendarEdit : public TqvComboEditBase {
  QV_CLASS(TqvCalendarEdit, TqvComboEditBase)
  explicit TqvCalendarEdit(fmx::TComponent* AOwner);
  void BeforeDestruction() override;
  ~TqvCalendarEdit() override;

  // --- settings -------------------------------------------------------------------------------
  int32_t Epoch() const { return FEpoch; }
  void SetEpoch(int32_t Value);
  TDate MaxDate() const { return FMaxDate; }
  // Raises EqvDateTimeError when below a set MinDate; the value is not checked.
  void SetMaxDate(TDate Value);
  TDate MinDate() const { return FMinDate; }
  // Raises EqvDateTimeError when above a set MaxDate; the value is not checked.
  void SetMinDate(TDate Value);
  bool AutoFillDateAndTime() const { return FAutoFillDateAndTime; }
  void SetAutoFillDateAndTime(bool Value) { FAutoFillDateAndTime = Value; }
  TqvDTOptions Options() const { return FOptions; }
  void SetOptions(TqvDTOptions Value) { FOptions = Value; }
  TqvDTInterval* Interval() const { return FInterval.Get(); }
  void SetInterval(TqvDTInterval* Value) { FInterval->Assign(Value); }
  TqvCalendarViewAttributes* CalendarAttributes() const { return FCalendarOptions.Get(); }
  void SetCalendarAttributes(TqvCalendarViewAttributes* Value) { FCalendarOptions->Assign(Value); }
  TqvDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TqvDTDateFormat Value);
  TqvDTEditDataType DataType() const { return FDataType; }
  void SetDataType(TqvDTEditDataType Value);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);
  fmx::TNotifyEvent OnClosePopup;
  fmx::TNotifyEvent OnPopup;

  // --- value ----------------------------------------------------------------------------------
  TDateTime DateTime() const { return FDateTime; }
  // Stores and shows Value; a value beyond a limit is stored and shown, then EqvDateTimeError
  // is raised.
  void SetDateTime(TDateTime Value);
  // Whether SetDateTime takes Value without a range error.
  bool InLimits(TDateTime Value) const;
  // The date part (waiting digits committed first); 0 for a time-only edit.
  TDate GetDate();
  // Changes the date, keeping the time; a date beyond a limit is refused silently.
  void SetDate(TDate Value);
  // The time part (waiting digits committed first); 0 for a date-only edit.
  TTime GetTime();
  // Changes the time, keeping the date; the range check of SetDateTime applies.
  void SetTime(TTime Value);
  bool DroppedDown() const { return FDroppedDown; }
  // MaxDate, or 31 Dec 9999 without one; MinDate, or 31 Dec 1899 without one.
  TDateTime GetValidMaxDate() const;
  TDateTime GetValidMinDate() const;
  // Epoch, else the manager's DefaultEpoch.
  virtual int32_t GetEffectiveEpoch();

  // --- display --------------------------------------------------------------------------------
  String GetEffectiveDisplayFormat(bool UseDefault) const;
  String GetDateTimeDisplayText(TDateTime Value) const;
  void RefreshText();

  // --- kinds ----------------------------------------------------------------------------------
  bool isDateTimeField() const { return FDataType == qvDTEdtDateTime; }
  bool isDateField() const { return FDataType == qvDTEdtDate; }
  bool isTimeOnlyField() const { return FDataType == qvDTEdtTime; }
  // A binding link observes the edit.
  bool IsDataBound();
  bool IsDateOnlyField() { return !IsDataBound() && FDataType == qvDTEdtDate; }
  bool CanEdit() const { return !ReadOnly(); }

  // --- format and sections --------------------------------------------------------------------
  // The display format with its macros (c, dddddd, ddddd, tt, t) expanded; quoted text is kept.
  virtual String GetFormatStr();
  // Section N (from 1) of the text that ADateTime gives: the rebuilt text through the section
  // (empty when there is no section N), its 0-based start, its length and its token.
  String GetDatetimeToken(TDateTime ADateTime, int N, int& SectionStart, int& SectionLen, String& Token);
  // The whole token whose run starts at I in Fmt (C its letter in lower case); I ends on its last
  // character. An a that starts no AM/PM form leaves Token and I alone.
  void GetCompleteToken(Char C, const String& Fmt, String& Token, int& I);
  // The number of sections of Fmt for the edit's data type.
  int GetMaxTokens(const String& Fmt);
  bool IscFormat() const;
  // False when the "c" format left the time out of the text.
  bool TimeShowing();
  int GetMaxVisibleToken();
  float CanvasTextWidth(const String& S);
  // Replaces the selection with S; the caret goes behind it.
  void SetSelText(const String& S);
  int Pos() const { return FPos; }

  // --- digits, stepping and sections (shared by the keyboard editing) --------------------------
  void InDigitEditUpdateRecord();
  void ReEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Minute, Word Second, Word MSec);
  // Selects the current section (or the whole text when the edit takes no input).
  void HighlightToken(TDateTime ADateTime);
  int GetNewHour(int OldHour, int NewHour);
  static bool isAMPM(const String& AFormat);
  void GetFirstLastDayOfWeek(int& First, int& Last);
  bool isvalid2year(int Digit);

  // --- drop-down ------------------------------------------------------------------------------
  void DropDown() override;
  virtual void CloseUp();
  virtual void DoPopupOpen(fmx::TObject* Sender);
  virtual void DoPopupClose(fmx::TObject* Sender);
  void DoDateChanged(fmx::TObject* Sender, TDateTime ADateTime);
  void HandleDropDownKeys(Word& Key, TShiftState Shift);
  void PopupFormKeyDown(fmx::TObject* Sender, Word& Key, Char& KeyChar, TShiftState Shift);
  void CalendarDayClick(fmx::TObject* Sender);
  void DoDateSelected(fmx::TObject* Sender) {}
  void DoDaysMouseUp(fmx::TObject* Sender, fmx::TMouseButton Button, TShiftState Shift, float X, float Y) {}
  bool IsDroppedDown() override { return FDroppedDown; }
  TqvGridKeyAction EvaluateKeyInGrid(Word Key, Char& KeyChar, TShiftState Shift) override;
  fmx::TCustomDateTimePicker* ListPicker() const { return FListPicker; }

  // --- value exchange -------------------------------------------------------------------------
  fmx::TValue GetData() override;
  void SetData(const fmx::TValue& Value) override;
  Variant GetBindValue();
  void SetBindValue(const Variant& Value);
  // Records the modification, fires the typing notification and tells an editing link.
  virtual void SetModified(bool Value);
  bool Modified() const { return FModified; }
  // Asks the link to edit; a link that agrees without editing is reset.
  void EnableEdit();
  static bool ValueToDate(const fmx::TValue& Value, TDateTime& ADate);
  static String DateToString(TDateTime ADateTime, TqvDTEditDataType DataType, TqvDTDateFormat DateFormat,
                             const String& DisplayFormat);
  static String ValueToString(const fmx::TValue& Value, TqvDTEditDataType DataType, TqvDTDateFormat DateFormat,
                              const String& DisplayFormat);

  // --- input and focus ------------------------------------------------------------------------
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void MouseDown(fmx::TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void DblClick() override;
  void DoEnter() override;
  void DoExit() override;
  bool PerformValidation(bool RaiseOnError, String& Msg) override;
  String GetDefaultStyleLookupName() override { return TqvComboEditBase::GetDefaultStyleLookupName(); }
  void Update() { Repaint(); }

  // The pending value composed by typed digits, 0 when none.
  TDateTime CurrentDigitEditDateTime = 0;
  TDateTime DateTimeBeforeDropDown = 0;

 protected:
  void ApplyStyle() override;
  void DoSetWidth(float Value) override;

 private:
  // The working state of one key: the parts of the value and of the limits and the current
  // section, shared by the routines the key handler runs.
  struct TKeyState {
    Word Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
    Word MaxYear = 0, MaxMonth = 0, MaxDay = 0, MinYear = 0, MinMonth = 0, MinDay = 0;
    TDateTime ValidMax = 0, ValidMin = 0;
    int SectionStart = 0, SectionLen = 0;
    String Token;
    Char Letter = 0;  // the token's first character in upper case
    bool SavedInDigitEdit = false;
    String Pad;
    Word Key = 0;
    Char KeyChar = 0;
    TShiftState Shift;
  };
  // What a key does once it reaches the editing of the sections (F2, Right and Space, Left, Up,
  // Down, Home, End, Delete and Backspace, a letter, a digit).
  enum class TKeyAction {
    None,
    Highlight,
    NextSection,
    PriorSection,
    StepUp,
    StepDown,
    Lowest,
    Highest,
    Clear,
    Letter,
    Digit
  };
  static TKeyAction KeyAction(Word Key);
  // The actions that change the value: they begin by decoding the parts and end by storing them.
  static bool IsEditingAction(TKeyAction Action);
  // The keys of a shown picker, and Escape and Back without one; true when the key was taken.
  bool PickerKeyDown(Word& Key, Char& KeyChar, TShiftState Shift);
  // The key code a typed character stands for (0 for none).
  Word TypedKey(Char KeyChar) const;
  // The first key on an empty edit fills in a start value; false when the edit link refuses.
  bool StartOnEmptyEdit();
  // Decodes the parts for an editing key; false (S.Key then 0) when the key ends there.
  bool BeginEditingKey(TKeyState& S);
  void RunKeyAction(TKeyAction Action, TKeyState& S);
  // Commits waiting digits and decodes the parts again before a step.
  void CommitBeforeStep(TKeyState& S);
  // Encodes the parts an editing key changed and marks the edit modified.
  void StoreEditedParts(TKeyState& S);
  void DecodeState(TKeyState& S);
  void IncDate(TKeyState& S, const String& Token, int Delta, bool Clamp);
  void StepSection(TKeyState& S, bool Up);
  void SectionLimit(TKeyState& S, bool Highest);
  void NextSection(TKeyState& S);
  void PriorSection();
  void DeleteKey(TKeyState& S);
  void LetterKey(TKeyState& S);
  void DigitKey(TKeyState& S);
  int GetNewDateTimeValue(TKeyState& S, int D);
  bool SingleDigitOnly(TKeyState& S, int V);
  bool ValidValue(TKeyState& S, int V);
  bool GetNextMonth(TKeyState& S, bool AnyDay);
  bool NewMonthIsValid(TKeyState& S, int Mo);
  void GetNextDay(TKeyState& S);
  Word GetNextAMPM(TKeyState& S);
  bool AllSelected();
  // EnableEdit, then whether a bound edit may change: its link is writable and editing.
  bool EditAllowed();
  bool IsDateTimeSeparator(Char KeyChar) const;
  bool TokeninTimePortion();
  void ShowCaret(bool Visible);

  bool FModified = false;
  fmx::IPtr<fmx::IInterface> FPickerService;
  TDateTime FOldDateTime = 0;
  TDateTime FDateTime = 0;
  int32_t FEpoch = 0;
  TDate FMaxDate = 0;
  TDate FMinDate = 0;
  bool FInDigitEdit = false;
  int32_t FPos = 1;
  bool FAutoFillDateAndTime = false;
  TqvDTOptions FOptions{qvDTOAutoAdvance};
  bool FIsCleared = false;
  fmx::TOwned<TqvDTInterval> FInterval;
  TqvDTEditDataType FDataType = qvDTEdtDate;
  fmx::TOwned<TqvCalendarViewAttributes> FCalendarOptions;
  String FDisplayFormat;
  TqvDTDateFormat FDateFormat = qvdfShort;
  bool FDroppedDown = false;
  fmx::TCalendar* FCalendar = nullptr;
  fmx::TPopup* FCalendarPopup = nullptr;
  int32_t FFirstVisibleChar = 0;
  fmx::TOwned<fmx::TCustomDateTimePicker> FListPicker;  // made by the picker service
  fmx::TListBox* FCalendarDays = nullptr;

  friend class TqvCalendarEditTestPeer;
};

fmx::TUnit& Unit_qvDateTimePicker();

}  // namespace qv
