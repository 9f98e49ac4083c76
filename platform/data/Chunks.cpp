// The chunk pool and the byte arena.
#include "platform/data/Chunks.h"

#include <algorithm>
#include <mutex>

namespace fmx {

namespace chunks {

namespace {

// Chunks kept for reuse: up to 64 MiB, beyond that they go back to the allocator.
constexpr std::size_t Kept = 1024;

struct TPool {
  std::mutex Lock;
  std::vector<void*> Free;
  ~TPool() {
    for (void* P : Free) std::free(P);
  }
};

TPool& Pool() {
  static TPool P;
  return P;
}

}  // namespace

void* Take() {
  {
    TPool& P = Pool();
    std::lock_guard<std::mutex> G(P.Lock);
    if (!P.Free.empty()) {
      void* C = P.Free.back();
      P.Free.pop_back();
      return C;
    }
  }
  void* C = std::malloc(Bytes);
  if (!C) throw std::bad_alloc();
  return C;
}

void Give(void* C) {
  if (!C) return;
  {
    TPool& P = Pool();
    std::lock_guard<std::mutex> G(P.Lock);
    if (P.Free.size() < Kept) {
      P.Free.push_back(C);
      return;
    }
  }
  std::free(C);
}

}  // namespace chunks

namespace {
constexpr std::size_t FirstBlock = 1024;  // a small data set's arena starts this small
}

TByteArena::TByteArena(TByteArena&& O) noexcept
    : FSlots(std::move(O.FSlots)), FBlocks(std::move(O.FBlocks)), FSize(O.FSize), FEnd(O.FEnd), FHeld(O.FHeld) {
  O.FSlots.clear();
  O.FBlocks.clear();
  O.FSize = O.FEnd = 0;
  O.FHeld = 0;
}

TByteArena& TByteArena::operator=(TByteArena&& O) noexcept {
  if (this != &O) {
    Free();
    FSlots = std::move(O.FSlots);
    FBlocks = std::move(O.FBlocks);
    FSize = O.FSize, FEnd = O.FEnd, FHeld = O.FHeld;
    O.FSlots.clear();
    O.FBlocks.clear();
    O.FSize = O.FEnd = 0;
    O.FHeld = 0;
  }
  return *this;
}

void TByteArena::Free() {
  for (const TBlock& B : FBlocks) {
    if (B.Pooled) chunks::Give(B.P);
    else std::free(B.P);
  }
  FBlocks.clear();
  FSlots.clear();
  FSize = FEnd = 0;
  FHeld = 0;
}

void TByteArena::Reset(std::size_t NullRun) {
  Free();
  auto* P = static_cast<uint8_t*>(std::malloc(FirstBlock));
  if (!P) throw std::bad_alloc();
  FBlocks.push_back({P, FirstBlock, false});
  FSlots.push_back(P);
  FEnd = FirstBlock;
  FHeld = FirstBlock;
  if (NullRun) {
    uint64_t Off;
    std::memset(Room(NullRun, Off), 0, NullRun);
  }
}

uint8_t* TByteArena::Room(std::size_t N, uint64_t& Off) {
  if (FSlots.empty()) Reset(0);
  if (N == 0) {  // an empty run: the one at offset 0 serves
    Off = 0;
    return FSlots[0];
  }
  if (FSize + N <= FEnd) {
    Off = FSize;
    FSize += N;
    return At(Off);
  }
  TBlock& First = FBlocks.front();
  if (FBlocks.size() == 1 && First.Bytes < chunks::Bytes && FSize + N <= chunks::Bytes) {
    // The first block doubles (moving once in a while) until it is a whole chunk.
    std::size_t Want = First.Bytes;
    while (Want < FSize + N) Want *= 2;
    Want = std::min(Want, chunks::Bytes);
    uint8_t* P;
    if (Want == chunks::Bytes) {
      P = static_cast<uint8_t*>(chunks::Take());
      std::memcpy(P, First.P, FSize);
      std::free(First.P);
    } else {
      P = static_cast<uint8_t*>(std::realloc(First.P, Want));
      if (!P) throw std::bad_alloc();
    }
    FHeld += Want - First.Bytes;
    First = {P, Want, Want == chunks::Bytes};
    FSlots[0] = P;
    FEnd = Want;
    Off = FSize;
    FSize += N;
    return P + Off;
  }
  // A new block at the next logical chunk: a pooled chunk, or a block of its own for a long run.
  const uint64_t Start = static_cast<uint64_t>(FSlots.size()) << chunks::Shift;
  uint8_t* P;
  std::size_t Bytes;
  bool Pooled = N <= chunks::Bytes;
  if (Pooled) {
    P = static_cast<uint8_t*>(chunks::Take());
    Bytes = chunks::Bytes;
  } else {
    P = static_cast<uint8_t*>(std::malloc(N));
    if (!P) throw std::bad_alloc();
    Bytes = N;
  }
  FBlocks.push_back({P, Bytes, Pooled});
  for (std::size_t K = 0; K * chunks::Bytes < Bytes; ++K) FSlots.push_back(P + K * chunks::Bytes);
  FHeld += Bytes;
  FEnd = Start + Bytes;
  Off = Start;
  FSize = Start + N;
  return P;
}

uint64_t TByteArena::Append(const uint8_t* Src, std::size_t N) {
  uint64_t Off;
  uint8_t* D = Room(N, Off);
  if (N) std::memcpy(D, Src, N);
  return Off;
}

}  // namespace fmx
