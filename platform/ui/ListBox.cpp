/*
 * Implements the list box. Its items are the TListBoxItem children of the scroll content, and they
 * are found again on every query rather than kept in a list. The item index, each item's
 * IsSelected flag and the press target are kept in step through SetItemIndex, SetIsSelected and
 * the content add and remove hooks. Mouse and key handlers go through UserSelect, which also
 * informs link observers. TListBoxStrings shows the same items as strings, so string edits create
 * and free item objects.
 */
#include "platform/ui/ListBox.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Observers.h"
#include "platform/ui/Graphics.h"

namespace fmx {

namespace {
// Width of the strip at an item's left that holds the check box: it is both the press zone that
// toggles the check and the indent before the text.
constexpr float kCheckArea = 20;
constexpr TAlphaColor kSelectedFill = 0xFFCCE4F7;

// The list box's items seen as strings.
class TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TCustomListBox* ABox) : FBox(ABox) {}
  String Get(int Index) const override { return FBox->ListItems(Index)->Text(); }
  int GetCount() const override { return FBox->Count(); }
  TObject* GetObject(int Index) const override { return FBox->ListItems(Index)->Data(); }
  void PutObject(int Index, TObject* AObject) override {
    FBox->ListItems(Index)->SetData(dynamic_cast<TFmxObject*>(AObject));
  }
  void Put(int Index, const String& S) override { FBox->ListItems(Index)->SetText(S); }
  void Insert(int Index, const String& S) override {
    if (Index < 0 || Index > GetCount()) throw EStringListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
    // The item is owned by the list box but only joins the list once it is placed under the
    // content below.
    auto* Item = Create<TListBoxItem>(FBox);
    // A list whose items are written as objects writes this one as an object too.
    Item->SetStored(FBox->ItemsStored());
    Item->SetText(S);
    // Appending goes after the content's last child. Otherwise the item goes at the child index of
    // the item now at Index, so non-item children of the content keep their place.
    FBox->Content()->InsertObject(
        Index == GetCount() ? FBox->Content()->ChildrenCount() : FBox->ListItems(Index)->Index(), Item);
  }
  // Freeing the item takes it out of the content, and ContentRemoveObject then recomputes the
  // selection.
  void Delete(int Index) override { FBox->ListItems(Index)->Free(); }
  void Clear() override { FBox->Clear(); }

 private:
  TCustomListBox* FBox;
};
}  // namespace

QV_REGISTER_CLASS(TListBoxItem, [](auto& C) {
  C.Prop(u"IsSelected", &TListBoxItem::IsSelected, &TListBoxItem::SetIsSelected).Default(false);
  C.Prop(u"IsChecked", &TListBoxItem::IsChecked, &TListBoxItem::SetIsChecked).Default(false);
  C.Prop(u"HitTest", &TListBoxItem::HitTest, &TListBoxItem::SetHitTest).Default(false);
})
QV_REGISTER_CLASS(TCustomListBox, [](auto& C) {
  C.Prop(u"ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight).Default(0.0f);
  C.Prop(u"ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex).Default(-1);
  // Items written as child objects are not written again as strings (reading both would double
  // them); the strings carry the items only when none is written as an object.
  C.Prop(u"Items", &TCustomListBox::Items, nullptr).StoredWhen([](TObject* O) {
    // Reads the list box's ItemsStored, so the strings are written only while no item is stored as
    // an object.
    return !static_cast<TCustomListBox*>(O)->ItemsStored();
  });
  C.Prop(u"ShowCheckboxes", &TCustomListBox::ShowCheckboxes, &TCustomListBox::SetShowCheckboxes).Default(false);
  C.Prop(u"OnChange", &TCustomListBox::OnChange);
  C.Prop(u"CanFocus", &TCustomListBox::CanFocus, &TCustomListBox::SetCanFocus).Default(true);
})
QV_REGISTER_CLASS_NOPROPS(TListBox)

// --- TListBoxItem --------------------------------------------------------------------------------

TListBoxItem::TListBoxItem(TComponent* AOwner) : TTextControl(AOwner) {
  // The list box takes the presses and hands clicks to its items.
  SetHitTest(false);
  // Matches GetDefaultSize; ArrangeContent later overrides the width and, when ItemHeight is set,
  // the height.
  SetSize(100, 19);
}

TCustomListBox* TListBoxItem::ListBox() const {
  // An item belongs to a list box only while it sits directly in a TScrollContent whose scroll box
  // is a list box; items placed anywhere else report null.
  auto* C = dynamic_cast<TScrollContent*>(Parent());
  return C ? dynamic_cast<TCustomListBox*>(C->ScrollBox()) : nullptr;
}

int TListBoxItem::Index() const {
  TCustomListBox* B = ListBox();
  if (!B) return -1;
  // Linear search through a freshly built item list, so Index costs a pass over the content's
  // children on every call.
  auto L = B->ItemList();
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TListBoxItem::SetIsSelected(bool Value) {
  if (Value == FIsSelected) return;
  FIsSelected = Value;
  // The trigger lets the style animate the selection change; ApplyStyle starts it again for a
  // selected item after a restyle.
  StartTriggerAnimation(this, u"IsSelected");
  Repaint();
  // Selecting an item in a list box makes it the list's item.
  if (Value)
    if (TCustomListBox* B = ListBox())
      if (B->ItemIndex() != Index()) B->SetItemIndex(Index());
}

void TListBoxItem::SetIsChecked(bool Value) {
  if (Value == FIsChecked) return;
  FIsChecked = Value;
  StartTriggerAnimation(this, u"IsChecked");
  Repaint();
  // OnChangeCheck fires on every real change, whether it comes from code, a press in the check
  // strip or the space key.
  if (TCustomListBox* B = ListBox())
    if (B->OnChangeCheck) B->OnChangeCheck(this);
}

void TListBoxItem::ApplyStyle() {
  TTextControl::ApplyStyle();
  // A new style starts out unselected, so the IsSelected trigger is replayed to show the current
  // state.
  if (FIsSelected) StartTriggerAnimation(this, u"IsSelected");
}

void TListBoxItem::Paint() {
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  TRectF R = LocalRect();
  // The selection shows under the style's parts unless the style shows it itself.
  if (FIsSelected && !FindStyleResource(u"selection")) DefaultLook::FillRoundRect(C, R, 0, kSelectedFill, O);
  // When a style is attached, the item draws no check box and no text of its own; only the
  // fallback selection fill above is painted.
  if (ResourceLink()) return;
  TCustomListBox* B = ListBox();
  if (B && B->ShowCheckboxes()) {
    // The box is at most 12 high and leaves 2 above and below. For a 19-high item, S = 12 and the
    // box spans 4..16 across and 3.5..15.5 down.
    float S = std::min(12.0f, R.Height() - 4);
    TRectF Box{4, (R.Height() - S) / 2, 4 + S, (R.Height() + S) / 2};
    DefaultLook::FillRoundRect(C, Box, 2, DefaultLook::Window, O);
    DefaultLook::FrameRoundRect(C, Box, 2, DefaultLook::Border, O);
    if (FIsChecked) {
      TRectF In = Box;
      In.Inflate(-3, -3);
      DefaultLook::FillRoundRect(C, In, 1, DefaultLook::Accent, O);
    }
    // Shifts the text past the check strip, so with check boxes the text starts at 24 instead of
    // 4.
    R.Left += kCheckArea;
  }
  R.Left += 4;
  DefaultLook::DrawText(C, R, Text(), ResultingTextSettings(), O);
}

// --- TCustomListBox ------------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomScrollBox(AOwner) {
  FItems.Create<TListBoxStrings>(this);
  SetCanFocus(true);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::BeforeDestruction() {
  // Cleared before the base teardown frees the children. ContentRemoveObject then meets FItemIndex
  // = -1 and skips its rescan, and no stale pressed item remains.
  FItemIndex = -1;
  FPressed = nullptr;
  TCustomScrollBox::BeforeDestruction();
}

std::vector<TListBoxItem*> TCustomListBox::ItemList() const {
  // Rebuilt on every call from the content's children in order, skipping any child that is not an
  // item; Count, ListItems and ItemsStored all pay this cost.
  std::vector<TListBoxItem*> L;
  if (Content())
    for (TFmxObject* O : Content()->Children())
      if (auto* I = dynamic_cast<TListBoxItem*>(O)) L.push_back(I);
  return L;
}

int TCustomListBox::Count() const { return static_cast<int>(ItemList().size()); }

TListBoxItem* TCustomListBox::ListItems(int Index) const {
  auto L = ItemList();
  if (Index < 0 || Index >= static_cast<int>(L.size()))
    throw EListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
  return L[Index];
}

TListBoxItem* TCustomListBox::Selected() const {
  // The range check comes first so a stale index returns null instead of the EListError that
  // ListItems throws.
  return FItemIndex >= 0 && FItemIndex < Count() ? ListItems(FItemIndex) : nullptr;
}

TListBoxItem* TCustomListBox::ItemByPoint(float X, float Y) {
  // The point is mapped into content coordinates, so scrolling is accounted for. A point outside
  // the viewport still gives null, even if a scrolled-away item lies under it.
  TPointF P = Content()->AbsoluteToLocal(LocalToAbsolute(TPointF{X, Y}));
  if (!ViewportRect().Contains({X, Y})) return nullptr;
  for (TListBoxItem* I : ItemList())
    if (I->Visible() && I->BoundsRect().Contains(P)) return I;
  return nullptr;
}

void TCustomListBox::SetItemIndex(int Value) {
  // Any out-of-range value means no selection. With 3 items, 5 or -7 both become -1, and they
  // return early when nothing was selected.
  if (Value < 0 || Value >= Count()) Value = -1;
  if (Value == FItemIndex) return;
  auto L = ItemList();
  int Old = FItemIndex;
  FItemIndex = Value;
  // The old index is checked against the current list because items may have gone since it was
  // set.
  if (Old >= 0 && Old < static_cast<int>(L.size())) L[Old]->SetIsSelected(false);
  if (Value >= 0) {
    // FItemIndex is already Value here, so the item's SetIsSelected sees a matching ItemIndex and
    // does not call back into SetItemIndex.
    L[Value]->SetIsSelected(true);
    ScrollToItem(L[Value]);
  }
  // Fires for any change made through SetItemIndex, including changes made by code.
  DoChange();
}

void TCustomListBox::DoChange() {
  if (OnChange) OnChange(this);
}

void TCustomListBox::UserSelect(int Index) {
  // Repeating the current selection neither fires OnChange nor notifies observers.
  if (Index == FItemIndex) return;
  SetItemIndex(Index);
  TObservers* O = Observers();
  if (O->IsObserving(TObserverMapping::EditLinkID) || O->IsObserving(TObserverMapping::ControlValueID))
    TLinkObservers::ListSelectionChanged(O);
}

bool TCustomListBox::CanObserve(int ID) const {
  return ID == TObserverMapping::EditLinkID || ID == TObserverMapping::ControlValueID;
}

void TCustomListBox::SetItemHeight(float Value) {
  if (Value == FItemHeight) return;
  FItemHeight = Value;
  Realign();
}

void TCustomListBox::SetShowCheckboxes(bool Value) {
  if (Value == FShowCheckboxes) return;
  FShowCheckboxes = Value;
  Repaint();
}

void TCustomListBox::Clear() {
  BeginUpdate();
  // BeginUpdate holds off realignment while each item is freed, and each removal goes through
  // ContentRemoveObject; EndUpdate then realigns once.
  for (TListBoxItem* I : ItemList()) I->Free();
  FItemIndex = -1;
  EndUpdate();
}

void TCustomListBox::BeginUpdate() { TCustomScrollBox::BeginUpdate(); }

void TCustomListBox::EndUpdate() {
  TCustomScrollBox::EndUpdate();
  // Realigns only when the outermost EndUpdate closes the batch.
  if (!IsUpdating()) Realign();
}

void TCustomListBox::ContentAddObject(TFmxObject* AObject) {
  TCustomScrollBox::ContentAddObject(AObject);
  if (auto* I = dynamic_cast<TListBoxItem*>(AObject)) {
    // A selected item brought in becomes the list's selection.
    if (I->IsSelected()) FItemIndex = I->Index();
    // The items are written either all as strings or all as objects: once one is written as an
    // object the strings are not written, and an item made from a string must not be lost.
    if (I->Stored())
      for (TListBoxItem* Other : ItemList())
        if (!Other->Stored()) Other->SetStored(true);
  }
}

bool TCustomListBox::ItemsStored() const {
  // True as soon as one item is stored; each step goes through ListItems, so the whole list is
  // rebuilt per item.
  for (int I = 0; I < Count(); ++I)
    if (ListItems(I)->Stored()) return true;
  return false;
}

void TCustomListBox::ContentRemoveObject(TFmxObject* AObject) {
  TCustomScrollBox::ContentRemoveObject(AObject);
  // Drops the press target, so a later click cannot reach an item that has left.
  if (AObject == FPressed) FPressed = nullptr;
  if (auto* I = dynamic_cast<TListBoxItem*>(AObject)) {
    // The selection follows its item; an item leaving takes the selection with it.
    if (I->IsSelected()) FItemIndex = -1;
    else if (FItemIndex >= 0) {
      // When an unselected item leaves, later indices may shift, so the selection is found again
      // by scanning; if several items are selected, the last one wins.
      auto L = ItemList();
      FItemIndex = -1;
      for (std::size_t K = 0; K < L.size(); ++K)
        if (L[K]->IsSelected()) FItemIndex = static_cast<int>(K);
    }
  }
}

void TCustomListBox::ArrangeContent() {
  // Each visible item takes the viewport's full width and starts where the previous one ended;
  // hidden items take no space. With ItemHeight 0 and heights 19 and 30 the tops are 0 and 19;
  // with ItemHeight 25 they are 0 and 25.
  float W = ViewportRect().Width();
  float Y = 0;
  for (TListBoxItem* I : ItemList()) {
    if (!I->Visible()) continue;
    float H = FItemHeight > 0 ? FItemHeight : I->Height();
    TRectF R{0, Y, W, Y + H};
    // Bounds are set only when they differ, so an arrange that changes nothing moves nothing.
    if (I->BoundsRect() != R) I->SetBounds(0, Y, W, H);
    Y += H;
  }
}

void TCustomListBox::ScrollToItem(TListBoxItem* Item) {
  if (!Item) return;
  TRectF R = Item->BoundsRect();
  float VH = ClientHeight();
  TPointF P = ViewportPosition();
  // Scrolls just enough to show the item. With a client height of 100 at position 0, an item
  // spanning 190..209 moves the position to 109; an item above the view aligns its top with the
  // view's top.
  if (R.Top < P.Y) P.Y = R.Top;
  else if (R.Bottom > P.Y + VH) P.Y = R.Bottom - VH;
  SetViewportPosition(P);
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TCustomScrollBox::MouseDown(Button, Shift, X, Y);
  // Cleared on every press, so a click only acts on an item pressed with the left button during
  // this same press.
  FPressed = nullptr;
  if (Button != mbLeft) return;
  TListBoxItem* I = ItemByPoint(X, Y);
  if (!I) return;
  FPressed = I;
  if (FShowCheckboxes) {
    // The press point is taken into the item's coordinates; only the left 20 toggles the check.
    // The item is still selected afterwards.
    TPointF P = I->AbsoluteToLocal(LocalToAbsolute(TPointF{X, Y}));
    if (P.X < kCheckArea) I->SetIsChecked(!I->IsChecked());
  }
  UserSelect(I->Index());
}

void TCustomListBox::MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // Taken and cleared before the base click runs, so the pressed item is used at most once.
  TListBoxItem* Pressed = FPressed;
  FPressed = nullptr;
  TCustomScrollBox::MouseClick(Button, Shift, X, Y);
  // A click on an item is the item's click.
  if (Pressed && Button == mbLeft && ItemByPoint(X, Y) == Pressed) {
    Pressed->Click();
    if (OnItemClick) OnItemClick(this, Pressed);
  }
}

void TCustomListBox::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TCustomScrollBox::KeyDown(Key, KeyChar, Shift);
  int N = Count();
  // Does nothing on an empty list or when the base handler already consumed the key.
  if (N == 0 || (Key == 0 && KeyChar == 0)) return;
  int Page = 1;
  if (N > 0) {
    // A page is the number of whole rows that fit, using the first item's height when ItemHeight
    // is 0. A client height of 100 with 19-high items gives 5; it is never less than 1.
    float H = FItemHeight > 0 ? FItemHeight : ListItems(0)->Height();
    Page = std::max(1, static_cast<int>(ClientHeight() / std::max(1.0f, H)));
  }
  int I = FItemIndex;
  switch (Key) {
    case vkUp:
      // From no selection (-1), Up goes to 0, and so does Down through the clamp below.
      I = std::max(0, I - 1);
      break;
    case vkDown:
      I = std::min(N - 1, I + 1);
      break;
    case vkHome:
      I = 0;
      break;
    case vkEnd:
      I = N - 1;
      break;
    case vkPrior:
      I = std::max(0, I - Page);
      break;
    case vkNext:
      // Page Down from no selection counts from 0, so a page of 5 lands on index 5, or on the last
      // item when there are fewer.
      I = std::min(N - 1, (I < 0 ? 0 : I) + Page);
      break;
    default:
      // Other keys do not move the selection. Only space toggles the selected item's check, and
      // only with check boxes shown.
      if (FShowCheckboxes && (Key == vkSpace || KeyChar == u' ') && Selected()) {
        Selected()->SetIsChecked(!Selected()->IsChecked());
        Key = 0;
        KeyChar = 0;
      }
      return;
  }
  UserSelect(I);
  // Only Key is cleared, so the typed character of a navigation key is still passed on.
  Key = 0;
}

QV_UNIT(
    Unit_ListBox, {&Unit_ScrollBox},
    [] {
      RegisterClasses({TListBoxItem::StaticClass(), TCustomListBox::StaticClass(), TListBox::StaticClass()});
    },
    nullptr)

}  // namespace fmx
