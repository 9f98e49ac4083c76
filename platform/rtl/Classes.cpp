/*
 * Implements the persistence base, component ownership with a case-insensitive name index,
 * two-sided free-notification lists, collections with their items, component reference members and
 * a free watcher. A component built with an owner joins the owner's list only in
 * AfterConstruction, through InsertComponent, Insert and IndexName. Freeing runs
 * BeforeDestruction: Destroying marks the owned tree csDestroying, then Cleanup tells every
 * free-notification partner, frees owned components last first and leaves the owner. Collection
 * items enter their collection from their constructor and leave it in BeforeDestruction or the
 * destructor, and FUpdateCount holds back Update until it returns to zero.
 */
#include "platform/rtl/Classes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- TPersistent -------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TPersistent)

void TPersistent::Assign(TPersistent* Source) {
  // Double dispatch: Source gets the chance to copy itself into this object, and the base AssignTo
  // calls this object's AssignError, so a pair of classes that know neither way fails naming both.
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  // A null source always fails, with "nil" as its class name.
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  String SourceName = Source ? Source->ClassName() : String(u"nil");
  throw EConvertError(FmtS(SysConst::SAssignError, {SourceName, ClassName()}));
}

String TPersistent::GetNamePath() const {
  String S = ClassName();
  return S;
}

// --- TComponent --------------------------------------------------------------------------------
QV_REGISTER_CLASS(TComponent, [](auto& C) {
  // Name is flagged as not stored; Tag gets the default 0.
  C.Prop(u"Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
  C.Prop(u"Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
})

bool IsValidIdent(const String& Ident, bool AllowDots) {
  // Only ASCII letters count as letters, so "_x1" passes and "1x" or a non-ASCII name fails.
  if (Ident.empty()) return false;
  auto Alpha = [](char16_t C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_'; };
  auto AlphaNum = [&](char16_t C) { return Alpha(C) || (C >= u'0' && C <= u'9'); };
  if (!Alpha(Ident[0])) return false;
  for (std::size_t I = 1; I < Ident.size(); ++I) {
    // With AllowDots every dot must be followed by a letter or underscore: "a.b" passes, while
    // "a..b" and "a." fail at the first dot.
    if (AllowDots && Ident[I] == u'.') {
      if (I + 1 >= Ident.size() || !Alpha(Ident[I + 1])) return false;
      continue;
    }
    if (!AlphaNum(Ident[I])) return false;
  }
  return true;
}

// Only the owner pointer is recorded here; the owner's list and name index are not touched yet.
TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  // The owner takes the component in AfterConstruction, when the object is whole; until then
  // Owner() already answers, as the constructors of descendants expect.
}

TComponent::~TComponent() {
  // Normally BeforeDestruction (through Free) has done this while the object was whole.
  if (!FComponentState.Contains(csDestroying)) Cleanup();
}

void TComponent::AfterConstruction() {
  TPersistent::AfterConstruction();
  // FOwner is cleared before InsertComponent because that call only runs Insert when the
  // component's owner is not already this owner; leaving it set would skip the list entry and the
  // name index.
  if (FOwner) {
    TComponent* O = FOwner;
    FOwner = nullptr;
    O->InsertComponent(this);
  }
}

void TComponent::BeforeDestruction() {
  // Destroying marks the whole owned tree first, so components freed later in Cleanup already
  // report IsDestroying.
  if (!FComponentState.Contains(csDestroying)) Destroying();
  Cleanup();
}

void TComponent::Cleanup() {
  // Set first so that the destructor does not run Cleanup again and reference members see their
  // holder as destroying.
  FComponentState.Include(csDestroying);
  // Partners are told before the owned components go, and the owner is left last.
  RemoveFreeNotifications();
  DestroyComponents();
  if (FOwner) {
    // Searched from the end: a component that failed its construction may not be listed yet.
    auto& L = FOwner->FComponents;
    if (std::find(L.rbegin(), L.rend(), this) != L.rend()) FOwner->RemoveComponent(this);
    FOwner = nullptr;
  }
}

void TComponent::Destroying() {
  if (!FComponentState.Contains(csDestroying)) {
    FComponentState.Include(csDestroying);
    // A child already marked is skipped together with its subtree.
    for (TComponent* C : FComponents) C->Destroying();
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FComponents[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  // Linear search; -1 when there is no owner or the component is not listed.
  if (!FOwner) return -1;
  auto& L = FOwner->FComponents;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

namespace {
// The key of a name in the owner's index: ASCII letters upper-cased, as SameText compares.
String NameKey(const String& Name) {
  // Only a to z are changed, so "btnOk" and "BTNOK" share the key "BTNOK" while names differing in
  // non-ASCII case stay apart.
  String K = Name;
  for (char16_t& C : K)
    if (C >= u'a' && C <= u'z') C = static_cast<char16_t>(C - 32);
  return K;
}
}  // namespace

TComponent* TComponent::FindComponent(const String& AName) const {
  // Empty names are never indexed, so an unnamed component is never found.
  if (AName.empty()) return nullptr;
  // SameText compares ASCII letters without case: the key upper-cases those alone.
  auto It = FNameIndex.find(NameKey(AName));
  return It != FNameIndex.end() ? It->second : nullptr;
}

void TComponent::IndexName(TComponent* AComponent, const String& OldName) {
  if (!OldName.empty()) {
    auto It = FNameIndex.find(NameKey(OldName));
    // The old key is dropped only while it still maps to this component.
    if (It != FNameIndex.end() && It->second == AComponent) FNameIndex.erase(It);
  }
  // emplace leaves an existing entry for the same key in place.
  if (!AComponent->FName.empty() && AComponent->FOwner == this)
    FNameIndex.emplace(NameKey(AComponent->FName), AComponent);
}

void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
  // No check when the name changes only in ASCII case, when the new name is empty, or when there
  // is no component.
  if (AComponent && !SameText(CurName, NewName) && !NewName.empty()) {
    TComponent* Other = FindComponent(NewName);
    if (Other && Other != AComponent) throw EComponentError(FmtS(SysConst::SDuplicateName, {NewName}));
  }
}

void TComponent::SetName(const String& NewName) {
  // Exact comparison: a case-only rename still runs and re-keys the index to the same key.
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(FmtS(SysConst::SInvalidName, {NewName}));
  if (FOwner) FOwner->ValidateRename(this, FName, NewName);
  else ValidateRename(nullptr, FName, NewName);
  // The old name is kept to remove its index entry after the virtual ChangeName has run.
  String Old = FName;
  ChangeName(NewName);
  if (FOwner) FOwner->IndexName(this, Old);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  // An empty old name makes IndexName only add the entry.
  IndexName(AComponent, String());
}

void TComponent::Remove(TComponent* AComponent) {
  // From the end: freeing an owner removes its components last first.
  auto It = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
  // std::next(It).base() turns the reverse iterator into the forward one of the same element.
  if (It != FComponents.rend()) FComponents.erase(std::next(It).base());
  // The owner pointer is cleared even when the component was not listed.
  AComponent->FOwner = nullptr;
  if (AComponent->FName.empty()) return;
  auto N = FNameIndex.find(NameKey(AComponent->FName));
  if (N != FNameIndex.end() && N->second == AComponent) FNameIndex.erase(N);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent) return;
  // An ownership cycle would free a component twice.
  for (TComponent* O = this; O; O = O->FOwner)
    if (O == AComponent) throw EComponentError(u"A component cannot own itself or its owner");
  // This reaches the new owner's ValidateInsert with the component as argument.
  AComponent->ValidateContainer(this);
  // An empty current name makes the duplicate check run for any named component.
  ValidateRename(AComponent, String(), AComponent->FName);
  // Moving from another owner sends that owner opRemove first.
  if (AComponent->FOwner && AComponent->FOwner != this) AComponent->FOwner->RemoveComponent(AComponent);
  // A component is in its owner's list exactly while its FOwner names that owner.
  if (AComponent->FOwner != this) Insert(AComponent);
  // Sets designing on the component and, by default, on all its children.
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent) return;
  // The owner is notified while the component is still in its list.
  SendNotification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::SendNotification(TComponent* AComponent, TOperation Operation) {
  Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent) ClearRefsTo(AComponent);
}

void TComponent::ClearRefsTo(TComponent* AComponent) {
  // Only this holder's reference members are nulled, both target and typed pointer; the
  // free-notification link is left to the caller's removal path.
  for (TComponentRefBase* R = FRefs; R; R = R->FNextRef)
    if (R->FTarget == AComponent) {
      R->FTarget = nullptr;
      R->FTyped = nullptr;
    }
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    // Remove or RemoveComponent erases the last entry each turn, so the loop ends; Free then finds
    // FOwner already null.
    TComponent* Instance = FComponents.back();
    // The owner hears of a component that others asked to hear of; the others are told by the
    // component itself, from its free-notification list.
    if (Instance->FComponentState.Contains(csFreeNotification)) RemoveComponent(Instance);
    else {
      Remove(Instance);
      ClearRefsTo(Instance);
    }
    Instance->Free();
  }
}

// Insertions and removals are not passed on to the owned components: a component hears of
// another's removal through the free-notification lists (which link components of one owner too),
// so reading or freeing a form costs the same per component at any size.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Unlinks both sides so a component that was removed is not told again later.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  // Null and self are ignored; Add refuses duplicates, so repeated calls link once.
  if (!AComponent || AComponent == this) return;
  FFreeNotifies.Add(AComponent);
  AComponent->FFreeNotifies.Add(this);
  // Only this side is flagged; DestroyComponents uses the flag to send its owner opRemove.
  FComponentState.Include(csFreeNotification);
}

std::vector<TComponent*> TComponent::FreeNotifies() const { return FFreeNotifies.Items(); }

void TComponent::RemoveNotification(TComponent* AComponent) { FFreeNotifies.Remove(AComponent); }

// --- TComponent::TNotifyList: small lists are searched, larger ones indexed ---------------------
namespace {
// Lists above this size keep a hash index; smaller ones are searched.
constexpr std::size_t NotifyIndexFrom = 8;
}

bool TComponent::TNotifyList::Contains(TComponent* C) const {
  if (!FIndex.empty()) return FIndex.count(C) != 0;
  return std::find(FItems.begin(), FItems.end(), C) != FItems.end();
}

bool TComponent::TNotifyList::Add(TComponent* C) {
  if (Contains(C)) return false;
  FItems.push_back(C);
  ++FCount;
  if (!FIndex.empty()) FIndex.emplace(C, FItems.size() - 1);
  else if (FItems.size() > NotifyIndexFrom) Compact();
  return true;
}

bool TComponent::TNotifyList::Remove(TComponent* C) {
  if (FIndex.empty()) {
    auto It = std::find(FItems.begin(), FItems.end(), C);
    if (It == FItems.end()) return false;
    // A small list erases in place and keeps its order.
    FItems.erase(It);
    --FCount;
    return true;
  }
  auto It = FIndex.find(C);
  if (It == FIndex.end()) return false;
  // An indexed list leaves a null hole so the stored positions of other items stay valid.
  FItems[It->second] = nullptr;
  FIndex.erase(It);
  --FCount;
  // Compacts when fewer than half the slots are live: with 20 slots, removing down to 9 items
  // gives 18 < 20.
  if (FCount * 2 < FItems.size()) Compact();
  return true;
}

TComponent* TComponent::TNotifyList::PopBack() {
  while (!FItems.empty() && !FItems.back()) FItems.pop_back();
  if (FItems.empty()) return nullptr;
  TComponent* C = FItems.back();
  FItems.pop_back();
  FIndex.erase(C);
  --FCount;
  return C;
}

std::vector<TComponent*> TComponent::TNotifyList::Items() const {
  std::vector<TComponent*> R;
  for (TComponent* C : FItems)
    if (C) R.push_back(C);
  return R;
}

// Drops the holes and rebuilds the index (or drops it when the list became small).
void TComponent::TNotifyList::Compact() {
  std::erase(FItems, nullptr);
  FIndex.clear();
  // After compacting to 6 items the index stays empty and lookups go back to searching.
  if (FItems.size() > NotifyIndexFrom)
    for (std::size_t I = 0; I < FItems.size(); ++I) FIndex.emplace(FItems[I], I);
  QV_ASSERT(FItems.size() == FCount, "free-notification list count out of step");
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveFreeNotifications() {
  // Each partner drops this component from its list before being told, and SendNotification also
  // clears the partner's reference members to it.
  while (TComponent* C = FFreeNotifies.PopBack()) {
    C->RemoveNotification(this);
    C->SendNotification(this, opRemove);
  }
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value) FComponentState.Include(csDesigning);
  else FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* C : FComponents) C->SetDesigning(Value, true);
}

void TComponent::SetComponentState(TComponentStateItem Item, bool On) {
  if (On) FComponentState.Include(Item);
  else FComponentState.Exclude(Item);
}

void TComponent::SetComponentStyleItem(TComponentStyleItem Item, bool On) {
  if (On) FComponentStyle.Include(Item);
  else FComponentStyle.Exclude(Item);
}

void TComponent::SetSubComponent(bool IsSubComponent) { SetComponentStyleItem(csSubComponent, IsSubComponent); }

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

String TComponent::GetNamePath() const { return FName; }

TObservers* TComponent::GetObservers() {
  if (!FObservers) {
    // Made on first use; the callbacks forward to the virtual CanObserve and ObserverAdded of this
    // component.
    FObservers.Create();
    FObservers->OnCanObserve = [this](int ID) { return CanObserve(ID); };
    FObservers->OnObserverAdded = [this](int ID, const IPtr<IObserver>& O) { ObserverAdded(ID, O); };
  }
  return FObservers;
}

// --- TCollection -------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TCollection)
QV_REGISTER_CLASS_NOPROPS(TOwnedCollection)

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
  // Items are detached before being freed, so their own teardown does not call RemoveItem on this
  // collection.
  for (TCollectionItem* Item : FItems) Item->FCollection = nullptr;
  auto Items = std::move(FItems);
  for (TCollectionItem* Item : Items) Item->Free();
}

void TCollection::BeforeDestruction() {
  // Never decremented: the collection is going away.
  ++FUpdateCount;  // no change notifications while the items go
  auto Items = std::move(FItems);
  FItems.clear();
  // With FCollection null, each item's BeforeDestruction skips RemoveItem and its notifications.
  for (TCollectionItem* Item : Items) Item->FCollection = nullptr;
  for (TCollectionItem* Item : Items) Item->Free();
  TPersistent::BeforeDestruction();
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass) throw EInvalidOperation(FmtS(u"%s has no item class", {ClassName()}));
  // The item class's factory receives this collection; an item constructor taking it calls
  // InsertItem.
  TObject* Obj = FItemClass->NewInstance(this);
  auto* Item = dynamic_cast<TCollectionItem*>(Obj);
  // An object that is not a collection item is freed before the cast error.
  if (!Item) {
    FreeObject(Obj);
    RaiseInvalidCast();
  }
  // Covers a factory that did not place the item in this collection.
  if (Item->FCollection != this) Item->SetCollection(this);
  Added(Item);
  return Item;
}

TCollectionItem* TCollection::Insert(int Index) {
  // The item is appended, then moved: Insert(0) on three items puts the new one first.
  TCollectionItem* Item = Add();
  Item->SetIndex(Index);
  return Item;
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FItems[static_cast<std::size_t>(Index)];
}

// Copies Value's contents into the existing item; the stored pointer stays.
void TCollection::SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

void TCollection::Delete(int Index) {
  TCollectionItem* Item = Items(Index);
  // Hooks run before Free, whose RemoveItem then reports cnExtracting and Changed.
  Notify(Item, TCollectionNotification::cnDeleting);
  Deleting(Item);
  Item->Free();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  TUpdateGuard Update(this);
  while (!FItems.empty()) FItems.back()->Free();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  // Linear search; IDs come from a counter that only grows, so a freed item's ID is not given
  // again by this collection.
  for (TCollectionItem* I : FItems)
    if (I->FID == ID) return I;
  return nullptr;
}

void TCollection::Assign(TPersistent* Source) {
  if (auto* Src = dynamic_cast<TCollection*>(Source)) {
    if (Src == this) return;  // clearing first would lose the items
    TUpdateGuard Update(this);
    Clear();
    // Each source item is copied into a freshly added item.
    for (TCollectionItem* I : Src->FItems) Add()->Assign(I);
    return;
  }
  TPersistent::Assign(Source);
}

void TCollection::EndUpdate() {
  // Never drops below zero: Begin, Begin, End leaves 1 and no Update; the next End reaches 0 and
  // calls Update(nullptr).
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  // A null item stands for a change to the whole collection.
  if (FUpdateCount == 0) Update(nullptr);
}

String TCollection::GetNamePath() const {
  TPersistent* O = GetOwner();
  // Falls back to the class name without owner, owner path or PropName; otherwise gives
  // "Form1.Columns".
  if (!O) return ClassName();
  String S = O->GetNamePath();
  if (S.empty()) return ClassName();
  String P = PropName;
  if (P.empty()) return ClassName();
  return S + u"." + P;
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // Post-increment: the first item gets ID 0.
  Item->FID = FNextID++;
  Notify(Item, TCollectionNotification::cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // The handler sees the item while it is still listed.
  Notify(Item, TCollectionNotification::cnExtracting);
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  if (It != FItems.end()) FItems.erase(It);
  Item->FCollection = nullptr;
  Changed();
}

// --- TCollectionItem ---------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TCollectionItem)

TCollectionItem::TCollectionItem(TCollection* ACollection) {
  // Null leaves the item outside any collection.
  if (ACollection) ACollection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::BeforeDestruction() {
  // Leaving here makes the destructor's call a no-op, since RemoveItem clears FCollection.
  if (FCollection) FCollection->RemoveItem(this);
  TPersistent::BeforeDestruction();
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  // Moving to another collection gives the item a new ID there.
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& L = FCollection->FItems;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TCollectionItem::SetIndex(int Value) {
  int Cur = Index();
  // No effect for a detached item or an unchanged index.
  if (Cur < 0 || Cur == Value || !FCollection) return;
  auto& L = FCollection->FItems;
  if (Value < 0 || Value >= static_cast<int>(L.size()))
    throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Value)}));
  // Erase then insert: with [a, b, c], c.SetIndex(0) gives [c, a, b].
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
  Changed(true);
}

void TCollectionItem::Changed(bool AllItems) {
  // Suppressed while updating; AllItems reports the whole collection with nullptr.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

String TCollectionItem::GetNamePath() const {
  // Gives paths such as "Form1.Columns[2]".
  if (FCollection) return FCollection->GetNamePath() + u"[" + IntToStr(Index()) + u"]";
  return ClassName();
}

}  // namespace fmx

namespace fmx {

// --- TComponentRefBase ---------------------------------------------------------------------------
TComponentRefBase::TComponentRefBase(TComponent* AHolder) : FHolder(AHolder) {
  QV_ASSERT(AHolder, "a component reference needs the component that holds it");
  // Links this reference at the head of the holder's chain, where ClearRefsTo finds it.
  FNextRef = FHolder->FRefs;
  FHolder->FRefs = this;
}

TComponentRefBase::~TComponentRefBase() {
  // A holder freed through Free() has withdrawn its notifications already.
  if (FTarget && !FHolder->IsDestroying()) Assign(nullptr, nullptr);
  // Pointer-to-pointer walk unlinks this reference wherever it sits in the chain.
  for (TComponentRefBase** P = &FHolder->FRefs; *P; P = &(*P)->FNextRef)
    if (*P == this) {
      *P = FNextRef;
      break;
    }
}

void TComponentRefBase::Assign(TComponent* Target, void* Typed) {
  // The typed pointer is updated even when the target is unchanged.
  FTyped = Typed;
  if (Target == FTarget) return;
  TComponent* Old = FTarget;
  FTarget = Target;
  if (Old) {
    bool StillHeld = false;
    // The old target keeps its link while another reference of the same holder still points at it:
    // with two references to X, reassigning one keeps X linked.
    for (TComponentRefBase* R = FHolder->FRefs; R && !StillHeld; R = R->FNextRef) StillHeld = R->FTarget == Old;
    if (!StillHeld) Old->RemoveFreeNotification(FHolder);
  }
  if (Target) Target->FreeNotification(FHolder);
}

// --- TFreeWatcher --------------------------------------------------------------------------------
void TFreeWatcher::Watch(TComponent* C) {
  // insert reports false for a component already watched, so it is linked once.
  if (!C || !FWatched.insert(C).second) return;
  C->FreeNotification(this);
}

void TFreeWatcher::Unwatch(TComponent* C) {
  // Unlinks only components that were watched.
  if (FWatched.erase(C)) C->RemoveFreeNotification(this);
}

void TFreeWatcher::UnwatchAll() {
  for (TComponent* C : FWatched) C->RemoveFreeNotification(this);
  FWatched.clear();
}

void TFreeWatcher::BeforeDestruction() {
  // Watched components are unlinked before the base teardown tells partners.
  UnwatchAll();
  TComponent::BeforeDestruction();
}

void TFreeWatcher::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // OnFreed fires once per watched component; removals of unwatched ones are not reported.
  if (Operation == opRemove && FWatched.erase(AComponent) && OnFreed) OnFreed(AComponent);
}

void AssertionFailed(const char* Condition, const char* Message, const char* File, int Line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", File, Line, Message, Condition);
  // Prints file, line, message and condition, then ends the process.
  std::abort();
}

}  // namespace fmx
