/*
 * Registers the action classes for streaming and implements actions, action lists and their links.
 * A link registers itself in its action's client list, and every state change of a contained
 * action is stored first. The action then passes the change to each TActionLink setter and finally
 * calls Change, which reaches every link's OnChange. Lists and actions keep each other's pointers
 * in step through SetActionList, and destruction detaches both sides. The unit's initialization
 * registers the six action classes.
 */
#include "platform/ui/ActnList.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Guards.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TBasicActionLink)
QV_REGISTER_CLASS_NOPROPS(TActionLink)
QV_REGISTER_CLASS(TBasicAction, [](auto& C) {
  C.Prop(u"OnExecute", &TBasicAction::OnExecute);
  C.Prop(u"OnUpdate", &TBasicAction::OnUpdate);
})
QV_REGISTER_CLASS(TContainedAction, [](auto& C) {
  // Each property is bound to its getter and setter; the Default values match the field
  // initializers in the header: Enabled and Visible true, the others false or 0.
  C.Prop(u"Category", &TContainedAction::Category, &TContainedAction::SetCategory);
  C.Prop(u"Checked", &TContainedAction::Checked, &TContainedAction::SetChecked).Default(false);
  C.Prop(u"Enabled", &TContainedAction::Enabled, &TContainedAction::SetEnabled).Default(true);
  C.Prop(u"Visible", &TContainedAction::Visible, &TContainedAction::SetVisible).Default(true);
  C.Prop(u"Text", &TContainedAction::Text, &TContainedAction::SetText);
  C.Prop(u"GroupIndex", &TContainedAction::GroupIndex, &TContainedAction::SetGroupIndex).Default(0);
  C.Prop(u"AutoCheck", &TContainedAction::AutoCheck, &TContainedAction::SetAutoCheck).Default(false);
  C.Prop(u"HelpContext", &TContainedAction::HelpContext, &TContainedAction::SetHelpContext).Default(0);
})
QV_REGISTER_CLASS_NOPROPS(TCustomAction)
QV_REGISTER_CLASS_NOPROPS(TAction)
QV_REGISTER_CLASS_NOPROPS(TContainedActionList)
QV_REGISTER_CLASS_NOPROPS(TActionList)

// --- TBasicActionLink ----------------------------------------------------------------------------

TBasicActionLink::~TBasicActionLink() {
  // Unregistering keeps the action from calling Change on a destroyed link.
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  // Without this exit, setting the same action again would register the link twice, since
  // RegisterChanges does not check for duplicates.
  if (Value == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = Value;
  if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* Target) {
  if (!FAction) return false;
  // ActionComponent names the target only while the handler runs; the scope guard clears it even
  // when Execute raises.
  FAction->SetActionComponent(Target);
  // The action may be unlinked while it runs: the one linked at the end is reset.
  TScopeExit Reset([this] {
    if (FAction) FAction->SetActionComponent(nullptr);
  });
  return FAction->Execute();
}

// No action gives false without running anything.
bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::Change() {
  if (OnChange) OnChange(FAction);
}

// --- TBasicAction --------------------------------------------------------------------------------

void TBasicAction::BeforeDestruction() {
  // Links outlive the action: they forget it.
  while (!FClients.empty()) FClients.back()->SetAction(nullptr);
  // Each SetAction(nullptr) above removes the link through UnRegisterChanges, which is what ends
  // the loop before the component's own destruction steps.
  TComponent::BeforeDestruction();
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  // Iterates a copy because a link's OnChange may unlink itself and so change FClients.
  for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients)) L->Change();
  if (OnChange) OnChange(this);
}

void TBasicAction::RegisterChanges(TBasicActionLink* Link) { FClients.push_back(Link); }

void TBasicAction::UnRegisterChanges(TBasicActionLink* Link) {
  // Removes every occurrence of the link, not just the first.
  FClients.erase(std::remove(FClients.begin(), FClients.end(), Link), FClients.end());
}

// --- TContainedAction ----------------------------------------------------------------------------

void TContainedAction::BeforeDestruction() {
  // Leaves the list before the base class detaches the links.
  SetActionList(nullptr);
  TBasicAction::BeforeDestruction();
}

void TContainedAction::SetActionList(TContainedActionList* Value) {
  if (Value == FActionList) return;
  if (FActionList) {
    auto& V = FActionList->FActions;
    V.erase(std::remove(V.begin(), V.end(), this), V.end());
  }
  FActionList = Value;
  // Joining appends, so Index gives the order in which actions joined.
  if (FActionList) FActionList->FActions.push_back(this);
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

void TContainedAction::ReadState(TReader* Reader) {
  TBasicAction::ReadState(Reader);
  // The action joins a list only when the reader's parent is a contained action list.
  if (auto* L = dynamic_cast<TContainedActionList*>(Reader->Parent())) SetActionList(L);
}

void TContainedAction::SetParentComponent(TComponent* Value) {
  // A component that is not an action list casts to nil, so the action leaves its list.
  SetActionList(dynamic_cast<TContainedActionList*>(Value));
}

int TContainedAction::Index() const {
  // -1 both without a list and when the action is missing from it.
  if (!FActionList) return -1;
  auto& V = FActionList->FActions;
  auto It = std::find(V.begin(), V.end(), this);
  return It == V.end() ? -1 : static_cast<int>(It - V.begin());
}

void TContainedAction::SetCategory(const String& Value) {
  if (Value == FCategory) return;
  FCategory = Value;
  Change();
}

namespace {
template <class F>
void ForEachLink(TBasicAction* A, F&& Fn) {
  // Only TActionLink descendants receive state; the client list is copied so callbacks may unlink.
  for (TBasicActionLink* L : std::vector<TBasicActionLink*>(A->Clients()))
    if (auto* AL = dynamic_cast<TActionLink*>(L)) Fn(AL);
}
}  // namespace

void TContainedAction::SetChecked(bool Value) {
  if (Value == FChecked) return;
  // The field is set before links and Change run, so callbacks that read the action see the new
  // value.
  FChecked = Value;
  ForEachLink(this, [&](TActionLink* L) { L->SetChecked(Value); });
  Change();
}

void TContainedAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  ForEachLink(this, [&](TActionLink* L) { L->SetEnabled(Value); });
  Change();
}

void TContainedAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  ForEachLink(this, [&](TActionLink* L) { L->SetVisible(Value); });
  Change();
}

void TContainedAction::SetText(const String& Value) {
  if (Value == FText) return;
  FText = Value;
  ForEachLink(this, [&](TActionLink* L) { L->SetText(Value); });
  Change();
}

void TContainedAction::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  // A checked action of a group unchecks the others of its new group.
  if (FChecked) {
    FChecked = false;
    SetChecked(true);
  }
}

// --- TCustomAction -------------------------------------------------------------------------------

bool TCustomAction::Execute() {
  // A disabled action neither toggles nor runs, and gives false.
  if (!Enabled()) return false;
  // The toggle comes before OnExecute, so the handler sees the new state.
  if (AutoCheck()) SetChecked(!Checked());
  return TContainedAction::Execute();
}

void TCustomAction::SetChecked(bool Value) {
  if (Value == Checked()) return;
  TContainedAction::SetChecked(Value);
  // Group 0 has no exclusivity. In group 1 with B checked, checking A calls B.SetChecked(false),
  // which does not loop again because its value is false.
  if (Value && GroupIndex() > 0 && ActionList()) {
    for (TContainedAction* A : std::vector<TContainedAction*>(ActionList()->ActionList()))
      if (A != this && A->GroupIndex() == GroupIndex() && A->Checked()) A->SetChecked(false);
  }
}

// --- TContainedActionList ------------------------------------------------------------------------

void TContainedActionList::BeforeDestruction() {
  while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
  // Each SetActionList(nullptr) above removes the action from FActions, ending the loop before the
  // component's own destruction steps.
  TComponent::BeforeDestruction();
}

TContainedAction* TContainedActionList::Actions(int Index) const {
  // Out-of-range indexes raise EListError with the index in the message.
  if (Index < 0 || Index >= ActionCount()) throw EListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
  return FActions[Index];
}

void TContainedActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Only actions owned by Root are reported, so actions owned elsewhere are not streamed with this
  // root.
  for (TContainedAction* A : FActions)
    if (A->Owner() == Root) Proc(A);
}

// --- TActionLink ---------------------------------------------------------------------------------

bool TActionLink::IsCheckedLinked() const { return Is<TCustomAction>(Action()) && static_cast<bool>(OnSetChecked); }
// Enabled, Visible and Text are linked for any contained action; Checked also needs a
// TCustomAction and an assigned OnSetChecked.
bool TActionLink::IsEnabledLinked() const { return Is<TContainedAction>(Action()); }
bool TActionLink::IsVisibleLinked() const { return Is<TContainedAction>(Action()); }
bool TActionLink::IsTextLinked() const { return Is<TContainedAction>(Action()); }
bool TActionLink::IsOnExecuteLinked() const { return Action() != nullptr; }

void TActionLink::SetChecked(bool Value) {
  // Each setter passes the value on only where it is linked and its callback is assigned.
  if (IsCheckedLinked() && OnSetChecked) OnSetChecked(Value);
}
void TActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked() && OnSetEnabled) OnSetEnabled(Value);
}
void TActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked() && OnSetVisible) OnSetVisible(Value);
}
void TActionLink::SetText(const String& Value) {
  if (IsTextLinked() && OnSetText) OnSetText(Value);
}

// The unit uses no other unit and has no finalization; the link classes are not among those
// registered here.
QV_UNIT(
    Unit_ActnList, {},
    [] {
      RegisterClasses({TBasicAction::StaticClass(), TContainedAction::StaticClass(), TCustomAction::StaticClass(),
                       TAction::StaticClass(), TContainedActionList::StaticClass(), TActionList::StaticClass()});
    },
    nullptr)

}  // namespace fmx
