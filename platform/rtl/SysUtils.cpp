// String and character routines: 1-based positions, trimming, ASCII case, and the locale-aware
// case mapping and collation through ICU.
#include "platform/rtl/SysUtils.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <memory>

namespace fmx {

// Offset counts from 1, and the search starts at unit Offset-1. An empty SubStr or an Offset
// outside 1..Length answers 0. For example, Pos(u"b", u"abcb", 3) searches from index 2, finds
// index 3 and answers 4.
int Pos(const String& SubStr, const String& S, int Offset) {
  if (SubStr.empty() || Offset < 1 || Offset > Length(S)) return 0;
  std::size_t P = S.find(SubStr, static_cast<std::size_t>(Offset - 1));
  return P == String::npos ? 0 : static_cast<int>(P) + 1;
}

// An Index below 1 becomes 1 without shortening Count, so Copy(u"abc", -5, 2) gives "ab". substr
// cuts Count to what is left, which is how the default MaxInt takes the rest.
String Copy(const String& S, int Index, int Count) {
  if (Index < 1) Index = 1;
  if (Count <= 0 || Index > Length(S)) return String();
  return S.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

// Does nothing for an Index outside 1..Length or a Count of 0 or less; erase cuts a Count past the
// end to the remaining units.
void Delete(String& S, int Index, int Count) {
  if (Index < 1 || Index > Length(S) || Count <= 0) return;
  S.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

void Insert(const String& Source, String& S, int Index) {
  if (Index < 1) Index = 1;
  if (Index > Length(S)) Index = Length(S) + 1;
  S.insert(static_cast<std::size_t>(Index - 1), Source);
}

// Growing pads with zero units, since resize fills new char16_t elements with 0; a negative length
// empties the text.
void SetLength(String& S, int NewLength) { S.resize(static_cast<std::size_t>(NewLength < 0 ? 0 : NewLength)); }

String StringOfChar(Char C, int Count) { return Count > 0 ? String(static_cast<std::size_t>(Count), C) : String(); }

// Every unit up to U+0020 counts as blank, so tabs, line breaks and other control units go too. A
// text that is all blank gives "" because B meets E.
String Trim(const String& S) {
  std::size_t B = 0, E = S.size();
  while (B < E && S[B] <= u' ') ++B;
  while (E > B && S[E - 1] <= u' ') --E;
  return S.substr(B, E - B);
}

String TrimLeft(const String& S) {
  std::size_t B = 0;
  while (B < S.size() && S[B] <= u' ') ++B;
  return S.substr(B);
}

String TrimRight(const String& S) {
  std::size_t E = S.size();
  while (E > 0 && S[E - 1] <= u' ') --E;
  return S.substr(0, E);
}

// Subtracting 32 maps only a..z to A..Z; every other unit, including non-ASCII letters, is copied
// as it is.
String UpperCase(const String& S) {
  String R = S;
  for (auto& C : R)
    if (C >= u'a' && C <= u'z') C = static_cast<Char>(C - 32);
  return R;
}

String LowerCase(const String& S) {
  String R = S;
  for (auto& C : R)
    if (C >= u'A' && C <= u'Z') C = static_cast<Char>(C + 32);
  return R;
}

// Answers the difference of the first differing UTF-16 units, or else the difference in length, so
// callers should use only the sign. For example, "ab" against "abc" answers -1.
int CompareStr(const String& A, const String& B) {
  std::size_t N = std::min(A.size(), B.size());
  for (std::size_t I = 0; I < N; ++I)
    if (A[I] != B[I]) return static_cast<int>(A[I]) - static_cast<int>(B[I]);
  return static_cast<int>(A.size()) - static_cast<int>(B.size());
}

// Both sides fold to upper case, so "a" equals "A". Punctuation between 'Z' and 'a' sorts after
// letters: "_" against "a" answers 0x5F-0x41 = 30.
int CompareText(const String& A, const String& B) {
  auto Up = [](Char C) { return C >= u'a' && C <= u'z' ? static_cast<Char>(C - 32) : C; };
  std::size_t N = std::min(A.size(), B.size());
  for (std::size_t I = 0; I < N; ++I) {
    Char X = Up(A[I]), Y = Up(B[I]);
    if (X != Y) return static_cast<int>(X) - static_cast<int>(Y);
  }
  return static_cast<int>(A.size()) - static_cast<int>(B.size());
}

bool SameStr(const String& A, const String& B) { return A == B; }
bool SameText(const String& A, const String& B) { return A.size() == B.size() && CompareText(A, B) == 0; }

// ---------------------------------------------------------------------------------------------
namespace {

// Views the char16_t buffer as ICU UChar without copying, so the String must stay alive and
// unchanged while ICU reads it.
const UChar* U(const String& S) { return reinterpret_cast<const UChar*>(S.data()); }

// Maps into a buffer of S's length first. When the mapped text is longer (ß becomes SS), ICU
// reports an overflow with the needed length N, and the second call fills a buffer of exactly N.
// Any other failure returns S unchanged, and the final resize drops unused units when the result
// is shorter.
template <class F>
String CaseMap(const String& S, F Fn) {
  if (S.empty()) return S;
  String R(S.size(), u'\0');
  UErrorCode Err = U_ZERO_ERROR;
  int32_t N = Fn(reinterpret_cast<UChar*>(R.data()), static_cast<int32_t>(R.size()), U(S),
                 static_cast<int32_t>(S.size()), "", &Err);
  if (Err == U_BUFFER_OVERFLOW_ERROR) {
    R.assign(static_cast<std::size_t>(N), u'\0');
    Err = U_ZERO_ERROR;
    N = Fn(reinterpret_cast<UChar*>(R.data()), N, U(S), static_cast<int32_t>(S.size()), "", &Err);
  }
  if (U_FAILURE(Err)) return S;
  R.resize(static_cast<std::size_t>(N));
  return R;
}

// Lets unique_ptr release a collator with ucol_close.
struct TCollatorCloser {
  void operator()(UCollator* C) const { ucol_close(C); }
};
using TCollatorPtr = std::unique_ptr<UCollator, TCollatorCloser>;

// One collator per strength, created on first use: secondary ignores case, tertiary does not.
UCollator* Collator(bool IgnoreCase) {
  // Each thread opens its own pair of collators: slot 1 ignores case, slot 0 does not. They close
  // when the thread ends. A failed open leaves the slot empty, so the next call tries again.
  thread_local TCollatorPtr Cs[2];
  TCollatorPtr& C = Cs[IgnoreCase ? 1 : 0];
  if (!C) {
    UErrorCode Err = U_ZERO_ERROR;
    C.reset(ucol_open("en_US", &Err));
    if (U_FAILURE(Err) || !C) {
      C.reset();
      return nullptr;
    }
    ucol_setStrength(C.get(), IgnoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
  }
  return C.get();
}

// Turns ICU's three results into -1, 0 or 1. Without a collator it falls back to the ASCII
// comparisons, whose answers are raw unit differences.
int Collate(const String& A, const String& B, bool IgnoreCase) {
  UCollator* C = Collator(IgnoreCase);
  if (!C) return IgnoreCase ? CompareText(A, B) : CompareStr(A, B);
  switch (ucol_strcoll(C, U(A), static_cast<int32_t>(A.size()), U(B), static_cast<int32_t>(B.size()))) {
    case UCOL_LESS:
      return -1;
    case UCOL_GREATER:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

String AnsiUpperCase(const String& S) { return CaseMap(S, u_strToUpper); }
String AnsiLowerCase(const String& S) { return CaseMap(S, u_strToLower); }

// Answers 0 only when A and B are equal unit for unit.
int AnsiCompareStr(const String& A, const String& B) {
  int R = Collate(A, B, false);
  // Texts that collate alike but differ (ignorable characters) keep a stable order.
  return R != 0 || A == B ? R : (CompareStr(A, B) < 0 ? -1 : 1);
}

int AnsiCompareText(const String& A, const String& B) { return Collate(A, B, true); }
bool AnsiSameStr(const String& A, const String& B) { return A == B; }
// Equal texts answer true before any collator is opened.
bool AnsiSameText(const String& A, const String& B) { return A == B || Collate(A, B, true) == 0; }

// ---------------------------------------------------------------------------------------------
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags) {
  // An empty pattern would match everywhere, so S comes back unchanged.
  if (OldPattern.empty()) return S;
  const bool IgnoreCase = Flags.Contains(rfIgnoreCase);
  const String Src = IgnoreCase ? AnsiUpperCase(S) : S;
  const String Pat = IgnoreCase ? AnsiUpperCase(OldPattern) : OldPattern;
  // Upper-casing may change lengths (ß -> SS); then positions no longer match the original,
  // so fall back to ASCII folding.
  const bool Aligned = Src.size() == S.size() && Pat.size() == OldPattern.size();
  // Match positions found in Hay are used to copy from S, so Hay must have S's length. ASCII
  // UpperCase keeps lengths, which makes it the fallback.
  const String& Hay = Aligned ? Src : (IgnoreCase ? UpperCase(S) : S);
  const String& Needle = Aligned ? Pat : (IgnoreCase ? UpperCase(OldPattern) : OldPattern);
  String R;
  std::size_t From = 0;
  // From moves past each match. Without rfReplaceAll the loop stops after the first match. For
  // example, "aXbx" with "x", "-", {rfReplaceAll, rfIgnoreCase} gives "a-b-".
  while (From <= Hay.size()) {
    std::size_t P = Hay.find(Needle, From);
    if (P == String::npos) break;
    R.append(S, From, P - From);
    R += NewPattern;
    From = P + Needle.size();
    if (!Flags.Contains(rfReplaceAll)) break;
  }
  // Copies the original text after the last match, not the upper-cased one.
  if (From < S.size()) R.append(S, From, String::npos);
  return R;
}

String QuotedStr(const String& S) { return AnsiQuotedStr(S, u'\''); }

// Doubles each Quote inside the text, so it's becomes 'it''s'.
String AnsiQuotedStr(const String& S, Char Quote) {
  String R(1, Quote);
  for (Char C : S) {
    R.push_back(C);
    if (C == Quote) R.push_back(C);
  }
  R.push_back(Quote);
  return R;
}

// Pos, counted from 1 on the opening quote, equals the 0-based index just after it. With S =
// 'a''b'x and Pos 1, the result is a'b and Pos becomes 7, the position of x.
String AnsiExtractQuotedStr(const String& S, int& Pos, Char Quote) {
  if (Pos < 1 || Pos > Length(S) || S[static_cast<std::size_t>(Pos - 1)] != Quote) return String();
  String R;
  std::size_t I = static_cast<std::size_t>(Pos);  // 0-based index after the opening quote
  while (I < S.size()) {
    if (S[I] == Quote) {
      if (I + 1 < S.size() && S[I + 1] == Quote) {
        R.push_back(Quote);
        I += 2;
        continue;
      }
      ++I;
      Pos = static_cast<int>(I) + 1;
      return R;
    }
    R.push_back(S[I++]);
  }
  // Without a closing quote, everything after the opening quote is returned.
  Pos = Length(S) + 1;
  return R;
}

String AnsiDequotedStr(const String& S, Char Quote) {
  if (S.empty() || S[0] != Quote) return S;
  int P = 1;
  // A lone quote or an unterminated text such as 'ab comes back unchanged, as does 'ab'c, whose
  // quoted part ends before the last unit.
  String R = AnsiExtractQuotedStr(S, P, Quote);
  // Only a text that is one quoted whole loses its quotes.
  if (P != Length(S) + 1 || S.size() < 2 || S.back() != Quote) return S;
  return R;
}

// Scans from the end and answers the 1-based position, so LastDelimiter(u"/.", u"a/b.c") answers
// 4.
int LastDelimiter(const String& Delimiters, const String& S) {
  for (std::size_t I = S.size(); I > 0; --I)
    if (Delimiters.find(S[I - 1]) != String::npos) return static_cast<int>(I);
  return 0;
}

bool IsDelimiter(const String& Delimiters, const String& S, int Index) {
  if (Index < 1 || Index > Length(S)) return false;
  return Delimiters.find(S[static_cast<std::size_t>(Index - 1)]) != String::npos;
}

// ---------------------------------------------------------------------------------------------
Char UpCase(Char C) { return C >= u'a' && C <= u'z' ? static_cast<Char>(C - 32) : C; }

// u_toupper maps a code point. A result above U+FFFF does not fit one Char, so C is kept.
Char ToUpper(Char C) {
  UChar32 R = u_toupper(C);
  return R <= 0xFFFF ? static_cast<Char>(R) : C;
}

Char ToLower(Char C) {
  UChar32 R = u_tolower(C);
  return R <= 0xFFFF ? static_cast<Char>(R) : C;
}

// Each test looks at a single UTF-16 unit, so a character written as a surrogate pair is judged by
// its halves, not as a whole.
bool IsLetter(Char C) { return u_isalpha(C) != 0; }
bool IsDigit(Char C) { return u_isdigit(C) != 0; }
bool IsLetterOrDigit(Char C) { return u_isalnum(C) != 0; }
bool IsUpper(Char C) { return u_isupper(C) != 0; }
bool IsLower(Char C) { return u_islower(C) != 0; }
// Uses the Unicode White_Space property, which differs from Trim's rule of every unit up to the
// space.
bool IsWhiteSpace(Char C) { return u_isUWhiteSpace(C) != 0; }
bool IsPunctuation(Char C) { return u_ispunct(C) != 0; }

}  // namespace fmx
