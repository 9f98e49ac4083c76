// A rectangle painted as a control shows, pixel for pixel, what the canvas's own fill and stroke
// of its shape show, over a striped background where any stray edge coverage would show: with
// opaque strokes of whole device pixels (drawn with the fill kept inside the stroke) and with
// strokes, joins, places, scales and clips that are not.
#include <gtest/gtest.h>

#include "CoreTestUtil.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"

using namespace fmx;

namespace {

struct TShapeCase {
  const char* Name;
  TRectF Place;  // where the 40 x 24 rectangle is painted, in device pixels
  float Thickness;
  TAlphaColor FillColor, StrokeColor;
  TStrokeJoin Join;
  TRectF Clip;  // empty: none
};

constexpr float W = 40, H = 24;

TAlphaColor Stripe(int X) { return (X & 1) ? TAlphaColors::Red : TAlphaColors::Blue; }

void Stripes(TBitmap& B) {
  TCanvas* C = B.Canvas();
  ASSERT_TRUE(C->BeginScene());
  TBrush Paint;
  for (int X = 0; X < B.Width(); ++X) {
    Paint.SetColor(Stripe(X));
    C->FillRect(TRectF(float(X), 0, float(X + 1), float(B.Height())), 1, &Paint);
  }
  C->EndScene();
}

}  // namespace

TEST(GfxShapePaint, RectangleMatchesItsShapesFillAndStroke) {
  const TAlphaColor Grey = 0xFFA0A0A0, White = TAlphaColors::White, HalfGreen = 0x8000C000, HalfGrey = 0x80A0A0A0;
  const TRectF At(10, 8, 10 + W, 8 + H), Twice(10, 8, 10 + 2 * W, 8 + 2 * H);
  const TShapeCase Cases[] = {
      {"thin frame", At, 1, White, Grey, TStrokeJoin::Miter, {}},
      {"thick frame", At, 2, White, Grey, TStrokeJoin::Miter, {}},
      {"translucent fill", At, 1, HalfGreen, Grey, TStrokeJoin::Miter, {}},
      {"twice the size", Twice, 1, White, Grey, TStrokeJoin::Miter, {}},
      {"one and a half times", TRectF(10, 8, 10 + 1.5f * W, 8 + 1.5f * H), 1, White, Grey, TStrokeJoin::Miter, {}},
      {"half-pixel place", TRectF(10.5f, 8, 10.5f + W, 8 + H), 1, White, Grey, TStrokeJoin::Miter, {}},
      {"odd half thickness", At, 1.5f, White, Grey, TStrokeJoin::Miter, {}},
      {"translucent stroke", At, 1, White, HalfGrey, TStrokeJoin::Miter, {}},
      {"bevelled", At, 2, HalfGreen, Grey, TStrokeJoin::Bevel, {}},
      {"round joins", At, 3, HalfGreen, Grey, TStrokeJoin::Round, {}},
      {"clipped on pixels", At, 1, White, Grey, TStrokeJoin::Miter, TRectF(0, 0, 30, 20)},
      {"clipped between pixels", At, 2, HalfGreen, Grey, TStrokeJoin::Miter, TRectF(0, 0, 29.5f, 19.5f)},
  };
  for (const TShapeCase& Case : Cases) {
    auto* Shape = Create<TRectangle>(nullptr);
    coretest::TFreeLater Free{Shape};
    Shape->SetBounds(0, 0, W, H);
    Shape->Fill()->SetColor(Case.FillColor);
    Shape->Stroke()->SetColor(Case.StrokeColor);
    Shape->Stroke()->SetThickness(Case.Thickness);
    Shape->Stroke()->SetJoin(Case.Join);

    TBitmap Painted(100, 70), Expected(100, 70);
    Stripes(Painted);
    Stripes(Expected);
    const bool Clipped = Case.Clip.Width() > 0;

    TCanvas* C = Painted.Canvas();
    ASSERT_TRUE(C->BeginScene());
    if (Clipped) C->IntersectClipRect(Case.Clip);
    Shape->PaintTo(C, Case.Place);
    C->EndScene();

    // The shape as the canvas draws it: the fill and then the stroke on the rectangle inset by
    // half the stroke.
    TCanvas* E = Expected.Canvas();
    ASSERT_TRUE(E->BeginScene());
    if (Clipped) E->IntersectClipRect(Case.Clip);
    E->SetMatrix(TMatrix::CreateScaling(Case.Place.Width() / W, Case.Place.Height() / H) *
                 TMatrix::CreateTranslation(Case.Place.Left, Case.Place.Top));
    const float T = Case.Thickness / 2;
    const TRectF ShapeRect(T, T, W - T, H - T);
    E->FillRect(ShapeRect, 0, 0, AllCorners, 1, Shape->Fill());
    E->DrawRect(ShapeRect, 0, 0, AllCorners, 1, Shape->Stroke());
    E->EndScene();

    int Differ = 0, Shown = 0;
    for (int Y = 0; Y < Painted.Height(); ++Y)
      for (int X = 0; X < Painted.Width(); ++X) {
        if (Painted.GetPixel(X, Y) != Expected.GetPixel(X, Y)) ++Differ;
        if (Expected.GetPixel(X, Y) != Stripe(X)) ++Shown;
      }
    EXPECT_EQ(Differ, 0) << Case.Name;
    EXPECT_GT(Shown, 100) << Case.Name;  // the shape was drawn at all
  }
}
