// The grid filter types: conditions added per column value, found and removed by field, an
// excluded value hiding the records that hold it.
#include <gtest/gtest.h>

#include "SearchFixture.h"
#include "foundation/qvColumnTypes.h"
#include "search/qvGridFilter.h"

namespace searchtest {

class GridFilterTest : public SearchFixture {
 protected:
  // FilterMenuItem takes its field from Column; the second test switches it to City.
  TqvFormGridFilterTypes* Types = nullptr;
  TqvColumnItem* NameColumn = nullptr;
  void SetUp() override {
    MakePeople();
    Types = Create<TqvFormGridFilterTypes>(Owner);
    NameColumn = Create<TqvColumnItem>(Owner);
    NameColumn->SetFieldName(u"Name");
    Types->Column = NameColumn;
    // The dialog behind Types needs the people source before a menu item can filter.
    Dialog()->SetDataSource(Source->DataSource());
  }
  // Types holds the dialog; the first test checks that it is owned by Owner.
  TqvFilterDialog* Dialog() { return dynamic_cast<TqvFilterDialog*>(Types->FilterDialog.Get()); }
};

TEST_F(GridFilterTest, ValuesOfOneColumnAreAlternativesAndRemoveTakesTheFirst) {
  EXPECT_EQ(Types->FindItem(u"Name"), nullptr);
  EXPECT_EQ(U8(Types->GetFieldName()), "Name");
  EXPECT_EQ(Dialog()->Owner(), Owner);
  // Adds a match-anywhere condition and applies it: "mar" finds Martin, Marta and Omar regardless
  // of case.
  Types->FilterMenuItem(u"mar", false);
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Martin", "Marta", "Omar"}));
  // A second value on the same column is an alternative, adding 50% off.
  Types->FilterMenuItem(u"50%", false);
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Martin", "Marta", "Omar", "50% off"}));
  // FindItem matches the field name regardless of case, as "NAME" and later "name" show.
  auto* First = dynamic_cast<TqvFieldInfo*>(Types->FindItem(u"NAME"));
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(U8(First->Value), "mar");
  EXPECT_TRUE(First->MatchAnywhere);
  EXPECT_FALSE(First->NonMatching);
  // Removes the first condition on Name, "mar", leaving "50%".
  Types->RemoveItem(u"name");
  ASSERT_EQ(Dialog()->Conditions()->Count(), 1);
  EXPECT_EQ(U8((*Dialog()->Conditions())[0]->Value), "50%");
  // Removing does not apply again.
  EXPECT_EQ(VisibleNames().size(), 4u);
  Types->RemoveItem(u"City");  // no condition: nothing happens
  EXPECT_EQ(Dialog()->Conditions()->Count(), 1);
}

TEST_F(GridFilterTest, NonMatchingExcludesTheValueAndKeepsOtherColumnsConditions) {
  // Excluding "mar" keeps every other name, the null record included.
  Types->FilterMenuItem(u"mar", true);
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"O'Brien", "50% off", "a_b", "<null>", "Tom & Jerry"}));
  EXPECT_TRUE(dynamic_cast<TqvFieldInfo*>(Types->FindItem(u"Name"))->NonMatching);
  // A second column: both must hold.
  auto* City = Create<TqvColumnItem>(Owner);
  City->SetFieldName(u"City");
  Types->Column = City;
  // A condition on another column must hold as well, leaving only O'Brien.
  Types->FilterMenuItem(u"Paris", false);
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"O'Brien"}));
}

}  // namespace searchtest
