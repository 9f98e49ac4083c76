// The query data sets on real SQLite files when the caller sets savepoints of its own (through the
// connection's ExecSQL or ExecSQLScalar, or a query's ExecSQL) and rolls back to them or releases
// them, and when a data set that read no row inside the transaction sees it rolled back. After
// every step the data sets that should show what the connection reads from the file do, each row
// once; when the transaction has ended the file holds what was expected and passes its integrity
// check.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "SQLiteFileFixture.h"

using namespace datatest;

namespace {

class FDSavepoint : public SQLiteFileFixture {
 protected:
  TFDQuery* A = nullptr;  // the one most steps post through
  TFDQuery* B = nullptr;  // reads a row at a time
  TFDTable* C = nullptr;  // the table, in an order of its own
  TFDQuery* Runner = nullptr;
  // What runs the statements of a step: the connection's ExecSQL, a query's ExecSQL, or the
  // connection's ExecSQLScalar (a statement at a time).
  enum class TRoute { Connection, Query, Scalar } Route = TRoute::Connection;

  void SetUp() override {
    SQLiteFileFixture::SetUp();
    Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER)");
    Runner = Create<TFDQuery>(Owner);
    Runner->SetConnection(Conn);
  }
  void Reset() {
    for (TDataSet* D : std::initializer_list<TDataSet*>{A, B, C})
      if (D) D->Free();
    if (Conn->InTransaction()) Conn->Rollback();
    Conn->ExecSQL(u"DELETE FROM t");
    Conn->ExecSQL(u"INSERT INTO t VALUES (1, 1), (2, 2), (3, 3)");
    A = Query(u"SELECT * FROM t");
    B = Query(u"SELECT * FROM t ORDER BY id", 1);
    C = Create<TFDTable>(Owner);
    C->SetConnection(Conn);
    C->SetTableName(u"t");
    C->SetIndexFieldNames(u"v:D");
    C->Open();
  }
  void Exec(const String& SQL) {
    switch (Route) {
      case TRoute::Connection:
        Conn->ExecSQL(SQL);
        break;
      case TRoute::Query:
        Runner->SQL()->SetText(SQL);
        Runner->ExecSQL();
        break;
      case TRoute::Scalar:
        for (String Rest = SQL; !Rest.empty();) {
          const std::size_t End = Rest.find(u';');
          Conn->ExecSQLScalar(Rest.substr(0, End));
          Rest = End == String::npos ? String() : Rest.substr(End + 1);
        }
        break;
    }
  }
  TDataSet* Named(char N) { return N == 'A' ? static_cast<TDataSet*>(A) : N == 'B' ? static_cast<TDataSet*>(B) : C; }
  // A step: "A+4" appends id 4 (v 4) through A; "A1=10" sets v of id 1 to 10; "A-2" deletes id 2;
  // "B~" refreshes B ("*~" every data set); "@Rollback" and "@Commit" call the connection; "!SQL"
  // runs SQL that must fail; anything else is SQL run as it is.
  void Step(const std::string& S) {
    const char D = S[0];
    if (S.size() >= 2 && (D == 'A' || D == 'B' || D == 'C' || D == '*') &&
        !std::isalpha(static_cast<unsigned char>(S[1]))) {
      const std::string Rest = S.substr(1);
      if (Rest == "~") {
        for (char N : std::string(D == '*' ? "ABC" : std::string(1, D))) Named(N)->Refresh();
        return;
      }
      TDataSet* T = Named(D);
      if (Rest[0] == '+') {
        const int Id = std::stoi(Rest.substr(1));
        T->Append();
        T->FieldByName(u"id")->SetAsInteger(Id);
        T->FieldByName(u"v")->SetAsInteger(Id);
        T->Post();
        return;
      }
      const bool Del = Rest[0] == '-';
      const int Id = std::stoi(Rest.substr(Del ? 1 : 0));
      ASSERT_TRUE(T->Locate(u"id", Id, {})) << S;
      if (Del) {
        T->Delete();
        return;
      }
      T->Edit();
      T->FieldByName(u"v")->SetAsInteger(std::stoi(Rest.substr(Rest.find('=') + 1)));
      T->Post();
      return;
    }
    if (S == "@Rollback") Conn->Rollback();
    else if (S == "@Commit") Conn->Commit();
    else if (D == '!') ErrorOf([&] { Exec(S8(S.substr(1))); });
    else Exec(S8(S));
  }
  static String S8(const std::string& S) { return Utf8ToString(S); }
  // The rows as "id|v;..." by id: as a data set shows them, and as the connection reads them.
  static std::string Shown(TDataSet* D) {
    std::vector<std::pair<int, std::string>> R;
    for (D->First(); !D->Eof(); D->Next())
      R.emplace_back(D->FieldByName(u"id")->AsInteger(),
                     U8(D->FieldByName(u"id")->AsString() + u"|" + D->FieldByName(u"v")->AsString()));
    std::sort(R.begin(), R.end());
    std::string S;
    for (auto& [Id, Text] : R) S += (S.empty() ? "" : ";") + Text;
    return S;
  }
  static constexpr const char16_t* KRows =
      u"SELECT ifnull(group_concat(r, ';'), '') FROM (SELECT id || '|' || v AS r FROM t ORDER BY id)";
  std::string Seen() { return U8(Conn->ExecSQLScalar(KRows).AsString()); }
  std::string InFile() { return U8(Scalar(KRows).AsString()); }
  // A step of a case, "what#Which": Which names the data sets that show what the connection reads
  // after it (every one when there is no "#"; the others hold what they read or posted before
  // another one posted). The file must be sound after it.
  void RunStep(const std::string& Text) {
    const std::size_t Hash = Text.rfind('#');
    const std::string S = Text.substr(0, Hash), Which = Hash == std::string::npos ? "ABC" : Text.substr(Hash + 1);
    SCOPED_TRACE("after " + S);
    std::string Error;
    try {
      Step(S);
    } catch (const std::exception& E) {
      Error = E.what();
    }
    EXPECT_EQ(Error, "");
    const std::string Want = Seen();
    for (char N : Which) EXPECT_EQ(Shown(Named(N)), Want) << N;
    EXPECT_EQ(U8(Conn->ExecSQLScalar(u"PRAGMA integrity_check").AsString()), "ok");
  }
};

struct TCase {
  const char* Name;
  std::vector<std::string> Steps;
  const char* File;  // what the file holds at the end
};

// Posts, reads and SQL changes around savepoints the caller sets, rolls back to and releases.
TEST_F(FDSavepoint, EveryDataSetFollowsTheCallersSavepoints) {
  const TCase Cases[] = {
      {"posts after the savepoint are undone, and the rows take edits and a new append",
       {"BEGIN", "SAVEPOINT a", "A+4#A", "A1=10#A", "A-2#A", "ROLLBACK TO a", "A2=22#A", "A+4#A", "COMMIT#A"},
       "1|1;2|22;3|3;4|4"},
      {"RELEASE keeps the posts",
       {"BEGIN", "SAVEPOINT a", "A+4#A", "A1=10#A", "A-2#A", "RELEASE a#A", "A4=40#A", "COMMIT#A"},
       "1|10;3|3;4|40"},
      {"released posts are undone by a later ROLLBACK",
       {"BEGIN", "SAVEPOINT a", "A+4#A", "A-1#A", "RELEASE a#A", "A2=20#A", "@Rollback"},
       "1|1;2|2;3|3"},
      {"posts before the savepoint stay, posts of two data sets after it go, a ROLLBACK undoes all",
       {"BEGIN", "A1=10#A", "B~#AB", "SAVEPOINT a#AB", "A-2#", "B3=30#", "ROLLBACK TO a#AB", "A+4#A", "A2=20#A",
        "ROLLBACK"},
       "1|1;2|2;3|3"},
      {"nested: rolling back to the outer one drops the inner one",
       {"BEGIN", "A+4#A", "*~", "SAVEPOINT a", "A1=10#A", "SAVEPOINT b#A", "A-2#A", "C+5#", "ROLLBACK TO a", "A3=30#A",
        "!RELEASE b#A", "COMMIT#A"},
       "1|1;2|2;3|30;4|4"},
      {"nested: inner rolled back, outer released",
       {"BEGIN", "SAVEPOINT a", "A+4#A", "B~#AB", "SAVEPOINT b#AB", "A-1#A", "B+6#", "ROLLBACK TO b#AB", "A2=20#A",
        "RELEASE a#A", "COMMIT#A"},
       "1|1;2|20;3|3;4|4"},
      {"a record put back by a ROLLBACK TO keeps what was posted to it before, until a ROLLBACK",
       {"BEGIN", "A1=10#A", "SAVEPOINT a#A", "A-1#A", "A3=30#A", "ROLLBACK TO a#A", "SAVEPOINT b#A", "A-1#A",
        "ROLLBACK TO b#A", "A1=11#A", "@Rollback"},
       "1|1;2|2;3|3"},
      {"nested: inner rolled back, then outer rolled back",
       {"BEGIN", "SAVEPOINT a", "A+4#A", "SAVEPOINT b#A", "A-1#A", "ROLLBACK TO b#A", "A2=20#A", "ROLLBACK TO a",
        "@Commit"},
       "1|1;2|2;3|3"},
      {"a name used twice: the innermost is the one, until released",
       {"BEGIN", "SAVEPOINT a", "A1=10#A", "SAVEPOINT A#A", "A2=20#A", "ROLLBACK TO a#A", "A3=30#A", "ROLLBACK TO a#A",
        "RELEASE a#A", "ROLLBACK TO a", "A+4#A", "COMMIT#A"},
       "1|1;2|2;3|3;4|4"},
      {"names quoted in any of SQLite's ways",
       {"BEGIN", "SAVEPOINT \"Sp One\"", "A+4#A", "SAVEPOINT [x]#A", "A-1#A",
        "ROLLBACK TRANSACTION TO SAVEPOINT `sp one`", "A2=20#A", "RELEASE SAVEPOINT 'SP ONE'#A", "COMMIT#A"},
       "1|1;2|20;3|3"},
      {"comments before and between the words",
       {"BEGIN", "/* first */ SAVEPOINT a", "A+4#A", "A1=10#A", "-- back\n ROLLBACK /* all */ TO a", "COMMIT"},
       "1|1;2|2;3|3"},
      {"a ROLLBACK TO that fails changes nothing",
       {"BEGIN", "SAVEPOINT a", "A+4#A", "!ROLLBACK TO b#A", "A1=10#A", "ROLLBACK TO a", "COMMIT"},
       "1|1;2|2;3|3"},
      {"outside BEGIN: RELEASE commits", {"SAVEPOINT a", "A+4#A", "A-1#A", "RELEASE a#A", "A2=20#A"}, "2|20;3|3;4|4"},
      {"outside BEGIN: ROLLBACK TO keeps the transaction open",
       {"SAVEPOINT a", "A+4#A", "ROLLBACK TO a", "A+5#A", "A1=10#A", "ROLLBACK TO a", "A+6#A", "RELEASE a#A"},
       "1|1;2|2;3|3;6|6"},
      {"outside BEGIN: a later ROLLBACK undoes it all",
       {"SAVEPOINT a", "A+4#A", "SAVEPOINT b#A", "A-2#A", "ROLLBACK TO b#A", "A1=10#A", "@Rollback"},
       "1|1;2|2;3|3"},
      {"rows read after the savepoint go, and are read again",
       {"BEGIN", "SAVEPOINT a", "INSERT INTO t VALUES (10, 10)#", "UPDATE t SET v = 30 WHERE id = 3#",
        "DELETE FROM t WHERE id = 1#", "*~", "ROLLBACK TO a", "A+4#A", "COMMIT#A"},
       "1|1;2|2;3|3;4|4"},
      {"rows read before the savepoint and posted to after it by each data set",
       {"BEGIN", "INSERT INTO t VALUES (10, 10)#", "*~", "SAVEPOINT a", "A10=100#", "B-3#", "C2=20#", "ROLLBACK TO a",
        "C10=11#C", "COMMIT#C"},
       "1|1;2|2;3|3;10|11"},
      {"several statements in one call",
       {"BEGIN; SAVEPOINT a", "A+4#A", "A1=10#A", "ROLLBACK TO a; SAVEPOINT b", "A+5#A", "RELEASE b; COMMIT#A"},
       "1|1;2|2;3|3;5|5"},
  };
  for (TRoute Via : {TRoute::Connection, TRoute::Query, TRoute::Scalar}) {
    Route = Via;
    for (const TCase& K : Cases) {
      SCOPED_TRACE(std::string(K.Name) + (Via == TRoute::Connection ? ", through the connection's ExecSQL"
                                          : Via == TRoute::Query    ? ", through a query's ExecSQL"
                                                                    : ", through ExecSQLScalar"));
      Reset();
      for (const std::string& S : K.Steps) RunStep(S);
      EXPECT_FALSE(Conn->InTransaction());
      EXPECT_EQ(InFile(), K.File);
      EXPECT_TRUE(IntegrityOk());
    }
  }
}

// A data set that read no row inside the transaction (every row deleted by another data set, then
// refreshed or opened) shows the rows again when the transaction, or a savepoint set before its
// read, is rolled back.
TEST_F(FDSavepoint, ADataSetThatReadNothingShowsTheRowsAfterARollback) {
  const TCase Cases[] = {
      {"refreshed, then Rollback", {"BEGIN", "A-1#A", "A-2#A", "A-3#A", "B~#AB", "C~", "@Rollback"}, "1|1;2|2;3|3"},
      {"refreshed, then ROLLBACK TO",
       {"BEGIN", "SAVEPOINT a", "DELETE FROM t#", "*~", "ROLLBACK TO a", "COMMIT"},
       "1|1;2|2;3|3"},
      {"refreshed, a savepoint after the read",
       {"BEGIN", "DELETE FROM t#", "*~", "SAVEPOINT a", "ROLLBACK TO a", "@Rollback"},
       "1|1;2|2;3|3"},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    Reset();
    for (const std::string& S : K.Steps) RunStep(S);
    EXPECT_EQ(InFile(), K.File);
  }
  // Opened inside the transaction, after every row was deleted.
  Reset();
  Conn->StartTransaction();
  Conn->ExecSQL(u"DELETE FROM t");
  TFDQuery* D = Query(u"SELECT * FROM t ORDER BY id");
  EXPECT_EQ(Shown(D), "");
  Conn->Rollback();
  EXPECT_EQ(Shown(D), "1|1;2|2;3|3");
  D->Free();
}

// A read under way across the savepoint: rows read before it stay, rows read after it go and are
// read again, and a row appended after it and met by the read shows once.
TEST_F(FDSavepoint, AReadUnderWayAcrossTheSavepoint) {
  Reset();
  Conn->StartTransaction();
  for (int I = 4; I <= 40; ++I) Conn->ExecSQL(u"INSERT INTO t VALUES (?, ?)", {I, I});
  Conn->ExecSQL(u"SAVEPOINT a");
  TFDQuery* D = Query(u"SELECT * FROM t ORDER BY id", 5);
  const int Before = D->FetchedCount();
  ASSERT_LT(Before, 10);
  Conn->ExecSQL(u"SAVEPOINT b");
  Conn->ExecSQL(u"UPDATE t SET v = -v WHERE id > 8");
  D->MoveBy(12);  // reads past the rows held, some of them changed
  D->Append();
  D->FieldByName(u"id")->SetAsInteger(41);
  D->FieldByName(u"v")->SetAsInteger(41);
  D->Post();
  Conn->ExecSQL(u"ROLLBACK TO b");
  EXPECT_EQ(Shown(D), Seen());
  Conn->ExecSQL(u"DELETE FROM t WHERE id > 20");
  D->Refresh();
  EXPECT_EQ(Shown(D), Seen());
  Conn->ExecSQL(u"ROLLBACK TO a");
  EXPECT_EQ(Shown(D), Seen());
  EXPECT_EQ(D->RecordCount(), 40);
  Conn->Commit();
  EXPECT_EQ(Shown(D), InFile());
  EXPECT_TRUE(IntegrityOk());
  D->Free();
}

}  // namespace
