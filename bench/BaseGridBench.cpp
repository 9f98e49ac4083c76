// The cell grid beside Qt's table view on the offscreen platform, over 10^3 to 10^6 rows of six
// columns. Both show the same cells in the same room (rows 21 pixels and a line, columns 64 and a
// line, no headers), each cell its text "row.column" (made when the cell is painted, as a model
// gives it) and the current cell filled; each side paints its grid lines. The grid paints its
// cells as a concrete grid does (the visible cells through DrawCell, then the lines) into the
// form's bitmap; the Qt view renders its viewport into an image through a delegate that paints
// the same fill and text. Steps, each followed by a paint:
//   row:   the Down key, with the current cell at the bottom of the page, so that each key scrolls;
//   page:  the grid's Page Down; the Qt view's current index and scroll position are set to the
//          same cell and page (its own page key moves one row further than the grid's);
//   paint: a paint with nothing changed;
//   end:   to the last page and back (rows of several heights near the end, so that the last top
//          row depends on them): the grid's scroll command, the view's scrollToBottom.
// Each side walks its steps several times from the same cell, the sides taking turns; the median
// walk counts. Afterwards both must show the same current cell and first whole row, and a last
// paint of each must draw the same set of cell texts in the rows wholly shown (at the far end the
// view also paints the part of a row above them, which the grid, scrolling by whole rows, does not
// show). The counters give each side's time per step, their
// ratio and the cells painted; the rows argument shows how a step's cost grows with the data.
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
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"
#include "scrollgrid/qvBaseGrid.h"

using namespace fmx;
using qvbench::Median;
using qvbench::ThreadMicros;

namespace {

constexpr int Cols = 6;
constexpr int Width = 420, Height = 360;
constexpr int RowPitch = 22, ColPitch = 65;  // a cell and its line
constexpr int RowSteps = 200, PageSteps = 40, Paints = 200, EndTrips = 40;
constexpr int Rounds = 5;
constexpr TAlphaColor Selected = 0xFF3399FF;
constexpr float Indent = 3;

enum TKind { kRow, kPage, kPaint, kEnd };

// Rows of several heights near the end (cell height without the line).
int EndRowHeight(int Row) { return 14 + (Row % 5) * 9; }

// The cell grid as a concrete grid paints it: every visible cell through DrawCell, then one line
// under each row and one right of each column; the current cell filled.
class TBenchGrid : public qv::TqvCustomBaseGrid {
  QV_CLASS(TBenchGrid, qv::TqvCustomBaseGrid)
 public:
  using TqvCustomBaseGrid::Col;
  using TqvCustomBaseGrid::LeftCol;
  using TqvCustomBaseGrid::ModifyScrollBar;
  using TqvCustomBaseGrid::MoveCurrent;
  using TqvCustomBaseGrid::MoveTopLeft;
  using TqvCustomBaseGrid::Row;
  using TqvCustomBaseGrid::SetColCount;
  using TqvCustomBaseGrid::SetFixedCols;
  using TqvCustomBaseGrid::SetFixedRows;
  using TqvCustomBaseGrid::SetRowCount;
  using TqvCustomBaseGrid::SetRowHeights;
  using TqvCustomBaseGrid::TopRow;
  using TqvCustomBaseGrid::TqvCustomBaseGrid;

  bool Record = false;
  std::vector<std::string> Drawn;  // the texts of the last paint, while Record

 protected:
  void PaintToCanvas(TCanvas* Canvas, int32_t) override {
    if (!Canvas) return;
    Drawn.clear();
    qv::TGridDrawInfo DI;
    CalcDrawInfo(DI);
    Canvas->Fill()->SetKind(TBrushKind::Solid);
    Canvas->Fill()->SetColor(0xFFFFFFFF);
    Canvas->FillRect(TRectF(0, 0, DI.Horz.GridExtent, DI.Vert.GridExtent), 1);
    const int32_t LastCol = std::min(ColCount() - 1, DI.Horz.LastFullVisibleCell + 1);
    const int32_t LastRow = std::min(RowCount() - 1, DI.Vert.LastFullVisibleCell + 1);
    for (int32_t R = TopRow(); R <= LastRow; ++R)
      for (int32_t C = LeftCol(); C <= LastCol; ++C) {
        const TRectF Rect = CellRect(C, R);
        if (Rect.Width() <= 0 || Rect.Height() <= 0) continue;
        qv::TGridDrawState State;
        if (R == Row() && C == Col()) State += qv::TGridDrawStateItem::gdSelected;
        DrawCell(C, R, Rect, State, Canvas);
      }
    Canvas->Stroke()->SetKind(TBrushKind::Solid);
    Canvas->Stroke()->SetThickness(1);
    Canvas->Stroke()->SetColor(0xFFD0D0D0);
    const float Right = std::min(DI.Horz.GridBoundary, DI.Horz.GridExtent);
    const float Bottom = std::min(DI.Vert.GridBoundary, DI.Vert.GridExtent);
    for (int32_t R = TopRow(); R <= LastRow; ++R) {
      const float Y = CellRect(LeftCol(), R).Bottom + 0.5f;
      Canvas->DrawLine(TPointF(0, Y), TPointF(Right, Y), 1);
    }
    for (int32_t C = LeftCol(); C <= LastCol; ++C) {
      const float X = CellRect(C, TopRow()).Right + 0.5f;
      Canvas->DrawLine(TPointF(X, 0), TPointF(X, Bottom), 1);
    }
  }
  void DrawCell(int32_t ACol, int32_t ARow, const TRectF& ARect, qv::TGridDrawState AState, TCanvas* Canvas) override {
    if (AState.Contains(qv::TGridDrawStateItem::gdSelected)) {
      Canvas->Fill()->SetColor(Selected);
      Canvas->FillRect(ARect, 1);
    }
    const String Text = IntToStr(ARow) + u"." + IntToStr(ACol);
    if (Record) Drawn.push_back(StringToUtf8(Text));
    Canvas->Fill()->SetColor(AState.Contains(qv::TGridDrawStateItem::gdSelected) ? 0xFFFFFFFF : 0xFF000000);
    TRectF T = ARect;
    T.Inflate(-Indent, 0);
    Canvas->FillText(T, Text, false, 1, {}, TTextAlign::Leading, TTextAlign::Center);
  }
  void UpdateSelection(bool) override {}
};

QV_REGISTER_CLASS_NOPROPS(TBenchGrid)

struct TGridRig {
  TForm* Form = nullptr;
  TBenchGrid* Grid = nullptr;
  TBitmap Picture;

  TGridRig(int Rows, bool EndHeights) {
    InitializeUnit(Unit_UI());
    TPlatformClock::SetManual();
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, Width, Height);
    Grid = Create<TBenchGrid>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, Width, Height);
    Grid->SetStyleLookup(u"gridstyle");
    Grid->ApplyStyleLookup();
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    Grid->SetColCount(Cols);
    Grid->SetRowCount(Rows);
    if (EndHeights)
      for (int R = Rows - 12; R < Rows; ++R) Grid->SetRowHeights(R, static_cast<float>(EndRowHeight(R)));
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
  // The current cell at (0, Row), at the bottom of the page when it has to scroll there.
  void Start(int Row) {
    Grid->MoveTopLeft(0, 0);
    Grid->MoveCurrent(0, 0, true, true);
    Grid->MoveCurrent(0, Row, true, true);
    Paint();
  }
  std::set<std::string> LastPaint() {
    Grid->Record = true;
    Paint();
    Grid->Record = false;
    return {Grid->Drawn.begin(), Grid->Drawn.end()};
  }
};

class TCellModel : public QAbstractTableModel {
 public:
  explicit TCellModel(int Rows) : FRows(Rows) {}
  int rowCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : Cols; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole) return {};
    return QString::number(Index.row()) + QLatin1Char('.') + QString::number(Index.column());
  }

 private:
  int FRows;
};

struct TQtRig {
  QApplication& App = qvbench::QtApp();  // before any widget
  TCellModel Model;
  QTableView View;
  qvbench::TTextCellDelegate Delegate;
  QImage Page;

  TQtRig(int Rows, bool EndHeights, QSize Viewport) : Model(Rows) {
    View.setFont(qvbench::CellFont());
    View.setItemDelegate(&Delegate);
    View.setModel(&Model);
    View.horizontalHeader()->hide();
    View.verticalHeader()->hide();
    View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    View.verticalHeader()->setMinimumSectionSize(1);
    View.verticalHeader()->setDefaultSectionSize(RowPitch);
    View.horizontalHeader()->setDefaultSectionSize(ColPitch);
    if (EndHeights)
      for (int R = Rows - 12; R < Rows; ++R) View.verticalHeader()->resizeSection(R, EndRowHeight(R) + 1);
    View.setShowGrid(true);
    View.setGridStyle(Qt::SolidLine);
    View.setSelectionMode(QAbstractItemView::SingleSelection);
    View.setSelectionBehavior(QAbstractItemView::SelectItems);
    View.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    View.setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    View.setFrameShape(QFrame::NoFrame);
    View.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View.resize(Viewport);
    View.show();
    Page = QImage(View.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Paint();
  }
  void Paint() {
    Page.fill(Qt::white);
    View.viewport()->render(&Page);
  }
  void Key(int K) { qvbench::SendKey(View, K); }
  void SetCurrent(int Row) { qvbench::SetCurrentRow(View, Row); }
  void Start(int Row) {
    View.scrollToTop();
    SetCurrent(0);
    SetCurrent(Row);
    Paint();
  }
  int TopRow() const { return qvbench::FirstWholeRow(View); }
  int CurrentRow() const { return View.currentIndex().row(); }
  // The texts of the cells a paint draws in the rows wholly shown.
  std::set<std::string> LastPaint() {
    Delegate.Record = true;
    Delegate.Drawn.clear();
    Paint();
    Delegate.Record = false;
    std::set<std::string> Texts;
    for (const std::string& T : Delegate.Drawn)
      if (std::atoi(T.c_str()) >= TopRow()) Texts.insert(T);
    return Texts;
  }
};

int StepsOf(TKind K) { return K == kRow ? RowSteps : K == kPage ? PageSteps : K == kPaint ? Paints : EndTrips; }

// One walk of the grid; microseconds.
double GridWalk(TGridRig& G, TKind Kind, int StartRow) {
  G.Start(StartRow);
  const int Count = StepsOf(Kind);
  const double T0 = ThreadMicros();
  for (int I = 0; I < Count; ++I) {
    switch (Kind) {
      case kRow:
        G.Key(vkDown);
        break;
      case kPage:
        G.Key(vkNext);
        break;
      case kPaint:
        break;
      case kEnd:
        G.Grid->ModifyScrollBar(1, 7, 0, false);
        G.Paint();
        G.Grid->MoveTopLeft(0, StartRow);
        break;
    }
    G.Paint();
  }
  return ThreadMicros() - T0;
}

double QtWalk(TQtRig& Q, TKind Kind, int StartRow, int PageRows) {
  Q.Start(StartRow);
  const int Count = StepsOf(Kind);
  QScrollBar* Bar = Q.View.verticalScrollBar();
  const double T0 = ThreadMicros();
  for (int I = 0; I < Count; ++I) {
    switch (Kind) {
      case kRow:
        Q.Key(Qt::Key_Down);
        break;
      case kPage:
        Bar->setValue(Bar->value() + PageRows);
        Q.SetCurrent(Q.CurrentRow() + PageRows);
        break;
      case kPaint:
        break;
      case kEnd:
        Q.View.scrollToBottom();
        Q.Paint();
        Bar->setValue(StartRow);
        break;
    }
    Q.Paint();
  }
  return ThreadMicros() - T0;
}

// Kind: 0 row, 1 page, 2 paint, 3 to the end and back; rows.
void BM_CellGridBesideQtTableView(benchmark::State& State) {
  const auto Kind = static_cast<TKind>(State.range(0));
  const int Rows = static_cast<int>(State.range(1));
  const bool EndHeights = Kind == kEnd;
  TGridRig G(Rows, EndHeights);
  qv::TGridDrawInfo DI;
  G.Grid->CalcDrawInfo(DI);
  TQtRig Q(Rows, EndHeights, QSize(static_cast<int>(DI.Horz.GridExtent), static_cast<int>(DI.Vert.GridExtent)));
  const int StartRow = Kind == kEnd ? 0 : Rows / 2 - (RowSteps + PageSteps * 16) / 2;
  const int PageRows = std::max(1, DI.Vert.LastFullVisibleCell - G.Grid->TopRow());
  std::vector<double> GridTimes, QtTimes;
  for (auto _ : State) {
    for (int Round = 0; Round < Rounds; ++Round) {
      GridTimes.push_back(GridWalk(G, Kind, StartRow));
      QtTimes.push_back(QtWalk(Q, Kind, StartRow, PageRows));
    }
  }
  // The same cells at the end of the walk.
  int GridTop = G.Grid->TopRow(), QtTop = Q.TopRow();
  if (Kind == kEnd) {
    G.Grid->ModifyScrollBar(1, 7, 0, false);
    Q.View.scrollToBottom();
    GridTop = G.Grid->TopRow();
    QtTop = Q.TopRow();
  }
  const auto GridCells = G.LastPaint(), QtCells = Q.LastPaint();
  if (const char* Dir = std::getenv("QV_BENCH_PICTURES")) {
    const std::string Name = std::string(Dir) + "/cellgrid-" + std::to_string(Kind);
    G.Picture.SaveToFile(Utf8ToString(Name + "-grid.png"));
    Q.Page.save(QString::fromStdString(Name + "-qt.png"));
  }
  if (G.Grid->Row() != Q.CurrentRow() || GridTop != QtTop || GridCells != QtCells)
    State.SkipWithError(("the grid and the Qt view show different cells: current " + std::to_string(G.Grid->Row()) +
                         "/" + std::to_string(Q.CurrentRow()) + ", top " + std::to_string(GridTop) + "/" +
                         std::to_string(QtTop) + ", cells " + std::to_string(GridCells.size()) + "/" +
                         std::to_string(QtCells.size()))
                            .c_str());
  const double Steps = StepsOf(Kind);
  const double GridMicros = Median(GridTimes) / Steps, QtMicros = Median(QtTimes) / Steps;
  State.counters["grid us/step"] = GridMicros;
  State.counters["qt us/step"] = QtMicros;
  State.counters["grid/qt"] = GridMicros / QtMicros;
  State.counters["cells"] = static_cast<double>(GridCells.size());
}

BENCHMARK(BM_CellGridBesideQtTableView)
    ->ArgsProduct({{kRow, kPage, kPaint, kEnd}, {1000, 10000, 100000, 1000000}})
    ->ArgNames({"kind", "rows"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
