// TRecordSequence: an ordered sequence of record identities that answers both ways, the record
// at a position and the position of a record, in O(log n). While the identities stand in
// ascending order (records loaded or appended, some deleted) the sequence is a bit per identity
// with a Fenwick tree of the counts per 512 bits. Any other order is kept in blocks of a few
// hundred identities: inserting or erasing costs a search and one move inside a block; the
// blocks' sizes are summed in a Fenwick tree, and each record knows its block.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace fmx {

class TRecordSequence {
 public:
  using TId = uint32_t;
  static constexpr TId NoId = UINT32_MAX;
  struct TNoAhead {
    void operator()(TId, bool) const {}
  };

  int Size() const { return FSize; }
  bool Empty() const { return FSize == 0; }
  bool Ascending() const { return FAscending; }  // the identities stand in ascending order
  TId At(int Pos) const {
    // The record after the last one asked for, in ascending order: the next bit set.
    if (FAscending && FHint.Pos >= 0 && Pos == FHint.Pos + 1 && Pos < FSize) {
      std::size_t W = (FHint.Id + 1) / 64;
      uint64_t B = FBits[W] & (~uint64_t(0) << ((FHint.Id + 1) % 64));
      while (!B) B = FBits[++W];
      FHint.Pos = Pos;
      FHint.Id = static_cast<TId>(W * 64 + static_cast<std::size_t>(__builtin_ctzll(B)));
      return FHint.Id;
    }
    return Find(Pos);
  }
  // The record after Id, in ascending order, when Id is the record asked for last (a walk's
  // step): NoId when Id is the last. False when the sequence must search.
  bool StepFrom(TId Id, TId& Next) const {
    if (!FAscending || FHint.Pos < 0 || FHint.Id != Id) return false;
    Next = FHint.Pos + 1 < FSize ? At(FHint.Pos + 1) : NoId;
    return true;
  }
  // Whether Pos is the place after the one asked for last: a walk's step.
  bool Follows(int Pos) const { return FHint.Pos >= 0 && Pos == FHint.Pos + 1; }
  int PosOf(TId Id) const {  // -1 when the record is not in the sequence
    // The record asked for last is still where it was: any change drops the hint.
    if (FHint.Pos >= 0 && FHint.Id == Id) return FHint.Pos;
    return Rank(Id);
  }
  // The record K places after the one asked for last by position, when the sequence finds it
  // without a search (NoId otherwise); the hint stays as it is.
  TId Ahead(int K) const;
  bool Contains(TId Id) const {
    if (FAscending) return Id < FEnd && (FBits[Id / 64] >> (Id % 64)) & 1;
    return Id < FBlockOf.size() && FBlockOf[Id] != NoId;
  }
  [[gnu::always_inline]] void Insert(int Pos, TId Id) {  // Pos in 0..Size()
    // A new largest identity at the end (records loaded or appended) within the bits held: no
    // position before it changes, so the hint stands; its group's count reaches the tree later,
    // with the group's other appends, in one step.
    if (FAscending && Id >= FTop && Id < FEnd && Pos == FSize && FTailAdds && Id / 512 == FTailGroup) {
      FTop = Id + 1;
      FBits[Id / 64] |= uint64_t(1) << (Id % 64);
      ++FTailAdds;
      ++FSize;
      return;
    }
    InsertElsewhere(Pos, Id);
  }
  void Erase(int Pos);
  void Assign(const std::vector<TId>& Ids);
  void Clear();
  // The first position whose record is not Less than the sought one: Less(Id) answers whether
  // the record Id comes before it.
  // Searches the blocks by their last records, then the one block: no walk down the tree. Ahead,
  // when given, hears of the records the search may compare one step on (Ahead(Id, true)) and two
  // steps on (Ahead(Id, false)), so that records spread through memory can be fetched early.
  template <class F, class A = TNoAhead>
  int LowerBound(F&& Less, A&& Ahead = A()) const {
    if (FAscending) return AscLowerBound(Less);
    // The first place in [0, N) whose record (IdAt) is not Less.
    auto Search = [&](auto&& IdAt, std::size_t N) {
      std::size_t Lo = 0, Hi = N;
      while (Lo < Hi) {
        const std::size_t Mid = Lo + (Hi - Lo) / 2;
        TellAhead(IdAt, Lo, Mid, Hi, Ahead);
        if (Less(IdAt(Mid))) Lo = Mid + 1;
        else Hi = Mid;
      }
      return Lo;
    };
    const std::size_t Block = Search([&](std::size_t I) { return FLast[I]; }, FOrder.size());
    if (Block == FOrder.size()) return FSize;
    const std::vector<TId>& B = FBlocks[FOrder[Block]];
    const std::size_t L = Search([&](std::size_t I) { return B[I]; }, B.size());
    return BlocksBefore(static_cast<uint32_t>(Block)) + static_cast<int>(L);
  }
  // Calls Fn(Id) for every record in order.
  template <class F>
  void ForEach(F&& Fn) const {
    if (FAscending) {
      for (std::size_t W = 0; W < FBits.size(); ++W)
        for (uint64_t B = FBits[W]; B; B &= B - 1)
          Fn(static_cast<TId>(W * 64 + static_cast<std::size_t>(__builtin_ctzll(B))));
      return;
    }
    for (uint32_t H : FOrder)
      for (TId Id : FBlocks[H]) Fn(Id);
  }
  std::size_t MemoryBytes() const;

 private:
  static constexpr std::size_t BlockSize = 256;  // a block splits at twice this size
  TId Find(int Pos) const;                       // At without the hint's next record
  int Rank(TId Id) const;                        // PosOf without the hint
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
  std::vector<TId> FLast;                 // each block's last record, by order index (searches read no block)
  std::vector<uint32_t> FIndexOf;         // handle -> index in FOrder
  std::vector<int> FTree;                 // Fenwick tree of block sizes over FOrder
  std::vector<uint32_t> FBlockOf;         // record -> handle, NoId when absent
  std::vector<uint32_t> FFreeHandles;
  int FSize = 0;
  // The last record asked for by position, so that a walk goes on from it: any change drops it.
  struct THint {
    int Pos = -1;
    TId Id = NoId;
    uint32_t Block = 0;  // blocks: its block's order index, and that block's first position
    int First = 0;
  };
  mutable THint FHint;
  // The next probes of a search on [Lo, Hi) that compares Mid now: the middles of the halves left
  // either way, and of their halves.
  template <class I, class A>
  static void TellAhead(I&& IdAt, std::size_t Lo, std::size_t Mid, std::size_t Hi, A& Ahead) {
    if constexpr (!std::is_same_v<std::decay_t<A>, TNoAhead>) {
      auto Half = [&](std::size_t L, std::size_t H) {
        if (L >= H) return;
        const std::size_t M = L + (H - L) / 2;
        Ahead(IdAt(M), true);
        if (L < M) Ahead(IdAt(L + (M - L) / 2), false);
        if (M + 1 < H) Ahead(IdAt(M + 1 + (H - M - 1) / 2), false);
      };
      Half(Lo, Mid);
      Half(Mid + 1, Hi);
    }
  }

  // Ascending mode.
  // LowerBound without a search by position per probe: down the group tree, each step asking
  // whether the last record of the groups it would pass is Less (read from the bits), then among
  // the words of the one group and the bits of the one word.
  template <class F>
  int AscLowerBound(F& Less) const {
    if (FSize == 0) return 0;
    Settle();
    const std::size_t Groups = FGroupTree.size() - 1;
    std::size_t G = 0;  // the groups before G hold only records that are Less ...
    int Before = 0;     // ... this many
    std::size_t Step = 1;
    while (Step * 2 <= Groups) Step *= 2;
    for (; Step; Step /= 2) {
      const std::size_t Next = G + Step;
      if (Next > Groups) continue;
      const int N = FGroupTree[Next];  // the records of groups G .. Next-1
      if (N == 0 || Less(LastBefore(Next, Before + N - 1))) {
        G = Next;
        Before += N;
      }
    }
    if (G == Groups) return FSize;
    // Group G holds the first record that is not Less: its nonempty words, by their last records.
    std::size_t Words[8];
    std::size_t Count = 0;
    for (std::size_t W = G * 8; W < FBits.size() && W < G * 8 + 8; ++W)
      if (FBits[W]) Words[Count++] = W;
    std::size_t Lo = 0, Hi = Count - 1;  // the group's last record is not Less
    while (Lo < Hi) {
      const std::size_t Mid = Lo + (Hi - Lo) / 2;
      if (Less(LastOfWord(Words[Mid]))) Lo = Mid + 1;
      else Hi = Mid;
    }
    for (std::size_t I = 0; I < Lo; ++I) Before += PopCount(FBits[Words[I]]);
    const uint64_t B = FBits[Words[Lo]];
    int L = 0, H = PopCount(B) - 1;  // the word's last record is not Less
    while (L < H) {
      const int Mid = L + (H - L) / 2;
      if (Less(NthOfWord(Words[Lo], Mid))) L = Mid + 1;
      else H = Mid;
    }
    return Before + L;
  }
  static int PopCount(uint64_t X) {  // without a library call where the target lacks the instruction
    X = X - ((X >> 1) & 0x5555555555555555ull);
    X = (X & 0x3333333333333333ull) + ((X >> 2) & 0x3333333333333333ull);
    X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((X * 0x0101010101010101ull) >> 56);
  }
  TId LastOfWord(std::size_t W) const {
    return static_cast<TId>(W * 64 + 63 - static_cast<std::size_t>(__builtin_clzll(FBits[W])));
  }
  TId NthOfWord(std::size_t W, int N) const {  // the N-th identity present in word W, from 0
    uint64_t B = FBits[W];
    for (; N > 0; --N) B &= B - 1;
    return static_cast<TId>(W * 64 + static_cast<std::size_t>(__builtin_ctzll(B)));
  }
  // The last record before group Group, at position Pos: read from group Group-1's words, or
  // (that group empty) found by its position.
  TId LastBefore(std::size_t Group, int Pos) const {
    for (std::size_t W = std::min(FBits.size(), Group * 8); W > (Group - 1) * 8; --W)
      if (FBits[W - 1]) return LastOfWord(W - 1);
    return Find(Pos);
  }
  void ToBlocks();  // leaves ascending mode
  void AssignBlocks(const std::vector<TId>& Ids);
  void AscGrow(TId Id);       // room for identities up to Id
  int AscRank(TId Id) const;  // identities present below Id
  void AscAdd(uint32_t Group, int Delta);
  int AscBefore(uint32_t Group) const;  // identities present in the groups before Group
  bool FAscending = true;
  TId FEnd = 0;                         // one past the largest identity the bits can hold
  TId FTop = 0;                         // one past the largest identity ever held since the last Clear
  std::vector<uint64_t> FBits;          // presence, 64 identities a word
  mutable std::vector<int> FGroupTree;  // Fenwick tree of the counts per group of 8 words
  // Identities appended to group FTailGroup that the tree does not count yet.
  mutable uint32_t FTailGroup = 0;
  mutable int FTailAdds = 0;
  void Settle() const;  // the tree counts them
  void InsertElsewhere(int Pos, TId Id);
};

}  // namespace fmx
