// The calendar: a month of days in six weeks, one of them the date; the keys and the mouse move
// and pick the date. With a style, its "days" list box shows the days; without, the calendar
// paints its own month.
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Controls.h"

namespace fmx {

class TCustomListBox;

class TCalendar : public TStyledControl {
  QV_CLASS(TCalendar, TStyledControl)
  explicit TCalendar(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {182, 160}; }

  // The date (whole days); setting it fires OnChange when it differs.
  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime Value);
  // The date with a time of day (the time is kept as given).
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime Value);
  TCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TCalDayOfWeek Value);
  bool WeekNumbers() const { return FWeekNumbers; }
  void SetWeekNumbers(bool Value);
  // Whether a date of 0 means today.
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool Value) { FTodayDefault = Value; }
  TNotifyEvent OnChange;
  // A day was picked (a click on a day, Return).
  TNotifyEvent OnDateSelected;
  TNotifyEvent OnDayClick;

  // --- the month shown ----------------------------------------------------------------------
  // Monday 0 .. Sunday 6: the weekday the rows start with (the locale's default is Sunday).
  int FirstWeekday() const;
  // The day number of the first cell (0 .. 41) of the shown month.
  int32_t GridFirstDay() const;
  // The cell of the default look under a local point, -1 for none; and the rectangle of a cell.
  int DayIndexAt(float X, float Y);
  TRectF DayRect(int Index);
  TRectF PrevMonthRect();
  TRectF NextMonthRect();
  // The style's "days" list box, or null.
  TCustomListBox* Days() const { return FDays; }

  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) override;

 protected:
  virtual void DoChange();
  virtual void DoDateSelected();
  void ApplyStyle() override;
  void FreeStyle() override;
  void Paint() override;
  void AfterPaint() override;
  void FillDays();
  TRectF GridRect();

 private:
  TDateTime FDate = 0;
  TDateTime FDateTime = 0;
  TCalDayOfWeek FFirstDayOfWeek = TCalDayOfWeek::dowLocaleDefault;
  bool FWeekNumbers = false;
  bool FTodayDefault = false;
  TCustomListBox* FDays = nullptr;
  bool FFilling = false;
  int FPressedDay = -1;
};

TUnit& Unit_Calendar();

}  // namespace fmx
