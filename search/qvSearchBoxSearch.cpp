// One search of the search box: conditions through the filter dialog, or Locate with a hint.
#include "platform/bind/BindDBScope.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/SysUtils.h"
#include "search/qvSearchBox.h"

namespace qv {

using namespace fmx;

namespace {

bool IsNumericGroup(TFieldType T) {
  switch (T) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
    case ftSingle:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TqvSearchBox::DoAfterPerformSearch(bool Found, const String& MatchValue) {
  if (OnAfterPerformSearch) OnAfterPerformSearch(this, Found, MatchValue);
}

void TqvSearchBox::PerformSearch() {
  if (FFields->Count() == 0) return;
  if (FSearchMethod == sstUseLocate) LocateSearch();
  else FilterSearch();
}

// --- filter search ---------------------------------------------------------------------------------

void TqvSearchBox::FilterDialogNeeded() {
  if (FilterDialog) return;
  FilterDialog = Create<TqvFilterDialog>(this);
  // Conditions of one field are alternatives, and a record passes when any field matches.
  FilterDialog->ConditionJoin = TqvFilterJoin::fjByField;
  FilterDialog->Options = FilterDialog->Options + TqvFilterDialogOption::fdoMatchAnyField;
  ConfigureFilterDialog();
}

void TqvSearchBox::ConfigureFilterDialog() {
  auto* Src = dynamic_cast<TCustomBindSourceDB*>(GetDataSource());
  FilterDialog->SetDataSource(Src ? Src->DataSource() : nullptr);
  TqvFilterPropertyOptions* O = FilterDialog->FilterPropertyOptions();
  O->Assign(FFilterPropertyOptions);
  FilterDialog->ServerFilterProperty.clear();
  FilterDialog->SetFilterMethod(TqvFilterMethodAll::fmaFilterDataSet);
  switch (FSearchMethod) {
    case sstUseFilterProp:
      O->FilterTarget = TqvFilterTarget::ftFilterProperty;
      break;
    case sstTryRemoteFilter: {
      O->FilterTarget = TqvFilterTarget::ftFilterProperty;
      TDataSet* DS = FilterDialog->DataSet();
      if (DS && qvPropExists(DS, u"FilterSQL")) FilterDialog->ServerFilterProperty = u"FilterSQL";
      break;
    }
    case sstByQueryModify:
      FilterDialog->SetFilterMethod(TqvFilterMethodAll::fmaQueryModify);
      break;
    case sstUseFilterCode:
    case sstUseLocate:
      break;
  }
}

TqvFieldInfo* TqvSearchBox::BuildCondition(const TqvSearchBoxField* SearchField) {
  TDataSet* DS = FilterDialog->DataSet();
  TField* F = DS ? DS->FindField(SearchField->FieldName()) : nullptr;
  String Value = Text();
  if (FSearchMethod == sstUseFilterProp && F) {
    const TFieldType T = F->DataType();
    if (IsNumericGroup(T)) {
      int64_t I;
      double D;
      if (TryStrToInt64(Value, I)) Value = IntToStr(I);
      else if (TryStrToFloat(Value, D)) Value = FloatToStr(D);
      else return nullptr;
    } else if (T == ftDate || T == ftDateTime || T == ftTimeStamp) {
      TDateTime D;
      if (!TryStrToDate(Value, D)) return nullptr;
      Value = DateToStr(D);
    } else if (T == ftTime) {
      TDateTime D;
      if (!TryStrToTime(Value, D)) return nullptr;
      Value = TimeToStr(D);
    }
  }
  const String Name = F ? F->FieldName() : SearchField->FieldName();
  const String Label = F ? F->DisplayLabel() : SearchField->FieldName();
  return new TqvFieldInfo(Name, Label, SearchField->FilterMatchType() == sbfmtMatchAnywhere, Value, u"", u"",
                          FCaseSensitivity == qvcsCaseSensitive, false);
}

void TqvSearchBox::FilterSearch() {
  FilterDialogNeeded();
  ConfigureFilterDialog();
  // Without a data set there is nothing to build conditions against or to filter.
  if (!FilterDialog->DataSet()) return;
  FilterDialog->ClearFilter();
  if (!Trim(Text()).empty()) {
    SetStyleData(u"prompt.Visible", TValue(false));
    for (TqvSearchBoxField* SF : *FFields) {
      if (!SF->Enabled()) continue;
      if (TqvFieldInfo* Info = BuildCondition(SF)) FilterDialog->Conditions()->Add(Info);
    }
  }
  FilterDialog->ApplyFilter();
}

// --- Locate search ---------------------------------------------------------------------------------

void TqvSearchBox::LocateSearch() {
  TDataSet* DS = SearchDataSet();
  if (!DS) return;
  const String Typed = Text();
  const String Key = Trim(Typed);
  // A text of blanks counts as empty.
  if (Key.empty()) {
    DS->First();
    return;
  }
  const String FieldName = (*FFields)[0]->FieldName();
  if (FieldName.empty()) return;
  // Deleting characters while searching as you type never moves the data set.
  if (ProcessingKey == vkBack) return;
  TField* F = DS->FieldByName(FieldName);
  // Case-sensitive only when asked for; detecting counts as ignoring case, as in filters.
  TLocateOptions Options{loPartialKey};
  if (FCaseSensitivity != qvcsCaseSensitive) Options = Options + loCaseInsensitive;
  const bool Found = qvFieldIsValidLocateValue(F, Key) && DS->Locate(FieldName, Variant(Key), Options);
  String MatchValue;
  if (Found) {
    const String Value = F->AsString();
    MatchValue = Key + (Value.size() > Key.size() ? Value.substr(Key.size()) : String());
    if (FShowMatchText) {
      // The hint continues the text exactly as typed: the typed characters stay, the rest of the
      // value follows them.
      const std::size_t Lead = Typed.find_first_not_of(u' ');
      const String Body = Typed.substr(Lead);
      String Hint;
      if (Value.size() >= Body.size() && AnsiSameText(Value.substr(0, Body.size()), Body))
        Hint = Typed + Value.substr(Body.size());
      SetTextPrompt(StringReplace(Hint, u"&", u"&&", {rfReplaceAll}));
      SyncPromptVisible();
    }
  }
  DoAfterPerformSearch(Found, MatchValue);
}

}  // namespace qv
