// The in-place editor: shown by F2, a press or typing, placed over its cell, committed to
// SetEditText when the current cell moves or editing ends, hidden again; and the keys it shares
// with the grid.
#include "BaseGridTest.h"
#include <algorithm>

#include "platform/rtl/SysUtils.h"

using namespace fmx;
using namespace qv;
using namespace gridtest;

namespace {

class BaseGridEditor : public BaseGridTest {
 protected:
  // A focused grid that allows editing.
  TCellGrid* EditGrid(bool AlwaysShow = false) {
    TCellGrid* G = NewGrid();
    TGridOptions O = G->BaseOptions() + TGridOptions{TGridOption::goEditing};
    if (AlwaysShow) O.Include(TGridOption::goAlwaysShowEditor);
    G->SetOptions(O);
    G->SetFocus();
    return G;
  }
  static Word Press(TControl* C, Word Key, Char Ch = 0, TShiftState Shift = {}) {
    C->KeyDown(Key, Ch, Shift);
    return Key;
  }
  static void Type(TInplaceEdit* E, const char* Text) {
    for (const char* P = Text; *P; ++P) Press(E, 0, static_cast<Char>(*P));
  }
  static std::string TextOf(TInplaceEdit* E) { return StringToUtf8(E->Text()); }
};

TEST_F(BaseGridEditor, F2ShowsTheEditorOverTheCurrentCell) {
  TCellGrid* G = EditGrid();
  int Exits = 0;
  G->OnExit = [&](TObject*) { ++Exits; };
  Press(G, vkF2);
  EXPECT_TRUE(G->EditorMode());
  TInplaceEdit* E = G->InplaceEditor();
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Parent(), G->Content());
  EXPECT_EQ(E->Grid(), G);
  EXPECT_TRUE(E->Visible());
  // Placed over the cell although the style has no "header" part.
  EXPECT_EQ(Str(E->BoundsRect()), "(65, 22, 129, 43)");
  EXPECT_EQ(G->InplaceCol(), 1);
  EXPECT_EQ(G->InplaceRow(), 1);
  // The editor took the focus without the grid's exit handling.
  EXPECT_TRUE(E->IsFocused());
  EXPECT_EQ(Exits, 0);
  EXPECT_FALSE(Peer(G).SkipDoExit());
}

TEST_F(BaseGridEditor, MovingAwayCommitsAndEndsEditing) {
  TCellGrid* G = EditGrid();
  Press(G, vkF2);
  TInplaceEdit* E = G->InplaceEditor();
  Type(E, "abc");
  EXPECT_EQ(TextOf(E), "abc");
  EXPECT_EQ(Press(E, vkDown), 0);  // handed to the grid
  EXPECT_EQ(G->EditTexts, (std::vector<std::string>{"1,1:abc"}));
  EXPECT_EQ(G->Row(), 2);
  EXPECT_FALSE(G->EditorMode());
  EXPECT_FALSE(E->Visible());
  EXPECT_TRUE(G->IsFocused());  // the hidden editor gave the focus back
  EXPECT_EQ(G->InplaceCol(), -1);

  // A press on the now current cell shows the editor again.
  G->MouseDown(mbLeft, {ssLeft}, 100, 50);
  G->MouseUp(mbLeft, {}, 100, 50);
  EXPECT_TRUE(G->EditorMode());
  EXPECT_TRUE(E->Visible());
  EXPECT_EQ(Str(E->BoundsRect()), "(65, 44, 129, 65)");
  // A press elsewhere commits and moves; without goAlwaysShowEditor the editor stays hidden.
  G->MouseDown(mbLeft, {ssLeft}, 150, 70);
  G->MouseUp(mbLeft, {}, 150, 70);
  EXPECT_EQ(Str(TGridCoord{G->Col(), G->Row()}), "(2, 3)");
  EXPECT_FALSE(E->Visible());
  EXPECT_EQ(G->EditTexts.back(), "1,2:abc");
}

TEST_F(BaseGridEditor, AlwaysShownEditorFollowsTheCurrentCell) {
  TCellGrid* G = EditGrid(true);
  Press(G, vkF2);
  TInplaceEdit* E = G->InplaceEditor();
  Type(E, "x");
  Press(E, vkDown);
  EXPECT_EQ(G->EditTexts, (std::vector<std::string>{"1,1:x"}));
  EXPECT_TRUE(E->Visible());
  EXPECT_EQ(G->InplaceRow(), 2);
  EXPECT_EQ(Str(E->BoundsRect()), "(65, 44, 129, 65)");
  // Left at the start of the text and Right at its end go to the grid.
  E->SetText(u"ab");
  E->SetSelStart(1);
  E->SetSelLength(0);
  Press(E, vkLeft);
  EXPECT_EQ(G->Col(), 1);
  EXPECT_EQ(E->SelStart(), 0);  // only the caret moved
  Press(E, vkRight, 0, {ssCtrl});
  EXPECT_EQ(G->Col(), 2);
  E->SelectAll();
  Press(E, vkLeft);
  EXPECT_EQ(G->Col(), 1);
  // Scrolling moves the editor with its cell; a cell scrolled out hides it.
  Press(G, vkDown, 0, {ssCtrl});
  Press(G, vkDown, 0, {ssCtrl});
  EXPECT_EQ(G->TopRow(), 2);
  EXPECT_EQ(Str(E->BoundsRect()), "(65, 22, 129, 43)");
}

TEST_F(BaseGridEditor, WithoutAlwaysShowLeftStaysInTheEditor) {
  TCellGrid* G = EditGrid();
  Press(G, vkF2);
  TInplaceEdit* E = G->InplaceEditor();
  Type(E, "ab");
  E->SetSelStart(0);
  Press(E, vkLeft);
  EXPECT_EQ(G->Col(), 1);
  EXPECT_TRUE(G->EditorMode());
}

TEST_F(BaseGridEditor, ReturnSelectsOrDeselects) {
  TCellGrid* G = EditGrid();
  Press(G, vkF2);
  TInplaceEdit* E = G->InplaceEditor();
  Type(E, "abcd");
  E->SetSelStart(2);
  E->SetSelLength(0);
  Press(E, vkReturn, 13);
  EXPECT_EQ(E->SelLength(), 4);  // caret inside: everything selected
  Press(E, vkReturn, 13);
  EXPECT_EQ(E->SelStart(), 4);  // all selected: deselected, caret at the end
  EXPECT_EQ(E->SelLength(), 0);
  EXPECT_EQ(TextOf(E), "abcd");
}

TEST_F(BaseGridEditor, RefusedModificationAndRefusedKeys) {
  TCellGrid* G = EditGrid();
  Press(G, vkF2);
  TInplaceEdit* E = G->InplaceEditor();
  Type(E, "ab");
  G->ModifyAllowed = false;
  ResetBeepCount();
  Type(E, "c");
  Press(E, 0, 8);      // backspace
  Press(E, vkDelete);  // delete
  EXPECT_EQ(TextOf(E), "ab");
  EXPECT_EQ(BeepCount(), 0);
  G->ModifyAllowed = true;
  G->AcceptEditKeys = false;
  Type(E, "c");
  EXPECT_EQ(TextOf(E), "ab");
  EXPECT_EQ(BeepCount(), 1);

  // An edit limit of -1 means no editing at this cell.
  TCellGrid* H = EditGrid();
  H->EditLimit = -1;
  Press(H, vkF2);
  Type(H->InplaceEditor(), "z");
  EXPECT_EQ(TextOf(H->InplaceEditor()), "");
}

TEST_F(BaseGridEditor, EscapeAndF2) {
  TCellGrid* G = EditGrid();
  Press(G, vkF2);
  TInplaceEdit* E = G->InplaceEditor();
  int Events = 0;
  G->OnKeyDown = [&](TObject*, Word& Key, Char&, TShiftState) {
    ++Events;
    if (Key == vkF2) return;  // left as it was
  };
  // Without an edit link Escape reaches the grid's event and the edit, not the grid's KeyDown.
  int Before = G->GridKeyDowns;
  Type(E, "ab");
  Events = 0;
  Press(E, vkEscape, 27);
  EXPECT_EQ(G->GridKeyDowns, Before);
  EXPECT_EQ(Events, 1);
  EXPECT_TRUE(G->EditorMode());

  // F2 fires the grid's event only, and deselects when the key is left.
  Events = 0;
  E->SelectAll();
  Press(E, vkF2);
  EXPECT_EQ(Events, 1);
  EXPECT_EQ(G->GridKeyDowns, Before);
  EXPECT_EQ(E->SelLength(), 0);
  EXPECT_EQ(E->SelStart(), 2);

  // With an edit link: unmodified, Escape goes to the grid; modified, the link is reset and
  // editing ends.
  auto* Link = Create<TRecordingLink>();
  IPtr<IInterface> Ref(static_cast<IEditGridLinkObserver*>(Link));
  E->Observers()->AddObserver(TObserverMapping::EditLinkID, Ref);
  Press(E, vkEscape, 27);
  EXPECT_EQ(G->GridKeyDowns, Before + 1);
  Link->ModifiedFlag = true;
  EXPECT_EQ(Press(E, vkEscape, 27), 0);
  EXPECT_NE(std::find(Link->Calls.begin(), Link->Calls.end(), "Reset"), Link->Calls.end());
  EXPECT_FALSE(G->EditorMode());
  EXPECT_FALSE(E->Visible());
  E->Observers()->RemoveObserver(TObserverMapping::EditLinkID, Ref);
}

TEST_F(BaseGridEditor, TypingStartsEditingAndRebindingKeepsTheText) {
  TCellGrid* G = EditGrid();
  auto P = Peer(G);
  P.ShowEditorChar('q');
  TInplaceEdit* E = G->InplaceEditor();
  ASSERT_NE(E, nullptr);
  EXPECT_TRUE(E->Visible());
  EXPECT_EQ(TextOf(E), "q");
  // Rebinding to the same cell commits nothing.
  P.InvalidateEditor();
  EXPECT_TRUE(G->EditTexts.empty());
  EXPECT_EQ(G->InplaceCol(), 1);
  // Ending editing commits, also when it is already hidden.
  G->SetEditorMode(false);
  EXPECT_EQ(G->EditTexts, (std::vector<std::string>{"1,1:q"}));
  G->SetEditorMode(false);
  EXPECT_FALSE(G->EditorMode());
  EXPECT_EQ(G->EditTexts.size(), 1u);
}

TEST_F(BaseGridEditor, NoEditorWithoutEditingOrFocus) {
  TCellGrid* G = NewGrid();
  Press(G, vkF2);  // goEditing not set
  EXPECT_EQ(G->InplaceEditor(), nullptr);
  G->SetOptions(G->BaseOptions() + TGridOptions{TGridOption::goEditing});
  Press(G, vkF2);  // not focused
  EXPECT_EQ(G->InplaceEditor(), nullptr);
  G->SetOptions(G->BaseOptions() + TGridOptions{TGridOption::goRowSelect});
  G->SetFocus();
  Press(G, vkF2);  // row selection
  EXPECT_EQ(G->InplaceEditor(), nullptr);
  // An editor whose owner is no grid fails.
  EXPECT_THROW(Create<TInplaceEdit>(Form), EInvalidCast);
}

}  // namespace
