// The memo: a multi-line edit on the same text model as the edit, with its lines as strings,
// caret positions as line and column, and a vertical scroll that keeps the caret in view.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Edit.h"

namespace fmx {

struct TCaretPosition {
  int Line = 0;
  int Pos = 0;
  bool operator==(const TCaretPosition&) const = default;
};

class TCustomMemo : public TStyledControl {
  QV_CLASS(TCustomMemo, TStyledControl)
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  TSizeF GetDefaultSize() const override { return {150, 100}; }

  TCustomEditModel* Model() const { return FModel; }
  const String& Text() const { return FModel->Text(); }
  virtual void SetText(const String& Value);
  // The text as lines (split at line breaks); changing them sets the text.
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }
  TValue GetData() override { return TValue(Text()); }
  void SetData(const TValue& Value) override;

  int SelStart() const { return FModel->SelStart(); }
  void SetSelStart(int Value);
  int SelLength() const { return FModel->SelLength(); }
  void SetSelLength(int Value);
  String SelText() const { return FModel->SelText(); }
  void SelectAll();
  TCaretPosition CaretPosition() const;
  void SetCaretPosition(const TCaretPosition& Value);
  void GoToTextBegin();
  void GoToTextEnd();
  void GoToLineBegin();
  void GoToLineEnd();
  TCaret* Caret() const { return FCaret; }

  bool ReadOnly() const { return FModel->ReadOnly; }
  void SetReadOnly(bool Value);
  int MaxLength() const { return FModel->MaxLength; }
  void SetMaxLength(int Value) { FModel->MaxLength = std::max(0, Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowScrollBars() const { return FShowScrollBars; }
  void SetShowScrollBars(bool Value) { FShowScrollBars = Value; }
  TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
  void SetKeyboardType(TVirtualKeyboardType Value) { FKeyboardType = Value; }
  bool InputSupport() { return AbsoluteEnabled() && !ReadOnly(); }

  TTextSettings* TextSettings() const { return FTextSettings; }
  void SetTextSettings(TTextSettings* Value);
  TTextSettings* ResultingTextSettings() const;
  TStyledSettings StyledSettings() const { return FStyledSettings; }
  void SetStyledSettings(TStyledSettings Value);
  TFont* Font() const;
  void SetFont(TFont* Value);
  TAlphaColor FontColor() const;
  void SetFontColor(TAlphaColor Value);

  // The first line shown at the top.
  int TopLine() const { return FTopLine; }
  float LineHeight() const;
  // The text rectangle: the style's "content" part, else the memo less an inner margin.
  TRectF GetTextContentRect();
  // The text position nearest to a local point.
  int GetPositionAt(float X, float Y);

  TNotifyEvent OnChange;
  TNotifyEvent OnChangeTracking;

  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
  void DoExit() override;
  bool CanObserve(int ID) const override;

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  void Paint() override;
  void AfterPaint() override;
  void UpdateScroll();
  // The style's vertical bar follows the top line (and moves it).
  void UpdateBar();
  int VisibleLines();
  bool ObserversAllowEdit(Char C);
  void ObserversModified();

 private:
  TOwned<TCustomEditModel> FModel;
  TOwned<TStrings> FLines;
  TOwned<TCaret> FCaret;
  TOwned<TTextSettings> FTextSettings;
  TOwned<TTextSettings> FDefaultTextSettings;
  mutable TOwned<TTextSettings> FResultingTextSettings;
  TStyledSettings FStyledSettings = DefaultStyledSettings;
  TControl* FContent = nullptr;
  TScrollBar* FVBar = nullptr;
  bool FSyncingBar = false;
  TVirtualKeyboardType FKeyboardType = TVirtualKeyboardType::Default;
  bool FWordWrap = false;
  bool FShowScrollBars = true;
  bool FSelecting = false;
  int FTopLine = 0;
};

class TMemo : public TCustomMemo {
  QV_CLASS(TMemo, TCustomMemo)
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

TUnit& Unit_Memo();

}  // namespace fmx
