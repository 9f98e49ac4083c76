// Keyboard and mouse of the layout grid: a press on a cell makes its record current (at once, or
// after the item-select timer when touch tracking may still turn the press into a drag) and is
// replayed onto the live panel's control under the pointer; keys move by cell, line and page,
// tab through the panel's controls and across records, and delete the current record.
#include "platform/bind/BindObjectScope.h"
#include "platform/data/DB.h"
#include "platform/rtl/Guards.h"
#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "foundation/qvEdit.h"
#include "foundation/qvMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timers.h"

namespace qv {

using namespace fmx;

// --- presses ---------------------------------------------------------------------------------------

void TqvLayoutGrid::SetUpItemSelectTimer() {
  if (ItemSelectTimer) return;
  ItemSelectTimer.Create(nullptr);
  ItemSelectTimer->SetEnabled(false);
  ItemSelectTimer->SetInterval(ItemSelectDelay);
  ItemSelectTimer->OnTimer = [this](TObject* Sender) { SelectItemWithMouse(Sender); };
}

void TqvLayoutGrid::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (InGridMouseDown) return;  // the grid's own replay of a press
  AniCalcNeeded();
  const float GX = X, GY = Y;
  ConvertGridToContentPoint(X, Y);
  int32_t N = 0;
  if (GetRelativeRecNoFromPoint(TPointF(X, Y), N)) {
    if (Button == TMouseButton::mbLeft && HasTouchTracking()) {
      if (!FPaintOptions->SmoothScrolling()) {
        SetUpItemSelectTimer();
        if (!ItemSelectTimer->Enabled()) ItemSelectTimer->SetEnabled(true);
        MouseDownRecNo = N;
        MouseClicked = true;
        MouseDownPt = TPointF(X, Y);
        MouseDownShiftState = Shift;
        MouseClickPrev = TPointF(X, Y);
        return;
      }
      if (StartAniCalc(Button, Shift, TPointF(X, Y), N)) return;
    }
    if (FPaintOptions->SmoothScrolling()) {
      // Given the grid's own point: it converts it once itself.
      if (IsDataActive()) MouseDownForData(Button, Shift, GX, GY);
    } else if (CellHoldsRecord(N)) {
      SetPanelIndex(N);
      SendMouseToControl(Button, Shift, X, Y);
    }
  }
  TqvScrollBox::MouseDown(Button, Shift, X, Y);
}

void TqvLayoutGrid::MouseMove(TShiftState Shift, float X, float Y) {
  TqvScrollBox::MouseMove(Shift, X, Y);
  if (!MouseClicked) return;
  IPtr<IFMXMouseService> Mouse = TPlatformServices::Current().GetService<IFMXMouseService>();
  if (!Mouse) return;
  const TPointF P = GetCurrentMousePt();
  AniMouseMove(Shift, P.X, qvMax(0.0f, qvMin(P.Y, ClientHeight())));
}

void TqvLayoutGrid::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (!ScrollingActive) {
    if (FDragListMode == TDragListMode::dmDragHorz) FDragListMode = TDragListMode::dmNone;
    MouseClicked = false;
    ReleaseCapture();
    TqvScrollBox::MouseUp(Button, Shift, X, Y);
    return;
  }
  TqvScrollBox::MouseUp(Button, Shift, X, Y);
  AniMouseUp(Button, Shift, X, Y);
}

void TqvLayoutGrid::MouseDownForData(TMouseButton Button, TShiftState Shift, float X, float Y) {
  ConvertGridToContentPoint(X, Y);
  int32_t N = 0;
  if (GetRelativeRecNoFromPoint(TPointF(X, Y), N) && CellHoldsRecord(N)) {
    SetPanelIndex(N);
    SendMouseToControl(Button, Shift, X, Y);
  }
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

bool TqvLayoutGrid::CellHoldsRecord(int32_t Cell) {
  if (Cell < 0 || Cell >= VisibleRecCount() || !IsDataActive()) return false;
  if (LoadAllRecords()) return TopRecNo + Cell < GetRecordCount();
  return Cell < FSource->WindowCount();
}

void TqvLayoutGrid::SetPanelIndex(int32_t Index) {
  // A cell past the last record has nothing to select.
  if (!CellHoldsRecord(Index)) return;
  if (!LoadAllRecords()) {
    MoveBy(Index - fRelativeActiveRow);
    return;
  }
  OldRecNo = OneBasedRecNo();
  MoveBy(TopRecNo + Index + 1 - OldRecNo);
  UpdateActive();
  SetRelativeActiveRow(Index);
}

void TqvLayoutGrid::SelectItemWithMouse(TObject* Sender) {
  if (!ItemSelectTimer || !ItemSelectTimer->Enabled()) return;
  ItemSelectTimer->SetEnabled(false);  // once per press
  const bool OnRecord = CellHoldsRecord(MouseDownRecNo);
  SetPanelIndex(MouseDownRecNo);
  TqvScrollBox::MouseDown(TMouseButton::mbLeft, MouseDownShiftState, MouseDownPt.X, MouseDownPt.Y);
  if (OnRecord) SendMouseToControl(TMouseButton::mbLeft, MouseDownShiftState, MouseDownPt.X, MouseDownPt.Y);
}

namespace {
// Whether a replayed click may reach C: editors that take typed input get the focus only, so
// the click does not move their caret or open a keyboard twice.
bool ClickAllowedFor(TFmxObject* C) {
  if (Is<TqvMemoEdit>(C)) return false;
  if (auto* E = dynamic_cast<TqvCustomEdit*>(C)) return !E->GetInputSupport();
  return !Is<TCustomEdit>(C);
}
}  // namespace

void TqvLayoutGrid::SendMouseToControl(TMouseButton Button, TShiftState Shift, float X, float Y) {
  IControl* O = ObjectAtPoint(LocalToScreen(TPointF(X, Y)));
  if (!O) return;
  TFmxObject* C = O->GetObject();
  if (FPanel) FPanel->SetFocus();
  if (C != FPanel && !qvIsMobile() && O->GetEnabled()) O->SetFocus();
  if (!C || C == this || !FOptions.Contains(cgoAllowControlClickWhenChangeRows) || !ClickAllowedFor(C)) return;
  TCustomForm* F = qvGetParentForm(this);
  if (!F) return;
  const TPointF AP = LocalToAbsolute(TPointF(X, Y));
  TRestore InMouseDown(InGridMouseDown, true);
  F->MouseDown(Button, Shift, AP.X, AP.Y);
  F->MouseUp(Button, Shift, AP.X, AP.Y, true);
}

// --- keys ------------------------------------------------------------------------------------------

bool TqvLayoutGrid::FocusedTextWhollySelected() {
  TFmxObject* O = qvGetFocusObject(qvGetParentForm(this));
  if (auto* E = dynamic_cast<TCustomEdit*>(O)) return E->SelLength() == static_cast<int>(E->Text().size());
  if (auto* M = dynamic_cast<TqvMemoEdit*>(O)) return M->SelLength() == static_cast<int>(M->Text().size());
  return true;
}

bool TqvLayoutGrid::ConfirmDelete() {
  if (!FOptions.Contains(cgoConfirmDelete)) return true;
  // Only an explicit OK deletes; a dialog closed any other way keeps the record.
  return MessageDlg(SDeleteRecordQuestion, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, 0) ==
         mrOk;
}

// What a key does in the grid: the table maps it to an action, the action says whether it
// consumed the key, and every key left non-zero goes on to the scroll box.
TqvLayoutGrid::TKeyAction TqvLayoutGrid::KeyAction(Word Key, TShiftState Shift) {
  using A = TKeyAction;
  const bool Ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case vkTab:
      return Shift.Contains(ssAlt) ? A::None : Shift.Contains(ssShift) ? A::TabBack : A::TabForward;
    case vkPrior:
      return A::PageBack;
    case vkNext:
      return A::PageForward;
    case vkEnd:
      return Ctrl ? A::LastRecord : A::None;
    case vkHome:
      return Ctrl ? A::FirstRecord : A::None;
    case vkLeft:
      return A::SidewaysBack;
    case vkRight:
      return A::SidewaysForward;
    case vkUp:
      return A::LineBack;
    case vkDown:
      return A::LineForward;
    case vkDelete:
      return Ctrl ? A::DeleteRecord : A::None;
    default:
      return A::None;
  }
}

bool TqvLayoutGrid::DoKeyAction(TKeyAction Action) {
  const int32_t Rows = GetRowCount(), Cols = GetColCount();
  switch (Action) {
    case TKeyAction::None:
      return false;
    case TKeyAction::TabForward:
    case TKeyAction::TabBack:
      Tab(Action == TKeyAction::TabForward);
      return true;
    case TKeyAction::PageBack:
    case TKeyAction::PageForward:
      MoveBy(Action == TKeyAction::PageForward ? Rows * Cols : -(Rows * Cols));
      return true;
    // Ctrl+End and Ctrl+Home still reach the scroll box.
    case TKeyAction::LastRecord:
      MoveToLastRow();
      return false;
    case TKeyAction::FirstRecord:
      MoveToFirstRow();
      return false;
    case TKeyAction::SidewaysBack:
    case TKeyAction::SidewaysForward:
      return MoveSideways(Action == TKeyAction::SidewaysForward ? 1 : -1);
    case TKeyAction::LineBack:
    case TKeyAction::LineForward: {
      // A single line ignores the cross direction but still consumes its keys.
      const int32_t Dir = Action == TKeyAction::LineForward ? 1 : -1;
      if (IsVerticalGrid()) MoveAndScroll(Dir * Cols);
      else if (IsMultiGrid()) MoveAndScroll(Dir);
      return true;
    }
    case TKeyAction::DeleteRecord:
      // A read-only grid or data link deletes nothing.
      if (FOptions.Contains(cgoAllowDelete) && !FReadOnly && FDataLink && !FDataLink->ReadOnly() && IsDataActive() &&
          ConfirmDelete())
        DataDeleteRecord();
      return true;
  }
  return false;
}

bool TqvLayoutGrid::MoveSideways(int32_t Dir) {
  // Left and Right move the caret in an edit, and the record only once its text is wholly selected.
  if (!((FPanel && FPanel->IsFocused()) || qvHaveFocus(this)) || !FocusedTextWhollySelected()) return false;
  if (IsVerticalGrid() && IsMultiGrid()) MoveAndScroll(Dir);
  else if (!IsVerticalGrid()) MoveAndScroll(Dir * GetRowCount());
  return true;
}

void TqvLayoutGrid::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (DoKeyAction(KeyAction(Key, Shift))) Key = 0;
  if (Key != 0) TqvScrollBox::KeyDown(Key, KeyChar, Shift);
}

void TqvLayoutGrid::DialogKey(Word& Key, TShiftState Shift) {
  TqvScrollBox::DialogKey(Key, Shift);
  if (Key == 0 || !qvHaveFocus(this)) return;
  Char KeyChar = 0;
  KeyDown(Key, KeyChar, Shift);
}

void TqvLayoutGrid::DoExit() { TqvScrollBox::DoExit(); }

// --- tabbing ---------------------------------------------------------------------------------------

namespace {
void GatherFocusable(TFmxObject* Parent, std::vector<TFmxObject*>& L) {
  std::vector<TFmxObject*> Children(Parent->Children().begin(), Parent->Children().end());
  TqvTabComparer Cmp;
  std::stable_sort(Children.begin(), Children.end(),
                   [&](TFmxObject* A, TFmxObject* B) { return Cmp.Compare(A, B) < 0; });
  for (TFmxObject* C : Children) {
    auto* S = dynamic_cast<TStyledControl*>(C);
    if (S && S->CanFocus() && S->GetTabStop()) L.push_back(C);
    else GatherFocusable(C, L);
  }
}
}  // namespace

void TqvLayoutGrid::Tab(bool GoForward) {
  std::vector<TFmxObject*> L;
  if (FPanel && FPanel->Visible()) GatherFocusable(FPanel, L);
  int32_t I = -1;
  if (TCustomForm* F = qvGetParentForm(this); F && F->Focused()) {
    auto It = std::find(L.begin(), L.end(), F->Focused()->GetObject());
    if (It != L.end()) I = static_cast<int32_t>(It - L.begin());
  }
  auto Focus = [](TFmxObject* O) {
    if (auto* C = dynamic_cast<IControl*>(O)) C->SetFocus();
  };
  const int32_t Count = static_cast<int32_t>(L.size());
  if (GoForward) {
    if (I < Count - 1) {
      Focus(L[I + 1]);
    } else {
      MoveToNextRow();
      if (!L.empty()) Focus(L.front());
    }
  } else if (I < 1 || L.empty()) {
    MoveToPriorRow();
    if (!L.empty()) Focus(L.back());
  } else {
    Focus(L[I - 1]);
  }
}

}  // namespace qv
