// Every format and encoding read back by independent readers and compared cell by cell with what
// was exported: Python's csv, html5lib, ElementTree and xmllint in one batch, then LibreOffice and
// Gnumeric in a UTF-8 locale. The data holds the values careless writers break: quotes,
// delimiters, line breaks, tabs, markup, "]]>", controls, unpaired surrogates, emoji, a text of
// 10,000 characters, NULLs, extreme numbers and dates, and values that look like formulas.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include "ExportTest.h"

using namespace exporttest;

namespace {

const std::filesystem::path TestDir = TestSourceDir();

bool IsHigh(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLow(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Calls F(code point, the units it took) for each character; an unpaired surrogate is its own.
template <class F>
void EachCodePoint(const String& S, F Fn) {
  for (size_t I = 0; I < S.size(); ++I) {
    if (IsHigh(S[I]) && I + 1 < S.size() && IsLow(S[I + 1])) {
      Fn(0x10000 + ((uint32_t(S[I]) - 0xD800) << 10) + (S[I + 1] - 0xDC00), S.substr(I, 2));
      ++I;
    } else {
      Fn(uint32_t(S[I]), S.substr(I, 1));
    }
  }
}

String Fffd() { return String(1, Char(0xFFFD)); }

// What a strict decoder reads: every unpaired surrogate as U+FFFD.
String Clean(const String& S) {
  String R;
  EachCodePoint(S, [&](uint32_t Cp, const String& U) { R += (Cp >= 0xD800 && Cp <= 0xDFFF) ? Fffd() : U; });
  return R;
}

String AsciiOnly(const String& S) {
  String R;
  EachCodePoint(S, [&](uint32_t Cp, const String& U) { R += Cp < 0x80 ? U : String(u"?"); });
  return R;
}

// HTML: controls other than tab, CR and LF as U+FFFD, each line break read as one LF, an empty
// cell as the non-breaking space the writer puts there.
String HtmlForm(const String& S) {
  String R;
  EachCodePoint(Clean(S), [&](uint32_t Cp, const String& U) {
    const bool Bad = (Cp < 0x20 && Cp != 9 && Cp != 10 && Cp != 13) || (Cp >= 0x7F && Cp <= 0x9F);
    R += Bad ? Fffd() : U;
  });
  R = StringReplace(R, u"\r\n", u"\n", {rfReplaceAll});
  R = StringReplace(R, u"\r", u"\n", {rfReplaceAll});
  return R.empty() ? String(1, Char(0xA0)) : R;
}

// XML 1.0: controls other than tab, CR and LF as U+FFFD.
String XmlForm(const String& S) {
  String R;
  EachCodePoint(Clean(S), [&](uint32_t Cp, const String& U) {
    R += (Cp < 0x20 && Cp != 9 && Cp != 10 && Cp != 13) ? Fffd() : U;
  });
  return R;
}

// SYLK: one line (each line break one blank), at most 255 characters.
String SylkForm(const String& S) {
  String R = StringReplace(S, u"\r\n", u" ", {rfReplaceAll});
  for (Char& C : R)
    if (C == u'\r' || C == u'\n') C = u' ';
  if (R.size() > 255) R.resize(IsHigh(R[254]) ? 254 : 255);
  return Clean(R);
}

// Gnumeric reads SYLK as Latin-1 whatever the bytes (it names no other character set), and takes
// ESC as the start of an escape: what it makes of the UTF-8 that LibreOffice reads.
String GnumericSylkForm(const String& S) {
  String R;
  for (unsigned char B : StringToUtf8(SylkForm(S)))
    if (B != 0x1B) R += Char(B);
  return R;
}

String Big(size_t N) {
  const String Piece = S("x\xE2\x82\xAC\"; <&>\r\n");
  String R;
  while (R.size() < N) R += Piece;
  R.resize(N);
  return R;
}

// The texts, one per row; an unset Variant is a NULL.
std::vector<Variant> Texts() {
  std::vector<Variant> V;
  for (const String& T : std::vector<String>{u"a\"b",
                                             u"\"",
                                             u"x,y",
                                             u"1;2",
                                             u"a\";b",
                                             u"tab\there",
                                             u"l1\r\nl2",
                                             u"cr\ronly",
                                             u"lf\nonly",
                                             u"&<>",
                                             u"]]>",
                                             u"<![CDATA[x]]>",
                                             u"ctl\x01\x02\x1b\x7f",
                                             S("c1\xC2\x85\xC2\x9F"),
                                             String(u"lone\xD800x"),
                                             String(u"y\xDC00"),
                                             S("\xF0\x9F\x98\x80 \xC3\x85\xE2\x82\xAC \xE4\xB8\xAD"),
                                             u"=1+1",
                                             u"+1",
                                             u"-1",
                                             u"@SUM(A1)",
                                             u"=HYPERLINK(\"http://x\")",
                                             u"007",
                                             u"  lead and trail  ",
                                             Big(10000)})
    V.push_back(Variant(T));
  V.push_back(Variant());  // NULL
  return V;
}

struct TDate {
  int Y, M, D, H, N, S, Ms;
};
const TDate Dates[] = {{1, 1, 1, 0, 0, 0, 0},      {999, 12, 31, 23, 59, 59, 0}, {9999, 12, 31, 23, 59, 59, 999},
                       {1899, 12, 30, 0, 0, 0, 0}, {2024, 2, 29, 12, 0, 0, 500}, {1900, 3, 1, 0, 0, 0, 0}};
const double Numbers[] = {1.7976931348623157e308, -2.2250738585072014e-308, 0.30000000000000004, -123456789.125, 0.0};
const int64_t Larges[] = {INT64_MAX, INT64_MIN, 9007199254740993LL, 0};

std::string Fmt(const char* F, double V) {
  char B[40];
  std::snprintf(B, sizeof B, F, V);
  return B;
}

// Files to read back, each with what its reader must find, run through read_back.py in one batch.
class ReadBackFixture : public ExportFixture {
 protected:
  std::string Jobs;
  void AddJob(const std::string& Name, const char* Kind, const std::filesystem::path& P, const std::string& Extra,
              const std::vector<std::vector<String>>& Want) {
    Jobs += std::string(Jobs.empty() ? "[" : ",") + "{\"name\":\"" + Name + "\",\"kind\":\"" + Kind + "\",\"path\":\"" +
            P.string() + "\"" + Extra + ",\"want\":" + Json(Want) + "}";
  }
  std::string RunJobs() {
    WriteFile(File("jobs.json"), Jobs + "]");
    return Shell(Python() + " " + (TestDir / "read_back.py").string() + " " + File("jobs.json").string());
  }
  // LibreOffice and Gnumeric each convert s.slk and x.xml in the scratch folder to CSV of the
  // cells' values (LibreOffice's into lo/s.csv and lo/x.csv, Gnumeric's into gn_s.slk.csv and
  // gn_x.xml.csv), in a UTF-8 locale.
  void LibreOfficeToCsv() {
    // CSV of the cells' values, not as shown (a narrow column shows a tiny number as 0).
    const std::filesystem::path Profile =
        std::filesystem::temp_directory_path() / ("qv_export_lo_profile_" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir / "lo");
    int Status = 0;
    const std::string Out =
        Shell("cd " + Dir.string() + " && " + Locale + "soffice -env:UserInstallation=file://" + Profile.string() +
                  " --headless --norestore --convert-to " +
                  "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false' --outdir lo s.slk x.xml",
              &Status);
    std::filesystem::remove_all(Profile);
    ASSERT_EQ(Status, 0) << Out;
  }
  void GnumericToCsv() {
    // Every field quoted: its CSV writer leaves a field holding a lone CR bare otherwise.
    for (const char* F : {"s.slk", "x.xml"}) {
      int Status = 0;
      const std::string Out = Shell(
          Locale +
              "ssconvert --export-type=Gnumeric_stf:stf_assistant -O 'separator=, quoting-mode=always format=raw' " +
              File(F).string() + " " + File(std::string("gn_") + F + ".csv").string(),
          &Status);
      ASSERT_EQ(Status, 0) << Out;
    }
  }
  const std::string Locale = "LC_ALL=C.UTF-8 LANG=C.UTF-8 ";
};

class ExportReadBack : public ReadBackFixture {
 protected:
  void SetUp() override {
    ReadBackFixture::SetUp();
    const std::vector<Variant> T = Texts();
    Data = Create<TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"ID", ftInteger);
    Data->FieldDefs()->Add(u"Text", ftWideString, 20000);
    Data->FieldDefs()->Add(u"Num", ftFloat);
    Data->FieldDefs()->Add(u"Large", ftLargeint);
    Data->FieldDefs()->Add(u"When", ftDateTime);
    Data->CreateDataSet();
    for (size_t R = 0; R < T.size(); ++R) {
      Data->Append();
      Data->FieldByName(u"ID")->SetValue(Variant(int(R) + 1));
      if (!T[R].IsEmpty()) Data->FieldByName(u"Text")->SetValue(T[R]);
      // Every fourth row keeps its number, large number and date NULL.
      if (R % 4 != 3) {
        Data->FieldByName(u"Num")->SetValue(Variant(Numbers[R % std::size(Numbers)]));
        Data->FieldByName(u"Large")->SetValue(Variant(Larges[R % std::size(Larges)]));
        const TDate& D = Dates[R % std::size(Dates)];
        Data->FieldByName(u"When")->SetValue(Variant::FromDateTime(
            EncodeDate(D.Y, D.M, D.D) + (EncodeDate(D.Y, D.M, D.D) < 0 ? -1 : 1) * EncodeTime(D.H, D.N, D.S, D.Ms)));
      }
      Data->Post();
    }
    Data->First();
    Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Data);
    Grid = Create<TqvDataGrid>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDataSource(Source);
    Grid->ApplyStyleLookup();
  }

  // The rows as the grid shows them (what delimited text and HTML carry).
  std::vector<std::vector<String>> Shown() const {
    std::vector<std::vector<String>> Rows;
    for (Data->First(); !Data->Eof(); Data->Next()) {
      Rows.emplace_back();
      for (const char16_t* F : {u"ID", u"Text", u"Num", u"Large", u"When"})
        Rows.back().push_back(Data->FieldByName(F)->IsNull() ? String() : Data->FieldByName(F)->DisplayText());
    }
    return Rows;
  }
  // The rows as values: numbers as the shortest text of the double, dates as ISO 8601.
  std::vector<std::vector<String>> Values() const {
    std::vector<std::vector<String>> Rows;
    const std::vector<Variant> T = Texts();
    for (size_t R = 0; R < T.size(); ++R) {
      Rows.push_back({IntToStr(int(R) + 1), T[R].IsEmpty() ? String() : T[R].AsString()});
      if (R % 4 == 3) {
        Rows.back().insert(Rows.back().end(), {String(), String(), String()});
        continue;
      }
      const TDate& D = Dates[R % std::size(Dates)];
      char Iso[40];
      std::snprintf(Iso, sizeof Iso, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", D.Y, D.M, D.D, D.H, D.N, D.S, D.Ms);
      Rows.back().push_back(Utf8ToString(Fmt("%.17g", Numbers[R % std::size(Numbers)])));
      Rows.back().push_back(Utf8ToString(std::to_string(Larges[R % std::size(Larges)])));
      Rows.back().push_back(Utf8ToString(Iso));
    }
    return Rows;
  }
  static std::vector<std::vector<String>> Map(std::vector<std::vector<String>> Rows, String (*F)(const String&),
                                              bool AllColumns = false) {
    for (auto& R : Rows)
      for (size_t C = 0; C < R.size(); ++C)
        if (AllColumns || C == 1) R[C] = F(R[C]);
    return Rows;
  }
  static std::vector<std::vector<String>> WithTitles(std::vector<std::vector<String>> Rows) {
    Rows.insert(Rows.begin(), {u"ID", u"Text", u"Num", u"Large", u"When"});
    return Rows;
  }
};

struct TEncodingCase {
  TqvGridExportEnocodingType Encoding;
  const char* Name;
  const char* Codec;    // Python's codec of the bytes
  const char* Charset;  // what an HTML reader must find the bytes to be in
};
const TEncodingCase Encodings[] = {
    {TqvGridExportEnocodingType::qvetDefault, "default", "utf-8", "utf-8"},
    {TqvGridExportEnocodingType::qvetASCII, "ascii", "ascii", "windows-1252"},
    {TqvGridExportEnocodingType::qvetBigEndianUnicode, "utf16be", "utf-16", "utf-16be"},
    {TqvGridExportEnocodingType::qvetUTF7, "utf7", "utf-7", "utf-8"},
    {TqvGridExportEnocodingType::qvetUTF8, "utf8", "utf-8-sig", "utf-8"},
    {TqvGridExportEnocodingType::qvetUnicode, "utf16le", "utf-16", "utf-16le"},
};

TEST_F(ExportReadBack, EveryFormatAndEncodingReadsBackCellByCell) {
  ASSERT_TRUE(HaveTool("xmllint"));
  const auto Shown = this->Shown();
  const auto Values = this->Values();
  for (const TEncodingCase& E : Encodings) {
    Options()->SetEncoding(E.Encoding);
    const bool Ascii = E.Encoding == TqvGridExportEnocodingType::qvetASCII;
    const std::string N = E.Name;
    // Delimited text, quoted with commas and bare with tabs.
    const auto Csv = WithTitles(Map(Shown, Ascii ? AsciiOnly : Clean, true));
    Options()->SetDelimiter(u",");
    Options()->SetOptions(TqvExportOptions::DefaultOptions());
    Grid->ExportText(Utf8ToString(File(N + ".csv").string()));
    AddJob(N + " csv", "csv", File(N + ".csv"), std::string(",\"encoding\":\"") + E.Codec + "\"", Csv);
    Options()->SetDelimiter(u"\t");
    Options()->SetOptions(TqvExportOptions::DefaultOptions() -
                          TqvExportSaveOptions{TqvExportSaveOption::DblQuoteFields});
    Grid->ExportText(Utf8ToString(File(N + ".tsv").string()));
    AddJob(N + " tsv", "csv", File(N + ".tsv"), std::string(",\"delimiter\":\"\\t\",\"encoding\":\"") + E.Codec + "\"",
           Csv);
    Options()->SetOptions(TqvExportOptions::DefaultOptions());
    // HTML: decoded once as the file says (byte-order mark or META), once with the codec.
    Grid->ExportHtml(Utf8ToString(File(N + ".html").string()));
    auto Html = Map(Shown, HtmlForm, true);
    AddJob(N + " html", "html", File(N + ".html"), std::string(",\"charset\":\"") + E.Charset + "\"", Html);
    // Spreadsheet XML: well-formed for xmllint, the values exactly for ElementTree.
    Grid->ExportXml(Utf8ToString(File(N + ".xml").string()));
    int Status = 0;
    EXPECT_EQ(Shell("xmllint --noout " + File(N + ".xml").string(), &Status), "") << N;
    EXPECT_EQ(Status, 0) << N;
    AddJob(N + " xml", "xml", File(N + ".xml"), ",\"skip\":1,\"numbers\":{\"2\":\"exact\"}", Map(Values, XmlForm));
  }
  EXPECT_EQ(RunJobs(), "OK\n");
}

// LibreOffice (one run for all files: its start-up dominates) and Gnumeric read SYLK and
// spreadsheet XML back, in a UTF-8 locale. Numbers compare as values, within what a spreadsheet
// shows; the date column is left to the XML test above.
TEST_F(ExportReadBack, SpreadsheetProgramsReadSylkAndXmlBack) {
  const bool Lo = HaveTool("soffice"), Gn = HaveTool("ssconvert");
  if (!Lo && !Gn) GTEST_SKIP() << "neither LibreOffice (soffice) nor Gnumeric (ssconvert) is installed";
  Grid->ExportSylk(Utf8ToString(File("s.slk").string()));
  Options()->SetEncoding(TqvGridExportEnocodingType::qvetUTF8);
  Grid->ExportXml(Utf8ToString(File("x.xml").string()));
  const std::string Modes = ",\"encoding\":\"utf-8\",\"numbers\":{\"2\":\"approx\",\"3\":\"approx\",\"4\":\"skip\"}";
  auto Titles = [](std::vector<std::vector<String>> Rows) {
    Rows.insert(Rows.begin(), {u"ID", u"Text", u"Num", u"Large", u"When"});
    return Rows;
  };
  const auto Sylk = Titles(Map(Values(), SylkForm));
  const auto Xml = Titles(Map(Values(), XmlForm));
  if (Lo) {
    ASSERT_NO_FATAL_FAILURE(LibreOfficeToCsv());
    AddJob("LibreOffice sylk", "csv", Dir / "lo" / "s.csv", Modes, Sylk);
    // Its spreadsheet XML import reads a number as small as the smallest normal double as 0 (the
    // file holds it exactly: ElementTree reads it back above).
    auto LoXml = Xml;
    for (auto& R : LoXml)
      if (R[2] == Utf8ToString(Fmt("%.17g", ::Numbers[1]))) R[2] = u"0";
    AddJob("LibreOffice xml", "csv", Dir / "lo" / "x.csv", Modes, LoXml);
  }
  if (Gn) {
    ASSERT_NO_FATAL_FAILURE(GnumericToCsv());
    AddJob("Gnumeric sylk", "csv", File("gn_s.slk.csv"), Modes, Titles(Map(Values(), GnumericSylkForm)));
    AddJob("Gnumeric xml", "csv", File("gn_x.xml.csv"), Modes, Xml);
  }
  EXPECT_EQ(RunJobs(), "OK\n");
}

// Numbers no spreadsheet holds and date-times that are no calendar day, beside numbers that are.
class ExportReadBackEdges : public ReadBackFixture {
 protected:
  static constexpr const char16_t* Names[] = {u"ID", u"Num", u"When", u"Day", u"Clock"};
  void SetUp() override {
    ReadBackFixture::SetUp();
    const double Inf = std::numeric_limits<double>::infinity(), NaN = std::nan("");
    // Each row: a number, a value for the date and date-time columns, and one for the time
    // column, which keeps the fraction of the day (1e300 is midnight there; an infinity NaN).
    const std::tuple<double, double, Variant> Cases[] = {{NaN, NaN, Variant::FromDateTime(NaN)},
                                                         {Inf, 1e300, Variant::FromDateTime(Inf)},
                                                         {-Inf, -1e300, Variant::FromDateTime(-Inf)},
                                                         {1e300, 2958466.5, Variant()},
                                                         {-2.5, Inf, Variant()}};
    std::vector<std::vector<Variant>> Rows;
    int Id = 0;
    for (const auto& [N, D, T] : Cases)
      Rows.push_back({++Id, N, Variant::FromDateTime(D), Variant::FromDateTime(D), T});
    MakeGrid({{u"ID", ftInteger}, {u"Num", ftFloat}, {u"When", ftDateTime}, {u"Day", ftDate}, {u"Clock", ftTime}},
             Rows);
  }
  // What a reader must find: the titles, then a finite number as the shortest text of the double
  // and every other value as the grid shows it (a text cell), through Form.
  std::vector<std::vector<String>> Want(String (*Form)(const String&)) const {
    std::vector<std::vector<String>> Rows{{std::begin(Names), std::end(Names)}};
    for (Data->First(); !Data->Eof(); Data->Next()) {
      Rows.emplace_back();
      for (const char16_t* F : Names) {
        TField* Fd = Data->FieldByName(F);
        const bool Number = Fd->DataType() == ftFloat && std::isfinite(Fd->AsFloat());
        Rows.back().push_back(Number ? Utf8ToString(Fmt("%.17g", Fd->AsFloat())) : Form(Fd->DisplayText()));
      }
    }
    return Rows;
  }
  static String Same(const String& S) { return S; }
};

// LibreOffice and Gnumeric read such a cell back as the text the grid shows, never as 0, an
// error or a day in 1899; the finite numbers beside them stay numbers.
TEST_F(ExportReadBackEdges, NoNumberAndNoDateReadBackAsTheGridsText) {
  const bool Lo = HaveTool("soffice"), Gn = HaveTool("ssconvert");
  if (!Lo && !Gn) GTEST_SKIP() << "neither LibreOffice (soffice) nor Gnumeric (ssconvert) is installed";
  Grid->ExportSylk(Utf8ToString(File("s.slk").string()));
  Options()->SetEncoding(TqvGridExportEnocodingType::qvetUTF8);
  Grid->ExportXml(Utf8ToString(File("x.xml").string()));
  const std::string Modes = ",\"encoding\":\"utf-8\",\"numbers\":{\"1\":\"approx\"}";
  if (Lo) {
    ASSERT_NO_FATAL_FAILURE(LibreOfficeToCsv());
    AddJob("LibreOffice sylk", "csv", Dir / "lo" / "s.csv", Modes, Want(Same));
    AddJob("LibreOffice xml", "csv", Dir / "lo" / "x.csv", Modes, Want(Same));
  }
  if (Gn) {
    ASSERT_NO_FATAL_FAILURE(GnumericToCsv());
    AddJob("Gnumeric sylk", "csv", File("gn_s.slk.csv"), Modes, Want(GnumericSylkForm));
    AddJob("Gnumeric xml", "csv", File("gn_x.xml.csv"), Modes, Want(Same));
  }
  // The file itself: ElementTree finds the same texts in the cells.
  AddJob("xml", "xml", File("x.xml"), ",\"numbers\":{\"1\":\"exact\"}", Want(Same));
  EXPECT_EQ(RunJobs(), "OK\n");
}

}  // namespace
