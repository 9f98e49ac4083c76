/*
 * Provides the basic drawing controls and style helper objects. Every TShape owns a fill and a
 * stroke brush, and a change to either repaints it. TRectangle paints its fill and then its
 * stroke, and may shrink the fill to the stroke's inner edge. TText draws its string with its own
 * text settings and can resize itself to fit. TStyleObject finds a bitmap by lookup among the
 * style resources reached from the top of its parent chain and draws one source rectangle of it.
 * TBrushObject and TFontObject each hold a single brush or font.
 */
#include "platform/ui/Objects.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/ui/TextLayout.h"

namespace fmx {

// Fill and Stroke have no setter: the owned brush objects are edited in place.
QV_REGISTER_CLASS(TShape, [](auto& C) {
  C.Prop(u"Fill", &TShape::Fill, nullptr);
  C.Prop(u"Stroke", &TShape::Stroke, nullptr);
})
QV_REGISTER_CLASS(TRectangle, [](auto& C) {
  C.Prop(u"XRadius", &TRectangle::XRadius, &TRectangle::SetXRadius).Default(0.0f);
  C.Prop(u"YRadius", &TRectangle::YRadius, &TRectangle::SetYRadius).Default(0.0f);
  C.Prop(u"Corners", &TRectangle::Corners, &TRectangle::SetCorners).Default(AllCorners);
  C.Prop(u"CornerType", &TRectangle::CornerType, &TRectangle::SetCornerType).Default(TCornerType::Round);
  C.Prop(u"Sides", &TRectangle::Sides, &TRectangle::SetSides).Default(AllSides);
})
QV_REGISTER_CLASS(TText, [](auto& C) {
  C.Prop(u"Text", &TText::Text, &TText::SetText);
  C.Prop(u"TextSettings", &TText::TextSettings, nullptr);
  C.Prop(u"AutoSize", &TText::AutoSize, &TText::SetAutoSize).Default(false);
  C.Prop(u"HitTest", &TText::HitTest, &TText::SetHitTest).Default(false);
  C.Public(u"Font", &TText::Font, nullptr);
  C.Public(u"Color", &TText::Color, &TText::SetColor);
  C.Public(u"HorzTextAlign", &TText::HorzTextAlign, &TText::SetHorzTextAlign);
  C.Public(u"VertTextAlign", &TText::VertTextAlign, &TText::SetVertTextAlign);
  C.Public(u"WordWrap", &TText::WordWrap, &TText::SetWordWrap);
  C.Public(u"Trimming", &TText::Trimming, &TText::SetTrimming);
})
QV_REGISTER_CLASS(TBitmapLink, [](auto& C) {
  C.Prop(u"Scale", &TBitmapLink::Scale).Default(1.0f);
  C.Prop(u"SourceRect", &TBitmapLink::SourceRect, nullptr);
  C.Prop(u"CapInsets", &TBitmapLink::CapInsets, nullptr);
})
QV_REGISTER_CLASS_NOPROPS(TBitmapLinks)
QV_REGISTER_CLASS(TStyleObject, [](auto& C) {
  C.Prop(u"SourceLookup", &TStyleObject::SourceLookup, &TStyleObject::SetSourceLookup);
  C.Prop(u"SourceLink", &TStyleObject::SourceLink, nullptr);
  C.Prop(u"HitTest", &TStyleObject::HitTest, &TStyleObject::SetHitTest).Default(false);
})
QV_REGISTER_CLASS(TBrushObject, [](auto& C) { C.Prop(u"Brush", &TBrushObject::Brush, nullptr); })
QV_REGISTER_CLASS(TFontObject, [](auto& C) { C.Prop(u"Font", &TFontObject::Font, nullptr); })

// --- TShape ------------------------------------------------------------------------------------
TShape::TShape(TComponent* AOwner) : TControl(AOwner) {
  FFill.Create(TBrushKind::Solid, TAlphaColors::White);
  FStroke.Create(TBrushKind::Solid, TAlphaColors::Black);
  // Changes made to the brushes in place reach the shape through these callbacks and trigger a
  // repaint.
  FFill->OnChanged = [this](TObject* S) { FillChanged(S); };
  FStroke->OnChanged = [this](TObject* S) { StrokeChanged(S); };
}

TShape::~TShape() = default;

void TShape::FillChanged(TObject*) { Repaint(); }
void TShape::StrokeChanged(TObject*) { Repaint(); }

// Insets by half the stroke thickness, so a stroke centred on the rectangle stays inside the
// control. Thickness 2 on 0..100 gives 1..99. With no stroke the full local rectangle is used.
TRectF TShape::GetShapeRect() const {
  TRectF R = LocalRect();
  if (FStroke->Kind() != TBrushKind::None) {
    float H = FStroke->Thickness() / 2;
    R.Inflate(-H, -H);
  }
  return R;
}

// --- TRectangle --------------------------------------------------------------------------------
TRectangle::TRectangle(TComponent* AOwner) : TShape(AOwner) {}

// Each setter returns early on an unchanged value, so no repaint follows.
void TRectangle::SetXRadius(float Value) {
  if (FXRadius == Value) return;
  FXRadius = Value;
  Repaint();
}
void TRectangle::SetYRadius(float Value) {
  if (FYRadius == Value) return;
  FYRadius = Value;
  Repaint();
}
void TRectangle::SetCorners(TCorners Value) {
  if (FCorners == Value) return;
  FCorners = Value;
  Repaint();
}
void TRectangle::SetCornerType(TCornerType Value) {
  if (FCornerType == Value) return;
  FCornerType = Value;
  Repaint();
}
void TRectangle::SetSides(TSides Value) {
  if (FSides == Value) return;
  FSides = Value;
  Repaint();
}

namespace {

// A coordinate counts as on a pixel when it lies within 1e-4 of a whole number.
bool OnPixel(double V) { return std::fabs(V - std::round(V)) < 1e-4; }

// Where a plain rectangle's solid fill shows: an opaque solid stroke of whole device pixels,
// mitred, on every side and on the pixel grid covers the fill's outer half-stroke completely, so
// the fill is drawn only inside the stroke. The pixels are the same, and the fill then has whole
// pixels for edges, which the canvas fills without coverage masks. Otherwise the shape rectangle.
TRectF VisibleFill(const TCanvas* C, const TRectF& Local, const TRectF& Shape, const TStrokeBrush* Stroke,
                   const TBrush* Fill, bool Plain, float Opacity) {
  // Falls back to the shape rectangle when the rectangle is rounded or has missing sides, is
  // translucent, uses a non-solid fill or stroke, has a stroke alpha byte below 0xFF, is dashed,
  // or has non-mitred joins.
  if (!Plain || Opacity < 1 || Fill->Kind() != TBrushKind::Solid || Stroke->Kind() != TBrushKind::Solid ||
      (Stroke->Color() >> 24) != 0xFF || Stroke->Dash() != TStrokeDash::Solid || !Stroke->DashArray().empty() ||
      Stroke->Join() != TStrokeJoin::Miter)
    return Shape;
  const TMatrix& M = C->Matrix();
  const float T = Stroke->Thickness();
  // The canvas matrix may only scale by positive factors and translate. The stroke must also leave
  // room inside: the local width and height must both exceed twice the thickness.
  if (M.m12 != 0 || M.m21 != 0 || M.m11 <= 0 || M.m22 <= 0 || T <= 0 || Local.Width() <= 2 * T ||
      Local.Height() <= 2 * T)
    return Shape;
  // Maps the local edges to device space and requires them, the thickness and the clip edges to
  // sit on whole pixels. Local 0..100 with m11=1.5 and m31=10 gives X0=10 and X1=160. Thickness 2
  // gives 3 device pixels, which also passes.
  const double X0 = double(Local.Left) * M.m11 + M.m31, X1 = double(Local.Right) * M.m11 + M.m31;
  const double Y0 = double(Local.Top) * M.m22 + M.m32, Y1 = double(Local.Bottom) * M.m22 + M.m32;
  const TRectF Clip = C->ClipRect();
  if (!OnPixel(X0) || !OnPixel(X1) || !OnPixel(Y0) || !OnPixel(Y1) || !OnPixel(double(T) * M.m11) ||
      !OnPixel(double(T) * M.m22) || !OnPixel(Clip.Left) || !OnPixel(Clip.Top) || !OnPixel(Clip.Right) ||
      !OnPixel(Clip.Bottom))
    return Shape;
  // Insets by the full thickness, not by half. With Local 0..100 and T=2, the stroke covers 0..2
  // and 98..100, so the fill becomes 2..98 instead of the shape's 1..99.
  TRectF R = Local;
  R.Inflate(-T, -T);
  return R;
}

}  // namespace

void TRectangle::Paint() {
  TCanvas* C = Canvas();
  if (!C) return;
  TRectF R = GetShapeRect();
  float Op = AbsoluteOpacity();
  if (Fill()->Kind() != TBrushKind::None) {
    // Plain means all four sides are drawn and no corner is rounded, either because a radius is
    // zero or less or because no corner is selected.
    const bool Plain = FSides == AllSides && (FXRadius <= 0 || FYRadius <= 0 || FCorners.IsEmpty());
    const TRectF F = VisibleFill(C, LocalRect(), R, Stroke(), Fill(), Plain, Op);
    // Skips the fill when the rectangle has no area, for example when a thick stroke's inset is
    // larger than the control.
    if (F.Width() > 0 && F.Height() > 0) C->FillRect(F, FXRadius, FYRadius, FCorners, Op, Fill(), FCornerType);
  }
  if (Stroke()->Kind() != TBrushKind::None) {
    // Partial sides go through DrawRectSides, which draws only the sides in FSides.
    if (FSides == AllSides) C->DrawRect(R, FXRadius, FYRadius, FCorners, Op, Stroke(), FCornerType);
    else C->DrawRectSides(R, FXRadius, FYRadius, FCorners, Op, FSides, Stroke(), FCornerType);
  }
}

// --- TText -------------------------------------------------------------------------------------
TText::TText(TComponent* AOwner) : TControl(AOwner) {
  // The defaults are set before OnChanged is hooked, so they do not call AdjustSize or Repaint
  // during construction.
  FTextSettings.Create(this);
  FTextSettings->SetHorzAlign(TTextAlign::Center);
  FTextSettings->SetWordWrap(true);
  FTextSettings->TakeAsInitial();
  FTextSettings->OnChanged = [this](TObject* S) { SettingsChanged(S); };
  // Text ignores the mouse by default, matching the registered HitTest default of false.
  SetHitTest(false);
}

TText::~TText() = default;

void TText::SettingsChanged(TObject*) {
  // The size is adjusted before the repaint, so a font or wrap change can resize the control
  // first.
  AdjustSize();
  Repaint();
}

void TText::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  AdjustSize();
  Repaint();
}

void TText::SetTextSettings(TTextSettings* Value) { FTextSettings->Assign(Value); }
TFont* TText::Font() const { return FTextSettings->Font(); }
void TText::SetFont(TFont* Value) { FTextSettings->SetFont(Value); }
TAlphaColor TText::Color() const { return FTextSettings->FontColor(); }
void TText::SetColor(TAlphaColor Value) { FTextSettings->SetFontColor(Value); }
TTextAlign TText::HorzTextAlign() const { return FTextSettings->HorzAlign(); }
void TText::SetHorzTextAlign(TTextAlign Value) { FTextSettings->SetHorzAlign(Value); }
TTextAlign TText::VertTextAlign() const { return FTextSettings->VertAlign(); }
void TText::SetVertTextAlign(TTextAlign Value) { FTextSettings->SetVertAlign(Value); }
bool TText::WordWrap() const { return FTextSettings->WordWrap(); }
void TText::SetWordWrap(bool Value) { FTextSettings->SetWordWrap(Value); }
TTextTrimming TText::Trimming() const { return FTextSettings->Trimming(); }
void TText::SetTrimming(TTextTrimming Value) { FTextSettings->SetTrimming(Value); }

void TText::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustSize();
}

// A MaxWidth of zero or less measures in an unbounded 100000 box without wrapping. The shared
// measure canvas gets this control's font on every call, and the width and height that MeasureText
// leaves in R are returned.
TSizeF TText::TextSize(float MaxWidth) const {
  TCanvas* C = TCanvasManager::MeasureCanvas();
  C->Font()->Assign(FTextSettings->Font());
  TRectF R(0, 0, MaxWidth > 0 ? MaxWidth : 100000.0f, 100000.0f);
  C->MeasureText(R, FText, FTextSettings->WordWrap() && MaxWidth > 0, {}, TTextAlign::Leading, TTextAlign::Leading);
  return {R.Width(), R.Height()};
}

void TText::AdjustSize() {
  // Does nothing unless AutoSize is on, and waits until loading has finished.
  if (!FAutoSize || IsLoading()) return;
  // With word wrap the current width limits the line length; without it the text is measured in
  // one unbounded pass. Padding is then added: text 50 by 16 with padding 4 on each side becomes
  // 58 by 24.
  TSizeF S = TextSize(FTextSettings->WordWrap() ? Width() : 0);
  SetSize(S.cx + Padding()->Left() + Padding()->Right(), S.cy + Padding()->Top() + Padding()->Bottom());
}

void TText::Paint() {
  TCanvas* C = Canvas();
  // Empty text draws nothing. Otherwise the text is laid out inside the padded local rectangle.
  if (!C || FText.empty()) return;
  C->DrawText(Padding()->PaddingRect(LocalRect()), FText, FTextSettings, AbsoluteOpacity());
}

// --- TBitmapLink -------------------------------------------------------------------------------
TBitmapLink::TBitmapLink(TCollection* ACollection) : TCollectionItem(ACollection) {
  FSourceRect.Create();
  FCapInsets.Create();
}

TBitmapLink::~TBitmapLink() = default;

void TBitmapLink::Assign(TPersistent* Source) {
  // Copies only from another link: its scale, source rectangle and cap insets. Any other source
  // goes to the base Assign.
  if (auto* L = dynamic_cast<TBitmapLink*>(Source)) {
    Scale = L->Scale;
    FSourceRect->Assign(L->FSourceRect);
    FCapInsets->Assign(L->FCapInsets);
    return;
  }
  TCollectionItem::Assign(Source);
}

// --- TStyleObject ------------------------------------------------------------------------------
TStyleObject::TStyleObject(TComponent* AOwner) : TControl(AOwner) {
  FSourceLink.Create(this);
  // The collection is given the property name it is stored under.
  FSourceLink->PropName = u"SourceLink";
  SetHitTest(false);
}

TStyleObject::~TStyleObject() = default;

void TStyleObject::SetSourceLookup(const String& Value) {
  if (FSourceLookup == Value) return;
  FSourceLookup = Value;
  Repaint();
}

// Returns null at the first step that fails: an empty lookup, no resource found from the root
// parent, or no class-type Bitmap property holding a TBitmap.
TBitmap* TStyleObject::Source() {
  if (FSourceLookup.empty()) return nullptr;
  TFmxObject* Top = this;
  while (Top->Parent()) Top = Top->Parent();
  TFmxObject* Holder = Top->FindStyleResource(FSourceLookup);
  if (!Holder) return nullptr;
  PPropInfo P = GetPropInfo(Holder, u"Bitmap");
  if (!P || P->Kind() != TTypeKind::tkClass) return nullptr;
  return dynamic_cast<TBitmap*>(P->Getter(Holder).AsObject());
}

void TStyleObject::Paint() {
  TCanvas* C = Canvas();
  TBitmap* B = Source();
  // Only the first link's source rectangle is used, stretched over the whole local rectangle.
  if (!C || !B || B->IsEmpty() || FSourceLink->Count() == 0) return;
  TRectF S = FSourceLink->Links(0)->SourceRect()->Rect();
  C->DrawBitmap(B, S, LocalRect(), AbsoluteOpacity());
}

// --- TBrushObject, TFontObject -----------------------------------------------------------------
TBrushObject::TBrushObject(TComponent* AOwner) : TFmxObject(AOwner) {
  FBrush.Create(TBrushKind::Solid, TAlphaColors::White);
}
TBrushObject::~TBrushObject() = default;

TFontObject::TFontObject(TComponent* AOwner) : TFmxObject(AOwner) { FFont.Create(); }
TFontObject::~TFontObject() = default;

QV_UNIT(
    Unit_Objects, {},
    [] {
      // Registers the drawing and style classes with the class registry when the unit starts.
      RegisterClasses({TShape::StaticClass(), TRectangle::StaticClass(), TText::StaticClass(),
                       TStyleObject::StaticClass(), TBrushObject::StaticClass(), TFontObject::StaticClass()});
    },
    nullptr)

}  // namespace fmx
