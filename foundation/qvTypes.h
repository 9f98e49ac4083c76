// Shared settings types of the pack's controls: the exception of a failed validation, per-control
// style overrides with their change notification, the search-box field lists, validation and
// edit-mask settings, comparers that order child controls for tabbing and layout, touch-tracking
// timing, the base of the inertial calculators, a few plain records, and the access classes that
// reach protected members of platform classes.
#pragma once

#include "platform/bind/BindLinks.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/data/DB.h"
#include "platform/rtl/Generics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InertialMovement.h"

namespace qv {

using fmx::Byte;
using fmx::Cardinal;
using fmx::Char;
using fmx::Integer;
using fmx::Single;
using fmx::String;
using fmx::TAlphaColor;
using fmx::TComponent;
using fmx::TDate;
using fmx::TDateTime;
using fmx::TFmxObject;
using fmx::TFontStyles;
using fmx::TObject;
using fmx::TPersistent;
using fmx::TSet;
using fmx::TStyledControl;
using fmx::Word;

// ---------------------------------------------------------------------------------------------
// Enumerations and sets.
enum class TqvRecordViewItemType : uint8_t { Bound, Unbound, NewLine };
QV_ENUM(TqvRecordViewItemType, u"Bound", u"Unbound", u"NewLine")

enum class TqvSearchBoxFilterMatchType : uint8_t { sbfmtMatchStart, sbfmtMatchAnywhere };
QV_ENUM(TqvSearchBoxFilterMatchType, u"sbfmtMatchStart", u"sbfmtMatchAnywhere")
inline constexpr auto sbfmtMatchStart = TqvSearchBoxFilterMatchType::sbfmtMatchStart;
inline constexpr auto sbfmtMatchAnywhere = TqvSearchBoxFilterMatchType::sbfmtMatchAnywhere;

enum class TqvTouchDragDirection : uint8_t { qvDraggingHorizontal, qvDraggingVertical };
QV_ENUM(TqvTouchDragDirection, u"qvDraggingHorizontal", u"qvDraggingVertical")
inline constexpr auto qvDraggingHorizontal = TqvTouchDragDirection::qvDraggingHorizontal;
inline constexpr auto qvDraggingVertical = TqvTouchDragDirection::qvDraggingVertical;

enum class TqvGetWordOption : uint8_t { qvgwSkipLeadingBlanks, qvgwQuotesAsWords, qvgwStripQuotes, qvgwSpacesInWords };
QV_ENUM(TqvGetWordOption, u"qvgwSkipLeadingBlanks", u"qvgwQuotesAsWords", u"qvgwStripQuotes", u"qvgwSpacesInWords")
using TqvGetWordOptions = TSet<TqvGetWordOption, 8>;
inline constexpr auto qvgwSkipLeadingBlanks = TqvGetWordOption::qvgwSkipLeadingBlanks;
inline constexpr auto qvgwQuotesAsWords = TqvGetWordOption::qvgwQuotesAsWords;
inline constexpr auto qvgwStripQuotes = TqvGetWordOption::qvgwStripQuotes;
inline constexpr auto qvgwSpacesInWords = TqvGetWordOption::qvgwSpacesInWords;

enum class TqvWriteTextOption : uint8_t {
  wtoAmpersandToUnderline,
  wtoEllipsis,
  wtoWordWrap,
  wtoMergeCanvas,
  wtoTransparent,
  wtoCenterVert,
  wtoIsTitle,
  wtoDisableThemes,
  wtoDisabledText
};
QV_ENUM(TqvWriteTextOption, u"wtoAmpersandToUnderline", u"wtoEllipsis", u"wtoWordWrap", u"wtoMergeCanvas",
        u"wtoTransparent", u"wtoCenterVert", u"wtoIsTitle", u"wtoDisableThemes", u"wtoDisabledText")
using TqvWriteTextOptions = TSet<TqvWriteTextOption, 16>;
inline constexpr auto wtoAmpersandToUnderline = TqvWriteTextOption::wtoAmpersandToUnderline;
inline constexpr auto wtoEllipsis = TqvWriteTextOption::wtoEllipsis;
inline constexpr auto wtoWordWrap = TqvWriteTextOption::wtoWordWrap;
inline constexpr auto wtoMergeCanvas = TqvWriteTextOption::wtoMergeCanvas;
inline constexpr auto wtoTransparent = TqvWriteTextOption::wtoTransparent;
inline constexpr auto wtoCenterVert = TqvWriteTextOption::wtoCenterVert;
inline constexpr auto wtoIsTitle = TqvWriteTextOption::wtoIsTitle;
inline constexpr auto wtoDisableThemes = TqvWriteTextOption::wtoDisableThemes;
inline constexpr auto wtoDisabledText = TqvWriteTextOption::wtoDisabledText;

enum class TqvEditAlignment : uint8_t { eaLeftAlignEditing, eaRightAlignEditing };
QV_ENUM(TqvEditAlignment, u"eaLeftAlignEditing", u"eaRightAlignEditing")
inline constexpr auto eaLeftAlignEditing = TqvEditAlignment::eaLeftAlignEditing;
inline constexpr auto eaRightAlignEditing = TqvEditAlignment::eaRightAlignEditing;

// What an edit in a grid cell says should happen to a key the grid asks about.
enum class TqvGridKeyAction : uint8_t { gkaSendkeytogrid, gkaIgnorekey, gkaKeepkey };
QV_ENUM(TqvGridKeyAction, u"gkaSendkeytogrid", u"gkaIgnorekey", u"gkaKeepkey")
inline constexpr auto gkaSendkeytogrid = TqvGridKeyAction::gkaSendkeytogrid;
inline constexpr auto gkaIgnorekey = TqvGridKeyAction::gkaIgnorekey;
inline constexpr auto gkaKeepkey = TqvGridKeyAction::gkaKeepkey;

enum class TqvGridTouchTracking : uint8_t { ottDefaultTracking, ottUseTouchTracking, ottDisableTouchTracking };
QV_ENUM(TqvGridTouchTracking, u"ottDefaultTracking", u"ottUseTouchTracking", u"ottDisableTouchTracking")
inline constexpr auto ottDefaultTracking = TqvGridTouchTracking::ottDefaultTracking;
inline constexpr auto ottUseTouchTracking = TqvGridTouchTracking::ottUseTouchTracking;
inline constexpr auto ottDisableTouchTracking = TqvGridTouchTracking::ottDisableTouchTracking;

enum class TqvOnFilterOption : uint8_t { ofoEnabled, ofoShowHourGlass, ofoCancelOnEscape };
QV_ENUM(TqvOnFilterOption, u"ofoEnabled", u"ofoShowHourGlass", u"ofoCancelOnEscape")
using TqvOnFilterOptions = TSet<TqvOnFilterOption, 8>;
inline constexpr auto ofoEnabled = TqvOnFilterOption::ofoEnabled;
inline constexpr auto ofoShowHourGlass = TqvOnFilterOption::ofoShowHourGlass;
inline constexpr auto ofoCancelOnEscape = TqvOnFilterOption::ofoCancelOnEscape;

// The kinds of validation feedback. The manager declares a settings class of the same name in
// its own namespace (qv::qvManager); write both qualified.
namespace qvTypes {
enum class TqvValidationFeedback : uint8_t {
  qvvfNone,
  qvvfColors,
  qvvfColorsAsYouType,
  qvvfEffects,
  qvvfEffectsAsYouType,
  qvvfColorsAndEffects,
  qvvfColorsAndEffectsAsYouType
};
QV_ENUM(TqvValidationFeedback, u"qvvfNone", u"qvvfColors", u"qvvfColorsAsYouType", u"qvvfEffects",
        u"qvvfEffectsAsYouType", u"qvvfColorsAndEffects", u"qvvfColorsAndEffectsAsYouType")
inline constexpr auto qvvfNone = TqvValidationFeedback::qvvfNone;
inline constexpr auto qvvfColors = TqvValidationFeedback::qvvfColors;
inline constexpr auto qvvfColorsAsYouType = TqvValidationFeedback::qvvfColorsAsYouType;
inline constexpr auto qvvfEffects = TqvValidationFeedback::qvvfEffects;
inline constexpr auto qvvfEffectsAsYouType = TqvValidationFeedback::qvvfEffectsAsYouType;
inline constexpr auto qvvfColorsAndEffects = TqvValidationFeedback::qvvfColorsAndEffects;
inline constexpr auto qvvfColorsAndEffectsAsYouType = TqvValidationFeedback::qvvfColorsAndEffectsAsYouType;
}  // namespace qvTypes

enum class TqvDisplayControlType : uint8_t {
  gdctAsDefault,
  gdctButton,
  gdctCheckbox,
  gdctCombo,
  gdctDateTime,
  gdctImage,
  gdctLookupCombo,
  gdctMemo,
  gdctSwitch,
  gdctCustomControl
};
QV_ENUM(TqvDisplayControlType, u"gdctAsDefault", u"gdctButton", u"gdctCheckbox", u"gdctCombo", u"gdctDateTime",
        u"gdctImage", u"gdctLookupCombo", u"gdctMemo", u"gdctSwitch", u"gdctCustomControl")
inline constexpr auto gdctAsDefault = TqvDisplayControlType::gdctAsDefault;
inline constexpr auto gdctButton = TqvDisplayControlType::gdctButton;
inline constexpr auto gdctCheckbox = TqvDisplayControlType::gdctCheckbox;
inline constexpr auto gdctCombo = TqvDisplayControlType::gdctCombo;
inline constexpr auto gdctDateTime = TqvDisplayControlType::gdctDateTime;
inline constexpr auto gdctImage = TqvDisplayControlType::gdctImage;
inline constexpr auto gdctLookupCombo = TqvDisplayControlType::gdctLookupCombo;
inline constexpr auto gdctMemo = TqvDisplayControlType::gdctMemo;
inline constexpr auto gdctSwitch = TqvDisplayControlType::gdctSwitch;
inline constexpr auto gdctCustomControl = TqvDisplayControlType::gdctCustomControl;

// Named simple types: the font family (so that design tools can offer a font list) and the row
// heights of the data grid.
using TqvFontName = String;
using TqvIntegerShowDefault = int32_t;

// ---------------------------------------------------------------------------------------------
// Method types.
using TqvCallMethod = std::function<void()>;
using TqvGetValueStringMethod = std::function<String()>;
using TqvGetValueDateMethod = std::function<TDate()>;
using TqvGetValueCardinalMethod = std::function<Cardinal()>;
using TqvDataSetFilterEvent = std::function<void(fmx::TDataSet* Table, bool& Accept)>;
using TqvDataScrolledEvent = std::function<void(TObject* Sender, int32_t Distance)>;
using TqvFilterFieldMethod = std::function<fmx::TParam*(const String& AFieldName)>;

// ---------------------------------------------------------------------------------------------
// Interfaces.
class TqvOverrideStyleSettings;

// Implemented by a component that owns override settings: re-applies the overrides of the
// sending settings object to itself.
class IqvOverrideStyleSettings : public virtual fmx::IInterface {
 public:
  static constexpr const char* IID = "{4057336D-097C-4CD6-B0AC-17CBF61DE721}";
  virtual void UpdateControlFromOverrides(TObject* Sender) = 0;
};

// Marks the pack's data grids; nothing in the system queries it.
class IqvDataGridControl : public virtual fmx::IInterface {
 public:
  static constexpr const char* IID = "{9D7A04F5-6BDF-41E8-BA9F-56FD6BB40063}";
};

// ---------------------------------------------------------------------------------------------
// The exception that the pack's edit controls raise when a value fails validation.
class EqvValidationException : public fmx::Exception {
 public:
  EqvValidationException(bool APromptCancelChanges, const String& Msg, TStyledControl* AControl,
                         fmx::TExceptionEvent AOrig)
      : fmx::Exception(Msg),
        PromptCancelChanges(APromptCancelChanges),
        control(AControl),
        origHandle(std::move(AOrig)) {}
  const char* ClassName() const override { return "EqvValidationException"; }
  bool InheritsFrom(const char* N) const override {
    return std::string_view(N) == "EqvValidationException" || fmx::Exception::InheritsFrom(N);
  }

  bool PromptCancelChanges;         // whether the handler offers to cancel the changes
  bool CancelAndExit = false;       // left for the raiser or the handler
  TStyledControl* control;          // the control whose value failed (not owned)
  fmx::TExceptionEvent origHandle;  // the application's handler before the raiser's, to put back
};

// ---------------------------------------------------------------------------------------------
// Per-control overrides of the style's colours and font. Zero colours, an empty family, a zero
// size and an empty style mean "no override". A changed value is stored and then reported to
// the related component through IqvOverrideStyleSettings (a related component without it makes
// the setter raise EIntfCastError after storing).
class TqvOverrideStyleSettings : public TPersistent {
  QV_CLASS(TqvOverrideStyleSettings, TPersistent)
  explicit TqvOverrideStyleSettings(TComponent* AOwner);

  TAlphaColor BackColor() const { return FBackColor; }
  void SetBackColor(TAlphaColor Value);
  TAlphaColor FontColor() const { return FFontColor; }
  void SetFontColor(TAlphaColor Value);
  const TqvFontName& FontFamily() const { return FFontFamily; }
  void SetFontFamily(const TqvFontName& Value);
  Single FontSize() const { return FFontSize; }
  void SetFontSize(Single Value);
  TFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(TFontStyles Value);
  bool StoreFontFamily() const { return !FFontFamily.empty(); }

  // The component told of changes (not owned; nil: nobody is told).
  TComponent* RelatedComponent;

 protected:
  // Copies the five base overrides into another override settings object, without telling its
  // related component; any other destination is ignored.
  void AssignTo(TPersistent* Dest) override;
  // Tells the related component that this object changed.
  void NotifyRelated();

  TAlphaColor FBackColor = 0;
  TAlphaColor FFontColor = 0;
  TqvFontName FFontFamily;
  Single FFontSize = 0;
  TFontStyles FFontStyle;
};

class TqvOverrideTitleStyleSettings : public TqvOverrideStyleSettings {
  QV_CLASS(TqvOverrideTitleStyleSettings, TqvOverrideStyleSettings)
  explicit TqvOverrideTitleStyleSettings(TComponent* AOwner) : TqvOverrideStyleSettings(AOwner) {}
  TAlphaColor IconColor() const { return FIconColor; }
  void SetIconColor(TAlphaColor Value);

 protected:
  TAlphaColor FIconColor = 0;
};

class TqvOverrideDataStyleSettings : public TqvOverrideStyleSettings {
  QV_CLASS(TqvOverrideDataStyleSettings, TqvOverrideStyleSettings)
  explicit TqvOverrideDataStyleSettings(TComponent* AOwner) : TqvOverrideStyleSettings(AOwner) {}
  TAlphaColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TAlphaColor Value);
  TAlphaColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TAlphaColor Value);

 protected:
  TAlphaColor FFixedColor = 0;
  TAlphaColor FSelectionColor = 0;
};

// The colour of a grid's indicator arrow (not a style override: no fonts, no AssignTo).
class TqvOverrideIndicatorSettings : public TPersistent {
  QV_CLASS(TqvOverrideIndicatorSettings, TPersistent)
  explicit TqvOverrideIndicatorSettings(TComponent* AOwner) : RelatedComponent(AOwner) {}
  TAlphaColor ArrowColor() const { return FArrowColor; }
  void SetArrowColor(TAlphaColor Value);

  TComponent* RelatedComponent;  // told of changes; not owned

 private:
  TAlphaColor FArrowColor = 0;
};

// ---------------------------------------------------------------------------------------------
// Search-box fields.
class TqvSearchBoxField : public TFmxObject {
  QV_CLASS(TqvSearchBoxField, TFmxObject)
  // Enabled, matching from the start of the field's text.
  explicit TqvSearchBoxField(TComponent* AOwner) : TFmxObject(AOwner) {}
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value) { FFieldName = Value; }
  TqvSearchBoxFilterMatchType FilterMatchType() const { return FFilterMatchType; }
  void SetFilterMatchType(TqvSearchBoxFilterMatchType Value) { FFilterMatchType = Value; }
  // The published TagString is the object's own (TFmxObject::TagString).

 private:
  bool FEnabled = true;
  String FFieldName;
  TqvSearchBoxFilterMatchType FFilterMatchType = sbfmtMatchStart;
};

// The fields a search box searches; frees its fields when they are removed or it is freed.
class TqvSearchBoxFields : public fmx::TObjectList<TqvSearchBoxField> {
  QV_CLASS(TqvSearchBoxFields, fmx::TObjectList<TqvSearchBoxField>)
  TqvSearchBoxFields() : fmx::TObjectList<TqvSearchBoxField>(true) {}
  // The first field whose name equals AFieldName ignoring ASCII case (a..z only); nil when none.
  TqvSearchBoxField* FindColumn(const String& AFieldName) const;
};

class TqvSearchBoxCollectionItem : public fmx::TCollectionItem {
  QV_CLASS(TqvSearchBoxCollectionItem, fmx::TCollectionItem)
  explicit TqvSearchBoxCollectionItem(fmx::TCollection* ACollection) : fmx::TCollectionItem(ACollection) {}
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value) { FFieldName = Value; }
  TqvSearchBoxFilterMatchType FilterMatchType() const { return FFilterMatchType; }
  void SetFilterMatchType(TqvSearchBoxFilterMatchType Value) { FFilterMatchType = Value; }

 private:
  String FFieldName;
  TqvSearchBoxFilterMatchType FFilterMatchType = sbfmtMatchStart;
};

// The streamed form of a search box's fields (its "StreamColumns" data).
class TqvSearchBoxCollection : public fmx::TCollection {
  QV_CLASS(TqvSearchBoxCollection, fmx::TCollection)
  TqvSearchBoxCollection() : fmx::TCollection(TqvSearchBoxCollectionItem::StaticClass()) {}
  TComponent* SearchBox = nullptr;  // the search box streaming through it; not owned
};

// ---------------------------------------------------------------------------------------------
// Validation and edit masks.
class TqvValidationOptions : public TPersistent {
  QV_CLASS(TqvValidationOptions, TPersistent)
  // The value of ValidationFeedback at creation, which is also its declared default, so that a
  // stored value survives a save and a reload.
  static constexpr qvTypes::TqvValidationFeedback DefaultValidationFeedback = qvTypes::qvvfColorsAndEffects;
  // The owner is not kept.
  explicit TqvValidationOptions(TComponent* Owner) {}
  // Copies the three settings from other validation options; anything else raises the
  // platform's assignment error.
  void Assign(TPersistent* Source) override;
  bool AllowInvalidExit() const { return FAllowInvalidExit; }
  void SetAllowInvalidExit(bool Value) { FAllowInvalidExit = Value; }
  bool AsYouType() const { return FAsYouType; }
  void SetAsYouType(bool Value) { FAsYouType = Value; }
  qvTypes::TqvValidationFeedback ValidationFeedback() const { return FValidationFeedback; }
  void SetValidationFeedback(qvTypes::TqvValidationFeedback Value) { FValidationFeedback = Value; }

 private:
  bool FAllowInvalidExit = false;
  bool FAsYouType = true;
  qvTypes::TqvValidationFeedback FValidationFeedback = DefaultValidationFeedback;
};

// A regular-expression edit mask.
class TqvRegexMask : public TPersistent {
  QV_CLASS(TqvRegexMask, TPersistent)
  explicit TqvRegexMask(TComponent* Owner) : RelatedComponent(Owner) {}
  void Assign(TPersistent* Source) override;
  // Nothing set: no mask, case sensitive, no error message.
  bool IsDefault() const;
  const String& Mask() const { return FMask; }
  void SetMask(const String& Value) { FMask = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  const String& ErrorMessage() const { return FErrorMessage; }
  void SetErrorMessage(const String& Value) { FErrorMessage = Value; }
  TComponent* RelatedComponent;  // the owner given at creation; not owned

 private:
  String FMask;
  bool FCaseSensitive = true;
  String FErrorMessage;
};

// A picture edit mask.
class TqvPicture : public TPersistent {
  QV_CLASS(TqvPicture, TPersistent)
  explicit TqvPicture(TComponent* Owner) : RelatedComponent(Owner) {}
  void Assign(TPersistent* Source) override;
  // Nothing set: no mask, auto-fill on, no error message.
  bool IsDefault() const;
  String GetPictureMask() const { return FPictureMask; }
  void SetPictureMask(const String& Value) { FPictureMask = Value; }
  bool GetAutoFill() const { return FAutoFill; }
  void SetAutoFill(bool Value) { FAutoFill = Value; }
  const String& ErrorMessage() const { return FErrorMessage; }
  void SetErrorMessage(const String& Value) { FErrorMessage = Value; }
  TComponent* RelatedComponent;  // the owner given at creation; not owned

 private:
  String FPictureMask;
  bool FAutoFill = true;
  String FErrorMessage;
};

// ---------------------------------------------------------------------------------------------
// Comparers of objects of the tree: styled controls first (in the comparer's order), all other
// objects after them and equal among themselves. Hand a new instance to TList::Sort.
class TqvTabComparer : public fmx::TComparer<TFmxObject*> {
  QV_CLASS(TqvTabComparer, fmx::TComparer<TFmxObject*>)
  // By tab order.
  int Compare(TFmxObject* const& Left, TFmxObject* const& Right) override;
};

class TqvTabComparerYX : public fmx::TComparer<TFmxObject*> {
  QV_CLASS(TqvTabComparerYX, fmx::TComparer<TFmxObject*>)
  // By Position.Y, then Position.X, compared exactly.
  int Compare(TFmxObject* const& Left, TFmxObject* const& Right) override;
};

class TqvTabComparerXY : public fmx::TComparer<TFmxObject*> {
  QV_CLASS(TqvTabComparerXY, fmx::TComparer<TFmxObject*>)
  // By Position.X, then Position.Y, compared exactly.
  int Compare(TFmxObject* const& Left, TFmxObject* const& Right) override;
};

// ---------------------------------------------------------------------------------------------
// Touch tracking and inertia.

// Timing of the layout grid's own touch tracking; a new object holds the declared defaults.
class TqvGridTouchTrackingAttributes : public TPersistent {
  QV_CLASS(TqvGridTouchTrackingAttributes, TPersistent)
  TqvGridTouchTrackingAttributes() = default;
  static constexpr int32_t DefaultPhysicsProcessingInterval = 25;
  static constexpr int32_t DefaultTransitionTimerInterval = 16;
  static constexpr int32_t DefaultScrollThreshold = 15;
  int32_t PhysicsProcessingInterval() const { return FPhysicsProcessingInterval; }
  void SetPhysicsProcessingInterval(int32_t Value) { FPhysicsProcessingInterval = Value; }
  int32_t TransitionTimerInterval() const { return FTransitionTimerInterval; }
  void SetTransitionTimerInterval(int32_t Value) { FTransitionTimerInterval = Value; }
  int32_t ScrollThresholdBeforeDrag() const { return FScrollThreshold; }
  void SetScrollThresholdBeforeDrag(int32_t Value) { FScrollThreshold = Value; }

 private:
  int32_t FPhysicsProcessingInterval = DefaultPhysicsProcessingInterval;
  int32_t FTransitionTimerInterval = DefaultTransitionTimerInterval;
  int32_t FScrollThreshold = DefaultScrollThreshold;
};

// The base of the pack's inertial calculators; the physics are the platform's.
class TqvAniCalculations : public fmx::TAniCalculations {
  QV_CLASS(TqvAniCalculations, fmx::TAniCalculations)
  explicit TqvAniCalculations(TPersistent* AOwner = nullptr) : fmx::TAniCalculations(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// Plain records.
class TqvFieldProperties : public TObject {
  QV_CLASS(TqvFieldProperties, TObject)
  String FieldName;
  String DisplayLabel;
  int32_t DisplayWidth = 0;
};

class TqvFormPosition : public TPersistent {
  QV_CLASS(TqvFormPosition, TPersistent)
  int32_t Left() const { return FLeft; }
  void SetLeft(int32_t Value) { FLeft = Value; }
  int32_t Top() const { return FTop; }
  void SetTop(int32_t Value) { FTop = Value; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t Value) { FHeight = Value; }

 private:
  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
};

// ---------------------------------------------------------------------------------------------
// Access classes: no behaviour of their own; they only make protected members reachable.
class TqvCheatCastNotify : public TComponent {
  QV_CLASS(TqvCheatCastNotify, TComponent)
  using TComponent::TComponent;
  void Notification(TComponent* AComponent, fmx::TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
  }
};

class THackBaseObjectBindSource : public fmx::TBaseObjectBindSource {
  QV_CLASS(THackBaseObjectBindSource, fmx::TBaseObjectBindSource)
  using fmx::TBaseObjectBindSource::TBaseObjectBindSource;
};

class THackCustomBindGridLink : public fmx::TCustomBindGridLink {
  QV_CLASS(THackCustomBindGridLink, fmx::TCustomBindGridLink)
  using fmx::TCustomBindGridLink::TCustomBindGridLink;
};

class THackBindSourceAdapterField : public fmx::TBindSourceAdapterField {
  QV_CLASS(THackBindSourceAdapterField, fmx::TBindSourceAdapterField)
  using fmx::TBindSourceAdapterField::TBindSourceAdapterField;
};

}  // namespace qv
