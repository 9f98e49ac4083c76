/*
 * Gives the pack's grid queries: alignment is never written, and widths use a default-constructed
 * font.
 */
#include "siblings/qvDataGrid.h"

#include "ui/TextLayout.h"

namespace qv {

using namespace fmx;

bool qvDataGridWritesColumnAlignment(TFmxObject* Grid) { return false; }

float qvDataGridCanvasWidth(TFmxObject* Grid, const String& Text) {
  TFont Font;
  return TextMeasurer().TextWidth(Font, Text);
}

}  // namespace qv
