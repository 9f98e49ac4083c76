// TFDConnection and TFDStatement over the SQLite C library.
#include "platform/data/FDConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/data/DbInternal.h"
#include "platform/data/FDDataSet.h"
#include "platform/data/FDFunctions.h"
#include "platform/data/FDStoredNumbers.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS(TFDConnection, [](auto& C) {
  C.Prop(u"Params", &TFDConnection::Params, &TFDConnection::SetParams);
  C.Prop(u"Connected", &TFDConnection::Connected, &TFDConnection::SetConnected).Default(false);
})

namespace {

String FromUtf8(const char* S) { return S ? Utf8ToString(S) : String(); }

// What an extended result code tells beyond its primary code's message, where it tells more.
const char* ExtendedNote(int Extended) {
  switch (Extended) {
    case SQLITE_BUSY_SNAPSHOT:
      return "stale snapshot: another connection wrote to the database after this connection's read began";
    case SQLITE_BUSY_RECOVERY:
      return "another connection is recovering the write-ahead log";
    case SQLITE_READONLY_DBMOVED:
      return "the database file was moved or deleted while open";
    case SQLITE_READONLY_RECOVERY:
      return "the write-ahead log needs a recovery this connection cannot make";
    case SQLITE_READONLY_CANTLOCK:
      return "the write-ahead log's shared memory cannot be locked";
    case SQLITE_READONLY_ROLLBACK:
      return "a journal left behind needs rolling back, which this connection cannot do";
    case SQLITE_IOERR_READ:
      return "reading the file failed";
    case SQLITE_IOERR_SHORT_READ:
      return "the file is shorter than it should be";
    case SQLITE_IOERR_WRITE:
      return "writing the file failed";
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
      return "flushing the file to the disk failed";
    case SQLITE_IOERR_TRUNCATE:
      return "truncating the file failed";
    case SQLITE_IOERR_LOCK:
    case SQLITE_IOERR_RDLOCK:
    case SQLITE_IOERR_UNLOCK:
      return "locking the file failed";
    case SQLITE_IOERR_DELETE:
      return "deleting the journal failed";
    case SQLITE_CANTOPEN_ISDIR:
      return "the path names a folder";
    default:
      return nullptr;
  }
}

// SQLite's message for the error Code that the last call on Db answered, and what its extended
// code tells beyond it.
String EngineMessage(sqlite3* Db, int Code, int* Extended = nullptr) {
  const char* M = Db ? sqlite3_errmsg(Db) : nullptr;
  String Msg = FromUtf8(M ? M : sqlite3_errstr(Code));
  const int Ext = Db ? sqlite3_extended_errcode(Db) : Code;
  if ((Ext & 0xFF) != (Code & 0xFF)) return Msg;  // the connection's last error is another one
  if (Extended) *Extended = Ext;
  if (const char* Note = ExtendedNote(Ext)) Msg += u" (" + FromUtf8(Note) + u")";
  return Msg;
}

}  // namespace

[[noreturn]] void RaiseEngineError(sqlite3* Db, int Code, const String& Context) {
  String Stmt = Trim(Context);  // a statement from a list of lines ends in a line break
  int Extended = Code;
  String Msg = FmtS(FDConsts::SStatementError, {EngineMessage(Db, Code, &Extended), Stmt});
  throw EFDDBEngineException(Msg, Code & 0xFF, Stmt, Extended);
}

// --- dates as texts ----------------------------------------------------------------------------
String DateTimeToSQLText(TDateTime V, TFieldType DataType) {
  if (DataType == ftDate) return FormatDateTime(u"yyyy-mm-dd", V);
  if (DataType == ftTime) return FormatDateTime(u"hh:nn:ss", V);
  Word H, M, S, Ms;
  DecodeTime(V, H, M, S, Ms);
  return FormatDateTime(Ms ? u"yyyy-mm-dd hh:nn:ss.zzz" : u"yyyy-mm-dd hh:nn:ss", V);
}

bool SQLTextToDateTime(const String& S, TDateTime& V) {
  // YYYY-MM-DD, optionally followed by " " or "T" and HH:MM[:SS[.fff]]; or a time alone.
  auto Num = [&](std::size_t Pos, std::size_t Len, int& Out) {
    if (Pos + Len > S.size()) return false;
    Out = 0;
    for (std::size_t I = Pos; I < Pos + Len; ++I) {
      if (S[I] < u'0' || S[I] > u'9') return false;
      Out = Out * 10 + (S[I] - u'0');
    }
    return true;
  };
  int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, Se = 0, Ms = 0;
  std::size_t P = 0;
  TDateTime Date = 0;
  if (S.size() >= 10 && S[4] == u'-' && S[7] == u'-') {
    if (!Num(0, 4, Y) || !Num(5, 2, Mo) || !Num(8, 2, D)) return false;
    if (!TryEncodeDate(static_cast<Word>(Y), static_cast<Word>(Mo), static_cast<Word>(D), Date)) return false;
    P = 10;
    if (P == S.size()) {
      V = Date;
      return true;
    }
    if (S[P] != u' ' && S[P] != u'T') return false;
    ++P;
  }
  if (!Num(P, 2, H) || P + 2 >= S.size() || S[P + 2] != u':' || !Num(P + 3, 2, Mi)) return false;
  P += 5;
  if (P < S.size() && S[P] == u':') {
    if (!Num(P + 1, 2, Se)) return false;
    P += 3;
    if (P < S.size() && S[P] == u'.') {
      std::size_t Q = P + 1;
      int Digits = 0;
      while (Q < S.size() && S[Q] >= u'0' && S[Q] <= u'9') {
        if (Digits < 3) Ms = Ms * 10 + (S[Q] - u'0');
        ++Digits;
        ++Q;
      }
      for (int K = Digits; K < 3; ++K) Ms *= 10;
      P = Q;
    }
  }
  if (P != S.size()) return false;
  TDateTime Time;
  if (!TryEncodeTime(static_cast<Word>(H), static_cast<Word>(Mi), static_cast<Word>(Se), static_cast<Word>(Ms), Time))
    return false;
  V = Date + (Date < 0 ? -Time : Time);
  return true;
}

// --- statements --------------------------------------------------------------------------------
TFDStatement::TFDStatement(sqlite3* Db, const String& SQL) : FDb(Db), FSQL(SQL) {
  std::string Text = StringToUtf8(SQL);
  const char* Tail = nullptr;
  int Rc = sqlite3_prepare_v2(Db, Text.c_str(), static_cast<int>(Text.size()), &FStmt, &Tail);
  if (Rc != SQLITE_OK) {
    sqlite3_finalize(FStmt);
    FStmt = nullptr;
    RaiseEngineError(Db, Rc, SQL);
  }
  if (Tail) {
    FTail = Utf8ToString(Tail);
    FHasTail = !Trim(FTail).empty();
  }
}

TFDStatement::~TFDStatement() { sqlite3_finalize(FStmt); }

void TFDStatement::Raise(int Code) const { RaiseEngineError(FDb, Code, FSQL); }

void TFDStatement::Bind(int Index, const TDataValue& V) {
  if (!FStmt) return;
  int Rc = SQLITE_OK;
  switch (V.index()) {
    case 0:
      Rc = sqlite3_bind_null(FStmt, Index);
      break;
    case 1:
      Rc = sqlite3_bind_int64(FStmt, Index, std::get<bool>(V) ? 1 : 0);
      break;
    case 2:
      Rc = sqlite3_bind_int64(FStmt, Index, std::get<int64_t>(V));
      break;
    case 3:
      Rc = sqlite3_bind_double(FStmt, Index, std::get<double>(V));
      break;
    case 4: {
      // As UTF-8 made here, the same bytes a record's text gives when its stored form is worked out
      // again (see qv_stored_hash).
      const String& S = std::get<String>(V);
      Char Any = 0;
      for (Char C : S) Any |= C;
      if (Any < 0x80) {
        FText.resize(S.size());
        for (std::size_t I = 0; I < S.size(); ++I) FText[I] = static_cast<char>(S[I]);
      } else {
        FText = StringToUtf8(S);
      }
      Rc = sqlite3_bind_text(FStmt, Index, FText.data(), static_cast<int>(FText.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const TBytes& B = std::get<TBytes>(V);
      Rc = sqlite3_bind_blob(FStmt, Index, B.data(), static_cast<int>(B.size()), SQLITE_TRANSIENT);
      break;
    }
  }
  if (Rc != SQLITE_OK) Raise(Rc);
}

void TFDStatement::Bind(int Index, const Variant& V) {
  if (V.IsNull() || V.IsEmpty()) Bind(Index, TDataValue());
  else if (V.VarType() == varBoolean) Bind(Index, TDataValue(V.AsBoolean()));
  else if (V.VarType() == varDate) Bind(Index, TDataValue(DateTimeToSQLText(V.AsDateTime(), ftDateTime)));
  else if (V.IsOrdinal()) Bind(Index, TDataValue(V.AsInt64()));
  else if (V.IsFloat()) Bind(Index, TDataValue(V.AsDouble()));
  else Bind(Index, TDataValue(V.AsString()));
}

void TFDStatement::BindParams(const TParams* Params) {
  if (!FStmt) return;
  int N = sqlite3_bind_parameter_count(FStmt);
  for (int I = 1; I <= N; ++I) {
    const char* Name = sqlite3_bind_parameter_name(FStmt, I);
    TParam* P = nullptr;
    if (Name && Params && (Name[0] == ':' || Name[0] == '@' || Name[0] == '$'))
      P = Params->FindParam(Utf8ToString(Name + 1));
    else if (!Name && Params && I <= Params->Count()) P = Params->Items(I - 1);
    if (!P) {
      if (Name) DatabaseErrorFmt(DBConsts::SParameterNotFound, {Utf8ToString(Name + 1)});
      Bind(I, TDataValue());
      continue;
    }
    Variant V = P->Value();
    TFieldType T = P->DataType();
    if (!V.IsNull() && !V.IsEmpty() && dbi::IsDateTimeType(T))
      Bind(I, TDataValue(DateTimeToSQLText(V.AsDateTime(), T)));
    else Bind(I, V);
  }
}

bool TFDStatement::Step() {
  if (!FStmt) return false;
  int Rc = sqlite3_step(FStmt);
  if (Rc == SQLITE_ROW) return true;
  if (Rc == SQLITE_DONE) return false;
  StepFailed(Rc);
}

void TFDStatement::StepFailed(int Code) {
  sqlite3_reset(FStmt);
  Raise(Code);
}

void TFDStatement::Reset() {
  if (FStmt) sqlite3_reset(FStmt);
}

int TFDStatement::ColumnCount() const { return FStmt ? sqlite3_column_count(FStmt) : 0; }

void TFDStatement::ColumnInto(int Index, TFieldType T, TDataValue& Out) const {
  const unsigned char* P;
  if ((dbi::IsStringType(T) || T == ftMemo || T == ftWideMemo || T == ftFmtMemo) &&
      (P = sqlite3_column_text(FStmt, Index)) != nullptr) {  // no text only for null
    // Texts in ASCII widen in place, into the capacity Out already has; others convert.
    auto N = static_cast<std::size_t>(sqlite3_column_bytes(FStmt, Index));
    uint8_t Any = 0;
    for (std::size_t I = 0; I < N; ++I) Any |= P[I];
    if (Any < 0x80) {
      String* S = std::get_if<String>(&Out);
      if (!S) {
        Out = String();
        S = &std::get<String>(Out);
      }
      S->resize(N);
      Char* D = S->data();
      for (std::size_t I = 0; I < N; ++I) D[I] = P[I];
      return;
    }
  }
  Out = Column(Index, T);
}

TDataValue TFDStatement::Column(int Index, TFieldType T) const {
  int Kind = sqlite3_column_type(FStmt, Index);
  if (Kind == SQLITE_NULL) return TDataValue();
  if (dbi::IsStringType(T) || T == ftMemo || T == ftWideMemo || T == ftFmtMemo) {
    const void* P = sqlite3_column_text16(FStmt, Index);
    int Bytes = sqlite3_column_bytes16(FStmt, Index);
    return String(static_cast<const char16_t*>(P), static_cast<std::size_t>(Bytes) / sizeof(char16_t));
  }
  if (dbi::IsBlobType(T) || T == ftBytes || T == ftVarBytes) {
    const auto* P = static_cast<const uint8_t*>(sqlite3_column_blob(FStmt, Index));
    int Bytes = sqlite3_column_bytes(FStmt, Index);
    return TBytes(P, P + Bytes);
  }
  if (T == ftBoolean) {
    // A word for true or false, or a whole number (0 false, any other true); anything else (a
    // fraction, another text, a blob) is no Boolean and reads as no value.
    if (Kind == SQLITE_TEXT) {
      String S = UpperCase(FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, Index))));
      if (S == u"TRUE" || S == u"T" || S == u"Y" || S == u"YES" || S == u"1") return true;
      if (S == u"FALSE" || S == u"F" || S == u"N" || S == u"NO" || S == u"0") return false;
      return TDataValue();
    }
    if (Kind == SQLITE_INTEGER) return sqlite3_column_int64(FStmt, Index) != 0;
    if (Kind == SQLITE_FLOAT) {
      const double D = sqlite3_column_double(FStmt, Index);
      if (D == std::trunc(D)) return D != 0;
    }
    return TDataValue();
  }
  // A number or date column shows the value the file holds, or none (see FDStoredNumbers.h).
  if (dbi::IsDateTimeType(T)) {
    TDateTime V;
    bool Valid = false;
    if (Kind == SQLITE_TEXT)
      Valid = SQLTextToDateTime(FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, Index))), V);
    else if (Kind == SQLITE_INTEGER)  // Unix time, in seconds
      Valid =
          fdread::LinearDaysToDateTime(static_cast<double>(sqlite3_column_int64(FStmt, Index)) / 86400.0 + 25569.0, V);
    else if (Kind == SQLITE_FLOAT)  // a Julian day number
      Valid = fdread::LinearDaysToDateTime(sqlite3_column_double(FStmt, Index) - 2415018.5, V);
    return Valid ? TDataValue(V) : TDataValue();
  }
  if (dbi::IsIntegerType(T)) {
    if (Kind == SQLITE_INTEGER) return static_cast<int64_t>(sqlite3_column_int64(FStmt, Index));
    int64_t V;
    if (Kind == SQLITE_FLOAT && fdread::WholeInt64(sqlite3_column_double(FStmt, Index), V)) return V;
    return TDataValue();  // a fraction, a number past 64 bits, a text, a blob
  }
  if (dbi::IsFloatType(T)) {
    if (Kind == SQLITE_FLOAT) return sqlite3_column_double(FStmt, Index);
    double V;
    if (Kind == SQLITE_INTEGER && fdread::ExactDouble(sqlite3_column_int64(FStmt, Index), V)) return V;
    return TDataValue();  // an integer no double holds, a text, a blob
  }
  // A column of no declared type keeps the value's own kind.
  switch (Kind) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(FStmt, Index));
    case SQLITE_FLOAT:
      return sqlite3_column_double(FStmt, Index);
    case SQLITE_BLOB: {
      const auto* P = static_cast<const uint8_t*>(sqlite3_column_blob(FStmt, Index));
      return TBytes(P, P + sqlite3_column_bytes(FStmt, Index));
    }
    default:
      return FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, Index)));
  }
}

// --- the connection ----------------------------------------------------------------------------
TFDConnection::TFDConnection(TComponent* AOwner) : TCustomConnection(AOwner) {
  FParams.Create();
  FParams->Add(u"DriverID=SQLite");
}

TFDConnection::~TFDConnection() { DoDisconnect(); }

void TFDConnection::BeforeDestruction() {
  Destroying();
  SetConnected(false);
  TCustomConnection::BeforeDestruction();
}

String TFDConnection::Database() const { return FParams->Values(u"Database"); }

void TFDConnection::SetDatabase(const String& Path) {
  if (Path == Database()) return;
  SetConnected(false);
  FParams->SetValues(u"Database", Path);
}

void TFDConnection::SetConnected(bool Value) {
  if (Value == Connected()) return;
  if (IsLoading()) return;
  if (Value) DoConnect();
  else {
    // Data sets on this connection close first, and their statements go: they belong to it.
    for (TDataSet* D : std::vector<TDataSet*>(FClients)) {
      if (auto* R = dynamic_cast<TFDRdbmsDataSet*>(D)) R->ReleaseStatements();
      else D->Close();
    }
    DoDisconnect();
  }
  TCustomConnection::SetConnected(Value);
}

void TFDConnection::SetBusyTimeout(int Value) {
  FBusyTimeout = std::max(0, Value);
  if (FDb) sqlite3_busy_timeout(FDb, FBusyTimeout);
}

void TFDConnection::DoConnect() {
  String Path = Database();
  if (Path.empty()) DatabaseError(FDConsts::SNoDatabase, this);
  // A connection and its data sets are used from one thread at a time, as every component is, so
  // SQLite's per-call locking of the connection is left out.
  int Flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
  sqlite3* Db = nullptr;
  int Rc = sqlite3_open_v2(StringToUtf8(Path).c_str(), &Db, Flags, nullptr);
  auto Fail = [&](int Code) {
    String Msg = FmtS(FDConsts::SCannotOpen, {Path, EngineMessage(Db, Code)});
    sqlite3_close(Db);
    throw EFDDBEngineException(Msg, Code & 0xFF, Path);
  };
  if (Rc != SQLITE_OK) Fail(Rc);
  sqlite3_extended_result_codes(Db, 0);
  sqlite3_busy_timeout(Db, FBusyTimeout);
  Rc = fdsql::RegisterFunctions(Db);
  if (Rc != SQLITE_OK) Fail(Rc);
  sqlite3_commit_hook(
      Db,
      [](void* Ends) {
        ++static_cast<TEnds*>(Ends)->Serial;
        return 0;
      },
      &FEnds);
  sqlite3_rollback_hook(
      Db,
      [](void* Ends) {
        ++static_cast<TEnds*>(Ends)->Serial;
        ++static_cast<TEnds*>(Ends)->Rollbacks;
      },
      &FEnds);
  // The file is read lazily: reading the schema tells a database from another file now.
  Rc = sqlite3_exec(Db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (Rc != SQLITE_OK) Fail(Rc);
  FDb = Db;
}

void TFDConnection::DoDisconnect() {
  if (!FDb) return;
  for (auto& St : FPostStatements) St.reset();
  // Closing rolls back a transaction left open, and with it what a failed post owed.
  sqlite3_close_v2(FDb);
  FDb = nullptr;
  FSavepoints.clear();
  FOwed = TOwed::None;
}

void TFDConnection::CheckConnected() {
  if (!FDb) SetConnected(true);
}

std::unique_ptr<TFDStatement> TFDConnection::Prepare(const String& SQL) {
  CheckConnected();
  Settle();
  return std::make_unique<TFDStatement>(FDb, SQL);
}

void TFDConnection::RegisterClient(TDataSet* DataSet, bool Add) {
  auto It = std::find(FClients.begin(), FClients.end(), DataSet);
  if (Add && It == FClients.end()) FClients.push_back(DataSet);
  if (!Add && It != FClients.end()) FClients.erase(It);
}

void TFDConnection::TransactionLost(uint64_t Serial) {
  // Every data set hears of it, and the loss stays the error reported: a data set that fails to
  // show its records again (a read failing) does not stop the others or replace that error.
  for (TDataSet* D : std::vector<TDataSet*>(FClients))
    if (auto* R = dynamic_cast<TFDRdbmsDataSet*>(D)) {
      try {
        R->UndoTransaction(Serial);
      } catch (const std::exception&) {
      }
    }
}

void TFDConnection::ReleaseReads() {
  for (TDataSet* D : std::vector<TDataSet*>(FClients))
    if (auto* R = dynamic_cast<TFDRdbmsDataSet*>(D)) R->ReleaseRead();
}

bool TFDConnection::RolledBack(bool Was, uint64_t Serial, uint64_t Rollbacks) {
  // A transaction that ended while a rollback was counted was rolled back: by ROLLBACK, or by
  // SQLite after a failed COMMIT, a full disk, an I/O error or an interrupted write. One that
  // ended without (a COMMIT, one that SQLite answered an interrupt after) was committed.
  if (!Was || TransactionOpen() || FEnds.Rollbacks == Rollbacks) return false;
  TransactionLost(Serial);
  return true;
}

void TFDConnection::Watched(const std::function<void()>& Run) {
  const bool Was = TransactionOpen();
  const TEnds Before = FEnds;
  try {
    Run();
  } catch (const EFDDBEngineException& E) {
    if (!RolledBack(Was, Before.Serial, Before.Rollbacks)) throw;
    throw EFDDBEngineException(FmtS(FDConsts::STransactionLost, {E.Message()}), E.ErrorCode(), E.Context(),
                               E.ExtendedCode());
  }
  RolledBack(Was, Before.Serial, Before.Rollbacks);
}

void TFDConnection::Exec(const String& SQL) {
  TFDStatement St(FDb, SQL);
  RunWatched(St);
}

void TFDConnection::StartTransaction() {
  CheckConnected();
  Settle();
  Exec(u"BEGIN");
}

void TFDConnection::Commit() {
  // What a failed post owes runs first: the failed change is never committed.
  Settle();
  if (!InTransaction()) DatabaseError(FDConsts::SNoTransaction, this);
  Exec(u"COMMIT");
}

void TFDConnection::Rollback() {
  Settle();
  if (!InTransaction()) DatabaseError(FDConsts::SNoTransaction, this);
  Exec(u"ROLLBACK");
}

bool TFDConnection::TransactionOpen() const { return FDb && sqlite3_get_autocommit(FDb) == 0; }

bool TFDConnection::InTransaction() const { return TransactionOpen() && FOwed != TOwed::Rollback; }

int TFDConnection::ExecSQL(const String& SQL, const TParams* Params) {
  CheckConnected();
  Settle();
  int Changed = 0;
  String Rest = SQL;
  do {
    TFDStatement St(FDb, Rest);
    St.BindParams(Params);
    RunWatched(St);
    if (sqlite3_stmt_readonly(St.Handle()) == 0) Changed = sqlite3_changes(FDb);
    Rest = St.Tail();
  } while (!Trim(Rest).empty());
  return Changed;
}

int TFDConnection::ExecSQL(const String& SQL, std::initializer_list<Variant> Values) {
  CheckConnected();
  Settle();
  TFDStatement St(FDb, SQL);
  if (St.HasTail()) DatabaseErrorFmt(FDConsts::SOneStatement, {SQL}, this);
  int I = 1;
  for (const Variant& V : Values) St.Bind(I++, V);
  RunWatched(St);
  return sqlite3_changes(FDb);
}

Variant TFDConnection::ExecSQLScalar(const String& SQL, std::initializer_list<Variant> Values) {
  CheckConnected();
  Settle();
  TFDStatement St(FDb, SQL);
  int I = 1;
  for (const Variant& V : Values) St.Bind(I++, V);
  // Watched as ExecSQL is: a ROLLBACK or a savepoint run here reaches the data sets as well.
  if (!RunWatched(St, true)) return Null();
  return dbi::ToVariant(St.Column(0, ftUnknown), ftUnknown);
}

}  // namespace fmx
