// The data grid's rows: the data link, the record window on screen, moving the current record
// (keys, mouse, wheel, the vertical bar) and the walk over all records.
#include "scrollgrid/qvDataGrid.h"

#include <algorithm>
#include <cmath>

#include "foundation/qvCommon.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Guards.h"
#include "foundation/qvEdit.h"

namespace qv {

using namespace fmx;

// --- reactions to the data -----------------------------------------------------------------------------------
void TqvDataGrid::LinkActive(bool Value) {
  if (Value && (FColumns->GetCount() == 0 || FDefaultColumns)) CreateDefaultGridColumns(false);
  if (!Value && FDefaultColumns) {
    TRestore Lock(FLayoutLock, true);
    FColumns->Clear();
  }
  if (!Value) FSelectedRows->Clear();
  LayoutChanged();
}

void TqvDataGrid::DataChanged() {
  if (FDisableGridUpdates) return;
  // The data set's window may have been rebuilt (First, Last, a post): rows and bar follow.
  UpdateRowCount();
  UpdateScrollBar();
  Invalidate();
}

void TqvDataGrid::DataScrolled(int32_t Distance) {
  if (FDisableGridUpdates) return;
  UpdateRowCount();
  UpdateScrollBar();
  Invalidate();
}

void TqvDataGrid::RecordChanged(TField* Field) {
  if (FDisableGridUpdates) return;
  InvalidateRow(Row());
}

void TqvDataGrid::EditingChanged() {
  if (FDisableGridUpdates) return;
  if (FixedCols() > 0) InvalidateCell(0, Row(), false);
}

void TqvDataGrid::SourceActiveChanged(bool Active) {
  if (!IsDestroying()) LinkActive(Active);
}

// --- the window on screen ---------------------------------------------------------------------------------------
// The connection's record window, for either kind of source.
int32_t TqvDataGrid::WindowCount() const { return FConnection->WindowCount(); }

int32_t TqvDataGrid::ActiveSlot() const { return FConnection->ActiveSlot(); }

// --- layout ------------------------------------------------------------------------------------------------------
int32_t TqvDataGrid::FittingDataRows() {
  const float H = ClientHeight() > 0 ? ClientHeight() : Height();
  const float Line =
      BaseOptions().Contains(TGridOption::goHorzLine) || BaseOptions().Contains(TGridOption::goFixedHorzLine)
          ? static_cast<float>(GridLineWidth())
          : 0.0f;
  const float RowH = static_cast<float>(DefaultRowHeight()) + Line;
  const float Titles = FOptions.Contains(TqvDataGridOption::dgoTitles) ? RowH : 0.0f;
  // Only rows shown whole count (the last one's line may fall outside): the window's records are
  // the rows the current record may stand on, and it must never stand on a row cut off.
  return std::max<int32_t>(1, static_cast<int32_t>(std::floor((H - Titles + Line) / RowH)));
}

void TqvDataGrid::UpdateGridSize() {
  const int32_t WantFixedCols = FOptions.Contains(TqvDataGridOption::dgoIndicator) ? 1 : 0;
  const int32_t WantFixedRows = FOptions.Contains(TqvDataGridOption::dgoTitles) ? 1 : 0;
  const std::vector<TqvGridColumn*> Visible = FColumns->VisibleColumns();
  const int32_t DataRows = FDisableGridUpdates ? 1 : std::max(1, FConnection->WindowCount());
  const int32_t NewCols = WantFixedCols + std::max<int32_t>(1, static_cast<int32_t>(Visible.size()));
  const int32_t NewRows = WantFixedRows + DataRows;
  // Counts first when they grow, fixed counts first when they shrink: a fixed count must stay
  // below its count.
  if (NewCols > ColCount()) SetColCount(NewCols);
  if (NewRows > RowCount()) SetRowCount(NewRows);
  if (FixedCols() != WantFixedCols) SetFixedCols(WantFixedCols);
  if (FixedRows() != WantFixedRows) SetFixedRows(WantFixedRows);
  if (NewCols != ColCount()) SetColCount(NewCols);
  if (NewRows != RowCount()) SetRowCount(NewRows);
  if (WantFixedCols > 0) SetColWidths(0, 12);
  // Grid column G shows visible column G - FixedCols: the counts must agree, or cells would show
  // the wrong column's data.
  QV_ASSERT(
      ColCount() == NewCols && RowCount() == NewRows && FixedCols() == WantFixedCols && FixedRows() == WantFixedRows,
      "the data grid's cell counts out of step with its columns and records");
  for (size_t I = 0; I < Visible.size(); ++I) {
    const int32_t G = WantFixedCols + static_cast<int32_t>(I);
    const float W = static_cast<float>(std::max<int32_t>(0, Visible[I]->StoredWidth()));
    if (ColWidths(G) != W) SetColWidths(G, W);
  }
}

void TqvDataGrid::SyncCurrentRow() {
  int32_t R = FixedRows();
  if (!FDisableGridUpdates && WindowCount() > 0) R = FixedRows() + std::clamp(ActiveSlot(), 0, WindowCount() - 1);
  R = std::min(R, RowCount() - 1);
  TGridCoord Current{Col(), Row()}, NewAnchor = Anchor();
  if (Current.Y != R) {
    Current.Y = R;
    NewAnchor.Y = R;
  }
  if (Current.X < FixedCols()) Current.X = FixedCols();
  if (Current.X >= ColCount()) Current.X = ColCount() - 1;
  NewAnchor.X = BaseOptions().Contains(TGridOption::goRowSelect) ? ColCount() - 1 : Current.X;
  StoreCurrent(Current);
  StoreAnchor(NewAnchor);
  // Rows are the record window: the grid itself never scrolls vertically.
  if (TopRow() != FixedRows()) StoreTopLeft({LeftCol(), FixedRows()});
}

void TqvDataGrid::UpdateRowCount() {
  if (FLayoutLock) return;
  TRestore Lock(FLayoutLock, true);
  if (FConnection->Active() && !FDisableGridUpdates) FConnection->SetWindowSize(FittingDataRows());
  UpdateGridSize();
  SyncCurrentRow();
}

void TqvDataGrid::LayoutChanged() {
  if (IsDestroying() || FLayoutLock) return;
  UpdateRowCount();
  UpdateScrollRange();
  FitRowsToClient();
  UpdateScrollBar();
  Invalidate();
}

void TqvDataGrid::FitRowsToClient() {
  // Showing or hiding the horizontal bar, or new bounds, change the height the rows have.
  if (FConnection->Active() && !FDisableGridUpdates && FittingDataRows() != FConnection->WindowSize()) UpdateRowCount();
}

void TqvDataGrid::UpdateScrollBar() {
  if (!HandleAllocated() || FSettingBar) return;
  TScrollBar* Bar = VScrollBar();
  if (!Bar) return;
  TRestore Setting(FSettingBar, true);
  const int32_t Count = IsDataActive() ? GetRecordCount() : 0;
  const int32_t Shown = WindowCount();
  const int32_t Top = FConnection->WindowTop();
  Bar->SetMin(0);
  Bar->SetMax(static_cast<float>(std::max(Count, 1)));
  Bar->SetViewportSize(static_cast<float>(std::max(std::min(Shown, Count), 1)));
  Bar->SetValue(static_cast<float>(Top));
  Bar->SetVisible(Count > Shown);
}

void TqvDataGrid::VScrollChange(TObject* Sender) {
  // The bar ranges over records and its value is the window's first record: a dropped thumb
  // scrolls the rows to start there, and the current record follows only when the rows no longer
  // hold it (the connection's ScrollWindowTo). The content never moves with the bar.
  if (FSettingBar || !IsDataActive()) return;
  TScrollBar* Bar = VScrollBar();
  if (!Bar) return;
  const int32_t NewTop = static_cast<int32_t>(Round(Bar->Value()));
  if (NewTop != FConnection->WindowTop()) FConnection->ScrollWindowTo(NewTop);
}

void TqvDataGrid::BarChangeRefused(TScrollBar* Bar, bool Vertical) {
  if (Vertical) UpdateScrollBar();
  else UpdateScrollPos();
}

// The horizontal bar ranges over the columns' width in pixels with the shown part as its thumb;
// its values run from 0 to the range less the thumb, and the columns scroll whole: a value
// becomes the first scrolled column in proportion, and the first column the bar's value.
float TqvDataGrid::EffectiveHScrollRange() {
  TScrollBar* H = StyleHScrollBar();
  const float Range = static_cast<float>(HorzScrollRange()) - (H ? H->ViewportSize() : 0.0f);
  return std::max(1.0f, Range);
}

void TqvDataGrid::UpdateHScrollBar(int32_t Position) {
  TScrollBar* H = StyleHScrollBar();
  if (!H || FSettingBar) return;
  TRestore Setting(FSettingBar, true);
  H->SetValue(static_cast<float>(Position));
}

void TqvDataGrid::HScrollChange(TObject* Sender) {
  // The content never moves with the bar: the cells scroll by columns.
  TScrollBar* H = StyleHScrollBar();
  if (FSettingBar || !H || !H->Visible()) return;
  const float Dropped = H->Value();
  ModifyScrollBar(0, 4, static_cast<uint32_t>(std::max<int64_t>(0, Round(Dropped))), true);
  // The thumb stays where it was dropped, whichever column that scrolled to.
  TRestore Setting(FSettingBar, true);
  H->SetValue(Dropped);
}

// --- rows and records ---------------------------------------------------------------------------------------------
int32_t TqvDataGrid::GetRecordCount() const { return FConnection->RecordCount(); }

int32_t TqvDataGrid::GetRecNo() const { return FConnection->RecNo(); }

int32_t TqvDataGrid::GetDataRecNo() const { return GetRecNo() - 1; }

void TqvDataGrid::SetDataRecNo(int32_t Value) { FConnection->SetRecNo(Value + 1); }

int32_t TqvDataGrid::GetSelectedDataRow() const { return DbRow(Row()); }

void TqvDataGrid::ScrollCurrentToRow(int32_t ARow) {
  TDataSet* D = GetDataSet();
  if (!D || !FDataLink->Active() || ARow < 0) return;
  const int32_t Cur = FDataLink->ActiveRecord();
  if (Cur == ARow) return;
  // Walk back ARow records and forward again: the window then starts ARow records above the
  // current one (or at the first record).
  D->DisableControls();
  TScopeExit Enable([D] { D->EnableControls(); });
  const int32_t Back = D->MoveBy(-ARow);
  D->MoveBy(-Back);
}

void TqvDataGrid::MoveToFirstRow() { FConnection->First(); }

void TqvDataGrid::MoveToNextRow(bool Wrap) {
  FConnection->Next();
  if (Wrap && FConnection->Eof()) FConnection->First();
}

void TqvDataGrid::MoveToLastRow() { FConnection->Last(); }

bool TqvDataGrid::DataEof() const { return FConnection->Eof(); }

bool TqvDataGrid::IsSequencable() const { return FConnection->IsObjectSource() || GetDataSet() != nullptr; }

void TqvDataGrid::Sort(const String& FieldName, bool Ascending) {
  TDataSet* D = GetDataSet();
  if (!D || !D->FindField(FieldName)) return;
  qvDataSetSort(D, FieldName, !Ascending, true);
  FSelectedRows->Refresh();
  LayoutChanged();
}

void TqvDataGrid::MoveRecords(int32_t Distance) { FConnection->MoveBy(Distance); }

// --- keys and mouse --------------------------------------------------------------------------------------------------
void TqvDataGrid::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  // The base grid leaves the keys it moved by for its descendants to see; the data grid keeps
  // them from its form, which would take Tab on to the next control.
  auto Inherited = [&] {
    TqvCustomBaseGrid::KeyDown(Key, KeyChar, Shift);
    if (IsGridKey(Key, Shift)) Key = 0;
  };
  // Keys move the records even while the grid does not follow them on screen (a closed
  // drop-down's grid still moves its lookup source).
  if (!IsDataActive()) {
    Inherited();
    return;
  }
  const bool Ctrl = Shift.Contains(ssCtrl);
  const int32_t Page = std::max(1, WindowCount() - 1);
  switch (Key) {
    case vkUp:
      MoveRecords(-1);
      break;
    case vkDown:
      MoveRecords(1);
      break;
    case vkPrior:
      MoveRecords(-Page);
      break;
    case vkNext:
      MoveRecords(Page);
      break;
    case vkHome:
      if (!Ctrl) {
        Inherited();
        return;
      }
      MoveToFirstRow();
      break;
    case vkEnd:
      if (!Ctrl) {
        Inherited();
        return;
      }
      MoveToLastRow();
      break;
    case vkSpace:
      if (!Ctrl || !FOptions.Contains(TqvDataGridOption::dgoMultiSelect)) {
        Inherited();
        return;
      }
      FSelectedRows->SetCurrentRowSelected(!FSelectedRows->CurrentRowSelected());
      break;
    default: {
      const int32_t OldCol = Col();
      Inherited();
      SyncCurrentRow();
      if (Col() != OldCol && OnColEnter) OnColEnter(this);
      return;
    }
  }
  Key = 0;
}

void TqvDataGrid::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TGridDrawInfo DI;
  CalcDrawInfo(DI);
  const TGridCoord Cell = CalcCoordFromPoint(X, Y, DI);
  TqvCustomBaseGrid::MouseDown(Button, Shift, X, Y);
  // The base grid may have moved its current row to the pressed one: rows follow the data.
  SyncCurrentRow();
  if (Button == TMouseButton::mbLeft && Cell.X >= FixedCols() && Cell.Y >= FixedRows() &&
      GridState() != TGridState::gsColSizing && GridState() != TGridState::gsRowSizing)
    MouseDownForData(Button, Shift, X, Y);
}

void TqvDataGrid::MouseDownForData(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TGridDrawInfo DI;
  CalcDrawInfo(DI);
  const TGridCoord Cell = CalcCoordFromPoint(X, Y, DI);
  if (Cell.X < FixedCols() || Cell.Y < FixedRows() || !IsDataActive()) return;
  const int32_t Target = DbRow(Cell.Y);
  if (Target >= WindowCount()) return;  // below the last record
  const int32_t OldCol = Col();
  if (Cell.X != Col()) {
    StoreCurrent({Cell.X, Row()});
    SyncCurrentRow();
  }
  MoveRecords(Target - ActiveSlot());
  if (Shift.Contains(ssCtrl) && FOptions.Contains(TqvDataGridOption::dgoMultiSelect))
    FSelectedRows->SetCurrentRowSelected(!FSelectedRows->CurrentRowSelected());
  SyncCurrentRow();
  Invalidate();
  if (Col() != OldCol && OnColEnter) OnColEnter(this);
  if (OnCellClick) OnCellClick(this);
}

void TqvDataGrid::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  if (Handled || !IsDataActive()) {
    TqvCustomBaseGrid::MouseWheel(Shift, WheelDelta, Handled);
    return;
  }
  // One notch (120) moves one record.
  const int32_t Steps = WheelDelta / 120 != 0 ? WheelDelta / 120 : (WheelDelta > 0 ? 1 : -1);
  MoveRecords(-Steps);
  Handled = true;
}

// --- editing -------------------------------------------------------------------------------------------------------
bool TqvDataGrid::CanModifyColumn(TqvGridColumn* C) const {
  TDataSet* D = GetDataSet();
  TField* F = C && FDataLink->Active() ? C->GetField() : nullptr;
  return F && D && D->CanModify() && !C->ReadOnly() && !F->ReadOnly() && !FDataLink->ReadOnly();
}

bool TqvDataGrid::CanEditModify() {
  return CanModifyColumn(ColumnOfGridCol(Col())) && TqvCustomBaseGrid::CanEditModify();
}

void TqvDataGrid::UpdateEditor() {
  TqvCustomBaseGrid::UpdateEditor();
  TInplaceEdit* Editor = InplaceEditor();
  if (!Editor) return;
  TqvGridColumn* C = ColumnOfGridCol(Col());
  TField* F = C && FDataLink->Active() ? C->GetField() : nullptr;
  Editor->SetText(F ? F->Text() : String());
  Editor->SetReadOnly(!CanEditModify());
  Editor->SelectAll();
}

void TqvDataGrid::SetEditText(int32_t ACol, int32_t ARow, const String& Value) {
  TqvGridColumn* C = ColumnOfGridCol(ACol);
  TField* F = C && FDataLink->Active() ? C->GetField() : nullptr;
  // Only the current record is edited, and only a changed text starts an edit.
  if (!F || DbRow(ARow) != FDataLink->ActiveRecord() || F->Text() == Value || !CanModifyColumn(C)) return;
  if (!FDataLink->Edit()) return;
  F->SetText(Value);
}

void TqvDataGrid::ShowCurrentControl() {
  TqvGridColumn* C = ColumnOfGridCol(Col());
  TStyledControl* Want = C && C->ControlType() == gdctCustomControl && WindowCount() > 0 ? C->CustomControl() : nullptr;
  if (FCellControl && FCellControl != Want) {
    FCellControl->SetVisible(false);
    FCellControl = nullptr;
  }
  if (!Want) return;
  const TRectF R = CellRect(Col(), Row());
  if (R.IsEmpty()) {
    Want->SetVisible(false);
    return;
  }
  if (Want->Parent() != this) Want->SetParent(this);
  Want->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  Want->SetVisible(true);
  FCellControl = Want;
  // The grid hears the editor's keys first, to act on its verdict.
  if (std::none_of(FHookedEditors.begin(), FHookedEditors.end(), [Want](const auto& H) { return H->Editor == Want; })) {
    TKeyEvent Previous = Want->OnKeyDown;
    FHookedEditors.push_back(std::make_unique<THookedEditor>(this, Want, Previous));
    Want->OnKeyDown = [this, Want, Previous](TObject* Sender, Word& Key, Char& KeyChar, TShiftState Shift) {
      if (Previous) Previous(Sender, Key, KeyChar, Shift);
      if (Key != 0 || KeyChar != 0) HandleCellEditorKey(Want, Key, KeyChar, Shift);
    };
  }
}

TqvGridKeyAction TqvDataGrid::HandleCellEditorKey(TStyledControl* Editor, Word& Key, Char& KeyChar, TShiftState Shift) {
  auto* E = dynamic_cast<TqvCustomEdit*>(Editor);
  if (!E) return gkaKeepkey;
  const TqvGridKeyAction Verdict = E->EvaluateKeyInGrid(Key, KeyChar, Shift);
  switch (Verdict) {
    case TqvGridKeyAction::gkaSendkeytogrid: {
      Word K = Key;
      Char Ch = KeyChar;
      KeyDown(K, Ch, Shift);
      Key = 0;
      KeyChar = 0;
      break;
    }
    case TqvGridKeyAction::gkaIgnorekey:
      Key = 0;
      KeyChar = 0;
      break;
    case TqvGridKeyAction::gkaKeepkey:
      break;
  }
  return Verdict;
}

void TqvDataGrid::SetCol(int32_t Value) {
  TqvCustomBaseGrid::SetCol(Value);
  SyncCurrentRow();
}

void TqvDataGrid::UpdateSelection(bool Value) {
  SyncCurrentRow();
  Invalidate();
}

}  // namespace qv
