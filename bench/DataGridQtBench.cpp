// The data grid over an in-memory data set beside Qt's table view over a table model of the same
// records, on the offscreen platform, at 10^3 to 10^6 records of five fields (an id, a name, a
// city, a price and a quantity). Both show a title row and the same columns and rows in the same
// room; each cell's text is made from the record's value when the cell is painted (the grid's
// field display text; the model's data), the current cell is filled and the grid lines drawn. The
// grid paints the form into its bitmap; the view renders itself (its header, cells and scroll bar)
// into an image through a delegate that paints the same fill and text, or, as a second figure,
// through Qt's own item delegate (the style's item painting, as a table view paints by default).
// Steps, each followed by a paint:
//   row:   the Down key, the current record at the bottom of the page, so that each key scrolls;
//   page:  the grid's Page Down; the view's current index and scroll position are set to the same
//          record and page (its own page key moves one row further than the grid's);
//   paint: a paint with nothing changed;
//   drop:  the vertical bar's thumb dropped at places spread over the whole range, each far from
//          the last (a jump); the view's bar is set to the same place and its current index kept
//          where its rows still hold it, else moved to the nearest whole row, as the grid does.
// Each side walks its steps several times from the same record, the sides taking turns; the
// median walk counts. Afterwards both must show the same first row and current record, and a last
// paint of each must draw the same set of data-cell texts. The counters give each side's time per
// step and their ratio; the records argument shows how a step's cost grows with the data.
#include <QAbstractTableModel>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "QtPeer.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindUnit.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"
#include "scrollgrid/qvDataGrid.h"

using namespace fmx;
using qvbench::Median;
using qvbench::ThreadMicros;

namespace {

constexpr int Width = 440;
constexpr int PageRowsShown = 15;  // the grid's and the view's height hold a title row and these
constexpr int ColWidth = 80;
constexpr int RowSteps = 200, PageSteps = 40, Paints = 200, Drops = 40;
constexpr int Rounds = 5;
const char* const Titles[] = {"Id", "Name", "City", "Price", "Qty"};
const char* const Cities[] = {"Bristol", "Leeds", "York", "Hull", "Bath", "Derby", "Ely", "Wells"};

enum TKind { kRow, kPage, kPaint, kDrop };

struct TRecord {
  int Id;
  std::string Name, City;
  double Price;
  int Qty;
};

TRecord RecordOf(int I) { return {I, "Customer " + std::to_string(I), Cities[I % 8], I * 0.25, I % 97}; }

struct TGridRig {
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  qv::TqvDataGrid* Grid = nullptr;
  TBitmap Picture;

  explicit TGridRig(int Records) {
    InitializeUnit(Unit_UI());
    InitializeUnit(Unit_Bind());
    TPlatformClock::SetManual();
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, Width, 400);
    Data = Create<TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"Id", ftInteger);
    Data->FieldDefs()->Add(u"Name", ftString, 20);
    Data->FieldDefs()->Add(u"City", ftString, 20);
    Data->FieldDefs()->Add(u"Price", ftFloat);
    Data->FieldDefs()->Add(u"Qty", ftInteger);
    Data->CreateDataSet();
    Data->DisableControls();
    for (int I = 1; I <= Records; ++I) {
      const TRecord R = RecordOf(I);
      Data->AppendRecord({Variant(R.Id), Variant(Utf8ToString(R.Name)), Variant(Utf8ToString(R.City)), Variant(R.Price),
                          Variant(R.Qty)});
    }
    Data->EnableControls();
    Data->First();
    auto* Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Data);
    Grid = Create<qv::TqvDataGrid>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, Width, 400);
    auto Options = Grid->Options();
    Options.Exclude(qv::TqvDataGridOption::dgoIndicator);
    Options.Include(qv::TqvDataGridOption::dgoAlwaysShowSelection);
    Grid->SetOptions(Options);
    Grid->SetDataSource(Source);
    Grid->ApplyStyleLookup();
    for (int C = 0; C < Grid->GetColumnCount(); ++C) Grid->Columns()->GetColumn(C)->SetWidth(ColWidth - 1);
    // The height of the title row and whole rows, none shown in part (a record on a row shown in
    // part would be current out of the view's sight).
    const float Pitch = static_cast<float>(Grid->DefaultRowHeight() + 1);
    const float Chrome = Grid->Height() - Grid->ClientHeight();
    Grid->SetBounds(0, 0, Width, Chrome + Pitch * (1 + PageRowsShown));
    Form->SetBounds(0, 0, Width, Grid->Height());
    Form->PaintTo(&Picture);
  }
  ~TGridRig() {
    Form->Free();
    TPlatformClock::SetReal();
    FinalizeUnits();
  }
  void Paint() { Form->PaintTo(&Picture); }
  void Key(Word K) {
    Char C = 0;
    Grid->KeyDown(K, C, {});
  }
  // The record at Index (from 0) current, at the bottom of the page.
  void Start(int Index) {
    Data->First();
    Data->MoveBy(Index);
    Paint();
  }
  int TopIndex() const { return Grid->GetDataRecNo() - Grid->GetSelectedDataRow(); }
  // The data cells' texts a paint draws, read through the custom-draw handler, which is set for
  // this paint only.
  // Only the rows wholly shown count (below the title row).
  std::set<std::string> LastPaint() {
    std::set<std::string> Texts;
    qv::TGridDrawInfo DI;
    Grid->CalcDrawInfo(DI);
    const int LastWhole = DI.Vert.LastFullVisibleCell - 1;
    Grid->OnCustomDrawCell = [&](TObject*, qv::TqvGridColumn* Column, int32_t Row, qv::TqvCustomDrawAttributes*) {
      if (Row <= LastWhole) Texts.insert(StringToUtf8(Grid->GetDisplayText(Grid->Columns()->IndexOf(Column), Row)));
    };
    Paint();
    Grid->OnCustomDrawCell = nullptr;
    return Texts;
  }
};

class TRecordModel : public QAbstractTableModel {
 public:
  explicit TRecordModel(int Records) {
    FRecords.reserve(static_cast<size_t>(Records));
    for (int I = 1; I <= Records; ++I) {
      const TRecord R = RecordOf(I);
      FRecords.push_back({R.Id, QString::fromStdString(R.Name), QString::fromStdString(R.City), R.Price, R.Qty});
    }
  }
  int rowCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() ? 0 : static_cast<int>(FRecords.size());
  }
  int columnCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : 5; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    const int C = Index.column();
    if (Role == Qt::TextAlignmentRole)
      return int((C == 0 || C >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (Role != Qt::DisplayRole) return {};
    const TRow& R = FRecords[static_cast<size_t>(Index.row())];
    switch (C) {
      case 0:
        return QString::number(R.Id);
      case 1:
        return R.Name;
      case 2:
        return R.City;
      case 3:
        return QString::number(R.Price, 'g', 15);
      default:
        return QString::number(R.Qty);
    }
  }
  QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
    if (Role != Qt::DisplayRole || O != Qt::Horizontal) return {};
    return QString::fromLatin1(Titles[Section]);
  }

 private:
  struct TRow {
    int Id;
    QString Name, City;
    double Price;
    int Qty;
  };
  std::vector<TRow> FRecords;
};

struct TQtRig {
  QApplication& App = qvbench::QtApp();  // before any widget
  TRecordModel Model;
  QTableView View;
  qvbench::TTextCellDelegate Delegate;
  QImage Page;

  TQtRig(int Records, int RowPitch, int TitlePitch, bool Styled) : Model(Records) {
    Delegate.RightAligned = {0, 3, 4};  // the numbers, as the grid aligns its number fields
    Delegate.Styled = Styled;
    View.setFont(qvbench::CellFont());
    View.setAlternatingRowColors(true);  // as the grid shades every other row
    View.setItemDelegate(&Delegate);
    View.setModel(&Model);
    View.verticalHeader()->hide();
    View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    View.verticalHeader()->setMinimumSectionSize(1);
    View.verticalHeader()->setDefaultSectionSize(RowPitch);
    View.horizontalHeader()->setFixedHeight(TitlePitch);
    View.horizontalHeader()->setDefaultSectionSize(ColWidth);
    View.horizontalHeader()->setHighlightSections(false);
    View.setShowGrid(true);
    View.setSelectionMode(QAbstractItemView::SingleSelection);
    View.setSelectionBehavior(QAbstractItemView::SelectItems);
    View.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    View.setFrameShape(QFrame::NoFrame);
    View.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    View.resize(Width, TitlePitch + RowPitch * PageRowsShown);
    View.show();
    Page = QImage(View.size(), QImage::Format_ARGB32_Premultiplied);
    Paint();
  }
  void Paint() {
    Page.fill(Qt::white);
    View.render(&Page);
  }
  void Key(int K) { qvbench::SendKey(View, K); }
  void SetCurrent(int Row) { qvbench::SetCurrentRow(View, Row); }
  // The same first row and current record as the grid's.
  void Start(int Top, int Current) {
    View.verticalScrollBar()->setValue(Top);
    SetCurrent(Current);
    Paint();
  }
  int TopIndex() const { return qvbench::FirstWholeRow(View); }
  int CurrentIndex() const { return View.currentIndex().row(); }
  // The texts a paint draws in the rows wholly shown.
  std::set<std::string> LastPaint() {
    Delegate.Record = true;
    Delegate.Drawn.clear();
    Paint();
    Delegate.Record = false;
    std::set<std::string> Texts;
    const int Last = View.rowAt(View.viewport()->height() - 1);
    const int Whole =
        View.rowViewportPosition(Last) + View.rowHeight(Last) <= View.viewport()->height() ? Last : Last - 1;
    for (int R = TopIndex(); R <= Whole; ++R)
      for (int C = 0; C < 5; ++C) Texts.insert(Model.data(Model.index(R, C), Qt::DisplayRole).toString().toStdString());
    std::set<std::string> Painted(Delegate.Drawn.begin(), Delegate.Drawn.end());
    // Every text of a whole row must have been painted.
    for (const std::string& T : Texts)
      if (!Painted.count(T)) return {};
    return Texts;
  }
};

int StepsOf(TKind K) { return K == kRow ? RowSteps : K == kPage ? PageSteps : K == kDrop ? Drops : Paints; }

// The I-th drop's place: the range's 40 stops in a scattered order, the first record to the last.
int DropAt(int I, int Records) {
  const int Last = std::max(0, Records - PageRowsShown);
  return static_cast<int>(static_cast<int64_t>((I * 17 + 5) % Drops) * Last / (Drops - 1));
}

double GridWalk(TGridRig& G, TKind Kind, int StartIndex) {
  G.Start(StartIndex);
  const int Count = StepsOf(Kind);
  const double T0 = ThreadMicros();
  for (int I = 0; I < Count; ++I) {
    if (Kind == kRow) G.Key(vkDown);
    if (Kind == kPage) G.Key(vkNext);
    if (Kind == kDrop) G.Grid->VScrollBar()->SetValue(static_cast<float>(DropAt(I, G.Data->RecordCount())));
    G.Paint();
  }
  return ThreadMicros() - T0;
}

double QtWalk(TQtRig& Q, TKind Kind, int Top, int Current, int PageRows) {
  Q.Start(Top, Current);
  const int Count = StepsOf(Kind);
  QScrollBar* Bar = Q.View.verticalScrollBar();
  const double T0 = ThreadMicros();
  for (int I = 0; I < Count; ++I) {
    if (Kind == kRow) Q.Key(Qt::Key_Down);
    if (Kind == kPage) {
      Bar->setValue(Bar->value() + PageRows);
      Q.SetCurrent(Q.CurrentIndex() + PageRows);
    }
    if (Kind == kDrop) {
      const int To = DropAt(I, Q.Model.rowCount());
      Bar->setValue(To);
      const int Cur = Q.CurrentIndex();
      if (Cur < To || Cur >= To + PageRowsShown) Q.SetCurrent(std::clamp(Cur, To, To + PageRowsShown - 1));
    }
    Q.Paint();
  }
  return ThreadMicros() - T0;
}

// Kind: 0 row, 1 page, 2 paint, 3 drop; Qt's cells painted 0 as the grid paints them, 1 by Qt's own
// delegate through the style; records.
void BM_DataGridBesideQtTableView(benchmark::State& State) {
  const auto Kind = static_cast<TKind>(State.range(0));
  const bool Styled = State.range(1) != 0;
  const int Records = static_cast<int>(State.range(2));
  TGridRig G(Records);
  const int StartIndex = Records / 2 - (RowSteps + PageSteps * 16) / 2;
  G.Start(StartIndex);
  const int Top = G.TopIndex(), Current = G.Grid->GetDataRecNo();
  const int PageRows = std::max(1, G.Grid->DataLink()->RecordCount() - 1);
  const qv::TGridCoord Title = {0, 0};
  const int TitlePitch = static_cast<int>(G.Grid->CellRect(Title.X, Title.Y).Height()) + 1;
  TQtRig Q(Records, G.Grid->DefaultRowHeight() + 1, TitlePitch, Styled);
  std::vector<double> GridTimes, QtTimes;
  for (auto _ : State) {
    for (int Round = 0; Round < Rounds; ++Round) {
      GridTimes.push_back(GridWalk(G, Kind, StartIndex));
      QtTimes.push_back(QtWalk(Q, Kind, Top, Current, PageRows));
    }
  }
  const auto GridTexts = G.LastPaint(), QtTexts = Q.LastPaint();
  if (const char* Dir = std::getenv("QV_BENCH_PICTURES")) {
    const std::string Name = std::string(Dir) + "/datagrid-" + std::to_string(Kind) + "-" + std::to_string(Styled);
    G.Picture.SaveToFile(Utf8ToString(Name + "-grid.png"));
    Q.Page.save(QString::fromStdString(Name + "-qt.png"));
  }
  if (G.TopIndex() != Q.TopIndex() || G.Grid->GetDataRecNo() != Q.CurrentIndex() || GridTexts != QtTexts)
    State.SkipWithError(("the grid and the Qt view show different cells: first row " + std::to_string(G.TopIndex()) +
                         "/" + std::to_string(Q.TopIndex()) + ", current " + std::to_string(G.Grid->GetDataRecNo()) +
                         "/" + std::to_string(Q.CurrentIndex()) + ", texts " + std::to_string(GridTexts.size()) + "/" +
                         std::to_string(QtTexts.size()))
                            .c_str());
  const double Steps = StepsOf(Kind);
  const double GridMicros = Median(GridTimes) / Steps, QtMicros = Median(QtTimes) / Steps;
  State.counters["grid us/step"] = GridMicros;
  State.counters["qt us/step"] = QtMicros;
  State.counters["grid/qt"] = GridMicros / QtMicros;
  State.counters["texts"] = static_cast<double>(GridTexts.size());
}

BENCHMARK(BM_DataGridBesideQtTableView)
    ->ArgsProduct({{kRow, kPage, kPaint, kDrop}, {0, 1}, {1000, 10000, 100000, 1000000}})
    ->ArgNames({"kind", "qtstyled", "records"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
