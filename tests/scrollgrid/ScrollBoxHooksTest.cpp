// Hooks of the scroll box that descendants rely on: the content child made through the
// descendant's CreateScrollContent, effects refreshed through UpdateEffects on bar changes and
// realignment (not for an opaque box), and the normal bars taken back from the small ones.
#include "ScrollBoxTest.h"
#include "platform/rtl/ClassReg.h"

using namespace fmx;
using namespace scrolltest;

namespace scrolltest {

class TOwnContent : public qv::TqvScrollContent {
  QV_CLASS(TOwnContent, qv::TqvScrollContent)
  using TqvScrollContent::TqvScrollContent;
};

// A descendant that makes its own content child.
class TOwnContentBox : public qv::TqvScrollBox {
  QV_CLASS(TOwnContentBox, qv::TqvScrollBox)
  using TqvScrollBox::TqvScrollBox;

 protected:
  qv::TqvScrollContent* CreateScrollContent() override { return Create<TOwnContent>(this); }
};

QV_REGISTER_CLASS_NOPROPS(TOwnContent)
QV_REGISTER_CLASS_NOPROPS(TOwnContentBox)

}  // namespace scrolltest

namespace {

class ScrollBoxHooks : public ScrollBoxTest {};

TEST_F(ScrollBoxHooks, DescendantMakesTheContentChild) {
  auto* B = Create<TOwnContentBox>(Form);
  ASSERT_NE(dynamic_cast<TOwnContent*>(B->Content()), nullptr);
  EXPECT_EQ(B->Content()->Parent(), B);
  EXPECT_FALSE(B->Content()->Stored());
  EXPECT_TRUE(B->Content()->Locked());
  EXPECT_FALSE(B->Content()->HitTest());
  auto* Child = Create<TRectangle>(Form);
  Child->SetParent(B);
  EXPECT_EQ(Child->Parent(), B->Content());
}

TEST_F(ScrollBoxHooks, EffectsFollowBarChangesAndRealignment) {
  TProbeBox* B = TallBox();
  int Before = B->EffectUpdates;
  B->ScrollTo(0, -40);
  EXPECT_GT(B->EffectUpdates, Before);
  Before = B->EffectUpdates;
  B->Realign();
  EXPECT_GT(B->EffectUpdates, Before);

  // An opaque box has no effects to refresh.
  B->Opaque = true;
  Before = B->EffectUpdates;
  B->ScrollTo(0, -40);
  B->Realign();
  EXPECT_EQ(B->EffectUpdates, Before);
}

TEST_F(ScrollBoxHooks, NormalBarsComeBackFromTheSmallOnes) {
  TProbeBox* B = TallBox();
  B->SetUseSmallScrollBars(true);
  ASSERT_EQ(StringToUtf8(B->VScrollBar()->StyleName()), "vsmallscrollbar");
  B->SetUseSmallScrollBars(false);
  ASSERT_NE(B->VScrollBar(), nullptr);
  EXPECT_EQ(StringToUtf8(B->VScrollBar()->StyleName()), "vscrollbar");
  B->ScrollTo(0, -60);  // the normal bar scrolls the content again
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 60);
}

}  // namespace
