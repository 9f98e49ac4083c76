// The styled scroll box that the grids are built on: one content child (TqvScrollContent) that
// holds the box's ordinary children and moves under the style's "content" part (the viewport) as
// the style's scroll bars change, with drags that overscroll elastically and spring back, an
// inertial glide after the release, a plain, animated or tracked wheel, and the pan gesture.
//
// All motion changes the bars' Value, Min and Max, at once or through float animations on the
// platform clock; the bars' change handlers then move the content child. Overscroll works on the
// bars' ranges: past the start Min drops below 0, past the end Max rises above the bar's natural
// Max (kept in the bar's TagFloat), and animations bring the range back.
//
// Sources: qvLayouts.cpp (classes, style parts, routing of children, small operations),
// qvLayoutsLayout.cpp (content bounds, realignment, change handlers), qvLayoutsMotion.cpp (drag,
// bounce, glide, wheel, pan, the animations).
#pragma once

#include "platform/rtl/ComponentRef.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

class TqvScrollBox;

// The content child of a scroll box: reports the children it gains and loses to the box, and
// clips and hit-tests them to the box's viewport.
class TqvScrollContent : public fmx::TContent {
  QV_CLASS(TqvScrollContent, fmx::TContent)
  explicit TqvScrollContent(fmx::TComponent* AOwner);

  // The viewport (the box's content part) in the content child's coordinates, its top moved up
  // by 3; without a content part, the inherited clip rectangle.
  fmx::TRectF GetClipRect() override;
  // The inherited hit test, dropped when the point lies outside GetClipRect.
  fmx::IControl* ObjectAtPoint(const fmx::TPointF& AScreenPoint) override;

 protected:
  void DoAddObject(fmx::TFmxObject* AObject) override;
  void DoInsertObject(int Index, fmx::TFmxObject* AObject) override;
  void DoRemoveObject(fmx::TFmxObject* AObject) override;
  fmx::TRectF DoGetUpdateRect() override;

 private:
  TqvScrollBox* ScrollBox() const;
};

class TqvScrollBox : public fmx::TStyledControl {
  QV_CLASS(TqvScrollBox, fmx::TStyledControl)
  // The axis lock of a pan gesture, fixed by its first movement.
  enum class TPanDirection { pdUndecided, pdHorizontal, pdVertical, pdArbitrary };

  explicit TqvScrollBox(fmx::TComponent* AOwner);
  // Makes the content child through CreateScrollContent, so that a descendant's override runs.
  void AfterConstruction() override;

  // --- settings -------------------------------------------------------------------------------
  // The release of a tracked drag bounces and glides; wheel steps animate.
  bool Animated() const { return FAnimated; }
  void SetAnimated(bool Value) { FAnimated = Value; }
  // On realignment each bar's Visible follows its Enabled.
  bool AutoHideScrollBars() const { return FAutoHide; }
  void SetAutoHideScrollBars(bool Value) { FAutoHide = Value; }
  // The box leaves wheel events alone.
  bool DisableMouseWheel() const { return FDisableMouseWheel; }
  void SetDisableMouseWheel(bool Value) { FDisableMouseWheel = Value; }
  // Left-button drags scroll the box, and the wheel uses the tracked rules.
  bool MouseTracking() const { return FMouseTracking; }
  void SetMouseTracking(bool Value) { FMouseTracking = Value; }
  // Bars shown opaque in their style alignment, or transparent and moved out of the box.
  bool ShowScrollBars() const { return FShowScrollBars; }
  void SetShowScrollBars(bool Value);
  // The style part "sizegrip" is visible.
  bool ShowSizeGrip() const { return FShowSizeGrip; }
  void SetShowSizeGrip(bool Value);
  // The style's small bars ("vsmallscrollbar", "hsmallscrollbar") are used where it has both.
  bool UseSmallScrollBars() const { return FUseSmallScrollBars; }
  void SetUseSmallScrollBars(bool Value);

  // --- parts ----------------------------------------------------------------------------------
  // The bars in use. The style is applied first when the bar is not known yet; null when the
  // style has no bar for the axis.
  fmx::TScrollBar* HScrollBar();
  fmx::TScrollBar* VScrollBar();
  // The content child (created by the constructor, lives as long as the box).
  TqvScrollContent* Content() const { return FContent; }

  // --- small operations -----------------------------------------------------------------------
  // The content part's width and height, or the box's without a content part.
  float ClientWidth() const;
  float ClientHeight() const;
  // The content part's rectangle in its parent's coordinates; the box's local rectangle
  // without one.
  fmx::TRectF ContentRect() const;
  // The bar's Value when the bar exists and is visible, else 0.
  float VScrollBarValue();
  float HScrollBarValue();
  // Centres each visible bar (vertical first): Value := (Max - ViewportSize) / 2.
  void Center();
  // Moves the content by DX, DY (positive: right and down) through the visible bars.
  void ScrollTo(float DX, float DY);
  void InViewRect(const fmx::TRectF& R) {}
  // The animations of the bars' Value ("Value", 0.5 s) and of their range ("Min" and "Max",
  // 0.5 s, delay 0 on every call); each is made once, with the bar in use as its parent.
  void CreateHScrollAni();
  void CreateHScrollTrackAni();
  void CreateVScrollAni();
  void CreateVScrollTrackAni();

  // --- input ----------------------------------------------------------------------------------
  void MouseDown(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void MouseMove(fmx::TShiftState Shift, float X, float Y) override;
  void MouseUp(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
  void MouseWheel(fmx::TShiftState Shift, int WheelDelta, bool& Handled) override;
  void DoGesture(const fmx::TGestureEventInfo& EventInfo, bool& Handled) override;

  // Sorts the content child's children; the box's own children keep their order.
  void Sort(const fmx::TFmxObjectSortCompare& Compare) override;

  // While True, DoRealign stops after the inherited realignment.
  bool SkipScrollRealign = false;

 protected:
  friend class TqvScrollContent;
  friend class TqvScrollBoxTestPeer;

  void DoAddObject(fmx::TFmxObject* AObject) override;
  void DoRealign() override;
  void Resize() override;
  void ApplyStyle() override;
  void FreeStyle() override;

  // --- hooks for descendants ------------------------------------------------------------------
  // The vertical and horizontal extent in view: the box's Height and Width.
  virtual float GetVertViewportSize();
  virtual float GetHorzViewportSize();
  // Whether a child added to the box goes into the content child: not the content child
  // itself, the applied style, effects or animations.
  virtual bool IsAddToContent(fmx::TFmxObject* AObject);
  // The content child gained, is about to lose or lost AObject.
  virtual void ContentAddObject(fmx::TFmxObject* AObject) {}
  virtual void ContentInsertObject(int Index, fmx::TFmxObject* AObject) {}
  virtual void ContentBeforeRemoveObject(fmx::TFmxObject* AObject) {}
  virtual void ContentRemoveObject(fmx::TFmxObject* AObject) {}
  // The bars' OnChange handlers: move the content child by the bar's Value.
  virtual void HScrollChange(fmx::TObject* Sender);
  virtual void VScrollChange(fmx::TObject* Sender);
  // A bar's change handler raised (a move its content refused) and the motion that changed it has
  // ended: Bar goes back to where the content is. The box puts it where the content last moved.
  virtual void BarChangeRefused(fmx::TScrollBar* Bar, bool Vertical);
  // False: every bar change and every realignment also refreshes the box's effects
  // (UpdateEffects).
  virtual bool IsOpaque() { return false; }
  // The content child; made once, when the whole object is constructed.
  virtual TqvScrollContent* CreateScrollContent();
  // The rectangle the content child occupies (moves children at negative positions to 0).
  virtual fmx::TRectF GetContentBounds();
  // The union of the content's visible children, stretched across the viewport by alignment.
  virtual fmx::TRectF DoCalcContentBounds();
  // The extent over which the bars range: DoCalcContentBounds.
  virtual fmx::TRectF GetScrollingArea();
  // Gives the content child the bounds R and realigns its children.
  virtual void RealignContent(const fmx::TRectF& R);

  // The style part "content", the viewport, or null.
  fmx::TControl* ContentLayout() const { return FContentLayout; }
  // The bars the applied style gave, or null; unlike HScrollBar and VScrollBar they never apply
  // the style, so they serve while a style is being applied or freed.
  fmx::TScrollBar* StyleHScrollBar() const { return FHScrollBar; }
  fmx::TScrollBar* StyleVScrollBar() const { return FVScrollBar; }

 private:
  bool FAutoHide = true;
  bool FDisableMouseWheel = false;
  bool FDown = false;      // a tracked drag is in progress
  bool FRefusing = false;  // a refused move is being put back
  fmx::TComponentRef<fmx::TFloatAnimation> FHScrollAni{this};
  float FHScrollTrack = 0;  // unclamped horizontal position followed by a drag
  fmx::TComponentRef<fmx::TFloatAnimation> FHScrollTrackMinAni{this};
  fmx::TComponentRef<fmx::TFloatAnimation> FHScrollTrackMaxAni{this};
  fmx::TComponentRef<fmx::TFloatAnimation> FVScrollAni{this};
  float FVScrollTrack = 0;  // unclamped vertical position followed by a drag
  fmx::TComponentRef<fmx::TFloatAnimation> FVScrollTrackMinAni{this};
  fmx::TComponentRef<fmx::TFloatAnimation> FVScrollTrackMaxAni{this};
  bool FAnimated = true;
  bool FShowScrollBars = true;
  bool FShowSizeGrip = false;
  bool FMouseTracking = false;
  bool FUseSmallScrollBars = false;
  fmx::TPointF FPanPoint;  // where the last pan event that scrolled the box was
  TPanDirection FPanDirection = TPanDirection::pdUndecided;
  bool FPanRefused = false;    // the pan under way had a move refused
  fmx::TPointF FScrollDesign;  // the bars' values at their last change (X horizontal, Y vertical)
  fmx::TComponentRef<TqvScrollContent> FContent{this};
  fmx::TScrollBar* FHScrollBar = nullptr;
  fmx::TScrollBar* FVScrollBar = nullptr;
  fmx::TControl* FContentLayout = nullptr;
  fmx::TPointF FDownPos;
  fmx::TPointF FLastDelta;
  fmx::TPointF FCurrentPos;

  // Realignment (qvLayoutsLayout.cpp).
  void IntAlign();
  void AdoptBar(fmx::TScrollBar* Bar, bool Vertical);
  // Motion (qvLayoutsMotion.cpp).
  void CreateTrackAni(bool Vertical);
  // A bar's OnChange: its change handler, and when that raises, the end of the motion behind the
  // change (RefuseMotion) before the error goes on.
  void BarChanged(fmx::TObject* Sender, bool Vertical);
  // Stops every animation and glide of the box where it is, lets go of a drag (the rest of it
  // moves nothing), brings stretched ranges back, then has the refused bar put back; the bars'
  // changes meanwhile are no moves.
  void RefuseMotion(bool Vertical);
  // Brings the bars' ranges a drag stretched back at once.
  void UnstretchNow();
  static bool MayHaveStretched(fmx::TScrollBar* Bar, float Track);
  void Bounce(fmx::TScrollBar* Bar, bool Vertical);
  void Glide(fmx::TScrollBar* Bar, bool Vertical, float LastDelta);
  bool TrackedWheel(int WheelDelta, double Notches);
  fmx::TFloatAnimation* NewAnimation(fmx::TScrollBar* Parent, const fmx::String& PropertyName);
  // The animations live on the bars: before a style goes they leave them, and afterwards the
  // range animations move to the new bars.
  void DetachAnimations();
  void ReattachTrackAnimations();
};

QV_ENUM(TqvScrollBox::TPanDirection, u"pdUndecided", u"pdHorizontal", u"pdVertical", u"pdArbitrary")

}  // namespace qv
