// The object model: ownership and free notification, the two-phase life cycle, class tests
// by name, and properties by name.
#include <gtest/gtest.h>

#include "rtl/ClassReg.h"
#include "rtl/Variants.h"

using namespace fmx;

namespace probe {

enum class TShape { Circle, Square, Star };
QV_ENUM(TShape, u"Circle", u"Square", u"Star")
using TShapes = TSet<TShape>;

std::vector<String>* Log = nullptr;

class TProbe : public TComponent {
  QV_CLASS(TProbe, TComponent)
  explicit TProbe(TComponent* AOwner) : TComponent(AOwner) {}
  TComponent* Partner = nullptr;
  int Width = 10;
  double Ratio = 1.5;
  String Caption;
  TShape Shape = TShape::Circle;
  TShapes Shapes;
  bool Flag = true;
  bool CaptionStored() const { return Caption != u"auto"; }
  int GetWidth() const { return Width; }
  void SetWidth(int V) { Width = V; }
  virtual String Kind() const { return u"probe"; }
  void AfterConstruction() override {
    TComponent::AfterConstruction();
    if (Log) Log->push_back(u"after " + Kind());
  }
  void BeforeDestruction() override {
    if (Log) Log->push_back(u"before " + Kind());
    TComponent::BeforeDestruction();
  }

 protected:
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

}  // namespace probe

using namespace probe;

TEST(ObjectModel, FreeingAnOwnerFreesOwnedAndClearsReferencesElsewhere) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* Child = Create<TProbe>(Owner);
  auto* Outsider = Create<TProbe>(nullptr);
  Outsider->Partner = Child;
  Child->FreeNotification(Outsider);
  ASSERT_EQ(Owner->ComponentCount(), 1);
  EXPECT_EQ(Child->Owner(), Owner);
  Owner->Free();
  EXPECT_EQ(Outsider->Partner, nullptr);  // the free notification reached a non-owner
  Outsider->Free();
}

TEST(ObjectModel, SiblingsHearOfRemovalThroughTheOwner) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* A = Create<TProbe>(Owner);
  auto* B = Create<TProbe>(Owner);
  A->Partner = B;
  B->Free();
  EXPECT_EQ(A->Partner, nullptr);
  EXPECT_EQ(Owner->ComponentCount(), 1);
  Owner->Free();
}

TEST(ObjectModel, VirtualCallsInLifeCycleReachMostDerivedClass) {
  std::vector<String> L;
  Log = &L;
  auto* S = Create<TSubProbe>(nullptr);
  S->Free();
  Log = nullptr;
  EXPECT_EQ(L, (std::vector<String>{u"after sub", u"before sub"}));
}

TEST(ObjectModel, ClassTestsByNameAlongTheChain) {
  auto* S = Create<TSubProbe>(nullptr);
  EXPECT_EQ(S->ClassName(), u"TSubProbe");
  EXPECT_EQ(S->ClassParent()->Name, u"TProbe");
  EXPECT_TRUE(S->InheritsFrom(u"tcomponent"));
  EXPECT_TRUE(S->InheritsFrom(u"TPersistent"));
  EXPECT_FALSE(S->InheritsFrom(u"TCollection"));
  EXPECT_TRUE(S->InheritsFrom(TProbe::StaticClass()));
  S->Free();
}

TEST(ObjectModel, RegistryCreatesByNameWithOwner) {
  RegisterClass(TSubProbe::StaticClass());
  auto* Owner = Create<TComponent>(nullptr);
  TObject* Obj = FindClass(u"TSubProbe")->NewInstance(Owner);
  ASSERT_TRUE(Is<TSubProbe>(Obj));
  EXPECT_EQ(Owner->ComponentCount(), 1);
  EXPECT_THROW(FindClass(u"TNoSuchClass"), EClassNotFound);
  EXPECT_EQ(GetClass(u"TNoSuchClass"), nullptr);
  Owner->Free();
}

TEST(ObjectModel, ComponentNamesAreValidatedAndUnique) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* A = Create<TProbe>(Owner);
  auto* B = Create<TProbe>(Owner);
  A->SetName(u"Edit1");
  EXPECT_THROW(B->SetName(u"edit1"), EComponentError);
  try {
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
  PPropInfo W = GetPropInfo(P, u"width");
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(W->IsDefaultValue(P));
  SetPropValue(P, u"WIDTH", 42);
  EXPECT_EQ(P->Width, 42);
  EXPECT_FALSE(W->IsDefaultValue(P));
  SetPropValue(P, u"Shape", u"Star");
  EXPECT_EQ(P->Shape, TShape::Star);
  EXPECT_EQ(GetEnumProp(P, GetPropInfo(P, u"Shape")), u"Star");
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
  P->Free();
}

TEST(ObjectModel, AssignBetweenUnrelatedClassesRaisesConvertError) {
  auto* A = Create<TProbe>(nullptr);
  auto* C = Create<TCollection>(TCollectionItem::StaticClass());
  try {
    C->Assign(A);
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Cannot assign a TProbe to a TCollection");
  }
  C->Free();
  A->Free();
}

TEST(ObjectModel, CollectionKeepsOrderIdsAndUpdates) {
  auto* C = Create<TCollection>(TCollectionItem::StaticClass());
  TCollectionItem* A = C->Add();
  TCollectionItem* B = C->Add();
  TCollectionItem* X = C->Insert(0);
  EXPECT_EQ(C->Count(), 3);
  EXPECT_EQ(X->Index(), 0);
  EXPECT_EQ(A->Index(), 1);
  EXPECT_EQ(C->FindItemID(B->ID()), B);
  C->Delete(1);
  EXPECT_EQ(C->Count(), 2);
  EXPECT_EQ(B->Index(), 1);
  EXPECT_THROW(C->Items(5), EListError);
  C->Free();
}

namespace {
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
    IPtr<IGreeter> G(Create<TGreeter>());
    IPtr<IInterface> Base = G;
    EXPECT_EQ(TGreeter::Alive, 1);
    IPtr<IGreeter> Again;
    EXPECT_TRUE(Supports(Base.Get(), Again));
    EXPECT_EQ(Again->Greet(), u"hi");
  }
  EXPECT_EQ(TGreeter::Alive, 0);
}

TEST(Variants, ConversionsAndEquality) {
  EXPECT_TRUE(Variant(u"abc") == u"abc");
  EXPECT_FALSE(Null() == Variant(u""));
  EXPECT_TRUE(Null() == Null());
  EXPECT_TRUE(Variant() == Variant(u""));
  EXPECT_TRUE(Variant(12) == Variant(u"12"));
  EXPECT_EQ(Variant(u"42").AsInteger(), 42);
  EXPECT_THROW(Variant(u"abc").AsInteger(), EVariantTypeCastError);
  EXPECT_EQ(VarToStr(Null()), u"");
  Variant Key = VarArrayOf({1, u"x"});
  EXPECT_EQ(VarArrayHighBound(Key, 1), 1);
  EXPECT_TRUE(Key[1] == u"x");
}
