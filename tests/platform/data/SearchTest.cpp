// Searching: Locate with each option and compound keys, Lookup, bookmarks, filters and index
// orders.
#include "DataFixture.h"

using namespace datatest;

namespace {

// People: ID, Name, City, Age (Age of record 6 is null).
class People : public ::testing::Test {
 protected:
  // Parent of DS and of any component a test creates with it; TearDown frees only Owner, so they
  // all go with it.
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;

  // Six records in ID order. The names differ by case and prefix ("martin", "Martina", "anders"),
  // one holds a quote, Ages 31 repeat on IDs 2 and 5, and ID 6 has a null Age, which together give
  // the searches, filters and orders below something to tell apart.
  void SetUp() override {
    Owner = Create<TComponent>(nullptr);
    DS = Create<TMemDataSet>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftString, 20);
    DS->FieldDefs()->Add(u"City", ftString, 20);
    DS->FieldDefs()->Add(u"Age", ftInteger);
    DS->CreateDataSet();
    DS->AppendRecord({1, u"martin", u"Oslo", 40});
    DS->AppendRecord({2, u"Martina", u"Bergen", 31});
    DS->AppendRecord({3, u"Anna", u"Oslo", 25});
    DS->AppendRecord({4, u"anders", u"Bergen", 52});
    DS->AppendRecord({5, u"O'Brien", u"Oslo", 31});
    DS->AppendRecord({6, u"Bob", u"Tromso", Null()});
    // Every test starts on ID 1; LookupReadsWithoutMoving relies on Next then landing on ID 2.
    DS->First();
  }
  void TearDown() override { Owner->Free(); }
  int CurId() const { return DS->FieldByName(u"ID")->AsInteger(); }
  // Walks the whole view in its current order, so the result follows the active filter and index.
  // It then returns to the saved record, or stays past the last record when that record has left
  // the view.
  std::vector<int> Ids() {
    std::vector<int> R;
    TBookmark B = DS->GetBookmark();
    for (DS->First(); !DS->Eof(); DS->Next()) R.push_back(CurId());
    if (DS->BookmarkValid(B)) DS->GotoBookmark(B);
    return R;
  }
};

}  // namespace

// Each case starts from the last record, ID 6, so a miss can be checked by the cursor not moving.
// Trace: "AN" with both options matches the prefix of "Anna" and "anders" and stops at the first
// in order, ID 3. Age 31 matches IDs 2 and 5 and gives 2. The string "52" is converted to the
// integer field's type. "city;name" shows that field names resolve regardless of case.
TEST_F(People, LocateWithEachOption) {
  struct TCase {
    const char16_t* Fields;
    Variant Key;
    TLocateOptions Options;
    int Found;  // 0: not found
  };
  const std::vector<TCase> Cases = {
      {u"Name", u"Martina", {}, 2},
      {u"Name", u"martina", {}, 0},
      {u"Name", u"martina", {loCaseInsensitive}, 2},
      {u"Name", u"Mart", {}, 0},
      {u"Name", u"Mart", {loPartialKey}, 2},
      {u"Name", u"mart", {loPartialKey}, 1},
      {u"Name", u"AN", {loPartialKey, loCaseInsensitive}, 3},
      {u"Name", u"O'Brien", {}, 5},
      {u"Age", 31, {}, 2},
      {u"Age", u"52", {}, 4},
      {u"Age", Null(), {}, 6},
      {u"City;Age", VarArrayOf({u"Oslo", 31}), {}, 5},
      {u"city;name", VarArrayOf({u"oslo", u"a"}), {loCaseInsensitive, loPartialKey}, 3},
      {u"City;Age", VarArrayOf({u"Bergen", 25}), {}, 0},
  };
  for (const TCase& C : Cases) {
    // For a compound key only its first part is shown.
    SCOPED_TRACE(U8(C.Fields) + " " + U8(VarToStr(C.Key.IsArray() ? C.Key[0] : C.Key)));
    DS->Last();
    EXPECT_EQ(DS->Locate(C.Fields, C.Key, C.Options), C.Found != 0);
    EXPECT_EQ(CurId(), C.Found ? C.Found : 6);  // a failed Locate does not move
  }
}

// Three failures: a key that will not convert to the field's type, an unknown field, and a single
// key given for two fields.
TEST_F(People, LocateRejectsBadKeys) {
  try {
    DS->Locate(u"Age", u"old", {});
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"'old' is not a valid integer value");
  }
  EXPECT_THROW(DS->Locate(u"Nope", 1, {}), EDatabaseError);
  EXPECT_THROW(DS->Locate(u"City;Age", u"Oslo", {}), EVariantError);
}

// Lookup returns one value for one result field, a variant array for "Name;Age" and Null when
// nothing matches, all without moving the cursor off ID 2.
TEST_F(People, LookupReadsWithoutMoving) {
  DS->Next();
  EXPECT_TRUE(DS->Lookup(u"Name", u"Anna", u"City") == u"Oslo");
  Variant Both = DS->Lookup(u"ID", 4, u"Name;Age");
  ASSERT_TRUE(Both.IsArray());
  EXPECT_TRUE(Both[0] == u"anders");
  EXPECT_EQ(Both[1].AsInteger(), 52);
  EXPECT_TRUE(DS->Lookup(u"ID", 99, u"Name").IsNull());
  EXPECT_EQ(CurId(), 2);
}

TEST_F(People, BookmarksReturnCompareAndGoStale) {
  // From ID 1, two steps reach ID 3.
  DS->MoveBy(2);
  TBookmark B3 = DS->GetBookmark();
  DS->Next();
  TBookmark B4 = DS->Bookmark();
  EXPECT_EQ(DS->CompareBookmarks(B3, B4), -1);
  EXPECT_EQ(DS->CompareBookmarks(B4, B3), 1);
  EXPECT_EQ(DS->CompareBookmarks(B3, B3), 0);
  // An empty bookmark sorts before any real one, and two empty ones are equal.
  EXPECT_EQ(DS->CompareBookmarks(TBookmark(), B3), -1);
  EXPECT_EQ(DS->CompareBookmarks(TBookmark(), TBookmark()), 0);
  DS->Last();
  DS->GotoBookmark(B3);
  EXPECT_EQ(CurId(), 3);
  DS->SetBookmark(B4);
  EXPECT_EQ(CurId(), 4);
  // Deletes ID 4, where SetBookmark left the cursor; only B4 goes stale.
  DS->Delete();
  EXPECT_FALSE(DS->BookmarkValid(B4));
  EXPECT_TRUE(DS->BookmarkValid(B3));
  try {
    DS->GotoBookmark(B4);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Record not found");
  }
  DS->Insert();
  EXPECT_TRUE(DS->GetBookmark().empty());  // a new record has no bookmark yet
  DS->Cancel();
}

// Trace of the trickier cases: a trailing * makes 'Mart*' a prefix match, unless
// foNoPartialCompare is set. ID 6, with its null Age, fails every Age comparison and only shows
// through "Tromso" or "is null". "Age >= 31 and not Age > 40" keeps 40, 31 and 31, which are IDs
// 1, 2 and 5.
TEST_F(People, FiltersByExpression) {
  struct TCase {
    const char16_t* Filter;
    TFilterOptions Options;
    std::vector<int> Ids;
  };
  const std::vector<TCase> Cases = {
      {u"City = 'Oslo'", {}, {1, 3, 5}},
      {u"City = 'oslo'", {}, {}},
      {u"City = 'oslo'", {foCaseInsensitive}, {1, 3, 5}},
      {u"Name = 'Mart*'", {}, {2}},
      {u"Name = 'mart*'", {foCaseInsensitive}, {1, 2}},
      {u"Name = 'Mart*'", {foNoPartialCompare}, {}},
      {u"Name <> 'Mart*'", {}, {1, 3, 4, 5, 6}},
      {u"Age > 30 and City = 'Bergen'", {}, {2, 4}},
      {u"Age < 30 or City = 'Tromso'", {}, {3, 6}},
      {u"not (City = 'Oslo')", {}, {2, 4, 6}},
      {u"Age >= 31 and not Age > 40", {}, {1, 2, 5}},
      {u"Name = 'O''Brien'", {}, {5}},
      {u"Age is null", {}, {6}},
      {u"Age is not null and Age <= 25", {}, {3}},
      {u"Name like '%ar%'", {}, {1, 2}},
      {u"Name like '_nna'", {}, {3}},
      {u"upper(Name) = 'ANNA'", {}, {3}},
      {u"Age in (25, 52)", {}, {3, 4}},
      {u"[City] = 'Bergen' and ID <> 2", {}, {4}},
      {u"Age * 2 = 62", {}, {2, 5}},
      {u"", {}, {1, 2, 3, 4, 5, 6}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(C.Filter));
    // Filtering is switched off while the text and options change, so each case is applied afresh
    // when it is switched back on.
    DS->SetFiltered(false);
    DS->SetFilter(C.Filter);
    DS->SetFilterOptions(C.Options);
    DS->SetFiltered(true);
    EXPECT_EQ(Ids(), C.Ids);
    // RecordCount counts only the records the filter lets through.
    EXPECT_EQ(DS->RecordCount(), static_cast<int>(C.Ids.size()));
  }
}

TEST_F(People, FilterErrorsAreReported) {
  struct TCase {
    const char16_t* Filter;
    const char16_t* Message;
  };
  const std::vector<TCase> Cases = {
      {u"Name = 'open", u"Unterminated string constant"},
      {u"[Name = 'x'", u"Unterminated field name"},
      {u"Name = 'x' )", u"Filter expression incorrectly terminated"},
      {u"(Name = 'x'", u"')' expected but end of expression found"},
      {u"Name = ", u"Expression expected but end of expression found"},
      {u"Name # 'x'", u"Invalid filter expression character: '#'"},
      {u"Shoe = 1", u"Field 'Shoe' not found"},
  };
  // Filtering is on with an empty filter, so the view holds all six records and a rejected filter
  // would show up as a lower count.
  DS->SetFiltered(true);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(C.Filter));
    try {
      DS->SetFilter(C.Filter);
      FAIL();
    } catch (const EDatabaseError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    EXPECT_EQ(DS->RecordCount(), 6);  // the data set keeps its former filter
  }
}

// Found by fuzzing: whole-number overflow and deep nesting raise a clear error, and the data
// set keeps its former filter.
TEST_F(People, FilterOverflowAndDeepNestingRaise) {
  // Concatenates S N times; it builds the very long inputs.
  auto Repeat = [](const String& S, int N) {
    String R;
    for (int I = 0; I < N; ++I) R += S;
    return R;
  };
  struct TCase {
    String Filter;
    const char16_t* Message;
  };
  // For ID 1, 3000000000000000 * 3000 is 9e18, so the third case overflows in the subtraction,
  // which heads for about -1.8e19, rather than in one large product. The four nesting cases reach
  // depth 5000 through brackets, unary minus, not and a chain of additions.
  const std::vector<TCase> Cases = {
      {u"ID * 9999999999 * 9999999999 > 0", u"Integer overflow in filter expression"},
      {u"ID * 4000000000000000 * 4000 > 0", u"Integer overflow in filter expression"},
      {u"0 - ID * 3000000000000000 * 3000 - 3000000000000000 * 3000 < 0", u"Integer overflow in filter expression"},
      {Repeat(u"(", 5000) + u"ID = 1" + Repeat(u")", 5000), u"Filter expression nested too deeply"},
      {u"ID = " + Repeat(u"-", 5000) + u"1", u"Filter expression nested too deeply"},
      {Repeat(u"not ", 5000) + u"ID = 1", u"Filter expression nested too deeply"},
      {u"ID = 1" + Repeat(u" + 1", 5000), u"Filter expression nested too deeply"},
      {u"Name like '%' escape 'ab'", u"ESCAPE needs a single character but 'ab' found"},
  };
  // A working filter is set first, so each rejected case can be shown to leave it in place.
  DS->SetFilter(u"City = 'Oslo'");
  DS->SetFiltered(true);
  for (const TCase& C : Cases) {
    // Only the first 40 characters are shown; some filters here run to 10000 characters.
    SCOPED_TRACE(U8(C.Filter.substr(0, 40)));
    try {
      DS->SetFilter(C.Filter);
      ADD_FAILURE() << "no exception";
    } catch (const EDatabaseError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    EXPECT_EQ(DS->Filter(), u"City = 'Oslo'");
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 5}));
  }
  // Nesting within the limits still works.
  DS->SetFilter(Repeat(u"(", 100) + u"ID = " + Repeat(u"-", 50) + u"-1" + Repeat(u")", 100));
  // Fifty "-" plus the one in "-1" give 51 minus signs, an odd count, so the filter reads ID = -1
  // and matches nothing.
  EXPECT_EQ(Ids(), (std::vector<int>{}));
  // Fifty spaced minus signs cancel out to ID = 1.
  DS->SetFilter(Repeat(u"(", 100) + u"ID = " + Repeat(u"- ", 50) + u"1" + Repeat(u")", 100));
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  // Turning a filter on that cannot be evaluated leaves the data set unfiltered.
  DS->SetFiltered(false);
  // With filtering off, the text is stored without any error. The error comes only when
  // SetFiltered(true) applies it.
  DS->SetFilter(u"ID * 9999999999 * 9999999999 > 0");
  EXPECT_THROW(DS->SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(DS->Filtered());
  EXPECT_EQ(DS->RecordCount(), 6);
}

// LIKE with ESCAPE matches % and _ literally, so that a search text can hold them.
TEST_F(People, LikeEscapeMatchesWildcardsLiterally) {
  // Pairs that tell a literal % or _ from the wildcard ("50% off" against "500 off", "a_b" against
  // "axb"), plus a backslash for escaping the escape character itself.
  DS->AppendRecord({7, u"50% off", u"x", 1});
  DS->AppendRecord({8, u"500 off", u"x", 1});
  DS->AppendRecord({9, u"a_b", u"x", 1});
  DS->AppendRecord({10, u"axb", u"x", 1});
  DS->AppendRecord({11, u"back\\slash", u"x", 1});
  struct TCase {
    const char16_t* Filter;
    std::vector<int> Ids;
  };
  // In the C++ source, '%\\\\%' escape '\\' reaches the filter as '%\\%' escape '\', a literal
  // backslash anywhere, which matches only ID 11.
  const std::vector<TCase> Cases = {
      {u"Name like '50%'", {7, 8}},
      {u"Name like '50!%%' escape '!'", {7}},
      {u"Name like '%!%%' escape '!'", {7}},
      {u"Name like 'a_b'", {9, 10}},
      {u"Name like 'a\\_b' escape '\\'", {9}},
      {u"Name like '%!!%' escape '!'", {}},
      {u"Name like '%\\\\%' escape '\\'", {11}},
      {u"Name not like '%!_%' escape '!'", {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
      {u"Name like 'A!_B' escape '!'", {}},
  };
  DS->SetFiltered(true);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(C.Filter));
    DS->SetFilter(C.Filter);
    EXPECT_EQ(Ids(), C.Ids);
  }
  // Case-insensitive matching still keeps the escaped _ literal, so "axb" (ID 10) stays out.
  DS->SetFilterOptions({foCaseInsensitive});
  DS->SetFilter(u"Name like 'A!_B' escape '!'");
  EXPECT_EQ(Ids(), (std::vector<int>{9}));
}

TEST_F(People, OnFilterRecordAndFilterTogether) {
  // Keeps odd IDs. Once Filter is set as well, a record must pass both: of the odd IDs 1, 3 and 5,
  // ID 3 (Age 25) fails "Age > 30".
  DS->SetOnFilterRecord([](TDataSet* D, bool& Accept) { Accept = D->FieldByName(u"ID")->AsInteger() % 2 == 1; });
  DS->SetFiltered(true);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 5}));
  DS->SetFilter(u"City = 'Oslo' and Age > 30");
  EXPECT_EQ(Ids(), (std::vector<int>{1, 5}));
  // A posted record that the filter refuses leaves the view.
  DS->Locate(u"ID", 5, {});
  // Moving ID 5 to Bergen makes it fail the filter text after Post.
  DS->Edit();
  DS->FieldByName(u"City")->SetAsString(u"Bergen");
  DS->Post();
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  DS->SetFiltered(false);
  EXPECT_EQ(DS->RecordCount(), 6);
  EXPECT_EQ(CurId(), 1);  // a filter change goes to the first record
}

// Trace of "Age": the null age comes first, then 25, 31, 31, 40, 52. Equal keys keep the stored
// order, 2 before 5, in both directions. "City;Age:D" sorts City ascending and Age descending
// within each city, and an empty list gives back the stored order.
TEST_F(People, IndexOrders) {
  struct TCase {
    const char16_t* FieldNames;
    std::vector<int> Ids;
  };
  const std::vector<TCase> Cases = {
      {u"Name", {3, 6, 2, 5, 4, 1}},     // case-sensitive: capitals first
      {u"Name:N", {4, 3, 6, 1, 2, 5}},   // ignoring case
      {u"Name:DN", {5, 2, 1, 6, 3, 4}},  // descending, ignoring case
      {u"Age", {6, 3, 2, 5, 1, 4}},      // null first
      {u"Age:D", {4, 1, 2, 5, 3, 6}},       {u"City;Age:D", {4, 2, 1, 5, 3, 6}},
      {u"[City];ID:D", {4, 2, 5, 3, 1, 6}}, {u"", {1, 2, 3, 4, 5, 6}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(C.FieldNames));
    DS->SetIndexFieldNames(C.FieldNames);
    EXPECT_EQ(Ids(), C.Ids);
  }
}

// "ByNameDesc" has no case-insensitive option, so it reverses the case-sensitive order 3, 6, 2, 5,
// 4, 1.
TEST_F(People, IndexDefinitionsOrderByName) {
  DS->IndexDefs()->Add(u"ByName", u"Name", {ixCaseInsensitive});
  DS->IndexDefs()->Add(u"ByNameDesc", u"Name", {ixDescending});
  TIndexDef* D = DS->IndexDefs()->Add(u"ByCityAgeDesc", u"City;Age", {});
  D->SetDescFields(u"Age");
  // The index name matches regardless of case.
  DS->SetIndexName(u"byname");
  EXPECT_EQ(Ids(), (std::vector<int>{4, 3, 6, 1, 2, 5}));
  DS->SetIndexName(u"ByNameDesc");
  EXPECT_EQ(Ids(), (std::vector<int>{1, 4, 5, 2, 6, 3}));
  // DescFields makes only Age descend, giving the same order as "City;Age:D".
  DS->SetIndexName(u"ByCityAgeDesc");
  EXPECT_EQ(Ids(), (std::vector<int>{4, 2, 1, 5, 3, 6}));
  // IndexName and IndexFieldNames replace each other.
  DS->SetIndexFieldNames(u"ID:D");
  EXPECT_EQ(DS->IndexName(), u"");
  EXPECT_EQ(Ids().front(), 6);
  DS->SetIndexName(u"ByName");
  EXPECT_EQ(DS->IndexFieldNames(), u"");
  try {
    DS->SetIndexName(u"Nope");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Index 'Nope' not found");
  }
  EXPECT_EQ(DS->IndexName(), u"ByName");
  EXPECT_THROW(DS->SetIndexFieldNames(u"Shoe"), EDatabaseError);
  // "City" finds the index that begins with City. "Age" finds none, since in D it is only the
  // second field.
  EXPECT_EQ(DS->IndexDefs()->GetIndexForFields(u"City", false), D);
  EXPECT_EQ(DS->IndexDefs()->GetIndexForFields(u"name", true)->Name(), u"ByName");
  EXPECT_EQ(DS->IndexDefs()->GetIndexForFields(u"Age", false), nullptr);
  // A name that differs from "ByName" only in case counts as a duplicate.
  EXPECT_THROW(DS->IndexDefs()->Add(u"byname", u"ID", {}), EDatabaseError);
}

// The link holds three record slots. Its log records what it is told, and because it was created
// without an owner, the test frees it itself.
TEST_F(People, SwitchingOrderKeepsTheCurrentRecordInItsSlot) {
  auto* Src = Create<TDataSource>(Owner);
  Src->SetDataSet(DS);
  std::vector<std::string> Log;
  auto* L = Create<TRecordingLink>(&Log, "");
  L->SetBufferCount(3);
  L->SetDataSource(Src);
  DS->Locate(u"ID", 2, {});  // centered: slot 1
  ASSERT_EQ(L->ActiveRecord(), 1);
  Log.clear();
  // Under "Name:N" Martina is fifth, so RecNo becomes 5 while the link keeps the record in slot 1
  // and gets one "changed" event.
  DS->SetIndexFieldNames(u"Name:N");
  EXPECT_EQ(CurId(), 2);
  EXPECT_EQ(L->ActiveRecord(), 1);
  EXPECT_EQ(Log, (std::vector<std::string>{"changed"}));
  EXPECT_EQ(DS->RecNo(), 5);
  // Under "Age:D" (4, 1, 2, ...) ID 2 is third.
  DS->SetIndexFieldNames(u"Age:D");
  EXPECT_EQ(CurId(), 2);
  EXPECT_EQ(L->ActiveRecord(), 1);
  EXPECT_EQ(DS->RecNo(), 3);
  // At the head of the new order no record can precede it: the slot gives way.
  DS->Locate(u"ID", 5, {});
  ASSERT_EQ(L->ActiveRecord(), 1);
  // "Name:DN" puts "O'Brien" first, so ID 5 can only sit in slot 0.
  DS->SetIndexFieldNames(u"Name:DN");
  EXPECT_EQ(CurId(), 5);
  EXPECT_EQ(L->ActiveRecord(), 0);
  DS->SetIndexFieldNames(u"Age:D");
  // A new record goes to its place in the order.
  DS->Append();
  DS->FieldByName(u"ID")->SetAsInteger(7);
  DS->FieldByName(u"Age")->SetAsInteger(45);
  DS->Post();
  EXPECT_EQ(DS->RecNo(), 2);
  EXPECT_EQ(Ids(), (std::vector<int>{4, 7, 1, 2, 5, 3, 6}));
  L->Free();
}

TEST(MasterDetail, DetailShowsTheMastersRecordsAndFillsNewOnes) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* Customers = Create<TMemDataSet>(Owner);
  Customers->FieldDefs()->Add(u"ID", ftInteger);
  Customers->CreateDataSet();
  for (int I = 1; I <= 3; ++I) Customers->AppendRecord({I});
  Customers->First();
  auto* CustSrc = Create<TDataSource>(Owner);
  CustSrc->SetDataSet(Customers);
  auto* Orders = Create<TMemDataSet>(Owner);
  Orders->FieldDefs()->Add(u"CustID", ftInteger);
  Orders->FieldDefs()->Add(u"No", ftInteger);
  Orders->CreateDataSet();
  for (auto [C, N] : std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {1, 11}, {3, 30}, {1, 12}})
    Orders->AppendRecord({C, N});
  // The detail records of each customer are ordered by No descending, so customer 1 shows 12, 11,
  // 10.
  Orders->SetIndexFieldNames(u"CustID;No:D");
  // ID of the current customer selects the Orders with that CustID, the first field of the index.
  Orders->SetMasterFields(u"ID");
  Orders->SetMasterSource(CustSrc);
  EXPECT_EQ(Orders->RecordCount(), 3);
  EXPECT_EQ(Orders->FieldByName(u"No")->AsInteger(), 12);
  Customers->Next();
  EXPECT_EQ(Orders->RecordCount(), 1);
  EXPECT_EQ(Orders->FieldByName(u"No")->AsInteger(), 20);
  // A new detail record takes the master's key.
  Orders->Append();
  EXPECT_EQ(Orders->FieldByName(u"CustID")->AsInteger(), 2);
  Orders->FieldByName(u"No")->SetAsInteger(21);
  Orders->Post();
  EXPECT_EQ(Orders->RecordCount(), 2);
  // Six records are stored, while RecordCount counts only customer 2's two.
  EXPECT_EQ(Orders->StoredRecordCount(), 6);
  // Without master fields every record shows.
  Orders->SetMasterFields(u"");
  EXPECT_EQ(Orders->RecordCount(), 6);
  auto* Own = Create<TDataSource>(Owner);
  Own->SetDataSet(Orders);
  try {
    // A data source over Orders itself would make Orders its own master.
    Orders->SetMasterSource(Own);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Circular datalinks are not allowed");
  }
  // Frees both data sets and both data sources, since Owner owns them.
  Owner->Free();
}
