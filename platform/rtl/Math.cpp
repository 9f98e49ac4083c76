/*
 * Converts doubles to integers and compares them within a tolerance. Round, Trunc, Ceil and Floor
 * round with the matching std function, then pass the result through ToInt64, which raises
 * EInvalidOp for NaN, infinities and anything outside Int64. SameValue sets the tolerance that
 * CompareValue uses, and IsZero uses the same default resolution as an absolute bound. RoundTo and
 * SimpleRoundTo scale by a power of ten, round, then scale back.
 */
#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/SysUtils.h"

namespace fmx {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();
const double NegInfinity = -std::numeric_limits<double>::infinity();

namespace {
// 2^63: the first double outside Int64.
constexpr double Int64Limit = 9223372036854775808.0;

int64_t ToInt64(double V) {
  // The upper bound is exclusive because 2^63 itself does not fit, while -2^63 passes and converts
  // exactly to the smallest Int64.
  if (!std::isfinite(V) || V >= Int64Limit || V < -Int64Limit) throw EInvalidOp(SysConst::SInvalidOp);
  return static_cast<int64_t>(V);
}
}  // namespace

int64_t Round(double V) {
  // nearbyint rounds in the current mode, which is to nearest with halves to even.
  return ToInt64(std::nearbyint(V));
}

int64_t Trunc(double V) { return ToInt64(std::trunc(V)); }
double Int(double V) { return std::trunc(V); }
double Frac(double V) { return V - std::trunc(V); }
int64_t Ceil(double V) { return ToInt64(std::ceil(V)); }
int64_t Floor(double V) { return ToInt64(std::floor(V)); }

bool SameValue(double A, double B, double Epsilon) {
  // DoubleResolution is 1E-12. For A = 1000 and B = 1000.01 the tolerance is 1000 * 1E-12 = 1E-9,
  // so they differ. Near zero the tolerance never falls below 1E-12, so 0 and 1E-13 count as
  // equal.
  if (Epsilon == 0) Epsilon = std::max(std::min(std::fabs(A), std::fabs(B)) * DoubleResolution, DoubleResolution);
  return A > B ? (A - B) <= Epsilon : (B - A) <= Epsilon;
}

// With Epsilon 0 the bound is the absolute 1E-12, not scaled by A.
bool IsZero(double A, double Epsilon) { return std::fabs(A) <= (Epsilon == 0 ? DoubleResolution : Epsilon); }

int CompareValue(double A, double B, double Epsilon) {
  if (SameValue(A, B, Epsilon)) return 0;
  return A < B ? -1 : 1;
}

int CompareValue(int64_t A, int64_t B) { return A < B ? -1 : A > B ? 1 : 0; }

double IntPower(double Base, int Exponent) { return std::pow(Base, Exponent); }
double Power(double Base, double Exponent) { return std::pow(Base, Exponent); }

// For Digit 2 and V = 1250: 1250 / 100 = 12.5, which nearbyint takes to the even 12, giving 1200.
double RoundTo(double V, int Digit) {
  double Factor = IntPower(10.0, Digit);
  // Scale by the exact power of ten on the side that keeps it an integer.
  return Digit < 0 ? std::nearbyint(V * IntPower(10.0, -Digit)) / IntPower(10.0, -Digit)
                   : std::nearbyint(V / Factor) * Factor;
}

double SimpleRoundTo(double V, int Digit) {
  if (Digit < 0) {
    double Scale = IntPower(10.0, -Digit);
    // Adding or subtracting 0.5 toward the sign before truncating rounds halves away from zero.
    return (V < 0 ? std::trunc(V * Scale - 0.5) : std::trunc(V * Scale + 0.5)) / Scale;
  }
  double Factor = IntPower(10.0, Digit);
  // For Digit 2 and V = -1250: -12.5 - 0.5 = -13, which truncates to -13, giving -1300.
  return (V < 0 ? std::trunc(V / Factor - 0.5) : std::trunc(V / Factor + 0.5)) * Factor;
}

int Sign(double V) { return V > 0 ? 1 : V < 0 ? -1 : 0; }
bool IsNan(double V) { return std::isnan(V); }
bool IsInfinite(double V) { return std::isinf(V); }

}  // namespace fmx
