// The application-level manager of the pack's controls: one application-wide instance
// (qvGlobalManager, owned by the application object) and one per form that connects its own.
// It carries the two-digit-year window of date edits, the filter dialog's texts, how edits show
// an invalid value, the validation events and the wait-dialog text. Class-level state and
// services need no instance: the grid registry (which layout grid shows which data set), the
// table of connected per-form managers, form closing on a touch device, style-book switching,
// opening a form behind the wait dialog, and the platform services (unique identifiers, the
// wait dialog, the e-mail intent).
//
// Sources: qvManager.cpp (manager, registries, unit), qvManagerSettings.cpp (settings classes),
// qvManagerForms.cpp (closing forms, style books, opening forms), qvManagerServices.cpp
// (identifiers and the wait dialog), qvManagerEmail.cpp (the e-mail intent).
#pragma once

#include <map>

#include "foundation/qvTypes.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Forms.h"

namespace fmx {
class TCustomLinkControlToField;
class TEffect;
class TAnimation;
class TStyleBook;
}  // namespace fmx

namespace qv {

class TqvActivityDialog;
class TqvManager;

// The unit: creates the grid registry, the table of connected managers and the application-wide
// manager; its end frees them and drops the wait dialog and the saved idle handler.
fmx::TUnit& Unit_qvManager();

// The application-wide manager (owned by the application object); nil once it is freed.
extern TqvManager* qvGlobalManager;

// Makes the application-wide manager, owned by the application object.
void InitMainIntl();

// ---------------------------------------------------------------------------------------------
// Settings.

// The start of the hundred-year window into which two-digit years are placed.
class TqvVellorinControlsManager : public TPersistent {
  QV_CLASS(TqvVellorinControlsManager, TPersistent)
  TqvVellorinControlsManager() = default;
  int32_t DefaultEpoch() const { return FDefaultEpoch; }
  void SetDefaultEpoch(int32_t Value) { FDefaultEpoch = Value; }
  void Assign(TPersistent* Source) override;

 private:
  int32_t FDefaultEpoch = 1950;
};

// The effect and the animation an edit applies while its value is invalid. Both are references
// to components of a form; the manager that holds these settings forgets a reference when its
// component is freed.
class TqvEffectAnimation : public TPersistent {
  QV_CLASS(TqvEffectAnimation, TPersistent)
  TqvEffectAnimation() = default;
  fmx::TEffect* Effect() const { return FEffect; }
  void SetEffect(fmx::TEffect* Value);
  fmx::TAnimation* Animation() const { return FAnimation; }
  void SetAnimation(fmx::TAnimation* Value);
  void Assign(TPersistent* Source) override;

 private:
  void Watch(TComponent* Old, TComponent* New);
  fmx::TEffect* FEffect = nullptr;
  fmx::TAnimation* FAnimation = nullptr;
  fmx::TOwned<fmx::TFreeWatcher> FWatch;  // forgets the effect or the animation as it is freed
};

// The manager's validation-feedback settings; the namesake enumeration of the kinds of feedback
// is qv::qvTypes::TqvValidationFeedback.
namespace qvManager {

class TqvValidationFeedback : public TPersistent {
  QV_CLASS(TqvValidationFeedback, TPersistent)
  TqvValidationFeedback();
  ~TqvValidationFeedback() override;
  TAlphaColor ErrorForeColor() const { return FErrorForeColor; }
  void SetErrorForeColor(TAlphaColor Value) { FErrorForeColor = Value; }
  TAlphaColor ErrorBackColor() const { return FErrorBackColor; }
  void SetErrorBackColor(TAlphaColor Value) { FErrorBackColor = Value; }
  TqvEffectAnimation* IsInvalidEffectAnimation() const { return FIsInvalid; }
  const String& CancelChangesPrompt() const { return FCancelChangesPrompt; }
  void SetCancelChangesPrompt(const String& Value) { FCancelChangesPrompt = Value; }
  void Assign(TPersistent* Source) override;

 private:
  TAlphaColor FErrorForeColor = 0xFF000000;
  TAlphaColor FErrorBackColor = 0xFFF5F5DC;
  fmx::TOwned<TqvEffectAnimation> FIsInvalid;
  String FCancelChangesPrompt;
};

}  // namespace qvManager

// The captions and hints of the filter dialog (read by the filter dialog). A fresh object holds
// empty texts; the manager fills in the English ones.
#define QV_INTL_TEXT(Name)                       \
 public:                                         \
  const String& Name() const { return F##Name; } \
  void Set##Name(const String& Value) { F##Name = Value; }

class TqvFilterDialogIntl : public TPersistent {
  QV_CLASS(TqvFilterDialogIntl, TPersistent)
  TqvFilterDialogIntl() = default;
  void Assign(TPersistent* Source) override;
  // Every text property, in published order, with its getter and setter (for tests and Assign).
  struct TText {
    const char16_t* Name;
    String TqvFilterDialogIntl::*Field;
  };
  static const std::vector<TText>& Texts();

  QV_INTL_TEXT(UserMessageNoCriteria)
  QV_INTL_TEXT(BtnViewSummary)
  QV_INTL_TEXT(BtnViewSummaryHint)
  QV_INTL_TEXT(BtnNewSearch)
  QV_INTL_TEXT(BtnNewSearchHint)
  QV_INTL_TEXT(FieldOrderLabel)
  QV_INTL_TEXT(FieldOrderHint)
  QV_INTL_TEXT(AlphabeticLabel)
  QV_INTL_TEXT(LogicalLabel)
  QV_INTL_TEXT(AllFieldsLabel)
  QV_INTL_TEXT(SearchedFieldsLabel)
  QV_INTL_TEXT(StartingRangeLabel)
  QV_INTL_TEXT(EndingRangeLabel)
  QV_INTL_TEXT(StartingRangeHint)
  QV_INTL_TEXT(EndingRangeHint)
  QV_INTL_TEXT(BtnClearMin)
  QV_INTL_TEXT(BtnClearMax)
  QV_INTL_TEXT(BtnClearFilterValue)
  QV_INTL_TEXT(BtnClearMinHint)
  QV_INTL_TEXT(BtnClearMaxHint)
  QV_INTL_TEXT(BtnClearFilterValueHint)
  QV_INTL_TEXT(ByValueLabel)
  QV_INTL_TEXT(ByRangeLabel)
  QV_INTL_TEXT(FieldValueLabel)
  QV_INTL_TEXT(FieldValueHint)
  QV_INTL_TEXT(SearchTypeLabel)
  QV_INTL_TEXT(SearchTypeHint)
  QV_INTL_TEXT(MatchExactLabel)
  QV_INTL_TEXT(MatchStartLabel)
  QV_INTL_TEXT(MatchAnyLabel)
  QV_INTL_TEXT(CaseSensitiveLabel)
  QV_INTL_TEXT(CaseSensitiveHint)
  QV_INTL_TEXT(NonMatchingLabel)
  QV_INTL_TEXT(NonMatchingHint)
  QV_INTL_TEXT(SummaryFieldLabel)
  QV_INTL_TEXT(SummarySearchLabel)
  QV_INTL_TEXT(SummaryValueLabel)
  QV_INTL_TEXT(SummaryCaption)
  QV_INTL_TEXT(FieldsLabel)
  QV_INTL_TEXT(ValueRangeTabHint)
  QV_INTL_TEXT(AllSearchedTabHint)
  QV_INTL_TEXT(ViewSummaryNotText)

 private:
  String FUserMessageNoCriteria, FBtnViewSummary, FBtnViewSummaryHint, FViewSummaryNotText, FBtnNewSearch,
      FBtnNewSearchHint, FFieldOrderLabel, FFieldOrderHint, FAlphabeticLabel, FLogicalLabel, FAllFieldsLabel,
      FSearchedFieldsLabel, FStartingRangeLabel, FEndingRangeLabel, FStartingRangeHint, FEndingRangeHint, FBtnClearMin,
      FBtnClearMax, FBtnClearFilterValue, FBtnClearMinHint, FBtnClearMaxHint, FBtnClearFilterValueHint, FByValueLabel,
      FByRangeLabel, FFieldValueLabel, FFieldValueHint, FSearchTypeLabel, FSearchTypeHint, FMatchExactLabel,
      FMatchStartLabel, FMatchAnyLabel, FCaseSensitiveLabel, FCaseSensitiveHint, FNonMatchingLabel, FNonMatchingHint,
      FSummaryFieldLabel, FSummarySearchLabel, FSummaryValueLabel, FSummaryCaption, FFieldsLabel, FValueRangeTabHint,
      FAllSearchedTabHint;
};

#undef QV_INTL_TEXT

// ---------------------------------------------------------------------------------------------
// Events of the manager.
using TqvValidationError = std::function<void(TObject* Sender, TComponent* LinkField, String& Msg, bool& DoDefault)>;
using TqvValidationUpdateDisplay =
    std::function<void(TObject* Sender, TComponent* LinkControlToField, bool Valid, TStyledControl* Control,
                       const String& Msg, const String& FieldName)>;

// What the manager calls on a layout grid when the order of the data set it shows changed: the
// layout grid reloads its cached record images. The layout grid implements it.
class IqvLayoutGridRefresh : public virtual fmx::IInterface {
 public:
  virtual void RefreshGrid() = 0;
};

// ---------------------------------------------------------------------------------------------
class TqvManager : public TComponent {
  QV_CLASS(TqvManager, TComponent)
  explicit TqvManager(TComponent* AOwner);
  ~TqvManager() override;

  // The informational version text (read-only property VersionVellorin).
  static constexpr const char16_t* VersionText = u"1.0.0";

  TqvVellorinControlsManager* VellorinControlsManager() const { return FVellorinControlsManager; }
  TqvFilterDialogIntl* FilterDialog() const { return FFilterDialog; }
  const String& VersionVellorin() const { return FVersion; }
  bool Connected() const { return FConnected; }
  // True enters the manager as its form's manager (unless its owner is nil or the application
  // object) and marks the application-wide manager connected; False removes the form's entry
  // when it names this manager.
  void SetConnected(bool Value);
  qvManager::TqvValidationFeedback* ValidationFeedback() const { return FValidationFeedback; }
  // Shared by every manager: the wait dialog's text (empty: the built-in "Loading... ").
  String GetWaitDialogMessage() const;
  void SetWaitDialogMessage(const String& Value);

  // Marks the application-wide manager connected.
  void Connect();

  // Fires OnValidationError; unless the handler cleared DoDefault: beeps, then aborts silently
  // for an empty message or raises EInvalidOperation with it.
  virtual void ValidationError(TStyledControl* Component, fmx::TCustomLinkControlToField* LinkField, const String& Msg);
  // Passes the arguments to OnValidationUpdateDisplay.
  virtual void ValidationUpdateDisplay(TStyledControl* Component, fmx::TCustomLinkControlToField* LinkField, bool Valid,
                                       TStyledControl* Control, const String& Msg, const String& FieldName);
  // A handler of the application's OnException: shows a validation error at its control and
  // puts the application's previous handler back; other errors go to ShowException.
  void KestovaExceptionHandler(TObject* Sender, const fmx::Exception& E);

  TqvValidationError OnValidationError;
  TqvValidationUpdateDisplay OnValidationUpdateDisplay;

  // --- class level ---------------------------------------------------------------------------
  // Registers Grid as showing DataSet; a nil DataSet removes Grid's entry. An entry also goes
  // when its grid or its data set is freed.
  static void SetGridControl(TStyledControl* Grid, TComponent* DataSet);
  // Refreshes every registered layout grid that shows DataSet.
  static void RefreshGridsForDataSet(TComponent* DataSet);
  // Closes a form as suits a touch device: with the virtual keyboard up, a request that does not
  // force the close only hides the keyboard. FreeForm releases the form afterwards. True always.
  static bool HandleCloseForm(fmx::TCustomForm* Form, bool ForceClose, bool FreeForm);
  // Switches Form to StyleBook and makes everything on it look its style up again.
  static void SetStyleBook(fmx::TCustomForm* Form, fmx::TStyleBook* StyleBook);
  // Shows the wait dialog, lets it appear, runs the form-creating event and hides the wait dialog
  // at the application's next idle pass. When the event raises, the wait dialog is taken down
  // and the error reaches the caller. The last three arguments change nothing.
  static void OpenForm(const fmx::TNotifyEvent& ACreateOpenFormEvent, TObject* ACreateOpenFormEventObject,
                       TFmxObject* ACallingControl, bool AShowWaitCursor, int32_t WaitTimer);

  // The registries (empty while the unit is not initialized).
  static std::map<TComponent*, TqvManager*> ActiveManagers();
  static std::map<TStyledControl*, TComponent*> GridDataSets();

 protected:
  void Loaded() override;

 private:
  bool OwnerIsForm() const;
  TComponent* FOwner;
  String FVersion;
  bool FConnected = false;
  fmx::TOwned<TqvVellorinControlsManager> FVellorinControlsManager;
  fmx::TOwned<qvManager::TqvValidationFeedback> FValidationFeedback;
  fmx::TOwned<TqvFilterDialogIntl> FFilterDialog;
};

namespace qvManager {
// The manager for the current context: the one connected to the screen's active form, else the
// application-wide one. Call it qvManager::qvManager() (the unit's name qualifies it, as the
// settings class of the same unit is qualified).
TqvManager* qvManager();
}  // namespace qvManager

// ---------------------------------------------------------------------------------------------
// Platform services: class-level only.

// The application folder in which Email looks for the attachment.
enum class TqvEmailLocation : uint8_t { Default, Cache, Files, ExternalDrive };
QV_ENUM(TqvEmailLocation, u"Default", u"Cache", u"Files", u"ExternalDrive")

class TqvPlatformServices : public TObject {
  QV_CLASS(TqvPlatformServices, TObject)
  // The wait dialog's text when neither the caller nor WaitDialogMessage gives one.
  static constexpr const char16_t* LoadingText = u"Loading... ";

  // 1, 2, 3, ... for the life of the process.
  static int32_t GenerateUniqueID();
  static void ShowWaitDialog(bool AutoHide, const String& WaitMessage);
  static void ShowWaitDialog(const String& WaitMessage);
  // Replaces the wait dialog with a fresh one showing WaitMessage (else DefaultWaitDialogMessage,
  // else LoadingText); AutoHide arms the hiding at the next idle pass.
  static void InitializeActivityDialog(bool AutoHide, const String& WaitMessage);
  // Hides and frees the wait dialog; when the auto-hide is armed, the application's idle handler
  // from before is put back.
  static void HideWaitDialog();
  // With a wait dialog: saves the application's idle handler (unless the auto-hide handler is
  // already in place) and installs ApplicationIdleEvent.
  static void EnableAutoHideWaitDialog();
  // The auto-hide idle handler: hides and frees the wait dialog and puts the saved handler back.
  static void ApplicationIdleEvent(TObject* Sender, bool& Done);
  // Starts the device's e-mail composition: Recipient may list several addresses separated by
  // ";" or ","; the attachment (a file of the application's Location folder) is shared with the
  // mail application by a read grant for that file alone. A missing attachment file sends the
  // mail without one. Raises ENotSupportedException off Android.
  static void Email(const String& Recipient, const String& Subject, const String& Content, const String& Attachment,
                    TqvEmailLocation Location);

  // Class-level state.
  static int32_t LastUniqueID;
  static TqvActivityDialog* ActivityDialog;
  static fmx::TIdleEvent OldApplicationIdleEvent;
  static String DefaultWaitDialogMessage;

  // Whether the application's idle handler is the auto-hide one.
  static bool AutoHideArmed();
  // The unit's end: drops the wait dialog, the text and the saved idle handler.
  static void Finalize();
};

}  // namespace qv
