// Geometry of the base grid, computed on demand from the model and the client size: the draw
// information per axis, cell rectangles, the cell under a point, the largest top-left cell that
// still shows a cell, the visible counts, content coordinates, invalidation and the content paint.
// Every walk starts at the first cell shown and stops at the client edge, so a query costs the
// cells on screen, whatever the counts.
#include <cmath>

#include "platform/rtl/Math.h"
#include "scrollgrid/qvBaseGrid.h"

namespace qv {

using namespace fmx;

namespace {

// Sums run in double precision from single-precision operands and are stored back as Single.
inline float Add(float A, double B) { return static_cast<float>(static_cast<double>(A) + B); }

// Rounds through fmx::Round and returns the result as a float.
float RoundF(double V) { return static_cast<float>(fmx::Round(V)); }

// The fixed step of one axis.
void FixedStep(TGridAxisDrawInfo& Axis, bool HasLine, int32_t LineWidth, int32_t FixedCount, int32_t FirstCell,
               int32_t CellCount, TGetExtentsFunc GetExtent) {
  // With neither line option set, cells get no line, and the walks below add only the extents.
  Axis.EffectiveLineWidth = HasLine ? static_cast<float>(LineWidth) : 0.0f;
  Axis.FixedBoundary = 0;
  // FixedBoundary is the sum of the fixed extents, each followed by its line. Example: two fixed
  // columns of 64 with a line of 1 give 130.
  for (int32_t I = 0; I < FixedCount; ++I)
    Axis.FixedBoundary = Add(Axis.FixedBoundary, static_cast<double>(GetExtent(I)) + Axis.EffectiveLineWidth);
  Axis.FixedCellCount = FixedCount;
  Axis.FirstGridCell = FirstCell;
  Axis.GridCellCount = CellCount;
  // The getter is kept for AxisStep, CalcMaxCell, CoordOnAxis and LinePos, so FixedStep must run
  // before any of them.
  Axis.GetExtent = std::move(GetExtent);
}

// The axis step in the space E: which scrollable cells are wholly shown, where the grid ends.
void AxisStep(TGridAxisDrawInfo& Axis, float E) {
  Axis.GridExtent = E;
  Axis.GridBoundary = Axis.FixedBoundary;
  Axis.FullVisBoundary = Axis.FixedBoundary;
  Axis.LastFullVisibleCell = Axis.FirstGridCell;
  // Example: GridExtent 300, FixedBoundary 130, first cell 2, cells 64 wide with a line of 1. The
  // boundaries run 195, 260, then 325, which exceeds 301. GridBoundary becomes 300, and
  // LastFullVisibleCell is 3 with FullVisBoundary 260. LastFullVisibleCell starts at FirstGridCell
  // even when that cell does not fit.
  for (int32_t I = Axis.FirstGridCell; I < Axis.GridCellCount; ++I) {
    Axis.GridBoundary = Add(Axis.GridBoundary, static_cast<double>(Axis.GetExtent(I)) + Axis.EffectiveLineWidth);
    // A cell whose trailing line just overhangs the space still counts as wholly shown.
    if (Axis.GridBoundary > Axis.GridExtent + Axis.EffectiveLineWidth) {
      Axis.GridBoundary = Axis.GridExtent;
      break;
    }
    Axis.LastFullVisibleCell = I;
    Axis.FullVisBoundary = Axis.GridBoundary;
  }
}

// The smallest first scrollable cell with which cell Start is still wholly shown.
int32_t CalcMaxCell(const TGridAxisDrawInfo& Axis, int32_t Start) {
  // Walks back from Start, taking each cell's extent and line off the space. The walk stops once
  // less than the fixed region is left. Example with the numbers above: 301 becomes 236, then 171,
  // then 106, which is below 130, so the result is Start-1.
  int32_t Result = Start;
  float Line = Axis.GridExtent + Axis.EffectiveLineWidth;
  for (int32_t I = Start; I >= Axis.FixedCellCount; --I) {
    float Extent = Axis.GetExtent(I);
    if (Extent <= 0) continue;  // hidden cells are passed over
    Line = Add(Line, -(static_cast<double>(Extent) + Axis.EffectiveLineWidth));
    if (Line < Axis.FixedBoundary) {
      // When Start is hidden and the first shown cell before it already overflows, that cell is
      // returned instead of Start.
      if (Result == Start && Axis.GetExtent(Start) <= 0) Result = I;
      break;
    }
    Result = I;
  }
  return Result;
}

// The cell at position N on one axis, -1 past the last cell.
int32_t CoordOnAxis(const TGridAxisDrawInfo& Axis, float N) {
  int32_t Start, Stop;
  float Line;
  // A point inside the fixed region is looked up among the fixed cells from 0. Any other point is
  // looked up among the scrollable cells from the first one shown. A point on a boundary belongs
  // to the next cell, and each cell's trailing line counts as part of it.
  if (N < Axis.FixedBoundary) {
    Start = 0;
    Stop = Axis.FixedCellCount;
    Line = 0;
  } else {
    Start = Axis.FirstGridCell;
    Stop = Axis.GridCellCount;
    Line = Axis.FixedBoundary;
  }
  for (int32_t I = Start; I < Stop; ++I) {
    Line = Add(Line, static_cast<double>(Axis.GetExtent(I)) + Axis.EffectiveLineWidth);
    if (N < Line) return I;
  }
  return -1;
}

// Edges included.
bool Covers(const TRectF& R, const TPointF& P) {
  return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}

}  // namespace

// --- draw information ----------------------------------------------------------------------------------

void TqvCustomBaseGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) {
  // Each region counts its lines when either the fixed or the regular line option is set. The
  // lambdas capture this, so the draw information is valid only while the grid lives.
  FixedStep(DrawInfo.Horz,
            FBaseOptions.Contains(TGridOption::goFixedVertLine) || FBaseOptions.Contains(TGridOption::goVertLine),
            FGridLineWidth, FFixedCols, FTopLeft.X, FColCount, [this](int32_t I) { return GetColWidths(I); });
  FixedStep(DrawInfo.Vert,
            FBaseOptions.Contains(TGridOption::goFixedHorzLine) || FBaseOptions.Contains(TGridOption::goHorzLine),
            FGridLineWidth, FFixedRows, FTopLeft.Y, FRowCount, [this](int32_t I) { return GetRowHeights(I); });
}

void TqvCustomBaseGrid::CalcDrawInfoXY(TGridDrawInfo& DrawInfo, float UseWidth, float UseHeight) {
  CalcFixedInfo(DrawInfo);
  AxisStep(DrawInfo.Horz, UseWidth);
  AxisStep(DrawInfo.Vert, UseHeight);
}

void TqvCustomBaseGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) {
  // The client size is rounded to whole units before the walks.
  CalcDrawInfoXY(DrawInfo, RoundF(ClientWidth()), RoundF(ClientHeight()));
}

TGridCoord TqvCustomBaseGrid::CalcMaxTopLeft(const TGridCoord& Coord, const TGridDrawInfo& DrawInfo) {
  return {CalcMaxCell(DrawInfo.Horz, Coord.X), CalcMaxCell(DrawInfo.Vert, Coord.Y)};
}

TGridCoord TqvCustomBaseGrid::CalcCoordFromPoint(float X, float Y, const TGridDrawInfo& DrawInfo) {
  return {CoordOnAxis(DrawInfo.Horz, X), CoordOnAxis(DrawInfo.Vert, Y)};
}

TGridCoord TqvCustomBaseGrid::MouseCoord(float X, float Y) {
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  TGridCoord Result = CalcCoordFromPoint(X, Y, DrawInfo);
  // When either axis misses, both coordinates become -1, so callers test a single no-cell value.
  if (Result.X < 0) Result.Y = -1;
  else if (Result.Y < 0) Result.X = -1;
  return Result;
}

// --- rectangles ------------------------------------------------------------------------------------------

float TqvCustomBaseGrid::LinePos(const TGridAxisDrawInfo& AxisInfo, int32_t Line) {
  // Gives the leading edge of cell Line. A scrolled-off cell between the fixed and the first shown
  // cell, or a cell that starts past the client edge plus one line, yields 0. Callers treat 0 as
  // not shown.
  float Result = 0;
  int32_t Start;
  if (Line < AxisInfo.FixedCellCount) {
    Start = 0;
  } else {
    Start = AxisInfo.FirstGridCell;
    if (Line >= AxisInfo.FirstGridCell) Result = AxisInfo.FixedBoundary;
  }
  for (int32_t I = Start; I < Line; ++I) {
    Result = Add(Result, static_cast<double>(AxisInfo.GetExtent(I)) + AxisInfo.EffectiveLineWidth);
    if (Result > AxisInfo.GridExtent + AxisInfo.EffectiveLineWidth) return 0;
  }
  return Result;
}

bool TqvCustomBaseGrid::CalcAxis(const TGridAxisDrawInfo& AxisInfo, int32_t GridRectMin, int32_t GridRectMax,
                                 float& ScreenMin, float& ScreenMax, bool IncludeLine) {
  // A range that starts in the scrolled-off part is moved to the first shown cell. A range wholly
  // in that part has no screen span.
  if (GridRectMin >= AxisInfo.FixedCellCount && GridRectMin < AxisInfo.FirstGridCell) {
    if (GridRectMax < AxisInfo.FirstGridCell) return false;
    GridRectMin = AxisInfo.FirstGridCell;
  }
  // The end is cut to the last wholly shown cell plus the partly shown one after it. It backs off
  // one cell when that cell starts past the edge.
  if (GridRectMax > AxisInfo.LastFullVisibleCell) {
    GridRectMax = AxisInfo.LastFullVisibleCell;
    if (GridRectMax < AxisInfo.GridCellCount - 1) ++GridRectMax;  // the partly shown cell
    if (LinePos(AxisInfo, GridRectMax) == 0) --GridRectMax;
  }
  ScreenMin = LinePos(AxisInfo, GridRectMin);
  ScreenMax = LinePos(AxisInfo, GridRectMax);
  // An end edge of 0 means the end cell's position is unknown, so the span takes the start cell's
  // extent instead.
  if (ScreenMax == 0) ScreenMax = Add(ScreenMin, AxisInfo.GetExtent(GridRectMin));
  else ScreenMax = Add(ScreenMax, AxisInfo.GetExtent(GridRectMax));
  if (ScreenMax > AxisInfo.GridExtent) ScreenMax = AxisInfo.GridExtent;  // cut at the client edge
  if (IncludeLine) ScreenMax = Add(ScreenMax, AxisInfo.EffectiveLineWidth);
  return true;
}

void TqvCustomBaseGrid::GridRectToScreenRect(const TRect& GridRect, TRectF& ScreenRect, bool IncludeLine) {
  ScreenRect = {};
  if (GridRect.Left > GridRect.Right || GridRect.Top > GridRect.Bottom) return;
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  // A range starting beyond the partly shown cell gives an empty rectangle, as does one starting
  // at a partly shown cell that begins past the edge.
  if (GridRect.Left > DrawInfo.Horz.LastFullVisibleCell + 1 || GridRect.Top > DrawInfo.Vert.LastFullVisibleCell + 1)
    return;
  if (GridRect.Left == DrawInfo.Horz.LastFullVisibleCell + 1 && LinePos(DrawInfo.Horz, GridRect.Left) == 0) return;
  TRectF S;
  if (!CalcAxis(DrawInfo.Horz, GridRect.Left, GridRect.Right, S.Left, S.Right, IncludeLine)) return;
  if (!CalcAxis(DrawInfo.Vert, GridRect.Top, GridRect.Bottom, S.Top, S.Bottom, IncludeLine)) return;
  ScreenRect = S;
}

TRectF TqvCustomBaseGrid::BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  TRectF R;
  GridRectToScreenRect({ALeft, ATop, ARight, ABottom}, R, false);
  // An off-screen box stays the zero rectangle that GridRectToScreenRect left.
  return {RoundF(R.Left), RoundF(R.Top), RoundF(R.Right), RoundF(R.Bottom)};
}

TRectF TqvCustomBaseGrid::CellRect(int32_t ACol, int32_t ARow) { return BoxRect(ACol, ARow, ACol, ARow); }

void TqvCustomBaseGrid::InvalidateGridRect(const TRect& ARect) {
  if (!HandleAllocated()) return;
  TRectF R;
  GridRectToScreenRect(ARect, R, true);
  // The trailing lines are included, and the bottom gets two extra units.
  R.Bottom += 2;
  InvalidateRect(R);
}

// --- counts ------------------------------------------------------------------------------------------------

int32_t TqvCustomBaseGrid::VisibleColCount() {
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  // Only wholly shown cells are counted, from LeftCol() to the last of them. A partly shown cell
  // is left out.
  return DrawInfo.Horz.LastFullVisibleCell - LeftCol() + 1;
}

int32_t TqvCustomBaseGrid::VisibleRowCount() {
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  return DrawInfo.Vert.LastFullVisibleCell - TopRow() + 1;
}

int32_t TqvCustomBaseGrid::PartialVisibleRowCount() {
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  // GridCellCount holds FRowCount, so the result is FRowCount - TopRow() + 1 whatever the client
  // height.
  return DrawInfo.Vert.GridCellCount - TopRow() + 1;
}

float TqvCustomBaseGrid::GridWidth() {
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  // GridBoundary is capped at the client width when the cells overflow it.
  return DrawInfo.Horz.GridBoundary;
}

float TqvCustomBaseGrid::GridHeight() {
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  return DrawInfo.Vert.GridBoundary;
}

// --- content coordinates and painting -------------------------------------------------------------------

void TqvCustomBaseGrid::ConvertGridToContentPoint(float& X, float& Y) {
  // Without a content control the coordinates are left unchanged. The same holds in the three
  // routines below.
  if (!Content()) return;
  X += Content()->Position()->X();
  Y += Content()->Position()->Y();
}

void TqvCustomBaseGrid::ConvertAbsToContentPoint(float& X, float& Y) {
  if (!Content()) return;
  TPointF P = Content()->AbsoluteToLocal(TPointF{X, Y});
  X = P.X;
  Y = P.Y;
}

void TqvCustomBaseGrid::ConvertGridToContentRect(TRectF& R) {
  if (!Content()) return;
  R.Offset(Content()->Position()->X(), Content()->Position()->Y());
}

void TqvCustomBaseGrid::InvalidateContentRect(const TRectF& R) {
  TRectF C = R;
  ConvertGridToContentRect(C);
  InvalidateRect(C);
}

void TqvCustomBaseGrid::DoContentPaint(TObject* Sender, TCanvas* Canvas, const TRectF& ARect) {
  // The whole grid is painted onto the content canvas before the after-paint step runs.
  PaintToCanvas(Canvas, -1);
  DoAfterContentPaint();
}

// --- unit routine ------------------------------------------------------------------------------------------

void XorRects(const TRectF& R1, const TRectF& R2, TXorRects& Rects) {
  // Disjoint rectangles are returned whole in the first two slots, and the last two are left as
  // they were. Otherwise up to four strips around the intersection fill the slots: left, top,
  // right and bottom. Example: (0,0,10,10) and (5,5,15,15) give (0,0,5,10), (5,0,10,5),
  // (10,5,15,15) and (5,10,10,15).
  TRectF Intersect;
  if (!IntersectRect(Intersect, R1, R2)) {
    Rects[0] = R1;
    Rects[1] = R2;
    return;
  }
  TRectF Union = UnionRect(R1, R2);
  auto Covered = [&](const TPointF& P) { return Covers(R1, P) || Covers(R2, P); };
  // Picks the run of corners that lies in either rectangle. When neither of the first two is
  // covered, the slot is left unchanged.
  auto Build = [&](TRectF& R, const TPointF& P1, const TPointF& P2, const TPointF& P3) {
    if (Covered(P1)) {
      R = TRectF(P1, Covered(P3) ? P3 : P2);
      return true;
    }
    if (Covered(P2)) {
      R = TRectF(P2, P3);
      return true;
    }
    return false;
  };
  const TRectF& I = Intersect;
  const TRectF& U = Union;
  if (Build(Rects[0], {U.Left, U.Top}, {U.Left, I.Top}, {U.Left, I.Bottom})) Rects[0].Right = I.Left;
  if (Build(Rects[1], {I.Left, U.Top}, {I.Right, U.Top}, {U.Right, U.Top})) Rects[1].Bottom = I.Top;
  if (Build(Rects[2], {U.Right, I.Top}, {U.Right, I.Bottom}, {U.Right, U.Bottom})) Rects[2].Left = I.Right;
  if (Build(Rects[3], {U.Left, U.Bottom}, {I.Left, U.Bottom}, {I.Right, U.Bottom})) Rects[3].Top = I.Bottom;
}

}  // namespace qv
