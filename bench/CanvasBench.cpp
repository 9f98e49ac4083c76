// Composing a page of cached row bitmaps, as the layout grid paints a screen: every row image
// (device pixels, one cell plus a 2-pixel margin, scaled) is drawn back at logical size onto a
// canvas whose matrix carries the scene scale. Measured through TCanvas::DrawBitmap and, in the
// same run, with the same composition in plain Cairo calls onto a second target; the ratio is the
// wrapper's overhead. The two sides alternate which goes first, and their pictures must match.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/ui/Graphics.h"

using namespace fmx;

namespace {

constexpr float PageWidth = 360, PageHeight = 640, RowHeight = 32;
constexpr int Rows = static_cast<int>(PageHeight / RowHeight);

// The page at one scale: the target bitmap and the cached rows, each with something drawn on it.
struct TPage {
  float Scale;
  std::unique_ptr<TBitmap> Target;       // composed through TCanvas
  std::unique_ptr<TBitmap> CairoTarget;  // composed in plain Cairo
  std::vector<std::unique_ptr<TBitmap>> RowBitmaps;

  explicit TPage(float AScale) : Scale(AScale) {
    Target = std::make_unique<TBitmap>(static_cast<int>(PageWidth * Scale), static_cast<int>(PageHeight * Scale));
    Target->SetBitmapScale(Scale);
    CairoTarget = std::make_unique<TBitmap>(Target->Width(), Target->Height());
    CairoTarget->SetBitmapScale(Scale);
    for (int I = 0; I < Rows; ++I) {
      auto B = std::make_unique<TBitmap>(static_cast<int>((PageWidth + 2) * Scale),
                                         static_cast<int>((RowHeight + 2) * Scale));
      B->SetBitmapScale(Scale);
      TCanvas* C = B->Canvas();
      C->BeginScene();
      C->Clear(I % 2 ? TAlphaColors::White : TAlphaColors::Whitesmoke);
      C->Fill()->SetColor(TAlphaColors::Steelblue);
      C->FillRect(TRectF(4 * Scale, 4 * Scale, 40 * Scale, 28 * Scale), 4 * Scale, 4 * Scale, AllCorners, 1);
      C->Stroke()->SetColor(TAlphaColors::Gray);
      C->DrawLine({0, (RowHeight + 1) * Scale}, {(PageWidth + 2) * Scale, (RowHeight + 1) * Scale}, 1);
      C->EndScene();
      RowBitmaps.push_back(std::move(B));
    }
  }

  TRectF RowDst(int I) const { return {0, I * RowHeight, PageWidth, (I + 1) * RowHeight}; }
  // The source in device pixels: the logical destination size times the scale.
  TRectF RowSrc(int I) const { return {0, 0, RowDst(I).Width() * Scale, RowDst(I).Height() * Scale}; }

  void ComposeWithCanvas() {
    TCanvas* C = Target->Canvas();
    if (!C->BeginScene()) return;
    C->SetMatrix(TMatrix::CreateScaling(Scale, Scale));
    for (int I = 0; I < Rows; ++I) C->DrawBitmap(RowBitmaps[I].get(), RowSrc(I), RowDst(I), 1, false);
    C->EndScene();
  }

  void ComposeWithCairo() {
    auto* Surface = static_cast<cairo_surface_t*>(CairoTarget->NativeSurface());
    cairo_t* Cr = cairo_create(Surface);
    cairo_scale(Cr, Scale, Scale);
    for (int I = 0; I < Rows; ++I) {
      TRectF Dst = RowDst(I), Src = RowSrc(I);
      cairo_save(Cr);
      cairo_rectangle(Cr, Dst.Left, Dst.Top, Dst.Width(), Dst.Height());
      cairo_clip(Cr);
      cairo_translate(Cr, Dst.Left, Dst.Top);
      cairo_scale(Cr, Dst.Width() / Src.Width(), Dst.Height() / Src.Height());
      cairo_set_source_surface(Cr, static_cast<cairo_surface_t*>(RowBitmaps[I]->NativeSurface()), -Src.Left, -Src.Top);
      cairo_pattern_set_filter(cairo_get_source(Cr), CAIRO_FILTER_BILINEAR);
      cairo_pattern_set_extend(cairo_get_source(Cr), CAIRO_EXTEND_PAD);
      cairo_paint(Cr);
      cairo_restore(Cr);
    }
    cairo_destroy(Cr);
    cairo_surface_flush(Surface);
  }
};

// The largest difference of one colour channel between the two targets.
int MaxChannelDifference(const TBitmap& A, const TBitmap& B) {
  int Max = 0;
  for (int Y = 0; Y < A.Height(); ++Y)
    for (int X = 0; X < A.Width(); ++X) {
      TAlphaColor P = A.GetPixel(X, Y), Q = B.GetPixel(X, Y);
      for (int Shift = 0; Shift < 32; Shift += 8)
        Max = std::max(Max, std::abs(static_cast<int>((P >> Shift) & 0xFF) - static_cast<int>((Q >> Shift) & 0xFF)));
    }
  return Max;
}

// Both compositions in every iteration, timed apart, in alternating order: counters give the
// time of each per page and their ratio. The pictures are compared once the timing is done.
void BM_ComposePage(benchmark::State& State) {
  TPage Page(static_cast<float>(State.range(0)));
  using Clock = std::chrono::steady_clock;
  double CanvasSeconds = 0, CairoSeconds = 0;
  bool CanvasFirst = true;
  for (auto _ : State) {
    auto Canvas = [&] {
      auto T0 = Clock::now();
      Page.ComposeWithCanvas();
      CanvasSeconds += std::chrono::duration<double>(Clock::now() - T0).count();
    };
    auto Cairo = [&] {
      auto T0 = Clock::now();
      Page.ComposeWithCairo();
      CairoSeconds += std::chrono::duration<double>(Clock::now() - T0).count();
    };
    if (CanvasFirst) {
      Canvas();
      Cairo();
    } else {
      Cairo();
      Canvas();
    }
    CanvasFirst = !CanvasFirst;
    benchmark::DoNotOptimize(Page.Target->NativeSurface());
  }
  // Rounding of the two paths may differ by a step; anything more is a different picture.
  int Diff = MaxChannelDifference(*Page.Target, *Page.CairoTarget);
  State.counters["max_channel_difference"] = Diff;
  if (Diff > 2) State.SkipWithError("the canvas and Cairo pictures differ");
  double N = static_cast<double>(State.iterations());
  State.counters["canvas_us_per_page"] = CanvasSeconds / N * 1e6;
  State.counters["cairo_us_per_page"] = CairoSeconds / N * 1e6;
  State.counters["overhead_ratio"] = CairoSeconds > 0 ? CanvasSeconds / CairoSeconds : 0;
  State.counters["rows_per_page"] = Rows;
}
BENCHMARK(BM_ComposePage)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMicrosecond);

// Each composition alone, for the usual timing columns.
void BM_CanvasDrawBitmapPage(benchmark::State& State) {
  TPage Page(static_cast<float>(State.range(0)));
  for (auto _ : State) Page.ComposeWithCanvas();
  State.SetItemsProcessed(State.iterations() * Rows);
}
BENCHMARK(BM_CanvasDrawBitmapPage)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMicrosecond);

void BM_CairoPage(benchmark::State& State) {
  TPage Page(static_cast<float>(State.range(0)));
  for (auto _ : State) Page.ComposeWithCairo();
  State.SetItemsProcessed(State.iterations() * Rows);
}
BENCHMARK(BM_CairoPage)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
