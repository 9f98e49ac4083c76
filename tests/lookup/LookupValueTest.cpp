// The lookup value in both modes: the shown text, the lookup data set's position, the display
// text, clearing, preparing and positioning, items, and form files.
#include "LookupTestUtil.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;
using namespace qv;
using namespace lktest;

namespace {

class LookupValue : public TLookupTest {};

TEST_F(LookupValue, DataSetModeShowsTheRecordsTextAndKeepsThePosition) {
  auto* C = NewCombo();
  ASSERT_EQ(C->DropDownColumns()->GetCount(), 3);  // made from the fields, Name first
  Cities->SetRecNo(3);
  struct {
    const char16_t* Value;
    const char16_t* Text;
  } const Cases[] = {
      {u"2", u"Bristol"}, {u"1", u"Aberdeen"}, {u"99", u""},  // no record: empty text, value kept
      {u"", u""},                                             // nothing searched
      {u"5", u"Dundee"},
  };
  for (const auto& K : Cases) {
    C->SetLookupValue(K.Value);
    EXPECT_EQ(C->Text(), K.Text) << StringToUtf8(String(K.Value));
    EXPECT_EQ(C->LookupValue(), K.Value);
    EXPECT_EQ(Cities->RecNo(), 3) << "the lookup data set stays where it was";
  }
  // Skipped while the type-ahead writes the text.
  C->SkipDataChange = true;
  C->SetLookupValue(u"3");
  EXPECT_EQ(C->LookupValue(), u"5");
  EXPECT_EQ(C->Text(), u"Dundee");
}

// Values the integer key cannot take, and a key field the data set lacks: no record holds them,
// so the text empties and nothing raises; the lookup data set stays where it was.
TEST_F(LookupValue, ValuesTheKeyFieldCannotTakeFindNothing) {
  auto* C = NewCombo();
  C->SetLookupValue(u"2");
  const String Values[] = {String(1000000, u'9'), u"abc", u"1.5", u"99999999999999999999"};
  for (const String& Value : Values) {
    SCOPED_TRACE(StringToUtf8(Value.substr(0, 20)));
    Cities->SetRecNo(3);
    ASSERT_NO_THROW(C->SetLookupValue(Value));
    EXPECT_EQ(C->Text(), u"");
    EXPECT_EQ(C->LookupValue(), Value);
    EXPECT_EQ(Cities->RecNo(), 3);
    EXPECT_EQ(C->GetDisplayText(Value), u"");
    ASSERT_NO_THROW(C->UpdateLookupSourcePosition());
    EXPECT_EQ(Cities->RecNo(), 3);
  }
  C->SetLookupField(u"Nope");
  C->SetLookupValue(u"2");
  EXPECT_EQ(C->Text(), u"");
  EXPECT_EQ(C->GetDisplayText(u"2"), u"");
  ASSERT_NO_THROW(C->UpdateLookupSourcePosition());
}

TEST_F(LookupValue, KeyNamingTheFirstColumnIsShownAsItIs) {
  auto* C = NewCombo();
  C->SetLookupField(u"NAME");  // the first column's field in another case
  Cities->SetRecNo(2);
  C->SetLookupValue(u"Nowhere");
  EXPECT_EQ(C->Text(), u"Nowhere");
  EXPECT_EQ(Cities->RecNo(), 2);
}

TEST_F(LookupValue, DataSetLookupsAreExactWhileDisplayTextMovesTheDataSet) {
  auto* C = NewCombo();
  C->SetLookupField(u"Name");
  C->DropDownColumns()->Move(1, 0);  // ID first: Name is now only the key
  C->SetLookupValue(u"ABERDEEN");    // the record holds "Aberdeen"
  EXPECT_EQ(C->Text(), u"");
  C->SetLookupValue(u"Aberdeen");
  EXPECT_EQ(C->Text(), u"1");
  Cities->First();
  EXPECT_EQ(C->GetDisplayText(u"Dundee"), u"5");
  EXPECT_EQ(CurrentName(), u"Dundee") << "GetDisplayText leaves the data set on the record";
  EXPECT_EQ(C->GetDisplayText(u"Atlantis"), u"");
}

TEST_F(LookupValue, LinkActivationRefreshesTheTextAndKeepsTheValue) {
  auto* C = NewCombo();
  C->SetLookupValue(u"4");
  EXPECT_EQ(C->Text(), u"Aberystwyth");
  Cities->Close();
  EXPECT_EQ(C->Text(), u"");
  EXPECT_EQ(C->LookupValue(), u"4");
  Cities->Open();
  EXPECT_EQ(C->Text(), u"Aberystwyth");
}

TEST_F(LookupValue, ClearLookupGoesThroughTheEditLinkWhenBound) {
  auto* C = NewCombo();
  C->SetLookupValue(u"2");
  C->ClearLookup();
  EXPECT_EQ(C->LookupValue(), u"");
  EXPECT_EQ(C->Text(), u"");
  C->SetLookupValue(u"2");
  auto* L = Bind(C);
  L->AllowEdit = false;
  C->ClearLookup();  // refused: nothing changes
  EXPECT_EQ(C->LookupValue(), u"2");
  L->AllowEdit = true;
  L->Calls.clear();
  C->ClearLookup();
  EXPECT_EQ(C->LookupValue(), u"");
  EXPECT_EQ(L->Calls, (std::vector<std::string>{"edit", "modified"}));
}

TEST_F(LookupValue, PrepareSortsByTheFirstColumnAndPositions) {
  auto* C = NewCombo();
  C->SetLookupValue(u"2");
  C->SetText(u"typed");
  Cities->First();
  C->PrepareLookup();
  EXPECT_EQ(CurrentName(), u"Bristol");  // positioned on the value's record
  Cities->First();
  EXPECT_EQ(CurrentName(), u"Aberdeen");  // sorted by Name
  Cities->Next();
  EXPECT_EQ(CurrentName(), u"Aberystwyth");
  // Escape after a drop-down brings back what PrepareLookup saved (see the key tests); without
  // SortByDisplay the order stays.
  C->SetSortByDisplay(false);
  Cities->SetIndexFieldNames(u"ID");
  C->SetLookupValue(u"9");
  Cities->First();
  C->PrepareLookup();
  EXPECT_EQ(Cities->RecNo(), 1) << "an unknown value leaves the source where it is";
  EXPECT_EQ(CurrentName(), u"Aberdeen");
}

TEST_F(LookupValue, ItemIndexActsOnlyWithinItems) {
  auto* C = NewCombo();
  int Changes = 0;
  C->OnChange = [&](TObject*) { ++Changes; };
  Cities->First();
  EXPECT_EQ(C->ItemIndex(), 0);
  EXPECT_EQ(C->Count(), 5);
  C->SetItemIndex(2);  // no items: nothing happens
  EXPECT_EQ(C->ItemIndex(), 0);
  EXPECT_EQ(Changes, 0);
  C->Items()->Add(u"first");
  C->Items()->Add(u"second");
  C->SetItemIndex(4);  // within the records but past the items: no list-index error, no change
  EXPECT_EQ(C->ItemIndex(), 0);
  C->SetItemIndex(1);
  EXPECT_EQ(C->ItemIndex(), 1);
  EXPECT_EQ(C->Text(), u"second");
  EXPECT_EQ(Changes, 1);
}

// The combo over an object bind source: lookups scan the items ignoring case.
class AdapterLookup : public TLookupTest {
 protected:
  void SetUp() override {
    TLookupTest::SetUp();
    Proto = Create<TPrototypeBindSource>(Form);
    Proto->AddField(u"City", TGeneratorFieldType::ftString);
    Proto->AddField(u"Code", TGeneratorFieldType::ftString);
    Proto->SetRecordCount(4);
    static const char16_t* const Names[] = {u"Oslo", u"Bergen", u"Tromso", u"Stavanger"};
    Proto->SetOnGenerateValue([](TObject*, const TGeneratorFieldDef* Def, int Record, TValue& Value) {
      if (Def->Name == u"City") Value = TValue::From<String>(Names[Record]);
      if (Def->Name == u"Code") Value = TValue::From<String>(u"NO" + IntToStr(Record));
    });
    Proto->SetActive(true);
    Combo = Add<TqvLookupComboEdit>(10, 10, 200, 22);
    Combo->SetLookupField(u"Code");
    Combo->SetLookupSource(Proto);
  }
  TPrototypeBindSource* Proto = nullptr;
  TqvLookupComboEdit* Combo = nullptr;
};

TEST_F(AdapterLookup, ValuesMatchIgnoringCaseAndMoveTheItemIndex) {
  Combo->SetLookupValue(u"no2");
  EXPECT_EQ(Combo->Text(), u"Tromso");
  EXPECT_EQ(Combo->LookupValue(), u"no2");
  Combo->SetLookupValue(u"NO9");
  EXPECT_EQ(Combo->Text(), u"");
  EXPECT_EQ(Combo->GetDisplayText(u"no3"), u"Stavanger");
  Combo->SetLookupValue(u"No1");
  Combo->UpdateLookupSourcePosition();
  EXPECT_EQ(Proto->ItemIndex(), 1);
  Combo->SetLookupValue(u"none");
  Combo->UpdateLookupSourcePosition();
  EXPECT_EQ(Proto->ItemIndex(), 1) << "no match: nothing moves";
  // The type-ahead scan finds text inside a value.
  EXPECT_TRUE(Combo->LocateInListBox(u"City", u"ANG"));
  EXPECT_EQ(Proto->ItemIndex(), 3);
  EXPECT_FALSE(Combo->LocateInListBox(u"City", u"x"));
  EXPECT_EQ(Proto->ItemIndex(), 3);
}

TEST_F(LookupValue, DataSetTypeAheadMatchesOnlyAtTheStart) {
  auto* C = NewCombo();
  EXPECT_TRUE(C->LocateInListBox(u"Name", u"ABERY"));
  EXPECT_EQ(CurrentName(), u"Aberystwyth");
  EXPECT_FALSE(C->LocateInListBox(u"Name", u"ristol"));
  EXPECT_EQ(CurrentName(), u"Aberystwyth");
}

TEST_F(LookupValue, FormFilesReadStreamColumnsThroughTheGridAndNeverWriteThem) {
  // A form of its own, without the data set the lookup test form holds.
  auto* Holder = Create<TForm>(nullptr);
  struct TFreeForm {
    TForm* F;
    ~TFreeForm() { F->Free(); }
  } FreeHolder{Holder};
  auto* C = Create<TqvLookupComboEdit>(Holder);
  C->SetParent(Holder);
  C->SetName(u"CityCombo");
  C->SetDropDownWidth(200);
  const String Written = WriteComponentToText(Holder);
  EXPECT_EQ(Written.find(u"StreamColumns"), String::npos) << StringToUtf8(Written);
  EXPECT_NE(Written.find(u"DropDownWidth = 200"), String::npos) << StringToUtf8(Written);
  EXPECT_EQ(Written.find(u"TPopup"), String::npos) << "the popup and grid are no children in the file";
  // A grid's own column data, as the grid writes it, put into the combo's part of the file.
  auto* Designed = Create<TqvDataGrid>(Holder);
  Designed->SetName(u"Designed");
  Designed->SetParent(Holder);
  Designed->Columns()->Add()->SetFieldName(u"ID");
  Designed->Columns()->Add()->SetFieldName(u"Name");
  Designed->Columns()->GetColumn(0)->SetTitle(u"Key");
  const String GridText = WriteComponentToText(Holder);
  const size_t From = GridText.find(u"StreamColumns");
  ASSERT_NE(From, String::npos) << StringToUtf8(GridText);
  // The defined property runs up to the grid's end.
  const size_t To = GridText.find(u"\n  end", From);
  ASSERT_NE(To, String::npos);
  const String Columns = GridText.substr(From, To - From);
  String Text = Written;
  const size_t ComboAt = Text.find(u"object CityCombo");
  ASSERT_NE(ComboAt, String::npos);
  const size_t ComboEnd = Text.find(u"\n  end", ComboAt);
  Text.insert(ComboEnd, u"\n    " + Columns);
  auto* Copy = Create<TForm>(nullptr);
  struct TFree {
    TForm* F;
    ~TFree() { F->Free(); }
  } FreeCopy{Copy};
  ReadComponentFromText(Text, Copy);
  auto* C2 = dynamic_cast<TqvLookupComboEdit*>(Copy->FindComponent(u"CityCombo"));
  ASSERT_NE(C2, nullptr) << StringToUtf8(Text);
  ASSERT_EQ(C2->DropDownColumns()->GetCount(), 2);
  EXPECT_EQ(C2->DropDownColumns()->GetColumn(0)->FieldName(), u"ID");
  EXPECT_EQ(C2->DropDownColumns()->GetColumn(0)->Title(), u"Key");
  EXPECT_EQ(C2->DropDownWidth(), 200);
  EXPECT_EQ(WriteComponentToText(Copy).find(u"StreamColumns"), String::npos);
}

TEST_F(LookupValue, ColumnsFollowTheNameOnlyAtDesignTime) {
  auto* C = NewCombo();
  C->SetName(u"First");
  C->DropDownGrid()->UpdateColumnNames(u"");
  const String Before = C->DropDownColumns()->GetColumn(0)->Name();
  C->SetName(u"Second");
  EXPECT_EQ(C->DropDownColumns()->GetColumn(0)->Name(), Before);
  C->SetDesigning(true);
  C->SetName(u"Third");
  EXPECT_NE(C->DropDownColumns()->GetColumn(0)->Name(), Before);
  EXPECT_NE(C->DropDownColumns()->GetColumn(0)->Name().find(u"Third"), String::npos);
  C->SetDesigning(false);
}

}  // namespace

namespace {

const char* kEditStyle =
    "object TStyleContainer\n"
    "  object TLayout\n"
    "    StyleName = 'comboeditstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "    end\n"
    "  end\n"
    "end\n";

// What the layout grid does with a clone: copies the lookup settings, rebuilds the drop-down
// columns from the source, and makes the clone transparent.
TEST_F(LookupValue, CloneOfTheLayoutGridGetsAUsableCombo) {
  TStyleManager::SetStyleFromText(S(kEditStyle));
  auto* Panel = NewCombo();
  Panel->SetShowMatchText(true);
  auto* Clone = Create<TqvLookupComboEdit>(Form);
  Clone->SetParent(Form);
  ASSERT_NE(Clone->DropDownGrid(), nullptr);
  EXPECT_EQ(Clone->DropDownGrid(), Clone->ListBox());
  Clone->SetLookupSource(Panel->LookupSource());
  Clone->SetLookupField(Panel->LookupField());
  Clone->SetShowMatchText(Panel->ShowMatchText());
  Clone->DropDownGrid()->Columns()->Clear();
  Clone->DropDownGrid()->CreateDefaultGridColumns(false);
  EXPECT_EQ(Clone->DropDownColumns()->GetCount(), 3);
  Clone->SetLookupValue(u"5");
  EXPECT_EQ(Clone->Text(), u"Dundee");
  Clone->ApplyStyleLookup();
  auto* Background = dynamic_cast<TControl*>(Clone->FindStyleResource(u"background"));
  ASSERT_NE(Background, nullptr);
  EXPECT_TRUE(Background->Visible());
  Clone->SetTransparent(true);
  EXPECT_FALSE(Background->Visible());
  EXPECT_NE(WriteComponentToText(Form).find(u"Transparent = True"), String::npos);
}

}  // namespace
