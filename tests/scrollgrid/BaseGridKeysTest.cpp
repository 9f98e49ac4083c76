// Keys and selection of the base grid: the plain and Ctrl key tables, Tab and Shift+Tab over tab
// stops, the anchor with and without range selection, refused keys and cells, and the current-
// cell operations. The default grid: 5 x 5 cells, one fixed column and row, client 200 x 100
// (columns 1 and 2 and rows 1 to 3 wholly shown).
#include "BaseGridTest.h"

using namespace fmx;
using namespace qv;
using namespace gridtest;

namespace {

class BaseGridKeys : public BaseGridTest {
 protected:
  // Presses Key; answers the key as the grid left it.
  static Word Press(TCellGrid* G, Word Key, TShiftState Shift = {}) {
    Char Ch = 0;
    G->KeyDown(Key, Ch, Shift);
    return Key;
  }
  static std::string Where(TCellGrid* G) {
    return "cur " + Str(TGridCoord{G->Col(), G->Row()}) + " top " + Str(TGridCoord{G->LeftCol(), G->TopRow()});
  }
};

struct TKeyCase {
  const char* Name;
  TGridCoord Current, TopLeft;  // before
  Word Key;
  TShiftState Shift;
  bool RowSelect;
  const char* After;
};

TEST_F(BaseGridKeys, KeyTable) {
  const TShiftState None, Ctrl{ssCtrl}, Alt{ssAlt};
  const TKeyCase Cases[] = {
      {"down", {1, 1}, {1, 1}, vkDown, None, false, "cur (1, 2) top (1, 1)"},
      {"up at the first row", {1, 1}, {1, 1}, vkUp, None, false, "cur (1, 1) top (1, 1)"},
      {"right", {1, 1}, {1, 1}, vkRight, None, false, "cur (2, 1) top (1, 1)"},
      {"right scrolls", {2, 1}, {1, 1}, vkRight, None, false, "cur (3, 1) top (2, 1)"},
      {"left at the first column", {1, 1}, {1, 1}, vkLeft, None, false, "cur (1, 1) top (1, 1)"},
      {"end", {1, 2}, {1, 1}, vkEnd, None, false, "cur (4, 2) top (3, 1)"},
      {"home", {4, 2}, {3, 1}, vkHome, None, false, "cur (1, 2) top (1, 1)"},
      {"page down", {1, 1}, {1, 1}, vkNext, None, false, "cur (1, 3) top (1, 2)"},
      {"page down near the end", {1, 3}, {1, 2}, vkNext, None, false, "cur (1, 4) top (1, 2)"},
      {"page up", {1, 4}, {1, 2}, vkPrior, None, false, "cur (1, 2) top (1, 1)"},
      {"ctrl up at the top", {1, 2}, {1, 1}, vkUp, Ctrl, false, "cur (1, 2) top (1, 1)"},
      {"ctrl down scrolls only", {1, 2}, {1, 1}, vkDown, Ctrl, false, "cur (1, 2) top (1, 2)"},
      {"ctrl right: a page", {1, 1}, {1, 1}, vkRight, Ctrl, false, "cur (2, 1) top (2, 1)"},
      {"ctrl left", {3, 1}, {3, 1}, vkLeft, Ctrl, false, "cur (2, 1) top (2, 1)"},
      {"ctrl page down: last row on view", {1, 1}, {1, 1}, vkNext, Ctrl, false, "cur (1, 3) top (1, 1)"},
      {"ctrl page up: the top row", {1, 4}, {1, 2}, vkPrior, Ctrl, false, "cur (1, 2) top (1, 2)"},
      {"ctrl end", {1, 1}, {1, 1}, vkEnd, Ctrl, false, "cur (4, 4) top (3, 2)"},
      {"ctrl home", {4, 4}, {3, 2}, vkHome, Ctrl, false, "cur (1, 1) top (1, 1)"},
      {"ctrl tab does nothing", {1, 1}, {1, 1}, vkTab, Ctrl, false, "cur (1, 1) top (1, 1)"},
      {"alt tab does nothing", {1, 1}, {1, 1}, vkTab, Alt, false, "cur (1, 1) top (1, 1)"},
      {"row select: left is up", {1, 3}, {1, 1}, vkLeft, None, true, "cur (1, 2) top (1, 1)"},
      {"row select: right is down", {1, 2}, {1, 1}, vkRight, None, true, "cur (1, 3) top (1, 1)"},
      {"row select: ctrl right nothing", {1, 2}, {1, 1}, vkRight, Ctrl, true, "cur (1, 2) top (1, 1)"},
      {"row select: end is the last row", {1, 2}, {1, 1}, vkEnd, None, true, "cur (1, 4) top (1, 2)"},
      {"row select: home is the first row", {1, 4}, {1, 2}, vkHome, None, true, "cur (1, 1) top (1, 1)"},
  };
  for (const TKeyCase& C : Cases) {
    TCellGrid* G = NewGrid();
    if (C.RowSelect) G->SetOptions(G->BaseOptions() + TGridOptions{TGridOption::goRowSelect});
    Peer(G).TopLeft() = C.TopLeft;
    G->SetSelection({C.Current.X, C.Current.Y, C.Current.X, C.Current.Y});
    Press(G, C.Key, C.Shift);
    EXPECT_EQ(Where(G), C.After) << C.Name;
    G->Free();
  }
}

// The grid moves by a key but leaves it as it came, for a descendant that reads it after the
// inherited handler; only a key that CanGridAcceptKey refuses becomes 0. IsGridKey names the keys
// the tables act on, for a descendant that consumes them.
TEST_F(BaseGridKeys, KeysStayAsTheyCameForTheDescendant) {
  TCellGrid* G = NewGrid();
  EXPECT_EQ(Press(G, vkDown), vkDown);
  EXPECT_EQ(G->Row(), 2);
  EXPECT_EQ(Press(G, vkTab), vkTab);
  EXPECT_EQ(G->Col(), 2);
  G->AcceptKeys = false;
  EXPECT_EQ(Press(G, vkDown), 0);
  EXPECT_EQ(G->Row(), 2);

  const struct {
    Word Key;
    TShiftState Shift;
    bool GridKey;
  } Cases[] = {
      {vkDown, {}, true},       {vkTab, {}, true},       {vkTab, {ssShift}, true}, {vkF2, {}, true},
      {vkLeft, {ssCtrl}, true}, {vkEnd, {ssCtrl}, true}, {vkTab, {ssAlt}, false},  {vkTab, {ssCtrl}, false},
      {vkF2, {ssCtrl}, false},  {'A', {}, false},        {vkInsert, {}, false},    {vkDelete, {}, false},
  };
  for (const auto& C : Cases) EXPECT_EQ(TCellGrid::IsGridKey(C.Key, C.Shift), C.GridKey) << C.Key;
}

TEST_F(BaseGridKeys, TabWalksTheTabStopsAndWraps) {
  TCellGrid* G = NewGrid();
  struct {
    TGridCoord From;
    TShiftState Shift;
    const char* To;
  } Cases[] = {
      {{1, 1}, {}, "(2, 1)"},        {{4, 1}, {}, "(1, 2)"},        {{4, 4}, {}, "(1, 1)"},
      {{2, 2}, {ssShift}, "(1, 2)"}, {{1, 2}, {ssShift}, "(4, 1)"}, {{1, 1}, {ssShift}, "(4, 4)"},
  };
  for (auto& C : Cases) {
    G->SetSelection({C.From.X, C.From.Y, C.From.X, C.From.Y});
    Press(G, vkTab, C.Shift);
    EXPECT_EQ(Str(TGridCoord{G->Col(), G->Row()}), C.To) << Str(C.From);
    // Tab always takes the anchor along.
    EXPECT_EQ(Str(Peer(G).Anchor()), C.To);
  }
  // Columns that are no tab stop are passed over, in both directions.
  G->SetTabStops(2, false);
  G->SetTabStops(3, false);
  G->SetSelection({1, 1, 1, 1});
  Press(G, vkTab);
  EXPECT_EQ(G->Col(), 4);
  Press(G, vkTab, {ssShift});
  EXPECT_EQ(Str(TGridCoord{G->Col(), G->Row()}), "(1, 1)");
  // No tab stop but the current column: a whole round brings Tab back to it, a row further.
  for (int32_t C : {1, 4}) G->SetTabStops(C, false);
  Press(G, vkTab);
  EXPECT_EQ(Str(TGridCoord{G->Col(), G->Row()}), "(1, 2)");
}

TEST_F(BaseGridKeys, ShiftKeepsTheAnchorWithRangeSelection) {
  TCellGrid* G = NewGrid();
  Press(G, vkDown, {ssShift});
  Press(G, vkRight, {ssShift});
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 2, 2)");
  Press(G, vkDown);  // without Shift the anchor follows
  EXPECT_EQ(Str(G->Selection()), "(2, 3, 2, 3)");

  G->SetOptions(G->BaseOptions() - TGridOptions{TGridOption::goRangeSelect});
  Press(G, vkUp, {ssShift});
  EXPECT_EQ(Str(G->Selection()), "(2, 2, 2, 2)");
}

TEST_F(BaseGridKeys, RefusedKeysAndCells) {
  TCellGrid* G = NewGrid();
  G->AcceptKeys = false;
  Press(G, vkDown);
  Press(G, vkNext);
  EXPECT_EQ(Where(G), "cur (1, 1) top (1, 1)");

  G->AcceptKeys = true;
  G->RefuseCells = true;
  Press(G, vkDown);
  EXPECT_EQ(G->Row(), 1);
  Press(G, vkDown, {ssCtrl});  // scrolling needs no cell
  EXPECT_EQ(Where(G), "cur (1, 1) top (1, 2)");
  Press(G, vkPrior);
  EXPECT_EQ(Where(G), "cur (1, 1) top (1, 1)");
}

TEST_F(BaseGridKeys, CurrentCellOperations) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  try {
    P.MoveCurrent(5, 1, true, true);
    FAIL();
  } catch (const EInvalidGridOperation& E) {
    EXPECT_EQ(E.Message(), u"Index out of range");
  }
  EXPECT_EQ(G->Col(), 1);
  // SetSelection stores whatever it is given.
  G->SetSelection({2, 7, 9, 8});
  EXPECT_EQ(Str(P.Anchor()), "(2, 7)");
  EXPECT_EQ(Str(TGridCoord{G->Col(), G->Row()}), "(9, 8)");

  G->SetSelection({1, 1, 1, 1});
  P.MoveAnchor({4, 4});  // range selection, no editing: the anchor moves and is scrolled into view
  EXPECT_EQ(Str(G->Selection()), "(1, 1, 4, 4)");
  EXPECT_EQ(Str(P.TopLeft()), "(3, 2)");
  G->SetOptions(G->BaseOptions() + TGridOptions{TGridOption::goEditing});
  P.MoveAnchor({2, 2});  // editing: the current cell moves instead
  EXPECT_EQ(Str(G->Selection()), "(2, 2, 2, 2)");

  // SetCol and SetRow move the current cell (and the anchor) and click.
  int Clicks = 0;
  G->OnClick = [&](TObject*) { ++Clicks; };
  G->SetCol(3);
  G->SetRow(4);
  EXPECT_EQ(Str(G->Selection()), "(3, 4, 3, 4)");
  EXPECT_EQ(Clicks, 2);
}

}  // namespace
