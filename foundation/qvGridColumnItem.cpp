/*
 * Implements the older column item. The constructor creates the item's three owned objects. Assign
 * copies every field from another item of this class and hands any other source to the base
 * collection item. The registrations expose the properties to form reading, with declared defaults
 * equal to the header's field initialisers. The record view item registers only ItemType, and the
 * collection registers no properties.
 */
#include "foundation/qvGridColumnItem.h"

#include "platform/rtl/ClassReg.h"
#include "foundation/qvDataGridControls.h"
#include "platform/ui/UITypes.h"

namespace qv {

using namespace fmx;

// The owned objects are created with a nil owner and must exist before Assign or any setter, since
// those call Assign on them.
TqvGridCollectionItem::TqvGridCollectionItem(TCollection* ACollection) : TCollectionItem(ACollection) {
  FControlAttributes.Create(nullptr);
  FPicture.Create(nullptr);
  FRegexMask.Create(nullptr);
}

TqvGridCollectionItem::~TqvGridCollectionItem() = default;

// The owned objects are copied through their own Assign, so each item keeps its own instances.
// PopupMenu and CustomControl are copied as plain pointers, so both items then refer to the same
// objects. ItemType of a record view item is not among the copied fields.
void TqvGridCollectionItem::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TqvGridCollectionItem*>(Source);
  if (!S) {
    TCollectionItem::Assign(Source);
    return;
  }
  FFieldName = S->FFieldName;
  FTitle = S->FTitle;
  FWidth = S->FWidth;
  FAlignment = S->FAlignment;
  FReadOnly = S->FReadOnly;
  FPopupMenu = S->FPopupMenu;
  FGroupName = S->FGroupName;
  FCustomControl = S->FCustomControl;
  FControlType = S->FControlType;
  FWordWrap = S->FWordWrap;
  FTabStop = S->FTabStop;
  FDisplayFormat = S->FDisplayFormat;
  FKeyboardType = S->FKeyboardType;
  FColor = S->FColor;
  FVisible = S->FVisible;
  FControlAttributes->Assign(S->FControlAttributes);
  FPicture->Assign(S->FPicture);
  FRegexMask->Assign(S->FRegexMask);
}

// Each setter copies Value's contents into the item's own object; the caller keeps Value.
void TqvGridCollectionItem::SetControlAttributes(TqvGridControlAttributes* Value) { FControlAttributes->Assign(Value); }
void TqvGridCollectionItem::SetValidationPictureMask(TqvPicture* Value) { FPicture->Assign(Value); }
void TqvGridCollectionItem::SetValidationRegexMask(TqvRegexMask* Value) { FRegexMask->Assign(Value); }

// Defaults of 64 for Width, left justification, TabStop true, Visible true and Color 0 equal the
// field initialisers. A change to one side has to be mirrored on the other.
QV_REGISTER_CLASS(TqvGridCollectionItem, [](auto& C) {
  using T = TqvGridCollectionItem;
  C.Prop(u"FieldName", &T::FieldName, &T::SetFieldName);
  C.Prop(u"Title", &T::Title, &T::SetTitle);
  C.Prop(u"Width", &T::Width, &T::SetWidth).Default(64);
  C.Prop(u"Alignment", &T::Alignment, &T::SetAlignment).Default(TAlignment::taLeftJustify);
  C.Prop(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
  C.Prop(u"PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
  C.Prop(u"GroupName", &T::GroupName, &T::SetGroupName);
  C.Prop(u"CustomControl", &T::CustomControl, &T::SetCustomControl);
  C.Prop(u"ControlType", &T::ControlType, &T::SetControlType).Default(gdctAsDefault);
  C.Prop(u"WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
  C.Prop(u"TabStop", &T::TabStop, &T::SetTabStop).Default(true);
  C.Prop(u"DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
  C.Prop(u"KeyboardType", &T::KeyboardType, &T::SetKeyboardType).Default(TVirtualKeyboardType::Default);
  // Besides a number, Color can be given by one of the named alpha colours.
  C.Prop(u"Color", &T::Color, &T::SetColor).Default(0).Idents(AlphaColorIdents()).IdentRule(AlphaColorIdentRule);
  C.Prop(u"Visible", &T::Visible, &T::SetVisible).Default(true);
  C.Prop(u"ControlAttributes", &T::ControlAttributes, &T::SetControlAttributes);
  C.Prop(u"ValidationPictureMask", &T::ValidationPictureMask, &T::SetValidationPictureMask);
  C.Prop(u"ValidationRegexMask", &T::ValidationRegexMask, &T::SetValidationRegexMask);
})

QV_REGISTER_CLASS(TqvRecordViewCollectionItem, [](auto& C) {
  // Bound is the default here and also the field's initial value.
  C.Prop(u"ItemType", &TqvRecordViewCollectionItem::ItemType, &TqvRecordViewCollectionItem::SetItemType)
      .Default(TqvRecordViewItemType::Bound);
})

QV_REGISTER_CLASS_NOPROPS(TqvGridCollection)

}  // namespace qv
