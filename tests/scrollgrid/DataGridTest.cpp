// The data grid over an in-memory data set: default columns, values by field and by column, the
// record window on screen and the current row, moving with the keys, the mouse, the wheel and the
// vertical bar, the row walk, painting of the current cell, and columns in form files.
#include "DataGridTest.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/Filer.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Graphics.h"

using namespace fmx;
using namespace qv;
using namespace datagridtest;

namespace {

class DataGrid : public DataGridFixture {
 protected:
  void SetUp() override {
    DataGridFixture::SetUp();
    Grid = Create<TqvDataGrid>(Form);
    Grid->SetName(u"Grid1");
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDataSource(Source);
    Grid->ApplyStyleLookup();
  }
  // The ID of the current record and the grid row it shows on.
  int CurrentId() const { return Data->FieldByName(u"ID")->AsInteger(); }
  void Key(Word K, TShiftState Shift = {}) {
    Char Ch = 0;
    Grid->KeyDown(K, Ch, Shift);
  }
  // The centre of the cell at grid column C and row R.
  TPointF CellCentre(int C, int R) {
    TRectF Rect = Grid->CellRect(C, R);
    return TPointF((Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2);
  }
  // The row of the current record agrees with the data link's window.
  void ExpectRowFollowsData() {
    EXPECT_EQ(Peer(Grid)->Row(), Peer(Grid)->FixedRows() + Grid->DataLink()->ActiveRecord());
    EXPECT_EQ(Grid->GetValue(u"ID", Grid->GetSelectedDataRow()).AsType<int32_t>(), CurrentId());
  }
  TqvDataGrid* Grid = nullptr;
};

TEST_F(DataGrid, ShowsTheFieldsAsColumnsAndARowPerVisibleRecord) {
  ASSERT_EQ(Grid->GetColumnCount(), 4);
  EXPECT_EQ(Grid->Columns()->GetColumn(1)->FieldName(), u"Name");
  EXPECT_FALSE(Grid->Columns()->GetColumn(1)->IsStored());
  EXPECT_EQ(Grid->ColumnByName(u"price"), Grid->Columns()->GetColumn(2));
  EXPECT_EQ(Grid->ColumnByName(u"Nope"), nullptr);
  // An indicator column and a title row; as many data rows as fit whole: 200 high less the
  // horizontal bar (the columns are wider than the grid), a title and rows of 21 + 1.
  EXPECT_EQ(Peer(Grid)->FixedCols(), 1);
  EXPECT_EQ(Peer(Grid)->FixedRows(), 1);
  EXPECT_EQ(Peer(Grid)->ColCount(), 5);
  ASSERT_TRUE(Grid->HScrollBar()->Visible());
  EXPECT_FLOAT_EQ(Grid->ClientHeight(), 190);
  EXPECT_EQ(Grid->DataLink()->BufferCount(), 7);
  EXPECT_EQ(Peer(Grid)->RowCount(), 1 + Grid->DataLink()->RecordCount());
  EXPECT_EQ(Grid->GetRecordCount(), 30);
  EXPECT_EQ(Grid->DataCount(), 30);
  EXPECT_EQ(Grid->GetRecNo(), 1);
  EXPECT_TRUE(Grid->IsDataActive());
  // The columns are named after the grid.
  EXPECT_EQ(Grid->Columns()->GetColumn(0)->Name(), u"Grid1ID");
  EXPECT_EQ(qvParentDataGrid(Grid->Content()), Grid);
}

TEST_F(DataGrid, GetValueByFieldAndByColumn) {
  Data->SetRecNo(4);
  const int Slot = Grid->DataLink()->ActiveRecord();
  EXPECT_EQ(Grid->GetValue(u"ID", -1).AsType<int32_t>(), 4);
  EXPECT_EQ(Grid->GetValue(1, -1).AsType<String>(), u"Item 4");
  // Other rows of the window, read without moving the data set.
  ASSERT_GT(Slot, 0);
  EXPECT_EQ(Grid->GetValue(u"ID", Slot - 1).AsType<int32_t>(), 3);
  EXPECT_EQ(Grid->GetValue(0, Slot + 1).AsType<int32_t>(), 5);
  EXPECT_EQ(CurrentId(), 4);
  // Display texts take the column's format.
  Grid->ColumnByName(u"Price")->SetDisplayFormat(u"0.000");
  EXPECT_EQ(Grid->GetDisplayText(2, -1), u"6.000");
  EXPECT_EQ(Grid->Columns()->GetColumn(2)->GetFieldValue(true).AsType<String>(), u"6.000");
  EXPECT_DOUBLE_EQ(Grid->Columns()->GetColumn(2)->GetFieldValue(false).AsType<double>(), 6.0);
  // Unknown fields, columns and rows answer empty.
  EXPECT_TRUE(Grid->GetValue(u"Nope", -1).IsEmpty());
  EXPECT_TRUE(Grid->GetValue(9, -1).IsEmpty());
  EXPECT_TRUE(Grid->GetValue(u"ID", 500).IsEmpty());
  Data->Close();
  EXPECT_TRUE(Grid->GetValue(u"ID", -1).IsEmpty());
  EXPECT_FALSE(Grid->IsDataActive());
  EXPECT_EQ(Grid->GetColumnCount(), 0);  // generated columns go with the data
}

TEST_F(DataGrid, KeysMoveTheCurrentRecord) {
  struct TStep {
    Word Key;
    TShiftState Shift;
    int Id;
  };
  const int Page = Grid->DataLink()->RecordCount() - 1;
  const TStep Steps[] = {
      {vkDown, {}, 2},  {vkDown, {}, 3},          {vkUp, {}, 2},         {vkNext, {}, 2 + Page}, {vkEnd, {ssCtrl}, 30},
      {vkDown, {}, 30}, {vkPrior, {}, 30 - Page}, {vkHome, {ssCtrl}, 1}, {vkUp, {}, 1},
  };
  for (const TStep& S : Steps) {
    Key(S.Key, S.Shift);
    EXPECT_EQ(CurrentId(), S.Id) << "key " << S.Key;
    ExpectRowFollowsData();
  }
  // Left and right move the column; the row stays with the record.
  EXPECT_EQ(Peer(Grid)->Col(), 1);
  Key(vkRight);
  Key(vkRight);
  EXPECT_EQ(Peer(Grid)->Col(), 3);
  Key(vkLeft);
  EXPECT_EQ(Peer(Grid)->Col(), 2);
  ExpectRowFollowsData();
}

// The keys the grid moves by stay with it: Tab through the form moves the column and leaves the
// focus in the grid rather than taking it on to the next control.
TEST_F(DataGrid, KeysTheGridMovesByStayWithIt) {
  auto* Next = Create<TEdit>(Form);
  Next->SetParent(Form);
  Next->SetBounds(0, 210, 100, 22);
  Grid->SetFocus();
  ASSERT_TRUE(Grid->IsFocused());
  for (Word K : {vkTab, vkRight, vkDown}) {
    Word Key = K;
    Char Ch = 0;
    Form->KeyDown(Key, Ch, {});
    EXPECT_EQ(Key, 0) << K;
    EXPECT_TRUE(Grid->IsFocused()) << K;
  }
  EXPECT_EQ(Peer(Grid)->Col(), 3);
  EXPECT_EQ(CurrentId(), 2);
}

TEST_F(DataGrid, WindowScrollsWhenTheCurrentRecordLeavesTheScreen) {
  const int Shown = Grid->DataLink()->RecordCount();
  for (int I = 0; I < Shown + 2; ++I) Key(vkDown);
  EXPECT_EQ(CurrentId(), Shown + 3);
  // The current record sits on the last row; the first rows show later records.
  EXPECT_EQ(Grid->GetSelectedDataRow(), Shown - 1);
  EXPECT_EQ(Grid->GetValue(u"ID", 0).AsType<int32_t>(), 4);
  ExpectRowFollowsData();
  // The bar shows the window's place among the records.
  TScrollBar* Bar = Grid->VScrollBar();
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Bar->Max(), 30);
  EXPECT_EQ(Bar->ViewportSize(), Shown);
  EXPECT_EQ(Bar->Value(), 3);
  // Moving the bar scrolls the rows to start at its value; the current record, which the rows
  // then pass, follows to the first row.
  Bar->SetValue(Shown + 5);
  EXPECT_EQ(Bar->Value(), Shown + 5);
  EXPECT_EQ(Grid->GetValue(u"ID", 0).AsType<int32_t>(), Shown + 6);
  EXPECT_EQ(CurrentId(), Shown + 6);
  ExpectRowFollowsData();
}

TEST_F(DataGrid, AResizeKeepsTheCurrentRecord) {
  // The scroll box's realignment writes the bar (0 for a hidden one); the record stays.
  Data->SetRecNo(20);
  for (TRectF R : {TRectF(10, 10, 390, 190), TRectF(0, 0, 400, 800), TRectF(0, 0, 300, 120), TRectF(0, 0, 400, 200)}) {
    SCOPED_TRACE(testing::Message() << R.Width() << " x " << R.Height());
    Grid->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    EXPECT_EQ(CurrentId(), 20);
    ExpectRowFollowsData();
  }
}

TEST_F(DataGrid, PressOnACellMakesItsRecordCurrent) {
  const TPointF P = CellCentre(2, 5);
  Grid->MouseDown(TMouseButton::mbLeft, {ssLeft}, P.X, P.Y);
  Grid->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y);
  EXPECT_EQ(CurrentId(), 5);
  EXPECT_EQ(Peer(Grid)->Col(), 2);
  EXPECT_EQ(Peer(Grid)->Row(), 5);
  ExpectRowFollowsData();
  // The title row and the indicator move nothing.
  const TPointF T = CellCentre(3, 0);
  Grid->MouseDown(TMouseButton::mbLeft, {ssLeft}, T.X, T.Y);
  Grid->MouseUp(TMouseButton::mbLeft, {}, T.X, T.Y);
  EXPECT_EQ(CurrentId(), 5);
  ExpectRowFollowsData();
  // The wheel moves one record a notch.
  bool Handled = false;
  Grid->MouseWheel({}, -240, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(CurrentId(), 7);
}

TEST_F(DataGrid, MultiSelectTogglesRowsWithCtrl) {
  Grid->SetOptions(Grid->Options() + TqvDataGridOption::dgoMultiSelect);
  const TPointF P = CellCentre(1, 3);
  Grid->MouseDown(TMouseButton::mbLeft, {ssLeft, ssCtrl}, P.X, P.Y);
  Grid->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y);
  Key(vkDown);
  Key(vkSpace, {ssCtrl});
  ASSERT_EQ(Grid->SelectedRows()->GetCount(), 2);
  Data->GotoBookmark(Grid->SelectedRows()->GetItem(1));
  EXPECT_EQ(CurrentId(), 4);
  Key(vkSpace, {ssCtrl});
  EXPECT_EQ(Grid->SelectedRows()->GetCount(), 1);
  // Without the option the selection goes.
  Grid->SetOptions(Grid->Options() - TqvDataGridOption::dgoMultiSelect);
  EXPECT_EQ(Grid->SelectedRows()->GetCount(), 0);
}

TEST_F(DataGrid, RowWalkVisitsEveryRecordAndPositionsAreKept) {
  std::vector<int> Ids;
  for (Grid->MoveToFirstRow(); !Grid->DataEof(); Grid->MoveToNextRow(false)) Ids.push_back(CurrentId());
  ASSERT_EQ(Ids.size(), 30u);
  EXPECT_EQ(Ids.front(), 1);
  EXPECT_EQ(Ids.back(), 30);
  EXPECT_TRUE(Grid->IsSequencable());
  // The export's round: remember the shown row, walk, come back.
  Data->SetRecNo(12);
  const int ShownRow = Grid->GetSelectedDataRow();
  const TBookmark B = Data->GetBookmark();
  Grid->MoveToLastRow();
  Data->GotoBookmark(B);
  Grid->ScrollCurrentToRow(ShownRow);
  EXPECT_EQ(CurrentId(), 12);
  EXPECT_EQ(Grid->GetSelectedDataRow(), ShownRow);
  // Record numbers from 0.
  Grid->SetDataRecNo(19);
  EXPECT_EQ(CurrentId(), 20);
  EXPECT_EQ(Grid->GetDataRecNo(), 19);
  Grid->SetDataRecNo(99);  // out of range: nothing
  EXPECT_EQ(CurrentId(), 20);
}

TEST_F(DataGrid, PaintsTheCurrentCellInTheSelectionColour) {
  Grid->SetFocus();
  Key(vkDown);
  Key(vkRight);
  TBitmap Picture;
  Form->PaintTo(&Picture);
  auto At = [&](int C, int R) {
    TPointF P = CellCentre(C, R);
    TPointF Abs = Grid->Content()->LocalToAbsolute(P);
    return Picture.GetPixel(static_cast<int>(Abs.X) - 20, static_cast<int>(Abs.Y));
  };
  // The current cell is the name of the second record (row 2, column 2); pick a point left of
  // its text's centre that the text does not cover: the cell's right part is background.
  auto Right = [&](int C, int R) {
    TRectF Rect = Grid->CellRect(C, R);
    TPointF Abs = Grid->Content()->LocalToAbsolute(TPointF(Rect.Right - 3, Rect.Top + 3));
    return Picture.GetPixel(static_cast<int>(Abs.X), static_cast<int>(Abs.Y));
  };
  EXPECT_EQ(Right(2, 2), Grid->SelectionColor());
  EXPECT_NE(Right(2, 3), Grid->SelectionColor());
  EXPECT_NE(Right(3, 2), Grid->SelectionColor());
  (void)At;
  // A custom-draw colour reaches the cells it is asked for.
  Grid->OnCustomDrawCell = [](TObject*, TqvGridColumn* C, int32_t, TqvCustomDrawAttributes* A) {
    if (C->FieldName() == u"Price") A->BackColor = 0xFF00FF00;
  };
  Form->PaintTo(&Picture);
  EXPECT_EQ(Right(3, 4), 0xFF00FF00u);
  EXPECT_EQ(Right(2, 2), Grid->SelectionColor());
}

TEST_F(DataGrid, DesignedColumnsTravelThroughFormFiles) {
  Grid->SetDataSource(nullptr);
  TqvGridColumn* C = Grid->Columns()->Add();
  C->SetFieldName(u"Name");
  C->SetTitle(u"Customer");
  C->SetWidth(150);
  C->ControlAttributes()->Button()->SetCaptionText(u"Go");
  Grid->Columns()->Add()->SetFieldName(u"ID");
  Grid->SetDataSource(Source);
  // Designed columns stay when the data opens.
  ASSERT_EQ(Grid->GetColumnCount(), 2);
  EXPECT_EQ(Grid->GetValue(0, -1).AsType<String>(), u"Item 1");

  const String Text = WriteComponentToText(Form);
  EXPECT_NE(Text.find(u"StreamColumns"), String::npos) << U8(Text);
  auto* Copy = Create<TForm>(nullptr);
  struct TFree {
    TForm* F;
    ~TFree() { F->Free(); }
  } FreeCopy{Copy};
  ReadComponentFromText(Text, Copy);
  auto* G2 = dynamic_cast<TqvDataGrid*>(Copy->FindComponent(u"Grid1"));
  ASSERT_NE(G2, nullptr);
  ASSERT_EQ(G2->GetColumnCount(), 2);
  EXPECT_EQ(G2->Columns()->GetColumn(0)->Title(), u"Customer");
  EXPECT_EQ(G2->Columns()->GetColumn(0)->Width(), 150);
  EXPECT_EQ(G2->Columns()->GetColumn(0)->ControlAttributes()->Button()->CaptionText(), u"Go");
  EXPECT_EQ(G2->Columns()->GetColumn(1)->FieldName(), u"ID");
  // The data source is the copy's own.
  ASSERT_NE(G2->GetDataSource(), nullptr);
  EXPECT_EQ(G2->GetDataSource(), Copy->FindComponent(u"Source"));
}

TEST_F(DataGrid, ColumnItemsAnswerThroughTheGrid) {
  TqvGridColumn* Price = Grid->ColumnByName(u"Price");
  EXPECT_EQ(Price->GetDataGrid(), Grid);
  EXPECT_EQ(Price->GetField(), Data->FieldByName(u"Price"));
  EXPECT_TRUE(Price->IsNumeric());
  EXPECT_EQ(Price->GetIndex(), 2);
  EXPECT_EQ(Price->EffectiveControl(true), TText::StaticClass());
  Price->SetIndex(0);
  EXPECT_EQ(Grid->Columns()->GetColumn(0), Price);
  EXPECT_EQ(Grid->ColumnOfGridCol(1), Price);
  // A hidden column leaves the grid's columns.
  Price->SetVisible(false);
  EXPECT_EQ(Peer(Grid)->ColCount(), 4);
  EXPECT_EQ(Grid->GridColOf(Price), -1);
  // A generated column writes its alignment to the field only where the grid allows it.
  TField* F = Data->FieldByName(u"Name");
  TqvGridColumn* Name = Grid->ColumnByName(u"Name");
  Name->SetAlignment(TAlignment::taCenter);
  EXPECT_EQ(F->Alignment(), TAlignment::taLeftJustify);
  Grid->SetWriteColumnAlignmentToField(true);
  Name->SetAlignment(TAlignment::taCenter);
  EXPECT_EQ(F->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(Name->Alignment(), TAlignment::taCenter);  // through the field
  // Freeing a column takes it out of the grid.
  Name->Free();
  EXPECT_EQ(Grid->ColumnByName(u"Name"), nullptr);
  EXPECT_EQ(Grid->GetColumnCount(), 3);
}

TEST_F(DataGrid, DisabledUpdatesLeaveTheRowsAlone) {
  Grid->SetDisableGridUpdates(true);
  EXPECT_EQ(Peer(Grid)->RowCount(), 2);  // titles and one empty row
  Data->SetRecNo(10);
  EXPECT_EQ(Peer(Grid)->Row(), 1);
  // Keys still move the records (a closed drop-down's grid moves its lookup source).
  Key(vkDown);
  EXPECT_EQ(CurrentId(), 11);
  Grid->SetDisableGridUpdates(false);
  ExpectRowFollowsData();
  EXPECT_GT(Peer(Grid)->RowCount(), 2);
}

}  // namespace

namespace {

// The grid over an object bind source: rows are the adapter's items.
class DataGridAdapter : public DataGridFixture {
 protected:
  void SetUp() override {
    DataGridFixture::SetUp();
    Proto = Create<TPrototypeBindSource>(Form);
    Proto->AddField(u"Title", TGeneratorFieldType::ftString);
    Proto->AddField(u"Count", TGeneratorFieldType::ftInteger);
    Proto->SetRecordCount(40);
    Proto->SetOnGenerateValue([](TObject*, const TGeneratorFieldDef* Def, int Record, TValue& Value) {
      if (Def->Name == u"Count") Value = TValue::From<int32_t>(Record * 10);
      if (Def->Name == u"Title") Value = TValue::From<String>(u"T" + IntToStr(Record));
    });
    Proto->SetActive(true);
    Grid = Create<TqvDataGrid>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 300, 150);
    Grid->SetDataSource(Proto);
    Grid->ApplyStyleLookup();
  }
  TPrototypeBindSource* Proto = nullptr;
  TqvDataGrid* Grid = nullptr;
};

TEST_F(DataGridAdapter, ShowsAndMovesThroughTheItems) {
  TBaseObjectBindSource* A = nullptr;
  ASSERT_TRUE(Grid->UseAdapter(A));
  EXPECT_EQ(A, Proto);
  ASSERT_EQ(Grid->GetColumnCount(), 2);
  EXPECT_EQ(Grid->GetRecordCount(), 40);
  EXPECT_EQ(Grid->GetValue(u"Count", 2).AsType<int32_t>(), 20);
  EXPECT_EQ(Grid->GetDisplayText(0, 3), u"T3");
  EXPECT_TRUE(Grid->Columns()->GetColumn(1)->IsInteger());
  const int Shown = Peer(Grid)->RowCount() - Peer(Grid)->FixedRows();
  ASSERT_GT(Shown, 2);
  Word K = vkDown;
  Char Ch = 0;
  for (int I = 0; I < Shown + 1; ++I) {
    K = vkDown;
    Grid->KeyDown(K, Ch, {});
  }
  EXPECT_EQ(Proto->ItemIndex(), Shown + 1);
  // The current item sits on the last row; the rows above show the items before it.
  EXPECT_EQ(Peer(Grid)->Row(), Peer(Grid)->FixedRows() + Shown - 1);
  EXPECT_EQ(Grid->GetValue(u"Count", -1).AsType<int32_t>(), (Shown + 1) * 10);
  EXPECT_EQ(Grid->GetValue(u"Count", 0).AsType<int32_t>(), 20);
  Grid->SetDataRecNo(0);
  EXPECT_EQ(Peer(Grid)->Row(), Peer(Grid)->FixedRows());
  EXPECT_EQ(Grid->GetValue(u"Title", 0).AsType<String>(), u"T0");
  std::vector<int> Seen;
  for (Grid->MoveToFirstRow(); !Grid->DataEof(); Grid->MoveToNextRow(false)) {
    Seen.push_back(Grid->GetValue(u"Count", -1).AsType<int32_t>());
    if (Seen.size() > 50) break;
  }
  EXPECT_EQ(Seen.size(), 40u);
}

// The same grid over a data set holding the items' values shows the same cells on the same rows
// after every key, with a display format too.
TEST_F(DataGridAdapter, ShowsTheSameCellsAsOverADataSetOfTheSameValues) {
  auto* Items = Create<TMemDataSet>(Form);
  Items->FieldDefs()->Add(u"Title", ftString, 20);
  Items->FieldDefs()->Add(u"Count", ftInteger);
  Items->CreateDataSet();
  for (int I = 0; I < 40; ++I) Items->AppendRecord({Variant(String(u"T") + IntToStr(I)), Variant(I * 10)});
  Items->First();
  auto* ItemsSource = Create<TBindSourceDB>(Form);
  ItemsSource->SetDataSet(Items);
  auto* Other = Create<TqvDataGrid>(Form);
  Other->SetParent(Form);
  Other->SetBounds(0, 160, 300, 150);
  Other->SetDataSource(ItemsSource);
  Other->ApplyStyleLookup();
  for (TqvDataGrid* G : {Grid, Other}) G->Columns()->GetColumn(1)->SetDisplayFormat(u"0.00");
  auto Cells = [](TqvDataGrid* G) {
    std::vector<String> R;
    for (int Row = 0; Row < Peer(G)->RowCount() - Peer(G)->FixedRows(); ++Row)
      for (int Col = 0; Col < G->GetColumnCount(); ++Col) R.push_back(G->GetDisplayText(Col, Row));
    R.push_back(IntToStr(Peer(G)->Row()));
    return R;
  };
  const Word Keys[] = {vkDown, vkDown, vkNext, vkDown, vkNext, vkNext, vkUp, vkPrior, vkUp, vkNext, vkNext, vkNext};
  // A number member is aligned and sized as a number field.
  EXPECT_EQ(Grid->Columns()->GetColumn(1)->GetTextAlign(), TTextAlign::Trailing);
  for (int C = 0; C < 2; ++C) {
    EXPECT_EQ(Grid->Columns()->GetColumn(C)->GetTextAlign(), Other->Columns()->GetColumn(C)->GetTextAlign()) << C;
    EXPECT_EQ(Grid->Columns()->GetColumn(C)->Width(), Other->Columns()->GetColumn(C)->Width()) << C;
  }
  ASSERT_EQ(Cells(Grid), Cells(Other));
  EXPECT_EQ(Cells(Grid)[3], u"10.00");
  for (Word Key : Keys) {
    for (TqvDataGrid* G : {Grid, Other}) {
      Word K = Key;
      Char Ch = 0;
      G->KeyDown(K, Ch, {});
    }
    EXPECT_EQ(Grid->GetRecNo(), Other->GetRecNo()) << "key " << Key;
    EXPECT_EQ(Cells(Grid), Cells(Other)) << "key " << Key;
  }
}

}  // namespace

#include "foundation/qvEdit.h"

namespace {

TEST_F(DataGrid, InPlaceEditingWritesTheField) {
  Grid->SetFocus();
  Key(vkDown);
  Key(vkRight);  // the Name of record 2
  Key(vkF2);
  TInplaceEdit* Ed = Grid->InplaceEditor();
  ASSERT_NE(Ed, nullptr);
  EXPECT_EQ(Ed->Text(), u"Item 2");
  Ed->SetText(u"Renamed");
  // Leaving the cell commits the text to the record's field.
  Key(vkRight);
  EXPECT_EQ(Data->FieldByName(u"Name")->AsString(), u"Renamed");
  EXPECT_EQ(CurrentId(), 2);
  // A read-only column is not written.
  Grid->ColumnByName(u"Price")->SetReadOnly(true);
  Key(vkF2);
  ASSERT_NE(Grid->InplaceEditor(), nullptr);
  Grid->InplaceEditor()->SetText(u"99");
  Key(vkRight);
  EXPECT_DOUBLE_EQ(Data->FieldByName(u"Price")->AsFloat(), 3.0);
}

TEST_F(DataGrid, ACellEditorsVerdictDecidesWhoTakesTheKey) {
  auto* Editor = Create<TqvEdit>(Form);
  TqvGridColumn* Name = Grid->ColumnByName(u"Name");
  Name->SetCustomControl(Editor);
  Grid->SetFocus();
  Key(vkRight);  // into the Name column: the editor is shown over the cell
  TBitmap Picture;
  Form->PaintTo(&Picture);
  ASSERT_EQ(Grid->CurrentCellControl(), Editor);
  EXPECT_TRUE(Editor->Visible());
  EXPECT_EQ(qvParentDataGrid(Editor), Grid);
  // Down is the grid's: it moves the record, and the editor never sees it.
  Editor->SetText(u"abc");
  Editor->SelectAll();
  Word K = vkDown;
  Char Ch = 0;
  Editor->KeyDown(K, Ch, {});
  EXPECT_EQ(K, 0);
  EXPECT_EQ(CurrentId(), 2);
  // Left inside the text stays with the editor.
  Editor->SetCaretPosition(2);
  K = vkLeft;
  Editor->KeyDown(K, Ch, {});
  EXPECT_EQ(Peer(Grid)->Col(), 2);
  // A column without a custom control hides it again.
  Key(vkRight);
  Form->PaintTo(&Picture);
  EXPECT_EQ(Grid->CurrentCellControl(), nullptr);
  EXPECT_FALSE(Editor->Visible());
  // The editor outlives the grid and keeps working.
  Grid->Free();
  EXPECT_EQ(Editor->Parent(), nullptr);
  K = vkDown;
  Editor->KeyDown(K, Ch, {});
}

}  // namespace

namespace {

TEST_F(DataGrid, SortOrdersTheRecordsByAField) {
  Grid->Sort(u"Name", false);  // descending: "Item 9" comes before "Item 30" as text
  Grid->MoveToFirstRow();
  EXPECT_EQ(Grid->GetValue(u"Name", -1).AsType<String>(), u"Item 9");
  Grid->MoveToNextRow(false);
  EXPECT_EQ(Grid->GetValue(u"Name", -1).AsType<String>(), u"Item 8");
  ExpectRowFollowsData();
  Grid->Sort(u"ID", true);
  Grid->MoveToFirstRow();
  EXPECT_EQ(Grid->GetValue(u"ID", -1).AsType<int32_t>(), 1);
  Grid->Sort(u"Missing", true);  // an unknown field changes nothing
  EXPECT_EQ(Grid->GetValue(u"ID", 0).AsType<int32_t>(), 1);
}

TEST_F(DataGrid, DefaultColumnWidthsFollowTheFieldsAndTheFont) {
  const float CharW = Grid->CanvasWidth(u"A");
  ASSERT_GT(CharW, 0);
  TqvGridColumn* Name = Grid->ColumnByName(u"Name");  // 20 characters
  EXPECT_EQ(Name->Width(), static_cast<int32_t>(std::lround(CharW * 21)));
  EXPECT_EQ(Name->GetCharWidth(), 21);
  // Generated columns are not stored in form files; stored ones are.
  Grid->CreateDefaultGridColumns(true);
  EXPECT_TRUE(Grid->Columns()->GetColumn(0)->IsStored());
  EXPECT_NE(WriteComponentToText(Form).find(u"StreamColumns"), String::npos);
}

}  // namespace
