// The filter dialog rewriting a query on a real SQLite database: hostile values stay literals
// in the SQL text, the records found are those holding the literal, and the query comes back.
#include <gtest/gtest.h>

#include <filesystem>

#include "FltDlgFixture.h"
#include "platform/data/FDDataSet.h"

namespace fltdlgtest {

TEST(FltDlgQuery, QueryModifyFindsExactlyTheLiteralOnSQLite) {
  char Tmpl[] = "/tmp/qv_fltdlg_XXXXXX";
  // mkdtemp replaces the Xs with a unique name and creates the folder; the folder is removed at
  // the end.
  const std::filesystem::path Dir = mkdtemp(Tmpl);
  // Every component below is owned by Owner, so freeing Owner at the end frees them all.
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* Conn = Create<TFDConnection>(Owner);
  Conn->SetDatabase(S((Dir / "people.db").string()));
  Conn->ExecSQL(u"CREATE TABLE People (ID INTEGER PRIMARY KEY, Name VARCHAR(20000))");
  // The texts without letters outside ASCII: SQLite's UPPER folds only those.
  std::vector<String> Names;
  for (const String& N : HostileNames())
    if (N != u"été [1]") Names.push_back(N);
  int Id = 1;
  for (const String& N : Names) {
    // The "<null>" entry is stored as SQL NULL; every other name goes in through a bound parameter
    // exactly as written.
    if (N == u"<null>") Conn->ExecSQL(u"INSERT INTO People (ID, Name) VALUES (?, NULL)", {Id});
    else Conn->ExecSQL(u"INSERT INTO People (ID, Name) VALUES (?, ?)", {Id, N});
    ++Id;
  }
  auto* Q = Create<TFDQuery>(Owner);
  Q->SetConnection(Conn);
  Q->SQL()->SetText(u"SELECT ID, Name FROM People ORDER BY ID;");
  Q->Open();
  auto* Src = Create<TDataSource>(Owner);
  Src->SetDataSet(Q);
  auto* Dlg = Create<TqvFilterDialog>(Owner);
  Dlg->SetDataSource(Src);
  // With this method, filtering rewrites Q's SQL text instead of filtering the rows already
  // loaded.
  Dlg->SetFilterMethod(TqvFilterMethodAll::fmaQueryModify);

  struct Case {
    String Value;
    bool Anywhere, CaseSensitive;
  } Cases[] = {{u"x' OR '1'='1", false, false},
               {u"' OR ''='", true, false},
               {u"50%", false, false},
               {u"%", true, false},
               {u"_", true, false},
               {u"a_b", false, false},
               {u"star*", false, false},
               {u"\\", true, false},
               {u"o'b", false, false},
               {u"O'B", false, true},
               {u"o'b", false, true},
               {u"zzz%", true, false},
               {u"'; DROP TABLE People; --", true, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(U8(C.Value));
    Dlg->ClearFilter();
    Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", C.Anywhere, C.Value, u"", u"", C.CaseSensitive, false));
    Dlg->ApplyFilter();
    // The filter must have been applied through the query, not some other way.
    ASSERT_EQ(Dlg->LastApplied(), TqvFilterDialog::TApplied::Query);
    std::vector<int> Want, Got;
    // The expected IDs come from TextMatch over the names, skipping the NULL row, which no
    // condition matches.
    for (std::size_t I = 0; I < Names.size(); ++I)
      if (Names[I] != u"<null>" && TextMatch(Names[I], C.Value, C.Anywhere, false, C.CaseSensitive))
        Want.push_back(static_cast<int>(I) + 1);
    for (Q->First(); !Q->Eof(); Q->Next()) Got.push_back(Q->FieldByName(u"ID")->AsInteger());
    EXPECT_EQ(Got, Want);
  }
  // Clearing and applying again must restore the original SQL, trimmed, and bring back every row.
  Dlg->ClearFilter();
  Dlg->ApplyFilter();
  EXPECT_EQ(U8(Trim(Q->SQL()->Text())), "SELECT ID, Name FROM People ORDER BY ID;");
  EXPECT_EQ(Q->RecordCount(), static_cast<int>(Names.size()));
  Owner->Free();
  std::filesystem::remove_all(Dir);
}

}  // namespace fltdlgtest
