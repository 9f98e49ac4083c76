// The data grid: columns, life cycle, options, look, values and the column streaming of older
// form files.
#include "scrollgrid/qvDataGrid.h"

#include <algorithm>

#include "export/qvExport.h"
#include "foundation/qvColumnStore.h"
#include "platform/bind/BindDBScope.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Math.h"
#include "scrollgrid/qvBindControls.h"
#include "foundation/qvGridSelectColumns.h"
#include "foundation/qvStr.h"
#include "platform/ui/UIUnits.h"
#include "platform/ui/TextLayout.h"

namespace qv {

using namespace fmx;

// --- custom draw and lines ------------------------------------------------------------------------------
void TqvCustomDrawAttributes::Clear() {
  // Resets every attribute to its "not set" value (0 or empty), so that each cell's custom draw
  // starts with nothing set and no value carries over from the cell asked before.
  BackColor = 0;
  FontColor = 0;
  FontStyle = TFontStyles();
  FontFamily.clear();
  FontSize = 0;
}

void TqvGridLineAttributes::Assign(TPersistent* Source) {
  // Only another line-attributes object is copied field by field; any other source goes to
  // TPersistent::Assign. The copy repaints once, even when the values were already equal.
  auto* S = dynamic_cast<TqvGridLineAttributes*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FDataRowLines = S->FDataRowLines;
  FDataColLines = S->FDataColLines;
  FLineColor = S->FLineColor;
  Changed();
}

void TqvGridLineAttributes::SetDataRowLines(bool Value) {
  // An unchanged value returns early, so setting the same value never repaints.
  if (Value == FDataRowLines) return;
  FDataRowLines = Value;
  Changed();
}

void TqvGridLineAttributes::SetDataColLines(bool Value) {
  if (Value == FDataColLines) return;
  FDataColLines = Value;
  Changed();
}

void TqvGridLineAttributes::SetLineColor(TAlphaColor Value) {
  if (Value == FLineColor) return;
  FLineColor = Value;
  Changed();
}

void TqvGridLineAttributes::Changed() {
  // FGrid is nil when the object was made without a grid; then a change is only stored and nothing
  // repaints.
  if (FGrid) FGrid->Invalidate();
}

// --- columns ---------------------------------------------------------------------------------------------------
TqvGridColumn::TqvGridColumn(TComponent* AOwner) : TqvColumnItem(AOwner) { FControlAttributes.Create(this); }

bool TqvGridColumn::UseAdapter(TBaseObjectBindSource*& Adapter) const {
  // The out parameter is cleared first, so a caller sees nil whenever the answer is false,
  // including for a column without a grid.
  Adapter = nullptr;
  return FGrid && FGrid->UseAdapter(Adapter);
}

TField* TqvGridColumn::GetField() const {
  TDataSet* D = FGrid ? FGrid->GetDataSet() : nullptr;
  // Answers nil without a grid, without a data set or for an empty field name; otherwise it
  // answers what FindField gives, which may be nil for an unknown name.
  return D && !FieldName().empty() ? D->FindField(FieldName()) : nullptr;
}

TFmxObject* TqvGridColumn::GetDataGrid() const { return FGrid; }

// This is the position in the grid's column list, hidden columns counted. It is -1 for a column
// that no grid holds.
int32_t TqvGridColumn::GetIndex() const { return FGrid ? FGrid->Columns()->IndexOf(this) : -1; }

void TqvGridColumn::SetIndex(int32_t Value) {
  if (!FGrid) return;
  const int32_t Cur = GetIndex();
  // A column missing from its grid's list, or one that is already at Value, is left alone; a Value
  // outside the list makes Move raise EListError.
  if (Cur < 0 || Value == Cur) return;
  FGrid->Columns()->Move(Cur, Value);
}

void TqvGridColumn::Changed(bool AllItems) {
  if (FGrid) FGrid->ColumnChanged(this, AllItems);
}

TValue TqvGridColumn::GetFieldValue(bool AsText) const {
  if (!FGrid) return TValue();
  // Row -1 stands for the current record. The index passed is the column's place in the list,
  // which is what GetValue and GetDisplayText expect.
  if (AsText) return TValue::From<String>(FGrid->GetDisplayText(GetIndex(), -1));
  return FGrid->GetValue(GetIndex(), -1);
}

int32_t TqvGridColumn::GetCharWidth() const {
  // Without a grid the width of "A" is measured in a default font. For example, FWidth 64 with
  // CharW 8 gives 8, while FWidth 3 with CharW 8 rounds to 0 and is raised to 1.
  const float CharW = FGrid ? FGrid->CanvasWidth(u"A") : qvDataGridCanvasWidth(nullptr, u"A");
  if (CharW <= 0) return 1;
  return std::max<int32_t>(1, static_cast<int32_t>(Round(static_cast<double>(FWidth) / CharW)));
}

TClass TqvGridColumn::EffectiveControl(bool ReadOnly) const {
  // An explicit control type decides first. A custom control column answers the class of its
  // assigned control, or nil when none is set. The pack's checkbox is used when a class of that
  // name is registered.
  switch (ControlType()) {
    case gdctButton:
      return TqvGridButton::StaticClass();
    case gdctImage:
      return TqvImageControl::StaticClass();
    case gdctSwitch:
      return TqvGridSwitch::StaticClass();
    case gdctCheckbox:
      return GetClass(u"TqvCheckbox") ? GetClass(u"TqvCheckbox") : TCheckBox::StaticClass();
    case gdctCustomControl:
      return CustomControl() ? CustomControl()->ClassType() : nullptr;
    default:
      break;
  }
  // Only columns left as default look at their data. A bitmap gets an image control, a boolean
  // gets a checkbox, and every other case falls through to a text control.
  if (ControlType() == gdctAsDefault) {
    if (IsBitmap()) return TqvImageControl::StaticClass();
    if (IsBoolean()) return GetClass(u"TqvCheckbox") ? GetClass(u"TqvCheckbox") : TCheckBox::StaticClass();
  }
  // Text cells: the edit of the pack when it is there, else the platform's.
  if (ReadOnly) return TText::StaticClass();
  return GetClass(u"TqvEdit") ? GetClass(u"TqvEdit") : TEdit::StaticClass();
}

// Clearing frees every column still held, unless it is already being destroyed.
TqvGridColumns::~TqvGridColumns() { Clear(); }

TqvGridColumn* TqvGridColumns::GetColumn(int32_t Index) const {
  // The range check comes before the vector access, so a bad index raises instead of reading past
  // the end.
  if (Index < 0 || Index >= GetCount()) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FItems[static_cast<size_t>(Index)];
}

// Sets the column's back-pointer and clamps the place to 0..Count, so with 3 columns an Index of 7
// appends and -2 inserts first. It runs no layout pass; its callers do.
void TqvGridColumns::Adopt(TqvGridColumn* Column, int32_t Index) {
  Column->FGrid = FGrid;
  Index = std::clamp<int32_t>(Index, 0, GetCount());
  FItems.insert(FItems.begin() + Index, Column);
}

// An unknown column is ignored. Clearing the back-pointer stops the column's Changed from reaching
// the grid.
void TqvGridColumns::Forget(TqvGridColumn* Column) {
  auto It = std::find(FItems.begin(), FItems.end(), Column);
  if (It == FItems.end()) return;
  FItems.erase(It);
  Column->FGrid = nullptr;
}

TqvGridColumn* TqvGridColumns::Add() { return Insert(GetCount()); }

TqvGridColumn* TqvGridColumns::Insert(int32_t Index) {
  // The column is created with the grid as owner, so freeing it elsewhere reaches the grid's
  // Notification.
  auto* C = Create<TqvGridColumn>(FGrid);
  Adopt(C, Index);
  if (FGrid) {
    // A column added from outside the grid's own generation makes the columns designed ones.
    if (!FGrid->FLayoutLock) FGrid->FDefaultColumns = false;
    FGrid->LayoutChanged();
  }
  return C;
}

void TqvGridColumns::Delete(int32_t Index) {
  // An invalid index raises here, before anything is removed. Forget clears the column's
  // back-pointer before Free, so the removal notice that Free sends finds Col->FGrid != this and
  // does nothing more.
  TqvGridColumn* C = GetColumn(Index);
  Forget(C);
  C->Free();
  if (FGrid) FGrid->LayoutChanged();
}

void TqvGridColumns::Clear() {
  if (FItems.empty()) return;
  // The list is swapped out before anything is freed. The removal notices that the freed columns
  // send then find neither a back-pointer nor a listed column.
  std::vector<TqvGridColumn*> Old;
  Old.swap(FItems);
  for (TqvGridColumn* C : Old) {
    C->FGrid = nullptr;
    if (!C->IsDestroying()) C->Free();
  }
  // There is one layout pass for the whole clear, and none while the grid itself is being
  // destroyed.
  if (FGrid && !FGrid->IsDestroying()) FGrid->LayoutChanged();
}

int32_t TqvGridColumns::IndexOf(const TqvGridColumn* Column) const {
  auto It = std::find(FItems.begin(), FItems.end(), Column);
  return It == FItems.end() ? -1 : static_cast<int32_t>(It - FItems.begin());
}

void TqvGridColumns::Move(int32_t FromIndex, int32_t ToIndex) {
  TqvGridColumn* C = GetColumn(FromIndex);
  // The erase comes first and the insert goes to ToIndex in the shortened list: [A,B,C] with
  // Move(0,2) gives [B,C,A].
  GetColumn(ToIndex);  // the target must exist too
  FItems.erase(FItems.begin() + FromIndex);
  FItems.insert(FItems.begin() + ToIndex, C);
  if (FGrid) FGrid->LayoutChanged();
}

std::vector<TqvGridColumn*> TqvGridColumns::VisibleColumns() const {
  std::vector<TqvGridColumn*> R;
  for (TqvGridColumn* C : FItems)
    if (C->Visible()) R.push_back(C);
  return R;
}

// --- the grid: life cycle -------------------------------------------------------------------------------------
TqvDataGrid::TqvDataGrid(TComponent* AOwner) : TqvCustomBaseGrid(AOwner) {
  // The connection is made first because the data link is taken from it. The selected rows ask for
  // the data set through a lambda on each use, so they follow later source changes.
  FConnection.Create(this, this);
  FDataLink = FConnection->DataLink();
  FColumns.Create(this);
  FSelectedRows.Create([this] { return GetDataSet(); });
  FLineAttributes.Create(this);
  FCustomDraw.Create();
  FTitleFont.Create();
  FSelectedRows->OnChange = [this] { Invalidate(); };
  SetWidth(320);
  SetHeight(200);
  // The options reach the base grid before the first size pass.
  ApplyOptionsToBase();
  UpdateGridSize();
}

// The sub-objects go in the reverse order of their making; the link last, after the columns.
TqvDataGrid::~TqvDataGrid() = default;

// csDestroying is set first, so the column clear and the removal notices below skip their layout
// passes.
void TqvDataGrid::BeforeDestruction() {
  // The columns are the grid's own components: let go of them while the grid is whole.
  SetComponentState(csDestroying, true);
  // Cell editors that outlive the grid get their own key handlers back.
  for (auto& H : FHookedEditors) {
    // Each hooked editor gets back the key handler it had before the grid hooked it.
    TStyledControl* Editor = H->Editor;
    Editor->OnKeyDown = H->Previous;
    // Not the grid's to free: take it out of the grid (it may sit in the grid's content).
    for (TFmxObject* P = Editor->Parent(); P; P = P->Parent())
      if (P == this) {
        // The editor is only taken out when the grid is one of its ancestors; the walk up the
        // parents stops at the first match.
        Editor->SetParent(nullptr);
        break;
      }
  }
  FHookedEditors.clear();
  FCellControl = nullptr;
  // The link and the connection let go of the source before the columns are freed, and the base
  // grid's teardown comes last.
  FDataLink->SetDataSource(nullptr);
  FConnection->Detach();
  FColumns->Clear();
  TqvCustomBaseGrid::BeforeDestruction();
}

// One layout pass runs after loading, once every streamed property is set.
void TqvDataGrid::Loaded() {
  TqvCustomBaseGrid::Loaded();
  LayoutChanged();
}

void TqvDataGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TqvCustomBaseGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // When the grid's own source is freed, the connection drops it, except while the grid is going
  // away.
  if (FConnection && AComponent == FConnection->Source() && !IsDestroying()) FConnection->SetSource(nullptr);
  // Hook entries for a freed editor are dropped, so no entry keeps pointing at it.
  std::erase_if(FHookedEditors, [AComponent](const auto& H) { return H->Editor == AComponent; });
  // A column of this grid that is freed from elsewhere is removed from the list and the layout is
  // redone.
  if (auto* Col = dynamic_cast<TqvGridColumn*>(AComponent))
    if (Col->FGrid == this) {
      FColumns->Forget(Col);
      if (!IsDestroying()) LayoutChanged();
    }
}

// --- data source ---------------------------------------------------------------------------------------------------
void TqvDataGrid::SetDataSource(TBaseLinkingBindSource* Value) {
  // Setting the current source again keeps the selection. A new source clears the bookmarks first,
  // since they belong to the old data.
  if (Value == GetDataSource()) return;
  FSelectedRows->Clear();
  FConnection->SetSource(Value);
  LayoutChanged();
}

TDataSet* TqvDataGrid::GetDataSet() const { return FDataLink->DataSet(); }

bool TqvDataGrid::UseAdapter(TBaseObjectBindSource*& Source) const {
  Source = FConnection ? FConnection->ObjectSource() : nullptr;
  return Source != nullptr;
}

bool TqvDataGrid::IsDataActive() const { return FConnection && FConnection->Active(); }

// Answers nil for an index outside 0..FieldCount-1 or when there is no data set.
TField* TqvDataGrid::GetFields(int32_t Index) const {
  TDataSet* D = GetDataSet();
  if (!D || Index < 0 || Index >= D->FieldCount()) return nullptr;
  return D->Fields()->Fields(Index);
}

int32_t TqvDataGrid::FieldCount() const {
  TDataSet* D = GetDataSet();
  return D ? D->FieldCount() : 0;
}

// --- columns -------------------------------------------------------------------------------------------------------
TqvGridColumn* TqvDataGrid::ColumnByName(const String& Name) const {
  // A linear search: when two columns share a field name, the earlier one is answered.
  for (int32_t I = 0; I < FColumns->GetCount(); ++I)
    if (qvEqualStr(FColumns->GetColumn(I)->FieldName(), Name)) return FColumns->GetColumn(I);
  return nullptr;
}

void TqvDataGrid::CreateDefaultGridColumns(bool AStored) {
  {
    // While the lock is set, Add leaves FDefaultColumns alone and ColumnChanged ignores the
    // columns being set up. TRestore puts the old value back when the block ends.
    TRestore Lock(FLayoutLock, true);
    FColumns->Clear();
    std::vector<TqvSourceField> Fields = FConnection->Fields();
    // Hidden fields and members get no column.
    std::erase_if(Fields, [](const TqvSourceField& F) { return !F.Visible; });
    // A data set's field gives its column the alignment itself; a member's is set here.
    const bool Members = FConnection->IsObjectSource();
    const double CharW = CanvasWidth(u"A");
    for (const TqvSourceField& F : Fields) {
      TqvGridColumn* C = FColumns->Add();
      C->SetIsStored(AStored);
      C->FFieldName = F.Name;
      C->FTitle = F.DisplayLabel;
      // The title must fit too.
      const double W = std::max(CharW * (F.DisplayWidth + 1), static_cast<double>(CanvasWidth(F.DisplayLabel)) + 6);
      C->FWidth = static_cast<int32_t>(Round(W));
      // Only object-source members with a non-left alignment get one here; cvAlignment marks it as
      // set on the column.
      if (Members && F.Alignment != taLeftJustify) {
        C->FAlignment = F.Alignment;
        C->FAssignedValues += TqvColumnItem::cvAlignment;
      }
    }
    // Stored columns count as designed; unstored ones as generated.
    FDefaultColumns = !AStored;
  }
  // Naming and layout run after the lock is released.
  UpdateColumnNames(String());
  LayoutChanged();
}

int32_t TqvDataGrid::GridColOf(const TqvGridColumn* Column) const {
  // Grid columns start after the fixed ones, and hidden items take none. With FixedCols 1 and
  // items [A, hidden B, C], A is 1, C is 2 and B is -1.
  int32_t G = FixedCols();
  for (TqvGridColumn* C : FColumns->FItems) {
    if (!C->Visible()) continue;
    if (C == Column) return G;
    ++G;
  }
  return -1;
}

TqvGridColumn* TqvDataGrid::ColumnOfGridCol(int32_t ACol) const {
  int32_t G = FixedCols();
  // A grid column in the fixed area, or past the last visible item, maps to nil.
  if (ACol < G) return nullptr;
  for (TqvGridColumn* C : FColumns->FItems) {
    if (!C->Visible()) continue;
    if (G == ACol) return C;
    ++G;
  }
  return nullptr;
}

void TqvDataGrid::UpdateColumnNames(const String& OldName) {
  TComponent* NameComp = GetNameComponent();
  const String Base = NameComp ? NameComp->Name() : String();
  for (TqvGridColumn* C : FColumns->FItems) {
    // Without a name on the name component, every column keeps its current name.
    if (Base.empty()) continue;
    // Letters, digits and underscores of the field name make the rest of the name.
    String Suffix;
    for (Char Ch : C->FieldName())
      if ((Ch >= u'A' && Ch <= u'Z') || (Ch >= u'a' && Ch <= u'z') || (Ch >= u'0' && Ch <= u'9') || Ch == u'_')
        Suffix += Ch;
    // A grid named Grid1 with the field "Order Id" gives Grid1OrderId. A field with no such
    // characters gives Grid1Column.
    String Name = Base + (Suffix.empty() ? String(u"Column") : Suffix);
    // Unique among the grid's components.
    String Try = Name;
    // A name held by another component gets 2, 3 and so on appended until it is free. A name held
    // by the column itself counts as free.
    for (int N = 2; FindComponent(Try) && FindComponent(Try) != C; ++N) Try = Name + IntToStr(N);
    if (C->Name() != Try) C->SetName(Try);
  }
  (void)OldName;
}

void TqvDataGrid::SetName(const String& NewName) {
  const String Old = Name();
  TqvCustomBaseGrid::SetName(NewName);
  // The columns are renamed only when the grid's name really changes.
  if (Old != NewName) UpdateColumnNames(Old);
}

void TqvDataGrid::ColumnChanged(TqvGridColumn* Column, bool AllItems) {
  // Changes made under the layout lock or during destruction are ignored.
  if (FLayoutLock || IsDestroying()) return;
  if (AllItems) {
    LayoutChanged();
    return;
  }
  const int32_t G = GridColOf(Column);
  // A stored width that differs from the grid's width for that column needs a full layout. A
  // hidden column or any other change only repaints.
  if (G >= 0 && G < ColCount() && Column->StoredWidth() != static_cast<int32_t>(ColWidths(G))) {
    LayoutChanged();
    return;
  }
  Invalidate();
}

// Older form files keep the columns as a collection under "StreamColumns"; the grid writes the
// same format, so that the columns travel with the grid (and with a drop-down that holds one).
void TqvDataGrid::DefineProperties(TFiler* Filer) {
  TqvCustomBaseGrid::DefineProperties(Filer);
  bool Has = false;
  // The property is written only when at least one column is stored; reading always goes through
  // ReadColumns.
  for (TqvGridColumn* C : FColumns->FItems) Has = Has || C->IsStored();
  Filer->DefineProperty(
      u"StreamColumns", [this](TReader* R) { ReadColumns(R); }, [this](TWriter* W) { WriteColumns(W); }, Has);
}

void TqvDataGrid::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // A cell editor shown in the grid belongs to its own owner's form file.
  TqvCustomBaseGrid::GetChildren(
      [this, &Proc](TComponent* Child) {
        // Hooked editors are left out, so the grid's form file never writes them as its children.
        for (const auto& H : FHookedEditors)
          if (H->Editor == Child) return;
        Proc(Child);
      },
      Root);
}

void TqvDataGrid::ReadColumns(TReader* Reader) {
  // The columns are read into a temporary collection owned by the grid, then copied onto new
  // column items.
  TqvGridCollection Coll;
  Coll.SetOwner(this);
  Reader->ReadValue();
  Reader->ReadCollection(&Coll);
  {
    TRestore Lock(FLayoutLock, true);
    FColumns->Clear();
    for (int I = 0; I < Coll.Count(); ++I) {
      TqvGridCollectionItem* S = Coll.Column(I);
      TqvGridColumn* C = FColumns->Add();
      LoadColumnProperties(*S, *C);
      // A zero color is skipped, so the new column keeps its own color.
      if (S->Color() != 0) C->SetColor(S->Color());
      C->SetVisible(S->Visible());
      C->ControlAttributes()->Assign(S->ControlAttributes());
      C->ValidationPictureMask()->Assign(S->ValidationPictureMask());
      C->ValidationRegexMask()->Assign(S->ValidationRegexMask());
    }
  }
  // Columns read from a form file count as designed.
  FDefaultColumns = false;
  UpdateColumnNames(String());
  LayoutChanged();
}

void TqvDataGrid::WriteColumns(TWriter* Writer) {
  TqvGridCollection Coll;
  Coll.SetOwner(this);
  for (TqvGridColumn* C : FColumns->FItems) {
    // Generated columns that are not stored are left out of the written collection.
    if (!C->IsStored()) continue;
    TqvGridCollectionItem* D = Coll.AddColumn();
    StoreColumnProperties(*C, *D);
    D->SetColor(C->Color());
    D->SetVisible(C->Visible());
    D->ControlAttributes()->Assign(C->ControlAttributes());
    D->ValidationPictureMask()->Assign(C->ValidationPictureMask());
    D->ValidationRegexMask()->Assign(C->ValidationRegexMask());
  }
  Writer->WriteCollection(&Coll);
}

// --- look ------------------------------------------------------------------------------------------------------------
void TqvDataGrid::SetOptions(TqvDataGridOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  ApplyOptionsToBase();
  // Turning multi-select off drops any selected rows.
  if (!Value.Contains(TqvDataGridOption::dgoMultiSelect)) FSelectedRows->Clear();
  LayoutChanged();
}

void TqvDataGrid::ApplyOptionsToBase() {
  // The base options start from their current set, so base options that no data-grid option maps
  // to are kept as they are.
  TGridOptions B = BaseOptions();
  auto Put = [&B](TGridOption O, bool On) {
    if (On) B += O;
    else B -= O;
  };
  Put(TGridOption::goRowSelect, FOptions.Contains(TqvDataGridOption::dgoRowSelect));
  Put(TGridOption::goColSizing, FOptions.Contains(TqvDataGridOption::dgoColumnResize));
  Put(TGridOption::goVertLine, FOptions.Contains(TqvDataGridOption::dgoColLines));
  Put(TGridOption::goHorzLine, FOptions.Contains(TqvDataGridOption::dgoRowLines));
  Put(TGridOption::goTabs, FOptions.Contains(TqvDataGridOption::dgoTabs));
  Put(TGridOption::goEditing, FOptions.Contains(TqvDataGridOption::dgoEditing));
  Put(TGridOption::goAlwaysShowEditor, FOptions.Contains(TqvDataGridOption::dgoAlwaysShowEditor));
  // Rows are records: the grid's own range selection does not apply.
  Put(TGridOption::goRangeSelect, false);
  // The base grid is only told when the mapped set differs from its current one.
  if (B != BaseOptions()) TqvCustomBaseGrid::SetOptions(B);
}

void TqvDataGrid::SetHeightRow(int32_t Value) {
  // Heights below 1 are raised to 1, so 0 gives 1.
  if (Value < 1) Value = 1;
  if (Value == DefaultRowHeight()) return;
  SetDefaultRowHeight(Value);
  LayoutChanged();
}

void TqvDataGrid::SetTitleAlign(TTextAlign Value) {
  if (Value == FTitleAlign) return;
  FTitleAlign = Value;
  Invalidate();
}

void TqvDataGrid::SetSelectionColor(TAlphaColor Value) {
  if (Value == FSelectionColor) return;
  FSelectionColor = Value;
  Invalidate();
}

float TqvDataGrid::CanvasWidth(const String& Text) const { return TextMeasurer().TextWidth(*Font(), Text); }

TqvCustomDrawAttributes* TqvDataGrid::PerformCustomDrawForCell(TqvGridColumn* Column, int32_t ARow, TCanvas* ACanvas) {
  // The same attributes object serves every cell and is cleared before each call; a caller must
  // read it before asking for the next cell.
  FCustomDraw->Clear();
  if (OnCustomDrawCell) OnCustomDrawCell(this, Column, ARow, FCustomDraw);
  return FCustomDraw;
}

void TqvDataGrid::SetDisableGridUpdates(bool Value) {
  if (Value == FDisableGridUpdates) return;
  FDisableGridUpdates = Value;
  // A real change runs a layout pass.
  LayoutChanged();
}

TBindingsList* TqvDataGrid::FindBindingsList() { return qvFindBindingsList(this); }

void TqvDataGrid::ApplyStyle() {
  TqvCustomBaseGrid::ApplyStyle();
  LayoutChanged();
}

void TqvDataGrid::Resize() {
  TqvCustomBaseGrid::Resize();
  LayoutChanged();
}

void TqvDataGrid::DoRealign() {
  {
    // The scroll box lays the bar out in pixels and zeroes a hidden one: no move of the user's,
    // so the records stay; the bar is then set back to the window's place.
    TRestore Guard(FSettingBar, true);
    TqvCustomBaseGrid::DoRealign();
    // The scroll box knows nothing of the columns: the horizontal bar is shown and ranged by them.
    UpdateScrollRange();
  }
  // The content part takes its size for new bounds only here: the rows that fit follow it.
  FitRowsToClient();
  // The bar is set after the guard is released and after the rows are fitted, so it reflects the
  // window the new size gives.
  UpdateScrollBar();
}

void TqvDataGrid::ColWidthsChanged() {
  // A column sized with the mouse keeps its width (the grid's own layout passes set the widths
  // from the columns, not the other way round).
  if (!FLayoutLock)
    for (int32_t G = FixedCols(); G < ColCount(); ++G)
      if (TqvGridColumn* C = ColumnOfGridCol(G)) {
        // For example, a dragged width of 64.6 becomes 65 and is marked as assigned through
        // cvWidth.
        const int32_t W = static_cast<int32_t>(Round(ColWidths(G)));
        if (W != C->StoredWidth()) {
          C->FWidth = W;
          C->FAssignedValues += TqvColumnItem::cvWidth;
        }
      }
  TqvCustomBaseGrid::ColWidthsChanged();
}

// --- values ------------------------------------------------------------------------------------------------------------
TValue TqvDataGrid::GetValue(const String& FieldName, int32_t ARow) const {
  if (!IsDataActive()) return TValue();
  // Row -1 is the current record's slot. For a window of 10 slots, a row of 10 or more answers
  // empty.
  if (ARow == -1) ARow = ActiveSlot();
  if (ARow < 0 || ARow >= WindowCount()) return TValue();
  return SlotValue(FieldName, ARow);
}

TValue TqvDataGrid::SlotValue(const String& FieldName, int32_t Slot) const {
  return FConnection->SlotValue(FieldName, Slot, TFieldValueForm::fvTyped);
}

TValue TqvDataGrid::GetValue(int32_t ACol, int32_t ARow) const {
  // ACol indexes the column list, with hidden columns counted and fixed grid columns not, which is
  // unlike the grid column numbers of GridColOf.
  if (ACol < 0 || ACol >= FColumns->GetCount()) return TValue();
  return GetValue(FColumns->GetColumn(ACol)->FieldName(), ARow);
}

String TqvDataGrid::GetDisplayText(int32_t ACol, int32_t ARow) const {
  if (ACol < 0 || ACol >= FColumns->GetCount() || !IsDataActive()) return String();
  TqvGridColumn* C = FColumns->GetColumn(ACol);
  if (ARow == -1) ARow = ActiveSlot();
  return FConnection->SlotDisplayText(C->FieldName(), ARow, C->DisplayFormat());
}

// --- export hooks ----------------------------------------------------------------------------------------------------------
void TqvDataGrid::DoExportColumn(TObject* Sender, TqvGridColumn* Column, bool& Include) {
  // Each hook only forwards to its event when one is assigned.
  if (OnExportColumn) OnExportColumn(Sender, Column, Include);
}

void TqvDataGrid::DoExportSYLKFormat(TObject* Sender, TqvGridColumn* Column, String& Picture) {}

void TqvDataGrid::DoExportFormat(TObject* Sender, TqvGridColumn* Column, String& Text) {
  if (OnExportFormat) OnExportFormat(Sender, Column, Text);
}

// --- unit routines -----------------------------------------------------------------------------------------------------------
bool qvDataGridWritesColumnAlignment(TFmxObject* Grid) {
  auto* G = dynamic_cast<TqvDataGrid*>(Grid);
  // Answers false for anything that is not a data grid.
  return G && G->WriteColumnAlignmentToField();
}

float qvDataGridCanvasWidth(TFmxObject* Grid, const String& Text) {
  if (auto* G = dynamic_cast<TqvDataGrid*>(Grid)) return G->CanvasWidth(Text);
  // Without a data grid, the text is measured in a default-constructed font.
  TFont Font;
  return TextMeasurer().TextWidth(Font, Text);
}

// Start-up: the grid's classes can be created by name (form files, clones).
QV_UNIT(
    Unit_qvDataGrid, {&Unit_UI},
    [] {
      // The registered classes can then be created by name when forms are read.
      RegisterClasses({TqvDataGrid::StaticClass(), TqvGridColumn::StaticClass(), TqvImageControl::StaticClass(),
                       TqvGridButton::StaticClass(), TqvGridSwitch::StaticClass(),
                       TqvGridSelectColumnsForm::StaticClass()});
    },
    nullptr)

QV_REGISTER_CLASS_NOPROPS(TqvCustomDrawAttributes)
QV_REGISTER_CLASS(TqvGridLineAttributes, [](auto& C) {
  // The defaults match the fields' initial values in the class: both line kinds on and the same
  // line color.
  C.Prop(u"DataRowLines", &TqvGridLineAttributes::DataRowLines, &TqvGridLineAttributes::SetDataRowLines).Default(true);
  C.Prop(u"DataColLines", &TqvGridLineAttributes::DataColLines, &TqvGridLineAttributes::SetDataColLines).Default(true);
  C.Prop(u"LineColor", &TqvGridLineAttributes::LineColor, &TqvGridLineAttributes::SetLineColor)
      .Default(static_cast<int64_t>(0xFFD0D0D0))
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule);
})
QV_REGISTER_CLASS(TqvGridColumn, [](auto& C) {
  C.Prop(u"ControlAttributes", &TqvGridColumn::ControlAttributes, &TqvGridColumn::SetControlAttributes);
})
QV_REGISTER_CLASS(TqvDataGrid, [](auto& C) {
  C.Prop(u"DataSource", &TqvDataGrid::GetDataSource, &TqvDataGrid::SetDataSource);
  // The default matches FOptions' initial value, DefaultOptions().
  C.Prop(u"Options", &TqvDataGrid::Options, &TqvDataGrid::SetOptions).Default(TqvDataGrid::DefaultOptions());
  C.Prop(u"LineAttributes", &TqvDataGrid::LineAttributes, &TqvDataGrid::SetLineAttributes);
  C.Prop(u"ExportOptions", &TqvDataGrid::ExportOptions, &TqvDataGrid::SetExportOptions);
  C.Prop(u"HeightRow", &TqvDataGrid::HeightRow, &TqvDataGrid::SetHeightRow).Default(21);
  C.Prop(u"TitleFont", &TqvDataGrid::TitleFont, &TqvDataGrid::SetTitleFont);
  C.Prop(u"TitleAlign", &TqvDataGrid::GetTitleAlign, &TqvDataGrid::SetTitleAlign).Default(TTextAlign::Leading);
  // The default matches FSelectionColor's initial value.
  C.Prop(u"SelectionColor", &TqvDataGrid::SelectionColor, &TqvDataGrid::SetSelectionColor)
      .Default(static_cast<int64_t>(0xFF3399FF))
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule);
  C.Prop(u"WriteColumnAlignmentToField", &TqvDataGrid::WriteColumnAlignmentToField,
         &TqvDataGrid::SetWriteColumnAlignmentToField)
      .Default(false);
})

}  // namespace qv
