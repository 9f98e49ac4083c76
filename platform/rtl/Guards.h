// Small scope helpers shared across the platform and the system: a scoped restore of a variable
// (also used as a nesting counter), guards that end what a scope began (an update, any paired
// call) and a debug assertion with a message for internal invariants.
#pragma once

#include <exception>
#include <utility>

namespace fmx {

// Sets a variable for the length of a scope and puts the previous value back however the scope
// ends (also through an exception):
//   TRestore Guard(FUpdating, true);        a flag
//   TRestore Guard(FDepth, FDepth + 1);     a nesting counter (scopes nest, so restoring the
//                                           previous value is the matching decrement)
//   TRestore Guard(FPath);                  keeps the value: whatever the scope sets is undone
template <class T>
class [[nodiscard]] TRestore {
 public:
  explicit TRestore(T& Var) : FVar(Var), FOld(Var) {}
  TRestore(T& Var, T Value) : FVar(Var), FOld(std::move(Var)) { FVar = std::move(Value); }
  ~TRestore() { FVar = std::move(FOld); }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;
  const T& Previous() const { return FOld; }

 private:
  T& FVar;
  T FOld;
};
template <class T, class U>
TRestore(T&, U) -> TRestore<T>;

// Runs a closing call when a scope ends, however it ends. When the scope is left by an exception,
// an exception from the closing call is dropped so that the first error is the one passed on;
// on a normal exit it propagates.
template <class F>
class [[nodiscard]] TScopeExit {
 public:
  explicit TScopeExit(F Fn) : FFn(std::move(Fn)) {}
  ~TScopeExit() noexcept(false) {
    if (std::uncaught_exceptions() == FUncaught) {
      FFn();
      return;
    }
    try {
      FFn();
    } catch (...) {
    }
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  F FFn;
  int FUncaught = std::uncaught_exceptions();
};

// Runs a call only when a scope is left by an exception, to put back what the scope changed before
// the error goes on; an exception from the call is dropped so that the first error is the one
// passed on. A scope that ends normally keeps its changes.
template <class F>
class [[nodiscard]] TScopeFail {
 public:
  explicit TScopeFail(F Fn) : FFn(std::move(Fn)) {}
  ~TScopeFail() {
    if (std::uncaught_exceptions() == FUncaught) return;
    try {
      FFn();
    } catch (...) {
    }
  }
  TScopeFail(const TScopeFail&) = delete;
  TScopeFail& operator=(const TScopeFail&) = delete;

 private:
  F FFn;
  int FUncaught = std::uncaught_exceptions();
};

// BeginUpdate now, EndUpdate when the scope ends (an exception from EndUpdate as in TScopeExit),
// for anything that counts its updates: collections, string lists, list editors. A null object
// is left alone.
template <class T>
class [[nodiscard]] TUpdateGuard {
 public:
  explicit TUpdateGuard(T* Obj) : FObj(Obj) {
    if (FObj) FObj->BeginUpdate();
  }
  ~TUpdateGuard() noexcept(false) {
    if (!FObj) return;
    if (std::uncaught_exceptions() == FUncaught) {
      FObj->EndUpdate();
      return;
    }
    try {
      FObj->EndUpdate();
    } catch (...) {
    }
  }
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

 private:
  T* FObj;
  int FUncaught = std::uncaught_exceptions();
};

[[noreturn]] void AssertionFailed(const char* Condition, const char* Message, const char* File, int Line);

}  // namespace fmx

// QV_ASSERT(Condition, "what went wrong"): checks an internal invariant in debug builds and stops
// with the condition, the message and the place; compiles to nothing with NDEBUG.
#ifdef NDEBUG
#define QV_ASSERT(Condition, Message) ((void)0)
#else
#define QV_ASSERT(Condition, Message) \
  ((Condition) ? (void)0 : ::fmx::AssertionFailed(#Condition, Message, __FILE__, __LINE__))
#endif
