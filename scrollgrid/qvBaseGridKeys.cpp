// The current cell, the anchor and the selection they span, and the keys that move them.
#include "scrollgrid/qvBaseGrid.h"
#include "platform/rtl/Guards.h"

namespace qv {

using namespace fmx;

namespace {

// The upper bound first, the lower one only when the upper did not apply.
int32_t ClampCoord(int32_t V, int32_t Min, int32_t Max) {
  // Example: V 5 with Min 2 and Max 1 gives 1, and V 0 gives 2.
  if (V > Max) return Max;
  if (V < Min) return Min;
  return V;
}

}  // namespace

// --- selection -------------------------------------------------------------------------------------

TRect TqvCustomBaseGrid::GetSelection() const { return GridRect(FCurrent, FAnchor); }

void TqvCustomBaseGrid::SetSelection(const TRect& Value) {
  // Left and Top become the anchor, Right and Bottom the current cell. Neither the bounds nor
  // SelectCell is checked.
  TRect OldSel = GetSelection();
  FAnchor = {Value.Left, Value.Top};
  FCurrent = {Value.Right, Value.Bottom};
  SelectionMoved(OldSel);
}

void TqvCustomBaseGrid::SelectionMoved(const TRect&) {
  // Any selection change repaints the whole control.
  if (HandleAllocated()) Repaint();
}

void TqvCustomBaseGrid::MoveCurrent(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) InvalidOp(SIndexOutOfRange);
  // A veto from SelectCell leaves the current cell, the anchor and the editor untouched.
  if (!SelectCell(ACol, ARow)) return;
  TRect OldSel = GetSelection();
  TGridCoord OldCurrent = FCurrent;
  FCurrent = {ACol, ARow};
  if (!FBaseOptions.Contains(TGridOption::goAlwaysShowEditor)) HideEditor(true);
  bool RowSelect = FBaseOptions.Contains(TGridOption::goRowSelect);
  // With range selection and MoveAnchor false, the anchor stays put and the selection grows to the
  // new cell.
  if (MoveAnchor || !FBaseOptions.Contains(TGridOption::goRangeSelect)) {
    FAnchor = FCurrent;
    if (RowSelect) FAnchor.X = FColCount - 1;
  }
  // Under row selection the current cell sits at the first scrollable column and the anchor at the
  // last, so the selection covers the row.
  if (RowSelect) FCurrent.X = FFixedCols;
  QV_ASSERT(
      FCurrent.X < FColCount && FAnchor.X >= 0 && FAnchor.X < FColCount && FAnchor.Y >= 0 && FAnchor.Y < FRowCount,
      "the current cell or the anchor outside the grid");
  if (Show) ClampInView(FCurrent);
  SelectionMoved(OldSel);
  InvalidateCell(OldCurrent.X, OldCurrent.Y, true);
  // Invalidates the requested column, which under row selection may differ from FCurrent.X.
  InvalidateCell(ACol, ARow, true);
}

void TqvCustomBaseGrid::MoveAnchor(const TGridCoord& NewAnchor) {
  // Only range selection outside editing moves the anchor on its own. Otherwise the current cell
  // and the anchor move together.
  if (FBaseOptions.Contains(TGridOption::goRangeSelect) && !FBaseOptions.Contains(TGridOption::goEditing)) {
    TRect OldSel = GetSelection();
    FAnchor = NewAnchor;
    if (FBaseOptions.Contains(TGridOption::goRowSelect)) FAnchor.X = FColCount - 1;
    ClampInView(NewAnchor);
    SelectionMoved(OldSel);
  } else {
    MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
  }
}

void TqvCustomBaseGrid::FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor) {
  MoveCurrent(ACol, ARow, MoveAnchor, true);
  UpdateEdit();
  Click();
}

// --- keys ------------------------------------------------------------------------------------------

TqvCustomBaseGrid::TKeyAction TqvCustomBaseGrid::KeyAction(Word Key, TShiftState Shift) {
  using A = TKeyAction;
  // Ctrl must match exactly. Shift and Alt are not compared, so Shift with an arrow maps like the
  // arrow, and KeyDown uses Shift to keep the anchor.
  static const struct {
    Word Key;
    bool Ctrl;
    A Action;
  } Table[] = {
      {vkUp, false, A::LineUp},       {vkDown, false, A::LineDown},  {vkLeft, false, A::CellLeft},
      {vkRight, false, A::CellRight}, {vkPrior, false, A::PageUp},   {vkNext, false, A::PageDown},
      {vkHome, false, A::LineStart},  {vkEnd, false, A::LineEnd},    {vkF2, false, A::EditorMode},
      {vkUp, true, A::ScrollUp},      {vkDown, true, A::ScrollDown}, {vkLeft, true, A::PageLeft},
      {vkRight, true, A::PageRight},  {vkPrior, true, A::PageTop},   {vkNext, true, A::PageBottom},
      {vkHome, true, A::GridStart},   {vkEnd, true, A::GridEnd},
  };
  const bool Ctrl = Shift.Contains(ssCtrl);
  // Tab without Ctrl or Alt searches the tab stops, backwards with Shift.
  if (Key == vkTab)
    return Ctrl || Shift.Contains(ssAlt) ? A::None : Shift.Contains(ssShift) ? A::TabBackward : A::TabForward;
  for (const auto& E : Table)
    if (E.Key == Key && E.Ctrl == Ctrl) return E.Action;
  return A::None;
}

bool TqvCustomBaseGrid::IsGridKey(Word Key, TShiftState Shift) { return KeyAction(Key, Shift) != TKeyAction::None; }

// Changes only the copy in M. KeyDown clamps the result and applies it afterwards.
void TqvCustomBaseGrid::DoKeyAction(TKeyAction Action, TKeyMove& M) {
  const bool RowSelect = FBaseOptions.Contains(TGridOption::goRowSelect);
  // With row selection the sideways keys move by rows, and Ctrl with them does nothing.
  switch (Action) {
    case TKeyAction::None:
      break;
    case TKeyAction::LineUp:
      --M.Current.Y;
      break;
    case TKeyAction::LineDown:
      ++M.Current.Y;
      break;
    case TKeyAction::CellLeft:
      (RowSelect ? M.Current.Y : M.Current.X) -= 1;
      break;
    case TKeyAction::CellRight:
      (RowSelect ? M.Current.Y : M.Current.X) += 1;
      break;
    case TKeyAction::PageUp:
      // A page moves the current cell and the top-left by the same count, so the current cell
      // keeps its place on screen.
      M.Current.Y -= M.PageHeight;
      M.TopLeft.Y -= M.PageHeight;
      break;
    case TKeyAction::PageDown:
      M.Current.Y += M.PageHeight;
      M.TopLeft.Y += M.PageHeight;
      break;
    case TKeyAction::LineStart:
      if (RowSelect) M.Current.Y = FFixedRows;
      else M.Current.X = FFixedCols;
      break;
    case TKeyAction::LineEnd:
      if (RowSelect) M.Current.Y = FRowCount - 1;
      else M.Current.X = FColCount - 1;
      break;
    case TKeyAction::TabForward:
    case TKeyAction::TabBackward:
      TabSearch(M.Current, Action == TKeyAction::TabBackward);
      break;
    case TKeyAction::EditorMode:
      SetEditorMode(true);
      break;
    case TKeyAction::ScrollUp:
      --M.TopLeft.Y;
      break;
    case TKeyAction::ScrollDown:
      ++M.TopLeft.Y;
      break;
    case TKeyAction::PageLeft:
    case TKeyAction::PageRight: {
      if (RowSelect) break;
      const int32_t Step = Action == TKeyAction::PageLeft ? -M.PageWidth : M.PageWidth;
      M.Current.X += Step;
      M.TopLeft.X += Step;
      break;
    }
    case TKeyAction::PageTop:
      M.Current.Y = TopRow();
      break;
    case TKeyAction::PageBottom:
      // Goes to the last wholly shown row, not the partly shown one.
      M.Current.Y = M.DrawInfo.Vert.LastFullVisibleCell;
      break;
    case TKeyAction::GridStart:
      M.Current = {FFixedCols, FFixedRows};
      break;
    case TKeyAction::GridEnd:
      M.Current = {FColCount - 1, FRowCount - 1};
      break;
  }
}

void TqvCustomBaseGrid::TabSearch(TGridCoord& Cell, bool Backward) {
  // The search keeps its direction throughout; it stops at a tab stop or back at the current
  // column, and never runs longer than one round of the columns.
  const TGridCoord From = Cell;
  // One step per scrollable column plus one. Example: 5 columns with 1 fixed give 5 steps. Passing
  // the last column wraps to the first scrollable column of the next row, and passing the last row
  // wraps to the first scrollable row.
  int32_t Steps = FColCount - FFixedCols + 1;
  do {
    if (Backward) {
      if (--Cell.X < FFixedCols) {
        Cell.X = FColCount - 1;
        if (--Cell.Y < FFixedRows) Cell.Y = FRowCount - 1;
      }
    } else if (++Cell.X >= FColCount) {
      Cell.X = FFixedCols;
      if (++Cell.Y >= FRowCount) Cell.Y = FFixedRows;
    }
  } while (!GetTabStops(Cell.X) && Cell.X != Col() && --Steps > 0);
  // Running out of steps without a stop restores the starting cell.
  if (Steps <= 0) Cell = From;
}

void TqvCustomBaseGrid::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  // The base class sees the key first.
  TqvScrollBox::KeyDown(Key, KeyChar, Shift);
  if (Key == vkDelete || (Key == vkInsert && Shift.Contains(ssShift))) GridEditStartStep();
  // A zeroed key maps to no action, but the edit commit below still runs.
  if (!CanGridAcceptKey(Key, Shift)) Key = 0;

  TKeyMove M{FCurrent, FTopLeft, {}, 1, 1};
  CalcDrawInfo(M.DrawInfo);
  // A page is the count of wholly shown cells less one, and at least 1. Example: left column 3 and
  // last shown 8 give 5.
  M.PageWidth = std::max(1, M.DrawInfo.Horz.LastFullVisibleCell - LeftCol());
  M.PageHeight = std::max(1, M.DrawInfo.Vert.LastFullVisibleCell - TopRow());
  const TKeyAction Action = KeyAction(Key, Shift);
  DoKeyAction(Action, M);
  // A Tab move always takes the anchor along.
  if (Action == TKeyAction::TabForward || Action == TKeyAction::TabBackward) Shift.Exclude(ssShift);

  // The top-left is clamped and moved before the current cell, so the scroll in FocusCell starts
  // from the new top-left.
  const TGridCoord MaxTopLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, M.DrawInfo);
  M.TopLeft.X = ClampCoord(M.TopLeft.X, FFixedCols, MaxTopLeft.X);
  M.TopLeft.Y = ClampCoord(M.TopLeft.Y, FFixedRows, MaxTopLeft.Y);
  if (M.TopLeft != FTopLeft) MoveTopLeft(M.TopLeft.X, M.TopLeft.Y);
  M.Current.X = ClampCoord(M.Current.X, FFixedCols, FColCount - 1);
  M.Current.Y = ClampCoord(M.Current.Y, FFixedRows, FRowCount - 1);
  // The pending edit is committed before the current cell moves.
  GridEditCommitStep();
  if (M.Current != FCurrent) {
    const bool RowChanged = M.Current.Y != FCurrent.Y;
    FocusCell(M.Current.X, M.Current.Y, !Shift.Contains(ssShift));
    // The row step runs only when the row changed.
    if (RowChanged) PositionStep();
  }
}

void TqvCustomBaseGrid::DoExit() {
  // The pending edit is committed even when FSkipDoExit suppresses the base exit.
  GridEditCommitStep();
  if (!FSkipDoExit) TqvScrollBox::DoExit();
}

}  // namespace qv
