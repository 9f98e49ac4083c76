// TControl: mouse, keys, gestures, capture and focus.
#include <algorithm>
#include <climits>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace fmx {

// --- mouse -------------------------------------------------------------------------------------
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // The handler runs before capture is taken.
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
  if (FAutoCapture) Capture();
  // A double-click press sets FDoubleClick so that the following MouseClick makes no Click. Only a
  // plain left press sets FPressed.
  if (Shift.Contains(ssDouble)) {
    DblClick();
    FDoubleClick = true;
  } else if (Button == mbLeft) {
    FPressed = true;
  }
}

void TControl::MouseMove(TShiftState Shift, float X, float Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // Capture is released only if this control holds it.
  ReleaseCapture();
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// Both flags are cleared on each call. Click runs only for the left button, after a press this
// control saw, with the release point inside the control.
void TControl::MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) {
  bool WasPressed = FPressed;
  FPressed = false;
  if (FDoubleClick) {
    FDoubleClick = false;
    return;
  }
  if (Button == mbLeft && WasPressed && PointInObjectLocal(X, Y)) Click();
}

void TControl::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, Handled);
}

// An assigned OnClick replaces the action link.
void TControl::Click() {
  if (OnClick) OnClick(this);
  else ExecuteActionLink();
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::DoMouseEnter() {
  FIsMouseOver = true;
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::DoMouseLeave() {
  FIsMouseOver = false;
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Capture() {
  if (IRoot* R = Root()) R->SetCaptured(this);
}

void TControl::ReleaseCapture() {
  // A control that does not hold capture cannot release another's.
  if (IRoot* R = Root(); R && R->GetCaptured() == static_cast<IControl*>(this)) R->SetCaptured(nullptr);
}

bool TControl::IsCaptured() const {
  IRoot* R = Root();
  return R && R->GetCaptured() == static_cast<const IControl*>(this);
}

// --- keys --------------------------------------------------------------------------------------
void TControl::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, KeyChar, Shift);
}

void TControl::KeyUp(Word& Key, Char& KeyChar, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, KeyChar, Shift);
}

// Offers the key depth first to visible, enabled children. A control that consumes the key sets it
// to 0, which stops the walk before the next child.
void TControl::DialogKey(Word& Key, TShiftState Shift) {
  for (TControl* C : Controls()) {
    if (Key == 0) return;
    if (C->Visible() && C->Enabled()) C->DialogKey(Key, Shift);
  }
}

// --- gestures ----------------------------------------------------------------------------------
void TControl::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  if (OnGesture) OnGesture(this, EventInfo, Handled);
}

// Bubbles up the parent chain until a handler sets Handled or no parent is left.
void TControl::CMGesture(TGestureEventInfo& EventInfo) {
  bool Handled = false;
  DoGesture(EventInfo, Handled);
  if (!Handled)
    if (TControl* P = ParentControl()) P->CMGesture(EventInfo);
}

// --- focus -------------------------------------------------------------------------------------
bool TControl::GetCanFocus() {
  // OnCanFocus may override the stored flag.
  bool Result = FCanFocus;
  if (OnCanFocus) OnCanFocus(this, Result);
  return Result;
}

void TControl::SetFocus() {
  IRoot* R = Root();
  // Does nothing if there is no root, or the control cannot take focus, is hidden or is disabled.
  if (!R || !GetCanFocus() || !ParentedVisible() || !AbsoluteEnabled()) return;
  R->SetFocused(this);
}

bool TControl::IsFocused() const {
  IRoot* R = Root();
  return R && R->GetFocused() == static_cast<const IControl*>(this);
}

void TControl::ResetFocus() {
  if (IsFocused()) Root()->SetFocused(nullptr);
}

void TControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TControl::DoExit() {
  if (OnExit) OnExit(this);
}

// Tab order: each control keeps the order it was given (FTabOrder); siblings that were never
// given one follow in child order. Setting TabOrder renumbers the siblings 0, 1, 2 ... Unstored
// children (an applied style, an internal content child) take no place in the order.
std::vector<TControl*> TControl::TabListOf(const TFmxObject* Parent, const TControl* Except) {
  struct TKeyed {
    long long Key;
    TControl* Control;
  };
  std::vector<TKeyed> L;
  long long Index = 0;
  for (TFmxObject* O : Parent->Children()) {
    auto* C = dynamic_cast<TControl*>(O);
    ++Index;
    if (!C || C == Except || !C->Stored()) continue;
    // An unset (negative) order gets 2^40 plus the child index, above any int, so those controls
    // follow all explicit ones in child order. For example, A(1), B(unset), C(0) gives C, A, B.
    L.push_back({C->FTabOrder >= 0 ? C->FTabOrder : (1LL << 40) + Index, C});
  }
  std::stable_sort(L.begin(), L.end(), [](const TKeyed& A, const TKeyed& B) { return A.Key < B.Key; });
  std::vector<TControl*> R;
  for (auto& K : L) R.push_back(K.Control);
  return R;
}

std::vector<TControl*> TControl::GetTabList() const { return TabListOf(this, nullptr); }

// Reports the position in the list, not the stored value, so stored orders 5 and 9 read back as 0
// and 1. It returns FTabOrder if the control is unparented or not in the list.
int TControl::TabOrder() const {
  if (!Parent()) return FTabOrder;
  auto L = TabListOf(Parent(), nullptr);
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? FTabOrder : static_cast<int>(It - L.begin());
}

void TControl::SetTabOrder(int Value) {
  // Stored as is, without renumbering siblings.
  if (!Parent() || IsLoading()) {
    FTabOrder = Value;
    return;
  }
  // For example, siblings [A,B,C] with Value 1 become [A,this,B,C] numbered 0..3, and Value 99 is
  // clamped to the end.
  auto L = TabListOf(Parent(), this);
  int Pos = std::clamp(Value, 0, static_cast<int>(L.size()));
  L.insert(L.begin() + Pos, this);
  for (std::size_t I = 0; I < L.size(); ++I) L[I]->FTabOrder = static_cast<int>(I);
}

}  // namespace fmx
