// The tracked drag on the manual clock: elastic overscroll past either end, the spring-back over
// the animation time, the glide after the release, a touch that catches the motion where it is,
// and the box never left resting outside its content (also after a press that caught a bounce,
// and without animation).
#include "ScrollBoxTest.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace scrolltest;

namespace {

class ScrollBoxDrag : public ScrollBoxTest {
 protected:
  // The tall box with tracking on and its vertical bar at V (range 0 .. 280, Max 500).
  TProbeBox* TrackedBox(float V) {
    TProbeBox* B = TallBox();
    B->SetMouseTracking(true);
    B->VScrollBar()->SetValue(V);
    return B;
  }
  static bool Running(TFloatAnimation* A) { return A && A->Running(); }
  // Pushes the content of a box at the end of its range 30 past it (two steps of 30 up, the
  // first clamped) and lets go: a glide and a bounce start.
  static void FlickPastTheEnd(TProbeBox* B) {
    B->MouseDown(mbLeft, {ssLeft}, 50, 100);
    B->MouseMove({ssLeft}, 50, 70);
    B->MouseMove({ssLeft}, 50, 40);
    B->MouseUp(mbLeft, {}, 50, 40);
  }
};

TEST_F(ScrollBoxDrag, UntrackedOrRightButtonDragsLeaveTheBars) {
  TProbeBox* B = TallBox();
  B->VScrollBar()->SetValue(100);
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 60);
  B->MouseUp(mbLeft, {}, 50, 60);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 100);

  B->SetMouseTracking(true);
  B->MouseDown(mbRight, {ssRight}, 50, 100);
  B->MouseMove({ssRight}, 50, 60);
  B->MouseUp(mbRight, {}, 50, 60);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 100);
  EXPECT_EQ(TAnimator::RunningCount(), 0);
}

TEST_F(ScrollBoxDrag, DragFollowsTheFinger) {
  TProbeBox* B = TrackedBox(100);
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 60);  // up by 40: the content moves up, the value grows
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 140);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 140);
  B->MouseMove({ssLeft}, 50, 90);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 110);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Min(), 0);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Max(), 500);
}

TEST_F(ScrollBoxDrag, DragPastTheEndStretchesMaxThatSpringsBack) {
  TProbeBox* B = TrackedBox(280);
  TScrollBar* V = B->VScrollBar();
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 70);    // 30 upwards beyond the end
  EXPECT_FLOAT_EQ(V->Value(), 280);  // clamped by the range the step found
  EXPECT_FLOAT_EQ(V->Max(), 530);    // the finger's position + the viewport
  B->MouseMove({ssLeft}, 50, 70);    // a last step of 0
  B->MouseUp(mbLeft, {}, 50, 70);
  EXPECT_FALSE(Running(Peer::VScrollAni(B)));  // no glide
  ASSERT_TRUE(Running(Peer::VScrollTrackMaxAni(B)));
  Advance(250);
  EXPECT_NEAR(V->Max(), 507.5f, 0.01f);  // eased out: three quarters of the way at half time
  Advance(250);
  EXPECT_FLOAT_EQ(V->Max(), 500);
  EXPECT_FALSE(Running(Peer::VScrollTrackMaxAni(B)));
  EXPECT_FLOAT_EQ(V->Value(), 280);
}

TEST_F(ScrollBoxDrag, OverscrolledContentBouncesBack) {
  TProbeBox* B = TrackedBox(280);
  TScrollBar* V = B->VScrollBar();
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 70);
  B->MouseMove({ssLeft}, 50, 40);
  EXPECT_FLOAT_EQ(V->Value(), 310);
  EXPECT_FLOAT_EQ(V->Max(), 560);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 310);  // 30 past the end
  B->MouseUp(mbLeft, {}, 50, 40);
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), 520);  // 310 - 7 x (-30)
  Advance(100);
  EXPECT_GT(ContentOffsetY(B), 300);  // still past the end, held by the shrinking Max
  EXPECT_FLOAT_EQ(V->Value(), V->Max() - 220);
  Advance(400);
  EXPECT_FLOAT_EQ(V->Max(), 500);
  EXPECT_FLOAT_EQ(V->Value(), 280);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 280);
  EXPECT_EQ(TAnimator::RunningCount(), 0);
}

TEST_F(ScrollBoxDrag, ReleaseGlidesSevenLastStepsOn) {
  TProbeBox* B = TrackedBox(96);
  TScrollBar* V = B->VScrollBar();
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 96);  // the finger moved up by 4
  EXPECT_FLOAT_EQ(V->Value(), 100);
  B->MouseUp(mbLeft, {}, 50, 96);
  ASSERT_TRUE(Running(Peer::VScrollAni(B)));
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), 128);
  Advance(250);
  EXPECT_NEAR(V->Value(), 121, 0.01f);
  Advance(250);
  EXPECT_FLOAT_EQ(V->Value(), 128);
  EXPECT_FLOAT_EQ(V->Min(), 0);
  EXPECT_FLOAT_EQ(V->Max(), 500);
}

TEST_F(ScrollBoxDrag, GlidePastTheStartOverscrollsAndReturns) {
  TProbeBox* B = TrackedBox(10);
  TScrollBar* V = B->VScrollBar();
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 106);  // down by 6
  B->MouseUp(mbLeft, {}, 50, 106);
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), -38);  // 4 - 7 x 6
  EXPECT_FLOAT_EQ(V->Min(), -38);
  ASSERT_TRUE(Running(Peer::VScrollTrackMinAni(B)));
  Advance(100);
  EXPECT_LT(ContentOffsetY(B), -5);  // the content was pulled down past its top
  Advance(400);
  EXPECT_FLOAT_EQ(V->Min(), 0);
  EXPECT_FLOAT_EQ(V->Value(), 0);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 0);
}

TEST_F(ScrollBoxDrag, HorizontalDragOverscrollsTheHorizontalBar) {
  TProbeBox* B = NewBox();
  AddChild(B, {0, 0, 600, 100});
  B->SetMouseTracking(true);
  TScrollBar* H = B->HScrollBar();
  ASSERT_TRUE(H->Visible());
  B->MouseDown(mbLeft, {ssLeft}, 100, 50);
  B->MouseMove({ssLeft}, 120, 50);
  B->MouseMove({ssLeft}, 140, 50);
  EXPECT_FLOAT_EQ(H->Min(), -40);
  EXPECT_FLOAT_EQ(ContentOffsetX(B), -20);
  B->MouseUp(mbLeft, {}, 140, 50);
  Advance(500);
  EXPECT_FLOAT_EQ(H->Min(), 0);
  EXPECT_FLOAT_EQ(H->Value(), 0);
}

TEST_F(ScrollBoxDrag, TouchStopsEveryAnimationWhereItIs) {
  TProbeBox* B = TrackedBox(280);
  TScrollBar* V = B->VScrollBar();
  FlickPastTheEnd(B);  // glide and bounce
  Advance(100);
  ASSERT_EQ(TAnimator::RunningCount(), 2);
  const float Value = V->Value(), Max = V->Max(), Offset = ContentOffsetY(B);
  B->MouseDown(mbLeft, {ssLeft}, 50, 200);
  EXPECT_EQ(TAnimator::RunningCount(), 0);
  Advance(500);
  EXPECT_FLOAT_EQ(V->Value(), Value);
  EXPECT_FLOAT_EQ(V->Max(), Max);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), Offset);
}

TEST_F(ScrollBoxDrag, PressThatCaughtABounceStillBringsTheContentBack) {
  TProbeBox* B = TrackedBox(280);
  TScrollBar* V = B->VScrollBar();
  FlickPastTheEnd(B);
  Advance(100);
  B->MouseDown(mbLeft, {ssLeft}, 50, 200);  // caught while still past the end
  ASSERT_GT(V->Max(), 500);
  ASSERT_GT(V->Value(), 280);
  B->MouseUp(mbLeft, {}, 50, 200);  // let go without a move
  Advance(500);
  EXPECT_FLOAT_EQ(V->Max(), 500);
  EXPECT_FLOAT_EQ(V->Value(), 280);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 280);
}

TEST_F(ScrollBoxDrag, WithoutAnimationTheReleaseResetsAStretchedRange) {
  TProbeBox* B = TrackedBox(0);
  B->SetAnimated(false);
  TScrollBar* V = B->VScrollBar();
  // Pulled down past the top: Min stretches.
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 120);
  B->MouseMove({ssLeft}, 50, 140);
  EXPECT_FLOAT_EQ(V->Min(), -40);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), -20);
  B->MouseUp(mbLeft, {}, 50, 140);
  EXPECT_FLOAT_EQ(V->Min(), 0);
  EXPECT_FLOAT_EQ(V->Value(), 0);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 0);
  // Pushed up past the end: Max stretches.
  V->SetValue(280);
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 80);
  B->MouseMove({ssLeft}, 50, 60);
  EXPECT_FLOAT_EQ(V->Max(), 540);
  B->MouseUp(mbLeft, {}, 50, 60);
  EXPECT_FLOAT_EQ(V->Max(), 500);
  EXPECT_FLOAT_EQ(V->Value(), 280);
  EXPECT_EQ(TAnimator::RunningCount(), 0);
}

TEST_F(ScrollBoxDrag, NewStyleDuringAGlideMovesTheRangeAnimationsToTheNewBars) {
  TProbeBox* B = TrackedBox(280);
  FlickPastTheEnd(B);
  Advance(100);
  B->SetStyleLookup(u"flexboxstyle");  // the old bars go with the old style
  TScrollBar* V = B->VScrollBar();
  ASSERT_TRUE(B->ResourceLink()->IsParentOf(V));
  EXPECT_EQ(StringToUtf8(B->ResourceLink()->StyleName()), "flexboxstyle");
  EXPECT_EQ(Peer::VScrollAni(B), nullptr);  // made again on next use
  EXPECT_EQ(Peer::VScrollTrackMaxAni(B)->Parent(), V);
  // The new bar starts at the top, and so does the content.
  EXPECT_FLOAT_EQ(V->Value(), 0);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), 0);
  Advance(500);
  // The new bars work as the old ones did.
  V->SetValue(V->Max() - V->ViewportSize());
  const float End = V->Value(), Natural = V->TagFloat();
  FlickPastTheEnd(B);
  EXPECT_GT(V->Max(), Natural);
  Advance(500);
  EXPECT_FLOAT_EQ(V->Max(), Natural);
  EXPECT_FLOAT_EQ(V->Value(), End);
}

TEST_F(ScrollBoxDrag, FreeingTheBoxDuringAGlideStopsItsAnimations) {
  TProbeBox* B = TrackedBox(100);
  B->MouseDown(mbLeft, {ssLeft}, 50, 100);
  B->MouseMove({ssLeft}, 50, 80);
  B->MouseUp(mbLeft, {}, 50, 80);
  ASSERT_GT(TAnimator::RunningCount(), 0);
  B->Free();
  EXPECT_EQ(TAnimator::RunningCount(), 0);
  Advance(500);
}

}  // namespace
