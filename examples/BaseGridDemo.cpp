// The base grid in the demo: a small concrete grid that draws each cell with its coordinates
// (header cells grey, the selection blue, the current cell framed), scrolled by keys and sized by
// a drag on a header line, then painted to basegrid.png.
#include <filesystem>
#include <iostream>
#include <map>

#include "DemoRegistry.h"
#include "platform/rtl/ClassReg.h"
#include "scrollgrid/qvBaseGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"

using namespace fmx;

namespace {

// TCoordGrid paints itself: PaintToCanvas picks the cells to draw, DrawCell paints each one from
// its draw state, and SetEditText records the editor's committed text in Texts, which DrawCell
// then shows instead of the coordinates. The using declarations bring these base members into this
// class so that the render functions below can call them.
class TCoordGrid : public qv::TqvCustomBaseGrid {
  QV_CLASS(TCoordGrid, qv::TqvCustomBaseGrid)
  using TqvCustomBaseGrid::Selection;
  using TqvCustomBaseGrid::SetColCount;
  using TqvCustomBaseGrid::SetOptions;
  using TqvCustomBaseGrid::SetRowCount;
  using TqvCustomBaseGrid::TqvCustomBaseGrid;

  // Texts committed by the in-place editor, by cell.
  std::map<std::pair<int32_t, int32_t>, String> Texts;

 protected:
  // Fills D with CalcDrawInfo, then draws row by row and, within each row, column by column. The
  // integer parameter is ignored.
  void PaintToCanvas(TCanvas* Canvas, int32_t) override {
    qv::TGridDrawInfo D;
    CalcDrawInfo(D);
    // Lists the fixed indices first, then the scrolled ones from FirstGridCell to one past
    // LastFullVisibleCell, so a partly shown last cell is painted too, capped at GridCellCount.
    // Example: 1 fixed, first 21, last full 28, count 60 gives 0, 21..29.
    auto Cells = [](const qv::TGridAxisDrawInfo& Axis) {
      std::vector<int32_t> R;
      for (int32_t I = 0; I < Axis.FixedCellCount; ++I) R.push_back(I);
      for (int32_t I = Axis.FirstGridCell; I <= Axis.LastFullVisibleCell + 1 && I < Axis.GridCellCount; ++I)
        R.push_back(I);
      return R;
    };
    // The selection is read once and reused for every cell in the loop.
    TRect Sel = Selection();
    for (int32_t Y : Cells(D.Vert))
      for (int32_t X : Cells(D.Horz)) {
        TRectF R = CellRect(X, Y);
        // A cell whose CellRect is empty is skipped and draws nothing.
        if (R.IsEmpty()) continue;
        qv::TGridDrawState S;
        // Fixed wins over selected, so a header cell never gets the selection colour. Focus is
        // tested separately and can be added to either.
        if (X < FixedCols() || Y < FixedRows()) S.Include(qv::TGridDrawStateItem::gdFixed);
        else if (qv::PointInGridRect(X, Y, Sel)) S.Include(qv::TGridDrawStateItem::gdSelected);
        if (X == Col() && Y == Row()) S.Include(qv::TGridDrawStateItem::gdFocused);
        DrawCell(X, Y, R, S, Canvas);
      }
  }

  // Fills the background by state, draws the right and bottom grid lines, frames the focused cell,
  // then writes the text centred.
  void DrawCell(int32_t ACol, int32_t ARow, const TRectF& ARect, qv::TGridDrawState AState, TCanvas* Canvas) override {
    bool Fixed = AState.Contains(qv::TGridDrawStateItem::gdFixed);
    Canvas->Fill()->SetKind(TBrushKind::Solid);
    Canvas->Fill()->SetColor(Fixed                                                 ? 0xFFDDE3EA
                             : AState.Contains(qv::TGridDrawStateItem::gdSelected) ? 0xFFC6DDF7
                                                                                   : TAlphaColors::White);
    Canvas->FillRect(ARect, 1);
    TStrokeBrush Line(TBrushKind::Solid, 0xFFB8C2CC);
    // The lines sit half a pixel past the right and bottom edges. Each cell draws only these two,
    // so a neighbour's lines close its left and top sides.
    float LX = ARect.Right + 0.5f, LY = ARect.Bottom + 0.5f;
    Canvas->DrawLine({LX, ARect.Top}, {LX, LY}, 1, &Line);
    Canvas->DrawLine({ARect.Left, LY}, {LX, LY}, 1, &Line);
    if (AState.Contains(qv::TGridDrawStateItem::gdFocused)) {
      TStrokeBrush Focus(TBrushKind::Solid, 0xFF1E64C8);
      Focus.SetThickness(2);
      TRectF F = ARect;
      // Shrinking by one pixel on each side keeps the 2-pixel focus frame inside the cell.
      F.Inflate(-1, -1);
      Canvas->DrawRect(F, 0, 0, AllCorners, 1, &Focus);
    }
    Canvas->Fill()->SetColor(Fixed ? 0xFF44505C : 0xFF202830);
    // Row 0 gives "Col N"; the other fixed cells, in fixed columns, give "Row N". Example: (3,0)
    // gives "Col 3", (0,5) gives "Row 5", and a scrolled cell (4,7) gives "4,7".
    String Text = Fixed ? (ARow == 0 ? S("Col " + std::to_string(ACol)) : S("Row " + std::to_string(ARow)))
                        : S(std::to_string(ACol) + "," + std::to_string(ARow));
    if (ACol == 0 && ARow == 0) Text.clear();
    // Committed text replaces the default, in fixed cells as well.
    if (auto It = Texts.find({ACol, ARow}); It != Texts.end()) Text = It->second;
    Canvas->FillText(ARect, Text, false, 1, {}, TTextAlign::Center);
  }

  void UpdateSelection(bool) override {}
  // Called on each commit; repeated commits to a cell overwrite its entry, so Texts.size() counts
  // distinct cells.
  void SetEditText(int32_t ACol, int32_t ARow, const String& Value) override { Texts[{ACol, ARow}] = Value; }
};

QV_REGISTER_CLASS_NOPROPS(TCoordGrid)

// Builds the form, moves around the grid as a user would and paints it to <OutDir>/basegrid.png.
bool RenderBaseGridDemo(const std::filesystem::path& OutDir) {
  // The header, title and grid are created with Form as owner; Form->Free at the end is the only
  // release here.
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 420, 300);
  auto* Header = Create<TRectangle>(Form);
  Header->SetParent(Form);
  Header->SetAlign(TAlignLayout::Top);
  Header->SetHeight(40);
  Header->Fill()->SetColor(TAlphaColors::Steelblue);
  Header->Stroke()->SetKind(TBrushKind::None);
  auto* Title = Create<TText>(Header);
  Title->SetParent(Header);
  Title->SetAlign(TAlignLayout::Client);
  Title->SetText(u"Base grid: keys, range selection, column sizing");
  Title->Font()->SetSize(14);
  Title->SetColor(TAlphaColors::White);

  auto* Grid = Create<TCoordGrid>(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(16, 52, 388, 232);
  Grid->SetStyleLookup(u"gridstyle");
  Grid->ApplyStyleLookup();
  Grid->SetColCount(12);
  Grid->SetRowCount(60);
  // goRangeSelect lets Shift with the arrow keys extend the selection; goColSizing allows the
  // header-line drag below.
  Grid->SetOptions({qv::TGridOption::goFixedVertLine, qv::TGridOption::goFixedHorzLine, qv::TGridOption::goVertLine,
                    qv::TGridOption::goHorzLine, qv::TGridOption::goRangeSelect, qv::TGridOption::goColSizing});
  Form->SetFocused(Grid);

  // Widen column 1 by dragging its header line 30 pixels to the right.
  Grid->MouseDown(mbLeft, {ssLeft}, 129, 10);
  // The drag stays at y 10, inside the header row, and ends 30 pixels to the right of where it
  // started.
  Grid->MouseMove({ssLeft}, 159, 10);
  Grid->MouseUp(mbLeft, {}, 159, 10);
  // Page down twice, two columns right, then extend the selection with Shift.
  Word Key = vkNext;
  // KeyDown takes Key and Ch by reference, so Key is set again before each call.
  Char Ch = 0;
  for (int I = 0; I < 2; ++I) {
    Key = vkNext;
    Grid->KeyDown(Key, Ch, {});
  }
  for (int I = 0; I < 2; ++I) {
    Key = vkRight;
    Grid->KeyDown(Key, Ch, {});
  }
  // With Shift the current cell moves two rows down and one column right while the anchor stays,
  // so the selection grows to two columns.
  for (Word K : {vkDown, vkDown, vkRight}) {
    Key = K;
    Grid->KeyDown(Key, Ch, {ssShift});
  }

  TBitmap Picture;
  Form->PaintTo(&Picture);
  std::filesystem::path Out = OutDir / "basegrid.png";
  Picture.SaveToFile(S(Out.string()));
  TRect Sel = Grid->Selection();
  std::cout << "rendered the base grid -> " << Out.string() << " (selection " << Sel.Left << "," << Sel.Top << " .. "
            << Sel.Right << "," << Sel.Bottom << ")\n";
  // True when two page-downs took the selection's top past row 10 and Shift+Right left it wider
  // than one column.
  bool Moved = Sel.Top > 10 && Sel.Right > Sel.Left;
  Form->Free();
  return Moved;
}

// Edits cells in place: F2 opens the editor over the current cell, typed text goes into it, Down
// commits it to the cell and the editor follows (it is always shown); painted to
// <OutDir>/basegridedit.png.
bool RenderBaseGridEditDemo(const std::filesystem::path& OutDir) {
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 360, 200);
  auto* Grid = Create<TCoordGrid>(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(12, 12, 336, 176);
  Grid->SetStyleLookup(u"gridstyle");
  Grid->ApplyStyleLookup();
  Grid->SetColCount(5);
  Grid->SetRowCount(8);
  Grid->SetFocus();
  auto Press = [](TControl* C, Word Key, Char Ch = 0) { C->KeyDown(Key, Ch, {}); };
  // Moves one column right before the editing options are switched on.
  Press(Grid, vkRight);
  // goEditing lets F2 open the editor; goAlwaysShowEditor keeps it shown after the current cell
  // moves.
  Grid->SetOptions({qv::TGridOption::goFixedVertLine, qv::TGridOption::goFixedHorzLine, qv::TGridOption::goVertLine,
                    qv::TGridOption::goHorzLine, qv::TGridOption::goEditing, qv::TGridOption::goAlwaysShowEditor});
  Press(Grid, vkF2);
  qv::TInplaceEdit* Editor = Grid->InplaceEditor();
  // With no editor there is nothing to type into, so the form is freed and the demo fails.
  if (!Editor) {
    Form->Free();
    return false;
  }
  // Each character goes to the editor as a KeyDown with Key 0 and Ch set, as typed text arrives.
  for (char C : std::string("Oslo")) Press(Editor, 0, static_cast<Char>(C));
  // Down commits "Oslo" through SetEditText and moves one row; the editor follows to the new cell.
  Press(Editor, vkDown);
  for (char C : std::string("Bergen")) Press(Editor, 0, static_cast<Char>(C));
  Press(Editor, vkDown);
  // "Troms" is typed but never committed, so only two cells reach Texts.
  for (char C : std::string("Troms")) Press(Editor, 0, static_cast<Char>(C));

  TBitmap Picture;
  Form->PaintTo(&Picture);
  std::filesystem::path Out = OutDir / "basegridedit.png";
  Picture.SaveToFile(S(Out.string()));
  std::cout << "rendered the base grid's editor -> " << Out.string() << " (" << Grid->Texts.size()
            << " cells committed, editing " << StringToUtf8(Editor->Text()) << ")\n";
  // Passes only with exactly two committed cells and the editor still visible.
  bool Committed = Grid->Texts.size() == 2 && Editor->Visible();
  Form->Free();
  return Committed;
}

}  // namespace

QV_DEMO_SCENE("basegrid", RenderBaseGridDemo);
QV_DEMO_SCENE("basegridedit", RenderBaseGridEditDemo);
