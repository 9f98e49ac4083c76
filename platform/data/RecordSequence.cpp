// TRecordSequence: blocks of record identities with a Fenwick tree of their sizes.
#include "platform/data/RecordSequence.h"

#include <algorithm>

namespace fmx {

// Resets to the empty ascending state. A negative FHint.Pos is what makes At, Ahead, Follows and
// PosOf stop trusting the hint.
void TRecordSequence::Clear() {
  FHint.Pos = -1;
  FAscending = true;
  FEnd = 0;
  FTop = 0;
  FBits.clear();
  FGroupTree.clear();
  FTailAdds = 0;
  FBlocks.clear();
  FOrder.clear();
  FLast.clear();
  FIndexOf.clear();
  FTree.clear();
  FBlockOf.clear();
  FFreeHandles.clear();
  FSize = 0;
}

void TRecordSequence::SetBlockOf(TId Id, uint32_t Handle) {
  // Grows to at least half again its size and fills new slots with NoId, so lookups by record stay
  // direct as identities climb. For example, size 100 and Id 120 grow to 150.
  if (Id >= FBlockOf.size()) FBlockOf.resize(std::max<std::size_t>(Id + 1, FBlockOf.size() * 3 / 2), NoId);
  FBlockOf[Id] = Handle;
}

void TRecordSequence::RebuildTree() {
  std::size_t N = FOrder.size();
  FTree.assign(N + 1, 0);
  // Linear build: each entry adds its block's size, then passes its whole sum to its parent J = I
  // + the lowest set bit of I (I & (~I + 1)). For example, entry 5 feeds 6, and entry 6 feeds 8.
  for (std::size_t I = 1; I <= N; ++I) {
    FTree[I] += static_cast<int>(FBlocks[FOrder[I - 1]].size());
    std::size_t J = I + (I & (~I + 1));
    if (J <= N) FTree[J] += FTree[I];
  }
}

void TRecordSequence::AddToTree(uint32_t Index, int Delta) {
  // The tree is 1-based, so order index Index lives at Index + 1. Climbing by the lowest set bit
  // touches every entry whose range covers it.
  for (std::size_t I = Index + 1; I < FTree.size(); I += I & (~I + 1)) FTree[I] += Delta;
}

int TRecordSequence::BlocksBefore(uint32_t Index) const {
  int S = 0;
  // Sums the sizes of the first Index blocks. For example, Index 6 reads Tree[6] (blocks 4 and 5)
  // and then Tree[4] (blocks 0 to 3).
  for (std::size_t I = Index; I > 0; I -= I & (~I + 1)) S += FTree[I];
  return S;
}

namespace {
// In a Fenwick tree of counts over N entries (Tree[1..N]), the entry holding position Rest:
// answers how many entries come before it, and leaves in Rest the position within it.
std::size_t Descend(const std::vector<int>& Tree, std::size_t N, int& Rest) {
  std::size_t At = 0, Step = 1;
  while (Step * 2 <= N) Step *= 2;
  // Binary lifting from the largest power of two within N. For example, counts 3, 2, 4 give
  // Tree[1]=3, Tree[2]=5, Tree[3]=4; Rest 6 takes Tree[2] (At 2, Rest 1) and refuses Tree[3]=4, so
  // position 6 is offset 1 of entry 2. Empty entries are passed over as well.
  for (; Step; Step /= 2)
    if (At + Step <= N && Tree[At + Step] <= Rest) {
      At += Step;
      Rest -= Tree[At];
    }
  return At;
}
}  // namespace

uint32_t TRecordSequence::Locate(int Pos, int& First) const {
  int Rest = Pos;
  auto At = static_cast<uint32_t>(Descend(FTree, FOrder.size(), Rest));
  // Rest is now the offset inside block At, so Pos - Rest counts the records of all earlier
  // blocks.
  First = Pos - Rest;
  return At;
}

TRecordSequence::TId TRecordSequence::Find(int Pos) const {
  if (Pos < 0 || Pos >= FSize) return NoId;
  TId Id;
  if (FAscending) {
    // The record after the one asked for last is At's; others are counted in the tree.
    Settle();
    int Rest = Pos;
    // Finds the group of 512 identities holding the Pos-th present one, and leaves its rank inside
    // that group in Rest.
    const std::size_t G = Descend(FGroupTree, FGroupTree.size() - 1, Rest);
    for (std::size_t W = G * 8;; ++W) {
      uint64_t B = FBits[W];
      int C = PopCount(B);
      if (Rest < C) {
        // Clearing the lowest set bit Rest times leaves the wanted bit lowest. For example, word
        // 0b10110 with Rest 1 becomes 0b10100, giving identity W*64+2.
        for (; Rest > 0; --Rest) B &= B - 1;
        Id = static_cast<TId>(W * 64 + static_cast<std::size_t>(__builtin_ctzll(B)));
        break;
      }
      Rest -= C;
    }
  } else {
    int First;
    uint32_t K;
    // Reuses the previous lookup's block when Pos falls inside it, so a walk through one block
    // needs no tree descent.
    if (FHint.Pos >= 0 && Pos >= FHint.First &&
        Pos < FHint.First + static_cast<int>(FBlocks[FOrder[FHint.Block]].size())) {
      K = FHint.Block;  // within the block of the last record asked for
      First = FHint.First;
    } else {
      K = Locate(Pos, First);
    }
    Id = FBlocks[FOrder[K]][static_cast<std::size_t>(Pos - First)];
    // Keeps the block and its first position for the next lookup and for Ahead.
    FHint.Block = K;
    FHint.First = First;
  }
  FHint.Pos = Pos;
  FHint.Id = Id;
  return Id;
}

TRecordSequence::TId TRecordSequence::Ahead(int K) const {
  // Only the hint's own block is read, so a record past that block's end yields NoId.
  if (FHint.Pos < 0 || FHint.Pos + K >= FSize) return NoId;
  if (FAscending) return NoId;  // ascending records lie in the order they are stored: no need
  const std::vector<TId>& B = FBlocks[FOrder[FHint.Block]];
  auto I = static_cast<std::size_t>(FHint.Pos - FHint.First + K);
  return I < B.size() ? B[I] : NoId;
}

int TRecordSequence::Rank(TId Id) const {
  if (!Contains(Id)) return -1;
  if (FAscending) return AscRank(Id);
  uint32_t H = FBlockOf[Id];
  const std::vector<TId>& B = FBlocks[H];
  // A block holds at most 2*BlockSize records, which bounds this scan. The position adds the
  // records of all earlier blocks.
  auto It = std::find(B.begin(), B.end(), Id);
  return BlocksBefore(FIndexOf[H]) + static_cast<int>(It - B.begin());
}

void TRecordSequence::InsertElsewhere(int Pos, TId Id) {
  // Out-of-range positions are moved to the nearest end rather than refused.
  Pos = std::clamp(Pos, 0, FSize);
  if (FAscending && Id >= FTop && Pos == FSize) {
    // A new largest identity at the end, past the bits held or in another group than the
    // appends before it.
    FTop = Id + 1;
    AscGrow(Id);
    FBits[Id / 64] |= uint64_t(1) << (Id % 64);
    // Flushes the previous tail group's deferred count before FTailGroup moves, so those appends
    // are not charged to the new group.
    Settle();
    FTailGroup = Id / 512;
    FTailAdds = 1;
    ++FSize;
    return;
  }
  // Every path below shifts positions or changes the layout, so the hint no longer holds.
  FHint.Pos = -1;
  if (FAscending) {
    // Beyond every identity ever held, the end is its place; elsewhere its rank must match.
    if ((Id >= FTop && Pos == FSize) || (!Contains(Id) && AscRank(Id) == Pos)) {
      FTop = std::max(FTop, Id + 1);
      AscGrow(Id);
      FBits[Id / 64] |= uint64_t(1) << (Id % 64);
      AscAdd(Id / 512, 1);
      ++FSize;
      return;
    }
    // Turns every held identity into blocks; the block insert below then runs.
    ToBlocks();
  }
  uint32_t K;
  std::size_t Offset;
  // The first block after the sequence was emptied reuses a freed handle when one exists.
  if (FOrder.empty()) {
    uint32_t H;
    if (!FFreeHandles.empty()) {
      H = FFreeHandles.back();
      FFreeHandles.pop_back();
    } else {
      H = static_cast<uint32_t>(FBlocks.size());
      FBlocks.emplace_back();
      FIndexOf.push_back(0);
    }
    FOrder.push_back(H);
    FLast.push_back(NoId);
    FIndexOf[H] = 0;
    RebuildTree();
    K = 0;
    Offset = 0;
  } else if (Pos == FSize) {
    K = static_cast<uint32_t>(FOrder.size() - 1);
    Offset = FBlocks[FOrder[K]].size();
  } else {
    int First;
    K = Locate(Pos, First);
    Offset = static_cast<std::size_t>(Pos - First);
  }
  uint32_t H = FOrder[K];
  std::vector<TId>& B = FBlocks[H];
  B.insert(B.begin() + static_cast<std::ptrdiff_t>(Offset), Id);
  // FLast must follow the block's last record because LowerBound searches the blocks by it.
  FLast[K] = B.back();
  SetBlockOf(Id, H);
  AddToTree(K, 1);
  ++FSize;
  // Splits only past 2*BlockSize, at 513 records.
  if (B.size() > 2 * BlockSize) Split(K);
}

void TRecordSequence::Split(uint32_t Index) {
  uint32_t H = FOrder[Index];
  uint32_t H2;
  if (!FFreeHandles.empty()) {
    H2 = FFreeHandles.back();
    FFreeHandles.pop_back();
  } else {
    H2 = static_cast<uint32_t>(FBlocks.size());
    FBlocks.emplace_back();
    FIndexOf.push_back(0);
  }
  std::vector<TId>& B = FBlocks[H];
  std::vector<TId>& B2 = FBlocks[H2];
  // For example, 513 records keep 256 here and move 257 to the new block, which is placed right
  // after this one.
  std::size_t Half = B.size() / 2;
  B2.assign(B.begin() + static_cast<std::ptrdiff_t>(Half), B.end());
  B.resize(Half);
  // Moved records must name their new handle, or Rank would search the wrong block.
  for (TId Id : B2) FBlockOf[Id] = H2;
  FOrder.insert(FOrder.begin() + Index + 1, H2);
  FLast[Index] = B.back();
  FLast.insert(FLast.begin() + Index + 1, B2.back());
  // Every block after the new one moved up one order index.
  for (std::size_t I = Index + 1; I < FOrder.size(); ++I) FIndexOf[FOrder[I]] = static_cast<uint32_t>(I);
  // The tree is rebuilt rather than updated, since inserting into FOrder shifts every later entry.
  RebuildTree();
}

void TRecordSequence::RemoveBlock(uint32_t Index) {
  uint32_t H = FOrder[Index];
  // Frees the block's memory; its handle is reused later by Split or InsertElsewhere.
  FBlocks[H].clear();
  FBlocks[H].shrink_to_fit();
  FFreeHandles.push_back(H);
  FOrder.erase(FOrder.begin() + Index);
  FLast.erase(FLast.begin() + Index);
  // Later blocks moved down one order index.
  for (std::size_t I = Index; I < FOrder.size(); ++I) FIndexOf[FOrder[I]] = static_cast<uint32_t>(I);
  RebuildTree();
}

void TRecordSequence::Erase(int Pos) {
  FHint.Pos = -1;
  if (Pos < 0 || Pos >= FSize) return;
  if (FAscending) {
    // At sets the hint on its way, so the hint is dropped again.
    TId Id = At(Pos);
    FHint.Pos = -1;
    // FTop is left as is, so a later insert of this identity is not taken as a new largest one.
    FBits[Id / 64] &= ~(uint64_t(1) << (Id % 64));
    AscAdd(Id / 512, -1);
    --FSize;
    return;
  }
  int First;
  uint32_t K = Locate(Pos, First);
  std::vector<TId>& B = FBlocks[FOrder[K]];
  auto It = B.begin() + (Pos - First);
  FBlockOf[*It] = NoId;
  B.erase(It);
  AddToTree(K, -1);
  --FSize;
  // Empty blocks are removed, so every block in FOrder has a last record for FLast.
  if (B.empty()) RemoveBlock(K);
  else FLast[K] = B.back();
}

void TRecordSequence::Assign(const std::vector<TId>& Ids) {
  Clear();
  if (Ids.empty()) return;
  // Only strictly increasing input fits the bits; any duplicate or out-of-order identity takes the
  // block path.
  if (std::is_sorted(Ids.begin(), Ids.end()) && std::adjacent_find(Ids.begin(), Ids.end()) == Ids.end()) {
    // The last identity is the largest, so sizing for it sizes the bits and the group tree for
    // all.
    AscGrow(Ids.back());
    FTop = Ids.back() + 1;
    for (TId Id : Ids) FBits[Id / 64] |= uint64_t(1) << (Id % 64);
    FSize = static_cast<int>(Ids.size());
    // The tree from the counts, built in place.
    std::size_t N = FGroupTree.size() - 1;
    // Clears the entries AscGrow derived, so the in-place build starts from zero.
    std::fill(FGroupTree.begin(), FGroupTree.end(), 0);
    for (std::size_t I = 1; I <= N; ++I) {
      for (std::size_t W = (I - 1) * 8; W < std::min(FBits.size(), I * 8); ++W) FGroupTree[I] += PopCount(FBits[W]);
      std::size_t J = I + (I & (~I + 1));
      if (J <= N) FGroupTree[J] += FGroupTree[I];
    }
    return;
  }
  AssignBlocks(Ids);
}

void TRecordSequence::AssignBlocks(const std::vector<TId>& Ids) {
  Clear();
  FAscending = false;
  TId Max = 0;
  for (TId Id : Ids) Max = std::max(Max, Id);
  if (!Ids.empty()) FBlockOf.assign(static_cast<std::size_t>(Max) + 1, NoId);
  // Cuts the input into blocks of BlockSize with a shorter last one; for example, 600 records give
  // 256, 256 and 88. Here handles equal order indices, hence FIndexOf.push_back(H).
  for (std::size_t I = 0; I < Ids.size(); I += BlockSize) {
    uint32_t H = static_cast<uint32_t>(FBlocks.size());
    std::size_t End = std::min(Ids.size(), I + BlockSize);
    FBlocks.emplace_back(Ids.begin() + static_cast<std::ptrdiff_t>(I), Ids.begin() + static_cast<std::ptrdiff_t>(End));
    for (std::size_t J = I; J < End; ++J) FBlockOf[Ids[J]] = H;
    FOrder.push_back(H);
    FLast.push_back(Ids[End - 1]);
    FIndexOf.push_back(H);
  }
  FSize = static_cast<int>(Ids.size());
  RebuildTree();
}

// --- ascending mode ----------------------------------------------------------------------------
void TRecordSequence::AscGrow(TId Id) {
  if (Id < FEnd) return;
  std::size_t Words = Id / 64 + 1;
  // Reserving an eighth more plus 64 words keeps repeated growth from reallocating at every step.
  if (Words > FBits.capacity()) FBits.reserve(std::max(Words, FBits.capacity() + FBits.capacity() / 8 + 64));
  FBits.resize(Words, 0);
  // Clamped so FEnd still fits TId when the words reach past NoId.
  FEnd = static_cast<TId>(std::min<std::size_t>(Words * 64, NoId));
  std::size_t Groups = (Words + 7) / 8;
  if (FGroupTree.empty()) FGroupTree.push_back(0);
  // A new group holds nothing yet; its tree entry sums the groups it covers before it.
  while (FGroupTree.size() - 1 < Groups) {
    std::size_t I = FGroupTree.size();
    if (I + 1 > FGroupTree.capacity()) FGroupTree.reserve(FGroupTree.capacity() + FGroupTree.capacity() / 8 + 16);
    // A new group holds nothing, so its entry sums the earlier groups it covers. With I = 6
    // (lowest bit 2) that is AscBefore(5) - AscBefore(4), the count of the group at 0-based index
    // 4.
    FGroupTree.push_back(AscBefore(static_cast<uint32_t>(I - 1)) -
                         AscBefore(static_cast<uint32_t>(I - (I & (~I + 1)))));
  }
}

void TRecordSequence::Settle() const {
  if (!FTailAdds) return;
  int N = FTailAdds;
  FTailAdds = 0;
  // Adds all deferred appends to the tail group's entry and its ancestors in one climb.
  for (std::size_t I = FTailGroup + 1; I < FGroupTree.size(); I += I & (~I + 1)) FGroupTree[I] += N;
}

void TRecordSequence::AscAdd(uint32_t Group, int Delta) {
  Settle();
  for (std::size_t I = Group + 1; I < FGroupTree.size(); I += I & (~I + 1)) FGroupTree[I] += Delta;
}

int TRecordSequence::AscBefore(uint32_t Group) const {
  Settle();
  int S = 0;
  for (std::size_t I = Group; I > 0; I -= I & (~I + 1)) S += FGroupTree[I];
  return S;
}

int TRecordSequence::AscRank(TId Id) const {
  if (FSize == 0) return 0;
  // Identities past the bits held rank after every present record.
  if (Id >= FEnd) return FSize;
  std::size_t W = Id / 64;
  int R = AscBefore(static_cast<uint32_t>(Id / 512));
  // Adds the groups before Id's from the tree, then whole words of its group by popcount, then the
  // bits below Id in its word. For example, Id 70 adds all of word 0 and bits 0 to 5 of word 1.
  for (std::size_t K = (Id / 512) * 8; K < W; ++K) R += PopCount(FBits[K]);
  return R + PopCount(FBits[W] & ((uint64_t(1) << (Id % 64)) - 1));
}

void TRecordSequence::ToBlocks() {
  std::vector<TId> Ids;
  Ids.reserve(static_cast<std::size_t>(FSize));
  // ForEach yields ascending order, which becomes the block order; AssignBlocks then clears the
  // bits.
  ForEach([&](TId Id) { Ids.push_back(Id); });
  AssignBlocks(Ids);
}

std::size_t TRecordSequence::MemoryBytes() const {
  // Counts reserved capacity, plus each block's vector object.
  std::size_t N = FBits.capacity() * sizeof(uint64_t) + FGroupTree.capacity() * sizeof(int) +
                  FBlockOf.capacity() * sizeof(uint32_t) + FOrder.capacity() * 8 + FLast.capacity() * sizeof(TId) +
                  FTree.capacity() * sizeof(int);
  for (const auto& B : FBlocks) N += B.capacity() * sizeof(TId) + sizeof(B);
  return N;
}

}  // namespace fmx
