// Data access: TDataSet and the connection base.
//
// The record window: a data set keeps `BufferCount` record buffers (the largest buffer count any
// attached data link asks for, at least one) holding consecutive records of its current order,
// and the active record's slot among them. Moving inside the window only changes the active
// slot; moving past an edge shifts the window by the least amount. Every data link keeps its own
// first slot (`FirstRecord`) inside the data set's window and hears of each move synchronously,
// with the distance its own window moved.
#pragma once

#include "platform/data/DbDefs.h"
#include "platform/data/DbFields.h"
#include "platform/data/RecordSequence.h"
#include "platform/data/RecordWindow.h"
#include "platform/rtl/Guards.h"

namespace fmx {

class TRecordStore;

// ---------------------------------------------------------------------------------------------
// A connection to a database (base of the connection components of the data set families).
class TCustomConnection : public TComponent {
  QV_CLASS(TCustomConnection, TComponent)
  explicit TCustomConnection(TComponent* AOwner) : TComponent(AOwner) {}
  bool Connected() const { return FConnected; }
  void SetConnected(bool Value) { FConnected = Value; }

 private:
  bool FConnected = false;
};

// ---------------------------------------------------------------------------------------------
// TDataSet: states, fields, the record window, navigation, editing, events. Abstract: a
// descendant supplies the storage through the Internal... operations (the visible records of
// the current order, their values, posting and deleting).
class TDataSet : public TComponent {
  QV_CLASS(TDataSet, TComponent)
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;
  void BeforeDestruction() override;

  // Open and close.
  bool Active() const { return FState != dsInactive && FState != dsOpening; }
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  bool Modified() const { return FModified; }

  // Fields.
  TFields* Fields() const { return FFields; }
  int FieldCount() const { return FFields->Count(); }
  TField* FindField(const String& FieldName) const { return FFields->FindField(FieldName); }
  TField* FieldByName(const String& FieldName) const;
  // The fields of a ";" list; raises for an unknown name.
  std::vector<TField*> GetFieldList(const String& FieldNames) const;
  Variant FieldValues(const String& FieldNames) const;  // a variant array for several fields
  void SetFieldValues(const String& FieldNames, const Variant& Value);
  TFieldDefs* FieldDefs() const { return FFieldDefs; }
  // The names of the fields (of the field definitions while there are no fields), in order.
  void GetFieldNames(TStrings* List) const;
  bool DefaultFields() const { return FDefaultFields; }
  bool AutoCalcFields() const { return FAutoCalcFields; }
  void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }

  // Navigation.
  void First();
  void Last();
  void Next() {
    if (!StepOn()) MoveBy(1);
  }
  void Prior() { MoveBy(-1); }
  int MoveBy(int Distance);  // the number of records moved, negative backward
  bool Eof() const { return FEOF; }
  bool Bof() const { return FBOF; }
  virtual int RecNo() const;
  virtual void SetRecNo(int Value);
  virtual int RecordCount() const;
  bool IsEmpty() const;
  void Refresh();
  void Resync(bool Exact, bool Center);

  // Editing.
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode() {
    // Browsing with nobody to tell: nothing to post or announce.
    if (FState == dsBrowse && FDisableCount == 0 && FDataSources.empty()) return;
    EndEditForMove();
  }
  void UpdateRecord();
  virtual bool CanModify() const { return !FReadOnly; }
  // Whether a text longer than its string field's Size is cut to it (the record buffer holds no
  // more); a data set that keeps texts of any length takes them whole.
  virtual bool CutsLongTexts() const { return true; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  void InsertRecord(std::initializer_list<Variant> Values);
  void AppendRecord(std::initializer_list<Variant> Values);
  void SetFields(std::initializer_list<Variant> Values);
  void ClearFields();

  // Searching.
  virtual bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  virtual Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields);

  // Bookmarks.
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& Bookmark);
  bool BookmarkValid(const TBookmark& Bookmark) const;
  int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const;
  void FreeBookmark(TBookmark&) {}
  TBookmark Bookmark() const { return GetBookmark(); }
  void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }
  bool BookmarkAvailable() const;

  // Controls.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount != 0; }
  bool IsLinkedTo(TDataSource* DataSource) const;

  // Filtering.
  String Filter() const { return FFilterText; }
  virtual void SetFilter(const String& Value);
  bool Filtered() const { return FFiltered; }
  virtual void SetFiltered(bool Value);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  virtual void SetFilterOptions(TFilterOptions Value);
  TFilterRecordEvent OnFilterRecord() const { return FOnFilterRecord; }
  void SetOnFilterRecord(const TFilterRecordEvent& Value);

  // The record window.
  int BufferCount() const { return FBufferCount; }
  int ActiveRecord() const { return FActiveRecord; }  // the active slot
  int BufferedRecordCount() const { return static_cast<int>(FBuffers.size()); }
  void UpdateBufferCount();
  void CheckActive() const;
  void CheckInactive() const;

  // Sends a data event to the data sources (and so to their data links).
  virtual void DataEvent(TDataEvent Event, NativeInt Info);

  // Events.
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;

  // Form-file support: the fields are children of their data set.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

  // Storage of the value of a field in the current record buffer.
  const TDataValue& GetFieldValue(const TField* Field) const;
  void SetFieldValue(TField* Field, TDataValue Value);

 protected:
  // --- what a descendant supplies -------------------------------------------------------------
  virtual void InternalOpen() = 0;  // makes the storage ready; fields exist (CreateFields)
  virtual void InternalClose() = 0;
  virtual void InternalInitFieldDefs() {}
  virtual int InternalViewCount() const = 0;  // visible records
  // The visible records up to Limit: min(InternalViewCount(), Limit). A data set that reads its
  // records in pages answers without reading past Limit.
  virtual int InternalViewCountUpTo(int Limit) const { return std::min(InternalViewCount(), Limit); }
  // The records a new record is appended after: all visible ones, or those read so far by a data
  // set that can tell an appended record from the rows it reads later.
  virtual int InternalAppendCount() const { return InternalViewCount(); }
  // The visible record after Id (-1 when Id is the last): one call for the step a walk takes
  // most. False when Id is not visible.
  virtual bool InternalViewNext(TRecId Id, TRecId& Next) const {
    int P = Id >= 0 ? InternalViewPos(Id) : -1;
    if (P < 0) return false;
    Next = InternalViewCountUpTo(P + 2) > P + 1 ? InternalViewRecord(P + 1) : -1;
    return true;
  }
  virtual TRecId InternalViewRecord(int Pos) const = 0;                          // the record at a 0-based position
  virtual int InternalViewPos(TRecId Id) const = 0;                              // -1 when the record is not visible
  virtual const TDataValue& InternalGetValue(TRecId Id, int FieldNo) const = 0;  // 1-based
  // Storage that keeps values by type publishes its store: fields read their values straight
  // from it instead of through InternalGetValue.
  void SetTypedStore(const TRecordStore* Store) { FTypedStore = Store; }
  // Storage whose visible records stand in a record sequence publishes it: a walk's step
  // (Next) then takes the record after the current one from it directly while it can.
  void SetWalkView(const TRecordSequence* View) { FWalkView = View; }
  // The stored record whose value a data field shows now, when that value comes straight from
  // storage (no edit, no new record, not a calculated or lookup field): -1 otherwise.
  TRecId StoredRecordOf(const TField* Field) const;
  // Stores a new or changed record; Buf.Edit holds the data field values. Answers its identity.
  virtual TRecId InternalPost(const TRecordBuffer& Buf, bool Inserting) = 0;
  virtual void InternalDelete(TRecId Id) = 0;
  // Finds the first visible record matching the keys; -1 when none.
  virtual int InternalLocate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  // Called when the filter settings changed on an open data set.
  virtual void InternalRefilter() {}
  virtual void InternalRefresh() {}
  virtual void DoOnNewRecordDefaults() {}

  // --- helpers for descendants -----------------------------------------------------------------
  void CreateFields();   // from FieldDefs, owned by the data set
  void DestroyFields();  // frees the fields the data set created
  void BindFields(bool Binding);
  void InitFieldDefsFromFields();
  void CheckCanModify() const;
  void CheckRequiredFields();
  void SetState(TDataSetState Value);
  void SetModified(bool Value) { FModified = Value; }
  // Runs Fn with the fields reading record Id in the filter state.
  bool EvaluateWithRecord(TRecId Id, const std::function<bool()>& Fn);
  // Whether the record passes the Filter expression and OnFilterRecord.
  bool RecordPassesFilter(TRecId Id);
  bool FilterActive() const;
  void ApplyFilterChange();  // after a change of the filter settings
  virtual void OpenCursor();
  virtual void CloseCursor();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool FStreamedActive = false;
  bool FReadOnly = false;
  std::vector<TField*> FieldsOfRecord() const;  // data fields in column order

  // The window operations (the data links reach them as friends; tests through
  // TDataSetTestPeer, which they define).
  // Builds the window around the record at view position Pos; Center puts it in the middle,
  // otherwise it keeps the active slot. Announces deDataSetChange.
  void ResyncAt(int Pos, bool Center);
  void SetActiveRecord(int Value) { FActiveRecord = Value; }
  void SetBufferCount(int Value);
  // The record in slot Index of the window (-1 when the slot is empty or holds a new record).
  TRecId BufferRecord(int Index) const;

 private:
  friend class TField;
  friend class TDataSource;
  friend class TDataLink;
  friend class TDataSetTestPeer;
  void DoBeforeScroll();
  void DoAfterScroll();
  void Fire(const TDataSetNotifyEvent& E) {
    if (E) E(this);
  }
  // DataEvent for a move or a browse-mode check, skipped while controls are enabled and no data
  // source listens: DataEvent then has nothing to do for these events.
  void EndEditForMove();  // CheckBrowseMode's work
  // Next's common case, done here: browsing, with no scroll events and nobody to tell, one
  // record on. False when MoveBy must do the move.
  bool StepOn();
  void NotifyMove(TDataEvent Event, NativeInt Info) {
    if (FDisableCount != 0 || !FDataSources.empty()) DataEvent(Event, Info);
  }
  void ClearBuffers();
  void FillWindowFrom(int TopPos);
  void CalculateFields(TRecordBuffer& Buf) const;
  // Runs Fn with the fields reading Buf in State (dsCalcFields or dsFilter), then restores
  // the state and the buffer the fields read before, also when Fn raises.
  template <class F>
  auto WithRecordBuffer(TDataSetState State, TRecordBuffer& Buf, F&& Fn) const;
  const TRecordBuffer* CurrentBuffer() const;
  TRecordBuffer* CurrentBufferForWrite();
  void AddDataSource(TDataSource* DataSource);
  void RemoveDataSource(TDataSource* DataSource);
  // Insert or Append, then the values of the fields in order, then Post (Cancel on failure).
  void AddRecord(void (TDataSet::*Start)(), std::initializer_list<Variant> Values);
  void BeginInsertAppend();
  void EndInsertAppend();
  void FreeFieldBuffers();
  int CurrentViewPos() const;
  // Raises "Record not found" when the active slot lies outside the window (a data link left
  // ActiveRecord elsewhere).
  void CheckActiveSlot() const;
  void ParseFilter();
  void RegisterLookupField(TField* Field, bool Add);
  void SetLookupFieldValue(TField* Field, const Variant& Value);
  int FirstRealPos() const;
  int LastRealPos() const;
  void AdjustLinksFirstRecord(int Delta);

  bool FCursorOpen = false;
  TDataSetState FState = dsInactive;
  bool FModified = false;
  bool FBOF = true;
  bool FEOF = true;
  TOwned<TFields> FFields;
  TOwned<TFieldDefs> FFieldDefs;
  bool FDefaultFields = false;
  bool FAutoCalcFields = true;
  int FCalcFieldCount = 0;
  std::vector<TDataSource*> FDataSources;
  std::vector<TField*> FLookupReferrers;  // fields of other data sets that look up here
  int FDisableCount = 0;
  TDataSetState FDisableState = dsInactive;
  TDataEvent FEnableEvent = deDataSetChange;

  // The record window.
  TRecordWindow FBuffers;
  int FActiveRecord = 0;
  int FBufferCount = 1;
  // The record that the fields read in the calculation and filter states.
  mutable TRecordBuffer* FCalcBuffer = nullptr;

  // Filter.
  String FFilterText;
  bool FFiltered = false;
  TFilterOptions FFilterOptions;
  TFilterRecordEvent FOnFilterRecord;
  std::shared_ptr<TFilterExpr> FFilterExpr;
  friend class TFilterExpr;
  const TRecordStore* FTypedStore = nullptr;   // see SetTypedStore
  const TRecordSequence* FWalkView = nullptr;  // see SetWalkView
};

// Fields read these on every value: kept inline.
inline const TRecordBuffer* TDataSet::CurrentBuffer() const {
  if (FState == dsCalcFields || FState == dsFilter) return FCalcBuffer;
  if (static_cast<std::size_t>(FActiveRecord) >= FBuffers.size()) return nullptr;  // also below 0
  return &FBuffers[static_cast<std::size_t>(FActiveRecord)];
}

inline bool TDataSet::FilterActive() const { return FFiltered && (FFilterExpr || FOnFilterRecord); }

inline bool TDataSet::StepOn() {
  if (FState != dsBrowse || FEOF || FDisableCount != 0 || !FDataSources.empty() || BeforeScroll || AfterScroll)
    return false;
  const std::size_t Size = FBuffers.size();
  if (Size == 0) return false;
  QV_ASSERT(Size <= static_cast<std::size_t>(FBufferCount) && static_cast<std::size_t>(FActiveRecord) < Size,
            "the record window's size or active slot out of step");
  if (static_cast<std::size_t>(FActiveRecord) + 1 < Size) {
    ++FActiveRecord;
  } else {
    TRecId Following;
    const TRecId Last = FBuffers.back().Id;
    TRecordSequence::TId Step;
    if (FWalkView && Last >= 0 && FWalkView->StepFrom(static_cast<TRecordSequence::TId>(Last), Step) &&
        Step != TRecordSequence::NoId)
      Following = Step;  // the view's next record, held already
    else if (!InternalViewNext(Last, Following)) return false;
    if (Following < 0) {  // past the last record: the end
      FBOF = false;
      FEOF = true;
      return true;
    }
    if (static_cast<int>(Size) < FBufferCount) {
      FBuffers.PushBackId(Following);
      ++FActiveRecord;
    } else {
      FBuffers.RollOnId(Following);
    }
  }
  FBOF = false;
  return true;
}

inline TRecId TDataSet::StoredRecordOf(const TField* Field) const {
  // Only data fields get a field number (BindFields), and a field's kind changes only while the
  // data set is closed.
  if (Field->FieldNo() <= 0 || !FCursorOpen) return -1;
  const TRecordBuffer* B = CurrentBuffer();
  return B && B->Edit.empty() ? B->Id : -1;
}

}  // namespace fmx
