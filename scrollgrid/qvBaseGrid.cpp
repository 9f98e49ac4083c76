// The base grid: unit routines, construction and destruction, style parts, the simple setters and
// the invalidation routines.
#include "scrollgrid/qvBaseGrid.h"

#include <cmath>

#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvCustomBaseGrid)

// --- unit routines ---------------------------------------------------------------------------------

void InvalidOp(const String& Msg) { throw EInvalidGridOperation(Msg); }

bool Ctl3D() { return true; }

// The corners are normalized: (3,5) and (1,2) give Left 1, Top 2, Right 3, Bottom 5.
TRect GridRect(const TGridCoord& Coord1, const TGridCoord& Coord2) {
  return {std::min(Coord1.X, Coord2.X), std::min(Coord1.Y, Coord2.Y), std::max(Coord1.X, Coord2.X),
          std::max(Coord1.Y, Coord2.Y)};
}

// All four bounds are inclusive.
bool PointInGridRect(int32_t Col, int32_t Row, const TRect& Rect) {
  return Col >= Rect.Left && Col <= Rect.Right && Row >= Rect.Top && Row <= Rect.Bottom;
}

// A zero divisor returns 1 rather than failing. The product is computed in double before the
// division.
float LongMulDiv(float A, float B, float C) {
  if (C == 0) return 1.0f;
  return static_cast<float>(static_cast<double>(A) * static_cast<double>(B) / static_cast<double>(C));
}

// --- life cycle --------------------------------------------------------------------------------------

TqvCustomBaseGrid::TqvCustomBaseGrid(TComponent* AOwner) : TqvScrollBox(AOwner) {
  SizingRange = 20;
  SetCanFocus(true);
  SetAutoCapture(true);
  SetDisableFocusEffect(true);
  SetWidth(100);
  SetHeight(100);
  SetAcceptsControls(false);
  FOddFill.Create(TBrushKind::Solid, 0x20000000);
  FLineFill.Create(TBrushKind::Solid, 0xFF202020);
  FFont.Create();
  FFont->OnChanged = [this](TObject* Sender) { FontChanged(Sender); };
  FBaseOptions = {TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
                  TGridOption::goHorzLine, TGridOption::goRangeSelect};
  DesignOptionsBoost = {TGridOption::goRowSizing, TGridOption::goColSizing};
  SetBounds(Position()->X(), Position()->Y(), static_cast<float>(FColCount * FDefaultColWidth),
            static_cast<float>(FRowCount * FDefaultRowHeight));
  // Initialize puts the top-left, current cell and anchor at the first non-fixed cell.
  Initialize();
  // The selection auto-scroll timer: the first press that starts a selection sets it going.
  FTimer = Create<TTimer>(this);
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this](TObject* Sender) { TimerExpired(Sender); };
}

TqvCustomBaseGrid::~TqvCustomBaseGrid() = default;

void TqvCustomBaseGrid::BeforeDestruction() {
  // A bar that outlives the grid must not call into it.
  if (TScrollBar* V = StyleVScrollBar()) V->OnApplyStyleLookup = nullptr;
  if (TScrollBar* H = StyleHScrollBar()) H->OnApplyStyleLookup = nullptr;
  // FInplaceEdit is only cleared here, not freed. The timer is disabled before it is freed.
  FreeAndNil(FSizingLine);
  FInplaceEdit = nullptr;
  if (FTimer) {
    FTimer->SetEnabled(false);
    FreeAndNil(FTimer);
  }
  TqvScrollBox::BeforeDestruction();
}

void TqvCustomBaseGrid::Initialize() {
  FTopLeft = {FFixedCols, FFixedRows};
  FCurrent = FTopLeft;
  FAnchor = FCurrent;
  // With row select the anchor reaches the last column, so the selection spans the whole row. With
  // ColCount 5 the anchor X is 4.
  if (FBaseOptions.Contains(TGridOption::goRowSelect)) FAnchor.X = FColCount - 1;
}

// --- style -----------------------------------------------------------------------------------------

void TqvCustomBaseGrid::ApplyStyle() {
  TqvScrollBox::ApplyStyle();
  // The track parts are cleared on every style change. The selection, focus and header parts are
  // hidden, and the content part paints through DoContentPaint.
  FVTrack = nullptr;
  FHTrack = nullptr;
  TControl* Part = nullptr;
  if (FindStyleResource<TControl>(u"selection", Part)) {
    FSelection = Part;
    Part->SetVisible(false);
  }
  if (FindStyleResource<TControl>(u"focus", Part)) {
    FFocus = Part;
    Part->SetVisible(false);
  }
  if (FindStyleResource<TControl>(u"content", Part)) {
    Part->OnPaint = [this](TObject* Sender, TCanvas* Canvas, const TRectF& R) { DoContentPaint(Sender, Canvas, R); };
    Part->OnPainting = nullptr;
  }
  THeader* Header = nullptr;
  if (FindStyleResource<THeader>(u"header", Header)) {
    FHeader = Header;
    Header->SetVisible(false);
  }
  TBrushObject* Brush = nullptr;
  if (FindStyleResource<TBrushObject>(u"AlternatingRowBackground", Brush)) {
    FOddFill->Assign(Brush->Brush());
  } else {
    // Without the style brush, the alternating fill falls back to the brush the constructor made.
    // LineFill, by contrast, keeps its earlier value when the style has none.
    FOddFill.Create(TBrushKind::Solid, 0x20000000);
  }
  if (FindStyleResource<TBrushObject>(u"LineFill", Brush)) {
    FOrigLineFill = Brush;
    FLineFill->Assign(Brush->Brush());
  }
  if (TScrollBar* V = StyleVScrollBar())
    V->OnApplyStyleLookup = [this](TObject* Sender) { ApplyStyleLookupToVScrollBar(Sender); };
  if (TScrollBar* H = StyleHScrollBar())
    H->OnApplyStyleLookup = [this](TObject* Sender) { ApplyStyleLookupToHScrollBar(Sender); };
  Realign();
  // FStyleApplied is set only after the parts are wired and the grid has realigned.
  FStyleApplied = true;
}

void TqvCustomBaseGrid::FreeStyle() {
  // The parts go with the style: a later style without them must not leave the grid pointing
  // at freed objects.
  FFocus = nullptr;
  FSelection = nullptr;
  FHeader = nullptr;
  FOrigLineFill = nullptr;
  FVTrack = nullptr;
  FHTrack = nullptr;
  TqvScrollBox::FreeStyle();
}

// --- setters ---------------------------------------------------------------------------------------

void TqvCustomBaseGrid::FontChanged(TObject* Sender) {
  // Font changes during loading do not repaint.
  if (!IsLoading()) Repaint();
}

void TqvCustomBaseGrid::SetFont(TFont* Value) { FFont->Assign(Value); }

void TqvCustomBaseGrid::SetEditorMode(bool Value) {
  if (!Value) {
    HideEditor(true);
  } else {
    FEditorMode = true;
    ShowEditor();
    // Turning the mode on also deselects the editor's text after showing it.
    if (FInplaceEdit) InplaceDeselect();
  }
}

void TqvCustomBaseGrid::SetOptions(TGridOptions Value) {
  if (Value == FBaseOptions) return;
  // Row select and AlwaysShowEditor are exclusive: row select wins.
  if (Value.Contains(TGridOption::goRowSelect)) Value.Exclude(TGridOption::goAlwaysShowEditor);
  FBaseOptions = Value;
  // The editor follows AlwaysShowEditor only while editor mode is off.
  if (!FEditorMode) {
    if (Value.Contains(TGridOption::goAlwaysShowEditor)) ShowEditor();
    else HideEditor(true);
  }
  // The current cell is applied again so the selection covers its row.
  if (Value.Contains(TGridOption::goRowSelect)) MoveCurrent(Col(), Row(), true, false);
  Invalidate();
}

void TqvCustomBaseGrid::SetDrawingStyle(TGridDrawingStyle Value) {
  if (Value == FDrawingStyle) return;
  FDrawingStyle = Value;
  FInternalDrawingStyle = Value;
  Invalidate();
}

void TqvCustomBaseGrid::SetGridLineWidth(int32_t Value) {
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  Invalidate();
}

// Each of these setters does nothing for an unchanged value, and otherwise goes through
// MoveTopLeft or FocusCell.
void TqvCustomBaseGrid::SetLeftCol(int32_t Value) {
  if (Value != FTopLeft.X) MoveTopLeft(Value, TopRow());
}

void TqvCustomBaseGrid::SetTopRow(int32_t Value) {
  if (Value != FTopLeft.Y) MoveTopLeft(LeftCol(), Value);
}

void TqvCustomBaseGrid::SetCol(int32_t Value) {
  if (Value != Col()) FocusCell(Value, Row(), true);
}

void TqvCustomBaseGrid::SetRow(int32_t Value) {
  if (Value != Row()) FocusCell(Col(), Value, true);
}

// --- invalidation and small operations --------------------------------------------------------------

void TqvCustomBaseGrid::Invalidate() { Repaint(); }

// The third parameter is ignored.
void TqvCustomBaseGrid::InvalidateCell(int32_t ACol, int32_t ARow, bool) {
  InvalidateGridRect({ACol, ARow, ACol, ARow});
}

void TqvCustomBaseGrid::InvalidateRow(int32_t ARow) {
  if (!HandleAllocated()) return;
  // The range covers columns 0 through VisibleColCount()+1 of the row. Without a handle nothing is
  // invalidated.
  InvalidateGridRect({0, ARow, VisibleColCount() + 1, ARow});
}

void TqvCustomBaseGrid::InvalidateCol(int32_t ACol) {
  if (!HandleAllocated()) return;
  InvalidateGridRect({ACol, 0, ACol, VisibleRowCount() + 1});
}

bool TqvCustomBaseGrid::IsActiveControl() { return qvHaveFocus(this); }

}  // namespace qv
