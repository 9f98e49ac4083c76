/*
 * Connects a grid column's filter menu to a filter dialog whose conditions join by field.
 * FilterMenuItem appends a condition on the column's field and applies the filter. FindItem and
 * RemoveItem act on the first matching condition, which IndexOfField locates by a linear scan of
 * the dialog's list. Each method reaches the dialog through the FilterDialog reference and does
 * nothing useful unless it holds a TqvFilterDialog.
 */
#include "search/qvGridFilter.h"

#include "foundation/qvColumnTypes.h"
#include "platform/rtl/ClassReg.h"
#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvFormGridFilterTypes)

TqvFormGridFilterTypes::TqvFormGridFilterTypes(TComponent* AOwner) : TComponent(AOwner) {
  // The owner frees the dialog; without one this component does, so that it never leaks.
  auto* D = Create<TqvFilterDialog>(AOwner ? AOwner : this);
  D->ConditionJoin = TqvFilterJoin::fjByField;
  FilterDialog = D;
}

String TqvFormGridFilterTypes::GetFieldName() const {
  auto* Item = dynamic_cast<TqvColumnItem*>(Column);
  return Item ? Item->FieldName() : String();
}

int TqvFormGridFilterTypes::IndexOfField(const String& fieldName) const {
  TqvFilterDialog* D = Dialog();
  if (!D) return -1;
  TqvFieldInfoList* L = D->Conditions();
  for (int I = 0; I < L->Count(); ++I)
    if (qvEqualStr((*L)[I]->FieldName, fieldName)) return I;
  return -1;
}

TObject* TqvFormGridFilterTypes::FindItem(const String& fieldName) const {
  int I = IndexOfField(fieldName);
  // Dialog() is not null here, because IndexOfField returns -1 when there is no dialog.
  return I < 0 ? nullptr : (*Dialog()->Conditions())[I];
}

void TqvFormGridFilterTypes::RemoveItem(const String& fieldName) {
  int I = IndexOfField(fieldName);
  if (I >= 0) Dialog()->Conditions()->Delete(I);
}

void TqvFormGridFilterTypes::FilterMenuItem(const String& FilterValue, bool NonMatching) {
  TqvFilterDialog* D = Dialog();
  if (!D) return;
  const String Name = GetFieldName();
  auto* Info = new TqvFieldInfo(Name, Name, false, FilterValue, u"", u"", false, NonMatching);
  // The constructor argument is false, so this overrides it: menu values match anywhere in the
  // field's text.
  Info->MatchAnywhere = true;
  D->Conditions()->Add(Info);
  // Calls ApplyFilter directly instead of AddCondition, so the filter applies once whether or not
  // fdoAutoApply is set.
  D->ApplyFilter();
}

}  // namespace qv
