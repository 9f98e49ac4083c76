// The benchmarks' reporter: prints the usual table and keeps each benchmark's time per iteration
// (the fastest repetition with --benchmark_repetitions) and one counter if asked, so that a
// benchmark can print the ratio of each pair after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qvbench {

class TTimesReporter : public benchmark::ConsoleReporter {
 public:
  enum class TClock { Real, Cpu };
  explicit TTimesReporter(TClock Clock = TClock::Real, std::string Counter = {})
      : FClock(Clock), FCounter(std::move(Counter)) {}

  // By benchmark name without a "/real_time" suffix.
  std::map<std::string, double> Times;
  std::map<std::string, double> Counters;  // the counter named at construction

  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      if (R.run_type != Run::RT_Iteration || R.error_occurred) continue;
      std::string Name = R.benchmark_name();
      if (const size_t At = Name.find("/real_time"); At != std::string::npos) Name.erase(At);
      const double T = FClock == TClock::Real ? R.GetAdjustedRealTime() : R.GetAdjustedCPUTime();
      auto [It, Fresh] = Times.emplace(Name, T);
      if (!Fresh) It->second = std::min(It->second, T);
      if (!FCounter.empty())
        if (auto C = R.counters.find(FCounter); C != R.counters.end()) Counters[Name] = C->second;
    }
  }

 private:
  TClock FClock;
  std::string FCounter;
};

}  // namespace qvbench
