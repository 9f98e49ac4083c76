// The layout grid: a data-aware grid that repeats one designed record panel once per record.
// The user designs a single panel (RecordPanel) by dropping controls on it; at run time the grid
// lays out ColCount x RowCount cells, fills them with the records of a data set (through a bind
// source over it and the grid's own data link) or of an object bind source, shows the live panel
// with its real controls only over the cell of the active record, and paints every other cell
// from hidden clones of the panel's controls loaded with that cell's record values.
//
// Cells are numbered from 0. In window mode (PaintOptions.PaintEfficiency = qvpeDefault) cell i
// shows buffer slot i of the data link; in all-records mode record TopRecNo + i. The scroll bars
// range over records, not pixels.
//
// Sources, one per topic: qvLayoutGrid.cpp (the class, construction, properties, streaming,
// realignment, the unit), qvLayoutGridParts.cpp (sub-objects and the record panel),
// qvLayoutGridGeometry.cpp (cells, hit test), qvLayoutGridData.cpp (data link, controller, record
// window and operations), qvLayoutGridScroll.cpp (scroll bars and record scrolling),
// qvLayoutGridCache.cpp (row bitmaps), qvLayoutGridStyle.cpp (style parts, indicator, selection),
// qvLayoutGridPaint.cpp (paint pipeline), qvLayoutGridClones.cpp (clones and values),
// qvLayoutGridContents.cpp (cell contents), qvLayoutGridInput.cpp (keyboard and mouse),
// qvLayoutGridTouch.cpp (touch tracking, inertia, gestures).
#pragma once

#include <set>
#include <vector>

#include "platform/data/DB.h"
#include "foundation/qvTypes.h"
#include "manager/qvManager.h"
#include "platform/rtl/Generics.h"
#include "scrollgrid/qvViewSource.h"
#include "scrollgrid/qvLayouts.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Header.h"
#include "platform/ui/InertialMovement.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"
#include "platform/ui/ObjectsExtra.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Timers.h"

namespace fmx {
class TBaseLinkingBindSource;
class TBaseObjectBindSource;
class TBindComponentDelegate;
class IScopeNavigator;
class IScopeEditor;
}  // namespace fmx

namespace qv {

class TqvDataGridController;
class TqvLayoutGrid;
class TqvLookupComboEdit;

// The unit: registers the record panel's class.
fmx::TUnit& Unit_qvLayoutGrid();
// Design-time registration; nothing to do at run time.
void Register();
// Registers the built-in style resource "VLFIREMONKEY" with the grid's indicator images, unless
// one of that name is registered already (the unit does it at start-up).
void RegisterLayoutGridResource();

// --- enumerations ----------------------------------------------------------------------------
enum class TqvLayoutGridOption : uint8_t {
  cgoIndicator,
  cgoRowSelect,
  cgoConfirmDelete,
  cgoAllowDelete,
  cgoCancelOnExit,
  cgoTabExitsOnLastCol,
  cgoAlternatingRow,
  cgoAllowControlClickWhenChangeRows,
  cgoCloneEffectsFromControl,
  cgoTransparentEditorsForInactiveCell,
  cgoTransparentEditorsForActiveCell
};
QV_ENUM(TqvLayoutGridOption, u"cgoIndicator", u"cgoRowSelect", u"cgoConfirmDelete", u"cgoAllowDelete",
        u"cgoCancelOnExit", u"cgoTabExitsOnLastCol", u"cgoAlternatingRow", u"cgoAllowControlClickWhenChangeRows",
        u"cgoCloneEffectsFromControl", u"cgoTransparentEditorsForInactiveCell", u"cgoTransparentEditorsForActiveCell")
// Stored as a 16-bit mask: bit n is option n.
using TqvLayoutGridOptions = fmx::TSet<TqvLayoutGridOption, 16>;
inline constexpr auto cgoIndicator = TqvLayoutGridOption::cgoIndicator;
inline constexpr auto cgoRowSelect = TqvLayoutGridOption::cgoRowSelect;
inline constexpr auto cgoConfirmDelete = TqvLayoutGridOption::cgoConfirmDelete;
inline constexpr auto cgoAllowDelete = TqvLayoutGridOption::cgoAllowDelete;
inline constexpr auto cgoCancelOnExit = TqvLayoutGridOption::cgoCancelOnExit;
inline constexpr auto cgoTabExitsOnLastCol = TqvLayoutGridOption::cgoTabExitsOnLastCol;
inline constexpr auto cgoAlternatingRow = TqvLayoutGridOption::cgoAlternatingRow;
inline constexpr auto cgoAllowControlClickWhenChangeRows = TqvLayoutGridOption::cgoAllowControlClickWhenChangeRows;
inline constexpr auto cgoCloneEffectsFromControl = TqvLayoutGridOption::cgoCloneEffectsFromControl;
inline constexpr auto cgoTransparentEditorsForInactiveCell = TqvLayoutGridOption::cgoTransparentEditorsForInactiveCell;
inline constexpr auto cgoTransparentEditorsForActiveCell = TqvLayoutGridOption::cgoTransparentEditorsForActiveCell;
// The options of a new grid ($069F).
inline constexpr uint64_t DefaultLayoutGridOptionBits = 0x069F;

enum class TqvLayoutGridOrientation : uint8_t { cgoVertical, cgoHorizontal };
QV_ENUM(TqvLayoutGridOrientation, u"cgoVertical", u"cgoHorizontal")
inline constexpr auto cgoVertical = TqvLayoutGridOrientation::cgoVertical;
inline constexpr auto cgoHorizontal = TqvLayoutGridOrientation::cgoHorizontal;

// Declared for a panel border; nothing depends on it.
enum class TqvLayoutGridBorder : uint8_t { gbNone, gbRaised };
QV_ENUM(TqvLayoutGridBorder, u"gbNone", u"gbRaised")

enum class TqvLayoutPanelLineStyle : uint8_t { cplsDefault, cplsDoubleLines };
QV_ENUM(TqvLayoutPanelLineStyle, u"cplsDefault", u"cplsDoubleLines")
inline constexpr auto cplsDefault = TqvLayoutPanelLineStyle::cplsDefault;
inline constexpr auto cplsDoubleLines = TqvLayoutPanelLineStyle::cplsDoubleLines;

enum class TqvPaintEfficiency : uint8_t { qvpeDefault, qvpeLoadAllRecordBuffers, qvpeLoadAllRecordBuffersAndCanvas };
QV_ENUM(TqvPaintEfficiency, u"qvpeDefault", u"qvpeLoadAllRecordBuffers", u"qvpeLoadAllRecordBuffersAndCanvas")
inline constexpr auto qvpeDefault = TqvPaintEfficiency::qvpeDefault;
inline constexpr auto qvpeLoadAllRecordBuffers = TqvPaintEfficiency::qvpeLoadAllRecordBuffers;
inline constexpr auto qvpeLoadAllRecordBuffersAndCanvas = TqvPaintEfficiency::qvpeLoadAllRecordBuffersAndCanvas;

// Which rectangle of a cell GetPanelBounds gives.
enum class TqvPanelBoundsType : uint8_t { pbtWholePanel, pbtWholeCellPanel, pbtInsidePanel };
QV_ENUM(TqvPanelBoundsType, u"pbtWholePanel", u"pbtWholeCellPanel", u"pbtInsidePanel")
inline constexpr auto pbtWholePanel = TqvPanelBoundsType::pbtWholePanel;
inline constexpr auto pbtWholeCellPanel = TqvPanelBoundsType::pbtWholeCellPanel;
inline constexpr auto pbtInsidePanel = TqvPanelBoundsType::pbtInsidePanel;

enum class TqvLayoutGridDrawOption : uint8_t { cgdoPaintControls, cgdoPaintLines };
QV_ENUM(TqvLayoutGridDrawOption, u"cgdoPaintControls", u"cgdoPaintLines")
using TqvLayoutGridDrawOptions = fmx::TSet<TqvLayoutGridDrawOption, 8>;
inline constexpr auto cgdoPaintControls = TqvLayoutGridDrawOption::cgdoPaintControls;
inline constexpr auto cgdoPaintLines = TqvLayoutGridDrawOption::cgdoPaintLines;

// Declared for applications; the grid itself does not use them.
enum class TqvTransparencyTypeForControls : uint8_t {
  ttcAlwaysTransparent,
  ttcWhenNonActive,
  ttcWhenNonActivePanel,
  ttcNever,
  ttcIgnore
};
QV_ENUM(TqvTransparencyTypeForControls, u"ttcAlwaysTransparent", u"ttcWhenNonActive", u"ttcWhenNonActivePanel",
        u"ttcNever", u"ttcIgnore")
enum class TqvLayoutGridKey : uint8_t {
  gkNull,
  gkEditMode,
  gkPriorTab,
  gkNextTab,
  gkLeft,
  gkRight,
  gkUp,
  gkDown,
  gkScrollUp,
  gkScrollDown,
  gkPageUp,
  gkPageDown,
  gkHome,
  gkEnd,
  gkInsert,
  gkAppend,
  gkDelete,
  gkCancel
};
QV_ENUM(TqvLayoutGridKey, u"gkNull", u"gkEditMode", u"gkPriorTab", u"gkNextTab", u"gkLeft", u"gkRight", u"gkUp",
        u"gkDown", u"gkScrollUp", u"gkScrollDown", u"gkPageUp", u"gkPageDown", u"gkHome", u"gkEnd", u"gkInsert",
        u"gkAppend", u"gkDelete", u"gkCancel")

// --- events ------------------------------------------------------------------------------------
class TqvCustomDrawControlAttributes;
// After a clone is made: the control on the panel, its clone, the bound field (or empty).
using TqvGridLayoutAfterCreateCloned = std::function<void(fmx::TObject* Sender, fmx::TFmxObject* OrigControl,
                                                          fmx::TFmxObject* CloneControl, const fmx::String& FieldName)>;
// For each clone painted in a cell.
using TqvOnCustomDrawControlEvent =
    std::function<void(fmx::TObject* Sender, TqvCustomDrawControlAttributes* CellAttributes)>;
using TPaintPanelEvent = std::function<void(TqvLayoutGrid* LayoutGrid, int32_t Index)>;

// --- sub-objects -------------------------------------------------------------------------------

// How the grid paints and scrolls. A change has no immediate effect: the grid reads the values
// when it needs them.
class TqvLayoutGridPaintOptions : public fmx::TPersistent {
  QV_CLASS(TqvLayoutGridPaintOptions, fmx::TPersistent)
  explicit TqvLayoutGridPaintOptions(TqvLayoutGrid* AGrid);
  ~TqvLayoutGridPaintOptions() override;

  bool BounceAtLimits() const { return FBounceAtLimits; }
  void SetBounceAtLimits(bool Value) { FBounceAtLimits = Value; }
  TqvPaintEfficiency PaintEfficiency() const { return FPaintEfficiency; }
  void SetPaintEfficiency(TqvPaintEfficiency Value) { FPaintEfficiency = Value; }
  bool SmoothScrolling() const { return FSmoothScrolling; }
  void SetSmoothScrolling(bool Value) { FSmoothScrolling = Value; }
  TqvGridTouchTracking TouchTracking() const { return FTouchTracking; }
  void SetTouchTracking(TqvGridTouchTracking Value) { FTouchTracking = Value; }
  TqvGridTouchTrackingAttributes* TouchTrackingAttributes() const { return FTouchTrackingAttributes; }
  bool RetinaQualityPaint() const { return FRetinaQualityPaint; }
  void SetRetinaQualityPaint(bool Value) { FRetinaQualityPaint = Value; }

  TqvLayoutGrid* Grid = nullptr;  // the owner, not owned

 private:
  bool FRetinaQualityPaint = true;
  bool FBounceAtLimits = true;
  TqvPaintEfficiency FPaintEfficiency = qvpeDefault;
  bool FSmoothScrolling = true;
  TqvGridTouchTracking FTouchTracking = ottDefaultTracking;
  fmx::TOwned<TqvGridTouchTrackingAttributes> FTouchTrackingAttributes;
};

// The grid lines. Each setter stores a new value and repaints the grid (UpdateGrid); LineColor 0
// takes the colour from the style.
class TqvLayoutGridLineAttributes : public fmx::TPersistent {
  QV_CLASS(TqvLayoutGridLineAttributes, fmx::TPersistent)
  explicit TqvLayoutGridLineAttributes(TqvLayoutGrid* AGrid);

  bool DataColLines() const { return FDataColLines; }
  void SetDataColLines(bool Value);
  bool DataRowLines() const { return FDataRowLines; }
  void SetDataRowLines(bool Value);
  bool HeaderColLines() const { return FHeaderColLines; }
  void SetHeaderColLines(bool Value);
  bool HeaderRowLines() const { return FHeaderRowLines; }
  void SetHeaderRowLines(bool Value);
  bool IndicatorRowLines() const { return FIndicatorRowLines; }
  void SetIndicatorRowLines(bool Value);
  bool IndicatorColLines() const { return FIndicatorColLines; }
  void SetIndicatorColLines(bool Value);
  float LineThickness() const { return FLineThickness; }
  void SetLineThickness(float Value);
  TqvLayoutPanelLineStyle IndicatorLineStyle() const { return FIndicatorLineStyle; }
  void SetIndicatorLineStyle(TqvLayoutPanelLineStyle Value);
  fmx::TAlphaColor LineColor() const { return FLineColor; }
  void SetLineColor(fmx::TAlphaColor Value);
  float LineOpacity() const { return FLineOpacity; }
  void SetLineOpacity(float Value);
  // Public, not streamed.
  TqvLayoutPanelLineStyle DataLineStyle() const { return FDataLineStyle; }
  void SetDataLineStyle(TqvLayoutPanelLineStyle Value);

  // Stored-when rules: written only when away from the creation value by more than 0.01.
  bool StoreLineThickness() const;
  bool StoreLineOpacity() const;
  TqvLayoutGrid* Grid() const { return FGrid; }

 private:
  void UpdateGrid();
  template <class V>
  void Change(V& Field, V Value);
  bool FDataColLines = true;
  bool FDataRowLines = true;
  bool FHeaderColLines = true;
  bool FHeaderRowLines = true;
  bool FIndicatorRowLines = true;
  bool FIndicatorColLines = true;
  float FLineThickness = 1.0f;
  float FLineOpacity = 0.5f;
  fmx::TAlphaColor FLineColor = 0;
  TqvLayoutPanelLineStyle FIndicatorLineStyle = cplsDefault;
  TqvLayoutPanelLineStyle FDataLineStyle = cplsDefault;
  TqvLayoutGrid* FGrid = nullptr;
};

// The record panel on which the user designs one record; created by its grid, which it keeps a
// reference to. Its style's background paints the grid's selection image.
class TqvLayoutPanel : public fmx::TPanel {
  QV_CLASS(TqvLayoutPanel, fmx::TPanel)
  // For the class registry (form files name the class); the grid makes its panel with the
  // linked constructor.
  explicit TqvLayoutPanel(fmx::TComponent* AOwner);
  static TqvLayoutPanel* CreateLinked(TqvLayoutGrid* DBCtrlGrid);

  fmx::String GetDefaultStyleLookupName() override { return u"panelstyle"; }
  // Paints the grid's selection part under the live panel.
  virtual void BackgroundPaint(fmx::TObject* Sender, fmx::TCanvas* Canvas, const fmx::TRectF& ARect);
  TqvLayoutGrid* ControlGrid() const { return FControlGrid; }

  void MouseDown(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;

 protected:
  void Notification(fmx::TComponent* AComponent, fmx::TOperation Operation) override;
  fmx::TRectF DoGetUpdateRect() override;
  void ApplyStyle() override;

 private:
  TqvLayoutGrid* FControlGrid = nullptr;
};

// The argument object of OnCustomDrawControl: one per grid, reused for every clone of every cell.
class TqvCustomDrawControlAttributes : public fmx::TObject {
  QV_CLASS(TqvCustomDrawControlAttributes, fmx::TObject)
  TqvCustomDrawControlAttributes() = default;

  TqvLayoutGrid* Grid() const { return FGrid; }
  void SetGrid(TqvLayoutGrid* V) { FGrid = V; }
  fmx::TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(fmx::TDataSet* V) { FDataSet = V; }
  int32_t DataIndex() const { return FDataIndex; }
  void SetDataIndex(int32_t V) { FDataIndex = V; }
  const fmx::TRectF& DrawRect() const { return FDrawRect; }
  void SetDrawRect(const fmx::TRectF& V) { FDrawRect = V; }
  const fmx::String& FieldName() const { return FFieldName; }
  void SetFieldName(const fmx::String& V) { FFieldName = V; }
  fmx::TStyledControl* Control() const { return FControl; }
  void SetControl(fmx::TStyledControl* V) { FControl = V; }
  // Spelled as the event's users know it.
  fmx::TStyledControl* CloneClontrol() const { return FCloneControl; }
  void SetCloneClontrol(fmx::TStyledControl* V) { FCloneControl = V; }
  const fmx::TValue& ColumnValue() const { return FColumnValue; }
  void SetColumnValue(const fmx::TValue& V) { FColumnValue = V; }
  fmx::TAlphaColor BackColor() const { return FBackColor; }
  void SetBackColor(fmx::TAlphaColor V) { FBackColor = V; }
  fmx::TAlphaColor FontColor() const { return FFontColor; }
  void SetFontColor(fmx::TAlphaColor V) { FFontColor = V; }
  fmx::TFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(fmx::TFontStyles V) { FFontStyle = V; }
  const fmx::String& FontFamily() const { return FFontFamily; }
  void SetFontFamily(const fmx::String& V) { FFontFamily = V; }
  float FontSize() const { return FFontSize; }
  void SetFontSize(float V) { FFontSize = V; }
  int32_t Row() const { return FRow; }
  void SetRow(int32_t V) { FRow = V; }
  int32_t Col() const { return FCol; }
  void SetCol(int32_t V) { FCol = V; }
  float Opacity() const { return FOpacity; }
  void SetOpacity(float V) { FOpacity = V; }
  bool DoDefaultDrawContents() const { return FDoDefaultDrawContents; }
  void SetDoDefaultDrawContents(bool V) { FDoDefaultDrawContents = V; }
  fmx::TCanvas* Canvas() const { return FCanvas; }

 private:
  friend class TqvLayoutGrid;
  TqvLayoutGrid* FGrid = nullptr;
  fmx::TDataSet* FDataSet = nullptr;
  int32_t FDataRow = 0;
  int32_t FDataCol = 0;
  int32_t FDataIndex = 0;
  fmx::TRectF FDrawRect;
  fmx::TStyledControl* FControl = nullptr;
  fmx::TStyledControl* FCloneControl = nullptr;
  fmx::String FFieldName;
  int32_t FRow = 0;
  int32_t FCol = 0;
  fmx::TValue FColumnValue;
  fmx::TAlphaColor FBackColor = 0;
  fmx::TAlphaColor FFontColor = 0;
  fmx::TFontStyles FFontStyle;
  fmx::String FFontFamily;
  float FFontSize = 0;
  float FOpacity = 0;
  bool FDoDefaultDrawContents = true;
  fmx::TCanvas* FCanvas = nullptr;
};

// One cached cell (or record) image.
class TqvPaintBitmap : public fmx::TObject {
  QV_CLASS(TqvPaintBitmap, fmx::TObject)
  TqvPaintBitmap() = default;
  ~TqvPaintBitmap() override;
  fmx::TOwned<fmx::TBitmap> bitmap;
  bool dirty = true;
};

// The grid's inertial calculator; the physics are the platform's.
class TqvLayoutAniCalculations : public TqvAniCalculations {
  QV_CLASS(TqvLayoutAniCalculations, TqvAniCalculations)
  explicit TqvLayoutAniCalculations(fmx::TPersistent* AOwner = nullptr) : TqvAniCalculations(AOwner) {}
  TqvLayoutGrid* Grid = nullptr;

 protected:
  void DoCalc(double DeltaTime, fmx::TPointD& NewPoint, fmx::TPointD& NewVelocity, bool& Done) override;
};

// The grid's data link: follows the bind source's data set, enters the grid in the manager's
// grid registry while the data set is open, and passes data-set changes and scrolls on.
// The question asked before Ctrl+Delete deletes the current record.
inline constexpr const char16_t* SDeleteRecordQuestion = u"Delete record?";

// --- the grid ----------------------------------------------------------------------------------
class TqvLayoutGrid : public TqvScrollBox, public IqvLayoutGridRefresh, public IqvViewSourceClient {
  QV_CLASS(TqvLayoutGrid, TqvScrollBox)
  enum class TDragListMode { dmNone, dmDrag, dmDragHorz, dmSwype };
  enum class TPanDirection { pdUndecided, pdHorizontal, pdVertical, pdArbitrary };

  explicit TqvLayoutGrid(fmx::TComponent* AOwner);
  ~TqvLayoutGrid() override;
  // Puts the live panel into the scrolled content, which the scroll box makes here.
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Loaded() override;

  // --- published settings ---------------------------------------------------------------------
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TqvLayoutGridPaintOptions* PaintOptions() const { return FPaintOptions; }
  int32_t IndicatorWidth() const { return FIndicatorWidth; }
  void SetIndicatorWidth(int32_t Value);
  TqvLayoutGridOptions Options() const { return FOptions; }
  void SetOptions(TqvLayoutGridOptions Value);
  int32_t GetColCount() const { return FColCount; }
  void SetColCount(int32_t Value);
  int32_t ColCount() const { return GetColCount(); }
  int32_t GetRowCount() const { return FRowCount; }
  void SetRowCount(int32_t Value);
  int32_t RowCount() const { return GetRowCount(); }
  fmx::TBaseLinkingBindSource* GetDataSource() const { return GetBindSource(); }
  void SetDataSource(fmx::TBaseLinkingBindSource* Value) { SetBindSource(Value); }
  TqvLayoutGridOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TqvLayoutGridOrientation Value);
  int32_t RowHeight() const { return FRowHeight; }
  void SetRowHeight(int32_t Value);
  int32_t ColWidth() const { return FColWidth; }
  void SetColWidth(int32_t Value);
  TqvLayoutGridLineAttributes* LineAttributes() const { return FLineAttributes; }
  bool ShowFocus() const { return FShowFocus; }
  void SetShowFocus(bool Value) { FShowFocus = Value; }

  fmx::TGestureEvent OnAfterGesture;
  TqvOnCustomDrawControlEvent OnCustomDrawControl;
  TqvGridLayoutAfterCreateCloned OnAfterCreateClonedControl;
  TPaintPanelEvent OnPaintPanel;

  // --- public properties ----------------------------------------------------------------------
  TqvLayoutPanel* RecordPanel() const { return FPanel; }
  int32_t GetRecordCount();
  int32_t RecordCount() { return GetRecordCount(); }
  TqvDataGridController* Controller() const;
  int32_t RelativeActiveRow() const { return fRelativeActiveRow; }
  void SetRelativeActiveRow(int32_t Value);
  fmx::TBaseLinkingBindSource* GetBindSource() const;
  void SetBindSource(fmx::TBaseLinkingBindSource* Value);
  fmx::TBaseLinkingBindSource* BindSource() const { return GetBindSource(); }
  fmx::TDataLink* DataLink() const { return FDataLink; }
  // The grid's connection to its bind source.
  TqvViewSource* ViewSource() const { return FSource; }
  int32_t GetRecNo();
  void SetRecNo(int32_t Value) { FRecNo = Value; }
  int32_t recNo() { return GetRecNo(); }
  float TopRowPixelOffset() const { return FTopRowPixelOffset; }
  void SetTopRowPixelOffset(float Value) { FTopRowPixelOffset = Value; }

  // The style has been applied.
  bool HandleAllocated() const { return FStyleApplied; }

  // --- geometry (qvLayoutGridGeometry.cpp) ----------------------------------------------------
  bool IsMultiGrid() const;
  bool IsVerticalGrid() const;
  bool IsIndicatorShowing() const;
  int32_t VisibleRecCount() const { return FRowCount * FColCount; }
  float GetEffectiveRowHeight() const;
  float GetEffectiveColWidth() const;
  void UpdateRowColCount();
  fmx::TRectF GetPanelBounds(int32_t Index, int32_t& Col, int32_t& Row, TqvPanelBoundsType PanelBoundsType) const;
  fmx::TRectF GetPanelPaintBounds(int32_t Index, int32_t& Col, int32_t& Row) const;
  fmx::TRectF GetPanelLineBounds(int32_t Index, int32_t& Col, int32_t& Row) const;
  fmx::TRectF GetIndicatorBounds(int32_t Index) const;
  float GetLineOffset() const;
  fmx::TRectF GetControlContentBounds(fmx::TStyledControl* Control);
  bool GetRelativeRecNoFromPoint(const fmx::TPointF& P, int32_t& RelRecNo) const;
  void ConvertGridToContentPoint(float& X, float& Y) const;
  void ConvertGridToContentRect(fmx::TRectF& R) const;
  void ConvertAbsToContentPoint(float& X, float& Y) const;
  void InvalidateContentRect(const fmx::TRectF& R);

  // --- data (qvLayoutGridData.cpp) ------------------------------------------------------------
  bool RecordCountIsValid() const;
  bool IsDataActive();
  bool IsDataSet();
  bool UseAdapter(fmx::TBaseObjectBindSource*& BindSource);
  bool LoadAllRecords() const;
  void UpdateTopRecNo(bool KeepRecInView);
  bool RecInView(int32_t ARecNo);
  void UpdateActive();
  void UpdateActiveRow();
  void UpdatePanelBounds();
  fmx::IPtr<fmx::IScopeNavigator> ScopeNavigator();
  fmx::IPtr<fmx::IScopeEditor> ScopeEditor();
  void DataDeleteRecord();
  bool InInsertStateButNotModified();
  bool InEditStateAndModified();
  // The controller's events.
  void OnEditingChanged(fmx::TObject* Sender);
  void OnDataChanged(fmx::TObject* Sender);
  void OnActiveChanged(fmx::TObject* Sender);
  void OnDataScrolled(fmx::TObject* Sender, int32_t Distance);
  // The connection's events (each data event once, whichever kind of source).
  void SourceActiveChanged(bool Active) override;
  void SourceDataChanged() override;
  void SourceScrolled(int Distance) override;
  void SourceEditingChanged() override;
  void SourceRecordChanged(fmx::TField* Field) override;
  // The 1-based number of the current record in either mode: the data set's RecNo, or the
  // object bind source's item index + 1 (recNo itself is 0-based there). The record window's
  // arithmetic counts with it.
  int32_t OneBasedRecNo();

  // --- clones (qvLayoutGridClones.cpp) --------------------------------------------------------
  void UpdateClones();
  bool ShortenAnimation(fmx::TFmxObject* AObject);
  bool GetBinding(fmx::TStyledControl* Control, fmx::String& AFieldName);
  void UpdateBinding(fmx::TStyledControl* Control, const fmx::String& FieldName) {}
  void SetBindingsActive(bool Value);
  void UpdateCloneData(fmx::TStyledControl* Control, const fmx::String& FieldName, fmx::TValue& Value);
  fmx::TValue GetValue(const fmx::String& AFieldName, bool UseFormatting, fmx::TFmxObject* Control);
  // The clone of a lookup combo edit of the panel: a new combo over the same lookup source.
  fmx::TStyledControl* CloneLookupComboEdit(TqvLookupComboEdit* C);
  // A control of the panel is being freed: its clones go with it.
  void CloneSourceFreed(fmx::TComponent* Source);

  // --- painting (qvLayoutGridPaint.cpp) -------------------------------------------------------
  void DrawPanelBackground(fmx::TCanvas* Canvas, const fmx::TRectF& Rect, int32_t ACol, int32_t ARow, bool Active);
  float GetEffectiveLineThickness() const;
  bool UseAlternatingRow(int32_t CurRelRow) const;
  // Cells are drawn into their own row bitmaps (at the bitmap's origin, scaled) with smooth
  // scrolling and in all-records mode, whose images are always cell-sized; else into the work
  // bitmap at their place in the grid.
  bool PaintsIntoRowBitmaps() const;
  // R cut to the cell being drawn on the work bitmap (R itself while none is).
  fmx::TRectF InWorkCell(const fmx::TRectF& R) const;

  // --- bitmap cache (qvLayoutGridCache.cpp) ---------------------------------------------------
  bool SetPaintBitmapSize(bool Force);
  void ClearPaintRowBitmap(fmx::TBitmap* Bitmap);
  void ResetBuffers();
  void ClearLayoutGrid();
  void PaintBitmapToRealCanvas(const fmx::TRectF& ARect = fmx::TRectF(), bool Unused = false);
  void DrawPaintBitmap(const fmx::TRectF& Src, const fmx::TRectF& Dst, fmx::TBitmap* Bitmap);
  void AdjustScale(fmx::TRectF& R) const;
  bool ShouldAdjustForRetina() const;
  fmx::TRectF AdjustRectForPaintRowBitmap(const fmx::TRectF& R) const;
  // The size of one row bitmap in device pixels.
  fmx::TSizeF RowBitmapSize() const;
  // All-records mode keeps images only for the records around the page, at most this many pages
  // of them: images of records farther away are released and drawn again when their record comes
  // back into view, so that memory does not grow with the record count.
  static constexpr int32_t AllRecordsBitmapPages = 4;
  void ReleaseFarBitmaps();
  // Marks the image of row bitmap ARow stale without making one.
  void MarkImageDirty(int32_t ARow);
  // The bytes of pixels the grid holds in its work bitmap and row bitmaps.
  int64_t CachedBitmapBytes() const;

  // --- style (qvLayoutGridStyle.cpp) ----------------------------------------------------------
  void GetIcons();
  void UpdateIconColors();
  fmx::TAlphaColor GetEffectiveIndicatorColor() const;
  void UpdateSelection(bool Unused);

  // --- scrolling (qvLayoutGridScroll.cpp) -----------------------------------------------------
  void UpdateScrollBar();
  int32_t ScrollBy(int32_t Distance);
  int32_t MoveBy(int32_t Distance);

  // --- keyboard and mouse (qvLayoutGridInput.cpp) ---------------------------------------------
  void SelectItemWithMouse(fmx::TObject* Sender);
  void SetPanelIndex(int32_t Index);
  // Whether cell Cell shows a record: a press on an empty cell selects nothing.
  bool CellHoldsRecord(int32_t Cell);

  // --- touch (qvLayoutGridTouch.cpp) ----------------------------------------------------------
  bool HasTouchTracking();
  void AniCalcNeeded();
  bool StartAniCalc(fmx::TMouseButton Button, fmx::TShiftState Shift, const fmx::TPointF& P, int32_t N);
  void AniMouseMove(fmx::TShiftState Shift, float X, float Y);
  void AniMouseUp(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y);
  // Starts a drag along one axis: bindings off, panel hidden, the active cell's image renewed.
  void BeginTouchDrag(bool Vertical);
  // The shortest wait between two repaints of a drag or glide, in milliseconds.
  static constexpr double ScrollViewRepaintMs = 26;
  void BeginTouchDragVert();
  void BeginTouchDragHorz();
  void AniCalcStart(fmx::TObject* Sender);
  void AniCalcChangeVert(fmx::TObject* Sender);
  void AniCalcChangeHorz(fmx::TObject* Sender);
  void AniCalcStop(fmx::TObject* Sender);
  void ProcessTouchDragVert(float Delta) { ProcessTouchDrag(true, Delta); }
  void ProcessTouchDragHorz(float Delta) { ProcessTouchDrag(false, Delta); }
  void ProcessTouchDrag(bool Vertical, float Delta);
  void EndTouchDragVert(bool Snap) { EndTouchDrag(true, Snap); }
  void EndTouchDragHorz(bool Snap) { EndTouchDrag(false, Snap); }
  void EndTouchDrag(bool Vertical, bool Snap);
  // A move the data refused during a drag or glide: the calculator stops where it is, the drag
  // ends without a snap, and the rest of the press is no drag.
  void AbandonTouchScroll();
  fmx::TPointF GetCurrentMousePt();
  void UpdateScrollViewPos(float Pos);
  bool InTouchScrolling() const { return InGesture || ScrollingActive; }
  bool InVertTouchScrolling() const { return InTouchScrolling() && TouchDragDirection == qvDraggingVertical; }
  bool InHorzTouchScrolling() const { return InTouchScrolling() && TouchDragDirection == qvDraggingHorizontal; }

  // --- the grid's row of virtual operations ---------------------------------------------------
  virtual void MouseDownForData(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y);
  virtual void DoAfterCreateClonedControl(fmx::TFmxObject* OrigControl, fmx::TFmxObject* CloneControl,
                                          const fmx::String& FieldName);
  virtual void BounceBack();
  virtual void DrawPanelLines(fmx::TCanvas* Canvas, int32_t PanelIndex, const fmx::TRectF& Rect, bool IsIndicator);
  virtual void MoveAndScroll(int32_t Distance);
  virtual void DrawIndicatorBackground(fmx::TCanvas* Canvas, int32_t PanelIndex);
  virtual void DrawBackground(const fmx::TRectF& Rect, fmx::TCanvas* Canvas);
  virtual void AdjustSize();
  virtual void PaintPanel(int32_t Index);
  virtual void DataSetChanged();
  virtual void DoContentPaint(fmx::TObject* Sender, fmx::TCanvas* Canvas, const fmx::TRectF& ARect);
  virtual void DrawPanelContents(fmx::TCanvas* Canvas, int32_t PanelIndex, TqvLayoutGridDrawOptions DrawOptions);
  virtual void DrawPanel(fmx::TCanvas* Canvas, int32_t PanelIndex, TqvLayoutGridDrawOptions DrawOptions);
  virtual void LinkActive(bool Value);
  virtual void SendMouseToControl(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y);
  virtual void Scroll(int32_t Distance);
  virtual void EditingChanged();
  virtual void DataChanged();
  virtual void AdjustCloneProps(fmx::TFmxObject* CloneControl, fmx::TFmxObject* OrigControl,
                                const fmx::String& FieldName);
  virtual void DoOnCustomDrawControl(TqvCustomDrawControlAttributes* DrawAttributes);
  virtual void Invalidate();
  void RefreshGrid() override;
  virtual void ReloadAllBitmaps(bool forceInactive);
  virtual void Tab(bool GoForward);
  // The back colour override that makes the pack's edits transparent: no alpha, yet not zero
  // (zero gives the colour back to the style).
  static constexpr fmx::TAlphaColor TransparentEditorBack = 0x00FFFFFF;
  static void MakeEditorTransparent(fmx::TFmxObject* C);
  // Milliseconds a tracked press waits before it selects its record (a drag may still start).
  static constexpr uint32_t ItemSelectDelay = 250;
  void SetUpItemSelectTimer();
  // Whether the form's focused edit has all its text selected (any other focus counts as so).
  bool FocusedTextWhollySelected();
  // Asks before a delete when the options say so; only OK lets it go ahead.
  bool ConfirmDelete();
  // The keys (qvLayoutGridInput.cpp): the action a key stands for; running it answers whether the
  // key was consumed.
  enum class TKeyAction {
    None,
    TabForward,
    TabBack,
    PageBack,
    PageForward,
    LastRecord,
    FirstRecord,
    SidewaysBack,
    SidewaysForward,
    LineBack,
    LineForward,
    DeleteRecord
  };
  static TKeyAction KeyAction(fmx::Word Key, fmx::TShiftState Shift);
  bool DoKeyAction(TKeyAction Action);
  bool MoveSideways(int32_t Dir);
  virtual fmx::TCanvas* GetPaintCanvas(int32_t ARow);
  virtual TqvPaintBitmap* GetPaintBitmap(int32_t ARow);
  virtual void DataInsertRecord();
  virtual void MoveToLastRow();
  virtual void MoveToFirstRow();
  virtual void MoveToNextRow();
  virtual void MoveToPriorRow();

  // --- input overrides (qvLayoutGridInput.cpp, qvLayoutGridTouch.cpp) -------------------------
  void MouseDown(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void MouseMove(fmx::TShiftState Shift, float X, float Y) override;
  void MouseUp(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void KeyDown(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift) override;
  void DialogKey(fmx::Word& Key, fmx::TShiftState Shift) override;
  void DoExit() override;
  void DoGesture(const fmx::TGestureEventInfo& EventInfo, bool& Handled) override;
  void CMGesture(fmx::TGestureEventInfo& EventInfo) override;

  fmx::String GetDefaultStyleLookupName() override { return u"gridstyle"; }

  // Streaming: the record panel's controls are written as the grid's children and read back
  // onto the panel; the panel itself and the clones are never written.
  void GetChildren(const fmx::TGetChildProc& Proc, fmx::TComponent* Root) override;
  fmx::TComponent* GetChildParent() override;

  void SetWidth(float Value) override;
  void SetHeight(float Value) override;

  // Public fields.
  bool AlternatingEven = false;
  fmx::TOwned<TqvCustomDrawControlAttributes> CustomDrawAttributes;

 protected:
  void Notification(fmx::TComponent* AComponent, fmx::TOperation Operation) override;
  void DoRemoveObject(fmx::TFmxObject* AObject) override;
  void DoRealign() override;
  void Resize() override;
  void ApplyStyle() override;
  void FreeStyle() override;
  float GetVertViewportSize() override;
  float GetHorzViewportSize() override;
  void HScrollChange(fmx::TObject* Sender) override;
  void VScrollChange(fmx::TObject* Sender) override;
  // The bars show the current record (or the top record) again.
  void BarChangeRefused(fmx::TScrollBar* Bar, bool Vertical) override;
  fmx::TRectF GetScrollingArea() override;
  void ContentAddObject(fmx::TFmxObject* AObject) override;
  void ContentInsertObject(int Index, fmx::TFmxObject* AObject) override;

  // The 0-based index of the record in cell 0 in all-records mode.
  int32_t GetTopRecNo() const { return TopRecNo; }

 private:
  // The fields, in the order of their declaration in the design; references into the applied
  // style are not owned.
  fmx::IPtr<fmx::IFMXSystemInformationService> FSystemInformationService;
  int32_t FRecNo = 0;
  fmx::TOwned<fmx::TBitmap> FPaintBitmap;
  bool FReadOnly = false;
  fmx::TOwned<TqvLayoutGridPaintOptions> FPaintOptions;
  int32_t OldRecNo = 0;
  std::vector<TqvPaintBitmap*> FPaintRowBitmaps;  // owned with their entries
  float ScalePaintBitmap = 1.0f;
  int32_t FTitleOffset = 0;
  TqvLayoutGridOptions FOptions;
  bool LastControllerActive = false;
  fmx::TOwned<TqvViewSource> FSource;
  fmx::TDataLink* FDataLink = nullptr;  // the connection's data link: the record window
  fmx::TComponentRef<TqvLayoutPanel> FPanel{this};
  int32_t FColCount = 1;
  int32_t FRowCount = 3;
  int32_t FColWidth = 0;
  int32_t FRowHeight = 0;
  TqvLayoutGridOrientation FOrientation = cgoVertical;
  bool FShowFocus = true;
  bool FClicking = false;
  int32_t FIndicatorWidth = 20;
  fmx::TOwned<fmx::TDictionary<fmx::TFmxObject*, fmx::TBindComponentDelegate*>> FBindLinkControls;
  fmx::TOwned<fmx::TDictionary<fmx::TFmxObject*, fmx::TFmxObject*>> FCloneControls;
  bool InHScrollChange = false;
  bool InVScrollChange = false;
  // True while the grid or the scroll box's realignment sets the bars' ranges and values: the
  // bars' change handlers then leave the record alone, since only a user's move of a bar moves it.
  bool FInBarLayout = false;
  bool FStyleApplied = false;
  fmx::TOwned<TqvLayoutGridLineAttributes> FLineAttributes;
  fmx::TRectangle* FBackground = nullptr;
  fmx::TSubImage* FBackgroundSubImage = nullptr;
  fmx::TStyleObject* FBackgroundStyleObject = nullptr;
  fmx::TOwned<fmx::TBrush> FBackgroundBrush;
  fmx::TOwned<fmx::TBrush> FBlackBrush;
  fmx::TFmxObject* FIndicatorBrowseBitmap = nullptr;
  fmx::TFmxObject* FIndicatorEditBitmap = nullptr;
  fmx::TComponentRef<fmx::TControl> ImageForIndicator{this};
  bool DirtyClones = false;
  std::vector<int32_t> CellsToRepaint;
  bool SkipDataPainting = false;
  bool DirtyPaint = false;
  // While a cell is drawn on the work bitmap: its rectangle there, which its background and lines
  // do not leave (empty otherwise).
  fmx::TRectF FWorkCellBounds;
  int32_t DirtyPaintScrollAmount = 0;
  bool RestoreTopRowPixelOffsetMode = false;
  float OrigDecelerationRate = 0;
  bool InUpdatingClones = false;
  float FTopRowPixelOffset = 0;
  int32_t DeltaRecordsInScroll = 0;
  bool LastGestureDirectionDown = false;
  bool ScrollingActive = false;
  TDragListMode FDragListMode = TDragListMode::dmNone;
  TqvTouchDragDirection TouchDragDirection = qvDraggingHorizontal;
  fmx::TPointF FPanPoint;
  bool InGesture = false;
  TPanDirection FPanDirection = TPanDirection::pdUndecided;
  bool FPanRefused = false;                  // the pan under way had a move refused
  fmx::TOwned<fmx::TTimer> ItemSelectTimer;  // unowned as a component: the grid frees it
  int32_t MouseDownRecNo = 0;
  fmx::TPointF MouseDownPt;
  fmx::TShiftState MouseDownShiftState;
  int32_t TopRecNo = 0;
  fmx::TOwned<TqvAniCalculations> FAniCalc;  // made when touch tracking is first needed
  float FScrollViewPos = 0;
  bool FScrollViewDirty = false;
  double FLastScrollViewTime = 0;
  fmx::TPointF MouseClickPrev;
  bool MouseClicked = false;
  float OrigHorzPos = 0;
  fmx::TPointD OrigAniPt;
  fmx::TControl* FFocus = nullptr;
  fmx::TControl* FSelection = nullptr;
  fmx::TOwned<fmx::TBrush> FOddFill;
  fmx::TOwned<fmx::TBrush> FLineFill;
  fmx::THeader* FHeader = nullptr;
  fmx::TFmxObject* FHeaderText = nullptr;
  int32_t fRelativeActiveRow = 0;
  bool InGridMouseDown = false;

  friend class TqvLayoutPanel;
  friend class TqvLayoutGridTestPeer;
  // The style parts the grid refers to are dropped when the style goes.
  void ClearStyleReferences();
  // The extra style of the indicator images, cloned from the built-in resource (owned by the
  // grid), when the scene's style has none.
  fmx::TComponentRef<fmx::TFmxObject> FExtraStyle{this};
  // The entries of FPaintRowBitmaps that hold a bitmap in all-records mode.
  std::set<int32_t> FAllocatedRows;
};

QV_ENUM(TqvLayoutGrid::TDragListMode, u"dmNone", u"dmDrag", u"dmDragHorz", u"dmSwype")
QV_ENUM(TqvLayoutGrid::TPanDirection, u"pdUndecided", u"pdHorizontal", u"pdVertical", u"pdArbitrary")

}  // namespace qv
