// The layout grid's data: the connection's events, the bind source, the record window (which cell shows which record, and which cell is active), the record number and
// count, the placement of the live record panel, and the record operations.
#include "platform/bind/BindComponents.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/ClassReg.h"
#include "scrollgrid/qvGridIndicator.h"

namespace qv {

using namespace fmx;

// --- modes ------------------------------------------------------------------------------------------

// The grid asks its connection, not the kind of source, for records and moves; this answers
// callers that want the object bind source itself.
bool TqvLayoutGrid::UseAdapter(TBaseObjectBindSource*& BindSource) {
  BindSource = FSource ? FSource->ObjectSource() : nullptr;
  return BindSource != nullptr;
}

bool TqvLayoutGrid::IsDataSet() { return !FSource || !FSource->IsObjectSource(); }

bool TqvLayoutGrid::LoadAllRecords() const {
  if (!FPaintOptions) return false;
  TqvPaintEfficiency E = FPaintOptions->PaintEfficiency();
  return E == qvpeLoadAllRecordBuffers || E == qvpeLoadAllRecordBuffersAndCanvas;
}

bool TqvLayoutGrid::IsDataActive() { return FSource && FSource->Active(); }

bool TqvLayoutGrid::RecordCountIsValid() const {
  return FDataLink && FDataLink->Active() && FDataLink->DataSet() && FDataLink->DataSet()->Active();
}

TqvDataGridController* TqvLayoutGrid::Controller() const { return FSource ? FSource->Controller() : nullptr; }

// --- the bind source --------------------------------------------------------------------------------

TBaseLinkingBindSource* TqvLayoutGrid::GetBindSource() const { return FSource ? FSource->Source() : nullptr; }

void TqvLayoutGrid::SetBindSource(TBaseLinkingBindSource* Value) {
  if (ComponentState().Contains(csWriting)) return;
  if (!FSource || Value == FSource->Source()) return;
  FSource->SetSource(Value);
  LinkActive(Value && IsDataActive());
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

// --- the connection's events ------------------------------------------------------------------------
// Each data event arrives once. The record window follows the scroll reports, over a data set and
// over an object bind source alike.

void TqvLayoutGrid::SourceActiveChanged(bool Active) {
  OnActiveChanged(GetBindSource());
  if (!IsDataSet()) return;
  // The grid is registered under its data set while the data is active.
  if (Active) {
    TqvManager::SetGridControl(this, FDataLink->DataSet());
    ReloadAllBitmaps(false);
  } else {
    TqvManager::SetGridControl(this, nullptr);
  }
  DataSetChanged();
}

void TqvLayoutGrid::SourceDataChanged() {
  DataChanged();
  DataSetChanged();
}

void TqvLayoutGrid::SourceScrolled(int Distance) { Scroll(Distance); }

void TqvLayoutGrid::SourceEditingChanged() { OnEditingChanged(GetBindSource()); }

void TqvLayoutGrid::SourceRecordChanged(TField* Field) { DataChanged(); }

void TqvLayoutGrid::OnActiveChanged(TObject* Sender) {
  const bool Active = IsDataActive();
  if (Active != LastControllerActive) LinkActive(Active);
  LastControllerActive = Active;
}

void TqvLayoutGrid::OnDataChanged(TObject* Sender) { DataChanged(); }

void TqvLayoutGrid::OnDataScrolled(TObject* Sender, int32_t Distance) {
  // A data set's scrolls move the window (Scroll).
  if (!IsDataSet()) DataChanged();
}

void TqvLayoutGrid::OnEditingChanged(TObject* Sender) {
  if (!HandleAllocated()) return;
  // The indicator image follows the editing state; the swap needs the style's image for the new
  // state, else the current image stays.
  TFmxObject* Part = FSource->Editing() ? FIndicatorEditBitmap : FIndicatorBrowseBitmap;
  if (TControl* Icon = qvPartIcon(Part)) {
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
  // An object bind source counts its items from 0.
  if (!IsDataSet()) return FSource->RecNo() - 1;
  return IsDataActive() ? FSource->RecNo() : FRecNo;
}

int32_t TqvLayoutGrid::OneBasedRecNo() { return IsDataSet() ? GetRecNo() : FSource->RecNo(); }

int32_t TqvLayoutGrid::GetRecordCount() {
  if (!IsDataSet()) return FSource->RecordCount();
  return RecordCountIsValid() ? FSource->RecordCount() : 1;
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
    const int32_t a = FSource->ActiveSlot();
    if (a >= 0 && a < FSource->WindowSize()) {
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
  // Window mode follows the current record's slot in the record window.
  if (!LoadAllRecords()) {
    fRelativeActiveRow = Active ? qvMax(0, FSource->ActiveSlot()) : 0;
  } else {
    UpdateTopRecNo(false);
  }
  int32_t Col = 0, Row = 0;
  TRectF R = GetPanelBounds(fRelativeActiveRow, Col, Row, pbtInsidePanel);
  auto Near = [](float A, float B) { return std::abs(A - B) < 0.001f; };
  if (!Near(FPanel->Position()->X(), R.Left) || !Near(FPanel->Position()->Y(), R.Top) ||
      !Near(FPanel->Width(), R.Width()) || !Near(FPanel->Height(), R.Height()))
    FPanel->SetBoundsRect(R);
  // A grid whose bind source has no active data keeps the live panel hidden; a grid without a
  // source shows it, as the designer does.
  if (!FReadOnly && (Active || !GetBindSource() || IsDesigning())) FPanel->SetVisible(true);
}

// --- record operations -------------------------------------------------------------------------------------

IPtr<IScopeNavigator> TqvLayoutGrid::ScopeNavigator() { return FSource->Navigator(); }

IPtr<IScopeEditor> TqvLayoutGrid::ScopeEditor() { return FSource->Editor(); }

void TqvLayoutGrid::MoveToFirstRow() { FSource->First(); }

void TqvLayoutGrid::MoveToLastRow() { FSource->Last(); }

void TqvLayoutGrid::MoveToNextRow() {
  if (InInsertStateButNotModified()) {
    // An untouched new record is discarded instead of moving on.
    if (!FSource->Eof()) FSource->Cancel();
  } else if (!FSource->Eof()) {
    FSource->Next();
  }
}

void TqvLayoutGrid::MoveToPriorRow() {
  if (InInsertStateButNotModified()) FSource->Cancel();
  if (!FSource->Bof()) FSource->Prior();
}

void TqvLayoutGrid::DataInsertRecord() { FSource->Insert(); }

void TqvLayoutGrid::DataDeleteRecord() { FSource->Delete(); }

bool TqvLayoutGrid::InInsertStateButNotModified() { return FSource->InsertingUnmodified(); }

bool TqvLayoutGrid::InEditStateAndModified() { return FSource->EditingModified(); }

}  // namespace qv
