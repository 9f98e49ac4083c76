// A column's properties as the stored column collection holds them: the data grid and the record
// view panel write their columns into it and read them back through these two steps. Colour,
// visibility and the attribute objects differ between the two and stay with each.
#pragma once

#include "foundation/qvColumnTypes.h"
#include "foundation/qvGridColumnItem.h"

namespace qv {

// Field name, title, stored width, alignment, group, custom control, popup menu, control type,
// word wrap, tab stop, display format, keyboard type and read-only, from the column to the item.
void StoreColumnProperties(const TqvColumnItem& From, TqvGridCollectionItem& To);
// The same properties back from the item to the column, in the same order.
void LoadColumnProperties(const TqvGridCollectionItem& From, TqvColumnItem& To);

}  // namespace qv
