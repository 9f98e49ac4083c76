// What the benchmarks beside a Qt widget share: the one application on the offscreen platform,
// the processor time of this thread (the machine may be shared, so each side is timed by the work
// it does rather than by the wall clock), the median of a side's rounds, and a delegate that
// paints a cell as the grids do.
#pragma once

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace qvbench {

inline QApplication& QtApp() {
  static int Argc = 1;
  static char Name[] = "bench";
  static char* Argv[] = {Name, nullptr};
  static std::unique_ptr<QApplication> A = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(Argc, Argv);
  }();
  return *A;
}

inline double ThreadMicros() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e6 + static_cast<double>(T.tv_nsec) / 1e3;
}

inline double Median(std::vector<double> V) {
  if (V.empty()) return 0;
  std::sort(V.begin(), V.end());
  const size_t N = V.size();
  return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

// A key press delivered straight to a widget, as the event loop would.
inline void SendKey(QWidget& W, int Key) {
  QKeyEvent E(QEvent::KeyPress, Key, Qt::NoModifier);
  QCoreApplication::sendEvent(&W, &E);
}

// Makes Row the table's current row, selected alone.
inline void SetCurrentRow(QTableView& V, int Row) {
  V.selectionModel()->setCurrentIndex(V.model()->index(Row, 0), QItemSelectionModel::ClearAndSelect);
}

// The first row a table view shows whole (at the far end it shows the last row at its bottom edge
// and a part of a row above the first whole one).
inline int FirstWholeRow(const QTableView& V) {
  const int R = V.rowAt(0);
  return V.rowViewportPosition(R) < 0 ? R + 1 : R;
}

// The grids' font: the platform's default family at 12 pixels.
inline QFont CellFont() {
  QFont F(QStringLiteral("DejaVu Sans"));
  F.setPixelSize(12);
  return F;
}

// Paints a cell as the grids' cells paint: an alternate row's fill when the view alternates them,
// the current cell's fill, then the text 3 pixels in from the sides, centred vertically
// (right-aligned in the columns named). Styled: Qt's own item painting instead (through the style,
// as a table view paints by default). While Record, the texts drawn are kept.
class TTextCellDelegate : public QStyledItemDelegate {
 public:
  std::vector<int> RightAligned;
  bool Styled = false;
  mutable bool Record = false;
  mutable std::vector<std::string> Drawn;
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (Styled) {
      if (Record) Drawn.push_back(Index.data().toString().toStdString());
      QStyledItemDelegate::paint(P, Option, Index);
      return;
    }
    const bool Current = Option.state & QStyle::State_Selected;
    if (Option.features & QStyleOptionViewItem::Alternate) P->fillRect(Option.rect, QColor(0xF0, 0xF0, 0xF0));
    if (Current) P->fillRect(Option.rect, QColor(0x33, 0x99, 0xFF));
    const QString Text = Index.data().toString();
    if (Record) Drawn.push_back(Text.toStdString());
    P->setPen(Current ? Qt::white : Qt::black);
    const bool Right = std::find(RightAligned.begin(), RightAligned.end(), Index.column()) != RightAligned.end();
    P->drawText(Option.rect.adjusted(3, 0, -3, 0), (Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, Text);
  }
};

}  // namespace qvbench
