/*
 * Turns touch drags into viewport positions for scrolling. MouseDown starts a timer and fires
 * OnStart, and MouseMove moves the viewport against the finger, with a damped overdrag past the
 * Min and Max targets. Recent finger samples are kept so that MouseUp can derive a release
 * velocity. While the finger is up, each Tick asks a physics routine for the next position and
 * velocity: the object's own routine, else a process-wide default, else the built-in glide and
 * spring. OnChanged fires after every tick. When the physics reports it is done, the timer stops,
 * velocity is zeroed and OnStop fires.
 */
#include "platform/ui/InertialMovement.h"

#include <cmath>
#include <memory>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Clock.h"

namespace fmx {

namespace {
// One default shared by every calculator that has no physics of its own; it stays empty until
// SetDefaultPhysics sets it.
TAniPhysics& DefaultPhysics() {
  static TAniPhysics P;
  return P;
}
// A finger pulled past a bound moves the viewport by this share of the excess.
constexpr double OverDragFactor = 0.5;
// Settling of the spring: closer than this (pixels) and slower than SettleSpeed, it snaps.
constexpr double SettleDistance = 0.5;
constexpr double SettleSpeed = 20;
}  // namespace

// Replays fixed positions, one per tick, and reports done on the tick that uses the last one. With
// three positions the run ends on the third tick. The shared state lets copies of the function
// advance the same index.
TAniPhysics ScriptedAniPhysics(std::vector<TPointD> Positions) {
  auto Index = std::make_shared<size_t>(0);
  auto List = std::make_shared<std::vector<TPointD>>(std::move(Positions));
  return [Index, List](TAniCalculations& Calc, double, TPointD& NewPoint, TPointD& NewVelocity, bool& Done) {
    if (*Index < List->size()) {
      NewPoint = (*List)[(*Index)++];
      NewVelocity = Calc.CurrentVelocity();
    } else {
      // Once the list is used up, the viewport stays where it is and comes to rest.
      NewPoint = Calc.ViewportPosition();
      NewVelocity = TPointD::Zero();
    }
    Done = *Index >= List->size();
  };
}

QV_REGISTER_CLASS(TAniCalculations, [](auto& C) {
  C.Prop(u"Animation", &TAniCalculations::Animation, &TAniCalculations::SetAnimation).Default(false);
  C.Prop(u"AutoShowing", &TAniCalculations::AutoShowing, &TAniCalculations::SetAutoShowing).Default(false);
  C.Prop(u"Averaging", &TAniCalculations::Averaging, &TAniCalculations::SetAveraging).Default(false);
  C.Prop(u"BoundsAnimation", &TAniCalculations::BoundsAnimation, &TAniCalculations::SetBoundsAnimation).Default(true);
  C.Prop(u"DecelerationRate", &TAniCalculations::DecelerationRate, &TAniCalculations::SetDecelerationRate)
      .Default(DecelerationRateNormal);
  C.Prop(u"Elasticity", &TAniCalculations::Elasticity, &TAniCalculations::SetElasticity).Default(DefaultElasticity);
  C.Prop(u"StorageTime", &TAniCalculations::StorageTime, &TAniCalculations::SetStorageTime).Default(DefaultStorageTime);
  C.Prop(u"Interval", &TAniCalculations::Interval, &TAniCalculations::SetInterval).Default(DefaultIntervalOfAni);
  C.Prop(u"TouchTracking", &TAniCalculations::TouchTracking, &TAniCalculations::SetTouchTracking);
})

TAniCalculations::TAniCalculations(TPersistent* AOwner) : FOwner(AOwner) {}

TAniCalculations::~TAniCalculations() { StopTimer(); }

// Copies settings only; targets and run state stay as they are. Interval goes through its setter,
// so the range check applies and a running timer restarts.
void TAniCalculations::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TAniCalculations*>(Source)) {
    FAnimation = S->FAnimation;
    FAutoShowing = S->FAutoShowing;
    FAveraging = S->FAveraging;
    FBoundsAnimation = S->FBoundsAnimation;
    FDecelerationRate = S->FDecelerationRate;
    FElasticity = S->FElasticity;
    FStorageTime = S->FStorageTime;
    FTouchTracking = S->FTouchTracking;
    FLowVelocity = S->FLowVelocity;
    SetInterval(S->FInterval);
    return;
  }
  TPersistent::Assign(Source);
}

// --- targets -------------------------------------------------------------------------------------
void TAniCalculations::SetTargets(const std::vector<TAniTarget>& Targets) { FTargets = Targets; }

bool TAniCalculations::HasBounds() const {
  for (const auto& T : FTargets)
    if (T.TargetType == TTargetType::Min || T.TargetType == TTargetType::Max) return true;
  return false;
}

TPointD TAniCalculations::MinTarget() const {
  TPointD R(-INFINITY, -INFINITY);
  for (const auto& T : FTargets)
    if (T.TargetType == TTargetType::Min) R = T.Point;
  return R;
}

TPointD TAniCalculations::MaxTarget() const {
  TPointD R(INFINITY, INFINITY);
  for (const auto& T : FTargets)
    if (T.TargetType == TTargetType::Max) R = T.Point;
  return R;
}

TPointD TAniCalculations::Clamp(const TPointD& P) const {
  TPointD Lo = MinTarget(), Hi = MaxTarget();
  // When Max lies below Min on an axis, the range collapses to Min.
  return {std::clamp(P.X, Lo.X, std::max(Lo.X, Hi.X)), std::clamp(P.Y, Lo.Y, std::max(Lo.Y, Hi.Y))};
}

// Keeps the axes that are not tracked where they were.
TPointD TAniCalculations::Tracked(const TPointD& From, const TPointD& To) const {
  return {FTouchTracking.Contains(ttHorizontal) ? To.X : From.X, FTouchTracking.Contains(ttVertical) ? To.Y : From.Y};
}

// --- settings ------------------------------------------------------------------------------------
void TAniCalculations::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (!FEnabled) {
    // a calculator switched off stops where it is, silently
    StopTimer();
    FDown = false;
    FCurrentVelocity = TPointD::Zero();
  }
}

void TAniCalculations::SetAnimation(bool Value) {
  if (FAnimation == Value) return;
  FAnimation = Value;
  // Turning animation off while the finger is up cancels any glide in progress.
  if (!FAnimation && !FDown) FCurrentVelocity = TPointD::Zero();
}

void TAniCalculations::SetInterval(int Value) {
  // Intervals below 1 throw. A running timer is restarted so that the new interval takes effect.
  if (Value < 1) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  if (FInterval == Value) return;
  FInterval = Value;
  if (FTimer) {
    StopTimer();
    StartTimer();
  }
}

void TAniCalculations::SetDown(bool Value) { FDown = Value; }

void TAniCalculations::SetViewportPosition(const TPointD& Value) {
  FViewportPosition = Value;
  // while pressed, the finger goes on from here
  if (FDown) {
    FDownPosition = Value;
    FDownPoint = FSamples.empty() ? FDownPoint : FSamples.back().Point;
  }
}

void TAniCalculations::SetDefaultPhysics(TAniPhysics Physics) { DefaultPhysics() = std::move(Physics); }

// --- the run -------------------------------------------------------------------------------------
void TAniCalculations::StartTimer() {
  if (FTimer) return;
  // The tick clock is reset so that the first tick measures time from the start of the run.
  FLastTick = TPlatformClock::Ticks();
  // The callback captures this, which is why the destructor cancels the timer.
  FTimer = TClockScheduler::AddTimer(FInterval, [this] { Tick(); });
}

void TAniCalculations::StopTimer() {
  if (FTimer) TClockScheduler::Cancel(FTimer);
  FTimer = 0;
}

void TAniCalculations::MouseDown(double X, double Y) {
  if (!FEnabled) return;
  // A press cancels any glide. A run that is already going keeps its timer and does not fire
  // OnStart again.
  FCurrentVelocity = TPointD::Zero();
  FSamples.clear();
  // a new run starts first, so that OnStart may place the viewport before the finger takes it
  if (!FTimer) {
    StartTimer();
    DoStart();
  }
  FDown = true;
  FMoved = false;
  FDownPoint = {X, Y};
  FDownPosition = FViewportPosition;
  FSamples.push_back({TPlatformClock::Ticks(), FDownPoint});
}

void TAniCalculations::MouseMove(double X, double Y) {
  if (!FEnabled || !FDown) return;
  int64_t Now = TPlatformClock::Ticks();
  FSamples.push_back({Now, {X, Y}});
  // only what happened within StorageTime counts for the release velocity
  while (FSamples.size() > 2 && static_cast<double>(Now - FSamples.front().Ticks) / 1000.0 > FStorageTime)
    FSamples.erase(FSamples.begin());
  // The viewport moves opposite to the finger. Pressed at (100,100) with the viewport at (0,0),
  // moving the finger to (100,60) gives (0,40).
  TPointD Raw = Tracked(FViewportPosition, FDownPosition + (FDownPoint - TPointD(X, Y)));
  TPointD P = Raw;
  if (HasBounds()) {
    TPointD In = Clamp(Raw);
    // Past a bound only half the excess counts: with a Max Y of 30, a raw 40 becomes 35. Without
    // bounds animation the position stops at the bound.
    P = FBoundsAnimation ? In + (Raw - In) * OverDragFactor : In;
  }
  if (!(P == FViewportPosition)) FMoved = true;
  FViewportPosition = P;
}

TPointD TAniCalculations::ReleaseVelocity() const {
  if (FSamples.size() < 2) return TPointD::Zero();
  const TSample& Last = FSamples.back();
  // the sample before the last one taken at an earlier tick (the release repeats the last move)
  size_t Prev = FSamples.size() - 1;
  while (Prev > 0 && FSamples[Prev].Ticks == Last.Ticks) --Prev;
  // Averaging measures from the oldest kept sample; otherwise from the last sample with an earlier
  // tick. Samples (0,100) at 0 and (0,60) at 100, plus a release repeat at 100, give Dt 0.1 and
  // velocity (0,400). If every sample shares one tick, Dt is 0 and the velocity is zero.
  const TSample& First = FAveraging ? FSamples.front() : FSamples[Prev];
  double Dt = static_cast<double>(Last.Ticks - First.Ticks) / 1000.0;
  if (Dt <= 0) return TPointD::Zero();
  // the viewport moves against the finger
  return Tracked(TPointD::Zero(), (First.Point - Last.Point) * (1.0 / Dt));
}

void TAniCalculations::MouseUp(double X, double Y) {
  if (!FDown) return;
  // The release point is recorded as a last move before the velocity is taken.
  MouseMove(X, Y);
  FDown = false;
  FCurrentVelocity = FAnimation ? ReleaseVelocity() : TPointD::Zero();
  FSamples.clear();
  // the run goes on at the next tick: a glide, a spring back, or its end
}

void TAniCalculations::MouseLeave() {
  // Leaving while pressed counts as a release at the last known finger point.
  if (FDown)
    MouseUp(FSamples.empty() ? FDownPoint.X : FSamples.back().Point.X,
            FSamples.empty() ? FDownPoint.Y : FSamples.back().Point.Y);
}

void TAniCalculations::Tick() {
  int64_t Now = TPlatformClock::Ticks();
  double Dt = static_cast<double>(Now - FLastTick) / 1000.0;
  FLastTick = Now;
  // While the finger is down, ticks only report the position; the physics runs once it is lifted.
  if (FDown) {
    DoChanged();
    return;
  }
  TPointD NewPoint = FViewportPosition, NewVelocity = FCurrentVelocity;
  bool Done = false;
  DoCalc(Dt, NewPoint, NewVelocity, Done);
  FViewportPosition = NewPoint;
  FCurrentVelocity = NewVelocity;
  DoChanged();
  // The run ends only if the finger is still up and the timer is still set after DoChanged's
  // handler has run.
  if (Done && !FDown && FTimer) EndRun();
}

void TAniCalculations::EndRun() {
  StopTimer();
  FCurrentVelocity = TPointD::Zero();
  DoStop();
}

void TAniCalculations::UpdatePosImmediately(bool Force) {
  // Snaps the position into the bounds and notifies only when it moved, unless Force is set.
  TPointD P = HasBounds() ? Clamp(FViewportPosition) : FViewportPosition;
  if (Force || !(P == FViewportPosition)) {
    FViewportPosition = P;
    DoChanged();
  }
}

void TAniCalculations::DoCalc(double DeltaTime, TPointD& NewPoint, TPointD& NewVelocity, bool& Done) {
  // Physics set on this object takes precedence over the shared default, which in turn takes
  // precedence over the built-in routine.
  if (FPhysics) FPhysics(*this, DeltaTime, NewPoint, NewVelocity, Done);
  else if (DefaultPhysics()) DefaultPhysics()(*this, DeltaTime, NewPoint, NewVelocity, Done);
  else BuiltInCalc(DeltaTime, NewPoint, NewVelocity, Done);
}

void TAniCalculations::BuiltInCalc(double DeltaTime, TPointD& NewPoint, TPointD& NewVelocity, bool& Done) {
  const TPointD Lo = MinTarget(), Hi = MaxTarget();
  const bool Bounded = HasBounds();
  // one axis: position P, velocity V, bounds [L, H]; true while it still moves
  auto Axis = [&](double& P, double& V, double L, double H) {
    // Once this is applied, an inverted range collapses onto the lower bound, as in Clamp.
    H = std::max(L, H);
    double Bound = P < L ? L : (P > H ? H : P);
    double Out = Bounded ? P - Bound : 0;
    if (Out != 0 && !FBoundsAnimation) {
      P = Bound;
      V = 0;
      return false;
    }
    if (Out != 0) {
      // a critically damped spring pulls the viewport back to the bound
      double W = std::sqrt(std::max(FElasticity, 1.0));
      double A = -W * W * Out - 2 * W * V;
      V += A * DeltaTime;
      P += V * DeltaTime;
      double NewOut = P - Bound;
      // Crossing the bound, or getting near it while slow, snaps the axis onto the bound and stops
      // it.
      if ((NewOut > 0) != (Out > 0) || (std::fabs(NewOut) < SettleDistance && std::fabs(V) < SettleSpeed)) {
        P = Bound;
        V = 0;
        return false;
      }
      return true;
    }
    if (!FAnimation) {
      V = 0;
      return false;
    }
    // inside the bounds the glide slows down; past a bound the spring takes over next time
    V *= std::exp(-std::max(FDecelerationRate, 0.0) * DeltaTime);
    if (std::fabs(V) < FLowVelocity) {
      V = 0;
      return false;
    }
    P += V * DeltaTime;
    return true;
  };
  double PX = NewPoint.X, PY = NewPoint.Y, VX = NewVelocity.X, VY = NewVelocity.Y;
  // Untracked axes skip Axis entirely and have their velocity zeroed below. The run is done only
  // when both axes have stopped.
  bool MovingX = FTouchTracking.Contains(ttHorizontal) && Axis(PX, VX, Lo.X, Hi.X);
  bool MovingY = FTouchTracking.Contains(ttVertical) && Axis(PY, VY, Lo.Y, Hi.Y);
  if (!FTouchTracking.Contains(ttHorizontal)) VX = 0;
  if (!FTouchTracking.Contains(ttVertical)) VY = 0;
  NewPoint = {PX, PY};
  NewVelocity = {VX, VY};
  Done = !MovingX && !MovingY;
}

void TAniCalculations::DoStart() {
  if (OnStart) OnStart(this);
}

void TAniCalculations::DoChanged() {
  if (OnChanged) OnChanged(this);
}

void TAniCalculations::DoStop() {
  if (OnStop) OnStop(this);
}

}  // namespace fmx
