// The two kinds of bind source that the link tests run against: a bind source over an
// in-memory data set, and an object bind source over a list adapter. Both hold the same
// records with the members Name (text), Age (integer), Code (read-only text) and Friend (text).
#pragma once

#include <memory>

#include "BindTestControls.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/data/MemDataSet.h"

namespace bindtest {

struct TBackend {
  virtual ~TBackend() = default;
  virtual TBaseLinkingBindSource* Source() = 0;
  // The value the scope holds for a member of a record (the posted value, or the current
  // record's value while it is being edited).
  virtual String Stored(int Record, const String& Member) = 0;
  virtual void Goto(int Record) = 0;
  virtual int Current() = 0;
  virtual void Close() = 0;
  virtual void Open() = 0;
  bool Editing() { return Source()->GetEditing(); }
};

// Ann 30 A1 B2, Bob 41 B2 C3, Cid 25 C3 A1.
std::unique_ptr<TBackend> MakeDataSetBackend(TComponent* Owner);
std::unique_ptr<TBackend> MakeObjectBackend(TComponent* Owner);

}  // namespace bindtest
