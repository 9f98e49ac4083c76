// Touch tracking through the form on the manual clock: which finger moves start a drag, a drag
// that scrolls record by record with a pixel offset and glides on after the release, the elastic
// stretch and the bounce back at the first record (of an empty data set too), the repaint
// throttle, the double tap, and a drag over the items of an object bind source.
#include <cmath>

#include "LayoutGridInputTest.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

class LayoutGridTouch : public LayoutGridInput {
 protected:
  const TShiftState Finger{ssLeft, ssTouch};
  // A tracked grid over Records records with rows of S pixels, painted once.
  void BuildTracked(int Records, int Rows = 4, int Cols = 1) {
    Build(Records, Rows, Cols, true);
    G->PaintOptions()->SetTouchTracking(ottUseTouchTracking);
    TBitmap Picture;
    Form->PaintTo(&Picture);
  }
  TPointF At(int32_t Cell) { return G->LocalToAbsolute(CellCentre(Cell)); }
  void Down(const TPointF& P) { Form->MouseDown(TMouseButton::mbLeft, Finger, P.X, P.Y); }
  void MoveTo(const TPointF& P) { Form->MouseMove(Finger, P.X, P.Y); }
  void Up(const TPointF& P) { Form->MouseUp(TMouseButton::mbLeft, {ssTouch}, P.X, P.Y); }
  // Runs the calculator's ticks until its run ends (at most 10 s); each tick is seen by Each.
  void RunOut(const std::function<void()>& Each = {}) {
    for (int i = 0; i < 400 && Peer(G).AniCalc()->Running(); ++i) {
      TPlatformClock::Advance(25);
      if (Each) Each();
    }
    ASSERT_FALSE(Peer(G).AniCalc()->Running());
  }
};

TEST_F(LayoutGridTouch, AFingerStartsADragOnlyPastTheThresholdOfItsAxis) {
  struct TCase {
    const char* What;
    int Rows, Cols;
    float Dx, Dy;
    TqvLayoutGrid::TDragListMode Mode;
  } Cases[] = {
      {"10 down", 4, 1, 2, 10, TqvLayoutGrid::TDragListMode::dmNone},
      {"16 down", 4, 1, 2, 16, TqvLayoutGrid::TDragListMode::dmDrag},
      {"25 across", 1, 4, 25, 5, TqvLayoutGrid::TDragListMode::dmNone},
      {"31 across", 1, 4, 31, 5, TqvLayoutGrid::TDragListMode::dmDragHorz},
      {"16 down without a vertical bar", 1, 4, 2, 16, TqvLayoutGrid::TDragListMode::dmNone},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    NewForm();
    BuildTracked(20, C.Rows, C.Cols);
    if (C.Rows == 1) {
      G->SetOrientation(cgoHorizontal);
      G->UpdateScrollBar();
    }
    const TPointF P = At(C.Rows == 1 ? 2 : 1);
    Down(P);
    MoveTo(P + TPointF(C.Dx, C.Dy));
    EXPECT_EQ(Peer(G).DragListMode(), C.Mode);
    // A drag stops the selection of the press.
    TPlatformClock::Advance(TqvLayoutGrid::ItemSelectDelay);
    EXPECT_EQ(Data->RecNo(), C.Mode == TqvLayoutGrid::TDragListMode::dmNone ? (C.Rows == 1 ? 3 : 2) : 1);
    Up(P + TPointF(C.Dx, C.Dy));
    RunOut();
  }
  // A multi grid never tracks touches, whatever the setting says.
  NewForm();
  BuildTracked(20, 2, 2);
  EXPECT_FALSE(G->HasTouchTracking());
}

TEST_F(LayoutGridTouch, ADragScrollsRecordByRecordThenGlidesOnAndSettles) {
  BuildTracked(40);
  const float S = G->GetEffectiveRowHeight();
  const TPointF P = At(3);
  Down(P);
  int Last = Data->RecNo();
  auto Check = [&] {
    EXPECT_LT(std::fabs(G->TopRowPixelOffset()), S);  // the rest of a cell, never more
    EXPECT_GE(Data->RecNo(), Last);                   // forward only
    Last = Data->RecNo();
  };
  for (int i = 1; i <= 10; ++i) {
    TPlatformClock::Advance(10);
    MoveTo(P - TPointF(0, 20.0f * i));
    Check();
  }
  EXPECT_TRUE(G->InVertTouchScrolling());
  EXPECT_FALSE(G->RecordPanel()->Visible());
  EXPECT_GT(FirstVisible(), 1);
  const int AtRelease = FirstVisible();
  Up(P - TPointF(0, 200));
  EXPECT_TRUE(Peer(G).ScrollingActive());  // gliding
  RunOut(Check);
  EXPECT_GT(FirstVisible(), AtRelease + 3);  // the glide went on for several records
  EXPECT_FALSE(G->InTouchScrolling());
  EXPECT_EQ(G->TopRowPixelOffset(), 0);
  EXPECT_TRUE(G->RecordPanel()->Visible());
  int32_t Col = 0, Row = 0;
  EXPECT_EQ(G->RecordPanel()->BoundsRect(), G->GetPanelBounds(G->RelativeActiveRow(), Col, Row, pbtInsidePanel));
}

TEST_F(LayoutGridTouch, AtEitherEndTheOffsetStretchesAndBouncesBack) {
  struct TCase {
    const char* What;
    int Records;
    bool AtLast;  // at the last record, dragging up; else at the first, dragging down
  } Cases[] = {{"first record", 20, false}, {"last record", 20, true}, {"empty data set", 0, false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    NewForm();
    BuildTracked(C.Records);
    if (C.Records == 0) {
      // A grid that keeps its bar shown.
      G->SetAutoHideScrollBars(false);
      G->VScrollBar()->SetVisible(true);
    }
    if (C.AtLast) Data->Last();
    const int RecNo = Data->RecNo();
    const float S = G->GetEffectiveRowHeight(), L = S - 1, Dir = C.AtLast ? -1.0f : 1.0f;
    const bool PanelShown = G->RecordPanel()->Visible();
    const TPointF P = At(C.AtLast ? 2 : 1);
    Down(P);
    ASSERT_NE(Peer(G).AniCalc(), nullptr);
    const double Deceleration = Peer(G).AniCalc()->DecelerationRate();
    for (int i = 1; i <= 6; ++i) {
      TPlatformClock::Advance(25);
      MoveTo(P + TPointF(0, Dir * 20.0f * i));
      EXPECT_GE(Dir * G->TopRowPixelOffset(), 0);  // the content follows the finger
    }
    TPlatformClock::Advance(25);
    // 120 pixels: the row's 74 and a third of the rest; no record moved.
    EXPECT_NEAR(G->TopRowPixelOffset(), Dir * (L + (120 - L) / 3), 0.01f);
    EXPECT_EQ(Data->RecNo(), RecNo);
    Up(P + TPointF(0, Dir * 120));
    float Before = G->TopRowPixelOffset();
    bool Bouncing = false;
    int Shrinks = 0;
    RunOut([&] {
      if (Bouncing && Peer(G).RestoreTopRowPixelOffsetMode()) {
        EXPECT_NEAR(G->TopRowPixelOffset(), Before * 3 / 4, 0.01f);  // a quarter less per tick
        ++Shrinks;
      }
      Bouncing = Peer(G).RestoreTopRowPixelOffsetMode();
      Before = G->TopRowPixelOffset();
    });
    EXPECT_GT(Shrinks, 5);
    EXPECT_EQ(G->TopRowPixelOffset(), 0);
    EXPECT_FALSE(Peer(G).RestoreTopRowPixelOffsetMode());
    EXPECT_NEAR(Peer(G).AniCalc()->DecelerationRate(), Deceleration, 1e-6);  // given back after the bounce
    EXPECT_EQ(Data->RecNo(), RecNo);
    EXPECT_EQ(G->RecordPanel()->Visible(), PanelShown);
  }
}

TEST_F(LayoutGridTouch, RepaintsOfADragAreThrottledOnTheMonotonicClock) {
  NewData(20);
  auto* T = Create<TInputGrid>(Form);
  T->SetParent(Form);
  T->SetBounds(0, 0, 300, 300);
  T->ApplyStyleLookup();
  T->SetBindSource(Source);
  TPlatformClock::Advance(1000);
  T->UpdateScrollViewPos(10);
  EXPECT_FALSE(Peer(T).ScrollViewDirty());  // repainted
  TPlatformClock::Advance(10);
  T->UpdateScrollViewPos(20);
  EXPECT_TRUE(Peer(T).ScrollViewDirty());  // waits
  TPlatformClock::Advance(16);
  T->UpdateScrollViewPos(20);  // same place, but a repaint is owed
  EXPECT_FALSE(Peer(T).ScrollViewDirty());
  // A minute and 10 ms later is long enough, whatever the clock's minutes and seconds read.
  TPlatformClock::Advance(60010);
  T->UpdateScrollViewPos(30);
  EXPECT_FALSE(Peer(T).ScrollViewDirty());
}

TEST_F(LayoutGridTouch, ADoubleTapSelectsTheRecordOfTheLastPressAtOnce) {
  BuildTracked(20);
  Down(At(2));
  TGestureEventInfo E;
  E.GestureID = igiDoubleTap;
  bool Handled = false;
  G->DoGesture(E, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(Data->RecNo(), 3);
  EXPECT_FALSE(Peer(G).ItemSelectTimer()->Enabled());
  Up(At(2));
}

TEST_F(LayoutGridTouch, ADragOverObjectItemsReachesTheFirstItem) {
  auto* Items = Create<TPrototypeBindSource>(Form);
  Items->AddField(u"Title", TGeneratorFieldType::ftString);
  Items->SetRecordCount(10);
  Items->SetActive(true);
  G = Create<TInputGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, 300, 300);
  G->SetRowCount(4);
  G->PaintOptions()->SetTouchTracking(ottUseTouchTracking);
  G->ApplyStyleLookup();
  G->SetBindSource(Items);
  Items->SetItemIndex(5);
  Items->SetItemIndex(1);  // the window follows: item 1 shows in the first cell
  ASSERT_EQ(G->RelativeActiveRow(), 0);
  G->AniCalcNeeded();
  const float S = G->GetEffectiveRowHeight();
  G->BeginTouchDragVert();
  Peer(G).AniCalc()->MouseDown(10, 10);
  G->ProcessTouchDragVert(-1.2f * S);  // one item back
  EXPECT_EQ(Items->ItemIndex(), 0);
  EXPECT_NEAR(G->TopRowPixelOffset(), 0.2f * S, 0.01f);
  Peer(G).AniCalc()->MouseUp(10, 10);
  G->EndTouchDragVert(false);
}

TEST_F(LayoutGridTouch, AGlideEndingPastHalfARowInItsDirectionSettlesOnTheNextRecord) {
  struct TCase {
    float Offset;  // in rows
    bool Down;     // the last change moved the content up
    bool Smooth;
    int Scrolled;
  } Cases[] = {
      {-0.6f, true, true, 1}, {-0.4f, true, true, 0},  {0.6f, false, true, -1},
      {0.6f, true, true, 0},  {-0.6f, true, false, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Offset << " rows, " << (C.Down ? "up" : "down")
                                    << (C.Smooth ? "" : ", not smooth"));
    NewForm();
    BuildTracked(20);
    G->PaintOptions()->SetSmoothScrolling(C.Smooth);
    Place(10, 1);
    const int First = FirstVisible();
    G->AniCalcNeeded();
    G->BeginTouchDragVert();
    Peer(G).AniCalc()->SetAnimation(true);
    Peer(G).LastGestureDirectionDown() = C.Down;
    G->SetTopRowPixelOffset(C.Offset * G->GetEffectiveRowHeight());
    G->EndTouchDragVert(true);
    EXPECT_EQ(FirstVisible() - First, C.Scrolled);
    EXPECT_EQ(G->TopRowPixelOffset(), 0);
    EXPECT_FALSE(G->InTouchScrolling());
  }
}

TEST_F(LayoutGridTouch, AFailingAfterGestureHandlerGoesToTheApplication) {
  BuildTracked(20);
  TObject* Sender = nullptr;
  String Message;
  Application->OnException = [&](TObject* S, const Exception& E) {
    Sender = S;
    Message = E.Message();
  };
  G->OnAfterGesture = [](TObject*, const TGestureEventInfo&, bool&) { throw Exception(u"after gesture"); };
  TGestureEventInfo E;
  E.GestureID = igiPan;
  E.Flags = {gfBegin};
  EXPECT_NO_THROW(G->CMGesture(E));
  Application->OnException = nullptr;
  EXPECT_EQ(Sender, G);
  EXPECT_EQ(Message, u"after gesture");
}

TEST_F(LayoutGridTouch, AFlingAfterPullingPastTheFirstRecordStillSlowsDown) {
  BuildTracked(200);
  const TPointF P = At(1);
  Down(P);
  const double Deceleration = Peer(G).AniCalc()->DecelerationRate();
  for (int i = 1; i <= 6; ++i) {
    TPlatformClock::Advance(25);
    MoveTo(P + TPointF(0, 20.0f * i));  // 120 down: stretched past the first record
  }
  EXPECT_GT(G->TopRowPixelOffset(), G->GetEffectiveRowHeight() - 1);
  for (int i = 1; i <= 12; ++i) {
    TPlatformClock::Advance(25);
    MoveTo(P + TPointF(0, 120 - 25.0f * i));  // then 300 up, quickly
  }
  EXPECT_EQ(Peer(G).AniCalc()->DecelerationRate(), Deceleration);
  Up(P - TPointF(0, 180));
  RunOut();
  // The glide slowed down and stopped long before the end of the data.
  EXPECT_LT(FirstVisible(), 100);
  EXPECT_EQ(Peer(G).AniCalc()->DecelerationRate(), Deceleration);
}

}  // namespace
