// Presses through the form: a tap on an inactive cell makes its record current and replays the
// press onto the live panel's control under the finger (buttons and read-only edits get the
// click, editors that take typed input only the focus); a tap on a cell past the last record
// does nothing; Tab walks the panel's controls and crosses to the next or prior record.
#include "LayoutGridInputTest.h"
#include "foundation/qvEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

class LayoutGridTap : public LayoutGridInput {
 protected:
  // The form point over control C of the live panel, as it would sit in cell Cell.
  TPointF Over(TControl* C, int32_t Cell) {
    int32_t Col = 0, Row = 0;
    const TRectF R = G->GetPanelBounds(Cell, Col, Row, pbtInsidePanel);
    return G->Content()->LocalToAbsolute(R.TopLeft() + C->Position()->Point() + TPointF(4, 4));
  }
};

TEST_F(LayoutGridTap, ATapSelectsTheRecordAndReachesTheControlUnderTheFinger) {
  struct TCase {
    const char* What;
    std::function<TControl*(TControl* Panel)> Make;
    bool Clicked;
  } Cases[] = {
      {"button", [](TControl* P) { return static_cast<TControl*>(Create<TButton>(P)); }, true},
      {"platform edit", [](TControl* P) { return static_cast<TControl*>(Create<TEdit>(P)); }, false},
      {"editable pack edit", [](TControl* P) { return static_cast<TControl*>(Create<TqvEdit>(P)); }, false},
      {"read-only pack edit",
       [](TControl* P) {
         auto* E = Create<TqvEdit>(P);
         E->SetReadOnly(true);
         return static_cast<TControl*>(E);
       },
       true},
  };
  // Direct painting selects at once; smooth painting through the data's own press handler.
  for (bool Smooth : {false, true}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(testing::Message() << C.What << (Smooth ? ", smooth" : ", direct"));
      NewForm();
      Build(20, 4, 1, Smooth);
      G->PaintOptions()->SetTouchTracking(ottDisableTouchTracking);
      TControl* K = C.Make(G->RecordPanel());
      K->SetParent(G->RecordPanel());
      K->SetBounds(10, 10, 120, 26);
      int Clicks = 0;
      K->OnClick = [&](TObject*) { ++Clicks; };
      const TPointF P = Over(K, 2);
      Form->Click(P.X, P.Y);
      EXPECT_EQ(Data->RecNo(), 3);
      EXPECT_EQ(G->RelativeActiveRow(), 2);
      int32_t Col = 0, Row = 0;
      EXPECT_EQ(G->RecordPanel()->BoundsRect(), G->GetPanelBounds(2, Col, Row, pbtInsidePanel));
      EXPECT_EQ(Clicks, C.Clicked ? 1 : 0);
      // On a phone an editor that takes typing is not focused by the tap (no keyboard pops up);
      // the click gives its control the focus.
      EXPECT_EQ(K->IsFocused(), C.Clicked);
      EXPECT_TRUE(C.Clicked || G->RecordPanel()->IsFocused());
    }
  }
  // Without the option the press selects the record but clicks nothing.
  NewForm();
  Build(20, 4, 1);
  G->PaintOptions()->SetTouchTracking(ottDisableTouchTracking);
  G->SetOptions(G->Options() - cgoAllowControlClickWhenChangeRows);
  auto* B = Create<TButton>(G->RecordPanel());
  B->SetParent(G->RecordPanel());
  B->SetBounds(10, 10, 120, 26);
  int Clicks = 0;
  B->OnClick = [&](TObject*) { ++Clicks; };
  const TPointF P = Over(B, 1);
  Form->Click(P.X, P.Y);
  EXPECT_EQ(Data->RecNo(), 2);
  EXPECT_EQ(Clicks, 0);
}

TEST_F(LayoutGridTap, ATrackedTapReachesTheControlOnlyWhenTheTimerFires) {
  Build(20, 4, 1);
  G->PaintOptions()->SetTouchTracking(ottUseTouchTracking);
  auto* B = Create<TButton>(G->RecordPanel());
  B->SetParent(G->RecordPanel());
  B->SetBounds(10, 10, 120, 26);
  int Clicks = 0;
  B->OnClick = [&](TObject*) { ++Clicks; };
  const TPointF P = Over(B, 3);
  Form->MouseDown(TMouseButton::mbLeft, {ssLeft, ssTouch}, P.X, P.Y);
  Form->MouseUp(TMouseButton::mbLeft, {ssTouch}, P.X, P.Y);
  EXPECT_EQ(Data->RecNo(), 1);
  EXPECT_EQ(Clicks, 0);
  TPlatformClock::Advance(TqvLayoutGrid::ItemSelectDelay);
  EXPECT_EQ(Data->RecNo(), 4);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(Peer(G).MouseClicked());
}

TEST_F(LayoutGridTap, ATapPastTheLastRecordSelectsNothing) {
  for (bool Tracked : {false, true}) {
    SCOPED_TRACE(Tracked ? "tracked" : "at once");
    NewForm();
    Build(2, 4, 1);  // cells 2 and 3 are empty
    G->PaintOptions()->SetTouchTracking(Tracked ? ottUseTouchTracking : ottDisableTouchTracking);
    auto* B = Create<TButton>(G->RecordPanel());
    B->SetParent(G->RecordPanel());
    B->SetBounds(10, 10, 120, 26);
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    const TPointF P = Over(B, 3);
    Form->Click(P.X, P.Y);
    TPlatformClock::Advance(TqvLayoutGrid::ItemSelectDelay);
    EXPECT_EQ(Data->RecNo(), 1);
    EXPECT_EQ(G->RelativeActiveRow(), 0);
    EXPECT_EQ(Clicks, 0);
    // A tap on the second record still selects it.
    const TPointF Q = Over(B, 1);
    Form->Click(Q.X, Q.Y);
    TPlatformClock::Advance(TqvLayoutGrid::ItemSelectDelay);
    EXPECT_EQ(Data->RecNo(), 2);
  }
}

TEST_F(LayoutGridTap, TabWalksThePanelsControlsAndCrossesRecords) {
  Build(20, 4, 1);
  TEdit* E[3];
  for (int i = 0; i < 3; ++i) {
    E[i] = Create<TEdit>(G->RecordPanel());
    E[i]->SetParent(G->RecordPanel());
    E[i]->SetBounds(10 + 40.0f * (2 - i), 10, 35, 22);  // placed right to left; the tab order rules
    E[i]->SetTabOrder(i);
  }
  Data->MoveBy(4);  // record 5
  auto Tab = [&](TShiftState Shift) {
    Word Key = vkTab;
    Char Ch = 0;
    Form->KeyDown(Key, Ch, Shift);
  };
  E[0]->SetFocus();
  Tab({});
  EXPECT_TRUE(E[1]->IsFocused());
  EXPECT_EQ(Data->RecNo(), 5);
  Tab({});
  Tab({});  // from the last control: the next record, its first control
  EXPECT_EQ(Data->RecNo(), 6);
  EXPECT_TRUE(E[0]->IsFocused());
  Tab({ssShift});  // from the first control: the prior record, its last control
  EXPECT_EQ(Data->RecNo(), 5);
  EXPECT_TRUE(E[2]->IsFocused());
  Tab({ssShift});
  EXPECT_TRUE(E[1]->IsFocused());
  EXPECT_EQ(Data->RecNo(), 5);
}

}  // namespace
