// Internal to the graphics layer: brushes as Cairo sources and the bitmap drawing routine shared
// by the canvas, the text drawing and the effects. Nothing outside platform/ui includes it.
#pragma once

#include <cairo.h>

#include "platform/ui/Graphics.h"

namespace fmx {

namespace CairoPaint {
// Whether the brush paints anything (kind and colour).
bool Paints(const TBrush* Brush);
void SetColor(cairo_t* Cr, TAlphaColor C, float Opacity);
// Sets the brush as source for an area Bounds; false when Opacity must be applied by painting
// with alpha (bitmap brushes).
bool SetSource(cairo_t* Cr, const TBrush* Brush, const TRectF& Bounds, float Opacity);
void FillCurrentPath(cairo_t* Cr, const TBrush* Brush, const TRectF& Bounds, float Opacity);
void StrokeCurrentPath(cairo_t* Cr, const TStrokeBrush* Stroke, const TRectF& Bounds, float Opacity);
}  // namespace CairoPaint

// Draws Src of Source (pixels) into Dst (user space of Cr), nearest or bilinear; leaves Cr's
// clip and matrix changed (callers save and restore).
void CairoDrawBitmap(cairo_t* Cr, cairo_surface_t* Source, const TRectF& Src, const TRectF& Dst, float Opacity,
                     bool HighSpeed);

}  // namespace fmx
