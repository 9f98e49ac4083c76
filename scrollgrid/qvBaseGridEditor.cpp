// The in-place editor: the edit itself (keys shared with the grid, placement over the cell) and
// the grid's side (when the editor is made, bound to a cell, shown, moved, committed and hidden).
#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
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
    FGrid->FSkipDoExit = true;
    try {
      int Len = static_cast<int>(Text().size());
      SelectAll();
      SetSelStart(Len);
      SetSelLength(-Len);
      SetFocus();
    } catch (...) {
      FGrid->FSkipDoExit = false;
      throw;
    }
    FGrid->FSkipDoExit = false;
  }
}

void TInplaceEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (!FGrid) {
    TInplaceEditBase::KeyDown(Key, KeyChar, Shift);
    return;
  }
  const Char C0 = KeyChar;
  auto SendToParent = [&] {
    FGrid->KeyDown(Key, KeyChar, Shift);
    Key = 0;
  };
  auto ParentEvent = [&] {
    if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, KeyChar, Shift);
  };
  auto Len = [&] { return static_cast<int>(Text().size()); };
  auto SelStop = [&] { return SelStart() + SelLength(); };
  bool ForwardMovement = FGrid->BaseOptions().Contains(TGridOption::goAlwaysShowEditor);
  bool Ctrl = Shift.Contains(ssCtrl);
  auto LeftSide = [&] { return SelStart() == 0 && (SelStop() == 0 || SelStop() == Len()); };
  auto RightSide = [&] { return (SelStart() == 0 || SelStop() == SelStart()) && SelStop() == Len(); };

  switch (Key) {
    case vkUp:
    case vkDown:
    case vkPrior:
    case vkNext:
      SendToParent();
      break;
    case vkTab:
      if (!Shift.Contains(ssAlt)) SendToParent();
      break;
    case vkHome:
    case vkLeft:
      if (ForwardMovement && (Ctrl || LeftSide())) SendToParent();
      break;
    case vkEnd:
    case vkRight:
      if (ForwardMovement && (Ctrl || RightSide())) SendToParent();
      break;
    case vkInsert:
      if (Shift.Empty()) SendToParent();
      else if (Shift == TShiftState{ssShift} && !FGrid->CanEditModify()) Key = 0;
      break;
    case vkDelete:
      if (Ctrl) SendToParent();
      else if (!FGrid->CanEditModify()) Key = 0;
      break;
    case vkEscape:
      if (Observers()->IsObserving(TObserverMapping::EditLinkID)) {
        IPtr<IEditLinkObserver> Link = TLinkObservers::GetEditLink(Observers());
        if (Link && Link->IsModified()) {
          Link->Reset();
          if (ForwardMovement) {
            SelectAll();
            SetCaretPosition(SelStart() + Len());
          } else {
            FGrid->SetEditorMode(false);
          }
          Key = 0;
        } else {
          SendToParent();
        }
      }
      break;
    case vkF2:
      ParentEvent();
      if (Key == vkF2) {
        Deselect();
        return;
      }
      break;
    default:
      break;
  }

  if (C0 > 31 && !FGrid->CanEditAcceptKey(KeyChar)) {
    KeyChar = 0;
    Beep();
  }
  if (C0 == 8 || C0 == 22 || C0 == 24 || C0 >= 32) {
    if (!FGrid->CanEditModify()) KeyChar = 0;
  } else if (C0 == 9 || C0 == 27) {
    KeyChar = 0;
  } else if (C0 == 13) {
    if (SelStop() == 0 || SelStop() == Len()) Deselect();
    else SelectAll();
    KeyChar = 0;
  }
  if (Key != 0 || KeyChar != 0) {
    ParentEvent();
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
