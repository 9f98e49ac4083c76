// The lookup combo's type-ahead per key against SQLite on the same rows: a user types the name
// of a lookup row near the end letter by letter (in lower case; every side ignores case), and
// each key runs one type-ahead search. Data-set mode (Locate, partial and case-blind, over an
// in-memory data set) and adapter mode (a case-blind scan of an object bind source's items)
// beside SQLite's "name LIKE 'prefix%' ORDER BY rowid LIMIT 1". Every key's completed text is
// checked against the name SQLite finds. After the run the ratio (combo time / SQLite time) is
// printed for each size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
  sqlite3_open(":memory:", &T.Db);
  sqlite3_exec(T.Db, "CREATE TABLE t (id INTEGER, name TEXT)", nullptr, nullptr, nullptr);
  sqlite3_exec(T.Db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* Ins = nullptr;
  sqlite3_prepare_v2(T.Db, "INSERT INTO t VALUES (?, ?)", -1, &Ins, nullptr);
  for (int I = 1; I <= Records; ++I) {
    T.Names.push_back(NameOf(I));
    T.DS->AppendRecord({Utf8ToString(T.Names.back()), I});
    sqlite3_bind_int(Ins, 1, I);
    sqlite3_bind_text(Ins, 2, T.Names.back().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(Ins);
    sqlite3_reset(Ins);
  }
  sqlite3_finalize(Ins);
  sqlite3_exec(T.Db, "COMMIT", nullptr, nullptr, nullptr);
  T.DS->First();
  T.Source = Create<TBindSourceDB>(T.Owner);
  T.Source->SetDataSet(T.DS);
  T.DataSetCombo = NewCombo(T.Owner, T.Source);

  // The same rows as the items of an object bind source.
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

  const std::string Target = Lower(NameOf(Records * 9 / 10));
  sqlite3_stmt* First = nullptr;
  sqlite3_prepare_v2(T.Db, "SELECT name FROM t WHERE name LIKE ? ORDER BY rowid LIMIT 1", -1, &First, nullptr);
  for (std::size_t L = 1; L <= Target.size(); ++L) {
    T.Prefixes.push_back(Target.substr(0, L));
    const std::string Pattern = T.Prefixes.back() + "%";
    sqlite3_bind_text(First, 1, Pattern.c_str(), -1, SQLITE_TRANSIENT);
    T.Found.push_back(sqlite3_step(First) == SQLITE_ROW
                          ? Utf8ToString(reinterpret_cast<const char*>(sqlite3_column_text(First, 0)))
                          : String());
    sqlite3_reset(First);
  }
  sqlite3_finalize(First);
  return T;
}

// One key per iteration: the text holds the prefix typed so far (caret at its end) and the
// next letter arrives; the prefixes repeat.
void TypeAheadKeys(benchmark::State& St, bool Adapter) {
  TTable& T = Table(static_cast<int>(St.range(0)));
  TqvLookupComboEdit* C = Adapter ? T.AdapterCombo : T.DataSetCombo;
  std::size_t K = 0;
  for (auto _ : St) {
    St.PauseTiming();
    const String Typed = K == 0 ? String() : Utf8ToString(T.Prefixes[K - 1]);
    C->SetText(Typed);
    C->SetSelStart(static_cast<int>(Typed.size()));
    C->SetSelLength(0);
    Word Key = 0;
    Char Ch = static_cast<Char>(T.Prefixes[K].back());
    St.ResumeTiming();
    C->KeyDown(Key, Ch, {});
    if (C->Text() != T.Found[K]) {
      St.SkipWithError("the combo completed to another name than SQLite found");
      break;
    }
    K = (K + 1) % T.Prefixes.size();
  }
}

void BM_TypeAhead_DataSet(benchmark::State& St) { TypeAheadKeys(St, false); }
void BM_TypeAhead_Adapter(benchmark::State& St) { TypeAheadKeys(St, true); }

void BM_TypeAhead_SQLite(benchmark::State& St) {
  TTable& T = Table(static_cast<int>(St.range(0)));
  sqlite3_stmt* Q = nullptr;
  sqlite3_prepare_v2(T.Db, "SELECT name FROM t WHERE name LIKE ? ORDER BY rowid LIMIT 1", -1, &Q, nullptr);
  std::size_t K = 0;
  for (auto _ : St) {
    const std::string Pattern = T.Prefixes[K] + "%";
    sqlite3_bind_text(Q, 1, Pattern.c_str(), -1, SQLITE_TRANSIENT);
    String Name;
    if (sqlite3_step(Q) == SQLITE_ROW) Name = Utf8ToString(reinterpret_cast<const char*>(sqlite3_column_text(Q, 0)));
    sqlite3_reset(Q);
    if (Name != T.Found[K]) St.SkipWithError("SQLite answered differently");
    K = (K + 1) % T.Prefixes.size();
  }
  sqlite3_finalize(Q);
}

#define QV_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_TypeAhead_DataSet) QV_SIZES;
BENCHMARK(BM_TypeAhead_Adapter) QV_SIZES;
BENCHMARK(BM_TypeAhead_SQLite) QV_SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  InitializeUnit(Unit_UI());
  InitializeUnit(Unit_qvCommon());
  InitializeUnit(Unit_qvLookupComboEdit());
  qvbench::TTimesReporter Reporter(qvbench::TTimesReporter::TClock::Real);
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::printf("\nLookup combo / SQLite time per type-ahead key:\n");
  for (int Size : {10000, 100000})
    for (const char* Mine : {"BM_TypeAhead_DataSet", "BM_TypeAhead_Adapter"}) {
      const std::string A = std::string(Mine) + "/" + std::to_string(Size);
      const std::string B = "BM_TypeAhead_SQLite/" + std::to_string(Size);
      if (Reporter.Times.count(A) && Reporter.Times.count(B) && Reporter.Times[B] > 0)
        std::printf("  %-24s %7d rows %8.2f\n", Mine, Size, Reporter.Times[A] / Reporter.Times[B]);
    }
  benchmark::Shutdown();
  FinalizeUnits();
  return 0;
}
