// The column item: defaults, the assigned-value flags and what they make getters answer, what form
// files store, the custom control and control type, the field-type answers for data-set fields
// and adapter members, copying, reference clearing, and choosing lookup columns in the column
// selection form.
#include "FoundationTest.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvColumnTypes.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "foundation/qvDataGridControls.h"
#include "foundation/qvGridColumnItem.h"
#include "foundation/qvGridSelectColumns.h"
#include "platform/ui/Forms.h"

using namespace fmx;
using namespace foundationtest;
using namespace qv;

namespace {

// A column item over a data set's field or an object bind source's member, recording its
// change notifications.
class TTestColumn : public TqvColumnItem {
  QV_CLASS(TTestColumn, TqvColumnItem)
  explicit TTestColumn(TComponent* AOwner) : TqvColumnItem(AOwner), Attributes(this) {}
  TDataSet* DataSet = nullptr;
  TBaseObjectBindSource* Adapter = nullptr;
  TqvGridControlAttributes Attributes;
  std::vector<bool> ChangedCalls;
  int32_t IndexValue = 0;

  bool UseAdapter(TBaseObjectBindSource*& A) const override {
    A = Adapter;
    return Adapter != nullptr;
  }
  TField* GetField() const override { return DataSet ? DataSet->FindField(FieldName()) : nullptr; }
  void SetIndex(int32_t Value) override { IndexValue = Value; }
  int32_t GetIndex() const override { return IndexValue; }
  TPersistent* GetControlAttributes() const override { return const_cast<TqvGridControlAttributes*>(&Attributes); }
  void Changed(bool AllItems) override { ChangedCalls.push_back(AllItems); }
};

// The base alone, to show that the descendant's parts are missing.
class TBareColumn : public TqvColumnItem {
  QV_CLASS(TBareColumn, TqvColumnItem)
  explicit TBareColumn(TComponent* AOwner) : TqvColumnItem(AOwner) {}
};

}  // namespace

QV_REGISTER_CLASS_NOPROPS(TTestColumn)
QV_REGISTER_CLASS_NOPROPS(TBareColumn)

namespace {

class ColumnItem : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    Owner = Create<TComponent>(nullptr);
    Data = Create<TMemDataSet>(Owner);
    // Persistent fields, so that a blob field can carry a blob type of its own.
    AddField<TIntegerField>(u"ID");
    AddField<TStringField>(u"Name")->SetSize(20);
    AddField<TFloatField>(u"Price");
    AddField<TDateField>(u"Born");
    AddField<TDateTimeField>(u"Stamp");
    AddField<TTimeField>(u"At");
    AddField<TMemoField>(u"Notes");
    AddField<TBlobField>(u"NoteBlob")->SetBlobType(ftMemo);
    AddField<TBlobField>(u"RawBlob");
    AddField<TGraphicField>(u"Picture");
    AddField<TBooleanField>(u"Active");
    AddField<TAutoIncField>(u"Seq");
    AddField<TLargeintField>(u"Big");
    AddField<TSmallintField>(u"Small");
    AddField<TCurrencyField>(u"Money");
    Data->CreateDataSet();
    Data->FieldByName(u"Price")->SetAlignment(TAlignment::taRightJustify);
    Data->FieldByName(u"Name")->SetReadOnly(true);
    Col = Create<TTestColumn>(Owner);
    Col->DataSet = Data;
  }
  void TearDown() override {
    Owner->Free();
    FoundationTest::TearDown();
  }
  template <class F>
  F* AddField(const char16_t* Name) {
    auto* Fld = Create<F>(Data);
    Fld->SetFieldName(Name);
    Fld->SetDataSet(Data);
    return Fld;
  }
  TComponent* Owner = nullptr;
  TMemDataSet* Data = nullptr;
  TTestColumn* Col = nullptr;
};

TEST_F(ColumnItem, FreshItemAnswersDefaultsAndItsFieldsValues) {
  EXPECT_EQ(Col->Width(), 64);
  EXPECT_EQ(Col->Color(), 0u);
  EXPECT_TRUE(Col->Visible());
  EXPECT_TRUE(Col->TabStop());
  EXPECT_TRUE(Col->IsStored());
  EXPECT_FALSE(Col->WordWrap());
  EXPECT_EQ(Col->ControlType(), gdctAsDefault);
  EXPECT_EQ(Col->KeyboardType(), TVirtualKeyboardType::Default);
  EXPECT_TRUE(Col->AssignedValues().IsEmpty());
  EXPECT_EQ(Col->Owner(), Owner);
  // Without a field: left aligned, writable.
  EXPECT_EQ(Col->Alignment(), TAlignment::taLeftJustify);
  EXPECT_FALSE(Col->ReadOnly());
  // With fields: the field's alignment and read-only state, until assigned.
  Col->SetFieldName(u"Price");
  EXPECT_EQ(Col->Alignment(), TAlignment::taRightJustify);
  EXPECT_EQ(Col->GetTextAlign(), TTextAlign::Trailing);
  Col->SetFieldName(u"Name");
  EXPECT_TRUE(Col->ReadOnly());
}

TEST_F(ColumnItem, WidthFlagAndNotifications) {
  Col->SetWidth(64);  // the default on a fresh item: not marked as assigned
  EXPECT_FALSE(Col->AssignedValues().Contains(TqvColumnItem::cvWidth));
  Col->SetWidth(80);
  Col->SetWidth(64);  // once assigned, the default is stored and the flag stays
  EXPECT_TRUE(Col->AssignedValues().Contains(TqvColumnItem::cvWidth));
  EXPECT_EQ(Col->Width(), 64);
  Col->SetWidth(90);
  Col->ChangedCalls.clear();
  Col->SetWidth(-1);  // ignored, but still notifies
  EXPECT_EQ(Col->Width(), 90);
  EXPECT_EQ(Col->ChangedCalls, std::vector<bool>{false});
  // A hidden item answers -1 whatever is stored; showing it again answers the stored width.
  Col->ChangedCalls.clear();
  Col->SetVisible(false);
  EXPECT_EQ(Col->Width(), -1);
  EXPECT_EQ(Col->StoredWidth(), 90);
  EXPECT_EQ(Col->ChangedCalls, std::vector<bool>{true});
  Col->SetVisible(true);
  EXPECT_EQ(Col->Width(), 90);
}

TEST_F(ColumnItem, AssignedValuesWinUntilRestoreDefaults) {
  Col->SetFieldName(u"Price");
  Col->SetReadOnly(true);
  Col->SetAlignment(TAlignment::taCenter);
  Col->SetColor(0xFF00FF00);
  EXPECT_TRUE(Col->ReadOnly());
  EXPECT_EQ(Col->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(Col->Color(), 0xFF00FF00u);
  // Setting the same value again changes nothing and tells nobody.
  Col->ChangedCalls.clear();
  Col->SetReadOnly(true);
  Col->SetAlignment(TAlignment::taCenter);
  Col->SetColor(0xFF00FF00);
  Col->SetTitle(Col->Title());
  EXPECT_TRUE(Col->ChangedCalls.empty());
  Col->RestoreDefaults();
  EXPECT_FALSE(Col->ReadOnly());
  EXPECT_EQ(Col->Alignment(), TAlignment::taRightJustify);
  EXPECT_EQ(Col->Color(), 0u);
  EXPECT_EQ(Col->ChangedCalls, std::vector<bool>{false});
}

TEST_F(ColumnItem, FormFileStoresOnlyWhatDiffers) {
  Col->SetFieldName(u"Price");
  String Text = WritePropertiesToText(Col, Owner);
  // Width has no default and is always written; alignment and colour are not assigned yet.
  EXPECT_NE(Text.find(u"Width = 64"), String::npos) << U8(Text);
  EXPECT_EQ(Text.find(u"Alignment"), String::npos) << U8(Text);
  EXPECT_EQ(Text.find(u"Color"), String::npos) << U8(Text);

  Col->SetAlignment(TAlignment::taRightJustify);  // assigned, but equal to the field's
  EXPECT_FALSE(Col->IsAlignmentStored());
  Col->SetAlignment(TAlignment::taCenter);
  Col->SetColor(claRed);
  Col->SetWidth(120);
  Col->SetTitle(u"Unit price");
  Col->SetDisplayFormat(u"0.00");
  Col->ValidationRegexMask()->SetMask(u"[0-9]+");
  Text = WritePropertiesToText(Col, Owner);
  EXPECT_NE(Text.find(u"Alignment = taCenter"), String::npos) << U8(Text);
  EXPECT_NE(Text.find(u"Color"), String::npos) << U8(Text);

  // Read back into a fresh item: the same answers, with the same flags.
  auto* Copy = Create<TTestColumn>(Owner);
  Copy->DataSet = Data;
  ReadPropertiesFromText(Text, Copy, Owner);
  EXPECT_EQ(Copy->FieldName(), u"Price");
  EXPECT_EQ(Copy->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(Copy->Color(), static_cast<TAlphaColor>(claRed));
  EXPECT_EQ(Copy->Width(), 120);
  EXPECT_EQ(Copy->Title(), u"Unit price");
  EXPECT_EQ(Copy->DisplayFormat(), u"0.00");
  EXPECT_EQ(Copy->ValidationRegexMask()->Mask(), u"[0-9]+");
  EXPECT_EQ(Copy->AssignedValues(), Col->AssignedValues() - TqvColumnItem::TColumnValues{TqvColumnItem::cvReadOnly});
  // A colour set back to 0 is not stored, whatever its flag says.
  Col->SetColor(0);
  EXPECT_EQ(WritePropertiesToText(Col, Owner).find(u"Color"), String::npos);
}

TEST_F(ColumnItem, CustomControlSwitchesTheControlTypeAndDropsTheClone) {
  auto* Ctl = Create<TStyledControl>(Owner);
  Col->SetControlType(gdctMemo);
  Col->CloneCustomControl = Create<TStyledControl>(nullptr);
  Col->SetCustomControl(Ctl);
  EXPECT_EQ(Col->ControlType(), gdctCustomControl);
  EXPECT_EQ(Col->CloneCustomControl, nullptr);  // freed (ASan would see a leak otherwise)
  Col->SetCustomControl(nullptr);
  EXPECT_EQ(Col->ControlType(), gdctAsDefault);
  // Clearing it from another type keeps that type.
  Col->SetCustomControl(Ctl);
  Col->SetControlType(gdctSwitch);
  Col->SetCustomControl(nullptr);
  EXPECT_EQ(Col->ControlType(), gdctSwitch);
}

TEST_F(ColumnItem, FieldTypePredicatesOfDataSetFields) {
  struct TCase {
    const char16_t* Field;
    const char* Expected;  // Blob Bitmap Integer Numeric Currency Memo Date DateOnly Time Boolean
  };
  const TCase Cases[] = {
      {u"ID", "0011000000"},      {u"Name", "0000000000"},    {u"Price", "0001000000"},  {u"Born", "0000001100"},
      {u"Stamp", "0000001000"},   {u"At", "0000000010"},      {u"Notes", "0000010000"},  {u"NoteBlob", "1000010000"},
      {u"RawBlob", "1000000000"}, {u"Picture", "0100000000"}, {u"Active", "0000000001"}, {u"Seq", "0001000000"},
      {u"Big", "0011000000"},     {u"Small", "0011000000"},   {u"Money", "0001100000"},  {u"Missing", "0000000000"},
  };
  for (const TCase& C : Cases) {
    Col->SetFieldName(C.Field);
    std::string Got;
    for (bool B : {Col->IsBlob(), Col->IsBitmap(), Col->IsInteger(), Col->IsNumeric(), Col->IsCurrency(), Col->IsMemo(),
                   Col->IsDate(), Col->IsDateOnly(), Col->IsTime(), Col->IsBoolean()})
      Got += B ? '1' : '0';
    EXPECT_EQ(Got, C.Expected) << U8(C.Field);
  }
}

TEST_F(ColumnItem, FieldTypePredicatesOfAdapterMembers) {
  auto* Source = Create<TPrototypeBindSource>(Owner);
  Source->AddField(u"Count", TGeneratorFieldType::ftInteger);
  Source->AddField(u"When", TGeneratorFieldType::ftDate);
  Source->AddField(u"Photo", TGeneratorFieldType::ftBitmap);
  Source->AddField(u"Cost", TGeneratorFieldType::ftCurrency);
  Source->AddField(u"Done", TGeneratorFieldType::ftBoolean);
  Source->SetActive(true);
  Col->Adapter = Source;
  Col->SetFieldName(u"Count");
  EXPECT_TRUE(Col->IsInteger());
  EXPECT_TRUE(Col->IsNumeric());
  Col->SetFieldName(u"When");
  EXPECT_TRUE(Col->IsDate());
  EXPECT_TRUE(Col->IsDateOnly());
  Col->SetFieldName(u"Photo");
  EXPECT_TRUE(Col->IsBitmap());
  EXPECT_TRUE(Col->IsBlob());
  Col->SetFieldName(u"Cost");
  EXPECT_TRUE(Col->IsCurrency());
  EXPECT_TRUE(Col->IsNumeric());
  Col->SetFieldName(u"Done");
  EXPECT_TRUE(Col->IsBoolean());
  // A member the adapter does not have is of no kind (and never falls back to the data set).
  Col->SetFieldName(u"ID");
  EXPECT_FALSE(Col->IsInteger());
  EXPECT_FALSE(Col->IsNumeric());
}

TEST_F(ColumnItem, EffectiveDisplayFormatFallsBackToADateFieldsFormat) {
  static_cast<TDateTimeField*>(Data->FieldByName(u"Born"))->SetDisplayFormat(u"dd.mm.yyyy");
  static_cast<TNumericField*>(Data->FieldByName(u"Price"))->SetDisplayFormat(u"0.0");
  Col->SetFieldName(u"Born");
  EXPECT_EQ(Col->GetEffectiveDisplayFormat(), u"dd.mm.yyyy");
  Col->SetDisplayFormat(u"yyyy");
  EXPECT_EQ(Col->GetEffectiveDisplayFormat(), u"yyyy");
  Col->SetDisplayFormat(u"");
  Col->SetFieldName(u"Price");  // only date/time fields lend their format
  EXPECT_EQ(Col->GetEffectiveDisplayFormat(), u"");
}

TEST_F(ColumnItem, AssignCopiesStoredWidthAndFlags) {
  auto* Source = Create<TTestColumn>(Owner);
  Source->DataSet = Data;
  Source->SetFieldName(u"Price");
  Source->SetWidth(150);
  Source->SetVisible(false);  // answers -1 while hidden
  Source->SetTitle(u"Price");
  Source->ValidationPictureMask()->SetPictureMask(u"###");
  Col->SetReadOnly(true);  // assigned here, not in the source
  Col->Assign(Source);
  EXPECT_EQ(Col->StoredWidth(), 150);
  EXPECT_EQ(Col->Width(), 150);  // the copy is visible
  EXPECT_EQ(Col->ValidationPictureMask()->GetPictureMask(), u"###");
  // The source takes alignment and read-only from its field; so does the copy.
  EXPECT_EQ(Col->AssignedValues(), Source->AssignedValues());
  EXPECT_EQ(Col->Alignment(), TAlignment::taRightJustify);
  EXPECT_FALSE(Col->ReadOnly());
  Data->FieldByName(u"Price")->SetReadOnly(true);
  EXPECT_TRUE(Col->ReadOnly());

  // From an older collection column: through the setters (which set the flags).
  TqvGridCollection Old;
  auto* OldItem = Old.AddColumn();
  OldItem->SetFieldName(u"Name");
  OldItem->SetWidth(33);
  OldItem->SetAlignment(TAlignment::taCenter);
  Col->Assign(OldItem);
  EXPECT_EQ(Col->FieldName(), u"Name");
  EXPECT_EQ(Col->Width(), 33);
  EXPECT_EQ(Col->Alignment(), TAlignment::taCenter);

  EXPECT_THROW(Col->Assign(Data), EConvertError);
}

TEST_F(ColumnItem, FreeingAComponentClearsEveryReferenceToIt) {
  auto* Ctl = Create<TStyledControl>(Owner);
  auto* Menu = Create<TPopupMenu>(Owner);
  Col->SetCustomControl(Ctl);
  Col->SetDynamicControl(Ctl);  // the same control in two roles
  Col->SetPopupMenu(Menu);
  Ctl->Free();
  EXPECT_EQ(Col->CustomControl(), nullptr);
  EXPECT_EQ(Col->DynamicControl(), nullptr);
  EXPECT_EQ(Col->PopupMenu(), Menu);
  Menu->Free();
  EXPECT_EQ(Col->PopupMenu(), nullptr);
}

TEST_F(ColumnItem, MissingDescendantPartsRaiseTheAbstractError) {
  auto* Bare = Create<TBareColumn>(Owner);
  TBaseObjectBindSource* A = nullptr;
  EXPECT_THROW(Bare->GetField(), EAbstractError);
  EXPECT_THROW(Bare->UseAdapter(A), EAbstractError);
  EXPECT_THROW(Bare->GetIndex(), EAbstractError);
  EXPECT_THROW(Bare->GetControlAttributes(), EAbstractError);
  EXPECT_THROW(Bare->IsDate(), EAbstractError);
  EXPECT_EQ(Bare->GetDataGrid(), nullptr);
  EXPECT_EQ(GetGrid(Bare), nullptr);
  EXPECT_EQ(GetGrid(nullptr), nullptr);
}

// --- lookup columns ------------------------------------------------------------------------------------
class LookupColumns : public ColumnItem {
 protected:
  void SetUp() override {
    ColumnItem::SetUp();
    Source = Create<TBindSourceDB>(Owner);
    Source->SetDataSet(Data);
    Lookup = Col->Attributes.LookupCombo();
    Lookup->SetLookupSource(Source);
    for (const char16_t* F : {u"ID", u"Name", u"Price", u"Born"})
      Lookup->DropDownColumns()->AddColumn()->SetFieldName(F);
  }
  void TearDown() override {
    TApplication::SetShowModalHandler(nullptr);
    ColumnItem::TearDown();
  }
  // The user checks the given fields and answers Result.
  void Answer(std::vector<String> Fields, TModalResult Result) {
    TApplication::SetShowModalHandler([this, Fields, Result](TCommonCustomForm* F) {
      auto* Form = dynamic_cast<TqvGridSelectColumnsForm*>(F);
      EXPECT_NE(Form, nullptr);
      FormsShown.push_back(Form);
      for (const String& Name : Fields)
        if (auto* N = Form->FindNode(Name)) N->SetIsChecked(true);
      return Result;
    });
  }
  std::vector<String> ColumnNames() const {
    std::vector<String> R;
    for (int I = 0; I < Lookup->DropDownColumns()->Count(); ++I)
      R.push_back(Lookup->DropDownColumns()->Column(I)->FieldName());
    return R;
  }
  TBindSourceDB* Source = nullptr;
  TqvGridLookupComboAttributes* Lookup = nullptr;
  std::vector<TqvGridSelectColumnsForm*> FormsShown;
};

TEST_F(LookupColumns, CheckedFieldsGoAfterTheReferenceColumnInReverseOrder) {
  Data->FieldByName(u"Stamp")->SetDisplayLabel(u"Time stamp");
  Answer({u"Stamp", u"At", u"Notes"}, mrOk);
  const int Before = Application->ComponentCount();
  EXPECT_TRUE(Col->ExecuteSelectLookupColumnsDialog(2, false));
  EXPECT_EQ(ColumnNames(), (std::vector<String>{u"ID", u"Name", u"Price", u"Notes", u"At", u"Stamp", u"Born"}));
  EXPECT_EQ(Lookup->DropDownColumns()->Column(5)->Title(), u"Time stamp");
  // The form is freed after use.
  ASSERT_EQ(FormsShown.size(), 1u);
  EXPECT_EQ(Application->ComponentCount(), Before);
}

TEST_F(LookupColumns, PresentFieldsAreExcludedAndCancelChangesNothing) {
  Answer({u"ID", u"Active"}, mrOk);
  EXPECT_TRUE(Col->ExecuteSelectLookupColumnsDialog(-1, false));
  // ID was there already: checked in the form but excluded; Active is appended.
  EXPECT_EQ(ColumnNames(), (std::vector<String>{u"ID", u"Name", u"Price", u"Born", u"Active"}));
  Answer({u"Money"}, mrCancel);
  EXPECT_FALSE(Col->ExecuteSelectLookupColumnsDialog(0, true));
  EXPECT_EQ(ColumnNames().size(), 5u);
  Answer({u"Money"}, mrOk);
  EXPECT_TRUE(Col->ExecuteSelectLookupColumnsDialog(0, true));
  EXPECT_EQ(ColumnNames().front(), u"Money");
}

}  // namespace
