// The filter dialog component: a list of field conditions that it applies to the data set of its
// data source. It applies them in one of four ways:
//   - a filter text in the data set's Filter property (options' FilterTarget ftFilterProperty),
//   - a predicate in the data set's OnFilterRecord (ftFilterEvent, and whenever a condition
//     cannot be written exactly as filter text),
//   - a WHERE clause in a published text property of the data set that filters on the server
//     (ServerFilterProperty, "FilterSQL"),
//   - a rewritten query in the data set's "SQL" property (FilterMethod fmaQueryModify).
// Condition values are always literals: every text is quoted with its quotes doubled and its
// LIKE wildcards escaped; what filter text cannot say exactly is filtered by predicate.
#pragma once

#include "platform/data/DB.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Generics.h"
#include "platform/ui/FmxTypes.h"

namespace qv {

using fmx::String;

// How conditions join. fjByField: the conditions on one field join with OR (exclusions with
// AND), the fields with AND (or OR under fdoMatchAnyField).
enum class TqvFilterJoin : uint8_t { fjAll, fjAny, fjByField };
QV_ENUM(TqvFilterJoin, u"fjAll", u"fjAny", u"fjByField")

enum class TqvFilterDialogOption {
  fdoSkipEmptyValues,      // a condition with an empty value takes no part
  fdoIgnoreUnknownFields,  // a condition on a field the data set lacks takes no part (else an error)
  fdoCaseSensitive,        // every condition compares case-sensitively
  fdoMatchAnywhere,        // every text condition matches anywhere in the value
  fdoExactMatch,           // text conditions match the whole value
  fdoNullAsEmpty,          // a null text value reads as the empty text
  fdoTrimValues,           // blanks around condition values are dropped
  fdoDisableControls,      // data-aware controls are updated once, after applying
  fdoKeepRecord,           // after applying, the current record stays current when it passes
  fdoAutoApply,            // AddCondition applies the filter at once
  fdoInvertFilter,         // shows the records the conditions reject
  fdoMatchAnyField         // a record passes when the conditions of any one field hold
};
QV_ENUM(TqvFilterDialogOption, u"fdoSkipEmptyValues", u"fdoIgnoreUnknownFields", u"fdoCaseSensitive",
        u"fdoMatchAnywhere", u"fdoExactMatch", u"fdoNullAsEmpty", u"fdoTrimValues", u"fdoDisableControls",
        u"fdoKeepRecord", u"fdoAutoApply", u"fdoInvertFilter", u"fdoMatchAnyField")
using TqvFilterDialogOptions = fmx::TSet<TqvFilterDialogOption, 16>;

// Where the filter goes: the data set's own filter (text or predicate), or its query.
enum class TqvFilterMethodAll : uint8_t { fmaFilterDataSet, fmaQueryModify };
QV_ENUM(TqvFilterMethodAll, u"fmaFilterDataSet", u"fmaQueryModify")

// Whether a data-set filter goes through OnFilterRecord or the Filter property.
enum class TqvFilterTarget : uint8_t { ftFilterEvent, ftFilterProperty };
QV_ENUM(TqvFilterTarget, u"ftFilterEvent", u"ftFilterProperty")

// How filter texts are written.
class TqvFilterPropertyOptions : public fmx::TPersistent {
  QV_CLASS(TqvFilterPropertyOptions, fmx::TPersistent)
  TqvFilterPropertyOptions() = default;
  void Assign(fmx::TPersistent* Source) override;

  TqvFilterTarget FilterTarget = TqvFilterTarget::ftFilterEvent;
  // The LIKE pattern's any-run wildcard; the filter language and SQL take "%".
  String Wildcard = u"%";
  // Field names in [brackets] (SQL: "double quotes"); names that are not plain identifiers are
  // quoted always.
  bool QuoteFieldNames = true;
  // Starts-with conditions as LIKE 'x%'; otherwise as = 'x*' (the filter's partial compare).
  bool UseLike = true;
  // The data set's own Filter text, as it was when the dialog first applied, is kept and
  // joined with AND; otherwise the conditions replace it while they apply.
  bool KeepOwnFilter = false;
};

// One condition.
class TqvFieldInfo : public fmx::TObject {
  QV_CLASS(TqvFieldInfo, fmx::TObject)
  TqvFieldInfo() = default;
  TqvFieldInfo(const String& AFieldName, const String& ADisplayLabel, bool AMatchAnywhere, const String& AValue,
               const String& ADisplayValue, const String& ADescription, bool ACaseSensitive, bool ANonMatching)
      : FieldName(AFieldName),
        DisplayLabel(ADisplayLabel),
        MatchAnywhere(AMatchAnywhere),
        Value(AValue),
        DisplayValue(ADisplayValue),
        Description(ADescription),
        CaseSensitive(ACaseSensitive),
        NonMatching(ANonMatching) {}
  String FieldName;
  String DisplayLabel;
  bool MatchAnywhere = false;  // text fields: anywhere in the value, else at its start
  String Value;                // the value as text; converted to the field's type for non-text fields
  String DisplayValue;         // the value as shown to the user (empty: Value)
  String Description;          // the condition as a list of conditions shows it
  bool CaseSensitive = false;
  bool NonMatching = false;  // the records that fail the condition pass ("not this value")
};

using TqvFieldInfoList = fmx::TObjectList<TqvFieldInfo>;

class TqvFilterDialog : public fmx::TFmxObject {
  QV_CLASS(TqvFilterDialog, fmx::TFmxObject)
  explicit TqvFilterDialog(fmx::TComponent* AOwner);
  ~TqvFilterDialog() override;
  void BeforeDestruction() override;

  fmx::TDataSource* GetDataSource() const { return FDataSource; }
  // A new data source gives back to the previous data set the filter it had.
  void SetDataSource(fmx::TDataSource* Value);
  fmx::TDataSet* DataSet() const;

  TqvFieldInfoList* Conditions() const { return FConditions.Get(); }
  TqvFilterPropertyOptions* FilterPropertyOptions() const { return FOptionsObj.Get(); }
  TqvFilterJoin ConditionJoin = TqvFilterJoin::fjAll;
  TqvFilterDialogOptions Options;
  // The data set's published text property that takes a server-side WHERE clause; empty: none.
  String ServerFilterProperty;
  TqvFilterMethodAll FilterMethod() const { return FFilterMethod; }
  void SetFilterMethod(TqvFilterMethodAll Value) { FFilterMethod = Value; }

  // Empties the list of conditions (the filter applied stays until ApplyFilter).
  void ClearFilter();
  // Appends a condition (the list owns it); applies at once under fdoAutoApply.
  void AddCondition(TqvFieldInfo* Info);
  // Applies the conditions; with none (or none taking part) the data set gets back its own
  // filter. Without a data set nothing happens.
  void ApplyFilter();
  // Removes the dialog's filter from the data set and empties the conditions.
  void RemoveFilter();

  // What the last ApplyFilter did.
  enum class TApplied { None, Own, FilterText, Predicate, ServerFilter, Query };
  TApplied LastApplied() const { return FLastApplied; }
  // The filter text, WHERE clause or query the last ApplyFilter set (empty otherwise).
  String AppliedText() const { return FAppliedText; }

  // The conditions as filter-language text; False when they cannot be written exactly (the
  // predicate then filters). Exposed for tests and callers that show the filter.
  bool BuildFilterText(String& Text) const;
  // The conditions as an SQL WHERE condition (without "WHERE"). With FoldCase, texts compared
  // without regard to case go through the connection's qv_casefold (full Unicode case folding)
  // instead of UPPER and LIKE, which fold ASCII letters only.
  bool BuildSQLCondition(String& Text, bool FoldCase = false) const;
  // Whether the data set's current record passes the conditions.
  bool RecordMatches() const;

 protected:
  void Notification(fmx::TComponent* AComponent, fmx::TOperation Operation) override;

 private:
  struct TCompiled;
  struct TPlan;
  std::shared_ptr<const TPlan> Compile() const;
  enum class THandler { Own, None, Ours };
  void SetHandler(fmx::TDataSet* DS, THandler Which, const std::shared_ptr<const TPlan>& Plan);
  void RestoreOwn(bool Forget);
  void UndoQuery(fmx::TDataSet* DS);
  void UndoServerFilter(fmx::TDataSet* DS);
  void CaptureOwn(fmx::TDataSet* DS);

  fmx::TComponentRef<fmx::TDataSource> FDataSource{this};
  fmx::TOwned<TqvFieldInfoList> FConditions;
  fmx::TOwned<TqvFilterPropertyOptions> FOptionsObj;
  TqvFilterMethodAll FFilterMethod = TqvFilterMethodAll::fmaFilterDataSet;
  TApplied FLastApplied = TApplied::None;
  String FAppliedText;

  // The data set's own filter, as it was when the dialog took it over.
  fmx::TComponentRef<fmx::TDataSet> FOwnDataSet{this};
  bool FOwnCaptured = false;
  String FOwnFilter;
  bool FOwnFiltered = false;
  fmx::TFilterRecordEvent FOwnOnFilterRecord;
  THandler FHandler = THandler::Own;
  String FOwnSQL;
  bool FQueryModified = false;
  bool FServerFiltered = false;
};

// Writes Value as a quoted literal of the filter language and SQL: in apostrophes, each
// apostrophe doubled.
String qvQuoteFilterValue(const String& Value);
// Escapes Value for a LIKE pattern with the escape character "\": "\", "%", "_" and the
// characters of Wildcard get a "\" before them. NeedsEscape tells whether any did.
String qvEscapeLikeValue(const String& Value, const String& Wildcard, bool& NeedsEscape);

}  // namespace qv
