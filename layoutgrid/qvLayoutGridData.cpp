// The layout grid's data: its data link, the grid controller's events, the bind source, the
// record window (which cell shows which record, and which cell is active), the record number and
// count, the placement of the live record panel, and the record operations.
#include "platform/bind/BindComponents.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/ClassReg.h"
#include "platform/siblings/qvBindControls.h"

namespace qv {

using namespace fmx;

// --- the data link --------------------------------------------------------------------------------

QV_REGISTER_CLASS_NOPROPS(TqvLayoutGridLink)

TqvLayoutGridLink::TqvLayoutGridLink(TqvLayoutGrid* DBCtrlGrid) : FDBCtrlGrid(DBCtrlGrid) { SetVisualControl(true); }

void TqvLayoutGridLink::ActiveChanged() {
  if (!FDBCtrlGrid) return;
  if (Active()) {
    TqvManager::SetGridControl(FDBCtrlGrid, DataSet());
    FDBCtrlGrid->ReloadAllBitmaps(false);
  } else {
    TqvManager::SetGridControl(FDBCtrlGrid, nullptr);
  }
  FDBCtrlGrid->DataSetChanged();
}

void TqvLayoutGridLink::DataSetChanged() {
  if (FDBCtrlGrid) FDBCtrlGrid->DataSetChanged();
}

void TqvLayoutGridLink::DataSetScrolled(int Distance) {
  if (FDBCtrlGrid) FDBCtrlGrid->Scroll(Distance);
}

// --- modes ------------------------------------------------------------------------------------------

bool TqvLayoutGrid::UseAdapter(TBaseObjectBindSource*& BindSource) {
  BindSource = FController ? dynamic_cast<TBaseObjectBindSource*>(FController->DataSource()) : nullptr;
  return BindSource != nullptr;
}

bool TqvLayoutGrid::IsDataSet() {
  TBaseObjectBindSource* B = nullptr;
  return !UseAdapter(B);
}

bool TqvLayoutGrid::LoadAllRecords() const {
  if (!FPaintOptions) return false;
  TqvPaintEfficiency E = FPaintOptions->PaintEfficiency();
  return E == qvpeLoadAllRecordBuffers || E == qvpeLoadAllRecordBuffersAndCanvas;
}

bool TqvLayoutGrid::IsDataActive() {
  TBaseObjectBindSource* B = nullptr;
  if (UseAdapter(B)) return B->Active();
  return FDataLink && FDataLink->Active();
}

bool TqvLayoutGrid::RecordCountIsValid() const {
  return FDataLink && FDataLink->Active() && FDataLink->DataSet() && FDataLink->DataSet()->Active();
}

// --- the bind source --------------------------------------------------------------------------------

void TqvLayoutGrid::SetBindSource(TBaseLinkingBindSource* Value) {
  if (ComponentState().Contains(csWriting)) return;
  if (Value == FBindSource) return;
  if (FBindSource) FBindSource->RemoveFreeNotification(this);
  if (!Value) {
    FController->SetDataSource(nullptr);
    FDataLink->SetDataSource(nullptr);
    FBindSource = nullptr;
    LinkActive(false);
    return;
  }
  Value->FreeNotification(this);
  FController->SetDataSource(Value);
  if (auto* DB = dynamic_cast<TCustomBindSourceDB*>(Value)) FDataLink->SetDataSource(DB->DataSource());
  FBindSource = Value;
  LinkActive(IsDataActive());
}

void TqvLayoutGrid::LinkActive(bool Value) {
  DirtyPaint = true;
  if (Value) {
    if (LoadAllRecords()) ResetBuffers();
    UpdateSelection(false);
  } else {
    fRelativeActiveRow = 0;
    ClearLayoutGrid();
    if (FPanel) FPanel->SetVisible(false);
  }
}

// --- the controller's events ------------------------------------------------------------------------

void TqvLayoutGrid::OnActiveChanged(TObject* Sender) {
  if (auto* DB = dynamic_cast<TCustomBindSourceDB*>(Sender)) FDataLink->SetDataSource(DB->DataSource());
  if (FController->Active() != LastControllerActive) LinkActive(FController->Active());
  LastControllerActive = FController->Active();
}

void TqvLayoutGrid::OnDataChanged(TObject* Sender) { DataChanged(); }

void TqvLayoutGrid::OnDataScrolled(TObject* Sender, int32_t Distance) {
  // Data-set scrolls arrive through the grid's own data link.
  if (!IsDataSet()) DataChanged();
}

void TqvLayoutGrid::OnEditingChanged(TObject* Sender) {
  if (!HandleAllocated()) return;
  // The indicator image follows the editing state; the swap needs the style's image for the new
  // state, else the current image stays.
  TFmxObject* Part = FController->Editing() ? FIndicatorEditBitmap : FIndicatorBrowseBitmap;
  TControl* Icon = nullptr;
  if (Part)
    for (TFmxObject* C : Part->Children())
      if ((Icon = dynamic_cast<TControl*>(C))) break;
  if (Icon) {
    if (ImageForIndicator) {
      ImageForIndicator->SetParent(nullptr);
      FreeAndNil(ImageForIndicator);
    }
    ImageForIndicator = dynamic_cast<TControl*>(Icon->Clone(this));
    if (ImageForIndicator) {
      ImageForIndicator->SetStored(false);
      ImageForIndicator->SetParent(this);
    }
  }
  EditingChanged();
}

void TqvLayoutGrid::DataSetChanged() {
  UpdateScrollBar();
  UpdateSelection(false);
}

void TqvLayoutGrid::EditingChanged() {
  if (FOptions.Contains(cgoIndicator)) UpdateSelection(false);
}

void TqvLayoutGrid::DataChanged() {
  if (LoadAllRecords()) ResetBuffers();
  UpdateActive();
  UpdateScrollBar();
  Invalidate();
}

// --- record number and count ----------------------------------------------------------------------------

int32_t TqvLayoutGrid::GetRecNo() {
  TBaseObjectBindSource* B = nullptr;
  if (UseAdapter(B)) return B->ItemIndex();
  if (FDataLink && FDataLink->Active() && FDataLink->DataSet()) return FDataLink->DataSet()->RecNo();
  return FRecNo;
}

int32_t TqvLayoutGrid::OneBasedRecNo() {
  TBaseObjectBindSource* B = nullptr;
  if (UseAdapter(B)) return B->ItemIndex() + 1;
  return GetRecNo();
}

int32_t TqvLayoutGrid::GetRecordCount() {
  TBaseObjectBindSource* B = nullptr;
  if (UseAdapter(B)) return B->ItemCount();
  return RecordCountIsValid() ? FDataLink->DataSet()->RecordCount() : 1;
}

// --- the record window ------------------------------------------------------------------------------------

void TqvLayoutGrid::SetRelativeActiveRow(int32_t Value) {
  if (Value == fRelativeActiveRow) return;
  const int32_t Last = FRowCount * FColCount - 1;
  if (Value < -1) Value = 0;
  else if (Value >= Last) Value = Last;
  fRelativeActiveRow = Value;
  if (FPanel) UpdateSelection(false);
}

void TqvLayoutGrid::UpdateTopRecNo(bool KeepRecInView) {
  if (!LoadAllRecords()) return;
  const int32_t n = FRowCount * FColCount;
  const int32_t r = OneBasedRecNo() - 1;
  TopRecNo = qvMax(0, TopRecNo);
  TopRecNo = qvMin(GetRecordCount() - n, TopRecNo);
  TopRecNo = qvMax(0, TopRecNo);
  if (KeepRecInView) {
    TopRecNo = qvMax(TopRecNo, r - (n - 1));
    TopRecNo = qvMin(TopRecNo, r);
  }
  if (TopRecNo <= r && r < TopRecNo + n) SetRelativeActiveRow(r - TopRecNo);
  else SetRelativeActiveRow(-1);
}

bool TqvLayoutGrid::RecInView(int32_t ARecNo) {
  if (!LoadAllRecords()) return true;
  return TopRecNo <= ARecNo - 1 && ARecNo - 1 <= TopRecNo + FColCount * FRowCount - 1;
}

void TqvLayoutGrid::UpdateActive() {
  if (IsDataActive()) {
    if (!IsDataSet()) return;
    const int32_t a = FDataLink->ActiveRecord();
    if (a < FDataLink->BufferCount()) {
      if (!LoadAllRecords()) SetRelativeActiveRow(a);
      else if (RecInView(OneBasedRecNo())) SetRelativeActiveRow(OneBasedRecNo() - 1 - TopRecNo);
    }
  }
  if (HandleAllocated() && LoadAllRecords() && !InTouchScrolling()) {
    UpdateTopRecNo(true);
    if (OldRecNo != OneBasedRecNo()) {
      // The live panel no longer covers the old record: its image is drawn again when it is
      // painted, so that a move without a paint neither draws nor makes an image.
      if (OldRecNo > 0) MarkImageDirty(OldRecNo - 1);
      OldRecNo = OneBasedRecNo();
      UpdateActiveRow();
    }
    ReleaseFarBitmaps();
  }
}

void TqvLayoutGrid::UpdateActiveRow() {
  if (!HandleAllocated() || !LoadAllRecords()) return;
  UpdateTopRecNo(true);
  const int32_t R = OneBasedRecNo();
  if (R > 0) {
    MarkImageDirty(R - 1);
    InvalidateRect(LocalRect());
  }
}

void TqvLayoutGrid::UpdatePanelBounds() {
  if (IsLoading() || !FPanel) return;
  const bool Active = IsDataActive();
  if (Active && !RecInView(OneBasedRecNo())) FPanel->SetVisible(false);
  if (ScrollingActive) return;
  // Window mode follows the data link's active slot; an object bind source has no window, so its
  // cell (set by the moves that know it) stays.
  if (!LoadAllRecords()) {
    if (!Active) fRelativeActiveRow = 0;
    else if (IsDataSet()) fRelativeActiveRow = FDataLink->ActiveRecord();
  } else {
    UpdateTopRecNo(false);
  }
  int32_t Col = 0, Row = 0;
  TRectF R = GetPanelBounds(fRelativeActiveRow, Col, Row, pbtInsidePanel);
  auto Near = [](float A, float B) { return std::abs(A - B) < 0.001f; };
  if (!Near(FPanel->Position()->X(), R.Left) || !Near(FPanel->Position()->Y(), R.Top) ||
      !Near(FPanel->Width(), R.Width()) || !Near(FPanel->Height(), R.Height()))
    FPanel->SetBoundsRect(R);
  // A grid whose bind source has no active data keeps the live panel hidden, whichever of the
  // data set's notifications arrives last; a grid without a source shows it, as the designer does.
  if (!FReadOnly && (Active || !FBindSource || IsDesigning())) FPanel->SetVisible(true);
}

// --- record operations -------------------------------------------------------------------------------------

IPtr<IScopeNavigator> TqvLayoutGrid::ScopeNavigator() {
  return IPtr<IScopeNavigator>(FController ? dynamic_cast<IScopeNavigator*>(FController->DataSource()) : nullptr);
}

IPtr<IScopeEditor> TqvLayoutGrid::ScopeEditor() {
  return IPtr<IScopeEditor>(FController ? dynamic_cast<IScopeEditor*>(FController->DataSource()) : nullptr);
}

void TqvLayoutGrid::MoveToFirstRow() {
  if (auto N = ScopeNavigator()) N->First();
}

void TqvLayoutGrid::MoveToLastRow() {
  auto N = ScopeNavigator();
  if (!N) return;
  N->Last();
  if (!IsDataSet()) SetRelativeActiveRow(FRowCount - 1);
}

void TqvLayoutGrid::MoveToNextRow() {
  auto N = ScopeNavigator();
  if (!N) return;
  if (InInsertStateButNotModified()) {
    // An untouched new record is discarded instead of moving on.
    if (!N->GetEOF())
      if (auto E = ScopeEditor()) E->Cancel();
  } else if (!N->GetEOF()) {
    N->Next();
  }
}

void TqvLayoutGrid::MoveToPriorRow() {
  auto N = ScopeNavigator();
  if (!N) return;
  if (InInsertStateButNotModified())
    if (auto E = ScopeEditor()) E->Cancel();
  if (!N->GetBOF()) N->Prior();
}

void TqvLayoutGrid::DataInsertRecord() {
  if (auto E = ScopeEditor()) E->Insert();
}

void TqvLayoutGrid::DataDeleteRecord() {
  if (auto E = ScopeEditor()) E->Delete();
}

bool TqvLayoutGrid::InInsertStateButNotModified() {
  TBaseObjectBindSource* B = nullptr;
  if (UseAdapter(B)) {
    TBindSourceAdapter* A = B->InternalAdapter();
    return A && A->State() == TBindSourceAdapterState::seInsert && !A->Modified();
  }
  TDataSet* D = FDataLink ? FDataLink->DataSet() : nullptr;
  return D && D->State() == dsInsert && !D->Modified();
}

bool TqvLayoutGrid::InEditStateAndModified() {
  TBaseObjectBindSource* B = nullptr;
  if (UseAdapter(B)) {
    TBindSourceAdapter* A = B->InternalAdapter();
    return A && A->Editing() && A->Modified();
  }
  TDataSet* D = FDataLink ? FDataLink->DataSet() : nullptr;
  return D && (D->State() == dsEdit || D->State() == dsInsert) && D->Modified();
}

}  // namespace qv
