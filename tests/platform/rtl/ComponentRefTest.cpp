// The shared reference helpers: weak component references, owned sub-objects, the free watcher,
// the scoped restore, and name lookup and free notification at the owner's scale.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/FilerScanner.h"  // with Guards.h: one TRestore for both
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;

namespace {

class THolder : public TComponent {
 public:
  using TComponent::TComponent;
  TComponentRef<TComponent> First{this};
  TComponentRef<TComponent> Second{this};
  TComponent* SeenOnRemoval = nullptr;  // what First held when the removal was heard

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == First) SeenOnRemoval = First;
  }
};

class TCounted : public TObject {
 public:
  explicit TCounted(int* ALive) : FLive(ALive) { ++*FLive; }
  void AfterConstruction() override { Constructed = true; }
  void BeforeDestruction() override { --*FLive; }
  bool Constructed = false;

 private:
  int* FLive;
};

}  // namespace

TEST(ComponentRef, ClearsWhenTheTargetIsFreedAfterTheHolderHeardOfIt) {
  for (bool SameOwner : {false, true}) {
    auto* Owner = Create<TComponent>(nullptr);
    auto* H = Create<THolder>(Owner);
    auto* T = Create<TComponent>(SameOwner ? Owner : nullptr);
    H->First = T;
    H->Second = T;
    T->Free();
    EXPECT_EQ(H->First, nullptr) << SameOwner;
    EXPECT_EQ(H->Second, nullptr);
    EXPECT_EQ(H->SeenOnRemoval, T);  // the override still saw the reference set
    Owner->Free();
  }
}

TEST(ComponentRef, ReassigningWithdrawsTheNotificationOnlyWhenNoOtherRefHoldsTheTarget) {
  auto* H = Create<THolder>(nullptr);
  auto* A = Create<TComponent>(nullptr);
  auto* B = Create<TComponent>(nullptr);
  H->First = A;
  H->Second = A;
  H->First = B;
  EXPECT_EQ(A->FreeNotifies().size(), 1u);  // Second still points at A
  H->Second = nullptr;
  EXPECT_TRUE(A->FreeNotifies().empty());
  A->Free();
  EXPECT_EQ(H->First.Get(), B);
  H->Free();  // leaves nothing in B's list
  EXPECT_TRUE(B->FreeNotifies().empty());
  B->Free();
}

TEST(ComponentRef, FreeingTheOwnerOfBothClearsTheReference) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* T = Create<TComponent>(Owner);
  auto* H = Create<THolder>(nullptr);
  H->First = T;
  Owner->Free();
  EXPECT_EQ(H->First, nullptr);
  H->Free();
}

TEST(Owned, CreatesThroughCreateAndFreesThroughFree) {
  int Live = 0;
  {
    TOwned<TCounted> O;
    TCounted* P = O.Create(&Live);
    EXPECT_TRUE(P->Constructed);
    EXPECT_EQ(Live, 1);
    O.Create(&Live);  // replacing frees the first
    EXPECT_EQ(Live, 1);
    O.Reset();
    EXPECT_EQ(O.Get(), nullptr);
    O.Create(&Live);
  }
  EXPECT_EQ(Live, 0);
  TOwned<std::vector<int>> Plain;
  Plain.Create(3, 7);
  EXPECT_EQ(Plain->size(), 3u);
}

TEST(Owned, AdoptedObjectIsFreedThroughFreeAndNotTwice) {
  int Live = 0;
  {
    TOwned<TCounted> O;
    TCounted* Made = Create<TCounted>(&Live);  // as a virtual factory would make it
    EXPECT_EQ(O.Adopt(Made), Made);
    EXPECT_EQ(O.Adopt(Made), Made);  // the same object again: still held, not freed
    EXPECT_EQ(Live, 1);
    EXPECT_EQ(O.Get(), Made);
    O.Adopt(Create<TCounted>(&Live));  // a new one frees the old
    EXPECT_EQ(Live, 1);
  }
  EXPECT_EQ(Live, 0);
}

TEST(FreeWatcher, ReportsEachWatchedComponentOnceAndWithdrawsOnFree) {
  auto* W = Create<TFreeWatcher>();
  std::vector<TComponent*> Freed;
  W->OnFreed = [&](TComponent* C) { Freed.push_back(C); };
  auto* A = Create<TComponent>(nullptr);
  auto* B = Create<TComponent>(nullptr);
  auto* C = Create<TComponent>(nullptr);
  W->Watch(A);
  W->Watch(A);
  W->Watch(B);
  W->Watch(C);
  W->Unwatch(C);
  A->Free();
  C->Free();
  EXPECT_EQ(Freed, std::vector<TComponent*>{A});
  EXPECT_TRUE(W->Watching(B));
  W->Free();
  EXPECT_TRUE(B->FreeNotifies().empty());
  B->Free();
}

TEST(Restore, PutsTheValueBackAlsoThroughAnException) {
  int Depth = 0;
  bool Flag = false;
  try {
    TRestore D(Depth, Depth + 1);
    TRestore F(Flag, true);
    {
      TRestore D2(Depth, Depth + 1);
      EXPECT_EQ(Depth, 2);
    }
    EXPECT_EQ(Depth, 1);
    EXPECT_TRUE(Flag);
    throw Exception(u"x");
  } catch (const Exception&) {
  }
  EXPECT_EQ(Depth, 0);
  EXPECT_FALSE(Flag);
}

// The keeping form saves the value as it is; whatever the scope assigns is undone on the way out.
TEST(RestoreGuard, KeepsTheValueTheScopeChanges) {
  String Path = u"Form.Grid";
  try {
    TRestore Keep(Path);
    Path += u".Columns";
    EXPECT_EQ(Path, u"Form.Grid.Columns");
    throw Exception(u"x");
  } catch (const Exception&) {
  }
  EXPECT_EQ(Path, u"Form.Grid");
}

namespace {
// Counts its updates; EndUpdate raises "end" while FailEnd is set.
struct TUpdateCounter {
  int Depth = 0;
  bool FailEnd = false;
  void BeginUpdate() { ++Depth; }
  void EndUpdate() {
    --Depth;
    if (FailEnd) throw Exception(u"end");
  }
};

String MessageOf(const std::function<void()>& Fn) {
  try {
    Fn();
  } catch (const Exception& E) {
    return E.Message();
  }
  return u"(none)";
}
}  // namespace

// The update is ended on every way out; an error of the scope wins over one of EndUpdate, and
// EndUpdate's own error reaches the caller when the scope itself went well.
TEST(UpdateGuard, EndsTheUpdateOnEveryWayOut) {
  TUpdateCounter C;
  {
    TUpdateGuard G(&C);
    TUpdateGuard Nested(&C);
    EXPECT_EQ(C.Depth, 2);
  }
  EXPECT_EQ(C.Depth, 0);
  EXPECT_EQ(MessageOf([&] {
              TUpdateGuard G(&C);
              throw Exception(u"body");
            }),
            u"body");
  EXPECT_EQ(C.Depth, 0);
  C.FailEnd = true;
  EXPECT_EQ(MessageOf([&] {
              TUpdateGuard G(&C);
              throw Exception(u"body");
            }),
            u"body");
  EXPECT_EQ(MessageOf([&] { TUpdateGuard G(&C); }), u"end");
  EXPECT_EQ(C.Depth, 0);
  TUpdateGuard<TUpdateCounter> None(nullptr);  // a null object is left alone
}

TEST(ScopeExit, RunsOnceOnEveryWayOutAndKeepsTheFirstError) {
  int Runs = 0;
  {
    TScopeExit E([&] { ++Runs; });
  }
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(MessageOf([&] {
              TScopeExit E([&] {
                ++Runs;
                throw Exception(u"close");
              });
              throw Exception(u"body");
            }),
            u"body");
  EXPECT_EQ(Runs, 2);
  EXPECT_EQ(MessageOf([&] {
              TScopeExit E([&] {
                ++Runs;
                throw Exception(u"close");
              });
            }),
            u"close");
  EXPECT_EQ(Runs, 3);
  // Outer guards still run when an inner one fails during unwinding.
  bool OuterRan = false;
  EXPECT_EQ(MessageOf([&] {
              TScopeExit Outer([&] { OuterRan = true; });
              TScopeExit Fail([] { throw Exception(u"close"); });
              throw Exception(u"body");
            }),
            u"body");
  EXPECT_TRUE(OuterRan);
  // Inside a handler that is still unwinding another error, a guard's own scope ends normally.
  EXPECT_EQ(MessageOf([] {
              try {
                throw Exception(u"first");
              } catch (...) {
                TScopeExit Fail([] { throw Exception(u"close"); });
              }
            }),
            u"close");
}

TEST(ScopeFail, RunsOnlyWhenTheScopeRaisesAndKeepsTheFirstError) {
  int Runs = 0;
  {
    TScopeFail F([&] { ++Runs; });
  }
  EXPECT_EQ(Runs, 0);  // a scope that ends normally keeps its changes
  EXPECT_EQ(MessageOf([&] {
              TScopeFail F([&] {
                ++Runs;
                throw Exception(u"put back");
              });
              throw Exception(u"body");
            }),
            u"body");
  EXPECT_EQ(Runs, 1);
  // Inside a handler that is still unwinding another error, the guard's own scope ends normally.
  try {
    throw Exception(u"first");
  } catch (...) {
    TScopeFail F([&] { ++Runs; });
  }
  EXPECT_EQ(Runs, 1);
}

#ifndef NDEBUG
TEST(AssertDeathTest, StopsWithTheMessage) {
  EXPECT_DEATH(QV_ASSERT(1 + 1 == 3, "arithmetic broke"), "arithmetic broke");
}
#endif

// Names stay findable through renames, moves between owners and removal, case-insensitively.
TEST(ComponentNames, IndexFollowsRenamesMovesAndRemoval) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* Other = Create<TComponent>(nullptr);
  std::vector<TComponent*> Kids;
  for (int I = 0; I < 50; ++I) {
    auto* C = Create<TComponent>(Owner);
    C->SetName(u"Item" + IntToStr(I));
    Kids.push_back(C);
  }
  EXPECT_EQ(Owner->FindComponent(u"ITEM7"), Kids[7]);
  EXPECT_THROW(Kids[8]->SetName(u"item7"), EComponentError);
  Kids[7]->SetName(u"Renamed");
  EXPECT_EQ(Owner->FindComponent(u"Item7"), nullptr);
  EXPECT_EQ(Owner->FindComponent(u"renamed"), Kids[7]);
  Other->InsertComponent(Kids[9]);
  EXPECT_EQ(Owner->FindComponent(u"Item9"), nullptr);
  EXPECT_EQ(Other->FindComponent(u"Item9"), Kids[9]);
  Kids[10]->Free();
  EXPECT_EQ(Owner->FindComponent(u"Item10"), nullptr);
  auto* Again = Create<TComponent>(Owner);
  Again->SetName(u"Item10");  // the freed one's name is free again
  EXPECT_EQ(Owner->FindComponent(u"item10"), Again);
  Owner->Free();
  Other->Free();
}

// Many listeners on one component: withdrawing some and freeing the rest keeps both sides' lists
// consistent (the indexed list compacts as it empties).
TEST(ComponentNames, ManyListenersOnOneComponent) {
  auto* Target = Create<TComponent>(nullptr);
  std::vector<THolder*> Holders;
  for (int I = 0; I < 40; ++I) {
    Holders.push_back(Create<THolder>(nullptr));
    Holders.back()->First = Target;
  }
  EXPECT_EQ(Target->FreeNotifies().size(), 40u);
  for (int I = 0; I < 40; I += 2) Holders[I]->Free();
  EXPECT_EQ(Target->FreeNotifies().size(), 20u);
  Target->Free();
  for (int I = 1; I < 40; I += 2) {
    EXPECT_EQ(Holders[I]->First, nullptr);
    EXPECT_TRUE(Holders[I]->FreeNotifies().empty());
    Holders[I]->Free();
  }
}
