// The navigator controller: the non-visual part of a bind navigator. It holds one bind source,
// moves and edits through the source's navigator and editor interfaces, and reports the
// source's active, editing and data changes through its own events.
#pragma once

#include "platform/bind/BindComponents.h"
#include "platform/rtl/ComponentRef.h"

namespace fmx {

class TBindNavigatorController : public TComponent {
  QV_CLASS(TBindNavigatorController, TComponent)
  explicit TBindNavigatorController(TComponent* AOwner) : TComponent(AOwner) {}
  void BeforeDestruction() override;

  TBaseLinkingBindSource* DataSource() const { return FDataSource; }
  // Unsubscribes from the previous source and subscribes to Value (null allowed); a freed
  // source is dropped by itself.
  void SetDataSource(TBaseLinkingBindSource* Value);

  // State of the source: False and the Bof/Eof True without one.
  bool Active() const;
  bool Editing() const;
  bool CanModify() const;
  bool Bof() const;
  bool Eof() const;

  // Moves and edits; nothing without a source or when the source lacks the interface.
  void First();
  void Prior();
  void Next();
  void Last();
  void Insert();
  void Delete();
  void Edit();
  void Post();
  void Cancel();
  void Refresh();

  // The source's active state, editing state or data changed (also when it moved).
  TNotifyEvent OnActiveChanged;
  TNotifyEvent OnEditingChanged;
  TNotifyEvent OnDataChanged;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Subscribe();
  void Unsubscribe();
  IScopeNavigator* Navigator() const;
  IScopeEditor* Editor() const;
  TComponentRef<TBaseLinkingBindSource> FDataSource{this};
  int FActiveToken = 0, FEditingToken = 0, FDataToken = 0, FScrollToken = 0;
};

}  // namespace fmx
