// Shared fixture of the data tests: an in-memory data set of numbered records and a data link
// that records every notification it receives.
#pragma once

#include <gtest/gtest.h>

#include "platform/data/DB.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// What the tests of the record window reach inside a data set.
class TDataSetTestPeer {
 public:
  // Makes slot Slot the one the fields read (restore it afterwards).
  static void SetActiveRecord(TDataSet* D, int Slot) { D->SetActiveRecord(Slot); }
};

}  // namespace fmx

namespace datatest {

using namespace fmx;

inline std::string U8(const String& S) { return StringToUtf8(S); }

// A data link that writes each notification to a shared log.
class TRecordingLink : public TDataLink {
 public:
  TRecordingLink(std::vector<std::string>* ALog, std::string AName) : Log(ALog), Name(std::move(AName)) {}
  std::vector<std::string>* Log;
  std::string Name;
  // Called inside DataSetScrolled, while the move is still running.
  std::function<void(int)> OnScrolled;

  void Add(const std::string& S) {
    if (Log) Log->push_back(Name.empty() ? S : Name + ":" + S);
  }
  // The ID of the record in slot Slot of this link's window, read by moving ActiveRecord there.
  int IdAt(int Slot) {
    int Saved = ActiveRecord();
    SetActiveRecord(Slot);
    int Id = DataSet()->FieldByName(u"ID")->AsInteger();
    SetActiveRecord(Saved);
    return Id;
  }

 protected:
  void ActiveChanged() override { Add(Active() ? "active" : "inactive"); }
  void DataSetChanged() override { Add("changed"); }
  void DataSetScrolled(int Distance) override {
    Add("scrolled(" + std::to_string(Distance) + ")");
    if (OnScrolled) OnScrolled(Distance);
  }
  void RecordChanged(TField* Field) override { Add(Field ? "record(" + U8(Field->FieldName()) + ")" : "record"); }
  void LayoutChanged() override { Add("layout"); }
  void FocusControl(TFieldRef Field) override { Add("focus(" + U8((*Field)->FieldName()) + ")"); }
  void EditingChanged() override { Add(Editing() ? "editing" : "browsing"); }
  void CheckBrowseMode() override {
    if (LogCheckBrowse) Add("checkbrowse");
  }
  void UpdateData() override {
    Add("updatedata");
    if (OnUpdate) OnUpdate();
  }

 public:
  std::function<void()> OnUpdate;
  bool LogCheckBrowse = false;  // every move asks the links to check the browse mode
};

// An owner with a data set of Count records (ID 1..Count, Name "Name<ID>"), a data source and
// a recording link of the given buffer count.
class DataFixture : public ::testing::Test {
 protected:
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;
  TDataSource* Src = nullptr;
  std::vector<std::string> Log;

  void MakeDataSet(int Count) {
    Owner = Create<TComponent>(nullptr);
    DS = Create<TMemDataSet>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftString, 30);
    DS->CreateDataSet();
    for (int I = 1; I <= Count; ++I) DS->AppendRecord({I, u"Name" + IntToStr(I)});
    DS->First();
    Src = Create<TDataSource>(Owner);
    Src->SetDataSet(DS);
  }
  TRecordingLink* MakeLink(int BufferCount, const std::string& Name = "") {
    auto* L = Create<TRecordingLink>(&Log, Name);
    L->SetBufferCount(BufferCount);
    L->SetDataSource(Src);
    Links.push_back(L);
    return L;
  }
  int CurId() const { return DS->FieldByName(u"ID")->AsInteger(); }
  void TearDown() override {
    for (TRecordingLink* L : Links) L->Free();
    if (Owner) Owner->Free();
  }
  std::vector<TRecordingLink*> Links;
};

}  // namespace datatest
