// Effects on bitmaps: a shadow falls on the side it is cast to, a glow surrounds the shape, the
// room an effect needs, and a control painted through its first enabled effect.
#include <gtest/gtest.h>

#include "platform/ui/Effects.h"
#include "platform/ui/Objects.h"

using namespace fmx;

namespace {

// A 40 x 40 transparent bitmap with an opaque black square (10,10)-(30,30).
std::unique_ptr<TBitmap> Square() {
  auto B = std::make_unique<TBitmap>(40, 40);
  B->Clear(0);
  B->ClearRect(TRectF(10, 10, 30, 30), TAlphaColors::Black);
  return B;
}

int AlphaAt(const TBitmap& B, int X, int Y) { return TAlphaColorRec(B.GetPixel(X, Y)).A; }

}  // namespace

TEST(GfxEffects, ShadowFallsOnTheSideItIsCastTo) {
  auto* E = Create<TShadowEffect>(nullptr);
  E->SetDirection(0);  // to the right
  E->SetDistance(6);
  E->SetSoftness(0.1f);  // blur radius 2
  E->SetOpacity(1);
  auto B = Square();
  E->ProcessEffect(B->Canvas(), B.get(), 1);
  EXPECT_GT(AlphaAt(*B, 32, 20), 100);                  // right of the square: shadow
  EXPECT_EQ(AlphaAt(*B, 6, 20), 0);                     // left of it: nothing
  EXPECT_EQ(B->GetPixel(20, 20), TAlphaColors::Black);  // the shape itself stays on top
  TRectF Area = E->GetRect(TRectF(0, 0, 20, 20));
  EXPECT_EQ(Area, TRectF(-2, -2, 28, 22));  // room for the offset and the blur
  EXPECT_EQ(E->GetOffset(TRectF(0, 0, 20, 20)), TPointF(2, 2));
  E->Free();
}

TEST(GfxEffects, GlowSurroundsTheShapeInItsColour) {
  auto* E = Create<TGlowEffect>(nullptr);
  E->SetGlowColor(TAlphaColors::Red);
  auto B = Square();
  E->ProcessEffect(B->Canvas(), B.get(), 1);
  for (auto [X, Y] : {std::pair{8, 20}, {31, 20}, {20, 8}, {20, 31}}) {
    TAlphaColorRec P(B->GetPixel(X, Y));
    EXPECT_GT(P.A, 60) << X << "," << Y;
    EXPECT_EQ(P.R, 255) << X << "," << Y;
    EXPECT_EQ(P.G, 0);
  }
  EXPECT_EQ(AlphaAt(*B, 0, 0), 0);
  E->Free();
}

TEST(GfxEffects, ControlPaintsThroughItsFirstEnabledEffectOnly) {
  auto* R = Create<TRectangle>(nullptr);
  R->SetSize(20, 20);
  R->Fill()->SetColor(TAlphaColors::Blue);
  R->Stroke()->SetKind(TBrushKind::None);
  TBitmap Target(60, 60);
  Target.Clear(TAlphaColors::White);
  Target.Canvas()->BeginScene();
  EXPECT_FALSE(PaintWithEffect(Target.Canvas(), TRectF(20, 20, 40, 40), R));  // no effect: nothing drawn
  auto* Off = Create<TShadowEffect>(R);
  Off->SetParent(R);
  Off->SetEnabled(false);
  EXPECT_FALSE(PaintWithEffect(Target.Canvas(), TRectF(20, 20, 40, 40), R));
  auto* Glow = Create<TGlowEffect>(R);
  Glow->SetParent(R);
  Glow->SetGlowColor(TAlphaColors::Red);
  EXPECT_TRUE(PaintWithEffect(Target.Canvas(), TRectF(20, 20, 40, 40), R));
  Target.Canvas()->EndScene();
  EXPECT_EQ(Target.GetPixel(30, 30), TAlphaColors::Blue);  // the control
  TAlphaColorRec Edge(Target.GetPixel(18, 30));            // its glow, over white
  EXPECT_EQ(Edge.R, 255);
  EXPECT_LT(Edge.G, 230);
  EXPECT_EQ(Target.GetPixel(2, 2), TAlphaColors::White);
  R->Free();
}
