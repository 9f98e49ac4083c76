/*
 * Keeps a grid column's editor settings: one part object for each editor kind (button, check box
 * or switch, combo, lookup combo, date/time, image, memo). TqvGridControlAttributes creates the
 * parts, owns them and reports the column as its owner. Each part's Assign copies only from a part
 * of its own class, and AssignTo pushes the values onto an editor control; unsuitable destinations
 * fall back to the inherited AssignTo. Most values are set by published property name, so controls
 * without such a property are skipped. The grid switch converts its checked state to a bound value
 * and back through the check-box rule, and the registrations expose every setting for streaming.
 */
#include "foundation/qvDataGridControls.h"

#include "foundation/qvColumnTypes.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Props.h"
#include "platform/rtl/SysUtils.h"
#include "foundation/qvGridColumnItem.h"
#include "foundation/qvStr.h"
#include "platform/ui/TextLayout.h"

namespace qv {

using namespace fmx;

namespace {

// Sets a published property of Dest when it has one that can be written; other controls simply
// do not take the value.
void SetIfPresent(TPersistent* Dest, const char16_t* Name, const TValue& Value) {
  // A missing or read-only property is skipped silently.
  PPropInfo P = GetPropInfo(Dest, Name);
  if (P && P->IsWritable()) SetPropValue(Dest, Name, Value);
}

// For a source of another class, the base TPersistent::Assign raises the assignment error. Null is
// returned, so the caller copies nothing.
template <class T>
T* SourceAs(TPersistent* Source, TPersistent* Self) {
  auto* S = dynamic_cast<T*>(Source);
  if (!S) Self->TPersistent::Assign(Source);  // raises the assignment error
  return S;
}

}  // namespace

// The owner is the settings object given at construction.
TPersistent* TqvGridControlPart::GetOwner() const { return FOwner; }

// --- button -----------------------------------------------------------------------------------------
void TqvGridButtonAttributes::Assign(TPersistent* Source) {
  if (auto* S = SourceAs<TqvGridButtonAttributes>(Source, this)) FCaptionText = S->FCaptionText;
}

void TqvGridButtonAttributes::AssignTo(TPersistent* Dest) {
  // Only a TCustomButton receives the caption; other destinations go to the inherited AssignTo.
  if (auto* B = dynamic_cast<TCustomButton*>(Dest)) {
    B->SetText(FCaptionText);
    return;
  }
  TqvGridControlPart::AssignTo(Dest);
}

// --- check box and switch -------------------------------------------------------------------------------
void TqvGridCheckboxAttributes::Assign(TPersistent* Source) {
  if (auto* S = SourceAs<TqvGridCheckboxAttributes>(Source, this)) {
    FValueChecked = S->FValueChecked;
    FValueUnchecked = S->FValueUnchecked;
  }
}

// An empty value is unticked. With ValueChecked set, only text equal to it by qvEqualStr ticks,
// and ValueUnchecked plays no part. Otherwise the trimmed, upper-cased text must be TRUE, T, Y,
// YES, 1 or -1: " yes " ticks, "0" and "no" do not.
bool TqvGridCheckboxAttributes::IsTicked(const TValue& Value) const {
  if (Value.IsEmpty()) return false;
  const String Text = Value.ToString();
  if (!FValueChecked.empty()) return qvEqualStr(Text, FValueChecked);
  const String U = UpperCase(Trim(Text));
  return U == u"TRUE" || U == u"T" || U == u"Y" || U == u"YES" || U == u"1" || U == u"-1";
}

void TqvGridCheckboxAttributes::AssignTo(TPersistent* Dest) {
  // Non-controls fall back to the inherited AssignTo. A control receives each value only if it has
  // that property.
  if (!dynamic_cast<TControl*>(Dest)) {
    TqvGridControlPart::AssignTo(Dest);
    return;
  }
  SetIfPresent(Dest, u"ValueChecked", TValue::From<String>(FValueChecked));
  SetIfPresent(Dest, u"ValueUnchecked", TValue::From<String>(FValueUnchecked));
}

// --- combo ------------------------------------------------------------------------------------------------
TqvGridComboAttributes::TqvGridComboAttributes(TqvGridControlAttributes* AOwner) : TqvGridControlPart(AOwner) {
  // The pick list is created with the part, so Assign and AssignTo use it without a null check.
  FPickList.Create();
}

void TqvGridComboAttributes::Assign(TPersistent* Source) {
  if (auto* S = SourceAs<TqvGridComboAttributes>(Source, this)) FPickList->Assign(S->FPickList);
}

void TqvGridComboAttributes::AssignTo(TPersistent* Dest) {
  // Only a control whose Items property holds a TStrings receives the pick list, copied through
  // Assign. Everything else falls back to the inherited AssignTo.
  PPropInfo P = dynamic_cast<TControl*>(Dest) ? GetPropInfo(Dest, u"Items") : nullptr;
  if (P) {
    if (auto* Items = dynamic_cast<TStrings*>(GetObjectProp(Dest, P))) {
      Items->Assign(FPickList);
      return;
    }
  }
  TqvGridControlPart::AssignTo(Dest);
}

// --- lookup combo -----------------------------------------------------------------------------------------
TqvGridLookupComboAttributes::TqvGridLookupComboAttributes(TqvGridControlAttributes* AOwner)
    : TqvGridControlPart(AOwner) {
  FDropDownColumns.Create();
}

// The watcher goes first (it is the last member) and withdraws its watch without calling back.
TqvGridLookupComboAttributes::~TqvGridLookupComboAttributes() = default;

// The same source returns early. The old source is unwatched before the new pointer is stored. The
// watcher is created on the first non-null source, and it clears FLookupSource when the watched
// component is freed. Setting null only unwatches; the watcher stays.
void TqvGridLookupComboAttributes::SetLookupSource(TBaseLinkingBindSource* Value) {
  if (Value == FLookupSource) return;
  if (FSourceWatch) FSourceWatch->Unwatch(FLookupSource);
  FLookupSource = Value;
  if (!Value) return;
  if (!FSourceWatch) {
    FSourceWatch.Create();
    FSourceWatch->OnFreed = [this](TComponent* C) {
      if (C == FLookupSource) FLookupSource = nullptr;
    };
  }
  FSourceWatch->Watch(Value);
}

void TqvGridLookupComboAttributes::SetDropDownColumns(TqvGridCollection* Value) { FDropDownColumns->Assign(Value); }

// Drop-down columns are streamed only when there is at least one.
bool TqvGridLookupComboAttributes::DropDownColumnsStored() const { return FDropDownColumns->Count() > 0; }

void TqvGridLookupComboAttributes::Assign(TPersistent* Source) {
  if (auto* S = SourceAs<TqvGridLookupComboAttributes>(Source, this)) {
    // Goes through SetLookupSource so that the watch moves to the copied source.
    SetLookupSource(S->FLookupSource);
    FLookupField = S->FLookupField;
    FDropDownColumns->Assign(S->FDropDownColumns);
  }
}

void TqvGridLookupComboAttributes::AssignTo(TPersistent* Dest) {
  if (!dynamic_cast<TControl*>(Dest)) {
    TqvGridControlPart::AssignTo(Dest);
    return;
  }
  PPropInfo P = GetPropInfo(Dest, u"LookupSource");
  // When the control's LookupSource is writable it gets this part's source; a null source clears
  // it.
  if (P && P->IsWritable()) SetObjectProp(Dest, P, FLookupSource);
  SetIfPresent(Dest, u"LookupField", TValue::From<String>(FLookupField));
}

// --- date/time, image, memo ----------------------------------------------------------------------------------
void TqvGridDateTimeAttributes::Assign(TPersistent* Source) {
  if (auto* S = SourceAs<TqvGridDateTimeAttributes>(Source, this)) {
    FMinDate = S->FMinDate;
    FMaxDate = S->FMaxDate;
  }
}

void TqvGridDateTimeAttributes::AssignTo(TPersistent* Dest) {
  if (!dynamic_cast<TControl*>(Dest)) {
    TqvGridControlPart::AssignTo(Dest);
    return;
  }
  SetIfPresent(Dest, u"MinDate", TValue::From<double>(FMinDate));
  SetIfPresent(Dest, u"MaxDate", TValue::From<double>(FMaxDate));
}

void TqvGridImageAttributes::Assign(TPersistent* Source) {
  if (auto* S = SourceAs<TqvGridImageAttributes>(Source, this)) FEnableOpenDialog = S->FEnableOpenDialog;
}

void TqvGridImageAttributes::AssignTo(TPersistent* Dest) {
  if (auto* I = dynamic_cast<TImageControl*>(Dest)) {
    I->SetEnableOpenDialog(FEnableOpenDialog);
    return;
  }
  TqvGridControlPart::AssignTo(Dest);
}

void TqvGridMemoAttributes::Assign(TPersistent* Source) {
  if (auto* S = SourceAs<TqvGridMemoAttributes>(Source, this)) {
    FShowScrollBars = S->FShowScrollBars;
    FMaxLength = S->FMaxLength;
  }
}

void TqvGridMemoAttributes::AssignTo(TPersistent* Dest) {
  if (!dynamic_cast<TControl*>(Dest)) {
    TqvGridControlPart::AssignTo(Dest);
    return;
  }
  SetIfPresent(Dest, u"ShowScrollBars", TValue::From<bool>(FShowScrollBars));
  SetIfPresent(Dest, u"MaxLength", TValue::From<int32_t>(FMaxLength));
}

// --- the settings ----------------------------------------------------------------------------------------------
TqvGridControlAttributes::TqvGridControlAttributes(TqvColumnItem* AColumn) : FColumn(AColumn) {
  // Each part is created with this object as its owner, so the chain of GetOwner calls leads from
  // a part to the column.
  FButton.Create(this);
  FCheckbox.Create(this);
  FCombo.Create(this);
  FLookupCombo.Create(this);
  FDateTime.Create(this);
  FImage.Create(this);
  FMemo.Create(this);
}

// The parts go in the reverse order of their making.
TqvGridControlAttributes::~TqvGridControlAttributes() = default;

// The column given at construction.
TPersistent* TqvGridControlAttributes::GetOwner() const { return FColumn; }

void TqvGridControlAttributes::Assign(TPersistent* Source) {
  // A source of another class goes to TPersistent::Assign. Otherwise each part copies through its
  // own Assign.
  auto* S = dynamic_cast<TqvGridControlAttributes*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FButton->Assign(S->FButton);
  FCheckbox->Assign(S->FCheckbox);
  FCombo->Assign(S->FCombo);
  FLookupCombo->Assign(S->FLookupCombo);
  FDateTime->Assign(S->FDateTime);
  FImage->Assign(S->FImage);
  FMemo->Assign(S->FMemo);
}

// --- the grid switch -------------------------------------------------------------------------------------------
TValue TqvGridSwitch::GetBindValue() const {
  // An empty text for the current state binds a boolean; otherwise the text is bound. With
  // ValueChecked "Y", checked gives "Y", and unchecked with an empty ValueUnchecked gives false.
  const bool Checked = const_cast<TqvGridSwitch*>(this)->GetIsChecked();
  const String& Text = Checked ? FValueChecked : FValueUnchecked;
  if (Text.empty()) return TValue::From<bool>(Checked);
  return TValue::From<String>(Text);
}

// A temporary check-box rule holding only ValueChecked decides. When ValueChecked is set, only
// equal text checks the switch; otherwise the usual true words do. ValueUnchecked is not consulted
// when reading.
void TqvGridSwitch::SetBindValue(const TValue& Value) {
  TqvGridCheckboxAttributes Rule;
  Rule.SetValueChecked(FValueChecked);
  SetIsChecked(Rule.IsTicked(Value));
}

QV_REGISTER_CLASS_NOPROPS(TqvGridControlPart)
QV_REGISTER_CLASS(TqvGridButtonAttributes, [](auto& C) {
  C.Prop(u"CaptionText", &TqvGridButtonAttributes::CaptionText, &TqvGridButtonAttributes::SetCaptionText);
})
QV_REGISTER_CLASS(TqvGridCheckboxAttributes, [](auto& C) {
  C.Prop(u"ValueChecked", &TqvGridCheckboxAttributes::ValueChecked, &TqvGridCheckboxAttributes::SetValueChecked);
  C.Prop(u"ValueUnchecked", &TqvGridCheckboxAttributes::ValueUnchecked, &TqvGridCheckboxAttributes::SetValueUnchecked);
})
QV_REGISTER_CLASS(TqvGridComboAttributes, [](auto& C) {
  C.Prop(u"PickList", &TqvGridComboAttributes::PickList, &TqvGridComboAttributes::SetPickList)
      .Stored(&TqvGridComboAttributes::PickListStored);
})
QV_REGISTER_CLASS(TqvGridLookupComboAttributes, [](auto& C) {
  C.Prop(u"LookupSource", &TqvGridLookupComboAttributes::LookupSource, &TqvGridLookupComboAttributes::SetLookupSource);
  C.Prop(u"LookupField", &TqvGridLookupComboAttributes::LookupField, &TqvGridLookupComboAttributes::SetLookupField);
  C.Prop(u"DropDownColumns", &TqvGridLookupComboAttributes::DropDownColumns,
         &TqvGridLookupComboAttributes::SetDropDownColumns)
      .Stored(&TqvGridLookupComboAttributes::DropDownColumnsStored);
})
QV_REGISTER_CLASS(TqvGridDateTimeAttributes, [](auto& C) {
  C.Prop(u"MinDate", &TqvGridDateTimeAttributes::MinDate, &TqvGridDateTimeAttributes::SetMinDate).Default(0.0);
  C.Prop(u"MaxDate", &TqvGridDateTimeAttributes::MaxDate, &TqvGridDateTimeAttributes::SetMaxDate).Default(0.0);
})
QV_REGISTER_CLASS(TqvGridImageAttributes, [](auto& C) {
  C.Prop(u"EnableOpenDialog", &TqvGridImageAttributes::EnableOpenDialog, &TqvGridImageAttributes::SetEnableOpenDialog)
      .Default(false);
})
QV_REGISTER_CLASS(TqvGridMemoAttributes, [](auto& C) {
  C.Prop(u"ShowScrollBars", &TqvGridMemoAttributes::ShowScrollBars, &TqvGridMemoAttributes::SetShowScrollBars)
      .Default(false);
  C.Prop(u"MaxLength", &TqvGridMemoAttributes::MaxLength, &TqvGridMemoAttributes::SetMaxLength).Default(0);
})
QV_REGISTER_CLASS(TqvGridControlAttributes, [](auto& C) {
  using T = TqvGridControlAttributes;
  C.Prop(u"Button", &T::Button, &T::SetButton);
  C.Prop(u"Checkbox", &T::Checkbox, &T::SetCheckbox);
  C.Prop(u"Combo", &T::Combo, &T::SetCombo);
  C.Prop(u"LookupCombo", &T::LookupCombo, &T::SetLookupCombo);
  C.Prop(u"DateTime", &T::DateTime, &T::SetDateTime);
  C.Prop(u"Image", &T::Image, &T::SetImage);
  C.Prop(u"Memo", &T::Memo, &T::SetMemo);
})
QV_REGISTER_CLASS_NOPROPS(TqvImageControl)
QV_REGISTER_CLASS_NOPROPS(TqvGridButton)
QV_REGISTER_CLASS(TqvGridSwitch, [](auto& C) {
  // BindValue is registered as a public property through GetBindValue and SetBindValue, so binding
  // reads and writes go through the conversions above.
  C.Public(u"BindValue", &TqvGridSwitch::GetBindValue, &TqvGridSwitch::SetBindValue);
  C.Prop(u"ValueChecked", &TqvGridSwitch::ValueChecked, &TqvGridSwitch::SetValueChecked);
  C.Prop(u"ValueUnchecked", &TqvGridSwitch::ValueUnchecked, &TqvGridSwitch::SetValueUnchecked);
})

}  // namespace qv
