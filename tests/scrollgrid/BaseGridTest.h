// Shared fixture of the base grid tests: a concrete painting grid (each cell drawn with its
// coordinates) that publishes the grid's properties as a descendant would and records its hooks,
// the test peer through which the tests reach the grid's fields and plain operations, and a form
// with test styles on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "scrollgrid/qvBaseGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Styles.h"

namespace qv {

// The test's way into the grid: fields and protected operations by name.
class TqvBaseGridTestPeer {
 public:
  explicit TqvBaseGridTestPeer(TqvCustomBaseGrid* AGrid) : G(AGrid) {}
  TqvCustomBaseGrid* G;

  TGridCoord& Anchor() { return G->FAnchor; }
  TGridCoord& TopLeft() { return G->FTopLeft; }
  TGridCoord& Current() { return G->FCurrent; }
  int32_t& ColOffset() { return G->FColOffset; }
  TExtentsArray& ColWidths() { return G->FColWidths; }
  TExtentsArray& RowHeights() { return G->FRowHeights; }
  TExtentsArray& TabStops() { return G->FTabStops; }
  TGridState& GridState() { return G->FGridState; }
  fmx::TTimer* Timer() { return G->FTimer; }
  fmx::TLine* SizingLine() { return G->FSizingLine; }
  int32_t SizingIndex() { return G->FSizingIndex; }
  int32_t MoveIndex() { return G->FMoveIndex; }
  fmx::THeader* Header() { return G->FHeader; }
  fmx::TControl* FocusPart() { return G->FFocus; }
  fmx::TControl* SelectionPart() { return G->FSelection; }
  fmx::TBrush* LineFill() { return G->FLineFill; }
  fmx::TTrack* VTrack() { return G->FVTrack; }
  fmx::TTrack* HTrack() { return G->FHTrack; }
  bool SkipDoExit() { return G->FSkipDoExit; }
  TGridDrawingStyle InternalDrawingStyle() { return G->FInternalDrawingStyle; }
  fmx::TControl* ContentLayout() { return G->ContentLayout(); }

  void UpdateScrollRange() { G->UpdateScrollRange(); }
  void UpdateScrollPos() { G->UpdateScrollPos(); }
  void ModifyScrollBar(int32_t Bar, int32_t Code, uint32_t Pos) { G->ModifyScrollBar(Bar, Code, Pos, false); }
  void MoveTopLeft(int32_t L, int32_t T) { G->MoveTopLeft(L, T); }
  void ClampInView(TGridCoord C) { G->ClampInView(C); }
  void MoveCurrent(int32_t C, int32_t R, bool MoveAnchor, bool Show) { G->MoveCurrent(C, R, MoveAnchor, Show); }
  void MoveAnchor(TGridCoord C) { G->MoveAnchor(C); }
  void MoveColumn(int32_t F, int32_t T) { G->MoveColumn(F, T); }
  void MoveRow(int32_t F, int32_t T) { G->MoveRow(F, T); }
  void DeleteColumn(int32_t C) { G->DeleteColumn(C); }
  void DeleteRow(int32_t R) { G->DeleteRow(R); }
  void AdjustSize(int32_t Index, int32_t Amount, bool Rows) { G->AdjustSize(Index, Amount, Rows); }
  void SetDefaultColWidth(int32_t V) { G->SetDefaultColWidth(V); }
  void ShowEditor() { G->ShowEditor(); }
  void HideEditor() { G->HideEditor(true); }
  void UpdateEdit() { G->UpdateEdit(); }
  void InvalidateEditor() { G->InvalidateEditor(); }
  void ShowEditorChar(fmx::Char Ch) { G->ShowEditorChar(Ch); }
  bool CanEditShow() { return G->CanEditShow(); }
  void TimerExpired() { G->TimerExpired(G); }
  void TimedScroll(TGridScrollDirection D) { G->TimedScroll(D); }
  void FixedCellClick(int32_t C, int32_t R) { G->FixedCellClick(C, R); }
  void DoContentPaint(fmx::TCanvas* C) { G->DoContentPaint(G, C, {}); }
  void InvalidateCell(int32_t C, int32_t R) { G->InvalidateCell(C, R, true); }
  void InvalidateRow(int32_t R) { G->InvalidateRow(R); }
  void InvalidateCol(int32_t C) { G->InvalidateCol(C); }
};

}  // namespace qv

namespace gridtest {

// A concrete grid: paints every cell on view with its coordinates, publishes the properties a
// descendant publishes, and records what its hooks saw.
class TCellGrid : public qv::TqvCustomBaseGrid {
  QV_CLASS(TCellGrid, qv::TqvCustomBaseGrid)
  using TqvCustomBaseGrid::TqvCustomBaseGrid;

  // The published properties of a concrete grid.
  using TqvCustomBaseGrid::BaseOptions;
  using TqvCustomBaseGrid::Col;
  using TqvCustomBaseGrid::ColCount;
  using TqvCustomBaseGrid::ColWidths;
  using TqvCustomBaseGrid::DefaultColWidth;
  using TqvCustomBaseGrid::DrawingStyle;
  using TqvCustomBaseGrid::FixedCols;
  using TqvCustomBaseGrid::FixedRows;
  using TqvCustomBaseGrid::GridHeight;
  using TqvCustomBaseGrid::GridLineWidth;
  using TqvCustomBaseGrid::GridWidth;
  using TqvCustomBaseGrid::IsGridKey;
  using TqvCustomBaseGrid::LeftCol;
  using TqvCustomBaseGrid::Row;
  using TqvCustomBaseGrid::RowCount;
  using TqvCustomBaseGrid::RowHeights;
  using TqvCustomBaseGrid::ScrollBars;
  using TqvCustomBaseGrid::Selection;
  using TqvCustomBaseGrid::SetCol;
  using TqvCustomBaseGrid::SetColCount;
  using TqvCustomBaseGrid::SetColWidths;
  using TqvCustomBaseGrid::SetDrawingStyle;
  using TqvCustomBaseGrid::SetFixedCols;
  using TqvCustomBaseGrid::SetFixedRows;
  using TqvCustomBaseGrid::SetGridLineWidth;
  using TqvCustomBaseGrid::SetLeftCol;
  using TqvCustomBaseGrid::SetOptions;
  using TqvCustomBaseGrid::SetRow;
  using TqvCustomBaseGrid::SetRowCount;
  using TqvCustomBaseGrid::SetRowHeights;
  using TqvCustomBaseGrid::SetScrollBars;
  using TqvCustomBaseGrid::SetSelection;
  using TqvCustomBaseGrid::SetTabStops;
  using TqvCustomBaseGrid::SetTopRow;
  using TqvCustomBaseGrid::TabStops;
  using TqvCustomBaseGrid::TopRow;
  using TqvCustomBaseGrid::VisibleColCount;

  std::vector<std::string> Log;
  int Paints = 0;
  int GridKeyDowns = 0;  // the grid's own KeyDown ran (it asks CanGridAcceptKey)
  // Answers of the hooks.
  bool RefuseCells = false;
  bool AcceptKeys = true;
  bool AcceptEditKeys = true;
  bool ModifyAllowed = true;
  int32_t EditLimit = 0;
  // The texts SetEditText received, by cell.
  std::vector<std::string> EditTexts;

 protected:
  void PaintToCanvas(fmx::TCanvas* Canvas, int32_t Value) override;
  void DrawCell(int32_t ACol, int32_t ARow, const fmx::TRectF& ARect, qv::TGridDrawState AState,
                fmx::TCanvas* Canvas) override;
  void UpdateSelection(bool) override {}
  bool SelectCell(int32_t, int32_t) override { return !RefuseCells; }
  bool CanGridAcceptKey(fmx::Word, fmx::TShiftState) override {
    ++GridKeyDowns;
    return AcceptKeys;
  }
  bool CanEditAcceptKey(fmx::Char) override { return AcceptEditKeys; }
  bool CanEditModify() override { return ModifyAllowed && TqvCustomBaseGrid::CanEditModify(); }
  int32_t GetEditLimit() override { return EditLimit; }
  void SetEditText(int32_t ACol, int32_t ARow, const fmx::String& Value) override;
  void TopLeftChanged() override;
  void SizeChanged(int32_t OldColCount, int32_t OldRowCount) override;
  void ColumnMoved(int32_t FromIndex, int32_t ToIndex) override;
  void RowMoved(int32_t FromIndex, int32_t ToIndex) override;
  void UpdateTColumnWidth(int32_t Index, float Value) override;
  void UpdateHScrollBar(int32_t Position) override;
  void ColWidthsChanged() override;
  void DoMinButtonClick(fmx::TObject*) override { Log.push_back("MinButton"); }
};

// Styles of the tests. "testgridstyle": a fixed 200 x 100 viewport, bars of 20 beside and below
// it (with their own styles that carry buttons and tracks), a selection and focus part and a
// red line brush. "headergridstyle": the same with a "header" part and no line brush.
inline const char* const GridStyles = R"(object TStyleContainer
  object TLayout
    StyleName = 'testgridstyle'
    object TScrollBar
      StyleName = 'vscrollbar'
      StyleLookup = 'testvbarstyle'
      Align = Right
      Orientation = Vertical
      Size.Width = 20.000000000000000000
      Size.Height = 100.000000000000000000
    end
    object TScrollBar
      StyleName = 'hscrollbar'
      StyleLookup = 'testhbarstyle'
      Align = Bottom
      Size.Width = 100.000000000000000000
      Size.Height = 20.000000000000000000
    end
    object TLayout
      StyleName = 'content'
      Size.Width = 200.000000000000000000
      Size.Height = 100.000000000000000000
    end
    object TRectangle
      StyleName = 'selection'
    end
    object TRectangle
      StyleName = 'focus'
    end
    object TBrushObject
      StyleName = 'LineFill'
      Brush.Color = claRed
    end
  end
  object TLayout
    StyleName = 'headergridstyle'
    object THeader
      StyleName = 'header'
    end
    object TLayout
      StyleName = 'content'
      Size.Width = 200.000000000000000000
      Size.Height = 100.000000000000000000
    end
  end
  object TLayout
    StyleName = 'testvbarstyle'
    object TButton
      StyleName = 'topbutton'
      Align = Top
    end
    object TButton
      StyleName = 'bottombutton'
      Align = Bottom
    end
    object TTrack
      StyleName = 'vtrack'
      Align = Client
      Orientation = Vertical
    end
  end
  object TLayout
    StyleName = 'testhbarstyle'
    object TTrack
      StyleName = 'htrack'
      Align = Client
    end
  end
end
)";

class BaseGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fmx::TPlatformClock::SetManual();
    Form = fmx::Create<fmx::TForm>(nullptr);
    Form->SetBounds(0, 0, 640, 480);
    auto* Book = fmx::Create<fmx::TStyleBook>(Form);
    Book->LoadFromText(fmx::S(GridStyles));
    Form->SetStyleBook(Book);
  }
  void TearDown() override {
    Form->Free();
    fmx::TPlatformClock::SetReal();
  }

  // A grid on the form with its style applied: 5 x 5 cells of 64 x 21 in a 200 x 100 client.
  TCellGrid* NewGrid(const char* StyleName = "testgridstyle") {
    auto* G = fmx::Create<TCellGrid>(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, 240, 140);
    G->SetStyleLookup(fmx::S(StyleName));
    G->ApplyStyleLookup();
    return G;
  }

  static qv::TqvBaseGridTestPeer Peer(qv::TqvCustomBaseGrid* G) { return qv::TqvBaseGridTestPeer(G); }

  // Resizes the viewport (the grid's client area).
  static void SetClient(TCellGrid* G, float W, float H) {
    auto* Content = static_cast<fmx::TControl*>(G->FindStyleResource(u"content"));
    Content->SetSize(W, H);
  }

  fmx::TForm* Form = nullptr;
};

// An edit-grid link and position link that records every call the grid makes ("Edit",
// "Update", "PosChanged" ...); Update raises when Refuse is set, as a binding does on a failed
// validation.
class TRecordingLink : public fmx::TInterfacedObject,
                       public virtual fmx::IEditGridLinkObserver,
                       public virtual fmx::IPositionLinkObserver {
  QV_CLASS(TRecordingLink, fmx::TInterfacedObject)
  std::vector<std::string> Calls;
  bool Editing = false;
  bool EditAllowed = true;
  bool Refuse = false;
  bool ModifiedFlag = false;
  fmx::TObserverToggleEvent OnToggle;
  fmx::TObserverGetCurrentEvent OnCurrent;

  void Removed() override {}
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  fmx::TObserverToggleEvent GetOnObserverToggle() override { return OnToggle; }
  void SetOnObserverToggle(const fmx::TObserverToggleEvent& E) override { OnToggle = E; }
  void Update() override {
    Calls.push_back("Update");
    if (Refuse) throw fmx::Exception(u"Invalid value");
  }
  bool Edit() override {
    Calls.push_back("Edit");
    return EditAllowed;
  }
  void Reset() override { Calls.push_back("Reset"); }
  void Modified() override { Calls.push_back("Modified"); }
  bool IsModified() override { return ModifiedFlag; }
  bool IsValidChar(fmx::Char) override { return true; }
  bool IsRequired() override { return false; }
  bool GetIsReadOnly() override { return false; }
  void SetIsReadOnly(bool) override {}
  bool GetIsEditing() override { return Editing; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  bool GetUpdating() override { return false; }
  fmx::IPtr<fmx::IEditFormatLink> GetFormatLink() override { return nullptr; }
  fmx::TVarRec GetCurrent() override { return OnCurrent ? OnCurrent() : fmx::TVarRec(-1); }
  fmx::TObserverGetCurrentEvent GetOnObserverCurrent() override { return OnCurrent; }
  void SetOnObserverCurrent(const fmx::TObserverGetCurrentEvent& E) override { OnCurrent = E; }
  void PosChanged() override { Calls.push_back("PosChanged"); }
  void PosChanging() override { Calls.push_back("PosChanging"); }
};

std::string Str(const fmx::TRectF& R);
std::string Str(const fmx::TRect& R);
std::string Str(const qv::TGridCoord& C);

}  // namespace gridtest
