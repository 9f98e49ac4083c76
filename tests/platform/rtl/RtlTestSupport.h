// Shared set-up of the runtime library tests: the fixed US English format settings, the
// platform clock stopped at a known moment, and a scratch folder for file tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/SysUtils.h"

namespace rtltest {

// 15 Jun 2025, 12:00: the "current year" of two-digit years and partial dates is 2025.
inline constexpr double ClockStart = 45823.5;

class RtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fmx::FormatSettings = fmx::TFormatSettings::Create();
    fmx::TPlatformClock::SetManual(ClockStart);
  }
  void TearDown() override {
    fmx::FormatSettings = fmx::TFormatSettings::Create();
    fmx::TPlatformClock::SetReal();
  }
};

// A fresh folder under the temporary folder, removed with everything in it afterwards.
class TScratchDir {
 public:
  TScratchDir() {
    std::string T = fmx::StringToUtf8(fmx::TPath::GetTempPath()) + "qvrtlXXXXXX";
    if (mkdtemp(T.data())) FPath = fmx::Utf8ToString(T);
  }
  ~TScratchDir() {
    if (!FPath.empty() && fmx::TDirectory::Exists(FPath)) fmx::TDirectory::Delete(FPath, true);
  }
  const fmx::String& Path() const { return FPath; }
  fmx::String File(const fmx::String& Name) const { return fmx::TPath::Combine(FPath, Name); }

 private:
  fmx::String FPath;
};

// Readable failure output for UTF-16 texts.
inline std::string U8(const fmx::String& S) { return fmx::StringToUtf8(S); }

}  // namespace rtltest
