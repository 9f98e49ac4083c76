// Delimited and fixed-width text: the hostile texts read back by Python's csv with and without
// quoting and with another delimiter; fixed-width padding, alignment, record numbers and line
// breaks.
#include "ExportTest.h"

using namespace exporttest;

namespace {

const std::filesystem::path TestDir = TestSourceDir();

class ExportText : public ExportFixture {};

TEST_F(ExportText, DelimitedTextReadsBackExactlyWithAndWithoutQuoting) {
  MakeHostileGrid();
  struct TCase {
    bool Quote;
    const char* Delimiter;
    bool RecordNo;
  };
  for (const TCase& C :
       {TCase{true, ",", false}, TCase{false, ",", false}, TCase{false, ";", true}, TCase{true, "\t", true}}) {
    SCOPED_TRACE(std::string("quote ") + (C.Quote ? "on" : "off") + " delimiter " + C.Delimiter);
    TqvExportSaveOptions O = TqvExportOptions::DefaultOptions();
    if (!C.Quote) O = O - TqvExportSaveOptions{TqvExportSaveOption::DblQuoteFields};
    if (C.RecordNo) O = O + TqvExportSaveOptions{TqvExportSaveOption::ShowRecordNo};
    Options()->SetOptions(O);
    Options()->SetDelimiter(Utf8ToString(C.Delimiter));
    Options()->SetEncoding(TqvGridExportEnocodingType::qvetUTF8);
    std::vector<std::vector<String>> Want{{u"ID", u"Name"}};
    if (C.RecordNo) Want[0].insert(Want[0].begin(), u"#");
    int N = 0;
    for (const String& T : HostileTexts()) {
      Want.push_back({IntToStr(++N), T});
      if (C.RecordNo) Want.back().insert(Want.back().begin(), IntToStr(N));
    }
    WriteFile(File("want.json"), Json(Want));
    Grid->ExportText(Utf8ToString(File("t.csv").string()));
    EXPECT_EQ(Shell(Python() + " " + (TestDir / "read_csv.py").string() + " " + File("t.csv").string() +
                    " utf-8-sig '" + C.Delimiter + "' " + File("want.json").string()),
              "OK\n");
  }
  // Without quoting, plain values go out bare and only the ambiguous ones are quoted.
  Options()->SetDelimiter(u",");
  Options()->SetOptions(TqvExportOptions::DefaultOptions() - TqvExportSaveOptions{TqvExportSaveOption::DblQuoteFields});
  const String Out = Options()->ExportToString();
  EXPECT_EQ(Out.substr(0, 35), u"ID,Name\r\n1,\"a\"\"b\"\r\n2,\"x,y\"\r\n3,1;2\r\n");
}

TEST_F(ExportText, QuotedValuesAndEmptyCells) {
  MakeGrid({{u"A", ftString}, {u"B", ftString}, {u"C", ftInteger}}, {{Variant(u"Smith"), Variant(u""), Variant(12)}});
  EXPECT_EQ(Options()->ExportToString(), u"\"A\",\"B\",\"C\"\r\n\"Smith\",,\"12\"\r\n");
  Options()->SetOptions(TqvExportOptions::DefaultOptions() - TqvExportSaveOptions{TqvExportSaveOption::ShowHeader});
  EXPECT_EQ(Options()->ExportToString(), u"\"Smith\",,\"12\"\r\n");
}

// Fixed width: each cell filled to the column's width in characters (plus 2 with quoting), left
// or right by the column's alignment; a title longer than the width widens the column's cells.
TEST_F(ExportText, FixedWidthPadsAlignsAndKeepsOneLinePerRecord) {
  MakeGrid({{u"Num", ftInteger}, {u"Txt", ftString}},
           {{Variant(42), Variant(u"ab")}, {Variant(7), Variant(u"")}, {Variant(3), Variant(u"two\r\nlines")}});
  TqvGridColumn* Num = Grid->ColumnByName(u"Num");
  TqvGridColumn* Txt = Grid->ColumnByName(u"Txt");
  Txt->SetTitle(u"A~much~longer~title");
  ASSERT_EQ(Num->Alignment(), TAlignment::taRightJustify);
  ASSERT_EQ(Txt->Alignment(), TAlignment::taLeftJustify);
  const int NW = Num->GetCharWidth();
  const int TW = Txt->GetCharWidth();
  auto Right = [](const std::string& S, int W) { return std::string(std::max<int>(0, W - int(S.size())), ' ') + S; };
  auto Left = [](const std::string& S, int W) { return S + std::string(std::max<int>(0, W - int(S.size())), ' '); };
  Options()->SetDelimiter(u"");
  Options()->SetOptions(TqvExportOptions::DefaultOptions() - TqvExportSaveOptions{TqvExportSaveOption::DblQuoteFields} +
                        TqvExportSaveOptions{TqvExportSaveOption::ShowRecordNo});
  const std::string Title = "A much longer title";
  const int DataW = std::max<int>(TW, int(Title.size()));
  std::string Want = "       # " + Right("Num", NW) + " " + Left(Title, TW) + "\r\n";
  Want += "       1 " + Right("42", NW) + " " + Left("ab", DataW) + "\r\n";
  Want += "       2 " + Right("7", NW) + " " + Left("", DataW) + "\r\n";
  Want += "       3 " + Right("3", NW) + " " + Left("two lines", DataW) + "\r\n";
  EXPECT_EQ(U8(Options()->ExportToString()), Want);
  // With quoting: widths grow by 2, an empty value is two double quotes, the number is quoted too.
  Options()->SetOptions(TqvExportOptions::DefaultOptions() - TqvExportSaveOptions{TqvExportSaveOption::ShowHeader} +
                        TqvExportSaveOptions{TqvExportSaveOption::ShowRecordNo});
  Want = "     \"1\" " + Right("\"42\"", NW + 2) + " " + Left("\"ab\"", DataW + 2) + "\r\n";
  Want += "     \"2\" " + Right("\"7\"", NW + 2) + " " + Left("\"\"", DataW + 2) + "\r\n";
  Want += "     \"3\" " + Right("\"3\"", NW + 2) + " " + Left("\"two lines\"", DataW + 2) + "\r\n";
  EXPECT_EQ(U8(Options()->ExportToString()), Want);
}

// Two columns on one field: each keeps its own title and settings (the writers hold the columns,
// not their field names).
TEST_F(ExportText, TwoColumnsOnOneFieldKeepTheirOwnTitles) {
  MakeGrid({{u"Name", ftString}}, {{Variant(u"Ann")}});
  TqvGridColumn* Again = Grid->Columns()->Add();
  Again->SetFieldName(u"Name");
  Again->SetTitle(u"Again");
  ASSERT_EQ(Grid->Columns()->GetCount(), 2);
  EXPECT_EQ(Options()->ExportToString(), u"\"Name\",\"Again\"\r\n\"Ann\",\"Ann\"\r\n");
}

TEST_F(ExportText, ExcludedColumnsAndMemos) {
  MakeGrid({{u"A", ftString}, {u"M", ftMemo}, {u"B", ftInteger}}, {{Variant(u"x"), Variant(u"m1\r\nm2"), Variant(1)}});
  EXPECT_EQ(Options()->ExportToString(), u"\"A\",\"B\"\r\n\"x\",\"1\"\r\n");
  Options()->SetOptions(Options()->Options() + TqvExportSaveOptions{TqvExportSaveOption::IncludeMemos});
  Grid->OnExportColumn = [](TObject*, TqvGridColumn* C, bool& Include) { Include = Include && C->FieldName() != u"A"; };
  EXPECT_EQ(Options()->ExportToString(), u"\"M\",\"B\"\r\n\"m1\r\nm2\",\"1\"\r\n");
}

}  // namespace

namespace {

// A NULL is an empty cell in every format: a NULL text and a NULL memo (with IncludeMemos) never
// come out as a placeholder text.
TEST_F(ExportText, NullsAreEmptyCellsInEveryFormat) {
  MakeGrid({{u"A", ftString}, {u"M", ftMemo}, {u"B", ftInteger}}, {{Variant(), Variant(), Variant(1)}});
  Options()->SetOptions(Options()->Options() + TqvExportSaveOptions{TqvExportSaveOption::IncludeMemos});
  for (auto T : {TqvGridExportType::qvgetTxt, TqvGridExportType::qvgetHTML, TqvGridExportType::qvgetSYLK,
                 TqvGridExportType::qvgetXML}) {
    Options()->SetExportType(T);
    const String Out = Options()->ExportToString();
    EXPECT_EQ(Out.find(u"empty"), String::npos) << static_cast<int>(T) << ": " << U8(Out);
  }
  Options()->SetExportType(TqvGridExportType::qvgetTxt);
  EXPECT_EQ(Options()->ExportToString(), u"\"A\",\"M\",\"B\"\r\n,,\"1\"\r\n");
}

}  // namespace
