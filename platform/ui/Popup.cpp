/*
 * Registers the popup and its form class and implements a control that, when opened, works out a
 * screen rectangle from its placement, target and offsets. It then moves itself out of its parent
 * into a new popup form sized to that rectangle. Closing reverses this: it puts the control back
 * at its saved parent, index, alignment and position, then hides and releases the form. FIsOpen
 * guards both directions and FClosing stops a close from re-entering itself. A modal Popup closes
 * the popup itself once ShowModal returns.
 */
#include "platform/ui/Popup.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TCustomPopupForm)
QV_REGISTER_CLASS(TPopup, [](auto& C) {
  // The Bottom default matches the field initializer in the class.
  C.Prop(u"Placement", &TPopup::Placement, &TPopup::SetPlacement).Default(TPlacement::Bottom);
  C.Prop(u"PlacementTarget", &TPopup::PlacementTarget, &TPopup::SetPlacementTarget);
  C.Prop(u"PlacementRectangle", &TPopup::PlacementRectangle, nullptr);
  C.Prop(u"HorizontalOffset", &TPopup::HorizontalOffset, &TPopup::SetHorizontalOffset).Default(0.0f);
  C.Prop(u"VerticalOffset", &TPopup::VerticalOffset, &TPopup::SetVerticalOffset).Default(0.0f);
  C.Prop(u"DragWithParent", &TPopup::DragWithParent, &TPopup::SetDragWithParent).Default(false);
  C.Prop(u"OnPopup", &TPopup::OnPopup);
  C.Prop(u"OnClosePopup", &TPopup::OnClosePopup);
  C.Public(u"IsOpen", &TPopup::IsOpen, &TPopup::SetIsOpen);
  C.Prop(u"Visible", &TPopup::Visible, &TPopup::SetVisible).Default(false);
})

// --- TCustomPopupForm ----------------------------------------------------------------------------

TCustomPopupForm::TCustomPopupForm(TComponent* AOwner) : TCustomForm(AOwner) {}

// Converts the form's integer bounds to a float rectangle whose right and bottom edges are
// Left+Width and Top+Height.
TRectF TCustomPopupForm::ScreenRect() const {
  return {static_cast<float>(Left()), static_cast<float>(Top()), static_cast<float>(Left() + Width()),
          static_cast<float>(Top() + Height())};
}

// --- TPopup --------------------------------------------------------------------------------------

TPopup::TPopup(TComponent* AOwner) : TStyledControl(AOwner) {
  // Created here so that PlacementRectangle never answers null and SetPlacementRectangle can
  // Assign into it.
  FPlacementRectangle.Create();
  // Hidden while closed. Popup makes it visible only after moving it into its form.
  SetVisible(false);
  SetSize(200, 150);
}

TPopup::~TPopup() = default;

void TPopup::BeforeDestruction() {
  // Closing here returns the control to its saved parent and releases the form while the popup's
  // members still exist.
  if (FIsOpen) ClosePopup();
  TStyledControl::BeforeDestruction();
}

void TPopup::SetPlacementTarget(TControl* Value) { FPlacementTarget = Value; }

void TPopup::Notification(TComponent* AComponent, TOperation Operation) {
  TStyledControl::Notification(AComponent, Operation);
}

// Both branches do nothing when the popup is already in the requested state.
void TPopup::SetIsOpen(bool Value) {
  if (Value) Popup(false);
  else ClosePopup();
}

TRectF TPopup::CalcPopupRect() {
  const float W = Width(), H = Height();
  TControl* Target = FPlacementTarget;
  // While open, Parent() is the popup form, so the saved parent stands in for the default target.
  if (!Target) Target = dynamic_cast<TControl*>(FIsOpen ? FSavedParent : Parent());
  TRectF T;
  if (FPlacement == TPlacement::Absolute) {
    T = FPlacementRectangle->Rect();
  } else if (FPlacement == TPlacement::Mouse || FPlacement == TPlacement::MouseCenter) {
    TPointF M;
    if (Target)
      if (auto* F = Target->Form()) M = F->ClientToScreen(F->MousePos());
    T = {M.X, M.Y, M.X, M.Y};
  } else if (Target) {
    // With an empty placement rectangle, the target's whole local rectangle is used. Both corners
    // are converted to screen coordinates.
    TRectF L = FPlacementRectangle->Empty() ? Target->LocalRect() : FPlacementRectangle->Rect();
    TPointF A = Target->LocalToScreen(L.TopLeft()), B = Target->LocalToScreen(L.BottomRight());
    T = {A.X, A.Y, B.X, B.Y};
  }
  // For example, a target at screen (100,50)-(180,70) and a 200x150 popup: Bottom gives
  // P=(100,70), and BottomCenter gives P=(140-100,70)=(40,70).
  float CX = (T.Left + T.Right) / 2, CY = (T.Top + T.Bottom) / 2;
  TPointF P;
  switch (FPlacement) {
    case TPlacement::Bottom:
      P = {T.Left, T.Bottom};
      break;
    case TPlacement::Top:
      P = {T.Left, T.Top - H};
      break;
    case TPlacement::Left:
      P = {T.Left - W, T.Top};
      break;
    case TPlacement::Right:
      P = {T.Right, T.Top};
      break;
    case TPlacement::Center:
      P = {CX - W / 2, CY - H / 2};
      break;
    case TPlacement::BottomCenter:
      P = {CX - W / 2, T.Bottom};
      break;
    case TPlacement::TopCenter:
      P = {CX - W / 2, T.Top - H};
      break;
    case TPlacement::LeftCenter:
      P = {T.Left - W, CY - H / 2};
      break;
    case TPlacement::RightCenter:
      P = {T.Right, CY - H / 2};
      break;
    case TPlacement::Absolute:
    case TPlacement::Mouse:
      P = {T.Left, T.Top};
      break;
    case TPlacement::MouseCenter:
      P = {T.Left - W / 2, T.Top - H / 2};
      break;
  }
  P.X += FHorizontalOffset;
  P.Y += FVerticalOffset;
  // A popup below its target that would leave the screen opens above it when there is room.
  if (Screen && (FPlacement == TPlacement::Bottom || FPlacement == TPlacement::BottomCenter)) {
    float ScreenH = Screen->Size().cy;
    // Example: screen height 768, target top 700, bottom 720, H=150, offset 0. P.Y=720 would end
    // at 870, and 700-150=550 is at least 0, so P.Y becomes 550. Subtracting the offset mirrors
    // the gap above the target.
    if (P.Y + H > ScreenH && T.Top - H - FVerticalOffset >= 0) P.Y = T.Top - H - FVerticalOffset;
  }
  return {P.X, P.Y, P.X + W, P.Y + H};
}

TCustomPopupForm* TPopup::CreatePopupForm() { return Create<TCustomPopupForm>(nullptr); }

TModalResult TPopup::Popup(bool AShowModal) {
  // When already open or being destroyed, it answers mrNone and changes nothing.
  if (FIsOpen || IsDestroying()) return mrNone;
  // Computed before reparenting, while FIsOpen is still false and Parent() is the original parent.
  TRectF R = CalcPopupRect();
  FSavedParent = Parent();
  FSavedIndex = Index();
  FSavedPosition = Position()->Point();
  FSavedAlign = Align();
  FPopupForm = CreatePopupForm();
  FPopupForm->FPopup = this;
  FPopupForm->SetBounds(static_cast<int>(std::lround(R.Left)), static_cast<int>(std::lround(R.Top)),
                        static_cast<int>(std::lround(R.Width())), static_cast<int>(std::lround(R.Height())));
  // Set before reparenting, so code reacting to the move sees the popup as open and uses the saved
  // parent.
  FIsOpen = true;
  // The popup itself moves into its form while open.
  SetAlign(TAlignLayout::None);
  SetParent(FPopupForm);
  Position()->SetPoint({0, 0});
  SetVisible(true);
  FPopupForm->Show();
  DoPopup();
  if (!AShowModal) return mrNone;
  // FPopupForm is null if OnPopup already closed the popup. ClosePopup then does nothing.
  TModalResult MR = FPopupForm ? FPopupForm->ShowModal() : mrNone;
  ClosePopup();
  return MR;
}

void TPopup::DoPopup() {
  if (OnPopup) OnPopup(this);
}

void TPopup::ClosePopup() {
  // FClosing blocks re-entry from handlers that run during SetVisible, reparenting or Hide.
  if (!FIsOpen || FClosing) return;
  FClosing = true;
  FIsOpen = false;
  TCustomPopupForm* F = FPopupForm;
  // Cleared first, so PopupForm() answers null for the rest of the close.
  FPopupForm = nullptr;
  SetVisible(false);
  TFmxObject* Back = FSavedParent;
  FSavedParent = nullptr;
  if (Back && !Back->IsDestroying())
    Back->InsertObject(std::max(0, std::min(FSavedIndex, Back->ChildrenCount())), this);
  else SetParent(nullptr);
  SetAlign(FSavedAlign);
  Position()->SetPoint(FSavedPosition);
  if (F) {
    F->FPopup = nullptr;
    F->Hide();
    // The form may be running the key or mouse handler that closes it: it goes at the next idle.
    F->Release();
  }
  FClosing = false;
  // Runs after FClosing is cleared, so the handler may reopen the popup.
  DoClosePopup();
}

void TPopup::DoClosePopup() {
  if (OnClosePopup) OnClosePopup(this);
}

void TPopup::DialogKey(Word& Key, TShiftState Shift) {
  TStyledControl::DialogKey(Key, Shift);
  // Escape closes the popup only after the base class has handled the key.
  if (Key == vkEscape && FIsOpen) ClosePopup();
}

void TPopup::Paint() {
  // When a style resource draws the popup, the default look is skipped.
  if (ResourceLink()) return;
  float O = AbsoluteOpacity();
  DefaultLook::FillRoundRect(Canvas(), LocalRect(), 0, DefaultLook::Window, O);
  DefaultLook::FrameRoundRect(Canvas(), LocalRect(), 0, DefaultLook::Border, O);
}

QV_UNIT(
    Unit_Popup, {&Unit_Forms},
    [] {
      RegisterClasses({TPopup::StaticClass(), TCustomPopupForm::StaticClass()});
    },
    nullptr)

}  // namespace fmx
