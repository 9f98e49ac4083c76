// The chunk pool and the byte arena.
#include "platform/data/Chunks.h"

#include <algorithm>
#include <mutex>

namespace fmx {

namespace chunks {

namespace {

// Chunks kept for reuse: up to 64 MiB, beyond that they go back to the allocator.
constexpr std::size_t Kept = (std::size_t{64} << 20) / Bytes;

struct TPool {
  std::mutex Lock;
  std::vector<void*> Free;
};

// Made once and never destroyed: data sets that outlive the other statics still give their chunks
// back at exit.
TPool& Pool() {
  static TPool* P = new TPool;
  return *P;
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
constexpr std::size_t FirstBlock = 1024;              // a small data set's arena starts this small
constexpr std::size_t NextBlock = chunks::Bytes / 8;  // each later block's start
// Past this many chunks a new block is a whole chunk at once: the room left unused at the end is
// then a small part of the whole, and growing the last block no longer copies what it holds.
constexpr std::size_t WholeAfter = 64;
}  // namespace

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
  // The last block, while smaller than a chunk, doubles (moving now and then) until it is one.
  TBlock& Last = FBlocks.back();
  const uint64_t LastStart = static_cast<uint64_t>(FSlots.size() - 1) << chunks::Shift;
  if (Last.Bytes < chunks::Bytes && FSize - LastStart + N <= chunks::Bytes) {
    const std::size_t Used = static_cast<std::size_t>(FSize - LastStart);
    std::size_t Want = Last.Bytes;
    while (Want < Used + N) Want *= 2;
    Want = std::min(Want, chunks::Bytes);
    uint8_t* P;
    if (Want == chunks::Bytes) {
      P = static_cast<uint8_t*>(chunks::Take());
      std::memcpy(P, Last.P, Used);
      std::free(Last.P);
    } else {
      P = static_cast<uint8_t*>(std::realloc(Last.P, Want));
      if (!P) throw std::bad_alloc();
    }
    FHeld += Want - Last.Bytes;
    Last = {P, Want, Want == chunks::Bytes};
    FSlots.back() = P;
    FEnd = LastStart + Want;
    Off = FSize;
    FSize += N;
    return P + Used;
  }
  // A new block at the next logical chunk: small at first, or of its own size for a long run.
  const uint64_t Start = static_cast<uint64_t>(FSlots.size()) << chunks::Shift;
  std::size_t Bytes = N;
  bool Pooled = false;
  if (N <= chunks::Bytes) {
    Bytes = FSlots.size() >= WholeAfter ? chunks::Bytes : NextBlock;
    while (Bytes < N) Bytes *= 2;
    Bytes = std::min(Bytes, chunks::Bytes);
    Pooled = Bytes == chunks::Bytes;
  }
  auto* P = static_cast<uint8_t*>(Pooled ? chunks::Take() : std::malloc(Bytes));
  if (!P) throw std::bad_alloc();
  FBlocks.push_back({P, Bytes, Pooled});
  for (std::size_t K = 0; K * chunks::Bytes < Bytes; ++K) FSlots.push_back(P + K * chunks::Bytes);
  FHeld += Bytes;
  FEnd = Start + Bytes;
  Off = Start;
  FSize = Start + N;
  return P;
}

}  // namespace fmx
