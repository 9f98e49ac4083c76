// The observer protocol: the registry's rules and the link helpers' answers with and without
// an observer.
#include <gtest/gtest.h>

#include "BindTestControls.h"
#include "platform/rtl/ClassReg.h"

using namespace fmx;
using namespace bindtest;

namespace {

// A component that accepts the edit-grid link and the position link, as a grid does, and
// hooks each added observer.
class TObservedGrid : public TComponent {
  QV_CLASS(TObservedGrid, TComponent)
  explicit TObservedGrid(TComponent* AOwner) : TComponent(AOwner) {}
  // The value the hooked current-value callback returns. The hook reads it at call time, so a test
  // can change it after the observer is added and see the new value.
  int Col = 3;
  // Identifiers in the order ObserverAdded received them. It stays empty when the registry refuses
  // an observer.
  std::vector<int> Added;
  // Only the edit-grid and position identifiers (2 and 3) are accepted. The refusal test depends
  // on the edit-link identifier (1) being turned down here.
  bool CanObserve(int ID) const override {
    return ID == TObserverMapping::EditGridLinkID || ID == TObserverMapping::PositionLinkID;
  }
  // Runs after the registry has accepted an observer. An observer that also supports the edit-grid
  // interface gets a callback that captures this, so the grid must outlive every call to it.
  void ObserverAdded(int ID, const IPtr<IObserver>& Observer) override {
    Added.push_back(ID);
    IPtr<IEditGridLinkObserver> Grid;
    if (Supports(Observer.Get(), Grid)) Grid->SetOnObserverCurrent([this] { return TVarRec(Col); });
  }
};
QV_REGISTER_CLASS_NOPROPS(TObservedGrid)

class TPositionObserver : public TInterfacedObject, public virtual IPositionLinkObserver {
 public:
  // Counters bumped by PosChanged, PosChanging and Removed. The removal test expects each of them
  // to end at exactly 1.
  int Changed = 0, Changing = 0, RemovedCount = 0;
  void Removed() override { ++RemovedCount; }
  // Fixed answers: always active and with no toggle handler. Only the position callbacks and
  // Removed are counted.
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
  void PosChanged() override { ++Changed; }
  void PosChanging() override { ++Changing; }
};

// Implements only the multi-cast interface, so several of them may share one identifier. The test
// adds two under the edit-grid identifier.
class TMultiObserver : public TInterfacedObject, public virtual IMultiCastObserver {
 public:
  void Removed() override {}
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
};

// Implements no observer interface at all. It must be refused even under an identifier the grid
// accepts.
class TNotAnObserver : public TInterfacedObject {};

// Each test gets a fresh owner-less grid, freed in TearDown.
struct Fixture : ::testing::Test {
  TObservedGrid* Grid = Create<TObservedGrid>(nullptr);
  void TearDown() override { Grid->Free(); }
};

}  // namespace

// Both refusals must leave no trace: the identifier is not observed afterwards and ObserverAdded
// is never called, so the grid's Added list stays empty.
TEST_F(Fixture, RegistryRefusesWhatTheComponentCannotObserveAndNonObservers) {
  IPtr<TRecordingEditLink> Link(new TRecordingEditLink());
  // The cast picks the edit-link interface as the path to IInterface, because the recording link
  // also implements the edit-grid interface.
  IPtr<IInterface> Intf(static_cast<IEditLinkObserver*>(Link.Get()));
  // The object is a proper observer, but the grid's CanObserve rejects identifier 1, so the
  // registry throws.
  EXPECT_THROW(Grid->Observers()->AddObserver(TObserverMapping::EditLinkID, Intf), EObserverException);
  IPtr<TNotAnObserver> Plain(new TNotAnObserver());
  // The position identifier is one the grid accepts, so this refusal comes only from the object
  // implementing no observer interface.
  EXPECT_THROW(Grid->Observers()->AddObserver(TObserverMapping::PositionLinkID, IPtr<IInterface>(Plain.Get())),
               EObserverException);
  EXPECT_FALSE(Grid->Observers()->IsObserving(TObserverMapping::EditLinkID));
  EXPECT_TRUE(Grid->Added.empty());
}

// A second single-cast add for the same identifier throws and keeps the first one. Asking for the
// wrong cast kind throws in either direction.
TEST_F(Fixture, SingleCastObserversAreOnePerIdentifierAndMultiCastOnesAccumulate) {
  IPtr<TPositionObserver> A(new TPositionObserver()), B(new TPositionObserver());
  TObservers* O = Grid->Observers();
  O->AddObserver(TObserverMapping::PositionLinkID, IPtr<IInterface>(A.Get()));
  try {
    O->AddObserver(TObserverMapping::PositionLinkID, IPtr<IInterface>(B.Get()));
    FAIL() << "a second single-cast observer was accepted";
  } catch (const EObserverException& E) {
    // The exact message text is part of the contract checked here.
    EXPECT_EQ(E.Message(), u"Cannot have multiple single cast observers added to the observers collection");
  }
  // Compared as raw IInterface pointers, so the first observer A is the one kept, not B.
  EXPECT_EQ(O->GetSingleCastObserver(TObserverMapping::PositionLinkID).Get(), static_cast<IInterface*>(A.Get()));
  EXPECT_THROW(O->GetMultiCastObserver(TObserverMapping::PositionLinkID), EObserverException);

  IPtr<TMultiObserver> M1(new TMultiObserver()), M2(new TMultiObserver());
  O->AddObserver(TObserverMapping::EditGridLinkID, IPtr<IInterface>(M1.Get()));
  O->AddObserver(TObserverMapping::EditGridLinkID, IPtr<IInterface>(M2.Get()));
  // Both multi-cast observers are kept under identifier 2, so the list holds 2.
  EXPECT_EQ(O->GetMultiCastObserver(TObserverMapping::EditGridLinkID).size(), 2u);
  try {
    O->GetSingleCastObserver(TObserverMapping::EditGridLinkID);
    FAIL() << "a multi-cast observer was answered as single-cast";
  } catch (const EObserverException& E) {
    // The message gives the identifier as a number; 2 is the edit-grid identifier, as the last
    // test confirms.
    EXPECT_EQ(E.Message(), u"No single cast observer with ID 2 was added to the observer collection");
  }
}

TEST_F(Fixture, RemovingAnObserverTellsItAndStopsTheHelpers) {
  IPtr<TPositionObserver> P(new TPositionObserver());
  IPtr<IInterface> Intf(P.Get());
  Grid->Observers()->AddObserver(TObserverMapping::PositionLinkID, Intf);
  // Before removal each helper reaches the observer once: Changing becomes 1 and Changed becomes
  // 1.
  TLinkObservers::PositionLinkPosChanging(Grid->Observers());
  TLinkObservers::PositionLinkPosChanged(Grid->Observers());
  // Removal calls the observer's Removed once and takes it out of the registry.
  Grid->Observers()->RemoveObserver(TObserverMapping::PositionLinkID, Intf);
  // With the observer gone this helper finds nothing, so Changed stays at 1.
  TLinkObservers::PositionLinkPosChanged(Grid->Observers());
  EXPECT_EQ(P->Changing, 1);
  EXPECT_EQ(P->Changed, 1);
  EXPECT_EQ(P->RemovedCount, 1);
  EXPECT_FALSE(Grid->Observers()->IsObserving(TObserverMapping::PositionLinkID));
  // Removing an object that is not registered does not call Removed again.
  Grid->Observers()->RemoveObserver(TObserverMapping::PositionLinkID, Intf);  // not there: nothing
  EXPECT_EQ(P->RemovedCount, 1);
}

TEST_F(Fixture, TheComponentHearsOfAddedObserversAndCanHookTheCurrentValue) {
  IPtr<TRecordingEditLink> Link(new TRecordingEditLink());
  Grid->Observers()->AddObserver(TObserverMapping::EditGridLinkID,
                                 IPtr<IInterface>(static_cast<IEditLinkObserver*>(Link.Get())));
  // ObserverAdded ran exactly once, with the edit-grid identifier.
  ASSERT_EQ(Grid->Added, std::vector<int>{TObserverMapping::EditGridLinkID});
  // Set after the hook was installed. The link's current value then comes out as 5 rather than the
  // 3 the grid started with.
  Grid->Col = 5;
  TVarRec Current = Link->GetCurrent();
  EXPECT_EQ(Current.Kind(), TVarRec::vtInteger);
  EXPECT_EQ(Current.AsInt(), 5);
  // The helper finds the very object registered under identifier 2.
  EXPECT_EQ(TLinkObservers::GetEditGridLink(Grid->Observers()).Get(), static_cast<IEditGridLinkObserver*>(Link.Get()));
  EXPECT_EQ(TLinkObservers::GetEditLink(Grid->Observers()).Get(), nullptr);  // identifier 1 is not observed
}

// With nothing observing, every helper does nothing and gives an unbound control's answer.
TEST(LinkObservers, HelpersAreSafeWithoutObservers) {
  auto* Edit = Create<TTestEdit>(nullptr);
  // Runs the same checks on a null collection and on an empty one; both must give the unbound
  // defaults.
  for (TObservers* O : {static_cast<TObservers*>(nullptr), Edit->Observers()}) {
    EXPECT_TRUE(TLinkObservers::EditLinkEdit(O));
    EXPECT_TRUE(TLinkObservers::EditLinkIsValidChar(O, u'x'));
    EXPECT_FALSE(TLinkObservers::EditLinkIsEditing(O));
    EXPECT_FALSE(TLinkObservers::EditLinkIsReadOnly(O));
    EXPECT_FALSE(TLinkObservers::EditLinkIsModified(O));
    EXPECT_FALSE(TLinkObservers::EditLinkIsRequired(O));
    EXPECT_TRUE(TLinkObservers::EditGridLinkEdit(O));
    EXPECT_TRUE(TLinkObservers::EditGridLinkIsValidChar(O, u'x'));
    EXPECT_FALSE(TLinkObservers::EditGridLinkIsEditing(O));
    EXPECT_FALSE(TLinkObservers::EditGridLinkIsReadOnly(O));
    EXPECT_TRUE(TLinkObservers::AllowControlChange(O));
    EXPECT_EQ(TLinkObservers::GetEditLink(O).Get(), nullptr);
    EXPECT_EQ(TLinkObservers::GetEditGridLink(O).Get(), nullptr);
    EXPECT_EQ(TLinkObservers::GetControlValue(O).Get(), nullptr);
    EXPECT_EQ(TLinkObservers::GetPositionLink(O).Get(), nullptr);
    // Notification helpers must be no-ops when nothing observes.
    EXPECT_NO_THROW({
      TLinkObservers::EditLinkModified(O);
      TLinkObservers::EditLinkReset(O);
      TLinkObservers::EditLinkUpdate(O);
      TLinkObservers::EditLinkTrackUpdate(O);
      TLinkObservers::EditLinkSetIsReadOnly(O, true);
      TLinkObservers::EditGridLinkModified(O);
      TLinkObservers::EditGridLinkReset(O);
      TLinkObservers::EditGridLinkUpdate(O);
      TLinkObservers::EditGridLinkSetIsReadOnly(O, true);
      TLinkObservers::ControlValueModified(O);
      TLinkObservers::ControlValueUpdate(O);
      TLinkObservers::ControlValueTrackUpdate(O);
      TLinkObservers::PositionLinkPosChanged(O);
      TLinkObservers::PositionLinkPosChanging(O);
      TLinkObservers::ListSelectionChanged(O);
      TLinkObservers::ControlChanged(O);
    });
  }
  // Unlike the helpers, a direct single-cast lookup on an empty collection throws.
  EXPECT_THROW(Edit->Observers()->GetSingleCastObserver(TObserverMapping::EditLinkID), EObserverException);
  Edit->Free();
}

// The composite steps call the edit link in the platform's order, honour its refusal and its
// tracking.
TEST(LinkObservers, CompositeStepsFollowTheEditLink) {
  // EditAnswer is what the link's Edit returns, Track is its tracking answer, and Calls is the
  // sequence of calls the link should record.
  struct Case {
    const char* Name;
    bool EditAnswer;
    bool Track;
    std::function<void(TObservers*)> Step;
    std::vector<String> Calls;
  };
  // With tracking, an accepted selection gives Edit, then Modified, then Update. Without tracking,
  // the Update is dropped. A refused Edit gives Reset in place of Modified.
  const std::vector<Case> Cases = {
      {"selection taken, tracking",
       true,
       true,
       TLinkObservers::ListSelectionChanged,
       {u"Edit", u"Modified", u"Update"}},
      {"selection taken, not tracking", true, false, TLinkObservers::ListSelectionChanged, {u"Edit", u"Modified"}},
      {"selection refused", false, true, TLinkObservers::ListSelectionChanged, {u"Edit", u"Reset"}},
      {"change allowed", true, true, [](TObservers* O) { TLinkObservers::AllowControlChange(O); }, {u"Edit"}},
      {"change refused",
       false,
       true,
       [](TObservers* O) { TLinkObservers::AllowControlChange(O); },
       {u"Edit", u"Reset"}},
      {"changed, tracking", true, true, TLinkObservers::ControlChanged, {u"Modified", u"Update"}},
      {"track update without tracking", true, false, TLinkObservers::EditLinkTrackUpdate, {}},
  };
  // A fresh edit and link for every case, so no call log carries over into the next case.
  for (const auto& C : Cases) {
    auto* Edit = Create<TTestEdit>(nullptr);
    IPtr<TRecordingEditLink> Link(new TRecordingEditLink());
    Link->EditAnswer = C.EditAnswer;
    Link->TrackAnswer = C.Track;
    Edit->Observers()->AddObserver(TObserverMapping::EditLinkID,
                                   IPtr<IInterface>(static_cast<IEditLinkObserver*>(Link.Get())));
    C.Step(Edit->Observers());
    // The case name is streamed with the message so a failure names its case.
    EXPECT_EQ(Link->Calls, C.Calls) << C.Name;
    Edit->Free();
  }
}

TEST(LinkObservers, AnsweringHelpersForwardTheObserversAnswers) {
  auto* Edit = Create<TTestEdit>(nullptr);
  IPtr<TRecordingEditLink> Link(new TRecordingEditLink());
  // The link's own state; each answering helper must return it unchanged rather than a default.
  Link->ReadOnly = true;
  Link->Editing = true;
  Link->EditAnswer = false;
  Edit->Observers()->AddObserver(TObserverMapping::EditLinkID,
                                 IPtr<IInterface>(static_cast<IEditLinkObserver*>(Link.Get())));
  TObservers* O = Edit->Observers();
  EXPECT_FALSE(TLinkObservers::EditLinkEdit(O));
  EXPECT_TRUE(TLinkObservers::EditLinkIsReadOnly(O));
  EXPECT_TRUE(TLinkObservers::EditLinkIsEditing(O));
  EXPECT_TRUE(TLinkObservers::EditLinkIsRequired(O));
  // The recording link rejects 'x' and accepts 'y'. The helper forwards that answer instead of its
  // no-observer default of true.
  EXPECT_FALSE(TLinkObservers::EditLinkIsValidChar(O, u'x'));
  EXPECT_TRUE(TLinkObservers::EditLinkIsValidChar(O, u'y'));
  // The setter writes through to the link's own flag.
  TLinkObservers::EditLinkSetIsReadOnly(O, false);
  EXPECT_FALSE(Link->ReadOnly);
  // Makes the link's Update throw; the helper lets the exception through.
  Link->RaiseOnUpdate = true;
  EXPECT_THROW(TLinkObservers::EditLinkUpdate(O), EConvertError);  // a refusal reaches the control
  Edit->Free();
}

TEST(ObserverMapping, IdentifiersOfNamedObserversAreStableAndAboveTheMappedRange) {
  EXPECT_EQ(TObserverMapping::EditLinkID, 1);
  EXPECT_EQ(TObserverMapping::EditGridLinkID, 2);
  EXPECT_EQ(TObserverMapping::PositionLinkID, 3);
  EXPECT_EQ(TObserverMapping::ControlValueID, 4);
  // A name not among the fixed identifiers gets a number above MappedID. Different names get
  // different numbers, and the lookup ignores letter case.
  int A = TObserverMapping::GetObserverID(u"Custom.Selection");
  int B = TObserverMapping::GetObserverID(u"Custom.Scroll");
  EXPECT_GT(A, TObserverMapping::MappedID);
  EXPECT_NE(A, B);
  EXPECT_EQ(TObserverMapping::GetObserverID(u"custom.selection"), A);
}
