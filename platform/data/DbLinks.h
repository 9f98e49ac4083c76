// Data access: data sources and data links, through which controls follow a data set.
#pragma once

#include "platform/data/DbDataSet.h"
#include "platform/rtl/ComponentRef.h"

namespace fmx {

// ---------------------------------------------------------------------------------------------
// TDataSource: connects data links to a data set.
class TDataSource : public TComponent {
  QV_CLASS(TDataSource, TComponent)
  explicit TDataSource(TComponent* AOwner);
  void BeforeDestruction() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* ADataSet);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  TDataSetState State() const { return FState; }
  void Edit();
  bool IsLinkedTo(TDataSet* ADataSet) const;
  const std::vector<TDataLink*>& DataLinks() const { return FDataLinks; }

  TDataChangeEvent OnDataChange;
  TNotifyEvent OnStateChange;
  TNotifyEvent OnUpdateData;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent Event, NativeInt Info);
  void NotifyDataLinks(TDataEvent Event, NativeInt Info);
  void UpdateState();
  void SetState(TDataSetState Value);
  void AddDataLink(TDataLink* Link);
  void RemoveDataLink(TDataLink* Link);
  TComponentRef<TDataSet> FDataSet{this};
  bool FEnabled = true;
  bool FAutoEdit = true;
  TDataSetState FState = dsInactive;
  std::vector<TDataLink*> FDataLinks;
};

// ---------------------------------------------------------------------------------------------
// TDataLink: a client's view of a data set through a data source, with its own window of
// BufferCount records inside the data set's window.
class TDataLink : public TPersistent {
  QV_CLASS(TDataLink, TPersistent)
  TDataLink();
  ~TDataLink() override;
  void BeforeDestruction() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* ADataSource);
  TDataSet* DataSet() const;
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // The active record's slot in this link's window; setting it makes another buffered record
  // the one the fields read (restore it afterwards).
  int ActiveRecord() const;
  void SetActiveRecord(int Value);
  int BufferCount() const { return FBufferCount; }
  void SetBufferCount(int Value);
  int RecordCount() const;                          // records in this link's window
  int FirstRecord() const { return FFirstRecord; }  // this window's first slot in the data set's
  // Places this window at the data set's slot Value, moved as little as keeps the active record in
  // it and the window inside the data set's: a view scrolling its rows over records the data set
  // holds already. The link hears no event; the next one it hears keeps the place.
  void SetFirstRecord(int Value);
  bool VisualControl() const { return FVisualControl; }
  void SetVisualControl(bool Value) { FVisualControl = Value; }
  bool DataSourceFixed() const { return FDataSourceFixed; }
  void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
  bool Edit();  // puts the data set in edit mode through the data source; answers Editing
  void UpdateRecord();

 protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataEvent(TDataEvent Event, NativeInt Info);
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int Distance) { DataSetChanged(); }
  virtual void FocusControl(TFieldRef Field) {}
  virtual void EditingChanged() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* Field) {}
  virtual void UpdateData() {}

 private:
  friend class TDataSource;
  friend class TDataSet;
  void UpdateState();
  void SetActive(bool Value);
  void SetEditing(bool Value);
  void UpdateRange();
  int FitFirstRecord(int First) const;
  TDataSource* FDataSource = nullptr;
  int FFirstRecord = 0;
  int FBufferCount = 1;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  bool FVisualControl = false;
  bool FDataSourceFixed = false;
};

// A data link to one field, for single-field controls.
class TFieldDataLink : public TDataLink {
  QV_CLASS(TFieldDataLink, TDataLink)
  TFieldDataLink() = default;
  TField* Field() const { return FField; }
  String FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  TComponent* Control() const { return FControl; }
  void SetControl(TComponent* Value) { FControl = Value; }
  bool CanModify() const;
  bool Editing() const { return FEditing; }
  bool IsModified() const { return FModified; }
  void Modified() { FModified = true; }  // the control's value changed and must be written back
  void Reset();
  bool Edit();

  TNotifyEvent OnDataChange;
  TNotifyEvent OnEditingChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void FocusControl(TFieldRef Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  void UpdateField();
  void SetField(TField* Value);
  TField* FField = nullptr;
  String FFieldName;
  TComponent* FControl = nullptr;
  bool FEditing = false;
  bool FModified = false;
};

// Splits a ";" list of names, trimming blanks and dropping empty names.
std::vector<String> SplitFieldNames(const String& Names);

}  // namespace fmx
