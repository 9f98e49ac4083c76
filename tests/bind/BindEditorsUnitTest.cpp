// The binding editors' start-up and shutdown: what they register with the binding framework, a
// second start-up, and a shutdown followed by a start-up, as tests do between themselves.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/bind/BindUnit.h"
#include "bind/qvBindEditors.h"
#include "checkbox/qvCheckbox.h"
#include "datetime/qvDateTimePicker.h"
#include "lookup/qvLookupComboEdit.h"
#include "search/qvSearchBox.h"
#include "foundation/qvComboEdit.h"
#include "foundation/qvDataGridControls.h"
#include "foundation/qvEdit.h"
#include "platform/ui/UIUnits.h"

namespace bindtest {

using namespace fmx;
using namespace qv;

namespace {

using TRow = std::pair<std::vector<String>, String>;

// The registrations in order, one row per call.
const std::vector<TRow> kExpectedRows = {
    {{u"TqvLookupComboEdit"}, u"LookupValue"},
    {{u"TqvEdit", u"TqvComboEdit"}, u"BindValue"},
    {{u"TqvCalendarEdit"}, u"BindValue"},
    {{u"TqvCheckbox"}, u"BindValue"},
    {{u"TqvSwitch"}, u"BindValue"},
    {{u"TqvGridSwitch"}, u"BindValue"},
};

std::vector<std::pair<TClass, String>> RegisteredClasses() {
  return {{TqvLookupComboEdit::StaticClass(), u"LookupValue"}, {TqvEdit::StaticClass(), u"BindValue"},
          {TqvComboEdit::StaticClass(), u"BindValue"},         {TqvCalendarEdit::StaticClass(), u"BindValue"},
          {TqvCheckbox::StaticClass(), u"BindValue"},          {TqvSwitch::StaticClass(), u"BindValue"},
          {TqvGridSwitch::StaticClass(), u"BindValue"}};
}

// Every class answers its own member for "FMX", a property the class really has.
void ExpectEveryMemberRegistered() {
  for (const auto& [C, Member] : RegisteredClasses()) {
    TObservableMember M;
    ASSERT_TRUE(FindObservableMember(C, M)) << StringToUtf8(C->Name);
    EXPECT_EQ(M.ClassName, C->Name);
    EXPECT_EQ(M.MemberName, Member) << StringToUtf8(C->Name);
    EXPECT_EQ(M.Framework, u"FMX");
    EXPECT_NE(M.MemberType, nullptr) << StringToUtf8(C->Name) << " has no property " << StringToUtf8(Member);
  }
  EXPECT_TRUE(IsBindEditorFactoryRegistered(TqvBindDataGridEditorFactory::StaticClass()));
  EXPECT_FALSE(IsBindEditorFactoryRegistered(TqvBindSearchBoxEditorFactory::StaticClass()));
}

class BindEditorsUnit : public ::testing::Test {
 protected:
  void SetUp() override { InitializeUnit(Unit_qvBindEditors()); }
  // Whatever a test shut down is started again for the tests after it.
  void TearDown() override {
    InitializeUnit(Unit_UI());
    InitializeUnit(Unit_Bind());
    InitializeUnit(Unit_qvBindEditors());
  }
};

}  // namespace

TEST_F(BindEditorsUnit, StartUpRegistersTheTableInOrderAndOneFactory) {
  std::vector<TRow> Rows;
  for (const auto& R : qvObservableMemberRows()) {
    TRow Row{{}, R.MemberName};
    for (TClass C : R.Classes) Row.first.push_back(C->Name);
    Rows.push_back(Row);
  }
  EXPECT_EQ(Rows, kExpectedRows);
  ExpectEveryMemberRegistered();
  ASSERT_NE(GEditors, nullptr);
  EXPECT_EQ(GEditors->Count(), 0);
  // The search box takes the edit's member.
  TObservableMember M;
  ASSERT_TRUE(FindObservableMember(TqvSearchBox::StaticClass(), M));
  EXPECT_EQ(M.ClassName, u"TqvEdit");
  EXPECT_EQ(M.MemberName, u"BindValue");

  // A second start-up keeps the dictionary and what it holds.
  TOwned<TqvValueCache> Key, Value;
  Key.Create();
  Value.Create();
  auto* Before = GEditors;
  GEditors->Add(Key, Value);
  InitializeUnit(Unit_qvBindEditors());
  EXPECT_EQ(GEditors, Before);
  EXPECT_TRUE(GEditors->ContainsKey(Key));
  ExpectEveryMemberRegistered();
  GEditors->Clear();
}

TEST_F(BindEditorsUnit, ShutdownLeavesNothingAndStartUpRestoresAll) {
  FinalizeUnits();
  EXPECT_EQ(GEditors, nullptr);
  EXPECT_FALSE(IsBindEditorFactoryRegistered(TqvBindDataGridEditorFactory::StaticClass()));
  for (const auto& [C, Member] : RegisteredClasses()) {
    TObservableMember M;
    if (FindObservableMember(C, M)) {  // an ancestor's platform member may answer, never the unit's
      EXPECT_NE(M.ClassName, C->Name) << StringToUtf8(C->Name);
      EXPECT_NE(M.MemberName, Member) << StringToUtf8(C->Name);
    }
  }
  // The grid switch is a platform switch again.
  TObservableMember M;
  ASSERT_TRUE(FindObservableMember(TqvGridSwitch::StaticClass(), M));
  EXPECT_EQ(M.ClassName, u"TSwitch");
  EXPECT_EQ(M.MemberName, u"IsChecked");

  InitializeUnit(Unit_UI());
  InitializeUnit(Unit_qvBindEditors());
  ExpectEveryMemberRegistered();
  ASSERT_NE(GEditors, nullptr);
  EXPECT_EQ(GEditors->Count(), 0);
}

}  // namespace bindtest
