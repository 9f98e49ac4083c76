// Export speed and memory, file to file, beside the sqlite3 shell writing the same table of 10
// columns in the same run: delimited text against ".mode csv", HTML against ".mode html" (the
// same format), each with the ratio of the time for the table and of the time per byte written
// (the export's HTML carries more markup per cell than the shell's); fixed width, SYLK and
// spreadsheet XML are timed without a ratio (the shell writes none of them as the export does).
// The shell's start-up (process, opening the database, an empty query into the file) is measured
// alone and subtracted. Before timing, the cells of both sides' CSV and HTML are compared. Sizes
// 10^5 rows and, with --large, 10^6 rows. After the timings the peak memory that each export adds
// is measured in a child process (growth of getrusage maxrss), beside the shell's whole peak (GNU
// time).
//   bench_ExportBench --large
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "scrollgrid/qvDataGrid.h"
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

// The shell writing the table (Mode "csv" or "html") with titles into Out.
std::string SqliteCmd(const std::string& Db, const std::string& Mode, const std::string& Out,
                      const char* Query = "SELECT * FROM t") {
  return "sqlite3 -batch -header -" + Mode + " " + Db + " '" + Query + "' > " + Out;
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

// The cells of an HTML table: the text of every TD and TH, tags inside dropped, the entities
// both sides write read back.
std::vector<std::string> HtmlCells(const std::string& Text) {
  std::vector<std::string> Cells;
  size_t I = 0;
  auto Lower = [](std::string S) {
    for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return S;
  };
  const std::string L = Lower(Text);
  size_t A = L.find("<td"), B = L.find("<th");
  for (;;) {
    if (A < I) A = L.find("<td", I);
    if (B < I) B = L.find("<th", I);
    const size_t At = std::min(A, B);
    if (At == std::string::npos) break;
    if (At + 3 < L.size() && L[At + 3] != '>' && L[At + 3] != ' ') {  // <thead>, not a cell
      I = At + 3;
      continue;
    }
    const bool Th = At == B;
    const size_t Open = L.find('>', At);
    const size_t Close = L.find(Th ? "</th>" : "</td>", Open);
    if (Open == std::string::npos || Close == std::string::npos) break;
    std::string Cell;
    bool InTag = false;
    for (size_t K = Open + 1; K < Close; ++K) {
      if (Text[K] == '<') InTag = true;
      else if (Text[K] == '>') InTag = false;
      else if (!InTag) Cell += Text[K];
    }
    for (const auto& [E, C] : std::vector<std::pair<std::string, std::string>>{
             {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&#39;", "'"}, {"&nbsp;", ""}, {"&amp;", "&"}})
      for (size_t P = Cell.find(E); P != std::string::npos; P = Cell.find(E, P)) Cell.replace(P, E.size(), C);
    while (!Cell.empty() && (Cell.back() == '\n' || Cell.back() == '\r')) Cell.pop_back();
    Cells.push_back(Cell);
    I = Close + 5;
  }
  return Cells;
}

enum class TKind { Csv, Fixed, Html, Sylk, Xml };
const char* const KindNames[] = {"Csv", "FixedWidth", "Html", "Sylk", "Xml"};

// Options close to the shell's output: titles, no record numbers, no caption, no colours of rows.
void Prepare(TqvExportOptions* O, TKind K) {
  O->SetDelimiter(K == TKind::Fixed ? u"" : u",");
  O->SetEncoding(TqvGridExportEnocodingType::qvetDefault);
  O->SetOptions(TqvExportSaveOptions{TqvExportSaveOption::ShowHeader});
  O->SetExportType(K == TKind::Html   ? TqvGridExportType::qvgetHTML
                   : K == TKind::Sylk ? TqvGridExportType::qvgetSYLK
                   : K == TKind::Xml  ? TqvGridExportType::qvgetXML
                                      : TqvGridExportType::qvgetTxt);
}

std::string OutFile(const std::string& Name) { return TempDir() + "/" + Name; }
std::map<std::string, double> Bytes;  // bytes written, by benchmark name

void BM_Export(benchmark::State& State, TKind K) {
  const int N = static_cast<int>(State.range(0));
  TqvDataGrid* Grid = Fixture(N).Grid;
  TqvExportOptions* O = Grid->ExportOptions();
  Prepare(O, K);
  const std::string Out = OutFile(std::string("mine.") + KindNames[static_cast<int>(K)]);
  if (K == TKind::Csv || K == TKind::Html) {
    // Same table, same cells as the shell's output in the same format.
    const std::string Theirs = OutFile("check.out");
    std::system(SqliteCmd(SqliteDb(N), K == TKind::Csv ? "csv" : "html", Theirs).c_str());
    O->Save(Utf8ToString(Out));
    const bool Same = K == TKind::Csv ? CsvCells(ReadAll(Out)) == CsvCells(ReadAll(Theirs)) &&
                                            CsvCells(ReadAll(Theirs)).size() == static_cast<size_t>(N) + 1
                                      : HtmlCells(ReadAll(Out)) == HtmlCells(ReadAll(Theirs)) &&
                                            HtmlCells(ReadAll(Theirs)).size() == static_cast<size_t>(N + 1) * 10;
    if (!Same) {
      State.SkipWithError("the export and the sqlite3 shell's output differ");
      return;
    }
  }
  for (auto _ : State) O->Save(Utf8ToString(Out));
  const std::string Name = std::string("BM_Export_") + KindNames[static_cast<int>(K)] + "/" + std::to_string(N);
  Bytes[Name] = static_cast<double>(std::filesystem::file_size(Out));
  State.counters["bytes/row"] = Bytes[Name] / N;
  State.counters["time/row"] = benchmark::Counter(
      static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The shell writing the table into a file; Mode "start" is its start-up alone (an empty query).
void BM_Sqlite3(benchmark::State& State, const std::string& Mode) {
  const int N = static_cast<int>(State.range(0));
  const std::string Out = OutFile("theirs." + Mode);
  const std::string Cmd = Mode == "start" ? SqliteCmd(SqliteDb(N), "csv", Out, "SELECT * FROM t LIMIT 0")
                                          : SqliteCmd(SqliteDb(N), Mode, Out);
  for (auto _ : State) benchmark::DoNotOptimize(std::system(Cmd.c_str()));
  Bytes["BM_Sqlite3_" + Mode + "/" + std::to_string(N)] = static_cast<double>(std::filesystem::file_size(Out));
}

// The peak memory (kB) an export adds, measured in a child so that each starts from the same heap.
long ExportPeakKb(int N, TKind K) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return -1;
  std::fflush(stdout);  // or the child's stdio would write the parent's pending output again
  const pid_t Pid = fork();
  if (Pid == 0) {
    close(Pipe[0]);
    TqvExportOptions* O = Fixture(N).Grid->ExportOptions();
    Prepare(O, K);
    rusage Before{}, After{};
    getrusage(RUSAGE_SELF, &Before);
    O->Save(Utf8ToString(OutFile("peak.out")));
    getrusage(RUSAGE_SELF, &After);
    const long Kb = After.ru_maxrss - Before.ru_maxrss;
    (void)!write(Pipe[1], &Kb, sizeof Kb);
    _exit(0);
  }
  close(Pipe[1]);
  long Kb = -1;
  if (read(Pipe[0], &Kb, sizeof Kb) != sizeof Kb) Kb = -1;
  close(Pipe[0]);
  waitpid(Pid, nullptr, 0);
  return Kb;
}

// The shell's whole peak memory (kB) writing the table, as GNU time reports it (a child forked
// from here would count this process's pages too).
long SqlitePeakKb(int N, const std::string& Mode) {
  const std::string Kb = OutFile("peak.kb");
  const std::string Cmd = "/usr/bin/time -f %M -o " + Kb + " " + SqliteCmd(SqliteDb(N), Mode, OutFile("peak.sqlite"));
  if (std::system(Cmd.c_str()) != 0) return -1;
  std::ifstream F(Kb);
  long V = -1;
  F >> V;
  return V;
}

std::vector<int> Sizes;

void Register() {
  for (int N : Sizes) {
    auto Reg = [&](const std::string& Name, auto Fn) {
      benchmark::RegisterBenchmark((Name + "/" + std::to_string(N)).c_str(), Fn)
          ->Arg(N)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(N >= 1000000 ? 1 : 3);
    };
    for (const char* Mode : {"start", "csv", "html"})
      Reg(std::string("BM_Sqlite3_") + Mode, [Mode = std::string(Mode)](benchmark::State& S) { BM_Sqlite3(S, Mode); });
    for (int K = 0; K < 5; ++K)
      Reg(std::string("BM_Export_") + KindNames[K], [K](benchmark::State& S) { BM_Export(S, static_cast<TKind>(K)); });
  }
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
  Sizes = {100000};
  if (Large) Sizes.push_back(1000000);
  benchmark::Initialize(&argc, argv);
  Register();
  InitializeUnit(Unit_UI());
  InitializeUnit(qv::Unit_qvCommon());
  InitializeUnit(Unit_Bind());
  InitializeUnit(qv::Unit_qvDataGrid());
  qvbench::TTimesReporter Reporter(qvbench::TTimesReporter::TClock::Real);
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  auto Time = [&](const std::string& Name, int N) {
    for (const auto& [K, T] : Reporter.Times)
      if (K.rfind(Name + "/" + std::to_string(N) + "/", 0) == 0) return T;
    return -1.0;
  };
  auto Size = [&](const std::string& Name, int N) {
    const auto It = Bytes.find(Name + "/" + std::to_string(N));
    return It == Bytes.end() ? -1.0 : It->second;
  };
  std::printf(
      "\nFile to file, the shell's start-up subtracted; for the formats the shell writes too, the ratio of\n"
      "the time for the table and of the time per byte written (<= 1.00: as fast):\n");
  std::printf("  %-12s %9s %10s %10s %10s %10s %8s %8s\n", "export", "rows", "ms", "MB", "peer ms", "peer MB", "table",
              "per byte");
  for (int N : Sizes) {
    const double Start = Time("BM_Sqlite3_start", N);
    for (int K = 0; K < 5; ++K) {
      const std::string Mine = std::string("BM_Export_") + KindNames[K];
      const double T = Time(Mine, N), B = Size(Mine, N);
      if (T < 0 || B <= 0) continue;
      if (K != static_cast<int>(TKind::Csv) && K != static_cast<int>(TKind::Html)) {
        std::printf("  %-12s %9d %10.1f %10.2f %10s %10s %8s %8s\n", KindNames[K], N, T, B / 1e6, "-", "-", "-", "-");
        continue;
      }
      const std::string Peer = K == static_cast<int>(TKind::Html) ? "BM_Sqlite3_html" : "BM_Sqlite3_csv";
      const double PT = Time(Peer, N) - Start, PB = Size(Peer, N);
      if (PT <= 0 || PB <= 0) continue;
      std::printf("  %-12s %9d %10.1f %10.2f %10.1f %10.2f %8.2f %8.2f\n", KindNames[K], N, T, B / 1e6, PT, PB / 1e6,
                  T / PT, (T / B) / (PT / PB));
    }
  }
  if (Sizes.size() > 1) {
    std::printf("\nTime per row at 10^6 against 10^5 (1.00 = linear):\n");
    for (int K = 0; K < 5; ++K) {
      const std::string Mine = std::string("BM_Export_") + KindNames[K];
      const double A = Time(Mine, 100000), B = Time(Mine, 1000000);
      if (A > 0 && B > 0) std::printf("  %-12s %8.2f\n", KindNames[K], (B / 1000000) / (A / 100000));
    }
  }
  std::printf("\nPeak memory added by the export (child process, maxrss growth) and the shell's whole peak, kB:\n");
  for (int N : Sizes) {
    for (int K = 0; K < 5; ++K)
      std::printf("  %-12s %9d rows %9ld kB\n", KindNames[K], N, ExportPeakKb(N, static_cast<TKind>(K)));
    std::printf("  %-12s %9d rows %9ld kB\n", "sqlite3 csv", N, SqlitePeakKb(N, "csv"));
    std::printf("  %-12s %9d rows %9ld kB\n", "sqlite3 html", N, SqlitePeakKb(N, "html"));
  }
  benchmark::Shutdown();
  FinalizeUnits();
  return 0;
}
