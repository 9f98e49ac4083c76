#include "rtl/Units.h"

#include <algorithm>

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
  if (U.Init) U.Init();
}

void FinalizeUnits() {
  auto& Order = InitOrder();
  while (!Order.empty()) {
    TUnit* U = Order.back();
    Order.pop_back();
    if (U->Fini) U->Fini();
    U->InitCount = 0;
  }
}

bool IsUnitInitialized(const TUnit& U) { return U.InitCount > 0; }

}  // namespace fmx
