// The edit base: construction, text, keys, validation, the grid verdict, binding value and
// class registration; and showing a validation error at its control.
#include "foundation/qvEdit.h"

#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/RegularExpressions.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

// --- showing a validation error -------------------------------------------------------------------

void qvShowExceptionError(TStyledControl* Control, const String& Msg, bool PromptCancelChanges) {
  // Focus moves to the control only when it is on a form, can take focus and is not focused
  // already.
  if (Control && Control->Form() && Control->GetCanFocus() && !Control->IsFocused()) Control->SetFocus();
  if (!PromptCancelChanges) {
    MessageDlg(Msg, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
    return;
  }
  // With an empty Msg only the question is asked; otherwise the message comes first, then a blank
  // line, then the question.
  const String Question = Msg.empty() ? String(SCancelChangesQuestion) : Msg + u"\n\n" + SCancelChangesQuestion;
  // The default button is No. Only a Yes resets the control's edit link, and a nil Control skips
  // the reset.
  if (MessageDlg(Question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0, TMsgDlgBtn::mbNo) ==
          mrYes &&
      Control)
    TLinkObservers::EditLinkReset(Control->Observers());
}

// --- class information ------------------------------------------------------------------------------

QV_REGISTER_CLASS(TqvCustomEdit, [](auto& C) {
  // The pack's edits publish the font and alignments beside the text settings.
  C.Prop(u"Font", &TqvCustomEdit::Font, &TqvCustomEdit::SetFont);
  C.Prop(u"FontColor", &TqvCustomEdit::FontColor, &TqvCustomEdit::SetFontColor)
      .Default(TAlphaColors::Black)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule);
  C.Prop(u"TextAlign", &TqvCustomEdit::TextAlign, &TqvCustomEdit::SetTextAlign).Default(TTextAlign::Leading);
  C.Prop(u"VertTextAlign", &TqvCustomEdit::VertTextAlign, &TqvCustomEdit::SetVertTextAlign).Default(TTextAlign::Center);
  C.Prop(u"MaxLength", &TqvCustomEdit::MaxLength, &TqvCustomEdit::SetMaxLength).Default(0);
  // With no setter, the settings object is read through its getter only.
  C.Prop(u"OverrideStyleSettings", &TqvCustomEdit::OverrideStyleSettings, nullptr);
  // The mask is written to the form file only when it differs from its default.
  C.Prop(u"ValidationPictureMask", &TqvCustomEdit::ValidationPictureMask, nullptr).StoredWhen([](TObject* O) {
    return !static_cast<TqvCustomEdit*>(O)->ValidationPictureMask()->IsDefault();
  });
  C.Prop(u"ValidationRegexMask", &TqvCustomEdit::ValidationRegexMask, nullptr).StoredWhen([](TObject* O) {
    return !static_cast<TqvCustomEdit*>(O)->ValidationRegexMask()->IsDefault();
  });
  C.Public(u"KeepSelection", &TqvCustomEdit::KeepSelection, &TqvCustomEdit::SetKeepSelection);
})
QV_REGISTER_CLASS(TqvEdit, [](auto& C) { C.Public(u"BindValue", &TqvEdit::GetBindValue, &TqvEdit::SetBindValue); })

// --- construction ---------------------------------------------------------------------------------

TqvCustomEdit::TqvCustomEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  // The three settings objects are created with the edit passed as their owner.
  FOverrideStyleSettings.Create(this);
  FPictureMask.Create(this);
  FRegexMask.Create(this);
}

void TqvCustomEdit::BeforeDestruction() {
  // Changes made while the edit goes are nobody's business.
  FOverrideStyleSettings->RelatedComponent = nullptr;
  TCustomEdit::BeforeDestruction();
}

TqvCustomEdit::~TqvCustomEdit() = default;

void TqvCustomEdit::Loaded() {
  TCustomEdit::Loaded();
  // Runs after loading so that the streamed override settings are in place before they are
  // applied.
  ApplyOverrides(FOverrideStyleSettings.Get());
}

void TqvCustomEdit::ParentChanged() { TCustomEdit::ParentChanged(); }

// --- text -----------------------------------------------------------------------------------------

void TqvCustomEdit::SetText(const String& Value) {
  TCustomEdit::SetText(Value);
  AfterSetText();
}

void TqvCustomEdit::UpdateText(const String& Value) { ReplaceText(Value); }

void TqvCustomEdit::SetMaxLength(int Value) {
  // The edit keeps the value as given while the base gets it clamped at 0: -5 is kept as -5, but
  // the base receives 0.
  FMaxLength = Value;
  TCustomEdit::SetMaxLength(std::max(0, Value));
}

void TqvCustomEdit::DoChangeTracking() {
  TCustomEdit::DoChangeTracking();
  RealignButtonsContainer();
}

bool TqvCustomEdit::GetInputSupport() { return TCustomEdit::GetInputSupport(); }

// A disabled edit (AbsoluteEnabled false) offers no text service.
TCustomEditModel* TqvCustomEdit::GetTextService() { return AbsoluteEnabled() ? Model() : nullptr; }

float TqvCustomEdit::GetPasswordCharWidth() {
  // The width of a single password character in the effective font.
  return TextMeasurer().TextWidth(*GetEffectiveTextSettings()->Font(), String(1, TCustomEditModel::PasswordChar));
}

IPtr<IEditLinkObserver> TqvCustomEdit::EditLink() {
  TObservers* O = Observers();
  // Answers nil when nothing observes the edit link.
  if (!O->IsObserving(TObserverMapping::EditLinkID)) return nullptr;
  return TLinkObservers::GetEditLink(O);
}

// --- binding value --------------------------------------------------------------------------------

Variant TqvCustomEdit::GetBindValue() { return Text().empty() ? Variant::Null() : Variant(Text()); }

void TqvCustomEdit::SetBindValue(const Variant& Value) {
  // Both a Null and an Empty variant clear the text; any other value is converted with VarToStr.
  SetText(Value.IsNull() || Value.IsEmpty() ? String() : VarToStr(Value));
}

// --- validation -----------------------------------------------------------------------------------

bool TqvCustomEdit::PerformValidation(bool RaiseOnError, String& Msg) {
  const String& T = Text();
  // Empty text always passes; neither mask is checked.
  if (T.empty()) return true;
  bool Valid = true;
  const String Picture = FPictureMask->GetPictureMask();
  // The picture mask is checked first, and the regex only when the picture passed, so Msg holds
  // the first failure.
  if (!Picture.empty() && !qvPictureMatches(Picture, T)) {
    Valid = false;
    // A custom error message wins; otherwise SPictureMaskError is formatted with the mask.
    Msg = FPictureMask->ErrorMessage().empty() ? FmtS(SPictureMaskError, {Picture}) : FPictureMask->ErrorMessage();
  }
  if (Valid && !FRegexMask->Mask().empty()) {
    // The whole text must match, not a part of it.
    TRegExOptions Opts;
    if (!FRegexMask->CaseSensitive()) Opts = Opts + TRegExOption::roIgnoreCase;
    // Grouping and anchoring make the mask match the whole text: the mask "a|b" becomes ^(?:a|b)$,
    // which rejects "ab", whereas ^a|b$ would accept it.
    TRegEx R(u"^(?:" + FRegexMask->Mask() + u")$", Opts);
    if (!R.IsMatch(T)) {
      Valid = false;
      Msg = FRegexMask->ErrorMessage().empty() ? String(SRegexMaskError) : FRegexMask->ErrorMessage();
    }
  }
  if (!Valid && RaiseOnError) throw EqvValidationException(true, Msg, this, nullptr);
  return Valid;
}

// --- keys and focus -------------------------------------------------------------------------------

void TqvCustomEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TCustomEdit::KeyDown(Key, KeyChar, Shift);
  RealignButtonsContainer();
}

void TqvCustomEdit::DoEnter() { TCustomEdit::DoEnter(); }

void TqvCustomEdit::DoExit() {
  // No validation while the edit is being destroyed. A failed validation throws, so the base
  // DoExit is not reached.
  if (!(ComponentState().Contains(csDestroying))) {
    String Msg;
    PerformValidation(true, Msg);
  }
  TCustomEdit::DoExit();
}

TqvGridKeyAction TqvCustomEdit::EvaluateKeyInGrid(Word Key, Char& KeyChar, TShiftState Shift) {
  const int Len = static_cast<int>(Text().size());
  const int Lo = Model()->SelLo(), Hi = Model()->SelHi();
  const bool AllSelected = Lo == 0 && Hi == Len;
  // With the text "abc", the caret at 3 and no selection, AtEnd is true and AtStart is false:
  // Right goes to the grid, Left stays in the edit.
  const bool AtStart = AllSelected || (Lo == Hi && CaretPosition() == 0);
  const bool AtEnd = AllSelected || (Lo == Hi && CaretPosition() == Len);
  switch (Key) {
    case vkTab:
    case vkReturn:
    case vkEscape:
    case vkUp:
    case vkDown:
    case vkPrior:
    case vkNext:
      // These keys always go to the grid.
      return TqvGridKeyAction::gkaSendkeytogrid;
    case vkLeft:
      return AtStart ? TqvGridKeyAction::gkaSendkeytogrid : TqvGridKeyAction::gkaKeepkey;
    case vkRight:
      return AtEnd ? TqvGridKeyAction::gkaSendkeytogrid : TqvGridKeyAction::gkaKeepkey;
    case vkHome:
      // Ctrl+Home always goes to the grid; plain Home goes there only at the start.
      return Shift.Contains(ssCtrl) || AtStart ? TqvGridKeyAction::gkaSendkeytogrid : TqvGridKeyAction::gkaKeepkey;
    case vkEnd:
      return Shift.Contains(ssCtrl) || AtEnd ? TqvGridKeyAction::gkaSendkeytogrid : TqvGridKeyAction::gkaKeepkey;
    default:
      return TqvGridKeyAction::gkaKeepkey;
  }
}

TStyledControl* TqvCustomEdit::ParentDataGrid() const { return qvParentDataGrid(const_cast<TqvCustomEdit*>(this)); }

QV_UNIT(
    Unit_qvEdit, {&Unit_UI},
    [] {
      // Registers both edit classes so that form files can find them.
      RegisterClasses({TqvCustomEdit::StaticClass(), TqvEdit::StaticClass()});
    },
    nullptr)

}  // namespace qv
