// Style parts of the layout grid: the lookup of "gridstyle"'s parts when the style is applied,
// the indicator icon from the extra style "qvdatagridextrastyle", its colour, and the selection
// update that places the live panel and the icon on the active record.
#include "layoutgrid/qvLayoutGrid.h"
#include "scrollgrid/qvBindControls.h"
#include "scrollgrid/qvGridIndicator.h"
#include "foundation/qvStyles.h"
#include "platform/ui/Styles.h"

namespace qv {

using namespace fmx;

// Drops every pointer into the applied style, so nothing refers to style objects once they are
// freed or replaced. The brushes and fills the grid owns, and the indicator clone, are not touched
// here.
void TqvLayoutGrid::ClearStyleReferences() {
  FSelection = nullptr;
  FFocus = nullptr;
  FHeader = nullptr;
  FHeaderText = nullptr;
  FBackground = nullptr;
  FBackgroundSubImage = nullptr;
  FBackgroundStyleObject = nullptr;
  FIndicatorBrowseBitmap = nullptr;
  FIndicatorEditBitmap = nullptr;
}

// References are cleared before the base class frees the style objects they point into.
void TqvLayoutGrid::FreeStyle() {
  ClearStyleReferences();
  TqvScrollBox::FreeStyle();
}

void TqvLayoutGrid::ApplyStyle() {
  // No reference may point into a style that is gone: all are looked up anew.
  ClearStyleReferences();
  TqvScrollBox::ApplyStyle();
  DirtyClones = true;
  // The black brush is created once and kept across later style changes.
  if (!FBlackBrush) FBlackBrush.Create(TBrushKind::Solid, TAlphaColor(0xFF000000));
  // Selection and focus parts are remembered and hidden.
  if (auto* S = dynamic_cast<TControl*>(FindStyleResource(u"selection"))) {
    FSelection = S;
    S->SetVisible(false);
  }
  if (auto* F = dynamic_cast<TControl*>(FindStyleResource(u"focus"))) {
    FFocus = F;
    F->SetVisible(false);
  }
  // The content part's painting goes to DoContentPaint, and any paint handler it had is removed.
  if (auto* C = dynamic_cast<TControl*>(FindStyleResource(u"content"))) {
    C->OnPainting = [this](TObject* Sender, TCanvas* Canvas, const TRectF& ARect) {
      DoContentPaint(Sender, Canvas, ARect);
    };
    C->OnPaint = nullptr;
  }
  if (auto* H = dynamic_cast<THeader*>(FindStyleResource(u"header"))) {
    FHeader = H;
    H->SetVisible(false);
  }
  // Alternating-row and line fills are copied into the grid's own brushes, so they outlast the
  // style. When a part is missing, the previous fill stays.
  if (auto* B = dynamic_cast<TBrushObject*>(FindStyleResource(u"AlternatingRowBackground")))
    FOddFill->Assign(B->Brush());
  if (auto* B = dynamic_cast<TBrushObject*>(FindStyleResource(u"LineFill"))) FLineFill->Assign(B->Brush());
  // At most one background reference is kept, chosen by kind: sub-image, rectangle (whose fill
  // kind and colour are copied into a brush), or style object.
  TFmxObject* Back = FindStyleResource(u"background");
  if (auto* Sub = dynamic_cast<TSubImage*>(Back)) {
    FBackgroundSubImage = Sub;
    FBackground = nullptr;
    FBackgroundStyleObject = nullptr;
    FBackgroundBrush.Reset();
  } else if (auto* R = dynamic_cast<TRectangle*>(Back)) {
    FBackground = R;
    FBackgroundSubImage = nullptr;
    FBackgroundStyleObject = nullptr;
    FBackgroundBrush.Create(R->Fill()->Kind(), R->Fill()->Color());
  } else if (auto* SO = dynamic_cast<TStyleObject*>(Back)) {
    FBackgroundStyleObject = SO;
    FBackground = nullptr;
    FBackgroundSubImage = nullptr;
    FBackgroundBrush.Reset();
  } else if (!Back) {
    FBackground = nullptr;
    FBackgroundSubImage = nullptr;
    FBackgroundStyleObject = nullptr;
    FBackgroundBrush.Reset();
  }
  // The header item style's text part gives the indicator colour, so the icon is recoloured as
  // soon as that part is found.
  if (TFmxObject* HeaderItem = qvGetStyle(Scene(), u"headeritemstyle")) {
    FHeaderText = HeaderItem->FindStyleResource(u"text");
    UpdateIconColors();
  }
  FStyleApplied = true;
  Invalidate();
  GetIcons();
}

// Rebuilds the indicator icon from the extra style. The old clone is detached and freed, then the
// browse part's icon is cloned, marked not stored and parented to the grid. Without an extra style
// nothing changes, not even the existing icon.
void TqvLayoutGrid::GetIcons() {
  TFmxObject* Style = qvGridExtraStyle(this, FExtraStyle);
  if (!Style) return;
  FIndicatorBrowseBitmap = qvIndicatorPart(Style, false);
  FIndicatorEditBitmap = qvIndicatorPart(Style, true);
  if (ImageForIndicator) {
    ImageForIndicator->SetParent(nullptr);
    FreeAndNil(ImageForIndicator);
  }
  if (TControl* Icon = qvPartIcon(FIndicatorBrowseBitmap)) {
    ImageForIndicator = dynamic_cast<TControl*>(Icon->Clone(this));
    if (ImageForIndicator) {
      ImageForIndicator->SetStored(false);
      ImageForIndicator->SetParent(this);
    }
  }
}

// The header text colour is used only under the default lookup (empty or "gridstyle"). Any other
// lookup, or a text part that is not a TText, gives opaque black.
TAlphaColor TqvLayoutGrid::GetEffectiveIndicatorColor() const {
  auto* T = dynamic_cast<TText*>(FHeaderText);
  if (!T || (!StyleLookup().empty() && StyleLookup() != u"gridstyle")) return TAlphaColor(0xFF000000);
  return T->Color();
}

// Only a shape icon takes the colour, through its fill.
void TqvLayoutGrid::UpdateIconColors() {
  if (auto* Shape = dynamic_cast<TShape*>(ImageForIndicator.Get()))
    Shape->Fill()->SetColor(GetEffectiveIndicatorColor());
}

// Places the panel, then shows the icon only outside a scroll, when the current record is in view.
void TqvLayoutGrid::UpdateSelection(bool) {
  UpdatePanelBounds();
  if (!ImageForIndicator) return;
  if (!IsIndicatorShowing() || !IsDataActive()) {
    ImageForIndicator->SetVisible(false);
    return;
  }
  ImageForIndicator->SetVisible(!ScrollingActive && RecInView(OneBasedRecNo()));
  UpdateIconColors();
  // Centres the icon on the active row's indicator cell, less the line offset. For example, a cell
  // from 10 to 30, a 8-pixel icon and line offset 1 give top 20 - 4 - 1 = 15.
  TRectF IR = GetIndicatorBounds(fRelativeActiveRow);
  ImageForIndicator->Position()->SetY(IR.Top + (IR.Bottom - IR.Top) / 2 - ImageForIndicator->Height() / 2 -
                                      GetLineOffset());
  ImageForIndicator->Position()->SetX(IR.Left + (IR.Right - IR.Left) / 2 - ImageForIndicator->Width() / 2 -
                                      GetLineOffset());
  // With more than one row the icon stands upright. With one row it turns 90 degrees unless the
  // source is editing; while editing, the angle is left as it was.
  if (GetRowCount() > 1) ImageForIndicator->SetRotationAngle(0);
  else if (!FSource || !FSource->Editing()) ImageForIndicator->SetRotationAngle(90.0f);
}

}  // namespace qv
