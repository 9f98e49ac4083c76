/*
 * Implements the column item's values and its queries about the field. Most setters store the
 * value, set its assigned-value flag and call the Changed hook, while getters answer the field's
 * value as long as the flag is clear. The Is... queries decide the kind of value through an object
 * bind source's adapter member when the descendant supplies one, otherwise through the dataset
 * field. The field, index, adapter and control attributes come from descendant overrides, and the
 * base versions raise the abstract error. The lookup dialog adds drop-down columns to the lookup
 * editor, and the registration block publishes the properties with their default and stored rules.
 */
#include "foundation/qvColumnTypes.h"

#include "platform/bind/BindDBScope.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Math.h"
#include "foundation/qvDataGridControls.h"
#include "foundation/qvGridColumnItem.h"
#include "foundation/qvGridSelectColumns.h"
#include "platform/ui/Forms.h"

namespace qv {

using namespace fmx;

// The mask and picture are made between BeginLayout and EndLayout, hooks a descendant can
// override; both hooks are empty here.
TqvColumnItem::TqvColumnItem(TComponent* AOwner) : TComponent(AOwner), FOwner(AOwner) {
  BeginLayout();
  FRegexMask.Create(nullptr);
  FqvPicture.Create(nullptr);
  EndLayout();
}

TqvColumnItem::~TqvColumnItem() = default;

void TqvColumnItem::BeforeDestruction() {
  // The clone is the item's own copy; owned components of the item go with the inherited step.
  if (CloneCustomControl && !CloneCustomControl->IsDestroying()) FreeAndNil(CloneCustomControl);
  // Cleared even when the clone was already being destroyed, so no later step reaches it through
  // this reference.
  CloneCustomControl = nullptr;
  TComponent::BeforeDestruction();
}

void TqvColumnItem::Assign(TPersistent* Source) {
  // From a collection item the setters run, so alignment and read-only become assigned values. The
  // width goes straight into FWidth, which skips SetWidth's checks and leaves the cvWidth flag as
  // it was.
  if (auto* G = dynamic_cast<TqvGridCollectionItem*>(Source)) {
    SetFieldName(G->FieldName());
    SetAlignment(G->Alignment());
    SetReadOnly(G->ReadOnly());
    SetTitle(G->Title());
    FWidth = G->Width();
    SetPopupMenu(G->PopupMenu());
    return;
  }
  if (auto* C = dynamic_cast<TqvColumnItem*>(Source)) {
    // The stored values and their flags, so that the copy answers as the source does: a value the
    // source takes from its field stays unassigned here too, and a hidden source's width is its
    // stored width, not the -1 it answers while hidden.
    FAlignment = C->FAlignment;
    FColor = C->FColor;
    FFieldName = C->FFieldName;
    FPopupMenu = C->FPopupMenu.Get();
    FReadonly = C->FReadonly;
    FTitle = C->FTitle;
    FWidth = C->FWidth;
    FTabStop = C->FTabStop;
    FDisplayFormat = C->FDisplayFormat;
    FCustomControl = C->FCustomControl.Get();
    FControlType = C->FControlType;
    FWordWrap = C->FWordWrap;
    // Copied into this item's own mask and picture objects, not shared with the source.
    FRegexMask->Assign(C->FRegexMask.Get());
    FqvPicture->Assign(C->FqvPicture.Get());
    FKeyboardType = C->FKeyboardType;
    FAssignedValues = C->FAssignedValues;
    return;
  }
  TComponent::Assign(Source);
}

// --- values with assigned-value flags -------------------------------------------------------------
void TqvColumnItem::SetFieldName(const String& Value) {
  FFieldName = Value;
  // Notifies even when the name is unchanged, unlike SetTitle.
  Changed(false);
}

TAlignment TqvColumnItem::DefaultAlignment() const {
  // GetField is a descendant hook that raises on the base item, so this and the other field-based
  // defaults need a descendant.
  TField* F = GetField();
  return F ? F->Alignment() : TAlignment::taLeftJustify;
}

TAlignment TqvColumnItem::GetAlignment() const {
  return FAssignedValues.Contains(cvAlignment) ? FAlignment : DefaultAlignment();
}

bool TqvColumnItem::IsAlignmentStored() const {
  // An assigned alignment equal to the field's is not written. When the item is read back its flag
  // stays clear, and it follows the field again.
  return FAssignedValues.Contains(cvAlignment) && FAlignment != DefaultAlignment();
}

void TqvColumnItem::SetAlignment(TAlignment Value) {
  if (!FStored) {
    // A generated column stores nothing; where its grid allows it, the field takes the value.
    TFmxObject* Grid = GetDataGrid();
    if (Grid && qvDataGridWritesColumnAlignment(Grid))
      if (TField* F = GetField()) F->SetAlignment(Value);
    return;
  }
  // Equal values are skipped only once assigned. Setting the field's own alignment on an
  // unassigned item still sets the flag, and that pins the value against later changes to the
  // field.
  if (FAssignedValues.Contains(cvAlignment) && Value == FAlignment) return;
  FAlignment = Value;
  FAssignedValues += cvAlignment;
  Changed(false);
}

TAlphaColor TqvColumnItem::GetColor() const { return FAssignedValues.Contains(cvColor) ? FColor : DefaultColor(); }

void TqvColumnItem::SetColor(TAlphaColor Value) {
  if (FAssignedValues.Contains(cvColor) && Value == FColor) return;
  FColor = Value;
  FAssignedValues += cvColor;
  Changed(false);
}

int32_t TqvColumnItem::GetWidth() const { return Showing() ? FWidth : -1; }

void TqvColumnItem::SetWidth(int32_t Value) {
  // Example with the default of 64: an unassigned item ignores SetWidth(64); SetWidth(80) stores
  // 80 and sets the flag; after that SetWidth(64) stores 64. A -1 (the hidden answer) is always
  // dropped, and Changed runs in every case.
  if (Value != -1 && (FAssignedValues.Contains(cvWidth) || Value != DefaultWidth())) {
    FWidth = Value;
    FAssignedValues += cvWidth;
  }
  Changed(false);
}

bool TqvColumnItem::DefaultReadOnly() const {
  TField* F = GetField();
  return F ? F->ReadOnly() : false;
}

bool TqvColumnItem::GetReadOnly() const { return FAssignedValues.Contains(cvReadOnly) ? FReadonly : DefaultReadOnly(); }

void TqvColumnItem::SetReadOnly(bool Value) {
  if (FAssignedValues.Contains(cvReadOnly) && Value == FReadonly) return;
  FReadonly = Value;
  FAssignedValues += cvReadOnly;
  Changed(false);
}

void TqvColumnItem::RestoreDefaults() {
  // Only the flags are cleared; the stored values stay. GetWidth reads FWidth without looking at
  // cvWidth, so the width stays as it was while alignment, colour and read-only fall back to their
  // defaults.
  FAssignedValues = TColumnValues();
  Changed(false);
}

// --- plain values -----------------------------------------------------------------------------------
void TqvColumnItem::SetTitle(const String& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
  Changed(false);
}

void TqvColumnItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  // The only setter here that reports a change to the set of shown items.
  Changed(true);
}

void TqvColumnItem::SetDisplayFormat(const String& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  // Nothing goes to Changed; the grid is only repainted, and only when it is a control.
  if (TFmxObject* Grid = GetDataGrid())
    if (auto* C = dynamic_cast<TControl*>(Grid)) C->Repaint();
}

void TqvColumnItem::FreeCloneCustomControl() { FreeAndNil(CloneCustomControl); }

void TqvColumnItem::SetControlType(TqvDisplayControlType Value) {
  if (Value == FControlType) return;
  FControlType = Value;
  // The copy was made for the previous setting, so it is dropped.
  FreeCloneCustomControl();
}

void TqvColumnItem::SetCustomControl(TStyledControl* Value) {
  if (Value == FCustomControl) return;
  FCustomControl = Value;
  FreeCloneCustomControl();
  // ControlType is set directly, after the clone is already freed. A control sets
  // gdctCustomControl; nil turns gdctCustomControl back to gdctAsDefault and leaves any other type
  // as it is.
  if (Value) FControlType = gdctCustomControl;
  else if (FControlType == gdctCustomControl) FControlType = gdctAsDefault;
  if (TFmxObject* Grid = GetDataGrid())
    if (auto* C = dynamic_cast<TControl*>(Grid)) C->Repaint();
}

void TqvColumnItem::SetPopupMenu(TPopupMenu* Value) {
  FPopupMenu = Value;
  // The free notification goes to the grid, not the item; with no grid, none is registered.
  if (Value)
    if (auto* Grid = dynamic_cast<TComponent*>(GetDataGrid())) Value->FreeNotification(Grid);
}

void TqvColumnItem::SetDynamicControl(TStyledControl* Value) { FDynamicControl = Value; }

// The given objects are copied into the item's own; the caller keeps its objects.
void TqvColumnItem::SetRegexMask(TqvRegexMask* Value) { FRegexMask->Assign(Value); }
void TqvColumnItem::SetqvPicture(TqvPicture* Value) { FqvPicture->Assign(Value); }

// --- abstract hooks ---------------------------------------------------------------------------------
bool TqvColumnItem::UseAdapter(TBaseObjectBindSource*& Adapter) const {
  // The base has no field or adapter, so every kind query and field default that reaches these
  // hooks raises unless a descendant overrides them.
  throw EAbstractError(SysConst::SAbstractError);
}
TField* TqvColumnItem::GetField() const { throw EAbstractError(SysConst::SAbstractError); }
void TqvColumnItem::SetIndex(int32_t Value) { throw EAbstractError(SysConst::SAbstractError); }
int32_t TqvColumnItem::GetIndex() const { throw EAbstractError(SysConst::SAbstractError); }
TPersistent* TqvColumnItem::GetControlAttributes() const { throw EAbstractError(SysConst::SAbstractError); }

// --- derived answers --------------------------------------------------------------------------------
TTextAlign TqvColumnItem::GetTextAlign() const {
  // taRightJustify gives Trailing, taCenter gives Center; left-justified and any other value give
  // Leading.
  switch (GetAlignment()) {
    case TAlignment::taRightJustify:
      return TTextAlign::Trailing;
    case TAlignment::taCenter:
      return TTextAlign::Center;
    default:
      return TTextAlign::Leading;
  }
}

String TqvColumnItem::GetEffectiveDisplayFormat() const {
  // Example: with DisplayFormat empty, a date-time field's own display format is answered; a
  // non-date field gives an empty string.
  if (!FDisplayFormat.empty()) return FDisplayFormat;
  if (auto* F = dynamic_cast<TDateTimeField*>(GetField())) return F->DisplayFormat();
  return String();
}

TBindSourceAdapterField* TqvColumnItem::AdapterMember(bool& ThroughAdapter) const {
  TBaseObjectBindSource* Source = nullptr;
  // True only when UseAdapter answers true and also hands back a source. A missing internal
  // adapter then gives a nil member while ThroughAdapter stays true.
  ThroughAdapter = UseAdapter(Source) && Source;
  if (!ThroughAdapter) return nullptr;
  TBindSourceAdapter* A = Source->InternalAdapter();
  return A ? A->FindField(FFieldName) : nullptr;
}

bool TqvColumnItem::FieldTypeIs(std::initializer_list<TFieldType> FieldTypes,
                                std::initializer_list<TScopeMemberType> MemberTypes) const {
  bool ThroughAdapter = false;
  TBindSourceAdapterField* M = AdapterMember(ThroughAdapter);
  // Once the item works through an adapter, the field is never consulted, even when the member is
  // missing.
  if (ThroughAdapter) {
    // A member that the adapter does not know is of no kind.
    if (!M) return false;
    for (TScopeMemberType T : MemberTypes)
      if (M->MemberType() == T) return true;
    return false;
  }
  TField* F = GetField();
  if (!F) return false;
  for (TFieldType T : FieldTypes)
    if (F->DataType() == T) return true;
  return false;
}

namespace {
// The blob type of a blob field; ftUnknown for other fields.
TFieldType BlobTypeOf(TField* F) {
  auto* B = dynamic_cast<TBlobField*>(F);
  // Only a blob field whose data type is ftBlob reports its blob type, so a generic blob holding a
  // graphic or memo counts as bitmap or memo.
  return B && F->DataType() == ftBlob ? B->BlobType() : ftUnknown;
}
}  // namespace

// An adapter's bitmap member answers true here as well as for IsBitmap.
bool TqvColumnItem::IsBlob() const { return FieldTypeIs({ftBlob}, {TScopeMemberType::mtBitmap}); }

bool TqvColumnItem::IsBitmap() const {
  bool ThroughAdapter = false;
  TBindSourceAdapterField* M = AdapterMember(ThroughAdapter);
  if (ThroughAdapter) return M && M->MemberType() == TScopeMemberType::mtBitmap;
  TField* F = GetField();
  return F && (F->DataType() == ftGraphic || BlobTypeOf(F) == ftGraphic);
}

bool TqvColumnItem::IsInteger() const {
  // Integer fields are numeric fields too, so IsNumeric also answers true for every column this
  // accepts.
  return FieldTypeIs({ftSmallint, ftInteger, ftWord, ftLargeint},
                     {TScopeMemberType::mtInteger, TScopeMemberType::mtUInteger});
}

bool TqvColumnItem::IsNumeric() const {
  bool ThroughAdapter = false;
  TBindSourceAdapterField* M = AdapterMember(ThroughAdapter);
  if (ThroughAdapter) {
    if (!M) return false;
    switch (M->MemberType()) {
      case TScopeMemberType::mtInteger:
      case TScopeMemberType::mtFloat:
      case TScopeMemberType::mtBCD:
      case TScopeMemberType::mtUInteger:
      case TScopeMemberType::mtCurrency:
        return true;
      default:
        return false;
    }
  }
  return dynamic_cast<TNumericField*>(GetField()) != nullptr;
}

bool TqvColumnItem::IsCurrency() const {
  bool ThroughAdapter = false;
  TBindSourceAdapterField* M = AdapterMember(ThroughAdapter);
  if (ThroughAdapter) return M && M->MemberType() == TScopeMemberType::mtCurrency;
  // Only a float field with its currency flag set counts; other numeric fields never do.
  auto* F = dynamic_cast<TFloatField*>(GetField());
  return F && F->Currency();
}

bool TqvColumnItem::IsMemo() const {
  bool ThroughAdapter = false;
  TBindSourceAdapterField* M = AdapterMember(ThroughAdapter);
  if (ThroughAdapter) return M && M->MemberType() == TScopeMemberType::mtMemo;
  TField* F = GetField();
  return F && (F->DataType() == ftMemo || BlobTypeOf(F) == ftMemo);
}

bool TqvColumnItem::IsDate() const {
  // ftTime is not in this list, so a time-only column answers false here and true for IsTime.
  return FieldTypeIs({ftDate, ftDateTime}, {TScopeMemberType::mtDateTime, TScopeMemberType::mtDate});
}

bool TqvColumnItem::IsDateOnly() const { return FieldTypeIs({ftDate}, {TScopeMemberType::mtDate}); }

bool TqvColumnItem::IsTime() const { return FieldTypeIs({ftTime}, {TScopeMemberType::mtTime}); }

bool TqvColumnItem::IsBoolean() const {
  bool ThroughAdapter = false;
  TBindSourceAdapterField* M = AdapterMember(ThroughAdapter);
  if (ThroughAdapter) return M && M->MemberType() == TScopeMemberType::mtBoolean;
  return dynamic_cast<TBooleanField*>(GetField()) != nullptr;
}

// --- lookup columns -----------------------------------------------------------------------------------
bool TqvColumnItem::ExecuteSelectLookupColumnsDialog(int32_t curFieldIndex, bool insertBefore) {
  auto* Attributes = dynamic_cast<TqvGridControlAttributes*>(GetControlAttributes());
  // Without the data grid's attribute type there is no lookup editor, and false comes back before
  // any form is shown.
  if (!Attributes) return false;
  TqvGridLookupComboAttributes* Lookup = Attributes->LookupCombo();
  TBaseLinkingBindSource* Source = Lookup->LookupSource();
  TqvGridCollection* Columns = Lookup->DropDownColumns();
  TDataSet* DataSet = nullptr;
  // A dataset is found only through a DB bind source with a data source; without one, new columns
  // get just their field name.
  if (auto* DB = dynamic_cast<TCustomBindSourceDB*>(Source))
    if (DB->DataSource()) DataSet = DB->DataSource()->DataSet();

  // The form is freed when this call ends, whatever the user did.
  TOwned<TqvGridSelectColumnsForm> Holder;
  TqvGridSelectColumnsForm* Form = Holder.Create(Application);
  TStringList Present;
  for (int I = 0; I < Columns->Count(); ++I)
    if (!Columns->Column(I)->FieldName().empty()) Present.Add(Columns->Column(I)->FieldName());
  Form->InitFieldList(Source, &Present);
  if (Form->ShowModal() != mrOk) return false;

  // Example: with curFieldIndex 2 and insertBefore false, every checked field is inserted at index
  // 3, so each later field lands ahead of the earlier ones and the new columns end up in reverse
  // order.
  const bool HasReference = curFieldIndex >= 0 && curFieldIndex < Columns->Count();
  TFmxObject* Grid = GetDataGrid();
  for (int I = 0; I < Form->NodeCount(); ++I) {
    TqvSelectColumnsTreeNode* Node = Form->Node(I);
    if (!Node->IsChecked() || Node->Excluded()) continue;
    TqvGridCollectionItem* Column;
    if (!HasReference) Column = Columns->AddColumn();
    else Column = Columns->InsertColumn(insertBefore ? curFieldIndex : curFieldIndex + 1);
    Column->SetFieldName(Node->FieldName());
    if (TField* F = DataSet ? DataSet->FindField(Node->FieldName()) : nullptr) {
      Column->SetTitle(F->DisplayLabel());
      // Example: if "A" is 7 wide on the grid's canvas and DisplayWidth is 10, the width is
      // Round(7 * 11) = 77.
      if (Grid)
        Column->SetWidth(static_cast<int32_t>(
            Round(static_cast<double>(qvDataGridCanvasWidth(Grid, u"A")) * (F->DisplayWidth() + 1))));
    }
  }
  return true;
}

// Safe to call with nil; the answer is then nil.
TFmxObject* GetGrid(TqvColumnItem* Item) { return Item ? Item->GetDataGrid() : nullptr; }

// Alignment and Color are written only when their Stored tests pass. Color is stored whenever
// FColor is non-zero, whatever its flag. Width and Index have no default, so they are always
// written. IsStored and GroupName are public only and are not written.
QV_REGISTER_CLASS(TqvColumnItem, [](auto& C) {
  C.Prop(u"FieldName", &TqvColumnItem::FieldName, &TqvColumnItem::SetFieldName);
  C.Prop(u"Alignment", &TqvColumnItem::GetAlignment, &TqvColumnItem::SetAlignment)
      .NoDefault()
      .Stored(&TqvColumnItem::IsAlignmentStored);
  C.Prop(u"Color", &TqvColumnItem::GetColor, &TqvColumnItem::SetColor)
      .NoDefault()
      .Stored(&TqvColumnItem::IsColorStored)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule);
  C.Prop(u"ControlType", &TqvColumnItem::ControlType, &TqvColumnItem::SetControlType).Default(gdctAsDefault);
  C.Prop(u"PopupMenu", &TqvColumnItem::PopupMenu, &TqvColumnItem::SetPopupMenu);
  C.Prop(u"ReadOnly", &TqvColumnItem::GetReadOnly, &TqvColumnItem::SetReadOnly).Default(false);
  C.Prop(u"Title", &TqvColumnItem::Title, &TqvColumnItem::SetTitle);
  C.Prop(u"Width", &TqvColumnItem::GetWidth, &TqvColumnItem::SetWidth).NoDefault();
  C.Prop(u"Visible", &TqvColumnItem::GetVisible, &TqvColumnItem::SetVisible).Default(true);
  C.Prop(u"TabStop", &TqvColumnItem::TabStop, &TqvColumnItem::SetTabStop).Default(true);
  C.Prop(u"DisplayFormat", &TqvColumnItem::DisplayFormat, &TqvColumnItem::SetDisplayFormat);
  C.Prop(u"CustomControl", &TqvColumnItem::CustomControl, &TqvColumnItem::SetCustomControl);
  C.Prop(u"WordWrap", &TqvColumnItem::WordWrap, &TqvColumnItem::SetWordWrap).Default(false);
  C.Prop(u"ValidationRegexMask", &TqvColumnItem::ValidationRegexMask, &TqvColumnItem::SetRegexMask);
  C.Prop(u"ValidationPictureMask", &TqvColumnItem::ValidationPictureMask, &TqvColumnItem::SetqvPicture);
  C.Prop(u"KeyboardType", &TqvColumnItem::KeyboardType, &TqvColumnItem::SetKeyboardType)
      .Default(TVirtualKeyboardType::Default);
  C.Prop(u"Index", &TqvColumnItem::GetIndex, &TqvColumnItem::SetIndex).NoDefault();
  C.Public(u"IsStored", &TqvColumnItem::IsStored, &TqvColumnItem::SetIsStored);
  C.Public(u"GroupName", &TqvColumnItem::GroupName, &TqvColumnItem::SetGroupName);
})

}  // namespace qv
