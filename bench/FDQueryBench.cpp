// The query data set on an SQLite file against the same work through the SQLite C API, in the
// same run on the same file, at 10^4, 10^5 and 10^6 rows: opening with the first page read, a
// full scan through the fields, Locate on the key, Edit+Post of one row, 1,000 Edit+Posts in
// one transaction (also beside the same statements the query runs, through the C API), and
// Append+Post of 10,000 rows in one transaction. Both sides' results are compared; after the run the ratio of
// each pair (query / C API) is printed, of the fastest repetitions and of the medians (run with
// --benchmark_repetitions on a loaded machine).
// Each side does the same work: the query keeps its statement prepared from one Open to the
// next (its text unchanged), and so does the C API side; the Locate timing includes whatever
// the query builds to find by the key, since the C API side's index is in the file already.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchTimes.h"
#include "CustomersDb.h"
#include "platform/data/FDDataSet.h"
#include "platform/data/FDFunctions.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;

namespace {

using bench::NameOf;

std::string FileFor(int64_t N) { return bench::CustomersFile("qv_fdbench", N); }

TFDConnection* Connect(int64_t N) {
  auto* C = Create<TFDConnection>(nullptr);
  C->SetDatabase(Utf8ToString(FileFor(N)));
  C->ExecSQL(u"PRAGMA synchronous=OFF");
  return C;
}

sqlite3* RawConnect(int64_t N) {
  sqlite3* Db = nullptr;
  sqlite3_open(FileFor(N).c_str(), &Db);
  sqlite3_exec(Db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  return Db;
}

using bench::Agree;

// --- open and read the first page ----------------------------------------------------------------
void BM_OpenFirstPage_Query(benchmark::State& St) {
  TFDConnection* C = Connect(St.range(0));
  auto* Q = Create<TFDQuery>(nullptr);
  Q->SetConnection(C);
  Q->SQL()->SetText(u"SELECT id, name, balance FROM customers");
  double Sum = 0;
  for (auto _ : St) {
    Q->Open();
    Sum = 0;
    TField* Id = Q->Fields()->Fields(0);
    TField* Name = Q->Fields()->Fields(1);
    TField* Balance = Q->Fields()->Fields(2);
    for (int I = 0; !Q->Eof();) {  // 50 rows read, as on the other side: no move past the last
      Sum += static_cast<double>(Id->AsLargeInt());
      benchmark::DoNotOptimize(Name->AsString());
      benchmark::DoNotOptimize(Balance->AsFloat());
      if (++I == 50) break;
      Q->Next();
    }
    Q->Close();
  }
  Agree(St, "open", Sum);
  Q->Free();
  C->Free();
}

void BM_OpenFirstPage_CAPI(benchmark::State& St) {
  sqlite3* Db = RawConnect(St.range(0));
  double Sum = 0;
  sqlite3_stmt* S = nullptr;
  sqlite3_prepare_v2(Db, "SELECT id, name, balance FROM customers", -1, &S, nullptr);
  for (auto _ : St) {
    Sum = 0;
    for (int I = 0; I < 50 && sqlite3_step(S) == SQLITE_ROW; ++I) {
      Sum += static_cast<double>(sqlite3_column_int64(S, 0));
      benchmark::DoNotOptimize(sqlite3_column_text(S, 1));
      benchmark::DoNotOptimize(sqlite3_column_double(S, 2));
    }
    sqlite3_reset(S);
  }
  sqlite3_finalize(S);
  Agree(St, "open", Sum);
  sqlite3_close(Db);
}

// --- a full scan through the fields ---------------------------------------------------------------
void BM_Scan_Query(benchmark::State& St) {
  TFDConnection* C = Connect(St.range(0));
  auto* Q = Create<TFDQuery>(nullptr);
  Q->SetConnection(C);
  Q->SQL()->SetText(u"SELECT id, name, balance FROM customers");
  double Sum = 0;
  for (auto _ : St) {
    Q->Open();
    TField* Id = Q->FieldByName(u"id");
    TField* Name = Q->FieldByName(u"name");
    TField* Balance = Q->FieldByName(u"balance");
    Sum = 0;
    std::size_t Chars = 0;
    for (; !Q->Eof(); Q->Next()) {
      Sum += static_cast<double>(Id->AsLargeInt()) + Balance->AsFloat();
      Chars += Name->AsString().size();
    }
    Sum += static_cast<double>(Chars);
    Q->Close();
  }
  Agree(St, "scan", Sum);
  Q->Free();
  C->Free();
}

void BM_Scan_CAPI(benchmark::State& St) {
  sqlite3* Db = RawConnect(St.range(0));
  double Sum = 0;
  for (auto _ : St) {
    sqlite3_stmt* S = nullptr;
    sqlite3_prepare_v2(Db, "SELECT id, name, balance FROM customers", -1, &S, nullptr);
    Sum = 0;
    std::size_t Chars = 0;
    while (sqlite3_step(S) == SQLITE_ROW) {
      Sum += static_cast<double>(sqlite3_column_int64(S, 0)) + sqlite3_column_double(S, 2);
      benchmark::DoNotOptimize(sqlite3_column_text(S, 1));
      Chars += static_cast<std::size_t>(sqlite3_column_bytes(S, 1));  // ASCII: bytes = characters
    }
    Sum += static_cast<double>(Chars);
    sqlite3_finalize(S);
  }
  Agree(St, "scan", Sum);
  sqlite3_close(Db);
}

// --- Locate on the key ----------------------------------------------------------------------------
using bench::TPicker;

void BM_Locate_Query(benchmark::State& St) {
  TFDConnection* C = Connect(St.range(0));
  auto* Q = Create<TFDQuery>(nullptr);
  Q->SetConnection(C);
  Q->SQL()->SetText(u"SELECT id, name, balance FROM customers");
  Q->Open();
  TPicker Pick;
  double Sum = 0;
  for (auto _ : St) {
    int64_t Id = Pick.Next(St.range(0));
    if (!Q->Locate(u"id", Id, {})) St.SkipWithError("not found");
    Sum += Q->FieldByName(u"balance")->AsFloat();
  }
  Agree(St, "locate", Sum);
  Q->Free();
  C->Free();
}

void BM_Locate_CAPI(benchmark::State& St) {
  sqlite3* Db = RawConnect(St.range(0));
  bench::LocateByCApi(St, Db);
  sqlite3_close(Db);
}

// --- Edit and Post of one row ---------------------------------------------------------------------
// The rows edited get their first balances back after the timed loop: the other works, run before
// or after in any order, read the file as it was made.
void RestoreBalances(sqlite3* Db) {
  sqlite3_exec(Db, "UPDATE customers SET balance = (id % 1000) / 4.0 WHERE id <= 1000", nullptr, nullptr, nullptr);
}

// After the timed loop: the last of Serial edits reached the file, and the balances' total is
// compared with the other side's where Agreed names the pair; then the balances are put back.
void CheckAndRestoreBalances(benchmark::State& St, sqlite3* Db, int64_t Serial, const char* Agreed) {
  sqlite3_stmt* S = nullptr;
  sqlite3_prepare_v2(Db, "SELECT max(balance), total(balance) FROM customers WHERE id <= 1000", -1, &S, nullptr);
  if (sqlite3_step(S) != SQLITE_ROW || sqlite3_column_double(S, 0) != static_cast<double>(Serial))
    St.SkipWithError("the last edit did not reach the file");
  if (Agreed) Agree(St, Agreed, sqlite3_column_double(S, 1));
  sqlite3_finalize(S);
  RestoreBalances(Db);
}

void BM_EditPost_Query(benchmark::State& St) {
  TFDConnection* C = Connect(St.range(0));
  auto* Q = Create<TFDQuery>(nullptr);
  Q->SetConnection(C);
  Q->SQL()->SetText(u"SELECT id, name, balance FROM customers WHERE id <= 1000");
  Q->Open();
  Q->FetchAll();
  TPicker Pick;
  int64_t Serial = 0;
  for (auto _ : St) {
    Q->SetRecNo(static_cast<int>(Pick.Next(Q->RecordCount())));
    Q->Edit();
    Q->FieldByName(u"balance")->SetAsFloat(static_cast<double>(++Serial));
    Q->Post();
  }
  Q->Free();
  sqlite3* Db = RawConnect(St.range(0));
  CheckAndRestoreBalances(St, Db, Serial, nullptr);
  sqlite3_close(Db);
  C->Free();
}

void BM_EditPost_CAPI(benchmark::State& St) {
  sqlite3* Db = RawConnect(St.range(0));
  sqlite3_stmt* S = nullptr;
  sqlite3_prepare_v2(Db, "UPDATE customers SET balance = ? WHERE id = ?", -1, &S, nullptr);
  TPicker Pick;
  int64_t Serial = 0;
  for (auto _ : St) {
    sqlite3_bind_double(S, 1, static_cast<double>(++Serial));
    sqlite3_bind_int64(S, 2, Pick.Next(1000));
    sqlite3_step(S);
    sqlite3_reset(S);
    if (sqlite3_changes(Db) != 1) St.SkipWithError("no row changed");
  }
  sqlite3_finalize(S);
  RestoreBalances(Db);
  sqlite3_close(Db);
}

// --- 1,000 edits inside one transaction ----------------------------------------------------------
// The caller's transaction around the edits: each post keeps its guarantees there (a row changed
// elsewhere refused, a full database undoing that post alone).
constexpr int KTxnEdits = 1000;

void BM_EditPostTxn_Query(benchmark::State& St) {
  TFDConnection* C = Connect(St.range(0));
  auto* Q = Create<TFDQuery>(nullptr);
  Q->SetConnection(C);
  Q->SQL()->SetText(u"SELECT id, name, balance FROM customers WHERE id <= 1000");
  Q->Open();
  Q->FetchAll();
  TField* Balance = Q->FieldByName(u"balance");
  TPicker Pick;
  int64_t Serial = 0;
  for (auto _ : St) {
    C->StartTransaction();
    for (int I = 0; I < KTxnEdits; ++I) {
      Q->SetRecNo(static_cast<int>(Pick.Next(Q->RecordCount())));
      Q->Edit();
      Balance->SetAsFloat(static_cast<double>(++Serial));
      Q->Post();
    }
    C->Commit();
  }
  Q->Free();
  sqlite3* Db = RawConnect(St.range(0));
  CheckAndRestoreBalances(St, Db, Serial, "edits in a transaction");
  sqlite3_close(Db);
  C->Free();
}

void BM_EditPostTxn_CAPI(benchmark::State& St) {
  sqlite3* Db = RawConnect(St.range(0));
  sqlite3_stmt* S = nullptr;
  sqlite3_prepare_v2(Db, "UPDATE customers SET balance = ? WHERE id = ?", -1, &S, nullptr);
  TPicker Pick;
  int64_t Serial = 0;
  for (auto _ : St) {
    sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
    for (int I = 0; I < KTxnEdits; ++I) {
      sqlite3_bind_double(S, 1, static_cast<double>(++Serial));
      sqlite3_bind_int64(S, 2, Pick.Next(1000));
      sqlite3_step(S);
      sqlite3_reset(S);
      if (sqlite3_changes(Db) != 1) St.SkipWithError("no row changed");
    }
    sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(S);
  CheckAndRestoreBalances(St, Db, Serial, "edits in a transaction");
  sqlite3_close(Db);
}

// The same statement as the query's edits inside a transaction run (the key matched as a range of
// one value, so that SQLite keeps a statement journal, and the row's stored hash compared), each
// row's hash kept and worked out again after its edit as the query does it.
void BM_EditPostTxn_SameSQL(benchmark::State& St) {
  sqlite3* Db = RawConnect(St.range(0));
  fdsql::RegisterFunctions(Db);
  std::vector<std::string> Names(1001);
  std::vector<uint64_t> Hashes(1001);
  sqlite3_stmt* S = nullptr;
  sqlite3_prepare_v2(Db, "SELECT id, name, qv_stored_hash(id, name, balance) FROM customers WHERE id <= 1000", -1, &S,
                     nullptr);
  while (sqlite3_step(S) == SQLITE_ROW) {
    const auto Id = static_cast<std::size_t>(sqlite3_column_int64(S, 0));
    Names[Id] = reinterpret_cast<const char*>(sqlite3_column_text(S, 1));
    Hashes[Id] = static_cast<uint64_t>(sqlite3_column_int64(S, 2));
  }
  sqlite3_finalize(S);
  auto HashOf = [&](int64_t Id, double Balance) {
    const std::string& Name = Names[static_cast<std::size_t>(Id)];
    return fdsql::MixFloat(fdsql::MixText(fdsql::MixInt(fdsql::KStoredHashSeed, Id), Name.data(), Name.size()),
                           Balance);
  };
  if (HashOf(1, (1 % 1000) / 4.0) != Hashes[1]) St.SkipWithError("the stored hash is worked out otherwise");
  sqlite3_prepare_v2(Db,
                     "UPDATE \"customers\" SET \"balance\" = ?1 WHERE \"id\" BETWEEN ?2 AND ?2 AND +\"id\" IS ?2 AND "
                     "qv_stored_hash(\"id\", \"name\", \"balance\") = ?3",
                     -1, &S, nullptr);
  TPicker Pick;
  int64_t Serial = 0;
  for (auto _ : St) {
    sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
    for (int I = 0; I < KTxnEdits; ++I) {
      const double Balance = static_cast<double>(++Serial);
      const int64_t Id = Pick.Next(1000);
      sqlite3_bind_double(S, 1, Balance);
      sqlite3_bind_int64(S, 2, Id);
      sqlite3_bind_int64(S, 3, static_cast<int64_t>(Hashes[static_cast<std::size_t>(Id)]));
      sqlite3_step(S);
      sqlite3_reset(S);
      if (sqlite3_changes(Db) != 1) St.SkipWithError("no row changed");
      Hashes[static_cast<std::size_t>(Id)] = HashOf(Id, Balance);
    }
    sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(S);
  CheckAndRestoreBalances(St, Db, Serial, "edits in a transaction");
  sqlite3_close(Db);
}

// --- Append+Post of many rows in one transaction ------------------------------------------------
// Each run appends the same 10,000 rows to the table of N rows and commits; the rows added go
// again outside the timing.
constexpr int KAppended = 10000;

void RemoveAppended(sqlite3* Db, int64_t N) {
  sqlite3_exec(Db, ("DELETE FROM customers WHERE id > " + std::to_string(N)).c_str(), nullptr, nullptr, nullptr);
}

double AppendedSum(sqlite3* Db, int64_t N) {
  sqlite3_stmt* S = nullptr;
  sqlite3_prepare_v2(Db, ("SELECT count(*) + total(balance) FROM customers WHERE id > " + std::to_string(N)).c_str(),
                     -1, &S, nullptr);
  double V = sqlite3_step(S) == SQLITE_ROW ? sqlite3_column_double(S, 0) : -1;
  sqlite3_finalize(S);
  return V;
}

void BM_AppendPost_Query(benchmark::State& St) {
  const int64_t N = St.range(0);
  TFDConnection* C = Connect(N);
  auto* Q = Create<TFDQuery>(nullptr);
  Q->SetConnection(C);
  Q->SQL()->SetText(u"SELECT id, name, balance FROM customers");
  sqlite3* Db = RawConnect(N);
  double Sum = 0;
  for (auto _ : St) {
    Q->Open();
    TField* Name = Q->FieldByName(u"name");
    TField* Balance = Q->FieldByName(u"balance");
    C->StartTransaction();
    for (int I = 0; I < KAppended; ++I) {
      Q->Append();
      Name->SetAsString(u"New" + IntToStr(I));
      Balance->SetAsFloat(static_cast<double>(I) / 4);
      Q->Post();
    }
    C->Commit();
    St.PauseTiming();
    Q->Close();
    Sum = AppendedSum(Db, N);
    RemoveAppended(Db, N);
    St.ResumeTiming();
  }
  Agree(St, "append", Sum);
  sqlite3_close(Db);
  Q->Free();
  C->Free();
}

void BM_AppendPost_CAPI(benchmark::State& St) {
  const int64_t N = St.range(0);
  sqlite3* Db = RawConnect(N);
  sqlite3_stmt* S = nullptr;
  sqlite3_prepare_v2(Db, "INSERT INTO customers (name, balance) VALUES (?, ?)", -1, &S, nullptr);
  double Sum = 0;
  for (auto _ : St) {
    sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
    for (int I = 0; I < KAppended; ++I) {
      std::string Name = "New" + std::to_string(I);
      sqlite3_bind_text(S, 1, Name.c_str(), static_cast<int>(Name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(S, 2, static_cast<double>(I) / 4);
      if (sqlite3_step(S) != SQLITE_DONE) St.SkipWithError("insert failed");
      sqlite3_reset(S);
    }
    sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
    St.PauseTiming();
    Sum = AppendedSum(Db, N);
    RemoveAppended(Db, N);
    St.ResumeTiming();
  }
  sqlite3_finalize(S);
  Agree(St, "append", Sum);
  sqlite3_close(Db);
}

#define QV_PAIR(Name, Iter)            \
  BENCHMARK(BM_##Name##_Query)         \
      ->Arg(10000)                     \
      ->Arg(100000)                    \
      ->Arg(1000000)                   \
      ->Iterations(Iter)               \
      ->Unit(benchmark::kMicrosecond); \
  BENCHMARK(BM_##Name##_CAPI)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(Iter)->Unit(benchmark::kMicrosecond);

QV_PAIR(OpenFirstPage, 200)
QV_PAIR(Scan, 2)
QV_PAIR(Locate, 2000)
QV_PAIR(EditPost, 500)
QV_PAIR(EditPostTxn, 20)
BENCHMARK(BM_EditPostTxn_SameSQL)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(20)->Unit(benchmark::kMicrosecond);
QV_PAIR(AppendPost, 5)

// Keeps every repetition's CPU time per iteration as well, for the medians.
class TMedianReporter : public qvbench::TTimesReporter {
 public:
  TMedianReporter() : TTimesReporter(TClock::Cpu) {}
  std::map<std::string, std::vector<double>> All;
  void ReportRuns(const std::vector<Run>& Runs) override {
    TTimesReporter::ReportRuns(Runs);
    for (const Run& R : Runs)
      if (R.run_type == Run::RT_Iteration && !R.error_occurred)
        All[R.benchmark_name()].push_back(R.GetAdjustedCPUTime());
  }
  // The median of the repetitions of the benchmark whose name starts with Prefix; 0 when none ran.
  double Median(const std::string& Prefix) const {
    for (const auto& [K, V] : All)
      if (K.rfind(Prefix, 0) == 0) {
        std::vector<double> T = V;
        std::sort(T.begin(), T.end());
        const std::size_t M = T.size() / 2;
        return T.size() % 2 ? T[M] : (T[M - 1] + T[M]) / 2;
      }
    return 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TMedianReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::printf("\nQuery data set / SQLite C API CPU time ratios (fastest repetitions; medians):\n");
  for (const char* Work : {"OpenFirstPage", "Scan", "Locate", "EditPost", "EditPostTxn", "AppendPost"})
    for (const char* N : {"10000", "100000", "1000000"}) {
      const std::string Query = std::string("BM_") + Work + "_Query/" + N + "/";
      const std::string CApi = std::string("BM_") + Work + "_CAPI/" + N + "/";
      double A = 0, B = 0;
      for (const auto& [K, V] : Reporter.Times) {
        if (K.rfind(Query, 0) == 0) A = V;
        if (K.rfind(CApi, 0) == 0) B = V;
      }
      const double MA = Reporter.Median(Query), MB = Reporter.Median(CApi);
      if (A > 0 && B > 0) std::printf("  %-14s %8s %8.2f %8.2f\n", Work, N, A / B, MA / MB);
    }
  std::printf("\nEdits in a transaction, query data set / the same statements through the C API:\n");
  for (const char* N : {"10000", "100000", "1000000"}) {
    const std::string Query = std::string("BM_EditPostTxn_Query/") + N + "/";
    const std::string Same = std::string("BM_EditPostTxn_SameSQL/") + N + "/";
    double A = 0, B = 0;
    for (const auto& [K, V] : Reporter.Times) {
      if (K.rfind(Query, 0) == 0) A = V;
      if (K.rfind(Same, 0) == 0) B = V;
    }
    const double MA = Reporter.Median(Query), MB = Reporter.Median(Same);
    if (A > 0 && B > 0) std::printf("  %-14s %8s %8.2f %8.2f\n", "EditPostTxn", N, A / B, MA / MB);
  }
  benchmark::Shutdown();
  bench::RemoveCustomersFiles();
  return 0;
}
