// Values at the edges of their column's kind in real SQLite files: a REAL past 64 bits or with a
// fraction in an integer column, a text or a blob in a number column, an integer no double holds
// in a float column, a number no calendar date is in a date column. A field shows the value the
// file holds, or no value; never another number. Searches and filters find such a row by no
// number, and an edit of another column leaves the stored value as it is in the file.
#include <limits>

#include "SQLiteFileFixture.h"

using namespace datatest;

namespace {

class FDValueEdges : public SQLiteFileFixture {
 protected:
  // Table t: row 1 holds Literal in column c of type Decl, row 2 holds Other there.
  TFDQuery* TableWith(const String& Decl, const String& Literal, const String& Other, const String& Extra = u"") {
    Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
    Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, c " + Decl + u", note TEXT)");
    Conn->ExecSQL(u"INSERT INTO t VALUES (1, " + Literal + u", 'a'), (2, " + Other + u", 'b')");
    if (!Extra.empty()) Conn->ExecSQL(Extra);
    return Query(u"SELECT id, c, note FROM t ORDER BY id");
  }
  // Column c of row Id as another program reading the file sees it: its storage class and value.
  String Stored(int Id) {
    return Scalar(u"SELECT typeof(c) || ':' || quote(c) FROM t WHERE id = " + IntToStr(Id)).AsString();
  }
  // The ids of the rows the filter passes.
  static String Passed(TDataSet* D, const String& Filter) {
    D->SetFilter(Filter);
    D->SetFiltered(true);
    String Ids;
    for (D->First(); !D->Eof(); D->Next()) Ids += (Ids.empty() ? u"" : u",") + D->FieldByName(u"id")->AsString();
    D->SetFiltered(false);
    return Ids;
  }
};

// What the file holds and no field of the column's kind holds exactly reads as null: every
// accessor shows no value, no numeric filter or search finds the row (the zero in row 2 is found
// by them), and posting an edit of another column twice, with or without a trigger that makes
// the post read the row back, keeps the stored value in the file.
TEST_F(FDValueEdges, AValueTheFieldCannotHoldExactlyReadsAsNoValueAndStaysInTheFile) {
  struct TCase {
    const char16_t* Decl;
    const char16_t* Literal;
    const char* Storage;  // the storage class SQLite keeps it in
  };
  const TCase Cases[] = {
      {u"INTEGER", u"1e300", "real"},
      {u"INTEGER", u"-1e300", "real"},
      {u"INTEGER", u"9e999", "real"},                   // infinity
      {u"INTEGER", u"-9e999", "real"},                  // minus infinity
      {u"INTEGER", u"9223372036854775808.0", "real"},   // 2^63
      {u"INTEGER", u"'99999999999999999999'", "real"},  // a text SQLite turns into a REAL
      {u"INTEGER", u"1.5", "real"},
      {u"INTEGER", u"2.5", "real"},
      {u"INTEGER", u"-0.5", "real"},
      {u"INTEGER", u"'abc'", "text"},
      {u"INTEGER", u"x'00'", "blob"},
      {u"INT", u"1e300", "real"},
      {u"BIGINT", u"1e300", "real"},
      {u"BIGINT", u"-1e300", "real"},
      {u"BIGINT", u"1.5", "real"},
      {u"BIGINT", u"'12abc'", "text"},
      {u"REAL", u"'abc'", "text"},
      {u"REAL", u"'NaN'", "text"},
      {u"REAL", u"'inf'", "text"},
      {u"REAL", u"x'00'", "blob"},
      {u"REAL", u"x'30'", "blob"},                         // the bytes of the text '0'
      {u"DECIMAL(20,0)", u"9007199254740993", "integer"},  // 2^53 + 1: no double holds it
      {u"DECIMAL(20,0)", u"9223372036854775807", "integer"},
      {u"DECIMAL(20,0)", u"'abc'", "text"},
  };
  for (bool ReadBack : {false, true})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(U8(String(C.Decl) + u" " + C.Literal + (ReadBack ? u", read back" : u"")));
      // A trigger on updates makes a post read its row back.
      TFDQuery* Q = TableWith(C.Decl, C.Literal, u"0",
                              ReadBack ? u"CREATE TRIGGER tu AFTER UPDATE ON t BEGIN SELECT 1; END" : u"");
      const String Before = Stored(1);
      ASSERT_EQ(U8(Before.substr(0, Before.find(u':'))), C.Storage);
      TField* F = Q->FieldByName(u"c");
      ASSERT_EQ(Q->FieldByName(u"id")->AsInteger(), 1);
      EXPECT_TRUE(F->IsNull());
      EXPECT_EQ(U8(F->AsString()), "");
      EXPECT_EQ(U8(F->DisplayText()), "");
      EXPECT_TRUE(F->Value().IsNull());
      EXPECT_EQ(U8(Passed(Q, u"c = 0")), "2");
      EXPECT_EQ(U8(Passed(Q, u"c < 0")), "");
      EXPECT_EQ(U8(Passed(Q, u"c > 0")), "");
      EXPECT_TRUE(Q->Locate(u"c", Variant(0), {}));
      EXPECT_EQ(Q->FieldByName(u"id")->AsInteger(), 2);

      Q->First();
      for (const char16_t* Note : {u"edited", u"edited again"}) {  // the second post finds the row again
        Q->Edit();
        Q->FieldByName(u"note")->SetAsString(Note);
        Q->Post();
        EXPECT_EQ(U8(Scalar(u"SELECT note FROM t WHERE id = 1").AsString()), U8(Note));
        EXPECT_EQ(U8(Stored(1)), U8(Before));
        EXPECT_TRUE(F->IsNull());
      }
      Q->Close();
    }
}

// A date column holding what no calendar date is (past 9999-12-31 or before 0001-01-01, as Unix
// seconds or a Julian day, or a blob) reads as no date; the file keeps it through an edit of
// another column.
TEST_F(FDValueEdges, ADateColumnHoldingNoCalendarDateReadsAsNoDate) {
  struct TCase {
    const char16_t* Decl;
    const char16_t* Literal;
  };
  const TCase Cases[] = {
      {u"DATETIME", u"9223372036854775807"},  // Unix seconds
      {u"DATETIME", u"-9223372036854775808"},
      {u"DATETIME", u"253402300800"},  // Unix seconds of 10000-01-01
      {u"DATETIME", u"1e300"},         // a Julian day
      {u"DATETIME", u"-1e300"},
      {u"DATETIME", u"9e999"},
      {u"DATETIME", u"5373484.5"},          // the Julian day 10000-01-01 begins
      {u"DATETIME", u"5373484.499999996"},  // 9999-12-31 23:59:59.9997, shown as 10000-01-01
      {u"DATETIME", u"1721425.49"},         // before 0001-01-01
      {u"DATETIME", u"x'00'"},
      {u"DATE", u"5373484.5"},
      {u"DATE", u"x'0102'"},
      {u"DATE", u"'0000-12-31'"},  // texts of no calendar date
      {u"DATETIME", u"'9999-12-31 24:00:00'"},
      {u"DATETIME", u"'2024-02-30 10:00:00'"},
      {u"TIME", u"1e300"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(String(C.Decl) + u" " + C.Literal));
    TFDQuery* Q = TableWith(C.Decl, C.Literal, u"'2000-01-01 00:00:00'");
    const String Before = Stored(1);
    TField* F = Q->FieldByName(u"c");
    EXPECT_TRUE(F->IsNull());
    EXPECT_EQ(U8(F->AsString()), "");
    EXPECT_EQ(U8(F->DisplayText()), "");
    EXPECT_TRUE(F->Value().IsNull());
    EXPECT_EQ(U8(Passed(Q, u"c IS NULL")), "1");
    Q->First();
    Q->Edit();
    Q->FieldByName(u"note")->SetAsString(u"edited");
    Q->Post();
    EXPECT_EQ(U8(Stored(1)), U8(Before));
    Q->Close();
  }
}

// A Boolean column reads a word for true or false, or a whole number (0 false, any other true);
// what is neither (a fraction, another text, a blob) reads as no value, and the file keeps it
// through an edit of another column.
TEST_F(FDValueEdges, ABooleanColumnReadsOnlyWhatIsTrueOrFalse) {
  struct TCase {
    const char16_t* Literal;
    int Want;  // 1 true, 0 false, -1 no value
  };
  const TCase Cases[] = {
      {u"1", 1},      {u"0", 0},     {u"-7", 1},     {u"1.0", 1},  {u"0.0", 0},  {u"'yes'", 1},
      {u"'True'", 1}, {u"'F'", 0},   {u"'no'", 0},   {u"'0'", 0},  {u"0.5", -1}, {u"-0.25", -1},
      {u"'abc'", -1}, {u"'2x'", -1}, {u"x'01'", -1}, {u"x''", -1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(String(u"BOOLEAN ") + C.Literal));
    TFDQuery* Q = TableWith(u"BOOLEAN", C.Literal, u"NULL");
    const String Before = Stored(1);
    TField* F = Q->FieldByName(u"c");
    EXPECT_EQ(F->IsNull(), C.Want < 0);
    if (C.Want >= 0) {
      EXPECT_EQ(F->AsBoolean(), C.Want == 1);
    }
    Q->Edit();
    Q->FieldByName(u"note")->SetAsString(u"edited");
    Q->Post();
    EXPECT_EQ(U8(Stored(1)), U8(Before));
    Q->Close();
  }
}

// What a field does hold is read exactly: a 32-bit column holding a value past 32 bits gives it
// whole (its 32-bit accessor refuses it as a bad cast), a REAL column its infinities, a decimal
// column a large integer a double holds, a date column every moment from 0001-01-01 to
// 9999-12-31, before 1899-12-30 too, whether stored as Unix seconds or a Julian day.
TEST_F(FDValueEdges, AValueTheFieldHoldsReadsExactly) {
  struct TCase {
    const char16_t* Decl;
    const char16_t* Literal;
    const char16_t* Shown;   // numbers as AsString gives them, dates as yyyy-mm-dd hh:nn:ss
    const char16_t* Filter;  // passes row 1 only
    bool Fits32;             // AsInteger gives it
  };
  const TCase Cases[] = {
      {u"INT", u"2147483648", u"2147483648", u"c > 2147483647", false},
      {u"INTEGER", u"-2147483649", u"-2147483649", u"c < -2147483648", false},
      {u"INTEGER", u"9223372036854775807", u"9223372036854775807", u"c > 9e18", false},
      {u"INTEGER", u"2147483647", u"2147483647", u"c = 2147483647", true},
      {u"INTEGER", u"-9223372036854775808.0", u"-9223372036854775808", u"c < 0", false},  // -2^63, whole
      {u"DATETIME", u"5373484.49", u"9999-12-31 23:45:36", nullptr, false},
      {u"DATETIME", u"1721425.5", u"0001-01-01 00:00:00", nullptr, false},
      {u"DATETIME", u"2415018.25", u"1899-12-29 18:00:00", nullptr, false},
      {u"DATETIME", u"-2209204800", u"1899-12-29 12:00:00", nullptr, false},  // Unix seconds
      {u"DATETIME", u"-2208945600", u"1900-01-01 12:00:00", nullptr, false},
      {u"DATETIME", u"253402300799", u"9999-12-31 23:59:59", nullptr, false},
      {u"DATETIME", u"5373484.49999998", u"9999-12-31 23:59:59", nullptr, false},  // .998
      {u"DATETIME", u"'9999-12-31 23:59:59'", u"9999-12-31 23:59:59", nullptr, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(String(C.Decl) + u" " + C.Literal));
    TFDQuery* Q = TableWith(C.Decl, C.Literal, u"0");
    TField* F = Q->FieldByName(u"c");
    ASSERT_FALSE(F->IsNull());
    if (F->DataType() == ftDateTime) {
      EXPECT_EQ(U8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss", F->AsDateTime())), U8(C.Shown));
      continue;
    }
    EXPECT_EQ(U8(F->AsString()), U8(C.Shown));
    EXPECT_EQ(U8(Passed(Q, C.Filter)), "1");
    if (C.Fits32) {
      EXPECT_EQ(F->AsInteger(), F->AsLargeInt());
    } else {
      EXPECT_EQ(IntToStr(F->AsLargeInt()), C.Shown);
      EXPECT_EQ(IntToStr(F->Value().AsInt64()), C.Shown);
      EXPECT_EQ(F->DisplayText(), C.Shown);
      EXPECT_THROW(F->AsInteger(), EVariantTypeCastError);
      EXPECT_TRUE(Q->Locate(u"c", Variant(F->AsLargeInt()), {}));
      EXPECT_EQ(Q->FieldByName(u"id")->AsInteger(), 1);
    }
    Q->Close();
  }
  // Infinities in a REAL column are what the file holds.
  TFDQuery* Q = TableWith(u"REAL", u"9e999", u"-9e999");
  EXPECT_EQ(Q->FieldByName(u"c")->AsFloat(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(U8(Passed(Q, u"c > 1e300")), "1");
  EXPECT_EQ(U8(Passed(Q, u"c < -1e300")), "2");
  Q->Close();
  // A decimal column keeps integers as integers: 2^53 reads as the double it is.
  Q = TableWith(u"DECIMAL(20,0)", u"9007199254740992", u"-9007199254740992");
  EXPECT_EQ(Q->FieldByName(u"c")->AsFloat(), 9007199254740992.0);
  EXPECT_EQ(U8(Passed(Q, u"c > 9007199254740991")), "1");
  EXPECT_TRUE(Q->Locate(u"c", Variant(-9007199254740992.0), {}));
  EXPECT_EQ(Q->FieldByName(u"id")->AsInteger(), 2);
}

}  // namespace
