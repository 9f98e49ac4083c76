// TRecordWindow: the record buffers of a data set's window, a ring that grows and shrinks at both
// ends. Slots are kept when a record leaves the window, so moving the window a record on reuses
// the slot (and its value vectors' room) of the record that left: no allocation per move.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/data/DbTypes.h"
#include "platform/rtl/Guards.h"

namespace fmx {

class TRecordWindow {
 public:
  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  // A slot past the end would wrap round the ring onto another record's buffer.
  TRecordBuffer& operator[](std::size_t I) {
    QV_ASSERT(I < FSize, "a record window slot past the end");
    return FSlots[(FHead + I) & FMask];
  }
  const TRecordBuffer& operator[](std::size_t I) const {
    QV_ASSERT(I < FSize, "a record window slot past the end");
    return FSlots[(FHead + I) & FMask];
  }
  TRecordBuffer& front() { return (*this)[0]; }
  TRecordBuffer& back() { return (*this)[FSize - 1]; }
  const TRecordBuffer& back() const { return (*this)[FSize - 1]; }

  void clear() {
    FHead = 0;
    FSize = 0;
  }
  // A stored record shown at the end, or at the start, of the window.
  [[gnu::always_inline]] void PushBackId(TRecId Id) {
    Grow();
    ++FSize;
    Reset(back(), Id);
  }
  // The same with the window full: the first record leaves it.
  [[gnu::always_inline]] void RollOnId(TRecId Id) {
    QV_ASSERT(FSize > 0, "an empty record window rolled on");
    FHead = (FHead + 1) & FMask;
    Reset(back(), Id);
  }
  void PushFrontId(TRecId Id) {
    Grow();
    FHead = (FHead + FMask) & FMask;
    ++FSize;
    Reset(FSlots[FHead], Id);
  }
  void push_back(TRecordBuffer&& B) {
    Grow();
    ++FSize;
    back() = std::move(B);
  }
  void pop_front() {
    QV_ASSERT(FSize > 0, "a record dropped from an empty window");
    FHead = (FHead + 1) & FMask;
    --FSize;
  }
  void pop_back() {
    QV_ASSERT(FSize > 0, "a record dropped from an empty window");
    --FSize;
  }
  // B placed at Index, the buffers from there on one further.
  void insert(std::size_t Index, TRecordBuffer&& B) {
    QV_ASSERT(Index <= FSize, "a record inserted past the window's end");
    push_back(std::move(B));
    for (std::size_t I = FSize - 1; I > Index; --I) std::swap((*this)[I], (*this)[I - 1]);
  }
  void erase(std::size_t Index) {
    QV_ASSERT(Index < FSize, "a record erased past the window's end");
    for (std::size_t I = Index; I + 1 < FSize; ++I) std::swap((*this)[I], (*this)[I + 1]);
    --FSize;
  }

 private:
  static void Reset(TRecordBuffer& S, TRecId Id) {
    S.Id = Id;
    S.Edit.clear();
    S.Calc.clear();
    S.CalcValid = false;
    S.Flag = TBookmarkFlag::bfCurrent;
    S.InsertBefore = -1;
  }
  void Grow() {
    if (FSize == FSlots.size()) Double();
  }
  // Room for more buffers: the ring doubles, its buffers moved in window order.
  [[gnu::noinline]] void Double() {
    std::vector<TRecordBuffer> Slots(FSlots.empty() ? 4 : FSlots.size() * 2);
    for (std::size_t I = 0; I < FSize; ++I) Slots[I] = std::move((*this)[I]);
    FSlots.swap(Slots);
    FHead = 0;
    FMask = FSlots.size() - 1;
  }

  std::vector<TRecordBuffer> FSlots;  // a power of two of them
  std::size_t FMask = 0;
  std::size_t FHead = 0;
  std::size_t FSize = 0;
};

}  // namespace fmx
