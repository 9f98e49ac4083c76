// The text model behind the edit and the memo: text, caret and selection, and the editing keys
// (typing, selecting, deleting, clipboard) as the platform's edit handles them. It knows nothing
// of controls or painting, so the edit, the memo and tests drive it directly.
#pragma once

#include <algorithm>

#include "platform/rtl/Object.h"
#include "platform/rtl/TypInfo.h"

namespace fmx {

// Virtual-key codes the model reacts to (the platform's values).
namespace EditKeys {
inline constexpr Word vkBack = 8, vkTab = 9, vkReturn = 13, vkEscape = 27, vkEnd = 35, vkHome = 36, vkLeft = 37,
                      vkUp = 38, vkRight = 39, vkDown = 40, vkInsert = 45, vkDelete = 46, vkA = 0x41, vkC = 0x43,
                      vkV = 0x56, vkX = 0x58;
}

// The modifier keys held with a key stroke, as the model needs them.
struct TEditKeyShift {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

// The clipboard the edits cut to and paste from. Process-wide; the platform's clipboard service
// may replace the two functions.
struct TEditClipboard {
  static std::function<String()>& GetText();
  static std::function<void(const String&)>& SetText();
};

class TCustomEditModel : public TObject {
  QV_CLASS(TCustomEditModel, TObject)
  TCustomEditModel() = default;

  // --- text -----------------------------------------------------------------------------------
  const String& Text() const { return FText; }
  // Replaces the text as a program does: cut to MaxLength, selection dropped, caret kept where it
  // still fits; OnChange fires when the text differs.
  void SetText(const String& Value);
  String TextPrompt;  // the greyed text shown while the text is empty

  // --- selection and caret --------------------------------------------------------------------
  // The selection runs from SelStart over SelLength units; a negative length runs to the left of
  // SelStart. The caret is a position of its own: setting SelStart puts the caret there and drops
  // the selection; setting SelLength leaves the caret alone.
  int SelStart() const { return FSelStart; }
  void SetSelStart(int Value);
  int SelLength() const { return FSelLength; }
  void SetSelLength(int Value);
  int CaretPosition() const { return FCaret; }
  void SetCaretPosition(int Value);  // drops the selection
  // The selected range as [Lo, Hi).
  int SelLo() const { return std::min(FSelStart, FSelStart + FSelLength); }
  int SelHi() const { return std::max(FSelStart, FSelStart + FSelLength); }
  String SelText() const;
  void SelectAll();
  void ClearSelection();  // deletes the selected text (not on a read-only model)
  // Replaces the selection with S as typing would (MaxLength applies; no filter): caret after S.
  void ReplaceSelection(const String& S);
  // Moves the caret to Pos; Extend keeps the far end of the selection (a Shift press or a drag).
  void MoveCaretTo(int Pos, bool Extend) { MoveCaret(Pos, Extend); }
  // Selects the word at Pos (a double click), caret at its end.
  void SelectWord(int Pos);

  // --- settings -------------------------------------------------------------------------------
  bool ReadOnly = false;
  int MaxLength = 0;  // 0: no limit
  String FilterChar;  // not empty: only these characters can be typed
  bool Password = false;
  bool MultiLine = false;  // memo: Return breaks the line, Up and Down move between lines

  // --- keys -----------------------------------------------------------------------------------
  // Handles one key stroke. Consumed keys and characters are set to 0; others are left for the
  // control's owner (Return, Escape, Tab, Up/Down on a single line). Answers whether the text
  // changed.
  bool KeyDown(Word& Key, Char& KeyChar, const TEditKeyShift& Shift);
  // Types one character at the caret as the user would (filter, length and read-only apply).
  bool TypeChar(Char C);

  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // --- change notification --------------------------------------------------------------------
  // OnChangeTracking: after every change the user makes. OnChange: when a program sets the text,
  // and on Change() (Return, leaving the edit) after the user changed it.
  TNotifyEvent OnChange;
  TNotifyEvent OnChangeTracking;
  TNotifyEvent OnSelectionChanged;
  TObject* Sender = nullptr;  // passed to the events (the owning control)
  bool ChangePending() const { return FChangePending; }
  // Fires OnChange when the user changed the text since the last call.
  void Change();

  // Displayed text: the text, or a mask character per unit for a password.
  String DisplayText() const;
  static constexpr Char PasswordChar = u'\u2022';
  // Line and column of a position (memo), lines split at '\n'.
  void PosToLineCol(int Pos, int& Line, int& Col) const;
  int LineColToPos(int Line, int Col) const;
  int LineCount() const;

 private:
  void MoveCaret(int NewPos, bool Extend);
  void DeleteRange(int Lo, int Hi);
  bool InsertAtCaret(const String& S);
  void UserChanged();
  void SelectionChanged();
  int WordLeft(int Pos) const;
  int WordRight(int Pos) const;
  int Clamp(int V) const { return std::max(0, std::min(V, static_cast<int>(FText.size()))); }

  String FText;
  int FSelStart = 0;
  int FSelLength = 0;
  int FCaret = 0;
  bool FChangePending = false;
};

class TObservers;
// Whether a text control whose observers are O may change for the key C (a character, or below
// 32 a deleting or editing key): always without an edit link; with one, when the link is not
// read-only, takes C, and starts editing (a refusal resets the link).
bool EditLinkAllowsEdit(TObservers* O, Char C);

// The text an edit or memo shows for a value given through Data: strings as they are, empty
// values as no text, anything else as its display text.
String DataToText(const TValue& Value);

}  // namespace fmx
