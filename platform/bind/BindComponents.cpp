/*
 * Implements the notification side of bind scopes and the membership of bind components in a
 * bindings list. A scope keeps two audiences: registered TBindScopeClient objects, and token-keyed
 * event subscribers. Each Notify call reaches the clients first and then the subscribers, and both
 * broadcasts iterate over copies so members may leave mid-broadcast. The base linking source
 * answers member queries through FindMember and rejects writes. A contained bind component and its
 * bindings list keep FBindingsList and FBindComps consistent, because only AddBindComp and
 * RemoveBindComp change either side.
 */
#include "platform/bind/BindComponents.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- clients -----------------------------------------------------------------------------------------
void TBindScopeClients::Add(TBindScopeClient* C) {
  // A null pointer or a client already present is ignored, so each client is called once per
  // broadcast.
  if (C && !Contains(C)) FList.push_back(C);
}

void TBindScopeClients::Remove(TBindScopeClient* C) {
  // Removes every occurrence; removing a client that is not listed does nothing.
  FList.erase(std::remove(FList.begin(), FList.end(), C), FList.end());
}

bool TBindScopeClients::Contains(TBindScopeClient* C) const {
  return std::find(FList.begin(), FList.end(), C) != FList.end();
}

template <class F>
void TBindScopeClients::Each(F&& Fn) {
  // Iterates a snapshot so a client may remove itself or others from inside its callback without
  // invalidating the loop. Clients added during the broadcast are not called until the next one.
  std::vector<TBindScopeClient*> Copy = FList;
  for (TBindScopeClient* C : Copy)
    if (Contains(C)) Fn(C);
}

// These broadcast helpers each forward one scope event to every client still registered, in the
// order they were added.
void TBindScopeClients::ActiveChanged() {
  Each([](TBindScopeClient* C) { C->ScopeActiveChanged(); });
}
void TBindScopeClients::DataChanged(const String& Member) {
  Each([&](TBindScopeClient* C) { C->ScopeDataChanged(Member); });
}
void TBindScopeClients::Scrolled(int Distance) {
  Each([&](TBindScopeClient* C) { C->ScopeScrolled(Distance); });
}
void TBindScopeClients::EditingChanged() {
  Each([](TBindScopeClient* C) { C->ScopeEditingChanged(); });
}
void TBindScopeClients::UpdateRecord() {
  Each([](TBindScopeClient* C) { C->ScopeUpdateRecord(); });
}

// --- TBaseBindScopeComponent ---------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TBaseBindScopeComponent)

namespace {
// Tokens come from the single FNextToken shared by all four subscriber lists, so a token is unique
// within the scope. With tokens starting at 1, the first three subscriptions get 1, 2 and 3
// whichever list they join.
template <class L, class E>
int AddTo(L& List, const E& Notify, int& Next) {
  int T = Next++;
  List.List.emplace_back(T, Notify);
  return T;
}
template <class L>
void RemoveFrom(L& List, int Token) {
  // An unknown or already removed token leaves the list unchanged.
  auto& V = List.List;
  V.erase(std::remove_if(V.begin(), V.end(), [&](const auto& P) { return P.first == Token; }), V.end());
}
// Calls each subscriber that is still subscribed when its turn comes.
template <class L, class F>
void Fire(L& List, F&& Call) {
  // Works like TBindScopeClients::Each but matches by token. A handler removed during the firing
  // is skipped, and an empty std::function is never called.
  auto Copy = List.List;
  for (auto& P : Copy) {
    bool Still = std::any_of(List.List.begin(), List.List.end(), [&](const auto& Q) { return Q.first == P.first; });
    if (Still && P.second) Call(P.second);
  }
}
}  // namespace

// Each subscription forwards to the shared helpers with the subscriber list for its event kind.
int TBaseBindScopeComponent::AddActiveChanged(const TNotifyEvent& N) { return AddTo(FActiveChanged, N, FNextToken); }
void TBaseBindScopeComponent::RemoveActiveChanged(int T) { RemoveFrom(FActiveChanged, T); }
int TBaseBindScopeComponent::AddEditingChanged(const TNotifyEvent& N) { return AddTo(FEditingChanged, N, FNextToken); }
void TBaseBindScopeComponent::RemoveEditingChanged(int T) { RemoveFrom(FEditingChanged, T); }
int TBaseBindScopeComponent::AddDataSetChanged(const TNotifyEvent& N) { return AddTo(FDataSetChanged, N, FNextToken); }
void TBaseBindScopeComponent::RemoveDataSetChanged(int T) { RemoveFrom(FDataSetChanged, T); }
int TBaseBindScopeComponent::AddDataSetScrolled(const TNotifyDistanceEvent& N) {
  return AddTo(FDataSetScrolled, N, FNextToken);
}
void TBaseBindScopeComponent::RemoveDataSetScrolled(int T) { RemoveFrom(FDataSetScrolled, T); }

// Clients are told before subscribers, so links have updated themselves by the time event handlers
// run.
void TBaseBindScopeComponent::NotifyActiveChanged() {
  FClients.ActiveChanged();
  Fire(FActiveChanged, [this](const TNotifyEvent& E) { E(this); });
}

void TBaseBindScopeComponent::NotifyDataChanged(const String& Member) {
  FClients.DataChanged(Member);
  Fire(FDataSetChanged, [this](const TNotifyEvent& E) { E(this); });
}

void TBaseBindScopeComponent::NotifyScrolled(int Distance) {
  FClients.Scrolled(Distance);
  Fire(FDataSetScrolled, [&](const TNotifyDistanceEvent& E) { E(this, Distance); });
}

void TBaseBindScopeComponent::NotifyEditingChanged() {
  FClients.EditingChanged();
  Fire(FEditingChanged, [this](const TNotifyEvent& E) { E(this); });
}

// Only clients hear this; no subscriber list exists for record updates.
void TBaseBindScopeComponent::NotifyUpdateRecord() { FClients.UpdateRecord(); }

// --- TBaseLinkingBindSource ------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TBaseLinkingBindSource)

TBindMemberInfo TBaseLinkingBindSource::MemberInfo(const String& AMemberName) {
  TBindMemberInfo Info;
  // The member name fills the single placeholder of the message.
  if (!FindMember(AMemberName, Info)) throw EBindCompError(FmtS(BindConst::sMemberNotFound, {AMemberName}));
  return Info;
}

// In this base the lookup only validates the name: an unknown member raises, and a known one
// yields an empty value.
TValue TBaseLinkingBindSource::GetMemberValue(const String& AMemberName) {
  MemberInfo(AMemberName);
  return TValue();
}

String TBaseLinkingBindSource::GetMemberText(const String& AMemberName, bool Display) {
  TValue V = GetMemberValue(AMemberName);
  // Display is not used here. With the base GetMemberValue the empty value converts to an empty
  // string through EmptyOf.
  return ConvertBindValue(V, StringTypeInfo()).AsString();
}

void TBaseLinkingBindSource::SetMemberValue(const String& AMemberName, const TValue& Value) {
  TBindMemberInfo Info = MemberInfo(AMemberName);
  // In this base every known member is treated as read-only, and an unknown member raises the
  // not-found error from MemberInfo first.
  throw EBindCompError(FmtS(BindConst::sMemberReadOnly, {Info.Name}));
}

bool TBaseLinkingBindSource::IsValidMemberChar(const String& AMemberName, Char AKey) {
  TBindMemberInfo Info;
  // An unknown member accepts any key rather than raising.
  if (!FindMember(AMemberName, Info)) return true;
  // Only single characters are checked, so a text such as "1-2" passes key by key. Whole-value
  // validity is left to conversion.
  auto Digit = AKey >= u'0' && AKey <= u'9';
  switch (Info.MemberType) {
    case TScopeMemberType::mtInteger:
      return Digit || AKey == u'+' || AKey == u'-';
    case TScopeMemberType::mtUInteger:
      // Unsigned members reject '-', so typing "-5" into an mtUInteger member stops at the sign.
      return Digit || AKey == u'+';
    case TScopeMemberType::mtFloat:
    case TScopeMemberType::mtCurrency:
    case TScopeMemberType::mtBCD:
      // The decimal separator comes from the current FormatSettings, so on a comma locale '.' is
      // refused for float, currency and BCD members.
      return Digit || AKey == u'+' || AKey == u'-' || AKey == u'e' || AKey == u'E' ||
             AKey == FormatSettings.DecimalSeparator;
    default:
      return true;
  }
}

// --- TContainedBindComponent ------------------------------------------------------------------------------
QV_REGISTER_CLASS(TContainedBindComponent, [](auto& C) {
  // Category is a published property; BindingsList and Index are registered as public, not
  // published.
  C.Prop(u"Category", &TContainedBindComponent::Category, &TContainedBindComponent::SetCategory);
  C.Public(u"BindingsList", &TContainedBindComponent::BindingsList, &TContainedBindComponent::SetBindingsList);
  C.Public(u"Index", &TContainedBindComponent::Index, &TContainedBindComponent::SetIndex);
})

void TContainedBindComponent::AfterConstruction() {
  TComponent::AfterConstruction();
  // A bind component created with a bindings list as its owner joins that list.
  if (!FBindingsList)
    if (auto* L = dynamic_cast<TCustomBindingsList*>(Owner())) SetBindingsList(L);
}

// Detaching before the base teardown removes this component from the list's FBindComps so the list
// holds no pointer to it.
void TContainedBindComponent::BeforeDestruction() {
  SetBindingsList(nullptr);
  TComponent::BeforeDestruction();
}

void TContainedBindComponent::SetBindingsList(TCustomBindingsList* Value) {
  // FBindingsList itself is set and cleared only by the list's AddBindComp and RemoveBindComp,
  // through friendship.
  if (Value == FBindingsList) return;
  if (FBindingsList) FBindingsList->RemoveBindComp(this);
  // AddBindComp would also detach from a previous list, but that step has already run on the line
  // before.
  if (Value) Value->AddBindComp(this);
}

int TContainedBindComponent::Index() const { return FBindingsList ? FBindingsList->IndexOf(this) : -1; }

// The target is clamped into range. For a list [A,B,C], calling SetIndex(2) on A erases A to leave
// [B,C], then inserts at 2 to give [B,C,A]. SetIndex(-4) becomes 0.
void TContainedBindComponent::SetIndex(int Value) {
  if (!FBindingsList) return;
  auto& L = FBindingsList->FBindComps;
  int Cur = Index();
  if (Value < 0) Value = 0;
  if (Value >= static_cast<int>(L.size())) Value = static_cast<int>(L.size()) - 1;
  // A component not found in its own list, or already at the target, is left alone.
  if (Cur < 0 || Cur == Value) return;
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
}

// Form streaming treats the bindings list as the parent, so the component is written inside it.
TComponent* TContainedBindComponent::GetParentComponent() const { return FBindingsList; }

void TContainedBindComponent::SetParentComponent(TComponent* Value) {
  // A parent of any other type is ignored.
  if (auto* L = dynamic_cast<TCustomBindingsList*>(Value)) SetBindingsList(L);
}

// --- TCustomBindingsList ------------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TCustomBindingsList)
QV_REGISTER_CLASS_NOPROPS(TBindingsList)
QV_REGISTER_CLASS_NOPROPS(TBindComponentDelegate)

void TCustomBindingsList::BeforeDestruction() {
  // The bind components outlive the list when the form owns them; they forget it.
  while (!FBindComps.empty()) RemoveBindComp(FBindComps.back());
  TComponent::BeforeDestruction();
}

TContainedBindComponent* TCustomBindingsList::BindComps(int Index) const {
  // Out-of-range access raises EListError carrying the index text rather than reading past the
  // vector.
  if (Index < 0 || Index >= BindCompCount()) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FBindComps[static_cast<std::size_t>(Index)];
}

int TCustomBindingsList::IndexOf(const TContainedBindComponent* Comp) const {
  auto It = std::find(FBindComps.begin(), FBindComps.end(), Comp);
  return It == FBindComps.end() ? -1 : static_cast<int>(It - FBindComps.begin());
}

// Joining is idempotent. A component in another list leaves it first, so it belongs to at most one
// list.
void TCustomBindingsList::AddBindComp(TContainedBindComponent* Comp) {
  if (!Comp || IndexOf(Comp) >= 0) return;
  if (Comp->FBindingsList && Comp->FBindingsList != this) Comp->FBindingsList->RemoveBindComp(Comp);
  FBindComps.push_back(Comp);
  Comp->FBindingsList = this;
  // Asks to be told when Comp is freed; Notification then removes it.
  FreeNotification(Comp);
}

void TCustomBindingsList::RemoveBindComp(TContainedBindComponent* Comp) {
  int I = IndexOf(Comp);
  // A component not in the list is ignored.
  if (I < 0) return;
  FBindComps.erase(FBindComps.begin() + I);
  Comp->FBindingsList = nullptr;
}

// Linear search in list order. A null control returns null at once, so components without a
// control are never matched.
TContainedBindComponent* TCustomBindingsList::FindBindComp(const TComponent* AControl) const {
  if (!AControl) return nullptr;
  for (auto* C : FBindComps)
    if (C->GetControlComponent() == AControl) return C;
  return nullptr;
}

// Only children owned by Root are reported, so streaming a form writes just the bind components
// that form owns.
void TCustomBindingsList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (auto* C : FBindComps)
    if (C->Owner() == Root) Proc(C);
}

void TCustomBindingsList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // A bind component freed elsewhere leaves the list.
  if (Operation == opRemove)
    if (auto* C = dynamic_cast<TContainedBindComponent*>(AComponent)) RemoveBindComp(C);
}

}  // namespace fmx
