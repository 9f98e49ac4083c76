/*
 * Builds the lookup combo edit and keeps its text and lookup value in step with the drop-down
 * grid, which is the only holder of the lookup source. The constructor creates the options, an
 * edit-link proxy over the combo itself, the items list and the grid. Streaming, naming and child
 * enumeration are passed on to that grid. SetLookupValue, GetDisplayText and
 * UpdateLookupSourcePosition each branch on whether the grid uses an object bind-source adapter (a
 * case-blind scan of its items) or a data set (Locate on the lookup field, guarded by
 * LocateLookupValue).
 */
#include "lookup/qvLookupComboEdit.h"

#include "platform/bind/BindComponents.h"
#include "platform/data/DB.h"
#include "foundation/qvCommon.h"
#include "foundation/qvSystem.h"
#include "manager/qvManager.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Platform.h"

using namespace fmx;

namespace qv {

// DropDownGrid, DroppedDown and Count are registered with no setter, so they can only be read by
// name.
QV_REGISTER_CLASS(TqvLookupComboEdit, [](auto& C) {
  using T = TqvLookupComboEdit;
  C.Prop(u"AllowClear", &T::AllowClear, &T::SetAllowClear).Default(false);
  C.Prop(u"DropDownGrid", &T::DropDownGrid, nullptr);
  C.Prop(u"DropDownCount", &T::DropDownCount, &T::SetDropDownCount).Default(8);
  C.Prop(u"DropDownKind", &T::DropDownKind, &T::SetDropDownKind).Default(ddkCustom);
  C.Prop(u"DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).NoDefault();
  C.Prop(u"ItemHeight", &T::ItemHeight, &T::SetItemHeight).Default(0.0);
  C.Prop(u"LookupOptions", &T::LookupOptions, &T::SetLookupOptions);
  C.Prop(u"Items", &T::Items, &T::SetItems);
  C.Prop(u"ListBoxResource", &T::GetListBoxResource, &T::SetListBoxResource);
  C.Prop(u"LookupSource", &T::GetLookupBindSource, &T::SetLookupBindSource);
  C.Prop(u"LookupField", &T::LookupField, &T::SetLookupField);
  C.Prop(u"ShowMatchText", &T::ShowMatchText, &T::SetShowMatchText).Default(false);
  C.Prop(u"SortByDisplay", &T::SortByDisplay, &T::SetSortByDisplay).Default(true);
  C.Prop(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  C.Prop(u"OnBeforeDropDown", &T::OnBeforeDropDown);
  C.Prop(u"OnClosePopup", &T::OnClosePopup);
  C.Prop(u"OnPopup", &T::OnPopup);
  C.Public(u"LookupValue", &T::LookupValue, &T::SetLookupValue);
  C.Public(u"DroppedDown", &T::DroppedDown, nullptr);
  C.Public(u"ItemIndex", &T::GetItemIndex, &T::SetItemIndex);
  C.Public(u"Count", &T::GetCount, nullptr);
})

// --- life cycle --------------------------------------------------------------------------------------------
TqvLookupComboEdit::TqvLookupComboEdit(TComponent* AOwner) : TqvComboEditBase(AOwner) {
  FLookupOptions.Create();
  // The proxy reads the observers of this combo, so EditLinkActive and ClearLookup reach whatever
  // edit link a binding attached to the combo.
  auto* Proxy = new TqvEditLinkProxy(this);
  FEditLink = IPtr<IEditLinkObserver>(Proxy);
  Proxy->FTrack = true;
  if (!IsDesigning()) qvInitConverters();
  TPlatformServices::Current().SupportsPlatformService(FPickerService);
  FItems.Create();
  FItems->OnChange = [this](TObject* S) { DoItemsChanged(S); };
  // Every later method still checks FListBox for null, because SetListBox can replace the grid.
  BuildPopupListBox();
  OnTyping = [this](TObject* S) { Typing(S); };
}

void TqvLookupComboEdit::BeforeDestruction() {
  // The grid's link would otherwise report to a half-gone combo while it is freed.
  if (FListBox) FListBox->FComboEdit = nullptr;
  TqvComboEditBase::BeforeDestruction();
}

TqvLookupComboEdit::~TqvLookupComboEdit() { FPickerService = nullptr; }

void TqvLookupComboEdit::Loaded() { TqvComboEditBase::Loaded(); }

void TqvLookupComboEdit::SetName(const String& NewName) {
  // The old name is captured before the base call changes it. The grid is told only at design time
  // and only when the name really changed.
  const String Old = Name();
  TqvComboEditBase::SetName(NewName);
  if (IsDesigning() && Old != Name() && FListBox) FListBox->UpdateColumnNames(Old);
}

// --- streaming ---------------------------------------------------------------------------------------------
void TqvLookupComboEdit::DefineProperties(TFiler* Filer) {
  // Only read: the grid's columns of older form files. Nothing is written under this name.
  Filer->DefineProperty(
      u"StreamColumns", [this](TReader* R) { ReadColumns(R); }, [this](TWriter* W) { WriteColumns(W); }, false);
}

void TqvLookupComboEdit::ReadColumns(TReader* Reader) {
  // Both directions pass through to the grid; with no grid they do nothing.
  if (FListBox) FListBox->ReadColumns(Reader);
}

void TqvLookupComboEdit::WriteColumns(TWriter* Writer) {
  if (FListBox) FListBox->WriteColumns(Writer);
}

void TqvLookupComboEdit::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // The grid's children are enumerated after the combo's own, so a filer sees both sets.
  TqvComboEditBase::GetChildren(Proc, Root);
  if (FListBox) FListBox->GetChildren(Proc, Root);
}

void TqvLookupComboEdit::CreateComponent(TReader*, TClass ComponentClass, TComponent*& Component) {
  // Hands back the existing grid instead of letting the reader create a new TqvDataGrid; for any
  // other class Component is left untouched.
  if (ComponentClass == TqvDataGrid::StaticClass()) Component = FListBox;
}

// --- properties ----------------------------------------------------------------------------------------------
TBaseLinkingBindSource* TqvLookupComboEdit::GetLookupBindSource() const {
  // The lookup source lives only on the grid: with no grid the getter answers null and the setter
  // drops the value.
  return FListBox ? FListBox->GetDataSource() : nullptr;
}

void TqvLookupComboEdit::SetLookupBindSource(TBaseLinkingBindSource* Value) {
  if (FListBox) FListBox->SetDataSource(Value);
}

TqvGridColumns* TqvLookupComboEdit::GetColumns() const { return FListBox ? FListBox->Columns() : nullptr; }

void TqvLookupComboEdit::SetTransparent(bool Value) {
  // Returning early skips the style write and the repaint when nothing changes.
  if (Value == FTransparent) return;
  FTransparent = Value;
  SetStyleData(u"background.Visible", TValue(!Value));
  Repaint();
}

void TqvLookupComboEdit::ApplyStyle() {
  TqvComboEditBase::ApplyStyle();
  // The hide is repeated after every style load, because the freshly applied style brings its
  // background part back.
  if (FTransparent) SetStyleData(u"background.Visible", TValue(false));
}

void TqvLookupComboEdit::SetText(const String& Value) {
  TqvComboEditBase::SetText(Value);
  // The hook runs for every text set through this method, including the one in SetItemIndex.
  UpdateItemIndex();
}

void TqvLookupComboEdit::SetItemIndex(int32_t Value) {
  if (!FListBox) return;
  const int32_t Old = GetItemIndex();
  const int32_t N = FItems->Count();
  // The new index must lie within Items too: the text is read from there.
  if (Old < 0 || Old >= N || Value < 0 || Value >= N) return;
  FListBox->SetItemIndex(Value);
  // The index is read again after the move, because the text must follow the row the grid actually
  // reached.
  const int32_t I = GetItemIndex();
  if (I < 0 || I >= N) return;
  // Setting a different text tells OnChange already; the same text is told here, so the
  // change is reported once either way.
  const bool Same = Text() == FItems->Strings(I);
  SetText(FItems->Strings(I));
  Caret()->SetVisible(true);
  // The caret is shown and, unless read-only, the whole text is selected, so the next key typed
  // replaces it.
  if (!ReadOnly()) SelectAll();
  if (Same && OnChange) OnChange(this);
  if (auto* S = dynamic_cast<TControl*>(GetStyleObject())) S->UpdateEffects();
  Repaint();
}

// --- lookups -------------------------------------------------------------------------------------------------
namespace {
// An exact Locate of a lookup value. A value that the key field cannot take (a text that is no
// number, for a number field) or a key field the data set lacks: no record holds it.
bool LocateLookupValue(TDataSet* D, const String& FieldName, const String& Value) {
  // FindField is checked first, so a missing key field gives false instead of reaching Locate.
  if (!D->FindField(FieldName)) return false;
  try {
    return D->Locate(FieldName, Variant(Value), {});
  } catch (const EConvertError&) {
    return false;
  } catch (const EVariantTypeCastError&) {
    return false;
  }
}
}  // namespace

// This is also false when the proxy finds no observer on the combo, because the proxy's GetActive
// answers false then.
bool TqvLookupComboEdit::EditLinkActive() { return FEditLink && FEditLink->GetActive(); }

String TqvLookupComboEdit::FirstFieldName() const {
  if (!FListBox || FListBox->Columns()->GetCount() == 0) return String();
  return FListBox->Columns()->GetColumn(0)->FieldName();
}

String TqvLookupComboEdit::CurrentValue(const String& FieldName) const {
  if (!FListBox) return String();
  // The list's record window always holds the current record, also while the drop-down is closed.
  const TValue V = FListBox->GetValue(FieldName, -1);
  // An empty value becomes empty text rather than the string form of an empty TValue.
  return V.IsEmpty() ? String() : V.ToString();
}

int32_t TqvLookupComboEdit::FindAdapterItem(const String& FieldName, const String& Value) const {
  TBaseObjectBindSource* A = nullptr;
  if (!FListBox || !FListBox->UseAdapter(A) || !A->Active()) return -1;
  TBindSourceAdapter* Ad = A->InternalAdapter();
  if (!Ad || !Ad->FindField(FieldName)) return -1;
  const String Key = UpperCase(Value);
  // A linear scan that upper-cases both sides; the first match wins, so duplicates give the lowest
  // index. For example, Value "abc" matches an item holding "ABC".
  for (int32_t I = 0; I < A->ItemCount(); ++I)
    if (UpperCase(Ad->GetItemValue(I, FieldName).ToString()) == Key) return I;
  return -1;
}

void TqvLookupComboEdit::SetLookupValue(const String& Value) {
  if (SkipDataChange) return;
  // The value is stored even when no record holds it; in that case the shown text becomes empty.
  FLookupValue = Value;
  bool Found = false;
  TBaseObjectBindSource* A = nullptr;
  if (FListBox && FListBox->UseAdapter(A)) {
    const int32_t I = FindAdapterItem(FLookupField, Value);
    if (I >= 0) {
      SetText(A->InternalAdapter()->GetItemValue(I, FirstFieldName()).ToString());
      Found = true;
    }
  } else if (FListBox && FListBox->Columns()->GetCount() > 0 && FListBox->GetDataSet() && FListBox->IsDataActive()) {
    TDataSet* D = FListBox->GetDataSet();
    String BoundField;
    TDataSet* BoundSet = nullptr;
    // When the combo's bound field is itself a lookup field, the value is shown directly as the
    // text.
    if (qvGetBinding(this, BoundField, BoundSet) && !BoundField.empty() && BoundSet)
      if (TField* F = BoundSet->FindField(BoundField); F && F->Lookup()) {
        SetText(Value);
        Found = true;
      }
    // When the lookup field is the display field, the value is its own display text, so no search
    // is needed.
    if (SameText(FLookupField, FirstFieldName())) {
      SetText(FLookupValue);
      Found = true;
    } else {
      // The bookmark is taken before Locate and restored on scope exit, even if an exception
      // escapes, so the search leaves the grid's current record where it was.
      TScopeExit Back([D, B = D->GetBookmark()] { D->GotoBookmark(B); });
      // An empty value is never searched for; it falls through to an empty text.
      if (!Value.empty() && LocateLookupValue(D, FLookupField, Value)) {
        Found = true;
        if (TField* F = D->FindField(FirstFieldName())) SetText(F->AsString());
      }
    }
  }
  // This covers no grid, no columns, an inactive data set, and a value no record holds.
  if (!Found) SetText(String());
}

String TqvLookupComboEdit::GetDisplayText(const String& Value) {
  TBaseObjectBindSource* A = nullptr;
  if (!FListBox) return String();
  if (FListBox->UseAdapter(A)) {
    const int32_t I = FindAdapterItem(FLookupField, Value);
    return I < 0 ? String() : A->InternalAdapter()->GetItemValue(I, FirstFieldName()).ToString();
  }
  TDataSet* D = FListBox->GetDataSet();
  if (!D || !FListBox->IsDataActive() || !LocateLookupValue(D, FLookupField, Value)) return String();
  TField* F = D->FindField(FirstFieldName());
  return F ? F->AsString() : String();
}

void TqvLookupComboEdit::ClearLookup() {
  // When unbound, the value is cleared directly without going through any link.
  if (!EditLinkActive()) {
    SetLookupValue(String());
    return;
  }
  // When bound, the link must enter edit mode and report editing before the value is cleared;
  // Modified then tells the binding. If edit mode is refused, the value is kept.
  if (FEditLink->Edit() && FEditLink->GetIsEditing()) {
    SetLookupValue(String());
    FEditLink->Modified();
  }
}

void TqvLookupComboEdit::PrepareLookup() {
  FOrigText = Text();
  FOrigLookupValue = FLookupValue;
  if (!FListBox) return;
  if (FSortByDisplay && !FirstFieldName().empty())
    FListBox->Sort(FirstFieldName(), true);  // ascending: the display order
  if (!FListBox->IsSequencable()) FListBox->MoveToLastRow();
  // Positioning comes after the sort and the move to the last row, so the source ends on the
  // record of LookupValue.
  UpdateLookupSourcePosition();
}

void TqvLookupComboEdit::UpdateLookupSourcePosition() {
  if (!FListBox) return;
  TBaseObjectBindSource* A = nullptr;
  if (FListBox->UseAdapter(A)) {
    const int32_t I = FindAdapterItem(FLookupField, FLookupValue);
    // When no item matches, the adapter's ItemIndex stays where it was.
    if (I >= 0) A->SetItemIndex(I);
    return;
  }
  if (TDataSet* D = FListBox->GetDataSet(); D && !FLookupValue.empty() && D->Active())
    LocateLookupValue(D, FLookupField, FLookupValue);
}

// --- unit ----------------------------------------------------------------------------------------------------
QV_UNIT(
    Unit_qvLookupComboEdit,
    {&Unit_qvComboEdit, &Unit_qvDataGrid, &Unit_qvLookupDialog, &Unit_qvLinkProxy, &Unit_qvManager},
    [] {
      RegisterClasses({TqvLookupComboEdit::StaticClass(), TqvLookupComboListBox::StaticClass()});
    },
    [] {})

}  // namespace qv
