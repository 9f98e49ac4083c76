// Extents arrays (per-column widths, per-row heights, per-column tab stops) and the structure of
// the base grid: counts, fixed counts, default sizes, moving and deleting columns and rows.
#include "platform/rtl/Guards.h"
#include "platform/rtl/Math.h"
#include "scrollgrid/qvBaseGrid.h"

namespace qv {

using namespace fmx;

namespace {

// Element 0 holds the count and the values for index i sit at element i+1, so an array with count
// N has N+1 elements. An empty array counts as zero entries.
int32_t CountOf(const TExtentsArray& Extents) { return Extents.empty() ? 0 : Extents[0]; }

// Brings a non-empty array that is shorter than Count (counts changed before the style was
// applied) up to Count, so that no entry past its end is touched.
void EnsureCount(TExtentsArray& Extents, int32_t Count, int32_t Default) {
  // Only an array already in use is grown, and only when it is short. An empty array stays empty,
  // so the getters keep returning the default. Entries already present keep their values, and the
  // added ones get Default.
  if (!Extents.empty() && CountOf(Extents) < Count) UpdateExtents(Extents, Count, Default);
}

int32_t RoundToInt(float V) { return static_cast<int32_t>(fmx::Round(V)); }

}  // namespace

// --- unit routines ---------------------------------------------------------------------------------

void ModifyExtents(TExtentsArray& Extents, int32_t Index, int32_t Delta, int32_t Default) {
  // A zero Delta returns before the index check, so an out-of-range Index passes silently in that
  // case.
  if (Delta == 0) return;
  int32_t OldSize = CountOf(Extents);
  // Index may equal OldSize. UpdateExtents uses that to grow or shrink at the end.
  if (Index < 0 || Index > OldSize) InvalidOp(SIndexOutOfRange);
  // The sum is taken in 64 bits so that OldSize plus a large Delta cannot wrap before the range
  // checks below.
  int64_t NewSize = static_cast<int64_t>(OldSize) + Delta;
  if (NewSize < 0) InvalidOp(STooManyDeleted);
  if (NewSize >= MaxExtentsCount) InvalidOp(SGridTooLarge);
  // A count of zero leaves an empty vector rather than a lone count slot, so empty is the only
  // form an unused array takes.
  if (NewSize == 0) {
    Extents.clear();
    return;
  }
  // The extra element is the count slot. Example: OldSize 3, Index 3, Delta 2 gives NewSize 5 and
  // 6 elements. Elements 4 and 5 get Default, element 0 becomes 5, and elements 1 to 3 keep their
  // values.
  Extents.resize(static_cast<size_t>(NewSize) + 1);
  // Every element after Index up to the new count is set to Default. When shrinking at the end the
  // loop does not run, because Index+1 is then past NewSize.
  for (int64_t I = Index + 1; I <= NewSize; ++I) Extents[static_cast<size_t>(I)] = Default;
  Extents[0] = static_cast<int32_t>(NewSize);
  QV_ASSERT(Extents.size() == static_cast<size_t>(Extents[0]) + 1, "an extents array's count out of step with it");
}

void UpdateExtents(TExtentsArray& Extents, int32_t NewSize, int32_t Default) {
  // Resizes at the tail. Example: count 4 to 2 is Delta -2 at Index 4, which keeps elements 1 and
  // 2. A NewSize of 0 empties the array.
  int32_t OldSize = CountOf(Extents);
  ModifyExtents(Extents, OldSize, NewSize - OldSize, Default);
}

void qvGridUpdateExtents(TExtentsArray& Extents, int32_t NewSize, int32_t Default) {
  UpdateExtents(Extents, NewSize, Default);
}

void MoveExtent(TExtentsArray& Extents, int32_t FromIndex, int32_t ToIndex) {
  // Indices here are element positions starting at 1, so callers pass index+1. An array never
  // created has nothing to move.
  if (Extents.empty()) return;
  int32_t N = CountOf(Extents);
  if (FromIndex < 1 || FromIndex > N || ToIndex < 1 || ToIndex > N) InvalidOp(SIndexOutOfRange);
  // The value is lifted out, then the entries between the two positions shift one place toward
  // FromIndex. Example: values a,b,c,d moved from 1 to 3 become b,c,a,d.
  int32_t Value = Extents[FromIndex];
  if (FromIndex < ToIndex) {
    for (int32_t I = FromIndex; I < ToIndex; ++I) Extents[I] = Extents[I + 1];
  } else {
    for (int32_t I = FromIndex; I > ToIndex; --I) Extents[I] = Extents[I - 1];
  }
  Extents[ToIndex] = Value;
}

// --- per-index sizes -------------------------------------------------------------------------------

float TqvCustomBaseGrid::GetColWidths(int32_t Index) {
  // The default is returned for any index outside the grid and for any column the array does not
  // cover, including every column while the array is empty.
  if (Index < 0 || Index >= FColCount || Index >= CountOf(FColWidths)) return static_cast<float>(FDefaultColWidth);
  return static_cast<float>(FColWidths[Index + 1]);
}

float TqvCustomBaseGrid::GetRowHeights(int32_t Index) {
  if (Index < 0 || Index >= FRowCount || Index >= CountOf(FRowHeights)) return static_cast<float>(FDefaultRowHeight);
  return static_cast<float>(FRowHeights[Index + 1]);
}

bool TqvCustomBaseGrid::GetTabStops(int32_t Index) {
  // A column with no stored entry is a tab stop, matching the 1 that SetTabStops fills new entries
  // with.
  if (Index < 0 || Index >= FColCount || Index >= CountOf(FTabStops)) return true;
  return FTabStops[Index + 1] != 0;
}

void TqvCustomBaseGrid::SetExtent(TExtentsArray& Extents, int32_t Count, int32_t Default, int32_t Index, float Value,
                                  bool Columns) {
  // The first explicit size creates the array with the default in every entry. Until then all
  // getters report the default.
  if (Extents.empty()) UpdateExtents(Extents, Count, Default);
  if (Index < 0 || Index >= Count) InvalidOp(SIndexOutOfRange);
  EnsureCount(Extents, Count, Default);
  QV_ASSERT(CountOf(Extents) >= Count, "an extents array shorter than the grid's count");
  int32_t Old = Extents[Index + 1];
  // The new value is compared with the stored integer. If they are equal, the method returns
  // without any notification.
  if (Value == static_cast<float>(Old)) return;
  int32_t Stored = RoundToInt(Value);  // raises for a value no integer can hold, before any change
  // ResizeCol and ResizeRow run while the old value is still stored. They get both the old and the
  // new size.
  if (Columns) ResizeCol(Index, static_cast<float>(Old), Value);
  else ResizeRow(Index, static_cast<float>(Old), Value);
  // The array keeps the rounded value, while UpdateTColumnWidth receives the unrounded Value.
  Extents[Index + 1] = Stored;
  if (Columns) {
    UpdateTColumnWidth(Index, Value);
    ColWidthsChanged();
  } else {
    RowHeightsChanged();
  }
}

void TqvCustomBaseGrid::SetColWidths(int32_t Index, float Value) {
  SetExtent(FColWidths, FColCount, FDefaultColWidth, Index, Value, true);
}

void TqvCustomBaseGrid::SetRowHeights(int32_t Index, float Value) {
  SetExtent(FRowHeights, FRowCount, FDefaultRowHeight, Index, Value, false);
}

void TqvCustomBaseGrid::SetTabStops(int32_t Index, bool Value) {
  // A tab-stop array created here starts with every column as a stop, which matches the getter's
  // fallback.
  if (FTabStops.empty()) UpdateExtents(FTabStops, FColCount, 1);
  if (Index < 0 || Index >= FColCount) InvalidOp(SIndexOutOfRange);
  EnsureCount(FTabStops, FColCount, 1);
  FTabStops[Index + 1] = Value ? 1 : 0;
}

void TqvCustomBaseGrid::SetDefaultColWidth(int32_t Value) {
  // UpdateExtents to 0 empties the array and drops every per-column width, so all columns then
  // report the new default.
  if (!FColWidths.empty()) UpdateExtents(FColWidths, 0, 0);
  FDefaultColWidth = Value;
  ColWidthsChanged();
  Invalidate();
}

void TqvCustomBaseGrid::SetDefaultRowHeight(int32_t Value) {
  if (!FRowHeights.empty()) UpdateExtents(FRowHeights, 0, 0);
  FDefaultRowHeight = Value;
  RowHeightsChanged();
  Invalidate();
}

// --- counts ----------------------------------------------------------------------------------------

void TqvCustomBaseGrid::SetColCount(int32_t Value) {
  if (Value == FColCount) return;
  // The early return above compares the unclamped value. Any value below 1 then becomes 1, so the
  // grid keeps at least one column.
  if (Value < 1) Value = 1;
  // The fixed columns must stay below the count, so they shrink first. Example: 5 columns with 3
  // fixed and SetColCount(2) call SetFixedCols(1), then ChangeSize(2, rows).
  if (Value <= FFixedCols) SetFixedCols(Value - 1);
  ChangeSize(Value, FRowCount);
  if (FBaseOptions.Contains(TGridOption::goRowSelect)) {
    // Under row selection the anchor stays pinned to the last column, so the selection spans the
    // whole row.
    FAnchor.X = FColCount - 1;
    Invalidate();
  }
}

void TqvCustomBaseGrid::SetRowCount(int32_t Value) {
  if (Value == FRowCount) return;
  if (Value < 1) Value = 1;
  if (Value <= FFixedRows) SetFixedRows(Value - 1);
  ChangeSize(FColCount, Value);
}

void TqvCustomBaseGrid::SetFixedCols(int32_t Value) {
  if (Value == FFixedCols) return;
  if (Value < 0) InvalidOp(SIndexOutOfRange);
  // While loading the column count may be read later.
  if (Value >= FColCount && !IsLoading()) InvalidOp(SFixedColTooBig);
  FFixedCols = Value;
  Initialize();
  Invalidate();
}

void TqvCustomBaseGrid::SetFixedRows(int32_t Value) {
  if (Value == FFixedRows) return;
  if (Value < 0) InvalidOp(SIndexOutOfRange);
  // Unlike columns, rows get no exception while loading.
  if (Value >= FRowCount) InvalidOp(SFixedRowTooBig);
  FFixedRows = Value;
  Initialize();
  Invalidate();
}

void TqvCustomBaseGrid::ChangeSize(int32_t NewColCount, int32_t NewRowCount) {
  int32_t OldColCount = FColCount;
  int32_t OldRowCount = FRowCount;
  FColCount = NewColCount;
  FRowCount = NewRowCount;
  // Only a fixed count strictly above the new count is cut back, to one less than it.
  if (FFixedCols > NewColCount) FFixedCols = NewColCount - 1;
  if (FFixedRows > NewRowCount) FFixedRows = NewRowCount - 1;
  // Without a handle the extents arrays are not resized and nothing is notified. That is why the
  // arrays can be shorter than the counts and why EnsureCount exists.
  if (!HandleAllocated()) {
    // No geometry yet, but the current cell and the anchor stay inside the grid.
    for (TGridCoord* C : {&FCurrent, &FAnchor}) {
      C->X = std::min(C->X, FColCount - 1);
      C->Y = std::min(C->Y, FRowCount - 1);
    }
    return;
  }
  // Only arrays in use are resized. Added columns or rows take the defaults, and removed ones drop
  // off the end.
  if (!FColWidths.empty()) UpdateExtents(FColWidths, FColCount, FDefaultColWidth);
  if (!FTabStops.empty()) UpdateExtents(FTabStops, FColCount, 1);
  if (!FRowHeights.empty()) UpdateExtents(FRowHeights, FRowCount, FDefaultRowHeight);
  TGridCoord Target = FCurrent;
  if (Target.Y >= FRowCount) Target.Y = FRowCount - 1;
  if (Target.X >= FColCount) Target.X = FColCount - 1;
  if (Target != FCurrent) {
    // Moving with the anchor keeps the selection a single cell at the clamped position.
    MoveCurrent(Target.X, Target.Y, true, true);
    // A descendant's SelectCell may refuse the cell; the current cell still may not stay
    // outside the grid.
    if (FCurrent.X >= FColCount || FCurrent.Y >= FRowCount) FCurrent = Target;
    if (Target != FAnchor) MoveAnchor(Target);
  }
  QV_ASSERT(FCurrent.X < FColCount && FCurrent.Y < FRowCount, "the current cell outside the grid");
  QV_ASSERT(FColWidths.empty() || CountOf(FColWidths) == FColCount, "column widths out of step with the count");
  QV_ASSERT(FRowHeights.empty() || CountOf(FRowHeights) == FRowCount, "row heights out of step with the count");
  Invalidate();
  UpdateScrollRange();
  // SizeChanged receives the old counts, so a descendant can compare them with FColCount and
  // FRowCount.
  SizeChanged(OldColCount, OldRowCount);
}

// --- moves -----------------------------------------------------------------------------------------

void TqvCustomBaseGrid::MoveAdjust(int32_t& CellPos, int32_t FromIndex, int32_t ToIndex) {
  // Keeps a position on the same item after a move. The moved item jumps to ToIndex, and items
  // between shift one place toward FromIndex. Example: a move from 2 to 5 sends 2 to 5 and 4 to 3,
  // and leaves 6 unchanged. A move from 5 to 2 sends 3 to 4.
  if (CellPos == FromIndex) {
    CellPos = ToIndex;
  } else if (CellPos > std::min(FromIndex, ToIndex) - 1 && CellPos < std::max(FromIndex, ToIndex) + 1) {
    CellPos += FromIndex < ToIndex ? -1 : 1;
  }
}

void TqvCustomBaseGrid::MoveColumn(int32_t FromIndex, int32_t ToIndex) {
  if (FromIndex == ToIndex) return;
  if (FromIndex < 0 || FromIndex >= FColCount || ToIndex < 0 || ToIndex >= FColCount) InvalidOp(SIndexOutOfRange);
  // Each per-column array moves on its own: tab stops move also when no width was ever set.
  bool HasWidths = !FColWidths.empty();
  // Arrays in use are brought up to the count before the move. MoveExtent passes over an empty
  // one.
  EnsureCount(FColWidths, FColCount, FDefaultColWidth);
  EnsureCount(FTabStops, FColCount, 1);
  MoveExtent(FColWidths, FromIndex + 1, ToIndex + 1);
  MoveExtent(FTabStops, FromIndex + 1, ToIndex + 1);
  MoveAdjust(FCurrent.X, FromIndex, ToIndex);
  MoveAdjust(FAnchor.X, FromIndex, ToIndex);
  MoveAdjust(FInplaceCol, FromIndex, ToIndex);
  // Repaints the columns from the lower to the higher index, over row 0 to the visible row count.
  InvalidateGridRect({std::min(FromIndex, ToIndex), 0, std::max(FromIndex, ToIndex), VisibleRowCount()});
  ColumnMoved(FromIndex, ToIndex);
  // ColWidthsChanged runs only when a widths array existed before the move.
  if (HasWidths) ColWidthsChanged();
  UpdateEdit();
}

void TqvCustomBaseGrid::MoveRow(int32_t FromIndex, int32_t ToIndex) {
  if (FromIndex < 0 || FromIndex >= FRowCount || ToIndex < 0 || ToIndex >= FRowCount) InvalidOp(SIndexOutOfRange);
  bool HasHeights = !FRowHeights.empty();
  EnsureCount(FRowHeights, FRowCount, FDefaultRowHeight);
  // With equal indices MoveExtent leaves the array unchanged, so a move of a row onto itself still
  // runs the notifications below.
  MoveExtent(FRowHeights, FromIndex + 1, ToIndex + 1);
  MoveAdjust(FCurrent.Y, FromIndex, ToIndex);
  MoveAdjust(FAnchor.Y, FromIndex, ToIndex);
  MoveAdjust(FInplaceRow, FromIndex, ToIndex);
  RowMoved(FromIndex, ToIndex);
  if (HasHeights) RowHeightsChanged();
  UpdateEdit();
}

void TqvCustomBaseGrid::MoveColRow(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show) {
  MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

void TqvCustomBaseGrid::DeleteColumn(int32_t ACol) {
  // The column goes to the end and the count drops by one, so its width and tab stop fall off the
  // tail in ChangeSize. With a single column the count stays at 1, since SetColCount raises any
  // value below 1 to 1.
  MoveColumn(ACol, FColCount - 1);
  SetColCount(FColCount - 1);
}

void TqvCustomBaseGrid::DeleteRow(int32_t ARow) {
  MoveRow(ARow, FRowCount - 1);
  SetRowCount(FRowCount - 1);
}

}  // namespace qv
