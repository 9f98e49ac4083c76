// The operating system the program runs on, which code checks before using a platform feature
// ("Android 2.0 or later"). The real machine answers by default; tests set another one.
#pragma once

#include "platform/rtl/System.h"

namespace fmx {

class TOSVersion {
 public:
  enum class TPlatform { pfWindows, pfMacOS, pfiOS, pfAndroid, pfWinRT, pfLinux };
  enum class TArchitecture { arIntelX86, arIntelX64, arARM32, arARM64 };

  static TPlatform Platform();
  static TArchitecture Architecture();
  static int Major();
  static int Minor();
  static int ServicePackMajor() { return 0; }
  static String Name();
  // Whether the version is at least AMajor.AMinor.
  static bool Check(int AMajor);
  static bool Check(int AMajor, int AMinor);
  // "Android 2.3", "Linux 6.1", ...
  static String ToString();

  // Replaces the answers until Reset (tests).
  static void SetForTesting(TPlatform APlatform, int AMajor, int AMinor, TArchitecture AArch = TArchitecture::arARM32);
  static void Reset();
};

}  // namespace fmx
