// The combo popup: which strokes are dialog keys, and where the keys typed in its popup form go
// with a combo and without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PickersTest.h"
#include "pickers/qvPopup.h"

namespace pickertest {

using namespace fmx;
using qv::TqvComboPopup;

namespace {

// A combo that records the keys it is handed; it can swallow dialog keys.
class TProbeCombo : public TControl {
 public:
  explicit TProbeCombo(TComponent* AOwner) : TControl(AOwner) {}
  std::vector<std::string> Log;
  bool SwallowDialogKeys = false;
  void KeyDown(Word& Key, Char& KeyChar, TShiftState) override {
    Log.push_back("KeyDown " + std::to_string(Key) + " " + std::to_string(static_cast<int>(KeyChar)));
    KeyChar = 0;
  }
  void DialogKey(Word& Key, TShiftState) override {
    Log.push_back("DialogKey " + std::to_string(Key));
    if (SwallowDialogKeys) Key = 0;
  }
};

}  // namespace

TEST(ComboPopup, DialogKeyClassification) {
  struct {
    Word Key;
    Char KeyChar;
    TShiftState Shift;
    bool Dialog;
  } Cases[] = {
      {0, u'a', {}, false},
      {0, u'a', {ssCtrl}, true},
      {0, u'a', {ssAlt}, true},
      {0, u'a', {ssCommand}, true},
      {0, u'A', {ssShift}, false},
      {0, u'a', {ssLeft, ssTouch}, false},
      {0, u' ', {}, false},
      {0, Char(31), {}, true},
      {vkLeft, 0, {}, true},
      {vkReturn, 0, {}, true},
      {vkEscape, 0, {}, true},
      {vkTab, 0, {}, true},
      {vkF2, 0, {}, true},
      // The key code is not looked at.
      {vkReturn, u'x', {}, false},
  };
  for (auto& C : Cases) {
    bool IsDialog = !C.Dialog;
    TqvComboPopup::IsDialogKey(C.Key, C.KeyChar, C.Shift, IsDialog);
    EXPECT_EQ(IsDialog, C.Dialog) << "key " << C.Key << " char " << static_cast<int>(C.KeyChar);
  }
}

TEST_F(PickerFormTest, ComboPopupHandsTheFormsKeysToItsCombo) {
  auto* Combo = Create<TProbeCombo>(Form);
  Combo->SetParent(Form);
  Combo->SetBounds(10, 10, 100, 20);
  auto* Popup = Create<TqvComboPopup>(Combo);
  EXPECT_EQ(Popup->Combo(), Combo);
  Popup->SetPlacementTarget(Combo);
  Popup->SetIsOpen(true);
  ASSERT_TRUE(Popup->PopupForm);
  auto* PopupForm = dynamic_cast<TCustomPopupForm*>(Popup->PopupForm.Get());
  ASSERT_EQ(PopupForm, Popup->TPopup::PopupForm());

  Word Key = 0;
  Char KeyChar = u'q';
  PopupForm->KeyDown(Key, KeyChar, {});
  Key = 0;
  KeyChar = u'q';
  PopupForm->KeyDown(Key, KeyChar, {ssCtrl});
  // The combo swallows Escape: the popup's own handling never sees it and it stays open.
  Combo->SwallowDialogKeys = true;
  Key = vkEscape;
  KeyChar = 0;
  PopupForm->KeyDown(Key, KeyChar, {});
  EXPECT_EQ(Combo->Log, (std::vector<std::string>{"KeyDown 0 113", "DialogKey 0", "DialogKey 27"}));
  EXPECT_EQ(Key, 0);
  EXPECT_TRUE(Popup->IsOpen());

  Popup->SetIsOpen(false);
  // The form is kept until it is freed.
  EXPECT_EQ(Popup->PopupForm.Get(), PopupForm);
  Application->ProcessMessages();
  EXPECT_EQ(Popup->PopupForm.Get(), nullptr);
}

TEST_F(PickerFormTest, ComboPopupWithoutComboLeavesKeysToThePlatform) {
  auto* Popup = Create<TqvComboPopup>(nullptr);
  EXPECT_EQ(Popup->Combo(), nullptr);
  Popup->SetPlacementTarget(Edit);
  Popup->SetIsOpen(true);
  auto* PopupForm = dynamic_cast<TCustomPopupForm*>(Popup->PopupForm.Get());
  ASSERT_TRUE(PopupForm);
  EXPECT_FALSE(PopupForm->OnKeyDown);
  Word Key = 0;
  Char KeyChar = u'q';
  PopupForm->KeyDown(Key, KeyChar, {});
  EXPECT_TRUE(Popup->IsOpen());
  Key = vkEscape;
  KeyChar = 0;
  PopupForm->KeyDown(Key, KeyChar, {});
  EXPECT_FALSE(Popup->IsOpen());
  Popup->Free();
}

}  // namespace pickertest
