// The contents of one cell: the background layers, the indicator background, then every clone of
// the record panel's controls, loaded with the cell's record and painted where its source control
// sits in the live panel. The application may adjust or replace each clone's drawing through
// OnCustomDrawControl; its colour and font overrides apply to that cell only (the clone's text
// settings and back colour are restored after each cell).
#include "foundation/qvCommon.h"
#include "layoutgrid/qvLayoutGrid.h"
#include "layoutgrid/qvLayoutGridText.h"
#include "platform/data/ActiveRecordGuard.h"
#include "platform/rtl/Guards.h"
#include "foundation/qvEdit.h"
#include "foundation/qvMemo.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

using namespace fmx;

namespace {

// The custom-draw overrides of one clone for one cell: font style, colour, size and family on
// the clone's own text settings (taken out of its styled settings), and a back colour on the
// pack's edits. Everything is put back when the cell is painted, however the painting ends, so
// that an override never reaches another record's cell.
class TCellOverrides {
 public:
  TCellOverrides(TFmxObject* K, const TqvCustomDrawControlAttributes* A) : FText(K) {
    if (FText.Own &&
        (!A->FontStyle().Empty() || A->FontColor() != 0 || A->FontSize() != 0 || !A->FontFamily().empty())) {
      FSaved.Create();
      FSaved->Assign(FText.Own);
      FSavedStyled = FText.Styled();
      TStyledSettings Styled = FSavedStyled;
      if (!A->FontStyle().Empty()) {
        FText.Own->Font()->SetStyle(A->FontStyle());
        Styled.Exclude(TStyledSetting::Style);
      }
      if (A->FontColor() != 0) {
        FText.Own->SetFontColor(A->FontColor());
        Styled.Exclude(TStyledSetting::FontColor);
      }
      if (A->FontSize() != 0) {
        FText.Own->Font()->SetSize(A->FontSize());
        Styled.Exclude(TStyledSetting::Size);
      }
      if (!A->FontFamily().empty()) {
        FText.Own->Font()->SetFamily(A->FontFamily());
        Styled.Exclude(TStyledSetting::Family);
      }
      FText.SetStyled(Styled);
    }
    if (A->BackColor() != 0) {
      if ((FEdit = dynamic_cast<TqvCustomEdit*>(K))) {
        FSavedBack = FEdit->OverrideStyleSettings()->BackColor();
        FEdit->OverrideStyleSettings()->SetBackColor(A->BackColor());
      }
    }
  }
  ~TCellOverrides() {
    if (FEdit) FEdit->OverrideStyleSettings()->SetBackColor(FSavedBack);
    if (FSaved) {
      FText.Own->Assign(FSaved);
      FText.SetStyled(FSavedStyled);
    }
  }
  TCellOverrides(const TCellOverrides&) = delete;
  TCellOverrides& operator=(const TCellOverrides&) = delete;

 private:
  TCloneText FText;
  TOwned<TTextSettings> FSaved;  // the clone's own text settings before the overrides
  TStyledSettings FSavedStyled;
  TqvCustomEdit* FEdit = nullptr;
  TAlphaColor FSavedBack = 0;
};

}  // namespace

void TqvLayoutGrid::DrawPanelContents(TCanvas* Canvas, int32_t PanelIndex, TqvLayoutGridDrawOptions DrawOptions) {
  const bool Smooth = PaintsIntoRowBitmaps();
  int32_t ACol = 0, ARow = 0;
  TRectF R = GetPanelBounds(PanelIndex, ACol, ARow, pbtInsidePanel);
  if (Smooth) {
    if (IsMultiGrid()) R.Offset(-R.Left, -R.Top);
    else if (IsVerticalGrid()) R.Offset(0, -R.Top);
    else R.Offset(-R.Left, 0);
  }
  if (!LoadAllRecords() && (ARow >= FRowCount || ACol >= FColCount)) {
    DrawPanelBackground(Canvas, R, ACol, ARow, false);
    return;
  }
  if (LoadAllRecords()) {
    if (IsDataActive() && FDataLink) OldRecNo = FDataLink->ActiveRecord() + 1;
    DrawPanelBackground(Canvas, R, ACol, ARow, PanelIndex == OneBasedRecNo() - 1);
  } else {
    DrawPanelBackground(Canvas, R, ACol, ARow, PanelIndex == fRelativeActiveRow);
  }
  if (IsIndicatorShowing()) DrawIndicatorBackground(Canvas, PanelIndex);
  if (!IsDataActive() || !DrawOptions.Contains(cgdoPaintControls) || !FDataLink->Active() ||
      PanelIndex >= GetRecordCount())
    return;
  // The clones are loaded with the cell's record: a cell outside the data link's window would
  // show another record's data.
  QV_ASSERT(PanelIndex >= 0 && PanelIndex < FDataLink->BufferCount(), "a cell outside the record window");
  const TPointF Offset = LocalToAbsolute(TPointF(2.0f, 2.0f));
  TDataSet* D = FDataLink->DataSet();
  for (const auto& Pair : FCloneControls->ToArray()) {
    TControl* K = Pair.Key ? Pair.Key->AsControl() : nullptr;
    TControl* S = Pair.Value ? Pair.Value->AsControl() : nullptr;
    if (!K || !S || K == FPanel) continue;
    // Place: where the source sits inside the live panel, moved into this cell.
    TRectF CR = S->BoundsRect();
    CR.Right = static_cast<float>(qvMin(static_cast<double>(CR.Right), ClientWidth() - 1.0));
    TPointF P = S->ParentControl()
                    ? FPanel->AbsoluteToLocal(S->ParentControl()->LocalToAbsolute(S->Position()->Point()))
                    : S->Position()->Point();
    CR = TRectF(P.X, P.Y, P.X + CR.Width(), P.Y + CR.Height());
    if (Canvas == this->Canvas()) CR.Offset(Offset);
    CR.Offset(R.Left, R.Top);
    // Data.
    const String F = K->TagString();
    TField* Field = D && !F.empty() ? D->FindField(F) : nullptr;
    TValue Value;
    // The clone and its source as styled controls, asked once per cell.
    auto* KC = dynamic_cast<TStyledControl*>(K);
    auto* SC = dynamic_cast<TStyledControl*>(S);
    {
      const TActiveRecordGuard AtRecord(FDataLink, PanelIndex);
      if (KC) UpdateCloneData(KC, F, Value);
      if (auto* M = dynamic_cast<TCustomMemo*>(K)) M->SetShowScrollBars(false);
    }
    // Size.
    TRectF B = CR;
    if (Smooth) {
      AdjustScale(CR);
      if (ShouldAdjustForRetina() && !Is<TImageControl>(K)) B = CR;
    }
    if (K->BoundsRect() != TRectF(0, 0, B.Width(), B.Height()) && Smooth) K->SetBounds(0, 0, B.Width(), B.Height());
    else if (!Smooth) K->SetBoundsRect(CR);
    if (Smooth && ShouldAdjustForRetina()) {
      // A memo edit's text sits in its content memo, placed by the scaled margins and padding.
      if (auto* ME = dynamic_cast<TqvMemoEdit*>(K)) {
        if (TControl* Inner = ME->GetContentMemo()) {
          const TRectF IB = GetControlContentBounds(ME);
          if (Inner->Align() != TAlignLayout::None || Inner->BoundsRect() != IB) {
            Inner->SetAlign(TAlignLayout::None);
            Inner->SetBoundsRect(IB);
          }
        }
      }
    }
    Canvas->SaveState();
    if (!Smooth) Canvas->IntersectClipRect(R);
    // The application's say.
    TqvCustomDrawControlAttributes* A = CustomDrawAttributes;
    A->FGrid = this;
    A->FDataSet = D;
    A->FDataIndex = PanelIndex;
    A->FDrawRect = CR;
    A->FFieldName = F;
    if (SC) A->FControl = SC;
    if (KC) A->FCloneControl = KC;
    A->FColumnValue = Value;
    A->FBackColor = 0;
    A->FFontColor = 0;
    A->FFontStyle = {};
    A->FFontFamily.clear();
    A->FFontSize = 0;
    A->FRow = ARow;
    A->FCol = ACol;
    A->FOpacity = 0.5f;
    A->FDoDefaultDrawContents = true;
    A->FCanvas = Canvas;
    DoOnCustomDrawControl(A);
    const bool Draw = A->FDoDefaultDrawContents && !(A->FControl && A->FControl == S && !S->Visible());
    if (Draw) {
      const TCellOverrides Overrides(K, A);
      // An image of a graphic field shows the live control's effect; everything else, and an
      // image the effect painter could not draw, is painted plainly.
      const bool Effects = Is<TImageControl>(K) && FDataLink->Active() && Is<TGraphicField>(Field) && SC && KC &&
                           qvPaintCloneWithEffectsFromControl(Canvas, CR, SC, KC);
      if (!Effects) K->PaintTo(Canvas, CR);
    }
    Canvas->RestoreState();
  }
}

void TqvLayoutGrid::DoOnCustomDrawControl(TqvCustomDrawControlAttributes* DrawAttributes) {
  if (!OnCustomDrawControl) return;
  if (IsDataSet() && IsDataActive() && DrawAttributes->DataIndex() >= 0) {
    QV_ASSERT(DrawAttributes->DataIndex() < FDataLink->BufferCount(), "a cell outside the record window");
    const TActiveRecordGuard AtRecord(FDataLink, DrawAttributes->DataIndex());
    DrawAttributes->SetDataSet(FDataLink->DataSet());
    OnCustomDrawControl(this, DrawAttributes);
    return;
  }
  if (IsDataSet()) DrawAttributes->SetDataSet(FDataLink->DataSet());
  OnCustomDrawControl(this, DrawAttributes);
}

}  // namespace qv
