// Shared fixture of the scroll box tests: a form with a style book of small test styles, the
// platform clock in manual mode, a scroll box that records its hooks, and the test peer through
// which the tests reach the box's hidden state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "scrollgrid/qvLayouts.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Styles.h"

namespace qv {

// The tests' way into the scroll box's private fields and protected operations.
class TqvScrollBoxTestPeer {
 public:
  static fmx::TControl* ContentLayout(TqvScrollBox* B) { return B->ContentLayout(); }
  static fmx::TRectF GetContentBounds(TqvScrollBox* B) { return B->GetContentBounds(); }
  static fmx::TRectF DoCalcContentBounds(TqvScrollBox* B) { return B->DoCalcContentBounds(); }
  static fmx::TPointF& ScrollDesign(TqvScrollBox* B) { return B->FScrollDesign; }
  static fmx::TFloatAnimation* VScrollAni(TqvScrollBox* B) { return B->FVScrollAni; }
  static fmx::TFloatAnimation* VScrollTrackMinAni(TqvScrollBox* B) { return B->FVScrollTrackMinAni; }
  static fmx::TFloatAnimation* VScrollTrackMaxAni(TqvScrollBox* B) { return B->FVScrollTrackMaxAni; }
};

}  // namespace qv

namespace scrolltest {

using Peer = qv::TqvScrollBoxTestPeer;

// The box that records what its hooks saw.
class TProbeBox : public qv::TqvScrollBox {
  QV_CLASS(TProbeBox, qv::TqvScrollBox)
  using TqvScrollBox::TqvScrollBox;

  int ScrollingAreaCalls = 0;
  int EffectUpdates = 0;
  bool Opaque = false;
  std::vector<std::string> Log;

  fmx::TRectF GetScrollingArea() override {
    ++ScrollingAreaCalls;
    return TqvScrollBox::GetScrollingArea();
  }
  void UpdateEffects() override {
    ++EffectUpdates;
    TqvScrollBox::UpdateEffects();
  }

 protected:
  void ContentAddObject(fmx::TFmxObject* AObject) override { Note("add", AObject); }
  void ContentInsertObject(int Index, fmx::TFmxObject* AObject) override {
    Note("insert@" + std::to_string(Index), AObject);
  }
  void ContentBeforeRemoveObject(fmx::TFmxObject* AObject) override { Note("before-remove", AObject); }
  void ContentRemoveObject(fmx::TFmxObject* AObject) override { Note("remove", AObject); }
  bool IsOpaque() override { return Opaque; }

 private:
  // "what name (in|out)": whether the object is a child of the content child at that moment.
  void Note(const std::string& What, fmx::TFmxObject* AObject) {
    bool In = Content() && Content()->ContainsObject(AObject);
    Log.push_back(What + " " + fmx::StringToUtf8(AObject->Name()) + (In ? " in" : " out"));
  }
};

// Styles of the tests. "testboxstyle": a fixed 300 x 200 viewport with bars of 20 beside and
// below it, small bars and a size grip. "flexboxstyle": a viewport that fills what the bars
// leave. The others each lack a part.
inline const char* const TestStyles = R"(object TStyleContainer
  object TLayout
    StyleName = 'testboxstyle'
    object TScrollBar
      StyleName = 'vscrollbar'
      Align = Right
      Orientation = Vertical
      Size.Width = 20.000000000000000000
      Size.Height = 100.000000000000000000
    end
    object TScrollBar
      StyleName = 'hscrollbar'
      Align = Bottom
      Size.Width = 100.000000000000000000
      Size.Height = 20.000000000000000000
    end
    object TSmallScrollBar
      StyleName = 'vsmallscrollbar'
      Align = Right
      Orientation = Vertical
      Size.Width = 6.000000000000000000
      Size.Height = 100.000000000000000000
    end
    object TSmallScrollBar
      StyleName = 'hsmallscrollbar'
      Align = Bottom
      Size.Width = 100.000000000000000000
      Size.Height = 6.000000000000000000
    end
    object TLayout
      StyleName = 'sizegrip'
      Size.Width = 20.000000000000000000
      Size.Height = 20.000000000000000000
    end
    object TLayout
      StyleName = 'content'
      Size.Width = 300.000000000000000000
      Size.Height = 200.000000000000000000
    end
  end
  object TLayout
    StyleName = 'flexboxstyle'
    object TScrollBar
      StyleName = 'vscrollbar'
      Align = Right
      Orientation = Vertical
      Size.Width = 20.000000000000000000
      Size.Height = 100.000000000000000000
    end
    object TScrollBar
      StyleName = 'hscrollbar'
      Align = Bottom
      Size.Width = 100.000000000000000000
      Size.Height = 20.000000000000000000
    end
    object TLayout
      StyleName = 'content'
      Align = Client
    end
  end
  object TLayout
    StyleName = 'novbarstyle'
    object TScrollBar
      StyleName = 'hscrollbar'
      Align = Bottom
      Size.Width = 100.000000000000000000
      Size.Height = 20.000000000000000000
    end
    object TLayout
      StyleName = 'content'
      Size.Width = 300.000000000000000000
      Size.Height = 200.000000000000000000
    end
  end
  object TLayout
    StyleName = 'onesmallstyle'
    object TScrollBar
      StyleName = 'vscrollbar'
      Align = Right
      Orientation = Vertical
      Size.Width = 20.000000000000000000
      Size.Height = 100.000000000000000000
    end
    object TScrollBar
      StyleName = 'hscrollbar'
      Align = Bottom
      Size.Width = 100.000000000000000000
      Size.Height = 20.000000000000000000
    end
    object TSmallScrollBar
      StyleName = 'vsmallscrollbar'
      Align = Right
      Orientation = Vertical
      Size.Width = 6.000000000000000000
      Size.Height = 100.000000000000000000
    end
    object TLayout
      StyleName = 'content'
      Align = Client
    end
  end
  object TLayout
    StyleName = 'nocontentstyle'
    object TScrollBar
      StyleName = 'vscrollbar'
      Align = Right
      Orientation = Vertical
      Size.Width = 20.000000000000000000
      Size.Height = 100.000000000000000000
    end
  end
  object TLayout
    StyleName = 'flatcontentstyle'
    object TScrollBar
      StyleName = 'vscrollbar'
      Align = Right
      Orientation = Vertical
      Size.Width = 20.000000000000000000
      Size.Height = 100.000000000000000000
    end
    object TLayout
      StyleName = 'content'
      Size.Width = 300.000000000000000000
      Size.Height = 0.000000000000000000
    end
  end
end
)";

class ScrollBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fmx::TPlatformClock::SetManual();
    Form = fmx::Create<fmx::TForm>(nullptr);
    Form->SetBounds(0, 0, 640, 480);
    auto* Book = fmx::Create<fmx::TStyleBook>(Form);
    Book->LoadFromText(fmx::S(TestStyles));
    Form->SetStyleBook(Book);
  }
  void TearDown() override {
    Form->Free();
    fmx::TPlatformClock::SetReal();
  }

  // A box on the form with the given style, applied.
  TProbeBox* NewBox(const char* StyleName = "testboxstyle", float W = 320, float H = 220) {
    auto* B = fmx::Create<TProbeBox>(Form);
    B->SetParent(Form);
    B->SetBounds(0, 0, W, H);
    B->SetStyleLookup(fmx::S(StyleName));
    B->ApplyStyleLookup();
    return B;
  }

  // A child of the box's content at R (local to the content), then a realignment of the box.
  fmx::TRectangle* AddChild(TProbeBox* B, const fmx::TRectF& R, const char* Name = "Child") {
    auto* C = fmx::Create<fmx::TRectangle>(Form);
    C->SetName(fmx::S(Name));
    C->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    C->SetParent(B);
    B->Realign();
    return C;
  }

  // The standard scrolling box: the 320 x 220 box over a 300 x 500 content, so that the
  // vertical bar ranges over 500 with a viewport of 220 (Value 0 .. 280) and the horizontal bar
  // is hidden.
  TProbeBox* TallBox() {
    TProbeBox* B = NewBox();
    AddChild(B, {0, 0, 300, 500});
    return B;
  }

  // The content child's offset under the viewport: 0 at rest, the bar's Value when scrolled.
  static float ContentOffsetY(TProbeBox* B) {
    return Peer::ContentLayout(B)->Position()->Y() - B->Content()->Position()->Y();
  }
  static float ContentOffsetX(TProbeBox* B) {
    return Peer::ContentLayout(B)->Position()->X() - B->Content()->Position()->X();
  }

  static void Advance(int64_t Ms) { fmx::TPlatformClock::Advance(Ms); }

  fmx::TForm* Form = nullptr;
};

}  // namespace scrolltest
