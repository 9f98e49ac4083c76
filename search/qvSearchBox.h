// The search box: an edit that filters or locates the records of its bind source's data set as
// the user types (at once, after a pause, or on its search button), over the fields listed in
// Fields. A filter search hands one condition per enabled field to a filter dialog; a Locate
// search moves to the first record whose first field starts with the text and shows the rest of
// that value as a hint behind the typed text.
//
// Sources: qvSearchBox.cpp (component, style, timing, form-file data), qvSearchBoxSearch.cpp
// (the searches).
#pragma once

#include "platform/bind/BindNavigator.h"
#include "foundation/qvTypes.h"
#include "foundation/qvEdit.h"
#include "search/qvFltDlg.h"
#include "platform/ui/Timers.h"

namespace qv {

enum class TqvSearchMethod : uint8_t {
  sstUseFilterProp,
  sstUseFilterCode,
  sstUseLocate,
  sstTryRemoteFilter,
  sstByQueryModify
};
QV_ENUM(TqvSearchMethod, u"sstUseFilterProp", u"sstUseFilterCode", u"sstUseLocate", u"sstTryRemoteFilter",
        u"sstByQueryModify")
inline constexpr auto sstUseFilterProp = TqvSearchMethod::sstUseFilterProp;
inline constexpr auto sstUseFilterCode = TqvSearchMethod::sstUseFilterCode;
inline constexpr auto sstUseLocate = TqvSearchMethod::sstUseLocate;
inline constexpr auto sstTryRemoteFilter = TqvSearchMethod::sstTryRemoteFilter;
inline constexpr auto sstByQueryModify = TqvSearchMethod::sstByQueryModify;

enum class TqvSearchStyle : uint8_t { sstSearchAsYouType, sstSearchWithDelay, sstSearchWithButton };
QV_ENUM(TqvSearchStyle, u"sstSearchAsYouType", u"sstSearchWithDelay", u"sstSearchWithButton")
inline constexpr auto sstSearchAsYouType = TqvSearchStyle::sstSearchAsYouType;
inline constexpr auto sstSearchWithDelay = TqvSearchStyle::sstSearchWithDelay;
inline constexpr auto sstSearchWithButton = TqvSearchStyle::sstSearchWithButton;

enum class TqvSearchCaseSensitivity : uint8_t { qvcsAutoDetect, qvcsCaseSensitive, qvcsCaseInsensitive };
QV_ENUM(TqvSearchCaseSensitivity, u"qvcsAutoDetect", u"qvcsCaseSensitive", u"qvcsCaseInsensitive")
inline constexpr auto qvcsAutoDetect = TqvSearchCaseSensitivity::qvcsAutoDetect;
inline constexpr auto qvcsCaseSensitive = TqvSearchCaseSensitivity::qvcsCaseSensitive;
inline constexpr auto qvcsCaseInsensitive = TqvSearchCaseSensitivity::qvcsCaseInsensitive;

using TqvAfterPerformSearchEvent = std::function<void(fmx::TObject* Sender, bool Found, const String& MatchValue)>;

class TqvSearchBox : public TqvEdit {
  QV_CLASS(TqvSearchBox, TqvEdit)
  explicit TqvSearchBox(fmx::TComponent* AOwner);
  void BeforeDestruction() override;
  ~TqvSearchBox() override;

  // --- settings -------------------------------------------------------------------------------
  TqvFilterPropertyOptions* FilterPropertyOptions() const { return FFilterPropertyOptions.Get(); }
  void SetFilterPropertyOptions(TqvFilterPropertyOptions* Value) { FFilterPropertyOptions->Assign(Value); }
  bool ShowMatchText() const { return FShowMatchText; }
  void SetShowMatchText(bool Value) { FShowMatchText = Value; }
  // Milliseconds of quiet before a delayed search; 0: 500 for the filter methods, 250 otherwise.
  int SearchDelay() const { return FSearchDelay; }
  void SetSearchDelay(int Value) { FSearchDelay = Value; }
  TqvSearchCaseSensitivity CaseSensitivity() const { return FCaseSensitivity; }
  void SetCaseSensitivity(TqvSearchCaseSensitivity Value) { FCaseSensitivity = Value; }
  TqvSearchBoxFields* Fields() const { return FFields; }
  // The bind source; a search happens only when it is a TCustomBindSourceDB.
  fmx::TBaseLinkingBindSource* GetDataSource() const;
  void SetDataSource(fmx::TBaseLinkingBindSource* Value);
  TqvSearchStyle SearchStyle() const { return FSearchStyle; }
  void SetSearchStyle(TqvSearchStyle Value);
  TqvSearchMethod SearchMethod() const { return FSearchMethod; }
  // A new method takes away the filter the previous one put on the data set.
  void SetSearchMethod(TqvSearchMethod Value);
  TqvAfterPerformSearchEvent OnAfterPerformSearch;

  // A collection of the search box's own, for callers that hand it columns.
  fmx::TCollection* StreamColumns() const { return FStreamColumns.Get(); }
  void SetStreamColumns(fmx::TCollection* Value);

  // --- searching ------------------------------------------------------------------------------
  virtual void DoAfterPerformSearch(bool Found, const String& MatchValue);
  virtual void PerformSearch();
  void PerformSearchEvent(fmx::TObject* Sender) { PerformSearch(); }
  void SearchTimerEvent(fmx::TObject* Sender);
  // Creates the filter dialog on first need.
  void FilterDialogNeeded();
  void Clear();
  bool ContainsSearchButton(fmx::TEditButton*& Button);
  void FindButtonResources();
  void FixContentBounds();
  // The field Locate searches: the first of Fields, else the first field of the data set's
  // current index; empty when there is none.
  String GetSearchField();
  // Shows the search field's current value as the prompt, with an empty text.
  void UpdatePromptTextFromDataSet();
  // Lets the user pick fields to add to Fields; True when confirmed.
  bool ExecuteSelectColumnsDialog(const String& curField, bool insertBefore);

  // --- form-file data "StreamColumns" ---------------------------------------------------------
  void DefineProperties(fmx::TFiler* Filer) override;
  void ReadColumns(fmx::TReader* Reader);
  void WriteColumns(fmx::TWriter* Writer);

  // --- edit hooks -----------------------------------------------------------------------------
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  String GetDefaultStyleLookupName() override;
  void RealignButtonsContainer() override;

  fmx::TComponentRef<TqvFilterDialog> FilterDialog{this};
  fmx::TComponentRef<fmx::TTimer> SearchTimer{this};
  String LastSearchValue;
  Word ProcessingKey = 0;

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  void DoChangeTracking() override;
  void AfterSetText() override;

 private:
  void FilterSearch();
  void LocateSearch();
  // Hands the dialog the current data source and the settings of the search method.
  void ConfigureFilterDialog();
  TqvFieldInfo* BuildCondition(const TqvSearchBoxField* SearchField);
  fmx::TDataSet* SearchDataSet() const;
  void SyncPromptVisible();

  fmx::TComponentRef<fmx::TEditButton> FMagGlass{this};
  fmx::TComponentRef<fmx::TEditButton> FClearButton{this};
  TqvSearchMethod FSearchMethod = sstUseFilterProp;
  fmx::TOwned<TqvFilterPropertyOptions> FFilterPropertyOptions;
  fmx::TOwned<TqvSearchBoxFields> FFields;
  bool AssignedSearchEvent = false;
  TqvSearchStyle FSearchStyle = sstSearchWithDelay;
  fmx::TComponentRef<fmx::TBindNavigatorController> FController{this};
  fmx::TOwned<fmx::TCollection> FStreamColumns;
  fmx::TOwned<TqvSearchBoxCollection> StreamColumnsCollection;
  int FSearchDelay = 0;
  TqvSearchCaseSensitivity FCaseSensitivity = qvcsAutoDetect;
  int InChangeTracking = 0;
  bool FShowMatchText = true;
  String OrigPromptText;
  bool NewApplyStyle = false;
};

// The unit: registers the search box class and counts its initializations.
fmx::TUnit& Unit_qvSearchBox();
int qvSearchBoxUnitInitCount();

}  // namespace qv
