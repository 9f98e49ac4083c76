// Items, the item list and the panel's settings: defaults and setters, ownership, update
// nesting, list operations during destruction, renaming, and removal of components.
#include "RecPanelTest.h"
#include "platform/bind/BindObjectScope.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"

using namespace fmx;
using namespace qv;
using namespace rptest;

namespace {

// Fixture for the item, item-list and panel-setting tests; every case builds its panel and items
// through the shared TRecPanelTest helpers.
class Items : public TRecPanelTest {};

TEST_F(Items, ANewPanelHoldsTheDeclaredDefaults) {
  auto* P = NewPanel(300, 280, false);
  // The options are compared as one bit set, so any option that is added to or dropped from the
  // defaults fails here.
  EXPECT_EQ(P->Options().ToBits(), 0x6Cu);
  EXPECT_EQ(P->ReadOnlyColor(), 0xFF808080u);
  EXPECT_EQ(P->LinesPerMemoControl(), 2);
  EXPECT_EQ(P->Orientation(), TqvRecordViewPanelOrientation::Vertical);
  EXPECT_EQ(P->ImeMode(), TImeMode::imDontCare);
  EXPECT_EQ(P->FontColor(), 0xFF000000u);
  EXPECT_EQ(P->EditSpacing()->VerticalView()->BetweenLabelEdit(), 5);
  EXPECT_EQ(P->EditSpacing()->VerticalView()->BetweenRow(), 2);
  TqvHorzEditSpacing* H = P->EditSpacing()->HorizontalView();
  EXPECT_EQ((std::vector<int>{H->BetweenLabelEdit(), H->BetweenEditsInRow(), H->BetweenRow(), H->LabelIndent()}),
            (std::vector<int>{1, 5, 2, 1}));
  TqvEditMargin* M = P->EditMargin();
  EXPECT_EQ((std::vector<int>{M->LeftOffset(), M->TopOffset(), M->RightOffset(), M->BottomOffset()}),
            (std::vector<int>{5, 5, 5, 5}));
  // Both the spacing and the margin objects point back at the panel, which is how their setters
  // can reach it.
  EXPECT_EQ(H->Owner, P);
  EXPECT_EQ(M->Owner, P);
  EXPECT_EQ(P->SelectedFields()->Count(), 0);
  EXPECT_EQ(P->GetDataSource(), nullptr);
  EXPECT_EQ(P->StreamColumns(), nullptr);
}

// Calls records each Apply request with its Recreate flag, so an empty Calls proves that a setter
// asked for no pass.
TEST_F(Items, SettersAskForAPassOnlyOnAChange) {
  auto* P = NewPanel(300, 280, false);
  P->Calls.clear();
  // Zero and negative line counts are ignored: the value stays 2 and nothing is requested.
  P->SetLinesPerMemoControl(0);
  P->SetLinesPerMemoControl(-1);
  EXPECT_EQ(P->LinesPerMemoControl(), 2);
  EXPECT_TRUE(P->Calls.empty());
  P->SetLinesPerMemoControl(3);
  EXPECT_EQ(P->LinesPerMemoControl(), 3);
  // A real change asks for exactly one recreating pass.
  EXPECT_EQ(P->Calls, (std::vector<bool>{true}));
  P->Calls.clear();
  // Setting the current options or orientation again is not a change and asks for nothing.
  P->SetOptions(P->Options());
  P->SetOrientation(TqvRecordViewPanelOrientation::Vertical);
  EXPECT_TRUE(P->Calls.empty());
  P->SetOrientation(TqvRecordViewPanelOrientation::Horizontal);
  P->SetControlOptions({TqvRecordViewControlOption::rvcFlatButtons});
  EXPECT_EQ(P->Calls, (std::vector<bool>{true, true}));
  // Spacing and margins take effect only at the next pass.
  P->Calls.clear();
  P->EditMargin()->SetLeftOffset(20);
  P->EditSpacing()->VerticalView()->SetBetweenRow(9);
  EXPECT_TRUE(P->Calls.empty());
}

// The item is created with the panel as owner, yet its base owner is the form; the panel only
// becomes its record view and parent component.
TEST_F(Items, AnItemOfAPanelIsOwnedByThePanelsOwnerAndJoinsTheListWhenAdded) {
  auto* P = NewPanel();
  auto* Item = Create<TqvRecordViewItem>(P);
  EXPECT_EQ(Item->GetBaseOwner(), Form);
  EXPECT_EQ(Item->RecordView(), P);
  // An item is not in the list until Add, so its index is -1 until then.
  EXPECT_EQ(Item->GetIndex(), -1);
  EXPECT_EQ(Item->GetParentComponent(), P);
  P->SelectedFields()->Add(Item);
  EXPECT_EQ(Item->GetIndex(), 0);
  // InternalAdd returns an item that is neither stored nor in the list, so the test frees it
  // itself.
  TqvRecordViewItem* Internal = P->SelectedFields()->InternalAdd();
  EXPECT_FALSE(Internal->IsStored());
  EXPECT_FALSE(P->SelectedFields()->Contains(Internal));
  Internal->Free();
}

TEST_F(Items, UpdateNestingAsksForOneRecreatingPassAtTheOutermostEnd) {
  auto* P = NewPanel();
  TqvRecordViewItems* L = P->SelectedFields();
  P->Calls.clear();
  L->BeginUpdate();
  L->BeginUpdate();
  // Apply reports false while any update is open, even when a recreate is asked for.
  EXPECT_FALSE(P->Apply(true));  // held while updating
  P->Calls.clear();
  L->EndUpdate();
  EXPECT_TRUE(P->Calls.empty());  // the inner end asks for nothing
  L->EndUpdate();
  // Only the outermost EndUpdate requests the pass, and Passes shows that this pass actually ran.
  EXPECT_EQ(P->Calls, (std::vector<bool>{true}));
  EXPECT_EQ(P->Passes, (std::vector<bool>{true}));
}

TEST_F(Items, ListOperationsFreeItemsOnceAndCheckIndexes) {
  auto* P = NewPanel();
  TqvRecordViewItems* L = P->SelectedFields();
  TqvRecordViewItem* A = AddItem(P, u"Name");
  TqvRecordViewItem* B = AddItem(P, u"Qty");
  TqvRecordViewItem* C = AddItem(P, u"Day");
  // Remove with false takes A out of the list without freeing it, so the test frees it two lines
  // on.
  L->Remove(A, false);  // stays alive
  EXPECT_EQ(L->Count(), 2);
  EXPECT_EQ(A->GetIndex(), -1);
  A->Free();
  // Moving C to index 0 leaves the order C, B, which the next two checks confirm.
  C->SetIndex(0);
  EXPECT_EQ(L->GetColumn(0), C);
  EXPECT_EQ(L->GetColumn(1), B);
  // Each out-of-range index throws and leaves the count unchanged at 2.
  EXPECT_THROW(L->GetColumn(2), EArgumentOutOfRangeException);
  EXPECT_THROW(L->Delete(5), EArgumentOutOfRangeException);
  EXPECT_THROW(C->SetIndex(4), EArgumentOutOfRangeException);
  EXPECT_EQ(L->Count(), 2);
  L->Remove(B, true);  // freed; its own removal finds nothing more to do
  EXPECT_EQ(L->Count(), 1);
  L->Delete(0);
  EXPECT_EQ(L->Count(), 0);
  // Freeing an item directly takes it out of the list.
  TqvRecordViewItem* D = AddItem(P, u"Done");
  D->Free();
  EXPECT_EQ(L->Count(), 0);
  AddItem(P, u"Name");
  AddItem(P, u"Qty");
  L->Clear();
  EXPECT_EQ(L->Count(), 0);
}

// The item looks its field up on each GetField call, so the result follows the current source and
// field name.
TEST_F(Items, GetFieldNeedsADataSetAndAKnownName) {
  auto* P = NewPanel(300, 280, false);
  TqvRecordViewItem* A = AddItem(P, u"Name");
  TqvRecordViewItem* X = AddItem(P, u"Nothing");
  EXPECT_EQ(A->GetField(), nullptr);
  P->SetDataSource(Source);
  EXPECT_EQ(A->GetField(), Data->FieldByName(u"Name"));
  EXPECT_EQ(X->GetField(), nullptr);
  // Fields made anew, or another data set: the item follows, never keeping a former field.
  Data->Close();
  Data->Fields()->Clear();
  Data->Open();
  EXPECT_EQ(A->GetField(), Data->FieldByName(u"Name"));
  auto* Other = Create<TMemDataSet>(Form);
  Other->FieldDefs()->Add(u"Name", ftString, 10);
  Other->CreateDataSet();
  auto* OtherSource = Create<TBindSourceDB>(Form);
  OtherSource->SetDataSet(Other);
  P->SetDataSource(OtherSource);
  EXPECT_EQ(A->GetField(), Other->FieldByName(u"Name"));
  // A name with no matching field gives null rather than the previously found field.
  A->SetFieldName(u"Nothing");
  EXPECT_EQ(A->GetField(), nullptr);
}

TEST_F(Items, DestroyingAnItemFreesItsEditorAndLabelButNotItsCustomControl) {
  auto* P = NewPanel();
  TqvRecordViewItem* A = AddItem(P, u"Name");
  auto* Custom = Create<TqvEdit>(Form);
  TqvRecordViewItem* B = AddItem(P, u"Qty");
  B->SetCustomControl(Custom);
  P->RecreateControls();
  TStyledControl* Editor = A->DynamicControl();
  ASSERT_NE(Editor, nullptr);
  ASSERT_NE(A->LabelControl(), nullptr);
  ASSERT_NE(P->BindLinkOf(Editor), nullptr);
  // The count is taken before the free so the check below shows exactly one link going with the
  // item.
  const int Links = Bindings->BindCompCount();
  A->Free();
  EXPECT_EQ(P->BindLinkOf(Editor), nullptr);
  EXPECT_EQ(Bindings->BindCompCount(), Links - 1);  // its link went with it
  B->Free();
  // The custom control is owned by the form, not by the item, so freeing B leaves it alive.
  EXPECT_EQ(Custom->Owner(), Form);  // still alive
  EXPECT_EQ(P->SelectedFields()->Count(), 0);
}

TEST_F(Items, DataSourceChangesAndRemovalOfTheSource) {
  auto* P = NewPanel();
  AddItem(P, u"Name");
  EXPECT_EQ(P->DataLink()->DataSource(), Source->DataSource());
  // A second data-set source keeps the items and moves the data link.
  auto* Other = Create<TBindSourceDB>(Form);
  Other->SetDataSet(Data);
  P->SetDataSource(Other);
  EXPECT_EQ(P->SelectedFields()->Count(), 1);
  EXPECT_EQ(P->DataLink()->DataSource(), Other->DataSource());
  // A source that is no data-set source leaves no data set behind.
  auto* Objects = Create<TPrototypeBindSource>(Form);
  P->SetDataSource(Objects);
  EXPECT_EQ(P->GetDataSource(), Objects);
  EXPECT_EQ(P->DataLink()->DataSource(), nullptr);
  TBaseObjectBindSource* Adapter = nullptr;
  // UseAdapter reports true and hands back the object source itself as the adapter.
  EXPECT_TRUE(P->UseAdapter(Adapter));
  EXPECT_EQ(Adapter, Objects);
  // Freeing the current source clears the source and the items.
  P->SetDataSource(Other);
  // Freeing the source reaches the panel through notification and clears the source, the data link
  // and the items.
  Other->Free();
  EXPECT_EQ(P->GetDataSource(), nullptr);
  EXPECT_EQ(P->DataLink()->DataSource(), nullptr);
  EXPECT_EQ(P->SelectedFields()->Count(), 0);
}

TEST_F(Items, FreeingACustomControlAtRunTimeMarksTheNextResizeAsRecreating) {
  auto* P = NewPanel();
  TqvRecordViewItem* A = AddItem(P, u"Name");
  auto* Custom = Create<TqvEdit>(Form);
  A->SetCustomControl(Custom);
  EXPECT_EQ(A->ControlType(), gdctCustomControl);
  P->Calls.clear();
  Custom->Free();
  EXPECT_EQ(A->CustomControl(), nullptr);
  EXPECT_EQ(A->ControlType(), gdctAsDefault);
  // Outside the designer, losing the custom control only sets the recreate mark; the next resize
  // runs the recreating pass and clears it.
  EXPECT_TRUE(P->IsRecreateNextTime());
  EXPECT_TRUE(P->Calls.empty());  // not in the designer: no pass now
  P->SetWidth(320);
  EXPECT_EQ(P->Calls, (std::vector<bool>{true}));
  EXPECT_FALSE(P->IsRecreateNextTime());
  // In the designer the editors are made anew at once.
  P->SetDesigning(true);
  auto* Custom2 = Create<TqvEdit>(Form);
  A->SetCustomControl(Custom2);
  P->Calls.clear();
  Custom2->Free();
  EXPECT_EQ(A->CustomControl(), nullptr);
  EXPECT_EQ(P->Calls, (std::vector<bool>{true}));
}

// Frees or clears the panel's items from the notification about one of them being freed.
}  // namespace
namespace rptest {
// Test component that forwards every opRemove notification it receives to OnFreed, so a test can
// act while an item is being destroyed.
class TItemWatcher : public TComponent {
  QV_CLASS(TItemWatcher, TComponent)
  explicit TItemWatcher(TComponent* AOwner) : TComponent(AOwner) {}
  std::function<void(TComponent*)> OnFreed;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // The base Notification runs first, and the callback is skipped when none is set.
    if (Operation == TOperation::opRemove && OnFreed) OnFreed(AComponent);
  }
};
QV_REGISTER_CLASS_NOPROPS(TItemWatcher)
}  // namespace rptest
namespace {

// Each case changes the list from inside A's free notification: Clear, Remove with freeing, and
// re-adding then Delete. The item must end up out of the list without being freed a second time.
TEST_F(Items, ListOperationsDuringAnItemsDestructionFreeNothingTwice) {
  auto* P = NewPanel();
  TqvRecordViewItems* L = P->SelectedFields();
  auto* W = Create<TItemWatcher>(Form);
  for (int Case = 0; Case < 3; ++Case) {
    TqvRecordViewItem* A = AddItem(P, u"Name");
    AddItem(P, u"Qty");
    A->FreeNotification(W);
    // A and Case are captured by value because they change on each loop round; the list is reached
    // by reference.
    W->OnFreed = [&, A, Case](TComponent* C) {
      if (C != A) return;
      if (Case == 0) L->Clear();
      if (Case == 1) L->Remove(A, true);
      if (Case == 2) {
        // This re-adds A while it is being destroyed, to check that Delete on it does not free it
        // again.
        L->Add(A);  // back in the list while it is being destroyed
        L->Delete(L->IndexOf(A));
      }
    };
    A->Free();
    // The handler is dropped before Clear so the frees that follow reach no handler built for this
    // round.
    W->OnFreed = nullptr;
    EXPECT_EQ(L->IndexOf(A), -1);
    L->Clear();
    EXPECT_EQ(L->Count(), 0);
  }
}

// In the designer, items whose names start with the panel's old name get the new name in its
// place: PanelName becomes SheetName.
TEST_F(Items, RenamingThePanelInTheDesignerRenamesItsItems) {
  auto* P = NewPanel();
  P->SetDesigning(true);
  TqvRecordViewItem* A = AddItem(P, u"Name");
  A->SetName(u"PanelName");
  TqvRecordViewItem* B = AddItem(P, u"Qty");
  B->SetName(u"PanelExtra");
  // An item with no owner that happens to share the prefix is not one of the panel's items, so it
  // keeps its name.
  auto* Foreign = Create<TqvRecordViewItem>(static_cast<TComponent*>(nullptr));
  Foreign->SetName(u"PanelQty");
  P->SetName(u"Sheet");
  EXPECT_EQ(A->Name(), u"SheetName");
  EXPECT_EQ(B->Name(), u"SheetExtra");
  EXPECT_EQ(Foreign->Name(), u"PanelQty");
  Foreign->Free();
}

}  // namespace
