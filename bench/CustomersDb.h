#pragma once
// What the query benchmarks share: the customers database (one SQLite file per size, made once
// per process, customers (id INTEGER PRIMARY KEY, name, balance)), the check that both sides of a
// work computed the same, the ids a Locate looks for, and the C API's Locate.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace bench {

// The name of customer I: distinct, in no order of the ids.
inline std::string NameOf(int64_t I) {
  uint32_t X = static_cast<uint32_t>(I) * 2654435761u;
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "Name%010u", X);
  return Buf;
}

// The files made so far, by benchmark and size.
inline std::map<std::pair<std::string, int64_t>, std::string>& CustomersFiles() {
  static std::map<std::pair<std::string, int64_t>, std::string> Files;
  return Files;
}

// The file of N customers; Prefix names the benchmark that made it.
inline std::string CustomersFile(const std::string& Prefix, int64_t N) {
  auto& Files = CustomersFiles();
  auto It = Files.find({Prefix, N});
  if (It != Files.end()) return It->second;
  std::string Path = (std::filesystem::temp_directory_path() /
                      (Prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(N) + ".db"))
                         .string();
  std::filesystem::remove(Path);
  sqlite3* Db = nullptr;
  sqlite3_open(Path.c_str(), &Db);
  sqlite3_exec(Db,
               "PRAGMA journal_mode=WAL; CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, balance REAL);"
               "BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* Ins = nullptr;
  sqlite3_prepare_v2(Db, "INSERT INTO customers VALUES (?, ?, ?)", -1, &Ins, nullptr);
  for (int64_t I = 1; I <= N; ++I) {
    std::string Name = NameOf(I);
    sqlite3_bind_int64(Ins, 1, I);
    sqlite3_bind_text(Ins, 2, Name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(Ins, 3, static_cast<double>(I % 1000) / 4);
    sqlite3_step(Ins);
    sqlite3_reset(Ins);
  }
  sqlite3_finalize(Ins);
  sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(Db);
  Files[{Prefix, N}] = Path;
  return Path;
}

// Removes the files made, with their write-ahead log and shared memory.
inline void RemoveCustomersFiles() {
  for (const auto& [Key, F] : CustomersFiles())
    for (const char* Suffix : {"", "-wal", "-shm"}) std::filesystem::remove(F + Suffix);
  CustomersFiles().clear();
}

// Stops the run when the two sides of a work computed different results.
inline void Agree(benchmark::State& St, const std::string& Work, double Value) {
  static std::map<std::string, double> Results;  // what each side computed, by work and size
  std::string Key = Work + "/" + std::to_string(St.range(0));
  auto It = Results.find(Key);
  if (It != Results.end() && It->second != Value) St.SkipWithError("the two sides computed different results");
  Results[Key] = Value;
}

// The ids to look for: the same sequence on both sides.
struct TPicker {
  uint64_t S = 88172645463325252ull;
  int64_t Next(int64_t N) {
    S ^= S << 13;
    S ^= S >> 7;
    S ^= S << 17;
    return 1 + static_cast<int64_t>(S % static_cast<uint64_t>(N));
  }
};

// The C API's side of a Locate on the key: a kept statement, bound, stepped and reset per id.
inline void LocateByCApi(benchmark::State& St, sqlite3* Db) {
  sqlite3_stmt* S = nullptr;
  sqlite3_prepare_v2(Db, "SELECT id, name, balance FROM customers WHERE id = ?", -1, &S, nullptr);
  TPicker Pick;
  double Sum = 0;
  for (auto _ : St) {
    sqlite3_bind_int64(S, 1, Pick.Next(St.range(0)));
    if (sqlite3_step(S) != SQLITE_ROW) St.SkipWithError("not found");
    benchmark::DoNotOptimize(sqlite3_column_text(S, 1));
    Sum += sqlite3_column_double(S, 2);
    sqlite3_reset(S);
  }
  sqlite3_finalize(S);
  Agree(St, "locate", Sum);
}

}  // namespace bench
