// Shared fixture of the layout grid tests: a form on the manual clock, a grid that counts what it
// was asked to do, the test peer through which the tests reach the grid's fields, and an in-memory
// data set of a few records behind a bind source.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/data/MemDataSet.h"
#include "LayoutGridTestPeer.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

namespace layoutgridtest {

// The grid that counts full repaints, refreshes and link activations.
class TProbeGrid : public qv::TqvLayoutGrid {
  QV_CLASS(TProbeGrid, qv::TqvLayoutGrid)
  using TqvLayoutGrid::TqvLayoutGrid;

  int Invalidates = 0;
  int Refreshes = 0;
  int LinkActiveCalls = 0;
  std::vector<bool> LinkActiveValues;
  void Invalidate() override {
    ++Invalidates;
    TqvLayoutGrid::Invalidate();
  }
  void RefreshGrid() override {
    ++Refreshes;
    TqvLayoutGrid::RefreshGrid();
  }
  void LinkActive(bool Value) override {
    ++LinkActiveCalls;
    LinkActiveValues.push_back(Value);
    TqvLayoutGrid::LinkActive(Value);
  }
};

class LayoutGridTest : public ::testing::Test {
 protected:
  fmx::TForm* Form = nullptr;
  fmx::TMemDataSet* Data = nullptr;
  fmx::TBindSourceDB* Source = nullptr;

  void SetUp() override {
    fmx::TPlatformClock::SetManual();
    Form = fmx::Create<fmx::TForm>(nullptr);
    Form->SetBounds(0, 0, 640, 480);
  }
  void TearDown() override {
    Form->Free();
    fmx::TPlatformClock::SetReal();
  }

  static qv::TqvLayoutGridTestPeer Peer(qv::TqvLayoutGrid* G) { return qv::TqvLayoutGridTestPeer(G); }

  // A grid on the form, W x H, its default style applied.
  TProbeGrid* NewGrid(float W = 300, float H = 300, bool Styled = true) {
    auto* G = fmx::Create<TProbeGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, W, H);
    if (Styled) G->ApplyStyleLookup();
    return G;
  }

  // Records "Name1" .. "NameN" with Id 1 .. N, behind a bind source, open.
  void NewData(int N) {
    Data = fmx::Create<fmx::TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"Id", fmx::ftInteger);
    Data->FieldDefs()->Add(u"Name", fmx::ftString, 20);
    Data->CreateDataSet();
    for (int i = 1; i <= N; ++i) Data->AppendRecord({fmx::Variant(i), fmx::Variant(u"Name" + fmx::IntToStr(i))});
    Data->First();
    Source = fmx::Create<fmx::TBindSourceDB>(Form);
    Source->SetDataSet(Data);
  }
};

}  // namespace layoutgridtest
