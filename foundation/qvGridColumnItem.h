// The column collections of older form files: a grid's or a panel's columns were once kept as a
// collection under the extra property "StreamColumns". Reading such a file fills these
// collections, whose items the owners then turn into their column components.
#pragma once

#include "platform/bind/BindComponents.h"
#include "foundation/qvTypes.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menus.h"

namespace qv {

// Only declared here. The destructor is defaulted in the source file, which includes
// qvDataGridControls.h, where the owned attributes object is destroyed.
class TqvGridControlAttributes;

// One column as an older form file kept it.
class TqvGridCollectionItem : public fmx::TCollectionItem {
  QV_CLASS(TqvGridCollectionItem, fmx::TCollectionItem)
  explicit TqvGridCollectionItem(fmx::TCollection* ACollection);
  ~TqvGridCollectionItem() override;
  void Assign(TPersistent* Source) override;

  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value) { FFieldName = Value; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  fmx::TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(fmx::TAlignment Value) { FAlignment = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  // A reference only; the item neither creates nor frees the menu.
  fmx::TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(fmx::TPopupMenu* Value) { FPopupMenu = Value; }
  const String& GroupName() const { return FGroupName; }
  void SetGroupName(const String& Value) { FGroupName = Value; }
  // A reference only; Assign copies the pointer, not the control.
  TStyledControl* CustomControl() const { return FCustomControl; }
  void SetCustomControl(TStyledControl* Value) { FCustomControl = Value; }
  TqvDisplayControlType ControlType() const { return FControlType; }
  void SetControlType(TqvDisplayControlType Value) { FControlType = Value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { FWordWrap = Value; }
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value) { FDisplayFormat = Value; }
  fmx::TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
  void SetKeyboardType(fmx::TVirtualKeyboardType Value) { FKeyboardType = Value; }
  // 0 means no colour was set; it is also the streamed default.
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor Value) { FColor = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  // Owned; refers to no column until an owner hands them on.
  TqvGridControlAttributes* ControlAttributes() const { return FControlAttributes; }
  // Copies Value into the owned object rather than taking the pointer.
  void SetControlAttributes(TqvGridControlAttributes* Value);
  TqvPicture* ValidationPictureMask() const { return FPicture; }
  void SetValidationPictureMask(TqvPicture* Value);
  TqvRegexMask* ValidationRegexMask() const { return FRegexMask; }
  void SetValidationRegexMask(TqvRegexMask* Value);

 private:
  // The initial values below are the defaults declared in the class registration, so changing one
  // here also means changing it there.
  String FFieldName;
  String FTitle;
  int32_t FWidth = 64;
  fmx::TAlignment FAlignment = fmx::TAlignment::taLeftJustify;
  bool FReadOnly = false;
  fmx::TPopupMenu* FPopupMenu = nullptr;
  String FGroupName;
  TStyledControl* FCustomControl = nullptr;
  TqvDisplayControlType FControlType = gdctAsDefault;
  bool FWordWrap = false;
  bool FTabStop = true;
  String FDisplayFormat;
  fmx::TVirtualKeyboardType FKeyboardType = fmx::TVirtualKeyboardType::Default;
  TAlphaColor FColor = 0;
  bool FVisible = true;
  // These three are created in the constructor and freed with the item; the getters never return
  // nil.
  fmx::TOwned<TqvGridControlAttributes> FControlAttributes;
  fmx::TOwned<TqvPicture> FPicture;
  fmx::TOwned<TqvRegexMask> FRegexMask;
};

// A record view panel's column as an older form file kept it.
class TqvRecordViewCollectionItem : public TqvGridCollectionItem {
  QV_CLASS(TqvRecordViewCollectionItem, TqvGridCollectionItem)
  explicit TqvRecordViewCollectionItem(fmx::TCollection* ACollection) : TqvGridCollectionItem(ACollection) {}
  TqvRecordViewItemType ItemType() const { return FItemType; }
  void SetItemType(TqvRecordViewItemType Value) { FItemType = Value; }

 private:
  // Bound unless a form file says otherwise.
  TqvRecordViewItemType FItemType = TqvRecordViewItemType::Bound;
};

// The collection; Owner is the component that reads or writes it (not owned).
class TqvGridCollection : public fmx::TCollection {
  QV_CLASS(TqvGridCollection, fmx::TCollection)
  explicit TqvGridCollection(fmx::TClass ItemClass = TqvGridCollectionItem::StaticClass())
      : fmx::TCollection(ItemClass) {}
  // Reports the reading or writing component as the collection's owner; nil until SetOwner is
  // called.
  TPersistent* GetOwner() const override { return FOwner; }
  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* Value) { FOwner = Value; }
  // The static_cast relies on every item being a TqvGridCollectionItem or a descendant, which
  // holds when the item class is one of them.
  TqvGridCollectionItem* Column(int Index) const { return static_cast<TqvGridCollectionItem*>(Items(Index)); }
  // Appends an item of the collection's item class.
  TqvGridCollectionItem* AddColumn() { return static_cast<TqvGridCollectionItem*>(Add()); }
  TqvGridCollectionItem* InsertColumn(int Index) { return static_cast<TqvGridCollectionItem*>(Insert(Index)); }

 private:
  // Not owned; the collection never frees it.
  TComponent* FOwner = nullptr;
};

}  // namespace qv
