/*
 * Implements the caret and the shared base of text inputs. TCaret stores visibility, colour and
 * width, and fires OnChanged only when a setter changes a value or Assign copies another caret.
 * TCustomTextInput owns the edit model, the caret and three text-settings objects. It forwards the
 * model's events to OnChangeTracking and OnChange. Mouse presses and drags move the model's caret
 * through the descendant's TextPositionAt. The "content" style part is looked up each time a style
 * is applied and cleared before the style is freed.
 */
#include "platform/ui/TextInput.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Graphics.h"

namespace fmx {

QV_REGISTER_CLASS(TCaret, [](auto& C) {
  C.Prop(u"Visible", &TCaret::Visible, &TCaret::SetVisible).Default(true);
  // Null means the caret takes the resulting font colour (see PaintCaret).
  C.Prop(u"Color", &TCaret::Color, &TCaret::SetColor).Default(TAlphaColors::Null);
  C.Prop(u"Width", &TCaret::Width, &TCaret::SetWidth).Default(1);
})
// The descendants publish the properties themselves, each in its own order.
QV_REGISTER_CLASS_NOPROPS(TCustomTextInput)

// --- TCaret --------------------------------------------------------------------------------------

void TCaret::Assign(TPersistent* Source) {
  // Copies the three properties from another caret and fires Changed once. Pos and Height are not
  // copied, and other sources go to TPersistent::Assign.
  if (auto* S = dynamic_cast<TCaret*>(Source)) {
    FVisible = S->FVisible;
    FColor = S->FColor;
    FWidth = S->FWidth;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TCaret::Changed() {
  if (OnChanged) OnChanged(this);
}

void TCaret::SetVisible(bool Value) {
  // Setting the same value fires no Changed, so it causes no repaint.
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TCaret::SetColor(TAlphaColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TCaret::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

// --- TCustomTextInput: construction and properties ----------------------------------------------

TCustomTextInput::TCustomTextInput(TComponent* AOwner) : TStyledControl(AOwner) {
  FModel.Create();
  FModel->Sender = this;
  // The model reports its edits back through lambdas bound to this control.
  FModel->OnChangeTracking = [this](TObject* S) { ChangeTracking(S); };
  FModel->OnChange = [this](TObject* S) { ModelChange(S); };
  FCaret.Create(this);
  // Any change to the caret's properties repaints the control.
  FCaret->OnChanged = [this](TObject*) { Repaint(); };
  FTextSettings.Create(this);
  FTextSettings->OnChanged = [this](TObject* S) { TextSettingsChanged(S); };
  // The default settings get no OnChanged handler, so filling them in from a style does not
  // repaint by itself.
  FDefaultTextSettings.Create(this);
  SetCanFocus(true);
  // Mouse capture is taken on press, so drag selection keeps receiving moves.
  SetAutoCapture(true);
  SetCursor(crIBeam);
}

TCustomTextInput::~TCustomTextInput() = default;

// Converts the bound value to text and hands it to the descendant's SetText.
void TCustomTextInput::SetData(const TValue& Value) { SetText(DataToText(Value)); }

void TCustomTextInput::SetSelStart(int Value) {
  FModel->SetSelStart(Value);
  // Only a caret move needs scrolling; SetSelLength just repaints.
  UpdateScroll();
  Repaint();
}

void TCustomTextInput::SetSelLength(int Value) {
  FModel->SetSelLength(Value);
  Repaint();
}

void TCustomTextInput::SetReadOnly(bool Value) {
  FModel->ReadOnly = Value;
  Repaint();
}

// AbsoluteEnabled also counts disabled parents.
bool TCustomTextInput::GetInputSupport() { return AbsoluteEnabled() && !ReadOnly(); }

// --- text settings -------------------------------------------------------------------------------

void TCustomTextInput::SetTextSettings(TTextSettings* Value) { FTextSettings->Assign(Value); }

void TCustomTextInput::TextSettingsChanged(TObject*) {
  // New font metrics can move the caret, so the view is re-fitted before the repaint.
  UpdateScroll();
  Repaint();
}

TTextSettings* TCustomTextInput::ResultingTextSettings() const {
  // Created lazily on first use; const_cast is needed because the method is const and the field is
  // mutable.
  if (!FResultingTextSettings) FResultingTextSettings.Create(const_cast<TCustomTextInput*>(this));
  // Recomputed on every call, and each call overwrites and returns the same object.
  MergeTextSettings(FResultingTextSettings, FTextSettings, FDefaultTextSettings, FStyledSettings);
  AdjustResultingTextSettings(FResultingTextSettings);
  return FResultingTextSettings;
}

void TCustomTextInput::SetStyledSettings(TStyledSettings Value) {
  if (Value == FStyledSettings) return;
  FStyledSettings = Value;
  StyledSettingsChanged();
}

void TCustomTextInput::StyledSettingsChanged() {
  UpdateScroll();
  Repaint();
}

// These accessors act on the control's own settings, not on the resulting ones.
TFont* TCustomTextInput::Font() const { return FTextSettings->Font(); }
void TCustomTextInput::SetFont(TFont* Value) { FTextSettings->SetFont(Value); }
TAlphaColor TCustomTextInput::FontColor() const { return FTextSettings->FontColor(); }
void TCustomTextInput::SetFontColor(TAlphaColor Value) { FTextSettings->SetFontColor(Value); }

// --- change notification -------------------------------------------------------------------------

void TCustomTextInput::ChangeTracking(TObject*) { DoChangeTracking(); }

void TCustomTextInput::ModelChange(TObject*) { DoChange(); }

void TCustomTextInput::DoChangeTracking() {
  if (OnChangeTracking) OnChangeTracking(this);
}

void TCustomTextInput::DoChange() {
  if (OnChange) OnChange(this);
}

// --- observers -----------------------------------------------------------------------------------

bool TCustomTextInput::CanObserve(int ID) const {
  // Only edit-link and control-value observers can attach.
  return ID == TObserverMapping::EditLinkID || ID == TObserverMapping::ControlValueID;
}

bool TCustomTextInput::ObserversAllowEdit(Char C) { return EditLinkAllowsEdit(Observers(), C); }

void TCustomTextInput::ObserversUpdate() {
  TObservers* O = Observers();
  if (O->IsObserving(TObserverMapping::EditLinkID)) TLinkObservers::EditLinkUpdate(O);
  // Each observer kind is updated only if one is attached.
  if (O->IsObserving(TObserverMapping::ControlValueID)) TLinkObservers::ControlValueUpdate(O);
}

// --- mouse and focus -----------------------------------------------------------------------------

void TCustomTextInput::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  // Double clicks and other buttons do not move the caret. Shift keeps the anchor, so the
  // selection is extended.
  if (Button != mbLeft || Shift.Contains(ssDouble)) return;
  FModel->MoveCaretTo(TextPositionAt(X, Y), Shift.Contains(ssShift));
  FSelecting = true;
  Repaint();
}

void TCustomTextInput::MouseMove(TShiftState Shift, float X, float Y) {
  TStyledControl::MouseMove(Shift, X, Y);
  if (!FSelecting) return;
  // A drag always extends the selection, and UpdateScroll lets a drag past the edge scroll the
  // text.
  FModel->MoveCaretTo(TextPositionAt(X, Y), true);
  UpdateScroll();
  Repaint();
}

void TCustomTextInput::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseUp(Button, Shift, X, Y);
  // Releasing any button ends drag selection.
  FSelecting = false;
}

void TCustomTextInput::DoExit() {
  TStyledControl::DoExit();
  FSelecting = false;
  // Committing the model fires OnChange through ModelChange before the observers are updated.
  FModel->Change();
  ObserversUpdate();
}

// --- style and painting --------------------------------------------------------------------------

void TCustomTextInput::ApplyStyle() {
  TStyledControl::ApplyStyle();
  // Stays null when the style lacks "content" or that part is not a TControl.
  FContent = dynamic_cast<TControl*>(FindStyleResource(u"content"));
}

void TCustomTextInput::FreeStyle() {
  // Cleared before the base frees the style, so no pointer into freed style objects remains.
  FContent = nullptr;
  TStyledControl::FreeStyle();
}

void TCustomTextInput::Paint() {
  // A linked style resource draws the look, so the default frame is painted only without one.
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  // The fill follows the enabled state and the frame follows focus, both with corner radius 2.
  DefaultLook::FillRoundRect(C, LocalRect(), 2, AbsoluteEnabled() ? DefaultLook::Window : DefaultLook::Face, O);
  DefaultLook::FrameRoundRect(C, LocalRect(), 2, IsFocused() ? DefaultLook::Accent : DefaultLook::Border, O);
}

bool TCustomTextInput::CaretShown() { return IsFocused() && FCaret->Visible() && InputSupport(); }

void TCustomTextInput::PaintCaret(TCanvas* C, float X, float Top, float H, float Opacity) {
  TAlphaColor Col = FCaret->Color() != TAlphaColors::Null ? FCaret->Color() : ResultingTextSettings()->FontColor();
  TBrush B(TBrushKind::Solid, Col);
  // The caret is a solid rectangle Width units wide. For example, at X = 10 with width 1 it spans
  // 10 to 11, from Top down H.
  C->FillRect({X, Top, X + static_cast<float>(FCaret->Width()), Top + H}, 0, 0, AllCorners, Opacity, &B);
}

}  // namespace fmx
