// The pointer on the base grid: a press selects or edits a cell, a press by a header line sizes a
// column (in a fixed column, a row) and the release applies the size; a timer moves the anchor
// while a selecting press is held outside the wholly shown cells. Also the size and move hooks.
#include "foundation/qvCommon.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Guards.h"
#include "scrollgrid/qvBaseGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

namespace qv {

using namespace fmx;

namespace {

// Rounds through fmx::Round and narrows to float, so sizing positions and extents land on whole
// pixels.
float RoundF(double V) { return static_cast<float>(fmx::Round(V)); }

// Extents array helpers for AdjustSize: Amount entries of Default inserted at Index, or -Amount
// entries removed there; the later entries shift.
void ShiftExtents(TExtentsArray& Extents, int32_t Count, int32_t Index, int32_t Amount, int32_t Default) {
  // Slot 0 holds the entry count and the entries follow from slot 1; an empty array has no
  // entries, so there is nothing to shift.
  if (Extents.empty()) return;
  // When the stored count is below Count, UpdateExtents is called with Count and Default before
  // the insert or erase position is taken.
  if (Extents[0] < Count) UpdateExtents(Extents, Count, Default);
  // The 1 skips the count slot, so Index 0 addresses the first entry: Index 2 gives begin() + 3.
  auto At = Extents.begin() + 1 + Index;
  if (Amount > 0) Extents.insert(At, static_cast<size_t>(Amount), Default);
  else Extents.erase(At, At + (-Amount));
  int32_t NewCount = Count + Amount;
  // A count that drops to zero clears the array rather than keeping a lone count of 0, e.g. Count
  // 3 with Amount -3.
  if (NewCount == 0) Extents.clear();
  else Extents[0] = NewCount;
}

}  // namespace

// --- press, move, release ------------------------------------------------------------------------------

void TqvCustomBaseGrid::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // The editor is hidden before any handling, so no press leaves it over a cell that is about to
  // change.
  HideEdit();
  // A left double press only calls DblClick: no sizing, selection or editing follows.
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    DblClick();
  } else if (Button == mbLeft) {
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    // The sizing state, index, position and offset are written straight into the fields; a state
    // other than gsNormal means the press hit a sizing zone.
    CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, DrawInfo);
    if (FGridState != TGridState::gsNormal) {
      // A press by a line sizes; the scroll box does not start a drag.
      DrawSizingLine(true);
      return;
    }
    TGridCoord Cell = CalcCoordFromPoint(X, Y, DrawInfo);
    // A press on a fixed cell neither selects nor edits; the only action is recording a column
    // move, and only in a fixed row over a scrollable column.
    if (Cell.X < FFixedCols || Cell.Y < FFixedRows) {
      if (FBaseOptions.Contains(TGridOption::goColMoving) && Cell.Y >= 0 && Cell.Y < FFixedRows &&
          Cell.X >= FFixedCols) {
        FMoveIndex = Cell.X;
        FMovePos = Cell.X;
      }
    } else if (FBaseOptions.Contains(TGridOption::goEditing)) {
      // A press on the current cell opens the editor; a press on any other cell first commits the
      // pending edit, then moves the current cell.
      if (Cell == FCurrent) {
        ShowEditor();
      } else {
        bool RowChanged = Cell.Y != FCurrent.Y;
        // The commit runs before MoveCurrent, so the edit is stored against the old row; if the
        // update throws, the exception leaves here and the current cell stays where it was.
        GridEditCommitStep();
        MoveCurrent(Cell.X, Cell.Y, true, true);
        UpdateEdit();
        // The position link hears of the move only when the row changed, not for a move within a
        // row.
        if (RowChanged) PositionStep();
      }
      Click();
    } else {
      // gsSelecting lasts until MouseUp resets it; meanwhile the timer calls TimerExpired every 60
      // ms to move the anchor.
      FGridState = TGridState::gsSelecting;
      if (FTimer) {
        FTimer->SetInterval(60);
        FTimer->SetEnabled(true);
      }
      // With Shift held only the anchor moves, widening the selection from the unchanged current
      // cell.
      if (Shift.Contains(ssShift)) {
        MoveAnchor(Cell);
      } else {
        bool RowChanged = Cell.Y != FCurrent.Y;
        GridEditCommitStep();
        MoveCurrent(Cell.X, Cell.Y, true, true);
        if (RowChanged) PositionStep();
      }
    }
  }
  // Every press except one that starts sizing reaches the inherited handler.
  TqvScrollBox::MouseDown(Button, Shift, X, Y);
}

void TqvCustomBaseGrid::MouseMove(TShiftState Shift, float X, float Y) {
  // Sizing also returns true while any non-normal state is in progress, such as selecting; the
  // left-button test below keeps a drag from being treated as hovering.
  bool InZone = Sizing(X, Y);
  if (InZone && !Shift.Contains(ssLeft)) {
    SetCursor(crSizeWE);
    FSizingPos = X + FSizingOfs;
    DrawSizingLine(true);
    TqvScrollBox::MouseMove(Shift, X, Y);
    return;
  }
  // Only the sizing cursor is reset, so a cursor set elsewhere is left alone.
  if (!InZone && Cursor() == crSizeWE) SetCursor(crDefault);
  if (FGridState == TGridState::gsRowSizing) {
    // The position follows the pointer plus the offset taken at the press: a line at 120 pressed
    // at 118 gives offset 2, so the pointer at 150 puts the line at 152.
    FSizingPos = Y + FSizingOfs;
    DrawSizingLine(true);
  } else if (FGridState == TGridState::gsColSizing) {
    FSizingPos = X + FSizingOfs;
    DrawSizingLine(true);
  }
  TqvScrollBox::MouseMove(Shift, X, Y);
}

void TqvCustomBaseGrid::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // Every release ends the state, also when applying the size raises.
  TScopeExit EndState([this] { FGridState = TGridState::gsNormal; });
  if (FGridState == TGridState::gsRowSizing || FGridState == TGridState::gsColSizing) {
    bool Columns = FGridState == TGridState::gsColSizing;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    DrawSizingLine(false);
    const TGridAxisDrawInfo& Axis = Columns ? DrawInfo.Horz : DrawInfo.Vert;
    // Start is the leading edge of the sized cell: the fixed boundary plus each earlier shown cell
    // and its line. With FixedBoundary 64, FirstGridCell 1, FSizingIndex 3, extents 50 and 60 and
    // line width 1, Start is 64 + 51 + 61 = 176, and a line at 240 gives NewSize 64.
    double Start = Axis.FixedBoundary;
    for (int32_t I = Axis.FirstGridCell; I < FSizingIndex; ++I)
      Start += static_cast<double>(Axis.GetExtent(I)) + Axis.EffectiveLineWidth;
    float NewSize = static_cast<float>(FSizingPos - Start);
    // The zone at the client edge may name the cell after the last one: there is nothing to size.
    bool Valid = FSizingIndex >= 0 && FSizingIndex < (Columns ? FColCount : FRowCount);
    // A size of 1 or less, from dragging to or past the cell's start, applies nothing.
    if (Valid && NewSize > 1.0f) {
      if (Columns) {
        // Column widths pass through LimitResizeWidth before being stored; row heights are stored
        // as dragged.
        LimitResizeWidth(FSizingIndex, NewSize);
        SetColWidths(FSizingIndex, NewSize);
      } else {
        SetRowHeights(FSizingIndex, NewSize);
      }
      UpdateDesigner();
    }
    // The grid is repainted even when no size was applied, so the dragged line leaves no trace.
    Invalidate();
  }
  TqvScrollBox::MouseUp(Button, Shift, X, Y);
}

// --- sizing ----------------------------------------------------------------------------------------------

void TqvCustomBaseGrid::CalcSizingState(float X, float Y, TGridState& State, int32_t& Index, float& SizingPos,
                                        float& SizingOfs, TGridDrawInfo& FixedInfo) {
  // The outputs are reset first, so each early return reports no sizing.
  State = TGridState::gsNormal;
  Index = -1;
  TGridOptions Effective = FBaseOptions;
  // At design time DesignOptionsBoost is added to the grid's options.
  if (IsDesigning()) Effective = Effective + DesignOptionsBoost;
  bool ColSizing = Effective.Contains(TGridOption::goColSizing);
  bool RowSizing = Effective.Contains(TGridOption::goRowSizing);
  if (!ColSizing && !RowSizing) return;
  // Both axes' GridExtent are set to the rounded client size; the edge test at the end of Search
  // compares against it.
  FixedInfo.Vert.GridExtent = RoundF(ClientHeight());
  FixedInfo.Horz.GridExtent = RoundF(ClientWidth());

  auto Search = [&](const TGridAxisDrawInfo& Axis, float P, TGridState S) {
    float Line = Axis.FixedBoundary;
    float Range = Axis.EffectiveLineWidth;
    float Back = 0;
    // Lines thinner than SizingRange get a wider zone, shifted back by Back to centre it: if
    // SizingRange were 5 with line width 1, Back is Round(4) / 2 = 2 and the zone runs from Line -
    // 2 to Line + 3.
    if (Range < SizingRange) {
      Range = static_cast<float>(SizingRange);
      Back = static_cast<float>(static_cast<int64_t>(fmx::Round(SizingRange - Axis.EffectiveLineWidth)) / 2);
    }
    for (int32_t I = Axis.FirstGridCell; I < Axis.GridCellCount; ++I) {
      // Line now sits at the far edge of cell I, where its grid line starts.
      Line = static_cast<float>(static_cast<double>(Line) + Axis.GetExtent(I));
      // Lines past GridBoundary are not offered for sizing.
      if (Line > Axis.GridBoundary) break;
      if (Line - Back <= P && P <= Line - Back + Range) {
        State = S;
        SizingPos = RoundF(Line);
        // The offset is the pointer's distance from the line, so the drag keeps the line where it
        // was grabbed.
        SizingOfs = RoundF(static_cast<double>(Line) - P);
        Index = I;
        return;
      }
      Line += Axis.EffectiveLineWidth;
    }
    // When the grid ends exactly at the client edge, a zone Back wide left of that edge sizes too;
    // its index is the cell after the last wholly shown one, which MouseUp checks against the
    // count.
    if (Axis.GridBoundary == Axis.GridExtent && Axis.GridExtent - Back <= P && P <= Axis.GridExtent) {
      State = S;
      SizingPos = RoundF(Axis.GridExtent);
      SizingOfs = RoundF(static_cast<double>(Axis.GridExtent) - P);
      Index = Axis.LastFullVisibleCell + 1;
    }
  };

  // Column lines are sought only in the fixed rows right of the fixed columns, row lines only in
  // the fixed columns below the fixed rows; when both could apply, columns win and rows are not
  // tried.
  if (X > FixedInfo.Horz.FixedBoundary && ColSizing) {
    if (Y >= FixedInfo.Vert.FixedBoundary) return;
    Search(FixedInfo.Horz, X, TGridState::gsColSizing);
  } else if (Y > FixedInfo.Vert.FixedBoundary && RowSizing) {
    if (X >= FixedInfo.Horz.FixedBoundary) return;
    Search(FixedInfo.Vert, Y, TGridState::gsRowSizing);
  }
}

bool TqvCustomBaseGrid::Sizing(float X, float Y) {
  if (FGridState != TGridState::gsNormal) return true;
  // The state is computed into locals, so a hover test leaves the sizing fields untouched.
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  TGridState State;
  int32_t Index;
  float Pos, Ofs;
  CalcSizingState(X, Y, State, Index, Pos, Ofs, DrawInfo);
  return State != TGridState::gsNormal;
}

void TqvCustomBaseGrid::DrawSizingLine(bool Show) {
  if (!Show) {
    // Hiding keeps the line object for the next drag.
    if (FSizingLine) FSizingLine->SetVisible(false);
    return;
  }
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  if (FGridState != TGridState::gsColSizing) return;  // rows are sized without a line
  // The line is created once, parented to the grid and not stored; its height comes from
  // GridBoundary at creation, and later calls only move it.
  if (!FSizingLine) {
    FSizingLine = Create<TLine>(this);
    FSizingLine->SetStored(false);
    FSizingLine->SetLineType(TLineType::Left);
    FSizingLine->Stroke()->SetDash(TStrokeDash::Dot);
    FSizingLine->Stroke()->SetColor(FLineFill->Color());
    FSizingLine->SetParent(this);
    FSizingLine->SetBounds(FSizingPos, 0, 2.0f, DrawInfo.Vert.GridBoundary);
    FSizingLine->SetVisible(true);
  } else {
    FSizingLine->SetVisible(true);
    FSizingLine->Position()->SetPoint({FSizingPos, 0});
  }
}

// --- timed scroll ----------------------------------------------------------------------------------------

void TqvCustomBaseGrid::TimerExpired(TObject*) {
  // The timer keeps firing in other states but does nothing there.
  if (FGridState != TGridState::gsSelecting && FGridState != TGridState::gsRowMoving &&
      FGridState != TGridState::gsColMoving)
    return;
  TCustomForm* Form = qvGetParentForm(this);
  IPtr<IFMXMouseService> Mouse = TPlatformServices::Current().GetService<IFMXMouseService>();
  if (!Form || !Mouse) return;
  // The mouse position is carried from screen to form client coordinates and then to the grid's
  // own.
  TPointF P = AbsoluteToLocal(Form->ScreenToClient(Mouse->GetMousePos()));
  TGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  // The moving states end here; only selecting scrolls.
  if (FGridState != TGridState::gsSelecting) return;
  TGridScrollDirection Direction;
  // Each axis gets at most one direction per tick, but one horizontal and one vertical can combine
  // into a diagonal step.
  if (P.X < DrawInfo.Horz.FixedBoundary) Direction.Include(TGridScrollDirectionItem::sdLeft);
  else if (P.X > DrawInfo.Horz.FullVisBoundary) Direction.Include(TGridScrollDirectionItem::sdRight);
  if (P.Y < DrawInfo.Vert.FixedBoundary) Direction.Include(TGridScrollDirectionItem::sdUp);
  else if (P.Y > DrawInfo.Vert.FullVisBoundary) Direction.Include(TGridScrollDirectionItem::sdDown);
  if (!Direction.Empty()) TimedScroll(Direction);
}

void TqvCustomBaseGrid::TimedScroll(TGridScrollDirection Direction) {
  // The anchor moves by at most one cell per axis per tick and stays within the scrollable cells:
  // at X = FColCount - 1, sdRight leaves it unchanged, and with no change MoveAnchor is not
  // called.
  TGridCoord New = FAnchor;
  if (Direction.Contains(TGridScrollDirectionItem::sdLeft) && New.X > FFixedCols) --New.X;
  if (Direction.Contains(TGridScrollDirectionItem::sdRight) && New.X < FColCount - 1) ++New.X;
  if (Direction.Contains(TGridScrollDirectionItem::sdUp) && New.Y > FFixedRows) --New.Y;
  if (Direction.Contains(TGridScrollDirectionItem::sdDown) && New.Y < FRowCount - 1) ++New.Y;
  if (New != FAnchor) MoveAnchor(New);
}

// --- size and move hooks -------------------------------------------------------------------------------

void TqvCustomBaseGrid::ResizeCol(int32_t, float, float) { Invalidate(); }

// Sizing a row only repaints; the range and editor follow through RowHeightsChanged.
void TqvCustomBaseGrid::ResizeRow(int32_t, float, float) { Invalidate(); }

// A width change affects the horizontal scroll range and the editor's place, so both are updated.
void TqvCustomBaseGrid::ColWidthsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}

void TqvCustomBaseGrid::RowHeightsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}

void TqvCustomBaseGrid::FixedCellClick(int32_t ACol, int32_t ARow) {
  if (OnFixedCellClick) OnFixedCellClick(this, ACol, ARow);
}

void TqvCustomBaseGrid::AdjustSize(int32_t Index, int32_t Amount, bool Rows) {
  // A zero amount changes nothing and raises nothing.
  if (Amount == 0) return;
  int32_t OldColCount = FColCount;
  int32_t OldRowCount = FRowCount;
  // Index may equal Count, which appends at the end.
  int32_t Count = Rows ? FRowCount : FColCount;
  int32_t Fixed = Rows ? FFixedRows : FFixedCols;
  // Every check before any change.
  if (Index < 0 || Index > Count) InvalidOp(SIndexOutOfRange);
  // The new count is computed in 64 bits so a large Amount cannot wrap. A deletion running past
  // the end fails: Count 10, Index 8, Amount -3 gives 7, below 8; so does one that leaves no
  // scrollable entry past the fixed ones.
  int64_t NewCount = static_cast<int64_t>(Count) + Amount;
  if (NewCount < Index || NewCount < Fixed + 1) InvalidOp(STooManyDeleted);
  if (NewCount >= MaxExtentsCount) InvalidOp(SGridTooLarge);
  int32_t New = static_cast<int32_t>(NewCount);
  if (Rows) {
    ShiftExtents(FRowHeights, Count, Index, Amount, FDefaultRowHeight);
    FRowCount = New;
  } else {
    ShiftExtents(FColWidths, Count, Index, Amount, FDefaultColWidth);
    // Tab stops shift with the columns; inserted columns take 1.
    ShiftExtents(FTabStops, Count, Index, Amount, 1);
    FColCount = New;
  }
  // The current cell follows its cell; one inside a deleted range goes to Index, and it stays
  // inside the grid.
  TGridCoord Adjusted = FCurrent;
  int32_t& C = Rows ? Adjusted.Y : Adjusted.X;
  if (C >= Index) {
    // With Index 3 and Amount -2, a current cell at 4 lies in the deleted range 3..4 and goes to
    // 3, while one at 6 moves to 4.
    if (Amount < 0 && C < Index - Amount) C = Index;
    else C += Amount;
  }
  // The current cell is kept in the scrollable range; the anchor below is only kept in the grid
  // and may lie in a fixed entry.
  C = std::clamp(C, Fixed, New - 1);
  int32_t& A = Rows ? FAnchor.Y : FAnchor.X;
  A = std::clamp(A, 0, New - 1);
  // SizeChanged gets the counts from before the change.
  SizeChanged(OldColCount, OldRowCount);
  if (Adjusted != FCurrent) {
    MoveCurrent(Adjusted.X, Adjusted.Y, true, true);
    // If MoveCurrent leaves the current cell outside the new counts, the adjusted cell is assigned
    // directly.
    if (FCurrent.X >= FColCount || FCurrent.Y >= FRowCount) FCurrent = Adjusted;
  }
}

}  // namespace qv
