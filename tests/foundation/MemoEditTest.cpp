// The memo edit: masks on exit, typing through the edit link, the binding value, transparency
// of the style's background, the content part, and form files.
#include <algorithm>

#include "qvEditTestUtil.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Variants.h"
#include "foundation/qvMemo.h"
#include "platform/ui/Styles.h"

using namespace fmx;
using namespace qv;
using namespace edittest;

namespace {

// A memo style with a red background and a padded content part.
const char* kMemoStyle =
    "object TStyleContainer\n"
    "  object TLayout\n"
    "    StyleName = 'memostyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Fill.Color = claRed\n"
    "      Stroke.Kind = None\n"
    "    end\n"
    "    object TLayout\n"
    "      StyleName = 'content'\n"
    "      Align = Client\n"
    "      Padding.Left = 3.000000000000000000\n"
    "      Margins.Top = 2.000000000000000000\n"
    "    end\n"
    "  end\n"
    "end\n";

// Adds the memo unit's initialization after TEditTest's own set-up. NewMemo creates a fresh memo
// through Add for each test that needs one.
class MemoEditTest : public TEditTest {
 protected:
  void SetUp() override {
    TEditTest::SetUp();
    InitializeUnit(Unit_qvMemo());
  }
  TqvMemoEdit* NewMemo() { return Add<TqvMemoEdit>(10, 10, 200, 80); }
};

// "##" asks for two digits, so "1x" fails. Leaving the memo then raises, keeps the focus in the
// memo and sends the link nothing. Once the x is replaced by 2, "12" passes, the focus moves, and
// the link is told "update" last.
TEST_F(MemoEditTest, InvalidTextRaisesOnExitAndKeepsTheFieldUntouched) {
  auto* M = NewMemo();
  auto* Other = Add<TqvEdit>(10, 100, 100, 22);
  M->ValidationPictureMask()->SetPictureMask(u"##");
  TRecordingEditLink* Link = Bind(M);
  M->SetFocus();
  Type(u"1x");
  // Typed text asks the link before changing and tells it afterwards.
  ASSERT_FALSE(Link->Calls.empty());
  EXPECT_EQ(Link->Calls.front(), "edit");
  // One "modified" arrives for each of the two typed characters.
  EXPECT_EQ(std::count(Link->Calls.begin(), Link->Calls.end(), "modified"), 2);
  Link->Calls.clear();
  EXPECT_THROW(Other->SetFocus(), EqvValidationException);
  EXPECT_TRUE(M->IsFocused());
  EXPECT_TRUE(Link->Calls.empty());
  Key(vkBack);
  Type(u"2");
  Other->SetFocus();
  EXPECT_TRUE(Other->IsFocused());
  EXPECT_EQ(Link->Calls.back(), "update");
  EXPECT_EQ(M->EditLink().Get(), static_cast<IEditLinkObserver*>(Link));
  // A memo never bound through Bind has no edit link.
  EXPECT_EQ(NewMemo()->EditLink().Get(), nullptr);
}

// The pattern must match the whole text, CRLF line breaks included, so a one-line pattern fails on
// two lines. An empty text passes whatever the mask.
TEST_F(MemoEditTest, RegexMaskMatchesTheWholeMultiLineText) {
  auto* M = NewMemo();
  String Msg;
  M->ValidationRegexMask()->SetMask(u"[a-z]+");
  M->SetText(u"abc\r\ndef");
  EXPECT_FALSE(M->PerformValidation(false, Msg));
  EXPECT_EQ(Msg, u"Input does not match the required pattern");
  M->ValidationRegexMask()->SetMask(u"[a-z]+(\r\n[a-z]+)*");
  EXPECT_TRUE(M->PerformValidation(false, Msg));
  M->SetText(u"");
  M->ValidationRegexMask()->SetErrorMessage(u"letters only");
  EXPECT_TRUE(M->PerformValidation(false, Msg));  // an empty text always passes
  M->SetText(u"1");
  EXPECT_THROW(M->PerformValidation(true, Msg), EqvValidationException);
  // Msg is checked after the throw, so PerformValidation fills it with the custom message before
  // raising.
  EXPECT_EQ(Msg, u"letters only");
}

TEST_F(MemoEditTest, ReadOnlyRefusesTyping) {
  auto* M = NewMemo();
  M->SetReadOnly(true);
  TRecordingEditLink* Link = Bind(M);
  M->SetFocus();
  Type(u"ab");
  EXPECT_EQ(M->Text(), u"");
  EXPECT_TRUE(Link->Calls.empty());
}

// An empty memo's BindValue is Null. A string containing CRLF is split into two lines, and setting
// Null clears the text.
TEST_F(MemoEditTest, BindValueIsTheTextOrNull) {
  auto* M = NewMemo();
  EXPECT_TRUE(GetPropValue(M, u"BindValue").AsVariant().IsNull());
  SetPropValue(M, u"BindValue", TValue(Variant(u"one\r\ntwo")));
  EXPECT_EQ(M->Lines()->Count(), 2);
  EXPECT_EQ(VarToStr(GetPropValue(M, u"BindValue").AsVariant()), u"one\r\ntwo");
  SetPropValue(M, u"BindValue", TValue(Variant::Null()));
  EXPECT_EQ(M->Text(), u"");
}

// The count of red pixels stands for the style's red background. Transparency hides it, keeps it
// hidden when the style is applied again, and shows it once more when turned off.
TEST_F(MemoEditTest, TransparencyHidesTheStyleBackgroundAcrossStyleChanges) {
  TStyleManager::SetStyleFromText(S(kMemoStyle));
  auto* M = NewMemo();
  M->ApplyStyleLookup();
  EXPECT_GT(ctltest::CountColor(ctltest::PaintOf(M).get(), TAlphaColors::Red), 1000);
  M->SetTransparent(true);
  EXPECT_EQ(ctltest::CountColor(ctltest::PaintOf(M).get(), TAlphaColors::Red), 0);
  // A style applied again keeps the memo transparent.
  M->SetStyleLookup(u"memostyle");
  M->NeedStyleLookup();
  M->ApplyStyleLookup();
  EXPECT_EQ(ctltest::CountColor(ctltest::PaintOf(M).get(), TAlphaColors::Red), 0);
  M->SetTransparent(false);
  EXPECT_GT(ctltest::CountColor(ctltest::PaintOf(M).get(), TAlphaColors::Red), 1000);
  // The content part holds the text, with its own margins and padding.
  TControl* C = M->GetContentMemo();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Padding()->Left(), 3);
  EXPECT_EQ(C->Margins()->Top(), 2);
}

// Each property read from the form file shows on the memo. Writing the form back contains the set
// values but not AutoFill, which the form never sets.
TEST_F(MemoEditTest, FormFilesCreateTheMemoWithItsSettings) {
  TForm* F = coretest::ReadForm(
      "object Form1: TForm\n"
      "  object Memo1: TqvMemoEdit\n"
      "    WordWrap = True\n"
      "    ReadOnly = True\n"
      "    ShowScrollBars = False\n"
      "    KeyboardType = NumbersAndPunctuation\n"
      "    ImeMode = imDisable\n"
      "    ValidationPictureMask.PictureMask = '###'\n"
      "    ValidationRegexMask.Mask = '[0-9]+'\n"
      "    TextSettings.VertAlign = Leading\n"
      "  end\n"
      "end\n");
  coretest::TFreeLater Free{F};
  auto* M = coretest::Find<TqvMemoEdit>(F, "Memo1");
  ASSERT_TRUE(M);
  EXPECT_TRUE(M->WordWrap());
  EXPECT_TRUE(M->ReadOnly());
  EXPECT_FALSE(M->ShowScrollBars());
  EXPECT_EQ(M->KeyboardType(), TVirtualKeyboardType::NumbersAndPunctuation);
  EXPECT_EQ(M->ImeMode(), TImeMode::imDisable);
  EXPECT_EQ(M->VertTextAlign(), TTextAlign::Leading);
  EXPECT_EQ(M->ValidationPictureMask()->GetPictureMask(), u"###");
  EXPECT_EQ(M->ValidationRegexMask()->Mask(), u"[0-9]+");
  const String Text = WriteComponentToText(F);
  EXPECT_NE(Text.find(u"PictureMask = '###'"), String::npos);
  EXPECT_NE(Text.find(u"imDisable"), String::npos);
  EXPECT_EQ(Text.find(u"AutoFill"), String::npos);
}

}  // namespace
