// Initializes the UI framework and the foundation units once for the sibling tests.
#include <gtest/gtest.h>

#include "platform/bind/BindUnit.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvCommon.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/UIUnits.h"

namespace {
class TSiblingsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvCommon());
    fmx::InitializeUnit(qv::Unit_qvDataGrid());
    fmx::InitializeUnit(fmx::Unit_Bind());
    // The in-memory data set is written into form files by the tests.
    if (!fmx::GetClass(u"TMemDataSet")) fmx::RegisterClass(fmx::TMemDataSet::StaticClass());
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GSiblingsEnvironment = ::testing::AddGlobalTestEnvironment(new TSiblingsEnvironment());
}  // namespace
