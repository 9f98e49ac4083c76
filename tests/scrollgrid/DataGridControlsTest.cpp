// The grid's helpers that stand without the grid: the selected-rows list, the per-column control
// settings and what each part copies into its control, the grid switch's bound value, the column
// collections of older form files, and the column selection form.
#include "DataGridTest.h"
#include "platform/rtl/Filer.h"
#include "foundation/qvDataGridControls.h"
#include "foundation/qvDataGridHelper.h"
#include "foundation/qvGridColumnItem.h"
#include "foundation/qvGridSelectColumns.h"

using namespace fmx;
using namespace qv;
using namespace datagridtest;

namespace {

// Adds a reader that turns a bookmark list into the selected records' IDs.
class DataGridHelper : public DataGridFixture {
 protected:
  // The IDs of the selected records, in list order.
  std::vector<int> SelectedIds(TqvBookmarkList& L) {
    std::vector<int> R;
    // The current record is saved and restored around the walk, so reading the list never moves
    // the data set's cursor.
    const TBookmark Here = Data->GetBookmark();
    for (int I = 0; I < L.GetCount(); ++I) {
      Data->GotoBookmark(L.GetItem(I));
      R.push_back(Data->FieldByName(u"ID")->AsInteger());
    }
    Data->GotoBookmark(Here);
    return R;
  }
};

TEST_F(DataGridHelper, SelectedRowsStayInDataSetOrderAndToggle) {
  int Changes = 0;
  TqvBookmarkList L([this] { return static_cast<TDataSet*>(Data); });
  L.OnChange = [&] { ++Changes; };
  // Selecting 7, 2, 12 and 2 again gives three changes, since the repeated 2 adds nothing. The
  // list comes out as 2, 7, 12, the data set's order, not the order of selection.
  for (int Rec : {7, 2, 12, 2}) {  // 2 twice: the second time changes nothing
    Data->SetRecNo(Rec);
    L.SetCurrentRowSelected(true);
  }
  EXPECT_EQ(SelectedIds(L), (std::vector<int>{2, 7, 12}));
  EXPECT_EQ(Changes, 3);
  Data->SetRecNo(7);
  EXPECT_TRUE(L.CurrentRowSelected());
  L.SetCurrentRowSelected(false);
  EXPECT_EQ(SelectedIds(L), (std::vector<int>{2, 12}));
  Data->SetRecNo(8);
  EXPECT_FALSE(L.CurrentRowSelected());
  // After 7 is deselected two items remain, so index 2 is past the end and raises EListError.
  EXPECT_THROW(L.GetItem(2), EListError);
  L.Clear();
  EXPECT_EQ(L.GetCount(), 0);
}

TEST_F(DataGridHelper, RefreshDropsDeletedRecordsAndResorts) {
  TqvBookmarkList L([this] { return static_cast<TDataSet*>(Data); });
  for (int Rec : {3, 5, 9}) {
    Data->SetRecNo(Rec);
    L.SetCurrentRowSelected(true);
  }
  Data->SetRecNo(5);
  Data->Delete();
  // After record 5 is deleted, Refresh drops it and returns true. The later call after a re-sort
  // alone expects false, though it still reorders the list to 9, 3.
  EXPECT_TRUE(L.Refresh());
  EXPECT_EQ(SelectedIds(L), (std::vector<int>{3, 9}));
  // A new order (descending IDs) puts the list in that order.
  Data->SetIndexFieldNames(u"ID:D");
  EXPECT_FALSE(L.Refresh());
  EXPECT_EQ(SelectedIds(L), (std::vector<int>{9, 3}));
}

TEST_F(DataGridHelper, DeleteRemovesTheSelectedRecords) {
  TqvBookmarkList L([this] { return static_cast<TDataSet*>(Data); });
  for (int Rec : {1, 4, 30}) {
    Data->SetRecNo(Rec);
    L.SetCurrentRowSelected(true);
  }
  L.Delete();
  EXPECT_EQ(L.GetCount(), 0);
  // Deleting the three selected records leaves 27 of the fixture's rows; ID 4 is gone while its
  // neighbour 5 is still found.
  EXPECT_EQ(Data->RecordCount(), 27);
  EXPECT_FALSE(Data->Locate(u"ID", Variant(4), {}));
  EXPECT_TRUE(Data->Locate(u"ID", Variant(5), {}));
  // Without a data set nothing is selected and nothing raises.
  TqvBookmarkList None([] { return static_cast<TDataSet*>(nullptr); });
  None.SetCurrentRowSelected(true);
  EXPECT_FALSE(None.CurrentRowSelected());
  EXPECT_EQ(None.GetCount(), 0);
}

// --- control settings ---------------------------------------------------------------------------------
class DataGridControls : public DataGridFixture {};

TEST_F(DataGridControls, AssignCopiesEveryPartAndKeepsTheColumn) {
  // Both settings objects have no column, so Assign is checked on the parts alone.
  TqvGridControlAttributes A(nullptr), B(nullptr);
  A.Button()->SetCaptionText(u"Go");
  A.Checkbox()->SetValueChecked(u"Y");
  A.Checkbox()->SetValueUnchecked(u"N");
  A.Combo()->PickList()->Add(u"Red");
  A.Combo()->PickList()->Add(u"Blue");
  A.LookupCombo()->SetLookupSource(Source);
  A.LookupCombo()->SetLookupField(u"ID");
  A.LookupCombo()->DropDownColumns()->AddColumn()->SetFieldName(u"Name");
  A.DateTime()->SetMinDate(100);
  A.Image()->SetEnableOpenDialog(true);
  A.Memo()->SetMaxLength(40);
  B.Assign(&A);
  EXPECT_EQ(B.Button()->CaptionText(), u"Go");
  EXPECT_EQ(B.Checkbox()->ValueUnchecked(), u"N");
  EXPECT_EQ(B.Combo()->GetPickList()->Count(), 2);
  EXPECT_EQ(B.LookupCombo()->LookupSource(), Source);
  EXPECT_EQ(B.LookupCombo()->DropDownColumns()->Column(0)->FieldName(), u"Name");
  EXPECT_EQ(B.DateTime()->MinDate(), 100);
  EXPECT_TRUE(B.Image()->EnableOpenDialog());
  EXPECT_EQ(B.Memo()->MaxLength(), 40);
  // Assign copies the parts but not the owning column, which stays null.
  EXPECT_EQ(B.Column(), nullptr);
  // Assigning from an object that is not control settings raises EConvertError.
  EXPECT_THROW(B.Assign(Data), EConvertError);
  // The copy is independent.
  A.Combo()->PickList()->Clear();
  // Clearing the source's pick list leaves the copy's two items, so Assign copied the list rather
  // than sharing it.
  EXPECT_EQ(B.Combo()->GetPickList()->Count(), 2);
}

TEST_F(DataGridControls, PartsCopyThemselvesIntoTheirControls) {
  TqvGridControlAttributes A(nullptr);
  A.Button()->SetCaptionText(u"Open");
  A.Checkbox()->SetValueChecked(u"yes");
  A.Checkbox()->SetValueUnchecked(u"no");
  A.Image()->SetEnableOpenDialog(true);
  auto* Button = Create<TqvGridButton>(Form);
  Button->Assign(A.Button());
  EXPECT_EQ(Button->Text(), u"Open");
  auto* Switch = Create<TqvGridSwitch>(Form);
  Switch->Assign(A.Checkbox());
  EXPECT_EQ(Switch->ValueChecked(), u"yes");
  auto* Image = Create<TqvImageControl>(Form);
  // Starting from false makes the true after Assign show the value was copied from the image part.
  Image->SetEnableOpenDialog(false);
  Image->Assign(A.Image());
  EXPECT_TRUE(Image->EnableOpenDialog());
  // A part does not go into a control of another kind.
  EXPECT_THROW(Image->Assign(A.Button()), EConvertError);
}

TEST_F(DataGridControls, GridSwitchBindValueUsesTheTickedValues) {
  auto* Switch = Create<TqvGridSwitch>(Form);
  // Without values: Booleans and their usual texts.
  struct TCase {
    TValue In;
    bool Checked;
  };
  // Without ticked/unticked texts, Booleans, texts such as "T" or "false", and a nonzero integer
  // decide the state; an empty value leaves it unticked.
  const TCase Plain[] = {{TValue::From<bool>(true), true},
                         {TValue::From<String>(u"T"), true},
                         {TValue::From<String>(u"false"), false},
                         {TValue::From<int32_t>(1), true},
                         {TValue(), false}};
  for (const TCase& C : Plain) {
    Switch->SetBindValue(C.In);
    // The streamed input names the failing case.
    EXPECT_EQ(Switch->GetIsChecked(), C.Checked) << U8(C.In.ToString());
  }
  Switch->SetIsChecked(true);
  EXPECT_TRUE(Switch->GetBindValue().AsType<bool>());
  // With values: only the ticked value ticks, and the value given back is the text.
  Switch->SetValueChecked(u"Y");
  Switch->SetValueUnchecked(u"N");
  // With texts set, "y" ticks against "Y", so case is ignored, while "True" no longer ticks. The
  // unticked value is then read back as the text "N", not a Boolean.
  Switch->SetBindValue(TValue::From<String>(u"y"));
  EXPECT_TRUE(Switch->GetIsChecked());
  Switch->SetBindValue(TValue::From<String>(u"True"));
  EXPECT_FALSE(Switch->GetIsChecked());
  EXPECT_EQ(Switch->GetBindValue().AsType<String>(), u"N");
}

TEST_F(DataGridControls, LookupPartForgetsAFreedSource) {
  TqvGridControlAttributes A(nullptr);
  auto* Other = Create<TBindSourceDB>(Form);
  A.LookupCombo()->SetLookupSource(Other);
  // Freeing the lookup source clears the part's reference to it instead of leaving it dangling.
  Other->Free();
  EXPECT_EQ(A.LookupCombo()->LookupSource(), nullptr);
}

TEST_F(DataGridControls, OlderCollectionColumnsReadFromAFormFile) {
  TqvGridCollection Coll(TqvRecordViewCollectionItem::StaticClass());
  auto* Item = static_cast<TqvRecordViewCollectionItem*>(Coll.AddColumn());
  Item->SetFieldName(u"Name");
  Item->SetTitle(u"Customer");
  Item->SetWidth(120);
  Item->SetControlType(gdctCombo);
  Item->ControlAttributes()->Combo()->PickList()->Add(u"A");
  Item->SetItemType(TqvRecordViewItemType::NewLine);
  TqvGridCollection Copy(TqvRecordViewCollectionItem::StaticClass());
  // Assign copies the item with its title, width, control type and control settings.
  Copy.Assign(&Coll);
  ASSERT_EQ(Copy.Count(), 1);
  auto* C = static_cast<TqvRecordViewCollectionItem*>(Copy.Column(0));
  EXPECT_EQ(C->Title(), u"Customer");
  EXPECT_EQ(C->Width(), 120);
  EXPECT_EQ(C->ControlType(), gdctCombo);
  EXPECT_EQ(C->ControlAttributes()->Combo()->PickList()->Count(), 1);
  // Only values that differ from their defaults are written: ItemType NewLine appears and Visible
  // does not.
  const String Text = WritePropertiesToText(Item);
  EXPECT_NE(Text.find(u"ItemType = NewLine"), String::npos) << U8(Text);
  EXPECT_EQ(Text.find(u"Visible"), String::npos) << U8(Text);  // a default is not written
}

TEST_F(DataGridControls, SelectionFormListsMembersAndExcludesPresentOnes) {
  auto* Form2 = Create<TqvGridSelectColumnsForm>(Form);
  TStringList Present;
  Present.Add(u"name");  // compared without regard to case
  // The four fields of the source's data set become nodes; "Name" matches the present "name" and
  // is marked excluded and checked.
  Form2->InitFieldList(Source, &Present);
  ASSERT_EQ(Form2->NodeCount(), 4);
  EXPECT_EQ(Form2->Node(0)->FieldName(), u"ID");
  EXPECT_TRUE(Form2->FindNode(u"Name")->Excluded());
  EXPECT_TRUE(Form2->FindNode(u"Name")->IsChecked());
  // Unchecking all leaves excluded nodes checked and clears the rest.
  Form2->CheckAll(false);
  EXPECT_TRUE(Form2->FindNode(u"Name")->IsChecked());  // excluded nodes keep their mark
  EXPECT_FALSE(Form2->FindNode(u"Price")->IsChecked());
  // A null source empties the node list.
  Form2->InitFieldList(nullptr, nullptr);
  EXPECT_EQ(Form2->NodeCount(), 0);
}

}  // namespace
