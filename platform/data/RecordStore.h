// TRecordStore: the records of an in-memory data set, stored by field type. Each record is one
// row of 8-byte slots (an integer, a float, a Boolean, or where its text lies) and words of
// null bits, all rows in one array; texts live out of line in one character arena, bytes and
// values of other kinds in side tables. Comparisons read the slots and the arena directly.
#pragma once

#include "data/DB.h"

namespace fmx {

class TRecordStore {
 public:
  enum class TKind : uint8_t { Int, Float, Bool, Text, Any };
  static TKind KindOf(TFieldType T);

  // New columns: drops every record.
  void SetColumns(std::vector<TKind> Kinds);
  std::size_t ColumnCount() const { return FKinds.size(); }
  std::size_t Count() const { return FCount; }
  void Clear() { SetColumns(FKinds); }

  TRecId Add(const std::vector<TDataValue>& Values);
  void Set(TRecId Id, const std::vector<TDataValue>& Values);
  void Release(TRecId Id);  // a deleted record: its texts and side values go
  std::vector<TDataValue> Row(TRecId Id) const;
  // The value into Out (keeping Out's text capacity where it can).
  void Get(TRecId Id, std::size_t Col, TDataValue& Out) const;
  bool IsNull(TRecId Id, std::size_t Col) const;
  // A text value in place: false when the value is null or no text.
  bool TextOf(TRecId Id, std::size_t Col, const Char*& P, std::size_t& Len) const;
  // The order of stored values, as dbi::CompareValues orders them.
  int Compare(TRecId A, TRecId B, std::size_t Col, bool CaseInsensitive) const;
  int CompareTo(TRecId Id, std::size_t Col, const TDataValue& V, bool CaseInsensitive) const;
  std::size_t MemoryBytes() const;

 private:
  static constexpr uint64_t LongText = 0xFFFFFF;  // the length field of a text kept aside
  std::size_t Width() const { return FKinds.size() + (FKinds.size() + 63) / 64; }  // slots, then null bits
  uint64_t* RowOf(TRecId Id) { return FSlots.data() + static_cast<std::size_t>(Id) * Width(); }
  const uint64_t* RowOf(TRecId Id) const { return FSlots.data() + static_cast<std::size_t>(Id) * Width(); }
  void Store(TRecId Id, std::size_t Col, const TDataValue& V);
  void Drop(TRecId Id, std::size_t Col);  // frees what the slot refers to
  void ToAny(std::size_t Col);            // a value of another kind arrived: the column keeps variants
  void CompactText();

  std::vector<TKind> FKinds;
  std::vector<uint64_t> FSlots;
  std::size_t FCount = 0;
  std::vector<Char> FText;          // the arena
  std::size_t FTextGarbage = 0;     // characters no record refers to any more
  std::vector<TDataValue> FSide;    // long texts and values of kind Any
  std::vector<uint32_t> FFreeSide;
};

}  // namespace fmx
