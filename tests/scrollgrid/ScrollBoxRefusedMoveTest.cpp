// A move the content refuses (its bar's change handler raises) ends the motion that made it: an
// animated or tracked wheel step, a drag, its glide and a pan try once, the error reaches the
// user once, and the bar goes back to where the content is, its range unstretched.
#include <functional>

#include "ScrollBoxTest.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Ani.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace scrolltest;

namespace scrolltest {

// A box whose content refuses to go further down than Limit.
class TRefusingBox : public TProbeBox {
  QV_CLASS(TRefusingBox, TProbeBox)
  using TProbeBox::TProbeBox;
  float Limit = 120;
  int Tries = 0;  // refused moves asked of the content

 protected:
  void VScrollChange(TObject* Sender) override {
    if (StyleVScrollBar()->Value() > Limit) {
      ++Tries;
      throw Exception(u"refused");
    }
    TProbeBox::VScrollChange(Sender);
  }
};

QV_REGISTER_CLASS_NOPROPS(TRefusingBox)

}  // namespace scrolltest

namespace {

class ScrollBoxRefusedMove : public ScrollBoxTest {};

TEST_F(ScrollBoxRefusedMove, TheMotionStopsAtTheFirstRefusal) {
  struct TCase {
    const char* What;
    bool Tracking;
    std::function<void(TRefusingBox*)> Do;  // from a bar at 100
  } Cases[] = {
      {"an animated wheel notch down", false,
       [](TRefusingBox* B) {
         bool Handled = false;
         B->MouseWheel({}, -120, Handled);
       }},
      {"a tracked wheel notch down", true,
       [](TRefusingBox* B) {
         bool Handled = false;
         B->MouseWheel({}, -120, Handled);
       }},
      {"a drag up past the limit", true,
       [](TRefusingBox* B) {
         B->MouseDown(mbLeft, {ssLeft}, 50, 100);
         B->MouseMove({ssLeft}, 50, 70);
         B->MouseMove({ssLeft}, 50, 40);
         B->MouseUp(mbLeft, {}, 50, 40);
       }},
      {"a short drag whose glide passes the limit", true,
       [](TRefusingBox* B) {
         B->MouseDown(mbLeft, {ssLeft}, 50, 100);
         B->MouseMove({ssLeft}, 50, 96);
         B->MouseUp(mbLeft, {}, 50, 96);
       }},
      {"a pan up past the limit", false,
       [](TRefusingBox* B) {
         bool Handled = false;
         TGestureEventInfo Info;
         Info.GestureID = igiPan;
         Info.Flags = {gfBegin};
         Info.Location = TPointF(50, 100);
         B->DoGesture(Info, Handled);
         Info.Flags = {};
         for (float Y : {90.0f, 70.0f, 50.0f}) {
           Info.Location = TPointF(50, Y);
           B->DoGesture(Info, Handled);
         }
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    auto* B = Create<TRefusingBox>(Form);
    B->SetParent(Form);
    B->SetBounds(0, 0, 320, 220);
    B->SetStyleLookup(u"testboxstyle");
    B->ApplyStyleLookup();
    AddChild(B, {0, 0, 300, 500});
    B->SetMouseTracking(C.Tracking);
    B->VScrollBar()->SetSmallChange(10);
    B->VScrollBar()->SetValue(100);
    int Errors = 0;
    auto Step = [&](const std::function<void()>& Fn) {
      try {
        Fn();
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), u"refused");
        ++Errors;
      }
    };
    Step([&] { C.Do(B); });
    for (int I = 0; I < 60; ++I) Step([] { Advance(16); });
    EXPECT_EQ(Errors, 1);
    EXPECT_EQ(B->Tries, 1);
    EXPECT_EQ(TAnimator::RunningCount(), 0);
    TScrollBar* V = B->VScrollBar();
    EXPECT_FLOAT_EQ(V->Value(), ContentOffsetY(B));  // the bar shows where the content is
    EXPECT_LE(V->Value(), B->Limit);
    EXPECT_FLOAT_EQ(V->Min(), 0);
    EXPECT_FLOAT_EQ(V->Max(), 500);
    B->Free();
  }
}

}  // namespace
