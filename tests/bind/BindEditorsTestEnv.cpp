// Starts the UI framework, the binding framework and the binding editors' unit once for every
// test of this program; a test that shuts the units down starts them again before it ends.
#include <gtest/gtest.h>

#include "platform/bind/BindUnit.h"
#include "bind/qvBindEditors.h"
#include "platform/ui/UIUnits.h"

namespace {
class TBindEditorsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(fmx::Unit_Bind());
    fmx::InitializeUnit(qv::Unit_qvBindEditors());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GBindEditorsEnvironment = ::testing::AddGlobalTestEnvironment(new TBindEditorsEnvironment());
}  // namespace
