// The timer component: fires OnTimer every Interval milliseconds while Enabled, on the platform
// clock's scheduler.
#pragma once

#include "platform/ui/FmxTypes.h"
#include "platform/ui/Scheduler.h"

namespace fmx {

class TTimer : public TFmxObject {
  QV_CLASS(TTimer, TFmxObject)
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Loaded() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Milliseconds; 0 stops the timer. Setting it (or Enabled) restarts the count.
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);
  // Whether the timer is counting now.
  bool Running() const { return FHandle != 0; }

  TNotifyEvent OnTimer;

 protected:
  virtual void DoOnTimer();

 private:
  void UpdateTimer();
  void KillTimer();
  bool FEnabled = true;
  uint32_t FInterval = 1000;
  TClockScheduler::THandle FHandle = 0;
};

}  // namespace fmx
