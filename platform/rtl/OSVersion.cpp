// The operating system version and the system beep.
#include "platform/rtl/OSVersion.h"

#include <sys/utsname.h>

#include <cstdio>

#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {

// Set tells whether the fields are filled. Platform is never reassigned by Real, so it stays
// pfLinux unless a test sets it. The architecture stays x64 when no architecture macro matches.
struct TOSState {
  bool Set = false;
  TOSVersion::TPlatform Platform = TOSVersion::TPlatform::pfLinux;
  TOSVersion::TArchitecture Arch = TOSVersion::TArchitecture::arIntelX64;
  int Major = 0;
  int Minor = 0;
};

// Reads the first two numbers of the kernel release, so "6.1.0-13" gives 6 and 1. When uname fails
// or the text does not parse, Major and Minor stay 0.
TOSState Real() {
  TOSState S;
  S.Set = true;
#if defined(__aarch64__)
  S.Arch = TOSVersion::TArchitecture::arARM64;
#elif defined(__arm__)
  S.Arch = TOSVersion::TArchitecture::arARM32;
#elif defined(__i386__)
  S.Arch = TOSVersion::TArchitecture::arIntelX86;
#endif
  struct utsname U;
  if (uname(&U) == 0) std::sscanf(U.release, "%d.%d", &S.Major, &S.Minor);
  return S;
}

// Filled on the first call only. Values set by SetForTesting survive later calls because Set is
// already true.
TOSState& State() {
  static TOSState S;
  if (!S.Set) S = Real();
  return S;
}

const char16_t* PlatformName(TOSVersion::TPlatform P) {
  switch (P) {
    case TOSVersion::TPlatform::pfWindows:
      return u"Windows";
    case TOSVersion::TPlatform::pfMacOS:
      return u"macOS";
    case TOSVersion::TPlatform::pfiOS:
      return u"iOS";
    case TOSVersion::TPlatform::pfAndroid:
      return u"Android";
    case TOSVersion::TPlatform::pfWinRT:
      return u"WinRT";
    default:
      return u"Linux";
  }
}

struct TBeepState {
  int Count = 0;
  std::function<void()> Hook;
};

TBeepState& Beeps() {
  static TBeepState S;
  return S;
}

}  // namespace

TOSVersion::TPlatform TOSVersion::Platform() { return State().Platform; }
TOSVersion::TArchitecture TOSVersion::Architecture() { return State().Arch; }
int TOSVersion::Major() { return State().Major; }
int TOSVersion::Minor() { return State().Minor; }
String TOSVersion::Name() { return PlatformName(State().Platform); }
bool TOSVersion::Check(int AMajor) { return Major() >= AMajor; }
// Running 6.1, Check(5, 9) is true because 6 > 5, and Check(6, 2) is false.
bool TOSVersion::Check(int AMajor, int AMinor) { return Major() > AMajor || (Major() == AMajor && Minor() >= AMinor); }
String TOSVersion::ToString() { return Name() + u" " + IntToStr(Major()) + u"." + IntToStr(Minor()); }

// Calling State() first fills the real values and sets Set. Without that, a later call would
// overwrite these test values.
void TOSVersion::SetForTesting(TPlatform APlatform, int AMajor, int AMinor, TArchitecture AArch) {
  TOSState& S = State();
  S.Platform = APlatform;
  S.Major = AMajor;
  S.Minor = AMinor;
  S.Arch = AArch;
}

void TOSVersion::Reset() { State() = Real(); }

// Counts every call and runs the hook if one is set; the function itself makes no sound.
void Beep() {
  ++Beeps().Count;
  if (Beeps().Hook) Beeps().Hook();
}

int BeepCount() { return Beeps().Count; }
void ResetBeepCount() { Beeps().Count = 0; }
// Returns a reference, so callers install or clear the hook by assigning to it.
std::function<void()>& OnBeep() { return Beeps().Hook; }

}  // namespace fmx
