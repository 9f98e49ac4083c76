// Layout of the scroll box: where the content child lies (the content part's position less the
// bars' values), the content bounds and the scrolling area, the realignment that sets the bars
// up for them, and the bars' change handlers that move the content child.
#include "scrollgrid/qvLayouts.h"

#include "platform/rtl/Guards.h"

namespace qv {

using namespace fmx;

namespace {

// The alignment a bar's Tag holds (the one its style gave it); a Tag that names none gives None.
TAlignLayout TagAlign(const TScrollBar* Bar) {
  NativeInt T = Bar->Tag();
  if (T < 0 || T > static_cast<NativeInt>(TAlignLayout::FitRight)) return TAlignLayout::None;
  return static_cast<TAlignLayout>(T);
}

// Opaque in the alignment the style gave the bar, or (scroll bars not shown) transparent and
// unaligned.
void StyleBar(TScrollBar* Bar, bool Shown) {
  Bar->SetOpacity(Shown ? 1 : 0);
  Bar->SetAlign(Shown ? TagAlign(Bar) : TAlignLayout::None);
}

// The bar ranges over Max (also kept as its natural Max) with Viewport in view, a fifth of it a
// step.
void SetBarRange(TScrollBar* Bar, float Max, float Viewport) {
  Bar->SetMax(Max);
  Bar->SetTagFloat(Bar->Max());
  Bar->SetViewportSize(Viewport);
  Bar->SetSmallChange(Bar->ViewportSize() / 5);
}

bool SpansWidth(const TControl* C) {
  switch (C->Align()) {
    case TAlignLayout::Top:
    case TAlignLayout::Bottom:
    case TAlignLayout::MostTop:
    case TAlignLayout::MostBottom:
      return true;
    default:
      return C->Anchors().Contains(akRight);
  }
}

bool SpansHeight(const TControl* C) {
  switch (C->Align()) {
    case TAlignLayout::Left:
    case TAlignLayout::Right:
    case TAlignLayout::MostLeft:
    case TAlignLayout::MostRight:
      return true;
    default:
      return C->Anchors().Contains(akBottom);
  }
}

}  // namespace

TRectF TqvScrollBox::GetContentBounds() {
  TRectF Result = LocalRect();
  if (!FContent || !FContentLayout) return Result;
  TRectF B = FContentLayout->LocalRect();
  for (TControl* C : FContent->Controls()) {
    if (!C->Visible()) continue;
    if (IsDesigning() && !C->IsDesigning()) continue;
    if (C->Anchors().Contains(akRight) || C->Anchors().Contains(akBottom)) continue;
    if (C->Position()->X() < 0) C->Position()->SetX(0);
    if (C->Position()->Y() < 0) C->Position()->SetY(0);
    B = TRectF::Union(B, C->BoundsRect());
  }
  return B;
}

TRectF TqvScrollBox::DoCalcContentBounds() {
  TRectF Result;
  if (!FContent || !FContentLayout) return Result;
  TRectF L = FContentLayout->LocalRect();
  for (TControl* C : FContent->Controls()) {
    if (!C->Visible()) continue;
    TRectF R = C->BoundsRect();
    if (SpansWidth(C)) {
      R.Left = L.Left;
      R.Right = L.Right;
    }
    if (SpansHeight(C)) {
      R.Top = L.Top;
      R.Bottom = L.Bottom;
    }
    Result = TRectF::Union(Result, R);
  }
  return Result;
}

TRectF TqvScrollBox::GetScrollingArea() { return DoCalcContentBounds(); }

float TqvScrollBox::GetVertViewportSize() { return Height(); }

float TqvScrollBox::GetHorzViewportSize() { return Width(); }

void TqvScrollBox::RealignContent(const TRectF& R) {
  if (!FContent) return;
  FContent->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  FContent->Repaint();
  FContent->Realign();
}

void TqvScrollBox::Resize() {
  TStyledControl::Resize();
  // While loading the realignment does nothing; the content child is placed here instead.
  if (IsLoading()) RealignContent(GetContentBounds());
}

void TqvScrollBox::DoRealign() {
  if (IsDestroying()) return;
  TStyledControl::DoRealign();
  if (SkipScrollRealign || IsLoading() || !FContentLayout || FDisableAlign || FUpdating > 0) return;
  {
    TRestore Disable(FDisableAlign, true);
    TSizeF S1 = FContentLayout->LocalRect().Size();
    IntAlign();
    // Showing or hiding a bar resizes the content part through the style's alignment; a second
    // run settles the bars for the new size (never a third).
    TSizeF S2 = FContentLayout->LocalRect().Size();
    if (S2.cx != S1.cx || S2.cy != S1.cy) IntAlign();
  }
  if (!IsOpaque()) UpdateEffects();
}

void TqvScrollBox::IntAlign() {
  TRectF R = GetContentBounds();
  TRectF A = GetScrollingArea();
  if (R.Width() * R.Height() == 0) return;
  R.Offset(FContentLayout->Position()->X(), FContentLayout->Position()->Y());
  // The bars as the previous realignment left them keep the content at its scrolled place.
  if (FHScrollBar && FHScrollBar->Enabled()) R.Offset(-FScrollDesign.X, 0);
  if (FVScrollBar && FVScrollBar->Enabled()) R.Offset(0, -FScrollDesign.Y);
  RealignContent(R);

  // First pass: which bars are needed, aligned together so that the content part takes its
  // final size.
  TControl* Host = FContentLayout->ParentControl();
  if (Host) Host->BeginUpdate();
  if (TScrollBar* V = FVScrollBar) {
    V->SetEnabled(GetVertViewportSize() < A.Height());
    if (FAutoHide) V->SetVisible(V->Enabled());
    StyleBar(V, FShowScrollBars);
  }
  if (TScrollBar* H = FHScrollBar) {
    H->SetEnabled(GetHorzViewportSize() < A.Width());
    if (FAutoHide) H->SetVisible(H->Enabled());
    StyleBar(H, FShowScrollBars);
    if (FShowScrollBars && FVScrollBar && FVScrollBar->Enabled()) H->Padding()->SetRight(FVScrollBar->Width());
  }
  if (Host) {
    Host->EndUpdate();
    Host->Realign();
  }

  // Second pass: the bars' ranges for the content part's final size.
  if (TScrollBar* V = FVScrollBar) {
    V->SetEnabled(GetVertViewportSize() < A.Height());
    if (!V->Enabled()) V->SetVisible(false);
    if (FAutoHide) V->SetVisible(V->Enabled());
    StyleBar(V, FShowScrollBars);
    if (!FShowScrollBars) V->Position()->SetX(Width() + 100);  // out of the box
    else V->SetHitTest(true);
    V->BringToFront();
    if (!V->Visible() || !FContentLayout) V->SetValue(0);
    else SetBarRange(V, A.Height(), GetVertViewportSize());
  }
  if (TScrollBar* H = FHScrollBar) {
    H->SetEnabled(FContentLayout->Width() < A.Width());
    H->Padding()->SetRight(0);
    if (FAutoHide) H->SetVisible(H->Enabled());
    StyleBar(H, FShowScrollBars);
    if (!FShowScrollBars) H->Position()->SetY(Height() + 100);  // out of the box
    else if (FVScrollBar && FVScrollBar->Enabled()) H->Padding()->SetRight(FVScrollBar->Width());
    H->BringToFront();
    if (!H->Visible() || !FContentLayout) {
      H->SetValue(0);
    } else {
      SetBarRange(H, A.Width(), FContentLayout->Width());
      if (FContent) H->SetValue(FContentLayout->Position()->X() - FContent->Position()->X());
    }
  }
}

void TqvScrollBox::HScrollChange(TObject* Sender) {
  if (!FContentLayout || !FHScrollBar || !FContent) return;
  float X = FContentLayout->Position()->X();
  FContent->Position()->SetX(FHScrollBar->Visible() ? X - FHScrollBar->Value() : X);
  FScrollDesign.X = FHScrollBar->Value();
  if (!IsOpaque()) UpdateEffects();
}

void TqvScrollBox::BarChangeRefused(TScrollBar* Bar, bool Vertical) {
  if (Bar) Bar->SetValue(Vertical ? FScrollDesign.Y : FScrollDesign.X);
}

void TqvScrollBox::VScrollChange(TObject* Sender) {
  if (!FContentLayout || !FVScrollBar || !FContent) return;
  float Y = FContentLayout->Position()->Y();
  FContent->Position()->SetY(FVScrollBar->Visible() ? Y - FVScrollBar->Value() : Y);
  FScrollDesign.Y = FVScrollBar->Value();
  if (!IsOpaque()) UpdateEffects();
}

}  // namespace qv
