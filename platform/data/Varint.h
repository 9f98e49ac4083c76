// The record store's number encodings: little-endian base-128 numbers (seven bits a byte, the
// high bit says another byte follows) and integers as zigzag codes plus one, so that 0 is null.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fmx::varint {

using U128 = unsigned __int128;

inline constexpr std::size_t Max = 19;  // the most bytes a number takes

// Writes V at P; answers the end.
inline uint8_t* Put(uint8_t* P, U128 V) {
  while (V >= 0x80) {
    *P++ = static_cast<uint8_t>(V) | 0x80;
    V >>= 7;
  }
  *P++ = static_cast<uint8_t>(V);
  return P;
}

inline uint8_t* Put64(uint8_t* P, uint64_t V) {
  while (V >= 0x80) {
    *P++ = static_cast<uint8_t>(V) | 0x80;
    V >>= 7;
  }
  *P++ = static_cast<uint8_t>(V);
  return P;
}

inline const uint8_t* Get(const uint8_t* P, U128& V) {
  uint64_t X = 0;
  for (int Shift = 0; Shift < 63; Shift += 7) {
    uint8_t B = *P++;
    X |= static_cast<uint64_t>(B & 0x7F) << Shift;
    if (B < 0x80) {
      V = X;
      return P;
    }
  }
  V = X | static_cast<U128>(*P++ & 0x7F) << 63;  // the tenth byte of a number above 2^63
  return P;
}

// A number known to fit in 64 bits (a length): one byte for the common short case.
inline const uint8_t* Get64(const uint8_t* P, uint64_t& V) {
  if (*P < 0x80) {
    V = *P;
    return P + 1;
  }
  U128 W;
  P = Get(P, W);
  V = static_cast<uint64_t>(W);
  return P;
}

inline const uint8_t* Skip(const uint8_t* P) {
  while (*P >= 0x80) ++P;
  return P + 1;
}

inline uint64_t ZigZag(int64_t V) { return (static_cast<uint64_t>(V) << 1) ^ static_cast<uint64_t>(V >> 63); }

inline U128 IntCode(int64_t V) { return static_cast<U128>(ZigZag(V)) + 1; }

inline int64_t IntOfCode(U128 Code) {
  uint64_t Z = static_cast<uint64_t>(Code - 1);
  return static_cast<int64_t>((Z >> 1) ^ (~(Z & 1) + 1));
}

// The integer whose code starts at P (not a null), in 64-bit steps: only the smallest integer's
// code has a tenth byte.
inline int64_t GetInt(const uint8_t* P) {
  uint64_t Code = 0;
  for (int Shift = 0; Shift < 63; Shift += 7) {
    uint8_t B = *P++;
    Code |= static_cast<uint64_t>(B & 0x7F) << Shift;
    if (B < 0x80) {
      uint64_t Z = Code - 1;
      return static_cast<int64_t>((Z >> 1) ^ (~(Z & 1) + 1));
    }
  }
  return IntOfCode(static_cast<U128>(Code) | static_cast<U128>(*P & 0x7F) << 63);
}

// An integer's code at P: only the smallest integer's code needs more than 64 bits.
inline uint8_t* PutInt(uint8_t* P, int64_t V) {
  uint64_t Z = ZigZag(V);
  return Z != UINT64_MAX ? Put64(P, Z + 1) : Put(P, static_cast<U128>(Z) + 1);
}

}  // namespace fmx::varint
