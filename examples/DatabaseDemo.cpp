// The database in the demo: an SQLite file of 1,000 customers in the output folder (made on the
// first run, reused after), read by a query data set; edits bound to its fields through a bind
// source show the current customer, and a list shows the query's record window around it.
#include <filesystem>
#include <iostream>

#include "DemoRegistry.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "platform/data/FDDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;

namespace {

// Creates the customers table with 1,000 rows unless the file holds it already.
void EnsureCustomers(TFDConnection* Conn) {
  // If sqlite_master already lists Customers, the file is reused and nothing is inserted, so rows
  // from an earlier run stay as they were.
  if (Conn->ExecSQLScalar(u"SELECT count(*) FROM sqlite_master WHERE name = 'Customers'").AsInteger() > 0) return;
  // Names come from (I*7)%16 and (I*11)%16. Example: I=1 gives First[7] and Last[11], "Hugo Aas".
  static const char16_t* First[] = {u"Anna",   u"Bjorn", u"Carla", u"David", u"Eva",  u"Frode", u"Greta", u"Hugo",
                                    u"Ingrid", u"Jonas", u"Kari",  u"Lars",  u"Mona", u"Nils",  u"Olga",  u"Per"};
  static const char16_t* Last[] = {u"Berg", u"Dahl",   u"Eide", u"Foss", u"Haug",  u"Lie",  u"Moen", u"Nilsen",
                                   u"Roed", u"Strand", u"Vik",  u"Aas",  u"Bakke", u"Holm", u"Lund", u"Sand"};
  static const char16_t* Cities[] = {u"Oslo", u"Bergen", u"Trondheim", u"Stavanger", u"Tromso", u"Bodo", u"Molde"};
  Conn->ExecSQL(
      u"CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name VARCHAR(40) NOT NULL, City VARCHAR(30), "
      u"Balance REAL, Since DATE)");
  // All 1,000 inserts run in one transaction and are committed together.
  Conn->StartTransaction();
  for (int I = 1; I <= 1000; ++I) {
    String Name = String(First[(I * 7) % 16]) + u" " + Last[(I * 11) % 16];
    // The balance is (I*7919)%100000/100, between 0 and 999.99; I=1 gives 79.19. Since is
    // 2015-01-01 plus (I*37)%3650 days, and the city is Cities[I%7]; I=1 gives 37 days and Bergen.
    double Balance = static_cast<double>((I * 7919) % 100000) / 100.0;
    TDateTime Since = EncodeDate(2015, 1, 1) + (I * 37) % 3650;
    // The date is passed as SQL date text made by DateTimeToSQLText.
    Conn->ExecSQL(u"INSERT INTO Customers VALUES (?, ?, ?, ?, ?)",
                  {I, Name, String(Cities[I % 7]), Balance, DateTimeToSQLText(Since, ftDate)});
  }
  Conn->Commit();
}

TText* AddText(TFmxObject* Parent, const String& Text, float X, float Y, float W, float Size, TAlphaColor Color) {
  auto* T = Create<TText>(Parent);
  T->SetParent(Parent);
  // The text height follows the font: size 13 gives 23.
  T->SetBounds(X, Y, W, Size + 10);
  T->SetText(Text);
  T->Font()->SetSize(Size);
  T->SetColor(Color);
  T->TextSettings()->SetHorzAlign(TTextAlign::Leading);
  return T;
}

// An edit bound to Field of Source, with a caption on its left.
TEdit* AddBoundEdit(TForm* Form, TBindSourceDB* Source, const String& Caption, const String& Field, float Y) {
  AddText(Form, Caption, 20, Y + 4, 90, 13, 0xFF404850);
  auto* E = Create<TEdit>(Form);
  E->SetParent(Form);
  E->SetBounds(110, Y, 230, 28);
  // The link is given source, field and control before SetActive(true) turns it on.
  auto* L = Create<TLinkControlToField>(Form);
  L->SetDataSource(Source);
  L->SetFieldName(Field);
  L->SetControl(E);
  L->SetActive(true);
  return E;
}

bool RenderDatabaseDemo(const std::filesystem::path& OutDir) {
  std::filesystem::path File = OutDir / "customers.db";
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 360, 520);
  auto* Conn = Create<TFDConnection>(Form);
  // The database lives in OutDir and is filled by EnsureCustomers before any query opens on it.
  Conn->SetDatabase(S(File.string()));
  EnsureCustomers(Conn);

  auto* Query = Create<TFDQuery>(Form);
  Query->SetConnection(Conn);
  Query->SQL()->SetText(
      u"SELECT ID, Name, City, Balance, Since FROM Customers WHERE Balance >= :MinBalance ORDER BY ID");
  // Every balance is at least 0, so a minimum of 0 lets all 1,000 rows through.
  Query->ParamByName(u"MinBalance")->SetAsFloat(0);
  Query->Open();
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Query);

  auto* Header = Create<TRectangle>(Form);
  Header->SetParent(Form);
  Header->SetAlign(TAlignLayout::Top);
  Header->SetHeight(48);
  Header->Fill()->SetColor(TAlphaColors::Steelblue);
  Header->Stroke()->SetKind(TBrushKind::None);
  AddText(Header, u"Customers: an SQLite file", 12, 12, 330, 16, TAlphaColors::White);

  AddBoundEdit(Form, Source, u"Name", u"Name", 64);
  AddBoundEdit(Form, Source, u"City", u"City", 100);
  AddBoundEdit(Form, Source, u"Balance", u"Balance", 136);
  AddBoundEdit(Form, Source, u"Since", u"Since", 172);
  // The query moves: Locate reads only the rows up to the one it finds.
  Query->Locate(u"ID", 42, {});
  auto* Position = Create<TLabel>(Form);
  Position->SetParent(Form);
  Position->SetBounds(20, 210, 320, 22);
  // FetchedCount is read right after Locate and before RecordCount is asked for.
  String Read = IntToStr(Query->FetchedCount());
  Position->SetText(u"Customer " + Query->FieldByName(u"ID")->AsString() + u": " + Read + u" of " +
                    IntToStr(Query->RecordCount()) + u" rows read to find it");

  // The records around the current one, as the query's window holds them.
  auto* List = Create<TRectangle>(Form);
  List->SetParent(Form);
  List->SetBounds(20, 240, 320, 260);
  List->Fill()->SetColor(TAlphaColors::White);
  List->Stroke()->SetColor(0xFFD0D8E0);
  // The bookmark lets the list walk return to customer 42 afterwards.
  TBookmark Here = Query->GetBookmark();
  // From ID 42 this steps back to ID 38. Ten rows then cover IDs 38 to 47, with the current
  // customer at Row 4.
  Query->MoveBy(-4);
  for (int Row = 0; Row < 10 && !Query->Eof(); ++Row, Query->Next()) {
    bool Current = Query->FieldByName(u"ID")->AsInteger() == 42;
    if (Current) {
      auto* Mark = Create<TRectangle>(List);
      Mark->SetParent(List);
      // Rows are 25 pixels apart; the highlight starts at y 4 and the texts at y 6.
      Mark->SetBounds(1, 4 + Row * 25.0f, 318, 25);
      Mark->Fill()->SetColor(0xFFEAF2FB);
      Mark->Stroke()->SetKind(TBrushKind::None);
    }
    String Line = Query->FieldByName(u"ID")->AsString() + u"  " + Query->FieldByName(u"Name")->AsString();
    AddText(List, Line, 10, 6 + Row * 25.0f, 200, 12, 0xFF202830);
    AddText(List, Query->FieldByName(u"City")->AsString(), 220, 6 + Row * 25.0f, 95, 12, 0xFF606870);
  }
  // Returning to customer 42 before painting makes the bound edits show that customer.
  Query->GotoBookmark(Here);

  TBitmap Picture;
  Form->PaintTo(&Picture);
  std::filesystem::path Out = OutDir / "database.png";
  Picture.SaveToFile(S(Out.string()));
  int Count = Query->RecordCount();
  std::cout << "rendered the customers database -> " << Out.string() << " (" << Count << " customers in "
            << File.string() << ")\n";
  Form->Free();
  // Succeeds only if the query returned exactly 1,000 customers.
  return Count == 1000;
}

}  // namespace

QV_DEMO_SCENE("database", RenderDatabaseDemo);
