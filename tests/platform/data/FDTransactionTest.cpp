// The query data sets on real SQLite files when a transaction ends other than by a Commit that
// goes through: an explicit Rollback, a Commit that fails, a transaction SQLite rolls back while
// rows remain to be read; a write-ahead log whose snapshot is older than the file; keys that can be
// NULL. Each time every data set on the connection shows what the file holds, each row once, the
// error is the first one, and the file passes its integrity check.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "SQLiteFileFixture.h"

using namespace datatest;

namespace {

class FDTransaction : public SQLiteFileFixture {
 protected:
  int Interrupts = 0;  // the statements to interrupt next on Conn
  bool WriteInterrupted = false;

  void SetUp() override {
    SQLiteFileFixture::SetUp();
    Conn->Open();
  }
  TFDQuery* Query(const String& SQL, int RowsetSize = 50) { return SQLiteFileFixture::Query(SQL, RowsetSize); }
  TFDConnection* Other() {
    auto* C = Create<TFDConnection>(Owner);
    C->SetDatabase(File());
    return C;
  }
  // The rows of t as "id:name", sorted: as the data set shows them, and as the file holds them.
  static std::vector<std::string> Shown(TDataSet* D) {
    std::vector<std::string> R;
    for (D->First(); !D->Eof(); D->Next())
      R.push_back(U8(D->FieldByName(u"id")->AsString() + u":" + D->FieldByName(u"name")->AsString()));
    std::sort(R.begin(), R.end());
    return R;
  }
  std::vector<std::string> InFile(const String& Table = u"t") {
    TFDConnection* C = Other();
    std::vector<std::string> R;
    auto St = C->Prepare(u"SELECT ifnull(id, '') || ':' || ifnull(name, '') FROM " + Table);
    while (St->Step()) R.push_back(U8(std::get<String>(St->Column(0, ftWideString))));
    St.reset();
    C->Free();
    std::sort(R.begin(), R.end());
    return R;
  }
  // The next Count statements Conn runs are interrupted, the first of them a write (reads a post
  // makes before it, of the schema say, run on); an interrupted write inside a transaction makes
  // SQLite roll the whole transaction back.
  void Interrupt(int Count) {
    Interrupts = Count;
    WriteInterrupted = false;
    sqlite3_progress_handler(
        Conn->Handle(), 1,
        [](void* P) {
          auto& T = *static_cast<FDTransaction*>(P);
          if (T.Interrupts <= 0) return 0;
          if (!T.WriteInterrupted) {
            sqlite3* Db = T.Conn->Handle();
            for (sqlite3_stmt* S = sqlite3_next_stmt(Db, nullptr); S; S = sqlite3_next_stmt(Db, S))
              if (sqlite3_stmt_busy(S) && !sqlite3_stmt_readonly(S)) T.WriteInterrupted = true;
            if (!T.WriteInterrupted) return 0;
          }
          --T.Interrupts;
          return 1;
        },
        this);
  }
  void Append(TDataSet* D, const Variant& Id, const String& Name) {
    D->Append();
    D->FieldByName(u"id")->SetValue(Id);
    D->FieldByName(u"name")->SetAsString(Name);
    D->Post();
  }
};

// Writes past Bytes to any file fail for as long as the guard lives (as on a full disk).
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Bytes) {
    getrlimit(RLIMIT_FSIZE, &FWas);
    FSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit L = FWas;
    L.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &L);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FWas);
    signal(SIGXFSZ, FSignal);
  }

 private:
  rlimit FWas{};
  void (*FSignal)(int);
};

// A transaction that ends in an explicit Rollback (or a ROLLBACK statement run on the connection)
// or in a Commit that fails: every data set on the connection shows what the file holds (the one
// that posted in it, one that read rows while it ran, one opened in it in an order of its own);
// the records put back can be edited and deleted, and a later append that takes the same key as a
// row rolled back shows once and is the row a delete reaches.
TEST_F(FDTransaction, AfterARollbackOrAFailedCommitEveryDataSetShowsTheFile) {
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, pad TEXT)");
  const String Pad(6000, u'x');
  enum TEnd { Rollback, RollbackStatement, FailedCommit };
  for (TEnd End : {Rollback, RollbackStatement, FailedCommit}) {
    SCOPED_TRACE(End == Rollback            ? "Rollback"
                 : End == RollbackStatement ? "a ROLLBACK statement"
                                            : "a Commit that fails");
    Conn->ExecSQL(u"DELETE FROM t");
    Conn->ExecSQL(u"INSERT INTO t (id, name) VALUES (1, 'one'), (2, 'two'), (3, 'three')");
    Conn->ExecSQL(u"VACUUM");
    TFDQuery* Q = Query(u"SELECT * FROM t ORDER BY id");
    TFDQuery* P = Query(u"SELECT * FROM t ORDER BY id", 1);  // reads as the transaction runs
    const std::vector<std::string> Before = InFile();
    Conn->StartTransaction();
    Append(Q, Null(), u"four");
    Q->First();
    Q->Edit();
    Q->FieldByName(u"name")->SetAsString(u"edited");
    Q->Post();
    Q->Locate(u"id", 3, {});
    Q->Delete();
    for (int I = 0; I < 40; ++I) {  // more than the file may grow by
      Q->Append();
      Q->FieldByName(u"name")->SetAsString(u"big" + IntToStr(I));
      Q->FieldByName(u"pad")->SetAsString(Pad);
      Q->Post();
    }
    Conn->ExecSQL(u"UPDATE t SET name = 'elsewhere' WHERE id = 2");
    EXPECT_EQ(Shown(P).size(), 43u);  // read inside the transaction, and read again
    P->Refresh();
    TFDQuery* O = Query(u"SELECT * FROM t");  // opened inside it, in an order of its own
    O->SetIndexFieldNames(u"name:D");
    O->First();
    EXPECT_EQ(O->FieldByName(u"name")->AsString(), u"four");
    if (End == FailedCommit) {
      int Code = 0;
      String Msg;
      {
        TFileSizeLimit Full(std::filesystem::file_size(Dir / "test.db") + 16384);
        try {
          Conn->Commit();
          ADD_FAILURE() << "the commit went through";
        } catch (const EFDDBEngineException& E) {
          Msg = E.Message();
          Code = E.ErrorCode();
        }
      }
      // The first error, whichever SQLite names a write the disk refuses, with the loss.
      EXPECT_TRUE(Code == SQLITE_FULL || Code == SQLITE_IOERR) << Code;
      EXPECT_TRUE(Has(Msg, Code == SQLITE_FULL ? u"database or disk is full" : u"disk I/O error")) << U8(Msg);
      EXPECT_TRUE(Has(Msg, u"The database rolled back the whole transaction")) << U8(Msg);
    } else {
      if (End == Rollback) Conn->Rollback();
      else Conn->ExecSQL(u"ROLLBACK");
    }
    EXPECT_FALSE(Conn->InTransaction());
    ASSERT_EQ(InFile(), Before);
    EXPECT_EQ(Shown(Q), Before);
    EXPECT_EQ(Shown(P), Before);
    EXPECT_EQ(Shown(O), Before);
    O->First();
    EXPECT_EQ(O->FieldByName(u"name")->AsString(), u"two");
    EXPECT_TRUE(IntegrityOk());
    // The records put back are the rows of the file: they take edits and deletes.
    Q->Locate(u"id", 3, {});
    Q->Edit();
    Q->FieldByName(u"name")->SetAsString(u"3rd");
    Q->Post();
    EXPECT_EQ(Scalar(u"SELECT name FROM t WHERE id = 3").AsString(), u"3rd");
    // The key of the row rolled back is taken again: one record shows it, and deleting it deletes
    // that row alone.
    Append(Q, Null(), u"four");
    EXPECT_EQ(Q->FieldByName(u"id")->AsInteger(), 4);
    EXPECT_EQ(Shown(Q), InFile());
    Q->Locate(u"id", 4, {});
    Q->Delete();
    EXPECT_EQ(Scalar(u"SELECT count(*) FROM t").AsInteger(), 3);
    EXPECT_EQ(Shown(Q), InFile());
    P->Refresh();
    EXPECT_EQ(Shown(P), InFile());
    EXPECT_TRUE(IntegrityOk());
    Q->Free();
    P->Free();
    O->Free();
  }
}

// SQLite rolls the whole transaction back (an interrupted write) while rows remain to be read,
// after appends the read met or not, before or inside the transaction; the re-reads may fail too
// (of the data set that posted, and of one opened inside the transaction, whose rows all go).
// The post reports the loss with its first error, and every row of the file shows once in each.
TEST_F(FDTransaction, ARollbackBySQLiteWhileRowsRemainShowsEachRowOnce) {
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
  struct TCase {
    const char* Name;
    bool AppendBefore;  // the row ahead appended before the transaction (else inside it)
    bool ReadPast;      // the read meets it before the loss
    int ReReadFails;    // interrupts of the reading after the loss
  };
  const TCase Cases[] = {
      {"appended before, met by the read", true, true, 0},
      {"appended before, not met", true, false, 0},
      {"appended inside, met by the read", false, true, 0},
      {"appended inside, not met", false, false, 0},
      {"appended before, met, the re-reads fail", true, true, 2},
      {"appended inside, met, the re-reads fail", false, true, 2},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Conn->ExecSQL(u"DELETE FROM t");
    Conn->StartTransaction();
    for (int I = 1; I <= 200; ++I) Conn->ExecSQL(u"INSERT INTO t VALUES (?, ?)", {I * 10, u"n" + IntToStr(I * 10)});
    Conn->Commit();
    TFDQuery* D = Query(u"SELECT * FROM t ORDER BY id", 10);
    ASSERT_LT(D->FetchedCount(), 15);
    if (C.AppendBefore) Append(D, 155, u"ahead");
    Conn->StartTransaction();
    if (!C.AppendBefore) Append(D, 155, u"ahead");
    TFDQuery* P = Query(u"SELECT * FROM t ORDER BY id", 10);
    if (C.ReadPast)
      while (D->FetchedCount() < 30) D->MoveBy(10);
    Interrupt(1 + C.ReReadFails);
    D->Append();
    D->FieldByName(u"name")->SetAsString(u"lost");
    String Msg = ErrorOf([&] { D->Post(); });
    EXPECT_TRUE(Has(Msg, u"interrupted")) << U8(Msg);
    EXPECT_TRUE(Has(Msg, u"The database rolled back the whole transaction")) << U8(Msg);
    EXPECT_FALSE(Conn->InTransaction());
    EXPECT_EQ(D->State(), dsInsert);
    EXPECT_EQ(D->FieldByName(u"name")->AsString(), u"lost");
    D->Cancel();
    for (TDataSet* X : {static_cast<TDataSet*>(D), static_cast<TDataSet*>(P)}) {
      try {
        X->Last();
      } catch (const EFDDBEngineException& E) {
        EXPECT_TRUE(Has(E.Message(), u"interrupted")) << U8(E.Message());
      }
    }
    EXPECT_EQ(Interrupts, 0);  // each interrupt fell on a re-read
    Interrupt(0);
    for (TDataSet* X : {static_cast<TDataSet*>(D), static_cast<TDataSet*>(P)}) {
      const std::vector<std::string> Rows = Shown(X);
      EXPECT_EQ(Rows.size(), C.AppendBefore ? 201u : 200u);
      EXPECT_EQ(Rows, InFile());
    }
    D->Free();
    P->Free();
  }
  EXPECT_TRUE(IntegrityOk());
}

// In write-ahead-log mode another connection commits while the data set's read is open: the
// append goes through all the same, and every read open on the connection goes on showing each
// row once (rows told by a key, by the rowid, or by nothing). Inside the caller's transaction the
// snapshot cannot be renewed: the error says so rather than naming a lock, and the edit stays.
TEST_F(FDTransaction, WriteAheadLogAnAppendGoesThroughAnOpenReadsOldSnapshot) {
  Conn->ExecSQL(u"PRAGMA journal_mode = WAL");
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
  Conn->ExecSQL(u"CREATE TABLE u (id INT, name TEXT)");  // no declared key
  Conn->StartTransaction();
  for (int I = 1; I <= 200; ++I) {
    Conn->ExecSQL(u"INSERT INTO t VALUES (?, ?)", {I, u"n" + IntToStr(I)});
    Conn->ExecSQL(u"INSERT INTO u VALUES (?, ?)", {I, u"n" + IntToStr(I)});
  }
  Conn->Commit();
  Conn->SetBusyTimeout(100);
  TFDConnection* O = Other();
  O->Open();
  TFDQuery* Q = Query(u"SELECT * FROM t ORDER BY id", 10);
  // Other reads open on the connection: by key, by rowid, and without a key.
  TFDQuery* P = Query(u"SELECT * FROM t ORDER BY id", 10);
  auto* T = Create<TFDTable>(Owner);
  T->SetConnection(Conn);
  T->FetchOptions()->SetRowsetSize(10);
  T->SetTableName(u"u");
  T->Open();
  TFDQuery* K = Query(u"SELECT id, name FROM u", 10);
  ASSERT_EQ(T->KeyColumns(), u"rowid");
  ASSERT_FALSE(K->HasKey());
  for (TFDRdbmsDataSet* D : {static_cast<TFDRdbmsDataSet*>(Q), static_cast<TFDRdbmsDataSet*>(P),
                             static_cast<TFDRdbmsDataSet*>(T), static_cast<TFDRdbmsDataSet*>(K)})
    ASSERT_LT(D->FetchedCount(), 200);
  O->ExecSQL(u"INSERT INTO t VALUES (500, 'other')");
  O->ExecSQL(u"INSERT INTO u VALUES (500, 'other')");
  Append(Q, Null(), u"mine");
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM t").AsInteger(), 202);
  EXPECT_EQ(Shown(Q), InFile());
  EXPECT_EQ(Shown(P), InFile());
  Append(T, 501, u"mine");
  EXPECT_EQ(Shown(T), InFile(u"u"));
  // The read without a key was read to its end before the snapshot went: the rows as they were.
  const std::vector<std::string> Read = Shown(K);
  EXPECT_EQ(Read.size(), 200u);
  EXPECT_EQ(std::set<std::string>(Read.begin(), Read.end()).size(), 200u);
  // Inside the caller's transaction.
  Conn->StartTransaction();
  TFDQuery* R = Query(u"SELECT * FROM t ORDER BY id", 10);
  O->ExecSQL(u"INSERT INTO t VALUES (600, 'other')");
  R->Append();
  R->FieldByName(u"name")->SetAsString(u"stale");
  String Msg = ErrorOf([&] { R->Post(); });
  EXPECT_TRUE(Has(Msg, u"snapshot")) << U8(Msg);
  EXPECT_EQ(R->State(), dsInsert);
  EXPECT_EQ(R->FieldByName(u"name")->AsString(), u"stale");
  R->Cancel();
  Conn->Rollback();
  EXPECT_EQ(Shown(R), InFile());
  EXPECT_TRUE(IntegrityOk());
}

// A primary key that is not the rowid can hold NULL, and NULL keys are never equal: rows with a
// NULL key stay in view after an append with a NULL key ahead of the read, and the read shows
// each row once.
TEST_F(FDTransaction, RowsWithANullKeyStayInViewAfterAnAppendAhead) {
  const char16_t* Tables[] = {
      u"CREATE TABLE t (id INT PRIMARY KEY, name TEXT)",
      u"CREATE TABLE t (id INT, name TEXT, PRIMARY KEY (id, name))",
  };
  for (const char16_t* Table : Tables) {
    SCOPED_TRACE(U8(Table));
    Conn->ExecSQL(u"DROP TABLE IF EXISTS t");
    Conn->ExecSQL(Table);
    Conn->StartTransaction();
    for (int I = 1; I <= 100; ++I) Conn->ExecSQL(u"INSERT INTO t VALUES (?, ?)", {I, u"n" + IntToStr(I)});
    Conn->ExecSQL(u"INSERT INTO t VALUES (NULL, 'null1'), (NULL, 'null2')");
    Conn->Commit();
    TFDQuery* Q = Query(u"SELECT * FROM t", 10);
    ASSERT_LT(Q->FetchedCount(), 100);
    Append(Q, 1000, u"keyed");
    Append(Q, Null(), u"null1");  // the same key as a row not read yet, were NULL a value
    Q->Last();
    EXPECT_EQ(Q->RecordCount(), 104);
    EXPECT_EQ(Shown(Q), InFile());
    Q->Free();
  }
  EXPECT_TRUE(IntegrityOk());
}

}  // namespace
