// Filters compiled over the stored records against the expression evaluated field by field: the
// same records pass, the same errors are raised, for a table of expressions and for random ones.
#include <cmath>
#include <limits>
#include <random>

#include "DataFixture.h"
#include "SQLiteFileFixture.h"

using namespace datatest;

namespace {

// The same records, its fields read through values as a data set without a typed store reads them.
class TValueReader : public TMemDataSet {
 public:
  // Plain uses this class, so its filters are evaluated field by field through values. Fast keeps
  // its typed store and runs the compiled filter. Every comparison takes Plain's result as the
  // expected one.
  explicit TValueReader(TComponent* AOwner) : TMemDataSet(AOwner) { SetTypedStore(nullptr); }
};

// Every column is a Variant, so any row can leave any column null.
struct TRow {
  Variant ID, Name, Amount, Flag, Day, Note;
};

// The twelve rows cover the edge cases both filter paths must agree on. They include a null ID
// (row 7), -0.0, NaN, 1e300, empty texts, a quote, the wildcard characters *, % and _, and
// non-ASCII letters for case folding. They also include a date with a time part (45000.5).
std::vector<TRow> Rows() {
  const Variant N = Null();
  return {
      {1, u"martin", 40.5, true, Variant::FromDateTime(45000), u"x"},
      {2, u"Martina", 31, false, Variant::FromDateTime(45001), N},
      {3, u"Anna", -0.0, N, N, u"long note"},
      {4, u"anders", 52, true, Variant::FromDateTime(45000.5), u"y"},
      {5, u"O'Brien", 31, false, Variant::FromDateTime(44000), N},
      {6, u"Bob*", N, true, N, u""},
      {N, u"stra\u00dfe", 0.0, false, Variant::FromDateTime(45000), u"z"},
      {8, u"\u00c9MILE", 1e300, N, Variant::FromDateTime(46000), N},
      {9, u"50%_off", std::nan(""), true, N, u"w"},
      {10, N, 2, false, Variant::FromDateTime(45002), N},
      {11, u"", 3.5, true, Variant::FromDateTime(45003), u"v"},
      {-12, u"\u00e9mile", 31.0, N, Variant::FromDateTime(45004), N},
  };
}

// Fast and Plain get the same definitions and the same rows in the same order. RecNo and ID
// therefore match record for record.
class Compiled : public ::testing::Test {
 protected:
  TComponent* Owner = nullptr;
  TMemDataSet* Fast = nullptr;
  TMemDataSet* Plain = nullptr;

  void SetUp() override {
    Owner = Create<TComponent>(nullptr);
    Fast = Create<TMemDataSet>(Owner);
    Plain = Create<TValueReader>(Owner);
    for (TMemDataSet* D : {Fast, Plain}) {
      D->FieldDefs()->Add(u"ID", ftInteger);
      D->FieldDefs()->Add(u"Name", ftString, 20);
      D->FieldDefs()->Add(u"Amount", ftFloat);
      D->FieldDefs()->Add(u"Flag", ftBoolean);
      D->FieldDefs()->Add(u"Day", ftDate);
      D->FieldDefs()->Add(u"Note", ftMemo);
      D->CreateDataSet();
      for (const TRow& R : Rows()) D->AppendRecord({R.ID, R.Name, R.Amount, R.Flag, R.Day, R.Note});
    }
  }
  void TearDown() override { Owner->Free(); }

  // The records that pass, or the error raised, as one text.
  static std::string Outcome(TMemDataSet* D, const String& Filter, TFilterOptions Options) {
    std::string R;
    try {
      D->SetFiltered(false);
      D->SetFilterOptions(Options);
      D->SetFilter(Filter);
      D->SetFiltered(true);
      for (D->First(); !D->Eof(); D->Next())
        R += std::to_string(D->RecNo()) + ":" + U8(D->FieldByName(u"ID")->AsString()) + " ";
    } catch (const Exception& E) {
      R = "error: " + U8(E.Message());
    }
    return R;
  }
  void ExpectSame(const String& Filter, TFilterOptions Options) {
    SCOPED_TRACE(U8(Filter));
    const std::string Want = Outcome(Plain, Filter, Options);
    EXPECT_EQ(Outcome(Fast, Filter, Options), Want);
  }
};

}  // namespace

TEST_F(Compiled, TableOfExpressionsAgreesWithEvaluationByValue) {
  // The list runs from the fuzz seeds through comparisons, null handling, partial compares with
  // '*', LIKE with escapes, functions, arithmetic overflow and an unknown field. The unknown field
  // makes both paths raise, and their messages must match.
  const char16_t* Filters[] = {
      u"ID > 2 and Name = 'Ann'",  // the fuzz seeds
      u"Amount * 2 >= 3 or not (ID = 1)",
      u"Name LIKE 'A%'",
      u"ID = 4",
      u"ID <> 4",
      u"ID < 5",
      u"ID >= 5.5",
      u"ID = '4'",
      u"ID = 'four'",
      u"ID = true",
      u"ID = null",
      u"ID <> null",
      u"ID = '1*'",
      u"Amount = 31",
      u"Amount > 31",
      u"Amount <= 0",
      u"Amount = -0",
      u"Amount = 'x'",
      u"Amount in (31, 2, '3.5')",
      u"Amount not in (31)",
      u"Flag",
      u"not Flag",
      u"Flag = true",
      u"Flag = 1",
      u"Flag <> 'False'",
      u"Flag in (true)",
      u"Flag is null",
      u"Day = '2023-03-15'",
      u"Day > 45000",
      u"Day is not null and Day < 45002",
      u"Name = 'Anna'",
      u"Name = 'anna'",
      u"Name <> 'Anna'",
      u"Name < 'M'",
      u"Name >= 'martin'",
      u"Name = 'Mart*'",
      u"Name <> 'Mart*'",
      u"Name = 'Bob*'",
      u"Name = '*'",
      u"Name = 5",
      u"Name = ''",
      u"Name like '%ar%'",
      u"Name like '_nna'",
      u"Name like '50\\%%' escape '\\'",
      u"Name not like '%n%'",
      u"Name like null",
      u"Name not like null",
      u"not (Name like null)",
      u"not (Name not like null)",
      u"not (upper(Name) like null)",
      u"not (upper(Name) not like null)",
      u"not (Note like null)",
      u"Name like 5",
      u"not (Name like 5)",
      u"Name like ''",
      u"not (Name like '')",
      u"Name like '%'",
      u"not (Name not like '%n%')",
      u"upper(Name) not like 'A%'",
      u"not (upper(Name) not like '%MILE')",
      u"upper(Name) like '50\\%%' escape '\\'",
      u"upper(Name) = 'straSSe'",
      u"upper(Name) <> 'ANNA'",
      u"upper(Name) < 'M'",
      u"not (upper(Name) = null)",
      u"upper(Name) in ('ANNA', 'BOB*')",
      u"upper(Note) = 'X'",
      u"upper(ID) = '4'",
      u"not (Name = null)",
      u"not (Flag = null)",
      u"not (Amount like '3%')",
      u"Name in ('Anna', 'bob*', '')",
      u"Name not in ('Anna')",
      u"Name in ('Anna', null)",
      u"Name in ('Anna', 1)",
      u"upper(Name) = 'ANNA'",
      u"upper(Name) = 'MART*'",
      u"upper(Name) like '%MILE'",
      u"upper(Name) = 'STRASSE'",
      u"lower(Name) = 'anna'",
      u"trim(Name) = 'Anna'",
      u"Name + 'x' = 'Annax'",
      u"Name is null",
      u"Name is not null",
      u"ID",
      u"not ID",
      u"not Name",
      u"Note = 'x'",
      u"Note is null",
      u"Note like '%note'",
      u"ID = Amount",
      u"4 = ID",
      u"'Anna' = Name",
      u"null",
      u"not null",
      u"true",
      u"1",
      u"not (Name = 'Anna' or ID > 9) and (Amount > 1 or Flag)",
      u"ID * 9223372036854775807 > 0",
      u"ID > 0 and ID * 9223372036854775807 > 0",
      u"ID < 0 and ID * 9223372036854775807 > 0",
      u"Nope = 1",
  };
  // Every filter runs under each of these four option sets.
  const TFilterOptions Sets[] = {
      {}, {foCaseInsensitive}, {foNoPartialCompare}, {foCaseInsensitive, foNoPartialCompare}};
  for (const char16_t* F : Filters)
    for (const TFilterOptions& O : Sets) ExpectSame(F, O);
}

TEST_F(Compiled, RandomExpressionsAgreeWithEvaluationByValue) {
  // The fixed seed makes the same 400 expressions and option sets come out on every run.
  std::mt19937 R(1215);
  const std::vector<String> Fields = {u"ID", u"Name", u"Amount", u"Flag", u"Day", u"Note", u"upper(Name)"};
  const std::vector<String> Consts = {u"4",     u"31",      u"-0",      u"2.5",  u"'Anna'",    u"'anna'",
                                      u"'M*'",  u"'31'",    u"null",    u"true", u"''",        u"'%a%'",
                                      u"'_o%'", u"'45000'", u"'STRA*'", u"0",    u"'\u00e9*'", u"false"};
  const std::vector<String> Rels = {u" = ", u" <> ", u" < ", u" > ", u" <= ", u" >= ", u" like ", u" not like "};
  auto Pick = [&](const std::vector<String>& V) { return V[R() % V.size()]; };
  std::function<String(int)> Cond = [&](int Depth) -> String {
    // At depth 0 only the four leaf forms (0 to 3) can be chosen, so the recursion stops. Starting
    // from Cond(3), no condition nests more than three levels.
    const unsigned K = R() % (Depth > 0 ? 8 : 4);
    switch (K) {
      case 0:
        return Pick(Fields) + Pick(Rels) + Pick(Consts);
      case 1:
        return Pick(Fields) + (R() % 2 ? u" is null" : u" is not null");
      case 2:
        return Pick(Fields) + (R() % 2 ? u" in (" : u" not in (") + Pick(Consts) + u", " + Pick(Consts) + u")";
      case 3:
        // A bare field or constant used as a whole condition, as in the table's "ID" and "true".
        return R() % 2 ? Pick(Fields) : Pick(Consts);
      case 4:
        return u"not " + Cond(Depth - 1);
      case 5:
        return u"(" + Cond(Depth - 1) + u" and " + Cond(Depth - 1) + u")";
      case 6:
        return u"(" + Cond(Depth - 1) + u" or " + Cond(Depth - 1) + u")";
      default:
        // The default case, reached by 7, compares two fields.
        return Pick(Fields) + Pick(Rels) + Pick(Fields);
    }
  };
  for (int I = 0; I < 400; ++I) {
    TFilterOptions O;
    // About half of the runs ignore case, and about a quarter switch off partial compares.
    if (R() % 2) O.Include(foCaseInsensitive);
    if (R() % 4 == 0) O.Include(foNoPartialCompare);
    ExpectSame(Cond(3), O);
  }
}

TEST_F(Compiled, RecordsJoinAndLeaveAsTheirValuesChange) {
  Fast->SetFilter(u"Name = 'Anna' or ID = 4");
  Fast->SetFiltered(true);
  // Anna (record 3) and the record with ID 4 pass.
  EXPECT_EQ(Fast->RecordCount(), 2);
  Fast->First();
  // The first visible record is Anna. After it is renamed, the posted record no longer passes and
  // drops out. An appended record with ID 4 joins at once.
  Fast->Edit();
  Fast->FieldByName(u"Name")->SetAsString(u"Hanna");
  Fast->Post();  // leaves the view
  EXPECT_EQ(Fast->RecordCount(), 1);
  Fast->Append();
  Fast->FieldByName(u"ID")->SetAsInteger(4);
  Fast->Post();
  EXPECT_EQ(Fast->RecordCount(), 2);
}

TEST_F(Compiled, AFilterSetWhileClosedAppliesOnOpen) {
  // A plain comparison, arithmetic and a function call, each set while the data set is closed,
  // must filter the records as soon as it opens.
  for (const char16_t* F : {u"ID = 2", u"ID * 2 = 4", u"upper(Name) = 'MARTINA'"})
    for (TMemDataSet* D : {Fast, Plain}) {
      SCOPED_TRACE(U8(F));
      D->Close();
      D->SetFiltered(false);
      D->SetFilter(F);
      D->SetFiltered(true);
      D->Open();
      EXPECT_EQ(D->RecordCount(), 1);
      EXPECT_EQ(D->FieldByName(u"ID")->AsInteger(), 2);
    }
}

namespace {

// The IDs of the records that pass, or the error raised, as one text.
std::string Passing(TDataSet* D, const String& Filter) {
  std::string R;
  try {
    D->SetFiltered(false);
    D->SetFilter(Filter);
    D->SetFiltered(true);
    for (D->First(); !D->Eof(); D->Next()) R += (R.empty() ? "" : " ") + U8(D->FieldByName(u"ID")->AsString());
  } catch (const Exception& E) {
    R = "error: " + U8(E.Message());
  }
  return R;
}

constexpr double Inf = std::numeric_limits<double>::infinity();

}  // namespace

// NaN compares as the data set's orders and searches hold it: equal to NaN only, above every
// number; whether stored or made by the filter's own arithmetic on infinities.
TEST(FilterOnNaN, ComparesAsTheOrderDoesInBothFilters) {
  const Variant Values[] = {std::nan(""), Inf, 5.0, -Inf, Null(), 1e300, -0.0, std::nan(""), 0.0};
  TComponent* Owner = Create<TComponent>(nullptr);
  TMemDataSet* Sets[] = {Create<TMemDataSet>(Owner), Create<TValueReader>(Owner)};
  for (TMemDataSet* D : Sets) {
    D->FieldDefs()->Add(u"ID", ftInteger);
    D->FieldDefs()->Add(u"F", ftFloat);
    D->CreateDataSet();
    int Id = 0;
    for (const Variant& V : Values) D->AppendRecord({++Id, V});
  }
  // IDs: 1 NaN, 2 inf, 3 5, 4 -inf, 5 null, 6 1e300, 7 -0, 8 NaN, 9 0.
  const struct {
    const char16_t* Filter;
    const char* Want;
  } Cases[] = {
      {u"F = 5", "3"},
      {u"F <> 5", "1 2 4 6 7 8 9"},
      {u"F <= 0", "4 7 9"},
      {u"F < 0", "4"},
      {u"F > 1e300", "1 2 8"},
      {u"F >= 1e300", "1 2 6 8"},
      {u"F = 0", "7 9"},
      {u"F in (5, 0)", "3 7 9"},
      {u"F not in (5, -0)", "1 2 4 6 8"},
      {u"F = F", "1 2 3 4 6 7 8 9"},
      {u"F = F + 0", "1 2 3 4 6 7 8 9"},
      {u"F + 1 > 1e300", "1 2 8"},
      // inf - inf and inf * 0 are NaN: no number, but NaN.
      {u"F - F = 0", "3 6 7 9"},
      {u"F * 0 = 0", "3 6 7 9"},
      {u"F - F > 0", "1 2 4 8"},
      {u"F * 0 in (0, 1)", "3 6 7 9"},
      {u"F - F = F * 0", "1 2 3 4 6 7 8 9"},
      {u"F - F is null", "5"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(U8(C.Filter));
    // The label tells which of the two paths, compiled or evaluated, gave a wrong answer.
    EXPECT_EQ(Passing(Sets[0], C.Filter), C.Want) << "compiled";
    EXPECT_EQ(Passing(Sets[1], C.Filter), C.Want) << "evaluated";
  }
  Owner->Free();
}

class FilterOnFile : public SQLiteFileFixture {};

// Infinities read from a file: where the filter's answer is SQLite's own WHERE's, and where NaN
// (SQLite's null) makes it differ.
TEST_F(FilterOnFile, InfinitiesAnswerAsSQLiteExceptWhereNaNIsNoNull) {
  Conn->ExecSQL(u"CREATE TABLE T (ID INTEGER PRIMARY KEY, F REAL)");
  Conn->ExecSQL(u"INSERT INTO T VALUES (1, 9e999), (2, -9e999), (3, 5), (4, 0), (5, NULL), (6, 1e300), (7, -1e300)");
  TFDQuery* Q = Query(u"SELECT ID, F FROM T");
  // In these filters NaN and SQLite's null give the same answer. For example, "F - F = 0" rejects
  // the two infinities both when the difference is null and when it is NaN. SQLite's own WHERE on
  // the same table is therefore the expected result.
  for (const char16_t* F : {u"F - F = 0", u"F * 0 = 0", u"F - F < 1", u"F = 5", u"F > 1e300", u"F <= 0",
                            u"F + F > 1e300", u"F / F = 1", u"F * 0 in (0)", u"F < 0 and F - F = 0"}) {
    SCOPED_TRACE(U8(F));
    // coalesce turns "no row passes" into the empty text, which is also what Passing gives.
    const String Want = Scalar(u"SELECT coalesce(group_concat(ID, ' '), '') FROM (SELECT ID FROM T WHERE " + String(F) +
                               u" ORDER BY ID)")
                            .AsString();
    EXPECT_EQ(Passing(Q, F), U8(Want));
  }
  // SQLite's inf - inf is null; here it is NaN, above every number and not null.
  const struct {
    const char16_t* Filter;
    const char* Want;
  } Differ[] = {
      {u"F - F > 0", "1 2"},
      {u"F * 0 <> 0", "1 2"},
      {u"F - F is not null", "1 2 3 4 6 7"},
  };
  for (const auto& C : Differ) {
    SCOPED_TRACE(U8(C.Filter));
    EXPECT_EQ(Passing(Q, C.Filter), C.Want);
  }
}
