// Further string routines: starts/ends/contains tests, left/right/middle parts, searching in
// lists of texts, splitting and repeating. Positions count from 1. The *Text routines ignore
// case the locale-aware way, the *Str routines compare exactly.
#pragma once

#include "platform/rtl/SysUtils.h"

namespace fmx {

int PosEx(const String& SubStr, const String& S, int Offset = 1);
bool StartsStr(const String& SubText, const String& Text);
bool EndsStr(const String& SubText, const String& Text);
bool ContainsStr(const String& Text, const String& SubText);
bool StartsText(const String& SubText, const String& Text);
bool EndsText(const String& SubText, const String& Text);
bool ContainsText(const String& Text, const String& SubText);
inline bool AnsiStartsText(const String& SubText, const String& Text) { return StartsText(SubText, Text); }
inline bool AnsiStartsStr(const String& SubText, const String& Text) { return StartsStr(SubText, Text); }
inline bool AnsiContainsText(const String& Text, const String& SubText) { return ContainsText(Text, SubText); }

String LeftStr(const String& S, int Count);
String RightStr(const String& S, int Count);
String MidStr(const String& S, int Start, int Count);
String DupeString(const String& S, int Count);
String ReverseString(const String& S);
String ReplaceStr(const String& Text, const String& From, const String& To);   // exact, all
String ReplaceText(const String& Text, const String& From, const String& To);  // any case, all
inline String IfThen(bool Condition, const String& True, const String& False = String()) {
  return Condition ? True : False;
}

// Index (from 0) of the first entry equal to Text, else -1.
int IndexStr(const String& Text, const std::vector<String>& Values);
int IndexText(const String& Text, const std::vector<String>& Values);
inline bool MatchStr(const String& Text, const std::vector<String>& Values) { return IndexStr(Text, Values) >= 0; }
inline bool MatchText(const String& Text, const std::vector<String>& Values) { return IndexText(Text, Values) >= 0; }

// Cuts S at every character of Delimiters; empty parts are kept.
std::vector<String> SplitString(const String& S, const String& Delimiters);

}  // namespace fmx
