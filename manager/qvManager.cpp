// The manager component, the table of connected per-form managers, the grid registry, the
// accessor qvManager and the unit.
#include "manager/qvManager.h"

#include "platform/bind/BindLinks.h"
#include "foundation/qvCommon.h"
#include "manager/qvActivityDialog.h"
#include "foundation/qvEdit.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Effects.h"

namespace qv {

using namespace fmx;

// Null until InitMainIntl runs in the unit's initialization. It is cleared again by that manager's
// destructor or by the unit's end.
TqvManager* qvGlobalManager = nullptr;

namespace {
// Both hold references only; they exist while the unit is initialized.
TOwned<std::map<TComponent*, TqvManager*>> GActiveManagers;
// Maps each grid to the data set it shows. A grid has one entry, while several grids may share a
// data set.
TOwned<std::map<TStyledControl*, TComponent*>> GGridDataSets;

// Hears of the grids and data sets in the grid registry being freed and drops their entries, so
// that the registry never holds a freed grid, nor a freed data set that a new object could take
// the place of.
TOwned<TFreeWatcher> GGridWatcher;

void DropFromGridRegistry(TComponent* AComponent) {
  // The free watcher may report a component after the unit's end has reset the registry.
  if (!GGridDataSets) return;
  // Both directions count. Freeing a data set shown by two grids removes both entries.
  std::erase_if(*GGridDataSets,
                [AComponent](const auto& Entry) { return Entry.first == AComponent || Entry.second == AComponent; });
}
}  // namespace

QV_REGISTER_CLASS(TqvManager, [](auto& C) {
  C.Prop(u"VellorinControlsManager", &TqvManager::VellorinControlsManager, nullptr);
  C.Prop(u"FilterDialog", &TqvManager::FilterDialog, nullptr);
  C.Prop(u"VersionVellorin", &TqvManager::VersionVellorin, nullptr);
  C.Prop(u"Connected", &TqvManager::Connected, &TqvManager::SetConnected);
  C.Prop(u"ValidationFeedback", &TqvManager::ValidationFeedback, nullptr);
  C.Prop(u"OnValidationUpdateDisplay", &TqvManager::OnValidationUpdateDisplay);
  C.Prop(u"WaitDialogMessage", &TqvManager::GetWaitDialogMessage, &TqvManager::SetWaitDialogMessage).Default(u"");
  C.Public(u"OnValidationError", &TqvManager::OnValidationError);
})

// --- TqvManager --------------------------------------------------------------------------------
TqvManager::TqvManager(TComponent* AOwner) : TComponent(AOwner), FOwner(AOwner), FVersion(VersionText) {
  FVellorinControlsManager.Create();
  FValidationFeedback.Create();
  // The same colors the settings class starts with.
  FValidationFeedback->SetErrorForeColor(0xFF000000);
  FValidationFeedback->SetErrorBackColor(0xFFF5F5DC);
  FFilterDialog.Create();
  TqvFilterDialogIntl* D = FFilterDialog;
  D->SetUserMessageNoCriteria(u"You have not selected any search criteria");
  D->SetBtnViewSummary(u"View Summary");
  D->SetBtnViewSummaryHint(u"View summary of current search criteria");
  D->SetBtnNewSearch(u"New Search");
  D->SetBtnNewSearchHint(u"Start a new search");
  D->SetFieldOrderLabel(u"Field Order");
  D->SetFieldOrderHint(u"Sort field list alphabetically or in their natural logical order");
  D->SetAlphabeticLabel(u"Alphabetically");
  D->SetLogicalLabel(u"Logically");
  D->SetAllFieldsLabel(u"All Fields");
  D->SetSearchedFieldsLabel(u"Searched Fields");
  D->SetStartingRangeLabel(u"Starting Range");
  D->SetEndingRangeLabel(u"Ending Range");
  D->SetStartingRangeHint(u"Enter starting range for field");
  D->SetEndingRangeHint(u"Enter ending range for field");
  D->SetBtnClearMin(u"Clear");
  D->SetBtnClearMax(u"Clear");
  D->SetBtnClearFilterValue(u"Clear");
  D->SetBtnClearMinHint(u"Clear starting range for field");
  D->SetBtnClearMaxHint(u"Clear ending range for field");
  D->SetBtnClearFilterValueHint(u"Clear the current field's search value");
  D->SetByValueLabel(u"Filter By Value");
  D->SetByRangeLabel(u"Filter By Range");
  D->SetFieldValueLabel(u"Field Value");
  D->SetFieldValueHint(u"Enter field's search value");
  D->SetSearchTypeLabel(u"Search Type");
  D->SetSearchTypeHint(u"Specify how the Field Value should be compared");
  D->SetMatchExactLabel(u"Is equal to");
  D->SetMatchStartLabel(u"Starts with");
  D->SetMatchAnyLabel(u"Contains");
  D->SetCaseSensitiveLabel(u"Case Sensitive");
  D->SetCaseSensitiveHint(u"Searching is case-sensitive");
  D->SetNonMatchingLabel(u"Non-matching records");
  D->SetNonMatchingHint(u"Show records that do not match the field value criteria");
  D->SetSummaryFieldLabel(u"Field");
  D->SetSummarySearchLabel(u"Search Type");
  D->SetSummaryValueLabel(u"Value");
  D->SetSummaryCaption(u"");
  D->SetFieldsLabel(u"Fields");
  D->SetValueRangeTabHint(u"Search fields by value or by range");
  D->SetAllSearchedTabHint(u"Show all fields or only currently searched fields");
  D->SetViewSummaryNotText(u"NOT");
}

TqvManager::~TqvManager() {
  // A second manager of the same form may hold the form's entry: only our own entry goes.
  if (OwnerIsForm() && GActiveManagers) {
    auto It = GActiveManagers->find(FOwner);
    if (It != GActiveManagers->end() && It->second == this) GActiveManagers->erase(It);
  }
  // The settings go first, while this is still the global manager.
  FVellorinControlsManager.Reset();
  FValidationFeedback.Reset();
  FFilterDialog.Reset();
  // Only the application-wide manager clears the global pointer; freeing a per-form manager leaves
  // it in place.
  if (qvGlobalManager == this) qvGlobalManager = nullptr;
}

// A nil owner and the application object both count as "not a form", so such managers never enter
// the table.
bool TqvManager::OwnerIsForm() const { return FOwner && !dynamic_cast<TApplication*>(FOwner); }

void TqvManager::Loaded() {
  TComponent::Loaded();
  // After loading, a manager whose Connected is true marks the application-wide manager connected
  // once more.
  if (FConnected) Connect();
}

void TqvManager::Connect() {
  // Writes the field directly instead of calling SetConnected, so the application-wide manager
  // never enters the per-form table through this path.
  if (qvGlobalManager) qvGlobalManager->FConnected = true;
}

void TqvManager::SetConnected(bool Value) {
  FConnected = Value;
  if (Value) {
    // operator[] overwrites, so a second manager of the same form that connects takes over the
    // form's entry.
    if (OwnerIsForm() && GActiveManagers) (*GActiveManagers)[FOwner] = this;
    Connect();
  } else if (OwnerIsForm() && GActiveManagers) {
    auto It = GActiveManagers->find(FOwner);
    // Disconnecting removes the entry only when it names this manager, so it never removes another
    // manager's entry.
    if (It != GActiveManagers->end() && It->second == this) GActiveManagers->erase(It);
  }
}

// The value is static, so setting it through any manager changes it for every one.
String TqvManager::GetWaitDialogMessage() const { return TqvPlatformServices::DefaultWaitDialogMessage; }

void TqvManager::SetWaitDialogMessage(const String& Value) { TqvPlatformServices::DefaultWaitDialogMessage = Value; }

void TqvManager::ValidationError(TStyledControl* Component, TCustomLinkControlToField* LinkField, const String& Msg) {
  // The handler may change Text and clear DoDefault to take over the error completely.
  bool DoDefault = true;
  String Text = Msg;
  if (OnValidationError) OnValidationError(Component, LinkField, Text, DoDefault);
  if (!DoDefault) return;
  Beep();
  // Abort ends the operation without a message, so the throw below is reached only with text.
  if (Text.empty()) Abort();
  throw EInvalidOperation(Text);
}

void TqvManager::ValidationUpdateDisplay(TStyledControl* Component, TCustomLinkControlToField* LinkField, bool Valid,
                                         TStyledControl* Control, const String& Msg, const String& FieldName) {
  if (OnValidationUpdateDisplay) OnValidationUpdateDisplay(Component, LinkField, Valid, Control, Msg, FieldName);
}

void TqvManager::KestovaExceptionHandler(TObject* Sender, const Exception& E) {
  if (auto* V = dynamic_cast<const EqvValidationException*>(&E)) {
    TExceptionEvent Previous = V->origHandle;  // E may not outlive the handler change
    qvShowExceptionError(V->control, V->Message(), V->PromptCancelChanges);
    // Puts back the handler saved in the exception before this one was installed.
    if (Application) Application->OnException = Previous;
  } else if (Application) {
    // For any other error the current handler stays installed.
    Application->ShowException(E);
  }
}

// --- class level -------------------------------------------------------------------------------
void TqvManager::SetGridControl(TStyledControl* Grid, TComponent* DataSet) {
  // Does nothing before the unit's initialization, after its end, or for a nil grid.
  if (!GGridDataSets || !Grid) return;
  if (!DataSet) {
    // Erasing a grid that is not registered changes nothing.
    GGridDataSets->erase(Grid);
    return;
  }
  (*GGridDataSets)[Grid] = DataSet;
  if (GGridWatcher) {
    GGridWatcher->Watch(Grid);
    GGridWatcher->Watch(DataSet);
  }
}

void TqvManager::RefreshGridsForDataSet(TComponent* DataSet) {
  if (!GGridDataSets || !DataSet) return;
  // A refresh may change the registry: collect first, then refresh what is still registered.
  std::vector<TStyledControl*> Grids;
  for (const auto& [Grid, Shown] : *GGridDataSets)
    if (Shown == DataSet && Grid->InheritsFrom(String(u"TqvLayoutGrid"))) Grids.push_back(Grid);
  for (TStyledControl* Grid : Grids) {
    // A refresh may run the unit's end, which frees the registry.
    if (!GGridDataSets) return;
    auto It = GGridDataSets->find(Grid);
    // Skips a grid that an earlier refresh unregistered or moved to another data set.
    if (It == GGridDataSets->end() || It->second != DataSet) continue;
    // A grid that matches by class name but lacks the interface is skipped.
    if (auto* R = dynamic_cast<IqvLayoutGridRefresh*>(Grid)) R->RefreshGrid();
  }
}

std::map<TComponent*, TqvManager*> TqvManager::ActiveManagers() {
  // Returns a copy, so callers cannot change the registry through it.
  return GActiveManagers ? *GActiveManagers : std::map<TComponent*, TqvManager*>();
}

std::map<TStyledControl*, TComponent*> TqvManager::GridDataSets() {
  return GGridDataSets ? *GGridDataSets : std::map<TStyledControl*, TComponent*>();
}

// --- routines ----------------------------------------------------------------------------------
TqvManager* qvManager::qvManager() {
  // Without a screen or an active form, the application-wide manager answers.
  TCommonCustomForm* Form = Screen ? Screen->ActiveForm() : nullptr;
  if (!Form || !GActiveManagers) return qvGlobalManager;
  auto It = GActiveManagers->find(Form);
  // An active form that no manager has connected to also gets the application-wide manager.
  return It != GActiveManagers->end() ? It->second : qvGlobalManager;
}

// The application object owns it and frees it, so the unit's end only clears the pointer.
void InitMainIntl() { qvGlobalManager = Create<TqvManager>(Application); }

QV_UNIT(
    Unit_qvManager, {&Unit_Forms, &Unit_qvActivityDialog},
    [] {
      RegisterClass(TqvManager::StaticClass());
      // The tables exist before InitMainIntl, so the first manager's SetConnected can already
      // reach them.
      GActiveManagers.Create();
      GGridDataSets.Create();
      // Each grid or data set the watcher reports as freed is removed from the registry.
      GGridWatcher.Create()->OnFreed = DropFromGridRegistry;
      // Lets grid refreshes be requested through this hook, which ends up in
      // RefreshGridsForDataSet.
      qvSetRefreshGridsHook(&TqvManager::RefreshGridsForDataSet);
      InitMainIntl();
    },
    [] {
      // Managers freed after this find the table null and skip their removal from it.
      GActiveManagers.Reset();
      GGridDataSets.Reset();
      GGridWatcher.Reset();
      qvSetRefreshGridsHook(nullptr);
      qvGlobalManager = nullptr;  // the application object frees it
      // Drops the wait dialog, its text and the saved idle handler.
      TqvPlatformServices::Finalize();
    })

}  // namespace qv
