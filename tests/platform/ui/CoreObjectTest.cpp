// The object tree: ordered children with the add/remove hooks, reparenting, freeing by parent
// and owner, style resources by name, coordinates; every core class registered with its
// class-name chain.
#include "CoreTestUtil.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Styles.h"
#include "platform/ui/TextLayout.h"

using namespace fmx;
using namespace coretest;

namespace coreobject {

// Shared by every test in this namespace: TNode's hooks append to it in call order, and each test
// clears it before the steps whose log it checks.
std::vector<std::string> Log;

// A node that records each add, insert, remove and free in Log. It names itself by its style name,
// so entries read like "add b to Q".
class TNode : public TFmxObject {
  QV_CLASS(TNode, TFmxObject)
  explicit TNode(TComponent* AOwner) : TFmxObject(AOwner) {}
  std::string N() const { return StringToUtf8(StyleName()); }
  void BeforeDestruction() override {
    Log.push_back("free " + N());
    TFmxObject::BeforeDestruction();
  }

 protected:
  void DoAddObject(TFmxObject* A) override {
    // The cast requires every child to be a TNode, which holds for all children these tests add.
    Log.push_back("add " + static_cast<TNode*>(A)->N() + " to " + N());
    TFmxObject::DoAddObject(A);
  }
  void DoInsertObject(int Index, TFmxObject* A) override {
    Log.push_back("insert " + static_cast<TNode*>(A)->N() + " at " + std::to_string(Index));
    TFmxObject::DoInsertObject(Index, A);
  }
  void DoRemoveObject(TFmxObject* A) override {
    Log.push_back("remove " + static_cast<TNode*>(A)->N() + " from " + N());
    TFmxObject::DoRemoveObject(A);
  }
};
QV_REGISTER_CLASS_NOPROPS(TNode)

TNode* Node(const char* Name, TComponent* Owner = nullptr) {
  // With no owner, the node must be freed by its caller, a guard or its parent.
  auto* N = Create<TNode>(Owner);
  N->SetStyleName(S(Name));
  return N;
}

// Joins the one-letter names of the children in order, so children c, a, b give "cab".
std::string Names(TFmxObject* P) {
  std::string R;
  for (TFmxObject* C : P->Children()) R += static_cast<TNode*>(C)->N();
  return R;
}

TEST(CoreObject, ChildrenKeepOrderAndHooksSeeEveryMove) {
  Log.clear();
  TNode* P = Node("P");
  TNode* Q = Node("Q");
  TFreeLater GP{P}, GQ{Q};
  TNode *A = Node("a"), *B = Node("b"), *C = Node("c");
  P->AddObject(A);
  P->AddObject(B);
  // Inserting at 0 turns a,b into c,a,b, which puts a at index 1.
  P->InsertObject(0, C);
  EXPECT_EQ(Names(P), "cab");
  EXPECT_EQ(A->Index(), 1);
  // b moves to the front: c,a,b becomes b,c,a.
  B->SetIndex(0);
  EXPECT_EQ(Names(P), "bca");
  // Sending a to the back gives a,b,c. Bringing c to the front then leaves it last, where it
  // already is.
  A->SendToBack();
  C->BringToFront();
  EXPECT_EQ(Names(P), "abc");
  // The two positions are swapped: a,b,c becomes c,b,a.
  P->Exchange(A, C);
  EXPECT_EQ(Names(P), "cba");
  // The comparator returns a three-way result (negative, zero or positive), not a bool.
  P->Sort([](TFmxObject* L, TFmxObject* R) { return L->StyleName().compare(R->StyleName()); });
  EXPECT_EQ(Names(P), "abc");

  Log.clear();
  B->SetParent(Q);  // leaves P first
  // The expected log shows the hook on the new parent firing before the hook on the old one.
  EXPECT_EQ(Log, (std::vector<std::string>{"add b to Q", "remove b from P"}));
  EXPECT_EQ(Names(P), "ac");
  EXPECT_EQ(B->Parent(), Q);
  // Q is now b's parent, so making Q a child of b would form a loop.
  EXPECT_THROW(Q->SetParent(B), EInvalidOperation);  // no cycles
  EXPECT_THROW(P->AddObject(P), EInvalidOperation);
  // After b left, P holds only a and c, so index 5 is out of range.
  EXPECT_THROW(P->Child(5), EListError);

  // A parent frees its children, a freed child leaves its parent.
  Log.clear();
  A->Free();
  EXPECT_EQ(Log, (std::vector<std::string>{"free a", "remove a from P"}));
  Log.clear();
  // The guard is cleared so that P is not freed a second time at the end of the scope.
  GP.Obj = nullptr;
  P->Free();
  // Only c is still under P, because a was freed and b moved to Q, where Q's guard frees it.
  EXPECT_EQ(Log, (std::vector<std::string>{"free P", "free c", "remove c from P"}));
}

TEST(CoreObject, OwnerAndParentFreeATreeOnce) {
  Log.clear();
  auto* Owner = Create<TComponent>(nullptr);
  TNode* Top = Node("top", Owner);
  TNode* Mid = Node("mid", Owner);
  TNode* Leaf = Node("leaf", Owner);
  Mid->SetParent(Top);
  Leaf->SetParent(Mid);
  // All three nodes are reachable both through the owner and through the parent chain top, mid,
  // leaf.
  Owner->Free();
  // each object freed exactly once, whichever of owner and parent gets to it first
  std::sort(Log.begin(), Log.end());
  auto Frees = std::count_if(Log.begin(), Log.end(), [](auto& S) { return S.rfind("free", 0) == 0; });
  EXPECT_EQ(Frees, 3);
  EXPECT_TRUE(std::find(Log.begin(), Log.end(), "free leaf") != Log.end());
}

TEST(CoreObject, StyleResourcesByNameDepthFirstIgnoringCase) {
  TNode* Root = Node("root");
  TFreeLater G{Root};
  TNode* A = Node("panel");
  TNode* Deep = Node("Text");
  TNode* Later = Node("text");
  A->SetParent(Root);
  Deep->SetParent(A);
  Later->SetParent(Root);
  // Depth-first order reaches Deep (root, panel, Text) before Later. The match ignores case, since
  // "TEXT" differs from both names.
  EXPECT_EQ(Root->FindStyleResource(u"TEXT"), Deep);     // first in depth-first order
  EXPECT_EQ(Root->FindStyleResource(u"root"), nullptr);  // only descendants
  EXPECT_EQ(Root->FindStyleResource(u""), nullptr);
}

TEST(CoreObject, TagsAndData) {
  TNode* N = Node("n");
  TFreeLater G{N};
  N->SetTagString(u"s");
  N->SetTagFloat(1.5f);
  N->SetTagObject(N);
  N->SetData(TValue(42));
  EXPECT_EQ(GetPropValue(N, u"TagString").AsString(), u"s");
  EXPECT_FLOAT_EQ(GetPropValue(N, u"TagFloat").AsFloat(), 1.5f);
  EXPECT_EQ(N->GetData().AsInteger(), 42);
  // A plain node is stored, unlike an applied style copy.
  EXPECT_TRUE(N->Stored());
}

TEST(CoreObject, CoordinatesThroughPositionScaleAndRotation) {
  auto* P = Create<TLayout>(nullptr);
  TFreeLater G{P};
  P->SetBounds(100, 50, 200, 100);
  auto* C = Create<TLayout>(nullptr);
  C->SetParent(P);
  C->SetBounds(10, 20, 40, 20);
  // The child's origin adds to the parent's: 100+10+1 = 111 and 50+20+2 = 72.
  EXPECT_EQ(C->LocalToAbsolute(TPointF(1, 2)), TPointF(111, 72));
  EXPECT_EQ(C->AbsoluteToLocal(TPointF(111, 72)), TPointF(1, 2));
  P->Scale()->SetPoint({2, 2});
  // The parent's scale of 2 doubles the child's offset: 100+2·11 = 122 and 50+2·22 = 94.
  EXPECT_EQ(C->LocalToAbsolute(TPointF(1, 2)), TPointF(122, 94));
  EXPECT_EQ(C->AbsoluteScale(), TPointF(2, 2));
  P->Scale()->SetPoint({1, 1});
  C->SetRotationAngle(90);  // about its centre (30, 30) in the parent
  // The local origin sits at (10,20) in the parent, which is (-20,-10) from the centre. A 90° turn
  // takes it to (10,-20), giving (40,10), or (140,60) in absolute terms. The other corners give
  // the rect 120..140 by 60..100.
  TPointF Q = C->LocalToAbsolute(TPointF(0, 0));
  EXPECT_NEAR(Q.X, 100 + 40, 1e-3);
  EXPECT_NEAR(Q.Y, 50 + 10, 1e-3);
  EXPECT_TRUE(SameRect(C->AbsoluteRect(), {120, 60, 140, 100}));
  P->SetOpacity(0.5f);
  C->SetOpacity(0.5f);
  // Opacity multiplies down the chain: 0.5 × 0.5.
  EXPECT_FLOAT_EQ(C->AbsoluteOpacity(), 0.25f);
  // Disabling the parent changes only the derived AbsoluteEnabled, not the child's own flag.
  P->SetEnabled(false);
  EXPECT_FALSE(C->AbsoluteEnabled());
  EXPECT_TRUE(C->Enabled());
}

TEST(CoreObject, EveryCoreClassIsRegisteredWithItsChain) {
  struct TCase {
    const char16_t* Name;
    std::vector<const char16_t*> Chain;
  } Cases[] = {
      {u"TFmxObject", {u"TComponent", u"TPersistent", u"TObject"}},
      {u"TControl", {u"TFmxObject", u"TComponent"}},
      {u"TStyledControl", {u"TControl", u"TFmxObject"}},
      {u"TTextControl", {u"TStyledControl", u"TControl"}},
      {u"TLayout", {u"TControl", u"TFmxObject"}},
      {u"TContent", {u"TControl"}},
      {u"TPanel", {u"TStyledControl", u"TControl"}},
      {u"TShape", {u"TControl"}},
      {u"TRectangle", {u"TShape", u"TControl"}},
      {u"TText", {u"TControl"}},
      {u"TStyleObject", {u"TControl"}},
      {u"TBrushObject", {u"TFmxObject"}},
      {u"TFontObject", {u"TFmxObject"}},
      {u"TStyleBook", {u"TFmxObject"}},
      {u"TStyleContainer", {u"TLayout", u"TControl"}},
      {u"TCommonCustomForm", {u"TFmxObject"}},
      {u"TCustomForm", {u"TCommonCustomForm", u"TFmxObject"}},
      {u"TForm", {u"TCustomForm", u"TCommonCustomForm", u"TFmxObject", u"TComponent"}},
  };
  // Each name must resolve and inherit the listed ancestors. Only classes with a Factory are also
  // created by name and checked for their ClassName.
  for (const TCase& C : Cases) {
    TClass K = GetClass(C.Name);
    ASSERT_NE(K, nullptr) << StringToUtf8(C.Name);
    for (const char16_t* A : C.Chain) EXPECT_TRUE(K->InheritsFrom(String(A))) << StringToUtf8(C.Name);
    if (!K->Factory) continue;
    TObject* Obj = K->NewInstance(nullptr);  // created by name, as form files do
    EXPECT_EQ(Obj->ClassName(), String(C.Name));
    Obj->Free();
  }
  EXPECT_FALSE(GetClass(u"TForm")->InheritsFrom(u"TControl"));
}

}  // namespace coreobject

namespace coreobject {

// Holds a bitmap under the property name style objects look for.
class TBitmapHolder : public TFmxObject {
  QV_CLASS(TBitmapHolder, TFmxObject)
  explicit TBitmapHolder(TComponent* AOwner) : TFmxObject(AOwner), FBitmap(new TBitmap(8, 8)) {}
  // The holder creates its 8×8 bitmap in the constructor and deletes it in the destructor.
  ~TBitmapHolder() override { delete FBitmap; }
  TBitmap* Bitmap() const { return FBitmap; }

 private:
  TBitmap* FBitmap;
};
// The getter is published under the name "Bitmap", so a lookup by property name reaches the
// holder's bitmap.
QV_REGISTER_CLASS(TBitmapHolder, [](auto& C) { C.Prop(u"Bitmap", &TBitmapHolder::Bitmap, nullptr); })

TEST(CoreObjects, StyleObjectPaintsItsRegionOfTheStylesBitmap) {
  auto* Root = Create<TLayout>(nullptr);
  TFreeLater G{Root};
  auto* Holder = Create<TBitmapHolder>(Root);
  Holder->SetStyleName(u"skin.png");
  Holder->SetParent(Root);
  Holder->Bitmap()->Clear(TAlphaColors::Red);
  // This paints the right half of the 8×8 bitmap blue.
  Holder->Bitmap()->ClearRect({4, 0, 8, 8}, TAlphaColors::Blue);  // right half blue
  auto* Part = Create<TStyleObject>(Root);
  Part->SetParent(Root);
  Part->SetSize(10, 10);
  Part->SetSourceLookup(u"skin.png");
  auto* Link = static_cast<TBitmapLink*>(Part->SourceLink()->Add());
  // Only the blue half is selected as the source, so the 10×10 paint shows blue at (5,5).
  Link->SourceRect()->SetRect({4, 0, 8, 8});
  ASSERT_EQ(Part->Source(), Holder->Bitmap());

  TBitmap B(10, 10);
  B.Clear(TAlphaColors::White);
  Part->PaintTo(B.Canvas(), {0, 0, 10, 10});
  TBitmapData D;
  ASSERT_TRUE(B.Map(TMapAccess::Read, D));
  EXPECT_EQ(D.GetPixel(5, 5), TAlphaColors::Blue);
  B.Unmap(D);
  // An unknown lookup leaves Source null, and painting still must not throw.
  Part->SetSourceLookup(u"missing");
  EXPECT_EQ(Part->Source(), nullptr);
  EXPECT_NO_THROW(Part->PaintTo(B.Canvas(), {0, 0, 10, 10}));
}

TEST(CoreObjects, TextSizesItselfAndTextControlsCarryTheirTextAsData) {
  // A fixed measurer stays installed for this scope, which makes the widths predictable.
  TTextMeasurerScope Fixed(std::make_unique<TFixedTextMeasurer>());
  auto* T = Create<TText>(nullptr);
  TFreeLater G{T};
  T->Font()->SetSize(10);
  T->SetWordWrap(false);
  T->SetText(u"abcd");
  T->SetAutoSize(true);
  EXPECT_FLOAT_EQ(T->Width(), 20);  // 4 characters of 0.5 x 10
  EXPECT_FLOAT_EQ(T->Height(), 12.5f);
  T->SetText(u"ab");
  // AutoSize resizes again on each text change: 2 characters × 5 = 10.
  EXPECT_FLOAT_EQ(T->Width(), 10);

  auto* C = Create<TTextControl>(nullptr);
  TFreeLater GC{C};
  // The data becomes the text, "42", and an empty value clears it.
  C->SetData(TValue(42));
  EXPECT_EQ(C->Text(), u"42");
  EXPECT_EQ(C->GetData().AsString(), u"42");
  C->SetData(TValue());
  EXPECT_EQ(C->Text(), u"");
  TSizeF Size;
  EXPECT_FALSE(C->CalcTextObjectSize(100, Size));  // no style applied: nothing to measure with
}

}  // namespace coreobject
