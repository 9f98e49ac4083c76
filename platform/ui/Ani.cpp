/*
 * Runs named-property animations: each running TAnimation sits in one shared list, and a single
 * frame handler on the clock scheduler calls ProcessTick on every listed animation. ProcessTick
 * turns the elapsed ticks into a time between 0 and Duration, honouring Delay, Loop, AutoReverse
 * and Inverse. Subclasses then turn NormalizedTime into a value through FirstFrame and
 * ProcessAnimation, and the base class fires OnProcess and OnFinish. InterpolateTime does the
 * easing and is shared with other code through the header. TAnimator builds self-releasing float
 * and color animations on a target, first stopping any animation of the same property there.
 */
#include "platform/ui/Ani.h"

#include <cmath>
#include <numbers>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- easing --------------------------------------------------------------------------------------
namespace {
constexpr double Pi = std::numbers::pi;

// The standard piecewise bounce of four parabolas with breakpoints at 1, 2 and 2.5 of 2.75. For
// example, T = 0.2 falls below 1/2.75 ≈ 0.364 and gives 7.5625 × 0.04 = 0.3025.
double BounceOut(double T) {
  if (T < 1 / 2.75) return 7.5625 * T * T;
  if (T < 2 / 2.75) {
    T -= 1.5 / 2.75;
    return 7.5625 * T * T + 0.75;
  }
  if (T < 2.5 / 2.75) {
    T -= 2.25 / 2.75;
    return 7.5625 * T * T + 0.9375;
  }
  T -= 2.625 / 2.75;
  return 7.5625 * T * T + 0.984375;
}

// Ease-in on the unit interval; Out and InOut are built from it below, except where the
// classic formulas differ (elastic).
double EaseIn(double T, TInterpolationType I) {
  switch (I) {
    case TInterpolationType::Linear:
      return T;
    case TInterpolationType::Quadratic:
      return T * T;
    case TInterpolationType::Cubic:
      return T * T * T;
    case TInterpolationType::Quartic:
      return T * T * T * T;
    case TInterpolationType::Quintic:
      return T * T * T * T * T;
    case TInterpolationType::Sinusoidal:
      return 1 - std::cos(T * Pi / 2);
    case TInterpolationType::Exponential:
      // The zero case is needed because 2^(10·(0−1)) is about 0.001, not 0, so the curve would
      // otherwise not start exactly at 0.
      return T == 0 ? 0 : std::pow(2.0, 10 * (T - 1));
    case TInterpolationType::Circular:
      // The max guards against rounding pushing 1 − T² slightly below zero, which would make sqrt
      // return NaN.
      return 1 - std::sqrt(std::max(0.0, 1 - T * T));
    case TInterpolationType::Elastic: {
      // Returning the ends unchanged pins the curve to exactly 0 and 1.
      if (T == 0 || T == 1) return T;
      const double P = 0.3, S = P / 4;
      T -= 1;
      return -(std::pow(2.0, 10 * T) * std::sin((T - S) * 2 * Pi / P));
    }
    case TInterpolationType::Back: {
      const double S = 1.70158;
      // This goes below zero for small T, so the value overshoots backwards before it heads to 1.
      return T * T * ((S + 1) * T - S);
    }
    case TInterpolationType::Bounce:
      // Bounce-in is the mirror of BounceOut: at T = 0.8 it is 1 − BounceOut(0.2) = 1 − 0.3025 =
      // 0.6975.
      return 1 - BounceOut(1 - T);
  }
  return T;
}
}  // namespace

double InterpolateTime(double T, double D, TInterpolationType Interpolation, TAnimationType AnimationType) {
  // A zero or negative duration counts as already at the end.
  if (D <= 0) return 1;
  // For example, T = 0.05 and D = 0.2 give X = 0.25.
  double X = std::clamp(T / D, 0.0, 1.0);
  switch (AnimationType) {
    case TAnimationType::In:
      return EaseIn(X, Interpolation);
    case TAnimationType::Out:
      // Out mirrors In in both time and value. With X = 0.25 and Quadratic, this is 1 − 0.75² =
      // 0.4375.
      return 1 - EaseIn(1 - X, Interpolation);
    case TAnimationType::InOut:
      // Each half runs the ease at double speed over half the height. With X = 0.25 and Quadratic,
      // this gives 0.5² / 2 = 0.125, and the two halves meet at 0.5.
      return X < 0.5 ? EaseIn(2 * X, Interpolation) / 2 : 1 - EaseIn(2 - 2 * X, Interpolation) / 2;
  }
  return X;
}

// --- the running list ----------------------------------------------------------------------------
namespace {
// Running animations, plus the scheduler handle of the one frame handler that serves them all. A
// handle of 0 means no handler is installed.
struct TRunning {
  std::vector<TAnimation*> List;
  TClockScheduler::THandle Frame = 0;
};
TRunning& AniList() {
  // This is a function-local static, so the list exists on its first use, whichever unit gets
  // there first.
  static TRunning R;
  return R;
}

void ProcessFrame() {
  auto Copy = AniList().List;  // animations finish (and leave the list) while we go
  for (TAnimation* A : Copy) {
    auto& L = AniList().List;
    // An animation that an earlier one in this pass removed, for example by stopping or freeing it
    // from OnFinish, is skipped instead of being ticked through a stale pointer.
    if (std::find(L.begin(), L.end(), A) != L.end()) A->ProcessTick();
  }
}
}  // namespace

// --- TAnimation ----------------------------------------------------------------------------------
QV_REGISTER_CLASS(TAnimation, [](auto& C) {
  C.Prop(u"AnimationType", &TAnimation::AnimationType, &TAnimation::SetAnimationType).Default(TAnimationType::In);
  C.Prop(u"AutoReverse", &TAnimation::AutoReverse, &TAnimation::SetAutoReverse).Default(false);
  // Enabled is the property that makes a loaded animation start by itself (see Loaded and
  // SetEnabled).
  C.Prop(u"Enabled", &TAnimation::Enabled, &TAnimation::SetEnabled).Default(false);
  C.Prop(u"Delay", &TAnimation::Delay, &TAnimation::SetDelay).Default(0.0);
  C.Prop(u"Duration", &TAnimation::Duration, &TAnimation::SetDuration).Default(0.2f);
  C.Prop(u"Interpolation", &TAnimation::Interpolation, &TAnimation::SetInterpolation)
      .Default(TInterpolationType::Linear);
  C.Prop(u"Inverse", &TAnimation::Inverse, &TAnimation::SetInverse).Default(false);
  C.Prop(u"Loop", &TAnimation::Loop, &TAnimation::SetLoop).Default(false);
  C.Prop(u"Trigger", &TAnimation::Trigger, &TAnimation::SetTrigger);
  C.Prop(u"TriggerInverse", &TAnimation::TriggerInverse, &TAnimation::SetTriggerInverse);
  C.Prop(u"OnProcess", &TAnimation::OnProcess);
  C.Prop(u"OnFinish", &TAnimation::OnFinish);
  C.Public(u"Running", &TAnimation::Running, nullptr);
  C.Public(u"Pause", &TAnimation::Pause, &TAnimation::SetPause);
})

TAnimation::TAnimation(TComponent* AOwner) : TFmxObject(AOwner) {}

// Leaving the list here keeps ProcessFrame from calling into a destroyed animation.
TAnimation::~TAnimation() { Unregister(); }

void TAnimation::BeforeDestruction() {
  // Clearing FRunning first makes any tick that still reaches this object return at once.
  FRunning = false;
  Unregister();
  TFmxObject::BeforeDestruction();
}

void TAnimation::Loaded() {
  TFmxObject::Loaded();
  // SetEnabled does nothing while loading, so a streamed-in Enabled = true starts the run here.
  if (FEnabled && !IsDesigning()) Start();
}

void TAnimation::Register() {
  auto& R = AniList();
  // A restart registers again, so the duplicate check keeps each animation in the list only once.
  if (std::find(R.List.begin(), R.List.end(), this) == R.List.end()) R.List.push_back(this);
  // The frame handler is installed only for the first running animation.
  if (!R.Frame) R.Frame = TClockScheduler::AddFrameHandler(ProcessFrame);
}

void TAnimation::Unregister() {
  auto& R = AniList();
  R.List.erase(std::remove(R.List.begin(), R.List.end(), this), R.List.end());
  // The frame handler is removed as soon as nothing runs, so idle frames cost nothing.
  if (R.List.empty() && R.Frame) {
    TClockScheduler::RemoveFrameHandler(R.Frame);
    R.Frame = 0;
  }
}

void TAnimation::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  // A change made while loading, designing or destroying only records the flag. Loaded acts on it
  // later.
  if (IsLoading() || IsDesigning() || IsDestroying()) return;
  if (FEnabled) Start();
  else Stop();
}

void TAnimation::SetPause(bool Value) {
  if (FPause == Value) return;
  FPause = Value;
  // the paused time does not count
  if (FPause) FPauseTicks = TPlatformClock::Ticks();
  else FStartTicks += TPlatformClock::Ticks() - FPauseTicks;
}

float TAnimation::NormalizedTime() const {
  return static_cast<float>(InterpolateTime(FTime, FDuration, FInterpolation, FAnimationType));
}

void TAnimation::Start() {
  if (IsDestroying()) return;
  FPause = false;
  // A duration below 1 ms runs start and end in one step, and OnFinish fires before Start returns.
  if (std::fabs(FDuration) < 0.001f) {
    // nothing to animate: the end at once
    FRunning = false;
    Unregister();
    // FirstFrame comes before the end value is set, so StartFromCurrent still reads the property's
    // present value.
    FirstFrame();
    FTime = FInverse ? 0 : FDuration;
    ProcessAnimation();
    DoProcess();
    DoFinish();
    return;
  }
  FRunning = true;
  FFirstFrameDone = false;
  FStartTicks = TPlatformClock::Ticks();
  // An inverse run begins at the far end, FDuration, and moves back to 0.
  FTime = FInverse ? FDuration : 0;
  Register();
  // Without a delay, the first frame is applied now rather than on the next clock frame. With a
  // delay, ProcessFrame calls ProcessTick until the delay has passed.
  if (FDelay <= 0) ProcessTick();
}

void TAnimation::ProcessTick() {
  if (!FRunning || FPause) return;
  // Ticks are taken as milliseconds. Elapsed is the number of seconds since the delay ran out and
  // is negative while the delay is still running.
  double Elapsed = static_cast<double>(TPlatformClock::Ticks() - FStartTicks) / 1000.0 - FDelay;
  if (Elapsed < 0) return;  // still waiting for the delay
  // FirstFrame runs once per run, on the first tick after the delay, so a start value is read only
  // when the motion begins.
  if (!FFirstFrameDone) {
    FFirstFrameDone = true;
    FirstFrame();
  }
  const double D = FDuration;
  bool Finished = false;
  double T;
  if (FLoop) {
    double Period = FAutoReverse ? 2 * D : D;
    double Phase = std::fmod(Elapsed, Period);
    // With AutoReverse the period is two durations, and the second half is mirrored. For D = 1 and
    // Elapsed = 2.5, Phase is 0.5, so T is 0.5. For Elapsed = 1.5, Phase is 1.5, so T = 2 − 1.5 =
    // 0.5.
    T = FAutoReverse && Phase > D ? 2 * D - Phase : Phase;
  } else {
    double Total = FAutoReverse ? 2 * D : D;
    // durations are single precision (0.2f is a hair above 0.2): a microsecond's tolerance
    if (Elapsed >= Total - 1e-6) {
      // Clamping means the last frame lands exactly on the end value rather than overshooting. A
      // looping run never finishes on its own.
      Elapsed = Total;
      Finished = true;
    }
    // With AutoReverse, D = 0.2 and Elapsed = 0.3, T is 0.4 − 0.3 = 0.1, which is on the way back.
    T = FAutoReverse && Elapsed > D ? 2 * D - Elapsed : Elapsed;
  }
  // Inverse mirrors the whole run in time: T = 0.05 of D = 0.2 becomes 0.15.
  if (FInverse) T = D - T;
  FTime = static_cast<float>(T);
  ProcessAnimation();
  DoProcess();
  // This is Finish(false) because the frame just processed already sits at the end.
  if (Finished) Finish(false);
}

void TAnimation::Finish(bool AtEnd) {
  if (AtEnd) {
    if (!FFirstFrameDone) {
      FFirstFrameDone = true;
      FirstFrame();
    }
    // The end time depends on the mode. A plain run ends at Duration. Inverse alone ends at 0,
    // AutoReverse alone ends back at 0, and Inverse with AutoReverse ends back at Duration.
    FTime = (FInverse || FAutoReverse) ? 0 : FDuration;
    if (FInverse && FAutoReverse) FTime = FDuration;
    ProcessAnimation();
    DoProcess();
  }
  FRunning = false;
  // The animation leaves the list before OnFinish, so a handler that releases it or starts it
  // again sees a consistent state.
  Unregister();
  DoFinish();
}

void TAnimation::Stop() {
  if (!FRunning) return;
  Finish(true);
}

void TAnimation::StopAtCurrent() {
  if (!FRunning) return;
  Finish(false);
}

void TAnimation::DoProcess() {
  if (OnProcess) OnProcess(this);
}

void TAnimation::DoFinish() {
  if (OnFinish) OnFinish(this);
}

bool TAnimation::TriggerHolds(const String& ATriggerText, TFmxObject* AInstance, const String& ATrigger) {
  if (ATriggerText.empty() || !AInstance) return false;
  // This quick check requires ATrigger's text to appear somewhere in the trigger text, ignoring
  // case. It is a substring test, not a match on condition names.
  if (LowerCase(ATriggerText).find(LowerCase(ATrigger)) == String::npos) return false;
  size_t Start = 0;
  // Conditions are separated by ';'. Empty pieces, such as the one after a trailing ';', are
  // skipped, and every non-empty piece must hold.
  while (Start <= ATriggerText.size()) {
    size_t End = ATriggerText.find(u';', Start);
    String Cond = Trim(ATriggerText.substr(Start, End == String::npos ? String::npos : End - Start));
    if (!Cond.empty()) {
      size_t Eq = Cond.find(u'=');
      // A piece without '=' makes the whole trigger fail rather than being ignored.
      if (Eq == String::npos) return false;
      String Name = Trim(Cond.substr(0, Eq)), Want = Trim(Cond.substr(Eq + 1));
      PPropInfo P = GetPropInfo(AInstance, Name);
      if (!P) return false;
      TValue V = P->Getter(AInstance);
      bool WantBool;
      // A Boolean property is compared as a Boolean when the wanted text parses as one. Anything
      // else is compared as text, ignoring case, so "IsMouseOver=TRUE" still matches.
      if (V.TypeInfo() == BooleanTypeInfo() && TryStrToBool(Want, WantBool)) {
        if (V.AsBoolean() != WantBool) return false;
      } else if (!SameText(V.ToString(), Want)) {
        return false;
      }
    }
    if (End == String::npos) break;
    Start = End + 1;
  }
  return true;
}

void TAnimation::StartTrigger(TFmxObject* AInstance, const String& ATrigger) {
  // Trigger wins when both texts hold. Each direction restarts the run from its own end.
  if (TriggerHolds(FTrigger, AInstance, ATrigger)) {
    FInverse = false;
    Start();
  } else if (TriggerHolds(FTriggerInverse, AInstance, ATrigger)) {
    FInverse = true;
    Start();
  }
}

void TAnimation::StopTrigger(TFmxObject* AInstance, const String& ATrigger) {
  if (TriggerHolds(FTrigger, AInstance, ATrigger) || TriggerHolds(FTriggerInverse, AInstance, ATrigger)) Stop();
}

void TAnimation::StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger) {
  StartTrigger(AInstance, ATrigger);
  TFmxObject::StartTriggerAnimation(AInstance, ATrigger);
}

void TAnimation::StopTriggerAnimation(TFmxObject* AInstance) {
  // Any animation with a trigger stops at its end value, whichever instance is named.
  if (!FTrigger.empty() || !FTriggerInverse.empty()) Stop();
  TFmxObject::StopTriggerAnimation(AInstance);
}

// --- property animations -------------------------------------------------------------------------
QV_REGISTER_CLASS(TCustomPropertyAnimation, [](auto& C) {
  C.Prop(u"PropertyName", &TCustomPropertyAnimation::PropertyName, &TCustomPropertyAnimation::SetPropertyName);
})

bool TCustomPropertyAnimation::FindProperty(TObject*& Instance, PPropInfo& Prop) const {
  // The path starts at the parent. For example, "Fill.Color" reads the parent's Fill object and
  // then looks up Color on it.
  Instance = Parent();
  Prop = nullptr;
  if (!Instance || FPropertyName.empty()) return false;
  size_t Start = 0;
  while (true) {
    size_t Dot = FPropertyName.find(u'.', Start);
    String Part = FPropertyName.substr(Start, Dot == String::npos ? String::npos : Dot - Start);
    PPropInfo P = GetPropInfo(Instance, Part);
    if (!P) return false;
    if (Dot == String::npos) {
      // Only the last part must be writable. Intermediate parts need only be readable objects.
      if (!P->IsWritable()) return false;
      Prop = P;
      return true;
    }
    if (P->Kind() != TTypeKind::tkClass) return false;
    Instance = P->Getter(Instance).AsObject();
    if (!Instance) return false;
    Start = Dot + 1;
  }
}

QV_REGISTER_CLASS(TFloatAnimation, [](auto& C) {
  C.Prop(u"StartValue", &TFloatAnimation::StartValue, &TFloatAnimation::SetStartValue).Default(0.0);
  C.Prop(u"StopValue", &TFloatAnimation::StopValue, &TFloatAnimation::SetStopValue).Default(0.0);
  C.Prop(u"StartFromCurrent", &TFloatAnimation::StartFromCurrent, &TFloatAnimation::SetStartFromCurrent).Default(false);
})

void TFloatAnimation::FirstFrame() {
  if (!FStartFromCurrent) return;
  TObject* Instance;
  PPropInfo Prop;
  if (!FindProperty(Instance, Prop)) return;
  TValue V = Prop->Getter(Instance);
  // Only numeric values are taken as the start. For any other kind, the StartValue that was set is
  // kept.
  if (V.Kind() == TTypeKind::tkFloat || V.Kind() == TTypeKind::tkInteger || V.Kind() == TTypeKind::tkInt64)
    FStartValue = static_cast<float>(V.AsExtended());
}

void TFloatAnimation::ProcessAnimation() {
  TObject* Instance;
  PPropInfo Prop;
  if (!FindProperty(Instance, Prop)) return;
  float V = InterpolateSingle(FStartValue, FStopValue, NormalizedTime());
  if (Prop->Kind() == TTypeKind::tkFloat) Prop->Setter(Instance, TValue(static_cast<double>(V)));
  else if (Prop->Kind() == TTypeKind::tkInteger || Prop->Kind() == TTypeKind::tkInt64)
    Prop->Setter(Instance, TValue(static_cast<int64_t>(std::lround(V))));
}

QV_REGISTER_CLASS(TColorAnimation, [](auto& C) {
  C.Prop(u"StartValue", &TColorAnimation::StartValue, &TColorAnimation::SetStartValue)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule);
  C.Prop(u"StopValue", &TColorAnimation::StopValue, &TColorAnimation::SetStopValue)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule);
  C.Prop(u"StartFromCurrent", &TColorAnimation::StartFromCurrent, &TColorAnimation::SetStartFromCurrent).Default(false);
})

void TColorAnimation::FirstFrame() {
  if (!FStartFromCurrent) return;
  TObject* Instance;
  PPropInfo Prop;
  if (!FindProperty(Instance, Prop)) return;
  TValue V = Prop->Getter(Instance);
  if (V.IsOrdinal()) FStartValue = static_cast<TAlphaColor>(V.AsOrdinal());
}

void TColorAnimation::ProcessAnimation() {
  TObject* Instance;
  PPropInfo Prop;
  if (!FindProperty(Instance, Prop)) return;
  // Colors are written only to integer-kind properties, as a 32-bit value.
  if (Prop->Kind() != TTypeKind::tkInteger && Prop->Kind() != TTypeKind::tkInt64) return;
  TAlphaColor C = InterpolateColor(FStartValue, FStopValue, NormalizedTime());
  Prop->Setter(Instance, TValue(static_cast<uint32_t>(C)));
}

// --- TAnimator -----------------------------------------------------------------------------------
namespace {
template <class A>
A* MakeAnimation(TFmxObject* Target, const String& APropertyName, float Duration, float Delay, TAnimationType AType,
                 TInterpolationType AInterpolation) {
  if (!Target) throw EArgumentNilException(u"Target");
  // another running animation of the same property gives way
  StopPropertyAnimation(Target, APropertyName);
  A* Ani = Create<A>(Target);
  Ani->SetParent(Target);
  Ani->SetStored(false);
  Ani->SetPropertyName(APropertyName);
  Ani->SetStartFromCurrent(true);
  Ani->SetDuration(Duration);
  Ani->SetDelay(Delay);
  Ani->SetAnimationType(AType);
  Ani->SetInterpolation(AInterpolation);
  // Each animation made here frees itself once it finishes, so the returned pointer must not be
  // used after OnFinish.
  Ani->OnFinish = [Ani](TObject*) { Ani->Release(); };
  return Ani;
}
}  // namespace

TFloatAnimation* TAnimator::AnimateFloat(TFmxObject* Target, const String& APropertyName, float NewValue,
                                         float Duration, TAnimationType AType, TInterpolationType AInterpolation) {
  return AnimateFloatDelay(Target, APropertyName, NewValue, Duration, 0, AType, AInterpolation);
}

TFloatAnimation* TAnimator::AnimateFloatDelay(TFmxObject* Target, const String& APropertyName, float NewValue,
                                              float Duration, float Delay, TAnimationType AType,
                                              TInterpolationType AInterpolation) {
  auto* Ani = MakeAnimation<TFloatAnimation>(Target, APropertyName, Duration, Delay, AType, AInterpolation);
  Ani->SetStopValue(NewValue);
  Ani->Start();
  return Ani;
}

void TAnimator::AnimateFloatWait(TFmxObject* Target, const String& APropertyName, float NewValue, float Duration,
                                 TAnimationType AType, TInterpolationType AInterpolation) {
  auto* Ani = MakeAnimation<TFloatAnimation>(Target, APropertyName, Duration, 0, AType, AInterpolation);
  Ani->SetStopValue(NewValue);
  bool Done = false;
  // This replaces the self-release handler from MakeAnimation, so releasing is repeated here. Done
  // is a local variable, valid only while this call waits.
  Ani->OnFinish = [&Done, Ani](TObject*) {
    Done = true;
    Ani->Release();
  };
  Ani->Start();
  // The wait allows the duration plus one second: 0.5 s gives 500 + 1000 = 1500 ms. A run shorter
  // than 1 ms has already finished inside Start.
  int64_t Limit = static_cast<int64_t>(std::ceil(std::max(Duration, 0.0f) * 1000)) + 1000;
  TClockScheduler::RunUntil([&Done] { return Done; }, Limit);
  // Past the limit, the animation is forced to its end value and its OnFinish releases it.
  if (!Done) Ani->Stop();
}

TColorAnimation* TAnimator::AnimateColor(TFmxObject* Target, const String& APropertyName, TAlphaColor NewValue,
                                         float Duration, TAnimationType AType, TInterpolationType AInterpolation) {
  auto* Ani = MakeAnimation<TColorAnimation>(Target, APropertyName, Duration, 0, AType, AInterpolation);
  Ani->SetStopValue(NewValue);
  Ani->Start();
  return Ani;
}

void TAnimator::StopPropertyAnimation(TFmxObject* Target, const String& APropertyName) {
  if (!Target) return;
  // Iterating a copy keeps the loop unaffected if stopping an animation changes the child list.
  auto Children = Target->Children();
  for (TFmxObject* C : Children) {
    auto* A = dynamic_cast<TCustomPropertyAnimation*>(C);
    if (A && SameText(A->PropertyName(), APropertyName)) A->StopAtCurrent();
  }
}

// This counts registered animations, which include paused ones and ones still waiting out their
// delay.
int TAnimator::RunningCount() { return static_cast<int>(AniList().List.size()); }

void StopPropertyAnimation(TFmxObject* Target, const String& APropertyName) {
  TAnimator::StopPropertyAnimation(Target, APropertyName);
}

}  // namespace fmx
