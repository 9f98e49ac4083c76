// Apply, the measuring routines shared by both layouts, and the vertical layout: one row per
// item, labels right-aligned in a column, editors from one common left edge.
#include <algorithm>

#include "foundation/qvCommon.h"
#include "recpanel/qvRecPanelPass.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Math.h"
#include "foundation/qvEdit.h"
#include "platform/ui/Graphics.h"

namespace qv {

using namespace fmx;

// Nothing happens, and false is returned, while the panel is loading, already inside Apply, still
// without a style, or while the field list is inside BeginUpdate/EndUpdate. A pass that runs
// returns true.
bool TqvRecordViewPanel::Apply(bool Recreate) {
  if (ComponentState().Contains(csLoading) || InApply || !StyleApplied || FFields->UpdateCount() > 0) return false;
  TPass P;
  {
    // InApply stays true for the whole block, so an event handler that calls Apply again gets
    // false instead of starting a nested pass.
    TRestore Guard(InApply, true);
    // Both bars go back to zero, so the pass places controls from an unscrolled view.
    if (TScrollBar* V = VScrollBar()) V->SetValue(0);
    if (TScrollBar* H = HScrollBar()) H->SetValue(0);
    P.Recreate = Recreate;
    // The panel's realignment waits for the end of the pass: every label and editor placed would
    // otherwise realign the whole scroll box once more.
    BeginUpdate();
    // EndUpdate also runs if a layout routine throws, so the panel is never left in update mode.
    TScopeExit Hold([this] { EndUpdate(); });
    if (FOrientation == TqvRecordViewPanelOrientation::Horizontal) DisplayHorizontal(Recreate, P);
    else DisplayVertical(Recreate, P);
  }
  // Handler exceptions were collected by Guarded during the pass. The first one is rethrown only
  // here, after the update and InApply have been released.
  RecreateNextTime = false;
  if (P.Error) std::rethrow_exception(P.Error);
  return true;
}

// --- measuring ---------------------------------------------------------------------------------
bool TqvRecordViewPanel::ShowField(TField* Field, bool AReadOnly) const {
  // A null field is never shown. Read-only and calculated fields are hidden only when the matching
  // option is set.
  if (!Field) return false;
  if (FOptions.Contains(TqvRecordViewPanelOption::rvopHideReadOnly) && AReadOnly) return false;
  if (FOptions.Contains(TqvRecordViewPanelOption::rvopHideCalculated) && Field->Calculated()) return false;
  return true;
}

namespace {
// The right edge is pushed far out so the panel's content width does not clip the measurement.
// MeasureText then shrinks R to the text.
TRectF MeasureRect(TqvRecordViewPanel* Panel, TFont* Font, const String& Text) {
  TCanvas* C = TCanvasManager::MeasureCanvas();
  C->Font()->Assign(Font);
  TRectF R = Panel->ContentRect();
  R.Right = 10000;
  C->MeasureText(R, Text, false, Panel->FillTextFlags(), TTextAlign::Leading, TTextAlign::Center);
  return R;
}
}  // namespace

float TqvRecordViewPanel::TextWidth(const String& Value, TFont* AFont) {
  return MeasureRect(this, AFont ? AFont : FFont, Value).Width();
}

// The height of a single "Z" serves as the line height, for example for the memo height in
// VerticalEditControl.
float TqvRecordViewPanel::TextHeight(TFont* AFont) { return MeasureRect(this, AFont ? AFont : FFont, u"Z").Height(); }

float TqvRecordViewPanel::CanvasWidth(const String& Value) {
  TCanvas* C = TCanvasManager::MeasureCanvas();
  C->Font()->Assign(FFont);
  return C->TextWidth(Value);
}

// Entries are only recorded here. FinishPass applies their bounds once the whole pass is measured.
void TqvRecordViewPanel::AddControlPosition(TqvRecControlPositions& List, TControl* Control, float Left, float Top,
                                            float Width, float Height) {
  auto Pos = std::make_unique<TqvRecControlPosition>();
  Pos->Control = Control;
  Pos->Left = Left;
  Pos->Top = Top;
  Pos->Width = Width;
  Pos->Height = Height;
  List.push_back(std::move(Pos));
}

// --- shared steps ------------------------------------------------------------------------------
TLabel* TqvRecordViewPanel::CreateMeasuringLabel() {
  // The label is parented and styled so it measures with the style's font. Each override that is
  // set (size not 0, family not empty, style not empty) is written to the font and removed from
  // StyledSettings, so the style cannot overwrite it.
  auto* L = Create<TLabel>(this);
  L->SetParent(this);
  L->SetVisible(false);
  L->SetAutoSize(true);
  L->ApplyStyleLookup();
  TqvOverrideStyleSettings* O = FOverrideStyleSettings->LabelAttributes();
  TStyledSettings S = L->StyledSettings();
  if (O->FontSize() != 0) {
    L->Font()->SetSize(O->FontSize());
    S.Exclude(TStyledSetting::Size);
  }
  if (!O->FontFamily().empty()) {
    L->Font()->SetFamily(O->FontFamily());
    S.Exclude(TStyledSetting::Family);
  }
  if (!O->FontStyle().Empty()) {
    L->Font()->SetStyle(O->FontStyle());
    S.Exclude(TStyledSetting::Style);
  }
  L->SetStyledSettings(S);
  return L;
}

void TqvRecordViewPanel::ApplyLabelColor(TLabel* L, TLabel* Measuring) {
  // The alignment the layout gives the label (trailing in the column, leading over an editor)
  // must not yield to the style's.
  TStyledSettings S = Measuring->StyledSettings();
  S.Exclude(TStyledSetting::Other);
  const TAlphaColor C = FOverrideStyleSettings->LabelAttributes()->FontColor();
  // A color of 0 means no override: the font color is handed back to the style.
  if (C != 0) {
    L->SetFontColor(C);
    S.Exclude(TStyledSetting::FontColor);
  } else {
    S.Include(TStyledSetting::FontColor);
  }
  L->SetStyledSettings(S);
}

// An existing label is kept. Otherwise a new label is created, owned by the panel, not stored with
// the form, and attached to the item.
TLabel* TqvRecordViewPanel::TakeLabel(TqvRecordViewItem* Item) {
  if (TLabel* L = Item->LabelControl()) return L;
  Item->FreeLabel();
  auto* L = Create<TLabel>(this);
  L->SetStored(false);
  Item->SetLabelControl(L);
  return L;
}

// This is the same filter the layout loops use: refused, invisible and NewLine items, and fields
// ShowField hides, get no editor. NarrowForScrollBar and FinishPass depend on it.
TStyledControl* TqvRecordViewPanel::ShownEditor(TqvRecordViewItem* Item) {
  if (IsRefused(Item) || !Item->Visible() || Item->ItemType() == TqvRecordViewItemType::NewLine) return nullptr;
  if (!ShowField(Item->GetField(), Item->ReadOnly())) return nullptr;
  return Item->EffectiveControl(true);
}

void TqvRecordViewPanel::PrepareNewEditor(TPass& P, TqvRecordViewItem* Item, TStyledControl* Editor) {
  Editor->SetVisible(false);
  Editor->SetParent(this);
  TField* F = Item->GetField();
  // A read-only or calculated field gets the read-only back color on a TqvCustomEdit and loses
  // CanFocus. That also keeps Tab from stopping on it.
  if (Item->ReadOnly() || (F && F->Calculated())) {
    if (auto* E = dynamic_cast<TqvCustomEdit*>(Editor)) E->OverrideStyleSettings()->SetBackColor(FReadOnlyColor);
    Editor->SetCanFocus(false);
  }
  if (auto* E = dynamic_cast<TqvCustomEdit*>(Editor)) {
    // The length limit comes from the string field's Size only when the field has no edit mask.
    if (auto* SF = dynamic_cast<TStringField*>(F); SF && SF->EditMask().empty()) E->SetMaxLength(SF->Size());
  }
}

// This runs only when the content is taller than Limit. Room loses the bar's width, and any
// control wider than the new Room is cut to it, for example 300 becomes 284 with a 16-wide bar.
// Single-line edits are spared unless ShortenEditBox or ConsistentEditWidth is set.
void TqvRecordViewPanel::NarrowForScrollBar(TPass& P, float ContentBottom, float Limit) {
  if (!(Limit < ContentBottom)) return;
  TScrollBar* Bar = VScrollBar();
  P.Room -= Bar ? Bar->Width() : 0;
  const bool All = FOptions.Contains(TqvRecordViewPanelOption::rvopShortenEditBox) ||
                   FOptions.Contains(TqvRecordViewPanelOption::rvopConsistentEditWidth);
  auto Narrow = [&](TFmxObject* C, float W) { return W > P.Room && (All || !IsSingleLineEditControl(C)); };
  // On recreate the controls already carry their widths. Otherwise only the deferred positions are
  // changed, and FinishPass applies them.
  if (P.Recreate) {
    for (int32_t I = 0; I < FFields->Count(); ++I) {
      TStyledControl* E = ShownEditor((*FFields)[I]);
      if (E && Narrow(E, E->Width())) E->SetWidth(P.Room);
    }
  } else {
    for (auto& Pos : P.Positions)
      if (Is<TStyledControl>(Pos->Control) && Narrow(Pos->Control, Pos->Width)) Pos->Width = P.Room;
  }
}

// The deferred bounds are applied first, and then editors of shown items become visible. An item
// without a shown editor has its label hidden. The measuring label and the position list are
// discarded at the end of every pass.
void TqvRecordViewPanel::FinishPass(TPass& P) {
  for (auto& Pos : P.Positions)
    if (Is<TStyledControl>(Pos->Control)) Pos->Control->SetBounds(Pos->Left, Pos->Top, Pos->Width, Pos->Height);
  for (int32_t I = 0; I < FFields->Count(); ++I) {
    TqvRecordViewItem* Item = (*FFields)[I];
    if (TStyledControl* E = ShownEditor(Item)) E->SetVisible(true);
    else if (Item->LabelControl()) Item->LabelControl()->SetVisible(false);
  }
  P.Measuring->SetParent(nullptr);
  FreeAndNil(P.Measuring);
  P.Positions.clear();
}

// --- vertical ----------------------------------------------------------------------------------
void TqvRecordViewPanel::DisplayVertical(bool Recreate, TPass& P) {
  // With an inactive data link no controls are touched, not even freed.
  if (!FDataLink->Active()) return;
  if (Recreate) {
    // A recreate frees the generated controls and forgets earlier refusals, so
    // OnBeforeCreateControl is asked again for each item.
    FreeNonCustomControls(true);
    FRefused.clear();
  }
  P.RowTop = FEditMargin->TopOffset();
  // An empty list is first filled with all fields.
  if (FFields->Count() == 0) AddAllFields();
  P.Measuring = CreateMeasuringLabel();
  TFont* LabelFontOfPass = P.Measuring->Font();

  float Column = 0;
  // The first loop finds the widest title. With the registered defaults, a widest title of 72
  // gives LabelColumn 80, EditStartOffset 5 + 80 + 5 = 90, and on a panel 400 wide Room = 400 -
  // (90 + 5) - 4 = 301.
  for (int32_t I = 0; I < FFields->Count(); ++I) {
    TqvRecordViewItem* Item = (*FFields)[I];
    if (Item->ItemType() == TqvRecordViewItemType::NewLine || !Item->Visible() || IsRefused(Item)) continue;
    if (!ShowField(Item->GetField(), Item->ReadOnly())) continue;
    P.Measuring->SetText(Item->Title());
    TSizeF Size;
    float W;
    if (P.Measuring->CalcTextObjectSize(Width(), Size)) W = static_cast<float>(Round(Size.Width()));
    else W = TextWidth(Item->Title(), LabelFontOfPass) + 10;
    Column = qvMax(Column, W);
  }
  P.LabelColumn = Column + 8;
  EditStartOffset = FEditMargin->LeftOffset() + P.LabelColumn + FEditSpacing->VerticalView()->BetweenLabelEdit();
  P.Room = Width() - (EditStartOffset + FEditMargin->RightOffset()) - 4;
  P.TabCounter = 0;

  for (int32_t I = 0; I < FFields->Count(); ++I) {
    TqvRecordViewItem* Item = (*FFields)[I];
    if (Item->ItemType() == TqvRecordViewItemType::NewLine || !Item->Visible()) continue;
    TField* Field = Item->GetField();
    if (!ShowField(Field, Item->ReadOnly())) continue;
    // Refused items are skipped only without a recreate. A recreate cleared FRefused and asks the
    // handler again.
    if (!Recreate && IsRefused(Item)) continue;
    bool Accept = true;
    // Accept starts as true, so a handler that throws before changing it leaves the item accepted.
    // The exception is kept in P.
    if (Recreate) Guarded(P, [&] { DoOnBeforeCreateControl(this, Field, Accept); });
    if (!Accept) {
      FRefused.insert(Item);
      continue;
    }
    TStyledControl* Editor = nullptr;
    // Without a recreate, an item that has no control is skipped before its label is taken or
    // changed.
    if (!Recreate) {
      Editor = Item->EffectiveControl(true);
      if (!Editor) continue;
    }
    TLabel* L = TakeLabel(Item);
    if (Recreate) {
      L->SetParent(this);
      L->SetAutoSize(false);
      L->SetWidth(P.LabelColumn);
      L->SetWordWrap(false);
      L->SetFont(LabelFontOfPass);
      ApplyLabelColor(L, P.Measuring);
      L->SetText(Item->Title());
      L->SetTextAlign(TTextAlign::Trailing);
    } else {
      if (L->AutoSize()) L->SetAutoSize(false);
      if (L->Width() != P.LabelColumn) L->SetWidth(P.LabelColumn);
      if (L->TextAlign() != TTextAlign::Trailing) L->SetTextAlign(TTextAlign::Trailing);
      ApplyLabelColor(L, P.Measuring);
    }
    L->SetFont(LabelFontOfPass);
    const float LabelLeft = FEditMargin->LeftOffset();
    const bool CheckboxDrop = UseCustomControls() && Item->ControlType() == gdctCheckbox;
    // A checkbox row puts its label 1 below the row top, every other row 4 below it.
    const float LabelTop = P.RowTop + (CheckboxDrop ? 1 : 4);
    if (Recreate) {
      L->Position()->SetX(LabelLeft);
      L->Position()->SetY(LabelTop);
      Guarded(P, [&] { DoOnAfterCreateControl(this, Field, L, nullptr); });
    } else {
      AddControlPosition(P.Positions, L, LabelLeft, LabelTop, L->Width(), L->Height());
    }
    // On a recreate the editor is fetched only after the label's OnAfterCreateControl has run. If
    // there is no editor, the label is hidden and the row takes no height.
    if (!Editor) Editor = Item->EffectiveControl(true);
    if (!Editor) {
      L->SetVisible(false);
      continue;
    }
    L->SetVisible(true);
    VerticalEditControl(P, Item, Editor, L);
  }

  // The last row also added BetweenRow, which is taken back off here.
  const float ContentHeight = P.RowTop + FEditMargin->BottomOffset() - FEditSpacing->VerticalView()->BetweenRow();
  NarrowForScrollBar(P, ContentHeight, Height());
  FinishPass(P);
}

bool TqvRecordViewPanel::VerticalEditControl(TPass& P, TqvRecordViewItem* Item, TStyledControl* Editor, TLabel* L) {
  UpdateEditor(Item);
  TField* Field = Item->GetField();
  if (P.Recreate) PrepareNewEditor(P, Item, Editor);
  const bool Shorten = FOptions.Contains(TqvRecordViewPanelOption::rvopShortenEditBox);
  const bool Consistent = FOptions.Contains(TqvRecordViewPanelOption::rvopConsistentEditWidth);
  // ShortenEditBox caps the width at Room and ConsistentEditWidth raises it to Room. With both
  // options set, every editor ends up exactly Room wide.
  auto Clamp = [&](float W) {
    if (Shorten && W > P.Room) W = P.Room;
    if (Consistent && W < P.Room) W = P.Room;
    return W;
  };
  // A single-line edit takes the item's Width plus 4. Any other editor fills the room.
  float W = IsSingleLineEditControl(Editor) ? Item->Width() + 4 : P.Room;
  W = Clamp(W);
  const float Left = EditStartOffset;
  const float Top = P.RowTop;
  // For a memo, a line height of 16 with FLinesPerMemoControl 3 gives 16 * 3 + 8 = 56.
  float H = IsMultiLineEditControl(Editor) ? TextHeight(nullptr) * FLinesPerMemoControl + 8 : Editor->Height();
  if (P.Recreate && Item->ReadOnly()) Editor->SetEnabled(false);
  if (P.Recreate) {
    Editor->Position()->SetX(Left);
    Editor->Position()->SetY(Top);
    Editor->SetHeight(H);
    Editor->SetWidth(W);
    const float Before = Editor->Width();
    Guarded(P, [&] { DoOnAfterCreateControl(this, Field, Editor, L); });
    // A width set by the handler is kept, but it is clamped again so the options still hold.
    if (Editor->Width() != Before) W = Editor->Width();
    Editor->SetWidth(Clamp(W));
  } else {
    // Without a recreate the editor keeps its current height, and the computed memo height is
    // dropped.
    H = Editor->Height();
    AddControlPosition(P.Positions, Editor, Left, Top, W, H);
  }
  // The next row starts below the editor's actual height, so a height changed by the handler still
  // shifts the following rows.
  P.RowTop += Editor->Height() + FEditSpacing->VerticalView()->BetweenRow();
  Editor->SetTabOrder(P.TabCounter++);
  // On a recreate the panel asks to be notified when the field is freed.
  if (P.Recreate && Field) Field->FreeNotification(this);
  return true;
}

}  // namespace qv
