// Rounding and comparison of floating-point numbers as the platform does them: Round rounds half
// to even, SameValue compares within a relative tolerance.
#pragma once

#include "platform/rtl/System.h"

namespace fmx {

// Round: to the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Round and Trunc raise EInvalidOp for NaN, infinities and values outside Int64.
int64_t Round(double V);
int64_t Trunc(double V);
double Int(double V);   // the whole part, toward zero
double Frac(double V);  // V - Int(V), with the sign of V
int64_t Ceil(double V);
int64_t Floor(double V);

inline constexpr double DoubleResolution = 1E-15 * 1000;
// Equal within Epsilon; with Epsilon 0, within DoubleResolution relative to the smaller size.
bool SameValue(double A, double B, double Epsilon = 0);
bool IsZero(double A, double Epsilon = 0);
// -1, 0 or 1, equal values by SameValue.
int CompareValue(double A, double B, double Epsilon = 0);
int CompareValue(int64_t A, int64_t B);
// Rounds to a power of ten: Digit -2 keeps hundredths. RoundTo rounds halves to even,
// SimpleRoundTo away from zero.
double RoundTo(double V, int Digit);
double SimpleRoundTo(double V, int Digit = -2);
double IntPower(double Base, int Exponent);
double Power(double Base, double Exponent);

inline int Min(int A, int B) { return A < B ? A : B; }
inline int Max(int A, int B) { return A > B ? A : B; }
inline int64_t Min(int64_t A, int64_t B) { return A < B ? A : B; }
inline int64_t Max(int64_t A, int64_t B) { return A > B ? A : B; }
inline double Min(double A, double B) { return A < B ? A : B; }
inline double Max(double A, double B) { return A > B ? A : B; }
inline bool InRange(int64_t V, int64_t Lo, int64_t Hi) { return V >= Lo && V <= Hi; }
inline bool InRange(double V, double Lo, double Hi) { return V >= Lo && V <= Hi; }
inline int64_t EnsureRange(int64_t V, int64_t Lo, int64_t Hi) { return V < Lo ? Lo : V > Hi ? Hi : V; }
inline double EnsureRange(double V, double Lo, double Hi) { return V < Lo ? Lo : V > Hi ? Hi : V; }
int Sign(double V);
bool IsNan(double V);
bool IsInfinite(double V);
extern const double NaN;
extern const double Infinity;
extern const double NegInfinity;

}  // namespace fmx
