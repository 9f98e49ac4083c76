// Unit start-up and shut-down: each unit's initialization runs once, after the units it uses,
// and the finalizations run in reverse order. Tests reset process-wide state with
// FinalizeUnits and start again.
#pragma once

#include "platform/rtl/System.h"

namespace fmx {

class TUnit {
 public:
  using TUnitRef = TUnit& (*)();
  TUnit(const char* AName, std::initializer_list<TUnitRef> AUses, std::function<void()> AInit,
        std::function<void()> AFini)
      : Name(AName), Uses(AUses), Init(std::move(AInit)), Fini(std::move(AFini)) {}
  const char* Name;
  std::vector<TUnitRef> Uses;
  std::function<void()> Init;
  std::function<void()> Fini;
  int InitCount = 0;  // the per-unit counter: 1 while initialized
};

// Initializes U after the units it uses; a second call does nothing.
void InitializeUnit(TUnit& U);
// Finalizes every initialized unit in reverse order of initialization.
void FinalizeUnits();
bool IsUnitInitialized(const TUnit& U);

// Declares a unit accessor: TUnit& Name() with its uses, initialization and finalization.
#define QV_UNIT(Func, ...)                     \
  ::fmx::TUnit& Func() {                       \
    static ::fmx::TUnit U(#Func, __VA_ARGS__); \
    return U;                                  \
  }

}  // namespace fmx
