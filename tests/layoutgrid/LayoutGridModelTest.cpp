// The grid's model: what a new grid holds, the clamps and side effects of its setters, its
// sub-objects, the record panel, the design-time drop rule and form files.
#include "LayoutGridTest.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

using LayoutGridModel = LayoutGridTest;

// The grid is created but never parented or styled, so each value here comes from construction
// alone; with no bind source, RecordCount still reports one record.
TEST_F(LayoutGridModel, NewGridHoldsItsDefaults) {
  auto* Fresh = Create<TProbeGrid>(Form);
  EXPECT_FLOAT_EQ(Fresh->Width(), 100);
  EXPECT_FLOAT_EQ(Fresh->Height(), 200);
  EXPECT_EQ(Fresh->ColCount(), 1);
  EXPECT_EQ(Fresh->RowCount(), 3);
  EXPECT_EQ(Fresh->IndicatorWidth(), 20);
  // Comparing the raw bits fixes the whole default option set in one check, and the two Contains
  // checks then name one member that is in it and one that is not.
  EXPECT_EQ(Fresh->Options().ToBits(), 0x069Fu);
  EXPECT_TRUE(Fresh->Options().Contains(cgoTransparentEditorsForActiveCell));
  EXPECT_FALSE(Fresh->Options().Contains(cgoAlternatingRow));
  EXPECT_EQ(Fresh->Orientation(), cgoVertical);
  EXPECT_TRUE(Fresh->ShowFocus());
  EXPECT_FALSE(Fresh->ReadOnly());
  EXPECT_EQ(Fresh->RowHeight(), 0);
  EXPECT_EQ(Fresh->ColWidth(), 0);
  EXPECT_EQ(Fresh->RelativeActiveRow(), 0);
  EXPECT_FALSE(Fresh->HandleAllocated());
  EXPECT_EQ(Fresh->RecordCount(), 1);  // no data: one record
  EXPECT_FLOAT_EQ(Peer(Fresh).ScalePaintBitmap(), 1.0f);

  TqvLayoutGridPaintOptions* P = Fresh->PaintOptions();
  EXPECT_TRUE(P->SmoothScrolling());
  EXPECT_TRUE(P->BounceAtLimits());
  EXPECT_TRUE(P->RetinaQualityPaint());
  EXPECT_EQ(P->PaintEfficiency(), qvpeDefault);
  EXPECT_EQ(P->TouchTracking(), ottDefaultTracking);
  EXPECT_EQ(P->TouchTrackingAttributes()->PhysicsProcessingInterval(), 25);
  EXPECT_EQ(P->TouchTrackingAttributes()->TransitionTimerInterval(), 16);
  EXPECT_EQ(P->TouchTrackingAttributes()->ScrollThresholdBeforeDrag(), 15);
  // Both sub-objects point back at the grid that owns them; PaintOptions exposes Grid as a field,
  // while LineAttributes exposes it through a method.
  EXPECT_EQ(P->Grid, Fresh);

  TqvLayoutGridLineAttributes* L = Fresh->LineAttributes();
  // The initializer list reads all six flags before the loop starts, so each failure shows only a
  // false value and not which flag it was.
  for (bool Flag : {L->DataColLines(), L->DataRowLines(), L->HeaderColLines(), L->HeaderRowLines(),
                    L->IndicatorRowLines(), L->IndicatorColLines()})
    EXPECT_TRUE(Flag);
  EXPECT_FLOAT_EQ(L->LineThickness(), 1.0f);
  EXPECT_FLOAT_EQ(L->LineOpacity(), 0.5f);
  EXPECT_EQ(L->LineColor(), 0u);
  EXPECT_EQ(L->IndicatorLineStyle(), cplsDefault);
  EXPECT_EQ(L->DataLineStyle(), cplsDefault);
  EXPECT_EQ(L->Grid(), Fresh);
}

// Member-function pointers let one loop drive both count setters and both size setters. Counts
// clamp to 1..100 (250 gives 100, -3 gives 1) and sizes clamp to 0..65535 (70000 gives 65535, -1
// gives 0).
TEST_F(LayoutGridModel, CountsAndSizesAreClamped) {
  struct TCase {
    const char* What;
    void (TqvLayoutGrid::*Set)(int32_t);
    int32_t (TqvLayoutGrid::*Get)() const;
    int32_t Value, Expected;
  } Cases[] = {
      {"ColCount 0", &TqvLayoutGrid::SetColCount, &TqvLayoutGrid::GetColCount, 0, 1},
      {"ColCount 250", &TqvLayoutGrid::SetColCount, &TqvLayoutGrid::GetColCount, 250, 100},
      {"ColCount -3", &TqvLayoutGrid::SetColCount, &TqvLayoutGrid::GetColCount, -3, 1},
      {"RowCount 0", &TqvLayoutGrid::SetRowCount, &TqvLayoutGrid::GetRowCount, 0, 1},
      {"RowCount 101", &TqvLayoutGrid::SetRowCount, &TqvLayoutGrid::GetRowCount, 101, 100},
      {"RowCount 7", &TqvLayoutGrid::SetRowCount, &TqvLayoutGrid::GetRowCount, 7, 7},
      {"RowHeight -5", &TqvLayoutGrid::SetRowHeight, &TqvLayoutGrid::RowHeight, -5, 0},
      {"RowHeight 70000", &TqvLayoutGrid::SetRowHeight, &TqvLayoutGrid::RowHeight, 70000, 65535},
      {"ColWidth -1", &TqvLayoutGrid::SetColWidth, &TqvLayoutGrid::ColWidth, -1, 0},
      {"ColWidth 65536", &TqvLayoutGrid::SetColWidth, &TqvLayoutGrid::ColWidth, 65536, 65535},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // Each case gets its own grid, which is freed at the end of the loop, so one clamp never
    // becomes the starting state of the next case.
    auto* G = Create<TProbeGrid>(Form);  // unstyled: no automatic counts from the client size
    (G->*C.Set)(C.Value);
    EXPECT_EQ((G->*C.Get)(), C.Expected);
    G->Free();
  }
}

TEST_F(LayoutGridModel, AnExplicitCountSwitchesTheAutomaticCountOff) {
  auto* G = Create<TProbeGrid>(Form);
  G->SetColWidth(5);  // at most 10: kept, and the count stays as set
  G->SetColCount(4);
  // A count that differs from the current one resets the width to 0, even though a width of 5 was
  // just set.
  EXPECT_EQ(G->ColWidth(), 0);
  G->SetColWidth(5);
  G->SetColCount(4);  // the count already set changes nothing, not even the width
  // The second SetColCount(4) matches the count already held, so the width set after it survives.
  EXPECT_EQ(G->ColWidth(), 5);
  G->SetRowHeight(8);
  G->SetRowCount(2);
  // Setting 2 rows (the default is 3) is a real change, so it clears the row height in the same
  // way.
  EXPECT_EQ(G->RowHeight(), 0);
}

// The lambda moves the panel to x = 7 and flips one option. It returns true only if the selection
// update moved the panel back over the active cell.
TEST_F(LayoutGridModel, OnlyIndicatorRowSelectAndAlternatingOptionsUpdateTheSelection) {
  auto* G = NewGrid(300, 300);
  TqvLayoutPanel* P = G->RecordPanel();
  // The selection update puts the panel back over the active cell; a stray position shows
  // whether it ran.
  auto Toggled = [&](TqvLayoutGridOption O) {
    P->SetBounds(7, 7, 10, 10);
    TqvLayoutGridOptions Opts = G->Options();
    if (Opts.Contains(O)) Opts.Exclude(O);
    else Opts.Include(O);
    G->SetOptions(Opts);
    return P->Position()->X() != 7;
  };
  // Flipping these three options leaves the panel where it was put, so no selection update ran.
  EXPECT_FALSE(Toggled(cgoConfirmDelete));
  EXPECT_FALSE(Toggled(cgoAllowDelete));
  EXPECT_FALSE(Toggled(cgoTabExitsOnLastCol));
  EXPECT_TRUE(Toggled(cgoIndicator));
  EXPECT_TRUE(Toggled(cgoRowSelect));
  EXPECT_TRUE(Toggled(cgoAlternatingRow));
  P->SetBounds(7, 7, 10, 10);
  G->SetOptions(G->Options());  // the same set: nothing
  EXPECT_FLOAT_EQ(P->Position()->X(), 7);
}

// Read-only mode hides the live record panel, and clearing it shows the panel again. The panel is
// not destroyed.
TEST_F(LayoutGridModel, ReadOnlyHidesTheLivePanel) {
  auto* G = NewGrid();
  EXPECT_TRUE(G->RecordPanel()->Visible());
  G->SetReadOnly(true);
  EXPECT_FALSE(G->RecordPanel()->Visible());
  G->SetReadOnly(false);
  EXPECT_TRUE(G->RecordPanel()->Visible());
}

// The panel is parented to the scrolled content, not to the grid itself, but the grid owns it.
// HitTest is checked only after the style has been applied.
TEST_F(LayoutGridModel, RecordPanelLivesInTheScrolledContent) {
  auto* G = NewGrid();
  TqvLayoutPanel* P = G->RecordPanel();
  EXPECT_EQ(P->Parent(), G->Content());
  EXPECT_EQ(P->Owner(), G);
  EXPECT_EQ(P->ControlGrid(), G);
  EXPECT_TRUE(P->ClipChildren());
  EXPECT_TRUE(P->CanFocus());
  EXPECT_FALSE(P->TabStop());
  P->ApplyStyleLookup();
  EXPECT_FALSE(P->HitTest());
  EXPECT_EQ(P->GetDefaultStyleLookupName(), u"panelstyle");
  EXPECT_EQ(G->GetDefaultStyleLookupName(), u"gridstyle");
}

TEST_F(LayoutGridModel, LineAttributesRepaintOnlyOnChange) {
  auto* G = NewGrid();
  TqvLayoutGridLineAttributes* L = G->LineAttributes();
  // Invalidates is the probe's repaint counter. Each setter below is given its current default, so
  // none of them counts.
  int Before = G->Invalidates;
  L->SetDataColLines(true);
  L->SetLineThickness(1.0f);
  L->SetLineColor(0);
  L->SetLineOpacity(0.5f);
  L->SetIndicatorLineStyle(cplsDefault);
  EXPECT_EQ(G->Invalidates, Before);
  L->SetDataColLines(false);
  L->SetLineThickness(1.5f);
  L->SetLineColor(0xFF00FF00);
  L->SetDataLineStyle(cplsDoubleLines);
  // Four setters each get a new value, and each adds exactly one invalidation. Opacity is not
  // changed in this batch.
  EXPECT_EQ(G->Invalidates, Before + 4);
  EXPECT_TRUE(Peer(G).DirtyPaint());
}

// A value within a small tolerance of its default is not written. For example, 1.005 and 0.505 are
// left out, while 1.02 and 0.52 are written.
TEST_F(LayoutGridModel, LineThicknessAndOpacityAreWrittenOnlyAwayFromTheirDefaults) {
  struct TCase {
    float Thickness, Opacity;
    bool ThicknessWritten, OpacityWritten;
  } Cases[] = {
      {1.0f, 0.5f, false, false},
      {1.005f, 0.505f, false, false},
      {1.02f, 0.52f, true, true},
      {0.5f, 1.0f, true, true},
  };
  for (const TCase& C : Cases) {
    auto* G = Create<TProbeGrid>(Form);
    G->LineAttributes()->SetLineThickness(C.Thickness);
    G->LineAttributes()->SetLineOpacity(C.Opacity);
    G->LineAttributes()->SetDataLineStyle(cplsDoubleLines);
    String Text = WritePropertiesToText(G->LineAttributes());
    SCOPED_TRACE(StringToUtf8(Text));
    EXPECT_EQ(Text.find(u"LineThickness") != String::npos, C.ThicknessWritten);
    EXPECT_EQ(Text.find(u"LineOpacity") != String::npos, C.OpacityWritten);
    // DataLineStyle is set away from its default, yet it is expected to be absent from the text
    // written for the line attributes.
    EXPECT_EQ(Text.find(u"DataLineStyle"), String::npos);
    G->Free();
  }
}

// At design time a control parented to the grid is moved onto the record panel and kept inside it.
// The 40 x 20 button at (500, 250) on the 300 x 100 panel ends at x = 300 - 40 = 280 and y = 100 -
// 20 = 80.
TEST_F(LayoutGridModel, ControlDroppedAtDesignTimeLandsOnTheRecordPanel) {
  auto* G = NewGrid(400, 300);
  G->RecordPanel()->SetBounds(0, 0, 300, 100);
  G->SetDesigning(true);
  auto* Dropped = Create<TButton>(Form);
  Dropped->SetBounds(500, 250, 40, 20);
  Dropped->SetParent(G);
  EXPECT_EQ(Dropped->Parent(), G->RecordPanel());
  EXPECT_FLOAT_EQ(Dropped->Position()->X(), 280);
  EXPECT_FLOAT_EQ(Dropped->Position()->Y(), 80);
  auto* Inside = Create<TButton>(Form);
  Inside->SetBounds(10, 10, 40, 20);
  Inside->SetParent(G);
  EXPECT_FLOAT_EQ(Inside->Position()->X(), 10);  // already inside: kept

  // At run time a child stays where it was put.
  G->SetDesigning(false);
  auto* RunTime = Create<TButton>(Form);
  RunTime->SetParent(G);
  // Outside design time the child goes to the scrolled content, not to the record panel.
  EXPECT_EQ(RunTime->Parent(), G->Content());
}

TEST_F(LayoutGridModel, FormFileCarriesThePanelsControlsButNotThePanelOrTheClones) {
  // This test uses the real grid class rather than the probe, because the form is streamed out and
  // read back by class name.
  auto* G = Create<TqvLayoutGrid>(Form);
  G->SetParent(Form);
  G->SetBounds(0, 0, 300, 300);
  G->ApplyStyleLookup();
  G->SetName(u"Grid");
  G->SetColCount(2);
  G->SetRowHeight(60);
  G->LineAttributes()->SetLineColor(0xFFFF0000);
  G->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
  G->PaintOptions()->TouchTrackingAttributes()->SetScrollThresholdBeforeDrag(30);
  auto* E = Create<TEdit>(Form);
  E->SetName(u"NameEdit");
  E->SetParent(G->RecordPanel());
  E->SetBounds(5, 6, 100, 22);
  auto* B = Create<TButton>(Form);
  B->SetName(u"GoButton");
  B->SetParent(G->RecordPanel());
  B->SetText(u"Go");
  // Clones of the panel's controls (owned by the grid) exist once the grid paints.
  G->UpdateClones();
  // The clones are owned by the grid, so they are counted among its components. One edit clone and
  // one button clone are expected.
  int Clones = 0;
  for (int i = 0; i < G->ComponentCount(); ++i)
    if (Is<TEdit>(G->Components(i)) || Is<TButton>(G->Components(i))) ++Clones;
  ASSERT_EQ(Clones, 2);

  String Text = WriteComponentToText(Form);
  SCOPED_TRACE(StringToUtf8(Text));
  // The record panel class must not appear in the text, although the controls on the panel are
  // written.
  EXPECT_EQ(Text.find(u"TqvLayoutPanel"), String::npos);
  EXPECT_NE(Text.find(u"object NameEdit: TEdit"), String::npos);
  EXPECT_NE(Text.find(u"object GoButton: TButton"), String::npos);
  // One edit and one button: the hidden clones are not written.
  EXPECT_EQ(Text.find(u": TEdit"), Text.rfind(u": TEdit"));
  // The first and last occurrence being at the same position proves that the text holds exactly
  // one button.
  EXPECT_EQ(Text.find(u": TButton"), Text.rfind(u": TButton"));

  // Reading the text into a fresh form with no owner rebuilds the grid. That form is freed by hand
  // at the end of the test.
  auto* Copy = Create<TForm>(nullptr);
  ReadComponentFromText(Text, Copy);
  auto* G2 = dynamic_cast<TqvLayoutGrid*>(Copy->FindComponent(u"Grid"));
  ASSERT_NE(G2, nullptr);
  auto* E2 = dynamic_cast<TEdit*>(Copy->FindComponent(u"NameEdit"));
  auto* B2 = dynamic_cast<TButton*>(Copy->FindComponent(u"GoButton"));
  ASSERT_NE(E2, nullptr);
  ASSERT_NE(B2, nullptr);
  // Controls read back are placed on the new grid's own record panel, with their position and text
  // kept.
  EXPECT_EQ(E2->Parent(), G2->RecordPanel());
  EXPECT_EQ(B2->Parent(), G2->RecordPanel());
  EXPECT_FLOAT_EQ(E2->Position()->Y(), 6);
  EXPECT_EQ(B2->Text(), u"Go");
  EXPECT_EQ(G2->ColCount(), 2);
  EXPECT_EQ(G2->RowHeight(), 60);
  // The nested sub-objects, line attributes and paint options down to touch tracking, round-trip
  // with their non-default values.
  EXPECT_EQ(G2->LineAttributes()->LineColor(), 0xFFFF0000u);
  EXPECT_EQ(G2->PaintOptions()->PaintEfficiency(), qvpeLoadAllRecordBuffers);
  EXPECT_EQ(G2->PaintOptions()->TouchTrackingAttributes()->ScrollThresholdBeforeDrag(), 30);
  Copy->Free();
}

}  // namespace
