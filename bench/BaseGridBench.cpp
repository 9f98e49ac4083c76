// Scrolling the base grid to its last rows and back, at 1,000 and 1,000,000 rows: the scroll
// command "to the last position" finds the largest top row that still shows the last row wholly
// and moves the top-left cell there (MoveTopLeft, with its scroll-position update and repaint),
// then MoveTopLeft returns to the first row. The same answer is computed in the same run by a
// plain loop over a vector of the row heights; both sides must agree, and the counters give the
// time per move of each and their ratio. The time per move must not grow with the row count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Clock.h"
#include "scrollgrid/qvBaseGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

// A concrete grid that paints nothing and publishes the moves.
class TBenchGrid : public qv::TqvCustomBaseGrid {
  QV_CLASS(TBenchGrid, qv::TqvCustomBaseGrid)
  using TqvCustomBaseGrid::FixedRows;
  using TqvCustomBaseGrid::LeftCol;
  using TqvCustomBaseGrid::ModifyScrollBar;
  using TqvCustomBaseGrid::MoveTopLeft;
  using TqvCustomBaseGrid::SetRowCount;
  using TqvCustomBaseGrid::SetRowHeights;
  using TqvCustomBaseGrid::TopRow;
  using TqvCustomBaseGrid::TqvCustomBaseGrid;

 protected:
  void PaintToCanvas(TCanvas*, int32_t) override {}
  void DrawCell(int32_t, int32_t, const TRectF&, qv::TGridDrawState, TCanvas*) override {}
  void UpdateSelection(bool) override {}
};

// The plain computation: the smallest top row with which the last row is wholly shown, walking
// back from the last row until the rows fill the space after the fixed rows.
int32_t PlainLastTopRow(const std::vector<int32_t>& Heights, int32_t FixedRows, double Extent, double LineWidth) {
  double FixedBoundary = 0;
  for (int32_t I = 0; I < FixedRows; ++I) FixedBoundary += Heights[I] + LineWidth;
  int32_t Last = static_cast<int32_t>(Heights.size()) - 1;
  int32_t Result = Last;
  double Line = Extent + LineWidth;
  for (int32_t I = Last; I >= FixedRows; --I) {
    if (Heights[I] <= 0) continue;
    Line -= Heights[I] + LineWidth;
    if (Line < FixedBoundary) break;
    Result = I;
  }
  return Result;
}

void BM_BaseGridScrollToEnd(benchmark::State& State) {
  const int32_t Rows = static_cast<int32_t>(State.range(0));
  InitializeUnit(Unit_UI());
  TPlatformClock::SetManual();
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 400, 320);
  auto* Grid = Create<TBenchGrid>(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(0, 0, 400, 320);
  Grid->SetStyleLookup(u"gridstyle");
  Grid->ApplyStyleLookup();
  Grid->SetRowCount(Rows);
  // Rows of several heights near the end, so that the answer depends on them.
  std::vector<int32_t> Heights(static_cast<size_t>(Rows), Grid->DefaultRowHeight());
  for (int32_t I = Rows - 12; I < Rows; ++I) {
    int32_t H = 14 + (I % 5) * 9;
    Grid->SetRowHeights(I, static_cast<float>(H));
    Heights[static_cast<size_t>(I)] = H;
  }
  const double Extent = static_cast<double>(static_cast<int32_t>(Grid->ClientHeight() + 0.5f));

  double GridSeconds = 0, PlainSeconds = 0;
  int32_t GridAnswer = 0, PlainAnswer = 0;
  for (auto _ : State) {
    auto T0 = std::chrono::steady_clock::now();
    Grid->ModifyScrollBar(1, 7, 0, false);
    GridAnswer = Grid->TopRow();
    Grid->MoveTopLeft(Grid->LeftCol(), Grid->FixedRows());
    auto T1 = std::chrono::steady_clock::now();
    PlainAnswer = PlainLastTopRow(Heights, Grid->FixedRows(), Extent, 1);
    benchmark::DoNotOptimize(PlainAnswer);
    auto T2 = std::chrono::steady_clock::now();
    GridSeconds += std::chrono::duration<double>(T1 - T0).count();
    PlainSeconds += std::chrono::duration<double>(T2 - T1).count();
  }
  if (GridAnswer != PlainAnswer) State.SkipWithError("the grid and the plain computation disagree on the last top row");
  double Moves = 2.0 * static_cast<double>(State.iterations());
  State.counters["rows"] = Rows;
  State.counters["last_top_row"] = GridAnswer;
  State.counters["grid_us_per_move"] = GridSeconds / Moves * 1e6;
  State.counters["plain_us_per_move"] = PlainSeconds / Moves * 1e6;
  State.counters["grid_to_plain_ratio"] = PlainSeconds > 0 ? GridSeconds / PlainSeconds : 0;
  Form->Free();
  TPlatformClock::SetReal();
  FinalizeUnits();
}
BENCHMARK(BM_BaseGridScrollToEnd)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

QV_REGISTER_CLASS_NOPROPS(TBenchGrid)

}  // namespace

BENCHMARK_MAIN();
