// One frame of a drag-and-glide on a scroll box with 200 children: the pointer moves (a press,
// a step and a release, which starts the glide and the bounce), the platform clock advances one
// animation frame, the box realigns, and the form is painted. Reports the time per frame.
#include <benchmark/benchmark.h>

#include "platform/rtl/Clock.h"
#include "scrollgrid/qvLayouts.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

void BM_ScrollBoxDragGlideFrame(benchmark::State& State) {
  InitializeUnit(Unit_UI());
  TPlatformClock::SetManual();
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 400, 320);
  auto* Box = Create<qv::TqvScrollBox>(Form);
  Box->SetParent(Form);
  Box->SetBounds(0, 0, 400, 320);
  Box->SetStyleLookup(u"framedscrollboxstyle");
  Box->SetMouseTracking(true);
  // 200 children in two columns of 100 rows: 4000 pixels of content.
  for (int I = 0; I < 200; ++I) {
    auto* R = Create<TRectangle>(Form);
    R->SetBounds((I % 2) * 190.0f, (I / 2) * 40.0f, 180, 36);
    R->Fill()->SetColor(I % 3 ? 0xFFEAF2FB : 0xFFFFFFFF);
    R->SetParent(Box);
  }
  Box->ApplyStyleLookup();
  Box->Realign();
  Box->VScrollBar()->SetValue(1500);
  TBitmap Picture(400, 320);

  float Y = 200;
  float Step = -6;
  for (auto _ : State) {
    // Move the finger, alternating the direction now and then so that the content stays
    // inside its range.
    Box->MouseDown(mbLeft, {ssLeft}, 100, Y);
    Y += Step;
    Box->MouseMove({ssLeft}, 100, Y);
    Box->MouseUp(mbLeft, {}, 100, Y);
    if (Y < 80 || Y > 300) Step = -Step;
    TPlatformClock::Advance(16);
    Box->Realign();
    Form->PaintTo(&Picture);
  }
  State.counters["frames/s"] = benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
  State.counters["value"] = Box->VScrollBar()->Value();
  Form->Free();
  TPlatformClock::SetReal();
  FinalizeUnits();
}
BENCHMARK(BM_ScrollBoxDragGlideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
