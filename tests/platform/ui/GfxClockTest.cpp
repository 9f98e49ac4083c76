// Time on the manual platform clock: timers fire at their due ticks and not before, property
// animations ease their property and stop where they are told, the one-call helpers clean up.
#include <gtest/gtest.h>

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timers.h"

using namespace fmx;

namespace gfxclock {

// An object with a colour reached through a sub-object ("Brush.Color") and an integer.
class TPainted : public TFmxObject {
  // TPainted is created with Create<> and found by the property paths below, which relies on the
  // class being registered with QV_REGISTER_CLASS.
  QV_CLASS(TPainted, TFmxObject)
  explicit TPainted(TComponent* AOwner) : TFmxObject(AOwner) {}
  // Each instance owns the brush it creates at construction and deletes it here; Brush() only
  // hands out the pointer.
  ~TPainted() override { delete FBrush; }
  TBrush* Brush() const { return FBrush; }
  int32_t Count = 0;

 private:
  // Starts solid black, so the colour test knows its start value even before it sets one.
  TBrush* FBrush = new TBrush(TBrushKind::Solid, TAlphaColors::Black);
};

// Brush is registered with a getter and no setter, so "Brush.Color" is reached through the
// existing sub-object; Count is registered as a plain field, which the float animation writes as
// an integer.
QV_REGISTER_CLASS(TPainted, [](auto& C) {
  C.Prop(u"Brush", &TPainted::Brush, nullptr);
  C.Prop(u"Count", &TPainted::Count);
})

}  // namespace gfxclock

using gfxclock::TPainted;

namespace {

// SetUp makes time move only through Advance, and the expected ticks in these tests assume the
// manual clock reads 0 right after SetManual; TearDown puts the real clock back, which
// GfxRealClock below asserts.
class GfxClock : public ::testing::Test {
 protected:
  void SetUp() override { TPlatformClock::SetManual(); }
  void TearDown() override { TPlatformClock::SetReal(); }
  static int64_t Now() { return TPlatformClock::Ticks(); }
};

}  // namespace

// Each OnTimer call records the clock, so the vector shows when it fired: 99 ticks give nothing,
// the 100th fires, and 250 more (to 350) fire at 200 and 300.
TEST_F(GfxClock, TimerFiresAtItsIntervalAndNotBefore) {
  auto* T = Create<TTimer>(nullptr);
  T->SetInterval(100);
  std::vector<int64_t> Fired;
  T->OnTimer = [&](TObject*) { Fired.push_back(Now()); };
  TPlatformClock::Advance(99);
  EXPECT_TRUE(Fired.empty());
  TPlatformClock::Advance(1);
  EXPECT_EQ(Fired, (std::vector<int64_t>{100}));
  TPlatformClock::Advance(250);
  EXPECT_EQ(Fired, (std::vector<int64_t>{100, 200, 300}));

  // While disabled, 350 to 850 passes with no calls.
  T->SetEnabled(false);
  TPlatformClock::Advance(500);
  EXPECT_EQ(Fired.size(), 3u);
  T->SetEnabled(true);  // counts again from now (850)
  TPlatformClock::Advance(150);
  EXPECT_EQ(Fired.back(), 950);
  T->SetInterval(0);  // no interval: stopped
  EXPECT_FALSE(T->Running());
  // After Free, a further 1000 ticks must add nothing, so the count stays at 4.
  T->Free();
  TPlatformClock::Advance(1000);
  EXPECT_EQ(Fired.size(), 4u);
}

// One Advance(40) runs everything due within it: C at 20; A and B both at 30, in creation order;
// Late, added by A at 30 with interval 5, at 35; then C and Late again at 40. A and B are next due
// at 60.
TEST_F(GfxClock, DueWorkRunsInTimeOrderAndWorkAddedOnTheWayJoinsIn) {
  std::vector<std::string> Log;
  int64_t Start = Now();
  TClockScheduler::THandle Late = 0;
  TClockScheduler::THandle A = TClockScheduler::AddTimer(30, [&] {
    Log.push_back("a" + std::to_string(Now() - Start));
    // The guard means at most one Late timer is added, however often A fires; handle 0 means "none
    // yet", because AddTimer returns 0 only when it refuses a timer.
    if (!Late) Late = TClockScheduler::AddTimer(5, [&] { Log.push_back("late" + std::to_string(Now() - Start)); });
  });
  TClockScheduler::THandle B =
      TClockScheduler::AddTimer(30, [&] { Log.push_back("b" + std::to_string(Now() - Start)); });
  TClockScheduler::THandle C =
      TClockScheduler::AddTimer(20, [&] { Log.push_back("c" + std::to_string(Now() - Start)); });
  TPlatformClock::Advance(40);
  // same due tick: creation order; the timer added at 30 fires at 35
  EXPECT_EQ(Log, (std::vector<std::string>{"c20", "a30", "b30", "late35", "c40", "late40"}));
  EXPECT_EQ(Now() - Start, 40);
  // The timers repeat and capture Log and Start by reference, so all are cancelled before those
  // locals go out of scope.
  for (auto H : {A, B, C, Late}) TClockScheduler::Cancel(H);
  EXPECT_EQ(TClockScheduler::AddTimer(0, [] {}), 0u);  // no interval, no timer
}

// Duration 0.5 s is 500 ticks. At 250 ticks, quadratic ease-out gives 1 - (1 - 0.5)^2 = 0.75 of
// the way from 100 to 400, i.e. 325.
TEST_F(GfxClock, FloatAnimationOnAScrollBarEasesOutAndStops) {
  auto* Bar = Create<TScrollBar>(nullptr);
  Bar->SetMax(1000);
  Bar->SetValue(100);
  auto* A = Create<TFloatAnimation>(Bar);
  A->SetParent(Bar);
  A->SetPropertyName(u"Value");
  // The start value is read from Bar (100) when the run begins, not fixed beforehand.
  A->SetStartFromCurrent(true);
  A->SetStopValue(400);
  A->SetDuration(0.5f);
  A->SetInterpolation(TInterpolationType::Quadratic);
  A->SetAnimationType(TAnimationType::Out);
  int Finished = 0;
  A->OnFinish = [&](TObject*) { ++Finished; };

  A->Start();
  EXPECT_TRUE(A->Running());
  TPlatformClock::Advance(250);
  EXPECT_NEAR(Bar->Value(), 100 + 0.75f * 300, 1e-3);  // quadratic ease-out: 3/4 of the way at half time
  TPlatformClock::Advance(250);
  EXPECT_FLOAT_EQ(Bar->Value(), 400);
  EXPECT_FALSE(A->Running());
  EXPECT_EQ(Finished, 1);

  // stop at the current value: the value stays where it is
  A->SetStopValue(0);
  // This run starts from the current 400 and heads for 0; after 100 of 500 ticks it lies strictly
  // between. StopAtCurrent ends it in place and still raises OnFinish.
  A->Start();
  TPlatformClock::Advance(100);
  float Here = Bar->Value();
  EXPECT_LT(Here, 400);
  EXPECT_GT(Here, 0);
  A->StopAtCurrent();
  TPlatformClock::Advance(500);
  EXPECT_FLOAT_EQ(Bar->Value(), Here);
  EXPECT_EQ(Finished, 2);

  // finish: the value jumps to the end
  A->SetStopValue(700);
  // Stop, unlike StopAtCurrent, writes the stop value at once and also raises OnFinish.
  A->Start();
  TPlatformClock::Advance(50);
  A->Stop();
  EXPECT_FLOAT_EQ(Bar->Value(), 700);
  EXPECT_EQ(Finished, 3);
  // The animation was created with Bar as owner, so freeing Bar frees it; RunningCount then shows
  // nothing is left running.
  Bar->Free();  // frees the animation with it
  TPlatformClock::Advance(100);
  EXPECT_EQ(TAnimator::RunningCount(), 0);
}

// A delay of 0.1 s is 100 ticks. The value set during the delay becomes the start, so at tick 200
// the run is 100 of 200 ms in: 100 + 0.5 × 100 = 150.
TEST_F(GfxClock, DelayWaitsAndTheStartIsReadWhenTheDelayEnds) {
  auto* Bar = Create<TScrollBar>(nullptr);
  Bar->SetMax(1000);
  auto* A = Create<TFloatAnimation>(Bar);
  A->SetParent(Bar);
  A->SetPropertyName(u"Value");
  A->SetStartFromCurrent(true);
  A->SetStopValue(200);
  A->SetDuration(0.2f);
  A->SetDelay(0.1f);
  A->Start();
  Bar->SetValue(100);  // changed during the delay: the run starts from here
  TPlatformClock::Advance(99);
  EXPECT_FLOAT_EQ(Bar->Value(), 100);
  TPlatformClock::Advance(101);  // 100 ms into the run, linear
  EXPECT_NEAR(Bar->Value(), 150, 1e-3);
  TPlatformClock::Advance(100);
  EXPECT_FLOAT_EQ(Bar->Value(), 200);
  Bar->Free();
}

// With AutoReverse one run lasts twice the duration: 0 to 100 over 200 ticks, back to 0 over the
// next 200, sampled every 100 ticks, then it stops.
TEST_F(GfxClock, AutoReverseGoesThereAndBack) {
  auto* P = Create<TPainted>(nullptr);
  auto* A = Create<TFloatAnimation>(P);
  A->SetParent(P);
  A->SetPropertyName(u"Count");
  A->SetStartValue(0);
  A->SetStopValue(100);
  A->SetDuration(0.2f);
  A->SetAutoReverse(true);
  A->Start();
  std::vector<int> Seen;
  for (int I = 0; I < 4; ++I) {
    TPlatformClock::Advance(100);
    Seen.push_back(P->Count);
  }
  EXPECT_EQ(Seen, (std::vector<int>{50, 100, 50, 0}));
  EXPECT_FALSE(A->Running());
  P->Free();
}

TEST_F(GfxClock, ColorAnimationFollowsAPropertyPath) {
  auto* P = Create<TPainted>(nullptr);
  P->Brush()->SetColor(0xFF000000);
  // The helper creates the animation itself, below P, and starts it at once. Halfway from 0x00 to
  // 0xFF on each colour channel the test expects 0x80, with alpha staying at 0xFF.
  TColorAnimation* A = TAnimator::AnimateColor(P, u"Brush.Color", 0xFFFFFFFF, 0.2f);
  TPlatformClock::Advance(100);
  EXPECT_EQ(P->Brush()->Color(), 0xFF808080u);
  TPlatformClock::Advance(100);
  EXPECT_EQ(P->Brush()->Color(), 0xFFFFFFFFu);
  // Once finished, the helper's animation is only marked released; FreeReleasedObjects actually
  // frees it, and only then is P left with no children.
  EXPECT_TRUE(TFmxObject::IsReleased(A));  // the helper's animation frees itself
  TFmxObject::FreeReleasedObjects();
  EXPECT_EQ(P->ChildrenCount(), 0);
  P->Free();
}

TEST_F(GfxClock, StopPropertyAnimationByNameLeavesTheValueWhereItIs) {
  auto* Bar = Create<TScrollBar>(nullptr);
  Bar->SetMax(1000);
  TAnimator::AnimateFloat(Bar, u"Value", 900, 1.0f);
  TAnimator::AnimateFloat(Bar, u"Max", 2000, 1.0f);
  TPlatformClock::Advance(300);
  float Here = Bar->Value();
  EXPECT_GT(Here, 0);
  // The lower-case name still finds the "Value" animation, so names match regardless of case.
  StopPropertyAnimation(Bar, u"value");
  TPlatformClock::Advance(300);
  EXPECT_FLOAT_EQ(Bar->Value(), Here);
  EXPECT_GT(Bar->Max(), 1000);  // the other property goes on
  EXPECT_EQ(TAnimator::RunningCount(), 1);

  // a second animation of the same property takes over from the first
  TAnimator::AnimateFloat(Bar, u"Max", 1500, 0.1f);
  TPlatformClock::Advance(100);
  EXPECT_FLOAT_EQ(Bar->Max(), 1500);
  EXPECT_EQ(TAnimator::RunningCount(), 0);
  // Frees the finished helper animations before Bar, which they hang under.
  TFmxObject::FreeReleasedObjects();
  Bar->Free();
}

// The wait returns only once the run is over, having moved the manual clock by at least the 300 ms
// itself.
TEST_F(GfxClock, AnimateFloatWaitReturnsAtTheEnd) {
  auto* Bar = Create<TScrollBar>(nullptr);
  Bar->SetMax(1000);
  int64_t Before = Now();
  TAnimator::AnimateFloatWait(Bar, u"Value", 300, 0.3f);
  EXPECT_FLOAT_EQ(Bar->Value(), 300);
  EXPECT_GE(Now() - Before, 300);
  TFmxObject::FreeReleasedObjects();
  Bar->Free();
}

// "Brush.NoSuch" resolves to nothing; the run must neither throw nor write anything, and must
// still be over within 300 ticks.
TEST_F(GfxClock, AnimationOfAMissingPropertyRunsHarmlessly) {
  auto* P = Create<TPainted>(nullptr);
  auto* A = Create<TFloatAnimation>(P);
  A->SetParent(P);
  A->SetPropertyName(u"Brush.NoSuch");
  A->SetStopValue(5);
  A->Start();
  TPlatformClock::Advance(300);
  EXPECT_FALSE(A->Running());
  P->Free();
}

// A trigger string names a property and a value. StartTriggerAnimation with "Enabled" runs forward
// (0 to 100) while Enabled is true and runs the inverse (back to 0) once it is false.
TEST_F(GfxClock, TriggerStartsForwardOrInverse) {
  auto* Bar = Create<TScrollBar>(nullptr);
  Bar->SetMax(1000);
  auto* A = Create<TFloatAnimation>(Bar);
  A->SetParent(Bar);
  A->SetPropertyName(u"Value");
  A->SetStartValue(0);
  A->SetStopValue(100);
  A->SetTrigger(u"Enabled=true");
  A->SetTriggerInverse(u"Enabled=false");
  Bar->StartTriggerAnimation(Bar, u"Enabled");
  TPlatformClock::Advance(300);
  EXPECT_FLOAT_EQ(Bar->Value(), 100);
  Bar->SetEnabled(false);
  Bar->StartTriggerAnimation(Bar, u"Enabled");
  TPlatformClock::Advance(300);
  EXPECT_FLOAT_EQ(Bar->Value(), 0);
  Bar->StartTriggerAnimation(Bar, u"IsMouseOver");  // not named: nothing starts
  EXPECT_FALSE(A->Running());
  Bar->Free();
}

// The loop covers every interpolation kind from 0 up to Bounce. Over a duration of 2 each curve
// starts at 0 and ends at 1, Out at t equals 1 - In at (2 - t), and InOut is 0.5 at the midpoint.
TEST(GfxEasing, EveryCurveRunsFromZeroToOneAndOutMirrorsIn) {
  for (int I = 0; I <= static_cast<int>(TInterpolationType::Bounce); ++I) {
    auto K = static_cast<TInterpolationType>(I);
    for (auto T : {TAnimationType::In, TAnimationType::Out, TAnimationType::InOut}) {
      EXPECT_NEAR(InterpolateTime(0, 2, K, T), 0, 1e-9) << I;
      EXPECT_NEAR(InterpolateTime(2, 2, K, T), 1, 1e-9) << I;
    }
    EXPECT_NEAR(InterpolateTime(0.5, 2, K, TAnimationType::Out), 1 - InterpolateTime(1.5, 2, K, TAnimationType::In),
                1e-9);
    EXPECT_NEAR(InterpolateTime(1, 2, K, TAnimationType::InOut), 0.5, 1e-9);
  }
  // Worked values: quadratic In 0.5^2 = 0.25; cubic Out 1 - 0.5^3 = 0.875; linear gives t for
  // every type.
  EXPECT_NEAR(InterpolateTime(0.5, 1, TInterpolationType::Quadratic, TAnimationType::In), 0.25, 1e-9);
  EXPECT_NEAR(InterpolateTime(0.5, 1, TInterpolationType::Cubic, TAnimationType::Out), 0.875, 1e-9);
  EXPECT_NEAR(InterpolateTime(0.3, 1, TInterpolationType::Linear, TAnimationType::InOut), 0.3, 1e-9);
  EXPECT_LT(InterpolateTime(0.2, 1, TInterpolationType::Back, TAnimationType::In), 0);  // backs up first
}

// Plain TEST with no fixture, so it needs the real clock restored by the fixtures' TearDown.
// RunUntil runs due timers until the predicate holds (true) or the timeout in ms passes (false);
// two firings 5 ms apart fit well inside 5000.
TEST(GfxRealClock, RealTimeLoopRunsDueTimers) {
  ASSERT_FALSE(TPlatformClock::IsManual());
  int Fired = 0;
  TClockScheduler::THandle H = TClockScheduler::AddTimer(5, [&] { ++Fired; });
  EXPECT_TRUE(TClockScheduler::RunUntil([&] { return Fired >= 2; }, 5000));
  TClockScheduler::Cancel(H);
  EXPECT_FALSE(TClockScheduler::RunUntil([] { return false; }, 20));  // gives up at the timeout
}
