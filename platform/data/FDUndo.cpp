// TFDRdbmsDataSet: what the posts inside the caller's transaction changed in the records, and
// which records were read in it, logged to be undone when that transaction is rolled back (by
// Rollback, a Commit that fails, or SQLite on its own).
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

#include "platform/data/DbInternal.h"

namespace fmx {

void TFDRdbmsDataSet::UndoBelongsToNow() {
  const uint64_t Serial = FConnection->TransactionSerial();
  if (FUndoSerial == Serial) return;
  FUndo.clear();
  FFetchedSince = -1;
  FFetchedInTransaction = 0;
  FUndoSerial = Serial;
}

void TFDRdbmsDataSet::LogUndo(TUndo::TKind Kind, TRecId Id) {
  if (sqlite3_get_autocommit(FConnection->Handle()) != 0) {
    FUndo.clear();
    return;
  }
  LogUndo(UndoEntry(Kind, Id));
}

TFDRdbmsDataSet::TUndo TFDRdbmsDataSet::UndoEntry(TUndo::TKind Kind, TRecId Id) const {
  TUndo U{Kind, Id, {}, 0, 0};
  if (Kind != TUndo::TKind::Insert) {
    const auto R = static_cast<std::size_t>(Id);
    U.Values.reserve(FColumnInfo.size());
    for (int F = 1; F <= static_cast<int>(FColumnInfo.size()); ++F) U.Values.push_back(InternalGetValue(Id, F));
    U.Hash = StoredHash(Id, U.Values);
    if (FSelectsRowId) U.RowId = FRowIds[R];
  }
  return U;
}

void TFDRdbmsDataSet::LogUndo(TUndo&& U) {
  // Called once the change is in the database, before the records take it. Outside a
  // transaction of the caller the change is in the file for good.
  if (sqlite3_get_autocommit(FConnection->Handle()) != 0) {
    FUndo.clear();
    return;
  }
  UndoBelongsToNow();
  FUndo.push_back(std::move(U));
}

void TFDRdbmsDataSet::UndoTransaction(uint64_t Serial) {
  if (!Active()) return;
  std::vector<TUndo> Undo;
  TRecId Since = -1;
  if (FUndoSerial == Serial) {
    Undo.swap(FUndo);
    Since = FFetchedSince;
    FFetched -= FFetchedInTransaction;
  }
  FUndo.clear();
  FFetchedSince = -1;
  FFetchedInTransaction = 0;
  // Records are numbered as they are stored: those from the first read inside the transaction on
  // were read or added in it. They go, whatever was posted to them; the read brings back the rows
  // the file holds.
  auto Later = [&](TRecId Id) { return Since >= 0 && Id >= Since; };
  if (Since >= 0) {
    std::vector<TRecId> Drop;
    for (int P = 0, N = StoredRecordCount(); P < N; ++P)
      if (Later(StoredRecord(P))) Drop.push_back(StoredRecord(P));
    for (TRecId Id : Drop) TFDDataSet::InternalDelete(Id);
  }
  std::map<TRecId, TRecId> Moved;  // deleted records put back under a new identity
  auto Now = [&](TRecId Id) {
    auto It = Moved.find(Id);
    return It == Moved.end() ? Id : It->second;
  };
  for (auto It = Undo.rbegin(); It != Undo.rend(); ++It) {
    if (Later(It->Id)) continue;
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
  // The rollback ended the read under way, and rows read in the transaction are to be read
  // again: the read starts anew, past the rows held. It runs at the next fetch, so that an error
  // there does not hide the loss reported now. A statement that cannot run again leaves the rows
  // read in the transaction out of view until Refresh; the loss is still the error reported.
  if (FCommand) {
    FCommand->Reset();
    FRowPending = FRowsDone = false;
    FResume = true;
  } else if (Since >= 0) {
    try {
      Execute();
      FResume = true;
    } catch (const std::exception&) {
    }
  }
  // A view in an order of its own takes the rows read only when it is built again, over them all.
  if (FCommand && ViewNeedsAllRecords()) {
    try {
      RebuildView();
    } catch (const std::exception&) {
    }
  }
  if (State() == dsBrowse) Resync(false, false);
  else DataEvent(deDataSetChange, 0);
}

void TFDRdbmsDataSet::ReleaseRead() {
  if (!Active() || !FCommand || !sqlite3_stmt_busy(FCommand->Handle())) return;
  if (!HasKey()) {
    FetchAll();  // ends the statement
    return;
  }
  FCommand->Reset();
  FRowPending = FRowsDone = false;
  FResume = true;
}

}  // namespace fmx
