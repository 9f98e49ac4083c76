// The bindings list and the life of its links: membership, lookup by control, form-file
// loading with automatic activation, and freeing in any order.
#include <gtest/gtest.h>

#include "LinkBackends.h"
#include "platform/bind/BindLinks.h"

using namespace fmx;
using namespace bindtest;

namespace {

struct BindingsListTest : ::testing::Test {
  TComponent* Form = nullptr;
  std::unique_ptr<TBackend> Backend;
  TBindingsList* Bindings = nullptr;
  void SetUp() override {
    RegisterTestControls();
    Form = Create<TComponent>(nullptr);
    Backend = MakeObjectBackend(Form);
    Bindings = Create<TBindingsList>(Form);
  }
  void TearDown() override {
    if (Form) Form->Free();
    Backend.reset();
  }
};

}  // namespace

TEST_F(BindingsListTest, LinksJoinTheListTheyAreOwnedByOrAssignedToAndLeaveWhenFreed) {
  auto* A = Create<TLinkControlToField>(Bindings);  // owned by the list: joins it
  auto* B = Create<TLinkControlToField>(Form);      // owned by the form: joins when assigned
  EXPECT_EQ(A->BindingsList(), Bindings);
  EXPECT_EQ(B->BindingsList(), nullptr);
  B->SetBindingsList(Bindings);
  ASSERT_EQ(Bindings->BindCompCount(), 2);
  EXPECT_EQ(Bindings->BindComps(1), B);
  EXPECT_EQ(B->Index(), 1);
  B->SetIndex(0);
  EXPECT_EQ(Bindings->BindComps(0), B);
  EXPECT_EQ(B->GetParentComponent(), Bindings);
  A->Free();
  EXPECT_EQ(Bindings->BindCompCount(), 1);
  EXPECT_THROW(Bindings->BindComps(1), EListError);

  // The list's children in form files are the bind components the root owns.
  std::vector<TComponent*> Children;
  Bindings->GetChildren([&](TComponent* C) { Children.push_back(C); }, Form);
  EXPECT_EQ(Children, std::vector<TComponent*>{B});

  // Freeing the list leaves the form's links without a list.
  Bindings->Free();
  Bindings = nullptr;
  EXPECT_EQ(B->BindingsList(), nullptr);
}

TEST_F(BindingsListTest, FindsTheFirstBindingOfAControl) {
  auto* Edit = Create<TTestEdit>(Form);
  auto* Label = Create<TTestLabel>(Form);
  auto* P = Create<TLinkPropertyToField>(Bindings);
  P->SetComponent(Label);
  auto* First = Create<TLinkControlToField>(Bindings);
  First->SetControl(Edit);
  auto* Second = Create<TLinkFillControlToField>(Bindings);
  Second->SetControl(Edit);
  EXPECT_EQ(Bindings->FindBindComp(Edit), First);
  EXPECT_EQ(Bindings->FindBindComp(Label), P);
  EXPECT_EQ(Bindings->FindBindComp(nullptr), nullptr);
  EXPECT_EQ(First->GetSourceComponent(), nullptr);
  First->Free();
  EXPECT_EQ(Bindings->FindBindComp(Edit), Second);
}

TEST_F(BindingsListTest, LoadedLinkActivatesItselfWhenCompleteAndAutoActivate) {
  auto* Edit = Create<TTestEdit>(Form);
  auto* L = Create<TLinkControlToField>(Bindings);
  L->SetComponentState(csLoading, true);
  L->SetDataSource(Backend->Source());
  L->SetFieldName(u"Name");
  L->SetControl(Edit);
  EXPECT_FALSE(L->Active());
  L->Loaded();
  EXPECT_TRUE(L->Active());
  EXPECT_EQ(Edit->Text, u"Ann");

  auto* Off = Create<TLinkControlToField>(Bindings);
  auto* Edit2 = Create<TTestEdit>(Form);
  Off->SetComponentState(csLoading, true);
  Off->SetAutoActivate(false);
  Off->SetDataSource(Backend->Source());
  Off->SetFieldName(u"Name");
  Off->SetControl(Edit2);
  Off->Loaded();
  EXPECT_FALSE(Off->Active());

  auto* Incomplete = Create<TLinkControlToField>(Bindings);
  Incomplete->SetComponentState(csLoading, true);
  Incomplete->SetControl(Create<TTestEdit>(Form));
  EXPECT_NO_THROW(Incomplete->Loaded());
  EXPECT_FALSE(Incomplete->Active());
  EXPECT_THROW(Incomplete->SetActive(true), EBindCompError);
}

TEST_F(BindingsListTest, ControlWithoutObservableMemberCannotBeLinked) {
  auto* Label = Create<TTestLabel>(Form);
  auto* L = Create<TLinkControlToField>(Bindings);
  L->SetDataSource(Backend->Source());
  L->SetFieldName(u"Name");
  L->SetControl(Label);
  try {
    L->SetActive(true);
    FAIL() << "a control without an observable member was linked";
  } catch (const EBindCompError& E) {
    EXPECT_NE(E.Message().find(u"observable member"), String::npos);
  }
  EXPECT_FALSE(L->Active());
}

TEST_F(BindingsListTest, FreeingTheFormFreesLinksControlsAndSourcesInAnyOrder) {
  auto* Edit = Create<TTestEdit>(Form);
  auto* L = Create<TLinkControlToField>(Bindings);
  L->SetDataSource(Backend->Source());
  L->SetFieldName(u"Name");
  L->SetControl(Edit);
  L->SetActive(true);
  Form->Free();  // the sanitizer build checks that nothing is touched after it is gone
  Form = nullptr;
  SUCCEED();
}

TEST_F(BindingsListTest, GridLinkNeedsBothEndsAndLetsGoOfEither) {
  auto* Grid = Create<TTestList>(Form);
  auto* G = Create<TCustomBindGridLink>(Bindings);
  G->SetControlComponent(Grid);
  EXPECT_THROW(G->SetActive(true), EBindCompError);
  G->SetDataSource(Backend->Source());
  G->SetActive(true);
  EXPECT_EQ(Bindings->FindBindComp(Grid), G);
  Grid->Free();
  EXPECT_FALSE(G->Active());
  EXPECT_EQ(G->ControlComponent(), nullptr);
  EXPECT_EQ(G->GetSourceComponent(), Backend->Source());
}

// Links, controls and sources that share the form as owner hear of each other when the form
// frees them, whatever the order of creation.
TEST_F(BindingsListTest, FormOwnedLinkHearsOfFormOwnedControlAndSourceFreedBeforeIt) {
  auto* L = Create<TLinkControlToField>(Form);
  L->SetBindingsList(Bindings);
  auto* Source = Create<TPrototypeBindSource>(Form);
  Source->AddField(u"Title", TGeneratorFieldType::ftString);
  Source->SetActive(true);
  auto* Edit = Create<TTestEdit>(Form);  // created last: freed first
  L->SetDataSource(Source);
  L->SetFieldName(u"Title");
  L->SetControl(Edit);
  L->SetActive(true);
  EXPECT_EQ(Edit->Text, u"Title1");
  Form->Free();
  Form = nullptr;
  SUCCEED();
}
