// Record view items, the panel's item list and the panel's settings objects.
#include <algorithm>

#include "foundation/qvCommon.h"
#include "recpanel/qvRecPanel.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace qv {

using namespace fmx;

// --- settings ----------------------------------------------------------------------------------
TqvEditSpacing::TqvEditSpacing() {
  FHorizontalView.Create();
  FVerticalView.Create();
}

TqvEditSpacing::~TqvEditSpacing() = default;

TqvOverrideRecPanelStyleSettings::TqvOverrideRecPanelStyleSettings(TFmxObject* AOwner) {
  FData.Create(AOwner);
  FLabel.Create(AOwner);
}

TqvOverrideRecPanelStyleSettings::~TqvOverrideRecPanelStyleSettings() = default;

// --- item --------------------------------------------------------------------------------------
namespace {
TComponent* ItemOwner(TComponent* AOwner) {
  if (auto* Panel = dynamic_cast<TqvRecordViewPanel*>(AOwner)) return Panel->Owner();
  return AOwner;
}
}  // namespace

TqvRecordViewItem::TqvRecordViewItem(TComponent* AOwner)
    : TqvColumnItem(ItemOwner(AOwner)), FRecordView(dynamic_cast<TqvRecordViewPanel*>(AOwner)) {
  FControlAttributes.Create(this);
  SetWordWrap(false);
  FItemType = TqvRecordViewItemType::Bound;
}

// The item first leaves its panel's SelectedFields list without being freed by it (FreeItem is
// false), because it is already being destroyed. Then its generated editor and label go, and only
// after that the base class runs.
void TqvRecordViewItem::BeforeDestruction() {
  if (FRecordView) FRecordView->SelectedFields()->Remove(this, false);
  FreeGeneratedControls();
  TqvColumnItem::BeforeDestruction();
}

TqvRecordViewItem::~TqvRecordViewItem() = default;

// FDynamicControl is cleared before the editor is unlinked and freed, so nothing reached during
// the free sees the item still pointing at it. Without a panel, qvFreeOldBinding releases the
// binding instead of ForgetLink. The csDestroying check keeps an editor that is already being
// destroyed from being freed a second time.
void TqvRecordViewItem::FreeGeneratedControls() {
  if (TStyledControl* Editor = DynamicControl()) {
    FDynamicControl = nullptr;
    if (FRecordView) FRecordView->ForgetLink(Editor);
    else qvFreeOldBinding(Editor);
    Editor->SetParent(nullptr);
    if (!Editor->ComponentState().Contains(csDestroying)) Editor->Free();
  }
  FreeLabel();
}

// This follows the same order as the editor: clear the field, detach the parent, then free the
// label only if it is not already being destroyed.
void TqvRecordViewItem::FreeLabel() {
  if (TLabel* L = FLabelControl) {
    FLabelControl = nullptr;
    L->SetParent(nullptr);
    if (!L->ComponentState().Contains(csDestroying)) L->Free();
  }
}

void TqvRecordViewItem::SetLabelControl(TLabel* Value) { FLabelControl = Value; }

void TqvRecordViewItem::Notification(TComponent* AComponent, TOperation Operation) {
  // A freed custom control: the item falls back to a generated editor at the next recreate pass
  // (at once in the designer).
  if (Operation == TOperation::opRemove && AComponent && AComponent == CustomControl()) {
    SetCustomControl(nullptr);
    // Nothing is scheduled while the panel itself is being destroyed. In the designer the recreate
    // happens at once, so the replacement editor shows immediately.
    if (FRecordView && !FRecordView->ComponentState().Contains(csDestroying)) {
      FRecordView->RecreateNextTime = true;
      if (FRecordView->ComponentState().Contains(csDesigning)) FRecordView->RecreateControls();
    }
  }
  TqvColumnItem::Notification(AComponent, Operation);
}

// This copies the values into the item's own attributes object, created in the constructor. The
// pointer passed in is not kept.
void TqvRecordViewItem::SetControlAttributes(TqvGridControlAttributes* Value) { FControlAttributes->Assign(Value); }

// Adapter is cleared first, so the caller always gets a defined value. The result is false when
// the item has no panel.
bool TqvRecordViewItem::UseAdapter(TBaseObjectBindSource*& Adapter) const {
  Adapter = nullptr;
  return FRecordView && FRecordView->UseAdapter(Adapter);
}

// The cached field is reused only while it still belongs to the panel's current dataset and has
// the same name, compared case-insensitively. After the dataset changes, F->DataSet() differs and
// FindField runs again. A null result is cached too.
TField* TqvRecordViewItem::GetField() const {
  if (!FRecordView) return nullptr;
  TDataSet* D = FRecordView->DataLink()->DataSet();
  if (!D) return nullptr;
  TField* F = FFoundField;
  if (F && F->DataSet() == D && SameText(F->FieldName(), FieldName())) return F;
  F = D->FindField(FieldName());
  FFoundField = F;
  return F;
}

// The result is -1 both when there is no panel and when the item is not in the panel's list.
int32_t TqvRecordViewItem::GetIndex() const { return FRecordView ? FRecordView->SelectedFields()->IndexOf(this) : -1; }

// Items that are not in the list, and moves to the same place, are ignored. An out-of-range Value
// makes Move throw EArgumentOutOfRangeException.
void TqvRecordViewItem::SetIndex(int32_t Value) {
  if (!FRecordView) return;
  const int32_t Cur = GetIndex();
  if (Cur < 0 || Value == Cur) return;
  FRecordView->SelectedFields()->Move(Cur, Value);
}

void TqvRecordViewItem::ReadState(TReader* Reader) {
  TqvColumnItem::ReadState(Reader);
  // While loading, the panel is known only through the reader's parent, so the back link is set
  // here.
  if (auto* Panel = dynamic_cast<TqvRecordViewPanel*>(Reader->Parent())) FRecordView = Panel;
}

// The Contains check keeps a repeated SetParentComponent from adding the same item twice.
void TqvRecordViewItem::SetParentComponent(TComponent* Value) {
  TqvColumnItem::SetParentComponent(Value);
  if (auto* Panel = dynamic_cast<TqvRecordViewPanel*>(Value)) {
    FRecordView = Panel;
    if (!Panel->SelectedFields()->Contains(this)) Panel->SelectedFields()->Add(this);
  }
}

TComponent* TqvRecordViewItem::GetParentComponent() const { return FRecordView; }

// --- item list ---------------------------------------------------------------------------------
void TqvRecordViewItems::CheckIndex(int32_t Index) const {
  // Valid indexes run from 0 to Count-1. The same check guards GetColumn, Delete and both ends of
  // Move.
  if (Index < 0 || Index >= GetCount()) throw EArgumentOutOfRangeException(u"Argument out of range");
}

// There is no duplicate check here. The item is only pointed at this list's panel.
void TqvRecordViewItems::Add(TqvRecordViewItem* AColumn) {
  FList.push_back(AColumn);
  AColumn->FRecordView = FRecordView;
}

void TqvRecordViewItems::Clear() {
  // The loop runs from the end because freeing an item can shrink the list: its BeforeDestruction
  // removes it from its panel's SelectedFields. Items already being destroyed are skipped rather
  // than freed twice.
  for (int32_t I = GetCount() - 1; I >= 0; --I) {
    if (I >= GetCount()) continue;  // a freed item's destructor may have taken others with it
    TqvRecordViewItem* Item = FList[I];
    if (!Item->ComponentState().Contains(csDestroying)) Item->Free();
  }
  FList.clear();
}

// A Column that is not in the list is still freed when FreeItem is set. A null Column only skips
// the free.
void TqvRecordViewItems::Remove(TqvRecordViewItem* Column, bool FreeItem) {
  auto It = std::find(FList.begin(), FList.end(), Column);
  if (It != FList.end()) FList.erase(It);
  if (FreeItem && Column && !Column->ComponentState().Contains(csDestroying)) Column->Free();
}

void TqvRecordViewItems::Delete(int32_t Index) {
  CheckIndex(Index);
  TqvRecordViewItem* Item = FList[Index];
  // The entry is erased before Free, so the item's own removal during destruction finds nothing
  // left to erase.
  FList.erase(FList.begin() + Index);
  if (!Item->ComponentState().Contains(csDestroying)) Item->Free();
}

// Changed applies only when the count is back at zero, so nested BeginUpdate/EndUpdate pairs lead
// to a single Apply at the outermost end.
void TqvRecordViewItems::EndUpdate() {
  --FUpdateCount;
  Changed();
}

void TqvRecordViewItems::Changed() {
  // Apply(true) recreates every generated control. Apply itself also returns early while this
  // list's UpdateCount is above zero.
  if (FUpdateCount == 0 && FRecordView) FRecordView->Apply(true);
}

TqvRecordViewItem* TqvRecordViewItems::GetColumn(int32_t Index) const {
  CheckIndex(Index);
  return FList[Index];
}

// The existing item receives the values of Value through Assign. The list entry is not replaced.
void TqvRecordViewItems::SetColumn(int32_t Index, TqvRecordViewItem* Value) { GetColumn(Index)->Assign(Value); }

int32_t TqvRecordViewItems::IndexOf(const TqvRecordViewItem* Item) const {
  auto It = std::find(FList.begin(), FList.end(), Item);
  return It == FList.end() ? -1 : static_cast<int32_t>(It - FList.begin());
}

// NewIndex is checked against the count before the erase, so Move(0, 2) on [A,B,C] erases A to
// give [B,C], then inserts it at 2, giving [B,C,A].
void TqvRecordViewItems::Move(int32_t CurIndex, int32_t NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  TqvRecordViewItem* Item = FList[CurIndex];
  FList.erase(FList.begin() + CurIndex);
  FList.insert(FList.begin() + NewIndex, Item);
}

// The panel is passed as AOwner, so ItemOwner makes the panel's own owner the component owner,
// while FRecordView still points at the panel.
TqvRecordViewItem* TqvRecordViewItems::InternalAdd() {
  auto* Item = Create<TqvRecordViewItem>(FRecordView);
  Item->SetIsStored(false);
  return Item;
}

// --- class information -------------------------------------------------------------------------
QV_REGISTER_CLASS(TqvHorzEditSpacing, [](auto& C) {
  C.Prop(u"BetweenEditsInRow", &TqvHorzEditSpacing::BetweenEditsInRow, &TqvHorzEditSpacing::SetBetweenEditsInRow)
      .Default(5);
  C.Prop(u"BetweenLabelEdit", &TqvHorzEditSpacing::BetweenLabelEdit, &TqvHorzEditSpacing::SetBetweenLabelEdit)
      .Default(1);
  C.Prop(u"BetweenRow", &TqvHorzEditSpacing::BetweenRow, &TqvHorzEditSpacing::SetBetweenRow).Default(2);
  C.Prop(u"LabelIndent", &TqvHorzEditSpacing::LabelIndent, &TqvHorzEditSpacing::SetLabelIndent).Default(1);
})
QV_REGISTER_CLASS(TqvVertEditSpacing, [](auto& C) {
  C.Prop(u"BetweenLabelEdit", &TqvVertEditSpacing::BetweenLabelEdit, &TqvVertEditSpacing::SetBetweenLabelEdit)
      .Default(5);
  C.Prop(u"BetweenRow", &TqvVertEditSpacing::BetweenRow, &TqvVertEditSpacing::SetBetweenRow).Default(2);
})
QV_REGISTER_CLASS(TqvEditSpacing, [](auto& C) {
  // A null setter makes HorizontalView and VerticalView read-only. Their objects, created in the
  // TqvEditSpacing constructor, can only be changed in place.
  C.Prop(u"HorizontalView", &TqvEditSpacing::HorizontalView, nullptr);
  C.Prop(u"VerticalView", &TqvEditSpacing::VerticalView, nullptr);
})
QV_REGISTER_CLASS(TqvEditMargin, [](auto& C) {
  C.Prop(u"BottomOffset", &TqvEditMargin::BottomOffset, &TqvEditMargin::SetBottomOffset).Default(5);
  C.Prop(u"TopOffset", &TqvEditMargin::TopOffset, &TqvEditMargin::SetTopOffset).Default(5);
  C.Prop(u"LeftOffset", &TqvEditMargin::LeftOffset, &TqvEditMargin::SetLeftOffset).Default(5);
  C.Prop(u"RightOffset", &TqvEditMargin::RightOffset, &TqvEditMargin::SetRightOffset).Default(5);
})
QV_REGISTER_CLASS(TqvOverrideRecPanelStyleSettings, [](auto& C) {
  C.Prop(u"Data", &TqvOverrideRecPanelStyleSettings::Data, nullptr);
  C.Prop(u"LabelAttributes", &TqvOverrideRecPanelStyleSettings::LabelAttributes, nullptr);
})
QV_REGISTER_CLASS(TqvRecordViewItem, [](auto& C) {
  // Writing ControlAttributes goes through SetControlAttributes, which copies the values with
  // Assign.
  C.Prop(u"ControlAttributes", &TqvRecordViewItem::ControlAttributes, &TqvRecordViewItem::SetControlAttributes);
  C.Prop(u"ItemType", &TqvRecordViewItem::ItemType, &TqvRecordViewItem::SetItemType)
      .Default(TqvRecordViewItemType::Bound);
})
QV_REGISTER_CLASS_NOPROPS(TqvRecordViewItems)
QV_REGISTER_CLASS_NOPROPS(TqvRecControlPosition)

}  // namespace qv
