// Starts the UI framework and the picker units once for every test of this program.
#include <gtest/gtest.h>

#include "pickers/qvPickers.h"
#include "platform/ui/UIUnits.h"

namespace {
class TPickersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvPickers());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GPickersEnvironment = ::testing::AddGlobalTestEnvironment(new TPickersEnvironment());
}  // namespace
