// Reading dates and times from text under the format settings: the order of the parts comes
// from the short date format, two-digit years go through the century window, and times take
// an AM/PM designator before or after the numbers.
#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {

enum class TDateOrder { doMDY, doDMY, doYMD };

// The first E, Y, M or D in the format, in either case, picks the order, and a format with none of
// them reads as month-day-year; for example "dd.mm.yyyy" gives doDMY and "yyyy-MM-dd" gives doYMD.
TDateOrder GetDateOrder(const String& DateFormat) {
  for (Char C : DateFormat) {
    switch (UpCase(C)) {
      case u'E':
      case u'Y':
        return TDateOrder::doYMD;
      case u'M':
        return TDateOrder::doMDY;
      case u'D':
        return TDateOrder::doDMY;
      default:
        break;
    }
  }
  return TDateOrder::doMDY;
}

// The scanners work on 0-based positions; blanks are spaces only.
class TScanner {
 public:
  // The text and the settings are both held by reference, so they must outlive the scanner; Pos
  // starts at the beginning of the text.
  TScanner(const String& S, const TFormatSettings& FS) : FS(FS), S(S) {}
  const TFormatSettings& FS;
  const String& S;
  std::size_t Pos = 0;

  bool AtEnd() const { return Pos >= S.size(); }

  void Blanks() {
    while (Pos < S.size() && S[Pos] == u' ') ++Pos;
  }

  // At most four significant digits are read (the number stays below 10000).
  bool Number(Word& N, int& Len) {
    Blanks();
    // Digits stop being taken once the value reaches 1000, so "12345" yields 1234 with Len 4 and
    // leaves "5" for the next step; leading zeros count in Len, so "05" has Len 2.
    std::size_t I = Pos;
    int V = 0;
    while (I < S.size() && S[I] >= u'0' && S[I] <= u'9' && V < 1000) V = V * 10 + (S[I++] - u'0');
    // With no digit this fails, but the blanks skipped above stay consumed.
    if (I == Pos) return false;
    Len = static_cast<int>(I - Pos);
    Pos = I;
    N = static_cast<Word>(V);
    return true;
  }

  bool Ch(Char C) {
    Blanks();
    if (Pos < S.size() && S[Pos] == C) {
      ++Pos;
      return true;
    }
    return false;
  }

  bool Str(const String& Symbol) {
    // An empty symbol never matches, so an empty designator in the settings falls back to the
    // literal AM or PM in Designator.
    if (Symbol.empty()) return false;
    Blanks();
    // Only the next Symbol.size() characters are compared, so a designator may be followed
    // directly by other text.
    if (AnsiCompareText(Symbol, S.substr(Pos, Symbol.size())) == 0) {
      Pos += Symbol.size();
      return true;
    }
    return false;
  }

  // Reads two or three numbers split by the date separator, assigns them to year, month and day in
  // the short date format's order, and validates them through TryEncodeDate.
  bool Date(TDateTime& Value) {
    const TDateOrder Order = GetDateOrder(FS.ShortDateFormat);
    Word N1, N2, N3, Y, M, D;
    int L1, L2, L3;
    if (!(Number(N1, L1) && Ch(FS.DateSeparator) && Number(N2, L2))) return false;
    if (Ch(FS.DateSeparator)) {
      if (!Number(N3, L3)) return false;
      int YearLen;
      switch (Order) {
        case TDateOrder::doMDY:
          Y = N3;
          YearLen = L3;
          M = N1;
          D = N2;
          break;
        case TDateOrder::doDMY:
          Y = N3;
          YearLen = L3;
          M = N2;
          D = N1;
          break;
        default:
          Y = N1;
          YearLen = L1;
          M = N2;
          D = N3;
          break;
      }
      // Only years written with one or two digits go through the window; a three- or four-digit
      // year is taken as written.
      if (YearLen <= 2) {
        // With the current year 2024 and a window of 50, Base is 1974: "30" becomes 1930, which is
        // below Base and moves to 2030, while "80" stays 1980. A window of 0 puts every short year
        // into the current century.
        const int Base = static_cast<int>(CurrentYear()) - FS.TwoDigitYearCenturyWindow;
        int Full = Y + Base / 100 * 100;
        if (FS.TwoDigitYearCenturyWindow > 0 && Full < Base) Full += 100;
        // The window can push a year past 9999 or below 1, which is rejected here rather than
        // being narrowed into a Word.
        if (Full < 1 || Full > 9999) return false;
        Y = static_cast<Word>(Full);
      }
    } else {
      Y = CurrentYear();
      // Two parts are read as day-month only for DMY; a YMD format falls back to month-day, like
      // MDY.
      if (Order == TDateOrder::doDMY) {
        D = N1;
        M = N2;
      } else {
        M = N1;
        D = N2;
      }
    }
    Ch(FS.DateSeparator);  // a closing separator ("2024.03.05.") is allowed
    Blanks();
    return TryEncodeDate(Y, M, D, Value);
  }

  // Returns the hour offset, 0 for AM and 12 for PM, or -1 when no designator comes next; the
  // settings' strings are tried before the literal AM and PM.
  int Designator() {
    if (Str(FS.TimeAMString) || Str(u"AM")) return 0;
    if (Str(FS.TimePMString) || Str(u"PM")) return 12;
    return -1;
  }

  // The designator may come before the numbers or after them. Minutes, seconds and milliseconds
  // are each optional, but only in that order, so "10:30" leaves Sec and MSec at 0.
  bool Time(TDateTime& Value) {
    int BaseHour = Designator();
    if (BaseHour >= 0) Blanks();
    Word Hour, Min = 0, Sec = 0, MSec = 0;
    int L;
    if (!Number(Hour, L)) return false;
    if (Ch(FS.TimeSeparator)) {
      if (!Number(Min, L)) return false;
      if (Ch(FS.TimeSeparator)) {
        if (!Number(Sec, L)) return false;
        if (Ch(FS.DecimalSeparator) && !Number(MSec, L)) return false;
      }
    }
    // A designator is looked for after the numbers only when none came before, so in "PM 3:00 PM"
    // the second one stays unread and AtEnd fails in the callers.
    if (BaseHour < 0) BaseHour = Designator();
    if (BaseHour >= 0) {
      // With a designator the hour must be 1 to 12: 12 AM becomes 0, 12 PM becomes 12 and 3 PM
      // becomes 15.
      if (Hour == 0 || Hour > 12) return false;
      if (Hour == 12) Hour = 0;
      Hour = static_cast<Word>(Hour + BaseHour);
    }
    Blanks();
    return TryEncodeTime(Hour, Min, Sec, MSec, Value);
  }
};

}  // namespace

// Value is written only on success, and any text left after the date makes the call fail.
bool TryStrToDate(const String& S, TDateTime& Value, const TFormatSettings& FS) {
  TScanner Sc(S, FS);
  TDateTime D;
  if (!Sc.Date(D) || !Sc.AtEnd()) return false;
  Value = D;
  return true;
}

bool TryStrToTime(const String& S, TDateTime& Value, const TFormatSettings& FS) {
  TScanner Sc(S, FS);
  TDateTime T;
  if (!Sc.Time(T) || !Sc.AtEnd()) return false;
  Value = T;
  return true;
}

// Text that does not start with a date is read from the start as a time alone. After a date,
// either the text ends there or a time must take all the rest.
bool TryStrToDateTime(const String& S, double& V, const TFormatSettings& FS) {
  TScanner Sc(S, FS);
  TDateTime D, T = 0;
  if (!Sc.Date(D)) return TryStrToTime(S, V, FS);
  if (!Sc.AtEnd() && (!Sc.Time(T) || !Sc.AtEnd())) return false;
  // For a date before the epoch the time is subtracted, so the fraction counts away from zero, as
  // TimeStampToDateTime expects.
  V = D >= 0 ? D + T : D - T;
  return true;
}

// Both Def variants, like these three overloads, read with the global FormatSettings rather than
// taking settings of their own.
bool TryStrToDate(const String& S, TDateTime& Value) { return TryStrToDate(S, Value, FormatSettings); }
bool TryStrToTime(const String& S, TDateTime& Value) { return TryStrToTime(S, Value, FormatSettings); }
bool TryStrToDateTime(const String& S, double& V) { return TryStrToDateTime(S, V, FormatSettings); }

TDateTime StrToDate(const String& S, const TFormatSettings& FS) {
  TDateTime V;
  if (!TryStrToDate(S, V, FS)) throw EConvertError(SysConst::SInvalidDate, {S});
  return V;
}

TDateTime StrToTime(const String& S, const TFormatSettings& FS) {
  TDateTime V;
  if (!TryStrToTime(S, V, FS)) throw EConvertError(SysConst::SInvalidTime, {S});
  return V;
}

TDateTime StrToDateTime(const String& S, const TFormatSettings& FS) {
  TDateTime V;
  if (!TryStrToDateTime(S, V, FS)) throw EConvertError(SysConst::SInvalidDateTime, {S});
  return V;
}

TDateTime StrToDate(const String& S) { return StrToDate(S, FormatSettings); }
TDateTime StrToTime(const String& S) { return StrToTime(S, FormatSettings); }
TDateTime StrToDateTime(const String& S) { return StrToDateTime(S, FormatSettings); }

TDateTime StrToDateDef(const String& S, TDateTime Default) {
  TDateTime V;
  return TryStrToDate(S, V) ? V : Default;
}

TDateTime StrToDateTimeDef(const String& S, TDateTime Default) {
  TDateTime V;
  return TryStrToDateTime(S, V) ? V : Default;
}

}  // namespace fmx
