// TFDRdbmsDataSet: what the posts inside the caller's transaction changed in the records, logged
// to be undone when SQLite ends that transaction on its own.
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

#include "platform/data/DbInternal.h"

namespace fmx {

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

}  // namespace fmx
