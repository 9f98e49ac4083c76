// The standard controls: label, buttons, check box, switch, scroll bar with its track and thumb,
// and the activity indicator. Each paints through its style when the style has one, else in a
// plain default look of its own, so PaintTo always gives a picture.
//
// Sources: StdCtrls.cpp (label, buttons, activity indicator), StdCtrlsCheck.cpp (check box,
// switch), StdCtrlsScroll.cpp (scroll bar, track, thumb).
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Scheduler.h"

namespace fmx {

class TCanvas;

// Controls with a checked state; the binding and action code reaches the state through it.
class IIsChecked : public virtual IInterface {
 public:
  virtual bool GetIsChecked() = 0;
  virtual void SetIsChecked(bool Value) = 0;
  virtual bool IsCheckedStored() = 0;
};

// ---------------------------------------------------------------------------------------------
// A text that sizes itself to its text when AutoSize is on (its height only, when it wraps).
class TLabel : public TTextControl {
  QV_CLASS(TLabel, TTextControl)
  explicit TLabel(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {120, 17}; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // The size the text needs within MaxWidth: through the style's text part when there is one
  // (CalcTextObjectSize), else measured with the resulting text settings.
  TSizeF MeasureTextSize(float MaxWidth);

 protected:
  void Paint() override;
  void ApplyStyle() override;
  void DoTextChanged() override;
  void DoChanged() override;
  void Resize() override;
  void AdjustSize();

 private:
  bool FAutoSize = false;
  bool FAdjusting = false;
};

// ---------------------------------------------------------------------------------------------
// A push button: a press shows as pressed ("IsPressed" trigger), a release inside clicks;
// Return and space click as well. RepeatClick clicks again while held.
class TCustomButton : public TTextControl {
  QV_CLASS(TCustomButton, TTextControl)
  explicit TCustomButton(TComponent* AOwner);
  void BeforeDestruction() override;
  TSizeF GetDefaultSize() const override { return {80, 22}; }
  bool IsPressed() const { return FIsPressed; }
  void SetIsPressed(bool Value);
  bool StaysPressed() const { return FStaysPressed; }
  void SetStaysPressed(bool Value) { FStaysPressed = Value; }
  bool RepeatClick() const { return FRepeatClick; }
  void SetRepeatClick(bool Value) { FRepeatClick = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // First repeat after RepeatDelay, then every RepeatInterval milliseconds.
  static constexpr int64_t RepeatDelay = 500, RepeatInterval = 100;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void Click() override;

 protected:
  void Paint() override;
  void ApplyStyle() override;
  void StopRepeat();

 private:
  bool FIsPressed = false;
  bool FPressing = false;
  bool FStaysPressed = false;
  bool FRepeatClick = false;
  TModalResult FModalResult = mrNone;
  TClockScheduler::THandle FRepeatTimer = 0;
  bool FRepeating = false;
  bool FSkipClick = false;
};

class TButton : public TCustomButton {
  QV_CLASS(TButton, TCustomButton)
  explicit TButton(TComponent* AOwner) : TCustomButton(AOwner) {}
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }

 private:
  bool FDefault = false;
  bool FCancel = false;
};

// ---------------------------------------------------------------------------------------------
// A box with a check mark and a text; a click (or space) toggles IsChecked. Linked to an action,
// the state is the action's.
class TCheckBox : public TTextControl, public virtual IIsChecked {
  QV_CLASS(TCheckBox, TTextControl)
  explicit TCheckBox(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {120, 19}; }
  bool IsChecked() const { return FIsChecked; }
  bool IsPressed() const { return FIsPressed; }
  bool GetIsChecked() override { return FIsChecked; }
  void SetIsChecked(bool Value) override;
  bool IsCheckedStored() override;
  TValue GetData() override;
  void SetData(const TValue& Value) override;
  TNotifyEvent OnChange;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;

 protected:
  void Paint() override;
  void ApplyStyle() override;
  void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
  virtual void DoChange();

 private:
  bool FIsChecked = false;
  bool FIsPressed = false;
  bool FPressing = false;
};

// ---------------------------------------------------------------------------------------------
class TFloatAnimation;

// An on/off switch that toggles itself on a click; OnSwitch follows every change of IsChecked.
// Styled, it slides the style's "thumb" part to the left (off) or right (on) end of the thumb's
// parent, through the thumb's own float animation of "Position.X" when the style has one (else
// at once); the rest of its look follows the "IsChecked" and "IsPressed" triggers.
class TCustomSwitch : public TStyledControl, public virtual IIsChecked {
  QV_CLASS(TCustomSwitch, TStyledControl)
  explicit TCustomSwitch(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {78, 35}; }
  bool IsChecked() const { return FIsChecked; }
  bool GetIsChecked() override { return FIsChecked; }
  void SetIsChecked(bool Value) override;
  bool IsCheckedStored() override { return true; }
  bool IsPressed() const { return FPressing; }
  TValue GetData() override;
  void SetData(const TValue& Value) override;
  TNotifyEvent OnSwitch;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  // Bound through an edit link or a control value; leaving the switch writes its state back.
  bool CanObserve(int ID) const override;
  void DoExit() override;
  // The style's thumb, or null.
  TControl* Thumb() const { return FThumb; }
  // Where the thumb rests for the current state, in its parent's coordinates.
  TRectF ThumbRestRect() const;

 protected:
  void Paint() override;
  void ApplyStyle() override;
  void FreeStyle() override;
  void DoRealign() override;
  virtual void DoSwitch();
  // A toggle by the user, reported as the edits report typing: the edit link is asked to edit
  // (a refusal resets it and keeps the state) and told of the change, the state flips, then the
  // change is tracked; a control value hears it as modified and tracked.
  void UserToggle();

 private:
  // Moves the thumb to its rest place: through the thumb animation when Animate, else at once
  // (unless the animation is on its way there).
  void PlaceThumb(bool Animate);
  bool FIsChecked = false;
  bool FPressing = false;
  TControl* FThumb = nullptr;
  TFloatAnimation* FThumbAnimation = nullptr;
};

class TSwitch : public TCustomSwitch {
  QV_CLASS(TSwitch, TCustomSwitch)
  explicit TSwitch(TComponent* AOwner) : TCustomSwitch(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// Where the thumb of a track or scroll bar lies in Area for a value, and back.
struct TScrollGeometry {
  float Min = 0, Max = 100, Value = 0, ViewportSize = 0;
  TOrientation Orientation = TOrientation::Horizontal;
  // The thumb's extent along the track: the viewport's share of the range (at least the cross
  // size of Area), or the cross size when there is no viewport.
  TRectF ThumbRect(const TRectF& Area) const;
  // The value whose thumb starts at Pos (along the track, from Area's start).
  float ValueAt(const TRectF& Area, float Pos) const;
};

class TThumb;

// A range with a draggable thumb: the base of the scroll bar's track. Value stays within
// Min .. Max - ViewportSize.
// The range a track or a scroll bar moves its value in; both keep the value inside it by one rule.
struct TScrollRange {
  float Min = 0, Max = 100, Value = 0, ViewportSize = 0;
  // V within Min .. Max - ViewportSize; Min when the viewport is at least the range.
  float Clamp(float V) const { return std::max(Min, std::min(V, std::max(Min, Max - ViewportSize))); }
};

class TCustomTrack : public TStyledControl {
  QV_CLASS(TCustomTrack, TStyledControl)
  explicit TCustomTrack(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {100, 15}; }
  float Min() const { return FRange.Min; }
  void SetMin(float Value);
  float Max() const { return FRange.Max; }
  void SetMax(float Value);
  float Value() const { return FRange.Value; }
  void SetValue(float Value);
  float ViewportSize() const { return FRange.ViewportSize; }
  void SetViewportSize(float Value);
  float Frequency() const { return FFrequency; }
  void SetFrequency(float Value) { FFrequency = Value; }
  TOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TOrientation Value);
  // With Tracking, a thumb drag fires OnChange at every step; without, once on release.
  bool Tracking() const { return FTracking; }
  void SetTracking(bool Value) { FTracking = Value; }
  // The thumb of the style ("thumb"), or null.
  TThumb* Thumb() const { return FThumb; }
  TScrollGeometry Geometry() const { return {FRange.Min, FRange.Max, FRange.Value, FRange.ViewportSize, FOrientation}; }
  TRectF ThumbRectIn(const TRectF& Area) const { return Geometry().ThumbRect(Area); }
  TNotifyEvent OnChange;
  TNotifyEvent OnTracking;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

 protected:
  friend class TThumb;
  void Paint() override;
  void ApplyStyle() override;
  void FreeStyle() override;
  void Resize() override;
  void DoRealign() override;
  virtual void DoChanged();
  void UpdateThumb();
  // A thumb drag moved the thumb's start to Pos in its parent's coordinates.
  void ThumbDragged(float Pos, bool Finished);
  float Clamp(float V) const;

 private:
  // Sets Min, Max or ViewportSize and brings Value back into the range.
  void SetRangePart(float& Part, float Value);
  TScrollRange FRange;
  float FFrequency = 0;
  TOrientation FOrientation = TOrientation::Horizontal;
  bool FTracking = true;
  bool FPendingChange = false;
  TThumb* FThumb = nullptr;
  bool FDragging = false;
  float FDragOffset = 0;
};

class TTrack : public TCustomTrack {
  QV_CLASS(TTrack, TCustomTrack)
  explicit TTrack(TComponent* AOwner) : TCustomTrack(AOwner) {}
};

// The draggable part of a track.
class TThumb : public TStyledControl {
  QV_CLASS(TThumb, TStyledControl)
  explicit TThumb(TComponent* AOwner);
  bool IsPressed() const { return FPressing; }
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

 protected:
  void Paint() override;
  TCustomTrack* Track() const;

 private:
  bool FPressing = false;
  float FDownOffset = 0;
};

// A scroll bar: Value within Min .. Max - ViewportSize, OnChange at every change of Value
// (however it comes: a setter, the track, the buttons or a new range).
class TScrollBar : public TStyledControl {
  QV_CLASS(TScrollBar, TStyledControl)
  explicit TScrollBar(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {150, 18}; }
  float Min() const { return FRange.Min; }
  void SetMin(float Value);
  float Max() const { return FRange.Max; }
  void SetMax(float Value);
  float Value() const { return FRange.Value; }
  void SetValue(float Value);
  float ViewportSize() const { return FRange.ViewportSize; }
  void SetViewportSize(float Value);
  float SmallChange() const { return FSmallChange; }
  void SetSmallChange(float Value) { FSmallChange = Value; }
  TOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TOrientation Value);
  // The track of the style ("vtrack"/"htrack", else "track"), or null.
  TCustomTrack* Track() const { return FTrack; }
  TScrollGeometry Geometry() const { return {FRange.Min, FRange.Max, FRange.Value, FRange.ViewportSize, FOrientation}; }
  TNotifyEvent OnChange;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

 protected:
  void Paint() override;
  void ApplyStyle() override;
  void FreeStyle() override;
  virtual void DoChanged();
  void Reclamp();
  void UpdateTrack();
  void MinButtonClick(TObject* Sender);
  void MaxButtonClick(TObject* Sender);

 private:
  TScrollRange FRange;
  float FSmallChange = 0;
  TOrientation FOrientation = TOrientation::Horizontal;
  TCustomTrack* FTrack = nullptr;
  bool FSyncing = false;
  bool FDragging = false;
  float FDragOffset = 0;
};

// A scroll bar for the small variant of styles ("smallscrollbarstyle").
class TSmallScrollBar : public TScrollBar {
  QV_CLASS(TSmallScrollBar, TScrollBar)
  explicit TSmallScrollBar(TComponent* AOwner) : TScrollBar(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
enum class TAniIndicatorStyle { Linear, Circular };
QV_ENUM(TAniIndicatorStyle, u"Linear", u"Circular")

// The activity indicator: while Enabled its picture turns with the platform clock; a repaint shows
// the current step.
class TAniIndicator : public TStyledControl {
  QV_CLASS(TAniIndicator, TStyledControl)
  explicit TAniIndicator(TComponent* AOwner);
  TAniIndicatorStyle Style() const { return FStyle; }
  void SetStyle(TAniIndicatorStyle Value);
  // The step of the animation shown now: 0 .. StepCount - 1 (always 0 while disabled).
  int CurrentStep() const;
  static constexpr int StepCount = 12;
  static constexpr int64_t StepMs = 100;

 protected:
  void Paint() override;

 private:
  TAniIndicatorStyle FStyle = TAniIndicatorStyle::Linear;
};

// Default-look painting shared by the controls (a plain grey look without a style).
namespace DefaultLook {
inline constexpr TAlphaColor Face = 0xFFE8E8E8, FacePressed = 0xFFC8C8C8, Border = 0xFF8A8A8A, Text = 0xFF202020,
                             Accent = 0xFF2A7FD4, Track = 0xFFD8D8D8, Thumb = 0xFF9A9A9A, Window = 0xFFFFFFFF,
                             Disabled = 0xFFA0A0A0;
void FillRoundRect(TCanvas* C, const TRectF& R, float Radius, TAlphaColor Color, float Opacity);
void FrameRoundRect(TCanvas* C, const TRectF& R, float Radius, TAlphaColor Color, float Opacity, float Thickness = 1);
// Text in R with the settings' font and colour (alignments from the settings).
void DrawText(TCanvas* C, const TRectF& R, const String& Text, const TTextSettings* Settings, float Opacity,
              TAlphaColor ColorOverride = 0);
}  // namespace DefaultLook

TUnit& Unit_StdCtrls();

}  // namespace fmx
