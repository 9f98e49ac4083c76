// The in-place editor: the edit itself (keys shared with the grid, placement over the cell) and
// the grid's side (when the editor is made, bound to a cell, shown, moved, committed and hidden).
#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "scrollgrid/qvBaseGrid.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TInplaceEdit)

// --- TInplaceEdit -----------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TInplaceEditBase(AOwner) { SetGrid(As<TqvCustomBaseGrid>(AOwner)); }

void TInplaceEdit::Deselect() {
  SetSelStart(static_cast<int>(Text().size()));
  SetSelLength(0);
}

void TInplaceEdit::Hide() {
  bool HadFocus = IsFocused();
  SetVisible(false);
  if (HadFocus && FGrid) FGrid->SetFocus();
}

void TInplaceEdit::DblClick() {
  if (FGrid) FGrid->DblClick();
}

void TInplaceEdit::DoExit() {
  TInplaceEditBase::DoExit();
  InDoExit = true;
  InDoExit = false;
}

bool TInplaceEdit::EditCanModify() { return FGrid && FGrid->CanEditModify(); }

void TInplaceEdit::UpdateContents() {
  if (FGrid) SetMaxLength(FGrid->GetEditLimit());
}

void TInplaceEdit::InternalMove(const TRectF& Loc, bool Redraw) {
  if (Loc.IsEmpty()) {
    Hide();
    return;
  }
  Redraw = Redraw || !Visible();
  Repaint();
  // Always over the cell it edits.
  SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
  if (FGrid && qvHaveFocus(FGrid)) SetVisible(true);
  BoundsChanged();
  if (Redraw) Repaint();
  if (FGrid && FGrid->IsFocused()) {
    // The editor takes the focus from the grid without the grid's exit handling.
    TRestore Skip(FGrid->FSkipDoExit, true);
    int Len = static_cast<int>(Text().size());
    SelectAll();
    SetSelStart(Len);
    SetSelLength(-Len);
    SetFocus();
  }
}

// The editor shares the navigation keys with its grid: the table maps a key to an action, which
// hands the key to the grid, keeps it or refuses it; then typed characters are filtered, and what
// is left goes to the grid's key event and the edit.
TInplaceEdit::TKeyAction TInplaceEdit::KeyAction(Word Key) {
  using A = TKeyAction;
  static const struct {
    Word Key;
    A Action;
  } Table[] = {
      {vkUp, A::ToGrid},       {vkDown, A::ToGrid},      {vkPrior, A::ToGrid},     {vkNext, A::ToGrid},
      {vkTab, A::Tab},         {vkHome, A::StartToGrid}, {vkLeft, A::StartToGrid}, {vkEnd, A::EndToGrid},
      {vkRight, A::EndToGrid}, {vkInsert, A::Insert},    {vkDelete, A::Delete},    {vkEscape, A::Escape},
      {vkF2, A::F2},
  };
  for (const auto& E : Table)
    if (E.Key == Key) return E.Action;
  return A::None;
}

void TInplaceEdit::SendToGrid(Word& Key, Char& KeyChar, TShiftState Shift) {
  FGrid->KeyDown(Key, KeyChar, Shift);
  Key = 0;
}

void TInplaceEdit::GridKeyEvent(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, KeyChar, Shift);
}

bool TInplaceEdit::AtStart() {
  const int Stop = SelStart() + SelLength(), Len = static_cast<int>(Text().size());
  return SelStart() == 0 && (Stop == 0 || Stop == Len);
}

bool TInplaceEdit::AtEnd() {
  const int Stop = SelStart() + SelLength(), Len = static_cast<int>(Text().size());
  return (SelStart() == 0 || Stop == SelStart()) && Stop == Len;
}

bool TInplaceEdit::DoKeyAction(TKeyAction Action, Word& Key, Char& KeyChar, TShiftState Shift) {
  // With goAlwaysShowEditor the sideways keys leave the text at its ends (or with Ctrl).
  const bool ForwardMovement = FGrid->BaseOptions().Contains(TGridOption::goAlwaysShowEditor);
  const bool Ctrl = Shift.Contains(ssCtrl);
  switch (Action) {
    case TKeyAction::None:
      break;
    case TKeyAction::ToGrid:
      SendToGrid(Key, KeyChar, Shift);
      break;
    case TKeyAction::Tab:
      if (!Shift.Contains(ssAlt)) SendToGrid(Key, KeyChar, Shift);
      break;
    case TKeyAction::StartToGrid:
      if (ForwardMovement && (Ctrl || AtStart())) SendToGrid(Key, KeyChar, Shift);
      break;
    case TKeyAction::EndToGrid:
      if (ForwardMovement && (Ctrl || AtEnd())) SendToGrid(Key, KeyChar, Shift);
      break;
    case TKeyAction::Insert:
      if (Shift.Empty()) SendToGrid(Key, KeyChar, Shift);
      else if (Shift == TShiftState{ssShift} && !FGrid->CanEditModify()) Key = 0;
      break;
    case TKeyAction::Delete:
      if (Ctrl) SendToGrid(Key, KeyChar, Shift);
      else if (!FGrid->CanEditModify()) Key = 0;
      break;
    case TKeyAction::Escape:
      EscapeKey(Key, KeyChar, Shift);
      break;
    case TKeyAction::F2:
      // F2 that the grid's key event leaves deselects and ends the key.
      GridKeyEvent(Key, KeyChar, Shift);
      if (Key == vkF2) {
        Deselect();
        return false;
      }
      break;
  }
  return true;
}

void TInplaceEdit::EscapeKey(Word& Key, Char& KeyChar, TShiftState Shift) {
  // A modified bound value is reset (and the editor closed, or its text selected); otherwise the
  // grid hears Escape.
  if (!Observers()->IsObserving(TObserverMapping::EditLinkID)) return;
  IPtr<IEditLinkObserver> Link = TLinkObservers::GetEditLink(Observers());
  if (!Link || !Link->IsModified()) {
    SendToGrid(Key, KeyChar, Shift);
    return;
  }
  Link->Reset();
  if (FGrid->BaseOptions().Contains(TGridOption::goAlwaysShowEditor)) {
    SelectAll();
    SetCaretPosition(SelStart() + static_cast<int>(Text().size()));
  } else {
    FGrid->SetEditorMode(false);
  }
  Key = 0;
}

void TInplaceEdit::FilterChar(Char Typed, Char& KeyChar) {
  // The grid may refuse a character (a beep) or any change; Tab and Escape type nothing; Enter
  // deselects at the ends of the text, else selects it all.
  if (Typed > 31 && !FGrid->CanEditAcceptKey(KeyChar)) {
    KeyChar = 0;
    Beep();
  }
  if (Typed == 8 || Typed == 22 || Typed == 24 || Typed >= 32) {
    if (!FGrid->CanEditModify()) KeyChar = 0;
  } else if (Typed == 9 || Typed == 27) {
    KeyChar = 0;
  } else if (Typed == 13) {
    const int Stop = SelStart() + SelLength();
    if (Stop == 0 || Stop == static_cast<int>(Text().size())) Deselect();
    else SelectAll();
    KeyChar = 0;
  }
}

void TInplaceEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (!FGrid) {
    TInplaceEditBase::KeyDown(Key, KeyChar, Shift);
    return;
  }
  const Char Typed = KeyChar;
  if (!DoKeyAction(KeyAction(Key), Key, KeyChar, Shift)) return;
  FilterChar(Typed, KeyChar);
  if (Key != 0 || KeyChar != 0) {
    GridKeyEvent(Key, KeyChar, Shift);
    TInplaceEditBase::KeyDown(Key, KeyChar, Shift);
  }
}

// --- the grid's side --------------------------------------------------------------------------------

TInplaceEdit* TqvCustomBaseGrid::CreateEditor() { return Create<TInplaceEdit>(this); }

bool TqvCustomBaseGrid::CanEditShow() {
  return FBaseOptions.Contains(TGridOption::goEditing) && !FBaseOptions.Contains(TGridOption::goRowSelect) &&
         FEditorMode && !IsDesigning() && HandleAllocated() &&
         (FBaseOptions.Contains(TGridOption::goAlwaysShowEditor) || IsActiveControl());
}

void TqvCustomBaseGrid::FreeInplaceEditor() { FreeAndNil(FInplaceEdit); }

void TqvCustomBaseGrid::HideEdit() {
  if (!FInplaceEdit) return;
  UpdateText();
  FInplaceCol = -1;
  FInplaceRow = -1;
  FInplaceEdit->Hide();
}

void TqvCustomBaseGrid::HideEditor(bool) {
  FEditorMode = false;
  HideEdit();
}

void TqvCustomBaseGrid::ShowEditor() {
  FEditorMode = true;
  UpdateEdit();
}

void TqvCustomBaseGrid::UpdateEdit() {
  if (!CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->SetGrid(this);
    FInplaceEdit->SetVisible(false);
    FInplaceEdit->SetParent(this);
    UpdateEditor();
  } else if (Col() != FInplaceCol || Row() != FInplaceRow) {
    HideEdit();  // commits the text to the old cell
    UpdateEditor();
  }
  if (CanEditShow()) FInplaceEdit->Move(CellRect(Col(), Row()));
}

void TqvCustomBaseGrid::UpdateEditWithoutHiding() {
  if (!CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->SetGrid(this);
    FInplaceEdit->SetVisible(false);
    FInplaceEdit->SetParent(this);
    UpdateEditor();
  } else if (Col() != FInplaceCol || Row() != FInplaceRow) {
    UpdateText();  // commits, and the editor stays visible while it moves
    UpdateEditor();
  }
  if (CanEditShow()) FInplaceEdit->Move(CellRect(Col(), Row()));
}

void TqvCustomBaseGrid::UpdateEditor() {
  FInplaceCol = Col();
  FInplaceRow = Row();
  FInplaceEdit->UpdateContents();
  FCanEditModify = FInplaceEdit->MaxLength() != -1;
  FInplaceEdit->SelectAll();
}

void TqvCustomBaseGrid::InvalidateEditor() {
  FInplaceCol = -1;
  FInplaceRow = -1;
  UpdateEdit();
}

void TqvCustomBaseGrid::ShowEditorChar(Char Ch) {
  ShowEditor();
  if (!FInplaceEdit) return;
  TObservers* O = FInplaceEdit->Observers();
  if (Ch > 31 && !TLinkObservers::EditLinkIsValidChar(O, Ch)) return;
  if (!TLinkObservers::EditLinkEdit(O)) {
    TLinkObservers::EditLinkReset(O);
    return;
  }
  if (!FInplaceEdit->Visible()) ShowEditor();
  FInplaceEdit->SetFocus();
  FInplaceEdit->SelectAll();
  Word Key = 0;
  Char KeyChar = Ch;
  FInplaceEdit->KeyDown(Key, KeyChar, {});
  TLinkObservers::EditLinkModified(O);
}

void TqvCustomBaseGrid::UpdateText() {
  if (FInplaceEdit && FInplaceCol != -1 && FInplaceRow != -1)
    SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

void TqvCustomBaseGrid::TopLeftChanged() {
  if (FEditorMode && FInplaceEdit) FInplaceEdit->UpdateLoc(CellRect(Col(), Row()));
}

void TqvCustomBaseGrid::InplaceDeselect() {
  if (FInplaceEdit) FInplaceEdit->Deselect();
}

}  // namespace qv
