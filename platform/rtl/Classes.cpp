#include "rtl/Classes.h"

#include <algorithm>

#include "rtl/ClassReg.h"
#include "rtl/Observers.h"
#include "rtl/SysUtils.h"

namespace fmx {

// --- TPersistent -------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TPersistent)

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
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
  C.Prop(u"Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
  C.Prop(u"Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
})

bool IsValidIdent(const String& Ident, bool AllowDots) {
  if (Ident.empty()) return false;
  auto Alpha = [](char16_t C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_'; };
  auto AlphaNum = [&](char16_t C) { return Alpha(C) || (C >= u'0' && C <= u'9'); };
  if (!Alpha(Ident[0])) return false;
  for (std::size_t I = 1; I < Ident.size(); ++I) {
    if (AllowDots && Ident[I] == u'.') {
      if (I + 1 >= Ident.size() || !Alpha(Ident[I + 1])) return false;
      continue;
    }
    if (!AlphaNum(Ident[I])) return false;
  }
  return true;
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  // The owner takes the component in AfterConstruction, when the object is whole; until then
  // Owner() already answers, as the constructors of descendants expect.
}

TComponent::~TComponent() {
  // Normally BeforeDestruction (through Free) has done this while the object was whole.
  if (!FComponentState.Contains(csDestroying)) Cleanup();
  delete FObservers;
}

void TComponent::AfterConstruction() {
  TPersistent::AfterConstruction();
  if (FOwner) {
    TComponent* O = FOwner;
    FOwner = nullptr;
    O->InsertComponent(this);
  }
}

void TComponent::BeforeDestruction() {
  if (!FComponentState.Contains(csDestroying)) Destroying();
  Cleanup();
}

void TComponent::Cleanup() {
  FComponentState.Include(csDestroying);
  RemoveFreeNotifications();
  DestroyComponents();
  if (FOwner) {
    auto& L = FOwner->FComponents;
    if (std::find(L.begin(), L.end(), this) != L.end()) FOwner->RemoveComponent(this);
    FOwner = nullptr;
  }
}

void TComponent::Destroying() {
  if (!FComponentState.Contains(csDestroying)) {
    FComponentState.Include(csDestroying);
    for (TComponent* C : FComponents) C->Destroying();
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FComponents[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& L = FOwner->FComponents;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
  if (AComponent && !SameText(CurName, NewName) && !NewName.empty()) {
    TComponent* Other = FindComponent(NewName);
    if (Other && Other != AComponent) throw EComponentError(FmtS(SysConst::SDuplicateName, {NewName}));
  }
}

void TComponent::SetName(const String& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(FmtS(SysConst::SInvalidName, {NewName}));
  if (FOwner) FOwner->ValidateRename(this, FName, NewName);
  else ValidateRename(nullptr, FName, NewName);
  ChangeName(NewName);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It != FComponents.end()) FComponents.erase(It);
  AComponent->FOwner = nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent) return;
  // An ownership cycle would free a component twice.
  for (TComponent* O = this; O; O = O->FOwner)
    if (O == AComponent) throw EComponentError(u"A component cannot own itself or its owner");
  AComponent->ValidateContainer(this);
  ValidateRename(AComponent, String(), AComponent->FName);
  if (AComponent->FOwner && AComponent->FOwner != this) AComponent->FOwner->RemoveComponent(AComponent);
  if (std::find(FComponents.begin(), FComponents.end(), AComponent) == FComponents.end()) Insert(AComponent);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent) return;
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Instance = FComponents.back();
    // A component that others asked to hear of its freeing tells its siblings too (they were
    // not entered in its free-notification list when they share this owner).
    if (Instance->FComponentState.Contains(csFreeNotification)) RemoveComponent(Instance);
    else Remove(Instance);
    Instance->Free();
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Owned components hear of every insertion and removal in their owner.
  int I = ComponentCount() - 1;
  while (I >= 0) {
    FComponents[static_cast<std::size_t>(I)]->Notification(AComponent, Operation);
    --I;
    if (I >= ComponentCount()) I = ComponentCount() - 1;
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (!FOwner || AComponent->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
      FFreeNotifies.push_back(AComponent);
    auto& Other = AComponent->FFreeNotifies;
    if (std::find(Other.begin(), Other.end(), this) == Other.end()) Other.push_back(this);
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto It = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (It != FFreeNotifies.end()) FFreeNotifies.erase(It);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveFreeNotifications() {
  while (!FFreeNotifies.empty()) {
    TComponent* C = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    C->RemoveNotification(this);
    C->Notification(this, opRemove);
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
    FObservers = new TObservers();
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
  for (TCollectionItem* Item : FItems) Item->FCollection = nullptr;
  auto Items = std::move(FItems);
  for (TCollectionItem* Item : Items) Item->Free();
}

void TCollection::BeforeDestruction() {
  ++FUpdateCount;  // no change notifications while the items go
  auto Items = std::move(FItems);
  FItems.clear();
  for (TCollectionItem* Item : Items) Item->FCollection = nullptr;
  for (TCollectionItem* Item : Items) Item->Free();
  TPersistent::BeforeDestruction();
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass) throw EInvalidOperation(FmtS(u"%s has no item class", {ClassName()}));
  TObject* Obj = FItemClass->NewInstance(this);
  auto* Item = dynamic_cast<TCollectionItem*>(Obj);
  if (!Item) {
    FreeObject(Obj);
    RaiseInvalidCast();
  }
  if (Item->FCollection != this) Item->SetCollection(this);
  Added(Item);
  return Item;
}

TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* Item = Add();
  Item->SetIndex(Index);
  return Item;
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FItems[static_cast<std::size_t>(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

void TCollection::Delete(int Index) {
  TCollectionItem* Item = Items(Index);
  Notify(Item, TCollectionNotification::cnDeleting);
  Deleting(Item);
  Item->Free();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  try {
    while (!FItems.empty()) FItems.back()->Free();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* I : FItems)
    if (I->FID == ID) return I;
  return nullptr;
}

void TCollection::Assign(TPersistent* Source) {
  if (auto* Src = dynamic_cast<TCollection*>(Source)) {
    if (Src == this) return;  // clearing first would lose the items
    BeginUpdate();
    try {
      Clear();
      for (TCollectionItem* I : Src->FItems) Add()->Assign(I);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

String TCollection::GetNamePath() const {
  TPersistent* O = GetOwner();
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
  Item->FID = FNextID++;
  Notify(Item, TCollectionNotification::cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  Notify(Item, TCollectionNotification::cnExtracting);
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  if (It != FItems.end()) FItems.erase(It);
  Item->FCollection = nullptr;
  Changed();
}

// --- TCollectionItem ---------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TCollectionItem)

TCollectionItem::TCollectionItem(TCollection* ACollection) {
  if (ACollection) ACollection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::BeforeDestruction() {
  if (FCollection) FCollection->RemoveItem(this);
  TPersistent::BeforeDestruction();
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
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
  if (Cur < 0 || Cur == Value || !FCollection) return;
  auto& L = FCollection->FItems;
  if (Value < 0 || Value >= static_cast<int>(L.size())) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Value)}));
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
  Changed(true);
}

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

String TCollectionItem::GetNamePath() const {
  if (FCollection) return FCollection->GetNamePath() + u"[" + IntToStr(Index()) + u"]";
  return ClassName();
}

}  // namespace fmx
