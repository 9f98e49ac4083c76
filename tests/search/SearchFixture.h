// Fixture of the search tests: an in-memory data set of people behind a bind source, and the
// names a filter leaves visible.
#pragma once

#include <gtest/gtest.h>

#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "search/qvFltDlg.h"

namespace searchtest {

using namespace fmx;
using namespace qv;

inline std::string U8(const String& S) { return StringToUtf8(S); }

class SearchFixture : public ::testing::Test {
 protected:
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;
  TBindSourceDB* Source = nullptr;

  void TearDown() override {
    if (Owner) Owner->Free();
  }

  // ID, Name, City, Qty, Price: Martin, Marta, Omar, O'Brien, "50% off", "a_b", a null name,
  // "Tom & Jerry".
  void MakePeople() {
    Owner = Create<TComponent>(nullptr);
    DS = Create<TMemDataSet>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftString, 20000);
    DS->FieldDefs()->Add(u"City", ftString, 30);
    DS->FieldDefs()->Add(u"Qty", ftInteger);
    DS->FieldDefs()->Add(u"Price", ftFloat);
    DS->CreateDataSet();
    DS->AppendRecord({1, u"Martin", u"Paris", 7, 1234567.89});
    DS->AppendRecord({2, u"Marta", u"Berlin", 70, 0.5});
    DS->AppendRecord({3, u"Omar", u"Paris", 17, 7.0});
    DS->AppendRecord({4, u"O'Brien", u"Paris", 3, 2.5});
    DS->AppendRecord({5, u"50% off", u"Rome", 50, 3000000001.0});
    DS->AppendRecord({6, u"a_b", u"Rome", 6, 1.5});
    DS->AppendRecord({7, Variant::Null(), u"Rome", 0, 0.0});
    DS->AppendRecord({8, u"Tom & Jerry", u"Berlin", 8, 8.5});
    DS->First();
    Source = Create<TBindSourceDB>(Owner);
    Source->SetDataSet(DS);
  }

  // The names of the visible records in order ("<null>" for null); the current record stays.
  std::vector<std::string> VisibleNames() {
    std::vector<std::string> Names;
    TBookmark B = DS->IsEmpty() ? TBookmark() : DS->GetBookmark();
    for (DS->First(); !DS->Eof(); DS->Next()) {
      TField* F = DS->FieldByName(u"Name");
      Names.push_back(F->IsNull() ? "<null>" : U8(F->AsString()));
    }
    if (!B.empty() && DS->BookmarkValid(B)) DS->GotoBookmark(B);
    return Names;
  }
  int CurrentId() { return DS->FieldByName(u"ID")->AsInteger(); }
};

}  // namespace searchtest
