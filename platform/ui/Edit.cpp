#include "platform/ui/Edit.h"
#include "platform/rtl/Guards.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Graphics.h"

namespace fmx {

QV_REGISTER_CLASS(TCaret, [](auto& C) {
  C.Prop(u"Visible", &TCaret::Visible, &TCaret::SetVisible).Default(true);
  C.Prop(u"Color", &TCaret::Color, &TCaret::SetColor).Default(TAlphaColors::Null);
  C.Prop(u"Width", &TCaret::Width, &TCaret::SetWidth).Default(1);
})
QV_REGISTER_CLASS(TEditButton, [](auto& C) {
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

// --- TCaret --------------------------------------------------------------------------------------

void TCaret::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TCaret*>(Source)) {
    FVisible = S->FVisible;
    FColor = S->FColor;
    FWidth = S->FWidth;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TCaret::Changed() {
  if (OnChanged) OnChanged(this);
}

void TCaret::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TCaret::SetColor(TAlphaColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TCaret::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

// --- TEditButton ---------------------------------------------------------------------------------

TEditButton::TEditButton(TComponent* AOwner) : TCustomButton(AOwner) {
  SetCanFocus(false);
  SetSize(28, 18);
}

TCustomEdit* TEditButton::GetEdit() const {
  for (TFmxObject* P = Parent(); P; P = P->Parent())
    if (auto* E = dynamic_cast<TCustomEdit*>(P)) return E;
  return nullptr;
}

void TClearEditButton::Click() {
  TEditButton::Click();
  if (TCustomEdit* E = GetEdit()) E->SetText(u"");
}

// --- TCustomEdit: construction and properties ---------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TStyledControl(AOwner) {
  FModel.Create();
  FModel->Sender = this;
  FModel->OnChangeTracking = [this](TObject* S) { ChangeTracking(S); };
  FModel->OnChange = [this](TObject* S) { ModelChange(S); };
  FCaret.Create(this);
  FCaret->OnChanged = [this](TObject*) { Repaint(); };
  FTextSettings.Create(this);
  FTextSettings->OnChanged = [this](TObject* S) { TextSettingsChanged(S); };
  FDefaultTextSettings.Create(this);
  SetCanFocus(true);
  SetAutoCapture(true);
  SetCursor(crIBeam);
  SetSize(100, 22);
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::SetText(const String& Value) {
  String V = DoValidate(Value);
  FModel->SetText(V);
  UpdateScroll();
  Repaint();
}

void TCustomEdit::ReplaceText(const String& Value) {
  if (!ObserversAllowEdit(0)) return;
  {
    TRestore Guard(FUserEditing, true);
    FModel->SelectAll();
    if (Value.empty()) FModel->ClearSelection();
    else FModel->ReplaceSelection(Value);
  }
  ObserversModified();
  UpdateScroll();
  Repaint();
}

void TCustomEdit::SetTextPrompt(const String& Value) {
  if (Value == FModel->TextPrompt) return;
  FModel->TextPrompt = Value;
  if (FPrompt && GetPropInfo(FPrompt, u"Text")) SetPropValue(FPrompt, u"Text", TValue(Value));
  Repaint();
}

TValue TCustomEdit::GetData() { return TValue(Text()); }

void TCustomEdit::SetData(const TValue& Value) { SetText(DataToText(Value)); }

void TCustomEdit::SetSelStart(int Value) {
  FModel->SetSelStart(Value);
  UpdateScroll();
  Repaint();
}

void TCustomEdit::SetSelLength(int Value) {
  FModel->SetSelLength(Value);
  Repaint();
}

void TCustomEdit::SetCaretPosition(int Value) {
  FModel->SetCaretPosition(Value);
  UpdateScroll();
  Repaint();
}

void TCustomEdit::SelectAll() {
  FModel->SelectAll();
  UpdateScroll();
  Repaint();
}

void TCustomEdit::ClearSelection() {
  if (FModel->SelLength() == 0 || !ObserversAllowEdit(0)) return;
  FUserEditing = true;
  FModel->ClearSelection();
  FUserEditing = false;
  ObserversModified();
  Repaint();
}

void TCustomEdit::CutToClipboard() {
  if (FModel->SelLength() == 0 || !ObserversAllowEdit(0)) return;
  FUserEditing = true;
  FModel->CutToClipboard();
  FUserEditing = false;
  ObserversModified();
  Repaint();
}

void TCustomEdit::PasteFromClipboard() {
  if (!ObserversAllowEdit(0)) return;
  String Before = Text();
  FUserEditing = true;
  FModel->PasteFromClipboard();
  FUserEditing = false;
  if (Text() != Before) ObserversModified();
  UpdateScroll();
  Repaint();
}

void TCustomEdit::SetReadOnly(bool Value) {
  FModel->ReadOnly = Value;
  Repaint();
}

void TCustomEdit::SetMaxLength(int Value) {
  FModel->MaxLength = std::max(0, Value);
  // A shorter limit cuts the text.
  if (FModel->MaxLength > 0 && static_cast<int>(Text().size()) > FModel->MaxLength) FModel->SetText(Text());
}

void TCustomEdit::SetPassword(bool Value) {
  FModel->Password = Value;
  UpdateScroll();
  Repaint();
}

bool TCustomEdit::GetInputSupport() { return AbsoluteEnabled() && !ReadOnly(); }

// --- text settings -------------------------------------------------------------------------------

void TCustomEdit::SetTextSettings(TTextSettings* Value) { FTextSettings->Assign(Value); }

void TCustomEdit::TextSettingsChanged(TObject*) {
  UpdateScroll();
  Repaint();
}

TTextSettings* TCustomEdit::ResultingTextSettings() const {
  if (!FResultingTextSettings) FResultingTextSettings.Create(const_cast<TCustomEdit*>(this));
  MergeTextSettings(FResultingTextSettings, FTextSettings, FDefaultTextSettings, FStyledSettings);
  return FResultingTextSettings;
}

void TCustomEdit::SetStyledSettings(TStyledSettings Value) {
  if (Value == FStyledSettings) return;
  FStyledSettings = Value;
  UpdateScroll();
  Repaint();
}

TFont* TCustomEdit::Font() const { return FTextSettings->Font(); }
void TCustomEdit::SetFont(TFont* Value) { FTextSettings->SetFont(Value); }
TAlphaColor TCustomEdit::FontColor() const { return FTextSettings->FontColor(); }
void TCustomEdit::SetFontColor(TAlphaColor Value) { FTextSettings->SetFontColor(Value); }
TTextAlign TCustomEdit::TextAlign() const { return FTextSettings->HorzAlign(); }
void TCustomEdit::SetTextAlign(TTextAlign Value) { FTextSettings->SetHorzAlign(Value); }
TTextAlign TCustomEdit::VertTextAlign() const { return FTextSettings->VertAlign(); }
void TCustomEdit::SetVertTextAlign(TTextAlign Value) { FTextSettings->SetVertAlign(Value); }

// --- change notification -------------------------------------------------------------------------

void TCustomEdit::ChangeTracking(TObject*) {
  DoChangeTracking();
  if (FUserEditing) DoTyping();
}

void TCustomEdit::ModelChange(TObject*) { DoChange(); }

void TCustomEdit::DoChangeTracking() {
  if (FPrompt && GetPropInfo(FPrompt, u"Visible")) SetPropValue(FPrompt, u"Visible", TValue(Text().empty()));
  if (OnChangeTracking) OnChangeTracking(this);
}

void TCustomEdit::DoChange() {
  if (OnChange) OnChange(this);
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

bool TCustomEdit::CanObserve(int ID) const {
  return ID == TObserverMapping::EditLinkID || ID == TObserverMapping::ControlValueID;
}

bool TCustomEdit::ObserversAllowEdit(Char C) { return EditLinkAllowsEdit(Observers(), C); }

void TCustomEdit::ObserversModified() {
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

void TCustomEdit::ObserversUpdate() {
  TObservers* O = Observers();
  if (O->IsObserving(TObserverMapping::EditLinkID)) TLinkObservers::EditLinkUpdate(O);
  if (O->IsObserving(TObserverMapping::ControlValueID)) TLinkObservers::ControlValueUpdate(O);
}

// --- keys and focus ------------------------------------------------------------------------------

namespace {
// Whether a key stroke asks to change the text (as opposed to moving the caret).
bool IsEditingKey(Word Key, Char KeyChar, TShiftState Shift) {
  bool Ctrl = Shift.Contains(ssCtrl), Alt = Shift.Contains(ssAlt), Sh = Shift.Contains(ssShift);
  if (Key == vkBack || Key == vkDelete) return true;
  if (Key == 0 && (KeyChar == 8 || KeyChar == 22 || KeyChar == 24)) return true;
  if (Ctrl && !Alt && (Key == vkV || Key == vkX)) return true;
  if (Sh && !Ctrl && Key == vkInsert) return true;
  return KeyChar >= 32 && Ctrl == Alt;
}
}  // namespace

void TCustomEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TStyledControl::KeyDown(Key, KeyChar, Shift);
  if (Key == 0 && KeyChar == 0) return;
  if (Key == vkReturn) {
    // Return commits the typed text.
    FModel->Change();
    ObserversUpdate();
    if (FKillFocusByReturn) ResetFocus();
    return;
  }
  TEditKeyShift S{Shift.Contains(ssShift), Shift.Contains(ssCtrl), Shift.Contains(ssAlt)};
  if (IsEditingKey(Key, KeyChar, Shift) && !ReadOnly() && !ObserversAllowEdit(KeyChar)) {
    Key = 0;
    KeyChar = 0;
    return;
  }
  bool Changed = false;
  {
    TRestore Guard(FUserEditing, true);
    Changed = FModel->KeyDown(Key, KeyChar, S);
  }
  if (Changed) ObserversModified();
  UpdateScroll();
  Repaint();
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (Shift.Contains(ssDouble)) return;
  FModel->MoveCaretTo(GetPositionAt(X), Shift.Contains(ssShift));
  FSelecting = true;
  Repaint();
}

void TCustomEdit::MouseMove(TShiftState Shift, float X, float Y) {
  TStyledControl::MouseMove(Shift, X, Y);
  if (!FSelecting) return;
  FModel->MoveCaretTo(GetPositionAt(X), true);
  UpdateScroll();
  Repaint();
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseUp(Button, Shift, X, Y);
  FSelecting = false;
}

void TCustomEdit::DblClick() {
  TStyledControl::DblClick();
  FModel->SelectWord(FModel->CaretPosition());
  Repaint();
}

void TCustomEdit::DoEnter() {
  TStyledControl::DoEnter();
  Repaint();
}

void TCustomEdit::DoExit() {
  TStyledControl::DoExit();
  FSelecting = false;
  FModel->Change();
  ObserversUpdate();
  Repaint();
}

QV_UNIT(
    Unit_Edit, {&Unit_StdCtrls},
    [] {
      RegisterClasses({TCustomEdit::StaticClass(), TEdit::StaticClass(), TEditButton::StaticClass(),
                       TClearEditButton::StaticClass(), TSearchEditButton::StaticClass(),
                       TEllipsesEditButton::StaticClass(), TDropDownEditButton::StaticClass()});
    },
    nullptr)

}  // namespace fmx
