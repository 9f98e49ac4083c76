// The data grid's rows on screen over both kinds of source: the current record stays on a whole
// row after keys, resizes, data changes and bar drags, and the vertical bar scrolls the rows to
// where its thumb was dropped.
#include <gtest/gtest.h>

#include "DataGridTest.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "scrollgrid/qvDataGrid.h"

using namespace fmx;
using namespace qv;
using datagridtest::Peer;
using datagridtest::TGridPeer;

namespace {

enum class TKind { DataSet, Objects };

// A grid 200 high (rows of 21 with their line, a title row as high) over Count records whose
// "ID" is their number, held by a data set or by an object bind source.
class DataGridWindow : public ::testing::TestWithParam<TKind> {
 protected:
  void SetUp() override { Form = Create<TForm>(nullptr); }
  void TearDown() override { Form->Free(); }

  void Open(int Count) {
    if (GetParam() == TKind::DataSet) {
      Data = Create<TMemDataSet>(Form);
      Data->FieldDefs()->Add(u"ID", ftInteger);
      Data->CreateDataSet();
      for (int I = 1; I <= Count; ++I) Data->AppendRecord({Variant(I)});
      Data->First();
      auto* DB = Create<TBindSourceDB>(Form);
      DB->SetDataSet(Data);
      Source = DB;
    } else {
      auto* P = Create<TPrototypeBindSource>(Form);
      P->AddField(u"ID", TGeneratorFieldType::ftInteger);
      P->SetRecordCount(Count);
      P->SetOnGenerateValue([](TObject*, const TGeneratorFieldDef*, int Record, TValue& Value) {
        Value = TValue::From<int32_t>(Record + 1);
      });
      P->SetActive(true);
      Source = P;
    }
    Grid = Create<TqvDataGrid>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 300, 200);
    Grid->SetDataSource(Source);
    Grid->ApplyStyleLookup();
    ASSERT_EQ(Grid->GetRecordCount(), Count);
  }

  int TopId() { return Grid->GetValue(u"ID", 0).AsType<int32_t>(); }

  // The current record is on the current row, and that row lies wholly inside the grid.
  void ExpectCurrentWhollyShown(const std::string& After) {
    SCOPED_TRACE(After);
    const TRectF R = Grid->CellRect(Peer(Grid)->Col(), Peer(Grid)->Row());
    EXPECT_FALSE(R.IsEmpty()) << "client height " << Grid->ClientHeight() << ", rows "
                              << Grid->DataLink()->BufferCount() << ", slot " << Grid->GetSelectedDataRow();
    EXPECT_LE(R.Bottom, Grid->ClientHeight());
    EXPECT_FLOAT_EQ(R.Height(), Grid->HeightRow());  // not cut to what shows
    EXPECT_EQ(Grid->GetValue(u"ID", Grid->GetSelectedDataRow()).AsType<int32_t>(), Grid->GetRecNo());
  }

  void Key(Word K, TShiftState Shift = {}) {
    Char Ch = 0;
    Grid->KeyDown(K, Ch, Shift);
  }

  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  TBaseLinkingBindSource* Source = nullptr;
  TqvDataGrid* Grid = nullptr;
};

TEST_P(DataGridWindow, TheCurrentRecordStaysOnAWholeRow) {
  Open(40);
  ASSERT_FLOAT_EQ(Grid->ClientHeight(), 200);
  for (int I = 1; I <= 20; ++I) {
    Key(vkDown);
    ExpectCurrentWhollyShown("Down " + std::to_string(I));
  }
  EXPECT_EQ(Grid->GetRecNo(), 21);
  Key(vkNext);
  ExpectCurrentWhollyShown("Page Down");
  Key(vkEnd, {ssCtrl});
  EXPECT_EQ(Grid->GetRecNo(), 40);
  ExpectCurrentWhollyShown("Ctrl+End");
  for (float H : {150.0f, 173.0f, 221.0f, 200.0f}) {
    Grid->SetBounds(0, 0, 300, H);
    ExpectCurrentWhollyShown("height " + std::to_string(H));
  }
  Grid->ViewSource()->SetRecNo(25);
  ExpectCurrentWhollyShown("record 25 made current");
  Key(vkHome, {ssCtrl});
  EXPECT_EQ(Grid->GetRecNo(), 1);
  ExpectCurrentWhollyShown("Ctrl+Home");
}

// A dropped thumb stays where it was dropped and the rows show the records from there; the current
// record stays while the rows still hold it, else it follows to the nearest whole row.
TEST_P(DataGridWindow, TheBarScrollsTheRowsToWhereTheThumbWasDropped) {
  Open(40);
  TScrollBar* Bar = Grid->VScrollBar();
  ASSERT_NE(Bar, nullptr);
  const int Shown = static_cast<int>(Bar->ViewportSize());
  struct TDrop {
    float Value;
    int Top, Current;
  } Drops[] = {
      {3, 3, 4},                         // past the current record: it follows to the top row
      {1, 1, 4},                         // still on screen: it stays
      {40, 40 - Shown, 40 - Shown + 1},  // to the end (the bar keeps a page in view)
      {0, 0, Shown},                     // back to the start: it follows to the last whole row
  };
  for (const TDrop& D : Drops) {
    Bar->SetValue(D.Value);
    const std::string After = "dropped at " + std::to_string(D.Value);
    EXPECT_EQ(Bar->Value(), D.Top) << After;
    EXPECT_EQ(TopId(), D.Top + 1) << After;
    EXPECT_EQ(Grid->GetRecNo(), D.Current) << After;
    ExpectCurrentWhollyShown(After);
  }
}

TEST_P(DataGridWindow, ADropOverManyRecordsLandsExactly) {
  Open(100000);
  TScrollBar* Bar = Grid->VScrollBar();
  ASSERT_NE(Bar, nullptr);
  Bar->SetValue(70000);
  EXPECT_EQ(Bar->Value(), 70000);
  EXPECT_EQ(TopId(), 70001);
  EXPECT_EQ(Grid->GetRecNo(), 70001);
  ExpectCurrentWhollyShown("dropped at 70000");
  Key(vkDown);
  EXPECT_EQ(Grid->GetRecNo(), 70002);
  EXPECT_EQ(Bar->Value(), 70000);
  Key(vkEnd, {ssCtrl});
  ExpectCurrentWhollyShown("Ctrl+End");
  EXPECT_EQ(Bar->Value(), Bar->Max() - Bar->ViewportSize());
}

// A drop that must move the current record while its edit cannot be posted changes nothing: the
// refusal reaches the caller, the edit is kept, the rows stay and the thumb shows where they are.
class DataGridWindowOverData : public DataGridWindow {};

TEST_P(DataGridWindowOverData, ADropWhoseEditCannotBePostedChangesNothing) {
  Open(40);
  TScrollBar* Bar = Grid->VScrollBar();
  ASSERT_NE(Bar, nullptr);
  Data->Edit();
  Data->FieldByName(u"ID")->SetAsInteger(999);
  Data->BeforePost = [](TDataSet*) { throw Exception(u"refused"); };
  try {
    Bar->SetValue(20);
    ADD_FAILURE() << "the refusal did not reach the drop";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"refused");
  }
  EXPECT_EQ(Data->State(), dsEdit);
  EXPECT_EQ(Data->FieldByName(u"ID")->AsInteger(), 999);
  EXPECT_EQ(Grid->GetRecNo(), 1);
  EXPECT_EQ(Bar->Value(), 0);
  EXPECT_EQ(TopId(), 999);
  Data->BeforePost = nullptr;
  Data->Cancel();
}

// The horizontal bar shows only while columns are hidden, its thumb as wide as the part shown;
// dragging it scrolls the columns and the thumb stays where it was dropped. A shown bar takes
// its height from the rows, and the current record still stands on a whole row.
TEST_P(DataGridWindow, TheHorizontalBarShowsWhatIsHidden) {
  Open(40);
  TScrollBar* H = Grid->HScrollBar();
  ASSERT_NE(H, nullptr);
  auto* G = static_cast<TGridPeer*>(Grid);
  Key(vkEnd, {ssCtrl});
  const float Wide = Grid->Columns()->GetColumn(0)->Width() + 40;  // the one column fits
  Grid->SetBounds(0, 0, Wide, 200);
  EXPECT_FALSE(H->Visible());
  ExpectCurrentWhollyShown("columns fit");
  Grid->Columns()->Add()->SetFieldName(u"ID");  // a second column, past the right edge
  EXPECT_TRUE(H->Visible());
  EXPECT_GT(H->ViewportSize(), 0);
  EXPECT_FLOAT_EQ(H->ViewportSize(), Grid->ClientWidth());
  EXPECT_GT(H->Max(), H->ViewportSize());
  EXPECT_LT(Grid->ClientHeight(), 200);  // the bar takes room from the rows
  ExpectCurrentWhollyShown("a column hidden");
  EXPECT_EQ(Grid->GetRecNo(), 40);
  const float End = H->Max() - H->ViewportSize();
  H->SetValue(End);
  EXPECT_FLOAT_EQ(H->Value(), End);
  EXPECT_EQ(G->LeftCol(), G->ColCount() - 1);
  H->SetValue(0);
  EXPECT_FLOAT_EQ(H->Value(), 0);
  EXPECT_EQ(G->LeftCol(), G->FixedCols());
  Grid->Columns()->Delete(1);
  EXPECT_FALSE(H->Visible());
  ExpectCurrentWhollyShown("the second column gone");
}

INSTANTIATE_TEST_SUITE_P(, DataGridWindowOverData, ::testing::Values(TKind::DataSet),
                         [](const auto&) { return "DataSet"; });
INSTANTIATE_TEST_SUITE_P(, DataGridWindow, ::testing::Values(TKind::DataSet, TKind::Objects),
                         [](const auto& I) { return I.param == TKind::DataSet ? "DataSet" : "ObjectSource"; });

}  // namespace
