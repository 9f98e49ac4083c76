// Helpers of the edit-base tests: a form with fixed text metrics and a bare style, keys through
// the form, and an edit link that records what it is asked.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/CtlTestUtil.h"
#include "platform/rtl/Observers.h"
#include "foundation/qvComboEdit.h"
#include "foundation/qvEdit.h"

namespace edittest {

using namespace fmx;

// Edit link observer for tests: Update, Edit, Reset and Modified each append their name ("update",
// "edit", "reset", "modified") to Calls in call order, while the public flags decide what Edit,
// IsModified and GetIsReadOnly answer.
class TRecordingEditLink : public TInterfacedObject, public virtual IEditLinkObserver {
 public:
  bool AllowEdit = true, ReadOnly = false, Editing = false, IsModifiedAnswer = false;
  std::vector<std::string> Calls;
  void Removed() override {}
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
  void Update() override { Calls.push_back("update"); }
  // The call is logged even when AllowEdit refuses it; once Edit grants editing, nothing in this
  // class clears Editing again, so GetIsEditing stays true.
  bool Edit() override {
    Calls.push_back("edit");
    if (AllowEdit) Editing = true;
    return AllowEdit;
  }
  void Reset() override { Calls.push_back("reset"); }
  void Modified() override { Calls.push_back("modified"); }
  bool IsModified() override { return IsModifiedAnswer; }
  bool IsValidChar(Char) override { return true; }
  bool IsRequired() override { return false; }
  bool GetIsReadOnly() override { return ReadOnly; }
  void SetIsReadOnly(bool V) override { ReadOnly = V; }
  bool GetIsEditing() override { return Editing; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  bool GetUpdating() override { return false; }
  IPtr<IEditFormatLink> GetFormatLink() override { return nullptr; }
};

class TEditTest : public ctltest::TCtlTest {
 protected:
  // Each recorded link is removed from its control's observers before the base class's tear-down
  // runs; FLinks is then emptied so no link outlives the test.
  void TearDown() override {
    for (auto& [Control, Link] : FLinks)
      Control->Observers()->RemoveObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(Link.Get()));
    FLinks.clear();
    ctltest::TCtlTest::TearDown();
  }
  // Each character goes to the form as a key-down with key code 0 and no shift, so the form
  // decides which control receives it.
  void Type(const String& Chars) {
    for (Char C : Chars) {
      Word K = 0;
      Char Ch = C;
      Form->KeyDown(K, Ch, {});
    }
  }
  // Sends a key code with a zero character, for keys that type nothing.
  void Key(Word K, TShiftState Shift = {}) {
    Char Ch = 0;
    Form->KeyDown(K, Ch, Shift);
  }
  // Attaches a recording edit link to C (detached at tear-down).
  TRecordingEditLink* Bind(TStyledControl* C) {
    IPtr<TRecordingEditLink> L(new TRecordingEditLink());
    // OnCanObserve is set before AddObserver, so the control's own CanObserve answers whether it
    // takes the edit-link ID.
    C->Observers()->OnCanObserve = [C](int ID) { return C->CanObserve(ID); };
    C->Observers()->AddObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(L.Get()));
    // FLinks keeps a counted reference, so the returned raw pointer stays valid until TearDown.
    FLinks.emplace_back(C, L);
    return L.Get();
  }

 private:
  std::vector<std::pair<TStyledControl*, IPtr<TRecordingEditLink>>> FLinks;
};

}  // namespace edittest
