// Chunked storage for the records of a data set: a byte arena whose runs are found by a logical
// offset, and an array of plain values, both made of fixed chunks that never move once written.
// Growing never copies what is stored, and the chunks of a closed data set go to a process-wide
// pool that the next data set takes them from: the pages of a chunk are touched once, not once per
// open (touching fresh pages costs far more than writing the records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace fmx {

namespace chunks {
inline constexpr unsigned Shift = 14;
inline constexpr std::size_t Bytes = std::size_t{1} << Shift;  // 16 KiB
void* Take();                                                  // a chunk of Bytes, from the pool if it has one
void Give(void* P);  // a chunk back to the pool (freed once the pool holds enough)
}  // namespace chunks

// Bytes by logical offset. A run is stored whole within one chunk (a run longer than a chunk gets
// a block of its own spanning several logical chunks), so At(Off) gives the whole run.
class TByteArena {
 public:
  TByteArena() = default;
  TByteArena(const TByteArena&) = delete;
  TByteArena& operator=(const TByteArena&) = delete;
  TByteArena(TByteArena&& O) noexcept;
  TByteArena& operator=(TByteArena&& O) noexcept;
  ~TByteArena() { Free(); }

  uint8_t* At(uint64_t Off) { return FSlots[Off >> chunks::Shift] + (Off & (chunks::Bytes - 1)); }
  const uint8_t* At(uint64_t Off) const { return FSlots[Off >> chunks::Shift] + (Off & (chunks::Bytes - 1)); }
  uint64_t Size() const { return FSize; }  // the logical end
  std::size_t Capacity() const { return FHeld; }
  // Stores N bytes as one run; answers its offset.
  uint64_t Append(const uint8_t* P, std::size_t N) {
    uint64_t Off = FSize;
    uint8_t* D;
    if (N && FSize + N <= FEnd) {  // room left in the last block
      FSize += N;
      D = At(Off);
    } else {
      D = Room(N, Off);
    }
    if (N) std::memcpy(D, P, N);
    return Off;
  }
  // Room for a run of at most N bytes (N > 0) written in place: Commit then stores its first M
  // bytes as a run, at Off. Nothing else may be stored in between; a run not committed is dropped.
  uint8_t* Reserve(std::size_t N, uint64_t& Off) {
    uint8_t* P;
    if (FSize + N <= FEnd) {
      Off = FSize;
      P = At(Off);
    } else {
      P = Room(N, Off);
      FSize = Off;
    }
    return P;
  }
  void Commit(std::size_t M) { FSize += M; }
  // Drops everything; then NullRun zero bytes stand at offset 0.
  void Reset(std::size_t NullRun);
  void Free();

 private:
  uint8_t* Room(std::size_t N, uint64_t& Off);
  std::vector<uint8_t*> FSlots;  // by logical chunk
  struct TBlock {
    uint8_t* P;
    std::size_t Bytes;
    bool Pooled;
  };
  std::vector<TBlock> FBlocks;  // what to give back
  uint64_t FSize = 0;
  uint64_t FEnd = 0;  // the logical end of the room in the last block
  std::size_t FHeld = 0;
};

// A growable array of plain values in chunks: values never move between chunks, so growing copies
// at most the last chunk. The last chunk starts small and doubles until it is whole, so an array
// wastes little room at its end.
template <class T>
class TChunkedArray {
  static_assert(std::is_trivially_copyable_v<T> && (chunks::Bytes % sizeof(T)) == 0 &&
                (sizeof(T) & (sizeof(T) - 1)) == 0);
  static constexpr std::size_t PerChunk = chunks::Bytes / sizeof(T);
  static constexpr std::size_t FirstRoom = PerChunk / 64 ? PerChunk / 64 : 1;  // a short array's room
  static constexpr std::size_t NextRoom = PerChunk / 8 ? PerChunk / 8 : 1;     // each later chunk's start
  static constexpr std::size_t WholeAfter = 16;

 public:
  TChunkedArray() = default;
  TChunkedArray(const TChunkedArray&) = delete;
  TChunkedArray& operator=(const TChunkedArray&) = delete;
  TChunkedArray(TChunkedArray&& O) noexcept : FChunks(std::move(O.FChunks)), FN(O.FN), FLastRoom(O.FLastRoom) {
    O.FChunks.clear();
    O.FN = O.FLastRoom = 0;
  }
  TChunkedArray& operator=(TChunkedArray&& O) noexcept {
    if (this != &O) {
      Free();
      FChunks = std::move(O.FChunks);
      FN = O.FN, FLastRoom = O.FLastRoom;
      O.FChunks.clear();
      O.FN = O.FLastRoom = 0;
    }
    return *this;
  }
  ~TChunkedArray() { Free(); }

  std::size_t size() const { return FN; }
  std::size_t capacity() const { return FChunks.empty() ? 0 : (FChunks.size() - 1) * PerChunk + FLastRoom; }
  T& operator[](std::size_t I) { return FChunks[I / PerChunk][I % PerChunk]; }
  const T& operator[](std::size_t I) const { return FChunks[I / PerChunk][I % PerChunk]; }
  void push_back(T V) {
    if (FN == capacity()) Grow();
    (*this)[FN++] = V;
  }
  void Free() {
    for (std::size_t I = 0; I < FChunks.size(); ++I) {
      if (I + 1 == FChunks.size() && FLastRoom < PerChunk) std::free(FChunks[I]);
      else chunks::Give(FChunks[I]);
    }
    FChunks.clear();
    FN = 0;
    FLastRoom = 0;
  }

 private:
  void Grow() {
    if (FChunks.empty() || FLastRoom == PerChunk) {
      // A new last chunk, small at first; whole at once in a long array, where the room left
      // unused is a small part of the whole and doubling would copy it.
      std::size_t Room = FChunks.empty() ? FirstRoom : FChunks.size() >= WholeAfter ? PerChunk : NextRoom;
      FChunks.push_back(New(Room));
      FLastRoom = Room;
      return;
    }
    // The last chunk doubles; once whole it is a chunk of the pool.
    std::size_t Room = FLastRoom * 2;
    T* P = New(Room);
    std::memcpy(P, FChunks.back(), (FN - (FChunks.size() - 1) * PerChunk) * sizeof(T));
    std::free(FChunks.back());
    FChunks.back() = P;
    FLastRoom = Room;
  }
  static T* New(std::size_t Room) {
    if (Room == PerChunk) return static_cast<T*>(chunks::Take());
    auto* P = static_cast<T*>(std::malloc(Room * sizeof(T)));
    if (!P) throw std::bad_alloc();
    return P;
  }
  std::vector<T*> FChunks;
  std::size_t FN = 0;
  std::size_t FLastRoom = 0;  // the last chunk's room; every other chunk is whole
};

}  // namespace fmx
