// The popup: placement next to its target, opening in a form of its own and coming back to its
// parent when closed, keys, the modal way.
#include "CtlTestUtil.h"
#include "platform/ui/Popup.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace ctltest;

namespace {

// Every test starts with a 120 x 60 popup owned and parented by the form, placed against an 80 x
// 22 button at client (20, 30).
class Popup : public TCtlTest {
 protected:
  void SetUp() override {
    TCtlTest::SetUp();
    Form->SetBounds(100, 50, 400, 300);  // the form's client origin on the screen
    Target = Add<TButton>(20, 30, 80, 22);
    P = Create<TPopup>(Form);
    P->SetParent(Form);
    P->SetSize(120, 60);
    P->SetPlacementTarget(Target);
  }
  TButton* Target = nullptr;
  TPopup* P = nullptr;
};

TEST_F(Popup, PlacementsAroundTheTarget) {
  // The target on the screen: (120, 80) - (200, 102).
  struct {
    TPlacement Placement;
    float X, Y;
  } Cases[] = {{TPlacement::Bottom, 120, 102},   {TPlacement::Top, 120, 20},
               {TPlacement::Left, 0, 80},        {TPlacement::Right, 200, 80},
               {TPlacement::Center, 100, 61},    {TPlacement::BottomCenter, 100, 102},
               {TPlacement::TopCenter, 100, 20}, {TPlacement::RightCenter, 200, 61}};
  // Each expected corner follows from the target rect: Center puts the popup's middle on the
  // target's middle (160, 91), giving (160 - 60, 91 - 30) = (100, 61), and Left ends at the
  // target's left edge, 120 - 120 = 0.
  for (auto& C : Cases) {
    P->SetPlacement(C.Placement);
    TRectF R = P->CalcPopupRect();
    EXPECT_TRUE(coretest::SameRect(R, {C.X, C.Y, C.X + 120, C.Y + 60})) << static_cast<int>(C.Placement);
  }
  P->SetPlacement(TPlacement::Bottom);
  P->SetHorizontalOffset(5);
  P->SetVerticalOffset(1);
  // The offsets shift the Bottom result (120, 102) by (5, 1).
  EXPECT_TRUE(coretest::SameRect(P->CalcPopupRect(), {125, 103, 245, 163}));
  P->PlacementRectangle()->SetRect({0, 0, 10, 10});  // a part of the target
  // The placement rectangle is in target coordinates, so (0, 0)-(10, 10) lies at screen (120,
  // 80)-(130, 90), and its bottom 90 plus the offset 1 gives 91.
  EXPECT_TRUE(coretest::SameRect(P->CalcPopupRect(), {125, 91, 245, 151}));
  P->SetPlacement(TPlacement::Absolute);
  P->PlacementRectangle()->SetRect({300, 400, 320, 410});  // screen coordinates
  // With Absolute the rectangle's own top-left plus the offsets gives (305, 401), and the target
  // no longer counts.
  EXPECT_TRUE(coretest::SameRect(P->CalcPopupRect(), {305, 401, 425, 461}));
}

TEST_F(Popup, BelowTheScreenFlipsAbove) {
  Target->SetBounds(20, Screen->Size().cy - 80, 80, 22);
  P->SetPlacement(TPlacement::Bottom);
  // Near the screen's bottom there is too little room below the target, so the popup goes above
  // and ends at the target's top edge.
  TRectF R = P->CalcPopupRect();
  EXPECT_FLOAT_EQ(R.Bottom, Form->ClientToScreen(Target->Position()->Point()).Y);
}

TEST_F(Popup, OpensInItsFormAndComesBack) {
  auto* Inside = Create<TButton>(Form);
  Inside->SetParent(P);
  // The popup's place among the form's children, checked after closing to show it returns to the
  // same spot.
  int Index = P->Index();
  std::vector<std::string> Log;
  P->OnPopup = [&](TObject*) { Log.push_back("popup"); };
  // Logging IsOpen here shows the close event fires once the popup already counts as closed.
  P->OnClosePopup = [&](TObject*) { Log.push_back(P->IsOpen() ? "close open" : "close"); };
  P->SetIsOpen(true);
  ASSERT_TRUE(P->IsOpen());
  TCustomPopupForm* F = P->PopupForm();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(P->Parent(), F);
  EXPECT_TRUE(P->Visible());
  EXPECT_EQ(F->Popup(), P);
  // The same rect as the Bottom placement case.
  EXPECT_TRUE(coretest::SameRect(F->ScreenRect(), {120, 102, 240, 162}));
  EXPECT_EQ(Inside->Form(), F);  // the children go along
  P->Popup();                    // already open: nothing
  P->ClosePopup();
  EXPECT_FALSE(P->IsOpen());
  EXPECT_EQ(P->Parent(), Form);
  EXPECT_EQ(P->Index(), Index);
  EXPECT_FALSE(P->Visible());
  EXPECT_EQ(P->PopupForm(), nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"popup", "close"}));
}

TEST_F(Popup, EscapeInThePopupFormClosesIt) {
  P->Popup();
  TCustomPopupForm* F = P->PopupForm();
  ASSERT_NE(F, nullptr);
  int Keys = 0;
  // Counting the form's own key handler shows that it still runs for Escape while the popup
  // closes.
  F->OnKeyDown = [&](TObject*, Word&, Char&, TShiftState) { ++Keys; };
  Word K = vkEscape;
  Char Ch = 0;
  F->KeyDown(K, Ch, {});
  EXPECT_EQ(Keys, 1);
  EXPECT_FALSE(P->IsOpen());
  TFmxObject::FreeReleasedObjects();  // the form goes at the next idle moment
}

TEST_F(Popup, ModalPopupAnswersTheSeamAndCloses) {
  // The handler stands in for modal display: it must receive the popup's form, and its result is
  // what Popup(true) returns.
  TApplication::SetShowModalHandler([this](TCommonCustomForm* F) {
    EXPECT_EQ(F, P->PopupForm());
    return mrOk;
  });
  EXPECT_EQ(P->Popup(true), mrOk);
  EXPECT_FALSE(P->IsOpen());
  TApplication::SetShowModalHandler(nullptr);
}

TEST_F(Popup, FreedWhileOpenClosesFirst) {
  P->Popup();
  bool Closed = false;
  // Set after opening, so only a close caused by Free is counted.
  P->OnClosePopup = [&](TObject*) { Closed = true; };
  P->Free();
  EXPECT_TRUE(Closed);
}

}  // namespace
