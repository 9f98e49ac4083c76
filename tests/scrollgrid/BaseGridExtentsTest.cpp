// Extents arrays and the base grid's structure: counts, fixed counts, per-index sizes and tab
// stops, default sizes, moving and deleting columns and rows.
#include "BaseGridTest.h"

using namespace fmx;
using namespace qv;
using namespace gridtest;

namespace {

class BaseGridExtents : public BaseGridTest {};

std::string Msg(const std::function<void()>& F) {
  try {
    F();
  } catch (const EInvalidGridOperation& E) {
    return StringToUtf8(E.Message());
  }
  return "(none)";
}

TEST(ExtentsArrays, ModifyUpdateAndMove) {
  struct {
    TExtentsArray Before;
    int32_t Index, Delta, Default;
    TExtentsArray After;
    const char* Error;
  } Cases[] = {
      {{}, 0, 3, 7, {3, 7, 7, 7}, "(none)"},
      {{2, 10, 20}, 2, 1, 7, {3, 10, 20, 7}, "(none)"},
      {{2, 10, 20}, 0, 1, 7, {3, 7, 7, 7}, "(none)"},  // entries after Index take the default
      {{2, 10, 20}, 2, -2, 7, {}, "(none)"},           // shrunk to nothing: empty
      {{2, 10, 20}, 99, 0, 7, {2, 10, 20}, "(none)"},  // Delta 0: no check at all
      {{2, 10, 20}, 3, 1, 7, {2, 10, 20}, "Index out of range"},
      {{2, 10, 20}, -1, 1, 7, {2, 10, 20}, "Index out of range"},
      {{2, 10, 20}, 2, -3, 7, {2, 10, 20}, "Too many deleted"},
      {{2, 10, 20}, 2, MaxExtentsCount - 2, 7, {2, 10, 20}, "Grid too large"},
  };
  for (auto& C : Cases) {
    TExtentsArray A = C.Before;
    EXPECT_EQ(Msg([&] { ModifyExtents(A, C.Index, C.Delta, C.Default); }), C.Error);
    EXPECT_EQ(A, C.After) << C.Index << " " << C.Delta;
  }
  TExtentsArray A{2, 10, 20};
  UpdateExtents(A, 3, 7);
  EXPECT_EQ(A, (TExtentsArray{3, 10, 20, 7}));
  qvGridUpdateExtents(A, 1, 0);
  EXPECT_EQ(A, (TExtentsArray{1, 10}));
  TExtentsArray M{4, 1, 2, 3, 4};
  MoveExtent(M, 1, 3);
  EXPECT_EQ(M, (TExtentsArray{4, 2, 3, 1, 4}));
  MoveExtent(M, 4, 1);
  EXPECT_EQ(M, (TExtentsArray{4, 4, 2, 3, 1}));
  TExtentsArray Empty;
  MoveExtent(Empty, 1, 3);
  EXPECT_TRUE(Empty.empty());
}

TEST_F(BaseGridExtents, FirstWidthMakesTheArrayAndRounds) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetColWidths(2, 80);
  EXPECT_EQ(P.ColWidths(), (TExtentsArray{5, 64, 64, 80, 64, 64}));
  G->Log.clear();
  G->SetColWidths(2, 80.4f);  // 80 stored: unchanged, but the value differs as a float
  G->SetColWidths(3, 80.6f);
  EXPECT_FLOAT_EQ(G->ColWidths(2), 80);
  EXPECT_FLOAT_EQ(G->ColWidths(3), 81);
  EXPECT_EQ(G->Log, (std::vector<std::string>{"UpdateTColumnWidth 2 80.4", "ColWidthsChanged",
                                              "UpdateTColumnWidth 3 80.6", "ColWidthsChanged"}));
  G->Log.clear();
  G->SetColWidths(3, 81);  // the stored value again: no hook
  EXPECT_TRUE(G->Log.empty());

  EXPECT_EQ(Msg([&] { G->SetColWidths(5, 10); }), "Index out of range");
  EXPECT_EQ(Msg([&] { G->SetRowHeights(5, 10); }), "Index out of range");
  EXPECT_EQ(Msg([&] { G->SetTabStops(-1, false); }), "Index out of range");
  // Out-of-range reads give the default.
  EXPECT_FLOAT_EQ(G->ColWidths(9), 64);
  EXPECT_FLOAT_EQ(G->RowHeights(-1), 21);
  EXPECT_TRUE(G->TabStops(9));
}

TEST_F(BaseGridExtents, DefaultSizeDropsEverySizeOfItsOwn) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetColWidths(1, 30);
  P.SetDefaultColWidth(64);  // even the same default
  EXPECT_TRUE(P.ColWidths().empty());
  EXPECT_FLOAT_EQ(G->ColWidths(1), 64);
  G->SetRowHeights(1, 30);
  G->SetDefaultRowHeight(25);
  EXPECT_TRUE(P.RowHeights().empty());
  EXPECT_FLOAT_EQ(G->RowHeights(1), 25);
}

TEST_F(BaseGridExtents, CountsAndFixedCounts) {
  TCellGrid* G = NewGrid();
  G->SetColCount(0);
  EXPECT_EQ(G->ColCount(), 1);
  EXPECT_EQ(G->FixedCols(), 0);
  EXPECT_EQ(G->Col(), 0);

  TCellGrid* H = NewGrid();
  EXPECT_EQ(Msg([&] { H->SetFixedCols(5); }), "Fixed col too big");
  EXPECT_EQ(Msg([&] { H->SetFixedRows(5); }), "Fixed Row Too Big");
  EXPECT_EQ(Msg([&] { H->SetFixedCols(-1); }), "Index out of range");
  EXPECT_EQ(H->FixedCols(), 1);
  H->SetComponentState(csLoading, true);
  H->SetFixedCols(5);  // the column count may come later in the form file
  EXPECT_EQ(H->FixedCols(), 5);
  EXPECT_EQ(Msg([&] { H->SetFixedRows(5); }), "Fixed Row Too Big");
  H->SetComponentState(csLoading, false);

  // A new fixed count puts the top-left, current cell and anchor on the first scrollable cell.
  TCellGrid* F = NewGrid();
  F->SetSelection({3, 3, 4, 4});
  F->SetFixedRows(2);
  EXPECT_EQ(F->Row(), 2);
  EXPECT_EQ(F->TopRow(), 2);
  EXPECT_EQ(Str(Peer(F).Anchor()), "(1, 2)");
}

TEST_F(BaseGridExtents, SizeChangesClampTheCurrentCellAndResizeTheArrays) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetRowHeights(2, 30);
  G->SetSelection({4, 4, 4, 4});
  G->Log.clear();
  G->SetRowCount(7);
  EXPECT_EQ(P.RowHeights(), (TExtentsArray{7, 21, 21, 30, 21, 21, 21, 21}));
  G->SetRowCount(3);
  G->SetColCount(2);
  EXPECT_EQ(Str(TGridCoord{G->Col(), G->Row()}), "(1, 2)");
  EXPECT_EQ(P.RowHeights(), (TExtentsArray{3, 21, 21, 30}));
  EXPECT_EQ(G->Log.back(), "SizeChanged 5x3");

  // Before the style: the arrays keep their counts and no hook runs, but the current cell stays
  // inside the grid; later reads and writes never pass an array's end.
  auto* Bare = Create<TCellGrid>(Form);
  Bare->SetRowHeights(4, 30);
  Bare->SetSelection({4, 4, 4, 4});
  Bare->SetRowCount(3);
  EXPECT_EQ(Bare->Row(), 2);
  EXPECT_TRUE(Bare->Log.empty());
  Bare->SetRowCount(8);
  EXPECT_EQ(Peer(Bare).RowHeights()[0], 5);
  EXPECT_FLOAT_EQ(Bare->RowHeights(6), 21);
  Bare->SetRowHeights(7, 40);
  EXPECT_FLOAT_EQ(Bare->RowHeights(7), 40);
  EXPECT_EQ(Peer(Bare).RowHeights()[0], 8);
}

TEST_F(BaseGridExtents, MovingAColumnMovesTheCellsAfterIt) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  struct {
    int32_t From, To, Col, After;
  } Cases[] = {{1, 3, 2, 1}, {1, 3, 1, 3}, {3, 1, 2, 3}, {3, 1, 4, 4}, {1, 3, 4, 4}};
  for (auto& C : Cases) {
    G->SetSelection({C.Col, 1, C.Col, 1});
    P.MoveColumn(C.From, C.To);
    EXPECT_EQ(G->Col(), C.After) << C.From << "->" << C.To << " from " << C.Col;
  }
  G->Log.clear();
  G->SetColWidths(1, 30);
  G->Log.clear();
  P.MoveColumn(1, 4);
  EXPECT_FLOAT_EQ(G->ColWidths(4), 30);
  EXPECT_FLOAT_EQ(G->ColWidths(1), 64);
  EXPECT_EQ(G->Log, (std::vector<std::string>{"ColumnMoved 1->4", "ColWidthsChanged"}));
  EXPECT_EQ(Msg([&] { P.MoveColumn(1, 5); }), "Index out of range");
}

TEST_F(BaseGridExtents, TabStopsMoveWithTheirColumnWithoutWidths) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetTabStops(1, false);
  G->Log.clear();
  P.MoveColumn(1, 3);
  EXPECT_TRUE(G->TabStops(1));
  EXPECT_FALSE(G->TabStops(3));
  EXPECT_TRUE(P.ColWidths().empty());
  EXPECT_EQ(G->Log, (std::vector<std::string>{"ColumnMoved 1->3"}));  // no width changed
}

TEST_F(BaseGridExtents, MovingAndDeletingRows) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetRowHeights(2, 30);
  G->SetSelection({1, 2, 1, 2});
  G->Log.clear();
  P.DeleteRow(2);  // the current row goes to the end, then away; the current row is clamped
  EXPECT_EQ(G->RowCount(), 4);
  EXPECT_EQ(G->Row(), 3);
  EXPECT_EQ(P.RowHeights(), (TExtentsArray{4, 21, 21, 21, 21}));
  EXPECT_EQ(G->Log.front(), "RowMoved 2->4");
  EXPECT_EQ(G->Log.back(), "SizeChanged 5x5");

  P.DeleteColumn(1);
  EXPECT_EQ(G->ColCount(), 4);
  EXPECT_EQ(Msg([&] { P.MoveRow(0, 4); }), "Index out of range");
}

TEST_F(BaseGridExtents, AdjustSizeShiftsCellsAndKeepsTheCurrentCellInside) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  struct {
    int32_t Row, After;
  } Cases[] = {{4, 3}, {6, 4}, {2, 2}};
  for (auto& C : Cases) {
    G->SetRowCount(8);
    G->SetSelection({1, C.Row, 1, C.Row});
    P.AdjustSize(3, -2, true);
    EXPECT_EQ(G->RowCount(), 6);
    EXPECT_EQ(G->Row(), C.After) << "from " << C.Row;
  }
  // Later sizes shift with their rows, they are not reset.
  G->SetRowCount(5);
  G->SetRowHeights(3, 30);
  G->SetRowHeights(4, 40);
  P.AdjustSize(1, 2, true);
  EXPECT_EQ(P.RowHeights(), (TExtentsArray{7, 21, 21, 21, 21, 21, 30, 40}));
  // Deleting at the end keeps the current cell on the new last row.
  G->SetSelection({1, 6, 1, 6});
  P.AdjustSize(5, -2, true);
  EXPECT_EQ(G->Row(), 4);
  // Checked before anything changes: more than lie behind Index, or no scrollable row left.
  EXPECT_EQ(Msg([&] { P.AdjustSize(3, -3, true); }), "Too many deleted");
  EXPECT_EQ(Msg([&] { P.AdjustSize(1, -4, true); }), "Too many deleted");
  EXPECT_EQ(G->RowCount(), 5);
  EXPECT_EQ(G->Row(), 4);
  // Columns take their tab stops along.
  G->SetTabStops(2, false);
  P.AdjustSize(1, 1, false);
  EXPECT_FALSE(G->TabStops(3));
  EXPECT_TRUE(G->TabStops(2));
}

}  // namespace
