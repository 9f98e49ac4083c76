// The data grid's per-column control settings and the cell controls of its own: an image
// control, a button and a switch with a bindable value. Each part of the settings copies itself
// into a control of its kind when the control assigns from it (Control->Assign(Part)); a
// control that lacks one of the part's properties simply does not receive that value.
#pragma once

#include "platform/bind/BindComponents.h"
#include "foundation/qvTypes.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

class TqvColumnItem;
class TqvGridCollection;
class TqvGridControlAttributes;

// The base of the parts: knows the settings object it belongs to.
class TqvGridControlPart : public TPersistent {
  QV_CLASS(TqvGridControlPart, TPersistent)
  explicit TqvGridControlPart(TqvGridControlAttributes* AOwner = nullptr) : FOwner(AOwner) {}
  TqvGridControlAttributes* Attributes() const { return FOwner; }
  TPersistent* GetOwner() const override;

 private:
  TqvGridControlAttributes* FOwner;
};

// A button cell: its caption.
class TqvGridButtonAttributes : public TqvGridControlPart {
  QV_CLASS(TqvGridButtonAttributes, TqvGridControlPart)
  using TqvGridControlPart::TqvGridControlPart;
  void Assign(TPersistent* Source) override;
  const String& CaptionText() const { return FCaptionText; }
  void SetCaptionText(const String& Value) { FCaptionText = Value; }

 protected:
  // Into a button: its Text.
  void AssignTo(TPersistent* Dest) override;

 private:
  String FCaptionText;
};

// A check box or switch cell: the values that stand for ticked and not ticked.
class TqvGridCheckboxAttributes : public TqvGridControlPart {
  QV_CLASS(TqvGridCheckboxAttributes, TqvGridControlPart)
  using TqvGridControlPart::TqvGridControlPart;
  void Assign(TPersistent* Source) override;
  const String& ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const String& Value) { FValueChecked = Value; }
  const String& ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const String& Value) { FValueUnchecked = Value; }
  // Whether Value stands for ticked: the ticked value when one is set, else a true Boolean
  // ("True", "T", "Y", "1" and the like).
  bool IsTicked(const fmx::TValue& Value) const;

 protected:
  // Into a control with ValueChecked / ValueUnchecked properties.
  void AssignTo(TPersistent* Dest) override;

 private:
  String FValueChecked;
  String FValueUnchecked;
};

// A combo cell: the pick list that fills the drop-down.
class TqvGridComboAttributes : public TqvGridControlPart {
  QV_CLASS(TqvGridComboAttributes, TqvGridControlPart)
  explicit TqvGridComboAttributes(TqvGridControlAttributes* AOwner = nullptr);
  void Assign(TPersistent* Source) override;
  fmx::TStrings* GetPickList() const { return FPickList.Get(); }
  fmx::TStrings* PickList() const { return FPickList.Get(); }
  void SetPickList(fmx::TStrings* Value) { FPickList->Assign(Value); }
  bool PickListStored() const { return FPickList->Count() > 0; }

 protected:
  // Into a control with an Items list: the pick list.
  void AssignTo(TPersistent* Dest) override;

 private:
  fmx::TOwned<fmx::TStringList> FPickList;
};

// A lookup combo cell: where the rows come from, which field is the key, and which columns
// its drop-down shows.
class TqvGridLookupComboAttributes : public TqvGridControlPart {
  QV_CLASS(TqvGridLookupComboAttributes, TqvGridControlPart)
  explicit TqvGridLookupComboAttributes(TqvGridControlAttributes* AOwner = nullptr);
  ~TqvGridLookupComboAttributes() override;
  void Assign(TPersistent* Source) override;
  fmx::TBaseLinkingBindSource* LookupSource() const { return FLookupSource; }
  void SetLookupSource(fmx::TBaseLinkingBindSource* Value);
  const String& LookupField() const { return FLookupField; }
  void SetLookupField(const String& Value) { FLookupField = Value; }
  // The drop-down's columns (items are TqvGridCollectionItem); owned.
  TqvGridCollection* DropDownColumns() const { return FDropDownColumns; }
  void SetDropDownColumns(TqvGridCollection* Value);
  bool DropDownColumnsStored() const;

 protected:
  // Into a control with LookupSource / LookupField properties.
  void AssignTo(TPersistent* Dest) override;

 private:
  fmx::TBaseLinkingBindSource* FLookupSource = nullptr;
  String FLookupField;
  fmx::TOwned<TqvGridCollection> FDropDownColumns;
  fmx::TOwned<fmx::TFreeWatcher> FSourceWatch;  // forgets the lookup source when it is freed
};

// A date/time cell: the range of dates offered.
class TqvGridDateTimeAttributes : public TqvGridControlPart {
  QV_CLASS(TqvGridDateTimeAttributes, TqvGridControlPart)
  using TqvGridControlPart::TqvGridControlPart;
  void Assign(TPersistent* Source) override;
  TDateTime MinDate() const { return FMinDate; }
  void SetMinDate(TDateTime Value) { FMinDate = Value; }
  TDateTime MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDateTime Value) { FMaxDate = Value; }

 protected:
  // Into a control with MinDate / MaxDate properties (0: no limit).
  void AssignTo(TPersistent* Dest) override;

 private:
  TDateTime FMinDate = 0;
  TDateTime FMaxDate = 0;
};

// An image cell: whether a tap may open a picture chooser.
class TqvGridImageAttributes : public TqvGridControlPart {
  QV_CLASS(TqvGridImageAttributes, TqvGridControlPart)
  using TqvGridControlPart::TqvGridControlPart;
  void Assign(TPersistent* Source) override;
  bool EnableOpenDialog() const { return FEnableOpenDialog; }
  void SetEnableOpenDialog(bool Value) { FEnableOpenDialog = Value; }

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  bool FEnableOpenDialog = false;
};

// A memo cell: its scroll bars and length limit.
class TqvGridMemoAttributes : public TqvGridControlPart {
  QV_CLASS(TqvGridMemoAttributes, TqvGridControlPart)
  using TqvGridControlPart::TqvGridControlPart;
  void Assign(TPersistent* Source) override;
  bool ShowScrollBars() const { return FShowScrollBars; }
  void SetShowScrollBars(bool Value) { FShowScrollBars = Value; }
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t Value) { FMaxLength = Value; }

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  bool FShowScrollBars = false;
  int32_t FMaxLength = 0;
};

// The per-column control settings: one part per control kind. Column is the column item they
// belong to (may be nil, and may be changed by a new owner).
class TqvGridControlAttributes : public TPersistent {
  QV_CLASS(TqvGridControlAttributes, TPersistent)
  explicit TqvGridControlAttributes(TqvColumnItem* AColumn = nullptr);
  ~TqvGridControlAttributes() override;
  // Copies every part from other control settings; the column stays.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  TqvColumnItem* Column() const { return FColumn; }
  void SetColumn(TqvColumnItem* Value) { FColumn = Value; }

  TqvGridButtonAttributes* Button() const { return FButton; }
  void SetButton(TqvGridButtonAttributes* Value) { FButton->Assign(Value); }
  TqvGridCheckboxAttributes* Checkbox() const { return FCheckbox; }
  void SetCheckbox(TqvGridCheckboxAttributes* Value) { FCheckbox->Assign(Value); }
  TqvGridComboAttributes* Combo() const { return FCombo; }
  void SetCombo(TqvGridComboAttributes* Value) { FCombo->Assign(Value); }
  TqvGridLookupComboAttributes* LookupCombo() const { return FLookupCombo; }
  void SetLookupCombo(TqvGridLookupComboAttributes* Value) { FLookupCombo->Assign(Value); }
  TqvGridDateTimeAttributes* DateTime() const { return FDateTime; }
  void SetDateTime(TqvGridDateTimeAttributes* Value) { FDateTime->Assign(Value); }
  TqvGridImageAttributes* Image() const { return FImage; }
  void SetImage(TqvGridImageAttributes* Value) { FImage->Assign(Value); }
  TqvGridMemoAttributes* Memo() const { return FMemo; }
  void SetMemo(TqvGridMemoAttributes* Value) { FMemo->Assign(Value); }

 private:
  TqvColumnItem* FColumn;
  fmx::TOwned<TqvGridButtonAttributes> FButton;
  fmx::TOwned<TqvGridCheckboxAttributes> FCheckbox;
  fmx::TOwned<TqvGridComboAttributes> FCombo;
  fmx::TOwned<TqvGridLookupComboAttributes> FLookupCombo;
  fmx::TOwned<TqvGridDateTimeAttributes> FDateTime;
  fmx::TOwned<TqvGridImageAttributes> FImage;
  fmx::TOwned<TqvGridMemoAttributes> FMemo;
};

// The image control the grid and the record view panel put in image cells.
class TqvImageControl : public fmx::TImageControl {
  QV_CLASS(TqvImageControl, fmx::TImageControl)
  explicit TqvImageControl(TComponent* AOwner) : fmx::TImageControl(AOwner) {}
};

// The button the grid puts in button cells.
class TqvGridButton : public fmx::TButton {
  QV_CLASS(TqvGridButton, fmx::TButton)
  explicit TqvGridButton(TComponent* AOwner) : fmx::TButton(AOwner) {}
};

// The switch the grid puts in switch cells; BindValue is the bound value: the ticked value of
// its settings when ticked, else the not-ticked value (True / False without settings).
class TqvGridSwitch : public fmx::TSwitch {
  QV_CLASS(TqvGridSwitch, fmx::TSwitch)
  explicit TqvGridSwitch(TComponent* AOwner) : fmx::TSwitch(AOwner) {}
  fmx::TValue GetBindValue() const;
  void SetBindValue(const fmx::TValue& Value);
  const String& ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const String& Value) { FValueChecked = Value; }
  const String& ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const String& Value) { FValueUnchecked = Value; }

 private:
  String FValueChecked;
  String FValueUnchecked;
};

// Whether Grid is a data grid that lets a generated column's alignment be written to its field.
bool qvDataGridWritesColumnAlignment(TFmxObject* Grid);
// The width of Text in Grid's font (the platform's default font for anything else).
float qvDataGridCanvasWidth(TFmxObject* Grid, const String& Text);

}  // namespace qv
