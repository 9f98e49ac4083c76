// The base grid in the observer protocol of the binding framework: it accepts the edit-grid link
// and the position link (never the edit link), answers its current column, and runs the three
// binding steps for its key, exit and pointer handling.
#include "scrollgrid/qvBaseGrid.h"

namespace qv {

using namespace fmx;

bool TqvCustomBaseGrid::CanObserve(int ID) const {
  return ID == TObserverMapping::EditGridLinkID || ID == TObserverMapping::PositionLinkID;
}

void TqvCustomBaseGrid::ObserverAdded(int ID, const IPtr<IObserver>& Observer) {
  if (!Observer) return;
  // The callbacks hold the grid; the observer keeps them as long as it keeps itself.
  TqvCustomBaseGrid* Grid = this;
  if (ID == TObserverMapping::EditGridLinkID)
    Observer->SetOnObserverToggle(
        [Grid](const IPtr<IObserver>& AObserver, bool Value) { Grid->ObserverToggle(AObserver, Value); });
  if (auto* GridLink = dynamic_cast<IEditGridLinkObserver*>(Observer.Get()))
    GridLink->SetOnObserverCurrent([Grid]() { return Grid->ObserverCurrent(); });
}

TVarRec TqvCustomBaseGrid::ObserverCurrent() { return TVarRec(static_cast<int32_t>(Col())); }

void TqvCustomBaseGrid::GridEditStartStep() {
  TObservers* O = Observers();
  if (!O->IsObserving(TObserverMapping::EditGridLinkID)) return;
  if (TLinkObservers::EditGridLinkEdit(O)) TLinkObservers::EditGridLinkModified(O);
}

void TqvCustomBaseGrid::GridEditCommitStep() {
  TObservers* O = Observers();
  if (!O->IsObserving(TObserverMapping::EditGridLinkID)) return;
  if (!TLinkObservers::EditGridLinkIsEditing(O)) return;
  try {
    TLinkObservers::EditGridLinkUpdate(O);
  } catch (...) {
    TLinkObservers::EditGridLinkReset(O);
    throw;
  }
}

void TqvCustomBaseGrid::PositionStep() {
  TObservers* O = Observers();
  if (O->IsObserving(TObserverMapping::PositionLinkID)) TLinkObservers::PositionLinkPosChanged(O);
}

}  // namespace qv
