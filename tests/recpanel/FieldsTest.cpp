// Items from the data (AddAllFields), from the column selection form, and from form files, old
// ("StreamColumns") and new (items as the panel's children).
#include "RecPanelTest.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Math.h"
#include "foundation/qvGridColumnItem.h"
#include "foundation/qvGridSelectColumns.h"
#include "platform/ui/Forms.h"

using namespace fmx;
using namespace qv;
using namespace rptest;

namespace {

class Fields : public TRecPanelTest {
 protected:
  // The modal handler is process-wide, so it is reset here to keep one test's fake dialog from
  // reaching later tests.
  void TearDown() override {
    TApplication::SetShowModalHandler(nullptr);
    TRecPanelTest::TearDown();
  }
  // Gives the field names of the panel's items, in item order.
  static std::vector<String> Names(TqvRecordViewPanel* P) {
    std::vector<String> R;
    for (int I = 0; I < P->SelectedFields()->Count(); ++I) R.push_back((*P->SelectedFields())[I]->FieldName());
    return R;
  }
};

TEST_F(Fields, AddAllFieldsMakesOneItemPerFieldSizedOnTheFont) {
  auto* P = NewPanel();
  TqvRecordViewItem* Old = AddItem(P, u"Name");
  // An item with a live editor exists before AddAllFields. The result holds Name only once, so an
  // existing field is kept rather than added twice.
  P->RecreateControls();
  ASSERT_NE(Old->DynamicControl(), nullptr);
  Data->FieldByName(u"Qty")->SetDisplayLabel(u"Quantity");
  P->SetVisible(false);  // an invisible panel is filled too
  P->AddAllFields();
  EXPECT_EQ(Names(P), (std::vector<String>{u"Name", u"Qty", u"Day", u"Done", u"Note"}));
  TqvRecordViewItem* Qty = P->ColumnByName(u"qTY");  // any letter case
  ASSERT_NE(Qty, nullptr);
  EXPECT_EQ(Qty->Title(), u"Quantity");
  EXPECT_EQ(Qty->Name(), u"");  // not in the designer: unnamed
  const float A = P->CanvasWidth(u"A");
  // Width is the width of "A" times one more than the field's display width, rounded. For example,
  // 8 pixels and a display width of 10 would give 88.
  EXPECT_EQ(Qty->Width(), static_cast<int>(Round(A * (Data->FieldByName(u"Qty")->DisplayWidth() + 1))));
  TqvRecordViewItem* Note = P->ColumnByName(u"Note");
  EXPECT_TRUE(Note->WordWrap());
  // The memo field gets word wrap and a fixed width of 200, unlike the plain text field.
  EXPECT_EQ(Note->Width(), 200);
  EXPECT_FALSE(P->ColumnByName(u"Name")->WordWrap());
  // AddItem with an index puts the item there.
  TqvFieldProperties Props;
  Props.FieldName = u"Extra";
  EXPECT_EQ(P->AddItem(&Props, 0, String())->GetIndex(), 0);
  EXPECT_EQ(P->ColumnByName(u"Nothing"), nullptr);
}

// Counts the selection forms still owned by Application; the dialog test expects zero after every
// call.
int SelectFormsAlive() {
  int N = 0;
  for (int I = 0; I < Application->ComponentCount(); ++I) N += Is<TqvGridSelectColumnsForm>(Application->Components(I));
  return N;
}

TEST_F(Fields, TheSelectionFormAddsCheckedFieldsAtConsecutivePlacesAndIsAlwaysFreed) {
  // Every node checked; the fields the panel already has are excluded by the form.
  TApplication::SetShowModalHandler([](TCommonCustomForm* F) {
    dynamic_cast<TqvGridSelectColumnsForm*>(F)->CheckAll(true);
    return mrOk;
  });
  // Before is the starting items and Index is where the new ones go; After is the expected order.
  // Index -1, an index equal to the item count, and an index beyond it all append, while 0 and 1
  // insert the new fields together at that place.
  struct {
    std::vector<String> Before;
    int32_t Index;
    std::vector<String> After;
  } Cases[] = {
      {{u"Name", u"Qty"}, -1, {u"Name", u"Qty", u"Day", u"Done", u"Note"}},
      {{u"Name", u"Qty"}, 0, {u"Day", u"Done", u"Note", u"Name", u"Qty"}},
      {{u"Name", u"Qty"}, 1, {u"Name", u"Day", u"Done", u"Note", u"Qty"}},
      {{u"Name", u"Qty"}, 2, {u"Name", u"Qty", u"Day", u"Done", u"Note"}},  // at the end: appended
      {{u"Day"}, 40, {u"Day", u"Name", u"Qty", u"Done", u"Note"}},          // beyond it: appended
  };
  for (const auto& C : Cases) {
    auto* P = NewPanel();
    for (const String& F : C.Before) AddItem(P, F);
    EXPECT_TRUE(P->ExecuteSelectFieldsDialog(C.Index, false));
    EXPECT_EQ(Names(P), C.After) << "index " << C.Index;
    EXPECT_EQ(P->Calls, (std::vector<bool>{true}));  // one recreating pass
    EXPECT_EQ(SelectFormsAlive(), 0);
    // A fresh panel per case keeps items and recorded calls from carrying over.
    P->Free();
  }
  auto* P = NewPanel();
  AddItem(P, u"Name");
  // A cancelled dialog returns false, adds nothing and triggers no recreating pass.
  TApplication::SetShowModalHandler([](TCommonCustomForm*) { return mrCancel; });
  EXPECT_FALSE(P->ExecuteSelectFieldsDialog(-1, false));
  EXPECT_EQ(Names(P), (std::vector<String>{u"Name"}));
  EXPECT_TRUE(P->Calls.empty());
  // A form that fails while shown is freed all the same.
  TApplication::SetShowModalHandler([](TCommonCustomForm*) -> TModalResult { throw Exception(u"gone"); });
  EXPECT_THROW(P->ExecuteSelectFieldsDialog(-1, false), Exception);
  EXPECT_EQ(SelectFormsAlive(), 0);
  EXPECT_EQ(Names(P), (std::vector<String>{u"Name"}));
}

TEST_F(Fields, StreamColumnsAssignedIsCopiedIntoACollectionOfThePanelsOwn) {
  auto* P = NewPanel();
  // No collection exists until one is assigned.
  EXPECT_EQ(P->StreamColumns(), nullptr);
  TCollection Source(TqvRecordViewCollectionItem::StaticClass());
  static_cast<TqvRecordViewCollectionItem*>(Source.Add())->SetFieldName(u"Name");
  P->SetStreamColumns(&Source);
  ASSERT_NE(P->StreamColumns(), nullptr);
  EXPECT_NE(P->StreamColumns(), &Source);
  ASSERT_EQ(P->StreamColumns()->Count(), 1);
  EXPECT_EQ(static_cast<TqvRecordViewCollectionItem*>(P->StreamColumns()->Items(0))->FieldName(), u"Name");
  Source.Clear();
  EXPECT_EQ(P->StreamColumns()->Count(), 1);  // a copy, not the caller's collection
}

TEST_F(Fields, AFormFileRoundTripBringsTheItemsBackAsThePanelsChildren) {
  auto* P = NewPanel();
  TqvRecordViewItem* A = AddItem(P, u"Name", 90, u"Fruit");
  A->SetName(u"PanelName");
  TqvRecordViewItem* B = AddItem(P, u"Qty");
  B->SetName(u"PanelQty");
  B->SetItemType(TqvRecordViewItemType::NewLine);
  P->SetOrientation(TqvRecordViewPanelOrientation::Horizontal);
  P->EditMargin()->SetLeftOffset(9);
  const String Text = WriteComponentToText(Form);
  EXPECT_EQ(Text.find(u"StreamColumns"), String::npos);
  EXPECT_EQ(Text.find(u"TqvEdit"), String::npos);  // generated editors are not stored
  // Form is cleared before reading and then pointed at the read form, so the fixture's Form always
  // refers to a live form.
  Form->Free();
  Form = nullptr;
  auto* Read = dynamic_cast<TForm*>(ReadComponentFromText(Text));
  ASSERT_NE(Read, nullptr);
  Form = Read;
  auto* P2 = dynamic_cast<TqvRecordViewPanel*>(Form->FindComponent(u"Panel"));
  ASSERT_NE(P2, nullptr);
  EXPECT_EQ(Names(P2), (std::vector<String>{u"Name", u"Qty"}));
  EXPECT_EQ((*P2->SelectedFields())[0]->Title(), u"Fruit");
  EXPECT_EQ((*P2->SelectedFields())[0]->Width(), 90);
  EXPECT_EQ((*P2->SelectedFields())[1]->ItemType(), TqvRecordViewItemType::NewLine);
  // Read items are linked back to the panel that now owns them, and the data source reference is
  // restored with its data link.
  EXPECT_EQ((*P2->SelectedFields())[0]->RecordView(), P2);
  EXPECT_EQ(P2->Orientation(), TqvRecordViewPanelOrientation::Horizontal);
  EXPECT_EQ(P2->EditMargin()->LeftOffset(), 9);
  EXPECT_NE(P2->GetDataSource(), nullptr);
  EXPECT_NE(P2->DataLink()->DataSource(), nullptr);
}

TEST_F(Fields, AnOldStreamColumnsCollectionFillsNewItemsOrUpdatesExistingOnes) {
  // Items are given only through the old StreamColumns collection, with titles, widths, read-only
  // and item type set per entry.
  const char* Old = R"(object Form1: TForm
  object Panel: TqvRecordViewPanel
    StreamColumns = <
      item
        FieldName = 'Name'
        Title = 'Fruit'
        Width = 120
      end
      item
        FieldName = 'Qty'
        ReadOnly = True
        ItemType = NewLine
      end>
  end
end
)";
  auto* Read = dynamic_cast<TForm*>(ReadComponentFromText(S(Old)));
  ASSERT_NE(Read, nullptr);
  auto* P = dynamic_cast<TqvRecordViewPanel*>(Read->FindComponent(u"Panel"));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(Names(P), (std::vector<String>{u"Name", u"Qty"}));
  EXPECT_EQ(P->ColumnByName(u"Name")->Title(), u"Fruit");
  EXPECT_EQ(P->ColumnByName(u"Name")->Width(), 120);
  EXPECT_TRUE(P->ColumnByName(u"Qty")->ReadOnly());
  EXPECT_EQ(P->ColumnByName(u"Qty")->ItemType(), TqvRecordViewItemType::NewLine);
  // Items made from the old collection are owned through the read form.
  EXPECT_EQ(P->ColumnByName(u"Name")->GetBaseOwner(), Read);
  // This form is not the fixture's Form, so the test frees it itself.
  Read->Free();
}

}  // namespace
