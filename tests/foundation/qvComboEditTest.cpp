// The combo edit base and the plain combo edit: asking for the drop-down by keys and taps, the
// two styles, the list picker on the items, stepping through the items, and Assign.
#include "qvEditTestUtil.h"
#include "platform/ui/Platform.h"

using namespace fmx;
using namespace qv;
using namespace edittest;

namespace {

class TCountingCombo : public TqvComboEditBase {
 public:
  using TqvComboEditBase::TqvComboEditBase;
  int DropDowns = 0;
  void DropDown() override { ++DropDowns; }
};

class qvComboEditTest : public TEditTest {
 protected:
  TqvComboEdit* NewCombo(std::initializer_list<const char16_t*> Items) {
    auto* C = Add<TqvComboEdit>(10, 10, 150, 22);
    for (const char16_t* S : Items) C->Items()->Add(S);
    return C;
  }
  // The list picker the combo showed last.
  TCustomListPicker* Picker() {
    auto S = TPlatformServices::Current().GetService<IFMXPickerService>();
    auto* F = dynamic_cast<TPickerFactoryService*>(S.Get());
    for (TCustomPicker* P : F->Pickers())
      if (auto* L = dynamic_cast<TCustomListPicker*>(P)) return L;
    return nullptr;
  }
};

TEST_F(qvComboEditTest, KeysAndTapsAskForTheDropDown) {
  TStyleManager::SetStyle(nullptr);
  auto* C = Add<TCountingCombo>(0, 0, 150, 22);
  C->ApplyStyleLookup();
  ASSERT_NE(C->DropDownButton(), nullptr);  // the style's arrow
  C->SetFocus();
  Key(vkF4);
  Key(vkDown, {ssAlt});
  Key(vkUp, {ssAlt});
  EXPECT_EQ(C->DropDowns, 3);
  Key(vkF4, {ssAlt});  // not with Alt
  Key(vkDown);
  EXPECT_EQ(C->DropDowns, 3);
  C->MouseDown(mbLeft, {}, 20, 10);  // on the text: only the caret moves
  EXPECT_EQ(C->DropDowns, 3);
  C->MouseDown(mbLeft, {}, 145, 10);  // on the arrow
  EXPECT_EQ(C->DropDowns, 4);
  C->MouseDown(mbLeft, {ssDouble}, 145, 10);
  EXPECT_EQ(C->DropDowns, 4);
  C->SetStyle(qvcbsDropDownList);  // a list drops down from anywhere
  C->MouseDown(mbLeft, {}, 20, 10);
  EXPECT_EQ(C->DropDowns, 5);
}

TEST_F(qvComboEditTest, DropDownListTakesNoTypingAndHidesTheCaret) {
  auto* C = NewCombo({u"red", u"green"});
  C->SetText(u"red");
  C->SetFocus();
  EXPECT_TRUE(C->AllowCaret());
  C->SetStyle(qvcbsDropDownList);
  EXPECT_FALSE(C->AllowCaret());
  EXPECT_FALSE(C->Caret()->Visible());
  Type(u"x");
  Key(vkBack);
  Key(vkV, {ssCtrl});
  EXPECT_EQ(C->Text(), u"red");
  C->SetStyle(qvcbsDropDown);
  EXPECT_TRUE(C->Caret()->Visible());
  C->SetCaretPosition(3);
  Type(u"x");
  EXPECT_EQ(C->Text(), u"redx");
  EXPECT_EQ(C->ItemIndex(), -1);
}

TEST_F(qvComboEditTest, TheListPickerChoosesAnItemAsTyped) {
  auto* C = NewCombo({u"red", u"green", u"blue"});
  C->SetText(u"green");
  EXPECT_EQ(C->ItemIndex(), 1);
  TRecordingEditLink* Link = Bind(C);
  int Changes = 0, Popups = 0, Closes = 0;
  C->OnChange = [&](TObject*) { ++Changes; };
  C->OnPopup = [&](TObject*) { ++Popups; };
  C->OnClosePopup = [&](TObject*) { ++Closes; };
  C->SetFocus();
  Key(vkF4);
  ASSERT_TRUE(C->IsDroppedDown());
  TCustomListPicker* P = Picker();
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Values, (std::vector<String>{u"red", u"green", u"blue"}));
  EXPECT_EQ(P->ItemIndex, 1);
  P->Choose(2);
  EXPECT_FALSE(C->IsDroppedDown());
  EXPECT_EQ(C->Text(), u"blue");
  EXPECT_EQ(C->ItemIndex(), 2);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Popups, 1);
  EXPECT_EQ(Closes, 1);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"edit", "modified"}));
  // A link that refuses keeps the text; Escape closes an open list.
  Link->AllowEdit = false;
  Link->Editing = false;
  Key(vkF4);
  Picker()->Choose(0);
  EXPECT_EQ(C->Text(), u"blue");
  Key(vkF4);
  Key(vkEscape);
  EXPECT_FALSE(C->IsDroppedDown());
}

TEST_F(qvComboEditTest, UpAndDownStepThroughTheItems) {
  auto* C = NewCombo({u"a", u"b", u"c"});
  C->SetFocus();
  Key(vkDown);  // no item yet: the first
  EXPECT_EQ(C->Text(), u"a");
  Key(vkDown);
  Key(vkDown);
  Key(vkDown);  // stays on the last
  EXPECT_EQ(C->Text(), u"c");
  Key(vkUp);
  EXPECT_EQ(C->ItemIndex(), 1);
  C->SetReadOnly(true);
  Key(vkUp);
  EXPECT_EQ(C->Text(), u"b");
  C->SetItemIndex(7);  // out of range: no item
  EXPECT_EQ(C->Text(), u"");
}

TEST_F(qvComboEditTest, AssignCopiesAnotherComboAndRefusesStrangers) {
  auto* A = NewCombo({u"x", u"y"});
  A->SetStyle(qvcbsDropDownList);
  A->SetItemIndex(1);
  auto* B = NewCombo({u"old"});
  B->Assign(A);
  EXPECT_EQ(B->Items()->Count(), 2);
  EXPECT_EQ(B->Style(), qvcbsDropDownList);
  EXPECT_EQ(B->Text(), u"y");
  EXPECT_FALSE(B->InheritsFrom(TqvEdit::StaticClass()));  // a combo is not a single-line edit
  auto* Plain = Add<TqvEdit>(0, 0, 10, 10);
  EXPECT_THROW(B->Assign(Plain), EConvertError);
}

}  // namespace
