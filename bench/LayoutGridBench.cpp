// Scrolling a layout grid over 10,000 records (and over 1,000, to show how the cost grows with
// the record count) one record at a time, with a paint of the form per step, in each paint mode
// (direct, smooth, all records) at scene scale 1 and 2. Reports the time per step, the cells
// drawn per step and the peak bytes of cached images. The peer is a plain
// page renderer on the same canvas (Cairo underneath) that draws what the grid shows from scratch
// at each step through a data link of its own: every visible record's background, its edit's box
// and frame with the name in it, and the indicator on the current record; both sides must show the
// same records at the end, and the ratio of the grid's time to the peer's is reported.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "platform/bind/BindUnit.h"
#include "platform/data/MemDataSet.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

constexpr int Rows = 8;

// Microseconds of processor time of this thread: the machine may be shared, so both sides are
// timed by the work they do rather than by the wall clock.
double ThreadMicros() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e6 + static_cast<double>(T.tv_nsec) / 1e3;
}

// The grid, counting the cells it draws.
class TBenchGrid : public qv::TqvLayoutGrid {
 public:
  using TqvLayoutGrid::GetTopRecNo;
  using TqvLayoutGrid::TqvLayoutGrid;
  int64_t Draws = 0;
  void DrawPanel(TCanvas* Canvas, int32_t PanelIndex, qv::TqvLayoutGridDrawOptions DrawOptions) override {
    ++Draws;
    TqvLayoutGrid::DrawPanel(Canvas, PanelIndex, DrawOptions);
  }
};

// The names of the records in a data link's window, slot by slot.
std::vector<String> WindowNames(TDataLink* Link, TField* Name) {
  std::vector<String> Names;
  const int Saved = Link->ActiveRecord();
  for (int i = 0; i < Link->RecordCount(); ++i) {
    Link->SetActiveRecord(i);
    Names.push_back(Name->AsString());
  }
  Link->SetActiveRecord(Saved);
  return Names;
}

// The peer: the page drawn from scratch, per record a filled cell, an edit's box in its frame and
// the name in it; the indicator on the current record.
double PeerMicrosPerStep(TMemDataSet* Data, int Records, float Scale, std::vector<String>& Shown) {
  TDataLink Link;
  auto* Source = Create<TDataSource>(nullptr);
  Source->SetDataSet(Data);
  Link.SetDataSource(Source);
  Link.SetBufferCount(Rows);
  TField* Name = Data->FieldByName(u"Name");
  TBitmap Page(static_cast<int>(300 * Scale), static_cast<int>(400 * Scale));
  TBrush Back(TBrushKind::Solid, 0xFFF4F4F4), Box(TBrushKind::Solid, 0xFFFFFFFF), Mark(TBrushKind::Solid, 0xFF000000);
  TStrokeBrush Frame(TBrushKind::Solid, 0xFFA0A0A0);
  Data->First();
  const double Start = ThreadMicros();
  for (int Step = 1; Step < Records; ++Step) {
    Data->Next();
    TCanvas* C = Page.Canvas();
    C->BeginScene();
    C->SetMatrix(TMatrix::CreateScaling(Scale, Scale));
    C->Clear(0xFFFFFFFF);
    const int Saved = Link.ActiveRecord();
    for (int i = 0; i < Link.RecordCount(); ++i) {
      Link.SetActiveRecord(i);
      TRectF Cell(21, i * 50.0f, 300, i * 50.0f + 49);
      C->FillRect(Cell, 1, &Back);
      const TRectF Edit(31, Cell.Top + 10, 181, Cell.Top + 36);
      C->FillRect(Edit, 1, &Box);
      C->DrawRect(Edit, 0, 0, AllCorners, 1, &Frame);
      C->Fill()->SetColor(0xFF000000);
      C->FillText(TRectF(Edit.Left + 4, Edit.Top, Edit.Right - 4, Edit.Bottom), Name->AsString(), false, 1, {},
                  TTextAlign::Leading);
      if (i == Saved) {
        TPathData Arrow;
        const float Y = Cell.Top + 25;
        Arrow.MoveTo(TPointF(5, Y - 5));
        Arrow.LineTo(TPointF(13, Y));
        Arrow.LineTo(TPointF(5, Y + 5));
        Arrow.ClosePath();
        C->FillPath(&Arrow, 1, &Mark);
      }
    }
    Link.SetActiveRecord(Saved);
    C->EndScene();
  }
  const double End = ThreadMicros();
  Shown = WindowNames(&Link, Name);
  Link.SetDataSource(nullptr);
  Source->Free();
  return (End - Start) / (Records - 1);
}

void BM_LayoutGridScrollStep(benchmark::State& State) {
  const auto Mode = static_cast<qv::TqvPaintEfficiency>(State.range(0) == 2 ? 2 : 0);
  const bool Smooth = State.range(0) != 0;
  const float Scale = static_cast<float>(State.range(1));
  const int Records = static_cast<int>(State.range(2));
  InitializeUnit(Unit_UI());
  InitializeUnit(Unit_Bind());
  InitializeUnit(qv::Unit_qvLayoutGrid());
  TPlatformClock::SetManual();

  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 320, 420);
  Form->SetSceneScale(Scale);
  auto* Data = Create<TMemDataSet>(Form);
  Data->FieldDefs()->Add(u"Id", ftInteger);
  Data->FieldDefs()->Add(u"Name", ftString, 20);
  Data->CreateDataSet();
  for (int i = 1; i <= Records; ++i) Data->AppendRecord({Variant(i), Variant(u"Record " + IntToStr(i))});
  Data->First();
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Data);
  auto* G = Create<TBenchGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, 320, 420);
  G->SetRowCount(Rows);
  G->PaintOptions()->SetPaintEfficiency(Mode);
  G->PaintOptions()->SetSmoothScrolling(Smooth);
  auto* Edit = Create<TEdit>(Form);
  Edit->SetParent(G->RecordPanel());
  Edit->SetBounds(10, 10, 150, 26);
  auto* Bindings = Create<TBindingsList>(Form);
  auto* L = Create<TLinkControlToField>(Bindings);
  L->SetDataSource(Source);
  L->SetFieldName(u"Name");
  L->SetControl(Edit);
  L->SetActive(true);
  G->ApplyStyleLookup();
  G->SetBindSource(Source);
  TBitmap Picture;
  Form->PaintTo(&Picture);

  G->Draws = 0;
  int64_t Peak = G->CachedBitmapBytes();
  const double Start = ThreadMicros();
  for (auto _ : State) {
    Data->Next();
    Form->PaintTo(&Picture);
    Peak = std::max(Peak, G->CachedBitmapBytes());
  }
  const double End = ThreadMicros();
  const double Steps = static_cast<double>(State.iterations());
  State.counters["draws/step"] = static_cast<double>(G->Draws) / Steps;
  State.counters["peak bitmap bytes"] = static_cast<double>(Peak);

  // The grid shows the window of the data set's last records; the peer must show the same.
  TField* Name = Data->FieldByName(u"Name");
  std::vector<String> GridShows;
  if (G->LoadAllRecords()) {
    // Every record has a buffer of the grid's data link; the page starts at TopRecNo.
    const std::vector<String> All = WindowNames(G->DataLink(), Name);
    for (int i = G->GetTopRecNo(); i < G->GetTopRecNo() + Rows && i < static_cast<int>(All.size()); ++i)
      GridShows.push_back(All[i]);
  } else {
    GridShows = WindowNames(G->DataLink(), Name);
  }
  std::vector<String> PeerShows;
  // The grid lets go of the data set first, so that the peer's steps do not move its link too.
  G->SetBindSource(nullptr);
  const double PeerMicros = PeerMicrosPerStep(Data, Records, Scale, PeerShows);
  if (GridShows != PeerShows) State.SkipWithError("the grid and the peer show different records");
  const double GridMicros = (End - Start) / Steps;
  State.counters["grid us/step"] = GridMicros;
  State.counters["peer us/step"] = PeerMicros;
  State.counters["grid/peer"] = GridMicros / PeerMicros;
  Form->Free();
  TPlatformClock::SetReal();
  FinalizeUnits();
}

// Modes: 0 direct, 1 smooth, 2 all records; scales 1 and 2; 1,000 and 10,000 records. One
// iteration is one step, from the first record to the last.
BENCHMARK(BM_LayoutGridScrollStep)
    ->ArgsProduct({{0, 1, 2}, {1, 2}, {1000}})
    ->ArgNames({"mode", "scale", "records"})
    ->Iterations(1000 - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutGridScrollStep)
    ->ArgsProduct({{0, 1, 2}, {1, 2}, {10000}})
    ->ArgNames({"mode", "scale", "records"})
    ->Iterations(10000 - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
