// The grid controller of the pack's binding unit: it follows one bind source for a grid and tells
// the grid, through four events, when the source's data becomes active or inactive, when its data
// changes (values, the whole data set), when its editing state changes and when its current
// record moved (OnDataScrolled, with the distance the record window scrolled; the change of the
// current record that a scope reports with each move is part of that report, not a data change).
// A grid owns one controller and hands it the bind source it shows.
#pragma once

#include <functional>

#include "platform/bind/BindComponents.h"
#include "platform/rtl/ComponentRef.h"

namespace qv {

class TqvDataGridController : public fmx::TComponent {
  QV_CLASS(TqvDataGridController, fmx::TComponent)
  explicit TqvDataGridController(fmx::TComponent* AOwner);
  void BeforeDestruction() override;

  // Follows Value (nil: none). The controller subscribes to the source's changes, leaves the
  // previous source, and is told when the source is freed. Giving a source whose active state
  // differs from the previous one's reports OnActiveChanged at once, with the new source (or
  // the controller itself, for nil) as sender, so that a grid never misses an activation.
  void SetDataSource(fmx::TBaseBindScopeComponent* Value);
  fmx::TBaseBindScopeComponent* DataSource() const { return FDataSource; }

  // Whether the source's data is active / being edited (False without a source).
  bool Active() const;
  bool Editing() const;

  fmx::TNotifyEvent OnEditingChanged;
  fmx::TNotifyEvent OnDataChanged;
  fmx::TNotifyEvent OnActiveChanged;
  fmx::TNotifyDistanceEvent OnDataScrolled;

 protected:
  void Notification(fmx::TComponent* AComponent, fmx::TOperation Operation) override;

 private:
  void Unsubscribe();
  void SourceActiveChanged(fmx::TObject* Sender);
  fmx::TComponentRef<fmx::TBaseBindScopeComponent> FDataSource{this};
  bool FLastActive = false;
  bool FScrollReported = false;  // the record change that follows a scroll report is part of it
  int FActiveToken = 0, FEditingToken = 0, FDataToken = 0, FScrollToken = 0;
};

}  // namespace qv
