// Numbers and text: Format, FloatToStr, FormatFloat's picture language, reading floats, and the
// platform's rounding.
#include <gtest/gtest.h>

#include <cmath>

#include "RtlTestSupport.h"
#include "platform/rtl/Math.h"

using namespace fmx;
using rtltest::U8;

class NumberFormat : public rtltest::RtlTest {};

// The struct fields are the format, its arguments and the expected text. "%.3d" pads digits but
// not the sign, giving -007, and "%u" of -1 reads the bits as 32-bit unsigned. "%.0f" rounds
// halves away from zero (2.5 gives 3, -0.5 gives -1), while Round below goes to even. "%1:s %0:s
// %s" gives "b a b" because a plain specifier continues after the last index used.
TEST_F(NumberFormat, FormatFormsTheSystemUses) {
  struct Case {
    const char16_t* Fmt;
    std::vector<TVarRec> Args;
    const char16_t* Want;
  } Cases[] = {
      {u"%d", {42}, u"42"},
      {u"%5d|%-5d|", {42, 42}, u"   42|42   |"},
      {u"%.3d", {-7}, u"-007"},
      {u"%d", {int64_t(-9000000000)}, u"-9000000000"},
      {u"%u", {-1}, u"4294967295"},
      {u"%s and %s", {u"a", String(u"b")}, u"a and b"},
      {u"%.2s|%5s|%-5s|", {u"abc", u"x", u"y"}, u"ab|    x|y    |"},
      {u"%*s%s", {8, u"#", u" "}, u"       # "},
      {u"%-*s|", {4, u"ab"}, u"ab  |"},
      {u"%s%s%d", {u"Orders", u"CustomerNo", 2}, u"OrdersCustomerNo2"},
      {u"%x", {255}, u"FF"},
      {u"%2.2x%2.2x%2.2x", {255, 8, 0}, u"FF0800"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%f", {3.14159}, u"3.14"},
      {u"%.3f|%.0f|%.0f", {2.5, 2.5, -0.5}, u"2.500|3|-1"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%.0n", {-999999.5}, u"-1,000,000"},
      {u"%e", {1234.5}, u"1.23450000000000E+003"},
      {u"%.3e", {-0.000123456}, u"-1.23E-004"},
      {u"%g|%g|%g", {0.5, 1e20, 1.0 / 3}, u"0.5|1E20|0.333333333333333"},
      {u"%m|%m", {1234.5, -5.0}, u"$1,234.50|($5.00)"},
      {u"%1:s %0:s %s", {u"a", u"b"}, u"b a b"},
      {u"%S %D", {u"up", 1}, u"up 1"},
      {u"100%%", {}, u"100%"},
      {u"%s", {u'c'}, u"c"},
  };
  // The format text is streamed after a failed check to tell which case failed.
  for (const auto& C : Cases) EXPECT_EQ(Format(C.Fmt, C.Args, FormatSettings), C.Want) << U8(C.Fmt);
}

TEST_F(NumberFormat, FormatRejectsArgumentsThatDoNotFit) {
  // The message is returned, or "(no error)" when nothing is raised, so a missing exception shows
  // as a mismatch.
  auto Msg = [](const String& Fmt, std::initializer_list<TVarRec> Args) -> String {
    try {
      Format(Fmt, Args);
    } catch (const EConvertError& E) {
      return E.Message();
    }
    return u"(no error)";
  };
  EXPECT_EQ(Msg(u"%d", {u"x"}), u"Format '%d' invalid or incompatible with argument");
  EXPECT_EQ(Msg(u"%f", {1}), u"Format '%f' invalid or incompatible with argument");
  EXPECT_EQ(Msg(u"%s", {1.5}), u"Format '%s' invalid or incompatible with argument");
  // An unknown conversion letter gets the same message as an argument of the wrong type.
  EXPECT_EQ(Msg(u"%q", {1}), u"Format '%q' invalid or incompatible with argument");
  // A lone percent sign at the end of the format is refused too.
  EXPECT_EQ(Msg(u"abc %", {1}), u"Format 'abc %' invalid or incompatible with argument");
  EXPECT_EQ(Msg(u"%d %d", {1}), u"No argument for format '%d %d'");
  // A width taken with "*" must come from an integer argument.
  EXPECT_EQ(Msg(u"%*d", {u"w", 1}), u"Format '%*d' invalid or incompatible with argument");
  // The whole result is bounded, not only each width: a repeated wide specifier and a width
  // taken from the arguments are refused before the text is built.
  String Repeated;
  // 409 specifiers each 999999 wide ask for 408,999,591 characters, well over the limit of
  // 16777216.
  for (int I = 0; I < 409; ++I) Repeated += u"%0:999999d";
  EXPECT_EQ(Msg(Repeated, {1}), u"Format result longer than 16777216 characters");
  EXPECT_EQ(Msg(u"%*d", {2000000000, 1}), u"Format result longer than 16777216 characters");
  // One specifier of width 999999 stays under the limit and gives exactly that many characters.
  EXPECT_EQ(Format(u"%0:999999d", {1}).size(), 999999u);
}

TEST_F(NumberFormat, FormatUsesTheGivenSettings) {
  TFormatSettings De = TFormatSettings::Create(u"de-DE");
  // Under de-DE the decimal separator is a comma and "%n" groups thousands with periods, while
  // "%.2f" does not group.
  EXPECT_EQ(Format(u"%.2f|%n", {1234.5, 1234.5}, De), u"1234,50|1.234,50");
  EXPECT_EQ(Format(u"%m", {1234.5}, De), u"1.234,50 €");
}

// 0.1 + 0.2 prints as 0.3 because only 15 significant digits are kept. 1e15 needs 16 digits and
// goes to exponent form, while 0.0001 stays plain and 0.00001 becomes 1E-5. Negative zero prints
// without a sign.
TEST_F(NumberFormat, FloatToStrGivesFifteenSignificantDigitsInTheShorterForm) {
  struct Case {
    double V;
    const char16_t* Want;
  } Cases[] = {
      {0.1, u"0.1"},       {0.1 + 0.2, u"0.3"}, {1.0 / 3, u"0.333333333333333"},
      {-2.5, u"-2.5"},     {100, u"100"},       {123456789012345.0, u"123456789012345"},
      {1e15, u"1E15"},     {1e20, u"1E20"},     {1.5e-7, u"1.5E-7"},
      {0.0001, u"0.0001"}, {0.00001, u"1E-5"},  {-0.0, u"0"},
      {NaN, u"NAN"},       {Infinity, u"INF"},  {NegInfinity, u"-INF"},
  };
  for (const auto& C : Cases) EXPECT_EQ(FloatToStr(C.V), C.Want) << C.V;
  // The fr-FR settings give the decimal comma.
  EXPECT_EQ(FloatToStr(1.5, TFormatSettings::Create(u"fr-FR")), u"1,5");
  EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 6, 2), u"1234.57");  // six significant digits
  // With precision 4, 1234.5678 is first cut to 1235, and the two decimals are then filled with
  // zeros.
  EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 4, 2), u"1235.00");
  EXPECT_EQ(FloatToStrF(-1234.5, ffNumber, 15, 1), u"-1,234.5");
  // Precision 3 gives the mantissa 5.00, and digits 2 makes the exponent two digits wide: E-01.
  EXPECT_EQ(FloatToStrF(0.5, ffExponent, 3, 2), u"5.00E-01");
}

// The picture table of the platform's documentation, and the cases around it.
TEST_F(NumberFormat, FormatFloatPictures) {
  // The struct fields are the picture, the value and the expected text. In "0.0;(0.0);\"nil\"",
  // -0.01 rounds to zero, so the third section gives "nil". In "0;0", -5 uses the negative
  // section, which has no minus sign, so the result is "5".
  struct Case {
    const char16_t* Picture;
    double V;
    const char16_t* Want;
  } Cases[] = {
      {u"", 1234, u"1234"},
      {u"", -1234, u"-1234"},
      {u"", 0.5, u"0.5"},
      {u"", 0, u"0"},
      {u"0", 1234, u"1234"},
      {u"0", -1234, u"-1234"},
      {u"0", 0.5, u"1"},
      {u"0", 0, u"0"},
      {u"0.00", 1234, u"1234.00"},
      {u"0.00", -1234, u"-1234.00"},
      {u"0.00", 0.5, u"0.50"},
      {u"0.00", 0, u"0.00"},
      {u"#.##", 1234, u"1234"},
      {u"#.##", -1234, u"-1234"},
      {u"#.##", 0.5, u".5"},
      {u"#.##", 0, u""},
      {u"#,##0.00", 1234, u"1,234.00"},
      {u"#,##0.00", -1234, u"-1,234.00"},
      {u"#,##0.00", 0.5, u"0.50"},
      {u"#,##0.00", 0, u"0.00"},
      {u"#,##0.00;(#,##0.00)", 1234, u"1,234.00"},
      {u"#,##0.00;(#,##0.00)", -1234, u"(1,234.00)"},
      {u"#,##0.00;(#,##0.00)", 0.5, u"0.50"},
      {u"#,##0.00;(#,##0.00)", 0, u"0.00"},
      {u"#,##0.00;;Zero", 1234, u"1,234.00"},
      {u"#,##0.00;;Zero", -1234, u"-1,234.00"},
      {u"#,##0.00;;Zero", 0.5, u"0.50"},
      {u"#,##0.00;;Zero", 0, u"Zero"},
      {u"0.000E+00", 1234, u"1.234E+03"},
      {u"0.000E+00", -1234, u"-1.234E+03"},
      {u"0.000E+00", 0.5, u"5.000E-01"},
      {u"0.000E+00", 0, u"0.000E+00"},
      {u"#.###E-0", 1234, u"1.234E3"},
      {u"#.###E-0", -1234, u"-1.234E3"},
      {u"#.###E-0", 0.5, u"5E-1"},
      {u"#.###E-0", 0, u"0E0"},
      // rounding: halves of the decimal value away from zero
      {u"0", 2.5, u"3"},
      {u"0", -2.5, u"-3"},
      {u"0.00", 0.125, u"0.13"},
      {u"0.00", 1.005, u"1.00"},  // 1.005 is 1.00499.. in binary
      {u"#,##0", 999999.5, u"1,000,000"},
      {u"0.0#", 1.999, u"2.0"},
      // grouping, literals and sections
      {u"#,##0", 1234567890, u"1,234,567,890"},
      {u"00000", 42, u"00042"},
      {u"00-00", 1234, u"12-34"},
      {u"\"$\"#,##0.00", 1234.5, u"$1,234.50"},
      {u"0 'units'", 3, u"3 units"},
      {u"0.0;(0.0);\"nil\"", -0.01, u"nil"},
      {u"0.0;-0.0", -0.01, u"0.0"},
      {u"0;0", -5, u"5"},
      {u"0.00%", 12.5, u"12.50%"},
      // malformed pictures give a result, not an error
      {u"0 \"open", 5, u"5 open"},
      {u"0E+", 1234, u"1E+3"},
      {u";;", 7, u"7"},
      {u"abc", 7, u"abc"},
  };
  // The picture and the value are streamed after a failed check to tell which case failed.
  for (const auto& C : Cases) EXPECT_EQ(FormatFloat(C.Picture, C.V), C.Want) << U8(C.Picture) << " " << C.V;
  // NaN ignores the picture.
  EXPECT_EQ(FormatFloat(u"0.00", NaN), u"NAN");
  // The picture gives way to the general format, so the result is 1E30.
  EXPECT_EQ(FormatFloat(u"0", 1e30), u"1E30");  // too long for a picture: the general format
  // The comma and period in a picture stand for the grouping and decimal separators of the
  // settings, so de-DE swaps them.
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, TFormatSettings::Create(u"de-DE")), u"1.234,50");
}

// Surrounding spaces, a bare leading or trailing point and an exponent are accepted. 1e-400
// underflows to 0 and still succeeds, while 1e400 overflows and fails. Grouping separators,
// hexadecimal and a space after the sign fail.
TEST_F(NumberFormat, TryStrToFloatReadsPlainNumbersWithTheDecimalSeparator) {
  struct Case {
    const char16_t* S;
    bool Ok;
    double V;
  } Cases[] = {
      {u"1.5", true, 1.5},    {u" -2.5e3 ", true, -2500}, {u".5", true, 0.5},     {u"5.", true, 5},
      {u"+1E-2", true, 0.01}, {u"1e-400", true, 0},       {u"", false, 0},        {u".", false, 0},
      {u"1,5", false, 0},     {u"1e", false, 0},          {u"1,234.5", false, 0}, {u"1e400", false, 0},
      {u"0x10", false, 0},    {u"1.5.2", false, 0},       {u"- 1", false, 0},
  };
  for (const auto& C : Cases) {
    // V starts at -99, and the value is checked only when the call succeeds, so nothing is
    // asserted about V after a failure.
    double V = -99;
    EXPECT_EQ(TryStrToFloat(C.S, V), C.Ok) << U8(C.S);
    if (C.Ok) {
      EXPECT_DOUBLE_EQ(V, C.V) << U8(C.S);
    }
  }
  TFormatSettings De = TFormatSettings::Create(u"de-DE");
  double V;
  EXPECT_TRUE(TryStrToFloat(u"1,5", V, De));
  EXPECT_DOUBLE_EQ(V, 1.5);
  // Under de-DE the period is not the decimal separator, so "1.5" fails.
  EXPECT_FALSE(TryStrToFloat(u"1.5", V, De));
  try {
    // StrToFloat raises EConvertError, quoting the text, where TryStrToFloat would return false.
    StrToFloat(u"abc");
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"'abc' is not a valid floating point value");
  }
}

// Round takes halves to the even neighbour: 0.5 gives 0, 2.5 gives 2 and -2.5 gives -2. Trunc
// drops the fraction toward zero. 1e15 + 0.5 is exact in a double, and as a half it rounds to the
// even 1000000000000000.
TEST_F(NumberFormat, RoundGoesHalfToEvenAndTruncTowardZero) {
  struct Case {
    double V;
    int64_t Round, Trunc;
  } Cases[] = {
      {0.5, 0, 0},    {1.5, 2, 1},    {2.5, 2, 2}, {3.5, 4, 3},    {-0.5, 0, 0},
      {-1.5, -2, -1}, {-2.5, -2, -2}, {2.6, 3, 2}, {-2.4, -2, -2}, {1e15 + 0.5, 1000000000000000, 1000000000000000},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(Round(C.V), C.Round) << C.V;
    EXPECT_EQ(Trunc(C.V), C.Trunc) << C.V;
  }
  EXPECT_THROW(Round(NaN), EInvalidOp);
  // 1e19 is beyond the largest 64-bit integer, about 9.22e18, so it cannot be rounded.
  EXPECT_THROW(Round(1e19), EInvalidOp);
  EXPECT_THROW(Trunc(-Infinity), EInvalidOp);
  // Frac and Int keep the sign of the argument: -2.75 splits into -2 and -0.75.
  EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
  EXPECT_DOUBLE_EQ(Int(-2.75), -2);
  // 1.125 is exact in binary, so it is a true half: RoundTo goes to the even 1.12 and
  // SimpleRoundTo goes away from zero to 1.13.
  EXPECT_DOUBLE_EQ(RoundTo(1.125, -2), 1.12);
  EXPECT_DOUBLE_EQ(SimpleRoundTo(1.125, -2), 1.13);
}

TEST_F(NumberFormat, SameValueComparesWithinARelativeTolerance) {
  EXPECT_TRUE(SameValue(1.0, 1.0 + 1e-13));
  EXPECT_FALSE(SameValue(1.0, 1.0001));
  // The two values differ by 1e-3, a relative difference of 1e-13.
  EXPECT_TRUE(SameValue(1e10, 1e10 + 1e-3));  // the tolerance grows with the values
  // A third argument replaces the default tolerance: the values differ by 0.05, within 0.1.
  EXPECT_TRUE(SameValue(1.0, 1.05, 0.1));
  EXPECT_FALSE(SameValue(0.0, 1e-11));
  EXPECT_EQ(CompareValue(1.0, 2.0), -1);
  // CompareValue reports equality for values within the tolerance.
  EXPECT_EQ(CompareValue(2.0, 2.0 + 1e-14), 0);
  EXPECT_TRUE(IsZero(1e-13));
}
