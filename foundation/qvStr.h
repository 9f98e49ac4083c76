// The pack's string routines that the system calls: comparison, character and text replacement,
// token scanning, cutting at a separator, trimming of trailing characters and upper-casing of a
// first character. Positions count from 1, as the runtime's Pos and Copy do.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace qv {

using fmx::Char;
using fmx::String;

// Equality of two texts without regard to case (the locale-aware comparison of the runtime):
// class names, titles, field names and display values compare this way.
bool qvEqualStr(const String& A, const String& B);

// S with every FromChar replaced by ToChar.
String strReplaceChar(const String& S, Char FromChar, Char ToChar);
// S with every FromChar replaced by the text ToStr (which may be empty or longer).
String strReplaceCharWithStr(const String& S, Char FromChar, const String& ToStr);
// S with every occurrence of Find replaced by Replacement, scanning left to right without
// rescanning replaced text; an empty Find leaves S unchanged.
String strReplace(const String& S, const String& Find, const String& Replacement);
// S with every occurrence of Find replaced by Replacement (the same as strReplace).
String strReplaceStrWithStr(const String& S, const String& Find, const String& Replacement);
// S without any occurrence of Ch.
String strRemoveChar(const String& S, Char Ch);
// S without the run of Ch at its end.
String strStripTrailing(const String& S, Char Ch);

// Whether Ch occurs in Chars.
bool strCharMatch(Char Ch, const String& Chars);

// The token of S that starts at Pos and ends before the next Separator. Pos moves past that
// separator; the last token (no separator follows) sets Pos to -1. A call with Pos outside
// 1..Length(S) (-1 included) answers the empty text and sets Pos to -1. An empty Separator makes
// the rest of S the last token.
String strGetToken(const String& S, const String& Separator, int& Pos);

// Cuts S at every Separator into List (cleared first); empty parts are kept, and an empty S gives
// an empty list. List must not be nil.
void strBreakApart(const String& S, const String& Separator, fmx::TStrings* List);

// The file name of a path without its folder and its extension ("a/b.c.txt" gives "b.c").
String qvExtractFileNameOnly(const String& Path);
// Line ALine (from 1) of a title whose lines are separated by "~"; empty past the last line.
String getdisplaylabelforline(const String& S, int ALine);

// The first character of S in upper case (locale-aware); #0 for an empty S.
Char StrUpperFirstChar(const String& S);

}  // namespace qv
