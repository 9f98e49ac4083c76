// The base grid in the observer protocol: which observers it accepts, the callbacks it installs,
// and the binding steps its keys, exit and presses run, with a recording link.
#include "BaseGridTest.h"

using namespace fmx;
using namespace qv;
using namespace gridtest;

namespace {

class BaseGridObservers : public BaseGridTest {
 protected:
  // A grid observed by one recording link under the edit-grid and the position identifiers.
  TCellGrid* ObservedGrid(TRecordingLink*& Link) {
    TCellGrid* G = NewGrid();
    Link = Create<TRecordingLink>();
    Held = IPtr<IInterface>(static_cast<IEditGridLinkObserver*>(Link));
    G->Observers()->AddObserver({TObserverMapping::EditGridLinkID, TObserverMapping::PositionLinkID}, Held);
    return G;
  }
  static void Press(TCellGrid* G, Word Key, TShiftState Shift = {}) {
    Char Ch = 0;
    G->KeyDown(Key, Ch, Shift);
  }
  IPtr<IInterface> Held;
};

TEST_F(BaseGridObservers, AcceptsTheGridLinksOnly) {
  TCellGrid* G = NewGrid();
  EXPECT_FALSE(G->CanObserve(TObserverMapping::EditLinkID));
  EXPECT_TRUE(G->CanObserve(TObserverMapping::EditGridLinkID));
  EXPECT_TRUE(G->CanObserve(TObserverMapping::PositionLinkID));
  EXPECT_FALSE(G->CanObserve(TObserverMapping::ControlValueID));
  auto* Link = Create<TRecordingLink>();
  IPtr<IInterface> Ref(static_cast<IEditGridLinkObserver*>(Link));
  EXPECT_THROW(G->Observers()->AddObserver(TObserverMapping::EditLinkID, Ref), EObserverException);
}

TEST_F(BaseGridObservers, CallbacksFollowTheIdentifierAndTheInterface) {
  TCellGrid* G = NewGrid();
  auto* AsGrid = Create<TRecordingLink>();
  IPtr<IInterface> A(static_cast<IEditGridLinkObserver*>(AsGrid));
  G->Observers()->AddObserver(TObserverMapping::EditGridLinkID, A);
  EXPECT_TRUE(static_cast<bool>(AsGrid->OnToggle));
  ASSERT_TRUE(static_cast<bool>(AsGrid->OnCurrent));
  AsGrid->OnToggle(IPtr<IObserver>(static_cast<IEditGridLinkObserver*>(AsGrid)), false);  // changes nothing

  TCellGrid* H = NewGrid();
  auto* AsPosition = Create<TRecordingLink>();
  IPtr<IInterface> B(static_cast<IEditGridLinkObserver*>(AsPosition));
  H->Observers()->AddObserver(TObserverMapping::PositionLinkID, B);
  EXPECT_FALSE(static_cast<bool>(AsPosition->OnToggle));
  ASSERT_TRUE(static_cast<bool>(AsPosition->OnCurrent));

  // The current value is the column, not the row.
  H->SetSelection({3, 2, 3, 2});
  TVarRec Current = AsPosition->GetCurrent();
  EXPECT_EQ(Current.Kind(), TVarRec::vtInteger);
  EXPECT_EQ(Current.AsInt(), 3);
}

TEST_F(BaseGridObservers, EveryKeyWritesAPendingEdit) {
  TRecordingLink* Link;
  TCellGrid* G = ObservedGrid(Link);
  Press(G, 'A');  // no edit pending: nothing
  EXPECT_TRUE(Link->Calls.empty());
  Link->Editing = true;
  Press(G, 'A');  // moves nothing, still written
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update"}));
  Link->Calls.clear();
  Press(G, vkDown);  // written before the move; the row changed
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update", "PosChanged"}));
  Link->Calls.clear();
  Press(G, vkRight);  // same row: no position step
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update"}));
  Link->Calls.clear();
  G->AcceptKeys = false;  // a refused key still writes the pending edit
  Press(G, vkDown);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update"}));
}

TEST_F(BaseGridObservers, DeleteAndShiftInsertStartAnEdit) {
  TRecordingLink* Link;
  TCellGrid* G = ObservedGrid(Link);
  Press(G, vkDelete);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Edit", "Modified"}));
  Link->Calls.clear();
  Link->EditAllowed = false;
  Press(G, vkInsert, {ssShift});
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Edit"}));
  Link->Calls.clear();
  Press(G, vkInsert);
  EXPECT_TRUE(Link->Calls.empty());
}

TEST_F(BaseGridObservers, AFailedWriteResetsRaisesAndKeepsTheCell) {
  TRecordingLink* Link;
  TCellGrid* G = ObservedGrid(Link);
  Link->Editing = true;
  Link->Refuse = true;
  EXPECT_THROW(Press(G, vkDown), Exception);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update", "Reset"}));
  EXPECT_EQ(G->Row(), 1);

  // A press on another cell: the same, and the scroll box's handler does not run.
  Link->Calls.clear();
  EXPECT_THROW(G->MouseDown(mbLeft, {ssLeft}, 100, 60), Exception);
  EXPECT_EQ(G->Row(), 1);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update", "Reset"}));
}

TEST_F(BaseGridObservers, ExitWritesThePendingEdit) {
  TRecordingLink* Link;
  TCellGrid* G = ObservedGrid(Link);
  Link->Editing = true;
  int Exits = 0;
  G->OnExit = [&](TObject*) { ++Exits; };
  G->DoExit();
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update"}));
  EXPECT_EQ(Exits, 1);
}

TEST_F(BaseGridObservers, PressesRunTheStepsByMode) {
  TRecordingLink* Link;
  TCellGrid* G = ObservedGrid(Link);
  Link->Editing = true;
  // Without editing: every press without Shift writes, also on the current cell.
  G->MouseDown(mbLeft, {ssLeft}, 100, 30);  // (1, 1), current already
  G->MouseUp(mbLeft, {}, 100, 30);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update"}));
  Link->Calls.clear();
  G->MouseDown(mbLeft, {ssLeft}, 100, 60);  // row 2
  G->MouseUp(mbLeft, {}, 100, 60);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update", "PosChanged"}));
  Link->Calls.clear();
  G->MouseDown(mbLeft, {ssLeft, ssShift}, 150, 80);  // with Shift no step runs
  G->MouseUp(mbLeft, {}, 150, 80);
  EXPECT_TRUE(Link->Calls.empty());

  // With editing: only a press on another cell than the current one.
  G->SetOptions(G->BaseOptions() + TGridOptions{TGridOption::goEditing});
  G->SetSelection({1, 2, 1, 2});
  G->MouseDown(mbLeft, {ssLeft}, 100, 60);
  G->MouseUp(mbLeft, {}, 100, 60);
  EXPECT_TRUE(Link->Calls.empty());
  G->MouseDown(mbLeft, {ssLeft}, 100, 30);
  G->MouseUp(mbLeft, {}, 100, 30);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"Update", "PosChanged"}));
}

}  // namespace
