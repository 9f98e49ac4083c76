// Fixture of the filter dialog tests: in-memory data sets of hostile names and of typed values,
// a dialog on them, and the records a filter leaves visible.
#pragma once

#include <gtest/gtest.h>

#include "platform/data/MemDataSet.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"
#include "search/qvFltDlg.h"

namespace fltdlgtest {

using namespace fmx;
using namespace qv;

// Converts to UTF-8 so gtest can compare with narrow literals and print the value readably in
// failures and traces.
inline std::string U8(const String& S) { return StringToUtf8(S); }

// A data set with the two texts a query data set publishes.
class TSqlMemDataSet : public TMemDataSet {
  QV_CLASS(TSqlMemDataSet, TMemDataSet)
  explicit TSqlMemDataSet(TComponent* AOwner) : TMemDataSet(AOwner) {}
  // The text ends in a semicolon; the server-filter test expects a query rewrite to drop it inside
  // the subquery and to give this exact text back after clearing.
  String SQL = u"select * from t;";
  // Starts empty; the server-filter test checks that the dialog writes its SQL condition here when
  // ServerFilterProperty names it, and empties it again on switching to a query rewrite.
  String FilterSQL;
};

// The texts the hostile data set holds in "Name" (ID = position + 1; ID 14 holds null).
inline String LongName() { return String(9999, u'z') + u"%"; }
// The order fixes the IDs used by every test: "star*" is ID 7, "starfish" ID 8, the long name ID
// 13, and the "<null>" marker at index 13 becomes a real null for ID 14, never the text itself.
inline std::vector<String> HostileNames() {
  return {u"x' OR '1'='1", u"plain x", u"50%",    u"500",     u"a_b",     u"axb",    u"star*",  u"starfish",
          u"&amp & co",    u"  blank", u"\\back", u"O'Brien", LongName(), u"<null>", u"%_*'\\", u"été [1]"};
}

// The text comparison a condition stands for, written plainly.
inline bool TextMatch(const String& Field, const String& Value, bool Anywhere, bool Exact, bool CaseSensitive) {
  // Without case sensitivity both sides are upper-cased, so "o'b" and "O'Brien" compare as "O'B"
  // and "O'BRIEN".
  String F = CaseSensitive ? Field : AnsiUpperCase(Field);
  String V = CaseSensitive ? Value : AnsiUpperCase(Value);
  // Exact is checked first, so it wins over Anywhere.
  if (Exact) return F == V;
  if (Anywhere) return F.find(V) != String::npos;
  // rfind from position 0 can only match at the start, so this is a prefix test: "star" passes
  // "starfish" but "fish" does not; an empty Value passes every text.
  return F.rfind(V, 0) == 0;
}

class FltDlgFixture : public ::testing::Test {
 protected:
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;
  TSqlMemDataSet* Sql = nullptr;
  TDataSource* Src = nullptr;
  TqvFilterDialog* Dlg = nullptr;

  // Dlg is created without an owner in Finish, so it is freed on its own, and first, while the
  // source and data set held by Owner still exist; both stay null if no Make method ran.
  void TearDown() override {
    if (Dlg) Dlg->Free();
    if (Owner) Owner->Free();
  }

  // Shared tail of the Make methods: it needs Owner and DS already set, moves to the first record,
  // then wires a data source and the dialog to DS.
  void Finish() {
    DS->First();
    Src = Create<TDataSource>(Owner);
    Src->SetDataSet(DS);
    Dlg = Create<TqvFilterDialog>(nullptr);
    Dlg->SetDataSource(Src);
  }

  void MakeHostile() {
    Owner = Create<TComponent>(nullptr);
    DS = Create<TMemDataSet>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftString, 20000);
    DS->CreateDataSet();
    int Id = 1;
    for (const String& N : HostileNames()) {
      // The marker is stored as a Variant null, so the record has no value at all.
      if (N == u"<null>") DS->AppendRecord({Id++, Variant::Null()});
      else DS->AppendRecord({Id++, N});
    }
    Finish();
  }

  void MakeTyped() {
    Owner = Create<TComponent>(nullptr);
    DS = Create<TMemDataSet>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Qty", ftInteger);
    DS->FieldDefs()->Add(u"Big", ftLargeint);
    DS->FieldDefs()->Add(u"Price", ftFloat);
    DS->FieldDefs()->Add(u"Ratio", ftSingle);
    DS->FieldDefs()->Add(u"Born", ftDate);
    DS->FieldDefs()->Add(u"Active", ftBoolean);
    DS->CreateDataSet();
    // Each row probes a conversion: 3000000001 exceeds a 32-bit int, 9007199254740993 is 2^53 + 1
    // which no double holds exactly, 0.1 and 1.1f have no exact binary form, and 2/29 is a leap
    // day.
    struct R {
      int Qty;
      int64_t Big;
      double Price;
      float Ratio;
      const char16_t* Born;
      bool Active;
    } Rows[] = {{1, 3000000001LL, 1234567.89, 1.5f, u"1/31/2024", true},
                {7, 9007199254740993LL, 0.1, 2.5f, u"2/29/2024", false},
                {-5, 5, 3, 1.1f, nullptr, true}};
    int Id = 1;
    for (const R& Row : Rows) {
      DS->Append();
      DS->FieldByName(u"ID")->SetAsInteger(Id++);
      DS->FieldByName(u"Qty")->SetAsInteger(Row.Qty);
      DS->FieldByName(u"Big")->SetAsLargeInt(Row.Big);
      DS->FieldByName(u"Price")->SetAsFloat(Row.Price);
      DS->FieldByName(u"Ratio")->SetAsFloat(Row.Ratio);
      // The third row has no date, so its Born stays null.
      if (Row.Born) DS->FieldByName(u"Born")->SetAsDateTime(StrToDate(Row.Born));
      DS->FieldByName(u"Active")->SetAsBoolean(Row.Active);
      DS->Post();
    }
    Finish();
  }

  void MakeSqlDataSet() {
    Owner = Create<TComponent>(nullptr);
    Sql = Create<TSqlMemDataSet>(Owner);
    // DS aliases Sql so Finish and VisibleIds work unchanged while tests still reach SQL and
    // FilterSQL through Sql.
    DS = Sql;
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftString, 40);
    DS->CreateDataSet();
    DS->AppendRecord({1, u"x"});
    Finish();
  }

  // The IDs of the visible records, in order; the current record stays where it was.
  std::vector<int> VisibleIds(bool KeepPlace = true) {
    std::vector<int> Ids;
    // An empty data set has no current record, so no bookmark is taken.
    TBookmark B = KeepPlace && !DS->IsEmpty() ? DS->GetBookmark() : TBookmark();
    // Only the records the filter lets through are reached, which is what the tests compare; the
    // walk moves the cursor, hence the bookmark.
    for (DS->First(); !DS->Eof(); DS->Next()) Ids.push_back(DS->FieldByName(u"ID")->AsInteger());
    // When the bookmark is not valid, the cursor is left past the last record.
    if (!B.empty() && DS->BookmarkValid(B)) DS->GotoBookmark(B);
    return Ids;
  }

  // The IDs of the hostile records whose Name passes Pred.
  template <class F>
  std::vector<int> Expected(F Pred) {
    std::vector<int> Ids;
    int Id = 1;
    for (const String& N : HostileNames()) {
      // The marker becomes a null Variant as in MakeHostile, so Pred sees what the data set holds
      // and IDs line up by position.
      Variant V = N == u"<null>" ? Variant::Null() : Variant(N);
      if (Pred(V)) Ids.push_back(Id);
      ++Id;
    }
    return Ids;
  }

  static std::vector<int> AllIdsBut(int Id) {
    std::vector<int> Ids;
    for (int I = 1; I <= static_cast<int>(HostileNames().size()); ++I)
      if (I != Id) Ids.push_back(I);
    return Ids;
  }
  // No record has ID 0, so this yields every ID from 1 to 16.
  static std::vector<int> AllIds() { return AllIdsBut(0); }
};

}  // namespace fltdlgtest
