// The record view panel: a scroll box that shows the current record of a bind source as one
// label and one editor per item. Items describe the fields (title, width, control kind, masks,
// read-only state); the panel generates each item's editor once, binds it to its field with a
// fill-control-to-field link of its own, and lays labels and editors out vertically (labels in a
// right-aligned column) or horizontally (label-over-editor cells flowing in rows). A recreate
// pass makes the labels and editors anew; a refresh pass only measures and moves them.
#pragma once

#include <map>
#include <set>
#include <memory>
#include <vector>

#include "platform/bind/BindComponents.h"
#include "platform/bind/BindNavigatorIntf.h"
#include "platform/data/DB.h"
#include "foundation/qvColumnTypes.h"
#include "foundation/qvTypes.h"
#include "platform/rtl/Filer.h"
#include "foundation/qvDataGridControls.h"
#include "scrollgrid/qvViewSource.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

class TqvRecordViewPanel;
class TqvDataGridController;
class TqvGridCollection;

// --- settings ----------------------------------------------------------------------------------
class TqvHorzEditSpacing : public TPersistent {
  QV_CLASS(TqvHorzEditSpacing, TPersistent)
  int32_t BetweenLabelEdit() const { return FBetweenLabelEdit; }
  void SetBetweenLabelEdit(int32_t Value) { FBetweenLabelEdit = Value; }
  int32_t BetweenEditsInRow() const { return FBetweenEditsInRow; }
  void SetBetweenEditsInRow(int32_t Value) { FBetweenEditsInRow = Value; }
  int32_t BetweenRow() const { return FBetweenRow; }
  void SetBetweenRow(int32_t Value) { FBetweenRow = Value; }
  int32_t LabelIndent() const { return FLabelIndent; }
  void SetLabelIndent(int32_t Value) { FLabelIndent = Value; }
  TComponent* Owner = nullptr;

 private:
  int32_t FBetweenLabelEdit = 0, FBetweenEditsInRow = 0, FBetweenRow = 0, FLabelIndent = 0;
};

class TqvVertEditSpacing : public TPersistent {
  QV_CLASS(TqvVertEditSpacing, TPersistent)
  int32_t BetweenLabelEdit() const { return FBetweenLabelEdit; }
  void SetBetweenLabelEdit(int32_t Value) { FBetweenLabelEdit = Value; }
  int32_t BetweenRow() const { return FBetweenRow; }
  void SetBetweenRow(int32_t Value) { FBetweenRow = Value; }
  TComponent* Owner = nullptr;

 private:
  int32_t FBetweenLabelEdit = 0, FBetweenRow = 0;
};

class TqvEditSpacing : public TPersistent {
  QV_CLASS(TqvEditSpacing, TPersistent)
  TqvEditSpacing();
  ~TqvEditSpacing() override;
  TqvHorzEditSpacing* HorizontalView() const { return FHorizontalView; }
  TqvVertEditSpacing* VerticalView() const { return FVerticalView; }

 private:
  fmx::TOwned<TqvHorzEditSpacing> FHorizontalView;
  fmx::TOwned<TqvVertEditSpacing> FVerticalView;
};

class TqvEditMargin : public TPersistent {
  QV_CLASS(TqvEditMargin, TPersistent)
  int32_t BottomOffset() const { return FBottomOffset; }
  void SetBottomOffset(int32_t Value) { FBottomOffset = Value; }
  int32_t TopOffset() const { return FTopOffset; }
  void SetTopOffset(int32_t Value) { FTopOffset = Value; }
  int32_t LeftOffset() const { return FLeftOffset; }
  void SetLeftOffset(int32_t Value) { FLeftOffset = Value; }
  int32_t RightOffset() const { return FRightOffset; }
  void SetRightOffset(int32_t Value) { FRightOffset = Value; }
  TComponent* Owner = nullptr;

 private:
  int32_t FBottomOffset = 0, FTopOffset = 0, FLeftOffset = 0, FRightOffset = 0;
};

// Overrides for the generated editors (Data) and the labels (LabelAttributes); every change is
// reported to the panel.
class TqvOverrideRecPanelStyleSettings : public TPersistent {
  QV_CLASS(TqvOverrideRecPanelStyleSettings, TPersistent)
  explicit TqvOverrideRecPanelStyleSettings(TFmxObject* AOwner);
  ~TqvOverrideRecPanelStyleSettings() override;
  TqvOverrideStyleSettings* Data() const { return FData; }
  TqvOverrideStyleSettings* LabelAttributes() const { return FLabel; }

 private:
  fmx::TOwned<TqvOverrideStyleSettings> FData;
  fmx::TOwned<TqvOverrideStyleSettings> FLabel;
};

// --- items -------------------------------------------------------------------------------------
// One field of the panel. Its component owner is the panel's owner (normally the form); it keeps
// its generated editor and its label, and frees both (never its custom control).
class TqvRecordViewItem : public TqvColumnItem {
  QV_CLASS(TqvRecordViewItem, TqvColumnItem)
  // With a panel as AOwner the item belongs to that panel and is owned by the panel's owner.
  explicit TqvRecordViewItem(TComponent* AOwner);
  ~TqvRecordViewItem() override;
  void BeforeDestruction() override;

  TqvRecordViewPanel* RecordView() const { return FRecordView; }
  TqvGridControlAttributes* ControlAttributes() const { return FControlAttributes; }
  void SetControlAttributes(TqvGridControlAttributes* Value);
  TqvRecordViewItemType ItemType() const { return FItemType; }
  void SetItemType(TqvRecordViewItemType Value) { FItemType = Value; }
  fmx::TLabel* LabelControl() const { return FLabelControl; }

  // The item's editor: the custom control for gdctCustomControl, else the generated one, made
  // on first use from the control type and the field (nil for an image item on a field that
  // holds no bitmap). CopySettings gives a new control its part of ControlAttributes.
  TStyledControl* EffectiveControl(bool CopySettings);

  bool UseAdapter(fmx::TBaseObjectBindSource*& Adapter) const override;
  fmx::TField* GetField() const override;
  void SetIndex(int32_t Value) override;
  int32_t GetIndex() const override;

  // Streaming: items are the panel's children in form files.
  void ReadState(fmx::TReader* Reader) override;
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }

  TFmxObject* OldParent = nullptr;

 protected:
  void Notification(TComponent* AComponent, fmx::TOperation Operation) override;

 private:
  friend class TqvRecordViewPanel;
  friend class TqvRecordViewItems;
  // Frees the generated editor (with its link) and the label.
  void FreeGeneratedControls();
  void FreeLabel();
  void SetLabelControl(fmx::TLabel* Value);

  TqvRecordViewPanel* FRecordView = nullptr;
  // The field GetField found last (a layout pass asks for it many times, and a search by name
  // goes over every field); told when that field is freed.
  mutable fmx::TComponentRef<fmx::TField> FFoundField{this};
  fmx::TOwned<TqvGridControlAttributes> FControlAttributes;
  TqvRecordViewItemType FItemType = TqvRecordViewItemType::Bound;
  fmx::TComponentRef<fmx::TLabel> FLabelControl{this};
};

// The panel's item list. It does not own its items; the operations below free them explicitly,
// never an item that is already being destroyed.
class TqvRecordViewItems : public TObject {
  QV_CLASS(TqvRecordViewItems, TObject)
  explicit TqvRecordViewItems(TqvRecordViewPanel* RecordView) : FRecordView(RecordView) {}

  virtual void Add(TqvRecordViewItem* AColumn);
  virtual void Clear();
  virtual void Remove(TqvRecordViewItem* Column, bool FreeItem);
  virtual void Delete(int32_t Index);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void Changed();
  int32_t UpdateCount() const { return FUpdateCount; }

  TqvRecordViewItem* GetColumn(int32_t Index) const;
  void SetColumn(int32_t Index, TqvRecordViewItem* Value);
  TqvRecordViewItem* operator[](int32_t Index) const { return GetColumn(Index); }
  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  int32_t Count() const { return GetCount(); }
  int32_t IndexOf(const TqvRecordViewItem* Item) const;
  bool Contains(const TqvRecordViewItem* Item) const { return IndexOf(Item) >= 0; }
  void Move(int32_t CurIndex, int32_t NewIndex);
  TqvRecordViewPanel* RecordView() const { return FRecordView; }
  // A new item of the panel, not stored and not in the list.
  TqvRecordViewItem* InternalAdd();

 private:
  void CheckIndex(int32_t Index) const;
  TqvRecordViewPanel* FRecordView;
  std::vector<TqvRecordViewItem*> FList;
  int32_t FUpdateCount = 0;
  friend class TqvRecordViewPanel;
};

// --- panel -------------------------------------------------------------------------------------
enum class TqvRecordViewPanelOrientation : uint8_t { Vertical, Horizontal };
QV_ENUM(TqvRecordViewPanelOrientation, u"Vertical", u"Horizontal")

enum class TqvRecordViewPanelOption : uint8_t {
  rvopHideReadOnly,
  rvopHideCalculated,
  rvopUseCustomControls,
  rvopShortenEditBox,
  rvopConsistentEditWidth,
  rvopMaximizeMemoWidth,
  rvopUseDateTimePicker,
  rvopLabelsBeneathControl
};
QV_ENUM(TqvRecordViewPanelOption, u"rvopHideReadOnly", u"rvopHideCalculated", u"rvopUseCustomControls",
        u"rvopShortenEditBox", u"rvopConsistentEditWidth", u"rvopMaximizeMemoWidth", u"rvopUseDateTimePicker",
        u"rvopLabelsBeneathControl")
using TqvRecordViewPanelOptions = TSet<TqvRecordViewPanelOption, 8>;

enum class TqvRecordViewControlOption : uint8_t { rvcTransparentLabels, rvcTransparentButtons, rvcFlatButtons };
QV_ENUM(TqvRecordViewControlOption, u"rvcTransparentLabels", u"rvcTransparentButtons", u"rvcFlatButtons")
using TqvRecordViewControlOptions = TSet<TqvRecordViewControlOption, 8>;

using TqvRecordOnBeforeCreateControl = std::function<void(TObject* Sender, fmx::TField* curField, bool& Accept)>;
using TqvRecordOnAfterCreateControl =
    std::function<void(TObject* Sender, fmx::TField* curField, fmx::TControl* Control)>;

// The placement a refresh pass computes for one label or editor.
class TqvRecControlPosition : public TObject {
  QV_CLASS(TqvRecControlPosition, TObject)
  fmx::TControl* Control = nullptr;
  float Left = 0, Top = 0, Width = 0, Height = 0;
};
using TqvRecControlPositions = std::vector<std::unique_ptr<TqvRecControlPosition>>;

class TqvRecordViewPanel : public fmx::TScrollBox,
                           public virtual fmx::IBindNavigator,
                           public virtual IqvOverrideStyleSettings,
                           public IqvViewSourceClient {
  QV_CLASS(TqvRecordViewPanel, fmx::TScrollBox)
  explicit TqvRecordViewPanel(TComponent* AOwner);
  ~TqvRecordViewPanel() override;
  void BeforeDestruction() override;

  static constexpr uint8_t DefaultOptions = 0x6C;
  static constexpr TAlphaColor DefaultReadOnlyColor = 0xFF808080;

  // --- settings (published) ---
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  TqvOverrideRecPanelStyleSettings* OverrideStyleSettings() const { return FOverrideStyleSettings; }
  TqvRecordViewItems* SelectedFields() const { return FFields; }
  TqvEditSpacing* EditSpacing() const { return FEditSpacing; }
  TqvEditMargin* EditMargin() const { return FEditMargin; }
  TqvRecordViewPanelOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TqvRecordViewPanelOrientation Value);
  TqvRecordViewPanelOptions Options() const { return FOptions; }
  void SetOptions(TqvRecordViewPanelOptions Value);
  TqvRecordViewControlOptions ControlOptions() const { return FControlOptions; }
  void SetControlOptions(TqvRecordViewControlOptions Value);
  TAlphaColor ReadOnlyColor() const { return FReadOnlyColor; }
  void SetReadOnlyColor(TAlphaColor Value) { FReadOnlyColor = Value; }
  int32_t LinesPerMemoControl() const { return FLinesPerMemoControl; }
  void SetLinesPerMemoControl(int32_t Value);
  fmx::TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(fmx::TImeMode Value) { FImeMode = Value; }
  TqvRecordOnBeforeCreateControl OnBeforeCreateControl;
  TqvRecordOnAfterCreateControl OnAfterCreateControl;

  // --- IBindNavigator: the bind source whose current record is shown ---
  fmx::TBaseLinkingBindSource* GetDataSource() override;
  void SetDataSource(fmx::TBaseLinkingBindSource* Value) override;

  // --- public ---
  fmx::TCollection* StreamColumns() const { return FStreamColumns; }
  void SetStreamColumns(fmx::TCollection* Value);
  TAlphaColor FontColor() const { return FFontColor; }
  void SetFontColor(TAlphaColor Value) { FFontColor = Value; }
  fmx::TFont* Font() const { return FFont; }
  void SetFont(fmx::TFont* Value) { FFont->Assign(Value); }
  TqvDataGridController* Controller() const { return FConnection->Controller(); }
  // The panel's connection to its bind source.
  TqvViewSource* ViewSource() const { return FConnection; }
  fmx::TFont* LabelFont() const { return FLabelFont; }
  void SetLabelFont(fmx::TFont* Value);
  fmx::TDataLink* DataLink() const { return FDataLink; }

  bool UseAdapter(fmx::TBaseObjectBindSource*& obs) const;
  bool IsDataActive() const;
  void RefreshControls() { Apply(false); }
  void RecreateControls() { Apply(true); }
  void ClearControls() { FreeNonCustomControls(true); }
  bool UseCustomControls() const;
  void AddCustomControl(TFmxObject* Control) {}
  void BindingsListNeeded();
  void UpdateControlFromOverrides(TObject* Sender) override;
  void LabelFontChanged(TObject* Sender) { Apply(false); }
  void UpdateFontAttributesFromStyle();

  // Tab and Shift+Tab while the focus is inside the panel move the focus (Key becomes 0 then).
  void DialogKey(fmx::Word& Key, fmx::TShiftState Shift) override;
  // Renames the items named after the panel with it.
  void SetName(const String& NewName) override;

  // --- fields ---
  TqvRecordViewItem* AddItem(TqvFieldProperties* FieldProperties, int32_t AIndex, const String& AName);
  TqvRecordViewItem* ColumnByName(const String& Index) const;
  void AddAllFields();
  bool ExecuteSelectFieldsDialog(int32_t AIndex, bool insertBefore);
  void GetChildren(const fmx::TGetChildProc& Proc, TComponent* Root) override;

  // --- editors ---
  void UpdateEditor(TqvRecordViewItem* Item);
  void UpdateBinding(TStyledControl* Editor, TqvRecordViewItem* Item);
  void FreeNonCustomControls(bool Unused);
  // The link that binds Editor, or nil.
  fmx::TBindComponentDelegate* BindLinkOf(TFmxObject* Editor) const;
  int32_t BindLinkCount() const { return static_cast<int32_t>(FBindLinkControls.size()); }

  // --- layout ---
  bool ShowField(fmx::TField* Field, bool AReadOnly) const;
  float TextWidth(const String& Value, fmx::TFont* AFont);
  float TextHeight(fmx::TFont* AFont);
  float CanvasWidth(const String& Value);
  static void AddControlPosition(TqvRecControlPositions& List, fmx::TControl* Control, float Left, float Top,
                                 float Width, float Height);
  float GetEditStartOffset() const { return EditStartOffset; }
  bool IsInApply() const { return InApply; }
  bool IsRecreateNextTime() const { return RecreateNextTime; }
  bool IsStyleApplied() const { return StyleApplied; }

  // --- virtual operations, in slot order ---
  virtual void UpdateEditFont(TStyledControl* Control);
  // Moves the focus one step in reading order; True exactly when the focus moved.
  virtual bool Tab(bool GoForward);
  virtual void OnActiveChanged(TObject* Sender) {}
  // The connection's events: the editors are made anew when the data becomes active; values
  // reach them through their own links.
  void SourceActiveChanged(bool Active) override;
  void SourceDataChanged() override {}
  void SourceScrolled(int Distance) override {}
  void SourceEditingChanged() override {}
  void SourceLayoutChanged() override {}
  virtual TStyledControl* CreateDefaultCalendarEdit();
  virtual TStyledControl* CreateDefaultImageEdit();
  virtual TStyledControl* CreateDefaultMemoEdit();
  virtual TStyledControl* CreateDefaultComboEdit();
  virtual TStyledControl* CreateDefaultLookupComboEdit();
  virtual TStyledControl* CreateDefaultCheckbox();
  virtual TStyledControl* CreateDefaultSwitch();
  virtual TStyledControl* CreateDefaultButton();
  virtual TStyledControl* CreateDefaultEditControl(TComponent* AOwner);
  virtual bool IsSingleLineEditControl(TFmxObject* Control);
  virtual bool IsMultiLineEditControl(TFmxObject* Control);
  virtual void DoOnBeforeCreateControl(TObject* Sender, fmx::TField* curField, bool& Accept);
  virtual void DoOnAfterCreateControl(TObject* Sender, fmx::TField* curField, fmx::TControl* Control,
                                      fmx::TLabel* ALabel);
  virtual void LinkActive(bool Value) { Apply(true); }
  // One layout pass (Recreate: make labels and editors anew; else only move them); True when a
  // pass ran.
  virtual bool Apply(bool Recreate);

  // The array [False, True] kept for callers that read it.
  fmx::Variant Patch;

 protected:
  void DefineProperties(fmx::TFiler* Filer) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, fmx::TOperation Operation) override;
  void Resize() override;
  void ApplyStyle() override;
  virtual TqvRecordViewItems* CreateColumns();
  void ReadColumns(fmx::TReader* Reader);
  void WriteColumns(fmx::TWriter* Writer);

 private:
  friend class TqvRecordViewItem;
  friend class TqvRecordViewItems;
  struct TPass;  // the state of one layout pass
  void DisplayVertical(bool Recreate, TPass& P);
  void DisplayHorizontal(bool Recreate, TPass& P);
  fmx::TLabel* CreateMeasuringLabel();
  void PrepareNewEditor(TPass& P, TqvRecordViewItem* Item, TStyledControl* Editor);
  void ApplyLabelColor(fmx::TLabel* L, fmx::TLabel* Measuring);
  fmx::TLabel* TakeLabel(TqvRecordViewItem* Item);
  void NarrowForScrollBar(TPass& P, float ContentBottom, float Limit);
  void FinishPass(TPass& P);
  bool VerticalEditControl(TPass& P, TqvRecordViewItem* Item, TStyledControl* Editor, fmx::TLabel* L);
  bool HorizontalEditControl(TPass& P, TqvRecordViewItem* Item, TStyledControl* Editor, fmx::TLabel* L);
  void ForgetLink(TFmxObject* Editor);
  // Runs an event dispatch; an exception is kept for the end of the pass instead of stopping it.
  template <class F>
  void Guarded(TPass& P, F&& Fn);
  bool IsRefused(const TqvRecordViewItem* Item) const { return FRefused.count(Item) > 0; }
  TStyledControl* ShownEditor(TqvRecordViewItem* Item);
  void AddChildrenToList(TFmxObject* Parent, std::vector<TFmxObject*>& List);

  std::map<TFmxObject*, fmx::TComponentRef<fmx::TBindComponentDelegate>> FBindLinkControls;  // editor to its link
  fmx::TOwned<TqvRecordViewItems> FFields;                                                   // made by CreateColumns
  fmx::TOwned<TqvEditSpacing> FEditSpacing;
  fmx::TOwned<TqvEditMargin> FEditMargin;
  fmx::TOwned<TqvViewSource> FConnection;
  fmx::TDataLink* FDataLink = nullptr;  // the connection's data link
  TqvRecordViewPanelOptions FOptions;
  TqvRecordViewControlOptions FControlOptions;
  fmx::TImeMode FImeMode = fmx::TImeMode::imDontCare;
  fmx::TOwned<fmx::TFont> FLabelFont;
  TAlphaColor FReadOnlyColor = DefaultReadOnlyColor;
  TqvRecordViewPanelOrientation FOrientation = TqvRecordViewPanelOrientation::Vertical;
  int32_t FLinesPerMemoControl = 2;
  TFmxObject* FParentObject = nullptr;
  float EditStartOffset = 0;
  bool InApply = false;
  bool RecreateNextTime = false;
  fmx::TOwned<TqvOverrideRecPanelStyleSettings> FOverrideStyleSettings;
  bool FReadOnly = false;
  fmx::TComponentRef<fmx::TBaseLinkingBindSource> FBindSource{this};
  fmx::TComponentRef<fmx::TBindingsList> FCreatedBindings{this};
  fmx::TOwned<fmx::TCollection> FStreamColumns;
  fmx::TOwned<TqvGridCollection> StreamColumnsCollection;  // what an older stream's columns read into
  fmx::TOwned<fmx::TFont> FFont;
  TAlphaColor FFontColor = 0xFF000000;
  bool StyleApplied = false;
  // Items that OnBeforeCreateControl refused in the last recreate pass: no label, editor or row
  // until the next recreate pass asks again.
  std::set<const TqvRecordViewItem*> FRefused;
};

// The unit's start-up: makes the item class known to the form reader.
fmx::TUnit& Unit_qvRecPanel();

}  // namespace qv
