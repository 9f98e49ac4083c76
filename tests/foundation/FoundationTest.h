// Shared set-up of the foundation tests: the UI framework and the foundation units initialized
// once for the program, the fixed US English format settings and the platform clock stopped on
// 15 Jun 2025 around every test.
#pragma once

#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/SysUtils.h"

namespace foundationtest {

inline std::string U8(const fmx::String& S) { return fmx::StringToUtf8(S); }

// 15 Jun 2025, 12:00: the "current year" of dates without a year is 2025.
inline constexpr double ClockStart = 45823.5;

class FoundationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fmx::FormatSettings = fmx::TFormatSettings::Create();
    fmx::TPlatformClock::SetManual(ClockStart);
  }
  void TearDown() override {
    fmx::FormatSettings = fmx::TFormatSettings::Create();
    fmx::TPlatformClock::SetReal();
  }
  void UseLocale(const char16_t* Name) { fmx::FormatSettings = fmx::TFormatSettings::Create(Name); }
};

// Frees an object at the end of a scope.
struct TFreeLater {
  fmx::TObject* Obj;
  ~TFreeLater() {
    if (Obj) Obj->Free();
  }
};

}  // namespace foundationtest
