// Starts the UI framework, the binding framework and the check box unit once for every test of
// this program; registers the probe classes.
#include <gtest/gtest.h>

#include "CheckboxTest.h"
#include "platform/bind/BindUnit.h"
#include "platform/rtl/ClassReg.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/UIUnits.h"

namespace checkboxtest {
QV_REGISTER_CLASS_NOPROPS(TProbeCheckbox)
QV_REGISTER_CLASS_NOPROPS(TProbeSwitch)
}  // namespace checkboxtest

namespace {
class TCheckboxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(fmx::Unit_Bind());
    fmx::InitializeUnit(qv::Unit_qvCheckbox());
    fmx::InitializeUnit(qv::Unit_qvDataGrid());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GCheckboxEnvironment = ::testing::AddGlobalTestEnvironment(new TCheckboxEnvironment());
}  // namespace
