// The framework's scroll box: one content child that holds the box's children and moves under a
// viewport, with a vertical and a horizontal scroll bar (the style's "vscrollbar" and
// "hscrollbar", else bars of the box's own) and the style's "content" part as viewport.
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

class TCustomScrollBox;

// The content child of a scroll box; it tells the box when its children change.
class TScrollContent : public TContent {
  QV_CLASS(TScrollContent, TContent)
  explicit TScrollContent(TComponent* AOwner);
  TCustomScrollBox* ScrollBox() const;

 protected:
  void DoAddObject(TFmxObject* AObject) override;
  void DoInsertObject(int Index, TFmxObject* AObject) override;
  void DoRemoveObject(TFmxObject* AObject) override;
  void ChildChanged(TControl* AChild) override;
  // Waits while the box is being read: the children's own Loaded realign the content once all
  // are there, so that aligned children keep the order of the file.
  void DoRealign() override;
  // Within a box that clips, what the content paints shows inside the box alone: a repaint of the
  // content asks for the box's rectangle rather than measuring every child.
  TRectF DoGetUpdateRect() override;

 public:
  // Readies only the children that can show in the box's viewport (the others are readied when
  // they are scrolled in or first painted).
  void PrepareForPaint() override;
};

using TPositionChangeEvent = std::function<void(TObject* Sender, const TPointF& OldViewportPosition,
                                                const TPointF& NewViewportPosition, bool ContentSizeChanged)>;

class TCustomScrollBox : public TStyledControl {
  QV_CLASS(TCustomScrollBox, TStyledControl)
  explicit TCustomScrollBox(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {200, 200}; }

  TScrollContent* Content() const { return FContent; }
  // The bars in use: the style's, else the box's own; null only while the box is being freed.
  TScrollBar* VScrollBar();
  TScrollBar* HScrollBar();
  // The rectangle the content's children take (from the origin), as the last realignment found.
  TRectF ContentBounds() const { return FContentBounds; }
  // The size of the content child.
  TSizeF ContentSize() const;
  // The content point shown at the viewport's top-left corner.
  TPointF ViewportPosition() const { return FViewportPosition; }
  void SetViewportPosition(const TPointF& Value);
  // Moves the content by Dx, Dy (positive: right and down, so the viewport position decreases).
  void ScrollBy(float Dx, float Dy);
  void ScrollToTop() { SetViewportPosition({FViewportPosition.X, 0}); }
  // The viewport in local coordinates: the style's "content" part, else the box less its own
  // visible bars.
  TRectF ViewportRect();
  TRectF ContentRect() { return ViewportRect(); }
  float ClientWidth() { return ViewportRect().Width(); }
  float ClientHeight() { return ViewportRect().Height(); }
  bool ShowScrollBars() const { return FShowScrollBars; }
  void SetShowScrollBars(bool Value);
  bool AutoHide() const { return FAutoHide; }
  void SetAutoHide(bool Value);
  bool DisableMouseWheel() const { return FDisableMouseWheel; }
  void SetDisableMouseWheel(bool Value) { FDisableMouseWheel = Value; }
  // Sorts the content's children (the box's own children keep their order).
  void Sort(const TFmxObjectSortCompare& Compare) override;
  TPositionChangeEvent OnViewportPositionChange;
  // The content's children are written and copied as the box's own.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;

 protected:
  friend class TScrollContent;
  void DoAddObject(TFmxObject* AObject) override;
  void DoInsertObject(int Index, TFmxObject* AObject) override;
  // Whether a child added to the box goes into the content (not the content itself, the style,
  // the box's own bars, nor objects that are no controls, such as animations and effects).
  virtual bool IsAddToContent(TFmxObject* AObject);
  virtual void ContentAddObject(TFmxObject* AObject) {}
  virtual void ContentRemoveObject(TFmxObject* AObject) {}
  // The rectangle of the content's visible children, from the origin.
  virtual TRectF DoCalcContentBounds();
  // Places the content's children before their bounds are measured (the content is as large as
  // the viewport then); a list stacks its items here.
  virtual void ArrangeContent() {}
  void DoRealign() override;
  void ApplyStyle() override;
  void FreeStyle() override;
  void Paint() override;
  void UpdateBars();
  void PlaceContent();

 private:
  void BarChanged(TObject* Sender);
  void AdoptBar(TScrollBar* Bar);
  TScrollContent* FContent = nullptr;
  TScrollBar* FOwnVBar = nullptr;
  TScrollBar* FOwnHBar = nullptr;
  TScrollBar* FStyleVBar = nullptr;
  TScrollBar* FStyleHBar = nullptr;
  TControl* FContentPart = nullptr;
  TRectF FContentBounds;
  TPointF FViewportPosition;
  bool FShowScrollBars = true;
  bool FAutoHide = true;
  bool FDisableMouseWheel = false;
  bool FInRealign = false;
  bool FUpdatingBars = false;
};

class TScrollBox : public TCustomScrollBox {
  QV_CLASS(TScrollBox, TCustomScrollBox)
  explicit TScrollBox(TComponent* AOwner) : TCustomScrollBox(AOwner) {}
};

// A scroll box that scrolls up and down only: its content is as wide as the viewport.
class TVertScrollBox : public TCustomScrollBox {
  QV_CLASS(TVertScrollBox, TCustomScrollBox)
  explicit TVertScrollBox(TComponent* AOwner) : TCustomScrollBox(AOwner) {}

 protected:
  TRectF DoCalcContentBounds() override;
};

TUnit& Unit_ScrollBox();

}  // namespace fmx
