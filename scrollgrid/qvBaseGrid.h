// The abstract cell grid on the scroll box: the cell model (counts, fixed header columns and rows,
// per-column widths and per-row heights kept in extents arrays, the top-left scrolled cell, the
// current cell and the anchor, the options), the cell geometry computed on demand from the model
// and the client size, whole-cell scrolling kept in step with the horizontal bar (pixel scrolling
// for a grid of one column), structure changes, keys and selection, the pointer (selection,
// column and row sizing by the header lines, the timed auto-scroll of a held selection), the
// in-place editor and the binding observers. It paints no cell: a concrete grid supplies
// PaintToCanvas, DrawCell and UpdateSelection.
//
// Sources: qvBaseGrid.cpp (types, life cycle, style, setters, invalidation), qvBaseGridExtents.cpp
// (extents arrays and structure changes), qvBaseGridGeometry.cpp (draw info, rectangles, points),
// qvBaseGridScroll.cpp (scroll range, position, commands), qvBaseGridKeys.cpp (keys, current cell
// and selection), qvBaseGridMouse.cpp (pointer, sizing, timed scroll, size hooks),
// qvBaseGridObservers.cpp (binding observers), qvBaseGridEditor.cpp (the in-place editor).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Observers.h"
#include "scrollgrid/qvLayouts.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Header.h"
#include "platform/ui/Objects.h"
#include "platform/ui/ObjectsExtra.h"
#include "foundation/qvEdit.h"
#include "platform/ui/Timers.h"

namespace qv {

class TqvCustomBaseGrid;
class TInplaceEdit;

// --- types of the unit ---------------------------------------------------------------------------

struct TGridCoord {
  int32_t X = 0;  // column
  int32_t Y = 0;  // row
  bool operator==(const TGridCoord&) const = default;
};

// The width of column Index or the height of row Index.
using TGetExtentsFunc = std::function<float(int32_t Index)>;

// The layout of one axis on screen (columns: Horz, rows: Vert).
struct TGridAxisDrawInfo {
  float EffectiveLineWidth = 0;     // one grid line on this axis (0 without its line options)
  float FixedBoundary = 0;          // end of the fixed cells
  float GridBoundary = 0;           // end of the last cell drawn, at most GridExtent
  float GridExtent = 0;             // the space available
  int32_t LastFullVisibleCell = 0;  // last scrollable cell wholly shown (FirstGridCell when none)
  float FullVisBoundary = 0;        // end of LastFullVisibleCell
  int32_t FixedCellCount = 0;       // FixedCols or FixedRows
  int32_t FirstGridCell = 0;        // LeftCol or TopRow
  int32_t GridCellCount = 0;        // ColCount or RowCount
  TGetExtentsFunc GetExtent;        // GetColWidths or GetRowHeights
};

struct TGridDrawInfo {
  TGridAxisDrawInfo Horz;
  TGridAxisDrawInfo Vert;
};

enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
QV_ENUM(TGridState, u"gsNormal", u"gsSelecting", u"gsRowSizing", u"gsColSizing", u"gsRowMoving", u"gsColMoving")
// gsRowMoving .. gsColMoving.
using TGridMovement = TGridState;

enum class TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking,
  goFixedColClick,
  goFixedRowClick,
  goFixedHotTrack
};
QV_ENUM(TGridOption, u"goFixedVertLine", u"goFixedHorzLine", u"goVertLine", u"goHorzLine", u"goRangeSelect",
        u"goDrawFocusSelected", u"goRowSizing", u"goColSizing", u"goRowMoving", u"goColMoving", u"goEditing", u"goTabs",
        u"goRowSelect", u"goAlwaysShowEditor", u"goThumbTracking", u"goFixedColClick", u"goFixedRowClick",
        u"goFixedHotTrack")
using TGridOptions = fmx::TSet<TGridOption, 32>;

enum class TGridDrawStateItem {
  gdSelected,
  gdFocused,
  gdFixed,
  gdRowSelected,
  gdHotTrack,
  gdPressed,
  gdDraggingColumn
};
QV_ENUM(TGridDrawStateItem, u"gdSelected", u"gdFocused", u"gdFixed", u"gdRowSelected", u"gdHotTrack", u"gdPressed",
        u"gdDraggingColumn")
using TGridDrawState = fmx::TSet<TGridDrawStateItem, 8>;

enum class TGridScrollDirectionItem { sdLeft, sdRight, sdUp, sdDown };
QV_ENUM(TGridScrollDirectionItem, u"sdLeft", u"sdRight", u"sdUp", u"sdDown")
using TGridScrollDirection = fmx::TSet<TGridScrollDirectionItem, 4>;

struct THotTrackCellInfo {
  TGridCoord Coord;
  bool Pressed = false;
  fmx::TMouseButton Button = fmx::TMouseButton::mbLeft;
};

enum class TEditStyle { esSimple, esEllipsis, esPickList };
QV_ENUM(TEditStyle, u"esSimple", u"esEllipsis", u"esPickList")

enum class TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };
QV_ENUM(TGridDrawingStyle, u"gdsClassic", u"gdsThemed", u"gdsGradient")

// Which axes of a grid have scroll bars.
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
QV_ENUM(TScrollStyle, u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth")

using TXorRects = std::array<fmx::TRectF, 4>;
using TCallMethod = std::function<void()>;

using TSelectCellEvent = std::function<void(fmx::TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect)>;
using TDrawCellEvent =
    std::function<void(fmx::TObject* Sender, int32_t ACol, int32_t ARow, fmx::TRect Rect, TGridDrawState State)>;
using TFixedCellClickEvent = std::function<void(fmx::TObject* Sender, int32_t ACol, int32_t ARow)>;
using TGetEditEvent = std::function<void(fmx::TObject* Sender, int32_t ACol, int32_t ARow, fmx::String& Value)>;
using TSetEditEvent = std::function<void(fmx::TObject* Sender, int32_t ACol, int32_t ARow, const fmx::String& Value)>;
using TMovedEvent = std::function<void(fmx::TObject* Sender, int32_t FromIndex, int32_t ToIndex)>;

QV_EXCEPTION_CLASS(EInvalidGridOperation, fmx::Exception);

// The grid's failure messages.
inline constexpr const char16_t* SIndexOutOfRange = u"Index out of range";
inline constexpr const char16_t* STooManyDeleted = u"Too many deleted";
inline constexpr const char16_t* SGridTooLarge = u"Grid too large";
inline constexpr const char16_t* SFixedColTooBig = u"Fixed col too big";
inline constexpr const char16_t* SFixedRowTooBig = u"Fixed Row Too Big";

// An extents array: element 0 holds the count N, elements 1 .. N the values of indexes 0 .. N - 1.
// Empty: every index has the default.
using TExtentsArray = std::vector<int32_t>;
// The largest count an extents array reaches is one below this.
inline constexpr int32_t MaxExtentsCount = 134217726;

// --- unit routines -------------------------------------------------------------------------------

// Raises EInvalidGridOperation with Msg.
[[noreturn]] void InvalidOp(const fmx::String& Msg);
bool Ctl3D();
// Left/Right the smaller/larger X, Top/Bottom the smaller/larger Y of the two cells.
fmx::TRect GridRect(const TGridCoord& Coord1, const TGridCoord& Coord2);
bool PointInGridRect(int32_t Col, int32_t Row, const fmx::TRect& Rect);
// The parts of the union of R1 and R2 outside their intersection, in up to four entries; entries
// not built keep what the caller put in them.
void XorRects(const fmx::TRectF& R1, const fmx::TRectF& R2, TXorRects& Rects);
// A * B / C in double precision; 1.0 when C is 0.
float LongMulDiv(float A, float B, float C);
// Inserts (Delta > 0) or removes (Delta < 0) entries at the end, then sets the entries after
// Index to Default. Every check runs before the array changes.
void ModifyExtents(TExtentsArray& Extents, int32_t Index, int32_t Delta, int32_t Default);
// Sets the count to NewSize; new entries take Default, kept entries keep their values.
void UpdateExtents(TExtentsArray& Extents, int32_t NewSize, int32_t Default);
// UpdateExtents for a descendant's own arrays.
void qvGridUpdateExtents(TExtentsArray& Extents, int32_t NewSize, int32_t Default);
// Takes the entry at array position FromIndex out and puts it back at ToIndex (positions, so a
// column or row index + 1); nothing on an empty array.
void MoveExtent(TExtentsArray& Extents, int32_t FromIndex, int32_t ToIndex);

// --- the grid ------------------------------------------------------------------------------------

class TqvCustomBaseGrid : public TqvScrollBox {
  QV_CLASS(TqvCustomBaseGrid, TqvScrollBox)
  explicit TqvCustomBaseGrid(fmx::TComponent* AOwner);
  ~TqvCustomBaseGrid() override;
  void BeforeDestruction() override;

  // --- public properties ------------------------------------------------------------------------
  int32_t InplaceCol() const { return FInplaceCol; }
  void SetInplaceCol(int32_t Value) { FInplaceCol = Value; }
  int32_t InplaceRow() const { return FInplaceRow; }
  void SetInplaceRow(int32_t Value) { FInplaceRow = Value; }
  bool EditorMode() const { return FEditorMode; }
  virtual void SetEditorMode(bool Value);
  // The total width of the columns with their lines, from the first range update on (5000 before).
  int32_t HorzScrollRange() const { return FMaxShortInt; }
  fmx::TAlphaColor FontColor() const { return FFontColor; }
  void SetFontColor(fmx::TAlphaColor Value) { FFontColor = Value; }
  fmx::TFont* Font() const { return FFont.Get(); }
  void SetFont(fmx::TFont* Value);
  int32_t PartialVisibleRowCount();
  int32_t VisibleRowCount();
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t Value);
  fmx::TBrush* AlternatingBrush() const { return FOddFill.Get(); }
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
  TFixedCellClickEvent OnFixedCellClick;

  // Width of the zone around a grid line in which a press starts sizing.
  int32_t SizingRange = 20;
  // Options added to BaseOptions while the component is in design mode (read by sizing).
  TGridOptions DesignOptionsBoost;
  // Every size change repaints the whole grid.
  bool VirtualView = false;

  // --- geometry (qvBaseGridGeometry.cpp) --------------------------------------------------------
  void CalcDrawInfo(TGridDrawInfo& DrawInfo);
  void CalcDrawInfoXY(TGridDrawInfo& DrawInfo, float UseWidth, float UseHeight);
  void CalcFixedInfo(TGridDrawInfo& DrawInfo);
  TGridCoord CalcMaxTopLeft(const TGridCoord& Coord, const TGridDrawInfo& DrawInfo);
  TGridCoord CalcCoordFromPoint(float X, float Y, const TGridDrawInfo& DrawInfo);
  fmx::TRectF CellRect(int32_t ACol, int32_t ARow);
  fmx::TRectF BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  void GridRectToScreenRect(const fmx::TRect& GridRect, fmx::TRectF& ScreenRect, bool IncludeLine);
  void InvalidateGridRect(const fmx::TRect& ARect);
  void ConvertGridToContentPoint(float& X, float& Y);
  void ConvertAbsToContentPoint(float& X, float& Y);
  void ConvertGridToContentRect(fmx::TRectF& R);
  void InvalidateContentRect(const fmx::TRectF& R);
  // The cell under a point; the row is -1 when the column is, and the other way round.
  TGridCoord MouseCoord(float X, float Y);

  // --- small operations -------------------------------------------------------------------------
  // True once the style has been applied (never False again).
  bool HandleAllocated() const { return FStyleApplied; }
  bool IsActiveControl();
  bool UseRightToLeftAlignment() const { return false; }
  void InvalidateGrid() { Invalidate(); }
  virtual void Invalidate();
  // The binding asks for the current column through it.
  fmx::TVarRec ObserverCurrent();

  // --- input (the framework's handlers) ---------------------------------------------------------
  void MouseDown(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void MouseMove(fmx::TShiftState Shift, float X, float Y) override;
  void MouseUp(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void KeyDown(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift) override;
  void DoExit() override;
  bool CanObserve(int ID) const override;
  void ObserverAdded(int ID, const fmx::IPtr<fmx::IObserver>& Observer) override;

 protected:
  friend class TInplaceEdit;
  friend class TqvBaseGridTestPeer;

  // --- properties for descendants ---------------------------------------------------------------
  int32_t ColCount() const { return FColCount; }
  void SetColCount(int32_t Value);
  int32_t RowCount() const { return FRowCount; }
  void SetRowCount(int32_t Value);
  int32_t FixedCols() const { return FFixedCols; }
  void SetFixedCols(int32_t Value);
  int32_t FixedRows() const { return FFixedRows; }
  void SetFixedRows(int32_t Value);
  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int32_t Value);
  bool GetTabStops(int32_t Index);
  int32_t GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int32_t Value);
  TGridOptions BaseOptions() const { return FBaseOptions; }
  void SetOptions(TGridOptions Value);
  int32_t LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int32_t Value);
  int32_t TopRow() const { return FTopLeft.Y; }
  void SetTopRow(int32_t Value);
  int32_t Col() const { return FCurrent.X; }
  int32_t Row() const { return FCurrent.Y; }
  void SetRow(int32_t Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value) { FScrollBars = Value; }
  TGridDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TGridDrawingStyle Value);
  fmx::TRect Selection() const { return GetSelection(); }
  fmx::TRect GetSelection() const;
  void SetSelection(const fmx::TRect& Value);
  int32_t VisibleColCount();
  float GridWidth();
  float GridHeight();
  // Per-index sizes; the setters are below with the overridable operations.
  float ColWidths(int32_t Index) { return GetColWidths(Index); }
  float RowHeights(int32_t Index) { return GetRowHeights(Index); }
  bool TabStops(int32_t Index) { return GetTabStops(Index); }
  void SetRowHeights(int32_t Index, float Value);
  // The pointer's interaction state (sizing, moving, selecting).
  TGridState GridState() const { return FGridState; }
  // The brush of the grid lines (the style's "LineFill" once applied).
  fmx::TBrush* LineFill() const { return FLineFill.Get(); }
  // The corner of the selection opposite the current cell.
  TGridCoord Anchor() const { return FAnchor; }
  // Store the current cell, the anchor or the top-left cell as given, with none of the moves,
  // scrolling, repaints or hooks of MoveCurrent, MoveAnchor and MoveTopLeft: for a descendant
  // whose rows follow a model of its own (the data grid's record window) and that repaints itself.
  void StoreCurrent(const TGridCoord& Value) { FCurrent = Value; }
  void StoreAnchor(const TGridCoord& Value) { FAnchor = Value; }
  void StoreTopLeft(const TGridCoord& Value) { FTopLeft = Value; }

  // --- overridable operations -------------------------------------------------------------------
  virtual void FontChanged(fmx::TObject* Sender);
  virtual void DoMinButtonClick(fmx::TObject* Sender) {}
  virtual void DoMaxButtonClick(fmx::TObject* Sender) {}
  virtual void DoHMinButtonClick(fmx::TObject* Sender) {}
  virtual void DoHMaxButtonClick(fmx::TObject* Sender) {}
  virtual void SetColWidths(int32_t Index, float Value);
  virtual void SetTabStops(int32_t Index, bool Value);
  virtual void UpdateSelection(bool Value) = 0;
  virtual void ApplyStyleLookupToVScrollBar(fmx::TObject* Sender);
  virtual void ApplyStyleLookupToHScrollBar(fmx::TObject* Sender);
  virtual void DoContentPaint(fmx::TObject* Sender, fmx::TCanvas* Canvas, const fmx::TRectF& ARect);
  virtual void DoAfterContentPaint() { ShowCurrentControl(); }
  // Paints the cells; the content paint passes -1.
  virtual void PaintToCanvas(fmx::TCanvas* Canvas, int32_t Value) = 0;
  // Called after a column width changed, with the width as given.
  virtual void UpdateTColumnWidth(int32_t Index, float Value) {}
  virtual float EffectiveHScrollRange() { return static_cast<float>(HorzScrollRange()); }
  // Called after every content paint.
  virtual void ShowCurrentControl() {}
  // Receives the horizontal scroll position.
  virtual void UpdateHScrollBar(int32_t Position) {}
  virtual float GetColWidths(int32_t Index);
  virtual float GetRowHeights(int32_t Index);
  virtual void SetCol(int32_t Value);
  virtual void CalcSizingState(float X, float Y, TGridState& State, int32_t& Index, float& SizingPos, float& SizingOfs,
                               TGridDrawInfo& FixedInfo);
  virtual TInplaceEdit* CreateEditor();
  virtual bool CanEditShow();
  virtual void FreeInplaceEditor();
  virtual void HideEdit();
  virtual void HideEditor(bool Value);
  virtual void ShowEditor();
  virtual void UpdateEdit();
  virtual void UpdateEditor();
  virtual void InvalidateEditor();
  virtual void ShowEditorChar(fmx::Char Ch);
  virtual void SelectionMoved(const fmx::TRect& OldSel);
  virtual void DrawCell(int32_t ACol, int32_t ARow, const fmx::TRectF& ARect, TGridDrawState AState,
                        fmx::TCanvas* Canvas) = 0;
  virtual void DrawCellBackground(const fmx::TRectF& ARect, fmx::TAlphaColor AColor, TGridDrawState AState,
                                  int32_t ACol, int32_t ARow) {}
  virtual void DrawCellHighlight(const fmx::TRectF& ARect, TGridDrawState AState, int32_t ACol, int32_t ARow) {}
  virtual bool SelectCell(int32_t ACol, int32_t ARow) { return true; }
  virtual void InvalidateCell(int32_t ACol, int32_t ARow, bool Value);
  virtual void InvalidateRow(int32_t ARow);
  virtual void InvalidateCol(int32_t ACol);
  virtual void DeleteColumn(int32_t ACol);
  virtual void DeleteRow(int32_t ARow);
  // A descendant may lower the width of a column being sized.
  virtual void LimitResizeWidth(int32_t ACol, float& AWidth) {}

  // --- dynamic hooks ----------------------------------------------------------------------------
  virtual void AdjustSize(int32_t Index, int32_t Amount, bool Rows);
  virtual bool CanEditModify() { return FCanEditModify; }
  virtual void FixedCellClick(int32_t ACol, int32_t ARow);
  virtual void SetEditText(int32_t ACol, int32_t ARow, const fmx::String& Value) {}
  virtual int32_t GetEditLimit() { return 0; }
  virtual fmx::String GetEditMask(int32_t ACol, int32_t ARow) { return {}; }
  virtual TEditStyle GetEditStyle(int32_t ACol, int32_t ARow) { return TEditStyle::esSimple; }
  virtual void ColumnMoved(int32_t FromIndex, int32_t ToIndex) {}
  virtual void RowMoved(int32_t FromIndex, int32_t ToIndex) {}
  virtual void SizeChanged(int32_t OldColCount, int32_t OldRowCount) {}
  virtual void TopLeftChanged();
  virtual void TimedScroll(TGridScrollDirection Direction);
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual bool BeginColumnDrag(int32_t& Origin, int32_t& Destination, const fmx::TPoint& MousePt) { return true; }
  virtual bool BeginRowDrag(int32_t& Origin, int32_t& Destination, const fmx::TPoint& MousePt) { return true; }
  virtual bool CheckColumnDrag(int32_t& Origin, int32_t& Destination, const fmx::TPoint& MousePt) { return true; }
  virtual bool CheckRowDrag(int32_t& Origin, int32_t& Destination, const fmx::TPoint& MousePt) { return true; }
  virtual bool EndColumnDrag(int32_t& Origin, int32_t& Destination, const fmx::TPoint& MousePt) { return true; }
  virtual bool EndRowDrag(int32_t& Origin, int32_t& Destination, const fmx::TPoint& MousePt) { return true; }
  virtual bool CanGridAcceptKey(fmx::Word Key, fmx::TShiftState Shift) { return true; }
  // Whether the key tables act on Key with Shift. KeyDown leaves Key as it came; a concrete grid
  // that keeps these keys from its form (Tab would move the focus on) consumes them itself.
  static bool IsGridKey(fmx::Word Key, fmx::TShiftState Shift);
  virtual bool CanEditAcceptKey(fmx::Char Key) { return true; }

  // --- framework overrides ----------------------------------------------------------------------
  void ApplyStyle() override;
  void FreeStyle() override;
  void Paint() override {}
  bool IsOpaque() override { return true; }

  // --- plain operations -------------------------------------------------------------------------
  void Initialize();
  // Structure (qvBaseGridExtents.cpp).
  void ChangeSize(int32_t NewColCount, int32_t NewRowCount);
  void MoveColumn(int32_t FromIndex, int32_t ToIndex);
  void MoveRow(int32_t FromIndex, int32_t ToIndex);
  void MoveAdjust(int32_t& CellPos, int32_t FromIndex, int32_t ToIndex);
  void MoveColRow(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show);
  // Scrolling (qvBaseGridScroll.cpp).
  void UpdateScrollRange();
  void UpdateScrollPos();
  void ModifyScrollBar(int32_t ScrollBar, int32_t ScrollCode, uint32_t Pos, bool UseRightToLeft);
  void MoveTopLeft(int32_t ALeft, int32_t ATop);
  void TopLeftMoved(const TGridCoord& OldTopLeft);
  void ClampInView(const TGridCoord& Coord);
  void ScrollData(int32_t DX, int32_t DY);
  void ScrollDataInfo(int32_t DX, int32_t DY, TGridDrawInfo& DrawInfo) {}
  // Current cell and selection (qvBaseGridKeys.cpp).
  void MoveCurrent(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show);
  void MoveAnchor(const TGridCoord& NewAnchor);
  void FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor);
  void CancelMode() {}
  // Pointer (qvBaseGridMouse.cpp).
  bool Sizing(float X, float Y);
  void DrawSizingLine(bool Show);
  void DrawMove() {}
  void TimerExpired(fmx::TObject* Sender);
  void ResizeCol(int32_t Index, float OldSize, float NewSize);
  void ResizeRow(int32_t Index, float OldSize, float NewSize);
  // Editor (qvBaseGridEditor.cpp).
  void UpdateText();
  void UpdateEditWithoutHiding();
  // Observers (qvBaseGridObservers.cpp).
  void ObserverToggle(const fmx::IPtr<fmx::IObserver>& AObserver, bool Value) {}
  // The binding steps: an edit starts (Delete, Shift+Insert), a pending edit is written (resets
  // the edit link and raises again when the write fails), the current row changed.
  void GridEditStartStep();
  void GridEditCommitStep();
  void PositionStep();
  void UpdateDesigner() {}
  void ChangeGridOrientation(bool RightToLeftOrientation) {}
  void MoveAndScroll() {}

 private:
  // --- fields -----------------------------------------------------------------------------------
  TGridCoord FAnchor;
  bool FCanEditModify = true;
  int32_t FColCount = 5;
  int32_t FDefaultColWidth = 64;
  int32_t FDefaultRowHeight = 21;
  TGridDrawingStyle FDrawingStyle = TGridDrawingStyle::gdsThemed;
  int32_t FFixedCols = 1;
  int32_t FFixedRows = 1;
  int32_t FFixedColor = static_cast<int32_t>(0xFF00000F);
  int32_t FGridLineWidth = 1;
  int32_t FRowCount = 5;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  TGridCoord FTopLeft;
  int32_t FMoveIndex = 0;
  int32_t FMovePos = 0;
  fmx::TPointF FHitTest;
  fmx::TComponentRef<TInplaceEdit> FInplaceEdit{this};
  int32_t FInplaceCol = 0;
  int32_t FInplaceRow = 0;
  int32_t FColOffset = 0;
  bool FDefaultDrawing = true;
  TExtentsArray FRowHeights;
  fmx::TAlphaColor FFontColor = 0xFF000000;
  bool FStyleApplied = false;
  int32_t FSizingIndex = 0;
  TExtentsArray FColWidths;
  int32_t FMaxShortInt = 5000;
  float FSizingPos = 0;
  float FSizingOfs = 0;
  TExtentsArray FTabStops;
  TGridState FGridState = TGridState::gsNormal;
  bool FSaveCellExtents = true;
  int32_t FInternalColor = 0;
  TGridDrawingStyle FInternalDrawingStyle = TGridDrawingStyle::gdsClassic;
  bool FSkipDoExit = false;
  fmx::TComponentRef<fmx::TTimer> FTimer{this};
  bool FEditorMode = false;
  TGridOptions FBaseOptions;
  TGridCoord FCurrent;
  fmx::TControl* FFocus = nullptr;
  fmx::TControl* FSelection = nullptr;
  fmx::TOwned<fmx::TBrush> FOddFill;
  fmx::TOwned<fmx::TBrush> FLineFill;
  fmx::TBrushObject* FOrigLineFill = nullptr;
  fmx::THeader* FHeader = nullptr;
  fmx::TOwned<fmx::TFont> FFont;
  fmx::TTrack* FVTrack = nullptr;
  fmx::TTrack* FHTrack = nullptr;
  fmx::TComponentRef<fmx::TLine> FSizingLine{this};

  // One step of the horizontal range update in the width W (UpdateScrollRange).
  void HorzRangeStep(float W, TScrollStyle Kept, const TGridCoord& Old);
  // The single-column pixel scroll of ModifyScrollBar.
  void PixelScroll(int32_t ScrollCode, uint32_t Pos, const TGridDrawInfo& DrawInfo);
  // Where cell Line starts on the axis (0 for scrolled-out cells and past the space).
  static float LinePos(const TGridAxisDrawInfo& AxisInfo, int32_t Line);
  // The pixels of cells Min .. Max on one axis; false when nothing of them is shown.
  static bool CalcAxis(const TGridAxisDrawInfo& AxisInfo, int32_t GridRectMin, int32_t GridRectMax, float& ScreenMin,
                       float& ScreenMax, bool IncludeLine);
  // The width of the text "0" on the grid's canvas (or the measurer without one).
  float DigitWidth();
  // The editor's Deselect (the editor's class is complete only in the editor's source).
  void InplaceDeselect();
  void SetExtent(TExtentsArray& Extents, int32_t Count, int32_t Default, int32_t Index, float Value, bool Columns);

  // The keys (qvBaseGridKeys.cpp): the action a key stands for, and the moves each action makes on
  // the target current cell and top-left cell, which KeyDown then clamps and takes.
  enum class TKeyAction {
    None,
    LineUp,
    LineDown,
    CellLeft,
    CellRight,
    PageUp,
    PageDown,
    LineStart,
    LineEnd,
    TabForward,
    TabBackward,
    EditorMode,  // the plain table
    ScrollUp,
    ScrollDown,
    PageLeft,
    PageRight,
    PageTop,
    PageBottom,
    GridStart,
    GridEnd  // with Ctrl
  };
  struct TKeyMove {
    TGridCoord Current, TopLeft;
    TGridDrawInfo DrawInfo;
    int32_t PageWidth = 1, PageHeight = 1;
  };
  static TKeyAction KeyAction(fmx::Word Key, fmx::TShiftState Shift);
  void DoKeyAction(TKeyAction Action, TKeyMove& M);
  // Steps Cell to the next tab stop (or back to the current column), one round at most.
  void TabSearch(TGridCoord& Cell, bool Backward);
};

// --- the in-place editor ---------------------------------------------------------------------------

// The edit the in-place editor stands on: the pack's plain edit.
using TInplaceEditBase = TqvEdit;

// The edit laid over the current cell while it is edited. It shares the navigation keys with its
// grid, asks the grid whether the cell may change, and hands its text to the grid's SetEditText
// when it leaves the cell.
class TInplaceEdit : public TInplaceEditBase {
  QV_CLASS(TInplaceEdit, TInplaceEditBase)
  // The owner must be a TqvCustomBaseGrid (EInvalidCast otherwise).
  explicit TInplaceEdit(fmx::TComponent* AOwner);

  TqvCustomBaseGrid* Grid() const { return FGrid; }
  void SetGrid(TqvCustomBaseGrid* Value) { FGrid = Value; }
  // The selection start at the end of the text, nothing selected.
  void Deselect();
  // Invisible; a focused editor gives the focus back to the grid.
  void Hide();
  void Invalidate() { Repaint(); }
  // Places the editor over the cell Loc and shows it (an empty Loc hides it).
  void Move(const fmx::TRectF& Loc) { InternalMove(Loc, true); }
  void UpdateLoc(const fmx::TRectF& Loc) { InternalMove(Loc, false); }

  void DblClick() override;
  void KeyDown(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift) override;
  void DoExit() override;
  fmx::String GetDefaultStyleLookupName() override { return u"editstyle"; }

  // True while the editor's own exit step runs.
  bool InDoExit = false;

 protected:
  virtual bool EditCanModify();
  // Called after each placement.
  virtual void BoundsChanged() {}
  // MaxLength from the grid's GetEditLimit.
  virtual void UpdateContents();
  void InternalMove(const fmx::TRectF& Loc, bool Redraw);

 private:
  friend class TqvCustomBaseGrid;
  // The keys (qvBaseGridEditor.cpp): what a key does with the grid, and the steps it runs.
  enum class TKeyAction { None, ToGrid, Tab, StartToGrid, EndToGrid, Insert, Delete, Escape, F2 };
  static TKeyAction KeyAction(fmx::Word Key);
  // False when the key ends there.
  bool DoKeyAction(TKeyAction Action, fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift);
  // The grid's KeyDown takes the key; the editor consumes it.
  void SendToGrid(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift);
  // The grid's key-down event, as if the grid had the key.
  void GridKeyEvent(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift);
  void EscapeKey(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift);
  void FilterChar(fmx::Char Typed, fmx::Char& KeyChar);
  // The selection at the start (or all of the text), at the end (or all of it).
  bool AtStart();
  bool AtEnd();
  TqvCustomBaseGrid* FGrid = nullptr;
};

}  // namespace qv
