// The bind source over a data set: the scope interfaces, state notifications and record
// enumeration.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "LinkBackends.h"
#include "platform/bind/BindLinks.h"
#include "platform/data/FDDataSet.h"
#include "platform/ui/Edit.h"

using namespace fmx;
using namespace bindtest;

namespace {

// A memory data set with Name, Price and Stock fields and three records, plus a bind source over
// it; all are owned by Form and freed in TearDown.
struct BindSourceDBTest : ::testing::Test {
  TComponent* Form = Create<TComponent>(nullptr);
  TMemDataSet* DataSet = nullptr;
  TBindSourceDB* Source = nullptr;
  void SetUp() override {
    RegisterTestControls();
    DataSet = Create<TMemDataSet>(Form);
    DataSet->FieldDefs()->Add(u"Name", ftString, 20);
    DataSet->FieldDefs()->Add(u"Price", ftFloat);
    DataSet->FieldDefs()->Add(u"Stock", ftBoolean);
    DataSet->CreateDataSet();
    DataSet->AppendRecord({Variant(u"Pen"), Variant(1.5), Variant(true)});
    DataSet->AppendRecord({Variant(u"Ink"), Variant(4.25), Variant(false)});
    DataSet->AppendRecord({Variant(u"Pad"), Variant(2.0), Variant(true)});
    // AppendRecord leaves the last record current, so First makes Pen current for every test.
    DataSet->First();
    Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(DataSet);
  }
  void TearDown() override { Form->Free(); }
  // An active link of Control to Name.
  TLinkControlToField* LinkName(TComponent* Control, bool Track) {
    auto* L = Create<TLinkControlToField>(Form);
    L->SetTrack(Track);
    L->SetDataSource(Source);
    L->SetFieldName(u"Name");
    L->SetControl(Control);
    // Activated last; tests read the control right after, expecting the current record's Name.
    L->SetActive(true);
    return L;
  }
};

}  // namespace

// Members are the field names in field order; lookup ignores case ("price"), each field type gives
// its member type, and an unknown name throws.
TEST_F(BindSourceDBTest, ExposesItsDataSourceAndTheFieldsAsMembers) {
  ASSERT_NE(Source->DataSource(), nullptr);
  EXPECT_EQ(Source->DataSource()->DataSet(), DataSet);
  EXPECT_TRUE(Source->GetActive());
  EXPECT_EQ(Source->GetMemberNames(), (std::vector<String>{u"Name", u"Price", u"Stock"}));
  TBindMemberInfo Info = Source->MemberInfo(u"price");
  EXPECT_EQ(Info.MemberType, TScopeMemberType::mtFloat);
  EXPECT_EQ(Source->MemberInfo(u"Stock").MemberType, TScopeMemberType::mtBoolean);
  EXPECT_EQ(Source->GetMemberValue(u"Price").AsExtended(), 1.5);
  EXPECT_TRUE(Source->GetMemberValue(u"Stock").AsBoolean());
  EXPECT_THROW(Source->MemberInfo(u"Colour"), EBindCompError);
}

// Only one scroll is heard: Next from record 1 to 2 is "scrolled 1", Next at the end does not
// move, and the Close after removing the active subscriber is not heard.
TEST_F(BindSourceDBTest, NavigatorAndEditorDriveTheDataSetAndSubscribersHearIt) {
  std::vector<String> Heard;
  Source->AddDataSetScrolled([&](TObject* S, int D) {
    EXPECT_EQ(S, Source);
    Heard.push_back(u"scrolled " + IntToStr(D));
  });
  Source->AddEditingChanged([&](TObject*) { Heard.push_back(Source->GetEditing() ? u"editing" : u"browsing"); });
  int ActiveToken = Source->AddActiveChanged([&](TObject*) { Heard.push_back(u"active"); });
  IPtr<IScopeNavigator> Nav;
  IPtr<IScopeEditor> Ed;
  ASSERT_TRUE(Supports(static_cast<TComponent*>(Source), Nav));
  ASSERT_TRUE(Supports(static_cast<TComponent*>(Source), Ed));
  Nav->Next();
  EXPECT_EQ(DataSet->RecNo(), 2);
  Nav->Last();
  Nav->Next();
  EXPECT_TRUE(Nav->GetEOF());
  Ed->Edit();
  // The text "2.75" is converted to the float field's value.
  Source->SetMemberValue(u"Price", TValue(String(u"2.75")));
  Ed->Post();
  EXPECT_EQ(DataSet->FieldByName(u"Price")->AsFloat(), 2.75);
  Source->RemoveActiveChanged(ActiveToken);
  DataSet->Close();
  // A closed data set has no selected record.
  EXPECT_FALSE(Nav->GetSelected());
  // Last refills the data set's window (a data-set change, not a scroll).
  EXPECT_EQ(Heard, (std::vector<String>{u"scrolled 1", u"editing", u"browsing"}));
  Nav = nullptr;
  Ed = nullptr;
}

// Values are converted to the field's type: integer 3 becomes 3.0, a null or an empty string
// clears the field, and text that does not convert raises EConvertError; outside edit state any
// write throws.
TEST_F(BindSourceDBTest, SetMemberValueConvertsToTheFieldAndNullClears) {
  DataSet->Edit();
  Source->SetMemberValue(u"Stock", TValue(false));
  Source->SetMemberValue(u"Price", TValue(3));
  Source->SetMemberValue(u"Name", TValue::FromVariant(Null()));
  EXPECT_FALSE(DataSet->FieldByName(u"Stock")->AsBoolean());
  EXPECT_EQ(DataSet->FieldByName(u"Price")->AsFloat(), 3.0);
  EXPECT_TRUE(DataSet->FieldByName(u"Name")->IsNull());
  Source->SetMemberValue(u"Price", TValue(String()));
  EXPECT_TRUE(DataSet->FieldByName(u"Price")->IsNull());
  EXPECT_THROW(Source->SetMemberValue(u"Price", TValue(String(u"cheap"))), EConvertError);
  DataSet->Cancel();
  EXPECT_THROW(Source->SetMemberValue(u"Name", TValue(String(u"x"))), Exception);  // not editing
}

// The enumerator walks every record, or up to the given count, and puts the current record back
// without scroll notices; it is refused while the data set is in edit state.
TEST_F(BindSourceDBTest, EnumeratorReadsEveryRecordAndKeepsTheCurrentOne) {
  DataSet->SetRecNo(2);
  std::vector<String> Heard;
  Source->AddDataSetScrolled([&](TObject*, int) { Heard.push_back(u"scrolled"); });
  auto E = Source->GetEnumerator(u"Name", -1);
  ASSERT_TRUE(E);
  EXPECT_EQ(E->GetRecordCount(), 3);
  std::vector<String> Names;
  E->First();
  while (E->MoveNext()) Names.push_back(E->GetMemberText(u"Name") + u"=" + E->GetMemberText(u"Price"));
  EXPECT_EQ(Names, (std::vector<String>{u"Pen=1.5", u"Ink=4.25", u"Pad=2"}));
  EXPECT_EQ(DataSet->RecNo(), 2);
  EXPECT_TRUE(Heard.empty());  // the walk is not reported as moves
  EXPECT_EQ(Source->GetEnumerator(u"Name", 2)->GetRecordCount(), 2);
  DataSet->Edit();
  EXPECT_THROW(Source->GetEnumerator(u"Name", -1), EBindCompError);
  DataSet->Cancel();
  // A record whose text raises ends the walk with that error; the current record stays.
  DataSet->FieldByName(u"Name")->OnGetText = [](TField* F, String& Text, bool) {
    if (F->AsString() == u"Pad") throw Exception(u"no text for Pad");
    Text = F->AsString();
  };
  // The exception from Pad's text ends the walk and reaches the caller, yet Ink is still current.
  EXPECT_THROW(Source->GetEnumerator(u"Name", -1), Exception);
  EXPECT_EQ(DataSet->RecNo(), 2);
  EXPECT_EQ(DataSet->FieldByName(u"Name")->AsString(), u"Ink");
}

// After Insert the control shows an empty Name; typing and leaving posts the new record, making
// four.
TEST_F(BindSourceDBTest, LinkShowsAnEmptyValueForANewRecordAndTheInsertedRecordIsPosted) {
  auto* Edit = Create<TTestEdit>(Form);
  LinkName(Edit, false);
  IPtr<IScopeEditor> Ed;
  ASSERT_TRUE(Supports(static_cast<TComponent*>(Source), Ed));
  Ed->Insert();
  EXPECT_EQ(Edit->Text, u"");
  EXPECT_TRUE(Edit->TypeText(u"Cap"));
  Edit->Leave();
  EXPECT_EQ(DataSet->State(), dsBrowse);
  EXPECT_EQ(DataSet->RecordCount(), 4);
  EXPECT_EQ(DataSet->FieldByName(u"Name")->AsString(), u"Cap");
  Ed = nullptr;
}

// On an empty data set the control shows nothing; typing starts a record and leaving posts it as
// the first.
TEST_F(BindSourceDBTest, LinkOnAnEmptyDataSetShowsNothingAndAnEditInserts) {
  auto* Edit = Create<TTestEdit>(Form);
  DataSet->EmptyDataSet();
  LinkName(Edit, false);
  EXPECT_EQ(Edit->Text, u"");
  EXPECT_TRUE(Edit->TypeText(u"First"));
  Edit->Leave();
  EXPECT_EQ(DataSet->RecordCount(), 1);
  EXPECT_EQ(Edit->Text, u"First");
}

// With AutoEdit off typing is refused and the text stays "Pen"; once the data set is in edit
// state, typing is accepted.
TEST_F(BindSourceDBTest, AutoEditOffMakesTheLinkRefuseToStartAnEdit) {
  auto* Edit = Create<TTestEdit>(Form);
  LinkName(Edit, true);
  Source->DataSource()->SetAutoEdit(false);
  EXPECT_FALSE(Edit->TypeText(u"x"));
  EXPECT_EQ(Edit->Text, u"Pen");
  DataSet->Edit();  // an edit started elsewhere is joined
  EXPECT_TRUE(Edit->TypeText(u"Pencil"));
}

// The platform's own edit, typed into with keys, against a data-set field.
TEST_F(BindSourceDBTest, PlatformEditTypesIntoTheFieldAndReturnPostsIt) {
  auto* Edit = Create<TEdit>(Form);
  auto* L = LinkName(Edit, false);
  // The link chooses Text as the member of the platform edit.
  EXPECT_EQ(L->GetControlMember(), u"Text");
  EXPECT_EQ(Edit->Text(), u"Pen");
  // End moves the caret past "Pen", so the typed s is appended to give "Pens".
  Word Key = vkEnd;
  Char Ch = 0;
  Edit->KeyDown(Key, Ch, {});
  Key = 0;
  Ch = u's';
  Edit->KeyDown(Key, Ch, {});
  EXPECT_EQ(Edit->Text(), u"Pens");
  EXPECT_EQ(DataSet->State(), dsEdit);
  // Return posts the edit, taking the data set back to browse state.
  Key = vkReturn;
  Ch = 0;
  Edit->KeyDown(Key, Ch, {});
  EXPECT_EQ(DataSet->State(), dsBrowse);
  EXPECT_EQ(DataSet->FieldByName(u"Name")->AsString(), u"Pens");
  // Moving the data set refreshes the control.
  DataSet->Next();
  EXPECT_EQ(Edit->Text(), u"Ink");
}

// Freeing the data set detaches it from the source, which goes inactive; the control is cleared
// and refuses typing and navigation throws, while the link stays active.
TEST_F(BindSourceDBTest, FreeingTheDataSetEmptiesBoundControlsAndLeavesTheSourceEmpty) {
  auto* Edit = Create<TTestEdit>(Form);
  auto* L = LinkName(Edit, true);
  DataSet->Free();
  DataSet = nullptr;
  EXPECT_EQ(Source->DataSet(), nullptr);
  EXPECT_FALSE(Source->GetActive());
  EXPECT_EQ(Edit->Text, u"");
  EXPECT_FALSE(Edit->TypeText(u"x"));
  EXPECT_THROW(Source->First(), EBindCompError);
  EXPECT_TRUE(L->Active());  // still linked, to a source without data
}

// A money flag on a float or on a BCD field reaches the member's description.
TEST(BindSourceDBMembers, CurrencyFlagOfFloatAndBCDFields) {
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* DataSet = Create<TMemDataSet>(Owner);
  DataSet->FieldDefs()->Add(u"Price", ftFloat);
  DataSet->FieldDefs()->Add(u"Amount", ftBCD);
  DataSet->FieldDefs()->Add(u"Rate", ftBCD);
  DataSet->CreateDataSet();
  dynamic_cast<TFloatField*>(DataSet->FieldByName(u"Price"))->SetCurrency(true);
  dynamic_cast<TBCDField*>(DataSet->FieldByName(u"Amount"))->SetCurrency(true);
  auto* Source = Create<TBindSourceDB>(Owner);
  Source->SetDataSet(DataSet);
  TBindMemberInfo Info;
  ASSERT_TRUE(Source->FindMember(u"Price", Info));
  EXPECT_TRUE(Info.Currency);
  ASSERT_TRUE(Source->FindMember(u"Amount", Info));
  EXPECT_TRUE(Info.Currency);
  ASSERT_TRUE(Source->FindMember(u"Rate", Info));
  EXPECT_FALSE(Info.Currency);
  Owner->Free();
}

// A column of 32-bit integers in a file can hold wider values: the member's value is the one the
// file holds, never cut to 32 bits; values that fit stay 32-bit integers.
TEST(BindSourceDBMembers, AnIntegerPast32BitsReachesTheMemberWhole) {
  std::string Dir = (std::filesystem::temp_directory_path() / "qv_bind_XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside the buffer, so Dir then names the created folder.
  ASSERT_NE(mkdtemp(Dir.data()), nullptr);
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* Conn = Create<TFDConnection>(Owner);
  Conn->SetDatabase(Utf8ToString((std::filesystem::path(Dir) / "t.db").string()));
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, n INT)");
  // 2147483648 is one above the largest 32-bit int and -2147483649 one below the smallest; 7 fits.
  Conn->ExecSQL(u"INSERT INTO t VALUES (1, 2147483648), (2, -2147483649), (3, 7)");
  auto* Q = Create<TFDQuery>(Owner);
  Q->SetConnection(Conn);
  Q->Open(u"SELECT n FROM t ORDER BY id");
  // The declared INT column type makes this a 32-bit integer field although the stored values
  // exceed that range.
  ASSERT_EQ(Q->FieldByName(u"n")->DataType(), ftInteger);
  auto* Source = Create<TBindSourceDB>(Owner);
  Source->SetDataSet(Q);
  struct TRow {
    int64_t Value;
    TTypeKind Kind;
  };
  // Rows come in id order; values out of 32-bit range come back as tkInt64 and 7 as tkInteger.
  for (const TRow& Want : {TRow{2147483648LL, TTypeKind::tkInt64}, TRow{-2147483649LL, TTypeKind::tkInt64},
                           TRow{7, TTypeKind::tkInteger}}) {
    SCOPED_TRACE(Want.Value);
    const TValue V = Source->GetMemberValue(u"n");
    EXPECT_EQ(V.AsInt64(), Want.Value);
    EXPECT_EQ(V.Kind(), Want.Kind);
    Q->Next();
  }
  Owner->Free();
  // Removes the temporary folder together with its database file.
  std::filesystem::remove_all(Dir);
}
