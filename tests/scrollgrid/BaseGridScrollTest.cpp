// Scrolling of the base grid: the horizontal range and position, the scroll commands by cells and
// (one column) by pixels, keeping a cell in view, and a grid of a million rows.
#include "BaseGridTest.h"
#include "platform/ui/TextLayout.h"

using namespace fmx;
using namespace qv;
using namespace gridtest;

namespace {

class BaseGridScroll : public BaseGridTest {};

int Count(const std::vector<std::string>& Log, const std::string& Prefix) {
  int N = 0;
  for (const std::string& L : Log) N += L.rfind(Prefix, 0) == 0;
  return N;
}

TEST_F(BaseGridScroll, RangeIsTheWidthOfAllColumns) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  P.UpdateScrollRange();
  EXPECT_EQ(G->HorzScrollRange(), 324);  // 5 x 65 - 1
  TScrollBar* H = G->HScrollBar();
  EXPECT_TRUE(H->Visible());
  EXPECT_FLOAT_EQ(H->Min(), 0);
  EXPECT_FLOAT_EQ(H->Max(), 324);
  EXPECT_EQ(G->LeftCol(), 1);

  SetClient(G, 400, 100);
  P.UpdateScrollRange();
  EXPECT_FALSE(H->Visible());
  EXPECT_FLOAT_EQ(H->Min(), 0);
  EXPECT_FLOAT_EQ(H->Max(), 0);

  // Without horizontal bars in ScrollBars the range is left alone.
  G->SetScrollBars(TScrollStyle::ssVertical);
  G->SetColWidths(1, 100);
  P.UpdateScrollRange();
  EXPECT_EQ(G->HorzScrollRange(), 324);
}

TEST_F(BaseGridScroll, RangeUpdatePullsLeftColBack) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  P.TopLeft().X = 4;
  G->Log.clear();
  P.UpdateScrollRange();
  EXPECT_EQ(G->LeftCol(), 3);
  EXPECT_EQ(Count(G->Log, "TopLeftChanged"), 1);
}

TEST_F(BaseGridScroll, PositionIsProportional) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  P.UpdateScrollRange();
  G->Log.clear();
  P.UpdateScrollPos();  // LeftCol 1: position 0, the bar's value already
  EXPECT_EQ(Count(G->Log, "UpdateHScrollBar"), 0);
  P.TopLeft().X = 3;
  P.UpdateScrollPos();
  EXPECT_EQ(G->Log, (std::vector<std::string>{"UpdateHScrollBar 324"}));
}

struct TCommandCase {
  int32_t Code;
  int32_t From;
  uint32_t Pos;
  bool ThumbTracking;
  int32_t To;
};

TEST_F(BaseGridScroll, CommandsMoveByCells) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  P.UpdateScrollRange();
  const TCommandCase Cases[] = {
      {1, 1, 0, false, 2},  {1, 3, 0, false, 3},                         // clamped to the largest useful LeftCol
      {0, 2, 0, false, 1},  {0, 1, 0, false, 1},   {3, 1, 0, false, 2},  // a page: 2 - 1 = 1
      {2, 3, 0, false, 2},  {7, 1, 0, false, 3},   {6, 3, 0, false, 1},   {5, 1, 162, false, 1},
      {5, 1, 162, true, 2}, {4, 1, 162, false, 2}, {4, 1, 324, false, 3},
  };
  for (const TCommandCase& C : Cases) {
    P.TopLeft().X = C.From;
    TGridOptions O = G->BaseOptions();
    if (C.ThumbTracking) O.Include(TGridOption::goThumbTracking);
    else O.Exclude(TGridOption::goThumbTracking);
    G->SetOptions(O);
    P.ModifyScrollBar(0, C.Code, C.Pos);
    EXPECT_EQ(G->LeftCol(), C.To) << "command " << C.Code << " from " << C.From;
  }
  // Vertically: the last position shows the last row wholly.
  P.ModifyScrollBar(1, 7, 0);
  EXPECT_EQ(G->TopRow(), 2);
  P.ModifyScrollBar(1, 0, 0);
  EXPECT_EQ(G->TopRow(), 1);
}

TEST_F(BaseGridScroll, CommandsPassOverHiddenColumns) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetColWidths(2, 0);
  P.TopLeft().X = 1;
  P.ModifyScrollBar(0, 1, 0);
  EXPECT_EQ(G->LeftCol(), 3);
}

TEST_F(BaseGridScroll, OneColumnScrollsByPixels) {
  TTextMeasurerScope Fixed(std::make_unique<TFixedTextMeasurer>());
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetColCount(1);  // no fixed column left
  G->SetColWidths(0, 300);
  P.ModifyScrollBar(0, 1, 0);
  EXPECT_EQ(P.ColOffset(), 6);  // the width of "0": half the font size of 12
  P.ModifyScrollBar(0, 0, 0);
  EXPECT_EQ(P.ColOffset(), 0);
  P.ModifyScrollBar(0, 3, 0);
  EXPECT_EQ(P.ColOffset(), 100);  // 200 further, held at 300 - 200
  P.ModifyScrollBar(0, 7, 0);
  EXPECT_EQ(P.ColOffset(), 0);
  P.ModifyScrollBar(0, 6, 0);  // 6 goes to the far end in this mode
  EXPECT_EQ(P.ColOffset(), 100);
  P.ModifyScrollBar(0, 4, 40);
  EXPECT_EQ(P.ColOffset(), 40);
  P.ModifyScrollBar(0, 5, 70);  // without thumb tracking: stays
  EXPECT_EQ(P.ColOffset(), 40);
}

TEST_F(BaseGridScroll, NarrowColumnNeverGetsANegativeOffset) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetColCount(1);
  G->SetColWidths(0, 100);  // narrower than the 200 of space
  for (int32_t Code : {1, 3, 6, 4}) {
    P.ModifyScrollBar(0, Code, 50);
    EXPECT_EQ(P.ColOffset(), 0) << "command " << Code;
  }
}

TEST_F(BaseGridScroll, ClampInViewShowsTheCellWholly) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->Log.clear();
  P.ClampInView({2, 3});  // shown already
  EXPECT_TRUE(G->Log.empty());
  P.ClampInView({4, 4});
  EXPECT_EQ(Str(P.TopLeft()), "(3, 2)");
  P.ClampInView({1, 1});
  EXPECT_EQ(Str(P.TopLeft()), "(1, 1)");
  EXPECT_EQ(Count(G->Log, "TopLeftChanged"), 2);
  G->Log.clear();
  P.MoveTopLeft(1, 1);  // the same cell: nothing
  EXPECT_TRUE(G->Log.empty());
}

TEST_F(BaseGridScroll, MillionRowsScrollToTheirEnd) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetRowCount(1000000);
  P.ModifyScrollBar(1, 7, 0);
  EXPECT_EQ(G->TopRow(), 999997);  // rows 999997 .. 999999 fill the 78 pixels after the header
  P.ClampInView({1, 500000});
  EXPECT_EQ(G->TopRow(), 500000);
  P.ClampInView({1, 999999});
  EXPECT_EQ(G->TopRow(), 999997);
  TGridDrawInfo D;
  G->CalcDrawInfo(D);
  EXPECT_EQ(D.Vert.LastFullVisibleCell, 999999);
}

}  // namespace
