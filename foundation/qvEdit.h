// The pack's edit unit: the edit base that the pack's own edits derive from (TqvCustomEdit), the
// plain single-line edit (TqvEdit), and showing a validation error at the control whose value
// failed.
//
// The edit base adds to the platform's edit: masks checked by a validation entry, per-control
// style overrides, left-hand and right-hand button containers taken from the style, the verdict
// for a key while the edit stands in a grid cell, and access to the edit link that a binding
// attaches.
//
// Sources: qvEdit.cpp (properties, text, keys, validation, registration), qvEditStyle.cpp (style
// parts, overrides, button containers), qvEditMask.cpp (picture masks).
#pragma once

#include "foundation/qvTypes.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Edit.h"

namespace qv {

using fmx::Char;
using fmx::String;
using fmx::TShiftState;
using fmx::TValue;
using fmx::Variant;
using fmx::Word;

// Shows Msg as an error message for Control: the control takes the focus (when it is on a form
// and can take it), then the message is shown in a dialog. With PromptCancelChanges the dialog
// also asks whether to cancel the changes (No, keeping them, is its default button); Yes puts
// the bound field's value back into the control through its edit link.
void qvShowExceptionError(fmx::TStyledControl* Control, const String& Msg, bool PromptCancelChanges);

// The question added to the message when the changes may be cancelled.
inline constexpr const char16_t* SCancelChangesQuestion = u"Cancel changes?";

// Messages of a failed mask when the mask names none.
inline constexpr const char16_t* SPictureMaskError = u"Input does not match picture: %s";
inline constexpr const char16_t* SRegexMaskError = u"Input does not match the required pattern";

// Whether Text matches a picture mask. Picture characters: # a digit, ? a letter (either case),
// & a letter made upper case, ~ a letter made lower case, @ any character, ! any character made
// upper case, ; the next character taken literally, *n a repetition (n times, or any number
// without n) of the following character or group, [..] an optional part, {..} a group, and
// commas inside a group or option separating alternatives. Any other character must be typed as
// it stands (letters matched regardless of case). An empty picture matches everything. A malformed
// picture (unbalanced brackets) matches nothing.
bool qvPictureMatches(const String& Picture, const String& Text);

// ---------------------------------------------------------------------------------------------
class TqvCustomEdit : public fmx::TCustomEdit, public virtual IqvOverrideStyleSettings {
  QV_CLASS(TqvCustomEdit, fmx::TCustomEdit)
  explicit TqvCustomEdit(TComponent* AOwner);
  void BeforeDestruction() override;
  ~TqvCustomEdit() override;

  // --- text -----------------------------------------------------------------------------------
  // Sets the text as a program does, then runs AfterSetText.
  void SetText(const String& Value) override;
  // Replaces the text as if the user typed it: the edit link is asked first, change tracking
  // and typing run, the link hears of the modification.
  void UpdateText(const String& Value);
  // The longest text (0: no limit). -1 is kept as it is given: the grid that hosts an in-place
  // editor reads it as "no editing here"; the text itself is then not limited.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);

  // --- validation -----------------------------------------------------------------------------
  // Checks the text against the masks (an empty text always passes). On failure Msg takes the
  // mask's error message (or a default one) and, with RaiseOnError, EqvValidationException is
  // raised with it. Answers whether the text is valid.
  virtual bool PerformValidation(bool RaiseOnError, String& Msg);
  TqvPicture* ValidationPictureMask() const { return FPictureMask.Get(); }
  void SetValidationPictureMask(TqvPicture* Value) { FPictureMask->Assign(Value); }
  TqvRegexMask* ValidationRegexMask() const { return FRegexMask.Get(); }
  void SetValidationRegexMask(TqvRegexMask* Value) { FRegexMask->Assign(Value); }

  // --- keys and grids -------------------------------------------------------------------------
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void DoEnter() override;
  // Validates before the text is committed; an invalid text raises EqvValidationException and
  // keeps the focus, the bound field untouched.
  void DoExit() override;
  void Loaded() override;
  void ParentChanged() override;
  // Which side takes a key while the edit is a grid's cell editor: Tab, Return, Escape, Up,
  // Down, Page Up and Page Down go to the grid; Left and Home go there from the start of the
  // text, Right and End from its end (a caret without a selection, or the whole text selected);
  // Ctrl+Home and Ctrl+End always; everything else stays in the edit.
  virtual TqvGridKeyAction EvaluateKeyInGrid(Word Key, Char& KeyChar, TShiftState Shift);
  // The data grid that holds the edit (found by class name up the parents), else nil.
  fmx::TStyledControl* ParentDataGrid() const;
  virtual bool IsDroppedDown() { return false; }
  bool GetInputSupport() override;
  // Whether a highlighted part of the text keeps its selection (read by descendants).
  bool KeepSelection() const { return FKeepSelection; }
  void SetKeepSelection(bool Value) { FKeepSelection = Value; }

  // --- text measuring -------------------------------------------------------------------------
  // The object that holds the typed text (the edit model) while the edit takes input; nil on a
  // disabled edit.
  virtual fmx::TCustomEditModel* GetTextService();
  // The width of one password character in the effective font.
  float GetPasswordCharWidth();

  // --- the edit link --------------------------------------------------------------------------
  // The edit-link observer a binding attached, else null.
  fmx::IPtr<fmx::IEditLinkObserver> EditLink();

  // --- binding --------------------------------------------------------------------------------
  // The edit's value for a binding: its text, or Null for an empty text; setting Null or Empty
  // empties the text.
  Variant GetBindValue();
  void SetBindValue(const Variant& Value);

  // --- style ----------------------------------------------------------------------------------
  TqvOverrideStyleSettings* OverrideStyleSettings() const { return FOverrideStyleSettings.Get(); }
  void SetOverrideStyleSettings(TqvOverrideStyleSettings* Value) { FOverrideStyleSettings->Assign(Value); }
  // Shows the overrides of Sender (a TqvOverrideStyleSettings; nil: the edit's own): back colour
  // on the style's "background" part (or the plain look), font family, size, style and colour
  // on the text. A zero or empty override gives the setting back to the style.
  void UpdateControlFromOverrides(TObject* Sender) override;
  // Sets a property of an object of the applied style named by a dotted path: the first name
  // is the style part, further names walk object properties, the last names the property
  // ("prompt.Visible", "background.Fill.Color"). Without the style part or the property
  // nothing happens.
  void SetStyleData(const String& Name, const TValue& Value);
  // The left-hand and right-hand button containers. Descendants may set them before the base's
  // ApplyStyle; otherwise they are the style's "leftbuttons" and "buttons" parts.
  fmx::TControl* LeftButtonsContainer() const { return FLeftButtons; }
  void SetLeftButtonsContainer(fmx::TControl* Value) { FLeftButtons = Value; }
  fmx::TControl* RightButtonsContainer() const { return FRightButtons; }
  void SetRightButtonsContainer(fmx::TControl* Value) { FRightButtons = Value; }
  // Realigns the content between the containers after their widths changed (descendants size
  // their containers first).
  virtual void RealignButtonsContainer();
  // Realigns the style's parts and keeps the caret in view.
  virtual void RealignContent();
  String GetDefaultStyleLookupName() override { return u"editstyle"; }

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  void Paint() override;
  void Resize() override;
  void DoChangeTracking() override;
  // Runs after the text was set by a program.
  virtual void AfterSetText() {}

 private:
  void ApplyOverrides(TqvOverrideStyleSettings* S);
  fmx::TOwned<TqvOverrideStyleSettings> FOverrideStyleSettings;
  fmx::TOwned<TqvPicture> FPictureMask;
  fmx::TOwned<TqvRegexMask> FRegexMask;
  fmx::TControl* FLeftButtons = nullptr;
  fmx::TControl* FRightButtons = nullptr;
  fmx::TFmxObject* FBackground = nullptr;  // style part "background"
  fmx::TAlphaColor FStyleBackColor = 0;    // its colour before an override
  int FMaxLength = 0;
  bool FKeepSelection = false;
  bool FApplyingOverrides = false;
};

// The plain single-line edit.
class TqvEdit : public TqvCustomEdit {
  QV_CLASS(TqvEdit, TqvCustomEdit)
  explicit TqvEdit(TComponent* AOwner) : TqvCustomEdit(AOwner) {}
};

fmx::TUnit& Unit_qvEdit();

}  // namespace qv
