// The grid controller: subscriptions to one bind source's changes, passed on as four events.
#include "scrollgrid/qvBindControls.h"

#include "platform/rtl/ClassReg.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvDataGridController)

TqvDataGridController::TqvDataGridController(TComponent* AOwner) : TComponent(AOwner) {}

void TqvDataGridController::BeforeDestruction() {
  Unsubscribe();
  TComponent::BeforeDestruction();
}

void TqvDataGridController::Unsubscribe() {
  if (!FDataSource) return;
  FDataSource->RemoveActiveChanged(FActiveToken);
  FDataSource->RemoveEditingChanged(FEditingToken);
  FDataSource->RemoveDataSetChanged(FDataToken);
  FDataSource->RemoveDataSetScrolled(FScrollToken);
  FActiveToken = FEditingToken = FDataToken = FScrollToken = 0;
}

void TqvDataGridController::SetDataSource(TBaseBindScopeComponent* Value) {
  if (Value == FDataSource) return;
  Unsubscribe();
  FDataSource = Value;
  if (Value) {
    FActiveToken = Value->AddActiveChanged([this](TObject* Sender) { SourceActiveChanged(Sender); });
    FEditingToken = Value->AddEditingChanged([this](TObject* Sender) {
      FScrollReported = false;
      if (OnEditingChanged) OnEditingChanged(Sender);
    });
    FDataToken = Value->AddDataSetChanged([this](TObject* Sender) {
      // A scope follows each scroll report with a change of the whole record: the scroll has
      // been reported already, so that change is not a data change of its own.
      if (FScrollReported) {
        FScrollReported = false;
        return;
      }
      if (OnDataChanged) OnDataChanged(Sender);
    });
    FScrollToken = Value->AddDataSetScrolled([this](TObject* Sender, int Distance) {
      FScrollReported = true;
      if (OnDataScrolled) OnDataScrolled(Sender, Distance);
    });
  }
  // The grid sees the switch of sources as a change of the active state when the two differ.
  // Without a new source the controller itself is the sender: the old source is on its way out.
  if (Active() != FLastActive) SourceActiveChanged(Value ? static_cast<TObject*>(Value) : this);
}

void TqvDataGridController::SourceActiveChanged(TObject* Sender) {
  FScrollReported = false;
  FLastActive = Active();
  if (OnActiveChanged) OnActiveChanged(Sender);
}

bool TqvDataGridController::Active() const {
  auto* S = dynamic_cast<IScopeActive*>(FDataSource.Get());
  return S && S->GetActive();
}

bool TqvDataGridController::Editing() const {
  auto* S = dynamic_cast<IScopeState*>(FDataSource.Get());
  return S && S->GetEditing();
}

void TqvDataGridController::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSource) {
    // The source is going: the grid hears of it through its own notification; here it is only
    // forgotten (the reference clears itself), without unsubscribing from a dying object.
    FActiveToken = FEditingToken = FDataToken = FScrollToken = 0;
    FLastActive = false;
  }
}

}  // namespace qv
