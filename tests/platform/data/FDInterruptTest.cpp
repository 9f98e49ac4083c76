// Posts and deletes interrupted (a progress handler answering "interrupt") at every step count of
// their statements, outside and inside the caller's transaction. SQLite can answer the interrupt
// after a statement did its work: after an autocommit change was committed, after a change inside
// a transaction was made, after the post's own savepoint was released. Each time the data set
// either reports success and shows the file, or reports the interrupt with the file as it was and
// the user's edit kept; posting again never writes a row twice, and a later Rollback undoes what
// the file took.
#include <sqlite3.h>

#include <algorithm>

#include "ProgressInterrupt.h"

using namespace datatest;

namespace {

class FDInterrupt : public SQLiteInterruptFixture {
 protected:
  FDInterrupt() : SQLiteInterruptFixture(TProgressInterrupt::TLength::Once) {}
  // What another connection reads in the file (one kept open: the test reads the file often).
  TFDConnection* Reader = nullptr;
  void SetUp() override {
    SQLiteInterruptFixture::SetUp();
    Reader = Create<TFDConnection>(Owner);
    Reader->SetDatabase(File());
  }
  int64_t Count(const String& SQL) { return Reader->ExecSQLScalar(SQL).AsInt64(); }
  // Column a of every row, as the file holds them in rowid order and as data set D shows them.
  std::string FileRows() {
    return U8(Reader->ExecSQLScalar(u"SELECT ifnull(group_concat(a, ';'), '') FROM t").AsString());
  }
  bool FileWhole() { return Reader->ExecSQLScalar(u"PRAGMA integrity_check").AsString() == u"ok"; }
  static std::string Shown(TDataSet* D) {
    String R;
    for (D->First(); !D->Eof(); D->Next()) R += (R.empty() ? u"" : u";") + D->FieldByName(u"a")->AsString();
    return U8(R);
  }
  static std::string Joined(const std::vector<std::string>& Rows) {
    std::string R;
    for (const std::string& Row : Rows) R += (R.empty() ? "" : ";") + Row;
    return R;
  }
};

enum class TOp { Append, Edit, Delete };
enum class TEnd { None, Commit, Rollback };  // None: no transaction of the caller

// Every step of an append, an edit and a delete, on a plain table (the row known as given), on a
// table whose insert answers its row (a default), and on one with triggers (the post in a
// savepoint of its own, its row read back, a log row written by the trigger).
TEST_F(FDInterrupt, AnInterruptedChangeIsReportedOnlyWhenTheFileDoesNotHoldIt) {
  struct TTable {
    const char* Name;
    const char16_t* SQL;
    bool Logs;  // each change writes a row of log
    std::vector<TOp> Ops;
  };
  const TTable Tables[] = {
      {"plain", u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)", false, {TOp::Append, TOp::Edit, TOp::Delete}},
      {"default", u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, d TEXT DEFAULT 'x')", false, {TOp::Append}},
      {"triggers",
       u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT);"
       u"CREATE TRIGGER ti AFTER INSERT ON t BEGIN INSERT INTO log VALUES ('i'); END;"
       u"CREATE TRIGGER tu AFTER UPDATE ON t BEGIN INSERT INTO log VALUES ('u'); END;"
       u"CREATE TRIGGER td AFTER DELETE ON t BEGIN INSERT INTO log VALUES ('d'); END",
       true,
       {TOp::Append, TOp::Edit, TOp::Delete}},
  };
  Conn->ExecSQL(u"PRAGMA synchronous = OFF");  // the test commits thousands of times
  for (const TTable& Table : Tables) {
    Conn->ExecSQL(u"DROP TABLE IF EXISTS t; DROP TABLE IF EXISTS log; CREATE TABLE log (w TEXT)");
    Conn->ExecSQL(Table.SQL);
    for (TOp Op : Table.Ops)
      for (TEnd End : {TEnd::None, TEnd::Commit, TEnd::Rollback}) {
        const bool InTransaction = End != TEnd::None;
        int Failed = 0, Done = 0;
        bool Reached = true;
        for (int At = 1; Reached; ++At) {
          SCOPED_TRACE(std::string(Table.Name) + ", op " + std::to_string(static_cast<int>(Op)) + ", end " +
                       std::to_string(static_cast<int>(End)) + ", interrupted at step " + std::to_string(At));
          Conn->ExecSQL(u"DELETE FROM t; INSERT INTO t (id, a) VALUES (1, 'one'), (2, 'two'); DELETE FROM log");
          TFDQuery* Q = Query(u"SELECT * FROM t");
          TFDQuery* P = Query(u"SELECT * FROM t");
          if (InTransaction) {
            // Another data set posts in the same transaction first: a loss of the transaction
            // undoes it too.
            Conn->StartTransaction();
            P->Append();
            P->FieldByName(u"a")->SetAsString(u"p");
            P->Post();
          }
          switch (Op) {
            case TOp::Append:
              Q->Append();
              Q->FieldByName(u"a")->SetAsString(u"new");
              break;
            case TOp::Edit:
              Q->Edit();
              Q->FieldByName(u"a")->SetAsString(u"edited");
              break;
            case TOp::Delete:
              Q->Last();
              break;
          }
          const String Msg = Interrupted(At, Reached, [&] { Op == TOp::Delete ? Q->Delete() : Q->Post(); });
          const bool Lost = InTransaction && !Conn->InTransaction();
          if (!PostOutcome(Msg, Lost, Q, Done, Failed)) {
            // The file is as it was before this post; the edit is kept.
            if (!InTransaction || Lost) {
              EXPECT_EQ(FileRows(), "one;two");
            }
            switch (Op) {
              case TOp::Append:
                EXPECT_EQ(Q->State(), dsInsert);
                EXPECT_EQ(Q->FieldByName(u"a")->AsString(), u"new");
                break;
              case TOp::Edit:
                EXPECT_EQ(Q->State(), dsEdit);
                EXPECT_EQ(Q->FieldByName(u"a")->AsString(), u"edited");
                break;
              case TOp::Delete:
                EXPECT_EQ(Q->RecordCount(), 2);
                break;
            }
            // Again, not interrupted: the change is made once.
            if (Op == TOp::Delete) Q->Delete();
            else Q->Post();
          }
          if (End == TEnd::Commit && !Lost) Conn->Commit();
          if (End == TEnd::Rollback && !Lost) Conn->Rollback();
          // What the file holds now: P's row stays when its transaction was committed; Q's change
          // is lost only with a transaction rolled back by the caller.
          const bool PKept = End == TEnd::Commit && !Lost;
          const bool QKept = End != TEnd::Rollback || Lost;
          std::vector<std::string> Base = {"one", "two"}, ForQ = Base, ForP = Base;
          if (QKept) {
            if (Op == TOp::Append) ForQ.push_back("new");
            if (Op == TOp::Edit) ForQ[0] = "edited";
            if (Op == TOp::Delete) ForQ.pop_back();
          }
          if (PKept) ForP.push_back("p");
          std::vector<std::string> InFile = ForQ;
          if (PKept) InFile.push_back("p");
          if (PKept && Op == TOp::Append && QKept) std::swap(InFile[2], InFile[3]);  // p was written first
          EXPECT_EQ(FileRows(), Joined(InFile));
          EXPECT_EQ(Shown(Q), Joined(ForQ));
          EXPECT_EQ(Shown(P), Joined(ForP));
          if (Table.Logs) {
            EXPECT_EQ(Count(u"SELECT count(*) FROM log"), (PKept ? 1 : 0) + (QKept ? 1 : 0));
          }
          // The record shows the row as the file holds it: it can be edited again.
          if (Op != TOp::Delete && QKept) {
            Q->Locate(u"a", String(Op == TOp::Append ? u"new" : u"edited"), {});
            Q->Edit();
            Q->FieldByName(u"a")->SetAsString(u"again");
            Q->Post();
            EXPECT_EQ(Count(u"SELECT count(*) FROM t WHERE a = 'again'"), 1);
          }
          EXPECT_TRUE(FileWhole());
          Q->Free();
          P->Free();
        }
        // The first step interrupts the change before it is made; some later one after.
        EXPECT_GT(Failed, 0) << Table.Name;
        EXPECT_GT(Done, 1) << Table.Name;
      }
  }
}

}  // namespace
