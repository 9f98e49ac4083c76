// Painting leaves out children wholly outside the clip and still paints any child that reaches
// into it (through its own bounds or a child of its own that sticks out), also where a parent of
// many children finds them through its paint index: every change is seen by the next paint.
#include "CtlTestUtil.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"

using namespace fmx;
using namespace ctltest;

namespace {

struct TPaintCounter : TControl {
  using TControl::TControl;
  int Paints = 0;
  void Paint() override { ++Paints; }
};

class PaintClip : public TCtlTest {};

TEST_F(PaintClip, ChildrenOutsideTheClipAreNotPainted) {
  auto* Box = Add<TLayout>(0, 0, 100, 100);
  Box->SetClipChildren(true);
  auto Child = [&](TFmxObject* Parent, float X, float Y) {
    auto* C = Create<TPaintCounter>(Form);
    C->SetParent(Parent);
    C->SetBounds(X, Y, 20, 20);
    return C;
  };
  auto* Inside = Child(Box, 10, 10);
  auto* Edge = Child(Box, 90, 90);       // partly inside
  auto* Outside = Child(Box, 150, 10);   // wholly outside
  auto* Carrier = Child(Box, 200, 200);  // outside, but its child reaches back in
  auto* Reaching = Child(Carrier, -180, -180);
  TBitmap Picture(400, 300);
  Form->PaintTo(&Picture);
  EXPECT_EQ(Inside->Paints, 1);
  EXPECT_EQ(Edge->Paints, 1);
  EXPECT_EQ(Outside->Paints, 0);
  EXPECT_EQ(Carrier->Paints, 1);
  EXPECT_EQ(Reaching->Paints, 1);
  // Moved into view, it is painted.
  Outside->SetBounds(50, 50, 20, 20);
  Form->PaintTo(&Picture);
  EXPECT_EQ(Outside->Paints, 1);
}

// A clipping box of 200 rows 30 pixels apart: rows 0-3 show in its 100 pixels.
class PaintIndex : public TCtlTest {
 protected:
  TLayout* Box = nullptr;
  std::vector<TPaintCounter*> Rows;
  TBitmap Picture{400, 300};

  void SetUp() override {
    TCtlTest::SetUp();
    Box = Add<TLayout>(0, 0, 100, 100);
    Box->SetClipChildren(true);
    for (int I = 0; I < 200; ++I) Rows.push_back(Child(Box, 0, I * 30.0f));
  }
  TPaintCounter* Child(TFmxObject* Parent, float X, float Y) {
    auto* C = Create<TPaintCounter>(Form);
    C->SetParent(Parent);
    C->SetBounds(X, Y, 50, 18);
    return C;
  }
  // The rows painted by one paint of the form.
  std::vector<int> Painted() {
    for (auto* R : Rows)
      if (R) R->Paints = 0;
    Form->PaintTo(&Picture);
    std::vector<int> P;
    for (int I = 0; I < static_cast<int>(Rows.size()); ++I)
      if (Rows[I] && Rows[I]->Paints > 0) P.push_back(I);
    return P;
  }
};

TEST_F(PaintIndex, PaintsTheRowsUnderTheClipAfterEachKindOfChange) {
  using V = std::vector<int>;
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3}));
  Rows[100]->SetBounds(60, 40, 30, 18);  // moved in
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3, 100}));
  Rows[100]->Position()->SetY(500);  // out again through its position alone
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3}));
  Rows[1]->SetVisible(false);
  EXPECT_EQ(Painted(), (V{0, 2, 3}));
  Rows[1]->SetVisible(true);
  Rows[150]->Size()->SetHeight(5000);  // grown down from 4500 across the box
  Rows[150]->Position()->SetY(-4550);
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3, 150}));
  Rows[150]->Size()->SetHeight(18);
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3}));
  Rows[120]->Position()->SetY(-17000);  // far above, then scaled down over the box
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3}));
  Rows[120]->Scale()->SetPoint({1, 1000});
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3, 120}));
  Rows[120]->Scale()->SetPoint({1, 1});
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3}));
  // A row far down whose own child reaches back into view, then leaves it.
  TPaintCounter* Reaching = Child(Rows[199], 0, -5960);
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3, 199}));
  EXPECT_EQ(Reaching->Paints, 1);
  Reaching->SetBounds(0, 0, 50, 18);
  Reaching->Paints = 0;
  EXPECT_EQ(Painted(), (V{0, 1, 2, 3}));
  EXPECT_EQ(Reaching->Paints, 0);
  // A freed row is gone from the index; a new one in view is in it.
  Rows[2]->Free();
  Rows[2] = nullptr;
  Rows.push_back(Child(Box, 60, 70));
  EXPECT_EQ(Painted(), (V{0, 1, 3, 200}));
}

// The index keeps the children's painting order: a row brought to the front paints over the one
// it covers.
TEST_F(PaintIndex, KeepsThePaintingOrder) {
  auto* Front = Create<TRectangle>(Form);
  Front->SetParent(Box);
  Front->SetBounds(0, 0, 50, 18);
  Front->Fill()->SetColor(0xFFFF0000);
  auto* Back = Create<TRectangle>(Form);
  Back->SetParent(Box);
  Back->SetBounds(0, 0, 50, 18);
  Back->Fill()->SetColor(0xFF0000FF);
  Back->Stroke()->SetKind(TBrushKind::None);
  Front->Stroke()->SetKind(TBrushKind::None);
  Form->PaintTo(&Picture);
  EXPECT_EQ(Picture.GetPixel(25, 9), 0xFF0000FFu);
  Front->BringToFront();
  Form->PaintTo(&Picture);
  EXPECT_EQ(Picture.GetPixel(25, 9), 0xFFFF0000u);
}

// A band of many children that does not clip them lies below the box; its extent, kept as the
// union of its children's, follows a child that reaches up into the box and back out.
TEST_F(PaintIndex, AnUnclippedParentOfManyChildrenFollowsThem) {
  auto* Band = Create<TLayout>(Form);
  Band->SetParent(Box);
  Band->SetBounds(0, 1000, 100, 100);
  std::vector<TPaintCounter*> Kids;
  for (int I = 0; I < 100; ++I) Kids.push_back(Child(Band, 0, I * 30.0f));
  Form->PaintTo(&Picture);
  EXPECT_EQ(Kids[5]->Paints, 0);
  Kids[5]->SetBounds(0, -990, 50, 18);  // up into the box
  Form->PaintTo(&Picture);
  EXPECT_EQ(Kids[5]->Paints, 1);
  Kids[5]->SetBounds(0, 150, 50, 18);
  Form->PaintTo(&Picture);
  EXPECT_EQ(Kids[5]->Paints, 1);
}

// A parent of many children learns from its paint index that none of them is an effect; an
// effect added after the index was made, and enabled or disabled later, is still painted through.
TEST_F(PaintIndex, AnEffectAddedAmongManyChildrenIsPaintedThrough) {
  auto* Bar = Create<TRectangle>(Form);
  Bar->SetParent(Box);
  Bar->SetBounds(0, 0, 100, 18);
  Bar->Fill()->SetColor(0xFF0000FF);
  Form->PaintTo(&Picture);
  const TAlphaColor Plain = Picture.GetPixel(102, 9);  // just right of the box: the form's own fill
  auto* Glow = Create<TGlowEffect>(Form);
  Glow->SetParent(Box);
  Glow->SetGlowColor(0xFFFF0000);
  Form->PaintTo(&Picture);
  const TAlphaColorRec Lit(Picture.GetPixel(102, 9));
  EXPECT_NE(Picture.GetPixel(102, 9), Plain);
  EXPECT_GT(Lit.R, Lit.G);
  EXPECT_EQ(Picture.GetPixel(50, 9), 0xFF0000FFu);  // the bar itself, inside the box
  Glow->SetEnabled(false);
  Form->PaintTo(&Picture);
  EXPECT_EQ(Picture.GetPixel(102, 9), Plain);
  Glow->SetEnabled(true);
  Form->PaintTo(&Picture);
  EXPECT_NE(Picture.GetPixel(102, 9), Plain);
}

}  // namespace
