/*
 * Out-of-line geometry: rounding of float rectangles and inversion of the affine matrix.
 */
#include "platform/ui/Types.h"

namespace fmx {

namespace {
// Rounding halves to the even neighbour, as the platform's Round.
int32_t RoundEven(float V) { return static_cast<int32_t>(std::nearbyint(V)); }
}  // namespace

// nearbyint in the default rounding mode gives 0 for 0.5, and 2 for both 1.5 and 2.5.
TRect TRectF::Round() const { return {RoundEven(Left), RoundEven(Top), RoundEven(Right), RoundEven(Bottom)}; }

// Divides the adjugate by the determinant; a singular matrix, such as CreateScaling(0, 1), gives
// Identity instead.
TMatrix TMatrix::Inverse() const {
  float Det = m11 * (m22 * m33 - m23 * m32) - m12 * (m21 * m33 - m23 * m31) + m13 * (m21 * m32 - m22 * m31);
  if (Det == 0) return Identity();
  float I = 1.0f / Det;
  TMatrix R;
  R.m11 = (m22 * m33 - m23 * m32) * I;
  R.m12 = (m13 * m32 - m12 * m33) * I;
  R.m13 = (m12 * m23 - m13 * m22) * I;
  R.m21 = (m23 * m31 - m21 * m33) * I;
  R.m22 = (m11 * m33 - m13 * m31) * I;
  R.m23 = (m13 * m21 - m11 * m23) * I;
  R.m31 = (m21 * m32 - m22 * m31) * I;
  R.m32 = (m12 * m31 - m11 * m32) * I;
  R.m33 = (m11 * m22 - m12 * m21) * I;
  return R;
}

}  // namespace fmx
