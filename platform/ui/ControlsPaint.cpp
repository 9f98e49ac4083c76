// TControl: painting (on the scene's canvas or into any canvas with PaintTo) and invalidation.
#include <algorithm>
#include <cmath>

#include "platform/rtl/Guards.h"
#include "platform/ui/ChildPaintIndex.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Graphics.h"

namespace fmx {

namespace {
// The canvas of the paint in progress, so that Paint methods reach it through Canvas().
thread_local TCanvas* GPaintCanvas = nullptr;

// Restores a canvas state however the painting ends.
struct TStateScope {
  TCanvas* C;
  TCanvasSaveState* S;
  explicit TStateScope(TCanvas* AC) : C(AC), S(AC->SaveState()) {}
  ~TStateScope() {
    try {
      C->RestoreState(S);
    } catch (...) {
    }
  }
};
}  // namespace

TCanvas* TControl::Canvas() const {
  if (FTempCanvas) return FTempCanvas;
  if (GPaintCanvas) return GPaintCanvas;
  if (IScene* S = Scene()) return S->GetCanvas();
  return nullptr;
}

// --- invalidation ------------------------------------------------------------------------------
void TControl::Repaint() {
  if (IsDestroying() || IsLoading() || !ParentedVisible()) return;
  if (IScene* S = Scene()) S->AddUpdateRect(UpdateRect());
}

void TControl::InvalidateRect(const TRectF& R) {
  if (IsDestroying() || !ParentedVisible()) return;
  if (IScene* S = Scene()) S->AddUpdateRect(LocalToAbsolute(R));
}

TRectF TControl::UpdateRect() { return DoGetUpdateRect(); }

TRectF TControl::DoGetUpdateRect() {
  TRectF R = AbsoluteRect();
  if (!FClipChildren)
    for (TControl* C : Controls())
      if (C->Visible()) R = TRectF::Union(R, C->UpdateRect());
  return R;
}

TRectF TControl::GetClipRect() { return LocalRect(); }

// --- painting ----------------------------------------------------------------------------------
void TControl::PrepareForPaint() {
  for (TControl* C : Controls())
    if (C->Visible()) C->PrepareForPaint();
}

void TControl::Painting() {}

void TControl::DoPaint() {
  TCanvas* C = Canvas();
  TRectF R = LocalRect();
  if (OnPainting) OnPainting(this, C, R);
  Paint();
  if (OnPaint) OnPaint(this, C, R);
}

void TControl::PaintChildren() { PaintChildrenOn(Canvas()); }

// The device rectangle that painting C under the canvas matrix M can touch, or false when it
// cannot be told cheaply (an effect draws outside the control; children that are not clipped are
// taken in, those of a control with many children as the union its paint index keeps).
bool PaintExtentOf(const TControl* C, const TMatrix& M, TRectF& Out, int Depth) {
  const TMatrix CM = C->LocalMatrix() * M;
  TRectF R;
  bool Started = false;
  auto Take = [&R, &Started](const TRectF& Q) {  // a union that keeps empty rectangles (points) too
    R = Started ? TRectF{std::min(R.Left, Q.Left), std::min(R.Top, Q.Top), std::max(R.Right, Q.Right),
                         std::max(R.Bottom, Q.Bottom)}
                : Q;
    Started = true;
  };
  auto TakeBox = [&](const TRectF& L) {  // the device box of a rectangle in C's space
    for (const TPointF& P : {L.TopLeft(), TPointF{L.Right, L.Top}, L.BottomRight(), TPointF{L.Left, L.Bottom}}) {
      TPointF Q = CM.Transform(P);
      Take({Q.X, Q.Y, Q.X, Q.Y});
    }
  };
  TakeBox(C->LocalRect());
  if (TChildPaintIndex* Index = const_cast<TControl*>(C)->PaintIndex()) {
    if (Index->HasEffect()) return false;
    if (!C->ClipChildren()) {
      TRectF U;
      bool Empty;
      if (!Index->ChildrenBounds(U, Empty)) return false;
      if (!Empty) TakeBox(U);
    }
  } else {
    for (TFmxObject* O : C->Children()) {
      TControl* K = O->AsControl();
      if (!K) {
        if (dynamic_cast<TEffect*>(O)) return false;
        continue;
      }
      if (C->ClipChildren() || !K->Visible()) continue;
      TRectF KR;
      if (Depth > 8 || !PaintExtentOf(K, CM, KR, Depth + 1)) return false;
      Take(KR);
    }
  }
  // Antialiased edges and strokes reach a little beyond the bounds.
  R.Inflate(2, 2);
  Out = R;
  return true;
}

namespace {
bool PaintExtent(const TControl* C, const TMatrix& M, TRectF& Out) { return PaintExtentOf(C, M, Out, 0); }
}  // namespace

TChildPaintIndex* TControl::PaintIndex() {
  if (static_cast<std::size_t>(ChildrenCount()) < TChildPaintIndex::MinChildren) return nullptr;
  if (!FPaintIndex) FPaintIndex.Create();
  if (!FPaintIndex->Valid()) {
    bool HasEffect = false;
    for (TFmxObject* O : Children())
      if (!O->AsControl() && dynamic_cast<TEffect*>(O)) HasEffect = true;
    FPaintIndex->Build(
        Controls(), [](TControl* K, TRectF& R) { return PaintExtent(K, TMatrix::Identity(), R); }, HasEffect);
  }
  return FPaintIndex.Get();
}

bool TControl::ChildrenInClip(const TRectF& Clip, const TMatrix& M, std::vector<TControl*>& Out) {
  // The clip maps back into this control's space as a rectangle only while M neither turns nor
  // mirrors.
  if (M.m12 != 0 || M.m21 != 0 || !(M.m11 > 0) || !(M.m22 > 0)) return false;
  TRectF Area{(Clip.Left - M.m31) / M.m11, (Clip.Top - M.m32) / M.m22, (Clip.Right - M.m31) / M.m11,
              (Clip.Bottom - M.m32) / M.m22};
  // The device test below widens each extent by two pixels; a pixel more covers rounding.
  const float Margin = 3 / std::min(M.m11, M.m22);
  Area.Inflate(Margin, Margin);
  return ChildrenMeeting(Area, Out);
}

bool TControl::ChildrenMeeting(const TRectF& Area, std::vector<TControl*>& Out) {
  TChildPaintIndex* Index = PaintIndex();
  if (!Index) return false;
  Index->Query(Area, Out);
  return true;
}

// Children wholly outside the canvas's clip are not painted. A control with many children finds
// the ones under the clip through its paint index; the test below then decides as for the others.
void TControl::PaintChildrenOn(TCanvas* ACanvas) {
  if (!ACanvas) return;
  const TRectF Clip = ACanvas->ClipRect();
  const TMatrix& M = ACanvas->Matrix();
  std::vector<TControl*> Kids;
  if (!ChildrenInClip(Clip, M, Kids)) Kids = Controls();
  for (TControl* C : Kids) {
    if (!C->Visible()) continue;
    TRectF R;
    if (PaintExtent(C, M, R) && !R.IntersectsWith(Clip)) continue;
    C->PaintInternal(ACanvas);
  }
}

namespace {
TEffect* FirstEnabledEffect(const TControl* C) {
  for (TFmxObject* O : C->Children())
    if (TEffect* E = O->AsEffect(); E && E->Enabled()) return E;
  return nullptr;
}
}  // namespace

// A control with an enabled effect is painted into an image of the room the effect needs, the
// effect works on that image, and the image goes onto the canvas.
bool TControl::PaintThroughEffect(TCanvas* ACanvas) {
  // A control with many children knows from its paint index whether any of them is an effect,
  // so that a paint does not visit each child to find none.
  if (TChildPaintIndex* Index = PaintIndex(); Index && !Index->HasEffect()) return false;
  TEffect* E = FirstEnabledEffect(this);
  if (!E) return false;
  TRectF R = E->GetRect(LocalRect());
  const TMatrix& M = ACanvas->Matrix();
  float S = std::max(std::hypot(M.m11, M.m12), 0.001f);
  int W = static_cast<int>(std::ceil(R.Width() * S)), H = static_cast<int>(std::ceil(R.Height() * S));
  if (W <= 0 || H <= 0) return false;
  TBitmap Image(W, H);
  Image.SetBitmapScale(S);
  TCanvas* C = Image.Canvas();
  if (!C->BeginScene()) return false;
  {
    TScopeExit EndScene([C] { C->EndScene(); });
    C->Clear(0);
    C->SetMatrix(TMatrix::CreateTranslation(-R.Left, -R.Top) * TMatrix::CreateScaling(S, S));
    TRestore Scope(GPaintCanvas, C);
    Painting();
    DoPaint();
    if (FClipChildren) C->IntersectClipRect(GetClipRect());
    PaintChildren();
    AfterPaint();
  }
  E->ProcessEffect(C, &Image, S);
  ACanvas->DrawBitmap(&Image, Image.BoundsF(), R, 1);
  return true;
}

void TControl::PaintInternal(TCanvas* ACanvas) {
  if (!ACanvas || (!FVisible && !FInPaintTo)) return;
  TRestore Scope(GPaintCanvas, ACanvas);
  TStateScope State(ACanvas);
  ACanvas->MultiplyMatrix(LocalMatrix());
  if (PaintThroughEffect(ACanvas)) return;
  Painting();
  DoPaint();
  if (FClipChildren) ACanvas->IntersectClipRect(GetClipRect());
  PaintChildren();
  AfterPaint();
}

void TControl::PaintTo(TCanvas* ACanvas, const TRectF& ARect, TFmxObject*) {
  if (!ACanvas || !ACanvas->BeginScene()) return;
  TScopeExit EndScene([ACanvas] { ACanvas->EndScene(); });
  TRestore KeepTemp(FTempCanvas, ACanvas);
  TRestore KeepInPaintTo(FInPaintTo, true);
  TRestore Scope(GPaintCanvas, ACanvas);
  TStateScope State(ACanvas);
  float KX = Width() > 0 ? ARect.Width() / Width() : 1;
  float KY = Height() > 0 ? ARect.Height() / Height() : 1;
  ACanvas->MultiplyMatrix(TMatrix::CreateScaling(KX, KY) * TMatrix::CreateTranslation(ARect.Left, ARect.Top));
  Painting();
  DoPaint();
  if (FClipChildren) ACanvas->IntersectClipRect(GetClipRect());
  PaintChildren();
  AfterPaint();
}

}  // namespace fmx
