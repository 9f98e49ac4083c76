// The observer protocol of the check box and the switch: what a user's toggle reports, in order,
// to a recording edit link and control value; refused edits; leaving the control; which
// observers they take; and a check box linked to an action.
#include <gtest/gtest.h>

#include "CheckboxTest.h"
#include "platform/ui/ActnList.h"

namespace checkboxtest {

namespace {
// What one accepted toggle reports, around the control's own change events.
Log Reported(const Log& Change) {
  Log L{"link Edit", "link Modified"};
  L.insert(L.end(), Change.begin(), Change.end());
  L.insert(L.end(), {"link Update", "value Modified", "value Update"});
  return L;
}
Log Concat2(Log A, const Log& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}
}  // namespace

TEST_F(CheckboxFormTest, CheckboxReportsAToggleInOrderFromThePressAndTheKeys) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  IPtr<TRecordingLink> L = AttachLink(C);
  IPtr<TRecordingValue> V = AttachValue(C);
  Watch(C);
  C->MouseDown(mbLeft, {ssLeft}, 10, 9);
  Out.clear();
  C->MouseUp(mbLeft, {}, 10, 9);
  EXPECT_TRUE(C->IsChecked());
  const Log Change{"trigger IsChecked", "OnChange", "OnAfterClick"};
  EXPECT_EQ(Out, Reported(Change));
  Out.clear();
  Key(C, 0, u' ');
  EXPECT_FALSE(C->IsChecked());
  EXPECT_EQ(Out, Reported(Change));
  // Without tracking the edit link hears of the change but is not asked to write it yet.
  L->Track = false;
  Out.clear();
  Key(C, vkReturn);
  EXPECT_EQ(Out, (Log{"link Edit", "link Modified", "trigger IsChecked", "OnChange", "OnAfterClick", "value Modified",
                      "value Update"}));
}

TEST_F(CheckboxFormTest, RefusedEditResetsTheLinkAndKeepsTheState) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  auto* S = Add<TProbeSwitch>(10, 40, 60, 30);
  IPtr<TRecordingLink> LC = AttachLink(C);
  IPtr<TRecordingLink> LS = AttachLink(S);
  LC->EditAnswer = LS->EditAnswer = false;
  Watch(C);
  Watch(S);
  Key(C, 0, u' ');
  C->MouseDown(mbLeft, {ssLeft}, 10, 9);
  C->MouseUp(mbLeft, {}, 10, 9);
  Key(S, 0, u' ');
  S->MouseDown(mbLeft, {ssLeft}, 10, 10);
  S->MouseUp(mbLeft, {}, 10, 10);
  EXPECT_FALSE(C->IsChecked());
  EXPECT_FALSE(S->IsChecked());
  EXPECT_EQ(Out, (Log{"link Edit", "link Reset", "trigger IsPressed", "link Edit", "link Reset", "link Edit",
                      "link Reset", "trigger IsPressed", "trigger IsPressed", "link Edit", "link Reset"}));
}

TEST_F(CheckboxFormTest, SwitchReportsAToggleOnceFromThePressAndTheKeys) {
  auto* S = Add<TProbeSwitch>(10, 10, 60, 30);
  IPtr<TRecordingLink> L = AttachLink(S);
  IPtr<TRecordingValue> V = AttachValue(S);
  Watch(S);
  const Log Change{"trigger IsChecked", "OnSwitch"};
  Key(S, vkReturn);
  EXPECT_EQ(Out, Reported(Change));
  Out.clear();
  S->MouseDown(mbLeft, {ssLeft}, 10, 10);
  S->MouseUp(mbLeft, {}, 10, 10);
  EXPECT_EQ(Out, Concat2({"trigger IsPressed", "trigger IsPressed"}, Reported(Change)));
  EXPECT_FALSE(S->IsChecked());
  // A change from code is no user's toggle: nothing is reported.
  Out.clear();
  S->SetIsChecked(true);
  S->SetBindValue(Variant(u"False"));
  EXPECT_EQ(Out, (Log{"trigger IsChecked", "OnSwitch", "trigger IsChecked", "OnSwitch"}));
}

TEST_F(CheckboxFormTest, LeavingUpdatesTheEditLinkAndTheControlValue) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  auto* S = Add<TProbeSwitch>(10, 40, 60, 30);
  IPtr<TRecordingLink> LC = AttachLink(C);
  IPtr<TRecordingValue> VC = AttachValue(C);
  C->DoExit();
  EXPECT_EQ(Out, (Log{"link Update", "value Update"}));
  Out.clear();
  IPtr<TRecordingValue> VS = AttachValue(S);
  S->DoExit();
  EXPECT_EQ(Out, (Log{"value Update"}));
}

TEST_F(CheckboxFormTest, ObservesOnlyTheEditLinkAndTheControlValue) {
  auto* C = Add<qv::TqvCheckbox>(10, 10, 120, 19);
  auto* S = Add<qv::TqvSwitch>(10, 40, 60, 30);
  for (int ID : {TObserverMapping::EditLinkID, TObserverMapping::EditGridLinkID, TObserverMapping::PositionLinkID,
                 TObserverMapping::ControlValueID, TObserverMapping::IteratorLinkID, TObserverMapping::MappedID}) {
    const bool Expected = ID == TObserverMapping::EditLinkID || ID == TObserverMapping::ControlValueID;
    EXPECT_EQ(C->CanObserve(ID), Expected) << ID;
    EXPECT_EQ(S->CanObserve(ID), Expected) << ID;
  }
}

TEST_F(CheckboxFormTest, ActionLinkedBoxFollowsAndMovesTheActionsChecked) {
  auto* A = Create<TAction>(Form);
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  C->SetAction(A);
  EXPECT_FALSE(C->IsCheckedStored());
  A->SetChecked(true);
  EXPECT_TRUE(C->IsChecked());
  Watch(C);
  C->MouseDown(mbLeft, {ssLeft}, 10, 9);
  C->MouseUp(mbLeft, {}, 10, 9);
  EXPECT_FALSE(C->IsChecked());
  EXPECT_FALSE(A->Checked());
  // Without an action the state is the box's own.
  C->SetAction(nullptr);
  EXPECT_TRUE(C->IsCheckedStored());
}

}  // namespace checkboxtest
