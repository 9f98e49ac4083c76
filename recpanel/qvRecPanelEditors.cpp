// Editor generation and binding: the choice of an item's editor, the panel's control factory,
// the preparation of an editor from its item, and the fill-control-to-field link of each editor.
#include "platform/bind/BindLinks.h"
#include "checkbox/qvCheckbox.h"
#include "datetime/qvDateTimePicker.h"
#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
#include "recpanel/qvRecPanel.h"
#include "foundation/qvComboEdit.h"
#include "foundation/qvEdit.h"
#include "foundation/qvMemo.h"
#include "platform/ui/Dialogs.h"

namespace qv {

using namespace fmx;

// --- choice ------------------------------------------------------------------------------------
TStyledControl* TqvRecordViewItem::EffectiveControl(bool CopySettings) {
  // A custom control is returned as it is, and a dynamic control made by an earlier call is
  // reused, so only the first call for an item creates anything. Without a panel there is no
  // factory, so the result is the existing dynamic control or null.
  if (ControlType() == gdctCustomControl) return CustomControl();
  if (DynamicControl() || !FRecordView) return DynamicControl();
  TqvRecordViewPanel* P = FRecordView;
  TStyledControl* C = nullptr;
  TPersistent* Part = nullptr;
  TqvGridControlAttributes* A = FControlAttributes;
  // The control type picks both the factory and `Part`, the attribute object copied into the new
  // control at the end when `CopySettings` is set.
  switch (ControlType()) {
    case gdctButton:
      C = P->CreateDefaultButton();
      Part = A->Button();
      break;
    case gdctCheckbox:
      C = P->CreateDefaultCheckbox();
      Part = A->Checkbox();
      break;
    case gdctCombo:
      C = P->CreateDefaultComboEdit();
      Part = A->Combo();
      break;
    case gdctDateTime:
      C = P->CreateDefaultCalendarEdit();
      Part = A->DateTime();
      break;
    case gdctImage:
      // An image control is made only for bitmap items; otherwise `C` stays null and the function
      // returns null.
      if (IsBitmap()) {
        C = P->CreateDefaultImageEdit();
        Part = A->Image();
      }
      break;
    case gdctLookupCombo:
      C = P->CreateDefaultLookupComboEdit();
      Part = A->LookupCombo();
      break;
    case gdctMemo:
      C = P->CreateDefaultMemoEdit();
      Part = A->Memo();
      break;
    case gdctSwitch:
      C = P->CreateDefaultSwitch();
      Part = A->Checkbox();
      break;
    // The field's kind decides, tested in this order, so the first match wins: a date field is
    // always a calendar edit, and a memo without word wrap falls through to the later tests. A
    // field matching none of them, with an empty pick list, gets a plain edit.
    default:
      if (IsDate()) {
        C = P->CreateDefaultCalendarEdit();
        Part = A->DateTime();
      } else if (IsMemo() && WordWrap()) {
        C = P->CreateDefaultMemoEdit();
        Part = A->Memo();
      } else if (IsBitmap()) {
        C = P->CreateDefaultImageEdit();
        Part = A->Image();
      } else if (IsBoolean()) {
        C = P->CreateDefaultCheckbox();
        Part = A->Checkbox();
      } else if (A->Combo()->PickList()->Count() > 0) {
        C = P->CreateDefaultComboEdit();
        Part = A->Combo();
      } else {
        // The plain edit has no attribute part, so nothing is assigned to it below; only the
        // panel's font overrides are applied.
        C = P->CreateDefaultEditControl(P);
        if (C) P->UpdateEditFont(C);
      }
      break;
  }
  // Each new control is kept out of form files, parented to the panel and hidden until the layout
  // places it. It is cached as the item's dynamic control, so later calls return it at the top.
  // There its settings are not copied again, whatever `CopySettings` is.
  if (!C) return nullptr;
  C->SetStored(false);
  C->SetParent(P);
  C->SetVisible(false);
  SetDynamicControl(C);
  if (CopySettings && Part) C->Assign(Part);
  return C;
}

// --- factory -----------------------------------------------------------------------------------
TStyledControl* TqvRecordViewPanel::CreateDefaultCalendarEdit() {
  // The panel owns the control and gives it the panel's IME mode and font overrides; the combo and
  // lookup combo factories below work the same way.
  auto* E = Create<TqvCalendarEdit>(this);
  E->SetStored(false);
  E->SetImeMode(FImeMode);
  UpdateEditFont(E);
  return E;
}

TStyledControl* TqvRecordViewPanel::CreateDefaultImageEdit() {
  auto* E = Create<TqvImageControl>(this);
  E->SetStyleLookup(u"imagecellstyle");
  E->SetStored(false);
  return E;
}

TStyledControl* TqvRecordViewPanel::CreateDefaultMemoEdit() {
  auto* E = Create<TqvMemoEdit>(this);
  E->SetStyleLookup(u"memostyle");
  E->SetStored(false);
  // Word wrap is on and scroll bars are off; no font overrides are applied here.
  E->SetWordWrap(true);
  E->SetShowScrollBars(false);
  E->SetImeMode(FImeMode);
  return E;
}

TStyledControl* TqvRecordViewPanel::CreateDefaultComboEdit() {
  auto* E = Create<TqvComboEdit>(this);
  E->SetStored(false);
  E->SetImeMode(FImeMode);
  UpdateEditFont(E);
  return E;
}

TStyledControl* TqvRecordViewPanel::CreateDefaultLookupComboEdit() {
  auto* E = Create<TqvLookupComboEdit>(this);
  E->SetStored(false);
  E->SetImeMode(FImeMode);
  UpdateEditFont(E);
  return E;
}

TStyledControl* TqvRecordViewPanel::CreateDefaultCheckbox() {
  auto* E = Create<TqvCheckbox>(this);
  E->SetIsChecked(false);
  E->SetStored(false);
  // Clicking the caption does not toggle the box; only a click on the box itself does.
  E->SetToggleOnBoxOnly(true);
  return E;
}

TStyledControl* TqvRecordViewPanel::CreateDefaultSwitch() {
  auto* E = Create<TqvSwitch>(this);
  E->SetIsChecked(false);
  E->SetStored(false);
  return E;
}

TStyledControl* TqvRecordViewPanel::CreateDefaultButton() {
  auto* E = Create<TButton>(this);
  E->SetStored(false);
  return E;
}

TStyledControl* TqvRecordViewPanel::CreateDefaultEditControl(TComponent* AOwner) {
  // Unlike the other factories, the owner is the caller's argument rather than the panel.
  auto* E = Create<TqvEdit>(AOwner);
  E->SetImeMode(FImeMode);
  return E;
}

bool TqvRecordViewPanel::IsSingleLineEditControl(TFmxObject* Control) {
  // Only plain edits and calendar edits count as single-line.
  return Is<TqvEdit>(Control) || Is<TqvCalendarEdit>(Control);
}

bool TqvRecordViewPanel::IsMultiLineEditControl(TFmxObject* Control) {
  // Everything else except checkboxes and switches counts as multi-line, including combos, images
  // and buttons; the horizontal layout sizes those by text lines.
  if (Is<TqvCheckbox>(Control) || Is<TqvSwitch>(Control)) return false;
  return !IsSingleLineEditControl(Control);
}

void TqvRecordViewPanel::DoOnBeforeCreateControl(TObject* Sender, TField* curField, bool& Accept) {
  // Without a handler, `Accept` keeps the caller's value.
  if (OnBeforeCreateControl) OnBeforeCreateControl(Sender, curField, Accept);
}

void TqvRecordViewPanel::DoOnAfterCreateControl(TObject* Sender, TField* curField, TControl* Control, TLabel* ALabel) {
  // The handler does not receive the label.
  if (OnAfterCreateControl) OnAfterCreateControl(Sender, curField, Control);
  // Labels go beneath the editor only in the horizontal orientation, and only for a non-label
  // control with a label. Example: label Y 10, editor height 22, spacing 4 gives the editor Y 10
  // and the label Y 10 + 22 + 4 - 1 = 35.
  if (FOrientation == TqvRecordViewPanelOrientation::Horizontal &&
      FOptions.Contains(TqvRecordViewPanelOption::rvopLabelsBeneathControl) && !Is<TLabel>(Control) && ALabel) {
    Control->Position()->SetY(ALabel->Position()->Y());
    ALabel->Position()->SetY(Control->Position()->Y() + Control->Height() +
                             FEditSpacing->HorizontalView()->BetweenLabelEdit() - 1);
  }
}

// --- preparation -------------------------------------------------------------------------------
namespace {
TVirtualKeyboardType ItemKeyboard(TqvRecordViewItem* Item) {
  // A numeric item left on the default keyboard gets numbers and punctuation; an explicit choice
  // is kept.
  if (Item->KeyboardType() == TVirtualKeyboardType::Default && Item->IsNumeric())
    return TVirtualKeyboardType::NumbersAndPunctuation;
  return Item->KeyboardType();
}
}  // namespace

void TqvRecordViewPanel::UpdateEditor(TqvRecordViewItem* Item) {
  // The editor is fetched or created with its attribute settings; it is read-only when the item or
  // the whole panel is.
  TStyledControl* Editor = Item->EffectiveControl(true);
  if (!Editor) return;
  const bool RO = Item->GetReadOnly() || FReadOnly;
  TqvGridControlAttributes* A = Item->ControlAttributes();
  // Buttons get nothing here; their caption is set after binding.
  if (Is<TqvGridButton>(Editor)) {
  } else if (auto* Cb = dynamic_cast<TqvCheckbox*>(Editor)) {
    Cb->Assign(A->Checkbox());
    Cb->SetReadOnly(RO);
  } else if (auto* Sw = dynamic_cast<TqvSwitch*>(Editor)) {
    // A switch takes the checkbox attributes but gets no read-only state.
    Sw->Assign(A->Checkbox());
  } else if (auto* Co = dynamic_cast<TqvComboEdit*>(Editor)) {
    Co->Assign(A->Combo());
    Co->SetReadOnly(RO);
  } else if (auto* Ca = dynamic_cast<TqvCalendarEdit*>(Editor)) {
    // Calendar attributes are copied only into the generated control, never into a custom one.
    if (Editor == Item->DynamicControl()) Ca->Assign(A->DateTime());
    Ca->SetReadOnly(RO);
    Ca->SetDisplayFormat(Item->GetEffectiveDisplayFormat());
  } else if (auto* Lk = dynamic_cast<TqvLookupComboEdit*>(Editor)) {
    Lk->SetReadOnly(RO);
  } else if (Is<TImageControl>(Editor)) {
    // Images get their attributes but are bound below only for blob fields.
    Editor->Assign(A->Image());
  } else if (auto* M = dynamic_cast<TqvMemoEdit*>(Editor)) {
    M->SetValidationPictureMask(Item->ValidationPictureMask());
    M->SetValidationRegexMask(Item->ValidationRegexMask());
    M->SetWordWrap(Item->WordWrap());
    // Read-only is set after the attribute copy, so the combined item and panel state is the last
    // one applied.
    M->Assign(A->Memo());
    M->SetReadOnly(RO);
    // Wrapped text is centred vertically; single-line text sits at the top.
    M->SetVertTextAlign(Item->WordWrap() ? TTextAlign::Center : TTextAlign::Leading);
    M->SetKeyboardType(ItemKeyboard(Item));
  } else if (auto* E = dynamic_cast<TqvCustomEdit*>(Editor)) {
    E->SetValidationPictureMask(Item->ValidationPictureMask());
    E->SetValidationRegexMask(Item->ValidationRegexMask());
    E->SetReadOnly(RO);
    E->SetKeyboardType(ItemKeyboard(Item));
    E->SetTextAlign(Item->GetTextAlign());
  }

  // Every non-image editor goes to `UpdateBinding`, which itself skips buttons.
  const bool Bind = !Is<TImageControl>(Editor) || Is<TBlobField>(Item->GetField());
  if (Bind) {
    try {
      UpdateBinding(Editor, Item);
    } catch (const Exception&) {
      MessageDlg(u"TqvRecordViewPanel (" + Name() + u"): Unable to bind column (" + Item->FieldName() +
                     u") to control " + Editor->ClassName(),
                 TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0);
    }
  }
  if (auto* B = dynamic_cast<TButton*>(Editor)) B->SetText(A->Button()->CaptionText());
  if (auto* Lk = dynamic_cast<TqvLookupComboEdit*>(Editor)) Lk->DropDownGrid()->CreateDefaultGridColumns(false);
  if (!Is<TButton>(Editor)) {
    // Only the font colour is left to the style; the other text settings come from the control.
    if (ITextSettings* TS = dynamic_cast<ITextSettings*>(Editor))
      TS->SetStyledSettings(TStyledSettings{TStyledSetting::FontColor});
  }
}

// --- binding -----------------------------------------------------------------------------------
TBindComponentDelegate* TqvRecordViewPanel::BindLinkOf(TFmxObject* Editor) const {
  auto It = FBindLinkControls.find(Editor);
  // Returns null for an editor that has no link in the map.
  return It == FBindLinkControls.end() ? nullptr : It->second.Get();
}

void TqvRecordViewPanel::UpdateBinding(TStyledControl* Editor, TqvRecordViewItem* Item) {
  // Buttons are never bound.
  if (!Editor || Is<TButton>(Editor)) return;
  TBindComponentDelegate* Found = BindLinkOf(Editor);
  // While data is inactive, nothing changes, and any existing link stays as it is.
  if (!IsDataActive()) return;
  TBindingsList* List = qvFindBindingsList(this);
  auto* Link = dynamic_cast<TLinkFillControlToField*>(Found);
  // A link of another kind, or none, is replaced. Any binding the bindings list holds for the
  // editor is freed first, and the new link is owned by the list or, without one, by the panel's
  // owner.
  if (!Link) {
    if (List) {
      if (TContainedBindComponent* Old = List->FindBindComp(Editor)) Old->Free();
    }
    Link = Create<TLinkFillControlToField>(List ? static_cast<TComponent*>(List) : Owner());
  }
  // The entry is created if absent and overwritten if present, so each editor maps to one link.
  FBindLinkControls.try_emplace(Editor, this).first->second = Link;
  // The panel is notified when the editor is destroyed.
  Editor->FreeNotification(this);
  Link->SetDataSource(GetDataSource());
  String Member = Item->FieldName();
  // A lookup combo on a lookup field edits the key fields behind it.
  if (Is<TqvLookupComboEdit>(Editor)) {
    if (TField* F = Item->GetField(); F && F->Lookup()) Member = F->KeyFields();
  }
  Link->SetFieldName(Member);
  Link->SetControlComponent(Editor);
  Link->SetCategory(u"Quick Bindings");
  // The link writes on post rather than on every edit, fills the control's list automatically and
  // uses a buffer count of -1.
  Link->SetTrack(false);
  Link->SetAutoFill(true);
  Link->SetBufferCount(-1);
  // Toggling off then on makes an already active link restart with the new field, control and
  // source.
  Link->SetActive(false);
  Link->SetActive(true);
}

void TqvRecordViewPanel::ForgetLink(TFmxObject* Editor) {
  // An editor with no entry falls back to `qvFreeOldBinding`; otherwise the entry is erased before
  // the link is freed.
  auto It = FBindLinkControls.find(Editor);
  if (It == FBindLinkControls.end()) {
    qvFreeOldBinding(Editor);
    return;
  }
  TBindComponentDelegate* Link = It->second;
  FBindLinkControls.erase(It);
  Link->Free();
}

void TqvRecordViewPanel::FreeNonCustomControls(bool) {
  // The flag is ignored; each item frees its own generated controls.
  for (int32_t I = 0; I < FFields->Count(); ++I) (*FFields)[I]->FreeGeneratedControls();
}

// --- fonts -------------------------------------------------------------------------------------
void TqvRecordViewPanel::UpdateEditFont(TStyledControl* Control) {
  // Only `TqvCustomEdit` descendants take the panel's override settings; other controls are left
  // as they are.
  if (auto* E = dynamic_cast<TqvCustomEdit*>(Control)) {
    E->OverrideStyleSettings()->Assign(FOverrideStyleSettings->Data());
    E->UpdateControlFromOverrides(FOverrideStyleSettings->Data());
  }
}

}  // namespace qv
