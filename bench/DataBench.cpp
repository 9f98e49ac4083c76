// The in-memory data set against an in-memory SQLite table, the same work on the same 100,000
// records: Locate on a string field without an index, a sort by IndexFieldNames (ORDER BY,
// stepping through the sorted rows), and a full scan with Next reading two fields. After the
// run the ratio of each pair (data set time / SQLite time) is printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "data/MemDataSet.h"
#include "rtl/SysUtils.h"

using namespace fmx;

namespace {

constexpr int RecordTotal = 100000;
constexpr int TargetId = 90001;  // the record Locate looks for, near the end

// The name of record I: a scrambled number, so that a sort has work to do.
std::string NameOf(int I) {
  uint32_t X = static_cast<uint32_t>(I) * 2654435761u;
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "Name%010u", X);
  return Buf;
}

const char* CityOf(int I) {
  static const char* Cities[] = {"Oslo", "Bergen", "Tromso", "Trondheim", "Stavanger"};
  return Cities[I % 5];
}

TMemDataSet* MemTable() {
  static TMemDataSet* DS = [] {
    auto* D = Create<TMemDataSet>(nullptr);
    D->FieldDefs()->Add(u"ID", ftInteger);
    D->FieldDefs()->Add(u"Name", ftString, 20);
    D->FieldDefs()->Add(u"City", ftString, 20);
    D->CreateDataSet();
    for (int I = 1; I <= RecordTotal; ++I) D->AppendRecord({I, Utf8ToString(NameOf(I)), Utf8ToString(CityOf(I))});
    D->First();
    return D;
  }();
  return DS;
}

sqlite3* SqlTable() {
  static sqlite3* Db = [] {
    sqlite3* D = nullptr;
    sqlite3_open(":memory:", &D);
    sqlite3_exec(D, "CREATE TABLE t (id INTEGER, name TEXT, city TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(D, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* Ins = nullptr;
    sqlite3_prepare_v2(D, "INSERT INTO t VALUES (?, ?, ?)", -1, &Ins, nullptr);
    for (int I = 1; I <= RecordTotal; ++I) {
      std::string N = NameOf(I);
      sqlite3_bind_int(Ins, 1, I);
      sqlite3_bind_text(Ins, 2, N.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(Ins, 3, CityOf(I), -1, SQLITE_STATIC);
      sqlite3_step(Ins);
      sqlite3_reset(Ins);
    }
    sqlite3_finalize(Ins);
    sqlite3_exec(D, "COMMIT", nullptr, nullptr, nullptr);
    return D;
  }();
  return Db;
}

// --- Locate on a string field without an index ----------------------------------------------
void BM_Locate_MemDataSet(benchmark::State& St) {
  TMemDataSet* D = MemTable();
  D->SetIndexFieldNames(u"");
  Variant Key(Utf8ToString(NameOf(TargetId)));
  for (auto _ : St) {
    bool Found = D->Locate(u"Name", Key, {});
    benchmark::DoNotOptimize(Found);
    if (!Found || D->FieldByName(u"ID")->AsInteger() != TargetId) St.SkipWithError("not found");
  }
}
BENCHMARK(BM_Locate_MemDataSet)->Unit(benchmark::kMillisecond);

void BM_Locate_SQLite(benchmark::State& St) {
  sqlite3* D = SqlTable();
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(D, "SELECT id FROM t WHERE name = ? LIMIT 1", -1, &Q, nullptr);
  std::string Key = NameOf(TargetId);
  for (auto _ : St) {
    sqlite3_bind_text(Q, 1, Key.c_str(), -1, SQLITE_STATIC);
    int Id = sqlite3_step(Q) == SQLITE_ROW ? sqlite3_column_int(Q, 0) : 0;
    sqlite3_reset(Q);
    if (Id != TargetId) St.SkipWithError("not found");
  }
  sqlite3_finalize(Q);
}
BENCHMARK(BM_Locate_SQLite)->Unit(benchmark::kMillisecond);

// --- a sort by a string field ------------------------------------------------------------------
void BM_Sort_MemDataSet(benchmark::State& St) {
  TMemDataSet* D = MemTable();
  for (auto _ : St) {
    St.PauseTiming();
    D->SetIndexFieldNames(u"");
    St.ResumeTiming();
    D->SetIndexFieldNames(u"Name");
  }
  D->SetIndexFieldNames(u"");
}
BENCHMARK(BM_Sort_MemDataSet)->Unit(benchmark::kMillisecond);

void BM_Sort_SQLite(benchmark::State& St) {
  sqlite3* D = SqlTable();
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(D, "SELECT rowid FROM t ORDER BY name", -1, &Q, nullptr);
  for (auto _ : St) {
    int Rows = 0;
    while (sqlite3_step(Q) == SQLITE_ROW) ++Rows;
    sqlite3_reset(Q);
    if (Rows != RecordTotal) St.SkipWithError("rows missing");
  }
  sqlite3_finalize(Q);
}
BENCHMARK(BM_Sort_SQLite)->Unit(benchmark::kMillisecond);

// --- a full scan with Next, reading two fields -------------------------------------------------
void BM_Scan_MemDataSet(benchmark::State& St) {
  TMemDataSet* D = MemTable();
  TField* Id = D->FieldByName(u"ID");
  TField* Name = D->FieldByName(u"Name");
  for (auto _ : St) {
    int64_t Sum = 0;
    std::size_t Chars = 0;
    for (D->First(); !D->Eof(); D->Next()) {
      Sum += Id->AsInteger();
      Chars += std::get<String>(Name->RawValue()).size();
    }
    benchmark::DoNotOptimize(Sum);
    benchmark::DoNotOptimize(Chars);
  }
}
BENCHMARK(BM_Scan_MemDataSet)->Unit(benchmark::kMillisecond);

void BM_Scan_SQLite(benchmark::State& St) {
  sqlite3* D = SqlTable();
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(D, "SELECT id, name FROM t", -1, &Q, nullptr);
  for (auto _ : St) {
    int64_t Sum = 0;
    std::size_t Chars = 0;
    while (sqlite3_step(Q) == SQLITE_ROW) {
      Sum += sqlite3_column_int(Q, 0);
      Chars += static_cast<std::size_t>(sqlite3_column_bytes(Q, 1));
    }
    sqlite3_reset(Q);
    benchmark::DoNotOptimize(Sum);
    benchmark::DoNotOptimize(Chars);
  }
  sqlite3_finalize(Q);
}
BENCHMARK(BM_Scan_SQLite)->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps each benchmark's time per iteration.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs)
      if (R.run_type == Run::RT_Iteration && !R.error_occurred) Times[R.benchmark_name()] = R.GetAdjustedRealTime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MemTable();
  SqlTable();
  TRatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::printf("\nData set / SQLite time ratios (%d records):\n", RecordTotal);
  for (const char* Work : {"Locate", "Sort", "Scan"}) {
    std::string Mem = std::string("BM_") + Work + "_MemDataSet";
    std::string Sql = std::string("BM_") + Work + "_SQLite";
    if (Reporter.Times.count(Mem) && Reporter.Times.count(Sql) && Reporter.Times[Sql] > 0)
      std::printf("  %-7s %8.2f\n", Work, Reporter.Times[Mem] / Reporter.Times[Sql]);
  }
  benchmark::Shutdown();
  MemTable()->Free();
  sqlite3_close(SqlTable());
  return 0;
}
