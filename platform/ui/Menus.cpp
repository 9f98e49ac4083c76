/*
 * Shows a popup menu and runs the item the user picks. Popup collects the visible TMenuItem
 * children, sizes a new form to fit their text and puts a TMenuView over the whole form with the
 * focus. The view keeps a highlighted index that follows the mouse or the arrow keys. Choose
 * closes the menu and then runs the item's Click. CloseMenu clears the menu's references to the
 * form and view before it hides the form and hands it to Release, so calls made during the close
 * find the menu already shut.
 */
#include "platform/ui/Menus.h"

#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TextLayout.h"

namespace fmx {

QV_REGISTER_CLASS(TMenuItem, [](auto& C) {
  C.Prop(u"IsChecked", &TMenuItem::IsChecked, &TMenuItem::SetIsChecked).Default(false);
  C.Prop(u"AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  C.Prop(u"Action", &TMenuItem::Action, &TMenuItem::SetAction);
})
QV_REGISTER_CLASS(TPopupMenu, [](auto& C) { C.Prop(u"OnPopup", &TPopupMenu::OnPopup); })
QV_REGISTER_CLASS_NOPROPS(TMenuView)

// --- TMenuItem -----------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TTextControl(AOwner) { SetSize(120, 22); }

// Walks up the whole parent chain, so an item nested inside other controls still finds the nearest
// enclosing TPopupMenu.
TPopupMenu* TMenuItem::Menu() const {
  for (TFmxObject* P = Parent(); P; P = P->Parent())
    if (auto* M = dynamic_cast<TPopupMenu*>(P)) return M;
  return nullptr;
}

void TMenuItem::SetIsChecked(bool Value) {
  if (Value == FIsChecked) return;
  FIsChecked = Value;
  StartTriggerAnimation(this, u"IsChecked");
}

void TMenuItem::Click() {
  // The toggle comes before the base Click, so Click handlers already see the new checked state.
  if (FAutoCheck) SetIsChecked(!FIsChecked);
  TTextControl::Click();
}

// --- TPopupMenu ----------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TFmxObject(AOwner) {}

// Closes any open popup first, which clears the view's Menu pointer before this menu goes away.
void TPopupMenu::BeforeDestruction() {
  CloseMenu();
  TFmxObject::BeforeDestruction();
}

int TPopupMenu::ItemsCount() const {
  int N = 0;
  for (TFmxObject* O : Children())
    if (Is<TMenuItem>(O)) ++N;
  return N;
}

// Index counts only TMenuItem children, the same way ItemsCount does. A negative or too-large
// index runs through the loop and throws.
TMenuItem* TPopupMenu::Items(int Index) const {
  int N = 0;
  for (TFmxObject* O : Children())
    if (auto* I = dynamic_cast<TMenuItem*>(O)) {
      if (N == Index) return I;
      ++N;
    }
  throw EListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
}

// Closing first means a second Popup replaces the open form. OnPopup runs before the items are
// collected, so it can still change their visibility or text. The width is the widest text plus
// 40, never less than 80: text 60 wide gives 100. The height is 22 per item plus 2 for the
// one-pixel border above and below, so three items give 68.
void TPopupMenu::Popup(float X, float Y) {
  CloseMenu();
  if (OnPopup) OnPopup(this);
  std::vector<TMenuItem*> Shown;
  float W = 80;
  for (TFmxObject* O : Children())
    if (auto* I = dynamic_cast<TMenuItem*>(O))
      if (I->Visible()) {
        Shown.push_back(I);
        W = std::max(W, TextMeasurer().TextWidth(*I->ResultingTextSettings()->Font(), I->Text()) + 40);
      }
  FForm = Create<TCustomForm>(nullptr);
  FForm->SetBounds(static_cast<int>(std::lround(X)), static_cast<int>(std::lround(Y)), static_cast<int>(std::ceil(W)),
                   static_cast<int>(Shown.size() * TMenuView::ItemHeight) + 2);
  FView = Create<TMenuView>(FForm);
  FView->Menu = this;
  FView->Items = Shown;
  FView->SetParent(FForm);
  FView->SetAlign(TAlignLayout::Client);
  FForm->Show();
  // The view takes the focus so that arrow keys, Return and Escape reach its KeyDown.
  FView->SetFocus();
}

void TPopupMenu::CloseMenu() {
  TCustomForm* F = FForm;
  FForm = nullptr;
  if (FView) FView->Menu = nullptr;  // the view outlives the menu until its form goes
  FView = nullptr;
  if (!F) return;
  F->Hide();
  // The menu may be closing from its own form's handlers: the form goes at the next idle moment.
  F->Release();
}

// --- TMenuView -----------------------------------------------------------------------------------

TMenuView::TMenuView(TComponent* AOwner) : TStyledControl(AOwner) {
  SetCanFocus(true);
  SetStored(false);
}

// Removes the one-pixel top border before dividing by the row height. Y=23 gives floor(22/22)=1,
// the second row. Y=0.5 gives floor(-0.02)=-1, which means no item.
int TMenuView::ItemAt(float Y) const {
  int I = static_cast<int>(std::floor((Y - 1) / ItemHeight));
  return I >= 0 && I < static_cast<int>(Items.size()) ? I : -1;
}

// Invalid or disabled choices return early and leave the menu open. Menu is copied first because
// CloseMenu sets the field to null. The menu is closed before Click, so the item's handler can
// open it again.
void TMenuView::Choose(int Index) {
  if (Index < 0 || Index >= static_cast<int>(Items.size())) return;
  TMenuItem* Item = Items[Index];
  if (!Item->Enabled()) return;
  TPopupMenu* M = Menu;
  if (M) M->CloseMenu();
  Item->Click();
}

void TMenuView::MouseMove(TShiftState Shift, float X, float Y) {
  TStyledControl::MouseMove(Shift, X, Y);
  int I = ItemAt(Y);
  // Repaints only when the pointer enters another row.
  if (I != Highlighted) {
    Highlighted = I;
    Repaint();
  }
}

void TMenuView::MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TStyledControl::MouseClick(Button, Shift, X, Y);
  if (Button == mbLeft) Choose(ItemAt(Y));
}

void TMenuView::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  TStyledControl::KeyDown(Key, KeyChar, Shift);
  int N = static_cast<int>(Items.size());
  switch (Key) {
    case vkDown:
      // Down wraps to the top: with three items, 2 goes to 0, and -1 (nothing highlighted) goes to
      // 0. Up from 0 or -1 goes to the last item.
      Highlighted = N ? (Highlighted + 1) % N : -1;
      break;
    case vkUp:
      Highlighted = N ? (Highlighted <= 0 ? N - 1 : Highlighted - 1) : -1;
      break;
    case vkReturn:
      Key = 0;
      // With nothing highlighted, Choose receives -1 and does nothing.
      Choose(Highlighted);
      return;
    case vkEscape:
      Key = 0;
      if (Menu) Menu->CloseMenu();
      return;
    default:
      return;
  }
  // Only Up and Down reach this point; the key is consumed and the new highlight is painted.
  Key = 0;
  Repaint();
}

void TMenuView::Paint() {
  // When a style resource is linked, the style draws the view and this default look is skipped.
  if (ResourceLink()) return;
  TCanvas* C = Canvas();
  float O = AbsoluteOpacity();
  DefaultLook::FillRoundRect(C, LocalRect(), 0, DefaultLook::Window, O);
  DefaultLook::FrameRoundRect(C, LocalRect(), 0, DefaultLook::Border, O);
  for (int I = 0; I < static_cast<int>(Items.size()); ++I) {
    // Rows start at y=1, below the border, matching ItemAt and the +2 height set in Popup.
    TRectF R{1, 1 + I * ItemHeight, Width() - 1, 1 + (I + 1) * ItemHeight};
    if (I == Highlighted) DefaultLook::FillRoundRect(C, R, 0, 0xFFCCE4F7, O);
    if (Items[I]->IsChecked()) {
      TStrokeBrush S(TBrushKind::Solid, DefaultLook::Accent);
      S.SetThickness(2);
      // The check mark is two 2-pixel strokes drawn inside the 24-pixel left gutter that the text
      // skips.
      C->DrawLine({R.Left + 6, R.Top + 11}, {R.Left + 10, R.Top + 15}, O, &S);
      C->DrawLine({R.Left + 10, R.Top + 15}, {R.Left + 17, R.Top + 6}, O, &S);
    }
    TRectF T = R;
    T.Left += 24;
    DefaultLook::DrawText(C, T, Items[I]->Text(), Items[I]->ResultingTextSettings(), O,
                          Items[I]->Enabled() ? 0 : DefaultLook::Disabled);
  }
}

QV_UNIT(
    Unit_Menus, {&Unit_Forms},
    [] {
      RegisterClasses({TMenuItem::StaticClass(), TPopupMenu::StaticClass()});
    },
    nullptr)

}  // namespace fmx
