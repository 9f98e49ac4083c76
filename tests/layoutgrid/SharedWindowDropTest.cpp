// A data grid's dropped thumb beside other views of the same records: the data set keeps one
// record window for all its views, yet the dropped grid's first row shows the record the thumb
// names, whatever window a second data grid of another height or a layout grid (a page of records,
// or every record) holds. Over an in-memory data set, a SQLite file and an object bind source.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LayoutGridTest.h"
#include "platform/data/FDDataSet.h"
#include "scrollgrid/qvDataGrid.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

enum class TStore { Memory, SQLiteFile, Objects };

// Reaches the data grid's current cell.
class TGridCells : public TqvDataGrid {
 public:
  using TqvDataGrid::Col;
  using TqvDataGrid::Row;
};

// A data grid with its title row shows this many whole rows of 22 (the row and its line), with
// half a row to spare.
float GridHeightFor(int Rows) { return 22.0f * static_cast<float>(Rows + 1) + 10.0f; }

// The other views beside the dropped grid.
enum class TOther { DataGrid, LayoutGrid, AllRecordsLayoutGrid };
struct TView {
  TOther Kind;
  int Rows;
};

struct TDrop {
  int Grid;  // 0: the 4-row grid, 1: the other data grid
  int Value;
};

struct TScene {
  const char* What;
  int Records;
  std::vector<TView> Others;
  std::vector<TDrop> Drops;
};

class SharedWindowDrop : public LayoutGridTest, public ::testing::WithParamInterface<TStore> {
 protected:
  void SetUp() override {
    LayoutGridTest::SetUp();
    std::string Tmpl = (std::filesystem::temp_directory_path() / "qv_shared_window_XXXXXX").string();
    ASSERT_NE(mkdtemp(Tmpl.data()), nullptr);
    Dir = Tmpl;
  }
  void TearDown() override {
    LayoutGridTest::TearDown();
    std::filesystem::remove_all(Dir);
  }

  // Count records whose "ID" is their number, behind a bind source on a fresh form.
  void Open(int Count) {
    if (Form) Form->Free();
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 1200, 800);
    Grids.clear();
    Layouts.clear();
    switch (GetParam()) {
      case TStore::Memory: {
        auto* M = Create<TMemDataSet>(Form);
        M->FieldDefs()->Add(u"ID", ftInteger);
        M->CreateDataSet();
        for (int I = 1; I <= Count; ++I) M->AppendRecord({Variant(I)});
        M->First();
        Bind(M);
        break;
      }
      case TStore::SQLiteFile: {
        auto* Conn = Create<TFDConnection>(Form);
        Conn->SetDatabase(Utf8ToString((Dir / "views.db").string()));
        Conn->ExecSQL(u"DROP TABLE IF EXISTS People");
        Conn->ExecSQL(u"CREATE TABLE People (ID INTEGER PRIMARY KEY, Name TEXT)");
        Conn->ExecSQL(
            u"INSERT INTO People (ID, Name) WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N "
            u"WHERE X < ?) SELECT X, 'Name' || X FROM N",
            {Variant(Count)});
        auto* Q = Create<TFDQuery>(Form);
        Q->SetConnection(Conn);
        Q->SQL()->SetText(u"SELECT ID, Name FROM People ORDER BY ID");
        Q->Open();
        Bind(Q);
        break;
      }
      case TStore::Objects: {
        auto* P = Create<TPrototypeBindSource>(Form);
        P->AddField(u"ID", TGeneratorFieldType::ftInteger);
        P->SetRecordCount(Count);
        P->SetOnGenerateValue([](TObject*, const TGeneratorFieldDef*, int Record, TValue& Value) {
          Value = TValue::From<int32_t>(Record + 1);
        });
        P->SetActive(true);
        Shown = P;
        break;
      }
    }
  }
  void Bind(TDataSet* D) {
    auto* DB = Create<TBindSourceDB>(Form);
    DB->SetDataSet(D);
    Shown = DB;
  }

  TqvDataGrid* AddDataGrid(int Rows) {
    auto* G = Create<TqvDataGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(310.0f * static_cast<float>(Grids.size()), 0, 300, GridHeightFor(Rows));
    G->SetDataSource(Shown);
    G->ApplyStyleLookup();
    EXPECT_EQ(G->ViewSource()->WindowSize(), Rows);
    Grids.push_back(G);
    return G;
  }

  TProbeGrid* AddLayoutGrid(int Rows, bool AllRecords) {
    auto* G = Create<TProbeGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(700, 0, 300, 600);
    G->SetRowCount(Rows);
    if (AllRecords) G->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
    G->ApplyStyleLookup();
    G->SetBindSource(Shown);
    Layouts.push_back({G, AllRecords});
    return G;
  }

  static int TopId(TqvDataGrid* G) { return G->GetValue(u"ID", 0).AsType<int32_t>(); }
  int RecNo() const { return Grids[0]->GetRecNo(); }

  // Every view agrees with what it shows: a data grid's bar stands at its first row's record and
  // its current row shows the current record wholly; a layout grid's bar stands at the current
  // record (at its top record when it holds every record).
  void ExpectEveryViewTrue(const std::string& After) {
    SCOPED_TRACE(After);
    for (size_t I = 0; I < Grids.size(); ++I) {
      SCOPED_TRACE("data grid " + std::to_string(I));
      TqvDataGrid* G = Grids[I];
      TScrollBar* Bar = G->VScrollBar();
      ASSERT_NE(Bar, nullptr);
      EXPECT_EQ(Bar->Value(), TopId(G) - 1);
      EXPECT_EQ(G->GetValue(u"ID", G->GetSelectedDataRow()).AsType<int32_t>(), RecNo());
      auto* Cells = static_cast<TGridCells*>(G);
      const TRectF R = G->CellRect(Cells->Col(), Cells->Row());
      EXPECT_FALSE(R.IsEmpty());
      EXPECT_LE(R.Bottom, G->ClientHeight());
      EXPECT_FLOAT_EQ(R.Height(), G->HeightRow());
    }
    for (const auto& [L, All] : Layouts) {
      SCOPED_TRACE(All ? "layout grid of every record" : "layout grid");
      TScrollBar* Bar = L->VScrollBar();
      ASSERT_NE(Bar, nullptr);
      EXPECT_EQ(Bar->Value(), All ? Peer(L).TopRecNo() : RecNo() - 1);
    }
  }

  // Drops each thumb of the scene and checks where the rows and the current record land.
  void Play(const TScene& S) {
    SCOPED_TRACE(S.What);
    Open(S.Records);
    AddDataGrid(4);
    for (const TView& V : S.Others) {
      if (V.Kind == TOther::DataGrid) AddDataGrid(V.Rows);
      else AddLayoutGrid(V.Rows, V.Kind == TOther::AllRecordsLayoutGrid);
    }
    Form->Show();
    ExpectEveryViewTrue("opened");
    for (const TDrop& D : S.Drops) {
      TqvDataGrid* G = Grids[static_cast<size_t>(D.Grid)];
      const int Rows = G->ViewSource()->WindowSize();
      const int Top = std::min(D.Value, S.Records - Rows);
      const int Before = RecNo();
      // Kept while the rows hold it, else on the row nearest to it.
      const int Current = std::clamp(Before, Top + 1, Top + Rows);
      const std::string After = "grid " + std::to_string(D.Grid) + " dropped at " + std::to_string(D.Value) +
                                " from record " + std::to_string(Before);
      G->VScrollBar()->SetValue(static_cast<float>(D.Value));
      EXPECT_EQ(TopId(G), Top + 1) << After;
      EXPECT_EQ(G->VScrollBar()->Value(), Top) << After;
      EXPECT_EQ(RecNo(), Current) << After;
      ExpectEveryViewTrue(After);
    }
  }

  std::filesystem::path Dir;
  TBaseLinkingBindSource* Shown = nullptr;
  std::vector<TqvDataGrid*> Grids;
  std::vector<std::pair<TProbeGrid*, bool>> Layouts;
};

TEST_P(SharedWindowDrop, TheFirstRowShowsTheRecordTheThumbNames) {
  const TScene Scenes[] = {
      {"beside a 19-row data grid",
       2000,
       {{TOther::DataGrid, 19}},
       {{0, 100}, {0, 510}, {0, 520}, {1, 300}, {0, 290}, {0, 0}, {0, 1999}, {1, 40}, {0, 1}}},
      {"beside a layout grid of 5 records",
       2000,
       {{TOther::LayoutGrid, 5}},
       {{0, 1500}, {0, 1502}, {0, 3}, {0, 0}, {0, 700}}},
      {"beside a layout grid of every record",
       1000,
       {{TOther::AllRecordsLayoutGrid, 3}},
       {{0, 100}, {0, 500}, {0, 990}, {0, 0}, {0, 2}, {0, 6}}},
      {"beside a 7-row data grid and a layout grid of 5 records",
       2000,
       {{TOther::DataGrid, 7}, {TOther::LayoutGrid, 5}},
       {{0, 1500}, {1, 1000}, {0, 1003}, {0, 998}, {1, 0}, {0, 2}}},
      {"beside a 19-row data grid and a layout grid of every record",
       600,
       {{TOther::DataGrid, 19}, {TOther::AllRecordsLayoutGrid, 3}},
       {{0, 0}, {1, 300}, {0, 310}, {0, 599}, {1, 0}, {0, 5}}},
  };
  for (const TScene& S : Scenes) Play(S);
}

INSTANTIATE_TEST_SUITE_P(, SharedWindowDrop, ::testing::Values(TStore::Memory, TStore::SQLiteFile, TStore::Objects),
                         [](const auto& I) {
                           return I.param == TStore::Memory       ? "Memory"
                                  : I.param == TStore::SQLiteFile ? "SQLiteFile"
                                                                  : "ObjectSource";
                         });

}  // namespace
