// The layout grid's cell images: one row bitmap per visible cell (smooth scrolling) or per record
// (all-records mode), sized for the device pixels of the scene, marked dirty when they no longer
// show the data, refilled and composed onto the grid's canvas; and the resets that drive them.
#include <cmath>

#include "platform/data/DB.h"
#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Guards.h"

namespace qv {

using namespace fmx;

TSizeF TqvLayoutGrid::RowBitmapSize() const {
  return TSizeF(static_cast<float>(Round((GetEffectiveColWidth() + 2.0) * ScalePaintBitmap)),
                static_cast<float>(Round((GetEffectiveRowHeight() + 2.0) * ScalePaintBitmap)));
}

TqvPaintBitmap* TqvLayoutGrid::GetPaintBitmap(int32_t ARow) {
  QV_ASSERT(ARow >= 0, "a row bitmap before the first");
  // Entries before ARow are made without pixels; an entry gets its bitmap when it is used.
  while (ARow >= static_cast<int32_t>(FPaintRowBitmaps.size())) FPaintRowBitmaps.push_back(Create<TqvPaintBitmap>());
  TqvPaintBitmap* PB = FPaintRowBitmaps[ARow];
  if (!PB->bitmap) {
    TSizeF S = RowBitmapSize();
    PB->bitmap.Create(static_cast<int>(S.cx), static_cast<int>(S.cy));
    PB->dirty = true;
    ClearPaintRowBitmap(PB->bitmap);
    if (LoadAllRecords()) FAllocatedRows.insert(ARow);
  }
  return PB;
}

void TqvLayoutGrid::MarkImageDirty(int32_t ARow) {
  // An entry without pixels gets them, dirty, when it is next used.
  if (ARow >= 0 && ARow < static_cast<int32_t>(FPaintRowBitmaps.size())) FPaintRowBitmaps[ARow]->dirty = true;
}

void TqvLayoutGrid::ReleaseFarBitmaps() {
  if (!LoadAllRecords()) return;
  QV_ASSERT(FAllocatedRows.empty() || (*FAllocatedRows.begin() >= 0 &&
                                       *FAllocatedRows.rbegin() < static_cast<int32_t>(FPaintRowBitmaps.size())),
            "an allocated row bitmap outside the cache");
  const int32_t Page = qvMax(1, VisibleRecCount());
  const size_t Cap = static_cast<size_t>(AllRecordsBitmapPages * Page + 2);
  // The records from a page before to two pages after the top stay; the farthest go first.
  const int32_t Low = TopRecNo - Page, High = TopRecNo + 2 * Page;
  while (FAllocatedRows.size() > Cap) {
    const int32_t First = *FAllocatedRows.begin(), Last = *FAllocatedRows.rbegin();
    const int32_t Below = Low - First, Above = Last - High;
    if (Below <= 0 && Above <= 0) break;
    const int32_t Row = Below >= Above ? First : Last;
    FAllocatedRows.erase(Row);
    if (Row < static_cast<int32_t>(FPaintRowBitmaps.size())) {
      TqvPaintBitmap* PB = FPaintRowBitmaps[Row];
      PB->bitmap.Reset();
      PB->dirty = true;
    }
  }
}

int64_t TqvLayoutGrid::CachedBitmapBytes() const {
  int64_t Bytes = FPaintBitmap ? int64_t(FPaintBitmap->Width()) * FPaintBitmap->Height() * 4 : 0;
  for (const TqvPaintBitmap* PB : FPaintRowBitmaps)
    if (PB->bitmap) Bytes += int64_t(PB->bitmap->Width()) * PB->bitmap->Height() * 4;
  return Bytes;
}

TCanvas* TqvLayoutGrid::GetPaintCanvas(int32_t ARow) { return GetPaintBitmap(ARow)->bitmap->Canvas(); }

void TqvLayoutGrid::ClearPaintRowBitmap(TBitmap* Bitmap) {
  TCanvas* C = Bitmap->Canvas();
  if (!C->BeginScene()) return;
  DrawBackground(TRectF(0, 0, static_cast<float>(Bitmap->Width()), static_cast<float>(Bitmap->Height())), C);
  C->EndScene();
}

bool TqvLayoutGrid::SetPaintBitmapSize(bool Force) {
  if (IScene* S = Scene(); S && S->GetSceneScale() > 1.0f && S->GetSceneScale() != ScalePaintBitmap) {
    ScalePaintBitmap = S->GetSceneScale();
    DirtyClones = true;  // the clones' fonts follow the scale of the images
  }
  int W, H;
  const bool Smooth = FPaintOptions->SmoothScrolling() && !LoadAllRecords();
  if (Smooth || LoadAllRecords()) {
    // Every row bitmap is one cell plus a margin; all-records mode keeps one per record.
    TSizeF RS = RowBitmapSize();
    W = static_cast<int>(RS.cx);
    H = static_cast<int>(RS.cy);
  } else {
    W = static_cast<int>(Round((Round(Width()) + 2) * ScalePaintBitmap));
    H = static_cast<int>(Round(Round(Height() + 2 * GetEffectiveRowHeight()) * ScalePaintBitmap));
  }
  bool Changed = false;
  if (Force || !FPaintRowBitmaps.empty()) {
    TBitmap* B0 = GetPaintBitmap(0)->bitmap;
    Changed = B0->Width() != W || B0->Height() != H;
    if (Force || Changed) {
      EndTouchDragVert(false);
      // Entries without pixels get the new size when they are next used.
      for (TqvPaintBitmap* PB : FPaintRowBitmaps) {
        if (!PB->bitmap) continue;
        PB->bitmap->SetSize(W, H);
        ClearPaintRowBitmap(PB->bitmap);
      }
    }
  }
  return Changed;
}

void TqvLayoutGrid::ReloadAllBitmaps(bool forceInactive) {
  if (!LoadAllRecords()) return;
  FDataLink->SetBufferCount(qvMax(1, GetRecordCount()));
  SetPaintBitmapSize(true);
  TDataSet* D = FDataLink->DataSet();
  if (!forceInactive && (!D || !D->Active())) return;
  const bool CanvasMode = FPaintOptions->PaintEfficiency() == qvpeLoadAllRecordBuffersAndCanvas;
  TBookmark Mark;
  if (CanvasMode && D) Mark = D->GetBookmark();
  // Every image is stale; entries without pixels are so already. In canvas mode the page's
  // records are drawn at once (the others when they come into view).
  for (int32_t Row : FAllocatedRows) FPaintRowBitmaps[Row]->dirty = true;
  if (CanvasMode && HandleAllocated()) {
    const int32_t N = GetRecordCount();
    for (int32_t i = qvMax(0, TopRecNo); i < qvMin(N, TopRecNo + VisibleRecCount()); ++i)
      DrawPanel(GetPaintCanvas(i), i, {cgdoPaintControls, cgdoPaintLines});
  }
  if (CanvasMode && D && !Mark.empty()) D->GotoBookmark(Mark);
  ReleaseFarBitmaps();
}

void TqvLayoutGrid::RefreshGrid() { ReloadAllBitmaps(false); }

void TqvLayoutGrid::Invalidate() {
  CellsToRepaint.clear();
  DirtyPaint = true;
  DirtyPaintScrollAmount = GetRowCount() * GetColCount();
  Repaint();
}

void TqvLayoutGrid::ResetBuffers() {
  if (!FDataLink) return;
  if (IsDesigning()) {
    FDataLink->SetBufferCount(1);
  } else if (!LoadAllRecords()) {
    FDataLink->SetBufferCount(FColCount * FRowCount);
  } else {
    const int32_t N = qvMax(1, GetRecordCount());
    if (N != FDataLink->BufferCount()) {
      FDataLink->SetBufferCount(N);
      ReloadAllBitmaps(false);
    }
  }
  DataSetChanged();
}

void TqvLayoutGrid::ClearLayoutGrid() {
  fRelativeActiveRow = 0;
  TopRecNo = 0;
  for (TqvPaintBitmap* PB : FPaintRowBitmaps)
    if (PB->bitmap) ClearPaintRowBitmap(PB->bitmap);
}

void TqvLayoutGrid::AdjustScale(TRectF& R) const {
  R.Left *= ScalePaintBitmap;
  R.Top *= ScalePaintBitmap;
  R.Right *= ScalePaintBitmap;
  R.Bottom *= ScalePaintBitmap;
}

bool TqvLayoutGrid::ShouldAdjustForRetina() const {
  return ScalePaintBitmap >= 1.01f && FPaintOptions->RetinaQualityPaint();
}

TRectF TqvLayoutGrid::AdjustRectForPaintRowBitmap(const TRectF& R) const {
  return TRectF(R.Left, 0, R.Right, R.Height());
}

void TqvLayoutGrid::DrawPaintBitmap(const TRectF& Src, const TRectF& Dst, TBitmap* Bitmap) {
  TRectF S = Src;
  AdjustScale(S);
  if (!Bitmap) Bitmap = FPaintBitmap;
  if (TCanvas* C = Canvas()) C->DrawBitmap(Bitmap, S, Dst, AbsoluteOpacity(), false);
}

void TqvLayoutGrid::PaintBitmapToRealCanvas(const TRectF&, bool) {
  const bool All = LoadAllRecords();
  int32_t n = GetRowCount() * GetColCount() - 1;
  if (All && Round(std::fabs(FTopRowPixelOffset)) != 0) ++n;
  // All-records mode makes the images of the page's records as it composes them; the other modes
  // compose the row bitmaps there are.
  const int32_t Last = All ? n : qvMin(n, static_cast<int32_t>(FPaintRowBitmaps.size()) - 1);
  const bool Vertical = IsVerticalGrid();
  for (int32_t i = 0; i <= Last; ++i) {
    int32_t Col = 0, Row = 0;
    TqvPaintBitmap* PB;
    TRectF Dst;
    if (All) {
      const int32_t RecNo = Round(FTopRowPixelOffset) > 0 ? TopRecNo + i - 1 : TopRecNo + i;
      if (RecNo < 0 || RecNo >= GetRecordCount()) continue;
      PB = GetPaintBitmap(RecNo);
      if (PB->dirty) {
        ClearPaintRowBitmap(PB->bitmap);
        DrawPanel(PB->bitmap->Canvas(), RecNo, {cgdoPaintControls, cgdoPaintLines});
        PB->dirty = false;
      }
      Dst = GetPanelPaintBounds(RecNo - TopRecNo, Col, Row);
    } else {
      PB = GetPaintBitmap(i);
      Dst = GetPanelPaintBounds(i, Col, Row);
    }
    TRectF Src(0, 0, Dst.Width(), Dst.Height());
    if (Vertical) Dst.Offset(0, FTopRowPixelOffset);
    else Dst.Offset(FTopRowPixelOffset, 0);
    if (FTopRowPixelOffset < 0 && (Vertical ? Dst.Bottom < 0 : Dst.Right < 0)) continue;
    if (All && i == fRelativeActiveRow && FPanel && FPanel->Visible()) {
      if (IsMultiGrid()) continue;
      Src = GetIndicatorBounds(i);
      Src.Offset(-Src.Left, -Src.Top);
      Dst = TRectF(Dst.Left, Dst.Top, Dst.Left + Src.Width(), Dst.Top + Src.Height());
    }
    DrawPaintBitmap(Src, Dst, PB->bitmap);
  }
  ReleaseFarBitmaps();
}

}  // namespace qv
