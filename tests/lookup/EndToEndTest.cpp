// A lookup combo on a form, bound to the key field of an orders data set through the binding
// framework's "LookupValue" member: typing, the drop-down, Escape, and leaving.
#include "LookupTestUtil.h"
#include "platform/bind/BindLinks.h"
#include "bind/qvBindEditors.h"
#include "platform/ui/Edit.h"

using namespace fmx;
using namespace qv;
using namespace lktest;

namespace {

class EndToEnd : public TLookupTest {
 protected:
  void SetUp() override {
    TLookupTest::SetUp();
    InitializeUnit(Unit_qvBindEditors());  // registers the combo's "LookupValue"
    Orders = Create<TMemDataSet>(Form);
    Orders->FieldDefs()->Add(u"Order", ftInteger);
    Orders->FieldDefs()->Add(u"CityID", ftInteger);
    Orders->CreateDataSet();
    Orders->AppendRecord({Variant(100), Variant(3)});
    Orders->AppendRecord({Variant(101), Variant(5)});
    Orders->First();
    OrderSource = Create<TBindSourceDB>(Form);
    OrderSource->SetDataSet(Orders);
    Bindings = Create<TBindingsList>(Form);
    Combo = NewCombo(10, 10);
    Other = Add<TEdit>(10, 60, 100, 22);
    auto* L = Create<TLinkControlToField>(Bindings);
    L->SetDataSource(OrderSource);
    L->SetFieldName(u"CityID");
    L->SetControl(Combo);
    L->SetTrack(false);  // the value is written when the combo is left
    L->SetActive(true);
  }
  int CityID() const { return Orders->FieldByName(u"CityID")->AsInteger(); }
  TMemDataSet* Orders = nullptr;
  TBindSourceDB* OrderSource = nullptr;
  TBindingsList* Bindings = nullptr;
  TqvLookupComboEdit* Combo = nullptr;
  TEdit* Other = nullptr;
};

TEST_F(EndToEnd, TheComboFollowsTheOrdersKey) {
  EXPECT_EQ(Combo->LookupValue(), u"3");
  EXPECT_EQ(Combo->Text(), u"Cardiff");
  Orders->Next();
  EXPECT_EQ(Combo->Text(), u"Dundee");
}

TEST_F(EndToEnd, TypingShowsTheNameAndLeavingPostsItsKey) {
  Combo->SetFocus();
  Combo->SelectAll();
  Type(Combo, u"Abe");
  EXPECT_EQ(Combo->Text(), u"Aberdeen");
  EXPECT_EQ(Combo->SelStart(), 3);
  EXPECT_EQ(Combo->SelLength(), 5);
  EXPECT_EQ(Combo->LookupValue(), u"1");
  Other->SetFocus();  // leaving writes the key back and posts
  EXPECT_EQ(Orders->State(), dsBrowse);
  EXPECT_EQ(CityID(), 1);
  Orders->Next();
  Orders->First();
  EXPECT_EQ(CityID(), 1);
  EXPECT_EQ(Combo->Text(), u"Aberdeen");
}

TEST_F(EndToEnd, TheDropDownPicksAnotherRow) {
  Combo->SetFocus();
  Combo->DropDown();
  ASSERT_TRUE(Combo->Popup()->IsOpen());
  auto* G = Combo->DropDownGrid();
  // Sorted by name: Aberdeen, Aberystwyth, Bristol, Cardiff, Dundee.
  const TRectF R = G->CellRect(0, 1 + 2);
  G->MouseDown(TMouseButton::mbLeft, {}, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->Text(), u"Bristol");
  EXPECT_EQ(Combo->LookupValue(), u"2");
  Other->SetFocus();
  EXPECT_EQ(CityID(), 2);
}

TEST_F(EndToEnd, EscapeRestoresTheFieldsValue) {
  Combo->SetFocus();
  Key(Combo, vkDown);
  EXPECT_NE(Combo->LookupValue(), u"3");
  Key(Combo, vkEscape);
  EXPECT_EQ(Combo->Text(), u"Cardiff");
  EXPECT_EQ(Combo->LookupValue(), u"3");
  Other->SetFocus();
  EXPECT_EQ(CityID(), 3);
}

}  // namespace
