// The horizontal layout: label-over-editor cells flowing left to right in rows that wrap at the
// panel's width; a NewLine item breaks the row; labels may go beneath their editors.
#include "foundation/qvCommon.h"
#include "recpanel/qvRecPanelPass.h"

namespace qv {

using namespace fmx;

namespace {
TqvRecControlPosition* PositionOf(TqvRecControlPositions& List, TControl* Control) {
  // The search runs from the end, so the latest entry for a control wins.
  for (auto It = List.rbegin(); It != List.rend(); ++It)
    if ((*It)->Control == Control) return It->get();
  return nullptr;
}
}  // namespace

void TqvRecordViewPanel::DisplayHorizontal(bool Recreate, TPass& P) {
  if (!FDataLink->Active()) return;
  // On a rebuild, generated controls are freed and earlier refusals are forgotten, so every item
  // is asked again.
  if (Recreate) {
    FreeNonCustomControls(true);
    FRefused.clear();
  }
  P.RowTop = FEditMargin->TopOffset();
  if (FFields->Count() == 0) AddAllFields();
  P.Measuring = CreateMeasuringLabel();
  FLabelFont->Assign(P.Measuring->Font());
  TqvHorzEditSpacing* S = FEditSpacing->HorizontalView();

  // The widest a maximized memo gets, whatever the room.
  P.MemoMin = 0;
  for (int32_t I = 0; I < FFields->Count(); ++I) {
    TqvRecordViewItem* Item = (*FFields)[I];
    if (!Item->Visible() || Item->ItemType() == TqvRecordViewItemType::NewLine) continue;
    TField* F = Item->GetField();
    if (!ShowField(F, Item->ReadOnly()) || !F->Visible()) continue;
    // This adds 3 for each counted item: widths 100 and 50 give max(0, 101) + 3 = 104, then
    // max(104, 51) + 3 = 107.
    P.MemoMin = qvMax(P.MemoMin, static_cast<float>(Item->Width() + 1)) + 3;
  }
  EditStartOffset = FEditMargin->LeftOffset();
  P.CellLeft = P.RowHeight = P.LastLabelHeight = 0;
  P.TabCounter = 0;
  // Example: width 400 with margins 8 and 8 leaves 400 - 16 - 4 = 380.
  P.Room = Width() - (EditStartOffset + FEditMargin->RightOffset()) - 4;
  auto BreakRow = [&] {
    P.CellLeft = 0;
    // The next row starts below the label gap, the tallest editor, the row gap and the last label.
    P.RowTop += S->BetweenLabelEdit() + P.RowHeight + S->BetweenRow() + P.LastLabelHeight;
    P.RowHeight = 0;
  };

  for (int32_t I = 0; I < FFields->Count(); ++I) {
    TqvRecordViewItem* Item = (*FFields)[I];
    TField* Field = Item->GetField();
    if (Item->ItemType() == TqvRecordViewItemType::NewLine) {
      BreakRow();
      continue;
    }
    if (!ShowField(Field, Item->ReadOnly()) || !Item->Visible()) continue;
    if (!Recreate && IsRefused(Item)) continue;
    const bool MaxMemo = FOptions.Contains(TqvRecordViewPanelOption::rvopMaximizeMemoWidth);
    const float Estimate = MaxMemo && Item->IsMemo() ? P.Room : Item->Width() + TextWidth(u"0", nullptr) + 3;
    // The first cell in a row never breaks, so an oversized item still gets a row. Example: with
    // room 380, left 300, gap 10 and an estimate of 90, 400 >= 372, so the row breaks.
    if (P.CellLeft > 0 &&
        P.CellLeft + S->BetweenEditsInRow() + qvMax(Estimate, static_cast<float>(Item->Width() + S->LabelIndent())) >=
            P.Room - 8)
      BreakRow();

    bool Accept = true;
    // Only a rebuild asks the handler; a refused item is remembered and skipped by later passes.
    if (Recreate) Guarded(P, [&] { DoOnBeforeCreateControl(this, Field, Accept); });
    if (!Accept) {
      FRefused.insert(Item);
      continue;
    }
    TStyledControl* Editor = nullptr;
    // On a repositioning pass, an item with no editor is skipped before a label is taken.
    if (!Recreate) {
      Editor = Item->EffectiveControl(true);
      if (!Editor) continue;
    }
    TLabel* L = TakeLabel(Item);
    if (Recreate) {
      L->SetParent(this);
      L->SetAutoSize(true);
      L->SetWordWrap(false);
      L->SetFont(FLabelFont);
      ApplyLabelColor(L, P.Measuring);
      L->SetText(Item->Title());
      L->SetTextAlign(TTextAlign::Leading);
    } else {
      // Properties are changed only when they differ.
      if (!L->AutoSize()) L->SetAutoSize(true);
      if (L->TextAlign() != TTextAlign::Leading) L->SetTextAlign(TTextAlign::Leading);
      ApplyLabelColor(L, P.Measuring);
    }
    L->SetFont(FLabelFont);
    const float LabelLeft = FEditMargin->LeftOffset() + P.CellLeft + S->LabelIndent();
    // A rebuild places the label at once; otherwise its position is recorded in `P.Positions`.
    if (Recreate) {
      L->Position()->SetX(LabelLeft);
      L->Position()->SetY(P.RowTop);
      Guarded(P, [&] { DoOnAfterCreateControl(this, Field, L, nullptr); });
    } else {
      AddControlPosition(P.Positions, L, LabelLeft, P.RowTop, L->Width(), L->Height());
    }
    if (!Editor) Editor = Item->EffectiveControl(true);
    // Without an editor, the label is hidden and the cell does not advance.
    if (!Editor) {
      L->SetVisible(false);
      continue;
    }
    L->SetVisible(true);
    if (HorizontalEditControl(P, Item, Editor, L)) {
      P.LastLabelHeight = L->Height();
      // The next cell starts past the wider of the editor and the indented label, plus the gap.
      P.CellLeft += qvMax(P.CellWidth, L->Width() + S->LabelIndent()) + S->BetweenEditsInRow();
    }
  }

  const float ContentBottom =
      P.RowTop + S->BetweenLabelEdit() + P.RowHeight + P.LastLabelHeight + FEditMargin->BottomOffset();
  // The content height is checked against the panel height less 5.
  NarrowForScrollBar(P, ContentBottom, Height() - 5);
  FinishPass(P);
}

bool TqvRecordViewPanel::HorizontalEditControl(TPass& P, TqvRecordViewItem* Item, TStyledControl* Editor, TLabel* L) {
  TqvHorzEditSpacing* S = FEditSpacing->HorizontalView();
  UpdateEditor(Item);
  TField* Field = Item->GetField();
  if (P.Recreate) PrepareNewEditor(P, Item, Editor);
  float Left = EditStartOffset + P.CellLeft;
  float Top = P.RowTop + S->BetweenLabelEdit() + L->Height();
  // The editor is 4 px wider than the item's width.
  float W = Item->Width() + 1 + 3;
  const bool Multi = IsMultiLineEditControl(Editor);
  // A maximized memo starts at the left margin and is at least `MemoMin` wide.
  if (Multi && FOptions.Contains(TqvRecordViewPanelOption::rvopMaximizeMemoWidth)) {
    Left = EditStartOffset;
    W = qvMax(P.MemoMin, P.Room);
  }
  const bool Shorten = FOptions.Contains(TqvRecordViewPanelOption::rvopShortenEditBox);
  if (Shorten && W > P.Room) W = P.Room;
  // Example: with a text height of 16 and 3 lines, a multi-line editor is 16 * 3 + 8 = 56 high.
  float H = Multi ? TextHeight(nullptr) * FLinesPerMemoControl + 8 : Editor->Height();
  if (P.Recreate && Item->ReadOnly()) Editor->SetEnabled(false);
  if (P.Recreate) {
    Editor->Position()->SetX(Left);
    Editor->Position()->SetY(Top);
    Editor->SetHeight(H);
    Editor->SetWidth(W);
    const float Before = Editor->Width();
    Guarded(P, [&] { DoOnAfterCreateControl(this, Field, Editor, L); });
    // A width changed by the handler is kept, then clamped again when shortening is on.
    if (Editor->Width() != Before) W = Editor->Width();
    if (Shorten && W > P.Room) W = P.Room;
    Editor->SetWidth(W);
  } else {
    H = Editor->Height();
    // Labels beneath: the editor takes the label's top, the label goes below the editor.
    if (FOptions.Contains(TqvRecordViewPanelOption::rvopLabelsBeneathControl)) {
      // Example: a label recorded at top 10, with an editor 22 high and spacing 4, gives the
      // editor top 10 and the label top 35.
      if (TqvRecControlPosition* LP = PositionOf(P.Positions, L)) {
        Top = LP->Top;
        LP->Top = Top + H + S->BetweenLabelEdit() - 1;
      }
    }
    AddControlPosition(P.Positions, Editor, Left, Top, W, H);
  }
  P.CellWidth = W;
  P.RowHeight = qvMax(P.RowHeight, Editor->Height());
  // Tab order follows the order in which items are placed.
  Editor->SetTabOrder(P.TabCounter++);
  // The panel is notified when the field is freed.
  if (P.Recreate && Field) Field->FreeNotification(this);
  return true;
}

}  // namespace qv
