// Initializes the UI framework once for every test of this program, and defines the class
// information of the test's probe classes.
#include <gtest/gtest.h>

#include "ScrollBoxTest.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/UIUnits.h"

namespace scrolltest {
QV_REGISTER_CLASS_NOPROPS(TProbeBox)
}  // namespace scrolltest

namespace {
class TScrollGridEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { fmx::InitializeUnit(fmx::Unit_UI()); }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GScrollGridEnvironment = ::testing::AddGlobalTestEnvironment(new TScrollGridEnvironment());
}  // namespace
