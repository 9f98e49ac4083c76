// A scope during which another buffered record of a data link's window is the one the fields read.
#pragma once

#include "platform/data/DbLinks.h"

namespace fmx {

// Makes the record at Slot of the link's window the one the fields read for the length of a scope
// (to read or paint that record), and puts the link's active record back however the scope ends,
// so that an error raised meanwhile leaves the data set's current record where it was. Over an
// inactive link it changes nothing.
class [[nodiscard]] TActiveRecordGuard {
 public:
  TActiveRecordGuard(TDataLink* Link, int Slot) : FLink(Link), FSaved(Link->ActiveRecord()) {
    FLink->SetActiveRecord(Slot);
  }
  ~TActiveRecordGuard() { FLink->SetActiveRecord(FSaved); }
  TActiveRecordGuard(const TActiveRecordGuard&) = delete;
  TActiveRecordGuard& operator=(const TActiveRecordGuard&) = delete;

 private:
  TDataLink* FLink;
  int FSaved;
};

}  // namespace fmx
