// Input through the form: clicks reach the control under the point, capture keeps the mouse,
// Tab follows the tab order with exit before enter, keys go form, focused control, dialog keys,
// the wheel and gestures climb the parents until handled.
#include "CoreTestUtil.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"

using namespace fmx;
using namespace coretest;

namespace coreinput {

std::vector<std::string>* Log = nullptr;
void Note(const std::string& S) {
  if (Log) Log->push_back(S);
}

// A focusable control that records what reaches it.
class TProbe : public TLayout {
  QV_CLASS(TProbe, TLayout)
  explicit TProbe(TComponent* AOwner) : TLayout(AOwner) { SetHitTest(true); }
  std::string Tag() const { return StringToUtf8(Name()); }
  void MouseDown(TMouseButton B, TShiftState S, float X, float Y) override {
    char Buf[64];
    snprintf(Buf, sizeof Buf, "down %s %g,%g", Tag().c_str(), X, Y);
    Note(Buf);
    TLayout::MouseDown(B, S, X, Y);
  }
  void MouseMove(TShiftState S, float X, float Y) override {
    char Buf[64];
    snprintf(Buf, sizeof Buf, "move %s %g,%g", Tag().c_str(), X, Y);
    Note(Buf);
    TLayout::MouseMove(S, X, Y);
  }
  void MouseUp(TMouseButton B, TShiftState S, float X, float Y) override {
    Note("up " + Tag());
    TLayout::MouseUp(B, S, X, Y);
  }
  void Click() override {
    Note("click " + Tag());
    TLayout::Click();
  }
  void DoEnter() override {
    Note("enter " + Tag());
    TLayout::DoEnter();
  }
  void DoExit() override {
    Note("exit " + Tag());
    TLayout::DoExit();
    if (FailExit) throw Exception(u"invalid value");
  }
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override {
    Note("key " + Tag() + " " + std::to_string(Key));
    if (Key == ConsumeKey) Key = 0;
  }
  void DialogKey(Word& Key, TShiftState Shift) override {
    Note("dialog " + Tag() + " " + std::to_string(Key));
    if (Key == ConsumeDialogKey) Key = 0;
    TLayout::DialogKey(Key, Shift);
  }
  void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override {
    Note("wheel " + Tag());
    Handled = HandleWheel;
  }
  void DoGesture(const TGestureEventInfo& Info, bool& Handled) override {
    Note("gesture " + Tag() + " " + std::to_string(Info.GestureID));
    Handled = HandleGesture;
  }
  bool FailExit = false;
  bool HandleWheel = false;
  bool HandleGesture = false;
  Word ConsumeKey = 0;
  Word ConsumeDialogKey = 0;
};
QV_REGISTER_CLASS_NOPROPS(TProbe)

const char* const InputForm = R"(object Form1: TForm
  ClientWidth = 300
  ClientHeight = 200
  object Panel: TProbe
    Position.X = 10.000000000000000000
    Position.Y = 10.000000000000000000
    Size.Width = 200.000000000000000000
    Size.Height = 100.000000000000000000
    CanFocus = True
    TabOrder = 1
    object A: TProbe
      Size.Width = 50.000000000000000000
      Size.Height = 50.000000000000000000
      CanFocus = True
      TabOrder = 1
    end
    object B: TProbe
      Position.X = 30.000000000000000000
      Position.Y = 30.000000000000000000
      Size.Width = 50.000000000000000000
      Size.Height = 50.000000000000000000
      CanFocus = True
      TabOrder = 0
      object Label: TProbe
        Position.X = 40.000000000000000000
        Position.Y = 40.000000000000000000
        Size.Width = 10.000000000000000000
        Size.Height = 10.000000000000000000
        CanParentFocus = True
      end
    end
    object Skipped: TProbe
      Position.X = 150.000000000000000000
      Size.Width = 20.000000000000000000
      Size.Height = 20.000000000000000000
      CanFocus = True
      TabStop = False
      TabOrder = 2
    end
  end
  object First: TProbe
    Position.X = 220.000000000000000000
    Size.Width = 50.000000000000000000
    Size.Height = 50.000000000000000000
    CanFocus = True
    TabOrder = 0
  end
end
)";

using V = std::vector<std::string>;

struct CoreInput : ::testing::Test {
  std::vector<std::string> L;
  TForm* F = nullptr;
  void SetUp() override {
    RegisterClass(TProbe::StaticClass());
    F = ReadForm(InputForm);
    F->Show();
    Log = &L;
  }
  void TearDown() override {
    Log = nullptr;
    F->Free();
  }
  TProbe* P(const char* N) { return Find<TProbe>(F, N); }
  // The log without focus changes.
  V Mouse() const {
    V R;
    for (auto& E : L)
      if (E.rfind("enter", 0) != 0 && E.rfind("exit", 0) != 0) R.push_back(E);
    return R;
  }
  void Key(Word K, TShiftState S = {}) {
    Char C = 0;
    F->KeyDown(K, C, S);
  }
};

TEST_F(CoreInput, ClickReachesTheTopmostControlUnderThePoint) {
  struct TCase {
    float X, Y;
    V Expected;
  } Cases[] = {
      {45, 45, {"down B 5,5", "up B", "click B"}},  // B lies over A and was added later
      {15, 15, {"down A 5,5", "up A", "click A"}},
      {150, 90, {"down Panel 140,80", "up Panel", "click Panel"}},
      {290, 190, {}},  // nothing there
  };
  for (const TCase& C : Cases) {
    L.clear();
    F->MouseDown(mbLeft, {}, C.X, C.Y);
    F->MouseUp(mbLeft, {}, C.X, C.Y);
    EXPECT_EQ(Mouse(), C.Expected) << C.X << "," << C.Y;
  }
  // Hidden, disabled and hit-test-free controls let the press through to what lies below.
  for (auto Change : {+[](TProbe* B) { B->SetVisible(false); }, +[](TProbe* B) { B->SetEnabled(false); },
                      +[](TProbe* B) { B->SetHitTest(false); }}) {
    TProbe* B = P("B");
    B->SetVisible(true);
    B->SetEnabled(true);
    B->SetHitTest(true);
    Change(B);
    L.clear();
    F->MouseDown(mbLeft, {}, 45, 45);
    ASSERT_FALSE(Mouse().empty());
    EXPECT_EQ(Mouse()[0], "down A 35,35");
  }
}

TEST_F(CoreInput, ReleaseElsewhereIsNoClickAndCaptureKeepsTheMouse) {
  F->MouseDown(mbLeft, {}, 15, 15);  // on A
  F->MouseUp(mbLeft, {}, 232, 20);   // on First
  EXPECT_EQ(Mouse(), (V{"down A 5,5", "up First"}));
  L.clear();
  F->MouseDown(mbLeft, {}, 232, 20);  // and the other way round: A's old press is over
  F->MouseUp(mbLeft, {}, 15, 15);
  EXPECT_EQ(Mouse(), (V{"down First 12,20", "up A"}));

  L.clear();
  P("A")->SetAutoCapture(true);
  F->MouseDown(mbLeft, {}, 15, 15);
  F->MouseMove({}, 250, 20);  // over First, but A has the mouse
  F->MouseUp(mbLeft, {}, 250, 20);
  EXPECT_EQ(Mouse(), (V{"down A 5,5", "move A 240,10", "up A"}));  // no click: released outside A
  EXPECT_EQ(F->GetCaptured(), nullptr);
}

TEST_F(CoreInput, TabFollowsTabOrderAndExitComesBeforeEnter) {
  // Order: First (0), Panel (1) and inside it B (0) then A (1); Skipped has no tab stop.
  std::vector<std::string> Names;
  for (TControl* C : F->GetTabOrderList()) Names.push_back(StringToUtf8(C->Name()));
  EXPECT_EQ(Names, (V{"First", "Panel", "B", "A"}));

  Key(vkTab);
  Key(vkTab);
  Key(vkTab);
  EXPECT_EQ(L, (V{"dialog Panel 9", "dialog A 9",       "dialog B 9",       "dialog Label 9", "dialog Skipped 9",
                  "dialog First 9", "enter First",      "key First 9",      "dialog Panel 9", "dialog A 9",
                  "dialog B 9",     "dialog Label 9",   "dialog Skipped 9", "dialog First 9", "exit First",
                  "enter Panel",    "key Panel 9",      "dialog Panel 9",   "dialog A 9",     "dialog B 9",
                  "dialog Label 9", "dialog Skipped 9", "dialog First 9",   "exit Panel",     "enter B"}));
  EXPECT_TRUE(P("B")->IsFocused());
  EXPECT_EQ(F->Focused(), static_cast<IControl*>(P("B")));

  // Shift+Tab goes back, Tab from the last wraps to the first.
  Key(vkTab, {ssShift});
  EXPECT_TRUE(P("Panel")->IsFocused());
  P("A")->SetFocus();
  Key(vkTab);
  EXPECT_TRUE(P("First")->IsFocused());
}

TEST_F(CoreInput, PressFocusesTheControlOrItsParent) {
  F->MouseDown(mbLeft, {}, 15, 15);
  EXPECT_TRUE(P("A")->IsFocused());
  L.clear();
  // The label cannot take the focus but lets its parent B take it.
  F->MouseDown(mbLeft, {}, 85, 85);
  EXPECT_TRUE(P("B")->IsFocused());
  EXPECT_EQ(L, (V{"exit A", "enter B", "down Label 5,5"}));
}

TEST_F(CoreInput, KeysGoToFormThenFocusedThenDialogKeys) {
  P("A")->SetFocus();
  std::vector<Word> FormSaw;
  F->OnKeyDown = [&](TObject*, Word& K, Char&, TShiftState) {
    FormSaw.push_back(K);
    if (K == vkF2) K = 0;  // the form keeps F2
  };
  L.clear();
  Key(vkF2);
  EXPECT_EQ(FormSaw, (std::vector<Word>{vkF2}));
  EXPECT_TRUE(L.empty());

  P("A")->ConsumeKey = vkReturn;
  Key(vkReturn);
  EXPECT_EQ(L, (V{"key A 13"}));  // consumed by the focused control: no dialog keys

  L.clear();
  P("A")->ConsumeKey = 0;
  P("B")->ConsumeDialogKey = vkEscape;
  Key(vkEscape);
  EXPECT_EQ(L, (V{"key A 27", "dialog Panel 27", "dialog A 27", "dialog B 27"}));

  // A focused control that consumes Tab keeps the focus.
  P("A")->ConsumeKey = vkTab;
  Key(vkTab);
  EXPECT_TRUE(P("A")->IsFocused());
}

TEST_F(CoreInput, FocusIsLostWithTheControlAndKeptWhenExitFails) {
  P("A")->SetFocus();
  P("A")->FailExit = true;
  EXPECT_THROW(P("B")->SetFocus(), Exception);
  EXPECT_TRUE(P("A")->IsFocused());
  P("A")->FailExit = false;

  P("A")->SetVisible(false);
  EXPECT_EQ(F->Focused(), nullptr);
  P("B")->SetFocus();
  P("B")->Free();
  EXPECT_EQ(F->Focused(), nullptr);
  L.clear();
  Key(vkTab);  // the freed control is gone from the tab order
  EXPECT_TRUE(P("First")->IsFocused());
}

TEST_F(CoreInput, WheelAndGesturesClimbUntilHandled) {
  F->MouseMove({}, 15, 15);  // over A
  bool Handled = false;
  P("Panel")->HandleWheel = true;
  L.clear();
  F->MouseWheel({}, -120, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(L, (V{"wheel A", "wheel Panel"}));

  // A pan reaches the nearest control that takes pans, then its parents until one handles it.
  P("A")->Touch()->InteractiveGestures = {TInteractiveGesture::Pan};
  P("Panel")->Touch()->InteractiveGestures = {TInteractiveGesture::Pan};
  P("Panel")->HandleGesture = true;
  TGestureEventInfo Info;
  Info.GestureID = igiPan;
  Info.Location = {45, 45};  // on B, which takes no pans
  L.clear();
  Handled = false;
  F->Gesture(Info, Handled);
  EXPECT_EQ(L, (V{"gesture Panel 260"}));
  Info.Location = {15, 15};
  L.clear();
  Handled = false;
  F->Gesture(Info, Handled);
  EXPECT_EQ(L, (V{"gesture A 260", "gesture Panel 260"}));
}

TEST_F(CoreInput, MouseOverFollowsThePointer) {
  F->MouseMove({}, 15, 15);
  EXPECT_TRUE(P("A")->IsMouseOver());
  F->MouseMove({}, 85, 85);
  EXPECT_FALSE(P("A")->IsMouseOver());
  EXPECT_TRUE(P("Label")->IsMouseOver());
  F->MouseLeave();
  EXPECT_FALSE(P("Label")->IsMouseOver());
}

}  // namespace coreinput
