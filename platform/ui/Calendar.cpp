/*
 * Keeps two values: FDate, the selected whole day number, and FDateTime, the same day with a time
 * of day; all changes go through SetDateTime. With a style that has a "days" list box, FillDays
 * fills it with 42 day cells and a selection in the list calls SetDate. Without that list, Paint
 * draws the frame, AfterPaint draws the month with the geometry helpers, and MouseDown hit-tests
 * the same rectangles. Keys step the date by days, weeks, months or years. Date arithmetic comes
 * from CalendarMath, and FFilling keeps the list refills from feeding back into SetDate.
 */
#include "platform/ui/Calendar.h"
#include "platform/rtl/Guards.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/CalendarMath.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

using namespace CalendarMath;

// The Default values match the field initializers and the constructor's SetCanFocus(true);
// DateTime is registered through Public rather than Prop.
QV_REGISTER_CLASS(TCalendar, [](auto& C) {
  C.Prop(u"Date", &TCalendar::Date, &TCalendar::SetDate);
  C.Prop(u"FirstDayOfWeek", &TCalendar::FirstDayOfWeek, &TCalendar::SetFirstDayOfWeek)
      .Default(TCalDayOfWeek::dowLocaleDefault);
  C.Prop(u"WeekNumbers", &TCalendar::WeekNumbers, &TCalendar::SetWeekNumbers).Default(false);
  C.Prop(u"TodayDefault", &TCalendar::TodayDefault, &TCalendar::SetTodayDefault).Default(false);
  C.Prop(u"OnChange", &TCalendar::OnChange);
  C.Prop(u"OnDateSelected", &TCalendar::OnDateSelected);
  C.Prop(u"OnDayClick", &TCalendar::OnDayClick);
  C.Public(u"DateTime", &TCalendar::DateTime, &TCalendar::SetDateTime);
  C.Prop(u"CanFocus", &TCalendar::CanFocus, &TCalendar::SetCanFocus).Default(true);
})

namespace {
// The header row's height, the weekday row's height and the week-number column's width, shared by
// GridRect, the arrow rectangles and AfterPaint.
constexpr float kHeader = 24, kWeekdays = 18, kWeekColumn = 22;
constexpr TAlphaColor kOtherMonth = 0xFFA8A8A8, kSelected = 0xFF2A7FD4, kToday = 0xFFE07020;

// Today as a whole day number, with the time of day dropped.
int32_t Today() { return WholeDay(TPlatformClock::Now()); }
}  // namespace

TCalendar::TCalendar(TComponent* AOwner) : TStyledControl(AOwner) {
  SetCanFocus(true);
  SetSize(182, 160);
  // The calendar starts on today at midnight, because FDateTime gets only the whole day.
  FDate = Today();
  FDateTime = FDate;
}

void TCalendar::SetDateTime(TDateTime Value) {
  if (Value == 0 && FTodayDefault) Value = Today();
  int32_t D = WholeDay(Value);
  int Y, M, Dd;
  DecodeDay(D, Y, M, Dd);
  // Years outside 1..9999 raise before any field changes.
  if (Y < 1 || Y > 9999) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  // FDateTime always takes the new value, but a time change within the same day skips the refill,
  // the repaint and OnChange.
  bool Changed = D != WholeDay(FDate);
  FDateTime = Value;
  FDate = D;
  if (!Changed) return;
  FillDays();
  Repaint();
  DoChange();
}

void TCalendar::SetDate(TDateTime Value) {
  // The time of day stays.
  double Frac = FDateTime - std::trunc(FDateTime);
  if (Value == 0 && FTodayDefault) Value = Today();
  // Example: FDateTime 45000.75 and Value 45010.2 set 45010.75.
  SetDateTime(std::trunc(Value) + Frac);
}

void TCalendar::SetFirstDayOfWeek(TCalDayOfWeek Value) {
  // Refills the list, because the grid's first cell moves with the first weekday.
  if (Value == FFirstDayOfWeek) return;
  FFirstDayOfWeek = Value;
  FillDays();
  Repaint();
}

void TCalendar::SetWeekNumbers(bool Value) {
  // Only repaints: the week column belongs to the default look, and the cells stay the same.
  if (Value == FWeekNumbers) return;
  FWeekNumbers = Value;
  Repaint();
}

void TCalendar::DoChange() {
  if (OnChange) OnChange(this);
}

void TCalendar::DoDateSelected() {
  if (OnDateSelected) OnDateSelected(this);
}

int TCalendar::FirstWeekday() const {
  if (FFirstDayOfWeek == TCalDayOfWeek::dowLocaleDefault) return 6;  // the locale's weeks start on Sunday
  // Every other value is used directly as the Monday-0 index.
  return static_cast<int>(FFirstDayOfWeek);
}

int32_t TCalendar::GridFirstDay() const {
  int Y, M, D;
  DecodeDay(WholeDay(FDate), Y, M, D);
  // The grid starts at the 1st of FDate's month or at the chosen weekday before it, so FDate
  // always lies inside the grid.
  return FirstGridDay(Y, M, FirstWeekday());
}

// --- geometry of the default look ----------------------------------------------------------------

TRectF TCalendar::GridRect() {
  // The cells fill the control below the header and weekday rows, and to the right of the week
  // column when it is shown.
  TRectF R = LocalRect();
  R.Top += kHeader + kWeekdays;
  if (FWeekNumbers) R.Left += kWeekColumn;
  return R;
}

TRectF TCalendar::DayRect(int Index) {
  TRectF G = GridRect();
  float W = G.Width() / 7, H = G.Height() / 6;
  // Cells are numbered row by row: index 9 is row 1, column 2.
  int Row = Index / 7, Col = Index % 7;
  return {G.Left + Col * W, G.Top + Row * H, G.Left + (Col + 1) * W, G.Top + (Row + 1) * H};
}

int TCalendar::DayIndexAt(float X, float Y) {
  TRectF G = GridRect();
  if (!G.Contains({X, Y})) return -1;
  // A point on the right or bottom edge would give column 7 or row 6, so it is clamped into the
  // last cell.
  int Col = std::min(6, static_cast<int>((X - G.Left) / (G.Width() / 7)));
  int Row = std::min(5, static_cast<int>((Y - G.Top) / (G.Height() / 6)));
  return Row * 7 + Col;
}

// The arrows' hit areas are kHeader squares in the two top corners.
TRectF TCalendar::PrevMonthRect() { return {0, 0, kHeader, kHeader}; }
TRectF TCalendar::NextMonthRect() { return {Width() - kHeader, 0, Width(), kHeader}; }

// --- style ---------------------------------------------------------------------------------------

void TCalendar::ApplyStyle() {
  TStyledControl::ApplyStyle();
  // When the style has no "days" list, FDays stays null and the default look draws the month and
  // handles the mouse.
  FDays = dynamic_cast<TCustomListBox*>(FindStyleResource(u"days"));
  if (FDays) {
    FDays->OnChange = [this](TObject*) {
      // Ignores selections made while FillDays runs and cleared selections; otherwise the item
      // index is a cell index into the grid.
      if (FFilling || !FDays || FDays->ItemIndex() < 0) return;
      SetDate(GridFirstDay() + FDays->ItemIndex());
    };
  }
  // The prev, next and today controls are optional; each one that is found has its OnClick
  // replaced.
  auto Month = [this](int Delta) { SetDate(AddMonths(WholeDay(FDate), Delta)); };
  if (auto* B = dynamic_cast<TControl*>(FindStyleResource(u"prev"))) B->OnClick = [Month](TObject*) { Month(-1); };
  if (auto* B = dynamic_cast<TControl*>(FindStyleResource(u"next"))) B->OnClick = [Month](TObject*) { Month(1); };
  if (auto* B = dynamic_cast<TControl*>(FindStyleResource(u"today")))
    B->OnClick = [this](TObject*) { SetDate(Today()); };
  // Filled now so that the new list shows the current date.
  FillDays();
}

void TCalendar::FreeStyle() {
  // The list belongs to the style that is being freed, so the pointer is dropped before the base
  // class frees it.
  FDays = nullptr;
  TStyledControl::FreeStyle();
}

void TCalendar::FillDays() {
  if (!FDays) return;
  {
    // FFilling makes the list's OnChange ignore everything done here, SetItemIndex included, so a
    // refill never calls SetDate again; TRestore resets the flag when the block ends.
    TRestore Guard(FFilling, true);
    FDays->BeginUpdate();
    // The 42 items, six weeks, are created once and afterwards only relabelled.
    if (FDays->Count() != 42) {
      FDays->Clear();
      for (int I = 0; I < 42; ++I) FDays->Items()->Add(u"");
    }
    int32_t First = GridFirstDay();
    int Y, M, D;
    DecodeDay(WholeDay(FDate), Y, M, D);
    for (int I = 0; I < 42; ++I) {
      int IY, IM, ID;
      DecodeDay(First + I, IY, IM, ID);
      TListBoxItem* Item = FDays->ListItems(I);
      Item->SetText(IntToString(ID));
      // The float tag carries the cell's day number.
      Item->SetTagFloat(static_cast<float>(First + I));
      Item->SetTag(IM == M ? 0 : 1);  // 1: a day of the month before or after
      Item->SetOpacity(IM == M ? 1.0f : 0.5f);
      // The handler is set only while an item has none, so refills keep it.
      if (!Item->OnClick) Item->OnClick = [this](TObject*) { DoDateSelected(); };
    }
    FDays->EndUpdate();
    FDays->SetItemIndex(WholeDay(FDate) - First);
  }
}

// --- input ---------------------------------------------------------------------------------------

void TCalendar::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TStyledControl::KeyDown(Key, KeyChar, Shift);
  int32_t D = WholeDay(FDate);
  int Y, M, Dd;
  DecodeDay(D, Y, M, Dd);
  switch (Key) {
    case vkLeft:
      SetDate(D - 1);
      break;
    case vkRight:
      SetDate(D + 1);
      break;
    case vkUp:
      SetDate(D - 7);
      break;
    case vkDown:
      SetDate(D + 7);
      break;
    case vkPrior:
      // Ctrl with PageUp or PageDown moves a whole year.
      SetDate(AddMonths(D, Shift.Contains(ssCtrl) ? -12 : -1));
      break;
    case vkNext:
      SetDate(AddMonths(D, Shift.Contains(ssCtrl) ? 12 : 1));
      break;
    case vkHome:
      SetDate(EncodeDay(Y, M, 1));
      break;
    case vkEnd:
      SetDate(EncodeDay(Y, M, DaysInMonth(Y, M)));
      break;
    case vkReturn:
      DoDateSelected();
      break;
    default:
      return;
  }
  // Handled keys are cleared so that they go no further; keys not listed return untouched.
  Key = 0;
}

void TCalendar::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  // Records the cell under the press so that MouseClick can tell a click on a day from any other
  // click.
  FPressedDay = -1;
  // A styled "days" list takes the presses itself.
  if (Button != mbLeft || FDays) return;
  if (PrevMonthRect().Contains({X, Y})) {
    SetDate(AddMonths(WholeDay(FDate), -1));
  } else if (NextMonthRect().Contains({X, Y})) {
    SetDate(AddMonths(WholeDay(FDate), 1));
  } else {
    int I = DayIndexAt(X, Y);
    if (I >= 0) {
      FPressedDay = I;
      // Selects the day at once, which moves the shown month when the cell belongs to a
      // neighbouring month.
      SetDate(GridFirstDay() + I);
      if (OnDayClick) OnDayClick(this);
    }
  }
}

void TCalendar::MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // The pressed cell is read and cleared before the base class runs, so only a click whose press
  // landed on a day fires DoDateSelected.
  int Pressed = FPressedDay;
  FPressedDay = -1;
  TStyledControl::MouseClick(Button, Shift, X, Y);
  if (Pressed >= 0 && Button == mbLeft) DoDateSelected();
}

// --- painting ------------------------------------------------------------------------------------

void TCalendar::Paint() {
  // With a style resource the style draws the background; only the default look paints a frame
  // here.
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  DefaultLook::FillRoundRect(C, LocalRect(), 0, DefaultLook::Window, O);
  DefaultLook::FrameRoundRect(C, LocalRect(), 0, IsFocused() ? DefaultLook::Accent : DefaultLook::Border, O);
}

void TCalendar::AfterPaint() {
  // Without a styled "days" list the calendar draws its month itself, over the style's frame.
  if (FDays) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TTextSettings S;
  S.SetHorzAlign(TTextAlign::Center);
  S.SetFontColor(DefaultLook::Text);
  S.Font()->SetSize(11);
  int32_t D = WholeDay(FDate);
  int Y, M, Dd;
  DecodeDay(D, Y, M, Dd);
  // Header: month and year between the two arrows.
  C->DrawText({kHeader, 0, Width() - kHeader, kHeader}, FormatSettings.LongMonthNames[M] + u" " + IntToString(Y), &S,
              O);
  C->DrawText(PrevMonthRect(), u"<", &S, O);
  C->DrawText(NextMonthRect(), u">", &S, O);
  // Weekday names, in the order of the rows.
  TRectF G = GridRect();
  float CW = G.Width() / 7;
  for (int I = 0; I < 7; ++I) {
    // Example: with rows starting on Sunday (6), column 0 gets Mon0 6 and Sun1 (7 % 7) + 1 = 1; a
    // Monday, Mon0 0, gets Sun1 2.
    int Mon0 = (FirstWeekday() + I) % 7;
    int Sun1 = (Mon0 + 1) % 7 + 1;  // DayOfWeek numbering, 1 Sunday
    C->DrawText({G.Left + I * CW, kHeader, G.Left + (I + 1) * CW, kHeader + kWeekdays},
                FormatSettings.ShortDayNames[Sun1], &S, O);
  }
  int32_t First = GridFirstDay(), Now = Today();
  for (int I = 0; I < 42; ++I) {
    int IY, IM, ID;
    DecodeDay(First + I, IY, IM, ID);
    TRectF R = DayRect(I);
    TTextSettings DS;
    DS.Assign(&S);
    // The selected day gets a filled box and window-coloured text, and days of other months are
    // greyed. Today is framed, even when it is also the selected day.
    if (First + I == D) {
      TRectF F = R;
      F.Inflate(-1, -1);
      DefaultLook::FillRoundRect(C, F, 2, kSelected, O);
      DS.SetFontColor(DefaultLook::Window);
    } else if (IM != M) {
      DS.SetFontColor(kOtherMonth);
    }
    if (First + I == Now) {
      TRectF F = R;
      F.Inflate(-1, -1);
      DefaultLook::FrameRoundRect(C, F, 2, kToday, O);
    }
    C->DrawText(R, IntToString(ID), &DS, O);
  }
  if (FWeekNumbers) {
    for (int Row = 0; Row < 6; ++Row) {
      TRectF R = DayRect(Row * 7);
      // The week of the row's Thursday-bearing span: ISO weeks.
      int32_t Mid = First + Row * 7 + 3;
      // This changes S itself, which the day cells no longer use because each cell drew with its
      // own copy.
      S.SetFontColor(kOtherMonth);
      C->DrawText({0, R.Top, kWeekColumn, R.Bottom}, IntToString(IsoWeekOfYear(Mid)), &S, O);
    }
  }
}

// The unit registers TCalendar's class and names Unit_ListBox in its list.
QV_UNIT(
    Unit_Calendar, {&Unit_ListBox}, [] { RegisterClasses({TCalendar::StaticClass()}); }, nullptr)

}  // namespace fmx
