// Text measurement and line layout. Every width and height of text in the framework comes from
// one measurer: Pango by default; tests install the fixed-metric measurer so that layout numbers
// do not depend on a font version. Line breaking, word wrap, trimming and alignment are done
// here, the same for every measurer.
#pragma once

#include <memory>

#include "platform/ui/Graphics.h"

typedef struct _cairo cairo_t;

namespace fmx {

class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // Width of one line of text (no line breaks in it).
  virtual float TextWidth(const TFont& Font, const String& Line) = 0;
  // Distance from one line's top to the next.
  virtual float LineHeight(const TFont& Font) = 0;
  // Draws one line with its top-left at (X, Top) in the colour and opacity already set on Cr.
  virtual void DrawLine(cairo_t* Cr, const TFont& Font, const String& Line, float X, float Top) = 0;
};

// Measures and draws with Pango over the installed fonts (DejaVu Sans by default).
class TPangoTextMeasurer : public ITextMeasurer {
 public:
  TPangoTextMeasurer();
  ~TPangoTextMeasurer() override;
  float TextWidth(const TFont& Font, const String& Line) override;
  float LineHeight(const TFont& Font) override;
  void DrawLine(cairo_t* Cr, const TFont& Font, const String& Line, float X, float Top) override;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// Every character is CharWidth x Font.Size wide (a blank too) and every line LineHeight x
// Font.Size high; characters are drawn as solid boxes, so pictures are exact as well.
class TFixedTextMeasurer : public ITextMeasurer {
 public:
  explicit TFixedTextMeasurer(float ACharWidth = 0.5f, float ALineHeight = 1.25f)
      : CharWidth(ACharWidth), LineHeightFactor(ALineHeight) {}
  float TextWidth(const TFont& Font, const String& Line) override;
  float LineHeight(const TFont& Font) override;
  void DrawLine(cairo_t* Cr, const TFont& Font, const String& Line, float X, float Top) override;
  float CharWidth;
  float LineHeightFactor;
};

// The measurer in use; SetTextMeasurer(nullptr) goes back to Pango.
ITextMeasurer& TextMeasurer();
void SetTextMeasurer(std::unique_ptr<ITextMeasurer> Measurer);

// Installs a measurer for the life of the scope and puts the previous one back.
class TTextMeasurerScope {
 public:
  explicit TTextMeasurerScope(std::unique_ptr<ITextMeasurer> Measurer);
  ~TTextMeasurerScope();
  TTextMeasurerScope(const TTextMeasurerScope&) = delete;
  TTextMeasurerScope& operator=(const TTextMeasurerScope&) = delete;

 private:
  std::unique_ptr<ITextMeasurer> FPrevious;
};

// ---------------------------------------------------------------------------------------------
struct TTextLine {
  String Text;
  float Width = 0;
  TPointF Origin;  // top-left of the line
};

// Text laid out in a rectangle: lines broken at line breaks and (with WordWrap) at blanks to fit
// the width, trimmed with an ellipsis when asked, and placed by the two alignments.
struct TTextLayoutResult {
  std::vector<TTextLine> Lines;
  float LineHeight = 0;
  TRectF TextRect;  // the rectangle that the lines take
};

struct TTextLayoutParams {
  bool WordWrap = false;
  TTextTrimming Trimming = TTextTrimming::None;
  TTextAlign HAlign = TTextAlign::Leading;
  TTextAlign VAlign = TTextAlign::Center;
  bool RightToLeft = false;  // Leading and Trailing swap sides
};

TTextLayoutResult LayoutText(const TFont& Font, const String& Text, const TRectF& Rect, const TTextLayoutParams& P);

}  // namespace fmx
