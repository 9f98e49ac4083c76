// Bitmap effects: a shadow or a glow that a control (the effect's parent) casts. An effect
// works on an image of the control: GetRect tells how much room around the control it needs,
// ProcessEffect draws the effect into that image under the control's pixels.
#pragma once

#include "platform/ui/FmxTypes.h"
#include "platform/ui/Graphics.h"

namespace fmx {

class TEffect : public TFmxObject {
  QV_CLASS(TEffect, TFmxObject)
  explicit TEffect(TComponent* AOwner) : TFmxObject(AOwner) {}
  TEffect* AsEffect() const override { return const_cast<TEffect*>(this); }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Makes the effect enabled exactly while its conditions hold ("IsMouseOver=true").
  const String& Trigger() const { return FTrigger; }
  void SetTrigger(const String& Value) { FTrigger = Value; }

  // The area the control of rectangle R covers with the effect.
  virtual TRectF GetRect(const TRectF& R) { return R; }
  // Where R's top-left lies in the area of GetRect(R).
  TPointF GetOffset(const TRectF& R);
  // Applies the effect to Visual, an image of the control laid out as GetRect says; Data is the
  // device-pixel scale of the image.
  virtual void ProcessEffect(TCanvas* Canvas, TBitmap* Visual, float Data) {}

  void ApplyTriggerEffect(TFmxObject* AInstance, const String& ATrigger) override;

 protected:
  void EffectChanged();

 private:
  bool FEnabled = true;
  String FTrigger;
};

class TShadowEffect : public TEffect {
  QV_CLASS(TShadowEffect, TEffect)
  using TEffect::TEffect;
  // Offset of the shadow in pixels, in Direction degrees (0 right, 90 down).
  float Distance() const { return FDistance; }
  void SetDistance(float Value);
  float Direction() const { return FDirection; }
  void SetDirection(float Value);
  // Blur, 0 .. 9: the blur radius is Softness x 20 pixels.
  float Softness() const { return FSoftness; }
  void SetSoftness(float Value);
  float Opacity() const { return FOpacity; }
  void SetOpacity(float Value);
  TAlphaColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TAlphaColor Value);

  TRectF GetRect(const TRectF& R) override;
  void ProcessEffect(TCanvas* Canvas, TBitmap* Visual, float Data) override;

 private:
  TPointF ShadowOffset() const;
  float FDistance = 3;
  float FDirection = 45;
  float FSoftness = 0.3f;
  float FOpacity = 0.6f;
  TAlphaColor FShadowColor = TAlphaColors::Black;
};

class TGlowEffect : public TEffect {
  QV_CLASS(TGlowEffect, TEffect)
  using TEffect::TEffect;
  float Softness() const { return FSoftness; }
  void SetSoftness(float Value);
  float Opacity() const { return FOpacity; }
  void SetOpacity(float Value);
  TAlphaColor GlowColor() const { return FGlowColor; }
  void SetGlowColor(TAlphaColor Value);

  TRectF GetRect(const TRectF& R) override;
  void ProcessEffect(TCanvas* Canvas, TBitmap* Visual, float Data) override;

 private:
  float FSoftness = 0.4f;
  float FOpacity = 0.9f;
  TAlphaColor FGlowColor = TAlphaColors::Gold;
};

// Paints Control (through PaintTo) with its first enabled effect into ARect of ACanvas; false,
// drawing nothing, when the control has no enabled effect.
class TControl;
bool PaintWithEffect(TCanvas* ACanvas, const TRectF& ARect, TControl* Control, float Opacity = 1);

}  // namespace fmx
