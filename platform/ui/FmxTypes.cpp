/*
 * Implements the change-notifying point, four-distance and size records, and the UI object tree
 * with its ordered children. Each record setter compares against the current value and fires
 * OnChange only on a real change. The registration writes a value to form files only when it
 * differs from the default. TFmxObject keeps FParent and FChildren in step: the base DoAddObject
 * and DoInsertObject attach through AttachChild, and detaching goes through DoRemoveObject, each
 * notifying the root, the child (ParentChanged) and the parent (ChangeChildren). A process-wide
 * list defers frees until FreeReleasedObjects, and Clone rebuilds a stored subtree before calling
 * Loaded on every copy.
 */
#include "platform/ui/FmxTypes.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- TPosition ---------------------------------------------------------------------------------
QV_REGISTER_CLASS(TPosition, [](auto& C) {
  // X is stored only when it differs from the constructor's default; e.g. default (0,0) and point
  // (5,0) stores X but not Y.
  C.Prop(u"X", &TPosition::X, &TPosition::SetX).Stored(&TPosition::XStored);
  C.Prop(u"Y", &TPosition::Y, &TPosition::SetY).Stored(&TPosition::YStored);
})

TPosition::TPosition(const TPointF& ADefault) : FX(ADefault.X), FY(ADefault.Y), FDefault(ADefault) {}

void TPosition::Changed() {
  if (OnChange) OnChange(this);
}

void TPosition::SetX(float Value) {
  // Exact float comparison: assigning the current value fires no OnChange, so an owner's handler
  // does not rerun for a no-op.
  if (FX == Value) return;
  FX = Value;
  Changed();
}

void TPosition::SetY(float Value) {
  if (FY == Value) return;
  FY = Value;
  Changed();
}

void TPosition::SetPoint(const TPointF& Value) {
  // Both coordinates change before one Changed, so a handler sees the whole new point once rather
  // than twice as SetX then SetY would cause.
  if (FX == Value.X && FY == Value.Y) return;
  FX = Value.X;
  FY = Value.Y;
  Changed();
}

void TPosition::Assign(TPersistent* Source) {
  // Only the point is copied, through SetPoint, so OnChange fires at most once; the default stays
  // this object's own. Other sources go to TPersistent::Assign.
  if (auto* P = dynamic_cast<TPosition*>(Source)) {
    SetPoint(P->Point());
    return;
  }
  TPersistent::Assign(Source);
}

// --- TBounds -----------------------------------------------------------------------------------
QV_REGISTER_CLASS(TBounds, [](auto& C) {
  // Each side is stored only when it differs from the same side of FDefault.
  C.Prop(u"Left", &TBounds::Left, &TBounds::SetLeft).StoredWhen([](TObject* O) {
    auto* B = static_cast<TBounds*>(O);
    return B->FRect.Left != B->FDefault.Left;
  });
  C.Prop(u"Top", &TBounds::Top, &TBounds::SetTop).StoredWhen([](TObject* O) {
    auto* B = static_cast<TBounds*>(O);
    return B->FRect.Top != B->FDefault.Top;
  });
  C.Prop(u"Right", &TBounds::Right, &TBounds::SetRight).StoredWhen([](TObject* O) {
    auto* B = static_cast<TBounds*>(O);
    return B->FRect.Right != B->FDefault.Right;
  });
  C.Prop(u"Bottom", &TBounds::Bottom, &TBounds::SetBottom).StoredWhen([](TObject* O) {
    auto* B = static_cast<TBounds*>(O);
    return B->FRect.Bottom != B->FDefault.Bottom;
  });
})

TBounds::TBounds(const TRectF& ADefault) : FRect(ADefault), FDefault(ADefault) {}

void TBounds::Changed() {
  if (OnChange) OnChange(this);
}

void TBounds::SetLeft(float Value) {
  if (FRect.Left == Value) return;
  FRect.Left = Value;
  Changed();
}
void TBounds::SetTop(float Value) {
  if (FRect.Top == Value) return;
  FRect.Top = Value;
  Changed();
}
void TBounds::SetRight(float Value) {
  if (FRect.Right == Value) return;
  FRect.Right = Value;
  Changed();
}
void TBounds::SetBottom(float Value) {
  if (FRect.Bottom == Value) return;
  FRect.Bottom = Value;
  Changed();
}
void TBounds::SetRect(const TRectF& Value) {
  if (FRect == Value) return;
  FRect = Value;
  Changed();
}

// Right and Bottom are distances in from the far edges, so they are subtracted; e.g. R
// (0,0,100,50) with distances 10,5,10,5 gives (10,5,90,45).
TRectF TBounds::PaddingRect(const TRectF& R) const {
  return {R.Left + FRect.Left, R.Top + FRect.Top, R.Right - FRect.Right, R.Bottom - FRect.Bottom};
}

// The inverse of PaddingRect; the same R and distances give (-10,-5,110,55).
TRectF TBounds::MarginRect(const TRectF& R) const {
  return {R.Left - FRect.Left, R.Top - FRect.Top, R.Right + FRect.Right, R.Bottom + FRect.Bottom};
}

void TBounds::Assign(TPersistent* Source) {
  // Only the rect is copied, through SetRect, so one OnChange at most; FDefault is kept.
  if (auto* B = dynamic_cast<TBounds*>(Source)) {
    SetRect(B->Rect());
    return;
  }
  TPersistent::Assign(Source);
}

// --- TControlSize ------------------------------------------------------------------------------
QV_REGISTER_CLASS(TControlSize, [](auto& C) {
  // Compared against FDefault, which SetDefaultValue can change after construction, so what is
  // stored follows the current default.
  C.Prop(u"Width", &TControlSize::Width, &TControlSize::SetWidth).StoredWhen([](TObject* O) {
    auto* S = static_cast<TControlSize*>(O);
    return S->FSize.cx != S->FDefault.cx;
  });
  C.Prop(u"Height", &TControlSize::Height, &TControlSize::SetHeight).StoredWhen([](TObject* O) {
    auto* S = static_cast<TControlSize*>(O);
    return S->FSize.cy != S->FDefault.cy;
  });
  // Declared with a default of true, the value a new TControlSize starts with.
  C.Prop(u"PlatformDefault", &TControlSize::PlatformDefault, &TControlSize::SetPlatformDefault).Default(true);
})

TControlSize::TControlSize(const TSizeF& ADefault) : FSize(ADefault), FDefault(ADefault) {}

void TControlSize::Changed() {
  if (OnChange) OnChange(this);
}

// Both setters go through SetSize, so any real change of either dimension also clears
// PlatformDefault.
void TControlSize::SetWidth(float Value) { SetSize({Value, FSize.cy}); }
void TControlSize::SetHeight(float Value) { SetSize({FSize.cx, Value}); }

void TControlSize::SetSize(const TSizeF& Value) {
  if (FSize == Value) return;
  FSize = Value;
  // An explicit size ends the platform default; the flag is cleared before Changed so a handler
  // already sees it false.
  FPlatformDefault = false;
  Changed();
}

void TControlSize::SetPlatformDefault(bool Value) {
  if (FPlatformDefault == Value) return;
  FPlatformDefault = Value;
  Changed();
}

void TControlSize::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TControlSize*>(Source)) {
    // SetSize clears the flag when the size changes, so it is written again afterwards without
    // another OnChange. E.g. source (100,20,true), target (50,20,false): OnChange fires with the
    // flag false, then it silently becomes true. Equal sizes with only the flag differing fire no
    // OnChange.
    FPlatformDefault = S->FPlatformDefault;
    SetSize(S->Size());
    FPlatformDefault = S->FPlatformDefault;
    return;
  }
  TPersistent::Assign(Source);
}

// --- TFmxObject --------------------------------------------------------------------------------
QV_REGISTER_CLASS(TFmxObject, [](auto& C) {
  C.Prop(u"StyleName", &TFmxObject::StyleName, &TFmxObject::SetStyleName);
  C.Public(u"TagString", &TFmxObject::TagString, &TFmxObject::SetTagString);
  C.Public(u"TagFloat", &TFmxObject::TagFloat, &TFmxObject::SetTagFloat);
  C.Public(u"TagObject", &TFmxObject::TagObject, &TFmxObject::SetTagObject);
  C.Public(u"Stored", &TFmxObject::Stored, &TFmxObject::SetStored);
  C.Public(u"Parent", &TFmxObject::Parent, &TFmxObject::SetParent);
})

namespace {
// Allocated and never deleted, so the list still exists for objects destroyed during static
// destruction, whose BeforeDestruction reaches it.
std::vector<TFmxObject*>& ReleasedObjects() {
  static std::vector<TFmxObject*>* L = new std::vector<TFmxObject*>();
  return *L;
}
}  // namespace

TFmxObject::TFmxObject(TComponent* AOwner) : TComponent(AOwner) {}

TFmxObject::~TFmxObject() {
  // Normally the tree was taken apart in BeforeDestruction.
  for (TFmxObject* C : FChildren) C->FParent = nullptr;
}

// The order matters: the root is told while FParent still links to it, then the object leaves its
// parent, then its children are freed last first.
void TFmxObject::BeforeDestruction() {
  auto& Released = ReleasedObjects();
  // An object freed directly while released is dropped from the list so FreeReleasedObjects never
  // frees it a second time.
  Released.erase(std::remove(Released.begin(), Released.end(), this), Released.end());
  if (!IsDestroying()) Destroying();
  NotifyLeavingRoot();
  if (FParent) FParent->RemoveObject(this);
  DeleteChildren();
  TComponent::BeforeDestruction();
}

void TFmxObject::NotifyLeavingRoot() {
  if (IRoot* R = Root()) R->ObjectLeavingRoot(this);
}

TFmxObject* TFmxObject::Child(int Index) const {
  if (Index < 0 || Index >= ChildrenCount()) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FChildren[static_cast<std::size_t>(Index)];
}

// A linear search of the parent's list, so the cost grows with the number of siblings.
int TFmxObject::Index() const {
  if (!FParent) return -1;
  auto& L = FParent->FChildren;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TFmxObject::SetIndex(int Value) {
  if (!FParent) return;
  auto& L = FParent->FChildren;
  int Cur = Index();
  if (Cur < 0) return;
  // The bounds include this object, which is still in the list; e.g. with three children
  // SetIndex(10) moves it to 2 and SetIndex(-4) moves it to 0.
  Value = std::clamp(Value, 0, static_cast<int>(L.size()) - 1);
  if (Value == Cur) return;
  // Erase, then insert: [A,B,C] with B moved to 2 gives [A,C] then [A,C,B].
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
  // Only the moved object gets ChangeOrder, although siblings between the two positions shifted
  // too.
  ChangeOrder();
  FParent->ChangeChildren();
}

void TFmxObject::SetParent(TFmxObject* Value) {
  if (Value == FParent) return;
  // IsParentOf(Value) is true when Value is this object or below it; such a parent would close a
  // loop in the tree.
  if (Value == this || (Value && IsParentOf(Value))) throw EInvalidOperation(u"An object cannot be its own parent");
  // Going through the new parent's AddObject lets its DoAddObject override decide where the object
  // lands.
  if (Value) Value->AddObject(this);
  else FParent->RemoveObject(this);
}

void TFmxObject::SetParentComponent(TComponent* Value) {
  auto* P = dynamic_cast<TFmxObject*>(Value);
  // A non-null component that is not a TFmxObject is rejected; null clears the parent.
  if (Value && !P) throw EInvalidOperation(FmtS(u"%s cannot hold %s", {Value->ClassName(), ClassName()}));
  SetParent(P);
}

void TFmxObject::AddObject(TFmxObject* AObject) {
  // Re-adding a current child leaves its position unchanged, unlike InsertObject, which moves it.
  if (!AObject || AObject->FParent == this) return;
  if (AObject == this || AObject->IsParentOf(this)) throw EInvalidOperation(u"An object cannot be its own parent");
  DoAddObject(AObject);
}

void TFmxObject::InsertObject(int Index, TFmxObject* AObject) {
  if (!AObject) return;
  if (AObject == this || AObject->IsParentOf(this)) throw EInvalidOperation(u"An object cannot be its own parent");
  if (AObject->FParent == this) {
    AObject->SetIndex(Index);
    return;
  }
  DoInsertObject(Index, AObject);
}

void TFmxObject::AttachChild(int Index, TFmxObject* AObject) {
  // The object leaves its old parent first, which also tells the old root. Index is then clamped:
  // with two children, an Index of 7 appends at 2.
  if (AObject->FParent) AObject->FParent->RemoveObject(AObject);
  Index = std::clamp(Index, 0, ChildrenCount());
  FChildren.insert(FChildren.begin() + Index, AObject);
  AObject->FParent = this;
  AObject->ParentChanged();
  ChangeChildren();
}

void TFmxObject::DoAddObject(TFmxObject* AObject) { AttachChild(ChildrenCount(), AObject); }

void TFmxObject::DoInsertObject(int Index, TFmxObject* AObject) { AttachChild(Index, AObject); }

void TFmxObject::RemoveObject(TFmxObject* AObject) {
  if (!AObject || AObject->FParent != this) return;
  DoRemoveObject(AObject);
}

void TFmxObject::RemoveObject(int Index) { RemoveObject(Child(Index)); }

void TFmxObject::DoRemoveObject(TFmxObject* AObject) {
  // Searched from the end: a parent frees its children last first, so each one leaving is found
  // and erased in one step and freeing a parent of many children stays linear.
  auto It = std::find(FChildren.rbegin(), FChildren.rend(), AObject);
  if (It == FChildren.rend()) return;
  // Called while FParent still links the object to the tree, so Root() can still reach the form.
  AObject->NotifyLeavingRoot();
  // std::next(It).base() is the forward iterator to the same element the reverse iterator points
  // at.
  FChildren.erase(std::next(It).base());
  AObject->FParent = nullptr;
  AObject->ParentChanged();
  ChangeChildren();
}

bool TFmxObject::ContainsObject(TFmxObject* AObject) const {
  return std::find(FChildren.begin(), FChildren.end(), AObject) != FChildren.end();
}

bool TFmxObject::IsParentOf(TFmxObject* AObject) const {
  // The walk starts at AObject itself, so an object counts as its own parent; null gives false.
  for (TFmxObject* O = AObject; O; O = O->FParent)
    if (O == this) return true;
  return false;
}

void TFmxObject::Exchange(TFmxObject* AObject1, TFmxObject* AObject2) {
  auto A = std::find(FChildren.begin(), FChildren.end(), AObject1);
  auto B = std::find(FChildren.begin(), FChildren.end(), AObject2);
  // Both objects must be children of this object and distinct; otherwise nothing changes and
  // nothing is notified.
  if (A == FChildren.end() || B == FChildren.end() || A == B) return;
  std::iter_swap(A, B);
  AObject1->ChangeOrder();
  AObject2->ChangeOrder();
  ChangeChildren();
}

void TFmxObject::DeleteChildren() {
  while (!FChildren.empty()) {
    TFmxObject* C = FChildren.back();
    C->Free();  // the child leaves this list in its BeforeDestruction
    // If Free did not take the child out of the list, it is popped here so the loop always
    // advances.
    if (!FChildren.empty() && FChildren.back() == C) FChildren.pop_back();
  }
}

void TFmxObject::BringToFront() {
  if (FParent) SetIndex(FParent->ChildrenCount() - 1);
}

void TFmxObject::SendToBack() { SetIndex(0); }

void TFmxObject::Sort(const TFmxObjectSortCompare& Compare) {
  if (!Compare || FChildren.size() < 2) return;
  // Compare returns a negative number when Left belongs before Right; the stable sort keeps equal
  // children in their present order.
  std::stable_sort(FChildren.begin(), FChildren.end(), [&](TFmxObject* L, TFmxObject* R) { return Compare(L, R) < 0; });
  // Every child gets ChangeOrder, including those that did not move.
  for (TFmxObject* C : FChildren) C->ChangeOrder();
  ChangeChildren();
}

IRoot* TFmxObject::Root() const {
  // The walk starts at this object, so a form is its own root.
  for (const TFmxObject* O = this; O; O = O->FParent)
    if (IRoot* R = O->AsRoot()) return R;
  return nullptr;
}

void TFmxObject::SetStyleName(const String& Value) { FStyleName = Value; }

TValue TFmxObject::GetData() { return FData; }
void TFmxObject::SetData(const TValue& Value) { FData = Value; }

TFmxObject* TFmxObject::FindStyleResource(const String& AStyleLookup, bool AClone) {
  if (AStyleLookup.empty()) return nullptr;
  TFmxObject* Result = nullptr;
  for (TFmxObject* C : FChildren) {
    // A matching child wins over anything inside it; otherwise its whole subtree is searched
    // before the next sibling. The qualified recursive call skips overrides and never clones, so
    // only the final result is copied.
    if (SameText(C->FStyleName, AStyleLookup)) {
      Result = C;
      break;
    }
    Result = C->TFmxObject::FindStyleResource(AStyleLookup, false);
    if (Result) break;
  }
  if (Result && AClone) return Result->Clone(nullptr);
  return Result;
}

void TFmxObject::StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger) {
  // Iterating a copy keeps the loop valid when a child adds or removes children during the call.
  auto Copy = FChildren;
  for (TFmxObject* C : Copy) C->StartTriggerAnimation(AInstance, ATrigger);
}

void TFmxObject::StartTriggerAnimationWait(TFmxObject* AInstance, const String& ATrigger) {
  auto Copy = FChildren;
  for (TFmxObject* C : Copy) C->StartTriggerAnimationWait(AInstance, ATrigger);
}

void TFmxObject::StopTriggerAnimation(TFmxObject* AInstance) {
  auto Copy = FChildren;
  for (TFmxObject* C : Copy) C->StopTriggerAnimation(AInstance);
}

void TFmxObject::ApplyTriggerEffect(TFmxObject* AInstance, const String& ATrigger) {
  auto Copy = FChildren;
  for (TFmxObject* C : Copy) C->ApplyTriggerEffect(AInstance, ATrigger);
}

void TFmxObject::GetChildren(const TGetChildProc& Proc, TComponent*) {
  // Only stored children are reported, so the rest are left out of form files and of Clone, which
  // collects children through this method.
  for (TFmxObject* C : FChildren)
    if (C->FStored) Proc(C);
}

void TFmxObject::Release() {
  auto& L = ReleasedObjects();
  // Duplicates are ignored, so releasing twice still frees the object once.
  if (std::find(L.begin(), L.end(), this) == L.end()) L.push_back(this);
}

void TFmxObject::FreeReleasedObjects() {
  auto& L = ReleasedObjects();
  // Each object is taken off before Free, and the list is checked again every time, so objects
  // released while another is freed are freed in the same pass.
  while (!L.empty()) {
    TFmxObject* O = L.front();
    L.erase(L.begin());
    O->Free();
  }
}

bool TFmxObject::IsReleased(TFmxObject* AObject) {
  auto& L = ReleasedObjects();
  return std::find(L.begin(), L.end(), AObject) != L.end();
}

// --- copies ------------------------------------------------------------------------------------
namespace {
TFmxObject* CloneTree(TFmxObject* Source, TComponent* AOwner, std::vector<TFmxObject*>& Loading) {
  // A new instance of Source's own class, owned by AOwner; if it is not a TFmxObject it is freed
  // and EClassNotFound is thrown.
  TObject* Obj = Source->ClassType()->NewInstance(AOwner);
  auto* Result = dynamic_cast<TFmxObject*>(Obj);
  if (!Result) {
    FreeObject(Obj);
    throw EClassNotFound(FmtS(SysConst::SClassNotFound, {Source->ClassName()}));
  }
  try {
    // Every copy stays in the loading state until the whole tree exists; Clone calls Loaded
    // afterwards.
    Result->SetComponentState(csLoading, true);
    Loading.push_back(Result);
    CopyPersistentProperties(Source, Result, false);
    std::vector<TComponent*> Kids;
    // Each child copy is attached through SetParentComponent, and so through the copy's AddObject,
    // which keeps any placement a DoAddObject override makes.
    Source->GetChildren([&](TComponent* C) { Kids.push_back(C); }, Source);
    for (TComponent* K : Kids)
      if (auto* F = dynamic_cast<TFmxObject*>(K)) CloneTree(F, AOwner, Loading)->SetParentComponent(Result);
  } catch (...) {
    // The failed copy leaves Loading and is freed together with the children already attached to
    // it; the rethrow lets each outer level do the same.
    Loading.erase(std::remove(Loading.begin(), Loading.end(), Result), Loading.end());
    Result->Free();
    throw;
  }
  return Result;
}
}  // namespace

TFmxObject* TFmxObject::Clone(TComponent* AOwner) {
  std::vector<TFmxObject*> Loading;
  TFmxObject* Result = CloneTree(this, AOwner, Loading);
  // Loaded runs in creation order, so each parent before its children and only once every copy is
  // attached.
  for (TFmxObject* O : Loading) O->Loaded();
  return Result;
}

}  // namespace fmx
