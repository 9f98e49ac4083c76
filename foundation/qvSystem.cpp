/*
 * Date and time text is read by scanners that share a 1-based Pos. ScanBlanks skips spaces,
 * ScanNumber and ScanChar read the parts, and ScanDate and ScanTime arrange them by the locale's
 * order and designators. Several tests and values then also require Pos to have passed the end.
 * Encoding goes through qvDoEncodeDate and qvDoEncodeTime, which check ranges against the month
 * tables. The caret mapping reuses ScanDate and strGetToken, while number reading, accessors and
 * colour conversions stand alone.
 */
#include "foundation/qvSystem.h"

#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;

const TDayTable CommonYearDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const TDayTable LeapYearDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// --- locale accessors ----------------------------------------------------------------------------
String qvShortDateFormat() { return FormatSettings.ShortDateFormat; }
String qvLongDateFormat() { return FormatSettings.LongDateFormat; }
String qvShortTimeFormat() { return FormatSettings.ShortTimeFormat; }
String qvLongTimeFormat() { return FormatSettings.LongTimeFormat; }
Char qvDateSeparator() { return FormatSettings.DateSeparator; }
Char qvTimeSeparator() { return FormatSettings.TimeSeparator; }
String qvTimeAMString() { return FormatSettings.TimeAMString; }
String qvTimePMString() { return FormatSettings.TimePMString; }
String qvCurrencyString() { return FormatSettings.CurrencyString; }
String qvDecimalSeparator() { return String(1, FormatSettings.DecimalSeparator); }
String qvThousandSeparator() { return String(1, FormatSettings.ThousandSeparator); }
String qvShortMonthNames(int Index) { return FormatSettings.ShortMonthNames[Index]; }
String qvLongMonthNames(int Index) { return FormatSettings.LongMonthNames[Index]; }
String qvShortDayNames(int Index) { return FormatSettings.ShortDayNames[Index]; }
String qvLongDayNames(int Index) { return FormatSettings.LongDayNames[Index]; }

// --- calendar ------------------------------------------------------------------------------------
bool IsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

// IsLeapYear uses the Gregorian rule (1900 common, 2000 and 2024 leap), so only such years get the
// 29-day February.
PDayTable GetDayTable(Word Year) { return IsLeapYear(Year) ? &LeapYearDays : &CommonYearDays; }

namespace {
Word MonthLength(Word Year, Word Month) {
  // A month outside 1..12 raises here instead of indexing past the table, so qvNextDay and
  // qvPriorDay raise for it too.
  if (Month < 1 || Month > 12) throw ERangeError(SysConst::SRangeError);
  return (*GetDayTable(Year))[Month - 1];
}
}  // namespace

Word qvNextDay(Word Year, Word Month, Word Day) { return Day < MonthLength(Year, Month) ? Word(Day + 1) : Word(1); }

// Day 1 wraps to the last day of the same month: 1 February 2024 gives 29.
Word qvPriorDay(Word Year, Word Month, Word Day) { return Day == 1 ? MonthLength(Year, Month) : Word(Day - 1); }

bool qvDoEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return false;
  const TDayTable& Table = *GetDayTable(Year);
  if (Day < 1 || Day > Table[Month - 1]) return false;
  int64_t Days = Day;
  // Days becomes the day of the year: 1 March 2000 is 1 + 31 + 29 = 61.
  for (int M = 1; M < Month; ++M) Days += Table[M - 1];
  const int64_t I = Year - 1;
  // Days before the year are 365 per year plus leap days. For 2000, I = 1999 gives 729635 + 499 -
  // 19 + 4 = 730119, plus 61 makes 730180, a day number in which 1 January of year 1 is 1.
  // Subtracting DateDelta moves that number to the TDateTime origin.
  Date = static_cast<double>(I * 365 + I / 4 - I / 100 + I / 400 + Days - DateDelta);
  return true;
}

bool qvDoEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
  if (Hour >= 24 || Min > 59 || Sec > 59 || MSec > 999) return false;
  // Milliseconds since midnight over a day's milliseconds: 13:30:15.250 is 48615250 / 86400000,
  // about 0.5627.
  Time = static_cast<double>((static_cast<int64_t>(Hour) * 60 + Min) * 60000 + Sec * 1000 + MSec) / MSecsPerDay;
  return true;
}

uint32_t LongMul(Word A, Word B) { return static_cast<uint32_t>(A) * static_cast<uint32_t>(B); }

// --- scanners ------------------------------------------------------------------------------------
namespace {
bool IsAsciiDigit(Char C) { return C >= u'0' && C <= u'9'; }
}  // namespace

void ScanBlanks(const String& S, int& Pos) {
  if (Pos < 1) Pos = 1;
  while (Pos <= Length(S) && S[Pos - 1] == u' ') ++Pos;
}

bool ScanNumber(const String& S, int& Pos, Word& Number) {
  ScanBlanks(S, Pos);
  int I = Pos;
  uint32_t N = 0;
  // Digits are taken only while N is at most 999, so at most four are read: "12345" gives 1234 and
  // leaves Pos on the 5.
  while (I <= Length(S) && IsAsciiDigit(S[I - 1]) && N <= 999) {
    N = N * 10 + static_cast<uint32_t>(S[I - 1] - u'0');
    ++I;
  }
  if (I > Pos) {
    Pos = I;
    Number = static_cast<Word>(N);
    return true;
  }
  // A month may be given by its short name; only names of three characters can match.
  const String Three = Copy(S, I, 3);
  if (Length(Three) != 3) return false;
  const String Wanted = AnsiUpperCase(Three);
  for (int M = 1; M <= 12; ++M) {
    // Both sides are upper-cased, so "jan", "Jan" and "JAN" all match a short name "Jan".
    if (AnsiUpperCase(FormatSettings.ShortMonthNames[M]) == Wanted) {
      Number = static_cast<Word>(M);
      Pos = I + 3;
      return true;
    }
  }
  return false;
}

bool ScanString(const String& S, int& Pos, const String& Symbol) {
  // An empty Symbol is refused because Copy of zero characters is empty and would always compare
  // equal. This matters in ScanTime when the locale has no AM or PM string.
  if (Symbol.empty()) return false;
  ScanBlanks(S, Pos);
  if (AnsiSameText(Symbol, Copy(S, Pos, Length(Symbol)))) {
    Pos += Length(Symbol);
    return true;
  }
  return false;
}

bool ScanChar(const String& S, int& Pos, Char Ch) {
  ScanBlanks(S, Pos);
  if (Pos <= Length(S) && S[Pos - 1] == Ch) {
    ++Pos;
    return true;
  }
  return false;
}

TqvDateOrder qvGetDateOrder(const String& DateFormat) {
  for (Char C : DateFormat) {
    // Clearing bit 0x20 folds 'd', 'm' and 'y' onto their capitals. The first of these letters
    // decides: "dd/MM/yyyy" gives doDMY and "yyyy-MM-dd" gives doYMD.
    switch ((C & 0xFF) & ~0x20) {
      case u'D':
        return doDMY;
      case u'M':
        return doMDY;
      case u'Y':
        return doYMD;
      default:
        break;
    }
  }
  return doMDY;
}

bool ScanDateEpoch(const String& S, int& Pos, TDateTime& Date, int32_t Epoch) {
  const TqvDateOrder Order = qvGetDateOrder(qvShortDateFormat());
  const Char Sep = qvDateSeparator();
  Word N1 = 0, N2 = 0, N3 = 0;
  if (!ScanNumber(S, Pos, N1) || !ScanChar(S, Pos, Sep) || !ScanNumber(S, Pos, N2)) return false;
  int64_t Year, Month, Day;
  // With only two numbers, doYMD reads them as month then day, the same as doMDY.
  if (!ScanChar(S, Pos, Sep)) {
    // Day and month only: the current year, no epoch.
    Year = CurrentYear();
    if (Order == doDMY) {
      Day = N1;
      Month = N2;
    } else {
      Month = N1;
      Day = N2;
    }
  } else {
    if (!ScanNumber(S, Pos, N3)) return false;
    switch (Order) {
      case doMDY:
        Month = N1;
        Day = N2;
        Year = N3;
        break;
      case doDMY:
        Day = N1;
        Month = N2;
        Year = N3;
        break;
      default:
        Year = N1;
        Month = N2;
        Day = N3;
        break;
    }
    if (Year < 100) {
      // With epoch 1950, 49 becomes 1949, which is below 1950, so it moves to 2049; 50 becomes
      // 1950 and stays.
      Year += (static_cast<int64_t>(Epoch) / 100) * 100;
      if (Year < Epoch) Year += 100;
    }
  }
  // Blanks after the date are consumed, so a trailing space still leaves the text fully read.
  ScanBlanks(S, Pos);
  if (Year < 1 || Year > 9999) return false;
  return qvDoEncodeDate(static_cast<Word>(Year), static_cast<Word>(Month), static_cast<Word>(Day), Date);
}

bool ScanDate(const String& S, int& Pos, TDateTime& Date) { return ScanDateEpoch(S, Pos, Date, 1950); }

bool ScanTime(const String& S, int& Pos, TDateTime& Time) {
  const Char Sep = qvTimeSeparator();
  Word Hour = 0, Min = 0, Sec = 0;
  if (!ScanNumber(S, Pos, Hour) || !ScanChar(S, Pos, Sep) || !ScanNumber(S, Pos, Min)) return false;
  // Seconds are optional, but a separator after the minutes must be followed by a number.
  if (ScanChar(S, Pos, Sep) && !ScanNumber(S, Pos, Sec)) return false;
  int Base = -1;
  // The locale's designators are tried before the literal AM and PM, each without regard to case.
  if (ScanString(S, Pos, qvTimeAMString()) || ScanString(S, Pos, u"AM")) Base = 0;
  else if (ScanString(S, Pos, qvTimePMString()) || ScanString(S, Pos, u"PM")) Base = 12;
  if (Base >= 0) {
    // With a designator the hour must be 1..12. 12 becomes 0 before the base is added, so 12 AM is
    // 0, 12 PM is 12 and 1 PM is 13.
    if (Hour < 1 || Hour > 12) return false;
    if (Hour == 12) Hour = 0;
    Hour = static_cast<Word>(Hour + Base);
  }
  ScanBlanks(S, Pos);
  return qvDoEncodeTime(Hour, Min, Sec, 0, Time);
}

// --- tests and values ----------------------------------------------------------------------------
namespace {
bool Consumed(const String& S, int Pos) { return Pos > Length(S); }
}  // namespace

bool qvScanDate(const String& S, TDateTime& Date) {
  int Pos = 1;
  return ScanDate(S, Pos, Date);
}

bool qvScanDateEpoch(const String& S, TDateTime& Date, int32_t Epoch) {
  int Pos = 1;
  return ScanDateEpoch(S, Pos, Date, Epoch);
}

bool qvStrToDate(const String& S) {
  int Pos = 1;
  TDateTime D = 0;
  return ScanDate(S, Pos, D) && Consumed(S, Pos);
}

bool qvStrToTime(const String& S) {
  int Pos = 1;
  TDateTime T = 0;
  return ScanTime(S, Pos, T) && Consumed(S, Pos);
}

bool qvStrToDateTime(const String& S) {
  int Pos = 1;
  TDateTime D = 0, T = 0;
  return ScanDate(S, Pos, D) && ScanTime(S, Pos, T) && Consumed(S, Pos);
}

TDateTime qvStrToDateVal(const String& S) {
  int Pos = 1;
  TDateTime D = 0;
  return ScanDate(S, Pos, D) ? D : 0;
}

TDateTime qvStrToTimeVal(const String& S) {
  int Pos = 1;
  TDateTime T = 0;
  return ScanTime(S, Pos, T) && Consumed(S, Pos) ? T : 0;
}

TDateTime qvStrToDateTimeVal(const String& S) {
  int Pos = 1;
  TDateTime D = 0, T = 0;
  return ScanDate(S, Pos, D) && ScanTime(S, Pos, T) && Consumed(S, Pos) ? D + T : 0;
}

bool qvStrToInt(const String& S) {
  for (std::size_t I = 0; I < S.size(); ++I) {
    // A leading minus is skipped only with at least two characters, so "-" alone fails while "-12"
    // passes. The empty text passes because nothing is checked.
    if (I == 0 && S[I] == u'-' && S.size() >= 2) continue;
    if (!strCharMatch(S[I], u"0123456789")) return false;
  }
  return true;
}

bool qvStrToFloat(const String& S) {
  if (S.empty()) return true;
  double V = 0;
  return TryStrToFloat(S, V);
}

bool qvStrToFloat2(const String& Text, double& Value, const String& DisplayFormat) {
  Value = 0;
  if (Text.empty()) return true;
  const Char Dec = FormatSettings.DecimalSeparator;
  const Char Thousand = FormatSettings.ThousandSeparator;
  const String Currency = qvCurrencyString();
  const int N = Length(Text);
  auto At = [&](int I) { return Text[static_cast<std::size_t>(I - 1)]; };
  auto IsStart = [&](Char C) { return IsAsciiDigit(C) || C == u'(' || C == Dec; };

  int I = 1;
  while (I <= N && !(At(I) == u'-' || IsStart(At(I)))) ++I;
  const bool Negative = I <= N && At(I) == u'-';
  // A minus found first is remembered and skipped along with anything up to the number's start, so
  // "- $5" reads as -5.
  if (Negative)
    while (I <= N && !IsStart(At(I))) ++I;

  // An "E" or "e" followed by a blank, a digit or a sign, and not the last character.
  auto IsExponentMark = [&](int J) {
    Char C = At(J);
    if ((C != u'E' && C != u'e') || J >= N) return false;
    Char Next = At(J + 1);
    return Next == u' ' || IsAsciiDigit(Next) || Next == u'-' || Next == u'+';
  };

  const int Start = I;
  bool ExpNext = false;
  String Clean;
  for (I = Start; I <= N; ++I) {
    const Char C = At(I);
    String Allowed = u"0123456789";
    if (ExpNext) Allowed += u"+-";
    if (I > Start) {
      const bool Valid = IsAsciiDigit(C) || C == u'(' || C == u')' || (ExpNext && (C == u'+' || C == u'-')) ||
                         (!Currency.empty() && C == Currency[0]) || C == Dec || C == Thousand;
      if (!Valid) {
        if (IsExponentMark(I)) {
          Allowed += u"Ee";
        } else {
          // Any other character, such as a letter or a blank, is skipped, and it ends any exponent
          // in progress.
          ExpNext = false;
          continue;
        }
      }
    }
    // ExpNext lets the character after an exponent mark be a sign, so "1.5E+3" keeps both E and +.
    ExpNext = IsExponentMark(I);
    if (C == u'(') Clean += u'-';
    // Thousand separators, the currency character and ')' pass the check above but are not in
    // Allowed, so they are dropped, while '(' adds a minus: "(1,234.50)" becomes "-1234.50" with
    // ',' and '.' as separators.
    if (strCharMatch(C, Allowed) || C == Dec) Clean += C;
  }
  if (Negative) Clean = u"-" + Clean;

  double V = 0;
  if (!TryStrToFloat(Clean, V)) return false;
  Value = V;
  if (Value > 0 && !DisplayFormat.empty() && FormatFloat(DisplayFormat, Value) != Text &&
      FormatFloat(DisplayFormat, -Value) == Text)
    Value = -Value;
  return true;
}

// --- caret mapping -------------------------------------------------------------------------------
namespace {

// Walks the time parts of Text from P to the one the caret stands in.
TqvDateTimeSelection TimeWalk(int32_t CursorPosition, const String& Text, int P) {
  const String Sep(1, qvTimeSeparator());
  int Count = 0, Mark = 100;
  for (;;) {
    const String Token = strGetToken(Text, Sep, P);
    // Each round passes one separator. The walk stops at the last part, at an empty part, or at a
    // separator the caret has not passed.
    if (Token.empty() || P == -1 || CursorPosition < P - 1) break;
    if (Count == 1) Mark = P - 1;
    ++P;
    ++Count;
  }
  // Count is the number of separators before the caret: none means the hour, one the minute, two
  // the second.
  TqvDateTimeSelection R = Count == 0 ? qvdsHour : (Count == 1 ? qvdsMinute : qvdsSecond);
  // With two separators passed, a caret more than two characters past the second one stands in the
  // AM/PM designator.
  if (Count == 2 && Mark + 2 < CursorPosition) R = qvdsAMPM;
  return R;
}

}  // namespace

TqvDateTimeSelection qvGetTimeCursorPosition(int32_t CursorPosition, const String& Text) {
  if (CursorPosition <= 0) return qvdsHour;
  return TimeWalk(CursorPosition, Text, 1);
}

TqvDateTimeSelection qvGetDateTimeCursorPosition(int32_t CursorPosition, const String& Text, bool TimeOnly) {
  int P = 1;
  if (TimeOnly) return TimeWalk(CursorPosition, Text, P);
  TDateTime D = 0;
  if (ScanDate(Text, P, D)) {
    const bool BlankBeforeCaret = CursorPosition >= 1 && CursorPosition <= Length(Text) &&
                                  Text[static_cast<std::size_t>(CursorPosition - 1)] == u' ';
    // When a date scans from the start, a caret at or past its end, or one place short of it with
    // a blank before the caret, goes to the time walk from where the date ended.
    if (P <= CursorPosition || (P == CursorPosition + 1 && BlankBeforeCaret)) return TimeWalk(CursorPosition, Text, P);
  }

  const String Sep(1, qvDateSeparator());
  P = 1;
  int Count = 0;
  for (;;) {
    const String Token = strGetToken(Text, Sep, P);
    if (Token.empty() || P == -1 || CursorPosition < P - 1) break;
    ++Count;
  }
  const TqvDateOrder Order = qvGetDateOrder(qvShortDateFormat());
  // For example, with doMDY and "12/31/2024", a caret after four characters has passed one
  // separator, so it stands in the day.
  switch (Count) {
    case 0:
      return Order == doMDY ? qvdsMonth : (Order == doDMY ? qvdsDay : qvdsYear);
    case 1:
      return Order == doMDY ? qvdsDay : qvdsMonth;
    case 2:
      return Order == doYMD ? qvdsDay : qvdsYear;
    default:
      return qvdsDay;
  }
}

// --- colours ---------------------------------------------------------------------------------------
TColor AlphaColorRecToTColor(const TAlphaColorRec& Rec) {
  // TColor keeps red in the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
  return static_cast<TColor>(static_cast<uint32_t>(Rec.R) | (static_cast<uint32_t>(Rec.G) << 8) |
                             (static_cast<uint32_t>(Rec.B) << 16));
}

TAlphaColor qvColorToTAlphaColor(TColor Color) {
  const uint32_t C = static_cast<uint32_t>(Color);
  const uint32_t R = C & 0xFF, G = (C >> 8) & 0xFF, B = (C >> 16) & 0xFF;
  // The alpha colour has alpha in the top byte, then red, green and blue, so 0x563412 becomes
  // 0xFF123456.
  return 0xFF000000u | (R << 16) | (G << 8) | B;
}

void qvInitConverters() {}

}  // namespace qv
