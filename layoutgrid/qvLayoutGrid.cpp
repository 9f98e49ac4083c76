// The layout grid: class information, construction and destruction, loading, notifications, the
// property setters, realignment, the placement of controls dropped on the grid at design time,
// the streaming of the record panel's controls, and the unit.
#include "layoutgrid/qvLayoutGrid.h"

#include <algorithm>

#include "platform/bind/BindComponents.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Units.h"
#include "scrollgrid/qvBindControls.h"
#include "foundation/qvMemo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS(TqvLayoutGrid, [](auto& C) {
  using G = TqvLayoutGrid;
  // Republished from the scroll box.
  C.Prop(u"AutoHideScrollBars", &G::AutoHideScrollBars, &G::SetAutoHideScrollBars).Default(true);
  C.Prop(u"DisableMouseWheel", &G::DisableMouseWheel, &G::SetDisableMouseWheel).Default(false);
  C.Prop(u"ReadOnly", &G::ReadOnly, &G::SetReadOnly).Default(false);
  C.Prop(u"ShowScrollBars", &G::ShowScrollBars, &G::SetShowScrollBars).Default(true);
  C.Prop(u"UseSmallScrollBars", &G::UseSmallScrollBars, &G::SetUseSmallScrollBars).Default(false);
  // The grid's own.
  C.Prop(u"PaintOptions", &G::PaintOptions, nullptr);
  C.Prop(u"IndicatorWidth", &G::IndicatorWidth, &G::SetIndicatorWidth).Default(20);
  C.Prop(u"Options", &G::Options, &G::SetOptions).Default(TqvLayoutGridOptions::FromBits(DefaultLayoutGridOptionBits));
  C.Prop(u"ColCount", &G::GetColCount, &G::SetColCount).Default(1);
  C.Prop(u"RowCount", &G::GetRowCount, &G::SetRowCount).Default(3);
  C.Prop(u"DataSource", &G::GetDataSource, &G::SetDataSource);
  C.Prop(u"Orientation", &G::Orientation, &G::SetOrientation).Default(cgoVertical);
  C.Prop(u"RowHeight", &G::RowHeight, &G::SetRowHeight).Default(0);
  C.Prop(u"ColWidth", &G::ColWidth, &G::SetColWidth).Default(0);
  C.Prop(u"LineAttributes", &G::LineAttributes, nullptr);
  C.Prop(u"ShowFocus", &G::ShowFocus, &G::SetShowFocus).Default(true);
  C.Prop(u"OnAfterGesture", &G::OnAfterGesture);
  C.Prop(u"OnCustomDrawControl", &G::OnCustomDrawControl);
  C.Prop(u"OnAfterCreateClonedControl", &G::OnAfterCreateClonedControl);
  C.Prop(u"OnPaintPanel", &G::OnPaintPanel);
  C.Public(u"BindSource", &G::GetBindSource, &G::SetBindSource);
  C.Public(u"RelativeActiveRow", &G::RelativeActiveRow, &G::SetRelativeActiveRow);
  C.Public(u"TopRowPixelOffset", &G::TopRowPixelOffset, &G::SetTopRowPixelOffset);
})

QV_UNIT(
    Unit_qvLayoutGrid, {&Unit_UI, &Unit_qvManager, &Unit_qvMemo},
    [] {
      RegisterClasses({TqvLayoutPanel::StaticClass(), TqvLayoutGrid::StaticClass()});
      RegisterLayoutGridResource();
    },
    nullptr)

void Register() {}

// --- life cycle ----------------------------------------------------------------------------------

TqvLayoutGrid::TqvLayoutGrid(TComponent* AOwner) : TqvScrollBox(AOwner) {
  SkipScrollRealign = false;
  CustomDrawAttributes.Create();
  // The grid does not keep the pointer captured while a button is held.
  SetAutoCapture(false);
  ScalePaintBitmap = 1.0f;
  TPlatformServices::Current().SupportsPlatformService(FSystemInformationService);
  FPaintBitmap.Create(1, 1);
  FOrientation = cgoVertical;
  FBindLinkControls.Create();
  FCloneControls.Create();
  FIndicatorWidth = 20;
  FSource.Create(this, this);
  FDataLink = FSource->DataLink();
  FPanel = TqvLayoutPanel::CreateLinked(this);
  FColCount = 1;
  FRowCount = 3;
  FColWidth = 0;
  FRowHeight = 0;
  FShowFocus = true;
  FOddFill.Create(TBrushKind::Solid, TAlphaColor(0x20000000));
  FLineFill.Create(TBrushKind::Solid, TAlphaColor(0xFF202020));
  FOptions = TqvLayoutGridOptions::FromBits(DefaultLayoutGridOptionBits);
  FLineAttributes.Create(this);
  FPaintOptions.Create(this);
  SetWidth(100);
  SetHeight(200);
}

void TqvLayoutGrid::AfterConstruction() {
  TqvScrollBox::AfterConstruction();
  if (FPanel) FPanel->SetParent(this);  // routed into the content child
}

void TqvLayoutGrid::BeforeDestruction() {
  // Everything that reaches back into the grid goes while the grid is whole: the registry entry
  // (also when the application-wide manager is gone, SetGridControl is static), the connection
  // with its data link and controller, the indicator image and the unowned timer.
  CellsToRepaint.clear();
  CustomDrawAttributes.Reset();
  TqvManager::SetGridControl(this, nullptr);
  if (FSource) FSource->Detach();
  FDataLink = nullptr;
  FSource.Reset();
  if (ImageForIndicator) {
    ImageForIndicator->SetParent(nullptr);
    FreeAndNil(ImageForIndicator);
  }
  ItemSelectTimer.Reset();
  FAniCalc.Reset();
  TqvScrollBox::BeforeDestruction();
}

// The other sub-objects go with their holders; the clones in FCloneControls are components
// owned by the grid and are gone already.
TqvLayoutGrid::~TqvLayoutGrid() {
  for (TqvPaintBitmap* B : FPaintRowBitmaps) B->Free();
  FPaintRowBitmaps.clear();
}

void TqvLayoutGrid::Loaded() {
  TqvScrollBox::Loaded();
  UpdateSelection(false);
  DirtyClones = true;
  UpdateScrollBar();
}

void TqvLayoutGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TqvScrollBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The bitmaps are parts of the extra style and go with it.
  if (AComponent == FExtraStyle) {
    FIndicatorBrowseBitmap = nullptr;
    FIndicatorEditBitmap = nullptr;
  }
  if (FCloneControls) {
    if (auto* O = dynamic_cast<TFmxObject*>(AComponent)) FCloneControls->Remove(O);
    CloneSourceFreed(AComponent);
  }
  if (IsDestroying()) return;
  if (FSource && AComponent == FSource->Source()) SetBindSource(nullptr);
}

// --- property setters ------------------------------------------------------------------------------

void TqvLayoutGrid::SetReadOnly(bool Value) {
  if (FPanel) FPanel->SetVisible(!Value);
  FReadOnly = Value;
}

void TqvLayoutGrid::SetIndicatorWidth(int32_t Value) {
  if (Value == FIndicatorWidth) return;
  FIndicatorWidth = Value;
  UpdateSelection(false);
}

void TqvLayoutGrid::SetOptions(TqvLayoutGridOptions Value) {
  if (Value == FOptions) return;
  TqvLayoutGridOptions Changed = (Value - FOptions) + (FOptions - Value);
  FOptions = Value;
  if (!(Changed * TqvLayoutGridOptions{cgoIndicator, cgoRowSelect, cgoAlternatingRow}).Empty()) UpdateSelection(false);
}

void TqvLayoutGrid::SetColCount(int32_t Value) {
  Value = std::clamp(Value, 1, 100);
  if (Value == FColCount) return;
  FColCount = Value;
  FColWidth = 0;  // an explicit count switches the automatic count off
  if (LoadAllRecords()) {
    if (HandleAllocated()) {
      AdjustSize();
      RefreshGrid();
    }
  } else {
    AdjustSize();
  }
}

void TqvLayoutGrid::SetRowCount(int32_t Value) {
  Value = std::clamp(Value, 1, 100);
  if (Value == FRowCount) return;
  FRowCount = Value;
  FRowHeight = 0;
  if (LoadAllRecords()) {
    if (HandleAllocated()) {
      AdjustSize();
      RefreshGrid();
    }
  } else {
    AdjustSize();
  }
}

void TqvLayoutGrid::SetOrientation(TqvLayoutGridOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  AdjustSize();
}

void TqvLayoutGrid::SetRowHeight(int32_t Value) {
  Value = std::clamp(Value, 0, 65535);
  if (Value == FRowHeight) return;
  FRowHeight = Value;
  AdjustSize();
}

void TqvLayoutGrid::SetColWidth(int32_t Value) {
  Value = std::clamp(Value, 0, 65535);
  if (Value == FColWidth) return;
  FColWidth = Value;
  AdjustSize();
}

void TqvLayoutGrid::SetWidth(float Value) { TqvScrollBox::SetWidth(Value); }

void TqvLayoutGrid::SetHeight(float Value) { TqvScrollBox::SetHeight(Value); }

void TqvLayoutGrid::Resize() { TqvScrollBox::Resize(); }

void TqvLayoutGrid::DoRemoveObject(TFmxObject* AObject) { TqvScrollBox::DoRemoveObject(AObject); }

// --- layout ---------------------------------------------------------------------------------------

void TqvLayoutGrid::AdjustSize() {
  if (IsLoading()) return;
  UpdateRowColCount();
  UpdateScrollBar();
  UpdateSelection(false);
  ResetBuffers();
}

void TqvLayoutGrid::DoRealign() {
  {
    // The box sizes the bars in pixels and zeroes a hidden one; UpdateScrollBar then sets them
    // back to the records.
    TRestore Guard(FInBarLayout, true);
    TqvScrollBox::DoRealign();
  }
  UpdateScrollBar();
  bool Repaint = false;
  if (!FPaintOptions || !FPaintOptions->SmoothScrolling()) {
    if (FPaintBitmap) {
      // The work bitmap of direct painting only grows.
      if (Width() > FPaintBitmap->Width() || Height() > FPaintBitmap->Height())
        FPaintBitmap->SetSize(static_cast<int>(Round(Width())), static_cast<int>(Round(Height())));
      Repaint = true;
    }
  } else if (SetPaintBitmapSize(false)) {
    if (LoadAllRecords()) ReloadAllBitmaps(false);
    Repaint = true;
  }
  if (Repaint) Invalidate();
  AdjustSize();
}

void TqvLayoutGrid::ContentAddObject(TFmxObject* AObject) {
  TqvScrollBox::ContentAddObject(AObject);
  if (!IsDesigning() || InUpdatingClones) return;
  auto* C = dynamic_cast<TControl*>(AObject);
  if (!C || AObject == this || Is<TqvLayoutPanel>(AObject) || AObject == ImageForIndicator || !FPanel) return;
  if (C->Parent() != this && C->Parent() != Content()) return;
  // A control dropped anywhere on the grid lands on the record panel, at least 20 pixels inside
  // its right and bottom edges.
  C->SetParent(FPanel);
  C->Position()->SetX(qvMin(FPanel->Width() - 20.0f, C->Position()->X()));
  C->Position()->SetY(qvMin(FPanel->Height() - 20.0f, C->Position()->Y()));
}

void TqvLayoutGrid::ContentInsertObject(int Index, TFmxObject* AObject) {
  TqvScrollBox::ContentInsertObject(Index, AObject);
}

// --- streaming --------------------------------------------------------------------------------------

void TqvLayoutGrid::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  if (FPanel) FPanel->GetChildren(Proc, Root);
}

TComponent* TqvLayoutGrid::GetChildParent() { return FPanel ? static_cast<TComponent*>(FPanel) : this; }

}  // namespace qv
