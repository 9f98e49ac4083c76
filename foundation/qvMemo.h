// The pack's memo edit: the platform's memo with the pack's picture and regular-expression
// masks, a transparent look for grids that paint their own background, the vertical text
// alignment and input mode that generated editors set, and a value for bindings.
//
// The memo's text is held by its "content" style part (GetContentMemo); grids that copy the
// memo into their cells position that part themselves.
#pragma once

#include "foundation/qvTypes.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Memo.h"

namespace qv {

class TqvCustomMemoEdit : public fmx::TCustomMemo {
  QV_CLASS(TqvCustomMemoEdit, fmx::TCustomMemo)
  explicit TqvCustomMemoEdit(TComponent* AOwner);
  ~TqvCustomMemoEdit() override;

  // --- validation -----------------------------------------------------------------------------
  // Checks the text against the masks as the pack's edit does (an empty text passes). On
  // failure Msg takes the mask's message (or a default one) and, with RaiseOnError,
  // EqvValidationException is raised with it.
  virtual bool PerformValidation(bool RaiseOnError, fmx::String& Msg);
  TqvPicture* ValidationPictureMask() const { return FPictureMask; }
  void SetValidationPictureMask(TqvPicture* Value) { FPictureMask->Assign(Value); }
  TqvRegexMask* ValidationRegexMask() const { return FRegexMask; }
  void SetValidationRegexMask(TqvRegexMask* Value) { FRegexMask->Assign(Value); }
  // Validates before the text is committed: an invalid text raises and the bound field is left
  // untouched.
  void DoExit() override;

  // --- look -----------------------------------------------------------------------------------
  // Without its background the memo shows whatever lies beneath it (a grid's cell colour).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  fmx::TTextAlign VertTextAlign() const;
  void SetVertTextAlign(fmx::TTextAlign Value);
  fmx::TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(fmx::TImeMode Value) { FImeMode = Value; }
  // The control that holds the text (the style's "content" part); nil before the style is
  // applied.
  fmx::TControl* GetContentMemo();
  fmx::String GetDefaultStyleLookupName() override { return u"memostyle"; }

  // --- the edit link and binding --------------------------------------------------------------
  // The edit-link observer a binding attached, else null.
  fmx::IPtr<fmx::IEditLinkObserver> EditLink();
  // The text, or Null for an empty text; setting Null or Empty empties the text.
  fmx::Variant GetBindValue();
  void SetBindValue(const fmx::Variant& Value);

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;

 private:
  void ShowBackground();
  TqvPicture* FPictureMask = nullptr;
  TqvRegexMask* FRegexMask = nullptr;
  fmx::TControl* FBackground = nullptr;  // style part "background"
  fmx::TImeMode FImeMode = fmx::TImeMode::imDontCare;
  bool FTransparent = false;
};

class TqvMemoEdit : public TqvCustomMemoEdit {
  QV_CLASS(TqvMemoEdit, TqvCustomMemoEdit)
  explicit TqvMemoEdit(TComponent* AOwner) : TqvCustomMemoEdit(AOwner) {}
};

fmx::TUnit& Unit_qvMemo();

}  // namespace qv
