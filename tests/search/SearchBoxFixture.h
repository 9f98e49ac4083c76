// Fixture of the search box tests: a form on the manual clock with a search box over the people
// data set, typing through the form, and a search box that counts its searches.
#pragma once

#include "SearchFixture.h"
#include "platform/ui/CtlTestUtil.h"
#include "platform/rtl/Clock.h"
#include "search/qvSearchBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Scheduler.h"

namespace searchtest {

// Counts searches and how deeply they nest.
class TCountingSearchBox : public TqvSearchBox {
 public:
  using TqvSearchBox::TqvSearchBox;
  int Searches = 0, Depth = 0, MaxDepth = 0;
  void PerformSearch() override {
    ++Searches;
    MaxDepth = std::max(MaxDepth, ++Depth);
    try {
      TqvSearchBox::PerformSearch();
    } catch (...) {
      --Depth;
      throw;
    }
    --Depth;
  }
};

class SearchBoxFixture : public SearchFixture {
 protected:
  TForm* Form = nullptr;
  TCountingSearchBox* Box = nullptr;
  std::unique_ptr<TTextMeasurerScope> Measurer;
  struct TEventCall {
    bool Found;
    std::string Match;
  };
  std::vector<TEventCall> Events;

  void SetUp() override {
    Measurer = std::make_unique<TTextMeasurerScope>(std::make_unique<TFixedTextMeasurer>());
    TPlatformClock::SetManual();
    MakePeople();
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Box = Create<TCountingSearchBox>(Form);
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 200, 24);
    Box->SetDataSource(Source);
    Box->OnAfterPerformSearch = [this](TObject*, bool Found, const String& Match) {
      Events.push_back({Found, U8(Match)});
    };
    Box->SetFocus();
  }
  void TearDown() override {
    if (Form) Form->Free();
    TFmxObject::FreeReleasedObjects();
    TStyleManager::SetStyle(nullptr);
    TClockScheduler::Reset();
    TPlatformClock::SetReal();
    Measurer.reset();
    SearchFixture::TearDown();
  }

  TqvSearchBoxField* AddField(const String& Name, bool Anywhere = false, bool Enabled = true) {
    auto* F = Create<TqvSearchBoxField>(Box);
    F->SetFieldName(Name);
    F->SetFilterMatchType(Anywhere ? sbfmtMatchAnywhere : sbfmtMatchStart);
    F->SetEnabled(Enabled);
    Box->Fields()->Add(F);
    return F;
  }
  void Type(const String& Chars) {
    for (Char C : Chars) {
      Word K = 0;
      Char Ch = C;
      Form->KeyDown(K, Ch, {});
    }
  }
  void Key(Word K) {
    Char Ch = 0;
    Form->KeyDown(K, Ch, {});
  }
  // The conditions the last filter search handed to the dialog, as "field=value" with "*" for
  // match anywhere and "!" for case-sensitive.
  std::vector<std::string> Conditions() {
    std::vector<std::string> R;
    if (!Box->FilterDialog) return R;
    for (TqvFieldInfo* I : *Box->FilterDialog->Conditions())
      R.push_back(U8(I->FieldName) + "=" + U8(I->Value) + (I->MatchAnywhere ? "*" : "") +
                  (I->CaseSensitive ? "!" : ""));
    return R;
  }
};

}  // namespace searchtest
