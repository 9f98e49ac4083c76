// The memo: a multi-line text input (TextInput.h: the same text model, caret and text settings as
// the edit), with its lines as strings, caret positions as line and column, and a vertical scroll
// that keeps the caret in view.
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

class TCustomMemo : public TCustomTextInput {
  QV_CLASS(TCustomMemo, TCustomTextInput)
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  TSizeF GetDefaultSize() const override { return {150, 100}; }

  // Keeps the top line within the new text.
  void SetText(const String& Value) override;
  // The text as lines (split at line breaks); changing them sets the text.
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }

  void SelectAll();
  TCaretPosition CaretPosition() const;
  void SetCaretPosition(const TCaretPosition& Value);
  void GoToTextBegin();
  void GoToTextEnd();
  void GoToLineBegin();
  void GoToLineEnd();

  void SetMaxLength(int Value) { Model()->MaxLength = std::max(0, Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowScrollBars() const { return FShowScrollBars; }
  void SetShowScrollBars(bool Value) { FShowScrollBars = Value; }

  // The first line shown at the top.
  int TopLine() const { return FTopLine; }
  float LineHeight() const;
  // The text rectangle: the style's "content" part, else the memo less an inner margin.
  TRectF GetTextContentRect();
  // The text position nearest to a local point.
  int GetPositionAt(float X, float Y);

  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  void AfterPaint() override;
  int TextPositionAt(float X, float Y) override { return GetPositionAt(X, Y); }
  // The lines start at the top, and wrap and trim as the memo's own settings say.
  void AdjustResultingTextSettings(TTextSettings* Resulting) const override;
  // Repaints only: the top line stays where it is.
  void StyledSettingsChanged() override { Repaint(); }
  // Brings the caret's line into view.
  void UpdateScroll() override;
  // The style's vertical bar follows the top line (and moves it).
  void UpdateBar();
  int VisibleLines();
  // The user changed the text: the observers hear of the modification.
  void ObserversModified();

 private:
  TOwned<TStrings> FLines;
  TScrollBar* FVBar = nullptr;
  bool FSyncingBar = false;
  bool FWordWrap = false;
  bool FShowScrollBars = true;
  int FTopLine = 0;
};

class TMemo : public TCustomMemo {
  QV_CLASS(TMemo, TCustomMemo)
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

TUnit& Unit_Memo();

}  // namespace fmx
