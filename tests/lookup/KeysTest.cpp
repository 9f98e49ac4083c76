// The lookup combo's keys: type-ahead and its selection, Backspace and Delete by style and
// AllowClear, Escape, F4, Enter, the navigation keys, the wheel, and the answers to a grid.
#include "LookupTestUtil.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;
using namespace qv;
using namespace lktest;

namespace {

class Keys : public TLookupTest {
 protected:
  TqvLookupComboEdit* Focused(TqvComboBoxStyle Style = qvcbsDropDown) {
    auto* C = NewCombo();
    C->SetStyle(Style);
    C->SetFocus();
    return C;
  }
};

TEST_F(Keys, TypeAheadCompletesAndSelectsTheCompletion) {
  auto* C = Focused();
  C->SetLookupValue(u"3");
  C->SelectAll();
  Type(C, u"abe");
  EXPECT_EQ(C->Text(), u"Aberdeen");
  EXPECT_EQ(C->SelStart(), 3);
  EXPECT_EQ(C->SelLength(), 5);
  EXPECT_EQ(CurrentName(), u"Aberdeen");
  // Unbound, the type-ahead changes only the text.
  EXPECT_EQ(C->LookupValue(), u"3");
  Type(C, u"ry");
  EXPECT_EQ(C->Text(), u"Aberystwyth");
  EXPECT_EQ(C->SelStart(), 5);
  // Nothing found: the edit inserts the character as a plain edit does.
  Type(C, u"q");
  EXPECT_EQ(C->Text(), u"Aberyq");
}

TEST_F(Keys, DropDownListSearchesTheLetterAloneAndBackspaceGrowsTheSelection) {
  auto* C = Focused(qvcbsDropDownList);
  C->SetLookupValue(u"2");  // Bristol, nothing selected
  C->SetSelLength(0);
  Type(C, u"d");  // the whole text counts as selected: "d" alone is searched
  EXPECT_EQ(C->Text(), u"Dundee");
  Type(C, u"u");
  EXPECT_EQ(C->Text(), u"Dundee");
  EXPECT_EQ(C->SelStart(), 2);
  Key(C, vkBack);  // the typed part shrinks, no new search
  EXPECT_EQ(C->Text(), u"Dundee");
  EXPECT_EQ(C->SelStart(), 1);
  EXPECT_EQ(C->SelLength(), 5);
  // At the start of the text: with AllowClear the value goes, without it nothing happens.
  C->SetSelStart(0);
  C->SetSelLength(0);
  Key(C, vkBack);
  EXPECT_EQ(C->LookupValue(), u"2");
  C->SetAllowClear(true);
  Key(C, vkBack);
  EXPECT_EQ(C->LookupValue(), u"");
  EXPECT_EQ(C->Text(), u"");
}

TEST_F(Keys, BackspaceDeleteAndAllowClearByStyle) {
  struct {
    TqvComboBoxStyle Style;
    bool AllowClear;
    Word Key;
    bool SelectAll;
    bool Cleared;
  } const Cases[] = {
      {qvcbsDropDown, false, vkBack, true, true},  // empty text: cleared without AllowClear
      {qvcbsDropDown, false, vkDelete, true, true},
      {qvcbsDropDown, false, vkDelete, false, false},  // text left: no clearing
      {qvcbsDropDown, true, vkDelete, false, true},    // Delete with AllowClear always clears
      {qvcbsDropDownList, true, vkDelete, false, true},
      {qvcbsDropDownList, false, vkDelete, true, false},
  };
  for (const auto& K : Cases) {
    auto* C = Focused(K.Style);
    C->SetAllowClear(K.AllowClear);
    C->SetLookupValue(u"4");
    if (K.SelectAll) C->SelectAll();
    else {
      C->SetSelStart(2);
      C->SetSelLength(0);
    }
    Key(C, K.Key);
    EXPECT_EQ(C->LookupValue().empty(), K.Cleared) << static_cast<int>(K.Style) << " " << K.AllowClear << " " << K.Key;
    C->Free();
  }
}

TEST_F(Keys, EscapeRestoresTheChoiceOfTheMomentAndIsConsumed) {
  auto* C = NewCombo();
  C->SetLookupValue(u"3");
  C->SetFocus();  // saves Cardiff / 3
  Cities->First();
  EXPECT_EQ(Key(C, vkDown), 0);
  EXPECT_NE(C->LookupValue(), u"3");
  EXPECT_EQ(Key(C, vkEscape), 0);
  EXPECT_EQ(C->Text(), u"Cardiff");
  EXPECT_EQ(C->LookupValue(), u"3");
  // Unchanged: only all text selected, still consumed.
  C->SetSelLength(0);
  EXPECT_EQ(Key(C, vkEscape), 0);
  EXPECT_EQ(C->SelLength(), 7);
  // Open: the values from the moment it opened come back.
  C->SetLookupValue(u"5");
  C->DropDown();
  ASSERT_TRUE(C->DroppedDown());
  Key(C, vkDown);
  EXPECT_EQ(Key(C, vkEscape), 0);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text(), u"Dundee");
  EXPECT_EQ(C->LookupValue(), u"5");
}

TEST_F(Keys, F4OpensOnlyOverRowsOfAnEnabledWritableComboAndCloses) {
  auto* C = Focused();
  Key(C, vkF4);
  EXPECT_TRUE(C->DroppedDown());
  Key(C, vkF4);
  EXPECT_FALSE(C->DroppedDown());
  C->SetReadOnly(true);
  Key(C, vkF4);
  EXPECT_FALSE(C->DroppedDown());
  C->SetReadOnly(false);
  Cities->EmptyDataSet();
  EXPECT_EQ(C->Count(), 0);
  Key(C, vkF4);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(Keys, EnterIsConsumedOnlyWhileOpen) {
  auto* C = Focused();
  C->SetLookupValue(u"3");
  EXPECT_EQ(Key(C, vkReturn), vkReturn);
  C->DropDown();
  Key(C, vkDown);  // moves the source one record on from Cardiff (sorted: Dundee)
  EXPECT_EQ(CurrentName(), u"Dundee");
  EXPECT_EQ(Key(C, vkReturn), 0);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text(), u"Dundee");
  EXPECT_EQ(C->SelLength(), 6);
}

TEST_F(Keys, NavigationKeysTakeTheGridsRowWhileClosed) {
  auto* C = Focused();
  C->SetSortByDisplay(false);
  Cities->First();
  EXPECT_EQ(Key(C, vkDown), 0);
  EXPECT_EQ(C->Text(), u"Aberdeen");
  EXPECT_EQ(C->LookupValue(), u"1");
  EXPECT_EQ(C->SelLength(), 8);
  Key(C, vkDown);
  Key(C, vkUp);
  EXPECT_EQ(C->LookupValue(), u"1");
  // Ctrl+letter: no type-ahead; the text stays.
  Key(C, 0, {ssCtrl}, u'd');
  EXPECT_EQ(C->Text(), u"Aberdeen");
}

TEST_F(Keys, BoundComboAsksTheEditLink) {
  auto* C = Focused();
  auto* L = Bind(C);
  C->SetLookupValue(u"3");
  L->ReadOnly = true;
  Type(C, u"b");
  EXPECT_EQ(C->Text(), u"Cardiff");
  EXPECT_EQ(Key(C, vkDown), vkDown);  // neither applied nor consumed
  EXPECT_EQ(C->LookupValue(), u"3");
  L->ReadOnly = false;
  L->AllowEdit = false;  // refused: no completion, no value
  C->SelectAll();
  Type(C, u"b");
  EXPECT_EQ(C->LookupValue(), u"3");
  EXPECT_NE(C->Text(), u"Bristol");
  L->AllowEdit = true;
  L->Calls.clear();
  C->SelectAll();
  Type(C, u"b");
  EXPECT_EQ(C->Text(), u"Bristol");
  EXPECT_EQ(C->LookupValue(), u"2");
  EXPECT_EQ(L->Calls.front(), "edit");
  EXPECT_NE(std::find(L->Calls.begin(), L->Calls.end(), "modified"), L->Calls.end());
  // Escape while bound resets through the link.
  L->Calls.clear();
  Key(C, vkEscape);
  EXPECT_EQ(L->Calls, std::vector<std::string>{"reset"});
}

TEST_F(Keys, EvaluateKeyInGridKeepsTheNavigationKeysWhenFreeOrOpen) {
  auto* Host = Add<TqvDataGrid>(0, 100, 300, 150);
  auto* Free = Focused();
  auto* InGrid = NewCombo();
  InGrid->SetParent(Host);
  ASSERT_NE(InGrid->ParentGrid(), nullptr);
  const TShiftState Alt{ssAlt};
  struct {
    TqvLookupComboEdit* C;
    Word Key;
    TShiftState Shift;
    TqvGridKeyAction Want;
  } const Cases[] = {
      {Free, vkDown, {}, TqvGridKeyAction::gkaKeepkey},      {Free, vkPrior, {}, TqvGridKeyAction::gkaKeepkey},
      {Free, vkHome, {}, TqvGridKeyAction::gkaKeepkey},      {Free, vkDown, Alt, TqvGridKeyAction::gkaSendkeytogrid},
      {Free, vkTab, {}, TqvGridKeyAction::gkaSendkeytogrid}, {InGrid, vkF4, {}, TqvGridKeyAction::gkaKeepkey},
      {InGrid, vkDown, Alt, TqvGridKeyAction::gkaKeepkey},   {InGrid, vkDown, {}, TqvGridKeyAction::gkaSendkeytogrid},
      {InGrid, vkF4, Alt, TqvGridKeyAction::gkaKeepkey},  // the edit's own verdict
  };
  for (const auto& K : Cases) {
    Char Ch = 0;
    EXPECT_EQ(K.C->EvaluateKeyInGrid(K.Key, Ch, K.Shift), K.Want) << (K.C == Free ? "free " : "in grid ") << K.Key;
  }
  InGrid->DropDown();
  ASSERT_TRUE(InGrid->DroppedDown());
  Char Ch = 0;
  EXPECT_EQ(InGrid->EvaluateKeyInGrid(vkDown, Ch, {}), TqvGridKeyAction::gkaKeepkey);
  InGrid->CloseUp();
}

TEST_F(Keys, InputSupportOnlyOnDesktopForTypableCombos) {
  auto* C = NewCombo();
  EXPECT_TRUE(C->GetInputSupport());
  C->SetStyle(qvcbsDropDownList);
  EXPECT_FALSE(C->GetInputSupport());
  C->SetShowMatchText(true);
  EXPECT_TRUE(C->GetInputSupport());
  SetDevice(TDeviceClass::Phone);
  EXPECT_FALSE(C->GetInputSupport());
}

TEST_F(Keys, WheelStepsThroughItemsAndIsHandled) {
  auto* C = NewCombo();
  C->SetSortByDisplay(false);
  for (const char16_t* S : {u"a", u"b", u"c"}) C->Items()->Add(S);
  Cities->First();
  bool Handled = false;
  C->MouseWheel({}, -120, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(C->ItemIndex(), 1);
  EXPECT_EQ(C->Text(), u"b");
  Handled = false;
  C->MouseWheel({}, 120, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(C->ItemIndex(), 0);
  C->MouseWheel({}, 120, Handled);  // at the first: stays
  EXPECT_EQ(C->ItemIndex(), 0);
}

}  // namespace

namespace {

TEST_F(Keys, AdapterTypeAheadCompletesFromTheFoundItem) {
  auto* Proto = Create<TPrototypeBindSource>(Form);
  Proto->AddField(u"City", TGeneratorFieldType::ftString);
  Proto->AddField(u"Code", TGeneratorFieldType::ftString);
  Proto->SetRecordCount(40);
  Proto->SetOnGenerateValue([](TObject*, const TGeneratorFieldDef* Def, int Record, TValue& Value) {
    if (Def->Name == u"City")
      Value = TValue::From<String>(Record == 33 ? String(u"Stavanger") : u"Town" + IntToStr(Record));
    if (Def->Name == u"Code") Value = TValue::From<String>(u"C" + IntToStr(Record));
  });
  Proto->SetActive(true);
  auto* C = Add<TqvLookupComboEdit>(10, 10, 200, 22);
  C->SetLookupField(u"Code");
  C->SetLookupSource(Proto);
  C->SetFocus();
  Type(C, u"g");  // found in the middle of the value, far below the rows on screen
  EXPECT_EQ(Proto->ItemIndex(), 33);
  EXPECT_EQ(C->Text(), u"Stavanger");
  // Down takes the next item's text and key.
  Key(C, vkDown);
  EXPECT_EQ(C->Text(), u"Town34");
  EXPECT_EQ(C->LookupValue(), u"C34");
}

}  // namespace
