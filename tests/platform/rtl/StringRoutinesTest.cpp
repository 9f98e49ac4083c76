// String routines: 1-based positions, trimming, ASCII and locale-aware case, replacing,
// quoting, integer conversions and character classes.
#include <gtest/gtest.h>

#include "RtlTestSupport.h"
#include "platform/rtl/StrUtils.h"

using namespace fmx;
using rtltest::U8;

TEST(StringRoutines, PositionsCountFromOneAndClampOutOfRangeArguments) {
  const String S = u"abcabc";
  EXPECT_EQ(Pos(u"c", S), 3);
  // The third argument is where the search starts, so the second 'c', at 6, is found.
  EXPECT_EQ(Pos(u"c", S, 4), 6);
  EXPECT_EQ(Pos(u"x", S), 0);
  // An empty substring gives 0, as does a start outside 1 to 6.
  EXPECT_EQ(Pos(u"", S), 0);
  EXPECT_EQ(Pos(u"a", S, 0), 0);
  EXPECT_EQ(Pos(u"a", S, 7), 0);
  EXPECT_EQ(Copy(S, 2, 3), u"bca");
  EXPECT_EQ(Copy(S, 0, 2), u"ab");  // an index below 1 counts from 1
  // The count is cut at the end of the text; a start past the end or a negative count gives an
  // empty result.
  EXPECT_EQ(Copy(S, 5, 100), u"bc");
  EXPECT_EQ(Copy(S, 7, 1), u"");
  EXPECT_EQ(Copy(S, 2, -1), u"");
  String D = S;
  // Removes 2 characters from position 2, the "bc" of "abcabc".
  Delete(D, 2, 2);
  EXPECT_EQ(D, u"aabc");
  Delete(D, 0, 2);  // out of range: unchanged
  Delete(D, 9, 2);
  EXPECT_EQ(D, u"aabc");
  String I = u"ad";
  Insert(u"bc", I, 2);
  EXPECT_EQ(I, u"abcd");
  // A position past the end appends, and one below 1 prepends.
  Insert(u"!", I, 99);
  EXPECT_EQ(I, u"abcd!");
  Insert(u"<", I, -3);
  EXPECT_EQ(I, u"<abcd!");
}

TEST(StringRoutines, TrimRemovesBlanksAndControlCharactersOnly) {
  EXPECT_EQ(Trim(u" \t a b \r\n"), u"a b");
  EXPECT_EQ(TrimLeft(u"  a "), u"a ");
  EXPECT_EQ(TrimRight(u"  a "), u"  a");
  EXPECT_EQ(Trim(u"   "), u"");
  EXPECT_EQ(Trim(u"\u00A0a\u00A0"), u"\u00A0a\u00A0");  // no-break space is not a blank
}

TEST(StringRoutines, AsciiCaseLeavesOtherLettersWhileAnsiCaseMapsThem) {
  EXPECT_EQ(UpperCase(u"abc äöü"), u"ABC äöü");
  EXPECT_EQ(LowerCase(u"ÄBC"), u"Äbc");
  EXPECT_EQ(AnsiUpperCase(u"abc äöü"), u"ABC ÄÖÜ");
  EXPECT_EQ(AnsiLowerCase(u"ÄÖÜ É"), u"äöü é");
  EXPECT_TRUE(SameText(u"Hello", u"hELLO"));
  // SameText ignores only ASCII case, so ü and Ü still differ.
  EXPECT_FALSE(SameText(u"Müller", u"MÜLLER"));
  EXPECT_TRUE(AnsiSameText(u"Müller", u"MÜLLER"));
  EXPECT_FALSE(AnsiSameText(u"resume", u"résumé"));  // accents still count
  EXPECT_LT(CompareText(u"apple", u"Banana"), 0);
  EXPECT_GT(CompareStr(u"apple", u"Banana"), 0);      // ordinal: 'a' after 'B'
  EXPECT_LT(AnsiCompareStr(u"apple", u"Banana"), 0);  // collation: letters first, case later
  EXPECT_EQ(AnsiCompareText(u"ÄPFEL", u"äpfel"), 0);
  EXPECT_LT(AnsiCompareText(u"äpfel", u"Birnen"), 0);  // the umlaut sorts with its letter
  EXPECT_NE(AnsiCompareStr(u"a", u"A"), 0);
}

TEST(StringRoutines, StringReplaceHonoursItsFlags) {
  struct Case {
    const char16_t *S, *Old, *New;
    TReplaceFlags Flags;
    const char16_t* Want;
  } Cases[] = {
      {u"a-b-c", u"-", u"+", {}, u"a+b-c"},
      {u"a-b-c", u"-", u"+", {rfReplaceAll}, u"a+b+c"},
      {u"Abc abc", u"ABC", u"x", {rfReplaceAll, rfIgnoreCase}, u"x x"},
      {u"Abc abc", u"ABC", u"x", {rfReplaceAll}, u"Abc abc"},
      {u"aaa", u"aa", u"b", {rfReplaceAll}, u"ba"},
      {u"abc", u"", u"x", {rfReplaceAll}, u"abc"},
      {u"", u"a", u"x", {rfReplaceAll}, u""},
      {u"x~y~", u"~", u" ", {rfReplaceAll}, u"x y "},
  };
  // Without rfReplaceAll only the first match changes. Matches do not overlap, so "aa" in "aaa"
  // gives "ba", and an empty Old or an empty S leaves the text unchanged.
  for (const auto& C : Cases) EXPECT_EQ(StringReplace(C.S, C.Old, C.New, C.Flags), C.Want) << U8(C.S);
}

TEST(StringRoutines, QuotingDoublesInnerQuotesAndExtractionUndoesIt) {
  EXPECT_EQ(QuotedStr(u"It's"), u"'It''s'");
  EXPECT_EQ(AnsiQuotedStr(u"say \"hi\"", u'"'), u"\"say \"\"hi\"\"\"");
  int P = 1;
  // P starts on the opening quote and ends at 7, just past the closing one.
  EXPECT_EQ(AnsiExtractQuotedStr(u"'a''b' rest", P, u'\''), u"a'b");
  EXPECT_EQ(P, 7);
  P = 1;
  EXPECT_EQ(AnsiExtractQuotedStr(u"'open", P, u'\''), u"open");  // no closing quote: to the end
  // P ends at 6, one past the five characters.
  EXPECT_EQ(P, 6);
  P = 2;
  EXPECT_EQ(AnsiExtractQuotedStr(u"'x'", P, u'\''), u"");  // not on a quote
  EXPECT_EQ(P, 2);
  EXPECT_EQ(AnsiDequotedStr(u"\"a\"\"b\"", u'"'), u"a\"b");
  // Only text wholly enclosed in quotes is dequoted.
  EXPECT_EQ(AnsiDequotedStr(u"\"a\" b", u'"'), u"\"a\" b");
  EXPECT_EQ(AnsiDequotedStr(u"plain", u'"'), u"plain");
}

TEST(StringRoutines, IntegersReadAsThePlatformReadsThem) {
  struct Case {
    const char16_t* S;
    bool Ok;
    int32_t V;
  } Cases[] = {
      {u"42", true, 42},
      {u"  42", true, 42},
      {u"42 ", false, 0},
      {u"+7", true, 7},
      {u"-2147483648", true, INT32_MIN},
      {u"2147483647", true, INT32_MAX},
      {u"2147483648", false, 0},
      {u"$FF", true, 255},
      {u"0x1a", true, 26},
      {u"$FFFFFFFF", true, -1},
      {u"$100000000", false, 0},
      {u"", false, 0},
      {u"-", false, 0},
      {u"1.0", false, 0},
      {u"1e3", false, 0},
      {u"12a", false, 0},
  };
  for (const auto& C : Cases) {
    int32_t V = 0;
    // Leading blanks are skipped but trailing ones fail. "$" and "0x" read hex, and hex up to 32
    // bits wraps to negative ($FFFFFFFF is -1), while decimal beyond INT32_MAX fails.
    EXPECT_EQ(TryStrToInt(C.S, V), C.Ok) << U8(C.S);
    if (C.Ok) {
      EXPECT_EQ(V, C.V) << U8(C.S);
    }
  }
  int64_t V64;
  ASSERT_TRUE(TryStrToInt64(u"-9223372036854775808", V64));
  EXPECT_EQ(V64, INT64_MIN);
  // One past INT64_MAX fails.
  EXPECT_FALSE(TryStrToInt64(u"9223372036854775808", V64));
  // StrToIntDef returns the default instead of raising.
  EXPECT_EQ(StrToIntDef(u"x", -1), -1);
  try {
    StrToInt(u"12a");
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"'12a' is not a valid integer value");
  }
  EXPECT_EQ(IntToStr(-1234567890123), u"-1234567890123");
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
  // The width is a minimum that never cuts digits, so -1 still needs all 8.
  EXPECT_EQ(IntToHex(int32_t(-1), 2), u"FFFFFFFF");
}

TEST(StringRoutines, BooleansUseMinusOneOrTheBooleanNames) {
  // true is written as "-1", and the second argument switches to the names.
  EXPECT_EQ(BoolToStr(true), u"-1");
  EXPECT_EQ(BoolToStr(false), u"0");
  EXPECT_EQ(BoolToStr(true, true), u"True");
  bool B = false;
  // Reading accepts the names in any case and the numbers 0 and -1; any other word fails.
  EXPECT_TRUE(TryStrToBool(u"TRUE", B));
  EXPECT_TRUE(B);
  EXPECT_TRUE(TryStrToBool(u"0", B));
  EXPECT_FALSE(B);
  EXPECT_TRUE(TryStrToBool(u"-1", B));
  EXPECT_TRUE(B);
  EXPECT_FALSE(TryStrToBool(u"yes", B));
  EXPECT_THROW(StrToBool(u"yes"), EConvertError);
}

TEST(StringRoutines, CharacterClassesFollowUnicode) {
  struct Case {
    char16_t C;
    bool Letter, Digit, Upper;
  } Cases[] = {
      {u'a', true, false, false},  {u'Z', true, false, true},   {u'ß', true, false, false},
      {u'Ä', true, false, true},   {u'5', false, true, false},  {u'٣', false, true, false},  // Arabic-Indic three
      {u'_', false, false, false}, {u' ', false, false, false}, {u'日', true, false, false},
  };
  for (const auto& C : Cases) {
    // The classes cover all of Unicode: the Arabic-Indic three is a digit, ß is a lower-case
    // letter and 日 is a letter without case.
    EXPECT_EQ(IsLetter(C.C), C.Letter) << int(C.C);
    EXPECT_EQ(IsDigit(C.C), C.Digit) << int(C.C);
    EXPECT_EQ(IsUpper(C.C), C.Upper) << int(C.C);
  }
  EXPECT_EQ(ToUpper(u'ä'), u'Ä');
  EXPECT_EQ(UpCase(u'ä'), u'ä');  // ASCII only
  EXPECT_EQ(UpCase(u'q'), u'Q');
  EXPECT_EQ(ToLower(u'É'), u'é');
  // IsWhiteSpace accepts the no-break space even though Trim keeps it.
  EXPECT_TRUE(IsWhiteSpace(u'\u00A0'));
}

TEST(StringRoutines, StrUtilsTestsAndParts) {
  EXPECT_TRUE(StartsText(u"ab", u"ABC"));
  EXPECT_FALSE(StartsStr(u"ab", u"ABC"));
  // The Text variants ignore case beyond ASCII too, while the Str variants compare exactly.
  EXPECT_TRUE(EndsText(u"ÄD", u"bcäd"));
  EXPECT_TRUE(ContainsText(u"Hello World", u"o w"));
  EXPECT_FALSE(ContainsStr(u"Hello World", u"o w"));
  EXPECT_EQ(LeftStr(u"abc", 2), u"ab");
  EXPECT_EQ(RightStr(u"abc", 5), u"abc");
  EXPECT_EQ(MidStr(u"abcdef", 2, 3), u"bcd");
  EXPECT_EQ(DupeString(u"ab", 3), u"ababab");
  EXPECT_EQ(ReplaceText(u"a.A.a", u"a", u"x"), u"x.x.x");
  // The index counts from 0, and -1 means no match.
  EXPECT_EQ(IndexText(u"B", {u"a", u"b"}), 1);
  EXPECT_EQ(IndexStr(u"B", {u"a", u"b"}), -1);
  // Each character of the second argument is a delimiter, and adjacent delimiters give an empty
  // part.
  EXPECT_EQ(SplitString(u"a;b,,c", u";,"), (std::vector<String>{u"a", u"b", u"", u"c"}));
  // Returns the 1-based position of the last of any listed character: '/' is the 6th.
  EXPECT_EQ(LastDelimiter(u"./", u"dir.x/file"), 6);
}
