// Format: the platform's printf-like formatter over an array of typed arguments.
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace fmx {

namespace {

// The longest result Format builds (each width is bounded, but a format may repeat a wide
// specifier many times, and "*" takes a width from the arguments).
constexpr std::size_t MaxFormatResult = std::size_t(1) << 24;

class TFormatter {
 public:
  // The format, the arguments and the settings are held by reference, so each must outlive the
  // formatter; FNext walks the arguments in order.
  TFormatter(const String& Fmt, const TVarRec* Args, std::size_t Count, const TFormatSettings& FS)
      : FFmt(Fmt), FArgs(Args), FCount(Count), FFS(FS) {}

  String Run() {
    String Out;
    std::size_t I = 0;
    while (I < FFmt.size()) {
      Char C = FFmt[I++];
      if (C != u'%') {
        Out.push_back(C);
        continue;
      }
      // Recorded before each specifier so that Spec can bound the result's growth.
      FOutSize = Out.size();
      if (I < FFmt.size() && FFmt[I] == u'%') {
        Out.push_back(u'%');
        ++I;
        continue;
      }
      Out += Spec(I);
    }
    return Out;
  }

 private:
  [[noreturn]] void Invalid() const { throw EConvertError(SysConst::SInvalidFormat, {FFmt}); }

  // Running past the arguments throws, and so does an index "n:" that jumps beyond them.
  const TVarRec& NextArg() {
    if (FNext >= FCount) throw EConvertError(SysConst::SArgumentMissing, {FFmt});
    return FArgs[FNext++];
  }

  static bool IsInt(const TVarRec& A) { return A.Kind() == TVarRec::vtInteger || A.Kind() == TVarRec::vtInt64; }
  static bool IsFloat(const TVarRec& A) { return A.Kind() == TVarRec::vtExtended || A.Kind() == TVarRec::vtCurrency; }

  // A number or "*" (taken from the arguments); -1 when there is neither.
  int Number(std::size_t& I) {
    // A "*" consumes the next argument, which must be an integer; its value is returned as it is,
    // negative values included.
    if (I < FFmt.size() && FFmt[I] == u'*') {
      ++I;
      const TVarRec& A = NextArg();
      if (!IsInt(A)) Invalid();
      return static_cast<int>(A.AsInt());
    }
    if (I >= FFmt.size() || FFmt[I] < u'0' || FFmt[I] > u'9') return -1;
    int64_t N = 0;
    while (I < FFmt.size() && FFmt[I] >= u'0' && FFmt[I] <= u'9') {
      N = N * 10 + (FFmt[I++] - u'0');
      // This is checked after each digit, so a literal above 1000000 is rejected rather than
      // overflowing int.
      if (N > 1000000) Invalid();
    }
    return static_cast<int>(N);
  }

  // Reads, in this order, an optional index "n:", a "-" for left alignment, a width, a "." with a
  // precision, and the type letter, then converts the argument and pads it.
  String Spec(std::size_t& I) {
    // Optional argument index "n:".
    std::size_t Save = I, SaveNext = FNext;
    // A "*" cannot start an index, so this lookahead never consumes an argument; without a
    // following ":" the digits are read again below as the width. An index resets FNext, so "%1:s
    // %s" uses arguments 1 and 2.
    if (I < FFmt.size() && FFmt[I] != u'*') {
      int Index = Number(I);
      if (Index >= 0 && I < FFmt.size() && FFmt[I] == u':') {
        FNext = static_cast<std::size_t>(Index);
        ++I;
      } else {
        I = Save;
        FNext = SaveNext;
      }
    }
    bool Left = false;
    if (I < FFmt.size() && FFmt[I] == u'-') {
      Left = true;
      ++I;
    }
    int Width = Number(I);
    // A missing or negative width means no padding.
    if (Width < 0) Width = 0;
    int Prec = -1;
    if (I < FFmt.size() && FFmt[I] == u'.') {
      ++I;
      Prec = Number(I);
      // A "." with no number, or a negative "*", gives precision 0; with no "." at all the
      // precision stays -1, which picks each type's default.
      if (Prec < 0) Prec = 0;
    }
    if (I >= FFmt.size()) Invalid();
    Char T = UpCase(FFmt[I++]);
    String S = Convert(T, Prec);
    // The cap counts the text before this specifier plus the padded conversion, so "%*d" with a
    // huge width throws before any padding is built.
    if (FOutSize + std::max<std::size_t>(S.size(), static_cast<std::size_t>(Width)) > MaxFormatResult)
      throw EConvertError(
          FmtS(u"Format result longer than %d characters", {IntToStr(static_cast<int64_t>(MaxFormatResult))}));
    if (Length(S) < Width) {
      String Pad(static_cast<std::size_t>(Width - Length(S)), u' ');
      S = Left ? S + Pad : Pad + S;
    }
    return S;
  }

  String Convert(Char T, int Prec) {
    switch (T) {
      case u'D':
      case u'U':
      case u'X': {
        const TVarRec& A = NextArg();
        if (!IsInt(A)) Invalid();
        String Digits;
        bool Negative = false;
        if (T == u'X') {
          Digits =
              A.Kind() == TVarRec::vtInteger ? IntToHex(static_cast<int32_t>(A.AsInt()), 0) : IntToHex(A.AsInt(), 0);
        } else if (T == u'U') {
          // A 32-bit integer argument is read as unsigned 32 bits, so -1 prints as 4294967295.
          Digits = A.Kind() == TVarRec::vtInteger ? UIntToStr(static_cast<uint32_t>(A.AsInt()))
                                                  : UIntToStr(static_cast<uint64_t>(A.AsInt()));
        } else {
          // The magnitude is negated in unsigned arithmetic, so the most negative Int64 converts
          // too; the precision pads only the digits, so "%.4d" of -42 gives "-0042".
          Negative = A.AsInt() < 0;
          Digits =
              UIntToStr(Negative ? uint64_t(0) - static_cast<uint64_t>(A.AsInt()) : static_cast<uint64_t>(A.AsInt()));
        }
        if (Prec > Length(Digits)) Digits.insert(0, static_cast<std::size_t>(Prec - Length(Digits)), u'0');
        return Negative ? u"-" + Digits : Digits;
      }
      case u'E':
      case u'F':
      case u'G':
      case u'N':
      case u'M': {
        const TVarRec& A = NextArg();
        if (!IsFloat(A)) Invalid();
        double V = A.AsFloat();
        switch (T) {
          case u'E':
            // Without a precision, E and G use 15 digits, F and N use 2 decimals, and M uses the
            // settings' CurrencyDecimals.
            return FloatToStrF(V, ffExponent, Prec < 0 ? 15 : Prec, 3, FFS);
          case u'F':
            return FloatToStrF(V, ffFixed, 18, Prec < 0 ? 2 : Prec, FFS);
          case u'G':
            return FloatToStrF(V, ffGeneral, Prec < 0 ? 15 : Prec, 0, FFS);
          case u'N':
            return FloatToStrF(V, ffNumber, 18, Prec < 0 ? 2 : Prec, FFS);
          default:
            return FloatToStrF(V, ffCurrency, 18, Prec < 0 ? FFS.CurrencyDecimals : Prec, FFS);
        }
      }
      case u'S': {
        const TVarRec& A = NextArg();
        if (A.Kind() != TVarRec::vtString && A.Kind() != TVarRec::vtChar) Invalid();
        const String& S = A.AsString();
        // A precision shorter than the string truncates it; a longer one leaves it whole.
        return Prec >= 0 && Prec < Length(S) ? S.substr(0, static_cast<std::size_t>(Prec)) : S;
      }
      case u'P': {
        const TVarRec& A = NextArg();
        if (A.Kind() != TVarRec::vtPointer) Invalid();
        // A pointer prints as hex padded to two digits per byte of a pointer, which is 16 digits
        // where pointers are 8 bytes.
        return IntToHex(static_cast<uint64_t>(A.AsInt()), static_cast<int>(sizeof(void*) * 2));
      }
      default:
        Invalid();
    }
  }

  const String& FFmt;
  const TVarRec* FArgs;
  std::size_t FCount;
  const TFormatSettings& FFS;
  std::size_t FNext = 0;
  std::size_t FOutSize = 0;  // the length of the result before the current specifier
};

}  // namespace

// Each call runs a fresh formatter, so the argument order restarts at 0 every time.
String Format(const String& Fmt, const std::vector<TVarRec>& Args, const TFormatSettings& FS) {
  return TFormatter(Fmt, Args.data(), Args.size(), FS).Run();
}

String Format(const String& Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& FS) {
  return TFormatter(Fmt, Args.begin(), Args.size(), FS).Run();
}

// Uses the global FormatSettings.
String Format(const String& Fmt, std::initializer_list<TVarRec> Args) { return Format(Fmt, Args, FormatSettings); }

}  // namespace fmx
