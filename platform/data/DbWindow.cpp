// The record window of TDataSet: filling, shifting by the least amount, resynchronising around a
// record, the buffer count that the data links ask for, and the moves First, Last, MoveBy and
// RecNo.
#include <algorithm>

#include "platform/data/DbInternal.h"

namespace fmx {

void TDataSet::ClearBuffers() {
  FBuffers.clear();
  FActiveRecord = 0;
  FBOF = FEOF = true;
}

void TDataSet::FillWindowFrom(int TopPos) {
  FBuffers.clear();
  int N = InternalViewCountUpTo(std::max(0, TopPos) + FBufferCount);
  for (int P = std::max(0, TopPos); P < N && static_cast<int>(FBuffers.size()) < FBufferCount; ++P) {
    FBuffers.PushBackId(InternalViewRecord(P));
  }
}

int TDataSet::FirstRealPos() const {
  for (std::size_t I = 0; I < FBuffers.size(); ++I)
    if (FBuffers[I].Id >= 0) return InternalViewPos(FBuffers[I].Id);
  return -1;
}

int TDataSet::LastRealPos() const {
  for (std::size_t I = FBuffers.size(); I-- > 0;)
    if (FBuffers[I].Id >= 0) return InternalViewPos(FBuffers[I].Id);
  return -1;
}

void TDataSet::AdjustLinksFirstRecord(int Delta) {
  if (Delta == 0) return;
  for (TDataSource* DS : FDataSources)
    for (TDataLink* L : DS->FDataLinks)
      if (L->FActive) L->FFirstRecord += Delta;
}

void TDataSet::UpdateBufferCount() {
  if (!FCursorOpen) return;
  int Max = 1;
  for (TDataSource* DS : FDataSources)
    for (TDataLink* L : DS->FDataLinks) Max = std::max(Max, L->FBufferCount);
  SetBufferCount(Max);
}

void TDataSet::SetBufferCount(int Value) {
  Value = std::max(1, Value);
  if (Value == FBufferCount) return;
  FBufferCount = Value;
  if (!FCursorOpen || FBuffers.empty()) return;
  int Delta = 0;  // how far the slots of the records kept moved
  if (static_cast<int>(FBuffers.size()) > Value) {
    // Shrinking keeps the active record and the windows of the links that remain: records go
    // from the front up to the first one a link still shows, then from the end.
    int DropFront = FActiveRecord;
    for (TDataSource* DS : FDataSources)
      for (TDataLink* L : DS->FDataLinks)
        if (L->FActive) DropFront = std::min(DropFront, L->FFirstRecord);
    DropFront = std::clamp(DropFront, std::max(0, FActiveRecord - Value + 1), std::max(0, FActiveRecord));
    for (int I = 0; I < DropFront; ++I) FBuffers.pop_front();
    FActiveRecord -= DropFront;
    Delta = -DropFront;
    while (static_cast<int>(FBuffers.size()) > Value) FBuffers.pop_back();
  }
  {
    // Growing fills after the last record, then before the first; so does a shrink that
    // dropped records a link's window held past the last record.
    int Last = LastRealPos();
    int N = InternalViewCountUpTo(Last + 1 + Value);
    bool Appending = !FBuffers.empty() && FBuffers.back().Id < 0 && FBuffers.back().InsertBefore < 0;
    for (int P = Last + 1; !Appending && P < N && static_cast<int>(FBuffers.size()) < Value; ++P) {
      FBuffers.PushBackId(InternalViewRecord(P));
    }
    for (int P = FirstRealPos() - 1; P >= 0 && static_cast<int>(FBuffers.size()) < Value; --P) {
      FBuffers.PushFrontId(InternalViewRecord(P));
      ++FActiveRecord;
      ++Delta;
    }
  }
  AdjustLinksFirstRecord(Delta);
  for (TDataSource* DS : FDataSources)
    for (TDataLink* L : DS->FDataLinks)
      if (L->FActive) L->UpdateRange();
}

int TDataSet::CurrentViewPos() const {
  if (FBuffers.empty()) return -1;
  int A = std::clamp(FActiveRecord, 0, static_cast<int>(FBuffers.size()) - 1);
  const TRecordBuffer& Cur = FBuffers[static_cast<std::size_t>(A)];
  if (Cur.Id >= 0) {
    int P = InternalViewPos(Cur.Id);
    if (P >= 0) return P;
  } else if (Cur.InsertBefore >= 0) {
    int P = InternalViewPos(Cur.InsertBefore);
    if (P >= 0) return P;
  } else {
    return InternalAppendCount() - 1;  // an appended record: after the records it follows
  }
  // The current record is gone from the view: the next record still shown, else the prior.
  for (int I = A + 1; I < static_cast<int>(FBuffers.size()); ++I) {
    int P =
        FBuffers[static_cast<std::size_t>(I)].Id >= 0 ? InternalViewPos(FBuffers[static_cast<std::size_t>(I)].Id) : -1;
    if (P >= 0) return P;
  }
  for (int I = A - 1; I >= 0; --I) {
    int P =
        FBuffers[static_cast<std::size_t>(I)].Id >= 0 ? InternalViewPos(FBuffers[static_cast<std::size_t>(I)].Id) : -1;
    if (P >= 0) return P + 1 < InternalViewCountUpTo(P + 2) ? P + 1 : P;
  }
  return InternalViewCountUpTo(1) > 0 ? 0 : -1;
}

void TDataSet::ResyncAt(int Pos, bool Center) {
  // Records past Pos + BufferCount do not change the window.
  int N = Pos < 0 ? InternalViewCountUpTo(1) : InternalViewCountUpTo(Pos + FBufferCount);
  if (N == 0 || Pos < 0) {
    ClearBuffers();
    DataEvent(deDataSetChange, 0);
    return;
  }
  Pos = std::min(Pos, N - 1);
  int Want = std::clamp(Center ? (FBufferCount - 1) / 2 : FActiveRecord, 0, FBufferCount - 1);
  int Top = Pos - std::min(Want, Pos);
  int Count = std::min(FBufferCount, N - Top);
  if (Count < FBufferCount) {
    int Extra = std::min(Top, FBufferCount - Count);
    Top -= Extra;
    Count += Extra;
  }
  FillWindowFrom(Top);
  FActiveRecord = Pos - Top;
  QV_ASSERT(FActiveRecord >= 0 && FActiveRecord < static_cast<int>(FBuffers.size()),
            "the active slot outside the window after a resync");
  FBOF = FEOF = false;
  DataEvent(deDataSetChange, 0);
}

void TDataSet::Resync(bool Exact, bool Center) {
  CheckActive();
  int Pos = CurrentViewPos();
  if (Exact) {
    CheckActiveSlot();
    TRecId Id = FBuffers[static_cast<std::size_t>(FActiveRecord)].Id;
    if (Id < 0 || InternalViewPos(Id) < 0) DatabaseError(DBConsts::SRecordNotFound, this);
  }
  ResyncAt(Pos, Center);
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  Fire(BeforeRefresh);
  InternalRefresh();
  Resync(false, false);
  Fire(AfterRefresh);
}

// --- moves -------------------------------------------------------------------------------------
void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  FillWindowFrom(0);
  FActiveRecord = 0;
  FBOF = true;
  FEOF = FBuffers.empty();
  DataEvent(deDataSetChange, 0);
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  int N = InternalViewCount();
  FillWindowFrom(std::max(0, N - FBufferCount));
  FActiveRecord = std::max(0, static_cast<int>(FBuffers.size()) - 1);
  FBOF = FBuffers.empty();
  FEOF = true;
  DataEvent(deDataSetChange, 0);
  DoAfterScroll();
}

int TDataSet::MoveBy(int Distance) {
  CheckBrowseMode();
  int Result = 0;
  DoBeforeScroll();
  if ((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF)) {
    FBOF = FEOF = false;
    int Shift = 0;  // how far the window moved, forward positive
    while (Distance > 0) {
      int Size = static_cast<int>(FBuffers.size());
      if (FActiveRecord < Size - 1) {
        ++FActiveRecord;
      } else {
        TRecId Next;
        if (Size > 0 && InternalViewNext(FBuffers.back().Id, Next)) {
          if (Next < 0) {
            FEOF = true;
            break;
          }
          FBuffers.PushBackId(Next);
        } else {  // the last slot holds a new record, or one no longer shown
          int P = LastRealPos() + 1;
          if (Size == 0 || InternalViewCountUpTo(P + 1) <= P) {
            FEOF = true;
            break;
          }
          FBuffers.PushBackId(InternalViewRecord(P));
        }
        if (Size < FBufferCount) {
          ++FActiveRecord;
        } else {
          FBuffers.pop_front();
          ++Shift;
        }
      }
      --Distance;
      ++Result;
    }
    while (Distance < 0) {
      int Size = static_cast<int>(FBuffers.size());
      if (FActiveRecord > 0) {
        --FActiveRecord;
      } else {
        int P = FirstRealPos() - 1;
        if (Size == 0 || P < 0) {
          FBOF = true;
          break;
        }
        FBuffers.PushFrontId(InternalViewRecord(P));
        if (Size >= FBufferCount) FBuffers.pop_back();
        --Shift;
      }
      ++Distance;
      --Result;
    }
    NotifyMove(deDataSetScroll, Shift);
    DoAfterScroll();
  }
  return Result;
}

int TDataSet::RecNo() const {
  if (!Active() || FBuffers.empty()) return 0;
  int A = FActiveRecord;
  if (A < 0 || A >= static_cast<int>(FBuffers.size())) return 0;
  const TRecordBuffer& B = FBuffers[static_cast<std::size_t>(A)];
  if (B.Id < 0) {
    // A new record counts at the place it will take: before the record it was inserted
    // before, or after the last one.
    if (B.InsertBefore >= 0) return InternalViewPos(B.InsertBefore) + 1;
    return InternalViewCount() + 1;
  }
  return InternalViewPos(B.Id) + 1;
}

void TDataSet::SetRecNo(int Value) {
  CheckBrowseMode();
  int N = InternalViewCountUpTo(std::max(Value, 1));
  if (N == 0) return;
  Value = std::clamp(Value, 1, N);
  if (Value == RecNo()) return;
  DoBeforeScroll();
  ResyncAt(Value - 1, true);
  DoAfterScroll();
}

int TDataSet::RecordCount() const { return Active() ? InternalViewCount() : 0; }

bool TDataSet::IsEmpty() const { return FBuffers.empty(); }

}  // namespace fmx
