// SYLK: a golden file of two text columns and three records; hostile texts as value records;
// pictures, fonts and numbers. The spreadsheet programs read it back in ExportReadersTest.cpp.
#include <algorithm>
#include <cmath>

#include "ExportTest.h"

using namespace exporttest;

namespace {

const std::filesystem::path TestDir = TestSourceDir();

class ExportSylk : public ExportFixture {
 protected:
  std::string Sylk() {
    Grid->ExportSylk(Utf8ToString(File("t.slk").string()));
    return ReadFile(File("t.slk"));
  }
};

TEST_F(ExportSylk, MatchesTheGoldenFile) {
  MakeGrid({{u"First", ftString}, {u"Last", ftString}},
           {{Variant(u"Ann"), Variant(u"Lee")}, {Variant(u"Bob"), Variant(u"")}, {Variant(u"Cy"), Variant(u"Ng")}});
  Grid->ColumnByName(u"First")->SetWidth(80);
  Grid->ColumnByName(u"Last")->SetWidth(120);
  // The width records hold the columns' widths in characters, which hang on text measurement:
  // they are checked against what the columns answer, the rest of the file byte for byte.
  const std::string Got = Sylk();
  std::string Want = ReadFile(TestDir / "golden.slk");
  for (const char* Col : {"1", "2"}) {
    const std::string Key = std::string("F;W") + Col + " " + Col + " ";
    const size_t G = Got.find(Key), W = Want.find(Key);
    ASSERT_NE(G, std::string::npos);
    ASSERT_NE(W, std::string::npos);
    EXPECT_EQ(Got.substr(G + Key.size(), Got.find('\r', G) - G - Key.size()),
              std::to_string(Grid->ColumnByName(Col[0] == '1' ? u"First" : u"Last")->GetCharWidth()));
    Want.replace(W, Want.find('\r', W) - W, Got.substr(G, Got.find('\r', G) - G));
  }
  EXPECT_EQ(Got, Want);
}

TEST_F(ExportSylk, HostileTextsAreQuotedWithSemicolonsDoubledAndOneLine) {
  MakeHostileGrid();
  // Without quoting of text fields the texts are still quoted: a bare 007 reads as 7.
  Options()->SetOptions(TqvExportOptions::DefaultOptions() - TqvExportSaveOptions{TqvExportSaveOption::DblQuoteFields});
  const std::string S = Sylk();
  const char* Values[] = {
      "C;K\"a\"b\"\r\n", "C;K\"x,y\"\r\n", "C;K\"1;;2\"\r\n", "C;K\"a\";;b\"\r\n", "C;K\"l1 l2\"\r\n",
      "C;K\"007\"\r\n",  "C;K\"&<>\"\r\n", "C;K\"=1+1\"\r\n", "C;K\"  lead\"\r\n", "C;K\"\xC3\x85\xE2\x82\xAC\"\r\n"};
  size_t At = S.find("\r\n\r\n");
  for (const char* V : Values) {
    const size_t Found = S.find(V, At);
    EXPECT_NE(Found, std::string::npos) << V;
    if (Found != std::string::npos) At = Found;
  }
  EXPECT_NE(S.find("B;Y11;X2\r\n"), std::string::npos);
  EXPECT_EQ(S.back(), 'E');
  // Every character goes out whole, in UTF-8, one outside the basic plane included.
  Data->Last();
  Data->Edit();
  Data->FieldByName(u"Name")->SetValue(Variant(fmx::S("x\xF0\x9F\x98\x80y")));
  Data->Post();
  EXPECT_NE(Sylk().find("C;K\"x\xF0\x9F\x98\x80y\"\r\n"), std::string::npos);
}

TEST_F(ExportSylk, PicturesFontsNumbersAndRecordNumbers) {
  MakeGrid({{u"D1", ftDateTime},
            {u"D2", ftDateTime},
            {u"C", ftCurrency},
            {u"F", ftFloat},
            {u"D", ftDate},
            {u"T", ftTime},
            {u"I", ftInteger},
            {u"B", ftBoolean}},
           {{Variant(EncodeDate(2024, 3, 5) + 0.5), Variant(EncodeDate(2000, 1, 1)), Variant(3.25), Variant(-0.5),
             Variant(EncodeDate(2024, 3, 5)), Variant(0.75), Variant(12), Variant(false)}});
  TFont* Title = Grid->GetEffectiveTitleFont();
  Title->SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut});
  Options()->SetOptions(TqvExportOptions::DefaultOptions() + TqvExportSaveOptions{TqvExportSaveOption::ShowRecordNo});
  Options()->SetUseA1SYLKReference(true);
  const std::string S = Sylk();
  // Two date-time columns share one picture; the currency picture appears once.
  EXPECT_NE(S.find("P;PGeneral\r\nP;Pm/d/yyyy\\ h:mm\\ AM/PM\r\nP;P\"$\"#,##0.00_);;[Red]\\(\"$\"#,##0.00\\)\r\n"
                   "P;Pm/d/yyyy\r\nP;Ph:mm\\ AM/PM\r\nP;F"),
            std::string::npos);
  const std::string TitleFont =
      "P;F" + U8(Title->Family()) + ";M" + std::to_string(std::lround(Title->Size() * 20)) + ";SBS\r\n";
  EXPECT_NE(S.find(TitleFont), std::string::npos) << S.substr(0, 300);
  EXPECT_NE(S.find("B;Y2;X9\r\nO;L\r\nF;G;M255\r\nF;W1 1 10\r\n"), std::string::npos);
  EXPECT_NE(S.find("F;SLRTBM1;FG0L;Y2;X1\r\nC;K1\r\n"), std::string::npos);  // title and data fonts differ
  const char* Values[] = {"F;P1;",       "C;K45356.5\r\n", "F;P1;",       "C;K36526\r\n", "F;P2;",
                          "C;K3.25\r\n", "F;P0;",          "C;K-0.5\r\n", "F;P3;",        "C;K45356\r\n",
                          "F;P4;",       "C;K0.75\r\n",    "F;P0;",       "C;K12\r\n",    "C;K\"FALSE\"\r\n"};
  size_t At = S.find("\r\n\r\n");
  for (const char* V : Values) {
    const size_t Found = S.find(V, At);
    EXPECT_NE(Found, std::string::npos) << V;
    if (Found != std::string::npos) At = Found;
  }
}

}  // namespace
