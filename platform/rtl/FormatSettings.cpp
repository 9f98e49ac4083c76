// The fixed default format settings and the settings of named locales from ICU's data. ICU's
// date patterns are translated into the platform's format tokens: y -> yyyy, M -> M, E -> ddd,
// EEEE -> dddd, H/h -> h, m -> n (minutes), a -> AMPM, quoted text kept.
#include "platform/rtl/FormatSettings.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <memory>
#include <string>

namespace fmx {

namespace {

const char16_t* const UsShortMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
const char16_t* const UsLongMonths[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                          u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16_t* const UsShortDays[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
const char16_t* const UsLongDays[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                       u"Thursday", u"Friday", u"Saturday"};

// ICU's UChar and the platform's Char are both UTF-16 code units, so the text is copied unit for
// unit.
String FromU(const UChar* S, int32_t N) {
  return String(reinterpret_cast<const char16_t*>(S), static_cast<std::size_t>(N));
}

// These deleters close each ICU formatter opened below when its pointer goes out of scope, also
// when Create throws.
struct TDateFormatCloser {
  void operator()(UDateFormat* F) const { udat_close(F); }
};
struct TNumberFormatCloser {
  void operator()(UNumberFormat* F) const { unum_close(F); }
};
using TDateFormatPtr = std::unique_ptr<UDateFormat, TDateFormatCloser>;
using TNumberFormatPtr = std::unique_ptr<UNumberFormat, TNumberFormatCloser>;

// Answers null when ICU reports an error, closing anything it returned. Create(LocaleName) treats
// null as an unknown locale.
TDateFormatPtr OpenDateFormat(UDateFormatStyle TimeStyle, UDateFormatStyle DateStyle, const std::string& Locale) {
  UErrorCode Err = U_ZERO_ERROR;
  UDateFormat* F = udat_open(TimeStyle, DateStyle, Locale.c_str(), nullptr, 0, nullptr, 0, &Err);
  if (U_FAILURE(Err)) {
    if (F) udat_close(F);
    return nullptr;
  }
  return TDateFormatPtr(F);
}

// The pattern is asked for in its unlocalized letters (false), which TranslatePattern expects. A
// pattern over 256 units, or any other error, gives an empty string.
String Pattern(UDateFormat* F) {
  UChar Buf[256];
  UErrorCode Err = U_ZERO_ERROR;
  int32_t N = udat_toPattern(F, false, Buf, 256, &Err);
  return U_FAILURE(Err) ? String() : FromU(Buf, N);
}

// The same applies to one name symbol: a failure gives an empty string rather than raising.
String Symbol(UDateFormat* F, UDateFormatSymbolType Type, int32_t Index) {
  UChar Buf[128];
  UErrorCode Err = U_ZERO_ERROR;
  int32_t N = udat_getSymbols(F, Type, Index, Buf, 128, &Err);
  return U_FAILURE(Err) ? String() : FromU(Buf, N);
}

bool IsPatternLetter(Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }

// Translates an ICU date/time pattern into the platform's tokens. Fields the platform has no
// token for (era, zone, week numbers) are dropped with the blanks or commas before them.
String TranslatePattern(const String& P) {
  String R;
  std::size_t I = 0;
  // Removes the blanks and commas just written, so a dropped field does not leave its separator
  // behind.
  auto DropTrailingJoin = [&R] {
    while (!R.empty() && (R.back() == u' ' || R.back() == u',')) R.pop_back();
  };
  while (I < P.size()) {
    Char C = P[I];
    if (C == u'\'') {
      if (I + 1 < P.size() && P[I + 1] == u'\'') {  // '' is a quote character
        R += u"\"'\"";
        I += 2;
        continue;
      }
      std::size_t J = I + 1;  // quoted text, in which '' is a quote
      String Lit;
      while (J < P.size()) {
        if (P[J] == u'\'') {
          if (J + 1 < P.size() && P[J + 1] == u'\'') {
            Lit.push_back(u'\'');
            J += 2;
            continue;
          }
          break;
        }
        Lit.push_back(P[J++]);
      }
      I = J + 1;
      if (!Lit.empty()) R += u"\"" + Lit + u"\"";
      continue;
    }
    if (!IsPatternLetter(C)) {
      // Narrow and plain no-break spaces become blanks.
      R.push_back(C == 0x202F || C == 0x00A0 ? u' ' : C);
      ++I;
      continue;
    }
    // Counts the run of one letter, since the run length picks the width: "MMM" gives a short
    // month name and "MMMM" the long one.
    std::size_t N = 1;
    while (I + N < P.size() && P[I + N] == C) ++N;
    I += N;
    switch (C) {
      // Every year width maps to "yyyy", so "y" becomes four digits.
      case u'y':
      case u'Y':
      case u'u':
        R += u"yyyy";
        break;
      case u'M':
      case u'L':
        R += N >= 4 ? u"MMMM" : N == 3 ? u"MMM" : N == 2 ? u"MM" : u"M";
        break;
      case u'd':
        R += N >= 2 ? u"dd" : u"d";
        break;
      case u'E':
      case u'c':
      case u'e':
        R += N >= 4 ? u"dddd" : u"ddd";
        break;
      // All four hour letters map to the same token and differ only in width.
      case u'H':
      case u'h':
      case u'k':
      case u'K':
        R += N >= 2 ? u"hh" : u"h";
        break;
      case u'm':
        R += N >= 2 ? u"nn" : u"n";
        break;
      case u's':
        R += N >= 2 ? u"ss" : u"s";
        break;
      // Fractional seconds of any width become milliseconds.
      case u'S':
        R += u"zzz";
        break;
      case u'a':
      case u'b':
      case u'B':
        R += u"AMPM";
        break;
      // For example, "HH:mm:ss zzzz" drops the zone and the blank before it, giving "hh:nn:ss".
      default:
        DropTrailingJoin();
        break;
    }
  }
  while (!R.empty() && R.back() == u' ') R.pop_back();
  while (!R.empty() && R.front() == u' ') R.erase(R.begin());
  // The trims cover fields dropped at the start, such as an era before the year: "G y" becomes
  // "yyyy".
  return R;
}

// The first character of a translated pattern that is neither a token letter nor quoted, after
// the first token letter from Letters.
Char SeparatorAfter(const String& Format, const String& Letters, Char Default) {
  // Quoted text is skipped and blanks never count. With Letters "dMy", "M/d/yyyy" gives '/' and
  // "dd.MM.yyyy" gives '.', while "d MMMM yyyy" finds none and answers Default.
  bool SeenToken = false;
  bool Quoted = false;
  for (Char C : Format) {
    if (C == u'"') {
      Quoted = !Quoted;
      continue;
    }
    if (Quoted) continue;
    if (Letters.find(C) != String::npos) SeenToken = true;
    else if (SeenToken && !IsPatternLetter(C) && C != u' ') return C;
  }
  return Default;
}

// Currency layout from an ICU positive pattern such as "¤#,##0.00" or "#,##0.00 ¤".
void CurrencyLayout(const String& Pattern, TFormatSettings& FS) {
  // ¤ marks the currency sign in ICU number patterns. Its place before or after the first digit
  // sign decides prefix or suffix.
  std::size_t Sym = Pattern.find(u'\u00A4');
  std::size_t Num = Pattern.find_first_of(u"#0");
  if (Sym == String::npos || Num == String::npos) return;
  bool Prefix = Sym < Num;
  // Only a blank, a no-break space or a narrow no-break space between the sign and the number
  // counts as a space.
  bool Space = false;
  if (Prefix) {
    for (std::size_t I = Sym + 1; I < Num; ++I)
      Space |= Pattern[I] == u' ' || Pattern[I] == 0xA0 || Pattern[I] == 0x202F;
  } else {
    std::size_t End = Pattern.find_last_of(u"#0");
    for (std::size_t I = End + 1; I < Sym; ++I)
      Space |= Pattern[I] == u' ' || Pattern[I] == 0xA0 || Pattern[I] == 0x202F;
  }
  // CurrencyFormat is 0 for prefix, 1 for suffix, 2 for prefix with space and 3 for suffix with
  // space; NegCurrFormat is 1, 5, 9 and 8 for the same cases. For example, "#,##0.00 ¤" is a
  // suffix with a blank, giving 3 and 8.
  FS.CurrencyFormat = static_cast<Byte>(Prefix ? (Space ? 2 : 0) : (Space ? 3 : 1));
  FS.NegCurrFormat = static_cast<Byte>(Prefix ? (Space ? 9 : 1) : (Space ? 8 : 5));
}

// "de-DE" -> "de_DE"; answers "" when ICU has no data for the language.
std::string IcuLocale(const String& LocaleName) {
  std::string Name = StringToUtf8(LocaleName);
  for (char& C : Name)
    if (C == '-') C = '_';
  char Canon[ULOC_FULLNAME_CAPACITY];
  UErrorCode Err = U_ZERO_ERROR;
  // Canonicalizing puts the name in ICU's form, so "de-DE" becomes "de_DE".
  uloc_canonicalize(Name.c_str(), Canon, sizeof Canon, &Err);
  if (U_FAILURE(Err)) return std::string();
  char Lang[ULOC_LANG_CAPACITY];
  uloc_getLanguage(Canon, Lang, sizeof Lang, &Err);
  if (U_FAILURE(Err) || !*Lang) return std::string();
  // The locale is accepted when any available ICU locale has the same language. The full canonical
  // name is answered even when that exact region is not listed.
  for (int32_t I = 0, N = uloc_countAvailable(); I < N; ++I) {
    char AvailLang[ULOC_LANG_CAPACITY];
    UErrorCode E2 = U_ZERO_ERROR;
    uloc_getLanguage(uloc_getAvailable(I), AvailLang, sizeof AvailLang, &E2);
    if (U_SUCCESS(E2) && std::string(AvailLang) == Lang) return Canon;
  }
  return std::string();
}

}  // namespace

// Month and day names are indexed from 1, with day 1 as Sunday. Every value is fixed, so the
// result does not depend on the machine.
TFormatSettings TFormatSettings::Create() {
  TFormatSettings F;
  F.CurrencyString = u"$";
  F.CurrencyFormat = 0;
  F.NegCurrFormat = 0;
  F.CurrencyDecimals = 2;
  F.DateSeparator = u'/';
  F.TimeSeparator = u':';
  F.ListSeparator = u',';
  F.ShortDateFormat = u"M/d/yyyy";
  F.LongDateFormat = u"dddd, MMMM d, yyyy";
  F.TimeAMString = u"AM";
  F.TimePMString = u"PM";
  F.ShortTimeFormat = u"h:nn AMPM";
  F.LongTimeFormat = u"h:nn:ss AMPM";
  for (int I = 0; I < 12; ++I) {
    F.ShortMonthNames[I + 1] = UsShortMonths[I];
    F.LongMonthNames[I + 1] = UsLongMonths[I];
  }
  for (int I = 0; I < 7; ++I) {
    F.ShortDayNames[I + 1] = UsShortDays[I];
    F.LongDayNames[I + 1] = UsLongDays[I];
  }
  F.ThousandSeparator = u',';
  F.DecimalSeparator = u'.';
  F.TwoDigitYearCenturyWindow = 50;
  return F;
}

TFormatSettings TFormatSettings::Invariant() {
  // Starts from the US defaults and overrides only the currency sign and the four date and time
  // formats.
  TFormatSettings F = Create();
  F.CurrencyString = u"\u00A4";
  F.ShortDateFormat = u"MM/dd/yyyy";
  F.LongDateFormat = u"dddd, dd MMMMM yyyy HH:mm:ss";
  F.ShortTimeFormat = u"HH:mm";
  F.LongTimeFormat = u"HH:mm:ss";
  return F;
}

TFormatSettings TFormatSettings::Create(const String& LocaleName) {
  if (LocaleName.empty()) return Create();
  const std::string Loc = IcuLocale(LocaleName);
  if (Loc.empty()) throw EArgumentException(u"Unknown locale name \"" + LocaleName + u"\"");
  TFormatSettings F = Create();
  // The short date, full date, short time and medium time styles supply the four formats. Any one
  // failing to open counts as an unknown locale.
  auto ShortDate = OpenDateFormat(UDAT_NONE, UDAT_SHORT, Loc);
  auto LongDate = OpenDateFormat(UDAT_NONE, UDAT_FULL, Loc);
  auto ShortTime = OpenDateFormat(UDAT_SHORT, UDAT_NONE, Loc);
  auto LongTime = OpenDateFormat(UDAT_MEDIUM, UDAT_NONE, Loc);
  if (!ShortDate || !LongDate || !ShortTime || !LongTime)
    throw EArgumentException(u"Unknown locale name \"" + LocaleName + u"\"");

  F.ShortDateFormat = TranslatePattern(Pattern(ShortDate.get()));
  F.LongDateFormat = TranslatePattern(Pattern(LongDate.get()));
  F.ShortTimeFormat = TranslatePattern(Pattern(ShortTime.get()));
  F.LongTimeFormat = TranslatePattern(Pattern(LongTime.get()));
  // Separators are read from the translated formats, falling back to '/' and ':' when none is
  // found.
  F.DateSeparator = SeparatorAfter(F.ShortDateFormat, u"dMy", u'/');
  F.TimeSeparator = SeparatorAfter(F.LongTimeFormat, u"h", u':');
  for (int I = 0; I < 12; ++I) {
    // All names come from the short-date formatter, in their standalone forms.
    F.ShortMonthNames[I + 1] = Symbol(ShortDate.get(), UDAT_STANDALONE_SHORT_MONTHS, I);
    F.LongMonthNames[I + 1] = Symbol(ShortDate.get(), UDAT_STANDALONE_MONTHS, I);
  }
  for (int I = 0; I < 7; ++I) {  // ICU's weekday symbols start at index 1 (Sunday)
    F.ShortDayNames[I + 1] = Symbol(ShortDate.get(), UDAT_STANDALONE_SHORT_WEEKDAYS, I + 1);
    F.LongDayNames[I + 1] = Symbol(ShortDate.get(), UDAT_STANDALONE_WEEKDAYS, I + 1);
  }
  F.TimeAMString = Symbol(ShortDate.get(), UDAT_AM_PMS, 0);
  F.TimePMString = Symbol(ShortDate.get(), UDAT_AM_PMS, 1);

  UErrorCode Err = U_ZERO_ERROR;
  // Number symbols come from the locale's currency formatter. If it cannot be opened, the
  // separators, currency and layout keep the US defaults.
  TNumberFormatPtr Cur(unum_open(UNUM_CURRENCY, nullptr, 0, Loc.c_str(), nullptr, &Err));
  if (U_SUCCESS(Err) && Cur) {
    UChar Buf[64];
    auto Sym = [&](UNumberFormatSymbol S) {
      UErrorCode E = U_ZERO_ERROR;
      int32_t N = unum_getSymbol(Cur.get(), S, Buf, 64, &E);
      return U_FAILURE(E) ? String() : FromU(Buf, N);
    };
    String Dec = Sym(UNUM_DECIMAL_SEPARATOR_SYMBOL);
    String Grp = Sym(UNUM_GROUPING_SEPARATOR_SYMBOL);
    // A separator that is not exactly one code unit does not fit a Char and leaves the default in
    // place.
    if (Dec.size() == 1) F.DecimalSeparator = Dec[0];
    if (Grp.size() == 1) F.ThousandSeparator = Grp[0];
    F.CurrencyString = Sym(UNUM_CURRENCY_SYMBOL);
    F.CurrencyDecimals = static_cast<Byte>(unum_getAttribute(Cur.get(), UNUM_FRACTION_DIGITS));
    UErrorCode E = U_ZERO_ERROR;
    int32_t N = unum_toPattern(Cur.get(), false, Buf, 64, &E);
    if (U_SUCCESS(E)) CurrencyLayout(FromU(Buf, N), F);
  }
  // A ';' list separator where ',' is the decimal separator keeps numbers in a list apart, as in
  // "1,5;2,5".
  F.ListSeparator = F.DecimalSeparator == u',' ? u';' : u',';
  return F;
}

// Set up before other static objects of the program, which may format values while starting.
__attribute__((init_priority(200))) TFormatSettings FormatSettings = TFormatSettings::Create();

}  // namespace fmx
