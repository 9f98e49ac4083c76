// Starts the UI framework, the bindings and the layout grid's unit (with the manager) once for
// every test of this program, and defines the class information of the probe grid.
#include <gtest/gtest.h>

#include "LayoutGridTest.h"
#include "platform/bind/BindUnit.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/UIUnits.h"

namespace layoutgridtest {
QV_REGISTER_CLASS_NOPROPS(TProbeGrid)
}  // namespace layoutgridtest

namespace {
class TLayoutGridEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(fmx::Unit_Bind());
    fmx::InitializeUnit(qv::Unit_qvLayoutGrid());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GLayoutGridEnvironment = ::testing::AddGlobalTestEnvironment(new TLayoutGridEnvironment());
}  // namespace
