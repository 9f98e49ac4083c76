// The alignment pass: forms read from form files lay out their nested aligned controls, every
// alignment with margins and padding, side order, anchors, Scale, and when realignment runs.
#include "CoreTestUtil.h"
#include "platform/ui/Layouts.h"

using namespace fmx;
using namespace coretest;

namespace {

const char* const NestedForm = R"(object Form1: TForm
  ClientWidth = 400
  ClientHeight = 300
  Padding.Left = 10.000000000000000000
  Padding.Top = 10.000000000000000000
  Padding.Right = 10.000000000000000000
  Padding.Bottom = 10.000000000000000000
  object Header: TLayout
    Align = Top
    Size.Height = 40.000000000000000000
    Margins.Bottom = 5.000000000000000000
  end
  object Footer: TLayout
    Align = Bottom
    Size.Height = 30.000000000000000000
  end
  object Side: TLayout
    Align = Left
    Size.Width = 100.000000000000000000
    Margins.Right = 4.000000000000000000
  end
  object Body: TPanel
    Align = Client
    Padding.Left = 8.000000000000000000
    Padding.Top = 8.000000000000000000
    Padding.Right = 8.000000000000000000
    Padding.Bottom = 8.000000000000000000
    object Inner: TLayout
      Align = Top
      Size.Height = 20.000000000000000000
    end
    object Centered: TLayout
      Align = Center
      Size.Width = 20.000000000000000000
      Size.Height = 10.000000000000000000
    end
    object Pinned: TLayout
      Anchors = [akTop, akRight]
      Position.X = 200.000000000000000000
      Position.Y = 100.000000000000000000
      Size.Width = 30.000000000000000000
      Size.Height = 30.000000000000000000
    end
  end
end
)";

TEST(CoreAlign, FormFileLaysOutNestedAlignedControls) {
  TForm* F = ReadForm(NestedForm);
  TFreeLater Guard{F};
  struct TCase {
    const char* Name;
    TRectF Absolute;
  } Cases[] = {
      {"Header", {10, 10, 390, 50}},
      {"Footer", {10, 260, 390, 290}},
      {"Side", {10, 55, 110, 260}},
      {"Body", {114, 55, 390, 260}},
      {"Inner", {122, 63, 382, 83}},
      {"Centered", {242, 162.5f, 262, 172.5f}},
      // anchored to the right: placed where the file put it, relative to the final size
      {"Pinned", {314, 155, 344, 185}},
  };
  for (const TCase& C : Cases) {
    auto* Ctl = Find<TControl>(F, C.Name);
    ASSERT_NE(Ctl, nullptr);
    EXPECT_TRUE(SameRect(Ctl->AbsoluteRect(), C.Absolute)) << C.Name;
  }

  // The layout follows a new form size: the client child grows, the anchored one moves with
  // the right edge.
  F->SetBounds(0, 0, 500, 300);
  EXPECT_TRUE(SameRect(Find<TControl>(F, "Body")->AbsoluteRect(), {114, 55, 490, 260}));
  EXPECT_TRUE(SameRect(Find<TControl>(F, "Pinned")->AbsoluteRect(), {414, 155, 444, 185}));
}

// One child of 40 x 20 at (30, 40), margins (1, 2, 3, 4), in a parent of 200 x 100 with padding
// (10, 5, 10, 5): the padded area is (10, 5, 190, 95), less the margins (11, 7, 187, 91).
TEST(CoreAlign, EveryAlignmentWithMarginsAndPadding) {
  struct TCase {
    TAlignLayout Align;
    TRectF Expected;  // in the parent
  } Cases[] = {
      {TAlignLayout::None, {30, 40, 70, 60}},        {TAlignLayout::Top, {11, 7, 187, 27}},
      {TAlignLayout::MostTop, {11, 7, 187, 27}},     {TAlignLayout::Bottom, {11, 71, 187, 91}},
      {TAlignLayout::MostBottom, {11, 71, 187, 91}}, {TAlignLayout::Left, {11, 7, 51, 91}},
      {TAlignLayout::MostLeft, {11, 7, 51, 91}},     {TAlignLayout::Right, {147, 7, 187, 91}},
      {TAlignLayout::MostRight, {147, 7, 187, 91}},  {TAlignLayout::Client, {11, 7, 187, 91}},
      {TAlignLayout::Contents, {1, 2, 197, 96}},     {TAlignLayout::Center, {79, 39, 119, 59}},
      {TAlignLayout::VertCenter, {11, 39, 187, 59}}, {TAlignLayout::HorzCenter, {79, 7, 119, 91}},
      {TAlignLayout::Horizontal, {11, 40, 187, 60}}, {TAlignLayout::Vertical, {30, 7, 70, 91}},
      {TAlignLayout::Fit, {15, 7, 183, 91}},         {TAlignLayout::FitLeft, {11, 7, 179, 91}},
      {TAlignLayout::FitRight, {19, 7, 187, 91}},    {TAlignLayout::Scale, {30, 40, 70, 60}},
  };
  for (const TCase& C : Cases) {
    auto* Parent = Create<TLayout>(nullptr);
    TFreeLater Guard{Parent};
    Parent->SetSize(200, 100);
    Parent->Padding()->SetRect({10, 5, 10, 5});
    auto* Child = Create<TLayout>(nullptr);
    Child->SetBounds(30, 40, 40, 20);
    Child->Margins()->SetRect({1, 2, 3, 4});
    Child->SetParent(Parent);
    Child->SetAlign(C.Align);
    EXPECT_TRUE(SameRect(Child->BoundsRect(), C.Expected))
        << StringToUtf8(GetEnumName(TypeInfo<TAlignLayout>(), int(C.Align)));
  }
}

TEST(CoreAlign, SidesTakeTheirTurnsAndKeepPositionOrder) {
  auto* P = Create<TLayout>(nullptr);
  TFreeLater Guard{P};
  P->SetSize(100, 200);
  auto Add = [&](TAlignLayout A, float Y, float H) {
    auto* C = Create<TLayout>(nullptr);
    C->SetBounds(0, Y, 10, H);
    C->SetParent(P);
    C->SetAlign(A);
    return C;
  };
  P->BeginUpdate();
  TLayout* Second = Add(TAlignLayout::Top, 50, 10);
  TLayout* First = Add(TAlignLayout::Top, 5, 20);      // higher up: placed first
  TLayout* Most = Add(TAlignLayout::MostTop, 90, 30);  // before every Top, wherever it is
  TLayout* Low = Add(TAlignLayout::Bottom, 150, 15);
  TLayout* Lower = Add(TAlignLayout::Bottom, 180, 5);  // lower down: nearest the bottom
  P->EndUpdate();
  EXPECT_TRUE(SameRect(Most->BoundsRect(), {0, 0, 100, 30}));
  EXPECT_TRUE(SameRect(First->BoundsRect(), {0, 30, 100, 50}));
  EXPECT_TRUE(SameRect(Second->BoundsRect(), {0, 50, 100, 60}));
  EXPECT_TRUE(SameRect(Lower->BoundsRect(), {0, 195, 100, 200}));
  EXPECT_TRUE(SameRect(Low->BoundsRect(), {0, 180, 100, 195}));

  // A hidden child gives up its room; a taller one pushes the next down.
  First->SetVisible(false);
  EXPECT_TRUE(SameRect(Second->BoundsRect(), {0, 30, 100, 40}));
  Most->SetHeight(40);
  EXPECT_TRUE(SameRect(Second->BoundsRect(), {0, 40, 100, 50}));
  // Margins of an aligned child realign its parent.
  Second->Margins()->SetTop(3);
  EXPECT_TRUE(SameRect(Second->BoundsRect(), {0, 43, 100, 53}));
}

TEST(CoreAlign, AnchorsAndScaleFollowTheParentsResize) {
  auto* P = Create<TLayout>(nullptr);
  TFreeLater Guard{P};
  P->SetSize(200, 100);
  struct TCase {
    TAnchors Anchors;
    TAlignLayout Align;
    TRectF After;  // after 200 x 100 grows to 300 x 150; each starts at (20, 10, 60, 30)
  } Cases[] = {
      {TAnchors{akLeft, akTop}, TAlignLayout::None, {20, 10, 60, 30}},
      {TAnchors{akTop, akRight}, TAlignLayout::None, {120, 10, 160, 30}},
      {TAnchors{akLeft, akTop, akRight}, TAlignLayout::None, {20, 10, 160, 30}},
      {TAnchors{akLeft, akTop, akBottom}, TAlignLayout::None, {20, 10, 60, 80}},
      {TAnchors{akLeft, akBottom}, TAlignLayout::None, {20, 60, 60, 80}},
      {TAnchors{}, TAlignLayout::None, {70, 35, 110, 55}},
      {TAnchors{akLeft, akTop}, TAlignLayout::Scale, {30, 15, 90, 45}},
  };
  std::vector<TLayout*> Kids;
  for (const TCase& C : Cases) {
    auto* K = Create<TLayout>(nullptr);
    K->SetBounds(20, 10, 40, 20);
    K->SetAnchors(C.Anchors);
    K->SetAlign(C.Align);
    K->SetParent(P);
    Kids.push_back(K);
  }
  P->SetSize(300, 150);
  for (std::size_t I = 0; I < Kids.size(); ++I) EXPECT_TRUE(SameRect(Kids[I]->BoundsRect(), Cases[I].After)) << I;
}

TEST(CoreAlign, UpdatesAndDisabledAlignDeferTheLayout) {
  auto* P = Create<TLayout>(nullptr);
  TFreeLater Guard{P};
  P->SetSize(100, 100);
  auto* C = Create<TLayout>(nullptr);
  C->SetParent(P);
  C->SetAlign(TAlignLayout::Client);
  ASSERT_TRUE(SameRect(C->BoundsRect(), {0, 0, 100, 100}));

  P->BeginUpdate();
  EXPECT_TRUE(C->IsUpdating());  // the update reaches the children
  auto* Late = Create<TLayout>(nullptr);
  TFreeLater GuardLate{Late};
  Late->SetParent(P);  // joins the update in progress, and leaves it with the parent
  EXPECT_TRUE(Late->IsUpdating());
  Late->SetParent(nullptr);
  EXPECT_FALSE(Late->IsUpdating());
  P->SetSize(50, 60);
  EXPECT_TRUE(SameRect(C->BoundsRect(), {0, 0, 100, 100}));
  P->EndUpdate();
  EXPECT_FALSE(C->IsUpdating());
  EXPECT_TRUE(SameRect(C->BoundsRect(), {0, 0, 50, 60}));

  // While the align flag is set (an alignment pass is running) nothing realigns.
  bool Disable = true;
  float LW = 50, LH = 60;
  P->SetSize(80, 80);
  ASSERT_TRUE(SameRect(C->BoundsRect(), {0, 0, 80, 80}));
  AlignObjects(P, P->Padding(), 10, 10, LW, LH, Disable);
  EXPECT_TRUE(SameRect(C->BoundsRect(), {0, 0, 80, 80}));
  EXPECT_TRUE(Disable);
}

}  // namespace
