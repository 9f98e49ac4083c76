/*
 * Implements the label, the push button and the activity indicator together with the shared
 * default-look painting, and registers these and the check, switch and scroll controls in one
 * unit. Each Paint here returns at once when a style resource is linked, and otherwise draws
 * through the DefaultLook helpers. The label re-measures itself from every hook that can change
 * its text size. The button drives its pressed state from mouse and key events; with RepeatClick
 * it also uses scheduler timers, which release and BeforeDestruction cancel. The indicator keeps
 * no frame state and derives its step from the platform clock at paint time.
 */
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/Guards.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/TextLayout.h"

namespace fmx {

// The defaults match the constructors, for instance SetHitTest(false) for the label and
// SetCanFocus(true) for the button. IsPressed is published as public only.
QV_REGISTER_CLASS(TLabel, [](auto& C) {
  C.Prop(u"AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(false);
  C.Prop(u"HitTest", &TLabel::HitTest, &TLabel::SetHitTest).Default(false);
})
QV_REGISTER_CLASS(TCustomButton, [](auto& C) {
  C.Prop(u"StaysPressed", &TCustomButton::StaysPressed, &TCustomButton::SetStaysPressed).Default(false);
  C.Prop(u"RepeatClick", &TCustomButton::RepeatClick, &TCustomButton::SetRepeatClick).Default(false);
  C.Prop(u"ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult).Default(mrNone);
  C.Prop(u"Action", &TCustomButton::Action, &TCustomButton::SetAction);
  C.Public(u"IsPressed", &TCustomButton::IsPressed, &TCustomButton::SetIsPressed);
  C.Prop(u"CanFocus", &TCustomButton::CanFocus, &TCustomButton::SetCanFocus).Default(true);
})
QV_REGISTER_CLASS(TButton, [](auto& C) {
  C.Prop(u"Default", &TButton::Default, &TButton::SetDefault).Default(false);
  C.Prop(u"Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
})
QV_REGISTER_CLASS(TAniIndicator, [](auto& C) {
  C.Prop(u"Style", &TAniIndicator::Style, &TAniIndicator::SetStyle).Default(TAniIndicatorStyle::Linear);
  C.Prop(u"HitTest", &TAniIndicator::HitTest, &TAniIndicator::SetHitTest).Default(false);
})

// --- default look --------------------------------------------------------------------------------

namespace DefaultLook {
void FillRoundRect(TCanvas* C, const TRectF& R, float Radius, TAlphaColor Color, float Opacity) {
  TBrush B(TBrushKind::Solid, Color);
  C->FillRect(R, Radius, Radius, AllCorners, Opacity, &B);
}
void FrameRoundRect(TCanvas* C, const TRectF& R, float Radius, TAlphaColor Color, float Opacity, float Thickness) {
  TStrokeBrush S(TBrushKind::Solid, Color);
  S.SetThickness(Thickness);
  TRectF In = R;
  // The rectangle is inset by half the thickness so the stroke stays inside R. Example: 0..80 with
  // thickness 1 is drawn at 0.5..79.5.
  In.Inflate(-Thickness / 2, -Thickness / 2);
  C->DrawRect(In, Radius, Radius, AllCorners, Opacity, &S);
}
void DrawText(TCanvas* C, const TRectF& R, const String& Text, const TTextSettings* Settings, float Opacity,
              TAlphaColor ColorOverride) {
  // A null settings pointer or an empty text draws nothing.
  if (!Settings || Text.empty()) return;
  // An override of 0 means the settings' own colour. Any other colour is applied to a copy, so the
  // caller's settings are not changed.
  if (ColorOverride == 0) {
    C->DrawText(R, Text, Settings, Opacity);
    return;
  }
  TTextSettings S;
  S.Assign(const_cast<TTextSettings*>(Settings));
  S.SetFontColor(ColorOverride);
  C->DrawText(R, Text, &S, Opacity);
}
}  // namespace DefaultLook

// --- TLabel --------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TTextControl(AOwner) {
  SetHitTest(false);
  SetSize(120, 17);
}

void TLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustSize();
}

TSizeF TLabel::MeasureTextSize(float MaxWidth) {
  TSizeF S;
  // A style text part measures first; the layout below runs only without one.
  if (CalcTextObjectSize(MaxWidth, S)) return S;
  TTextSettings* TS = ResultingTextSettings();
  TTextLayoutParams P;
  P.WordWrap = TS->WordWrap();
  P.HAlign = TTextAlign::Leading;
  P.VAlign = TTextAlign::Leading;
  // The height limit 1e6 leaves the layout practically unbounded downwards, so only MaxWidth
  // limits it.
  TTextLayoutResult L = LayoutText(*TS->Font(), Text(), {0, 0, MaxWidth, 1e6f}, P);
  // An empty text has no lines yet still takes one line's height. If that is 0 as well, the
  // measurer's line height for the font is used.
  float H = L.Lines.empty() ? L.LineHeight : L.TextRect.Height();
  if (H <= 0) H = TextMeasurer().LineHeight(*TS->Font());
  return {L.TextRect.Width(), H};
}

void TLabel::AdjustSize() {
  // FAdjusting stops re-entry, because SetSize leads back through Resize into AdjustSize. Loading
  // and destroying labels keep their size.
  if (!FAutoSize || FAdjusting || IsLoading() || IsDestroying()) return;
  {
    TRestore Guard(FAdjusting, true);
    bool Wrap = ResultingTextSettings()->WordWrap();
    // Without wrapping, the width 1e6 keeps each line unbroken. Sizes round up, so 57.3 x 16.2
    // becomes 58 x 17.
    TSizeF S = MeasureTextSize(Wrap ? Width() : 1e6f);
    // A label that wraps keeps its width and takes the height of its lines.
    if (Wrap) SetSize(Width(), std::ceil(S.cy));
    else SetSize(std::ceil(S.cx), std::ceil(S.cy));
  }
}

// ApplyStyle, DoTextChanged, DoChanged and Resize each re-measure after the base step, since each
// can change what the text needs.
void TLabel::ApplyStyle() {
  TTextControl::ApplyStyle();
  AdjustSize();
}

void TLabel::DoTextChanged() {
  TTextControl::DoTextChanged();
  AdjustSize();
}

void TLabel::DoChanged() {
  TTextControl::DoChanged();
  AdjustSize();
}

void TLabel::Resize() {
  TTextControl::Resize();
  AdjustSize();
}

void TLabel::Paint() {
  if (ResourceLink()) return;
  DefaultLook::DrawText(Canvas(), LocalRect(), Text(), ResultingTextSettings(), AbsoluteOpacity());
}

// --- TCustomButton -------------------------------------------------------------------------------

TCustomButton::TCustomButton(TComponent* AOwner) : TTextControl(AOwner) {
  SetCanFocus(true);
  SetAutoCapture(true);
  TextSettings()->SetHorzAlign(TTextAlign::Center);
  // The centred alignment is set before TakeAsInitial is called.
  TextSettings()->TakeAsInitial();
  SetSize(80, 22);
}

void TCustomButton::BeforeDestruction() {
  // The timer procedures capture this, so the timer is cancelled before the button goes away.
  StopRepeat();
  TTextControl::BeforeDestruction();
}

void TCustomButton::SetIsPressed(bool Value) {
  if (Value == FIsPressed) return;
  FIsPressed = Value;
  StartTriggerAnimation(this, u"IsPressed");
  Repaint();
}

void TCustomButton::StopRepeat() {
  if (FRepeatTimer) TClockScheduler::Cancel(FRepeatTimer);
  FRepeatTimer = 0;
  FRepeating = false;
}

void TCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TTextControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !AbsoluteEnabled()) return;
  FPressing = true;
  // A staying button flips its state on each press; any other button shows as pressed.
  if (FStaysPressed) SetIsPressed(!FIsPressed);
  else SetIsPressed(true);
  if (FRepeatClick) {
    // An earlier timer is cancelled so one press never runs two timers.
    StopRepeat();
    // A held button clicks after the delay and then at every interval.
    FRepeatTimer = TClockScheduler::AddTimer(RepeatDelay, [this] {
      // While the pointer is outside, IsPressed is false and the timer skips its click; back
      // inside, the clicks resume.
      if (!FPressing || !FIsPressed) return;
      Click();
      if (!FRepeating) {
        FRepeating = true;
        TClockScheduler::Cancel(FRepeatTimer);
        FRepeatTimer = TClockScheduler::AddTimer(RepeatInterval, [this] {
          if (FPressing && FIsPressed) Click();
        });
      }
    });
  }
}

void TCustomButton::MouseMove(TShiftState Shift, float X, float Y) {
  TTextControl::MouseMove(Shift, X, Y);
  // A non-staying button shows as pressed only while the pointer is inside it.
  if (FPressing && !FStaysPressed) SetIsPressed(LocalRect().Contains({X, Y}));
}

void TCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  bool WasPressing = FPressing && Button == mbLeft;
  // This state is settled before the base MouseUp runs, so any MouseClick that follows already
  // sees FSkipClick.
  if (WasPressing) {
    FPressing = false;
    // A repeating button has clicked already while held: the release does not click again.
    FSkipClick = FRepeating;
    StopRepeat();
    if (!FStaysPressed) SetIsPressed(false);
  }
  TTextControl::MouseUp(Button, Shift, X, Y);
}

void TCustomButton::MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // The flag is consumed by one click only.
  if (FSkipClick) {
    FSkipClick = false;
    SetPressed(false);
    return;
  }
  TTextControl::MouseClick(Button, Shift, X, Y);
}

void TCustomButton::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TTextControl::KeyDown(Key, KeyChar, Shift);
  // Return and space click. Key and KeyChar are zeroed afterwards, so later handlers see nothing
  // left to act on.
  if (Key == vkReturn || (Key == 0 && KeyChar == u' ') || Key == vkSpace) {
    Click();
    Key = 0;
    KeyChar = 0;
  }
}

void TCustomButton::Click() {
  TTextControl::Click();
  // A button with a modal result closes its modal form with it.
  if (FModalResult != mrNone)
    if (TCommonCustomForm* F = Form()) F->SetModalResult(FModalResult);
}

void TCustomButton::ApplyStyle() {
  TTextControl::ApplyStyle();
  // The IsPressed trigger is replayed so that a newly applied style matches a button that is
  // already pressed.
  if (FIsPressed) StartTriggerAnimation(this, u"IsPressed");
}

void TCustomButton::Paint() {
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TRectF R = LocalRect();
  DefaultLook::FillRoundRect(C, R, 3, FIsPressed ? DefaultLook::FacePressed : DefaultLook::Face, O);
  DefaultLook::FrameRoundRect(C, R, 3, IsFocused() ? DefaultLook::Accent : DefaultLook::Border, O);
  // Passing 0 keeps the settings' text colour for an enabled button.
  DefaultLook::DrawText(C, R, Text(), ResultingTextSettings(), O, AbsoluteEnabled() ? 0 : DefaultLook::Disabled);
}

// --- TAniIndicator -------------------------------------------------------------------------------

TAniIndicator::TAniIndicator(TComponent* AOwner) : TStyledControl(AOwner) {
  SetHitTest(false);
  SetSize(50, 50);
}

void TAniIndicator::SetStyle(TAniIndicatorStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // A change of style asks for a new style lookup and a repaint.
  NeedStyleLookup();
  Repaint();
}

int TAniIndicator::CurrentStep() const {
  if (!Enabled()) return 0;
  // Example: Ticks 12345 gives 12345 / 100 = 123 and 123 % 12 = 3. A disabled indicator always
  // shows step 0.
  return static_cast<int>((TPlatformClock::Ticks() / StepMs) % StepCount);
}

void TAniIndicator::Paint() {
  if (ResourceLink() || !Enabled()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TRectF R = LocalRect();
  int Step = CurrentStep();
  float Size = std::min(R.Width(), R.Height());
  TPointF Mid = R.CenterPoint();
  if (FStyle == TAniIndicatorStyle::Circular) {
    // A ring of dots; the current one is dark, the ones behind it fade.
    float Ring = Size / 2 - Size / 10;
    float Dot = Size / 14;
    for (int I = 0; I < StepCount; ++I) {
      float A = static_cast<float>(I) * 6.2831853f / StepCount - 1.5707963f;
      TPointF P{Mid.X + Ring * std::cos(A), Mid.Y + Ring * std::sin(A)};
      // StepCount is added so the left operand of % is never negative. Example: at Step 3, dot 5
      // has Age 10 and Shade about 0.17, so its opacity is about 0.29 of O; dot 3 has Age 0 and
      // full O.
      int Age = (Step - I + StepCount) % StepCount;
      float Shade = 1.0f - static_cast<float>(Age) / StepCount;
      TBrush B(TBrushKind::Solid, DefaultLook::Accent);
      C->FillEllipse({P.X - Dot, P.Y - Dot, P.X + Dot, P.Y + Dot}, O * (0.15f + 0.85f * Shade), &B);
    }
  } else {
    // Spokes around the centre, as the platform's linear indicator draws them.
    float In = Size / 5, Out = Size / 2 - 1;
    for (int I = 0; I < StepCount; ++I) {
      float A = static_cast<float>(I) * 6.2831853f / StepCount - 1.5707963f;
      int Age = (Step - I + StepCount) % StepCount;
      float Shade = 1.0f - static_cast<float>(Age) / StepCount;
      TStrokeBrush S(TBrushKind::Solid, DefaultLook::Text);
      S.SetThickness(std::max(1.5f, Size / 16));
      S.SetCap(TStrokeCap::Round);
      C->DrawLine({Mid.X + In * std::cos(A), Mid.Y + In * std::sin(A)},
                  {Mid.X + Out * std::cos(A), Mid.Y + Out * std::sin(A)}, O * (0.15f + 0.85f * Shade), &S);
    }
  }
}

QV_UNIT(
    Unit_StdCtrls, {&Unit_ActnList},
    [] {
      // The classes of the check, switch and scroll sources are registered here as well, so the
      // one StdCtrls unit covers all of them.
      RegisterClasses({TLabel::StaticClass(), TCustomButton::StaticClass(), TButton::StaticClass(),
                       TCheckBox::StaticClass(), TCustomSwitch::StaticClass(), TSwitch::StaticClass(),
                       TCustomTrack::StaticClass(), TTrack::StaticClass(), TThumb::StaticClass(),
                       TScrollBar::StaticClass(), TSmallScrollBar::StaticClass(), TAniIndicator::StaticClass()});
    },
    nullptr)

}  // namespace fmx
