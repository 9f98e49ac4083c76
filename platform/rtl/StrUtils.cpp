/*
 * Offers the platform's string helpers as thin layers over String's own members and a few runtime
 * routines. The Str forms compare code units exactly, while the Text forms ignore case through
 * AnsiSameText or AnsiUpperCase. Positions are 1-based where Pos and Copy are used, and 0-based in
 * the direct substr calls.
 */
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace fmx {

int PosEx(const String& SubStr, const String& S, int Offset) { return Pos(SubStr, S, Offset); }

// An empty SubText always counts as found, both here and in EndsStr and ContainsStr.
bool StartsStr(const String& SubText, const String& Text) {
  return Text.size() >= SubText.size() && Text.compare(0, SubText.size(), SubText) == 0;
}

bool EndsStr(const String& SubText, const String& Text) {
  return Text.size() >= SubText.size() && Text.compare(Text.size() - SubText.size(), SubText.size(), SubText) == 0;
}

bool ContainsStr(const String& Text, const String& SubText) { return Text.find(SubText) != String::npos; }

bool StartsText(const String& SubText, const String& Text) {
  // Compares a slice of Text of the same length as SubText, so a longer SubText fails before any
  // case folding.
  return Text.size() >= SubText.size() && AnsiSameText(Text.substr(0, SubText.size()), SubText);
}

bool EndsText(const String& SubText, const String& Text) {
  return Text.size() >= SubText.size() && AnsiSameText(Text.substr(Text.size() - SubText.size()), SubText);
}

bool ContainsText(const String& Text, const String& SubText) {
  // Both strings are upper-cased before the search.
  return AnsiUpperCase(Text).find(AnsiUpperCase(SubText)) != String::npos;
}

String LeftStr(const String& S, int Count) {
  // A Count past the length returns the whole string, because substr clamps it.
  return Count <= 0 ? String() : S.substr(0, static_cast<std::size_t>(Count));
}

String RightStr(const String& S, int Count) {
  if (Count <= 0) return String();
  if (Count >= Length(S)) return S;
  return S.substr(S.size() - static_cast<std::size_t>(Count));
}

String MidStr(const String& S, int Start, int Count) { return Copy(S, Start, Count); }

// A Count of 0 or less gives an empty string.
String DupeString(const String& S, int Count) {
  String R;
  for (int I = 0; I < Count; ++I) R += S;
  return R;
}

String ReverseString(const String& S) { return String(S.rbegin(), S.rend()); }

String ReplaceStr(const String& Text, const String& From, const String& To) {
  return StringReplace(Text, From, To, {rfReplaceAll});
}

String ReplaceText(const String& Text, const String& From, const String& To) {
  return StringReplace(Text, From, To, {rfReplaceAll, rfIgnoreCase});
}

// Returns the first exact match's index, or -1 when there is none.
int IndexStr(const String& Text, const std::vector<String>& Values) {
  for (std::size_t I = 0; I < Values.size(); ++I)
    if (Values[I] == Text) return static_cast<int>(I);
  return -1;
}

int IndexText(const String& Text, const std::vector<String>& Values) {
  for (std::size_t I = 0; I < Values.size(); ++I)
    if (AnsiSameText(Values[I], Text)) return static_cast<int>(I);
  return -1;
}

// Each delimiter character ends a part, so adjacent delimiters give empty parts. "a,,b" with ","
// gives "a", "", "b", and an empty S gives one empty part.
std::vector<String> SplitString(const String& S, const String& Delimiters) {
  std::vector<String> R(1);
  for (Char C : S) {
    if (Delimiters.find(C) != String::npos) R.emplace_back();
    else R.back().push_back(C);
  }
  return R;
}

}  // namespace fmx
