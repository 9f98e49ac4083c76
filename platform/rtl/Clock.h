// The platform clock: the one source of the current time for Now/Date/Time, timers, animations
// and inertial movement. Real time by default; tests switch it to manual and advance it by hand.
#pragma once

#include "platform/rtl/System.h"

namespace fmx {

class TPlatformClock {
 public:
  // Milliseconds since an arbitrary start, monotonic.
  static int64_t Ticks();
  // Current local date and time as days since 30 Dec 1899.
  static double Now();
  // Manual mode: time stands still until Advance is called. StartDateTime is the date/time
  // that Now answers at the moment of the switch.
  static void SetManual(double StartDateTime = 45658.5 /* 1 Jan 2025 12:00 */);
  static void SetReal();
  static bool IsManual();
  // Moves manual time forward (no effect in real mode). When a scheduler is installed
  // (OnAdvance), it steps the clock to each due time in order with StepTo, runs what is due
  // there, and finally steps to the target; otherwise the clock jumps to the target.
  static void Advance(int64_t Milliseconds);
  static void StepTo(int64_t Ticks);  // manual mode only, never backwards
  static std::function<void(int64_t TargetTicks)>& OnAdvance();
};

}  // namespace fmx
