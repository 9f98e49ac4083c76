/*
 * Keeps one bind source and turns its active, editing, data and scroll events into the
 * controller's own three events, through handlers whose tokens are kept so they can be removed
 * again. State queries and the move and edit commands go straight to the source's navigator and
 * editor interfaces, found by cast, and do nothing or report a neutral state while there is no
 * source, it lacks the interface or it is closed. Changing the source removes the old handlers
 * first.
 */
#include "platform/bind/BindNavigator.h"

#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS(TBindNavigatorController, [](auto& C) {
  C.Prop(u"DataSource", &TBindNavigatorController::DataSource, &TBindNavigatorController::SetDataSource);
})

void TBindNavigatorController::BeforeDestruction() {
  // Handlers are removed while the reference still reaches the source, since they capture this.
  Unsubscribe();
  FDataSource = nullptr;
  TComponent::BeforeDestruction();
}

void TBindNavigatorController::SetDataSource(TBaseLinkingBindSource* Value) {
  // The same source is left alone; the old source's handlers are removed before the swap because
  // the tokens belong to it.
  if (Value == FDataSource) return;
  Unsubscribe();
  FDataSource = Value;
  Subscribe();
  // Fired even for a null source, so listeners refresh for the new one.
  if (OnActiveChanged) OnActiveChanged(this);
}

void TBindNavigatorController::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSource) {
    // The source is going: its subscriber lists go with it (the reference clears itself).
    FActiveToken = FEditingToken = FDataToken = FScrollToken = 0;
  }
}

void TBindNavigatorController::Subscribe() {
  if (!FDataSource) return;
  FActiveToken = FDataSource->AddActiveChanged([this](TObject*) {
    if (OnActiveChanged) OnActiveChanged(this);
  });
  FEditingToken = FDataSource->AddEditingChanged([this](TObject*) {
    if (OnEditingChanged) OnEditingChanged(this);
  });
  FDataToken = FDataSource->AddDataSetChanged([this](TObject*) {
    if (OnDataChanged) OnDataChanged(this);
  });
  FScrollToken = FDataSource->AddDataSetScrolled([this](TObject*, int) {
    if (OnDataChanged) OnDataChanged(this);
  });
}

void TBindNavigatorController::Unsubscribe() {
  // Without a source there is nothing to remove; a zero token was never added.
  if (!FDataSource) return;
  if (FActiveToken) FDataSource->RemoveActiveChanged(FActiveToken);
  if (FEditingToken) FDataSource->RemoveEditingChanged(FEditingToken);
  if (FDataToken) FDataSource->RemoveDataSetChanged(FDataToken);
  if (FScrollToken) FDataSource->RemoveDataSetScrolled(FScrollToken);
  FActiveToken = FEditingToken = FDataToken = FScrollToken = 0;
}

IScopeNavigator* TBindNavigatorController::Navigator() const {
  // Null when the source lacks the interface; the commands then do nothing.
  return dynamic_cast<IScopeNavigator*>(FDataSource.Get());
}

IScopeEditor* TBindNavigatorController::Editor() const { return dynamic_cast<IScopeEditor*>(FDataSource.Get()); }

bool TBindNavigatorController::Active() const { return FDataSource && FDataSource->GetActive(); }
bool TBindNavigatorController::Editing() const { return FDataSource && FDataSource->GetEditing(); }
bool TBindNavigatorController::CanModify() const { return FDataSource && FDataSource->GetCanModify(); }

bool TBindNavigatorController::Bof() const {
  IScopeNavigator* N = Navigator();
  // A missing navigator or a closed source counts as both at the start and at the end.
  return !N || !Active() || N->GetBOF();
}

bool TBindNavigatorController::Eof() const {
  IScopeNavigator* N = Navigator();
  return !N || !Active() || N->GetEOF();
}

void TBindNavigatorController::First() {
  if (IScopeNavigator* N = Navigator(); N && Active()) N->First();
}
void TBindNavigatorController::Prior() {
  if (IScopeNavigator* N = Navigator(); N && Active()) N->Prior();
}
void TBindNavigatorController::Next() {
  if (IScopeNavigator* N = Navigator(); N && Active()) N->Next();
}
void TBindNavigatorController::Last() {
  if (IScopeNavigator* N = Navigator(); N && Active()) N->Last();
}
void TBindNavigatorController::Insert() {
  if (IScopeEditor* E = Editor(); E && Active()) E->Insert();
}
void TBindNavigatorController::Delete() {
  if (IScopeEditor* E = Editor(); E && Active()) E->Delete();
}
void TBindNavigatorController::Edit() {
  if (IScopeEditor* E = Editor(); E && Active()) E->Edit();
}
void TBindNavigatorController::Post() {
  if (IScopeEditor* E = Editor(); E && Active()) E->Post();
}
void TBindNavigatorController::Cancel() {
  if (IScopeEditor* E = Editor(); E && Active()) E->Cancel();
}
void TBindNavigatorController::Refresh() {
  if (IScopeEditor* E = Editor(); E && Active()) E->Refresh();
}

}  // namespace fmx
