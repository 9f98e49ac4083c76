/*
 * Implements the scroll box. The box sends every control child into a TScrollContent child, sizes
 * that content to its children's extent, and offsets it inside the viewport rectangle by the
 * viewport position. The content reports adds, inserts, removes and child changes back to the box,
 * which then realigns. DoRealign alternates aligning, measuring and showing or hiding the bars
 * until the bars settle, then clamps the position and places the content. The bars are the style's
 * when ApplyStyle finds them, else the box's own; each bar's OnChange feeds SetViewportPosition,
 * and UpdateBars writes the position back under FUpdatingBars so the two do not loop.
 */
#include "platform/ui/ScrollBox.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/ui/Graphics.h"

namespace fmx {

// Only TCustomScrollBox publishes properties. The defaults given here match the field initialisers
// and the constructor's SetClipChildren(true).
QV_REGISTER_CLASS_NOPROPS(TScrollContent)
QV_REGISTER_CLASS(TCustomScrollBox, [](auto& C) {
  C.Prop(u"ShowScrollBars", &TCustomScrollBox::ShowScrollBars, &TCustomScrollBox::SetShowScrollBars).Default(true);
  C.Prop(u"AutoHide", &TCustomScrollBox::AutoHide, &TCustomScrollBox::SetAutoHide).Default(true);
  C.Prop(u"DisableMouseWheel", &TCustomScrollBox::DisableMouseWheel, &TCustomScrollBox::SetDisableMouseWheel)
      .Default(false);
  C.Prop(u"OnViewportPositionChange", &TCustomScrollBox::OnViewportPositionChange);
  C.Prop(u"ClipChildren", &TCustomScrollBox::ClipChildren, &TCustomScrollBox::SetClipChildren).Default(true);
})
QV_REGISTER_CLASS_NOPROPS(TScrollBox)
QV_REGISTER_CLASS_NOPROPS(TVertScrollBox)

// --- TScrollContent ------------------------------------------------------------------------------

TScrollContent::TScrollContent(TComponent* AOwner) : TContent(AOwner) {
  SetLocked(true);
  SetAcceptsControls(false);
}

// Null while the content has no scroll-box parent, for instance before the box's constructor calls
// SetParent. Each hook below then keeps the plain TContent behaviour.
TCustomScrollBox* TScrollContent::ScrollBox() const { return dynamic_cast<TCustomScrollBox*>(Parent()); }

// After the base add, the box's ContentAddObject hook runs, and a realign lets the content grow to
// cover the new child.
void TScrollContent::DoAddObject(TFmxObject* AObject) {
  TContent::DoAddObject(AObject);
  if (TCustomScrollBox* B = ScrollBox()) {
    B->ContentAddObject(AObject);
    B->Realign();
  }
}

void TScrollContent::PrepareForPaint() {
  TCustomScrollBox* B = ScrollBox();
  if (!B || !B->ClipChildren()) {
    TContent::PrepareForPaint();
    return;
  }
  // Shown is the viewport in the content's own coordinates. Example: viewport 0,0,200,100 with the
  // content at (0,-300) gives 0,300,200,400; inflating by 100 and 50 on each side gives
  // -100,250,300,450.
  TRectF Shown = B->ViewportRect();
  Shown.Offset(-Position()->X(), -Position()->Y());
  Shown.Inflate(Shown.Width() / 2, Shown.Height() / 2);  // a little ahead of the scrolling
  // Many children: the paint index names those near the viewport without visiting the rest.
  std::vector<TControl*> Near;
  // When ChildrenMeeting has no answer, every control is checked. The intersection test below
  // still skips those out of reach.
  if (!ChildrenMeeting(Shown, Near)) Near = Controls();
  for (TControl* C : Near)
    if (C->Visible() && C->BoundsRect().IntersectsWith(Shown)) C->PrepareForPaint();
}

TRectF TScrollContent::DoGetUpdateRect() {
  // With clipping, nothing the content paints can show outside the box, so the box's absolute
  // rectangle bounds the update.
  if (TCustomScrollBox* B = ScrollBox(); B && B->ClipChildren()) return B->AbsoluteRect();
  return TContent::DoGetUpdateRect();
}

void TScrollContent::DoRealign() {
  // While the box loads, the content does not realign; the loaded children realign it afterwards.
  if (TCustomScrollBox* B = ScrollBox(); B && B->IsLoading()) return;
  TContent::DoRealign();
}

void TScrollContent::DoInsertObject(int Index, TFmxObject* AObject) {
  // Handled the same way as DoAddObject, so an insert also reaches ContentAddObject and grows the
  // content.
  TContent::DoInsertObject(Index, AObject);
  if (TCustomScrollBox* B = ScrollBox()) {
    B->ContentAddObject(AObject);
    B->Realign();
  }
}

void TScrollContent::DoRemoveObject(TFmxObject* AObject) {
  TContent::DoRemoveObject(AObject);
  if (TCustomScrollBox* B = ScrollBox()) {
    B->ContentRemoveObject(AObject);
    // No realign runs while the box is being destroyed; the box's DoRealign would only fall back
    // to the base then.
    if (!B->IsDestroying()) B->Realign();
  }
}

void TScrollContent::ChildChanged(TControl* AChild) {
  TContent::ChildChanged(AChild);
  // FInRealign is checked because DoRealign itself moves and sizes children (SetBounds,
  // ArrangeContent). Without the check, those changes would start another realign from inside the
  // running one.
  if (TCustomScrollBox* B = ScrollBox())
    if (!B->FInRealign) B->Realign();
}

// --- TCustomScrollBox ----------------------------------------------------------------------------

TCustomScrollBox::TCustomScrollBox(TComponent* AOwner) : TStyledControl(AOwner) {
  SetClipChildren(true);
  FContent = Create<TScrollContent>(this);
  // The content is created and parented first. IsAddToContent excludes FContent itself, so the
  // content becomes a direct child of the box.
  FContent->SetParent(this);
  // Bars of the box's own, used while the style has none.
  FOwnVBar = Create<TScrollBar>(this);
  FOwnVBar->SetOrientation(TOrientation::Vertical);
  FOwnHBar = Create<TScrollBar>(this);
  // Both bar pointers are assigned before either bar is parented. This lets IsAddToContent
  // recognise them and keep them as children of the box rather than moving them into the content.
  for (TScrollBar* B : {FOwnVBar, FOwnHBar}) {
    B->SetStored(false);
    B->SetLocked(true);
    B->SetVisible(false);
    B->SetParent(this);
    AdoptBar(B);
  }
  // The bars start hidden and only 12 units thick along their aligned edge; DoRealign shows a bar
  // when it is needed.
  FOwnVBar->SetBounds(0, 0, 12, 12);
  FOwnHBar->SetBounds(0, 0, 12, 12);
  FOwnVBar->SetAlign(TAlignLayout::Right);
  FOwnHBar->SetAlign(TAlignLayout::Bottom);
  SetSize(200, 200);
}

void TCustomScrollBox::AdoptBar(TScrollBar* Bar) {
  Bar->OnChange = [this](TObject* S) { BarChanged(S); };
}

TScrollBar* TCustomScrollBox::VScrollBar() {
  // The style lookup runs first so that a style bar, once found, is preferred over the box's own
  // bar.
  ApplyStyleLookup();
  return FStyleVBar ? FStyleVBar : FOwnVBar;
}

TScrollBar* TCustomScrollBox::HScrollBar() {
  ApplyStyleLookup();
  return FStyleHBar ? FStyleHBar : FOwnHBar;
}

bool TCustomScrollBox::IsAddToContent(TFmxObject* AObject) {
  if (!FContent || AObject == FContent || AObject == FOwnVBar || AObject == FOwnHBar) return false;
  if (AObject == ResourceLink()) return false;
  return Is<TControl>(AObject);
}

void TCustomScrollBox::DoAddObject(TFmxObject* AObject) {
  if (IsAddToContent(AObject)) FContent->AddObject(AObject);
  else TStyledControl::DoAddObject(AObject);
}

void TCustomScrollBox::DoInsertObject(int Index, TFmxObject* AObject) {
  // The index counts from the box's children but is used among the content's children, so it is
  // clamped. Example: index 5 with 2 content children inserts at 2.
  if (IsAddToContent(AObject)) FContent->InsertObject(std::min(Index, FContent->ChildrenCount()), AObject);
  else TStyledControl::DoInsertObject(Index, AObject);
}

void TCustomScrollBox::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // The box's own children are listed first, then the content's stored children. Read back, those
  // children come through DoAddObject and land in the content again.
  TStyledControl::GetChildren(Proc, Root);
  if (FContent)
    for (TFmxObject* C : FContent->Children())
      if (C->Stored()) Proc(C);
}

void TCustomScrollBox::Sort(const TFmxObjectSortCompare& Compare) {
  if (FContent) FContent->Sort(Compare);
}

void TCustomScrollBox::SetShowScrollBars(bool Value) {
  if (Value == FShowScrollBars) return;
  FShowScrollBars = Value;
  Realign();
}

void TCustomScrollBox::SetAutoHide(bool Value) {
  if (Value == FAutoHide) return;
  FAutoHide = Value;
  Realign();
}

TSizeF TCustomScrollBox::ContentSize() const {
  return FContent ? TSizeF{FContent->Width(), FContent->Height()} : TSizeF{};
}

TRectF TCustomScrollBox::ViewportRect() {
  // The style part's rectangle is passed through absolute coordinates to express it in the box's
  // local coordinates.
  if (FContentPart) return AbsoluteToLocal(FContentPart->LocalToAbsolute(FContentPart->LocalRect()));
  TRectF R = LocalRect();
  if (FOwnVBar && FOwnVBar->Visible()) R.Right -= FOwnVBar->Width();
  if (FOwnHBar && FOwnHBar->Visible()) R.Bottom -= FOwnHBar->Height();
  // Example: a 200x200 box with a visible own vertical bar 12 wide gives 0,0,188,200. The clamps
  // keep the width and height from going negative in a box smaller than its bars.
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

TRectF TCustomScrollBox::DoCalcContentBounds() {
  TRectF R;
  if (!FContent) return R;
  // Only Right and Bottom grow, so the result always starts at the origin. Example: a visible
  // child at 10,20 of size 50x30 (no margins) gives Right 60 and Bottom 50.
  for (TControl* C : FContent->Controls()) {
    if (!C->Visible()) continue;
    TRectF B = C->BoundsRect();
    B = C->Margins()->MarginRect(B);
    R.Right = std::max(R.Right, B.Right);
    R.Bottom = std::max(R.Bottom, B.Bottom);
  }
  return R;
}

TRectF TVertScrollBox::DoCalcContentBounds() {
  TRectF R = TCustomScrollBox::DoCalcContentBounds();
  // With Right 0, DoRealign makes the content exactly the viewport's width. No horizontal bar then
  // shows unless AutoHide is off.
  R.Right = 0;  // never wider than the viewport
  return R;
}

void TCustomScrollBox::PlaceContent() {
  if (!FContent) return;
  TRectF VP = ViewportRect();
  // The content's origin is the viewport corner minus the position. Example: viewport left 0 and
  // position X 40 put the content at X -40. The content's size is kept.
  FContent->SetBounds(VP.Left - FViewportPosition.X, VP.Top - FViewportPosition.Y, FContent->Width(),
                      FContent->Height());
}

void TCustomScrollBox::SetViewportPosition(const TPointF& Value) {
  TRectF VP = ViewportRect();
  TSizeF CS = ContentSize();
  // Example: content 500 high in a viewport 200 high allows Y from 0 to 300, so 350 becomes 300
  // and -10 becomes 0. Content smaller than the viewport gives a negative upper bound, which the
  // max turns into 0.
  TPointF P{std::max(0.0f, std::min(Value.X, CS.cx - VP.Width())),
            std::max(0.0f, std::min(Value.Y, CS.cy - VP.Height()))};
  if (P == FViewportPosition) return;
  TPointF Old = FViewportPosition;
  FViewportPosition = P;
  PlaceContent();
  UpdateBars();
  Repaint();
  // The event fires only on a real change, and always with ContentSizeChanged false.
  if (OnViewportPositionChange) OnViewportPositionChange(this, Old, P, false);
}

void TCustomScrollBox::ScrollBy(float Dx, float Dy) {
  // Positive Dx or Dy moves the content right or down, so the position decreases. The same clamp
  // as any set applies.
  SetViewportPosition({FViewportPosition.X - Dx, FViewportPosition.Y - Dy});
}

void TCustomScrollBox::BarChanged(TObject* Sender) {
  // Set while UpdateBars writes values into the bars, so those writes are not fed back as user
  // scrolls.
  if (FUpdatingBars) return;
  auto* B = static_cast<TScrollBar*>(Sender);
  TPointF P = FViewportPosition;
  // The style's vertical bar counts as vertical whatever its orientation.
  if (B->Orientation() == TOrientation::Vertical || B == FStyleVBar) P.Y = B->Value();
  else P.X = B->Value();
  SetViewportPosition(P);
}

void TCustomScrollBox::UpdateBars() {
  if (FUpdatingBars) return;
  FUpdatingBars = true;
  TRectF VP = ViewportRect();
  TSizeF CS = ContentSize();
  struct TAxis {
    TScrollBar* Bar;
    float Content, View, Pos;
  } Axes[] = {{FStyleVBar ? FStyleVBar : FOwnVBar, CS.cy, VP.Height(), FViewportPosition.Y},
              {FStyleHBar ? FStyleHBar : FOwnHBar, CS.cx, VP.Width(), FViewportPosition.X}};
  for (auto& A : Axes) {
    if (!A.Bar) continue;
    A.Bar->SetMin(0);
    // Example: viewport 200 and content 500 give Max 500, ViewportSize 200, SmallChange 40 and an
    // enabled bar. Content 150 gives Max 200 and a disabled bar.
    A.Bar->SetMax(std::max(A.Content, A.View));
    A.Bar->SetViewportSize(A.View);
    A.Bar->SetSmallChange(std::max(1.0f, std::round(A.View / 5)));
    A.Bar->SetValue(A.Pos);
    A.Bar->SetEnabled(A.View < A.Content);
  }
  FUpdatingBars = false;
}

void TCustomScrollBox::DoRealign() {
  // This path covers re-entry, destruction and a box whose parts are not yet created; each of
  // these gets only the base alignment.
  if (FInRealign || IsDestroying() || !FContent || !FOwnVBar || !FOwnHBar) {
    TStyledControl::DoRealign();
    return;
  }
  // TRestore holds FInRealign true for the rest of the method and restores it on every exit.
  TRestore Guard(FInRealign, true);
  // Showing one bar shrinks the viewport, which can make the other bar necessary. Example: a
  // 200x200 box with content 195x300 shows the vertical bar in pass 1; the viewport width drops to
  // 188, which is under 195, so pass 2 shows the horizontal bar; pass 3 changes nothing and
  // breaks.
  for (int Pass = 0; Pass < 3; ++Pass) {
    TStyledControl::DoRealign();
    TRectF VP = ViewportRect();
    // Aligned children fill the viewport; the content then grows to its children's extent.
    FContent->SetBounds(VP.Left - FViewportPosition.X, VP.Top - FViewportPosition.Y, VP.Width(), VP.Height());
    ArrangeContent();
    FContentBounds = DoCalcContentBounds();
    // The content is at least as large as the viewport, so aligned children always have the full
    // viewport.
    float W = std::max(VP.Width(), FContentBounds.Right), H = std::max(VP.Height(), FContentBounds.Bottom);
    if (W != FContent->Width() || H != FContent->Height())
      FContent->SetBounds(FContent->Position()->X(), FContent->Position()->Y(), W, H);
    // The bars show where the content does not fit (or always, without AutoHide).
    bool Changed = false;
    TScrollBar* VB = FStyleVBar ? FStyleVBar : FOwnVBar;
    TScrollBar* HB = FStyleHBar ? FStyleHBar : FOwnHBar;
    // The 0.001 tolerance keeps a tiny float excess from showing a bar.
    bool ShowV = FShowScrollBars && (!FAutoHide || H > VP.Height() + 0.001f);
    bool ShowH = FShowScrollBars && (!FAutoHide || W > VP.Width() + 0.001f);
    if (ShowV != VB->Visible()) {
      VB->SetVisible(ShowV);
      Changed = true;
    }
    if (ShowH != HB->Visible()) {
      HB->SetVisible(ShowH);
      Changed = true;
    }
    if (!Changed) break;
  }
  TRectF VP = ViewportRect();
  TSizeF CS = ContentSize();
  // The position is re-clamped against the final sizes. Example: position 300, with content now
  // 250 and viewport 200, becomes 50. No OnViewportPositionChange fires for this.
  FViewportPosition = {std::max(0.0f, std::min(FViewportPosition.X, CS.cx - VP.Width())),
                       std::max(0.0f, std::min(FViewportPosition.Y, CS.cy - VP.Height()))};
  PlaceContent();
  UpdateBars();
}

void TCustomScrollBox::ApplyStyle() {
  TStyledControl::ApplyStyle();
  // Style parts that are missing or of another type give null pointers, and the box's own bars and
  // local rectangle then stay in use.
  FContentPart = dynamic_cast<TControl*>(FindStyleResource(u"content"));
  FStyleVBar = dynamic_cast<TScrollBar*>(FindStyleResource(u"vscrollbar"));
  FStyleHBar = dynamic_cast<TScrollBar*>(FindStyleResource(u"hscrollbar"));
  for (TScrollBar* B : {FStyleVBar, FStyleHBar})
    if (B) {
      AdoptBar(B);
      B->SetVisible(false);  // the realignment shows a bar where it is needed
    }
  // The style's small bars are not used.
  for (const char16_t* N : {u"vsmallscrollbar", u"hsmallscrollbar"})
    if (auto* C = dynamic_cast<TControl*>(FindStyleResource(N))) C->SetVisible(false);
  // A style bar is forced vertical, and the box's own bar on that axis is hidden for good while
  // the style lasts.
  if (FStyleVBar) {
    FStyleVBar->SetOrientation(TOrientation::Vertical);
    FOwnVBar->SetVisible(false);
  }
  if (FStyleHBar) FOwnHBar->SetVisible(false);
  Realign();
}

void TCustomScrollBox::FreeStyle() {
  // The pointers are cleared before the base frees the style, so VScrollBar, HScrollBar and
  // ViewportRect fall back to the box's own bars.
  FContentPart = nullptr;
  FStyleVBar = nullptr;
  FStyleHBar = nullptr;
  TStyledControl::FreeStyle();
}

void TCustomScrollBox::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  TStyledControl::MouseWheel(Shift, WheelDelta, Handled);
  // A wheel already handled by the base, or a disabled wheel, leaves the position alone.
  if (Handled || FDisableMouseWheel) return;
  TRectF VP = ViewportRect();
  TSizeF CS = ContentSize();
  // Each 120 of delta counts as one notch, and a notch moves a fifth of the viewport, rounded.
  // Example: delta 120 with a viewport 200 high lowers Y by 40, and delta -240 raises it by 80.
  float Notches = static_cast<float>(WheelDelta) / 120;
  // The vertical axis takes the wheel when it can scroll; else the horizontal one.
  if (CS.cy > VP.Height() && !Shift.Contains(ssHorizontal)) {
    SetViewportPosition({FViewportPosition.X, FViewportPosition.Y - Notches * std::round(VP.Height() / 5)});
    Handled = true;
  } else if (CS.cx > VP.Width()) {
    SetViewportPosition({FViewportPosition.X - Notches * std::round(VP.Width() / 5), FViewportPosition.Y});
    Handled = true;
  }
}

void TCustomScrollBox::Paint() {
  // With a style linked, the style paints the box, and only a style-less box gets the default
  // frame.
  if (ResourceLink()) return;
  DefaultLook::FrameRoundRect(Canvas(), LocalRect(), 0, DefaultLook::Track, AbsoluteOpacity());
}

QV_UNIT(
    Unit_ScrollBox, {&Unit_StdCtrls, &Unit_Layouts},
    [] {
      // The unit depends on the StdCtrls and Layouts units, and its start-up step registers the
      // four scroll-box classes.
      RegisterClasses({TScrollContent::StaticClass(), TCustomScrollBox::StaticClass(), TScrollBox::StaticClass(),
                       TVertScrollBox::StaticClass()});
    },
    nullptr)

}  // namespace fmx
