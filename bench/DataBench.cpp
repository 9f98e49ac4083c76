// The in-memory data set against an in-memory SQLite table, the same work on the same records
// at 10^4, 10^5 and 10^6 records: Delete, Append and Edit+Post with IndexFieldNames set (SQLite
// with an index on the same column), Locate on the ordering field (SQLite through its index),
// a sort followed by a walk over every row, filter expressions (SQLite's WHERE), and the bytes
// each record takes. Both sides' results are compared in each benchmark; after the run the ratio
// of each pair (data set / SQLite) is printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchTimes.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;

namespace {

// The name of record I: a scrambled number, so that a sort has work to do.
std::string NameOf(int64_t I) {
  uint32_t X = static_cast<uint32_t>(I) * 2654435761u;
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "Name%010u", X);
  return Buf;
}

const char* CityOf(int64_t I) {
  static const char* Cities[] = {"Oslo", "Bergen", "Tromso", "Trondheim", "Stavanger"};
  return Cities[I % 5];
}

// One pair of tables of N records: ID, Name, City.
struct TPair {
  TMemDataSet* Mem = nullptr;
  sqlite3* Db = nullptr;
  int64_t NextId = 0;
  ~TPair() {
    if (Mem) Mem->Free();
    sqlite3_close(Db);
  }
};

void Exec(sqlite3* Db, const char* SQL) {
  if (sqlite3_exec(Db, SQL, nullptr, nullptr, nullptr) != SQLITE_OK) std::fprintf(stderr, "%s\n", sqlite3_errmsg(Db));
}

// Fresh tables of N records (the benchmarks that change them take their own).
std::unique_ptr<TPair> MakePair(int N, bool NameIndex) {
  auto P = std::make_unique<TPair>();
  P->Mem = Create<TMemDataSet>(nullptr);
  P->Mem->FieldDefs()->Add(u"ID", ftInteger);
  P->Mem->FieldDefs()->Add(u"Name", ftString, 20);
  P->Mem->FieldDefs()->Add(u"City", ftString, 20);
  P->Mem->CreateDataSet();
  P->Mem->DisableControls();
  for (int I = 1; I <= N; ++I) P->Mem->AppendRecord({I, Utf8ToString(NameOf(I)), Utf8ToString(CityOf(I))});
  P->Mem->EnableControls();
  P->Mem->First();
  sqlite3_open(":memory:", &P->Db);
  Exec(P->Db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, city TEXT)");
  if (NameIndex) Exec(P->Db, "CREATE INDEX t_name ON t (name)");
  Exec(P->Db, "BEGIN");
  sqlite3_stmt* Ins = nullptr;
  sqlite3_prepare_v2(P->Db, "INSERT INTO t VALUES (?, ?, ?)", -1, &Ins, nullptr);
  for (int I = 1; I <= N; ++I) {
    std::string Name = NameOf(I);
    sqlite3_bind_int(Ins, 1, I);
    sqlite3_bind_text(Ins, 2, Name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(Ins, 3, CityOf(I), -1, SQLITE_STATIC);
    sqlite3_step(Ins);
    sqlite3_reset(Ins);
  }
  sqlite3_finalize(Ins);
  Exec(P->Db, "COMMIT");
  P->NextId = N + 1;
  return P;
}

int64_t SqlCount(sqlite3* Db) {
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(Db, "SELECT count(*) FROM t", -1, &Q, nullptr);
  int64_t N = sqlite3_step(Q) == SQLITE_ROW ? sqlite3_column_int64(Q, 0) : -1;
  sqlite3_finalize(Q);
  return N;
}

// Both sides hold the same records afterwards.
void CheckSame(benchmark::State& St, TPair& P) {
  if (P.Mem->RecordCount() != SqlCount(P.Db)) St.SkipWithError("the two sides differ");
}

// A pseudo-random record number in 1..N, the same sequence on both sides.
struct TPicker {
  uint64_t S = 88172645463325252ull;
  int Next(int N) {
    S ^= S << 13;
    S ^= S >> 7;
    S ^= S << 17;
    return 1 + static_cast<int>(S % static_cast<uint64_t>(N));
  }
};

// --- delete ------------------------------------------------------------------------------------
// Both sides delete the same records, chosen by ID; the in-memory side is unordered, so the
// record with ID X sits at X less the deleted IDs below it.
struct TDeletions {
  TPicker Pick;
  std::vector<int64_t> Done;  // sorted
  int64_t Next(int64_t N) {
    for (;;) {
      int64_t Id = Pick.Next(static_cast<int>(N));
      auto It = std::lower_bound(Done.begin(), Done.end(), Id);
      if (It != Done.end() && *It == Id) continue;
      Done.insert(It, Id);
      return Id;
    }
  }
  int RecNoOf(int64_t Id) const {
    return static_cast<int>(Id - (std::lower_bound(Done.begin(), Done.end(), Id) - Done.begin()));
  }
};

void BM_Delete_MemDataSet(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), false);
  TDeletions D;
  for (auto _ : St) {
    // Finding the record is timed, as the other side's statement finds its row by key.
    int64_t Id = D.Next(St.range(0));
    P->Mem->SetRecNo(D.RecNoOf(Id));
    if (P->Mem->FieldByName(u"ID")->AsLargeInt() != Id) {
      St.SkipWithError("wrong record");
      break;
    }
    P->Mem->Delete();
  }
  if (P->Mem->RecordCount() != St.range(0) - static_cast<int64_t>(St.iterations())) St.SkipWithError("count");
}

void BM_Delete_SQLite(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), false);
  TDeletions D;
  sqlite3_stmt* Del = nullptr;
  sqlite3_prepare_v2(P->Db, "DELETE FROM t WHERE id = ?", -1, &Del, nullptr);
  for (auto _ : St) {
    int64_t Id = D.Next(St.range(0));
    sqlite3_bind_int64(Del, 1, Id);
    sqlite3_step(Del);
    sqlite3_reset(Del);
    if (sqlite3_changes(P->Db) != 1) St.SkipWithError("no row deleted");
  }
  sqlite3_finalize(Del);
  if (SqlCount(P->Db) != St.range(0) - static_cast<int64_t>(St.iterations())) St.SkipWithError("count");
}

// --- append with an order -----------------------------------------------------------------------
void BM_AppendOrdered_MemDataSet(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), true);
  P->Mem->SetIndexFieldNames(u"Name");
  for (auto _ : St) {
    int64_t Id = P->NextId++;
    P->Mem->AppendRecord({Id, Utf8ToString(NameOf(Id)), Utf8ToString(CityOf(Id))});
  }
  // The peer takes the same records, outside the timing; then the sorted orders must agree.
  sqlite3_stmt* Ins = nullptr;
  sqlite3_prepare_v2(P->Db, "INSERT INTO t VALUES (?, ?, ?)", -1, &Ins, nullptr);
  for (int64_t Id = St.range(0) + 1; Id < P->NextId; ++Id) {
    std::string Name = NameOf(Id);
    sqlite3_bind_int64(Ins, 1, Id);
    sqlite3_bind_text(Ins, 2, Name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(Ins, 3, CityOf(Id), -1, SQLITE_STATIC);
    sqlite3_step(Ins);
    sqlite3_reset(Ins);
  }
  sqlite3_finalize(Ins);
  CheckSame(St, *P);
  P->Mem->First();
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(P->Db, "SELECT id FROM t ORDER BY name LIMIT 100", -1, &Q, nullptr);
  while (sqlite3_step(Q) == SQLITE_ROW) {
    if (P->Mem->FieldByName(u"ID")->AsLargeInt() != sqlite3_column_int64(Q, 0)) St.SkipWithError("orders differ");
    P->Mem->Next();
  }
  sqlite3_finalize(Q);
}

void BM_AppendOrdered_SQLite(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), true);
  sqlite3_stmt* Ins = nullptr;
  sqlite3_prepare_v2(P->Db, "INSERT INTO t VALUES (?, ?, ?)", -1, &Ins, nullptr);
  for (auto _ : St) {
    int64_t Id = P->NextId++;
    std::string Name = NameOf(Id);
    sqlite3_bind_int64(Ins, 1, Id);
    sqlite3_bind_text(Ins, 2, Name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(Ins, 3, CityOf(Id), -1, SQLITE_STATIC);
    sqlite3_step(Ins);
    sqlite3_reset(Ins);
  }
  sqlite3_finalize(Ins);
  P->Mem->DisableControls();
  for (int64_t Id = St.range(0) + 1; Id < P->NextId; ++Id)
    P->Mem->AppendRecord({Id, Utf8ToString(NameOf(Id)), Utf8ToString(CityOf(Id))});
  P->Mem->EnableControls();
  CheckSame(St, *P);
}

// --- edit and post with an order ----------------------------------------------------------------
void BM_EditPostOrdered_MemDataSet(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), true);
  P->Mem->SetIndexFieldNames(u"Name");
  TPicker Pick;
  int64_t Serial = 0;
  int64_t LastId = 0;
  std::string LastName;
  for (auto _ : St) {
    // Moving to the record is timed, as the other side's statement finds its row by key.
    P->Mem->SetRecNo(Pick.Next(static_cast<int>(St.range(0))));
    int64_t Id = P->Mem->FieldByName(u"ID")->AsLargeInt();
    LastName = NameOf(Id + 7919 * ++Serial);
    P->Mem->Edit();
    P->Mem->FieldByName(u"Name")->SetAsString(Utf8ToString(LastName));
    P->Mem->Post();
    LastId = Id;
  }
  // The record moved to its new place: Locate on the order finds it there.
  if (!P->Mem->Locate(u"Name", Utf8ToString(LastName), {}) || P->Mem->FieldByName(u"ID")->AsLargeInt() != LastId)
    St.SkipWithError("the edited record is not in its place");
}

void BM_EditPostOrdered_SQLite(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), true);
  TPicker Pick;
  int64_t Serial = 0;
  sqlite3_stmt* Up = nullptr;
  sqlite3_prepare_v2(P->Db, "UPDATE t SET name = ? WHERE id = ?", -1, &Up, nullptr);
  for (auto _ : St) {
    int64_t Id = Pick.Next(static_cast<int>(St.range(0)));
    std::string Name = NameOf(Id + 7919 * ++Serial);
    sqlite3_bind_text(Up, 1, Name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(Up, 2, Id);
    sqlite3_step(Up);
    sqlite3_reset(Up);
    if (sqlite3_changes(P->Db) != 1) St.SkipWithError("no row changed");
  }
  sqlite3_finalize(Up);
}

// --- Locate on the ordering field ---------------------------------------------------------------
void BM_LocateOrdered_MemDataSet(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), true);
  P->Mem->SetIndexFieldNames(u"Name");
  TPicker Pick;
  for (auto _ : St) {
    int Id = Pick.Next(static_cast<int>(St.range(0)));
    bool Found = P->Mem->Locate(u"Name", Utf8ToString(NameOf(Id)), {});
    if (!Found || P->Mem->FieldByName(u"ID")->AsInteger() != Id) St.SkipWithError("not found");
  }
}

void BM_LocateOrdered_SQLite(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), true);
  TPicker Pick;
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(P->Db, "SELECT id, name, city FROM t WHERE name = ? LIMIT 1", -1, &Q, nullptr);
  for (auto _ : St) {
    int Id = Pick.Next(static_cast<int>(St.range(0)));
    std::string Key = NameOf(Id);
    sqlite3_bind_text(Q, 1, Key.c_str(), -1, SQLITE_TRANSIENT);
    int Got = sqlite3_step(Q) == SQLITE_ROW ? sqlite3_column_int(Q, 0) : 0;
    sqlite3_reset(Q);
    if (Got != Id) St.SkipWithError("not found");
  }
  sqlite3_finalize(Q);
}

// --- filter expressions ------------------------------------------------------------------------
// Each iteration filters by every expression in turn; the visible records are counted, and both
// sides' counts must agree. SQLite steps through the ids of the same WHERE clause (its LIKE made
// case-sensitive, as the filter's is).
struct TFilterCase {
  const char16_t* Filter;
  const char* Where;
};
const TFilterCase FilterCases[] = {
    {u"City = 'Oslo'", "city = 'Oslo'"},
    {u"ID > 500 and City <> 'Bergen'", "id > 500 AND city <> 'Bergen'"},
    {u"Name LIKE 'Name1%'", "name LIKE 'Name1%'"},
    {u"upper(City) = 'TROMSO' or ID in (1, 5, 9)", "upper(city) = 'TROMSO' OR id IN (1, 5, 9)"},
    {u"not (City = 'Oslo' or City = 'Bergen') and Name >= 'Name5'",
     "NOT (city = 'Oslo' OR city = 'Bergen') AND name >= 'Name5'"},
};
std::map<int64_t, int64_t> FilterCounts;

void BM_Filter_MemDataSet(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), false);
  // Filtered from the start: each new text filters the records again (the cases differ in turn).
  P->Mem->SetFilter(std::end(FilterCases)[-1].Filter);
  P->Mem->SetFiltered(true);
  int64_t Count = 0;
  for (auto _ : St) {
    Count = 0;
    for (const TFilterCase& C : FilterCases) {
      P->Mem->SetFilter(C.Filter);
      Count += P->Mem->RecordCount();
    }
  }
  auto& Other = FilterCounts[St.range(0)];
  if (Other && Other != Count) St.SkipWithError("the two sides kept different records");
  Other = Count;
}

void BM_Filter_SQLite(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), false);
  Exec(P->Db, "PRAGMA case_sensitive_like = ON");
  std::vector<sqlite3_stmt*> Qs;
  for (const TFilterCase& C : FilterCases) {
    sqlite3_stmt* Q = nullptr;
    sqlite3_prepare_v2(P->Db, (std::string("SELECT id FROM t WHERE ") + C.Where).c_str(), -1, &Q, nullptr);
    Qs.push_back(Q);
  }
  int64_t Count = 0;
  for (auto _ : St) {
    Count = 0;
    for (sqlite3_stmt* Q : Qs) {
      int64_t Sum = 0;
      while (sqlite3_step(Q) == SQLITE_ROW) {
        Sum += sqlite3_column_int64(Q, 0);
        ++Count;
      }
      sqlite3_reset(Q);
      benchmark::DoNotOptimize(Sum);
    }
  }
  for (sqlite3_stmt* Q : Qs) sqlite3_finalize(Q);
  auto& Other = FilterCounts[St.range(0)];
  if (Other && Other != Count) St.SkipWithError("the two sides kept different records");
  Other = Count;
}

// --- sort, then walk every row ------------------------------------------------------------------
// Order checksum: each row's ID mixed with its place, so that both sides must agree on the order.
uint64_t Mix(uint64_t H, int64_t Id) { return (H ^ static_cast<uint64_t>(Id)) * 1099511628211ull; }
std::map<int64_t, uint64_t> SortChecksums;

void BM_SortWalk_MemDataSet(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), false);
  TField* Id = P->Mem->FieldByName(u"ID");
  TField* Name = P->Mem->FieldByName(u"Name");
  uint64_t H = 0;
  for (auto _ : St) {
    St.PauseTiming();
    P->Mem->SetIndexFieldNames(u"");
    St.ResumeTiming();
    P->Mem->SetIndexFieldNames(u"Name");
    H = 14695981039346656037ull;
    std::size_t Chars = 0;
    for (P->Mem->First(); !P->Mem->Eof(); P->Mem->Next()) {
      H = Mix(H, Id->AsLargeInt());
      Chars += Name->AsString().size();
    }
    benchmark::DoNotOptimize(Chars);
  }
  auto& Other = SortChecksums[St.range(0)];
  if (Other && Other != H) St.SkipWithError("orders differ");
  Other = H;
}

void BM_SortWalk_SQLite(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), false);
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(P->Db, "SELECT id, name FROM t ORDER BY name", -1, &Q, nullptr);
  uint64_t H = 0;
  for (auto _ : St) {
    H = 14695981039346656037ull;
    std::size_t Chars = 0;
    while (sqlite3_step(Q) == SQLITE_ROW) {
      H = Mix(H, sqlite3_column_int64(Q, 0));
      benchmark::DoNotOptimize(sqlite3_column_text(Q, 1));
      Chars += static_cast<std::size_t>(sqlite3_column_bytes(Q, 1));
    }
    sqlite3_reset(Q);
    benchmark::DoNotOptimize(Chars);
  }
  sqlite3_finalize(Q);
  auto& Other = SortChecksums[St.range(0)];
  if (Other && Other != H) St.SkipWithError("orders differ");
  Other = H;
}

// --- bytes per record ----------------------------------------------------------------------------
void BM_Bytes_MemDataSet(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), false);
  for (auto _ : St) benchmark::DoNotOptimize(P->Mem->StorageBytes());
  St.counters["bytes_per_record"] = static_cast<double>(P->Mem->StorageBytes()) / static_cast<double>(St.range(0));
}

void BM_Bytes_SQLite(benchmark::State& St) {
  auto P = MakePair(static_cast<int>(St.range(0)), false);
  auto Pragma = [&](const char* SQL) {
    sqlite3_stmt* Q = nullptr;
    sqlite3_prepare_v2(P->Db, SQL, -1, &Q, nullptr);
    int64_t V = sqlite3_step(Q) == SQLITE_ROW ? sqlite3_column_int64(Q, 0) : 0;
    sqlite3_finalize(Q);
    return V;
  };
  int64_t Bytes = 0;
  for (auto _ : St) Bytes = Pragma("PRAGMA page_count") * Pragma("PRAGMA page_size");
  St.counters["bytes_per_record"] = static_cast<double>(Bytes) / static_cast<double>(St.range(0));
}

#define QV_PAIR(Name, Iter)            \
  BENCHMARK(BM_##Name##_MemDataSet)    \
      ->Arg(10000)                     \
      ->Arg(100000)                    \
      ->Arg(1000000)                   \
      ->Iterations(Iter)               \
      ->Unit(benchmark::kMicrosecond); \
  BENCHMARK(BM_##Name##_SQLite)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(Iter)->Unit(benchmark::kMicrosecond);

QV_PAIR(Delete, 2000)
QV_PAIR(AppendOrdered, 2000)
QV_PAIR(EditPostOrdered, 2000)
QV_PAIR(LocateOrdered, 2000)
QV_PAIR(SortWalk, 2)
QV_PAIR(Filter, 3)
QV_PAIR(Bytes, 1)
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qvbench::TTimesReporter Reporter(qvbench::TTimesReporter::TClock::Cpu, "bytes_per_record");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::printf("\nIn-memory data set / SQLite (CPU time; bytes per record for Bytes):\n");
  for (const char* Work :
       {"Delete", "AppendOrdered", "EditPostOrdered", "LocateOrdered", "SortWalk", "Filter", "Bytes"})
    for (const char* N : {"10000", "100000", "1000000"}) {
      std::string Mem = std::string("BM_") + Work + "_MemDataSet/" + N + "/iterations:";
      std::string Sql = std::string("BM_") + Work + "_SQLite/" + N + "/iterations:";
      double A = 0, B = 0;
      const auto& Src = std::string(Work) == "Bytes" ? Reporter.Counters : Reporter.Times;
      for (const auto& [K, V] : Src) {
        if (K.rfind(Mem, 0) == 0) A = V;
        if (K.rfind(Sql, 0) == 0) B = V;
      }
      if (A > 0 && B > 0) std::printf("  %-16s %8s %8.2f\n", Work, N, A / B);
    }
  benchmark::Shutdown();
  return 0;
}
