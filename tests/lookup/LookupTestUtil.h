// Helpers of the lookup tests: a form with fixed text metrics on a desktop device (a test may
// switch to the phone), a lookup data set of cities (Name, ID, Pop) behind a data-set bind
// source, keys through the form, and an edit link that records what it is asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/ui/CtlTestUtil.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

namespace lktest {

using namespace fmx;

class TRecordingEditLink : public TInterfacedObject, public virtual IEditLinkObserver {
 public:
  bool AllowEdit = true, ReadOnly = false, Editing = false, Active = true;
  std::vector<std::string> Calls;
  void Removed() override { Calls.push_back("removed"); }
  bool GetActive() override { return Active; }
  void SetActive(bool V) override { Calls.push_back(V ? "active:1" : "active:0"); }
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
  void Update() override { Calls.push_back("update"); }
  bool Edit() override {
    Calls.push_back("edit");
    if (AllowEdit) Editing = true;
    return AllowEdit;
  }
  void Reset() override { Calls.push_back("reset"); }
  void Modified() override { Calls.push_back("modified"); }
  bool IsModified() override { return true; }
  bool IsValidChar(Char C) override {
    Calls.push_back("valid:" + std::string(1, static_cast<char>(C)));
    return C != u'!';
  }
  bool IsRequired() override { return true; }
  bool GetIsReadOnly() override { return ReadOnly; }
  void SetIsReadOnly(bool V) override {
    Calls.push_back(V ? "readonly:1" : "readonly:0");
    ReadOnly = V;
  }
  bool GetIsEditing() override { return Editing; }
  void BeginUpdate() override { Calls.push_back("begin"); }
  void EndUpdate() override { Calls.push_back("end"); }
  bool GetUpdating() override { return true; }
  IPtr<IEditFormatLink> GetFormatLink() override { return nullptr; }
};

// A form on a desktop device with a cities lookup source. Records, in insertion order:
// Cardiff 3, Aberdeen 1, Bristol 2, Aberystwyth 4, Dundee 5.
class TLookupTest : public ctltest::TCtlTest {
 protected:
  void SetUp() override {
    ctltest::TCtlTest::SetUp();
    Services = std::make_unique<TPlatformServicesScope>();
    SetDevice(TDeviceClass::Desktop);
    if (auto* D = DefaultDialogService()) {
      D->Log.clear();
      D->Answers.clear();
    }
    Cities = Create<TMemDataSet>(Form);
    Cities->FieldDefs()->Add(u"Name", ftString, 20);
    Cities->FieldDefs()->Add(u"ID", ftInteger);
    Cities->FieldDefs()->Add(u"Pop", ftFloat);
    Cities->CreateDataSet();
    const std::pair<const char16_t*, int> Rows[] = {
        {u"Cardiff", 3}, {u"Aberdeen", 1}, {u"Bristol", 2}, {u"Aberystwyth", 4}, {u"Dundee", 5}};
    for (auto& [N, I] : Rows) Cities->AppendRecord({Variant(String(N)), Variant(I), Variant(I * 1000.5)});
    Cities->First();
    Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Cities);
  }
  void TearDown() override {
    for (auto& [Control, Link] : FLinks)
      Control->Observers()->RemoveObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(Link.Get()));
    FLinks.clear();
    TApplication::SetShowModalHandler(nullptr);
    ctltest::TCtlTest::TearDown();
    Services.reset();
  }
  void SetDevice(TDeviceClass Class) {
    auto* Device = Create<TDefaultDeviceBehavior>();
    Device->DeviceClass = Class;
    TPlatformServices::Current().SetPlatformService(IDeviceBehavior::IID, IPtr<IInterface>(Device));
  }
  qv::TqvLookupComboEdit* NewCombo(float X = 10, float Y = 10) {
    auto* C = Add<qv::TqvLookupComboEdit>(X, Y, 200, 22);
    C->SetLookupField(u"ID");
    C->SetLookupSource(Source);
    return C;
  }
  // Typed characters, each as a key event with key code 0, straight to the control.
  void Type(TControl* C, const String& Chars) {
    for (Char Ch : Chars) {
      Word K = 0;
      C->KeyDown(K, Ch, {});
    }
  }
  // A key straight to the control; answers the key as the control left it.
  Word Key(TControl* C, Word K, TShiftState Shift = {}, Char Ch = 0) {
    C->KeyDown(K, Ch, Shift);
    return K;
  }
  TRecordingEditLink* Bind(TStyledControl* C) {
    IPtr<TRecordingEditLink> L(new TRecordingEditLink());
    C->Observers()->OnCanObserve = [](int) { return true; };
    C->Observers()->AddObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(L.Get()));
    FLinks.emplace_back(C, L);
    return L.Get();
  }
  String CurrentName() const { return Cities->FieldByName(u"Name")->AsString(); }
  std::vector<TMessageDialogRecord>& Dialogs() { return DefaultDialogService()->Log; }

  std::unique_ptr<TPlatformServicesScope> Services;
  TMemDataSet* Cities = nullptr;
  TBindSourceDB* Source = nullptr;

 private:
  std::vector<std::pair<TStyledControl*, IPtr<TRecordingEditLink>>> FLinks;
};

}  // namespace lktest
