// The painting test grid: every cell on view drawn with its coordinates (fixed cells grey, the
// selection blue, lines in the grid's line brush), and its recording hooks.
#include <sstream>

#include "BaseGridTest.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Graphics.h"

using namespace fmx;
using namespace qv;

namespace gridtest {

// Str turns a float rectangle into "(Left, Top, Right, Bottom)" with default stream formatting, so
// 10.5f prints as "10.5" and 64.0f as "64".
QV_REGISTER_CLASS_NOPROPS(TCellGrid)
QV_REGISTER_CLASS_NOPROPS(TRecordingLink)

std::string Str(const TRectF& R) {
  std::ostringstream S;
  S << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
  return S.str();
}

// The integer-rectangle form of Str gives the same layout, e.g. "(0, 0, 64, 24)".
std::string Str(const TRect& R) {
  std::ostringstream S;
  S << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
  return S.str();
}

// Formats a grid coordinate as "(X, Y)", the form the TopLeftChanged log entries use.
std::string Str(const TGridCoord& C) { return "(" + std::to_string(C.X) + ", " + std::to_string(C.Y) + ")"; }

void TCellGrid::PaintToCanvas(TCanvas* Canvas, int32_t) {
  // Paints is counted before the null check, so a paint without a canvas still counts.
  ++Paints;
  if (!Canvas) return;
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  // The fixed cells, then the scrollable ones from the top-left cell to the partly shown ones.
  auto Cells = [](const TGridAxisDrawInfo& Axis) {
    std::vector<int32_t> R;
    for (int32_t I = 0; I < Axis.FixedCellCount; ++I) R.push_back(I);
    // Fixed cells 0 to FixedCellCount-1 come first, then FirstGridCell through one past
    // LastFullVisibleCell, bounded by GridCellCount. With 1 fixed cell, first 5, last full 8 and
    // 20 cells, the list is 0,5,6,7,8,9, so the partly shown cell 9 is painted too.
    for (int32_t I = Axis.FirstGridCell; I <= Axis.LastFullVisibleCell + 1 && I < Axis.GridCellCount; ++I)
      R.push_back(I);
    return R;
  };
  TRect Sel = Selection();
  for (int32_t Y : Cells(DrawInfo.Vert))
    for (int32_t X : Cells(DrawInfo.Horz)) {
      TRectF R = CellRect(X, Y);
      // Cells whose rectangle is empty have no area to paint and are skipped.
      if (R.IsEmpty()) continue;
      TGridDrawState State;
      // Fixed wins over selected through the else, so a fixed cell inside the selection stays
      // grey. Focus is added on top of either state.
      if (X < FixedCols() || Y < FixedRows()) State.Include(TGridDrawStateItem::gdFixed);
      else if (PointInGridRect(X, Y, Sel)) State.Include(TGridDrawStateItem::gdSelected);
      if (X == Col() && Y == Row()) State.Include(TGridDrawStateItem::gdFocused);
      DrawCell(X, Y, R, State, Canvas);
    }
}

void TCellGrid::DrawCell(int32_t ACol, int32_t ARow, const TRectF& ARect, TGridDrawState AState, TCanvas* Canvas) {
  TAlphaColor Back = AState.Contains(TGridDrawStateItem::gdFixed)      ? 0xFFD8DCE0
                     : AState.Contains(TGridDrawStateItem::gdSelected) ? 0xFFBFD9F6
                                                                       : TAlphaColors::White;
  Canvas->Fill()->SetKind(TBrushKind::Solid);
  Canvas->Fill()->SetColor(Back);
  Canvas->FillRect(ARect, 1);
  // The cell's trailing lines, in the grid's line brush.
  TStrokeBrush Line(TBrushKind::Solid, LineFill()->Color());
  Line.SetThickness(static_cast<float>(GridLineWidth()));
  // Each line is shifted half a line width past the cell's right and bottom edges, so the stroke
  // fills the gap after the cell: with Right 64 and width 1 the vertical line runs at x = 64.5.
  float LX = ARect.Right + GridLineWidth() / 2.0f, LY = ARect.Bottom + GridLineWidth() / 2.0f;
  Canvas->DrawLine({LX, ARect.Top}, {LX, LY}, 1, &Line);
  Canvas->DrawLine({ARect.Left, LY}, {LX, LY}, 1, &Line);
  if (AState.Contains(TGridDrawStateItem::gdFocused)) {
    TStrokeBrush Focus(TBrushKind::Solid, 0xFF1E64C8);
    Focus.SetThickness(2);
    TRectF F = ARect;
    // The 2-wide focus stroke is inset by 1 on each side so it stays inside the cell.
    F.Inflate(-1, -1);
    Canvas->DrawRect(F, 0, 0, AllCorners, 1, &Focus);
  }
  Canvas->Fill()->SetColor(0xFF202830);
  // The cell's text is its column and row, e.g. "3,2", centred.
  Canvas->FillText(ARect, S(std::to_string(ACol) + "," + std::to_string(ARow)), false, 1, {}, TTextAlign::Center);
}

void TCellGrid::SetEditText(int32_t ACol, int32_t ARow, const String& Value) {
  // Edits are only recorded, as "col,row:value" in UTF-8 (e.g. "2,1:abc"); no cell text is
  // changed.
  EditTexts.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + ":" + StringToUtf8(Value));
}

void TCellGrid::TopLeftChanged() {
  // The new top-left is logged before the base runs, so this entry comes ahead of anything the
  // base's handling logs.
  Log.push_back("TopLeftChanged " + Str(TGridCoord{LeftCol(), TopRow()}));
  TqvCustomBaseGrid::TopLeftChanged();
}

void TCellGrid::SizeChanged(int32_t OldColCount, int32_t OldRowCount) {
  // Only the old counts are logged, e.g. "SizeChanged 5x4"; the base grid is not called.
  Log.push_back("SizeChanged " + std::to_string(OldColCount) + "x" + std::to_string(OldRowCount));
}

void TCellGrid::ColumnMoved(int32_t FromIndex, int32_t ToIndex) {
  Log.push_back("ColumnMoved " + std::to_string(FromIndex) + "->" + std::to_string(ToIndex));
}

void TCellGrid::RowMoved(int32_t FromIndex, int32_t ToIndex) {
  Log.push_back("RowMoved " + std::to_string(FromIndex) + "->" + std::to_string(ToIndex));
}

void TCellGrid::UpdateTColumnWidth(int32_t Index, float Value) {
  std::ostringstream S;
  // The width prints with stream formatting, so 64.0f gives "UpdateTColumnWidth 2 64".
  S << "UpdateTColumnWidth " << Index << " " << Value;
  Log.push_back(S.str());
}

void TCellGrid::UpdateHScrollBar(int32_t Position) { Log.push_back("UpdateHScrollBar " + std::to_string(Position)); }

void TCellGrid::ColWidthsChanged() {
  // The entry is logged before the base handles the change, as in TopLeftChanged.
  Log.push_back("ColWidthsChanged");
  TqvCustomBaseGrid::ColWidthsChanged();
}

}  // namespace gridtest
