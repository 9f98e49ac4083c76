// Small scope helpers shared across the platform and the system: a scoped restore of a variable
// (also used as a nesting counter) and a debug assertion with a message for internal invariants.
#pragma once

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
