// The canvas and bitmaps on their pixels: fills with opacity, clip and states, matrix, rounded
// corners and sides, gradients, scaled bitmaps (nearest and bilinear), text placed in its
// rectangle, PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <filesystem>

#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/TextLayout.h"

using namespace fmx;

namespace {

// Splits a pixel into channels, for checks that look at one channel or allow a tolerance.
TAlphaColorRec Px(const TBitmap& B, int X, int Y) { return TAlphaColorRec(B.GetPixel(X, Y)); }

// A white bitmap with an open scene and a red fill.
class GfxCanvas : public ::testing::Test {
 protected:
  // Each test starts on a 20 x 20 white bitmap whose scene is already open and whose fill is solid
  // red, so drawing lands at once; if BeginScene fails the test stops before C is set.
  void SetUp() override {
    Bmp.SetSize(20, 20);
    Bmp.Clear(TAlphaColors::White);
    ASSERT_TRUE(Bmp.Canvas()->BeginScene());
    C = Bmp.Canvas();
    C->Fill()->SetColor(TAlphaColors::Red);
  }
  // Closes every scene a test left open, however deeply nested; a test that ended its scene itself
  // leaves the count at zero and nothing is done.
  void TearDown() override {
    while (C->BeginSceneCount() > 0) C->EndScene();
  }
  TBitmap Bmp;
  TCanvas* C = nullptr;
};

// A file in the system temp directory named after its use, so the two PNG tests below do not share
// a file.
std::string TempPng(const char* Name) {
  return (std::filesystem::temp_directory_path() / (std::string("gfx_") + Name + ".png")).string();
}

}  // namespace

// Worked numbers: red over white keeps R at 255 and pulls G and B from 255 toward 0 by the
// opacity, so 0.25 gives 255 - 64 = 191; the tolerance of 1 allows for rounding.
TEST_F(GfxCanvas, FillBlendsByOpacity) {
  struct {
    float Opacity;
    int G;  // green left of white under red
  } Cases[] = {{1.0f, 0}, {0.5f, 128}, {0.25f, 191}, {0.0f, 255}};
  for (auto& K : Cases) {
    // Cleared per case so each blend is over white and not over the previous case.
    Bmp.Clear(TAlphaColors::White);
    C->FillRect(TRectF(0, 0, 20, 20), K.Opacity);
    EXPECT_EQ(Px(Bmp, 10, 10).R, 255) << K.Opacity;
    EXPECT_NEAR(Px(Bmp, 10, 10).G, K.G, 1) << K.Opacity;
    EXPECT_NEAR(Px(Bmp, 10, 10).B, K.G, 1) << K.Opacity;
  }
}

TEST_F(GfxCanvas, ClipLimitsDrawingAndRestoreStateUndoesIt) {
  C->SaveState();
  // The clip 5..10 covers pixels 5 to 9, which the checks at x 4, 7 and 10 bracket.
  C->IntersectClipRect(TRectF(5, 5, 10, 10));
  C->FillRect(TRectF(0, 0, 20, 20), 1);
  EXPECT_EQ(Bmp.GetPixel(7, 7), TAlphaColors::Red);
  EXPECT_EQ(Bmp.GetPixel(4, 7), TAlphaColors::White);
  EXPECT_EQ(Bmp.GetPixel(10, 7), TAlphaColors::White);  // right edge is exclusive
  C->Fill()->SetColor(TAlphaColors::Blue);
  // RestoreState brings back the fill as well as the clip, so the blue set inside the saved state
  // is lost.
  C->RestoreState();
  EXPECT_EQ(C->Fill()->Color(), TAlphaColors::Red);  // the brush came back with the state
  // The clip went with the restore too, so (1,1), outside the old clip, is now painted.
  C->FillRect(TRectF(0, 0, 3, 3), 1);
  EXPECT_EQ(Bmp.GetPixel(1, 1), TAlphaColors::Red);
}

TEST_F(GfxCanvas, NestedStatesRestoreToTheOneNamed) {
  TCanvasSaveState* Outer = C->SaveState();
  C->IntersectClipRect(TRectF(0, 0, 10, 20));
  C->SaveState();
  C->IntersectClipRect(TRectF(0, 0, 5, 20));
  // Restoring to the outer state also undoes the outer clip, so the fill reaches x = 15, beyond
  // both clips.
  C->RestoreState(Outer);  // drops the inner one as well
  C->FillRect(TRectF(0, 0, 20, 20), 1);
  EXPECT_EQ(Bmp.GetPixel(15, 5), TAlphaColors::Red);
  C->RestoreState();  // nothing left: no effect
  int Foreign = 0;
  // A pointer that SaveState never returned is refused with EInvalidOperation.
  EXPECT_THROW(C->RestoreState(reinterpret_cast<TCanvasSaveState*>(&Foreign)), EInvalidOperation);
}

TEST_F(GfxCanvas, MatrixMovesAndScalesDrawing) {
  C->SetMatrix(TMatrix::CreateScaling(2, 2) * TMatrix::CreateTranslation(4, 0));
  C->FillRect(TRectF(0, 0, 2, 2), 1);  // lands on (4,0)-(8,4)
  // (5,3) is inside the moved rectangle; (3,1) is left of it and (8,1) is on its exclusive right
  // edge.
  EXPECT_EQ(Bmp.GetPixel(5, 3), TAlphaColors::Red);
  EXPECT_EQ(Bmp.GetPixel(3, 1), TAlphaColors::White);
  EXPECT_EQ(Bmp.GetPixel(8, 1), TAlphaColors::White);
}

TEST_F(GfxCanvas, RoundedCornersLeaveTheCornerAndSidesDrawOnlyWhatIsAsked) {
  // Radius 8 on a 20-unit square cuts the corner pixel (0,0) off while the centre stays filled.
  C->FillRect(TRectF(0, 0, 20, 20), 8, 8, AllCorners, 1);
  EXPECT_EQ(Bmp.GetPixel(0, 0), TAlphaColors::White);
  EXPECT_EQ(Bmp.GetPixel(10, 10), TAlphaColors::Red);
  // The bitmap is not cleared here: (0,0) is now covered by the square top-left corner, while
  // (19,19) stays white because both fills cut it.
  C->FillRect(TRectF(0, 0, 20, 20), 8, 8, TCorners{TCorner::BottomRight}, 1);  // only one corner rounded
  EXPECT_EQ(Bmp.GetPixel(0, 0), TAlphaColors::Red);
  EXPECT_EQ(Bmp.GetPixel(19, 19), TAlphaColors::White);

  Bmp.Clear(TAlphaColors::White);
  C->Stroke()->SetColor(TAlphaColors::Black);
  C->Stroke()->SetThickness(2);
  // Only the top side is in the set, so a stroke of thickness 2 marks row 2 and leaves the other
  // three sides blank.
  C->DrawRectSides(TRectF(2, 2, 18, 18), 0, 0, AllCorners, 1, TSides{TSide::Top});
  EXPECT_EQ(Bmp.GetPixel(10, 2), TAlphaColors::Black);
  EXPECT_EQ(Bmp.GetPixel(10, 17), TAlphaColors::White);  // no bottom side
  EXPECT_EQ(Bmp.GetPixel(2, 10), TAlphaColors::White);   // no left side
}

TEST_F(GfxCanvas, GradientRunsFromStartToStopColour) {
  // The colour runs down the rectangle: row 0 stays near black, row 19 near white and the middle
  // row lands within 10 of 134.
  C->Fill()->SetKind(TBrushKind::Gradient);
  C->Fill()->Gradient()->SetColors(TAlphaColors::Black, TAlphaColors::White);
  C->FillRect(TRectF(0, 0, 20, 20), 1);
  EXPECT_LT(Px(Bmp, 10, 0).R, 20);
  EXPECT_GT(Px(Bmp, 10, 19).R, 235);
  EXPECT_NEAR(Px(Bmp, 10, 10).R, 134, 10);
}

TEST_F(GfxCanvas, EmptyBrushesAndClosedScenesDrawNothing) {
  // A brush of kind None paints nothing even though FillRect is called.
  C->Fill()->SetKind(TBrushKind::None);
  C->FillRect(TRectF(0, 0, 20, 20), 1);
  EXPECT_EQ(Bmp.GetPixel(5, 5), TAlphaColors::White);
  C->Fill()->SetKind(TBrushKind::Solid);
  // This ends the only open scene, so the fill that follows leaves the pixels as they were.
  C->EndScene();
  C->FillRect(TRectF(0, 0, 20, 20), 1);
  EXPECT_EQ(Bmp.GetPixel(5, 5), TAlphaColors::White);
}

// A drawing that cannot be done (a matrix flattened to nothing, a coordinate that is not a
// number) leaves the rest of the scene drawing.
TEST_F(GfxCanvas, BrokenDrawingLosesOnlyItself) {
  // Each lambda below makes one drawing impossible. If any of them threw, the exception would
  // leave the loop and fail the test, so a broken call must neither throw nor stop the normal fill
  // that comes after it.
  const float NaN = std::nanf("");
  TBitmap Src(4, 4);
  Src.Clear(TAlphaColors::Blue);
  const std::function<void()> Broken[] = {
      [&] {
        // A zero x scale flattens everything to no width, so nothing can be drawn.
        C->SetMatrix(TMatrix::CreateScaling(0, 1));
        C->FillRect(TRectF(0, 0, 20, 20), 1);
      },
      [&] {
        C->SetMatrix(TMatrix::CreateScaling(NaN, 1));
        C->FillRect(TRectF(0, 0, 20, 20), 1);
      },
      [&] { C->FillRect(TRectF(0, 0, NaN, 20), 1); },
      [&] {
        C->DrawLine({NaN, 0}, {20, 20}, 1);
      },
      [&] { C->DrawBitmap(&Src, Src.BoundsF(), TRectF(0, 0, NaN, 20), 1); },
      [&] { C->FillText(TRectF(0, 0, NaN, 20), u"x", false, 1, {}, TTextAlign::Leading); },
  };
  for (size_t I = 0; I < std::size(Broken); ++I) {
    SCOPED_TRACE(I);
    // Clearing and resetting the matrix before and after the broken call means the check at (5,5)
    // sees only the later red fill.
    C->Clear(TAlphaColors::White);
    C->SetMatrix(TMatrix());
    Broken[I]();
    C->Clear(TAlphaColors::White);
    C->SetMatrix(TMatrix());
    C->FillRect(TRectF(0, 0, 10, 10), 1);
    EXPECT_EQ(Bmp.GetPixel(5, 5), TAlphaColors::Red);
  }
}

TEST(GfxScene, ScenesNestAndFailOnEmptyOrMappedBitmaps) {
  TBitmap Empty;
  // A bitmap with no size cannot begin a scene.
  EXPECT_FALSE(Empty.Canvas()->BeginScene());
  TBitmap B(4, 4);
  TCanvas* C = B.Canvas();
  int Changes = 0;
  B.OnChange = [&](TObject*) { ++Changes; };
  ASSERT_TRUE(C->BeginScene());
  ASSERT_TRUE(C->BeginScene());
  EXPECT_EQ(C->BeginSceneCount(), 2);
  C->EndScene();
  EXPECT_EQ(Changes, 0);  // only the outermost end finishes the drawing
  // While a scene is open the bitmap refuses to change size.
  EXPECT_THROW(B.SetSize(8, 8), EInvalidOperation);
  C->EndScene();
  EXPECT_EQ(Changes, 1);
  TBitmapData D;
  // While the bitmap is mapped a scene cannot begin; Unmap releases it.
  ASSERT_TRUE(B.Map(TMapAccess::Read, D));
  EXPECT_FALSE(C->BeginScene());
  B.Unmap(D);
  // A negative size is refused with EArgumentOutOfRangeException.
  EXPECT_THROW(B.SetSize(-1, 2), EArgumentOutOfRangeException);
}

TEST(GfxBitmap, ScaledDrawBitmapSamplesNearestOrBilinear) {
  // Two source pixels, black then white, are stretched across eight, so the sampling mode decides
  // the middle.
  TBitmap Src(2, 1);
  TBitmapData D;
  ASSERT_TRUE(Src.Map(TMapAccess::Write, D));
  D.SetPixel(0, 0, TAlphaColors::Black);
  D.SetPixel(1, 0, TAlphaColors::White);
  Src.Unmap(D);

  auto Draw = [&](bool HighSpeed) {
    TBitmap Dst(8, 1);
    Dst.Canvas()->BeginScene();
    Dst.Canvas()->DrawBitmap(&Src, Src.BoundsF(), TRectF(0, 0, 8, 1), 1, HighSpeed);
    Dst.Canvas()->EndScene();
    std::vector<int> Row;
    for (int X = 0; X < 8; ++X) Row.push_back(Px(Dst, X, 0).R);
    return Row;
  };
  // The high-speed draw takes the nearest pixel: the left four pixels are black and the right four
  // white.
  EXPECT_EQ(Draw(true), (std::vector<int>{0, 0, 0, 0, 255, 255, 255, 255}));
  // The smooth draw keeps pure colours at both ends, never falls from left to right, and blends
  // pixels 3 and 4.
  std::vector<int> Smooth = Draw(false);
  EXPECT_EQ(Smooth.front(), 0);
  EXPECT_EQ(Smooth.back(), 255);
  for (int X = 1; X < 8; ++X) EXPECT_GE(Smooth[X], Smooth[X - 1]);
  EXPECT_GT(Smooth[3], 0);  // the middle is blended
  EXPECT_LT(Smooth[4], 255);
}

TEST(GfxBitmap, DrawBitmapTakesTheSourceRectangleAndOpacity) {
  TBitmap Src(4, 4);
  Src.Clear(TAlphaColors::Blue);
  Src.ClearRect(TRectF(2, 0, 4, 4), TAlphaColors::Lime);
  TBitmap Dst(4, 4);
  Dst.Clear(TAlphaColors::White);
  Dst.Canvas()->BeginScene();
  // The source rectangle picks the lime right half. At opacity 0.5 over white, R and B go from 255
  // halfway toward 0, about 128, and G stays 255 because lime and white both have full green.
  Dst.Canvas()->DrawBitmap(&Src, TRectF(2, 0, 4, 4), TRectF(0, 0, 4, 4), 0.5f, true);
  Dst.Canvas()->EndScene();
  TAlphaColorRec P = Px(Dst, 1, 1);
  EXPECT_NEAR(P.R, 128, 1);
  EXPECT_EQ(P.G, 255);
  EXPECT_NEAR(P.B, 128, 1);
}

TEST(GfxBitmap, PngWrittenAndReadBackIsEqual) {
  TBitmap B(6, 5);
  // Clear(0) leaves fully transparent pixels, so the round trip must keep alpha too, checked at
  // (0,0).
  B.Clear(0);
  B.Canvas()->BeginScene();
  B.Canvas()->Fill()->SetColor(TAlphaColors::Teal);
  B.Canvas()->FillRect(TRectF(1, 1, 4, 4), 1);
  B.Canvas()->EndScene();
  std::string Path = TempPng("roundtrip");
  B.SaveToFile(S(Path));
  TBitmap L;
  L.LoadFromFile(S(Path));
  EXPECT_TRUE(L.EqualsBitmap(&B));
  EXPECT_EQ(L.GetPixel(2, 2), TAlphaColors::Teal);
  EXPECT_EQ(L.GetPixel(0, 0), 0u);

  TMemoryStream M;
  B.SaveToStream(&M);
  // Rewound to 0 before loading; otherwise reading would start at the end of what was just
  // written.
  M.SetPosition(0);
  TBitmap FromStream;
  FromStream.LoadFromStream(&M);
  EXPECT_TRUE(FromStream.EqualsBitmap(&B));
  std::remove(Path.c_str());

  TMemoryStream Junk;
  Junk.WriteBuffer("not a png", 9);
  Junk.SetPosition(0);
  // Bytes that are not a PNG raise EReadError. A missing file and saving an empty bitmap both
  // raise EInOutError.
  EXPECT_THROW(FromStream.LoadFromStream(&Junk), EReadError);
  EXPECT_THROW(L.LoadFromFile(u"/nonexistent/nothing.png"), EInOutError);
  EXPECT_THROW(TBitmap().SaveToFile(S(TempPng("empty"))), EInOutError);
}

TEST(GfxBitmap, AssignCopiesPixelsAndMapConvertsPremultipliedColours) {
  TBitmap A(3, 3);
  TBitmapData D;
  ASSERT_TRUE(A.Map(TMapAccess::ReadWrite, D));
  // Premultiplied storage scales each colour channel by alpha: 0xFF red at alpha 0x80 is stored
  // with red 0x80. GetPixel later gives back the straight colour.
  D.SetPixel(1, 1, 0x80FF0000);                 // half-transparent red
  EXPECT_EQ(D.GetScanline(1)[1], 0x80800000u);  // stored premultiplied
  // A second Map while the first is still held fails.
  EXPECT_FALSE(A.Map(TMapAccess::Read, D));     // mapped once at a time
  A.Unmap(D);
  TBitmap B;
  B.Assign(&A);
  EXPECT_EQ(B.Width(), 3);
  EXPECT_EQ(B.GetPixel(1, 1), 0x80FF0000u);
  // Assigning nullptr empties the bitmap.
  B.Assign(nullptr);
  EXPECT_TRUE(B.IsEmpty());
}

// --- text ------------------------------------------------------------------------------------------
TEST(GfxText, PangoTextIsDrawnInsideItsRectangle) {
  // A real font is used here. Ink is every pixel with R below 128, counted by whether its centre
  // falls inside R, so text spilling past the rectangle shows up in Outside.
  TBitmap B(120, 40);
  B.Clear(TAlphaColors::White);
  TCanvas* C = B.Canvas();
  ASSERT_TRUE(C->BeginScene());
  C->Fill()->SetColor(TAlphaColors::Black);
  C->Font()->SetSize(14);
  TRectF R(10, 5, 110, 35);
  C->FillText(R, u"Hello, canvas", false, 1, {}, TTextAlign::Center);
  C->EndScene();
  int Inside = 0, Outside = 0;
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 120; ++X) {
      bool Ink = Px(B, X, Y).R < 128;
      if (!Ink) continue;
      if (R.Contains(TPointF(X + 0.5f, Y + 0.5f))) ++Inside;
      else ++Outside;
    }
  EXPECT_GT(Inside, 50);
  EXPECT_EQ(Outside, 0);
  // a real font: the text is narrower than the rectangle and has a sensible height
  EXPECT_GT(C->TextWidth(u"Hello, canvas"), 60);
  EXPECT_LT(C->TextWidth(u"Hello, canvas"), 100);
  EXPECT_GT(C->TextHeight(u"Z"), 14);
  EXPECT_LT(C->TextHeight(u"Z"), 20);
}

// Draw paints into a fresh bitmap each time and returns every pixel, so equal vectors mean
// identical output.
TEST(GfxText, ALineDrawnAgainLooksTheSameAndEachStyleAndSizeKeepsItsOwnShape) {
  // Shaped lines are kept between draws; the same text in another style or size is another line.
  auto Draw = [](float Size, TFontStyles Style) {
    auto B = std::make_unique<TBitmap>(120, 40);
    B->Clear(TAlphaColors::White);
    TCanvas* C = B->Canvas();
    EXPECT_TRUE(C->BeginScene());
    C->Fill()->SetColor(TAlphaColors::Black);
    C->Font()->SetSize(Size);
    C->Font()->SetStyle(Style);
    C->FillText(TRectF(4, 4, 116, 36), u"Kept line", false, 1, {}, TTextAlign::Leading);
    C->EndScene();
    std::vector<TAlphaColor> Pixels;
    for (int Y = 0; Y < 40; ++Y)
      for (int X = 0; X < 120; ++X) Pixels.push_back(B->GetPixel(X, Y));
    return Pixels;
  };
  const auto Plain = Draw(14, {});
  const auto Underlined = Draw(14, {TFontStyle::fsUnderline});
  const auto Struck = Draw(14, {TFontStyle::fsStrikeOut});
  const auto Bold = Draw(14, {TFontStyle::fsBold});
  const auto Larger = Draw(18, {});
  EXPECT_EQ(Draw(14, {}), Plain);
  EXPECT_EQ(Draw(14, {TFontStyle::fsUnderline}), Underlined);
  for (const auto* Other : {&Underlined, &Struck, &Bold, &Larger}) EXPECT_NE(*Other, Plain);
  EXPECT_NE(Underlined, Struck);
}

TEST(GfxText, FixedMeasurerGivesExactLayout) {
  // The scope installs the fixed measurer only until the end of this test.
  TTextMeasurerScope Fixed(std::make_unique<TFixedTextMeasurer>());  // 6 x 15 per character at 12
  TCanvas* M = TCanvasManager::MeasureCanvas();
  M->Font()->SetSize(12);
  EXPECT_FLOAT_EQ(M->TextWidth(u"abcd"), 24);
  EXPECT_FLOAT_EQ(M->TextHeight(u"Z"), 15);
  // Two lines take 2 x 15 = 30.
  EXPECT_FLOAT_EQ(M->TextHeight(u"a\nb"), 30);

  // Worked numbers for "abcd" (24 x 15) in 100 x 100: centred it is (100 - 24) / 2 = 38 across and
  // (100 - 15) / 2 = 42.5 down; trailing it is 100 - 24 = 76 and 100 - 15 = 85.
  struct {
    TTextAlign H, V;
    TRectF Want;
  } Cases[] = {
      {TTextAlign::Leading, TTextAlign::Leading, {0, 0, 24, 15}},
      {TTextAlign::Center, TTextAlign::Center, {38, 42.5f, 62, 57.5f}},
      {TTextAlign::Trailing, TTextAlign::Trailing, {76, 85, 100, 100}},
  };
  for (auto& K : Cases) {
    TRectF R(0, 0, 100, 100);
    M->MeasureText(R, u"abcd", false, {}, K.H, K.V);
    EXPECT_EQ(R, K.Want);
  }
  TRectF RTL(0, 0, 100, 100);
  // Right-to-left turns leading into the right edge, giving the same left of 76 as trailing
  // alignment.
  M->MeasureText(RTL, u"abcd", false, {TFillTextFlag::RightToLeft}, TTextAlign::Leading, TTextAlign::Leading);
  EXPECT_EQ(RTL.Left, 76);
}

TEST(GfxText, WordWrapAndTrimmingBreakLinesToTheWidth) {
  TTextMeasurerScope Fixed(std::make_unique<TFixedTextMeasurer>());
  TFont F;  // size 12: 6 pixels a character
  TTextLayoutParams Wrap;
  Wrap.WordWrap = true;
  auto Lines = [](const TTextLayoutResult& L) {
    std::vector<String> R;
    for (auto& Line : L.Lines) R.push_back(Line.Text);
    return R;
  };
  // Width 48 holds 8 characters: "one two" is 7, and adding " three" would pass 8, so "three"
  // starts the next line.
  EXPECT_EQ(Lines(LayoutText(F, u"one two three", TRectF(0, 0, 48, 100), Wrap)),
            (std::vector<String>{u"one two", u"three"}));
  // Width 24 holds 4 characters, so a word with no spaces is broken every 4.
  EXPECT_EQ(Lines(LayoutText(F, u"abcdefghij", TRectF(0, 0, 24, 100), Wrap)),
            (std::vector<String>{u"abcd", u"efgh", u"ij"}));  // a long word breaks inside

  TTextLayoutParams Trim;
  Trim.Trimming = TTextTrimming::Character;
  // Width 30 holds 5 cells, filled by four letters and the ellipsis.
  EXPECT_EQ(Lines(LayoutText(F, u"abcdefghij", TRectF(0, 0, 30, 15), Trim)), (std::vector<String>{u"abcd\u2026"}));
  Trim.Trimming = TTextTrimming::Word;
  // Word trimming cuts at a word boundary: 60 holds 10 cells, and "one two" plus the ellipsis is
  // 8.
  EXPECT_EQ(Lines(LayoutText(F, u"one two three", TRectF(0, 0, 60, 15), Trim)),
            (std::vector<String>{u"one two\u2026"}));
  // lines below the rectangle go, and the last one kept shows it
  Trim.WordWrap = true;
  // Height 15 holds a single 15-unit line, so only the first wrapped line stays and the ellipsis
  // is put on it.
  EXPECT_EQ(Lines(LayoutText(F, u"one two three", TRectF(0, 0, 48, 15), Trim)), (std::vector<String>{u"one\u2026"}));
}

TEST(GfxText, FixedMeasurerDrawsBoxesWhereTheLayoutSaysAndTextSettingsApply) {
  TTextMeasurerScope Fixed(std::make_unique<TFixedTextMeasurer>());
  TBitmap B(60, 20);
  B.Clear(TAlphaColors::White);
  TTextSettings TS;
  TS.SetFontColor(TAlphaColors::Blue);
  TS.SetHorzAlign(TTextAlign::Trailing);
  ASSERT_TRUE(B.Canvas()->BeginScene());
  // DrawText takes its colour and alignment from the settings, not from the canvas fill.
  B.Canvas()->DrawText(TRectF(0, 0, 60, 15), u"ab", &TS, 1);
  B.Canvas()->EndScene();
  // "ab" takes 48..60; each box covers the middle of its 6 x 15 cell
  EXPECT_EQ(B.GetPixel(51, 7), TAlphaColors::Blue);
  EXPECT_EQ(B.GetPixel(57, 7), TAlphaColors::Blue);
  // Pixels left of 48 are outside both cells.
  EXPECT_EQ(B.GetPixel(45, 7), TAlphaColors::White);
}

TEST(GfxPath, PathTextReadsAndWritesAndRejectsJunk) {
  TPathData P;
  // The lower-case l is relative, moving from (10,0) by (0,10) to (10,10); H changes only x. Each
  // command gives one point, five in all.
  P.SetData(u"M 0,0 L 10,0 l 0,10 H 0 Z");
  ASSERT_EQ(P.Count(), 5);
  EXPECT_EQ(P.Points()[2].Point, TPointF(10, 10));
  EXPECT_EQ(P.GetBounds(), TRectF(0, 0, 10, 10));
  TPathData Q;
  // Text written by Data reads back to the same text.
  Q.SetData(P.Data());
  EXPECT_EQ(Q.Data(), P.Data());
  // The unknown command X raises EConvertError without changing the path.
  EXPECT_THROW(Q.SetData(u"M 0,0 X 3"), EConvertError);
  EXPECT_EQ(Q.Count(), 5);  // unchanged by the failed read
  // FitToRect stretches the 10 x 10 bounds to fill 40 x 20.
  P.FitToRect(TRectF(0, 0, 40, 20));
  EXPECT_EQ(P.GetBounds(), TRectF(0, 0, 40, 20));

  TBitmap B(20, 20);
  B.Clear(TAlphaColors::White);
  B.Canvas()->BeginScene();
  TPathData Tri;
  // The triangle covers the upper-left half: (3,3) is inside, while (16,16) is past the diagonal x
  // + y = 20.
  Tri.SetData(u"M 0,0 L 20,0 L 0,20 Z");
  B.Canvas()->Fill()->SetColor(TAlphaColors::Black);
  B.Canvas()->FillPath(&Tri, 1);
  B.Canvas()->EndScene();
  EXPECT_EQ(B.GetPixel(3, 3), TAlphaColors::Black);
  EXPECT_EQ(B.GetPixel(16, 16), TAlphaColors::White);
}

TEST(GfxTypes, ColourNamesAndInterpolation) {
  // Named colours print by name and others as #AARRGGBB. Reading accepts cla names, x hex and #
  // hex, and a # value with no alpha reads as opaque.
  EXPECT_EQ(AlphaColorToString(TAlphaColors::Red), u"claRed");
  EXPECT_EQ(AlphaColorToString(0x80102030), u"#80102030");
  EXPECT_EQ(StringToAlphaColor(u"claWhitesmoke"), TAlphaColors::Whitesmoke);
  EXPECT_EQ(StringToAlphaColor(u"xFF00FF00"), TAlphaColors::Lime);
  EXPECT_EQ(StringToAlphaColor(u"#0000FF"), TAlphaColors::Blue);
  EXPECT_THROW(StringToAlphaColor(u"claNoSuch"), EConvertError);
  // Halfway between black and white is 0x80 in each channel, with alpha staying 0xFF.
  EXPECT_EQ(InterpolateColor(0xFF000000, 0xFFFFFFFF, 0.5f), 0xFF808080u);
  // MakeColor scales the alpha: 0xFF x 0.5 becomes 0x80.
  EXPECT_EQ(MakeColor(TAlphaColors::Red, 0.5f), 0x80FF0000u);

  // colours in form files: by name or, without one, as xAARRGGBB
  TBrush B;
  ReadPropertiesFromText(u"Color = xFF2B579A\nKind = Gradient\n", &B);
  EXPECT_EQ(B.Color(), 0xFF2B579Au);
  EXPECT_EQ(B.Kind(), TBrushKind::Gradient);
  ReadPropertiesFromText(u"Color = claNavy\n", &B);
  EXPECT_EQ(B.Color(), TAlphaColors::Navy);
  // A bad value in form text raises EReadError, not the EConvertError of StringToAlphaColor.
  EXPECT_THROW(ReadPropertiesFromText(u"Color = xNotHex\n", &B), EReadError);
}

TEST(GfxTypes, BrushesAndFontsReportChangesAndCopy) {
  int Changes = 0;
  TStrokeBrush S(TBrushKind::Solid, TAlphaColors::Black);
  S.OnChanged = [&](TObject*) { ++Changes; };
  S.SetThickness(3);
  // Setting the same thickness again is no change. The two counted changes are the first
  // SetThickness and the gradient colours, since a change to the gradient counts as a change to
  // the brush.
  S.SetThickness(3);
  S.Gradient()->SetColors(TAlphaColors::Red, TAlphaColors::Blue);
  EXPECT_EQ(Changes, 2);
  TStrokeBrush Copy;
  Copy.Assign(&S);
  EXPECT_EQ(Copy.Thickness(), 3);
  EXPECT_EQ(Copy.Gradient()->InterpolateColor(1), TAlphaColors::Blue);
  TFont F;
  // A font cannot be assigned to a brush.
  EXPECT_THROW(Copy.Assign(&F), EConvertError);

  TTextSettings TS;
  int SettingsChanges = 0;
  TS.OnChanged = [&](TObject*) { ++SettingsChanges; };
  TS.Font()->SetSize(20);  // a font change is a change of the settings
  // Changes made between BeginUpdate and EndUpdate are reported together, so the two settings
  // changes add one to the font-size change, giving 2.
  TS.BeginUpdate();
  TS.SetFontColor(TAlphaColors::Red);
  TS.SetWordWrap(true);
  TS.EndUpdate();
  EXPECT_EQ(SettingsChanges, 2);
}
