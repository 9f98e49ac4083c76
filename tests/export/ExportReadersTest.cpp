// The spreadsheet programs read the exports back: LibreOffice (headless, converting to CSV) reads
// SYLK and spreadsheet XML, Gnumeric's ssconvert reads SYLK; Python's csv then compares the cells
// with the hostile texts. Each test skips when its program is not installed.
#include <unistd.h>

#include "ExportTest.h"

using namespace exporttest;

namespace {

const std::filesystem::path TestDir = TestSourceDir();

// LibreOffice's CSV filter: comma, double quote, UTF-8.
const char* const CsvFilter = "'csv:Text - txt - csv (StarCalc):44,34,76'";

class ExportReaders : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    MakeHostileGrid();
  }
  // The rows a spreadsheet reads back: the titles, then each hostile text beside its number.
  // SYLK holds one line per cell (a line break is a blank) and one byte per character ("?").
  std::vector<std::vector<String>> Rows(bool Sylk) const {
    std::vector<std::vector<String>> R{{u"ID", u"Name"}};
    int N = 0;
    for (String T : HostileTexts()) {
      if (Sylk) {
        T = StringReplace(T, u"\r\n", u" ", {rfReplaceAll});
        for (Char& C : T)
          if (C > 0xFF) C = u'?';
      }
      R.push_back({IntToStr(++N), T});
    }
    return R;
  }
  // Python's csv reads Csv and compares it with Want; "OK\n" when they agree.
  std::string CsvReads(const std::filesystem::path& Csv, const std::vector<std::vector<String>>& Want) {
    const std::filesystem::path WantFile = Csv.string() + ".want.json";
    WriteFile(WantFile, Json(Want));
    return Shell(Python() + " " + (TestDir / "read_csv.py").string() + " " + Csv.string() + " utf-8-sig , " +
                 WantFile.string());
  }
};

// One LibreOffice run converts both files (its start-up dominates). It gets a profile folder of
// its own, so that test programs running side by side do not share one. SYLK names no character
// set: LibreOffice reads it in the locale's, and the C locale reads it as Latin-1, which is what
// the writer writes.
TEST_F(ExportReaders, LibreOfficeReadsSylkAndSpreadsheetXmlBack) {
  if (!HaveTool("soffice")) GTEST_SKIP() << "LibreOffice (soffice, package libreoffice-calc-nogui) is not installed";
  Options()->SetEncoding(TqvGridExportEnocodingType::qvetUTF8);
  Grid->ExportSylk(Utf8ToString(File("s.slk").string()));
  Grid->ExportXml(Utf8ToString(File("x.xml").string()));
  const std::filesystem::path Profile =
      std::filesystem::temp_directory_path() / ("qv_export_lo_profile_" + std::to_string(getpid()));
  int Status = 0;
  const std::string Out =
      Shell("cd " + Dir.string() + " && LC_ALL=C soffice -env:UserInstallation=file://" + Profile.string() +
                " --headless --norestore --convert-to " + CsvFilter + " s.slk x.xml",
            &Status);
  std::filesystem::remove_all(Profile);
  ASSERT_EQ(Status, 0) << Out;
  ASSERT_TRUE(std::filesystem::exists(File("s.csv"))) << Out;
  ASSERT_TRUE(std::filesystem::exists(File("x.csv"))) << Out;
  EXPECT_EQ(CsvReads(File("s.csv"), Rows(true)), "OK\n");
  // Spreadsheet XML keeps everything, the CR LF inside a cell included.
  EXPECT_EQ(CsvReads(File("x.csv"), Rows(false)), "OK\n");
}

TEST_F(ExportReaders, GnumericReadsSylkBack) {
  if (!HaveTool("ssconvert")) GTEST_SKIP() << "Gnumeric's ssconvert (package gnumeric) is not installed";
  Grid->ExportSylk(Utf8ToString(File("s.slk").string()));
  int Status = 0;
  const std::string Out = Shell("ssconvert " + File("s.slk").string() + " " + File("s.csv").string(), &Status);
  ASSERT_EQ(Status, 0) << Out;
  EXPECT_EQ(CsvReads(File("s.csv"), Rows(true)), "OK\n");
}

}  // namespace
