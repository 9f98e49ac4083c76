// Typing date-times into the date/time edit, key by key (each key re-tokenizes its section and
// re-renders the text), 1,000 and 10,000 texts: a scaling benchmark, with no peer timed beside it
// (no other program types into a date/time edit the same way here). The typed values and texts
// are checked, untimed, against the samples and against ICU's formatting of the same values and
// its parse of that text. The counters give the edit's time per key and per text, and the time per
// key as a ratio to the 1,000-text run of the same process: each text costs the same whatever
// came before it, so the ratio should stay near 1.
#include <benchmark/benchmark.h>
#include <unicode/udat.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "datetime/qvDateTimePicker.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

struct TSample {
  TDateTime Value;
  String Keys;  // ddmmyyyyhhnn, as a person types it
};

std::vector<TSample> MakeSamples(int N) {
  std::vector<TSample> S;
  S.reserve(N);
  for (int I = 0; I < N; ++I) {
    const Word Day = static_cast<Word>(1 + I % 28), Month = static_cast<Word>(1 + (I / 28) % 12),
               Year = static_cast<Word>(1990 + I % 40), Hour = static_cast<Word>(I % 24),
               Minute = static_cast<Word>((I * 7) % 60);
    TSample X;
    X.Value = EncodeDate(Year, Month, Day) + EncodeTime(Hour, Minute, 0, 0);
    X.Keys = FormatDateTime(u"ddmmyyyyhhnn", X.Value);
    S.push_back(X);
  }
  return S;
}

constexpr double kUnixEpochDays = 25569;  // 1 Jan 1970 as a TDateTime
constexpr double kMsPerDay = 86400000.0;

std::map<int, double>& NsPerKey() {
  static std::map<int, double> M;
  return M;
}

void BM_TypeDateTimes(benchmark::State& State) {
  InitializeUnit(Unit_UI());
  InitializeUnit(qv::Unit_qvDateTimePicker());
  FormatSettings = TFormatSettings::Create();
  TPlatformClock::SetManual(EncodeDate(2024, 3, 15) + 0.5);
  const int N = static_cast<int>(State.range(0));
  const std::vector<TSample> Samples = MakeSamples(N);

  auto* Form = Create<TForm>(nullptr);
  auto* E = Create<qv::TqvCalendarEdit>(Form);
  E->SetParent(Form);
  E->SetDataType(qv::qvDTEdtDateTime);
  E->SetDisplayFormat(u"dd/mm/yyyy hh:nn");

  UErrorCode Status = U_ZERO_ERROR;
  const String Pattern = u"dd/MM/yyyy HH:mm";
  UDateFormat* Icu = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US", u"UTC", -1,
                               reinterpret_cast<const UChar*>(Pattern.c_str()), -1, &Status);
  if (U_FAILURE(Status)) {
    State.SkipWithError("ICU date format not available");
    return;
  }

  double EditSeconds = 0;
  int64_t Keys = 0, Texts = 0;
  for (auto _ : State) {
    std::vector<String> EditTexts(N), IcuTexts(N);
    std::vector<TDateTime> EditValues(N), IcuValues(N);
    auto T0 = std::chrono::steady_clock::now();
    for (int I = 0; I < N; ++I) {
      E->SetDateTime(0);
      for (Char C : Samples[I].Keys) {
        Word K = 0;
        Char Ch = C;
        E->KeyDown(K, Ch, {});
      }
      EditValues[I] = E->DateTime();
      EditTexts[I] = E->Text();
    }
    auto T1 = std::chrono::steady_clock::now();
    EditSeconds += std::chrono::duration<double>(T1 - T0).count();
    // The check, untimed: ICU formats each value and parses its text back.
    for (int I = 0; I < N; ++I) {
      const UDate At = std::round((Samples[I].Value - kUnixEpochDays) * kMsPerDay);
      UChar Buf[64];
      UErrorCode S = U_ZERO_ERROR;
      const int32_t Len = udat_format(Icu, At, Buf, 64, nullptr, &S);
      IcuTexts[I] = String(reinterpret_cast<const char16_t*>(Buf), static_cast<size_t>(Len));
      int32_t Pos = 0;
      const UDate Back = udat_parse(Icu, Buf, Len, &Pos, &S);
      IcuValues[I] = Back / kMsPerDay + kUnixEpochDays;
    }
    Keys += static_cast<int64_t>(N) * 12;
    Texts += N;
    for (int I = 0; I < N; ++I)
      if (EditTexts[I] != IcuTexts[I] || std::abs(EditValues[I] - IcuValues[I]) > 1e-7 ||
          std::abs(EditValues[I] - Samples[I].Value) > 1e-7) {
        State.SkipWithError("the typed value or text is not the expected one");
        break;
      }
  }
  const double PerKey = EditSeconds * 1e9 / static_cast<double>(Keys);
  NsPerKey()[N] = PerKey;
  State.counters["edit_ns_per_key"] = PerKey;
  State.counters["edit_us_per_text"] = EditSeconds * 1e6 / static_cast<double>(Texts);
  if (auto It = NsPerKey().find(1000); It != NsPerKey().end()) State.counters["per_key_ratio_to_1000"] = PerKey / It->second;
  udat_close(Icu);
  Form->Free();
  TPlatformClock::SetReal();
}

}  // namespace

BENCHMARK(BM_TypeDateTimes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
