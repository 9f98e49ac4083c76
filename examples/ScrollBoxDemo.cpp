// The scroll box in the demo: a form with a framed scroll box over a list of records, dragged
// with the finger (mouse tracking) and left to glide on real time; the form is painted once the
// glide has come to rest, so the content shows scrolled away from its top.
#include <filesystem>
#include <iostream>

#include "DemoRegistry.h"
#include "scrollgrid/qvLayouts.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Scheduler.h"

using namespace fmx;

namespace {

TText* AddText(TFmxObject* Parent, const String& Text, float Size, TAlphaColor Color) {
  auto* T = Create<TText>(Parent);
  T->SetParent(Parent);
  T->SetAlign(TAlignLayout::Client);
  T->Margins()->SetLeft(12);
  T->SetText(Text);
  T->Font()->SetSize(Size);
  T->SetColor(Color);
  T->TextSettings()->SetHorzAlign(TTextAlign::Leading);
  return T;
}

}  // namespace

namespace {

// Builds the form, scrolls the box by a drag and its glide, and paints the form to
// <OutDir>/scrollbox.png; false when that failed.
bool RenderScrollBoxDemo(const std::filesystem::path& OutDir) {
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 360, 320);
  auto* Header = Create<TRectangle>(Form);
  Header->SetParent(Form);
  Header->SetAlign(TAlignLayout::Top);
  Header->SetHeight(48);
  Header->Fill()->SetColor(TAlphaColors::Steelblue);
  Header->Stroke()->SetKind(TBrushKind::None);
  AddText(Header, u"Scroll box: drag and glide", 16, TAlphaColors::White);

  auto* Box = Create<qv::TqvScrollBox>(Form);
  Box->SetParent(Form);
  Box->SetBounds(20, 64, 320, 236);
  Box->SetStyleLookup(u"framedscrollboxstyle");
  Box->SetMouseTracking(true);
  for (int I = 0; I < 16; ++I) {
    auto* Row = Create<TRectangle>(Form);
    Row->SetBounds(0, I * 40.0f, 300, 40);
    Row->Fill()->SetColor(I % 2 ? 0xFFEAF2FB : TAlphaColors::White);
    Row->Stroke()->SetColor(0xFFD0D8E0);
    Row->SetParent(Box);
    AddText(Row, S("Record " + std::to_string(I + 1)), 13, 0xFF202830);
  }
  Box->ApplyStyleLookup();
  Box->Realign();

  // A short upward flick from Value 40: 5 and then 10 pixels, released; the glide runs seven
  // last steps on (to Value 125) on the real clock.
  Box->VScrollBar()->SetValue(40);
  Box->MouseDown(mbLeft, {ssLeft}, 100, 100);
  Box->MouseMove({ssLeft}, 100, 95);
  Box->MouseMove({ssLeft}, 100, 85);
  Box->MouseUp(mbLeft, {}, 100, 85);
  TClockScheduler::RunUntil([] { return TAnimator::RunningCount() == 0; }, 2000);

  TBitmap Picture;
  Form->PaintTo(&Picture);
  std::filesystem::path Out = OutDir / "scrollbox.png";
  Picture.SaveToFile(S(Out.string()));
  std::cout << "rendered the scroll box -> " << Out.string() << " (scrolled to " << Box->VScrollBarValue() << ")\n";
  bool Scrolled = Box->VScrollBarValue() > 0;
  Form->Free();
  return Scrolled;
}

}  // namespace

QV_DEMO_SCENE("scrollbox", RenderScrollBoxDemo);
