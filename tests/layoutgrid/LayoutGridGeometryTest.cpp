// Cell geometry: grid kinds, effective sizes, automatic counts, cell and indicator rectangles in
// both orientations, and the hit test. The grids here are unstyled, so that the client area is
// the grid's own size.
#include "LayoutGridTest.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

using LayoutGridGeometry = LayoutGridTest;

// Creates a grid owned by F at the origin, sized W x H, with the given cell counts and
// orientation; the size is set first, so each case's counts apply to that client area.
TProbeGrid* Shaped(TForm* F, int Cols, int Rows, TqvLayoutGridOrientation O, float W, float H) {
  auto* G = Create<TProbeGrid>(F);
  G->SetBounds(0, 0, W, H);
  G->SetColCount(Cols);
  G->SetRowCount(Rows);
  G->SetOrientation(O);
  return G;
}

// Multi means more than one row and more than one column, and such grids never show the indicator.
// A single row or column is vertical whenever it has more than one row, whatever the orientation,
// so 1 x 3 horizontal still counts as vertical.
TEST_F(LayoutGridGeometry, KindsOfGrid) {
  struct TCase {
    int Cols, Rows;
    TqvLayoutGridOrientation O;
    bool Multi, Vertical, Indicator;
  } Cases[] = {
      {1, 1, cgoVertical, false, false, true},  // one cell counts as horizontal
      {1, 3, cgoVertical, false, true, true},    {1, 3, cgoHorizontal, false, true, true},
      {4, 1, cgoVertical, false, false, true},   {3, 4, cgoVertical, true, true, false},
      {3, 4, cgoHorizontal, true, false, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Cols << "x" << C.Rows << " " << int(C.O));
    auto* G = Shaped(Form, C.Cols, C.Rows, C.O, 300, 300);
    EXPECT_EQ(G->IsMultiGrid(), C.Multi);
    EXPECT_EQ(G->IsVerticalGrid(), C.Vertical);
    EXPECT_EQ(G->IsIndicatorShowing(), C.Indicator);
    // Taking cgoIndicator out hides the indicator in every shape, and the visible record count
    // stays Cols x Rows either way.
    G->SetOptions(G->Options() - cgoIndicator);
    EXPECT_FALSE(G->IsIndicatorShowing());
    EXPECT_EQ(G->VisibleRecCount(), C.Cols * C.Rows);
  }
}

TEST_F(LayoutGridGeometry, EffectiveSizesAndAutomaticCounts) {
  auto* G = Shaped(Form, 3, 3, cgoVertical, 100, 200);
  // With no fixed size each row gets a truncated share, e.g. 200 / 3 = 66.67, giving 66.
  EXPECT_FLOAT_EQ(G->GetEffectiveRowHeight(), 66);  // Trunc(200 / 3)
  EXPECT_FLOAT_EQ(G->GetEffectiveColWidth(), 33);   // Trunc(100 / 3)

  // A fixed row height recounts the rows from the height less 2: (200 - 2) / 50 = 3.96 gives 3.
  // After the height shrinks to 20, the count that would truncate to 0 stays at 1.
  G->SetRowHeight(50);
  EXPECT_EQ(G->RowCount(), 3);  // Trunc((200 - 2) / 50)
  EXPECT_FLOAT_EQ(G->GetEffectiveRowHeight(), 50);
  G->SetHeight(20);
  G->AdjustSize();
  EXPECT_EQ(G->RowCount(), 1);

  // Unlike the rows, the columns are counted from the full width, with no 2 taken off.
  G->SetColWidth(10);  // 10 or less: the count stays
  EXPECT_EQ(G->ColCount(), 3);
  G->SetColWidth(11);
  EXPECT_EQ(G->ColCount(), 9);  // Trunc(100 / 11)
}

// In the single vertical case the three rows are 300 / 3 = 100 high, so cell 1 spans y 100 to 200.
// The 20-wide indicator pushes the cell to x 21, and the whole paint rectangle starts at 0. The
// inside rectangle gives up one pixel at the right and the bottom for the lines.
TEST_F(LayoutGridGeometry, CellRectanglesInEveryShape) {
  struct TCase {
    const char* What;
    int Cols, Rows;
    TqvLayoutGridOrientation O;
    float W, H;
    int Index, Col, Row;
    TRectF Cell, Whole, Inside, Indicator;
  } Cases[] = {
      // One column of three rows of 100, indicator 20: cells from x 21 to ClientWidth + 1.
      {"single vertical",
       1,
       3,
       cgoVertical,
       300,
       300,
       1,
       0,
       1,
       {21, 100, 301, 200},
       {0, 100, 301, 200},
       {21, 100, 300, 199},
       {0, 100, 20, 200}},
      // One row of three columns of 100: the indicator runs along the top.
      {"single horizontal",
       3,
       1,
       cgoVertical,
       300,
       200,
       2,
       2,
       0,
       {200, 21, 300, 201},
       {200, 0, 300, 201},
       {200, 21, 299, 200},
       {200, 0, 300, 20}},
      // Multi grids never show the indicator; cell (Col, Row) is at (CW x Col, RH x Row).
      {"vertical multi",
       3,
       2,
       cgoVertical,
       300,
       200,
       4,
       1,
       1,
       {100, 100, 200, 200},
       {100, 100, 200, 200},
       {100, 100, 199, 199},
       {0, 100, 20, 200}},
      {"horizontal multi",
       3,
       2,
       cgoHorizontal,
       300,
       200,
       4,
       2,
       0,
       {200, 0, 300, 100},
       {200, 0, 300, 100},
       {200, 0, 299, 99},
       {200, 0, 300, 20}},
      {"horizontal multi, second row",
       3,
       2,
       cgoHorizontal,
       300,
       200,
       3,
       1,
       1,
       {100, 100, 200, 200},
       {100, 100, 200, 200},
       {100, 100, 199, 199},
       {100, 0, 200, 20}},
  };
  // The rectangles do not depend on the paint mode.
  for (TqvPaintEfficiency Mode : {qvpeDefault, qvpeLoadAllRecordBuffers, qvpeLoadAllRecordBuffersAndCanvas}) {
    // Each case builds its own grid and frees it at the end, so the line settings switched off
    // below never carry into the next case.
    for (const TCase& C : Cases) {
      SCOPED_TRACE(testing::Message() << C.What << ", mode " << int(Mode));
      auto* G = Shaped(Form, C.Cols, C.Rows, C.O, C.W, C.H);
      G->PaintOptions()->SetPaintEfficiency(Mode);
      // Col and Row are out parameters. Seeding them with -1 shows whether GetPanelBounds writes
      // them.
      int32_t Col = -1, Row = -1;
      EXPECT_EQ(G->GetPanelBounds(C.Index, Col, Row, pbtWholeCellPanel), C.Cell);
      EXPECT_EQ(Col, C.Col);
      EXPECT_EQ(Row, C.Row);
      EXPECT_EQ(G->GetPanelPaintBounds(C.Index, Col, Row), C.Whole);
      // In every case the line bounds match the whole-cell bounds, not the paint bounds.
      EXPECT_EQ(G->GetPanelLineBounds(C.Index, Col, Row), C.Cell);
      EXPECT_EQ(G->GetPanelBounds(C.Index, Col, Row, pbtInsidePanel), C.Inside);
      EXPECT_EQ(G->GetIndicatorBounds(C.Index), C.Indicator);
      // Without row and column lines the inside is the whole cell.
      G->LineAttributes()->SetDataRowLines(false);
      G->LineAttributes()->SetDataColLines(false);
      EXPECT_EQ(G->GetPanelBounds(C.Index, Col, Row, pbtInsidePanel), C.Cell);
      G->Free();
    }
  }
}

TEST_F(LayoutGridGeometry, CellsOfAMultiGridNeverOverlap) {
  for (TqvLayoutGridOrientation O : {cgoVertical, cgoHorizontal}) {
    // 4 x 3 cells in 400 x 300 gives 100 x 100 cells. Each new cell is checked against every
    // earlier one.
    auto* G = Shaped(Form, 4, 3, O, 400, 300);
    std::vector<TRectF> Cells;
    for (int i = 0; i < G->VisibleRecCount(); ++i) {
      int32_t Col, Row;
      TRectF R = G->GetPanelLineBounds(i, Col, Row);
      EXPECT_FLOAT_EQ(R.Width(), 100);
      EXPECT_FLOAT_EQ(R.Height(), 100);
      EXPECT_TRUE(R.Right <= 400 && R.Bottom <= 300) << i;
      for (const TRectF& Other : Cells) EXPECT_FALSE(R.IntersectsWith(Other)) << "cell " << i;
      Cells.push_back(R);
    }
    // The hit test finds each cell at its centre.
    for (int i = 0; i < G->VisibleRecCount(); ++i) {
      int32_t N = -1;
      // Hitting each centre returns its own index, so the hit test inverts the cell layout in both
      // orientations.
      ASSERT_TRUE(G->GetRelativeRecNoFromPoint(Cells[i].CenterPoint(), N));
      EXPECT_EQ(N, i) << "orientation " << int(O);
    }
  }
}

// At (150, 150) with 100-pixel cells the point is in column 1, row 1. Row-major gives 1 x 3 + 1 =
// 4, and column-major with 2 rows gives 1 x 2 + 1 = 3. At y 300 the index is 300 / 100 = 3, one
// past the last cell.
TEST_F(LayoutGridGeometry, HitTest) {
  struct TCase {
    const char* What;
    int Cols, Rows;
    TqvLayoutGridOrientation O;
    TPointF P;
    bool Hit;
    int RelRecNo;
  } Cases[] = {
      {"rows of a single vertical grid", 1, 3, cgoVertical, {50, 150}, true, 1},
      {"columns of a single horizontal grid", 3, 1, cgoVertical, {250, 50}, true, 2},
      {"vertical multi: row-major", 3, 2, cgoVertical, {150, 150}, true, 4},
      {"horizontal multi: column-major", 3, 2, cgoHorizontal, {150, 150}, true, 3},
      {"bottom edge is inside", 1, 3, cgoVertical, {50, 300}, true, 3},
      {"left of the grid", 1, 3, cgoVertical, {-1, 10}, false, 0},
      {"below the grid", 1, 3, cgoVertical, {10, 300.5f}, false, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    auto* G = Shaped(Form, C.Cols, C.Rows, C.O, 300, 300);
    // The -7 seed shows that a miss still writes 0 to N.
    int32_t N = -7;
    EXPECT_EQ(G->GetRelativeRecNoFromPoint(C.P, N), C.Hit);
    EXPECT_EQ(N, C.RelRecNo);
  }
}

TEST_F(LayoutGridGeometry, CellsBelowOnePixelAreNoCells) {
  // Three rows in two pixels: the effective row height is 0.
  auto* G = Shaped(Form, 1, 3, cgoVertical, 300, 2);
  EXPECT_FLOAT_EQ(G->GetEffectiveRowHeight(), 0);
  int32_t N = -7;
  EXPECT_FALSE(G->GetRelativeRecNoFromPoint(TPointF(10, 1), N));
  EXPECT_EQ(N, 0);
  auto* Narrow = Shaped(Form, 3, 1, cgoVertical, 2, 300);
  EXPECT_FALSE(Narrow->GetRelativeRecNoFromPoint(TPointF(1, 10), N));
}

TEST_F(LayoutGridGeometry, ContentConversionsFollowTheContentChild) {
  auto* G = Shaped(Form, 1, 3, cgoVertical, 300, 300);
  // Grid points move by the content's position: 10 + 5 = 15 and 10 - 40 = -30. The rectangle
  // shifts by the same amount.
  G->Content()->Position()->SetPoint(TPointF(5, -40));
  float X = 10, Y = 10;
  G->ConvertGridToContentPoint(X, Y);
  EXPECT_FLOAT_EQ(X, 15);
  EXPECT_FLOAT_EQ(Y, -30);
  TRectF R(0, 0, 10, 10);
  G->ConvertGridToContentRect(R);
  EXPECT_EQ(R, TRectF(5, -40, 15, -30));
  EXPECT_FLOAT_EQ(G->GetLineOffset(), 0.5f);
  G->LineAttributes()->SetLineThickness(0);  // 0 means 1
  EXPECT_FLOAT_EQ(G->GetLineOffset(), 0.5f);
}

}  // namespace
