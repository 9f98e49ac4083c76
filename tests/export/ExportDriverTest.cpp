// The export settings and the driver: defaults and their storing, the file name, writing through
// a temporary file, restoring the data set and the grid when a hook throws, selected rows only,
// the clipboard, and the encodings read back by Python's codecs.
#include <algorithm>
#include <cmath>

#include "ExportTest.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Props.h"
#include "foundation/qvStr.h"
#include "platform/ui/Clipboard.h"

using namespace exporttest;

namespace {

// Resolved once for the whole file; the Python checker read_csv.py is found under it.
const std::filesystem::path TestDir = TestSourceDir();

// Every test in this fixture runs against the grid made by MakeHostileGrid, which is built right
// after the base setup.
class ExportDriver : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    MakeHostileGrid();
  }
  // Lists the names of the fixture directory's entries, sorted so the comparison with an expected
  // list does not depend on the order the directory yields them; any temporary file an export left
  // behind shows up as an extra name.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> R;
    for (const auto& E : std::filesystem::directory_iterator(Dir)) R.push_back(E.path().filename().string());
    std::sort(R.begin(), R.end());
    return R;
  }
};

TEST_F(ExportDriver, DefaultsAndWhatIsStored) {
  TqvExportOptions* O = Options();
  EXPECT_EQ(O->Owner, Grid);
  EXPECT_EQ(O->Options(), TqvExportOptions::DefaultOptions());
  uint16_t Bits = 0;
  for (int I = 0; I < 16; ++I)
    if (O->Options().Contains(static_cast<TqvExportSaveOption>(I))) Bits |= static_cast<uint16_t>(1u << I);
  EXPECT_EQ(Bits, 0x0419);
  EXPECT_EQ(O->GetDelimiter(), u",");
  // The default delimiter "," is not stored, but any other value is, including the empty string,
  // which counts as different from the default.
  EXPECT_FALSE(O->IsDelimiterStored());
  EXPECT_EQ(O->ExportType(), TqvGridExportType::qvgetTxt);
  EXPECT_EQ(O->Encoding(), TqvGridExportEnocodingType::qvetUnicode);
  EXPECT_EQ(O->HTMLBorderWidth(), 1);
  EXPECT_EQ(O->OutputWidthinTwips(), 0);
  EXPECT_FALSE(O->UseA1SYLKReference());
  O->SetDelimiter(u"");
  EXPECT_TRUE(O->IsDelimiterStored());
  O->SetDelimiter(u";");
  EXPECT_TRUE(O->IsDelimiterStored());
  // The published properties reach the settings by name, as form files do.
  SetPropValue(O, u"ExportType", TValue::From<TqvGridExportType>(TqvGridExportType::qvgetXML));
  EXPECT_EQ(O->ExportType(), TqvGridExportType::qvgetXML);
  // The delimiter still reads ";" from the SetDelimiter call above, now fetched by its property
  // name.
  EXPECT_EQ(GetPropValue(O, u"Delimiter").ToString(), u";");
}

// The settings travel with the grid in its form file: what differs from the defaults is written
// (a delimiter "," is not, an empty one is) and read back into a new grid.
TEST_F(ExportDriver, SettingsStreamWithTheGridInItsFormFile) {
  // Everything is at its default here, so the written text holds no ExportOptions. property at
  // all.
  String Text = WriteComponentToText(Grid);
  EXPECT_EQ(U8(Text).find("ExportOptions."), std::string::npos) << U8(Text);
  TqvExportOptions* O = Options();
  O->SetDelimiter(u"");
  O->SetExportType(TqvGridExportType::qvgetSYLK);
  O->SetFileName(u"out.slk");
  O->SetOptions(TqvExportSaveOptions{TqvExportSaveOption::ShowRecordNo, TqvExportSaveOption::IncludeMemos});
  O->SetTitleName(u"Sales");
  O->SetEncoding(TqvGridExportEnocodingType::qvetUTF8);
  O->ColorsAndFonts()->Data()->SetAlternatingRowColor(0xFF102030);
  // Only the empty delimiter is checked in the text; the other changed values are checked by
  // reading the text back.
  Text = WriteComponentToText(Grid);
  EXPECT_NE(U8(Text).find("ExportOptions.Delimiter = ''"), std::string::npos) << U8(Text);
  // The original grid stays out of the form while the copy exists and is inserted again after the
  // copy is freed.
  Form->RemoveComponent(Grid);
  // The copy is read with no owner, so the test frees it itself before the grid goes back.
  auto* Copy = dynamic_cast<TqvDataGrid*>(ReadComponentFromText(Text, nullptr));
  ASSERT_NE(Copy, nullptr);
  TqvExportOptions* C = Copy->ExportOptions();
  // The copy's settings point to the copy, not to the grid they were written from.
  EXPECT_EQ(C->Owner, Copy);
  EXPECT_EQ(C->GetDelimiter(), u"");
  EXPECT_EQ(C->ExportType(), TqvGridExportType::qvgetSYLK);
  EXPECT_EQ(C->GetFileName(), u"out.slk");
  EXPECT_EQ(C->Options(), O->Options());
  EXPECT_EQ(C->TitleName(), u"Sales");
  EXPECT_EQ(C->Encoding(), TqvGridExportEnocodingType::qvetUTF8);
  EXPECT_EQ(C->ColorsAndFonts()->Data()->AlternatingRowColor(), 0xFF102030u);
  Copy->Free();
  Form->InsertComponent(Grid);
}

TEST_F(ExportDriver, FileNameFallsBackToTheProgramNameAtRunTimeOnly) {
  TqvExportOptions* O = Options();
  // With no name set, the name is the program's file name without folder or extension, plus
  // ".txt"; here that gives "test_export.txt".
  EXPECT_EQ(O->GetFileName(), qvExtractFileNameOnly(ParamStr(0)) + u".txt");
  EXPECT_EQ(qvExtractFileNameOnly(ParamStr(0)), u"test_export");
  O->SetExportType(TqvGridExportType::qvgetHTML);
  EXPECT_EQ(O->GetFileName(), u"test_export.txt");  // ".txt" whatever the format
  // While designing, the fallback is not applied and the name reads empty; designing is switched
  // off again before an explicit name is set.
  Grid->SetDesigning(true, false);
  EXPECT_EQ(O->GetFileName(), u"");
  Grid->SetDesigning(false, false);
  // An explicit name comes back as set, with no extension added.
  O->SetFileName(u"x.csv");
  EXPECT_EQ(O->GetFileName(), u"x.csv");
}

TEST_F(ExportDriver, SaveKeepsTheTypeAndTheNameAndLeavesNoTemporaryFile) {
  const String Target = Utf8ToString(File("out.xml").string());
  // Exporting stores both the format and the target path in the settings.
  Grid->ExportXml(Target);
  EXPECT_EQ(Options()->ExportType(), TqvGridExportType::qvgetXML);
  EXPECT_EQ(Options()->GetFileName(), Target);
  // An empty name uses the stored one.
  Options()->Save(u"", TqvGridExportType::qvgetTxt);
  // Save changes the stored type as well as writing with it.
  EXPECT_EQ(Options()->ExportType(), TqvGridExportType::qvgetTxt);
  // The text export wrote over out.xml and only that name remains, so no temporary file is left
  // behind.
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"out.xml"});
  const std::string Bytes = ReadFile(File("out.xml"));
  ASSERT_GE(Bytes.size(), 4u);
  EXPECT_EQ(Bytes.substr(0, 2), std::string("\xFF\xFE"));  // text now, UTF-16 LE
  // The first UTF-16 LE unit after the mark is the opening quote of the first field, so its low
  // byte is '"'.
  EXPECT_EQ(Bytes[2], '"');
}

// A throwing hook leaves the old file, no temporary file, and the data set and grid as they were.
TEST_F(ExportDriver, AThrowingHookRestoresEverythingAndKeepsTheOldFile) {
  struct TCase {
    const char* Name;
    TqvGridExportType Type;
    int Hook;  // 0 column choice, 1 value format, 2 custom draw
  };
  // One case per format, each paired with a hook that the export calls while writing rows.
  const TCase Cases[] = {{"text/column", TqvGridExportType::qvgetTxt, 0},
                         {"html/format", TqvGridExportType::qvgetHTML, 1},
                         {"xml/format", TqvGridExportType::qvgetXML, 1},
                         {"sylk/draw", TqvGridExportType::qvgetSYLK, 2}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case starts from a known old file so the checks after the throw can show the target was
    // not touched.
    WriteFile(File("old.out"), "old contents");
    // Record 7 is the position the failed export must put back.
    Data->SetRecNo(7);
    const int Selected = Grid->GetSelectedDataRow();
    // Calls starts at zero in each case and is shared by reference with the hook lambdas below.
    int Calls = 0;
    // Hooks left from the previous case are cleared so only this case's hook can throw.
    Grid->OnExportColumn = nullptr;
    Grid->OnExportFormat = nullptr;
    Grid->OnCustomDrawCell = nullptr;
    // Throws EAbort on the second call for the column hook and on the fifth for the others, so the
    // failure comes after some output has been produced.
    auto Throw = [&] {
      if (++Calls == (C.Hook == 0 ? 2 : 5)) throw EAbort(u"stop");
    };
    if (C.Hook == 0) Grid->OnExportColumn = [&](TObject*, TqvGridColumn*, bool&) { Throw(); };
    if (C.Hook == 1) Grid->OnExportFormat = [&](TObject*, TqvGridColumn*, String&) { Throw(); };
    if (C.Hook == 2) {
      // The custom draw case is the only one that changes the option set, adding DynamicColors
      // before its hook is set.
      Options()->SetOptions(Options()->Options() + TqvExportSaveOptions{TqvExportSaveOption::DynamicColors});
      Grid->OnCustomDrawCell = [&](TObject*, TqvGridColumn*, int32_t, TqvCustomDrawAttributes*) { Throw(); };
    }
    // Two columns per row: the fifth call falls on the third row; the column hook throws on the second column.
    EXPECT_THROW(Grid->Export(Utf8ToString(File("old.out").string()), C.Type), EAbort);
    // The old contents survive and the directory holds only old.out, so the failed export neither
    // replaced the target nor left its temporary file.
    EXPECT_EQ(ReadFile(File("old.out")), "old contents");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"old.out"});
    // Record position, selected grid row and the data set's control state are all back to what
    // they were before the export.
    EXPECT_EQ(Data->RecNo(), 7);
    EXPECT_EQ(Grid->GetSelectedDataRow(), Selected);
    // Controls are enabled again even though the export was left by an exception.
    EXPECT_FALSE(Data->ControlsDisabled());
    // Resets the options so DynamicColors from the draw case does not reach the next case.
    Options()->SetOptions(TqvExportOptions::DefaultOptions());
  }
}

TEST_F(ExportDriver, ACompleteExportPutsThePositionBackAndReplacesTheFile) {
  // The old contents are longer than the header alone, and the export replaces them.
  WriteFile(File("t.csv"), "old contents that are longer than nothing");
  Data->SetRecNo(4);
  const int Selected = Grid->GetSelectedDataRow();
  // With UTF-8 the file starts with the three-byte mark followed by plain ASCII text.
  Options()->SetEncoding(TqvGridExportEnocodingType::qvetUTF8);
  Grid->ExportText(Utf8ToString(File("t.csv").string()));
  EXPECT_EQ(Data->RecNo(), 4);
  EXPECT_EQ(Grid->GetSelectedDataRow(), Selected);
  EXPECT_FALSE(Data->ControlsDisabled());
  const std::string Bytes = ReadFile(File("t.csv"));
  // The 19 bytes are the 3-byte mark, the 11 bytes of "ID","Name", CRLF (2) and the 3 bytes of the
  // first row's quoted "1".
  EXPECT_EQ(Bytes.substr(0, 19), "\xEF\xBB\xBF\"ID\",\"Name\"\r\n\"1\"");
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"t.csv"});
}

TEST_F(ExportDriver, AFolderThatCannotBeWrittenRaisesBeforeTheDataSetMoves) {
  Data->SetRecNo(3);
  int Columns = 0;
  Grid->OnExportColumn = [&](TObject*, TqvGridColumn*, bool&) { ++Columns; };
  // The "missing" subfolder does not exist, so creating the target fails with EFCreateError.
  EXPECT_THROW(Grid->ExportText(Utf8ToString((Dir / "missing" / "t.csv").string())), EFCreateError);
  // No column hook ran and the record did not move, so the failure comes before any row or column
  // is visited.
  EXPECT_EQ(Columns, 0);
  EXPECT_EQ(Data->RecNo(), 3);
}

TEST_F(ExportDriver, AnInactiveLinkWritesAnEmptyFileAndANonGridOwnerNothing) {
  // With the data set closed, the HTML export still creates the file but writes zero bytes.
  Data->Close();
  Grid->ExportHtml(Utf8ToString(File("e.html").string()));
  ASSERT_TRUE(std::filesystem::exists(File("e.html")));
  EXPECT_EQ(std::filesystem::file_size(File("e.html")), 0u);
  // Settings whose owner is the form rather than a grid: Save does nothing, not even create the
  // file.
  TqvExportOptions Loose(Form);
  Loose.Save(Utf8ToString(File("none.txt").string()));
  EXPECT_FALSE(std::filesystem::exists(File("none.txt")));
}

TEST_F(ExportDriver, SelectedRowsOnlyInListOrder) {
  Options()->SetOptions(Options()->Options() +
                        TqvExportSaveOptions{TqvExportSaveOption::SaveSelectedOnly, TqvExportSaveOption::ShowRecordNo});
  Options()->SetExportType(TqvGridExportType::qvgetHTML);
  // With nothing selected, HTML writes a "No Records Selected" notice while text writes only its
  // title line.
  EXPECT_NE(U8(Options()->ExportToString()).find("No Records Selected"), std::string::npos);
  Options()->SetExportType(TqvGridExportType::qvgetTxt);
  // ShowRecordNo adds the "#" column to the title line.
  EXPECT_EQ(Options()->ExportToString(), u"\"#\",\"ID\",\"Name\"\r\n");
  // Record 6 is selected before record 2, yet the output below lists 2 first.
  for (int R : {6, 2}) {
    Data->SetRecNo(R);
    Grid->SelectedRows()->SetCurrentRowSelected(true);
  }
  // The cursor moves to 9 so the check after the export shows the position is put back.
  Data->SetRecNo(9);
  // The list keeps the data set's order; the record numbers count the exported rows.
  EXPECT_EQ(Options()->ExportToString(), u"\"#\",\"ID\",\"Name\"\r\n\"1\",\"2\",\"x,y\"\r\n\"2\",\"6\",\"007\"\r\n");
  EXPECT_EQ(Data->RecNo(), 9);
}

// Memo, picture and blob columns are left out; each format still writes its frame per row.
class ExportFrames : public ExportFixture {};

// Uses the plain fixture and builds its own grid of three column kinds that are not exported.
TEST_F(ExportFrames, WithNoExportedColumnsOnlyTheRowFramesAreWritten) {
  struct TCase {
    TqvGridExportType Type;
    const char* Row;  // what marks one row
    int Count;
  };
  const TCase Cases[] = {{TqvGridExportType::qvgetTxt, "\r\n", 3},  // the title line and two rows
                         {TqvGridExportType::qvgetHTML, "<TR VALIGN=\"TOP\"", 2},
                         {TqvGridExportType::qvgetXML, "\r\n<Row ss:AutoFitHeight=\"0\">\r\n   </Row>", 2},
                         {TqvGridExportType::qvgetSYLK, "\r\nC;K", 3}};  // "#" and the two record numbers
  // Two records that have only a memo value; the picture and blob fields stay empty.
  MakeGrid({{u"M", ftMemo}, {u"P", ftGraphic}, {u"B", ftBlob}}, {{Variant(u"m1")}, {Variant(u"m2")}});
  Options()->SetOptions(TqvExportOptions::DefaultOptions() + TqvExportSaveOptions{TqvExportSaveOption::ShowRecordNo});
  for (const TCase& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Type));
    Options()->SetExportType(C.Type);
    const std::string Out = U8(Options()->ExportToString());
    int N = 0;
    // Counts occurrences of the row marker, resuming the search one character past each hit.
    for (size_t At = Out.find(C.Row); At != std::string::npos; At = Out.find(C.Row, At + 1)) ++N;
    EXPECT_EQ(N, C.Count) << Out;
    // The memo text "m1" appears in no format.
    EXPECT_EQ(Out.find("m1"), std::string::npos);
  }
}

// Stands in for the platform clipboard service, keeping whatever is set in its Text field so the
// test can read it.
class TFakeClipboard : public TInterfacedObject, public IFMXClipboardService {
 public:
  String Text;
  String GetClipboard() override { return Text; }
  void SetClipboard(const String& Value) override { Text = Value; }
};

TEST_F(ExportDriver, ClipboardGetsTheTextAndNoFileIsMade) {
  TPlatformServicesScope Scope;
  // Registering the fake as the clipboard service routes the export's clipboard text into
  // Fake->Text.
  auto* Fake = Create<TFakeClipboard>();
  TPlatformServices::Current().SetPlatformService(IFMXClipboardService::IID, IPtr<IInterface>(Fake));
  Options()->SetOptions(Options()->Options() + TqvExportSaveOptions{TqvExportSaveOption::Clipboard});
  // With the Clipboard option, the file name passed in is not used to create a file.
  Grid->ExportText(Utf8ToString(File("clip.txt").string()));
  EXPECT_FALSE(std::filesystem::exists(File("clip.txt")));
  // The 25 characters are "ID","Name" (11), CRLF (2), "1" and a comma (4), the field "a""b" (6)
  // with the value's quote doubled, and CRLF (2).
  EXPECT_EQ(Fake->Text.substr(0, 25), u"\"ID\",\"Name\"\r\n\"1\",\"a\"\"b\"\r\n");
  // ClipboardGetText reads through the registered service, so it returns the fake's text.
  EXPECT_EQ(ClipboardGetText(), Fake->Text);
}

// Each encoding's byte-order mark, and Python's codec of that encoding reads every text back.
TEST_F(ExportDriver, EncodingsReadBackByPythonsCodecs) {
  // Codec is the Python codec name handed to the checker; Bom is the byte-order mark the file must
  // start with, empty where none is written.
  struct TCase {
    TqvGridExportEnocodingType Encoding;
    const char* Codec;
    std::string Bom;
  };
  const TCase Cases[] = {{TqvGridExportEnocodingType::qvetDefault, "utf-8", ""},
                         {TqvGridExportEnocodingType::qvetASCII, "ascii", ""},
                         {TqvGridExportEnocodingType::qvetBigEndianUnicode, "utf-16", "\xFE\xFF"},
                         {TqvGridExportEnocodingType::qvetUTF7, "utf-7", ""},
                         {TqvGridExportEnocodingType::qvetUTF8, "utf-8-sig", "\xEF\xBB\xBF"},
                         {TqvGridExportEnocodingType::qvetUnicode, "utf-16", "\xFF\xFE"}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Codec);
    // Expected rows: the title line, then the record number and text of each hostile text in
    // order.
    std::vector<std::vector<String>> Want{{u"ID", u"Name"}};
    int N = 0;
    for (const String& T : HostileTexts()) {
      const bool Ascii = C.Encoding == TqvGridExportEnocodingType::qvetASCII;
      Want.push_back({IntToStr(++N), Ascii && T[0] > 0x7F ? String(u"??") : T});
    }
    WriteFile(File("want.json"), Json(Want));
    Options()->SetEncoding(C.Encoding);
    Grid->ExportText(Utf8ToString(File("t.csv").string()));
    const std::string Bytes = ReadFile(File("t.csv"));
    // For an empty mark this compares two empty strings, so the next check looks at the first byte
    // of the mark-less forms other than UTF-7.
    EXPECT_EQ(Bytes.substr(0, C.Bom.size()), C.Bom);
    if (C.Bom.empty() && C.Encoding != TqvGridExportEnocodingType::qvetUTF7) {
      EXPECT_EQ(Bytes[0], '"');
    }
    // Runs read_csv.py on the file with the codec, the delimiter "," and the expected rows; the
    // test wants exactly "OK\n" as its output.
    EXPECT_EQ(Shell(Python() + " " + (TestDir / "read_csv.py").string() + " " + File("t.csv").string() + " " + C.Codec +
                    " , " + File("want.json").string()),
              "OK\n");
  }
}

}  // namespace
