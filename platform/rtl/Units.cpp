#include "platform/rtl/Units.h"

#include <algorithm>
#include <exception>

namespace fmx {

namespace {
std::vector<TUnit*>& InitOrder() {
  static std::vector<TUnit*>* V = new std::vector<TUnit*>();
  return *V;
}
}  // namespace

void InitializeUnit(TUnit& U) {
  if (U.InitCount > 0) return;
  U.InitCount = 1;  // set first so that a cycle of uses does not recurse
  for (auto Ref : U.Uses) InitializeUnit(Ref());
  InitOrder().push_back(&U);
  try {
    if (U.Init) U.Init();
  } catch (...) {
    // A unit whose initialization failed is not initialized: it is not finalized, and the next
    // InitializeUnit tries again. The units it uses stay initialized.
    auto& Order = InitOrder();
    Order.erase(std::remove(Order.begin(), Order.end(), &U), Order.end());
    U.InitCount = 0;
    throw;
  }
}

void FinalizeUnits() {
  // Every unit is finalized even when one of them raises; the first exception is passed on.
  std::exception_ptr First;
  auto& Order = InitOrder();
  while (!Order.empty()) {
    TUnit* U = Order.back();
    Order.pop_back();
    U->InitCount = 0;
    try {
      if (U->Fini) U->Fini();
    } catch (...) {
      if (!First) First = std::current_exception();
    }
  }
  if (First) std::rethrow_exception(First);
}

bool IsUnitInitialized(const TUnit& U) { return U.InitCount > 0; }

}  // namespace fmx
