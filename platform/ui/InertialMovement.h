// Inertial movement: the calculator behind touch scrolling. A press moves the viewport with the
// finger (opposite to it); the release lets it glide on, decelerating, and springs it back into
// its bounds (targets) when it went past them. It runs on a timer of the platform clock, so a
// glide is the same on every run in manual time. Tests may substitute the physics with a script.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/ui/Scheduler.h"

namespace fmx {

struct TPointD {
  double X = 0, Y = 0;
  constexpr TPointD() = default;
  constexpr TPointD(double AX, double AY) : X(AX), Y(AY) {}
  TPointD operator+(const TPointD& O) const { return {X + O.X, Y + O.Y}; }
  TPointD operator-(const TPointD& O) const { return {X - O.X, Y - O.Y}; }
  TPointD operator*(double F) const { return {X * F, Y * F}; }
  bool operator==(const TPointD& O) const = default;
  static constexpr TPointD Zero() { return {0, 0}; }
};

enum class TTouchTrackingItem { ttVertical, ttHorizontal };
QV_ENUM(TTouchTrackingItem, u"ttVertical", u"ttHorizontal")
using TTouchTracking = TSet<TTouchTrackingItem, 8>;
inline constexpr auto ttVertical = TTouchTrackingItem::ttVertical;
inline constexpr auto ttHorizontal = TTouchTrackingItem::ttHorizontal;

enum class TTargetType { Other, Max, Min };

// A bound of the viewport: Min and Max targets limit the position; with none it is unbounded.
struct TAniTarget {
  TTargetType TargetType = TTargetType::Other;
  TPointD Point;
};

inline constexpr double DecelerationRateNormal = 1.95;
inline constexpr double DecelerationRateFast = 9.5;
inline constexpr double DefaultElasticity = 100;
inline constexpr double DefaultStorageTime = 0.15;
inline constexpr int DefaultIntervalOfAni = 10;

class TAniCalculations;
// One step of the physics: from the calculator's state over DeltaTime seconds to the new
// position and velocity; Done ends the run.
using TAniPhysics =
    std::function<void(TAniCalculations& Calc, double DeltaTime, TPointD& NewPoint, TPointD& NewVelocity, bool& Done)>;

// Physics that plays Positions, one per timer tick after the release, and then ends the run.
TAniPhysics ScriptedAniPhysics(std::vector<TPointD> Positions);

class TAniCalculations : public TPersistent {
  QV_CLASS(TAniCalculations, TPersistent)
  explicit TAniCalculations(TPersistent* AOwner = nullptr);
  ~TAniCalculations() override;
  TPersistent* GetOwner() const override { return FOwner; }
  void Assign(TPersistent* Source) override;

  // --- the pointer ----------------------------------------------------------------------------
  // A press starts a run (OnStart) unless one runs; Down is true until MouseUp.
  virtual void MouseDown(double X, double Y);
  virtual void MouseMove(double X, double Y);
  // Ends the press: with Animation the viewport glides on at the release velocity; otherwise the
  // run ends (after springing back into bounds).
  virtual void MouseUp(double X, double Y);
  virtual void MouseLeave();

  // --- state ----------------------------------------------------------------------------------
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool Moved() const { return FMoved; }
  // Whether a run is on (the timer ticks).
  bool Running() const { return FTimer != 0; }
  const TPointD& ViewportPosition() const { return FViewportPosition; }
  void SetViewportPosition(const TPointD& Value);
  const TPointD& CurrentVelocity() const { return FCurrentVelocity; }
  void SetCurrentVelocity(const TPointD& Value) { FCurrentVelocity = Value; }
  // Puts the position within the bounds at once and reports the change.
  void UpdatePosImmediately(bool Force = false);

  // --- targets --------------------------------------------------------------------------------
  void SetTargets(const std::vector<TAniTarget>& Targets);
  const std::vector<TAniTarget>& Targets() const { return FTargets; }
  int TargetCount() const { return static_cast<int>(FTargets.size()); }
  bool HasBounds() const;
  TPointD MinTarget() const;
  TPointD MaxTarget() const;

  // --- settings -------------------------------------------------------------------------------
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Animation() const { return FAnimation; }
  // Switching it off ends a glide: the velocity drops to zero and the run ends at the next tick.
  void SetAnimation(bool Value);
  bool BoundsAnimation() const { return FBoundsAnimation; }
  void SetBoundsAnimation(bool Value) { FBoundsAnimation = Value; }
  bool AutoShowing() const { return FAutoShowing; }
  void SetAutoShowing(bool Value) { FAutoShowing = Value; }
  // With Averaging the release velocity is averaged over StorageTime; without it, it comes from
  // the last two pointer positions.
  bool Averaging() const { return FAveraging; }
  void SetAveraging(bool Value) { FAveraging = Value; }
  double DecelerationRate() const { return FDecelerationRate; }
  void SetDecelerationRate(double Value) { FDecelerationRate = Value; }
  double Elasticity() const { return FElasticity; }
  void SetElasticity(double Value) { FElasticity = Value; }
  double StorageTime() const { return FStorageTime; }
  void SetStorageTime(double Value) { FStorageTime = Value; }
  // Timer interval in milliseconds.
  int Interval() const { return FInterval; }
  void SetInterval(int Value);
  TTouchTracking TouchTracking() const { return FTouchTracking; }
  void SetTouchTracking(TTouchTracking Value) { FTouchTracking = Value; }
  // Below this speed (pixels a second) a glide stops.
  double LowVelocity() const { return FLowVelocity; }
  void SetLowVelocity(double Value) { FLowVelocity = Value; }

  // --- the physics ----------------------------------------------------------------------------
  // Per calculator; null uses the process-wide default, and that null uses the built-in one.
  void SetPhysics(TAniPhysics Physics) { FPhysics = std::move(Physics); }
  static void SetDefaultPhysics(TAniPhysics Physics);
  // The built-in step: deceleration inside the bounds, a damped spring outside them.
  void BuiltInCalc(double DeltaTime, TPointD& NewPoint, TPointD& NewVelocity, bool& Done);

  TNotifyEvent OnStart;
  TNotifyEvent OnChanged;
  TNotifyEvent OnStop;

 protected:
  virtual void DoCalc(double DeltaTime, TPointD& NewPoint, TPointD& NewVelocity, bool& Done);
  virtual void DoStart();
  virtual void DoChanged();
  virtual void DoStop();

 private:
  struct TSample {
    int64_t Ticks;
    TPointD Point;
  };
  void StartTimer();
  void StopTimer();
  void Tick();
  void EndRun();
  TPointD Clamp(const TPointD& P) const;
  TPointD Tracked(const TPointD& From, const TPointD& To) const;
  TPointD ReleaseVelocity() const;

  TPersistent* FOwner;
  bool FEnabled = false;
  bool FAnimation = false;
  bool FBoundsAnimation = true;
  bool FAutoShowing = false;
  bool FAveraging = false;
  double FDecelerationRate = DecelerationRateNormal;
  double FElasticity = DefaultElasticity;
  double FStorageTime = DefaultStorageTime;
  int FInterval = DefaultIntervalOfAni;
  TTouchTracking FTouchTracking{ttVertical, ttHorizontal};
  double FLowVelocity = 10;
  bool FDown = false;
  bool FMoved = false;
  TPointD FViewportPosition;
  TPointD FCurrentVelocity;
  TPointD FDownPoint;
  TPointD FDownPosition;
  std::vector<TSample> FSamples;
  std::vector<TAniTarget> FTargets;
  TClockScheduler::THandle FTimer = 0;
  int64_t FLastTick = 0;
  TAniPhysics FPhysics;
};

}  // namespace fmx
