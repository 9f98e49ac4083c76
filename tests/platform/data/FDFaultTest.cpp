// Posts to real SQLite files under faults: a file that cannot be written, a lock held by another
// connection, a full database, constraint violations, rows changed or deleted by another
// connection, and every stored form SQLite's type rules let a column hold. Each time the error
// is the first one and clear, the user's unposted edit stays, the file holds what it should and
// passes its integrity check, and the post goes through once the cause is gone.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "SQLiteFileFixture.h"

using namespace datatest;

namespace {

class FDFault : public SQLiteFileFixture {
 protected:
  void TearDown() override {
    SetImmutable(false);
    SQLiteFileFixture::TearDown();
  }
  String Quoted(const String& Where) { return Scalar(u"SELECT quote(v) FROM t WHERE " + Where).AsString(); }
  // The file's immutable flag: writes through connections already open fail, as on a file made
  // read-only under them. False when the file system or the user cannot set it.
  bool SetImmutable(bool On) {
    int Fd = ::open((Dir / "test.db").c_str(), O_RDONLY);
    if (Fd < 0) return false;
    int Flags = 0;
    bool Ok = ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0;
    Flags = On ? (Flags | FS_IMMUTABLE_FL) : (Flags & ~FS_IMMUTABLE_FL);
    Ok = Ok && ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0;
    ::close(Fd);
    return Ok;
  }
};

// Every stored form SQLite accepts in a column of each declared type: a row holding it can be
// edited in another column and deleted, and the value stays exactly as stored.
TEST_F(FDFault, EveryStoredFormCanBeEditedAndDeletedAndStaysAsStored) {
  struct TForm {
    const char16_t* Type;
    const char16_t* Literal;
  };
  const TForm Forms[] = {
      {u"DATE", u"'2020-01-02 10:30:00'"},
      {u"DATE", u"'2020-1-2'"},
      {u"DATETIME", u"'2020-01-02T10:30:00Z'"},
      {u"INTEGER", u"1.5"},
      {u"INTEGER", u"'12abc'"},
      {u"REAL", u"'x'"},
      {u"BOOLEAN", u"2"},
      {u"TEXT", u"x'00ff41'"},
      {u"TIME", u"'25:61:00'"},
      {u"DATE", u"'0000-01-01'"},
      {u"DATETIME", u"'2020-01-02 10:30:00.12345'"},
      {u"DATE", u"2458850.5"},
      {u"DATE", u"'2020-01-02'"},
      {u"INTEGER", u"7"},
      {u"REAL", u"2.5"},
      {u"REAL", u"3"},
      {u"TEXT", u"'é ß'"},
      {u"VARCHAR(3)", u"'longer than three'"},
      {u"BOOLEAN", u"'yes'"},
      {u"INTEGER", u"NULL"},
  };
  for (const TForm& F : Forms) {
    SCOPED_TRACE(U8(String(F.Type) + u" holding " + F.Literal));
    Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
    Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, v " + String(F.Type) + u", note TEXT)");
    Conn->ExecSQL(u"INSERT INTO t (id, v, note) VALUES (1, " + String(F.Literal) + u", 'a'), (2, " + F.Literal +
                  u", 'b')");
    const String Before = Quoted(u"id = 1");
    TFDQuery* Q = Query(u"SELECT * FROM t ORDER BY id");
    Q->Edit();
    Q->FieldByName(u"note")->SetAsString(u"edited");
    Q->Post();
    EXPECT_EQ(Scalar(u"SELECT note FROM t WHERE id = 1").AsString(), u"edited");
    EXPECT_EQ(U8(Quoted(u"id = 1")), U8(Before));  // the column not touched keeps its stored form
    Q->Edit();                                     // and again: the row is known as it is stored now
    Q->FieldByName(u"note")->SetAsString(u"again");
    Q->Post();
    EXPECT_EQ(Scalar(u"SELECT note FROM t WHERE id = 1").AsString(), u"again");
    Q->Next();
    Q->Delete();
    EXPECT_EQ(Scalar(u"SELECT count(*) FROM t").AsInteger(), 1);
    Q->Free();
  }
  EXPECT_TRUE(IntegrityOk());
}

// A row appended here shows what the file holds, whether the value is stored as given (and the
// record then tells its stored form) or converted by the column, taken from a default or made
// by a generated column; it can be edited again, and a change made elsewhere is still refused.
TEST_F(FDFault, AnAppendedRowIsKnownAsStoredAndStaysEditable) {
  struct TCase {
    const char16_t* Column;  // the declaration of column v
    Variant Given;           // Null: v is left null
    const char* Stored;      // quote(v) in the file
  };
  const TCase Cases[] = {
      {u"v INTEGER", 7, "7"},
      {u"v REAL", 2.5, "2.5"},
      {u"v TEXT", u"plain", "'plain'"},
      {u"v TEXT", u"é ß €", "'é ß €'"},
      {u"v TEXT", String(u"a") + Char(0xD800) + u"b", "'a\uFFFDb'"},  // a lone surrogate is stored as U+FFFD
      {u"v NUMERIC", 2.0, "2"},                                       // the column makes it an integer
      {u"v DECIMAL(10,2)", 2.25, "2.25"},
      {u"v TEXT DEFAULT 'dflt'", Null(), "'dflt'"},
      {u"v INTEGER DEFAULT 5", Null(), "5"},
      {u"v TEXT", Null(), "NULL"},
      {u"v DATE", EncodeDate(2020, 1, 2), "'2020-01-02'"},
      {u"v INTEGER GENERATED ALWAYS AS (id * 2)", Null(), "2"},
  };
  for (bool InTransaction : {false, true})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(U8(String(C.Column)) + (InTransaction ? ", in a transaction" : ""));
      Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
      Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, note TEXT, " + String(C.Column) + u")");
      TFDQuery* Q = Query(u"SELECT * FROM t");
      if (InTransaction) Conn->StartTransaction();
      Q->Append();
      Q->FieldByName(u"note")->SetAsString(u"new");
      if (!C.Given.IsNull()) Q->FieldByName(u"v")->SetValue(C.Given);
      Q->Post();
      if (InTransaction) Conn->Commit();
      EXPECT_EQ(U8(Quoted(u"id = 1")), C.Stored);
      EXPECT_EQ(Q->FieldByName(u"id")->AsInteger(), 1);
      TFDQuery* Read = Query(u"SELECT * FROM t");  // what reading the file gives
      EXPECT_TRUE(Q->FieldByName(u"v")->AsString() == Read->FieldByName(u"v")->AsString())
          << U8(Q->FieldByName(u"v")->AsString());
      Read->Free();
      if (!C.Given.IsNull() && String(C.Column).find(u"GENERATED") == String::npos) {
        // The value cleared, the row read again, the value set again: each post (and the next
        // edit) finds the row as the last post left it.
        Q->Edit();
        Q->FieldByName(u"v")->Clear();
        Q->Post();
        Q->Refresh();
        Q->Edit();
        Q->FieldByName(u"v")->SetValue(C.Given);
        Q->Post();
        EXPECT_EQ(U8(Quoted(u"id = 1")), C.Stored);
      }
      Q->Edit();
      Q->FieldByName(u"note")->SetAsString(u"edited");
      Q->Post();
      EXPECT_EQ(Scalar(u"SELECT note FROM t").AsString(), u"edited");
      EXPECT_EQ(U8(Quoted(u"id = 1")), C.Stored);
      // Changed elsewhere: refused, whatever form the value has.
      auto* Other = Create<TFDConnection>(Owner);
      Other->SetDatabase(File());
      Other->ExecSQL(u"UPDATE t SET note = 'elsewhere'");
      Q->Edit();
      Q->FieldByName(u"note")->SetAsString(u"mine");
      String Msg = ErrorOf([&] { Q->Post(); });
      EXPECT_TRUE(Has(Msg, u"Record changed or deleted by another user")) << U8(Msg);
      Q->Cancel();
      Other->Free();
      Q->Free();
    }
  EXPECT_TRUE(IntegrityOk());
}

// A row changed by another connection is still refused, even when the change does not show in
// the data set's form of the value; a row deleted there too, as no longer in the table. The edit
// stays; after a refresh the post goes through.
TEST_F(FDFault, ARowChangedElsewhereIsRefusedEvenWhereTheDataSetsFormHidesTheChange) {
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, v DATETIME, k INTEGER, note TEXT)");
  Conn->ExecSQL(u"INSERT INTO t VALUES (1, '2020-01-02 10:30:00.12345', 1, 'a'), (2, NULL, 2, 'b')");
  TFDQuery* Q = Query(u"SELECT * FROM t ORDER BY id");
  auto* Other = Create<TFDConnection>(Owner);
  Other->SetDatabase(File());
  struct TChange {
    const char16_t* SQL;
    int Id;
    const char16_t* Said;
  };
  const String Changed = u"Record changed or deleted by another user";
  const TChange Changes[] = {
      {u"UPDATE t SET v = '2020-01-02 10:30:00.12346' WHERE id = 1", 1, Changed.c_str()},  // the same to the ms
      {u"UPDATE t SET k = 2.4 WHERE id = 2", 2, Changed.c_str()},                          // the same integer, rounded
      {u"DELETE FROM t WHERE id = 2", 2, u"The record is no longer in t"},
  };
  for (const TChange& C : Changes) {
    SCOPED_TRACE(U8(C.SQL));
    Other->ExecSQL(C.SQL);
    Q->Locate(u"id", C.Id, {});
    Q->Edit();
    Q->FieldByName(u"note")->SetAsString(u"mine");
    EXPECT_EQ(Q->FieldByName(u"k")->AsInteger(), C.Id);
    String Msg = ErrorOf([&] { Q->Post(); });
    EXPECT_TRUE(Has(Msg, C.Said)) << U8(Msg);
    EXPECT_EQ(Q->State(), dsEdit);
    EXPECT_EQ(Q->FieldByName(u"note")->AsString(), u"mine");
    EXPECT_EQ(Scalar(u"SELECT count(*) FROM t WHERE note = 'mine'").AsInteger(), 0);
    EXPECT_FALSE(Conn->InTransaction());
    Q->Cancel();
  }
  Q->Refresh();
  Q->First();
  Q->Edit();
  Q->FieldByName(u"note")->SetAsString(u"mine");
  Q->Post();
  EXPECT_EQ(U8(Quoted(u"note = 'mine'")), "'2020-01-02 10:30:00.12346'");
  EXPECT_TRUE(IntegrityOk());
}

// A table without rowids: a new row is read back by its key (defaults included), edited and
// deleted; a duplicate key fails and leaves the file and the new record as they were.
TEST_F(FDFault, ATableWithoutRowIdsTakesInsertsEditsAndDeletes) {
  Conn->ExecSQL(u"CREATE TABLE w (code TEXT PRIMARY KEY, qty INTEGER DEFAULT 7) WITHOUT ROWID");
  for (bool AsTable : {false, true}) {
    SCOPED_TRACE(AsTable ? "table" : "query");
    Conn->ExecSQL(u"DELETE FROM w");
    TFDRdbmsDataSet* D;
    if (AsTable) {
      auto* T = Create<TFDTable>(Owner);
      T->SetConnection(Conn);
      T->SetTableName(u"w");
      T->Open();
      D = T;
    } else {
      D = Query(u"SELECT * FROM w");
    }
    D->Append();
    D->FieldByName(u"code")->SetAsString(u"a");
    D->Post();
    EXPECT_EQ(D->FieldByName(u"qty")->AsInteger(), 7);
    D->Edit();
    D->FieldByName(u"qty")->SetAsInteger(8);
    D->Post();
    EXPECT_EQ(Scalar(u"SELECT qty FROM w WHERE code = 'a'").AsInteger(), 8);
    D->Append();
    D->FieldByName(u"code")->SetAsString(u"a");
    String Msg = ErrorOf([&] { D->Post(); });
    EXPECT_TRUE(Has(Msg, u"UNIQUE constraint failed")) << U8(Msg);
    EXPECT_EQ(D->State(), dsInsert);
    EXPECT_EQ(Scalar(u"SELECT count(*) FROM w").AsInteger(), 1);
    D->FieldByName(u"code")->SetAsString(u"b");
    D->Post();
    EXPECT_EQ(Scalar(u"SELECT count(*) FROM w").AsInteger(), 2);
    EXPECT_EQ(D->RecordCount(), 2);
    D->First();
    D->Delete();
    EXPECT_EQ(Scalar(u"SELECT count(*) FROM w").AsInteger(), 1);
    D->Free();
  }
  EXPECT_TRUE(IntegrityOk());
}

// Texts are never cut: a column without a declared length takes any length; one with a declared
// length refuses a longer text clearly and keeps the edit.
TEST_F(FDFault, TextsAreNeverCut) {
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, long TEXT, short VARCHAR(5))");
  Conn->ExecSQL(u"INSERT INTO t VALUES (1, 'x', 'y')");
  TFDQuery* Q = Query(u"SELECT * FROM t");
  const String Long(40000, u'é');
  Q->Edit();
  Q->FieldByName(u"long")->SetAsString(Long);
  EXPECT_EQ(Q->FieldByName(u"long")->AsString().size(), Long.size());
  Q->Post();
  EXPECT_EQ(Scalar(u"SELECT length(long) FROM t").AsInteger(), 40000);
  Q->Edit();
  Q->FieldByName(u"short")->SetAsString(u"sixsix");
  String Msg = ErrorOf([&] { Q->Post(); });
  EXPECT_EQ(U8(Msg), "Text too long for field short: 6 characters, at most 5");
  EXPECT_EQ(Q->State(), dsEdit);
  EXPECT_EQ(Q->FieldByName(u"short")->AsString(), u"sixsix");
  EXPECT_EQ(Scalar(u"SELECT short FROM t").AsString(), u"y");
  Q->FieldByName(u"short")->SetAsString(u"five5");
  Q->Post();
  EXPECT_EQ(Scalar(u"SELECT short FROM t").AsString(), u"five5");
}

// A file that cannot be written, a lock held by another connection, a full database and broken
// constraints: the first error reaches the caller, the edit stays, the file is whole and as it
// was, and once the cause is gone the same post goes through.
TEST_F(FDFault, APostFailingForAnyCauseKeepsTheEditAndTheFirstError) {
  Conn->ExecSQL(
      u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL, n INTEGER CHECK (n >= 0), ref INTEGER "
      u"REFERENCES t(id))");
  Conn->ExecSQL(u"INSERT INTO t (id, name, n) VALUES (1, 'one', 1), (2, 'two', 2)");
  Conn->ExecSQL(u"PRAGMA foreign_keys = ON");
  auto* Other = Create<TFDConnection>(Owner);
  Other->SetDatabase(File());
  Other->Open();
  struct TCause {
    const char* Name;
    std::function<bool()> Make;  // false: the cause cannot be made here
    std::function<void()> Mend;
    const char16_t* Error;
  };
  const String Big(200000, u'x');
  const TCause Causes[] = {
      {"read-only file", [&] { return SetImmutable(true); }, [&] { SetImmutable(false); }, u"disk I/O error"},
      {"locked by another connection",
       [&] {
         Conn->SetBusyTimeout(0);
         Other->ExecSQL(u"BEGIN EXCLUSIVE");
         return true;
       },
       [&] { Other->Rollback(); }, u"database is locked"},
      {"full database",
       [&] {
         Conn->ExecSQL(u"VACUUM");  // no free pages left to fill
         Conn->ExecSQL(u"PRAGMA max_page_count = " + Conn->ExecSQLScalar(u"PRAGMA page_count").AsString());
         return true;
       },
       [&] { Conn->ExecSQL(u"PRAGMA max_page_count = 1000000"); }, u"database or disk is full"},
  };
  for (bool Inserting : {false, true}) {
    for (const TCause& C : Causes) {
      SCOPED_TRACE(std::string(C.Name) + (Inserting ? ", inserting" : ", editing"));
      TFDQuery* Q = Query(u"SELECT * FROM t ORDER BY id");
      if (Inserting) Q->Append();
      else Q->Edit();
      Q->FieldByName(u"name")->SetAsString(Big);
      Q->FieldByName(u"n")->SetAsInteger(5);
      if (!C.Make()) {  // this cause cannot be made here; the others still run
        std::printf("note: %s not tried: the file's immutable flag cannot be set here\n", C.Name);
        Q->Cancel();
        Q->Free();
        continue;
      }
      String Msg = ErrorOf([&] { Q->Post(); });
      EXPECT_TRUE(Has(Msg, C.Error)) << U8(Msg);
      EXPECT_FALSE(Has(Msg, u"savepoint")) << U8(Msg);
      EXPECT_EQ(Q->State(), Inserting ? dsInsert : dsEdit);
      EXPECT_EQ(Q->FieldByName(u"name")->AsString().size(), Big.size());
      EXPECT_FALSE(Conn->InTransaction());
      C.Mend();
      EXPECT_EQ(Scalar(u"SELECT count(*) FROM t WHERE n = 5").AsInteger(), 0);
      EXPECT_TRUE(IntegrityOk());
      Q->Post();
      EXPECT_EQ(Scalar(u"SELECT count(*) FROM t WHERE n = 5").AsInteger(), 1);
      Conn->ExecSQL(u"UPDATE t SET name = 'one', n = 1 WHERE id = 1");
      Conn->ExecSQL(u"DELETE FROM t WHERE id > 2");
      Q->Free();
    }
  }
  // Constraints: each failure names the constraint; the mended record posts.
  struct TBroken {
    const char16_t* Field;
    Variant Bad, Good;
    const char16_t* Error;
  };
  const TBroken Broken[] = {
      {u"name", Null(), u"x", u"NOT NULL constraint failed: t.name"},
      {u"n", -1, 0, u"CHECK constraint failed"},
      {u"ref", 99, 1, u"FOREIGN KEY constraint failed"},
      {u"id", 2, 3, u"UNIQUE constraint failed: t.id"},
  };
  TFDQuery* Q = Query(u"SELECT * FROM t ORDER BY id");
  for (const TBroken& B : Broken) {
    SCOPED_TRACE(U8(B.Error));
    Q->First();
    Q->Edit();
    Q->FieldByName(B.Field)->SetValue(B.Bad);
    String Msg = ErrorOf([&] { Q->Post(); });
    EXPECT_TRUE(Has(Msg, B.Error)) << U8(Msg);
    EXPECT_EQ(Q->State(), dsEdit);
    EXPECT_EQ(U8(Scalar(u"SELECT group_concat(quote(id) || quote(name) || quote(n) || quote(ref)) FROM t").AsString()),
              "1'one'1NULL,2'two'2NULL");
    Q->FieldByName(B.Field)->SetValue(B.Good);
    Q->Post();
    Conn->ExecSQL(u"UPDATE t SET id = 1, name = 'one', n = 1, ref = NULL WHERE rowid = (SELECT min(rowid) FROM t)");
    Q->Refresh();
  }
  EXPECT_TRUE(IntegrityOk());
}

// Inside the caller's transaction. A full database undoes the failed post alone: the
// transaction and what was posted in it stay. An I/O error makes SQLite roll the whole
// transaction back: the caller hears so with the first error, and every data set on the
// connection shows what the file holds again (what it posted in the transaction undone). Either
// way the unposted edit stays, and posts once the cause is gone.
TEST_F(FDFault, AFailureInsideTheCallersTransactionKeepsItOrReportsItsLoss) {
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
  const String Big(200000, u'x');
  auto Names = [](TDataSet* D) {
    String R;
    for (D->First(); !D->Eof(); D->Next()) {
      String N = D->FieldByName(u"name")->AsString();
      R += (R.empty() ? u"" : u",") + (N.size() > 100 ? u"<big>" : N);
    }
    return U8(R);
  };
  for (bool Lost : {false, true}) {
    SCOPED_TRACE(Lost ? "I/O error" : "full database");
    Conn->ExecSQL(u"DELETE FROM t");
    Conn->ExecSQL(u"INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, 'three')");
    Conn->ExecSQL(u"VACUUM");
    TFDQuery* Q = Query(u"SELECT * FROM t ORDER BY id");
    TFDQuery* P = Query(u"SELECT * FROM t ORDER BY id");
    Conn->StartTransaction();
    Q->Edit();
    Q->FieldByName(u"name")->SetAsString(u"posted");
    Q->Post();
    P->Last();
    P->Delete();
    P->Append();
    P->FieldByName(u"name")->SetAsString(u"other");
    P->Post();
    if (Lost) {
      // Pages that no longer fit the cache go to the file before the commit, and cannot.
      Conn->ExecSQL(u"PRAGMA cache_size = 2");
      if (!SetImmutable(true)) {
        Conn->Rollback();
        GTEST_SKIP() << "the file's immutable flag cannot be set here";
      }
    } else {
      Conn->ExecSQL(u"PRAGMA max_page_count = " + Conn->ExecSQLScalar(u"PRAGMA page_count").AsString());
    }
    Q->Append();
    Q->FieldByName(u"name")->SetAsString(Big);
    String Msg = ErrorOf([&] { Q->Post(); });
    EXPECT_TRUE(Has(Msg, Lost ? u"disk I/O error" : u"database or disk is full")) << U8(Msg);
    EXPECT_EQ(Has(Msg, u"The database rolled back the whole transaction"), Lost) << U8(Msg);
    EXPECT_EQ(Conn->InTransaction(), !Lost);
    EXPECT_EQ(Q->State(), dsInsert);
    EXPECT_EQ(Q->FieldByName(u"name")->AsString().size(), Big.size());
    if (Lost) {
      SetImmutable(false);
      EXPECT_EQ(U8(Scalar(u"SELECT group_concat(name) FROM t").AsString()), "one,two,three");
      EXPECT_EQ(Names(P), "one,two,three");
    } else {
      Conn->ExecSQL(u"PRAGMA max_page_count = 1000000");
      EXPECT_EQ(Names(P), "one,two,other");  // as it posted; the other data set's edit not read yet
    }
    EXPECT_TRUE(IntegrityOk());
    // The cause gone, the edit posts; the records put back can be edited again.
    Q->Post();
    if (Conn->InTransaction()) Conn->Commit();
    EXPECT_EQ(Names(Q), Lost ? "one,two,three,<big>" : "posted,two,three,<big>");
    P->Refresh();
    EXPECT_EQ(Names(P), Lost ? "one,two,three,<big>" : "posted,two,other,<big>");
    Q->First();
    Q->Edit();
    Q->FieldByName(u"name")->SetAsString(u"1");
    Q->Post();
    EXPECT_EQ(Scalar(u"SELECT name FROM t WHERE id = 1").AsString(), u"1");
    EXPECT_TRUE(IntegrityOk());
    Conn->ExecSQL(u"PRAGMA cache_size = 2000");
    Q->Free();
    P->Free();
  }
}

// A new record follows the rows read so far without reading the rest; when the read reaches the
// new row, it is not taken twice. A failed insert leaves the read able to go on.
TEST_F(FDFault, AppendingReadsNoRowsAheadAndTheReadSkipsTheNewOnes) {
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE)");
  Conn->StartTransaction();
  for (int I = 1; I <= 500; ++I) Conn->ExecSQL(u"INSERT INTO t VALUES (?, ?)", {I, u"n" + IntToStr(I)});
  Conn->Commit();
  auto* T = Create<TFDTable>(Owner);  // without a declared key: the rowid tells the rows
  Conn->ExecSQL(u"CREATE TABLE r (name TEXT UNIQUE)");
  Conn->ExecSQL(u"INSERT INTO r SELECT name FROM t");
  T->SetConnection(Conn);
  T->SetTableName(u"r");
  T->Open();
  for (TFDRdbmsDataSet* D :
       {static_cast<TFDRdbmsDataSet*>(Query(u"SELECT * FROM t")), static_cast<TFDRdbmsDataSet*>(T)}) {
    SCOPED_TRACE(U8(D->UpdateTable()));
    const int Read = D->FetchedCount();
    EXPECT_LT(Read, 500);
    for (int I = 0; I < 3; ++I) {
      D->Append();
      D->FieldByName(u"name")->SetAsString(u"new" + IntToStr(I));
      D->Post();
    }
    D->Append();
    D->FieldByName(u"name")->SetAsString(u"n400");  // a duplicate of a row not read yet
    EXPECT_THROW(D->Post(), EFDDBEngineException);
    D->Cancel();
    EXPECT_EQ(D->FetchedCount(), Read);
    EXPECT_EQ(D->RecordCount(), 503);
    int New = 0;
    for (D->First(); !D->Eof(); D->Next()) New += D->FieldByName(u"name")->AsString().rfind(u"new", 0) == 0;
    EXPECT_EQ(New, 3);
  }
  EXPECT_TRUE(IntegrityOk());
}

}  // namespace
