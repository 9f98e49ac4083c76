// The base grid's model: a new grid, its style parts (and what a style change leaves behind),
// the bars' buttons and tracks, the options setter and the simple setters, the content paint.
#include "BaseGridTest.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace qv;
using namespace gridtest;

namespace {

class BaseGridModel : public BaseGridTest {};

TEST_F(BaseGridModel, NewGridHoldsTheDefaults) {
  auto* G = Create<TCellGrid>(Form);
  auto P = Peer(G);
  EXPECT_FLOAT_EQ(G->Width(), 320);
  EXPECT_FLOAT_EQ(G->Height(), 105);
  EXPECT_EQ(G->ColCount(), 5);
  EXPECT_EQ(G->RowCount(), 5);
  EXPECT_EQ(G->LeftCol(), 1);
  EXPECT_EQ(G->TopRow(), 1);
  EXPECT_EQ(G->Col(), 1);
  EXPECT_EQ(G->Row(), 1);
  EXPECT_EQ(Str(P.Anchor()), "(1, 1)");
  EXPECT_EQ(G->BaseOptions().ToBits(), 0x1Fu);
  EXPECT_EQ(G->HorzScrollRange(), 5000);
  EXPECT_EQ(G->DefaultRowHeight(), 21);
  EXPECT_EQ(G->AlternatingBrush()->Color(), 0x20000000u);
  EXPECT_FALSE(G->HandleAllocated());
  EXPECT_TRUE(G->CanFocus());
  // The auto-scroll timer waits for the first selecting press.
  ASSERT_NE(P.Timer(), nullptr);
  EXPECT_FALSE(P.Timer()->Enabled());
  // Before the style nothing needs the screen: clamping into view does nothing.
  P.ClampInView({4, 4});
  EXPECT_EQ(G->LeftCol(), 1);
}

TEST_F(BaseGridModel, StyleGivesPartsAndPaintsThroughTheContentPart) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  EXPECT_TRUE(G->HandleAllocated());
  ASSERT_NE(P.SelectionPart(), nullptr);
  ASSERT_NE(P.FocusPart(), nullptr);
  EXPECT_FALSE(P.SelectionPart()->Visible());
  EXPECT_FALSE(P.FocusPart()->Visible());
  EXPECT_EQ(P.LineFill()->Color(), TAlphaColors::Red);
  EXPECT_EQ(P.Header(), nullptr);
  EXPECT_FLOAT_EQ(G->ClientWidth(), 200);

  // The content part's paint runs the grid's PaintToCanvas.
  TBitmap Picture(240, 140);
  int Before = G->Paints;
  Form->PaintTo(&Picture);
  EXPECT_GT(G->Paints, Before);
}

TEST_F(BaseGridModel, BarButtonsReachTheHooksAndTracksAreKept) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->VScrollBar()->ApplyStyleLookup();
  G->HScrollBar()->ApplyStyleLookup();
  auto* Top = dynamic_cast<TCustomButton*>(G->VScrollBar()->FindStyleResource(u"topbutton"));
  ASSERT_NE(Top, nullptr);
  EXPECT_FALSE(Top->CanFocus());
  EXPECT_TRUE(Top->RepeatClick());
  Top->Click();
  EXPECT_EQ(G->Log.back(), "MinButton");
  EXPECT_EQ(P.VTrack(), G->VScrollBar()->FindStyleResource(u"vtrack"));
  EXPECT_EQ(P.HTrack(), G->HScrollBar()->FindStyleResource(u"htrack"));
}

TEST_F(BaseGridModel, StyleChangeDropsPartsTheNewStyleLacks) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->AlternatingBrush()->SetColor(TAlphaColors::Blue);
  G->SetStyleLookup(u"headergridstyle");
  G->ApplyStyleLookup();
  // The old style's parts are gone with it; the new one has a header and no line brush.
  EXPECT_EQ(P.FocusPart(), nullptr);
  EXPECT_EQ(P.SelectionPart(), nullptr);
  ASSERT_NE(P.Header(), nullptr);
  EXPECT_FALSE(P.Header()->Visible());
  EXPECT_EQ(P.LineFill()->Color(), TAlphaColors::Red);  // kept from the last style that had one
  // Without "AlternatingRowBackground" the brush is a fresh default one each time.
  EXPECT_EQ(G->AlternatingBrush()->Color(), 0x20000000u);
}

TEST_F(BaseGridModel, RowSelectOptionDropsAlwaysShowEditorAndMovesToTheFirstColumn) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetSelection({3, 2, 3, 2});
  G->SetOptions({TGridOption::goRowSelect, TGridOption::goAlwaysShowEditor});
  EXPECT_EQ(G->BaseOptions(), (TGridOptions{TGridOption::goRowSelect}));
  EXPECT_EQ(G->Col(), 1);
  EXPECT_EQ(G->Row(), 2);
  EXPECT_EQ(P.Anchor().X, 4);  // the selection covers whole rows

  // The same options again do nothing; the two options again run the whole setter, since the
  // comparison comes before the option is dropped.
  G->SetSelection({3, 3, 3, 3});
  G->SetOptions({TGridOption::goRowSelect});
  EXPECT_EQ(G->Col(), 3);
  G->SetOptions({TGridOption::goRowSelect, TGridOption::goAlwaysShowEditor});
  EXPECT_EQ(G->Col(), 1);
}

TEST_F(BaseGridModel, SimpleSetters) {
  TCellGrid* G = NewGrid();
  auto P = Peer(G);
  G->SetDrawingStyle(TGridDrawingStyle::gdsGradient);
  EXPECT_EQ(P.InternalDrawingStyle(), TGridDrawingStyle::gdsGradient);
  TFont F;
  F.SetSize(20);
  G->SetFont(&F);
  EXPECT_FLOAT_EQ(G->Font()->Size(), 20);
  EXPECT_NE(G->Font(), &F);  // copied
  G->SetScrollBars(TScrollStyle::ssNone);
  EXPECT_EQ(G->ScrollBars(), TScrollStyle::ssNone);
  // SetLeftCol and SetTopRow do not clamp.
  G->SetLeftCol(4);
  G->SetTopRow(4);
  EXPECT_EQ(Str(P.TopLeft()), "(4, 4)");
}

TEST_F(BaseGridModel, FontChangesRepaintFontColourDoesNot) {
  TCellGrid* G = NewGrid();
  Form->ClearUpdateRects();
  G->SetFontColor(TAlphaColors::Blue);
  EXPECT_EQ(G->FontColor(), TAlphaColors::Blue);
  EXPECT_TRUE(Form->UpdateRects().empty());
  G->Font()->SetSize(16);
  EXPECT_FALSE(Form->UpdateRects().empty());
  Form->ClearUpdateRects();
  G->SetComponentState(csLoading, true);
  G->Font()->SetSize(18);
  EXPECT_TRUE(Form->UpdateRects().empty());
  G->SetComponentState(csLoading, false);
}

TEST_F(BaseGridModel, UnitRoutines) {
  EXPECT_EQ(Str(GridRect({3, 1}, {1, 4})), "(1, 1, 3, 4)");
  EXPECT_TRUE(PointInGridRect(1, 4, {1, 1, 3, 4}));
  EXPECT_FALSE(PointInGridRect(4, 4, {1, 1, 3, 4}));
  EXPECT_FLOAT_EQ(LongMulDiv(162, 2, 324), 1);
  EXPECT_FLOAT_EQ(LongMulDiv(5, 7, 0), 1);
  try {
    InvalidOp(SGridTooLarge);
    FAIL();
  } catch (const EInvalidGridOperation& E) {
    EXPECT_EQ(E.Message(), u"Grid too large");
  }
}

}  // namespace
