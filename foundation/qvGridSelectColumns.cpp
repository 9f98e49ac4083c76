/*
 * Builds the column selection form in code: a checkbox list filling the client area above a
 * 40-high bottom bar, with OK and Cancel aligned right. InitFieldList fills the list with one node
 * per member of the bind source. Nodes are reached by index or by case-insensitive field name.
 * Every control is created with the form as owner and marked not stored, so streaming the form
 * writes none of them.
 */
#include "foundation/qvGridSelectColumns.h"

#include "platform/rtl/ClassReg.h"
#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;

TqvGridSelectColumnsForm::TqvGridSelectColumnsForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(u"Select Columns");
  SetWidth(300);
  SetHeight(400);
  FList = Create<TListBox>(this);
  FList->SetParent(this);
  FList->SetStored(false);
  FList->SetShowCheckboxes(true);
  FList->SetAlign(TAlignLayout::Client);
  auto* Bar = Create<TLayout>(this);
  Bar->SetParent(this);
  Bar->SetStored(false);
  Bar->SetAlign(TAlignLayout::Bottom);
  Bar->SetHeight(40);
  FOk = Create<TButton>(this);
  FOk->SetParent(Bar);
  FOk->SetStored(false);
  FOk->SetText(u"OK");
  // The modal results close the form when it is shown modally; OK gives mrOk and Cancel gives
  // mrCancel.
  FOk->SetModalResult(mrOk);
  FOk->SetAlign(TAlignLayout::Right);
  FCancel = Create<TButton>(this);
  FCancel->SetParent(Bar);
  FCancel->SetStored(false);
  FCancel->SetText(u"Cancel");
  FCancel->SetModalResult(mrCancel);
  FCancel->SetAlign(TAlignLayout::Right);
}

void TqvGridSelectColumnsForm::InitFieldList(TBaseLinkingBindSource* Source, TStrings* Present) {
  // Clearing first means a repeated call replaces the list instead of adding to it.
  FList->Clear();
  if (!Source) return;
  for (const String& Name : Source->GetMemberNames()) {
    auto* Node = Create<TqvSelectColumnsTreeNode>(this);
    Node->SetStored(false);
    Node->SetFieldName(Name);
    Node->SetText(Name);
    bool Has = false;
    // A linear, case-insensitive scan of Present that stops at the first match.
    if (Present)
      for (int I = 0; I < Present->Count() && !Has; ++I) Has = qvEqualStr(Present->Strings(I), Name);
    Node->SetIsChecked(Has);
    // Excluded nodes start checked, and CheckAll skips them, so they stay checked.
    Node->SetExcluded(Has);
    Node->SetParent(FList);
  }
}

int TqvGridSelectColumnsForm::NodeCount() const { return FList->Count(); }

TqvSelectColumnsTreeNode* TqvGridSelectColumnsForm::Node(int Index) const {
  // The cast relies on InitFieldList adding only TqvSelectColumnsTreeNode items.
  return static_cast<TqvSelectColumnsTreeNode*>(FList->ItemByIndex(Index));
}

TqvSelectColumnsTreeNode* TqvGridSelectColumnsForm::FindNode(const String& AFieldName) const {
  for (int I = 0; I < NodeCount(); ++I)
    if (qvEqualStr(Node(I)->FieldName(), AFieldName)) return Node(I);
  return nullptr;
}

void TqvGridSelectColumnsForm::CheckAll(bool Value) {
  for (int I = 0; I < NodeCount(); ++I)
    if (!Node(I)->Excluded()) Node(I)->SetIsChecked(Value);
}

QV_REGISTER_CLASS_NOPROPS(TqvSelectColumnsTreeNode)
QV_REGISTER_CLASS_NOPROPS(TqvGridSelectColumnsForm)

}  // namespace qv
