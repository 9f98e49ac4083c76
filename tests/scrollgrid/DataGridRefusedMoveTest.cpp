// A move the data set refuses (the current record's edit cannot be posted) costs the user one
// error per gesture: a thumb drop, a wheel notch, a key, a press on another row, a finger drag and
// its glide on a data grid leave every view on the data set true (two data grids of different
// heights and a layout grid, in window and in all-records mode): each bar on its rows, the current
// record on a whole row, the edit kept and the file unchanged; over a SQLite file and in memory.
#include <functional>
#include <memory>

#include "DataGridTest.h"
#include "common/RefusedPost.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/Clock.h"

using namespace fmx;
using namespace qv;
using namespace refusedpost;
using datagridtest::Peer;

namespace {

enum class TPartner { WindowLayoutGrid, AllRecordsLayoutGrid };

class DataGridRefusedMove : public ::testing::TestWithParam<std::tuple<TStore, TPartner>> {
 public:
  // What the table of gestures drives: the 200 high grid, tracking the mouse.
  TqvDataGrid* Grid = nullptr;

 protected:
  void SetUp() override {
    InitializeUnit(Unit_qvLayoutGrid());  // the layout grid's classes and style, once
    TPlatformClock::SetManual();
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 960, 480);
    R = std::make_unique<TRefusedPost>(std::get<0>(GetParam()), 40, Form);
    Grid = NewGrid(0, 200);
    Grid->SetMouseTracking(true);
    Short = NewGrid(320, 120);
    Layout = Create<TqvLayoutGrid>(Form);
    Layout->SetParent(Form);
    Layout->SetBounds(640, 0, 300, 300);
    Layout->SetRowCount(5);
    if (std::get<1>(GetParam()) == TPartner::AllRecordsLayoutGrid)
      Layout->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
    Layout->ApplyStyleLookup();
    Layout->SetBindSource(R->Source);
    Form->Show();
    TBitmap Picture;
    Form->PaintTo(&Picture);
    R->TypeDuplicate();
  }
  // The form and its data sets go first, then the file.
  void TearDown() override {
    Form->Free();
    R.reset();
    TPlatformClock::SetReal();
  }

  TqvDataGrid* NewGrid(float Left, float Height) {
    auto* G = Create<TqvDataGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(Left, 0, 300, Height);
    G->SetDataSource(R->Source);
    G->ApplyStyleLookup();
    return G;
  }

  // The grid's bar shows its first row, and the current record stands on a whole row.
  void ExpectGridTrue(TqvDataGrid* G, const char* Which) {
    SCOPED_TRACE(Which);
    const int Top = G->ViewSource()->WindowTop();
    EXPECT_EQ(G->VScrollBar()->Value(), Top);
    EXPECT_EQ(G->GetValue(u"ID", 0).AsType<int32_t>(), Top + 1);
    const TRectF Cell = G->CellRect(Peer(G)->Col(), Peer(G)->Row());
    EXPECT_FALSE(Cell.IsEmpty());
    EXPECT_LE(Cell.Bottom, G->ClientHeight());
    EXPECT_FLOAT_EQ(Cell.Height(), G->HeightRow());
    EXPECT_EQ(G->GetValue(u"ID", G->GetSelectedDataRow()).AsType<int32_t>(), R->Data->RecNo());
  }
  void ExpectViewsTrue() {
    ExpectGridTrue(Grid, "the grid driven");
    ExpectGridTrue(Short, "the shorter grid");
    ExpectLayoutTrue();
  }
  // The layout grid's bar shows its rows: the current record in window mode, the top record in
  // all-records mode (whose rows the data grids never move).
  void ExpectLayoutTrue() {
    SCOPED_TRACE("the layout grid");
    const float Want = Layout->LoadAllRecords() ? 0.0f : R->Data->RecNo() - 1.0f;
    EXPECT_EQ(Layout->VScrollBar()->Value(), Want);
  }

  TForm* Form = nullptr;
  std::unique_ptr<TRefusedPost> R;
  TqvDataGrid* Short = nullptr;
  TqvLayoutGrid* Layout = nullptr;
};

struct TGesture {
  const char* What;
  bool ScrollsFirst;  // the rows may scroll before the move that is refused
  std::function<void(DataGridRefusedMove&, TErrors&)> Do;
};

void Key(TqvDataGrid* G, TErrors& E, Word K, TShiftState Shift = {}) {
  E.Run([&] {
    Char C = 0;
    G->KeyDown(K, C, Shift);
  });
}

// The middle of the grid's row that shows the record Rows rows below the current one.
TPointF RowPoint(TqvDataGrid* G, int Rows) { return G->CellRect(Peer(G)->Col(), Peer(G)->Row() + Rows).CenterPoint(); }

TEST_P(DataGridRefusedMove, ARefusedMoveCostsOneErrorAndLeavesEveryViewTrue) {
  const TGesture Gestures[] = {
      {"the thumb dropped at 20", false,
       [](auto& T, TErrors& E) { E.Run([&] { T.Grid->VScrollBar()->SetValue(20); }); }},
      {"a wheel notch down", false,
       [](auto& T, TErrors& E) {
         E.Run([&] {
           bool Handled = false;
           T.Grid->MouseWheel({}, -120, Handled);
         });
       }},
      {"a wheel notch up", false,
       [](auto& T, TErrors& E) {
         E.Run([&] {
           bool Handled = false;
           T.Grid->MouseWheel({}, 120, Handled);
         });
       }},
      {"Down", false, [](auto& T, TErrors& E) { Key(T.Grid, E, vkDown); }},
      {"Up", false, [](auto& T, TErrors& E) { Key(T.Grid, E, vkUp); }},
      {"Page Down", false, [](auto& T, TErrors& E) { Key(T.Grid, E, vkNext); }},
      {"Page Up", false, [](auto& T, TErrors& E) { Key(T.Grid, E, vkPrior); }},
      {"Ctrl+End", false, [](auto& T, TErrors& E) { Key(T.Grid, E, vkEnd, {ssCtrl}); }},
      {"Ctrl+Home", false, [](auto& T, TErrors& E) { Key(T.Grid, E, vkHome, {ssCtrl}); }},
      {"a press two rows down", false,
       [](auto& T, TErrors& E) {
         const TPointF P = RowPoint(T.Grid, 2);
         E.Run([&] { T.Grid->MouseDown(TMouseButton::mbLeft, {ssLeft}, P.X, P.Y); });
         E.Run([&] { T.Grid->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y); });
       }},
      // Each pixel up scrolls a record; the window holds the current record for a few, then the
      // drag (or the glide after it) would have to move it.
      {"a finger drag up and its glide", true,
       [](auto& T, TErrors& E) {
         const TPointF P = RowPoint(T.Grid, 0);
         E.Run([&] { T.Grid->MouseDown(TMouseButton::mbLeft, {ssLeft}, P.X, P.Y); });
         for (int I = 1; I <= 2; ++I) {
           E.Run([] { TPlatformClock::Advance(10); });
           E.Run([&] { T.Grid->MouseMove({ssLeft}, P.X, P.Y - I); });
         }
         E.Run([&] { T.Grid->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y - 2); });
       }},
      {"a long finger drag up", true,
       [](auto& T, TErrors& E) {
         const TPointF P = RowPoint(T.Grid, 0);
         E.Run([&] { T.Grid->MouseDown(TMouseButton::mbLeft, {ssLeft}, P.X, P.Y); });
         for (int I = 1; I <= 20; ++I) {
           E.Run([] { TPlatformClock::Advance(10); });
           E.Run([&] { T.Grid->MouseMove({ssLeft}, P.X, P.Y - 2.0f * I); });
         }
         E.Run([&] { T.Grid->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y - 40); });
       }},
  };
  const std::string File = R->OnFile() ? R->FileNames() : std::string();
  for (const TGesture& Gesture : Gestures) {
    SCOPED_TRACE(Gesture.What);
    const float Bar = Grid->VScrollBar()->Value();
    TErrors E;
    Gesture.Do(*this, E);
    for (int I = 0; I < 60; ++I) E.Run([] { TPlatformClock::Advance(16); });
    ASSERT_EQ(E.Messages.size(), 1u);
    EXPECT_NE(E.Messages[0].find(StringToUtf8(R->Refusal())), std::string::npos) << E.Messages[0];
    if (!Gesture.ScrollsFirst) {
      EXPECT_EQ(Grid->VScrollBar()->Value(), Bar);
    }
    EXPECT_EQ(R->Data->RecNo(), 3);
    EXPECT_TRUE(R->EditKept());
    ExpectViewsTrue();
    if (R->OnFile()) {
      EXPECT_EQ(R->FileNames(), File);
    }
  }
  // Once the edit is given up the grid moves as before.
  R->Data->Cancel();
  TErrors E;
  Key(Grid, E, vkDown);
  EXPECT_TRUE(E.Messages.empty());
  EXPECT_EQ(R->Data->RecNo(), 4);
  ExpectViewsTrue();
}

INSTANTIATE_TEST_SUITE_P(, DataGridRefusedMove,
                         ::testing::Combine(::testing::Values(TStore::SQLiteFile, TStore::Memory),
                                            ::testing::Values(TPartner::WindowLayoutGrid,
                                                              TPartner::AllRecordsLayoutGrid)),
                         [](const auto& I) {
                           return StoreName(std::get<0>(I.param)) + (std::get<1>(I.param) == TPartner::WindowLayoutGrid
                                                                         ? "BesideALayoutGrid"
                                                                         : "BesideAnAllRecordsLayoutGrid");
                         });

}  // namespace
