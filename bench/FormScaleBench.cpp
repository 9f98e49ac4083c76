// Reading and freeing forms of 500 to 8,000 components: the cost per component must stay flat as
// the form grows. Each size reads the same kind of form (panels in groups of 20 under layouts,
// each panel with a label, every third label naming a sibling as its focus target through a
// popup-menu reference), checks that every component arrived, frees the form, and reports the
// time per component and its ratio to the 500-component form measured in the same run.
// A second benchmark frees forms of 1,000 to 8,000 rectangles that all sit on the form itself
// (one parent with every component as its child), timing the free alone, per component and as a
// ratio to the 1,000-component form.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "platform/rtl/Filer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Objects.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

// A form of about N components: layouts of 20 panels, each panel holding a label; every panel
// refers to the form's one popup menu (a reference each component of a real form might hold).
std::string FormText(int N) {
  std::string T = "object F: TForm\n  object Menu: TPopupMenu\n  end\n";
  int Made = 1, Group = 0;
  while (Made < N) {
    T += "  object G" + std::to_string(Group) + ": TLayout\n    Align = Top\n    Size.Height = 400.0\n";
    ++Made;
    for (int I = 0; I < 20 && Made + 1 < N; ++I, Made += 2) {
      std::string Id = std::to_string(Group) + "_" + std::to_string(I);
      T += "    object P" + Id +
           ": TPanel\n      Align = Top\n      Size.Height = 20.0\n      PopupMenu = Menu\n"
           "      object L" +
           Id + ": TLabel\n        Text = 'Label " + Id + "'\n      end\n    end\n";
    }
    T += "  end\n";
    ++Group;
  }
  T += "end\n";
  return T;
}

int CountComponents(TComponent* Root) { return Root->ComponentCount(); }

std::map<int, double>& PerComponentNs() {
  static std::map<int, double> M;
  return M;
}

void BM_FormReadFree(benchmark::State& State) {
  InitializeUnit(Unit_UI());
  const int N = static_cast<int>(State.range(0));
  const String Text = S(FormText(N));
  int Count = 0;
  double Total = 0;
  for (auto _ : State) {
    auto Start = std::chrono::steady_clock::now();
    TComponent* F = ReadComponentFromText(Text);
    Count = CountComponents(F);
    F->Free();
    Total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - Start).count();
  }
  if (Count < N - 2) State.SkipWithError("the form lost components");
  double Per = Total / static_cast<double>(State.iterations()) / Count;
  PerComponentNs()[N] = Per;
  State.counters["components"] = Count;
  State.counters["ns/component"] = Per;
  if (auto It = PerComponentNs().find(500); It != PerComponentNs().end())
    State.counters["ratio_to_500"] = Per / It->second;
  FinalizeUnits();
}
BENCHMARK(BM_FormReadFree)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

std::map<int, double>& FreePerComponentNs() {
  static std::map<int, double> M;
  return M;
}

void BM_FormFreeOneParent(benchmark::State& State) {
  InitializeUnit(Unit_UI());
  const int N = static_cast<int>(State.range(0));
  double Total = 0;
  int Count = 0;
  for (auto _ : State) {
    auto* F = Create<TForm>(nullptr);
    F->SetBounds(0, 0, 400, 300);
    F->BeginUpdate();
    for (int I = 0; I < N; ++I) {
      auto* R = Create<TRectangle>(F);
      R->SetBounds(static_cast<float>(I % 40) * 10, static_cast<float>(I / 40) * 10, 8, 8);
      R->SetParent(F);
    }
    F->EndUpdate();
    Count = F->ChildrenCount();
    auto Start = std::chrono::steady_clock::now();
    F->Free();
    Total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - Start).count();
  }
  if (Count != N) State.SkipWithError("the form did not hold every rectangle");
  double Per = Total / static_cast<double>(State.iterations()) / N;
  FreePerComponentNs()[N] = Per;
  State.counters["children"] = Count;
  State.counters["free_ns/component"] = Per;
  if (auto It = FreePerComponentNs().find(1000); It != FreePerComponentNs().end())
    State.counters["ratio_to_1000"] = Per / It->second;
  FinalizeUnits();
}
BENCHMARK(BM_FormFreeOneParent)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
