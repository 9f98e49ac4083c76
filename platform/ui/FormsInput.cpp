// Forms: focus, tab order and the routing of mouse, keys and gestures to controls.
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

namespace fmx {

namespace {
// Answers null both for a null C and for a control whose object is not a TControl.
TControl* ControlOf(IControl* C) { return C ? dynamic_cast<TControl*>(C->GetObject()) : nullptr; }
bool Inside(TFmxObject* AObject, IControl* C) { return C && AObject->IsParentOf(C->GetObject()); }
}  // namespace

// --- focus -------------------------------------------------------------------------------------
void TCommonCustomForm::SetFocused(IControl* Value) {
  // Re-focusing the focused control runs neither DoExit nor DoEnter.
  if (Value == FFocused) return;
  IControl* Old = FFocused;
  if (Old) {
    // The focus is cleared before DoExit, so the exit handler sees no focus and may set a
    // different one.
    FFocused = nullptr;
    try {
      Old->DoExit();
    } catch (...) {
      // On an exception the old control gets the focus back, unless the handler already moved it,
      // and the exception propagates.
      if (!FFocused) FFocused = Old;
      throw;
    }
    if (FFocused) return;  // the exit handler moved the focus itself
  }
  // When the exit handler did not move the focus, Value takes it here.
  FFocused = Value;
  if (Value) {
    // ActiveControl remembers the last focused control that is a TControl.
    if (TControl* C = ControlOf(Value)) FActiveControl = C;
    Value->DoEnter();
  }
}

TControl* TCommonCustomForm::ActiveControl() const {
  // The focused control takes precedence over the remembered one.
  if (TControl* C = ControlOf(FFocused)) return C;
  return FActiveControl;
}

void TCommonCustomForm::SetActiveControl(TControl* Value) {
  FActiveControl = Value;
  // The focus moves only when the form is visible and not loading; otherwise the control waits for
  // Show to focus it.
  if (Value && !IsLoading() && FVisible) Value->SetFocus();
}

IControl* TCommonCustomForm::GetActiveControl() { return ActiveControl(); }

void TCommonCustomForm::SetActiveControl(IControl* AControl) { SetActiveControl(ControlOf(AControl)); }

void TCommonCustomForm::SetHovered(IControl* Value) {
  if (Value == FHovered) return;
  IControl* Old = FHovered;
  // FHovered is updated before DoMouseLeave; if the leave handler changes the hover, DoMouseEnter
  // is skipped for Value.
  FHovered = Value;
  if (Old) Old->DoMouseLeave();
  if (Value && FHovered == Value) Value->DoMouseEnter();
}

void TCommonCustomForm::ObjectLeavingRoot(TFmxObject* AObject) {
  if (AObject == this) {
    // When the form itself leaves, every tracking pointer is cleared.
    FFocused = FCaptured = FHovered = FWatched = FDownControl = nullptr;
    return;
  }
  if (Inside(AObject, FFocused)) FFocused = nullptr;
  if (Inside(AObject, FCaptured)) FCaptured = nullptr;
  if (Inside(AObject, FHovered)) FHovered = nullptr;
  if (Inside(AObject, FWatched)) FWatched = nullptr;
  if (Inside(AObject, FDownControl)) FDownControl = nullptr;
  // The active and scrolling controls are cleared too when they lie under the leaving object.
  if (FActiveControl && AObject->IsParentOf(FActiveControl)) FActiveControl = nullptr;
  if (FScrollingControl && AObject->IsParentOf(FScrollingControl)) FScrollingControl = nullptr;
}

void TCommonCustomForm::CollectTabOrder(TFmxObject* Parent, std::vector<TControl*>& Out) const {
  // Internal children (a content child) first, then the stored ones in tab order.
  for (TFmxObject* O : Parent->Children())
    if (auto* C = dynamic_cast<TControl*>(O); C && !C->Stored() && C->Visible() && C->Enabled())
      CollectTabOrder(C, Out);
  for (TControl* C : TControl::TabListOf(Parent, nullptr)) {
    if (!C->Visible() || !C->Enabled()) continue;
    // A control is listed only when it can take the focus and has TabStop, but its children are
    // walked either way; an invisible or disabled control hides its whole subtree.
    if (C->GetCanFocus() && C->TabStop()) Out.push_back(C);
    CollectTabOrder(C, Out);
  }
}

std::vector<TControl*> TCommonCustomForm::GetTabOrderList() const {
  std::vector<TControl*> L;
  CollectTabOrder(const_cast<TCommonCustomForm*>(this), L);
  return L;
}

void TCommonCustomForm::TabNext(bool GoForward) {
  auto L = GetTabOrderList();
  if (L.empty()) return;
  int N = static_cast<int>(L.size());
  int I = -1;
  if (TControl* F = ControlOf(FFocused))
    for (int K = 0; K < N; ++K)
      if (L[static_cast<std::size_t>(K)] == F) I = K;
  // With N = 3, forward from index 2 wraps to 0 and backward from 0 wraps to 2; with no focus in
  // the list, forward starts at 0 and backward at 2.
  int Next = I < 0 ? (GoForward ? 0 : N - 1) : (GoForward ? (I + 1) % N : (I - 1 + N) % N);
  L[static_cast<std::size_t>(Next)]->SetFocus();
}

// --- mouse -------------------------------------------------------------------------------------
IControl* TCommonCustomForm::ObjectAtPoint(const TPointF& AScreenPoint) {
  auto Kids = Controls();
  // Children are tested in reverse order, so the one painted last, on top, wins the hit.
  for (auto It = Kids.rbegin(); It != Kids.rend(); ++It)
    if (IControl* Hit = (*It)->ObjectAtPoint(AScreenPoint)) return Hit;
  return nullptr;
}

// ObjectLeavingRoot clears FWatched, so this tells whether C is still in the form after a handler
// ran.
bool TCommonCustomForm::IsWatchedAlive(IControl* C) const { return C && FWatched == C; }

void TCommonCustomForm::FocusOnPress(IControl* Obj) {
  for (TControl* C = ControlOf(Obj); C; C = C->ParentControl()) {
    if (C->GetCanFocus()) {
      C->SetFocus();
      return;
    }
    if (!C->CanParentFocus()) return;
  }
}

void TCommonCustomForm::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FMousePos = {X, Y};
  TPointF SP = ClientToScreen(FMousePos);
  NotifyMousePos(SP);  // the mouse service answers where the pointer is
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
  IControl* Obj = FCaptured ? FCaptured : ObjectAtPoint(SP);
  if (!Obj) return;
  // FWatched is set before focusing because focus handlers may remove the control; the check below
  // then stops delivery.
  FWatched = Obj;
  FocusOnPress(Obj);
  if (!IsWatchedAlive(Obj)) return;
  TPointF P = Obj->ScreenToLocal(SP);
  // The pressed control is remembered so that MouseUp clicks only that same control.
  FDownControl = Obj;
  Obj->MouseDown(Button, Shift, P.X, P.Y);
}

void TCommonCustomForm::MouseMove(TShiftState Shift, float X, float Y) {
  FMousePos = {X, Y};
  TPointF SP = ClientToScreen(FMousePos);
  NotifyMousePos(SP);  // the mouse service answers where the pointer is
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
  IControl* Under = ObjectAtPoint(SP);
  // The hover does not change while a control holds the capture.
  if (!FCaptured) SetHovered(Under);
  IControl* Obj = FCaptured ? FCaptured : Under;
  if (!Obj) return;
  TPointF P = Obj->ScreenToLocal(SP);
  Obj->MouseMove(Shift, P.X, P.Y);
}

void TCommonCustomForm::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y, bool DoClick) {
  FMousePos = {X, Y};
  TPointF SP = ClientToScreen(FMousePos);
  NotifyMousePos(SP);  // the mouse service answers where the pointer is
  IControl* Obj = FCaptured ? FCaptured : ObjectAtPoint(SP);
  // Only the control that took the press can be clicked; a press released elsewhere is over.
  IControl* Down = FDownControl;
  FDownControl = nullptr;
  // When the press is released over another control, the pressed control only loses its pressed
  // state and gets no MouseUp.
  if (Down && Down != Obj)
    if (TControl* C = ControlOf(Down)) C->SetPressed(false);
  if (Obj) {
    FWatched = Obj;
    TPointF P = Obj->ScreenToLocal(SP);
    Obj->MouseUp(Button, Shift, P.X, P.Y);
    // The click needs the release on the pressed control and that control still in the form after
    // its MouseUp.
    if (DoClick && Obj == Down && IsWatchedAlive(Obj)) Obj->MouseClick(Button, Shift, P.X, P.Y);
    // Capture ends with the release, but only while the control is still in the form.
    if (IsWatchedAlive(Obj) && FCaptured == Obj) FCaptured = nullptr;
  }
  FWatched = nullptr;
  // OnMouseUp fires after the controls, while OnMouseDown fires before them.
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TCommonCustomForm::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  // The wheel has no point of its own, so it uses the last mouse position.
  IControl* Obj = FCaptured ? FCaptured : ObjectAtPoint(ClientToScreen(FMousePos));
  // The wheel bubbles from the hit control up its parents until one sets Handled; the form's
  // handler runs only if none did.
  for (TControl* C = ControlOf(Obj); C && !Handled; C = C->ParentControl()) C->MouseWheel(Shift, WheelDelta, Handled);
  if (!Handled && OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, Handled);
}

void TCommonCustomForm::MouseLeave() { SetHovered(nullptr); }

void TCommonCustomForm::Click(float X, float Y, TMouseButton Button, TShiftState Shift) {
  // The move comes first so the hover follows the point before the press.
  MouseMove({}, X, Y);
  MouseDown(Button, Shift, X, Y);
  MouseUp(Button, Shift, X, Y, true);
}

// --- keys --------------------------------------------------------------------------------------
void TCommonCustomForm::DispatchDialogKey(Word& Key, TShiftState Shift) {
  for (TControl* C : Controls()) {
    // Once a control zeroes Key, the remaining controls are not asked.
    if (Key == 0) return;
    if (C->Visible() && C->Enabled()) C->DialogKey(Key, Shift);
  }
}

void TCommonCustomForm::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, KeyChar, Shift);
  // The form's handler consumes the key by zeroing both Key and KeyChar.
  if (Key == 0 && KeyChar == 0) return;
  if (FFocused) FFocused->KeyDown(Key, KeyChar, Shift);
  if (Key != 0) DispatchDialogKey(Key, Shift);
  // Tab with Alt or Ctrl is left alone; Shift moves the focus backward, and Key is zeroed once it
  // is used.
  if (Key == vkTab && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl)) {
    Key = 0;
    TabNext(!Shift.Contains(ssShift));
  }
}

void TCommonCustomForm::KeyUp(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, KeyChar, Shift);
  if (Key == 0 && KeyChar == 0) return;
  if (FFocused) FFocused->KeyUp(Key, KeyChar, Shift);
}

// --- gestures ----------------------------------------------------------------------------------
void TCommonCustomForm::Gesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  // The copy lets OnGesture change the event details before the controls see them.
  TGestureEventInfo Info = EventInfo;
  if (OnGesture) OnGesture(this, Info, Handled);
  if (Handled) return;
  IControl* Obj = FCaptured ? FCaptured : ObjectAtPoint(ClientToScreen(Info.Location));
  TControl* C = ControlOf(Obj);
  // Interactive gestures go to the nearest control that takes them.
  auto Takes = [&](TControl* Ctl) {
    static const std::pair<TGestureID, TInteractiveGesture> Map[] = {
        {igiZoom, TInteractiveGesture::Zoom},
        {igiPan, TInteractiveGesture::Pan},
        {igiRotate, TInteractiveGesture::Rotate},
        {igiTwoFingerTap, TInteractiveGesture::TwoFingerTap},
        {igiPressAndTap, TInteractiveGesture::PressAndTap},
        {igiLongTap, TInteractiveGesture::LongTap},
        {igiDoubleTap, TInteractiveGesture::DoubleTap}};
    for (auto& [Id, G] : Map)
      if (Id == Info.GestureID) return Ctl->Touch()->InteractiveGestures.Contains(G);
    return true;
  };
  while (C && !Takes(C)) C = C->ParentControl();
  // When no control takes the gesture, Handled stays false.
  if (!C) return;
  C->CMGesture(Info);
  Handled = true;
}

}  // namespace fmx
