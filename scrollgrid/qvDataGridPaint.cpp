// The data grid's painting: titles, the indicator column, the data cells with their colours and
// fonts (and a custom-draw handler's), the current row or cell, and the grid lines. Only the rows
// on screen are painted; each reads its record through the data link's window.
#include "scrollgrid/qvDataGrid.h"
#include "platform/data/ActiveRecordGuard.h"
#include "platform/ui/ObjectsExtra.h"
#include "scrollgrid/qvGridIndicator.h"

#include <algorithm>

namespace qv {

using namespace fmx;

namespace {
constexpr TAlphaColor TitleBack = 0xFFF0F0F0;
constexpr TAlphaColor TitleLine = 0xFFB0B0B0;
constexpr TAlphaColor CellBack = 0xFFFFFFFF;
constexpr TAlphaColor SelectedText = 0xFFFFFFFF;
constexpr TAlphaColor MultiSelectBack = 0xFFCCE4FF;
constexpr TAlphaColor IndicatorColor = 0xFF404040;
constexpr float TextIndent = 3;
}  // namespace

void TqvDataGrid::PaintToCanvas(TCanvas* Canvas, int32_t Value) {
  if (!Canvas) return;
  TGridDrawInfo DI;
  CalcDrawInfo(DI);
  Canvas->Fill()->SetKind(TBrushKind::Solid);
  Canvas->Fill()->SetColor(CellBack);
  Canvas->FillRect(TRectF(0, 0, DI.Horz.GridExtent, DI.Vert.GridExtent), 1);

  const int32_t LastCol = std::min(ColCount() - 1, DI.Horz.LastFullVisibleCell + 1);
  const int32_t LastRow = std::min(RowCount() - 1, DI.Vert.LastFullVisibleCell + 1);
  const bool Focused = IsFocused() || FOptions.Contains(TqvDataGridOption::dgoAlwaysShowSelection);
  const bool RowSel = FOptions.Contains(TqvDataGridOption::dgoRowSelect);
  auto PaintCell = [&](int32_t C, int32_t R) {
    const TRectF Rect = CellRect(C, R);
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    TGridDrawState State;
    if (C < FixedCols() || R < FixedRows()) State += TGridDrawStateItem::gdFixed;
    if (R == Row() && (C == Col() || RowSel) && !State.Contains(TGridDrawStateItem::gdFixed)) {
      State += TGridDrawStateItem::gdSelected;
      if (RowSel) State += TGridDrawStateItem::gdRowSelected;
      if (Focused) State += TGridDrawStateItem::gdFocused;
    }
    DrawCell(C, R, Rect, State, Canvas);
  };
  auto Rows = [&](const std::function<void(int32_t)>& Fn) {
    for (int32_t R = 0; R < FixedRows(); ++R) Fn(R);
    for (int32_t R = TopRow(); R <= LastRow; ++R) Fn(R);
  };
  Rows([&](int32_t R) {
    for (int32_t C = 0; C < FixedCols(); ++C) PaintCell(C, R);
    for (int32_t C = LeftCol(); C <= LastCol; ++C) PaintCell(C, R);
  });

  // Lines: the header's always, the data's as the line attributes ask.
  const float Right = std::min(DI.Horz.GridBoundary, DI.Horz.GridExtent);
  const float Bottom = std::min(DI.Vert.GridBoundary, DI.Vert.GridExtent);
  const int32_t DataRows = WindowCount();
  Canvas->Stroke()->SetKind(TBrushKind::Solid);
  Canvas->Stroke()->SetThickness(1);
  Rows([&](int32_t R) {
    const TRectF Rect = BoxRect(FixedCols() > 0 ? 0 : LeftCol(), R, LastCol, R);
    if (Rect.Height() <= 0) return;
    const bool Fixed = R < FixedRows();
    if (!Fixed && (!FLineAttributes->DataRowLines() || DbRow(R) >= DataRows)) return;
    Canvas->Stroke()->SetColor(Fixed ? TitleLine : FLineAttributes->LineColor());
    const float Y = Rect.Bottom + 0.5f;
    Canvas->DrawLine(TPointF(0, Y), TPointF(Right, Y), 1);
  });
  auto ColLine = [&](int32_t C) {
    const TRectF Rect = BoxRect(C, 0, C, FixedRows());
    if (Rect.Width() <= 0) return;
    const bool Fixed = C < FixedCols();
    const float X = Rect.Right + 0.5f;
    if (FixedRows() > 0) {
      const TRectF T = CellRect(C, 0);
      Canvas->Stroke()->SetColor(TitleLine);
      Canvas->DrawLine(TPointF(X, 0), TPointF(X, T.Bottom + 0.5f), 1);
    }
    if (!Fixed && !FLineAttributes->DataColLines()) return;
    Canvas->Stroke()->SetColor(Fixed ? TitleLine : FLineAttributes->LineColor());
    const float Top = FixedRows() > 0 ? CellRect(C, 0).Bottom + 0.5f : 0.0f;
    Canvas->DrawLine(TPointF(X, Top), TPointF(X, Bottom), 1);
  };
  for (int32_t C = 0; C < FixedCols(); ++C) ColLine(C);
  for (int32_t C = LeftCol(); C <= LastCol; ++C) ColLine(C);
}

void TqvDataGrid::DrawCell(int32_t ACol, int32_t ARow, const TRectF& ARect, TGridDrawState AState, TCanvas* Canvas) {
  if (ARow < FixedRows()) {
    DrawTitleCell(Canvas, ACol < FixedCols() ? nullptr : ColumnOfGridCol(ACol), ARect);
    return;
  }
  if (ACol < FixedCols()) {
    DrawIndicatorCell(Canvas, ARow, ARect);
    return;
  }
  DrawDataCell(Canvas, ColumnOfGridCol(ACol), DbRow(ARow), ARect, AState);
}

void TqvDataGrid::ApplyCellFont(TCanvas* Canvas, TqvGridColumn* Column, bool Title, const TqvCustomDrawAttributes* A) {
  Canvas->Font()->Assign(Title ? FTitleFont : Font());
  if (!A) return;
  if (!A->FontFamily.empty()) Canvas->Font()->SetFamily(A->FontFamily);
  if (A->FontSize > 0) Canvas->Font()->SetSize(A->FontSize);
  if (!A->FontStyle.IsEmpty()) Canvas->Font()->SetStyle(A->FontStyle);
}

void TqvDataGrid::DrawTitleCell(TCanvas* Canvas, TqvGridColumn* Column, const TRectF& R) {
  Canvas->Fill()->SetColor(TitleBack);
  Canvas->FillRect(R, 1);
  if (!Column) return;
  ApplyCellFont(Canvas, Column, true, nullptr);
  Canvas->Fill()->SetColor(FontColor());
  TRectF T = R;
  T.Inflate(-TextIndent, 0);
  const String Title = Column->Title().empty() ? Column->FieldName() : Column->Title();
  Canvas->FillText(T, Title, false, 1, {}, FTitleAlign, TTextAlign::Center);
}

void TqvDataGrid::DrawIndicatorCell(TCanvas* Canvas, int32_t ARow, const TRectF& R) {
  Canvas->Fill()->SetColor(TitleBack);
  Canvas->FillRect(R, 1);
  if (ARow != Row() || WindowCount() == 0) return;
  const float CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
  TPathData P;
  if (!FConnection->Editing()) {
    // A small arrow pointing at the current record.
    P.MoveTo(TPointF(CX - 3, CY - 5));
    P.LineTo(TPointF(CX + 3, CY));
    P.LineTo(TPointF(CX - 3, CY + 5));
    P.ClosePath();
  } else if (TControl* Icon = qvPartIcon(qvIndicatorPart(qvGridExtraStyle(this, FExtraStyle), true))) {
    // The edit icon the layout grid shows, at its size, in the middle of the cell: an outline in
    // the indicator's colour, any other icon as its style paints it.
    auto* Outline = dynamic_cast<TPath*>(Icon);
    if (!Outline) {
      const float W = Icon->Width(), H = Icon->Height();
      Icon->PaintTo(Canvas, TRectF(CX - W / 2, CY - H / 2, CX + W / 2, CY + H / 2));
      return;
    }
    P.Assign(Outline->GetPaintPath());
    const TRectF B = P.GetBounds();
    P.Translate(CX - (B.Left + B.Right) / 2, CY - (B.Top + B.Bottom) / 2);
  } else {
    // Without the style's icon: a text caret, 6 wide and 13 high.
    P.AddRectangle(TRectF(CX - 3, CY - 6.5f, CX + 3, CY - 5.5f));
    P.AddRectangle(TRectF(CX - 0.5f, CY - 5.5f, CX + 0.5f, CY + 5.5f));
    P.AddRectangle(TRectF(CX - 3, CY + 5.5f, CX + 3, CY + 6.5f));
  }
  Canvas->Fill()->SetColor(IndicatorColor);
  Canvas->FillPath(&P, 1);
}

void TqvDataGrid::DrawDataCell(TCanvas* Canvas, TqvGridColumn* Column, int32_t ARow, const TRectF& R,
                               TGridDrawState AState) {
  const bool HasRecord = ARow >= 0 && ARow < WindowCount();
  const bool DataSetRows = FDataLink->Active();
  // The colours: the column's, alternating rows, selected rows, the current cell, then a
  // custom-draw handler's.
  TAlphaColor Back = Column && Column->Color() != 0 ? Column->Color() : CellBack;
  if (HasRecord && ARow % 2 == 1 && AlternatingBrush()) {
    Canvas->Fill()->SetColor(Back);
    Canvas->FillRect(R, 1);
    Back = 0;
    Canvas->FillRect(R, 1, AlternatingBrush());
  }
  TAlphaColor Text = FontColor();
  bool Selected = false;
  if (HasRecord && DataSetRows && FOptions.Contains(TqvDataGridOption::dgoMultiSelect) &&
      FSelectedRows->GetCount() > 0) {
    const TActiveRecordGuard AtRow(FDataLink, ARow);
    Selected = FSelectedRows->CurrentRowSelected();
  }
  TqvCustomDrawAttributes* A = nullptr;
  if (HasRecord && Column && OnCustomDrawCell) {
    // The handler reads the cell's record through the fields (over an object bind source the
    // data link is inactive and the guard changes nothing).
    const TActiveRecordGuard AtRow(FDataLink, ARow);
    A = PerformCustomDrawForCell(Column, ARow, Canvas);
    if (A->BackColor != 0) Back = A->BackColor;
    if (A->FontColor != 0) Text = A->FontColor;
  }
  // Selected rows and the current cell show over the handler's colours.
  if (Selected) Back = MultiSelectBack;
  if (HasRecord && AState.Contains(TGridDrawStateItem::gdSelected) && AState.Contains(TGridDrawStateItem::gdFocused)) {
    Back = FSelectionColor;
    Text = SelectedText;
  }
  if (Back != 0) {
    Canvas->Fill()->SetColor(Back);
    Canvas->FillRect(R, 1);
  }
  if (!HasRecord || !Column) return;
  // The current cell's own control (a check box, say) shows the value there: it is shown once.
  if (Column == ColumnOfGridCol(Col()) && Column->ControlType() == gdctCustomControl && Column->CustomControl() &&
      ARow == DbRow(Row()))
    return;
  const String S = GetDisplayText(FColumns->IndexOf(Column), ARow);
  if (S.empty()) return;
  ApplyCellFont(Canvas, Column, false, A);
  Canvas->Fill()->SetColor(Text);
  TRectF T = R;
  const float Pad = static_cast<float>(GetRowPadding());
  T.Inflate(-TextIndent, -Pad);
  Canvas->FillText(T, S, Column->WordWrap(), 1, {}, Column->GetTextAlign(), TTextAlign::Center);
}

}  // namespace qv
