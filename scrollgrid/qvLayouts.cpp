// The scroll box and its content child: construction, style parts, routing of children,
// clipping and hit testing of the content, and the small public operations.
#include "scrollgrid/qvLayouts.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Effects.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvScrollContent)
QV_REGISTER_CLASS(TqvScrollBox, [](auto& C) {
  C.Public(u"Animated", &TqvScrollBox::Animated, &TqvScrollBox::SetAnimated);
  C.Public(u"AutoHideScrollBars", &TqvScrollBox::AutoHideScrollBars, &TqvScrollBox::SetAutoHideScrollBars);
  C.Public(u"DisableMouseWheel", &TqvScrollBox::DisableMouseWheel, &TqvScrollBox::SetDisableMouseWheel);
  C.Public(u"MouseTracking", &TqvScrollBox::MouseTracking, &TqvScrollBox::SetMouseTracking);
  C.Public(u"ShowScrollBars", &TqvScrollBox::ShowScrollBars, &TqvScrollBox::SetShowScrollBars);
  C.Public(u"ShowSizeGrip", &TqvScrollBox::ShowSizeGrip, &TqvScrollBox::SetShowSizeGrip);
  C.Public(u"UseSmallScrollBars", &TqvScrollBox::UseSmallScrollBars, &TqvScrollBox::SetUseSmallScrollBars);
})

// --- TqvScrollContent ----------------------------------------------------------------------------

TqvScrollContent::TqvScrollContent(TComponent* AOwner) : TContent(AOwner) {
  SetClipChildren(true);
  SetAcceptsControls(false);
}

TqvScrollBox* TqvScrollContent::ScrollBox() const { return dynamic_cast<TqvScrollBox*>(Parent()); }

void TqvScrollContent::DoAddObject(TFmxObject* AObject) {
  TContent::DoAddObject(AObject);
  if (TqvScrollBox* B = ScrollBox()) B->ContentAddObject(AObject);
}

void TqvScrollContent::DoInsertObject(int Index, TFmxObject* AObject) {
  TContent::DoInsertObject(Index, AObject);
  if (TqvScrollBox* B = ScrollBox()) B->ContentInsertObject(Index, AObject);
}

void TqvScrollContent::DoRemoveObject(TFmxObject* AObject) {
  if (TqvScrollBox* B = ScrollBox()) B->ContentBeforeRemoveObject(AObject);
  TContent::DoRemoveObject(AObject);
  if (TqvScrollBox* B = ScrollBox()) B->ContentRemoveObject(AObject);
}

TRectF TqvScrollContent::GetClipRect() {
  TqvScrollBox* B = ScrollBox();
  TControl* Part = B ? B->ContentLayout() : nullptr;
  if (!Part) return TContent::GetClipRect();
  // The viewport, seen from the content child: at rest (content child over the part) this is
  // the part's local rectangle; scrolled, it moves with the scroll position. The 3 extra pixels
  // at the top leave room for what children draw just above their bounds.
  TRectF R = AbsoluteToLocal(Part->LocalToAbsolute(Part->LocalRect()));
  R.Top -= 3.0f;
  return R;
}

IControl* TqvScrollContent::ObjectAtPoint(const TPointF& AScreenPoint) {
  IControl* Hit = TContent::ObjectAtPoint(AScreenPoint);
  if (!Hit) return nullptr;
  TPointF P = ScreenToLocal(AScreenPoint);
  return GetClipRect().Contains(P) ? Hit : nullptr;
}

TRectF TqvScrollContent::DoGetUpdateRect() {
  if (auto* B = dynamic_cast<TqvScrollBox*>(ParentControl())) {
    if (TControl* Part = B->ContentLayout()) return Part->UpdateRect();
    // The box's own area (its update rectangle would ask the content again).
    return B->AbsoluteRect();
  }
  return TContent::DoGetUpdateRect();
}

// --- TqvScrollBox: life cycle --------------------------------------------------------------------

TqvScrollBox::TqvScrollBox(TComponent* AOwner) : TStyledControl(AOwner) {
  // A drag keeps reaching the box after the pointer leaves it.
  SetAutoCapture(true);
  Touch()->InteractiveGestures = TInteractiveGestures{TInteractiveGesture::Pan};
}

void TqvScrollBox::AfterConstruction() {
  // The content child comes before the box joins its owner, so the owner sees it whole.
  FContent = CreateScrollContent();
  FContent->SetParent(this);
  FContent->SetStored(false);
  FContent->SetLocked(true);
  FContent->SetHitTest(false);
  TStyledControl::AfterConstruction();
}

TqvScrollContent* TqvScrollBox::CreateScrollContent() { return Create<TqvScrollContent>(this); }

// --- routing of children -------------------------------------------------------------------------

bool TqvScrollBox::IsAddToContent(TFmxObject* AObject) {
  if (!FContent || AObject == FContent) return false;
  if (AObject == ResourceLink()) return false;
  if (Is<TEffect>(AObject) || Is<TAnimation>(AObject)) return false;
  return true;
}

void TqvScrollBox::DoAddObject(TFmxObject* AObject) {
  if (IsAddToContent(AObject)) FContent->AddObject(AObject);
  else TStyledControl::DoAddObject(AObject);
}

void TqvScrollBox::Sort(const TFmxObjectSortCompare& Compare) {
  if (FContent) FContent->Sort(Compare);
}

// --- style -----------------------------------------------------------------------------------------

void TqvScrollBox::SetShowScrollBars(bool Value) {
  if (Value == FShowScrollBars) return;
  FShowScrollBars = Value;
  Realign();
}

void TqvScrollBox::SetShowSizeGrip(bool Value) {
  if (Value == FShowSizeGrip) return;
  FShowSizeGrip = Value;
  ApplyStyle();
}

void TqvScrollBox::SetUseSmallScrollBars(bool Value) {
  if (Value == FUseSmallScrollBars) return;
  FUseSmallScrollBars = Value;
  ApplyStyle();
}

void TqvScrollBox::AdoptBar(TScrollBar* Bar, bool Vertical) {
  Bar->OnChange = [this, Vertical](TObject* Sender) { BarChanged(Sender, Vertical); };
  Bar->SetLocked(true);
  // The alignment the style gave the bar, which the realignment restores after hiding it.
  if (Bar->Tag() == 0) Bar->SetTag(static_cast<NativeInt>(Bar->Align()));
}

void TqvScrollBox::ApplyStyle() {
  TStyledControl::ApplyStyle();
  if (auto* Grip = dynamic_cast<TControl*>(FindStyleResource(u"sizegrip"))) Grip->SetVisible(FShowSizeGrip);
  for (const char16_t* Name : {u"vscrollbar", u"hscrollbar", u"vsmallscrollbar", u"hsmallscrollbar"})
    if (auto* Bar = dynamic_cast<TControl*>(FindStyleResource(Name))) Bar->SetVisible(false);

  // The bars are looked up anew; a bar given up leaves the box alone from now on.
  TScrollBar* OldV = FVScrollBar;
  TScrollBar* OldH = FHScrollBar;
  FVScrollBar = nullptr;
  FHScrollBar = nullptr;
  if (FUseSmallScrollBars) {
    FVScrollBar = dynamic_cast<TScrollBar*>(FindStyleResource(u"vsmallscrollbar"));
    FHScrollBar = dynamic_cast<TScrollBar*>(FindStyleResource(u"hsmallscrollbar"));
  }
  if (!FUseSmallScrollBars || !FVScrollBar || !FHScrollBar) {
    if (auto* V = dynamic_cast<TScrollBar*>(FindStyleResource(u"vscrollbar"))) FVScrollBar = V;
    if (auto* H = dynamic_cast<TScrollBar*>(FindStyleResource(u"hscrollbar"))) FHScrollBar = H;
  }
  for (TScrollBar* Old : {OldV, OldH})
    if (Old && Old != FVScrollBar && Old != FHScrollBar) Old->OnChange = nullptr;
  if (FVScrollBar) AdoptBar(FVScrollBar, true);
  if (FHScrollBar) AdoptBar(FHScrollBar, false);

  // A new bar starts at 0: the content starts there too, so that bar and content agree.
  if (FVScrollBar != OldV) FScrollDesign.Y = 0;
  if (FHScrollBar != OldH) FScrollDesign.X = 0;

  FContentLayout = dynamic_cast<TControl*>(FindStyleResource(u"content"));
  Realign();

  // The value animations are made again for the current bars on next use; the range
  // animations follow the bars.
  FreeAndNil(FVScrollAni);
  FreeAndNil(FHScrollAni);
  ReattachTrackAnimations();
}

void TqvScrollBox::FreeStyle() {
  DetachAnimations();
  TStyledControl::FreeStyle();
  FContentLayout = nullptr;
  FHScrollBar = nullptr;
  FVScrollBar = nullptr;
}

TScrollBar* TqvScrollBox::HScrollBar() {
  if (!FHScrollBar) ApplyStyleLookup();
  return FHScrollBar;
}

TScrollBar* TqvScrollBox::VScrollBar() {
  if (!FVScrollBar) ApplyStyleLookup();
  return FVScrollBar;
}

// --- small operations ------------------------------------------------------------------------------

float TqvScrollBox::ClientWidth() const { return FContentLayout ? FContentLayout->Width() : Width(); }

float TqvScrollBox::ClientHeight() const { return FContentLayout ? FContentLayout->Height() : Height(); }

TRectF TqvScrollBox::ContentRect() const { return FContentLayout ? FContentLayout->BoundsRect() : LocalRect(); }

float TqvScrollBox::VScrollBarValue() {
  TScrollBar* B = VScrollBar();
  return B && B->Visible() ? B->Value() : 0;
}

float TqvScrollBox::HScrollBarValue() {
  TScrollBar* B = HScrollBar();
  return B && B->Visible() ? B->Value() : 0;
}

void TqvScrollBox::Center() {
  if (TScrollBar* V = VScrollBar(); V && V->Visible()) V->SetValue((V->Max() - V->ViewportSize()) / 2);
  if (TScrollBar* H = HScrollBar(); H && H->Visible()) H->SetValue((H->Max() - H->ViewportSize()) / 2);
}

void TqvScrollBox::ScrollTo(float DX, float DY) {
  if (TScrollBar* V = VScrollBar(); V && V->Visible()) V->SetValue(V->Value() - DY);
  if (TScrollBar* H = HScrollBar(); H && H->Visible()) H->SetValue(H->Value() - DX);
}

}  // namespace qv
