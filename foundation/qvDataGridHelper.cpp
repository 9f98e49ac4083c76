/*
 * Keeps the selected rows as a vector of bookmarks held in the data set's order. Find does a
 * binary search over that order. SetSelected inserts or erases at the index Find returns, so the
 * order holds without re-sorting. Delete and Refresh work only while DataSet() answers an active
 * data set. OnChange fires after each call that actually changes the list.
 */
#include "foundation/qvDataGridHelper.h"

#include <algorithm>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

namespace qv {

using namespace fmx;

// Answers nil when there is no data set or it is closed. Compare then falls back to plain bookmark
// order, and Delete and Refresh do nothing.
TDataSet* TqvBookmarkList::DataSet() const {
  TDataSet* D = FDataSet ? FDataSet() : nullptr;
  return D && D->Active() ? D : nullptr;
}

int TqvBookmarkList::Compare(const TBookmark& A, const TBookmark& B) const {
  if (TDataSet* D = DataSet()) return D->CompareBookmarks(A, B);
  // Without an active data set the bookmarks are ordered by their own operator<, which need not
  // match the record order; Refresh re-sorts once the data set is active again.
  return A < B ? -1 : (B < A ? 1 : 0);
}

void TqvBookmarkList::Changed() {
  if (OnChange) OnChange();
}

const TBookmark& TqvBookmarkList::GetItem(int Index) const {
  if (Index < 0 || Index >= GetCount()) throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(Index)}));
  return FList[static_cast<size_t>(Index)];
}

bool TqvBookmarkList::Find(const TBookmark& Bookmark, int& Index) const {
  // Example with the list [a, c, e] and d sought: Mid=1 (c < d) gives Lo=2; Mid=2 (e > d) gives
  // Hi=1; the loop ends with Index=2, so d goes before e.
  int Lo = 0, Hi = GetCount() - 1;
  while (Lo <= Hi) {
    const int Mid = (Lo + Hi) / 2;
    const int C = Compare(FList[static_cast<size_t>(Mid)], Bookmark);
    if (C == 0) {
      Index = Mid;
      return true;
    }
    if (C < 0) Lo = Mid + 1;
    else Hi = Mid - 1;
  }
  Index = Lo;
  return false;
}

int TqvBookmarkList::IndexOf(const TBookmark& Bookmark) const {
  int I = 0;
  return Find(Bookmark, I) ? I : -1;
}

bool TqvBookmarkList::SetSelected(const TBookmark& Bookmark, bool Value) {
  // An empty bookmark is never stored, and passing one changes nothing.
  if (Bookmark.empty()) return false;
  int I = 0;
  const bool Found = Find(Bookmark, I);
  // The row is already in the asked state, so nothing changes and OnChange does not fire.
  if (Found == Value) return false;
  if (Value) FList.insert(FList.begin() + I, Bookmark);
  else FList.erase(FList.begin() + I);
  Changed();
  return true;
}

bool TqvBookmarkList::CurrentRowSelected() const {
  TDataSet* D = DataSet();
  // An empty data set has no current record to bookmark.
  if (!D || D->IsEmpty()) return false;
  int I = 0;
  return Find(D->GetBookmark(), I);
}

void TqvBookmarkList::SetCurrentRowSelected(bool Value) {
  TDataSet* D = DataSet();
  if (!D || D->IsEmpty()) return;
  SetSelected(D->GetBookmark(), Value);
}

void TqvBookmarkList::Clear() {
  if (FList.empty()) return;
  FList.clear();
  Changed();
}

void TqvBookmarkList::Delete() {
  TDataSet* D = DataSet();
  if (!D) return;
  // Bound controls are not updated for each deleted record; the scope guard re-enables them even
  // when a delete throws.
  D->DisableControls();
  try {
    TScopeExit Enable([D] { D->EnableControls(); });
    // From the last to the first, so that no deletion moves a record still to be deleted.
    for (auto It = FList.rbegin(); It != FList.rend(); ++It) {
      // Skips marks whose records no longer exist.
      if (!D->BookmarkValid(*It)) continue;
      D->GotoBookmark(*It);
      D->Delete();
    }
  } catch (...) {
    // The marks of the records deleted before the failure go; the others stay.
    Refresh();
    throw;
  }
  FList.clear();
  Changed();
}

bool TqvBookmarkList::Refresh() {
  TDataSet* D = DataSet();
  if (!D) return false;
  const size_t Before = FList.size();
  // Drops the marks of vanished records, then restores the data set's order.
  std::erase_if(FList, [D](const TBookmark& B) { return !D->BookmarkValid(B); });
  std::stable_sort(FList.begin(), FList.end(),
                   [this](const TBookmark& A, const TBookmark& B) { return Compare(A, B) < 0; });
  // Only drops count, so a re-sort that just reorders does not fire OnChange.
  const bool Dropped = FList.size() != Before;
  if (Dropped) Changed();
  return Dropped;
}

}  // namespace qv
