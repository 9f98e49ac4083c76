// TFDRdbmsDataSet: what the posts inside the caller's transaction changed in the records, and
// which records were read in it, logged to be undone when that transaction is rolled back (by
// Rollback, a Commit that fails, or SQLite on its own) or rolled back to a savepoint the caller
// set in it (marks in the log tell where each savepoint stood).
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/data/DbInternal.h"

namespace fmx {

void TFDRdbmsDataSet::UndoBelongsToNow() {
  const uint64_t Serial = FConnection->TransactionSerial();
  if (FUndoSerial == Serial) return;
  FUndo.clear();
  FRead = {};
  FMarks.clear();
  FUndoSerial = Serial;
}

void TFDRdbmsDataSet::MarkRead() {
  const TReadMark Now{StoredIdLimit(), FFetched};
  if (FRead.Since < 0) FRead = Now;
  for (TSavepointMark& M : FMarks)
    if (M.Read.Since < 0) M.Read = Now;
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
  // Entries of another transaction are not this one's: nothing of them is undone, but the read
  // under way starts again all the same.
  std::size_t From = FUndo.size();
  TReadMark Read;
  if (FUndoSerial == Serial) {
    From = 0;
    Read = FRead;
  }
  UndoSince(From, Read);
  FUndo.clear();
  FRead = {};
  FMarks.clear();
}

void TFDRdbmsDataSet::SavepointSet(uint64_t Id) {
  UndoBelongsToNow();
  FMarks.push_back({Id, FUndo.size(), {}});
}

void TFDRdbmsDataSet::SavepointReleased(uint64_t Id) {
  // What was logged since stays, now the enclosing savepoint's or the transaction's.
  UndoBelongsToNow();
  while (!FMarks.empty() && FMarks.back().Id >= Id) FMarks.pop_back();
}

void TFDRdbmsDataSet::SavepointRolledBack(uint64_t Id) {
  UndoBelongsToNow();
  while (!FMarks.empty() && FMarks.back().Id > Id) FMarks.pop_back();
  // A data set without the savepoint's mark came to the connection after it was set: all it
  // logged and read is later.
  if (FMarks.empty() || FMarks.back().Id != Id) FMarks.push_back({Id, 0, {0, 0}});
  const TSavepointMark M = FMarks.back();
  FMarks.back().Read = {};  // the savepoint stays; nothing is read after it now
  if (!Active()) {
    FUndo.clear();
    return;
  }
  UndoSince(M.Undo, M.Read);
}

void TFDRdbmsDataSet::UndoSince(std::size_t From, TReadMark Read) {
  From = std::min(From, FUndo.size());
  std::vector<TUndo> Undo(std::make_move_iterator(FUndo.begin() + static_cast<std::ptrdiff_t>(From)),
                          std::make_move_iterator(FUndo.end()));
  FUndo.resize(From);
  const TRecId Since = Read.Since;
  if (Since >= 0) FFetched = Read.Fetched;
  // Records are numbered as they are stored: those from the first read after the point rolled
  // back to (the transaction's start, or a savepoint) on were read or added after it. They go,
  // whatever was posted to them; the read brings back the rows the file holds.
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
  // The entries kept name the records put back by their new identity.
  if (!Moved.empty())
    for (TUndo& U : FUndo) U.Id = Now(U.Id);
  // A rollback ends the read under way (or moves the rows ahead of it), and rows read after the
  // point are to be read again: the read starts anew, past the rows held. It runs at the next
  // fetch, so that an error there does not hide the loss reported now. A statement that cannot
  // run again leaves the rows read after the point out of view until Refresh; the loss is still
  // the error reported.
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
