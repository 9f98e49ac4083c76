// Initializes the UI framework and the foundation units once for the sibling tests.
#include <gtest/gtest.h>

#include "foundation/qvCommon.h"
#include "ui/UIUnits.h"

namespace {
class TSiblingsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvCommon());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GSiblingsEnvironment = ::testing::AddGlobalTestEnvironment(new TSiblingsEnvironment());
}  // namespace
