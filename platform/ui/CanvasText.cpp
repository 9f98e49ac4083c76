// Text on the canvas: drawing, measuring, through the text measurer.
#include "platform/ui/CanvasCairo.h"
#include "platform/ui/TextLayout.h"

namespace fmx {

namespace {
// Builds the layout parameters for every text call here. Of the fill-text flags, only RightToLeft
// is read. Trimming defaults to none, so only DrawText, which passes the settings' trimming, can
// trim.
TTextLayoutParams Params(bool WordWrap, const TFillTextFlags& Flags, TTextAlign HAlign, TTextAlign VAlign,
                         TTextTrimming Trimming = TTextTrimming::None) {
  TTextLayoutParams P;
  P.WordWrap = WordWrap;
  P.Trimming = Trimming;
  P.HAlign = HAlign;
  P.VAlign = VAlign;
  P.RightToLeft = Flags.Contains(TFillTextFlag::RightToLeft);
  return P;
}
}  // namespace

// Draws laid-out lines clipped to R with the brush as source.
static void DrawLines(cairo_t* Cr, const TFont& Font, const TTextLayoutResult& L, const TRectF& R, const TBrush* Brush,
                      float Opacity) {
  // The clip narrows drawing to R, and nothing here undoes it. The brush, though, is sized to the
  // laid-out text rectangle, so a gradient or bitmap brush spans the text itself rather than the
  // whole box.
  cairo_rectangle(Cr, R.Left, R.Top, R.Width(), R.Height());
  cairo_clip(Cr);
  bool Direct = CairoPaint::SetSource(Cr, Brush, L.TextRect, Opacity);
  // When SetSource returns false (bitmap brushes), the lines are drawn at full opacity into a
  // group. The group is then painted once with Opacity, so the whole text gets a single uniform
  // alpha.
  if (!Direct) cairo_push_group(Cr), CairoPaint::SetSource(Cr, Brush, L.TextRect, 1);
  ITextMeasurer& M = TextMeasurer();
  for (const auto& Line : L.Lines) M.DrawLine(Cr, Font, Line.Text, Line.Origin.X, Line.Origin.Y);
  if (!Direct) {
    cairo_pop_group_to_source(Cr);
    cairo_paint_with_alpha(Cr, Opacity);
  }
}

void TCanvas::FillText(const TRectF& R, const String& Text, bool WordWrap, float Opacity, const TFillTextFlags& Flags,
                       TTextAlign HAlign, TTextAlign VAlign) {
  // Empty text, a fill that paints nothing, or zero or negative opacity return before any layout.
  // Layout runs before Prepare, so Prepare and Finish bracket only the drawing.
  if (Text.empty() || !CairoPaint::Paints(FFill.get()) || Opacity <= 0) return;
  TTextLayoutResult L = LayoutText(*FFont, Text, R, Params(WordWrap, Flags, HAlign, VAlign));
  if (!Prepare()) return;
  DrawLines(static_cast<cairo_t*>(FCairo), *FFont, L, R, FFill.get(), Opacity);
  Finish();
}

void TCanvas::DrawText(const TRectF& R, const String& Text, const TTextSettings* Settings, float Opacity,
                       const TFillTextFlags& Flags) {
  if (!Settings || Text.empty() || Opacity <= 0) return;
  TTextLayoutResult L = LayoutText(
      *Settings->Font(), Text, R,
      Params(Settings->WordWrap(), Flags, Settings->HorzAlign(), Settings->VertAlign(), Settings->Trimming()));
  // DrawText ignores the canvas fill: it paints with a solid brush in the settings' font colour,
  // using the settings' font rather than the canvas font.
  TBrush Brush(TBrushKind::Solid, Settings->FontColor());
  if (!CairoPaint::Paints(&Brush) || !Prepare()) return;
  DrawLines(static_cast<cairo_t*>(FCairo), *Settings->Font(), L, R, &Brush, Opacity);
  Finish();
}

void TCanvas::MeasureText(TRectF& R, const String& Text, bool WordWrap, const TFillTextFlags& Flags, TTextAlign HAlign,
                          TTextAlign VAlign) const {
  // R is both input and output: it serves as the layout box and is overwritten with the text
  // rectangle that layout returns for it.
  R = LayoutText(*FFont, Text, R, Params(WordWrap, Flags, HAlign, VAlign)).TextRect;
}

float TCanvas::TextWidth(const String& Text) const {
  // Lays out the text unwrapped, leading-aligned, in a 1e6 by 1e6 box at the origin, and returns
  // the width of the resulting text rectangle.
  TTextLayoutResult L =
      LayoutText(*FFont, Text, {0, 0, 1e6f, 1e6f}, Params(false, {}, TTextAlign::Leading, TTextAlign::Leading));
  return L.TextRect.Width();
}

float TCanvas::TextHeight(const String& Text) const {
  // Same layout as TextWidth, so both measures agree for the same string and font.
  TTextLayoutResult L =
      LayoutText(*FFont, Text, {0, 0, 1e6f, 1e6f}, Params(false, {}, TTextAlign::Leading, TTextAlign::Leading));
  return L.TextRect.Height();
}

// --- the canvas manager --------------------------------------------------------------------------
namespace {
std::unique_ptr<TBitmap>& MeasureBitmap() {
  // A function-local static, so the bitmap lives until UnInitialize or process exit.
  static std::unique_ptr<TBitmap> B;
  return B;
}
}  // namespace

TCanvas* TCanvasManager::MeasureCanvas() {
  auto& B = MeasureBitmap();
  // Created as a 1×1 bitmap on the first call. Every later call returns the same canvas until
  // UnInitialize.
  if (!B) B = std::make_unique<TBitmap>(1, 1);
  return B->Canvas();
}

// Destroys the measuring bitmap. A later MeasureCanvas call builds a new one.
void TCanvasManager::UnInitialize() { MeasureBitmap().reset(); }

}  // namespace fmx
