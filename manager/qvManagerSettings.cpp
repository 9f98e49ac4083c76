// The manager's settings objects: the two-digit-year window, the validation feedback with its
// effect and animation, and the filter dialog's texts.
#include "manager/qvManager.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Effects.h"

namespace qv {

using namespace fmx;

// Publishes DefaultEpoch with its getter and setter and records 1950 as the property's default
// value.
QV_REGISTER_CLASS(TqvVellorinControlsManager, [](auto& C) {
  C.Prop(u"DefaultEpoch", &TqvVellorinControlsManager::DefaultEpoch, &TqvVellorinControlsManager::SetDefaultEpoch)
      .Default(1950);
})

QV_REGISTER_CLASS(TqvEffectAnimation, [](auto& C) {
  // Both properties are written through their setters, so a component set by name is watched for
  // being freed just like one set in code.
  C.Prop(u"Effect", &TqvEffectAnimation::Effect, &TqvEffectAnimation::SetEffect);
  C.Prop(u"Animation", &TqvEffectAnimation::Animation, &TqvEffectAnimation::SetAnimation);
})

namespace qvManager {
QV_REGISTER_CLASS(TqvValidationFeedback, [](auto& C) {
  // The two color properties are published with the defaults given here; their writes go through
  // the class's setters.
  C.Prop(u"ErrorForeColor", &TqvValidationFeedback::ErrorForeColor, &TqvValidationFeedback::SetErrorForeColor)
      .Default(0xFF000000u);
  C.Prop(u"ErrorBackColor", &TqvValidationFeedback::ErrorBackColor, &TqvValidationFeedback::SetErrorBackColor)
      .Default(0xFFF5F5DCu);
  // With no setter the property is read-only: the object behind it is made in the constructor, and
  // Assign copies into it rather than replacing it.
  C.Prop(u"IsInvalidEffectAnimation", &TqvValidationFeedback::IsInvalidEffectAnimation, nullptr);
  C.Prop(u"CancelChangesPrompt", &TqvValidationFeedback::CancelChangesPrompt,
         &TqvValidationFeedback::SetCancelChangesPrompt);
})
}  // namespace qvManager

// One property per entry of Texts(), in list order; Assign walks the same list, so a new text
// needs only a new entry there to be both published and copied.
QV_REGISTER_CLASS(TqvFilterDialogIntl, [](auto& C) {
  for (const auto& T : TqvFilterDialogIntl::Texts()) C.Prop(T.Name, T.Field);
})

// --- TqvVellorinControlsManager ----------------------------------------------------------------
void TqvVellorinControlsManager::Assign(TPersistent* Source) {
  // A source of the same type gives only its epoch, copied straight into FDefaultEpoch without
  // going through SetDefaultEpoch; any other source goes to the base Assign.
  if (auto* S = dynamic_cast<TqvVellorinControlsManager*>(Source)) {
    FDefaultEpoch = S->FDefaultEpoch;
    return;
  }
  TPersistent::Assign(Source);
}

// --- TqvEffectAnimation ------------------------------------------------------------------------
void TqvEffectAnimation::Watch(TComponent* Old, TComponent* New) {
  // The same component again returns at once, since unwatching it would drop a watch still needed.
  // A null New only ends the old watch; the watcher is made at the first non-null component and
  // then kept.
  if (Old == New) return;
  if (FWatch && Old) FWatch->Unwatch(Old);
  if (!New) return;
  if (!FWatch) {
    FWatch.Create();
    // One watcher serves both fields, so the handler checks each; a freed component clears
    // whichever field still points at it.
    FWatch->OnFreed = [this](TComponent* C) {
      if (C == static_cast<TComponent*>(FEffect)) FEffect = nullptr;
      if (C == static_cast<TComponent*>(FAnimation)) FAnimation = nullptr;
    };
  }
  FWatch->Watch(New);
}

void TqvEffectAnimation::SetEffect(TEffect* Value) {
  // Watch runs before the field changes because it needs the old component in order to unwatch it.
  Watch(FEffect, Value);
  FEffect = Value;
}

void TqvEffectAnimation::SetAnimation(TAnimation* Value) {
  Watch(FAnimation, Value);
  FAnimation = Value;
}

void TqvEffectAnimation::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TqvEffectAnimation*>(Source)) {
    // Going through the setters makes this object watch the same components as the source, so each
    // copy is cleared on its own when one of them is freed.
    SetEffect(S->FEffect);
    SetAnimation(S->FAnimation);
    return;
  }
  TPersistent::Assign(Source);
}

// --- TqvValidationFeedback ---------------------------------------------------------------------
namespace qvManager {

// Made here so FIsInvalid is never null, either for Assign or for the read-only property.
TqvValidationFeedback::TqvValidationFeedback() { FIsInvalid.Create(); }

TqvValidationFeedback::~TqvValidationFeedback() = default;

void TqvValidationFeedback::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TqvValidationFeedback*>(Source)) {
    FErrorForeColor = S->FErrorForeColor;
    FErrorBackColor = S->FErrorBackColor;
    // Copies into this object's own FIsInvalid instead of sharing the source's, so the two stay
    // separate objects.
    FIsInvalid->Assign(S->FIsInvalid);
    FCancelChangesPrompt = S->FCancelChangesPrompt;
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace qvManager

// --- TqvFilterDialogIntl -----------------------------------------------------------------------
const std::vector<TqvFilterDialogIntl::TText>& TqvFilterDialogIntl::Texts() {
  using T = TqvFilterDialogIntl;
  // Built once, on the first call, as a function-local static; each entry pairs a published name
  // with a member pointer to the text field that name reads and writes.
  static const std::vector<TText> List = {
      {u"UserMessageNoCriteria", &T::FUserMessageNoCriteria},
      {u"BtnViewSummary", &T::FBtnViewSummary},
      {u"BtnViewSummaryHint", &T::FBtnViewSummaryHint},
      {u"BtnNewSearch", &T::FBtnNewSearch},
      {u"BtnNewSearchHint", &T::FBtnNewSearchHint},
      {u"FieldOrderLabel", &T::FFieldOrderLabel},
      {u"FieldOrderHint", &T::FFieldOrderHint},
      {u"AlphabeticLabel", &T::FAlphabeticLabel},
      {u"LogicalLabel", &T::FLogicalLabel},
      {u"AllFieldsLabel", &T::FAllFieldsLabel},
      {u"SearchedFieldsLabel", &T::FSearchedFieldsLabel},
      {u"StartingRangeLabel", &T::FStartingRangeLabel},
      {u"EndingRangeLabel", &T::FEndingRangeLabel},
      {u"StartingRangeHint", &T::FStartingRangeHint},
      {u"EndingRangeHint", &T::FEndingRangeHint},
      {u"BtnClearMin", &T::FBtnClearMin},
      {u"BtnClearMax", &T::FBtnClearMax},
      {u"BtnClearFilterValue", &T::FBtnClearFilterValue},
      {u"BtnClearMinHint", &T::FBtnClearMinHint},
      {u"BtnClearMaxHint", &T::FBtnClearMaxHint},
      {u"BtnClearFilterValueHint", &T::FBtnClearFilterValueHint},
      {u"ByValueLabel", &T::FByValueLabel},
      {u"ByRangeLabel", &T::FByRangeLabel},
      {u"FieldValueLabel", &T::FFieldValueLabel},
      {u"FieldValueHint", &T::FFieldValueHint},
      {u"SearchTypeLabel", &T::FSearchTypeLabel},
      {u"SearchTypeHint", &T::FSearchTypeHint},
      {u"MatchExactLabel", &T::FMatchExactLabel},
      {u"MatchStartLabel", &T::FMatchStartLabel},
      {u"MatchAnyLabel", &T::FMatchAnyLabel},
      {u"CaseSensitiveLabel", &T::FCaseSensitiveLabel},
      {u"CaseSensitiveHint", &T::FCaseSensitiveHint},
      {u"NonMatchingLabel", &T::FNonMatchingLabel},
      {u"NonMatchingHint", &T::FNonMatchingHint},
      {u"SummaryFieldLabel", &T::FSummaryFieldLabel},
      {u"SummarySearchLabel", &T::FSummarySearchLabel},
      {u"SummaryValueLabel", &T::FSummaryValueLabel},
      {u"SummaryCaption", &T::FSummaryCaption},
      {u"FieldsLabel", &T::FFieldsLabel},
      {u"ValueRangeTabHint", &T::FValueRangeTabHint},
      {u"AllSearchedTabHint", &T::FAllSearchedTabHint},
      {u"ViewSummaryNotText", &T::FViewSummaryNotText},
  };
  // The reference points at the static list, so it stays valid for the rest of the program.
  return List;
}

void TqvFilterDialogIntl::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TqvFilterDialogIntl*>(Source)) {
    // Each member pointer copies one text field from the source, so Assign covers exactly the
    // entries of Texts().
    for (const auto& T : Texts()) this->*T.Field = S->*T.Field;
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace qv
