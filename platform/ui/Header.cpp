/*
 * Lays out and sizes the buttons of a header strip. The header's DoRealign places each visible
 * item side by side from minus OffsetX at its own width, and can stretch the last one. Each item
 * finds its header as its parent and asks for a realign when it is resized or shown or hidden.
 * FArranging is set while the header places items, so their Resize calls do not start another
 * layout. A drag that begins near an item's right edge captures the mouse, changes the item's
 * width and reports it through OnResizeItem. The click that follows such a drag is swallowed.
 */
#include "platform/ui/Header.h"
#include "platform/rtl/Guards.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Graphics.h"

namespace fmx {

// Only values that differ from these defaults are streamed.
QV_REGISTER_CLASS(THeaderItem, [](auto& C) {
  C.Prop(u"Sizable", &THeaderItem::Sizable, &THeaderItem::SetSizable).Default(true);
  C.Prop(u"CanFocus", &THeaderItem::CanFocus, &THeaderItem::SetCanFocus).Default(false);
})
QV_REGISTER_CLASS(THeader, [](auto& C) {
  C.Prop(u"OffsetX", &THeader::OffsetX, &THeader::SetOffsetX).Default(0.0f);
  C.Prop(u"LastItemFill", &THeader::LastItemFill, &THeader::SetLastItemFill).Default(false);
  C.Prop(u"ClipChildren", &THeader::ClipChildren, &THeader::SetClipChildren).Default(true);
})

// --- THeaderItem ---------------------------------------------------------------------------------

THeaderItem::THeaderItem(TComponent* AOwner) : TCustomButton(AOwner) {
  // Items take no focus by default and start 50 by 20 until the header lays them out.
  SetCanFocus(false);
  SetSize(50, 20);
}

// Null when the item's parent is not a header; every caller checks for this.
THeader* THeaderItem::Header() const { return dynamic_cast<THeader*>(Parent()); }

void THeaderItem::Resize() {
  TCustomButton::Resize();
  // The header sets item bounds while FArranging is on, which skips this call and avoids
  // re-entering the layout.
  if (THeader* H = Header())
    if (!H->FArranging) H->Realign();
}

void THeaderItem::VisibleChanged() {
  TCustomButton::VisibleChanged();
  // A hidden item leaves no gap, because the layout skips invisible items.
  if (THeader* H = Header()) H->Realign();
}

void THeaderItem::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FWasSizing = false;
  // X is local, so with a width of 50 and SplitterWidth 4 a press at 46 or more starts sizing.
  // Calling TControl directly bypasses the button's pressed handling.
  if (Button == mbLeft && FSizable && X >= Width() - SplitterWidth) {
    // A press on the right edge sizes the item.
    TControl::MouseDown(Button, Shift, X, Y);
    Capture();
    FSizing = true;
    // The press is stored in absolute coordinates, so the drag distance stays correct even when
    // the item itself moves.
    FDownX = LocalToAbsolute(TPointF{X, Y}).X;
    FDownWidth = Width();
    return;
  }
  TCustomButton::MouseDown(Button, Shift, X, Y);
}

void THeaderItem::MouseMove(TShiftState Shift, float X, float Y) {
  if (!FSizing) {
    TCustomButton::MouseMove(Shift, X, Y);
    return;
  }
  TControl::MouseMove(Shift, X, Y);
  // The new width is the start width plus the absolute drag distance, never below MinWidth. Width
  // 50 dragged 20 right gives 70; dragged 60 left gives 8.
  float W = std::max(MinWidth, FDownWidth + LocalToAbsolute(TPointF{X, Y}).X - FDownX);
  if (W == Width()) return;
  // SetWidth triggers Resize and therefore a header realign. The event fires only when the width
  // actually changed.
  SetWidth(W);
  if (THeader* H = Header())
    if (H->OnResizeItem) H->OnResizeItem(H, this, W);
}

void THeaderItem::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (FSizing) {
    FSizing = false;
    // Marks the drag so that the click arriving after this release can be recognised and dropped.
    FWasSizing = true;
    TControl::MouseUp(Button, Shift, X, Y);
    return;
  }
  TCustomButton::MouseUp(Button, Shift, X, Y);
}

void THeaderItem::MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // A sizing drag is no click.
  if (FWasSizing) {
    FWasSizing = false;
    SetPressed(false);
    return;
  }
  TCustomButton::MouseClick(Button, Shift, X, Y);
  // OnItemClick fires only for a left-button release that lands inside the item.
  if (Button == mbLeft && PointInObjectLocal(X, Y))
    if (THeader* H = Header())
      if (H->OnItemClick) H->OnItemClick(H, this);
}

void THeaderItem::Paint() {
  // A styled resource draws the item instead, so the built-in look is skipped.
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TRectF R = LocalRect();
  DefaultLook::FillRoundRect(C, R, 0, IsPressed() ? DefaultLook::FacePressed : DefaultLook::Face, O);
  TStrokeBrush S(TBrushKind::Solid, DefaultLook::Border);
  // Border lines run half a unit inside the right and bottom edges.
  C->DrawLine({R.Right - 0.5f, R.Top}, {R.Right - 0.5f, R.Bottom}, O, &S);
  C->DrawLine({R.Left, R.Bottom - 0.5f}, {R.Right, R.Bottom - 0.5f}, O, &S);
  TRectF T = R;
  T.Inflate(-3, 0);
  DefaultLook::DrawText(C, T, Text(), ResultingTextSettings(), O);
}

// --- THeader -------------------------------------------------------------------------------------

THeader::THeader(TComponent* AOwner) : TStyledControl(AOwner) {
  SetClipChildren(true);
  SetSize(200, 20);
}

std::vector<THeaderItem*> THeader::ItemList() const {
  std::vector<THeaderItem*> L;
  // Non-item children are ignored. The list is rebuilt on every call, so Count and Items each walk
  // all children.
  for (TFmxObject* O : Children())
    if (auto* I = dynamic_cast<THeaderItem*>(O)) L.push_back(I);
  return L;
}

int THeader::Count() const { return static_cast<int>(ItemList().size()); }

THeaderItem* THeader::Items(int Index) const {
  auto L = ItemList();
  if (Index < 0 || Index >= static_cast<int>(L.size()))
    throw EListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
  return L[Index];
}

void THeader::SetOffsetX(float Value) {
  if (Value == FOffsetX) return;
  FOffsetX = Value;
  Realign();
}

void THeader::SetLastItemFill(bool Value) {
  if (Value == FLastItemFill) return;
  FLastItemFill = Value;
  Realign();
}

void THeader::DoRealign() {
  TStyledControl::DoRealign();
  // A realign requested while items are being placed does nothing.
  if (FArranging) return;
  {
    TRestore Guard(FArranging, true);
    // The visible items stand side by side from the left, as wide as each is set.
    float X = -FOffsetX;
    auto L = ItemList();
    THeaderItem* Last = nullptr;
    // The last visible item is found first, because only it can be stretched.
    for (THeaderItem* I : L)
      if (I->Visible()) Last = I;
    for (THeaderItem* I : L) {
      if (!I->Visible()) continue;
      float W = I->Width();
      // With a width of 200, no offset and visible items 50 and 60 wide, the second starts at 50
      // and is widened to 150. An item that already reaches the edge keeps its width.
      if (FLastItemFill && I == Last && X + W < Width()) W = Width() - X;
      // Align is set to None so that alignment does not move the item away from these bounds.
      I->SetAlign(TAlignLayout::None);
      I->SetBounds(X, 0, W, Height());
      X += W;
    }
  }
}

void THeader::Paint() {
  if (ResourceLink()) return;
  DefaultLook::FillRoundRect(Canvas(), LocalRect(), 0, DefaultLook::Track, AbsoluteOpacity());
}

// Depends on the standard controls unit and registers both classes for streaming. It has no
// finalization.
QV_UNIT(
    Unit_Header, {&Unit_StdCtrls},
    [] {
      RegisterClasses({THeader::StaticClass(), THeaderItem::StaticClass()});
    },
    nullptr)

}  // namespace fmx
