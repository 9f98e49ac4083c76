/*
 * Implements the line, path, image and sub-image controls and registers their properties and
 * classes. Setters store a value and repaint only when it changes, and the owned path, bitmap and
 * region objects repaint through their change events. A path is painted through GetPaintPath,
 * which copies Data into a cached path and places it by WrapMode. An image is painted from the
 * bitmap and region that the virtual PaintSource returns, so TSubImage reuses TImage::Paint while
 * reading another image's bitmap, and PlaceBitmap computes the destination in every mode but Tile.
 */
#include "platform/ui/ObjectsExtra.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS(TLine, [](auto& C) {
  C.Prop(u"LineType", &TLine::LineType, &TLine::SetLineType).Default(TLineType::Diagonal);
})
QV_REGISTER_CLASS(TPath, [](auto& C) {
  C.Prop(u"Data", &TPath::Data, nullptr);
  C.Prop(u"WrapMode", &TPath::WrapMode, &TPath::SetWrapMode).Default(TPathWrapMode::Stretch);
})
QV_REGISTER_CLASS(TImage, [](auto& C) {
  C.Prop(u"Bitmap", &TImage::Bitmap, nullptr);
  C.Prop(u"WrapMode", &TImage::WrapMode, &TImage::SetWrapMode).Default(TImageWrapMode::Fit);
  C.Prop(u"DisableInterpolation", &TImage::DisableInterpolation, &TImage::SetDisableInterpolation).Default(false);
})
QV_REGISTER_CLASS(TSubImage, [](auto& C) {
  C.Prop(u"Source", &TSubImage::Source, &TSubImage::SetSource);
  C.Prop(u"SourceRect", &TSubImage::SourceRect, nullptr);
  C.Prop(u"WrapMode", &TSubImage::WrapMode, &TSubImage::SetWrapMode).Default(TImageWrapMode::Stretch);
})

// --- TLine ---------------------------------------------------------------------------------------

TLine::TLine(TComponent* AOwner) : TShape(AOwner) {}

void TLine::SetLineType(TLineType Value) {
  if (Value == FLineType) return;
  FLineType = Value;
  Repaint();
}

void TLine::GetLinePoints(TPointF& P1, TPointF& P2) const {
  // H is half the stroke thickness, and the edge lines move inward by it so the stroke, centred on
  // the line, stays inside the control. With thickness 2 and Height 20, Bottom runs at y = 19;
  // Diagonal is not inset.
  float H = Stroke()->Thickness() / 2;
  float W = Width(), Ht = Height();
  switch (FLineType) {
    case TLineType::Diagonal:
      P1 = {0, 0};
      P2 = {W, Ht};
      break;
    case TLineType::Top:
      P1 = {0, H};
      P2 = {W, H};
      break;
    case TLineType::Bottom:
      P1 = {0, Ht - H};
      P2 = {W, Ht - H};
      break;
    case TLineType::Left:
      P1 = {H, 0};
      P2 = {H, Ht};
      break;
    case TLineType::Right:
      P1 = {W - H, 0};
      P2 = {W - H, Ht};
      break;
  }
}

void TLine::Paint() {
  TPointF P1, P2;
  GetLinePoints(P1, P2);
  Canvas()->DrawLine(P1, P2, AbsoluteOpacity(), Stroke());
}

// --- TPath ---------------------------------------------------------------------------------------

TPath::TPath(TComponent* AOwner) : TShape(AOwner) {
  FData.Create();
  FData->OnChanged = [this](TObject*) { Repaint(); };
}

TPath::~TPath() = default;

void TPath::SetWrapMode(TPathWrapMode Value) {
  if (Value == FWrapMode) return;
  FWrapMode = Value;
  Repaint();
}

TPathData* TPath::GetPaintPath() const {
  // The paint path is made on first use and refilled from Data on every call, so the transforms
  // below always start from the original points and never pile up.
  if (!FPaintPath) FPaintPath.Create();
  FPaintPath->Assign(FData);
  // An empty path has no bounds to scale, so it is returned as copied.
  if (FPaintPath->IsEmpty()) return FPaintPath;
  TRectF R = GetShapeRect();
  TRectF B = FPaintPath->GetBounds();
  switch (FWrapMode) {
    case TPathWrapMode::Original:
    case TPathWrapMode::Tile:
      break;
    case TPathWrapMode::Stretch:
      FPaintPath->FitToRect(R);
      break;
    case TPathWrapMode::Fit: {
      // Largest uniform scale that fits, centred.
      float SX = B.Width() > 0 ? R.Width() / B.Width() : 1, SY = B.Height() > 0 ? R.Height() / B.Height() : 1;
      float S = std::min(SX, SY);
      // A zero-width or zero-height bound sets no limit on that axis, so the other axis's scale is
      // used alone. Example: bounds 10 x 20 in a 100 x 100 rect give SX 10, SY 5 and S 5; the path
      // moves to the origin, scales to 50 x 100 and shifts 25 right to centre.
      if (B.Width() <= 0) S = SY;
      if (B.Height() <= 0) S = SX;
      FPaintPath->Translate(-B.Left, -B.Top);
      FPaintPath->Scale(S, S);
      FPaintPath->Translate(R.Left + (R.Width() - B.Width() * S) / 2, R.Top + (R.Height() - B.Height() * S) / 2);
      break;
    }
  }
  return FPaintPath;
}

void TPath::Paint() {
  TPathData* P = GetPaintPath();
  if (P->IsEmpty()) return;
  TCanvas* C = Canvas();
  C->FillPath(P, AbsoluteOpacity(), Fill());
  C->DrawPath(P, AbsoluteOpacity(), Stroke());
}

// --- TImage --------------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {
  FBitmap.Create();
  FBitmap->OnChange = [this](TObject*) { Repaint(); };
}

TImage::~TImage() = default;

void TImage::SetBitmap(TBitmap* Value) {
  // A null value empties the bitmap to 0 x 0 instead of keeping the old picture.
  if (Value) FBitmap->Assign(Value);
  else FBitmap->SetSize(0, 0);
  Repaint();
}

void TImage::SetWrapMode(TImageWrapMode Value) {
  if (Value == FWrapMode) return;
  FWrapMode = Value;
  Repaint();
}

void TImage::SetDisableInterpolation(bool Value) {
  if (Value == FDisableInterpolation) return;
  FDisableInterpolation = Value;
  Repaint();
}

TValue TImage::GetData() { return TValue(static_cast<TObject*>(FBitmap)); }

void SetBitmapData(TBitmap* Bitmap, const TValue& Value) {
  // An empty value, a null object or an empty string all clear the bitmap through Assign(nullptr);
  // an object that is not a TPersistent raises EConvertError before Assign is reached.
  if (Value.IsEmpty()) {
    Bitmap->Assign(nullptr);
  } else if (Value.IsObject()) {
    TObject* O = Value.AsObject();
    auto* P = dynamic_cast<TPersistent*>(O);
    if (O && !P) throw EConvertError(FmtS(SysConst::SAssignError, {O->ClassName(), Bitmap->ClassName()}));
    Bitmap->Assign(P);
  } else if (Value.Kind() == TTypeKind::tkUString || Value.Kind() == TTypeKind::tkString) {
    if (Value.AsString().empty()) Bitmap->Assign(nullptr);
    else Bitmap->LoadFromFile(Value.AsString());
  } else {
    // Any other kind of value raises EConvertError naming the value's type, or "value" when it has
    // no type info.
    throw EConvertError(FmtS(SysConst::SAssignError,
                             {Value.TypeInfo() ? Value.TypeInfo()->Name : String(u"value"), Bitmap->ClassName()}));
  }
}

void TImage::SetData(const TValue& Value) {
  SetBitmapData(FBitmap, Value);
  Repaint();
}

TRectF TImage::PlaceBitmap(const TRectF& R, float BW, float BH, TImageWrapMode Mode) {
  switch (Mode) {
    case TImageWrapMode::Original:
    case TImageWrapMode::Tile:
      return {R.Left, R.Top, R.Left + BW, R.Top + BH};
    case TImageWrapMode::Stretch:
      return R;
    case TImageWrapMode::Center:
      return {R.Left + (R.Width() - BW) / 2, R.Top + (R.Height() - BH) / 2, R.Left + (R.Width() + BW) / 2,
              R.Top + (R.Height() + BH) / 2};
    case TImageWrapMode::Fit:
    case TImageWrapMode::Place: {
      // Fit and Place use one scale for both axes, so the bitmap keeps its proportions, and then
      // centre it. A 50 x 50 bitmap in 200 x 100 gets S = 2 under Fit (100 x 100 at x 50) and S =
      // 1 under Place (50 x 50 at 75, 25); a zero size gives scale 1.
      float S = (BW > 0 && BH > 0) ? std::min(R.Width() / BW, R.Height() / BH) : 1;
      // Place only shrinks a bitmap that does not fit; Fit also enlarges.
      if (Mode == TImageWrapMode::Place) S = std::min(S, 1.0f);
      float W = BW * S, H = BH * S;
      return {R.Left + (R.Width() - W) / 2, R.Top + (R.Height() - H) / 2, R.Left + (R.Width() + W) / 2,
              R.Top + (R.Height() + H) / 2};
    }
  }
  return R;
}

TBitmap* TImage::PaintSource(TRectF& SourceRect) {
  SourceRect = FBitmap->BoundsF();
  return FBitmap;
}

void TImage::Paint() {
  TRectF Src;
  TBitmap* B = PaintSource(Src);
  if (!B || B->IsEmpty() || Src.IsEmpty()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  // The source size is in pixels; dividing by the bitmap's scale gives logical units, so a
  // 200-pixel-wide bitmap of scale 2 is laid out 100 units wide.
  float BW = Src.Width() / B->BitmapScale(), BH = Src.Height() / B->BitmapScale();
  TRectF R = LocalRect();
  if (FWrapMode == TImageWrapMode::Tile) {
    // Tiles start at the local origin and repeat until they cover the rectangle; the clip cuts off
    // the last row and column, and the saved canvas state is restored before returning.
    TCanvasSaveState* S = C->SaveState();
    C->IntersectClipRect(R);
    for (float Y = 0; Y < R.Height(); Y += BH)
      for (float X = 0; X < R.Width(); X += BW) C->DrawBitmap(B, Src, {X, Y, X + BW, Y + BH}, O, FDisableInterpolation);
    C->RestoreState(S);
    return;
  }
  C->DrawBitmap(B, Src, PlaceBitmap(R, BW, BH, FWrapMode), O, FDisableInterpolation);
}

// --- TSubImage -----------------------------------------------------------------------------------

TSubImage::TSubImage(TComponent* AOwner) : TImage(AOwner) {
  FSourceRect.Create();
  FSourceRect->OnChange = [this](TObject*) { Repaint(); };
  // This replaces TImage's Fit default, so a sub-image stretches its region over the control
  // unless told otherwise.
  SetWrapMode(TImageWrapMode::Stretch);
}

TSubImage::~TSubImage() = default;

void TSubImage::SetSource(TImage* Value) {
  if (Value == FSource) return;
  FSource = Value;
  Repaint();
}

void TSubImage::Notification(TComponent* AComponent, TOperation Operation) {
  TImage::Notification(AComponent, Operation);
}

TBitmap* TSubImage::PaintSource(TRectF& SourceRect) {
  if (!FSource) return TImage::PaintSource(SourceRect);
  SourceRect = FSourceRect->Rect();
  // An empty region means the whole bitmap.
  if (SourceRect.IsEmpty()) SourceRect = FSource->Bitmap()->BoundsF();
  return FSource->Bitmap();
}

QV_UNIT(
    Unit_ObjectsExtra, {&Unit_Objects},
    [] {
      // Registers this file's four classes when the unit starts up; the unit lists Unit_Objects,
      // which holds the TShape base of TLine and TPath.
      RegisterClasses({TLine::StaticClass(), TPath::StaticClass(), TImage::StaticClass(), TSubImage::StaticClass()});
    },
    nullptr)

}  // namespace fmx
