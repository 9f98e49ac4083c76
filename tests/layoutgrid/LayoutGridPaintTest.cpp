// Painting: a grid over 20 records paints every visible cell from its own record, in direct,
// smooth and all-records mode and at scene scale 1 and 2; the live panel sits on the active cell;
// a compose-only frame draws no cell, a cell listed for repaint is drawn once; custom drawing
// changes one cell only; the indicator comes from the built-in style.
#include <algorithm>
#include <map>

#include "LayoutGridTest.h"
#include "platform/bind/BindLinks.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Math.h"
#include "platform/ui/ObjectsExtra.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace layoutgridtest {

// The probe that also counts the cells it draws.
class TCountingGrid : public TProbeGrid {
  QV_CLASS(TCountingGrid, TProbeGrid)
  using TProbeGrid::TProbeGrid;
  int Draws = 0;
  std::vector<int32_t> Drawn;  // the indices drawn, in order
  void DrawPanel(TCanvas* Canvas, int32_t PanelIndex, TqvLayoutGridDrawOptions DrawOptions) override {
    ++Draws;
    Drawn.push_back(PanelIndex);
    TProbeGrid::DrawPanel(Canvas, PanelIndex, DrawOptions);
  }
};

}  // namespace layoutgridtest

namespace layoutgridtest {
QV_REGISTER_CLASS_NOPROPS(TCountingGrid)
}

namespace {

class LayoutGridPaint : public LayoutGridTest {
 protected:
  TCountingGrid* G = nullptr;
  TEdit* NameEdit = nullptr;
  TBindingsList* Bindings = nullptr;
  TBitmap Picture;
  // What each painted clone showed: cell index -> value.
  std::map<int, String> Shown;

  // A grid of Rows x Cols cells over 20 records (or Records), with an edit bound to Name on its
  // panel.
  void Build(TqvPaintEfficiency Mode, bool Smooth, float Scale, int Cols = 1, int Rows = 4, int Records = 20) {
    Form->SetSceneScale(Scale);
    NewData(Records);
    G = Create<TCountingGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(10, 10, 300, 320);
    G->PaintOptions()->SetPaintEfficiency(Mode);
    G->PaintOptions()->SetSmoothScrolling(Smooth);
    G->SetColCount(Cols);
    G->SetRowCount(Rows);
    NameEdit = Create<TEdit>(Form);
    NameEdit->SetParent(G->RecordPanel());
    NameEdit->SetBounds(10, 10, 150, 26);
    Bindings = Create<TBindingsList>(Form);
    auto* L = Create<TLinkControlToField>(Bindings);
    L->SetDataSource(Source);
    L->SetFieldName(u"Name");
    L->SetControl(NameEdit);
    L->SetActive(true);
    G->ApplyStyleLookup();
    G->SetBindSource(Source);
    G->OnCustomDrawControl = [this](TObject*, TqvCustomDrawControlAttributes* A) {
      Shown[A->DataIndex()] = A->ColumnValue().ToString();
    };
  }
  void Paint() {
    Shown.clear();
    Form->PaintTo(&Picture);
  }
  // Where the text of a cached cell image is: the dark pixels of the cell's image (its row
  // bitmap, or its rectangle of the work bitmap in direct mode).
  std::vector<bool> Ink(int Cell) {
    TBitmap* B;
    TRect Area;
    if (G->LoadAllRecords() || G->PaintOptions()->SmoothScrolling()) {
      B = G->GetPaintBitmap(G->LoadAllRecords() ? Peer(G).TopRecNo() + Cell : Cell)->bitmap;
      Area = TRect(0, 0, B->Width(), B->Height());
    } else {
      B = Peer(G).PaintBitmap();
      int32_t Col, Row;
      const TRectF R = G->GetPanelPaintBounds(Cell, Col, Row);
      Area = TRect(int(R.Left), int(R.Top), int(R.Right), int(R.Bottom));
    }
    std::vector<bool> Mask;
    for (int Y = Area.Top; Y < std::min(Area.Bottom, B->Height()); ++Y)
      for (int X = Area.Left; X < std::min(Area.Right, B->Width()); ++X) {
        const TAlphaColor P = B->GetPixel(X, Y);
        Mask.push_back(((P >> 16) & 0xFF) < 100 && ((P >> 8) & 0xFF) < 100 && (P & 0xFF) < 100 && (P >> 24) > 200);
      }
    return Mask;
  }
};

TEST_F(LayoutGridPaint, EveryVisibleCellShowsItsOwnRecordInEveryModeAndScale) {
  struct TCase {
    const char* What;
    TqvPaintEfficiency Mode;
    bool Smooth;
  } Cases[] = {{"direct", qvpeDefault, false},
               {"smooth", qvpeDefault, true},
               {"all records", qvpeLoadAllRecordBuffersAndCanvas, true},
               {"all records drawn when shown", qvpeLoadAllRecordBuffers, true},
               {"all records without smooth scrolling", qvpeLoadAllRecordBuffersAndCanvas, false}};
  for (float Scale : {1.0f, 2.0f}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(testing::Message() << C.What << " at scale " << Scale);
      Build(C.Mode, C.Smooth, Scale);
      Data->MoveBy(5);
      Paint();
      // Record 6 is current; the page starts at record First + 1.
      const int Active = G->RelativeActiveRow();
      ASSERT_TRUE(Active >= 0 && Active < 4);
      const int First = 5 - Active;
      if (G->LoadAllRecords()) {
        EXPECT_EQ(Peer(G).TopRecNo(), First);
      }
      // The inactive cells were drawn from clones loaded with their own records.
      for (int Cell = 0; Cell < 4; ++Cell) {
        if (Cell == Active) continue;
        int Index = G->LoadAllRecords() ? First + Cell : Cell;
        ASSERT_EQ(Shown.count(Index), 1u) << "cell " << Cell;
        EXPECT_EQ(Shown[Index], u"Name" + IntToStr(First + Cell + 1)) << "cell " << Cell;
      }
      // The cached images differ where their records' names differ: each shows its own text.
      std::vector<std::vector<bool>> Images;
      for (int Cell = 0; Cell < 4; ++Cell)
        if (Cell != Active) Images.push_back(Ink(Cell));
      for (size_t a = 0; a < Images.size(); ++a) {
        EXPECT_GT(std::count(Images[a].begin(), Images[a].end(), true), 20) << "image " << a;
        for (size_t b = a + 1; b < Images.size(); ++b) EXPECT_NE(Images[a], Images[b]) << a << " " << b;
      }
      // The live panel sits on the active cell and shows the current record.
      int32_t Col, Row;
      EXPECT_EQ(G->RecordPanel()->BoundsRect(), G->GetPanelBounds(G->RelativeActiveRow(), Col, Row, pbtInsidePanel));
      EXPECT_TRUE(G->RecordPanel()->Visible());
      EXPECT_EQ(NameEdit->Text(), u"Name6");
      if (C.Smooth || G->LoadAllRecords()) {
        // Row bitmaps are one cell plus a margin, in device pixels; in all-records mode too.
        TBitmap* B = G->GetPaintBitmap(0)->bitmap;
        EXPECT_EQ(B->Width(), static_cast<int>(Round((G->GetEffectiveColWidth() + 2) * Scale)));
        EXPECT_EQ(B->Height(), static_cast<int>(Round((G->GetEffectiveRowHeight() + 2) * Scale)));
      }
      Form->SetSceneScale(1);
      G->Free();
      Bindings->Free();
      Source->Free();
      Data->Free();
    }
  }
}

TEST_F(LayoutGridPaint, ComposeOnlyFrameDrawsNoCellAndAListedCellIsDrawnOnce) {
  Build(qvpeDefault, true, 1);
  Paint();
  EXPECT_GE(G->Draws, 4);
  G->Draws = 0;
  Paint();  // nothing changed: the row bitmaps are composed only
  EXPECT_EQ(G->Draws, 0);
  // A move inside the page lists the old and the new active cell: each is drawn once.
  Data->Next();
  EXPECT_EQ(Peer(G).CellsToRepaint(), (std::vector<int32_t>{0, 1}));
  Paint();
  EXPECT_EQ(G->Draws, 2);
  EXPECT_TRUE(Peer(G).CellsToRepaint().empty());
  EXPECT_FALSE(Peer(G).DirtyPaint());
}

TEST_F(LayoutGridPaint, DirectFramesRedrawTheActiveCellOnlyAndReadOnlyShowsItsClones) {
  Build(qvpeDefault, false, 1);
  Data->MoveBy(1);
  Paint();
  G->Drawn.clear();
  Paint();  // the work bitmap holds every inactive cell: only the active one is drawn again
  EXPECT_EQ(G->Drawn, (std::vector<int32_t>{1}));
  EXPECT_EQ(Shown.count(1), 0u);  // the live panel covers it: no clones
  // Read-only: no live panel, so the active cell is drawn from clones like the others.
  G->SetReadOnly(true);
  G->Invalidate();
  Paint();
  EXPECT_EQ(Shown[1], u"Name2");
}

// In direct mode the images kept in the work bitmap move with one-record scrolls, forward and
// back: every cell holds the pixels that drawing the page anew gives, lines included, in a single
// column (moved as one block) and in a multi grid (moved cell by cell).
TEST_F(LayoutGridPaint, DirectScrollsMoveKeptImagesAsTheyAre) {
  struct TCase {
    int Cols, Rows;
  } Cases[] = {{1, 4}, {1, 3}, {2, 2}};
  for (const TCase& C : Cases) {
    const int Cells = C.Cols * C.Rows;
    Build(qvpeDefault, false, 1, C.Cols, C.Rows);
    Paint();
    Data->MoveBy(Cells + 2);
    Paint();
    auto Pixels = [this, Cells] {
      TBitmap* B = Peer(G).PaintBitmap();
      std::vector<TAlphaColor> P;
      for (int i = 0; i < Cells; ++i) {
        int32_t Col = 0, Row = 0;
        const TRectF R = G->GetPanelPaintBounds(i, Col, Row);
        for (int Y = int(std::ceil(R.Top)); Y < int(R.Bottom) && Y < B->Height(); ++Y)
          for (int X = int(std::ceil(R.Left)); X < int(R.Right) && X < B->Width(); ++X) P.push_back(B->GetPixel(X, Y));
      }
      return P;
    };
    // Forward by one record, to the top of the page, back by one.
    for (int Move : {1, -(Cells - 1), -1}) {
      Data->MoveBy(Move);
      Paint();
      const auto Kept = Pixels();
      G->Invalidate();
      Paint();
      const auto Drawn = Pixels();
      ASSERT_EQ(Kept.size(), Drawn.size());
      size_t Differ = 0;
      for (size_t i = 0; i < Kept.size(); ++i) Differ += Kept[i] != Drawn[i];
      EXPECT_EQ(Differ, 0u) << C.Cols << " x " << C.Rows << ", move " << Move;
    }
    Bindings->Free();
    G->Free();
  }
}

// Painting a grid again with nothing changed gives the same picture: no layer is blended over
// what an earlier paint left, in any mode (a 2 x 2 grid puts its lines across each other).
TEST_F(LayoutGridPaint, APaintWithNothingChangedLeavesEveryPixelAsTheFirstDrewIt) {
  struct TCase {
    const char* What;
    TqvPaintEfficiency Mode;
    bool Smooth;
    int Cols, Rows;
  } Cases[] = {{"direct", qvpeDefault, false, 1, 4},
               {"direct, multi grid", qvpeDefault, false, 2, 2},
               {"smooth", qvpeDefault, true, 1, 4},
               {"all records", qvpeLoadAllRecordBuffersAndCanvas, true, 1, 4},
               {"all records drawn when shown", qvpeLoadAllRecordBuffers, true, 1, 4},
               {"all records without smooth scrolling", qvpeLoadAllRecordBuffersAndCanvas, false, 1, 4}};
  auto Pixels = [this] {
    TBitmap B;
    Form->PaintTo(&B);
    std::vector<TAlphaColor> P;
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < B.Width(); ++X) P.push_back(B.GetPixel(X, Y));
    return P;
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    Build(C.Mode, C.Smooth, 1, C.Cols, C.Rows);
    Data->MoveBy(1);
    const auto First = Pixels();
    for (int i = 0; i < 9; ++i) Pixels();
    const auto Tenth = Pixels();
    ASSERT_EQ(First.size(), Tenth.size());
    size_t Changed = 0;
    for (size_t i = 0; i < First.size(); ++i) Changed += First[i] != Tenth[i];
    EXPECT_EQ(Changed, 0u);
    G->Free();
    Bindings->Free();
    Source->Free();
    Data->Free();
  }
}

// A field whose text raises while a cell's clones are loaded: the error reaches the paint, and
// the data set's current record is still the one the bound edit shows, so what the user types
// there is posted to that record.
TEST_F(LayoutGridPaint, AnErrorWhileACellIsLoadedLeavesTheCurrentRecordWhereItWas) {
  struct TCase {
    const char* What;
    TqvPaintEfficiency Mode;
    bool Smooth;
  } Cases[] = {{"direct", qvpeDefault, false},
               {"smooth", qvpeDefault, true},
               {"all records drawn when shown", qvpeLoadAllRecordBuffers, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    Build(C.Mode, C.Smooth, 1, 1, 4, 10);
    Data->FieldByName(u"Name")->OnGetText = [](TField* F, String& Text, bool) {
      if (F->DataSet()->FieldByName(u"Id")->AsInteger() == 3) throw Exception(u"no text for record 3");
      Text = F->AsString();
    };
    EXPECT_THROW(Paint(), Exception);
    // The image the error broke off is no longer being drawn.
    TCanvas* Broken = C.Smooth ? G->GetPaintBitmap(2)->bitmap->Canvas() : Peer(G).PaintBitmap()->Canvas();
    EXPECT_EQ(Broken->BeginSceneCount(), 0);
    EXPECT_EQ(Data->RecNo(), 1);
    EXPECT_EQ(Data->FieldByName(u"Id")->AsInteger(), 1);
    EXPECT_EQ(NameEdit->Text(), u"Name1");
    NameEdit->SelectAll();
    for (Char Ch : String(u"Typed")) {
      Word Key = 0;
      NameEdit->KeyDown(Key, Ch, {});
    }
    Word Return = vkReturn;
    Char None = 0;
    NameEdit->KeyDown(Return, None, {});
    EXPECT_EQ(Data->State(), dsBrowse);
    Data->FieldByName(u"Name")->OnGetText = nullptr;
    std::vector<String> Names;
    for (Data->First(); !Data->Eof(); Data->Next()) Names.push_back(Data->FieldByName(u"Name")->AsString());
    ASSERT_EQ(Names.size(), 10u);
    EXPECT_EQ(Names[0], u"Typed");
    EXPECT_EQ(Names[2], u"Name3");
    G->Free();
    Bindings->Free();
    Source->Free();
    Data->Free();
  }
}

TEST_F(LayoutGridPaint, AllRecordsFramesComposeKeptImagesAndDrawEachRecordOnce) {
  for (TqvPaintEfficiency Mode : {qvpeLoadAllRecordBuffers, qvpeLoadAllRecordBuffersAndCanvas}) {
    SCOPED_TRACE(static_cast<int>(Mode));
    Build(Mode, true, 1);
    Paint();
    G->Draws = 0;
    Paint();  // every image of the page is kept: composed only
    EXPECT_EQ(G->Draws, 0);
    // Scrolling down a page brings four records in view; each is drawn once, even over
    // several frames (the record that was active gets its clones once, too).
    Data->MoveBy(7);
    G->Drawn.clear();
    Paint();
    Paint();
    std::map<int32_t, int> Times;
    for (int32_t i : G->Drawn) ++Times[i];
    for (int32_t Rec = 4; Rec < 8; ++Rec) EXPECT_EQ(Times[Rec], 1) << "record " << Rec;
    for (const auto& [Rec, N] : Times) EXPECT_EQ(N, 1) << "record " << Rec;
    G->Free();
    Bindings->Free();
    Source->Free();
    Data->Free();
  }
}

TEST_F(LayoutGridPaint, AllRecordsModeKeepsImagesOnlyAroundThePage) {
  Build(qvpeLoadAllRecordBuffersAndCanvas, true, 1);
  Paint();
  TSizeF Image = G->RowBitmapSize();
  const int64_t PerImage = int64_t(Image.cx) * int64_t(Image.cy) * 4;
  const int64_t Work = int64_t(1) * 1 * 4;
  int64_t Peak = 0;
  for (int Step = 0; Step < 19; ++Step) {
    Data->Next();
    Paint();
    Peak = std::max(Peak, G->CachedBitmapBytes());
    // The page still shows its own records.
    const int First = Peer(G).TopRecNo();
    for (int Cell = 0; Cell < 4; ++Cell) {
      if (Cell != G->RelativeActiveRow() && Shown.count(First + Cell)) {
        EXPECT_EQ(Shown[First + Cell], u"Name" + IntToStr(First + Cell + 1)) << "step " << Step;
      }
    }
  }
  EXPECT_EQ(Data->RecNo(), 20);
  EXPECT_EQ(Peer(G).TopRecNo(), 16);
  // Four pages of four cells and two more, at most (plus the 1 x 1 work bitmap).
  EXPECT_LE(Peak, (TqvLayoutGrid::AllRecordsBitmapPages * 4 + 2) * PerImage + Work);
  // Back at the start, the images released on the way are drawn again from their records; those
  // kept are still right.
  Data->First();
  Paint();
  EXPECT_EQ(Peer(G).TopRecNo(), 0);
  EXPECT_EQ(Shown[1], u"Name2");  // released on the way, drawn again from its record
  for (int Row = 0; Row < 4; ++Row) EXPECT_FALSE(G->GetPaintBitmap(Row)->dirty) << Row;
}

TEST_F(LayoutGridPaint, AllRecordsModeKeepsItsCapThroughMovesWithoutAPaint) {
  // A loop over the data set with the grid bound: the images stay within the cap after every
  // move, and the next paint still shows every record of the page from its own record.
  for (TqvPaintEfficiency Mode : {qvpeLoadAllRecordBuffers, qvpeLoadAllRecordBuffersAndCanvas}) {
    SCOPED_TRACE(static_cast<int>(Mode));
    Build(Mode, true, 1, 1, 4, 300);
    Paint();
    TSizeF Image = G->RowBitmapSize();
    const int64_t Cap = (TqvLayoutGrid::AllRecordsBitmapPages * 4 + 2) * int64_t(Image.cx) * int64_t(Image.cy) * 4 + 4;
    int Step = 0;
    auto Move = [&](int By) {
      Data->MoveBy(By);
      ++Step;
      ASSERT_LE(G->CachedBitmapBytes(), Cap) << "after move " << Step << " to record " << Data->RecNo();
    };
    for (int i = 0; i < 60 && !HasFatalFailure(); ++i) Move(1);
    for (int i = 0; i < 40 && !HasFatalFailure(); ++i) Move(4);
    for (int i = 0; i < 30 && !HasFatalFailure(); ++i) Move(-5);
    if (HasFatalFailure()) return;
    const int Active = Data->RecNo() - 1;
    Paint();
    const int First = Peer(G).TopRecNo();
    ASSERT_LE(First, Active);
    for (int Cell = 0; Cell < 4; ++Cell) {
      if (First + Cell == Active) continue;
      EXPECT_EQ(Shown[First + Cell], u"Name" + IntToStr(First + Cell + 1)) << "cell " << Cell;
    }
    // The record the live panel leaves gets its image with its controls at the next paint.
    Data->Next();
    Paint();
    EXPECT_FALSE(G->GetPaintBitmap(Active)->dirty);
    if (Shown.count(Active)) {
      EXPECT_EQ(Shown[Active], u"Name" + IntToStr(Active + 1));
    }
    EXPECT_LE(G->CachedBitmapBytes(), Cap);
    G->Free();
    Bindings->Free();
    Source->Free();
    Data->Free();
  }
}

TEST_F(LayoutGridPaint, ClonesForSharpImagesGetFontsScaledLikeTheImages) {
  for (float Scale : {1.0f, 2.0f}) {
    Build(qvpeDefault, true, Scale);
    NameEdit->TextSettings()->Font()->SetSize(14);
    NameEdit->SetStyledSettings(NameEdit->StyledSettings() - TStyledSetting::Size);
    auto* Caption = Create<TLabel>(Form);  // a label's text grows with the image too
    Caption->SetParent(G->RecordPanel());
    Caption->SetText(u"Name");
    const float CaptionSize = Caption->ResultingTextSettings()->Font()->Size();
    G->NeedStyleLookup();
    G->ApplyStyleLookup();  // the clones are made again at the next paint
    Paint();
    EXPECT_FLOAT_EQ(Peer(G).ScalePaintBitmap(), Scale);
    EXPECT_EQ(G->ShouldAdjustForRetina(), Scale > 1);
    TEdit* Clone = nullptr;
    TLabel* CaptionClone = nullptr;
    for (const auto& P : Peer(G).CloneControls()->ToArray()) {
      if (P.Value == NameEdit) Clone = dynamic_cast<TEdit*>(P.Key);
      if (P.Value == Caption) CaptionClone = dynamic_cast<TLabel*>(P.Key);
    }
    ASSERT_NE(Clone, nullptr);
    ASSERT_NE(CaptionClone, nullptr);
    EXPECT_FLOAT_EQ(CaptionClone->ResultingTextSettings()->Font()->Size(), CaptionSize * Scale);
    EXPECT_FLOAT_EQ(Clone->ResultingTextSettings()->Font()->Size(), 14 * Scale);
    EXPECT_FLOAT_EQ(NameEdit->ResultingTextSettings()->Font()->Size(), 14);
    Form->SetSceneScale(1);
    G->Free();
    Bindings->Free();
    Source->Free();
    Data->Free();
  }
}

TEST_F(LayoutGridPaint, CustomDrawingChangesItsOwnCellOnly) {
  Build(qvpeDefault, true, 1);
  Data->Last();
  G->OnCustomDrawControl = [this](TObject*, TqvCustomDrawControlAttributes* A) {
    Shown[A->DataIndex()] = A->ColumnValue().ToString();
    if (A->DataIndex() == 0) A->SetFontColor(0xFFFF0000);  // record 17 in red
  };
  Paint();
  auto RedPixels = [&](int Cell) {
    TBitmap* B = G->GetPaintBitmap(Cell)->bitmap;
    int Red = 0;
    for (int Y = 0; Y < B->Height(); ++Y)
      for (int X = 0; X < B->Width(); ++X) {
        TAlphaColor P = B->GetPixel(X, Y);
        if (((P >> 16) & 0xFF) > 180 && ((P >> 8) & 0xFF) < 80 && (P & 0xFF) < 80) ++Red;
      }
    return Red;
  };
  EXPECT_GT(RedPixels(0), 10);
  EXPECT_EQ(RedPixels(1), 0);  // the next record's cell keeps the edit's own colour
  EXPECT_EQ(RedPixels(2), 0);
}

TEST_F(LayoutGridPaint, AHandlerCanReplaceACellsDrawingAndAHiddenControlIsInNoCell) {
  Build(qvpeDefault, true, 1);
  G->OnCustomDrawControl = [](TObject*, TqvCustomDrawControlAttributes* A) {
    if (A->DataIndex() != 1) return;
    A->SetDoDefaultDrawContents(false);  // the handler draws the cell's control itself
    TBrush Blue(TBrushKind::Solid, 0xFF0000FF);
    A->Canvas()->FillRect(A->DrawRect(), 0, 0, AllCorners, 1, &Blue);
  };
  Paint();
  auto Count = [](const std::vector<bool>& M) { return std::count(M.begin(), M.end(), true); };
  auto BluePixels = [&](int Cell) {
    TBitmap* B = G->GetPaintBitmap(Cell)->bitmap;
    int N = 0;
    for (int Y = 0; Y < B->Height(); ++Y)
      for (int X = 0; X < B->Width(); ++X) N += B->GetPixel(X, Y) == 0xFF0000FF;
    return N;
  };
  EXPECT_EQ(BluePixels(1), 150 * 26);  // the edit's rectangle, and no text over it
  EXPECT_EQ(BluePixels(2), 0);
  EXPECT_GT(Count(Ink(2)), 50);
  // Hidden on the live panel, the edit is in no cell image.
  NameEdit->SetVisible(false);
  G->Invalidate();
  Paint();
  EXPECT_LT(Count(Ink(2)), 5);  // no text, no frame
}

TEST_F(LayoutGridPaint, AlternateCellsAreStripedExceptInAMultiGrid) {
  struct TCase {
    const char* What;
    int Cols, Rows;
    bool Even;
    int Darker, Lighter;  // two inactive cells
  } Cases[] = {{"rows", 1, 4, false, 1, 2},
               {"rows, even ones", 1, 4, true, 2, 1},
               {"columns of a single row", 4, 1, false, 1, 2},
               {"multi grid", 2, 2, false, -1, -1}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    Build(qvpeDefault, true, 1, C.Cols, C.Rows);
    G->SetOptions(G->Options() + cgoAlternatingRow);
    G->AlternatingEven = C.Even;
    G->Invalidate();
    Paint();
    // A pixel of the cell's background away from the edit and the lines.
    auto Back = [&](int Cell) {
      TBitmap* B = G->GetPaintBitmap(Cell)->bitmap;
      return B->GetPixel(B->Width() - 12, B->Height() - 8) & 0xFF;
    };
    if (C.Darker < 0) {
      EXPECT_EQ(Back(1), Back(2));
      EXPECT_EQ(Back(1), Back(3));
    } else {
      EXPECT_LT(Back(C.Darker), Back(C.Lighter));
    }
    G->Free();
    Bindings->Free();
    Source->Free();
    Data->Free();
  }
}

TEST_F(LayoutGridPaint, TheBuiltInStyleGivesTheIndicatorImage) {
  Build(qvpeDefault, true, 1);
  ASSERT_NE(Peer(G).ImageForIndicator(), nullptr);
  EXPECT_TRUE(Is<TPath>(Peer(G).ImageForIndicator()));
  EXPECT_TRUE(Peer(G).ImageForIndicator()->Visible());
  TRectF IR = G->GetIndicatorBounds(0);
  EXPECT_NEAR(Peer(G).ImageForIndicator()->Position()->Y() + 5, IR.CenterPoint().Y - G->GetLineOffset(), 0.01);
  Data->MoveBy(2);
  IR = G->GetIndicatorBounds(2);
  EXPECT_NEAR(Peer(G).ImageForIndicator()->Position()->Y() + 5, IR.CenterPoint().Y - G->GetLineOffset(), 0.01);
}

}  // namespace
