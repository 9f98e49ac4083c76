// Initializes the UI framework, the foundation and the search box unit once for this program.
#include <gtest/gtest.h>

#include "foundation/qvCommon.h"
#include "search/qvSearchBox.h"
#include "platform/ui/UIUnits.h"

namespace {
class TSearchEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvSearchBox());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GSearchEnvironment = ::testing::AddGlobalTestEnvironment(new TSearchEnvironment());
}  // namespace
