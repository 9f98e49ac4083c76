// The search box per keystroke against SQLite LIKE on the same table: a user types the name of a
// record near the end letter by letter (in lower case; both sides ignore case), and every
// keystroke runs one search. Filter searches (through the filter text and through the
// predicate) leave the matching records visible, beside SQLite stepping through the ids of
// "name LIKE 'prefix%'"; Locate searches move to the first match, beside SQLite's first id of
// the same LIKE in table order. Every keystroke's result is checked against SQLite's: the count
// of visible records, or the located id. After the run the ratio of each pair (search box time /
// SQLite time) is printed for each table size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "BenchTimes.h"
#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/SysUtils.h"
#include "search/qvSearchBox.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;
using namespace qv;

namespace {

std::string NameOf(int I) {
  uint32_t X = static_cast<uint32_t>(I) * 2654435761u;
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "Name%010u", X);
  return Buf;
}

struct TTable {
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;
  TBindSourceDB* Source = nullptr;
  TqvSearchBox* Box = nullptr;
  sqlite3* Db = nullptr;
  std::vector<std::string> Prefixes;  // what the user has typed after each keystroke
  std::vector<int> Counts;            // SQLite's number of matches per prefix
  std::vector<int> FirstIds;          // SQLite's first match per prefix
};

std::string Lower(std::string S) {
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

TTable& Table(int Records) {
  static std::map<int, TTable> Tables;
  auto It = Tables.find(Records);
  if (It != Tables.end()) return It->second;
  TTable& T = Tables[Records];
  T.Owner = Create<TComponent>(nullptr);
  T.DS = Create<TMemDataSet>(T.Owner);
  T.DS->FieldDefs()->Add(u"ID", ftInteger);
  T.DS->FieldDefs()->Add(u"Name", ftString, 20);
  T.DS->CreateDataSet();
  sqlite3_open(":memory:", &T.Db);
  sqlite3_exec(T.Db, "CREATE TABLE t (id INTEGER, name TEXT)", nullptr, nullptr, nullptr);
  sqlite3_exec(T.Db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* Ins = nullptr;
  sqlite3_prepare_v2(T.Db, "INSERT INTO t VALUES (?, ?)", -1, &Ins, nullptr);
  for (int I = 1; I <= Records; ++I) {
    const std::string N = NameOf(I);
    T.DS->AppendRecord({I, Utf8ToString(N)});
    sqlite3_bind_int(Ins, 1, I);
    sqlite3_bind_text(Ins, 2, N.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(Ins);
    sqlite3_reset(Ins);
  }
  sqlite3_finalize(Ins);
  sqlite3_exec(T.Db, "COMMIT", nullptr, nullptr, nullptr);
  T.DS->First();
  T.Source = Create<TBindSourceDB>(T.Owner);
  T.Source->SetDataSet(T.DS);
  T.Box = Create<TqvSearchBox>(T.Owner);
  T.Box->SetDataSource(T.Source);
  T.Box->SetSearchStyle(sstSearchAsYouType);
  auto* F = Create<TqvSearchBoxField>(T.Box);
  F->SetFieldName(u"Name");
  T.Box->Fields()->Add(F);
  // The name of a record near the end, typed in lower case.
  const std::string Target = Lower(NameOf(Records * 9 / 10));
  sqlite3_stmt* Count = nullptr;
  sqlite3_stmt* First = nullptr;
  sqlite3_prepare_v2(T.Db, "SELECT count(*) FROM t WHERE name LIKE ?", -1, &Count, nullptr);
  sqlite3_prepare_v2(T.Db, "SELECT id FROM t WHERE name LIKE ? ORDER BY rowid LIMIT 1", -1, &First, nullptr);
  for (std::size_t L = 1; L <= Target.size(); ++L) {
    T.Prefixes.push_back(Target.substr(0, L));
    const std::string Pattern = T.Prefixes.back() + "%";
    sqlite3_bind_text(Count, 1, Pattern.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(Count);
    T.Counts.push_back(sqlite3_column_int(Count, 0));
    sqlite3_reset(Count);
    sqlite3_bind_text(First, 1, Pattern.c_str(), -1, SQLITE_TRANSIENT);
    T.FirstIds.push_back(sqlite3_step(First) == SQLITE_ROW ? sqlite3_column_int(First, 0) : 0);
    sqlite3_reset(First);
  }
  sqlite3_finalize(Count);
  sqlite3_finalize(First);
  return T;
}

// One keystroke per iteration, through the prefixes of the typed name again and again.
void SearchBoxKeystrokes(benchmark::State& St, TqvSearchMethod Method) {
  TTable& T = Table(static_cast<int>(St.range(0)));
  T.Box->SetSearchMethod(Method);
  T.Box->UpdateText(u"");
  std::size_t K = 0;
  TField* Id = T.DS->FieldByName(u"ID");
  for (auto _ : St) {
    T.Box->UpdateText(Utf8ToString(T.Prefixes[K]));
    if (Method == sstUseLocate) {
      if (Id->AsInteger() != T.FirstIds[K]) St.SkipWithError("Locate found another record than SQLite");
    } else if (T.DS->RecordCount() != T.Counts[K]) {
      St.SkipWithError("filter kept another number of records than SQLite");
    }
    K = (K + 1) % T.Prefixes.size();
  }
  T.Box->UpdateText(u"");
}

void BM_Filter_Text_SearchBox(benchmark::State& St) { SearchBoxKeystrokes(St, sstUseFilterProp); }
void BM_Filter_Predicate_SearchBox(benchmark::State& St) { SearchBoxKeystrokes(St, sstUseFilterCode); }
void BM_Locate_SearchBox(benchmark::State& St) { SearchBoxKeystrokes(St, sstUseLocate); }

void BM_Filter_SQLite(benchmark::State& St) {
  TTable& T = Table(static_cast<int>(St.range(0)));
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(T.Db, "SELECT id FROM t WHERE name LIKE ?", -1, &Q, nullptr);
  std::size_t K = 0;
  for (auto _ : St) {
    const std::string Pattern = T.Prefixes[K] + "%";
    sqlite3_bind_text(Q, 1, Pattern.c_str(), -1, SQLITE_TRANSIENT);
    int Rows = 0;
    int64_t Sum = 0;
    while (sqlite3_step(Q) == SQLITE_ROW) {
      Sum += sqlite3_column_int(Q, 0);
      ++Rows;
    }
    sqlite3_reset(Q);
    benchmark::DoNotOptimize(Sum);
    if (Rows != T.Counts[K]) St.SkipWithError("rows missing");
    K = (K + 1) % T.Prefixes.size();
  }
  sqlite3_finalize(Q);
}

void BM_Locate_SQLite(benchmark::State& St) {
  TTable& T = Table(static_cast<int>(St.range(0)));
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(T.Db, "SELECT id FROM t WHERE name LIKE ? ORDER BY rowid LIMIT 1", -1, &Q, nullptr);
  std::size_t K = 0;
  for (auto _ : St) {
    const std::string Pattern = T.Prefixes[K] + "%";
    sqlite3_bind_text(Q, 1, Pattern.c_str(), -1, SQLITE_TRANSIENT);
    const int Id = sqlite3_step(Q) == SQLITE_ROW ? sqlite3_column_int(Q, 0) : 0;
    sqlite3_reset(Q);
    if (Id != T.FirstIds[K]) St.SkipWithError("not found");
    K = (K + 1) % T.Prefixes.size();
  }
  sqlite3_finalize(Q);
}

#define QV_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Filter_Text_SearchBox) QV_SIZES;
BENCHMARK(BM_Filter_Predicate_SearchBox) QV_SIZES;
BENCHMARK(BM_Filter_SQLite) QV_SIZES;
BENCHMARK(BM_Locate_SearchBox) QV_SIZES;
BENCHMARK(BM_Locate_SQLite) QV_SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  InitializeUnit(Unit_UI());
  InitializeUnit(Unit_qvSearchBox());
  qvbench::TTimesReporter Reporter(qvbench::TTimesReporter::TClock::Real);
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::printf("\nSearch box / SQLite time per keystroke:\n");
  const std::pair<const char*, const char*> Pairs[] = {{"BM_Filter_Text_SearchBox", "BM_Filter_SQLite"},
                                                       {"BM_Filter_Predicate_SearchBox", "BM_Filter_SQLite"},
                                                       {"BM_Locate_SearchBox", "BM_Locate_SQLite"}};
  for (int Size : {10000, 100000})
    for (const auto& [Mine, Peer] : Pairs) {
      const std::string A = std::string(Mine) + "/" + std::to_string(Size);
      const std::string B = std::string(Peer) + "/" + std::to_string(Size);
      if (Reporter.Times.count(A) && Reporter.Times.count(B) && Reporter.Times[B] > 0)
        std::printf("  %-32s %7d records %8.2f\n", Mine, Size, Reporter.Times[A] / Reporter.Times[B]);
    }
  benchmark::Shutdown();
  FinalizeUnits();
  return 0;
}
