// Geometry of the framework: points, sizes and rectangles in floats (and their integer kin),
// with the platform's operations.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/rtl/System.h"

namespace fmx {

// Arithmetic works component by component; == compares exactly, so compare computed values with
// SameValueF.
struct TPointF {
  float X = 0, Y = 0;
  constexpr TPointF() = default;
  constexpr TPointF(float AX, float AY) : X(AX), Y(AY) {}
  TPointF operator+(const TPointF& O) const { return {X + O.X, Y + O.Y}; }
  TPointF operator-(const TPointF& O) const { return {X - O.X, Y - O.Y}; }
  TPointF operator*(float F) const { return {X * F, Y * F}; }
  TPointF operator/(float F) const { return {X / F, Y / F}; }
  TPointF& operator+=(const TPointF& O) {
    X += O.X;
    Y += O.Y;
    return *this;
  }
  TPointF& operator-=(const TPointF& O) {
    X -= O.X;
    Y -= O.Y;
    return *this;
  }
  bool operator==(const TPointF& O) const { return X == O.X && Y == O.Y; }
  // Euclidean length: (3, 4) gives 5.
  float Length() const { return std::sqrt(X * X + Y * Y); }
  float Distance(const TPointF& O) const { return (*this - O).Length(); }
  void Offset(float DX, float DY) {
    X += DX;
    Y += DY;
  }
  static TPointF Zero() { return {0, 0}; }
};

struct TSizeF {
  float cx = 0, cy = 0;
  constexpr TSizeF() = default;
  constexpr TSizeF(float W, float H) : cx(W), cy(H) {}
  float Width() const { return cx; }
  float Height() const { return cy; }
  bool operator==(const TSizeF& O) const { return cx == O.cx && cy == O.cy; }
};

struct TPoint {
  int32_t X = 0, Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int32_t AX, int32_t AY) : X(AX), Y(AY) {}
  bool operator==(const TPoint& O) const { return X == O.X && Y == O.Y; }
};

// Width and Height are plain differences, so they go negative for an inverted rectangle.
struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int32_t L, int32_t T, int32_t R, int32_t B) : Left(L), Top(T), Right(R), Bottom(B) {}
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TRect& O) const = default;
};

// Stores edges, not a size: (10, 20, 30, 25) has Width 20 and Height 5. Nothing keeps Left <=
// Right; Normalize reorders the edges.
struct TRectF {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr TRectF() = default;
  constexpr TRectF(float L, float T, float R, float B) : Left(L), Top(T), Right(R), Bottom(B) {}
  // Top-left corner plus size: (PointF(10, 20), 30, 5) gives (10, 20, 40, 25).
  TRectF(const TPointF& TopLeft, float W, float H)
      : Left(TopLeft.X), Top(TopLeft.Y), Right(TopLeft.X + W), Bottom(TopLeft.Y + H) {}
  TRectF(const TPointF& TL, const TPointF& BR) : Left(TL.X), Top(TL.Y), Right(BR.X), Bottom(BR.Y) {}
  static TRectF Empty() { return {}; }
  float Width() const { return Right - Left; }
  float Height() const { return Bottom - Top; }
  // SetWidth and SetHeight keep the top-left corner fixed and move only the right or bottom edge.
  void SetWidth(float W) { Right = Left + W; }
  void SetHeight(float H) { Bottom = Top + H; }
  TSizeF Size() const { return {Width(), Height()}; }
  TPointF TopLeft() const { return {Left, Top}; }
  TPointF BottomRight() const { return {Right, Bottom}; }
  TPointF CenterPoint() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
  // Both zero-size and inverted rectangles count as empty.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // The platform's Contains: left and top inclusive, right and bottom exclusive.
  bool Contains(const TPointF& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  // Unlike the point form, every edge is inclusive here, so a rectangle contains itself.
  bool Contains(const TRectF& R) const {
    return R.Left >= Left && R.Right <= Right && R.Top >= Top && R.Bottom <= Bottom;
  }
  // Strict on every edge: (0, 0, 10, 10) and (10, 0, 20, 10) only touch, so this gives false.
  bool IntersectsWith(const TRectF& R) const {
    return Left < R.Right && R.Left < Right && Top < R.Bottom && R.Top < Bottom;
  }
  void Offset(float DX, float DY) {
    Left += DX;
    Right += DX;
    Top += DY;
    Bottom += DY;
  }
  void Offset(const TPointF& P) { Offset(P.X, P.Y); }
  // Negative amounts shrink the rectangle, and nothing stops it from turning inside out.
  void Inflate(float DX, float DY) {
    Left -= DX;
    Right += DX;
    Top -= DY;
    Bottom += DY;
  }
  void Inflate(float L, float T, float R, float B) {
    Left -= L;
    Top -= T;
    Right += R;
    Bottom += B;
  }
  // Orders each pair of edges: (30, 25, 10, 20) gives (10, 20, 30, 25).
  TRectF Normalize() const {
    return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
  }
  TRect Round() const;
  // The casts truncate toward zero: -1.7 becomes -1 and 1.7 becomes 1.
  TRect Truncate() const {
    return {static_cast<int32_t>(Left), static_cast<int32_t>(Top), static_cast<int32_t>(Right),
            static_cast<int32_t>(Bottom)};
  }
  // Touching rectangles keep a zero-width result: (0, 0, 10, 10) with (10, 0, 20, 10) gives (10,
  // 0, 10, 10). Only rectangles that lie apart give the all-zero Empty().
  static TRectF Intersect(const TRectF& A, const TRectF& B) {
    TRectF R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
             std::min(A.Bottom, B.Bottom)};
    if (R.Right < R.Left || R.Bottom < R.Top) return {};
    return R;
  }
  // Empty operands are skipped so they do not stretch the result to the origin; if both are empty,
  // B is returned.
  static TRectF Union(const TRectF& A, const TRectF& B) {
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
  }
  bool operator==(const TRectF& O) const = default;
};

inline TRectF RectF(float L, float T, float R, float B) { return {L, T, R, B}; }
inline TPointF PointF(float X, float Y) { return {X, Y}; }
// Dest is written even when the result is false.
inline bool IntersectRect(TRectF& Dest, const TRectF& A, const TRectF& B) {
  Dest = TRectF::Intersect(A, B);
  return !Dest.IsEmpty();
}
inline bool PtInRect(const TRectF& R, const TPointF& P) { return R.Contains(P); }
inline TRectF UnionRect(const TRectF& A, const TRectF& B) { return TRectF::Union(A, B); }
// The tolerance is absolute, the same at every magnitude.
inline bool SameValueF(float A, float B, float Epsilon = 1e-4f) { return std::fabs(A - B) <= Epsilon; }

// A 3x3 affine matrix as the framework uses it (row vectors: P' = P * M).
struct TMatrix {
  // The default member values make the identity, which is what Identity() returns.
  float m11 = 1, m12 = 0, m13 = 0;
  float m21 = 0, m22 = 1, m23 = 0;
  float m31 = 0, m32 = 0, m33 = 1;
  static TMatrix Identity() { return {}; }
  // The translation sits in the third row because points are row vectors multiplied on the left.
  static TMatrix CreateTranslation(float DX, float DY) {
    TMatrix M;
    M.m31 = DX;
    M.m32 = DY;
    return M;
  }
  static TMatrix CreateScaling(float SX, float SY) {
    TMatrix M;
    M.m11 = SX;
    M.m22 = SY;
    return M;
  }
  // Maps (1, 0) to (cos, sin); a quarter turn sends (1, 0) to (0, 1), up to float error.
  static TMatrix CreateRotation(float Radians) {
    TMatrix M;
    float C = std::cos(Radians), S = std::sin(Radians);
    M.m11 = C;
    M.m12 = S;
    M.m21 = -S;
    M.m22 = C;
    return M;
  }
  // Row-vector order: P * (A * B) applies A first. CreateTranslation(10, 0) * CreateScaling(2, 2)
  // sends (1, 0) to (11, 0) and then to (22, 0).
  TMatrix operator*(const TMatrix& B) const {
    TMatrix R;
    R.m11 = m11 * B.m11 + m12 * B.m21 + m13 * B.m31;
    R.m12 = m11 * B.m12 + m12 * B.m22 + m13 * B.m32;
    R.m13 = m11 * B.m13 + m12 * B.m23 + m13 * B.m33;
    R.m21 = m21 * B.m11 + m22 * B.m21 + m23 * B.m31;
    R.m22 = m21 * B.m12 + m22 * B.m22 + m23 * B.m32;
    R.m23 = m21 * B.m13 + m22 * B.m23 + m23 * B.m33;
    R.m31 = m31 * B.m11 + m32 * B.m21 + m33 * B.m31;
    R.m32 = m31 * B.m12 + m32 * B.m22 + m33 * B.m32;
    R.m33 = m31 * B.m13 + m32 * B.m23 + m33 * B.m33;
    return R;
  }
  // Reads only the first two columns; m13, m23 and m33 take no part, so there is no projective
  // divide.
  TPointF Transform(const TPointF& P) const { return {P.X * m11 + P.Y * m21 + m31, P.X * m12 + P.Y * m22 + m32}; }
  TMatrix Inverse() const;
  // Exact comparison of all nine entries.
  bool operator==(const TMatrix& O) const = default;
};

}  // namespace fmx
