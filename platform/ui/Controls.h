// Controls: TControl (geometry, alignment, visibility, coordinates, hit testing, painting, input
// and focus), the IControl view forms hand out, TStyledControl (style lookup and application,
// triggers) and TTextControl (text and text settings taken from the style).
//
// Sources: Controls.cpp (properties, geometry, coordinates), ControlsAlign.cpp (the alignment
// pass), ControlsInput.cpp (mouse, keys, gestures, focus), ControlsPaint.cpp (painting and
// invalidation), ControlsStyle.cpp (styled controls), ControlsText.cpp (text controls).
#pragma once

#include "platform/rtl/ComponentRef.h"
#include "platform/ui/FmxTypes.h"
#include "platform/ui/UITypes.h"

namespace fmx {

class TControl;
class TChildPaintIndex;
class TStyledControl;
class TFont;
class TTextSettings;
class TCommonCustomForm;
class TBasicAction;
class TActionLink;
// Frees an action link (ControlActions.cpp), so TControl can hold one of an incomplete type.
struct TActionLinkDeleter {
  void operator()(TActionLink* P) const;
};

// ---------------------------------------------------------------------------------------------
// The view of a control that forms, the focus and the input routing work with.
class IControl : public virtual IInterface {
 public:
  virtual TFmxObject* GetObject() = 0;
  virtual void SetFocus() = 0;
  virtual bool GetIsFocused() = 0;
  virtual bool GetCanFocus() = 0;
  virtual bool GetCanParentFocus() = 0;
  virtual bool GetEnabled() = 0;
  virtual bool GetAbsoluteEnabled() = 0;
  virtual bool GetVisible() = 0;
  virtual bool IsVisible() = 0;  // visible with all its parents
  virtual bool GetTabStop() = 0;
  virtual void SetTabStop(bool Value) = 0;
  virtual bool GetHitTest() = 0;
  virtual bool GetLocked() = 0;
  virtual TPointF AbsoluteToLocal(const TPointF& P) const = 0;
  virtual TPointF LocalToAbsolute(const TPointF& P) const = 0;
  virtual TPointF ScreenToLocal(const TPointF& P) const = 0;
  virtual TPointF LocalToScreen(const TPointF& P) const = 0;
  // The topmost control of this subtree under a screen point, or null.
  virtual IControl* ObjectAtPoint(const TPointF& AScreenPoint) = 0;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) = 0;
  virtual void MouseMove(TShiftState Shift, float X, float Y) = 0;
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) = 0;
  virtual void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) = 0;
  virtual void MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) = 0;
  virtual void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) = 0;
  virtual void KeyUp(Word& Key, Char& KeyChar, TShiftState Shift) = 0;
  virtual void DialogKey(Word& Key, TShiftState Shift) = 0;
  virtual void DoEnter() = 0;
  virtual void DoExit() = 0;
  virtual void DoMouseEnter() = 0;
  virtual void DoMouseLeave() = 0;
};

enum class TDragMode { dmManual, dmAutomatic };
QV_ENUM(TDragMode, u"dmManual", u"dmAutomatic")
enum class THelpType { htKeyword, htContext };
QV_ENUM(THelpType, u"htKeyword", u"htContext")

// An object that shows text with text settings: its own, the defaults its style gave it, and the
// resulting mix (StyledSettings says which items come from the defaults).
class ITextSettings : public virtual IInterface {
 public:
  virtual TTextSettings* GetDefaultTextSettings() = 0;
  virtual TTextSettings* GetTextSettings() = 0;
  virtual void SetTextSettings(TTextSettings* Value) = 0;
  virtual TTextSettings* GetResultingTextSettings() = 0;
  virtual TStyledSettings GetStyledSettings() = 0;
  virtual void SetStyledSettings(TStyledSettings Value) = 0;
};

// Which touch gestures a control takes.
class TTouchManager : public TPersistent {
  QV_CLASS(TTouchManager, TPersistent)
  explicit TTouchManager(TControl* AControl = nullptr) : FControl(AControl) {}
  TInteractiveGestures InteractiveGestures;
  TControl* Control() const { return FControl; }

 private:
  TControl* FControl;
};

// The alignment pass: places the children of AParent inside (0, 0, AParentWidth,
// AParentHeight) less APadding, by their Align, Margins and Anchors. ALastWidth/ALastHeight are
// the parent's size at the previous pass (anchors and Scale move by the change); ADisableAlign
// is set while the pass runs, and a set flag makes the call do nothing.
void AlignObjects(TFmxObject* AParent, TBounds* APadding, float AParentWidth, float AParentHeight, float& ALastWidth,
                  float& ALastHeight, bool& ADisableAlign);

// ---------------------------------------------------------------------------------------------
class TControl : public TFmxObject, public virtual IControl {
  QV_CLASS(TControl, TFmxObject)
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Loaded() override;

  // --- geometry ---------------------------------------------------------------------------------
  TPosition* Position() const { return FPosition; }
  void SetPosition(TPosition* Value) { FPosition->Assign(Value); }
  TControlSize* Size() const { return FSize; }
  void SetSize(TControlSize* Value) { FSize->Assign(Value); }
  void SetSize(float AWidth, float AHeight) { SetBounds(FPosition->X(), FPosition->Y(), AWidth, AHeight); }
  float Width() const { return FSize->Width(); }
  float Height() const { return FSize->Height(); }
  virtual void SetWidth(float Value);
  virtual void SetHeight(float Value);
  virtual void SetBounds(float X, float Y, float AWidth, float AHeight);
  TRectF BoundsRect() const;  // in the parent's coordinates
  void SetBoundsRect(const TRectF& Value) { SetBounds(Value.Left, Value.Top, Value.Width(), Value.Height()); }
  TRectF LocalRect() const { return {0, 0, Width(), Height()}; }
  TRectF AbsoluteRect() const;
  TRectF ParentedRect() const { return BoundsRect(); }
  // The size a new control of this class gets.
  virtual TSizeF GetDefaultSize() const { return {50, 50}; }

  TAlignLayout Align() const { return FAlign; }
  virtual void SetAlign(TAlignLayout Value);
  TAnchors Anchors() const { return FAnchors; }
  virtual void SetAnchors(TAnchors Value);
  TBounds* Margins() const { return FMargins; }
  void SetMargins(TBounds* Value) { FMargins->Assign(Value); }
  TBounds* Padding() const { return FPadding; }
  void SetPadding(TBounds* Value) { FPadding->Assign(Value); }
  TBounds* TouchTargetExpansion() const { return FTouchTargetExpansion; }
  void SetTouchTargetExpansion(TBounds* Value) { FTouchTargetExpansion->Assign(Value); }

  // --- alignment --------------------------------------------------------------------------------
  // Lays the children out again unless alignment is disabled, an update is in progress, the
  // control is loading or being destroyed.
  void Realign();
  virtual void BeginUpdate();
  virtual void EndUpdate();
  bool IsUpdating() const { return FUpdating > 0; }
  int UpdateCount() const { return FUpdating; }

  // --- state ------------------------------------------------------------------------------------
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  bool AbsoluteEnabled() const;
  bool ParentedVisible() const;
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value) { FLocked = Value; }
  bool HitTest() const { return FHitTest; }
  void SetHitTest(bool Value) { FHitTest = Value; }
  bool ClipChildren() const { return FClipChildren; }
  void SetClipChildren(bool Value);
  bool ClipParent() const { return FClipParent; }
  void SetClipParent(bool Value) { FClipParent = Value; }
  float Opacity() const { return FOpacity; }
  void SetOpacity(float Value);
  float AbsoluteOpacity() const;
  TPosition* Scale() const { return FScale; }
  void SetScale(TPosition* Value) { FScale->Assign(Value); }
  TPointF AbsoluteScale() const;
  float RotationAngle() const { return FRotationAngle; }
  void SetRotationAngle(float Value);
  TPosition* RotationCenter() const { return FRotationCenter; }
  void SetRotationCenter(TPosition* Value) { FRotationCenter->Assign(Value); }
  float MinClipWidth() const { return FMinClipWidth; }
  void SetMinClipWidth(float Value) { FMinClipWidth = Value; }
  float MinClipHeight() const { return FMinClipHeight; }
  void SetMinClipHeight(float Value) { FMinClipHeight = Value; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  TFmxObject* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TFmxObject* Value);
  TTouchManager* Touch() const { return FTouch; }
  // Whether the control takes child controls dropped on it (design-time hint).
  bool AcceptsControls() const { return FAcceptsControls; }
  void SetAcceptsControls(bool Value) { FAcceptsControls = Value; }
  bool DisableFocusEffect() const { return FDisableFocusEffect; }
  void SetDisableFocusEffect(bool Value) { FDisableFocusEffect = Value; }
  // The text flags the control paints its text with (right-to-left reading is not supported:
  // none).
  virtual TFillTextFlags FillTextFlags() const { return {}; }
  // Kept for form files and for the application's own use; the framework does not act on them.
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  bool EnableDragHighlight() const { return FEnableDragHighlight; }
  void SetEnableDragHighlight(bool Value) { FEnableDragHighlight = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  const String& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const String& Value) { FHelpKeyword = Value; }
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType Value) { FHelpType = Value; }

  // --- tree ---------------------------------------------------------------------------------
  TControl* ParentControl() const;
  TControl* AsControl() const override { return const_cast<TControl*>(this); }
  // The form (or other scene) the control is on; null when it is not on one.
  IScene* Scene() const;
  TCommonCustomForm* Form() const;
  // The child controls, in child order.
  std::vector<TControl*> Controls() const;

  // --- coordinates --------------------------------------------------------------------------
  TMatrix LocalMatrix() const;
  TMatrix AbsoluteMatrix() const;
  TMatrix InvertAbsoluteMatrix() const { return AbsoluteMatrix().Inverse(); }
  TPointF LocalToAbsolute(const TPointF& P) const override;
  TPointF AbsoluteToLocal(const TPointF& P) const override;
  TRectF LocalToAbsolute(const TRectF& R) const;
  TRectF AbsoluteToLocal(const TRectF& R) const;
  TPointF LocalToScreen(const TPointF& P) const override;
  TPointF ScreenToLocal(const TPointF& P) const override;
  TPointF ConvertLocalPointTo(const TControl* ADest, const TPointF& P) const;
  TPointF ConvertLocalPointFrom(const TControl* ASource, const TPointF& P) const;
  // Whether the local point lies on the control (its rectangle grown by TouchTargetExpansion).
  virtual bool PointInObjectLocal(float X, float Y);
  bool PointInObject(float X, float Y);  // X, Y absolute
  IControl* ObjectAtPoint(const TPointF& AScreenPoint) override;

  // --- painting -----------------------------------------------------------------------------
  // The canvas being painted on: that of a PaintTo in progress, else the scene's.
  TCanvas* Canvas() const;
  // Tells the scene that the control's area must be painted again.
  void Repaint();
  // Tells the scene that R (local coordinates) must be painted again.
  void InvalidateRect(const TRectF& R);
  // The area the control paints on, in absolute coordinates (its rectangle and its children's
  // when they are not clipped).
  TRectF UpdateRect();
  virtual TRectF GetClipRect();
  // Paints the control and its children into ARect of ACanvas, even when the control is hidden.
  void PaintTo(TCanvas* ACanvas, const TRectF& ARect, TFmxObject* AParent = nullptr);
  // Paints the control with its children at its place on Canvas (used by the scene).
  void PaintInternal(TCanvas* ACanvas);
  // The control's effects must be drawn again (effects are drawn with the control: a repaint).
  virtual void UpdateEffects() { Repaint(); }
  // Called before the scene paints: applies pending styles of the subtree.
  virtual void PrepareForPaint();

  // --- input (the platform's virtual methods; public so that forms and tests reach them) ----
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
  void MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  virtual void Click();
  virtual void DblClick();
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void KeyUp(Word& Key, Char& KeyChar, TShiftState Shift) override;
  void DialogKey(Word& Key, TShiftState Shift) override;
  virtual void DoGesture(const TGestureEventInfo& EventInfo, bool& Handled);
  // Delivers a gesture: DoGesture, then the parent when it was not handled.
  virtual void CMGesture(TGestureEventInfo& EventInfo);
  void DoMouseEnter() override;
  void DoMouseLeave() override;
  // Mouse capture: the captured control receives the mouse until released.
  void Capture();
  void ReleaseCapture();
  bool IsCaptured() const;
  bool AutoCapture() const { return FAutoCapture; }
  void SetAutoCapture(bool Value) { FAutoCapture = Value; }
  bool Pressed() const { return FPressed; }
  void SetPressed(bool Value) { FPressed = Value; }
  bool IsMouseOver() const { return FIsMouseOver; }

  // --- focus --------------------------------------------------------------------------------
  bool CanFocus() const { return FCanFocus; }
  void SetCanFocus(bool Value) { FCanFocus = Value; }
  bool CanParentFocus() const { return FCanParentFocus; }
  void SetCanParentFocus(bool Value) { FCanParentFocus = Value; }
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) override { FTabStop = Value; }
  // Position in the parent's tab order (0 first).
  int TabOrder() const;
  void SetTabOrder(int Value);
  // The child controls in tab order.
  std::vector<TControl*> GetTabList() const;
  void SetFocus() override;
  bool IsFocused() const;
  void ResetFocus();
  void DoEnter() override;
  void DoExit() override;

  // --- actions (ActnList.h; bodies in ControlActions.cpp) -----------------------------------
  // The action the control takes its text, state and click from; null when there is none.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);
  TActionLink* ActionLink() const { return FActionLink.get(); }
  // Whether the control is an action client (it holds a link to an action).
  bool ActionClient() const;
  // The linked action changed; CheckDefaults: only what the control still has at its default
  // is taken from the action (the action was just assigned).
  virtual void ActionChange(TBasicAction* Sender, bool CheckDefaults);
  // Runs the linked action for this control (Click does it when there is no OnClick); false when
  // there is no action.
  bool ExecuteActionLink();

  // --- IControl -----------------------------------------------------------------------------
  TFmxObject* GetObject() override { return this; }
  bool GetIsFocused() override { return IsFocused(); }
  bool GetCanFocus() override;
  bool GetCanParentFocus() override { return FCanParentFocus; }
  bool GetEnabled() override { return FEnabled; }
  bool GetAbsoluteEnabled() override { return AbsoluteEnabled(); }
  bool GetVisible() override { return FVisible; }
  bool IsVisible() override { return ParentedVisible(); }
  bool GetTabStop() override { return FTabStop; }
  bool GetHitTest() override { return FHitTest; }
  bool GetLocked() override { return FLocked; }

  // --- events -------------------------------------------------------------------------------
  TNotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseLeave, OnEnter, OnExit, OnResize, OnResized;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TKeyEvent OnKeyDown, OnKeyUp;
  TGestureEvent OnGesture;
  TOnPaintEvent OnPainting, OnPaint;
  TCanFocusEvent OnCanFocus;

 protected:
  // Stores the new width or height; SetBounds calls them and then does the rest (resize,
  // realign, repaint).
  virtual void DoSetWidth(float Value);
  virtual void DoSetHeight(float Value);
  virtual void DoRealign();
  virtual void Resize();
  virtual void DoResized();
  virtual void Paint() {}
  virtual void PaintChildren();
  virtual void Painting();
  virtual void AfterPaint() {}
  // Paints own content: OnPainting, Paint, OnPaint.
  virtual void DoPaint();
  virtual TRectF DoGetUpdateRect();
  virtual void VisibleChanged() {}
  virtual void EnabledChanged();
  void DoAddObject(TFmxObject* AObject) override;
  void DoInsertObject(int Index, TFmxObject* AObject) override;
  void DoRemoveObject(TFmxObject* AObject) override;
  void ParentChanged() override;
  void ChangeChildren() override;
  void ChangeOrder() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The matrix (position, scale, rotation) changed.
  virtual void MatrixChanged();
  // A child control's size, position, visibility, align or margins changed.
  virtual void ChildChanged(TControl* AChild);
  // Realigns the parent when this control takes part in its alignment.
  void ParentRealign();
  // Whether this control is hit-tested: visible and enabled.
  virtual bool ShouldTestMouseHits() const;
  virtual bool CheckHitTest(bool AHitTest) { return AHitTest; }
  // The children whose paint may reach Area (this control's space), in painting order, found
  // through the paint index without visiting the others; false when this control has too few
  // children to keep one (the caller then looks at each).
  bool ChildrenMeeting(const TRectF& Area, std::vector<TControl*>& Out);

  bool FDisableAlign = false;
  int FUpdating = 0;
  float FLastWidth = 0, FLastHeight = 0;
  bool FInPaintTo = false;
  bool FDoubleClick = false;

 private:
  void SizeChanged(TObject* Sender);
  // After a change of size: resize and realign (and while loading, take the size as the one
  // anchors measure from).
  void SizeDone();
  void PositionChanged(TObject* Sender);
  void MarginsChanged(TObject* Sender);
  void PaddingChanged(TObject* Sender);
  void ScaleChanged(TObject* Sender);
  void PaintChildrenOn(TCanvas* ACanvas);
  bool PaintThroughEffect(TCanvas* ACanvas);
  // The children that may paint inside Clip under the canvas matrix M, in painting order, found
  // through the paint index; false when this control has too few children for one or M turns.
  bool ChildrenInClip(const TRectF& Clip, const TMatrix& M, std::vector<TControl*>& Out);
  friend bool PaintExtentOf(const TControl* C, const TMatrix& M, TRectF& Out, int Depth);
  // This control's paint extent changed (place, size, scale, rotation, visibility, clipping):
  // the parent's and further ancestors' paint indexes are out of date.
  void ExtentChanged();
  // This control's children changed, or an extent below it: its and its ancestors' paint
  // indexes are out of date.
  void DropPaintIndexes();
  // Where the children paint, measured anew after a change; null for a control with few children.
  TChildPaintIndex* PaintIndex();
  static std::vector<TControl*> TabListOf(const TFmxObject* Parent, const TControl* Except);
  friend void AlignObjects(TFmxObject*, TBounds*, float, float, float&, float&, bool&);
  friend class TCommonCustomForm;

  TOwned<TPosition> FPosition;
  TOwned<TControlSize> FSize;
  TOwned<TBounds> FMargins;
  TOwned<TBounds> FPadding;
  TOwned<TBounds> FTouchTargetExpansion;
  TOwned<TPosition> FScale;
  TOwned<TPosition> FRotationCenter;
  TOwned<TTouchManager> FTouch;
  TAlignLayout FAlign = TAlignLayout::None;
  TAnchors FAnchors = DefaultAnchors();
  bool FVisible = true;
  bool FEnabled = true;
  bool FLocked = false;
  bool FHitTest = true;
  bool FClipChildren = false;
  bool FClipParent = false;
  bool FCanFocus = false;
  bool FCanParentFocus = false;
  bool FTabStop = true;
  bool FAutoCapture = false;
  bool FPressed = false;
  bool FIsMouseOver = false;
  bool FAcceptsControls = true;
  bool FDisableFocusEffect = false;
  int FTabOrder = -1;
  int FInSetBounds = 0;
  float FOpacity = 1;
  float FRotationAngle = 0;
  float FMinClipWidth = 0, FMinClipHeight = 0;
  TCursor FCursor = crDefault;
  TComponentRef<TFmxObject> FPopupMenu{this};
  TCanvas* FTempCanvas = nullptr;
  String FHint, FHelpKeyword;
  bool FShowHint = false;
  bool FEnableDragHighlight = true;
  TDragMode FDragMode = TDragMode::dmManual;
  int FHelpContext = 0;
  THelpType FHelpType = THelpType::htContext;
  std::unique_ptr<TActionLink, TActionLinkDeleter> FActionLink;
  TOwned<TChildPaintIndex> FPaintIndex;  // made on the first paint with many children
};

// ---------------------------------------------------------------------------------------------
// How a styled control takes its size from its style.
enum class TAdjustType { None, FixedSize, FixedWidth, FixedHeight };
QV_ENUM(TAdjustType, u"None", u"FixedSize", u"FixedWidth", u"FixedHeight")

enum class TStyleState { Unapplied, Applying, Applied, Freeing, Error };
QV_ENUM(TStyleState, u"Unapplied", u"Applying", u"Applied", u"Freeing", u"Error")

// A control that paints through a copy of a style object looked up by name (StyleLookup, else
// the default name, else its ancestors' default names), each name in the style book of its form
// first, then in the active style.
class TStyledControl : public TControl {
  QV_CLASS(TStyledControl, TControl)
  explicit TStyledControl(TComponent* AOwner);
  void BeforeDestruction() override;

  // The style name to look up; empty means GetDefaultStyleLookupName.
  const String& StyleLookup() const { return FStyleLookup; }
  void SetStyleLookup(const String& Value);
  // The class name without its leading T, plus "style" ("TButton" gives "Buttonstyle").
  virtual String GetDefaultStyleLookupName();
  // The same rule for the parent class (tried when the control's own names are missing).
  String GetParentClassStyleLookupName();
  static String GenerateStyleName(const String& AClassName);
  // The applied copy of the style (a child of the control), or null.
  TFmxObject* ResourceLink() const { return FResourceLink; }
  TControl* ResourceControl() const;
  TStyleState StyleState() const { return FStyleState; }
  bool IsStyleApplied() const { return FStyleState == TStyleState::Applied; }
  // Marks the style for a new lookup at next use.
  virtual void NeedStyleLookup();
  // Looks the style up and applies it when a lookup is pending: the old style is freed, the
  // new copy becomes a locked, unstored child, ApplyStyle runs, then OnApplyStyleLookup.
  virtual void ApplyStyleLookup();
  // The style changed (style book or active style): frees and applies the style again when it
  // was applied, else leaves the lookup pending.
  virtual void StyleChanged();
  // Finds a part of the applied style by its StyleName.
  TFmxObject* FindStyleResource(const String& AStyleLookup, bool AClone = false) override;
  template <class T>
  bool FindStyleResource(const String& AStyleLookup, T*& AResource) {
    AResource = dynamic_cast<T*>(FindStyleResource(AStyleLookup, false));
    return AResource != nullptr;
  }
  // Reads or writes a property of a style part named by a dotted path ("text.Visible").
  TValue GetStylesData(const String& Index);
  void SetStylesData(const String& Index, const TValue& Value);
  void StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger) override;
  void StartTriggerAnimationWait(TFmxObject* AInstance, const String& ATrigger) override;
  void ApplyTriggerEffect(TFmxObject* AInstance, const String& ATrigger) override;
  TAdjustType AdjustType() const { return FAdjustType; }
  void SetAdjustType(TAdjustType Value);
  TSizeF AdjustSizeValue() const { return FAdjustSizeValue; }
  void SetAdjustSizeValue(const TSizeF& Value);
  TNotifyEvent OnApplyStyleLookup;
  void PrepareForPaint() override;
  void DoEnter() override;
  void DoExit() override;
  void DoMouseEnter() override;
  void DoMouseLeave() override;

 protected:
  // The style object to apply: a copy of the looked-up style, or null when none is found.
  virtual TFmxObject* GetStyleObject();
  // The first of Names found, each looked up in the form's style book, then the active style.
  TFmxObject* LookupStyleObject(const std::vector<String>& Names);
  // Takes parts out of the applied style (FindStyleResource); runs once per application.
  virtual void ApplyStyle();
  // Forgets the parts before the applied style is freed.
  virtual void FreeStyle();
  virtual void DoApplyStyleLookup();
  void ParentChanged() override;
  void Painting() override;
  void Loaded() override;
  void DoStyleChanged() { StyleChanged(); }

 private:
  void FreeResourceLink();
  String FStyleLookup;
  TFmxObject* FResourceLink = nullptr;
  IScene* FStyleScene = nullptr;  // the scene the style was looked up for (compared only)
  bool FIsNeedStyleLookup = true;
  TStyleState FStyleState = TStyleState::Unapplied;
  TAdjustType FAdjustType = TAdjustType::None;
  TSizeF FAdjustSizeValue;
};

// ---------------------------------------------------------------------------------------------
// Fills Result with the text settings a control shows: the parts named in Styled come from the
// style's settings, the rest from the control's own.
void MergeTextSettings(TTextSettings* Result, TTextSettings* Own, const TTextSettings* Style, TStyledSettings Styled);

// A styled control with a text, shown through the style's "text" part with the resulting text
// settings (its own, or the style's where StyledSettings says so).
class TTextControl : public TStyledControl, public virtual ITextSettings {
  QV_CLASS(TTextControl, TStyledControl)
  explicit TTextControl(TComponent* AOwner);
  ~TTextControl() override;

  const String& Text() const { return FText; }
  virtual void SetText(const String& Value);
  TTextSettings* TextSettings() const { return FTextSettings; }
  void SetTextSettings(TTextSettings* Value) override;
  // The style's text settings (from its "text" part; the framework's defaults before that).
  TTextSettings* DefaultTextSettings() const { return FDefaultTextSettings; }
  // The style's settings with the control's own in place of those StyledSettings leaves out.
  TTextSettings* ResultingTextSettings() const;
  TFont* Font() const;
  void SetFont(TFont* Value);
  TAlphaColor FontColor() const;
  void SetFontColor(TAlphaColor Value);
  TTextAlign TextAlign() const;
  void SetTextAlign(TTextAlign Value);
  TTextAlign VertTextAlign() const;
  void SetVertTextAlign(TTextAlign Value);
  bool WordWrap() const;
  void SetWordWrap(bool Value);
  TTextTrimming Trimming() const;
  void SetTrimming(TTextTrimming Value);
  TStyledSettings StyledSettings() const { return FStyledSettings; }
  void SetStyledSettings(TStyledSettings Value) override;
  bool AutoTranslate() const { return FAutoTranslate; }
  void SetAutoTranslate(bool Value) { FAutoTranslate = Value; }
  // The style's "text" part, or null.
  TFmxObject* TextObject() const { return FTextObject; }
  // The size the text needs within MaxWidth (wrapping as WordWrap says), measured with the text
  // part's settings; False when there is no text part to measure with.
  virtual bool CalcTextObjectSize(float MaxWidth, TSizeF& Size);
  TValue GetData() override;
  void SetData(const TValue& Value) override;
  // ITextSettings
  TTextSettings* GetDefaultTextSettings() override { return FDefaultTextSettings; }
  TTextSettings* GetTextSettings() override { return FTextSettings; }
  TTextSettings* GetResultingTextSettings() override { return ResultingTextSettings(); }
  TStyledSettings GetStyledSettings() override { return FStyledSettings; }

 protected:
  void ApplyStyle() override;
  void FreeStyle() override;
  virtual void DoTextChanged() {}
  // Pushes the resulting settings and the text into the text part.
  virtual void UpdateTextObject();
  virtual void DoChanged();

 private:
  void TextSettingsChanged(TObject* Sender);
  String FText;
  TOwned<TTextSettings> FTextSettings;
  TOwned<TTextSettings> FDefaultTextSettings;
  mutable TOwned<TTextSettings> FResultingTextSettings;
  TFmxObject* FTextObject = nullptr;
  TStyledSettings FStyledSettings = DefaultStyledSettings;
  bool FAutoTranslate = true;
};

}  // namespace fmx
