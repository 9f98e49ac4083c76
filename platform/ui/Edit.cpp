/*
 * Implements the single-line edit on top of its text model. Property setters forward to Model()
 * and then rescroll and repaint. User edits (keys, clipboard, ReplaceText) first ask the binding
 * observers whether editing is allowed, and set FUserEditing around the model call so that
 * ChangeTracking also raises OnTyping. Afterwards they tell the observers the value was modified.
 * SetText, the program path, runs the validation events instead and never counts as typing. Edit
 * buttons find their edit by walking up the parent chain, and the unit at the end registers every
 * edit and button class.
 */
#include "platform/ui/Edit.h"
#include "platform/rtl/Guards.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Graphics.h"

namespace fmx {

QV_REGISTER_CLASS(TEditButton, [](auto& C) {
  // The declared default false matches the SetCanFocus(false) call in the TEditButton constructor.
  C.Prop(u"CanFocus", &TEditButton::CanFocus, &TEditButton::SetCanFocus).Default(false);
})
QV_REGISTER_CLASS_NOPROPS(TClearEditButton)
QV_REGISTER_CLASS_NOPROPS(TSearchEditButton)
QV_REGISTER_CLASS_NOPROPS(TEllipsesEditButton)
QV_REGISTER_CLASS_NOPROPS(TDropDownEditButton)
QV_REGISTER_CLASS(TCustomEdit, [](auto& C) {
  C.Prop(u"Text", &TCustomEdit::Text, &TCustomEdit::SetText);
  C.Prop(u"TextPrompt", &TCustomEdit::TextPrompt, &TCustomEdit::SetTextPrompt);
  C.Prop(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
  C.Prop(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
  C.Prop(u"FilterChar", &TCustomEdit::FilterChar, &TCustomEdit::SetFilterChar);
  C.Prop(u"Password", &TCustomEdit::Password, &TCustomEdit::SetPassword).Default(false);
  C.Prop(u"KeyboardType", &TCustomEdit::KeyboardType, &TCustomEdit::SetKeyboardType)
      .Default(TVirtualKeyboardType::Default);
  C.Prop(u"ReturnKeyType", &TCustomEdit::ReturnKeyType, &TCustomEdit::SetReturnKeyType)
      .Default(TReturnKeyType::Default);
  C.Prop(u"ImeMode", &TCustomEdit::ImeMode, &TCustomEdit::SetImeMode).Default(TImeMode::imDontCare);
  C.Prop(u"ControlType", &TCustomEdit::ControlType, &TCustomEdit::SetControlType).Default(TControlType::Styled);
  C.Prop(u"KillFocusByReturn", &TCustomEdit::KillFocusByReturn, &TCustomEdit::SetKillFocusByReturn).Default(false);
  // Caret and TextSettings are registered with a null setter, so only their getters are given.
  C.Prop(u"Caret", &TCustomEdit::Caret, nullptr);
  C.Prop(u"TextSettings", &TCustomEdit::TextSettings, nullptr);
  C.Prop(u"StyledSettings", &TCustomEdit::StyledSettings, &TCustomEdit::SetStyledSettings)
      .Default(DefaultStyledSettings);
  C.Prop(u"OnChange", &TCustomEdit::OnChange);
  C.Prop(u"OnChangeTracking", &TCustomEdit::OnChangeTracking);
  C.Prop(u"OnTyping", &TCustomEdit::OnTyping);
  C.Prop(u"OnValidating", &TCustomEdit::OnValidating);
  C.Prop(u"OnValidate", &TCustomEdit::OnValidate);
  C.Public(u"SelStart", &TCustomEdit::SelStart, &TCustomEdit::SetSelStart);
  C.Public(u"SelLength", &TCustomEdit::SelLength, &TCustomEdit::SetSelLength);
  C.Public(u"CaretPosition", &TCustomEdit::CaretPosition, &TCustomEdit::SetCaretPosition);
  C.Prop(u"CanFocus", &TCustomEdit::CanFocus, &TCustomEdit::SetCanFocus).Default(true);
  C.Prop(u"Cursor", &TCustomEdit::Cursor, &TCustomEdit::SetCursor).Default(crIBeam);
})
QV_REGISTER_CLASS_NOPROPS(TEdit)

// --- TEditButton ---------------------------------------------------------------------------------

TEditButton::TEditButton(TComponent* AOwner) : TCustomButton(AOwner) {
  SetCanFocus(false);
  SetSize(28, 18);
}

// Walks every ancestor rather than only the direct parent, because a button sits in the edit's
// buttons area and not directly in the edit; the nearest TCustomEdit wins.
TCustomEdit* TEditButton::GetEdit() const {
  for (TFmxObject* P = Parent(); P; P = P->Parent())
    if (auto* E = dynamic_cast<TCustomEdit*>(P)) return E;
  return nullptr;
}

// The base Click runs before the text is emptied, and emptying goes through SetText, so
// OnValidating and OnValidate see the empty string.
void TClearEditButton::Click() {
  TEditButton::Click();
  if (TCustomEdit* E = GetEdit()) E->SetText(u"");
}

// --- TCustomEdit: construction and properties ---------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomTextInput(AOwner) { SetSize(100, 22); }

TCustomEdit::~TCustomEdit() = default;

// Validation may rewrite the value before the model stores it; the model then truncates to
// MaxLength and fires its change events only when the text differs. FUserEditing stays false, so
// OnTyping is not raised.
void TCustomEdit::SetText(const String& Value) {
  String V = DoValidate(Value);
  Model()->SetText(V);
  UpdateScroll();
  Repaint();
}

// If the observers refuse, nothing changes. The whole text is selected and replaced while the
// guard holds FUserEditing true, so the model's change tracking reaches DoTyping. An empty value
// clears the selection instead, so "abc" becomes "" with the caret at 0. No validation runs, and
// the model only marks a change pending rather than firing OnChange.
void TCustomEdit::ReplaceText(const String& Value) {
  if (!ObserversAllowEdit(0)) return;
  {
    TRestore Guard(FUserEditing, true);
    Model()->SelectAll();
    if (Value.empty()) Model()->ClearSelection();
    else Model()->ReplaceSelection(Value);
  }
  ObserversModified();
  UpdateScroll();
  Repaint();
}

// The equal-value check skips the repaint; the style's prompt part is written through RTTI only
// when it has a Text property.
void TCustomEdit::SetTextPrompt(const String& Value) {
  if (Value == Model()->TextPrompt) return;
  Model()->TextPrompt = Value;
  if (FPrompt && GetPropInfo(FPrompt, u"Text")) SetPropValue(FPrompt, u"Text", TValue(Value));
  Repaint();
}

// The model turns this into a collapsed selection at the clamped position.
void TCustomEdit::SetCaretPosition(int Value) {
  Model()->SetCaretPosition(Value);
  UpdateScroll();
  Repaint();
}

void TCustomEdit::SelectAll() {
  Model()->SelectAll();
  UpdateScroll();
  Repaint();
}

// Returns before touching FUserEditing when nothing is selected or the observers refuse; the flag
// brackets the model call so the change counts as typing.
void TCustomEdit::ClearSelection() {
  if (Model()->SelLength() == 0 || !ObserversAllowEdit(0)) return;
  FUserEditing = true;
  Model()->ClearSelection();
  FUserEditing = false;
  ObserversModified();
  Repaint();
}

void TCustomEdit::CutToClipboard() {
  if (Model()->SelLength() == 0 || !ObserversAllowEdit(0)) return;
  FUserEditing = true;
  Model()->CutToClipboard();
  FUserEditing = false;
  ObserversModified();
  Repaint();
}

// Compares before and after because the model may insert nothing (read-only, empty clipboard,
// every character filtered out, no room under MaxLength), and observers must hear only of a real
// change.
void TCustomEdit::PasteFromClipboard() {
  if (!ObserversAllowEdit(0)) return;
  String Before = Text();
  FUserEditing = true;
  Model()->PasteFromClipboard();
  FUserEditing = false;
  if (Text() != Before) ObserversModified();
  UpdateScroll();
  Repaint();
}

void TCustomEdit::SetMaxLength(int Value) {
  // Negative limits become 0, which the model treats as no limit.
  Model()->MaxLength = std::max(0, Value);
  // Re-setting the text lets the model truncate it, e.g. "abcdef" with limit 4 becomes "abcd" and
  // fires the model's change events; DoValidate is not run on this path.
  if (Model()->MaxLength > 0 && static_cast<int>(Text().size()) > Model()->MaxLength) Model()->SetText(Text());
}

void TCustomEdit::SetPassword(bool Value) {
  Model()->Password = Value;
  UpdateScroll();
  Repaint();
}

// --- text settings -------------------------------------------------------------------------------

TTextAlign TCustomEdit::TextAlign() const { return TextSettings()->HorzAlign(); }
void TCustomEdit::SetTextAlign(TTextAlign Value) { TextSettings()->SetHorzAlign(Value); }
TTextAlign TCustomEdit::VertTextAlign() const { return TextSettings()->VertAlign(); }
void TCustomEdit::SetVertTextAlign(TTextAlign Value) { TextSettings()->SetVertAlign(Value); }

// --- change notification -------------------------------------------------------------------------

void TCustomEdit::ChangeTracking(TObject*) {
  // Runs for every text change, but DoTyping runs only while a user-edit method holds FUserEditing
  // true.
  DoChangeTracking();
  if (FUserEditing) DoTyping();
}

void TCustomEdit::DoChangeTracking() {
  // The prompt shows only while the text is empty.
  if (FPrompt && GetPropInfo(FPrompt, u"Visible")) SetPropValue(FPrompt, u"Visible", TValue(Text().empty()));
  TCustomTextInput::DoChangeTracking();
}

void TCustomEdit::DoTyping() {
  if (OnTyping) OnTyping(this);
}

String TCustomEdit::DoValidate(const String& Value) {
  String V = Value;
  if (OnValidating) OnValidating(this, V);
  if (OnValidate) OnValidate(this, V);
  return V;
}

// --- observers -----------------------------------------------------------------------------------

void TCustomEdit::ObserversModified() {
  // Each link kind is checked on its own, so an edit with both kinds of link notifies both,
  // Modified before TrackUpdate each time.
  TObservers* O = Observers();
  if (O->IsObserving(TObserverMapping::EditLinkID)) {
    TLinkObservers::EditLinkModified(O);
    TLinkObservers::EditLinkTrackUpdate(O);
  }
  if (O->IsObserving(TObserverMapping::ControlValueID)) {
    TLinkObservers::ControlValueModified(O);
    TLinkObservers::ControlValueTrackUpdate(O);
  }
}

// --- keys and focus ------------------------------------------------------------------------------

namespace {
// Whether a key stroke asks to change the text (as opposed to moving the caret).
bool IsEditingKey(Word Key, Char KeyChar, TShiftState Shift) {
  // True for the keys the model turns into text changes: Backspace, Delete, the bare codes 8, 22
  // and 24 that the model maps to backspace, paste and cut, Ctrl+V and Ctrl+X, Shift+Insert, and
  // printable characters with Ctrl and Alt both up or both down. Ctrl+A, Ctrl+C, Ctrl+Insert and
  // the arrow keys are not editing keys, so they pass even when editing is refused.
  bool Ctrl = Shift.Contains(ssCtrl), Alt = Shift.Contains(ssAlt), Sh = Shift.Contains(ssShift);
  if (Key == vkBack || Key == vkDelete) return true;
  if (Key == 0 && (KeyChar == 8 || KeyChar == 22 || KeyChar == 24)) return true;
  if (Ctrl && !Alt && (Key == vkV || Key == vkX)) return true;
  if (Sh && !Ctrl && Key == vkInsert) return true;
  return KeyChar >= 32 && Ctrl == Alt;
}
}  // namespace

void TCustomEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TCustomTextInput::KeyDown(Key, KeyChar, Shift);
  // The base class may have consumed the key by zeroing both values.
  if (Key == 0 && KeyChar == 0) return;
  if (Key == vkReturn) {
    // Return commits the typed text.
    Model()->Change();
    ObserversUpdate();
    if (FKillFocusByReturn) ResetFocus();
    return;
  }
  TEditKeyShift S{Shift.Contains(ssShift), Shift.Contains(ssCtrl), Shift.Contains(ssAlt)};
  // A read-only edit skips the observer check because the model refuses the change itself; on
  // refusal the key is consumed so nothing else handles it.
  if (IsEditingKey(Key, KeyChar, Shift) && !ReadOnly() && !ObserversAllowEdit(KeyChar)) {
    Key = 0;
    KeyChar = 0;
    return;
  }
  bool Changed = false;
  {
    // The guard keeps FUserEditing true only for the model call, so change tracking raised inside
    // it counts as typing.
    TRestore Guard(FUserEditing, true);
    Changed = Model()->KeyDown(Key, KeyChar, S);
  }
  // The model reports true only when the text differs, so caret moves and selections do not notify
  // observers.
  if (Changed) ObserversModified();
  UpdateScroll();
  Repaint();
}

void TCustomEdit::DblClick() {
  TCustomTextInput::DblClick();
  // Selects the run of word characters around the caret.
  Model()->SelectWord(Model()->CaretPosition());
  Repaint();
}

void TCustomEdit::DoEnter() {
  TCustomTextInput::DoEnter();
  Repaint();
}

void TCustomEdit::DoExit() {
  TCustomTextInput::DoExit();
  Repaint();
}

// Lists Unit_StdCtrls as a dependency; the init function registers the edit and its button
// classes, and no finalizer is given.
QV_UNIT(
    Unit_Edit, {&Unit_StdCtrls},
    [] {
      RegisterClasses({TCustomEdit::StaticClass(), TEdit::StaticClass(), TEditButton::StaticClass(),
                       TClearEditButton::StaticClass(), TSearchEditButton::StaticClass(),
                       TEllipsesEditButton::StaticClass(), TDropDownEditButton::StaticClass()});
    },
    nullptr)

}  // namespace fmx
