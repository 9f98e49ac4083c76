// Keyboard, mouse and touch: the keys table in the three grid shapes, Ctrl+Delete with and
// without confirmation, a tracked press that selects its record after the item-select timer or
// turns into a drag, record scrolling by image shifts, the drag's records and pixel offset with
// the elastic stretch at the first record, and the pan gesture's direction.
#include "LayoutGridInputTest.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/InertialMovement.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Scheduler.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace layoutgridtest {
QV_REGISTER_CLASS_NOPROPS(TInputGrid)
}

namespace {

// A dialog service whose dialogs are closed without an answer.
class TDismissingDialogs : public TInterfacedObject, public IFMXDialogService {
 public:
  int Shown = 0;
  TModalResult MessageDialog(const String&, TMsgDlgType, const TMsgDlgButtons&, TMsgDlgBtn, THelpContext) override {
    ++Shown;
    return mrNone;
  }
};

TEST_F(LayoutGridInput, KeysMoveByCellLineAndPageInEachShape) {
  struct TCase {
    int Rows, Cols;
    Word Key;
    TShiftState Shift;
    int From, To;
    bool Consumed;
  } Cases[] = {
      // Vertical, 3 rows x 1 column.
      {3, 1, vkNext, {}, 1, 4, true},
      {3, 1, vkPrior, {}, 7, 4, true},
      {3, 1, vkDown, {}, 5, 6, true},
      {3, 1, vkUp, {}, 5, 4, true},
      {3, 1, vkLeft, {}, 5, 5, true},  // the grid has the focus and no text is selected
      {3, 1, vkRight, {}, 5, 5, true},
      {3, 1, vkEnd, {ssCtrl}, 5, 20, false},
      {3, 1, vkHome, {ssCtrl}, 5, 1, false},
      {3, 1, vkEnd, {}, 5, 5, false},
      {3, 1, vkInsert, {}, 5, 5, false},
      // Vertical multi grid, 2 rows x 3 columns: a line is 3 records.
      {2, 3, vkDown, {}, 1, 4, true},
      {2, 3, vkRight, {}, 1, 2, true},
      {2, 3, vkNext, {}, 1, 7, true},
      // Horizontal, 1 row x 4 columns.
      {1, 4, vkRight, {}, 1, 2, true},
      {1, 4, vkLeft, {}, 3, 2, true},
      {1, 4, vkDown, {}, 2, 2, true},
      {1, 4, vkUp, {}, 2, 2, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Rows << "x" << C.Cols << " key " << C.Key << " from " << C.From);
    NewForm();
    Build(20, C.Rows, C.Cols);
    if (C.Rows == 1) G->SetOrientation(cgoHorizontal);
    G->RecordPanel()->SetFocus();
    ASSERT_TRUE(G->RecordPanel()->IsFocused());
    Data->MoveBy(C.From - Data->RecNo());
    EXPECT_EQ(Press(C.Key, C.Shift), C.Consumed);
    EXPECT_EQ(Data->RecNo(), C.To);
  }
}

TEST_F(LayoutGridInput, AltTabIsLeftAloneAndLeftMovesTheCaretInAPartlySelectedEdit) {
  Build(20, 1, 4);
  G->SetOrientation(cgoHorizontal);
  auto* E = Create<TEdit>(Form);
  E->SetParent(G->RecordPanel());
  E->SetBounds(5, 5, 60, 22);
  E->SetText(u"abcd");
  E->SetFocus();
  E->SetSelStart(1);
  E->SetSelLength(2);
  Data->MoveBy(2);
  EXPECT_FALSE(Press(vkLeft));
  EXPECT_EQ(Data->RecNo(), 3);
  E->SelectAll();
  EXPECT_TRUE(Press(vkLeft));
  EXPECT_EQ(Data->RecNo(), 2);
  EXPECT_FALSE(Press(vkTab, {ssAlt}));
}

TEST_F(LayoutGridInput, CtrlDeleteDeletesOnlyWhenAllowedAndConfirmedWithOk) {
  Build(5, 3, 1);
  TDefaultDialogService* Dialogs = DefaultDialogService();
  ASSERT_NE(Dialogs, nullptr);
  G->SetOptions(G->Options() - cgoAllowDelete);
  EXPECT_TRUE(Press(vkDelete, {ssCtrl}));
  EXPECT_EQ(Data->RecordCount(), 5);
  EXPECT_FALSE(Press(vkDelete));  // Delete alone reaches the inherited handler

  G->SetOptions(G->Options() + cgoAllowDelete + cgoConfirmDelete);
  const size_t Shown = Dialogs->Log.size();
  Dialogs->Answers.push_back(mrCancel);
  Press(vkDelete, {ssCtrl});
  EXPECT_EQ(Data->RecordCount(), 5);
  ASSERT_EQ(Dialogs->Log.size(), Shown + 1);
  EXPECT_EQ(Dialogs->Log.back().Message, u"Delete record?");
  Dialogs->Answers.push_back(mrOk);
  Press(vkDelete, {ssCtrl});
  EXPECT_EQ(Data->RecordCount(), 4);

  // A dialog closed without an answer keeps the record.
  {
    TPlatformServicesScope Scope;
    auto* Dismissing = Create<TDismissingDialogs>();
    TPlatformServices::Current().SetPlatformService(IFMXDialogService::IID, IPtr<IInterface>(Dismissing));
    Press(vkDelete, {ssCtrl});
    EXPECT_EQ(Dismissing->Shown, 1);
    EXPECT_EQ(Data->RecordCount(), 4);
  }

  // A read-only grid deletes nothing and asks nothing.
  G->SetReadOnly(true);
  const size_t Before = Dialogs->Log.size();
  EXPECT_TRUE(Press(vkDelete, {ssCtrl}));
  EXPECT_EQ(Data->RecordCount(), 4);
  EXPECT_EQ(Dialogs->Log.size(), Before);
}

TEST_F(LayoutGridInput, ScrollingByOneRecordShiftsImagesAndRedrawsOnlyTheNewAndOldCells) {
  Build(20, 4, 1, true);
  Form->PaintTo(nullptr);
  Data->MoveBy(3);  // the last visible cell
  G->Draws = 0;
  G->Drawn.clear();
  Data->MoveBy(1);  // the window scrolls by one record
  EXPECT_EQ(G->RelativeActiveRow(), 3);
  // The old active cell and the cell that scrolled in; nothing else.
  std::sort(G->Drawn.begin(), G->Drawn.end());
  G->Drawn.erase(std::unique(G->Drawn.begin(), G->Drawn.end()), G->Drawn.end());
  EXPECT_EQ(G->Draws, 2);  // the old active record at its new cell, and the new cell, once each
  EXPECT_EQ(G->Drawn, (std::vector<int32_t>{2, 3}));
}

TEST_F(LayoutGridInput, ATrackedPressSelectsAfterTheTimerUnlessADragStarts) {
  Build(20, 4, 1);
  G->PaintOptions()->SetTouchTracking(ottUseTouchTracking);
  const TPointF P = CellCentre(2);
  G->MouseDown(TMouseButton::mbLeft, {ssLeft, ssTouch}, P.X, P.Y);
  EXPECT_TRUE(Peer(G).MouseClicked());
  EXPECT_EQ(Data->RecNo(), 1);  // not yet
  TPlatformClock::Advance(249);
  EXPECT_EQ(Data->RecNo(), 1);
  TPlatformClock::Advance(1);
  EXPECT_EQ(Data->RecNo(), 3);
  TPlatformClock::Advance(500);
  EXPECT_EQ(Data->RecNo(), 3);  // once per press
  G->MouseUp(TMouseButton::mbLeft, {ssTouch}, P.X, P.Y);
  EXPECT_FALSE(Peer(G).MouseClicked());

  // A finger that moves 10 down stays a press; at 16 down a vertical drag starts and the
  // press never selects.
  const TPointF Q = CellCentre(0);
  G->MouseDown(TMouseButton::mbLeft, {ssLeft, ssTouch}, Q.X, Q.Y);
  PointerAt(TPointF(Q.X + 2, Q.Y + 10));
  G->MouseMove({ssLeft, ssTouch}, 0, 0);
  EXPECT_FALSE(G->InTouchScrolling());
  PointerAt(TPointF(Q.X + 2, Q.Y + 16));
  G->MouseMove({ssLeft, ssTouch}, 0, 0);
  EXPECT_TRUE(G->InVertTouchScrolling());
  EXPECT_FALSE(G->RecordPanel()->Visible());
  TPlatformClock::Advance(300);
  EXPECT_EQ(Data->RecNo(), 3);
  G->EndTouchDragVert(false);
  EXPECT_FALSE(G->InTouchScrolling());
  EXPECT_TRUE(G->RecordPanel()->Visible());
}

TEST_F(LayoutGridInput, ADragScrollsWholeRecordsAndKeepsTheRestAsAnElasticOffset) {
  Build(20, 4, 1);
  G->PaintOptions()->SetTouchTracking(ottUseTouchTracking);
  G->PaintOptions()->SetBounceAtLimits(false);
  G->AniCalcNeeded();
  ASSERT_NE(Peer(G).AniCalc(), nullptr);
  const float S = G->GetEffectiveRowHeight();
  ASSERT_GT(S, 10);
  G->BeginTouchDragVert();
  Peer(G).AniCalc()->MouseDown(10, 10);  // the finger is down
  // Upward by 2.5 rows from the first record: 2 records, and half a row of offset.
  G->ProcessTouchDragVert(2.5f * S);
  EXPECT_EQ(Data->RecNo() - G->DataLink()->ActiveRecord(), 3);  // the window starts at record 3
  EXPECT_NEAR(G->TopRowPixelOffset(), -0.5f * S, 0.01f);
  G->EndTouchDragVert(false);
  Peer(G).AniCalc()->MouseUp(10, 10);
  Data->First();

  // At the first record: 30 pixels down gives 30; past the row the excess stretches by a third.
  G->BeginTouchDragVert();
  Peer(G).AniCalc()->MouseDown(10, 10);
  G->ProcessTouchDragVert(-30);
  EXPECT_NEAR(G->TopRowPixelOffset(), 30, 0.01f);
  G->ProcessTouchDragVert(-(S + 5));
  EXPECT_NEAR(G->TopRowPixelOffset(), (S - 1) + (S + 5 - (S - 1)) / 3, 0.01f);
  EXPECT_EQ(Data->RecNo(), 1);
  G->EndTouchDragVert(false);
  EXPECT_EQ(G->TopRowPixelOffset(), 0);
  Peer(G).AniCalc()->MouseUp(10, 10);
}

TEST_F(LayoutGridInput, APanGestureScrollsByWholeRowsInItsDirection) {
  Build(20, 4, 1);
  G->PaintOptions()->SetTouchTracking(ottDisableTouchTracking);
  const float S = G->GetEffectiveRowHeight();
  Data->MoveBy(9);
  const int Start = Data->RecNo();
  bool Handled = false;
  TGestureEventInfo E;
  E.GestureID = igiPan;
  E.Flags = {gfBegin};
  E.Location = TPointF(100, 200);
  G->DoGesture(E, Handled);
  // 80 degrees from the horizontal: vertical; a third of a row accumulates.
  E.Flags = {};
  E.Location = TPointF(100 + S * 0.05f, 200 - S * 0.3f);
  G->DoGesture(E, Handled);
  EXPECT_FALSE(Handled);
  E.Location = TPointF(100 + S * 0.2f, 200 - S * 1.2f);
  G->DoGesture(E, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_GT(Data->RecNo(), Start);
  E.Flags = {gfEnd};
  G->DoGesture(E, Handled);
  EXPECT_TRUE(G->RecordPanel()->Visible());
}

}  // namespace
