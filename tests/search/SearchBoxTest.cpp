// The search box: when searches run (delays on the manual clock, as you type, on the button),
// the conditions a filter search builds, Locate with its hint, hostile typed text, the form-file
// data, the search field from the index, and the style's parts.
#include <gtest/gtest.h>

#include "SearchBoxFixture.h"
#include "platform/rtl/Filer.h"
#include "foundation/qvGridSelectColumns.h"
#include "platform/ui/Edit.h"

namespace searchtest {

// --- timing ------------------------------------------------------------------------------------------

TEST_F(SearchBoxFixture, DelayedSearchWaitsByMethodAndDelay) {
  // A start-matching field on Name, so typing "m" gives the box something to search on every row.
  AddField(u"Name");
  // Each row gives the method, the delay set on the box and the wait in milliseconds after which
  // the one search must run. A delay of 0 expects 500 ms for the filter methods and 250 ms for
  // Locate and query modify. A delay of 120 waits 120, and a delay of 3000 is expected to wait
  // only 1000.
  struct Row {
    TqvSearchMethod Method;
    int Delay;
    int Wait;
  } Rows[] = {{sstUseFilterProp, 0, 500}, {sstUseFilterCode, 0, 500}, {sstTryRemoteFilter, 0, 500},
              {sstUseLocate, 0, 250},     {sstByQueryModify, 0, 250}, {sstUseFilterProp, 3000, 1000},
              {sstUseLocate, 120, 120},   {sstUseFilterProp, 0, 500}, {sstByQueryModify, 0, 250}};
  // One box through the rows: a method set after a filter method does not inherit its 500 ms.
  for (const Row& R : Rows) {
    // The method times 10000 plus the delay names the failing row. Delays stay below 10000, so the
    // two parts do not overlap: a method of value 3 with a delay of 120 reads 30120.
    SCOPED_TRACE(static_cast<int>(R.Method) * 10000 + R.Delay);
    Box->SetSearchMethod(R.Method);
    Box->SetSearchDelay(R.Delay);
    // Searches accumulates over the rows, so each row counts from its own start.
    const int Before = Box->Searches;
    Type(u"m");
    // One millisecond short of the wait, so a search that runs early fails here.
    TPlatformClock::Advance(R.Wait - 1);
    EXPECT_EQ(Box->Searches, Before);
    TPlatformClock::Advance(1);
    EXPECT_EQ(Box->Searches, Before + 1);
    // Backspace empties the text, which is a change and so is searched after its own wait.
    Key(vkBack);
    TPlatformClock::Advance(1000);  // the emptied text searches once more
    EXPECT_EQ(Box->Searches, Before + 2);
  }
}

TEST_F(SearchBoxFixture, EveryKeyRestartsTheWaitAndAnUnchangedTextSearchesNothing) {
  AddField(u"Name");
  Type(u"m");
  // 400 ms stays under the 500 ms default of the filter method.
  TPlatformClock::Advance(400);
  // The second key restarts the wait, so 800 ms after the first key nothing has run yet.
  Type(u"a");
  TPlatformClock::Advance(400);
  EXPECT_EQ(Box->Searches, 0);
  // 500 ms after the last key, the single search runs for "ma".
  TPlatformClock::Advance(100);
  EXPECT_EQ(Box->Searches, 1);
  // "ma" matches the start of Martin and Marta regardless of case. Omar holds "mar" only inside,
  // which a start-matching field leaves out.
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Martin", "Marta"}));
  // A character typed and deleted before the tick: the text is the one searched last.
  Type(u"x");
  Key(vkBack);
  TPlatformClock::Advance(1000);
  EXPECT_EQ(Box->Searches, 1);
}

TEST_F(SearchBoxFixture, AsYouTypeSearchesOncePerKeyNeverReentered) {
  AddField(u"Name");
  Box->SetSearchStyle(sstSearchAsYouType);
  // Each of the three keys searches at once, with no wait on the clock.
  Type(u"mar");
  EXPECT_EQ(Box->Searches, 3);
  // A depth of 1 shows that no search began while another was still running.
  EXPECT_EQ(Box->MaxDepth, 1);
  Box->SetSearchMethod(sstUseLocate);
  Box->Clear();
  // Taken after Clear, so whatever Clear searched is not counted.
  const int Before = Box->Searches;
  Type(u"om");
  EXPECT_EQ(Box->Searches, Before + 2);
  EXPECT_EQ(Box->MaxDepth, 1);
  // "om" locates Omar, whose ID is 3.
  EXPECT_EQ(CurrentId(), 3);
}

TEST_F(SearchBoxFixture, SearchButtonRunsTheSearch) {
  AddField(u"Name");
  // Parented to the box, the button's click runs the box's search.
  auto* Button = Create<TSearchEditButton>(Form);
  Button->SetParent(Box);
  Box->SetSearchStyle(sstSearchWithButton);
  Type(u"om");
  // With the button style, the wait passes without a search.
  TPlatformClock::Advance(1000);
  EXPECT_EQ(Box->Searches, 0);
  Button->Click();
  EXPECT_EQ(Box->Searches, 1);
  // Only Omar starts with "om".
  EXPECT_EQ(VisibleNames(), std::vector<std::string>{"Omar"});
  // Back on the delay style, the button click no longer searches.
  Box->SetSearchStyle(sstSearchWithDelay);
  Button->Click();
  EXPECT_EQ(Box->Searches, 1);
}

// --- filter searches ----------------------------------------------------------------------------------

TEST_F(SearchBoxFixture, ConditionsByMethod) {
  // Qty and Price match at the start and Name anywhere. City is disabled, so no row holds a City
  // condition.
  AddField(u"Qty");
  AddField(u"Name", true);
  AddField(u"City", false, false);
  AddField(u"Price");
  // Each row gives the typed text, the conditions expected in the dialog and the names left
  // visible. Numeric text also yields conditions on Qty and Price. "007" gives Qty=7 and Price=7
  // but Name=007*, and finds Martin by Qty 7 and Omar by Price 7.0. "7a" is no number, so only
  // Name gets a condition. "3000000001" exceeds a 32-bit integer and finds "50% off" by its price.
  // Case-sensitive conditions carry "!" and keep "007" as typed. Blank text builds no condition
  // and shows all eight records.
  struct Row {
    TqvSearchMethod Method;
    TqvSearchCaseSensitivity Case;
    const char16_t* Typed;
    std::vector<std::string> Conditions;
    std::vector<std::string> Names;
  } Rows[] = {
      {sstUseFilterProp, qvcsAutoDetect, u"7", {"Qty=7", "Name=7*", "Price=7"}, {"Martin", "Omar"}},
      {sstUseFilterProp, qvcsAutoDetect, u"007", {"Qty=7", "Name=007*", "Price=7"}, {"Martin", "Omar"}},
      {sstUseFilterProp, qvcsAutoDetect, u"7a", {"Name=7a*"}, {}},
      {sstUseFilterProp,
       qvcsAutoDetect,
       u"1234567.89",
       {"Qty=1234567.89", "Name=1234567.89*", "Price=1234567.89"},
       {"Martin"}},
      {sstUseFilterProp,
       qvcsAutoDetect,
       u"3000000001",
       {"Qty=3000000001", "Name=3000000001*", "Price=3000000001"},
       {"50% off"}},
      {sstUseFilterCode, qvcsCaseSensitive, u"007", {"Qty=007!", "Name=007*!", "Price=007!"}, {"Martin", "Omar"}},
      {sstUseFilterProp, qvcsCaseSensitive, u"MAR", {"Name=MAR*!"}, {}},
      {sstUseFilterProp, qvcsCaseInsensitive, u"MAR", {"Name=MAR*"}, {"Martin", "Marta", "Omar"}},
      {sstUseFilterProp,
       qvcsAutoDetect,
       u"   ",
       {},
       {"Martin", "Marta", "Omar", "O'Brien", "50% off", "a_b", "<null>", "Tom & Jerry"}},
  };
  // As you type, each UpdateText searches at once, so no clock advance is needed.
  Box->SetSearchStyle(sstSearchAsYouType);
  for (const Row& R : Rows) {
    SCOPED_TRACE(U8(R.Typed));
    Box->SetSearchMethod(R.Method);
    Box->SetCaseSensitivity(R.Case);
    // UpdateText sets the whole text in one step, unlike Type, which goes key by key.
    Box->UpdateText(R.Typed);
    EXPECT_EQ(Conditions(), R.Conditions);
    EXPECT_EQ(VisibleNames(), R.Names);
  }
}

TEST_F(SearchBoxFixture, EachSearchTakesTheCurrentSourceAndNothingWithoutOne) {
  AddField(u"Name");
  Box->SetSearchStyle(sstSearchAsYouType);
  // Without a source, typing builds no conditions and leaves the data set unfiltered.
  Box->SetDataSource(nullptr);
  Type(u"m");
  EXPECT_EQ(Conditions(), std::vector<std::string>{});
  EXPECT_FALSE(DS->Filtered());
  // A source set later is searched, with the method as it is then.
  Box->SetDataSource(Source);
  Box->SetSearchMethod(sstUseFilterCode);
  // The text becomes "ma". The condition carries no "*" for the start-matching field and no "!"
  // under the auto-detected case.
  Type(u"a");
  EXPECT_EQ(Conditions(), std::vector<std::string>{"Name=ma"});
  // The filter-code method hands the dialog's conditions to the data set as a predicate.
  EXPECT_EQ(Box->FilterDialog->LastApplied(), TqvFilterDialog::TApplied::Predicate);
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Martin", "Marta"}));
  // Leaving the source gives the data set back its records.
  Box->SetDataSource(nullptr);
  EXPECT_EQ(VisibleNames().size(), 8u);
}

// --- Locate -----------------------------------------------------------------------------------------

TEST_F(SearchBoxFixture, LocateMovesAndHintsTheRestOfTheValue) {
  AddField(u"Name");
  Box->SetSearchMethod(sstUseLocate);
  Box->SetSearchStyle(sstSearchAsYouType);
  // The prompt is set before the style is applied; the empty text at the end brings this value
  // back.
  Box->SetTextPrompt(u"Search");
  Box->ApplyStyleLookup();
  // Each row gives the typed text, the record ID Locate should land on, whether an after-search
  // event fires, its found flag and match, and the prompt shown. The match keeps the typed
  // characters and adds the rest of the stored value, so "ma" gives "martin". The prompt doubles
  // "&". A leading space stays in the prompt but not in the match. A failed search keeps the
  // record and the prompt, and blank text moves to record 1 without an event.
  struct Row {
    const char16_t* Typed;
    int Id;
    bool Event, Found;
    const char* Match;
    const char* Prompt;
  } Rows[] = {
      {u"ma", 1, true, true, "martin", "martin"},
      {u"mart", 1, true, true, "martin", "martin"},
      {u"marta", 2, true, true, "marta", "marta"},
      {u"tom ", 8, true, true, "tom & Jerry", "tom && Jerry"},
      {u"tom &", 8, true, true, "tom & Jerry", "tom && Jerry"},
      {u" o'", 4, true, true, "o'Brien", " o'Brien"},
      {u"zz", 4, true, false, "", " o'Brien"},
      {u"  ", 1, false, false, "", " o'Brien"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(U8(R.Typed));
    Events.clear();
    Box->UpdateText(R.Typed);
    EXPECT_EQ(U8(Box->Text()), U8(R.Typed));  // typed characters are never changed
    EXPECT_EQ(CurrentId(), R.Id);
    // ASSERT stops the row before Events[0] is read when no event fired.
    ASSERT_EQ(Events.size(), R.Event ? 1u : 0u);
    if (R.Event) {
      EXPECT_EQ(Events[0].Found, R.Found);
      EXPECT_EQ(Events[0].Match, R.Match);
    }
    EXPECT_EQ(U8(Box->TextPrompt()), R.Prompt);
  }
  // Empty: the first record, and the prompt the style time knew.
  DS->Last();
  Box->UpdateText(u"");
  EXPECT_EQ(CurrentId(), 1);
  EXPECT_EQ(U8(Box->TextPrompt()), "Search");
}

TEST_F(SearchBoxFixture, LocateIgnoresBackspaceAndRaisesForAnUnknownField) {
  AddField(u"Name");
  Box->SetSearchMethod(sstUseLocate);
  Box->SetSearchStyle(sstSearchAsYouType);
  Type(u"mart");
  // "mart" locates Martin, ID 1.
  ASSERT_EQ(CurrentId(), 1);
  // Moving to the last record lets the check show that the backspace did not locate again.
  DS->Last();
  Events.clear();
  Key(vkBack);
  EXPECT_EQ(CurrentId(), 8);
  EXPECT_TRUE(Events.empty());
  Box->Fields()->Clear();
  // A field the data set does not have makes the next search raise.
  AddField(u"Nope");
  EXPECT_THROW(Box->UpdateText(u"x"), EDatabaseError);
  // MaxDepth still at 1 shows the raising search ran alone, not inside another.
  EXPECT_EQ(Box->MaxDepth, 1);
}

// --- form files, index, style -----------------------------------------------------------------------------

TEST_F(SearchBoxFixture, StreamColumnsRoundTrip) {
  Box->SetName(u"Search1");
  AddField(u"Name");
  // City matches anywhere and is disabled. The written text carries no Enabled, so the copy reads
  // City back enabled.
  AddField(u"City", true, false);
  const String Text = WriteComponentToText(Box);
  EXPECT_NE(Text.find(u"StreamColumns = <"), String::npos);
  EXPECT_NE(Text.find(u"FieldName = 'City'"), String::npos);
  EXPECT_EQ(Text.find(u"Enabled"), String::npos);
  auto* Copy = Create<TForm>(nullptr);
  auto* Other = Create<TqvSearchBox>(Copy);
  Other->SetParent(Copy);
  // A field already on the target box; the count of 2 after reading shows the streamed columns
  // replace it.
  auto* Stale = Create<TqvSearchBoxField>(Other);
  Stale->SetFieldName(u"Stale");
  Other->Fields()->Add(Stale);
  ReadComponentFromText(Text, Other);
  ASSERT_EQ(Other->Fields()->Count(), 2);
  EXPECT_EQ(U8((*Other->Fields())[0]->FieldName()), "Name");
  EXPECT_EQ((*Other->Fields())[0]->FilterMatchType(), sbfmtMatchStart);
  EXPECT_EQ(U8((*Other->Fields())[1]->FieldName()), "City");
  EXPECT_EQ((*Other->Fields())[1]->FilterMatchType(), sbfmtMatchAnywhere);
  EXPECT_TRUE((*Other->Fields())[1]->Enabled());
  // The public collection is one of the box's own.
  ASSERT_NE(Other->StreamColumns(), nullptr);
  // Created without an owner, so it is freed by hand after being set.
  auto* Items = Create<TqvSearchBoxCollection>();
  static_cast<TqvSearchBoxCollectionItem*>(Items->Add())->SetFieldName(u"ID");
  // After Items is freed, the box's collection still counts 1, so the box keeps its own items.
  Other->SetStreamColumns(Items);
  Items->Free();
  EXPECT_EQ(Other->StreamColumns()->Count(), 1);
  // The copy's form has no owner, so the test frees it.
  Copy->Free();
}

TEST_F(SearchBoxFixture, SearchFieldComesFromTheCurrentIndex) {
  // No fields and no index name yet give an empty search field.
  EXPECT_EQ(U8(Box->GetSearchField()), "");
  // The index's field list starts with City, which becomes the search field.
  DS->IndexDefs()->Add(u"ByCity", u"City;Name", {});
  DS->SetIndexName(u"ByCity");
  EXPECT_EQ(U8(Box->GetSearchField()), "City");
  DS->First();
  // In City order the first record holds Berlin, which becomes the prompt.
  Box->UpdatePromptTextFromDataSet();
  EXPECT_EQ(U8(Box->TextPrompt()), "Berlin");
  AddField(u"Name");
  // A configured field takes precedence over the index.
  EXPECT_EQ(U8(Box->GetSearchField()), "Name");
}

// A style with left buttons holding a 22-wide magnifier, right buttons holding an 18-wide clear
// button, and a prompt text filling the rest.
constexpr const char* kSearchStyle =
    "object TStyleContainer\n"
    "  object TLayout\n"
    "    StyleName = 'searchboxstyle'\n"
    "    object TLayout\n"
    "      StyleName = 'leftbuttons'\n"
    "      Align = Left\n"
    "      object TEditButton\n"
    "        StyleName = 'magglass'\n"
    "        Size.Width = 22.000000000000000000\n"
    "      end\n"
    "    end\n"
    "    object TLayout\n"
    "      StyleName = 'buttons'\n"
    "      Align = Right\n"
    "      object TEditButton\n"
    "        StyleName = 'clearbutton'\n"
    "        Size.Width = 18.000000000000000000\n"
    "      end\n"
    "    end\n"
    "    object TText\n"
    "      StyleName = 'prompt'\n"
    "      Align = Client\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST_F(SearchBoxFixture, StylePartsSizeTheButtonsAndKeepThePrompt) {
  TStyleManager::SetStyleFromText(S(kSearchStyle));
  EXPECT_EQ(U8(Box->GetDefaultStyleLookupName()), "searchboxstyle");
  Box->SetTextPrompt(u"Find");
  Box->ApplyStyleLookup();
  ASSERT_NE(Box->LeftButtonsContainer(), nullptr);
  ASSERT_NE(Box->RightButtonsContainer(), nullptr);
  // With empty text the right container is 0 wide, so the clear button takes no room until
  // something is typed.
  Box->RealignButtonsContainer();
  EXPECT_FLOAT_EQ(Box->LeftButtonsContainer()->Width(), 22);
  EXPECT_FLOAT_EQ(Box->RightButtonsContainer()->Width(), 0);
  AddField(u"Name");
  Box->SetSearchMethod(sstUseLocate);
  Box->SetSearchStyle(sstSearchAsYouType);
  Type(u"ma");
  // Once text is typed, the clear button gets its 18.
  EXPECT_FLOAT_EQ(Box->RightButtonsContainer()->Width(), 18);
  auto* Prompt = Box->FindStyleResource(u"prompt");
  ASSERT_NE(Prompt, nullptr);
  EXPECT_TRUE(GetPropValue(Prompt, u"Visible").AsBoolean());  // the hint shows behind "ma"
  EXPECT_EQ(U8(GetPropValue(Prompt, u"Text").AsString()), "martin");
  // Clearing empties the text, shrinks the right container again and brings back the prompt set
  // before.
  Box->Clear();
  EXPECT_FLOAT_EQ(Box->RightButtonsContainer()->Width(), 0);
  EXPECT_EQ(U8(Box->TextPrompt()), "Find");
  // A style that has "searchedit" makes it the default.
  TStyleManager::SetStyleFromText(
      u"object TStyleContainer\n  object TLayout\n    StyleName = 'searchedit'\n  end\nend\n");
  EXPECT_EQ(U8(Box->GetDefaultStyleLookupName()), "searchedit");
}

}  // namespace searchtest

namespace searchtest {

// The field-selection dialog is freed however it ends: confirmed, cancelled or raising.
TEST_F(SearchBoxFixture, FieldSelectionDialogIsFreedWhenShowModalRaises) {
  // Counts the dialog forms the application owns; a dialog left over would raise the count above
  // the baseline.
  auto Dialogs = [] {
    int N = 0;
    for (int I = 0; I < Application->ComponentCount(); ++I)
      if (dynamic_cast<TqvGridSelectColumnsForm*>(Application->Components(I))) ++N;
    return N;
  };
  const int Before = Dialogs();
  // The modal handler raises, so the dialog's ShowModal fails.
  TApplication::SetShowModalHandler([](TCommonCustomForm*) -> TModalResult { throw Exception(u"no screen"); });
  EXPECT_THROW(Box->ExecuteSelectColumnsDialog(u"", false), Exception);
  EXPECT_EQ(Dialogs(), Before);
  TApplication::SetShowModalHandler([](TCommonCustomForm*) { return mrCancel; });
  // A cancelled dialog returns false.
  EXPECT_FALSE(Box->ExecuteSelectColumnsDialog(u"", false));
  EXPECT_EQ(Dialogs(), Before);
  // Clearing the handler keeps later tests from reaching it.
  TApplication::SetShowModalHandler(nullptr);
}

}  // namespace searchtest
