// The object model: ownership and free notification, the two-phase life cycle, class tests
// by name, and properties by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Variants.h"
#include "RtlTestSupport.h"

using namespace fmx;

namespace probe {

enum class TShape { Circle, Square, Star };
// QV_ENUM gives each value its name as text, which is how SetPropValue and GetEnumProp below take
// and give Shape.
QV_ENUM(TShape, u"Circle", u"Square", u"Star")
using TShapes = TSet<TShape>;

// Set only during the life-cycle test and cleared right after it, so probes made by other tests
// log nothing.
std::vector<String>* Log = nullptr;

class TProbe : public TComponent {
  QV_CLASS(TProbe, TComponent)
  explicit TProbe(TComponent* AOwner) : TComponent(AOwner) {}
  // A reference to another component that TProbe does not own; Notification clears it when that
  // component is removed.
  TComponent* Partner = nullptr;
  int Width = 10;
  double Ratio = 1.5;
  String Caption;
  TShape Shape = TShape::Circle;
  TShapes Shapes;
  bool Flag = true;
  // Used by the Caption registration, so a Caption of "auto" counts as not stored.
  bool CaptionStored() const { return Caption != u"auto"; }
  int GetWidth() const { return Width; }
  void SetWidth(int V) { Width = V; }
  // Virtual so that the life-cycle hooks show which override a call reaches.
  virtual String Kind() const { return u"probe"; }
  // The base hook runs first, and the log line comes from Kind, so a TSubProbe logs "after sub".
  void AfterConstruction() override {
    TComponent::AfterConstruction();
    if (Log) Log->push_back(u"after " + Kind());
  }
  // The log line is written before the base hook runs.
  void BeforeDestruction() override {
    if (Log) Log->push_back(u"before " + Kind());
    TComponent::BeforeDestruction();
  }

 protected:
  // The base handling runs first. Clearing Partner on its removal keeps the field from pointing at
  // a freed component.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Partner) Partner = nullptr;
  }
};

class TSubProbe : public TProbe {
  QV_CLASS(TSubProbe, TProbe)
  using TProbe::TProbe;
  String Kind() const override { return u"sub"; }
};

// Width goes through its getter and setter, Caption is stored only when CaptionStored allows, and
// Partner is registered as public, so it is not published.
QV_REGISTER_CLASS(TProbe, [](auto& C) {
  C.Prop(u"Width", &TProbe::GetWidth, &TProbe::SetWidth).Default(10);
  C.Prop(u"Ratio", &TProbe::Ratio).Default(1.5);
  C.Prop(u"Caption", &TProbe::Caption).Stored(&TProbe::CaptionStored);
  C.Prop(u"Shape", &TProbe::Shape).Default(TShape::Circle);
  C.Prop(u"Shapes", &TProbe::Shapes);
  C.Prop(u"Flag", &TProbe::Flag).Default(true);
  C.Public(u"Partner", &TProbe::Partner);
})
QV_REGISTER_CLASS_NOPROPS(TSubProbe)

// Records the insertions and removals it hears of, and the states it sees while being freed.
class TWatcher : public TComponent {
  QV_CLASS(TWatcher, TComponent)
  using TComponent::TComponent;
  // Each notification this watcher received, with its operation, in order of arrival.
  std::vector<std::pair<TOperation, TComponent*>> Heard;
  bool DestroyingAtStart = false;
  bool OwnerDestroyingAtStart = false;
  TComponent* WatchedOwner = nullptr;
  bool* FreedFlag = nullptr;
  // Both states are read before the base hook runs. FreedFlag is set true only if this watcher and
  // its watched owner were already marked as destroying.
  void BeforeDestruction() override {
    DestroyingAtStart = IsDestroying();
    OwnerDestroyingAtStart = WatchedOwner && WatchedOwner->IsDestroying();
    if (FreedFlag) *FreedFlag = DestroyingAtStart && OwnerDestroyingAtStart;
    TComponent::BeforeDestruction();
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    Heard.emplace_back(Operation, AComponent);
  }
};
QV_REGISTER_CLASS_NOPROPS(TWatcher)

// A collection item that copies its name in Assign, and a collection that counts its updates.
class TNamedItem : public TCollectionItem {
  QV_CLASS(TNamedItem, TCollectionItem)
  explicit TNamedItem(TCollection* C) : TCollectionItem(C) {}
  String ItemName;
  // Another TNamedItem gives only its ItemName; any other source goes to the base Assign.
  void Assign(TPersistent* Source) override {
    if (auto* N = dynamic_cast<TNamedItem*>(Source)) {
      ItemName = N->ItemName;
      return;
    }
    TCollectionItem::Assign(Source);
  }
};
QV_REGISTER_CLASS_NOPROPS(TNamedItem)

class TCountingCollection : public TCollection {
  QV_CLASS(TCountingCollection, TCollection)
  TCountingCollection() : TCollection(TNamedItem::StaticClass()) {}
  int Updates = 0;

 protected:
  // Counts each call and does not call the base.
  void Update(TCollectionItem*) override { ++Updates; }
};
QV_REGISTER_CLASS_NOPROPS(TCountingCollection)

}  // namespace probe

using namespace probe;

TEST(ObjectModel, FreeingAnOwnerFreesOwnedAndClearsReferencesElsewhere) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* Child = Create<TProbe>(Owner);
  auto* Outsider = Create<TProbe>(nullptr);
  Outsider->Partner = Child;
  // Outsider is not owned by Owner, so only this registration lets it hear that Child is freed.
  Child->FreeNotification(Outsider);
  ASSERT_EQ(Owner->ComponentCount(), 1);
  EXPECT_EQ(Child->Owner(), Owner);
  Owner->Free();
  EXPECT_EQ(Outsider->Partner, nullptr);  // the free notification reached a non-owner
  Outsider->Free();
}

// Siblings hear of each other's removal through free notification (the owner does not pass
// every insertion and removal on to all it owns: that would make a form quadratic to read).
TEST(ObjectModel, SiblingsHearOfRemovalThroughFreeNotification) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* A = Create<TProbe>(Owner);
  auto* B = Create<TProbe>(Owner);
  auto* C = Create<TProbe>(Owner);
  A->Partner = B;
  // B registers A, so A clears its Partner when B goes.
  B->FreeNotification(A);
  C->Partner = A;
  A->FreeNotification(C);
  B->Free();
  EXPECT_EQ(A->Partner, nullptr);
  // B left its owner's list when it was freed.
  EXPECT_EQ(Owner->ComponentCount(), 2);
  Owner->Free();  // A goes while C still refers to it: C is told before it goes
}

TEST(ObjectModel, InsertionAndRemovalReachTheOwner) {
  using THeard = std::vector<std::pair<TOperation, TComponent*>>;
  auto* Owner = Create<TWatcher>(nullptr);
  auto* Sibling = Create<TWatcher>(Owner);
  auto* New = Create<TProbe>(Owner);
  // The owner hears each insertion, in creation order.
  EXPECT_EQ(Owner->Heard, (THeard{{opInsert, Sibling}, {opInsert, New}}));
  EXPECT_TRUE(Sibling->Heard.empty());  // only the owner hears of insertions
  EXPECT_EQ(New->ComponentIndex(), 1);

  auto* Other = Create<TWatcher>(nullptr);
  // InsertComponent moves New from Owner to Other.
  Other->InsertComponent(New);  // moves it: the old owner hears of the removal
  EXPECT_EQ(New->Owner(), Other);
  EXPECT_EQ(Owner->ComponentCount(), 1);
  EXPECT_EQ(Owner->Heard.back(), std::make_pair(opRemove, static_cast<TComponent*>(New)));
  EXPECT_TRUE(Sibling->Heard.empty());
  EXPECT_EQ(Other->Heard, (THeard{{opInsert, New}}));
  // After the move Owner holds one component, so index 1 is out of range.
  EXPECT_THROW(Owner->Components(1), EListError);
  EXPECT_THROW(New->InsertComponent(Other), EComponentError);  // would own its owner
  EXPECT_THROW(New->InsertComponent(New), EComponentError);
  // The failed insertions left New's owner unchanged.
  EXPECT_EQ(New->Owner(), Other);
  // RemoveComponent detaches New without freeing it, and a component without an owner has index
  // -1.
  Other->RemoveComponent(New);
  EXPECT_EQ(New->Owner(), nullptr);
  EXPECT_EQ(New->ComponentIndex(), -1);
  New->Free();
  Other->Free();
  Owner->Free();
}

TEST(ObjectModel, FreeNotificationCanBeWithdrawnAndNeverDangles) {
  auto* A = Create<TProbe>(nullptr);
  auto* B = Create<TProbe>(nullptr);
  A->Partner = B;
  B->FreeNotification(A);
  B->FreeNotification(A);  // asking twice registers once
  EXPECT_EQ(B->FreeNotifies().size(), 1u);
  // The registration is recorded on both components, and withdrawing it clears it from B's list
  // and A's alike.
  B->RemoveFreeNotification(A);
  EXPECT_TRUE(B->FreeNotifies().empty());
  EXPECT_TRUE(A->FreeNotifies().empty());
  B->Free();
  EXPECT_NE(A->Partner, nullptr);  // withdrawn: A was not told
  A->Partner = nullptr;

  // The listener freed first leaves nothing behind in the other's list.
  auto* C = Create<TProbe>(nullptr);
  auto* D = Create<TProbe>(nullptr);
  // C is to tell D when C goes; freeing D first must take D out of C's list.
  C->FreeNotification(D);
  D->Free();
  EXPECT_TRUE(C->FreeNotifies().empty());
  C->Free();  // would reach the freed D if it were still listed
  A->Free();
}

TEST(ObjectModel, DestroyingMarksTheTreeBeforeAnythingIsFreed) {
  auto* Owner = Create<TWatcher>(nullptr);
  auto* Child = Create<TWatcher>(Owner);
  auto* Grandchild = Create<TWatcher>(Child);
  bool ChildSaw = false, GrandchildSaw = false;
  Child->WatchedOwner = Owner;
  Child->FreedFlag = &ChildSaw;
  Grandchild->WatchedOwner = Child;
  Grandchild->FreedFlag = &GrandchildSaw;
  // Freeing the owner marks the whole tree as destroying before any BeforeDestruction runs, so
  // each watcher sees both itself and its owner marked.
  Owner->Free();
  EXPECT_TRUE(ChildSaw);
  EXPECT_TRUE(GrandchildSaw);
}

TEST(ObjectModel, StatesAreSettableAndDesigningSpreadsToOwnedComponents) {
  auto* Owner = Create<TComponent>(nullptr);
  Owner->SetDesigning(true);
  auto* Child = Create<TProbe>(Owner);
  EXPECT_TRUE(Child->IsDesigning());  // a component entering a designed owner is designed too
  Owner->SetDesigning(false);
  EXPECT_FALSE(Child->IsDesigning());
  // Each state item can be set and cleared on its own.
  for (TComponentStateItem Item : {csLoading, csWriting, csDestroying, csDesigning}) {
    Child->SetComponentState(Item, true);
    EXPECT_TRUE(Child->ComponentState().Contains(Item));
    Child->SetComponentState(Item, false);
    EXPECT_FALSE(Child->ComponentState().Contains(Item));
  }
  Child->SetComponentState(csLoading, true);
  // Loaded clears csLoading.
  Child->Loaded();
  EXPECT_FALSE(Child->IsLoading());
  // SetSubComponent changes ComponentStyle, not ComponentState.
  Child->SetSubComponent(true);
  EXPECT_TRUE(Child->ComponentStyle().Contains(csSubComponent));
  Owner->Free();
}

TEST(ObjectModel, ComponentsIgnoreTheReferenceCount) {
  auto* C = Create<TProbe>(nullptr);
  {
    // The IPtr references go out of scope at the closing brace without freeing the component,
    // which the test still has to Free.
    IPtr<IInterface> I(C);
    IPtr<IInterface> J = I;
  }
  EXPECT_EQ(C->ClassName(), u"TProbe");  // still alive after the last reference went
  C->Free();
}

TEST(ObjectModel, VirtualCallsInLifeCycleReachMostDerivedClass) {
  std::vector<String> L;
  Log = &L;
  auto* S = Create<TSubProbe>(nullptr);
  S->Free();
  // Log is cleared right after the Free, because L is a local and probes made later must not write
  // to it.
  Log = nullptr;
  EXPECT_EQ(L, (std::vector<String>{u"after sub", u"before sub"}));
}

TEST(ObjectModel, ClassTestsByNameAlongTheChain) {
  auto* S = Create<TSubProbe>(nullptr);
  EXPECT_EQ(S->ClassName(), u"TSubProbe");
  EXPECT_EQ(S->ClassParent()->Name, u"TProbe");
  // Class names are matched without regard to case, up the whole parent chain.
  EXPECT_TRUE(S->InheritsFrom(u"tcomponent"));
  EXPECT_TRUE(S->InheritsFrom(u"TPersistent"));
  EXPECT_FALSE(S->InheritsFrom(u"TCollection"));
  EXPECT_TRUE(S->InheritsFrom(TProbe::StaticClass()));
  S->Free();
}

TEST(ObjectModel, RegistryCreatesByNameWithOwner) {
  RegisterClass(TSubProbe::StaticClass());
  auto* Owner = Create<TComponent>(nullptr);
  // NewInstance creates with the given owner, so the new object shows up in the owner's
  // components.
  TObject* Obj = FindClass(u"TSubProbe")->NewInstance(Owner);
  ASSERT_TRUE(Is<TSubProbe>(Obj));
  EXPECT_EQ(Owner->ComponentCount(), 1);
  EXPECT_THROW(FindClass(u"TNoSuchClass"), EClassNotFound);
  // GetClass returns nullptr where FindClass raises EClassNotFound.
  EXPECT_EQ(GetClass(u"TNoSuchClass"), nullptr);
  Owner->Free();
}

TEST(ObjectModel, ComponentNamesAreValidatedAndUnique) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* A = Create<TProbe>(Owner);
  auto* B = Create<TProbe>(Owner);
  A->SetName(u"Edit1");
  // Names are unique within an owner without regard to case, so "edit1" clashes with "Edit1".
  EXPECT_THROW(B->SetName(u"edit1"), EComponentError);
  try {
    // A name may not begin with a digit.
    B->SetName(u"1abc");
    FAIL();
  } catch (const EComponentError& E) {
    EXPECT_EQ(E.Message(), u"'1abc' is not a valid component name");
  }
  EXPECT_EQ(Owner->FindComponent(u"EDIT1"), A);
  Owner->Free();
}

TEST(ObjectModel, PropertiesByNameWithDefaultsAndStoredWhen) {
  auto* P = Create<TProbe>(nullptr);
  // Property names are found without regard to case: "width" finds Width, and "WIDTH" below sets
  // it.
  PPropInfo W = GetPropInfo(P, u"width");
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(W->IsDefaultValue(P));
  SetPropValue(P, u"WIDTH", 42);
  EXPECT_EQ(P->Width, 42);
  EXPECT_FALSE(W->IsDefaultValue(P));
  SetPropValue(P, u"Shape", u"Star");
  EXPECT_EQ(P->Shape, TShape::Star);
  EXPECT_EQ(GetEnumProp(P, GetPropInfo(P, u"Shape")), u"Star");
  // A set property takes the element names in brackets as text.
  SetPropValue(P, u"Shapes", u"[Circle, Star]");
  EXPECT_TRUE(P->Shapes.Contains(TShape::Star));
  EXPECT_FALSE(P->Shapes.Contains(TShape::Square));
  SetPropValue(P, u"Ratio", 3);  // an integer widens to a float property
  EXPECT_DOUBLE_EQ(P->Ratio, 3.0);
  P->Caption = u"auto";
  EXPECT_FALSE(GetPropInfo(P, u"Caption")->IsStored(P));
  EXPECT_TRUE(IsPublishedProp(P, u"Flag"));
  EXPECT_FALSE(IsPublishedProp(P, u"Partner"));  // public, not published
  EXPECT_EQ(GetPropInfo(P, u"Missing"), nullptr);
  EXPECT_THROW(GetPropValue(P, u"Missing"), EPropertyError);
  EXPECT_THROW(SetPropValue(P, u"Shape", u"Hexagon"), EPropertyConvertError);

  // The walk over the properties: ancestors first; public ones only when asked for.
  auto Names = [](const std::vector<PPropInfo>& L) {
    std::vector<String> R;
    for (PPropInfo I : L) R.push_back(I->Name);
    return R;
  };
  const std::vector<String> Published{u"Name", u"Tag", u"Width", u"Ratio", u"Caption", u"Shape", u"Shapes", u"Flag"};
  // The ancestors' properties come first, then TProbe's in registration order.
  EXPECT_EQ(Names(GetPropList(P)), Published);
  std::vector<String> All = Published;
  All.push_back(u"Partner");
  EXPECT_EQ(Names(GetPropList(P, false)), All);
  // The public Partner is left out of the published list, but it is still set by name.
  SetPropValue(P, u"partner", TValue(static_cast<TObject*>(P)));  // public properties are set by name too
  EXPECT_EQ(P->Partner, P);
  P->Free();

  // Sets by name: elements beyond the 64 that a set value holds are refused, not shifted away.
  TTypeInfo Big;
  Big.Kind = TTypeKind::tkEnumeration;
  for (int I = 0; I < 70; ++I) Big.EnumNames.push_back(u"e" + IntToString(I));
  // e1 sets bit 1 and e63 sets bit 63, the highest bit a 64-bit set value holds.
  EXPECT_EQ(StringToSet(&Big, u"[e1, e63]"), (uint64_t(1) << 1) | (uint64_t(1) << 63));
  // e65 would need bit 65, past the 64 bits of the set value.
  EXPECT_THROW(StringToSet(&Big, u"[e1, e65]"), EPropertyConvertError);
  EXPECT_THROW(StringToSet(&Big, u"[e1, nope]"), EPropertyConvertError);
}

TEST(ObjectModel, AssignBetweenUnrelatedClassesRaisesConvertError) {
  auto* A = Create<TProbe>(nullptr);
  auto* C = Create<TCollection>(TCollectionItem::StaticClass());
  try {
    C->Assign(A);
    FAIL();
  } catch (const EConvertError& E) {
    // The message names both classes.
    EXPECT_EQ(E.Message(), u"Cannot assign a TProbe to a TCollection");
  }
  C->Free();
  A->Free();
}

TEST(ObjectModel, CollectionUpdatesOnceAfterABatchAndAssignsItems) {
  // Each Add outside an update raises the count once.
  auto* C = Create<TCountingCollection>();
  C->Add();
  EXPECT_EQ(C->Updates, 1);
  C->BeginUpdate();
  // Updates nest, so only the outer EndUpdate delivers one.
  C->BeginUpdate();
  dynamic_cast<TNamedItem*>(C->Add())->ItemName = u"b";
  C->Add();
  // Moving the first item to index 2 leaves the order b, the third item, then the first item.
  C->Items(0)->SetIndex(2);
  C->EndUpdate();
  EXPECT_EQ(C->Updates, 1);  // still inside the outer update
  C->EndUpdate();
  EXPECT_EQ(C->Updates, 2);
  C->Delete(1);  // order now: b, then the first item
  EXPECT_EQ(C->Updates, 3);

  auto* Copy = Create<TCountingCollection>();
  // Assign copies the items through TNamedItem::Assign, so ItemName comes across.
  Copy->Assign(C);
  ASSERT_EQ(Copy->Count(), 2);
  EXPECT_EQ(dynamic_cast<TNamedItem*>(Copy->Items(0))->ItemName, u"b");
  EXPECT_EQ(Copy->Updates, 1);  // one update for the whole copy
  Copy->Assign(Copy);           // onto itself: unchanged
  EXPECT_EQ(Copy->Count(), 2);
  auto* Item = C->Items(0);
  // SetCollection takes the item out of C and appends it to Copy.
  Item->SetCollection(Copy);  // moves to the other collection
  EXPECT_EQ(C->Count(), 1);
  EXPECT_EQ(Copy->Count(), 3);
  EXPECT_EQ(Item->Collection(), Copy);
  Copy->Free();
  C->Free();
}

TEST(ObjectModel, CollectionKeepsOrderIdsAndUpdates) {
  auto* C = Create<TCollection>(TCollectionItem::StaticClass());
  TCollectionItem* A = C->Add();
  TCollectionItem* B = C->Add();
  // Insert(0) puts the new item first and shifts the others up by one.
  TCollectionItem* X = C->Insert(0);
  EXPECT_EQ(C->Count(), 3);
  EXPECT_EQ(X->Index(), 0);
  EXPECT_EQ(A->Index(), 1);
  EXPECT_EQ(C->FindItemID(B->ID()), B);
  C->Delete(1);
  EXPECT_EQ(C->Count(), 2);
  // Deleting A moves B down from index 2 to index 1.
  EXPECT_EQ(B->Index(), 1);
  EXPECT_THROW(C->Items(5), EListError);
  C->Free();

  // Items that cannot be made raise instead of crashing: no item class, an abstract one, a class
  // that is no collection item.
  for (TClass Bad : {TClass(nullptr), TPersistent::StaticClass(), TComponent::StaticClass()}) {
    // Each bad item class is covered: none at all, TPersistent and TComponent.
    auto* D = Create<TCollection>(Bad);
    EXPECT_THROW(D->Add(), Exception);
    // The failed Add leaves the collection empty.
    EXPECT_EQ(D->Count(), 0);
    D->Free();
  }
}

namespace {
// IGreeter inherits IInterface virtually, so TGreeter holds a single IInterface base.
class IGreeter : public virtual IInterface {
 public:
  virtual String Greet() = 0;
};
class TGreeter : public TInterfacedObject, public IGreeter {
 public:
  static int Alive;
  TGreeter() { ++Alive; }
  ~TGreeter() override { --Alive; }
  String Greet() override { return u"hi"; }
};
int TGreeter::Alive = 0;
}  // namespace

TEST(ObjectModel, InterfacedObjectFreesItselfAtZero) {
  {
    // TGreeter is freed when the last reference to it is released, which the Alive count checks
    // after the scope ends.
    IPtr<IGreeter> G(Create<TGreeter>());
    IPtr<IInterface> Base = G;
    EXPECT_EQ(TGreeter::Alive, 1);
    IPtr<IGreeter> Again;
    // Supports queries Base for IGreeter and fills Again, adding a reference of its own.
    EXPECT_TRUE(Supports(Base.Get(), Again));
    EXPECT_EQ(Again->Greet(), u"hi");
  }
  EXPECT_EQ(TGreeter::Alive, 0);
}

TEST(Variants, ConversionsAndEquality) {
  EXPECT_TRUE(Variant(u"abc") == u"abc");
  // Null is not equal to an empty string, but an unassigned Variant is.
  EXPECT_FALSE(Null() == Variant(u""));
  EXPECT_TRUE(Null() == Null());
  EXPECT_TRUE(Variant() == Variant(u""));
  // A number and its text compare equal.
  EXPECT_TRUE(Variant(12) == Variant(u"12"));
  EXPECT_EQ(Variant(u"42").AsInteger(), 42);
  EXPECT_THROW(Variant(u"abc").AsInteger(), EVariantTypeCastError);
  EXPECT_EQ(VarToStr(Null()), u"");
  Variant Key = VarArrayOf({1, u"x"});
  // Two elements run from index 0 to 1, so the high bound of dimension 1 is 1.
  EXPECT_EQ(VarArrayHighBound(Key, 1), 1);
  EXPECT_TRUE(Key[1] == u"x");
}

// Numbers no 64-bit integer holds raise the cast error, with no undefined conversion; the
// range's ends and halves (to even) convert.
TEST(Variants, NumbersPastTheIntegersRaise) {
  // 9223372036854775808.0 is 2^63, one past the largest int64, and -9223372036854777856.0 is the
  // next double below -2^63. Both raise, while -2^63 itself converts to INT64_MIN.
  const double Inf = std::numeric_limits<double>::infinity();
  for (const Variant& V : {Variant(std::nan("")), Variant(Inf), Variant(-Inf), Variant(1e300), Variant(-1e300),
                           Variant(9223372036854775808.0), Variant(-9223372036854777856.0),
                           Variant::FromDateTime(std::nan("")), Variant(u"1e300"), Variant(u"-inf")}) {
    SCOPED_TRACE(rtltest::U8(V.AsString()));
    EXPECT_THROW(V.AsInt64(), EVariantTypeCastError);
    EXPECT_THROW(V.AsInteger(), EVariantTypeCastError);
    EXPECT_THROW(V.AsCurrency(), EVariantTypeCastError);
  }
  EXPECT_EQ(Variant(-9223372036854775808.0).AsInt64(), INT64_MIN);
  EXPECT_EQ(Variant(9223372036854774784.0).AsInt64(), 9223372036854774784);
  // Halves go to the even integer: 2.5 gives 2 and -3.5 gives -4.
  EXPECT_EQ(Variant(2.5).AsInt64(), 2);
  EXPECT_EQ(Variant(-3.5).AsInt64(), -4);
  EXPECT_EQ(Variant(u"2.5").AsInt64(), 2);
  // A currency value is scaled by 10000, so 1e15 would need 1e19, past int64.
  EXPECT_THROW(Variant(1e15).AsCurrency(), EVariantTypeCastError);
  // -922337203685.25 times 10000 gives -9223372036852500, which fits.
  EXPECT_EQ(Variant(-922337203685.25).AsCurrency().Scaled, -9223372036852500);
}
