// TFDRdbmsDataSet: edits, inserts and deletes posted back to the update table through prepared
// statements that find the row by its key and its stored form.
//
// How a post goes is decided in PlanPost, from the table's facts (LearnFacts), the values and
// whether the caller holds a transaction:
// - Known: the row as stored holds the values given (a table with rowids, each value of a kind
//   its column keeps): nothing is read back, and the record gives back the row's stored form.
// - Returning: the statement answers the row's stored form (an insert its columns and hash, an
//   update its hash).
// - ReadBack: where something else can set the row's values (a trigger, a generated column, a
//   conflict clause), the statement answers where the row is and the whole row is read after it.
// - A savepoint around the post where a failing statement can keep what it wrote (a trigger, a
//   FAIL clause), where the key need not be unique, and around a read back.
// - Inside the caller's transaction each change keeps a statement journal (ChangeStatement), so
//   that a full database undoes the post alone.
// InternalPost carries the plan out (WriteRow) and stores what the file holds in the record.
// An interrupt that SQLite answers once a statement has made its change counts as the change made
// (StepChange); the post's savepoint is the connection's, which settles an interrupt at its
// opening or release and owes its undo while an interrupt goes on (TFDConnection::Settle). A
// change that reaches no row is refused saying why, as the file tells it (RefuseChange).
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "platform/data/DbInternal.h"
#include "platform/data/FDFunctions.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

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

String TFDRdbmsDataSet::WhereRead(int First, bool Ranged, bool Stored) const {
  // The row is found by its key and must still hold every value as it was stored when read: a
  // row changed since matches nothing. Comparing the stored forms, not the data set's
  // conversions of them, lets every form SQLite keeps be edited.
  // Ranged: the first key is also matched as a range of one value, which SQLite does not take
  // for a lookup of one row: an update then keeps a statement journal (see RangedKey).
  String W;
  int N = First;
  auto And = [&](const String& Cond) { W += (W.empty() ? u" WHERE " : u" AND ") + Cond; };
  if (FSelectsRowId) {
    const String Col = QuoteSQLName(FUpdateTable) + u".rowid", P = u"?" + IntToStr(N++);
    And(Ranged ? Col + u" BETWEEN " + P + u" AND " + P : Col + u" = " + P);
  } else {
    for (const TColumn& C : FColumnInfo) {
      if (!C.Key) continue;
      String Col = QuoteSQLName(C.Origin), P = u"?" + IntToStr(N++);
      if (dbi::IsDateTimeType(C.DataType)) {
        And(u"((" + Col + u" IS NULL AND " + P + u" IS NULL) OR abs(julianday(" + Col + u") - julianday(" + P +
            u")) < 0.00000001)");
      } else if (Ranged) {
        And(Col + u" BETWEEN " + P + u" AND " + P + u" AND +" + Col + u" IS " + P);
        Ranged = false;
      } else {
        And(Col + u" IS " + P);
      }
    }
  }
  if (Stored) And(StoredHashOf() + u" = ?" + IntToStr(N));
  return W;
}

bool TFDRdbmsDataSet::RangedKey(TRecId Id) const {
  // A range needs a value: a null key (which SQLite lets a non-rowid primary key hold) is not one.
  if (FSelectsRowId) return true;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    if (FColumnInfo[I].Key && !dbi::IsDateTimeType(FColumnInfo[I].DataType))
      return !IsNullValue(InternalGetValue(Id, static_cast<int>(I) + 1));
  return false;
}

TDataValue TFDRdbmsDataSet::Bound(std::size_t I, const TDataValue& V) const {
  if (dbi::IsDateTimeType(FColumnInfo[I].DataType) && V.index() == 3)
    return TDataValue(DateTimeToSQLText(std::get<double>(V), FColumnInfo[I].DataType));
  return V;
}

int TFDRdbmsDataSet::BindWhere(TFDStatement& St, int First, TRecId Id) const {
  return BindWhere(St, First, Id, StoredHash(Id));
}

int TFDRdbmsDataSet::BindWhere(TFDStatement& St, int First, TRecId Id, uint64_t Hash) const {
  const int N = BindKey(St, First, Id);
  St.Bind(N, TDataValue(static_cast<int64_t>(Hash)));
  return N + 1;
}

int TFDRdbmsDataSet::BindKey(TFDStatement& St, int First, TRecId Id) const {
  int N = First;
  if (FSelectsRowId) {
    St.Bind(N++, TDataValue(FRowIds[static_cast<std::size_t>(Id)]));
  } else {
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (FColumnInfo[I].Key) St.Bind(N++, Bound(I, InternalGetValue(Id, static_cast<int>(I) + 1)));
  }
  return N;
}

void TFDRdbmsDataSet::RefuseChange(TRefused What, TRecId Id, uint64_t Hash) {
  // Worked out only once a change reached no row: the row may still be as it was read (a
  // conflict clause or a trigger of the table left the change out), hold other values (changed
  // elsewhere), or be gone. A row gone cannot be told deleted by another user from one deleted
  // here by a cascade or a trigger: the message says only that it is no longer in the table.
  if (What == TRefused::Insert) DatabaseErrorFmt(FDConsts::SNotInserted, {FUpdateTable}, this);
  auto Found = [&](bool Stored) {
    TFDStatement* P = Planned(Stored ? "Q1" : "Q0");
    TFDStatement& St =
        P ? *P
          : Plan(Stored ? "Q1" : "Q0", u"SELECT 1 FROM " + QuoteSQLName(FUpdateTable) + WhereRead(1, false, Stored));
    if (Stored) BindWhere(St, 1, Id, Hash);
    else BindKey(St, 1, Id);
    const bool Row = St.Step();
    St.Reset();
    return Row;
  };
  if (Found(true))
    DatabaseErrorFmt(What == TRefused::Update ? FDConsts::SNotUpdated : FDConsts::SNotDeleted, {FUpdateTable}, this);
  DatabaseErrorFmt(Found(false) ? FDConsts::SRecordChanged : FDConsts::SRecordGone, {FUpdateTable}, this);
}

void TFDRdbmsDataSet::CheckTextLength(std::size_t I, const TDataValue& V) const {
  const TColumn& C = FColumnInfo[I];
  if (C.Size <= 0 || V.index() != 4) return;
  const auto Length = static_cast<int64_t>(std::get<String>(V).size());
  if (Length > C.Size) DatabaseErrorFmt(FDConsts::STextTooLong, {C.Name, IntToStr(Length), IntToStr(C.Size)}, this);
}

bool TFDRdbmsDataSet::ChangeFinished(const EFDDBEngineException& E, TFDStatement& St) const {
  // SQLite answers an interrupt (a progress handler's, sqlite3_interrupt) either before the
  // statement finished, rolling back the whole transaction, or after it finished: its change is
  // then made (and committed outside a transaction). Only a finished change is counted: the
  // interrupt of an unfinished one sets the connection's count of changes to 0.
  return E.ErrorCode() == SQLITE_INTERRUPT && !sqlite3_stmt_readonly(St.Handle()) &&
         sqlite3_changes64(FConnection->Handle()) > 0;
}

int TFDRdbmsDataSet::StepChange(TFDStatement& St, const std::function<void()>& OnRow) {
  // A statement prepared before the schema changed is prepared again by its step: the table's
  // facts may be stale, and the post reads its row back.
  sqlite3_stmt* H = St.Handle();
  const int Reprepared = sqlite3_stmt_status(H, SQLITE_STMTSTATUS_REPREPARE, 0);
  int Rows = 0;
  try {
    while (St.Step()) {
      ++Rows;
      if (OnRow) OnRow();
    }
  } catch (const EFDDBEngineException& E) {
    St.Reset();
    // A change interrupted once it was made counts as made: every row it answered was heard.
    if (!ChangeFinished(E, St)) throw;
  } catch (const std::exception&) {
    St.Reset();
    throw;
  }
  St.Reset();
  if (sqlite3_stmt_status(H, SQLITE_STMTSTATUS_REPREPARE, 0) != Reprepared) FSchemaMoved = true;
  return OnRow ? Rows : sqlite3_changes(FConnection->Handle());
}

template <class F>
void TFDRdbmsDataSet::RunPost(bool Savepoint, const F& Work) {
  try {
    RunPostOnce(Savepoint, Work);
  } catch (const EFDDBEngineException& E) {
    // In write-ahead-log mode a read left open (this data set's or another's on the connection)
    // keeps the connection on the snapshot it began with, which cannot write once another
    // connection has. Outside the caller's transaction the reads let go of it and the post runs
    // once more; inside it the error stands.
    if (E.ExtendedCode() != SQLITE_BUSY_SNAPSHOT || sqlite3_get_autocommit(FConnection->Handle()) == 0) throw;
    FConnection->ReleaseReads();
    RunPostOnce(Savepoint, Work);
  }
}

template <class F>
void TFDRdbmsDataSet::RunPostOnce(bool Savepoint, const F& Work) {
  // A post that fails leaves the file unchanged, inside or outside a transaction of the caller.
  // SQLite undoes one failing statement whole, unless a trigger or a FAIL clause keeps what it
  // wrote; the post's statements then run in a savepoint of their own, as do those that could
  // reach more rows than one or read the row back. Its statements stay prepared.
  FConnection->Settle();
  sqlite3* Db = FConnection->Handle();
  const bool CallerTransaction = sqlite3_get_autocommit(Db) == 0;
  const uint64_t Serial = FConnection->TransactionSerial();
  if (Savepoint) FConnection->OpenPostSavepoint();
  try {
    Work();
    if (Savepoint) FConnection->ReleasePostSavepoint(CallerTransaction);
  } catch (const std::exception&) {
    // The first error is the one reported: undoing the savepoint must not replace it. A full disk,
    // an I/O error or an interrupted change may have made SQLite roll the whole transaction back
    // already; should undoing the savepoint make it do so, the data sets hear of it there.
    const bool Gone = CallerTransaction && sqlite3_get_autocommit(Db) != 0;
    if (Savepoint && sqlite3_get_autocommit(Db) == 0) FConnection->UndoPostSavepoint(CallerTransaction);
    if (CallerTransaction && sqlite3_get_autocommit(Db) != 0) {
      // The caller's transaction is gone, and with it what was posted in it: the caller hears of
      // it with the first error.
      try {
        throw;
      } catch (const EFDDBEngineException& E) {
        if (Gone) FConnection->TransactionLost(Serial);
        throw EFDDBEngineException(FmtS(FDConsts::STransactionLost, {E.Message()}), E.ErrorCode(), E.Context(),
                                   E.ExtendedCode());
      }
    }
    throw;
  }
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

void TFDRdbmsDataSet::GatherWritten(bool Inserting, const std::vector<TDataValue>& Before,
                                    const std::vector<TDataValue>& Values) {
  // An insert writes the columns given (the others take the table's defaults); an update the
  // columns that changed (the others keep their stored form). A text longer than its column
  // takes is refused first.
  std::vector<std::size_t>& Used = FUsed;
  Used.clear();
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I) {
    if (!FColumnInfo[I].Updatable) continue;
    if (Inserting ? IsNullValue(Values[I]) : Values[I] == Before[I]) continue;
    CheckTextLength(I, Values[I]);
    Used.push_back(I);
  }
}

bool TFDRdbmsDataSet::InsertIsKnown(const std::vector<TDataValue>& Values) const {
  // The new row is known when the table has rowids and every column it is found by is stored
  // as given, is the rowid's alias, or is left null with no value of its own.
  if (!FFacts.RowIds || FUsed.empty()) return false;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I) {
    if (!FColumnInfo[I].Updatable) continue;
    if (IsNullValue(Values[I]) ? FFacts.OwnValue[I] && !FFacts.Alias[I]
                               : !const_cast<TFDRdbmsDataSet*>(this)->StoredAsGiven(I, Values[I]))
      return false;
  }
  return true;
}

bool TFDRdbmsDataSet::UpdateIsKnown(TRecId Id, const std::vector<TDataValue>& Values) {
  // The row's record gives back its stored form and the new values are stored as given: the
  // record tells the row's stored form after the update too.
  const auto R = static_cast<std::size_t>(Id);
  if (R < FHashKept.size() && FHashKept[R]) return false;
  for (std::size_t I : FUsed)
    if (!IsNullValue(Values[I]) && !StoredAsGiven(I, Values[I])) return false;
  return true;
}

TFDRdbmsDataSet::TPostPlan TFDRdbmsDataSet::PlanPost(bool Inserting, TRecId Id, const std::vector<TDataValue>& Values) {
  if (!FFacts.Learnt) LearnFacts();
  TPostPlan P;
  P.Journal = sqlite3_get_autocommit(FConnection->Handle()) == 0;
  // A key that need not be unique could reach more rows than one, and a trigger or a FAIL clause
  // can keep what a failing statement wrote: a savepoint undoes either.
  P.Savepoint = (!FSelectsRowId && !FUpdateOptions->KeyFields().empty()) || FFacts.FailsPartway;
  const bool CanFind = FFacts.RowIds || FSelectsRowId || !RowAtColumns().empty();
  if (FFacts.Reshapes && CanFind) {
    // The row may hold values no one gave it (a trigger's, a generated column's, a conflict
    // clause's): it is read back whole after the change, in the same savepoint.
    P.Way = TPostPlan::TWay::ReadBack;
    P.Savepoint = true;
  } else if (Inserting ? InsertIsKnown(Values) : UpdateIsKnown(Id, Values) && (!P.Journal || RangedKey(Id))) {
    P.Way = TPostPlan::TWay::Known;
  } else {
    P.Way = TPostPlan::TWay::Returning;
  }
  return P;
}

std::vector<String> TFDRdbmsDataSet::RowAtColumns() const {
  if (FFacts.RowIds || FSelectsRowId) return {u"rowid"};
  std::vector<String> R;
  for (const TColumn& C : FColumnInfo)
    if (C.Key && C.Updatable) R.push_back(QuoteSQLName(C.Origin));
  return R;
}

TFDStatement& TFDRdbmsDataSet::ChangeStatement(bool Inserting, const TPostPlan& How) {
  // Kept under a key of what it does and which columns it writes.
  using TWay = TPostPlan::TWay;
  const std::vector<std::size_t>& Used = FUsed;
  std::string Key(FColumnInfo.size() + 2, '0');
  Key[0] = Inserting ? 'I' : 'U';
  Key[1] = static_cast<char>('a' + static_cast<int>(How.Way) * 2 + (How.Journal ? 1 : 0));
  for (std::size_t K : Used) Key[K + 2] = '1';
  if (TFDStatement* P = Planned(Key)) return *P;
  // A statement prepared now meets the schema as it is: if it moved since the facts were learnt,
  // the post reads its row back.
  if (FFacts.Learnt && SchemaVersion() != FFacts.SchemaVersion) FSchemaMoved = true;
  String Cols, Marks, Set;
  for (std::size_t K = 0; K < Used.size(); ++K) {
    const String Col = QuoteSQLName(FColumnInfo[Used[K]].Origin), Mark = u"?" + IntToStr(static_cast<int64_t>(K) + 1);
    Cols += (K ? u", " : u"") + Col;
    Marks += (K ? u", " : u"") + Mark;
    Set += (K ? u", " : u"") + Col + u" = " + Mark;
  }
  // What the statement answers.
  String Returning;
  if (How.Way == TWay::ReadBack) {
    for (const String& C : RowAtColumns()) Returning += (Returning.empty() ? u" RETURNING " : u", ") + C;
  } else if (How.Way == TWay::Returning && Inserting) {
    Returning = u" RETURNING " + String(FSelectsRowId ? u"rowid, " : u"");
    for (const TColumn& C : FColumnInfo)
      if (C.Updatable) Returning += QuoteSQLName(C.Origin) + u", ";
    Returning += StoredHashOf();
  } else if (How.Way == TWay::Returning) {
    Returning = u" RETURNING " + StoredHashOf();
  }
  // Inside the caller's transaction an insert takes its values from a SELECT that calls a
  // function, and an update that answers nothing finds its row by a range of one key: SQLite
  // then keeps a statement journal, and a full database undoes this post alone, not the whole
  // transaction. An update's RETURNING keeps one on its own; an insert's does not.
  const String Table = QuoteSQLName(FUpdateTable);
  String SQL;
  if (Inserting && Used.empty() && How.Journal && FFacts.RowIds)
    SQL = u"INSERT INTO " + Table + u" (rowid) SELECT NULL WHERE qv_statement_journal()";
  else if (Inserting)
    SQL = u"INSERT INTO " + Table +
          (Used.empty()  ? String(u" DEFAULT VALUES")
           : How.Journal ? u" (" + Cols + u") SELECT " + Marks + u" WHERE qv_statement_journal()"
                         : u" (" + Cols + u") VALUES (" + Marks + u")");
  else
    SQL = u"UPDATE " + Table + u" SET " + Set +
          WhereRead(static_cast<int>(Used.size()) + 1, How.Journal && How.Way == TWay::Known);
  return Plan(Key, SQL + Returning);
}

// Where a posted row is: its rowid, or its key's values as a statement answered them.
struct TFDRdbmsDataSet::TRowAt {
  struct TFree {
    void operator()(sqlite3_value* V) const { sqlite3_value_free(V); }
  };
  bool ByRowId = false;
  int64_t RowId = 0;
  std::vector<std::unique_ptr<sqlite3_value, TFree>> Values;
};

void TFDRdbmsDataSet::TakeRowAt(TFDStatement& St, int First, TRowAt& At) const {
  At.Values.clear();
  const int Count = sqlite3_column_count(St.Handle());
  for (int K = First; K < Count; ++K) At.Values.emplace_back(sqlite3_value_dup(sqlite3_column_value(St.Handle(), K)));
}

bool TFDRdbmsDataSet::ReadBack(const TRowAt& At, std::vector<TDataValue>& Values, int64_t& RowId, uint64_t& Hash) {
  TFDStatement* P = Planned("G");
  if (!P) {
    String Cols = FFacts.RowIds ? u"rowid, " : u"", Where;
    for (const TColumn& C : FColumnInfo)
      if (C.Updatable) Cols += QuoteSQLName(C.Origin) + u", ";
    int N = 1;
    for (const String& C : RowAtColumns())
      Where += (Where.empty() ? u" WHERE " : u" AND ") + C + u" IS ?" + IntToStr(N++);
    P = &Plan("G", u"SELECT " + Cols + StoredHashOf() + u" FROM " + QuoteSQLName(FUpdateTable) + Where);
  }
  TFDStatement& St = *P;
  if (At.ByRowId) St.Bind(1, TDataValue(At.RowId));
  for (std::size_t K = 0; K < At.Values.size(); ++K)
    sqlite3_bind_value(St.Handle(), static_cast<int>(K) + 1, At.Values[K].get());
  bool Found = false;
  StepChange(St, [&] {
    if (Found) return;
    Found = true;
    int K = 0;
    if (FFacts.RowIds) RowId = sqlite3_column_int64(St.Handle(), K++);
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (FColumnInfo[I].Updatable) Values[I] = St.Column(K++, FColumnInfo[I].DataType);
    Hash = static_cast<uint64_t>(sqlite3_column_int64(St.Handle(), K));
  });
  return Found;
}

std::vector<std::vector<TDataValue>> TFDRdbmsDataSet::RowsReplaced(const std::vector<TDataValue>& Values) {
  // Rows holding the new values in the columns of a unique constraint: the post's REPLACE clause
  // deletes them (if the constraint's clause is another, the post fails and nothing is deleted).
  std::vector<std::vector<TDataValue>> Keys;
  if (!HasKey()) return Keys;
  for (std::size_t U = 0; U < FFacts.Unique.size(); ++U) {
    const std::vector<std::size_t>& Cols = FFacts.Unique[U];
    bool Null = false;
    for (std::size_t I : Cols) Null = Null || IsNullValue(Values[I]);
    if (Null) continue;  // nulls never conflict
    const std::string Key = "X" + std::to_string(U);
    TFDStatement* P = Planned(Key);
    if (!P) {
      String Sel = FSelectsRowId ? u"rowid" : u"", Where;
      for (const TColumn& C : FColumnInfo)
        if (C.Key && !FSelectsRowId) Sel += (Sel.empty() ? u"" : u", ") + QuoteSQLName(C.Origin);
      for (std::size_t K = 0; K < Cols.size(); ++K)
        Where += (K ? u" AND " : u" WHERE ") + QuoteSQLName(FColumnInfo[Cols[K]].Origin) + u" = ?" +
                 IntToStr(static_cast<int64_t>(K) + 1);
      P = &Plan(Key, u"SELECT " + Sel + u" FROM " + QuoteSQLName(FUpdateTable) + Where);
    }
    TFDStatement& St = *P;
    for (std::size_t K = 0; K < Cols.size(); ++K) St.Bind(static_cast<int>(K) + 1, Bound(Cols[K], Values[Cols[K]]));
    StepChange(St, [&] {
      std::vector<TDataValue> K;
      if (FSelectsRowId) {
        K.emplace_back(static_cast<int64_t>(sqlite3_column_int64(St.Handle(), 0)));
      } else {
        int C = 0;
        for (const TColumn& Col : FColumnInfo)
          if (Col.Key) K.push_back(St.Column(C++, Col.DataType));
      }
      Keys.push_back(std::move(K));
    });
  }
  return Keys;
}

std::vector<TRecId> TFDRdbmsDataSet::RecordsOf(const std::vector<std::vector<TDataValue>>& Keys, TRecId Except) {
  // A scan of the records, made only when a post did replace other rows.
  std::vector<TRecId> Ids;
  if (Keys.empty()) return Ids;
  std::vector<TDataValue> K;
  for (TRecId Id = 0; Id < StoredIdLimit(); ++Id) {
    if (Id == Except || !IsStored(Id)) continue;
    K.clear();
    if (FSelectsRowId) {
      K.emplace_back(FRowIds[static_cast<std::size_t>(Id)]);
    } else {
      for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
        if (FColumnInfo[I].Key) K.push_back(InternalGetValue(Id, static_cast<int>(I) + 1));
    }
    if (std::find(Keys.begin(), Keys.end(), K) != Keys.end()) Ids.push_back(Id);
  }
  return Ids;
}

// What a post leaves in the record: the row's values as stored, its rowid, the hash of its stored
// form where the record cannot give it back, and the keys of the rows a REPLACE clause deleted.
struct TFDRdbmsDataSet::TPosted {
  std::vector<TDataValue> Values;
  int64_t RowId = 0;
  uint64_t Hash = 0;
  bool HashKnown = false;  // false: the record gives back the row's stored form
  std::vector<std::vector<TDataValue>> Replaced;
  uint64_t HashBefore = 0;  // an update's: the row's stored hash as read, which finds it
};

void TFDRdbmsDataSet::WriteRow(bool Inserting, TRecId Id, const TPostPlan& Plan, TPosted& Row) {
  using TWay = TPostPlan::TWay;
  FSchemaMoved = false;
  if (!FFacts.Unique.empty()) Row.Replaced = RowsReplaced(Row.Values);
  TFDStatement& St = ChangeStatement(Inserting, Plan);
  const std::vector<std::size_t>& Used = FUsed;
  for (std::size_t K = 0; K < Used.size(); ++K)
    St.Bind(static_cast<int>(K) + 1,
            Plan.Way == TWay::Known ? Row.Values[Used[K]] : Bound(Used[K], Row.Values[Used[K]]));
  if (!Inserting) BindWhere(St, static_cast<int>(Used.size()) + 1, Id, Row.HashBefore);
  // What the statement answers (see ChangeStatement).
  TRowAt At;
  std::function<void()> OnRow;
  if (Plan.Way == TWay::ReadBack) {
    OnRow = [&] { TakeRowAt(St, 0, At); };
  } else if (Plan.Way == TWay::Returning && Inserting) {
    OnRow = [&] {
      int K = 0;
      if (FSelectsRowId) Row.RowId = sqlite3_column_int64(St.Handle(), K++);
      for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
        if (FColumnInfo[I].Updatable) Row.Values[I] = St.Column(K++, FColumnInfo[I].DataType);
      Row.Hash = static_cast<uint64_t>(sqlite3_column_int64(St.Handle(), K));
    };
  } else if (Plan.Way == TWay::Returning) {
    OnRow = [&] { Row.Hash = static_cast<uint64_t>(sqlite3_column_int64(St.Handle(), 0)); };
  }
  // Exactly one row: none is a change a conflict clause or a trigger left out, or a row changed
  // or deleted since it was read.
  if (StepChange(St, OnRow) != 1) RefuseChange(Inserting ? TRefused::Insert : TRefused::Update, Id, Row.HashBefore);
  Row.HashKnown = Plan.Way != TWay::Known;
  if (Plan.Way == TWay::Known && Inserting) {
    Row.RowId = sqlite3_last_insert_rowid(FConnection->Handle());
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (FFacts.Alias[I] && IsNullValue(Row.Values[I])) Row.Values[I] = TDataValue(Row.RowId);
  }
  if (FSchemaMoved) {
    // The table changed under the facts the post was planned by (another connection rebuilt
    // it): they are learnt again, and the row is read as the file holds it where it can be
    // found without them.
    LearnFacts();
    if (Plan.Way != TWay::ReadBack) {
      if (!FFacts.RowIds || !(Inserting || FSelectsRowId)) return;
      At.ByRowId = true;
      At.RowId = Inserting ? sqlite3_last_insert_rowid(FConnection->Handle()) : Row.RowId;
    }
  } else if (Plan.Way != TWay::ReadBack) {
    return;
  }
  if (!ReadBack(At, Row.Values, Row.RowId, Row.Hash))
    DatabaseErrorFmt(Inserting ? FDConsts::SNotInserted : FDConsts::SRecordChanged, {FUpdateTable}, this);
  Row.HashKnown = true;
}

TRecId TFDRdbmsDataSet::InternalPost(const TRecordBuffer& Buf, bool Inserting) {
  CheckUpdatable(!Inserting);
  // What a failed post owes runs first: the post is planned for the transaction as it is then.
  FConnection->Settle();
  // A change could move a row ahead of the read still under way, which would give it again: the
  // rest is read first. An inserted row is told by its key when the read meets it.
  const bool PostAhead = Inserting && FCommand && HasKey() && !KeyMayBeNull(Buf.Edit);
  if (!PostAhead) FetchAll();
  TPosted Row;
  Row.Values = Buf.Edit;
  Row.Values.resize(FColumnInfo.size());
  if (FSelectsRowId && !Inserting) Row.RowId = FRowIds[static_cast<std::size_t>(Buf.Id)];
  // An update reads the record's values once: to tell the columns changed, to find the row by its
  // stored hash, and to be undone with the caller's transaction.
  TUndo Before = UndoEntry(Inserting ? TUndo::TKind::Insert : TUndo::TKind::Update, Buf.Id);
  Row.HashBefore = Before.Hash;
  GatherWritten(Inserting, Before.Values, Row.Values);
  if (!Inserting && FUsed.empty()) {
    // Nothing changed: the row stays as it is.
    const auto R = static_cast<std::size_t>(Buf.Id);
    Row.HashKnown = R < FHashKept.size() && FHashKept[R];
    if (Row.HashKnown) Row.Hash = FHashes[R];
  } else {
    const TPostPlan Plan = PlanPost(Inserting, Buf.Id, Row.Values);
    RunPost(Plan.Savepoint, [&] { WriteRow(Inserting, Buf.Id, Plan, Row); });
    if (!Inserting) LogUndo(std::move(Before));
  }
  TRecordBuffer Stored;
  Stored.Id = Buf.Id;
  Stored.Flag = Buf.Flag;
  Stored.InsertBefore = Buf.InsertBefore;
  Stored.Edit = std::move(Row.Values);
  TRecId Id = TFDDataSet::InternalPost(Stored, Inserting);
  if (Inserting) LogUndo(TUndo::TKind::Insert, Id);
  if (Row.HashKnown) KeepHash(Id, Row.Hash);
  else DropHash(Id);
  KeepRowId(Id, Row.RowId);
  if (Inserting && FCommand) RememberPosted(Row.RowId, Stored.Edit);
  // The rows the post replaced are gone from the file: their records go too.
  for (TRecId Gone : RecordsOf(Row.Replaced, Id)) {
    LogUndo(TUndo::TKind::Delete, Gone);
    TFDDataSet::InternalDelete(Gone);
  }
  return Id;
}

void TFDRdbmsDataSet::InternalDelete(TRecId Id) {
  CheckUpdatable(true);
  FConnection->Settle();
  FetchAll();
  if (!FFacts.Learnt) LearnFacts();
  TFDStatement* P = Planned("D");
  TFDStatement& St = P ? *P : Plan("D", u"DELETE FROM " + QuoteSQLName(FUpdateTable) + WhereRead(1));
  const uint64_t Hash = StoredHash(Id);
  BindWhere(St, 1, Id, Hash);
  RunPost((!FSelectsRowId && !FUpdateOptions->KeyFields().empty()) || FFacts.FailsPartway, [&] {
    if (StepChange(St, nullptr) != 1) RefuseChange(TRefused::Delete, Id, Hash);
  });
  LogUndo(TUndo::TKind::Delete, Id);
  TFDDataSet::InternalDelete(Id);
}

}  // namespace fmx
