// Painting the data grid's cells: an error raised while a cell is painted reaches the paint and
// leaves the data set's current record where it was; the indicator shows the record's state.
#include "DataGridTest.h"
#include "platform/bind/BindLinks.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Graphics.h"

using namespace fmx;
using namespace qv;
using namespace datagridtest;

namespace {

class DataGridPaint : public DataGridFixture {
 protected:
  DataGridPaint() { Records = 10; }
  void SetUp() override {
    DataGridFixture::SetUp();
    Grid = Create<TqvDataGrid>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 300);
    Grid->SetDataSource(Source);
    Grid->ApplyStyleLookup();
    NameEdit = Create<TEdit>(Form);
    NameEdit->SetParent(Form);
    NameEdit->SetBounds(0, 310, 150, 26);
    auto* L = Create<TLinkControlToField>(Create<TBindingsList>(Form));
    L->SetDataSource(Source);
    L->SetFieldName(u"Name");
    L->SetControl(NameEdit);
    L->SetActive(true);
  }
  // Types Text over the edit's whole text and commits it with Return.
  void Type(const String& Text) {
    NameEdit->SelectAll();
    for (Char Ch : Text) {
      Word Key = 0;
      NameEdit->KeyDown(Key, Ch, {});
    }
    Word Return = vkReturn;
    Char None = 0;
    NameEdit->KeyDown(Return, None, {});
  }
  String NameOf(int RecNo) {
    const TBookmark Here = Data->GetBookmark();
    Data->SetRecNo(RecNo);
    const String N = Data->FieldByName(u"Name")->AsString();
    Data->GotoBookmark(Here);
    return N;
  }
  TqvDataGrid* Grid = nullptr;
  TEdit* NameEdit = nullptr;
};

TEST_F(DataGridPaint, AnErrorWhileACellIsPaintedLeavesTheCurrentRecordWhereItWas) {
  Grid->OnCustomDrawCell = [](TObject*, TqvGridColumn*, int32_t ARow, TqvCustomDrawAttributes*) {
    if (ARow == 3) throw Exception(u"no colours for row 3");
  };
  TBitmap Picture;
  EXPECT_THROW(Form->PaintTo(&Picture), Exception);
  Grid->OnCustomDrawCell = nullptr;
  EXPECT_EQ(Data->RecNo(), 1);
  EXPECT_EQ(Data->FieldByName(u"ID")->AsInteger(), 1);
  EXPECT_EQ(NameEdit->Text(), u"Item 1");
  Type(u"Typed");
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(NameOf(1), u"Typed");
  EXPECT_EQ(NameOf(4), u"Item 4");
}

// The current cell's own control shows the value there: the grid draws no text beneath it, so
// the cell looks the same whatever its record holds (the control here paints nothing itself).
TEST_F(DataGridPaint, TheCurrentCellsControlShowsItsValueOnce) {
  auto* Own = Create<TStyledControl>(Form);
  Grid->ColumnByName(u"Name")->SetCustomControl(Own);
  while (Peer(Grid)->Col() < Grid->ColumnByName(u"Name")->Index() + 1) {
    Word Key = vkRight;
    Char None = 0;
    Grid->KeyDown(Key, None, {});
  }
  auto CellPixels = [&] {
    TBitmap Picture;
    Form->PaintTo(&Picture);
    const TRectF R = Grid->CellRect(Peer(Grid)->Col(), Peer(Grid)->Row());
    std::vector<TAlphaColor> Pixels;
    for (int Y = static_cast<int>(R.Top) + 2; Y < static_cast<int>(R.Bottom) - 2; ++Y)
      for (int X = static_cast<int>(R.Left) + 2; X < static_cast<int>(R.Right) - 2; ++X)
        Pixels.push_back(Picture.GetPixel(X, Y));
    return Pixels;
  };
  const std::vector<TAlphaColor> Before = CellPixels();
  ASSERT_EQ(Grid->CurrentCellControl(), Own);
  ASSERT_FALSE(Before.empty());
  Data->Edit();
  Data->FieldByName(u"Name")->SetAsString(u"WWWWWWWW");
  Data->Post();
  const std::vector<TAlphaColor> After = CellPixels();
  EXPECT_EQ(After, Before);
  // Without the control the cell shows its text.
  Grid->ColumnByName(u"Name")->SetCustomControl(nullptr);
  EXPECT_NE(CellPixels(), Before);
  EXPECT_EQ(Grid->CurrentCellControl(), nullptr);
}

// The current row's indicator shows an arrow in browse and the edit icon (here the grid's own
// caret: this program registers no style resource) while the record is edited or inserted.
TEST_F(DataGridPaint, TheIndicatorShowsARecordBeingEditedOrInserted) {
  ASSERT_EQ(Peer(Grid)->FixedCols(), 1);
  auto IndicatorPixels = [&] {
    TBitmap Picture;
    Form->PaintTo(&Picture);
    const TRectF R = Grid->CellRect(0, Peer(Grid)->Row());
    std::vector<TAlphaColor> Pixels;
    for (int Y = static_cast<int>(R.Top); Y < static_cast<int>(R.Bottom); ++Y)
      for (int X = static_cast<int>(R.Left); X < static_cast<int>(R.Right); ++X)
        Pixels.push_back(Picture.GetPixel(X, Y));
    return Pixels;
  };
  Data->SetRecNo(3);
  const std::vector<TAlphaColor> Browse = IndicatorPixels();
  ASSERT_FALSE(Browse.empty());
  Data->Edit();
  const std::vector<TAlphaColor> Editing = IndicatorPixels();
  EXPECT_NE(Editing, Browse);
  Data->Cancel();
  EXPECT_EQ(IndicatorPixels(), Browse);
  Data->Insert();
  EXPECT_EQ(IndicatorPixels(), Editing);
  Data->Cancel();
  EXPECT_EQ(Data->RecNo(), 3);
  EXPECT_EQ(IndicatorPixels(), Browse);
}

}  // namespace
