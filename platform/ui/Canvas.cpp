// The canvas on Cairo: scenes, states, matrix and clip, shapes, paths and bitmaps.
#include <cairo.h>

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/ui/CanvasCairo.h"
#include "platform/ui/Graphics.h"

namespace fmx {

// TCanvas is registered as a class without properties.
QV_REGISTER_CLASS_NOPROPS(TCanvas)

namespace {
cairo_t* Ctx(void* P) { return static_cast<cairo_t*>(P); }

void RectPath(cairo_t* Cr, const TRectF& R) { cairo_rectangle(Cr, R.Left, R.Top, R.Width(), R.Height()); }

void AddPath(cairo_t* Cr, const TPathData& Path) {
  const auto& Pts = Path.Points();
  for (size_t I = 0; I < Pts.size(); ++I) {
    const TPathPoint& P = Pts[I];
    switch (P.Kind) {
      case TPathPointKind::MoveTo:
        cairo_move_to(Cr, P.Point.X, P.Point.Y);
        break;
      case TPathPointKind::LineTo:
        cairo_line_to(Cr, P.Point.X, P.Point.Y);
        break;
      case TPathPointKind::CurveTo:
        // A CurveTo point is the first control point, and the next two points, the second control
        // point and the end, are consumed with it. A CurveTo with fewer than two points after it
        // is dropped.
        if (I + 2 < Pts.size()) {
          cairo_curve_to(Cr, P.Point.X, P.Point.Y, Pts[I + 1].Point.X, Pts[I + 1].Point.Y, Pts[I + 2].Point.X,
                         Pts[I + 2].Point.Y);
          I += 2;
        }
        break;
      case TPathPointKind::Close:
        cairo_close_path(Cr);
        break;
    }
  }
}

// A rectangle, with rounded corners where radii and corners are given.
void RoundRectPath(cairo_t* Cr, const TRectF& R, float XRadius, float YRadius, const TCorners& Corners,
                   TCornerType CornerType) {
  // A missing radius or an empty corner set gives a plain rectangle.
  if (XRadius <= 0 || YRadius <= 0 || Corners.IsEmpty()) {
    RectPath(Cr, R);
    return;
  }
  TPathData P;
  P.AddRectangle(R, XRadius, YRadius, Corners, CornerType);
  AddPath(Cr, P);
}
}  // namespace

// --- brushes as Cairo sources --------------------------------------------------------------------
namespace CairoPaint {

// Tells drawing calls up front whether anything would show, so they can skip the path work. A
// solid colour with zero alpha or a bitmap brush without pixels paints nothing, and unknown kinds
// paint nothing either.
bool Paints(const TBrush* Brush) {
  if (!Brush) return false;
  switch (Brush->Kind()) {
    case TBrushKind::Solid:
      return (Brush->Color() >> 24) != 0;
    case TBrushKind::Gradient:
      return true;
    case TBrushKind::Bitmap:
      return Brush->HasBitmap() && !Brush->Bitmap()->Bitmap()->IsEmpty();
    default:
      return false;
  }
}

void SetColor(cairo_t* Cr, TAlphaColor C, float Opacity) {
  TAlphaColorRec R(C);
  // Opacity is clamped to 0..1 and multiplied into the colour's alpha.
  cairo_set_source_rgba(Cr, R.R / 255.0, R.G / 255.0, R.B / 255.0, R.A / 255.0 * std::clamp(Opacity, 0.0f, 1.0f));
}

// Sets the brush as source over the area Bounds (user space). Returns false when the opacity has
// to be applied by painting with alpha (bitmap brushes).
bool SetSource(cairo_t* Cr, const TBrush* Brush, const TRectF& Bounds, float Opacity) {
  switch (Brush->Kind()) {
    case TBrushKind::Solid:
      SetColor(Cr, Brush->Color(), Opacity);
      return true;
    case TBrushKind::Gradient: {
      const TGradient* G = Brush->Gradient();
      cairo_pattern_t* Pat;
      if (G->Style() == TGradientStyle::Radial) {
        TPointF C = Bounds.CenterPoint();
        // The radial pattern is a unit circle at the origin. The matrix scales it to half the
        // bounds' width and height and centres it; Cairo pattern matrices map user space to
        // pattern space, hence the inversion. The 1e-3 floor keeps the matrix invertible for
        // zero-size bounds.
        Pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_matrix_t M;
        // pattern space: unit circle; user space: the ellipse of the bounds
        cairo_matrix_init(&M, std::max(Bounds.Width() / 2, 1e-3f), 0, 0, std::max(Bounds.Height() / 2, 1e-3f), C.X,
                          C.Y);
        cairo_matrix_invert(&M);
        cairo_pattern_set_matrix(Pat, &M);
      } else {
        // Positions are fractions of the bounds: (0,0) to (0,1) runs from the top edge to the
        // bottom edge.
        TPointF A = G->StartPosition(), B = G->StopPosition();
        Pat = cairo_pattern_create_linear(Bounds.Left + A.X * Bounds.Width(), Bounds.Top + A.Y * Bounds.Height(),
                                          Bounds.Left + B.X * Bounds.Width(), Bounds.Top + B.Y * Bounds.Height());
      }
      for (int I = 0; I < G->Points()->Count(); ++I) {
        const TGradientPoint* P = G->Points()->Points(I);
        TAlphaColorRec R(P->Color());
        cairo_pattern_add_color_stop_rgba(Pat, P->Offset(), R.R / 255.0, R.G / 255.0, R.B / 255.0,
                                          R.A / 255.0 * std::clamp(Opacity, 0.0f, 1.0f));
      }
      cairo_set_source(Cr, Pat);
      cairo_pattern_destroy(Pat);
      return true;
    }
    case TBrushKind::Bitmap: {
      const TBrushBitmap* BB = Brush->Bitmap();
      const TBitmap* Bmp = BB->Bitmap();
      auto* S = static_cast<cairo_surface_t*>(Bmp->NativeSurface());
      cairo_pattern_t* Pat = cairo_pattern_create_for_surface(S);
      cairo_matrix_t M;
      // TileStretch scales the bitmap to the bounds and pads its edges. Tile repeats it from the
      // bounds' top-left, and any other mode draws it once there.
      if (BB->WrapMode() == TWrapMode::TileStretch) {
        cairo_matrix_init(&M, Bounds.Width() / Bmp->Width(), 0, 0, Bounds.Height() / Bmp->Height(), Bounds.Left,
                          Bounds.Top);
      } else {
        cairo_matrix_init_translate(&M, Bounds.Left, Bounds.Top);
      }
      cairo_matrix_invert(&M);
      cairo_pattern_set_matrix(Pat, &M);
      cairo_pattern_set_extend(Pat, BB->WrapMode() == TWrapMode::Tile          ? CAIRO_EXTEND_REPEAT
                                    : BB->WrapMode() == TWrapMode::TileStretch ? CAIRO_EXTEND_PAD
                                                                               : CAIRO_EXTEND_NONE);
      cairo_set_source(Cr, Pat);
      cairo_pattern_destroy(Pat);
      // A surface pattern cannot carry the opacity, so below full opacity this returns false and
      // the caller paints with alpha.
      return Opacity >= 1;
    }
    default:
      return true;
  }
}

void FillCurrentPath(cairo_t* Cr, const TBrush* Brush, const TRectF& Bounds, float Opacity) {
  if (SetSource(Cr, Brush, Bounds, Opacity)) {
    cairo_fill(Cr);
  } else {
    // Clips to the path and paints the source through it with the opacity; the restore undoes the
    // clip.
    cairo_save(Cr);
    cairo_clip(Cr);
    cairo_paint_with_alpha(Cr, Opacity);
    cairo_restore(Cr);
  }
}

void SetStrokeStyle(cairo_t* Cr, const TStrokeBrush* Stroke) {
  double T = Stroke->Thickness();
  cairo_set_line_width(Cr, T);
  cairo_set_line_cap(Cr, Stroke->Cap() == TStrokeCap::Round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  switch (Stroke->Join()) {
    case TStrokeJoin::Miter:
      cairo_set_line_join(Cr, CAIRO_LINE_JOIN_MITER);
      break;
    case TStrokeJoin::Round:
      cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
      break;
    case TStrokeJoin::Bevel:
      cairo_set_line_join(Cr, CAIRO_LINE_JOIN_BEVEL);
      break;
  }
  const auto& D = Stroke->DashArray();
  if (D.empty()) {
    cairo_set_dash(Cr, nullptr, 0, 0);
  } else {
    std::vector<double> Dash;
    // Dash lengths and the offset are multiples of the thickness: {2, 1} at thickness 3 becomes
    // {6, 3}.
    for (float V : D) Dash.push_back(V * T);
    cairo_set_dash(Cr, Dash.data(), static_cast<int>(Dash.size()), Stroke->DashOffset() * T);
  }
}

void StrokeCurrentPath(cairo_t* Cr, const TStrokeBrush* Stroke, const TRectF& Bounds, float Opacity) {
  SetStrokeStyle(Cr, Stroke);
  if (SetSource(Cr, Stroke, Bounds, Opacity)) {
    cairo_stroke(Cr);
  } else {
    // The stroke is drawn at full opacity into a group, and the group is then painted with the
    // opacity, because a bitmap source cannot take it directly.
    cairo_push_group(Cr);
    SetSource(Cr, Stroke, Bounds, 1);
    cairo_stroke(Cr);
    cairo_pop_group_to_source(Cr);
    cairo_paint_with_alpha(Cr, Opacity);
  }
}

}  // namespace CairoPaint

// --- TCanvas -------------------------------------------------------------------------------------
TCanvas::TCanvas(TBitmap* ABitmap)
    : FBitmap(ABitmap),
      FFill(std::make_unique<TBrush>(TBrushKind::Solid, TAlphaColors::Black)),
      FStroke(std::make_unique<TStrokeBrush>(TBrushKind::Solid, TAlphaColors::Black)),
      FFont(std::make_unique<TFont>()) {}

TCanvas::~TCanvas() {
  if (FCairo) cairo_destroy(Ctx(FCairo));
  FCairo = nullptr;
}

int TCanvas::Width() const { return FBitmap ? FBitmap->Width() : 0; }
int TCanvas::Height() const { return FBitmap ? FBitmap->Height() : 0; }
float TCanvas::Scale() const { return FBitmap ? FBitmap->BitmapScale() : 1; }

bool TCanvas::BeginScene() {
  // Scenes nest. Only the outermost BeginScene creates the context and resets the matrix, the clip
  // and the saved states; later calls only count. An empty or mapped bitmap cannot be drawn on.
  if (!FBitmap || FBitmap->IsEmpty() || FBitmap->FMapped) return false;
  if (FSceneCount == 0) {
    FCairo = cairo_create(static_cast<cairo_surface_t*>(FBitmap->NativeSurface()));
    if (cairo_status(Ctx(FCairo)) != CAIRO_STATUS_SUCCESS) {
      cairo_destroy(Ctx(FCairo));
      FCairo = nullptr;
      return false;
    }
    FMatrix = TMatrix::Identity();
    FClip = {};
    FStateCount = 0;
  }
  ++FSceneCount;
  return true;
}

void TCanvas::EndScene() {
  // Extra EndScene calls are ignored. The last one destroys the context and marks the bitmap
  // changed, so its pixels count as new.
  if (FSceneCount == 0) return;
  if (--FSceneCount > 0) return;
  cairo_destroy(Ctx(FCairo));
  FCairo = nullptr;
  FStateCount = 0;
  FBitmap->BitmapChanged();
}

TCanvasSaveState* TCanvas::SaveState() {
  // States are pooled: FStates only grows, and slots past FStateCount are reused by later saves.
  if (FStateCount == FStates.size()) FStates.push_back(std::make_unique<TCanvasSaveState>());
  TCanvasSaveState* S = FStates[FStateCount].get();
  S->Matrix = FMatrix;
  S->ClipActive = FClip.Active;
  S->ClipRect = FClip.Rect;
  S->Fill.AssignBrush(*FFill);
  S->Stroke.AssignStroke(*FStroke);
  S->Font.AssignFont(*FFont);
  ++FStateCount;
  return S;
}

void TCanvas::RestoreState(TCanvasSaveState* State) {
  // A null State restores the latest save. A given State is restored, and every state saved after
  // it is discarded. Example: with three states saved, restoring the first leaves FStateCount 0.
  if (FStateCount == 0 && !State) return;
  size_t Index = FStateCount - 1;
  if (State) {
    size_t I = 0;
    while (I < FStateCount && FStates[I].get() != State) ++I;
    if (I == FStateCount) throw EInvalidOperation(u"The canvas state was not saved on this canvas");
    Index = I;
  }
  TCanvasSaveState* S = FStates[Index].get();
  FMatrix = S->Matrix;
  FClip.Active = S->ClipActive;
  FClip.Rect = S->ClipRect;
  FFill->AssignBrush(S->Fill);
  FStroke->AssignStroke(S->Stroke);
  FFont->AssignFont(S->Font);
  FStateCount = Index;
}

void TCanvas::IntersectClipRect(const TRectF& R) {
  // the rectangle's corners in device pixels; a rotated rectangle clips to its bounds
  TPointF P[4] = {FMatrix.Transform(R.TopLeft()), FMatrix.Transform({R.Right, R.Top}),
                  FMatrix.Transform(R.BottomRight()), FMatrix.Transform({R.Left, R.Bottom})};
  TRectF D{P[0].X, P[0].Y, P[0].X, P[0].Y};
  for (const auto& Q : P) {
    D.Left = std::min(D.Left, Q.X);
    D.Top = std::min(D.Top, Q.Y);
    D.Right = std::max(D.Right, Q.X);
    D.Bottom = std::max(D.Bottom, Q.Y);
  }
  // The clip is kept in device pixels and only shrinks; each call intersects it with the current
  // clip until ResetClipRect.
  FClip.Rect = FClip.Active ? TRectF::Intersect(FClip.Rect, D) : D;
  FClip.Active = true;
}

void TCanvas::ResetClipRect() { FClip = {}; }

TRectF TCanvas::ClipRect() const {
  TRectF All{0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
  return FClip.Active ? TRectF::Intersect(FClip.Rect, All) : All;
}

float TCanvas::AlignToPixel(float V) const {
  float S = Scale();
  if (S <= 0.0001f) return V;
  // Truncates in device pixels: at scale 2, 3.3 becomes trunc(6.6) / 2 = 3.
  return std::trunc(V * S) / S;
}

TRectF TCanvas::AlignToPixel(const TRectF& R) const {
  return {AlignToPixel(R.Left), AlignToPixel(R.Top), AlignToPixel(R.Right), AlignToPixel(R.Bottom)};
}

bool TCanvas::Prepare() {
  // Each drawing call starts with Prepare and, when it returns true, must end with Finish, which
  // pops the cairo_save made here.
  if (FSceneCount == 0 || !FCairo) return false;
  if (FClip.Active && FClip.Rect.IsEmpty()) return false;
  // A flattened or broken matrix (a control scaled to 0, a rectangle of no width to paint into)
  // shows nothing.
  const TMatrix& F = FMatrix;
  double Det = static_cast<double>(F.m11) * F.m22 - static_cast<double>(F.m12) * F.m21;
  // Cairo rejects a matrix that cannot be inverted.
  if (Det == 0 || !std::isfinite(Det) || !std::isfinite(F.m31) || !std::isfinite(F.m32)) return false;
  cairo_t* Cr = Ctx(FCairo);
  cairo_save(Cr);
  if (FClip.Active) {
    // The clip is in device pixels, so it is set under the identity matrix, before the canvas
    // matrix applies.
    cairo_identity_matrix(Cr);
    RectPath(Cr, FClip.Rect);
    cairo_clip(Cr);
  }
  cairo_matrix_t M;
  cairo_matrix_init(&M, FMatrix.m11, FMatrix.m12, FMatrix.m21, FMatrix.m22, FMatrix.m31, FMatrix.m32);
  cairo_set_matrix(Cr, &M);
  return true;
}

void TCanvas::Finish() {
  cairo_t* Cr = Ctx(FCairo);
  // Drops any path the operation left before the restore pops Prepare's save.
  cairo_new_path(Cr);
  cairo_restore(Cr);
  // A Cairo error (a coordinate that is not a number, say) sticks to its context and would stop
  // every later drawing of the scene: only this operation is lost, on a fresh context.
  if (cairo_status(Cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(Cr);
    FCairo = cairo_create(static_cast<cairo_surface_t*>(FBitmap->NativeSurface()));
  }
}

void TCanvas::Clear(TAlphaColor Color) {
  // Outside a scene the bitmap is cleared directly through a mapping.
  if (FSceneCount == 0) {
    if (FBitmap) FBitmap->Clear(Color);
    return;
  }
  cairo_t* Cr = Ctx(FCairo);
  cairo_save(Cr);
  // Inside a scene the whole surface takes the colour, ignoring the clip and the matrix, and
  // SOURCE writes its alpha instead of blending.
  cairo_reset_clip(Cr);
  cairo_identity_matrix(Cr);
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  CairoPaint::SetColor(Cr, Color, 1);
  cairo_paint(Cr);
  cairo_restore(Cr);
}

void TCanvas::ClearRect(const TRectF& R, TAlphaColor Color) {
  if (!Prepare()) return;
  cairo_t* Cr = Ctx(FCairo);
  // Unlike Clear, this respects the matrix and the clip; the operator reverts at Finish's restore.
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  CairoPaint::SetColor(Cr, Color, 1);
  RectPath(Cr, R);
  cairo_fill(Cr);
  Finish();
}

void TCanvas::FillRect(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                       TCornerType CornerType) {
  FillRect(R, XRadius, YRadius, Corners, Opacity, FFill.get(), CornerType);
}

void TCanvas::FillRect(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                       const TBrush* Brush, TCornerType CornerType) {
  if (!CairoPaint::Paints(Brush) || Opacity <= 0 || !Prepare()) return;
  cairo_t* Cr = Ctx(FCairo);
  RoundRectPath(Cr, R.Normalize(), XRadius, YRadius, Corners, CornerType);
  // Gradient and bitmap brushes are laid out over R.
  CairoPaint::FillCurrentPath(Cr, Brush, R, Opacity);
  Finish();
}

void TCanvas::DrawRect(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                       TCornerType CornerType) {
  DrawRect(R, XRadius, YRadius, Corners, Opacity, FStroke.get(), CornerType);
}

void TCanvas::DrawRect(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                       const TStrokeBrush* Brush, TCornerType CornerType) {
  if (!CairoPaint::Paints(Brush) || Opacity <= 0 || Brush->Thickness() <= 0 || !Prepare()) return;
  cairo_t* Cr = Ctx(FCairo);
  RoundRectPath(Cr, R.Normalize(), XRadius, YRadius, Corners, CornerType);
  CairoPaint::StrokeCurrentPath(Cr, Brush, R, Opacity);
  Finish();
}

void TCanvas::DrawRectSides(const TRectF& Rect, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                            const TSides& Sides, const TStrokeBrush* Brush, TCornerType CornerType) {
  if (!Brush) Brush = FStroke.get();
  // All four sides go through DrawRect as one closed path.
  if (Sides == AllSides) {
    DrawRect(Rect, XRadius, YRadius, Corners, Opacity, Brush, CornerType);
    return;
  }
  if (Sides.IsEmpty() || !CairoPaint::Paints(Brush) || Opacity <= 0 || Brush->Thickness() <= 0 || !Prepare()) return;
  cairo_t* Cr = Ctx(FCairo);
  TRectF R = Rect.Normalize();
  // Radii are clamped to half the width and half the height, so the corners of one side never
  // overlap.
  float RX = std::min(std::fabs(XRadius), R.Width() / 2), RY = std::min(std::fabs(YRadius), R.Height() / 2);
  // Walk round the rectangle: side, then the corner after it. A corner is rounded only when both
  // its sides are drawn.
  struct TStep {
    TSide Side;
    TSide NextSide;
    TCorner Corner;
    TPointF A, B;  // the side from corner to corner
    TPointF Dir;   // unit direction of the side
  };
  // Each side runs from corner A to corner B in turn round the rectangle, and Corner is the corner
  // at its end.
  const TStep Steps[4] = {
      {TSide::Top, TSide::Right, TCorner::TopRight, {R.Left, R.Top}, {R.Right, R.Top}, {1, 0}},
      {TSide::Right, TSide::Bottom, TCorner::BottomRight, {R.Right, R.Top}, {R.Right, R.Bottom}, {0, 1}},
      {TSide::Bottom, TSide::Left, TCorner::BottomLeft, {R.Right, R.Bottom}, {R.Left, R.Bottom}, {-1, 0}},
      {TSide::Left, TSide::Top, TCorner::TopLeft, {R.Left, R.Bottom}, {R.Left, R.Top}, {0, -1}},
  };
  // Example: with only Top and Right drawn, TopRight is rounded, while TopLeft and BottomRight are
  // not, because Left and Bottom are missing.
  auto Rounded = [&](int I) {
    const TStep& S = Steps[I];
    return RX > 0 && RY > 0 && Corners.Contains(S.Corner) && Sides.Contains(S.Side) && Sides.Contains(S.NextSide);
  };
  auto Inset = [&](const TPointF& Dir) { return TPointF(Dir.X * RX, Dir.Y * RY); };
  for (int I = 0; I < 4; ++I) {
    const TStep& S = Steps[I];
    if (!Sides.Contains(S.Side)) continue;
    TPointF A = S.A, B = S.B;
    // A rounded corner before the side moves its start in by the radius, and a rounded corner
    // after it moves its end in.
    if (Rounded((I + 3) % 4)) A = A + Inset(S.Dir);
    if (Rounded(I)) B = B - Inset(S.Dir);
    // Each side is its own subpath, so no line join links two straight sides.
    cairo_move_to(Cr, A.X, A.Y);
    cairo_line_to(Cr, B.X, B.Y);
    if (Rounded(I)) {
      const TStep& N = Steps[(I + 1) % 4];
      TPointF To = N.A + Inset(N.Dir);
      // K is the usual factor for approximating a quarter ellipse with one cubic Bezier; both
      // control points sit that fraction of the way toward the corner point S.B.
      const float K = 0.5522847f;
      TPointF C = S.B;
      cairo_curve_to(Cr, B.X + (C.X - B.X) * K, B.Y + (C.Y - B.Y) * K, To.X + (C.X - To.X) * K, To.Y + (C.Y - To.Y) * K,
                     To.X, To.Y);
    }
  }
  CairoPaint::StrokeCurrentPath(Cr, Brush, R, Opacity);
  Finish();
}

void TCanvas::DrawLine(const TPointF& P1, const TPointF& P2, float Opacity, const TStrokeBrush* Brush) {
  if (!Brush) Brush = FStroke.get();
  if (!CairoPaint::Paints(Brush) || Opacity <= 0 || Brush->Thickness() <= 0 || !Prepare()) return;
  cairo_t* Cr = Ctx(FCairo);
  cairo_move_to(Cr, P1.X, P1.Y);
  cairo_line_to(Cr, P2.X, P2.Y);
  // The line's bounds lay out gradient and bitmap sources.
  CairoPaint::StrokeCurrentPath(Cr, Brush, TRectF(P1, P2).Normalize(), Opacity);
  Finish();
}

void TCanvas::FillPath(const TPathData* Path, float Opacity, const TBrush* Brush) {
  if (!Brush) Brush = FFill.get();
  if (!Path || Path->IsEmpty() || !CairoPaint::Paints(Brush) || Opacity <= 0 || !Prepare()) return;
  cairo_t* Cr = Ctx(FCairo);
  AddPath(Cr, *Path);
  CairoPaint::FillCurrentPath(Cr, Brush, Path->GetBounds(), Opacity);
  Finish();
}

void TCanvas::DrawPath(const TPathData* Path, float Opacity, const TStrokeBrush* Brush) {
  if (!Brush) Brush = FStroke.get();
  if (!Path || Path->IsEmpty() || !CairoPaint::Paints(Brush) || Opacity <= 0 || Brush->Thickness() <= 0 || !Prepare())
    return;
  cairo_t* Cr = Ctx(FCairo);
  AddPath(Cr, *Path);
  CairoPaint::StrokeCurrentPath(Cr, Brush, Path->GetBounds(), Opacity);
  Finish();
}

void TCanvas::FillEllipse(const TRectF& R, float Opacity, const TBrush* Brush) {
  if (!Brush) Brush = FFill.get();
  // A zero-size ellipse draws nothing, and a negative rectangle is normalized.
  if (R.Width() == 0 || R.Height() == 0) return;
  TPathData P;
  P.AddEllipse(R.Normalize());
  FillPath(&P, Opacity, Brush);
}

void TCanvas::DrawEllipse(const TRectF& R, float Opacity, const TStrokeBrush* Brush) {
  if (!Brush) Brush = FStroke.get();
  if (R.Width() == 0 || R.Height() == 0) return;
  TPathData P;
  P.AddEllipse(R.Normalize());
  DrawPath(&P, Opacity, Brush);
}

void TCanvas::DrawBitmap(const TBitmap* Source, const TRectF& SrcRect, const TRectF& DstRect, float Opacity,
                         bool HighSpeed) {
  if (!Source || Source->IsEmpty() || Opacity <= 0) return;
  TRectF Src = SrcRect.Normalize(), Dst = DstRect.Normalize();
  if (Src.IsEmpty() || Dst.IsEmpty()) return;
  // a bitmap drawn onto itself is read from a copy
  std::unique_ptr<TBitmap> Copy;
  // Drawing a bitmap onto itself would make Cairo read and write the same surface, so it reads
  // from a copy, which is freed on return.
  if (Source == FBitmap) {
    Copy = std::make_unique<TBitmap>();
    Copy->Assign(const_cast<TBitmap*>(Source));
    Source = Copy.get();
  }
  if (!Prepare()) return;
  CairoDrawBitmap(Ctx(FCairo), static_cast<cairo_surface_t*>(Source->NativeSurface()), Src, Dst, Opacity, HighSpeed);
  Finish();
}

void CairoDrawBitmap(cairo_t* Cr, cairo_surface_t* Source, const TRectF& Src, const TRectF& Dst, float Opacity,
                     bool HighSpeed) {
  // Clips to Dst and maps Src onto it. Example: Src (0,0,100,50) onto Dst (10,10,210,110)
  // translates by (10,10) and scales by 2 both ways.
  cairo_rectangle(Cr, Dst.Left, Dst.Top, Dst.Width(), Dst.Height());
  cairo_clip(Cr);
  cairo_translate(Cr, Dst.Left, Dst.Top);
  cairo_scale(Cr, Dst.Width() / Src.Width(), Dst.Height() / Src.Height());
  cairo_set_source_surface(Cr, Source, -Src.Left, -Src.Top);
  cairo_pattern_t* Pat = cairo_get_source(Cr);
  cairo_pattern_set_filter(Pat, HighSpeed ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  // PAD repeats the edge pixels, so bilinear filtering at Dst's border blends no transparency in;
  // HighSpeed samples the nearest pixel instead.
  cairo_pattern_set_extend(Pat, CAIRO_EXTEND_PAD);
  if (Opacity >= 1) cairo_paint(Cr);
  else cairo_paint_with_alpha(Cr, Opacity);
}

}  // namespace fmx
