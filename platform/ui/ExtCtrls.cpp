/*
 * Implements a popup box and an image control and registers both. The popup box keeps a string
 * list and a chosen index. List edits and SetItemIndex keep the button text equal to the chosen
 * string, and a click rebuilds a menu of the strings below the box. The image control owns a
 * bitmap; every change runs through BitmapChanged, which shows it in the style's image part,
 * repaints and fires OnChange. SetData holds that back during a load so only one event fires.
 */
#include "platform/ui/ExtCtrls.h"
#include "platform/rtl/Guards.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ObjectsExtra.h"

namespace fmx {

QV_REGISTER_CLASS(TPopupBox, [](auto& C) {
  // Items has a getter only.
  C.Prop(u"Items", &TPopupBox::Items, nullptr);
  C.Prop(u"ItemIndex", &TPopupBox::ItemIndex, &TPopupBox::SetItemIndex).Default(-1);
  C.Prop(u"OnChange", &TPopupBox::OnChange);
})
QV_REGISTER_CLASS(TImageControl, [](auto& C) {
  C.Prop(u"Bitmap", &TImageControl::Bitmap, nullptr);
  C.Prop(u"EnableOpenDialog", &TImageControl::EnableOpenDialog, &TImageControl::SetEnableOpenDialog).Default(true);
  C.Prop(u"OnChange", &TImageControl::OnChange);
  C.Prop(u"CanFocus", &TImageControl::CanFocus, &TImageControl::SetCanFocus).Default(true);
})

// --- TPopupBox -----------------------------------------------------------------------------------

TPopupBox::TPopupBox(TComponent* AOwner) : TCustomButton(AOwner) {
  FItems.Create();
  // Any edit to the strings refreshes the index and the text.
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TPopupBox::~TPopupBox() = default;

void TPopupBox::ItemsChanged() {
  // The chosen string may have gone or changed.
  if (FItemIndex >= FItems->Count()) {
    SetItemIndex(-1);
    return;
  }
  SetText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : String());
}

void TPopupBox::SetItemIndex(int Value) {
  // Out-of-range values become -1. The same value returns early, except while loading, so a
  // streamed index still sets the text and fires OnChange.
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  if (Value == FItemIndex && !IsLoading()) return;
  FItemIndex = Value;
  SetText(Value >= 0 ? FItems->Strings(Value) : String());
  if (OnChange) OnChange(this);
}

TPopupMenu* TPopupBox::PopupMenuOfItems() {
  // Created once, owned by the box and not stored.
  if (!FMenu) {
    FMenu = Create<TPopupMenu>(this);
    FMenu->SetStored(false);
  }
  return FMenu;
}

void TPopupBox::DoPopup() {
  TPopupMenu* M = PopupMenuOfItems();
  // Rebuilt on each popup from the current strings; the chosen one is checked and each item
  // captures its own index.
  M->DeleteChildren();
  for (int I = 0; I < FItems->Count(); ++I) {
    auto* Item = Create<TMenuItem>(M);
    Item->SetStored(false);
    Item->SetText(FItems->Strings(I));
    Item->SetIsChecked(I == FItemIndex);
    Item->OnClick = [this, I](TObject*) { SetItemIndex(I); };
    Item->SetParent(M);
  }
  // The menu opens at the box's bottom-left corner in screen coordinates.
  TPointF P = LocalToScreen({0, Height()});
  M->SetPopupComponent(this);
  M->Popup(P.X, P.Y);
}

void TPopupBox::Click() {
  TCustomButton::Click();
  // An empty list gives only the button's click.
  if (FItems->Count() > 0) DoPopup();
}

void TPopupBox::Paint() {
  TCustomButton::Paint();
  // With a resource link, painting stops after the button's own; otherwise a small triangle 6 wide
  // is drawn 12 from the right, at mid height.
  if (ResourceLink()) return;
  // The arrow at the right end says that the box offers a list.
  TPathData P;
  float X = Width() - 12, Y = Height() / 2;
  P.MoveTo({X, Y - 2});
  P.LineTo({X + 6, Y - 2});
  P.LineTo({X + 3, Y + 2});
  P.ClosePath();
  TBrush B(TBrushKind::Solid, DefaultLook::Text);
  Canvas()->FillPath(&P, AbsoluteOpacity(), &B);
}

// --- TImageControl -------------------------------------------------------------------------------

TImageControl::TImageControl(TComponent* AOwner) : TStyledControl(AOwner) {
  FBitmap.Create();
  FBitmap->OnChange = [this](TObject*) { BitmapChanged(); };
  SetCanFocus(true);
  SetSize(100, 100);
}

TImageControl::~TImageControl() = default;

void TImageControl::BitmapChanged() {
  // True during SetData, so the single notification comes after the load.
  if (FUpdating) return;
  if (FImage) FImage->SetBitmap(FBitmap);
  Repaint();
  if (OnChange) OnChange(this);
}

void TImageControl::SetBitmap(TBitmap* Value) { SetData(TValue(static_cast<TObject*>(Value))); }

TValue TImageControl::GetData() { return TValue(static_cast<TObject*>(FBitmap)); }

void TImageControl::SetData(const TValue& Value) {
  // One change event for the whole load.
  {
    // FUpdating is set true for the load, so the bitmap's OnChange returns early from
    // BitmapChanged.
    TRestore Guard(FUpdating, true);
    SetBitmapData(FBitmap, Value);
  }
  BitmapChanged();
}

void TImageControl::ApplyStyle() {
  TStyledControl::ApplyStyle();
  // Null when the style has no image part.
  FImage = dynamic_cast<TImage*>(FindStyleResource(u"image"));
  if (FImage) FImage->SetBitmap(FBitmap);
}

void TImageControl::FreeStyle() {
  FImage = nullptr;
  TStyledControl::FreeStyle();
}

void TImageControl::Paint() {
  // With a resource link nothing is drawn here. The frame turns accent-coloured while focused. The
  // bitmap is placed in the rectangle inset by 4 at its logical size: 200 pixels at scale 2 make
  // 100.
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  DefaultLook::FillRoundRect(C, LocalRect(), 0, DefaultLook::Window, O);
  DefaultLook::FrameRoundRect(C, LocalRect(), 0, IsFocused() ? DefaultLook::Accent : DefaultLook::Border, O);
  if (FBitmap->IsEmpty()) return;
  TRectF R = LocalRect();
  R.Inflate(-4, -4);
  float BW = FBitmap->Width() / FBitmap->BitmapScale(), BH = FBitmap->Height() / FBitmap->BitmapScale();
  C->DrawBitmap(FBitmap, FBitmap->BoundsF(), TImage::PlaceBitmap(R, BW, BH, TImageWrapMode::Place), O);
}

QV_UNIT(
    Unit_ExtCtrls, {&Unit_Menus, &Unit_StdCtrls, &Unit_ObjectsExtra},
    [] {
      // Runs after the Menus, StdCtrls and ObjectsExtra units named above.
      RegisterClasses({TPopupBox::StaticClass(), TImageControl::StaticClass()});
    },
    nullptr)

}  // namespace fmx
