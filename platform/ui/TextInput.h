// The layer the single-line edit (Edit.h) and the memo (Memo.h) share: the text model, the caret,
// the text settings (own, the style's, and the two merged), the keyboard type, the "content"
// style part, the default frame, placing the caret by mouse and the binding observers' checks.
//
// Each descendant says how the text is laid out: where a point falls in the text
// (TextPositionAt), how the view follows the caret (UpdateScroll) and how the text is set.
#pragma once

#include "platform/ui/EditModel.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

class TTextSettings;

// Which on-screen keyboard a device shows for the control.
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

// The caret of a text input: whether it shows, its colour (null: the text colour) and width.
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
  // Where the caret was last drawn, in the control's coordinates.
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

// ---------------------------------------------------------------------------------------------
class TCustomTextInput : public TStyledControl {
  QV_CLASS(TCustomTextInput, TStyledControl)
  explicit TCustomTextInput(TComponent* AOwner);
  ~TCustomTextInput() override;

  TCustomEditModel* Model() const { return FModel; }

  // --- text -----------------------------------------------------------------------------------
  const String& Text() const { return FModel->Text(); }
  virtual void SetText(const String& Value) = 0;
  TValue GetData() override { return TValue(Text()); }
  void SetData(const TValue& Value) override;

  // --- selection and caret --------------------------------------------------------------------
  int SelStart() const { return FModel->SelStart(); }
  void SetSelStart(int Value);
  int SelLength() const { return FModel->SelLength(); }
  void SetSelLength(int Value);
  String SelText() const { return FModel->SelText(); }
  TCaret* Caret() const { return FCaret; }

  // --- settings -------------------------------------------------------------------------------
  bool ReadOnly() const { return FModel->ReadOnly; }
  virtual void SetReadOnly(bool Value);
  int MaxLength() const { return FModel->MaxLength; }
  TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
  virtual void SetKeyboardType(TVirtualKeyboardType Value) { FKeyboardType = Value; }
  // Whether the control takes typed input now: enabled and not read-only.
  bool InputSupport() { return GetInputSupport(); }
  virtual bool GetInputSupport();

  // --- text settings --------------------------------------------------------------------------
  TTextSettings* TextSettings() const { return FTextSettings; }
  void SetTextSettings(TTextSettings* Value);
  // The settings the style gives (font and colour the control shows with by default).
  TTextSettings* DefaultTextSettings() const { return FDefaultTextSettings; }
  // Own settings merged over the style's by StyledSettings, then adjusted by the descendant
  // (AdjustResultingTextSettings).
  TTextSettings* ResultingTextSettings() const;
  TTextSettings* GetEffectiveTextSettings() const { return ResultingTextSettings(); }
  TStyledSettings StyledSettings() const { return FStyledSettings; }
  void SetStyledSettings(TStyledSettings Value);
  TFont* Font() const;
  void SetFont(TFont* Value);
  TAlphaColor FontColor() const;
  void SetFontColor(TAlphaColor Value);

  // --- events ---------------------------------------------------------------------------------
  // OnChange: the text was set, or the user's changes were committed. OnChangeTracking: after
  // every change.
  TNotifyEvent OnChange;
  TNotifyEvent OnChangeTracking;

  // --- input ----------------------------------------------------------------------------------
  // A left press puts the caret at the pressed position (Shift extends the selection); moving
  // with the button down selects.
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  // Leaving the control commits the text and tells the observers.
  void DoExit() override;
  bool CanObserve(int ID) const override;

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  // The default frame when no style is applied.
  void Paint() override;
  // The style's "content" part, else null.
  TControl* ContentPart() const { return FContent; }
  // The text position nearest to a local point.
  virtual int TextPositionAt(float X, float Y) = 0;
  // Keeps the caret in view.
  virtual void UpdateScroll() = 0;
  // Called on the merged settings before ResultingTextSettings returns them.
  virtual void AdjustResultingTextSettings(TTextSettings* Resulting) const { (void)Resulting; }
  // StyledSettings changed: re-fits the text and repaints.
  virtual void StyledSettingsChanged();
  // The model's text changed (by a program or the user): DoChangeTracking.
  virtual void ChangeTracking(TObject* Sender);
  void ModelChange(TObject* Sender);
  virtual void DoChangeTracking();
  virtual void DoChange();
  // Whether the caret shows now: the control has the focus, the caret is visible and the
  // control takes input.
  bool CaretShown();
  // Paints the caret from (X, Top), H high, in its own colour or else the text colour.
  void PaintCaret(TCanvas* C, float X, float Top, float H, float Opacity);
  // Whether observers allow the user to change the text now (Char: a typed character, or 0).
  bool ObserversAllowEdit(Char C);
  void ObserversUpdate();

 private:
  void TextSettingsChanged(TObject* Sender);
  TOwned<TCustomEditModel> FModel;
  TOwned<TCaret> FCaret;
  TOwned<TTextSettings> FTextSettings;
  TOwned<TTextSettings> FDefaultTextSettings;
  mutable TOwned<TTextSettings> FResultingTextSettings;
  TStyledSettings FStyledSettings = DefaultStyledSettings;
  TControl* FContent = nullptr;  // style part "content"
  TVirtualKeyboardType FKeyboardType = TVirtualKeyboardType::Default;
  bool FSelecting = false;
};

}  // namespace fmx
