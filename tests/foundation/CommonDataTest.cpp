// The data-set routines of the common unit that reach properties by name, position lookup data
// sets, and read SQL words.
#include "FoundationTest.h"
#include "platform/data/DBClasses.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/StringList.h"

using namespace fmx;
using namespace qv;
using namespace foundationtest;

namespace {

// Owner is created without an owner in SetUp and freed in TearDown, so every component a test
// creates with Owner as its owner is freed along with it.
class CommonData : public FoundationTest {
 protected:
  TComponent* Owner = nullptr;
  void SetUp() override {
    FoundationTest::SetUp();
    Owner = Create<TComponent>(nullptr);
  }
  void TearDown() override {
    Owner->Free();
    FoundationTest::TearDown();
  }
  // Builds a string list from the given items and records it in Kept, so tests can pass lists
  // inline without freeing them; the destructor frees them later.
  TStringList* Lines(std::initializer_list<const char16_t*> Items) {
    auto* L = Create<TStringList>();
    for (const char16_t* S : Items) L->Add(S);
    Kept.push_back(L);
    return L;
  }
  std::vector<TStringList*> Kept;
  // The destructor runs after TearDown has freed Owner. The kept lists have no owner, so they must
  // be freed here.
  ~CommonData() override {
    for (auto* L : Kept) L->Free();
  }
};

// --- properties by name ------------------------------------------------------------------------
TEST_F(CommonData, StringPropertiesOfTheFamiliesAreReachedByName) {
  // A TTable has DatabaseName and SessionName but no ConnectionString, so getting that property
  // gives an empty string and setting it returns false instead of throwing.
  auto* Table = Create<TTable>(Owner);
  EXPECT_TRUE(qvSetDatabaseName(Table, u"Sales"));
  EXPECT_TRUE(qvSetSessionName(Table, u"Default"));
  EXPECT_EQ(qvGetDatabaseName(Table), u"Sales");
  EXPECT_EQ(qvGetSessionName(Table), u"Default");
  EXPECT_EQ(qvGetConnectionString(Table), u"");
  EXPECT_FALSE(qvSetConnectionString(Table, u"x"));

  // The ADO table is the reverse case: ConnectionString is written through to the component, while
  // DatabaseName is absent and reads as empty.
  auto* Ado = Create<TADOTable>(Owner);
  EXPECT_TRUE(qvSetConnectionString(Ado, u"Provider=Jet"));
  EXPECT_EQ(Ado->ConnectionString(), u"Provider=Jet");
  EXPECT_EQ(qvGetConnectionString(Ado), u"Provider=Jet");
  EXPECT_FALSE(qvSetDatabaseName(Ado, u"Sales"));
  EXPECT_EQ(qvGetDatabaseName(Ado), u"");
  EXPECT_FALSE(qvSetString(Ado, u"MaxRecords", u"5"));  // not a string property
  // A null component gives false, and the next call shows that property names match regardless of
  // case.
  EXPECT_FALSE(qvSetString(nullptr, u"TableName", u"x"));
  EXPECT_TRUE(qvSetString(Ado, u"tablename", u"Orders"));
  EXPECT_EQ(Ado->TableName, u"Orders");
}

// Object properties are matched by name and by the class of the value. A TADOConnection is
// accepted as Connection, but the data set has no IBDatabase, so that setter fails and its getter
// gives null.
TEST_F(CommonData, ObjectAndOrdinalPropertiesAreReachedByName) {
  auto* Ado = Create<TADODataSet>(Owner);
  auto* Conn = Create<TADOConnection>(Owner);
  EXPECT_EQ(qvGetConnection(Ado), nullptr);
  EXPECT_TRUE(qvSetConnection(Ado, Conn));
  EXPECT_EQ(qvGetConnection(Ado), Conn);
  EXPECT_FALSE(qvSetIBDatabase(Ado, Conn));
  EXPECT_EQ(qvGetIBDatabase(Ado), nullptr);
  // The cursor type goes in as a plain int and is stored as the enumeration. The value 7 lies
  // outside that enumeration and raises ERangeError instead of returning false.
  EXPECT_TRUE(qvSetDatabaseCursorType(Ado, static_cast<int>(clUseServer)));
  EXPECT_EQ(Ado->CursorLocation(), clUseServer);
  EXPECT_THROW(qvSetDatabaseCursorType(Ado, 7), ERangeError);
  EXPECT_TRUE(qvSetDatabaseMaxRecords(Ado, 50));
  EXPECT_EQ(Ado->MaxRecords(), 50);

  // The memory data set has none of these properties, so each setter returns false and the getter
  // gives null.
  auto* Mem = Create<TMemDataSet>(Owner);
  EXPECT_FALSE(qvSetDatabaseCursorType(Mem, 0));
  EXPECT_FALSE(qvSetConnection(Mem, Conn));
  EXPECT_EQ(qvGetParamsProp(Mem), nullptr);

  auto* Simple = Create<TSimpleDataSet>(Owner);
  // For a TSimpleDataSet the inner DataSet property is returned, not the outer component.
  EXPECT_EQ(qvGetDataSet(Simple), Simple->DataSet());
  EXPECT_EQ(qvGetDataSet(Mem), nullptr);
}

TEST_F(CommonData, ParamsAreCopiedIntoTheDataSetsOwn) {
  auto* Query = Create<TFDQuery>(Owner);
  auto* Source = Create<TParams>();
  Source->CreateParam(ftInteger, u"Id", ptInput)->SetAsInteger(7);
  // The parameters are copied, not shared. Source is freed right after, and the query's own Params
  // still hold Id with 7; qvGetParamsProp returns that collection.
  EXPECT_TRUE(qvSetParamsProp(Query, Source));
  Source->Free();
  ASSERT_EQ(qvGetParamsProp(Query), Query->Params());
  EXPECT_EQ(Query->Params()->ParamByName(u"Id")->AsInteger(), 7);
  // A memory data set has no Params property, so the call returns false.
  EXPECT_FALSE(qvSetParamsProp(Create<TMemDataSet>(Owner), nullptr));
}

TEST_F(CommonData, SqlGoesIntoAListOrAJoinedStringProperty) {
  TStringList* Sql = Lines({u"SELECT *", u"FROM Orders"});
  auto* Query = Create<TFDQuery>(Owner);
  // The list property receives both lines as separate entries.
  EXPECT_TRUE(qvSetSQLProp(Query, Sql, u"SQL"));
  EXPECT_EQ(Query->SQL()->Count(), 2);
  EXPECT_EQ(Query->SQL()->Strings(1), u"FROM Orders");

  auto* Ado = Create<TADODataSet>(Owner);
  // A string property gets the lines joined with CR LF, so the two lines become one string with a
  // single line break.
  EXPECT_TRUE(qvSetSQLProp(Ado, Sql, u"CommandText"));
  EXPECT_EQ(Ado->CommandText, u"SELECT *\r\nFROM Orders");

  auto* Simple = Create<TSimpleDataSet>(Owner);  // the inner data set takes it
  EXPECT_TRUE(qvSetSQLProp(Simple, Sql, u"CommandText"));
  EXPECT_EQ(Simple->DataSet()->CommandText(), u"SELECT *\r\nFROM Orders");

  // Naming a list property the ADO set lacks, or a property that is not a string, gives false;
  // MaxRecords stays 0, so nothing was written.
  EXPECT_FALSE(qvSetSQLProp(Ado, Sql, u"SQL"));
  EXPECT_FALSE(qvSetSQLProp(Ado, Sql, u"MaxRecords"));
  EXPECT_EQ(Ado->MaxRecords(), 0);
}

// --- SQL words ---------------------------------------------------------------------------------
std::vector<String> Words(const String& Sql) {
  std::vector<String> R;
  // Positions start at 1, and qvGetSQLWord moves Pos past each word it returns.
  int32_t Pos = 1;
  // The guard caps the walk at 100 words, so a call that never advances Pos cannot loop forever.
  for (int Guard = 0; Guard < 100; ++Guard) {
    String W = qvGetSQLWord(Sql, Pos);
    // An empty word marks the end of the text.
    if (W.empty()) break;
    R.push_back(W);
  }
  return R;
}

TEST_F(CommonData, SqlWordsComeOneByOne) {
  // Punctuation such as a comma or an equals sign stands alone, and spaces and tabs separate
  // words. Double-quoted names keep their quotes and inner space, a doubled single quote splits
  // into 'it' and 's', and all-blank text gives no words.
  struct {
    const char16_t* Sql;
    std::vector<String> Words;
  } Cases[] = {
      {u"SELECT NAME, CITY FROM \"My Table\"", {u"SELECT", u"NAME", u",", u"CITY", u"FROM", u"\"My Table\""}},
      {u"X=1", {u"X", u"=", u"1"}},
      {u"A B\tC", {u"A", u"B", u"C"}},
      {u"WHERE T.ID_2 = $P AND S='it''s'", {u"WHERE", u"T.ID_2", u"=", u"$P", u"AND", u"S", u"=", u"'it'", u"'s'"}},
      {u"select", {u"s", u"e", u"l", u"e", u"c", u"t"}},
      {u"   ", {}},
  };
  for (const auto& C : Cases) EXPECT_EQ(Words(C.Sql), C.Words) << U8(C.Sql);
}

TEST_F(CommonData, SqlWordPositionEdges) {
  // Position 6 is the opening quote in FROM "Orders. With no closing quote the call gives an empty
  // word and leaves Pos at 6.
  int32_t Pos = 6;
  EXPECT_EQ(qvGetSQLWord(u"FROM \"Orders", Pos), u"");  // unclosed quote
  EXPECT_EQ(Pos, 6);
  // Position 0 lies before the text and position 2 lies past the one-letter text; both give an
  // empty word.
  Pos = 0;
  EXPECT_EQ(qvGetSQLWord(u"A", Pos), u"");
  Pos = 2;
  EXPECT_EQ(qvGetSQLWord(u"A", Pos), u"");
  // From 1, the word AB ends before the space, so Pos becomes 3. From 3, the space is skipped and
  // CD ends the text, so Pos becomes 6, one past the last character.
  Pos = 1;
  EXPECT_EQ(qvGetSQLWord(u"AB CD", Pos), u"AB");
  EXPECT_EQ(Pos, 3);
  EXPECT_EQ(qvGetSQLWord(u"AB CD", Pos), u"CD");
  EXPECT_EQ(Pos, 6);
}

// --- lookups -----------------------------------------------------------------------------------
class Lookups : public CommonData {
 protected:
  // Orders holds the order under test, and Branches is the lookup table keyed by CustNo and Branch
  // together.
  TMemDataSet* Orders = nullptr;
  TMemDataSet* Branches = nullptr;
  // The lookup field on Orders maps an order's CustNo;Branch pair to the Title of the matching
  // branch row.
  TField* BranchName = nullptr;
  void SetUp() override {
    CommonData::SetUp();
    Branches = Create<TMemDataSet>(Owner);
    Branches->FieldDefs()->Add(u"CustNo", ftInteger);
    Branches->FieldDefs()->Add(u"Branch", ftString, 10);
    Branches->FieldDefs()->Add(u"Title", ftString, 20);
    Branches->CreateDataSet();
    // Two rows share CustNo 1, so a match needs both keys to tell North from South.
    Branches->AppendRecord({1, u"North", u"Acme North"});
    Branches->AppendRecord({1, u"South", u"Acme South"});
    Branches->AppendRecord({2, u"North", u"Bolt North"});
    Branches->First();

    Orders = Create<TMemDataSet>(Owner);
    // The fields are created before CreateDataSet, so Orders is built from these field objects
    // rather than from field definitions.
    auto AddField = [&](TField* F, const char16_t* Name) {
      F->SetFieldName(Name);
      F->SetDataSet(Orders);
    };
    AddField(Create<TIntegerField>(Owner), u"OrderNo");
    AddField(Create<TIntegerField>(Owner), u"CustNo");
    auto* Branch = Create<TStringField>(Owner);
    Branch->SetSize(10);
    AddField(Branch, u"Branch");
    BranchName = Create<TStringField>(Owner);
    BranchName->SetFieldName(u"BranchName");
    BranchName->SetLookup(true);
    BranchName->SetKeyFields(u"CustNo;Branch");
    BranchName->SetLookupDataSet(Branches);
    BranchName->SetLookupKeyFields(u"CustNo;Branch");
    BranchName->SetLookupResultField(u"Title");
    BranchName->SetDataSet(Orders);
    Orders->CreateDataSet();
    // Order 100 points at customer 1, branch South, whose title is Acme South.
    Orders->AppendRecord({100, 1, u"South"});
  }
};

TEST_F(Lookups, LookupFieldPositionsOnAllItsKeyPairs) {
  Branches->First();
  // With no filter method the keys come from the current order, so Branches is positioned on the
  // row (1, South) and the returned field is its Title.
  TField* Result = qvDataSet_GetFilterLookupField(Orders, BranchName, nullptr);
  ASSERT_NE(Result, nullptr);
  EXPECT_EQ(Result->FieldName(), u"Title");
  EXPECT_EQ(Result->AsString(), u"Acme South");
  // The lookup field counts as non-physical, and a plain data field does not.
  EXPECT_TRUE(qvisNonPhysicalField(BranchName));
  EXPECT_FALSE(qvisNonPhysicalField(Orders->FieldByName(u"CustNo")));

  // Once the branch becomes East, no row has the pair (1, East), so no field is returned.
  Orders->Edit();
  Orders->FieldByName(u"Branch")->SetAsString(u"East");
  Orders->Post();
  EXPECT_EQ(qvDataSet_GetFilterLookupField(Orders, BranchName, nullptr), nullptr);
}

TEST_F(Lookups, KeyValuesMayComeFromFilterParameters) {
  auto* Params = Create<TParams>();
  Params->CreateParam(ftInteger, u"CustNo", ptInput)->SetAsInteger(2);
  Params->CreateParam(ftString, u"Branch", ptInput)->SetAsString(u"North");
  // The method hands back the parameter for a key name, or null when there is none.
  TqvFilterFieldMethod Method = [&](const String& Name) { return Params->FindParam(Name); };
  EXPECT_EQ(qvGetFilterFieldValue(Method, u"Branch")->AsString(), u"North");
  // Without a method there is nothing to ask, so the result is null.
  EXPECT_EQ(qvGetFilterFieldValue(nullptr, u"Branch"), nullptr);
  // Parameter values take the place of the order's own keys: (2, North) is found although the
  // current order holds (1, South).
  TField* Result = qvDataSet_GetFilterLookupField(Orders, BranchName, Method);
  ASSERT_NE(Result, nullptr);
  EXPECT_EQ(Result->AsString(), u"Bolt North");

  // Names come in pairs: the first names the key on the Orders side, and the second the field on
  // Branches.
  TStringList* Keys = Lines({u"CustNo", u"CustNo", u"Region", u"Branch"});
  EXPECT_FALSE(SyncLookupTable(Orders, Branches, Keys, Method));  // no parameter for Region
  Params->Free();
}

TEST_F(Lookups, SyncNeedsBothDataSetsAndAKeyPair) {
  // Only CustNo is compared, so Branches lands on the first row with customer 1 rather than on the
  // order's South branch.
  EXPECT_TRUE(SyncLookupTable(Orders, Branches, Lines({u"CustNo", u"CustNo"}), nullptr));
  EXPECT_EQ(Branches->FieldByName(u"Title")->AsString(), u"Acme North");  // one pair: the first match
  // A single name forms no pair; a missing Branches, an unknown source field or no list at all
  // each give false.
  EXPECT_FALSE(SyncLookupTable(Orders, Branches, Lines({u"CustNo"}), nullptr));
  EXPECT_FALSE(SyncLookupTable(Orders, nullptr, Lines({u"CustNo", u"CustNo"}), nullptr));
  EXPECT_FALSE(SyncLookupTable(Orders, Branches, Lines({u"Nope", u"CustNo"}), nullptr));
  EXPECT_FALSE(SyncLookupTable(Orders, Branches, nullptr, nullptr));
}

TEST_F(Lookups, NullKeyFindsANullLookupKey) {
  // The appended order is current, and its null CustNo matches the branch row whose CustNo is
  // null.
  Branches->AppendRecord({Variant::Null(), u"", u"Walk-in"});
  Orders->AppendRecord({101, Variant::Null(), u"x"});
  Branches->First();
  EXPECT_TRUE(SyncLookupTable(Orders, Branches, Lines({u"CustNo", u"CustNo"}), nullptr));
  EXPECT_EQ(Branches->FieldByName(u"Title")->AsString(), u"Walk-in");
}

TEST_F(Lookups, CalculatedFieldHasNoLookup) {
  auto* Calc = Create<TStringField>(Owner);
  // A calculated field is not a lookup even with a lookup data set assigned, so no field comes
  // back, though it still counts as non-physical.
  Calc->SetFieldKind(fkCalculated);
  Calc->SetLookupDataSet(Branches);
  EXPECT_EQ(qvDataSet_GetFilterLookupField(Orders, Calc, nullptr), nullptr);
  // A null field gives a null result and is not counted as non-physical.
  EXPECT_EQ(qvDataSet_GetFilterLookupField(Orders, nullptr, nullptr), nullptr);
  EXPECT_TRUE(qvisNonPhysicalField(Calc));
  EXPECT_FALSE(qvisNonPhysicalField(nullptr));
}

}  // namespace
