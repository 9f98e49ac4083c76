// The test peer of the layout grid: the tests' way into the grid's fields, by name.
#pragma once

#include <vector>

#include "layoutgrid/qvLayoutGrid.h"

namespace qv {

// Fields the tests set come back by reference; the rest by value.
class TqvLayoutGridTestPeer {
 public:
  explicit TqvLayoutGridTestPeer(TqvLayoutGrid* AGrid) : G(AGrid) {}
  TqvLayoutGrid* G;

  // Records and painting.
  int32_t& TopRecNo() { return G->TopRecNo; }
  bool LastControllerActive() { return G->LastControllerActive; }
  bool DirtyPaint() { return G->DirtyPaint; }
  int32_t& DirtyPaintScrollAmount() { return G->DirtyPaintScrollAmount; }
  std::vector<int32_t>& CellsToRepaint() { return G->CellsToRepaint; }
  fmx::TBitmap* PaintBitmap() { return G->FPaintBitmap; }
  float& ScalePaintBitmap() { return G->ScalePaintBitmap; }

  // Clones.
  fmx::TDictionary<fmx::TFmxObject*, fmx::TFmxObject*>* CloneControls() { return G->FCloneControls; }
  bool DirtyClones() { return G->DirtyClones; }

  // Parts of the applied style.
  fmx::TControl* Selection() { return G->FSelection; }
  fmx::TRectangle* Background() { return G->FBackground; }
  fmx::TBrush* BackgroundBrush() { return G->FBackgroundBrush; }
  fmx::THeader* Header() { return G->FHeader; }
  fmx::TFmxObject* HeaderText() { return G->FHeaderText; }
  fmx::TControl* ImageForIndicator() { return G->ImageForIndicator; }

  // Mouse and touch.
  bool MouseClicked() { return G->MouseClicked; }
  fmx::TTimer* ItemSelectTimer() { return G->ItemSelectTimer; }
  TqvAniCalculations* AniCalc() { return G->FAniCalc; }
  TqvLayoutGrid::TDragListMode DragListMode() { return G->FDragListMode; }
  bool& ScrollingActive() { return G->ScrollingActive; }
  bool& LastGestureDirectionDown() { return G->LastGestureDirectionDown; }
  bool RestoreTopRowPixelOffsetMode() { return G->RestoreTopRowPixelOffsetMode; }
  bool ScrollViewDirty() { return G->FScrollViewDirty; }
};

}  // namespace qv
