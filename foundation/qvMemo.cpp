// The memo edit: masks, transparency, binding value and class registration.
#include "foundation/qvMemo.h"

#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/RegularExpressions.h"
#include "platform/rtl/Variants.h"
#include "foundation/qvEdit.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

// ImeMode defaults to imDontCare. Both masks get a null setter and are stored only while IsDefault
// reports a change, so untouched masks add nothing to the stored form.
QV_REGISTER_CLASS(TqvCustomMemoEdit, [](auto& C) {
  C.Prop(u"ImeMode", &TqvCustomMemoEdit::ImeMode, &TqvCustomMemoEdit::SetImeMode).Default(TImeMode::imDontCare);
  C.Prop(u"ValidationPictureMask", &TqvCustomMemoEdit::ValidationPictureMask, nullptr).StoredWhen([](TObject* O) {
    return !static_cast<TqvCustomMemoEdit*>(O)->ValidationPictureMask()->IsDefault();
  });
  C.Prop(u"ValidationRegexMask", &TqvCustomMemoEdit::ValidationRegexMask, nullptr).StoredWhen([](TObject* O) {
    return !static_cast<TqvCustomMemoEdit*>(O)->ValidationRegexMask()->IsDefault();
  });
  C.Public(u"Transparent", &TqvCustomMemoEdit::Transparent, &TqvCustomMemoEdit::SetTransparent);
})
QV_REGISTER_CLASS(TqvMemoEdit,
                  [](auto& C) { C.Public(u"BindValue", &TqvMemoEdit::GetBindValue, &TqvMemoEdit::SetBindValue); })

TqvCustomMemoEdit::TqvCustomMemoEdit(TComponent* AOwner) : TCustomMemo(AOwner) {
  // Both masks are owned objects created once here. The Set...Mask methods Assign into them
  // instead of swapping the pointer, so these pointers stay the same until the destructor frees
  // them.
  FPictureMask = Create<TqvPicture>(this);
  FRegexMask = Create<TqvRegexMask>(this);
}

TqvCustomMemoEdit::~TqvCustomMemoEdit() {
  FreeAndNil(FPictureMask);
  FreeAndNil(FRegexMask);
}

// --- validation -----------------------------------------------------------------------------------

bool TqvCustomMemoEdit::PerformValidation(bool RaiseOnError, String& Msg) {
  const String& T = Text();
  // An empty text passes before any mask is consulted, so neither mask can reject an empty memo.
  if (T.empty()) return true;
  bool Valid = true;
  const String Picture = FPictureMask->GetPictureMask();
  // The picture mask is tried first, and the regular expression runs only when it passed, so Msg
  // carries at most one message.
  if (!Picture.empty() && !qvPictureMatches(Picture, T)) {
    Valid = false;
    Msg = FPictureMask->ErrorMessage().empty() ? FmtS(SPictureMaskError, {Picture}) : FPictureMask->ErrorMessage();
  }
  if (Valid && !FRegexMask->Mask().empty()) {
    // The whole text must match, not a part of it; '.' does not cross line breaks unless the
    // pattern says so.
    TRegExOptions Opts;
    if (!FRegexMask->CaseSensitive()) Opts = Opts + TRegExOption::roIgnoreCase;
    // The non-capturing group keeps an alternation inside both anchors: the mask a|b becomes
    // ^(?:a|b)$, which rejects "ab", whereas ^a|b$ would accept it.
    TRegEx R(u"^(?:" + FRegexMask->Mask() + u")$", Opts);
    if (!R.IsMatch(T)) {
      Valid = false;
      Msg = FRegexMask->ErrorMessage().empty() ? String(SRegexMaskError) : FRegexMask->ErrorMessage();
    }
  }
  // Msg is filled on failure even without RaiseOnError, so a quiet caller can still show it.
  if (!Valid && RaiseOnError) throw EqvValidationException(true, Msg, this, nullptr);
  return Valid;
}

void TqvCustomMemoEdit::DoExit() {
  // Validation is skipped while the memo is being destroyed. Otherwise a failing mask raises here,
  // and the base DoExit below is never reached.
  if (!ComponentState().Contains(csDestroying)) {
    String Msg;
    PerformValidation(true, Msg);
  }
  TCustomMemo::DoExit();
}

// --- look -----------------------------------------------------------------------------------------

void TqvCustomMemoEdit::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  ShowBackground();
  Repaint();
}

void TqvCustomMemoEdit::ShowBackground() {
  // FBackground is null before ApplyStyle and after FreeStyle. A Transparent value set in that
  // time takes effect when ApplyStyle calls this again.
  if (FBackground) FBackground->SetVisible(!FTransparent);
}

TTextAlign TqvCustomMemoEdit::VertTextAlign() const { return TextSettings()->VertAlign(); }

void TqvCustomMemoEdit::SetVertTextAlign(TTextAlign Value) { TextSettings()->SetVertAlign(Value); }

TControl* TqvCustomMemoEdit::GetContentMemo() { return dynamic_cast<TControl*>(FindStyleResource(u"content")); }

void TqvCustomMemoEdit::ApplyStyle() {
  TCustomMemo::ApplyStyle();
  // The pointer is refreshed on every style application and then made to follow Transparent.
  FBackground = dynamic_cast<TControl*>(FindStyleResource(u"background"));
  ShowBackground();
}

void TqvCustomMemoEdit::FreeStyle() {
  // Cleared before the base frees the style objects, so FBackground never points at a freed part.
  FBackground = nullptr;
  TCustomMemo::FreeStyle();
}

// --- the edit link and binding --------------------------------------------------------------------

IPtr<IEditLinkObserver> TqvCustomMemoEdit::EditLink() {
  TObservers* O = Observers();
  if (!O->IsObserving(TObserverMapping::EditLinkID)) return nullptr;
  return TLinkObservers::GetEditLink(O);
}

Variant TqvCustomMemoEdit::GetBindValue() { return Text().empty() ? Variant::Null() : Variant(Text()); }

void TqvCustomMemoEdit::SetBindValue(const Variant& Value) {
  // Null and Empty both give the empty text, the reverse of GetBindValue. Other variants go
  // through VarToStr.
  SetText(Value.IsNull() || Value.IsEmpty() ? String() : VarToStr(Value));
}

QV_UNIT(
    Unit_qvMemo, {&Unit_Memo, &Unit_qvEdit},
    [] {
      RegisterClasses({TqvCustomMemoEdit::StaticClass(), TqvMemoEdit::StaticClass()});
    },
    nullptr)

}  // namespace qv
