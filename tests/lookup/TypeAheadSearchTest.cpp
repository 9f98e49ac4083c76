// The lookup combo's type-ahead search: it runs in the display order (which the combo gives the
// lookup source unless SortByDisplay is off or the source already leads with the display field),
// completes display texts of any length, and lets no conversion error out of a key.
#include "LookupTestUtil.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;
using namespace qv;
using namespace lktest;

namespace {

class TypeAheadSearch : public TLookupTest {
 protected:
  // A lookup source of its own, with room for long names; rows in the order given.
  TqvLookupComboEdit* ComboOver(const std::vector<std::pair<String, int>>& Rows, TFieldType KeyType = ftInteger) {
    Places = Create<TMemDataSet>(Form);
    Places->FieldDefs()->Add(u"Name", ftWideString, 200000);
    Places->FieldDefs()->Add(u"ID", KeyType);
    Places->CreateDataSet();
    for (const auto& [Name, Id] : Rows) Places->AppendRecord({Variant(Name), Variant(Id)});
    Places->First();
    auto* Src = Create<TBindSourceDB>(Form);
    Src->SetDataSet(Places);
    auto* C = Add<TqvLookupComboEdit>(10, 10, 200, 22);
    C->SetLookupField(u"ID");
    C->SetLookupSource(Src);
    C->SetFocus();
    return C;
  }
  String PlaceName() const { return Places->FieldByName(u"Name")->AsString(); }
  TMemDataSet* Places = nullptr;
};

// Display texts far longer than 32,767 characters. Typed into an empty combo, each letter keeps
// the typed part unselected and the whole completion after it selected. Typed before the end of
// a shown text, the search takes the whole text the edit would hold: a record that only shares
// its first 32,767 characters after the caret is no completion, and the edit inserts the letter.
TEST_F(TypeAheadSearch, LongDisplayTextsCompleteOnTheWholeText) {
  const String Long = String(100000, u'a') + u"b";
  const String Other = u"xx" + String(40000, u'a') + u"2";
  auto* C = ComboOver({{u"zz", 1}, {Long, 2}, {Other, 3}});
  for (int N = 1; N <= 3; ++N) {
    Type(C, u"a");
    ASSERT_EQ(C->Text(), Long);
    EXPECT_EQ(C->SelStart(), N);
    EXPECT_EQ(C->SelLength(), static_cast<int>(Long.size()) - N);
  }
  C->SetLookupValue(u"2");
  C->SetSelStart(0);
  C->SetSelLength(0);
  Type(C, u"aaa");
  EXPECT_EQ(C->Text(), u"aaa" + Long);
  EXPECT_EQ(C->SelStart(), 3);
  EXPECT_EQ(C->SelLength(), 0);
  // "x" before "x" + 40,000 "a" + "1" is no record's start, though "xx" + 32,767 "a" is.
  C->SetText(u"x" + String(40000, u'a') + u"1");
  C->SetSelStart(1);
  C->SetSelLength(0);
  Type(C, u"x");
  EXPECT_EQ(C->Text(), u"xx" + String(40000, u'a') + u"1");
  EXPECT_EQ(C->SelStart(), 2);
  EXPECT_EQ(C->SelLength(), 0);
}

TEST_F(TypeAheadSearch, FindsTheFirstInDisplayOrderAndGivesTheSourceThatOrder) {
  const std::vector<std::pair<String, int>> Rows = {{u"Bath", 1}, {u"aberdeen", 2}, {u"Banff", 3}, {u"ayr", 4}};
  auto* C = ComboOver(Rows);
  Type(C, u"BA");
  EXPECT_EQ(C->Text(), u"Banff");  // "Bath" comes first in the source's own order
  EXPECT_EQ(C->SelStart(), 2);
  EXPECT_EQ(PlaceName(), u"Banff");
  EXPECT_EQ(qvGetIndexFieldName(Places), u"Name");
  // The order the user chose stays when it leads with the display field.
  Places->SetIndexFieldNames(u"Name:D");
  C->SetText(u"");
  Type(C, u"a");
  EXPECT_EQ(C->Text(), u"ayr");
  EXPECT_EQ(Places->IndexFieldNames(), u"Name:D");
}

TEST_F(TypeAheadSearch, WithoutSortByDisplayTheSourceKeepsItsOrder) {
  auto* C = ComboOver({{u"Bath", 1}, {u"aberdeen", 2}, {u"Banff", 3}});
  C->SetSortByDisplay(false);
  Type(C, u"ba");
  EXPECT_EQ(C->Text(), u"Bath");
  EXPECT_EQ(Places->IndexFieldNames(), u"");
}

// A display field of numbers: a typed letter is no number, so no record starts with it and the
// edit takes the letter as a plain edit does; a typed digit finds the number.
TEST_F(TypeAheadSearch, TextsThatAreNoValueOfTheDisplayFieldFindNothing) {
  auto* C = ComboOver({{u"one", 1}, {u"two", 2}});
  C->DropDownColumns()->Move(1, 0);  // ID first: the display field is a number
  ASSERT_NO_THROW(Type(C, u"x"));
  EXPECT_EQ(C->Text(), u"x");
  C->SetText(u"");
  Type(C, u"2");
  EXPECT_EQ(C->Text(), u"2");
  EXPECT_EQ(PlaceName(), u"two");
}

// Key fields of other types: a value that is no value of the type finds nothing and raises
// nothing; a value of the type finds its record.
TEST_F(TypeAheadSearch, LookupValuesOfAnotherTypeFindNothing) {
  struct {
    TFieldType Type;
    const char16_t* Bad;
    const char16_t* Good;
  } const Cases[] = {{ftBoolean, u"maybe", u"True"}, {ftFloat, u"1,5,", u"1"}, {ftDateTime, u"someday", u"12/31/1899"}};
  for (const auto& K : Cases) {
    SCOPED_TRACE(StringToUtf8(K.Bad));
    auto* C = ComboOver({{u"one", 1}}, K.Type);
    ASSERT_NO_THROW(C->SetLookupValue(K.Bad));
    EXPECT_EQ(C->Text(), u"");
    C->SetLookupValue(K.Good);
    EXPECT_EQ(C->Text(), u"one");
  }
}

}  // namespace
