// TFDRdbmsDataSet: the statement's columns described (types, the table edits go to, its key) and
// what an insert into that table needs to know.
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

#include "platform/data/DbInternal.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {

// The field type of a declared column type, by SQLite's affinity rules with the usual names of
// dates, times and Booleans; Size gets a length given in parentheses.
TFieldType TypeOfDeclared(const String& Declared, int& Size) {
  String T = UpperCase(Trim(Declared));
  Size = 0;
  std::size_t Paren = T.find(u'(');
  if (Paren != String::npos) {
    int64_t N = 0;
    if (TryStrToInt64(Trim(T.substr(Paren + 1, T.find_first_of(u",)", Paren) - Paren - 1)), N))
      Size = static_cast<int>(N);
    T = Trim(T.substr(0, Paren));
  }
  auto Has = [&](const char16_t* W) { return T.find(W) != String::npos; };
  if (T == u"DATE") return ftDate;
  if (T == u"TIME") return ftTime;
  if (Has(u"DATETIME") || Has(u"TIMESTAMP")) return ftDateTime;
  if (T == u"BOOLEAN" || T == u"BOOL" || T == u"BIT") return ftBoolean;
  if (Has(u"BIGINT") || Has(u"INT64") || T == u"INT8") return ftLargeint;
  if (Has(u"INT")) return ftInteger;
  if (Has(u"CHAR") || Has(u"CLOB") || Has(u"TEXT")) return ftWideString;
  if (Has(u"BLOB") || T.empty()) return T.empty() ? ftUnknown : ftBlob;
  if (Has(u"REAL") || Has(u"FLOA") || Has(u"DOUB")) return ftFloat;
  if (Has(u"MEMO")) return ftWideMemo;
  return ftFloat;  // NUMERIC, DECIMAL and the rest
}

TFieldType TypeOfValue(int Kind) {
  switch (Kind) {
    case SQLITE_INTEGER:
      return ftLargeint;
    case SQLITE_FLOAT:
      return ftFloat;
    case SQLITE_BLOB:
      return ftBlob;
    default:
      return ftWideString;
  }
}

// Texts without a declared length get this size to show; their fields take texts of any length.
constexpr int KTextSize = 32767;

}  // namespace

TFDRdbmsDataSet::TAffinity TFDRdbmsDataSet::AffinityOf(const String& Declared) {
  // SQLite's rules, in their order.
  const String T = UpperCase(Declared);
  auto Has = [&](const char16_t* W) { return T.find(W) != String::npos; };
  if (Has(u"INT")) return TAffinity::Integer;
  if (Has(u"CHAR") || Has(u"CLOB") || Has(u"TEXT")) return TAffinity::Text;
  if (Has(u"BLOB") || Trim(T).empty()) return TAffinity::Blob;
  if (Has(u"REAL") || Has(u"FLOA") || Has(u"DOUB")) return TAffinity::Real;
  return TAffinity::Numeric;
}

namespace {

// The column the rowid of Schema.Table is an alias of (the rowid read through a statement names it
// as its origin); empty when there is none.
String RowIdAliasOf(sqlite3* Db, const char* Schema, const String& Table) {
  String Alias;
  sqlite3_stmt* H = nullptr;
  const std::string SQL = StringToUtf8(u"SELECT rowid FROM " + QuoteSQLName(Utf8ToString(Schema ? Schema : "main")) +
                                       u"." + QuoteSQLName(Table));
  if (sqlite3_prepare_v2(Db, SQL.c_str(), -1, &H, nullptr) == SQLITE_OK && H) {
    const char* Origin = sqlite3_column_origin_name(H, 0);
    if (Origin) Alias = Utf8ToString(Origin);
  }
  sqlite3_finalize(H);
  return Alias;
}

// A database's data version: it changes with every change to the database, by this connection or
// another; 0 when the database is not there.
unsigned DataVersion(sqlite3* Db, const char* Schema) {
  unsigned V = 0;
  if (sqlite3_file_control(Db, Schema, SQLITE_FCNTL_DATA_VERSION, &V) != SQLITE_OK) return 0;
  return V;
}

}  // namespace

void TFDRdbmsDataSet::Describe() {
  // The first row is read first: a statement kept prepared is prepared again by its first step if
  // the schema changed since, and the key lookups below share its read transaction.
  StepAhead();
  sqlite3* Db = FConnection->Handle();
  const TDescribed Now{FPrepareCount,
                       sqlite3_stmt_status(FCommand->Handle(), SQLITE_STMTSTATUS_REPREPARE, 0),
                       Db,
                       DataVersion(Db, "main"),
                       DataVersion(Db, "temp"),
                       FUpdateOptions->UpdateTableName(),
                       FUpdateOptions->KeyFields()};
  if (FDescribed.Prepared == Now.Prepared && FDescribed.Reprepared == Now.Reprepared && FDescribed.Db == Now.Db &&
      FDescribed.Main == Now.Main && FDescribed.Temp == Now.Temp && Now.Main != 0 &&
      FDescribed.UpdateTableName == Now.UpdateTableName && FDescribed.KeyFields == Now.KeyFields)
    return;
  FDescribed = TDescribed();
  FFacts = TTableFacts();
  sqlite3_stmt* H = FCommand->Handle();
  int First = FSelectsRowId ? 1 : 0;
  int Count = FCommand->ColumnCount();
  FColumnInfo.clear();
  bool NeedRow = false;
  for (int I = First; I < Count; ++I) {
    TColumn C;
    auto Text = [](const char* S) { return S ? Utf8ToString(S) : String(); };
    C.Name = Text(sqlite3_column_name(H, I));
    C.Origin = Text(sqlite3_column_origin_name(H, I));
    C.Table = Text(sqlite3_column_table_name(H, I));
    const String Declared = Text(sqlite3_column_decltype(H, I));
    C.DataType = TypeOfDeclared(Declared, C.Size);
    C.Affinity = AffinityOf(Declared);
    // The rowid's alias (an INTEGER PRIMARY KEY) holds any 64-bit value, as SQLite keeps every
    // rowid; other columns keep the field type their declared type names.
    if (C.DataType == ftInteger && !C.Origin.empty() && UpperCase(Trim(Declared)) == u"INTEGER" &&
        SameText(RowIdAliasOf(Db, sqlite3_column_database_name(H, I), C.Table), C.Origin))
      C.DataType = ftLargeint;
    NeedRow = NeedRow || C.DataType == ftUnknown;
    FColumnInfo.push_back(C);
  }
  if (NeedRow) {
    // Expressions have no declared type: the first row's values tell.
    for (int I = First; I < Count; ++I) {
      TColumn& C = FColumnInfo[static_cast<std::size_t>(I - First)];
      if (C.DataType == ftUnknown) C.DataType = FRowPending ? TypeOfValue(sqlite3_column_type(H, I)) : ftWideString;
    }
  }
  // The table edits go to, and the key that finds a row in it.
  FUpdateTable = FUpdateOptions->UpdateTableName();
  if (FUpdateTable.empty())
    for (const TColumn& C : FColumnInfo)
      if (!C.Table.empty()) {
        FUpdateTable = C.Table;
        break;
      }
  std::vector<String> Keys = SplitFieldNames(FUpdateOptions->KeyFields());
  int KeysInResult = 0;
  for (TColumn& C : FColumnInfo) {
    C.Updatable = !C.Origin.empty() && SameText(C.Table, FUpdateTable);
    if (!Keys.empty()) {
      for (const String& K : Keys) C.Key = C.Key || SameText(K, C.Name);
    } else if (C.Updatable) {
      int NotNull = 0, PrimaryKey = 0, AutoInc = 0;
      if (sqlite3_table_column_metadata(FConnection->Handle(), nullptr, StringToUtf8(C.Table).c_str(),
                                        StringToUtf8(C.Origin).c_str(), nullptr, nullptr, &NotNull, &PrimaryKey,
                                        &AutoInc) == SQLITE_OK)
        C.Key = PrimaryKey != 0;
    }
    if (C.Key) ++KeysInResult;
  }
  if (Keys.empty() && KeysInResult > 0 && !FUpdateTable.empty()) {
    // A primary key counts only when the result holds all its columns.
    // The answer is kept while neither the main nor the temporary database changed since (their
    // data versions tell, within the read transaction the first row opened): the schema cannot
    // have changed either.
    TKeyCount Key{FUpdateTable, Db, Now.Main, Now.Temp, 0};
    int64_t PkCount;
    if (FKeyCount.Table == Key.Table && FKeyCount.Db == Key.Db && FKeyCount.Main == Key.Main &&
        FKeyCount.Temp == Key.Temp && Key.Main != 0) {
      PkCount = FKeyCount.Count;
    } else {
      TFDStatement& Info = Cached(u"SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0");
      Info.Bind(1, TDataValue(FUpdateTable));
      PkCount = Info.Step() ? sqlite3_column_int64(Info.Handle(), 0) : 0;
      Info.Reset();
      Key.Count = PkCount;
      FKeyCount = Key;
    }
    if (PkCount != KeysInResult)
      for (TColumn& C : FColumnInfo) C.Key = false;
  }
  if (!NeedRow) FDescribed = Now;
}

void TFDRdbmsDataSet::InternalInitFieldDefs() {
  Execute();
  Describe();
  auto SizeOf = [](const TColumn& C) { return dbi::IsStringType(C.DataType) ? (C.Size > 0 ? C.Size : KTextSize) : 0; };
  // Definitions made from the same description at the last Open stand (a description kept holds
  // the names made unique then).
  TFieldDefs* Defs = FieldDefs();
  bool Same = Defs->Count() == static_cast<int>(FColumnInfo.size());
  for (int I = 0; Same && I < Defs->Count(); ++I) {
    const TFieldDef* D = Defs->Items(I);
    const TColumn& C = FColumnInfo[static_cast<std::size_t>(I)];
    Same = D->Name == C.Name && D->DataType == C.DataType && D->Size == SizeOf(C) && !D->Required && D->Precision == 0;
  }
  if (Same) return;
  Defs->Clear();
  for (TColumn& C : FColumnInfo) {
    String Name = C.Name;
    for (int N = 1; Defs->IndexOf(Name) >= 0; ++N) Name = C.Name + u"_" + IntToStr(N);
    C.Name = Name;
    Defs->Add(Name, C.DataType, SizeOf(C));
  }
}

namespace {

// Whether the statement text SQL holds "ON CONFLICT <What>" (any case and spacing). A quoted text
// holding those words counts too: the answer errs on the side of the slower, safer post.
bool HasConflictClause(const String& SQL, const char16_t* What) {
  const String T = UpperCase(SQL);
  const String W(What);
  for (std::size_t P = T.find(u"CONFLICT"); P != String::npos; P = T.find(u"CONFLICT", P + 1)) {
    std::size_t Q = P + 8;
    while (Q < T.size() && (T[Q] == u' ' || T[Q] == u'\t' || T[Q] == u'\n' || T[Q] == u'\r')) ++Q;
    if (T.compare(Q, W.size(), W) == 0) return true;
  }
  return false;
}

}  // namespace

int TFDRdbmsDataSet::SchemaVersion() {
  TFDStatement& St = Cached(u"SELECT schema_version FROM pragma_schema_version");
  const int V = St.Step() ? sqlite3_column_int(St.Handle(), 0) : 0;
  St.Reset();
  return V;
}

void TFDRdbmsDataSet::LearnFacts() {
  TTableFacts Info;
  Info.Learnt = true;
  Info.SchemaVersion = SchemaVersion();
  Info.Alias.assign(FColumnInfo.size(), 0);
  Info.OwnValue.assign(FColumnInfo.size(), 1);
  // Whether the table has rowids, and which column is their alias (an INTEGER PRIMARY KEY): the
  // rowid read through a statement names it as its origin.
  sqlite3* Db = FConnection->Handle();
  String Alias;
  sqlite3_stmt* H = nullptr;
  const std::string RowIdSQL = StringToUtf8(u"SELECT rowid FROM " + QuoteSQLName(FUpdateTable));
  if (sqlite3_prepare_v2(Db, RowIdSQL.c_str(), -1, &H, nullptr) == SQLITE_OK && H) {
    const char* Origin = sqlite3_column_origin_name(H, 0);
    Info.RowIds = Origin != nullptr;
    if (Origin) Alias = Utf8ToString(Origin);
  }
  sqlite3_finalize(H);
  // Columns that take a value of their own when given none: a default, a generated column.
  TFDStatement& Cols =
      Cached(u"SELECT name, dflt_value IS NOT NULL OR hidden IN (2, 3), hidden IN (2, 3) FROM pragma_table_xinfo(?)");
  Cols.Bind(1, TDataValue(FUpdateTable));
  while (Cols.Step()) {
    const String Name = std::get<String>(Cols.Column(0, ftWideString));
    const bool Own = sqlite3_column_int(Cols.Handle(), 1) != 0;
    const bool Generated = sqlite3_column_int(Cols.Handle(), 2) != 0;
    // A column named like the rowid hides it: the rowid read above may have been that column.
    if (SameText(Name, u"rowid") || SameText(Name, u"oid") || SameText(Name, u"_rowid_")) Info.RowIds = false;
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (FColumnInfo[I].Updatable && SameText(FColumnInfo[I].Origin, Name)) {
        Info.OwnValue[I] = Own;
        Info.Alias[I] = SameText(Name, Alias);
        Info.Reshapes = Info.Reshapes || Generated;  // a generated column the data set shows
      }
  }
  Cols.Reset();
  // Triggers on the table (a temporary one too) and its conflict clauses.
  TFDStatement& Schema = Cached(
      u"SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE) + "
      u"(SELECT count(*) FROM sqlite_temp_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE), "
      u"(SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE)");
  Schema.Bind(1, TDataValue(FUpdateTable));
  bool Triggers = false, Replace = false, Fail = false;
  if (Schema.Step()) {
    Triggers = sqlite3_column_int64(Schema.Handle(), 0) > 0;
    const TDataValue Text = Schema.Column(1, ftWideString);
    if (!IsNullValue(Text)) {
      Replace = HasConflictClause(std::get<String>(Text), u"REPLACE");
      Fail = HasConflictClause(std::get<String>(Text), u"FAIL");
    }
  }
  Schema.Reset();
  Info.Reshapes = Info.Reshapes || Triggers || Replace;
  Info.FailsPartway = Triggers || Fail;
  if (Replace) {
    // The unique constraints declared with the table (and the rowid's alias), as columns of the
    // data set; one with a column the data set does not hold is left out.
    auto Column = [&](const String& Name) {
      for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
        if (FColumnInfo[I].Updatable && SameText(FColumnInfo[I].Origin, Name)) return static_cast<int>(I);
      return -1;
    };
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (Info.Alias[I]) Info.Unique.push_back({I});
    TFDStatement& Indexes = Cached(
        u"SELECT l.name, group_concat(ifnull(i.name, ''), char(1)) FROM pragma_index_list(?1) l, "
        u"pragma_index_info(l.name) i WHERE l.\"unique\" AND l.origin IN ('u', 'pk') GROUP BY l.name");
    Indexes.Bind(1, TDataValue(FUpdateTable));
    while (Indexes.Step()) {
      std::vector<std::size_t> Cols;
      bool All = true;
      for (const String& Name : SplitString(std::get<String>(Indexes.Column(1, ftWideString)), String(1, Char(1)))) {
        const int C = Column(Name);
        All = All && C >= 0;
        if (C >= 0) Cols.push_back(static_cast<std::size_t>(C));
      }
      if (All && !Cols.empty()) Info.Unique.push_back(std::move(Cols));
    }
    Indexes.Reset();
  }
  FFacts = std::move(Info);
}

}  // namespace fmx
