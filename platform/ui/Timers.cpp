/*
 * Runs the timer on the clock scheduler. A change of Enabled or Interval, the end of construction
 * and the end of loading all go through UpdateTimer. UpdateTimer cancels any scheduled handle and
 * schedules a new one only when the timer may run now.
 */
#include "platform/ui/Timers.h"

#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS(TTimer, [](auto& C) {
  C.Prop(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  C.Prop(u"Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
  C.Prop(u"OnTimer", &TTimer::OnTimer);
})

TTimer::TTimer(TComponent* AOwner) : TFmxObject(AOwner) {}

// The scheduled callback captures this, so the handle has to be cancelled before the object goes
// away.
TTimer::~TTimer() { KillTimer(); }

void TTimer::AfterConstruction() {
  TFmxObject::AfterConstruction();
  UpdateTimer();  // a timer made in code counts from its creation
}

void TTimer::BeforeDestruction() {
  KillTimer();
  TFmxObject::BeforeDestruction();
}

void TTimer::Loaded() {
  TFmxObject::Loaded();
  UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::KillTimer() {
  if (FHandle) TClockScheduler::Cancel(FHandle);
  FHandle = 0;
}

void TTimer::UpdateTimer() {
  KillTimer();
  // While loading, designing or destroying, FHandle stays 0, so Running() reports false.
  if (!FEnabled || FInterval == 0 || IsLoading() || IsDesigning() || IsDestroying()) return;
  FHandle = TClockScheduler::AddTimer(FInterval, [this] { DoOnTimer(); });
}

void TTimer::DoOnTimer() {
  if (OnTimer) OnTimer(this);
}

}  // namespace fmx
