// The layout grid's paint pipeline: the content part's paint handler draws every cell image
// before the viewport's children (so the live record panel paints over its own cell), in one of
// three modes: direct (one work bitmap), smooth (one row bitmap per cell) or all records (one row
// bitmap per record). A cell is drawn in layers: background, alternating fill, selection,
// indicator background, cloned controls, then its lines.
#include <algorithm>
#include <cmath>

#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Math.h"

namespace qv {

using namespace fmx;

namespace {
// The opacity of every background fill: the canvas does not attenuate values of 1 or more.
constexpr float BackgroundOpacity = 50.0f;
}  // namespace

void TqvLayoutGrid::DoContentPaint(TObject* Sender, TCanvas* Canvas, const TRectF& ARect) {
  SkipDataPainting = false;
  const int32_t Cells = FColCount * FRowCount;
  const bool Smooth = FPaintOptions->SmoothScrolling();
  if (LoadAllRecords()) {
    UpdateClones();
    // Canvas mode refills the dirty record images before composing.
    if (FPaintOptions->PaintEfficiency() == qvpeLoadAllRecordBuffersAndCanvas) {
      const std::vector<int32_t> Rows(FAllocatedRows.begin(), FAllocatedRows.end());
      for (int32_t i : Rows) {
        TqvPaintBitmap* PB = FPaintRowBitmaps[i];
        if (!PB->bitmap || !PB->dirty) continue;
        ClearPaintRowBitmap(PB->bitmap);
        const bool ActiveOnly =
            GetRowCount() == 0 || (i - TopRecNo == fRelativeActiveRow && !FReadOnly && !ScrollingActive);
        DrawPanel(PB->bitmap->Canvas(), i,
                  ActiveOnly ? TqvLayoutGridDrawOptions{cgdoPaintLines}
                             : TqvLayoutGridDrawOptions{cgdoPaintControls, cgdoPaintLines});
      }
    }
    PaintBitmapToRealCanvas();
    CellsToRepaint.clear();
    DirtyPaint = false;
    return;
  }
  if (Smooth && CellsToRepaint.empty()) {
    if (!DirtyPaint) {
      PaintBitmapToRealCanvas();
      return;
    }
    for (TqvPaintBitmap* PB : FPaintRowBitmaps)
      if (PB->bitmap) ClearPaintRowBitmap(PB->bitmap);
  }
  SkipDataPainting = CellsToRepaint.empty() && !DirtyPaint;
  if (IsDesigning()) {
    // Cell 0 is where the designer shows the real panel.
    for (int32_t i = 1; i < Cells; ++i) {
      int32_t Col = 0, Row = 0;
      TRectF R = GetPanelBounds(i, Col, Row, pbtInsidePanel);
      DrawPanelBackground(Canvas, R, Col, Row, false);
    }
  } else {
    UpdateClones();
    for (int32_t i = 0; i < Cells; ++i) {
      TCanvas* PaintCanvas = Smooth ? GetPaintCanvas(i) : FPaintBitmap->Canvas();
      int32_t Col = 0, Row = 0;
      const bool Inactive = GetRowCount() == 0 || i != fRelativeActiveRow || FReadOnly;
      if (Inactive) {
        const bool Listed = std::find(CellsToRepaint.begin(), CellsToRepaint.end(), i) != CellsToRepaint.end();
        if (!SkipDataPainting && (CellsToRepaint.empty() || Listed))
          DrawPanel(PaintCanvas, i, {cgdoPaintControls, cgdoPaintLines});
        if (!Smooth && PaintCanvas != Canvas && Canvas) {
          TRectF r = GetPanelPaintBounds(i, Col, Row);
          if (Canvas->BeginScene()) {
            Canvas->DrawBitmap(FPaintBitmap, r, r, AbsoluteOpacity(), true);
            Canvas->EndScene();
          }
        }
      } else {
        if (PaintCanvas->BeginScene()) {
          DrawPanel(PaintCanvas, i,
                    InGesture ? TqvLayoutGridDrawOptions{cgdoPaintControls, cgdoPaintLines}
                              : TqvLayoutGridDrawOptions{cgdoPaintLines});
          PaintCanvas->EndScene();
        }
        if (!Smooth && Canvas) {
          TRectF r = GetPanelPaintBounds(i, Col, Row);
          Canvas->DrawBitmap(FPaintBitmap, r, r, AbsoluteOpacity(), true);
        }
      }
    }
  }
  CellsToRepaint.clear();
  DirtyPaint = false;
  SkipDataPainting = false;
  if (Smooth) PaintBitmapToRealCanvas();
}

void TqvLayoutGrid::DrawPanel(TCanvas* Canvas, int32_t PanelIndex, TqvLayoutGridDrawOptions DrawOptions) {
  const int32_t Limit = LoadAllRecords() ? GetRecordCount() : GetRowCount() * GetColCount();
  if (!Canvas || PanelIndex < 0 || PanelIndex >= Limit) return;
  if (!Canvas->BeginScene()) return;
  const TScopeExit End([Canvas] { Canvas->EndScene(); });
  const bool Smooth = PaintsIntoRowBitmaps();
  if (Smooth && !DirtyClones) GetPaintBitmap(PanelIndex)->dirty = false;
  // On the work bitmap a cell is drawn from nothing and only inside its own rectangle, as into its
  // own row bitmap: its lines and indicator are not opaque, and blended over what an earlier
  // drawing of the cell or of a neighbour left there they would grow darker at every paint. The
  // layers that reach past the cell (the background one pixel lower, the lines one pixel each way)
  // are cut to it; the clones are clipped to the cell's inside already.
  TRestore WorkCell(FWorkCellBounds, TRectF());
  if (!Smooth && FPaintBitmap && Canvas == FPaintBitmap->Canvas()) {
    int32_t Col = 0, Row = 0;
    FWorkCellBounds = GetPanelPaintBounds(PanelIndex, Col, Row);
    Canvas->ClearRect(FWorkCellBounds);
  }
  DrawPanelContents(Canvas, PanelIndex, DrawOptions);
  int32_t Col = 0, Row = 0;
  TRectF R = GetPanelBounds(PanelIndex, Col, Row, pbtWholeCellPanel);
  if (Smooth) {
    if (IsMultiGrid()) R.Offset(-R.Left, -R.Top);
    else if (IsVerticalGrid()) R.Offset(0, -R.Top);
    else R.Offset(-R.Left, 0);
    AdjustScale(R);
  }
  DrawPanelLines(Canvas, PanelIndex, R, false);
  if (IsIndicatorShowing()) {
    TRectF RI = GetIndicatorBounds(PanelIndex);
    if (Smooth) {
      RI.Offset(-RI.Left, -RI.Top);
      AdjustScale(RI);
    }
    DrawPanelLines(Canvas, PanelIndex, RI, true);
  }
}

TRectF TqvLayoutGrid::InWorkCell(const TRectF& R) const {
  if (FWorkCellBounds.IsEmpty()) return R;
  const TRectF& C = FWorkCellBounds;
  return TRectF(std::max(R.Left, C.Left), std::max(R.Top, C.Top), std::min(R.Right, C.Right),
                std::min(R.Bottom, C.Bottom));
}

void TqvLayoutGrid::DrawPanelBackground(TCanvas* Canvas, const TRectF& Rect, int32_t ACol, int32_t ARow, bool Active) {
  TRectF BR = Rect;
  BR.Bottom += 1.0f;
  AdjustScale(BR);
  BR = InWorkCell(BR);
  DrawBackground(BR, Canvas);
  if (!IsMultiGrid()) {
    const int32_t n = LoadAllRecords() ? GetRecordCount() : (GetRowCount() >= 2 ? GetRowCount() : GetColCount());
    const int32_t Stripe = GetRowCount() >= 2 ? ARow : ACol;
    if (UseAlternatingRow(Stripe) && Stripe >= 0 && Stripe < n)
      Canvas->FillRect(BR, 0, 0, AllCorners, AbsoluteOpacity(), FOddFill, TCornerType::Round);
  }
  if (Active && (!InTouchScrolling() || LoadAllRecords()) && FSelection) {
    Canvas->SaveState();
    FSelection->PaintTo(Canvas, BR);
    Canvas->RestoreState();
  }
}

bool TqvLayoutGrid::PaintsIntoRowBitmaps() const { return FPaintOptions->SmoothScrolling() || LoadAllRecords(); }

bool TqvLayoutGrid::UseAlternatingRow(int32_t CurRelRow) const {
  return FOptions.Contains(cgoAlternatingRow) && CurRelRow >= 0 && (CurRelRow & 1) != (AlternatingEven ? 1 : 0);
}

void TqvLayoutGrid::DrawBackground(const TRectF& Rect, TCanvas* Canvas) {
  if (!Canvas) return;
  if (FBackground && FBackgroundBrush) {
    Canvas->FillRect(Rect, 0, 0, {}, BackgroundOpacity, FBackgroundBrush);
  } else if (FBackgroundSubImage && FBlackBrush) {
    Canvas->FillRect(Rect, 0, 0, {}, BackgroundOpacity, FBlackBrush);
  } else if (FBackgroundStyleObject && FBlackBrush) {
    Canvas->FillRect(Rect, 0, 0, {}, BackgroundOpacity, FBlackBrush);
    if (TBitmap* Source = FBackgroundStyleObject->Source()) {
      TRectF S(0, 0, static_cast<float>(Source->Width()), static_cast<float>(Source->Height()));
      TBitmapLinks* Links = FBackgroundStyleObject->SourceLink();
      if (Links && Links->Count() > 0) S = Links->Links(0)->SourceRect()->Rect();
      S = TRectF(S.Left + 4, S.Top + 4, S.Right - 4, S.Bottom - 4);
      Canvas->DrawBitmap(Source, S, Rect, AbsoluteOpacity(), true);
    }
  }
}

void TqvLayoutGrid::DrawIndicatorBackground(TCanvas* Canvas, int32_t PanelIndex) {
  if (!IsIndicatorShowing() || !Canvas) return;
  TRectF IR = GetIndicatorBounds(PanelIndex);
  const bool RowBitmaps = PaintsIntoRowBitmaps();
  if (RowBitmaps) IR.Offset(-IR.Left, -IR.Top);
  const float H = IR.Height() + 3.0f;
  if (Canvas == this->Canvas()) IR.Offset(LocalToAbsolute(TPointF(0, 0)));
  Canvas->SaveState();
  if (FHeader && FHeader->Count() > 0) {
    if (FHeader->Height() != H) FHeader->SetHeight(H);
    THeaderItem* Item = FHeader->Items(0);
    Item->SetVisible(false);
    if (Item->Width() != IR.Width()) Item->SetWidth(IR.Width());
    if (RowBitmaps) AdjustScale(IR);
    DrawBackground(IR, Canvas);
    Item->PaintTo(Canvas, IR);
  }
  Canvas->RestoreState();
}

float TqvLayoutGrid::GetEffectiveLineThickness() const {
  const float T = FLineAttributes ? FLineAttributes->LineThickness() : 1.0f;
  return T == 0 ? 1.0f : T;
}

void TqvLayoutGrid::DrawPanelLines(TCanvas* Canvas, int32_t PanelIndex, const TRectF& R, bool IsIndicator) {
  if (!Canvas) return;
  const float T = GetEffectiveLineThickness();
  Canvas->Stroke()->Assign(FLineFill);
  Canvas->Stroke()->SetThickness(std::min(T, 5.0f));
  bool Bottom = false, Right = false;
  if (FLineAttributes->DataColLines()) Right = true;
  if (IsIndicator) {
    if (FLineAttributes->IndicatorRowLines()) Bottom = true;
    if (FLineAttributes->IndicatorColLines()) Right = true;
  } else if (FLineAttributes->DataRowLines()) {
    Bottom = true;
  }
  const float h = T / 2;
  const float s = Canvas->Scale();
  auto Align = [s](float v) { return s > 0.0001f ? static_cast<float>(Int(v * s) / s) : v; };
  // LineColor 0 is the style's line colour, also after another colour was set and reset: the
  // style's brush is never changed, a set colour fills with a copy.
  TBrush Colored;
  const TBrush* LineBrush = FLineFill;
  if (FLineAttributes->LineColor() != 0) {
    Colored.Assign(FLineFill);
    Colored.SetColor(FLineAttributes->LineColor());
    LineBrush = &Colored;
  }
  auto Fill = [&](const TRectF& Line) {
    const TRectF L = InWorkCell(Line);
    if (L.Right > L.Left && L.Bottom > L.Top)
      Canvas->FillRect(L, 0, 0, AllCorners, FLineAttributes->LineOpacity(), LineBrush);
  };
  if (Bottom) {
    TRectF L;
    L.Left = R.Left - 1;
    L.Right = R.Right + 1;
    L.Top = Align(R.Bottom - 2 * h);
    L.Bottom = L.Top + static_cast<float>(Round(2 * h));
    Fill(L);
  }
  if (Right) {
    TRectF L;
    L.Left = Align(R.Right - 2 * h);
    L.Right = L.Left + static_cast<float>(Round(2 * h));
    L.Top = R.Top - 1;
    L.Bottom = R.Bottom + 1;
    L.Left = std::max(0.0f, L.Left);
    Fill(L);
  }
}

void TqvLayoutGrid::PaintPanel(int32_t Index) {
  if (OnPaintPanel) OnPaintPanel(this, Index);
}

}  // namespace qv
