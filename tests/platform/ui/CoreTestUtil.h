// Helpers of the core UI tests: forms read from form-file text, rectangles compared with a
// readable message.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Filer.h"
#include "platform/ui/Forms.h"

namespace coretest {

inline std::string RectText(const fmx::TRectF& R) {
  char B[128];
  snprintf(B, sizeof B, "(%g, %g, %g, %g)", R.Left, R.Top, R.Right, R.Bottom);
  return B;
}

inline ::testing::AssertionResult SameRect(const fmx::TRectF& Actual, const fmx::TRectF& Expected) {
  auto Near = [](float A, float B) { return std::fabs(A - B) < 0.01f; };
  if (Near(Actual.Left, Expected.Left) && Near(Actual.Top, Expected.Top) && Near(Actual.Right, Expected.Right) &&
      Near(Actual.Bottom, Expected.Bottom))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << RectText(Actual) << ", expected " << RectText(Expected);
}

// A form read from form-file text (a new TForm owned by nobody; the caller frees it).
inline fmx::TForm* ReadForm(const char* Utf8Text) {
  auto* F = fmx::Create<fmx::TForm>(nullptr);
  try {
    fmx::ReadComponentFromText(fmx::S(Utf8Text), F);
  } catch (...) {
    F->Free();
    throw;
  }
  return F;
}

template <class T>
T* Find(fmx::TComponent* Root, const char* Name) {
  auto* C = dynamic_cast<T*>(Root->FindComponent(fmx::S(Name)));
  EXPECT_NE(C, nullptr) << Name;
  return C;
}

// Frees a component at the end of a scope.
struct TFreeLater {
  fmx::TObject* Obj;
  ~TFreeLater() {
    if (Obj) Obj->Free();
  }
};

}  // namespace coretest
