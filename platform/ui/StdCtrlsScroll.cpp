// The scroll bar, its track and the track's thumb.
#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

// Registers the track, the thumb and the scroll bar, and implements range controls built on a
// shared geometry. TScrollGeometry turns a Min, Max, ViewportSize and Value into a thumb rectangle
// inside an area, and turns a thumb position back into a value. TCustomTrack holds such a range,
// clamps and optionally snaps values, and either positions a styled thumb or paints and drags its
// own. A TThumb reports its drags to the nearest TCustomTrack above it through ThumbDragged.
// TScrollBar keeps its own range and mirrors it into a styled track, with FSyncing guarding the
// two-way sync, and it wires styled end buttons to step by SmallChange.
QV_REGISTER_CLASS(TCustomTrack, [](auto& C) {
  C.Prop(u"Min", &TCustomTrack::Min, &TCustomTrack::SetMin).Default(0.0f);
  C.Prop(u"Max", &TCustomTrack::Max, &TCustomTrack::SetMax).Default(100.0f);
  C.Prop(u"Value", &TCustomTrack::Value, &TCustomTrack::SetValue).Default(0.0f);
  C.Prop(u"ViewportSize", &TCustomTrack::ViewportSize, &TCustomTrack::SetViewportSize).Default(0.0f);
  C.Prop(u"Frequency", &TCustomTrack::Frequency, &TCustomTrack::SetFrequency).Default(0.0f);
  C.Prop(u"Orientation", &TCustomTrack::Orientation, &TCustomTrack::SetOrientation).Default(TOrientation::Horizontal);
  C.Prop(u"Tracking", &TCustomTrack::Tracking, &TCustomTrack::SetTracking).Default(true);
  C.Prop(u"OnChange", &TCustomTrack::OnChange);
  C.Prop(u"OnTracking", &TCustomTrack::OnTracking);
})
QV_REGISTER_CLASS_NOPROPS(TTrack)
QV_REGISTER_CLASS(TThumb, [](auto& C) { C.Public(u"IsPressed", &TThumb::IsPressed, nullptr); })
QV_REGISTER_CLASS(TScrollBar, [](auto& C) {
  C.Prop(u"Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0.0f);
  C.Prop(u"Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100.0f);
  C.Prop(u"Value", &TScrollBar::Value, &TScrollBar::SetValue).Default(0.0f);
  C.Prop(u"ViewportSize", &TScrollBar::ViewportSize, &TScrollBar::SetViewportSize).Default(0.0f);
  C.Prop(u"SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(0.0f);
  C.Prop(u"Orientation", &TScrollBar::Orientation, &TScrollBar::SetOrientation).Default(TOrientation::Horizontal);
  C.Prop(u"OnChange", &TScrollBar::OnChange);
})
QV_REGISTER_CLASS_NOPROPS(TSmallScrollBar)

// --- geometry ------------------------------------------------------------------------------------

TRectF TScrollGeometry::ThumbRect(const TRectF& Area) const {
  bool Horz = Orientation == TOrientation::Horizontal;
  float Len = Horz ? Area.Width() : Area.Height();
  float Cross = Horz ? Area.Height() : Area.Width();
  float Range = Max - Min;
  float Size = Cross;
  // The thumb's length is the viewport's share of the range, but never less than the cross size or
  // more than Len; with no viewport or an empty range, it is a square of the cross size.
  if (ViewportSize > 0 && Range > 0) Size = std::max(Cross, std::min(Len, ViewportSize / Range * Len));
  Size = std::min(Size, Len);
  float Free = Len - Size;
  float Movable = Range - ViewportSize;
  // For a 150 by 18 horizontal area with Min 0, Max 100, ViewportSize 20 and Value 40: Size is
  // max(18, 30) = 30, Free is 120 and Movable is 80, so Pos = 40 / 80 * 120 = 60 and the thumb
  // spans 60 to 90. When Movable is not positive, the thumb sits at the start.
  float Pos = Movable > 0 ? (Value - Min) / Movable * Free : 0;
  Pos = std::max(0.0f, std::min(Pos, Free));
  if (Horz) return {Area.Left + Pos, Area.Top, Area.Left + Pos + Size, Area.Bottom};
  return {Area.Left, Area.Top + Pos, Area.Right, Area.Top + Pos + Size};
}

float TScrollGeometry::ValueAt(const TRectF& Area, float Pos) const {
  TRectF T = ThumbRect(Area);
  bool Horz = Orientation == TOrientation::Horizontal;
  float Len = Horz ? Area.Width() : Area.Height();
  float Size = Horz ? T.Width() : T.Height();
  float Free = Len - Size;
  float Movable = Max - Min - ViewportSize;
  if (Free <= 0 || Movable <= 0) return Min;
  // This is the inverse of ThumbRect: Pos is the thumb's start offset, clamped to [0, Free].
  // Continuing the example, Pos 60 gives 60 / 120 * 80 = 40, and the result is Min whenever
  // nothing can move.
  return Min + std::max(0.0f, std::min(Pos, Free)) / Free * Movable;
}

// --- TCustomTrack --------------------------------------------------------------------------------

TCustomTrack::TCustomTrack(TComponent* AOwner) : TStyledControl(AOwner) {
  SetAutoCapture(true);
  SetSize(100, 15);
}

float TCustomTrack::Clamp(float V) const {
  // With a positive Frequency, the value snaps to steps counted from Min; for Min 0 and Frequency
  // 5, 12.6 rounds 2.52 to 3 and becomes 15, and the result is then range-clamped.
  if (FFrequency > 0) V = FRange.Min + std::round((V - FRange.Min) / FFrequency) * FFrequency;
  return FRange.Clamp(V);
}

void TCustomTrack::SetValue(float Value) {
  float V = Clamp(Value);
  if (V == FRange.Value) return;
  FRange.Value = V;
  UpdateThumb();
  Repaint();
  // While a drag runs with Tracking off, only OnTracking fires for each value, and OnChange waits
  // until ThumbDragged reports the end.
  if (FDragging && !FTracking) {
    FPendingChange = true;
    if (OnTracking) OnTracking(this);
    return;
  }
  DoChanged();
}

void TCustomTrack::DoChanged() {
  if (OnTracking) OnTracking(this);
  if (OnChange) OnChange(this);
}

void TCustomTrack::SetRangePart(float& Part, float Value) {
  if (Value == Part) return;
  Part = Value;
  // SetValue returns early when the clamped value is unchanged, so the thumb is still updated and
  // repainted here, because its size and position depend on the range.
  SetValue(FRange.Value);  // back into the new range
  UpdateThumb();
  Repaint();
}

void TCustomTrack::SetMin(float Value) { SetRangePart(FRange.Min, Value); }
void TCustomTrack::SetMax(float Value) { SetRangePart(FRange.Max, Value); }
void TCustomTrack::SetViewportSize(float Value) { SetRangePart(FRange.ViewportSize, Value); }

void TCustomTrack::SetOrientation(TOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  UpdateThumb();
  Repaint();
}

void TCustomTrack::ApplyStyle() {
  TStyledControl::ApplyStyle();
  FThumb = dynamic_cast<TThumb*>(FindStyleResource(u"thumb"));
  UpdateThumb();
}

void TCustomTrack::FreeStyle() {
  FThumb = nullptr;
  TStyledControl::FreeStyle();
}

void TCustomTrack::Resize() {
  TStyledControl::Resize();
  UpdateThumb();
}

void TCustomTrack::DoRealign() {
  TStyledControl::DoRealign();
  UpdateThumb();
}

void TCustomTrack::UpdateThumb() {
  if (!FThumb) return;
  auto* Area = dynamic_cast<TControl*>(FThumb->Parent());
  if (!Area) return;
  TRectF R = Geometry().ThumbRect(Area->LocalRect());
  // Clearing the alignment stops layout from overriding the computed bounds.
  FThumb->SetAlign(TAlignLayout::None);
  FThumb->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TCustomTrack::ThumbDragged(float Pos, bool Finished) {
  auto* Area = FThumb ? dynamic_cast<TControl*>(FThumb->Parent()) : nullptr;
  TRectF A = Area ? Area->LocalRect() : LocalRect();
  // FDragging is set before SetValue so that the deferral in SetValue applies to this move; a
  // finished drag ignores Pos.
  FDragging = !Finished;
  if (!Finished) SetValue(Geometry().ValueAt(A, Pos));
  if (Finished && FPendingChange) {
    FPendingChange = false;
    // The deferred OnChange fires once when the drag ends.
    if (OnChange) OnChange(this);
  }
}

void TCustomTrack::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  // A styled thumb handles its own drags, so the track reacts to presses only when it has none.
  if (Button != mbLeft || !AbsoluteEnabled() || FThumb) return;
  // Without a styled thumb the track drags its own painted thumb, or pages towards the press.
  TRectF T = Geometry().ThumbRect(LocalRect());
  bool Horz = FOrientation == TOrientation::Horizontal;
  float P = Horz ? X : Y;
  if (T.Contains({X, Y})) {
    FDragging = true;
    // FDragOffset keeps where the thumb was gripped, so the thumb does not jump to the pointer.
    FDragOffset = P - (Horz ? T.Left : T.Top);
  } else {
    // The page is the viewport or, without one, a tenth of the range; for 0 to 100 that is 10.
    float Page = FRange.ViewportSize > 0 ? FRange.ViewportSize : (FRange.Max - FRange.Min) / 10;
    SetValue(FRange.Value + (P < (Horz ? T.Left : T.Top) ? -Page : Page));
  }
}

void TCustomTrack::MouseMove(TShiftState Shift, float X, float Y) {
  TStyledControl::MouseMove(Shift, X, Y);
  if (!FDragging || FThumb) return;
  float P = FOrientation == TOrientation::Horizontal ? X : Y;
  SetValue(Geometry().ValueAt(LocalRect(), P - FDragOffset));
}

void TCustomTrack::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseUp(Button, Shift, X, Y);
  // This ends the drag and flushes a deferred OnChange.
  if (FDragging && !FThumb) ThumbDragged(0, true);
}

void TCustomTrack::Paint() {
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  DefaultLook::FillRoundRect(C, LocalRect(), 2, DefaultLook::Track, O);
  DefaultLook::FillRoundRect(C, Geometry().ThumbRect(LocalRect()), 2, DefaultLook::Thumb, O);
}

// --- TThumb --------------------------------------------------------------------------------------

TThumb::TThumb(TComponent* AOwner) : TStyledControl(AOwner) { SetAutoCapture(true); }

TCustomTrack* TThumb::Track() const {
  // The thumb may sit inside an intermediate area, so the search walks up every ancestor.
  for (TFmxObject* P = Parent(); P; P = P->Parent())
    if (auto* T = dynamic_cast<TCustomTrack*>(P)) return T;
  return nullptr;
}

void TThumb::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !AbsoluteEnabled()) return;
  TCustomTrack* T = Track();
  FPressing = true;
  // The grip offset is measured along the track's axis, and is horizontal when no track is found.
  FDownOffset = T && T->Orientation() == TOrientation::Vertical ? Y : X;
  StartTriggerAnimation(this, u"IsPressed");
}

void TThumb::MouseMove(TShiftState Shift, float X, float Y) {
  TStyledControl::MouseMove(Shift, X, Y);
  TCustomTrack* T = Track();
  if (!FPressing || !T) return;
  // The thumb's new start in its parent: where the pointer is, less where it held the thumb.
  bool Vert = T->Orientation() == TOrientation::Vertical;
  // Adding the thumb's position to the local pointer coordinate gives the pointer in the parent's
  // coordinates, which is where ThumbDragged measures from.
  float Start = (Vert ? Position()->Y() + Y : Position()->X() + X) - FDownOffset;
  T->ThumbDragged(Start, false);
}

void TThumb::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseUp(Button, Shift, X, Y);
  if (!FPressing) return;
  FPressing = false;
  StartTriggerAnimation(this, u"IsPressed");
  if (TCustomTrack* T = Track()) T->ThumbDragged(0, true);
}

void TThumb::Paint() {
  if (ResourceLink()) return;
  DefaultLook::FillRoundRect(Canvas(), LocalRect(), 2, FPressing ? DefaultLook::Border : DefaultLook::Thumb,
                             AbsoluteOpacity());
}

// --- TScrollBar ----------------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TStyledControl(AOwner) {
  SetAutoCapture(true);
  SetSize(150, 18);
}

void TScrollBar::SetValue(float Value) {
  // Unlike the track, the bar neither snaps values nor defers changes during a drag.
  float V = FRange.Clamp(Value);
  if (V == FRange.Value) return;
  FRange.Value = V;
  UpdateTrack();
  Repaint();
  DoChanged();
}

void TScrollBar::DoChanged() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Reclamp() {
  // The track is synced before SetValue, because SetValue skips UpdateTrack when the clamped value
  // has not changed.
  UpdateTrack();
  SetValue(FRange.Value);
  Repaint();
}

void TScrollBar::SetMin(float Value) {
  if (Value == FRange.Min) return;
  FRange.Min = Value;
  Reclamp();
}

void TScrollBar::SetMax(float Value) {
  if (Value == FRange.Max) return;
  FRange.Max = Value;
  Reclamp();
}

void TScrollBar::SetViewportSize(float Value) {
  if (Value == FRange.ViewportSize) return;
  FRange.ViewportSize = Value;
  Reclamp();
}

void TScrollBar::SetOrientation(TOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  // Each orientation looks up different style resources, so the style is looked up again.
  NeedStyleLookup();
  Repaint();
}

void TScrollBar::UpdateTrack() {
  // The track's setters fire its OnChange, which would call back into SetValue; FSyncing stops
  // that loop.
  if (!FTrack || FSyncing) return;
  FSyncing = true;
  // The track follows the bar: range first so that the value is not clamped by the old one.
  FTrack->SetOrientation(FOrientation);
  // Lowering Min first keeps Min at or below the new Max meanwhile; for a track at 50 to 100 and a
  // bar at 0 to 40, Min goes to 0, then Max to 40, then Min to 0.
  FTrack->SetMin(std::min(FRange.Min, FTrack->Min()));
  FTrack->SetMax(FRange.Max);
  FTrack->SetMin(FRange.Min);
  FTrack->SetViewportSize(FRange.ViewportSize);
  FTrack->SetValue(FRange.Value);
  FSyncing = false;
}

void TScrollBar::ApplyStyle() {
  TStyledControl::ApplyStyle();
  bool Vert = FOrientation == TOrientation::Vertical;
  FTrack = dynamic_cast<TCustomTrack*>(FindStyleResource(Vert ? u"vtrack" : u"htrack"));
  if (!FTrack) FTrack = dynamic_cast<TCustomTrack*>(FindStyleResource(u"track"));
  if (FTrack) {
    UpdateTrack();
    FTrack->OnChange = [this](TObject*) {
      // User changes on the track flow back into the bar, but not while the bar is pushing its own
      // values.
      if (!FSyncing && FTrack) SetValue(FTrack->Value());
    };
  }
  // Indexing with Vert picks the horizontal names at 0 and the vertical names at 1.
  const char16_t* MinName[] = {u"leftbutton", u"topbutton"};
  const char16_t* MaxName[] = {u"rightbutton", u"bottombutton"};
  if (auto* B = dynamic_cast<TCustomButton*>(FindStyleResource(MinName[Vert]))) {
    B->OnClick = [this](TObject* S) { MinButtonClick(S); };
    // Repeat-click lets holding a button keep stepping.
    B->SetRepeatClick(true);
  }
  if (auto* B = dynamic_cast<TCustomButton*>(FindStyleResource(MaxName[Vert]))) {
    B->OnClick = [this](TObject* S) { MaxButtonClick(S); };
    B->SetRepeatClick(true);
  }
}

void TScrollBar::FreeStyle() {
  FTrack = nullptr;
  TStyledControl::FreeStyle();
}

// Each click steps by SmallChange, which defaults to 0, so a bar with the default does not move.
void TScrollBar::MinButtonClick(TObject*) { SetValue(FRange.Value - FSmallChange); }
void TScrollBar::MaxButtonClick(TObject*) { SetValue(FRange.Value + FSmallChange); }

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseDown(Button, Shift, X, Y);
  // The bar handles presses itself only when no style resource is linked.
  if (Button != mbLeft || !AbsoluteEnabled() || ResourceLink()) return;
  // The default look is a bare track: drag its thumb or page towards the press.
  TRectF T = Geometry().ThumbRect(LocalRect());
  bool Horz = FOrientation == TOrientation::Horizontal;
  float P = Horz ? X : Y;
  if (T.Contains({X, Y})) {
    FDragging = true;
    FDragOffset = P - (Horz ? T.Left : T.Top);
  } else {
    // Without a viewport, the page falls back to SmallChange.
    float Page = FRange.ViewportSize > 0 ? FRange.ViewportSize : FSmallChange;
    SetValue(FRange.Value + (P < (Horz ? T.Left : T.Top) ? -Page : Page));
  }
}

void TScrollBar::MouseMove(TShiftState Shift, float X, float Y) {
  TStyledControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  float P = FOrientation == TOrientation::Horizontal ? X : Y;
  SetValue(Geometry().ValueAt(LocalRect(), P - FDragOffset));
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseUp(Button, Shift, X, Y);
  FDragging = false;
}

void TScrollBar::Paint() {
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  DefaultLook::FillRoundRect(C, LocalRect(), 0, DefaultLook::Track, O);
  TRectF T = Geometry().ThumbRect(LocalRect());
  // The painted thumb is inset by 2 on every side within its track slot.
  T.Inflate(-2, -2);
  DefaultLook::FillRoundRect(C, T, 3, DefaultLook::Thumb, O);
}

}  // namespace fmx
