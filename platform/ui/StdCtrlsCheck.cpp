// The check box and the switch.
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

// Registers the check box and the switch with their streamed properties and defaults, and
// implements both two-state controls. Each one keeps a checked flag that changes only through
// SetIsChecked. That setter returns early when nothing changes; otherwise it starts the IsChecked
// trigger animation, repaints and raises the change event last. A left-button release inside the
// control toggles either one, and the space key also toggles the check box. The check box can
// mirror a contained action's checked state, while the switch reports user toggles to edit-link
// and control-value observers and slides a styled thumb.
QV_REGISTER_CLASS(TCheckBox, [](auto& C) {
  // IsChecked is streamed only while IsCheckedStored allows it, so an action-owned state is not
  // written out twice.
  C.Prop(u"IsChecked", &TCheckBox::IsChecked, &TCheckBox::SetIsChecked).Default(false).StoredWhen([](TObject* O) {
    return static_cast<TCheckBox*>(O)->IsCheckedStored();
  });
  C.Prop(u"OnChange", &TCheckBox::OnChange);
  C.Prop(u"Action", &TCheckBox::Action, &TCheckBox::SetAction);
  C.Public(u"IsPressed", &TCheckBox::IsPressed, nullptr);
  C.Prop(u"CanFocus", &TCheckBox::CanFocus, &TCheckBox::SetCanFocus).Default(true);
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
  // Returns false only when all four hold: the box is an action client, it has a link, the link
  // carries the checked state, and the action is a TContainedAction.
  return !(ActionClient() && L && L->IsCheckedLinked() && Is<TContainedAction>(Action()));
}

void TCheckBox::SetIsChecked(bool Value) {
  if (Value == FIsChecked) return;
  bool Stored = IsCheckedStored();
  FIsChecked = Value;
  // When the action owns the state, the new value is pushed to the action so that the action and
  // its other clients follow this box.
  if (!Stored)
    if (auto* A = dynamic_cast<TContainedAction*>(Action())) A->SetChecked(Value);
  StartTriggerAnimation(this, u"IsChecked");
  Repaint();
  // OnChange runs last, so a handler already reads the new FIsChecked.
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

namespace {
// The checked state a data value stands for: a Boolean, or a text that reads as one; anything
// else is unchecked.
bool CheckedFromData(const TValue& Value) {
  bool B = false;
  // The enumeration kind covers Booleans; a failed TryAsType leaves the result false.
  if (Value.Kind() == TTypeKind::tkEnumeration) return Value.TryAsType(B) && B;
  if (Value.Kind() == TTypeKind::tkUString || Value.Kind() == TTypeKind::tkString)
    return TryStrToBool(Value.AsString(), B) && B;
  return false;
}
}  // namespace

void TCheckBox::SetData(const TValue& Value) {
  // A method-kind value is taken as a new OnChange handler, and the checked state is left as it
  // is.
  if (Value.Kind() == TTypeKind::tkMethod) {
    TNotifyEvent E;
    if (Value.TryAsType(E)) OnChange = E;
    return;
  }
  SetIsChecked(CheckedFromData(Value));
}

void TCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TTextControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !AbsoluteEnabled()) return;
  // FPressing marks a left press that began on this box, and FIsPressed is the drawn pressed look,
  // which MouseMove turns off while the pointer is outside and back on when it returns.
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
  // The box toggles only on a release inside it, so dragging out before releasing cancels the
  // click.
  if (LocalRect().Contains({X, Y})) SetIsChecked(!FIsChecked);
}

void TCheckBox::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TTextControl::KeyDown(Key, KeyChar, Shift);
  // A zero Key with a space KeyChar covers a space that arrives only as a character; zeroing both
  // marks the key as handled.
  if (Key == vkSpace || (Key == 0 && KeyChar == u' ')) {
    SetIsChecked(!FIsChecked);
    Key = 0;
    KeyChar = 0;
  }
}

void TCheckBox::ApplyStyle() {
  TTextControl::ApplyStyle();
  // Re-firing the IsChecked trigger lets a freshly applied style show the current state.
  StartTriggerAnimation(this, u"IsChecked");
}

void TCheckBox::Paint() {
  // When a style resource is linked, the style draws the control; the rest is the fallback look.
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  // The box is at most 16 and 2 less than the height, centred vertically 1 from the left; for a
  // height of 19, Box is 16 and B spans (1, 1.5) to (17, 17.5).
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
  // The caption starts 4 to the right of the box.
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
  // Passing true slides the styled thumb instead of jumping it.
  PlaceThumb(true);
  Repaint();
  DoSwitch();
}

void TCustomSwitch::DoSwitch() {
  if (OnSwitch) OnSwitch(this);
}

TValue TCustomSwitch::GetData() { return TValue(FIsChecked); }

void TCustomSwitch::SetData(const TValue& Value) { SetIsChecked(CheckedFromData(Value)); }

void TCustomSwitch::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && AbsoluteEnabled()) {
    // Only the press is tracked here; moving out does not clear the pressed look.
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
  if (LocalRect().Contains({X, Y})) UserToggle();
}

void TCustomSwitch::UserToggle() {
  TObservers* O = Observers();
  // With an edit link, the link must accept entering edit mode first; if it refuses, the link is
  // reset and the state stays unchanged.
  const bool Linked = O->IsObserving(TObserverMapping::EditLinkID);
  if (Linked) {
    if (!TLinkObservers::EditLinkEdit(O)) {
      TLinkObservers::EditLinkReset(O);
      return;
    }
    TLinkObservers::EditLinkModified(O);
  }
  SetIsChecked(!FIsChecked);
  // Observers are told of the change only after FIsChecked has flipped.
  if (Linked) TLinkObservers::EditLinkTrackUpdate(O);
  if (O->IsObserving(TObserverMapping::ControlValueID)) {
    TLinkObservers::ControlValueModified(O);
    TLinkObservers::ControlValueTrackUpdate(O);
  }
}

bool TCustomSwitch::CanObserve(int ID) const {
  // Only these two observer IDs are accepted.
  return ID == TObserverMapping::EditLinkID || ID == TObserverMapping::ControlValueID;
}

void TCustomSwitch::DoExit() {
  TStyledControl::DoExit();
  TObservers* O = Observers();
  // On leaving focus, linked observers are updated so that the switch's value is written back.
  if (O->IsObserving(TObserverMapping::EditLinkID)) TLinkObservers::EditLinkUpdate(O);
  if (O->IsObserving(TObserverMapping::ControlValueID)) TLinkObservers::ControlValueUpdate(O);
}

void TCustomSwitch::ApplyStyle() {
  TStyledControl::ApplyStyle();
  // The thumb's animation is its first TFloatAnimation child whose property name matches
  // Position.X, ignoring case; without one, the thumb is placed directly.
  FThumb = dynamic_cast<TControl*>(FindStyleResource(u"thumb"));
  FThumbAnimation = nullptr;
  if (FThumb)
    for (TFmxObject* C : FThumb->Children())
      if (auto* A = dynamic_cast<TFloatAnimation*>(C); A && SameText(A->PropertyName(), u"Position.X")) {
        FThumbAnimation = A;
        break;
      }
  StartTriggerAnimation(this, u"IsChecked");
  PlaceThumb(false);
}

void TCustomSwitch::FreeStyle() {
  // The style's objects go away in the base FreeStyle, so the pointers into them are cleared
  // first.
  FThumb = nullptr;
  FThumbAnimation = nullptr;
  TStyledControl::FreeStyle();
}

void TCustomSwitch::DoRealign() {
  TStyledControl::DoRealign();
  PlaceThumb(false);
}

TRectF TCustomSwitch::ThumbRestRect() const {
  auto* Track = FThumb ? dynamic_cast<TControl*>(FThumb->Parent()) : nullptr;
  // With no thumb, or a thumb whose parent is not a control, the rest rect is empty.
  if (!Track) return {};
  // A round thumb as high as its track, at the left end when off and the right end when on.
  float Side = std::min(Track->Height(), Track->Width());
  // For a 78 by 35 track, Side is 35, and when checked X is 43, giving (43, 0, 78, 35).
  float X = FIsChecked ? Track->Width() - Side : 0;
  return {X, (Track->Height() - Side) / 2, X + Side, (Track->Height() + Side) / 2};
}

void TCustomSwitch::PlaceThumb(bool Animate) {
  if (!FThumb) return;
  TRectF R = ThumbRestRect();
  // Size and Y are set at once; only X is animated.
  FThumb->SetSize(R.Width(), R.Height());
  FThumb->Position()->SetY(R.Top);
  if (FThumbAnimation && Animate) {
    FThumbAnimation->StopAtCurrent();  // a second toggle turns back from where the thumb is
    FThumbAnimation->SetStartFromCurrent(true);
    FThumbAnimation->SetStopValue(R.Left);
    FThumbAnimation->Start();
  } else if (!FThumbAnimation || !FThumbAnimation->Running()) {
    FThumb->Position()->SetX(R.Left);
  } else if (FThumbAnimation->StopValue() != R.Left) {
    // The track changed size during the slide: go on towards the new end.
    FThumbAnimation->SetStopValue(R.Left);
  }
}

void TCustomSwitch::Paint() {
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TRectF R = LocalRect();
  // The track is at most half as high as it is wide. For 78 by 35, H is 35, Rad is 17.5 and the
  // knob diameter D is 31, so a checked knob starts at 78 - 2 - 31 = 45.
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
