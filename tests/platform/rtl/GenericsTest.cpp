// Generic collections: list operations and their index errors, sorting with comparers (also
// inconsistent or failing ones), owning lists, dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/rtl/Generics.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;

namespace {

// An object that counts its destructions.
struct TCounted : TObject {
  // The counter is held by pointer so that several objects can bump one int owned by the test;
  // that int must outlive every TCounted pointing at it.
  explicit TCounted(int* ACounter, int AValue = 0) : Counter(ACounter), Value(AValue) {}
  // Each destruction adds one to the shared counter, so a test reads how many objects a list freed
  // by comparing the counter with the count it expects.
  ~TCounted() override { ++*Counter; }
  int* Counter;
  int Value;
};

// A comparer class as the system writes them: created with Create and handed to Sort.
struct TDescending : TComparer<int> {
  // The number of TDescending objects alive, raised in the constructor and lowered in the
  // destructor, so a test can see whether Sort released the comparer it was given.
  static int Alive;
  TDescending() { ++Alive; }
  ~TDescending() override { --Alive; }
  // A positive result puts L after R, so larger values sort first: Compare(3, 9) returns 6 and 9
  // goes before 3.
  int Compare(const int& L, const int& R) override { return R - L; }
};
int TDescending::Alive = 0;

}  // namespace

// The edits are traced in order. Insert at index 4 on a four-item list appends, so an index equal
// to Count is allowed. Delete(1) removes the value 1, giving {0, 2, 3, 4}. Remove(3) returns 2,
// the index the value held before it went, and Remove(42) returns -1 for a value not in the list.
TEST(Generics, ListEditsKeepOrder) {
  TList<int> L;
  L.Add(1);
  L.Add(2);
  L.Add(3);
  L.Insert(0, 0);
  L.Insert(4, 4);
  EXPECT_EQ(L.ToArray(), (std::vector<int>{0, 1, 2, 3, 4}));
  L.Delete(1);
  EXPECT_EQ(L.Remove(3), 2);
  EXPECT_EQ(L.Remove(42), -1);
  EXPECT_EQ(L.ToArray(), (std::vector<int>{0, 2, 4}));
  // Move takes the item at index 0 out and reinserts it at index 2, so {0, 2, 4} becomes {2, 4, 0}
  // rather than swapping two items.
  L.Move(0, 2);
  EXPECT_EQ(L.ToArray(), (std::vector<int>{2, 4, 0}));
  L.Exchange(0, 2);
  EXPECT_EQ(L.ToArray(), (std::vector<int>{0, 4, 2}));
  EXPECT_EQ(L.IndexOf(2), 2);
  EXPECT_TRUE(L.Contains(4));
  EXPECT_EQ(L.First(), 0);
  EXPECT_EQ(L.Last(), 2);
  int Sum = 0;
  // Range-for walks the list in index order: 0 + 4 + 2 gives 6.
  for (int V : L) Sum += V;
  EXPECT_EQ(Sum, 6);
}

TEST(Generics, ABadIndexRaisesArgumentOutOfRange) {
  TList<int> L;
  L.Add(1);
  EXPECT_THROW(L.Items(1), EArgumentOutOfRangeException);
  EXPECT_THROW(L[-1], EArgumentOutOfRangeException);
  EXPECT_THROW(L.Delete(1), EArgumentOutOfRangeException);
  // Insert accepts indexes 0 through Count, so on a one-item list index 2 is one past the allowed
  // end.
  EXPECT_THROW(L.Insert(2, 0), EArgumentOutOfRangeException);
  // Both indexes of Move must name existing items, and index 1 is past the end of a one-item list.
  EXPECT_THROW(L.Move(0, 1), EArgumentOutOfRangeException);
  EXPECT_THROW(L.SetItem(5, 0), EArgumentOutOfRangeException);
  // An empty list has no first item, and asking for one raises the same out-of-range exception as
  // a bad index.
  EXPECT_THROW(TList<int>().First(), EArgumentOutOfRangeException);
  // A bad index of 3 is caught only to check the text of the exception.
  try {
    L.Items(3);
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"Argument out of range");
  }
  // None of the failed calls changed the list: it still holds its one item.
  EXPECT_EQ(L.Count(), 1);
}

TEST(Generics, SortUsesTheDefaultOrAGivenComparer) {
  TList<int> L;
  for (int V : {5, 3, 9, 1, 3}) L.Add(V);
  L.Sort();
  EXPECT_EQ(L.ToArray(), (std::vector<int>{1, 3, 3, 5, 9}));
  // The comparer object is passed straight from Create and not kept by the test, so the list's use
  // of it decides when it is freed.
  L.Sort(Create<TDescending>());
  EXPECT_EQ(L.ToArray(), (std::vector<int>{9, 5, 3, 3, 1}));
  EXPECT_EQ(TDescending::Alive, 0);  // the list held the only reference
  // The key is the remainder modulo 3. For {9, 5, 3, 3, 1} the keys are 0, 2, 0, 0, 1, so 9, 3, 3
  // come first, then 1, then 5, with equal keys left in their earlier order.
  L.Sort(TComparer<int>::Construct([](const int& A, const int& B) { return (A % 3) - (B % 3); }));
  EXPECT_EQ(L.ToArray(), (std::vector<int>{9, 3, 3, 1, 5}));  // stable within equal keys
  int Index;
  TList<int> S;
  for (int V : {1, 3, 5, 7}) S.Add(V);
  // BinarySearch needs a list sorted by the same comparer; 5 is found at index 2 and reported
  // through Index.
  EXPECT_TRUE(S.BinarySearch(5, Index));
  EXPECT_EQ(Index, 2);
  // On a miss Index is set to where the value would be inserted: 4 belongs between 3 and 5, at
  // index 2.
  EXPECT_FALSE(S.BinarySearch(4, Index));
  EXPECT_EQ(Index, 2);
}

TEST(Generics, InconsistentOrFailingComparersNeverLoseItems) {
  std::vector<int> Items(200);
  for (int I = 0; I < 200; ++I) Items[static_cast<std::size_t>(I)] = I;
  // A fixed seed makes the random comparer give the same answers on every run.
  std::mt19937 Rng(7);
  // One comparer always says less, one always says greater, and one answers at random, so no
  // ordering is consistent with them.
  const std::function<int(const int&, const int&)> Bad[] = {
      [](const int&, const int&) { return -1; },
      [](const int&, const int&) { return 1; },
      [&Rng](const int&, const int&) { return static_cast<int>(Rng() % 3) - 1; },
  };
  for (const auto& Fn : Bad) {
    TList<int> L;
    // The result is sorted again and compared with the input, so the test checks only that Sort
    // returned a permutation, never the order it chose.
    L.AddRange(Items);
    L.Sort(TComparer<int>::Construct(Fn));
    std::vector<int> Got = L.ToArray();
    std::sort(Got.begin(), Got.end());
    EXPECT_EQ(Got, Items);
  }
  TList<int> L;
  L.AddRange({3, 1, 2});
  int Calls = 0;
  // The comparer returns 0 on its first call and raises EAbort on its second, so Sort is
  // interrupted part way through.
  EXPECT_THROW(L.Sort(TComparer<int>::Construct([&Calls](const int&, const int&) -> int {
    if (++Calls == 2) throw EAbort(u"stop");
    return 0;
  })),
               EAbort);
  // After the aborted sort the list holds its items in their original order, not a half-sorted
  // one.
  EXPECT_EQ(L.ToArray(), (std::vector<int>{3, 1, 2}));
}

TEST(Generics, ObjectListFreesWhatItOwns) {
  int Freed = 0;
  auto* L = Create<TObjectList<TCounted>>();
  auto* A = new TCounted(&Freed, 1);
  auto* B = new TCounted(&Freed, 2);
  auto* C = new TCounted(&Freed, 3);
  L->Add(A);
  L->Add(B);
  L->Add(C);
  // The list owns its items, so deleting A frees it.
  L->Delete(0);
  EXPECT_EQ(Freed, 1);
  // After the delete, index 0 already holds B.
  L->SetItem(0, B);  // put back in its own place: kept, not freed
  EXPECT_EQ(Freed, 1);
  EXPECT_EQ(L->Items(0)->Value, 2);
  EXPECT_EQ(L->Extract(B), B);  // taken out, not freed
  EXPECT_EQ(Freed, 1);
  // After B is extracted, C is the only item left, at index 0.
  EXPECT_EQ(L->IndexOf(C), 0);
  L->Free();  // frees C
  EXPECT_EQ(Freed, 2);
  // Extract handed ownership of B back to the test, so the test frees it.
  B->Free();
  EXPECT_EQ(Freed, 3);

  // Constructed with false, the list owns nothing, so Clear leaves D alone; D lives on the stack
  // and must not be freed through the list.
  TObjectList<TCounted> NotOwning(false);
  TCounted D(&Freed);
  NotOwning.Add(&D);
  NotOwning.Clear();
  EXPECT_EQ(Freed, 3);
}

TEST(Generics, ListNotifiesAddsAndRemovals) {
  TList<String> L;
  std::vector<String> Log;
  // The handler receives the sender, the item and the action. Any action other than add or remove,
  // such as the extract below, is logged with "x".
  L.OnNotify = [&Log](TObject*, const String& Item, TListNotification Action) {
    Log.push_back((Action == TListNotification::cnAdded     ? u"+"
                   : Action == TListNotification::cnRemoved ? u"-"
                                                            : u"x") +
                  Item);
  };
  L.Add(u"a");
  L.Add(u"b");
  L.Extract(u"a");
  // Replacing index 0, which holds b after a was extracted, logs the removal of b and then the
  // addition of c.
  L.SetItem(0, u"c");
  // Clear reports each item it removes.
  L.Clear();
  EXPECT_EQ(Log, (std::vector<String>{u"+a", u"+b", u"xa", u"-b", u"+c", u"-c"}));
}

TEST(Generics, DictionaryAddsLooksUpAndRemoves) {
  TDictionary<String, int> D;
  D.Add(u"one", 1);
  D.Add(u"two", 2);
  D.Add(u"three", 3);
  EXPECT_EQ(D.Count(), 3);
  EXPECT_EQ(D[u"two"], 2);
  int V = 0;
  EXPECT_TRUE(D.TryGetValue(u"three", V));
  EXPECT_EQ(V, 3);
  EXPECT_FALSE(D.TryGetValue(u"four", V));
  try {
    // Adding a key that is already present raises EListError and leaves the earlier value.
    D.Add(u"one", 9);
    FAIL() << "no exception";
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), u"Duplicates not allowed");
  }
  try {
    // The default key comparison is case-sensitive, so "ONE" is not found and the lookup raises
    // rather than returning a default.
    D.Items(u"ONE");
    FAIL() << "no exception";
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), u"Item not found");
  }
  D.AddOrSetValue(u"one", 11);
  D.Remove(u"one");
  // Removing a key that is not present raises nothing.
  D.Remove(u"missing");
  EXPECT_FALSE(D.ContainsKey(u"one"));
  EXPECT_TRUE(D.ContainsValue(3));
  std::vector<String> Keys;
  for (const auto& P : D) Keys.push_back(P.Key + u"=" + IntToStr(P.Value));
  // The keys are sorted because the test asserts nothing about the order in which the dictionary
  // is walked.
  std::sort(Keys.begin(), Keys.end());
  EXPECT_EQ(Keys, (std::vector<String>{u"three=3", u"two=2"}));

  // With the case-insensitive comparer, "KEY" finds "Key" and "key" counts as a duplicate.
  TDictionary<String, int> NoCase(TIStringComparer::Ordinal());
  NoCase.Add(u"Key", 1);
  EXPECT_TRUE(NoCase.ContainsKey(u"KEY"));
  EXPECT_THROW(NoCase.Add(u"key", 2), EListError);
}

TEST(Generics, ObjectDictionaryFreesOwnedValues) {
  int Freed = 0;
  {
    // With doOwnsValues the dictionary frees values that it replaces or removes, and those it
    // still holds when it is destroyed.
    TObjectDictionary<int, TCounted*> D({TDictionaryOwnership::doOwnsValues});
    D.Add(1, new TCounted(&Freed));
    D.Add(2, new TCounted(&Freed));
    D.AddOrSetValue(2, new TCounted(&Freed));  // the replaced value is freed
    EXPECT_EQ(Freed, 1);
    // D[2] is the value already stored, and setting an owned value to itself must not free it.
    D.AddOrSetValue(2, D[2]);  // the same value again: kept
    EXPECT_EQ(Freed, 1);
    EXPECT_EQ(D[2]->Value, 0);
    D.Remove(1);
    EXPECT_EQ(Freed, 2);
    // ExtractPair hands the value back without freeing it, so the test frees it itself.
    TPair<int, TCounted*> P = D.ExtractPair(2);
    EXPECT_EQ(Freed, 2);
    P.Value->Free();
    D.Add(3, new TCounted(&Freed));
  }
  // The four frees traced: the replaced value, the value removed with key 1, the extracted value
  // freed by the test, and the value under key 3 freed when the dictionary left scope.
  EXPECT_EQ(Freed, 4);
}
