// The scroll box's layout: content bounds and scrolling area, the bars' ranges from them, the
// second run when a bar's visibility resizes the viewport, hidden and transparent bars, and
// the content child following the bars' values.
#include "ScrollBoxTest.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace scrolltest;

namespace {

class ScrollBoxLayout : public ScrollBoxTest {};

TEST_F(ScrollBoxLayout, BarsRangeOverTheScrollingArea) {
  TProbeBox* B = TallBox();  // box 320 x 220, viewport 300 x 200, scrolling area 300 x 500
  TScrollBar* V = B->VScrollBar();
  TScrollBar* H = B->HScrollBar();
  EXPECT_TRUE(V->Enabled());
  EXPECT_TRUE(V->Visible());
  EXPECT_FLOAT_EQ(V->Max(), 500);
  EXPECT_FLOAT_EQ(V->TagFloat(), 500);  // the natural Max
  EXPECT_FLOAT_EQ(V->ViewportSize(), 220);
  EXPECT_FLOAT_EQ(V->SmallChange(), 44);
  EXPECT_FLOAT_EQ(V->Opacity(), 1);
  EXPECT_EQ(V->Align(), TAlignLayout::Right);
  // 320 is not below 300, nor is the viewport's 300.
  EXPECT_FALSE(H->Enabled());
  EXPECT_FALSE(H->Visible());
  EXPECT_FLOAT_EQ(H->Value(), 0);
  EXPECT_EQ(B->Content()->BoundsRect(), TRectF(0, 0, 300, 500));
}

TEST_F(ScrollBoxLayout, ContentFollowsTheBarsAndKeepsItsPlaceOnRealign) {
  TProbeBox* B = NewBox();
  AddChild(B, {0, 0, 600, 500});
  TScrollBar* V = B->VScrollBar();
  TScrollBar* H = B->HScrollBar();
  ASSERT_TRUE(H->Visible());
  EXPECT_FLOAT_EQ(H->Max(), 600);
  EXPECT_FLOAT_EQ(H->ViewportSize(), 300);     // the viewport's width
  EXPECT_FLOAT_EQ(H->Padding()->Right(), 20);  // room for the vertical bar
  V->SetValue(100);
  H->SetValue(50);
  EXPECT_EQ(B->Content()->Position()->Point(), TPointF(-50, -100));
  EXPECT_EQ(Peer::ScrollDesign(B), TPointF(50, 100));
  B->SetBounds(0, 0, 320, 230);  // a new size realigns
  EXPECT_EQ(B->Content()->Position()->Point(), TPointF(-50, -100));
  EXPECT_FLOAT_EQ(H->Value(), 50);
  EXPECT_FLOAT_EQ(V->ViewportSize(), 230);
}

TEST_F(ScrollBoxLayout, HiddenBarLeavesTheContentAtTheViewport) {
  TProbeBox* B = TallBox();
  TScrollBar* H = B->HScrollBar();
  ASSERT_FALSE(H->Visible());
  H->SetValue(30);
  EXPECT_FLOAT_EQ(Peer::ScrollDesign(B).X, 30);
  EXPECT_FLOAT_EQ(ContentOffsetX(B), 0);
}

TEST_F(ScrollBoxLayout, ZeroAreaContentChangesNothing) {
  TProbeBox* B = NewBox("flatcontentstyle");  // a viewport of height 0 and no children
  TScrollBar* V = B->VScrollBar();
  V->SetVisible(true);
  V->SetMax(77);
  B->Content()->SetBounds(5, 6, 7, 8);
  B->Realign();
  EXPECT_TRUE(V->Visible());
  EXPECT_FLOAT_EQ(V->Max(), 77);
  EXPECT_EQ(B->Content()->BoundsRect(), TRectF(5, 6, 12, 14));
}

TEST_F(ScrollBoxLayout, ChildAtNegativePositionIsMovedToZero) {
  TProbeBox* B = NewBox();
  TRectangle* C = AddChild(B, {-10, 5, 40, 25});
  EXPECT_EQ(C->Position()->Point(), TPointF(0, 5));
}

// Content bounds and scrolling area for one child, its rectangle kept as given (the content's
// own alignment is held off): anchored children do not widen the bounds, and aligned or
// anchored children span the viewport in the scrolling area.
TEST_F(ScrollBoxLayout, BoundsAndScrollingAreaByAlignmentAndAnchors) {
  struct TCase {
    const char* Name;
    TAlignLayout Align;
    TAnchors Anchors;
    TRectF Rect;
    TRectF Bounds, Area;
  };
  const TAnchors Plain = DefaultAnchors();
  const TCase Cases[] = {
      {"plain", TAlignLayout::None, Plain, {10, 20, 110, 520}, {0, 0, 300, 520}, {10, 20, 110, 520}},
      {"anchored right",
       TAlignLayout::None,
       TAnchors{akLeft, akTop, akRight},
       {30, 10, 900, 50},
       {0, 0, 300, 200},
       {0, 10, 300, 50}},
      {"anchored bottom",
       TAlignLayout::None,
       TAnchors{akLeft, akTop, akBottom},
       {30, 10, 90, 900},
       {0, 0, 300, 200},
       {30, 0, 90, 200}},
      {"top", TAlignLayout::Top, Plain, {30, 10, 400, 50}, {0, 0, 400, 200}, {0, 10, 300, 50}},
      {"most bottom", TAlignLayout::MostBottom, Plain, {30, 10, 400, 50}, {0, 0, 400, 200}, {0, 10, 300, 50}},
      {"left", TAlignLayout::Left, Plain, {30, 10, 90, 700}, {0, 0, 300, 700}, {30, 0, 90, 200}},
      {"most right", TAlignLayout::MostRight, Plain, {30, 10, 90, 700}, {0, 0, 300, 700}, {30, 0, 90, 200}},
  };
  for (const TCase& T : Cases) {
    SCOPED_TRACE(T.Name);
    TProbeBox* B = NewBox();
    B->Content()->BeginUpdate();
    auto* C = Create<TRectangle>(Form);
    C->SetParent(B);
    C->SetAlign(T.Align);
    C->SetAnchors(T.Anchors);
    C->SetBounds(T.Rect.Left, T.Rect.Top, T.Rect.Width(), T.Rect.Height());
    EXPECT_EQ(Peer::GetContentBounds(B), T.Bounds);
    EXPECT_EQ(B->GetScrollingArea(), T.Area);
    C->SetVisible(false);  // invisible children count for neither
    EXPECT_EQ(Peer::GetContentBounds(B), TRectF(0, 0, 300, 200));
    EXPECT_EQ(B->GetScrollingArea(), TRectF());
    B->Free();
  }
}

TEST_F(ScrollBoxLayout, ViewportResizedByABarRunsTheLayoutAgain) {
  // The viewport fills what the bars leave: showing the vertical bar narrows it to 180, and a
  // second run gives the content child the narrowed width.
  TProbeBox* B = NewBox("flexboxstyle", 200, 200);
  auto* C = Create<TRectangle>(Form);
  C->SetBounds(0, 0, 100, 400);
  C->SetParent(B);
  B->ScrollingAreaCalls = 0;
  B->Realign();
  EXPECT_EQ(B->ScrollingAreaCalls, 2);
  EXPECT_TRUE(B->VScrollBar()->Visible());
  EXPECT_FLOAT_EQ(B->ClientWidth(), 180);
  EXPECT_EQ(B->Content()->BoundsRect(), TRectF(0, 0, 180, 400));

  // Nothing changes size: one run.
  B->ScrollingAreaCalls = 0;
  B->Realign();
  EXPECT_EQ(B->ScrollingAreaCalls, 1);
}

TEST_F(ScrollBoxLayout, HiddenScrollBarsAreTransparentAndOutside) {
  TProbeBox* B = NewBox();
  AddChild(B, {0, 0, 600, 500});
  B->SetShowScrollBars(false);
  for (TScrollBar* Bar : {B->VScrollBar(), B->HScrollBar()}) {
    EXPECT_FLOAT_EQ(Bar->Opacity(), 0);
    EXPECT_EQ(Bar->Align(), TAlignLayout::None);
  }
  EXPECT_FLOAT_EQ(B->VScrollBar()->Position()->X(), 420);  // box width + 100
  EXPECT_FLOAT_EQ(B->HScrollBar()->Position()->Y(), 320);  // box height + 100
  // Still scrolling through them.
  B->VScrollBar()->SetValue(100);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 100);

  B->SetShowScrollBars(true);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Opacity(), 1);
  EXPECT_EQ(B->VScrollBar()->Align(), TAlignLayout::Right);
  EXPECT_EQ(B->HScrollBar()->Align(), TAlignLayout::Bottom);
}

TEST_F(ScrollBoxLayout, WithoutAutoHideTheLayoutNeverShowsABar) {
  TProbeBox* B = TallBox();
  B->SetAutoHideScrollBars(false);
  B->SetShowSizeGrip(true);  // the parts again: every bar hidden
  TScrollBar* V = B->VScrollBar();
  TScrollBar* H = B->HScrollBar();
  EXPECT_TRUE(V->Enabled());
  EXPECT_FALSE(V->Visible());
  // It only hides a vertical bar that is not needed; the horizontal one is left as it is.
  V->SetVisible(true);
  H->SetVisible(true);
  B->SetBounds(0, 0, 320, 600);
  EXPECT_FALSE(V->Enabled());
  EXPECT_FALSE(V->Visible());
  EXPECT_FALSE(H->Enabled());
  EXPECT_TRUE(H->Visible());
}

TEST_F(ScrollBoxLayout, SkipScrollRealignKeepsOnlyTheInheritedAlignment) {
  TProbeBox* B = NewBox();
  B->SkipScrollRealign = true;
  B->ScrollingAreaCalls = 0;
  AddChild(B, {0, 0, 300, 500});
  EXPECT_EQ(B->ScrollingAreaCalls, 0);
  EXPECT_FALSE(B->VScrollBar()->Visible());
  EXPECT_FLOAT_EQ(Peer::ContentLayout(B)->Width(), 300);  // the style itself was aligned
}

TEST_F(ScrollBoxLayout, WhileLoadingResizePlacesTheContent) {
  TProbeBox* B = NewBox();
  auto* C = Create<TRectangle>(Form);
  C->SetBounds(0, 0, 300, 500);
  C->SetParent(B);
  B->SetComponentState(csLoading, true);
  B->ScrollingAreaCalls = 0;
  B->SetBounds(0, 0, 330, 240);
  EXPECT_EQ(B->ScrollingAreaCalls, 0);  // the bars are left alone
  EXPECT_FALSE(B->VScrollBar()->Visible());
  EXPECT_EQ(B->Content()->BoundsRect(), Peer::GetContentBounds(B));
  EXPECT_EQ(B->Content()->BoundsRect(), TRectF(0, 0, 300, 500));
  B->SetComponentState(csLoading, false);
  B->Realign();
  EXPECT_TRUE(B->VScrollBar()->Visible());
}

}  // namespace
