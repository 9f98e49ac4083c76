// What a number or a date stored in a file reads as in a field of its column's kind. A field
// holds the value the file holds, exactly, or no value: a REAL with a fraction or past 64 bits is
// no integer, an integer a double cannot hold exactly is no float, a number outside the calendar
// is no date. The record then reads as null while the row keeps its stored form (the data set
// keeps its stored hash, and a post writes only the columns it changes).
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/rtl/System.h"

namespace fmx::fdread {

// A stored REAL as an integer: only a whole number within the 64-bit range.
inline bool WholeInt64(double D, int64_t& V) {
  constexpr double Limit = 9223372036854775808.0;  // 2^63, the first double past the range
  if (!(D >= -Limit && D < Limit) || D != std::trunc(D)) return false;
  V = static_cast<int64_t>(D);
  return true;
}

// A stored INTEGER as a double: only where the double holds it exactly (every integer up to 2^53,
// and those beyond that need no more bits).
inline bool ExactDouble(int64_t I, double& D) {
  D = static_cast<double>(I);
  return D < 9223372036854775808.0 && static_cast<int64_t>(D) == I;
}

// A moment counted in days from 1899-12-30 00:00 along a straight line (as Julian days and Unix
// times count) as a TDateTime, whose days before 1899-12-30 carry their time of day as a fraction
// that counts away from zero. False outside 0001-01-01 00:00 .. 9999-12-31 23:59:59.999, the end
// in whole milliseconds as a moment is shown (23:59:59.9996 on 9999-12-31 is shown as the next day).
inline bool LinearDaysToDateTime(double Days, TDateTime& V) {
  constexpr double MsPerDay = 86400000.0;
  if (!(Days >= -693593.0 && std::round(Days * MsPerDay) < 2958466.0 * MsPerDay)) return false;
  const double Day = std::floor(Days);
  V = Day >= 0 ? Days : Day - (Days - Day);
  return true;
}

}  // namespace fmx::fdread
