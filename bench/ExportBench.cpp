// Export speed: rows per second of each format on a grid of 10 columns over an in-memory data set,
// beside the sqlite3 shell writing the same table with ".mode csv" in the same run. Before timing,
// the cells of the grid's delimited text and of the shell's CSV are compared. The delimited
// text export and the shell run at 10^4 and 10^5 rows, and the summary shows how the time per row
// grows with size. Building 10^6 rows takes a while, so that size runs only with --large:
//   bench_ExportBench --large
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchTimes.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindUnit.h"
#include "platform/data/MemDataSet.h"
#include "export/qvExport.h"
#include "foundation/qvCommon.h"
#include "platform/siblings/qvDataGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;
using namespace qv;

namespace {

const char* const Cols[] = {"ID", "Code", "Name", "City", "Qty", "Stock", "Price", "Year", "Note", "Flag"};

// The value of column C in row R (from 1), the same for the grid and for SQLite.
std::string Value(int R, int C) {
  switch (C) {
    case 0:
      return std::to_string(R);
    case 1:
      return "C" + std::to_string(R * 7 % 100003);
    case 2:
      return "Name " + std::to_string(R);
    case 3:
      return R % 5 == 0 ? "Paris, TX" : "Lyon";
    case 4:
      return std::to_string(R % 1000);
    case 5:
      return std::to_string((R * 13) % 977);
    case 6:
      return std::to_string(R % 500) + ".25";
    case 7:
      return std::to_string(1950 + R % 70);
    case 8:
      return R % 11 == 0 ? "say \"hi\"" : "plain";
    default:
      return R % 2 ? "yes" : "no";
  }
}
bool IsInt(int C) { return C == 0 || C == 4 || C == 5 || C == 7; }

std::string TempDir() {
  static const std::string D = [] {
    auto P = std::filesystem::temp_directory_path() / "qv_export_bench";
    std::filesystem::create_directories(P);
    return P.string();
  }();
  return D;
}

// The SQLite database of N rows (made once per size with the shell).
std::string SqliteDb(int N) {
  const std::string Db = TempDir() + "/t" + std::to_string(N) + ".db";
  if (std::filesystem::exists(Db)) return Db;
  const std::string Sql = TempDir() + "/t.sql";
  {
    std::ofstream F(Sql);
    F << "CREATE TABLE t(";
    for (int C = 0; C < 10; ++C) F << (C ? "," : "") << Cols[C] << (IsInt(C) ? " INTEGER" : C == 6 ? " REAL" : " TEXT");
    F << ");\nBEGIN;\n";
    for (int R = 1; R <= N; ++R) {
      F << "INSERT INTO t VALUES(";
      for (int C = 0; C < 10; ++C) {
        std::string V = Value(R, C);
        if (!IsInt(C) && C != 6) {
          std::string Q = "'";
          for (char Ch : V) Q += Ch == '\'' ? std::string("''") : std::string(1, Ch);
          V = Q + "'";
        }
        F << (C ? "," : "") << V;
      }
      F << ");\n";
    }
    F << "COMMIT;\n";
  }
  std::system(("sqlite3 " + Db + " < " + Sql).c_str());
  std::filesystem::remove(Sql);
  return Db;
}

std::string SqliteCsv(const std::string& Db, const std::string& Out) {
  return "sqlite3 -batch -header -cmd '.mode csv' " + Db + " 'SELECT * FROM t' > " + Out;
}

std::string ReadAll(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

// The cells of a CSV text: quoted fields with doubled quotes, CR LF or LF line ends. The two sides
// quote differently (the shell also quotes fields with blanks), so their cells are compared.
std::vector<std::vector<std::string>> CsvCells(const std::string& Text) {
  std::vector<std::vector<std::string>> Rows;
  std::vector<std::string> Row;
  std::string Cell;
  size_t I = Text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  bool Quoted = false, Any = false;
  for (; I < Text.size(); ++I) {
    const char C = Text[I];
    if (Quoted) {
      if (C != '"') Cell += C;
      else if (I + 1 < Text.size() && Text[I + 1] == '"') Cell += Text[++I];
      else Quoted = false;
    } else if (C == '"') {
      Quoted = Any = true;
    } else if (C == ',') {
      Row.push_back(std::move(Cell));
      Cell.clear();
      Any = true;
    } else if (C == '\r' || C == '\n') {
      if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
      Row.push_back(std::move(Cell));
      Cell.clear();
      Rows.push_back(std::move(Row));
      Row.clear();
      Any = false;
    } else {
      Cell += C;
      Any = true;
    }
  }
  if (Any) {
    Row.push_back(std::move(Cell));
    Rows.push_back(std::move(Row));
  }
  return Rows;
}

// A form with a grid over N rows; kept per size across the benchmarks.
struct TGridFixture {
  TForm* Form = nullptr;
  TqvDataGrid* Grid = nullptr;
  explicit TGridFixture(int N) {
    Form = Create<TForm>(nullptr);
    auto* Data = Create<TMemDataSet>(Form);
    for (int C = 0; C < 10; ++C)
      Data->FieldDefs()->Add(Utf8ToString(Cols[C]), IsInt(C) ? ftInteger : C == 6 ? ftFloat : ftString, 40);
    Data->CreateDataSet();
    Data->DisableControls();
    for (int R = 1; R <= N; ++R) {
      Data->Append();
      for (int C = 0; C < 10; ++C) {
        const std::string V = Value(R, C);
        TField* F = Data->Fields()->Fields(C);
        if (IsInt(C)) F->SetValue(Variant(std::stoi(V)));
        else if (C == 6) F->SetValue(Variant(std::stod(V)));
        else F->SetValue(Variant(Utf8ToString(V)));
      }
      Data->Post();
    }
    Data->First();
    Data->EnableControls();
    auto* Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Data);
    Grid = Create<TqvDataGrid>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 800, 300);
    Grid->SetDataSource(Source);
    Grid->ApplyStyleLookup();
  }
  ~TGridFixture() { Form->Free(); }
};

TGridFixture& Fixture(int N) {
  static std::map<int, std::unique_ptr<TGridFixture>> Map;
  auto& F = Map[N];
  if (!F) F = std::make_unique<TGridFixture>(N);
  return *F;
}

void SetCsvLikeSqlite(TqvExportOptions* O) {
  O->SetDelimiter(u",");
  O->SetEncoding(TqvGridExportEnocodingType::qvetDefault);
  O->SetOptions(TqvExportSaveOptions{TqvExportSaveOption::ShowHeader});
}

void BM_Export(benchmark::State& State, TqvGridExportType Type, bool Fixed) {
  const int N = static_cast<int>(State.range(0));
  TqvDataGrid* Grid = Fixture(N).Grid;
  TqvExportOptions* O = Grid->ExportOptions();
  SetCsvLikeSqlite(O);
  if (Fixed) O->SetDelimiter(u"");
  O->SetExportType(Type);
  if (Type == TqvGridExportType::qvgetTxt && !Fixed) {
    // Same table, same cells as the shell's CSV.
    const std::string Db = SqliteDb(N), Csv = TempDir() + "/sqlite.csv";
    std::system(SqliteCsv(Db, Csv).c_str());
    TMemoryStream M;
    O->ExportToStream(&M);
    const std::string Mine(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
    const auto Theirs = CsvCells(ReadAll(Csv));
    if (Theirs.size() != static_cast<size_t>(N) + 1 || CsvCells(Mine) != Theirs) {
      State.SkipWithError("the grid's CSV and the sqlite3 shell's CSV differ");
      return;
    }
  }
  for (auto _ : State) {
    TMemoryStream M;
    O->ExportToStream(&M);
    benchmark::DoNotOptimize(M.Size());
  }
  State.counters["rows/s"] = benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate);
  State.counters["time/row"] = benchmark::Counter(
      static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Export_Csv(benchmark::State& S) { BM_Export(S, TqvGridExportType::qvgetTxt, false); }
void BM_Export_FixedWidth(benchmark::State& S) { BM_Export(S, TqvGridExportType::qvgetTxt, true); }
void BM_Export_Html(benchmark::State& S) { BM_Export(S, TqvGridExportType::qvgetHTML, false); }
void BM_Export_Sylk(benchmark::State& S) { BM_Export(S, TqvGridExportType::qvgetSYLK, false); }
void BM_Export_Xml(benchmark::State& S) { BM_Export(S, TqvGridExportType::qvgetXML, false); }

// The sqlite3 shell (one process per run, so its start-up is counted) writing the table as CSV.
void BM_Sqlite3Shell_Csv(benchmark::State& State) {
  const int N = static_cast<int>(State.range(0));
  const std::string Cmd = SqliteCsv(SqliteDb(N), "/dev/null");
  for (auto _ : State) benchmark::DoNotOptimize(std::system(Cmd.c_str()));
  State.counters["rows/s"] = benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate);
  State.counters["time/row"] = benchmark::Counter(
      static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The sizes of the growth series: 10^4 and 10^5, and 10^6 with --large.
void Register(bool Large) {
  std::vector<int64_t> Sizes{10000, 100000};
  if (Large) Sizes.push_back(1000000);
  auto Series = [&](const char* Name, void (*Fn)(benchmark::State&)) {
    auto* B = benchmark::RegisterBenchmark(Name, Fn);
    for (int64_t N : Sizes) B->Arg(N);
    B->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  Series("BM_Sqlite3Shell_Csv", BM_Sqlite3Shell_Csv);
  Series("BM_Export_Csv", BM_Export_Csv);
  using TFn = void (*)(benchmark::State&);
  const std::pair<const char*, TFn> Formats[] = {{"BM_Export_FixedWidth", BM_Export_FixedWidth},
                                                 {"BM_Export_Html", BM_Export_Html},
                                                 {"BM_Export_Sylk", BM_Export_Sylk},
                                                 {"BM_Export_Xml", BM_Export_Xml}};
  for (const auto& [Name, Fn] : Formats)
    benchmark::RegisterBenchmark(Name, Fn)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  bool Large = false;
  int Kept = 1;
  for (int I = 1; I < argc; ++I) {
    if (std::string(argv[I]) == "--large") Large = true;
    else argv[Kept++] = argv[I];
  }
  argc = Kept;
  benchmark::Initialize(&argc, argv);
  Register(Large);
  InitializeUnit(Unit_UI());
  InitializeUnit(qv::Unit_qvCommon());
  InitializeUnit(Unit_Bind());
  InitializeUnit(qv::Unit_qvDataGrid());
  qvbench::TTimesReporter Reporter(qvbench::TTimesReporter::TClock::Real);
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::printf("\nExport time / sqlite3 shell .mode csv time, same table:\n");
  for (const char* Mine :
       {"BM_Export_Csv", "BM_Export_FixedWidth", "BM_Export_Html", "BM_Export_Sylk", "BM_Export_Xml"})
    for (int Size : {10000, 100000, 1000000}) {
      const std::string A = std::string(Mine) + "/" + std::to_string(Size);
      const std::string B = "BM_Sqlite3Shell_Csv/" + std::to_string(Size);
      if (Reporter.Times.count(A) && Reporter.Times.count(B) && Reporter.Times[B] > 0)
        std::printf("  %-22s %8d rows %8.2f\n", Mine, Size, Reporter.Times[A] / Reporter.Times[B]);
    }
  // Time per row at each size against the smallest: flat means close to 1.
  std::printf("\nTime per row against 10,000 rows (1.00 = flat):\n");
  for (const char* Name : {"BM_Export_Csv", "BM_Sqlite3Shell_Csv"}) {
    const std::string Base = std::string(Name) + "/10000";
    if (!Reporter.Times.count(Base)) continue;
    for (int Size : {100000, 1000000}) {
      const std::string A = std::string(Name) + "/" + std::to_string(Size);
      if (Reporter.Times.count(A))
        std::printf("  %-22s %8d rows %8.2f\n", Name, Size,
                    (Reporter.Times[A] / Size) / (Reporter.Times[Base] / 10000));
    }
  }
  benchmark::Shutdown();
  FinalizeUnits();
  return 0;
}
