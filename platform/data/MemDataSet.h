// TMemDataSet: a data set that keeps its records in memory, with index definitions, orders by
// IndexName or IndexFieldNames, filters, and field definitions made in code or read from a form
// file. The records survive Close and Open; CreateDataSet starts empty, EmptyDataSet clears.
#pragma once

#include "platform/data/DB.h"
#include "platform/data/KeyLookup.h"
#include "platform/data/RecordSequence.h"
#include "platform/data/RecordStore.h"

namespace fmx {

class TMemDataSet : public TDataSet {
  QV_CLASS(TMemDataSet, TDataSet)
  explicit TMemDataSet(TComponent* AOwner);
  ~TMemDataSet() override;

  // Creates the storage from FieldDefs (or from the persistent fields when there are no
  // definitions), empty, and opens the data set.
  void CreateDataSet();
  // Deletes every record.
  void EmptyDataSet();

  TIndexDefs* IndexDefs() const { return FIndexDefs; }
  // The index in use, by name from IndexDefs; setting it clears IndexFieldNames.
  String IndexName() const { return FIndexName; }
  void SetIndexName(const String& Value);
  // The order as a ";" list of fields; a field may end in ":D" (descending), ":N" (ignoring
  // case) or ":A"; names may be written in [brackets]. Setting it clears IndexName.
  String IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const String& Value);
  // Master-detail: with a master source and master fields (";" list), only the records whose
  // detail fields equal the master's current values are visible. The detail fields are the
  // first fields of IndexFieldNames, or else the fields named like the master fields.
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* Value);
  String MasterFields() const { return FMasterFields; }
  void SetMasterFields(const String& Value);
  // Whether the order in use leads with the field (either way, with or without case): then a
  // partial-key Locate of that field is a binary search.
  bool OrderLeadsWith(const String& FieldName) const;
  // Records stored, visible or not.
  int StoredRecordCount() const { return FPhys.Size(); }
  // The stored record at Pos (0 to StoredRecordCount() - 1) of the physical order.
  TRecId StoredRecord(int Pos) const { return static_cast<TRecId>(FPhys.At(Pos)); }
  // Memory the records, their orders and the lookups for Locate take, in bytes.
  std::size_t StorageBytes() const;

 protected:
  void InternalOpen() override;
  void InternalClose() override { FLookups.Drop(); }  // the lookups' memory goes
  int InternalViewCount() const override { return FView.Size(); }
  TRecId InternalViewRecord(int Pos) const override;
  int InternalViewPos(TRecId Id) const override;
  bool InternalViewNext(TRecId Id, TRecId& Next) const override;
  // On fields of the store's own kinds with whole keys: through a lookup on those fields once it
  // is built, kept up to date through every change after it. It is built on the second such
  // search (the first scans: one search after opening reads no further than it must and holds no
  // table); on the leading fields of the order, with options the order shares, the order's binary
  // search serves until the searches would have paid for building it. Else a scan.
  // A partial key on the order's leading text field is a binary search too (LocatePrefixOnOrder).
  int InternalLocate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
  const TDataValue& InternalGetValue(TRecId Id, int FieldNo) const override;
  TRecId InternalPost(const TRecordBuffer& Buf, bool Inserting) override;
  void InternalDelete(TRecId Id) override;
  void InternalRefilter() override { RebuildView(); }
  void InternalRefresh() override { RebuildView(); }
  void BeforeDestruction() override;
  void DoOnNewRecordDefaults() override;

  // Storage for descendants that read their records from elsewhere.
  void ClearStorage();
  // Stores a record at the end of the physical order; it joins the view at once unless the
  // view needs every record first (see ViewNeedsAllRecords), then RebuildView places it.
  TRecId AddFetchedRecord(const std::vector<TDataValue>& Values);
  // The same for a record written straight into the store: Store().BeginNewRow(), its values put
  // column after column, then AddFetchedRow().
  TRecordStore& Store() { return FStore; }
  TRecId AddFetchedRow() { return JoinFetched(FStore.EndRow()); }
  // An order or a master: the view is built over all records at once.
  bool ViewNeedsAllRecords() const { return !FIndexKeys.empty() || (!FMasterFields.empty() && MasterActive()); }
  void RebuildView();
  // Runs before the view is built again (a descendant reads the records it still lacks).
  virtual void BeforeRebuildView() {}
  // Record identities run below StoredIdLimit(); whether record Id is stored (not deleted).
  TRecId StoredIdLimit() const { return static_cast<TRecId>(FStore.Count()); }
  bool IsStored(TRecId Id) const {
    return Id >= 0 && Id < StoredIdLimit() && FPhys.Contains(static_cast<TRecordSequence::TId>(Id));
  }

 private:
  // A stored record joins the physical order and the view.
  TRecId JoinFetched(TRecId Id) {
    FPhys.Insert(FPhys.Size(), static_cast<TRecordSequence::TId>(Id));
    if (!ViewNeedsAllRecords() && (!FilterActive() || RecordPassesFilter(Id)))
      FView.Insert(FView.Size(), static_cast<TRecordSequence::TId>(Id));
    return Id;
  }
  // For a search through the view: the records it may compare soon, fetched into the cache.
  auto FetchAhead() const {
    return [this](TRecordSequence::TId Id, bool Run) {
      if (Run) FStore.PrefetchRun(Id);
      else FStore.PrefetchOffset(Id);
    };
  }
  struct TIndexKey {
    int Column;
    bool Descending;
    bool CaseInsensitive;
  };
  std::vector<TIndexKey> ResolveIndex(const String& IndexName, const String& IndexFieldNames) const;
  void SwitchIndex(const String& IndexName, const String& IndexFieldNames);
  void SyncColumns();
  bool MasterActive() const;
  // The detail columns and the master's current values they must hold.
  std::vector<std::pair<std::size_t, TDataValue>> MasterValues() const;
  void MasterChanged();
  friend class TMasterLink;
  static constexpr int NoAnswer = -2;  // the search cannot be made that way
  // Whether the order's binary search serves a search on Fields with Options.
  bool OrderServes(const std::vector<TField*>& Fields, TLocateOptions Options) const;
  int LocateOnOrder(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options);
  // Through the lookup on Fields, built at the BuildAfter-th search no lookup served.
  int LocateByLookup(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options,
                     int BuildAfter);
  void SortView(std::vector<TRecordSequence::TId>& View) const;
  // A partial-key Locate of one text field that leads the order: the records starting with the
  // key stand together in the order, so a binary search finds the first (where the order tells
  // case apart and the search does not, one more search for each case form of the key met on
  // the way). False when the order cannot answer (the caller scans); else Pos is the view
  // position or -1.
  bool LocatePrefixOnOrder(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options, int& Pos);
  // Whether a stored record belongs in the view (master values and filter).
  bool RecordVisible(TRecId Id);
  // The view's order: the index keys, then the physical order.
  bool ViewLess(TRecId A, TRecId B) const;
  void PlaceInView(TRecId Id);

  TOwned<TIndexDefs> FIndexDefs;
  String FIndexName;
  String FIndexFieldNames;
  String FMasterFields;
  TOwned<TDataLink> FMasterLink;
  std::vector<TIndexKey> FIndexKeys;

  // Storage: records by identity, the physical order, and the visible records in index order.
  // A post, insert or delete moves one record in each order; only a change of the index, the
  // filter or the master rebuilds the view.
  std::vector<String> FColumns;
  std::vector<TRecordStore::TKind> FKinds;
  TRecordStore FStore;
  TKeyLookups FLookups{FStore};  // for Locate on fields outside the order
  // Values read are materialized into a few slots per column, so that a reference handed out
  // stays valid while the next reads of the same column go to other slots.
  static constexpr std::size_t ReadSlots = 16;
  mutable std::vector<TDataValue> FReadSlots;
  mutable std::vector<uint8_t> FReadNext;
  TRecId RecordLimit() const { return static_cast<TRecId>(FStore.Count()); }
  TRecordSequence FPhys;
  TRecordSequence FView;
  int64_t FAutoIncSeed = 0;
};

}  // namespace fmx
