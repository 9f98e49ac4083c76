// Clone: a copy of a control tree with the same classes, published properties and children,
// owned by the new owner; unstored internal children are left to the copy's own constructor.
#include "CoreTestUtil.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"

using namespace fmx;
using namespace coretest;

namespace coreclone {

// A container that keeps its user children in an internal, unstored content child (as the
// scrolling containers do) and streams them as its own.
class TBoxProbe : public TControl {
  QV_CLASS(TBoxProbe, TControl)
  explicit TBoxProbe(TComponent* AOwner) : TControl(AOwner) {
    FContent = Create<TContent>(this);
    FContent->SetParent(this);
    FContent->SetAlign(TAlignLayout::Client);
    FContent->SetLocked(true);
  }
  TContent* Content() const { return FContent; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    TControl::GetChildren(Proc, Root);
    for (TFmxObject* C : FContent->Children())
      if (C->Stored()) Proc(C);
  }

 protected:
  void DoAddObject(TFmxObject* AObject) override {
    if (FContent && AObject != FContent) FContent->AddObject(AObject);
    else TControl::DoAddObject(AObject);
  }

 private:
  TContent* FContent = nullptr;
};
QV_REGISTER_CLASS_NOPROPS(TBoxProbe)

const char* const PanelForm = R"(object Form1: TForm
  ClientWidth = 300
  ClientHeight = 200
  object Panel1: TPanel
    Position.X = 5.000000000000000000
    Position.Y = 6.000000000000000000
    Size.Width = 200.000000000000000000
    Size.Height = 120.000000000000000000
    StyleLookup = 'panelstyle'
    Padding.Left = 4.000000000000000000
    TabOrder = 3
    object Layout1: TLayout
      Align = Top
      Size.Height = 30.000000000000000000
      Margins.Top = 2.000000000000000000
      object Rect1: TRectangle
        Align = Left
        Size.Width = 25.000000000000000000
        Fill.Color = claRed
        XRadius = 3.000000000000000000
        Opacity = 0.500000000000000000
      end
      object Text1: TText
        Align = Client
        Text = 'Label'#39's text'
        TextSettings.Font.Size = 16.000000000000000000
      end
    end
    object Box1: TBoxProbe
      Align = Client
      object Inner1: TRectangle
        Position.X = 7.000000000000000000
        Visible = False
      end
    end
  end
end
)";

// Two trees are equal: same classes, same published properties (as form files write them),
// same children in the same order.
void ExpectSameTree(TFmxObject* A, TFmxObject* B, const std::string& Path) {
  ASSERT_EQ(A->ClassName(), B->ClassName()) << Path;
  EXPECT_EQ(WritePropertiesToText(A), WritePropertiesToText(B)) << Path;
  std::vector<TComponent*> KA, KB;
  A->GetChildren([&](TComponent* C) { KA.push_back(C); }, nullptr);
  B->GetChildren([&](TComponent* C) { KB.push_back(C); }, nullptr);
  ASSERT_EQ(KA.size(), KB.size()) << Path;
  for (std::size_t I = 0; I < KA.size(); ++I)
    ExpectSameTree(static_cast<TFmxObject*>(KA[I]), static_cast<TFmxObject*>(KB[I]),
                   Path + "/" + StringToUtf8(KA[I]->ClassName()));
}

TEST(CoreClone, PanelWithNestedControlsGivesAnEqualTreeOwnedByTheNewOwner) {
  RegisterClass(TBoxProbe::StaticClass());
  TForm* F = ReadForm(PanelForm);
  TFreeLater GuardF{F};
  auto* Owner = Create<TComponent>(nullptr);
  TFreeLater GuardO{Owner};
  auto* Panel = Find<TPanel>(F, "Panel1");
  Panel->ApplyStyleLookup();  // the applied style is an unstored child: not copied

  TFmxObject* Copy = Panel->Clone(Owner);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Parent(), nullptr);
  EXPECT_EQ(Copy->Owner(), Owner);
  ExpectSameTree(Panel, Copy, "Panel1");

  // Every copied object belongs to the new owner; names stay with the originals.
  auto* P = dynamic_cast<TPanel*>(Copy);
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(Owner->ComponentCount(), 6);  // panel, layout, rectangle, text, box, inner rectangle
  for (TComponent* C : Owner->ComponentList()) EXPECT_TRUE(C->Name().empty());
  EXPECT_EQ(P->ResourceLink(), nullptr);

  // The copy is laid out and styled on its own.
  auto* Layout = dynamic_cast<TLayout*>(P->Child(0));
  ASSERT_NE(Layout, nullptr);
  EXPECT_TRUE(SameRect(Layout->BoundsRect(), {4, 2, 200, 32}));
  auto* Rect = dynamic_cast<TRectangle*>(Layout->Child(0));
  ASSERT_NE(Rect, nullptr);
  EXPECT_EQ(Rect->Fill()->Color(), TAlphaColors::Red);
  EXPECT_FLOAT_EQ(Rect->Opacity(), 0.5f);
  auto* Text = dynamic_cast<TText*>(Layout->Child(1));
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Text(), u"Label's text");
  EXPECT_EQ(Text->Font()->Size(), 16);

  // The container's own content child is made by its constructor, the user child lands in it.
  auto* Box = dynamic_cast<TBoxProbe*>(P->Child(1));
  ASSERT_NE(Box, nullptr);
  ASSERT_EQ(Box->ChildrenCount(), 1);
  ASSERT_EQ(Box->Content()->ChildrenCount(), 1);
  auto* Inner = dynamic_cast<TRectangle*>(Box->Content()->Child(0));
  ASSERT_NE(Inner, nullptr);
  EXPECT_FALSE(Inner->Visible());
  EXPECT_EQ(Inner->Position()->X(), 7);

  // Changing the copy leaves the original alone; the copy dies with its owner.
  Rect->Fill()->SetColor(TAlphaColors::Blue);
  EXPECT_EQ(Find<TRectangle>(F, "Rect1")->Fill()->Color(), TAlphaColors::Red);
}

TEST(CoreClone, StyleResourceCopyAndUnstoredChildren) {
  auto* Root = Create<TLayout>(nullptr);
  TFreeLater Guard{Root};
  auto* Part = Create<TRectangle>(Root);
  Part->SetStyleName(u"Background");
  Part->SetParent(Root);
  auto* Hidden = Create<TRectangle>(Root);
  Hidden->SetParent(Part);
  Hidden->SetStored(false);
  auto* Kept = Create<TText>(Root);
  Kept->SetParent(Part);
  Kept->SetText(u"kept");

  TFmxObject* C = Root->FindStyleResource(u"background", true);
  TFreeLater GuardC{C};
  ASSERT_NE(C, nullptr);
  EXPECT_NE(C, Part);
  EXPECT_EQ(C->Owner(), nullptr);
  EXPECT_EQ(C->StyleName(), u"Background");
  ASSERT_EQ(C->ChildrenCount(), 1);  // the unstored child is not copied
  EXPECT_EQ(static_cast<TText*>(C->Child(0))->Text(), u"kept");
}

}  // namespace coreclone
