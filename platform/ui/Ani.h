// Property animations: an animation is a child of the object it animates and drives one of its
// properties by name (through the property table) over Duration seconds after Delay, eased by
// Interpolation and AnimationType, on the platform clock's animation frames.
#pragma once

#include "platform/rtl/Props.h"
#include "platform/ui/FmxTypes.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/UITypes.h"

namespace fmx {

enum class TAnimationType { In, Out, InOut };
QV_ENUM(TAnimationType, u"In", u"Out", u"InOut")

enum class TInterpolationType {
  Linear,
  Quadratic,
  Cubic,
  Quartic,
  Quintic,
  Sinusoidal,
  Exponential,
  Circular,
  Elastic,
  Back,
  Bounce
};
QV_ENUM(TInterpolationType, u"Linear", u"Quadratic", u"Cubic", u"Quartic", u"Quintic", u"Sinusoidal", u"Exponential",
        u"Circular", u"Elastic", u"Back", u"Bounce")

// The eased share (0 at T = 0, 1 at T = D) of the way at time T of D.
double InterpolateTime(double T, double D, TInterpolationType Interpolation, TAnimationType AnimationType);
inline float InterpolateSingle(float Start, float Stop, float T) { return Start + (Stop - Start) * T; }

class TAnimation : public TFmxObject {
  QV_CLASS(TAnimation, TFmxObject)
  explicit TAnimation(TComponent* AOwner);
  ~TAnimation() override;
  void BeforeDestruction() override;
  void Loaded() override;

  // Starts from the beginning (a running animation restarts). With a Duration below 1 ms the
  // animation ends at once.
  virtual void Start();
  // Ends at once at the end value, then OnFinish.
  virtual void Stop();
  // Ends at once where it is, then OnFinish.
  virtual void StopAtCurrent();
  // Starts when Trigger's conditions hold for AInstance ("IsMouseOver=true;IsFocused=false"),
  // or inversely when TriggerInverse's do.
  virtual void StartTrigger(TFmxObject* AInstance, const String& ATrigger);
  virtual void StopTrigger(TFmxObject* AInstance, const String& ATrigger);
  void StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger) override;
  void StopTriggerAnimation(TFmxObject* AInstance) override;

  // One frame at the current time of the platform clock.
  void ProcessTick();

  bool Running() const { return FRunning; }
  bool Pause() const { return FPause; }
  void SetPause(bool Value);
  // Seconds into the run (after Delay), 0 .. Duration.
  float CurrentTime() const { return FTime; }
  // The eased share of the way at CurrentTime.
  float NormalizedTime() const;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  float Duration() const { return FDuration; }
  void SetDuration(float Value) { FDuration = Value; }
  float Delay() const { return FDelay; }
  void SetDelay(float Value) { FDelay = Value; }
  TAnimationType AnimationType() const { return FAnimationType; }
  void SetAnimationType(TAnimationType Value) { FAnimationType = Value; }
  TInterpolationType Interpolation() const { return FInterpolation; }
  void SetInterpolation(TInterpolationType Value) { FInterpolation = Value; }
  bool AutoReverse() const { return FAutoReverse; }
  void SetAutoReverse(bool Value) { FAutoReverse = Value; }
  bool Inverse() const { return FInverse; }
  void SetInverse(bool Value) { FInverse = Value; }
  bool Loop() const { return FLoop; }
  void SetLoop(bool Value) { FLoop = Value; }
  const String& Trigger() const { return FTrigger; }
  void SetTrigger(const String& Value) { FTrigger = Value; }
  const String& TriggerInverse() const { return FTriggerInverse; }
  void SetTriggerInverse(const String& Value) { FTriggerInverse = Value; }

  TNotifyEvent OnProcess;
  TNotifyEvent OnFinish;

  // Whether the trigger text's conditions all hold for AInstance and it names ATrigger.
  static bool TriggerHolds(const String& ATriggerText, TFmxObject* AInstance, const String& ATrigger);

 protected:
  // Reads the start of the run (the property's current value and the like); once the delay ended.
  virtual void FirstFrame() {}
  // Sets the animated property for NormalizedTime.
  virtual void ProcessAnimation() = 0;
  virtual void DoProcess();
  virtual void DoFinish();

 private:
  void Register();
  void Unregister();
  void Finish(bool AtEnd);
  bool FEnabled = false;
  float FDuration = 0.2f;
  float FDelay = 0;
  TAnimationType FAnimationType = TAnimationType::In;
  TInterpolationType FInterpolation = TInterpolationType::Linear;
  bool FAutoReverse = false;
  bool FInverse = false;
  bool FLoop = false;
  String FTrigger;
  String FTriggerInverse;
  bool FRunning = false;
  bool FPause = false;
  bool FFirstFrameDone = false;
  bool FSavedInverse = false;
  int64_t FStartTicks = 0;
  int64_t FPauseTicks = 0;
  float FTime = 0;
  bool FReversing = false;  // second half of an AutoReverse run
};

// An animation of a named property of its parent, "Value" or a path such as "Fill.Color".
class TCustomPropertyAnimation : public TAnimation {
  QV_CLASS(TCustomPropertyAnimation, TAnimation)
  using TAnimation::TAnimation;
  const String& PropertyName() const { return FPropertyName; }
  void SetPropertyName(const String& Value) { FPropertyName = Value; }

 protected:
  // Finds the object and the property that PropertyName names, starting at the parent; false
  // when there is none (the animation then runs without effect).
  bool FindProperty(TObject*& Instance, PPropInfo& Prop) const;

 private:
  String FPropertyName;
};

class TFloatAnimation : public TCustomPropertyAnimation {
  QV_CLASS(TFloatAnimation, TCustomPropertyAnimation)
  using TCustomPropertyAnimation::TCustomPropertyAnimation;
  float StartValue() const { return FStartValue; }
  void SetStartValue(float Value) { FStartValue = Value; }
  float StopValue() const { return FStopValue; }
  void SetStopValue(float Value) { FStopValue = Value; }
  // Whether the run starts from the property's value at its first frame (copied into StartValue).
  bool StartFromCurrent() const { return FStartFromCurrent; }
  void SetStartFromCurrent(bool Value) { FStartFromCurrent = Value; }

 protected:
  void FirstFrame() override;
  void ProcessAnimation() override;

 private:
  float FStartValue = 0;
  float FStopValue = 0;
  bool FStartFromCurrent = false;
};

class TColorAnimation : public TCustomPropertyAnimation {
  QV_CLASS(TColorAnimation, TCustomPropertyAnimation)
  using TCustomPropertyAnimation::TCustomPropertyAnimation;
  TAlphaColor StartValue() const { return FStartValue; }
  void SetStartValue(TAlphaColor Value) { FStartValue = Value; }
  TAlphaColor StopValue() const { return FStopValue; }
  void SetStopValue(TAlphaColor Value) { FStopValue = Value; }
  bool StartFromCurrent() const { return FStartFromCurrent; }
  void SetStartFromCurrent(bool Value) { FStartFromCurrent = Value; }

 protected:
  void FirstFrame() override;
  void ProcessAnimation() override;

 private:
  TAlphaColor FStartValue = TAlphaColors::White;
  TAlphaColor FStopValue = TAlphaColors::White;
  bool FStartFromCurrent = false;
};

// The framework's one-call animations. Each makes an animation owned by and parented to Target,
// starting from the property's current value, which frees itself (Release) when it finishes.
class TAnimator {
 public:
  static TFloatAnimation* AnimateFloat(TFmxObject* Target, const String& APropertyName, float NewValue,
                                       float Duration = 0.2f, TAnimationType AType = TAnimationType::In,
                                       TInterpolationType AInterpolation = TInterpolationType::Linear);
  static TFloatAnimation* AnimateFloatDelay(TFmxObject* Target, const String& APropertyName, float NewValue,
                                            float Duration = 0.2f, float Delay = 0,
                                            TAnimationType AType = TAnimationType::In,
                                            TInterpolationType AInterpolation = TInterpolationType::Linear);
  // Runs the animation to its end before returning (on the clock's scheduler).
  static void AnimateFloatWait(TFmxObject* Target, const String& APropertyName, float NewValue, float Duration = 0.2f,
                               TAnimationType AType = TAnimationType::In,
                               TInterpolationType AInterpolation = TInterpolationType::Linear);
  static TColorAnimation* AnimateColor(TFmxObject* Target, const String& APropertyName, TAlphaColor NewValue,
                                       float Duration = 0.2f, TAnimationType AType = TAnimationType::In,
                                       TInterpolationType AInterpolation = TInterpolationType::Linear);
  // Stops every running property animation of Target's children for that property where it is.
  static void StopPropertyAnimation(TFmxObject* Target, const String& APropertyName);
  // Number of animations running now.
  static int RunningCount();
};

// The same as TAnimator::StopPropertyAnimation.
void StopPropertyAnimation(TFmxObject* Target, const String& APropertyName);

}  // namespace fmx
