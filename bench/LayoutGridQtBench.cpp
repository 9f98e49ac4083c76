// The layout grid beside a Qt list view on the offscreen platform, over data sets of 10^3 to 10^6
// records. Each cell of the grid shows an edit bound to the record's name (a frame and a text),
// a label bound to its number, a fixed caption and, on the current record, the indicator; the
// Qt delegate paints the same per row. Both sides take the same steps from the same record (one
// record, or a page of records as the page keys move) with a paint per step and must show the
// same records at the end; the time per step of each side and their ratio are reported per size,
// so that how a step's cost grows with the data set shows beside the peer's. All-records mode
// is timed the same way beside window mode.
//
// A second benchmark moves the data set 10,000 times without a paint under a bound grid, in
// every paint mode, and reports the bytes of cached images and the growth of the process after
// 1,000 and after 10,000 moves: both must stay flat in the number of moves.
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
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
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

constexpr int Rows = 8;
constexpr int Width = 320, Height = 420;
constexpr int RowHeight = Height / Rows;
constexpr int Indicator = 20;  // the grid's indicator column

// Steps per run, the same at every size: one-record steps, and page steps of a page each.
constexpr int RowSteps = 400;
constexpr int PageSteps = 40;
// Each side walks its steps this many times from the start record; the fastest walk counts, so
// that a busy machine's interruptions stay out of the figures.
constexpr int Rounds = 5;

// The record the steps start from: far from both ends, so that a large data set is walked where
// its size could show.
int StartRecord(int Records) { return Records / 2 - (RowSteps + PageSteps * Rows) / 2; }

// Microseconds of processor time of this thread: the machine may be shared, so both sides are
// timed by the work they do rather than by the wall clock.
double ThreadMicros() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e6 + static_cast<double>(T.tv_nsec) / 1e3;
}

QString NameOf(int Record) { return QStringLiteral("Record %1").arg(Record); }

// Paints a row as the grid's cell shows it: the cell's fill beside the indicator column, the
// indicator on the current row, an edit's frame and text (the name), a label with the record's
// number and a fixed caption.
class TRowDelegate : public QStyledItemDelegate {
 public:
  int CurrentRow = -1;
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QRect R = Option.rect;
    const bool Current = Index.row() == CurrentRow;
    if (Current) P->fillRect(R.adjusted(Indicator + 1, 0, 0, -1), QColor(0xF0, 0xF0, 0xF0));
    P->setPen(QColor(0x70, 0x70, 0x70));
    P->drawLine(R.left(), R.bottom(), R.right(), R.bottom());
    P->drawLine(R.left() + Indicator, R.top(), R.left() + Indicator, R.bottom());
    if (Current) {
      // The indicator: a small triangle in the indicator column.
      QPainterPath Arrow;
      const int Y = R.top() + RowHeight / 2 + 1;
      Arrow.moveTo(5, Y - 5);
      Arrow.lineTo(13, Y);
      Arrow.lineTo(5, Y + 5);
      Arrow.closeSubpath();
      P->fillPath(Arrow, Qt::black);
    }
    // The edit: a white box in a grey frame, and its text.
    P->setPen(QColor(0xA0, 0xA0, 0xA0));
    P->setBrush(Qt::white);
    P->drawRect(QRect(R.left() + Indicator + 11, R.top() + 10, 150, 26));
    P->setPen(Qt::black);
    const QString Name = Index.data().toString();
    P->drawText(QRect(R.left() + Indicator + 15, R.top() + 10, 142, 26), Qt::AlignLeft | Qt::AlignVCenter, Name);
    // The number's label and the caption.
    P->drawText(QRect(R.left() + Indicator + 171, R.top() + 10, 60, 26), Qt::AlignLeft | Qt::AlignVCenter, Name.mid(7));
    P->drawText(QRect(R.left() + Indicator + 241, R.top() + 10, 60, 26), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("Item"));
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(Width, RowHeight); }
};

QApplication& App() {
  static int Argc = 1;
  static char Name[] = "bench";
  static char* Argv[] = {Name, nullptr};
  static std::unique_ptr<QApplication> A = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(Argc, Argv);
  }();
  return *A;
}

// The Qt peer: the current row moved by Step rows Count times from the start record (the view
// keeps it on the page, scrolling as little as it can) and the viewport rendered each time;
// Shown takes the names of the rows wholly on the last page.
double QtMicrosPerStep(int Records, int Step, int Count, std::vector<std::string>& Shown) {
  App();
  QStringList Names;
  Names.reserve(Records);
  for (int i = 1; i <= Records; ++i) Names << NameOf(i);
  QStringListModel Model(Names);
  QListView View;
  TRowDelegate Delegate;
  View.setItemDelegate(&Delegate);
  View.setModel(&Model);
  View.setUniformItemSizes(true);
  View.setFrameShape(QFrame::NoFrame);  // the whole height holds rows, as in the grid
  View.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  View.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  View.resize(Width, Height);
  View.show();
  QImage Page(View.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  double Best = 1e300;
  int Current = 0;
  for (int Round = 0; Round < Rounds; ++Round) {
    Current = StartRecord(Records) - 1;
    Delegate.CurrentRow = Current;
    View.scrollToTop();
    View.setCurrentIndex(Model.index(Current, 0));
    View.scrollTo(Model.index(Current, 0));
    View.viewport()->render(&Page);
    const double Start = ThreadMicros();
    for (int i = 0; i < Count; ++i) {
      Current += Step;
      Delegate.CurrentRow = Current;
      View.setCurrentIndex(Model.index(Current, 0));
      View.scrollTo(Model.index(Current, 0));
      Page.fill(Qt::white);
      View.viewport()->render(&Page);
    }
    Best = std::min(Best, ThreadMicros() - Start);
  }
  if (const char* Dir = std::getenv("QV_BENCH_PICTURES")) Page.save(QString::fromUtf8(Dir) + "/qt.png");
  // The rows wholly in view, as the grid's page holds them (a partly shown row below is not).
  for (int y = 1; y + RowHeight - 1 <= View.viewport()->height(); y += RowHeight) {
    const QModelIndex I = View.indexAt(QPoint(40, y));
    if (I.isValid()) Shown.push_back(I.data().toString().toStdString());
  }
  return Best / Count;
}

// A form with a layout grid of 8 rows over Records records; the panel holds an edit bound to the
// name, a label bound to the number and a fixed caption.
struct TGridRig {
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  qv::TqvLayoutGrid* Grid = nullptr;
  TBitmap Picture;

  TGridRig(int Records, qv::TqvPaintEfficiency Mode, bool Smooth) {
    InitializeUnit(Unit_UI());
    InitializeUnit(Unit_Bind());
    InitializeUnit(qv::Unit_qvLayoutGrid());
    TPlatformClock::SetManual();
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, Width, Height);
    Data = Create<TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"Id", ftInteger);
    Data->FieldDefs()->Add(u"Name", ftString, 20);
    Data->CreateDataSet();
    Data->DisableControls();
    for (int i = 1; i <= Records; ++i) Data->AppendRecord({Variant(i), Variant(u"Record " + IntToStr(i))});
    Data->EnableControls();
    Data->First();
    auto* Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Data);
    Grid = Create<qv::TqvLayoutGrid>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, Width, Height);
    Grid->SetRowCount(Rows);
    Grid->PaintOptions()->SetPaintEfficiency(Mode);
    Grid->PaintOptions()->SetSmoothScrolling(Smooth);
    auto* Edit = Create<TEdit>(Form);
    Edit->SetParent(Grid->RecordPanel());
    Edit->SetBounds(10, 10, 150, 26);
    auto* Number = Create<TLabel>(Form);
    Number->SetParent(Grid->RecordPanel());
    Number->SetBounds(170, 10, 60, 26);
    auto* Caption = Create<TLabel>(Form);
    Caption->SetParent(Grid->RecordPanel());
    Caption->SetBounds(240, 10, 60, 26);
    Caption->SetText(u"Item");
    auto* Bindings = Create<TBindingsList>(Form);
    auto* L = Create<TLinkControlToField>(Bindings);
    L->SetDataSource(Source);
    L->SetFieldName(u"Name");
    L->SetControl(Edit);
    L->SetActive(true);
    auto* N = Create<TLinkPropertyToField>(Bindings);
    N->SetDataSource(Source);
    N->SetFieldName(u"Id");
    N->SetComponent(Number);
    N->SetComponentProperty(u"Text");
    N->SetActive(true);
    Grid->ApplyStyleLookup();
    Grid->SetBindSource(Source);
    Data->MoveBy(StartRecord(Records) - 1);
    Form->PaintTo(&Picture);
  }
  ~TGridRig() {
    Form->Free();
    TPlatformClock::SetReal();
    FinalizeUnits();
  }
  // The names of the records on the grid's page, cell by cell.
  std::vector<std::string> PageNames() {
    std::vector<std::string> Names;
    TField* Name = Data->FieldByName(u"Name");
    TDataLink* Link = Grid->DataLink();
    const int Saved = Link->ActiveRecord();
    int First = 0, Count = Link->RecordCount();
    if (Grid->LoadAllRecords()) {
      // Every record has a buffer; the page starts at the grid's top record.
      First = Data->RecNo() - 1 - Grid->RelativeActiveRow();
      Count = std::min(Count, First + Rows);
    }
    for (int i = First; i < Count; ++i) {
      Link->SetActiveRecord(i);
      Names.push_back(StringToUtf8(Name->AsString()));
    }
    Link->SetActiveRecord(Saved);
    return Names;
  }
};

std::string Join(const std::vector<std::string>& Names) {
  std::string S;
  for (const auto& N : Names) S += " " + N;
  return S;
}

// Mode 0 direct, 1 smooth, 2 all records (smooth); the step in records (1 or a page); records.
void BM_LayoutGridBesideQtListView(benchmark::State& State) {
  const int ModeArg = static_cast<int>(State.range(0));
  const int Step = static_cast<int>(State.range(1));
  const int Records = static_cast<int>(State.range(2));
  const int Count = Step == 1 ? RowSteps : PageSteps;
  const auto Mode = ModeArg == 2 ? qv::qvpeLoadAllRecordBuffers : qv::qvpeDefault;
  std::vector<std::string> GridShows;
  double GridMicros = 0;
  {
    TGridRig Rig(Records, Mode, ModeArg != 0);
    double Best = 1e300;
    for (auto _ : State) {
      for (int Round = 0; Round < Rounds; ++Round) {
        if (Round > 0) {
          // Back to where the first walk started, the page as it was.
          Rig.Data->MoveBy(-Rig.Data->RecNo());
          Rig.Data->MoveBy(StartRecord(Records) - 1);
          Rig.Form->PaintTo(&Rig.Picture);
        }
        const double Start = ThreadMicros();
        for (int i = 0; i < Count; ++i) {
          if (Step == 1) {
            Rig.Data->Next();
          } else {
            // The page key.
            Word Key = vkNext;
            Char C = 0;
            Rig.Grid->KeyDown(Key, C, {});
          }
          Rig.Form->PaintTo(&Rig.Picture);
        }
        Best = std::min(Best, ThreadMicros() - Start);
      }
    }
    GridMicros = Best / Count;
    GridShows = Rig.PageNames();
    if (const char* Dir = std::getenv("QV_BENCH_PICTURES"))
      Rig.Picture.SaveToFile(Utf8ToString(std::string(Dir) + "/grid-" + std::to_string(ModeArg) + ".png"));
  }
  std::vector<std::string> QtShows;
  const double QtMicros = QtMicrosPerStep(Records, Step, Count, QtShows);
  if (GridShows != QtShows)
    State.SkipWithError(
        ("the grid and the Qt list view show different records: grid:" + Join(GridShows) + " / qt:" + Join(QtShows))
            .c_str());
  State.counters["grid us/step"] = GridMicros;
  State.counters["qt us/step"] = QtMicros;
  State.counters["grid/qt"] = GridMicros / QtMicros;
}

// One run walks the steps once: each iteration starts from the same record.
BENCHMARK(BM_LayoutGridBesideQtListView)
    ->ArgsProduct({{0, 1, 2}, {1, Rows}, {1000, 10000, 100000, 1000000}})
    ->ArgNames({"mode", "step", "records"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The resident size of the process in bytes.
int64_t ResidentBytes() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return static_cast<int64_t>(Resident) * 4096;
}

// Modes: 0 direct, 1 smooth, 2 all records, 3 all records with canvas. 10,000 page moves over
// 100,000 records without a paint between them.
void BM_LayoutGridMovesWithoutAPaint(benchmark::State& State) {
  const int ModeArg = static_cast<int>(State.range(0));
  const qv::TqvPaintEfficiency Modes[] = {qv::qvpeDefault, qv::qvpeDefault, qv::qvpeLoadAllRecordBuffers,
                                          qv::qvpeLoadAllRecordBuffersAndCanvas};
  TGridRig Rig(100000, Modes[ModeArg], ModeArg != 0);
  Rig.Data->First();
  Rig.Form->PaintTo(&Rig.Picture);
  const int64_t Images0 = Rig.Grid->CachedBitmapBytes(), Resident0 = ResidentBytes();
  int64_t Images1k = 0, Resident1k = 0;
  double Micros = 0;
  for (auto _ : State) {
    const double Start = ThreadMicros();
    for (int Move = 1; Move <= 10000; ++Move) {
      Rig.Data->MoveBy(Rows);
      if (Move == 1000) {
        Images1k = Rig.Grid->CachedBitmapBytes();
        Resident1k = ResidentBytes();
      }
    }
    Micros = (ThreadMicros() - Start) / 10000;
  }
  State.counters["us/move"] = Micros;
  State.counters["image MB at start"] = static_cast<double>(Images0) / 1e6;
  State.counters["image MB after 1k moves"] = static_cast<double>(Images1k) / 1e6;
  State.counters["image MB after 10k moves"] = static_cast<double>(Rig.Grid->CachedBitmapBytes()) / 1e6;
  State.counters["growth MB after 1k moves"] = static_cast<double>(Resident1k - Resident0) / 1e6;
  State.counters["growth MB after 10k moves"] = static_cast<double>(ResidentBytes() - Resident0) / 1e6;
  if (Rig.Data->RecNo() != 1 + 10000 * Rows) State.SkipWithError("the data set did not make every move");
}

BENCHMARK(BM_LayoutGridMovesWithoutAPaint)
    ->DenseRange(0, 3)
    ->ArgNames({"mode"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
