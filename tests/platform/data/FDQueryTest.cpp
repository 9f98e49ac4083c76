// The query and table data sets on SQLite database files: field definitions from declared
// types, the record window read in pages, edits reaching the file, failures that leave the file
// and the edit as they were, and bad input.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "DataFixture.h"
#include "platform/data/FDDataSet.h"

using namespace datatest;

namespace {

// A fresh folder per test, removed afterwards.
class FDFixture : public ::testing::Test {
 protected:
  std::filesystem::path Dir;
  TComponent* Owner = nullptr;
  TFDConnection* Conn = nullptr;
  std::vector<std::string> Log;
  std::vector<TRecordingLink*> Links;

  void SetUp() override {
    char Tmpl[] = "/tmp/qv_fd_XXXXXX";
    Dir = mkdtemp(Tmpl);
    Owner = Create<TComponent>(nullptr);
    Conn = Create<TFDConnection>(Owner);
    Conn->SetDatabase(Path(u"test.db"));
  }
  void TearDown() override {
    for (TRecordingLink* L : Links) L->Free();
    Owner->Free();
    std::filesystem::remove_all(Dir);
  }
  String Path(const String& Name) const { return S((Dir / U8(Name)).string()); }
  // A table of Count customers: ID 1..Count, Name "Name<ID>".
  void MakeTable(int Count) {
    Conn->ExecSQL(
        u"CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name VARCHAR(30) NOT NULL UNIQUE, "
        u"Balance REAL, Born DATE)");
    Conn->StartTransaction();
    for (int I = 1; I <= Count; ++I)
      Conn->ExecSQL(u"INSERT INTO Customers (ID, Name) VALUES (?, ?)", {I, u"Name" + IntToStr(I)});
    Conn->Commit();
  }
  TFDQuery* Query(const String& SQL) {
    auto* Q = Create<TFDQuery>(Owner);
    Q->SetConnection(Conn);
    Q->SQL()->SetText(SQL);
    return Q;
  }
  TRecordingLink* LinkTo(TDataSet* D, int BufferCount, const std::string& Name = "") {
    auto* Src = Create<TDataSource>(Owner);
    Src->SetDataSet(D);
    auto* L = Create<TRecordingLink>(&Log, Name);
    L->SetBufferCount(BufferCount);
    L->SetDataSource(Src);
    Links.push_back(L);
    return L;
  }
  // A value read through a second connection, as another program would see the file.
  Variant ReadBack(const String& SQL) {
    auto* Other = Create<TFDConnection>(nullptr);
    Other->SetDatabase(Path(u"test.db"));
    Variant V = Other->ExecSQLScalar(SQL);
    Other->Free();
    return V;
  }
};

template <class E, class F>
String MessageOf(F&& Fn) {
  try {
    Fn();
  } catch (const E& Ex) {
    return Ex.Message();
  }
  ADD_FAILURE() << "no exception";
  return String();
}

}  // namespace

TEST_F(FDFixture, FieldsFollowTheDeclaredTypesAndNullStaysNull) {
  Conn->ExecSQL(
      u"CREATE TABLE T (I INTEGER, R REAL, S TEXT, V VARCHAR(12), B BLOB, D DATE, DT DATETIME, "
      u"F BOOLEAN, Big BIGINT)");
  Conn->ExecSQL(
      u"INSERT INTO T VALUES (7, 2.5, 'text', 'abc', x'0102', '2024-02-29', '2024-02-29 13:45:30', 1, "
      u"9000000000)");
  Conn->ExecSQL(u"INSERT INTO T VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  TFDQuery* Q = Query(u"SELECT T.*, I * 2 AS Twice FROM T");
  Q->Open();
  struct TCase {
    const char16_t* Name;
    TFieldType Type;
    const char* Class;
    String Text;
  };
  const TCase Cases[] = {
      {u"I", ftInteger, "TIntegerField", u"7"},
      {u"R", ftFloat, "TFloatField", u"2.5"},
      {u"S", ftWideString, "TWideStringField", u"text"},
      {u"V", ftWideString, "TWideStringField", u"abc"},
      {u"B", ftBlob, "TBlobField", String(u"\x01\x02")},
      {u"D", ftDate, "TDateField", DateToStr(EncodeDate(2024, 2, 29))},
      {u"DT", ftDateTime, "TDateTimeField", DateTimeToStr(EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 0))},
      {u"F", ftBoolean, "TBooleanField", u"True"},
      {u"Big", ftLargeint, "TLargeintField", u"9000000000"},
      {u"Twice", ftLargeint, "TLargeintField", u"14"},  // an expression: the value's kind
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(C.Name));
    TField* F = Q->FieldByName(C.Name);
    EXPECT_EQ(F->DataType(), C.Type);
    EXPECT_EQ(U8(F->ClassName()), C.Class);
    EXPECT_EQ(F->AsString(), C.Text);
  }
  EXPECT_EQ(Q->FieldByName(u"V")->Size(), 12);
  EXPECT_EQ(Q->FieldByName(u"Big")->AsLargeInt(), 9000000000LL);
  Q->Next();
  for (const TCase& C : Cases) EXPECT_TRUE(Q->FieldByName(C.Name)->IsNull()) << U8(C.Name);
}

// Values stored under another kind than the column declares read as the column declares where
// that kind holds them exactly (a REAL with a fraction in an integer column reads as no value),
// and texts outside ASCII keep their characters.
TEST_F(FDFixture, ValuesReadAsTheirColumnDeclares) {
  Conn->ExecSQL(u"CREATE TABLE K (I INTEGER, R REAL, S TEXT)");
  Conn->ExecSQL(u"INSERT INTO K VALUES (2.6, 3, 'caf\u00e9 \u0416'), ('42', '1.25', 'plain'), (NULL, NULL, '')");
  TFDQuery* Q = Query(u"SELECT I, R, S FROM K");
  Q->Open();
  struct TRow {
    const char16_t* I;
    const char16_t* R;
    String S;
  };
  const TRow Rows[] = {{u"", u"3", u"caf\u00e9 \u0416"}, {u"42", u"1.25", u"plain"}, {u"", u"", u""}};
  for (const TRow& Want : Rows) {
    SCOPED_TRACE(U8(Want.S));
    EXPECT_EQ(Q->FieldByName(u"I")->AsString(), Want.I);
    EXPECT_EQ(Q->FieldByName(u"R")->AsString(), Want.R);
    EXPECT_EQ(Q->FieldByName(u"S")->AsString(), Want.S);
    Q->Next();
  }
  EXPECT_TRUE(Q->Eof());
  Q->Last();
  EXPECT_TRUE(Q->FieldByName(u"I")->IsNull());
  EXPECT_FALSE(Q->FieldByName(u"S")->IsNull());  // an empty text is no null
}

// Texts of every length around the sizes the reads and writes step by (8, 16, 64 characters),
// in ASCII, with a character beyond ASCII at the start or at the end, and with one beyond one
// byte: each reads back whole.
TEST_F(FDFixture, TextsOfEveryLengthReadBackWhole) {
  Conn->ExecSQL(u"CREATE TABLE T (N INTEGER PRIMARY KEY, S TEXT)");
  std::vector<String> Texts;
  for (std::size_t Len : {1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 200}) {
    String A;
    for (std::size_t I = 0; I < Len; ++I) A += static_cast<Char>(u'a' + I % 26);
    Texts.push_back(A);
    Texts.push_back(u"\u00e9" + A.substr(1));
    Texts.push_back(A.substr(1) + u"\u00e9");
    Texts.push_back(A.substr(0, Len / 2) + u"\u0416" + A.substr(Len / 2 + 1));
  }
  auto* Ins = Query(u"INSERT INTO T (S) VALUES (:S)");
  for (const String& T : Texts) {
    Ins->ParamByName(u"S")->SetAsString(T);
    Ins->ExecSQL();
  }
  TFDQuery* Q = Query(u"SELECT S FROM T ORDER BY N");
  Q->Open();
  for (const String& Want : Texts) {
    ASSERT_FALSE(Q->Eof());
    EXPECT_EQ(Q->Fields()->Fields(0)->AsString(), Want) << U8(Want);
    Q->Next();
  }
  EXPECT_TRUE(Q->Eof());
}

// The same moves on an in-memory data set and on a query over the same rows, read three rows at
// a time: the links hear the same reports and show the same records.
TEST_F(FDFixture, RecordWindowMovesAsTheInMemoryDataSet) {
  MakeTable(20);
  auto* Mem = Create<TMemDataSet>(Owner);
  Mem->FieldDefs()->Add(u"ID", ftInteger);
  Mem->FieldDefs()->Add(u"Name", ftString, 30);
  Mem->CreateDataSet();
  for (int I = 1; I <= 20; ++I) Mem->AppendRecord({I, u"Name" + IntToStr(I)});
  Mem->First();
  TFDQuery* Q = Query(u"SELECT ID, Name FROM Customers ORDER BY ID");
  Q->FetchOptions()->SetRowsetSize(3);
  Q->Open();
  EXPECT_EQ(Q->FetchedCount(), 3);  // a page, not the table

  std::vector<std::string> MemLog, FDLog;
  TRecordingLink* LM = LinkTo(Mem, 5, "A");
  TRecordingLink* LMs = LinkTo(Mem, 2, "B");
  TRecordingLink* LF = LinkTo(Q, 5, "A");
  TRecordingLink* LFs = LinkTo(Q, 2, "B");
  const std::vector<std::function<void(TDataSet*)>> Moves = {
      [](TDataSet* D) { D->Next(); },
      [](TDataSet* D) { D->MoveBy(3); },
      [](TDataSet* D) { D->MoveBy(4); },
      [](TDataSet* D) { D->Prior(); },
      [](TDataSet* D) { D->MoveBy(-6); },
      [](TDataSet* D) { D->SetRecNo(12); },
      [](TDataSet* D) { D->Locate(u"ID", 17, {}); },
      [](TDataSet* D) { D->MoveBy(100); },
      [](TDataSet* D) { D->First(); },
      [](TDataSet* D) { D->Locate(u"Name", u"Name3", {}); },
      [](TDataSet* D) { D->Last(); },
      [](TDataSet* D) { D->MoveBy(-100); },
  };
  for (std::size_t I = 0; I < Moves.size(); ++I) {
    SCOPED_TRACE(I);
    Log.clear();
    Moves[I](Mem);
    MemLog = Log;
    Log.clear();
    Moves[I](Q);
    FDLog = Log;
    EXPECT_EQ(FDLog, MemLog);
    EXPECT_EQ(LF->ActiveRecord(), LM->ActiveRecord());
    EXPECT_EQ(LFs->ActiveRecord(), LMs->ActiveRecord());
    EXPECT_EQ(LF->IdAt(0), LM->IdAt(0));
    EXPECT_EQ(LFs->IdAt(0), LMs->IdAt(0));
    EXPECT_EQ(Q->RecNo(), Mem->RecNo());
    EXPECT_EQ(Q->Eof(), Mem->Eof());
    EXPECT_EQ(Q->Bof(), Mem->Bof());
  }
}

TEST_F(FDFixture, RowsAreReadInPagesUntilCountOrLastNeedsThemAll) {
  MakeTable(1000);
  auto* T = Create<TFDTable>(Owner);
  T->SetConnection(Conn);
  T->SetTableName(u"Customers");
  T->Open();
  EXPECT_EQ(T->FetchedCount(), 50);
  T->MoveBy(60);
  EXPECT_EQ(T->FetchedCount(), 100);
  EXPECT_FALSE(T->FetchedAll());
  EXPECT_EQ(T->RecordCount(), 1000);
  EXPECT_TRUE(T->FetchedAll());
  T->Last();
  EXPECT_EQ(T->FieldByName(u"ID")->AsInteger(), 1000);
  // An order reads every row and sorts them.
  T->Close();
  T->SetIndexFieldNames(u"Name:D");
  T->Open();
  EXPECT_EQ(T->FieldByName(u"Name")->AsString(), u"Name999");
}

TEST_F(FDFixture, EditsInsertsAndDeletesReachTheFile) {
  MakeTable(3);
  TFDQuery* Q = Query(u"SELECT * FROM Customers ORDER BY ID");
  Q->Open();
  EXPECT_EQ(Q->KeyColumns(), u"ID");
  Q->Next();
  Q->Edit();
  Q->FieldByName(u"Name")->SetAsString(u"Renamed");
  Q->FieldByName(u"Born")->SetAsDateTime(EncodeDate(1990, 5, 17));
  Q->Post();
  EXPECT_EQ(ReadBack(u"SELECT Name FROM Customers WHERE ID = 2").AsString(), u"Renamed");
  EXPECT_EQ(ReadBack(u"SELECT Born FROM Customers WHERE ID = 2").AsString(), u"1990-05-17");

  // A new record without an ID gets the next one from the table, read back into the record.
  Q->Append();
  Q->FieldByName(u"Name")->SetAsString(u"Newcomer");
  Q->FieldByName(u"Balance")->SetAsFloat(12.25);
  Q->Post();
  EXPECT_EQ(Q->FieldByName(u"ID")->AsInteger(), 4);
  EXPECT_EQ(ReadBack(u"SELECT Balance FROM Customers WHERE Name = 'Newcomer'").AsDouble(), 12.25);

  Q->First();
  Q->Delete();
  EXPECT_EQ(ReadBack(u"SELECT count(*) FROM Customers").AsInteger(), 3);
  EXPECT_TRUE(ReadBack(u"SELECT Name FROM Customers WHERE ID = 1").IsNull());
  EXPECT_EQ(Q->FieldByName(u"Name")->AsString(), u"Renamed");
  EXPECT_EQ(Q->RecordCount(), 3);
}

TEST_F(FDFixture, AFailedPostKeepsTheEditAndTheFile) {
  MakeTable(3);
  TFDQuery* Q = Query(u"SELECT * FROM Customers ORDER BY ID");
  Q->Open();
  Q->Edit();
  Q->FieldByName(u"Name")->SetAsString(u"Name2");  // UNIQUE
  Q->FieldByName(u"Balance")->SetAsFloat(5);
  String Msg = MessageOf<EFDDBEngineException>([&] { Q->Post(); });
  EXPECT_NE(Msg.find(u"UNIQUE constraint failed: Customers.Name"), String::npos) << U8(Msg);
  EXPECT_NE(Msg.find(u"UPDATE \"Customers\""), String::npos) << U8(Msg);
  EXPECT_EQ(Q->State(), dsEdit);
  EXPECT_EQ(Q->FieldByName(u"Name")->AsString(), u"Name2");
  EXPECT_EQ(Q->FieldByName(u"Balance")->AsFloat(), 5);
  EXPECT_EQ(ReadBack(u"SELECT Name FROM Customers WHERE ID = 1").AsString(), u"Name1");
  EXPECT_TRUE(ReadBack(u"SELECT Balance FROM Customers WHERE ID = 1").IsNull());
  EXPECT_FALSE(Conn->InTransaction());
  // The user mends the value and posts.
  Q->FieldByName(u"Name")->SetAsString(u"Unique");
  Q->Post();
  EXPECT_EQ(ReadBack(u"SELECT Name FROM Customers WHERE ID = 1").AsString(), u"Unique");
  // A failed insert too: the new record stays with its values.
  Q->Append();
  Q->FieldByName(u"Balance")->SetAsFloat(1);  // Name NOT NULL
  EXPECT_THROW(Q->Post(), EFDDBEngineException);
  EXPECT_EQ(Q->State(), dsInsert);
  EXPECT_EQ(ReadBack(u"SELECT count(*) FROM Customers").AsInteger(), 3);
}

TEST_F(FDFixture, ARowChangedOrRemovedElsewhereIsReportedNotOverwritten) {
  MakeTable(3);
  TFDQuery* Q = Query(u"SELECT * FROM Customers ORDER BY ID");
  Q->Open();
  auto* Other = Create<TFDConnection>(Owner);
  Other->SetDatabase(Path(u"test.db"));
  Other->ExecSQL(u"UPDATE Customers SET Balance = 99 WHERE ID = 1");
  Q->Edit();
  Q->FieldByName(u"Name")->SetAsString(u"Mine");
  String Msg = MessageOf<EDatabaseError>([&] { Q->Post(); });
  EXPECT_NE(Msg.find(u"Record changed or deleted by another user"), String::npos) << U8(Msg);
  EXPECT_EQ(Q->State(), dsEdit);
  EXPECT_EQ(ReadBack(u"SELECT Name FROM Customers WHERE ID = 1").AsString(), u"Name1");
  Q->Cancel();

  Other->ExecSQL(u"DELETE FROM Customers WHERE ID = 2");
  Q->Next();
  EXPECT_THROW(Q->Delete(), EDatabaseError);
  EXPECT_EQ(Q->RecordCount(), 3);  // the record stays until the data set is refreshed
  Q->Refresh();
  EXPECT_EQ(Q->RecordCount(), 2);
}

TEST_F(FDFixture, ParametersAreBoundNeverSpliced) {
  MakeTable(2);
  const String Hostile = u"O'Brien\"; DROP TABLE Customers; --";
  TFDQuery* Ins = Query(u"INSERT INTO Customers (Name, Balance) VALUES (:Name, :Balance)");
  ASSERT_EQ(Ins->Params()->Count(), 2);
  Ins->ParamByName(u"name")->SetAsString(Hostile);
  Ins->ParamByName(u"Balance")->SetAsFloat(1.5);
  Ins->ExecSQL();
  EXPECT_EQ(Ins->RowsAffected(), 1);
  EXPECT_EQ(ReadBack(u"SELECT count(*) FROM Customers").AsInteger(), 3);

  TFDQuery* Sel = Query(u"SELECT ID, Name FROM Customers WHERE Name = :Name -- :NotAParam\n AND ':Quoted' <> :Name");
  EXPECT_EQ(Sel->Params()->Count(), 1);
  Sel->ParamByName(u"Name")->SetAsString(Hostile);
  Sel->Open();
  EXPECT_EQ(Sel->RecordCount(), 1);
  EXPECT_EQ(Sel->FieldByName(u"Name")->AsString(), Hostile);
  // A posted edit with such a text is bound too.
  Sel->Edit();
  Sel->FieldByName(u"Name")->SetAsString(u"X'; DELETE FROM Customers; --");
  Sel->Post();
  EXPECT_EQ(ReadBack(u"SELECT count(*) FROM Customers").AsInteger(), 3);
  EXPECT_EQ(ReadBack(u"SELECT count(*) FROM Customers WHERE Name = 'X''; DELETE FROM Customers; --'").AsInteger(), 1);
  // Opened again with another value: the statement kept prepared takes the new one.
  Sel->Close();
  Sel->ParamByName(u"Name")->SetAsString(u"Name1");
  Sel->Open();
  EXPECT_EQ(Sel->RecordCount(), 1);
  EXPECT_EQ(Sel->FieldByName(u"ID")->AsInteger(), 1);
  Sel->Close();
  Sel->ParamByName(u"Name")->Clear();
  Sel->Open();
  EXPECT_EQ(Sel->RecordCount(), 0);  // a null matches nothing
  // A statement after the first one is not opened.
  TFDQuery* Two = Query(u"SELECT 1; DELETE FROM Customers");
  EXPECT_THROW(Two->Open(), EDatabaseError);
  EXPECT_EQ(ReadBack(u"SELECT count(*) FROM Customers").AsInteger(), 3);
}

TEST_F(FDFixture, BadInputRaisesAClearErrorAndWritesNothing) {
  MakeTable(1);
  // A file that is not a database.
  { std::ofstream(U8(Path(u"notes.txt"))) << "just some text, long enough to be read as a header........."; }
  auto* Bad = Create<TFDConnection>(Owner);
  Bad->SetDatabase(Path(u"notes.txt"));
  String Msg = MessageOf<EFDDBEngineException>([&] { Bad->Open(); });
  EXPECT_EQ(Msg, u"Cannot open database \"" + Path(u"notes.txt") + u"\": file is not a database");
  EXPECT_FALSE(Bad->Connected());

  // A missing table and a syntax error name the statement.
  TFDQuery* Q = Query(u"SELECT * FROM Missing");
  EXPECT_EQ(MessageOf<EFDDBEngineException>([&] { Q->Open(); }),
            u"no such table: Missing, in statement: SELECT * FROM Missing");
  EXPECT_FALSE(Q->Active());
  auto* T = Create<TFDTable>(Owner);
  T->SetConnection(Conn);
  T->SetTableName(u"Nowhere");
  EXPECT_NE(MessageOf<EFDDBEngineException>([&] { T->Open(); }).find(u"no such table: Nowhere"), String::npos);
  Q->SQL()->SetText(u"SELEC * FROM Customers");
  EXPECT_EQ(MessageOf<EFDDBEngineException>([&] { Q->Open(); }),
            u"near \"SELEC\": syntax error, in statement: SELEC * FROM Customers");

  // A database another connection holds locked.
  Q->SQL()->SetText(u"SELECT * FROM Customers");
  Q->Open();
  auto* Other = Create<TFDConnection>(Owner);
  Other->SetDatabase(Path(u"test.db"));
  Other->ExecSQL(u"BEGIN EXCLUSIVE");
  Conn->SetBusyTimeout(0);
  Q->Edit();
  Q->FieldByName(u"Name")->SetAsString(u"Locked out");
  auto* Ex = [&]() -> EFDDBEngineException* {
    try {
      Q->Post();
    } catch (const EFDDBEngineException& E) {
      return new EFDDBEngineException(E);
    }
    return nullptr;
  }();
  ASSERT_NE(Ex, nullptr);
  EXPECT_EQ(Ex->ErrorCode(), 5);  // the engine's busy code
  EXPECT_NE(Ex->Message().find(u"database is locked"), String::npos) << U8(Ex->Message());
  delete Ex;
  EXPECT_EQ(Q->State(), dsEdit);
  Other->ExecSQL(u"ROLLBACK");
  EXPECT_EQ(ReadBack(u"SELECT Name FROM Customers").AsString(), u"Name1");
  Q->Post();  // the lock is gone
  EXPECT_EQ(ReadBack(u"SELECT Name FROM Customers").AsString(), u"Locked out");
}

TEST_F(FDFixture, KeysComeFromThePrimaryKeyTheOptionsOrTheRowId) {
  Conn->ExecSQL(u"CREATE TABLE Plain (Code TEXT, Qty INTEGER)");
  Conn->ExecSQL(u"INSERT INTO Plain VALUES ('a', 1), ('a', 1), ('b', 2)");
  // A table without a primary key: the rowid tells the two equal rows apart.
  auto* T = Create<TFDTable>(Owner);
  T->SetConnection(Conn);
  T->SetTableName(u"Plain");
  T->Open();
  EXPECT_EQ(T->KeyColumns(), u"rowid");
  EXPECT_EQ(T->FieldCount(), 2);
  T->Next();
  T->Edit();
  T->FieldByName(u"Qty")->SetAsInteger(5);
  T->Post();
  EXPECT_EQ(ReadBack(u"SELECT group_concat(Qty) FROM (SELECT Qty FROM Plain ORDER BY rowid)").AsString(), u"1,5,2");
  // A query over it has no key unless the options name one.
  TFDQuery* Q = Query(u"SELECT Code, Qty FROM Plain WHERE Code = 'b'");
  Q->Open();
  Q->Edit();
  Q->FieldByName(u"Qty")->SetAsInteger(7);
  EXPECT_THROW(Q->Post(), EDatabaseError);
  Q->Cancel();
  Q->Close();
  Q->UpdateOptions()->SetKeyFields(u"Code");
  Q->Open();
  Q->Edit();
  Q->FieldByName(u"Qty")->SetAsInteger(7);
  Q->Post();
  EXPECT_EQ(ReadBack(u"SELECT Qty FROM Plain WHERE Code = 'b'").AsInteger(), 7);
}

// A query stays prepared from one Open to the next, yet a table changed by another connection in
// between is read as it is now: its new columns, and the key its new primary key gives.
TEST_F(FDFixture, AReopenedQuerySeesTheTableAsItIsNow) {
  Conn->ExecSQL(u"CREATE TABLE Shift (A INTEGER, B TEXT, PRIMARY KEY (A, B))");
  Conn->ExecSQL(u"INSERT INTO Shift VALUES (1, 'x'), (2, 'y')");
  TFDQuery* Q = Query(u"SELECT * FROM Shift");
  Q->Open();
  EXPECT_EQ(Q->KeyColumns(), u"A;B");
  Q->Close();
  auto* Other = Create<TFDConnection>(nullptr);
  Other->SetDatabase(Path(u"test.db"));
  Other->ExecSQL(u"DROP TABLE Shift");
  Other->ExecSQL(u"CREATE TABLE Shift (A INTEGER PRIMARY KEY, B TEXT, C REAL)");
  Other->ExecSQL(u"INSERT INTO Shift VALUES (1, 'x', 1.5)");
  Other->Free();
  Q->Open();
  EXPECT_EQ(Q->FieldCount(), 3);
  EXPECT_EQ(Q->KeyColumns(), u"A");
  EXPECT_EQ(Q->FieldByName(u"C")->AsFloat(), 1.5);
  Q->Edit();
  Q->FieldByName(u"C")->SetAsFloat(2.5);
  Q->Post();
  EXPECT_EQ(ReadBack(u"SELECT C FROM Shift WHERE A = 1").AsDouble(), 2.5);
}

// The same for a table of an attached database, whose change leaves the main database as it was,
// and for an expression, whose type the value its parameter gives tells.
TEST_F(FDFixture, AReopenedQueryDescribesItsColumnsAnewWhenTheyCanDiffer) {
  Conn->ExecSQL(u"ATTACH DATABASE '" + Path(u"aux.db") + u"' AS aux");
  Conn->ExecSQL(u"CREATE TABLE aux.T (A INTEGER)");
  Conn->ExecSQL(u"INSERT INTO aux.T VALUES (1)");
  TFDQuery* Q = Query(u"SELECT * FROM aux.T");
  Q->Open();
  EXPECT_EQ(Q->FieldCount(), 1);
  Q->Close();
  Conn->ExecSQL(u"ALTER TABLE aux.T ADD COLUMN B TEXT DEFAULT 'b'");
  Q->Open();
  ASSERT_EQ(Q->FieldCount(), 2);
  EXPECT_EQ(Q->FieldByName(u"B")->AsString(), u"b");
  Q->Close();

  TFDQuery* E = Query(u"SELECT :P AS V");
  E->ParamByName(u"P")->SetAsInteger(4);
  E->Open();
  EXPECT_EQ(E->FieldByName(u"V")->DataType(), ftLargeint);
  E->Close();
  E->ParamByName(u"P")->SetAsString(u"four");
  E->Open();
  EXPECT_EQ(E->FieldByName(u"V")->DataType(), ftWideString);
  EXPECT_EQ(E->FieldByName(u"V")->AsString(), u"four");
}

TEST_F(FDFixture, TableIndexesBecomeIndexDefinitions) {
  MakeTable(5);
  Conn->ExecSQL(u"CREATE INDEX ByBalance ON Customers (Balance DESC, Name)");
  Conn->ExecSQL(u"UPDATE Customers SET Balance = ID % 3");
  auto* T = Create<TFDTable>(Owner);
  T->SetConnection(Conn);
  T->SetTableName(u"Customers");
  T->Open();
  TIndexDef* D = T->IndexDefs()->FindIndexDef(u"ByBalance");
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->Fields(), u"Balance;Name");
  EXPECT_EQ(D->DescFields(), u"Balance");
  T->SetIndexName(u"ByBalance");
  std::vector<int> Ids;
  for (T->First(); !T->Eof(); T->Next()) Ids.push_back(T->FieldByName(u"ID")->AsInteger());
  EXPECT_EQ(Ids, (std::vector<int>{2, 5, 1, 4, 3}));
}

TEST_F(FDFixture, ClosingTheConnectionClosesItsDataSets) {
  MakeTable(2);
  TFDQuery* Q = Query(u"SELECT * FROM Customers");
  Q->Open();
  Q->Edit();
  Q->FieldByName(u"Name")->SetAsString(u"Before");
  Q->Post();
  Conn->Close();
  EXPECT_FALSE(Q->Active());
  Q->Open();  // connects again; edits go through the new connection
  EXPECT_TRUE(Conn->Connected());
  Q->Edit();
  Q->FieldByName(u"Name")->SetAsString(u"After");
  Q->Post();
  EXPECT_EQ(ReadBack(u"SELECT Name FROM Customers WHERE ID = 1").AsString(), u"After");
  Conn->Free();
  EXPECT_EQ(Q->Connection(), nullptr);
  EXPECT_FALSE(Q->Active());
}
