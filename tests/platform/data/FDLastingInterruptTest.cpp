// Interrupts that go on once they start, as a time limit on statements gives them: a progress
// handler that answers "interrupt" from its Nth call until the application resets it. It refuses
// the clean-up of a failed post as well as the post, and SQLite can answer it after a transaction
// or savepoint statement ran. At every call count of a post, of the connection's transaction calls
// and of the caller's transaction and savepoint statements: a call either reports success and the
// file holds its work (after Commit, after the connection closed), or reports the interrupt and
// the file never does; no transaction is left that the caller did not begin; every data set shows
// what the file holds, inside the transaction and after it.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ProgressInterrupt.h"

using namespace datatest;

namespace {

class FDLastingInterrupt : public SQLiteInterruptFixture {
 public:
  FDLastingInterrupt() : SQLiteInterruptFixture(TProgressInterrupt::TLength::GoesOn) {}

  std::filesystem::path Template() const { return Dir / "template.db"; }
  // The file every run starts from: t (53 rows "r1".."r53", with triggers writing to log where
  // Triggers is set) and u (10 rows "u1".."u10"), in write-ahead-log mode where Wal is set.
  void MakeTemplate(bool Wal, bool Triggers) {
    Conn->Close();
    std::filesystem::remove(Template());
    auto* C = Create<TFDConnection>(nullptr);
    C->SetDatabase(S(Template().string()));
    C->ExecSQL(Wal ? u"PRAGMA journal_mode = WAL" : u"PRAGMA journal_mode = DELETE");
    C->ExecSQL(
        u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT NOT NULL);"
        u"CREATE TABLE u (id INTEGER PRIMARY KEY, b TEXT);"
        u"CREATE TABLE log (w TEXT);"
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 53) "
        u"INSERT INTO t SELECT i, 'r' || i FROM n;"
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
        u"INSERT INTO u SELECT i, 'u' || i FROM n");
    if (Triggers)
      C->ExecSQL(
          u"CREATE TRIGGER ti AFTER INSERT ON t BEGIN INSERT INTO log VALUES ('i'); END;"
          u"CREATE TRIGGER td AFTER DELETE ON t BEGIN INSERT INTO log VALUES ('d'); END");
    C->Free();
  }
  TFDQuery* Q = nullptr;  // over t, reading 4 rows at a time
  TFDQuery* P = nullptr;  // over u, the same
  // A new run: the file as the template holds it, the connection open, Q and P open.
  void Fresh() {
    if (Q) Q->Free();
    if (P) P->Free();
    Q = P = nullptr;
    Conn->Close();
    for (const char* Ext : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(U8(File()) + Ext);
    std::filesystem::copy_file(Template(), U8(File()));
    Conn->Open();
    Conn->ExecSQL(u"PRAGMA synchronous = OFF");  // the tests commit thousands of times
    Q = Query(u"SELECT * FROM t", 4);
    P = Query(u"SELECT * FROM u", 4);
  }
  // The texts of a table's rows, sorted: as the data set shows them, and as a connection reads
  // them (Conn inside its transaction, another connection the file).
  static std::vector<std::string> Shown(TDataSet* D, const String& Field) {
    std::vector<std::string> R;
    for (D->First(); !D->Eof(); D->Next()) R.push_back(U8(D->FieldByName(Field)->AsString()));
    std::sort(R.begin(), R.end());
    return R;
  }
  static std::vector<std::string> Read(TFDConnection* C, const String& SQL) {
    std::vector<std::string> R;
    auto St = C->Prepare(SQL);
    while (St->Step()) R.push_back(U8(std::get<String>(St->Column(0, ftWideString))));
    std::sort(R.begin(), R.end());
    return R;
  }
  std::vector<std::string> T(TFDConnection* C) { return Read(C, u"SELECT a FROM t"); }
  std::vector<std::string> U(TFDConnection* C) { return Read(C, u"SELECT b FROM u"); }
  // What another connection reads in the file.
  template <class F>
  auto InFile(F&& Fn) {
    auto* C = Create<TFDConnection>(nullptr);
    C->SetDatabase(File());
    auto R = Fn(C);
    C->Free();
    return R;
  }
  // Every data set shows what Conn reads (inside its transaction, if one is open).
  void ExpectDataSetsShowTheDatabase() {
    EXPECT_EQ(Shown(Q, u"a"), T(Conn));
    EXPECT_EQ(Shown(P, u"b"), U(Conn));
  }
  // Q and P show WantT and WantU; the file holds them once the connection has closed.
  void ExpectShownThenInFile(const std::vector<std::string>& WantT, const std::vector<std::string>& WantU) {
    EXPECT_EQ(Shown(Q, u"a"), WantT);
    EXPECT_EQ(Shown(P, u"b"), WantU);
    Conn->Close();
    EXPECT_EQ(InFile([&](TFDConnection* C) { return T(C); }), WantT);
    EXPECT_EQ(InFile([&](TFDConnection* C) { return U(C); }), WantU);
  }
  void Append(TDataSet* D, const String& Field, const String& Text) {
    D->Append();
    D->FieldByName(Field)->SetAsString(Text);
    D->Post();
  }
  // The base rows of a table with the changes given: From replaced by To (To empty: deleted),
  // and rows added.
  static std::vector<std::string> Rows(const char* Prefix, int Count,
                                       std::vector<std::pair<std::string, std::string>> Changes,
                                       std::vector<std::string> Added) {
    std::vector<std::string> R;
    for (int I = 1; I <= Count; ++I) R.push_back(Prefix + std::to_string(I));
    for (auto& [From, To] : Changes) {
      auto It = std::find(R.begin(), R.end(), From);
      if (To.empty()) R.erase(It);
      else *It = To;
    }
    R.insert(R.end(), Added.begin(), Added.end());
    std::sort(R.begin(), R.end());
    return R;
  }
};

enum class TOp { Delete, Append, Edit };

// A delete, an append or an edit on the second record of Q, after an edit of each data set was
// posted; then the handler is reset, Q appends one more record, a transaction still open is
// committed and the connection closes.
TEST_F(FDLastingInterrupt, APostReportedFailedLeavesNothingInTheFileAndNoTransactionBehind) {
  for (bool Wal : {false, true})
    for (bool Triggers : {true, false}) {
      MakeTemplate(Wal, Triggers);
      for (bool Inside : {false, true})
        for (TOp Op : {TOp::Delete, TOp::Append, TOp::Edit}) {
          int Failed = 0, Done = 0;
          bool Reached = true;
          for (int From = 1; Reached; ++From) {
            SCOPED_TRACE(std::string(Wal ? "WAL" : "journal") + (Triggers ? ", triggers" : ", plain") +
                         (Inside ? ", in the caller's transaction" : ", no transaction") + ", op " +
                         std::to_string(static_cast<int>(Op)) + ", interrupting from call " + std::to_string(From));
            Fresh();
            if (Inside) Conn->StartTransaction();
            Q->Edit();
            Q->FieldByName(u"a")->SetAsString(u"first");
            Q->Post();
            P->Edit();
            P->FieldByName(u"b")->SetAsString(u"p");
            P->Post();
            Q->Next();
            const String Msg = Interrupted(From, Reached, [&] {
              switch (Op) {
                case TOp::Delete:
                  Q->Delete();
                  break;
                case TOp::Append:
                  Append(Q, u"a", u"new");
                  break;
                case TOp::Edit:
                  Q->Edit();
                  Q->FieldByName(u"a")->SetAsString(u"edited");
                  Q->Post();
                  break;
              }
            });
            const bool Ok = Msg.empty();
            // Lost: SQLite rolled the caller's transaction back, which the error says.
            const bool Lost = Inside && !Conn->InTransaction();
            EXPECT_EQ(Conn->InTransaction(), Inside && !Lost);
            if (!PostOutcome(Msg, Lost, Q, Done, Failed)) {
              // The user's edit is kept; then given up.
              if (Op == TOp::Append) {
                EXPECT_EQ(Q->State(), dsInsert);
                EXPECT_EQ(Q->FieldByName(u"a")->AsString(), u"new");
                Q->Cancel();
              } else if (Op == TOp::Edit) {
                EXPECT_EQ(Q->State(), dsEdit);
                EXPECT_EQ(Q->FieldByName(u"a")->AsString(), u"edited");
                Q->Cancel();
              } else {
                EXPECT_EQ(Q->FieldByName(u"a")->AsString(), u"r2");
              }
            }
            ExpectDataSetsShowTheDatabase();
            Append(Q, u"a", u"after");
            if (Conn->InTransaction()) Conn->Commit();
            EXPECT_FALSE(Conn->InTransaction());
            // What the file must hold.
            std::vector<std::pair<std::string, std::string>> Changes;
            std::vector<std::string> Added;
            if (!Lost) Changes.emplace_back("r1", "first");
            if (Ok && Op == TOp::Delete) Changes.emplace_back("r2", "");
            if (Ok && Op == TOp::Edit) Changes.emplace_back("r2", "edited");
            if (Ok && Op == TOp::Append) Added.push_back("new");
            Added.push_back("after");
            const std::vector<std::string> WantT = Rows("r", 53, Changes, Added);
            const std::vector<std::string> WantU =
                Rows("u", 10, Lost ? decltype(Changes)() : decltype(Changes){{"u1", "p"}}, {});
            ExpectShownThenInFile(WantT, WantU);
            if (Triggers) {
              const int64_t Logged = (Ok && Op != TOp::Edit ? 1 : 0) + 1;
              EXPECT_EQ(
                  InFile([](TFDConnection* C) { return C->ExecSQLScalar(u"SELECT count(*) FROM log").AsInt64(); }),
                  Logged);
            }
            EXPECT_TRUE(IntegrityOk());
          }
          // The first calls interrupt the post before it wrote anything; it gets through once the
          // handler fires late enough.
          EXPECT_GT(Failed, 0);
          EXPECT_GT(Done, 0);
        }
    }
}

// While the interrupt goes on, the clean-up a failed post owes cannot run: nothing that would
// commit the failed change goes through, a transaction only the post began is not the caller's,
// and closing the connection leaves the file without the change.
TEST_F(FDLastingInterrupt, WhileTheInterruptGoesOnNothingCommitsTheFailedChange) {
  MakeTemplate(false, true);
  for (bool Inside : {false, true}) {
    int Owing = 0;
    bool Reached = true;
    for (int From = 1; Reached; ++From) {
      SCOPED_TRACE(std::string(Inside ? "in the caller's transaction" : "no transaction") +
                   ", interrupting from call " + std::to_string(From));
      Fresh();
      if (Inside) Conn->StartTransaction();
      Interrupter.Arm(Conn->Handle(), From, Length);
      bool Failed = false;
      try {
        Append(Q, u"a", u"new");
      } catch (const EDatabaseError&) {
        Failed = true;
      }
      Reached = Interrupter.Reached();
      // The post failed and a transaction is open: the caller's, with the post's savepoint in it
      // where it is owed its undo; outside it, one the post began and owes the rollback of.
      if (Failed && sqlite3_get_autocommit(Conn->Handle()) == 0) {
        ++Owing;
        EXPECT_EQ(Conn->InTransaction(), Inside);
        EXPECT_EQ(Q->State(), dsInsert);
        ErrorOf([&] { Conn->Commit(); });
        ErrorOf([&] { Conn->ExecSQL(u"COMMIT"); });
        ErrorOf([&] { Conn->StartTransaction(); });
        if (!Inside) {
          ErrorOf([&] { Conn->ExecSQL(u"INSERT INTO u (b) VALUES ('other')"); });
        }
        EXPECT_EQ(Conn->InTransaction(), Inside);
      }
      Conn->Close();  // the handler still interrupting
      const std::vector<std::string> InT = InFile([&](TFDConnection* C) { return T(C); });
      if (Failed) {
        EXPECT_EQ(std::count(InT.begin(), InT.end(), "new"), 0);
        EXPECT_EQ(InFile([](TFDConnection* C) { return C->ExecSQLScalar(u"SELECT count(*) FROM log").AsInt64(); }), 0);
      }
      // The file is free for another connection to write.
      InFile([](TFDConnection* C) {
        C->ExecSQL(u"PRAGMA synchronous = OFF");
        return C->ExecSQL(u"INSERT INTO u (b) VALUES ('later')");
      });
      EXPECT_TRUE(IntegrityOk());
    }
    EXPECT_GT(Owing, 0);
  }
}

// StartTransaction, Commit and Rollback interrupted at every call count: each either did its work
// and reports success, or reports the interrupt with the transaction as it was; the caller goes
// on as the answer tells it.
TEST_F(FDLastingInterrupt, TransactionCallsReportWhatSQLiteDid) {
  enum class TCall { Start, Commit, Rollback };
  for (bool Wal : {false, true}) {
    MakeTemplate(Wal, false);
    for (TCall Call : {TCall::Start, TCall::Commit, TCall::Rollback}) {
      int Failed = 0, Done = 0;
      bool Reached = true;
      for (int From = 1; Reached; ++From) {
        SCOPED_TRACE(std::string(Wal ? "WAL" : "journal") + ", call " + std::to_string(static_cast<int>(Call)) +
                     ", interrupting from call " + std::to_string(From));
        Fresh();
        if (Call != TCall::Start) {
          Conn->StartTransaction();
          Append(Q, u"a", u"posted");
          Append(P, u"b", u"posted");
        }
        const String Msg = Interrupted(From, Reached, [&] {
          switch (Call) {
            case TCall::Start:
              Conn->StartTransaction();
              break;
            case TCall::Commit:
              Conn->Commit();
              break;
            case TCall::Rollback:
              Conn->Rollback();
              break;
          }
        });
        const bool Ok = Msg.empty();
        (Ok ? Done : Failed)++;
        if (!Ok) {
          EXPECT_TRUE(Has(Msg, u"interrupted")) << U8(Msg);
          EXPECT_FALSE(Has(Msg, u"rolled back the whole transaction")) << U8(Msg);
        }
        // A transaction is open after a start that went through, or an end that did not.
        EXPECT_EQ(Conn->InTransaction(), Call == TCall::Start ? Ok : !Ok);
        ExpectDataSetsShowTheDatabase();
        // The caller goes on: a failed end is tried again, a transaction started is committed.
        if (!Ok && Call == TCall::Commit) Conn->Commit();
        if (!Ok && Call == TCall::Rollback) Conn->Rollback();
        Append(Q, u"a", u"after");
        if (Ok && Call == TCall::Start) Conn->Commit();
        EXPECT_FALSE(Conn->InTransaction());
        const bool Kept = Call == TCall::Commit;
        const std::vector<std::string> WantT =
            Rows("r", 53, {}, Kept ? std::vector<std::string>{"after", "posted"} : std::vector<std::string>{"after"});
        const std::vector<std::string> WantU =
            Rows("u", 10, {}, Kept ? std::vector<std::string>{"posted"} : std::vector<std::string>{});
        ExpectShownThenInFile(WantT, WantU);
      }
      EXPECT_GT(Failed, 0);
      EXPECT_GT(Done, 0);
    }
  }
}

// The caller's transaction and savepoint statements interrupted at every call count, through
// ExecSQL, a query's ExecSQL and ExecSQLScalar: one SQLite ran counts as run whatever it answered,
// and the data sets follow it.
TEST_F(FDLastingInterrupt, TransactionAndSavepointStatementsAreFollowedAsSQLiteRanThem) {
  // Steps: SQL run through ExecSQL, or "+x": each data set appends a record "x".
  struct TScenario {
    const char* Name;
    std::vector<const char16_t*> Before;
    const char16_t* Armed;
    std::vector<const char16_t*> After;
    // Whether the armed statement took effect, as the database tells right after it (null where
    // only the steps after tell).
    std::function<bool()> Ran;
  };
  auto InTransaction = [this] { return Conn->InTransaction(); };
  auto NoTransaction = [this] { return !Conn->InTransaction(); };
  const TScenario Scenarios[] = {
      {"BEGIN", {}, u"BEGIN", {u"+x"}, InTransaction},
      {"COMMIT", {u"BEGIN", u"+x"}, u"COMMIT", {u"+y"}, NoTransaction},
      {"END", {u"BEGIN", u"+x"}, u"END TRANSACTION", {u"+y"}, NoTransaction},
      {"ROLLBACK", {u"BEGIN", u"+x"}, u"ROLLBACK", {u"+y"}, NoTransaction},
      {"ROLLBACK TO",
       {u"BEGIN", u"SAVEPOINT a", u"+x"},
       u"ROLLBACK TO a",
       {u"+y"},
       [this] {
         const auto Rows = T(Conn);
         return std::find(Rows.begin(), Rows.end(), "x") == Rows.end();
       }},
      {"SAVEPOINT", {u"BEGIN", u"+x"}, u"SAVEPOINT b", {u"+y", u"ROLLBACK TO b", u"+z"}, nullptr},
      {"SAVEPOINT outside BEGIN", {}, u"SAVEPOINT b", {u"+y", u"ROLLBACK TO b", u"+z"}, InTransaction},
      {"RELEASE",
       {u"BEGIN", u"SAVEPOINT a", u"+x", u"SAVEPOINT a", u"+y"},
       u"RELEASE a",
       {u"+z", u"ROLLBACK TO a"},
       nullptr},
      {"RELEASE that commits", {u"SAVEPOINT a", u"+x"}, u"RELEASE a", {u"+y"}, NoTransaction},
  };
  enum class THow { Connection, Query, Scalar };
  MakeTemplate(false, false);
  for (const TScenario& Sc : Scenarios)
    for (THow How : {THow::Connection, THow::Query, THow::Scalar}) {
      int Failed = 0, Done = 0;
      bool Reached = true;
      for (int From = 1; Reached; ++From) {
        SCOPED_TRACE(std::string(Sc.Name) + ", way " + std::to_string(static_cast<int>(How)) +
                     ", interrupting from call " + std::to_string(From));
        Fresh();
        auto Step = [&](const char16_t* What) {
          if (What[0] == u'+') {
            Append(Q, u"a", What + 1);
            Append(P, u"b", What + 1);
          } else {
            Conn->ExecSQL(What);
          }
        };
        for (const char16_t* S : Sc.Before) Step(S);
        ExpectDataSetsShowTheDatabase();
        auto* Runner = Create<TFDQuery>(Owner);
        Runner->SetConnection(Conn);
        Runner->SQL()->SetText(Sc.Armed);
        const String Msg = Interrupted(From, Reached, [&] {
          switch (How) {
            case THow::Connection:
              Conn->ExecSQL(Sc.Armed);
              break;
            case THow::Query:
              Runner->ExecSQL();
              break;
            case THow::Scalar:
              Conn->ExecSQLScalar(Sc.Armed);
              break;
          }
        });
        Runner->Free();
        const bool Ok = Msg.empty();
        (Ok ? Done : Failed)++;
        if (!Ok) {
          EXPECT_TRUE(Has(Msg, u"interrupted")) << U8(Msg);
        }
        if (Sc.Ran) {
          EXPECT_EQ(Sc.Ran(), Ok);
        }
        ExpectDataSetsShowTheDatabase();
        for (const char16_t* S : Sc.After) {
          try {
            Step(S);
          } catch (const EDatabaseError&) {
            // A statement on a savepoint the armed one did not set or left released.
          }
          ExpectDataSetsShowTheDatabase();
        }
        if (Conn->InTransaction()) Conn->ExecSQL(u"COMMIT");
        const std::vector<std::string> WantT = InFile([&](TFDConnection* C) { return T(C); });
        const std::vector<std::string> WantU = InFile([&](TFDConnection* C) { return U(C); });
        ExpectShownThenInFile(WantT, WantU);
      }
      EXPECT_GT(Failed, 0);
      EXPECT_GT(Done, 0);
    }
}

}  // namespace
