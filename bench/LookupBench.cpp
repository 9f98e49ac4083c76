// The lookup combo's type-ahead per key against SQLite on the same rows: a user types the name
// of a lookup row near the end letter by letter (in lower case; every side ignores case), and
// each key runs one type-ahead search. Data-set mode searches the in-memory data set in the
// display order the combo gives it (a binary search per key); beside it SQLite's
// "WHERE name >= ? ORDER BY name LIMIT 1" on an indexed column that ignores case. For scale, the
// same search over the data set's own (stored) order, which walks the records, and adapter mode
// (a case-blind scan of an object bind source's items), at the smaller sizes. Every key's
// completed text is checked against the name SQLite finds. After the run the ratio (combo time /
// SQLite time) is printed for each size, and how the time per key grows from the smallest size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "BenchTimes.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;
using namespace qv;

namespace {

// Every name starts with "Name" followed by digits, so a typed prefix is found inside a name
// (the adapter's scan) exactly where it is found at the start (the data set's and SQLite's).
std::string NameOf(int I) {
  uint32_t X = static_cast<uint32_t>(I) * 2654435761u;
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "Name%010u", X);
  return Buf;
}

std::string Lower(std::string S) {
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

struct TTable {
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;
  TBindSourceDB* Source = nullptr;
  TPrototypeBindSource* Proto = nullptr;
  TqvLookupComboEdit* DataSetCombo = nullptr;
  // Over a second data set with the same rows, searched in its stored order.
  TMemDataSet* StoredDS = nullptr;
  TqvLookupComboEdit* StoredCombo = nullptr;
  TqvLookupComboEdit* AdapterCombo = nullptr;
  sqlite3* Db = nullptr;
  std::vector<std::string> Names;
  std::vector<std::string> Prefixes;  // what the user has typed after each key
  std::vector<String> Found;          // SQLite's first name per prefix
};

TqvLookupComboEdit* NewCombo(TComponent* Owner, TBaseLinkingBindSource* Source) {
  auto* C = Create<TqvLookupComboEdit>(Owner);
  C->DropDownColumns()->Add()->SetFieldName(u"Name");
  C->SetLookupField(u"ID");
  C->SetLookupSource(Source);
  return C;
}

TTable& Table(int Records) {
  static std::map<int, TTable> Tables;
  auto It = Tables.find(Records);
  if (It != Tables.end()) return It->second;
  TTable& T = Tables[Records];
  T.Owner = Create<TComponent>(nullptr);
  T.DS = Create<TMemDataSet>(T.Owner);
  T.DS->FieldDefs()->Add(u"Name", ftString, 20);
  T.DS->FieldDefs()->Add(u"ID", ftInteger);
  T.DS->CreateDataSet();
  const bool Small = Records <= 100000;
  if (Small) {
    T.StoredDS = Create<TMemDataSet>(T.Owner);
    T.StoredDS->FieldDefs()->Assign(T.DS->FieldDefs());
    T.StoredDS->CreateDataSet();
  }
  sqlite3_open(":memory:", &T.Db);
  sqlite3_exec(T.Db, "CREATE TABLE t (id INTEGER, name TEXT COLLATE NOCASE)", nullptr, nullptr, nullptr);
  sqlite3_exec(T.Db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* Ins = nullptr;
  sqlite3_prepare_v2(T.Db, "INSERT INTO t VALUES (?, ?)", -1, &Ins, nullptr);
  for (int I = 1; I <= Records; ++I) {
    T.Names.push_back(NameOf(I));
    T.DS->AppendRecord({Utf8ToString(T.Names.back()), I});
    if (Small) T.StoredDS->AppendRecord({Utf8ToString(T.Names.back()), I});
    sqlite3_bind_int(Ins, 1, I);
    sqlite3_bind_text(Ins, 2, T.Names.back().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(Ins);
    sqlite3_reset(Ins);
  }
  sqlite3_finalize(Ins);
  sqlite3_exec(T.Db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_exec(T.Db, "CREATE INDEX t_name ON t (name)", nullptr, nullptr, nullptr);
  T.DS->First();
  T.Source = Create<TBindSourceDB>(T.Owner);
  T.Source->SetDataSet(T.DS);
  T.DataSetCombo = NewCombo(T.Owner, T.Source);
  // The first key gives the lookup source the display order (once, as the drop-down does).
  {
    const auto Start = std::chrono::steady_clock::now();
    Word Key = 0;
    Char Ch = u'n';
    T.DataSetCombo->KeyDown(Key, Ch, {});
    std::printf("first key over %d records (orders the source by name): %.1f ms\n", Records,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
  }
  if (Small) {
    T.StoredDS->First();
    auto* Stored = Create<TBindSourceDB>(T.Owner);
    Stored->SetDataSet(T.StoredDS);
    T.StoredCombo = NewCombo(T.Owner, Stored);
    T.StoredCombo->SetSortByDisplay(false);
  }

  // The same rows as the items of an object bind source.
  if (Small) {
    T.Proto = Create<TPrototypeBindSource>(T.Owner);
    T.Proto->AddField(u"Name", TGeneratorFieldType::ftString);
    T.Proto->AddField(u"ID", TGeneratorFieldType::ftInteger);
    T.Proto->SetRecordCount(Records);
    const std::vector<std::string>* Names = &T.Names;
    T.Proto->SetOnGenerateValue([Names](TObject*, const TGeneratorFieldDef* Def, int Record, TValue& Value) {
      if (Def->Name == u"Name") Value = TValue::From<String>(Utf8ToString((*Names)[static_cast<std::size_t>(Record)]));
      if (Def->Name == u"ID") Value = TValue::From<int32_t>(Record + 1);
    });
    T.Proto->SetActive(true);
    T.AdapterCombo = NewCombo(T.Owner, T.Proto);
  }

  const std::string Target = Lower(NameOf(Records * 9 / 10));
  sqlite3_stmt* First = nullptr;
  sqlite3_prepare_v2(T.Db, "SELECT name FROM t WHERE name >= ? ORDER BY name LIMIT 1", -1, &First, nullptr);
  for (std::size_t L = 1; L <= Target.size(); ++L) {
    T.Prefixes.push_back(Target.substr(0, L));
    sqlite3_bind_text(First, 1, T.Prefixes.back().c_str(), -1, SQLITE_TRANSIENT);
    T.Found.push_back(sqlite3_step(First) == SQLITE_ROW
                          ? Utf8ToString(reinterpret_cast<const char*>(sqlite3_column_text(First, 0)))
                          : String());
    sqlite3_reset(First);
  }
  sqlite3_finalize(First);
  return T;
}

// One typed name per iteration: the text is emptied and the name's letters arrive one by one,
// each key completing the text and selecting the rest, as a user sees it.
// Over another order than the display order, only the whole name (which no other name starts
// with) must find what SQLite finds.
void TypeAheadKeys(benchmark::State& St, TqvLookupComboEdit* TTable::*Which, bool DisplayOrder) {
  TTable& T = Table(static_cast<int>(St.range(0)));
  TqvLookupComboEdit* C = T.*Which;
  for (auto _ : St) {
    C->SetText(String());
    for (std::size_t K = 0; K < T.Prefixes.size(); ++K) {
      Word Key = 0;
      Char Ch = static_cast<Char>(T.Prefixes[K].back());
      C->KeyDown(Key, Ch, {});
      if ((DisplayOrder || K + 1 == T.Prefixes.size()) &&
          (C->Text() != T.Found[K] || C->SelStart() != static_cast<int>(K + 1))) {
        St.SkipWithError("the combo completed to another name than SQLite found");
        return;
      }
    }
  }
  St.SetItemsProcessed(St.iterations() * static_cast<int64_t>(T.Prefixes.size()));
}

// The search alone, as each key runs it: the data set moves to the first record in display
// order that starts with the text.
void BM_TypeAhead_Search(benchmark::State& St) {
  TTable& T = Table(static_cast<int>(St.range(0)));
  TqvLookupComboEdit* C = T.DataSetCombo;
  TField* Name = T.DS->FieldByName(u"Name");
  std::vector<String> Typed;
  for (const std::string& P : T.Prefixes) Typed.push_back(Utf8ToString(P));
  for (auto _ : St)
    for (std::size_t K = 0; K < Typed.size(); ++K)
      if (!C->LocateInListBox(u"Name", Typed[K]) || Name->AsString() != T.Found[K]) {
        St.SkipWithError("the search found another name than SQLite found");
        return;
      }
  St.SetItemsProcessed(St.iterations() * static_cast<int64_t>(T.Prefixes.size()));
}

void BM_TypeAhead_DataSet(benchmark::State& St) { TypeAheadKeys(St, &TTable::DataSetCombo, true); }
void BM_TypeAhead_StoredOrder(benchmark::State& St) { TypeAheadKeys(St, &TTable::StoredCombo, false); }
void BM_TypeAhead_Adapter(benchmark::State& St) { TypeAheadKeys(St, &TTable::AdapterCombo, false); }

void BM_TypeAhead_SQLite(benchmark::State& St) {
  TTable& T = Table(static_cast<int>(St.range(0)));
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(T.Db, "SELECT name FROM t WHERE name >= ? ORDER BY name LIMIT 1", -1, &Q, nullptr);
  for (auto _ : St) {
    for (std::size_t K = 0; K < T.Prefixes.size(); ++K) {
      sqlite3_bind_text(Q, 1, T.Prefixes[K].c_str(), -1, SQLITE_STATIC);
      String Name;
      if (sqlite3_step(Q) == SQLITE_ROW) Name = Utf8ToString(reinterpret_cast<const char*>(sqlite3_column_text(Q, 0)));
      sqlite3_reset(Q);
      if (Name != T.Found[K]) {
        St.SkipWithError("SQLite answered differently");
        break;
      }
    }
  }
  St.SetItemsProcessed(St.iterations() * static_cast<int64_t>(T.Prefixes.size()));
  sqlite3_finalize(Q);
}

#define QV_ALL_SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
#define QV_SMALL_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_TypeAhead_Search) QV_ALL_SIZES;
BENCHMARK(BM_TypeAhead_DataSet) QV_ALL_SIZES;
BENCHMARK(BM_TypeAhead_SQLite) QV_ALL_SIZES;
BENCHMARK(BM_TypeAhead_StoredOrder) QV_SMALL_SIZES;
BENCHMARK(BM_TypeAhead_Adapter) QV_SMALL_SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  InitializeUnit(Unit_UI());
  InitializeUnit(Unit_qvCommon());
  InitializeUnit(Unit_qvLookupComboEdit());
  // Processor time: the machine the benchmarks run on is shared, and real time there counts the
  // waits for a processor too.
  qvbench::TTimesReporter Reporter(qvbench::TTimesReporter::TClock::Cpu);
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  // Each iteration types one name of the same length at every size.
  const double Keys = static_cast<double>(NameOf(1).size());
  std::printf("\nType-ahead per key (us), ratio to SQLite, and growth from 10,000 records:\n");
  for (const char* Mine : {"BM_TypeAhead_Search", "BM_TypeAhead_DataSet", "BM_TypeAhead_StoredOrder",
                           "BM_TypeAhead_Adapter", "BM_TypeAhead_SQLite"})
    for (int Size : {10000, 100000, 1000000}) {
      const std::string A = std::string(Mine) + "/" + std::to_string(Size);
      const std::string B = "BM_TypeAhead_SQLite/" + std::to_string(Size);
      const std::string A0 = std::string(Mine) + "/10000";
      if (!Reporter.Times.count(A) || !Reporter.Times.count(B) || Reporter.Times[B] <= 0) continue;
      std::printf("  %-26s %8d rows %9.3f us/key  x%7.2f SQLite  x%6.2f of 10,000\n", Mine, Size,
                  Reporter.Times[A] / Keys, Reporter.Times[A] / Reporter.Times[B],
                  Reporter.Times[A] / Reporter.Times[A0]);
    }
  benchmark::Shutdown();
  FinalizeUnits();
  return 0;
}
