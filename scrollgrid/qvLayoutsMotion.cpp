// Motion of the scroll box: the tracked drag with elastic overscroll, the bounce back and the
// glide after the release, the wheel (plain, animated, tracked) and the pan gesture. Nothing here
// moves the content child: the bars' Value, Min and Max change, at once or through float
// animations, and the bars' change handlers move the content.
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "platform/rtl/Guards.h"
#include "scrollgrid/qvLayouts.h"

namespace qv {

using namespace fmx;

namespace {

constexpr float AniDuration = 0.5f;    // glide, bounce and animated wheel
constexpr float TrackDuration = 0.3f;  // a tracked wheel step and its spring-back

// A list of the box's animation references to walk through (null where not made yet).
using TAnimations = std::initializer_list<TFloatAnimation*>;

bool IsRunning(const TFloatAnimation* A) { return A && A->Running(); }

void StopAtCurrent(TFloatAnimation* A) {
  if (IsRunning(A)) A->StopAtCurrent();
}

// Equal within the platform's single-precision tolerance (relative 1e-4, at least 1e-4).
bool SameSingle(float A, float B) {
  float Eps = std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-4f, 1e-4f);
  return std::fabs(A - B) <= Eps;
}

// One drag step of D along a bar: the bar moves by D (clamped by its range as it stands), the
// unclamped Track follows the finger, and the range stretches to Track past either end.
void DragStep(TScrollBar* Bar, float D, float& Track) {
  Bar->SetValue(Bar->Value() - D);
  Track -= D;
  if (Track < 0) Bar->SetMin(Track);
  if (Track > Bar->Max() - Bar->ViewportSize()) Bar->SetMax(Track + Bar->ViewportSize());
}

// Runs Ani, which brings one end of a bar's range back to To: from From (the end where it is now)
// when the animation is idle, else from where the running animation has got to.
void StartRangeAni(TFloatAnimation* Ani, float From, float To) {
  if (!Ani) return;
  if (!Ani->Running()) Ani->SetStartValue(From);
  else Ani->StopAtCurrent();
  Ani->SetStopValue(To);
  Ani->Start();
}

}  // namespace

// --- the animations ----------------------------------------------------------------------------------

TFloatAnimation* TqvScrollBox::NewAnimation(TScrollBar* Parent, const String& PropertyName) {
  auto* A = Create<TFloatAnimation>(this);
  A->SetStored(false);
  if (Parent) A->SetParent(Parent);
  A->SetPropertyName(PropertyName);
  A->SetAnimationType(TAnimationType::Out);
  A->SetInterpolation(TInterpolationType::Quadratic);
  A->SetDuration(AniDuration);
  A->SetStartFromCurrent(true);
  return A;
}

void TqvScrollBox::CreateVScrollAni() {
  if (!FVScrollAni) FVScrollAni = NewAnimation(VScrollBar(), u"Value");
}

void TqvScrollBox::CreateHScrollAni() {
  if (!FHScrollAni) FHScrollAni = NewAnimation(HScrollBar(), u"Value");
}

void TqvScrollBox::CreateVScrollTrackAni() {
  TScrollBar* Bar = VScrollBar();
  if (!FVScrollTrackMinAni) FVScrollTrackMinAni = NewAnimation(Bar, u"Min");
  if (!FVScrollTrackMaxAni) FVScrollTrackMaxAni = NewAnimation(Bar, u"Max");
  for (TFloatAnimation* A : TAnimations{FVScrollTrackMinAni, FVScrollTrackMaxAni}) {
    A->SetDelay(0);
    A->SetDuration(AniDuration);
  }
}

void TqvScrollBox::CreateHScrollTrackAni() {
  TScrollBar* Bar = HScrollBar();
  if (!FHScrollTrackMinAni) FHScrollTrackMinAni = NewAnimation(Bar, u"Min");
  if (!FHScrollTrackMaxAni) FHScrollTrackMaxAni = NewAnimation(Bar, u"Max");
  FHScrollTrackMinAni->SetDuration(AniDuration);
  FHScrollTrackMaxAni->SetDuration(AniDuration);
}

void TqvScrollBox::DetachAnimations() {
  for (TFloatAnimation* A : TAnimations{FVScrollAni, FHScrollAni, FVScrollTrackMinAni, FVScrollTrackMaxAni,
                                        FHScrollTrackMinAni, FHScrollTrackMaxAni})
    if (A) {
      StopAtCurrent(A);
      A->SetParent(nullptr);
    }
}

void TqvScrollBox::ReattachTrackAnimations() {
  auto Follow = [](TFloatAnimation* A, TScrollBar* Bar) {
    if (!A || A->Parent() == Bar) return;
    StopAtCurrent(A);
    A->SetParent(Bar);
  };
  Follow(FVScrollTrackMinAni, FVScrollBar);
  Follow(FVScrollTrackMaxAni, FVScrollBar);
  Follow(FHScrollTrackMinAni, FHScrollBar);
  Follow(FHScrollTrackMaxAni, FHScrollBar);
}

void TqvScrollBox::CreateTrackAni(bool Vertical) {
  if (Vertical) CreateVScrollTrackAni();
  else CreateHScrollTrackAni();
}

// --- tracked drag ----------------------------------------------------------------------------------

void TqvScrollBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  if (!FMouseTracking || Button != mbLeft) return;
  FLastDelta = {0, 0};
  FDownPos = {X, Y};
  FCurrentPos = {X, Y};
  FDown = true;
  // A touch catches a gliding or bouncing content where it is.
  for (TFloatAnimation* A : TAnimations{FVScrollAni, FHScrollAni, FVScrollTrackMinAni, FVScrollTrackMaxAni,
                                        FHScrollTrackMinAni, FHScrollTrackMaxAni})
    StopAtCurrent(A);
  if (FVScrollBar) FVScrollTrack = FVScrollBar->Value();
  if (FHScrollBar) FHScrollTrack = FHScrollBar->Value();
}

void TqvScrollBox::MouseMove(TShiftState Shift, float X, float Y) {
  TStyledControl::MouseMove(Shift, X, Y);
  if (!FDown) return;
  // The value is set before the range is stretched, so each step is clamped by the range the
  // previous step left: the content follows the finger one step behind past an end.
  if (TScrollBar* V = FVScrollBar; V && V->Visible()) {
    FLastDelta.Y = Y - FCurrentPos.Y;
    DragStep(V, FLastDelta.Y, FVScrollTrack);
  }
  if (TScrollBar* H = FHScrollBar; H && H->Visible()) {
    FLastDelta.X = X - FCurrentPos.X;
    DragStep(H, FLastDelta.X, FHScrollTrack);
  }
  FCurrentPos = {X, Y};
}

bool TqvScrollBox::MayHaveStretched(TScrollBar* Bar, float Track) {
  // A visible bar's stretched range always goes back, also after a press that caught a bounce
  // and let go without a move (Track equals Value then), so that the content never rests
  // outside its bounds. A hidden bar, whose Max the layout never recorded, only when the drag
  // found it moved.
  return Bar->Visible() || Track != Bar->Value();
}

void TqvScrollBox::Bounce(TScrollBar* Bar, bool Vertical) {
  if (!Bar || !MayHaveStretched(Bar, Vertical ? FVScrollTrack : FHScrollTrack)) return;
  // References to the fields: the creator may make the animations.
  const TComponentRef<TFloatAnimation>& MinAni = Vertical ? FVScrollTrackMinAni : FHScrollTrackMinAni;
  const TComponentRef<TFloatAnimation>& MaxAni = Vertical ? FVScrollTrackMaxAni : FHScrollTrackMaxAni;
  if (Bar->Min() < 0 && !IsRunning(MinAni)) {
    CreateTrackAni(Vertical);
    StartRangeAni(MinAni, Bar->Min(), 0);
  }
  if (Bar->TagFloat() < Bar->Max() && !IsRunning(MaxAni)) {
    CreateTrackAni(Vertical);
    StartRangeAni(MaxAni, Bar->Max(), Bar->TagFloat());
  }
}

void TqvScrollBox::Glide(TScrollBar* Bar, bool Vertical, float LastDelta) {
  if (!Bar || !Bar->Visible() || LastDelta == 0) return;
  if (Vertical) CreateVScrollAni();
  else CreateHScrollAni();
  TFloatAnimation* Ani = Vertical ? FVScrollAni : FHScrollAni;
  StopAtCurrent(Ani);
  float Target = Bar->Value() - 7 * LastDelta;
  Ani->SetStopValue(Target);
  if (Target < 0) {
    Bar->SetMin(Target);
    CreateTrackAni(Vertical);
    StartRangeAni(Vertical ? FVScrollTrackMinAni : FHScrollTrackMinAni, Bar->Min(), 0);
  }
  if (Target > Bar->Max()) {
    Bar->SetMax(Target);
    CreateTrackAni(Vertical);
    StartRangeAni(Vertical ? FVScrollTrackMaxAni : FHScrollTrackMaxAni, Bar->Max(), Bar->TagFloat());
  }
  Ani->Start();
}

void TqvScrollBox::UnstretchNow() {
  for (auto [B, Track] : {std::pair{FVScrollBar, FVScrollTrack}, std::pair{FHScrollBar, FHScrollTrack}})
    if (B && MayHaveStretched(B, Track)) {
      if (B->Min() < 0) B->SetMin(0);
      if (B->Max() > B->TagFloat()) B->SetMax(B->TagFloat());
    }
}

void TqvScrollBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseUp(Button, Shift, X, Y);
  if (!FDown) return;
  FDown = false;
  if (!FAnimated) {
    // No spring-back without animation: a stretched range goes back at once.
    UnstretchNow();
    return;
  }
  Bounce(FVScrollBar, true);
  Bounce(FHScrollBar, false);
  Glide(FVScrollBar, true, FLastDelta.Y);
  Glide(FHScrollBar, false, FLastDelta.X);
}

// --- refused moves -----------------------------------------------------------------------------------

void TqvScrollBox::BarChanged(TObject* Sender, bool Vertical) {
  if (FRefusing) return;
  TScopeFail Refused([this, Vertical] { RefuseMotion(Vertical); });
  if (Vertical) VScrollChange(Sender);
  else HScrollChange(Sender);
}

void TqvScrollBox::RefuseMotion(bool Vertical) {
  // The user hears of a refused move once: nothing that set the bar goes on trying.
  TRestore Refusing(FRefusing, true);
  StopAtCurrent(FVScrollAni);
  StopAtCurrent(FHScrollAni);
  // A spring-back ends at its end, which is the range without its stretch.
  for (TFloatAnimation* A :
       TAnimations{FVScrollTrackMinAni, FVScrollTrackMaxAni, FHScrollTrackMinAni, FHScrollTrackMaxAni})
    if (IsRunning(A)) A->Stop();
  if (FDown) {
    FDown = false;
    UnstretchNow();
  }
  FPanRefused = true;
  BarChangeRefused(Vertical ? FVScrollBar : FHScrollBar, Vertical);
}

// --- wheel -------------------------------------------------------------------------------------------

bool TqvScrollBox::TrackedWheel(int WheelDelta, double Notches) {
  TScrollBar* V = FVScrollBar;
  CreateVScrollAni();
  TFloatAnimation* Ani = FVScrollAni;
  const float S = V->SmallChange(), P = V->ViewportSize(), N = V->TagFloat();
  // A step already heading out of the range is left to finish.
  if (Ani->Running() && (Ani->StopValue() < 0 || Ani->StopValue() > N - P)) return false;
  // A spring-back under way: a notch further out starts it over, to follow the step still
  // running, and is left unhandled; a notch back ends it at once and steps from there.
  const std::pair<TFloatAnimation*, bool> Springs[] = {{FVScrollTrackMinAni, WheelDelta > 0},
                                                       {FVScrollTrackMaxAni, WheelDelta < 0}};
  for (auto [M, FurtherOut] : Springs) {
    if (!IsRunning(M)) continue;
    if (!FurtherOut) {
      M->Stop();
      continue;
    }
    M->SetDuration(TrackDuration);
    M->SetDelay(Ani->Duration() - Ani->CurrentTime());
    StartRangeAni(M, 0, M == FVScrollTrackMinAni ? 0 : N);
    return false;
  }
  StopAtCurrent(Ani);
  Ani->SetDuration(TrackDuration);
  // Three steps a notch; half a step where two steps would leave the range.
  const double Value = V->Value();
  const double Two = Value - 2 * Notches * S;
  const double Factor = (Two < 0 || Two > N - P) ? 0.5 : 3;
  const float Target = static_cast<float>(Value - Factor * Notches * S);
  Ani->SetStopValue(Target);
  // A step out of the range stretches it; the stretch springs back once the step is over.
  auto SpringBackAfterTheStep = [&](bool AtMin) {
    CreateVScrollTrackAni();
    TFloatAnimation* M = AtMin ? FVScrollTrackMinAni : FVScrollTrackMaxAni;
    M->SetDuration(TrackDuration);
    M->SetDelay(Ani->Duration());
    StartRangeAni(M, AtMin ? V->Min() : V->Max(), AtMin ? 0 : N);
  };
  if (Target < 0) {
    V->SetMin(Target);
    SpringBackAfterTheStep(true);
  }
  if (Target + P > N) {
    V->SetMax(Target + P);
    SpringBackAfterTheStep(false);
  }
  Ani->Start();
  return true;
}

void TqvScrollBox::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  TStyledControl::MouseWheel(Shift, WheelDelta, Handled);
  const double Notches = WheelDelta / 120.0;  // positive: the content moves up
  // The vertical bar takes the wheel whenever it can; the horizontal one only without it.
  if (TScrollBar* V = FVScrollBar; !Handled && !FDisableMouseWheel && V && V->Visible()) {
    if (!FAnimated) {
      V->SetValue(static_cast<float>(V->Value() - Notches * V->SmallChange()));
    } else if (!FMouseTracking) {
      CreateVScrollAni();
      StopAtCurrent(FVScrollAni);
      FVScrollAni->SetStopValue(static_cast<float>(V->Value() - 3 * Notches * V->SmallChange()));
      FVScrollAni->Start();
    } else if (!TrackedWheel(WheelDelta, Notches)) {
      return;
    }
    Handled = true;
  }
  if (TScrollBar* H = FHScrollBar; !Handled && !FDisableMouseWheel && H && H->Visible()) {
    const float Target = static_cast<float>(H->Value() - 3 * Notches * H->SmallChange());
    if (!FAnimated) {
      H->SetValue(Target);
    } else {
      CreateHScrollAni();
      StopAtCurrent(FHScrollAni);
      FHScrollAni->SetStopValue(Target);
      FHScrollAni->Start();
    }
    Handled = true;
  }
}

// --- pan gesture -------------------------------------------------------------------------------------

void TqvScrollBox::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  // The control's OnGesture comes first; what it handles, the box leaves alone.
  Handled = false;
  TStyledControl::DoGesture(EventInfo, Handled);
  if (Handled) return;
  if (EventInfo.GestureID != igiPan) return;
  const TPointF L = EventInfo.Location;
  if (EventInfo.Flags.Contains(gfBegin)) {
    FPanPoint = L;
    FPanDirection = TPanDirection::pdUndecided;
    FPanRefused = false;
    return;
  }
  // The rest of a pan whose move was refused moves nothing.
  if (FPanRefused) {
    Handled = true;
    return;
  }
  if (FPanDirection == TPanDirection::pdUndecided) {
    // The first movement locks the axes: near the diagonal (within 22 degrees) both, else the
    // dominant one; no movement at all counts as vertical.
    const double DX = std::fabs(L.X - FPanPoint.X), DY = std::fabs(L.Y - FPanPoint.Y);
    const double Angle = std::fabs((std::numbers::pi / 4 - std::atan2(DY, DX)) * 180 / std::numbers::pi);
    if (Angle < 22) FPanDirection = TPanDirection::pdArbitrary;
    else FPanDirection = DX <= DY ? TPanDirection::pdVertical : TPanDirection::pdHorizontal;
  }
  const bool Horz = FPanDirection == TPanDirection::pdArbitrary || FPanDirection == TPanDirection::pdHorizontal;
  const bool Vert = FPanDirection == TPanDirection::pdArbitrary || FPanDirection == TPanDirection::pdVertical;
  bool Scrolled = false;
  if (TScrollBar* H = FHScrollBar; Horz && H && H->Visible()) {
    const float Old = H->Value();
    H->SetValue(Old - (L.X - FPanPoint.X));
    if (!SameSingle(H->Value(), Old)) Scrolled = true;
  }
  if (TScrollBar* V = FVScrollBar; Vert && V && V->Visible()) {
    const float Old = V->Value();
    V->SetValue(Old - (L.Y - FPanPoint.Y));
    if (!SameSingle(V->Value(), Old)) Scrolled = true;
  }
  // The pan point moves only with the content: movement at an end of the range adds up until
  // the box scrolls again.
  Handled = Scrolled;
  if (Handled) FPanPoint = L;
}

}  // namespace qv
