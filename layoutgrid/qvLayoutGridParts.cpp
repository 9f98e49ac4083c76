// The grid's small objects: paint options, line attributes, the record panel, the custom-draw
// attributes, the cached cell image and the inertial calculator.
#include <cmath>

#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/ClassReg.h"

namespace qv {

using namespace fmx;

// --- paint options ----------------------------------------------------------------------------------

QV_REGISTER_CLASS(TqvLayoutGridPaintOptions, [](auto& C) {
  using P = TqvLayoutGridPaintOptions;
  C.Prop(u"BounceAtLimits", &P::BounceAtLimits, &P::SetBounceAtLimits).Default(true);
  C.Prop(u"PaintEfficiency", &P::PaintEfficiency, &P::SetPaintEfficiency).Default(qvpeDefault);
  C.Prop(u"SmoothScrolling", &P::SmoothScrolling, &P::SetSmoothScrolling).Default(true);
  C.Prop(u"TouchTracking", &P::TouchTracking, &P::SetTouchTracking).Default(ottDefaultTracking);
  // No setter is registered, so the attributes object created in the constructor is never
  // replaced, only its own properties are edited.
  C.Prop(u"TouchTrackingAttributes", &P::TouchTrackingAttributes, nullptr);
  C.Prop(u"RetinaQualityPaint", &P::RetinaQualityPaint, &P::SetRetinaQualityPaint).Default(true);
})

TqvLayoutGridPaintOptions::TqvLayoutGridPaintOptions(TqvLayoutGrid* AGrid) : Grid(AGrid) {
  // These starting values match the Default given to each property above; change both together so
  // that a default value stays unstored.
  FBounceAtLimits = true;
  FSmoothScrolling = true;
  FRetinaQualityPaint = true;
  FPaintEfficiency = qvpeDefault;
  FTouchTracking = ottDefaultTracking;
  // The paint options create and own the touch tracking attributes, and set their physics interval
  // to 25, transition timer interval to 16 and drag threshold to 15.
  FTouchTrackingAttributes.Create();
  FTouchTrackingAttributes->SetPhysicsProcessingInterval(25);
  FTouchTrackingAttributes->SetTransitionTimerInterval(16);
  FTouchTrackingAttributes->SetScrollThresholdBeforeDrag(15);
}

TqvLayoutGridPaintOptions::~TqvLayoutGridPaintOptions() = default;

// --- line attributes ---------------------------------------------------------------------------------

QV_REGISTER_CLASS(TqvLayoutGridLineAttributes, [](auto& C) {
  using L = TqvLayoutGridLineAttributes;
  C.Prop(u"DataColLines", &L::DataColLines, &L::SetDataColLines).Default(true);
  C.Prop(u"DataRowLines", &L::DataRowLines, &L::SetDataRowLines).Default(true);
  C.Prop(u"HeaderColLines", &L::HeaderColLines, &L::SetHeaderColLines).Default(true);
  C.Prop(u"HeaderRowLines", &L::HeaderRowLines, &L::SetHeaderRowLines).Default(true);
  C.Prop(u"IndicatorRowLines", &L::IndicatorRowLines, &L::SetIndicatorRowLines).Default(true);
  C.Prop(u"IndicatorColLines", &L::IndicatorColLines, &L::SetIndicatorColLines).Default(true);
  // Stored only when the thickness differs from 1 by more than 0.01: 1.005 is left out and read
  // back as the default, while 1.5 is written.
  C.Prop(u"LineThickness", &L::LineThickness, &L::SetLineThickness).Stored(&L::StoreLineThickness);
  C.Prop(u"IndicatorLineStyle", &L::IndicatorLineStyle, &L::SetIndicatorLineStyle).Default(cplsDefault);
  // 0 means the style's own line colour. DrawPanelLines then fills with the style brush; any other
  // value fills with a recoloured copy of it.
  C.Prop(u"LineColor", &L::LineColor, &L::SetLineColor)
      .Default(0)
      .Idents(AlphaColorIdents())
      .IdentRule(AlphaColorIdentRule);
  C.Prop(u"LineOpacity", &L::LineOpacity, &L::SetLineOpacity).Stored(&L::StoreLineOpacity);
  C.Public(u"DataLineStyle", &L::DataLineStyle, &L::SetDataLineStyle);
})

TqvLayoutGridLineAttributes::TqvLayoutGridLineAttributes(TqvLayoutGrid* AGrid) : FGrid(AGrid) {}

// Every setter goes through here, so an equal value causes no repaint. Floats are compared
// exactly, so 0.5 set over 0.5000001 still invalidates.
template <class V>
void TqvLayoutGridLineAttributes::Change(V& Field, V Value) {
  if (Field == Value) return;
  Field = Value;
  UpdateGrid();
}

// Without a grid the new value is only kept and nothing is repainted.
void TqvLayoutGridLineAttributes::UpdateGrid() {
  if (FGrid) FGrid->Invalidate();
}

void TqvLayoutGridLineAttributes::SetDataColLines(bool Value) { Change(FDataColLines, Value); }
void TqvLayoutGridLineAttributes::SetDataRowLines(bool Value) { Change(FDataRowLines, Value); }
void TqvLayoutGridLineAttributes::SetHeaderColLines(bool Value) { Change(FHeaderColLines, Value); }
void TqvLayoutGridLineAttributes::SetHeaderRowLines(bool Value) { Change(FHeaderRowLines, Value); }
void TqvLayoutGridLineAttributes::SetIndicatorRowLines(bool Value) { Change(FIndicatorRowLines, Value); }
void TqvLayoutGridLineAttributes::SetIndicatorColLines(bool Value) { Change(FIndicatorColLines, Value); }
void TqvLayoutGridLineAttributes::SetLineThickness(float Value) { Change(FLineThickness, Value); }
void TqvLayoutGridLineAttributes::SetIndicatorLineStyle(TqvLayoutPanelLineStyle Value) {
  Change(FIndicatorLineStyle, Value);
}
void TqvLayoutGridLineAttributes::SetLineColor(TAlphaColor Value) { Change(FLineColor, Value); }
void TqvLayoutGridLineAttributes::SetLineOpacity(float Value) { Change(FLineOpacity, Value); }
void TqvLayoutGridLineAttributes::SetDataLineStyle(TqvLayoutPanelLineStyle Value) { Change(FDataLineStyle, Value); }

bool TqvLayoutGridLineAttributes::StoreLineThickness() const { return std::fabs(FLineThickness - 1.0f) > 0.01f; }
// Same tolerance as the thickness, around 0.5: 0.505 is not stored, and 0.6 is.
bool TqvLayoutGridLineAttributes::StoreLineOpacity() const { return std::fabs(FLineOpacity - 0.5f) > 0.01f; }

// --- record panel -------------------------------------------------------------------------------------

QV_REGISTER_CLASS_NOPROPS(TqvLayoutPanel)

TqvLayoutPanel::TqvLayoutPanel(TComponent* AOwner) : TPanel(AOwner) {}

// The grid is the owner, and FControlGrid lets BackgroundPaint reach the grid's selection control.
TqvLayoutPanel* TqvLayoutPanel::CreateLinked(TqvLayoutGrid* DBCtrlGrid) {
  auto* P = Create<TqvLayoutPanel>(DBCtrlGrid);
  P->FControlGrid = DBCtrlGrid;
  // Parented by the grid once its scrolled content exists (TqvLayoutGrid::AfterConstruction).
  P->SetClipChildren(true);
  // The panel can take focus, as SendMouseToControl gives it, but is not a tab stop. Tab collects
  // only the panel's children, so it never lands on the panel itself.
  P->SetCanFocus(true);
  P->SetTabStop(false);
  return P;
}

void TqvLayoutPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TPanel::Notification(AComponent, Operation);
}

void TqvLayoutPanel::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TPanel::MouseDown(Button, Shift, X, Y);
}

TRectF TqvLayoutPanel::DoGetUpdateRect() { return AbsoluteRect(); }

// The style's rectangle paints through BackgroundPaint instead of its own fill, so the live panel
// shows the grid's selection as its background. Hit testing is turned off on the panel.
void TqvLayoutPanel::ApplyStyle() {
  TPanel::ApplyStyle();
  if (auto* R = dynamic_cast<TRectangle*>(ResourceLink())) {
    R->OnPaint = [this](TObject* Sender, TCanvas* Canvas, const TRectF& ARect) {
      BackgroundPaint(Sender, Canvas, ARect);
    };
    R->OnPainting = nullptr;
  }
  SetHitTest(false);
}

// Does nothing without a selection control or canvas. The selection control is shared with
// DrawPanelBackground and is resized to this panel on every paint.
void TqvLayoutPanel::BackgroundPaint(TObject* Sender, TCanvas* Canvas, const TRectF& ARect) {
  TControl* Selection = FControlGrid ? FControlGrid->FSelection : nullptr;
  if (!Selection || !Canvas) return;
  Selection->SetBounds(0, 0, ARect.Width(), ARect.Height());
  TRectF R = ARect;
  // On the panel's own canvas the rectangle is local, so it is moved to absolute coordinates. On
  // any other canvas ARect is used as given.
  if (Canvas == this->Canvas()) {
    TPointF P = LocalToAbsolute(TPointF(0, 0));
    R.Offset(P.X, P.Y);
  }
  Canvas->SaveState();
  Selection->PaintTo(Canvas, R);
  Canvas->RestoreState();
}

// --- small records --------------------------------------------------------------------------------------

QV_REGISTER_CLASS_NOPROPS(TqvCustomDrawControlAttributes)
QV_REGISTER_CLASS_NOPROPS(TqvPaintBitmap)

TqvPaintBitmap::~TqvPaintBitmap() = default;

QV_REGISTER_CLASS_NOPROPS(TqvLayoutAniCalculations)

void TqvLayoutAniCalculations::DoCalc(double DeltaTime, TPointD& NewPoint, TPointD& NewVelocity, bool& Done) {
  TqvAniCalculations::DoCalc(DeltaTime, NewPoint, NewVelocity, Done);
}

}  // namespace qv
