// Fixture of the scrolling, keyboard, mouse and touch tests: a grid that counts the cells it draws,
// over 1-based records "Name1" .. "NameN"; keys and presses go straight to the grid, the pointer
// position comes from the platform's mouse service.
#pragma once

#include <vector>

#include "LayoutGridTest.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/InertialMovement.h"
#include "platform/ui/Platform.h"

namespace layoutgridtest {

class TInputGrid : public TProbeGrid {
  QV_CLASS(TInputGrid, TProbeGrid)
  using TProbeGrid::TProbeGrid;
  int Draws = 0;
  std::vector<int32_t> Drawn;
  void DrawPanel(fmx::TCanvas* Canvas, int32_t PanelIndex, qv::TqvLayoutGridDrawOptions DrawOptions) override {
    ++Draws;
    Drawn.push_back(PanelIndex);
    TProbeGrid::DrawPanel(Canvas, PanelIndex, DrawOptions);
  }
  void ClearCounts() {
    Draws = 0;
    Drawn.clear();
    Invalidates = 0;
  }
};

class LayoutGridInput : public LayoutGridTest {
 protected:
  TInputGrid* G = nullptr;
  fmx::TDefaultMouseService* Mouse = nullptr;

  void SetUp() override {
    LayoutGridTest::SetUp();
    Mouse = dynamic_cast<fmx::TDefaultMouseService*>(
        fmx::TPlatformServices::Current().GetService<fmx::IFMXMouseService>().Get());
  }
  void TearDown() override {
    if (Mouse) Mouse->Fixed = false;
    if (auto* D = fmx::DefaultDialogService()) D->Answers.clear();
    LayoutGridTest::TearDown();
  }
  // A fresh form, so that a table of cases can build one grid per case.
  void NewForm() {
    Form->Free();
    Form = fmx::Create<fmx::TForm>(nullptr);
    Form->SetBounds(0, 0, 640, 480);
  }
  // A 300 x 300 grid of Rows x Cols cells over Records records, shown.
  void Build(int Records, int Rows, int Cols, bool Smooth = false) {
    NewData(Records);
    G = fmx::Create<TInputGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, 300, 300);
    G->SetRowCount(Rows);
    G->SetColCount(Cols);
    G->PaintOptions()->SetSmoothScrolling(Smooth);
    G->ApplyStyleLookup();
    G->SetBindSource(Source);
    Form->Show();
  }
  // Makes record RecNo current in cell Cell of the page (window mode).
  void Place(int RecNo, int Cell) {
    const int Last = G->VisibleRecCount() - 1;
    Data->First();
    Data->MoveBy(RecNo - 1 + (Last - Cell));
    Data->MoveBy(-(Last - Cell));
    ASSERT_EQ(Data->RecNo(), RecNo);
    ASSERT_EQ(G->RelativeActiveRow(), Cell);
  }
  // The 1-based record in cell 0 of the window.
  int FirstVisible() { return Data->RecNo() - G->DataLink()->ActiveRecord(); }
  // A key through the grid; answers whether the grid consumed it.
  bool Press(fmx::Word Key, fmx::TShiftState Shift = {}) {
    fmx::Char C = 0;
    G->KeyDown(Key, C, Shift);
    return Key == 0;
  }
  fmx::TPointF CellCentre(int32_t Cell) {
    int32_t Col = 0, Row = 0;
    return G->GetPanelBounds(Cell, Col, Row, qv::pbtInsidePanel).CenterPoint();
  }
  void PointerAt(const fmx::TPointF& Local) {
    ASSERT_NE(Mouse, nullptr);
    Mouse->Fixed = true;
    Mouse->MousePos = G->LocalToScreen(Local);
  }
};

}  // namespace layoutgridtest
