// Clone painting: a clone of a control carries its look but not its effects (they are children of
// the source); the layout grid paints its record images through this routine so that they show
// the live control's effect.
#include "foundation/qvCommon.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Graphics.h"

namespace qv {

using namespace fmx;

bool qvPaintCloneWithEffectsFromControl(TCanvas* Canvas, const TRectF& Rect, TStyledControl* Control,
                                        TStyledControl* Clone) {
  if (!Canvas || !Control || !Clone) return false;
  TEffect* Effect = nullptr;
  for (TFmxObject* C : Control->Children())
    if (auto* E = dynamic_cast<TEffect*>(C); E && E->Enabled()) {
      Effect = E;
      break;
    }
  if (!Effect) return false;
  TRectF Area = Effect->GetRect(TRectF(0, 0, Control->Width(), Control->Height()));
  const int W = static_cast<int>(Trunc(Area.Width())), H = static_cast<int>(Trunc(Area.Height()));
  if (W <= 0 || H <= 0) return false;
  TBitmap Image(W, H);
  // Without the clone's image there is nothing to put the effect on: the caller paints plainly.
  if (!Image.Canvas()->BeginScene()) return false;
  Clone->PaintTo(Image.Canvas(), TRectF(0, 0, static_cast<float>(W), static_cast<float>(H)));
  Image.Canvas()->EndScene();
  Effect->ProcessEffect(Image.Canvas(), &Image, Control->AbsoluteScale().X);
  Canvas->DrawBitmap(&Image, TRectF(0, 0, static_cast<float>(W), static_cast<float>(H)), Rect,
                     Control->AbsoluteOpacity(), true);
  return true;
}

}  // namespace qv
