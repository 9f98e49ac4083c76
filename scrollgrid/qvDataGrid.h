// The pack's data grid: shows a data set's records in rows and its fields in columns, paints its
// cells, and moves through the records with the keys, the mouse and the vertical scroll bar.
//
// The grid follows its data set through a data link whose window is as large as the rows that
// fit on screen: grid row FixedRows + i shows slot i of the window, so painting and every move
// cost only the visible rows. The vertical bar ranges over the records.
//
// Sources: qvDataGrid.cpp (columns, life cycle, options, values), qvDataGridData.cpp (data link,
// rows, moves, keys and mouse), qvDataGridPaint.cpp (painting), qvDataGridControls.cpp (control
// settings and cell controls).
#pragma once

#include "foundation/qvColumnTypes.h"
#include "platform/rtl/Units.h"
#include "scrollgrid/qvBaseGrid.h"
#include "foundation/qvDataGridControls.h"
#include "foundation/qvDataGridHelper.h"
#include "foundation/qvGridColumnItem.h"
#include "scrollgrid/qvViewSource.h"

namespace qv {

class TqvDataGrid;
class TqvDataGridController;
class TqvExportOptions;
enum class TqvGridExportType : uint8_t;

// Options of the data grid, by ordinal.
enum class TqvDataGridOption : uint8_t {
  dgoEditing,              // 0: cells may be edited
  dgoAlwaysShowEditor,     // 1
  dgoTitles,               // 2: a title row
  dgoIndicator,            // 3: an indicator column left of the data
  dgoColumnResize,         // 4: columns may be sized with the mouse
  dgoColLines,             // 5
  dgoRowLines,             // 6
  dgoRowSelect,            // 7: the whole current row is highlighted
  dgoAlwaysShowSelection,  // 8: the selection shows without the focus
  dgoConfirmDelete,        // 9
  dgoCancelOnExit,         // 10
  dgoMultiSelect,          // 11: Ctrl+click and Ctrl+Space select rows
  dgoTabs                  // 12
};
QV_ENUM(TqvDataGridOption, u"dgoEditing", u"dgoAlwaysShowEditor", u"dgoTitles", u"dgoIndicator", u"dgoColumnResize",
        u"dgoColLines", u"dgoRowLines", u"dgoRowSelect", u"dgoAlwaysShowSelection", u"dgoConfirmDelete",
        u"dgoCancelOnExit", u"dgoMultiSelect", u"dgoTabs")
using TqvDataGridOptions = TSet<TqvDataGridOption, 16>;

// The attributes a custom-draw handler may set for one cell (0 or empty: not set).
class TqvCustomDrawAttributes : public TPersistent {
  QV_CLASS(TqvCustomDrawAttributes, TPersistent)
  TAlphaColor BackColor = 0;
  TAlphaColor FontColor = 0;
  TFontStyles FontStyle;
  String FontFamily;
  Single FontSize = 0;
  void Clear();
};

using TqvCustomDrawCellEvent =
    std::function<void(TObject* Sender, class TqvGridColumn* Column, int32_t Row, TqvCustomDrawAttributes* Attributes)>;
using TqvExportColumnEvent = std::function<void(TObject* Sender, class TqvGridColumn* Column, bool& Include)>;
using TqvExportFormatEvent = std::function<void(TObject* Sender, class TqvGridColumn* Column, String& Text)>;

// Lines drawn between the data cells.
class TqvGridLineAttributes : public TPersistent {
  QV_CLASS(TqvGridLineAttributes, TPersistent)
  explicit TqvGridLineAttributes(TqvDataGrid* AGrid = nullptr) : FGrid(AGrid) {}
  void Assign(TPersistent* Source) override;
  bool DataRowLines() const { return FDataRowLines; }
  void SetDataRowLines(bool Value);
  bool DataColLines() const { return FDataColLines; }
  void SetDataColLines(bool Value);
  TAlphaColor LineColor() const { return FLineColor; }
  void SetLineColor(TAlphaColor Value);

 private:
  void Changed();
  TqvDataGrid* FGrid;
  bool FDataRowLines = true;
  bool FDataColLines = true;
  TAlphaColor FLineColor = 0xFFD0D0D0;
};

// One column of the grid.
class TqvGridColumn : public TqvColumnItem {
  QV_CLASS(TqvGridColumn, TqvColumnItem)
  explicit TqvGridColumn(TComponent* AOwner);

  TqvDataGrid* Grid() const { return FGrid; }
  // The column's value at the grid's current record; as text (its display text) when AsText.
  fmx::TValue GetFieldValue(bool AsText) const;
  // The width in characters of the grid's font (at least 1).
  int32_t GetCharWidth() const;
  // The class of the control that shows the column's cells (ReadOnly: for showing, not editing).
  fmx::TClass EffectiveControl(bool ReadOnly) const;
  TqvGridControlAttributes* ControlAttributes() const { return FControlAttributes.Get(); }
  void SetControlAttributes(TqvGridControlAttributes* Value) { FControlAttributes->Assign(Value); }

  bool UseAdapter(fmx::TBaseObjectBindSource*& Adapter) const override;
  fmx::TField* GetField() const override;
  TFmxObject* GetDataGrid() const override;
  void SetIndex(int32_t Value) override;
  int32_t GetIndex() const override;
  void Changed(bool AllItems) override;
  TPersistent* GetControlAttributes() const override { return FControlAttributes.Get(); }

 private:
  friend class TqvDataGrid;
  friend class TqvGridColumns;
  TqvDataGrid* FGrid = nullptr;
  fmx::TOwned<TqvGridControlAttributes> FControlAttributes;
};

// The grid's columns, in order; frees the columns it holds.
class TqvGridColumns {
 public:
  explicit TqvGridColumns(TqvDataGrid* AGrid) : FGrid(AGrid) {}
  ~TqvGridColumns();
  TqvDataGrid* Grid() const { return FGrid; }
  int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t Count() const { return GetCount(); }
  // Raises EListError outside 0..Count-1.
  TqvGridColumn* GetColumn(int32_t Index) const;
  TqvGridColumn* operator[](int32_t Index) const { return GetColumn(Index); }
  // A new column at the end (or at Index).
  TqvGridColumn* Add();
  TqvGridColumn* Insert(int32_t Index);
  void Delete(int32_t Index);
  void Clear();
  int32_t IndexOf(const TqvGridColumn* Column) const;
  void Move(int32_t FromIndex, int32_t ToIndex);
  // Only the visible columns, in order.
  std::vector<TqvGridColumn*> VisibleColumns() const;

 private:
  friend class TqvGridColumn;
  friend class TqvDataGrid;
  void Adopt(TqvGridColumn* Column, int32_t Index);
  void Forget(TqvGridColumn* Column);
  TqvDataGrid* FGrid;
  std::vector<TqvGridColumn*> FItems;
};

class TqvDataGrid : public TqvCustomBaseGrid, public IqvViewSourceClient {
  QV_CLASS(TqvDataGrid, TqvCustomBaseGrid)
  explicit TqvDataGrid(TComponent* AOwner);
  ~TqvDataGrid() override;
  void BeforeDestruction() override;
  void Loaded() override;

  static TqvDataGridOptions DefaultOptions() {
    return {
        TqvDataGridOption::dgoEditing,      TqvDataGridOption::dgoTitles,        TqvDataGridOption::dgoIndicator,
        TqvDataGridOption::dgoColumnResize, TqvDataGridOption::dgoColLines,      TqvDataGridOption::dgoRowLines,
        TqvDataGridOption::dgoTabs,         TqvDataGridOption::dgoConfirmDelete, TqvDataGridOption::dgoCancelOnExit};
  }

  // --- data --------------------------------------------------------------------------------------
  fmx::TBaseLinkingBindSource* GetDataSource() const { return FConnection ? FConnection->Source() : nullptr; }
  void SetDataSource(fmx::TBaseLinkingBindSource* Value);
  // The data link over a data set: a window of as many records as rows fit on screen.
  fmx::TDataLink* DataLink() const { return FDataLink; }
  // The grid's connection to its bind source.
  TqvViewSource* ViewSource() const { return FConnection; }
  fmx::TDataSet* GetDataSet() const;
  // True, with Source, when the rows come from an object bind source.
  bool UseAdapter(fmx::TBaseObjectBindSource*& Source) const;
  bool IsDataActive() const;
  int32_t DataCount() const { return GetRecordCount(); }
  int32_t GetRecordCount() const;
  // The current record's number from 1; 0 without records.
  int32_t GetRecNo() const;
  // The current record's index from 0 (-1 without records), and moving there.
  int32_t GetDataRecNo() const;
  void SetDataRecNo(int32_t Value);
  // The data row (slot of the record window) of grid row ARow; -1 for a title row.
  int32_t DbRow(int32_t ARow) const { return ARow - FixedRows(); }
  // The data row the current record shows on.
  int32_t GetSelectedDataRow() const;
  // Keeps the current record and shows it on data row ARow, as far as the records allow.
  void ScrollCurrentToRow(int32_t ARow);
  // The walk over all records (the export's): first, next, past the last.
  virtual void MoveToFirstRow();
  virtual void MoveToNextRow(bool Wrap);
  virtual void MoveToLastRow();
  bool DataEof() const;
  bool IsSequencable() const;
  // Sorts the data set by a field (its index routines).
  using TFmxObject::Sort;
  void Sort(const String& FieldName, bool Ascending);
  TqvBookmarkList* SelectedRows() const { return FSelectedRows; }
  // The field of grid column ACol's item, or nil.
  fmx::TField* GetFields(int32_t Index) const;
  int32_t FieldCount() const;

  // --- values -------------------------------------------------------------------------------------
  // The value of a field (or of the column at ACol) at data row ARow of the record window; -1 is
  // the current record. Empty for an unknown field, column or row.
  fmx::TValue GetValue(const String& FieldName, int32_t ARow) const;
  fmx::TValue GetValue(int32_t ACol, int32_t ARow) const;
  // The display text of column ACol at data row ARow (its display format applied).
  String GetDisplayText(int32_t ACol, int32_t ARow) const;

  // --- columns --------------------------------------------------------------------------------------
  TqvGridColumns* Columns() const { return FColumns; }
  int32_t GetColumnCount() const { return FColumns->GetCount(); }
  // The first column whose field name equals Name ignoring case, or nil.
  TqvGridColumn* ColumnByName(const String& Name) const;
  // Replaces the columns by one per field of the data set (or member of the adapter); the new
  // columns are stored in form files when AStored.
  void CreateDefaultGridColumns(bool AStored);
  // The grid column (from 0, fixed columns counted) of a column item, -1 when hidden; and back.
  int32_t GridColOf(const TqvGridColumn* Column) const;
  TqvGridColumn* ColumnOfGridCol(int32_t ACol) const;
  // The component the columns are named after (the grid; a hosting control may answer itself).
  virtual TComponent* GetNameComponent() { return this; }
  // Renames the columns after the name component (OldName: the name it had).
  void UpdateColumnNames(const String& OldName);
  void ReadColumns(fmx::TReader* Reader);
  void WriteColumns(fmx::TWriter* Writer);
  void DefineProperties(fmx::TFiler* Filer) override;
  // The grid's child controls; the columns travel as "StreamColumns", never as children.
  void GetChildren(const fmx::TGetChildProc& Proc, TComponent* Root) override;
  void SetName(const String& NewName) override;
  // Called by the columns when they change.
  void ColumnChanged(TqvGridColumn* Column, bool AllItems);

  // --- look ---------------------------------------------------------------------------------------------
  TqvDataGridOptions Options() const { return FOptions; }
  void SetOptions(TqvDataGridOptions Value);
  TqvGridLineAttributes* LineAttributes() const { return FLineAttributes; }
  void SetLineAttributes(TqvGridLineAttributes* Value) { FLineAttributes->Assign(Value); }
  void SetDataRowLines(bool Value) { FLineAttributes->SetDataRowLines(Value); }
  int32_t HeightRow() const { return DefaultRowHeight(); }
  void SetHeightRow(int32_t Value);
  fmx::TFont* TitleFont() const { return FTitleFont; }
  void SetTitleFont(fmx::TFont* Value) { FTitleFont->Assign(Value); }
  fmx::TFont* GetEffectiveTitleFont() const { return FTitleFont; }
  fmx::TTextAlign GetTitleAlign() const { return FTitleAlign; }
  void SetTitleAlign(fmx::TTextAlign Value);
  fmx::TFont* DataFont() const { return Font(); }
  TAlphaColor DataFontColor() const { return FontColor(); }
  TAlphaColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TAlphaColor Value);
  // The width of Text in the grid's font.
  float CanvasWidth(const String& Text) const;
  // Asks OnCustomDrawCell for the attributes of one cell; answers them (cleared first).
  TqvCustomDrawAttributes* PerformCustomDrawForCell(TqvGridColumn* Column, int32_t ARow, fmx::TCanvas* ACanvas);
  // Extra space above and below a row's text.
  virtual int32_t GetRowPadding() { return 0; }
  // While disabled the grid does not follow its data (a closed drop-down's grid).
  void SetDisableGridUpdates(bool Value);
  bool DisableGridUpdates() const { return FDisableGridUpdates; }
  // Lets a generated column's alignment be written to its field.
  bool WriteColumnAlignmentToField() const { return FWriteColumnAlignmentToField; }
  void SetWriteColumnAlignmentToField(bool Value) { FWriteColumnAlignmentToField = Value; }
  fmx::String GetDefaultStyleLookupName() override { return u"gridstyle"; }
  fmx::TBindingsList* FindBindingsList();

  // Recomputes rows and columns from the data and the size (the grid does it on every change).
  void UpdateRowCount();
  void UpdateScrollBar();
  void LayoutChanged();

  // --- input ----------------------------------------------------------------------------------------------
  void KeyDown(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift) override;
  void MouseDown(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  // A press on a data cell: its record becomes current (Ctrl with multi-select toggles it).
  virtual void MouseDownForData(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y);
  void MouseWheel(fmx::TShiftState Shift, int WheelDelta, bool& Handled) override;

  // --- cell editors ---------------------------------------------------------------------------------------
  // Asks a cell editor (an edit of the pack shown in the current cell) for its verdict on a key
  // and acts on it: the grid takes the key (and the editor not), the key is dropped, or the
  // editor keeps it. Answers the verdict; other controls keep every key.
  TqvGridKeyAction HandleCellEditorKey(fmx::TStyledControl* Editor, fmx::Word& Key, fmx::Char& KeyChar,
                                       fmx::TShiftState Shift);
  // The control shown over the current cell (a column's custom control), or nil.
  fmx::TStyledControl* CurrentCellControl() const { return FCellControl; }

  // --- export hooks ---------------------------------------------------------------------------------------
  virtual void DoExportColumn(TObject* Sender, TqvGridColumn* Column, bool& Include);
  virtual void DoExportSYLKFormat(TObject* Sender, TqvGridColumn* Column, String& Picture);
  virtual void DoExportFormat(TObject* Sender, TqvGridColumn* Column, String& Text);

  // --- export (qvDataGridExport.cpp) --------------------------------------------------------------
  // The export settings, made on first use; the Export* methods run their Save (an empty file name
  // keeps the stored one).
  TqvExportOptions* ExportOptions() const;
  void SetExportOptions(TqvExportOptions* Value);
  void ExportHtml(const String& FileName);
  void ExportText(const String& FileName);
  void ExportXml(const String& FileName);
  void ExportSylk(const String& FileName);
  void Export(const String& FileName, TqvGridExportType AType);

  TqvCustomDrawCellEvent OnCustomDrawCell;
  TqvExportColumnEvent OnExportColumn;
  TqvExportFormatEvent OnExportFormat;
  fmx::TNotifyEvent OnColEnter;
  fmx::TNotifyEvent OnCellClick;

  // Called by the data link.
  virtual void LinkActive(bool Value);
  void DataChanged();
  void DataScrolled(int32_t Distance);
  void RecordChanged(fmx::TField* Field);
  void EditingChanged();

 protected:
  void PaintToCanvas(fmx::TCanvas* Canvas, int32_t Value) override;
  void DrawCell(int32_t ACol, int32_t ARow, const fmx::TRectF& ARect, TGridDrawState AState,
                fmx::TCanvas* Canvas) override;
  void UpdateSelection(bool Value) override;
  void SetCol(int32_t Value) override;
  void VScrollChange(fmx::TObject* Sender) override;
  void HScrollChange(fmx::TObject* Sender) override;
  // The vertical bar shows the rows' first record again; the horizontal one the first column.
  void BarChangeRefused(fmx::TScrollBar* Bar, bool Vertical) override;
  float EffectiveHScrollRange() override;
  void UpdateHScrollBar(int32_t Position) override;
  void Resize() override;
  void DoRealign() override;
  void ApplyStyle() override;
  void ColWidthsChanged() override;
  // In-place editing writes through the fields.
  void SetEditText(int32_t ACol, int32_t ARow, const String& Value) override;
  void UpdateEditor() override;
  bool CanEditModify() override;
  // Places the current column's custom control over the current cell.
  void ShowCurrentControl() override;
  void Notification(TComponent* AComponent, fmx::TOperation Operation) override;
  void DrawTitleCell(fmx::TCanvas* Canvas, TqvGridColumn* Column, const fmx::TRectF& R);
  // The current row's indicator: an arrow in browse, the edit icon while the record is edited or
  // inserted.
  void DrawIndicatorCell(fmx::TCanvas* Canvas, int32_t ARow, const fmx::TRectF& R);
  void DrawDataCell(fmx::TCanvas* Canvas, TqvGridColumn* Column, int32_t ARow, const fmx::TRectF& R,
                    TGridDrawState AState);

 private:
  friend class TqvGridColumns;
  friend class TqvGridColumn;
  // The grid rows that fit on screen below the titles (at least 1).
  int32_t FittingDataRows();
  void FitRowsToClient();
  // The records on screen and the slot of the current one: the connection's record window.
  int32_t WindowCount() const;
  int32_t ActiveSlot() const;
  // The value of a field or member in a slot of the window.
  fmx::TValue SlotValue(const String& FieldName, int32_t Slot) const;
  // The connection's events, each once, for either kind of source.
  void SourceActiveChanged(bool Active) override;
  void SourceDataChanged() override { DataChanged(); }
  void SourceScrolled(int Distance) override { DataScrolled(Distance); }
  void SourceEditingChanged() override { EditingChanged(); }
  void SourceRecordChanged(fmx::TField* Field) override { RecordChanged(Field); }
  void SourceLayoutChanged() override { LayoutChanged(); }
  // Moves the current record by Distance records (through the data set or the adapter).
  void MoveRecords(int32_t Distance);
  // Text settings for a cell.
  void ApplyCellFont(fmx::TCanvas* Canvas, TqvGridColumn* Column, bool Title, const TqvCustomDrawAttributes* A);
  void SyncCurrentRow();
  void UpdateGridSize();
  // Whether the column's field may be written now.
  bool CanModifyColumn(TqvGridColumn* C) const;
  // The grid's options as the base grid's.
  void ApplyOptionsToBase();

  fmx::TOwned<TqvViewSource> FConnection;
  // The grids' extra style of the indicator icons, cloned from the built-in resource (owned by the
  // grid) when the scene's style has none.
  fmx::TComponentRef<fmx::TFmxObject> FExtraStyle{this};
  fmx::TDataLink* FDataLink = nullptr;  // the connection's data link
  fmx::TOwned<TqvGridColumns> FColumns;
  fmx::TOwned<TqvBookmarkList> FSelectedRows;
  fmx::TOwned<TqvGridLineAttributes> FLineAttributes;
  fmx::TOwned<TqvCustomDrawAttributes> FCustomDraw;
  fmx::TOwned<fmx::TFont> FTitleFont;
  TqvDataGridOptions FOptions = DefaultOptions();
  fmx::TTextAlign FTitleAlign = fmx::TTextAlign::Leading;
  TAlphaColor FSelectionColor = 0xFF3399FF;
  bool FDisableGridUpdates = false;
  bool FWriteColumnAlignmentToField = false;
  bool FDefaultColumns = false;  // the columns were made from the fields, not designed
  bool FLayoutLock = false;
  bool FSettingBar = false;
  fmx::TComponentRef<fmx::TStyledControl> FCellControl{this};  // the custom control shown in the current cell
  struct TExportOptionsDeleter {
    void operator()(TqvExportOptions* P) const;
  };
  mutable std::unique_ptr<TqvExportOptions, TExportOptionsDeleter> FExportOptions;
  // A cell editor whose keys the grid hears first, with the key handler it had before.
  struct THookedEditor {
    THookedEditor(TqvDataGrid* Grid, fmx::TStyledControl* AEditor, fmx::TKeyEvent APrevious)
        : Editor(Grid), Previous(std::move(APrevious)) {
      Editor = AEditor;
    }
    fmx::TComponentRef<fmx::TStyledControl> Editor;
    fmx::TKeyEvent Previous;
  };
  std::vector<std::unique_ptr<THookedEditor>> FHookedEditors;
};

// The unit's start-up: registers the grid's classes.
fmx::TUnit& Unit_qvDataGrid();

}  // namespace qv
