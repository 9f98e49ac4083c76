// Links between controls and bind sources, run against a data-set bind source and an object
// bind source alike: showing values, writing typed changes, refusing read-only members,
// following moves, and coming apart cleanly.
#include <gtest/gtest.h>

#include "LinkBackends.h"
#include "platform/bind/BindLinks.h"

using namespace fmx;
using namespace bindtest;

namespace {

using TBackendFactory = std::unique_ptr<TBackend> (*)(TComponent*);

// Runs each test once per backend factory, so every link behaviour is checked against the data-set
// source and the object source alike.
struct LinkTest : ::testing::TestWithParam<TBackendFactory> {
  TComponent* Form = nullptr;
  std::unique_ptr<TBackend> Backend;
  std::unique_ptr<TBackend> Lookup;  // a second source, for fills
  TBindingsList* Bindings = nullptr;
  TTestEdit* Edit = nullptr;

  void SetUp() override {
    RegisterTestControls();
    Form = Create<TComponent>(nullptr);
    // The backend creates its data set, adapter and bind source with Form as owner.
    Backend = GetParam()(Form);
    Bindings = Create<TBindingsList>(Form);
    Edit = Create<TTestEdit>(Form);
  }
  // Freeing Form frees links, controls and the backends' components together. The backend objects,
  // whose destructors do nothing with those components, are dropped afterwards.
  void TearDown() override {
    Form->Free();
    Backend.reset();
    Lookup.reset();
  }
  // Sets track, source, field and control before activating, since activation needs both ends.
  // With Track false, a typed change waits for Leave.
  TLinkControlToField* Link(TComponent* Control, const String& Field, bool Track = false) {
    auto* L = Create<TLinkControlToField>(Bindings);
    L->SetTrack(Track);
    L->SetDataSource(Backend->Source());
    L->SetFieldName(Field);
    L->SetControl(Control);
    L->SetActive(true);
    return L;
  }
  TObservers* Obs() { return Edit->Observers(); }
};

}  // namespace

// Goto moves the source's current record, and the bound edit shows each new record's Name without
// any call on the link.
TEST_P(LinkTest, ShowsTheFieldValueAndFollowsMoves) {
  auto* L = Link(Edit, u"Name");
  EXPECT_TRUE(L->Active());
  EXPECT_EQ(L->GetControlMember(), u"Text");
  EXPECT_TRUE(Obs()->IsObserving(TObserverMapping::EditLinkID));
  EXPECT_EQ(Edit->Text, u"Ann");
  Backend->Goto(2);
  EXPECT_EQ(Edit->Text, u"Cid");
  Backend->Goto(1);
  EXPECT_EQ(Edit->Text, u"Bob");
  EXPECT_FALSE(TLinkObservers::EditLinkIsEditing(Obs()));
  EXPECT_FALSE(TLinkObservers::EditLinkIsReadOnly(Obs()));
}

// Without tracking, typing only opens the edit and marks it modified. Leave sends the update that
// writes and posts the record.
TEST_P(LinkTest, TypedChangeReachesTheFieldOnUpdateAndIsPosted) {
  Link(Edit, u"Name");
  ASSERT_TRUE(Edit->TypeText(u"Anna"));
  EXPECT_TRUE(Backend->Editing());
  EXPECT_TRUE(TLinkObservers::EditLinkIsEditing(Obs()));
  EXPECT_TRUE(TLinkObservers::EditLinkIsModified(Obs()));
  EXPECT_EQ(Backend->Stored(0, u"Name"), u"Ann");  // not written before the update
  Edit->Leave();
  EXPECT_FALSE(Backend->Editing());
  EXPECT_EQ(Backend->Stored(0, u"Name"), u"Anna");
  EXPECT_EQ(Edit->Text, u"Anna");
  EXPECT_FALSE(TLinkObservers::EditLinkIsModified(Obs()));
  Edit->Leave();  // nothing pending: no edit starts
  EXPECT_FALSE(Backend->Editing());
}

// With Track on, TypeText's TrackUpdate writes and posts at once, so no edit stays open.
TEST_P(LinkTest, TrackingWritesEachChangeAtOnce) {
  Link(Edit, u"Name", true);
  Edit->TypeText(u"Annie");
  EXPECT_FALSE(Backend->Editing());
  EXPECT_EQ(Backend->Stored(0, u"Name"), u"Annie");
}

// Code is read-only in both backends, so the link refuses Edit. TypeText then calls Reset, which
// puts "A1" back over the user's "ZZ".
TEST_P(LinkTest, ReadOnlyFieldRefusesTheEditAndResetRestoresTheShownValue) {
  Link(Edit, u"Code");
  EXPECT_EQ(Edit->Text, u"A1");
  EXPECT_TRUE(TLinkObservers::EditLinkIsReadOnly(Obs()));
  EXPECT_FALSE(TLinkObservers::EditLinkEdit(Obs()));
  Edit->Text = u"ZZ";  // what the user typed before the control asked
  EXPECT_FALSE(Edit->TypeText(u"X"));
  EXPECT_EQ(Edit->Text, u"A1");
  EXPECT_FALSE(Backend->Editing());
}

// The link's own read-only flag refuses edits even of the writable Name field. Clearing the flag
// lets them through again.
TEST_P(LinkTest, LinkReadOnlyFlagRefusesEditsOfAWritableField) {
  Link(Edit, u"Name");
  TLinkObservers::EditLinkSetIsReadOnly(Obs(), true);
  EXPECT_FALSE(Edit->TypeText(u"Nope"));
  EXPECT_EQ(Edit->Text, u"Ann");
  TLinkObservers::EditLinkSetIsReadOnly(Obs(), false);
  EXPECT_TRUE(Edit->TypeText(u"Yes"));
}

// Moving to another record while the edit is modified posts the pending "Ana" to record 0 before
// Bob is shown.
TEST_P(LinkTest, PendingChangeIsWrittenWhenTheSourceMovesOn) {
  Link(Edit, u"Name");
  Edit->TypeText(u"Ana");
  Backend->Goto(1);  // leaving the record posts it, with the control's pending value
  EXPECT_FALSE(Backend->Editing());
  EXPECT_EQ(Edit->Text, u"Bob");
  EXPECT_EQ(Backend->Stored(0, u"Name"), u"Ana");
}

// Age is an integer field, so "12b" fails conversion on Leave. The exception leaves Leave and the
// record stays in edit. Reset then shows the stored 30, and a valid "31" is posted.
TEST_P(LinkTest, BadTextFailsTheUpdateAndLeavesTheEditOpen) {
  Link(Edit, u"Age");
  EXPECT_EQ(Edit->Text, u"30");
  Edit->TypeText(u"12b");
  EXPECT_THROW(Edit->Leave(), EConvertError);
  EXPECT_TRUE(Backend->Editing());
  EXPECT_EQ(Edit->Text, u"12b");  // the user's text stays to be corrected
  TLinkObservers::EditLinkReset(Obs());
  EXPECT_EQ(Edit->Text, u"30");
  Edit->TypeText(u"31");
  Edit->Leave();
  EXPECT_EQ(Backend->Stored(0, u"Age"), u"31");
}

// Valid characters follow the field type: digits pass for the integer Age field, letters do not.
TEST_P(LinkTest, ValidCharsFollowTheFieldType) {
  Link(Edit, u"Age");
  EXPECT_TRUE(TLinkObservers::EditLinkIsValidChar(Obs(), u'7'));
  EXPECT_FALSE(TLinkObservers::EditLinkIsValidChar(Obs(), u'a'));
}

// Deactivating removes the edit-link observer, so moves no longer reach the edit and typing is not
// checked. Reactivating shows the current record, Cid, at once.
TEST_P(LinkTest, DeactivatingDetachesAndTheControlNoLongerFollows) {
  auto* L = Link(Edit, u"Name");
  L->SetActive(false);
  EXPECT_FALSE(Obs()->IsObserving(TObserverMapping::EditLinkID));
  Backend->Goto(2);
  EXPECT_EQ(Edit->Text, u"Ann");
  EXPECT_TRUE(Edit->TypeText(u"free text"));  // an unbound edit takes any text
  EXPECT_FALSE(Backend->Editing());
  L->SetActive(true);
  EXPECT_EQ(Edit->Text, u"Cid");
}

// Setting FieldName on an active link rebinds it without deactivating, showing Ann's Friend, B2.
TEST_P(LinkTest, ChangingTheFieldOfAnActiveLinkRebinds) {
  auto* L = Link(Edit, u"Name");
  L->SetFieldName(u"Friend");
  EXPECT_TRUE(L->Active());
  EXPECT_EQ(Edit->Text, u"B2");
  EXPECT_EQ(L->GetSourceMember(), u"Friend");
}

// Freeing either end deactivates the link and clears its pointer to that end. Freeing the source
// also removes the control's edit-link observer, so TypeText succeeds unbound.
TEST_P(LinkTest, FreeingTheControlOrTheSourceDeactivatesCleanly) {
  auto* L = Link(Edit, u"Name");
  Edit->Free();
  Edit = nullptr;
  EXPECT_FALSE(L->Active());
  EXPECT_EQ(L->ControlComponent(), nullptr);
  Backend->Goto(1);  // nothing to show it in

  auto* Other = Create<TTestEdit>(Form);
  auto* L2 = Link(Other, u"Name");
  EXPECT_EQ(Other->Text, u"Bob");
  // The backend is not called again after its source is freed.
  static_cast<TComponent*>(Backend->Source())->Free();
  EXPECT_FALSE(L2->Active());
  EXPECT_EQ(L2->DataSource(), nullptr);
  EXPECT_FALSE(Other->Observers()->IsObserving(TObserverMapping::EditLinkID));
  EXPECT_TRUE(Other->TypeText(u"loose"));
}

// A closed source empties the control and makes the link read-only, so typing is refused. Opening
// again shows the first record.
TEST_P(LinkTest, ClosingTheSourceEmptiesTheControlAndOpeningShowsAgain) {
  Link(Edit, u"Name");
  Backend->Close();
  EXPECT_EQ(Edit->Text, u"");
  EXPECT_TRUE(TLinkObservers::EditLinkIsReadOnly(Obs()));
  EXPECT_FALSE(Edit->TypeText(u"x"));
  Backend->Open();
  EXPECT_EQ(Edit->Text, u"Ann");
}

// A control holds one edit-link observer. Activating a second link throws EObserverException and
// leaves the first link and its shown value in place.
TEST_P(LinkTest, SecondEditLinkOnOneControlIsRefused) {
  Link(Edit, u"Name");
  auto* Second = Create<TLinkControlToField>(Bindings);
  Second->SetDataSource(Backend->Source());
  Second->SetFieldName(u"Friend");
  Second->SetControl(Edit);
  EXPECT_THROW(Second->SetActive(true), EObserverException);
  EXPECT_FALSE(Second->Active());
  EXPECT_EQ(Edit->Text, u"Ann");
}

// TTestTrack observes the control value rather than the edit link. With tracking, Slide's Modified
// and TrackUpdate write 55 and post at once.
TEST_P(LinkTest, ControlValueObserverWritesTheTrackedValue) {
  auto* Track = Create<TTestTrack>(Form);
  Link(Track, u"Age", true);
  EXPECT_EQ(Track->Value, 30);
  EXPECT_TRUE(Track->Observers()->IsObserving(TObserverMapping::ControlValueID));
  Track->Slide(55);
  EXPECT_FALSE(Backend->Editing());
  EXPECT_EQ(Backend->Stored(0, u"Age"), u"55");
  Backend->Goto(2);
  EXPECT_EQ(Track->Value, 25);
}

// A property link writes the display text into Caption one way and adds no observer. Naming a
// property the label lacks throws and leaves the link inactive.
TEST_P(LinkTest, PropertyLinkShowsTheDisplayTextOneWay) {
  auto* Label = Create<TTestLabel>(Form);
  auto* L = Create<TLinkPropertyToField>(Bindings);
  L->SetDataSource(Backend->Source());
  L->SetFieldName(u"Name");
  L->SetComponent(Label);
  L->SetComponentProperty(u"Caption");
  L->SetActive(true);
  EXPECT_EQ(Label->Caption, u"Ann");
  EXPECT_FALSE(Label->Observers()->IsObserving(TObserverMapping::EditLinkID));
  Backend->Goto(1);
  EXPECT_EQ(Label->Caption, u"Bob");
  EXPECT_EQ(L->GetSourceMember(), u"Name");
  EXPECT_THROW(L->SetComponentProperty(u"NoSuchProperty"), EBindCompError);
  EXPECT_FALSE(L->Active());
}

// Lookup is a second backend of the same kind, used only as the fill source: its Name gives the
// item texts, and its Code the item values.
TEST_P(LinkTest, FillLinkFillsTheListAndSelectionWritesTheValue) {
  Lookup = GetParam()(Form);
  auto* List = Create<TTestList>(Form);
  auto* L = Create<TLinkFillControlToField>(Bindings);
  L->SetDataSource(Backend->Source());
  L->SetFieldName(u"Friend");
  L->SetControl(List);
  L->SetFillDataSource(Lookup->Source());
  L->SetFillDisplayFieldName(u"Name");
  L->SetFillValueFieldName(u"Code");
  L->SetAutoFill(true);
  L->SetActive(true);
  EXPECT_EQ(List->Texts, (std::vector<String>{u"Ann", u"Bob", u"Cid"}));
  EXPECT_EQ(List->ItemIndex, 1);  // Ann's friend is B2, Bob
  Backend->Goto(1);
  // Bob's Friend is C3, which is Cid's Code, so the third item is selected.
  EXPECT_EQ(List->ItemIndex, 2);
  List->Select(0);  // the selection is a change of the field: edit, modify, track
  EXPECT_FALSE(Backend->Editing());
  EXPECT_EQ(Backend->Stored(1, u"Friend"), u"A1");
  EXPECT_EQ(List->ItemIndex, 0);

  // A change in the fill source's records refills the list; a move does not.
  IPtr<IScopeEditor> LookupEditor;
  // Editing and posting the lookup's first record changes its data, which refills the list and
  // keeps the selection at A1, Annabel.
  ASSERT_TRUE(Supports(static_cast<TComponent*>(Lookup->Source()), LookupEditor));
  LookupEditor->Edit();
  Lookup->Source()->SetMemberValue(u"Name", TValue(String(u"Annabel")));
  LookupEditor->Post();
  EXPECT_EQ(List->Texts, (std::vector<String>{u"Annabel", u"Bob", u"Cid"}));
  EXPECT_EQ(List->ItemIndex, 0);
  // The marker shows whether navigation refills the list, since a refill would put "Cid" back.
  List->Texts[2] = u"marker";
  IPtr<IScopeNavigator> LookupNavigator;
  ASSERT_TRUE(Supports(static_cast<TComponent*>(Lookup->Source()), LookupNavigator));
  LookupNavigator->Next();
  EXPECT_EQ(Lookup->Current(), 1);
  EXPECT_EQ(List->Texts[2], u"marker");
  LookupEditor = nullptr;
  LookupNavigator = nullptr;
  // Freeing the fill source: a list control has no member to bind without it, so the link
  // stops, and the free raises nothing.
  EXPECT_NO_THROW(Lookup->Source()->Free());
  EXPECT_EQ(L->FillDataSource(), nullptr);
  EXPECT_FALSE(L->Active());
  EXPECT_FALSE(List->Observers()->IsObserving(TObserverMapping::EditLinkID));
}

// One source giving both the value and the list: freeing it leaves the link inactive, with
// nothing attached to the dying source.
TEST_P(LinkTest, FillLinkFilledFromItsOwnSourceLetsGoWhenTheSourceIsFreed) {
  // Value and fill come from one source here, and freeing it clears both pointers.
  auto* List = Create<TTestList>(Form);
  auto* L = Create<TLinkFillControlToField>(Bindings);
  L->SetDataSource(Backend->Source());
  L->SetFieldName(u"Friend");
  L->SetControl(List);
  L->SetFillDataSource(Backend->Source());
  L->SetFillDisplayFieldName(u"Name");
  L->SetFillValueFieldName(u"Code");
  L->SetAutoFill(true);
  L->SetActive(true);
  EXPECT_EQ(List->Texts, (std::vector<String>{u"Ann", u"Bob", u"Cid"}));
  Backend->Source()->Free();
  EXPECT_FALSE(L->Active());
  EXPECT_EQ(L->DataSource(), nullptr);
  EXPECT_EQ(L->FillDataSource(), nullptr);
  EXPECT_FALSE(List->Observers()->IsObserving(TObserverMapping::EditLinkID));
  List->Select(1);  // the control goes on alone
  EXPECT_EQ(List->ItemIndex, 1);
}

// On an edit, which the test list editor factory does not support, the fill link has no list
// editor and binds Text like a control link.
TEST_P(LinkTest, FillLinkWithoutAFillSourceBindsLikeAControlLink) {
  auto* L = Create<TLinkFillControlToField>(Bindings);
  L->SetDataSource(Backend->Source());
  L->SetFieldName(u"Name");
  L->SetControl(Edit);
  L->SetAutoFill(true);
  L->SetActive(true);
  EXPECT_EQ(Edit->Text, u"Ann");
  EXPECT_FALSE(L->ListEditor());
}

// Names the two runs DataSet and Objects after the factory each was given.
INSTANTIATE_TEST_SUITE_P(Sources, LinkTest, ::testing::Values(&MakeDataSetBackend, &MakeObjectBackend),
                         [](const auto& Info) {
                           return Info.param == &MakeDataSetBackend ? std::string("DataSet") : std::string("Objects");
                         });
