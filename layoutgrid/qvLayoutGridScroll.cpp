// Record scrolling of the layout grid: the scroll bars range over records (one page of records is
// the viewport), a change of a bar moves the current record, and the data set's report that its
// record window scrolled shifts the cached cell images by whole cells.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/data/DB.h"
#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Math.h"

namespace qv {

using namespace fmx;

namespace {
bool Whole(float V) { return V == std::floor(V); }

// Moves the pixels of Block by (Dx, Dy) inside the bitmap, as they are (no blending, no
// resampling). False, with nothing done, unless the block and the move are whole pixels and the
// block stays inside the bitmap.
bool MovePixels(TBitmap* B, const TRectF& Block, float Dx, float Dy) {
  if (!B || B->BitmapScale() != 1 || Block.IsEmpty()) return false;
  if (!Whole(Block.Left) || !Whole(Block.Top) || !Whole(Block.Right) || !Whole(Block.Bottom) || !Whole(Dx) ||
      !Whole(Dy))
    return false;
  const int L = static_cast<int>(Block.Left), T = static_cast<int>(Block.Top);
  const int W = static_cast<int>(Block.Width()), H = static_cast<int>(Block.Height());
  const int X = static_cast<int>(Dx), Y = static_cast<int>(Dy);
  if (L < 0 || T < 0 || L + X < 0 || T + Y < 0 || L + W > B->Width() || L + X + W > B->Width() || T + H > B->Height() ||
      T + Y + H > B->Height())
    return false;
  TBitmapData D;
  if (!B->Map(TMapAccess::ReadWrite, D)) return false;
  auto Row = [&](int i) {
    std::memmove(D.GetScanline(T + Y + i) + L + X, D.GetScanline(T + i) + L, static_cast<size_t>(W) * 4);
  };
  // Rows in the order that reads each before it is overwritten.
  if (Y > 0) {
    for (int i = H - 1; i >= 0; --i) Row(i);
  } else {
    for (int i = 0; i < H; ++i) Row(i);
  }
  B->Unmap(D);
  return true;
}
}  // namespace

float TqvLayoutGrid::GetVertViewportSize() {
  if (IsVerticalGrid()) return static_cast<float>(qvMax(GetRowCount(), 1) * GetColCount());
  return Content() ? Content()->Height() : 0;
}

float TqvLayoutGrid::GetHorzViewportSize() {
  if (!IsVerticalGrid()) return static_cast<float>(qvMax(GetColCount(), 1) * GetRowCount());
  return Content() ? Content()->Width() : 0;
}

TRectF TqvLayoutGrid::GetScrollingArea() {
  TRectF Result = LocalRect();
  if (IsUpdating() || !Content()) return Result;
  Result = Content()->LocalRect();
  const int32_t N = GetRecordCount();
  if (IsVerticalGrid()) {
    Result.Top = 1;
    Result.Bottom = static_cast<float>(LoadAllRecords() ? N + GetColCount() : N + GetRowCount() * GetColCount());
    if (N <= GetRowCount()) Result.Bottom = static_cast<float>(GetRowCount());
  } else {
    Result.Left = 1;
    Result.Right = static_cast<float>(N + GetColCount() * GetRowCount());
    if (N <= GetColCount()) Result.Right = static_cast<float>(GetColCount());
  }
  return Result;
}

void TqvLayoutGrid::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  // A new range may clamp a bar's value; that is no move of the user's.
  TRestore Guard(FInBarLayout, true);
  TScrollBar* V = VScrollBar();
  TScrollBar* H = HScrollBar();
  if (IsVerticalGrid()) {
    if (V) {
      V->SetEnabled(GetScrollingArea().Height() > GetVertViewportSize());
      if (AutoHideScrollBars()) V->SetVisible(V->Enabled());
      if (V->Visible() && Content()) {
        V->SetMax(GetScrollingArea().Height());
        V->SetTagFloat(V->Max());
        V->SetViewportSize(GetVertViewportSize());
        V->SetSmallChange(static_cast<float>(GetRowCount()));
      }
    }
    if (H) H->Padding()->SetRight(!V || !V->Enabled() ? 0 : V->Width());
    if (!InVScrollChange && IsDataActive() && V) {
      InVScrollChange = true;
      V->SetValue(static_cast<float>(LoadAllRecords() ? TopRecNo : OneBasedRecNo() - 1));
      InVScrollChange = false;
    }
  } else {
    if (H) {
      H->SetEnabled(GetScrollingArea().Width() > GetHorzViewportSize());
      if (AutoHideScrollBars()) H->SetVisible(H->Enabled());
      if (H->Visible() && Content()) {
        H->SetMax(GetScrollingArea().Width());
        H->SetTagFloat(H->Max());
        H->SetViewportSize(GetHorzViewportSize());
        H->SetSmallChange(H->ViewportSize());
      }
    }
    if (V) V->SetVisible(false);
    if (!InHScrollChange && IsDataActive() && H) {
      InHScrollChange = true;
      H->SetValue(static_cast<float>(OneBasedRecNo() - 1));
      InHScrollChange = false;
    }
  }
}

void TqvLayoutGrid::VScrollChange(TObject* Sender) {
  // The content child never moves with the bar: the bar moves the current record.
  if (!IsVerticalGrid() || InVScrollChange || FInBarLayout || !IsDataActive()) return;
  TScrollBar* Bar = VScrollBar();
  if (!Bar) return;
  TRestore Guard(InVScrollChange, true);
  const bool AtStart = Bar->Value() == Bar->Min();
  const int32_t V = AtStart ? 0 : static_cast<int32_t>(Trunc(Bar->Value()));
  if (LoadAllRecords()) {
    TopRecNo = V;
    UpdateTopRecNo(false);
    InvalidateRect(LocalRect());
  } else if (AtStart) {
    MoveToFirstRow();
  } else if (V + 1 != OneBasedRecNo()) {
    MoveAndScroll(V + 1 - OneBasedRecNo());
  }
}

void TqvLayoutGrid::BarChangeRefused(TScrollBar* Bar, bool Vertical) { UpdateScrollBar(); }

void TqvLayoutGrid::HScrollChange(TObject* Sender) {
  if (IsVerticalGrid() || InHScrollChange || FInBarLayout || !IsDataActive()) return;
  TScrollBar* Bar = HScrollBar();
  if (!Bar) return;
  TRestore Guard(InHScrollChange, true);
  if (Bar->Value() == Bar->Min()) {
    MoveToFirstRow();
  } else {
    const int32_t V = static_cast<int32_t>(Trunc(Bar->Value()));
    if (V + 1 != OneBasedRecNo()) FSource->SetRecNo(V + 1);
  }
}

void TqvLayoutGrid::Scroll(int32_t Distance) {
  const int32_t OldActive = fRelativeActiveRow;
  if (LoadAllRecords()) {
    // The bar shows the top record, which follows the current record here: it is set after.
    if (!ScrollingActive) UpdateActive();
    UpdateScrollBar();
    InvalidateRect(LocalRect());
    return;
  }
  UpdateScrollBar();
  if (!ScrollingActive) UpdateActive();
  if (Distance == 0) {
    if (!ScrollingActive && !(DirtyPaint && DirtyPaintScrollAmount != 0)) {
      CellsToRepaint.push_back(OldActive);
      CellsToRepaint.push_back(fRelativeActiveRow);
      DirtyPaint = true;
      DirtyPaintScrollAmount = 0;
      InvalidateRect(LocalRect());
    }
    return;
  }
  if (Distance % 2 != 0) AlternatingEven = !AlternatingEven;
  const int32_t V = VisibleRecCount();
  if (std::abs(static_cast<double>(Distance)) >= 2.0 * V / 3.0 && !ScrollingActive) {
    Invalidate();
    return;
  }
  const bool Smooth = FPaintOptions->SmoothScrolling();
  const int32_t S = std::abs(Distance);
  // Direct mode over a single row or column moves the kept cell images as one block of pixels.
  // Images between whole pixels cannot move without being resampled (blurred, a little more at
  // every step), so then the page is drawn anew.
  bool Uniform = false;
  TRectF Block;
  float Dx = 0, Dy = 0;
  if (!Smooth && !IsMultiGrid() && S < V) {
    int32_t Col = 0, Row = 0;
    const int32_t First = Distance < 0 ? 0 : S, Last = Distance < 0 ? V - S - 1 : V - 1;
    const TRectF A = GetPanelPaintBounds(First, Col, Row), B = GetPanelPaintBounds(Last, Col, Row);
    const TRectF To = GetPanelPaintBounds(First - Distance, Col, Row);
    Dx = To.Left - A.Left;
    Dy = To.Top - A.Top;
    Uniform = true;
    for (int32_t i = First; i <= Last && Uniform; ++i) {
      const TRectF F = GetPanelPaintBounds(i, Col, Row), T = GetPanelPaintBounds(i - Distance, Col, Row);
      Uniform = T.Left - F.Left == Dx && T.Top - F.Top == Dy && T.Width() == F.Width() && T.Height() == F.Height();
    }
    Block = TRectF(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                   std::max(A.Bottom, B.Bottom));
    if (Uniform && !ScrollingActive && (!Whole(Dx) || !Whole(Dy) || !Whole(Block.Left) || !Whole(Block.Top))) {
      Invalidate();
      return;
    }
  }
  const TqvLayoutGridDrawOptions Both{cgdoPaintControls, cgdoPaintLines};
  auto CellCanvas = [&](int32_t i) { return Smooth ? GetPaintCanvas(i) : FPaintBitmap->Canvas(); };
  // The live panel covered the old active cell, so its record is drawn again with its controls:
  // at its new cell after the shift, or, during a gesture (which does not draw there), where it
  // is before the shift. A record that leaves the page is not drawn at all.
  const int32_t OldActiveTo = OldActive - Distance;
  const bool OldActiveStays = OldActive >= 0 && OldActiveTo >= 0 && OldActiveTo < V;
  if (!ScrollingActive && InGesture && OldActiveStays) DrawPanel(CellCanvas(OldActive), OldActive, Both);
  const bool Shifted = Uniform && MovePixels(FPaintBitmap, Block, Dx, Dy);
  TOwned<TBitmap> Copy;
  if (!Smooth && !Shifted) {
    Copy.Create(FPaintBitmap->Width(), FPaintBitmap->Height());
    Copy->Assign(FPaintBitmap);
  }
  const TPointF P = LocalToAbsolute(TPointF(2, 2));
  auto MoveCell = [&](int32_t From, int32_t To) {
    if (Shifted) return;
    if (Smooth) {
      GetPaintBitmap(qvMax(From, To));
      std::swap(FPaintRowBitmaps[From], FPaintRowBitmaps[To]);
      return;
    }
    TCanvas* C = FPaintBitmap->Canvas();
    if (!C->BeginScene()) return;
    int32_t Col = 0, Row = 0;
    // The image replaces the cell's old one rather than blending over it.
    const TRectF Dest = GetPanelPaintBounds(To, Col, Row);
    C->ClearRect(Dest);
    C->DrawBitmap(Copy, GetPanelPaintBounds(From, Col, Row), Dest, 1, false);
    C->EndScene();
  };
  if (Distance < 0) {
    for (int32_t i = V - S - 1; i >= 0; --i) MoveCell(i, i + S);
  } else {
    for (int32_t i = 0; i <= V - S - 1; ++i) MoveCell(i + S, i);
  }
  // The old active cell at its new place, then the cells that scrolled in (each drawn once).
  int32_t Redrawn = -1;
  if (!InTouchScrolling()) {
    const int32_t Cell = OldActive - Distance;
    const bool Draw = Smooth && Distance > 0 ? (Cell >= 0 && Cell <= FDataLink->BufferCount()) : Cell >= 0 && Cell < V;
    if (Draw) {
      DrawPanel(CellCanvas(Cell), Cell, Both);
      Redrawn = Cell;
    }
  }
  // The live panel covers the new active cell: its image needs the lines only, as a full paint
  // draws it.
  const bool LivePanel = !FReadOnly && !InTouchScrolling() && GetRowCount() != 0 && FPanel && FPanel->Visible();
  auto DrawNew = [&](int32_t i) {
    if (i == Redrawn) return;
    DrawPanel(CellCanvas(i), i, LivePanel && i == fRelativeActiveRow ? TqvLayoutGridDrawOptions{cgdoPaintLines} : Both);
  };
  if (Distance < 0) {
    for (int32_t i = 0; i <= qvMin(S, V - 1); ++i) DrawNew(i);
  } else {
    for (int32_t i = qvMax(0, V - S - 1); i <= V - 1; ++i) DrawNew(i);
  }
  if (!Smooth) {
    if (TCanvas* C = Canvas(); C && C->BeginScene()) {
      C->DrawBitmap(FPaintBitmap, TRectF(0, 0, ClientWidth(), ClientHeight()),
                    TRectF(P.X, P.Y, P.X + ClientWidth(), P.Y + ClientHeight()), AbsoluteOpacity(), false);
      C->EndScene();
    }
  }
  InvalidateRect(LocalRect());
}

int32_t TqvLayoutGrid::MoveBy(int32_t Distance) { return FSource->MoveBy(Distance); }

void TqvLayoutGrid::MoveAndScroll(int32_t Distance) {
  if (Distance == 0 || !IsDataActive()) return;
  const int32_t R = fRelativeActiveRow;
  const int32_t V = VisibleRecCount();
  if (LoadAllRecords()) {
    MoveBy(Distance);
    UpdateActive();
    return;
  }
  if (Distance < 0) {
    if (R + Distance >= 0) {
      MoveBy(Distance);
    } else {
      const int32_t M = Distance - R;
      if (M != 0) {
        // The window scrolls so that the record M away comes first; then the current record
        // comes back to the target while the window stays.
        const int32_t Moved = MoveBy(M);
        if (Moved < Distance) MoveBy(Distance - Moved);
      }
    }
  } else if (R + Distance < V) {
    MoveBy(Distance);
  } else {
    const int32_t M = (V - 1 - R) + Distance;
    if (M != 0) {
      // Cut short by the end of the records, the record still comes back by the overshoot.
      const int32_t Moved = MoveBy(M);
      if (Moved > Distance) MoveBy(Distance - Moved);
    }
  }
}

int32_t TqvLayoutGrid::ScrollBy(int32_t Distance) {
  if (Distance == 0 || !IsDataActive()) return 0;
  const int32_t L = IsVerticalGrid() ? GetRowCount() : GetColCount();
  if (LoadAllRecords()) {
    const int32_t Old = TopRecNo;
    TopRecNo = qvMax(0, TopRecNo + Distance);
    TopRecNo = qvMin(GetRecordCount() - VisibleRecCount(), TopRecNo);
    TopRecNo = qvMax(0, TopRecNo);
    // The active row follows the current record's place on the moved page.
    const int32_t r = OneBasedRecNo() - 1;
    SetRelativeActiveRow(r >= TopRecNo && r < TopRecNo + VisibleRecCount() ? r - TopRecNo : -1);
    if (!ScrollingActive && fRelativeActiveRow >= 0) FDataLink->SetActiveRecord(fRelativeActiveRow + TopRecNo);
    UpdateScrollBar();
    return TopRecNo - Old;
  }
  const int32_t R = FSource->ActiveSlot();
  const int32_t M = Distance < 0 ? Distance - R : (L - 1 - R) + Distance;
  if (M == 0) return 0;
  const int32_t Moved = MoveBy(M);
  // What the start or the end refused comes off the distance; a page that is not full (or an
  // empty source) refuses more than the distance, which still scrolls nothing backwards.
  const int32_t Result = Distance - (M - Moved);
  return Distance > 0 ? qvMax(0, Result) : qvMin(0, Result);
}

}  // namespace qv
