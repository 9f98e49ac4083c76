// The data-set routines reached by property name, on the query and table data sets over an
// SQLite file: the statement set as a list of lines, parameters, the connection, index
// definitions read from the database, and sorting by a field.
#include <filesystem>

#include "FoundationTest.h"
#include "platform/data/FDDataSet.h"
#include "foundation/qvCommon.h"
#include "manager/qvManager.h"
#include "platform/rtl/StringList.h"

using namespace fmx;
using namespace qv;
using namespace foundationtest;

namespace {

class CommonDataQuery : public FoundationTest {
 protected:
  std::filesystem::path Dir;
  TComponent* Owner = nullptr;
  TFDConnection* Conn = nullptr;

  void SetUp() override {
    FoundationTest::SetUp();
    InitializeUnit(Unit_qvManager());
    char Tmpl[] = "/tmp/qv_cdq_XXXXXX";
    Dir = mkdtemp(Tmpl);
    Owner = Create<TComponent>(nullptr);
    Conn = Create<TFDConnection>(Owner);
    Conn->SetDatabase(S((Dir / "people.db").string()));
    Conn->ExecSQL(u"CREATE TABLE People (ID INTEGER PRIMARY KEY, Name TEXT, City TEXT)");
    Conn->ExecSQL(u"CREATE INDEX ByCity ON People (City, Name)");
    Conn->ExecSQL(
        u"INSERT INTO People VALUES (1, 'carl', 'Oslo'), (2, 'Anna', 'Bergen'), (3, 'bert', 'Oslo'), "
        u"(4, 'Dora', 'Molde'), (5, 'anton', 'Bergen')");
  }
  void TearDown() override {
    Owner->Free();
    std::filesystem::remove_all(Dir);
    FoundationTest::TearDown();
  }
  static std::vector<int> Ids(TDataSet* DS) {
    std::vector<int> R;
    for (DS->First(); !DS->Eof(); DS->Next()) R.push_back(DS->FieldByName(u"ID")->AsInteger());
    return R;
  }
};

TEST_F(CommonDataQuery, StatementParametersAndConnectionByName) {
  auto* Q = Create<TFDQuery>(Owner);
  EXPECT_TRUE(qvSetConnection(Q, Conn));
  EXPECT_EQ(qvGetConnection(Q), Conn);
  auto* Sql = Create<TStringList>();
  Sql->Add(u"SELECT * FROM People");
  Sql->Add(u"WHERE City = :City");
  Sql->Add(u"ORDER BY ID");
  EXPECT_TRUE(qvSetSQLProp(Q, Sql, u"SQL"));
  Sql->Free();
  // The statement's parameter is there to be set through the routines.
  TParams* P = qvGetParamsProp(Q);
  ASSERT_NE(P, nullptr);
  ASSERT_EQ(P->Count(), 1);
  auto* Given = Create<TParams>();
  Given->CreateParam(ftString, u"City", ptInput)->SetAsString(u"Oslo");
  EXPECT_TRUE(qvSetParamsProp(Q, Given));
  Given->Free();
  Q->Open();
  EXPECT_EQ(Ids(Q), (std::vector<int>{1, 3}));
}

TEST_F(CommonDataQuery, SortingAQueryByAFieldSetsIndexFieldNames) {
  auto* Q = Create<TFDQuery>(Owner);
  Q->SetConnection(Conn);
  Q->SQL()->SetText(u"SELECT * FROM People");
  Q->Open();
  qvDataSetSort(Q, u"Name", false, false);
  EXPECT_EQ(qvGetIndexFieldNames(Q), u"Name");
  EXPECT_EQ(Ids(Q), (std::vector<int>{2, 4, 5, 3, 1}));  // by UTF-16 units: upper case first
  qvDataSetSort(Q, u"Name", true, false);                // the TFD family: descending, ignoring case
  EXPECT_EQ(Q->IndexFieldNames(), u"Name:DN");
  EXPECT_EQ(Ids(Q), (std::vector<int>{4, 1, 3, 5, 2}));
  EXPECT_EQ(qvGetIndexFieldName(Q), u"Name:DN");
}

TEST_F(CommonDataQuery, IndexDefinitionsOfATableServeASort) {
  auto* T = Create<TFDTable>(Owner);
  T->SetConnection(Conn);
  T->SetTableName(u"People");
  T->Open();
  TIndexDefs* Defs = nullptr;
  ASSERT_TRUE(qvGetIndexDefs(T, Defs));
  EXPECT_EQ(Defs, T->IndexDefs());
  TIndexDef* D = qvGetIndexForFields(T, u"City", false, true);  // by prefix: City;Name
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->Name(), u"ByCity");
  qvDataSetSort(T, u"City", false, false);
  EXPECT_EQ(qvGetIndexName(T), u"ByCity");
  EXPECT_EQ(Ids(T), (std::vector<int>{2, 5, 4, 3, 1}));
  TIndexDef* Active = nullptr;
  ASSERT_TRUE(qvDataSetActiveIndexDef(T, Active));
  EXPECT_EQ(Active, D);
}

}  // namespace
