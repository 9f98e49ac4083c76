// Cell geometry of the layout grid: grid kinds, effective cell sizes, automatic counts, cell and
// indicator rectangles, the hit test and conversions to the scrolled content child.
//
// An effective cell size below one pixel means there is no cell: the hit test answers False and
// nothing divides by such a size. A horizontal grid of several rows and columns numbers its cells
// down each column and places cell (Col, Row) at (CW x Col, RH x Row), as the vertical one does.
#include <cmath>

#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "foundation/qvMemo.h"
#include "platform/rtl/Math.h"

namespace qv {

using namespace fmx;

namespace {
float RoundF(double V) { return static_cast<float>(Round(V)); }
float TruncF(double V) { return static_cast<float>(Trunc(V)); }
}  // namespace

bool TqvLayoutGrid::IsMultiGrid() const { return FColCount > 1 && FRowCount > 1; }

bool TqvLayoutGrid::IsVerticalGrid() const {
  if (IsMultiGrid()) return FOrientation == cgoVertical;
  return FRowCount > 1;
}

bool TqvLayoutGrid::IsIndicatorShowing() const { return !IsMultiGrid() && FOptions.Contains(cgoIndicator); }

float TqvLayoutGrid::GetEffectiveRowHeight() const {
  double H = FRowHeight == 0 ? Trunc(ClientHeight() / FRowCount) : FRowHeight;
  return TruncF(H);
}

float TqvLayoutGrid::GetEffectiveColWidth() const {
  double W = FColWidth == 0 ? static_cast<double>(ClientWidth()) / FColCount : FColWidth;
  return TruncF(W);
}

void TqvLayoutGrid::UpdateRowColCount() {
  if (FRowHeight > 10) FRowCount = qvMax(1, static_cast<int32_t>(Trunc((ClientHeight() - 2.0) / FRowHeight)));
  if (FColWidth > 10) FColCount = qvMax(1, static_cast<int32_t>(Trunc(ClientWidth() / static_cast<double>(FColWidth))));
}

TRectF TqvLayoutGrid::GetPanelBounds(int32_t Index, int32_t& Col, int32_t& Row,
                                     TqvPanelBoundsType PanelBoundsType) const {
  const bool Vertical = IsVerticalGrid();
  const bool Multi = IsMultiGrid();
  if (Vertical) {
    Col = Index % FColCount;
    Row = Index / FColCount;
  } else {
    Col = Index / FRowCount;
    Row = Index % FRowCount;
  }
  const double IndW = IsIndicatorShowing() ? static_cast<double>(FIndicatorWidth) : 0.0;
  TRectF R;
  if (!Multi && Vertical) {
    const double RH = Trunc(GetEffectiveRowHeight());
    R.Left = RoundF(IndW + 1.0);
    R.Top = RoundF(RH * Row);
    R.Right = RoundF(R.Left + ClientWidth() - IndW);
    R.Bottom = RoundF(R.Top + RH);
  } else if (!Multi) {
    const double CW = Trunc(GetEffectiveColWidth());
    R.Left = RoundF(CW * Col);
    R.Top = TruncF(IndW + 1.0);
    R.Right = RoundF(R.Left + CW);
    R.Bottom = RoundF(R.Top + ClientHeight() - IndW);
  } else {
    // Multi grids of either orientation: the cell sits where its column and row put it.
    const double RH = GetEffectiveRowHeight();
    const double CW = GetEffectiveColWidth();
    R.Left = RoundF(IndW + CW * Col);
    R.Top = RoundF(RH * Row);
    R.Right = RoundF(R.Left + CW);
    R.Bottom = RoundF(R.Top + RH);
  }
  switch (PanelBoundsType) {
    case pbtInsidePanel:
      if (FLineAttributes && FLineAttributes->DataRowLines()) R.Bottom -= 2 * GetLineOffset();
      if (FLineAttributes && FLineAttributes->DataColLines()) R.Right -= 2 * GetLineOffset();
      break;
    case pbtWholePanel:
      if (!Multi) {
        if (FRowCount < 2) R.Top = 0;
        else R.Left = 0;
      }
      break;
    case pbtWholeCellPanel:
      break;
  }
  return R;
}

TRectF TqvLayoutGrid::GetPanelPaintBounds(int32_t Index, int32_t& Col, int32_t& Row) const {
  return GetPanelBounds(Index, Col, Row, pbtWholePanel);
}

TRectF TqvLayoutGrid::GetPanelLineBounds(int32_t Index, int32_t& Col, int32_t& Row) const {
  return GetPanelBounds(Index, Col, Row, pbtWholeCellPanel);
}

TRectF TqvLayoutGrid::GetIndicatorBounds(int32_t Index) const {
  int32_t Col = 0, Row = 0;
  TRectF R = GetPanelBounds(Index, Col, Row, pbtWholePanel);
  if (IsVerticalGrid()) {
    R.Left = 0;
    R.Right = static_cast<float>(FIndicatorWidth);
  } else {
    R.Top = 0;
    R.Bottom = static_cast<float>(FIndicatorWidth);
  }
  return R;
}

float TqvLayoutGrid::GetLineOffset() const { return GetEffectiveLineThickness() / 2; }

TRectF TqvLayoutGrid::GetControlContentBounds(TStyledControl* Control) {
  // The margins of the part that holds the text (a memo edit's content memo adds its padding),
  // scaled like the cell bitmaps; a control without such a part uses its whole area.
  const float S = ScalePaintBitmap;
  TControl* Content = nullptr;
  TBounds* P = nullptr;
  if (auto* Memo = dynamic_cast<TqvMemoEdit*>(Control)) {
    Content = Memo->GetContentMemo();
    if (Content) P = Content->Padding();
  } else {
    Content = dynamic_cast<TControl*>(Control->FindStyleResource(u"content"));
  }
  TBounds* M = Content ? Content->Margins() : nullptr;
  auto Side = [&](float (TBounds::*Get)() const) { return (M ? (M->*Get)() : 0) + (P ? (P->*Get)() : 0); };
  return TRectF(S * Side(&TBounds::Left), S * Side(&TBounds::Top), Control->Width() - S * Side(&TBounds::Right),
                Control->Height() - S * Side(&TBounds::Bottom));
}

bool TqvLayoutGrid::GetRelativeRecNoFromPoint(const TPointF& P, int32_t& RelRecNo) const {
  RelRecNo = 0;
  if (P.Y < 0 || P.Y > ClientHeight() || P.X < 0 || P.X > ClientWidth()) return false;
  const float RH = GetEffectiveRowHeight();
  const float CW = GetEffectiveColWidth();
  if (RH < 1 || CW < 1) return false;  // no cell to hit
  const int32_t r = static_cast<int32_t>(Trunc(P.Y / RH));
  const int32_t c = static_cast<int32_t>(Trunc(P.X / CW));
  if (!IsMultiGrid()) RelRecNo = FColCount > 1 ? c : r;
  else if (IsVerticalGrid()) RelRecNo = r * FColCount + c;
  else RelRecNo = c * FRowCount + r;
  return true;
}

void TqvLayoutGrid::ConvertGridToContentPoint(float& X, float& Y) const {
  if (!Content()) return;
  X += Content()->Position()->X();
  Y += Content()->Position()->Y();
}

void TqvLayoutGrid::ConvertGridToContentRect(TRectF& R) const {
  if (!Content()) return;
  R.Offset(Content()->Position()->X(), Content()->Position()->Y());
}

void TqvLayoutGrid::ConvertAbsToContentPoint(float& X, float& Y) const {
  if (!Content()) return;
  TPointF P = Content()->AbsoluteToLocal(TPointF(X, Y));
  X = P.X;
  Y = P.Y;
}

void TqvLayoutGrid::InvalidateContentRect(const TRectF& R) {
  TRectF C = R;
  ConvertGridToContentRect(C);
  InvalidateRect(C);
}

}  // namespace qv
