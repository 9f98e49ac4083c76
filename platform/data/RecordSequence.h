// TRecordSequence: an ordered sequence of record identities that answers both ways, the record
// at a position and the position of a record, in O(log n). It is kept in blocks of a few hundred
// identities: inserting or erasing costs a search and one move inside a block; the blocks'
// sizes are summed in a Fenwick tree, and each record knows its block.
#pragma once

#include <cstdint>
#include <vector>

namespace fmx {

class TRecordSequence {
 public:
  using TId = uint32_t;
  static constexpr TId NoId = UINT32_MAX;

  int Size() const { return FSize; }
  bool Empty() const { return FSize == 0; }
  TId At(int Pos) const;
  int PosOf(TId Id) const;  // -1 when the record is not in the sequence
  bool Contains(TId Id) const { return Id < FBlockOf.size() && FBlockOf[Id] != NoId; }
  void Insert(int Pos, TId Id);  // Pos in 0..Size()
  void Erase(int Pos);
  void Assign(const std::vector<TId>& Ids);
  void Clear();
  // The first position whose record is not Less than the sought one: Less(Id) answers whether
  // the record Id comes before it.
  template <class F>
  int LowerBound(F&& Less) const {
    int Lo = 0, Hi = FSize;
    while (Lo < Hi) {
      int Mid = Lo + (Hi - Lo) / 2;
      if (Less(At(Mid))) Lo = Mid + 1;
      else Hi = Mid;
    }
    return Lo;
  }
  // Calls Fn(Id) for every record in order.
  template <class F>
  void ForEach(F&& Fn) const {
    for (uint32_t H : FOrder)
      for (TId Id : FBlocks[H]) Fn(Id);
  }
  std::size_t MemoryBytes() const;

 private:
  static constexpr std::size_t BlockSize = 256;  // a block splits at twice this size
  // The block holding position Pos, and the position of that block's first record.
  uint32_t Locate(int Pos, int& First) const;
  int BlocksBefore(uint32_t Index) const;  // records in the blocks before order index Index
  void AddToTree(uint32_t Index, int Delta);
  void RebuildTree();
  void Split(uint32_t Index);
  void RemoveBlock(uint32_t Index);
  void SetBlockOf(TId Id, uint32_t Handle);

  std::vector<std::vector<TId>> FBlocks;  // by handle
  std::vector<uint32_t> FOrder;           // handles in sequence order
  std::vector<uint32_t> FIndexOf;         // handle -> index in FOrder
  std::vector<int> FTree;                 // Fenwick tree of block sizes over FOrder
  std::vector<uint32_t> FBlockOf;         // record -> handle, NoId when absent
  std::vector<uint32_t> FFreeHandles;
  int FSize = 0;
};

}  // namespace fmx
