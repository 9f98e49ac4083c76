// Helpers of the control tests: a form to put controls on, a chosen active style (a bare one by
// default, so controls paint their own default look), fixed text metrics, and painting a control
// into a bitmap.
#pragma once

#include <gtest/gtest.h>

#include "CoreTestUtil.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/Styles.h"
#include "platform/ui/TextLayout.h"

namespace ctltest {

// A style with no parts: every control falls back to its default look.
inline const char* kBareStyle = "object TStyleContainer\nend\n";

// A test with a form of 400 x 300, fixed text metrics (each character 0.5 x 1.25 of the font
// size) and the active style given by ActiveStyleText (bare unless a test sets another).
class TCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Measurer = std::make_unique<fmx::TTextMeasurerScope>(std::make_unique<fmx::TFixedTextMeasurer>());
    fmx::TStyleManager::SetStyleFromText(fmx::S(kBareStyle));
    Form = fmx::Create<fmx::TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
  }
  void TearDown() override {
    if (Form) Form->Free();
    fmx::TFmxObject::FreeReleasedObjects();
    fmx::TStyleManager::SetStyle(nullptr);
    fmx::TClockScheduler::Reset();
    fmx::TPlatformClock::SetReal();
    Measurer.reset();
  }
  template <class T>
  T* Add(float X, float Y, float W, float H) {
    T* C = fmx::Create<T>(Form);
    C->SetParent(Form);
    C->SetBounds(X, Y, W, H);
    return C;
  }
  fmx::TForm* Form = nullptr;
  std::unique_ptr<fmx::TTextMeasurerScope> Measurer;
};

// The control painted alone into a bitmap of its size (cleared to white first).
inline std::unique_ptr<fmx::TBitmap> PaintOf(fmx::TControl* C) {
  auto B = std::make_unique<fmx::TBitmap>(static_cast<int>(C->Width()), static_cast<int>(C->Height()));
  B->Clear(fmx::TAlphaColors::White);
  C->PaintTo(B->Canvas(), C->LocalRect());
  return B;
}

// The number of pixels whose colour is (near) Color.
inline int CountColor(const fmx::TBitmap* B, fmx::TAlphaColor Color, int Tolerance = 8) {
  int N = 0;
  fmx::TAlphaColorRec C(Color);
  for (int Y = 0; Y < B->Height(); ++Y)
    for (int X = 0; X < B->Width(); ++X) {
      fmx::TAlphaColorRec P(B->GetPixel(X, Y));
      if (std::abs(P.R - C.R) <= Tolerance && std::abs(P.G - C.G) <= Tolerance && std::abs(P.B - C.B) <= Tolerance) ++N;
    }
  return N;
}

}  // namespace ctltest
