// The single-line edit: a styled control around the text model (EditModel.h) with a caret, text
// settings, a prompt, buttons inside it and the binding observers of an edit control.
//
// Sources: Edit.cpp (properties, keys, focus, observers), EditPaint.cpp (painting, hit testing of
// the text, buttons).
#pragma once

#include "platform/ui/EditModel.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

class TTextSettings;

// Which on-screen keyboard a device shows for the edit.
enum class TVirtualKeyboardType {
  Default,
  NumbersAndPunctuation,
  NumberPad,
  PhonePad,
  Alphabet,
  URL,
  NamePhonePad,
  EmailAddress,
  DecimalNumberPad
};
QV_ENUM(TVirtualKeyboardType, u"Default", u"NumbersAndPunctuation", u"NumberPad", u"PhonePad", u"Alphabet", u"URL",
        u"NamePhonePad", u"EmailAddress", u"DecimalNumberPad")

enum class TReturnKeyType { Default, Done, Go, Next, Search, Send };
QV_ENUM(TReturnKeyType, u"Default", u"Done", u"Go", u"Next", u"Search", u"Send")

// Whether a control is drawn by the framework (styled) or by the platform's native control.
enum class TControlType { Styled, Platform };
QV_ENUM(TControlType, u"Styled", u"Platform")

enum class TImeMode {
  imDontCare,
  imDisable,
  imClose,
  imOpen,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
QV_ENUM(TImeMode, u"imDontCare", u"imDisable", u"imClose", u"imOpen", u"imSAlpha", u"imAlpha", u"imHira", u"imSKata",
        u"imKata", u"imChinese", u"imSHanguel", u"imHanguel")

using TValidateTextEvent = std::function<void(TObject* Sender, String& Text)>;

// The caret of an edit: whether it shows, its colour (null: the text colour) and width.
class TCaret : public TPersistent {
  QV_CLASS(TCaret, TPersistent)
  explicit TCaret(TFmxObject* AOwner = nullptr) : FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }
  void Assign(TPersistent* Source) override;
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  // Where the caret was last drawn, in the edit's coordinates.
  TPointF Pos;
  float Height = 0;
  TNotifyEvent OnChanged;

 private:
  void Changed();
  TFmxObject* FOwner;
  bool FVisible = true;
  TAlphaColor FColor = TAlphaColors::Null;
  int FWidth = 1;
};

// A button inside an edit (at its right end): added to an edit, it goes into the edit's buttons
// area.
class TEditButton : public TCustomButton {
  QV_CLASS(TEditButton, TCustomButton)
  explicit TEditButton(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {28, 18}; }
  // The edit the button is in, or null.
  class TCustomEdit* GetEdit() const;
};

// Empties its edit when clicked.
class TClearEditButton : public TEditButton {
  QV_CLASS(TClearEditButton, TEditButton)
  explicit TClearEditButton(TComponent* AOwner) : TEditButton(AOwner) {}
  void Click() override;
};

class TSearchEditButton : public TEditButton {
  QV_CLASS(TSearchEditButton, TEditButton)
  explicit TSearchEditButton(TComponent* AOwner) : TEditButton(AOwner) {}
};

class TEllipsesEditButton : public TEditButton {
  QV_CLASS(TEllipsesEditButton, TEditButton)
  explicit TEllipsesEditButton(TComponent* AOwner) : TEditButton(AOwner) {}
};

class TDropDownEditButton : public TEditButton {
  QV_CLASS(TDropDownEditButton, TEditButton)
  explicit TDropDownEditButton(TComponent* AOwner) : TEditButton(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
class TCustomEdit : public TStyledControl {
  QV_CLASS(TCustomEdit, TStyledControl)
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;
  TSizeF GetDefaultSize() const override { return {100, 22}; }

  TCustomEditModel* Model() const { return FModel; }

  // --- text -----------------------------------------------------------------------------------
  const String& Text() const { return FModel->Text(); }
  virtual void SetText(const String& Value);
  const String& TextPrompt() const { return FModel->TextPrompt; }
  void SetTextPrompt(const String& Value);
  // Replaces the text as if the user typed it (change tracking and observers hear of it).
  void ReplaceText(const String& Value);
  TValue GetData() override;
  void SetData(const TValue& Value) override;

  // --- selection and caret --------------------------------------------------------------------
  int SelStart() const { return FModel->SelStart(); }
  void SetSelStart(int Value);
  int SelLength() const { return FModel->SelLength(); }
  void SetSelLength(int Value);
  String SelText() const { return FModel->SelText(); }
  int CaretPosition() const { return FModel->CaretPosition(); }
  void SetCaretPosition(int Value);
  void SelectAll();
  void ClearSelection();
  void CopyToClipboard() { FModel->CopyToClipboard(); }
  void CutToClipboard();
  void PasteFromClipboard();
  TCaret* Caret() const { return FCaret; }
  void SetCaret(TCaret* Value) { FCaret->Assign(Value); }

  // --- settings -------------------------------------------------------------------------------
  bool ReadOnly() const { return FModel->ReadOnly; }
  virtual void SetReadOnly(bool Value);
  int MaxLength() const { return FModel->MaxLength; }
  void SetMaxLength(int Value);
  const String& FilterChar() const { return FModel->FilterChar; }
  void SetFilterChar(const String& Value) { FModel->FilterChar = Value; }
  bool Password() const { return FModel->Password; }
  void SetPassword(bool Value);
  TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
  virtual void SetKeyboardType(TVirtualKeyboardType Value) { FKeyboardType = Value; }
  TReturnKeyType ReturnKeyType() const { return FReturnKeyType; }
  void SetReturnKeyType(TReturnKeyType Value) { FReturnKeyType = Value; }
  TImeMode ImeMode() const { return FImeMode; }
  virtual void SetImeMode(TImeMode Value) { FImeMode = Value; }
  TControlType ControlType() const { return FControlType; }
  void SetControlType(TControlType Value) { FControlType = Value; }
  bool KillFocusByReturn() const { return FKillFocusByReturn; }
  void SetKillFocusByReturn(bool Value) { FKillFocusByReturn = Value; }
  // Whether the edit takes typed input now: enabled and not read-only.
  bool InputSupport() { return GetInputSupport(); }
  virtual bool GetInputSupport();

  // --- text settings --------------------------------------------------------------------------
  TTextSettings* TextSettings() const { return FTextSettings; }
  void SetTextSettings(TTextSettings* Value);
  // The settings the style gives (font and colour the edit shows with by default).
  TTextSettings* DefaultTextSettings() const { return FDefaultTextSettings; }
  // Own settings merged over the style's by StyledSettings.
  TTextSettings* ResultingTextSettings() const;
  TTextSettings* GetEffectiveTextSettings() const { return ResultingTextSettings(); }
  TStyledSettings StyledSettings() const { return FStyledSettings; }
  void SetStyledSettings(TStyledSettings Value);
  TFont* Font() const;
  void SetFont(TFont* Value);
  TAlphaColor FontColor() const;
  void SetFontColor(TAlphaColor Value);
  TTextAlign TextAlign() const;
  void SetTextAlign(TTextAlign Value);
  TTextAlign VertTextAlign() const;
  void SetVertTextAlign(TTextAlign Value);

  // --- layout ---------------------------------------------------------------------------------
  // The rectangle the text is shown in: the style's "content" part, else the edit less a small
  // inner margin and the buttons.
  TRectF GetTextContentRect();
  // The text position nearest to a local point (for presses and taps).
  int GetPositionAt(float X);
  // Where the caret stands for Pos, in local coordinates (left of the character).
  float GetCaretX(int Pos);
  // The buttons area: the style's "buttons" part, else a right-aligned layout of the edit's own.
  TControl* ButtonsContent() const { return FButtonsContent; }
  int ButtonsCount() const;
  TEditButton* Buttons(int Index) const;
  float ScrollOffset() const { return FScrollOffset; }

  // --- events ---------------------------------------------------------------------------------
  // OnChange: the text was set, or the user's changes were committed (Return, leaving the
  // edit). OnChangeTracking: after every change. OnTyping: after every change the user makes.
  TNotifyEvent OnChange;
  TNotifyEvent OnChangeTracking;
  TNotifyEvent OnTyping;
  TValidateTextEvent OnValidating;
  TValidateTextEvent OnValidate;

  // --- input ----------------------------------------------------------------------------------
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void DblClick() override;
  void DoEnter() override;
  void DoExit() override;
  bool CanObserve(int ID) const override;
  // The edit's buttons are written with the edit, though they live in the buttons area.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  void DoAddObject(TFmxObject* AObject) override;
  void ApplyStyle() override;
  void FreeStyle() override;
  void Paint() override;
  void AfterPaint() override;
  void Resize() override;
  // The text changed (by a program or the user).
  virtual void DoChangeTracking();
  virtual void DoChange();
  virtual void DoTyping();
  // Runs OnValidating and OnValidate over a text about to be committed.
  virtual String DoValidate(const String& Value);
  // Makes the caret visible in the content rectangle (scrolls the text sideways).
  void UpdateScroll();
  void FitButtonsArea();
  void ChangeTracking(TObject* Sender);
  void ModelChange(TObject* Sender);
  // Whether observers allow the user to change the text now (Char: a typed character, or 0).
  bool ObserversAllowEdit(Char C);
  void ObserversModified();
  void ObserversUpdate();

 private:
  void TextSettingsChanged(TObject* Sender);
  TOwned<TCustomEditModel> FModel;
  TOwned<TCaret> FCaret;
  TOwned<TTextSettings> FTextSettings;
  TOwned<TTextSettings> FDefaultTextSettings;
  mutable TOwned<TTextSettings> FResultingTextSettings;
  TStyledSettings FStyledSettings = DefaultStyledSettings;
  TControl* FContent = nullptr;         // style part "content"
  TControl* FButtonsContent = nullptr;  // style part "buttons", else FOwnButtons
  TControl* FOwnButtons = nullptr;
  TFmxObject* FPrompt = nullptr;  // style part "prompt"
  TVirtualKeyboardType FKeyboardType = TVirtualKeyboardType::Default;
  TReturnKeyType FReturnKeyType = TReturnKeyType::Default;
  TImeMode FImeMode = TImeMode::imDontCare;
  TControlType FControlType = TControlType::Styled;
  bool FKillFocusByReturn = false;
  bool FSelecting = false;
  bool FUserEditing = false;
  float FScrollOffset = 0;
  TAlphaColor FSelectionColor = 0x603399FF;
};

class TEdit : public TCustomEdit {
  QV_CLASS(TEdit, TCustomEdit)
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

TUnit& Unit_Edit();

}  // namespace fmx
