// Brushes, gradients, strokes, fonts and text settings.
#include "platform/ui/Graphics.h"

#include "platform/rtl/ClassReg.h"

namespace fmx {

// --- gradients -----------------------------------------------------------------------------------
QV_REGISTER_CLASS(TGradientPoint, [](auto& C) {
  C.Prop(u"Color", &TGradientPoint::Color, &TGradientPoint::SetColor)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule);
  // Offset has a default of 0.0 and Color has none, so only Color is always a candidate for the
  // form file; Color reads and writes through the alpha-colour identifier list and rule.
  C.Prop(u"Offset", &TGradientPoint::Offset, &TGradientPoint::SetOffset).Default(0.0);
})

void TGradientPoint::SetColor(TAlphaColor Value) {
  // Equal values return early, so setting the same colour twice notifies nothing; a real change
  // goes through Changed(false), and the Update override of TGradientPoints below passes item
  // changes on to the owning gradient.
  if (FColor == Value) return;
  FColor = Value;
  Changed(false);
}

void TGradientPoint::SetOffset(float Value) {
  if (FOffset == Value) return;
  FOffset = Value;
  Changed(false);
}

// Both fields are copied before a single Changed(false). A source that is not a gradient point
// goes to the collection-item base.
void TGradientPoint::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TGradientPoint*>(Source)) {
    FColor = S->FColor;
    FOffset = S->FOffset;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(Source);
}

QV_REGISTER_CLASS_NOPROPS(TGradientPoints)

TGradientPoints::TGradientPoints(TPersistent* AOwner) : TCollection(TGradientPoint::StaticClass()), FOwner(AOwner) {}

// Unchecked cast: the collection is built with TGradientPoint's class, so the items it adds are
// gradient points. The index is not range-checked here.
TGradientPoint* TGradientPoints::Points(int Index) const { return static_cast<TGradientPoint*>(Items(Index)); }

// The changed item is ignored; any item change becomes a Change of the owning gradient, and only
// when the owner is a TGradient. TGradient::Change itself stays silent while FLock is raised.
void TGradientPoints::Update(TCollectionItem*) {
  if (auto* G = dynamic_cast<TGradient*>(FOwner)) G->Change();
}

QV_REGISTER_CLASS(TGradient, [](auto& C) {
  // No setter, so Points is a read-only reference and its contents stream through the collection.
  C.Prop(u"Points", &TGradient::Points, nullptr);
  C.Prop(u"Style", &TGradient::Style, &TGradient::SetStyle).Default(TGradientStyle::Linear);
})

TGradient::TGradient() {
  // The gradient passes itself as owner, which lets Update find it and call Change.
  FPoints.Create(this);
  FPoints->PropName = u"Points";
  // Every new gradient starts as white at offset 0 to black at offset 1. OnChanged is still empty
  // here, so no one is notified.
  SetColors(TAlphaColors::White, TAlphaColors::Black);
}

TGradient::~TGradient() = default;

// FLock is raised around the point copy, so each copied item's Changed reaches Change but is
// swallowed. Style and both positions are then copied silently, and one Change at the end reports
// the whole assignment.
void TGradient::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TGradient*>(Source)) {
    ++FLock;
    FPoints->BeginUpdate();
    FPoints->Assign(S->FPoints);
    FPoints->EndUpdate();
    --FLock;
    FStyle = S->FStyle;
    FStartPosition = S->FStartPosition;
    FStopPosition = S->FStopPosition;
    Change();
    return;
  }
  TPersistent::Assign(Source);
}

void TGradient::SetStyle(TGradientStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Change();
}

// Unlike SetStyle there is no equality check, so the start and stop setters notify even when the
// point is unchanged.
void TGradient::SetStartPosition(const TPointF& Value) {
  FStartPosition = Value;
  Change();
}

void TGradient::SetStopPosition(const TPointF& Value) {
  FStopPosition = Value;
  Change();
}

// Clear, Add, SetColor and SetOffset each would notify through Update. FLock makes Change a no-op
// until it drops back to zero, so only the final call reaches OnChanged.
void TGradient::SetColors(TAlphaColor Start, TAlphaColor Stop) {
  ++FLock;  // one change for the whole replacement
  FPoints->BeginUpdate();
  FPoints->Clear();
  auto* A = static_cast<TGradientPoint*>(FPoints->Add());
  A->SetColor(Start);
  A->SetOffset(0);
  auto* B = static_cast<TGradientPoint*>(FPoints->Add());
  B->SetColor(Stop);
  B->SetOffset(1);
  FPoints->EndUpdate();
  --FLock;
  Change();
}

// The stops are walked in list order, so this assumes ascending offsets. For example, with white
// at 0 and black at 1, Offset 0.25 skips the first stop. At I=1 it finds 0.25 <= 1, so Span=1 and
// T=0.25, a colour a quarter of the way to black. An empty list gives 0.
TAlphaColor TGradient::InterpolateColor(float Offset) const {
  int N = FPoints->Count();
  if (N == 0) return 0;
  const TGradientPoint* Prev = FPoints->Points(0);
  // Offsets at or before the first stop clamp to its colour.
  if (Offset <= Prev->Offset()) return Prev->Color();
  for (int I = 1; I < N; ++I) {
    const TGradientPoint* P = FPoints->Points(I);
    if (Offset <= P->Offset()) {
      float Span = P->Offset() - Prev->Offset();
      // Two stops at the same offset give Span 0; T=1 then picks the later stop's colour instead
      // of dividing by zero.
      float T = Span > 0 ? (Offset - Prev->Offset()) / Span : 1;
      return fmx::InterpolateColor(Prev->Color(), P->Color(), T);
    }
    Prev = P;
  }
  // Offsets past the last stop clamp to the last colour.
  return Prev->Color();
}

void TGradient::Change() {
  if (FLock == 0 && OnChanged) OnChanged(this);
}

// --- brush bitmap --------------------------------------------------------------------------------
QV_REGISTER_CLASS(TBrushBitmap, [](auto& C) {
  C.Prop(u"Bitmap", &TBrushBitmap::Bitmap, nullptr);
  C.Prop(u"WrapMode", &TBrushBitmap::WrapMode, &TBrushBitmap::SetWrapMode).Default(TWrapMode::Tile);
})

TBrushBitmap::TBrushBitmap() {
  FBitmap.Create();
  // Changes to the owned bitmap's pixels surface as this object's OnChanged, and a brush hooks
  // that in turn.
  FBitmap->OnChange = [this](TObject*) {
    if (OnChanged) OnChanged(this);
  };
}

TBrushBitmap::~TBrushBitmap() = default;

void TBrushBitmap::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TBrushBitmap*>(Source)) {
    // The wrap mode is copied without a notification of its own.
    FWrapMode = S->FWrapMode;
    FBitmap->Assign(S->FBitmap);  // fires OnChanged through the bitmap
    return;
  }
  TPersistent::Assign(Source);
}

// The pixels are copied into the owned bitmap; Value stays with the caller.
void TBrushBitmap::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

void TBrushBitmap::SetWrapMode(TWrapMode Value) {
  if (FWrapMode == Value) return;
  FWrapMode = Value;
  if (OnChanged) OnChanged(this);
}

// --- brush ---------------------------------------------------------------------------------------
QV_REGISTER_CLASS(TBrush, [](auto& C) {
  // Color and Kind are written only when they differ from the defaults this brush was constructed
  // with, not from fixed values.
  C.Prop(u"Color", &TBrush::Color, &TBrush::SetColor)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule)
      .Stored(&TBrush::IsColorStored);
  C.Prop(u"Kind", &TBrush::Kind, &TBrush::SetKind).Stored(&TBrush::IsKindStored);
  // Gradient and Bitmap are read-only references, written only while Kind actually uses them.
  C.Prop(u"Gradient", &TBrush::Gradient, nullptr).Stored(&TBrush::IsGradientStored);
  C.Prop(u"Bitmap", &TBrush::Bitmap, nullptr).Stored(&TBrush::IsBitmapStored);
})

TBrush::TBrush(TBrushKind ADefaultKind, TAlphaColor ADefaultColor)
    : FKind(ADefaultKind), FColor(ADefaultColor), FDefaultKind(ADefaultKind), FDefaultColor(ADefaultColor) {}

TBrush::~TBrush() = default;

// Created lazily inside a const getter, hence the mutable field and the const_cast for the
// callback. The callback routes every gradient change into ChildChanged.
TGradient* TBrush::Gradient() const {
  if (!FGradient) {
    FGradient.Create();
    auto* Self = const_cast<TBrush*>(this);
    FGradient->OnChanged = [Self](TObject* S) { Self->ChildChanged(S); };
  }
  return FGradient;
}

TBrushBitmap* TBrush::Bitmap() const {
  if (!FBitmap) {
    FBitmap.Create();
    auto* Self = const_cast<TBrush*>(this);
    FBitmap->OnChanged = [Self](TObject* S) { Self->ChildChanged(S); };
  }
  return FBitmap;
}

// A gradient change fires OnGradientChanged first, then OnChanged. A bitmap change fires only
// OnChanged.
void TBrush::ChildChanged(TObject* Sender) {
  if (Sender == FGradient && OnGradientChanged) OnGradientChanged(this);
  DoChanged();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TBrush*>(Source)) {
    AssignBrush(*S);
    return;
  }
  TPersistent::Assign(Source);
}

// A child object is copied only if the source has one. Its callback is detached during the copy so
// the copy raises no early notification, and a single DoChanged ends the assignment. When the
// source lacks the child, this brush's child is freed, so HasGradient and HasBitmap match the
// source.
void TBrush::AssignBrush(const TBrush& Source) {
  const TBrush* S = &Source;
  FKind = S->FKind;
  FColor = S->FColor;
  if (S->FGradient) {
    TNotifyEvent Saved = Gradient()->OnChanged;
    FGradient->OnChanged = nullptr;
    FGradient->Assign(S->FGradient);
    FGradient->OnChanged = Saved;
  } else {
    FGradient.Reset();
  }
  if (S->FBitmap) {
    TNotifyEvent Saved = Bitmap()->OnChanged;
    FBitmap->OnChanged = nullptr;
    FBitmap->Assign(S->FBitmap);
    FBitmap->OnChanged = Saved;
  } else {
    FBitmap.Reset();
  }
  DoChanged();
}

void TBrush::SetKind(TBrushKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  DoChanged();
}

// For example, a brush built with default kind None and still of kind None becomes Solid when
// given a colour. A brush whose default kind is Solid but that was set to None stays None.
void TBrush::SetColor(TAlphaColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  // Giving a colour to an empty brush makes it paint (as the platform does).
  if (FKind == TBrushKind::None && FDefaultKind == TBrushKind::None) FKind = TBrushKind::Solid;
  DoChanged();
}

void TBrush::SetGradient(TGradient* Value) { Gradient()->Assign(Value); }
void TBrush::SetBitmap(TBrushBitmap* Value) { Bitmap()->Assign(Value); }

void TBrush::DoChanged() {
  if (OnChanged) OnChanged(this);
}

// --- stroke --------------------------------------------------------------------------------------
QV_REGISTER_CLASS(TStrokeBrush, [](auto& C) {
  C.Prop(u"Thickness", &TStrokeBrush::Thickness, &TStrokeBrush::SetThickness).Default(1.0);
  C.Prop(u"Cap", &TStrokeBrush::Cap, &TStrokeBrush::SetCap).Default(TStrokeCap::Flat);
  C.Prop(u"Join", &TStrokeBrush::Join, &TStrokeBrush::SetJoin).Default(TStrokeJoin::Miter);
  C.Prop(u"Dash", &TStrokeBrush::Dash, &TStrokeBrush::SetDash).Default(TStrokeDash::Solid);
})

TStrokeBrush::TStrokeBrush(TBrushKind ADefaultKind, TAlphaColor ADefaultColor) : TBrush(ADefaultKind, ADefaultColor) {}

void TStrokeBrush::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TStrokeBrush*>(Source)) {
    AssignStroke(*S);
    return;
  }
  TBrush::Assign(Source);
}

// The stroke fields are copied silently first, so the one OnChanged from AssignBrush sees the full
// stroke.
void TStrokeBrush::AssignStroke(const TStrokeBrush& Source) {
  FThickness = Source.FThickness;
  FCap = Source.FCap;
  FJoin = Source.FJoin;
  FDash = Source.FDash;
  FDashArray = Source.FDashArray;
  FDashOffset = Source.FDashOffset;
  AssignBrush(Source);  // fires OnChanged once
}

void TStrokeBrush::SetThickness(float Value) {
  if (FThickness == Value) return;
  FThickness = Value;
  DoChanged();
}

void TStrokeBrush::SetCap(TStrokeCap Value) {
  if (FCap == Value) return;
  FCap = Value;
  DoChanged();
}

void TStrokeBrush::SetJoin(TStrokeJoin Value) {
  if (FJoin == Value) return;
  FJoin = Value;
  DoChanged();
}

// Each preset replaces the dash array with a fixed on/off pattern in multiples of the thickness;
// Dash, for example, gives 3 on and 1 off. Custom keeps whatever array is there. The dash offset
// is never reset here.
void TStrokeBrush::SetDash(TStrokeDash Value) {
  if (FDash == Value) return;
  FDash = Value;
  switch (Value) {
    case TStrokeDash::Solid:
      FDashArray.clear();
      break;
    case TStrokeDash::Dash:
      FDashArray = {3, 1};
      break;
    case TStrokeDash::Dot:
      FDashArray = {1, 1};
      break;
    case TStrokeDash::DashDot:
      FDashArray = {3, 1, 1, 1};
      break;
    case TStrokeDash::DashDotDot:
      FDashArray = {3, 1, 1, 1, 1, 1};
      break;
    case TStrokeDash::Custom:
      break;
  }
  DoChanged();
}

// This bypasses SetDash, so the given array is kept as it is. It notifies even when nothing
// changed.
void TStrokeBrush::SetCustomDash(const std::vector<float>& Dash, float Offset) {
  FDash = TStrokeDash::Custom;
  FDashArray = Dash;
  FDashOffset = Offset;
  DoChanged();
}

// --- font ----------------------------------------------------------------------------------------
QV_REGISTER_CLASS(TFont, [](auto& C) {
  C.Prop(u"Family", &TFont::Family, &TFont::SetFamily).Stored(&TFont::IsFamilyStored);
  C.Prop(u"Size", &TFont::Size, &TFont::SetSize).Stored(&TFont::IsSizeStored);
  C.Prop(u"Style", &TFont::Style, &TFont::SetStyle);
})

String TFont::DefaultFamily() { return u"DejaVu Sans"; }

// Starting at the defaults makes IsFamilyStored and IsSizeStored false until a value changes.
TFont::TFont() : FFamily(DefaultFamily()), FSize(DefaultSize()) {}

void TFont::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TFont*>(Source)) {
    AssignFont(*S);
    return;
  }
  TPersistent::Assign(Source);
}

// If all three fields already match, nothing is notified; otherwise all three are taken with one
// DoChanged.
void TFont::AssignFont(const TFont& Source) {
  if (Source.FFamily == FFamily && Source.FSize == FSize && Source.FStyle == FStyle) return;
  FFamily = Source.FFamily;
  FSize = Source.FSize;
  FStyle = Source.FStyle;
  DoChanged();
}

// Any object that is not a TFont, including null, compares unequal.
bool TFont::Equals(const TObject* Obj) const {
  auto* F = dynamic_cast<const TFont*>(Obj);
  return F && F->FFamily == FFamily && F->FSize == FSize && F->FStyle == FStyle;
}

void TFont::SetFamily(const String& Value) {
  if (FFamily == Value) return;
  FFamily = Value;
  DoChanged();
}

void TFont::SetSize(float Value) {
  if (FSize == Value) return;
  FSize = Value;
  DoChanged();
}

void TFont::SetStyle(TFontStyles Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  DoChanged();
}

// Sets the three fields with at most one notification, where the single setters would give up to
// three.
void TFont::SetSettings(const String& AFamily, float ASize, TFontStyles AStyle) {
  if (FFamily == AFamily && FSize == ASize && FStyle == AStyle) return;
  FFamily = AFamily;
  FSize = ASize;
  FStyle = AStyle;
  DoChanged();
}

void TFont::DoChanged() {
  if (OnChanged) OnChanged(this);
}

// --- text settings -------------------------------------------------------------------------------
QV_REGISTER_CLASS(TTextSettings, [](auto& C) {
  C.Prop(u"Font", &TTextSettings::Font, nullptr);
  C.Prop(u"FontColor", &TTextSettings::FontColor, &TTextSettings::SetFontColor)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule)
      .Default(static_cast<int64_t>(TAlphaColors::Black));
  // Owners start these at different values (a text part centres and wraps, a button centres),
  // so each is stored when it differs from what its owner started it with.
  C.Prop(u"HorzAlign", &TTextSettings::HorzAlign, &TTextSettings::SetHorzAlign).StoredWhen([](TObject* O) {
    auto* S = static_cast<TTextSettings*>(O);
    return S->FHorzAlign != S->FInitial.HorzAlign;
  });
  C.Prop(u"VertAlign", &TTextSettings::VertAlign, &TTextSettings::SetVertAlign).StoredWhen([](TObject* O) {
    auto* S = static_cast<TTextSettings*>(O);
    return S->FVertAlign != S->FInitial.VertAlign;
  });
  C.Prop(u"WordWrap", &TTextSettings::WordWrap, &TTextSettings::SetWordWrap).StoredWhen([](TObject* O) {
    auto* S = static_cast<TTextSettings*>(O);
    return S->FWordWrap != S->FInitial.WordWrap;
  });
  C.Prop(u"Trimming", &TTextSettings::Trimming, &TTextSettings::SetTrimming).StoredWhen([](TObject* O) {
    auto* S = static_cast<TTextSettings*>(O);
    return S->FTrimming != S->FInitial.Trimming;
  });
})

TTextSettings::TTextSettings(TPersistent* AOwner) : FOwner(AOwner) {
  // Font changes go through Change, so they are batched like the other settings inside
  // BeginUpdate/EndUpdate.
  FFont.Create();
  FFont->OnChanged = [this](TObject*) { Change(); };
}

TTextSettings::~TTextSettings() = default;

// Inside the update, each setter's Change only sets FChanged, so EndUpdate fires OnChanged once if
// anything differed and not at all if nothing did. FInitial and the owner are not copied.
void TTextSettings::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TTextSettings*>(Source)) {
    BeginUpdate();
    FFont->Assign(S->FFont);
    SetFontColor(S->FFontColor);
    SetHorzAlign(S->FHorzAlign);
    SetVertAlign(S->FVertAlign);
    SetWordWrap(S->FWordWrap);
    SetTrimming(S->FTrimming);
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

bool TTextSettings::Equals(const TObject* Obj) const {
  auto* S = dynamic_cast<const TTextSettings*>(Obj);
  return S && FFont->Equals(S->FFont) && S->FFontColor == FFontColor && S->FHorzAlign == FHorzAlign &&
         S->FVertAlign == FVertAlign && S->FWordWrap == FWordWrap && S->FTrimming == FTrimming;
}

// For example, a button that sets HorzAlign to Center and then calls this has Center left out of
// its form file, while Leading would then be written.
void TTextSettings::TakeAsInitial() { FInitial = {FHorzAlign, FVertAlign, FWordWrap, FTrimming}; }

void TTextSettings::SetFont(TFont* Value) { FFont->Assign(Value); }

void TTextSettings::SetFontColor(TAlphaColor Value) {
  if (FFontColor == Value) return;
  FFontColor = Value;
  Change();
}

void TTextSettings::SetHorzAlign(TTextAlign Value) {
  if (FHorzAlign == Value) return;
  FHorzAlign = Value;
  Change();
}

void TTextSettings::SetVertAlign(TTextAlign Value) {
  if (FVertAlign == Value) return;
  FVertAlign = Value;
  Change();
}

void TTextSettings::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  Change();
}

void TTextSettings::SetTrimming(TTextTrimming Value) {
  if (FTrimming == Value) return;
  FTrimming = Value;
  Change();
}

void TTextSettings::EndUpdate() {
  // Extra EndUpdate calls are ignored because of the count check. FChanged is cleared before the
  // handler runs, so a handler may start a new update.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) {
    FChanged = false;
    if (OnChanged) OnChanged(this);
  }
}

// While an update is open the change is only recorded, and EndUpdate reports it later.
void TTextSettings::Change() {
  if (FUpdateCount > 0) {
    FChanged = true;
    return;
  }
  if (OnChanged) OnChanged(this);
}

}  // namespace fmx
