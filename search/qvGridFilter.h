// The filter types of a grid column's filter menu: adds a condition "this column has (or has
// not) this value" to a filter dialog and applies it, finds or removes a field's condition.
#pragma once

#include "search/qvFltDlg.h"
#include "platform/ui/Controls.h"

namespace qv {

class TqvFormGridFilterTypes : public fmx::TComponent {
  QV_CLASS(TqvFormGridFilterTypes, fmx::TComponent)
  // Creates the filter dialog with AOwner as its owner (so AOwner frees it; without an owner this
  // component owns it), its conditions
  // joined by field: the values chosen for one column are alternatives, columns must all hold.
  explicit TqvFormGridFilterTypes(fmx::TComponent* AOwner);

  fmx::TStyledControl* Grid = nullptr;  // the grid the filter belongs to (kept for the caller)
  fmx::TComponent* Column = nullptr;    // the column item (a TqvColumnItem) whose field is filtered
  fmx::TComponentRef<fmx::TComponent> FilterDialog{this};

  // The column's field name; empty without a column item.
  String GetFieldName() const;
  // The first condition on fieldName (compared ignoring case), or null.
  TObject* FindItem(const String& fieldName) const;
  // Deletes the first condition on fieldName; the filter is not applied again.
  void RemoveItem(const String& fieldName);
  // Adds "the column holds FilterValue" (NonMatching: "does not hold it") and applies the filter.
  void FilterMenuItem(const String& FilterValue, bool NonMatching);

 private:
  TqvFilterDialog* Dialog() const { return dynamic_cast<TqvFilterDialog*>(FilterDialog.Get()); }
  int IndexOfField(const String& fieldName) const;
};

}  // namespace qv
