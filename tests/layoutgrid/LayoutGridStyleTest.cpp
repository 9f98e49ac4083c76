// Style parts and clones across restyles: references are looked up anew, the indicator image is
// replaced rather than added, the built-in extra style is cloned once, the previous clones are
// freed, and LineColor 0 keeps meaning the style's line colour. Also the painting of a clone
// through its source control's effect.
#include <map>

#include "LayoutGridTest.h"
#include "foundation/qvCommon.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Objects.h"
#include "platform/ui/ObjectsExtra.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Styles.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

using LayoutGridStyle = LayoutGridTest;

int OwnedOf(TComponent* Owner, TClass C) {
  int N = 0;
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    if (Owner->Components(i)->InheritsFrom(C->Name)) ++N;
  return N;
}

TEST_F(LayoutGridStyle, RestylingRebuildsTheClonesWithoutLeavingTheOldOnes) {
  auto* G = NewGrid();
  auto* E = Create<TEdit>(Form);
  E->SetParent(G->RecordPanel());
  auto* B = Create<TButton>(Form);
  B->SetParent(G->RecordPanel());
  G->UpdateClones();
  ASSERT_EQ(Peer(G).CloneControls()->Count(), 2);
  EXPECT_EQ(OwnedOf(G, TEdit::StaticClass()), 1);
  for (int Round = 0; Round < 3; ++Round) {
    G->NeedStyleLookup();
    G->ApplyStyleLookup();
    EXPECT_TRUE(Peer(G).DirtyClones());
    G->UpdateClones();
    EXPECT_FALSE(Peer(G).DirtyClones());
  }
  EXPECT_EQ(Peer(G).CloneControls()->Count(), 2);
  EXPECT_EQ(OwnedOf(G, TEdit::StaticClass()), 1);
  EXPECT_EQ(OwnedOf(G, TButton::StaticClass()), 1);
  // Each clone is hidden, not stored, and copies its own control.
  for (const auto& P : Peer(G).CloneControls()->ToArray()) {
    auto* K = dynamic_cast<TControl*>(P.Key);
    ASSERT_NE(K, nullptr);
    EXPECT_FALSE(K->Visible());
    EXPECT_FALSE(K->Stored());
    EXPECT_EQ(K->ClassType(), P.Value->ClassType());
  }
}

TEST_F(LayoutGridStyle, TheWalkCopiesControlsInLayoutsButNotTheLayoutsOrBareShapes) {
  auto* G = NewGrid();
  auto* Box = Create<TLayout>(Form);
  Box->SetParent(G->RecordPanel());
  auto* First = Create<TEdit>(Form);
  First->SetParent(Box);
  auto* Second = Create<TEdit>(Form);
  Second->SetParent(Box);
  auto* Inner = Create<TRectangle>(Form);  // a shape inside a layout is copied
  Inner->SetParent(Box);
  auto* Bare = Create<TRectangle>(Form);  // one directly on the panel is not
  Bare->SetParent(G->RecordPanel());
  auto* Go = Create<TButton>(Form);
  Go->SetParent(G->RecordPanel());
  Go->SetText(u"Go");
  auto* Fade = Create<TFloatAnimation>(Form);
  Fade->SetParent(Go);
  Fade->SetDuration(0.2f);
  std::vector<TFmxObject*> Reported;
  G->OnAfterCreateClonedControl = [&](TObject*, TFmxObject* Orig, TFmxObject*, const String& FieldName) {
    Reported.push_back(Orig);
    EXPECT_TRUE(FieldName.empty());
  };
  G->UpdateClones();
  std::map<TFmxObject*, TFmxObject*> CloneOf;
  for (const auto& P : Peer(G).CloneControls()->ToArray()) CloneOf[P.Value] = P.Key;
  EXPECT_EQ(CloneOf.size(), 4u);
  EXPECT_EQ(CloneOf.count(Box), 0u);
  EXPECT_EQ(CloneOf.count(Bare), 0u);
  for (TFmxObject* C : {static_cast<TFmxObject*>(First), static_cast<TFmxObject*>(Second),
                        static_cast<TFmxObject*>(Inner), static_cast<TFmxObject*>(Go)})
    ASSERT_EQ(CloneOf.count(C), 1u) << StringToUtf8(C->ClassName());
  // Only styled controls go through the clone hook.
  EXPECT_EQ(Reported, (std::vector<TFmxObject*>{First, Second, Go}));
  // An unbound button keeps its text; its animation finishes at once in the copy only.
  auto* GoClone = dynamic_cast<TButton*>(CloneOf[Go]);
  ASSERT_NE(GoClone, nullptr);
  EXPECT_EQ(GoClone->Text(), u"Go");
  TAnimation* CopyFade = nullptr;
  for (TFmxObject* C : GoClone->Children())
    if (auto* A = dynamic_cast<TAnimation*>(C)) CopyFade = A;
  ASSERT_NE(CopyFade, nullptr);
  EXPECT_LT(CopyFade->Duration(), 1.0e-7f);
  EXPECT_FLOAT_EQ(Fade->Duration(), 0.2f);
}

TEST_F(LayoutGridStyle, AControlFreedFromThePanelTakesItsCloneAlong) {
  NewData(5);
  auto* G = NewGrid();
  auto* Keep = Create<TEdit>(Form);
  Keep->SetParent(G->RecordPanel());
  auto* Gone = Create<TButton>(Form);
  Gone->SetParent(G->RecordPanel());
  Gone->Position()->SetY(30);
  G->SetBindSource(Source);
  TBitmap Picture;
  Form->PaintTo(&Picture);
  ASSERT_EQ(Peer(G).CloneControls()->Count(), 2);
  Gone->Free();
  EXPECT_EQ(Peer(G).CloneControls()->Count(), 1);
  EXPECT_EQ(OwnedOf(G, TButton::StaticClass()), 0);
  G->Invalidate();
  Form->PaintTo(&Picture);  // painted from the remaining clone only
  ASSERT_EQ(Peer(G).CloneControls()->Count(), 1);
  EXPECT_EQ(Peer(G).CloneControls()->ToArray()[0].Value, Keep);
}

TEST_F(LayoutGridStyle, AnEmptyPanelLeavesTheClonesDirty) {
  auto* G = NewGrid();
  G->UpdateClones();
  EXPECT_TRUE(Peer(G).DirtyClones());
}

TEST_F(LayoutGridStyle, RestylingReplacesTheIndicatorAndReusesTheBuiltInStyle) {
  auto* G = NewGrid();
  ASSERT_NE(Peer(G).ImageForIndicator(), nullptr);
  const int Styles = OwnedOf(G, TLayout::StaticClass());
  for (int Round = 0; Round < 3; ++Round) {
    G->NeedStyleLookup();
    G->ApplyStyleLookup();
  }
  // One indicator image in the content, and the extra style was cloned only once.
  int Paths = 0;
  for (TFmxObject* C : G->Content()->Children())
    if (Is<TPath>(C)) ++Paths;
  EXPECT_EQ(Paths, 1);
  EXPECT_EQ(OwnedOf(G, TLayout::StaticClass()), Styles);
  EXPECT_TRUE(Is<TPath>(Peer(G).ImageForIndicator()));
}

TEST_F(LayoutGridStyle, AStyleWithoutPartsLeavesNoReferenceIntoTheOldOne) {
  NewData(5);
  auto* G = NewGrid(300, 300);
  G->SetBindSource(Source);
  ASSERT_NE(Peer(G).Selection(), nullptr);
  ASSERT_NE(Peer(G).Background(), nullptr);
  ASSERT_NE(Peer(G).HeaderText(), nullptr);
  // A style of the application's own with a content part only.
  auto* Book = Create<TStyleBook>(Form);
  Book->LoadFromText(
      S("object TStyleContainer\n"
        "  object TLayout\n"
        "    StyleName = 'bareframe'\n"
        "    object TLayout\n"
        "      StyleName = 'content'\n"
        "      Align = Client\n"
        "    end\n"
        "  end\n"
        "end\n"));
  Form->SetStyleBook(Book);
  G->SetStyleLookup(u"bareframe");
  G->ApplyStyleLookup();
  EXPECT_EQ(Peer(G).Selection(), nullptr);
  EXPECT_EQ(Peer(G).Header(), nullptr);
  EXPECT_EQ(Peer(G).Background(), nullptr);
  EXPECT_EQ(Peer(G).BackgroundBrush(), nullptr);
  // A custom style colours the indicator black, whatever the header text's colour.
  ASSERT_NE(dynamic_cast<TText*>(Peer(G).HeaderText()), nullptr);
  static_cast<TText*>(Peer(G).HeaderText())->SetColor(0xFF00FF00);
  EXPECT_EQ(G->GetEffectiveIndicatorColor(), TAlphaColor(0xFF000000));
  // The cells are painted without background, selection or indicator column, from the clones.
  TBitmap Picture;
  Form->PaintTo(&Picture);
  EXPECT_FALSE(Peer(G).DirtyPaint());
}

TEST_F(LayoutGridStyle, LineColourZeroKeepsMeaningTheStylesColour) {
  NewData(5);
  auto* G = NewGrid(300, 300);
  G->SetBindSource(Source);
  TBitmap Picture;
  auto LinePixel = [&] {
    Form->PaintTo(&Picture);
    TBitmap* B = G->GetPaintBitmap(1)->bitmap;  // an inactive cell: its bottom line
    int32_t Col, Row;
    TRectF R = G->GetPanelLineBounds(1, Col, Row);
    return B->GetPixel(static_cast<int>(R.Width() / 2), static_cast<int>(R.Height() - 1));
  };
  TAlphaColor Style = LinePixel();
  G->LineAttributes()->SetLineColor(0xFFFF0000);
  TAlphaColor Red = LinePixel();
  EXPECT_NE(Red, Style);
  EXPECT_GT((Red >> 16) & 0xFF, (Red >> 8) & 0xFF);
  G->LineAttributes()->SetLineColor(0);
  EXPECT_EQ(LinePixel(), Style);
}

// An effect that covers only the control itself.
class TPlainEffect : public TEffect {
 public:
  using TEffect::TEffect;
  int Processed = 0;
  void ProcessEffect(TCanvas*, TBitmap*, float) override { ++Processed; }
};

TEST_F(LayoutGridStyle, CloneIsPaintedThroughTheFirstEnabledEffectOfItsSource) {
  auto* Source = Create<TButton>(Form);
  Source->SetParent(Form);
  Source->SetBounds(0, 0, 40, 20);
  auto* Clone = dynamic_cast<TButton*>(Source->Clone(Form));
  TBitmap Target(100, 100);
  ASSERT_TRUE(Target.Canvas()->BeginScene());
  const TRectF R(0, 0, 40, 20);
  EXPECT_FALSE(qvPaintCloneWithEffectsFromControl(Target.Canvas(), R, Source, Clone));  // no effect

  auto* Off = Create<TPlainEffect>(Form);
  Off->SetParent(Source);
  Off->SetEnabled(false);
  EXPECT_FALSE(qvPaintCloneWithEffectsFromControl(Target.Canvas(), R, Source, Clone));
  EXPECT_EQ(Off->Processed, 0);

  auto* First = Create<TPlainEffect>(Form);
  First->SetParent(Source);
  auto* Second = Create<TPlainEffect>(Form);
  Second->SetParent(Source);
  EXPECT_TRUE(qvPaintCloneWithEffectsFromControl(Target.Canvas(), R, Source, Clone));
  EXPECT_EQ(First->Processed, 1);
  EXPECT_EQ(Second->Processed, 0);

  // A source without area gives an image that cannot be drawn: nothing is painted.
  Source->SetBounds(0, 0, 0, 20);
  EXPECT_FALSE(qvPaintCloneWithEffectsFromControl(Target.Canvas(), R, Source, Clone));
  EXPECT_EQ(First->Processed, 1);
  Target.Canvas()->EndScene();
}

}  // namespace
