// The wheel (plain, animated and tracked; the horizontal bar only without a usable vertical one;
// a disabled wheel) and the pan gesture with its axis lock, on the manual clock.
#include "ScrollBoxTest.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace scrolltest;

namespace {

class ScrollBoxWheel : public ScrollBoxTest {
 protected:
  // The tall box (vertical range 0 .. 280 over Max 500) with SmallChange 10 and Value V.
  TProbeBox* WheelBox(float V, bool Animated, bool Tracking) {
    TProbeBox* B = TallBox();
    B->SetAnimated(Animated);
    B->SetMouseTracking(Tracking);
    B->VScrollBar()->SetSmallChange(10);
    B->VScrollBar()->SetValue(V);
    return B;
  }
  static bool Wheel(TProbeBox* B, int Delta) {
    bool Handled = false;
    B->MouseWheel({}, Delta, Handled);
    return Handled;
  }
};

TEST_F(ScrollBoxWheel, WheelTable) {
  enum TLayoutKind { Tall, Wide, WideWithoutVBar };
  struct TCase {
    const char* Name;
    TLayoutKind Kind;
    bool Animated, Tracking, Disabled;
    int Delta;
    bool Handled;
    float V, H;  // the values reached once the animations are over
  };
  const TCase Cases[] = {
      {"plain: one SmallChange a notch", Tall, false, false, false, 120, true, 90, 0},
      {"plain backwards, two notches", Tall, false, false, false, -240, true, 120, 0},
      {"plain, half a notch", Tall, false, false, false, 60, true, 95, 0},
      {"animated: three steps a notch", Tall, true, false, false, 120, true, 70, 0},
      {"tracked: three steps inside the range", Tall, true, true, false, 120, true, 70, 0},
      {"no usable vertical bar: horizontal, three steps", Wide, false, false, false, 120, true, 0, 70},
      {"style without a vertical bar", WideWithoutVBar, false, false, false, 120, true, 0, 70},
      {"horizontal animated", Wide, true, false, false, -120, true, 0, 130},
      {"horizontal with tracking", Wide, true, true, false, 120, true, 0, 70},
      {"disabled wheel", Tall, false, false, true, 120, false, 100, 0},
      {"disabled wheel, animated", Wide, true, false, true, 120, false, 0, 100},
  };
  for (const TCase& T : Cases) {
    SCOPED_TRACE(T.Name);
    TProbeBox* B;
    if (T.Kind == Tall) {
      B = WheelBox(100, T.Animated, T.Tracking);
    } else {
      B = NewBox(T.Kind == Wide ? "testboxstyle" : "novbarstyle");
      AddChild(B, {0, 0, 600, 100});
      B->SetAnimated(T.Animated);
      B->SetMouseTracking(T.Tracking);
      ASSERT_TRUE(B->HScrollBar()->Visible());
      B->HScrollBar()->SetSmallChange(10);
      B->HScrollBar()->SetValue(100);
    }
    B->SetDisableMouseWheel(T.Disabled);
    EXPECT_EQ(Wheel(B, T.Delta), T.Handled);
    Advance(600);
    if (TScrollBar* V = B->VScrollBar()) {
      EXPECT_FLOAT_EQ(V->Visible() ? V->Value() : 0, T.V);
    }
    EXPECT_FLOAT_EQ(B->HScrollBar()->Visible() ? B->HScrollBar()->Value() : 0, T.H);
    EXPECT_EQ(TAnimator::RunningCount(), 0);
    B->Free();
  }
}

TEST_F(ScrollBoxWheel, AnimatedStepEasesOutOverHalfASecond) {
  TProbeBox* B = WheelBox(100, true, false);
  EXPECT_TRUE(Wheel(B, 120));
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), 70);
  Advance(250);
  EXPECT_NEAR(B->VScrollBar()->Value(), 77.5f, 0.01f);
  // A second notch on the way continues from where the content is.
  EXPECT_TRUE(Wheel(B, 120));
  EXPECT_NEAR(Peer::VScrollAni(B)->StopValue(), 47.5f, 0.01f);
  Advance(500);
  EXPECT_NEAR(B->VScrollBar()->Value(), 47.5f, 0.01f);
  // Without tracking the target is only clamped, never overscrolled.
  B->VScrollBar()->SetValue(10);
  EXPECT_TRUE(Wheel(B, 120));
  Advance(500);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 0);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Min(), 0);
}

TEST_F(ScrollBoxWheel, TrackedStepOutOfTheRangeSpringsBackAfterIt) {
  TProbeBox* B = WheelBox(25, true, true);
  TScrollBar* V = B->VScrollBar();
  EXPECT_TRUE(Wheel(B, 120));  // two steps (to 5) stay inside: three steps, to -5
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), -5);
  EXPECT_FLOAT_EQ(V->Min(), -5);
  Advance(300);
  EXPECT_FLOAT_EQ(V->Value(), -5);
  EXPECT_FLOAT_EQ(ContentOffsetY(B), -5);  // the content is pulled past its top
  EXPECT_FLOAT_EQ(V->Min(), -5);           // the spring-back waited for the step
  Advance(150);
  EXPECT_NEAR(V->Min(), -1.25f, 0.01f);
  Advance(150);
  EXPECT_FLOAT_EQ(V->Min(), 0);
  EXPECT_FLOAT_EQ(V->Value(), 0);
  EXPECT_EQ(TAnimator::RunningCount(), 0);
}

TEST_F(ScrollBoxWheel, TrackedStepNearAnEndMovesHalfAStep) {
  TProbeBox* B = WheelBox(15, true, true);
  EXPECT_TRUE(Wheel(B, 120));  // two steps would reach -5
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), 10);
  Advance(300);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 10);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Min(), 0);

  // Towards the end: from 270 two steps would pass 280.
  B->VScrollBar()->SetValue(270);
  EXPECT_TRUE(Wheel(B, -120));
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), 275);
  Advance(300);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 275);
}

TEST_F(ScrollBoxWheel, TrackedStepPastTheEndStretchesMax) {
  TProbeBox* B = WheelBox(255, true, true);
  TScrollBar* V = B->VScrollBar();
  EXPECT_TRUE(Wheel(B, -120));  // two steps reach 275, inside: three steps, to 285
  EXPECT_FLOAT_EQ(V->Max(), 505);
  Advance(300);
  EXPECT_FLOAT_EQ(V->Value(), 285);
  Advance(300);
  EXPECT_FLOAT_EQ(V->Max(), 500);
  EXPECT_FLOAT_EQ(V->Value(), 280);
}

TEST_F(ScrollBoxWheel, TrackedWheelLeavesAStepHeadingOutOfTheRangeAlone) {
  TProbeBox* B = WheelBox(25, true, true);
  EXPECT_TRUE(Wheel(B, 120));
  Advance(100);
  const float Value = B->VScrollBar()->Value();
  EXPECT_FALSE(Wheel(B, 120));
  EXPECT_FALSE(Wheel(B, -120));
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), -5);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), Value);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Min(), -5);
}

TEST_F(ScrollBoxWheel, TrackedWheelDuringTheSpringBack) {
  TProbeBox* B = WheelBox(25, true, true);
  TScrollBar* V = B->VScrollBar();
  Wheel(B, 120);
  Advance(350);  // the step is over, Min is on its way back
  ASSERT_TRUE(Peer::VScrollTrackMinAni(B)->Running());
  // Further on: the spring-back starts over and the event is left unhandled.
  EXPECT_FALSE(Wheel(B, 120));
  EXPECT_TRUE(Peer::VScrollTrackMinAni(B)->Running());
  EXPECT_FLOAT_EQ(Peer::VScrollTrackMinAni(B)->Duration(), 0.3f);
  // Back: the spring-back ends at once and the step goes the other way from 0.
  EXPECT_TRUE(Wheel(B, -120));
  EXPECT_FALSE(Peer::VScrollTrackMinAni(B)->Running());
  EXPECT_FLOAT_EQ(V->Min(), 0);
  EXPECT_FLOAT_EQ(Peer::VScrollAni(B)->StopValue(), 30);
  Advance(300);
  EXPECT_FLOAT_EQ(V->Value(), 30);
}

// --- pan -------------------------------------------------------------------------------------------

class ScrollBoxPan : public ScrollBoxTest {
 protected:
  // Both bars usable (600 x 500 content), each at 100.
  TProbeBox* PanBox() {
    TProbeBox* B = NewBox();
    AddChild(B, {0, 0, 600, 500});
    B->VScrollBar()->SetValue(100);
    B->HScrollBar()->SetValue(100);
    return B;
  }
  static bool Pan(TProbeBox* B, float X, float Y, bool Begin = false) {
    TGestureEventInfo E;
    E.GestureID = igiPan;
    E.Location = {X, Y};
    if (Begin) E.Flags = TInteractiveGestureFlags{gfBegin};
    bool Handled = true;
    B->DoGesture(E, Handled);
    return Handled;
  }
};

TEST_F(ScrollBoxPan, FirstMovementLocksTheAxes) {
  struct TCase {
    float DX, DY;
    float H, V;  // the bars' values after the first movement
  };
  const TCase Cases[] = {
      {10, 10, 90, 90},  // on the diagonal: both axes
      {10, 5, 90, 95},   // 18.4 degrees off it: both
      {10, 4, 90, 100},  // 23.2 degrees: horizontal
      {3, 10, 100, 90},  // 28.3 degrees: vertical
      {-3, -10, 100, 110},
  };
  for (const TCase& T : Cases) {
    SCOPED_TRACE(std::to_string(T.DX) + ", " + std::to_string(T.DY));
    TProbeBox* B = PanBox();
    EXPECT_FALSE(Pan(B, 200, 200, true));
    EXPECT_TRUE(Pan(B, 200 + T.DX, 200 + T.DY));
    EXPECT_FLOAT_EQ(B->HScrollBar()->Value(), T.H);
    EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), T.V);
    EXPECT_FLOAT_EQ(ContentOffsetX(B), T.H);
    B->Free();
  }
}

TEST_F(ScrollBoxPan, LockLastsUntilTheNextBegin) {
  TProbeBox* B = PanBox();
  Pan(B, 200, 200, true);
  Pan(B, 210, 204);  // horizontal
  EXPECT_TRUE(Pan(B, 220, 244));
  EXPECT_FLOAT_EQ(B->HScrollBar()->Value(), 80);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 100);
  // A first event without movement locks vertical.
  Pan(B, 300, 300, true);
  EXPECT_FALSE(Pan(B, 300, 300));
  EXPECT_FALSE(Pan(B, 340, 300));
  EXPECT_TRUE(Pan(B, 340, 290));
  EXPECT_FLOAT_EQ(B->HScrollBar()->Value(), 80);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 110);
}

TEST_F(ScrollBoxPan, DiagonalPanAtTheVerticalEndKeepsScrollingHorizontally) {
  TProbeBox* B = PanBox();
  B->VScrollBar()->SetValue(0);
  Pan(B, 200, 200, true);
  EXPECT_TRUE(Pan(B, 210, 210));  // down and right: only the horizontal bar can move
  EXPECT_FLOAT_EQ(B->HScrollBar()->Value(), 90);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 0);
  EXPECT_TRUE(Pan(B, 220, 220));  // the pan point moved with the content
  EXPECT_FLOAT_EQ(B->HScrollBar()->Value(), 80);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Min(), 0);  // a pan never overscrolls
}

TEST_F(ScrollBoxPan, MovementAtAnEndAddsUpUntilTheBoxScrolls) {
  TProbeBox* B = PanBox();
  B->VScrollBar()->SetValue(0);
  Pan(B, 200, 200, true);
  EXPECT_FALSE(Pan(B, 200, 210));  // vertical lock, already at the top
  EXPECT_FALSE(Pan(B, 200, 215));
  EXPECT_FALSE(Pan(B, 200, 205));  // still measured from (200, 200)
  EXPECT_TRUE(Pan(B, 200, 195));
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 5);
  EXPECT_TRUE(Pan(B, 200, 190));
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 10);
}

TEST_F(ScrollBoxPan, OtherGesturesAndHandledEventsAreLeftAlone) {
  TProbeBox* B = PanBox();
  TGestureEventInfo E;
  E.GestureID = igiZoom;
  E.Location = {10, 10};
  bool Handled = true;
  B->DoGesture(E, Handled);
  EXPECT_FALSE(Handled);
  // What the control's own OnGesture handles, the box does not pan.
  B->OnGesture = [](TObject*, const TGestureEventInfo&, bool& H) { H = true; };
  Pan(B, 200, 200, true);
  Pan(B, 220, 220);
  EXPECT_FLOAT_EQ(B->HScrollBar()->Value(), 100);
  EXPECT_FLOAT_EQ(B->VScrollBar()->Value(), 100);
}

}  // namespace
