// Adapters and object bind sources: the current item, navigation, buffered editing, inserting
// and deleting over a vector of objects and over generated rows.
#include <gtest/gtest.h>

#include "BindTestControls.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/StringList.h"

using namespace fmx;

namespace bindtest {

// Item class for the list adapters: its registered properties become the adapter's members.
class TContact : public TObject {
  QV_CLASS(TContact, TObject)
  TContact() = default;
  TContact(const String& AName, int AAge) : Name(AName), Age(AAge) {}
  String Name;
  int Age = 0;
  bool Member = false;
  // Derived from Age, so Ann at 30 has Id 130.
  int Id() const { return 100 + Age; }
};
// Properties are registered in this order, which is the order GetMemberNames returns; Id has a
// getter and a null setter, so its field is read-only.
QV_REGISTER_CLASS(TContact, [](auto& C) {
  C.Prop(u"Name", &TContact::Name);
  C.Prop(u"Age", &TContact::Age);
  C.Prop(u"Member", &TContact::Member);
  C.Prop(u"Id", &TContact::Id, nullptr);
})

// Records what a client of a scope hears.
struct TRecordingClient : TBindScopeClient {
  // Notifications in arrival order; a data notice carries a member name, which is empty after Post
  // and Cancel in the editing test.
  std::vector<String> Heard;
  void ScopeActiveChanged() override { Heard.push_back(u"active"); }
  void ScopeDataChanged(const String& M) override { Heard.push_back(u"data " + M); }
  void ScopeScrolled(int D) override { Heard.push_back(u"scroll " + IntToStr(D)); }
  void ScopeEditingChanged() override { Heard.push_back(u"editing"); }
  void ScopeUpdateRecord() override { Heard.push_back(u"update"); }
};

// Each test starts with Ann 30, Bob 41 and Cid 25 in a vector owned by an active adapter whose
// current item is the first.
struct ListAdapterFixture : ::testing::Test {
  std::vector<TContact*> Contacts;
  TListBindSourceAdapter* Adapter = nullptr;
  void SetUp() override {
    Contacts = {new TContact(u"Ann", 30), new TContact(u"Bob", 41), new TContact(u"Cid", 25)};
    Adapter = Create<TListBindSourceAdapter>(nullptr);
    // The true argument hands the items to the adapter, so a deleted item is freed along with its
    // removal from the vector.
    Adapter->SetList(&Contacts, true);
    Adapter->SetActive(true);
  }
  void TearDown() override { Adapter->Free(); }
  // Reads the Name member of the current item.
  String Name() { return Adapter->FieldByName(u"Name")->GetTValue().AsString(); }
};

}  // namespace bindtest

using namespace bindtest;

// Member lookup ignores case ("age" finds Age); FindField returns null while FieldByName throws
// for an unknown name. Filling a string list replaces its contents, so "stale" is gone and four
// names remain.
TEST_F(ListAdapterFixture, MembersAreTheItemClassPropertiesWithTheirTypes) {
  EXPECT_EQ(Adapter->GetMemberNames(), (std::vector<String>{u"Name", u"Age", u"Member", u"Id"}));
  EXPECT_EQ(Adapter->FieldByName(u"age")->MemberType(), TScopeMemberType::mtInteger);
  EXPECT_EQ(Adapter->FieldByName(u"Member")->MemberType(), TScopeMemberType::mtBoolean);
  EXPECT_TRUE(Adapter->FieldByName(u"Id")->GetReadOnly());
  EXPECT_EQ(Adapter->FindField(u"Nope"), nullptr);
  EXPECT_THROW(Adapter->FieldByName(u"Nope"), EBindCompError);
  auto* Names = Create<TStringList>();
  Names->Add(u"stale");
  Adapter->GetMemberNames(Names);
  ASSERT_EQ(Names->Count(), 4);
  EXPECT_EQ(Names->Strings(0), u"Name");
  EXPECT_EQ(Names->Strings(3), u"Id");
  Names->Free();
}

// Navigation works like a data set's: Bof on the first item, Eof on the last, Next past the last
// stays there.
TEST_F(ListAdapterFixture, NavigationMovesTheCurrentItemWithDataSetLikeEnds) {
  EXPECT_EQ(Adapter->ItemIndex(), 0);
  EXPECT_EQ(Adapter->ItemCount(), 3);
  EXPECT_TRUE(Adapter->Bof());
  Adapter->Next();
  EXPECT_EQ(Name(), u"Bob");
  EXPECT_FALSE(Adapter->Bof());
  Adapter->Last();
  EXPECT_TRUE(Adapter->Eof());
  Adapter->Next();  // stays on the last item
  EXPECT_EQ(Adapter->ItemIndex(), 2);
  // MoveBy returns the distance actually moved: from index 2, asking for -5 moves -2.
  EXPECT_EQ(Adapter->MoveBy(-5), -2);
  EXPECT_TRUE(Adapter->Bof());
  Adapter->SetItemIndex(99);  // clamped
  EXPECT_EQ(Adapter->ItemIndex(), 2);
  // GetItemValue reads any index without changing the current item.
  EXPECT_EQ(Adapter->GetItemValue(1, u"Name").AsString(), u"Bob");  // reading another item does not move
  EXPECT_EQ(Adapter->ItemIndex(), 2);
}

// Setting a value starts an edit on its own, converts the text "31" to an integer and keeps it in
// a buffer until Post; Cancel drops the later 50.
TEST_F(ListAdapterFixture, EditsAreBufferedUntilPostedAndDroppedOnCancel) {
  TRecordingClient Client;
  Adapter->AddClient(&Client);
  auto* F = Adapter->FieldByName(u"Age");
  F->SetTValue(TValue(String(u"31")));  // edits automatically, converts the text
  EXPECT_EQ(Adapter->State(), TBindSourceAdapterState::seEdit);
  EXPECT_TRUE(Adapter->Modified());
  EXPECT_EQ(F->GetTValue().AsInteger(), 31);
  EXPECT_EQ(Contacts[0]->Age, 30);  // not yet in the object
  Adapter->Post();
  EXPECT_EQ(Contacts[0]->Age, 31);
  EXPECT_EQ(Adapter->State(), TBindSourceAdapterState::seBrowse);

  F->SetTValue(TValue(50));
  Adapter->Cancel();
  EXPECT_EQ(Contacts[0]->Age, 31);
  EXPECT_EQ(F->GetTValue().AsInteger(), 31);
  // The first write sends editing and data Age, Post sends update, editing and a data notice with
  // no member; the second write repeats editing and data Age, and Cancel sends editing and data
  // without an update.
  EXPECT_EQ(Client.Heard, (std::vector<String>{u"editing", u"data Age", u"update", u"editing", u"data ", u"editing",
                                               u"data Age", u"editing", u"data "}));
  Adapter->RemoveClient(&Client);
}

// Moving off a modified item posts it first. A value that fails to convert throws EConvertError
// without starting an edit, writing the read-only Id throws, and with auto edit off any write in
// browse state throws.
TEST_F(ListAdapterFixture, MovingPostsAModifiedItemAndBadValuesChangeNothing) {
  Adapter->FieldByName(u"Name")->SetTValue(TValue(String(u"Anna")));
  Adapter->Next();
  EXPECT_EQ(Contacts[0]->Name, u"Anna");
  EXPECT_EQ(Adapter->State(), TBindSourceAdapterState::seBrowse);
  EXPECT_THROW(Adapter->FieldByName(u"Age")->SetTValue(TValue(String(u"old"))), EConvertError);
  EXPECT_EQ(Adapter->State(), TBindSourceAdapterState::seBrowse);
  EXPECT_THROW(Adapter->FieldByName(u"Id")->SetTValue(TValue(1)), EBindCompError);
  Adapter->SetAutoEdit(false);
  EXPECT_THROW(Adapter->FieldByName(u"Age")->SetTValue(TValue(1)), EBindCompError);
}

// Insert puts a blank item into the vector itself at the current index (3 to 4 items) and Cancel
// takes it out; Append adds at the end and Post keeps it.
TEST_F(ListAdapterFixture, InsertAddsAnItemThatCancelRemovesAndDeleteFreesOwnedItems) {
  Adapter->SetItemIndex(1);
  Adapter->Insert();
  EXPECT_EQ(Adapter->State(), TBindSourceAdapterState::seInsert);
  EXPECT_EQ(Contacts.size(), 4u);
  EXPECT_EQ(Adapter->ItemIndex(), 1);
  EXPECT_EQ(Name(), u"");
  Adapter->Cancel();
  EXPECT_EQ(Contacts.size(), 3u);
  EXPECT_EQ(Name(), u"Bob");

  Adapter->Append();
  Adapter->FieldByName(u"Name")->SetTValue(TValue(String(u"Dan")));
  Adapter->Post();
  ASSERT_EQ(Contacts.size(), 4u);
  EXPECT_EQ(Contacts[3]->Name, u"Dan");
  EXPECT_EQ(Adapter->ItemIndex(), 3);

  Adapter->Delete();
  EXPECT_EQ(Contacts.size(), 3u);
  // Deleting the last item makes the new last one current.
  EXPECT_EQ(Adapter->ItemIndex(), 2);  // the last item becomes current
  while (Adapter->ItemCount() > 0) Adapter->Delete();
  // With no items left the index is -1 and another Delete throws.
  EXPECT_EQ(Adapter->ItemIndex(), -1);
  EXPECT_THROW(Adapter->Delete(), EBindCompError);
}

// Without a list SetActive(true) leaves the adapter inactive, and navigation or editing throws.
TEST(ListAdapter, WithoutAListItStaysInactiveAndRaisesOnUse) {
  auto* A = Create<TListBindSourceAdapter>(nullptr);
  A->SetActive(true);
  EXPECT_FALSE(A->Active());
  EXPECT_THROW(A->Next(), EBindCompError);
  EXPECT_THROW(A->Edit(), EBindCompError);
  A->Free();
}

// OnCreateItem supplies the object Insert adds; a TObject is not a TContact, so Insert throws and
// the vector stays empty.
TEST(ListAdapter, ItemsOfAnotherClassAreRefused) {
  std::vector<TContact*> Contacts;
  auto* A = Create<TListBindSourceAdapter>(nullptr);
  A->SetList(&Contacts);
  A->OnCreateItem = [](TBindSourceAdapter*, TObject*& Obj) { Obj = new TObject(); };
  A->SetActive(true);
  EXPECT_THROW(A->Insert(), EBindCompError);
  EXPECT_TRUE(Contacts.empty());
  A->Free();
}

// Activation calls OnCreateAdapter once to get the adapter; navigation and editing through the
// scope interfaces reach it, and scroll subscribers hear the distance moved until removed by
// token.
TEST(AdapterBindSource, FollowsItsAdapterAndOffersTheScopeInterfaces) {
  std::vector<TContact*> Contacts = {new TContact(u"Ann", 30), new TContact(u"Bob", 41)};
  auto* Form = Create<TComponent>(nullptr);
  auto* Source = Create<TAdapterBindSource>(Form);
  int Created = 0;
  Source->OnCreateAdapter = [&](TObject*, TBindSourceAdapter*& A) {
    ++Created;
    auto* L = Create<TListBindSourceAdapter>(Form);
    L->SetList(&Contacts, true);
    A = L;
  };
  int ActiveChanges = 0, Scrolls = 0;
  Source->AddActiveChanged([&](TObject* S) {
    EXPECT_EQ(S, Source);
    ++ActiveChanges;
  });
  int Token = Source->AddDataSetScrolled([&](TObject*, int D) { Scrolls += D; });
  Source->SetActive(true);
  EXPECT_EQ(Created, 1);
  EXPECT_EQ(ActiveChanges, 1);
  IPtr<IScopeNavigator> Nav;
  IPtr<IScopeEditor> Ed;
  ASSERT_TRUE(Supports(Source, Nav));
  ASSERT_TRUE(Supports(Source, Ed));
  Nav->Next();
  EXPECT_EQ(Source->ItemIndex(), 1);
  EXPECT_EQ(Scrolls, 1);
  Source->RemoveDataSetScrolled(Token);
  Nav->First();
  // First moved by -1, but the subscriber was already removed, so the sum stays 1.
  EXPECT_EQ(Scrolls, 1);
  Ed->Edit();
  Source->SetMemberValue(u"Name", TValue(String(u"Anne")));
  EXPECT_TRUE(Ed->IsEditing());
  Ed->Post();
  EXPECT_EQ(Contacts[0]->Name, u"Anne");
  // The text of Age for the current item, Ann after the edit.
  EXPECT_EQ(Source->GetMemberText(u"Age", true), u"30");
  EXPECT_THROW(Source->GetMemberValue(u"Nope"), EBindCompError);

  // Freeing the adapter leaves the source without one, inactive.
  Source->InternalAdapter()->Free();
  Source->OnCreateAdapter = nullptr;
  EXPECT_EQ(Source->InternalAdapter(), nullptr);
  EXPECT_FALSE(Source->Active());
  // Losing the adapter is the second active change.
  EXPECT_EQ(ActiveChanges, 2);
  Nav = nullptr;
  Ed = nullptr;
  Form->Free();
}

// Title holds its name followed by the record number counted from 1 ("Title5" on the last of
// five), while Count takes the value OnGenerateValue sets; Flag, added with true, is read-only.
TEST(PrototypeBindSource, GeneratesRecordsThatCanBeEdited) {
  auto* Source = Create<TPrototypeBindSource>(nullptr);
  Source->AddField(u"Title", TGeneratorFieldType::ftString);
  Source->AddField(u"Count", TGeneratorFieldType::ftInteger);
  Source->AddField(u"Flag", TGeneratorFieldType::ftBoolean, true);
  Source->SetRecordCount(5);
  // R counts from 0, so the last of five records gives 4 * 10 = 40.
  Source->SetOnGenerateValue([](TObject*, const TGeneratorFieldDef* D, int R, TValue& V) {
    if (D->Name == u"Count") V = TValue(R * 10);
  });
  Source->SetActive(true);
  EXPECT_EQ(Source->ItemCount(), 5);
  Source->Last();
  EXPECT_EQ(Source->GetMemberText(u"Title", true), u"Title5");
  EXPECT_EQ(Source->GetMemberValue(u"Count").AsInteger(), 40);
  TBindMemberInfo Info = Source->MemberInfo(u"Flag");
  EXPECT_TRUE(Info.ReadOnly);
  EXPECT_EQ(Info.MemberType, TScopeMemberType::mtBoolean);
  // Text "7" is converted to the integer field and kept after Post.
  Source->SetMemberValue(u"Count", TValue(String(u"7")));
  Source->Post();
  EXPECT_EQ(Source->GetMemberValue(u"Count").AsInteger(), 7);
  Source->Insert();
  EXPECT_EQ(Source->ItemCount(), 6);
  Source->Cancel();
  EXPECT_EQ(Source->ItemCount(), 5);
  auto E = Source->GetEnumerator(u"Title", 3);
  ASSERT_TRUE(E);
  std::vector<String> Titles;
  // MoveNext returns true once for each record up to the limit of 3, giving three titles.
  E->First();
  while (E->MoveNext()) Titles.push_back(E->GetMemberText(u"Title"));
  EXPECT_EQ(Titles, (std::vector<String>{u"Title1", u"Title2", u"Title3"}));
  Source->Free();
}

// With AutoActivate off SetAdapter does not open the adapter; while loading, opening waits until
// Loaded. Both sources share A, so Manual is active once Loading opens it.
TEST(AdapterBindSource, AutoActivateOpensTheAdapterItIsGivenUnlessLoading) {
  std::vector<TContact*> Contacts = {new TContact(u"Ann", 30)};
  auto* Form = Create<TComponent>(nullptr);
  auto* A = Create<TListBindSourceAdapter>(Form);
  A->SetList(&Contacts, true);
  auto* Manual = Create<TAdapterBindSource>(Form);
  Manual->SetAutoActivate(false);
  Manual->SetAdapter(A);
  EXPECT_FALSE(A->Active());
  auto* Loading = Create<TAdapterBindSource>(Form);
  Loading->SetComponentState(csLoading, true);
  Loading->SetAdapter(A);
  EXPECT_FALSE(A->Active());
  Loading->Loaded();
  EXPECT_TRUE(A->Active());
  EXPECT_TRUE(Manual->Active());  // both follow the one adapter
  Form->Free();
}
