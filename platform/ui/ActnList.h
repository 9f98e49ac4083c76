// Actions: commands with a shared state (text, enabled, checked, visible) that controls link to.
// A control that is an action client holds a link; the action tells its links of every change,
// and the link passes each change on to its client where the client takes it from the action.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Units.h"

namespace fmx {

class TBasicAction;
class TContainedActionList;

// The link between an action and one client. A descendant decides what reaches the client.
class TBasicActionLink : public TObject {
  QV_CLASS(TBasicActionLink, TObject)
  explicit TBasicActionLink(TObject* AClient) : FClient(AClient) {}
  ~TBasicActionLink() override;
  TObject* Client() const { return FClient; }
  TBasicAction* Action() const { return FAction; }
  virtual void SetAction(TBasicAction* Value);
  // Runs the action for Target; false when there is no action or it did nothing.
  virtual bool Execute(TComponent* Target = nullptr);
  virtual bool Update();
  // The action changed: OnChange fires (the client reads the action's state there).
  virtual void Change();
  TNotifyEvent OnChange;

 private:
  TObject* FClient;
  TBasicAction* FAction = nullptr;
};

class TBasicAction : public TComponent {
  QV_CLASS(TBasicAction, TComponent)
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  void BeforeDestruction() override;
  // Calls OnExecute; answers whether a handler ran.
  virtual bool Execute();
  virtual bool Update();
  virtual bool HandlesTarget(TObject* Target) { return false; }
  const std::vector<TBasicActionLink*>& Clients() const { return FClients; }
  int ClientCount() const { return static_cast<int>(FClients.size()); }
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* Value) { FActionComponent = Value; }
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
  TNotifyEvent OnChange;

 protected:
  // Tells every link (and OnChange) that the action changed.
  virtual void Change();

 private:
  friend class TBasicActionLink;
  void RegisterChanges(TBasicActionLink* Link);
  void UnRegisterChanges(TBasicActionLink* Link);
  std::vector<TBasicActionLink*> FClients;
  TComponent* FActionComponent = nullptr;
};

// An action that can belong to an action list and carries a category.
class TContainedAction : public TBasicAction {
  QV_CLASS(TContainedAction, TBasicAction)
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  void BeforeDestruction() override;
  TContainedActionList* ActionList() const { return FActionList; }
  void SetActionList(TContainedActionList* Value);
  const String& Category() const { return FCategory; }
  void SetCategory(const String& Value);
  int Index() const;
  // Common state of the actions, declared here so links can read it from any contained action.
  bool Checked() const { return FChecked; }
  virtual void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  const String& Text() const { return FText; }
  virtual void SetText(const String& Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  int32_t HelpContext() const { return FHelpContext; }
  void SetHelpContext(int32_t Value) { FHelpContext = Value; }
  bool HasParent() const override { return FActionList != nullptr; }
  // Read from a form file inside an action list, the action joins that list.
  void ReadState(TReader* Reader) override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

 private:
  TContainedActionList* FActionList = nullptr;
  String FCategory;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  String FText;
  int FGroupIndex = 0;
  bool FAutoCheck = false;
  int32_t FHelpContext = 0;
};

// The action of applications: a contained action that checks itself on execution with AutoCheck
// and runs OnExecute.
class TCustomAction : public TContainedAction {
  QV_CLASS(TCustomAction, TContainedAction)
  explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}
  bool Execute() override;
  // Unchecks the other actions of the same group in the same list.
  void SetChecked(bool Value) override;
};

class TAction : public TCustomAction {
  QV_CLASS(TAction, TCustomAction)
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

// A list that holds actions (they are owned by its owner, usually the form).
class TContainedActionList : public TComponent {
  QV_CLASS(TContainedActionList, TComponent)
  explicit TContainedActionList(TComponent* AOwner) : TComponent(AOwner) {}
  void BeforeDestruction() override;
  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TContainedAction* Actions(int Index) const;
  const std::vector<TContainedAction*>& ActionList() const { return FActions; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 private:
  friend class TContainedAction;
  std::vector<TContainedAction*> FActions;
};

class TActionList : public TContainedActionList {
  QV_CLASS(TActionList, TContainedActionList)
  explicit TActionList(TComponent* AOwner) : TContainedActionList(AOwner) {}
};

// A link that passes the shared state on to a client. IsXxxLinked answers whether the client takes
// that state from the action; the setters are called by the action and pass the value on where it
// is linked (the client decides how through the assigned callbacks).
class TActionLink : public TBasicActionLink {
  QV_CLASS(TActionLink, TBasicActionLink)
  explicit TActionLink(TObject* AClient) : TBasicActionLink(AClient) {}
  virtual bool IsCheckedLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsVisibleLinked() const;
  virtual bool IsTextLinked() const;
  virtual bool IsOnExecuteLinked() const;
  virtual void SetChecked(bool Value);
  virtual void SetEnabled(bool Value);
  virtual void SetVisible(bool Value);
  virtual void SetText(const String& Value);
  // Where the client takes each value; an unassigned callback means the client has no such state.
  std::function<void(bool)> OnSetChecked;
  std::function<void(bool)> OnSetEnabled;
  std::function<void(bool)> OnSetVisible;
  std::function<void(const String&)> OnSetText;
};

TUnit& Unit_ActnList();

}  // namespace fmx
