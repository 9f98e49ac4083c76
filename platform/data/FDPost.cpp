// TFDRdbmsDataSet: edits, inserts and deletes posted back to the update table through prepared
// statements that find the row by its key and its stored form.
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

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

void TFDRdbmsDataSet::RunChange(TFDStatement& St, bool ExpectOne, const std::function<void()>& OnRow) {
  try {
    RunChangeOnce(St, ExpectOne, OnRow);
  } catch (const EFDDBEngineException& E) {
    // In write-ahead-log mode a read left open (this data set's or another's on the connection)
    // keeps the connection on the snapshot it began with, which cannot write once another
    // connection has. Outside the caller's transaction the reads let go of it and the change runs
    // once more; inside it the error stands.
    if (E.ExtendedCode() != SQLITE_BUSY_SNAPSHOT || sqlite3_get_autocommit(FConnection->Handle()) == 0) throw;
    FConnection->ReleaseReads();
    RunChangeOnce(St, ExpectOne, OnRow);
  }
}

void TFDRdbmsDataSet::RunChangeOnce(TFDStatement& St, bool ExpectOne, const std::function<void()>& OnRow) {
  // A statement that fails or finds no row leaves the file unchanged, inside or outside a
  // transaction of the caller. One statement is undone whole by SQLite when it fails; only a
  // change that could reach more rows than one (a key that need not be unique) runs in a
  // savepoint of its own, to be undone when it does. Its statements stay prepared.
  sqlite3* Db = FConnection->Handle();
  const bool CallerTransaction = sqlite3_get_autocommit(Db) == 0;
  const uint64_t Serial = FConnection->TransactionSerial();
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
        FConnection->TransactionLost(Serial);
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
  const bool PostAhead = Inserting && FCommand && HasKey() && !KeyMayBeNull(Buf.Edit);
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

}  // namespace fmx
