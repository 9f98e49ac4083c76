// The base grid's geometry: draw information, cells to rectangles and points to cells, with fixed
// rows and columns, grid lines, partial cells, scrolled and hidden cells; the largest top-left
// cell; invalidation; XorRects. The default grid: 5 x 5 cells of 64 x 21, one fixed column and
// row, line width 1, in a client area of 200 x 100.
#include "BaseGridTest.h"

using namespace fmx;
using namespace qv;
using namespace gridtest;

namespace {

class BaseGridGeometry : public BaseGridTest {};

TEST_F(BaseGridGeometry, DrawInfoOfTheDefaultGrid) {
  TCellGrid* G = NewGrid();
  TGridDrawInfo D;
  G->CalcDrawInfo(D);
  EXPECT_FLOAT_EQ(D.Horz.EffectiveLineWidth, 1);
  EXPECT_FLOAT_EQ(D.Horz.FixedBoundary, 65);
  EXPECT_EQ(D.Horz.LastFullVisibleCell, 2);
  EXPECT_FLOAT_EQ(D.Horz.FullVisBoundary, 195);
  EXPECT_FLOAT_EQ(D.Horz.GridBoundary, 200);
  EXPECT_FLOAT_EQ(D.Vert.FixedBoundary, 22);
  EXPECT_EQ(D.Vert.LastFullVisibleCell, 3);
  EXPECT_FLOAT_EQ(D.Vert.FullVisBoundary, 88);
  EXPECT_FLOAT_EQ(D.Vert.GridBoundary, 100);
  EXPECT_EQ(G->VisibleColCount(), 2);
  EXPECT_EQ(G->VisibleRowCount(), 3);
  EXPECT_EQ(G->PartialVisibleRowCount(), 5);
  EXPECT_FLOAT_EQ(G->GridWidth(), 200);
  EXPECT_FLOAT_EQ(G->GridHeight(), 100);

  // A grid that ends inside the client: the boundary is its last line.
  SetClient(G, 400, 200);
  G->CalcDrawInfo(D);
  EXPECT_EQ(D.Horz.LastFullVisibleCell, 4);
  EXPECT_FLOAT_EQ(D.Horz.GridBoundary, 325);
  EXPECT_FLOAT_EQ(D.Vert.GridBoundary, 110);
}

TEST_F(BaseGridGeometry, TrailingLineMayOverhangByOneLineWidth) {
  TCellGrid* G = NewGrid();
  TGridDrawInfo D;
  for (auto [Width, Last] : {std::pair{194.0f, 2}, {193.0f, 1}}) {
    SetClient(G, Width, 100);
    G->CalcDrawInfo(D);
    EXPECT_EQ(D.Horz.LastFullVisibleCell, Last) << Width;
  }
}

struct TCellCase {
  int32_t LeftCol, Col, Row;
  const char* Rect;
};

TEST_F(BaseGridGeometry, CellRectangles) {
  TCellGrid* G = NewGrid();
  const TCellCase Cases[] = {
      {1, 1, 1, "(65, 22, 129, 43)"},  {1, 0, 0, "(0, 0, 64, 21)"},
      {1, 3, 1, "(195, 22, 200, 43)"},  // partly shown: cut at the client edge
      {1, 4, 1, "(0, 0, 0, 0)"},        // past the partly shown column
      {1, 1, 4, "(65, 88, 129, 100)"},  // partly shown row
      {1, 0, 3, "(0, 66, 64, 87)"},     // fixed column, scrollable row
      {3, 3, 1, "(65, 22, 129, 43)"},   // scrolled: column 3 right after the fixed column
      {3, 1, 1, "(0, 0, 0, 0)"},        // scrolled out
      {3, 4, 1, "(130, 22, 194, 43)"}, {3, 0, 1, "(0, 22, 64, 43)"},
  };
  for (const TCellCase& C : Cases) {
    Peer(G).TopLeft().X = C.LeftCol;
    EXPECT_EQ(Str(G->CellRect(C.Col, C.Row)), C.Rect) << "LeftCol " << C.LeftCol << " cell " << C.Col << "," << C.Row;
  }
}

TEST_F(BaseGridGeometry, RangesOfCells) {
  TCellGrid* G = NewGrid();
  EXPECT_EQ(Str(G->BoxRect(1, 1, 2, 2)), "(65, 22, 194, 65)");
  EXPECT_EQ(Str(G->BoxRect(2, 1, 1, 1)), "(0, 0, 0, 0)");  // Left > Right
  EXPECT_EQ(Str(G->BoxRect(0, 0, 4, 4)), "(0, 0, 200, 100)");
  Peer(G).TopLeft().X = 3;
  EXPECT_EQ(Str(G->BoxRect(1, 1, 2, 1)), "(0, 0, 0, 0)");       // wholly among the scrolled-out columns
  EXPECT_EQ(Str(G->BoxRect(1, 1, 3, 1)), "(65, 22, 129, 43)");  // starts among them: from LeftCol
  // With the trailing line.
  TRectF R;
  G->GridRectToScreenRect({1, 1, 1, 1}, R, true);
  EXPECT_EQ(Str(R), "(0, 0, 0, 0)");
  Peer(G).TopLeft().X = 1;
  G->GridRectToScreenRect({1, 1, 1, 1}, R, true);
  EXPECT_EQ(Str(R), "(65, 22, 130, 44)");
}

TEST_F(BaseGridGeometry, WithoutLineOptionsCellsTouch) {
  TCellGrid* G = NewGrid();
  G->SetOptions({TGridOption::goRangeSelect});
  TGridDrawInfo D;
  G->CalcDrawInfo(D);
  EXPECT_FLOAT_EQ(D.Horz.EffectiveLineWidth, 0);
  EXPECT_FLOAT_EQ(D.Vert.EffectiveLineWidth, 0);
  EXPECT_EQ(Str(G->CellRect(1, 1)), "(64, 21, 128, 42)");
  // One line option per axis is enough; a wider line counts on that axis only.
  G->SetOptions({TGridOption::goVertLine});
  G->SetGridLineWidth(3);
  G->CalcDrawInfo(D);
  EXPECT_FLOAT_EQ(D.Horz.EffectiveLineWidth, 3);
  EXPECT_FLOAT_EQ(D.Vert.EffectiveLineWidth, 0);
  EXPECT_EQ(Str(G->CellRect(2, 2)), "(134, 42, 198, 63)");
}

TEST_F(BaseGridGeometry, SizesOfTheirOwnAndHiddenCells) {
  TCellGrid* G = NewGrid();
  G->SetColWidths(1, 30);
  G->SetColWidths(2, 0);  // hidden: only its line
  G->SetRowHeights(1, 40);
  EXPECT_EQ(Str(G->CellRect(1, 1)), "(65, 22, 95, 62)");
  EXPECT_EQ(Str(G->CellRect(3, 2)), "(97, 63, 161, 84)");
  TGridDrawInfo D;
  G->CalcDrawInfo(D);
  EXPECT_EQ(Str(G->CalcCoordFromPoint(96, 70, D)), "(2, 2)");  // the hidden column's line
  EXPECT_EQ(Str(G->CalcCoordFromPoint(97, 70, D)), "(3, 2)");
}

TEST_F(BaseGridGeometry, PointsToCells) {
  TCellGrid* G = NewGrid();
  TGridDrawInfo D;
  G->CalcDrawInfo(D);
  struct {
    float X, Y;
    const char* Cell;
  } Cases[] = {
      {100, 30, "(1, 1)"},   {10, 10, "(0, 0)"},       {129.5f, 30, "(1, 1)"},  // on the trailing line
      {130, 30, "(2, 1)"},   {64.5f, 21.5f, "(0, 0)"}, {65, 22, "(1, 1)"},
      {1000, 30, "(-1, 1)"}, {100, 1000, "(1, -1)"},
  };
  for (auto& C : Cases) EXPECT_EQ(Str(G->CalcCoordFromPoint(C.X, C.Y, D)), C.Cell) << C.X << "," << C.Y;
  // MouseCoord makes both coordinates -1 when either is.
  EXPECT_EQ(Str(G->MouseCoord(1000, 30)), "(-1, -1)");
  EXPECT_EQ(Str(G->MouseCoord(100, 1000)), "(-1, -1)");
  // Scrolled: the first scrollable cell after the fixed one is LeftCol.
  Peer(G).TopLeft() = {3, 2};
  G->CalcDrawInfo(D);
  EXPECT_EQ(Str(G->CalcCoordFromPoint(100, 30, D)), "(3, 2)");
}

TEST_F(BaseGridGeometry, LargestTopLeftThatShowsACell) {
  TCellGrid* G = NewGrid();
  TGridDrawInfo D;
  G->CalcDrawInfo(D);
  EXPECT_EQ(Str(G->CalcMaxTopLeft({4, 4}, D)), "(3, 2)");
  EXPECT_EQ(Str(G->CalcMaxTopLeft({1, 1}, D)), "(1, 1)");
  // A hidden last column: the largest top-left passes over it.
  G->SetColWidths(4, 0);
  G->CalcDrawInfo(D);
  EXPECT_EQ(G->CalcMaxTopLeft({4, 4}, D).X, 2);
}

TEST_F(BaseGridGeometry, InvalidationTakesTheLineAndTwoPixelsMore) {
  auto* Bare = Create<TCellGrid>(Form);
  Bare->SetParent(Form);
  Form->ClearUpdateRects();
  Peer(Bare).InvalidateCell(1, 1);  // no style yet: no geometry, nothing invalidated
  Peer(Bare).InvalidateRow(1);
  Peer(Bare).InvalidateCol(1);
  EXPECT_TRUE(Form->UpdateRects().empty());

  TCellGrid* G = NewGrid();
  G->SetBounds(10, 20, 240, 140);
  Form->ClearUpdateRects();
  G->InvalidateGridRect({1, 1, 1, 1});
  ASSERT_EQ(Form->UpdateRects().size(), 1u);
  EXPECT_EQ(Str(Form->UpdateRects()[0]), "(75, 42, 140, 66)");
}

TEST_F(BaseGridGeometry, ContentCoordinates) {
  TCellGrid* G = NewGrid();
  G->Content()->Position()->SetPoint({5, -40});
  float X = 10, Y = 10;
  G->ConvertGridToContentPoint(X, Y);
  EXPECT_FLOAT_EQ(X, 15);
  EXPECT_FLOAT_EQ(Y, -30);
  TRectF R(0, 0, 10, 10);
  G->ConvertGridToContentRect(R);
  EXPECT_EQ(Str(R), "(5, -40, 15, -30)");
  X = 5;
  Y = -40;
  G->ConvertAbsToContentPoint(X, Y);
  EXPECT_FLOAT_EQ(X, 0);
  EXPECT_FLOAT_EQ(Y, 0);
}

TEST_F(BaseGridGeometry, XorRects) {
  TXorRects Rects;
  Rects.fill({-1, -1, -1, -1});
  XorRects({0, 0, 10, 10}, {20, 0, 30, 10}, Rects);
  EXPECT_EQ(Str(Rects[0]), "(0, 0, 10, 10)");
  EXPECT_EQ(Str(Rects[1]), "(20, 0, 30, 10)");
  EXPECT_EQ(Str(Rects[2]), "(-1, -1, -1, -1)");  // left as the caller set it
  EXPECT_EQ(Str(Rects[3]), "(-1, -1, -1, -1)");

  XorRects({0, 0, 10, 10}, {5, 5, 15, 15}, Rects);
  EXPECT_EQ(Str(Rects[0]), "(0, 0, 5, 10)");
  EXPECT_EQ(Str(Rects[1]), "(5, 0, 10, 5)");
  EXPECT_EQ(Str(Rects[2]), "(10, 5, 15, 15)");
  EXPECT_EQ(Str(Rects[3]), "(5, 10, 10, 15)");
}

}  // namespace
