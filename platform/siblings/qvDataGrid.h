// The pack's data grid: shows a data set's records in rows and its fields in columns, paints its
// cells, and moves through the records with the keys and the mouse.
#pragma once

#include "siblings/qvDataGridControls.h"
#include "siblings/qvDataGridHelper.h"
#include "siblings/qvGridColumnItem.h"

namespace qv {

// Whether Grid is a data grid that lets a generated column's alignment be written to its field.
bool qvDataGridWritesColumnAlignment(TFmxObject* Grid);
// The width of Text in Grid's font (the platform's default font for anything else).
float qvDataGridCanvasWidth(TFmxObject* Grid, const String& Text);

}  // namespace qv
