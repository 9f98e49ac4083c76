// The panel on a form read from a form file: the style is applied, the data opened, the items
// filled from the fields and bound, a record move is shown and a resize lays the panel out again.
#include "RecPanelTest.h"
#include "foundation/qvCommon.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Forms.h"

using namespace fmx;
using namespace qv;
using namespace rptest;

namespace {

// Five fields are declared but the data set is never created in the text. The panel fills a
// client-aligned area, sets a data font size of 14 and a label offset of 8.
const char* const kForm = R"(object Form1: TForm
  ClientWidth = 360
  ClientHeight = 300
  object Data: TMemDataSet
    FieldDefs = <
      item
        Name = 'Name'
        DataType = ftString
        Size = 20
      end
      item
        Name = 'Qty'
        DataType = ftInteger
      end
      item
        Name = 'Day'
        DataType = ftDate
      end
      item
        Name = 'Done'
        DataType = ftBoolean
      end
      item
        Name = 'Note'
        DataType = ftMemo
      end>
  end
  object Source: TBindSourceDB
    DataSet = Data
  end
  object Panel: TqvRecordViewPanel
    Align = Client
    DataSource = Source
    OverrideStyleSettings.Data.FontSize = 14.000000000000000000
    EditMargin.LeftOffset = 8
  end
end
)";

class OnAForm : public TRecPanelTest {};

TEST_F(OnAForm, TheDataIsShownFollowedAndReLaidOutOnResize) {
  // The fixture's own form is replaced by the one read from the form file.
  Form->Free();
  Form = ReadComponentFromTextAs<TForm>(S(kForm));
  ASSERT_NE(Form, nullptr);
  Form->Show();
  auto* P = dynamic_cast<TqvRecordViewPanel*>(Form->FindComponent(u"Panel"));
  auto* D = dynamic_cast<TMemDataSet*>(Form->FindComponent(u"Data"));
  ASSERT_TRUE(P && D);
  ASSERT_NE(qv::qvFindBindingsList(P), nullptr);  // made by the panel as it loaded
  P->ApplyStyleLookup();
  EXPECT_TRUE(P->IsStyleApplied());
  EXPECT_EQ(P->Font()->Size(), 14);
  // The data set has no data yet, so the panel has no items.
  EXPECT_EQ(P->SelectedFields()->Count(), 0);  // no data yet: nothing laid out

  D->CreateDataSet();
  D->AppendRecord({Variant(String(u"Apple")), Variant(3), Variant::FromDateTime(EncodeDate(2024, 1, 2)), Variant(true),
                   Variant(String(u"first"))});
  D->AppendRecord({Variant(String(u"Pear")), Variant(7), Variant::FromDateTime(EncodeDate(2025, 2, 3)), Variant(false),
                   Variant(String(u"second"))});
  D->First();
  // Once the data set is created and moved to the first record, the panel has filled one item per
  // field.
  ASSERT_EQ(P->SelectedFields()->Count(), 5);
  auto Editor = [&](const char16_t* Name) { return P->ColumnByName(Name)->DynamicControl(); };
  auto* Name = dynamic_cast<TqvEdit*>(Editor(u"Name"));
  auto* Day = dynamic_cast<TqvCalendarEdit*>(Editor(u"Day"));
  auto* Done = dynamic_cast<TqvCheckbox*>(Editor(u"Done"));
  auto* Note = dynamic_cast<TqvMemoEdit*>(Editor(u"Note"));
  ASSERT_TRUE(Name && Day && Done && Note);
  EXPECT_EQ(Name->Text(), u"Apple");
  EXPECT_TRUE(Done->IsChecked());
  EXPECT_EQ(Note->Text(), u"first");
  EXPECT_TRUE(Name->Visible());
  // Editors start at the panel's edit offset, while labels start at the EditMargin left offset of
  // 8 from the form file.
  EXPECT_EQ(Name->Position()->X(), P->GetEditStartOffset());
  EXPECT_EQ(P->ColumnByName(u"Name")->LabelControl()->Position()->X(), 8);
  // One bind link is made per item.
  EXPECT_EQ(P->BindLinkCount(), 5);

  D->Next();
  EXPECT_EQ(Name->Text(), u"Pear");
  EXPECT_EQ(Day->DateTime(), EncodeDate(2025, 2, 3));
  EXPECT_FALSE(Done->IsChecked());
  EXPECT_EQ(Note->Text(), u"second");

  // A wider form: the same editors, the memo across the new room.
  const float PanelW = P->Width(), NoteW = Note->Width();
  // The panel is client-aligned, so widening the form by 100 widens the panel by 100. The memo
  // stays the same object and grows by the same 100, and the shown record is kept.
  Form->SetClientWidth(460);
  ASSERT_EQ(P->Width(), PanelW + 100);
  EXPECT_EQ(Editor(u"Note"), Note);
  EXPECT_EQ(Note->Width(), NoteW + 100);
  EXPECT_EQ(Name->Text(), u"Pear");
}

TEST_F(OnAForm, AnObjectBindSourceReadWithThePanelReachesItsController) {
  Form->Free();
  Form = ReadComponentFromTextAs<TForm>(S(R"(object Form1: TForm
  object Objects: TPrototypeBindSource
  end
  object Panel: TqvRecordViewPanel
    DataSource = Objects
  end
end
)"));
  ASSERT_NE(Form, nullptr);
  auto* P = dynamic_cast<TqvRecordViewPanel*>(Form->FindComponent(u"Panel"));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->GetDataSource(), Form->FindComponent(u"Objects"));
  // The panel keeps the prototype source as its data source, while its data link is left without
  // one.
  EXPECT_EQ(P->DataLink()->DataSource(), nullptr);
}

}  // namespace
