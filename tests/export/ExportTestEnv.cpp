// Starts the UI and binding frameworks and the data grid once for every export test, and holds
// the fixture's helpers.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "ExportTest.h"
#include "platform/bind/BindUnit.h"
#include "checkbox/qvCheckbox.h"
#include "foundation/qvCommon.h"
#include "platform/ui/UIUnits.h"

namespace exporttest {
// This process's scratch root: one per process, so that two runs of the tests at once never share
// files; removed when the tests end.
std::filesystem::path ScratchRoot() {
  return std::filesystem::temp_directory_path() / ("qv_export_tests." + std::to_string(::getpid()));
}
}  // namespace exporttest

namespace {
// Registered with Google Test, so SetUp runs once before the first test and TearDown once after
// the last, finalizing the units before the scratch root is removed.
class TExportEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvCommon());
    fmx::InitializeUnit(fmx::Unit_Bind());
    fmx::InitializeUnit(qv::Unit_qvCheckbox());
    fmx::InitializeUnit(qv::Unit_qvDataGrid());
  }
  void TearDown() override {
    fmx::FinalizeUnits();
    std::error_code Ignored;  // a scratch file still open elsewhere must not fail the run
    std::filesystem::remove_all(exporttest::ScratchRoot(), Ignored);
  }
};
// Registration happens during static initialization, before any test runs; the pointer is kept
// only so that the call has somewhere to go.
const auto* const GExportEnvironment = ::testing::AddGlobalTestEnvironment(new TExportEnvironment());
}  // namespace

namespace exporttest {

std::filesystem::path ScratchDir() {
  const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Each test gets its own folder named after its suite and test, e.g.
  // ExportSylk.MatchesTheGoldenFile, so this needs a running test. Removing the folder first also
  // clears what an earlier test of the same name left in it.
  std::filesystem::path P = ScratchRoot() / (std::string(Info->test_suite_name()) + "." + Info->name());
  std::filesystem::remove_all(P);
  std::filesystem::create_directories(P);
  return P;
}

std::string ReadFile(const std::filesystem::path& P) {
  // Binary mode keeps CR LF bytes as written. A file that cannot be opened reads as an empty
  // string.
  std::ifstream F(P, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

void WriteFile(const std::filesystem::path& P, const std::string& Bytes) {
  std::ofstream F(P, std::ios::binary);
  F << Bytes;
}

std::string Shell(const std::string& Command, int* Status) {
  std::string Out;
  // Standard error is merged into the output, so a tool's diagnostics show in assertion messages.
  // A check that expects empty output also fails on any warning.
  FILE* P = popen((Command + " 2>&1").c_str(), "r");
  if (!P) {
    if (Status) *Status = -1;
    return Out;
  }
  char Buf[4096];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
  const int St = pclose(P);
  // A failed popen, or a command ended by a signal, reports -1 rather than an exit code from 0 to
  // 255.
  if (Status) *Status = WIFEXITED(St) ? WEXITSTATUS(St) : -1;
  return Out;
}

bool HaveTool(const std::string& Name) {
  int St = 0;
  // The exit status is 0 only when the shell resolves the name; the path it prints is discarded.
  Shell("command -v " + Name + " >/dev/null", &St);
  return St == 0;
}

std::filesystem::path TestSourceDir() { return std::filesystem::path(QV_SOURCE_DIR) / "tests" / "export"; }

std::string Python() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

std::string Json(const String& S) {
  std::string R = "\"";
  char Buf[8];
  for (Char C : S) {
    if (C >= 0x20 && C < 0x7F && C != u'"' && C != u'\\') {
      R += static_cast<char>(C);
    } else {
      std::snprintf(Buf, sizeof Buf, "\\u%04x", static_cast<unsigned>(C));
      R += Buf;
    }
  }
  return R + "\"";
}

std::string Json(const std::vector<std::vector<String>>& Rows) {
  std::string R = "[";
  for (size_t I = 0; I < Rows.size(); ++I) {
    R += I ? ",[" : "[";
    for (size_t J = 0; J < Rows[I].size(); ++J) R += (J ? "," : "") + Json(Rows[I][J]);
    R += "]";
  }
  return R + "]";
}

void ExportFixture::SetUp() {
  Dir = ScratchDir();
  // TearDown frees only Form; the data set, source and grid are all created with Form as their
  // owner.
  Form = Create<TForm>(nullptr);
}

void ExportFixture::TearDown() { Form->Free(); }

void ExportFixture::MakeGrid(const std::vector<std::pair<String, TFieldType>>& Fields,
                             const std::vector<std::vector<Variant>>& Rows) {
  Data = Create<TMemDataSet>(Form);
  Data->SetName(u"Data");
  for (const auto& [Name, Type] : Fields) {
    // Text fields get room for 300 characters; other types use their default size.
    if (Type == ftString || Type == ftWideString) Data->FieldDefs()->Add(Name, Type, 300);
    else Data->FieldDefs()->Add(Name, Type);
  }
  Data->CreateDataSet();
  for (const auto& R : Rows) {
    Data->Append();
    // Values pair with Fields by position, so a shorter row leaves the later fields unset.
    for (size_t I = 0; I < R.size(); ++I) Data->FieldByName(Fields[I].first)->SetValue(R[I]);
    Data->Post();
  }
  Data->First();
  Source = Create<TBindSourceDB>(Form);
  Source->SetName(u"Source");
  Source->SetDataSet(Data);
  Grid = Create<TqvDataGrid>(Form);
  Grid->SetName(u"Grid1");
  Grid->SetParent(Form);
  Grid->SetBounds(0, 0, 400, 200);
  Grid->SetDataSource(Source);
  Grid->ApplyStyleLookup();
}

void ExportFixture::MakeHostileGrid() {
  std::vector<std::vector<Variant>> Rows;
  int N = 0;
  // IDs run from 1, so the first hostile text has ID 1 and the tenth has ID 10.
  for (const String& T : HostileTexts()) Rows.push_back({Variant(++N), Variant(T)});
  MakeGrid({{u"ID", ftInteger}, {u"Name", ftString}}, Rows);
}

}  // namespace exporttest
