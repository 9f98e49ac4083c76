// Locate on a query's column (no order set) against the same search through the SQLite C API,
// in the same run on the same file, at 10^4, 10^5 and 10^6 rows. LocateFetched: Locate on `id`
// with the rows read and the lookup built (by two Locates before the timing), beside
// "WHERE id = ?" through a prepared statement; LocateOrdered: the same with the query ordered on
// `id` (IndexFieldNames): the order's binary search, until as many searches went by as building
// the lookup costs (one for every 32 rows). OpenLocate: opening the query and one Locate on
// `id`, beside the C API reading every row of the same SELECT once (one pass over the rows,
// what the query may spend at most); OpenFetchAll times the query's own full read for scale.
// Both sides' results are compared; after the run the ratio of each pair is printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "BenchTimes.h"
#include "CustomersDb.h"
#include "platform/data/FDDataSet.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;

namespace {

using bench::NameOf;

std::string FileFor(int64_t N) { return bench::CustomersFile("qv_locatebench", N); }

const char* const Select = "SELECT id, name, balance FROM customers";

TFDQuery* OpenQuery(TFDConnection*& C, int64_t N) {
  C = Create<TFDConnection>(nullptr);
  C->SetDatabase(Utf8ToString(FileFor(N)));
  auto* Q = Create<TFDQuery>(nullptr);
  Q->SetConnection(C);
  Q->SQL()->SetText(Utf8ToString(Select));
  return Q;
}

sqlite3* RawConnect(int64_t N) {
  sqlite3* Db = nullptr;
  sqlite3_open(FileFor(N).c_str(), &Db);
  return Db;
}

using bench::Agree;

using bench::TPicker;

// --- Locate on rows read ---------------------------------------------------------------------------
void BM_LocateFetched_Query(benchmark::State& St) {
  TFDConnection* C;
  TFDQuery* Q = OpenQuery(C, St.range(0));
  Q->Open();
  Q->Locate(u"id", St.range(0), {});  // reads every row
  Q->Locate(u"id", 1, {});            // builds the lookup
  TField* Balance = Q->FieldByName(u"balance");
  TPicker Pick;
  double Sum = 0;
  for (auto _ : St) {
    if (!Q->Locate(u"id", Pick.Next(St.range(0)), {})) St.SkipWithError("not found");
    Sum += Balance->AsFloat();
  }
  Agree(St, "locate", Sum);
  Q->Free();
  C->Free();
}

void BM_LocateFetched_CAPI(benchmark::State& St) {
  sqlite3* Db = RawConnect(St.range(0));
  bench::LocateByCApi(St, Db);
  sqlite3_close(Db);
}

// --- Locate on the order's leading field ---------------------------------------------------------
void BM_LocateOrdered_Query(benchmark::State& St) {
  TFDConnection* C;
  TFDQuery* Q = OpenQuery(C, St.range(0));
  Q->SetIndexFieldNames(u"id");
  Q->Open();  // an order reads every row
  TField* Balance = Q->FieldByName(u"balance");
  TPicker Pick;
  double Sum = 0;
  for (auto _ : St) {
    if (!Q->Locate(u"id", Pick.Next(St.range(0)), {})) St.SkipWithError("not found");
    Sum += Balance->AsFloat();
  }
  Agree(St, "locate", Sum);
  Q->Free();
  C->Free();
}

// --- open, then one Locate ------------------------------------------------------------------------
void BM_OpenLocate_Query(benchmark::State& St) {
  TFDConnection* C;
  TFDQuery* Q = OpenQuery(C, St.range(0));
  TPicker Pick;
  double Sum = 0;
  for (auto _ : St) {
    Q->Open();
    if (!Q->Locate(u"id", Pick.Next(St.range(0)), {})) St.SkipWithError("not found");
    Sum += Q->FieldByName(u"balance")->AsFloat();
    Q->Close();
  }
  Agree(St, "openlocate", Sum);
  Q->Free();
  C->Free();
}

void BM_OpenLocate_CAPI(benchmark::State& St) {
  // One pass over every row of the same statement, the sought row's balance kept.
  sqlite3* Db = RawConnect(St.range(0));
  TPicker Pick;
  double Sum = 0;
  for (auto _ : St) {
    const int64_t Id = Pick.Next(St.range(0));
    sqlite3_stmt* S = nullptr;
    sqlite3_prepare_v2(Db, Select, -1, &S, nullptr);
    while (sqlite3_step(S) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(S, 1));
      const double B = sqlite3_column_double(S, 2);
      if (sqlite3_column_int64(S, 0) == Id) Sum += B;
    }
    sqlite3_finalize(S);
  }
  Agree(St, "openlocate", Sum);
  sqlite3_close(Db);
}

void BM_OpenFetchAll_Query(benchmark::State& St) {
  TFDConnection* C;
  TFDQuery* Q = OpenQuery(C, St.range(0));
  for (auto _ : St) {
    Q->Open();
    Q->FetchAll();
    if (Q->FetchedCount() != St.range(0)) St.SkipWithError("rows missing");
    Q->Close();
  }
  Q->Free();
  C->Free();
}

#define QV_SIZES(Iter) ->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(Iter)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_LocateFetched_Query) QV_SIZES(20000);
BENCHMARK(BM_LocateFetched_CAPI) QV_SIZES(20000);
BENCHMARK(BM_LocateOrdered_Query) QV_SIZES(20000);
BENCHMARK(BM_OpenLocate_Query) QV_SIZES(5);
BENCHMARK(BM_OpenLocate_CAPI) QV_SIZES(5);
BENCHMARK(BM_OpenFetchAll_Query) QV_SIZES(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qvbench::TTimesReporter Reporter(qvbench::TTimesReporter::TClock::Cpu);
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::printf("\nQuery / SQLite C API CPU time ratios:\n");
  const std::pair<const char*, const char*> Pairs[] = {{"LocateFetched_Query", "LocateFetched_CAPI"},
                                                       {"LocateOrdered_Query", "LocateFetched_CAPI"},
                                                       {"OpenLocate_Query", "OpenLocate_CAPI"},
                                                       {"OpenLocate_Query", "OpenFetchAll_Query"}};
  for (const auto& [Mine, Peer] : Pairs)
    for (const char* N : {"10000", "100000", "1000000"}) {
      double A = 0, B = 0;
      for (const auto& [K, V] : Reporter.Times) {
        if (K.rfind(std::string("BM_") + Mine + "/" + N + "/", 0) == 0) A = V;
        if (K.rfind(std::string("BM_") + Peer + "/" + N + "/", 0) == 0) B = V;
      }
      if (A > 0 && B > 0) std::printf("  %-20s / %-20s %8s %8.3f\n", Mine, Peer, N, A / B);
    }
  benchmark::Shutdown();
  bench::RemoveCustomersFiles();
  return 0;
}
