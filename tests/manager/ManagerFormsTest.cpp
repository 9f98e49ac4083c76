// The manager's class-level services: the grid registry and the refresh of layout grids, closing
// a form on a touch device, and switching a form's style book.
#include "ManagerTestUtil.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Styles.h"

using namespace fmx;
using namespace qv;
using namespace managertest;

namespace gridstandin {

// The layout grid, counting the refreshes it receives.
class TCountingLayoutGrid : public qv::TqvLayoutGrid {
  // Declares the grid's class under its own name with TqvLayoutGrid as base, the form the
  // registrations below take.
  QV_CLASS(TCountingLayoutGrid, qv::TqvLayoutGrid)
  using TqvLayoutGrid::TqvLayoutGrid;
  // Counts first and then keeps the inherited refresh, so each call the manager makes adds exactly
  // one to the count.
  void RefreshGrid() override {
    ++Refreshes;
    TqvLayoutGrid::RefreshGrid();
  }
  // Starts at zero for every new grid; the tests compare it with the exact number of refresh
  // passes that should reach this grid.
  int Refreshes = 0;
};

// A grid of another kind that could refresh but is not a layout grid; it does not leave the
// registry by itself when freed.
class TOtherGrid : public TStyledControl, public IqvLayoutGridRefresh {
  QV_CLASS(TOtherGrid, TStyledControl)
  explicit TOtherGrid(TComponent* AOwner) : TStyledControl(AOwner) {}
  // Counts but does nothing else; a registered grid of this class must still not be reached by
  // RefreshGridsForDataSet, which only refreshes layout grids.
  void RefreshGrid() override { ++Refreshes; }
  int Refreshes = 0;
};

// A descendant under its own name is a layout grid too.
class TMyLayoutGrid : public TCountingLayoutGrid {
  // Adds nothing of its own, so any difference from TCountingLayoutGrid would come from the
  // manager recognising layout grids by class rather than by exact type.
  QV_CLASS(TMyLayoutGrid, TCountingLayoutGrid)
  using TCountingLayoutGrid::TCountingLayoutGrid;
};

QV_REGISTER_CLASS_NOPROPS(TCountingLayoutGrid)
QV_REGISTER_CLASS_NOPROPS(TOtherGrid)
QV_REGISTER_CLASS_NOPROPS(TMyLayoutGrid)

}  // namespace gridstandin

namespace {

using gridstandin::TMyLayoutGrid;
using gridstandin::TOtherGrid;
using LayoutGrid = gridstandin::TCountingLayoutGrid;

// Each test gets a fresh form owned by the Application, with two datasets owned by that form, so
// the grids and datasets created on F share its lifetime.
class GridRegistry : public ManagerTest {
 protected:
  TForm* F = nullptr;
  TMemDataSet* Orders = nullptr;
  TMemDataSet* Customers = nullptr;
  // Runs the base set-up first, which starts the UI and manager units that creating the form
  // relies on.
  void SetUp() override {
    ManagerTest::SetUp();
    F = Create<TForm>(Application);
    Orders = Create<TMemDataSet>(F);
    Customers = Create<TMemDataSet>(F);
  }
};

// Four grids are registered, two of them to Customers or of the wrong kind; one refresh of Orders
// must reach each layout grid of Orders exactly once and no other grid.
TEST_F(GridRegistry, RefreshReachesEveryLayoutGridOfTheDataSetOnce) {
  auto* G1 = Create<LayoutGrid>(F);
  auto* G2 = Create<TMyLayoutGrid>(F);
  // A layout grid tied to the other dataset, which proves the refresh filters by dataset.
  auto* OtherDataSet = Create<LayoutGrid>(F);
  auto* NotLayout = Create<TOtherGrid>(F);
  TqvManager::SetGridControl(G1, Orders);
  TqvManager::SetGridControl(G2, Orders);
  TqvManager::SetGridControl(OtherDataSet, Customers);
  // The registry accepts a grid that is not a layout grid; it is the refresh that passes over it.
  TqvManager::SetGridControl(NotLayout, Orders);

  // Expected trace: G1 and G2 go from 0 to 1, OtherDataSet stays 0 (wrong dataset) and NotLayout
  // stays 0 (wrong kind).
  TqvManager::RefreshGridsForDataSet(Orders);
  EXPECT_EQ(G1->Refreshes, 1);
  EXPECT_EQ(G2->Refreshes, 1);
  EXPECT_EQ(OtherDataSet->Refreshes, 0);
  EXPECT_EQ(NotLayout->Refreshes, 0);

  auto* Unshown = Create<TMemDataSet>(F);
  TqvManager::RefreshGridsForDataSet(Unshown);  // no grid: nothing
  // A null dataset is accepted too; G1 still at 1 shows that neither this call nor the one before
  // it reached any grid.
  TqvManager::RefreshGridsForDataSet(nullptr);
  EXPECT_EQ(G1->Refreshes, 1);
}

// The registry holds one dataset per grid, so registering again overwrites, and null removes the
// grid's entry.
TEST_F(GridRegistry, RegisteringAgainReplacesAndNilRemoves) {
  auto* G = Create<LayoutGrid>(F);
  TqvManager::SetGridControl(G, Orders);
  // Overwrites Orders with Customers, so the size checked next stays 1 rather than 2.
  TqvManager::SetGridControl(G, Customers);
  EXPECT_EQ(TqvManager::GridDataSets().size(), 1u);
  TqvManager::RefreshGridsForDataSet(Orders);
  EXPECT_EQ(G->Refreshes, 0);
  TqvManager::RefreshGridsForDataSet(Customers);
  EXPECT_EQ(G->Refreshes, 1);

  // A null dataset removes the entry instead of storing null.
  TqvManager::SetGridControl(G, nullptr);
  EXPECT_TRUE(TqvManager::GridDataSets().empty());
  auto* Never = Create<LayoutGrid>(F);
  // Removing a grid that was never registered must be a quiet no-op.
  EXPECT_NO_THROW(TqvManager::SetGridControl(Never, nullptr));
  // After its removal G is no longer reached, so its count stays at the 1 from before.
  TqvManager::RefreshGridsForDataSet(Customers);
  EXPECT_EQ(G->Refreshes, 1);
}

// The refresh pass has to cope with the registry changing under it while it is walking it.
TEST_F(GridRegistry, GridUnregisteredByAnotherGridsRefreshIsSkipped) {
  struct TUnregistering : LayoutGrid {
    using LayoutGrid::LayoutGrid;
    LayoutGrid* Victim = nullptr;
    // Refreshes itself first and then removes its partner from the registry while the pass is
    // still running.
    void RefreshGrid() override {
      LayoutGrid::RefreshGrid();
      TqvManager::SetGridControl(Victim, nullptr);
    }
  };
  auto* A = Create<TUnregistering>(F);
  auto* B = Create<TUnregistering>(F);
  A->Victim = B;
  B->Victim = A;
  TqvManager::SetGridControl(A, Orders);
  TqvManager::SetGridControl(B, Orders);
  TqvManager::RefreshGridsForDataSet(Orders);
  // Whichever grid is reached first removes the other before the other is reached, so the sum is 1
  // whatever order the registry uses.
  EXPECT_EQ(A->Refreshes + B->Refreshes, 1);
}

// Entries must disappear both when the grid is freed and when its dataset is freed, whether or not
// the grid unregisters itself.
TEST_F(GridRegistry, FreedGridsAndDataSetsLeaveTheRegistry) {
  auto* Forgetful = Create<TOtherGrid>(F);  // freed without unregistering itself
  auto* Gone = Create<LayoutGrid>(F);       // unregisters itself when freed
  auto* Kept = Create<LayoutGrid>(F);
  auto* OnCustomers = Create<LayoutGrid>(F);
  TqvManager::SetGridControl(Forgetful, Orders);
  TqvManager::SetGridControl(Gone, Orders);
  TqvManager::SetGridControl(Kept, Orders);
  TqvManager::SetGridControl(OnCustomers, Customers);
  Forgetful->Free();
  Gone->Free();
  // Both entries are gone, including the one of the grid that never unregistered itself.
  EXPECT_EQ(TqvManager::GridDataSets().count(Forgetful), 0u);
  EXPECT_EQ(TqvManager::GridDataSets().count(Gone), 0u);
  TqvManager::RefreshGridsForDataSet(Orders);  // reaches only the grid still there
  EXPECT_EQ(Kept->Refreshes, 1);

  // OnCustomers itself is not freed, yet its entry must go because the dataset it points at is
  // freed.
  Customers->Free();
  // Only Kept on Orders is left: Forgetful and Gone were removed by freeing, and OnCustomers by
  // freeing its dataset.
  EXPECT_EQ(TqvManager::GridDataSets(), (std::map<TStyledControl*, TComponent*>{{Kept, Orders}}));
  // A grid unregistered by hand and freed afterwards is no trouble either.
  TqvManager::SetGridControl(Kept, nullptr);
  // Freeing a grid that has no entry any more must not disturb the empty registry.
  Kept->Free();
  EXPECT_TRUE(TqvManager::GridDataSets().empty());
}

// A layout grid that outlives the manager unit must be freeable after the registry is gone.
TEST_F(GridRegistry, LayoutGridFreedAfterTheManagerUnitEndedIsNoTrouble) {
  // Owned by no one, so the form survives StopUnits and is freed by hand afterwards.
  auto* Own = Create<TForm>(nullptr);
  auto* G = Create<LayoutGrid>(Own);
  TqvManager::SetGridControl(G, Orders);
  StopUnits();  // the registry and the application-wide manager are gone
  EXPECT_EQ(qvGlobalManager, nullptr);
  // Freeing the form also frees G, which at this point has no registry or manager to talk to.
  EXPECT_NO_THROW(Own->Free());
  // Starts the units again so the fresh registry can be checked and TearDown has running units to
  // stop.
  StartUnits(TPlatform::pfAndroid, 8, 0);
  EXPECT_TRUE(TqvManager::GridDataSets().empty());
}

// Ending and restarting the unit clears the registry and creates a new application-wide manager.
TEST_F(GridRegistry, RegistryIsEmptyAgainAfterTheUnitRestarts) {
  TqvManager::SetGridControl(Create<LayoutGrid>(F), Orders);
  ASSERT_EQ(TqvManager::GridDataSets().size(), 1u);
  Restart(TPlatform::pfAndroid, 8, 0);
  EXPECT_TRUE(TqvManager::GridDataSets().empty());
  EXPECT_NE(qvGlobalManager, nullptr);
}

// --- closing forms -----------------------------------------------------------------------------
class CloseForm : public ManagerTest {
 protected:
  TPlatformServicesScope Scope;
  TForm* F = nullptr;
  TEdit* Edit = nullptr;
  IPtr<TDefaultVirtualKeyboardService> Keyboard;
  // Leaves the edit focused on a shown, active form, with a keyboard service registered that
  // reports the keyboard as visible.
  void SetUp() override {
    ManagerTest::SetUp();
    F = Create<TForm>(Application);
    Edit = Create<TEdit>(F);
    Edit->SetParent(F);
    F->Show();
    F->Activate();
    Edit->SetFocus();
    // Kept in the fixture so the tests can read how often the service hid the keyboard.
    Keyboard = IPtr<TDefaultVirtualKeyboardService>(Create<TDefaultVirtualKeyboardService>());
    Keyboard->State = {TVirtualKeyboardState::Visible};
    // Registers the service under the keyboard interface's ID, where the manager can look it up.
    TPlatformServices::Current().SetPlatformService(IFMXVirtualKeyboardService::IID, IPtr<IInterface>(Keyboard.Get()));
  }
};

// With the keyboard up, a close request that is not forced is answered by hiding the keyboard and
// clearing the focus; the form stays open.
TEST_F(CloseForm, RequestWhileTheKeyboardIsUpOnlyHidesTheKeyboard) {
  ASSERT_NE(F->Focused(), nullptr);
  // Returns true even though the form is not closed; the second argument false marks the request
  // as not forced.
  EXPECT_TRUE(TqvManager::HandleCloseForm(F, false, false));
  EXPECT_EQ(Keyboard->HideCount, 1);
  EXPECT_EQ(F->Focused(), nullptr);
  EXPECT_TRUE(F->Visible());
}

TEST_F(CloseForm, ForcedCloseHidesTheKeyboardAndCloses) {
  // A forced request still hides the keyboard once, then closes the form as well.
  EXPECT_TRUE(TqvManager::HandleCloseForm(F, true, false));
  EXPECT_EQ(Keyboard->HideCount, 1);
  EXPECT_FALSE(F->Visible());
}

TEST_F(CloseForm, WithoutKeyboardServiceTheFormClosesAtOnceAndIsFreedLater) {
  // With no keyboard service there is no keyboard to hide first, so even a request that is not
  // forced closes the form.
  TPlatformServices::Current().RemovePlatformService(IFMXVirtualKeyboardService::IID);
  // The third argument true releases the form rather than only hiding it.
  EXPECT_TRUE(TqvManager::HandleCloseForm(F, false, true));
  EXPECT_FALSE(F->Visible());
  EXPECT_EQ(F->Focused(), nullptr);
  // The form is only marked as released here; it is freed when the message queue is processed
  // next.
  EXPECT_TRUE(TFmxObject::IsReleased(F));
  Application->ProcessMessages();
  EXPECT_EQ(Application->ComponentCount(), 1);  // the application-wide manager stays
}

// --- style books -------------------------------------------------------------------------------
struct TCountingPanel : TStyledControl {
  using TStyledControl::TStyledControl;
  // Counts the style lookups requested for this panel.
  int Lookups = 0;
  // Counts and then keeps the inherited lookup, so the style is still loaded normally.
  void NeedStyleLookup() override {
    ++Lookups;
    TStyledControl::NeedStyleLookup();
  }
};

// Switching a form's style book must make nested styled controls, not only the form's direct
// children, look their styles up again.
TEST_F(ManagerTest, StyleBookSwitchMakesEveryStyledControlLookItsStyleUpAgain) {
  auto* F = Create<TForm>(Application);
  auto* Outer = Create<TCountingPanel>(F);
  Outer->SetParent(F);
  auto* Inner = Create<TCountingPanel>(F);
  Inner->SetParent(Outer);
  // The inner panel asks for a style found only in the book, so its resource is null until the
  // book is set.
  Inner->SetStyleLookup(u"bookpanel");
  auto* Book = Create<TStyleBook>(F);
  // A container holding a single layout named 'bookpanel', the style the inner panel asks for.
  Book->LoadFromText(
      S("object TStyleContainer\n"
        "  object TLayout\n"
        "    StyleName = 'bookpanel'\n"
        "  end\n"
        "end\n"));
  TBitmap Picture(100, 100);
  F->PaintTo(&Picture);  // styled once without the book
  EXPECT_EQ(Inner->ResourceLink(), nullptr);
  // Resets the counts so that only lookups caused by SetStyleBook are seen below.
  Outer->Lookups = Inner->Lookups = 0;

  // A null form is ignored.
  TqvManager::SetStyleBook(nullptr, Book);
  // Setting null on a form that has no book changes nothing, so no lookups are triggered.
  TqvManager::SetStyleBook(F, nullptr);
  EXPECT_EQ(F->StyleBook(), nullptr);
  EXPECT_EQ(Outer->Lookups + Inner->Lookups, 0);

  // A real change of book leads to at least one lookup on both the outer and the inner panel.
  TqvManager::SetStyleBook(F, Book);
  EXPECT_EQ(F->StyleBook(), Book);
  EXPECT_GE(Outer->Lookups, 1);
  EXPECT_GE(Inner->Lookups, 1);
  // The form's style-changed notification restyles the controls styled before: the book's
  // style is there without waiting for a paint.
  ASSERT_NE(Inner->ResourceLink(), nullptr);
  EXPECT_EQ(Inner->ResourceLink()->StyleName(), u"bookpanel");
  // A later paint keeps the book's style rather than falling back to the default one.
  F->PaintTo(&Picture);
  ASSERT_NE(Inner->ResourceLink(), nullptr);
  EXPECT_EQ(Inner->ResourceLink()->StyleName(), u"bookpanel");
}

}  // namespace
