// Scrolling of the base grid: by whole cells (the top-left scrollable cell shown), with the
// horizontal bar kept in step; a grid of one column scrolls by pixels instead. The vertical bar's
// range and position are left to the concrete grid.
#include "platform/rtl/Math.h"
#include "platform/rtl/Guards.h"
#include "scrollgrid/qvBaseGrid.h"

namespace qv {

using namespace fmx;

namespace {

// Rounds through fmx::Round and narrows to int32_t.
int32_t RoundToInt(double V) { return static_cast<int32_t>(fmx::Round(V)); }

bool HasHorz(TScrollStyle S) { return S == TScrollStyle::ssHorizontal || S == TScrollStyle::ssBoth; }

}  // namespace

// --- range and position ------------------------------------------------------------------------------

void TqvCustomBaseGrid::HorzRangeStep(float W, TScrollStyle Kept, const TGridCoord& Old) {
  // Kept is the bar style from before it was cleared; without a horizontal bar there is no
  // horizontal range to set.
  if (!HasHorz(Kept)) return;
  // Starting at minus one line width counts lines only between columns: widths 64, 64, 64 with
  // line width 1 give 194.
  double T = -FGridLineWidth;
  for (int32_t I = 0; I < FColCount; ++I) T += static_cast<double>(GetColWidths(I)) + FGridLineWidth;
  FMaxShortInt = RoundToInt(T);
  TGridDrawInfo DrawInfo;
  // Draw info is computed for width W rather than the client width, so the first pass measures the
  // columns as if the vertical bar were absent.
  CalcDrawInfoXY(DrawInfo, W, static_cast<float>(fmx::Round(ClientHeight())));
  int32_t MaxLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DrawInfo).X;
  if (TScrollBar* H = StyleHScrollBar()) {
    // The bar is shown only when the columns are wider than the client; otherwise it is hidden
    // with a zero range.
    if (static_cast<float>(HorzScrollRange()) > ClientWidth()) {
      H->SetMin(0);
      H->SetMax(static_cast<float>(HorzScrollRange()));
      // The thumb is as wide, against the columns' width, as the part of them shown.
      H->SetViewportSize(std::min(W, static_cast<float>(HorzScrollRange())));
      H->SetVisible(true);
    } else {
      H->SetVisible(false);
      H->SetMin(0);
      H->SetMax(0);
      H->SetViewportSize(0);
    }
  }
  // The left column is only pulled back when it lies past the new maximum, never pushed forward.
  if (MaxLeft < Old.X) FTopLeft.X = MaxLeft;
}

void TqvCustomBaseGrid::UpdateScrollRange() {
  if (!HandleAllocated()) return;
  // The first pass measures as if the vertical bar took no room.
  float W = ClientWidth();
  // The vertical bar's width is added back only while that bar has a range, i.e. takes room.
  if (TScrollBar* V = StyleVScrollBar(); V && V->Min() != V->Max()) W += V->Width();
  TGridCoord Old = FTopLeft;
  // Nothing the range update sets off re-enters it for the bars.
  {
    // Inside this block FScrollBars reads ssNone; Kept holds the style it had.
    TRestore Bars(FScrollBars, TScrollStyle::ssNone);
    const TScrollStyle Kept = Bars.Previous();
    HorzRangeStep(W, Kept, Old);
    // A second pass runs only when the vertical bar takes room, measuring with the width actually
    // left.
    if (W != ClientWidth()) HorzRangeStep(ClientWidth(), Kept, Old);
  }
  UpdateScrollPos();
  // Old was taken before both passes, so a left column pulled back by either pass is reported
  // once.
  if (FTopLeft != Old) TopLeftMoved(Old);
}

void TqvCustomBaseGrid::UpdateScrollPos() {
  if (!HandleAllocated() || FScrollBars == TScrollStyle::ssNone) return;
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  TGridCoord MaxTopLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DrawInfo);
  // MaxTopLeft is computed first, but only the horizontal bar is set here.
  if (!HasHorz(FScrollBars)) return;
  int32_t Pos = 0;
  if (FColCount == 1) {
    int32_t ColWidth = RoundToInt(GetColWidths(DrawInfo.Horz.FirstGridCell));
    int32_t GridSpace = RoundToInt(ClientWidth() - DrawInfo.Horz.FixedBoundary);
    // With ColWidth 500, GridSpace 300 and FColOffset 250, the 300 pixels shown exceed the 250
    // left of the column, so the offset is set to 500 - 300 = 200 through code 4.
    if (FColOffset > 0 && GridSpace > ColWidth - FColOffset) {
      // The column's end came inside the visible space: scroll back to show it at the edge.
      ModifyScrollBar(0, 4, static_cast<uint32_t>(ColWidth - GridSpace), true);
      return;
    }
    Pos = FColOffset;
  } else {
    // With several columns the position is LongMulDiv of the left column's distance past the fixed
    // columns, the effective range, and the span from the fixed columns to the largest left
    // column.
    Pos = RoundToInt(LongMulDiv(static_cast<float>(LeftCol() - FFixedCols), EffectiveHScrollRange(),
                                static_cast<float>(MaxTopLeft.X - FFixedCols)));
  }
  // The bar is updated only when its value differs.
  if (TScrollBar* H = StyleHScrollBar(); H && H->Value() != static_cast<float>(Pos)) UpdateHScrollBar(Pos);
}

// --- commands --------------------------------------------------------------------------------------------

float TqvCustomBaseGrid::DigitWidth() {
  // Without a canvas of its own, the grid measures on a 1 by 1 scratch bitmap.
  if (TCanvas* C = Canvas()) return C->TextWidth(u"0");
  TBitmap Scratch(1, 1);
  return Scratch.Canvas()->TextWidth(u"0");
}

void TqvCustomBaseGrid::PixelScroll(int32_t ScrollCode, uint32_t Pos, const TGridDrawInfo& DrawInfo) {
  int32_t Offset = FColOffset;
  int32_t ColWidth = RoundToInt(GetColWidths(DrawInfo.Horz.FirstGridCell));
  int32_t GridSpace = RoundToInt(ClientWidth() - DrawInfo.Horz.FixedBoundary);
  // Codes 0 and 1 step by one digit width, 2 and 3 by the shown space, 4 jumps to Pos, 5 jumps
  // only with thumb tracking, 7 returns to the start.
  switch (ScrollCode) {
    case 0:
      Offset -= RoundToInt(DigitWidth());
      break;
    case 1:
      Offset += RoundToInt(DigitWidth());
      break;
    case 2:
      Offset -= GridSpace;
      break;
    case 3:
      Offset += GridSpace;
      break;
    case 4:
      Offset = static_cast<int32_t>(Pos);
      break;
    case 5:
      if (FBaseOptions.Contains(TGridOption::goThumbTracking)) Offset = static_cast<int32_t>(Pos);
      break;
    case 6:
      Offset = ColWidth - GridSpace;
      break;  // in pixel mode 6 goes to the far end
    case 7:
      Offset = 0;
      break;
    default:
      break;
  }
  // A column narrower than the space has nothing to scroll: the offset stays 0, never negative.
  int32_t MaxOffset = std::max(0, ColWidth - GridSpace);
  // With ColWidth 200 and GridSpace 300, MaxOffset is 0, so every command leaves the offset at 0.
  Offset = std::clamp(Offset, 0, MaxOffset);
  // An unchanged offset neither scrolls nor repaints.
  if (Offset == FColOffset) return;
  int32_t OldOffset = FColOffset;
  FColOffset = Offset;
  // The content shifts by the negated change: an offset going from 0 to 40 scrolls by -40.
  ScrollData(OldOffset - Offset, 0);
  InvalidateGridRect({0, 0, 0, FFixedRows});
  UpdateScrollPos();
}

void TqvCustomBaseGrid::ModifyScrollBar(int32_t ScrollBar, int32_t ScrollCode, uint32_t Pos, bool UseRightToLeft) {
  // Any scroll command takes the focus, unless at design time or when the grid is hidden, cannot
  // focus or is already active.
  if (Visible() && CanFocus() && !IsDesigning() && !IsActiveControl()) SetFocus();
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  bool Horizontal = ScrollBar == 0;
  // A single column scrolls horizontally by pixels, never by cells.
  if (Horizontal && FColCount == 1) {
    PixelScroll(ScrollCode, Pos, DrawInfo);
    return;
  }
  TGridCoord MaxTopLeft = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DrawInfo);
  TGridCoord New = FTopLeft;
  int32_t Min = Horizontal ? FFixedCols : FFixedRows;
  int32_t Max = Horizontal ? MaxTopLeft.X : MaxTopLeft.Y;
  const TGridAxisDrawInfo& Axis = Horizontal ? DrawInfo.Horz : DrawInfo.Vert;
  int32_t First = Horizontal ? FTopLeft.X : FTopLeft.Y;
  auto Calc = [&](int32_t V) -> int32_t {
    switch (ScrollCode) {
      case 0:
        return V - 1;
      case 1:
        return V + 1;
      case 2: {
        TGridCoord Back = CalcMaxTopLeft(FTopLeft, DrawInfo);
        // Paging back uses the top-left that would keep the present one as the last shown cell,
        // and moves at least one cell.
        return V - std::max(1, First - (Horizontal ? Back.X : Back.Y));
      }
      case 3:
        // Paging forward makes the last wholly shown cell the first, again at least one cell.
        return V + std::max(1, Axis.LastFullVisibleCell - First);
      case 5:
        if (!FBaseOptions.Contains(TGridOption::goThumbTracking)) return V;
        [[fallthrough]];
      case 4:
        // The bar position Pos, taken against EffectiveHScrollRange, is scaled to a cell between
        // Min and Max.
        return Min +
               RoundToInt(LongMulDiv(static_cast<float>(Pos), static_cast<float>(Max - Min), EffectiveHScrollRange()));
      case 6:
        return Min;
      case 7:
        return Max;
      default:
        return V;
    }
  };
  int32_t& V = Horizontal ? New.X : New.Y;
  // Commands that land on a hidden column or row are repeated until they pass it.
  for (;;) {
    int32_t Prev = V;
    V = Calc(V);
    if (V <= Min || V >= Max || V == Prev) break;
    if ((Horizontal ? GetColWidths(V) : GetRowHeights(V)) > 0) break;
  }
  // Both axes are clamped, so a result past the bounds lands on them.
  New.X = std::max(FFixedCols, std::min(MaxTopLeft.X, New.X));
  New.Y = std::max(FFixedRows, std::min(MaxTopLeft.Y, New.Y));
  if (New != FTopLeft) MoveTopLeft(New.X, New.Y);
}

// --- the top-left cell ------------------------------------------------------------------------------------

void TqvCustomBaseGrid::MoveTopLeft(int32_t ALeft, int32_t ATop) {
  // An unchanged top-left does nothing, not even a repaint.
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  QV_ASSERT(ALeft >= 0 && ALeft < FColCount && ATop >= 0 && ATop < FRowCount, "the top-left cell outside the grid");
  TGridCoord Old = FTopLeft;
  FTopLeft = {ALeft, ATop};
  // Scroll position and hook come first, then a full repaint.
  TopLeftMoved(Old);
  Invalidate();
}

void TqvCustomBaseGrid::TopLeftMoved(const TGridCoord&) {
  // The bar is set before TopLeftChanged runs, so the hook sees it in step.
  UpdateScrollPos();
  TopLeftChanged();
}

void TqvCustomBaseGrid::ClampInView(const TGridCoord& Coord) {
  if (!HandleAllocated()) return;
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  // A cell already wholly shown leaves the view as it is.
  if (Coord.X >= LeftCol() && Coord.X <= DrawInfo.Horz.LastFullVisibleCell && Coord.Y >= TopRow() &&
      Coord.Y <= DrawInfo.Vert.LastFullVisibleCell)
    return;
  TGridCoord Old = FTopLeft;
  // MaxTopLeft for Coord is the top-left that shows Coord as the last wholly shown cell; a cell
  // before the view becomes the first instead.
  TGridCoord MaxTopLeft = CalcMaxTopLeft(Coord, DrawInfo);
  if (Coord.X < LeftCol()) FTopLeft.X = Coord.X;
  else if (Coord.X > DrawInfo.Horz.LastFullVisibleCell) FTopLeft.X = MaxTopLeft.X;
  if (Coord.Y < TopRow()) FTopLeft.Y = Coord.Y;
  else if (Coord.Y > DrawInfo.Vert.LastFullVisibleCell) FTopLeft.Y = MaxTopLeft.Y;
  // Unlike MoveTopLeft, no Invalidate follows here.
  TopLeftMoved(Old);
}

void TqvCustomBaseGrid::ScrollData(int32_t DX, int32_t DY) {
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  ScrollDataInfo(DX, DY, DrawInfo);
}

// --- the bars' style parts ---------------------------------------------------------------------------------

void TqvCustomBaseGrid::ApplyStyleLookupToVScrollBar(TObject* Sender) {
  auto* Bar = dynamic_cast<TStyledControl*>(Sender);
  if (!Bar) return;
  TCustomButton* Button = nullptr;
  // The end buttons step the view while held and take no focus; the vertical bar's track is kept
  // in FVTrack only when the style has one.
  if (Bar->FindStyleResource<TCustomButton>(u"topbutton", Button)) {
    Button->OnClick = [this](TObject* S) { DoMinButtonClick(S); };
    Button->SetCanFocus(false);
    Button->SetRepeatClick(true);
  }
  if (Bar->FindStyleResource<TCustomButton>(u"bottombutton", Button)) {
    Button->OnClick = [this](TObject* S) { DoMaxButtonClick(S); };
    Button->SetCanFocus(false);
    Button->SetRepeatClick(true);
  }
  TTrack* Track = nullptr;
  if (Bar->FindStyleResource<TTrack>(u"vtrack", Track)) FVTrack = Track;
}

void TqvCustomBaseGrid::ApplyStyleLookupToHScrollBar(TObject* Sender) {
  auto* Bar = dynamic_cast<TStyledControl*>(Sender);
  if (!Bar) return;
  TTrack* Track = nullptr;
  // The horizontal bar's track is kept in FHTrack only when found, and its end buttons are wired
  // as the vertical ones are.
  if (Bar->FindStyleResource<TTrack>(u"htrack", Track)) FHTrack = Track;
  TCustomButton* Button = nullptr;
  if (Bar->FindStyleResource<TCustomButton>(u"leftbutton", Button)) {
    Button->OnClick = [this](TObject* S) { DoHMinButtonClick(S); };
    Button->SetCanFocus(false);
    Button->SetRepeatClick(true);
  }
  if (Bar->FindStyleResource<TCustomButton>(u"rightbutton", Button)) {
    Button->OnClick = [this](TObject* S) { DoHMaxButtonClick(S); };
    Button->SetCanFocus(false);
    Button->SetRepeatClick(true);
  }
}

}  // namespace qv
