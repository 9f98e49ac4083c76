// Painting leaves out children wholly outside the clip and still paints any child that reaches
// into it (through its own bounds or a child of its own that sticks out).
#include "CtlTestUtil.h"
#include "platform/ui/Layouts.h"

using namespace fmx;
using namespace ctltest;

namespace {

struct TPaintCounter : TControl {
  using TControl::TControl;
  int Paints = 0;
  void Paint() override { ++Paints; }
};

class PaintClip : public TCtlTest {};

TEST_F(PaintClip, ChildrenOutsideTheClipAreNotPainted) {
  auto* Box = Add<TLayout>(0, 0, 100, 100);
  Box->SetClipChildren(true);
  auto Child = [&](TFmxObject* Parent, float X, float Y) {
    auto* C = Create<TPaintCounter>(Form);
    C->SetParent(Parent);
    C->SetBounds(X, Y, 20, 20);
    return C;
  };
  auto* Inside = Child(Box, 10, 10);
  auto* Edge = Child(Box, 90, 90);       // partly inside
  auto* Outside = Child(Box, 150, 10);   // wholly outside
  auto* Carrier = Child(Box, 200, 200);  // outside, but its child reaches back in
  auto* Reaching = Child(Carrier, -180, -180);
  TBitmap Picture(400, 300);
  Form->PaintTo(&Picture);
  EXPECT_EQ(Inside->Paints, 1);
  EXPECT_EQ(Edge->Paints, 1);
  EXPECT_EQ(Outside->Paints, 0);
  EXPECT_EQ(Carrier->Paints, 1);
  EXPECT_EQ(Reaching->Paints, 1);
  // Moved into view, it is painted.
  Outside->SetBounds(50, 50, 20, 20);
  Form->PaintTo(&Picture);
  EXPECT_EQ(Outside->Paints, 1);
}

}  // namespace
