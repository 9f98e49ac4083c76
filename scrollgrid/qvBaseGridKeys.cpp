// The current cell, the anchor and the selection they span, and the keys that move them.
#include "scrollgrid/qvBaseGrid.h"

namespace qv {

using namespace fmx;

namespace {

// The upper bound first, the lower one only when the upper did not apply.
int32_t ClampCoord(int32_t V, int32_t Min, int32_t Max) {
  if (V > Max) return Max;
  if (V < Min) return Min;
  return V;
}

}  // namespace

// --- selection -------------------------------------------------------------------------------------

TRect TqvCustomBaseGrid::GetSelection() const { return GridRect(FCurrent, FAnchor); }

void TqvCustomBaseGrid::SetSelection(const TRect& Value) {
  TRect OldSel = GetSelection();
  FAnchor = {Value.Left, Value.Top};
  FCurrent = {Value.Right, Value.Bottom};
  SelectionMoved(OldSel);
}

void TqvCustomBaseGrid::SelectionMoved(const TRect&) {
  if (HandleAllocated()) Repaint();
}

void TqvCustomBaseGrid::MoveCurrent(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) InvalidOp(SIndexOutOfRange);
  if (!SelectCell(ACol, ARow)) return;
  TRect OldSel = GetSelection();
  TGridCoord OldCurrent = FCurrent;
  FCurrent = {ACol, ARow};
  if (!FBaseOptions.Contains(TGridOption::goAlwaysShowEditor)) HideEditor(true);
  bool RowSelect = FBaseOptions.Contains(TGridOption::goRowSelect);
  if (MoveAnchor || !FBaseOptions.Contains(TGridOption::goRangeSelect)) {
    FAnchor = FCurrent;
    if (RowSelect) FAnchor.X = FColCount - 1;
  }
  if (RowSelect) FCurrent.X = FFixedCols;
  if (Show) ClampInView(FCurrent);
  SelectionMoved(OldSel);
  InvalidateCell(OldCurrent.X, OldCurrent.Y, true);
  InvalidateCell(ACol, ARow, true);
}

void TqvCustomBaseGrid::MoveAnchor(const TGridCoord& NewAnchor) {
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

void TqvCustomBaseGrid::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TqvScrollBox::KeyDown(Key, KeyChar, Shift);
  if (Key == vkDelete || (Key == vkInsert && Shift.Contains(ssShift))) GridEditStartStep();
  if (!CanGridAcceptKey(Key, Shift)) Key = 0;

  TGridCoord NewCurrent = FCurrent;
  TGridCoord NewTopLeft = FTopLeft;
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  int32_t PageWidth = std::max(1, DrawInfo.Horz.LastFullVisibleCell - LeftCol());
  int32_t PageHeight = std::max(1, DrawInfo.Vert.LastFullVisibleCell - TopRow());
  bool RowSelect = FBaseOptions.Contains(TGridOption::goRowSelect);
  // Keys the tables act on are consumed once they have been acted on.
  bool Handled = true;

  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case vkUp:
        --NewTopLeft.Y;
        break;
      case vkDown:
        ++NewTopLeft.Y;
        break;
      case vkLeft:
        if (!RowSelect) {
          NewCurrent.X -= PageWidth;
          NewTopLeft.X -= PageWidth;
        }
        break;
      case vkRight:
        if (!RowSelect) {
          NewCurrent.X += PageWidth;
          NewTopLeft.X += PageWidth;
        }
        break;
      case vkPrior:
        NewCurrent.Y = TopRow();
        break;
      case vkNext:
        NewCurrent.Y = DrawInfo.Vert.LastFullVisibleCell;
        break;
      case vkHome:
        NewCurrent = {FFixedCols, FFixedRows};
        break;
      case vkEnd:
        NewCurrent = {FColCount - 1, FRowCount - 1};
        break;
      default:
        Handled = false;
        break;
    }
  } else {
    switch (Key) {
      case vkUp:
        --NewCurrent.Y;
        break;
      case vkDown:
        ++NewCurrent.Y;
        break;
      case vkLeft:
        if (RowSelect) --NewCurrent.Y;
        else --NewCurrent.X;
        break;
      case vkRight:
        if (RowSelect) ++NewCurrent.Y;
        else ++NewCurrent.X;
        break;
      case vkPrior:
        NewCurrent.Y -= PageHeight;
        NewTopLeft.Y -= PageHeight;
        break;
      case vkNext:
        NewCurrent.Y += PageHeight;
        NewTopLeft.Y += PageHeight;
        break;
      case vkHome:
        if (RowSelect) NewCurrent.Y = FFixedRows;
        else NewCurrent.X = FFixedCols;
        break;
      case vkEnd:
        if (RowSelect) NewCurrent.Y = FRowCount - 1;
        else NewCurrent.X = FColCount - 1;
        break;
      case vkTab:
        if (!Shift.Contains(ssAlt)) {
          // The search keeps its direction throughout; it stops at a tab stop or back at the
          // current column, and never runs longer than one round of the columns.
          bool Backward = Shift.Contains(ssShift);
          int32_t Steps = FColCount - FFixedCols + 1;
          do {
            if (Backward) {
              if (--NewCurrent.X < FFixedCols) {
                NewCurrent.X = FColCount - 1;
                if (--NewCurrent.Y < FFixedRows) NewCurrent.Y = FRowCount - 1;
              }
            } else {
              if (++NewCurrent.X >= FColCount) {
                NewCurrent.X = FFixedCols;
                if (++NewCurrent.Y >= FRowCount) NewCurrent.Y = FFixedRows;
              }
            }
          } while (!GetTabStops(NewCurrent.X) && NewCurrent.X != Col() && --Steps > 0);
          if (Steps <= 0) NewCurrent = FCurrent;
          // A Tab move always takes the anchor along.
          Shift.Exclude(ssShift);
        } else {
          Handled = false;
        }
        break;
      case vkF2:
        SetEditorMode(true);
        break;
      default:
        Handled = false;
        break;
    }
  }

  TGridCoord MaxTopLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DrawInfo);
  NewTopLeft.X = ClampCoord(NewTopLeft.X, FFixedCols, MaxTopLeft.X);
  NewTopLeft.Y = ClampCoord(NewTopLeft.Y, FFixedRows, MaxTopLeft.Y);
  if (NewTopLeft != FTopLeft) MoveTopLeft(NewTopLeft.X, NewTopLeft.Y);
  NewCurrent.X = ClampCoord(NewCurrent.X, FFixedCols, FColCount - 1);
  NewCurrent.Y = ClampCoord(NewCurrent.Y, FFixedRows, FRowCount - 1);
  GridEditCommitStep();
  if (NewCurrent != FCurrent) {
    bool RowChanged = NewCurrent.Y != FCurrent.Y;
    FocusCell(NewCurrent.X, NewCurrent.Y, !Shift.Contains(ssShift));
    if (RowChanged) PositionStep();
  }
  if (Handled) Key = 0;
}

void TqvCustomBaseGrid::DoExit() {
  GridEditCommitStep();
  if (!FSkipDoExit) TqvScrollBox::DoExit();
}

}  // namespace qv
