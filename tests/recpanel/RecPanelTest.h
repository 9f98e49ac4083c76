// The record view panel's test fixture: a form on the fixed-metric measurer with an in-memory
// data set (text, number, date, Boolean, memo), its bind source, a bindings list and a panel
// whose Apply passes are recorded.
#pragma once

#include <gtest/gtest.h>

#include "../platform/ui/CtlTestUtil.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindEditors.h"
#include "platform/bind/BindLinks.h"
#include "checkbox/qvCheckbox.h"
#include "platform/data/MemDataSet.h"
#include "datetime/qvDateTimePicker.h"
#include "recpanel/qvRecPanel.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "foundation/qvEdit.h"
#include "foundation/qvMemo.h"

namespace rptest {

// Records every Apply call and the passes that ran.
class TRecordingPanel : public qv::TqvRecordViewPanel {
  QV_CLASS(TRecordingPanel, qv::TqvRecordViewPanel)
  explicit TRecordingPanel(fmx::TComponent* AOwner) : qv::TqvRecordViewPanel(AOwner) {}
  bool Apply(bool Recreate) override {
    Calls.push_back(Recreate);
    const bool Ran = qv::TqvRecordViewPanel::Apply(Recreate);
    if (Ran) Passes.push_back(Recreate);
    return Ran;
  }
  // Counting edits in place of the plain edit, when asked.
  fmx::TStyledControl* CreateDefaultEditControl(fmx::TComponent* AOwner) override;
  bool CountBounds = false;
  std::vector<bool> Calls;   // every request
  std::vector<bool> Passes;  // the passes that ran
};

// An edit that counts its SetBounds calls.
class TCountingEdit : public qv::TqvEdit {
  QV_CLASS(TCountingEdit, qv::TqvEdit)
  explicit TCountingEdit(fmx::TComponent* AOwner) : qv::TqvEdit(AOwner) {}
  void SetBounds(float X, float Y, float W, float H) override {
    ++Bounds;
    qv::TqvEdit::SetBounds(X, Y, W, H);
  }
  int Bounds = 0;
};

class TRecPanelTest : public ctltest::TCtlTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A panel on the form at (0, 0) of the given size, showing Source unless told otherwise.
  TRecordingPanel* NewPanel(float W = 300, float H = 280, bool WithSource = true);
  qv::TqvRecordViewItem* AddItem(qv::TqvRecordViewPanel* P, const fmx::String& Field, int32_t Width = 64,
                                 const fmx::String& Title = fmx::String());

  fmx::TMemDataSet* Data = nullptr;
  fmx::TBindSourceDB* Source = nullptr;
  fmx::TBindingsList* Bindings = nullptr;
};

}  // namespace rptest
