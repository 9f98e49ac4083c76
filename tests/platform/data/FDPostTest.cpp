// Posts to real SQLite files where SQLite itself reshapes or refuses the change: triggers that
// fail after writing or rewrite the row, generated columns, conflict clauses, a table rebuilt by
// another connection, and integer keys past 32 bits. Each time the error is the one SQLite gave
// (or says what happened), the user's edit stays when the post fails, the data set shows what
// the file holds, and the file passes its integrity check.
#include <filesystem>

#include "SQLiteFileFixture.h"

using namespace datatest;

namespace {

class FDPost : public SQLiteFileFixture {
 protected:
  // What another program reading the file sees, NULL written out.
  String Scalar(const String& SQL) {
    const Variant V = SQLiteFileFixture::Scalar(SQL);
    return V.IsNull() ? String(u"NULL") : V.AsString();
  }
  // Every row of t as "col|col|...;" in rowid order, as the file holds it.
  std::string FileRows(const String& Cols) { return U8(Scalar(u"SELECT group_concat(" + Cols + u", ';') FROM t")); }
  // The same columns as the data set shows them, in its order.
  static std::string Shown(TDataSet* D, const std::vector<String>& Cols) {
    String R;
    for (D->First(); !D->Eof(); D->Next()) {
      String Row;
      for (const String& C : Cols) {
        TField* F = D->FieldByName(C);
        Row += (Row.empty() ? u"" : u"|") + (F->IsNull() ? String(u"NULL") : F->AsString());
      }
      R += (R.empty() ? u"" : u";") + Row;
    }
    return U8(R);
  }
};

// A trigger that fails after the statement wrote its row: the post reports the trigger's error
// and the file keeps nothing of it, on every path a post takes (a row known as given or read
// back, outside or inside the caller's transaction). Posting again fails again and writes nothing.
TEST_F(FDPost, APostThatFailsLeavesTheFileAsItWas) {
  struct TCase {
    const char* Name;
    bool Inserting;
    const char16_t* Extra;  // another column: one with a default makes the insert read its row back
  };
  const TCase Cases[] = {
      {"insert", true, u"d TEXT"},
      {"insert read back", true, u"d TEXT DEFAULT 'x'"},
      {"edit", false, u"d TEXT"},
  };
  for (bool InTransaction : {false, true})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (InTransaction ? ", in a transaction" : ""));
      Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
      Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, " + String(C.Extra) + u")");
      Conn->ExecSQL(u"INSERT INTO t (id, a, d) VALUES (1, 'one', 'x')");
      Conn->ExecSQL(
          u"CREATE TRIGGER ti AFTER INSERT ON t WHEN NEW.a = 'bad' BEGIN SELECT RAISE(FAIL, 'bad value'); END");
      Conn->ExecSQL(
          u"CREATE TRIGGER tu AFTER UPDATE ON t WHEN NEW.a = 'bad' BEGIN SELECT RAISE(FAIL, 'bad value'); END");
      TFDQuery* Q = Query(u"SELECT * FROM t");
      if (InTransaction) Conn->StartTransaction();
      if (C.Inserting) Q->Append();
      else Q->Edit();
      Q->FieldByName(u"a")->SetAsString(u"bad");
      for (int Try = 0; Try < 2; ++Try) {
        String Msg = ErrorOf([&] { Q->Post(); });
        EXPECT_TRUE(Has(Msg, u"bad value")) << U8(Msg);
        EXPECT_EQ(Q->State(), C.Inserting ? dsInsert : dsEdit);
        EXPECT_EQ(Q->FieldByName(u"a")->AsString(), u"bad");
      }
      EXPECT_EQ(Conn->InTransaction(), InTransaction);
      if (InTransaction) Conn->Commit();
      EXPECT_EQ(FileRows(u"id || '|' || a"), "1|one");
      Q->FieldByName(u"a")->SetAsString(u"good");
      Q->Post();
      EXPECT_EQ(Shown(Q, {u"a"}), C.Inserting ? "one;good" : "good");
      EXPECT_EQ(FileRows(u"a"), C.Inserting ? "one;good" : "good");
      EXPECT_TRUE(IntegrityOk());
      Q->Free();
    }
}

// Where something other than the data set sets a row's values (a generated column, a trigger
// that rewrites the row, a conflict clause that puts a default in place of a null), the record
// shows after each post what the file holds, and the next edit goes through.
TEST_F(FDPost, ThePostedRecordShowsTheRowAsTheFileHoldsIt) {
  struct TCase {
    const char* Name;
    const char16_t* Table;    // columns after id
    const char16_t* Trigger;  // empty: none
    bool InsertSets;          // an insert sets the total too
  };
  const TCase Cases[] = {
      {"generated column", u"qty INTEGER, price REAL, total REAL GENERATED ALWAYS AS (qty * price)", u"", true},
      {"stored generated column", u"qty INTEGER, price REAL, total REAL GENERATED ALWAYS AS (qty * price) STORED", u"",
       true},
      {"trigger after update", u"qty INTEGER, price REAL, total REAL",
       u"CREATE TRIGGER tr AFTER UPDATE ON t BEGIN UPDATE t SET total = NEW.qty * NEW.price WHERE id = NEW.id; END",
       false},
      {"trigger after insert and update", u"qty INTEGER, price REAL, total REAL",
       u"CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE t SET total = NEW.qty * NEW.price WHERE id = NEW.id; END;"
       u"CREATE TRIGGER tu AFTER UPDATE OF qty, price ON t BEGIN "
       u"UPDATE t SET total = NEW.qty * NEW.price WHERE id = NEW.id; END",
       true},
  };
  const std::vector<String> Cols = {u"id", u"qty", u"price", u"total"};
  for (bool InTransaction : {false, true})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (InTransaction ? ", in a transaction" : ""));
      Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
      Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, " + String(C.Table) + u")");
      if (*C.Trigger) Conn->ExecSQL(C.Trigger);
      Conn->ExecSQL(u"INSERT INTO t (id, qty, price) VALUES (1, 2, 1.5)");
      if (*C.Trigger) Conn->ExecSQL(u"UPDATE t SET total = 3.0");
      TFDQuery* Q = Query(u"SELECT * FROM t");
      if (InTransaction) Conn->StartTransaction();
      Q->Edit();
      Q->FieldByName(u"qty")->SetAsInteger(4);
      Q->Post();
      EXPECT_EQ(Shown(Q, Cols), "1|4|1.5|6");
      Q->Edit();
      Q->FieldByName(u"price")->SetAsFloat(2.5);
      Q->Post();
      EXPECT_EQ(Shown(Q, Cols), "1|4|2.5|10");
      Q->Append();
      Q->FieldByName(u"qty")->SetAsInteger(3);
      Q->FieldByName(u"price")->SetAsFloat(2);
      Q->Post();
      EXPECT_EQ(Shown(Q, Cols), C.InsertSets ? "1|4|2.5|10;2|3|2|6" : "1|4|2.5|10;2|3|2|NULL");
      Q->Edit();
      Q->FieldByName(u"qty")->SetAsInteger(5);
      Q->Post();
      EXPECT_EQ(Shown(Q, Cols), "1|4|2.5|10;2|5|2|10");
      if (InTransaction) Conn->Commit();
      EXPECT_EQ(FileRows(u"id || '|' || qty || '|' || price || '|' || total"), "1|4|2.5|10.0;2|5|2.0|10.0");
      EXPECT_TRUE(IntegrityOk());
      Q->Free();
    }
}

// Conflict clauses: REPLACE removes the other row holding the value (and the data set stops
// showing it) or puts the column's default in place of a null; IGNORE and RAISE(IGNORE) leave
// an insert, an update or a delete out, and the post says which was not made.
TEST_F(FDPost, ConflictClausesLeaveTheDataSetShowingTheFile) {
  for (bool InTransaction : {false, true}) {
    SCOPED_TRACE(InTransaction ? "in a transaction" : "outside a transaction");
    Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
    Conn->ExecSQL(
        u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT UNIQUE ON CONFLICT REPLACE, "
        u"b TEXT NOT NULL ON CONFLICT REPLACE DEFAULT 'dflt')");
    Conn->ExecSQL(u"INSERT INTO t (id, a, b) VALUES (1, 'A', 'one'), (2, 'B', 'two'), (3, 'C', 'three')");
    TFDQuery* Q = Query(u"SELECT * FROM t");
    if (InTransaction) Conn->StartTransaction();
    Q->Append();
    Q->FieldByName(u"a")->SetAsString(u"A");
    Q->FieldByName(u"b")->SetAsString(u"four");
    Q->Post();
    EXPECT_EQ(Shown(Q, {u"id", u"a", u"b"}), "2|B|two;3|C|three;4|A|four");
    Q->Locate(u"id", 2, {});
    Q->Edit();
    Q->FieldByName(u"a")->SetAsString(u"C");
    Q->FieldByName(u"b")->Clear();
    Q->Post();
    EXPECT_EQ(Shown(Q, {u"id", u"a", u"b"}), "2|C|dflt;4|A|four");
    Q->Append();
    Q->FieldByName(u"a")->SetAsString(u"E");
    Q->Post();
    EXPECT_EQ(Shown(Q, {u"id", u"a", u"b"}), "2|C|dflt;4|A|four;5|E|dflt");
    Q->Edit();
    Q->FieldByName(u"b")->SetAsString(u"five");
    Q->Post();
    if (InTransaction) Conn->Commit();
    EXPECT_EQ(FileRows(u"id || '|' || a || '|' || b"), "2|C|dflt;4|A|four;5|E|five");
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_TRUE(IntegrityOk());
    Q->Free();
  }
  // Changes left out: each says so, and no other user is blamed.
  enum class TOp { Insert, Update, Delete };
  struct TIgnored {
    const char* Name;
    const char16_t* Table;
    const char16_t* Trigger;
    TOp Op;
    const char16_t* Said;
    const char* After;  // the file once the change is mended and posted
  };
  const TIgnored Ignored[] = {
      {"ON CONFLICT IGNORE", u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT UNIQUE ON CONFLICT IGNORE, d TEXT)", u"",
       TOp::Insert, u"not inserted", "1|A;2|B;3|C"},
      {"RAISE(IGNORE)", u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, d TEXT)",
       u"CREATE TRIGGER tr BEFORE INSERT ON t WHEN NEW.a = 'A' AND NEW.d IS NULL BEGIN SELECT RAISE(IGNORE); END",
       TOp::Insert, u"not inserted", "1|A;2|B;3|C"},
      {"ON CONFLICT IGNORE, read back",
       u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT UNIQUE ON CONFLICT IGNORE, d TEXT DEFAULT 'x')", u"",
       TOp::Insert, u"not inserted", "1|A;2|B;3|C"},
      {"update, ON CONFLICT IGNORE",
       u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT UNIQUE ON CONFLICT IGNORE, d TEXT)", u"", TOp::Update,
       u"not updated", "1|A;2|C"},
      {"update, RAISE(IGNORE)", u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, d TEXT)",
       u"CREATE TRIGGER tr BEFORE UPDATE ON t WHEN NEW.a = 'A' BEGIN SELECT RAISE(IGNORE); END", TOp::Update,
       u"not updated", "1|A;2|C"},
      {"delete, RAISE(IGNORE)", u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, d TEXT)",
       u"CREATE TRIGGER tr BEFORE DELETE ON t WHEN OLD.a = 'B' BEGIN SELECT RAISE(IGNORE); END", TOp::Delete,
       u"not deleted", "1|A"},
  };
  for (bool InTransaction : {false, true})
    for (const TIgnored& I : Ignored) {
      SCOPED_TRACE(std::string(I.Name) + (InTransaction ? ", in a transaction" : ""));
      Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
      Conn->ExecSQL(I.Table);
      if (*I.Trigger) Conn->ExecSQL(I.Trigger);
      Conn->ExecSQL(u"INSERT INTO t (id, a, d) VALUES (1, 'A', 'x'), (2, 'B', 'x')");
      TFDQuery* Q = Query(u"SELECT * FROM t");
      if (InTransaction) Conn->StartTransaction();
      if (I.Op == TOp::Insert) Q->Append();
      else Q->Last();
      if (I.Op == TOp::Update) Q->Edit();
      if (I.Op != TOp::Delete) Q->FieldByName(u"a")->SetAsString(u"A");
      String Msg = ErrorOf([&] { I.Op == TOp::Delete ? Q->Delete() : Q->Post(); });
      EXPECT_TRUE(Has(Msg, I.Said)) << U8(Msg);
      EXPECT_FALSE(Has(Msg, u"another user")) << U8(Msg);
      EXPECT_EQ(Q->State(), I.Op == TOp::Insert ? dsInsert : I.Op == TOp::Update ? dsEdit : dsBrowse);
      EXPECT_EQ(Conn->InTransaction(), InTransaction);
      EXPECT_EQ(FileRows(u"id || '|' || a"), "1|A;2|B");
      if (I.Op == TOp::Delete) {
        Conn->ExecSQL(u"DROP TRIGGER tr");
        Q->Delete();
      } else {
        Q->FieldByName(u"a")->SetAsString(u"C");
        Q->Post();
      }
      if (InTransaction) Conn->Commit();
      EXPECT_EQ(FileRows(u"id || '|' || a"), I.After);
      EXPECT_EQ(Shown(Q, {u"id", u"a"}), I.After);
      EXPECT_TRUE(IntegrityOk());
      Q->Free();
    }
}

// A row the user's own delete removed from the file by a foreign-key cascade or a trigger, still
// shown by the data set until it is read again: an edit or a delete of it is refused, saying the
// row is no longer in the table, not that another user changed it.
TEST_F(FDPost, ARowRemovedByADeleteHereIsRefusedAsNoLongerInTheFile) {
  struct TCase {
    const char* Name;
    const char16_t* Schema;
  };
  const TCase Cases[] = {
      {"foreign-key cascade",
       u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, parent INTEGER REFERENCES t (id) ON DELETE CASCADE)"},
      {"trigger",
       u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, parent INTEGER);"
       u"CREATE TRIGGER td AFTER DELETE ON t BEGIN DELETE FROM t WHERE parent = OLD.id; END"},
  };
  Conn->ExecSQL(u"PRAGMA foreign_keys = ON");
  for (bool Deleting : {false, true})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Deleting ? ", deleting" : ", editing"));
      Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
      Conn->ExecSQL(C.Schema);
      Conn->ExecSQL(u"INSERT INTO t VALUES (1, 'parent', NULL), (2, 'child', 1), (3, 'other', NULL)");
      TFDQuery* Q = Query(u"SELECT * FROM t ORDER BY id");
      Q->Delete();  // the parent, and with it the child
      EXPECT_EQ(FileRows(u"id"), "3");
      EXPECT_EQ(Q->FieldByName(u"a")->AsString(), u"child");
      if (!Deleting) {
        Q->Edit();
        Q->FieldByName(u"a")->SetAsString(u"mine");
      }
      String Msg = ErrorOf([&] { Deleting ? Q->Delete() : Q->Post(); });
      EXPECT_TRUE(Has(Msg, u"no longer in t")) << U8(Msg);
      EXPECT_FALSE(Has(Msg, u"another user")) << U8(Msg);
      EXPECT_EQ(Q->State(), Deleting ? dsBrowse : dsEdit);
      Q->Cancel();
      Q->Refresh();
      EXPECT_EQ(Shown(Q, {u"id", u"a"}), "3|other");
      EXPECT_EQ(FileRows(u"id"), "3");
      EXPECT_TRUE(IntegrityOk());
      Q->Free();
    }
}

// Another connection rebuilds the table with a default while the data set is open: the next
// append shows the default the file took, and the next edit goes through.
TEST_F(FDPost, ATableRebuiltElsewhereIsKnownAgain) {
  for (bool InTransaction : {false, true}) {
    SCOPED_TRACE(InTransaction ? "in a transaction" : "outside a transaction");
    Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
    Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, n INTEGER)");
    Conn->ExecSQL(u"INSERT INTO t (id, a) VALUES (1, 'one')");
    TFDQuery* Q = Query(u"SELECT * FROM t");
    Q->Append();  // the table's facts are learnt here
    Q->FieldByName(u"a")->SetAsString(u"two");
    Q->Post();
    auto* Other = Create<TFDConnection>(Owner);
    Other->SetDatabase(File());
    Other->ExecSQL(
        u"BEGIN; CREATE TABLE t2 (id INTEGER PRIMARY KEY, a TEXT, n INTEGER DEFAULT 77); "
        u"INSERT INTO t2 SELECT * FROM t; DROP TABLE t; ALTER TABLE t2 RENAME TO t; COMMIT");
    Other->Free();
    if (InTransaction) Conn->StartTransaction();
    Q->Append();
    Q->FieldByName(u"a")->SetAsString(u"three");
    Q->Post();
    EXPECT_EQ(Shown(Q, {u"id", u"a", u"n"}), "1|one|NULL;2|two|NULL;3|three|77");
    Q->Edit();
    Q->FieldByName(u"a")->SetAsString(u"drei");
    Q->Post();
    if (InTransaction) Conn->Commit();
    EXPECT_EQ(FileRows(u"id || '|' || a || '|' || ifnull(n, 'NULL')"), "1|one|NULL;2|two|NULL;3|drei|77");
    EXPECT_TRUE(IntegrityOk());
    Q->Free();
  }
}

// The rowid's alias (an INTEGER PRIMARY KEY) takes every value SQLite holds in it, such as
// millisecond stamps; other integer columns keep their field type.
TEST_F(FDPost, TheRowIdAliasTakesSixtyFourBitValues) {
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, big BIGINT)");
  Conn->ExecSQL(u"INSERT INTO t VALUES (1734000000000123, 1, 1)");
  TFDQuery* Q = Query(u"SELECT * FROM t");
  EXPECT_EQ(Q->FieldByName(u"id")->DataType(), ftLargeint);
  EXPECT_EQ(Q->FieldByName(u"n")->DataType(), ftInteger);
  EXPECT_EQ(Q->FieldByName(u"id")->AsLargeInt(), 1734000000000123);
  Q->Append();
  Q->FieldByName(u"id")->SetAsString(u"1734000000000456");
  Q->FieldByName(u"n")->SetAsInteger(2);
  Q->Post();
  Q->Edit();
  Q->FieldByName(u"id")->SetAsLargeInt(-9000000000000000000);
  Q->Post();
  EXPECT_EQ(Shown(Q, {u"id", u"n"}), "1734000000000123|1;-9000000000000000000|2");
  EXPECT_EQ(FileRows(u"id || '|' || n"), "-9000000000000000000|2;1734000000000123|1");
  EXPECT_TRUE(IntegrityOk());
}

// Inside the caller's transaction every post keeps the guarantees of one outside it: a row
// changed elsewhere is refused, and a full database undoes the failed post alone, whichever way
// the post takes (values stored as given, or read back).
TEST_F(FDPost, InsideATransactionAPostFailsAloneAndRefusesARowChangedElsewhere) {
  struct TCase {
    const char* Name;
    const char16_t* Table;
  };
  const TCase Cases[] = {
      {"plain table", u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER)"},
      {"default", u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER, d TEXT DEFAULT 'x')"},
      {"trigger",
       u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER); CREATE TABLE log (what TEXT); "
       u"CREATE TRIGGER ti AFTER INSERT ON t BEGIN INSERT INTO log VALUES ('insert'); END; "
       u"CREATE TRIGGER tu AFTER UPDATE ON t BEGIN INSERT INTO log VALUES ('update'); END"},
  };
  const String Big(200000, u'x');
  for (const TCase& C : Cases)
    for (bool Inserting : {false, true}) {
      SCOPED_TRACE(std::string(C.Name) + (Inserting ? ", inserting" : ", editing"));
      Conn->ExecSQL(u"DROP TABLE IF EXISTS t; DROP TABLE IF EXISTS log");
      Conn->ExecSQL(C.Table);
      Conn->ExecSQL(u"INSERT INTO t (id, name, n) VALUES (1, 'one', 1), (2, 'two', 2)");
      Conn->ExecSQL(u"VACUUM");
      TFDQuery* Q = Query(u"SELECT * FROM t");
      Conn->StartTransaction();
      auto* Other = Create<TFDConnection>(Owner);
      Other->SetDatabase(File());
      Other->ExecSQL(u"UPDATE t SET n = 20 WHERE id = 2");
      Other->Free();
      Q->Edit();
      Q->FieldByName(u"name")->SetAsString(u"posted");
      Q->Post();
      Q->Last();
      Q->Edit();
      Q->FieldByName(u"name")->SetAsString(u"mine");
      String Msg = ErrorOf([&] { Q->Post(); });
      EXPECT_TRUE(Has(Msg, u"Record changed or deleted by another user")) << U8(Msg);
      Q->Cancel();
      Q->First();
      Conn->ExecSQL(u"PRAGMA max_page_count = " + Conn->ExecSQLScalar(u"PRAGMA page_count").AsString());
      if (Inserting) Q->Append();
      else Q->Edit();
      Q->FieldByName(u"name")->SetAsString(Big);
      Msg = ErrorOf([&] { Q->Post(); });
      EXPECT_TRUE(Has(Msg, u"database or disk is full")) << U8(Msg);
      EXPECT_TRUE(Conn->InTransaction());
      EXPECT_EQ(Q->State(), Inserting ? dsInsert : dsEdit);
      Conn->ExecSQL(u"PRAGMA max_page_count = 1000000");
      Q->Cancel();
      Conn->Commit();
      EXPECT_EQ(FileRows(u"id || '|' || name || '|' || n"), "1|posted|1;2|two|20");
      EXPECT_TRUE(IntegrityOk());
      Q->Free();
    }
}

}  // namespace
