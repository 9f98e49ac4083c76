/*
 * Text helpers that each return a new string and leave their arguments alone, apart from
 * strGetToken, which advances the caller's Pos, and strBreakApart, which fills the caller's list.
 * Searches are exact and case-sensitive. Only qvEqualStr and StrUpperFirstChar use the runtime's
 * locale-aware case rules.
 */
#include "foundation/qvStr.h"

#include "platform/rtl/Guards.h"

namespace qv {

using namespace fmx;

// The exact comparison settles equal texts without running the case-insensitive one.
bool qvEqualStr(const String& A, const String& B) { return A == B || AnsiSameText(A, B); }

String strReplaceChar(const String& S, Char FromChar, Char ToChar) {
  String R = S;
  for (Char& C : R)
    if (C == FromChar) C = ToChar;
  return R;
}

String strReplaceCharWithStr(const String& S, Char FromChar, const String& ToStr) {
  String R;
  R.reserve(S.size());
  for (Char C : S) {
    if (C == FromChar) R += ToStr;
    else R += C;
  }
  return R;
}

String strReplace(const String& S, const String& Find, const String& Replacement) {
  // An empty Find would match at From forever without advancing, so S is returned as it is.
  if (Find.empty()) return S;
  String R;
  std::size_t From = 0;
  for (;;) {
    std::size_t At = S.find(Find, From);
    if (At == String::npos) break;
    R.append(S, From, At - From);
    R += Replacement;
    // Scanning resumes after the match, so replaced text is never matched again: "aaa" with Find
    // "aa" and Replacement "x" gives "xa".
    From = At + Find.size();
  }
  R.append(S, From, String::npos);
  return R;
}

String strReplaceStrWithStr(const String& S, const String& Find, const String& Replacement) {
  return strReplace(S, Find, Replacement);
}

String qvExtractFileNameOnly(const String& Path) {
  const std::size_t Slash = Path.find_last_of(u"/\\");
  String Name = Slash == String::npos ? Path : Path.substr(Slash + 1);
  const std::size_t Dot = Name.rfind(u'.');
  // Dot > 0 keeps a name that only starts with a dot whole: ".profile" stays ".profile".
  if (Dot != String::npos && Dot > 0) Name.resize(Dot);
  return Name;
}

String getdisplaylabelforline(const String& S, int ALine) {
  if (ALine < 1) return String();
  std::size_t From = 0;
  // Skips ALine - 1 separators: "A~B~C" with ALine 2 gives "B", and with ALine 4 gives the empty
  // text.
  for (int L = 1; L < ALine; ++L) {
    const std::size_t At = S.find(u'~', From);
    if (At == String::npos) return String();
    From = At + 1;
  }
  const std::size_t End = S.find(u'~', From);
  return S.substr(From, End == String::npos ? String::npos : End - From);
}

String strRemoveChar(const String& S, Char Ch) {
  String R;
  R.reserve(S.size());
  for (Char C : S)
    if (C != Ch) R += C;
  return R;
}

String strStripTrailing(const String& S, Char Ch) {
  std::size_t N = S.size();
  while (N > 0 && S[N - 1] == Ch) --N;
  return S.substr(0, N);
}

bool strCharMatch(Char Ch, const String& Chars) { return Chars.find(Ch) != String::npos; }

String strGetToken(const String& S, const String& Separator, int& Pos) {
  const int Len = Length(S);
  if (Pos < 1 || Pos > Len) {
    Pos = -1;
    return String();
  }
  const std::size_t Start = static_cast<std::size_t>(Pos - 1);
  const std::size_t At = Separator.empty() ? String::npos : S.find(Separator, Start);
  if (At == String::npos) {
    Pos = -1;
    return S.substr(Start);
  }
  // Pos becomes the 1-based position just after the separator: "a,b" with "," and Pos 1 gives "a"
  // and Pos 3, then the next call gives "b" and Pos -1.
  Pos = static_cast<int>(At + Separator.size()) + 1;
  return S.substr(Start, At - Start);
}

void strBreakApart(const String& S, const String& Separator, TStrings* List) {
  if (!List) throw EArgumentNilException(u"strBreakApart needs a string list");
  List->BeginUpdate();
  // EndUpdate runs on every way out, including the early returns and a raising Add.
  TScopeExit End([List] { List->EndUpdate(); });
  List->Clear();
  if (S.empty()) return;
  if (Separator.empty()) {
    List->Add(S);
    return;
  }
  std::size_t From = 0;
  for (;;) {
    std::size_t At = S.find(Separator, From);
    if (At == String::npos) {
      List->Add(S.substr(From));
      break;
    }
    // Empty parts are added too: "a,,b" gives a, an empty part and b, and "a," ends with an empty
    // part.
    List->Add(S.substr(From, At - From));
    From = At + Separator.size();
  }
}

Char StrUpperFirstChar(const String& S) {
  if (S.empty()) return Char(0);
  String U = AnsiUpperCase(S.substr(0, 1));
  // A character whose upper case is longer (the sharp s) keeps its first unit.
  return U.empty() ? S[0] : U[0];
}

}  // namespace qv
