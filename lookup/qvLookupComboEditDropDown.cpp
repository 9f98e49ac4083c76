// The lookup combo edit's drop-down: the grid in its popup, opening the popup or the lookup
// dialog, sizing the popup, and taking a clicked row.
#include <cmath>

#include "platform/bind/BindComponents.h"
#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
#include "manager/qvManager.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

using namespace fmx;

namespace qv {

QV_REGISTER_CLASS_NOPROPS(TqvLookupComboListBox)

namespace {
// Rounds to the nearest whole number under the default rounding mode, where ties go to the even
// neighbour: 20.5 gives 20 and 21.5 gives 22.
int32_t RoundEven(float V) { return static_cast<int32_t>(std::nearbyint(V)); }
}  // namespace

// --- the drop-down grid ------------------------------------------------------------------------------------
TqvLookupComboListBox::TqvLookupComboListBox(TComponent* AOwner) : TqvDataGrid(AOwner) {
  // The lookup fields' alignments are the lookup source's own business.
  SetWriteColumnAlignmentToField(false);
  // FComboEdit is null when the owner is not a lookup combo edit; each method below that reaches
  // the combo checks it first, or falls back to the grid's own behaviour.
  FComboEdit = dynamic_cast<TqvLookupComboEdit*>(AOwner);
  if (Content()) Content()->SetAlign(TAlignLayout::Client);
  SetAcceptsControls(false);
  // Grid updates start disabled; DropDown sets them again before the popup opens.
  SetDisableGridUpdates(true);
}

TObservers* TqvLookupComboListBox::GetObservers() {
  // Asked for observers, the grid answers with the combo's, so links observed through the grid are
  // the combo's links.
  return FComboEdit ? FComboEdit->Observers() : TqvDataGrid::GetObservers();
}

TComponent* TqvLookupComboListBox::GetNameComponent() {
  return FComboEdit ? static_cast<TComponent*>(FComboEdit) : static_cast<TComponent*>(this);
}

// The item index is taken as a data record number.
void TqvLookupComboListBox::SetItemIndex(int32_t Value) { SetDataRecNo(Value); }

TPopup* TqvLookupComboListBox::OpenPopup() const {
  auto* P = dynamic_cast<TPopup*>(Parent());
  // Answers the parent popup only while it is open, else null; the mouse and key handlers use this
  // to act only on an open drop-down.
  return P && P->IsOpen() ? P : nullptr;
}

void TqvLookupComboListBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TqvDataGrid::MouseUp(Button, Shift, X, Y);
  // On desktop MouseClose runs here as well as after MouseDownForData; on mobile only
  // MouseDownForData closes the popup.
  if (!qvIsMobile()) MouseClose(Button, Shift, X, Y);
}

void TqvLookupComboListBox::MouseDownForData(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TqvDataGrid::MouseDownForData(Button, Shift, X, Y);
  MouseClose(Button, Shift, X, Y);
}

void TqvLookupComboListBox::MouseClose(TMouseButton, TShiftState, float X, float Y) {
  // Not while a column or row is being sized with the mouse.
  if (GridState() == TGridState::gsColSizing || GridState() == TGridState::gsRowSizing) return;
  if (!OpenPopup() || !FComboEdit) return;
  TqvLookupComboEdit* C = FComboEdit;
  // The row is taken only for a point inside the grid and only into an enabled, writable combo;
  // any other click still closes the popup without changing the value.
  if (C->Enabled() && !C->ReadOnly() && LocalRect().Contains(TPointF(X, Y))) C->TakeCurrentRow(true);
  C->CloseUp();
}

void TqvLookupComboListBox::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  // The key is kept first because the base handler may clear Key when it consumes it, and the test
  // below needs the key as pressed.
  const Word K = Key;
  TqvDataGrid::KeyDown(Key, KeyChar, Shift);
  // Only Right arrow on an open popup takes the row and closes; other keys just move within the
  // grid.
  if (K != vkRight || !OpenPopup() || !FComboEdit) return;
  if (FComboEdit->Enabled() && !FComboEdit->ReadOnly()) FComboEdit->SetItemIndex(GetItemIndex());
  FComboEdit->CloseUp();
}

void TqvLookupComboListBox::LinkActive(bool Value) {
  TqvDataGrid::LinkActive(Value);
  // Nothing is pushed into a combo that is being destroyed.
  if (!FComboEdit || FComboEdit->IsDestroying()) return;
  if (Value) {
    // When the link turns active, a non-empty lookup value is set again on the combo; when it
    // turns inactive, the combo's text is cleared.
    if (!FComboEdit->LookupValue().empty()) FComboEdit->SetLookupValue(FComboEdit->LookupValue());
  } else {
    FComboEdit->SetText(String());
  }
}

void TqvLookupComboListBox::DoRealign() {
  bool Was;
  {
    // TRestore holds FRealigningGrid true for this block and puts back its old value; Previous
    // tells whether a realign was already running, so only the outermost one updates the scroll
    // bar, after the flag is restored.
    TRestore Realigning(FRealigningGrid, true);
    Was = Realigning.Previous();
    TqvDataGrid::DoRealign();
  }
  if (!Was) UpdateScrollBar();
}

void TqvLookupComboListBox::VScrollChange(TObject* Sender) {
  // Scroll-bar changes raised during the grid's own realign are not passed on.
  if (!FRealigningGrid) TqvDataGrid::VScrollChange(Sender);
}

float TqvLookupComboListBox::ColumnsExtent() {
  TGridDrawInfo DI;
  CalcDrawInfo(DI);
  float W = 0;
  // Adds one grid line per column: three columns of 100 with a line width of 1 give 303. DropDown
  // sizes the popup from this.
  for (int32_t I = 0; I < ColCount(); ++I) W += ColWidths(I) + DI.Horz.EffectiveLineWidth;
  return W;
}

void TqvLookupComboListBox::DefineProperties(TFiler* Filer) {
  Filer->DefineProperty(
      u"StreamColumns", [this](TReader* R) { ReadColumns(R); }, [this](TWriter* W) { WriteColumns(W); }, false);
}

// --- the combo's side ----------------------------------------------------------------------------------------
TqvLookupComboListBox* TqvLookupComboEdit::CreateListBox() { return Create<TqvLookupComboListBox>(this); }

void TqvLookupComboEdit::BuildPopupListBox() {
  if (FPopup && FPopup->Parent() != this) FPopup = nullptr;
  // The popup is placed against the combo, is not streamed, drags with it, and on closing calls
  // DoClosePopup, which ends the drop-down state.
  FPopup = Create<TPopup>(this);
  FPopup->SetStyleLookup(u"combopopupstyle");
  FPopup->SetPlacementTarget(this);
  FPopup->SetStored(false);
  FPopup->SetParent(this);
  FPopup->SetLocked(true);
  FPopup->OnClosePopup = [this](TObject* S) { DoClosePopup(S); };
  FPopup->SetDragWithParent(true);
  FListBox = CreateListBox();
  FListBox->SetParent(FPopup);
  FListBox->SetSubComponent(true);
  FListBox->SetName(u"Grid");
  // ItemHeight 0 keeps the grid's own row height (a row of height 0 would show nothing).
  if (FItemHeight > 0) FListBox->SetHeightRow(RoundEven(FItemHeight));
  FListBox->SetStored(false);
  FListBox->SetAlign(TAlignLayout::Client);
  // With row select on and editing and the indicator off, a click selects the whole row and no
  // cell can be edited.
  FListBox->SetOptions(FListBox->Options() + TqvDataGridOptions{TqvDataGridOption::dgoRowSelect} -
                       TqvDataGridOptions{TqvDataGridOption::dgoEditing, TqvDataGridOption::dgoIndicator});
  FListBox->SetDataRowLines(false);
}

void TqvLookupComboEdit::SetListBox(TqvLookupComboListBox* Value) {
  if (Value == FListBox) return;
  // The grid held before is freed; whichever grid is held now is freed in turn when it is
  // replaced.
  FreeAndNil(FListBox);
  FListBox = Value;
}

void TqvLookupComboEdit::SetItemHeight(float Value) {
  if (Value == FItemHeight) return;
  FItemHeight = Value;
  if (FListBox && Value > 0) FListBox->SetHeightRow(RoundEven(Value));
}

String TqvLookupComboEdit::GetListBoxResource() const { return FListBox ? FListBox->StyleLookup() : String(); }

void TqvLookupComboEdit::SetListBoxResource(const String& Value) {
  if (FListBox) FListBox->SetStyleLookup(Value);
}

bool TqvLookupComboEdit::UseDialog() { return qvIsMobile() || FLookupOptions->AlwaysUseDialog(); }

void TqvLookupComboEdit::OpenLookupForm(TObject*) {
  // Prepared first, because the dialog copies the drop-down grid's columns and data source.
  PrepareLookup();
  qvShowLookupDialog(this);
}

void TqvLookupComboEdit::CloseUp() {
  if (FPopup) FPopup->SetIsOpen(false);
}

void TqvLookupComboEdit::DoClosePopup(TObject*) {
  // The caret is shown again because DropDown hid it.
  if (IsDestroying()) return;
  FDroppedDown = false;
  SelectAll();
  if (AllowCaret()) Caret()->SetVisible(true);
  if (OnClosePopup) OnClosePopup(this);
}

void TqvLookupComboEdit::DoRealign() {
  TqvComboEditBase::DoRealign();
  // FRealigning stops the re-entry that resizing the popup or the grid could cause; while they are
  // visible, both stay as wide as the combo.
  if (FRealigning) return;
  FRealigning = true;
  if (FPopup && FPopup->Visible()) FPopup->SetWidth(Width());
  if (FListBox && FListBox->Visible() && FPopup && FPopup->Visible()) FListBox->SetWidth(Width());
  FRealigning = false;
}

void TqvLookupComboEdit::UpdateGridHeight(float& H, const TRectF& M, int32_t Rows) {
  TGridDrawInfo DI;
  FListBox->CalcDrawInfo(DI);
  H = 3.0f + M.Top + M.Bottom + FPopup->Padding()->Top() + FPopup->Padding()->Bottom();
  if (FListBox->Options().Contains(TqvDataGridOption::dgoTitles)) H += FListBox->RowHeight(0) + 1;
  // Example: zero margins and padding, no titles, 8 rows of height 20 with line width 1 give 3 + 8
  // × 21 = 171. H is returned through the reference as well as set on the popup.
  H += static_cast<float>(Rows) * (static_cast<float>(FListBox->DefaultRowHeight()) + DI.Horz.EffectiveLineWidth);
  if (TScrollBar* HB = FListBox->HScrollBar(); HB && HB->Visible()) H += HB->Height();
  FPopup->SetHeight(H);
}

void TqvLookupComboEdit::DropDown() {
  if (ReadOnly()) return;
  if (!GetLookupBindSource()) {
    MessageDlg(u"No LookupSource Found!", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0);
    return;
  }
  if (OnBeforeDropDown) OnBeforeDropDown(this);
  // With the native kind and a picker service, nothing opens here once OnBeforeDropDown has run.
  if (FDropDownKind == ddkNative && FPickerService) return;
  if (UseDialog()) {
    // FDroppedDown stops a second dialog from opening while one is up.
    if (FDroppedDown) return;
    FDroppedDown = true;
    try {
      if (FLookupOptions->ShowWaitDialog())
        TqvManager::OpenForm([this](TObject* S) { OpenLookupForm(S); }, nullptr, this, true, 25);
      else OpenLookupForm(this);
    } catch (...) {
      // A dialog that failed to open leaves no drop-down behind.
      FDroppedDown = false;
      throw;
    }
    return;
  }
  if (!FPopup || !FListBox || FPopup->IsOpen()) return;
  // UseDialog() has just answered false, so this turns grid updates back on.
  FListBox->SetDisableGridUpdates(UseDialog());
  // Styles are applied now so that the margins, padding and scroll bars measured below are the
  // styled ones.
  FListBox->NeedStyleLookup();
  FListBox->ApplyStyleLookup();
  FDroppedDown = true;
  Caret()->SetVisible(false);
  PrepareLookup();
  FPopup->SetPlacement(FPlacement);
  FPopup->SetWidth(Width());
  FPopup->OnPopup = OnPopup;
  float H = 3.0f, W = 0;
  FPopup->NeedStyleLookup();
  FPopup->ApplyStyleLookup();
  TRectF M;
  // Margins of the style's "background" element; M stays an empty rectangle when there is none.
  if (auto* B = dynamic_cast<TControl*>(FPopup->FindStyleResource(u"background"))) M = B->Margins()->Rect();
  // A first height from the rows alone; it is measured again once the width is known.
  UpdateGridHeight(H, M, FDropDownCount);
  W = M.Left + M.Right + FPopup->Padding()->Left() + FPopup->Padding()->Right();
  const int32_t Cols = FListBox->Columns()->GetCount();
  // With no columns there is nothing to show: the warning appears and the popup stays closed.
  if (Cols == 0) {
    MessageDlg(u"No LookupSource or Columns Found!", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0);
    // Nothing opened: the drop-down state ends here, so F4 and Enter do not act on it.
    FDroppedDown = false;
    if (AllowCaret()) Caret()->SetVisible(true);
    return;
  }
  // A single column fills the grid's client width less 1.
  if (Cols == 1) FListBox->Columns()->GetColumn(0)->SetWidth(static_cast<int32_t>(FListBox->ClientWidth() - 1));
  FListBox->UpdateRowCount();
  const float Limit = FDropDownWidth != 0 ? static_cast<float>(FDropDownWidth) : 500.0f;
  float VW = 0;
  if (TScrollBar* VB = FListBox->VScrollBar()) VW = VB->Width();
  W +=
      static_cast<float>(qvMin(static_cast<double>(FListBox->ColumnsExtent() + VW + 4.0f), static_cast<double>(Limit)));
  FPopup->SetWidth(W);
  UpdateGridHeight(H, M, FDropDownCount);
  FListBox->UpdateRowCount();
  FListBox->UpdateScrollBar();
  const TPointF TL = LocalToScreen(TPointF(0, 0));
  FPopup->SetPlacement(TPlacement::Absolute);
  TBounds R;
  // Screen coordinates: left edge at the combo's left, top 11 below its bottom. Example: a combo
  // at (100, 200) with height 22 opens from (100, 233) to (100 + W, 233 + H).
  R.SetRect(TRectF(TL.X, TL.Y + Height() + 1 + 10, TL.X + W, TL.Y + Height() + 1 + 10 + H));
  FPopup->SetPlacementRectangle(&R);
  FPopup->SetIsOpen(true);
  FListBox->UpdateRowCount();
  // The grid takes focus so the keys go to it while the popup is open.
  FListBox->SetFocus();
  FListBox->RefreshSelection();
}

void TqvLookupComboEdit::TakeCurrentRow(bool Formatted) {
  if (!FListBox) return;
  if (EditLinkActive()) {
    // A bound combo takes the source's lookup field value through its edit link, and only when the
    // link could enter editing; its text is not set here.
    if (FEditLink->Edit() && FEditLink->GetIsEditing()) {
      SetLookupValue(CurrentValue(FLookupField));
      FEditLink->Modified();
    }
    return;
  }
  String T;
  if (FListBox->Columns()->GetCount() > 0) {
    TqvGridColumn* C = FListBox->Columns()->GetColumn(0);
    const TValue V = FListBox->GetValue(C->FieldName(), -1);
    const String Fmt = C->GetEffectiveDisplayFormat();
    // The column's display format is used only when asked for, when it is non-empty and when the
    // column is numeric; a value whose text is not a number is shown as plain text.
    if (Formatted && !Fmt.empty() && C->IsNumeric()) {
      // Shown with the column's format when the value is a number; anything else as it stands.
      double D = 0;
      if (!V.IsEmpty() && TryStrToFloat(V.ToString(), D)) T = FormatFloat(Fmt, D);
      else T = V.IsEmpty() ? String() : V.ToString();
    } else {
      T = V.IsEmpty() ? String() : V.ToString();
    }
  }
  SetText(T);
  // Set on the field directly, not through SetLookupValue, after the text.
  FLookupValue = CurrentValue(FLookupField);
}

// OK in the dialog takes the row just as a click in the drop-down does, formatted.
void TqvLookupComboEdit::LookupHostAccept() { TakeCurrentRow(true); }

}  // namespace qv
