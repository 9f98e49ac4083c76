// Initializes the UI framework once for every test of this program (class registration for
// form files, the screen and the application, the style manager).
#include <gtest/gtest.h>

#include "platform/ui/UIUnits.h"

namespace {
class TUIEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { fmx::InitializeUnit(fmx::Unit_UI()); }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GUIEnvironment = ::testing::AddGlobalTestEnvironment(new TUIEnvironment());
}  // namespace
