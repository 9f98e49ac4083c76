// End to end: the check box and the switch bound through links to a Y/N field of an in-memory
// data set follow it as it scrolls, and a space or a tap writes the other letter; the platform
// switch, bound to a Boolean field, writes a tap back too.
#include <gtest/gtest.h>

#include "CheckboxTest.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "bind/qvBindEditors.h"
#include "platform/data/MemDataSet.h"

namespace checkboxtest {

namespace {

class CheckboxBindTest : public CheckboxFormTest {
 protected:
  TMemDataSet* DataSet = nullptr;
  TBindSourceDB* Source = nullptr;

  void SetUp() override {
    CheckboxFormTest::SetUp();
    // The binding editors register the check box's and switch's bound member.
    InitializeUnit(qv::Unit_qvBindEditors());
    DataSet = Create<TMemDataSet>(Form);
    DataSet->FieldDefs()->Add(u"Name", ftString, 20);
    DataSet->FieldDefs()->Add(u"Paid", ftString, 1);
    DataSet->FieldDefs()->Add(u"Shipped", ftBoolean);
    DataSet->CreateDataSet();
    DataSet->AppendRecord({Variant(u"Ann"), Variant(u"Y"), Variant(true)});
    DataSet->AppendRecord({Variant(u"Bob"), Variant(u"N"), Variant(false)});
    DataSet->AppendRecord({Variant(u"Cid"), Variant(u"Y"), Variant(false)});
    DataSet->First();
    Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(DataSet);
  }
  TLinkControlToField* Link(TComponent* Control, const String& Field) {
    auto* L = Create<TLinkControlToField>(Form);
    L->SetTrack(true);
    L->SetDataSource(Source);
    L->SetFieldName(Field);
    L->SetControl(Control);
    L->SetActive(true);
    return L;
  }
  String Paid() { return DataSet->FieldByName(u"Paid")->AsString(); }
};

}  // namespace

TEST_F(CheckboxBindTest, BothFollowAYNFieldAndWriteTheOtherLetter) {
  auto* C = Add<qv::TqvCheckbox>(10, 10, 120, 19);
  auto* S = Add<qv::TqvSwitch>(10, 40, 60, 30);
  C->SetValueChecked(u"Y");
  C->SetValueUnchecked(u"N");
  S->SetValueChecked(u"Y");
  S->SetValueUnchecked(u"N");
  EXPECT_EQ(Link(C, u"Paid")->GetControlMember(), u"BindValue");
  Link(S, u"Paid");
  const bool Expected[] = {true, false, true};
  for (bool E : Expected) {
    EXPECT_EQ(C->IsChecked(), E) << StringToUtf8(Paid());
    EXPECT_EQ(S->IsChecked(), E) << StringToUtf8(Paid());
    DataSet->Next();
  }
  // Back on Bob (N): a space on the box writes Y and posts it; the switch follows the field.
  DataSet->First();
  DataSet->Next();
  ASSERT_EQ(DataSet->FieldByName(u"Name")->AsString(), u"Bob");
  Key(C, 0, u' ');
  EXPECT_EQ(DataSet->State(), dsBrowse);
  EXPECT_EQ(Paid(), u"Y");
  EXPECT_TRUE(S->IsChecked());
  // A tap on the switch writes N again.
  S->MouseDown(mbLeft, {ssLeft}, 10, 10);
  S->MouseUp(mbLeft, {}, 10, 10);
  EXPECT_EQ(DataSet->State(), dsBrowse);
  EXPECT_EQ(Paid(), u"N");
  EXPECT_FALSE(C->IsChecked());
  DataSet->First();
  EXPECT_EQ(Paid(), u"Y");
  EXPECT_TRUE(C->IsChecked());
}

TEST_F(CheckboxBindTest, PlatformSwitchWritesATapToABooleanField) {
  auto* S = Add<TSwitch>(10, 40, 60, 30);
  Link(S, u"Shipped");
  EXPECT_TRUE(S->IsChecked());
  DataSet->Next();
  EXPECT_FALSE(S->IsChecked());
  S->MouseDown(mbLeft, {ssLeft}, 10, 10);
  S->MouseUp(mbLeft, {}, 10, 10);
  EXPECT_EQ(DataSet->State(), dsBrowse);
  EXPECT_TRUE(DataSet->FieldByName(u"Shipped")->AsBoolean());
  // A read-only source refuses: the switch keeps the field's state.
  Source->DataSource()->SetAutoEdit(false);
  S->MouseDown(mbLeft, {ssLeft}, 10, 10);
  S->MouseUp(mbLeft, {}, 10, 10);
  EXPECT_TRUE(S->IsChecked());
  EXPECT_TRUE(DataSet->FieldByName(u"Shipped")->AsBoolean());
}

}  // namespace checkboxtest
