// The popup box (a button that offers a list of strings and shows the chosen one) and the image
// control (a styled frame around a bitmap).
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

class TImage;

class TPopupBox : public TCustomButton {
  QV_CLASS(TPopupBox, TCustomButton)
  explicit TPopupBox(TComponent* AOwner);
  ~TPopupBox() override;
  TStrings* Items() const { return FItems; }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  // -1: nothing chosen. The text follows the chosen string; OnChange fires on every change.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // The menu that offers the strings (made on first use).
  TPopupMenu* PopupMenuOfItems();
  // Offers the strings below the box.
  void DoPopup();
  void Click() override;
  TNotifyEvent OnChange;

 protected:
  void Paint() override;

 private:
  void ItemsChanged();
  TOwned<TStringList> FItems;
  int FItemIndex = -1;
  TPopupMenu* FMenu = nullptr;
};

class TImageControl : public TStyledControl {
  QV_CLASS(TImageControl, TStyledControl)
  explicit TImageControl(TComponent* AOwner);
  ~TImageControl() override;
  TSizeF GetDefaultSize() const override { return {100, 100}; }
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* Value);  // copies; null empties
  bool EnableOpenDialog() const { return FEnableOpenDialog; }
  void SetEnableOpenDialog(bool Value) { FEnableOpenDialog = Value; }
  // The style's "image" part that shows the bitmap, or null.
  TImage* ImagePart() const { return FImage; }
  TValue GetData() override;
  // A bitmap is copied in; an empty value empties the picture.
  void SetData(const TValue& Value) override;
  TNotifyEvent OnChange;

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  void Paint() override;
  void BitmapChanged();

 private:
  TOwned<TBitmap> FBitmap;
  TImage* FImage = nullptr;
  bool FEnableOpenDialog = true;
  bool FUpdating = false;
};

TUnit& Unit_ExtCtrls();

}  // namespace fmx
