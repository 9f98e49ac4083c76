// The pointer on the base grid: column and row sizing by the header lines, presses that select or
// edit, the header press with column moving, the cursor over a sizing zone, and the timed scroll
// of a held selection on the manual clock.
#include "BaseGridTest.h"
#include "platform/ui/Platform.h"

using namespace fmx;
using namespace qv;
using namespace gridtest;

namespace {

class BaseGridMouse : public BaseGridTest {
 protected:
  TCellGrid* SizingGrid() {
    TCellGrid* G = NewGrid();
    G->SetOptions(G->BaseOptions() + TGridOptions{TGridOption::goColSizing, TGridOption::goRowSizing});
    return G;
  }
  static void Click(TCellGrid* G, float X, float Y, TShiftState Shift = {}) {
    G->MouseDown(mbLeft, Shift + TShiftState{ssLeft}, X, Y);
    G->MouseUp(mbLeft, Shift, X, Y);
  }
};

TEST_F(BaseGridMouse, HeaderLineSizesAColumn) {
  TCellGrid* G = SizingGrid();
  auto P = Peer(G);
  // Column 1's line is at 129; the zone runs from 9 pixels before it to 11 after.
  G->MouseDown(mbLeft, {ssLeft}, 124, 10);
  EXPECT_EQ(P.GridState(), TGridState::gsColSizing);
  EXPECT_EQ(P.SizingIndex(), 1);
  ASSERT_NE(P.SizingLine(), nullptr);
  EXPECT_TRUE(P.SizingLine()->Visible());
  EXPECT_FLOAT_EQ(P.SizingLine()->Position()->X(), 129);
  EXPECT_EQ(P.SizingLine()->Stroke()->Color(), TAlphaColors::Red);  // the grid's line brush
  G->MouseMove({ssLeft}, 154, 10);
  EXPECT_FLOAT_EQ(P.SizingLine()->Position()->X(), 159);  // follows with the press offset
  G->MouseUp(mbLeft, {}, 154, 10);
  EXPECT_FLOAT_EQ(G->ColWidths(1), 94);  // 159 - 65
  EXPECT_FALSE(P.SizingLine()->Visible());
  EXPECT_EQ(P.GridState(), TGridState::gsNormal);
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 1, 1)");  // no cell was selected

  // Ten pixels before the line: no sizing.
  G->MouseDown(mbLeft, {ssLeft}, 119 + 30, 10);  // column 1 is now 94 wide: its line is at 159
  EXPECT_EQ(P.GridState(), TGridState::gsNormal);
  G->MouseUp(mbLeft, {}, 149, 10);

  // A release at a size of 1 or less applies nothing.
  G->MouseDown(mbLeft, {ssLeft}, 159, 10);
  G->MouseMove({ssLeft}, 66, 10);
  G->MouseUp(mbLeft, {}, 66, 10);
  EXPECT_FLOAT_EQ(G->ColWidths(1), 94);
}

TEST_F(BaseGridMouse, FixedColumnLineSizesARowWithoutALine) {
  TCellGrid* G = SizingGrid();
  auto P = Peer(G);
  G->MouseDown(mbLeft, {ssLeft}, 10, 40);  // row 1's line is at 43
  EXPECT_EQ(P.GridState(), TGridState::gsRowSizing);
  G->MouseMove({ssLeft}, 10, 60);
  G->MouseUp(mbLeft, {}, 10, 60);
  EXPECT_FLOAT_EQ(G->RowHeights(1), 41);  // 60 + 3 - 22
  EXPECT_EQ(P.SizingLine(), nullptr);

  // Columns are sized only in the header rows, rows only in the fixed columns.
  G->MouseDown(mbLeft, {ssLeft}, 124, 60);
  EXPECT_EQ(P.GridState(), TGridState::gsSelecting);
  G->MouseUp(mbLeft, {}, 124, 60);
  // In design mode the sizing options come without being set.
  TCellGrid* D = NewGrid();
  D->SetDesigning(true);
  D->MouseDown(mbLeft, {ssLeft}, 124, 10);
  EXPECT_EQ(Peer(D).GridState(), TGridState::gsColSizing);
  D->MouseUp(mbLeft, {}, 124, 10);
}

TEST_F(BaseGridMouse, CursorShowsTheSizingZone) {
  TCellGrid* G = SizingGrid();
  G->MouseMove({}, 126, 10);
  EXPECT_EQ(G->Cursor(), crSizeWE);
  G->MouseMove({}, 100, 10);
  EXPECT_EQ(G->Cursor(), crDefault);
}

TEST_F(BaseGridMouse, PressesSelect) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  Click(G, 150, 70);  // cell (2, 3)
  EXPECT_EQ(Str(G->Selection()), "(2, 3, 2, 3)");
  Click(G, 100, 30, {ssShift});  // range selection: the anchor goes to (1, 1)
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 2, 3)");
  EXPECT_EQ(Str(TGridCoord{G->Col(), G->Row()}), "(2, 3)");
  G->SetOptions(G->BaseOptions() - TGridOptions{TGridOption::goRangeSelect});
  Click(G, 100, 30, {ssShift});
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 1, 1)");
  // Fixed cells and points past the grid select nothing.
  Click(G, 10, 70);
  Click(G, 100, 10);
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 1, 1)");
  // A header press with column moving records the column and nothing else.
  G->SetOptions(G->BaseOptions() + TGridOptions{TGridOption::goColMoving});
  Click(G, 150, 10);
  EXPECT_EQ(P.MoveIndex(), 2);
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 1, 1)");
  // A fixed-cell click reaches its event.
  std::string Clicked;
  G->OnFixedCellClick = [&](TObject*, int32_t C, int32_t R) { Clicked = std::to_string(C) + "," + std::to_string(R); };
  P.FixedCellClick(2, 0);
  EXPECT_EQ(Clicked, "2,0");
}

class BaseGridTimedScroll : public BaseGridMouse {
 protected:
  void SetUp() override {
    BaseGridMouse::SetUp();
    Mouse = Create<TDefaultMouseService>();
    Mouse->Fixed = true;
    TPlatformServices::Current().SetPlatformService(IFMXMouseService::IID, IPtr<IInterface>(Mouse));
  }
  // The pointer over the grid's local point P.
  void PointAt(TCellGrid* G, TPointF P) { Mouse->MousePos = Form->ClientToScreen(G->LocalToAbsolute(P)); }
  TPlatformServicesScope Services;
  TDefaultMouseService* Mouse = nullptr;
};

TEST_F(BaseGridTimedScroll, HeldSelectionMovesTheAnchorEvery60ms) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->MouseDown(mbLeft, {ssLeft}, 100, 70);  // (1, 3), held
  EXPECT_TRUE(P.Timer()->Enabled());
  EXPECT_EQ(P.Timer()->Interval(), 60u);
  PointAt(G, {100, 10});  // over the header row
  TPlatformClock::Advance(60);
  EXPECT_EQ(Str(G->Selection()), "(1, 2, 1, 3)");
  TPlatformClock::Advance(60);
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 1, 3)");
  TPlatformClock::Advance(120);  // no further than the first scrollable row
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 1, 3)");
  // Right of the wholly shown columns: the anchor goes right, and the view follows it.
  PointAt(G, {199, 50});
  TPlatformClock::Advance(120);
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 3, 3)");
  EXPECT_EQ(G->LeftCol(), 2);

  G->MouseUp(mbLeft, {}, 199, 50);
  EXPECT_TRUE(P.Timer()->Enabled());  // keeps running, without effect
  TPlatformClock::Advance(240);
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 3, 3)");
}

TEST_F(BaseGridTimedScroll, WithoutRangeSelectionTheCurrentCellMoves) {
  TCellGrid* G = NewGrid();
  G->SetOptions(G->BaseOptions() - TGridOptions{TGridOption::goRangeSelect});
  G->MouseDown(mbLeft, {ssLeft}, 100, 70);
  PointAt(G, {100, 99});  // below the wholly shown rows
  TPlatformClock::Advance(60);
  EXPECT_EQ(Str(G->Selection()), "(1, 4, 1, 4)");
  EXPECT_EQ(G->TopRow(), 2);
  G->MouseUp(mbLeft, {}, 100, 99);
}

TEST_F(BaseGridTimedScroll, NoFormOrNoMouseServiceDoesNothing) {
  TCellGrid* G = NewGrid();
  G->MouseDown(mbLeft, {ssLeft}, 100, 70);
  PointAt(G, {100, 10});
  TPlatformServices::Current().RemovePlatformService(IFMXMouseService::IID);
  TPlatformClock::Advance(60);
  EXPECT_EQ(Str(G->Selection()), "(1, 3, 1, 3)");

  auto* Loose = Create<TCellGrid>(nullptr);  // on no form
  Peer(Loose).GridState() = TGridState::gsSelecting;
  Peer(Loose).TimerExpired();
  EXPECT_EQ(Str(Loose->Selection()), "(1, 1, 1, 1)");
  Loose->Free();
}

}  // namespace
