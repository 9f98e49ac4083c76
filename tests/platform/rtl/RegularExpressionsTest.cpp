// Regular expressions: the options, match positions and groups, iteration over matches (empty
// ones too), replacing and splitting, and invalid patterns.
#include <gtest/gtest.h>

#include "RtlTestSupport.h"
#include "platform/rtl/RegularExpressions.h"

using namespace fmx;
using rtltest::U8;

// Exercises the regular expression wrapper from the caller's side. Option cases run through both a
// compiled TRegEx and the static IsMatch, so the two paths must agree. Matches report 1-based
// positions and lengths in UTF-16 units, and their groups can be reached by number or by name.
// Matches yields empty matches between characters, and Replace takes numbered references, named
// references or a callback. A bad pattern raises ERegularExpressionError carrying PCRE's offset
// and text.
TEST(RegEx, OptionsChangeWhatMatches) {
  struct Case {
    const char16_t* Pattern;
    TRegExOptions Options;
    String Input;
    bool Match;
  } Cases[] = {
      {u"abc", {}, u"xABCx", false},
      {u"abc", {roIgnoreCase}, u"xABCx", true},
      {u"straße", {roIgnoreCase}, u"STRAßE", true},  // case folding beyond ASCII
      {u"^b", {}, u"a\nb", false},
      {u"^b", {roMultiLine}, u"a\nb", true},
      {u"a$", {roMultiLine}, u"a\nb", true},
      {u"a.b", {}, u"a\nb", false},
      {u"a.b", {roSingleLine}, u"a\nb", true},
      {u"a b # comment", {roIgnorePatternSpace}, u"ab", true},
      {u"x*", {}, u"", true},  // an empty match counts
      {u"x*", {roNotEmpty}, u"", false},
      {u"x*", {roNotEmpty}, u"yxx", true},
      {u"^\\d{3}$", {}, u"123", true},
      {u"^\\d{3}$", {}, u"12a", false},
      {u"^[A-Z][a-z]+$", {roIgnoreCase, roMultiLine}, u"123\nhello", true},
      {u"a", {}, String(1, char16_t(0xD800)) + u"a", true},  // a broken surrogate in the text
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(TRegEx(C.Pattern, C.Options).IsMatch(C.Input), C.Match) << U8(C.Pattern) << " on " << U8(C.Input);
    // The static form takes the input first and the pattern second, the other way round from
    // constructing and then calling.
    EXPECT_EQ(TRegEx::IsMatch(C.Input, C.Pattern, C.Options), C.Match) << U8(C.Pattern);
  }
}

TEST(RegEx, MatchGivesOneBasedPositionsAndGroups) {
  // Group 0 is the whole match, 1 the unnamed group and 2 the named "host", so Count is 3.
  TRegEx R(u"(\\w+)@(?<host>\\w+)\\.com");
  TMatch M = R.Match(u"mail bob@example.com now");
  ASSERT_TRUE(M.Success());
  // The 'b' of "bob" is the 6th character of the input, and the 15 characters run to the end of
  // ".com".
  EXPECT_EQ(M.Index(), 6);
  EXPECT_EQ(M.Length(), 15);
  EXPECT_EQ(M.Value(), u"bob@example.com");
  EXPECT_EQ(M.Groups().Count(), 3);
  EXPECT_EQ(M.Groups()[1].Value(), u"bob");
  EXPECT_EQ(M.Groups()[u"host"].Value(), u"example");
  // "example" begins right after "bob@", at 6 + 4 = 10.
  EXPECT_EQ(M.Groups()[u"host"].Index(), 10);
  // Group numbers run from 0 to Count-1, so 3 is out of range, while an unknown name raises a
  // different class that quotes the name.
  EXPECT_THROW(M.Groups()[3], EArgumentOutOfRangeException);
  try {
    M.Groups()[u"nope"];
    FAIL() << "no exception";
  } catch (const ERegularExpressionError& E) {
    EXPECT_EQ(E.Message(), u"Invalid group name nope");
  }
  // The input holds only one address, so the following match fails.
  EXPECT_FALSE(M.NextMatch().Success());
  TMatch Opt = TRegEx(u"a(x)?b").Match(u"ab");
  EXPECT_FALSE(Opt.Groups()[1].Success());  // a group that took no part
  // Each clef is a surrogate pair, so the run at character 2 spans 2 × 2 = 4 units.
  TMatch Wide = TRegEx(u"𝄞+").Match(u"a𝄞𝄞b");
  EXPECT_EQ(Wide.Index(), 2);
  EXPECT_EQ(Wide.Length(), 4);  // UTF-16 units
  EXPECT_FALSE(TRegEx(u"z").Match(u"abc").Success());
  // The second argument starts the search at position 3, past the first 'b' at 2.
  EXPECT_EQ(TRegEx(u"b").Match(u"abcb", 3).Index(), 4);
}

TEST(RegEx, MatchesVisitEveryMatchIncludingEmptyOnes) {
  std::vector<String> Found;
  for (const TMatch& M : TRegEx(u"\\d+").Matches(u"a1b22c333")) Found.push_back(IntToStr(M.Index()) + u":" + M.Value());
  EXPECT_EQ(Found, (std::vector<String>{u"2:1", u"4:22", u"7:333"}));
  Found.clear();
  // x* matches empty before 'a' at 1, "x" at 2, empty before 'b' at 3 and empty at 4, one past the
  // last character.
  for (const TMatch& M : TRegEx(u"x*").Matches(u"axb")) Found.push_back(IntToStr(M.Index()) + u":" + M.Value());
  EXPECT_EQ(Found, (std::vector<String>{u"1:", u"2:x", u"3:", u"4:"}));
  EXPECT_EQ(TRegEx(u"q").Matches(u"abc").Count(), 0);
}

TEST(RegEx, ReplaceAndSplit) {
  TRegEx Words(u"(\\w+) (\\w+)");
  EXPECT_EQ(Words.Replace(u"hello world", u"$2 $1"), u"world hello");
  // \2 and ${1} are both group references, and $$ yields one literal dollar.
  EXPECT_EQ(Words.Replace(u"hello world", u"\\2-${1}$$"), u"world-hello$");
  // The count caps the replacements at one, leaving the other two a's.
  EXPECT_EQ(TRegEx(u"a").Replace(u"aaa", u"b", 1), u"baa");
  EXPECT_EQ(TRegEx(u"(?<d>\\d)").Replace(u"a1b2", u"<${d}>"), u"a<1>b<2>");
  EXPECT_EQ(TRegEx(u"[aeiou]").Replace(u"banana", [](const TMatch& M) { return UpperCase(M.Value()); }), u"bAnAnA");
  EXPECT_EQ(TRegEx::Replace(u"a.b.c", u"\\.", u"/"), u"a/b/c");
  EXPECT_EQ(TRegEx(u"\\s*,\\s*").Split(u"a , b,c"), (std::vector<String>{u"a", u"b", u"c"}));
  // A count of 2 stops after the first comma, so the rest stays whole.
  EXPECT_EQ(TRegEx(u",").Split(u"a,b,c", 2), (std::vector<String>{u"a", u"b,c"}));
  EXPECT_EQ(TRegEx::Escape(u"a.b*c(1)"), u"a\\.b\\*c\\(1\\)");
  // With true the text is read as a file mask: '*' becomes ".*" and the dot is escaped.
  EXPECT_EQ(TRegEx::Escape(u"*.txt", true), u".*\\.txt");
  EXPECT_TRUE(TRegEx(TRegEx::Escape(u"file?.txt", true), {roIgnoreCase}).IsMatch(u"FILE1.TXT"));
}

TEST(RegEx, InvalidPatternsRaiseWithPcreMessage) {
  struct Case {
    const char16_t* Pattern;
    const char16_t* Message;
  } Cases[] = {
      {u"(", u"Error in regular expression at offset 1: missing closing parenthesis"},
      {u"*a", u"Error in regular expression at offset 0: quantifier does not follow a repeatable item"},
      {u"[z-a]", u"Error in regular expression at offset 3: range out of order in character class"},
      {u"a{2,1}", u"Error in regular expression at offset 5: numbers out of order in {} quantifier"},
  };
  for (const auto& C : Cases) {
    try {
      TRegEx R(C.Pattern, {roNotEmpty});
      ADD_FAILURE() << "no exception for " << U8(C.Pattern);
    } catch (const ERegularExpressionError& E) {
      // Offsets count from 0: "*a" fails at its first character, and "(" fails at 1, the end of
      // the pattern.
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
  // Two groups with one name fail when the static call compiles the pattern.
  EXPECT_THROW(TRegEx::IsMatch(u"x", u"(?<n>a)(?<n>b)"), ERegularExpressionError);
  // A default-constructed TRegEx has no pattern, so using it raises rather than matching.
  EXPECT_THROW(TRegEx().IsMatch(u"x"), ERegularExpressionError);  // never compiled
  // An empty pattern compiles and matches the empty input.
  EXPECT_NO_THROW(TRegEx(u"").IsMatch(u""));
}
