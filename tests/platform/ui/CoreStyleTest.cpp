// Styles: a styled control picks its parts out of a style read from the text style format,
// tolerates a missing part, frees and re-applies its style when the style changes, looks styles
// up in the form's style book before the active style, and starts the style's triggers.
#include "CoreTestUtil.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Styles.h"

using namespace fmx;
using namespace coretest;

namespace corestyle {

// A text control that keeps the parts it found and counts style applications.
class TStyleProbe : public TTextControl {
  QV_CLASS(TStyleProbe, TTextControl)
  explicit TStyleProbe(TComponent* AOwner) : TTextControl(AOwner) {}
  TRectangle* Background = nullptr;
  TBrushObject* LineFill = nullptr;
  TFmxObject* Missing = nullptr;
  int Applied = 0, Freed = 0;
  std::vector<std::string>* Log = nullptr;

 protected:
  void ApplyStyle() override {
    TTextControl::ApplyStyle();
    ++Applied;
    FindStyleResource(u"background", Background);
    FindStyleResource(u"LineFill", LineFill);
    Missing = FindStyleResource(u"selection");
    if (Log) Log->push_back("apply");
  }
  void FreeStyle() override {
    ++Freed;
    Background = nullptr;
    LineFill = nullptr;
    if (Log) Log->push_back("free");
    TTextControl::FreeStyle();
  }
};
QV_REGISTER_CLASS_NOPROPS(TStyleProbe)

// A descendant without a style of its own: it falls back to its parent class's style name.
class TStyleProbeChild : public TStyleProbe {
  QV_CLASS(TStyleProbeChild, TStyleProbe)
  using TStyleProbe::TStyleProbe;
};
QV_REGISTER_CLASS_NOPROPS(TStyleProbeChild)

// Stands in for a trigger animation of a style: records the triggers that reach it.
std::vector<std::string> Triggers;
class TTriggerProbe : public TFmxObject {
  QV_CLASS(TTriggerProbe, TFmxObject)
  explicit TTriggerProbe(TComponent* AOwner) : TFmxObject(AOwner) {}
  void StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger) override {
    bool Value = GetPropValue(AInstance, ATrigger).AsBoolean();
    Triggers.push_back(StringToUtf8(ATrigger) + "=" + (Value ? "true" : "false"));
  }
};
QV_REGISTER_CLASS_NOPROPS(TTriggerProbe)

const char* const BlueStyle = R"(object TStyleContainer
  object TLayout
    StyleName = 'StyleProbestyle'
    object TRectangle
      StyleName = 'background'
      Align = Contents
      HitTest = False
      Fill.Color = claBlue
    end
    object TText
      StyleName = 'text'
      Align = Client
      TextSettings.Font.Size = 18.000000000000000000
      TextSettings.FontColor = claRed
    end
    object TBrushObject
      StyleName = 'LineFill'
      Brush.Color = claTeal
    end
    object TTriggerProbe
    end
  end
end
)";

// The same style without its "background" and "LineFill" parts.
const char* const BareStyle = R"(object TStyleContainer
  object TLayout
    StyleName = 'StyleProbestyle'
    object TText
      StyleName = 'text'
      Align = Client
    end
  end
end
)";

struct CoreStyle : ::testing::Test {
  TForm* F = nullptr;
  TStyleBook* Book = nullptr;
  TStyleProbe* Probe = nullptr;
  void SetUp() override {
    RegisterClasses({TStyleProbe::StaticClass(), TStyleProbeChild::StaticClass(), TTriggerProbe::StaticClass()});
    Triggers.clear();
    F = Create<TForm>(nullptr);
    Book = Create<TStyleBook>(F);
    Book->LoadFromText(S(BlueStyle));
    F->SetStyleBook(Book);
    Probe = Create<TStyleProbe>(F);
    Probe->SetBounds(10, 10, 100, 40);
    Probe->SetParent(F);
    Probe->SetText(u"Hello");
  }
  void TearDown() override { F->Free(); }
};

TEST_F(CoreStyle, DefaultLookupNameIsClassNameWithoutTPlusStyle) {
  EXPECT_EQ(Probe->GetDefaultStyleLookupName(), u"StyleProbestyle");
  EXPECT_EQ(TStyledControl::GenerateStyleName(u"TqvLayoutGrid"), u"qvLayoutGridstyle");
  EXPECT_EQ(Create<TPanel>(F)->GetDefaultStyleLookupName(), u"Panelstyle");
}

TEST_F(CoreStyle, PartsComeFromTheTextStyleOnFirstUse) {
  EXPECT_EQ(Probe->Applied, 0);  // nothing before first use
  EXPECT_EQ(Probe->ResourceLink(), nullptr);
  F->PaintToBuffer();
  ASSERT_EQ(Probe->Applied, 1);
  ASSERT_NE(Probe->Background, nullptr);
  EXPECT_EQ(Probe->Background->Fill()->Color(), TAlphaColors::Blue);
  ASSERT_NE(Probe->LineFill, nullptr);
  EXPECT_EQ(Probe->LineFill->Brush()->Color(), TAlphaColors::Teal);
  // The applied copy is an unstored, locked child that fills the control.
  TControl* Link = Probe->ResourceControl();
  ASSERT_NE(Link, nullptr);
  EXPECT_EQ(Link->Parent(), Probe);
  EXPECT_FALSE(Link->Stored());
  EXPECT_TRUE(Link->Locked());
  EXPECT_TRUE(SameRect(Link->BoundsRect(), {0, 0, 100, 40}));
  EXPECT_TRUE(SameRect(Probe->Background->AbsoluteRect(), {10, 10, 110, 50}));
  // The book's template is not the applied copy.
  EXPECT_NE(Book->FindStyleResource(u"background"), Probe->Background);
  // A second use applies nothing again.
  Probe->ApplyStyleLookup();
  F->PaintToBuffer();
  EXPECT_EQ(Probe->Applied, 1);
}

TEST_F(CoreStyle, TextPartShowsTheTextWithStyledSettings) {
  Probe->ApplyStyleLookup();
  auto* Text = dynamic_cast<TText*>(Probe->TextObject());
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Text(), u"Hello");
  Probe->SetText(u"Bye");
  EXPECT_EQ(Text->Text(), u"Bye");
  EXPECT_EQ(Probe->GetStylesData(u"text.Text").AsString(), u"Bye");
  // All settings styled: the style's 18 points in red.
  EXPECT_EQ(Text->Font()->Size(), 18);
  EXPECT_EQ(Text->Color(), TAlphaColors::Red);
  // Own size and colour once they are no longer styled.
  Probe->Font()->SetSize(11);
  Probe->SetFontColor(TAlphaColors::Green);
  EXPECT_EQ(Text->Font()->Size(), 18);
  Probe->SetStyledSettings(AllStyledSettings - TStyledSettings{TStyledSetting::Size, TStyledSetting::FontColor});
  EXPECT_EQ(Text->Font()->Size(), 11);
  EXPECT_EQ(Text->Color(), TAlphaColors::Green);
  TSizeF Size;
  EXPECT_TRUE(Probe->CalcTextObjectSize(1000, Size));
  EXPECT_GT(Size.cx, 0);
}

TEST_F(CoreStyle, MissingPartOrStyleSwitchesTheFeatureOffWithoutError) {
  Book->LoadFromText(S(BareStyle));
  ASSERT_NO_THROW(Probe->ApplyStyleLookup());
  EXPECT_EQ(Probe->Applied, 1);
  EXPECT_EQ(Probe->Background, nullptr);
  EXPECT_EQ(Probe->LineFill, nullptr);
  EXPECT_EQ(Probe->Missing, nullptr);
  EXPECT_NE(Probe->TextObject(), nullptr);
  EXPECT_EQ(Probe->GetStylesData(u"background.Opacity").IsEmpty(), true);
  ASSERT_NO_THROW(Probe->SetStylesData(u"background.Opacity", 0.5f));

  // No style of that name anywhere: nothing is applied and nothing fails.
  Probe->SetStyleLookup(u"nosuchstyle");
  auto* Orphan = Create<TStyledControl>(F);
  Orphan->SetParent(F);
  ASSERT_NO_THROW(F->PaintToBuffer());
  EXPECT_EQ(Orphan->ResourceLink(), nullptr);
  EXPECT_EQ(Orphan->FindStyleResource(u"background"), nullptr);
}

TEST_F(CoreStyle, StyleChangeFreesAndReappliesTheStyle) {
  std::vector<std::string> L;
  Probe->Log = &L;
  Probe->ApplyStyleLookup();
  // A control never styled stays lazy through the change.
  auto* Lazy = Create<TStyleProbe>(F);
  Lazy->SetParent(F);

  Book->LoadFromText(S(BareStyle));  // the book's style changes
  EXPECT_EQ(L, (std::vector<std::string>{"apply", "free", "apply"}));
  EXPECT_EQ(Probe->Background, nullptr);
  EXPECT_NE(Probe->ResourceLink(), nullptr);
  EXPECT_EQ(Probe->ResourceLink()->FindStyleResource(u"background"), nullptr);
  EXPECT_EQ(Lazy->Applied, 0);

  auto* Other = Create<TStyleBook>(F);
  Other->LoadFromText(S(BlueStyle));
  F->SetStyleBook(Other);  // another book on the form
  EXPECT_EQ(L.back(), "apply");
  ASSERT_NE(Probe->Background, nullptr);
  EXPECT_EQ(Probe->Freed, 2);
  EXPECT_EQ(Probe->Applied, 3);

  // Without notification the form keeps the applied style until told.
  F->SetStyleBookWithoutUpdate(Book);
  EXPECT_NE(Probe->Background, nullptr);
  F->UpdateStyleBook();
  EXPECT_EQ(Probe->Background, nullptr);
  Probe->Log = nullptr;
}

TEST_F(CoreStyle, LookupTriesTheStyleBookThenTheActiveStyle) {
  // Only the active (default) style has "panelstyle"; the book has the probe's style.
  auto* Panel = Create<TPanel>(F);
  Panel->SetParent(F);
  Panel->ApplyStyleLookup();
  EXPECT_NE(Panel->FindStyleResource(u"background"), nullptr);

  // A book style of the same name wins over the active one.
  Book->LoadFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'panelstyle'
    object TText
      StyleName = 'marker'
    end
  end
end
)"));
  EXPECT_NE(Panel->FindStyleResource(u"marker"), nullptr);
  EXPECT_EQ(Panel->FindStyleResource(u"background"), nullptr);

  // StyleLookup names another style; a class without a style of its own uses its parent's.
  Book->LoadFromText(S(BlueStyle));
  auto* Child = Create<TStyleProbeChild>(F);
  Child->SetParent(F);
  Child->ApplyStyleLookup();
  EXPECT_NE(Child->Background, nullptr);
  EXPECT_EQ(Child->Background->Fill()->Color(), TAlphaColors::Blue);
  Child->SetStyleLookup(u"panelstyle");  // now only in the active style
  ASSERT_NE(Child->Background, nullptr);
  EXPECT_NE(Child->Background->Fill()->Color(), TAlphaColors::Blue);
  EXPECT_EQ(TStyleManager::FindStyleResource(F, u"StyleProbestyle"), Book->FindStyleResource(u"StyleProbestyle"));
}

TEST_F(CoreStyle, ActiveStyleChangeReachesEveryForm) {
  auto* Panel = Create<TPanel>(F);
  Panel->SetParent(F);
  Panel->ApplyStyleLookup();
  ASSERT_NE(Panel->FindStyleResource(u"background"), nullptr);
  TStyleManager::SetStyleFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'panelstyle'
  end
end
)"));
  EXPECT_EQ(Panel->FindStyleResource(u"background"), nullptr);
  TStyleManager::SetStyle(nullptr);  // back to the default style
  EXPECT_NE(Panel->FindStyleResource(u"background"), nullptr);
}

TEST_F(CoreStyle, TriggersReachTheStylesAnimations) {
  Probe->ApplyStyleLookup();
  F->Show();
  F->MouseMove({}, 20, 20);
  Probe->SetCanFocus(true);
  Probe->SetFocus();
  F->MouseMove({}, 200, 200);
  Probe->ResetFocus();
  EXPECT_EQ(Triggers,
            (std::vector<std::string>{"IsMouseOver=true", "IsFocused=true", "IsMouseOver=false", "IsFocused=false"}));
}

TEST(CoreStyleResources, LoadFromResourceReadsRegisteredStyleText) {
  TStyleManager::RegisterResource(u"TESTSTYLE", S(BareStyle));
  TFmxObject* Root = TStyleManager::LoadFromResource(HInstance, u"teststyle", RT_RCDATA);
  ASSERT_NE(Root, nullptr);
  EXPECT_TRUE(Root->InheritsFrom(u"TStyleContainer"));
  EXPECT_NE(Root->FindStyleResource(u"StyleProbestyle"), nullptr);
  Root->Free();
  EXPECT_EQ(TStyleManager::LoadFromResource(HInstance, u"TESTSTYLE", 3), nullptr);
  EXPECT_EQ(TStyleManager::LoadFromResource(u"NOSUCHRESOURCE"), nullptr);
  TStyleManager::RegisterResource(u"BROKEN", u"object TNoSuchClass\nend\n");
  EXPECT_THROW(TStyleManager::LoadFromResource(u"BROKEN"), EClassNotFound);
  TStyleManager::UnregisterResource(u"TESTSTYLE");
  TStyleManager::UnregisterResource(u"BROKEN");
  EXPECT_FALSE(TStyleManager::HasResource(u"TESTSTYLE"));
}

}  // namespace corestyle

namespace corestyle {

// The built-in style reads with the registered classes and holds what the controls look up.
TEST(CoreDefaultStyle, HoldsThePartsTheControlsLookUp) {
  TFmxObject* Root = TStyleManager::ReadStyle(TStyleManager::DefaultStyleText());
  TFreeLater Guard{Root};
  struct TCase {
    const char16_t* Style;
    std::vector<const char16_t*> Parts;
  } Cases[] = {
      {u"panelstyle", {u"background"}},
      {u"scrollboxstyle",
       {u"content", u"vscrollbar", u"hscrollbar", u"vsmallscrollbar", u"hsmallscrollbar", u"sizegrip"}},
      {u"gridstyle",
       {u"background", u"content", u"vscrollbar", u"hscrollbar", u"selection", u"focus", u"AlternatingRowBackground",
        u"LineFill"}},
      {u"headeritemstyle", {u"text"}},
      {u"listboxstyle", {u"content", u"vscrollbar"}},
      {u"listboxitemstyle", {u"text"}},
      {u"scrollbarstyle", {u"track"}},
      {u"smallscrollbarstyle", {u"track"}},
      {u"trackstyle", {u"thumb"}},
      {u"thumbstyle", {u"background"}},
      {u"buttonstyle", {u"background", u"text"}},
      {u"labelstyle", {u"text"}},
      {u"checkboxstyle", {u"background", u"checkmark", u"text"}},
      {u"checkcellstyle", {u"background", u"checkmark"}},
      {u"switchstyle", {u"background"}},
      {u"editstyle", {u"background", u"content", u"prompt", u"buttons", u"leftbuttons", u"foreground", u"selection"}},
      {u"searchboxstyle", {u"content", u"buttons", u"leftbuttons"}},
      {u"memostyle", {u"content", u"vscrollbar"}},
      {u"combopopupstyle", {u"background"}},
      {u"calendarstyle", {u"background"}},
      {u"imagecellstyle", {u"background"}},
  };
  for (const TCase& C : Cases) {
    TFmxObject* S = Root->FindStyleResource(C.Style);
    ASSERT_NE(S, nullptr) << StringToUtf8(C.Style);
    for (const char16_t* P : C.Parts)
      EXPECT_NE(S->FindStyleResource(P), nullptr) << StringToUtf8(C.Style) << "." << StringToUtf8(P);
  }
  // The check mark of the check box shows the state through a trigger animation.
  auto* Mark = dynamic_cast<TControl*>(Root->FindStyleResource(u"checkboxstyle")->FindStyleResource(u"checkmark"));
  ASSERT_NE(Mark, nullptr);
  EXPECT_TRUE(Mark->Child(0)->InheritsFrom(u"TFloatAnimation"));
  auto* Line = dynamic_cast<TBrushObject*>(Root->FindStyleResource(u"gridstyle")->FindStyleResource(u"LineFill"));
  ASSERT_NE(Line, nullptr);
  EXPECT_EQ(Line->Brush()->Color(), 0xFF202020u);
}

}  // namespace corestyle
