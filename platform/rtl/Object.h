// The object model: TObject with its class-name chain, the class registry, the two-phase life
// cycle, interfaces with intrusive reference counts, and events.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <utility>

#include "platform/rtl/System.h"

namespace fmx {

class TObject;
class TComponent;
class TClassInfo;
class TPropInfo;
using TClass = const TClassInfo*;

// Class information: name, parent, factory and published/public properties. One instance per
// class, created on first use and kept for the life of the process.
class TClassInfo {
 public:
  TClassInfo(const String& AName, TClass AParent) : Name(AName), Parent(AParent) {}
  ~TClassInfo();
  String Name;
  TClass Parent;
  // Creates an instance; the argument is the owner (components), the collection (collection
  // items) or nothing. Null for abstract classes.
  std::function<TObject*(TObject* Arg)> Factory;
  std::vector<TPropInfo*> OwnProps;  // properties declared by this class, in declaration order

  bool InheritsFrom(TClass C) const;
  bool InheritsFrom(const String& AName) const;  // by class name, ignoring case
  bool ClassNameIs(const String& AName) const;
  // A property of this class or an ancestor, by name ignoring case; null when there is none.
  const TPropInfo* FindProp(const String& AName) const;
  // Every property along the chain, ancestors first; a redeclared name keeps its first slot.
  std::vector<const TPropInfo*> AllProps() const;
  TObject* NewInstance(TObject* Arg = nullptr) const;
};

// The class registry: classes that can be created by name (form files, clones).
void RegisterClass(TClass C);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass C);
TClass GetClass(const String& Name);   // null when not registered
TClass FindClass(const String& Name);  // raises EClassNotFound when not registered
// Every class info created so far, registered or not, by name; used by class tests by name.
TClass FindClassInfo(const String& Name);

// Declares the class information members of a class. Put it first in the class body; it leaves
// the access public.
#define QV_CLASS(T, Base)             \
 public:                              \
  using inherited = Base;             \
  static ::fmx::TClass StaticClass(); \
  ::fmx::TClass ClassType() const override { return T::StaticClass(); }

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  String ClassName() const;
  TClass ClassParent() const;
  bool InheritsFrom(TClass C) const;
  bool InheritsFrom(const String& Name) const;
  bool ClassNameIs(const String& Name) const;

  // Two-phase life cycle: AfterConstruction runs after the most derived constructor,
  // BeforeDestruction before the destructor chain, while the object is whole.
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}
  // Runs BeforeDestruction, then deletes the object.
  void Free();
  // True from the start of Free until the object is gone.
  bool IsBeingFreed() const { return FFreeing; }

  virtual String ToString() const { return ClassName(); }
  virtual bool Equals(const TObject* Obj) const { return Obj == this; }

 private:
  bool FFreeing = false;
};

// Creates an object: constructor, then AfterConstruction (where virtual calls reach the most
// derived class).
template <class T, class... A>
T* Create(A&&... Args) {
  T* Obj = new T(std::forward<A>(Args)...);
  try {
    Obj->AfterConstruction();
  } catch (...) {
    Obj->Free();
    throw;
  }
  return Obj;
}

// Frees an object if it is not null.
inline void FreeObject(TObject* Obj) {
  if (Obj) Obj->Free();
}
template <class T>
void FreeAndNil(T*& Obj) {
  T* Tmp = Obj;
  Obj = nullptr;
  if (Tmp) static_cast<TObject*>(Tmp)->Free();
}

// `is` and `as` on objects.
template <class T>
bool Is(const TObject* Obj) {
  return dynamic_cast<const T*>(Obj) != nullptr;
}
template <class T>
T* As(TObject* Obj);  // raises EInvalidCast when Obj is not null and not a T
[[noreturn]] void RaiseInvalidCast();
template <class T>
T* As(TObject* Obj) {
  if (!Obj) return nullptr;
  T* R = dynamic_cast<T*>(Obj);
  if (!R) RaiseInvalidCast();
  return R;
}

// ---------------------------------------------------------------------------------------------
// Interfaces: abstract classes deriving virtually from IInterface, counted through
// _AddRef/_Release. TInterfacedObject frees itself at zero; components ignore the count.
using TGUID = std::string;  // "{5D359E54-2543-414E-8268-A53292E4FDB4}"

class IInterface {
 public:
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  virtual ~IInterface() = default;
};

// Smart pointer that holds one reference on an interface.
template <class T>
class IPtr {
 public:
  IPtr() = default;
  IPtr(std::nullptr_t) {}
  IPtr(T* P) : FPtr(P) {
    if (FPtr) Ref(FPtr)->_AddRef();
  }
  IPtr(const IPtr& O) : IPtr(O.FPtr) {}
  IPtr(IPtr&& O) noexcept : FPtr(O.FPtr) { O.FPtr = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  IPtr(const IPtr<U>& O) : IPtr(static_cast<T*>(O.Get())) {}
  ~IPtr() { Reset(); }
  IPtr& operator=(const IPtr& O) {
    if (O.FPtr != FPtr) {
      T* Old = FPtr;
      FPtr = O.FPtr;
      if (FPtr) Ref(FPtr)->_AddRef();
      if (Old) Ref(Old)->_Release();
    }
    return *this;
  }
  IPtr& operator=(IPtr&& O) noexcept {
    if (this != &O) {
      Reset();
      FPtr = O.FPtr;
      O.FPtr = nullptr;
    }
    return *this;
  }
  IPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  void Reset() {
    T* Old = FPtr;
    FPtr = nullptr;
    if (Old) Ref(Old)->_Release();
  }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  T& operator*() const { return *FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  bool operator==(const IPtr& O) const { return FPtr == O.FPtr; }
  bool operator==(std::nullptr_t) const { return FPtr == nullptr; }

 private:
  static IInterface* Ref(T* P) { return static_cast<IInterface*>(P); }
  T* FPtr = nullptr;
};

class TInterfacedObject : public TObject, public virtual IInterface {
  QV_CLASS(TInterfacedObject, TObject)
  int32_t _AddRef() override { return ++FRefCount; }
  int32_t _Release() override;
  int32_t RefCount() const { return FRefCount; }
  // A newly created object starts at zero; the first IPtr takes it to one.
  void AfterConstruction() override {}

 private:
  std::atomic<int32_t> FRefCount{0};
};

// Interface queries by dynamic_cast: the object or interface supports I.
template <class I, class S>
bool Supports(S* Obj, I*& Out) {
  Out = Obj ? dynamic_cast<I*>(Obj) : nullptr;
  return Out != nullptr;
}
template <class I, class S>
bool Supports(S* Obj, IPtr<I>& Out) {
  I* P = Obj ? dynamic_cast<I*>(Obj) : nullptr;
  Out = P;
  return P != nullptr;
}
template <class I, class S>
bool Supports(S* Obj) {
  return Obj && dynamic_cast<I*>(Obj) != nullptr;
}
template <class I, class S>
bool Supports(const IPtr<S>& Obj, IPtr<I>& Out) {
  return Supports(Obj.Get(), Out);
}
template <class I, class S>
bool Supports(const IPtr<S>& Obj) {
  return Supports<I>(Obj.Get());
}

// ---------------------------------------------------------------------------------------------
// Events: method pointers with the sender first.
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace fmx
