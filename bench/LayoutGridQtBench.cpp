// Scrolling one record at a time with a paint per step, over data sets of 1,000 and 10,000
// records: the layout grid (smooth and direct painting, scene scale 1) beside a Qt list view on
// the offscreen platform whose delegate paints the same fields per row (a filled cell and the
// record's name). Both sides take the same steps and must show the same records at the end; the
// ratio of time per one-record step is reported for each size, so that how the cost of a step
// grows with the data set shows beside the peer's.
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

constexpr int Steps = 999;  // one-record steps per run, whatever the data set's size
constexpr int Rows = 8;
constexpr int Width = 320, Height = 420;
constexpr int RowHeight = Height / Rows;

// Paints a row as the grid's cell shows it: a filled cell and the name.
class TRowDelegate : public QStyledItemDelegate {
 public:
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QRect R = Option.rect;
    P->fillRect(R.adjusted(21, 0, 0, -1), QColor(0xF4, 0xF4, 0xF4));
    P->setPen(Qt::black);
    P->drawText(QRect(R.left() + 31, R.top() + 10, 150, 26), Qt::AlignLeft | Qt::AlignVCenter, Index.data().toString());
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

// The Qt peer: the view scrolled one row per step and its viewport rendered each time; Shown
// takes the names of the rows wholly on the last page.
double QtMicrosPerStep(int Records, std::vector<std::string>& Shown) {
  App();
  QStringList Names;
  for (int i = 1; i <= Records; ++i) Names << QStringLiteral("Record %1").arg(i);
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
  auto Start = std::chrono::steady_clock::now();
  for (int Step = 1; Step <= Steps; ++Step) {
    // The current row moves on; the view keeps it on the page, scrolling by one row at the end.
    View.setCurrentIndex(Model.index(Step, 0));
    View.scrollTo(Model.index(Step, 0));
    Page.fill(Qt::white);
    View.viewport()->render(&Page);
  }
  auto End = std::chrono::steady_clock::now();
  // The rows wholly in view, as the grid's page holds them (a partly shown row below is not).
  for (int y = 1; y + RowHeight - 1 <= View.viewport()->height(); y += RowHeight) {
    const QModelIndex I = View.indexAt(QPoint(40, y));
    if (I.isValid()) Shown.push_back(I.data().toString().toStdString());
  }
  return std::chrono::duration<double, std::micro>(End - Start).count() / Steps;
}

void BM_LayoutGridBesideQtListView(benchmark::State& State) {
  const bool Smooth = State.range(0) != 0;
  const int Records = static_cast<int>(State.range(1));
  InitializeUnit(Unit_UI());
  InitializeUnit(Unit_Bind());
  InitializeUnit(qv::Unit_qvLayoutGrid());
  TPlatformClock::SetManual();

  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, Width, Height);
  auto* Data = Create<TMemDataSet>(Form);
  Data->FieldDefs()->Add(u"Id", ftInteger);
  Data->FieldDefs()->Add(u"Name", ftString, 20);
  Data->CreateDataSet();
  for (int i = 1; i <= Records; ++i) Data->AppendRecord({Variant(i), Variant(u"Record " + IntToStr(i))});
  Data->First();
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Data);
  auto* G = Create<qv::TqvLayoutGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, Width, Height);
  G->SetRowCount(Rows);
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

  auto Start = std::chrono::steady_clock::now();
  for (auto _ : State) {
    Data->Next();
    Form->PaintTo(&Picture);
  }
  auto End = std::chrono::steady_clock::now();
  const double Steps = static_cast<double>(State.iterations());

  std::vector<std::string> GridShows;
  TDataLink* Link = G->DataLink();
  TField* Name = Data->FieldByName(u"Name");
  const int Saved = Link->ActiveRecord();
  for (int i = 0; i < Link->RecordCount(); ++i) {
    Link->SetActiveRecord(i);
    GridShows.push_back(StringToUtf8(Name->AsString()));
  }
  Link->SetActiveRecord(Saved);
  std::vector<std::string> QtShows;
  const double QtMicros = QtMicrosPerStep(Records, QtShows);
  if (GridShows != QtShows) {
    std::string Both = "grid:";
    for (const auto& N : GridShows) Both += " " + N;
    Both += " / qt:";
    for (const auto& N : QtShows) Both += " " + N;
    State.SkipWithError(("the grid and the Qt list view show different records: " + Both).c_str());
  }
  const double GridMicros = std::chrono::duration<double, std::micro>(End - Start).count() / Steps;
  State.counters["grid us/step"] = GridMicros;
  State.counters["qt us/step"] = QtMicros;
  State.counters["grid/qt"] = GridMicros / QtMicros;
  Form->Free();
  TPlatformClock::SetReal();
  FinalizeUnits();
}

// 0 direct painting, 1 smooth painting; records in the data set. One iteration is one record.
BENCHMARK(BM_LayoutGridBesideQtListView)
    ->ArgsProduct({{0, 1}, {1000, 10000}})
    ->ArgNames({"smooth", "records"})
    ->Iterations(Steps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
