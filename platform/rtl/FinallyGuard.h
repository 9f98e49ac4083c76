// TFinally: runs an action when a scope ends, however it ends (the finally part of a try/finally),
// for a state that is put back through a call rather than by restoring a variable:
//   D->DisableControls();
//   TFinally Enable([D] { D->EnableControls(); });
#pragma once

#include <exception>
#include <utility>

namespace fmx {

// Runs Action once as the scope ends. When the scope ends normally an exception from the action
// goes on to the caller; when it ends by an exception, one from the action is dropped so that the
// first error goes on (and the program is not terminated for a second one in flight).
template <class F>
class [[nodiscard]] TFinally {
 public:
  explicit TFinally(F Action) : FAction(std::move(Action)), FUncaught(std::uncaught_exceptions()) {}
  ~TFinally() noexcept(false) {
    if (std::uncaught_exceptions() <= FUncaught) {
      FAction();
      return;
    }
    try {
      FAction();
    } catch (...) {
      // The error that ends the scope is the one the caller hears of.
    }
  }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

 private:
  F FAction;
  int FUncaught;
};

}  // namespace fmx
