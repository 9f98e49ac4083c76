// The navigator controller moves and edits through its bind source, reports the source's
// changes, and lets go of a freed source.
#include <gtest/gtest.h>

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindNavigator.h"
#include "platform/data/MemDataSet.h"

using namespace fmx;

TEST(BindNavigator, MovesEditsAndReportsThroughItsSource) {
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* DS = Create<TMemDataSet>(Owner);
  DS->FieldDefs()->Add(u"ID", ftInteger);
  DS->CreateDataSet();
  for (int I = 1; I <= 3; ++I) DS->AppendRecord({I});
  DS->First();
  auto* Src = Create<TBindSourceDB>(Owner);
  Src->SetDataSet(DS);
  auto* Nav = Create<TBindNavigatorController>(Owner);
  EXPECT_TRUE(Nav->Bof() && Nav->Eof());
  Nav->Next();  // without a source: nothing
  int Data = 0, Editing = 0;
  Nav->OnDataChanged = [&](TObject*) { ++Data; };
  Nav->OnEditingChanged = [&](TObject*) { ++Editing; };
  Nav->SetDataSource(Src);
  EXPECT_TRUE(Nav->Active());
  Nav->Last();
  EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), 3);
  EXPECT_TRUE(Nav->Eof());
  Nav->Prior();
  EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), 2);
  EXPECT_GE(Data, 2);
  Nav->Edit();
  EXPECT_TRUE(Nav->Editing());
  DS->FieldByName(u"ID")->SetAsInteger(20);
  Nav->Post();
  EXPECT_FALSE(Nav->Editing());
  EXPECT_EQ(Editing, 2);
  EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), 20);
  Src->Free();
  EXPECT_EQ(Nav->DataSource(), nullptr);
  Nav->First();  // the freed source is not reached
  Owner->Free();
}
