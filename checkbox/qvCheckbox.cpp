/*
 * Implements a checkbox and a switch, with shared rules that turn a bound value into a checked
 * state and back. The base checkbox drives pressing: MouseDown or a key starts a press, MouseMove
 * tracks whether the pointer is still over the control, and MouseUp toggles. A press never starts
 * while the control or its edit link is read-only. ToggleByUser asks the edit link for permission
 * before flipping the state and notifies the link and control-value observers afterwards.
 * SetIsChecked keeps a linked contained action in step with the state. At unit start only
 * TqvCheckbox and TqvSwitch are registered with RegisterClasses.
 */
#include "checkbox/qvCheckbox.h"

#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS(TqvBaseCheckbox, [](auto& C) {
  C.Prop(u"Action", &TqvBaseCheckbox::Action, &TqvBaseCheckbox::SetAction);
  C.Prop(u"CanFocus", &TqvBaseCheckbox::CanFocus, &TqvBaseCheckbox::SetCanFocus).Default(true);
  // IsChecked is written out only while IsCheckedStored holds, that is, unless a checked-linked
  // contained action supplies the state.
  C.Prop(u"IsChecked", &TqvBaseCheckbox::IsChecked, &TqvBaseCheckbox::SetIsChecked)
      .Default(false)
      .StoredWhen([](TObject* O) { return static_cast<TqvBaseCheckbox*>(O)->IsCheckedStored(); });
  C.Prop(u"ReadOnly", &TqvBaseCheckbox::ReadOnly, &TqvBaseCheckbox::SetReadOnly).Default(false);
  C.Prop(u"ToggleOnBoxOnly", &TqvBaseCheckbox::ToggleOnBoxOnly, &TqvBaseCheckbox::SetToggleOnBoxOnly).Default(false);
  C.Prop(u"OnChange", &TqvBaseCheckbox::OnChange);
  C.Prop(u"OnAfterClick", &TqvBaseCheckbox::OnAfterClick);
  C.Public(u"IsPressed", &TqvBaseCheckbox::IsPressed, nullptr);
})
QV_REGISTER_CLASS(TqvCheckbox, [](auto& C) {
  C.Prop(u"ValueChecked", &TqvCheckbox::ValueChecked, &TqvCheckbox::SetValueChecked);
  C.Prop(u"ValueUnchecked", &TqvCheckbox::ValueUnchecked, &TqvCheckbox::SetValueUnchecked);
  C.Public(u"BindValue", &TqvCheckbox::GetBindValue, &TqvCheckbox::SetBindValue);
})
QV_REGISTER_CLASS(TqvSwitch, [](auto& C) {
  C.Prop(u"CanFocus", &TqvSwitch::CanFocus, &TqvSwitch::SetCanFocus).Default(true);
  C.Prop(u"ValueChecked", &TqvSwitch::ValueChecked, &TqvSwitch::SetValueChecked);
  C.Prop(u"ValueUnchecked", &TqvSwitch::ValueUnchecked, &TqvSwitch::SetValueUnchecked);
  C.Public(u"BindValue", &TqvSwitch::GetBindValue, &TqvSwitch::SetBindValue);
})

// --- shared rules ------------------------------------------------------------------------------
namespace qvCheckbox {

// The rules are tried in order. With ValueChecked "Y", the value "y" checks the box and an empty
// value unchecks it. With only ValueUnchecked "N", an empty value checks it, "n" unchecks it and
// anything else checks it. With neither set, a bool value is used as it is, and any other value
// checks the box only when it reads "TRUE" in any case, so "1" unchecks it.
bool CheckedFromData(const TValue& Value, const String& ValueChecked, const String& ValueUnchecked) {
  const String U = UpperCase(Value.ToString());
  if (!ValueChecked.empty()) return !Value.IsEmpty() && U == UpperCase(ValueChecked);
  if (!ValueUnchecked.empty()) return Value.IsEmpty() || U != UpperCase(ValueUnchecked);
  if (Value.TypeInfo() == fmx::TypeInfo<bool>()) return Value.AsBoolean();
  return U == u"TRUE";
}

// With ValueChecked "Y", checked gives "Y". With only ValueUnchecked "N", checked gives the
// integer 0. With neither set, the result is the text "True" or "False".
Variant BindValueOf(bool Checked, const String& ValueChecked, const String& ValueUnchecked) {
  const String& Own = Checked ? ValueChecked : ValueUnchecked;
  const String& Other = Checked ? ValueUnchecked : ValueChecked;
  if (!Own.empty()) return Variant(Own);
  if (!Other.empty()) return Variant(int32_t(0));
  return Variant(Checked ? u"True" : u"False");
}

// Changes tells the caller whether to apply the result. A null or empty value checks the box only
// when ValueChecked is empty. With neither string set, "True" and "False" map to true and false,
// but an integer such as 1 sets Changes to false and the state stays as it is.
bool CheckedFromBindValue(const Variant& Value, const String& ValueChecked, const String& ValueUnchecked,
                          bool& Changes) {
  Changes = true;
  if (Value.IsNull() || Value.IsEmpty()) return ValueChecked.empty();
  if (!ValueChecked.empty()) return Value == Variant(ValueChecked);
  if (!ValueUnchecked.empty()) return !(Value == Variant(ValueUnchecked));
  if (Value == Variant(u"True")) return true;
  if (Value == Variant(u"False") || Value == Variant(u"")) return false;
  Changes = false;
  return false;
}

void FitStyleToCell(TStyledControl* Control) {
  if (TFmxObject* Background = Control->FindStyleResource(u"background")) {
    TFmxObject* O = Background;
    while (O && O != Control && !dynamic_cast<TLayout*>(O)) O = O->Parent();
    if (auto* L = dynamic_cast<TLayout*>(O)) L->SetAlign(TAlignLayout::Client);
  }
  // Inside a cell only the box shows; the style's text object is hidden.
  if (auto* T = dynamic_cast<TText*>(Control->FindStyleResource(u"text"))) T->SetVisible(false);
}

}  // namespace qvCheckbox

// --- TqvBaseCheckbox ---------------------------------------------------------------------------
TqvBaseCheckbox::TqvBaseCheckbox(TComponent* AOwner) : TTextControl(AOwner) {
  SetAutoTranslate(true);
  SetAutoCapture(true);
  SetCanFocus(true);
  SetTextAlign(TTextAlign::Leading);
  SetMinClipWidth(16);
  SetMinClipHeight(16);
  SetAcceptsControls(false);
  SetSize(120, 19);
}

bool TqvBaseCheckbox::IsCheckedStored() {
  TActionLink* L = ActionLink();
  // The value is not stored only when all four conditions hold: the control is an action client,
  // it has a link, the link links Checked, and the action is a TContainedAction.
  return !(ActionClient() && L && L->IsCheckedLinked() && dynamic_cast<TContainedAction*>(Action()));
}

void TqvBaseCheckbox::SetIsChecked(bool Value) {
  // Setting the value the control already has does nothing: no animation and no OnChange.
  if (Value == FIsChecked) return;
  // Stored is read before the state changes, and when it is false the action's Checked is pushed
  // to the new value as well.
  const bool Stored = IsCheckedStored();
  FIsChecked = Value;
  if (!Stored)
    if (auto* A = dynamic_cast<TContainedAction*>(Action())) A->SetChecked(Value);
  StartTriggerAnimation(this, u"IsChecked");
  Repaint();
  if (OnChange) OnChange(this);
}

void TqvBaseCheckbox::AfterClick() {
  if (OnAfterClick) OnAfterClick(this);
}

bool TqvBaseCheckbox::CanObserve(int ID) const {
  return ID == TObserverMapping::EditLinkID || ID == TObserverMapping::ControlValueID;
}

void TqvBaseCheckbox::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TTextControl::ActionChange(Sender, CheckDefaults);
  if (auto* A = dynamic_cast<TCustomAction*>(Sender))
    if (!CheckDefaults || !FIsChecked) SetIsChecked(A->Checked());
}

TValue TqvBaseCheckbox::GetData() { return TValue(FIsChecked); }

void TqvBaseCheckbox::SetData(const TValue& Value) {
  // A method value replaces the OnChange handler and leaves the state untouched.
  if (Value.Kind() == TTypeKind::tkMethod) {
    TNotifyEvent E;
    if (Value.TryAsType(E)) OnChange = E;
    return;
  }
  bool B = false;
  if (Value.TypeInfo() == fmx::TypeInfo<bool>()) B = Value.AsBoolean();
  else if (Value.Kind() == TTypeKind::tkUString || Value.Kind() == TTypeKind::tkString)
    B = TryStrToBool(Value.AsString(), B) && B;
  SetIsChecked(B);
}

bool TqvBaseCheckbox::LinkIsReadOnly() {
  TObservers* O = Observers();
  return O->IsObserving(TObserverMapping::EditLinkID) && TLinkObservers::EditLinkIsReadOnly(O);
}

void TqvBaseCheckbox::StartPress() {
  // Because MouseUp returns early unless FPressing is set, a refused press can never toggle the
  // box.
  if (FReadOnly || LinkIsReadOnly()) return;
  FPressing = true;
  FIsPressed = true;
  StartTriggerAnimation(this, u"IsPressed");
}

void TqvBaseCheckbox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TTextControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (!FToggleOnBoxOnly) {
    StartPress();
    return;
  }
  TFmxObject* Box = nullptr;
  // The box is the parent of the checkmark. Failing that, it is the background, which is shrunk to
  // at most 30 x 30 (for example, 120 x 19 becomes 30 x 19) so that it does not cover the whole
  // control.
  if (TFmxObject* Mark = FindStyleResource(u"checkmark")) {
    Box = Mark->Parent();
  } else {
    Box = FindStyleResource(u"background");
    // A background that fills the control would take every press: at most 30 x 30 counts.
    if (auto* C = dynamic_cast<TControl*>(Box))
      C->SetSize(static_cast<float>(qvMin(static_cast<double>(C->Width()), 30.0)),
                 static_cast<float>(qvMin(static_cast<double>(C->Height()), 30.0)));
  }
  if (auto* C = dynamic_cast<TControl*>(Box)) {
    // The point goes through absolute coordinates to land in the box's own frame.
    TPointF P = C->AbsoluteToLocal(LocalToAbsolute(TPointF{X, Y}));
    if (C->LocalRect().Contains(P)) StartPress();
    return;
  }
  // With no box in the style, a press anywhere counts.
  StartPress();
}

void TqvBaseCheckbox::MouseMove(TShiftState Shift, float X, float Y) {
  TTextControl::MouseMove(Shift, X, Y);
  if (!Shift.Contains(ssLeft) || !FPressing) return;
  const bool Over = LocalRect().Contains({X, Y});
  if (Over != FIsPressed) {
    FIsPressed = Over;
    StartTriggerAnimation(this, u"IsPressed");
  }
}

void TqvBaseCheckbox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // When no press started here, even the base MouseUp is skipped.
  if (!FPressing) return;
  TTextControl::MouseUp(Button, Shift, X, Y);
  FPressing = false;
  FIsPressed = false;
  if (LocalRect().Contains({X, Y})) ToggleByUser();
}

void TqvBaseCheckbox::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TTextControl::KeyDown(Key, KeyChar, Shift);
  // ReadOnly blocks both the Click and the toggle. A read-only link still lets Click through but
  // blocks the toggle.
  if (FReadOnly || (Key != vkReturn && KeyChar != u' ')) return;
  Click();
  if (LinkIsReadOnly()) return;
  ToggleByUser();
}

void TqvBaseCheckbox::ToggleByUser() {
  TObservers* O = Observers();
  const bool Linked = O->IsObserving(TObserverMapping::EditLinkID);
  if (Linked) {
    // If the edit link refuses to go into edit, it is reset and the state stays as it is.
    // Otherwise the link is marked modified before the flip and told to track the update after
    // AfterClick.
    if (!TLinkObservers::EditLinkEdit(O)) {
      TLinkObservers::EditLinkReset(O);
      return;
    }
    TLinkObservers::EditLinkModified(O);
  }
  SetIsChecked(!FIsChecked);
  AfterClick();
  if (Linked) TLinkObservers::EditLinkTrackUpdate(O);
  if (O->IsObserving(TObserverMapping::ControlValueID)) {
    TLinkObservers::ControlValueModified(O);
    TLinkObservers::ControlValueTrackUpdate(O);
  }
}

void TqvBaseCheckbox::DoExit() {
  TTextControl::DoExit();
  TObservers* O = Observers();
  // On leaving focus, the current value is pushed to whichever links are observing.
  if (O->IsObserving(TObserverMapping::EditLinkID)) TLinkObservers::EditLinkUpdate(O);
  if (O->IsObserving(TObserverMapping::ControlValueID)) TLinkObservers::ControlValueUpdate(O);
}

void TqvBaseCheckbox::ApplyStyle() {
  TTextControl::ApplyStyle();
  // The IsChecked trigger is restarted so that a newly applied style shows the current state.
  StartTriggerAnimation(this, u"IsChecked");
}

void TqvBaseCheckbox::Paint() {
  // The drawing below runs only when the control has no style resource link.
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  const float O = AbsoluteOpacity();
  // Height 19 gives Box 16 and B = {1, 1.5, 17, 17.5}. The mark is inset 4 from B, giving {5, 5.5,
  // 13, 13.5}, and the text starts at x = 21.
  const float Box = std::min(16.0f, Height() - 2);
  const TRectF B{1, (Height() - Box) / 2, 1 + Box, (Height() + Box) / 2};
  DefaultLook::FillRoundRect(C, B, 2, FIsPressed ? DefaultLook::FacePressed : DefaultLook::Window, O);
  DefaultLook::FrameRoundRect(C, B, 2, IsFocused() ? DefaultLook::Accent : DefaultLook::Border, O);
  if (FIsChecked)
    DefaultLook::FillRoundRect(C, {B.Left + 4, B.Top + 4, B.Right - 4, B.Bottom - 4}, 1, DefaultLook::Accent, O);
  TRectF T = LocalRect();
  T.Left = B.Right + 4;
  DefaultLook::DrawText(C, T, Text(), ResultingTextSettings(), O, AbsoluteEnabled() ? 0 : DefaultLook::Disabled);
}

// --- TqvCheckbox -------------------------------------------------------------------------------
Variant TqvCheckbox::GetBindValue() const {
  return qvCheckbox::BindValueOf(IsChecked(), FValueChecked, FValueUnchecked);
}

void TqvCheckbox::SetBindValue(const Variant& Value) {
  bool Changes = false;
  const bool Checked = qvCheckbox::CheckedFromBindValue(Value, FValueChecked, FValueUnchecked, Changes);
  // A value the rules do not recognise leaves the state unchanged.
  if (Changes) SetIsChecked(Checked);
}

TStyledControl* TqvCheckbox::ParentGrid() { return qvParentDataGrid(this); }

String TqvCheckbox::GetDefaultStyleLookupName() { return ParentGrid() ? u"checkcellstyle" : u"checkboxstyle"; }

void TqvCheckbox::SetData(const TValue& Value) {
  // This replaces the base's bool or string parsing with the ValueChecked and ValueUnchecked
  // rules.
  SetIsChecked(qvCheckbox::CheckedFromData(Value, FValueChecked, FValueUnchecked));
}

void TqvCheckbox::ApplyStyle() {
  TqvBaseCheckbox::ApplyStyle();
  // Inside a data grid the style is fitted to the cell after the base has applied it.
  if (ParentGrid()) qvCheckbox::FitStyleToCell(this);
}

// --- TqvSwitch ---------------------------------------------------------------------------------
TqvSwitch::TqvSwitch(TComponent* AOwner) : TSwitch(AOwner) { SetCanFocus(true); }

Variant TqvSwitch::GetBindValue() const { return qvCheckbox::BindValueOf(IsChecked(), FValueChecked, FValueUnchecked); }

void TqvSwitch::SetBindValue(const Variant& Value) {
  bool Changes = false;
  const bool Checked = qvCheckbox::CheckedFromBindValue(Value, FValueChecked, FValueUnchecked, Changes);
  if (Changes) SetIsChecked(Checked);
}

TStyledControl* TqvSwitch::ParentGrid() { return qvParentDataGrid(this); }

TValue TqvSwitch::GetData() { return TValue(IsChecked()); }

void TqvSwitch::SetData(const TValue& Value) {
  SetIsChecked(qvCheckbox::CheckedFromData(Value, FValueChecked, FValueUnchecked));
}

void TqvSwitch::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TSwitch::KeyDown(Key, KeyChar, Shift);
  // Return or space clicks the switch and then toggles it, unless a read-only edit link is
  // observing.
  if (Key != vkReturn && KeyChar != u' ') return;
  Click();
  TObservers* O = Observers();
  if (O->IsObserving(TObserverMapping::EditLinkID) && TLinkObservers::EditLinkIsReadOnly(O)) return;
  UserToggle();
}

void TqvSwitch::ApplyStyle() {
  TSwitch::ApplyStyle();
  if (ParentGrid()) qvCheckbox::FitStyleToCell(this);
}

QV_UNIT(
    Unit_qvCheckbox, {&Unit_UI},
    [] {
      // Only these two classes are registered. The unit has no shutdown step.
      RegisterClasses({TqvCheckbox::StaticClass(), TqvSwitch::StaticClass()});
    },
    nullptr)

}  // namespace qv
