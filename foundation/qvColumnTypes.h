// The column item: the description of one column or field of a data-aware view (its field,
// title, width, alignment, colour, display format, read-only state, visibility, editor control,
// edit masks and keyboard), with answers about the kind of value the field holds. Values that
// can fall back to the field keep a stored value and an assigned-value flag: while the flag is
// clear the getter answers the field's own value (or a fixed default).
//
// The item is an abstract base: the field, the index among its siblings and the control
// settings come from a descendant (the data grid's column, the record view item).
#pragma once

#include "platform/bind/BindObjectScope.h"
#include "platform/data/DB.h"
#include "foundation/qvTypes.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menus.h"

namespace qv {

using fmx::TAlignment;
using fmx::TTextAlign;
using fmx::TVirtualKeyboardType;

class TqvColumnItem : public TComponent {
  QV_CLASS(TqvColumnItem, TComponent)

 public:
  // The values a column may have assigned (the others fall back to the field). Only cvColor,
  // cvWidth, cvAlignment and cvReadOnly are used here; the rest are for descendants' titles and
  // input-method settings.
  enum class TColumnValue : uint8_t {
    cvColor,
    cvWidth,
    getcvFont,
    cvAlignment,
    cvReadOnly,
    cvTitleColor,
    cvTitleCaption,
    cvTitleAlignment,
    cvTitleFont,
    cvImeMode,
    cvImeName
  };
  using TColumnValues = TSet<TColumnValue, 16>;
  static constexpr auto cvColor = TColumnValue::cvColor;
  static constexpr auto cvWidth = TColumnValue::cvWidth;
  static constexpr auto cvAlignment = TColumnValue::cvAlignment;
  static constexpr auto cvReadOnly = TColumnValue::cvReadOnly;

  static constexpr int32_t DefaultWidthValue = 64;

  explicit TqvColumnItem(TComponent* AOwner);
  ~TqvColumnItem() override;
  void BeforeDestruction() override;

  // The owner given at creation (a descendant may enter the item under another component
  // owner; BaseOwner answers that one).
  TComponent* Owner() const { return FOwner; }
  TComponent* GetBaseOwner() const { return TComponent::Owner(); }

  // Nothing extra is written for the item.
  void DefineProperties(fmx::TFiler* Filer) override {}
  // From another column item: the stored values and the assigned-value flags (so a copy answers
  // as the source does); from a column of an older collection: its values through the setters.
  // Anything else raises the platform's assignment error.
  void Assign(TPersistent* Source) override;

  // Published values.
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  TAlignment GetAlignment() const;
  virtual void SetAlignment(TAlignment Value);
  TAlignment Alignment() const { return GetAlignment(); }
  TAlphaColor GetColor() const;
  void SetColor(TAlphaColor Value);
  TAlphaColor Color() const { return GetColor(); }
  TqvDisplayControlType ControlType() const { return FControlType; }
  virtual void SetControlType(TqvDisplayControlType Value);
  fmx::TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(fmx::TPopupMenu* Value);
  bool GetReadOnly() const;
  virtual void SetReadOnly(bool Value);
  bool ReadOnly() const { return GetReadOnly(); }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value);
  // The stored width while the item is showing, -1 while it is hidden.
  int32_t GetWidth() const;
  virtual void SetWidth(int32_t Value);
  int32_t Width() const { return GetWidth(); }
  // The stored width whether or not the item shows.
  int32_t StoredWidth() const { return FWidth; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  bool Visible() const { return GetVisible(); }
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);
  TStyledControl* CustomControl() const { return FCustomControl; }
  virtual void SetCustomControl(TStyledControl* Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { FWordWrap = Value; }
  TqvRegexMask* ValidationRegexMask() const { return FRegexMask.Get(); }
  void SetRegexMask(TqvRegexMask* Value);
  TqvPicture* ValidationPictureMask() const { return FqvPicture.Get(); }
  void SetqvPicture(TqvPicture* Value);
  TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
  void SetKeyboardType(TVirtualKeyboardType Value) { FKeyboardType = Value; }
  int32_t Index() const { return GetIndex(); }

  // Public values.
  bool IsStored() const { return FStored; }
  void SetIsStored(bool Value) { FStored = Value; }
  const String& GroupName() const { return FGroupName; }
  void SetGroupName(const String& Value) { FGroupName = Value; }
  bool Showing() const { return GetShowing(); }
  bool GetShowing() const { return GetVisible(); }
  fmx::TField* Field() const { return GetField(); }
  TStyledControl* DynamicControl() const { return FDynamicControl; }
  void SetDynamicControl(TStyledControl* Value);
  TColumnValues AssignedValues() const { return FAssignedValues; }

  // A copy of the custom control that a view keeps here; freed whenever ControlType or
  // CustomControl changes, and with the item.
  fmx::TComponentRef<TStyledControl> CloneCustomControl{this};

  // Hooks for descendants. The ones without a body here raise the abstract-method error.
  // Whether the values come from an object bind source (then Adapter is set) instead of a field.
  virtual bool UseAdapter(fmx::TBaseObjectBindSource*& Adapter) const;
  virtual fmx::TField* GetField() const;
  // The data grid that owns the item; none here.
  virtual TFmxObject* GetDataGrid() const { return nullptr; }
  virtual void SetIndex(int32_t Value);
  virtual int32_t GetIndex() const;
  virtual void InsertBeforeColumn(const String& FieldName) {}
  virtual void InsertAfterColumn(const String& FieldName) {}
  virtual void BeginLayout() {}
  virtual void EndLayout() {}
  // The one change notification: AllItems False means this item's look changed, True that the
  // set of shown items changed.
  virtual void Changed(bool AllItems) {}
  virtual bool DefaultReadOnly() const;
  // Clears every assigned-value flag, so that the item answers its field's values again.
  virtual void RestoreDefaults();
  // The editor-control settings (the data grid's TqvGridControlAttributes).
  virtual TPersistent* GetControlAttributes() const;

  void AddFreeNotify(fmx::IInterface* AObject) {}
  void RemoveFreeNotify(fmx::IInterface* AObject) {}
  int32_t Depth() const { return 0; }

  TAlignment DefaultAlignment() const;
  TAlphaColor DefaultColor() const { return 0; }
  int32_t DefaultWidth() const { return DefaultWidthValue; }
  bool IsAlignmentStored() const;
  bool IsColorStored() const { return FColor != 0; }

  TTextAlign GetTextAlign() const;
  // DisplayFormat, else a date/time field's display format, else empty.
  String GetEffectiveDisplayFormat() const;

  // What kind of value the field (or adapter member) holds; all False when there is neither.
  bool IsBlob() const;
  bool IsBitmap() const;
  bool IsInteger() const;
  bool IsNumeric() const;
  bool IsCurrency() const;
  bool IsMemo() const;
  bool IsDate() const;
  bool IsDateOnly() const;
  bool IsTime() const;
  bool IsBoolean() const;

  // Lets the user pick the drop-down columns of the item's lookup editor in the column selection
  // form: the checked fields become new columns, appended (no column at curFieldIndex) or put
  // before or after that column. True when the user confirmed.
  bool ExecuteSelectLookupColumnsDialog(int32_t curFieldIndex, bool insertBefore);

 protected:
  // Frees the copy of the custom control, if any.
  void FreeCloneCustomControl();
  // The adapter member named FieldName; nil when the item has no adapter or no such member.
  // Found says whether the item works through an adapter at all.
  fmx::TBindSourceAdapterField* AdapterMember(bool& ThroughAdapter) const;
  bool FieldTypeIs(std::initializer_list<fmx::TFieldType> FieldTypes,
                   std::initializer_list<fmx::TScopeMemberType> MemberTypes) const;

  TComponent* FOwner;
  TAlphaColor FColor = 0;
  fmx::TComponentRef<fmx::TPopupMenu> FPopupMenu{this};
  TAlignment FAlignment = TAlignment::taLeftJustify;
  bool FReadonly = false;
  bool FStored = true;
  String FGroupName;
  bool FTabStop = true;
  String FDisplayFormat;
  bool FWordWrap = false;
  TqvDisplayControlType FControlType = gdctAsDefault;
  fmx::TComponentRef<TStyledControl> FCustomControl{this};
  fmx::TComponentRef<TStyledControl> FDynamicControl{this};
  fmx::TOwned<TqvRegexMask> FRegexMask;
  fmx::TOwned<TqvPicture> FqvPicture;
  TVirtualKeyboardType FKeyboardType = TVirtualKeyboardType::Default;
  bool FVisible = true;
  String FFieldName;
  int32_t FWidth = DefaultWidthValue;
  String FTitle;
  TColumnValues FAssignedValues;
};

// The item's data grid, or nil.
TFmxObject* GetGrid(TqvColumnItem* Item);

}  // namespace qv
