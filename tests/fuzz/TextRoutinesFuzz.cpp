// Dates, numbers, formats and regular expressions: the first byte picks the routine, the rest is
// its text (for a regular expression: the pattern, a NUL, the subject).
#include <vector>

#include "FuzzCommon.h"
#include "platform/rtl/RegularExpressions.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const uint8_t Kind = Data[0] % 6;
  const uint8_t* Rest = Data + 1;
  const size_t N = Size - 1;
  fmx::String T = fuzz::Text(Rest, N);
  fuzz::Guarded([&] {
    switch (Kind) {
      case 0: {
        fmx::TDateTime D;
        if (fmx::TryStrToDateTime(T, D)) (void)fmx::DateTimeToStr(D);
        (void)fmx::TryStrToDate(T, D);
        break;
      }
      case 1: {
        double F;
        int64_t I;
        if (fmx::TryStrToFloat(T, F)) (void)fmx::FloatToStr(F);
        (void)fmx::TryStrToInt64(T, I);
        break;
      }
      case 2:
        (void)fmx::Format(T, {1, u"text", 2.5, int64_t(-7)});
        break;
      case 3:
        (void)fmx::FormatFloat(T, -1234.5678);
        (void)fmx::FormatDateTime(T, 45000.75);
        break;
      case 4:
      case 5: {
        size_t Cut = 0;
        while (Cut < N && Rest[Cut] != 0) ++Cut;
        fmx::TRegEx R(fuzz::Text(Rest, Cut));
        fmx::String Subject = Cut < N ? fuzz::Text(Rest + Cut + 1, N - Cut - 1) : fmx::String(u"abc 123");
        (void)R.IsMatch(Subject);
        (void)R.Replace(Subject, u"[$1]");
        break;
      }
    }
  });
  return 0;
}
