// The edit's text model: typing, selecting and deleting with the keys, driven by tables of key
// sequences in a small notation ("ab<S-Left><Back>").
#include <gtest/gtest.h>

#include "platform/ui/EditModel.h"

using namespace fmx;
using namespace fmx::EditKeys;

namespace {

// Plays a sequence on the model: plain characters are typed; <Name> is a key, with S-, C- and A-
// prefixes for Shift, Ctrl and Alt.
void Play(TCustomEditModel& M, const std::string& Keys) {
  // The index is advanced inside the body, either past a whole "<...>" token or past one plain
  // character, so each pass sends exactly one KeyDown.
  for (std::size_t I = 0; I < Keys.size();) {
    // Key, KeyChar and the shift flags start cleared on every pass, so nothing carries over from
    // the previous key.
    Word Key = 0;
    Char KeyChar = 0;
    TEditKeyShift Sh;
    if (Keys[I] == '<') {
      std::size_t E = Keys.find('>', I);
      std::string Tok = Keys.substr(I + 1, E - I - 1);
      I = E + 1;
      // Strips one "X-" prefix per pass while more than two characters remain, so "C-S-Left" sets
      // Ctrl and then Shift and leaves "Left", and "C-a" leaves "a"; a prefix letter other than S,
      // C or A is dropped without setting any flag.
      while (Tok.size() > 2 && Tok[1] == '-') {
        if (Tok[0] == 'S') Sh.Shift = true;
        if (Tok[0] == 'C') Sh.Ctrl = true;
        if (Tok[0] == 'A') Sh.Alt = true;
        Tok = Tok.substr(2);
      }
      // Named keys map to virtual key codes; a, c, v and x are listed so that "<C-a>", "<C-c>",
      // "<C-v>" and "<C-x>" arrive as key codes for the shortcuts rather than as typed characters.
      static const std::pair<const char*, Word> Names[] = {
          {"Left", vkLeft}, {"Right", vkRight}, {"Home", vkHome},  {"End", vkEnd},    {"Up", vkUp},
          {"Down", vkDown}, {"Back", vkBack},   {"Del", vkDelete}, {"Ins", vkInsert}, {"Enter", vkReturn},
          {"a", vkA},       {"c", vkC},         {"v", vkV},        {"x", vkX}};
      bool Found = false;
      // The loop does not stop at the first match; this is harmless because every name in the
      // table is distinct.
      for (auto& [N, K] : Names)
        if (Tok == N) {
          Key = K;
          Found = true;
        }
      // An unknown token is sent as the character of its first letter with Key 0, so "<C-q>" is
      // Ctrl plus 'q' (not typed) and "<C-A-q>" is Ctrl+Alt plus 'q' (typed as AltGr).
      if (!Found) {
        KeyChar = static_cast<Char>(Tok[0]);
      }
    } else {
      // A plain character is sent as KeyChar with Key 0, the same way a typed character reaches
      // the model.
      KeyChar = static_cast<Char>(Keys[I++]);
    }
    // KeyDown takes Key and KeyChar by reference and may clear them; Play ignores what the model
    // leaves in them.
    M.KeyDown(Key, KeyChar, Sh);
  }
}

// SelLength is signed: a negative length means the selection runs backwards from SelStart, so
// "abcd" followed by two Shift+Left gives SelStart 4, SelLength -2 and Caret 2.
struct TKeyCase {
  const char* Name;
  const char* Start;  // initial text, caret at its end
  const char* Keys;
  const char* Text;  // expected text
  int SelStart, SelLength, Caret;
};

// Trace of SelectionCrossesAnchor: the caret starts at 4; two Lefts take it to 2; Shift+Left gives
// SelStart 2 and SelLength -1; the first Shift+Right collapses the selection back onto the anchor;
// the second reaches 3, giving SelStart 2, SelLength 1 and Caret 3.
const TKeyCase KeyCases[] = {
    {"TypeIntoEmpty", "", "abc", "abc", 3, 0, 3},
    {"TypeInMiddle", "ac", "<Left>b", "abc", 2, 0, 2},
    {"BackspaceBeforeCaret", "abc", "<Back>", "ab", 2, 0, 2},
    {"BackspaceAtStartDoesNothing", "abc", "<Home><Back>", "abc", 0, 0, 0},
    {"DeleteAfterCaret", "abc", "<Home><Del>", "bc", 0, 0, 0},
    {"DeleteAtEndDoesNothing", "abc", "<Del>", "abc", 3, 0, 3},
    {"ShiftLeftSelectsBackwards", "abcd", "<S-Left><S-Left>", "abcd", 4, -2, 2},
    {"ShiftRightSelectsForwards", "abcd", "<Home><S-Right><S-Right>", "abcd", 0, 2, 2},
    {"ShiftLeftThenRightShrinks", "abcd", "<S-Left><S-Left><S-Right>", "abcd", 4, -1, 3},
    {"SelectionCrossesAnchor", "abcd", "<Left><Left><S-Left><S-Right><S-Right>", "abcd", 2, 1, 3},
    {"TypingReplacesSelection", "abcd", "<S-Left><S-Left>X", "abX", 3, 0, 3},
    {"BackspaceDeletesSelection", "abcd", "<Home><S-Right><S-Right><Back>", "cd", 0, 0, 0},
    {"DeleteDeletesSelection", "abcd", "<S-Home><Del>", "", 0, 0, 0},
    {"LeftCollapsesToSelectionStart", "abcd", "<S-Left><S-Left><Left>", "abcd", 2, 0, 2},
    {"RightCollapsesToSelectionEnd", "abcd", "<Home><S-Right><S-Right><Right>", "abcd", 2, 0, 2},
    {"ShiftHomeSelectsToStart", "abcd", "<Left><S-Home>", "abcd", 3, -3, 0},
    {"ShiftEndSelectsToEnd", "abcd", "<Home><Right><S-End>", "abcd", 1, 3, 4},
    {"CtrlASelectsAll", "abcd", "<Home><C-a>", "abcd", 0, 4, 4},
    {"CtrlLeftJumpsWord", "one two three", "<C-Left><C-Left>", "one two three", 4, 0, 4},
    {"CtrlRightJumpsWord", "one two three", "<Home><C-Right>", "one two three", 4, 0, 4},
    {"CtrlShiftLeftSelectsWord", "one two", "<C-S-Left>", "one two", 7, -3, 4},
    {"CtrlBackspaceDeletesWord", "one two", "<C-Back>", "one ", 4, 0, 4},
    {"CtrlDeleteDeletesWord", "one two", "<Home><C-Del>", "two", 0, 0, 0},
    {"LeftAtStartStays", "ab", "<Home><Left>", "ab", 0, 0, 0},
    {"RightAtEndStays", "ab", "<Right>", "ab", 2, 0, 2},
    {"CtrlLetterIsNotTyped", "ab", "<C-q>", "ab", 2, 0, 2},
    {"AltGrCharacterIsTyped", "ab", "<C-A-q>", "abq", 3, 0, 3},
    {"CutAndPaste", "abcd", "<S-Left><S-Left><C-x><Home><C-v>", "cdab", 2, 0, 2},
    {"CopyKeepsText", "abcd", "<C-a><C-c><End><C-v>", "abcdabcd", 8, 0, 8},
    {"ShiftDeleteCutsShiftInsertPastes", "abcd", "<S-Left><S-Del><Home><S-Ins>", "dabc", 1, 0, 1},
    {"UpAndDownIgnoredOnOneLine", "abcd", "<Left><Up><Down>", "abcd", 3, 0, 3},
};

class EditModelKeys : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(EditModelKeys, SequenceGivesTextAndSelection) {
  const TKeyCase& C = GetParam();
  // The shared clipboard is emptied before each case, so a paste never picks up text copied by an
  // earlier case.
  TEditClipboard::SetText()(u"");
  TCustomEditModel M;
  M.SetText(S(C.Start));
  // Puts the caret after the last character, as the Start field describes.
  M.SetCaretPosition(static_cast<int>(M.Text().size()));
  Play(M, C.Keys);
  EXPECT_EQ(StringToUtf8(M.Text()), C.Text);
  EXPECT_EQ(M.SelStart(), C.SelStart);
  EXPECT_EQ(M.SelLength(), C.SelLength);
  EXPECT_EQ(M.CaretPosition(), C.Caret);
}

// Each case is named after its Name field, so the names must be unique and may contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, EditModelKeys, ::testing::ValuesIn(KeyCases),
                         [](const auto& I) { return std::string(I.param.Name); });

}  // namespace

// With MaxLength 3, the 'd' of "abcd" is refused. Shift+Left selects 'c' and 'Z' replaces it,
// keeping the length at 3. After Left the caret sits at 2, and a paste into the full text has no
// room left, so "12345" adds nothing.
TEST(EditModel, LimitsFilterAndReadOnlyRefuseTyping) {
  TCustomEditModel M;
  M.MaxLength = 3;
  Play(M, "abcd");
  EXPECT_EQ(M.Text(), u"abc");
  Play(M, "<S-Left>Z");  // replacing a selection stays within the limit
  EXPECT_EQ(M.Text(), u"abZ");
  TEditClipboard::SetText()(u"12345");
  Play(M, "<Left><C-v>");  // a paste is cut to the room left
  EXPECT_EQ(M.Text(), u"abZ");

  TCustomEditModel F;
  // Only characters listed in FilterChar get in: "1a2.b3" keeps "12.3", and the pasted "4x5" loses
  // its 'x'.
  F.FilterChar = u"0123456789.";
  Play(F, "1a2.b3");
  EXPECT_EQ(F.Text(), u"12.3");
  TEditClipboard::SetText()(u"4x5");
  Play(F, "<C-v>");
  EXPECT_EQ(F.Text(), u"12.345");

  TCustomEditModel R;
  R.SetText(u"keep");
  R.ReadOnly = true;
  // Typing, Backspace, Delete and cut all leave the read-only text unchanged, while Ctrl+A still
  // selects all four characters.
  Play(R, "x<Back><Home><Del><C-a><C-x>");
  EXPECT_EQ(R.Text(), u"keep");
  EXPECT_EQ(R.SelLength(), 4);  // selecting still works on a read-only text
}

// A key the model handles is cleared (Left becomes 0, a typed 'x' becomes 0). Return changes
// nothing on a single line, so it is left for the control to handle.
TEST(EditModel, KeysThatChangeNothingAreLeftForTheControl) {
  TCustomEditModel M;
  M.SetText(u"ab");
  Word Key = vkReturn;
  Char KeyChar = 0;
  M.KeyDown(Key, KeyChar, {});
  EXPECT_EQ(Key, vkReturn);
  Key = vkLeft;
  M.KeyDown(Key, KeyChar, {});
  EXPECT_EQ(Key, 0);
  Key = 0;
  KeyChar = u'x';
  M.KeyDown(Key, KeyChar, {});
  EXPECT_EQ(KeyChar, 0);
}

// "ab<Back>" makes three edits, so there are three tracking events, while OnChange waits until
// Return commits them.
TEST(EditModel, ChangeTrackingOnEveryEditChangeOnCommit) {
  TCustomEditModel M;
  int Tracking = 0, Changes = 0;
  M.OnChangeTracking = [&](TObject*) { ++Tracking; };
  M.OnChange = [&](TObject*) { ++Changes; };
  Play(M, "ab<Back>");
  EXPECT_EQ(Tracking, 3);
  EXPECT_EQ(Changes, 0);
  EXPECT_TRUE(M.ChangePending());
  Play(M, "<Enter>");
  EXPECT_EQ(Changes, 1);
  M.Change();  // nothing pending any more
  EXPECT_EQ(Changes, 1);
  M.SetText(u"new");  // a program's change is reported at once
  EXPECT_EQ(Changes, 2);
  M.SetText(u"new");
  EXPECT_EQ(Changes, 2);
  Play(M, "<Left>");  // moving the caret is no change
  EXPECT_EQ(Tracking, 4);
}

// SelStart 5 with SelLength -5 selects all of "hello" with the caret at 5 and the anchor at 0.
// Shift+Left therefore moves the caret to 4, giving 0 to 4. A length of 10 from position 2 is cut
// to the 3 characters that remain, and a negative start becomes 0.
TEST(EditModel, ProgramSelectionWithNegativeLength) {
  TCustomEditModel M;
  M.SetText(u"hello");
  M.SelectAll();
  M.SetSelStart(5);
  M.SetSelLength(-5);
  EXPECT_EQ(M.SelText(), u"hello");
  EXPECT_EQ(M.CaretPosition(), 5);  // the caret stays at the end
  Play(M, "<S-Left>");              // extends from the far end of the selection
  EXPECT_EQ(M.SelLo(), 0);
  EXPECT_EQ(M.SelHi(), 4);
  M.SetSelStart(2);
  M.SetSelLength(10);  // clamped to the text
  EXPECT_EQ(M.SelLength(), 3);
  M.SetSelStart(-4);
  EXPECT_EQ(M.SelStart(), 0);
  M.SetText(u"hi");  // the caret keeps a place inside the new text
  EXPECT_LE(M.CaretPosition(), 2);
  EXPECT_EQ(M.SelLength(), 0);
}

// DisplayText shows one PasswordChar per character. Copy and cut are both refused, so the
// clipboard keeps its earlier text and the text is not cut.
TEST(EditModel, PasswordIsMaskedAndNeverCopied) {
  TCustomEditModel M;
  M.Password = true;
  M.SetText(u"pw");
  EXPECT_EQ(M.DisplayText(), String(2, TCustomEditModel::PasswordChar));
  TEditClipboard::SetText()(u"before");
  Play(M, "<C-a><C-c><C-x>");
  EXPECT_EQ(TEditClipboard::GetText()(), u"before");
  EXPECT_EQ(M.Text(), u"pw");
}

TEST(EditModel, MultiLineMovesBetweenLinesAndBreaksOnReturn) {
  TCustomEditModel M;
  M.MultiLine = true;
  Play(M, "abc<Enter>de<Up>");
  EXPECT_EQ(M.Text(), u"abc\nde");
  EXPECT_EQ(M.CaretPosition(), 2);  // column 2 of line 0
  Play(M, "<End><Down>");           // column 3 does not exist on line 1: its end
  EXPECT_EQ(M.CaretPosition(), 6);
  Play(M, "<Home>");
  EXPECT_EQ(M.CaretPosition(), 4);
  Play(M, "<C-Home>");
  EXPECT_EQ(M.CaretPosition(), 0);
  EXPECT_EQ(M.LineCount(), 2);
  TEditClipboard::SetText()(u"x\ny");
  TCustomEditModel Single;
  // Single is a new model without MultiLine, so it keeps only the part of "x\ny" before the line
  // break.
  Play(Single, "<C-v>");  // a single line keeps the first line of a paste
  EXPECT_EQ(Single.Text(), u"x");
}
