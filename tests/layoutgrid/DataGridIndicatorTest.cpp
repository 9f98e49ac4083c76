// The data grid's indicator beside a layout grid: while the record is edited both show the edit
// icon of the same style, the one the form's style book gives.
#include "LayoutGridTest.h"
#include "platform/ui/Styles.h"
#include "scrollgrid/qvDataGrid.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

// Reaches the data grid's current row.
class TGridRows : public TqvDataGrid {
 public:
  using TqvDataGrid::Row;
};

class DataGridIndicator : public LayoutGridTest {
 protected:
  // A style book whose edit icon is an 8 x 8 square outline, unlike any built-in icon.
  void UseSquareEditIcon() {
    auto* Book = Create<TStyleBook>(Form);
    Book->LoadFromText(
        S("object TStyleContainer\n"
          "  object TLayout\n"
          "    StyleName = 'qvdatagridextrastyle'\n"
          "    object TLayout\n"
          "      StyleName = 'indicatorbrowse'\n"
          "    end\n"
          "    object TLayout\n"
          "      StyleName = 'indicatoredit'\n"
          "      object TPath\n"
          "        Data.Path = 'M 0,0 L 1,0 L 1,1 L 0,1 Z'\n"
          "        Width = 8\n"
          "        Height = 8\n"
          "      end\n"
          "    end\n"
          "  end\n"
          "end\n"));
    Form->SetStyleBook(Book);
  }
  // Pixels of the data grid's indicator cell painted in the indicator's colour.
  int IndicatorInk(TqvDataGrid* Grid) {
    TBitmap Picture;
    Form->PaintTo(&Picture);
    const TRectF R = Grid->CellRect(0, static_cast<TGridRows*>(Grid)->Row());
    int Ink = 0;
    for (int Y = static_cast<int>(R.Top); Y < static_cast<int>(R.Bottom); ++Y)
      for (int X = static_cast<int>(R.Left); X < static_cast<int>(R.Right); ++X)
        Ink += Picture.GetPixel(X, Y) == TAlphaColor(0xFF404040);
    return Ink;
  }
};

TEST_F(DataGridIndicator, EditingShowsTheStylesEditIconInBothGrids) {
  UseSquareEditIcon();
  NewData(5);
  auto* Layout = NewGrid(300, 300);
  Layout->SetBounds(320, 0, 300, 300);
  Layout->SetBindSource(Source);
  auto* Grid = Create<TqvDataGrid>(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(0, 0, 300, 200);
  Grid->SetDataSource(Source);
  Grid->ApplyStyleLookup();
  const int Browse = IndicatorInk(Grid);
  EXPECT_GT(Browse, 0);
  EXPECT_LT(Browse, 36);  // the arrow is smaller than the square
  Data->Edit();
  ASSERT_NE(Peer(Layout).ImageForIndicator(), nullptr);
  EXPECT_FLOAT_EQ(Peer(Layout).ImageForIndicator()->Width(), 8);
  EXPECT_GE(IndicatorInk(Grid), 36);  // at least the square's inner 6 x 6 pixels
  Data->Cancel();
  EXPECT_EQ(IndicatorInk(Grid), Browse);
}

}  // namespace
