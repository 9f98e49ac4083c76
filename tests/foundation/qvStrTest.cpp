// The pack's string routines: replacing, removing and trimming characters, walking tokens,
// cutting at a separator, case-blind equality and the upper-cased first character.
#include <gtest/gtest.h>

#include "foundation/qvStr.h"

using namespace fmx;
using namespace qv;

namespace {

// Converts to UTF-8 so a failing expectation can print which input it was.
std::string U8(const String& S) { return StringToUtf8(S); }

TEST(qvStr, ReplacingAndRemovingCharacters) {
  EXPECT_EQ(strReplaceChar(u"Customer~Name~", u'~', u' '), u"Customer Name ");
  EXPECT_EQ(strReplaceChar(u"", u'~', u' '), u"");
  EXPECT_EQ(strReplaceCharWithStr(u"say \"hi\"", u'"', u"\"\""), u"say \"\"hi\"\"");
  EXPECT_EQ(strReplaceCharWithStr(u"a~b~c", u'~', u"<BR>"), u"a<BR>b<BR>c");
  EXPECT_EQ(strReplaceCharWithStr(u"a~b", u'~', u""), u"ab");
  // Only '[' goes; the closing brackets stay.
  EXPECT_EQ(strRemoveChar(u"[Last Name];[City]", u'['), u"Last Name];City]");
  EXPECT_EQ(strRemoveChar(u"aaa", u'a'), u"");
  EXPECT_EQ(strStripTrailing(u"d/M/yyyy,,", u','), u"d/M/yyyy");
  // Only the trailing run is stripped; a leading separator stays.
  EXPECT_EQ(strStripTrailing(u",a,", u','), u",a");
  EXPECT_EQ(strStripTrailing(u",,,", u','), u"");
}

TEST(qvStr, ReplacingTextsReplacesEveryOccurrenceOnce) {
  // Matches are taken left to right without overlap: "yy","yy" become "y","y", then "-", then the
  // last "yy" becomes "y", giving "yy-y".
  EXPECT_EQ(strReplace(u"yyyy-yy", u"yy", u"y"), u"yy-y");
  EXPECT_EQ(strReplace(u"aaa", u"a", u"aa"), u"aaaaaa");  // replaced text is not scanned again
  // An empty search text leaves the input unchanged.
  EXPECT_EQ(strReplace(u"abc", u"", u"x"), u"abc");
  EXPECT_EQ(strReplace(u"abc", u"d", u"x"), u"abc");
  EXPECT_EQ(strReplace(u"ABC", u"b", u"x"), u"ABC");  // exact case
}

TEST(qvStr, TokensWalkToTheEndAndThenStop) {
  struct TCase {
    const char16_t* Text;
    const char16_t* Sep;
    std::vector<String> Tokens;  // the tokens in order until -1
  } const Cases[] = {
      {u"ID;Name;City", u";", {u"ID", u"Name", u"City"}},
      {u"ID", u";", {u"ID"}},
      {u"A;;B", u";", {u"A", u"", u"B"}},  // an empty token in the middle
      {u"A;", u";", {u"A"}},
      {u"10::30", u"::", {u"10", u"30"}},
      {u"", u";", {}},
  };
  // Pos is 1-based and -1 means done; an empty token that arrives together with -1 is dropped, so
  // "A;" yields only "A" and "" yields nothing.
  for (const auto& C : Cases) {
    std::vector<String> Got;
    int Pos = 1;
    while (Pos != -1) {
      String T = strGetToken(C.Text, C.Sep, Pos);
      if (Pos == -1 && T.empty()) break;
      Got.push_back(T);
    }
    EXPECT_EQ(Got, C.Tokens) << U8(C.Text);
  }
  // the position moves past each separator; the last token sets -1
  int Pos = 1;
  // In "12/31/2020" the first token spans positions 1-2 and the separator is at 3, so Pos moves to
  // 4; "31" then moves it to 7.
  EXPECT_EQ(strGetToken(u"12/31/2020", u"/", Pos), u"12");
  EXPECT_EQ(Pos, 4);
  EXPECT_EQ(strGetToken(u"12/31/2020", u"/", Pos), u"31");
  EXPECT_EQ(Pos, 7);
  EXPECT_EQ(strGetToken(u"12/31/2020", u"/", Pos), u"2020");
  EXPECT_EQ(Pos, -1);
  EXPECT_EQ(strGetToken(u"12/31/2020", u"/", Pos), u"");
  EXPECT_EQ(Pos, -1);
  // A position of 0 gives an empty token and ends the walk at once.
  Pos = 0;
  EXPECT_EQ(strGetToken(u"abc", u"/", Pos), u"");
  EXPECT_EQ(Pos, -1);
  // With an empty separator, the rest of the text from Pos ("bc") comes back as one last token.
  Pos = 2;
  EXPECT_EQ(strGetToken(u"abc", u"", Pos), u"bc");
  EXPECT_EQ(Pos, -1);
}

TEST(qvStr, BreakingApartKeepsEmptyParts) {
  auto* L = Create<TStringList>();
  L->Add(u"old");
  // The list is cleared first, so "old" is gone.
  strBreakApart(u"Last Name;City;;Zip", u";", L);
  EXPECT_EQ(L->ToStringArray(), (std::vector<String>{u"Last Name", u"City", u"", u"Zip"}));
  strBreakApart(u"", u";", L);
  EXPECT_EQ(L->Count(), 0);
  // Unlike the token walk, a trailing separator leaves an empty last item.
  strBreakApart(u"a;", u";", L);
  EXPECT_EQ(L->ToStringArray(), (std::vector<String>{u"a", u""}));
  L->Free();
  EXPECT_THROW(strBreakApart(u"a", u";", nullptr), EArgumentNilException);
}

TEST(qvStr, EqualityIgnoresCaseAndMembershipIsExact) {
  EXPECT_TRUE(qvEqualStr(u"TqvDataGrid", u"TQVDATAGRID"));
  // Case is ignored beyond ASCII as well: Ä and ä compare equal.
  EXPECT_TRUE(qvEqualStr(u"\u00C4rger", u"\u00E4RGER"));
  EXPECT_TRUE(qvEqualStr(u"", u""));
  EXPECT_FALSE(qvEqualStr(u"Grid", u"Grids"));
  EXPECT_FALSE(qvEqualStr(u"Name", u"Nome"));
  // Membership compares characters exactly against each one of the set; an empty set matches
  // nothing.
  EXPECT_TRUE(strCharMatch(u'5', u"0123456789"));
  EXPECT_FALSE(strCharMatch(u'a', u"0123456789"));
  EXPECT_FALSE(strCharMatch(u'a', u""));
}

TEST(qvStr, FirstCharacterInUpperCase) {
  EXPECT_EQ(StrUpperFirstChar(u"m"), u'M');
  EXPECT_EQ(StrUpperFirstChar(u"dd"), u'D');
  EXPECT_EQ(StrUpperFirstChar(u"\u00E4"), u'\u00C4');
  EXPECT_EQ(StrUpperFirstChar(u"/"), u'/');
  // An empty text gives the character 0.
  EXPECT_EQ(StrUpperFirstChar(u""), Char(0));
}

}  // namespace
