// The export in the demo: the products grid written to the output folder as delimited text,
// fixed-width text, HTML, SYLK and spreadsheet XML, and the grid painted to export.png.
#include <filesystem>
#include <iostream>

#include "DemoCaption.h"
#include "DemoRegistry.h"
#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "export/qvExport.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"

using namespace fmx;

namespace {

// Builds a form with an eight-record products grid and writes each export file, then paints the
// form; false when any export threw, while the picture is still saved.
bool RenderExportDemo(const std::filesystem::path& OutDir) {
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 560, 300);
  demo::AddCaption(Form, u"Export: this grid as .csv .txt .html .slk .xml");

  auto* Data = Create<TMemDataSet>(Form);
  Data->FieldDefs()->Add(u"ID", ftInteger);
  Data->FieldDefs()->Add(u"Product", ftString, 40);
  Data->FieldDefs()->Add(u"Price", ftCurrency);
  Data->FieldDefs()->Add(u"Added", ftDate);
  Data->FieldDefs()->Add(u"InStock", ftBoolean);
  Data->CreateDataSet();
  // The names carry a quote, a semicolon, a comma, an ampersand and angle brackets, which the
  // delimited, HTML and XML writers must quote or escape.
  const char16_t* Names[] = {u"Apples",     u"Bread \"sourdough\"", u"Cheese; aged", u"Dates, dried",
                             u"Eggs & ham", u"Flour <fine>",        u"Grapes",       u"Honey"};
  int Id = 1;
  for (const char16_t* N : Names) {
    // Worked values: Id 1 gives price 1.25, date 2024-03-01 and in stock; Id 3 gives 2.75 and not
    // in stock, as do other multiples of 3 (only 3 and 6 here).
    Data->AppendRecord({Variant(Id), Variant(String(N)), Variant(0.75 * Id + 0.5),
                        Variant(EncodeDate(2024, 3, static_cast<Word>(Id))), Variant(Id % 3 != 0)});
    ++Id;
  }
  // Puts the cursor back on record 1 before the grid is bound.
  Data->First();
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Data);
  auto* Grid = Create<qv::TqvDataGrid>(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(16, 56, 528, 228);
  Grid->SetDataSource(Source);
  Grid->ApplyStyleLookup();
  if (auto* Product = Grid->ColumnByName(u"Product")) Product->SetWidth(150);

  qv::TqvExportOptions* O = Grid->ExportOptions();
  O->SetTitleName(u"Products");
  O->SetEncoding(qv::TqvGridExportEnocodingType::qvetUTF8);
  // Adds ShowRecordNo to the options already set instead of replacing them.
  O->SetOptions(O->Options() + qv::TqvExportSaveOptions{qv::TqvExportSaveOption::ShowRecordNo});
  bool Ok = true;
  // Each export runs under its own try, so a failure is logged, clears Ok, and the later formats
  // still run.
  auto Write = [&](const char* Name, auto&& Fn) {
    const std::filesystem::path P = OutDir / Name;
    try {
      Fn(S(P.string()));
      // file_size throws std::filesystem::filesystem_error when the file is missing, so an export
      // that wrote nothing is also caught as a failure.
      std::cout << "exported the products grid -> " << P.string() << " (" << std::filesystem::file_size(P)
                << " bytes)\n";
    } catch (const std::exception& E) {
      std::cout << "export to " << P.string() << " failed: " << E.what() << "\n";
      Ok = false;
    }
  };
  Write("export.csv", [&](const String& F) { Grid->ExportText(F); });
  // An empty delimiter gives the fixed-width .txt; the comma is set again afterwards for the
  // formats that follow.
  O->SetDelimiter(u"");
  Write("export.txt", [&](const String& F) { Grid->ExportText(F); });
  O->SetDelimiter(u",");
  Write("export.html", [&](const String& F) { Grid->ExportHtml(F); });
  Write("export.slk", [&](const String& F) { Grid->ExportSylk(F); });
  Write("export.xml", [&](const String& F) { Grid->ExportXml(F); });

  TBitmap Picture;
  Form->PaintTo(&Picture);
  const std::filesystem::path Png = OutDir / "export.png";
  Picture.SaveToFile(S(Png.string()));
  std::cout << "rendered the exported grid -> " << Png.string() << "\n";
  Form->Free();
  return Ok;
}

}  // namespace

// Registers this scene under "export"; the registry runs scenes in name order.
QV_DEMO_SCENE("export", RenderExportDemo);
