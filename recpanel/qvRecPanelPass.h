// The state of one layout pass of the record view panel, shared by the vertical and the
// horizontal layout.
#pragma once

#include <exception>

#include "recpanel/qvRecPanel.h"

namespace qv {

struct TqvRecordViewPanel::TPass {
  bool Recreate = false;
  TqvRecControlPositions Positions;
  fmx::TLabel* Measuring = nullptr;
  float RowTop = 0;
  float LabelColumn = 0;
  float Room = 0;
  int TabCounter = 0;
  // Horizontal layout only.
  float CellLeft = 0, RowHeight = 0, LastLabelHeight = 0, MemoMin = 0, CellWidth = 0;
  std::exception_ptr Error;  // the first exception of an event handler
};

template <class F>
void TqvRecordViewPanel::Guarded(TPass& P, F&& Fn) {
  try {
    Fn();
  } catch (...) {
    if (!P.Error) P.Error = std::current_exception();
  }
}

}  // namespace qv
