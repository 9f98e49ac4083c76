// Initializes the UI framework, the foundation and the edit units once for this program.
#include <gtest/gtest.h>

#include "foundation/qvCommon.h"
#include "foundation/qvComboEdit.h"
#include "platform/ui/UIUnits.h"

namespace {
class TEditEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvCommon());
    fmx::InitializeUnit(qv::Unit_qvComboEdit());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GEditEnvironment = ::testing::AddGlobalTestEnvironment(new TEditEnvironment());
}  // namespace
