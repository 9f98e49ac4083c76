// What the edit and the memo share as text inputs: merging their text settings over the style's,
// and placing the caret by mouse through each control's own idea of where a point falls.
#include "CtlTestUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"

using namespace fmx;
using namespace ctltest;

namespace {

class TextInput : public TCtlTest {};

constexpr TAlphaColor kStyleColor = 0xFFAA0000;
constexpr TAlphaColor kOwnColor = 0xFF0000AA;

// Both take the styled parts from the style and the rest from their own settings; only the memo
// keeps its lines at the top and wraps and trims as its own settings say, whatever the style.
TEST_F(TextInput, EditAndMemoMergeSettingsAlikeExceptTheMemosLayout) {
  struct TCase {
    const char* Name;
    TCustomTextInput* Control;
    TTextAlign StyledVert;  // with the style's "other" settings
    bool StyledWrap;
    TTextTrimming StyledTrimming;
    TTextAlign OwnVert;  // with nothing from the style
  };
  const TCase Cases[] = {
      {"edit", Add<TEdit>(10, 10, 200, 22), TTextAlign::Trailing, true, TTextTrimming::Character, TTextAlign::Center},
      {"memo", Add<TMemo>(10, 40, 200, 60), TTextAlign::Leading, false, TTextTrimming::None, TTextAlign::Leading},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    TTextSettings* Style = K.Control->DefaultTextSettings();
    Style->Font()->SetFamily(u"StyleFace");
    Style->Font()->SetSize(20);
    Style->SetFontColor(kStyleColor);
    Style->SetHorzAlign(TTextAlign::Center);
    Style->SetVertAlign(TTextAlign::Trailing);
    Style->SetWordWrap(true);
    Style->SetTrimming(TTextTrimming::Character);
    TTextSettings* Own = K.Control->TextSettings();
    Own->Font()->SetFamily(u"OwnFace");
    Own->Font()->SetSize(9);
    Own->SetFontColor(kOwnColor);
    Own->SetHorzAlign(TTextAlign::Trailing);
    Own->SetVertAlign(TTextAlign::Center);
    Own->SetWordWrap(false);
    Own->SetTrimming(TTextTrimming::None);

    K.Control->SetStyledSettings({TStyledSetting::Family, TStyledSetting::FontColor, TStyledSetting::Other});
    TTextSettings* R = K.Control->ResultingTextSettings();
    EXPECT_EQ(R->Font()->Family(), u"StyleFace");
    EXPECT_FLOAT_EQ(R->Font()->Size(), 9);
    EXPECT_EQ(R->FontColor(), kStyleColor);
    EXPECT_EQ(R->HorzAlign(), TTextAlign::Center);
    EXPECT_EQ(R->VertAlign(), K.StyledVert);
    EXPECT_EQ(R->WordWrap(), K.StyledWrap);
    EXPECT_EQ(R->Trimming(), K.StyledTrimming);

    K.Control->SetStyledSettings({});
    R = K.Control->ResultingTextSettings();
    EXPECT_EQ(R->Font()->Family(), u"OwnFace");
    EXPECT_EQ(R->FontColor(), kOwnColor);
    EXPECT_EQ(R->HorzAlign(), TTextAlign::Trailing);
    EXPECT_EQ(R->VertAlign(), K.OwnVert);
    // The merge leaves the control's own settings as they were.
    EXPECT_EQ(Own->Font()->Family(), u"OwnFace");
    EXPECT_EQ(Own->VertAlign(), TTextAlign::Center);
  }
}

// Fixed metrics: 6 units a character and 15 a line at size 12, text from the inner margin at 3.
TEST_F(TextInput, MemoPressPlacesCaretByLineAndDragSelectsAcrossLines) {
  auto* M = Add<TMemo>(0, 0, 100, 60);
  M->SetText(u"abc\ndefg\nhi");
  M->SetFocus();
  M->MouseDown(mbLeft, {}, 3 + 12, 3 + 16);  // line 1, column 2
  EXPECT_EQ(M->CaretPosition(), (TCaretPosition{1, 2}));
  M->MouseMove({ssLeft}, 3 + 6, 3 + 31);  // line 2, column 1
  M->MouseUp(mbLeft, {}, 3 + 6, 3 + 31);
  EXPECT_EQ(M->SelText(), u"fg\nh");
  M->MouseMove({}, 3, 3);  // moving after the release selects nothing more
  EXPECT_EQ(M->SelText(), u"fg\nh");
  M->MouseDown(mbLeft, {ssShift}, 3 + 18, 3 + 1);  // Shift extends from the anchor to line 0, column 3
  EXPECT_EQ(M->SelText(), u"\nde");
  M->MouseDown(mbRight, {}, 3, 3 + 31);  // only the left button places the caret
  EXPECT_EQ(M->SelText(), u"\nde");
}

}  // namespace
