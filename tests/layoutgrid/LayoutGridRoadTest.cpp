// The whole road of a tap, with input delivered as the message loop does (an exception of a
// handler goes to the application's exception handler): a tracked tap selects its record when
// the item-select timer fires, the data set moves, the live panel moves over the new cell, the
// next paint redraws only the cells that changed, typing into the live edit reaches the field, and
// text that fails the edit's check is reported through the form's manager.
#include <map>

#include "LayoutGridInputTest.h"
#include "platform/bind/BindLinks.h"
#include "manager/qvManager.h"
#include "foundation/qvEdit.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

class LayoutGridRoad : public LayoutGridInput {
 protected:
  void TearDown() override {
    Application->OnException = nullptr;
    LayoutGridInput::TearDown();
  }
  // One input event, run as the message loop runs it.
  void Deliver(const std::function<void()>& Input) {
    Application->Queue(Input);
    Application->ProcessMessages();
  }
  void Type(Word Key, Char Ch = 0) {
    Deliver([this, Key, Ch] {
      Word K = Key;
      Char C = Ch;
      Form->KeyDown(K, C, {});
    });
  }
  TPointF Centre(TControl* C) { return C->LocalToAbsolute(C->LocalRect().CenterPoint()); }
};

TEST_F(LayoutGridRoad, ATapSelectsARecordWhoseLiveEditWritesTheFieldAndAFailedCheckReachesTheManager) {
  NewData(20);
  G = Create<TInputGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, 300, 300);
  G->SetRowCount(4);
  G->PaintOptions()->SetTouchTracking(ottUseTouchTracking);
  auto* Name = Create<TqvEdit>(Form);
  Name->SetParent(G->RecordPanel());
  Name->SetBounds(10, 10, 150, 26);
  Name->ValidationRegexMask()->SetMask(u"[A-Za-z0-9]+");
  Name->ValidationRegexMask()->SetErrorMessage(u"Letters and digits only");
  auto* Button = Create<TButton>(Form);
  Button->SetParent(G->RecordPanel());
  Button->SetBounds(170, 10, 80, 26);
  auto* Bindings = Create<TBindingsList>(Form);
  auto* Link = Create<TLinkControlToField>(Bindings);
  Link->SetDataSource(Source);
  Link->SetFieldName(u"Name");
  Link->SetControl(Name);
  Link->SetActive(true);
  G->ApplyStyleLookup();
  G->SetBindSource(Source);
  std::map<int, String> Shown;  // what each painted cell's clone showed
  G->OnCustomDrawControl = [&](TObject*, TqvCustomDrawControlAttributes* A) {
    if (A->FieldName() == u"Name") Shown[A->DataIndex()] = A->ColumnValue().ToString();
  };
  // The form's manager handles the validation errors that reach the application.
  auto* Manager = Create<TqvManager>(Form);
  Manager->SetConnected(true);
  Application->OnException = [Manager](TObject* S, const Exception& E) { Manager->KestovaExceptionHandler(S, E); };
  Form->Show();
  Form->Activate();
  ASSERT_EQ(qvManager::qvManager(), Manager);
  TBitmap Picture;
  Form->PaintTo(&Picture);
  ASSERT_EQ(Name->Text(), u"Name1");

  // A tap where the edit of record 3 shows: nothing until the item-select timer fires.
  int32_t Col = 0, Row = 0;
  const TRectF Cell2 = G->GetPanelBounds(2, Col, Row, pbtInsidePanel);
  const TPointF Tap = G->Content()->LocalToAbsolute(Cell2.TopLeft() + TPointF(20, 20));
  Deliver([&] { Form->MouseDown(TMouseButton::mbLeft, {ssLeft, ssTouch}, Tap.X, Tap.Y); });
  Deliver([&] { Form->MouseUp(TMouseButton::mbLeft, {ssTouch}, Tap.X, Tap.Y); });
  EXPECT_EQ(Data->RecNo(), 1);
  TPlatformClock::Advance(TqvLayoutGrid::ItemSelectDelay);
  EXPECT_EQ(Data->RecNo(), 3);
  EXPECT_EQ(G->RelativeActiveRow(), 2);
  EXPECT_EQ(G->RecordPanel()->BoundsRect(), Cell2);
  EXPECT_EQ(Name->Text(), u"Name3");

  // The next paint draws the old active cell from its clones and the new one's lines only.
  G->ClearCounts();
  Shown.clear();
  Form->PaintTo(&Picture);
  std::sort(G->Drawn.begin(), G->Drawn.end());
  EXPECT_EQ(G->Drawn, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(Shown, (std::map<int, String>{{0, u"Name1"}}));

  // Typing into the live edit reaches the field.
  const TPointF InEdit = Centre(Name);
  Deliver([&] { Form->Click(InEdit.X, InEdit.Y); });
  ASSERT_TRUE(Name->IsFocused());
  Type(vkEnd);
  Type(0, u'x');
  Type(vkReturn);
  EXPECT_EQ(Data->FieldByName(u"Name")->AsString(), u"Name3x");
  EXPECT_EQ(Data->State(), dsBrowse);

  // Text that fails the check: a press on the panel's button takes the focus from the edit,
  // whose check fails; the error reaches the form's manager, which shows it at the edit, asking
  // whether to cancel the changes. Answered No, the edit keeps its text and the focus, and the
  // press clicks nothing.
  Type(0, u'#');
  EXPECT_EQ(Name->Text(), u"Name3x#");
  int Clicks = 0;
  Button->OnClick = [&](TObject*) { ++Clicks; };
  DefaultDialogService()->Answers.push_back(mrNo);
  const size_t Dialogs = DefaultDialogService()->Log.size();
  const TPointF OnButton = Centre(Button);
  Deliver([&] { Form->Click(OnButton.X, OnButton.Y); });
  ASSERT_EQ(DefaultDialogService()->Log.size(), Dialogs + 1);
  EXPECT_EQ(DefaultDialogService()->Log.back().Message, u"Letters and digits only\n\nCancel changes?");
  EXPECT_EQ(DefaultDialogService()->Log.back().DlgType, TMsgDlgType::mtConfirmation);
  EXPECT_TRUE(Name->IsFocused());
  EXPECT_EQ(Name->Text(), u"Name3x#");
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Data->RecNo(), 3);
}

}  // namespace
