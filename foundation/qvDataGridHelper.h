// The data grid's selected rows: a list of bookmarks of its data set, kept in the data set's
// order so that finding a record is a binary search.
#pragma once

#include "platform/data/DB.h"

namespace qv {

using fmx::String;

class TqvBookmarkList {
 public:
  // DataSet answers the data set the bookmarks belong to (nil while there is none).
  explicit TqvBookmarkList(std::function<fmx::TDataSet*()> DataSet) : FDataSet(std::move(DataSet)) {}

  int GetCount() const { return static_cast<int>(FList.size()); }
  int Count() const { return GetCount(); }
  // Raises EListError for an index outside 0..Count-1.
  const fmx::TBookmark& GetItem(int Index) const;
  const fmx::TBookmark& operator[](int Index) const { return GetItem(Index); }

  // Whether the data set's current record is selected; setting it adds or removes it.
  bool CurrentRowSelected() const;
  void SetCurrentRowSelected(bool Value);
  // Selects or deselects the record of Bookmark; answers whether the list changed.
  bool SetSelected(const fmx::TBookmark& Bookmark, bool Value);
  // The place of Bookmark: True with its index when it is in the list, else False with the
  // index where it would go.
  bool Find(const fmx::TBookmark& Bookmark, int& Index) const;
  int IndexOf(const fmx::TBookmark& Bookmark) const;
  void Clear();
  // Removes the selected records from the data set (the current record is kept where possible).
  void Delete();
  // Drops bookmarks of records that no longer exist and re-sorts the rest in the data set's
  // present order; answers whether anything was dropped.
  bool Refresh();

  // Called after every change of the list.
  std::function<void()> OnChange;

 private:
  fmx::TDataSet* DataSet() const;
  int Compare(const fmx::TBookmark& A, const fmx::TBookmark& B) const;
  void Changed();

  std::function<fmx::TDataSet*()> FDataSet;
  std::vector<fmx::TBookmark> FList;
};

}  // namespace qv
