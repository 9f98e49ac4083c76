// Editor generation, preparation and binding, end to end on the in-memory data set.
#include "RecPanelTest.h"
#include "foundation/qvComboEdit.h"
#include "foundation/qvDataGridControls.h"
#include "platform/ui/Dialogs.h"

using namespace fmx;
using namespace qv;
using namespace rptest;

namespace {

// Adds nothing to TRecPanelTest; the panel factory, AddItem, the in-memory data set Data, Form and
// Bindings all come from that fixture.
class Editors : public TRecPanelTest {};

// One row of the choice table: the item's field, its control type, whether it wraps words, whether
// its pick list gets an entry, and the editor class expected.
struct TChoiceCase {
  const char16_t* Field;
  TqvDisplayControlType Type;
  bool WordWrap;
  bool PickList;
  const char16_t* Class;  // empty: no editor
};

TEST_F(Editors, TheChoiceFollowsControlTypeFieldTypeWordWrapAndPickList) {
  // Default control types follow the field type, word wrap turns a text field into a memo, and a
  // pick list turns one into a combo. An explicit control type wins over the field type, as Name
  // with gdctDateTime shows, and gdctImage gives no editor at all.
  const TChoiceCase Cases[] = {
      {u"Name", gdctAsDefault, false, false, u"TqvEdit"},
      {u"Qty", gdctAsDefault, false, false, u"TqvEdit"},
      {u"Day", gdctAsDefault, false, false, u"TqvCalendarEdit"},
      {u"Done", gdctAsDefault, false, false, u"TqvCheckbox"},
      {u"Note", gdctAsDefault, true, false, u"TqvMemoEdit"},
      {u"Note", gdctAsDefault, false, false, u"TqvEdit"},
      {u"Name", gdctAsDefault, false, true, u"TqvComboEdit"},
      {u"Name", gdctButton, false, false, u"TButton"},
      {u"Done", gdctSwitch, false, false, u"TqvSwitch"},
      {u"Name", gdctMemo, false, false, u"TqvMemoEdit"},
      {u"Name", gdctDateTime, false, false, u"TqvCalendarEdit"},
      {u"Name", gdctImage, false, false, u""},
      {u"Name", gdctLookupCombo, false, false, u"TqvLookupComboEdit"},
  };
  auto* P = NewPanel();
  for (const TChoiceCase& C : Cases) {
    TqvRecordViewItem* Item = AddItem(P, C.Field);
    Item->SetControlType(C.Type);
    Item->SetWordWrap(C.WordWrap);
    // A single entry is enough for the pick list to count.
    if (C.PickList) Item->ControlAttributes()->Combo()->PickList()->Add(u"x");
    TStyledControl* E = Item->EffectiveControl(true);
    // Many cases share the field Name, so each failure is labelled with the field and the expected
    // class.
    SCOPED_TRACE(fmx::StringToUtf8(String(C.Field) + u" " + C.Class));
    if (String(C.Class).empty()) {
      EXPECT_EQ(E, nullptr);
    } else {
      ASSERT_NE(E, nullptr);
      EXPECT_EQ(E->ClassName(), C.Class);
      // Generated editors are kept out of form files, start hidden until the panel lays them out,
      // and sit in the panel's content rather than on the panel.
      EXPECT_FALSE(E->Stored());
      EXPECT_FALSE(E->Visible());
      EXPECT_EQ(E->Parent(), P->Content());
    }
    // Each case gets a fresh item, so an editor made for one case is never reused by the next.
    Item->Free();
  }
}

TEST_F(Editors, TheGeneratedEditorStaysOnceMadeAndTheCheckboxStartsClear) {
  auto* P = NewPanel();
  TqvRecordViewItem* Item = AddItem(P, u"Done");
  auto* Cb = dynamic_cast<TqvCheckbox*>(Item->EffectiveControl(true));
  ASSERT_NE(Cb, nullptr);
  EXPECT_TRUE(Cb->ToggleOnBoxOnly());
  EXPECT_FALSE(Cb->IsChecked());
  // Changing the control type after the editor exists must not replace it: the second call returns
  // the same checkbox.
  Item->SetControlType(gdctButton);
  EXPECT_EQ(Item->EffectiveControl(true), Cb);
}

TEST_F(Editors, PreparationSetsReadOnlyKeyboardAlignmentAndDisplayFormat) {
  auto* P = NewPanel();
  TqvRecordViewItem* Qty = AddItem(P, u"Qty");
  TqvRecordViewItem* Day = AddItem(P, u"Day");
  Day->SetDisplayFormat(u"yyyy-mm-dd");
  TqvRecordViewItem* Done = AddItem(P, u"Done");
  TqvRecordViewItem* Sw = AddItem(P, u"Done");
  Sw->SetControlType(gdctSwitch);
  TqvRecordViewItem* Btn = AddItem(P, u"Name");
  Btn->SetControlType(gdctButton);
  Btn->ControlAttributes()->Button()->SetCaptionText(u"Go");
  // Read-only is set on the panel before the editors are prepared, so each UpdateEditor call must
  // carry it over to its own editor.
  P->SetReadOnly(true);
  for (int I = 0; I < P->SelectedFields()->Count(); ++I) P->UpdateEditor((*P->SelectedFields())[I]);
  auto* QE = dynamic_cast<TqvEdit*>(Qty->DynamicControl());
  ASSERT_NE(QE, nullptr);
  EXPECT_TRUE(QE->ReadOnly());
  // Qty is the integer field, so its editor asks for a keyboard of numbers and punctuation.
  EXPECT_EQ(QE->KeyboardType(), TVirtualKeyboardType::NumbersAndPunctuation);
  EXPECT_EQ(QE->TextAlign(), Qty->GetTextAlign());
  auto* DE = dynamic_cast<TqvCalendarEdit*>(Day->DynamicControl());
  ASSERT_NE(DE, nullptr);
  EXPECT_EQ(DE->DisplayFormat(), u"yyyy-mm-dd");
  EXPECT_TRUE(DE->ReadOnly());
  EXPECT_TRUE(dynamic_cast<TqvCheckbox*>(Done->DynamicControl())->ReadOnly());
  // A switch has no read-only state to check, so the test only confirms that preparation left it
  // enabled.
  EXPECT_TRUE(dynamic_cast<TqvSwitch*>(Sw->DynamicControl())->Enabled());  // no read-only state
  auto* B = dynamic_cast<TButton*>(Btn->DynamicControl());
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->Text(), u"Go");
  // Every other prepared editor gets a bind link, as the Qty edit shows.
  EXPECT_EQ(P->BindLinkOf(B), nullptr);  // buttons are never bound
  EXPECT_NE(P->BindLinkOf(QE), nullptr);
}

TEST_F(Editors, AFailingBindingIsReportedWithOneOkButtonAndTheEditorStays) {
  auto* P = NewPanel();
  TqvRecordViewItem* Item = AddItem(P, u"Missing");
  TDefaultDialogService* Dialogs = DefaultDialogService();
  ASSERT_NE(Dialogs, nullptr);
  // The log is cleared before and after so that only this binding's message is counted and none is
  // left for later tests.
  Dialogs->Log.clear();
  P->UpdateEditor(Item);
  ASSERT_EQ(Dialogs->Log.size(), 1u);
  // The message names the panel's class and name, the column, and the class of the editor that
  // could not be bound.
  EXPECT_EQ(Dialogs->Log[0].Message, u"TqvRecordViewPanel (Panel): Unable to bind column (Missing) to control TqvEdit");
  EXPECT_EQ(Dialogs->Log[0].DlgType, TMsgDlgType::mtWarning);
  EXPECT_EQ(Dialogs->Log[0].Buttons, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  EXPECT_NE(Item->DynamicControl(), nullptr);
  Dialogs->Log.clear();
}

TEST_F(Editors, RecreatingFreesTheOldEditorsLinksSoNoneIsLeftOnAFreedControl) {
  auto* P = NewPanel();
  AddItem(P, u"Name");
  AddItem(P, u"Qty");
  P->RecreateControls();
  // The count is taken after the first recreation as a baseline. Three more passes leave it
  // unchanged only if each pass frees the old links before making new ones.
  const int Links = Bindings->BindCompCount();
  EXPECT_EQ(P->BindLinkCount(), 2);
  for (int Round = 0; Round < 3; ++Round) P->RecreateControls();
  EXPECT_EQ(Bindings->BindCompCount(), Links);
  EXPECT_EQ(P->BindLinkCount(), 2);
  P->ClearControls();
  EXPECT_EQ(P->BindLinkCount(), 0);
  // Clearing removes exactly the panel's two links from the shared bindings list.
  EXPECT_EQ(Bindings->BindCompCount(), Links - 2);
  // Moving the record would make any surviving link write into a control that is already freed.
  Data->Next();  // no link is left to write into a freed control
}

TEST_F(Editors, EditorsShowTheRecordFollowAMoveAndPostAnEdit) {
  auto* P = NewPanel();
  P->AddAllFields();
  for (int I = 0; I < P->SelectedFields()->Count(); ++I)
    if ((*P->SelectedFields())[I]->FieldName() == u"Note") (*P->SelectedFields())[I]->SetWordWrap(true);
  P->RecreateControls();
  auto Editor = [&](const char16_t* Name) { return P->ColumnByName(Name)->DynamicControl(); };
  auto* Name = dynamic_cast<TqvEdit*>(Editor(u"Name"));
  auto* Qty = dynamic_cast<TqvEdit*>(Editor(u"Qty"));
  auto* Day = dynamic_cast<TqvCalendarEdit*>(Editor(u"Day"));
  auto* Done = dynamic_cast<TqvCheckbox*>(Editor(u"Done"));
  auto* Note = dynamic_cast<TqvMemoEdit*>(Editor(u"Note"));
  ASSERT_TRUE(Name && Qty && Day && Done && Note);
  EXPECT_EQ(Name->Text(), u"Apple");
  EXPECT_EQ(Qty->Text(), u"3");
  EXPECT_EQ(Day->DateTime(), EncodeDate(2024, 1, 2));
  EXPECT_TRUE(Done->IsChecked());
  EXPECT_EQ(Note->Text(), u"first");
  Data->Next();
  EXPECT_EQ(Name->Text(), u"Pear");
  EXPECT_EQ(Qty->Text(), u"7");
  EXPECT_EQ(Day->DateTime(), EncodeDate(2025, 2, 3));
  EXPECT_FALSE(Done->IsChecked());
  EXPECT_EQ(Note->Text(), u"second");
  // An edit made in the editor reaches the field when the record is left.
  Name->SetFocus();
  Name->UpdateText(u"Plum");
  // Taking focus away ends the edit. First and then Next leave the second record and come back to
  // it, so the edit must have been posted by then.
  Form->SetFocused(nullptr);
  Data->First();
  Data->Next();
  EXPECT_EQ(Data->FieldByName(u"Name")->AsString(), u"Plum");
}

}  // namespace
