// The lookup combo edit (TqvLookupComboEdit): a data-aware combo edit that fills a field with the
// key of a record picked from a lookup source and shows that record's display text. The records
// come from LookupSource through the drop-down grid (TqvLookupComboListBox), which is the only
// reader of the source. Two modes: over a data-set bind source lookups use the data set's Locate
// (exact and case-sensitive for keys, partial and case-blind for type-ahead); over an object
// bind source they scan the adapter's items ignoring case and move its ItemIndex.
//
// The user picks a record by typing (type-ahead completes the display text), with the
// navigation keys, in the drop-down grid shown in a popup under the edit (desktop devices), or
// in the lookup dialog (mobile devices, or when LookupOptions ask for it). LookupValue is the
// value the binding framework reads and writes under the observable member "LookupValue".
//
// Sources: qvLookupComboEdit.cpp (life cycle, properties, lookup value, streaming, unit),
// qvLookupComboEditDropDown.cpp (drop-down grid, popup, dialog), qvLookupComboEditKeys.cpp
// (keys, type-ahead, focus).
#pragma once

#include "lookup/qvLinkProxy.h"
#include "pickers/qvPickers.h"
#include "platform/rtl/ComponentRef.h"
#include "foundation/qvComboEdit.h"
#include "scrollgrid/qvDataGrid.h"
#include "lookup/qvLookupDialog.h"
#include "platform/ui/Popup.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

class TqvLookupComboEdit;

// The drop-down grid: a data grid over the combo's lookup source, in the combo's popup.
class TqvLookupComboListBox : public TqvDataGrid {
  QV_CLASS(TqvLookupComboListBox, TqvDataGrid)
  explicit TqvLookupComboListBox(fmx::TComponent* AOwner);

  // The current record's index from 0 (-1 without records), and moving there.
  int32_t ItemIndex() const { return GetItemIndex(); }
  void SetItemIndex(int32_t Value);
  int32_t GetItemIndex() const { return GetDataRecNo(); }
  // The number of records.
  int32_t Count() const { return GetCount(); }
  int32_t GetCount() const { return DataCount(); }
  TqvLookupComboEdit* ComboEdit() const { return FComboEdit; }

  // Binding observers of the grid live on its combo.
  fmx::TObservers* GetObservers() override;
  fmx::TComponent* GetNameComponent() override;
  int32_t GetRowPadding() override { return 2; }
  void MouseUp(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void MouseDownForData(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void KeyDown(fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift) override;
  void LinkActive(bool Value) override;
  // The columns are read from older form files but never written: the combo's columns come
  // from its lookup source or its own designed settings.
  void DefineProperties(fmx::TFiler* Filer) override;
  // Takes the clicked row into the combo (when the point is on the grid) and closes the popup.
  void MouseClose(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y);

  // What the combo's drop-down sizing reads of the grid.
  int32_t CurrentRow() const { return Row(); }
  float RowHeight(int32_t Index) { return RowHeights(Index); }
  // The total width of the columns with their grid lines.
  float ColumnsExtent();
  void RefreshSelection() { UpdateSelection(false); }

 protected:
  // A realignment of the scroll box puts its bar back to the top; the bar of this grid counts
  // records, so that must not move the lookup source (the bar is set from the records after).
  void DoRealign() override;
  void VScrollChange(fmx::TObject* Sender) override;

 private:
  friend class TqvLookupComboEdit;
  bool FRealigningGrid = false;
  // The popup that holds the grid, when it is open.
  fmx::TPopup* OpenPopup() const;
  TqvLookupComboEdit* FComboEdit = nullptr;
};

class TqvLookupComboEdit : public TqvComboEditBase, public IqvLookupDialogHost {
  QV_CLASS(TqvLookupComboEdit, TqvComboEditBase)
  explicit TqvLookupComboEdit(fmx::TComponent* AOwner);
  ~TqvLookupComboEdit() override;
  void BeforeDestruction() override;

  // --- lookup --------------------------------------------------------------------------------------
  fmx::TBaseLinkingBindSource* GetLookupBindSource() const;
  void SetLookupBindSource(fmx::TBaseLinkingBindSource* Value);
  fmx::TBaseLinkingBindSource* LookupSource() const { return GetLookupBindSource(); }
  void SetLookupSource(fmx::TBaseLinkingBindSource* Value) { SetLookupBindSource(Value); }
  const String& LookupField() const { return FLookupField; }
  void SetLookupField(const String& Value) { FLookupField = Value; }
  const String& LookupValue() const { return FLookupValue; }
  // Stores the value and shows the display text of its record (empty when none holds it).
  void SetLookupValue(const String& Value);
  // The display text of the record whose lookup field holds Value, or empty. In data-set mode
  // the data set stays on the found record.
  String GetDisplayText(const String& Value);
  // Empties LookupValue as an edit: through the edit link when bound.
  void ClearLookup();
  // Saves text and value (Escape brings them back), sorts and positions the lookup source.
  void PrepareLookup();
  // Moves the lookup source to the record of LookupValue.
  void UpdateLookupSourcePosition();
  // Moves the lookup source to the first record whose FieldName starts with Text (data set,
  // ignoring case) or contains it (adapter, ignoring case); answers whether one was found.
  virtual bool LocateInListBox(const String& FieldName, const String& Text);
  bool ShowMatchText() const { return FShowMatchText; }
  void SetShowMatchText(bool Value) { FShowMatchText = Value; }
  bool SortByDisplay() const { return FSortByDisplay; }
  void SetSortByDisplay(bool Value) { FSortByDisplay = Value; }
  bool AllowClear() const { return FAllowClear; }
  void SetAllowClear(bool Value) { FAllowClear = Value; }
  // Only while set does SetLookupValue do nothing (type-ahead writing the text).
  bool SkipDataChange = false;

  // --- drop-down -------------------------------------------------------------------------------------
  TqvLookupComboListBox* DropDownGrid() const { return FListBox; }
  TqvLookupComboListBox* ListBox() const { return FListBox; }
  // Replaces the grid (freeing the old one); the new grid is not put into the popup.
  void SetListBox(TqvLookupComboListBox* Value);
  TqvGridColumns* GetColumns() const;
  TqvGridColumns* DropDownColumns() const { return GetColumns(); }
  fmx::TPopup* Popup() const { return FPopup; }
  int32_t DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int32_t Value) { FDropDownCount = Value; }
  int32_t DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int32_t Value) { FDropDownWidth = Value; }
  TqvDropDownKind DropDownKind() const { return FDropDownKind; }
  void SetDropDownKind(TqvDropDownKind Value) { FDropDownKind = Value; }
  float ItemHeight() const { return FItemHeight; }
  void SetItemHeight(float Value);
  String GetListBoxResource() const;
  void SetListBoxResource(const String& Value);
  TqvLookupOptions* LookupOptions() const { return FLookupOptions.Get(); }
  void SetLookupOptions(TqvLookupOptions* Value) { FLookupOptions->Assign(Value); }
  bool DroppedDown() const { return FDroppedDown; }
  bool IsDroppedDown() override { return FDroppedDown; }
  // Opens the popup (desktop) or the lookup dialog.
  void DropDown() override;
  // Closes the popup.
  void CloseUp();
  // The popup has closed (also the dialog): DroppedDown False, text selected, OnClosePopup.
  void DoClosePopup(fmx::TObject* Sender);
  virtual bool UseDialog();
  void OpenLookupForm(fmx::TObject* Sender);
  fmx::TCustomForm* LookupForm() const { return FLookupForm; }
  void SetLookupForm(fmx::TCustomForm* Value) { FLookupForm = Value; }

  // --- items -----------------------------------------------------------------------------------------
  fmx::TStrings* Items() const { return FItems.Get(); }
  void SetItems(fmx::TStrings* Value) { FItems->Assign(Value); }
  int32_t GetItemIndex() const { return FListBox ? FListBox->GetItemIndex() : -1; }
  int32_t ItemIndex() const { return GetItemIndex(); }
  void SetItemIndex(int32_t Value);
  int32_t GetCount() const { return FListBox ? FListBox->GetCount() : 0; }
  int32_t Count() const { return GetCount(); }
  void Clear() {}

  fmx::IPtr<fmx::IEditLinkObserver> EditLink() const { return FEditLink; }
  // Without its background part (a clone painted over a cell of a grid).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // --- overrides -------------------------------------------------------------------------------------
  void SetText(const String& Value) override;
  void Loaded() override;
  void SetName(const String& NewName) override;
  void DefineProperties(fmx::TFiler* Filer) override;
  void GetChildren(const fmx::TGetChildProc& Proc, fmx::TComponent* Root) override;
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
  void DoEnter() override;
  void DoExit() override;
  TqvGridKeyAction EvaluateKeyInGrid(Word Key, Char& KeyChar, TShiftState Shift) override;
  bool GetInputSupport() override;
  String GetDefaultStyleLookupName() override { return TqvComboEditBase::GetDefaultStyleLookupName(); }
  // For a reader's create-component event: the drop-down grid for the class TqvDataGrid.
  void CreateComponent(fmx::TReader* Reader, fmx::TClass ComponentClass, fmx::TComponent*& Component);
  void ReadColumns(fmx::TReader* Reader);
  void WriteColumns(fmx::TWriter* Writer);

  fmx::TNotifyEvent OnBeforeDropDown;
  fmx::TNotifyEvent OnClosePopup;
  fmx::TNotifyEvent OnPopup;
  TqvCloseDialogEvent OnCloseDialog;

  // --- the lookup dialog's host -----------------------------------------------------------------------
  fmx::TStyledControl* LookupHostControl() override { return this; }
  TqvDataGrid* LookupHostGrid() override { return FListBox; }
  TqvLookupOptions* LookupHostOptions() override { return FLookupOptions.Get(); }
  const TqvCloseDialogEvent& LookupHostCloseDialogEvent() override { return OnCloseDialog; }
  void LookupHostSetForm(fmx::TCustomForm* Form) override { FLookupForm = Form; }
  void LookupHostAccept() override;
  void LookupHostClosed() override { DoClosePopup(this); }

 protected:
  friend class TqvLookupComboListBox;
  void ApplyStyle() override;
  void DoRealign() override;
  virtual TqvLookupComboListBox* CreateListBox();
  // After every text set by a program (a hook for descendants).
  virtual void UpdateItemIndex() {}
  // Takes the grid's current row as a click does (bound: through the edit link).
  void TakeCurrentRow(bool Formatted);
  // The grid's value of a field at its current row, as text.
  String CurrentValue(const String& FieldName) const;
  // The first column's field name (empty without columns).
  String FirstFieldName() const;
  // The adapter's item whose FieldName equals Value ignoring case (-1 when none).
  int32_t FindAdapterItem(const String& FieldName, const String& Value) const;

 private:
  void BuildPopupListBox();
  void UpdateGridHeight(float& H, const fmx::TRectF& M, int32_t Rows);
  void DoItemsChanged(fmx::TObject*) {}
  void Typing(fmx::TObject*) {}
  fmx::TObservers* ComboObservers() { return Observers(); }
  bool EditLinkActive();

  // The keys (qvLookupComboEditKeys.cpp): what a key stands for, and the steps it runs.
  enum class TKeyAction { Restore, Erase, Delete, Take, Navigate, DropDown, Type };
  static TKeyAction KeyAction(fmx::Word Key, fmx::TShiftState Shift);
  // The text the edit would hold after the key (Ch the typed character, 8 for Backspace).
  String NewTextProc(fmx::Word Key, fmx::Char Ch);
  // Escape: the text and value of the moment the drop-down opened or the combo got the focus.
  void RestoreChoice();
  // Backspace, Delete and the type-ahead; true when the key ends there.
  bool EditingKey(TKeyAction Action, fmx::Word& Key, fmx::Char KeyChar);
  void ShrinkTypedPart(fmx::Word& Key);
  // Completes the text from the first record that starts with the new text; false when none does.
  bool TypeAhead(fmx::Word Key, fmx::Char Ch);
  // The edit base's handling, then the drop-down keys and the grid's.
  void ListKey(TKeyAction Action, fmx::Word& Key, fmx::Char& KeyChar, fmx::TShiftState Shift);
  void ToggleDropDown();
  void TakeRowOnEnter();
  void TakeNavigatedRow();

  fmx::TComponentRef<fmx::TCustomForm> FLookupForm{this};
  int32_t FDropDownCount = 8;
  fmx::TComponentRef<fmx::TPopup> FPopup{this};
  fmx::TComponentRef<TqvLookupComboListBox> FListBox{this};
  fmx::TPlacement FPlacement = fmx::TPlacement::Bottom;
  fmx::TOwned<fmx::TStringList> FItems;
  float FItemHeight = 0;
  bool FDroppedDown = false;
  String FLookupField;
  String FLookupValue;
  fmx::IPtr<fmx::IEditLinkObserver> FEditLink;
  bool FShowMatchText = false;
  bool FSortByDisplay = true;
  String FOrigText, FOrigLookupValue;
  String FOrigEnterText, FOrigEnterLookupValue;
  bool FAllowClear = false;
  int32_t FDropDownWidth = 0;
  fmx::TOwned<TqvLookupOptions> FLookupOptions;
  fmx::TOwned<fmx::TAniIndicator> FLookupAni;
  fmx::IPtr<IqvFMXPickerService> FPickerService;
  TqvDropDownKind FDropDownKind = ddkCustom;
  bool FRealigning = false;
  bool FTransparent = false;
};

fmx::TUnit& Unit_qvLookupComboEdit();

}  // namespace qv
