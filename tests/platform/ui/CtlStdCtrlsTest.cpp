// The standard controls: scroll bar range and change events, track and thumb, check box and
// switch toggling (with an action), buttons, label auto-size, painting of the default look.
#include "CtlTestUtil.h"
#include "platform/rtl/Props.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Objects.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace ctltest;

namespace {

class StdCtrls : public TCtlTest {};

// --- scroll bar ----------------------------------------------------------------------------------

TEST_F(StdCtrls, ScrollBarKeepsValueWithinRangeLessViewport) {
  auto* B = Add<TScrollBar>(0, 0, 150, 18);
  std::vector<float> Changes;
  B->OnChange = [&](TObject*) { Changes.push_back(B->Value()); };
  B->SetMax(500);
  B->SetViewportSize(220);
  struct {
    float Set, Expect;
  } Cases[] = {{100, 100}, {400, 280}, {-5, 0}, {280, 280}, {279.5f, 279.5f}};
  for (auto& C : Cases) {
    B->SetValue(C.Set);
    EXPECT_FLOAT_EQ(B->Value(), C.Expect) << C.Set;
  }
  // One change event per change of Value, none for a value that stays.
  EXPECT_EQ(Changes, (std::vector<float>{100, 280, 0, 280, 279.5f}));
  // A smaller range moves the value into it, with a change event.
  B->SetMax(300);
  EXPECT_FLOAT_EQ(B->Value(), 80);
  EXPECT_FLOAT_EQ(Changes.back(), 80);
  // A stretched Min lets the value go below 0 (overscroll), and back when Min returns.
  B->SetMin(-30);
  B->SetValue(-20);
  EXPECT_FLOAT_EQ(B->Value(), -20);
  B->SetMin(0);
  EXPECT_FLOAT_EQ(B->Value(), 0);
  // A viewport larger than the range pins the value to Min.
  B->SetViewportSize(1000);
  B->SetValue(50);
  EXPECT_FLOAT_EQ(B->Value(), 0);
}

TEST_F(StdCtrls, ScrollBarRangeIsAnimatablePropertyByName) {
  auto* B = Add<TScrollBar>(0, 0, 150, 18);
  SetPropValue(B, u"Max", TValue(200.0f));
  SetPropValue(B, u"Value", TValue(150.0f));
  EXPECT_FLOAT_EQ(B->Value(), 150);
  EXPECT_FLOAT_EQ(GetPropValue(B, u"Max").AsExtended(), 200);
}

TEST_F(StdCtrls, ScrollGeometryPlacesThumbByViewportShare) {
  TScrollGeometry G{0, 400, 100, 100, TOrientation::Vertical};
  TRectF T = G.ThumbRect({0, 0, 10, 200});
  EXPECT_TRUE(coretest::SameRect(T, {0, 50, 10, 100}));   // a quarter of the track, a third down
  EXPECT_FLOAT_EQ(G.ValueAt({0, 0, 10, 200}, 150), 300);  // the end of the free run
  EXPECT_FLOAT_EQ(G.ValueAt({0, 0, 10, 200}, -10), 0);
  TScrollGeometry NoViewport{0, 100, 50, 0, TOrientation::Horizontal};
  EXPECT_FLOAT_EQ(NoViewport.ThumbRect({0, 0, 110, 10}).Width(), 10);  // square thumb
}

TEST_F(StdCtrls, ScrollBarDefaultLookDragsThumbAndPages) {
  auto* B = Add<TScrollBar>(0, 0, 200, 20);
  B->SetMax(400);
  B->SetViewportSize(100);
  int Changes = 0;
  B->OnChange = [&](TObject*) { ++Changes; };
  // Thumb covers 0..50; dragging it by 30 moves a quarter of the free 150 → value 80.
  B->MouseDown(mbLeft, {}, 10, 10);
  B->MouseMove({ssLeft}, 40, 10);
  B->MouseUp(mbLeft, {}, 40, 10);
  EXPECT_FLOAT_EQ(B->Value(), 60);
  // A press behind the thumb pages by the viewport.
  B->MouseDown(mbLeft, {}, 190, 10);
  B->MouseUp(mbLeft, {}, 190, 10);
  EXPECT_FLOAT_EQ(B->Value(), 160);
  EXPECT_EQ(Changes, 2);
}

TEST_F(StdCtrls, TrackWithoutTrackingReportsOnceOnRelease) {
  auto* T = Add<TTrack>(0, 0, 110, 10);
  T->SetTracking(false);
  int Changes = 0, Tracking = 0;
  T->OnChange = [&](TObject*) { ++Changes; };
  T->OnTracking = [&](TObject*) { ++Tracking; };
  T->MouseDown(mbLeft, {}, 5, 5);  // on the thumb (10 wide at value 0)
  T->MouseMove({ssLeft}, 30, 5);
  T->MouseMove({ssLeft}, 55, 5);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Tracking, 2);
  T->MouseUp(mbLeft, {}, 55, 5);
  EXPECT_EQ(Changes, 1);
  EXPECT_FLOAT_EQ(T->Value(), 50);
}

TEST_F(StdCtrls, StyledTrackPlacesAndDragsItsThumb) {
  TStyleManager::SetStyleFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'trackstyle'
    object TThumb
      StyleName = 'thumb'
      Width = 10
      Height = 10
    end
  end
end
)"));
  auto* T = Add<TTrack>(0, 0, 110, 10);
  T->ApplyStyleLookup();
  ASSERT_NE(T->Thumb(), nullptr);
  T->SetValue(50);
  EXPECT_FLOAT_EQ(T->Thumb()->Position()->X(), 50);
  TThumb* Th = T->Thumb();
  Th->MouseDown(mbLeft, {}, 5, 5);
  Th->MouseMove({ssLeft}, 25, 5);  // 20 further right
  Th->MouseUp(mbLeft, {}, 25, 5);
  EXPECT_FLOAT_EQ(T->Value(), 70);
  EXPECT_FLOAT_EQ(Th->Position()->X(), 70);
}

TEST_F(StdCtrls, ScrollBarFollowsAndDrivesItsStyledTrackAndButtons) {
  TStyleManager::SetStyleFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'scrollbarstyle'
    object TButton
      StyleName = 'leftbutton'
    end
    object TTrack
      StyleName = 'htrack'
    end
    object TButton
      StyleName = 'rightbutton'
    end
  end
end
)"));
  auto* B = Add<TScrollBar>(0, 0, 150, 18);
  B->SetMax(300);
  B->SetViewportSize(100);
  B->SetSmallChange(7);
  B->SetValue(40);
  B->ApplyStyleLookup();
  ASSERT_NE(B->Track(), nullptr);
  EXPECT_FLOAT_EQ(B->Track()->Max(), 300);
  EXPECT_FLOAT_EQ(B->Track()->Value(), 40);
  B->Track()->SetValue(90);  // the user moved the track
  EXPECT_FLOAT_EQ(B->Value(), 90);
  auto* Right = dynamic_cast<TCustomButton*>(B->FindStyleResource(u"rightbutton"));
  ASSERT_NE(Right, nullptr);
  Right->Click();
  EXPECT_FLOAT_EQ(B->Value(), 97);
  B->SetValue(10);
  EXPECT_FLOAT_EQ(B->Track()->Value(), 10);
}

// --- check box and switch ------------------------------------------------------------------------

TEST_F(StdCtrls, CheckBoxTogglesOnClickInsideAndSpace) {
  auto* C = Add<TCheckBox>(10, 10, 120, 19);
  int Changes = 0;
  C->OnChange = [&](TObject*) { ++Changes; };
  Form->Click(20, 15);
  EXPECT_TRUE(C->IsChecked());
  // Released outside: no toggle.
  Form->MouseDown(mbLeft, {}, 20, 15);
  Form->MouseMove({ssLeft}, 300, 200);
  Form->MouseUp(mbLeft, {}, 300, 200);
  EXPECT_TRUE(C->IsChecked());
  Word Key = 0;
  Char Ch = u' ';
  C->KeyDown(Key, Ch, {});
  EXPECT_FALSE(C->IsChecked());
  C->SetIsChecked(false);  // same state: no event
  EXPECT_EQ(Changes, 2);
  EXPECT_TRUE(GetPropValue(C, u"IsChecked").AsBoolean() == false);
}

TEST_F(StdCtrls, CheckBoxDataFromBooleansAndTexts) {
  auto* C = Add<TCheckBox>(0, 0, 120, 19);
  struct {
    TValue V;
    bool Expect;
  } Cases[] = {{TValue(true), true},      {TValue(u"False"), false}, {TValue(u"true"), true},
               {TValue(u"maybe"), false}, {TValue(), false},         {TValue(1), false}};
  for (auto& Cs : Cases) {
    C->SetData(Cs.V);
    EXPECT_EQ(C->IsChecked(), Cs.Expect) << StringToUtf8(Cs.V.ToString());
  }
  EXPECT_TRUE(C->GetData().AsType<bool>() == false);
}

TEST_F(StdCtrls, CheckBoxLinkedToActionSharesCheckedState) {
  auto* A = Create<TAction>(Form);
  A->SetText(u"Bold");
  A->SetChecked(true);
  auto* C = Add<TCheckBox>(0, 0, 120, 19);
  C->SetAction(A);
  EXPECT_TRUE(C->ActionClient());
  EXPECT_TRUE(C->IsChecked());  // taken from the action on assignment
  EXPECT_EQ(C->Text(), u"Bold");
  EXPECT_FALSE(C->IsCheckedStored());  // the state belongs to the action
  C->SetIsChecked(false);
  EXPECT_FALSE(A->Checked());  // and goes back to it
  A->SetChecked(true);
  EXPECT_TRUE(C->IsChecked());
  A->SetEnabled(false);
  EXPECT_FALSE(C->Enabled());
  A->Free();  // the action goes: the box is no client any more
  EXPECT_FALSE(C->ActionClient());
  EXPECT_TRUE(C->IsCheckedStored());
}

TEST_F(StdCtrls, ActionsOfAGroupCheckExclusively) {
  auto* L = Create<TActionList>(Form);
  TAction* Acts[3];
  for (auto*& A : Acts) {
    A = Create<TAction>(Form);
    A->SetActionList(L);
    A->SetGroupIndex(1);
  }
  Acts[0]->SetChecked(true);
  Acts[2]->SetChecked(true);
  EXPECT_FALSE(Acts[0]->Checked());
  EXPECT_TRUE(Acts[2]->Checked());
  Acts[1]->SetAutoCheck(true);
  int Runs = 0;
  Acts[1]->OnExecute = [&](TObject*) { ++Runs; };
  auto* B = Add<TButton>(0, 0, 80, 22);
  B->SetAction(Acts[1]);
  B->Click();  // no click handler of its own: runs the action
  EXPECT_EQ(Runs, 1);
  EXPECT_TRUE(Acts[1]->Checked());
  EXPECT_FALSE(Acts[2]->Checked());
  EXPECT_EQ(L->ActionCount(), 3);
}

TEST_F(StdCtrls, SwitchTogglesItselfAndReportsEachChange) {
  auto* W = Add<TSwitch>(10, 10, 78, 35);
  int Switches = 0;
  W->OnSwitch = [&](TObject*) { ++Switches; };
  Form->Click(30, 20);
  EXPECT_TRUE(W->IsChecked());
  W->SetIsChecked(false);
  W->SetIsChecked(false);
  EXPECT_EQ(Switches, 2);
  W->SetData(TValue(u"True"));
  EXPECT_TRUE(W->IsChecked());
}

// The built-in style: the switch slides its thumb through the style's animation and colours its
// track by the IsChecked trigger; a copy whose animations are cut short (as painting clones
// are) jumps at once.
TEST_F(StdCtrls, StyledSwitchSlidesItsThumbAndColoursItsTrack) {
  TPlatformClock::SetManual();
  TStyleManager::SetStyle(nullptr);
  auto* W = Add<TSwitch>(0, 0, 60, 26);
  W->ApplyStyleLookup();
  TControl* Thumb = W->Thumb();
  TRectangle* Track = nullptr;
  ASSERT_NE(Thumb, nullptr);
  ASSERT_TRUE(W->FindStyleResource(u"background", Track));
  const TAlphaColor Off = 0xFFC8C8C8, On = 0xFF2A7FD4;
  // The track part is the switch less 3 on each side: 54 x 20; a round thumb of 20 slides 34.
  EXPECT_TRUE(coretest::SameRect(Thumb->BoundsRect(), {0, 0, 20, 20}));
  TPlatformClock::Advance(300);
  EXPECT_EQ(Track->Fill()->Color(), Off);

  W->SetIsChecked(true);
  TPlatformClock::Advance(100);  // half way on a quadratic ease-out: three quarters of the way
  EXPECT_NEAR(Thumb->Position()->X(), 34 * 0.75f, 0.5f);
  TPlatformClock::Advance(150);
  EXPECT_FLOAT_EQ(Thumb->Position()->X(), 34);
  EXPECT_EQ(Track->Fill()->Color(), On);
  // A wider switch moves the thumb to the new end at once.
  W->SetWidth(80);
  EXPECT_FLOAT_EQ(Thumb->Position()->X(), 54);
  // Turned back half way, it returns from where it is.
  W->SetIsChecked(false);
  TPlatformClock::Advance(100);
  W->SetIsChecked(true);
  float Turn = Thumb->Position()->X();
  EXPECT_GT(Turn, 0);
  EXPECT_LT(Turn, 54);
  TPlatformClock::Advance(250);
  EXPECT_FLOAT_EQ(Thumb->Position()->X(), 54);
  auto Pixels = PaintOf(W);
  EXPECT_EQ(Pixels->GetPixel(15, 13), On);                   // the coloured track left of the thumb
  EXPECT_EQ(Pixels->GetPixel(67, 13), TAlphaColors::White);  // the thumb at the right end

  // Animations cut short: every change shows at once.
  std::function<void(TFmxObject*)> Shorten = [&](TFmxObject* O) {
    if (auto* A = dynamic_cast<TAnimation*>(O)) A->SetDuration(1e-8f);
    for (TFmxObject* C : O->Children()) Shorten(C);
  };
  Shorten(W);
  W->SetIsChecked(false);
  EXPECT_FLOAT_EQ(Thumb->Position()->X(), 0);
  EXPECT_EQ(Track->Fill()->Color(), Off);
}

TEST_F(StdCtrls, StyledCheckBoxFadesItsMarkInAndOut) {
  TPlatformClock::SetManual();
  TStyleManager::SetStyle(nullptr);
  auto* C = Add<TCheckBox>(0, 0, 120, 20);
  C->ApplyStyleLookup();
  TControl* Mark = nullptr;
  ASSERT_TRUE(C->FindStyleResource(u"checkmark", Mark));
  TPlatformClock::Advance(110);  // the first application runs the inverse trigger to its end
  EXPECT_EQ(Mark->Opacity(), 0);
  C->SetIsChecked(true);
  TPlatformClock::Advance(50);
  EXPECT_GT(Mark->Opacity(), 0.2f);
  EXPECT_LT(Mark->Opacity(), 0.8f);
  TPlatformClock::Advance(60);
  EXPECT_EQ(Mark->Opacity(), 1);
  C->SetIsChecked(false);
  TPlatformClock::Advance(110);
  EXPECT_EQ(Mark->Opacity(), 0);
}

// --- buttons -------------------------------------------------------------------------------------

TEST_F(StdCtrls, ButtonClicksOnReleaseInsideAndShowsPressed) {
  auto* B = Add<TButton>(10, 10, 80, 22);
  int Clicks = 0;
  B->OnClick = [&](TObject*) { ++Clicks; };
  Form->MouseDown(mbLeft, {}, 20, 20);
  EXPECT_TRUE(B->IsPressed());
  Form->MouseMove({ssLeft}, 200, 200);
  EXPECT_FALSE(B->IsPressed());  // the pointer left it
  Form->MouseUp(mbLeft, {}, 200, 200);
  EXPECT_EQ(Clicks, 0);
  Form->Click(20, 20);
  EXPECT_EQ(Clicks, 1);
  Word Key = vkReturn;
  Char Ch = 0;
  B->KeyDown(Key, Ch, {});
  EXPECT_EQ(Clicks, 2);
}

TEST_F(StdCtrls, RepeatButtonClicksWhileHeld) {
  TPlatformClock::SetManual();
  auto* B = Add<TButton>(10, 10, 80, 22);
  B->SetRepeatClick(true);
  int Clicks = 0;
  B->OnClick = [&](TObject*) { ++Clicks; };
  Form->MouseDown(mbLeft, {}, 20, 20);
  TPlatformClock::Advance(499);
  EXPECT_EQ(Clicks, 0);
  TPlatformClock::Advance(1);
  EXPECT_EQ(Clicks, 1);
  TPlatformClock::Advance(300);
  EXPECT_EQ(Clicks, 4);
  Form->MouseUp(mbLeft, {}, 20, 20);  // no extra click at the release
  TPlatformClock::Advance(1000);
  EXPECT_EQ(Clicks, 4);
}

TEST_F(StdCtrls, ButtonWithModalResultSetsItOnItsForm) {
  auto* B = Add<TButton>(10, 10, 80, 22);
  B->SetModalResult(mrOk);
  B->Click();
  EXPECT_EQ(Form->ModalResult(), mrOk);
}

// --- label ---------------------------------------------------------------------------------------

TEST_F(StdCtrls, LabelAutoSizeFollowsText) {
  auto* L = Add<TLabel>(0, 0, 120, 17);
  // The label's own alignment and wrapping count once the style no longer gives them.
  L->SetStyledSettings(L->StyledSettings() - TStyledSetting::Other);
  L->SetWordWrap(false);
  L->SetText(u"Hello");
  L->SetAutoSize(true);
  // Fixed metrics: 6 x 15 per character at size 12.
  EXPECT_FLOAT_EQ(L->Width(), 30);
  EXPECT_FLOAT_EQ(L->Height(), 15);
  L->SetText(u"Hello again");
  EXPECT_FLOAT_EQ(L->Width(), 66);
  L->SetWidth(40);  // without wrapping the text decides the width
  EXPECT_FLOAT_EQ(L->Width(), 66);
  // Wrapping: the width stays, the height takes the lines.
  L->SetWordWrap(true);
  L->SetWidth(40);
  EXPECT_FLOAT_EQ(L->Width(), 40);
  EXPECT_FLOAT_EQ(L->Height(), 30);
  TSizeF Sz;
  EXPECT_FALSE(L->CalcTextObjectSize(100, Sz));  // no text part without a style
}

// --- painting ------------------------------------------------------------------------------------

TEST_F(StdCtrls, DefaultLookShowsStateInPixels) {
  auto* C = Add<TCheckBox>(0, 0, 60, 20);
  auto Unchecked = PaintOf(C);
  C->SetIsChecked(true);
  auto Checked = PaintOf(C);
  EXPECT_EQ(CountColor(Unchecked.get(), DefaultLook::Accent, 40), 0);
  EXPECT_GT(CountColor(Checked.get(), DefaultLook::Accent, 40), 5);  // the check mark

  auto* W = Add<TSwitch>(0, 40, 60, 30);
  auto Off = PaintOf(W);
  W->SetIsChecked(true);
  auto On = PaintOf(W);
  EXPECT_GT(CountColor(On.get(), DefaultLook::Accent), CountColor(Off.get(), DefaultLook::Accent) + 100);

  auto* B = Add<TScrollBar>(0, 80, 100, 10);
  B->SetMax(100);
  B->SetViewportSize(50);
  B->SetValue(50);
  auto Bar = PaintOf(B);
  // The thumb sits on the right half.
  EXPECT_EQ(Bar->GetPixel(75, 5), DefaultLook::Thumb);
  EXPECT_EQ(Bar->GetPixel(25, 5), DefaultLook::Track);

  auto* P = Add<TButton>(0, 100, 80, 22);
  auto Up = PaintOf(P);
  P->SetIsPressed(true);
  auto Down = PaintOf(P);
  EXPECT_EQ(Up->GetPixel(40, 5), DefaultLook::Face);
  EXPECT_EQ(Down->GetPixel(40, 5), DefaultLook::FacePressed);
}

TEST_F(StdCtrls, AniIndicatorStepsWithTheClock) {
  TPlatformClock::SetManual();
  auto* A = Add<TAniIndicator>(0, 0, 40, 40);
  int S0 = A->CurrentStep();
  TPlatformClock::Advance(TAniIndicator::StepMs);
  EXPECT_EQ(A->CurrentStep(), (S0 + 1) % TAniIndicator::StepCount);
  auto B1 = PaintOf(A);
  TPlatformClock::Advance(TAniIndicator::StepMs * 3);
  auto B2 = PaintOf(A);
  EXPECT_FALSE(B1->EqualsBitmap(B2.get()));
  A->SetEnabled(false);
  EXPECT_EQ(A->CurrentStep(), 0);
  EXPECT_EQ(CountColor(PaintOf(A).get(), TAlphaColors::White, 0), 40 * 40);  // nothing drawn
}

// --- registration --------------------------------------------------------------------------------

TEST_F(StdCtrls, ClassesAreRegisteredWithTheirChains) {
  struct {
    const char16_t* Name;
    const char16_t* Ancestor;
  } Cases[] = {{u"TLabel", u"TTextControl"},       {u"TButton", u"TCustomButton"},
               {u"TCheckBox", u"TStyledControl"},  {u"TSwitch", u"TCustomSwitch"},
               {u"TScrollBar", u"TControl"},       {u"TTrack", u"TCustomTrack"},
               {u"TThumb", u"TStyledControl"},     {u"TAniIndicator", u"TFmxObject"},
               {u"TAction", u"TContainedAction"},  {u"TActionList", u"TContainedActionList"},
               {u"TSmallScrollBar", u"TScrollBar"}};
  for (auto& C : Cases) {
    TClass K = FindClass(C.Name);
    EXPECT_TRUE(K->InheritsFrom(String(C.Ancestor))) << StringToUtf8(C.Name);
  }
  TObject* B = FindClass(u"TCheckBox")->NewInstance(Form);
  EXPECT_TRUE(Is<TCheckBox>(B));
}

TEST_F(StdCtrls, FormFileSetsControlProperties) {
  TForm* F = coretest::ReadForm(R"(object Form1: TForm
  object CheckBox1: TCheckBox
    IsChecked = True
    Text = 'Agree'
  end
  object ScrollBar1: TScrollBar
    Max = 500.000000000000000000
    ViewportSize = 100.000000000000000000
    Value = 450.000000000000000000
    Orientation = Vertical
  end
  object Label1: TLabel
    AutoSize = True
    Text = 'Hi'
  end
end
)");
  coretest::TFreeLater Free{F};
  auto* C = coretest::Find<TCheckBox>(F, "CheckBox1");
  auto* B = coretest::Find<TScrollBar>(F, "ScrollBar1");
  ASSERT_TRUE(C && B);
  EXPECT_TRUE(C->IsChecked());
  EXPECT_EQ(C->Text(), u"Agree");
  EXPECT_FLOAT_EQ(B->Value(), 400);  // clamped by the range read before it
  EXPECT_EQ(B->Orientation(), TOrientation::Vertical);
  auto* L = coretest::Find<TLabel>(F, "Label1");
  ASSERT_TRUE(L);
  EXPECT_TRUE(L->AutoSize());
}

TEST_F(StdCtrls, FormFileLinksACheckBoxToItsAction) {
  TForm* F = coretest::ReadForm(R"(object Form1: TForm
  object ActionList1: TActionList
    object Action1: TAction
      Checked = True
      Text = 'Remember'
    end
  end
  object CheckBox1: TCheckBox
    Action = Action1
  end
end
)");
  coretest::TFreeLater Free{F};
  auto* C = coretest::Find<TCheckBox>(F, "CheckBox1");
  auto* A = coretest::Find<TAction>(F, "Action1");
  ASSERT_TRUE(C && A);
  EXPECT_EQ(C->Action(), A);
  EXPECT_TRUE(C->IsChecked());
  EXPECT_EQ(C->Text(), u"Remember");
  EXPECT_EQ(A->ActionList(), coretest::Find<TActionList>(F, "ActionList1"));
}

}  // namespace
