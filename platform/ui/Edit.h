// The single-line edit: a text input (TextInput.h: the text model, caret and text settings) with a
// prompt, buttons inside it, password display, validation and the binding observers of an edit
// control.
//
// Sources: Edit.cpp (properties, keys, focus, observers), EditPaint.cpp (painting, hit testing of
// the text, buttons).
#pragma once

#include "platform/ui/TextInput.h"

namespace fmx {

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
class TCustomEdit : public TCustomTextInput {
  QV_CLASS(TCustomEdit, TCustomTextInput)
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;
  TSizeF GetDefaultSize() const override { return {100, 22}; }

  // --- text -----------------------------------------------------------------------------------
  void SetText(const String& Value) override;
  const String& TextPrompt() const { return Model()->TextPrompt; }
  void SetTextPrompt(const String& Value);
  // Replaces the text as if the user typed it (change tracking and observers hear of it).
  void ReplaceText(const String& Value);

  // --- selection and caret --------------------------------------------------------------------
  int CaretPosition() const { return Model()->CaretPosition(); }
  void SetCaretPosition(int Value);
  void SelectAll();
  void ClearSelection();
  void CopyToClipboard() { Model()->CopyToClipboard(); }
  void CutToClipboard();
  void PasteFromClipboard();
  void SetCaret(TCaret* Value) { Caret()->Assign(Value); }

  // --- settings -------------------------------------------------------------------------------
  // A shorter limit cuts the text.
  void SetMaxLength(int Value);
  const String& FilterChar() const { return Model()->FilterChar; }
  void SetFilterChar(const String& Value) { Model()->FilterChar = Value; }
  bool Password() const { return Model()->Password; }
  void SetPassword(bool Value);
  TReturnKeyType ReturnKeyType() const { return FReturnKeyType; }
  void SetReturnKeyType(TReturnKeyType Value) { FReturnKeyType = Value; }
  TImeMode ImeMode() const { return FImeMode; }
  virtual void SetImeMode(TImeMode Value) { FImeMode = Value; }
  TControlType ControlType() const { return FControlType; }
  void SetControlType(TControlType Value) { FControlType = Value; }
  bool KillFocusByReturn() const { return FKillFocusByReturn; }
  void SetKillFocusByReturn(bool Value) { FKillFocusByReturn = Value; }

  // --- text settings --------------------------------------------------------------------------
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
  // OnChange (Return or leaving the edit commits the user's changes), OnChangeTracking: see
  // TCustomTextInput. OnTyping: after every change the user makes.
  TNotifyEvent OnTyping;
  TValidateTextEvent OnValidating;
  TValidateTextEvent OnValidate;

  // --- input ----------------------------------------------------------------------------------
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void DblClick() override;
  void DoEnter() override;
  void DoExit() override;
  // The edit's buttons are written with the edit, though they live in the buttons area.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  void DoAddObject(TFmxObject* AObject) override;
  void ApplyStyle() override;
  void FreeStyle() override;
  void AfterPaint() override;
  void Resize() override;
  int TextPositionAt(float X, float) override { return GetPositionAt(X); }
  // The text changed (by a program or the user): DoChangeTracking, and DoTyping when the user
  // made the change.
  void ChangeTracking(TObject* Sender) override;
  void DoChangeTracking() override;
  virtual void DoTyping();
  // Runs OnValidating and OnValidate over a text about to be committed.
  virtual String DoValidate(const String& Value);
  // Makes the caret visible in the content rectangle (scrolls the text sideways).
  void UpdateScroll() override;
  void FitButtonsArea();
  // The user changed the text: the observers hear of the modification and track it.
  void ObserversModified();

 private:
  TControl* FButtonsContent = nullptr;  // style part "buttons", else FOwnButtons
  TControl* FOwnButtons = nullptr;
  TFmxObject* FPrompt = nullptr;  // style part "prompt"
  TReturnKeyType FReturnKeyType = TReturnKeyType::Default;
  TImeMode FImeMode = TImeMode::imDontCare;
  TControlType FControlType = TControlType::Styled;
  bool FKillFocusByReturn = false;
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
