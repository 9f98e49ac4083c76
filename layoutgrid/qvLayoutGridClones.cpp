// Clones of the record panel's controls: every inactive cell is painted from hidden copies of the
// panel's controls, each loaded with that cell's record value. This file builds the copies (and
// rebuilds them after a restyle), finds the field each panel control is bound to, and loads a
// copy with a record's value.
//
// A rebuild frees the copies of the previous build, so that restyling never leaves hidden
// controls behind; a control freed from the panel takes its copy along. A lookup combo edit is
// not copied as a framework copy but made anew over the same lookup source, and shows the display
// text of each record's key.
#include "platform/bind/BindLinks.h"
#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "lookup/qvLookupComboEdit.h"
#include "scrollgrid/qvDataGrid.h"
#include "foundation/qvEdit.h"
#include "foundation/qvMemo.h"
#include "layoutgrid/qvLayoutGridText.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

using namespace fmx;

// Lets the cell colour show through an editor: the lookup combo edit without its background part,
// the pack's other edits through a fully transparent back colour override (kept across restyles),
// the memo edit without its background.
void TqvLayoutGrid::MakeEditorTransparent(TFmxObject* C) {
  if (auto* L = dynamic_cast<TqvLookupComboEdit*>(C)) L->SetTransparent(true);
  else if (auto* E = dynamic_cast<TqvCustomEdit*>(C)) E->OverrideStyleSettings()->SetBackColor(TransparentEditorBack);
  else if (auto* M = dynamic_cast<TqvMemoEdit*>(C)) M->SetTransparent(true);
}

void TqvLayoutGrid::UpdateClones() {
  if (IsDesigning() || !DirtyClones) {
    DirtyClones = false;
    return;
  }
  ReloadAllBitmaps(false);
  std::vector<TFmxObject*> Old;
  for (const auto& P : *FCloneControls) Old.push_back(P.Key);
  FCloneControls->Clear();
  for (TFmxObject* O : Old) O->Free();
  if (!FPanel || FPanel->ChildrenCount() == 0) return;  // tried again at the next paint

  InUpdatingClones = true;
  String FieldName;
  std::function<void(TFmxObject*)> Walk = [&](TFmxObject* Parent) {
    std::vector<TFmxObject*> Kids(Parent->Children().begin(), Parent->Children().end());
    for (TFmxObject* Child : Kids) {
      if (Child == FPanel->ResourceLink()) continue;  // the panel's own style
      if (Is<TLayout>(Child)) {
        Walk(Child);
        continue;
      }
      if (auto* C = dynamic_cast<TStyledControl*>(Child)) {
        TStyledControl* K = nullptr;
        if (auto* L = dynamic_cast<TqvLookupComboEdit*>(C)) {
          K = CloneLookupComboEdit(L);
        } else {
          C->ApplyStyleLookup();
          K = dynamic_cast<TStyledControl*>(C->Clone(this));
          if (!K) continue;
          if (auto* E = dynamic_cast<TCustomEdit*>(K)) {
            E->DefaultTextSettings()->Font()->Assign(E->Font());
            E->SetControlType(TControlType::Styled);
          }
          if (FOptions.Contains(cgoTransparentEditorsForInactiveCell)) MakeEditorTransparent(K);
        }
        if (FOptions.Contains(cgoTransparentEditorsForActiveCell)) MakeEditorTransparent(C);
        K->SetStored(false);
        K->SetVisible(false);
        K->SetParent(this);
        K->ApplyStyleLookup();
        K->SetAdjustType(TAdjustType::None);
        ShortenAnimation(K);
        FCloneControls->Add(K, C);
        C->FreeNotification(this);  // a control freed from the panel takes its clone along
        if (GetBinding(C, FieldName)) {
          // The field name travels with the clone, for the cell painting.
          K->SetTagString(FieldName);
          TDataSet* D = FDataLink ? FDataLink->DataSet() : nullptr;
          TField* F = D ? D->FindField(FieldName) : nullptr;
          if (!Is<TGraphicField>(F)) UpdateBinding(K, FieldName);
        } else {
          K->SetData(C->GetData());
          if (auto* B = dynamic_cast<TButton*>(K)) B->SetText(static_cast<TButton*>(C)->Text());
        }
        AdjustCloneProps(K, C, FieldName);
      } else if (auto* C = dynamic_cast<TControl*>(Child); C && C->Parent() != FPanel) {
        // Plain controls are copied only inside layouts; those on the panel itself are not.
        if (TFmxObject* K = C->Clone(this)) {
          if (auto* KC = dynamic_cast<TControl*>(K)) {
            KC->SetStored(false);
            KC->SetVisible(false);
            KC->SetParent(this);
          }
          FCloneControls->Add(K, C);
          C->FreeNotification(this);
        }
      }
    }
  };
  Walk(FPanel);
  InUpdatingClones = false;
  DirtyClones = false;
}

TStyledControl* TqvLayoutGrid::CloneLookupComboEdit(TqvLookupComboEdit* C) {
  // Not a framework copy: a new combo with its own drop-down grid over the same lookup source,
  // whose columns are made again from that source, so that it finds the display text of a key
  // as the live combo does.
  auto* K = Create<TqvLookupComboEdit>(this);
  if (FOptions.Contains(cgoTransparentEditorsForInactiveCell)) MakeEditorTransparent(K);
  K->SetShowMatchText(C->ShowMatchText());
  K->SetLookupSource(C->LookupSource());
  K->SetLookupField(C->LookupField());
  if (TqvLookupComboListBox* Grid = K->DropDownGrid()) {
    Grid->Columns()->Clear();
    Grid->CreateDefaultGridColumns(false);
    // The combo shows its first column's field: a live combo with designed columns is followed
    // column by column, so that the copy does not show another field than the live one.
    TqvGridColumns* Designed = C->DropDownColumns();
    if (Designed && Designed->GetCount() > 0) {
      Grid->Columns()->Clear();
      for (int32_t i = 0; i < Designed->GetCount(); ++i)
        Grid->Columns()->Add()->SetFieldName(Designed->GetColumn(i)->FieldName());
    }
  }
  // The live combo's font and colours, so that the image looks like it.
  K->TextSettings()->Assign(C->TextSettings());
  K->SetStyledSettings(C->StyledSettings());
  return K;
}

void TqvLayoutGrid::CloneSourceFreed(TComponent* Source) {
  std::vector<TFmxObject*> Orphans;
  for (const auto& P : *FCloneControls)
    if (P.Value == Source) Orphans.push_back(P.Key);
  if (Orphans.empty()) return;
  for (TFmxObject* K : Orphans) {
    FCloneControls->Remove(K);
    if (CustomDrawAttributes && CustomDrawAttributes->CloneClontrol() == K)
      CustomDrawAttributes->SetCloneClontrol(nullptr);
    if (!IsDestroying()) K->Free();  // else the grid frees what it owns itself
  }
  if (CustomDrawAttributes && CustomDrawAttributes->Control() == Source) CustomDrawAttributes->SetControl(nullptr);
  // The cell images still show the control: they are drawn again.
  if (!IsDestroying()) Invalidate();
}

bool TqvLayoutGrid::ShortenAnimation(TFmxObject* AObject) {
  bool Result = false;
  if (auto* A = dynamic_cast<TAnimation*>(AObject); A && A->Duration() > 0.00001f) {
    A->SetDuration(1.0E-8f);
    Result = true;
  }
  for (TFmxObject* C : AObject->Children())
    if (ShortenAnimation(C)) Result = true;
  return Result;
}

bool TqvLayoutGrid::GetBinding(TStyledControl* Control, String& AFieldName) {
  AFieldName.clear();
  if (!Control || Is<TButton>(Control)) return false;
  TBindComponentDelegate* Link = nullptr;
  if (!FBindLinkControls->TryGetValue(Control, Link)) {
    TBindingsList* List = qvFindBindingsList(this);
    if (!List) return false;
    for (int i = 0; i < List->BindCompCount(); ++i)
      if (List->BindComps(i)->GetControlComponent() == Control) {
        Link = dynamic_cast<TBindComponentDelegate*>(List->BindComps(i));
        break;
      }
  }
  if (auto* P = dynamic_cast<TLinkPropertyToFieldDelegate*>(Link)) AFieldName = P->GetSourceMember();
  else if (auto* L = dynamic_cast<TLinkControlToFieldDelegate*>(Link)) AFieldName = L->GetSourceMember();
  return !AFieldName.empty();
}

void TqvLayoutGrid::SetBindingsActive(bool Value) {
  for (const auto& P : *FCloneControls) {
    if (!Is<TStyledControl>(P.Key) || P.Key == FPanel) continue;
    TBindComponentDelegate* Link = nullptr;
    if (!FBindLinkControls->TryGetValue(P.Value, Link)) continue;
    if (Is<TLinkFillControlToField>(Link) || Is<TLinkControlToField>(Link)) Link->SetActive(Value);
  }
}

void TqvLayoutGrid::UpdateCloneData(TStyledControl* Control, const String& FieldName, TValue& Value) {
  TValue V = TValue(String());
  if (!FieldName.empty() && IsDataSet()) {
    if (auto* L = dynamic_cast<TqvLookupComboEdit*>(Control)) {
      // The field holds the key; the combo shows the display text of the key's record.
      V = GetValue(FieldName, true, nullptr);
      TDataSet* D = FSource->DataSet();
      if (TField* F = D ? D->FindField(FieldName) : nullptr) L->SetLookupValue(F->AsString());
      else L->SetText(V.ToString());
    } else if (Is<TCustomEdit>(Control)) {
      V = GetValue(FieldName, true, nullptr);
      Control->SetData(TValue(V.ToString()));
    } else {
      V = GetValue(FieldName, true, Control);
      Control->SetData(V);
    }
  }
  Value = V;
}

TValue TqvLayoutGrid::GetValue(const String& AFieldName, bool UseFormatting, TFmxObject* Control) {
  // The clones show a data set's records; over an object bind source they keep their own data.
  if (!IsDataSet()) return TValue();
  // The binding's conversion: an image control reads a blob's picture from the field itself.
  const TFieldValueForm Form = !UseFormatting               ? TFieldValueForm::fvTyped
                               : Is<TImageControl>(Control) ? TFieldValueForm::fvImage
                                                            : TFieldValueForm::fvDisplay;
  return FSource->FieldValue(AFieldName, Form);
}

void TqvLayoutGrid::DoAfterCreateClonedControl(TFmxObject* OrigControl, TFmxObject* CloneControl,
                                               const String& FieldName) {
  if (OnAfterCreateClonedControl) OnAfterCreateClonedControl(this, OrigControl, CloneControl, FieldName);
}

void TqvLayoutGrid::AdjustCloneProps(TFmxObject* CloneControl, TFmxObject* OrigControl, const String& FieldName) {
  DoAfterCreateClonedControl(OrigControl, CloneControl, FieldName);
  if (!ShouldAdjustForRetina() || ScalePaintBitmap < 1.01f) return;
  // Clones painted into device-pixel bitmaps get their fonts enlarged by the same factor: every
  // control with text of its own (buttons, labels, edits, memos), so that no text shows at a
  // fraction of its size.
  TCloneText Text(CloneControl);
  if (Text.Own) {
    TTextSettings* Effective = qvGetEffectiveTextSettings(CloneControl);
    if (!Effective) {
      if (auto* T = dynamic_cast<TTextControl*>(CloneControl)) Effective = T->ResultingTextSettings();
    }
    if (Effective) {
      const float Size = Effective->Font()->Size() * ScalePaintBitmap;
      Text.Own->Font()->SetSize(Size);
      Text.SetStyled(Text.Styled() - TStyledSetting::Size);
    }
  }
  if (auto* E = dynamic_cast<TCustomEdit*>(CloneControl)) {
    auto* O = dynamic_cast<TStyledControl*>(OrigControl);
    auto* EC = dynamic_cast<TControl*>(E->FindStyleResource(u"content"));
    auto* OC = O ? dynamic_cast<TControl*>(O->FindStyleResource(u"content")) : nullptr;
    if (EC && OC) EC->Margins()->SetLeft(OC->Margins()->Left() * ScalePaintBitmap);
  }
}

}  // namespace qv
