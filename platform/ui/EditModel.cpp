/*
 * Holds an edit's text, a selection stored as a start plus a signed length, and a caret, and turns
 * keys and clipboard actions into edits. Program writes through SetText fire OnChangeTracking and
 * OnChange at once. User edits go through InsertAtCaret or DeleteRange followed by UserChanged,
 * which fires only OnChangeTracking and leaves a change pending until Change commits it. The
 * clipboard is a process-wide string reached through replaceable getter and setter functions. The
 * free helpers at the end check an edit link's permission to edit and turn bound values into text.
 */
#include "platform/ui/EditModel.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Observers.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TCustomEditModel)

namespace {
String& ClipboardText() {
  // The function-local static is created on first use and is the only storage behind the default
  // clipboard functions.
  static String Text;
  return Text;
}
bool IsWordChar(Char C) {
  // Every code unit from 0xC0 up counts as a word character; ASCII spaces and punctuation separate
  // words.
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_' || C >= 0x00C0;
}
}  // namespace

std::function<String()>& TEditClipboard::GetText() {
  // Returned by reference so the function can be replaced; the default reads the shared buffer.
  static std::function<String()> Fn = [] { return ClipboardText(); };
  return Fn;
}
std::function<void(const String&)>& TEditClipboard::SetText() {
  static std::function<void(const String&)> Fn = [](const String& S) { ClipboardText() = S; };
  return Fn;
}

// --- text ----------------------------------------------------------------------------------------

void TCustomEditModel::SetText(const String& Value) {
  String V = Value;
  // Truncation happens before the comparison: with MaxLength 3 and text "abc", SetText("abcd")
  // yields "abc", which is equal, so no events fire.
  if (MaxLength > 0 && static_cast<int>(V.size()) > MaxLength) V.resize(MaxLength);
  if (V == FText) return;
  FText = V;
  // The selection collapses onto the clamped caret. Any pending user change is dropped because
  // OnChange fires here anyway.
  int C = Clamp(FCaret);
  FSelStart = C;
  FSelLength = 0;
  FCaret = C;
  FChangePending = false;
  if (OnChangeTracking) OnChangeTracking(Sender);
  if (OnChange) OnChange(Sender);
}

void TCustomEditModel::Change() {
  // Commits a pending user change once; a second call with nothing new does nothing.
  if (!FChangePending) return;
  FChangePending = false;
  if (OnChange) OnChange(Sender);
}

void TCustomEditModel::UserChanged() {
  FChangePending = true;
  if (OnChangeTracking) OnChangeTracking(Sender);
}

void TCustomEditModel::SelectionChanged() {
  if (OnSelectionChanged) OnSelectionChanged(Sender);
}

String TCustomEditModel::DisplayText() const {
  // Same length as the text, so caret positions map one to one onto the masked string.
  if (Password) return String(FText.size(), PasswordChar);
  return FText;
}

// --- selection -----------------------------------------------------------------------------------

void TCustomEditModel::SetSelStart(int Value) {
  int V = Clamp(Value);
  FSelStart = V;
  FSelLength = 0;
  FCaret = V;
  SelectionChanged();
}

void TCustomEditModel::SetSelLength(int Value) {
  // FSelStart stays and the caret does not move; the length is the clamped end minus the start and
  // may be negative, e.g. start 3 with value -2 gives end 1 and length -2.
  int End = Clamp(FSelStart + Value);
  FSelLength = End - FSelStart;
  SelectionChanged();
}

void TCustomEditModel::SetCaretPosition(int Value) { SetSelStart(Value); }

String TCustomEditModel::SelText() const { return FText.substr(SelLo(), SelHi() - SelLo()); }

void TCustomEditModel::SelectAll() {
  FSelStart = 0;
  FSelLength = static_cast<int>(FText.size());
  FCaret = FSelLength;
  SelectionChanged();
}

void TCustomEditModel::MoveCaret(int NewPos, bool Extend) {
  NewPos = Clamp(NewPos);
  if (Extend) {
    // The anchor is the end of the selection the caret is not on.
    int Anchor = FSelStart;
    // Example: start 2, length 3 and caret 2 give anchor 5; Shift+Right to 3 then stores start 5,
    // length -2 and caret 3. After any extend, FSelStart is the anchor.
    if (FSelLength != 0 && FCaret == FSelStart) Anchor = FSelStart + FSelLength;
    FSelStart = Anchor;
    FSelLength = NewPos - Anchor;
    FCaret = NewPos;
  } else {
    FSelStart = NewPos;
    FSelLength = 0;
    FCaret = NewPos;
  }
  SelectionChanged();
}

void TCustomEditModel::DeleteRange(int Lo, int Hi) {
  // Callers pass 0 <= Lo <= Hi <= length and follow with UserChanged and SelectionChanged, since
  // nothing fires here.
  FText.erase(Lo, Hi - Lo);
  FSelStart = Lo;
  FSelLength = 0;
  FCaret = Lo;
}

void TCustomEditModel::ClearSelection() {
  if (ReadOnly || FSelLength == 0) return;
  DeleteRange(SelLo(), SelHi());
  UserChanged();
  SelectionChanged();
}

bool TCustomEditModel::InsertAtCaret(const String& S) {
  int Lo = FSelLength != 0 ? SelLo() : FCaret;
  int Hi = FSelLength != 0 ? SelHi() : FCaret;
  String Ins = S;
  if (MaxLength > 0) {
    // Room is what the text may gain once the replaced range is gone: MaxLength 5, text "abcd"
    // with one character selected gives 5-(4-1)=2, so inserting "xyz" keeps "xy". ReadOnly is not
    // checked here, so callers check it.
    int Room = MaxLength - (static_cast<int>(FText.size()) - (Hi - Lo));
    if (Room <= 0) return false;
    if (static_cast<int>(Ins.size()) > Room) Ins.resize(Room);
  }
  if (Ins.empty() && Hi == Lo) return false;
  FText.replace(Lo, Hi - Lo, Ins);
  FCaret = Lo + static_cast<int>(Ins.size());
  FSelStart = FCaret;
  FSelLength = 0;
  UserChanged();
  SelectionChanged();
  return true;
}

void TCustomEditModel::ReplaceSelection(const String& S) {
  if (ReadOnly) return;
  InsertAtCaret(S);
}

bool TCustomEditModel::TypeChar(Char C) {
  if (ReadOnly) return false;
  if (!FilterChar.empty() && FilterChar.find(C) == String::npos) return false;
  // Refuses a character that would not fit; an empty FilterChar allows every character.
  if (MaxLength > 0 && static_cast<int>(FText.size()) - (SelHi() - SelLo()) + 1 > MaxLength) return false;
  return InsertAtCaret(String(1, C));
}

// --- clipboard -----------------------------------------------------------------------------------

void TCustomEditModel::CopyToClipboard() {
  // A password is never copied out.
  if (Password || FSelLength == 0) return;
  // SelText uses the low and high ends, so a leftward selection copies the same text.
  TEditClipboard::SetText()(SelText());
}

void TCustomEditModel::CutToClipboard() {
  // A read-only text is neither copied nor deleted; otherwise ClearSelection deletes and marks a
  // user change.
  if (Password || ReadOnly || FSelLength == 0) return;
  TEditClipboard::SetText()(SelText());
  ClearSelection();
}

void TCustomEditModel::PasteFromClipboard() {
  if (ReadOnly) return;
  String S = TEditClipboard::GetText()();
  if (!MultiLine) {
    // A single-line model keeps only what precedes the first CR or LF, so "ab\ncd" pastes "ab".
    std::size_t Br = S.find_first_of(u"\r\n");
    if (Br != String::npos) S.resize(Br);
  }
  if (!FilterChar.empty()) {
    String F;
    for (Char C : S)
      if (FilterChar.find(C) != String::npos) F += C;
    S = F;
  }
  // When nothing survives the filtering, nothing is pasted and any selection stays in place.
  if (S.empty()) return;
  InsertAtCaret(S);
}

// --- lines ---------------------------------------------------------------------------------------

void TCustomEditModel::PosToLineCol(int Pos, int& Line, int& Col) const {
  Pos = Clamp(Pos);
  Line = 0;
  int Start = 0;
  for (int I = 0; I < Pos; ++I)
    if (FText[I] == u'\n') {
      ++Line;
      Start = I + 1;
    }
  Col = Pos - Start;
}

int TCustomEditModel::LineColToPos(int Line, int Col) const {
  int Start = 0;
  for (int L = 0; L < Line; ++L) {
    std::size_t Br = FText.find(u'\n', Start);
    // A line past the last one gives the text end.
    if (Br == String::npos) return static_cast<int>(FText.size());
    Start = static_cast<int>(Br) + 1;
  }
  std::size_t End = FText.find(u'\n', Start);
  int LineEnd = End == String::npos ? static_cast<int>(FText.size()) : static_cast<int>(End);
  return std::min(Start + std::max(Col, 0), LineEnd);
}

// Line breaks plus one, so an empty text has one line.
int TCustomEditModel::LineCount() const { return 1 + static_cast<int>(std::count(FText.begin(), FText.end(), u'\n')); }

void TCustomEditModel::SelectWord(int Pos) {
  Pos = Clamp(Pos);
  int N = static_cast<int>(FText.size());
  // On a character with no word neighbours, both ends stay at Pos and the selection is empty; the
  // caret goes to the word end.
  int Lo = Pos, Hi = Pos;
  while (Lo > 0 && IsWordChar(FText[Lo - 1])) --Lo;
  while (Hi < N && IsWordChar(FText[Hi])) ++Hi;
  FSelStart = Lo;
  FSelLength = Hi - Lo;
  FCaret = Hi;
  SelectionChanged();
}

int TCustomEditModel::WordLeft(int Pos) const {
  while (Pos > 0 && !IsWordChar(FText[Pos - 1])) --Pos;
  while (Pos > 0 && IsWordChar(FText[Pos - 1])) --Pos;
  // Skips the separators and then the word: in "foo  bar", WordLeft(8) gives 5 and WordLeft(5)
  // gives 0.
  return Pos;
}

int TCustomEditModel::WordRight(int Pos) const {
  int N = static_cast<int>(FText.size());
  while (Pos < N && IsWordChar(FText[Pos])) ++Pos;
  while (Pos < N && !IsWordChar(FText[Pos])) ++Pos;
  // Lands on the start of the next word: in "foo  bar", WordRight(0) gives 5.
  return Pos;
}

// --- keys ----------------------------------------------------------------------------------------

bool TCustomEditModel::KeyDown(Word& Key, Char& KeyChar, const TEditKeyShift& Shift) {
  using namespace EditKeys;
  // Each editing branch returns whether the text differs from this snapshot, so callers learn only
  // of real changes.
  const String Before = FText;
  auto Consume = [&] {
    Key = 0;
    KeyChar = 0;
  };
  const bool CtrlOnly = Shift.Ctrl && !Shift.Alt;
  const int N = static_cast<int>(FText.size());

  // Control characters that some platforms deliver without a key code.
  if (Key == 0 && KeyChar != 0 && KeyChar < 32) {
    // Code 8 becomes vkBack and carries on to the key switch; 1, 3, 22 and 24 run their action and
    // are consumed.
    switch (KeyChar) {
      case 1:
        SelectAll();
        Consume();
        break;
      case 3:
        CopyToClipboard();
        Consume();
        break;
      case 8:
        Key = vkBack;
        KeyChar = 0;
        break;
      case 22:
        PasteFromClipboard();
        Consume();
        break;
      case 24:
        CutToClipboard();
        Consume();
        break;
      default:
        break;
    }
    // Any other code returns here, and unhandled codes are left unconsumed.
    if (Key != vkBack) return FText != Before;
  }

  switch (Key) {
    case 0:
      break;
    case vkLeft:
    case vkRight: {
      bool Left = Key == vkLeft;
      int P;
      // Ctrl jumps by word. Without Shift, an existing selection collapses to its near edge
      // instead of moving; otherwise the caret takes one step, clamped by MoveCaret.
      if (Shift.Ctrl) P = Left ? WordLeft(FCaret) : WordRight(FCaret);
      else if (!Shift.Shift && FSelLength != 0) P = Left ? SelLo() : SelHi();
      else P = FCaret + (Left ? -1 : 1);
      MoveCaret(P, Shift.Shift);
      Consume();
      return false;
    }
    case vkHome:
    case vkEnd: {
      bool Home = Key == vkHome;
      int P;
      // In multi-line text without Ctrl, Home and End stay on the caret's line.
      if (MultiLine && !Shift.Ctrl) {
        int L, C;
        PosToLineCol(FCaret, L, C);
        P = Home ? LineColToPos(L, 0) : LineColToPos(L, N);
      } else {
        P = Home ? 0 : N;
      }
      MoveCaret(P, Shift.Shift);
      Consume();
      return false;
    }
    case vkUp:
    case vkDown: {
      // Single-line text leaves the key unconsumed for other handlers.
      if (!MultiLine) return false;
      int L, C;
      PosToLineCol(FCaret, L, C);
      int Target = L + (Key == vkUp ? -1 : 1);
      int P;
      // Above the first line goes to 0 and below the last to the end; otherwise the column is
      // kept, capped at the target line's end.
      if (Target < 0) P = 0;
      else if (Target >= LineCount()) P = N;
      else P = LineColToPos(Target, C);
      MoveCaret(P, Shift.Shift);
      Consume();
      return false;
    }
    case vkBack:
    case vkDelete: {
      bool Back = Key == vkBack;
      // Shift+Delete cuts, and CutToClipboard checks ReadOnly itself.
      if (!Back && Shift.Shift && !Shift.Ctrl) {
        CutToClipboard();
      } else if (!ReadOnly) {
        if (FSelLength != 0) {
          ClearSelection();
        } else if (Back && FCaret > 0) {
          // Ctrl+Backspace deletes back to WordLeft, and Ctrl+Delete forward to WordRight.
          int From = Shift.Ctrl ? WordLeft(FCaret) : FCaret - 1;
          DeleteRange(From, FCaret);
          UserChanged();
          SelectionChanged();
        } else if (!Back && FCaret < N) {
          int To = Shift.Ctrl ? WordRight(FCaret) : FCaret + 1;
          DeleteRange(FCaret, To);
          UserChanged();
          SelectionChanged();
        }
      }
      // The key is consumed even when read-only or when nothing was deleted.
      Consume();
      return FText != Before;
    }
    case vkInsert:
      // Ctrl+Insert copies and Shift+Insert pastes; other Insert combinations stay unconsumed.
      if (CtrlOnly) {
        CopyToClipboard();
        Consume();
      } else if (Shift.Shift && !Shift.Ctrl) {
        PasteFromClipboard();
        Consume();
      }
      return FText != Before;
    case vkA:
    case vkC:
    case vkV:
    case vkX:
      // Without Ctrl alone, the letter falls through to typing below.
      if (!CtrlOnly) break;
      if (Key == vkA) SelectAll();
      else if (Key == vkC) CopyToClipboard();
      else if (Key == vkV) PasteFromClipboard();
      else CutToClipboard();
      Consume();
      return FText != Before;
    case vkReturn:
      // Multi-line text inserts a line break. Single-line text commits any pending change and
      // leaves Return unconsumed; read-only multi-line text does neither.
      if (MultiLine && !ReadOnly) {
        InsertAtCaret(u"\n");
        Consume();
        return FText != Before;
      }
      if (!MultiLine) Change();
      return false;
    default:
      break;
  }

  // A printable character (Ctrl or Alt alone make a shortcut, not a character; both together are
  // the alternate-graphics shift).
  if (KeyChar >= 32 && Shift.Ctrl == Shift.Alt) {
    // The character is consumed even when TypeChar refuses it.
    TypeChar(KeyChar);
    Consume();
  }
  return FText != Before;
}

bool EditLinkAllowsEdit(TObservers* O, Char C) {
  // Without an edit link, editing is allowed. A read-only link refuses, and a printable character
  // must be valid for the link, while control codes skip that check. Finally the link must enter
  // edit mode, and if it refuses it is reset and the edit refused.
  if (!O->IsObserving(TObserverMapping::EditLinkID)) return true;
  if (TLinkObservers::EditLinkIsReadOnly(O)) return false;
  if (C >= 32 && !TLinkObservers::EditLinkIsValidChar(O, C)) return false;
  if (!TLinkObservers::EditLinkEdit(O)) {
    TLinkObservers::EditLinkReset(O);
    return false;
  }
  return true;
}

String DataToText(const TValue& Value) {
  // Empty values give an empty string, string kinds are read directly, and anything else goes
  // through ToString.
  if (Value.IsEmpty()) return String();
  if (Value.Kind() == TTypeKind::tkUString || Value.Kind() == TTypeKind::tkString) return Value.AsString();
  return Value.ToString();
}

}  // namespace fmx
