// Mouse and keys of the check box and the switch, with the style triggers, OnChange and
// OnAfterClick recorded in order.
#include <gtest/gtest.h>

#include "CheckboxTest.h"
#include "platform/ui/Styles.h"

namespace checkboxtest {

namespace {
const Log Toggled{"trigger IsChecked", "OnChange", "OnAfterClick"};

Log Concat(Log A, const Log& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}
}  // namespace

TEST_F(CheckboxFormTest, ReadOnlyIgnoresMouseReturnAndSpace) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  Watch(C);
  C->SetReadOnly(true);
  C->MouseDown(mbLeft, {ssLeft}, 10, 9);
  EXPECT_FALSE(C->Pressing());
  C->MouseUp(mbLeft, {}, 10, 9);
  Key(C, vkReturn);
  Key(C, 0, u' ');
  EXPECT_FALSE(C->IsChecked());
  EXPECT_TRUE(Out.empty());

  // A read-only edit link stops the press and the keys as well.
  C->SetReadOnly(false);
  IPtr<TRecordingLink> L = AttachLink(C);
  L->ReadOnly = true;
  C->MouseDown(mbLeft, {ssLeft}, 10, 9);
  C->MouseUp(mbLeft, {}, 10, 9);
  Key(C, 0, u' ');
  EXPECT_FALSE(C->IsChecked());
  EXPECT_TRUE(Out.empty());
}

TEST_F(CheckboxFormTest, PressReleasedOutsideDoesNotToggle) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  Watch(C);
  C->MouseDown(mbLeft, {ssLeft}, 10, 9);
  EXPECT_TRUE(C->Pressing());
  EXPECT_TRUE(C->IsPressed());
  C->MouseUp(mbLeft, {}, 200, 9);
  EXPECT_FALSE(C->Pressing());
  EXPECT_FALSE(C->IsPressed());
  EXPECT_FALSE(C->IsChecked());
  EXPECT_EQ(Out, (Log{"trigger IsPressed"}));
  // A release without a press does nothing.
  Out.clear();
  C->MouseUp(mbLeft, {}, 10, 9);
  EXPECT_TRUE(Out.empty());
}

TEST_F(CheckboxFormTest, DraggingOutAndBackRestartsIsPressedAndTheReleaseToggles) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  Watch(C);
  C->MouseDown(mbLeft, {ssLeft}, 10, 9);
  C->MouseMove({ssLeft}, 50, 9);  // still inside: nothing
  C->MouseMove({ssLeft}, 50, 40);
  EXPECT_FALSE(C->IsPressed());
  C->MouseMove({ssLeft}, 60, 40);  // still outside: nothing
  C->MouseMove({ssLeft}, 50, 9);
  EXPECT_TRUE(C->IsPressed());
  C->MouseMove({}, 50, 40);  // the button is no longer held: not followed
  EXPECT_TRUE(C->IsPressed());
  C->MouseUp(mbLeft, {}, 50, 9);
  EXPECT_TRUE(C->IsChecked());
  EXPECT_EQ(Out, Concat({"trigger IsPressed", "trigger IsPressed", "trigger IsPressed"}, Toggled));
}

TEST_F(CheckboxFormTest, ThroughTheFormTheBoxKeepsThePointerUntilTheRelease) {
  // The form routes the pointer: the box captures it on the press, so a release elsewhere on the
  // form still ends its press, and a drag back in toggles.
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  Form->MouseDown(mbLeft, {ssLeft}, 20, 19);
  EXPECT_TRUE(C->Pressing());
  Form->MouseUp(mbLeft, {}, 300, 200);
  EXPECT_FALSE(C->Pressing());
  EXPECT_FALSE(C->IsChecked());
  Form->MouseDown(mbLeft, {ssLeft}, 20, 19);
  Form->MouseMove({ssLeft}, 300, 200);
  EXPECT_FALSE(C->IsPressed());
  Form->MouseMove({ssLeft}, 30, 19);
  EXPECT_TRUE(C->IsPressed());
  Form->MouseUp(mbLeft, {}, 30, 19);
  EXPECT_TRUE(C->IsChecked());
}

TEST_F(CheckboxFormTest, SettingTheSameStateDoesNothing) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  Watch(C);
  C->SetIsChecked(false);
  EXPECT_TRUE(Out.empty());
  C->SetIsChecked(true);
  EXPECT_EQ(Out, (Log{"trigger IsChecked", "OnChange"}));
}

TEST_F(CheckboxFormTest, ToggleOnBoxOnlyTakesPressesOnTheCheckmarksBox) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  C->SetToggleOnBoxOnly(true);
  C->ApplyStyleLookup();
  auto* Box = dynamic_cast<TControl*>(C->FindStyleResource(u"checkmark")->Parent());
  ASSERT_TRUE(Box);
  TPointF Inside = C->AbsoluteToLocal(Box->LocalToAbsolute(TPointF{Box->Width() / 2, Box->Height() / 2}));
  Watch(C);
  // On the text beside the box: no press at all.
  C->MouseDown(mbLeft, {ssLeft}, 80, 9);
  C->MouseUp(mbLeft, {}, 80, 9);
  EXPECT_FALSE(C->IsChecked());
  EXPECT_TRUE(Out.empty());
  // In the box; the release may be anywhere in the control.
  C->MouseDown(mbLeft, {ssLeft}, Inside.X, Inside.Y);
  C->MouseUp(mbLeft, {}, 80, 9);
  EXPECT_TRUE(C->IsChecked());
  EXPECT_EQ(Out, Concat({"trigger IsPressed"}, Toggled));
}

TEST_F(CheckboxFormTest, ToggleOnBoxOnlyWithoutCheckmarkUsesTheBackgroundCutTo30) {
  auto* Book = Create<TStyleBook>(Form);
  Book->LoadFromText(
      u"object TStyleContainer\n  object TLayout\n    StyleName = 'checkboxstyle'\n"
      u"    object TRectangle\n      StyleName = 'background'\n"
      u"      Size.Width = 100.000000000000000000\n      Size.Height = 40.000000000000000000\n"
      u"    end\n  end\nend\n");
  Form->SetStyleBook(Book);
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 40);
  C->SetToggleOnBoxOnly(true);
  C->ApplyStyleLookup();
  auto* Background = dynamic_cast<TControl*>(C->FindStyleResource(u"background"));
  ASSERT_TRUE(Background);
  ASSERT_EQ(C->FindStyleResource(u"checkmark"), nullptr);
  EXPECT_EQ(Background->Width(), 100);
  Watch(C);
  C->MouseDown(mbLeft, {ssLeft}, 60, 20);  // inside the background as it was, outside the cut
  C->MouseUp(mbLeft, {}, 60, 20);
  EXPECT_EQ(Background->Width(), 30);
  EXPECT_EQ(Background->Height(), 30);
  EXPECT_FALSE(C->IsChecked());
  C->MouseDown(mbLeft, {ssLeft}, 20, 20);
  C->MouseUp(mbLeft, {}, 20, 20);
  EXPECT_TRUE(C->IsChecked());
  EXPECT_EQ(Out, Concat({"trigger IsPressed"}, Toggled));
}

TEST_F(CheckboxFormTest, ReturnAndSpaceClickAndToggleLeavingTheKeyAlone) {
  auto* C = Add<TProbeCheckbox>(10, 10, 120, 19);
  Watch(C);
  C->OnClick = [this](TObject*) { Out.push_back("OnClick"); };
  Word K = vkReturn;
  Char Ch = 0;
  C->KeyDown(K, Ch, {});
  EXPECT_EQ(K, vkReturn);
  EXPECT_TRUE(C->IsChecked());
  K = 0;
  Ch = u' ';
  C->KeyDown(K, Ch, {});
  EXPECT_EQ(Ch, u' ');
  EXPECT_FALSE(C->IsChecked());
  Key(C, 0, u'x');
  Key(C, vkTab);
  EXPECT_EQ(Out, Concat(Concat({"OnClick"}, Toggled), Concat({"OnClick"}, Toggled)));
}

TEST_F(CheckboxFormTest, SwitchTogglesOnReturnSpaceAndARelease) {
  auto* S = Add<TProbeSwitch>(10, 10, 60, 30);
  Watch(S);
  EXPECT_TRUE(S->CanFocus());
  Key(S, vkReturn);
  EXPECT_TRUE(S->IsChecked());
  Key(S, 0, u' ');
  EXPECT_FALSE(S->IsChecked());
  Key(S, 0, u'x');
  S->MouseDown(mbLeft, {ssLeft}, 10, 10);
  S->MouseUp(mbLeft, {}, 10, 10);
  EXPECT_TRUE(S->IsChecked());
  EXPECT_EQ(Out, (Log{"trigger IsChecked", "OnSwitch", "trigger IsChecked", "OnSwitch", "trigger IsPressed",
                      "trigger IsPressed", "trigger IsChecked", "OnSwitch"}));
}

}  // namespace checkboxtest
