/*
 * Keeps one process-wide scheduler of repeating timers and frame handlers, keyed by a handle
 * counter that starts at 1, so 0 means failure. With the real clock, ProcessDue fires each due
 * timer once per pass in due order and runs the frame handlers when their time comes; RunUntil
 * loops over it with short sleeps. With the manual clock, Install hooks the clock's advance to
 * AdvanceTo, which fires timers and frames in time order at their exact due ticks. NextFrame of -1
 * means there are no frame handlers.
 */
#include "platform/ui/Scheduler.h"

#include <chrono>
#include <map>
#include <thread>

namespace fmx {

namespace {
struct TTimerEntry {
  int64_t Interval = 0;
  // Absolute clock tick of the next firing.
  int64_t Due = 0;
  std::function<void()> Proc;
};

struct TSchedulerState {
  uint64_t NextHandle = 1;
  std::map<uint64_t, TTimerEntry> Timers;                   // by handle: creation order
  std::map<uint64_t, std::function<void()>> FrameHandlers;  // by handle: registration order
  int64_t FrameInterval = 16;
  int64_t NextFrame = -1;  // -1 while there are no frame handlers
  // Tick of the last frame run. AdvanceTo uses it to avoid a second frame at the same tick.
  int64_t LastFrame = -1;
  bool Installed = false;
};

TSchedulerState& State() {
  static TSchedulerState S;
  return S;
}

// Runs the frame handlers registered now; handlers removed by earlier ones are skipped.
void RunFrame(int64_t Now) {
  auto& S = State();
  S.LastFrame = Now;
  std::vector<uint64_t> Handles;
  // The snapshot lets handlers erase entries without breaking iteration. Handlers added during the
  // frame wait for the next one.
  for (auto& [H, P] : S.FrameHandlers) Handles.push_back(H);
  for (uint64_t H : Handles) {
    auto It = S.FrameHandlers.find(H);
    if (It == S.FrameHandlers.end()) continue;
    auto Proc = It->second;  // the handler may remove itself while it runs
    Proc();
  }
  if (S.FrameHandlers.empty()) S.NextFrame = -1;
}

// The timer due first (earliest due, then the oldest), not later than Limit; 0 when none.
uint64_t FirstDueTimer(int64_t Limit) {
  auto& S = State();
  uint64_t Best = 0;
  int64_t BestDue = 0;
  for (auto& [H, T] : S.Timers) {
    if (T.Due > Limit) continue;
    // The strict < keeps the lower, older handle on ties, because the map iterates in ascending
    // order.
    if (Best == 0 || T.Due < BestDue) {
      Best = H;
      BestDue = T.Due;
    }
  }
  return Best;
}

void FireTimer(uint64_t H, int64_t Now) {
  auto& S = State();
  auto It = S.Timers.find(H);
  if (It == S.Timers.end()) return;
  // the next due time follows the schedule, not the moment it ran (real mode catches up once)
  It->second.Due += It->second.Interval;
  // Example: interval 10, due 100, fired at Now 135. 110 is at or before 135, so Due becomes 145.
  if (It->second.Due <= Now) It->second.Due = Now + It->second.Interval;
  // The copy keeps the function alive if it cancels its own timer while running.
  auto Proc = It->second.Proc;
  Proc();
}

// Manual mode: steps the clock through every due time up to Target.
void AdvanceTo(int64_t Target) {
  auto& S = State();
  while (true) {
    uint64_t T = FirstDueTimer(Target);
    int64_t TimerDue = T ? S.Timers[T].Due : -1;
    bool FrameDue = S.NextFrame >= 0 && S.NextFrame <= Target;
    if (!T && !FrameDue) break;
    // On a tie with the frame, the timer fires first.
    if (T && (!FrameDue || TimerDue <= S.NextFrame)) {
      TPlatformClock::StepTo(TimerDue);
      FireTimer(T, TimerDue);
    } else {
      int64_t Due = S.NextFrame;
      TPlatformClock::StepTo(Due);
      // Set before RunFrame so that RunFrame can reset it to -1 when the last handler removes
      // itself.
      S.NextFrame = Due + S.FrameInterval;
      RunFrame(Due);
    }
  }
  TPlatformClock::StepTo(Target);
  // Example: interval 16 and an advance from 0 to 10 reach no frame time, yet a frame still runs
  // at tick 10 if none has run there.
  if (!S.FrameHandlers.empty() && S.LastFrame < TPlatformClock::Ticks()) RunFrame(TPlatformClock::Ticks());
}
}  // namespace

void TClockScheduler::Install() {
  auto& S = State();
  if (S.Installed) return;
  S.Installed = true;
  TPlatformClock::OnAdvance() = [](int64_t Target) { AdvanceTo(Target); };
}

TClockScheduler::THandle TClockScheduler::AddTimer(int64_t IntervalMs, std::function<void()> Proc) {
  // A non-positive interval or an empty function answers 0 and registers nothing.
  if (IntervalMs < 1 || !Proc) return 0;
  Install();
  auto& S = State();
  THandle H = S.NextHandle++;
  S.Timers[H] = {IntervalMs, TPlatformClock::Ticks() + IntervalMs, std::move(Proc)};
  return H;
}

void TClockScheduler::Cancel(THandle Handle) { State().Timers.erase(Handle); }

bool TClockScheduler::IsActive(THandle Handle) { return State().Timers.count(Handle) > 0; }

int64_t TClockScheduler::DueTicks(THandle Handle) {
  auto& S = State();
  auto It = S.Timers.find(Handle);
  return It == S.Timers.end() ? -1 : It->second.Due;
}

TClockScheduler::THandle TClockScheduler::AddFrameHandler(std::function<void()> Proc) {
  if (!Proc) return 0;
  Install();
  auto& S = State();
  THandle H = S.NextHandle++;
  S.FrameHandlers[H] = std::move(Proc);
  // Only the first handler starts the frame schedule. Later ones join the existing one.
  if (S.NextFrame < 0) S.NextFrame = TPlatformClock::Ticks() + S.FrameInterval;
  return H;
}

void TClockScheduler::RemoveFrameHandler(THandle Handle) {
  auto& S = State();
  S.FrameHandlers.erase(Handle);
  if (S.FrameHandlers.empty()) S.NextFrame = -1;
}

int64_t TClockScheduler::FrameInterval() { return State().FrameInterval; }

void TClockScheduler::SetFrameInterval(int64_t Ms) {
  if (Ms < 1) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  State().FrameInterval = Ms;
}

void TClockScheduler::ProcessDue() {
  // Manual mode fires through AdvanceTo instead.
  if (TPlatformClock::IsManual()) return;
  auto& S = State();
  int64_t Now = TPlatformClock::Ticks();
  // each timer runs at most once per pass, so a slow handler cannot starve the loop
  std::vector<uint64_t> Due;
  for (auto& [H, T] : S.Timers)
    if (T.Due <= Now) Due.push_back(H);
  std::sort(Due.begin(), Due.end(), [&S](uint64_t A, uint64_t B) {
    return S.Timers[A].Due < S.Timers[B].Due || (S.Timers[A].Due == S.Timers[B].Due && A < B);
  });
  // FireTimer skips handles cancelled by handlers that ran earlier.
  for (uint64_t H : Due) FireTimer(H, Now);
  if (S.NextFrame >= 0 && S.NextFrame <= Now) {
    // Scheduled from Now rather than from the missed due time, so a late frame causes no burst.
    S.NextFrame = Now + S.FrameInterval;
    RunFrame(Now);
  }
}

int64_t TClockScheduler::NextDue() {
  auto& S = State();
  // Answers the earliest of the next frame and all timers, or -1 when nothing is scheduled.
  int64_t Best = S.NextFrame;
  for (auto& [H, T] : S.Timers)
    if (Best < 0 || T.Due < Best) Best = T.Due;
  return Best;
}

void TClockScheduler::RunFor(int64_t Ms) {
  if (Ms <= 0) return;
  if (TPlatformClock::IsManual()) {
    TPlatformClock::Advance(Ms);
    return;
  }
  int64_t End = TPlatformClock::Ticks() + Ms;
  RunUntil([End] { return TPlatformClock::Ticks() >= End; }, Ms + 1000);
}

bool TClockScheduler::RunUntil(const std::function<bool()>& Done, int64_t TimeoutMs) {
  int64_t End = TPlatformClock::Ticks() + TimeoutMs;
  while (!Done()) {
    int64_t Now = TPlatformClock::Ticks();
    if (Now >= End) return false;
    if (TPlatformClock::IsManual()) {
      // step to the next due time (or the end) so that something can change
      int64_t Next = NextDue();
      // Example: Now 0, next due 40, end 100 gives a step of 40. A due time already passed still
      // steps 1, so time moves on.
      int64_t Step = Next < 0 ? End - Now : std::clamp<int64_t>(Next - Now, 1, End - Now);
      TPlatformClock::Advance(Step);
      continue;
    }
    ProcessDue();
    int64_t Next = NextDue();
    int64_t Wait = Next < 0 ? End - Now : std::clamp<int64_t>(Next - TPlatformClock::Ticks(), 0, End - Now);
    // The sleep is capped at 50 ms, so Done is checked again soon.
    if (Wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(Wait, 50)));
  }
  return true;
}

int TClockScheduler::TimerCount() { return static_cast<int>(State().Timers.size()); }
int TClockScheduler::FrameHandlerCount() { return static_cast<int>(State().FrameHandlers.size()); }

// NextHandle, FrameInterval and Installed are kept, so old handles are never reused.
void TClockScheduler::Reset() {
  auto& S = State();
  S.Timers.clear();
  S.FrameHandlers.clear();
  S.NextFrame = -1;
  S.LastFrame = -1;
}

}  // namespace fmx
