/*
 * Implements change notification for the style-override settings, copying and default tests for
 * the validation and mask settings, a case-insensitive lookup of search-box fields, and three
 * comparers for child controls, then registers each type's streamed properties. Each override
 * setter stores a changed value through StoreChanged and then tells RelatedComponent through
 * NotifyOverrides, which requires that component to implement IqvOverrideStyleSettings. The
 * comparers share CompareStyledFirst, which settles every pair that is not two styled controls, so
 * each Compare orders only styled controls by its own key.
 */
#include "foundation/qvTypes.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace qv {

using namespace fmx;

namespace {

// Tells Related that Settings changed. A related component that does not implement the
// interface is a programming error of its owner: the query raises the platform's cast error.
void NotifyOverrides(TComponent* Related, TObject* Settings) {
  if (!Related) return;
  // The interface is checked with dynamic_cast, so a related component without it raises an error
  // instead of being called.
  auto* Target = dynamic_cast<IqvOverrideStyleSettings*>(Related);
  // The calling setter has already stored the new value by now, so the settings keep the change
  // even though no one was told.
  if (!Target) throw EIntfCastError(SysConst::SIntfCastError);
  Target->UpdateControlFromOverrides(Settings);
}

// The setter pattern of the override settings: store a changed value, then notify.
template <class V>
bool StoreChanged(V& Field, const V& Value) {
  // Returns false for an equal value, so the caller skips the notification; for example, setting
  // BackColor to its current value tells nobody.
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

// --- override settings --------------------------------------------------------------------------
TqvOverrideStyleSettings::TqvOverrideStyleSettings(TComponent* AOwner) : RelatedComponent(AOwner) {}

// A null RelatedComponent turns this into a no-op, so settings without a related component still
// accept changes silently.
void TqvOverrideStyleSettings::NotifyRelated() { NotifyOverrides(RelatedComponent, this); }

void TqvOverrideStyleSettings::SetBackColor(TAlphaColor Value) {
  if (StoreChanged(FBackColor, Value)) NotifyRelated();
}

void TqvOverrideStyleSettings::SetFontColor(TAlphaColor Value) {
  if (StoreChanged(FFontColor, Value)) NotifyRelated();
}

void TqvOverrideStyleSettings::SetFontFamily(const TqvFontName& Value) {
  if (StoreChanged(FFontFamily, Value)) NotifyRelated();
}

void TqvOverrideStyleSettings::SetFontSize(Single Value) {
  // An unordered comparison counts as equal, so a size that is not a number is never stored.
  if (std::isnan(Value) || std::isnan(FFontSize) || Value == FFontSize) return;
  // Reached only for a real size that differs from the stored one; for example, going from 0 to 12
  // stores 12 and notifies, while 12 to 12 returned above.
  FFontSize = Value;
  NotifyRelated();
}

void TqvOverrideStyleSettings::SetFontStyle(TFontStyles Value) {
  if (StoreChanged(FFontStyle, Value)) NotifyRelated();
}

void TqvOverrideStyleSettings::AssignTo(TPersistent* Dest) {
  auto* D = dynamic_cast<TqvOverrideStyleSettings*>(Dest);
  // A destination of any other class is left untouched and no error is raised.
  if (!D) return;
  // The fields are written directly rather than through the setters, so the destination's related
  // component is not notified of the copy.
  D->FBackColor = FBackColor;
  D->FFontColor = FFontColor;
  D->FFontFamily = FFontFamily;
  D->FFontSize = FFontSize;
  D->FFontStyle = FFontStyle;
}

void TqvOverrideTitleStyleSettings::SetIconColor(TAlphaColor Value) {
  if (StoreChanged(FIconColor, Value)) NotifyRelated();
}

void TqvOverrideDataStyleSettings::SetFixedColor(TAlphaColor Value) {
  if (StoreChanged(FFixedColor, Value)) NotifyRelated();
}

void TqvOverrideDataStyleSettings::SetSelectionColor(TAlphaColor Value) {
  if (StoreChanged(FSelectionColor, Value)) NotifyRelated();
}

void TqvOverrideIndicatorSettings::SetArrowColor(TAlphaColor Value) {
  // This class does not derive from TqvOverrideStyleSettings and has no NotifyRelated, so it calls
  // NotifyOverrides itself; the related component receives the indicator settings object as
  // Sender.
  if (StoreChanged(FArrowColor, Value)) NotifyOverrides(RelatedComponent, this);
}

// --- search-box fields --------------------------------------------------------------------------
TqvSearchBoxField* TqvSearchBoxFields::FindColumn(const String& AFieldName) const {
  // The wanted name is upper-cased once, and each field's name is upper-cased per comparison, so
  // "custName" finds a field named "CUSTNAME".
  const String Wanted = UpperCase(AFieldName);
  // Null entries are skipped, and the first match in list order wins, so a later field with a
  // duplicate name is never returned.
  for (TqvSearchBoxField* F : *this)
    if (F && UpperCase(F->FieldName()) == Wanted) return F;
  return nullptr;
}

// --- validation and masks -----------------------------------------------------------------------
void TqvValidationOptions::Assign(TPersistent* Source) {
  // Only another TqvValidationOptions is copied; any other source falls through to
  // TPersistent::Assign.
  if (auto* S = dynamic_cast<TqvValidationOptions*>(Source)) {
    FAllowInvalidExit = S->FAllowInvalidExit;
    FValidationFeedback = S->FValidationFeedback;
    FAsYouType = S->FAsYouType;
    return;
  }
  TPersistent::Assign(Source);
}

void TqvRegexMask::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TqvRegexMask*>(Source)) {
    FMask = S->FMask;
    FCaseSensitive = S->FCaseSensitive;
    FErrorMessage = S->FErrorMessage;
    return;
  }
  TPersistent::Assign(Source);
}

// True only while all three fields hold their initial values; for example, an empty mask with
// CaseSensitive switched off is not the default.
bool TqvRegexMask::IsDefault() const { return FMask.empty() && FCaseSensitive && FErrorMessage.empty(); }

void TqvPicture::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TqvPicture*>(Source)) {
    // The mask and auto-fill go through the setters, while the error message is copied straight
    // into the field.
    SetPictureMask(S->GetPictureMask());
    SetAutoFill(S->GetAutoFill());
    FErrorMessage = S->ErrorMessage();
    return;
  }
  TPersistent::Assign(Source);
}

bool TqvPicture::IsDefault() const { return FPictureMask.empty() && FAutoFill && FErrorMessage.empty(); }

// --- comparers ----------------------------------------------------------------------------------
namespace {

// Styled controls before everything else; 0 between two other objects. Answers true with
// Result set when at most one of them is a styled control.
bool CompareStyledFirst(TFmxObject* Left, TFmxObject* Right, TStyledControl*& L, TStyledControl*& R, int& Result) {
  // Both casts are handed back through L and R, so the callers use them without casting again when
  // this returns false.
  L = dynamic_cast<TStyledControl*>(Left);
  R = dynamic_cast<TStyledControl*>(Right);
  if (L && !R) {
    Result = -1;
    return true;
  }
  // Left is not a styled control here: a styled Right sorts first (1), and two unstyled objects
  // tie (0).
  if (!L) {
    Result = R ? 1 : 0;
    return true;
  }
  // Only a pair of styled controls reaches this point, so L and R are both non-null for the
  // caller.
  return false;
}

// +1, -1 or 0 (equal or unordered), compared exactly.
int CompareExact(float A, float B) {
  if (A > B) return 1;
  if (A < B) return -1;
  // A NaN on either side fails both tests and compares equal, which leaves the decision to the
  // secondary axis.
  return 0;
}

}  // namespace

int TqvTabComparer::Compare(TFmxObject* const& Left, TFmxObject* const& Right) {
  TStyledControl *L, *R;
  int Result;
  if (CompareStyledFirst(Left, Right, L, R, Result)) return Result;
  int A = L->TabOrder(), B = R->TabOrder();
  // For example, tab orders 3 and 5 give -1, so the lower tab order sorts first.
  return A > B ? 1 : (A == B ? 0 : -1);
}

int TqvTabComparerYX::Compare(TFmxObject* const& Left, TFmxObject* const& Right) {
  TStyledControl *L, *R;
  int Result;
  if (CompareStyledFirst(Left, Right, L, R, Result)) return Result;
  int C = CompareExact(L->Position()->Y(), R->Position()->Y());
  // Y decides first, and only equal rows fall back to X; for example, (X 50, Y 10) against (X 20,
  // Y 10) gives 1.
  return C != 0 ? C : CompareExact(L->Position()->X(), R->Position()->X());
}

int TqvTabComparerXY::Compare(TFmxObject* const& Left, TFmxObject* const& Right) {
  TStyledControl *L, *R;
  int Result;
  if (CompareStyledFirst(Left, Right, L, R, Result)) return Result;
  int C = CompareExact(L->Position()->X(), R->Position()->X());
  // Same as the YX comparer with the axes swapped: controls in one column are ordered by Y.
  return C != 0 ? C : CompareExact(L->Position()->Y(), R->Position()->Y());
}

// --- class information --------------------------------------------------------------------------
QV_REGISTER_CLASS(TqvOverrideStyleSettings, [](auto& C) {
  // The zero default matches the "no override" meaning of a zero colour.
  C.Prop(u"BackColor", &TqvOverrideStyleSettings::BackColor, &TqvOverrideStyleSettings::SetBackColor)
      .Default(0)
      .Idents(AlphaColorIdents());
  C.Prop(u"FontColor", &TqvOverrideStyleSettings::FontColor, &TqvOverrideStyleSettings::SetFontColor)
      .Default(0)
      .Idents(AlphaColorIdents());
  // No default is declared; StoreFontFamily decides instead, so an empty family is not stored.
  C.Prop(u"FontFamily", &TqvOverrideStyleSettings::FontFamily, &TqvOverrideStyleSettings::SetFontFamily)
      .Stored(&TqvOverrideStyleSettings::StoreFontFamily);
  // The 0.0f default equals the initial FFontSize, which is the size that means no override.
  C.Prop(u"FontSize", &TqvOverrideStyleSettings::FontSize, &TqvOverrideStyleSettings::SetFontSize).Default(0.0f);
  C.Prop(u"FontStyle", &TqvOverrideStyleSettings::FontStyle, &TqvOverrideStyleSettings::SetFontStyle)
      .Default(TFontStyles{});
})

QV_REGISTER_CLASS(TqvOverrideTitleStyleSettings, [](auto& C) {
  C.Prop(u"IconColor", &TqvOverrideTitleStyleSettings::IconColor, &TqvOverrideTitleStyleSettings::SetIconColor)
      .Default(0)
      .Idents(AlphaColorIdents());
})

QV_REGISTER_CLASS(TqvOverrideDataStyleSettings, [](auto& C) {
  C.Prop(u"FixedColor", &TqvOverrideDataStyleSettings::FixedColor, &TqvOverrideDataStyleSettings::SetFixedColor)
      .Default(0)
      .Idents(AlphaColorIdents());
  C.Prop(u"SelectionColor", &TqvOverrideDataStyleSettings::SelectionColor,
         &TqvOverrideDataStyleSettings::SetSelectionColor)
      .Default(0)
      .Idents(AlphaColorIdents());
})

QV_REGISTER_CLASS(TqvOverrideIndicatorSettings, [](auto& C) {
  C.Prop(u"ArrowColor", &TqvOverrideIndicatorSettings::ArrowColor, &TqvOverrideIndicatorSettings::SetArrowColor)
      .Default(0)
      .Idents(AlphaColorIdents());
})

QV_REGISTER_CLASS(TqvSearchBoxField, [](auto& C) {
  // These properties are registered on the fields directly, so streaming bypasses the setters.
  C.Prop(u"Enabled", &TqvSearchBoxField::FEnabled).Default(true);
  C.Prop(u"FieldName", &TqvSearchBoxField::FFieldName);
  // Uses the inherited TFmxObject accessors, because this class has no TagString field of its own.
  C.Prop(u"TagString", &TFmxObject::TagString, &TFmxObject::SetTagString);
  C.Prop(u"FilterMatchType", &TqvSearchBoxField::FFilterMatchType).Default(sbfmtMatchStart);
})

QV_REGISTER_CLASS_NOPROPS(TqvSearchBoxFields)

QV_REGISTER_CLASS(TqvSearchBoxCollectionItem, [](auto& C) {
  C.Prop(u"FieldName", &TqvSearchBoxCollectionItem::FFieldName);
  C.Prop(u"FilterMatchType", &TqvSearchBoxCollectionItem::FFilterMatchType).Default(sbfmtMatchStart);
})

QV_REGISTER_CLASS_NOPROPS(TqvSearchBoxCollection)

QV_REGISTER_CLASS(TqvValidationOptions, [](auto& C) {
  C.Prop(u"AllowInvalidExit", &TqvValidationOptions::FAllowInvalidExit).Default(false);
  C.Prop(u"AsYouType", &TqvValidationOptions::FAsYouType).Default(true);
  // The default is the same constant the field is initialised with, so the declared default and
  // the value at creation agree.
  C.Prop(u"ValidationFeedback", &TqvValidationOptions::FValidationFeedback)
      .Default(TqvValidationOptions::DefaultValidationFeedback);
})

QV_REGISTER_CLASS(TqvRegexMask, [](auto& C) {
  C.Prop(u"Mask", &TqvRegexMask::Mask, &TqvRegexMask::SetMask);
  C.Prop(u"CaseSensitive", &TqvRegexMask::CaseSensitive, &TqvRegexMask::SetCaseSensitive).Default(true);
  C.Prop(u"ErrorMessage", &TqvRegexMask::ErrorMessage, &TqvRegexMask::SetErrorMessage);
})

QV_REGISTER_CLASS(TqvPicture, [](auto& C) {
  C.Prop(u"PictureMask", &TqvPicture::GetPictureMask, &TqvPicture::SetPictureMask);
  C.Prop(u"AutoFill", &TqvPicture::GetAutoFill, &TqvPicture::SetAutoFill).Default(true);
  C.Prop(u"ErrorMessage", &TqvPicture::ErrorMessage, &TqvPicture::SetErrorMessage);
})

QV_REGISTER_CLASS_NOPROPS(TqvTabComparer)
QV_REGISTER_CLASS_NOPROPS(TqvTabComparerYX)
QV_REGISTER_CLASS_NOPROPS(TqvTabComparerXY)

QV_REGISTER_CLASS(TqvGridTouchTrackingAttributes, [](auto& C) {
  C.Prop(u"PhysicsProcessingInterval", &TqvGridTouchTrackingAttributes::FPhysicsProcessingInterval)
      .Default(TqvGridTouchTrackingAttributes::DefaultPhysicsProcessingInterval);
  C.Prop(u"TransitionTimerInterval", &TqvGridTouchTrackingAttributes::FTransitionTimerInterval)
      .Default(TqvGridTouchTrackingAttributes::DefaultTransitionTimerInterval);
  // The streamed name ScrollThresholdBeforeDrag maps onto the field FScrollThreshold.
  C.Prop(u"ScrollThresholdBeforeDrag", &TqvGridTouchTrackingAttributes::FScrollThreshold)
      .Default(TqvGridTouchTrackingAttributes::DefaultScrollThreshold);
})

QV_REGISTER_CLASS_NOPROPS(TqvAniCalculations)

QV_REGISTER_CLASS(TqvFieldProperties, [](auto& C) {
  // Registered with Public rather than Prop, unlike the other classes in this file.
  C.Public(u"FieldName", &TqvFieldProperties::FieldName);
  C.Public(u"DisplayLabel", &TqvFieldProperties::DisplayLabel);
  C.Public(u"DisplayWidth", &TqvFieldProperties::DisplayWidth);
})

QV_REGISTER_CLASS(TqvFormPosition, [](auto& C) {
  // All four properties are marked NoDefault, so none of them is declared to have a default value,
  // zero included.
  C.Prop(u"Left", &TqvFormPosition::FLeft).NoDefault();
  C.Prop(u"Top", &TqvFormPosition::FTop).NoDefault();
  C.Prop(u"Width", &TqvFormPosition::FWidth).NoDefault();
  C.Prop(u"Height", &TqvFormPosition::FHeight).NoDefault();
})

QV_REGISTER_CLASS_NOPROPS(TqvCheatCastNotify)
QV_REGISTER_CLASS_NOPROPS(THackBaseObjectBindSource)
QV_REGISTER_CLASS_NOPROPS(THackCustomBindGridLink)
QV_REGISTER_CLASS_NOPROPS(THackBindSourceAdapterField)

}  // namespace qv
