// Shared fixture of the picker tests: a form with an edit the pickers open under, the default
// style, and helpers that make value lists and reach the open popup's form.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pickers/qvPickersDefault.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Styles.h"

namespace pickertest {

using fmx::String;

inline fmx::TStringList* MakeValues(int N) {
  auto* L = fmx::Create<fmx::TStringList>();
  for (int I = 0; I < N; ++I) L->Add(fmx::S("Value " + std::to_string(I)));
  return L;
}

class PickerFormTest : public ::testing::Test {
 protected:
  fmx::TForm* Form = nullptr;
  fmx::TEdit* Edit = nullptr;

  void SetUp() override {
    Form = fmx::Create<fmx::TForm>(nullptr);
    Form->SetBounds(100, 50, 400, 500);
    Edit = fmx::Create<fmx::TEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(20, 30, 240, 32);
  }
  void TearDown() override {
    Form->Free();
    // Closed popup forms are released: they go at the next message pass.
    fmx::Application->ProcessMessages();
  }

  // A style book on the form whose description targets the given platforms, and whose list
  // box keeps a frame of 3 above and below its items (the rest comes from the active style).
  void UseStyleTargeting(const char* Target) {
    auto* Book = fmx::Create<fmx::TStyleBook>(Form);
    Book->LoadFromText(fmx::S(std::string("object TStyleContainer\n  object TStyleDescription\n"
                                          "    StyleName = 'Description'\n    PlatformTarget = '") +
                              Target +
                              "'\n  end\n  object TLayout\n    StyleName = 'listboxstyle'\n"
                              "    object TLayout\n      StyleName = 'content'\n      Align = Client\n"
                              "      Margins.Top = 3.000000000000000000\n"
                              "      Margins.Bottom = 3.000000000000000000\n    end\n  end\nend\n"));
    Form->SetStyleBook(Book);
  }
};

}  // namespace pickertest
