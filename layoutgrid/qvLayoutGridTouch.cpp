// Touch tracking, inertia and gestures of the layout grid. Until the grid's own touch scrolling
// is in place, it takes the scroll box's pan handling; the state queries and the pixel offset
// are already the grid's.
#include "layoutgrid/qvLayoutGrid.h"
#include "ui/Forms.h"

namespace qv {

using namespace fmx;

void TqvLayoutGrid::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  TqvScrollBox::DoGesture(EventInfo, Handled);
}

void TqvLayoutGrid::CMGesture(TGestureEventInfo& EventInfo) {
  TqvScrollBox::CMGesture(EventInfo);
  if (!OnAfterGesture) return;
  bool Handled = false;
  try {
    OnAfterGesture(this, EventInfo, Handled);
  } catch (...) {
    // The handler's failure goes to the application, not further.
    Application->HandleException(this, std::current_exception());
  }
}

void TqvLayoutGrid::BounceBack() {}

void TqvLayoutGrid::EndTouchDrag(bool Vertical, bool Snap) {
  RestoreTopRowPixelOffsetMode = false;
  if (!FAniCalc) return;
}

}  // namespace qv
