// The data grid in the demo: an in-memory data set of products shown through a data-set bind
// source, its current record moved down with the keys, one column with a display format and one
// cell coloured by a custom-draw handler; the form is painted to datagrid.png.
#include <filesystem>
#include <iostream>

#include "DemoCaption.h"
#include "DemoRegistry.h"
#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"

using namespace fmx;

namespace {

bool RenderDataGridDemo(const std::filesystem::path& OutDir) {
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 520, 330);
  demo::AddCaption(Form, u"Data grid: products, third record current");

  auto* Data = Create<TMemDataSet>(Form);
  Data->FieldDefs()->Add(u"ID", ftInteger);
  Data->FieldDefs()->Add(u"Product", ftString, 24);
  Data->FieldDefs()->Add(u"Price", ftFloat);
  Data->FieldDefs()->Add(u"InStock", ftBoolean);
  Data->CreateDataSet();
  const char16_t* Names[] = {u"Apples",  u"Bread",  u"Cheese",  u"Dates",  u"Eggs",    u"Flour",
                             u"Grapes",  u"Honey",  u"Ice tea", u"Jam",    u"Kiwis",   u"Lemons",
                             u"Mangoes", u"Nutmeg", u"Olives",  u"Pepper", u"Quinces", u"Rice"};
  int Id = 1;
  for (const char16_t* N : Names) {
    Data->AppendRecord({Variant(Id), Variant(String(N)), Variant(0.75 * Id + 0.5), Variant(Id % 3 != 0)});
    ++Id;
  }
  Data->First();
  Data->FieldByName(u"Product")->SetDisplayLabel(u"Product name");
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Data);

  auto* Grid = Create<qv::TqvDataGrid>(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(16, 56, 488, 258);
  Grid->SetDataSource(Source);
  Grid->ApplyStyleLookup();
  if (auto* Price = Grid->ColumnByName(u"Price")) {
    Price->SetDisplayFormat(u"#,##0.00");
    Price->SetWidth(90);
  }
  // Products out of stock show in a light red.
  Grid->OnCustomDrawCell = [Data](TObject*, qv::TqvGridColumn* Column, int32_t, qv::TqvCustomDrawAttributes* A) {
    if (!Data->FieldByName(u"InStock")->AsBoolean()) A->BackColor = 0xFFFBE3E3;
  };
  Grid->SetFocus();
  Word Key = vkDown;
  Char Ch = 0;
  for (int I = 0; I < 2; ++I) {
    Key = vkDown;
    Grid->KeyDown(Key, Ch, {});
  }

  TBitmap Picture;
  Form->PaintTo(&Picture);
  std::filesystem::path Out = OutDir / "datagrid.png";
  Picture.SaveToFile(S(Out.string()));
  const int Rec = Data->RecNo();
  std::cout << "rendered the data grid -> " << Out.string() << " (record " << Rec << " of " << Data->RecordCount()
            << ")\n";
  Form->Free();
  return Rec == 3;
}

}  // namespace

QV_DEMO_SCENE("datagrid", RenderDataGridDemo);
