// Shared fixture of the check box and switch tests: a form, probe controls that record their
// style triggers, and a recording edit link and control value that write into one log with the
// controls' events, so that the order of everything a toggle does can be checked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkbox/qvCheckbox.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Forms.h"

namespace checkboxtest {

using namespace fmx;
using Log = std::vector<std::string>;

// A check box that records the triggers it starts.
class TProbeCheckbox : public qv::TqvCheckbox {
  QV_CLASS(TProbeCheckbox, qv::TqvCheckbox)
  explicit TProbeCheckbox(TComponent* AOwner) : qv::TqvCheckbox(AOwner) {}
  Log* Out = nullptr;
  void StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger) override {
    if (Out) Out->push_back("trigger " + StringToUtf8(ATrigger));
    qv::TqvCheckbox::StartTriggerAnimation(AInstance, ATrigger);
  }
  using qv::TqvCheckbox::ToggleByUser;
};

class TProbeSwitch : public qv::TqvSwitch {
  QV_CLASS(TProbeSwitch, qv::TqvSwitch)
  explicit TProbeSwitch(TComponent* AOwner) : qv::TqvSwitch(AOwner) {}
  Log* Out = nullptr;
  void StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger) override {
    if (Out) Out->push_back("trigger " + StringToUtf8(ATrigger));
    qv::TqvSwitch::StartTriggerAnimation(AInstance, ATrigger);
  }
};

// An edit link and a control value that record their calls.
class TRecordingLink : public TInterfacedObject, public virtual IEditLinkObserver, public virtual IObserverTrack {
 public:
  explicit TRecordingLink(Log* AOut) : Out(AOut) {}
  Log* Out;
  bool EditAnswer = true;
  bool ReadOnly = false;
  bool Track = true;
  void Removed() override {}
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
  bool GetTrack() override { return Track; }
  void Update() override { Out->push_back("link Update"); }
  bool Edit() override {
    Out->push_back("link Edit");
    return EditAnswer;
  }
  void Reset() override { Out->push_back("link Reset"); }
  void Modified() override { Out->push_back("link Modified"); }
  bool IsModified() override { return false; }
  bool IsValidChar(Char) override { return true; }
  bool IsRequired() override { return false; }
  bool GetIsReadOnly() override { return ReadOnly; }
  void SetIsReadOnly(bool V) override { ReadOnly = V; }
  bool GetIsEditing() override { return false; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  bool GetUpdating() override { return false; }
  IPtr<IEditFormatLink> GetFormatLink() override { return nullptr; }
};

class TRecordingValue : public TInterfacedObject, public virtual IControlValueObserver, public virtual IObserverTrack {
 public:
  explicit TRecordingValue(Log* AOut) : Out(AOut) {}
  Log* Out;
  void Removed() override {}
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
  bool GetTrack() override { return true; }
  void ValueModified() override { Out->push_back("value Modified"); }
  void ValueUpdate() override { Out->push_back("value Update"); }
};

class CheckboxFormTest : public ::testing::Test {
 protected:
  TForm* Form = nullptr;
  Log Out;

  void SetUp() override {
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override { Form->Free(); }

  template <class T>
  T* Add(float X, float Y, float W, float H) {
    auto* C = Create<T>(Form);
    C->SetParent(Form);
    C->SetBounds(X, Y, W, H);
    return C;
  }
  // Records the control's OnChange (or OnSwitch) and, for check boxes, OnAfterClick.
  void Watch(TProbeCheckbox* C) {
    C->Out = &Out;
    C->OnChange = [this](TObject*) { Out.push_back("OnChange"); };
    C->OnAfterClick = [this](TObject*) { Out.push_back("OnAfterClick"); };
  }
  void Watch(TProbeSwitch* S) {
    S->Out = &Out;
    S->OnSwitch = [this](TObject*) { Out.push_back("OnSwitch"); };
  }
  // Attaches a recording edit link and / or control value.
  IPtr<TRecordingLink> AttachLink(TComponent* C) {
    IPtr<TRecordingLink> L(new TRecordingLink(&Out));
    C->Observers()->AddObserver(TObserverMapping::EditLinkID,
                                IPtr<IInterface>(static_cast<IEditLinkObserver*>(L.Get())));
    return L;
  }
  IPtr<TRecordingValue> AttachValue(TComponent* C) {
    IPtr<TRecordingValue> V(new TRecordingValue(&Out));
    C->Observers()->AddObserver(TObserverMapping::ControlValueID,
                                IPtr<IInterface>(static_cast<IControlValueObserver*>(V.Get())));
    return V;
  }
  static void Key(TControl* C, Word K, Char Ch = 0) { C->KeyDown(K, Ch, {}); }
};

}  // namespace checkboxtest
