/*
 * Builds one form holding one of each common control under the bare style, paints the whole form
 * into a bitmap and saves that as a PNG file to be looked at by eye; it asserts nothing. The bare
 * style is set before any control is created, so each paints its own default look, and the active
 * style is reset to none only after the form is freed.
 */
#include "CtlTestUtil.h"
#include "ui/Calendar.h"
#include "ui/Edit.h"
#include "ui/ExtCtrls.h"
#include "ui/Header.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/ScrollBox.h"
using namespace fmx;
namespace {
class Shot : public ::testing::Test {};
TEST_F(Shot, Gallery) {
  TStyleManager::SetStyleFromText(S(ctltest::kBareStyle));
  auto* F = Create<TForm>(nullptr);
  F->SetBounds(0, 0, 420, 320);
  // Sets the parent before the bounds, as TCtlTest::Add does, so each control is placed in the
  // form's coordinates.
  auto Add = [&](TControl* C, float X, float Y, float W, float H) { C->SetParent(F); C->SetBounds(X, Y, W, H); return C; };
  auto* B = Create<TButton>(F); B->SetText(u"Button"); Add(B, 10, 10, 80, 24);
  auto* CB = Create<TCheckBox>(F); CB->SetText(u"Check me"); CB->SetIsChecked(true); Add(CB, 100, 12, 120, 20);
  auto* SW = Create<TSwitch>(F); SW->SetIsChecked(true); Add(SW, 230, 6, 60, 30);
  auto* E = Create<TEdit>(F); E->SetText(u"Edit text"); Add(E, 10, 45, 150, 24);
  auto* E2 = Create<TEdit>(F); E2->SetTextPrompt(u"Prompt"); Add(E2, 170, 45, 120, 24);
  auto* SB = Create<TScrollBar>(F); SB->SetMax(100); SB->SetViewportSize(30); SB->SetValue(40); Add(SB, 10, 80, 200, 16);
  auto* L = Create<TLabel>(F); L->SetText(u"A label"); Add(L, 220, 80, 100, 17);
  auto* LB = Create<TListBox>(F); Add(LB, 10, 105, 120, 80);
  LB->Items()->AddStrings(std::vector<String>{u"One", u"Two", u"Three", u"Four", u"Five"}); LB->SetItemIndex(1);
  auto* Cal = Create<TCalendar>(F); Add(Cal, 140, 105, 182, 160); Cal->SetDate(45658);
  auto* M = Create<TMemo>(F); M->SetText(u"Line one\nLine two"); Add(M, 10, 195, 120, 50);
  auto* H = Create<THeader>(F); Add(H, 10, 255, 200, 20);
  // Each header item is created with the form as owner but parented to the header, so it lays out
  // inside the header at 70 units wide.
  for (auto T : {u"Name", u"Value"}) { auto* I = Create<THeaderItem>(F); I->SetText(T); I->SetWidth(70); I->SetParent(H); }
  auto* A = Create<TAniIndicator>(F); Add(A, 330, 10, 40, 40);
  auto* PB = Create<TPopupBox>(F); PB->Items()->Add(u"Item"); PB->SetItemIndex(0); Add(PB, 220, 280, 100, 22);
  TBitmap Bmp;
  F->PaintTo(&Bmp);
  Bmp.SaveToFile(u"/tmp/uictl_gallery.png");
  F->Free();
  TStyleManager::SetStyle(nullptr);
}
}
