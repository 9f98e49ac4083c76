// TControl: construction, published properties, geometry, state and coordinates.
#include "platform/ui/Controls.h"
#include "platform/rtl/Guards.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/rtl/ClassReg.h"
#include "platform/ui/ChildPaintIndex.h"
#include "platform/ui/Forms.h"

namespace fmx {

// Registers TTouchManager's streamed property. Its default is an empty gesture set, so an empty
// set is not written.
QV_REGISTER_CLASS(TTouchManager, [](auto& C) {
  C.Prop(u"InteractiveGestures", &TTouchManager::InteractiveGestures).Default(TInteractiveGestures{});
})

QV_REGISTER_CLASS(TControl, [](auto& C) {
  // Properties with a Default are written only when they differ from it. Width and Height are
  // Stored(false) because Size carries them. Entries with a null setter are property objects
  // edited in place rather than replaced.
  C.Prop(u"Align", &TControl::Align, &TControl::SetAlign).Default(TAlignLayout::None);
  C.Prop(u"Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(DefaultAnchors());
  C.Prop(u"CanFocus", &TControl::CanFocus, &TControl::SetCanFocus).Default(false);
  C.Prop(u"CanParentFocus", &TControl::CanParentFocus, &TControl::SetCanParentFocus).Default(false);
  C.Prop(u"ClipChildren", &TControl::ClipChildren, &TControl::SetClipChildren).Default(false);
  C.Prop(u"ClipParent", &TControl::ClipParent, &TControl::SetClipParent).Default(false);
  C.Prop(u"Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
  C.Prop(u"DisableFocusEffect", &TControl::DisableFocusEffect, &TControl::SetDisableFocusEffect).Default(false);
  C.Prop(u"Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  C.Prop(u"Locked", &TControl::Locked, &TControl::SetLocked).Default(false);
  C.Prop(u"Height", &TControl::Height, &TControl::SetHeight).Stored(false);
  C.Prop(u"HitTest", &TControl::HitTest, &TControl::SetHitTest).Default(true);
  C.Prop(u"Padding", &TControl::Padding, nullptr);
  C.Prop(u"Opacity", &TControl::Opacity, &TControl::SetOpacity).Default(1.0f);
  C.Prop(u"Margins", &TControl::Margins, nullptr);
  C.Prop(u"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  C.Prop(u"Position", &TControl::Position, nullptr);
  C.Prop(u"RotationAngle", &TControl::RotationAngle, &TControl::SetRotationAngle).Default(0.0f);
  C.Prop(u"RotationCenter", &TControl::RotationCenter, nullptr);
  C.Prop(u"Scale", &TControl::Scale, nullptr);
  C.Prop(u"Size", &TControl::Size, nullptr);
  C.Prop(u"TabOrder", &TControl::TabOrder, &TControl::SetTabOrder).Default(-1);
  C.Prop(u"TabStop", &TControl::TabStop, &TControl::SetTabStop).Default(true);
  C.Prop(u"Touch", &TControl::Touch, nullptr);
  C.Prop(u"TouchTargetExpansion", &TControl::TouchTargetExpansion, nullptr);
  C.Prop(u"Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  C.Prop(u"Width", &TControl::Width, &TControl::SetWidth).Stored(false);
  C.Prop(u"Hint", &TControl::Hint, &TControl::SetHint);
  C.Prop(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false);
  C.Prop(u"DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(TDragMode::dmManual);
  C.Prop(u"EnableDragHighlight", &TControl::EnableDragHighlight, &TControl::SetEnableDragHighlight).Default(true);
  C.Prop(u"HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
  C.Prop(u"HelpKeyword", &TControl::HelpKeyword, &TControl::SetHelpKeyword);
  C.Prop(u"HelpType", &TControl::HelpType, &TControl::SetHelpType).Default(THelpType::htContext);
  // These are registered through Public rather than Prop and carry no Default or Stored setting.
  C.Public(u"MinClipWidth", &TControl::MinClipWidth, &TControl::SetMinClipWidth);
  C.Public(u"MinClipHeight", &TControl::MinClipHeight, &TControl::SetMinClipHeight);
  C.Public(u"AutoCapture", &TControl::AutoCapture, &TControl::SetAutoCapture);
  C.Public(u"IsMouseOver", &TControl::IsMouseOver, nullptr);
  C.Public(u"IsFocused", &TControl::IsFocused, nullptr);
  C.Public(u"Pressed", &TControl::Pressed, &TControl::SetPressed);
  C.Public(u"AbsoluteOpacity", &TControl::AbsoluteOpacity, nullptr);
  C.Public(u"AbsoluteEnabled", &TControl::AbsoluteEnabled, nullptr);
  C.Public(u"ParentedVisible", &TControl::ParentedVisible, nullptr);
})

TControl::TControl(TComponent* AOwner) : TFmxObject(AOwner) {
  // The owned property objects are created before their OnChange handlers are attached.
  FPosition.Create();
  FSize.Create(TSizeF(50, 50));
  FMargins.Create();
  FPadding.Create();
  FTouchTargetExpansion.Create();
  FScale.Create(TPointF(1, 1));
  FRotationCenter.Create(TPointF(0.5f, 0.5f));
  FTouch.Create(this);
  // Each property object's change is routed into the matching control handler, which updates
  // extent, matrix, repaint and alignment.
  FPosition->OnChange = [this](TObject* S) { PositionChanged(S); };
  FSize->OnChange = [this](TObject* S) { SizeChanged(S); };
  FMargins->OnChange = [this](TObject* S) { MarginsChanged(S); };
  FPadding->OnChange = [this](TObject* S) { PaddingChanged(S); };
  FScale->OnChange = [this](TObject* S) { ScaleChanged(S); };
  // A new rotation centre changes the extent and the matrix only. There is no repaint or parent
  // realign here, unlike ScaleChanged.
  FRotationCenter->OnChange = [this](TObject*) {
    ExtentChanged();
    MatrixChanged();
  };
  // Matches the 50×50 initial size. AlignObjects receives these as the previous size.
  FLastWidth = 50;
  FLastHeight = 50;
}

TControl::~TControl() = default;

// Only the parent's index holds this control's extent, but DropPaintIndexes also invalidates the
// index of each ancestor above it.
void TControl::ExtentChanged() {
  if (TControl* P = ParentControl()) P->DropPaintIndexes();
}

void TControl::DropPaintIndexes() {
  // Walks from this control up through its parent controls, invalidating every index it finds.
  for (TControl* C = this; C; C = C->ParentControl())
    if (C->FPaintIndex) C->FPaintIndex->Invalidate();
}

void TControl::AfterConstruction() {
  // The class's default size is known only now (virtual GetDefaultSize); a size that a
  // constructor set stays.
  if (FSize->PlatformDefault()) {
    TSizeF D = GetDefaultSize();
    {
      // TRestore raises FInSetBounds for this block only, so SizeChanged returns early and no
      // realign, repaint or resize event runs during construction.
      TRestore Guard(FInSetBounds, FInSetBounds + 1);
      FSize->SetSize(D);
      FSize->SetPlatformDefault(true);
    }
    // The previous size follows the default size, so the first realign sees no resize.
    FLastWidth = D.cx;
    FLastHeight = D.cy;
  }
  // A size is written when it differs from the one a new instance has, so that reading it back
  // gives the same size (also when a constructor set its own).
  FSize->SetDefaultValue(FSize->Size());
  TFmxObject::AfterConstruction();
}

void TControl::BeforeDestruction() {
  // Destroying is called unless it already ran. Mouse capture is released before the base class
  // tears down.
  if (!IsDestroying()) Destroying();
  ReleaseCapture();
  TFmxObject::BeforeDestruction();
}

// After loading, the control aligns its own children, then asks its parent to realign around it.
// Realign itself returns while loading, so this is where loaded children get placed.
void TControl::Loaded() {
  TFmxObject::Loaded();
  Realign();
  ParentRealign();
}

// --- geometry ----------------------------------------------------------------------------------
void TControl::SetWidth(float Value) { SetBounds(FPosition->X(), FPosition->Y(), Value, Height()); }
// Width and Height setters go through SetBounds, so clamping, repaint and realign apply to them as
// well.
void TControl::SetHeight(float Value) { SetBounds(FPosition->X(), FPosition->Y(), Width(), Value); }

void TControl::DoSetWidth(float Value) {
  // Raising FInSetBounds keeps the size object's OnChange from running SizeChanged, because the
  // caller does the follow-up itself.
  ++FInSetBounds;
  FSize->SetWidth(Value);
  --FInSetBounds;
}

void TControl::DoSetHeight(float Value) {
  ++FInSetBounds;
  FSize->SetHeight(Value);
  --FInSetBounds;
}

void TControl::SetBounds(float X, float Y, float AWidth, float AHeight) {
  // Negative sizes are clamped to zero: SetBounds(10, 10, -5, 20) stores width 0. A call that
  // changes neither position nor size returns before any work.
  AWidth = std::max(0.0f, AWidth);
  AHeight = std::max(0.0f, AHeight);
  bool Moved = X != FPosition->X() || Y != FPosition->Y();
  bool Sized = AWidth != Width() || AHeight != Height();
  if (!Moved && !Sized) return;
  // Repainting both before and after the change covers the old area and the new one. Neither
  // repaint happens while loading.
  if (!IsLoading()) Repaint();
  {
    // The guard covers the position and size writes, so PositionChanged and SizeChanged return
    // early and the steps below run once.
    TRestore Guard(FInSetBounds, FInSetBounds + 1);
    FPosition->SetPoint({X, Y});
    if (AWidth != Width()) DoSetWidth(AWidth);
    if (AHeight != Height()) DoSetHeight(AHeight);
  }
  // Resize handling runs only for a size change. Extent, matrix and parent realignment follow
  // either a move or a resize.
  if (Sized) SizeDone();
  ExtentChanged();
  MatrixChanged();
  if (!IsLoading()) Repaint();
  ParentRealign();
}

void TControl::SizeDone() {
  if (IsLoading()) {
    // Children loaded with this control are placed for its final size.
    FLastWidth = Width();
    FLastHeight = Height();
  }
  // OnResize fires before the children are realigned, and OnResized after.
  Resize();
  Realign();
  DoResized();
}

void TControl::SizeChanged(TObject*) {
  // A positive FInSetBounds means SetBounds, DoSetWidth, DoSetHeight or AfterConstruction is
  // writing the size and does the follow-up itself.
  if (FInSetBounds > 0) return;
  // Size.Width/Size.Height were set directly (form files): act as SetBounds does.
  SizeDone();
  ExtentChanged();
  MatrixChanged();
  Repaint();
  ParentRealign();
}

void TControl::PositionChanged(TObject*) {
  // The same follow-up as SizeChanged, minus the resize handling.
  if (FInSetBounds > 0) return;
  ExtentChanged();
  MatrixChanged();
  Repaint();
  ParentRealign();
}

void TControl::MarginsChanged(TObject*) {
  // Margins affect only aligned controls, so others skip the parent realign.
  if (FAlign != TAlignLayout::None) ParentRealign();
}

void TControl::PaddingChanged(TObject*) { Realign(); }

void TControl::ScaleChanged(TObject*) {
  ExtentChanged();
  MatrixChanged();
  Repaint();
  ParentRealign();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::DoResized() {
  if (OnResized) OnResized(this);
}

// Empty here, so calling it has no effect at this level.
void TControl::MatrixChanged() {}

TRectF TControl::BoundsRect() const {
  // In the parent's space, from position and size only: scale and rotation are not applied.
  return {FPosition->X(), FPosition->Y(), FPosition->X() + Width(), FPosition->Y() + Height()};
}

TRectF TControl::AbsoluteRect() const { return LocalToAbsolute(LocalRect()); }

void TControl::SetAlign(TAlignLayout Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  if (FAlign != TAlignLayout::None) ParentRealign();
}

// Stores the anchors without realigning.
void TControl::SetAnchors(TAnchors Value) { FAnchors = Value; }

// --- alignment ---------------------------------------------------------------------------------
void TControl::Realign() {
  // Skipped while aligning is disabled, during an update, while loading or while destroying.
  // EndUpdate and Loaded call it again once those end.
  if (FDisableAlign || FUpdating > 0) return;
  if (IsLoading() || IsDestroying()) return;
  DoRealign();
}

void TControl::DoRealign() { AlignObjects(this, FPadding, Width(), Height(), FLastWidth, FLastHeight, FDisableAlign); }

// Updates nest: the counter rises here and on every child control, recursively.
void TControl::BeginUpdate() {
  ++FUpdating;
  for (TControl* C : Controls()) C->BeginUpdate();
}

void TControl::EndUpdate() {
  // An unmatched EndUpdate is ignored. Children end their update first. Realign and repaint run
  // only when the outermost update ends; after two BeginUpdate calls, the first EndUpdate leaves
  // the count at 1 and does nothing more.
  if (FUpdating == 0) return;
  for (TControl* C : Controls()) C->EndUpdate();
  --FUpdating;
  if (FUpdating == 0) {
    Realign();
    Repaint();
  }
}

void TControl::ChildChanged(TControl* AChild) {
  // Only an aligned child's change moves its siblings, so only that case realigns.
  if (AChild->FAlign != TAlignLayout::None) Realign();
}

// Goes to the parent control, or, when the parent is a form, realigns the form only for an aligned
// control.
void TControl::ParentRealign() {
  if (IsDestroying()) return;
  if (TControl* P = ParentControl()) {
    if (!P->IsDestroying()) P->ChildChanged(this);
  } else if (auto* F = dynamic_cast<TCommonCustomForm*>(Parent())) {
    if (FAlign != TAlignLayout::None && !F->IsDestroying()) F->Realign();
  }
}

// --- state -------------------------------------------------------------------------------------
void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  if (!Value) {
    // Hiding repaints while still visible, so the old area is invalidated. Focus is cleared when
    // IsParentOf reports this control as a parent of the focused one.
    Repaint();
    if (IRoot* R = Root()) {
      IControl* F = R->GetFocused();
      if (F && IsParentOf(F->GetObject())) R->SetFocused(nullptr);
    }
  }
  FVisible = Value;
  ExtentChanged();
  VisibleChanged();
  // Showing repaints after the flag is set.
  if (Value) Repaint();
  if (FAlign != TAlignLayout::None) ParentRealign();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  EnabledChanged();
}

void TControl::EnabledChanged() { Repaint(); }

bool TControl::AbsoluteEnabled() const {
  // Stops at the first parent that is not a control, so form state plays no part.
  for (const TControl* C = this; C; C = C->ParentControl())
    if (!C->FEnabled) return false;
  return true;
}

bool TControl::ParentedVisible() const {
  for (const TControl* C = this; C; C = C->ParentControl())
    if (!C->FVisible) return false;
  return true;
}

void TControl::SetClipChildren(bool Value) {
  if (FClipChildren == Value) return;
  FClipChildren = Value;
  ExtentChanged();
  Repaint();
}

void TControl::SetOpacity(float Value) {
  // Clamped before comparison, so 1.5 is stored as 1, and setting 1 again afterwards changes
  // nothing.
  Value = std::clamp(Value, 0.0f, 1.0f);
  if (FOpacity == Value) return;
  FOpacity = Value;
  Repaint();
}

float TControl::AbsoluteOpacity() const {
  // The product of this and every ancestor control's opacity: 0.5 inside 0.5 gives 0.25.
  float R = FOpacity;
  for (const TControl* C = ParentControl(); C; C = C->ParentControl()) R *= C->FOpacity;
  return R;
}

TPointF TControl::AbsoluteScale() const {
  // Scales are multiplied per axis, ignoring any rotation between levels.
  TPointF R(FScale->X(), FScale->Y());
  for (const TControl* C = ParentControl(); C; C = C->ParentControl()) {
    R.X *= C->FScale->X();
    R.Y *= C->FScale->Y();
  }
  return R;
}

void TControl::SetRotationAngle(float Value) {
  if (FRotationAngle == Value) return;
  // Repaints before and after the angle changes, covering both orientations.
  Repaint();
  FRotationAngle = Value;
  ExtentChanged();
  MatrixChanged();
  Repaint();
}

void TControl::SetPopupMenu(TFmxObject* Value) { FPopupMenu = Value; }

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TFmxObject::Notification(AComponent, Operation);
}

// --- tree --------------------------------------------------------------------------------------
TControl* TControl::ParentControl() const { return Parent() ? Parent()->AsControl() : nullptr; }

IScene* TControl::Scene() const {
  // The search starts at this object itself; Form starts at the parent.
  for (const TFmxObject* O = this; O; O = O->Parent())
    if (IScene* S = O->AsScene()) return S;
  return nullptr;
}

TCommonCustomForm* TControl::Form() const {
  for (TFmxObject* O = Parent(); O; O = O->Parent())
    if (auto* F = dynamic_cast<TCommonCustomForm*>(O)) return F;
  return nullptr;
}

std::vector<TControl*> TControl::Controls() const {
  // Returns a new vector of only the children that are controls, in child order.
  std::vector<TControl*> R;
  const auto& Kids = Children();
  R.reserve(Kids.size());
  for (TFmxObject* O : Kids)
    if (TControl* C = O->AsControl()) R.push_back(C);
  return R;
}

void TControl::DoAddObject(TFmxObject* AObject) {
  TFmxObject::DoAddObject(AObject);
  if (auto* C = dynamic_cast<TControl*>(AObject)) {
    // A child joins a parent that is in an update: it takes part in it.
    for (int I = 0; I < FUpdating; ++I) C->BeginUpdate();
  }
}

void TControl::DoInsertObject(int Index, TFmxObject* AObject) {
  TFmxObject::DoInsertObject(Index, AObject);
  if (auto* C = dynamic_cast<TControl*>(AObject))
    for (int I = 0; I < FUpdating; ++I) C->BeginUpdate();
}

void TControl::DoRemoveObject(TFmxObject* AObject) {
  auto* C = dynamic_cast<TControl*>(AObject);
  // The child repaints while still parented, so its area is invalidated in this control.
  if (C && !IsDestroying()) C->Repaint();
  TFmxObject::DoRemoveObject(AObject);
  // The child leaves this control's update.
  if (C)
    for (int I = 0; I < FUpdating && C->FUpdating > 0; ++I) C->EndUpdate();
}

void TControl::ParentChanged() {
  TFmxObject::ParentChanged();
  if (IsDestroying()) return;
  MatrixChanged();
  Repaint();
}

void TControl::ChangeChildren() {
  TFmxObject::ChangeChildren();
  // Any change to the child list drops this control's index and every ancestor's.
  DropPaintIndexes();
  if (!IsDestroying()) Realign();
}

void TControl::ChangeOrder() {
  TFmxObject::ChangeOrder();
  if (!IsDestroying()) Repaint();
}

// --- coordinates -------------------------------------------------------------------------------
TMatrix TControl::LocalMatrix() const {
  // Scale is applied first. Then, when there is an angle, the control rotates about its rotation
  // centre, in scaled units: width 100, centre 0.5 and scale 2 give CX = 100. The position
  // translation comes last.
  float SX = FScale->X(), SY = FScale->Y();
  TMatrix M = TMatrix::CreateScaling(SX, SY);
  if (FRotationAngle != 0) {
    float CX = FRotationCenter->X() * Width() * SX, CY = FRotationCenter->Y() * Height() * SY;
    float Rad = FRotationAngle * std::numbers::pi_v<float> / 180.0f;
    M = M * TMatrix::CreateTranslation(-CX, -CY) * TMatrix::CreateRotation(Rad) * TMatrix::CreateTranslation(CX, CY);
  }
  return M * TMatrix::CreateTranslation(FPosition->X(), FPosition->Y());
}

TMatrix TControl::AbsoluteMatrix() const {
  TMatrix M = LocalMatrix();
  // Local first, then the parent's absolute matrix, recursively up the control chain. Forms add no
  // transform.
  if (TControl* P = ParentControl()) M = M * P->AbsoluteMatrix();
  return M;
}

TPointF TControl::LocalToAbsolute(const TPointF& P) const { return AbsoluteMatrix().Transform(P); }
TPointF TControl::AbsoluteToLocal(const TPointF& P) const { return AbsoluteMatrix().Inverse().Transform(P); }

namespace {
TRectF BoundsOfCorners(const TMatrix& M, const TRectF& R) {
  // The axis-aligned bounds of the four transformed corners, which under rotation exceed the
  // rectangle: a 10×10 square turned 45° gives about 14.1×14.1.
  TPointF P[4] = {M.Transform({R.Left, R.Top}), M.Transform({R.Right, R.Top}), M.Transform({R.Right, R.Bottom}),
                  M.Transform({R.Left, R.Bottom})};
  TRectF B(P[0].X, P[0].Y, P[0].X, P[0].Y);
  for (auto& Q : P) {
    B.Left = std::min(B.Left, Q.X);
    B.Top = std::min(B.Top, Q.Y);
    B.Right = std::max(B.Right, Q.X);
    B.Bottom = std::max(B.Bottom, Q.Y);
  }
  return B;
}
}  // namespace

TRectF TControl::LocalToAbsolute(const TRectF& R) const { return BoundsOfCorners(AbsoluteMatrix(), R); }
TRectF TControl::AbsoluteToLocal(const TRectF& R) const { return BoundsOfCorners(AbsoluteMatrix().Inverse(), R); }

TPointF TControl::LocalToScreen(const TPointF& P) const {
  TPointF A = LocalToAbsolute(P);
  // With no scene, absolute coordinates are returned as screen coordinates.
  if (IScene* S = Scene()) return S->LocalToScreen(A);
  return A;
}

TPointF TControl::ScreenToLocal(const TPointF& P) const {
  TPointF A = P;
  if (IScene* S = Scene()) A = S->ScreenToLocal(P);
  return AbsoluteToLocal(A);
}

TPointF TControl::ConvertLocalPointTo(const TControl* ADest, const TPointF& P) const {
  TPointF A = LocalToAbsolute(P);
  // A null destination means absolute space. A null source in ConvertLocalPointFrom means the
  // same.
  return ADest ? ADest->AbsoluteToLocal(A) : A;
}

TPointF TControl::ConvertLocalPointFrom(const TControl* ASource, const TPointF& P) const {
  TPointF A = ASource ? ASource->LocalToAbsolute(P) : P;
  return AbsoluteToLocal(A);
}

bool TControl::PointInObjectLocal(float X, float Y) {
  // The hit area is the local rectangle grown by TouchTargetExpansion, with edges counted as
  // inside.
  TRectF R = FTouchTargetExpansion->MarginRect(LocalRect());
  return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
}

bool TControl::PointInObject(float X, float Y) {
  TPointF P = AbsoluteToLocal(TPointF(X, Y));
  return PointInObjectLocal(P.X, P.Y);
}

// A hidden control is never hit. Disabled controls are hit only while designing.
bool TControl::ShouldTestMouseHits() const { return FVisible && (AbsoluteEnabled() || IsDesigning()); }

IControl* TControl::ObjectAtPoint(const TPointF& AScreenPoint) {
  if (!ShouldTestMouseHits()) return nullptr;
  TPointF LP = ScreenToLocal(AScreenPoint);
  // With ClipChildren, a point outside this control never reaches its children.
  if (FClipChildren && !PointInObjectLocal(LP.X, LP.Y)) return nullptr;
  auto Kids = Children();
  // Children are tested last-to-first, so the one painted on top wins. Each child applies its own
  // visibility and enabled checks.
  for (auto It = Kids.rbegin(); It != Kids.rend(); ++It) {
    auto* C = dynamic_cast<TControl*>(*It);
    if (!C) continue;
    if (IControl* Hit = C->ObjectAtPoint(AScreenPoint)) return Hit;
  }
  // This control answers for itself only when no child was hit, the point is inside, and
  // CheckHitTest accepts FHitTest.
  if (PointInObjectLocal(LP.X, LP.Y) && CheckHitTest(FHitTest)) return this;
  return nullptr;
}

}  // namespace fmx
