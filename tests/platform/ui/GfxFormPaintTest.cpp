// A form with a panel, a label and an edit painted into a bitmap, at scene scale 1 and 2: the
// panel's fill, the edit's white field with its text, the label's text inside the label.
#include <gtest/gtest.h>

#include <filesystem>

#include "CoreTestUtil.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/TextLayout.h"

using namespace fmx;

namespace {

const char* const PanelForm = R"(object Form1: TForm
  ClientWidth = 200
  ClientHeight = 100
  object Panel1: TPanel
    Position.X = 10.000000000000000000
    Position.Y = 10.000000000000000000
    Size.Width = 180.000000000000000000
    Size.Height = 80.000000000000000000
    object Label1: TLabel
      Position.X = 10.000000000000000000
      Position.Y = 10.000000000000000000
      Size.Width = 60.000000000000000000
      Size.Height = 20.000000000000000000
      Text = 'Name'
    end
    object Edit1: TEdit
      Position.X = 10.000000000000000000
      Position.Y = 40.000000000000000000
      Size.Width = 150.000000000000000000
      Size.Height = 26.000000000000000000
      Text = 'Ada'
    end
  end
end
)";

bool Dark(TAlphaColor C) {
  TAlphaColorRec R(C);
  return R.R < 100 && R.G < 100 && R.B < 100;
}

// Dark pixels in R (logical units) of a bitmap painted at Scale.
int DarkPixels(const TBitmap& B, const TRectF& R, float Scale) {
  int N = 0;
  for (int Y = static_cast<int>(R.Top * Scale); Y < static_cast<int>(R.Bottom * Scale); ++Y)
    for (int X = static_cast<int>(R.Left * Scale); X < static_cast<int>(R.Right * Scale); ++X)
      if (Dark(B.GetPixel(X, Y))) ++N;
  return N;
}

}  // namespace

TEST(GfxFormPaint, PanelLabelAndEditShowOnTheirPixels) {
  TTextMeasurerScope Fixed(std::make_unique<TFixedTextMeasurer>());
  TForm* Form = coretest::ReadForm(PanelForm);
  coretest::TFreeLater FreeForm{Form};
  for (float Scale : {1.0f, 2.0f}) {
    Form->SetSceneScale(Scale);
    TBitmap B;
    Form->PaintTo(&B);
    ASSERT_EQ(B.Width(), static_cast<int>(200 * Scale));
    ASSERT_EQ(B.Height(), static_cast<int>(100 * Scale));
    auto At = [&](float X, float Y) { return B.GetPixel(static_cast<int>(X * Scale), static_cast<int>(Y * Scale)); };
    // the panel's own fill, inside it and away from its children: light, opaque, and neither
    // the form's background nor the edit's white
    TAlphaColorRec Panel(At(180, 20));
    EXPECT_EQ(Panel.A, 255) << Scale;
    EXPECT_GT(Panel.R, 200) << Scale;
    EXPECT_NE(At(5, 5), At(180, 20)) << Scale;
    EXPECT_NE(At(180, 20), TAlphaColors::White) << Scale;
    // the edit: a white field (right of its short text) with a frame darker than the panel
    EXPECT_EQ(At(150, 63), TAlphaColors::White) << Scale;
    TAlphaColorRec Frame(At(20 + 150 - 0.5f, 63));
    EXPECT_LT(Frame.R, 0xF0) << Scale;
    // texts: ink in the label and at the start of the edit, none in the panel's empty corner
    EXPECT_GT(DarkPixels(B, TRectF(20, 20, 80, 40), Scale), 20 * Scale * Scale) << Scale;
    EXPECT_GT(DarkPixels(B, TRectF(20, 50, 60, 76), Scale), 20 * Scale * Scale) << Scale;
    EXPECT_EQ(DarkPixels(B, TRectF(100, 20, 185, 45), Scale), 0) << Scale;
    if (Scale == 2) B.SaveToFile(S((std::filesystem::temp_directory_path() / "gfx_form_paint.png").string()));
  }
}
