// Initializes the UI framework and the foundation units once for every test of this program.
#include <gtest/gtest.h>

#include "foundation/qvCommon.h"
#include "foundation/qvDialog.h"
#include "platform/ui/UIUnits.h"

namespace {
class TFoundationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvCommon());
    fmx::InitializeUnit(qv::Unit_qvDialog());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GFoundationEnvironment = ::testing::AddGlobalTestEnvironment(new TFoundationEnvironment());
}  // namespace
