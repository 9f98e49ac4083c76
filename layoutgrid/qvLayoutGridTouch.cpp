// Touch tracking, inertia and gestures of the layout grid. A press becomes a drag once the finger
// passed a threshold; the inertial calculator then reports a viewport position whose whole cells
// become record scrolls and whose remainder is the top-row pixel offset. At the first or last
// record the offset stretches elastically and springs back. Without touch tracking the pan
// gesture scrolls by whole records.
#include <cmath>

#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Guards.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timers.h"

namespace qv {

using namespace fmx;

// --- the calculator -------------------------------------------------------------------------------

bool TqvLayoutGrid::HasTouchTracking() {
  // The platform's scrolling behaviour sets the default, the paint option can force tracking on or
  // off, and a multi-grid never tracks.
  bool Result = false;
  if (FSystemInformationService)
    Result = FSystemInformationService->GetScrollingBehaviour().Contains(TScrollingBehaviour::TouchTracking);
  if (FPaintOptions->TouchTracking() == ottUseTouchTracking) Result = true;
  else if (FPaintOptions->TouchTracking() == ottDisableTouchTracking) Result = false;
  return Result && !IsMultiGrid();
}

// Creates the inertial calculator once, disabled and wired to the vertical change handler. A drag
// later rewires OnChanged to its own direction.
void TqvLayoutGrid::AniCalcNeeded() {
  if (!HasTouchTracking() || FAniCalc) return;
  auto* A = FAniCalc.Create<TqvLayoutAniCalculations>(nullptr);
  A->Grid = this;
  A->SetEnabled(false);
  A->OnChanged = [this](TObject* S) { AniCalcChangeVert(S); };
  A->SetInterval(FPaintOptions->TouchTrackingAttributes()->PhysicsProcessingInterval());
  A->OnStart = [this](TObject* S) { AniCalcStart(S); };
  A->OnStop = [this](TObject* S) { AniCalcStop(S); };
  // Bounds animation follows the platform when a system service exists; otherwise it is not set
  // here.
  if (FSystemInformationService)
    A->SetBoundsAnimation(
        FSystemInformationService->GetScrollingBehaviour().Contains(TScrollingBehaviour::BoundsAnimation));
}

// Records the press for a later drag or click. Returns false when tracking is off or the button is
// not the left one.
bool TqvLayoutGrid::StartAniCalc(TMouseButton Button, TShiftState Shift, const TPointF& P, int32_t N) {
  if (!HasTouchTracking() || Button != TMouseButton::mbLeft) return false;
  // Disabling and then enabling the item-select timer restarts it from this press.
  SetUpItemSelectTimer();
  ItemSelectTimer->SetEnabled(false);
  ItemSelectTimer->SetEnabled(true);
  FDragListMode = TDragListMode::dmNone;
  if (FAniCalc && ScrollingActive) {
    // The touch catches a running glide where it is.
    FAniCalc->SetAnimation(false);
    FAniCalc->MouseUp(P.X, P.Y);
  }
  MouseClicked = true;
  MouseDownRecNo = N;
  MouseDownPt = P;
  MouseDownShiftState = Shift;
  MouseClickPrev = P;
  // A running ScrollViewPos animation is stopped so it does not move the view under the finger.
  TAnimator::StopPropertyAnimation(this, u"ScrollViewPos");
  // The calculator only sees the press while it is enabled. Otherwise the drag start in
  // AniMouseMove replays the press from MouseClickPrev.
  if (FAniCalc && FAniCalc->Enabled()) {
    FAniCalc->SetAveraging(Shift.Contains(ssTouch));
    FAniCalc->MouseDown(P.X, P.Y);
  }
  return true;
}

void TqvLayoutGrid::AniMouseMove(TShiftState Shift, float X, float Y) {
  if (Shift.Contains(ssLeft) && FDragListMode == TDragListMode::dmNone) {
    const float dx = std::fabs(X - MouseClickPrev.X), dy = std::fabs(Y - MouseClickPrev.Y);
    const float T = static_cast<float>(FPaintOptions->TouchTrackingAttributes()->ScrollThresholdBeforeDrag());
    TScrollBar* V = VScrollBar();
    TScrollBar* H = HScrollBar();
    auto Begin = [&](bool Vertical) {
      if (Vertical) BeginTouchDragVert();
      else BeginTouchDragHorz();
      FDragListMode = Vertical ? TDragListMode::dmDrag : TDragListMode::dmDragHorz;
      if (ItemSelectTimer && ItemSelectTimer->Enabled()) ItemSelectTimer->SetEnabled(false);
      if (!FAniCalc) return;
      if (Vertical) FAniCalc->OnChanged = [this](TObject* S) { AniCalcChangeVert(S); };
      else FAniCalc->OnChanged = [this](TObject* S) { AniCalcChangeHorz(S); };
      FAniCalc->SetAveraging(Shift.Contains(ssTouch));
      FAniCalc->SetAnimation(true);
      FAniCalc->SetEnabled(true);
      // The press is replayed at its first point, so the distance moved before the threshold
      // counts toward the drag.
      FAniCalc->MouseDown(MouseClickPrev.X, MouseClickPrev.Y);
    };
    // A drag turns vertical when the move is mostly vertical and beyond T; a horizontal drag needs
    // more than twice T. With T = 10: dx 15, dy 5 starts nothing, while dx 25 starts a horizontal
    // drag.
    if (dy > dx && V && V->Visible() && dy > T) Begin(true);
    else if (dx > 2 * T && H && H->Visible()) Begin(false);
  }
  // Moves reach the calculator only during a drag, while it holds a press.
  if (FAniCalc && FAniCalc->Down() &&
      (FDragListMode == TDragListMode::dmDrag || FDragListMode == TDragListMode::dmDragHorz))
    FAniCalc->MouseMove(X, Y);
}

// Ends the press. Only a scroll under way hands the release to the calculator.
void TqvLayoutGrid::AniMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (FAniCalc && ScrollingActive) FAniCalc->MouseUp(X, Y);  // the glide starts
  MouseClicked = false;
  ReleaseCapture();
}

// --- starting and ending a drag -------------------------------------------------------------------

namespace {
const TqvLayoutGridDrawOptions BothDrawOptions{cgdoPaintControls, cgdoPaintLines};
}

// The common start of a drag in either direction: counters reset, bindings paused, the pointer
// captured, and the panel hidden so the cell images show.
void TqvLayoutGrid::BeginTouchDrag(bool Vertical) {
  DeltaRecordsInScroll = 0;
  FScrollViewPos = 0;
  SetBindingsActive(false);  // the live controls stop following the data meanwhile
  InGesture = true;
  ScrollingActive = true;
  UpdateSelection(false);
  Capture();
  TouchDragDirection = Vertical ? qvDraggingVertical : qvDraggingHorizontal;
  if (FPanel) FPanel->SetVisible(false);
  // The active cell's image shows the record's current values once the panel is gone.
  if (!LoadAllRecords()) {
    if (fRelativeActiveRow >= 0) DrawPanel(GetPaintCanvas(fRelativeActiveRow), fRelativeActiveRow, BothDrawOptions);
  } else if (!FReadOnly && FDataLink && FDataLink->ActiveRecord() >= 0) {
    const int32_t A = FDataLink->ActiveRecord();
    DrawPanel(GetPaintCanvas(A), A, BothDrawOptions);
  }
  InvalidateRect(LocalRect());
}

void TqvLayoutGrid::BeginTouchDragVert() { BeginTouchDrag(true); }

void TqvLayoutGrid::BeginTouchDragHorz() { BeginTouchDrag(false); }

void TqvLayoutGrid::AniCalcStart(TObject* Sender) {
  FScrollViewPos = 0;
  DeltaRecordsInScroll = 0;
  if (FAniCalc) {
    const TPointD P = FAniCalc->ViewportPosition();
    // The viewport is zeroed along the drag axis, so later positions are distances from here,
    // matching DeltaRecordsInScroll = 0.
    FAniCalc->SetViewportPosition(FDragListMode == TDragListMode::dmDragHorz ? TPointD(0, P.Y) : TPointD(P.X, 0));
  }
  if (IScene* S = Scene()) S->ChangeScrollingState(this, true);
}

void TqvLayoutGrid::AniCalcChangeVert(TObject* Sender) {
  if (!FAniCalc) return;
  // The guard's action, AbandonTouchScroll, ends the drag when this handler fails.
  TScopeFail Refused([this] { AbandonTouchScroll(); });
  const float Pos = static_cast<float>(FAniCalc->ViewportPosition().Y);
  // Records already scrolled are taken off, so only the part not yet turned into records is passed
  // on. For example, position 130, row height 50 and 2 records scrolled pass 30.
  ProcessTouchDragVert(Pos - DeltaRecordsInScroll * GetEffectiveRowHeight());
  if (ScrollingActive) UpdateScrollViewPos(Pos);
}

void TqvLayoutGrid::AniCalcChangeHorz(TObject* Sender) {
  if (!FAniCalc) return;
  TScopeFail Refused([this] { AbandonTouchScroll(); });
  const float Pos = static_cast<float>(FAniCalc->ViewportPosition().X);
  ProcessTouchDragHorz(Pos - DeltaRecordsInScroll * GetEffectiveColWidth());
  if (ScrollingActive) UpdateScrollViewPos(Pos);
}

// Ends the drag in its own direction with snapping, then disables the calculator.
void TqvLayoutGrid::AniCalcStop(TObject* Sender) {
  if (IScene* S = Scene()) S->ChangeScrollingState(nullptr, false);
  if (FDragListMode == TDragListMode::dmDragHorz) EndTouchDragHorz(true);
  else EndTouchDragVert(true);
  if (FAniCalc) FAniCalc->SetEnabled(false);
  FDragListMode = TDragListMode::dmNone;
}

// Unlike AniCalcStop, this ends the drag without snapping, and it also drops the press and the
// capture.
void TqvLayoutGrid::AbandonTouchScroll() {
  if (IScene* S = Scene()) S->ChangeScrollingState(nullptr, false);
  const bool Vertical = FDragListMode != TDragListMode::dmDragHorz;
  if (FAniCalc) FAniCalc->SetEnabled(false);  // silently: its timer ends, no stop is reported
  EndTouchDrag(Vertical, false);
  FDragListMode = TDragListMode::dmNone;
  MouseClicked = false;
  ReleaseCapture();
}

// --- turning the drag into records and an offset --------------------------------------------------

void TqvLayoutGrid::ProcessTouchDrag(bool Vertical, float Delta) {
  // During a bounce the delta is ignored and the offset decays. For example, 40 becomes 30, 22.5,
  // 16.9 and so on until it falls below 3; then a synthetic release lets the calculator stop.
  if (RestoreTopRowPixelOffsetMode) {
    // A bounce shrinks the offset by a quarter per tick and releases its press below 3 pixels.
    SetTopRowPixelOffset(FTopRowPixelOffset * 3 / 4);
    InvalidateRect(LocalRect());
    if (std::fabs(FTopRowPixelOffset) < 3 && FAniCalc) {
      const TPointF P = GetCurrentMousePt();
      FAniCalc->MouseUp(P.X, P.Y);
    }
    return;
  }
  const float S = Vertical ? GetEffectiveRowHeight() : GetEffectiveColWidth();
  // A zero cell size would divide by zero below.
  if (S <= 0) return;
  const int32_t Page = GetRowCount() * GetColCount();
  // Counts the whole cells in the delta, truncated toward zero. For example, delta 130 with size
  // 50 gives N = 2.
  int32_t N = static_cast<int32_t>(std::trunc(Delta / S));
  const float Old = FTopRowPixelOffset;
  float New = Old;
  bool AtLimit;
  // The limit is reached when the scroll would go before the first record or, with all records
  // loaded, put the top past the last full page.
  if (LoadAllRecords()) {
    const int32_t T = TopRecNo + N;
    AtLimit = T >= GetRecordCount() - Page + 1 || T < 0;
  } else {
    const int32_t R = OneBasedRecNo();
    AtLimit = N >= 0 ? R + N > GetRecordCount() : R + N < 1;
  }
  // Gliding means the finger is up and the calculator moves on by inertia.
  const bool Gliding = FAniCalc && !FAniCalc->Down();
  if (AtLimit) {
    if (Gliding && FPaintOptions->BounceAtLimits()) {
      BounceBack();
      return;
    }
  } else {
    // The remainder, negated, becomes the top-row offset. For example, delta 130 with size 50
    // gives -(130 - 100) = -30.
    New = -(Delta - N * S);
    if (New > S) New = S - 1;
  }
  // Direction only changes on a move of at least a pixel. EndTouchDrag snaps by it.
  if (Old - New >= 1) LastGestureDirectionDown = true;
  else if (Old - New <= -1) LastGestureDirectionDown = false;
  if (N != 0) {
    // The scroll of N records (or cells); ClampToData also reports whether the data ended.
    auto ScrollRecords = [&](bool ClampToData) -> int32_t {
      if (LoadAllRecords()) {
        const int32_t Before = TopRecNo;
        TopRecNo += N;
        UpdateTopRecNo(false);
        UpdateScrollBar();
        return TopRecNo - Before;
      }
      if (ClampToData) {
        // Never past the first record and never turned around (an empty data set has none).
        const int32_t R = OneBasedRecNo(), Count = GetRecordCount();
        if (N > 0 && R + N > Count) {
          N = qvMax(0, Count - R);
          AtLimit = true;
        } else if (N < 0 && R + N <= 0) {
          N = qvMin(0, 1 - R);
          AtLimit = true;
        }
      }
      return ScrollBy(N);
    };
    // Stop is the distance v²/(2a) the glide will still travel. If it and the offset fit in the
    // cell with 3 pixels to spare, the pending records are scrolled, the offset is cleared and the
    // animation is toggled off and on.
    if (Gliding) {
      // A glide that will end inside the current cell stops scrolling records at once.
      const float V = static_cast<float>(Vertical ? FAniCalc->CurrentVelocity().Y : FAniCalc->CurrentVelocity().X);
      const float Dec = static_cast<float>(std::fabs(FAniCalc->DecelerationRate() * V));
      if (Dec > 0.01f) {
        const float Stop = V * V / (2 * Dec);
        if (std::fabs(Stop) + std::fabs(New) <= S - 3) {
          FAniCalc->SetAnimation(false);
          FAniCalc->SetAnimation(true);
          DeltaRecordsInScroll += ScrollRecords(false);
          SetTopRowPixelOffset(0);
          InvalidateRect(LocalRect());
          return;
        }
      }
    }
    // AtLimit is reset here, so only the clamp inside ScrollRecords can set it.
    AtLimit = false;
    const int32_t Want = N;
    const int32_t Moved = ScrollRecords(true);
    // When fewer records moved than wanted, the offset is recomputed from the records that did
    // move, and any part beyond S - 1 is damped to a third. For example, S = 50, delta 130 and one
    // record moved give -80, which becomes (-80 + 49) / 3 - 49 ≈ -59.3.
    if (std::abs(Moved) < std::abs(Want) || AtLimit) {
      New = -(Delta - Moved * S);
      const float L = S - 1;
      bool Stretched = false;
      if (New > L) {
        New = L + (New - L) / 3;
        Stretched = true;
      } else if (std::fabs(New) > L) {
        New = (New + L) / 3 - L;
        Stretched = true;
      }
      // A stretched offset either springs back or, without bouncing, stops the glide's animation.
      if (Stretched) {
        if (FPaintOptions->BounceAtLimits()) {
          SetTopRowPixelOffset(New);
          BounceBack();
        } else if (FAniCalc) {
          FAniCalc->SetAnimation(false);
        }
      }
    }
    // Moved records are added, so later calculator positions are measured past them.
    DeltaRecordsInScroll += Moved;
  }
  SetTopRowPixelOffset(New);
}

// Starts the spring-back after a release: the deceleration is saved and zeroed, and
// ProcessTouchDrag then shrinks the offset. Offsets of 4 pixels or less are left as they are.
void TqvLayoutGrid::BounceBack() {
  if (!FPaintOptions->BounceAtLimits() || std::fabs(FTopRowPixelOffset) <= 4 || !FAniCalc) return;
  // While the finger holds the content the spring-back waits for the release: taking the
  // deceleration away now would let a later fling glide on without ever slowing down.
  if (FAniCalc->Down()) return;
  if (std::fabs(FAniCalc->DecelerationRate()) > 0.01) {
    OrigDecelerationRate = static_cast<float>(FAniCalc->DecelerationRate());
    FAniCalc->SetDecelerationRate(0);
  }
  // A synthetic press keeps the calculator ticking while the offset shrinks.
  RestoreTopRowPixelOffsetMode = true;
  const TPointF P = GetCurrentMousePt();
  FAniCalc->MouseDown(P.X, P.Y);
  FAniCalc->MouseMove(P.X + 1, P.Y + 1);
}

// Ends a drag: restores the deceleration saved by BounceBack, may snap a half-scrolled row, and
// resets the gesture state and the offset.
void TqvLayoutGrid::EndTouchDrag(bool Vertical, bool Snap) {
  RestoreTopRowPixelOffsetMode = false;
  if (!FAniCalc) return;
  if (std::fabs(OrigDecelerationRate) > 0.01f) {
    FAniCalc->SetDecelerationRate(OrigDecelerationRate);
    OrigDecelerationRate = 0;
  }
  const bool Scrolling = Vertical ? InVertTouchScrolling() : InHorzTouchScrolling();
  const float S = Vertical ? GetEffectiveRowHeight() : GetEffectiveColWidth();
  // Outside a touch scroll only the state and the offset are reset; bindings and selection are
  // left as they are.
  if (!Scrolling) {
    InGesture = false;
    ScrollingActive = false;
    FAniCalc->SetAnimation(false);
    SetTopRowPixelOffset(0);
    return;
  }
  if (FPaintOptions->SmoothScrolling() && FAniCalc->Animation() && Snap) {
    // A half-scrolled row settles to the nearer record in the direction of travel.
    if (LastGestureDirectionDown) {
      // For example, with row height 40 and movement downward, an offset of -25 is past -20, so
      // one more record is scrolled.
      if (FTopRowPixelOffset < -S / 2) ScrollBy(1);
    } else if (FTopRowPixelOffset > S / 2) {
      ScrollBy(-1);
    }
  }
  InGesture = false;
  ScrollingActive = false;
  FAniCalc->SetAnimation(false);
  SetBindingsActive(true);
  if (FReadOnly && FPaintOptions->SmoothScrolling() && !LoadAllRecords() && fRelativeActiveRow >= 0)
    DrawPanel(GetPaintCanvas(fRelativeActiveRow), fRelativeActiveRow, BothDrawOptions);
  SetTopRowPixelOffset(0);
  InvalidateRect(LocalRect());
  UpdateSelection(false);
}

// --- pointer and repaint throttle -----------------------------------------------------------------

TPointF TqvLayoutGrid::GetCurrentMousePt() {
  IPtr<IFMXMouseService> Mouse = TPlatformServices::Current().GetService<IFMXMouseService>();
  // Without the mouse service the point (1, 1) is used.
  if (!Mouse) return TPointF(1, 1);
  return ScreenToLocal(Mouse->GetMousePos());
}

void TqvLayoutGrid::UpdateScrollViewPos(float Pos) {
  // An unchanged position is skipped unless a repaint is still owed.
  if (!FScrollViewDirty && std::fabs(Pos - FScrollViewPos) <= 1e-4f) return;
  // Elapsed milliseconds on the monotonic clock: a repaint at most every ScrollViewRepaintMs.
  const double Now = static_cast<double>(TPlatformClock::Ticks());
  FScrollViewPos = Pos;
  FScrollViewDirty = true;
  // Within the interval the position is stored and marked dirty, so the next call repaints even if
  // the position has not moved.
  if (Now - FLastScrollViewTime < ScrollViewRepaintMs) return;
  FScrollViewDirty = false;
  InvalidateRect(LocalRect());
  FLastScrollViewTime = Now;
}

// --- gestures -------------------------------------------------------------------------------------

void TqvLayoutGrid::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  // With smooth scrolling and touch tracking, the calculator does the scrolling: every gesture is
  // consumed, and a double tap only passes the last pressed record to SetPanelIndex.
  if (FPaintOptions->SmoothScrolling() && HasTouchTracking()) {
    if (EventInfo.GestureID == igiDoubleTap) {
      if (ItemSelectTimer) ItemSelectTimer->SetEnabled(false);
      SetPanelIndex(MouseDownRecNo);
    }
    Handled = true;
    return;
  }
  Handled = false;
  // Otherwise only pan gestures are handled.
  if (EventInfo.GestureID != igiPan) return;
  // The end of a pan resumes the bindings and, unless the grid is read-only, shows the panel
  // again.
  if (EventInfo.Flags.Contains(gfEnd)) {
    InGesture = false;
    SetBindingsActive(true);
    if (!FReadOnly && FPanel) FPanel->SetVisible(true);
    return;
  }
  // The beginning of a pan fixes the reference point and leaves the direction open.
  if (EventInfo.Flags.Contains(gfBegin)) {
    FPanPoint = EventInfo.Location;
    FPanDirection = TPanDirection::pdUndecided;
    FPanRefused = false;
    if (ItemSelectTimer) ItemSelectTimer->SetEnabled(false);
    InGesture = true;
    return;
  }
  // The rest of a pan whose move was refused moves nothing.
  if (FPanRefused) {
    Handled = true;
    return;
  }
  // If the move fails, the rest of the pan is marked refused.
  TScopeFail Refused([this] { FPanRefused = true; });
  const TPointF L = EventInfo.Location;
  // The direction is decided once. Within 22 degrees of the diagonal the pan moves both axes;
  // otherwise it follows the larger axis. For example, dx 10 and dy 30 give about 71.6 degrees,
  // 26.6 from 45, so the pan is vertical.
  if (FPanDirection == TPanDirection::pdUndecided) {
    const double dx = std::fabs(L.X - FPanPoint.X), dy = std::fabs(L.Y - FPanPoint.Y);
    const double A = std::fabs(45.0 - std::atan2(dy, dx) * 180.0 / M_PI);
    if (A < 22) FPanDirection = TPanDirection::pdArbitrary;
    else FPanDirection = dx <= dy ? TPanDirection::pdVertical : TPanDirection::pdHorizontal;
  }
  const bool Vert = FPanDirection == TPanDirection::pdVertical || FPanDirection == TPanDirection::pdArbitrary;
  const bool Horz = FPanDirection == TPanDirection::pdHorizontal || FPanDirection == TPanDirection::pdArbitrary;
  TScrollBar* V = VScrollBar();
  TScrollBar* H = HScrollBar();
  if (Vert && V && V->Visible() && GetEffectiveRowHeight() > 0) {
    // The pan is rounded to whole rows and scrolls the opposite way. For example, 70 pixels down
    // over 40-pixel rows gives K = 2, so ScrollBy(-2).
    const int32_t K = static_cast<int32_t>(std::lround((L.Y - FPanPoint.Y) / GetEffectiveRowHeight()));
    if (K != 0) {
      if (FPanel) FPanel->SetVisible(false);
      SetBindingsActive(false);
    }
    ScrollBy(-K);
    Handled = K != 0;
  }
  // The horizontal bar moves by pixels. The pan counts as handled only if the bar's value actually
  // changed.
  if (Horz && H && H->Visible()) {
    const float Before = H->Value();
    H->SetValue(Before - (L.X - FPanPoint.X));
    Handled = H->Value() != Before;
  }
  // The reference point advances only after a move, so small moves add up until they count.
  if (Handled) FPanPoint = L;
}

// After the base handling, OnAfterGesture receives the event; the Handled flag it sets is not used
// afterwards.
void TqvLayoutGrid::CMGesture(TGestureEventInfo& EventInfo) {
  TqvScrollBox::CMGesture(EventInfo);
  if (!OnAfterGesture) return;
  bool Handled = false;
  try {
    OnAfterGesture(this, EventInfo, Handled);
  } catch (...) {
    // The handler's failure goes to the application, not further.
    Application->HandleException(this, std::current_exception());
  }
}

}  // namespace qv
