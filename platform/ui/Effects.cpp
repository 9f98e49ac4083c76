/*
 * Renders shadow and glow effects on an offscreen image of a control. PaintWithEffect takes the
 * control's first enabled effect child and asks GetRect how much room it needs. It paints the
 * control into a bitmap at the canvas scale, shifted by GetOffset, lets ProcessEffect draw under
 * its pixels, and draws the bitmap back. Both effects go through CastShadow, which shifts the
 * control's alpha, blurs it with three box passes and composites a tinted copy under the
 * premultiplied pixels. Setters and triggers repaint the parent control only when a value changes.
 */
#include "platform/ui/Effects.h"

#include <cmath>
#include <numbers>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Controls.h"

namespace fmx {

namespace {
// Blur radius in pixels of a softness at a scale.
float BlurRadius(float Softness, float Scale) { return std::max(Softness, 0.0f) * 20 * std::max(Scale, 0.01f); }

// Three box blurs of one channel approach a gaussian blur.
void BoxBlur(std::vector<float>& A, int W, int H, int R) {
  // Each pass is a sliding-window mean over 2R+1 samples, kept as a running sum, so the cost does
  // not grow with R. Samples past an edge repeat the edge pixel. The rows go into T and the
  // columns back into A, three times.
  if (R <= 0) return;
  std::vector<float> T(A.size());
  auto Pass = [R](const float* Src, float* Dst, int N, int Stride) {
    float Sum = 0;
    const float Norm = 1.0f / static_cast<float>(2 * R + 1);
    for (int I = -R; I <= R; ++I) Sum += Src[std::clamp(I, 0, N - 1) * Stride];
    for (int I = 0; I < N; ++I) {
      Dst[I * Stride] = Sum * Norm;
      int Out = I - R, In = I + R + 1;
      Sum += Src[std::clamp(In, 0, N - 1) * Stride] - Src[std::clamp(Out, 0, N - 1) * Stride];
    }
  };
  for (int K = 0; K < 3; ++K) {
    for (int Y = 0; Y < H; ++Y) Pass(&A[Y * W], &T[Y * W], W, 1);
    for (int X = 0; X < W; ++X) Pass(&T[X], &A[X], H, W);
  }
}

// Puts a blurred, tinted copy of Visual's shape under its pixels, shifted by (DX, DY).
void CastShadow(TBitmap* Visual, float DX, float DY, float Radius, TAlphaColor Color, float Opacity) {
  if (!Visual || Visual->IsEmpty()) return;
  TBitmapData D;
  if (!Visual->Map(TMapAccess::ReadWrite, D)) return;
  const int W = D.Width, H = D.Height;
  // The offset is rounded to whole pixels; places whose source lies outside the image keep alpha
  // 0.
  const int IX = static_cast<int>(std::lround(DX)), IY = static_cast<int>(std::lround(DY));
  std::vector<float> Alpha(static_cast<size_t>(W) * H, 0.0f);
  for (int Y = 0; Y < H; ++Y) {
    int SY = Y - IY;
    if (SY < 0 || SY >= H) continue;
    const uint32_t* Row = D.GetScanline(SY);
    for (int X = 0; X < W; ++X) {
      int SX = X - IX;
      if (SX >= 0 && SX < W) Alpha[static_cast<size_t>(Y) * W + X] = static_cast<float>(Row[SX] >> 24) / 255.0f;
    }
  }
  // The box radius is half the blur radius: blur 6 gives box radius 3, a window of 7 per pass.
  BoxBlur(Alpha, W, H, static_cast<int>(std::lround(Radius / 2)));
  TAlphaColorRec C(Color);
  // The shadow colour's alpha times Opacity clamped to 0..1.
  const float CA = C.A / 255.0f * std::clamp(Opacity, 0.0f, 1.0f);
  for (int Y = 0; Y < H; ++Y) {
    uint32_t* Row = D.GetScanline(Y);
    for (int X = 0; X < W; ++X) {
      float SA = Alpha[static_cast<size_t>(Y) * W + X] * CA;  // shadow alpha
      uint32_t P = Row[X];
      float PA = static_cast<float>(P >> 24) / 255.0f;
      // the control's premultiplied pixel over the premultiplied shadow
      auto Ch = [&](int Shift, uint8_t ShadowCh) {
        float Top = static_cast<float>((P >> Shift) & 0xFF);
        float Under = ShadowCh * SA;
        return static_cast<uint32_t>(std::clamp(std::lround(Top + Under * (1 - PA)), 0L, 255L));
      };
      // Alpha uses the same rule: PA 0.5 and SA 0.5 give 0.75 × 255, stored as 191.
      uint32_t A = static_cast<uint32_t>(std::clamp(std::lround((PA + SA * (1 - PA)) * 255), 0L, 255L));
      Row[X] = (A << 24) | (Ch(16, C.R) << 16) | (Ch(8, C.G) << 8) | Ch(0, C.B);
    }
  }
  Visual->Unmap(D);
}
}  // namespace

// --- TEffect -------------------------------------------------------------------------------------
QV_REGISTER_CLASS(TEffect, [](auto& C) {
  C.Prop(u"Enabled", &TEffect::Enabled, &TEffect::SetEnabled).Default(true);
  C.Prop(u"Trigger", &TEffect::Trigger, &TEffect::SetTrigger);
})

void TEffect::SetEnabled(bool Value) {
  // An unchanged value causes no repaint.
  if (FEnabled == Value) return;
  FEnabled = Value;
  EffectChanged();
}

void TEffect::EffectChanged() {
  // Only a control parent is repainted.
  if (auto* C = dynamic_cast<TControl*>(Parent())) C->Repaint();
}

// The negated top-left of GetRect relative to R. A glow with softness 0.4 grows by 8, giving
// offset (8, 8).
TPointF TEffect::GetOffset(const TRectF& R) {
  TRectF A = GetRect(R);
  return {R.Left - A.Left, R.Top - A.Top};
}

void TEffect::ApplyTriggerEffect(TFmxObject* AInstance, const String& ATrigger) {
  // Acts only when the trigger text contains the triggering name, ignoring case; Enabled then
  // follows whether the conditions hold.
  if (!FTrigger.empty() && LowerCase(FTrigger).find(LowerCase(ATrigger)) != String::npos)
    SetEnabled(TAnimation::TriggerHolds(FTrigger, AInstance, ATrigger));
  TFmxObject::ApplyTriggerEffect(AInstance, ATrigger);
}

// --- TShadowEffect -------------------------------------------------------------------------------
QV_REGISTER_CLASS(TShadowEffect, [](auto& C) {
  C.Prop(u"Distance", &TShadowEffect::Distance, &TShadowEffect::SetDistance).Default(3.0);
  C.Prop(u"Direction", &TShadowEffect::Direction, &TShadowEffect::SetDirection).Default(45.0);
  C.Prop(u"Softness", &TShadowEffect::Softness, &TShadowEffect::SetSoftness).Default(0.3f);
  C.Prop(u"Opacity", &TShadowEffect::Opacity, &TShadowEffect::SetOpacity).Default(0.6f);
  C.Prop(u"ShadowColor", &TShadowEffect::ShadowColor, &TShadowEffect::SetShadowColor)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule)
      .Default(static_cast<int64_t>(TAlphaColors::Black));
})

#define QV_EFFECT_SETTER(Class, Name, Type) \
  void Class::Set##Name(Type Value) {       \
    if (F##Name == Value) return;           \
    F##Name = Value;                        \
    EffectChanged();                        \
  }
QV_EFFECT_SETTER(TShadowEffect, Distance, float)
QV_EFFECT_SETTER(TShadowEffect, Direction, float)
QV_EFFECT_SETTER(TShadowEffect, Softness, float)
QV_EFFECT_SETTER(TShadowEffect, Opacity, float)
QV_EFFECT_SETTER(TShadowEffect, ShadowColor, TAlphaColor)
QV_EFFECT_SETTER(TGlowEffect, Softness, float)
QV_EFFECT_SETTER(TGlowEffect, Opacity, float)
QV_EFFECT_SETTER(TGlowEffect, GlowColor, TAlphaColor)
#undef QV_EFFECT_SETTER

TPointF TShadowEffect::ShadowOffset() const {
  // Degrees to radians; the defaults (distance 3, 45°) give about (2.12, 2.12).
  double A = FDirection * std::numbers::pi / 180.0;
  return {static_cast<float>(FDistance * std::cos(A)), static_cast<float>(FDistance * std::sin(A))};
}

// The union of the control and its shifted copy, grown by the blur radius at scale 1 rounded up;
// softness 0.3 adds 6 on each side.
TRectF TShadowEffect::GetRect(const TRectF& R) {
  TPointF O = ShadowOffset();
  TRectF S = R;
  S.Offset(O);
  TRectF U = TRectF::Union(R, S);
  float B = std::ceil(BlurRadius(FSoftness, 1));
  U.Inflate(B, B);
  return U;
}

void TShadowEffect::ProcessEffect(TCanvas* Canvas, TBitmap* Visual, float Data) {
  // Data of 0 or below counts as scale 1. Offset and blur are scaled into device pixels, matching
  // the bitmap that PaintWithEffect sized from GetRect times the same scale.
  float Scale = Data > 0 ? Data : 1;
  TPointF O = ShadowOffset();
  CastShadow(Visual, O.X * Scale, O.Y * Scale, BlurRadius(FSoftness, Scale), FShadowColor, FOpacity);
}

// --- TGlowEffect ---------------------------------------------------------------------------------
QV_REGISTER_CLASS(TGlowEffect, [](auto& C) {
  C.Prop(u"Softness", &TGlowEffect::Softness, &TGlowEffect::SetSoftness).Default(0.4f);
  C.Prop(u"Opacity", &TGlowEffect::Opacity, &TGlowEffect::SetOpacity).Default(0.9f);
  C.Prop(u"GlowColor", &TGlowEffect::GlowColor, &TGlowEffect::SetGlowColor)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule)
      .Default(static_cast<int64_t>(TAlphaColors::Gold));
})

TRectF TGlowEffect::GetRect(const TRectF& R) {
  // No offset, so only the blur margin is added.
  TRectF U = R;
  float B = std::ceil(BlurRadius(FSoftness, 1));
  U.Inflate(B, B);
  return U;
}

void TGlowEffect::ProcessEffect(TCanvas* Canvas, TBitmap* Visual, float Data) {
  float Scale = Data > 0 ? Data : 1;
  // a glow is a shadow without offset, made stronger so that it shows round the edge
  CastShadow(Visual, 0, 0, BlurRadius(FSoftness, Scale), FGlowColor, std::min(1.0f, FOpacity * 1.5f));
}

// --- painting through an effect ------------------------------------------------------------------
bool PaintWithEffect(TCanvas* ACanvas, const TRectF& ARect, TControl* Control, float Opacity) {
  // Only the first enabled effect child is used; later ones are ignored.
  if (!ACanvas || !Control) return false;
  TEffect* Effect = nullptr;
  for (TFmxObject* C : Control->Children()) {
    auto* E = dynamic_cast<TEffect*>(C);
    if (E && E->Enabled()) {
      Effect = E;
      break;
    }
  }
  if (!Effect) return false;
  // The rectangle sits at the origin so the effect's area and offset are relative. The bitmap has
  // at least 1 device pixel each way.
  TRectF Own{0, 0, ARect.Width(), ARect.Height()};
  TRectF Area = Effect->GetRect(Own);
  float Scale = ACanvas->Scale();
  TBitmap Bmp(std::max(1, static_cast<int>(std::ceil(Area.Width() * Scale))),
              std::max(1, static_cast<int>(std::ceil(Area.Height() * Scale))));
  Bmp.SetBitmapScale(Scale);
  // The control is painted into the bitmap only when BeginScene succeeds, at its offset in device
  // pixels.
  if (Bmp.Canvas()->BeginScene()) {
    TPointF O = Effect->GetOffset(Own);
    Control->PaintTo(Bmp.Canvas(),
                     {O.X * Scale, O.Y * Scale, (O.X + Own.Width()) * Scale, (O.Y + Own.Height()) * Scale});
    Bmp.Canvas()->EndScene();
  }
  Effect->ProcessEffect(Bmp.Canvas(), &Bmp, Scale);
  // The area is moved by ARect's top-left, so the control's pixels land on ARect and the effect
  // spills around it.
  TRectF Dst = Area;
  Dst.Offset(ARect.Left, ARect.Top);
  ACanvas->DrawBitmap(&Bmp, Bmp.BoundsF(), Dst, Opacity, true);
  return true;
}

}  // namespace fmx
