// The edit base: picture and regular-expression masks and the validation entry, the verdict for
// keys in a grid cell, the hosting data grid, the style overrides, style data by path, the
// button containers, text set by a program or as typed, the binding value and form files.
#include "qvEditTestUtil.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/Objects.h"

using namespace fmx;
using namespace qv;
using namespace edittest;

namespace {

// Stands in for the pack's data grid, which the edit recognises by class name only.
class TFakeDataGrid : public TStyledControl {
 public:
  using inherited = TStyledControl;
  explicit TFakeDataGrid(TComponent* AOwner) : TStyledControl(AOwner) {}
  // Built on the first call and returned on every later call: a class info named TqvDataGrid whose
  // parent is TStyledControl's class.
  static TClass StaticClass() {
    static const TClass Info = NewClassInfo(u"TqvDataGrid", TStyledControl::StaticClass());
    return Info;
  }
  // Makes instances report the TqvDataGrid class info, so the edit's name-based search sees that
  // name.
  TClass ClassType() const override { return StaticClass(); }
};

// A descendant that sizes its right-hand container by its text, as the search box does, and
// counts the hooks.
class TSizingEdit : public TqvEdit {
 public:
  using TqvEdit::TqvEdit;
  int AfterSetTextCalls = 0;
  // The width is set before the inherited realign, so the base lays out the text area with the new
  // width: 30 with text, 0 when empty. The null check covers an edit whose style gives no right
  // container.
  void RealignButtonsContainer() override {
    if (RightButtonsContainer()) RightButtonsContainer()->SetWidth(Text().empty() ? 0 : 30);
    TqvEdit::RealignButtonsContainer();
  }

 protected:
  // Counts calls so tests can tell text set by the program from typed text.
  void AfterSetText() override { ++AfterSetTextCalls; }
};

class qvEditTest : public TEditTest {
 protected:
  // Places a 200 by 22 edit at 10,10 on the form and sets its text.
  TqvEdit* NewEdit(const String& Text = u"") {
    auto* E = Add<TqvEdit>(10, 10, 200, 22);
    E->SetText(Text);
    return E;
  }
};

// The cases show the following. *3# needs exactly three digits, while *# also takes none. A
// semicolon makes the next character literal: 4*2 matches #;*#, but 442 does not. Alternatives,
// braced or at top level, compare without case. An empty picture matches anything. Unbalanced
// brackets, a lone * and a trailing ; never match.
TEST(qvPicture, MatchesTheWholeText) {
  struct TCase {
    const char16_t* Picture;
    const char16_t* Text;
    bool Match;
  } Cases[] = {
      {u"###-####", u"555-1234", true},
      {u"###-####", u"555-123", false},
      {u"###-####", u"555-12345", false},
      {u"###-####", u"5a5-1234", false},
      {u"?#", u"b7", true},
      {u"&&", u"aB", true},
      {u"@@", u"+ ", true},
      {u"*#", u"", true},
      {u"*#", u"0123456789", true},
      {u"*#", u"12a", false},
      {u"*3#", u"123", true},
      {u"*3#", u"12", false},
      {u"#[#]", u"1", true},
      {u"#[#]", u"12", true},
      {u"#[#]", u"123", false},
      {u"{Yes,No}", u"no", true},
      {u"{Yes,No}", u"Maybe", false},
      {u"Yes,No", u"YES", true},
      {u"#;*#", u"4*2", true},
      {u"#;*#", u"442", false},
      {u"*{#;,}", u"1,2,3,", true},
      {u"[+,-]*#[.*#]", u"-12.50", true},
      {u"[+,-]*#[.*#]", u"12.", true},
      {u"[+,-]*#[.*#]", u"1.2.3", false},
      {u"", u"anything", true},
      {u"{#", u"1", false},
      {u"#]", u"1", false},
      {u"*", u"", false},
      {u"ab;", u"ab", false},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(qvPictureMatches(C.Picture, C.Text), C.Match) << StringToUtf8(C.Picture) << " / " << StringToUtf8(C.Text);
  // A long text against a repetition neither overflows the stack nor takes long.
  EXPECT_TRUE(qvPictureMatches(u"*#", String(200000, u'7')));
  // The mismatch sits after 100000 digits, so the whole run must be consumed before the match can
  // fail.
  EXPECT_FALSE(qvPictureMatches(u"*{#}", String(100000, u'7') + u"x"));
  // A repeated group over 400 digits must still succeed.
  EXPECT_TRUE(qvPictureMatches(u"*{#}", String(400, u'7')));
}

// Empty text passes whatever the mask. A mismatch returns false and fills Msg with a default that
// names the picture. When raising is requested, it throws instead, with the mask's ErrorMessage
// and the edit as control.
TEST_F(qvEditTest, ValidationChecksTheMasksOnNonEmptyText) {
  auto* E = NewEdit();
  E->ValidationPictureMask()->SetPictureMask(u"###");
  String Msg;
  EXPECT_TRUE(E->PerformValidation(false, Msg));  // empty text passes
  E->SetText(u"12a");
  EXPECT_FALSE(E->PerformValidation(false, Msg));
  EXPECT_EQ(Msg, u"Input does not match picture: ###");
  E->ValidationPictureMask()->SetErrorMessage(u"Three digits");
  // The inner catch checks the exception's fields and rethrows it for EXPECT_THROW to see.
  EXPECT_THROW(
      {
        try {
          E->PerformValidation(true, Msg);
        } catch (const EqvValidationException& X) {
          EXPECT_EQ(X.Message(), u"Three digits");
          EXPECT_EQ(X.control, E);
          throw;
        }
      },
      EqvValidationException);
  E->SetText(u"123");
  EXPECT_TRUE(E->PerformValidation(true, Msg));

  // The expression must match the whole text; case follows CaseSensitive.
  E->ValidationPictureMask()->SetPictureMask(u"");
  // With the picture cleared, [a-z]+ alone decides. abc1 fails because the whole text must match,
  // and ABC fails until CaseSensitive is off.
  E->ValidationRegexMask()->SetMask(u"[a-z]+");
  E->SetText(u"abc1");
  EXPECT_FALSE(E->PerformValidation(false, Msg));
  EXPECT_EQ(Msg, u"Input does not match the required pattern");
  E->SetText(u"ABC");
  EXPECT_FALSE(E->PerformValidation(false, Msg));
  E->ValidationRegexMask()->SetCaseSensitive(false);
  EXPECT_TRUE(E->PerformValidation(false, Msg));
}

// Leaving with text that fails the two-digit picture throws from the other control's SetFocus.
// Focus stays on the edit and nothing reaches the link. Once the text is valid, leaving ends with
// an update.
TEST_F(qvEditTest, InvalidTextKeepsTheFocusAndIsNotWrittenOnExit) {
  auto* E = NewEdit();
  auto* Other = NewEdit();
  E->ValidationPictureMask()->SetPictureMask(u"##");
  TRecordingEditLink* Link = Bind(E);
  E->SetFocus();
  Type(u"1x");
  // Drops the link calls made while typing.
  Link->Calls.clear();
  EXPECT_THROW(Other->SetFocus(), EqvValidationException);
  EXPECT_TRUE(E->IsFocused());
  EXPECT_TRUE(Link->Calls.empty());  // the field keeps its value
  Key(vkBack);
  Type(u"2");
  Other->SetFocus();
  EXPECT_TRUE(Other->IsFocused());
  EXPECT_EQ(Link->Calls.back(), "update");
}

TEST_F(qvEditTest, MaxLengthKeepsMinusOneWithoutLimitingTheText) {
  auto* E = NewEdit(u"abcdef");
  E->SetMaxLength(-1);
  EXPECT_EQ(E->MaxLength(), -1);
  EXPECT_EQ(E->Text(), u"abcdef");
  E->SetFocus();
  E->SetCaretPosition(6);
  Type(u"g");
  EXPECT_EQ(E->Text(), u"abcdefg");
  // A limit below the current length truncates the existing text: abcdefg becomes abc.
  E->SetMaxLength(3);
  EXPECT_EQ(E->Text(), u"abc");
  EXPECT_EQ(GetPropValue(E, u"MaxLength").AsInteger(), 3);
}

// Vertical and page keys, Tab, Return and Escape always go to the grid. Left and Right go only at
// the matching edge of the text or with all text selected. Home goes only with Ctrl, End goes at
// the end, and Delete and typed characters stay.
TEST_F(qvEditTest, KeysInAGridCellGoToTheGridAtTheEdgesOfTheText) {
  auto* E = NewEdit(u"abcd");
  const auto Send = TqvGridKeyAction::gkaSendkeytogrid, Keep = TqvGridKeyAction::gkaKeepkey;
  enum TState { CaretAt0, CaretAt2, CaretAtEnd, AllSelected, PartSelected };
  struct TCase {
    TState State;
    Word Key;
    TShiftState Shift;
    TqvGridKeyAction Expected;
  } Cases[] = {
      {CaretAt2, vkUp, {}, Send},         {CaretAt2, vkNext, {}, Send},
      {CaretAt2, vkTab, {}, Send},        {CaretAt2, vkReturn, {}, Send},
      {CaretAt2, vkEscape, {}, Send},     {CaretAt2, vkLeft, {}, Keep},
      {CaretAt2, vkRight, {}, Keep},      {CaretAt0, vkLeft, {}, Send},
      {CaretAt0, vkRight, {}, Keep},      {CaretAtEnd, vkRight, {}, Send},
      {CaretAtEnd, vkLeft, {}, Keep},     {AllSelected, vkLeft, {}, Send},
      {AllSelected, vkRight, {}, Send},   {PartSelected, vkLeft, {}, Keep},
      {PartSelected, vkRight, {}, Keep},  {CaretAt2, vkHome, {}, Keep},
      {CaretAt2, vkHome, {ssCtrl}, Send}, {CaretAtEnd, vkEnd, {}, Send},
      {CaretAt2, vkDelete, {}, Keep},     {CaretAt2, 0, {}, Keep},
  };
  for (const TCase& C : Cases) {
    switch (C.State) {
      case CaretAt0:
        E->SetCaretPosition(0);
        break;
      case CaretAt2:
        E->SetCaretPosition(2);
        break;
      case CaretAtEnd:
        E->SetCaretPosition(4);
        break;
      case AllSelected:
        E->SelectAll();
        break;
      case PartSelected:
        E->SetSelStart(0);
        E->SetSelLength(2);
        break;
    }
    // A zero key code marks a typed character, so KeyChar carries x there and is zero for virtual
    // keys.
    Char KeyChar = C.Key == 0 ? u'x' : 0;
    EXPECT_EQ(E->EvaluateKeyInGrid(C.Key, KeyChar, C.Shift), C.Expected) << "state " << C.State << " key " << C.Key;
  }
}

TEST_F(qvEditTest, ParentDataGridIsFoundByClassName) {
  auto* Grid = Add<TFakeDataGrid>(0, 0, 300, 200);
  auto* Layer = Create<TLayout>(Form);
  // The layout between grid and edit shows the search walks up through intermediate parents.
  Layer->SetParent(Grid);
  auto* InGrid = Create<TqvEdit>(Form);
  InGrid->SetParent(Layer);
  EXPECT_EQ(InGrid->ParentDataGrid(), Grid);
  EXPECT_EQ(NewEdit()->ParentDataGrid(), nullptr);
  auto* Combo = Create<TqvComboEdit>(Form);
  Combo->SetParent(Grid);
  EXPECT_EQ(Combo->ParentGrid(), Grid);
}

TEST_F(qvEditTest, OverridesChangeTheFontAndTheBackground) {
  auto* E = NewEdit(u"abc");
  TqvOverrideStyleSettings* O = E->OverrideStyleSettings();
  O->SetFontColor(TAlphaColors::Red);
  O->SetFontFamily(u"DejaVu Serif");
  O->SetFontSize(17);
  EXPECT_EQ(E->GetEffectiveTextSettings()->FontColor(), TAlphaColors::Red);
  EXPECT_EQ(E->GetEffectiveTextSettings()->Font()->Family(), u"DejaVu Serif");
  EXPECT_EQ(E->GetEffectiveTextSettings()->Font()->Size(), 17);
  // Unstyled: the back colour fills inside the plain frame.
  EXPECT_EQ(ctltest::PaintOf(E)->GetPixel(150, 11), TAlphaColors::White);
  O->SetBackColor(TAlphaColors::Yellow);
  EXPECT_EQ(ctltest::PaintOf(E)->GetPixel(150, 11), TAlphaColors::Yellow);

  // Styled: the style's background part takes the colour, and gets its own back at 0.
  TStyleManager::SetStyle(nullptr);
  auto* S = NewEdit();
  S->ApplyStyleLookup();
  auto* Bg = dynamic_cast<TShape*>(S->FindStyleResource(u"background"));
  ASSERT_NE(Bg, nullptr);
  const TAlphaColor StyleColor = Bg->Fill()->Color();
  S->OverrideStyleSettings()->SetBackColor(TAlphaColors::Lime);
  EXPECT_EQ(Bg->Fill()->Color(), TAlphaColors::Lime);
  S->OverrideStyleSettings()->SetBackColor(0);
  // StyleColor was read before any override, so this shows the style's own colour returns.
  EXPECT_EQ(Bg->Fill()->Color(), StyleColor);

  // Settings filled elsewhere and passed in (as a panel does) show on the edit.
  TqvOverrideStyleSettings Panel(nullptr);
  Panel.SetFontColor(TAlphaColors::Blue);
  // Assign copies without notifying, so UpdateControlFromOverrides is called explicitly for the
  // font colour to show.
  S->OverrideStyleSettings()->Assign(&Panel);
  S->UpdateControlFromOverrides(&Panel);
  EXPECT_EQ(S->GetEffectiveTextSettings()->FontColor(), TAlphaColors::Blue);
}

TEST_F(qvEditTest, StyleDataSetsAPropertyOfAStylePartByPath) {
  TStyleManager::SetStyle(nullptr);
  auto* E = NewEdit(u"x");
  E->ApplyStyleLookup();
  TFmxObject* Prompt = E->FindStyleResource(u"prompt");
  ASSERT_NE(Prompt, nullptr);
  // The first path segment names the style part, and the rest is a property path that may be
  // nested, like Fill.Color.
  E->SetStyleData(u"prompt.Visible", TValue(true));
  EXPECT_TRUE(GetPropValue(Prompt, u"Visible").AsBoolean());
  E->SetStyleData(u"background.Fill.Color", TValue(static_cast<TAlphaColor>(TAlphaColors::Red)));
  EXPECT_EQ(dynamic_cast<TShape*>(E->FindStyleResource(u"background"))->Fill()->Color(), TAlphaColors::Red);
  // Missing parts and properties, and a name without a property, change nothing.
  E->SetStyleData(u"nosuchpart.Visible", TValue(false));
  E->SetStyleData(u"prompt.NoSuchProperty", TValue(false));
  E->SetStyleData(u"prompt", TValue(false));
  EXPECT_TRUE(GetPropValue(Prompt, u"Visible").AsBoolean());
}

TEST_F(qvEditTest, ButtonContainersComeFromTheStyleAndDescendantsSizeThem) {
  TStyleManager::SetStyle(nullptr);
  auto* E = Add<TSizingEdit>(0, 0, 200, 22);
  E->ApplyStyleLookup();
  EXPECT_EQ(E->LeftButtonsContainer(), E->FindStyleResource(u"leftbuttons"));
  ASSERT_EQ(E->RightButtonsContainer(), E->FindStyleResource(u"buttons"));
  // The right edge of the text area while the right container is still empty, at width 0.
  const float Wide = E->GetTextContentRect().Right;
  E->SetFocus();
  Type(u"a");  // the descendant widens its container; the text area gives way at once
  EXPECT_FLOAT_EQ(E->RightButtonsContainer()->Width(), 30);
  EXPECT_NEAR(E->GetTextContentRect().Right, Wide - 30, 0.01);
  Key(vkBack);
  EXPECT_NEAR(E->GetTextContentRect().Right, Wide, 0.01);
  // NeedStyleLookup followed by ApplyStyleLookup builds a new style copy. The container references
  // must point into it, not at the old parts.
  E->NeedStyleLookup();
  E->ApplyStyleLookup();  // a new style copy: the containers follow it
  EXPECT_EQ(E->RightButtonsContainer(), E->FindStyleResource(u"buttons"));
}

// SetText from the program runs AfterSetText and leaves the link alone. UpdateText, the typed
// path, fires OnTyping and asks the link to edit, then reports modified, without running
// AfterSetText.
TEST_F(qvEditTest, ProgramTextRunsAfterSetTextAndTypedTextAsksTheLink) {
  auto* E = Add<TSizingEdit>(0, 0, 200, 22);
  TRecordingEditLink* Link = Bind(E);
  E->SetText(u"one");
  EXPECT_EQ(E->AfterSetTextCalls, 1);
  EXPECT_TRUE(Link->Calls.empty());
  int Typing = 0;
  E->OnTyping = [&](TObject*) { ++Typing; };
  E->UpdateText(u"two");
  EXPECT_EQ(E->Text(), u"two");
  EXPECT_EQ(E->AfterSetTextCalls, 1);
  EXPECT_EQ(Typing, 1);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"edit", "modified"}));
  EXPECT_EQ(E->EditLink().Get(), static_cast<IEditLinkObserver*>(Link));
  Link->AllowEdit = false;
  Link->Editing = false;
  E->UpdateText(u"three");  // refused: the text stays
  EXPECT_EQ(E->Text(), u"two");
  EXPECT_EQ(NewEdit()->EditLink().Get(), nullptr);
}

// An empty edit reads as Null. Setting 42 shows the text 42, and setting Null clears the text.
TEST_F(qvEditTest, BindValueIsTheTextOrNull) {
  auto* E = NewEdit();
  EXPECT_TRUE(GetPropValue(E, u"BindValue").AsVariant().IsNull());
  SetPropValue(E, u"BindValue", TValue(Variant(42)));
  EXPECT_EQ(E->Text(), u"42");
  EXPECT_EQ(VarToStr(GetPropValue(E, u"BindValue").AsVariant()), u"42");
  SetPropValue(E, u"BindValue", TValue(Variant::Null()));
  EXPECT_EQ(E->Text(), u"");
}

TEST_F(qvEditTest, FormFilesCreateTheEditsWithTheirSettings) {
  TForm* F = coretest::ReadForm(
      "object Form1: TForm\n"
      "  object Edit1: TqvEdit\n"
      "    MaxLength = -1\n"
      "    TextAlign = Center\n"
      "    Font.Size = 14.000000000000000000\n"
      "    ValidationPictureMask.PictureMask = '###'\n"
      "    ValidationRegexMask.Mask = '[0-9]+'\n"
      "    OverrideStyleSettings.FontColor = claRed\n"
      "  end\n"
      "  object Combo1: TqvComboEdit\n"
      "    Style = qvcbsDropDownList\n"
      "    ItemIndex = 1\n"
      "    Items.Strings = (\n"
      "      'red'\n"
      "      'green')\n"
      "  end\n"
      "end\n");
  coretest::TFreeLater Free{F};
  auto* E = coretest::Find<TqvEdit>(F, "Edit1");
  auto* C = coretest::Find<TqvComboEdit>(F, "Combo1");
  ASSERT_TRUE(E && C);
  EXPECT_EQ(E->MaxLength(), -1);
  EXPECT_EQ(E->TextAlign(), TTextAlign::Center);
  EXPECT_EQ(E->Font()->Size(), 14);
  EXPECT_EQ(E->ValidationPictureMask()->GetPictureMask(), u"###");
  EXPECT_EQ(E->ValidationRegexMask()->Mask(), u"[0-9]+");
  EXPECT_EQ(E->GetEffectiveTextSettings()->FontColor(), TAlphaColors::Red);
  EXPECT_EQ(C->Style(), qvcbsDropDownList);
  EXPECT_EQ(C->Items()->Count(), 2);
  EXPECT_EQ(C->Text(), u"green");  // the index read before the items shows its item
  // Written back, the settings survive and defaults stay out.
  const String Text = WriteComponentToText(F);
  EXPECT_NE(Text.find(u"PictureMask = '###'"), String::npos);
  EXPECT_EQ(Text.find(u"AutoFill"), String::npos);
  EXPECT_NE(Text.find(u"qvcbsDropDownList"), String::npos);
}

}  // namespace
