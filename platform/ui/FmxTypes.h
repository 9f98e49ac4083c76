// The base of the UI framework's object tree: TFmxObject with its parent and ordered children,
// style names, tags and data, trigger animations and cloning; the basic enumerations of layout
// and input (alignment, anchors, mouse buttons, shift state, virtual keys, gestures); the small
// persistent records controls publish (TPosition, TBounds, TControlSize); and the interfaces of
// the root (IRoot) and the scene (IScene) that forms implement.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/ui/Types.h"

namespace fmx {

class TFmxObject;
class TControl;
class TEffect;
class TCanvas;
class TStyleBook;
class IControl;
using TFmxObjectList = std::vector<TFmxObject*>;

// ---------------------------------------------------------------------------------------------
// Alignment of a control inside its parent.
enum class TAlignLayout {
  None,
  Top,
  Left,
  Right,
  Bottom,
  MostTop,
  MostBottom,
  MostLeft,
  MostRight,
  Client,
  Contents,
  Center,
  VertCenter,
  HorzCenter,
  Horizontal,
  Vertical,
  Scale,
  Fit,
  FitLeft,
  FitRight
};
QV_ENUM(TAlignLayout, u"None", u"Top", u"Left", u"Right", u"Bottom", u"MostTop", u"MostBottom", u"MostLeft",
        u"MostRight", u"Client", u"Contents", u"Center", u"VertCenter", u"HorzCenter", u"Horizontal", u"Vertical",
        u"Scale", u"Fit", u"FitLeft", u"FitRight")

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
QV_ENUM(TAnchorKind, u"akLeft", u"akTop", u"akRight", u"akBottom")
using TAnchors = TSet<TAnchorKind, 8>;
inline constexpr auto akLeft = TAnchorKind::akLeft;
inline constexpr auto akTop = TAnchorKind::akTop;
inline constexpr auto akRight = TAnchorKind::akRight;
inline constexpr auto akBottom = TAnchorKind::akBottom;
inline TAnchors DefaultAnchors() { return TAnchors{akLeft, akTop}; }

enum class TOrientation { Horizontal, Vertical };
QV_ENUM(TOrientation, u"Horizontal", u"Vertical")

// ---------------------------------------------------------------------------------------------
// Input.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
QV_ENUM(TMouseButton, u"mbLeft", u"mbRight", u"mbMiddle")
inline constexpr auto mbLeft = TMouseButton::mbLeft;
inline constexpr auto mbRight = TMouseButton::mbRight;
inline constexpr auto mbMiddle = TMouseButton::mbMiddle;

enum class TShiftStateItem {
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble,
  ssTouch,
  ssPen,
  ssCommand,
  ssHorizontal
};
QV_ENUM(TShiftStateItem, u"ssShift", u"ssAlt", u"ssCtrl", u"ssLeft", u"ssRight", u"ssMiddle", u"ssDouble", u"ssTouch",
        u"ssPen", u"ssCommand", u"ssHorizontal")
using TShiftState = TSet<TShiftStateItem, 16>;
inline constexpr auto ssShift = TShiftStateItem::ssShift;
inline constexpr auto ssAlt = TShiftStateItem::ssAlt;
inline constexpr auto ssCtrl = TShiftStateItem::ssCtrl;
inline constexpr auto ssLeft = TShiftStateItem::ssLeft;
inline constexpr auto ssRight = TShiftStateItem::ssRight;
inline constexpr auto ssMiddle = TShiftStateItem::ssMiddle;
inline constexpr auto ssDouble = TShiftStateItem::ssDouble;
inline constexpr auto ssTouch = TShiftStateItem::ssTouch;
inline constexpr auto ssPen = TShiftStateItem::ssPen;
inline constexpr auto ssCommand = TShiftStateItem::ssCommand;
inline constexpr auto ssHorizontal = TShiftStateItem::ssHorizontal;

// Virtual-key codes, the platform's values.
inline constexpr Word vkLButton = 0x01, vkRButton = 0x02, vkCancel = 0x03, vkMButton = 0x04, vkBack = 0x08,
                      vkTab = 0x09, vkClear = 0x0C, vkReturn = 0x0D, vkShift = 0x10, vkControl = 0x11, vkMenu = 0x12,
                      vkPause = 0x13, vkCapital = 0x14, vkEscape = 0x1B, vkSpace = 0x20, vkPrior = 0x21, vkNext = 0x22,
                      vkEnd = 0x23, vkHome = 0x24, vkLeft = 0x25, vkUp = 0x26, vkRight = 0x27, vkDown = 0x28,
                      vkSelect = 0x29, vkPrint = 0x2A, vkExecute = 0x2B, vkSnapshot = 0x2C, vkInsert = 0x2D,
                      vkDelete = 0x2E, vkHelp = 0x2F, vk0 = 0x30, vk1 = 0x31, vk2 = 0x32, vk3 = 0x33, vk4 = 0x34,
                      vk5 = 0x35, vk6 = 0x36, vk7 = 0x37, vk8 = 0x38, vk9 = 0x39, vkA = 0x41, vkB = 0x42, vkC = 0x43,
                      vkD = 0x44, vkE = 0x45, vkF = 0x46, vkG = 0x47, vkH = 0x48, vkI = 0x49, vkJ = 0x4A, vkK = 0x4B,
                      vkL = 0x4C, vkM = 0x4D, vkN = 0x4E, vkO = 0x4F, vkP = 0x50, vkQ = 0x51, vkR = 0x52, vkS = 0x53,
                      vkT = 0x54, vkU = 0x55, vkV = 0x56, vkW = 0x57, vkX = 0x58, vkY = 0x59, vkZ = 0x5A, vkLWin = 0x5B,
                      vkRWin = 0x5C, vkApps = 0x5D, vkNumpad0 = 0x60, vkNumpad1 = 0x61, vkNumpad2 = 0x62,
                      vkNumpad3 = 0x63, vkNumpad4 = 0x64, vkNumpad5 = 0x65, vkNumpad6 = 0x66, vkNumpad7 = 0x67,
                      vkNumpad8 = 0x68, vkNumpad9 = 0x69, vkMultiply = 0x6A, vkAdd = 0x6B, vkSeparator = 0x6C,
                      vkSubtract = 0x6D, vkDecimal = 0x6E, vkDivide = 0x6F, vkF1 = 0x70, vkF2 = 0x71, vkF3 = 0x72,
                      vkF4 = 0x73, vkF5 = 0x74, vkF6 = 0x75, vkF7 = 0x76, vkF8 = 0x77, vkF9 = 0x78, vkF10 = 0x79,
                      vkF11 = 0x7A, vkF12 = 0x7B, vkNumLock = 0x90, vkScroll = 0x91, vkLShift = 0xA0, vkRShift = 0xA1,
                      vkLControl = 0xA2, vkRControl = 0xA3, vkLMenu = 0xA4, vkRMenu = 0xA5, vkHardwareBack = 0x89,
                      vkSemicolon = 0xBA, vkEqual = 0xBB, vkComma = 0xBC, vkMinus = 0xBD, vkPeriod = 0xBE,
                      vkSlash = 0xBF, vkTilde = 0xC0;

// Gestures: identifiers of the interactive gestures and the event record.
using TGestureID = int32_t;
inline constexpr TGestureID igiFirst = 256, igiLast = 511, igiBegin = igiFirst + 1, igiEnd = igiFirst + 2,
                            igiZoom = igiFirst + 3, igiPan = igiFirst + 4, igiRotate = igiFirst + 5,
                            igiTwoFingerTap = igiFirst + 6, igiPressAndTap = igiFirst + 7, igiLongTap = igiFirst + 8,
                            igiDoubleTap = igiFirst + 9;

enum class TInteractiveGesture { Zoom, Pan, Rotate, TwoFingerTap, PressAndTap, LongTap, DoubleTap };
QV_ENUM(TInteractiveGesture, u"Zoom", u"Pan", u"Rotate", u"TwoFingerTap", u"PressAndTap", u"LongTap", u"DoubleTap")
using TInteractiveGestures = TSet<TInteractiveGesture, 8>;

enum class TInteractiveGestureFlag { gfBegin, gfInertia, gfEnd };
QV_ENUM(TInteractiveGestureFlag, u"gfBegin", u"gfInertia", u"gfEnd")
using TInteractiveGestureFlags = TSet<TInteractiveGestureFlag, 8>;
inline constexpr auto gfBegin = TInteractiveGestureFlag::gfBegin;
inline constexpr auto gfInertia = TInteractiveGestureFlag::gfInertia;
inline constexpr auto gfEnd = TInteractiveGestureFlag::gfEnd;

struct TGestureEventInfo {
  TGestureID GestureID = 0;
  TPointF Location;
  TInteractiveGestureFlags Flags;
  double Angle = 0;
  TPointF InertiaVector;
  int32_t Distance = 0;
  TPointF TapLocation;
};

// Input and paint events, sender first.
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, float X, float Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, Char& KeyChar, TShiftState Shift)>;
using TGestureEvent = std::function<void(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;
using TOnPaintEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TRectF& ARect)>;
using TCanFocusEvent = std::function<void(TObject* Sender, bool& ACanFocus)>;

// ---------------------------------------------------------------------------------------------
// A point that tells its owner when it changes (Position, Scale, RotationCenter).
class TPosition : public TPersistent {
  QV_CLASS(TPosition, TPersistent)
  explicit TPosition(const TPointF& ADefault = TPointF());
  float X() const { return FX; }
  float Y() const { return FY; }
  void SetX(float Value);
  void SetY(float Value);
  TPointF Point() const { return {FX, FY}; }
  void SetPoint(const TPointF& Value);
  const TPointF& DefaultValue() const { return FDefault; }
  bool Empty() const { return FX == 0 && FY == 0; }
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

 protected:
  bool XStored() const { return FX != FDefault.X; }
  bool YStored() const { return FY != FDefault.Y; }

 private:
  void Changed();
  float FX, FY;
  TPointF FDefault;
};

// Four distances (Margins, Padding, TouchTargetExpansion).
class TBounds : public TPersistent {
  QV_CLASS(TBounds, TPersistent)
  explicit TBounds(const TRectF& ADefault = TRectF());
  float Left() const { return FRect.Left; }
  float Top() const { return FRect.Top; }
  float Right() const { return FRect.Right; }
  float Bottom() const { return FRect.Bottom; }
  void SetLeft(float Value);
  void SetTop(float Value);
  void SetRight(float Value);
  void SetBottom(float Value);
  const TRectF& Rect() const { return FRect; }
  void SetRect(const TRectF& Value);
  const TRectF& DefaultValue() const { return FDefault; }
  bool Empty() const { return FRect.Left == 0 && FRect.Top == 0 && FRect.Right == 0 && FRect.Bottom == 0; }
  // R shrunk by the four distances.
  TRectF PaddingRect(const TRectF& R) const;
  // R grown by the four distances.
  TRectF MarginRect(const TRectF& R) const;
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

 private:
  void Changed();
  TRectF FRect;
  TRectF FDefault;
};

// Width and height of a control as its form file stores them ("Size.Width").
class TControlSize : public TPersistent {
  QV_CLASS(TControlSize, TPersistent)
  explicit TControlSize(const TSizeF& ADefault = TSizeF());
  float Width() const { return FSize.cx; }
  float Height() const { return FSize.cy; }
  void SetWidth(float Value);
  void SetHeight(float Value);
  TSizeF Size() const { return FSize; }
  void SetSize(const TSizeF& Value);
  bool PlatformDefault() const { return FPlatformDefault; }
  void SetPlatformDefault(bool Value);
  const TSizeF& DefaultValue() const { return FDefault; }
  void SetDefaultValue(const TSizeF& Value) { FDefault = Value; }
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

 private:
  void Changed();
  TSizeF FSize;
  TSizeF FDefault;
  bool FPlatformDefault = true;
};

// ---------------------------------------------------------------------------------------------
// The root of an object tree (a form): focus, capture and the hovered control live here.
class IRoot : public virtual IInterface {
 public:
  virtual TFmxObject* GetObject() = 0;
  virtual IControl* GetActiveControl() = 0;
  virtual void SetActiveControl(IControl* AControl) = 0;
  virtual IControl* GetCaptured() = 0;
  virtual void SetCaptured(IControl* Value) = 0;
  virtual IControl* GetFocused() = 0;
  virtual void SetFocused(IControl* Value) = 0;
  virtual IControl* GetHovered() = 0;
  virtual void SetHovered(IControl* Value) = 0;
  // An object (and its subtree) leaves the tree or is freed: the root forgets it as focused,
  // captured, hovered or active control.
  virtual void ObjectLeavingRoot(TFmxObject* AObject) = 0;
};

// Where controls are painted (a form): scale, invalidation, style book and scrolling state.
class IScene : public virtual IInterface {
 public:
  virtual TFmxObject* GetObject() = 0;
  virtual TCanvas* GetCanvas() = 0;
  // Device pixels per logical unit: 1, 1.5, 2, 3 ...
  virtual float GetSceneScale() = 0;
  // R in scene (absolute) coordinates.
  virtual void AddUpdateRect(const TRectF& R) = 0;
  virtual int GetUpdateRectsCount() = 0;
  virtual TRectF GetUpdateRect(int Index) = 0;
  virtual TStyleBook* GetStyleBook() = 0;
  virtual void SetStyleBook(TStyleBook* Value) = 0;
  // Scene (client) coordinates to and from screen coordinates.
  virtual TPointF LocalToScreen(const TPointF& P) = 0;
  virtual TPointF ScreenToLocal(const TPointF& P) = 0;
  // A control starts or stops scrolling (kinetic scrolling), so the scene may lighten its work.
  virtual void ChangeScrollingState(TControl* AControl, bool Active) = 0;
  virtual void DisableUpdating() = 0;
  virtual void EnableUpdating() = 0;
};

// ---------------------------------------------------------------------------------------------
using TFmxObjectSortCompare = std::function<int(TFmxObject* Left, TFmxObject* Right)>;

// The node of the UI object tree. A parent frees its children; children are kept in order.
class TFmxObject : public TComponent {
  QV_CLASS(TFmxObject, TComponent)
  explicit TFmxObject(TComponent* AOwner);
  ~TFmxObject() override;
  void BeforeDestruction() override;

  // --- tree -----------------------------------------------------------------------------------
  TFmxObject* Parent() const { return FParent; }
  // This object as a control, or null: the tree walks of layout and painting ask this rather
  // than pay for a dynamic_cast per child.
  virtual TControl* AsControl() const { return nullptr; }
  // The same for the root and scene (a form) and for effects, asked on every paint.
  virtual IRoot* AsRoot() const { return nullptr; }
  virtual IScene* AsScene() const { return nullptr; }
  virtual TEffect* AsEffect() const { return nullptr; }
  TFmxObject* GetParent() const { return FParent; }
  // Makes Value the parent through Value->AddObject (so a parent may place it elsewhere, e.g.
  // in a content child); nil removes the object from its parent.
  void SetParent(TFmxObject* Value);
  const TFmxObjectList& Children() const { return FChildren; }
  int ChildrenCount() const { return static_cast<int>(FChildren.size()); }
  TFmxObject* Child(int Index) const;  // EListError when out of range
  // Position among the parent's children; -1 without a parent.
  int Index() const;
  void SetIndex(int Value);
  void AddObject(TFmxObject* AObject);
  void InsertObject(int Index, TFmxObject* AObject);
  void RemoveObject(TFmxObject* AObject);
  void RemoveObject(int Index);
  bool ContainsObject(TFmxObject* AObject) const;
  // Whether AObject is this object or a descendant of it.
  bool IsParentOf(TFmxObject* AObject) const;
  void Exchange(TFmxObject* AObject1, TFmxObject* AObject2);
  // Frees every child.
  void DeleteChildren();
  virtual void BringToFront();
  virtual void SendToBack();
  // Reorders the children with Compare (stable).
  virtual void Sort(const TFmxObjectSortCompare& Compare);
  // The root of the tree (the form), found along the parents; null when there is none.
  IRoot* Root() const;

  // --- identity and data ----------------------------------------------------------------------
  const String& StyleName() const { return FStyleName; }
  virtual void SetStyleName(const String& Value);
  const String& TagString() const { return FTagString; }
  void SetTagString(const String& Value) { FTagString = Value; }
  float TagFloat() const { return FTagFloat; }
  void SetTagFloat(float Value) { FTagFloat = Value; }
  TObject* TagObject() const { return FTagObject; }
  void SetTagObject(TObject* Value) { FTagObject = Value; }
  // The value a control shows (text of a text control, state of a check box); a plain object
  // keeps what it is given.
  virtual TValue GetData();
  virtual void SetData(const TValue& Value);
  TValue Data() { return GetData(); }
  // Whether the object is written to form files and copied by Clone.
  bool Stored() const { return FStored; }
  virtual void SetStored(bool Value) { FStored = Value; }

  // --- styles and triggers --------------------------------------------------------------------
  // The first descendant whose StyleName is AStyleLookup (ignoring case), searched depth first;
  // with AClone a copy is returned (owned by nobody).
  virtual TFmxObject* FindStyleResource(const String& AStyleLookup, bool AClone = false);
  // Trigger animations and effects ("IsMouseOver", "IsPressed", "IsChecked", "IsFocused"): each
  // descendant animation or effect decides from AInstance's properties whether ATrigger starts
  // it. Animations and effects override these; other objects pass them on to their children.
  virtual void StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger);
  virtual void StartTriggerAnimationWait(TFmxObject* AInstance, const String& ATrigger);
  virtual void StopTriggerAnimation(TFmxObject* AInstance);
  virtual void ApplyTriggerEffect(TFmxObject* AInstance, const String& ATrigger);

  // --- copies -----------------------------------------------------------------------------------
  // A copy of this object with its published properties and its stored children, owned by
  // AOwner and without a parent.
  TFmxObject* Clone(TComponent* AOwner);

  // --- streaming --------------------------------------------------------------------------------
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* Value) override;

  // --- deferred free ----------------------------------------------------------------------------
  // Frees the object at the next idle pass or ProcessMessages of the application.
  virtual void Release();
  // Frees everything released so far; the application calls it.
  static void FreeReleasedObjects();
  static bool IsReleased(TFmxObject* AObject);

 protected:
  virtual void DoAddObject(TFmxObject* AObject);
  virtual void DoInsertObject(int Index, TFmxObject* AObject);
  virtual void DoRemoveObject(TFmxObject* AObject);
  // This object got another parent (or none).
  virtual void ParentChanged() {}
  // The list of children changed (added, removed, reordered).
  virtual void ChangeChildren() {}
  // The position of this object among its parent's children changed.
  virtual void ChangeOrder() {}
  // Asks the root to forget this subtree (focus, capture, hover) before it leaves the tree.
  void NotifyLeavingRoot();

 private:
  void AttachChild(int Index, TFmxObject* AObject);
  TFmxObject* FParent = nullptr;
  TFmxObjectList FChildren;
  String FStyleName;
  String FTagString;
  float FTagFloat = 0;
  TObject* FTagObject = nullptr;
  TValue FData;
  bool FStored = true;
};

}  // namespace fmx
