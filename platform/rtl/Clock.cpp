/*
 * Answers TPlatformClock from the system clocks or, in manual mode, from a millisecond counter
 * held in one shared state. SetManual zeroes the counter and fixes the date Now reports at tick 0.
 * Advance moves the counter forward, letting the OnAdvance hook step it through StepTo first. Real
 * Now turns the local calendar date and time into a day count, with the time of day as the
 * fraction.
 */
#include "platform/rtl/Clock.h"

#include <chrono>
#include <ctime>

namespace fmx {

namespace {
struct TClockState {
  bool Manual = false;
  int64_t ManualTicks = 0;
  double ManualStart = 0;
};
TClockState& State() {
  static TClockState S;
  return S;
}
int64_t RealTicks() {
  using namespace std::chrono;
  // steady_clock is monotonic, so real ticks never run backwards when the wall clock is changed.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
double RealNow() {
  using namespace std::chrono;
  auto Now = system_clock::now();
  std::time_t T = system_clock::to_time_t(Now);
  std::tm Local{};
  localtime_r(&T, &Local);
  // Ms is cut from the same sample as T, so the seconds and the milliseconds agree.
  int64_t Ms = duration_cast<milliseconds>(Now.time_since_epoch()).count() % 1000;
  // days from 30 Dec 1899 to the local calendar date
  auto Days = [](int Y, unsigned M, unsigned D) {
    Y -= M <= 2;
    const int Era = (Y >= 0 ? Y : Y - 399) / 400;
    const unsigned Yoe = static_cast<unsigned>(Y - Era * 400);
    const unsigned Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
    return Era * 146097 + static_cast<int>(Doe) - 719468;  // days since 1970-01-01
  };
  int Since1970 =
      Days(Local.tm_year + 1900, static_cast<unsigned>(Local.tm_mon + 1), static_cast<unsigned>(Local.tm_mday));
  // Example: 1 Jan 1970 gives Since1970 = 0, so Date = 25569; a time of 12:00:00.000 then adds
  // 43200 / 86400 = 0.5.
  double Date = Since1970 + 25569.0;
  double Time = (Local.tm_hour * 3600.0 + Local.tm_min * 60.0 + Local.tm_sec + Ms / 1000.0) / 86400.0;
  return Date + Time;
}
}  // namespace

int64_t TPlatformClock::Ticks() { return State().Manual ? State().ManualTicks : RealTicks(); }

double TPlatformClock::Now() {
  auto& S = State();
  // A day has 86400000 ms, so after Advance(3600000) Now is ManualStart + 1/24.
  return S.Manual ? S.ManualStart + static_cast<double>(S.ManualTicks) / 86400000.0 : RealNow();
}

void TPlatformClock::SetManual(double StartDateTime) {
  auto& S = State();
  S.Manual = true;
  S.ManualTicks = 0;
  S.ManualStart = StartDateTime;
}

void TPlatformClock::SetReal() { State().Manual = false; }
bool TPlatformClock::IsManual() { return State().Manual; }

void TPlatformClock::Advance(int64_t Milliseconds) {
  auto& S = State();
  if (!S.Manual || Milliseconds < 0) return;
  int64_t Target = S.ManualTicks + Milliseconds;
  // The hook may call StepTo for earlier times; the StepTo after it still reaches Target, and
  // because StepTo never moves back, steps already taken are kept.
  if (OnAdvance()) OnAdvance()(Target);
  StepTo(Target);
}

void TPlatformClock::StepTo(int64_t Ticks) {
  auto& S = State();
  if (S.Manual && Ticks > S.ManualTicks) S.ManualTicks = Ticks;
}

std::function<void(int64_t)>& TPlatformClock::OnAdvance() {
  static std::function<void(int64_t)> F;
  return F;
}

}  // namespace fmx
