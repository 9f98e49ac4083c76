// The layout grid in the demo: a form with two layout grids over an in-memory data set of 20
// fruits. The left grid shows one record per row with the record indicator and alternating
// rows; the right one shows two columns of three records. Each record panel holds an edit and a
// label bound to the data set, and the right one also a lookup combo edit that shows the name of
// each fruit's country of origin (its key is in the fruit's record); the live panel sits on the
// current record (record 6), every other cell is painted from the cached images of cloned
// controls.
#include <filesystem>
#include <iostream>

#include "DemoRegistry.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "platform/bind/BindUnit.h"
#include "platform/data/MemDataSet.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;

namespace {

const char* const Fruits[] = {"Apple", "Apricot", "Banana", "Blueberry", "Cherry", "Coconut", "Date",
                              "Fig",   "Grape",   "Guava",  "Kiwi",      "Lemon",  "Lime",    "Mango",
                              "Melon", "Orange",  "Papaya", "Peach",     "Pear",   "Plum"};

TText* AddText(TFmxObject* Parent, const String& Text, float Size, TAlphaColor Color) {
  auto* T = Create<TText>(Parent);
  T->SetParent(Parent);
  T->SetAlign(TAlignLayout::Client);
  T->Margins()->SetLeft(12);
  T->SetText(Text);
  T->Font()->SetSize(Size);
  T->SetColor(Color);
  T->TextSettings()->SetHorzAlign(TTextAlign::Leading);
  return T;
}

// A grid at R whose panel holds an edit bound to Name and a label bound to Price; with Origins,
// also a lookup combo edit bound to OriginID that shows the origin's name.
qv::TqvLayoutGrid* AddGrid(TForm* Form, TBindingsList* Bindings, TBindSourceDB* Source, const TRectF& R, int Cols,
                           int Rows, TBindSourceDB* Origins = nullptr) {
  auto* G = Create<qv::TqvLayoutGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  G->SetColCount(Cols);
  G->SetRowCount(Rows);
  G->SetOptions(G->Options() + qv::cgoAlternatingRow);
  auto* Name = Create<TEdit>(Form);
  Name->SetParent(G->RecordPanel());
  Name->SetBounds(8, 8, Cols > 1 ? 110 : 160, 24);
  auto* Price = Create<TLabel>(Form);
  Price->SetParent(G->RecordPanel());
  Price->SetBounds(8, 38, 110, 20);
  auto* L = Create<TLinkControlToField>(Bindings);
  L->SetDataSource(Source);
  L->SetFieldName(u"Name");
  L->SetControl(Name);
  L->SetActive(true);
  auto* P = Create<TLinkPropertyToField>(Bindings);
  P->SetDataSource(Source);
  P->SetFieldName(u"Price");
  P->SetComponent(Price);
  P->SetComponentProperty(u"Text");
  P->SetActive(true);
  if (Origins) {
    auto* Origin = Create<qv::TqvLookupComboEdit>(Form);
    Origin->SetParent(G->RecordPanel());
    Origin->SetBounds(8, 62, 120, 24);
    Origin->SetLookupField(u"ID");
    Origin->SetLookupSource(Origins);
    auto* O = Create<TLinkPropertyToField>(Bindings);
    O->SetDataSource(Source);
    O->SetFieldName(u"OriginID");
    O->SetComponent(Origin);
    O->SetComponentProperty(u"LookupValue");
    O->SetActive(true);
  }
  G->ApplyStyleLookup();
  G->SetBindSource(Source);
  return G;
}

// The form at the given scene scale, painted to Out; true when both grids show the current
// record on screen.
bool RenderAt(float Scale, const std::filesystem::path& Out) {
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 620, 420);
  Form->SetSceneScale(Scale);
  auto* Header = Create<TRectangle>(Form);
  Header->SetParent(Form);
  Header->SetAlign(TAlignLayout::Top);
  Header->SetHeight(48);
  Header->Fill()->SetColor(TAlphaColors::Steelblue);
  Header->Stroke()->SetKind(TBrushKind::None);
  AddText(Header, u"Layout grid: one designed panel per record", 16, TAlphaColors::White);

  auto* Data = Create<TMemDataSet>(Form);
  Data->FieldDefs()->Add(u"Name", ftString, 20);
  Data->FieldDefs()->Add(u"Price", ftString, 20);
  Data->FieldDefs()->Add(u"OriginID", ftString, 4);
  Data->CreateDataSet();
  int Cents = 120;
  int Origin = 0;
  for (const char* F : Fruits) {
    Data->AppendRecord({Variant(S(F)),
                        Variant(S("$" + std::to_string(Cents / 100) + "." + std::to_string(Cents % 100 / 10) +
                                  std::to_string(Cents % 10))),
                        Variant(IntToStr(Origin % 5 + 1))});
    Cents += 35;
    Origin += 3;
  }
  Data->First();
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Data);
  auto* Bindings = Create<TBindingsList>(Form);
  auto* Countries = Create<TMemDataSet>(Form);
  Countries->FieldDefs()->Add(u"Country", ftString, 20);
  Countries->FieldDefs()->Add(u"ID", ftString, 4);
  Countries->CreateDataSet();
  int Id = 1;
  for (const char16_t* C : {u"Spain", u"Brazil", u"India", u"Italy", u"Chile"})
    Countries->AppendRecord({Variant(String(C)), Variant(IntToStr(Id++))});
  Countries->First();
  auto* Origins = Create<TBindSourceDB>(Form);
  Origins->SetDataSet(Countries);

  qv::TqvLayoutGrid* Single = AddGrid(Form, Bindings, Source, TRectF(16, 64, 296, 404), 1, 5);
  qv::TqvLayoutGrid* Multi = AddGrid(Form, Bindings, Source, TRectF(312, 64, 604, 404), 2, 3, Origins);
  Data->MoveBy(5);  // record 6, Coconut

  TBitmap Picture;
  Form->PaintTo(&Picture);
  Picture.SaveToFile(S(Out.string()));
  std::cout << "rendered the layout grid at scale " << Scale << " -> " << Out.string() << " (current record "
            << Data->RecNo() << ", cells " << Single->RelativeActiveRow() << " and " << Multi->RelativeActiveRow()
            << ")\n";
  bool Ok = Single->RelativeActiveRow() >= 0 && Multi->RelativeActiveRow() >= 0;
  Form->Free();
  return Ok;
}

bool RenderLayoutGridDemo(const std::filesystem::path& OutDir) {
  InitializeUnit(Unit_Bind());
  InitializeUnit(qv::Unit_qvLayoutGrid());
  bool Ok = RenderAt(1, OutDir / "layoutgrid.png");
  return RenderAt(2, OutDir / "layoutgrid@2x.png") && Ok;
}

}  // namespace

QV_DEMO_SCENE("layoutgrid", RenderLayoutGridDemo);
