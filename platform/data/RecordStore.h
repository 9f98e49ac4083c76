// TRecordStore: the records of an in-memory data set, stored by field type. Each record is one
// run of bytes in a shared arena, its values one after the other: integers as variable-length
// numbers, floats as 8 bytes, texts as a length and their characters (one byte each when every
// character fits in one, else two), values of other kinds by number into a side table. A null
// takes one byte. A record is found through one 32-bit offset; a deleted record points at a
// shared run of nulls. Comparisons read the runs directly.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/data/DB.h"

namespace fmx {

// A growable array of plain values kept with realloc: a large block grows by remapping its
// pages, not by copying them, so it can grow by small steps and waste little room.
template <class T>
class TPlainBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  TPlainBuffer() = default;
  TPlainBuffer(const TPlainBuffer&) = delete;
  TPlainBuffer& operator=(const TPlainBuffer&) = delete;
  TPlainBuffer(TPlainBuffer&& O) noexcept : FP(O.FP), FN(O.FN), FCap(O.FCap) { O.FP = nullptr, O.FN = O.FCap = 0; }
  TPlainBuffer& operator=(TPlainBuffer&& O) noexcept {
    if (this != &O) {
      std::free(FP);
      FP = O.FP, FN = O.FN, FCap = O.FCap;
      O.FP = nullptr, O.FN = O.FCap = 0;
    }
    return *this;
  }
  ~TPlainBuffer() { std::free(FP); }

  T* data() { return FP; }
  const T* data() const { return FP; }
  std::size_t size() const { return FN; }
  std::size_t capacity() const { return FCap; }
  T& operator[](std::size_t I) { return FP[I]; }
  const T& operator[](std::size_t I) const { return FP[I]; }
  void reserve(std::size_t Cap) {
    if (Cap <= FCap) return;
    void* Q = std::realloc(FP, Cap * sizeof(T));
    if (!Q) throw std::bad_alloc();
    FP = static_cast<T*>(Q);
    FCap = Cap;
  }
  void append(const T* Src, std::size_t K) {
    if (FN + K > FCap) reserve(std::max(FN + K, FCap + FCap / 16 + 4096 / sizeof(T)));
    if (K) std::memcpy(FP + FN, Src, K * sizeof(T));
    FN += K;
  }
  void push_back(T V) { append(&V, 1); }
  void assign(std::size_t K, T V) {  // K copies of V, in a block of exactly that size
    Free();
    reserve(K);
    for (std::size_t I = 0; I < K; ++I) FP[I] = V;
    FN = K;
  }
  void clear() { FN = 0; }
  void Free() {
    std::free(FP);
    FP = nullptr;
    FN = FCap = 0;
  }

 private:
  T* FP = nullptr;
  std::size_t FN = 0;
  std::size_t FCap = 0;
};

class TRecordStore {
 public:
  enum class TKind : uint8_t { Int, Float, Bool, Text, Any };
  static TKind KindOf(TFieldType T);

  // New columns: drops every record.
  void SetColumns(std::vector<TKind> Kinds);
  std::size_t ColumnCount() const { return FKinds.size(); }
  TKind ColumnKind(std::size_t Col) const { return FKinds[Col]; }
  std::size_t Count() const { return FOffsets.size(); }
  void Clear() { SetColumns(FKinds); }

  TRecId Add(const std::vector<TDataValue>& Values);
  void Set(TRecId Id, const std::vector<TDataValue>& Values);
  void Release(TRecId Id);  // a deleted record: its values and side values go
  std::vector<TDataValue> Row(TRecId Id) const;
  // The value into Out (keeping Out's text capacity where it can).
  void Get(TRecId Id, std::size_t Col, TDataValue& Out) const;
  bool IsNull(TRecId Id, std::size_t Col) const;
  // A text value appended to To: false (and nothing appended) when the value is null or no text.
  bool AppendText(TRecId Id, std::size_t Col, String& To) const;
  // The length of a text value, 0 for null or no text.
  std::size_t TextLength(TRecId Id, std::size_t Col) const;
  // The order of stored values, as dbi::CompareValues orders them.
  int Compare(TRecId A, TRecId B, std::size_t Col, bool CaseInsensitive) const;
  int CompareTo(TRecId Id, std::size_t Col, const TDataValue& V, bool CaseInsensitive) const;
  std::size_t MemoryBytes() const;

 private:
  struct TText {  // a text in place
    const uint8_t* P = nullptr;
    std::size_t Len = 0;
    bool Wide = false;
    Char At(std::size_t I) const {
      if (!Wide) return P[I];
      return static_cast<Char>(P[2 * I] | (P[2 * I + 1] << 8));
    }
  };
  uint64_t OffsetOf(TRecId Id) const;
  void SetOffset(TRecId Id, uint64_t Off);
  std::size_t RunLength(const uint8_t* Run) const;
  const uint8_t* RecordOf(TRecId Id) const { return FArena.data() + OffsetOf(Id); }
  const uint8_t* ValueOf(TRecId Id, std::size_t Col) const;  // the start of the column's value
  static const uint8_t* Skip(const uint8_t* P, TKind K);
  bool TextAt(const uint8_t* P, TText& T) const;       // false for null
  void Encode(const std::vector<TDataValue>& Values);  // into FScratch
  void CheckKinds(const std::vector<TDataValue>& Values);
  void Place(TRecId Id);        // stores the run in FScratch as the record's
  void DropSide(TRecId Id);     // frees the record's side values
  void ToAny(std::size_t Col);  // a value of another kind arrived: the column keeps side values
  void Compact();
  uint32_t SideSlot(TDataValue V);

  std::vector<TKind> FKinds;
  bool FHasAny = false;
  TPlainBuffer<uint8_t> FArena;     // the runs; offset 0 holds the run of nulls
  std::size_t FGarbage = 0;         // bytes no record refers to any more
  TPlainBuffer<uint32_t> FOffsets;  // by record
  std::vector<uint8_t> FHigh;       // the offsets' bits above 32, once the arena passes 4 GiB
  std::vector<TDataValue> FSide;    // values of kind Any
  std::vector<uint32_t> FFreeSide;
  std::vector<uint8_t> FScratch;
};

}  // namespace fmx
