// FormatFloat against snprintf and FormatDateTime against strftime on the same values and the
// same outputs: each round formats a batch on both sides (alternating which goes first), checks
// that the texts are equal, and reports each side's time per value and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;

namespace {

using Clock = std::chrono::steady_clock;

template <class A, class B>
void RunPair(benchmark::State& State, int Count, A&& Ours, B&& Peer) {
  double TO = 0, TP = 0;
  bool First = true, Same = true;
  for (auto _ : State) {
    std::vector<String> O;
    std::vector<std::string> P;
    O.reserve(Count);
    P.reserve(Count);
    auto RunOurs = [&] {
      auto T0 = Clock::now();
      for (int I = 0; I < Count; ++I) O.push_back(Ours(I));
      TO += std::chrono::duration<double, std::nano>(Clock::now() - T0).count();
    };
    auto RunPeer = [&] {
      auto T0 = Clock::now();
      for (int I = 0; I < Count; ++I) P.push_back(Peer(I));
      TP += std::chrono::duration<double, std::nano>(Clock::now() - T0).count();
    };
    if (First) {
      RunOurs();
      RunPeer();
    } else {
      RunPeer();
      RunOurs();
    }
    First = !First;
    for (int I = 0; I < Count && Same; ++I) Same = StringToUtf8(O[I]) == P[I];
  }
  if (!Same) State.SkipWithError("the two sides formatted different texts");
  const double N = static_cast<double>(State.iterations()) * Count;
  State.counters["ours_ns"] = TO / N;
  State.counters["peer_ns"] = TP / N;
  State.counters["ratio"] = TO / TP;
}

double Value(int I) { return (I * 7919 % 100000) / 7.0 - 3000.0; }

void BM_FormatFloatVsSnprintf(benchmark::State& State) {
  RunPair(
      State, 1000, [](int I) { return FormatFloat(u"0.00", Value(I)); },
      [](int I) {
        char B[64];
        std::snprintf(B, sizeof B, "%.2f", Value(I));
        return std::string(B);
      });
}
BENCHMARK(BM_FormatFloatVsSnprintf);

// The same moments on both sides, made before the timing.
struct TMoments {
  std::vector<TDateTime> Dates;
  std::vector<std::tm> Tms;
  TMoments() {
    for (int I = 0; I < 1000; ++I) {
      Dates.push_back(EncodeDateTime(2000 + I % 30, 1 + I % 12, 1 + I % 28, I % 24, I % 60, (I * 7) % 60, 0));
      std::tm T{};
      T.tm_year = 100 + I % 30;
      T.tm_mon = I % 12;
      T.tm_mday = 1 + I % 28;
      T.tm_hour = I % 24;
      T.tm_min = I % 60;
      T.tm_sec = (I * 7) % 60;
      Tms.push_back(T);
    }
  }
};

void BM_FormatDateTimeVsStrftime(benchmark::State& State) {
  static const TMoments M;
  // Both sides take a format that is already in their own string type, as a caller keeps it.
  const String Format = u"yyyy-mm-dd hh:nn:ss";
  RunPair(
      State, 1000, [&](int I) { return FormatDateTime(Format, M.Dates[I]); },
      [](int I) {
        char B[64];
        std::strftime(B, sizeof B, "%Y-%m-%d %H:%M:%S", &M.Tms[I]);
        return std::string(B);
      });
}
BENCHMARK(BM_FormatDateTimeVsStrftime);

}  // namespace

BENCHMARK_MAIN();
