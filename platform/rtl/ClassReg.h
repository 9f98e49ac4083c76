// Defining class information in a unit's source file:
//
//   QV_REGISTER_CLASS(TFoo, [](auto& C) {
//     C.Prop(u"Width", &TFoo::GetWidth, &TFoo::SetWidth).Default(0);
//     C.Prop(u"Caption", &TFoo::FCaption);                  // a field read and written directly
//     C.Prop(u"Items", &TFoo::GetItems, nullptr);           // read-only (object properties stream in place)
//     C.Prop(u"Lines", &TFoo::GetLines, &TFoo::SetLines).Stored(&TFoo::LinesStored);
//     C.Public(u"Data", &TFoo::GetData, &TFoo::SetData);    // public, not published
//   })
//
// Include only from source files; use inside the namespace of the class.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Props.h"

namespace fmx {

class TPropBuilder {
 public:
  explicit TPropBuilder(TPropInfo* P) : FProp(P) {}
  template <class V>
  TPropBuilder& Default(V Value) {
    if constexpr (std::is_floating_point_v<V>) {
      FProp->FloatDefault = static_cast<double>(Value);
    } else if constexpr (TIsSet<V>::value) {
      FProp->OrdDefault = static_cast<int64_t>(Value.ToBits());
    } else if constexpr (std::is_same_v<V, const char16_t*> || std::is_same_v<V, String>) {
      FProp->StringDefault = String(Value);
    } else {
      FProp->OrdDefault = static_cast<int64_t>(Value);
    }
    return *this;
  }
  TPropBuilder& NoDefault() {
    FProp->OrdDefault.reset();
    FProp->FloatDefault.reset();
    return *this;
  }
  TPropBuilder& Stored(bool Flag) {
    FProp->StoredFlag = Flag;
    return *this;
  }
  template <class T>
  TPropBuilder& Stored(bool (T::*Fn)() const) {
    FProp->StoredFn = [Fn](TObject* O) { return (static_cast<T*>(O)->*Fn)(); };
    return *this;
  }
  template <class T>
  TPropBuilder& Stored(bool (T::*Fn)()) {
    FProp->StoredFn = [Fn](TObject* O) { return (static_cast<T*>(O)->*Fn)(); };
    return *this;
  }
  TPropBuilder& StoredWhen(std::function<bool(TObject*)> Fn) {
    FProp->StoredFn = std::move(Fn);
    return *this;
  }
  // Names for some integer values (colour constants).
  TPropBuilder& Idents(const std::vector<std::pair<String, int64_t>>* Table);
  // Identifiers read by a rule, tried after the table (colours written as "xFF2B579A").
  TPropBuilder& IdentRule(std::function<bool(const String& Ident, int64_t& Value)> Rule) {
    auto T = std::make_shared<TTypeInfo>(*FProp->PropType);
    T->IdentToInt = std::move(Rule);
    FProp->PropType = T.get();
    FProp->OwnedType = T;
    return *this;
  }

 private:
  TPropInfo* FProp;
};

template <class T>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo* Info) : FInfo(Info) {}

  // Getter: `V (T::*)() const` or a field `V T::*`. Setter: `void (T::*)(V)`, a field, or
  // nullptr for read-only.
  template <class G, class S>
  TPropBuilder Prop(const String& Name, G Getter, S Setter) {
    return Add(Name, Getter, Setter, true);
  }
  template <class V, class B>
  TPropBuilder Prop(const String& Name, V B::*Field) {
    return Add(Name, Field, Field, true);
  }
  template <class G, class S>
  TPropBuilder Public(const String& Name, G Getter, S Setter) {
    return Add(Name, Getter, Setter, false);
  }
  template <class V, class B>
  TPropBuilder Public(const String& Name, V B::*Field) {
    return Add(Name, Field, Field, false);
  }

 private:
  template <class G>
  struct GetterType;
  template <class V, class B>
  struct GetterType<V (B::*)() const> {
    using Type = std::remove_cv_t<std::remove_reference_t<V>>;
  };
  template <class V, class B>
  struct GetterType<V (B::*)()> {
    using Type = std::remove_cv_t<std::remove_reference_t<V>>;
  };
  template <class V, class B>
  struct GetterType<V B::*> {
    using Type = V;
  };

  template <class G, class S>
  TPropBuilder Add(const String& Name, G Getter, S Setter, bool Published) {
    using V = typename GetterType<G>::Type;
    auto* P = new TPropInfo();
    P->Name = Name;
    P->PropType = fmx::TypeInfo<V>();
    P->Owner = FInfo;
    P->Published = Published;
    if constexpr (std::is_member_function_pointer_v<G>) {
      P->Getter = [Getter](TObject* O) { return TValue::From<V>((static_cast<T*>(O)->*Getter)()); };
    } else {
      P->Getter = [Getter](TObject* O) { return TValue::From<V>(static_cast<T*>(O)->*Getter); };
    }
    if constexpr (std::is_null_pointer_v<S>) {
      (void)Setter;
    } else if constexpr (std::is_member_function_pointer_v<S>) {
      P->Setter = [Setter, P](TObject* O, const TValue& Val) {
        (static_cast<T*>(O)->*Setter)(ConvertToPropType(P, Val).template AsType<V>());
      };
    } else {
      P->Setter = [Setter, P](TObject* O, const TValue& Val) {
        static_cast<T*>(O)->*Setter = ConvertToPropType(P, Val).template AsType<V>();
      };
    }
    FInfo->OwnProps.push_back(P);
    return TPropBuilder(P);
  }

  TClassInfo* FInfo;
};

// Builds the factory for T from the constructors it has: (owner component), (collection),
// or none; abstract classes get none.
template <class T>
std::function<TObject*(TObject*)> MakeClassFactory() {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (std::is_constructible_v<T, TComponent*>) {
    return [](TObject* Arg) -> TObject* { return Create<T>(dynamic_cast<TComponent*>(Arg)); };
  } else if constexpr (std::is_constructible_v<T, TCollection*>) {
    return [](TObject* Arg) -> TObject* { return Create<T>(dynamic_cast<TCollection*>(Arg)); };
  } else if constexpr (std::is_default_constructible_v<T>) {
    return [](TObject*) -> TObject* { return Create<T>(); };
  } else {
    return nullptr;
  }
}

TClassInfo* NewClassInfo(const String& Name, TClass Parent);

template <class T, class F>
TClass MakeClassInfo(const String& Name, TClass Parent, F&& Register) {
  TClassInfo* Info = NewClassInfo(Name, Parent);
  Info->Factory = MakeClassFactory<T>();
  TClassBuilder<T> B(Info);
  Register(B);
  return Info;
}

// The class information of T, created on first use. The properties are added once the
// information exists, so that a property whose type is T itself (a Parent, a Buddy) finds it
// instead of re-entering the initialization.
inline std::recursive_mutex& ClassInfoLock() {
  static std::recursive_mutex M;
  return M;
}

template <class T, class F>
TClass EnsureClassInfo(std::atomic<TClassInfo*>& Slot, std::atomic<bool>& Filled, const String& Name, F&& Register) {
  if (Filled.load(std::memory_order_acquire)) return Slot.load(std::memory_order_acquire);
  std::lock_guard<std::recursive_mutex> G(ClassInfoLock());
  TClassInfo* Info = Slot.load(std::memory_order_acquire);
  if (!Info) {
    Info = NewClassInfo(Name, T::inherited::StaticClass());
    Info->Factory = MakeClassFactory<T>();
    Slot.store(Info, std::memory_order_release);
    TClassBuilder<T> B(Info);
    Register(B);
    Filled.store(true, std::memory_order_release);
  }
  return Info;
}

#define QV_REGISTER_CLASS(T, ...)                                        \
  ::fmx::TClass T::StaticClass() {                                       \
    static std::atomic<::fmx::TClassInfo*> Slot{nullptr};                \
    static std::atomic<bool> Filled{false};                              \
    return ::fmx::EnsureClassInfo<T>(Slot, Filled, u"" #T, __VA_ARGS__); \
  }

// A class without properties of its own.
#define QV_REGISTER_CLASS_NOPROPS(T) QV_REGISTER_CLASS(T, [](auto&) {})

}  // namespace fmx
