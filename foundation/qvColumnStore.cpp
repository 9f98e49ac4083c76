/*
 * Copies the shared column properties between a column item and a stored collection item, one
 * function per direction, in the same order; colour, visibility and the attribute objects are not
 * touched here.
 */
#include "foundation/qvColumnStore.h"

namespace qv {

void StoreColumnProperties(const TqvColumnItem& From, TqvGridCollectionItem& To) {
  To.SetFieldName(From.FieldName());
  To.SetTitle(From.Title());
  // StoredWidth, not Width: a hidden column answers -1 from Width, and that -1 would be stored in
  // place of its real width.
  To.SetWidth(From.StoredWidth());
  To.SetAlignment(From.Alignment());
  To.SetGroupName(From.GroupName());
  To.SetCustomControl(From.CustomControl());
  To.SetPopupMenu(From.PopupMenu());
  To.SetControlType(From.ControlType());
  To.SetWordWrap(From.WordWrap());
  To.SetTabStop(From.TabStop());
  To.SetDisplayFormat(From.DisplayFormat());
  To.SetKeyboardType(From.KeyboardType());
  To.SetReadOnly(From.ReadOnly());
}

void LoadColumnProperties(const TqvGridCollectionItem& From, TqvColumnItem& To) {
  To.SetFieldName(From.FieldName());
  To.SetTitle(From.Title());
  // Goes through the column's SetWidth, which drops -1 and records a width only when it differs
  // from 64 or a width was already assigned.
  To.SetWidth(From.Width());
  // SetAlignment and SetReadOnly set the assigned-value flags, so after loading the column keeps
  // these values instead of following its field.
  To.SetAlignment(From.Alignment());
  To.SetGroupName(From.GroupName());
  To.SetCustomControl(From.CustomControl());
  To.SetPopupMenu(From.PopupMenu());
  To.SetControlType(From.ControlType());
  To.SetWordWrap(From.WordWrap());
  To.SetTabStop(From.TabStop());
  To.SetDisplayFormat(From.DisplayFormat());
  To.SetKeyboardType(From.KeyboardType());
  To.SetReadOnly(From.ReadOnly());
}

}  // namespace qv
