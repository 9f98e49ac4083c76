// Editing in TDataSet: Edit, Insert, Append, Post, Cancel, Delete, with the window kept in place.
#include <algorithm>

#include "platform/data/DbInternal.h"

namespace fmx {

// Ends an edit before the cursor moves. After the deCheckBrowseMode notice, an edited or inserted
// record is posted if it was modified and cancelled otherwise, while dsSetKey is handed to Post.
void TDataSet::EndEditForMove() {
  CheckActive();
  NotifyMove(deCheckBrowseMode, 0);
  if (FState == dsEdit || FState == dsInsert) {
    UpdateRecord();
    if (FModified) Post();
    else Cancel();
  } else if (FState == dsSetKey) {
    Post();
  }
}

void TDataSet::UpdateRecord() {
  if (!IsEditMode(FState)) DatabaseError(DBConsts::SNotEditing, this);
  DataEvent(deUpdateRecord, 0);
}

// Clears every buffer's edit values and calculated-field validity, without adding or removing
// buffers.
void TDataSet::FreeFieldBuffers() {
  for (std::size_t I = 0; I < FBuffers.size(); ++I) {
    FBuffers[I].Edit.clear();
    FBuffers[I].CalcValid = false;
  }
}

void TDataSet::Edit() {
  // Calling this while already editing or inserting does nothing, and on an empty data set Edit
  // turns into Insert.
  if (FState == dsEdit || FState == dsInsert) return;
  CheckActive();
  if (FBuffers.empty()) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  CheckActiveSlot();
  Fire(BeforeEdit);
  TRecordBuffer& B = FBuffers[static_cast<std::size_t>(FActiveRecord)];
  int Count = FFieldDefs->Count();
  B.Edit.resize(static_cast<std::size_t>(Count));
  // InternalGetValue numbers fields from 1, so three definitions fill Edit[0..2] from fields 1 to
  // 3.
  for (int I = 0; I < Count; ++I) B.Edit[static_cast<std::size_t>(I)] = InternalGetValue(B.Id, I + 1);
  B.CalcValid = false;
  SetState(dsEdit);
  DataEvent(deRecordChange, 0);
  Fire(AfterEdit);
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  Fire(BeforeInsert);
  DoBeforeScroll();
}

// If the defaults or OnNewRecord raise, the new record's edit values are dropped and the window is
// resynced in browse mode before the exception is rethrown.
void TDataSet::EndInsertAppend() {
  SetState(dsInsert);
  try {
    DoOnNewRecordDefaults();
    Fire(OnNewRecord);
  } catch (...) {
    FreeFieldBuffers();
    SetState(dsBrowse);
    ResyncAt(CurrentViewPos(), false);
    throw;
  }
  // Reset after the defaults are applied, so values set there do not count as a change;
  // EndEditForMove therefore cancels an untouched new record instead of posting it.
  FModified = false;
  DataEvent(deDataSetChange, 0);
  Fire(AfterInsert);
  DoAfterScroll();
}

void TDataSet::CheckActiveSlot() const {
  if (FActiveRecord < 0 || FActiveRecord >= static_cast<int>(FBuffers.size()))
    DatabaseError(DBConsts::SRecordNotFound, this);
}

void TDataSet::Insert() {
  if (!FBuffers.empty()) CheckActiveSlot();
  BeginInsertAppend();
  TRecordBuffer B;
  B.Edit.assign(static_cast<std::size_t>(FFieldDefs->Count()), TDataValue());
  B.Flag = TBookmarkFlag::bfInserted;
  if (FBuffers.empty()) {
    B.InsertBefore = -1;
    FActiveRecord = 0;
    FBuffers.push_back(std::move(B));
  } else {
    // The new record takes the active slot; the records below move down one slot and the
    // last one leaves a full window.
    B.InsertBefore = FBuffers[static_cast<std::size_t>(FActiveRecord)].Id;
    FBuffers.insert(static_cast<std::size_t>(FActiveRecord), std::move(B));
    // With FBufferCount 5 and five buffers, inserting at slot 2 moves slots 2..4 to 3..5, and the
    // sixth buffer is dropped.
    if (static_cast<int>(FBuffers.size()) > FBufferCount) FBuffers.pop_back();
  }
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  // The new record follows the last records of the data set, in the window's last slot.
  ClearBuffers();
  // The window holds the last records before the new one, and reads none past them.
  const int N = InternalAppendCount();
  FBuffers.clear();
  // With N 10 and FBufferCount 5, this reads positions 6 to 9 and leaves the last slot for the new
  // record; with N 2 it reads positions 0 and 1.
  for (int P = std::max(0, N - (FBufferCount - 1)); P < N; ++P) FBuffers.PushBackId(InternalViewRecord(P));
  TRecordBuffer B;
  B.Edit.assign(static_cast<std::size_t>(FFieldDefs->Count()), TDataValue());
  B.Flag = TBookmarkFlag::bfEOF;
  B.InsertBefore = -1;
  FBuffers.push_back(std::move(B));
  FActiveRecord = static_cast<int>(FBuffers.size()) - 1;
  FBOF = false;
  FEOF = true;
  EndInsertAppend();
}

void TDataSet::CheckRequiredFields() {
  for (TField* F : FFields->List()) {
    // Only data fields that are required, writable and null are checked; the first one found gets
    // focus and is reported.
    if (F->Required() && !F->ReadOnly() && F->FieldKind() == fkData && F->IsNull()) {
      F->FocusControl();
      DatabaseErrorFmt(DBConsts::SFieldRequired, {F->DisplayName()});
    }
  }
}

void TDataSet::Post() {
  UpdateRecord();
  // Any state other than edit or insert returns here, after UpdateRecord, without posting.
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  CheckActiveSlot();
  Fire(BeforePost);
  CheckRequiredFields();
  bool Inserting = FState == dsInsert;
  // B is taken before FreeFieldBuffers, which clears buffer contents but adds or removes no
  // buffer, so B still refers to the posted record.
  TRecordBuffer& B = FBuffers[static_cast<std::size_t>(FActiveRecord)];
  TRecId Id = InternalPost(B, Inserting);
  FreeFieldBuffers();
  B.Id = Id;
  B.InsertBefore = -1;
  B.Flag = TBookmarkFlag::bfCurrent;
  SetState(dsBrowse);
  int Pos = InternalViewPos(Id);
  // A record that is not found in the view after posting leaves the window at the current
  // position.
  ResyncAt(Pos >= 0 ? Pos : CurrentViewPos(), false);
  Fire(AfterPost);
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  Fire(BeforeCancel);
  bool WasInsert = FState == dsInsert;
  if (WasInsert) DoBeforeScroll();
  int Pos = CurrentViewPos();
  if (WasInsert) {
    // The new record leaves the window; the record it was inserted before comes back to its slot.
    for (std::size_t I = 0; I < FBuffers.size(); ++I)
      if (FBuffers[I].Id < 0) {
        FBuffers.erase(I);
        break;
      }
  }
  FreeFieldBuffers();
  SetState(dsBrowse);
  ResyncAt(Pos, false);
  Fire(AfterCancel);
  if (WasInsert) DoAfterScroll();
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert || FState == dsSetKey) {
    Cancel();
    return;
  }
  if (FBuffers.empty()) DatabaseError(DBConsts::SDataSetEmpty, this);
  CheckActiveSlot();
  DataEvent(deCheckBrowseMode, 0);
  CheckCanModify();
  Fire(BeforeDelete);
  DoBeforeScroll();
  TRecId Id = FBuffers[static_cast<std::size_t>(FActiveRecord)].Id;
  int Pos = InternalViewPos(Id);
  InternalDelete(Id);
  FreeFieldBuffers();
  SetState(dsBrowse);
  // The next record takes the deleted one's place; after the last record, the prior one.
  int N = InternalViewCountUpTo(std::max(Pos, 0) + 1);
  // Deleting at Pos 4 with four records left gives N 4 and slot 3, the prior record. At Pos 2 with
  // N 3, the window stays at slot 2, now the next record. With no records left, the result is -1.
  ResyncAt(N == 0 ? -1 : std::min(std::max(Pos, 0), N - 1), false);
  Fire(AfterDelete);
  DoAfterScroll();
}

void TDataSet::SetFields(std::initializer_list<Variant> Values) {
  int I = 0;
  for (const Variant& V : Values) {
    if (I >= FieldCount()) break;
    // Values apply by position. An empty variant leaves its field untouched, and values beyond
    // FieldCount are ignored.
    if (!V.IsEmpty()) FFields->Fields(I)->SetValue(V);
    ++I;
  }
}

void TDataSet::InsertRecord(std::initializer_list<Variant> Values) { AddRecord(&TDataSet::Insert, Values); }

void TDataSet::AppendRecord(std::initializer_list<Variant> Values) { AddRecord(&TDataSet::Append, Values); }

void TDataSet::AddRecord(void (TDataSet::*Start)(), std::initializer_list<Variant> Values) {
  (this->*Start)();
  // A failure in SetFields or Post cancels the new record and rethrows; a failure in Start itself
  // is not cancelled here.
  try {
    SetFields(Values);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

void TDataSet::ClearFields() {
  if (!IsEditMode(FState)) DatabaseError(DBConsts::SNotEditing, this);
  // Only writable data fields are cleared; fields of other kinds are skipped.
  for (TField* F : FFields->List())
    if (F->FieldKind() == fkData && !F->ReadOnly()) F->Clear();
}

}  // namespace fmx
