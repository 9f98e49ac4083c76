// Shared fixture of the export tests: a grid on a form over an in-memory data set whose texts
// are hostile to every format, a scratch folder, and running the independent readers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "export/qvExport.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Forms.h"

namespace exporttest {

using namespace fmx;
using namespace qv;

inline std::string U8(const String& S) { return StringToUtf8(S); }

// Texts that a careless writer breaks: delimiters, quotes, line breaks, markup, leading zeros and
// blanks, a formula, and characters outside Latin-1.
inline const std::vector<String>& HostileTexts() {
  static const std::vector<String> V = {u"a\"b", u"x,y", u"1;2",  u"a\";b",  u"l1\r\nl2",
                                        u"007",  u"&<>", u"=1+1", u"  lead", S("\xC3\x85\xE2\x82\xAC")};
  return V;
}

// The program's scratch folder, made empty for each test.
std::filesystem::path ScratchDir();
std::string ReadFile(const std::filesystem::path& P);
void WriteFile(const std::filesystem::path& P, const std::string& Bytes);
// Runs a shell command; answers its standard output, Status gets the exit status.
std::string Shell(const std::string& Command, int* Status = nullptr);
bool HaveTool(const std::string& Name);
// The folder of the tests' sources (the readers and the golden file).
std::filesystem::path TestSourceDir();
inline bool EndsWith(const std::string& S, const std::string& End) {
  return S.size() >= End.size() && S.compare(S.size() - End.size(), End.size(), End) == 0;
}
// Debian's Python, whose packages (html5lib) the tests use.
std::string Python();
// A JSON string literal of S (every character outside printable ASCII as \uXXXX).
std::string Json(const String& S);
std::string Json(const std::vector<std::vector<String>>& Rows);

class ExportFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A data set with the given fields and rows of values, shown in a grid.
  void MakeGrid(const std::vector<std::pair<String, TFieldType>>& Fields,
                const std::vector<std::vector<Variant>>& Rows);
  // The hostile texts in "Name" beside a running number "ID".
  void MakeHostileGrid();
  TqvExportOptions* Options() const { return Grid->ExportOptions(); }
  std::filesystem::path File(const std::string& Name) const { return Dir / Name; }

  std::filesystem::path Dir;
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  TBindSourceDB* Source = nullptr;
  TqvDataGrid* Grid = nullptr;
};

}  // namespace exporttest
