// Where the panel's items come from: field descriptions (AddItem), the data (AddAllFields), the
// column selection form, and the "StreamColumns" collection of older form files; and how the
// items travel in form files as the panel's children.
#include "foundation/qvColumnStore.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "foundation/qvCommon.h"
#include "recpanel/qvRecPanel.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "foundation/qvGridColumnItem.h"
#include "foundation/qvGridSelectColumns.h"
#include "platform/ui/Forms.h"

namespace qv {

using namespace fmx;

// The third parameter is unused. Width is the canvas width of "A" times `DisplayWidth` + 1; with
// "A" 8 px wide and `DisplayWidth` 10, the width is 88. A negative index leaves the item appended.
TqvRecordViewItem* TqvRecordViewPanel::AddItem(TqvFieldProperties* FieldProperties, int32_t AIndex, const String&) {
  auto* Item = Create<TqvRecordViewItem>(this);
  Item->SetIsStored(true);
  Item->FFieldName = FieldProperties->FieldName;
  Item->FVisible = true;
  Item->FTitle = FieldProperties->DisplayLabel;
  Item->FWidth = static_cast<int32_t>(Round(CanvasWidth(u"A") * (FieldProperties->DisplayWidth + 1)));
  Item->SetName(qvCreateUniqueName(this, FieldProperties->FieldName, Item));
  FFields->Add(Item);
  if (AIndex >= 0) Item->SetIndex(AIndex);
  return Item;
}

TqvRecordViewItem* TqvRecordViewPanel::ColumnByName(const String& Index) const {
  // Both sides are upper-cased, so the match ignores case; the first match wins and null means
  // none.
  const String Key = UpperCase(Index);
  for (int32_t I = 0; I < FFields->Count(); ++I)
    if (UpperCase((*FFields)[I]->FieldName()) == Key) return (*FFields)[I];
  return nullptr;
}

void TqvRecordViewPanel::AddAllFields() {
  // Existing items are replaced by one item per source field, in the connection's order.
  FFields->Clear();
  // Every field, whether or not the panel shows at the moment: the old items are already gone,
  // and an invisible panel must not be left empty.
  for (const TqvSourceField& F : FConnection->Fields()) {
    TqvFieldProperties P;
    P.FieldName = F.Name;
    P.DisplayLabel = F.DisplayLabel;
    P.DisplayWidth = F.DisplayWidth;
    TqvRecordViewItem* Item = AddItem(&P, -1, String());
    if (F.Memo) {
      // Memo fields wrap, and their computed width is replaced by 200.
      Item->SetWordWrap(true);
      Item->SetWidth(200);
    }
  }
}

bool TqvRecordViewPanel::ExecuteSelectFieldsDialog(int32_t AIndex, bool) {
  // The deleter frees the form on every return path.
  std::unique_ptr<TqvGridSelectColumnsForm, void (*)(TqvGridSelectColumnsForm*)> Form(
      Create<TqvGridSelectColumnsForm>(Application), [](TqvGridSelectColumnsForm* F) { F->Free(); });
  {
    TStringList List;
    // The current field names go to the dialog with the data source.
    for (int32_t I = 0; I < FFields->Count(); ++I) List.Add((*FFields)[I]->FieldName());
    Form->InitFieldList(GetDataSource(), &List);
  }
  const bool Ok = Form->ShowModal() == mrOk;
  if (!Ok) return false;
  int32_t Next = AIndex;
  for (int I = 0; I < Form->NodeCount(); ++I) {
    TqvSelectColumnsTreeNode* Node = Form->Node(I);
    // Unchecked and excluded nodes add nothing.
    if (!Node->IsChecked() || Node->Excluded()) continue;
    TqvFieldProperties P;
    P.FieldName = Node->FieldName();
    // The label and width are filled only when the connection knows the field.
    if (TqvSourceField F; FConnection->Field(P.FieldName, F)) {
      P.DisplayLabel = F.DisplayLabel;
      P.DisplayWidth = F.DisplayWidth;
    }
    // Example: with index 2 and three checked fields, the items land at 2, 3 and 4; with index 10
    // and five items, they are appended.
    if (AIndex < 0) {
      AddItem(&P, -1, String());
    } else {
      // Consecutive positions from the index, never beyond the end of the list.
      const int32_t At = std::min(Next, FFields->Count());
      AddItem(&P, At, String());
      Next = At + 1;
    }
  }
  // The panel is rebuilt, and true is returned even when nothing was checked.
  Apply(true);
  return true;
}

void TqvRecordViewPanel::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Only items owned by the root are passed on, so only those are streamed as children.
  for (int32_t I = 0; I < FFields->Count(); ++I)
    if ((*FFields)[I]->GetBaseOwner() == Root) Proc((*FFields)[I]);
}

void TqvRecordViewPanel::DefineProperties(TFiler* Filer) {
  TScrollBox::DefineProperties(Filer);
  // With the last argument false, "StreamColumns" is never written; it is only read when a form
  // file holds it.
  Filer->DefineProperty(
      u"StreamColumns", [this](TReader* R) { ReadColumns(R); }, [this](TWriter* W) { WriteColumns(W); }, false);
}

void TqvRecordViewPanel::ReadColumns(TReader* Reader) {
  Reader->ReadValue();
  // If items were already loaded as children, each entry updates the item with the same field
  // name. Otherwise every entry creates an item, and only those get generated names.
  const bool HadItems = FFields->Count() > 0;
  if (!StreamColumnsCollection) {
    StreamColumnsCollection.Create(TqvRecordViewCollectionItem::StaticClass());
    StreamColumnsCollection->SetOwner(this);
  }
  Reader->ReadCollection(StreamColumnsCollection);
  for (int I = 0; I < StreamColumnsCollection->Count(); ++I) {
    auto* S = static_cast<TqvRecordViewCollectionItem*>(StreamColumnsCollection->Column(I));
    TqvRecordViewItem* Item = HadItems ? ColumnByName(S->FieldName()) : nullptr;
    const bool New = !Item;
    if (New) Item = Create<TqvRecordViewItem>(this);
    LoadColumnProperties(*S, *Item);
    Item->SetColor(S->Color());
    Item->SetVisible(S->Visible());
    if (S->ControlAttributes()) {
      Item->ControlAttributes()->Assign(S->ControlAttributes());
      // The attribute object is pointed at its new item.
      S->ControlAttributes()->SetColumn(Item);
    }
    if (S->ValidationPictureMask()) Item->ValidationPictureMask()->Assign(S->ValidationPictureMask());
    if (S->ValidationRegexMask()) Item->ValidationRegexMask()->Assign(S->ValidationRegexMask());
    Item->SetItemType(S->ItemType());
    if (New && !HadItems && Item->Name().empty()) Item->SetName(qvCreateUniqueName(this, S->FieldName(), Item));
    if (New) FFields->Add(Item);
  }
}

void TqvRecordViewPanel::WriteColumns(TWriter* Writer) {
  // A temporary collection holds the items' stored properties and their colour, visibility and
  // type, and is written in one go.
  TqvGridCollection Coll(TqvRecordViewCollectionItem::StaticClass());
  Coll.SetOwner(this);
  for (int32_t I = 0; I < FFields->Count(); ++I) {
    TqvRecordViewItem* C = (*FFields)[I];
    auto* D = static_cast<TqvRecordViewCollectionItem*>(Coll.AddColumn());
    StoreColumnProperties(*C, *D);
    D->SetColor(C->Color());
    D->SetVisible(C->Visible());
    D->SetItemType(C->ItemType());
  }
  Writer->WriteCollection(&Coll);
}

}  // namespace qv
