// The data-set routines of the common unit that switch indexes and sort: index lookup by fields,
// the active index, index field names of ADO data sets, and sorting by a field on the data set
// families, with the refresh of the layout grids that show the data set.
#include "FoundationTest.h"
#include "platform/data/DBClasses.h"
#include "foundation/qvCommon.h"
#include "manager/qvManager.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/StringList.h"

using namespace fmx;
using namespace qv;
using namespace foundationtest;

namespace sortstandin {

// Stands in for the layout grid: registered for a data set, it counts the refreshes it receives,
// and leaves the registry when freed.
class TqvLayoutGrid : public TStyledControl, public IqvLayoutGridRefresh {
  QV_CLASS(TqvLayoutGrid, TStyledControl)
  explicit TqvLayoutGrid(TComponent* AOwner) : TStyledControl(AOwner) {}
  // Passing nullptr takes the grid out of the manager's registry before the base teardown runs, so
  // a refresh sent later for the data set cannot reach a freed control.
  void BeforeDestruction() override {
    TqvManager::SetGridControl(this, nullptr);
    TStyledControl::BeforeDestruction();
  }
  // The tests compare this count exactly, so a sort that changes the order must refresh each
  // registered grid once, and a sort that changes nothing must not refresh it.
  void RefreshGrid() override { ++Refreshes; }
  int Refreshes = 0;
};
QV_REGISTER_CLASS_NOPROPS(TqvLayoutGrid)

// A component whose "IndexDefs" is no index definition list.
class TOddIndexDefs : public TComponent {
  QV_CLASS(TOddIndexDefs, TComponent)
  explicit TOddIndexDefs(TComponent* AOwner) : TComponent(AOwner) { FList = Create<TStringList>(); }
  ~TOddIndexDefs() override { FList->Free(); }
  // A string list, not TIndexDefs, so qvGetIndexDefs finds the property by name but its cast fails
  // with EInvalidCast.
  TStringList* IndexDefs() const { return FList; }

 private:
  TStringList* FList;
};
// Published under the name "IndexDefs" with a getter and no setter, so lookup by property name
// finds it.
QV_REGISTER_CLASS(TOddIndexDefs, [](auto& C) { C.Public(u"IndexDefs", &TOddIndexDefs::IndexDefs, nullptr); })

// A component whose "IndexDefs" property exists but holds nil.
class TNilIndexDefs : public TComponent {
  QV_CLASS(TNilIndexDefs, TComponent)
  using TComponent::TComponent;
  // The property exists but always holds nullptr; qvGetIndexDefs then answers true and sets its
  // out parameter to nullptr.
  TIndexDefs* IndexDefs() const { return nullptr; }
};
QV_REGISTER_CLASS(TNilIndexDefs, [](auto& C) { C.Public(u"IndexDefs", &TNilIndexDefs::IndexDefs, nullptr); })

}  // namespace sortstandin

namespace {

using Grid = sortstandin::TqvLayoutGrid;

class CommonDataSort : public FoundationTest {
 protected:
  TComponent* Owner = nullptr;
  // The manager unit is initialized before MakeDataSet registers any grid with TqvManager.
  void SetUp() override {
    FoundationTest::SetUp();
    InitializeUnit(Unit_qvManager());
    Owner = Create<TComponent>(nullptr);
  }
  void TearDown() override {
    // Freeing the owner frees the data sets and grids it owns; each grid leaves the registry as it
    // goes.
    Owner->Free();
    FoundationTest::TearDown();
  }

  // A data set of class T with ID, Name, City, a memo and five records, shown by a layout grid.
  template <class T>
  T* MakeDataSet(Grid** Shown = nullptr) {
    auto* DS = Create<T>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftString, 20);
    DS->FieldDefs()->Add(u"City", ftString, 20);
    DS->FieldDefs()->Add(u"Notes", ftMemo);
    DS->CreateDataSet();
    const char16_t* Names[] = {u"carl", u"Anna", u"bert", u"Dora", u"anton"};
    const char16_t* Cities[] = {u"Oslo", u"Bergen", u"Oslo", u"Molde", u"Bergen"};
    // Fields go in the order ID, Name, City, Notes. Names mix upper and lower case, so a
    // case-sensitive order (Anna, Dora, anton, bert, carl) differs from a case-insensitive one
    // (Anna, anton, bert, carl, Dora).
    for (int I = 0; I < 5; ++I) DS->AppendRecord({I + 1, Names[I], Cities[I], u""});
    DS->First();
    auto* G = Create<Grid>(Owner);
    // Registers the grid as showing DS, so that sorting DS refreshes it; Shown is optional.
    TqvManager::SetGridControl(G, DS);
    if (Shown) *Shown = G;
    return DS;
  }
  static std::vector<int> Ids(TDataSet* DS) {
    std::vector<int> R;
    // Walks from First to Eof, so it moves the cursor and reports the order of the current index.
    DS->First();
    while (!DS->Eof()) {
      R.push_back(DS->FieldByName(u"ID")->AsInteger());
      DS->Next();
    }
    return R;
  }
};

TEST_F(CommonDataSort, AscendingWithoutIndexSetsIndexFieldNamesAndRefreshesOnce) {
  Grid* G = nullptr;
  auto* DS = MakeDataSet<TMemDataSet>(&G);
  qvDataSetSort(DS, u"City", false, false);
  EXPECT_EQ(DS->IndexFieldNames(), u"City");
  EXPECT_EQ(G->Refreshes, 1);
  // City ascending: Bergen (2, 5), then Molde (4), then Oslo (1, 3).
  EXPECT_EQ(Ids(DS), (std::vector<int>{2, 5, 4, 1, 3}));

  // IndexFieldNames is already "City", so the call neither sets it again nor refreshes.
  qvDataSetSort(DS, u"City", false, false);  // already sorted so: nothing
  EXPECT_EQ(G->Refreshes, 1);
}

TEST_F(CommonDataSort, AscendingPrefersTheCaseInsensitiveIndex) {
  Grid* G = nullptr;
  auto* DS = MakeDataSet<TMemDataSet>(&G);
  // Only ByName is both ascending and case-insensitive; ByNameCase compares with case and
  // ByNameDesc is descending.
  DS->IndexDefs()->Add(u"ByNameCase", u"Name", {});
  DS->IndexDefs()->Add(u"ByNameDesc", u"Name", {ixDescending, ixCaseInsensitive});
  DS->IndexDefs()->Add(u"ByName", u"Name", {ixCaseInsensitive});
  qvDataSetSort(DS, u"Name", false, false);
  EXPECT_EQ(DS->IndexName(), u"ByName");
  EXPECT_EQ(G->Refreshes, 1);
  // Case-insensitive: Anna 2, anton 5, bert 3, carl 1, Dora 4.
  EXPECT_EQ(Ids(DS), (std::vector<int>{2, 5, 3, 1, 4}));
}

TEST_F(CommonDataSort, DescendingUsesADescendingIndex) {
  Grid* G = nullptr;
  auto* DS = MakeDataSet<TMemDataSet>(&G);
  DS->IndexDefs()->Add(u"ByName", u"Name", {ixCaseInsensitive});
  DS->IndexDefs()->Add(u"ByNameDesc", u"Name", {ixDescending});
  // The last argument asks for a new index if needed, but the existing ByNameDesc qualifies, so no
  // third definition is added.
  qvDataSetSort(DS, u"Name", true, true);
  EXPECT_EQ(DS->IndexName(), u"ByNameDesc");
  EXPECT_EQ(DS->IndexDefs()->Count(), 2);
  EXPECT_EQ(G->Refreshes, 1);
}

TEST_F(CommonDataSort, DescendingOnTheFDDataSetChainSortsByIndexFieldNamesAndRefreshes) {
  Grid* G = nullptr;
  auto* DS = MakeDataSet<TFDMemTable>(&G);
  // On this family a descending sort is written as "Name:DN" and ignores case: Dora 4, carl 1,
  // bert 3, anton 5, Anna 2.
  qvDataSetSort(DS, u"Name", true, false);
  EXPECT_EQ(DS->IndexFieldNames(), u"Name:DN");
  EXPECT_EQ(Ids(DS), (std::vector<int>{4, 1, 3, 5, 2}));
  EXPECT_EQ(G->Refreshes, 1);
}

TEST_F(CommonDataSort, DescendingElsewhereCreatesTheIndexOnceWhenAsked) {
  Grid* G = nullptr;
  auto* DS = MakeDataSet<TMemDataSet>(&G);
  // With the last argument false and no descending index, nothing changes and no refresh is sent.
  qvDataSetSort(DS, u"City", true, false);  // not asked to create one: nothing
  EXPECT_EQ(DS->IndexDefs()->Count(), 0);
  EXPECT_EQ(DS->IndexName(), u"");
  EXPECT_EQ(G->Refreshes, 0);

  qvDataSetSort(DS, u"City", true, true);
  ASSERT_EQ(DS->IndexDefs()->Count(), 1);
  TIndexDef* Made = DS->IndexDefs()->Items(0);
  // The made index is named "zrk" followed by the field name.
  EXPECT_EQ(Made->Name(), u"zrkCity");
  EXPECT_EQ(Made->Fields(), u"City");
  EXPECT_TRUE(Made->Options() == (TIndexOptions{ixDescending, ixCaseInsensitive}));
  EXPECT_EQ(DS->IndexName(), u"zrkCity");
  EXPECT_EQ(Ids(DS).front(), 1);  // Oslo first
  EXPECT_EQ(G->Refreshes, 1);

  qvDataSetSort(DS, u"City", false, false);
  // Switching back to ascending and then descending again reuses zrkCity rather than adding a
  // second definition.
  qvDataSetSort(DS, u"City", true, true);  // found again, not made twice
  EXPECT_EQ(DS->IndexDefs()->Count(), 1);
  EXPECT_EQ(DS->IndexName(), u"zrkCity");
}

TEST_F(CommonDataSort, DetailDataSetsBlobAndMissingFieldsAreLeftAlone) {
  Grid* G = nullptr;
  auto* DS = MakeDataSet<TMemDataSet>(&G);
  qvDataSetSort(DS, u"Notes", false, true);
  qvDataSetSort(DS, u"Nope", false, true);
  qvDataSetSort(nullptr, u"Name", false, true);
  // With master fields set, the data set counts as a detail. Sorting is skipped for it, as for the
  // memo field, the missing field and the nil data set, even when asked to create an index.
  DS->SetMasterFields(u"ID");
  qvDataSetSort(DS, u"Name", false, true);
  qvDataSetSort(DS, u"Name", true, true);
  EXPECT_EQ(DS->IndexFieldNames(), u"");
  EXPECT_EQ(DS->IndexDefs()->Count(), 0);
  EXPECT_EQ(G->Refreshes, 0);
}

TEST_F(CommonDataSort, IndexForFieldsMatchesExactlyFirstThenByWholeFieldPrefix) {
  auto* DS = MakeDataSet<TMemDataSet>();
  TIndexDefs* D = DS->IndexDefs();
  D->Add(u"NameFirst", u"NameFirst", {ixCaseInsensitive});
  D->Add(u"NameCity", u"Name;City", {ixCaseInsensitive});
  D->Add(u"NameCityDesc", u"NAME;City", {ixDescending});
  D->Add(u"CityExpr", u"City", {ixExpression, ixCaseInsensitive});
  // Field names match without regard to case: "city" here and "NAME;City" above still match City
  // and Name.
  D->Add(u"City", u"city", {});
  D->Add(u"IdDesc", u"ID", {ixDescending, ixCaseInsensitive});
  struct {
    const char16_t* Fields;
    bool CaseInsensitive, Ascending;
    const char16_t* Found;
  } Cases[] = {
      {u"Name", true, true, u"NameCity"},  // prefix up to ";", never NameFirst
      {u"Name", false, false, u"NameCityDesc"},
      {u"Name", true, false, u""},
      {u"City", false, true, u"City"},  // the expression index does not qualify
      {u"City", true, true, u""},
      {u"ID", true, false, u"IdDesc"},
      {u"Name;City", true, true, u"NameCity"},
      {u"Nam", true, true, u""},
  };
  // For example, "Name" case-insensitive ascending passes over NameFirst (its first field is
  // NameFirst, not Name) and finds NameCity. "Nam" finds nothing, because a prefix must be whole
  // fields. "City" case-insensitive finds nothing, because the expression index does not qualify
  // and the City index compares with case.
  for (const auto& C : Cases) {
    TIndexDef* Def = qvGetIndexForFields(DS, C.Fields, C.CaseInsensitive, C.Ascending);
    EXPECT_EQ(Def ? Def->Name() : String(), C.Found) << U8(C.Fields) << C.CaseInsensitive << C.Ascending;
  }
  EXPECT_EQ(qvGetIndexForFields(nullptr, u"Name", false, true), nullptr);
}

TEST_F(CommonDataSort, ActiveIndexFollowsIndexFieldNamesOrIndexName) {
  auto* DS = MakeDataSet<TMemDataSet>();
  TIndexDef* Def = nullptr;
  // With neither IndexFieldNames nor IndexName set there is no active definition and no field
  // name.
  EXPECT_FALSE(qvDataSetActiveIndexDef(DS, Def));
  EXPECT_EQ(qvGetIndexFieldName(DS), u"");

  DS->IndexDefs()->Add(u"CityDesc", u"City;Name", {ixDescending});
  DS->IndexDefs()->Add(u"CityName", u"city;name", {ixCaseInsensitive});
  // "City" matches CityName as a whole-field prefix, ignoring case; CityDesc is passed over
  // because it is descending.
  DS->SetIndexFieldNames(u"City");
  ASSERT_TRUE(qvDataSetActiveIndexDef(DS, Def));
  EXPECT_EQ(Def->Name(), u"CityName");  // the descending one is passed over
  EXPECT_EQ(qvGetIndexFieldName(DS), u"City");
  // Some matching definition (the descending one) compares with case.
  EXPECT_TRUE(qvDataSetIsCaseSensitiveIndex(DS));

  DS->SetIndexName(u"CityName");
  ASSERT_TRUE(qvDataSetActiveIndexDef(DS, Def));
  EXPECT_EQ(Def->Name(), u"CityName");
  // With IndexName set, the field names come from the definition itself, hence the lower-case
  // "city". Only that definition is considered, so the index is no longer case-sensitive.
  EXPECT_EQ(qvGetIndexFieldName(DS), u"city");
  EXPECT_FALSE(qvDataSetIsCaseSensitiveIndex(DS));
  EXPECT_FALSE(qvDataSetIsCaseSensitiveIndex(nullptr));
}

TEST_F(CommonDataSort, SetIndexNameRefreshesOnlyWhenTheDataSetTookIt) {
  Grid* G = nullptr;
  auto* DS = MakeDataSet<TMemDataSet>(&G);
  DS->IndexDefs()->Add(u"ByCity", u"City", {});
  // The data set accepts the name in another case. The grid is refreshed once because the data set
  // took it.
  qvSetIndexName(DS, u"bycity");
  EXPECT_EQ(DS->IndexName(), u"bycity");
  EXPECT_EQ(G->Refreshes, 1);
  // The data set raises its own error, and since it did not take the name, no refresh follows.
  EXPECT_THROW(qvSetIndexName(DS, u"Unknown"), EDatabaseError);  // the data set's own error
  EXPECT_EQ(G->Refreshes, 1);
  qvSetIndexName(nullptr, u"ByCity");
  EXPECT_EQ(G->Refreshes, 1);
}

TEST_F(CommonDataSort, AdoIndexFieldNamesBracketNamesWithBlanks) {
  auto* Ado = Create<TADOTable>(Owner);
  // A name containing a blank is wrapped in brackets for ADO, and the getter strips them again.
  EXPECT_TRUE(qvSetIndexFieldNames(Ado, u"Last Name;City"));
  EXPECT_EQ(Ado->IndexFieldNames(), u"[Last Name];City");
  EXPECT_EQ(qvGetIndexFieldNames(Ado), u"Last Name;City");
  // Names already in brackets are kept as they are, not bracketed twice.
  EXPECT_TRUE(qvSetIndexFieldNames(Ado, u"[Last Name];[Zip Code];Age"));
  EXPECT_EQ(Ado->IndexFieldNames(), u"[Last Name];[Zip Code];Age");

  auto* Plain = Create<TMemDataSet>(Owner);
  Plain->FieldDefs()->Add(u"Last Name", ftString, 10);
  Plain->CreateDataSet();
  // A data set that is not ADO takes the name unchanged, blank included.
  EXPECT_TRUE(qvSetIndexFieldNames(Plain, u"Last Name"));
  EXPECT_EQ(Plain->IndexFieldNames(), u"Last Name");
  EXPECT_FALSE(qvSetIndexFieldNames(nullptr, u"X"));
}

TEST_F(CommonDataSort, IndexDefsAreFoundByPropertyName) {
  auto* DS = MakeDataSet<TMemDataSet>();
  TIndexDefs* Defs = nullptr;
  EXPECT_TRUE(qvGetIndexDefs(DS, Defs));
  EXPECT_EQ(Defs, DS->IndexDefs());
  // A plain component has no IndexDefs property: the answer is false and Defs is reset to nullptr.
  EXPECT_FALSE(qvGetIndexDefs(Owner, Defs));
  EXPECT_EQ(Defs, nullptr);
  EXPECT_FALSE(qvGetIndexDefs(nullptr, Defs));
  auto* Odd = Create<sortstandin::TOddIndexDefs>(Owner);
  EXPECT_THROW(qvGetIndexDefs(Odd, Defs), EInvalidCast);
  // A property that exists and holds nil answers True with a nil list.
  auto* Nil = Create<sortstandin::TNilIndexDefs>(Owner);
  // Defs is preset to a non-null list so that the check shows it is overwritten with nullptr.
  Defs = DS->IndexDefs();
  EXPECT_TRUE(qvGetIndexDefs(Nil, Defs));
  EXPECT_EQ(Defs, nullptr);
}

}  // namespace
