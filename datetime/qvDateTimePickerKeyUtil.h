// Small tests the date/time edit's keyboard editing shares: key codes, characters and tokens.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/rtl/System.h"
#include "platform/ui/FmxTypes.h"

namespace qv::dtkeys {

using fmx::Char;
using fmx::String;
using fmx::TDateTime;
using fmx::Word;

inline constexpr Word vkBackKey = 0x89;  // the Android hardware Back key

inline int64_t Days(TDateTime V) { return static_cast<int64_t>(std::trunc(V)); }
inline double Frac(TDateTime V) { return V - std::trunc(V); }

inline bool IsLetterKey(Word K) { return K >= u'A' && K <= u'Z'; }
inline bool IsIntlLetter(Word K) { return IsLetterKey(K) || K >= 0x81; }
inline bool IsNumberKey(Word K) { return K >= u'0' && K <= u'9'; }
inline bool IsValidChar(Word K) {
  return K == fmx::vkBack || K == fmx::vkSpace || K == fmx::vkDelete || K == fmx::vkRight || (K >= 0x30 && K <= 0x6F) ||
         K > 0x91;
}
inline bool IsDigitToken(const String& T) {
  static const char16_t* const Tokens[] = {u"dd", u"d", u"mm", u"m", u"hh", u"h",
                                           u"nn", u"n", u"ss", u"s", u"yy", u"yyyy"};
  for (const char16_t* X : Tokens)
    if (T == X) return true;
  return false;
}
inline bool IsTwoDigitToken(const String& T) { return T != u"yyyy" && IsDigitToken(T); }
// The position (from 1) of the first letter C of F in either case; 0 when there is none.
inline int LetterPos(const String& F, Char C) {
  for (size_t I = 0; I < F.size(); ++I)
    if (F[I] == C || F[I] == static_cast<Char>(C - 32)) return static_cast<int>(I) + 1;
  return 0;
}
inline int DigitAt(const String& T, int I) {
  return I >= 0 && I < static_cast<int>(T.size()) && T[I] >= u'0' && T[I] <= u'9' ? T[I] - u'0' : 0;
}
inline bool StartsWith(const String& Name, const String& L) { return !L.empty() && Name.compare(0, L.size(), L) == 0; }

}  // namespace qv::dtkeys
