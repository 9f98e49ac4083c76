// Starts the UI framework, the foundation, the manager and the lookup combo's unit once for
// every test of this program.
#include <gtest/gtest.h>

#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/ui/UIUnits.h"

namespace {
class TLookupEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvCommon());
    fmx::InitializeUnit(qv::Unit_qvLookupComboEdit());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GLookupEnvironment = ::testing::AddGlobalTestEnvironment(new TLookupEnvironment());
}  // namespace
