// One scroll-and-paint frame of a scroll box with 50 children against the same box with 800:
// the children beyond the viewport must cost next to nothing. Both boxes show the same rows at
// the same scroll positions (the bars hidden), so their pictures are compared pixel for pixel
// each round; the report gives each side's frame time and the ratio 800 / 50. One sweep down and
// back runs untimed first, so that both boxes have styled the rows they show and made their paint
// indexes; each frame is timed by the processor time of this thread, the machine being shared.
#include <benchmark/benchmark.h>

#include <ctime>

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

double ThreadMicros() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e6 + static_cast<double>(T.tv_nsec) / 1e3;
}

struct TScene {
  TForm* Form;
  TScrollBox* Box;
  explicit TScene(int Children) {
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 320);
    Box = Create<TScrollBox>(Form);
    Box->SetParent(Form);
    Box->SetBounds(0, 0, 400, 320);
    Box->SetShowScrollBars(false);
    // Two columns of rows 40 pixels apart, each row a rectangle with a label on it.
    for (int I = 0; I < Children; ++I) {
      auto* R = Create<TRectangle>(Form);
      R->SetBounds((I % 2) * 190.0f, (I / 2) * 40.0f, 180, 36);
      R->Fill()->SetColor(I % 3 ? 0xFFEAF2FB : 0xFFFFFFFF);
      R->SetParent(Box);
      auto* L = Create<TLabel>(Form);
      L->SetText(u"Row " + IntToStr(I / 2));
      L->SetBounds(8, 8, 100, 20);
      L->SetParent(R);
    }
    Box->Realign();
  }
  ~TScene() { Form->Free(); }
  // Scrolls to Y and paints the form.
  double Frame(float Y, TBitmap& Picture) {
    const double Start = ThreadMicros();
    Box->SetViewportPosition({0, Y});
    Form->PaintTo(&Picture);
    return ThreadMicros() - Start;
  }
};

bool SamePixels(const TBitmap& A, const TBitmap& B) {
  for (int Y = 0; Y < A.Height(); ++Y)
    for (int X = 0; X < A.Width(); ++X)
      if (A.GetPixel(X, Y) != B.GetPixel(X, Y)) return false;
  return true;
}

void BM_ScrollBoxFrame50vs800(benchmark::State& State) {
  InitializeUnit(Unit_UI());
  {
    TScene Small(50), Large(800);
    TBitmap PS(400, 320), PL(400, 320);
    for (float Y = 0; Y <= 600; Y += 7) {
      Small.Frame(Y, PS);
      Large.Frame(Y, PL);
    }
    double TS = 0, TL = 0;
    float Y = 0, Step = 7;
    bool Same = true;
    int Round = 0;
    for (auto _ : State) {
      // The order of the sides alternates, so neither always runs on a warm cache.
      if (Round++ % 2) {
        TS += Small.Frame(Y, PS);
        TL += Large.Frame(Y, PL);
      } else {
        TL += Large.Frame(Y, PL);
        TS += Small.Frame(Y, PS);
      }
      Same = Same && SamePixels(PS, PL);
      Y += Step;
      if (Y < 0 || Y > 600) Step = -Step;
    }
    if (!Same) State.SkipWithError("the two boxes painted different pictures");
    const double N = static_cast<double>(State.iterations());
    State.counters["us/frame_50"] = TS / N;
    State.counters["us/frame_800"] = TL / N;
    State.counters["ratio_800_to_50"] = TL / TS;
  }
  FinalizeUnits();
}
BENCHMARK(BM_ScrollBoxFrame50vs800)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
