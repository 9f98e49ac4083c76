// Record scrolling: the bars count records and follow the current record, a moved bar moves the
// record (or the top record) without echo, a scroll report shifts images or redraws the page, and
// the three movers keep the active record where the keys and touch expect it, at the ends of the
// data set and with an object bind source too.
#include <functional>
#include <tuple>

#include "LayoutGridInputTest.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

class LayoutGridScroll : public LayoutGridInput {};

TEST_F(LayoutGridScroll, BarsRangeOverRecordsAndFollowTheCurrentRecord) {
  struct TCase {
    int Records, Rows, Cols;
    bool Vertical, Enabled;
    float Max, Viewport, SmallChange;
  } Cases[] = {
      {10, 3, 1, true, true, 12, 3, 3},   // 10 + 3 - 1 records, from 1 to 13
      {3, 3, 1, true, false, 0, 0, 0},    // a page holds them all
      {10, 1, 4, false, true, 13, 4, 4},  // a horizontal bar steps by a whole page
      {20, 2, 3, true, true, 25, 6, 2},   // a vertical multi grid steps by its rows
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Records << " records, " << C.Rows << "x" << C.Cols);
    NewForm();
    Build(C.Records, C.Rows, C.Cols);
    if (!C.Vertical) G->SetOrientation(cgoHorizontal);
    G->UpdateScrollBar();
    TScrollBar* Bar = C.Vertical ? G->VScrollBar() : G->HScrollBar();
    ASSERT_NE(Bar, nullptr);
    EXPECT_EQ(Bar->Enabled(), C.Enabled);
    if (!C.Vertical && G->VScrollBar()) {
      EXPECT_FALSE(G->VScrollBar()->Visible());
    }
    if (!C.Enabled) continue;
    EXPECT_EQ(Bar->Max(), C.Max);
    EXPECT_EQ(Bar->ViewportSize(), C.Viewport);
    EXPECT_EQ(Bar->SmallChange(), C.SmallChange);
    Data->MoveBy(3);
    EXPECT_EQ(Bar->Value(), 3);  // RecNo - 1
  }
}

TEST_F(LayoutGridScroll, AMovedBarMovesTheRecordWithoutEcho) {
  // Vertical: through MoveAndScroll, so record 6 becomes the last visible one.
  Build(10, 3, 1);
  Data->MoveBy(2);
  G->VScrollBar()->SetValue(5);
  EXPECT_EQ(Data->RecNo(), 6);
  EXPECT_EQ(G->RelativeActiveRow(), 2);
  EXPECT_EQ(G->VScrollBar()->Value(), 5);
  G->VScrollBar()->SetValue(G->VScrollBar()->Min());
  EXPECT_EQ(Data->RecNo(), 1);

  // Horizontal: the record number is set directly.
  NewForm();
  Build(10, 1, 3);
  G->SetOrientation(cgoHorizontal);
  G->UpdateScrollBar();
  Data->MoveBy(2);
  G->HScrollBar()->SetValue(5);
  EXPECT_EQ(Data->RecNo(), 6);
  G->HScrollBar()->SetValue(0);
  EXPECT_EQ(Data->RecNo(), 1);

  // All records, vertical: the bar moves the top record and leaves the current one.
  NewForm();
  NewData(10);
  G = Create<TInputGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, 300, 300);
  G->SetRowCount(3);
  G->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
  G->ApplyStyleLookup();
  G->SetBindSource(Source);
  Form->Show();
  G->VScrollBar()->SetValue(5);
  EXPECT_EQ(Peer(G).TopRecNo(), 5);
  EXPECT_EQ(Data->RecNo(), 1);
  EXPECT_EQ(G->RelativeActiveRow(), -1);  // the current record is off the page
  G->VScrollBar()->SetValue(0);
  EXPECT_EQ(Peer(G).TopRecNo(), 0);
}

TEST_F(LayoutGridScroll, AResizeKeepsTheCurrentRecordAndTheTopRecord) {
  // The box's realignment writes the bars (0 for a hidden one); that is no move of the user's.
  struct TCase {
    const char* What;
    int Records, Rows, Cols;
    bool Vertical, AllRecords;
    int RecNo;
  } Cases[] = {
      {"vertical, the page holds every record (bar hidden)", 3, 3, 1, true, false, 2},
      {"vertical, bar shown", 10, 3, 1, true, false, 6},
      {"horizontal, bar shown", 10, 1, 3, false, false, 5},
      {"horizontal, the page holds every record", 3, 1, 3, false, false, 2},
      {"all records, vertical", 10, 3, 1, true, true, 8},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    NewForm();
    NewData(C.Records);
    G = Create<TInputGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, 300, 300);
    G->SetRowCount(C.Rows);
    G->SetColCount(C.Cols);
    if (!C.Vertical) G->SetOrientation(cgoHorizontal);
    if (C.AllRecords) G->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
    G->ApplyStyleLookup();
    G->SetBindSource(Source);
    Form->Show();
    Data->MoveBy(C.RecNo - 1);
    TScrollBar* Bar = C.Vertical ? G->VScrollBar() : G->HScrollBar();
    ASSERT_NE(Bar, nullptr);
    EXPECT_EQ(Bar->Visible(), C.Records > C.Rows * C.Cols);
    const int32_t Top = Peer(G).TopRecNo(), Cell = G->RelativeActiveRow();
    for (TRectF R : {TRectF(10, 10, 290, 310), TRectF(0, 0, 320, 260), TRectF(0, 0, 300, 300)}) {
      G->SetBounds(R.Left, R.Top, R.Width(), R.Height());
      EXPECT_EQ(Data->RecNo(), C.RecNo) << R.Width() << " x " << R.Height();
      EXPECT_EQ(Peer(G).TopRecNo(), Top);
      EXPECT_EQ(G->RelativeActiveRow(), Cell);
      if (Bar->Visible()) {
        EXPECT_EQ(Bar->Value(), C.AllRecords ? Top : C.RecNo - 1);
      }
    }
  }
}

TEST_F(LayoutGridScroll, AResizeOverAClosedDataSetRaisesNothing) {
  for (bool Vertical : {true, false}) {
    SCOPED_TRACE(Vertical ? "vertical" : "horizontal");
    NewForm();
    Build(10, Vertical ? 3 : 1, Vertical ? 1 : 3);
    if (!Vertical) G->SetOrientation(cgoHorizontal);
    Data->MoveBy(4);
    Data->Close();
    EXPECT_NO_THROW(G->SetBounds(10, 10, 280, 300));
    EXPECT_NO_THROW(G->SetBounds(0, 0, 320, 200));
  }
}

TEST_F(LayoutGridScroll, ScrollReportShiftsImagesBelowTwoThirdsOfAPageAndRedrawsAboveIt) {
  // A page of 9 cells (3 x 3), direct painting.
  Build(40, 3, 3);
  TBitmap Picture;
  Form->PaintTo(&Picture);
  struct TCase {
    int Distance;
    bool Full, Flips;
    std::vector<int32_t> Drawn;  // in order: the old active record at its new cell, the new cells
  } Cases[] = {
      {6, true, false, {}},
      {5, false, true, {3, 4, 5, 6, 7, 8}},  // the old active record scrolled off; cells 3 .. 8 came in
      {-3, false, true, {3, 0, 1, 2}},       // cell 0's record is drawn at cell 3, then cells 0 .. 2
      {2, false, false, {6, 7, 8}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "Scroll(" << C.Distance << ")");
    Data->First();  // cell 0 active
    G->ClearCounts();
    const bool Even = G->AlternatingEven;
    G->Scroll(C.Distance);
    EXPECT_EQ(G->AlternatingEven != Even, C.Flips);
    EXPECT_EQ(G->Invalidates, C.Full ? 1 : 0);
    EXPECT_EQ(G->Drawn, C.Drawn);
  }
}

TEST_F(LayoutGridScroll, AMoveInsideThePageListsTheTwoCellsUnlessAFullRedrawIsPending) {
  Build(10, 3, 1);
  TBitmap Picture;
  Form->PaintTo(&Picture);
  ASSERT_FALSE(Peer(G).DirtyPaint());
  Data->MoveBy(1);
  EXPECT_EQ(Peer(G).CellsToRepaint(), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(Peer(G).DirtyPaint());
  Peer(G).CellsToRepaint().clear();
  Peer(G).DirtyPaintScrollAmount() = 2;  // a full redraw waits
  Data->MoveBy(1);
  EXPECT_TRUE(Peer(G).CellsToRepaint().empty());
}

TEST_F(LayoutGridScroll, MoveAndScrollKeepsTheActiveCellAtThePagesEdge) {
  struct TCase {
    const char* What;
    int RecNo, Cell, Distance;
    int ToRecNo, ToCell;
  } Cases[] = {
      {"forward off the last cell", 3, 2, 1, 4, 2},
      {"backward inside the page", 5, 1, -1, 4, 0},
      {"backward off the first cell", 4, 0, -1, 3, 0},
      {"backward at the first record", 1, 0, -1, 1, 0},
      {"forward inside the page", 4, 0, 2, 6, 2},
      // The end of the data set cuts the window's move short (6 asked, 5 possible): the record
      // still comes back by the overshoot to the one 4 ahead.
      {"forward cut short by the end", 5, 0, 4, 9, 1},
      {"forward at the last record", 10, 2, 1, 10, 2},
  };
  Build(10, 3, 1);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    Place(C.RecNo, C.Cell);
    G->MoveAndScroll(C.Distance);
    EXPECT_EQ(Data->RecNo(), C.ToRecNo);
    EXPECT_EQ(G->RelativeActiveRow(), C.ToCell);
  }
}

TEST_F(LayoutGridScroll, ScrollByReportsTheRecordsActuallyScrolled) {
  Build(10, 3, 1);
  struct TCase {
    int RecNo, Cell, Distance;
    int Result, ToRecNo, ToFirstVisible;
  } Cases[] = {
      {1, 0, 2, 2, 5, 3},    // moves the data set by 4: record 5 is the last visible
      {7, 0, 2, 1, 10, 8},   // only 3 records follow: the end refuses one of the 4
      {7, 0, -2, -2, 5, 5},  // record 5 becomes the first visible
      {2, 0, -3, -1, 1, 1},  // the start refuses all but one
      {1, 0, 0, 0, 1, 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "ScrollBy(" << C.Distance << ") from record " << C.RecNo);
    Place(C.RecNo, C.Cell);
    EXPECT_EQ(G->ScrollBy(C.Distance), C.Result);
    EXPECT_EQ(Data->RecNo(), C.ToRecNo);
    EXPECT_EQ(FirstVisible(), C.ToFirstVisible);
  }
}

TEST_F(LayoutGridScroll, ScrollByOverAPageThatIsNotFullScrollsNothing) {
  for (int Records : {2, 0}) {
    SCOPED_TRACE(testing::Message() << Records << " records");
    NewForm();
    Build(Records, 3, 1);
    EXPECT_EQ(G->ScrollBy(1), 0);
    EXPECT_EQ(G->ScrollBy(-1), 0);
  }
}

TEST_F(LayoutGridScroll, ObjectBindSourceMovesStayInTheItemsAndReportTheChange) {
  auto* Items = Create<TPrototypeBindSource>(Form);
  Items->AddField(u"Title", TGeneratorFieldType::ftString);
  Items->SetRecordCount(6);
  Items->SetActive(true);
  G = Create<TInputGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, 300, 300);
  G->SetRowCount(3);
  G->ApplyStyleLookup();
  G->SetBindSource(Items);
  EXPECT_EQ(G->MoveBy(100), 5);
  EXPECT_EQ(Items->ItemIndex(), 5);
  EXPECT_EQ(G->MoveBy(-100), -5);
  EXPECT_EQ(Items->ItemIndex(), 0);
  EXPECT_EQ(G->MoveBy(0), 0);
  // ScrollBy forward from cell 0: the item 2 + 2 ahead becomes current in the last cell, the page
  // scrolled by 2; then the end allows one more.
  G->SetRelativeActiveRow(0);
  EXPECT_EQ(G->ScrollBy(2), 2);
  EXPECT_EQ(G->RelativeActiveRow(), 2);
  EXPECT_EQ(Items->ItemIndex(), 4);
  EXPECT_EQ(G->ScrollBy(2), 1);
  EXPECT_EQ(Items->ItemIndex(), 5);
  EXPECT_EQ(G->ScrollBy(2), 0);
}

// The keys, the touch scroll and the bar move an object bind source's items exactly as they move a
// data set's records: the same current record in the same cell after every step.
TEST_F(LayoutGridScroll, AnObjectBindSourceScrollsLikeADataSet) {
  struct TStep {
    const char* Name;
    std::function<void()> Act;
  };
  const std::vector<TStep> Steps = {
      {"down", [&] { G->MoveAndScroll(1); }},
      {"down", [&] { G->MoveAndScroll(1); }},
      {"down past the page", [&] { G->MoveAndScroll(1); }},
      {"two down past the page", [&] { G->MoveAndScroll(2); }},
      {"up", [&] { G->MoveAndScroll(-1); }},
      {"three up past the page", [&] { G->MoveAndScroll(-3); }},
      {"scroll 2 on", [&] { G->ScrollBy(2); }},
      {"scroll 1 back", [&] { G->ScrollBy(-1); }},
      {"page down", [&] { G->MoveBy(3); }},
      {"bar to 8", [&] { G->VScrollBar()->SetValue(8); }},
      {"bar to 2", [&] { G->VScrollBar()->SetValue(2); }},
      {"last", [&] { G->MoveToLastRow(); }},
      {"up past nothing", [&] { G->MoveAndScroll(-1); }},
      {"scroll 5 on at the end", [&] { G->ScrollBy(5); }},
      {"bar to the start", [&] { G->VScrollBar()->SetValue(G->VScrollBar()->Min()); }},
      {"first then 4 on",
       [&] {
         G->MoveToFirstRow();
         G->MoveBy(4);
       }},
  };
  // (record from 1, active cell, bar) after each step.
  using TState = std::tuple<int32_t, int32_t, float>;
  std::vector<TState> Seen[2];
  for (int Kind = 0; Kind < 2; ++Kind) {
    SCOPED_TRACE(Kind == 0 ? "data set" : "object source");
    NewForm();
    Build(10, 3, 1);
    if (Kind == 1) {
      auto* Items = Create<TPrototypeBindSource>(Form);
      Items->AddField(u"Title", TGeneratorFieldType::ftString);
      Items->SetRecordCount(10);
      Items->SetActive(true);
      G->SetBindSource(Items);
    }
    ASSERT_EQ(G->OneBasedRecNo(), 1);
    for (const TStep& S : Steps) {
      S.Act();
      Seen[Kind].emplace_back(G->OneBasedRecNo(), G->RelativeActiveRow(), G->VScrollBar()->Value());
    }
  }
  for (size_t I = 0; I < Steps.size(); ++I) {
    const auto& [DataRec, DataCell, DataBar] = Seen[0][I];
    const auto& [ItemRec, ItemCell, ItemBar] = Seen[1][I];
    EXPECT_EQ(ItemRec, DataRec) << "after " << I << ": " << Steps[I].Name;
    EXPECT_EQ(ItemCell, DataCell) << "after " << I << ": " << Steps[I].Name;
    EXPECT_EQ(ItemBar, DataBar) << "after " << I << ": " << Steps[I].Name;
  }
}

TEST_F(LayoutGridScroll, AllRecordsScrollByMovesTheTopRecordAndRepointsTheActiveRow) {
  NewData(10);
  G = Create<TInputGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, 300, 300);
  G->SetRowCount(3);
  G->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
  G->ApplyStyleLookup();
  G->SetBindSource(Source);
  Form->Show();
  Data->MoveBy(1);  // record 2, cell 1
  ASSERT_EQ(G->RelativeActiveRow(), 1);
  EXPECT_EQ(G->ScrollBy(1), 1);
  EXPECT_EQ(Peer(G).TopRecNo(), 1);
  EXPECT_EQ(G->RelativeActiveRow(), 0);  // record 2 is now in cell 0
  EXPECT_EQ(G->ScrollBy(2), 2);
  EXPECT_EQ(G->RelativeActiveRow(), -1);  // off the page
  EXPECT_EQ(G->ScrollBy(50), 4);          // the last page starts at record 8
  EXPECT_EQ(Peer(G).TopRecNo(), 7);
  EXPECT_EQ(G->ScrollBy(-50), -7);
  EXPECT_EQ(Peer(G).TopRecNo(), 0);
  EXPECT_EQ(G->RelativeActiveRow(), 1);
  EXPECT_EQ(G->VScrollBar()->Value(), 0);
}

// In all-records mode the bar shows the top record after every move of the current record, so a
// drag that starts from the thumb moves the top record by the distance dragged.
TEST_F(LayoutGridScroll, AllRecordsBarFollowsEachMoveAndADragFromTheThumbMovesTheTopRecord) {
  NewData(40);
  G = Create<TInputGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, 300, 300);
  G->SetRowCount(4);
  G->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
  G->ApplyStyleLookup();
  G->SetBindSource(Source);
  Form->Show();
  TScrollBar* Bar = G->VScrollBar();
  ASSERT_NE(Bar, nullptr);
  struct TStep {
    int Move, RecNo, Top;
  } Steps[] = {{10, 11, 7}, {-20, 1, 0}, {25, 26, 22}, {-2, 24, 22}, {-3, 21, 20}};
  for (const TStep& S : Steps) {
    G->MoveBy(S.Move);
    EXPECT_EQ(Data->RecNo(), S.RecNo) << "after MoveBy(" << S.Move << ")";
    EXPECT_EQ(Peer(G).TopRecNo(), S.Top) << "after MoveBy(" << S.Move << ")";
    EXPECT_EQ(Bar->Value(), S.Top) << "after MoveBy(" << S.Move << ")";
  }
  for (int Drag : {5, -12}) {
    const int Top = Peer(G).TopRecNo();
    Bar->SetValue(Bar->Value() + Drag);
    EXPECT_EQ(Peer(G).TopRecNo(), Top + Drag) << "drag by " << Drag;
    EXPECT_EQ(Bar->Value(), Top + Drag) << "drag by " << Drag;
  }
}

}  // namespace
