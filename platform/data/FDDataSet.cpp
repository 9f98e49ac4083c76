// TFDRdbmsDataSet's set-up, open and close, and the statements it keeps prepared; TFDQuery and
// TFDTable. Reading rows is in FDRead.cpp, describing the table in FDTableFacts.cpp, posting in
// FDPost.cpp and the undo of a transaction SQLite ends in FDUndo.cpp.
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

#include "platform/data/DbInternal.h"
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
  // What a failed post owes runs first: the read must not meet its change.
  if (FConnection->Connected()) FConnection->Settle();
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
  FResume = false;
  FNullKeys = FSkipRows = 0;
  FUndo.clear();  // the records it names are gone
  // Every record held is read from here on: a rollback to any savepoint set before drops them.
  FRead = {};
  for (TSavepointMark& M : FMarks) M = {M.Id, 0, {}};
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

void TFDRdbmsDataSet::InternalRefresh() {
  // Reads the rows again, as far as they were read before.
  int Had = FFetched;
  Execute();
  ResetRows();
  TFDDataSet::InternalOpen();
  FetchUntil(Had);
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
