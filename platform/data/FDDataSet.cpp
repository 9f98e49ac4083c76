// TFDRdbmsDataSet: the rows of a statement read in pages into the in-memory storage, edits posted
// back through prepared statements on the key fields, each in a savepoint of its own.
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/data/DbInternal.h"
#include "platform/data/FDFunctions.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TFDDataSet)
QV_REGISTER_CLASS_NOPROPS(TFDMemTable)
QV_REGISTER_CLASS(TFDUpdateOptions, [](auto& C) {
  C.Prop(u"KeyFields", &TFDUpdateOptions::KeyFields, &TFDUpdateOptions::SetKeyFields);
  C.Prop(u"UpdateTableName", &TFDUpdateOptions::UpdateTableName, &TFDUpdateOptions::SetUpdateTableName);
  C.Prop(u"ReadOnly", &TFDUpdateOptions::ReadOnly, &TFDUpdateOptions::SetReadOnly).Default(false);
})
QV_REGISTER_CLASS(TFDFetchOptions, [](auto& C) {
  C.Prop(u"RowsetSize", &TFDFetchOptions::RowsetSize, &TFDFetchOptions::SetRowsetSize).Default(50);
})
QV_REGISTER_CLASS(TFDRdbmsDataSet, [](auto& C) {
  C.Prop(u"Connection", &TFDRdbmsDataSet::Connection, &TFDRdbmsDataSet::SetConnection);
  C.Prop(u"Params", &TFDRdbmsDataSet::Params, &TFDRdbmsDataSet::SetParams);
  C.Prop(u"UpdateOptions", &TFDRdbmsDataSet::UpdateOptions, &TFDRdbmsDataSet::SetUpdateOptions);
  C.Prop(u"FetchOptions", &TFDRdbmsDataSet::FetchOptions, &TFDRdbmsDataSet::SetFetchOptions);
})
QV_REGISTER_CLASS(TFDQuery, [](auto& C) { C.Prop(u"SQL", &TFDQuery::SQL, &TFDQuery::SetSQL); })
QV_REGISTER_CLASS(TFDTable, [](auto& C) { C.Prop(u"TableName", &TFDTable::TableName, &TFDTable::SetTableName); })

void TFDUpdateOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TFDUpdateOptions*>(Source)) {
    FKeyFields = S->FKeyFields;
    FUpdateTableName = S->FUpdateTableName;
    FReadOnly = S->FReadOnly;
    return;
  }
  TPersistent::Assign(Source);
}

void TFDFetchOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TFDFetchOptions*>(Source)) {
    FRowsetSize = S->FRowsetSize;
    return;
  }
  TPersistent::Assign(Source);
}

String QuoteSQLName(const String& Name) {
  String R = u"\"";
  for (Char C : Name) {
    if (C == u'"') R += u'"';
    R += C;
  }
  return R + u"\"";
}

std::vector<String> SQLParamNames(const String& SQL) {
  std::vector<String> Names;
  auto IsNameChar = [](Char C) { return C == u'_' || IsLetterOrDigit(C); };
  std::size_t I = 0, N = SQL.size();
  while (I < N) {
    Char C = SQL[I];
    if (C == u'\'' || C == u'"' || C == u'`' || C == u'[') {
      Char Close = C == u'[' ? u']' : C;
      for (++I; I < N && SQL[I] != Close; ++I) {
      }
      ++I;
    } else if (C == u'-' && I + 1 < N && SQL[I + 1] == u'-') {
      while (I < N && SQL[I] != u'\n') ++I;
    } else if (C == u'/' && I + 1 < N && SQL[I + 1] == u'*') {
      std::size_t End = SQL.find(u"*/", I + 2);
      I = End == String::npos ? N : End + 2;
    } else if (C == u':' && I + 1 < N && SQL[I + 1] == u':') {
      I += 2;  // a cast, not a parameter
    } else if (C == u':' && I + 1 < N && IsNameChar(SQL[I + 1])) {
      std::size_t Start = ++I;
      while (I < N && IsNameChar(SQL[I])) ++I;
      String Name = SQL.substr(Start, I - Start);
      bool Seen = false;
      for (const String& X : Names) Seen = Seen || SameText(X, Name);
      if (!Seen) Names.push_back(Name);
    } else {
      ++I;
    }
  }
  return Names;
}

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

// --- the data set ------------------------------------------------------------------------------
TFDRdbmsDataSet::TFDRdbmsDataSet(TComponent* AOwner) : TFDDataSet(AOwner) {
  FParams.Create(this);
  FUpdateOptions.Create();
  FFetchOptions.Create();
}

// The options and parameters go before the open statement declared after them.
TFDRdbmsDataSet::~TFDRdbmsDataSet() {
  FFetchOptions.Reset();
  FUpdateOptions.Reset();
  FParams.Reset();
}

void TFDRdbmsDataSet::ReleaseStatements() {
  Close();
  ForgetStatements();
  FPrepared.reset();
}

void TFDRdbmsDataSet::BeforeDestruction() {
  Destroying();
  Close();
  ForgetStatements();
  FPrepared.reset();
  SetConnection(nullptr);
  TFDDataSet::BeforeDestruction();
}

void TFDRdbmsDataSet::SetConnection(TFDConnection* Value) {
  if (Value == FConnection) return;
  Close();
  ForgetStatements();
  FPrepared.reset();
  if (FConnection) FConnection->RegisterClient(this, false);
  FConnection = Value;
  if (FConnection) FConnection->RegisterClient(this, true);
}

void TFDRdbmsDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TFDDataSet::Notification(AComponent, Operation);
  // The reference clears itself once this has run.
  if (Operation == opRemove && AComponent == FConnection.Get()) {
    Close();
    ForgetStatements();
    FPrepared.reset();
  }
}

void TFDRdbmsDataSet::CheckConnection() const {
  if (!FConnection) DatabaseError(FDConsts::SNoConnection, this);
}

bool TFDRdbmsDataSet::CanModify() const { return TFDDataSet::CanModify() && !FUpdateOptions->ReadOnly(); }

bool TFDRdbmsDataSet::HasKey() const {
  if (FSelectsRowId) return true;
  for (const TColumn& C : FColumnInfo)
    if (C.Key) return true;
  return false;
}

String TFDRdbmsDataSet::KeyColumns() const {
  String R;
  for (const TColumn& C : FColumnInfo)
    if (C.Key) R += (R.empty() ? u"" : u";") + C.Name;
  if (R.empty() && FSelectsRowId) R = u"rowid";
  return R;
}

void TFDRdbmsDataSet::Execute() {
  CheckConnection();
  String Text = CommandText();
  if (Trim(Text).empty()) DatabaseError(FDConsts::SCommandEmpty, this);
  ReleaseCommand();
  FRowPending = FRowsDone = false;
  // The statement stays prepared from one Open to the next while its text and the database handle
  // stay the same; the parameters are bound again each time.
  std::unique_ptr<TFDStatement> St;
  if (FPrepared && FPrepared->SQL() == Text && sqlite3_db_handle(FPrepared->Handle()) == FConnection->Handle()) {
    St = std::move(FPrepared);
    sqlite3_clear_bindings(St->Handle());
  } else {
    FPrepared.reset();
    St = FConnection->Prepare(Text);
    ++FPrepareCount;
    if (St->HasTail()) DatabaseErrorFmt(FDConsts::SOneStatement, {Text}, this);
    if (St->ColumnCount() == 0) DatabaseErrorFmt(FDConsts::SNoResultSet, {Text}, this);
  }
  St->BindParams(FParams);
  FCommand = std::move(St);
}

void TFDRdbmsDataSet::ReleaseCommand() {
  // Resetting ends the statement's read transaction; it is kept prepared for the next Open.
  if (!FCommand) return;
  FCommand->Reset();
  FPrepared = std::move(FCommand);
}

namespace {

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
  FInsertInfo = TInsertInfo();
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

void TFDRdbmsDataSet::InternalOpen() {
  if (!FCommand) {
    Execute();
    Describe();
  }
  ResetRows();
  TFDDataSet::InternalOpen();
}

void TFDRdbmsDataSet::ResetRows() {
  ClearStorage();
  FReads.clear();
  FRowIds.clear();
  FHashes.clear();
  FHashKept.clear();
  FPostedKeys.clear();
  FPostedIds.clear();
  FFetched = 0;
  FPlans.clear();  // the columns may be others now
  FHashColumns.clear();
  FHashed.assign(FColumnInfo.size(), 0);
  const int First = FSelectsRowId ? 1 : 0;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    if (FColumnInfo[I].Updatable) {
      FHashColumns.push_back(static_cast<int>(I) + First);
      FHashed[I] = 1;
    }
}

void TFDRdbmsDataSet::InternalClose() {
  ReleaseCommand();
  FRowPending = FRowsDone = false;
  TFDDataSet::InternalClose();
}

void TFDRdbmsDataSet::ReadRow() {
  FRow.resize(FColumnInfo.size());
  int First = FSelectsRowId ? 1 : 0;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    FCommand->ColumnInto(static_cast<int>(I) + First, FColumnInfo[I].DataType, FRow[I]);
}

void TFDRdbmsDataSet::PlanReads() {
  FReads.assign(FColumnInfo.size(), TRead::Value);
  if (Store().ColumnCount() != FColumnInfo.size()) return;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I) {
    TFieldType T = FColumnInfo[I].DataType;
    TRecordStore::TKind K = Store().ColumnKind(I);
    if (K == TRecordStore::TKind::Int && dbi::IsIntegerType(T)) FReads[I] = TRead::Int;
    else if (K == TRecordStore::TKind::Float && dbi::IsFloatType(T)) FReads[I] = TRead::Float;
    else if (K == TRecordStore::TKind::Text && dbi::IsStringType(T)) FReads[I] = TRead::Text;
  }
}

namespace {
bool IsAscii(const unsigned char* P, std::size_t N) {
  uint64_t Any = 0, W;
  if (N >= 8) {  // eight bytes at a time, the last eight overlapping what went before
    for (std::size_t K = 0; K + 8 < N; K += 8) {
      std::memcpy(&W, P + K, 8);
      Any |= W;
    }
    std::memcpy(&W, P + N - 8, 8);
    Any |= W;
  } else {
    for (std::size_t K = 0; K < N; ++K) Any |= P[K];
  }
  return (Any & 0x8080808080808080ull) == 0;
}
}  // namespace

bool TFDRdbmsDataSet::StoreRow(bool& Plain, uint64_t& Hash) {
  // As TFDStatement::Column reads each kind, without making a value in between. Each column's
  // value is read in place: the connection runs without SQLite's locking and is used from one
  // thread at a time, which is what reading a statement's column value directly asks.
  // A value the hash covers that is not of its column's own kind (or a text beyond ASCII) is the
  // first the record would not give back as stored: the row's hash is taken there, before that
  // value or any after it is read (reading can convert a value in place).
  TRecordStore& S = Store();
  sqlite3_stmt* H = FCommand->Handle();
  const int First = FSelectsRowId ? 1 : 0;
  const TRead* Reads = FReads.data();
  const uint8_t* Hashed = FHashed.data();
  const std::size_t Count = FReads.size();
  Plain = true;
  auto Irregular = [&](std::size_t I) {
    if (Plain && Hashed[I]) {
      Hash = HashOfRow();
      Plain = false;
    }
  };
  S.BeginNewRow();
  for (std::size_t I = 0; I < Count; ++I) {
    const int Col = static_cast<int>(I) + First;
    sqlite3_value* V = sqlite3_column_value(H, Col);
    switch (Reads[I]) {
      case TRead::Int: {
        const int Kind = sqlite3_value_type(V);
        if (Kind == SQLITE_INTEGER) {
          S.PutInt(sqlite3_value_int64(V));
          continue;
        }
        if (Kind == SQLITE_NULL) {
          S.PutNull();
          continue;
        }
        Irregular(I);
        if (Kind == SQLITE_FLOAT) S.PutInt(static_cast<int64_t>(std::llround(sqlite3_value_double(V))));
        else S.PutInt(sqlite3_value_int64(V));
        continue;
      }
      case TRead::Float: {
        const int Kind = sqlite3_value_type(V);
        if (Kind == SQLITE_NULL) {
          S.PutNull();
          continue;
        }
        if (Kind != SQLITE_FLOAT) Irregular(I);
        S.PutFloat(sqlite3_value_double(V));
        continue;
      }
      case TRead::Text: {
        const int Kind = sqlite3_value_type(V);
        if (Kind == SQLITE_NULL) {
          S.PutNull();
          continue;
        }
        if (Kind != SQLITE_TEXT) Irregular(I);
        const unsigned char* P = sqlite3_value_text(V);
        if (!P) {  // no text only for null (or no memory, which the general path reports)
          Irregular(I);
          break;
        }
        auto N = static_cast<std::size_t>(sqlite3_value_bytes(V));
        if (IsAscii(P, N)) {  // one byte a character as it stands
          S.PutText(P, N);
          continue;
        }
        Irregular(I);
        break;  // other texts are converted
      }
      case TRead::Value:
        Irregular(I);
        break;
    }
    if (!S.PutValue(FCommand->Column(Col, FColumnInfo[I].DataType))) return false;
  }
  return true;
}

uint64_t TFDRdbmsDataSet::HashOfRow() const {
  sqlite3_stmt* H = FCommand->Handle();
  uint64_t Hash = fdsql::KStoredHashSeed;
  for (int C : FHashColumns) Hash = fdsql::MixStored(Hash, sqlite3_column_value(H, C));
  return Hash;
}

void TFDRdbmsDataSet::StepAhead() {
  // A statement past its last row is not stepped again: that would run it anew.
  if (FRowPending || FRowsDone) return;
  // The statement's step, taken here: it runs once a row.
  sqlite3_stmt* H = FCommand->Handle();
  const int Rc = H ? sqlite3_step(H) : SQLITE_DONE;
  if (Rc != SQLITE_ROW && Rc != SQLITE_DONE) FCommand->StepFailed(Rc);
  FRowPending = Rc == SQLITE_ROW;
  FRowsDone = !FRowPending;
}

void TFDRdbmsDataSet::FetchPages(int ViewCount) {
  while (FCommand && TFDDataSet::InternalViewCount() < ViewCount) {
    const int Page = FFetchOptions->RowsetSize();
    // The reads planned for the columns as they are; a row of another kind plans them again below.
    if (FReads.size() != FColumnInfo.size()) PlanReads();
    for (int K = 0; K < Page; ++K) {
      StepAhead();
      if (!FRowPending) {
        // Every row is read: the statement is reset, and with it goes its read lock.
        ReleaseCommand();
        break;
      }
      FRowPending = false;
      if ((!FPostedIds.empty() || !FPostedKeys.empty()) && PostedAhead()) continue;  // inserted here, stored already
      bool Plain;
      uint64_t Hash = 0;
      TRecId Id;
      if (StoreRow(Plain, Hash)) {
        Id = AddFetchedRow();
      } else {
        // A value of another kind: the store changes the column's kind. The hash is taken before
        // the values are read again.
        if (Plain) Hash = HashOfRow();
        Plain = false;
        ReadRow();
        Id = AddFetchedRecord(FRow);
        PlanReads();
      }
      ++FFetched;
      if (!Plain) KeepHash(Id, Hash);
      if (FSelectsRowId) KeepRowId(Id, sqlite3_column_int64(FCommand->Handle(), 0));
    }
  }
}

void TFDRdbmsDataSet::FetchAll() { FetchUntil(INT32_MAX); }

int TFDRdbmsDataSet::InternalViewCount() const {
  const_cast<TFDRdbmsDataSet*>(this)->FetchAll();
  return TFDDataSet::InternalViewCount();
}

int TFDRdbmsDataSet::InternalViewCountUpTo(int Limit) const {
  const_cast<TFDRdbmsDataSet*>(this)->FetchUntil(Limit);
  return std::min(TFDDataSet::InternalViewCount(), Limit);
}

void TFDRdbmsDataSet::BeforeRebuildView() {
  if (ViewNeedsAllRecords()) FetchAll();
}

void TFDRdbmsDataSet::InternalRefresh() {
  // Reads the rows again, as far as they were read before.
  int Had = FFetched;
  Execute();
  ResetRows();
  TFDDataSet::InternalOpen();
  FetchUntil(Had);
}

// --- posting -----------------------------------------------------------------------------------
void TFDRdbmsDataSet::CheckUpdatable(bool NeedsKey) const {
  if (FUpdateTable.empty()) DatabaseError(FDConsts::SNoUpdateTable, this);
  if (NeedsKey && !HasKey()) DatabaseErrorFmt(FDConsts::SNoKeyFields, {FUpdateTable}, this);
}

String TFDRdbmsDataSet::StoredHashOf() const {
  String Cols;
  for (const TColumn& C : FColumnInfo)
    if (C.Updatable) Cols += (Cols.empty() ? u"" : u", ") + QuoteSQLName(C.Origin);
  return u"qv_stored_hash(" + Cols + u")";
}

String TFDRdbmsDataSet::WhereRead(int First) const {
  // The row is found by its key and must still hold every value as it was stored when read: a
  // row changed since matches nothing. Comparing the stored forms, not the data set's
  // conversions of them, lets every form SQLite keeps be edited.
  String W;
  int N = First;
  auto And = [&](const String& Cond) { W += (W.empty() ? u" WHERE " : u" AND ") + Cond; };
  if (FSelectsRowId) {
    And(u"rowid = ?" + IntToStr(N++));
  } else {
    for (const TColumn& C : FColumnInfo) {
      if (!C.Key) continue;
      String Col = QuoteSQLName(C.Origin), P = u"?" + IntToStr(N++);
      if (dbi::IsDateTimeType(C.DataType))
        And(u"((" + Col + u" IS NULL AND " + P + u" IS NULL) OR abs(julianday(" + Col + u") - julianday(" + P +
            u")) < 0.00000001)");
      else And(Col + u" IS " + P);
    }
  }
  And(StoredHashOf() + u" = ?" + IntToStr(N));
  return W;
}

TDataValue TFDRdbmsDataSet::Bound(std::size_t I, const TDataValue& V) const {
  if (dbi::IsDateTimeType(FColumnInfo[I].DataType) && V.index() == 3)
    return TDataValue(DateTimeToSQLText(std::get<double>(V), FColumnInfo[I].DataType));
  return V;
}

int TFDRdbmsDataSet::BindWhere(TFDStatement& St, int First, TRecId Id) const {
  int N = First;
  const auto R = static_cast<std::size_t>(Id);
  if (FSelectsRowId) {
    St.Bind(N++, TDataValue(FRowIds[R]));
  } else {
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (FColumnInfo[I].Key) St.Bind(N++, Bound(I, InternalGetValue(Id, static_cast<int>(I) + 1)));
  }
  St.Bind(N++, TDataValue(static_cast<int64_t>(StoredHash(Id))));
  return N;
}

void TFDRdbmsDataSet::CheckTextLength(std::size_t I, const TDataValue& V) const {
  const TColumn& C = FColumnInfo[I];
  if (C.Size <= 0 || V.index() != 4) return;
  const auto Length = static_cast<int64_t>(std::get<String>(V).size());
  if (Length > C.Size) DatabaseErrorFmt(FDConsts::STextTooLong, {C.Name, IntToStr(Length), IntToStr(C.Size)}, this);
}

TFDStatement& TFDRdbmsDataSet::Cached(const String& SQL) {
  // Statements prepared before the connection was closed and opened again belong to the old
  // database handle (kept alive by them until they go): prepare them again on the new one.
  if (!FStatements.empty() && sqlite3_db_handle(FStatements.begin()->second->Handle()) != FConnection->Handle())
    ForgetStatements();
  auto It = FStatements.find(SQL);
  if (It == FStatements.end()) It = FStatements.emplace(SQL, FConnection->Prepare(SQL)).first;
  It->second->Reset();
  return *It->second;
}

void TFDRdbmsDataSet::ForgetStatements() {
  FPlans.clear();
  FStatements.clear();
}

TFDStatement* TFDRdbmsDataSet::Planned(const std::string& Key) {
  auto It = FPlans.find(Key);
  if (It == FPlans.end()) return nullptr;
  if (sqlite3_db_handle(It->second->Handle()) != FConnection->Handle()) {
    ForgetStatements();
    return nullptr;
  }
  It->second->Reset();
  return It->second;
}

TFDStatement& TFDRdbmsDataSet::Plan(const std::string& Key, const String& SQL) {
  TFDStatement& St = Cached(SQL);
  FPlans[Key] = &St;
  return St;
}

void TFDRdbmsDataSet::StepOnce(const std::string& Key, const String& SQL) {
  TFDStatement* P = Planned(Key);
  TFDStatement& St = P ? *P : Plan(Key, SQL);
  while (St.Step()) {
  }
  St.Reset();
}

void TFDRdbmsDataSet::RunChange(TFDStatement& St, bool ExpectOne, const std::function<void()>& OnRow) {
  // A statement that fails or finds no row leaves the file unchanged, inside or outside a
  // transaction of the caller. One statement is undone whole by SQLite when it fails; only a
  // change that could reach more rows than one (a key that need not be unique) runs in a
  // savepoint of its own, to be undone when it does. Its statements stay prepared.
  sqlite3* Db = FConnection->Handle();
  const bool CallerTransaction = sqlite3_get_autocommit(Db) == 0;
  const bool Guard = ExpectOne && !FSelectsRowId && !FUpdateOptions->KeyFields().empty();
  if (Guard) StepOnce("S", u"SAVEPOINT fd_post");
  try {
    int Rows = 0;
    while (St.Step()) {
      ++Rows;
      if (OnRow) OnRow();
    }
    St.Reset();
    if (!OnRow) Rows = sqlite3_changes(Db);
    if (ExpectOne && Rows != 1) DatabaseErrorFmt(FDConsts::SRecordChanged, {FUpdateTable}, this);
    if (Guard) StepOnce("R", u"RELEASE fd_post");
  } catch (const std::exception&) {
    St.Reset();
    // The first error is the one reported: undoing the savepoint must not replace it. A full disk
    // or an I/O error may have made SQLite roll the whole transaction back already.
    if (sqlite3_get_autocommit(Db) == 0 && Guard) {
      try {
        StepOnce("B", u"ROLLBACK TO fd_post");
        StepOnce("R", u"RELEASE fd_post");
      } catch (const std::exception&) {
      }
      if (!CallerTransaction && sqlite3_get_autocommit(Db) == 0) {
        try {
          StepOnce("A", u"ROLLBACK");
        } catch (const std::exception&) {
        }
      }
    } else if (CallerTransaction && sqlite3_get_autocommit(Db) != 0) {
      // The caller's transaction is gone, and with it what was posted in it: the caller hears of
      // it with the first error.
      try {
        throw;
      } catch (const EFDDBEngineException& E) {
        FConnection->TransactionLost();
        throw EFDDBEngineException(FmtS(FDConsts::STransactionLost, {E.Message()}), E.ErrorCode(), E.Context());
      }
    }
    throw;
  }
}

std::vector<TDataValue> TFDRdbmsDataSet::KeyOf(int64_t RowId, const std::vector<TDataValue>& Values) const {
  std::vector<TDataValue> K;
  if (FSelectsRowId) {
    K.emplace_back(RowId);
    return K;
  }
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    if (FColumnInfo[I].Key) K.push_back(Values[I]);
  return K;
}

bool TFDRdbmsDataSet::PostedAhead() {
  // The row FCommand stands on, when it is one inserted here after the read began.
  std::vector<TDataValue>& K = FKeyRead;
  K.clear();
  if (FSelectsRowId) {
    K.emplace_back(static_cast<int64_t>(sqlite3_column_int64(FCommand->Handle(), 0)));
  } else {
    const int First = FSelectsRowId ? 1 : 0;
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (FColumnInfo[I].Key) K.push_back(FCommand->Column(static_cast<int>(I) + First, FColumnInfo[I].DataType));
  }
  if (K.size() == 1 && K[0].index() == 2 &&
      std::binary_search(FPostedIds.begin(), FPostedIds.end(), std::get<int64_t>(K[0])))
    return true;
  return !FPostedKeys.empty() && FPostedKeys.count(K) > 0;
}

void TFDRdbmsDataSet::RememberPosted(int64_t RowId, const std::vector<TDataValue>& Values) {
  // A key of one integer (the rowid, mostly) goes to a sorted list: new rows take increasing
  // ones, which join at its end.
  const TDataValue* Single = nullptr;
  int Keys = 0;
  for (std::size_t I = 0; I < FColumnInfo.size() && !FSelectsRowId; ++I)
    if (FColumnInfo[I].Key) {
      Single = &Values[I];
      ++Keys;
    }
  const bool ById = FSelectsRowId || (Keys == 1 && Single->index() == 2);
  if (!ById) {
    FPostedKeys.insert(KeyOf(RowId, Values));
    return;
  }
  const int64_t Id = FSelectsRowId ? RowId : std::get<int64_t>(*Single);
  if (FPostedIds.empty() || Id > FPostedIds.back()) {
    FPostedIds.push_back(Id);
    return;
  }
  auto It = std::lower_bound(FPostedIds.begin(), FPostedIds.end(), Id);
  if (It == FPostedIds.end() || *It != Id) FPostedIds.insert(It, Id);
}

void TFDRdbmsDataSet::KeepRowId(TRecId Id, int64_t RowId) {
  if (!FSelectsRowId) return;
  const auto R = static_cast<std::size_t>(Id);
  if (FRowIds.size() <= R) FRowIds.resize(R + 1);
  FRowIds[R] = RowId;
}

void TFDRdbmsDataSet::KeepHash(TRecId Id, uint64_t Hash) {
  const auto R = static_cast<std::size_t>(Id);
  if (FHashes.size() <= R) {
    FHashes.resize(R + 1);
    FHashKept.resize(R + 1);
  }
  FHashes[R] = Hash;
  FHashKept[R] = true;
}

void TFDRdbmsDataSet::DropHash(TRecId Id) {
  const auto R = static_cast<std::size_t>(Id);
  if (R < FHashKept.size()) FHashKept[R] = false;
}

uint64_t TFDRdbmsDataSet::StoredHash(TRecId Id) const {
  const auto R = static_cast<std::size_t>(Id);
  if (R < FHashKept.size() && FHashKept[R]) return FHashes[R];
  // The record holds each value as stored: integers, floats and texts of their columns' kinds.
  uint64_t H = fdsql::KStoredHashSeed;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I) {
    if (!FHashed[I]) continue;
    const TDataValue& V = InternalGetValue(Id, static_cast<int>(I) + 1);
    switch (V.index()) {
      case 2:
        H = fdsql::MixInt(H, std::get<int64_t>(V));
        break;
      case 3:
        H = fdsql::MixFloat(H, std::get<double>(V));
        break;
      case 4: {
        const std::string Utf8 = StringToUtf8(std::get<String>(V));
        H = fdsql::MixText(H, Utf8.data(), Utf8.size());
        break;
      }
      case 1:  // written as an integer
        H = fdsql::MixInt(H, std::get<bool>(V) ? 1 : 0);
        break;
      case 5: {
        const TBytes& B = std::get<TBytes>(V);
        H = fdsql::MixBlob(H, B.data(), B.size());
        break;
      }
      default:
        H = fdsql::MixNull(H);
        break;
    }
  }
  return H;
}

int TFDRdbmsDataSet::InternalAppendCount() const {
  // A new record can follow the rows read so far when the rows read later can be told from it by
  // their key; else every row is read first.
  if (FCommand && HasKey() && !ViewNeedsAllRecords()) return TFDDataSet::InternalViewCount();
  return InternalViewCount();
}

void TFDRdbmsDataSet::LearnInsertInfo() {
  TInsertInfo Info;
  Info.Learnt = true;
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
  TFDStatement& Cols = Cached(u"SELECT name, dflt_value IS NOT NULL OR hidden IN (2, 3) FROM pragma_table_xinfo(?)");
  Cols.Bind(1, TDataValue(FUpdateTable));
  while (Cols.Step()) {
    const String Name = std::get<String>(Cols.Column(0, ftWideString));
    const bool Own = sqlite3_column_int(Cols.Handle(), 1) != 0;
    // A column named like the rowid hides it: the rowid read above may have been that column.
    if (SameText(Name, u"rowid") || SameText(Name, u"oid") || SameText(Name, u"_rowid_")) Info.RowIds = false;
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (FColumnInfo[I].Updatable && SameText(FColumnInfo[I].Origin, Name)) {
        Info.OwnValue[I] = Own;
        Info.Alias[I] = SameText(Name, Alias);
      }
  }
  Cols.Reset();
  FInsertInfo = std::move(Info);
}

bool TFDRdbmsDataSet::StoredAsGiven(std::size_t I, const TDataValue& V) {
  // The column's affinity keeps the value's kind, and the record keeps it as its column's own
  // kind (so that it reads back the same, and gives back the stored form).
  const TColumn& C = FColumnInfo[I];
  if (Store().ColumnCount() != FColumnInfo.size()) return false;
  const TRecordStore::TKind Kind = Store().ColumnKind(I);
  switch (V.index()) {
    case 2:
      return Kind == TRecordStore::TKind::Int && dbi::IsIntegerType(C.DataType) &&
             (C.Affinity == TAffinity::Integer || C.Affinity == TAffinity::Numeric || C.Affinity == TAffinity::Blob);
    case 3:  // NaN is stored as null
      return Kind == TRecordStore::TKind::Float && dbi::IsFloatType(C.DataType) && !std::isnan(std::get<double>(V)) &&
             (C.Affinity == TAffinity::Real || C.Affinity == TAffinity::Blob);
    case 4: {
      if (Kind != TRecordStore::TKind::Text || !dbi::IsStringType(C.DataType) ||
          (C.Affinity != TAffinity::Text && C.Affinity != TAffinity::Blob))
        return false;
      // A lone surrogate is stored as U+FFFD: the record would not hold what the file does.
      for (Char Ch : std::get<String>(V))
        if (Ch >= 0xD800 && Ch <= 0xDFFF) return false;
      return true;
    }
    default:
      return false;
  }
}

bool TFDRdbmsDataSet::InsertKnown(std::vector<TDataValue>& Values, int64_t& RowId) {
  // The columns given; a text longer than its column takes is refused first.
  std::vector<std::size_t>& Used = FUsed;
  Used.clear();
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I) {
    if (!FColumnInfo[I].Updatable || IsNullValue(Values[I])) continue;
    CheckTextLength(I, Values[I]);
    Used.push_back(I);
  }
  // The new row is known when the table has rowids and every column it is found by is stored
  // as given, is the rowid's alias, or is left null with no value of its own.
  if (!FInsertInfo.Learnt) LearnInsertInfo();
  if (!FInsertInfo.RowIds || Used.empty()) return false;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I) {
    if (!FColumnInfo[I].Updatable) continue;
    if (IsNullValue(Values[I]) ? FInsertInfo.OwnValue[I] && !FInsertInfo.Alias[I] : !StoredAsGiven(I, Values[I]))
      return false;
  }
  // Inside the caller's transaction the statement takes a SELECT source that calls a function,
  // which makes SQLite keep a statement journal: a full database then undoes this insert alone,
  // not the whole transaction.
  sqlite3* Db = FConnection->Handle();
  const bool Journal = sqlite3_get_autocommit(Db) == 0;
  std::string Key(FColumnInfo.size() + 1, '0');
  Key[0] = Journal ? 'J' : 'K';
  for (std::size_t K : Used) Key[K + 1] = '1';
  TFDStatement* P = Planned(Key);
  if (!P) {
    String Cols, Marks;
    for (std::size_t K = 0; K < Used.size(); ++K) {
      Cols += (K ? u", " : u"") + QuoteSQLName(FColumnInfo[Used[K]].Origin);
      Marks += (K ? u", ?" : u"?") + IntToStr(static_cast<int64_t>(K) + 1);
    }
    P = &Plan(Key,
              u"INSERT INTO " + QuoteSQLName(FUpdateTable) + u" (" + Cols + u")" +
                  (Journal ? u" SELECT " + Marks + u" WHERE qv_statement_journal()" : u" VALUES (" + Marks + u")"));
  }
  TFDStatement& St = *P;
  for (std::size_t K = 0; K < Used.size(); ++K) St.Bind(static_cast<int>(K) + 1, Values[Used[K]]);
  RunChange(St, true, nullptr);
  RowId = sqlite3_last_insert_rowid(Db);
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    if (FInsertInfo.Alias[I] && IsNullValue(Values[I])) Values[I] = TDataValue(RowId);
  return true;
}

TRecId TFDRdbmsDataSet::InternalPost(const TRecordBuffer& Buf, bool Inserting) {
  CheckUpdatable(!Inserting);
  // A change could move a row ahead of the read still under way, which would give it again: the
  // rest is read first. An inserted row is told by its key when the read meets it.
  const bool PostAhead = Inserting && FCommand && HasKey();
  if (!PostAhead) FetchAll();
  std::vector<TDataValue> Values = Buf.Edit;
  Values.resize(FColumnInfo.size());
  TRecordBuffer Stored;  // what the records take; its values are set below
  Stored.Id = Buf.Id;
  Stored.Flag = Buf.Flag;
  Stored.InsertBefore = Buf.InsertBefore;
  int64_t RowId = 0;
  uint64_t Hash = 0;
  bool HashKnown = true;  // false: the record gives back the row's stored form
  if (Inserting && InsertKnown(Values, RowId)) {
    HashKnown = false;
    Stored.Edit = std::move(Values);
  } else if (Inserting) {
    // Columns left null take the table's defaults (and an integer primary key its next value);
    // the row comes back as stored.
    std::string Key(FColumnInfo.size() + 1, 'I');
    const std::vector<std::size_t>& Used = FUsed;
    for (std::size_t K : Used) Key[K + 1] = '1';
    TFDStatement* P = Planned(Key);
    if (!P) {
      String Cols, Marks, Back = FSelectsRowId ? u"rowid, " : u"";
      for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
        if (FColumnInfo[I].Updatable) Back += QuoteSQLName(FColumnInfo[I].Origin) + u", ";
      for (std::size_t K = 0; K < Used.size(); ++K) {
        Cols += (K ? u", " : u"") + QuoteSQLName(FColumnInfo[Used[K]].Origin);
        Marks += (K ? u", ?" : u"?") + IntToStr(static_cast<int64_t>(K) + 1);
      }
      P = &Plan(Key, u"INSERT INTO " + QuoteSQLName(FUpdateTable) +
                         (Used.empty() ? u" DEFAULT VALUES" : u" (" + Cols + u") VALUES (" + Marks + u")") +
                         u" RETURNING " + Back + StoredHashOf());
    }
    TFDStatement& St = *P;
    for (std::size_t K = 0; K < Used.size(); ++K) St.Bind(static_cast<int>(K) + 1, Bound(Used[K], Values[Used[K]]));
    std::vector<TDataValue> Back2 = Values;
    RunChange(St, true, [&] {
      sqlite3_stmt* H = St.Handle();
      int K = 0;
      if (FSelectsRowId) RowId = sqlite3_column_int64(H, K++);
      for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
        if (FColumnInfo[I].Updatable) Back2[I] = St.Column(K++, FColumnInfo[I].DataType);
      Hash = static_cast<uint64_t>(sqlite3_column_int64(H, K));
    });
    Stored.Edit = std::move(Back2);
  } else {
    // Only the columns that changed are written: the others keep their stored form.
    std::string Key(FColumnInfo.size() + 1, 'U');
    std::vector<std::size_t>& Changed = FUsed;
    Changed.clear();
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I) {
      const bool Write =
          FColumnInfo[I].Updatable && !(Values[I] == InternalGetValue(Buf.Id, static_cast<int>(I) + 1));
      Key[I + 1] = Write ? '1' : '0';
      if (!Write) continue;
      CheckTextLength(I, Values[I]);
      Changed.push_back(I);
    }
    // Outside a transaction of the caller, a row whose record gives back its stored form and
    // whose new values are stored as given is written without reading it back: its record tells
    // its stored form still. Inside one, RETURNING keeps a statement journal (a full database
    // undoes this post alone).
    const auto R = static_cast<std::size_t>(Buf.Id);
    const bool WasKept = R < FHashKept.size() && FHashKept[R];
    bool Known = !Changed.empty() && !WasKept && sqlite3_get_autocommit(FConnection->Handle()) != 0;
    for (std::size_t K = 0; K < Changed.size() && Known; ++K)
      Known = IsNullValue(Values[Changed[K]]) || StoredAsGiven(Changed[K], Values[Changed[K]]);
    if (Changed.empty()) {
      HashKnown = WasKept;
      if (WasKept) Hash = FHashes[R];
    } else if (Known) {
      Key[0] = 'V';
      TFDStatement* P = Planned(Key);
      if (!P) {
        String Set;
        for (std::size_t K = 0; K < Changed.size(); ++K)
          Set += (K ? u", " : u"") + QuoteSQLName(FColumnInfo[Changed[K]].Origin) + u" = ?" +
                 IntToStr(static_cast<int64_t>(K) + 1);
        P = &Plan(Key, u"UPDATE " + QuoteSQLName(FUpdateTable) + u" SET " + Set +
                           WhereRead(static_cast<int>(Changed.size()) + 1));
      }
      TFDStatement& St = *P;
      for (std::size_t K = 0; K < Changed.size(); ++K) St.Bind(static_cast<int>(K) + 1, Values[Changed[K]]);
      BindWhere(St, static_cast<int>(Changed.size()) + 1, Buf.Id);
      RunChange(St, true, nullptr);
      HashKnown = false;
    } else {
      TFDStatement* P = Planned(Key);
      if (!P) {
        String Set;
        for (std::size_t K = 0; K < Changed.size(); ++K)
          Set += (K ? u", " : u"") + QuoteSQLName(FColumnInfo[Changed[K]].Origin) + u" = ?" +
                 IntToStr(static_cast<int64_t>(K) + 1);
        P = &Plan(Key, u"UPDATE " + QuoteSQLName(FUpdateTable) + u" SET " + Set +
                           WhereRead(static_cast<int>(Changed.size()) + 1) + u" RETURNING " + StoredHashOf());
      }
      TFDStatement& St = *P;
      for (std::size_t K = 0; K < Changed.size(); ++K)
        St.Bind(static_cast<int>(K) + 1, Bound(Changed[K], Values[Changed[K]]));
      BindWhere(St, static_cast<int>(Changed.size()) + 1, Buf.Id);
      RunChange(St, true, [&] { Hash = static_cast<uint64_t>(sqlite3_column_int64(St.Handle(), 0)); });
    }
    if (FSelectsRowId) RowId = FRowIds[static_cast<std::size_t>(Buf.Id)];
    Stored.Edit = Values;
    if (!Changed.empty()) LogUndo(TUndo::TKind::Update, Buf.Id);
  }
  TRecId Id = TFDDataSet::InternalPost(Stored, Inserting);
  if (Inserting) LogUndo(TUndo::TKind::Insert, Id);
  if (HashKnown) KeepHash(Id, Hash);
  else DropHash(Id);
  KeepRowId(Id, RowId);
  if (Inserting && FCommand) RememberPosted(RowId, Stored.Edit);
  return Id;
}

void TFDRdbmsDataSet::InternalDelete(TRecId Id) {
  CheckUpdatable(true);
  FetchAll();
  TFDStatement* P = Planned("D");
  TFDStatement& St = P ? *P : Plan("D", u"DELETE FROM " + QuoteSQLName(FUpdateTable) + WhereRead(1));
  BindWhere(St, 1, Id);
  RunChange(St, true, nullptr);
  LogUndo(TUndo::TKind::Delete, Id);
  TFDDataSet::InternalDelete(Id);
}

void TFDRdbmsDataSet::LogUndo(TUndo::TKind Kind, TRecId Id) {
  // Called once the change is in the database, before the records take it. Outside a
  // transaction of the caller the change is in the file for good.
  if (sqlite3_get_autocommit(FConnection->Handle()) != 0) {
    FUndo.clear();
    return;
  }
  if (FUndoSerial != FConnection->TransactionSerial()) FUndo.clear();
  FUndoSerial = FConnection->TransactionSerial();
  TUndo U{Kind, Id, {}, 0, 0};
  if (Kind != TUndo::TKind::Insert) {
    const auto R = static_cast<std::size_t>(Id);
    for (int F = 1; F <= static_cast<int>(FColumnInfo.size()); ++F) U.Values.push_back(InternalGetValue(Id, F));
    U.Hash = StoredHash(Id);
    if (FSelectsRowId) U.RowId = FRowIds[R];
  }
  FUndo.push_back(std::move(U));
}

void TFDRdbmsDataSet::UndoTransaction() {
  if (!Active()) return;
  std::vector<TUndo> Undo;
  if (FUndoSerial + 1 == FConnection->TransactionSerial()) Undo.swap(FUndo);  // ended by the rollback alone
  FUndo.clear();
  std::map<TRecId, TRecId> Moved;  // deleted records put back under a new identity
  auto Now = [&](TRecId Id) {
    auto It = Moved.find(Id);
    return It == Moved.end() ? Id : It->second;
  };
  for (auto It = Undo.rbegin(); It != Undo.rend(); ++It) {
    TRecordBuffer B;
    B.Id = Now(It->Id);
    B.Edit = It->Values;
    switch (It->Kind) {
      case TUndo::TKind::Update:
        TFDDataSet::InternalPost(B, false);
        KeepHash(B.Id, It->Hash);
        KeepRowId(B.Id, It->RowId);
        break;
      case TUndo::TKind::Insert:
        TFDDataSet::InternalDelete(B.Id);
        break;
      case TUndo::TKind::Delete: {
        B.InsertBefore = -1;
        TRecId Id = TFDDataSet::InternalPost(B, true);
        KeepHash(Id, It->Hash);
        KeepRowId(Id, It->RowId);
        Moved[It->Id] = Id;
        break;
      }
    }
  }
  // The rollback ended the read under way: it runs again, past the rows read already.
  FPostedKeys.clear();
  FPostedIds.clear();
  if (FCommand) {
    FCommand->Reset();
    FRowPending = FRowsDone = false;
    for (int K = 0; K < FFetched; ++K) {
      StepAhead();
      if (!FRowPending) break;
      FRowPending = false;
    }
  }
  if (State() == dsBrowse) Resync(false, false);
  else DataEvent(deDataSetChange, 0);
}

// --- the query ---------------------------------------------------------------------------------
TFDQuery::TFDQuery(TComponent* AOwner) : TFDRdbmsDataSet(AOwner) {
  FSQL.Create();
  FSQL->OnChange = [this](TObject*) { SQLChanged(); };
}

TFDQuery::~TFDQuery() = default;

String TFDQuery::CommandText() const { return FSQL->Text(); }

void TFDQuery::SQLChanged() {
  // A new statement: the data set closes, and its parameters follow the statement's, keeping
  // the values of those that stay.
  if (Active()) Close();
  TParams* Old = Create<TParams>();
  Old->Assign(Params());
  Params()->Clear();
  for (const String& Name : SQLParamNames(FSQL->Text())) {
    TParam* P = Params()->AddParameter();
    P->SetName(Name);
    P->SetParamType(ptInput);
    if (TParam* Was = Old->FindParam(Name)) P->Assign(Was);
  }
  Old->Free();
}

void TFDQuery::Open(const String& SQLText) {
  FSQL->SetText(SQLText);
  TDataSet::Open();
}

void TFDQuery::ExecSQL() {
  CheckConnection();
  if (Trim(CommandText()).empty()) DatabaseError(FDConsts::SCommandEmpty, this);
  FRowsAffected = Connection()->ExecSQL(CommandText(), Params());
}

// --- the table ---------------------------------------------------------------------------------
void TFDTable::SetTableName(const String& Value) {
  if (Value == FTableName) return;
  CheckInactive();
  FTableName = Value;
}

String TFDTable::CommandText() const {
  return FSelectsRowId ? u"SELECT rowid, * FROM " + QuoteSQLName(FTableName)
                       : u"SELECT * FROM " + QuoteSQLName(FTableName);
}

void TFDTable::InternalInitFieldDefs() {
  // Without a primary key the rowid finds a row: it is read first, as a column not shown.
  CheckConnection();
  auto Info = Connection()->Prepare(u"SELECT count(*), sum(pk > 0) FROM pragma_table_info(?1)");
  Info->Bind(1, TDataValue(FTableName));
  FSelectsRowId =
      Info->Step() && sqlite3_column_int64(Info->Handle(), 0) > 0 && sqlite3_column_int64(Info->Handle(), 1) == 0;
  TFDRdbmsDataSet::InternalInitFieldDefs();
}

void TFDTable::InternalOpen() {
  ReadIndexDefs();
  TFDRdbmsDataSet::InternalOpen();
}

void TFDTable::ReadIndexDefs() {
  // The table's indexes as index definitions, so that an order can be chosen by index name.
  IndexDefs()->Clear();
  auto List = Connection()->Prepare(u"SELECT name, \"unique\", origin FROM pragma_index_list(?1)");
  List->Bind(1, TDataValue(FTableName));
  while (List->Step()) {
    String Name = std::get<String>(List->Column(0, ftWideString));
    bool Unique = std::get<int64_t>(List->Column(1, ftInteger)) != 0;
    bool Primary = std::get<String>(List->Column(2, ftWideString)) == u"pk";
    auto Cols = Connection()->Prepare(u"SELECT name, desc FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno");
    Cols->Bind(1, TDataValue(Name));
    String Fields, Desc;
    while (Cols->Step()) {
      TDataValue N = Cols->Column(0, ftWideString);
      if (IsNullValue(N)) continue;  // an expression
      String F = std::get<String>(N);
      Fields += (Fields.empty() ? u"" : u";") + F;
      if (std::get<int64_t>(Cols->Column(1, ftInteger)) != 0) Desc += (Desc.empty() ? u"" : u";") + F;
    }
    if (Fields.empty()) continue;
    TIndexOptions Options;
    if (Unique) Options += ixUnique;
    if (Primary) Options += ixPrimary;
    TIndexDef* D = IndexDefs()->Add(Name, Fields, Options);
    if (!Desc.empty()) D->SetDescFields(Desc);
  }
}

}  // namespace fmx
