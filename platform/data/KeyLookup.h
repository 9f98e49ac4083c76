// TKeyLookup: the records of a store by the values of some of its columns, so that a search for
// a key finds its records in O(1) instead of reading every record. A hash table of groups: each
// group holds the records whose key hashes alike, in ascending order of identity. The table only
// narrows the search: a caller compares each record it offers with the key.
//
// TKeyLookups: the lookups a data set keeps, each for a list of columns and a way of comparing
// texts, following every change of the store as its watcher.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/data/RecordStore.h"

namespace fmx {

class TKeyLookup {
 public:
  TKeyLookup(const TRecordStore& Store, std::vector<std::size_t> Columns, bool CaseInsensitive);

  const std::vector<std::size_t>& Columns() const { return FColumns; }
  bool CaseInsensitive() const { return FCaseInsensitive; }
  // Whether the lookup still answers for the store: its columns kept their kinds and no stored
  // value is one a hash cannot stand for (see TRecordStore::Hash).
  bool Usable() const { return Current() && FWild == 0; }
  // Whether the columns kept the kinds the lookup was built for.
  bool Current() const { return !FStale && FStamp == FStore.LayoutStamp(); }

  void Add(TRecId Id);
  void Remove(TRecId Id);  // as it is stored now, before it changes
  void Clear();

  // The hash of a key of one value per column: false when the key has none (another kind).
  static bool HashKey(const TRecordStore& Store, const std::vector<std::size_t>& Columns, bool CaseInsensitive,
                      const std::vector<TDataValue>& Key, uint64_t& H);
  // Calls Fn(Id) for the records whose key hashes to H, in ascending order, until Fn answers true.
  template <class F>
  void ForEachCandidate(uint64_t H, F&& Fn) const {
    const TSlot* S = Find(TagOf(H));
    if (!S) return;
    if (!(S->Ref & ListBit)) {
      Fn(static_cast<TRecId>(S->Ref));
      return;
    }
    for (uint32_t Id : FLists[S->Ref & ~ListBit])
      if (Fn(static_cast<TRecId>(Id))) return;
  }
  // Room for Count records without growing on the way.
  void Reserve(std::size_t Count);
  std::size_t MemoryBytes() const;

 private:
  // A group's slot: eight bytes, so that the table of a million records takes 16 MiB. Keys whose
  // hashes share their upper half share a group.
  struct TSlot {
    uint32_t Tag = 0;  // the hash's upper half (never 0); 0: empty
    uint32_t Ref = 0;  // the one record of a group of one, or ListBit | its list's index in FLists
  };
  static constexpr uint32_t ListBit = 0x80000000u;  // (records of higher identities are not kept)
  static uint32_t TagOf(uint64_t H) {
    const auto T = static_cast<uint32_t>(H >> 32);
    return T ? T : 1;
  }
  bool HashOf(TRecId Id, uint64_t& H) const;
  const TSlot* Find(uint32_t Tag) const;
  std::size_t SlotOf(uint32_t Tag) const { return static_cast<std::size_t>(Tag >> FShift); }
  void Rehash(std::size_t Size);
  void Grow() { Rehash(FSlots.empty() ? 64 : FSlots.size() * 2); }
  void EraseSlot(std::size_t I);  // moves the slots after it back (linear probing)
  uint32_t NewList();

  const TRecordStore& FStore;
  std::vector<std::size_t> FColumns;
  bool FCaseInsensitive;
  uint64_t FStamp;
  bool FStale = false;
  int64_t FWild = 0;  // records whose key no hash stands for
  std::vector<TSlot> FSlots;
  unsigned FShift = 32;
  std::size_t FUsed = 0;
  std::vector<std::vector<uint32_t>> FLists;
  std::vector<uint32_t> FFreeLists;
};

class TKeyLookups final : public TRecordStore::TWatcher {
 public:
  explicit TKeyLookups(TRecordStore& Store) : FStore(Store) {}
  TKeyLookups(const TKeyLookups&) = delete;
  TKeyLookups& operator=(const TKeyLookups&) = delete;
  ~TKeyLookups() { Drop(); }

  // The lookup on Columns, or nullptr (one built for kinds the columns no longer hold goes).
  TKeyLookup* Find(const std::vector<std::size_t>& Columns, bool CaseInsensitive);
  // A new lookup on Columns over the Count records Each offers (Each(Add) calls Add(Id) for each
  // live record); the oldest one goes when there are many.
  template <class E>
  TKeyLookup* Build(const std::vector<std::size_t>& Columns, bool CaseInsensitive, std::size_t Count, E&& Each) {
    if (FLookups.size() >= MaxLookups) FLookups.erase(FLookups.begin());
    auto L = std::make_unique<TKeyLookup>(FStore, Columns, CaseInsensitive);
    L->Reserve(Count);
    Each([&](TRecId Id) { L->Add(Id); });
    FLookups.push_back(std::move(L));
    FStore.SetWatcher(this);
    return FLookups.back().get();
  }
  // Notes a search on Columns that no lookup served: how many there were since the lookups went,
  // this one included (the caller builds the lookup once enough searches would pay for it).
  int NoteSearch(const std::vector<std::size_t>& Columns, bool CaseInsensitive);
  // Every lookup goes (the data set closes, or its storage is made anew).
  void Drop();
  std::size_t MemoryBytes() const;

  void Stored(TRecId Id) override;
  void Leaving(TRecId Id) override;
  void Cleared() override;

 private:
  static constexpr std::size_t MaxLookups = 4;
  TRecordStore& FStore;
  std::vector<std::unique_ptr<TKeyLookup>> FLookups;
  struct TSearched {
    std::vector<std::size_t> Columns;
    bool CaseInsensitive;
    int Count;
  };
  std::vector<TSearched> FSearched;  // searches no lookup served, by columns
};

}  // namespace fmx
