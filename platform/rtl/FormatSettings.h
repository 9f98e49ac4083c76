// Format settings: the locale's date, time, number and currency conventions that the text,
// number and date routines read. The global FormatSettings starts as fixed US English defaults,
// so results never depend on the machine; TFormatSettings::Create(LocaleName) builds the settings
// of a named locale from ICU's data.
#pragma once

#include <array>

#include "platform/rtl/System.h"

namespace fmx {

// Month or day names indexed from 1 (January, Sunday), as the platform indexes them. An index
// outside 1..N raises ERangeError.
template <int N>
struct TNameArray {
  std::array<String, N> Names;
  String& operator[](int Index) { return Names[Checked(Index)]; }
  const String& operator[](int Index) const { return Names[Checked(Index)]; }
  static constexpr int Count() { return N; }
  bool operator==(const TNameArray&) const = default;

 private:
  static std::size_t Checked(int Index) {
    if (Index < 1 || Index > N) throw ERangeError(SysConst::SRangeError);
    return static_cast<std::size_t>(Index - 1);
  }
};
using TMonthNameArray = TNameArray<12>;
using TWeekNameArray = TNameArray<7>;

struct TFormatSettings {
  String CurrencyString;
  // Position of the currency symbol: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  Byte CurrencyFormat = 0;
  Byte CurrencyDecimals = 2;
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  Char ListSeparator = u',';
  String ShortDateFormat;
  String LongDateFormat;
  String TimeAMString;
  String TimePMString;
  String ShortTimeFormat;
  String LongTimeFormat;
  TMonthNameArray ShortMonthNames;
  TMonthNameArray LongMonthNames;
  TWeekNameArray ShortDayNames;
  TWeekNameArray LongDayNames;
  Char ThousandSeparator = u',';
  Char DecimalSeparator = u'.';
  // Two-digit years fall within this many years before the current year and the rest of that
  // century window after it; 0 puts them in the current century.
  Word TwoDigitYearCenturyWindow = 50;
  // Pattern of negative currency amounts, 0 "($1)" to 15 "(1 $)".
  Byte NegCurrFormat = 0;

  // The fixed defaults of the platform: US English.
  static TFormatSettings Create();
  // The settings of a locale named like "de-DE" or "fr_FR", from ICU. An empty name gives the
  // fixed defaults; a name ICU has no data for raises EArgumentException.
  static TFormatSettings Create(const String& LocaleName);
  // Culture-neutral settings for machine-readable text.
  static TFormatSettings Invariant();

  bool operator==(const TFormatSettings&) const = default;
};

// The process-wide settings that the routines without a settings argument read. Writable; tests
// and the system change it and set it back with FormatSettings = TFormatSettings::Create().
extern TFormatSettings FormatSettings;

}  // namespace fmx
