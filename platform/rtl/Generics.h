// Generic collections: TList<T> (indexed, sortable with a comparer), TObjectList<T> (frees what
// it owns), TDictionary<K, V> and TObjectDictionary<K, V>, with the comparer interfaces.
#pragma once

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/Object.h"

namespace fmx {

// ---------------------------------------------------------------------------------------------
// Comparers
template <class T>
class IComparer : public virtual IInterface {
 public:
  // Negative, zero or positive as Left sorts before, with or after Right.
  virtual int Compare(const T& Left, const T& Right) = 0;
};

// Equals and GetHashCode must agree, with equal values giving equal hashes, or a dictionary using
// this comparer misses keys.
template <class T>
class IEqualityComparer : public virtual IInterface {
 public:
  virtual bool Equals(const T& Left, const T& Right) = 0;
  virtual std::size_t GetHashCode(const T& Value) = 0;
};

// Base of comparer classes: derive and implement Compare; hand a new instance to Sort, which
// holds the only reference and frees it afterwards.
template <class T>
class TComparer : public TInterfacedObject, public IComparer<T> {
 public:
  // Default orders by operator<, and Construct wraps a function. Both answer a new
  // reference-counted object held by the IPtr.
  static IPtr<IComparer<T>> Default();
  static IPtr<IComparer<T>> Construct(std::function<int(const T&, const T&)> Fn);
};

namespace GenericsDetail {
template <class T>
class TDefaultComparer final : public TComparer<T> {
 public:
  // Only operator< is needed: two values are equal when neither sorts before the other.
  int Compare(const T& L, const T& R) override { return L < R ? -1 : (R < L ? 1 : 0); }
};
template <class T>
class TFnComparer final : public TComparer<T> {
 public:
  explicit TFnComparer(std::function<int(const T&, const T&)> Fn) : FFn(std::move(Fn)) {}
  int Compare(const T& L, const T& R) override { return FFn(L, R); }

 private:
  std::function<int(const T&, const T&)> FFn;
};
}  // namespace GenericsDetail

template <class T>
IPtr<IComparer<T>> TComparer<T>::Default() {
  return IPtr<IComparer<T>>(new GenericsDetail::TDefaultComparer<T>());
}

template <class T>
IPtr<IComparer<T>> TComparer<T>::Construct(std::function<int(const T&, const T&)> Fn) {
  return IPtr<IComparer<T>>(new GenericsDetail::TFnComparer<T>(std::move(Fn)));
}

template <class T>
class TEqualityComparer : public TInterfacedObject, public IEqualityComparer<T> {
 public:
  static IPtr<IEqualityComparer<T>> Construct(std::function<bool(const T&, const T&)> Eq,
                                              std::function<std::size_t(const T&)> Hash);
};

template <class T>
IPtr<IEqualityComparer<T>> TEqualityComparer<T>::Construct(std::function<bool(const T&, const T&)> Eq,
                                                           std::function<std::size_t(const T&)> Hash) {
  // The using declaration keeps TObject's own Equals visible beside the comparer's overload.
  class TFn final : public TEqualityComparer<T> {
   public:
    TFn(std::function<bool(const T&, const T&)> E, std::function<std::size_t(const T&)> H)
        : FEq(std::move(E)), FHash(std::move(H)) {}
    using TObject::Equals;
    bool Equals(const T& L, const T& R) override { return FEq(L, R); }
    std::size_t GetHashCode(const T& V) override { return FHash(V); }

   private:
    std::function<bool(const T&, const T&)> FEq;
    std::function<std::size_t(const T&)> FHash;
  };
  return IPtr<IEqualityComparer<T>>(new TFn(std::move(Eq), std::move(Hash)));
}

// Strings ignoring ASCII case (the keys of name tables).
struct TIStringComparer {
  static IPtr<IEqualityComparer<String>> Ordinal();
};

// ---------------------------------------------------------------------------------------------
enum class TListNotification { cnAdded, cnRemoved, cnExtracted };

[[noreturn]] void RaiseListArgumentOutOfRange();

template <class T>
class TList : public TObject {
 public:
  using TNotifyHandler = std::function<void(TObject* Sender, const T& Item, TListNotification Action)>;
  TList() = default;
  explicit TList(IPtr<IComparer<T>> AComparer) : FComparer(std::move(AComparer)) {}
  // Clearing the vector sends no notices, so a plain TList frees nothing; TObjectList clears in
  // its own destructor for that.
  ~TList() override { FItems.clear(); }

  int Count() const { return static_cast<int>(FItems.size()); }
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  // Negative capacities count as 0. reserve never shrinks the storage.
  void SetCapacity(int Value) { FItems.reserve(static_cast<std::size_t>(std::max(Value, 0))); }
  bool IsEmpty() const { return FItems.empty(); }

  const T& Items(int Index) const { return FItems[Check(Index)]; }
  const T& operator[](int Index) const { return FItems[Check(Index)]; }
  // Putting the item back in its own place changes nothing (an owning list keeps it).
  void SetItem(int Index, const T& Value) {
    std::size_t I = Check(Index);
    // An equal value returns before any notice, so an owning list does not free the object it
    // keeps.
    if (Equal(FItems[I], Value)) return;
    T Old = FItems[I];
    FItems[I] = Value;
    Notify(Old, TListNotification::cnRemoved);
    Notify(Value, TListNotification::cnAdded);
  }
  const T& First() const { return Items(0); }
  const T& Last() const { return Items(Count() - 1); }

  int Add(const T& Value) {
    FItems.push_back(Value);
    Notify(Value, TListNotification::cnAdded);
    return Count() - 1;
  }
  void AddRange(const std::vector<T>& Values) {
    for (const T& V : Values) Add(V);
  }
  void Insert(int Index, const T& Value) {
    // Index may equal Count, which appends at the end.
    if (Index < 0 || Index > Count()) RaiseListArgumentOutOfRange();
    FItems.insert(FItems.begin() + Index, Value);
    Notify(Value, TListNotification::cnAdded);
  }
  void Delete(int Index) {
    std::size_t I = Check(Index);
    // The item is out of the list before its removal notice, so a handler sees the list without
    // it.
    T Old = FItems[I];
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(I));
    Notify(Old, TListNotification::cnRemoved);
  }
  void DeleteRange(int Index, int ACount) {
    if (Index < 0 || ACount < 0 || Index + ACount > Count()) RaiseListArgumentOutOfRange();
    // Deleting at the same index ACount times removes the range front to back, one notice each.
    // For example, (1, 2) on [a, b, c, d] leaves [a, d].
    for (int I = 0; I < ACount; ++I) Delete(Index);
  }
  // Removes the first equal item; answers its former index or -1.
  int Remove(const T& Value) {
    int I = IndexOf(Value);
    if (I >= 0) Delete(I);
    return I;
  }
  // Takes the item out without the removal notice (owning lists do not free it).
  T Extract(const T& Value) {
    int I = IndexOf(Value);
    // A missing item gives a default T, which is null for pointers, and sends no notice.
    if (I < 0) return T();
    T Item = FItems[static_cast<std::size_t>(I)];
    FItems.erase(FItems.begin() + I);
    Notify(Item, TListNotification::cnExtracted);
    return Item;
  }
  void Clear() {
    // Items leave from the back, each with its own removal notice.
    while (!FItems.empty()) {
      T Old = FItems.back();
      FItems.pop_back();
      Notify(Old, TListNotification::cnRemoved);
    }
  }
  // Exchange and Move only reorder, so they send no notices.
  void Exchange(int Index1, int Index2) { std::swap(FItems[Check(Index1)], FItems[Check(Index2)]); }
  void Move(int CurIndex, int NewIndex) {
    std::size_t From = Check(CurIndex), To = Check(NewIndex);
    if (From == To) return;
    // Erasing and then inserting at To puts the item at index To of the final list: moving index 0
    // to 2 in [a, b, c] gives [b, c, a].
    T Item = std::move(FItems[From]);
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(From));
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(To), std::move(Item));
  }
  int IndexOf(const T& Value) const {
    for (std::size_t I = 0; I < FItems.size(); ++I)
      if (Equal(FItems[I], Value)) return static_cast<int>(I);
    return -1;
  }
  int LastIndexOf(const T& Value) const {
    for (std::size_t I = FItems.size(); I > 0; --I)
      if (Equal(FItems[I - 1], Value)) return static_cast<int>(I - 1);
    return -1;
  }
  bool Contains(const T& Value) const { return IndexOf(Value) >= 0; }
  void Reverse() { std::reverse(FItems.begin(), FItems.end()); }

  // A stable merge sort: any comparer, even one that contradicts itself, leaves every item in
  // the list exactly once; an exception from the comparer leaves the list unchanged.
  void Sort() { Sort(FComparer ? FComparer : TComparer<T>::Default()); }
  void Sort(const IPtr<IComparer<T>>& AComparer) {
    IPtr<IComparer<T>> Keep = AComparer;  // the comparer lives through the sort
    if (!Keep || FItems.size() < 2) return;
    // The sort works on copies, so a throwing comparer leaves FItems as it was; only the final
    // swap changes the list.
    std::vector<T> A = FItems, B(FItems.size());
    const std::size_t N = A.size();
    // This is a bottom-up merge: runs of Width are merged in pairs and the width doubles. [3, 1,
    // 2] becomes [1, 3, 2] at width 1 and [1, 2, 3] at width 2.
    for (std::size_t Width = 1; Width < N; Width *= 2) {
      for (std::size_t Lo = 0; Lo < N; Lo += 2 * Width) {
        std::size_t Mid = std::min(Lo + Width, N), Hi = std::min(Lo + 2 * Width, N);
        // The right item goes first only when strictly smaller, so equal items keep their order.
        // Each pass copies every item exactly once, whatever Compare answers.
        std::size_t I = Lo, J = Mid, K = Lo;
        while (I < Mid && J < Hi) B[K++] = Keep->Compare(A[J], A[I]) < 0 ? A[J++] : A[I++];
        while (I < Mid) B[K++] = A[I++];
        while (J < Hi) B[K++] = A[J++];
      }
      A.swap(B);
    }
    FItems.swap(A);
  }
  // Binary search in a sorted list: true when found; Index is the item's or the insertion place.
  bool BinarySearch(const T& Item, int& Index) const {
    return BinarySearch(Item, Index, FComparer ? FComparer : TComparer<T>::Default());
  }
  bool BinarySearch(const T& Item, int& Index, const IPtr<IComparer<T>>& AComparer) const {
    int Lo = 0, Hi = Count() - 1;
    bool Found = false;
    // An equal item moves Hi left, so the search ends at the first of equal items. Finding 2 in
    // [1, 2, 2, 3] gives Index 1, and 4 gives Index 4 with false.
    while (Lo <= Hi) {
      int Mid = Lo + (Hi - Lo) / 2;
      int C = AComparer->Compare(FItems[static_cast<std::size_t>(Mid)], Item);
      if (C < 0) {
        Lo = Mid + 1;
      } else {
        Hi = Mid - 1;
        if (C == 0) Found = true;
      }
    }
    Index = Lo;
    return Found;
  }

  std::vector<T> ToArray() const { return FItems; }
  const std::vector<T>& List() const { return FItems; }
  typename std::vector<T>::const_iterator begin() const { return FItems.begin(); }
  typename std::vector<T>::const_iterator end() const { return FItems.end(); }

  TNotifyHandler OnNotify;

 protected:
  // Every added, removed or extracted item passes through Notify, which descendants override.
  virtual void Notify(const T& Item, TListNotification Action) {
    if (OnNotify) OnNotify(this, Item, Action);
  }
  std::size_t Check(int Index) const {
    if (Index < 0 || Index >= Count()) RaiseListArgumentOutOfRange();
    return static_cast<std::size_t>(Index);
  }
  // For types without operator== every comparison is false, so IndexOf, Remove and Extract find
  // nothing and SetItem always replaces.
  static bool Equal(const T& A, const T& B) {
    if constexpr (requires { A == B; }) return A == B;
    else return false;
  }
  std::vector<T> FItems;
  IPtr<IComparer<T>> FComparer;
};

// A list of objects that frees the objects it removes while OwnsObjects is set.
template <class T>
class TObjectList : public TList<T*> {
  static_assert(std::is_base_of_v<TObject, T>, "TObjectList holds TObject descendants");

 public:
  explicit TObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  TObjectList(IPtr<IComparer<T*>> AComparer, bool AOwnsObjects = true)
      : TList<T*>(std::move(AComparer)), FOwnsObjects(AOwnsObjects) {}
  // Clear must run here: during the base destructor this override no longer applies, so nothing
  // would be freed.
  ~TObjectList() override { this->Clear(); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

 protected:
  void Notify(T* const& Item, TListNotification Action) override {
    // The handler hears of the item before it is freed. Extracted items, and items of a non-owning
    // list, are never freed.
    TList<T*>::Notify(Item, Action);
    if (FOwnsObjects && Action == TListNotification::cnRemoved && Item) static_cast<TObject*>(Item)->Free();
  }

 private:
  bool FOwnsObjects;
};

// ---------------------------------------------------------------------------------------------
template <class K, class V>
struct TPair {
  K Key;
  V Value;
};

[[noreturn]] void RaiseDictionaryDuplicate();
[[noreturn]] void RaiseDictionaryKeyNotFound();

// A hash table from keys to values. Enumeration gives TPair<K, V> in the order of adding (a
// removal moves the last pair into the gap).
template <class K, class V>
class TDictionary : public TObject {
 public:
  // Without a comparer, keys hash with std::hash and compare with ==.
  TDictionary() : FIndex(0, THash{nullptr}, TEq{nullptr}) {}
  explicit TDictionary(IPtr<IEqualityComparer<K>> AComparer)
      : FComparer(std::move(AComparer)), FIndex(0, THash{FComparer.Get()}, TEq{FComparer.Get()}) {}
  ~TDictionary() override { FPairs.clear(); }

  int Count() const { return static_cast<int>(FPairs.size()); }
  // Raises EListError "Duplicates not allowed" when the key is there already.
  void Add(const K& Key, const V& Value) {
    if (FIndex.count(Key)) RaiseDictionaryDuplicate();
    // FPairs.size() before the push is exactly the new pair's position.
    FIndex.emplace(Key, FPairs.size());
    FPairs.push_back({Key, Value});
    KeyNotify(Key, TListNotification::cnAdded);
    ValueNotify(Value, TListNotification::cnAdded);
  }
  void AddOrSetValue(const K& Key, const V& Value) {
    auto It = FIndex.find(Key);
    if (It == FIndex.end()) {
      Add(Key, Value);
      return;
    }
    SetValueAt(It->second, Value);
  }
  // Raises EListError "Item not found" for a missing key.
  const V& Items(const K& Key) const {
    auto It = FIndex.find(Key);
    if (It == FIndex.end()) RaiseDictionaryKeyNotFound();
    return FPairs[It->second].Value;
  }
  const V& operator[](const K& Key) const { return Items(Key); }
  void SetItem(const K& Key, const V& Value) {
    auto It = FIndex.find(Key);
    if (It == FIndex.end()) RaiseDictionaryKeyNotFound();
    SetValueAt(It->second, Value);
  }
  bool TryGetValue(const K& Key, V& Value) const {
    auto It = FIndex.find(Key);
    if (It == FIndex.end()) return false;
    Value = FPairs[It->second].Value;
    return true;
  }
  bool ContainsKey(const K& Key) const { return FIndex.count(Key) != 0; }
  // A linear scan using V's ==.
  bool ContainsValue(const V& Value) const {
    for (const auto& P : FPairs)
      if (P.Value == Value) return true;
    return false;
  }
  void Remove(const K& Key) { Take(Key, TListNotification::cnRemoved); }
  // Takes the pair out without freeing owned keys or values.
  TPair<K, V> ExtractPair(const K& Key) { return Take(Key, TListNotification::cnExtracted); }
  void Clear() {
    std::vector<TPair<K, V>> Old;
    // The pairs are swapped out before any notice, so handlers see an empty dictionary while owned
    // objects are freed.
    Old.swap(FPairs);
    FIndex.clear();
    for (const auto& P : Old) {
      KeyNotify(P.Key, TListNotification::cnRemoved);
      ValueNotify(P.Value, TListNotification::cnRemoved);
    }
  }
  std::vector<K> Keys() const {
    std::vector<K> R;
    for (const auto& P : FPairs) R.push_back(P.Key);
    return R;
  }
  std::vector<V> Values() const {
    std::vector<V> R;
    for (const auto& P : FPairs) R.push_back(P.Value);
    return R;
  }
  std::vector<TPair<K, V>> ToArray() const { return FPairs; }
  typename std::vector<TPair<K, V>>::const_iterator begin() const { return FPairs.begin(); }
  typename std::vector<TPair<K, V>>::const_iterator end() const { return FPairs.end(); }

 protected:
  virtual void KeyNotify(const K& Key, TListNotification Action) {}
  virtual void ValueNotify(const V& Value, TListNotification Action) {}

 private:
  struct THash {
    IEqualityComparer<K>* C;
    std::size_t operator()(const K& Key) const { return C ? C->GetHashCode(Key) : std::hash<K>()(Key); }
  };
  struct TEq {
    IEqualityComparer<K>* C;
    bool operator()(const K& A, const K& B) const { return C ? C->Equals(A, B) : A == B; }
  };
  // Replaces the value of a pair; the same value again changes nothing (an owning dictionary
  // keeps it).
  void SetValueAt(std::size_t Index, const V& Value) {
    // An equal value returns before any notice, so an owning dictionary does not free the value it
    // keeps.
    if constexpr (requires(const V& A) { A == A; }) {
      if (FPairs[Index].Value == Value) return;
    }
    V Old = FPairs[Index].Value;
    FPairs[Index].Value = Value;
    ValueNotify(Old, TListNotification::cnRemoved);
    ValueNotify(Value, TListNotification::cnAdded);
  }
  TPair<K, V> Take(const K& Key, TListNotification Action) {
    auto It = FIndex.find(Key);
    // A missing key gives a default pair and sends no notice.
    if (It == FIndex.end()) return TPair<K, V>{K(), V()};
    std::size_t I = It->second;
    FIndex.erase(It);
    TPair<K, V> P = std::move(FPairs[I]);
    // The last pair fills the gap and its index entry is updated, so removing b from a, b, c
    // leaves a, c with no shifting.
    if (I + 1 != FPairs.size()) {
      FPairs[I] = std::move(FPairs.back());
      FIndex[FPairs[I].Key] = I;
    }
    FPairs.pop_back();
    KeyNotify(P.Key, Action);
    ValueNotify(P.Value, Action);
    return P;
  }

  IPtr<IEqualityComparer<K>> FComparer;
  std::vector<TPair<K, V>> FPairs;
  std::unordered_map<K, std::size_t, THash, TEq> FIndex;
};

enum class TDictionaryOwnership { doOwnsKeys, doOwnsValues };
using TDictionaryOwnerships = TSet<TDictionaryOwnership, 8>;

// A dictionary that frees the object keys and/or values it removes.
template <class K, class V>
class TObjectDictionary : public TDictionary<K, V> {
 public:
  explicit TObjectDictionary(TDictionaryOwnerships AOwnerships) : FOwnerships(AOwnerships) {}
  TObjectDictionary(TDictionaryOwnerships AOwnerships, IPtr<IEqualityComparer<K>> AComparer)
      : TDictionary<K, V>(std::move(AComparer)), FOwnerships(AOwnerships) {}
  // Clear runs here, while the overrides still apply, so owned keys and values are freed.
  ~TObjectDictionary() override { this->Clear(); }

 protected:
  void KeyNotify(const K& Key, TListNotification Action) override {
    // Only pointers to TObject descendants are freed, and only on removal, never on extraction;
    // for other types this does nothing.
    if constexpr (std::is_pointer_v<K> && std::is_base_of_v<TObject, std::remove_pointer_t<K>>)
      if (Action == TListNotification::cnRemoved && FOwnerships.Contains(TDictionaryOwnership::doOwnsKeys))
        FreeObject(Key);
  }
  void ValueNotify(const V& Value, TListNotification Action) override {
    if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>)
      if (Action == TListNotification::cnRemoved && FOwnerships.Contains(TDictionaryOwnership::doOwnsValues))
        FreeObject(Value);
  }

 private:
  TDictionaryOwnerships FOwnerships;
};

}  // namespace fmx
