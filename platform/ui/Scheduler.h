// The scheduler of timed work on the platform clock: timers and animation frames. In manual
// mode (tests) TPlatformClock::Advance steps the clock to each due time in order and runs what is
// due there, so every timer, animation and glide is deterministic; in real mode ProcessDue and
// RunFor run them on real time (the demo's loop).
#pragma once

#include "platform/rtl/Clock.h"
#include "platform/rtl/System.h"

namespace fmx {

class TClockScheduler {
 public:
  using THandle = uint64_t;

  // Runs Proc every IntervalMs milliseconds, the first time IntervalMs from now, until Cancel.
  // An interval below 1 gives an inactive handle (0).
  static THandle AddTimer(int64_t IntervalMs, std::function<void()> Proc);
  static void Cancel(THandle Handle);
  static bool IsActive(THandle Handle);
  // The tick at which the timer fires next (-1 when inactive).
  static int64_t DueTicks(THandle Handle);

  // Frame handlers run at every animation frame (FrameInterval apart) while registered. In
  // manual mode a frame also runs at the end of every Advance, so that animated values show the
  // exact state at the time advanced to.
  static THandle AddFrameHandler(std::function<void()> Proc);
  static void RemoveFrameHandler(THandle Handle);
  static int64_t FrameInterval();
  static void SetFrameInterval(int64_t Ms);  // default 16 (about 60 frames a second)

  // Real mode: runs every timer and the frame that are due by now. Manual mode: nothing (time
  // only moves through Advance).
  static void ProcessDue();
  // Runs timers and frames for Ms milliseconds: in manual mode the same as Advance(Ms), in real
  // mode on real time, sleeping between due times.
  static void RunFor(int64_t Ms);
  // Runs until Done answers true or TimeoutMs passed; true when Done answered true.
  static bool RunUntil(const std::function<bool()>& Done, int64_t TimeoutMs);
  // The earliest due tick of anything scheduled, -1 when nothing is.
  static int64_t NextDue();
  static int TimerCount();
  static int FrameHandlerCount();
  // Drops every timer and frame handler (tests).
  static void Reset();
  // Connects the scheduler to TPlatformClock::OnAdvance (done by every Add as well).
  static void Install();
};

}  // namespace fmx
