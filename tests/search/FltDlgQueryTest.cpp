// The filter dialog rewriting a query on a real SQLite database: hostile values stay literals
// in the SQL text, the records found are those holding the literal, and the query comes back.
#include <gtest/gtest.h>

#include <filesystem>

#include "FltDlgFixture.h"
#include "platform/data/FDDataSet.h"

namespace fltdlgtest {

// Loads the hostile names plus three emoji texts into a fresh SQLite file and checks each
// rewritten query against TextMatch computed in memory.
TEST(FltDlgQuery, QueryModifyFindsExactlyTheLiteralOnSQLite) {
  char Tmpl[] = "/tmp/qv_fltdlg_XXXXXX";
  // mkdtemp fills in the XXXXXX of Tmpl in place, which is why Tmpl is a writable array.
  const std::filesystem::path Dir = mkdtemp(Tmpl);
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* Conn = Create<TFDConnection>(Owner);
  Conn->SetDatabase(S((Dir / "people.db").string()));
  Conn->ExecSQL(u"CREATE TABLE People (ID INTEGER PRIMARY KEY, Name VARCHAR(20000))");
  std::vector<String> Names = HostileNames();
  // Texts starting with characters outside the 16-bit range, which SQLite counts as one each.
  for (const char16_t* N : {u"\U0001F600 smile", u"\U0001F600\U0001F600", u"x\U0001F600y"}) Names.push_back(N);
  int Id = 1;
  for (const String& N : Names) {
    // The null record goes in as SQL NULL, not as the marker text.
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
  // With fmaQueryModify, ApplyFilter rewrites and reopens the query instead of filtering fetched
  // records; LastApplied reports Query when it did.
  Dlg->SetFilterMethod(TqvFilterMethodAll::fmaQueryModify);

  // The values mix quotes that would end a literal, LIKE wildcards %, _ and the backslash, a
  // statement-ending injection, and emoji that take two UTF-16 units but count as one character in
  // SQLite, testing prefix lengths.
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
               {u"'; DROP TABLE People; --", true, false},
               {u"\U0001F600", false, true},
               {u"\U0001F600 s", false, true},
               {u"x\U0001F600", false, true},
               {u"\U0001F600", true, true}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(U8(C.Value));
    // Each case starts with no conditions, so only this value's condition is in force.
    Dlg->ClearFilter();
    Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", C.Anywhere, C.Value, u"", u"", C.CaseSensitive, false));
    Dlg->ApplyFilter();
    ASSERT_EQ(Dlg->LastApplied(), TqvFilterDialog::TApplied::Query);
    std::vector<int> Want, Got;
    // Want is the in-memory answer: each non-null name that TextMatch accepts, numbered by
    // position plus one like the inserted IDs.
    for (std::size_t I = 0; I < Names.size(); ++I)
      if (Names[I] != u"<null>" && TextMatch(Names[I], C.Value, C.Anywhere, false, C.CaseSensitive))
        Want.push_back(static_cast<int>(I) + 1);
    // The reopened query holds only the matching rows, so walking it yields the found IDs in ID
    // order.
    for (Q->First(); !Q->Eof(); Q->Next()) Got.push_back(Q->FieldByName(u"ID")->AsInteger());
    EXPECT_EQ(Got, Want);
  }
  // Applying with no conditions must give the original query back; Trim allows for whitespace
  // around it, and all 19 rows must return.
  Dlg->ClearFilter();
  Dlg->ApplyFilter();
  EXPECT_EQ(U8(Trim(Q->SQL()->Text())), "SELECT ID, Name FROM People ORDER BY ID;");
  EXPECT_EQ(Q->RecordCount(), static_cast<int>(Names.size()));
  // Owner holds the connection, query, source and dialog, so one Free releases them before the
  // directory is removed.
  Owner->Free();
  std::filesystem::remove_all(Dir);
}

// Searches that ignore case fold it fully (é/É, ß/SS); a query whose text ends in a comment is
// searched as well; a search that fails leaves the query open as it was.
TEST(FltDlgQuery, QueryModifyFoldsUnicodeCaseAndKeepsTheQueryOnFailure) {
  char Tmpl[] = "/tmp/qv_fltdlg_XXXXXX";
  const std::filesystem::path Dir = mkdtemp(Tmpl);
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* Conn = Create<TFDConnection>(Owner);
  Conn->SetDatabase(S((Dir / "people.db").string()));
  Conn->ExecSQL(u"CREATE TABLE People (ID INTEGER PRIMARY KEY, Name TEXT)");
  // The names differ only by case in ways beyond ASCII: é and É, ß against SS, Ω and ω.
  const String Names[] = {u"été", u"ÉTÉ", u"Ete", u"Straße", u"STRASSE", u"strasse 5", u"Ωmega", u"ωMEGA"};
  int Id = 1;
  for (const String& N : Names) Conn->ExecSQL(u"INSERT INTO People (ID, Name) VALUES (?, ?)", {Id++, N});
  // Both line comments run to the end of their line, so a rewrite that appended text directly
  // after this would have it commented out.
  const String Own = u"SELECT ID, Name FROM People -- every person\n  -- ordered as stored";
  auto* Q = Create<TFDQuery>(Owner);
  Q->SetConnection(Conn);
  Q->SQL()->SetText(Own);
  Q->Open();
  auto* Src = Create<TDataSource>(Owner);
  Src->SetDataSet(Q);
  auto* Dlg = Create<TqvFilterDialog>(Owner);
  Dlg->SetDataSource(Src);
  Dlg->SetFilterMethod(TqvFilterMethodAll::fmaQueryModify);
  // Collects the IDs of the rows the query holds now.
  auto Found = [&] {
    std::vector<int> Got;
    for (Q->First(); !Q->Eof(); Q->Next()) Got.push_back(Q->FieldByName(u"ID")->AsInteger());
    return Got;
  };
  // Folding keeps accents, so "ÉtÉ" as a prefix finds été and ÉTÉ but not Ete; ß folds to ss, so
  // "strasse" and "STRAßE" both find Straße, STRASSE and strasse 5.
  struct Case {
    String Value;
    bool Anywhere;
    std::vector<int> Want;
  } Cases[] = {{u"ÉtÉ", false, {1, 2}},
               {u"strasse", false, {4, 5, 6}},
               {u"STRAßE", true, {4, 5, 6}},
               {u"MEGA", true, {7, 8}},
               {u"ΩMEGA", false, {7, 8}}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(U8(C.Value));
    Dlg->ClearFilter();
    Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", C.Anywhere, C.Value, u"", u"", false, false));
    Dlg->ApplyFilter();
    ASSERT_EQ(Dlg->LastApplied(), TqvFilterDialog::TApplied::Query);
    EXPECT_EQ(Found(), C.Want);
  }
  // A search the database cannot run: the query stays open with the records it showed.
  Dlg->ClearFilter();
  // "ete" anywhere matches only Ete, ID 3, since é does not fold to e; this is the state the
  // failing search must leave in place.
  Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", true, u"ete", u"", u"", false, false));
  Dlg->ApplyFilter();
  const String Searched = Q->SQL()->Text();
  Dlg->ClearFilter();
  // A column the table lacks makes ApplyFilter throw EDatabaseError.
  Dlg->AddCondition(new TqvFieldInfo(u"NoSuchColumn", u"NoSuchColumn", true, u"x", u"", u"", false, false));
  EXPECT_THROW(Dlg->ApplyFilter(), EDatabaseError);
  EXPECT_TRUE(Q->Active());
  EXPECT_EQ(Q->SQL()->Text(), Searched);
  EXPECT_EQ(Found(), (std::vector<int>{3}));
  Dlg->ClearFilter();
  Dlg->ApplyFilter();
  // Clearing gives back the own text with both comments, and all eight rows.
  EXPECT_EQ(U8(Trim(Q->SQL()->Text())), U8(Own));
  EXPECT_EQ(Found(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  Owner->Free();
  std::filesystem::remove_all(Dir);
}

}  // namespace fltdlgtest
