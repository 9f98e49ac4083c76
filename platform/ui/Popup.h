// The popup: a styled control that shows its children in a popup form of its own, placed by
// Placement next to a target control or rectangle, until it is closed.
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Forms.h"

namespace fmx {

class TPopup;

// Where a popup opens relative to its target rectangle (Absolute: the placement rectangle in
// screen coordinates; Mouse: at the mouse).
enum class TPlacement {
  Bottom,
  Top,
  Left,
  Right,
  Center,
  BottomCenter,
  TopCenter,
  LeftCenter,
  RightCenter,
  Absolute,
  Mouse,
  MouseCenter
};
QV_ENUM(TPlacement, u"Bottom", u"Top", u"Left", u"Right", u"Center", u"BottomCenter", u"TopCenter", u"LeftCenter",
        u"RightCenter", u"Absolute", u"Mouse", u"MouseCenter")

// The form a popup opens in: positioned by the popup, sized to it, holding the popup while open.
class TCustomPopupForm : public TCustomForm {
  QV_CLASS(TCustomPopupForm, TCustomForm)
  explicit TCustomPopupForm(TComponent* AOwner);
  TPopup* Popup() const { return FPopup; }
  // The screen rectangle the form was placed at.
  TRectF ScreenRect() const;

 private:
  friend class TPopup;
  TPopup* FPopup = nullptr;
};

class TPopup : public TStyledControl {
  QV_CLASS(TPopup, TStyledControl)
  explicit TPopup(TComponent* AOwner);
  ~TPopup() override;
  void BeforeDestruction() override;
  TSizeF GetDefaultSize() const override { return {200, 150}; }

  TPlacement Placement() const { return FPlacement; }
  void SetPlacement(TPlacement Value) { FPlacement = Value; }
  // The control the popup opens at; null: its parent control.
  TControl* PlacementTarget() const { return FPlacementTarget; }
  void SetPlacementTarget(TControl* Value);
  // The rectangle the popup opens at: in the target's coordinates, or in screen coordinates with
  // Absolute placement; empty: the target's own rectangle.
  TBounds* PlacementRectangle() const { return FPlacementRectangle; }
  void SetPlacementRectangle(TBounds* Value) { FPlacementRectangle->Assign(Value); }
  float HorizontalOffset() const { return FHorizontalOffset; }
  void SetHorizontalOffset(float Value) { FHorizontalOffset = Value; }
  float VerticalOffset() const { return FVerticalOffset; }
  void SetVerticalOffset(float Value) { FVerticalOffset = Value; }
  // Whether the popup moves along when its parent moves (kept for form files).
  bool DragWithParent() const { return FDragWithParent; }
  void SetDragWithParent(bool Value) { FDragWithParent = Value; }

  bool IsOpen() const { return FIsOpen; }
  void SetIsOpen(bool Value);
  // Opens the popup (modal: until the modal seam answers, then closes it) and answers the modal
  // result (mrNone when not modal).
  virtual TModalResult Popup(bool AShowModal = false);
  void ClosePopup();
  // The popup form while open (null when closed).
  TCustomPopupForm* PopupForm() const { return FPopupForm; }
  // The screen rectangle the popup opens at for its size, placement and target.
  TRectF CalcPopupRect();

  TNotifyEvent OnPopup;
  TNotifyEvent OnClosePopup;

  void DialogKey(Word& Key, TShiftState Shift) override;

 protected:
  // Makes the form the popup opens in (a TCustomPopupForm owned by nobody).
  virtual TCustomPopupForm* CreatePopupForm();
  virtual void DoPopup();
  // Runs when the popup has closed (it is back with its parent): OnClosePopup.
  virtual void DoClosePopup();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;

 private:
  TPlacement FPlacement = TPlacement::Bottom;
  TComponentRef<TControl> FPlacementTarget{this};
  TOwned<TBounds> FPlacementRectangle;
  float FHorizontalOffset = 0, FVerticalOffset = 0;
  bool FDragWithParent = false;
  bool FIsOpen = false;
  bool FClosing = false;
  TComponentRef<TCustomPopupForm> FPopupForm{this};
  TComponentRef<TFmxObject> FSavedParent{this};
  int FSavedIndex = -1;
  TPointF FSavedPosition;
  TAlignLayout FSavedAlign = TAlignLayout::None;
};

TUnit& Unit_Popup();

}  // namespace fmx
