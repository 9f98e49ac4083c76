// Starts the UI framework, the foundation, the manager and the date/time edit's unit once for
// every test of this program.
#include <gtest/gtest.h>

#include "datetime/qvDateTimePicker.h"
#include "foundation/qvCommon.h"
#include "platform/ui/UIUnits.h"

namespace {
class TDateTimeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvCommon());
    fmx::InitializeUnit(qv::Unit_qvDateTimePicker());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GDateTimeEnvironment = ::testing::AddGlobalTestEnvironment(new TDateTimeEnvironment());
}  // namespace
