// The check box and the switch.
#include "rtl/ClassReg.h"
#include "rtl/SysUtils.h"
#include "ui/ActnList.h"
#include "ui/Graphics.h"
#include "ui/StdCtrls.h"

namespace fmx {

QV_REGISTER_CLASS(TCheckBox, [](auto& C) {
  C.Prop(u"IsChecked", &TCheckBox::IsChecked, &TCheckBox::SetIsChecked)
      .Default(false)
      .StoredWhen([](TObject* O) { return static_cast<TCheckBox*>(O)->IsCheckedStored(); });
  C.Prop(u"OnChange", &TCheckBox::OnChange);
  C.Prop(u"Action", &TCheckBox::Action, &TCheckBox::SetAction);
  C.Public(u"IsPressed", &TCheckBox::IsPressed, nullptr);
})
QV_REGISTER_CLASS(TCustomSwitch, [](auto& C) {
  C.Prop(u"IsChecked", &TCustomSwitch::IsChecked, &TCustomSwitch::SetIsChecked).Default(false);
  C.Prop(u"OnSwitch", &TCustomSwitch::OnSwitch);
  C.Public(u"IsPressed", &TCustomSwitch::IsPressed, nullptr);
})
QV_REGISTER_CLASS_NOPROPS(TSwitch)

// --- TCheckBox -----------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TTextControl(AOwner) {
  SetCanFocus(true);
  SetAutoCapture(true);
  SetSize(120, 19);
}

bool TCheckBox::IsCheckedStored() {
  // The state of a check box linked to an action belongs to the action.
  auto* L = ActionLink();
  return !(ActionClient() && L && L->IsCheckedLinked() && Is<TContainedAction>(Action()));
}

void TCheckBox::SetIsChecked(bool Value) {
  if (Value == FIsChecked) return;
  bool Stored = IsCheckedStored();
  FIsChecked = Value;
  if (!Stored)
    if (auto* A = dynamic_cast<TContainedAction*>(Action())) A->SetChecked(Value);
  StartTriggerAnimation(this, u"IsChecked");
  Repaint();
  DoChange();
}

void TCheckBox::DoChange() {
  if (OnChange) OnChange(this);
}

void TCheckBox::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TTextControl::ActionChange(Sender, CheckDefaults);
  if (auto* A = dynamic_cast<TCustomAction*>(Sender))
    if (!CheckDefaults || !FIsChecked) SetIsChecked(A->Checked());
}

TValue TCheckBox::GetData() { return TValue(FIsChecked); }

void TCheckBox::SetData(const TValue& Value) {
  bool B = false;
  if (Value.Kind() == TTypeKind::tkEnumeration && Value.TryAsType(B)) {
    SetIsChecked(B);
  } else if (Value.Kind() == TTypeKind::tkMethod) {
    TNotifyEvent E;
    if (Value.TryAsType(E)) OnChange = E;
  } else if (Value.Kind() == TTypeKind::tkUString || Value.Kind() == TTypeKind::tkString) {
    if (!TryStrToBool(Value.AsString(), B)) B = false;
    SetIsChecked(B);
  } else {
    SetIsChecked(false);
  }
}

void TCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TTextControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !AbsoluteEnabled()) return;
  FPressing = true;
  FIsPressed = true;
  StartTriggerAnimation(this, u"IsPressed");
}

void TCheckBox::MouseMove(TShiftState Shift, float X, float Y) {
  TTextControl::MouseMove(Shift, X, Y);
  if (!FPressing) return;
  bool Over = LocalRect().Contains({X, Y});
  if (Over != FIsPressed) {
    FIsPressed = Over;
    StartTriggerAnimation(this, u"IsPressed");
  }
}

void TCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TTextControl::MouseUp(Button, Shift, X, Y);
  if (!FPressing || Button != mbLeft) return;
  FPressing = false;
  FIsPressed = false;
  StartTriggerAnimation(this, u"IsPressed");
  if (LocalRect().Contains({X, Y})) SetIsChecked(!FIsChecked);
}

void TCheckBox::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TTextControl::KeyDown(Key, KeyChar, Shift);
  if (Key == vkSpace || (Key == 0 && KeyChar == u' ')) {
    SetIsChecked(!FIsChecked);
    Key = 0;
    KeyChar = 0;
  }
}

void TCheckBox::ApplyStyle() {
  TTextControl::ApplyStyle();
  StartTriggerAnimation(this, u"IsChecked");
}

void TCheckBox::Paint() {
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  float Box = std::min(16.0f, Height() - 2);
  TRectF B{1, (Height() - Box) / 2, 1 + Box, (Height() + Box) / 2};
  DefaultLook::FillRoundRect(C, B, 2, FIsPressed ? DefaultLook::FacePressed : DefaultLook::Window, O);
  DefaultLook::FrameRoundRect(C, B, 2, IsFocused() ? DefaultLook::Accent : DefaultLook::Border, O);
  if (FIsChecked) {
    // The check mark: two strokes through the box.
    TStrokeBrush S(TBrushKind::Solid, DefaultLook::Accent);
    S.SetThickness(2);
    TPointF P1{B.Left + Box * 0.2f, B.Top + Box * 0.5f}, P2{B.Left + Box * 0.42f, B.Top + Box * 0.75f},
        P3{B.Left + Box * 0.82f, B.Top + Box * 0.25f};
    C->DrawLine(P1, P2, O, &S);
    C->DrawLine(P2, P3, O, &S);
  }
  TRectF T = LocalRect();
  T.Left = B.Right + 4;
  DefaultLook::DrawText(C, T, Text(), ResultingTextSettings(), O, AbsoluteEnabled() ? 0 : DefaultLook::Disabled);
}

// --- TCustomSwitch -------------------------------------------------------------------------------

TCustomSwitch::TCustomSwitch(TComponent* AOwner) : TStyledControl(AOwner) {
  SetAutoCapture(true);
  SetSize(78, 35);
}

void TCustomSwitch::SetIsChecked(bool Value) {
  if (Value == FIsChecked) return;
  FIsChecked = Value;
  StartTriggerAnimation(this, u"IsChecked");
  Repaint();
  DoSwitch();
}

void TCustomSwitch::DoSwitch() {
  if (OnSwitch) OnSwitch(this);
}

TValue TCustomSwitch::GetData() { return TValue(FIsChecked); }

void TCustomSwitch::SetData(const TValue& Value) {
  bool B = false;
  if (Value.Kind() == TTypeKind::tkEnumeration && Value.TryAsType(B)) SetIsChecked(B);
  else if (Value.Kind() == TTypeKind::tkUString || Value.Kind() == TTypeKind::tkString)
    SetIsChecked(TryStrToBool(Value.AsString(), B) && B);
  else SetIsChecked(false);
}

void TCustomSwitch::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && AbsoluteEnabled()) {
    FPressing = true;
    StartTriggerAnimation(this, u"IsPressed");
  }
}

void TCustomSwitch::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseUp(Button, Shift, X, Y);
  if (!FPressing || Button != mbLeft) return;
  FPressing = false;
  StartTriggerAnimation(this, u"IsPressed");
  // The switch toggles itself on a release over it.
  if (LocalRect().Contains({X, Y})) SetIsChecked(!FIsChecked);
}

void TCustomSwitch::ApplyStyle() {
  TStyledControl::ApplyStyle();
  StartTriggerAnimation(this, u"IsChecked");
}

void TCustomSwitch::Paint() {
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TRectF R = LocalRect();
  float H = std::min(R.Height(), R.Width() / 2);
  TRectF Track{R.Left, (R.Height() - H) / 2, R.Right, (R.Height() + H) / 2};
  float Rad = H / 2;
  DefaultLook::FillRoundRect(C, Track, Rad, FIsChecked ? DefaultLook::Accent : DefaultLook::Track, O);
  DefaultLook::FrameRoundRect(C, Track, Rad, DefaultLook::Border, O);
  float D = H - 4;
  float X = FIsChecked ? Track.Right - 2 - D : Track.Left + 2;
  TBrush B(TBrushKind::Solid, DefaultLook::Window);
  C->FillEllipse({X, Track.Top + 2, X + D, Track.Top + 2 + D}, O, &B);
}

}  // namespace fmx
