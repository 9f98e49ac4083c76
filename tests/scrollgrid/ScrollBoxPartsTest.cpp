// The scroll box's style parts (bars, small bars, viewport, size grip; a missing part switches
// its feature off), the routing of children into the content child with the content hooks, the
// content child's clipping, hit testing and update rectangle, and the small operations.
#include "ScrollBoxTest.h"
#include "platform/ui/Effects.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace scrolltest;

namespace {

class ScrollBoxParts : public ScrollBoxTest {};

std::string StyleNameOf(TFmxObject* O) { return O ? StringToUtf8(O->StyleName()) : "(none)"; }

TEST_F(ScrollBoxParts, StyleGivesBarsViewportAndGrip) {
  // The parts are looked up when a bar is first asked for.
  auto* B = Create<TProbeBox>(Form);
  B->SetParent(Form);
  B->SetBounds(0, 0, 320, 220);
  B->SetStyleLookup(u"testboxstyle");
  EXPECT_FALSE(B->IsStyleApplied());
  ASSERT_NE(B->VScrollBar(), nullptr);
  EXPECT_TRUE(B->IsStyleApplied());
  EXPECT_EQ(StyleNameOf(B->VScrollBar()), "vscrollbar");
  EXPECT_EQ(StyleNameOf(B->HScrollBar()), "hscrollbar");
  EXPECT_EQ(StyleNameOf(Peer::ContentLayout(B)), "content");
  EXPECT_TRUE(B->VScrollBar()->Locked());
  // The bars remember the alignment their style gave them.
  EXPECT_EQ(B->VScrollBar()->Tag(), static_cast<NativeInt>(TAlignLayout::Right));
  EXPECT_EQ(B->HScrollBar()->Tag(), static_cast<NativeInt>(TAlignLayout::Bottom));
  // Nothing to scroll: every bar stays hidden, and so does the grip.
  for (const char16_t* Name : {u"vscrollbar", u"hscrollbar", u"vsmallscrollbar", u"hsmallscrollbar", u"sizegrip"})
    EXPECT_FALSE(static_cast<TControl*>(B->FindStyleResource(Name))->Visible()) << StringToUtf8(Name);
  EXPECT_FLOAT_EQ(B->ClientWidth(), 300);
  EXPECT_FLOAT_EQ(B->ClientHeight(), 200);
  EXPECT_EQ(B->ContentRect(), TRectF(0, 0, 300, 200));

  B->SetShowSizeGrip(true);
  EXPECT_TRUE(static_cast<TControl*>(B->FindStyleResource(u"sizegrip"))->Visible());
}

TEST_F(ScrollBoxParts, MissingBarSwitchesItsAxisOff) {
  TProbeBox* B = NewBox("novbarstyle");
  AddChild(B, {0, 0, 600, 500});
  EXPECT_EQ(B->VScrollBar(), nullptr);
  EXPECT_FLOAT_EQ(B->VScrollBarValue(), 0);
  ASSERT_TRUE(B->HScrollBar()->Visible());
  B->ScrollTo(-40, -50);
  EXPECT_FLOAT_EQ(B->HScrollBarValue(), 40);
  EXPECT_FLOAT_EQ(ContentOffsetX(B), 40);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 0);
  B->Center();
  EXPECT_FLOAT_EQ(B->HScrollBarValue(), 150);  // (600 - 300) / 2
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 0);
}

TEST_F(ScrollBoxParts, MissingViewportFallsBackToTheBox) {
  TProbeBox* B = NewBox("nocontentstyle");
  AddChild(B, {0, 0, 300, 500});
  EXPECT_EQ(Peer::ContentLayout(B), nullptr);
  EXPECT_FLOAT_EQ(B->ClientWidth(), 320);
  EXPECT_FLOAT_EQ(B->ClientHeight(), 220);
  EXPECT_EQ(B->ContentRect(), TRectF(0, 0, 320, 220));
  // No layout: the bar stays as the style application left it, and moving it moves nothing.
  TScrollBar* V = B->VScrollBar();
  EXPECT_FALSE(V->Visible());
  EXPECT_EQ(B->ScrollingAreaCalls, 0);
  TPointF Before = B->Content()->Position()->Point();
  V->SetValue(40);
  EXPECT_EQ(B->Content()->Position()->Point(), Before);
  EXPECT_EQ(B->Content()->UpdateRect(), B->AbsoluteRect());
}

TEST_F(ScrollBoxParts, SmallBarsAreUsedOnlyInPairs) {
  TProbeBox* B = NewBox();
  B->SetUseSmallScrollBars(true);
  EXPECT_EQ(StyleNameOf(B->VScrollBar()), "vsmallscrollbar");
  EXPECT_EQ(StyleNameOf(B->HScrollBar()), "hsmallscrollbar");
  TScrollBar* Small = B->VScrollBar();
  B->SetUseSmallScrollBars(false);
  EXPECT_EQ(StyleNameOf(B->VScrollBar()), "vscrollbar");
  // The bar given up no longer moves the content.
  AddChild(B, {0, 0, 300, 500});
  Small->SetMax(500);
  Small->SetValue(50);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 0);

  // A style with only one small bar: both bars are the normal ones.
  TProbeBox* One = NewBox("onesmallstyle");
  One->SetUseSmallScrollBars(true);
  EXPECT_EQ(StyleNameOf(One->VScrollBar()), "vscrollbar");
  EXPECT_EQ(StyleNameOf(One->HScrollBar()), "hscrollbar");
}

TEST_F(ScrollBoxParts, SettersActOnlyOnChange) {
  TProbeBox* B = TallBox();
  int Calls = B->ScrollingAreaCalls;
  B->SetShowScrollBars(true);
  B->SetUseSmallScrollBars(false);
  B->SetShowSizeGrip(false);
  EXPECT_EQ(B->ScrollingAreaCalls, Calls);
  B->SetUseSmallScrollBars(true);  // looks the parts up again and realigns
  EXPECT_GT(B->ScrollingAreaCalls, Calls);
}

TEST_F(ScrollBoxParts, BarKeepsATagItAlreadyHas) {
  TProbeBox* B = TallBox();
  TScrollBar* V = B->VScrollBar();
  V->SetTag(static_cast<NativeInt>(TAlignLayout::Left));
  B->SetShowSizeGrip(true);  // applies the style's parts again
  EXPECT_EQ(V->Tag(), static_cast<NativeInt>(TAlignLayout::Left));
  EXPECT_EQ(V->Align(), TAlignLayout::Left);  // the realignment restores the tagged alignment
}

TEST_F(ScrollBoxParts, ChildrenGoIntoTheContentExceptEffectsAndAnimations) {
  TProbeBox* B = NewBox();
  auto* Shadow = Create<TShadowEffect>(Form);
  Shadow->SetParent(B);
  auto* Ani = Create<TFloatAnimation>(Form);
  Ani->SetParent(B);
  auto* Button = Create<TButton>(Form);
  Button->SetName(u"Button");
  Button->SetParent(B);
  EXPECT_EQ(Shadow->Parent(), B);
  EXPECT_EQ(Ani->Parent(), B);
  EXPECT_EQ(Button->Parent(), B->Content());
  EXPECT_EQ(B->Content()->Parent(), B);
  EXPECT_EQ(B->Log, (std::vector<std::string>{"add Button in"}));

  B->Log.clear();
  auto* Label = Create<TLabel>(Form);
  Label->SetName(u"Label");
  B->Content()->InsertObject(0, Label);
  Button->SetParent(nullptr);
  EXPECT_EQ(B->Log, (std::vector<std::string>{"insert@0 Label in", "before-remove Button in", "remove Button out"}));
  Button->Free();
}

TEST_F(ScrollBoxParts, SortOrdersTheContentOnly) {
  TProbeBox* B = NewBox();
  auto* Shadow = Create<TShadowEffect>(Form);
  Shadow->SetParent(B);
  std::vector<TFmxObject*> Own = B->Children();
  for (const char* Name : {"C", "A", "B"}) {
    auto* R = Create<TRectangle>(Form);
    R->SetName(S(Name));
    R->SetParent(B);
  }
  B->Sort([](TFmxObject* L, TFmxObject* R) { return L->Name().compare(R->Name()); });
  std::string Order;
  for (TFmxObject* O : B->Content()->Children()) Order += StringToUtf8(O->Name());
  EXPECT_EQ(Order, "ABC");
  EXPECT_EQ(B->Children(), Own);
}

TEST_F(ScrollBoxParts, ContentClipsAndHitTestsToTheViewport) {
  TProbeBox* B = TallBox();
  TContent* C = B->Content();
  // At rest the clip is the viewport with 3 pixels of room above.
  EXPECT_EQ(B->Content()->GetClipRect(), TRectF(0, -3, 300, 200));

  auto* Low = Create<TRectangle>(Form);
  Low->SetBounds(0, 300, 100, 30);
  Low->SetParent(B);
  // The content child is 500 high, but a child below the viewport cannot be hit.
  EXPECT_EQ(C->ObjectAtPoint(B->LocalToScreen({20, 310})), nullptr);
  B->ScrollTo(0, -150);
  EXPECT_EQ(B->Content()->GetClipRect(), TRectF(0, 147, 300, 350));
  EXPECT_EQ(C->ObjectAtPoint(B->LocalToScreen({20, 160})), static_cast<IControl*>(Low));
}

TEST_F(ScrollBoxParts, HitJustAboveTheViewportSurvivesWithinThreePixels) {
  TProbeBox* B = NewBox();
  auto* Top = Create<TRectangle>(Form);
  Top->SetBounds(0, -10, 100, 20);  // not realigned, so it keeps its place above the top
  Top->SetParent(B);
  // Let the content's own bounds reach the points above it, so that only the clip decides.
  B->Content()->TouchTargetExpansion()->SetTop(10);
  EXPECT_EQ(B->Content()->ObjectAtPoint(B->LocalToScreen({20, -2})), static_cast<IControl*>(Top));
  EXPECT_EQ(B->Content()->ObjectAtPoint(B->LocalToScreen({20, -4})), nullptr);
}

TEST_F(ScrollBoxParts, ContentRepaintsThroughTheViewport) {
  TProbeBox* B = TallBox();
  EXPECT_EQ(B->Content()->UpdateRect(), Peer::ContentLayout(B)->UpdateRect());
  EXPECT_NE(B->Content()->UpdateRect(), B->Content()->AbsoluteRect());
}

TEST_F(ScrollBoxParts, ScrollToAndCenterMoveTheVisibleBars) {
  TProbeBox* B = TallBox();
  B->ScrollTo(0, -50);
  EXPECT_FLOAT_EQ(B->VScrollBarValue(), 50);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 50);
  EXPECT_FLOAT_EQ(B->HScrollBarValue(), 0);  // hidden
  B->ScrollTo(0, 20);                        // positive distances move the content down
  EXPECT_FLOAT_EQ(B->VScrollBarValue(), 30);
  B->Center();
  EXPECT_FLOAT_EQ(B->VScrollBarValue(), 140);  // (500 - 220) / 2
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 140);
}

}  // namespace
