// Inertial movement on the manual clock: a press follows the finger, a release glides and slows
// down, a glide past a bound springs back onto it, the same on every run; a script can stand in
// for the physics.
#include <gtest/gtest.h>

#include "platform/ui/InertialMovement.h"

using namespace fmx;

namespace {

class GfxInertia : public ::testing::Test {
 protected:
  void SetUp() override {
    TPlatformClock::SetManual();
    Calc = std::make_unique<TAniCalculations>();
    Calc->SetEnabled(true);
    Calc->SetAnimation(true);
    Calc->SetTouchTracking({ttVertical});
    Calc->OnChanged = [this](TObject*) { Ys.push_back(Calc->ViewportPosition().Y); };
    Calc->OnStart = [this](TObject*) { ++Starts; };
    Calc->OnStop = [this](TObject*) { ++Stops; };
  }
  void TearDown() override {
    Calc.reset();
    TPlatformClock::SetReal();
  }
  // A flick upwards: the finger moves Step pixels up every 10 ms, Moves times, then lifts.
  void Flick(double Step, int Moves) {
    double Y = 0;
    Calc->MouseDown(0, Y);
    for (int I = 0; I < Moves; ++I) {
      TPlatformClock::Advance(10);
      Y -= Step;
      Calc->MouseMove(0, Y);
    }
    Calc->MouseUp(0, Y);
  }
  std::unique_ptr<TAniCalculations> Calc;
  std::vector<double> Ys;
  int Starts = 0, Stops = 0;
};

}  // namespace

TEST_F(GfxInertia, PressFollowsTheFingerAndReportsEveryTick) {
  Calc->MouseDown(10, 100);
  EXPECT_TRUE(Calc->Down());
  EXPECT_EQ(Starts, 1);
  Calc->MouseMove(10, 70);  // finger up 30: the viewport moves down the content by 30
  EXPECT_EQ(Calc->ViewportPosition(), TPointD(0, 30));
  Calc->MouseMove(40, 70);  // horizontal is not tracked
  EXPECT_EQ(Calc->ViewportPosition().X, 0);
  TPlatformClock::Advance(50);  // interval 10: five ticks while held, moved or not
  EXPECT_EQ(Ys.size(), 5u);
  EXPECT_EQ(Stops, 0);
  Calc->SetViewportPosition({0, 0});  // placed anew while pressed: the finger goes on from there
  Calc->MouseMove(10, 60);
  EXPECT_EQ(Calc->ViewportPosition(), TPointD(0, 10));
}

TEST_F(GfxInertia, StartMayPlaceTheViewportBeforeThePressTakesIt) {
  Calc->SetViewportPosition({0, 500});
  Calc->OnStart = [this](TObject*) { Calc->SetViewportPosition({0, 0}); };
  Calc->MouseDown(0, 100);
  Calc->MouseMove(0, 90);
  EXPECT_EQ(Calc->ViewportPosition(), TPointD(0, 10));
}

TEST_F(GfxInertia, GlideSlowsDownAndStops) {
  Flick(10, 5);  // 1000 pixels a second
  double AtRelease = Calc->ViewportPosition().Y;
  EXPECT_DOUBLE_EQ(AtRelease, 50);
  EXPECT_DOUBLE_EQ(Calc->CurrentVelocity().Y, 1000);
  Ys.clear();
  TPlatformClock::Advance(5000);
  ASSERT_GT(Ys.size(), 10u);
  EXPECT_EQ(Stops, 1);
  EXPECT_FALSE(Calc->Running());
  for (size_t I = 2; I < Ys.size(); ++I) {
    EXPECT_GE(Ys[I], Ys[I - 1]);                                 // onwards ...
    EXPECT_LE(Ys[I] - Ys[I - 1], Ys[I - 1] - Ys[I - 2] + 1e-9);  // ... ever slower
  }
  EXPECT_GT(Ys.back(), AtRelease + 300);
  EXPECT_EQ(Calc->CurrentVelocity(), TPointD::Zero());
}

TEST_F(GfxInertia, GlidePastABoundBouncesBackOntoItTheSameEveryRun) {
  auto Run = [this] {
    Starts = Stops = 0;
    SetUp();  // a fresh calculator on a fresh clock
    Calc->SetTargets({{TTargetType::Min, {0, 0}}, {TTargetType::Max, {0, 100}}});
    Ys.clear();
    Flick(10, 5);
    TPlatformClock::Advance(5000);
    return Ys;
  };
  std::vector<double> First = Run();
  std::vector<double> Second = Run();
  EXPECT_EQ(First, Second);
  ASSERT_FALSE(First.empty());
  double Peak = *std::max_element(First.begin(), First.end());
  EXPECT_GT(Peak, 105);                 // it went past the bound ...
  EXPECT_DOUBLE_EQ(First.back(), 100);  // ... and came back to rest on it
  EXPECT_EQ(Stops, 1);
}

TEST_F(GfxInertia, DragPastABoundStretchesAndSpringsBackWithoutAnimation) {
  Calc->SetAnimation(false);
  Calc->SetTargets({{TTargetType::Min, {0, 0}}, {TTargetType::Max, {0, 100}}});
  Calc->MouseDown(0, 200);
  Calc->MouseMove(0, 50);  // 150 asked, 50 past the bound: half of it shows
  EXPECT_DOUBLE_EQ(Calc->ViewportPosition().Y, 125);
  Calc->MouseUp(0, 50);
  TPlatformClock::Advance(2000);
  EXPECT_DOUBLE_EQ(Calc->ViewportPosition().Y, 100);
  EXPECT_EQ(Stops, 1);

  Calc->SetBoundsAnimation(false);  // without it the bound is a wall
  Calc->MouseDown(0, 200);
  Calc->MouseMove(0, 50);
  EXPECT_DOUBLE_EQ(Calc->ViewportPosition().Y, 100);
  Calc->MouseUp(0, 50);
}

TEST_F(GfxInertia, SwitchingAnimationOffEndsAGlideAtTheNextTick) {
  Flick(10, 5);
  TPlatformClock::Advance(100);
  EXPECT_EQ(Stops, 0);
  double Here = Calc->ViewportPosition().Y;
  Calc->SetAnimation(false);
  TPlatformClock::Advance(10);
  EXPECT_EQ(Stops, 1);
  EXPECT_DOUBLE_EQ(Calc->ViewportPosition().Y, Here);
}

TEST_F(GfxInertia, ScriptedPhysicsStandsInForTheBuiltInOne) {
  Calc->SetPhysics(ScriptedAniPhysics({{0, 10}, {0, 25}, {0, 30}}));
  Calc->MouseDown(0, 0);
  Calc->MouseUp(0, 0);
  TPlatformClock::Advance(100);
  EXPECT_EQ(Ys, (std::vector<double>{10, 25, 30}));
  EXPECT_EQ(Stops, 1);

  // the process-wide default applies to calculators without their own
  TAniCalculations::SetDefaultPhysics(ScriptedAniPhysics({{0, 7}}));
  TAniCalculations Other;
  Other.SetEnabled(true);
  Other.MouseDown(0, 0);
  Other.MouseUp(0, 0);
  TPlatformClock::Advance(10);
  TAniCalculations::SetDefaultPhysics(nullptr);
  EXPECT_EQ(Other.ViewportPosition(), TPointD(0, 7));
  EXPECT_FALSE(Other.Running());
}

TEST_F(GfxInertia, DisabledCalculatorIgnoresThePointer) {
  Calc->SetEnabled(false);
  Calc->MouseDown(0, 0);
  Calc->MouseMove(0, -40);
  EXPECT_FALSE(Calc->Down());
  EXPECT_EQ(Calc->ViewportPosition(), TPointD::Zero());
  EXPECT_THROW(Calc->SetInterval(0), EArgumentOutOfRangeException);
}
