// Helpers of the date/time edit tests: a form with fixed text metrics, a manual clock on
// 15 Mar 2024 10:00, fixed US English format settings (a test may switch the locale), keys
// through the form, and an edit link that records what it is asked.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datetime/qvDateTimePicker.h"
#include "platform/ui/CtlTestUtil.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Forms.h"

namespace dttest {

using namespace fmx;

// Records the edit link's calls in order as "update", "edit", "reset" and "modified". Every other
// member gives a fixed answer. Editing is set only by an allowed Edit and is never cleared here,
// so tests reset it themselves between steps.
class TRecordingEditLink : public TInterfacedObject, public virtual IEditLinkObserver {
 public:
  bool AllowEdit = true, ReadOnly = false, Editing = false;
  std::vector<std::string> Calls;
  void Removed() override {}
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
  void Update() override { Calls.push_back("update"); }
  // The call is logged even when refused. The result and the new Editing state both follow
  // AllowEdit.
  bool Edit() override {
    Calls.push_back("edit");
    if (AllowEdit) Editing = true;
    return AllowEdit;
  }
  void Reset() override { Calls.push_back("reset"); }
  void Modified() override { Calls.push_back("modified"); }
  bool IsModified() override { return false; }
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

// Narrows to Word and leaves the range checks to EncodeDate, so each part must already be a valid
// calendar value.
inline TDateTime D(int Y, int M, int Dd) {
  return EncodeDate(static_cast<Word>(Y), static_cast<Word>(M), static_cast<Word>(Dd));
}
// Milliseconds are always 0, so two T values compare exactly.
inline TDateTime T(int H, int N, int S = 0) {
  return EncodeTime(static_cast<Word>(H), static_cast<Word>(N), static_cast<Word>(S), 0);
}

class TDateTimeTest : public ctltest::TCtlTest {
 protected:
  // The global settings are saved before the default ones replace them. The clock is fixed before
  // the base builds the form, so any "today" the edit reads is 15 Mar 2024 10:00.
  void SetUp() override {
    SavedSettings = FormatSettings;
    FormatSettings = TFormatSettings::Create();
    TPlatformClock::SetManual(D(2024, 3, 15) + T(10, 0));
    ctltest::TCtlTest::SetUp();
  }
  // Links are detached while their controls still exist, before the base tears the form down. The
  // format settings are restored last.
  void TearDown() override {
    for (auto& [Control, Link] : FLinks)
      Control->Observers()->RemoveObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(Link.Get()));
    FLinks.clear();
    ctltest::TCtlTest::TearDown();
    FormatSettings = SavedSettings;
  }
  // The data type is set before the display format. The bounds are fixed, so the edit is 22 high.
  qv::TqvCalendarEdit* NewEdit(const String& Format = u"", qv::TqvDTEditDataType Type = qv::qvDTEdtDate) {
    auto* E = Add<qv::TqvCalendarEdit>(10, 10, 200, 22);
    E->SetDataType(Type);
    E->SetDisplayFormat(Format);
    return E;
  }
  // Each character goes through the form with a key code of 0, so it arrives as a typed character
  // and not as a key.
  void Type(const String& Chars) {
    for (Char C : Chars) {
      Word K = 0;
      Char Ch = C;
      Form->KeyDown(K, Ch, {});
    }
  }
  // A key with no character.
  void Key(Word K, TShiftState Shift = {}) {
    Char Ch = 0;
    Form->KeyDown(K, Ch, Shift);
  }
  // FLinks keeps a reference to the link, so the pointer returned stays valid until TearDown.
  // OnCanObserve forwards to the control.
  TRecordingEditLink* Bind(TStyledControl* C) {
    IPtr<TRecordingEditLink> L(new TRecordingEditLink());
    C->Observers()->OnCanObserve = [C](int ID) { return C->CanObserve(ID); };
    C->Observers()->AddObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(L.Get()));
    FLinks.emplace_back(C, L);
    return L.Get();
  }
  TFormatSettings SavedSettings;

 private:
  std::vector<std::pair<TStyledControl*, IPtr<TRecordingEditLink>>> FLinks;
};

}  // namespace dttest
