// Dates, numbers, formats and regular expressions: the first byte picks the routine, the rest is
// its text (for a regular expression: the pattern, a NUL, the subject; for a date step: a double
// and a 64-bit count as bytes).
#include <algorithm>
#include <cstring>
#include <vector>

#include "FuzzCommon.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/RegularExpressions.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const uint8_t Kind = Data[0] % 7;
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
        fmx::Currency C;
        if (fmx::TryStrToFloat(T, F)) {
          (void)fmx::FloatToStr(F);
          (void)fmx::Currency::TryFromDouble(F, C);
        }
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
      case 6: {
        // Any double as a date, stepped by any count: a value that is no date formats as empty
        // text, and a step either raises or lands on a date.
        double V = 0;
        int64_t Count = 0;
        std::memcpy(&V, Rest, std::min<size_t>(N, sizeof V));
        if (N > sizeof V) std::memcpy(&Count, Rest + sizeof V, std::min(N - sizeof V, sizeof Count));
        const fmx::String Text = fmx::FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", V);
        if (Text.empty() == fmx::IsCalendarDate(V)) __builtin_trap();
        fmx::Word Y, M, D, H, Mi, S, MS;
        fmx::DecodeDateTime(V, Y, M, D, H, Mi, S, MS);
        const int Small = static_cast<int>(Count);
        const bool FromDate = fmx::IsCalendarDate(V);
        const auto Lands = [FromDate](auto Step) {
          try {
            const fmx::TDateTime R = Step();
            if (!FromDate || !fmx::IsCalendarDate(R)) __builtin_trap();  // made up, wrapped or out of range
          } catch (const fmx::EConvertError&) {
          }
        };
        Lands([&] { return fmx::IncYear(V, Small); });
        Lands([&] { return fmx::IncMonth(V, Small); });
        Lands([&] { return fmx::IncWeek(V, Small); });
        Lands([&] { return fmx::IncDay(V, Small); });
        Lands([&] { return fmx::IncHour(V, Count); });
        Lands([&] { return fmx::IncMinute(V, Count); });
        Lands([&] { return fmx::IncSecond(V, Count); });
        Lands([&] { return fmx::IncMilliSecond(V, Count); });
        break;
      }
    }
  });
  return 0;
}
