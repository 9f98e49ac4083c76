// TKeyLookup: records by key through a hash table of groups.
#include "platform/data/KeyLookup.h"

#include <algorithm>

namespace fmx {

// Keeps, for each key of one or more store columns, the records whose key hashes alike, so that a
// search touches only those records. A key's hash comes from the store's per-column hashes,
// combined in column order, and its upper half is the tag that picks a slot in an open-addressed
// table with linear probing. A slot names its one record directly, or with ListBit set names a
// sorted list in FLists; freed lists are reused. The store's watcher calls Add after a record is
// stored, Remove before it changes or leaves, and Clear when the store empties; a change of layout
// stamp marks the lookup stale.
TKeyLookup::TKeyLookup(const TRecordStore& Store, std::vector<std::size_t> Columns, bool CaseInsensitive)
    : FStore(Store), FColumns(std::move(Columns)), FCaseInsensitive(CaseInsensitive), FStamp(Store.LayoutStamp()) {}

namespace {
// Folds one more column's hash into the running hash, so that the same values in another column
// order give another hash.
uint64_t Combine(uint64_t H, uint64_t Next) { return (H ^ Next) * 0x9e3779b97f4a7c15ull + (H >> 29); }
}  // namespace

bool TKeyLookup::HashOf(TRecId Id, uint64_t& H) const {
  H = 0;
  for (std::size_t Col : FColumns) {
    uint64_t One;
    if (!FStore.Hash(Id, Col, FCaseInsensitive, One)) return false;
    // With one column the store's hash is used unchanged; HashKey repeats this exactly, so a key
    // and a stored record with equal values reach the same tag.
    H = FColumns.size() == 1 ? One : Combine(H, One);
  }
  return true;
}

bool TKeyLookup::HashKey(const TRecordStore& Store, const std::vector<std::size_t>& Columns, bool CaseInsensitive,
                         const std::vector<TDataValue>& Key, uint64_t& H) {
  // A key must give one value per column, in the columns' order.
  if (Key.size() != Columns.size()) return false;
  H = 0;
  for (std::size_t I = 0; I < Columns.size(); ++I) {
    uint64_t One;
    if (!TRecordStore::HashValue(Key[I], Store.ColumnKind(Columns[I]), CaseInsensitive, One)) return false;
    H = Columns.size() == 1 ? One : Combine(H, One);
  }
  return true;
}

const TKeyLookup::TSlot* TKeyLookup::Find(uint32_t Tag) const {
  // The loop below ends because Add keeps the table at most half full, so an empty slot always
  // stops the probe.
  if (FSlots.empty()) return nullptr;
  const std::size_t Mask = FSlots.size() - 1;
  for (std::size_t I = SlotOf(Tag);; I = (I + 1) & Mask) {
    const TSlot& S = FSlots[I];
    if (S.Tag == Tag) return &S;
    if (S.Tag == 0) return nullptr;
  }
}

void TKeyLookup::Rehash(std::size_t Size) {
  std::vector<TSlot> Old = std::move(FSlots);
  FSlots.assign(Size, TSlot());
  // Size is always a power of two, so the shift keeps the tag's top log2(Size) bits: 64 slots give
  // a shift of 26 and homes 0 to 63.
  FShift = 32 - static_cast<unsigned>(__builtin_ctzll(Size));
  const std::size_t Mask = Size - 1;
  for (const TSlot& S : Old) {
    if (S.Tag == 0) continue;
    std::size_t I = SlotOf(S.Tag);
    while (FSlots[I].Tag != 0) I = (I + 1) & Mask;
    FSlots[I] = S;
  }
}

void TKeyLookup::Reserve(std::size_t Count) {
  // Two slots per record: for Count 100 the size doubles from 64 to 256, the first power of two
  // not below 200.
  std::size_t Size = FSlots.empty() ? 64 : FSlots.size();
  while (Size < Count * 2) Size *= 2;
  if (Size > FSlots.size()) Rehash(Size);
}

uint32_t TKeyLookup::NewList() {
  if (!FFreeLists.empty()) {
    uint32_t I = FFreeLists.back();
    FFreeLists.pop_back();
    return I;
  }
  FLists.emplace_back();
  return static_cast<uint32_t>(FLists.size() - 1);
}

void TKeyLookup::Add(TRecId Id) {
  if (FStale) return;
  // A list reference sets ListBit, so identities at or above it cannot be held.
  if (FStamp != FStore.LayoutStamp() || static_cast<uint64_t>(Id) >= ListBit) {
    FStale = true;  // a column changed its kind (the hashes no longer hold), or too many records
    return;
  }
  uint64_t H;
  if (!HashOf(Id, H)) {
    // Such a record makes Usable false until Remove takes it back out.
    ++FWild;
    return;
  }
  // Grows before claiming a slot: with 64 slots the 33rd group doubles the table to 128.
  if ((FUsed + 1) * 2 > FSlots.size()) Grow();
  const uint32_t Tag = TagOf(H);
  const auto U = static_cast<uint32_t>(Id);
  const std::size_t Mask = FSlots.size() - 1;
  std::size_t I = SlotOf(Tag);
  while (FSlots[I].Tag != 0 && FSlots[I].Tag != Tag) I = (I + 1) & Mask;
  TSlot& S = FSlots[I];
  if (S.Tag == 0) {
    S.Tag = Tag;
    S.Ref = U;
    ++FUsed;
    return;
  }
  if (!(S.Ref & ListBit)) {
    // A record added twice is kept once.
    if (S.Ref == U) return;
    const uint32_t L = NewList();
    FLists[L] = S.Ref < U ? std::vector<uint32_t>{S.Ref, U} : std::vector<uint32_t>{U, S.Ref};
    S.Ref = ListBit | L;
    return;
  }
  std::vector<uint32_t>& List = FLists[S.Ref & ~ListBit];
  if (List.back() < U) {  // records stored in order: the common case
    List.push_back(U);
    return;
  }
  auto It = std::lower_bound(List.begin(), List.end(), U);
  // Keeps the list ascending and free of duplicates.
  if (It == List.end() || *It != U) List.insert(It, U);
}

void TKeyLookup::Remove(TRecId Id) {
  if (FStale) return;
  if (FStamp != FStore.LayoutStamp()) {
    FStale = true;
    return;
  }
  uint64_t H;
  // The hash must come from the values as stored now; after the record changes it would lead to
  // another slot.
  if (!HashOf(Id, H)) {
    --FWild;
    return;
  }
  if (FSlots.empty()) return;
  const uint32_t Tag = TagOf(H);
  const auto U = static_cast<uint32_t>(Id);
  const std::size_t Mask = FSlots.size() - 1;
  std::size_t I = SlotOf(Tag);
  while (FSlots[I].Tag != Tag) {
    if (FSlots[I].Tag == 0) return;  // a record the lookup never held
    I = (I + 1) & Mask;
  }
  TSlot& S = FSlots[I];
  if (!(S.Ref & ListBit)) {
    if (S.Ref == U) EraseSlot(I);
    return;
  }
  const uint32_t L = S.Ref & ~ListBit;
  std::vector<uint32_t>& List = FLists[L];
  auto It = std::lower_bound(List.begin(), List.end(), U);
  if (It == List.end() || *It != U) return;
  List.erase(It);
  if (List.size() == 1) {  // back to a group of one
    S.Ref = List.front();
    // The emptied list stays in FLists so that other slots' list indices keep their meaning;
    // NewList hands it out again.
    List = std::vector<uint32_t>();
    FFreeLists.push_back(L);
  }
}

void TKeyLookup::EraseSlot(std::size_t I) {
  const std::size_t Mask = FSlots.size() - 1;
  // Each slot after it that its probe passed through I moves back into the gap.
  std::size_t Gap = I;
  for (std::size_t J = (I + 1) & Mask; FSlots[J].Tag != 0; J = (J + 1) & Mask) {
    const std::size_t Home = SlotOf(FSlots[J].Tag);
    // J may fill the gap when its home does not lie cyclically in (Gap, J].
    const bool Between = Gap <= J ? (Home > Gap && Home <= J) : (Home > Gap || Home <= J);
    if (Between) continue;
    FSlots[Gap] = FSlots[J];
    Gap = J;
  }
  FSlots[Gap] = TSlot();
  --FUsed;
}

void TKeyLookup::Clear() {
  FSlots.clear();
  FShift = 32;
  FUsed = 0;
  FLists.clear();
  FFreeLists.clear();
  FWild = 0;
  FStale = false;
  FStamp = FStore.LayoutStamp();
  // A column beyond the store's current columns leaves the lookup stale, so Find drops it.
  for (std::size_t Col : FColumns) FStale = FStale || Col >= FStore.ColumnCount();  // new columns
}

std::size_t TKeyLookup::MemoryBytes() const {
  std::size_t N = FSlots.capacity() * sizeof(TSlot) + FLists.capacity() * sizeof(std::vector<uint32_t>) +
                  FFreeLists.capacity() * sizeof(uint32_t);
  for (const auto& L : FLists) N += L.capacity() * sizeof(uint32_t);
  return N;
}

// --- the lookups of a data set -----------------------------------------------------------------
TKeyLookup* TKeyLookups::Find(const std::vector<std::size_t>& Columns, bool CaseInsensitive) {
  for (std::size_t I = 0; I < FLookups.size(); ++I) {
    TKeyLookup& L = *FLookups[I];
    if (L.Columns() != Columns || L.CaseInsensitive() != CaseInsensitive) continue;
    if (L.Current()) return &L;
    // Only the first lookup on these columns and this case mode is considered.
    FLookups.erase(FLookups.begin() + static_cast<std::ptrdiff_t>(I));  // built for kinds gone by
    return nullptr;
  }
  return nullptr;
}

int TKeyLookups::NoteSearch(const std::vector<std::size_t>& Columns, bool CaseInsensitive) {
  for (TSearched& S : FSearched)
    if (S.Columns == Columns && S.CaseInsensitive == CaseInsensitive) return ++S.Count;
  FSearched.push_back({Columns, CaseInsensitive, 1});
  return 1;
}

void TKeyLookups::Drop() {
  FLookups.clear();
  FSearched.clear();
  // The store stops calling Stored, Leaving and Cleared here.
  FStore.SetWatcher(nullptr);
}

std::size_t TKeyLookups::MemoryBytes() const {
  std::size_t N = 0;
  for (const auto& L : FLookups) N += L->MemoryBytes();
  return N;
}

void TKeyLookups::Stored(TRecId Id) {
  for (const auto& L : FLookups) L->Add(Id);
}

void TKeyLookups::Leaving(TRecId Id) {
  // Called before the record changes, so each lookup still finds it under its old hash.
  for (const auto& L : FLookups) L->Remove(Id);
}

void TKeyLookups::Cleared() {
  for (const auto& L : FLookups) L->Clear();
}

}  // namespace fmx
