// The search box in the demo: a search box above a data grid of products, both on one data-set
// bind source. In the first scene the user types "an" and the grid keeps the products whose
// name or origin contains it (searchbox_filter.png); in the second the box locates as the user
// types "ma", the grid's current record moves to the first product starting so, and the rest of
// its name shows as a hint behind the typed letters (searchbox_locate.png).
#include <filesystem>
#include <iostream>

#include "DemoRegistry.h"
#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "search/qvSearchBox.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"

using namespace fmx;

namespace {

struct TScene {
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  qv::TqvSearchBox* Box = nullptr;
  qv::TqvDataGrid* Grid = nullptr;
};

TScene BuildScene(const String& Title) {
  TScene S;
  S.Form = Create<TForm>(nullptr);
  S.Form->SetBounds(0, 0, 480, 360);
  auto* Header = Create<TRectangle>(S.Form);
  Header->SetParent(S.Form);
  Header->SetAlign(TAlignLayout::Top);
  Header->SetHeight(44);
  Header->Fill()->SetColor(TAlphaColors::Steelblue);
  Header->Stroke()->SetKind(TBrushKind::None);
  auto* Caption = Create<TText>(S.Form);
  Caption->SetParent(Header);
  Caption->SetAlign(TAlignLayout::Client);
  Caption->Margins()->SetLeft(12);
  Caption->SetText(Title);
  Caption->Font()->SetSize(15);
  Caption->SetColor(TAlphaColors::White);
  Caption->TextSettings()->SetHorzAlign(TTextAlign::Leading);

  S.Data = Create<TMemDataSet>(S.Form);
  S.Data->FieldDefs()->Add(u"ID", ftInteger);
  S.Data->FieldDefs()->Add(u"Product", ftString, 24);
  S.Data->FieldDefs()->Add(u"Origin", ftString, 24);
  S.Data->FieldDefs()->Add(u"Price", ftFloat);
  S.Data->CreateDataSet();
  const std::pair<const char16_t*, const char16_t*> Rows[] = {
      {u"Apples", u"Norway"},    {u"Bananas", u"Ecuador"},     {u"Cherries", u"Turkey"},   {u"Dates", u"Iran"},
      {u"Figs", u"Greece"},      {u"Grapes", u"Italy"},        {u"Kiwis", u"New Zealand"}, {u"Lemons", u"Spain"},
      {u"Mangoes", u"India"},    {u"Maple syrup", u"Canada"},  {u"Oranges", u"Morocco"},   {u"Pears", u"Belgium"},
      {u"Quinces", u"Portugal"}, {u"Salt & pepper", u"France"}};
  int Id = 1;
  for (const auto& [Name, Origin] : Rows) {
    S.Data->AppendRecord({Variant(Id), Variant(String(Name)), Variant(String(Origin)), Variant(0.4 * Id + 0.9)});
    ++Id;
  }
  S.Data->First();
  auto* Source = Create<TBindSourceDB>(S.Form);
  Source->SetDataSet(S.Data);

  S.Box = Create<qv::TqvSearchBox>(S.Form);
  S.Box->SetParent(S.Form);
  S.Box->SetBounds(16, 56, 448, 28);
  S.Box->SetTextPrompt(u"Search products");
  S.Box->SetDataSource(Source);
  S.Box->SetSearchStyle(qv::sstSearchAsYouType);
  for (const char16_t* Field : {u"Product", u"Origin"}) {
    auto* F = Create<qv::TqvSearchBoxField>(S.Box);
    F->SetFieldName(Field);
    F->SetFilterMatchType(qv::sbfmtMatchAnywhere);
    S.Box->Fields()->Add(F);
  }
  S.Box->ApplyStyleLookup();

  S.Grid = Create<qv::TqvDataGrid>(S.Form);
  S.Grid->SetParent(S.Form);
  S.Grid->SetBounds(16, 96, 448, 248);
  S.Grid->SetDataSource(Source);
  S.Grid->ApplyStyleLookup();
  if (auto* Price = S.Grid->ColumnByName(u"Price")) {
    Price->SetDisplayFormat(u"#,##0.00");
    Price->SetWidth(80);
  }
  return S;
}

void TypeInto(qv::TqvSearchBox* Box, const String& Chars) {
  Box->SetFocus();
  for (Char C : Chars) {
    Word Key = 0;
    Char Ch = C;
    Box->KeyDown(Key, Ch, {});
  }
}

bool RenderFilterScene(const std::filesystem::path& OutDir) {
  TScene S = BuildScene(u"Search box: filter as you type \"an\"");
  TypeInto(S.Box, u"an");
  const int Visible = S.Data->RecordCount();
  TBitmap Picture;
  S.Form->PaintTo(&Picture);
  const std::filesystem::path Out = OutDir / "searchbox_filter.png";
  Picture.SaveToFile(fmx::S(Out.string()));
  std::cout << "rendered the search box filtering a data grid -> " << Out.string() << " (" << Visible
            << " products match)\n";
  S.Form->Free();
  // Bananas, Dates (Iran), Kiwis (New Zealand), Mangoes, Maple syrup (Canada), Oranges, Salt &
  // pepper (France).
  return Visible == 7;
}

bool RenderLocateScene(const std::filesystem::path& OutDir) {
  TScene S = BuildScene(u"Search box: locate \"ma\" with its hint");
  S.Box->SetSearchMethod(qv::sstUseLocate);
  TypeInto(S.Box, u"ma");
  const String Located = S.Data->FieldByName(u"Product")->AsString();
  TBitmap Picture;
  S.Form->PaintTo(&Picture);
  const std::filesystem::path Out = OutDir / "searchbox_locate.png";
  Picture.SaveToFile(fmx::S(Out.string()));
  std::cout << "rendered the search box in Locate mode -> " << Out.string() << " (at " << StringToUtf8(Located)
            << ", hint \"" << StringToUtf8(S.Box->TextPrompt()) << "\")\n";
  const bool Ok = Located == u"Mangoes" && S.Box->TextPrompt() == u"mangoes";
  S.Form->Free();
  return Ok;
}

}  // namespace

QV_DEMO_SCENE("searchbox_filter", RenderFilterScene);
QV_DEMO_SCENE("searchbox_locate", RenderLocateScene);
