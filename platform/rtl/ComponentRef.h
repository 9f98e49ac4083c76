// Owned and weak references between objects:
//   TComponentRef<T>  a component's weak reference to another component, cleared by itself when
//                     that component is freed (free notification under the hood);
//   TOwned<T>         a sub-object that its holder creates with Create<T> and frees with Free()
//                     (declared in Owned.h, included here for its users);
//   TFreeWatcher      a hidden component that hears of any number of components being freed.
#pragma once

#include <functional>
#include <unordered_set>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Owned.h"

namespace fmx {

// The untyped part of TComponentRef: the holder keeps its references in a list of its own and
// clears every one pointing at a component once its removal has been notified.
class TComponentRefBase {
 public:
  TComponentRefBase(const TComponentRefBase&) = delete;
  TComponentRefBase& operator=(const TComponentRefBase&) = delete;
  TComponent* Holder() const { return FHolder; }
  TComponent* Target() const { return FTarget; }

 protected:
  explicit TComponentRefBase(TComponent* AHolder);
  ~TComponentRefBase();
  // Points at Target (Typed is the same object as the derived type); withdraws the holder's free
  // notification from the previous target unless another of its references still points there.
  void Assign(TComponent* Target, void* Typed);
  void* FTyped = nullptr;

 private:
  friend class TComponent;
  TComponent* FHolder;
  TComponent* FTarget = nullptr;
  TComponentRefBase* FNextRef = nullptr;
};

// A member of a component that refers to another component without owning it:
//   TComponentRef<TPopupMenu> FPopupMenu{this};
//   FPopupMenu = Menu;              registers the free notification
//   if (FPopupMenu) FPopupMenu->... reads as a pointer; null once the menu is freed
// The holder's Notification overrides still see the reference set when they hear of the removal;
// it is cleared right after them.
template <class T>
class TComponentRef : public TComponentRefBase {
 public:
  explicit TComponentRef(TComponent* AHolder) : TComponentRefBase(AHolder) {}
  T* Get() const { return static_cast<T*>(FTyped); }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
  TComponentRef& operator=(T* Value) {
    Set(Value);
    return *this;
  }
  void Set(T* Value) { Assign(Value, Value); }
};

// Clears the reference, then frees the component it held (if any), as FreeAndNil does for a
// pointer: whatever the freeing sets off sees the reference empty.
template <class T>
void FreeAndNil(TComponentRef<T>& Ref) {
  T* Obj = Ref.Get();
  Ref = nullptr;
  if (Obj) static_cast<TObject*>(Obj)->Free();
}

// Hears of watched components being freed: OnFreed runs once per watched component as it goes.
// Make it with Create<TFreeWatcher>() and free it with Free(); it withdraws what it still watches.
class TFreeWatcher : public TComponent {
 public:
  TFreeWatcher() : TComponent(nullptr) {}
  std::function<void(TComponent*)> OnFreed;
  void Watch(TComponent* C);
  void Unwatch(TComponent* C);
  bool Watching(TComponent* C) const { return FWatched.count(C) != 0; }
  void UnwatchAll();
  void BeforeDestruction() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::unordered_set<TComponent*> FWatched;
};

}  // namespace fmx
