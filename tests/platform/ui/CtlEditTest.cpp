// The edit control: keys through the form, change events, positions from the mouse, buttons,
// the binding observers it reports to, and what it paints.
#include "CtlTestUtil.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Edit.h"

using namespace fmx;
using namespace ctltest;

namespace {

class Edit : public TCtlTest {
 protected:
  TEdit* NewEdit(const String& Text = u"") {
    auto* E = Add<TEdit>(10, 10, 200, 22);
    E->SetText(Text);
    return E;
  }
  void Type(TCustomEdit* E, const String& Chars) {
    for (Char C : Chars) {
      Word K = 0;
      Char Ch = C;
      Form->KeyDown(K, Ch, {});
    }
  }
  void Key(Word K, TShiftState Shift = {}) {
    Char Ch = 0;
    Form->KeyDown(K, Ch, Shift);
  }
};

TEST_F(Edit, TypingThroughTheFocusedEditTracksAndCommitsChanges) {
  auto* E = NewEdit();
  int Tracking = 0, Typing = 0, Changes = 0;
  E->OnChangeTracking = [&](TObject*) { ++Tracking; };
  E->OnTyping = [&](TObject*) { ++Typing; };
  E->OnChange = [&](TObject*) { ++Changes; };
  E->SetFocus();
  Type(E, u"abc");
  Key(vkLeft, {ssShift});
  Key(vkBack);
  EXPECT_EQ(E->Text(), u"ab");
  EXPECT_EQ(Tracking, 4);
  EXPECT_EQ(Typing, 4);
  EXPECT_EQ(Changes, 0);
  Key(vkReturn);  // commits
  EXPECT_EQ(Changes, 1);
  Type(E, u"d");
  auto* Other = NewEdit();
  Other->SetFocus();  // leaving commits too
  EXPECT_EQ(Changes, 2);
  E->SetText(u"set");  // a program's text: change at once, no typing
  EXPECT_EQ(Changes, 3);
  EXPECT_EQ(Typing, 5);
}

TEST_F(Edit, SelectionPropertiesAndNegativeLength) {
  auto* E = NewEdit(u"hello world");
  E->SetSelStart(6);
  E->SetSelLength(5);
  EXPECT_EQ(E->SelText(), u"world");
  E->SetSelStart(11);
  E->SetSelLength(-5);
  EXPECT_EQ(E->SelText(), u"world");
  EXPECT_EQ(E->CaretPosition(), 11);
  E->SelectAll();
  EXPECT_EQ(E->SelLength(), 11);
  E->SetFocus();
  Type(E, u"x");
  EXPECT_EQ(E->Text(), u"x");
  E->SetMaxLength(0);
  E->SetText(u"abcdef");
  E->SetMaxLength(3);  // a shorter limit cuts the text
  EXPECT_EQ(E->Text(), u"abc");
}

TEST_F(Edit, ReadOnlyAndFilterRefuseTyping) {
  auto* E = NewEdit(u"12");
  E->SetFocus();
  E->SetCaretPosition(2);  // a program's text leaves the caret where it was
  E->SetFilterChar(u"0123456789");
  Type(E, u"3x4");
  EXPECT_EQ(E->Text(), u"1234");
  E->SetReadOnly(true);
  EXPECT_FALSE(E->InputSupport());
  Type(E, u"5");
  Key(vkBack);
  EXPECT_EQ(E->Text(), u"1234");
}

TEST_F(Edit, PressPlacesCaretAndDragSelects) {
  // Fixed metrics: 6 units per character at size 12, text from the inner margin at x 3.
  auto* E = NewEdit(u"abcdef");
  E->SetFocus();
  EXPECT_FLOAT_EQ(E->GetCaretX(2), 15);
  EXPECT_EQ(E->GetPositionAt(16), 2);
  EXPECT_EQ(E->GetPositionAt(500), 6);
  E->MouseDown(mbLeft, {}, 16, 10);
  E->MouseMove({ssLeft}, 33, 10);
  E->MouseUp(mbLeft, {}, 33, 10);
  EXPECT_EQ(E->SelStart(), 2);
  EXPECT_EQ(E->SelLength(), 3);
  E->MouseDown(mbLeft, {ssShift}, 3, 10);  // Shift extends from the anchor
  EXPECT_EQ(E->SelText(), u"ab");
}

TEST_F(Edit, LongTextScrollsToKeepTheCaretInView) {
  auto* E = Add<TEdit>(0, 0, 66, 22);  // 60 units of text room: 10 characters
  E->SetText(u"0123456789abcdefghij");
  E->SetCaretPosition(20);
  EXPECT_GT(E->ScrollOffset(), 0);
  float X = E->GetCaretX(20);
  EXPECT_LE(X, E->GetTextContentRect().Right);
  E->SetCaretPosition(0);
  EXPECT_FLOAT_EQ(E->ScrollOffset(), 0);
}

TEST_F(Edit, ButtonsGoIntoTheButtonsAreaAndClearButtonEmpties) {
  auto* E = NewEdit(u"text");
  float Before = E->GetTextContentRect().Width();
  auto* B = Create<TClearEditButton>(Form);
  B->SetParent(E);
  ASSERT_EQ(E->ButtonsCount(), 1);
  EXPECT_EQ(E->Buttons(0), B);
  EXPECT_NE(B->Parent(), E);  // in the buttons area, not among the edit's own children
  EXPECT_FLOAT_EQ(E->GetTextContentRect().Width(), Before - B->Width());
  B->Click();
  EXPECT_EQ(E->Text(), u"");
  EXPECT_THROW(E->Buttons(1), EListError);
}

// An edit link that records the calls and can refuse editing.
class TFakeEditLink : public TInterfacedObject, public virtual IEditLinkObserver {
 public:
  bool AllowEdit = true, ReadOnly = false;
  std::vector<std::string> Calls;
  void Removed() override {}
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
  void Update() override { Calls.push_back("update"); }
  bool Edit() override {
    Calls.push_back("edit");
    return AllowEdit;
  }
  void Reset() override { Calls.push_back("reset"); }
  void Modified() override { Calls.push_back("modified"); }
  bool IsModified() override { return false; }
  bool IsValidChar(Char C) override { return C != u'!'; }
  bool IsRequired() override { return false; }
  bool GetIsReadOnly() override { return ReadOnly; }
  void SetIsReadOnly(bool V) override { ReadOnly = V; }
  bool GetIsEditing() override { return true; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  bool GetUpdating() override { return false; }
  IPtr<IEditFormatLink> GetFormatLink() override { return nullptr; }
};

TEST_F(Edit, ReportsEditingToItsEditLink) {
  auto* E = NewEdit(u"ab");
  IPtr<TFakeEditLink> Link(new TFakeEditLink());
  E->Observers()->OnCanObserve = [E](int ID) { return E->CanObserve(ID); };
  E->Observers()->AddObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(Link.Get()));
  E->SetFocus();
  E->SetCaretPosition(2);
  Type(E, u"c!");  // the link refuses '!'
  EXPECT_EQ(E->Text(), u"abc");
  Key(vkLeft);  // moving the caret asks nothing
  Link->AllowEdit = false;
  Key(vkBack);  // refused: the link is reset and the text stays
  EXPECT_EQ(E->Text(), u"abc");
  Link->AllowEdit = true;
  Key(vkReturn);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"edit", "modified", "edit", "reset", "update"}));
  Link->ReadOnly = true;
  Type(E, u"z");
  EXPECT_EQ(E->Text(), u"abc");
  E->Observers()->RemoveObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(Link.Get()));
}

TEST_F(Edit, PaintsTextPromptSelectionAndCaret) {
  auto* E = Add<TEdit>(0, 0, 100, 22);
  E->SetTextPrompt(u"Name");
  auto Empty = PaintOf(E);
  EXPECT_EQ(Empty->GetPixel(5, 11), 0xFF9A9A9Au);  // the grey prompt
  E->SetText(u"abc");
  auto Text = PaintOf(E);
  EXPECT_EQ(Text->GetPixel(5, 11), TAlphaColors::Black);   // inside the first character box
  EXPECT_EQ(Text->GetPixel(30, 11), TAlphaColors::White);  // after the text
  E->SetFocus();
  E->SetSelStart(0);
  E->SetSelLength(1);
  auto Focused = PaintOf(E);
  EXPECT_NE(Focused->GetPixel(1, 1), Text->GetPixel(1, 1));  // the frame shows the focus
  // The selection shows above and below the selected character, nowhere else.
  EXPECT_EQ(Text->GetPixel(5, 2), TAlphaColors::White);
  EXPECT_NE(Focused->GetPixel(5, 2), TAlphaColors::White);
  EXPECT_EQ(Focused->GetPixel(12, 2), TAlphaColors::White);
  E->SetCaretPosition(3);
  auto Caret = PaintOf(E);
  // The caret column right after the text (x = 3 + 18) is painted in the text colour.
  EXPECT_EQ(Caret->GetPixel(21, 4), TAlphaColors::Black);
  E->Caret()->SetVisible(false);
  EXPECT_NE(PaintOf(E)->GetPixel(21, 4), TAlphaColors::Black);
}

TEST_F(Edit, DataAndFormFile) {
  auto* E = NewEdit();
  E->SetData(TValue(42));
  EXPECT_EQ(E->Text(), u"42");
  E->SetData(TValue());
  EXPECT_EQ(E->Text(), u"");
  TForm* F = coretest::ReadForm(R"(object Form1: TForm
  object Edit1: TEdit
    Text = 'hello'
    MaxLength = 10
    KeyboardType = NumbersAndPunctuation
    Password = True
    object ClearEditButton1: TClearEditButton
    end
  end
end
)");
  coretest::TFreeLater Free{F};
  auto* E1 = coretest::Find<TEdit>(F, "Edit1");
  ASSERT_TRUE(E1);
  EXPECT_EQ(E1->Text(), u"hello");
  EXPECT_EQ(E1->MaxLength(), 10);
  EXPECT_EQ(E1->KeyboardType(), TVirtualKeyboardType::NumbersAndPunctuation);
  EXPECT_TRUE(E1->Password());
  EXPECT_EQ(E1->ButtonsCount(), 1);
}

}  // namespace
