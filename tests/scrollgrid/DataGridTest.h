// Shared fixture of the data grid tests: an in-memory data set of numbered records ("ID",
// "Name", "Price", "Born") with a data-set bind source, and a form to put grids on.
#pragma once

#include <gtest/gtest.h>

#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "scrollgrid/qvDataGrid.h"

namespace datagridtest {

using namespace fmx;

inline std::string U8(const String& S) { return StringToUtf8(S); }

// Reaches the data grid's protected row and column state.
class TGridPeer : public qv::TqvDataGrid {
 public:
  using TqvDataGrid::Col;
  using TqvDataGrid::ColCount;
  using TqvDataGrid::FixedCols;
  using TqvDataGrid::FixedRows;
  using TqvDataGrid::LeftCol;
  using TqvDataGrid::Row;
  using TqvDataGrid::RowCount;
};
inline TGridPeer* Peer(qv::TqvDataGrid* G) { return static_cast<TGridPeer*>(G); }

class DataGridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = Create<TForm>(nullptr);
    Data = Create<TMemDataSet>(Form);
    Data->SetName(u"Data");
    Data->FieldDefs()->Add(u"ID", ftInteger);
    Data->FieldDefs()->Add(u"Name", ftString, 20);
    Data->FieldDefs()->Add(u"Price", ftFloat);
    Data->FieldDefs()->Add(u"Born", ftDate);
    Data->CreateDataSet();
    for (int I = 1; I <= Records; ++I)
      Data->AppendRecord({Variant(I), Variant(String(u"Item ") + IntToStr(I)), Variant(I * 1.5),
                          Variant(EncodeDate(2020, 1, static_cast<Word>(1 + (I - 1) % 28)))});
    Data->First();
    Source = Create<TBindSourceDB>(Form);
    Source->SetName(u"Source");
    Source->SetDataSet(Data);
  }
  void TearDown() override { Form->Free(); }
  int RecordsIn() const { return Records; }

  int Records = 30;
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  TBindSourceDB* Source = nullptr;
};

}  // namespace datagridtest
