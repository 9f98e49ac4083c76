// A move the data set refuses (the current record's edit cannot be posted) costs the user one
// error per gesture and changes nothing: a thumb drop, a wheel notch and its eased steps, a key, a
// finger drag and its glide, a pan leave the layout grid's bar, its rows and the current record as
// they were, and a data grid beside it on the same data set keeps its bar on its rows; in window
// and all-records mode (where only keys move the record), over a SQLite file and in memory.
#include <algorithm>
#include <functional>
#include <memory>

#include "LayoutGridInputTest.h"
#include "common/RefusedPost.h"
#include "scrollgrid/qvDataGrid.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;
using namespace refusedpost;

namespace {

class LayoutGridRefusedMove : public LayoutGridInput, public ::testing::WithParamInterface<TStore> {
 public:
  const TShiftState Finger{ssLeft, ssTouch};
  // What the table of gestures drives.
  TInputGrid* Grid() { return G; }
  TForm* FormOf() { return Form; }
  TPointF CellPoint(int32_t Cell) { return G->LocalToAbsolute(CellCentre(Cell)); }

 protected:
  std::unique_ptr<TRefusedPost> R;
  TqvDataGrid* Beside = nullptr;

  // The form and its data sets go first, then the file.
  void TearDown() override {
    LayoutGridInput::TearDown();
    R.reset();
  }

  // A tracked, smooth layout grid of 5 rows over 40 records, a data grid of another height beside
  // it on the same source, both painted; record 3 is current and its edit cannot be posted.
  void Open(bool AllRecords) {
    NewForm();
    R = std::make_unique<TRefusedPost>(GetParam(), 40, Form);
    G = Create<TInputGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, 300, 300);
    G->SetRowCount(5);
    G->PaintOptions()->SetSmoothScrolling(true);
    G->PaintOptions()->SetTouchTracking(ottUseTouchTracking);
    if (AllRecords) G->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
    G->ApplyStyleLookup();
    G->SetBindSource(R->Source);
    Beside = Create<TqvDataGrid>(Form);
    Beside->SetParent(Form);
    Beside->SetBounds(320, 0, 300, 170);
    Beside->SetDataSource(R->Source);
    Beside->ApplyStyleLookup();
    Form->Show();
    TBitmap Picture;
    Form->PaintTo(&Picture);
    R->TypeDuplicate();
    ASSERT_EQ(G->RelativeActiveRow(), 2);
  }

  // The first record the layout grid's rows show (1-based).
  int FirstShown() {
    return G->LoadAllRecords() ? Peer(G).TopRecNo() + 1 : R->Data->RecNo() - G->DataLink()->ActiveRecord();
  }
  // The layout grid's bar shows its rows (the top record in all-records mode, else the current
  // one), and the data grid's bar its first row.
  void ExpectBarsTrue() {
    const float Want = G->LoadAllRecords() ? static_cast<float>(Peer(G).TopRecNo()) : R->Data->RecNo() - 1.0f;
    EXPECT_EQ(G->VScrollBar()->Value(), Want);
    const int Top = Beside->ViewSource()->WindowTop();
    EXPECT_EQ(Beside->VScrollBar()->Value(), Top);
    EXPECT_EQ(Beside->GetValue(u"ID", 0).AsType<int32_t>(), Top + 1);
    EXPECT_EQ(Beside->GetValue(u"ID", Beside->GetSelectedDataRow()).AsType<int32_t>(), R->Data->RecNo());
  }
};

struct TGesture {
  const char* What;
  bool MovesTheRecordInAllRecords;  // else it scrolls the page only, which nothing refuses
  std::function<void(LayoutGridRefusedMove&, TErrors&)> Do;
};

// Each input event is one step that may raise; a gesture's clock runs on after it until its
// animations and glides are over.
void Key(LayoutGridRefusedMove& T, TErrors& E, Word K, TShiftState Shift = {}) {
  E.Run([&] {
    Char C = 0;
    T.Grid()->KeyDown(K, C, Shift);
  });
}

TEST_P(LayoutGridRefusedMove, ARefusedMoveCostsOneErrorAndChangesNothing) {
  const TGesture Gestures[] = {
      {"the thumb dropped at 30", false,
       [](auto& T, TErrors& E) { E.Run([&] { T.Grid()->VScrollBar()->SetValue(30); }); }},
      {"the thumb dropped at the start", false,
       [](auto& T, TErrors& E) { E.Run([&] { T.Grid()->VScrollBar()->SetValue(0); }); }},
      {"a wheel notch down", false,
       [](auto& T, TErrors& E) {
         E.Run([&] {
           bool Handled = false;
           T.Grid()->MouseWheel({}, -120, Handled);
         });
       }},
      {"a wheel notch up", false,
       [](auto& T, TErrors& E) {
         E.Run([&] {
           bool Handled = false;
           T.Grid()->MouseWheel({}, 120, Handled);
         });
       }},
      {"Down", true, [](auto& T, TErrors& E) { Key(T, E, vkDown); }},
      {"Up", true, [](auto& T, TErrors& E) { Key(T, E, vkUp); }},
      {"Page Down", true, [](auto& T, TErrors& E) { Key(T, E, vkNext); }},
      {"Page Up", true, [](auto& T, TErrors& E) { Key(T, E, vkPrior); }},
      {"Ctrl+End", true, [](auto& T, TErrors& E) { Key(T, E, vkEnd, {ssCtrl}); }},
      {"Ctrl+Home", true, [](auto& T, TErrors& E) { Key(T, E, vkHome, {ssCtrl}); }},
      {"a finger drag up and its glide", false,
       [](auto& T, TErrors& E) {
         const TPointF P = T.CellPoint(2);  // on the current record: the press selects nothing new
         E.Run([&] { T.FormOf()->MouseDown(TMouseButton::mbLeft, T.Finger, P.X, P.Y); });
         for (int I = 1; I <= 10; ++I) {
           E.Run([] { TPlatformClock::Advance(10); });
           E.Run([&] { T.FormOf()->MouseMove(T.Finger, P.X, P.Y - 20.0f * I); });
         }
         E.Run([&] { T.FormOf()->MouseUp(TMouseButton::mbLeft, {ssTouch}, P.X, P.Y - 200); });
       }},
      // Without touch tracking a pan scrolls by whole rows.
      {"a pan up over three rows", false,
       [](auto& T, TErrors& E) {
         auto* G = T.Grid();
         G->PaintOptions()->SetTouchTracking(ottDisableTouchTracking);
         const float S = G->GetEffectiveRowHeight();
         TGestureEventInfo Info;
         Info.GestureID = igiPan;
         for (int I = 0; I <= 4; ++I) {
           Info.Flags = I == 0   ? TInteractiveGestureFlags{gfBegin}
                        : I == 4 ? TInteractiveGestureFlags{gfEnd}
                                 : TInteractiveGestureFlags{};
           Info.Location = TPointF(100, 250 - S * std::min(I, 3));
           E.Run([&] {
             bool Handled = false;
             G->DoGesture(Info, Handled);
           });
         }
         G->PaintOptions()->SetTouchTracking(ottUseTouchTracking);
       }},
  };
  for (bool AllRecords : {false, true}) {
    SCOPED_TRACE(AllRecords ? "all-records mode" : "window mode");
    Open(AllRecords);
    const std::string File = R->OnFile() ? R->FileNames() : std::string();
    for (const TGesture& Gesture : Gestures) {
      SCOPED_TRACE(Gesture.What);
      const bool Refused = !AllRecords || Gesture.MovesTheRecordInAllRecords;
      const float Bar = G->VScrollBar()->Value();
      const int First = FirstShown();
      TErrors E;
      Gesture.Do(*this, E);
      // Long enough for a glide over the records to settle.
      for (int I = 0; I < 250; ++I) E.Run([] { TPlatformClock::Advance(16); });
      ASSERT_EQ(E.Messages.size(), Refused ? 1u : 0u);
      if (Refused) {
        EXPECT_NE(E.Messages[0].find(StringToUtf8(R->Refusal())), std::string::npos) << E.Messages[0];
        EXPECT_EQ(G->VScrollBar()->Value(), Bar);
        EXPECT_EQ(FirstShown(), First);
      }
      EXPECT_EQ(R->Data->RecNo(), 3);
      EXPECT_TRUE(R->EditKept());
      EXPECT_FALSE(G->InTouchScrolling());
      EXPECT_EQ(G->TopRowPixelOffset(), 0);
      if (!AllRecords) {
        EXPECT_EQ(G->RelativeActiveRow(), 2);
      }
      ExpectBarsTrue();
      if (R->OnFile()) {
        EXPECT_EQ(R->FileNames(), File);
      }
    }
    // Once the edit is given up the grid moves as before.
    R->Data->Cancel();
    TErrors E;
    Key(*this, E, vkDown);
    EXPECT_TRUE(E.Messages.empty());
    EXPECT_EQ(R->Data->RecNo(), 4);
    ExpectBarsTrue();
  }
}

INSTANTIATE_TEST_SUITE_P(, LayoutGridRefusedMove, ::testing::Values(TStore::SQLiteFile, TStore::Memory),
                         [](const auto& I) { return StoreName(I.param); });

}  // namespace
