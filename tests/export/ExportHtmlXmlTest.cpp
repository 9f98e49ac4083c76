// HTML read back by html5lib and spreadsheet XML by xmllint and Python's XML parser: the hostile
// texts come back exactly in each encoding; the table frame, colours, titles and controls of
// HTML; the types, styles and value forms of XML.
#include <algorithm>
#include <cmath>

#include "ExportTest.h"
#include "checkbox/qvCheckbox.h"

using namespace exporttest;

namespace {

// Resolved once; the Python checkers read_html.py and read_xml.py are found under it.
const std::filesystem::path TestDir = TestSourceDir();

class ExportHtmlXml : public ExportFixture {
 protected:
  std::vector<std::vector<String>> HostileRows(bool BrAsLf, bool Ascii) const {
    std::vector<std::vector<String>> Rows;
    int N = 0;
    // T is a copy, so the replacements leave HostileTexts untouched.
    for (String T : HostileTexts()) {
      if (BrAsLf) T = StringReplace(T, u"\r\n", u"\n", {rfReplaceAll});
      if (Ascii && T[0] > 0x7F) T = u"??";
      Rows.push_back({IntToStr(++N), T});
    }
    return Rows;
  }
};

TEST_F(ExportHtmlXml, HtmlParsesCleanlyAndGivesTheTextsBack) {
  MakeHostileGrid();
  struct TCase {
    TqvGridExportEnocodingType Encoding;
    const char* Codec;
  };
  for (const TCase& C :
       {TCase{TqvGridExportEnocodingType::qvetUnicode, "utf-16"}, TCase{TqvGridExportEnocodingType::qvetUTF8, "utf-8"},
        TCase{TqvGridExportEnocodingType::qvetBigEndianUnicode, "utf-16"},
        TCase{TqvGridExportEnocodingType::qvetASCII, "ascii"}}) {
    SCOPED_TRACE(C.Codec);
    Options()->SetEncoding(C.Encoding);
    // The title holds <, & and quotes, which must be escaped for the file to parse.
    Options()->SetTitleName(u"<Report & \"friends\">");
    // The expected texts are the originals with LF line breaks, in every encoding including ASCII.
    WriteFile(File("want.json"), Json(HostileRows(true, false)));
    Grid->ExportHtml(Utf8ToString(File("t.html").string()));
    EXPECT_EQ(Shell(Python() + " " + (TestDir / "read_html.py").string() + " " + File("t.html").string() + " " +
                    C.Codec + " " + File("want.json").string()),
              "OK\n");
  }
}

TEST_F(ExportHtmlXml, HtmlFrameColoursTitlesAndControls) {
  MakeGrid({{u"Name", ftString}, {u"Ok", ftBoolean}, {u"Pick", ftString}},
           {{Variant(u"a"), Variant(true), Variant(u"two")},
            {Variant(u""), Variant(false), Variant(u"ONE")},
            {Variant(u"c"), Variant(true), Variant(u"x")}});
  // The "~" splits the title into lines, written with <BR> between them and with the & escaped.
  Grid->ColumnByName(u"Name")->SetTitle(u"First~Second & more");
  TqvGridColumn* Pick = Grid->ColumnByName(u"Pick");
  Pick->SetControlType(gdctCombo);
  // The pick list is one and two; the cell values are two, ONE and x.
  Pick->ControlAttributes()->Combo()->GetPickList()->SetText(u"one\ntwo");
  Options()->SetExportType(TqvGridExportType::qvgetHTML);
  std::string H = U8(Options()->ExportToString());
  // The title font size is rounded to whole points in the style, so for example 9.6 becomes
  // "font-size: 10pt;".
  const float TitleSize = Grid->GetEffectiveTitleFont()->Size();
  EXPECT_NE(H.find("font-size: " + std::to_string(static_cast<int>(std::lround(TitleSize))) + "pt;"),
            std::string::npos);
  // Without TransparentGrid the table tag carries a white background, border 1, padding 1 and
  // spacing 0.
  EXPECT_NE(H.find("<TABLE ALIGN=Center BORDER=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\" dir=\"LTR\" BGCOLOR=#FFFFFF>"),
            std::string::npos);
  EXPECT_NE(H.find("First<BR>Second &amp; more"), std::string::npos);
  EXPECT_NE(H.find("scope=\"colgroup\"></TH>"), std::string::npos);  // the caption row, empty caption
  // The empty Name of the second row is written as a non-breaking space.
  EXPECT_NE(H.find(">&nbsp;</TD>"), std::string::npos);
  EXPECT_TRUE(EndsWith(H, "</TBODY>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n"));
  // The second row gets the alternating colour; the first and third do not.
  const size_t Row2 = H.find("<TR VALIGN", H.find("<TR VALIGN") + 1);
  const size_t Row3 = H.find("<TR VALIGN", Row2 + 1);
  EXPECT_NE(H.substr(Row2, Row3 - Row2).find("BGCOLOR=#F5F5DC"), std::string::npos);
  EXPECT_EQ(H.substr(Row3).find("BGCOLOR=#F5F5DC"), std::string::npos);
  // Transparent grid: no table colour. Controls: check boxes and a select per combo cell.
  Options()->SetOptions(Options()->Options() +
                        TqvExportSaveOptions{TqvExportSaveOption::TransparentGrid, TqvExportSaveOption::AddControls});
  H = U8(Options()->ExportToString());
  // With TransparentGrid the table tag ends right after dir="LTR", without BGCOLOR.
  EXPECT_NE(H.find("dir=\"LTR\">\r\n<THEAD>"), std::string::npos);
  // The true values give checked boxes, the false one an unchecked box.
  EXPECT_NE(H.find("<input align=\"middle\" type=\"checkbox\" checked >"), std::string::npos);
  EXPECT_NE(H.find("<INPUT ALIGN=\"middle\" TYPE=\"checkbox\" >"), std::string::npos);
  // Only the value ONE can produce this list, so the match to "one" ignores case and marks that
  // option selected.
  EXPECT_NE(
      H.find(
          "<Select Name=\"qvCombo2\">\r\n<Option Value=\"one\" selected>one\r\n<Option Value=\"two\">two\r\n</Select>"),
      std::string::npos);
  // The string was converted to UTF-8 before writing, hence the utf-8 codec; with an empty
  // expected list the test looks only for the word errors in the checker's output.
  WriteFile(File("c.html"), H);
  WriteFile(File("want.json"), "[]");
  const std::string Parse = Shell(Python() + " " + (TestDir / "read_html.py").string() + " " + File("c.html").string() +
                                  " utf-8 " + File("want.json").string());
  EXPECT_EQ(Parse.find("errors"), std::string::npos) << Parse;
}

TEST_F(ExportHtmlXml, XmlIsWellFormedAndGivesTheTextsBack) {
  MakeHostileGrid();
  // xmllint must be on the path; without it the test fails rather than being skipped.
  ASSERT_TRUE(HaveTool("xmllint"));
  for (auto E : {TqvGridExportEnocodingType::qvetUnicode, TqvGridExportEnocodingType::qvetUTF8,
                 TqvGridExportEnocodingType::qvetASCII, TqvGridExportEnocodingType::qvetBigEndianUnicode,
                 TqvGridExportEnocodingType::qvetDefault}) {
    SCOPED_TRACE(static_cast<int>(E));
    Options()->SetEncoding(E);
    // Unlike the HTML test, the expected texts keep CRLF, and ASCII again expects the originals.
    WriteFile(File("want.json"), Json(HostileRows(false, false)));
    Grid->ExportXml(Utf8ToString(File("t.xml").string()));
    int Status = 0;
    // xmllint --noout prints nothing and exits with 0 for a well-formed file.
    EXPECT_EQ(Shell("xmllint --noout " + File("t.xml").string(), &Status), "");
    EXPECT_EQ(Status, 0);
    EXPECT_EQ(Shell(Python() + " " + (TestDir / "read_xml.py").string() + " " + File("t.xml").string() + " " +
                    File("want.json").string()),
              "OK\n");
  }
}

TEST_F(ExportHtmlXml, XmlTypesStylesAndValueForms) {
  MakeGrid({{u"D", ftDate},
            {u"T", ftTime},
            {u"DT", ftDateTime},
            {u"C", ftCurrency},
            {u"F", ftFloat},
            {u"I", ftInteger},
            {u"B", ftBoolean},
            {u"S", ftString}},
           {{Variant(EncodeDate(2024, 3, 5)), Variant(EncodeTime(13, 4, 5, 6)),
             Variant(EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 58, 120)), Variant(12.5), Variant(0.25), Variant(-7),
             Variant(true), Variant(u"")}});
  // Trailing title alignment puts the header cells in the right-aligned default style.
  Grid->SetTitleAlign(TTextAlign::Trailing);
  Options()->SetExportType(TqvGridExportType::qvgetXML);
  const std::string X = U8(Options()->ExportToString());
  // The string form declares UTF-16; the 40 characters are the 39-character declaration and the CR
  // that ends it.
  EXPECT_EQ(X.substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r");
  // Eight columns, matching the eight fields.
  EXPECT_NE(X.find("ss:ExpandedColumnCount=\"8\" ss:ExpandedRowCount=\"3\""), std::string::npos);
  EXPECT_NE(X.find("<Cell ss:StyleID=\"sDefaultRight\"><Data ss:Type=\"String\">DT</Data></Cell>"), std::string::npos);
  // Expected data cells in column order: the time-only value carries day 1899-12-31, the integer
  // gets the float style and Number type, the boolean is the string True, and the empty string is
  // a cell with no data.
  const char* Cells[] = {
      "<Cell ss:StyleID=\"DateTimeLeft\"><Data ss:Type=\"DateTime\">2024-03-05T00:00:00.000</Data></Cell>",
      "<Cell ss:StyleID=\"TimeLeft\"><Data ss:Type=\"DateTime\">1899-12-31T13:04:05.006</Data></Cell>",
      "<Cell ss:StyleID=\"DateTimeLeft\"><Data ss:Type=\"DateTime\">2024-12-31T23:59:58.120</Data></Cell>",
      "<Cell ss:StyleID=\"CurrencyRight\"><Data ss:Type=\"Number\">12.5</Data></Cell>",
      "<Cell ss:StyleID=\"FloatRight\"><Data ss:Type=\"Number\">0.25</Data></Cell>",
      "<Cell ss:StyleID=\"FloatRight\"><Data ss:Type=\"Number\">-7</Data></Cell>",
      "<Cell ss:StyleID=\"sDefault\"><Data ss:Type=\"String\">True</Data></Cell>",
      "<Cell ss:StyleID=\"sDefault\"/>"};
  // Searching starts at the first row tag directly followed by a cell; each cell is then looked
  // for from where the previous one was found, so order is checked too, and a miss leaves At
  // unchanged so later cells are still checked.
  size_t At = X.find("<Row ss:AutoFitHeight=\"0\">\r\n   <Cell");
  ASSERT_NE(At, std::string::npos);
  for (const char* C : Cells) {
    const size_t Found = X.find(C, At);
    EXPECT_NE(Found, std::string::npos) << C;
    if (Found != std::string::npos) At = Found;
  }
  // The document closes with the row, table, worksheet and workbook end tags, each line ending in
  // CRLF.
  EXPECT_TRUE(EndsWith(X, "\r\n   </Row>\r\n  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n"));
}

}  // namespace
