// TControl: painting (on the scene's canvas or into any canvas with PaintTo) and invalidation.
#include "ui/Controls.h"
#include "ui/Graphics.h"

namespace fmx {

namespace {
// The canvas of the paint in progress, so that Paint methods reach it through Canvas().
thread_local TCanvas* GPaintCanvas = nullptr;

struct TPaintCanvasScope {
  TCanvas* Saved;
  explicit TPaintCanvasScope(TCanvas* C) : Saved(GPaintCanvas) { GPaintCanvas = C; }
  ~TPaintCanvasScope() { GPaintCanvas = Saved; }
};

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

void TControl::PaintChildrenOn(TCanvas* ACanvas) {
  if (!ACanvas) return;
  for (TControl* C : Controls())
    if (C->Visible()) C->PaintInternal(ACanvas);
}

void TControl::PaintInternal(TCanvas* ACanvas) {
  if (!ACanvas || (!FVisible && !FInPaintTo)) return;
  TPaintCanvasScope Scope(ACanvas);
  TStateScope State(ACanvas);
  ACanvas->MultiplyMatrix(LocalMatrix());
  Painting();
  DoPaint();
  if (FClipChildren) ACanvas->IntersectClipRect(GetClipRect());
  PaintChildren();
  AfterPaint();
}

void TControl::PaintTo(TCanvas* ACanvas, const TRectF& ARect, TFmxObject*) {
  if (!ACanvas || !ACanvas->BeginScene()) return;
  struct TEnd {
    TCanvas* C;
    ~TEnd() { C->EndScene(); }
  } End{ACanvas};
  TCanvas* SavedTemp = FTempCanvas;
  bool SavedInPaintTo = FInPaintTo;
  FTempCanvas = ACanvas;
  FInPaintTo = true;
  struct TBack {
    TControl* Ctl;
    TCanvas* Temp;
    bool InPaintTo;
    ~TBack() {
      Ctl->FTempCanvas = Temp;
      Ctl->FInPaintTo = InPaintTo;
    }
  } Back{this, SavedTemp, SavedInPaintTo};
  TPaintCanvasScope Scope(ACanvas);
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
