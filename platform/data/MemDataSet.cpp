// TMemDataSet: records in memory, their physical order, and the visible order that the index
// and the filter give.
#include "platform/data/MemDataSet.h"

#include <algorithm>

#include "platform/data/DbInternal.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS(TMemDataSet, [](auto& C) {
  C.Prop(u"FieldDefs", &TMemDataSet::FieldDefs, nullptr);
  C.Prop(u"IndexDefs", &TMemDataSet::IndexDefs, nullptr);
  C.Prop(u"IndexFieldNames", &TMemDataSet::IndexFieldNames, &TMemDataSet::SetIndexFieldNames);
  C.Prop(u"IndexName", &TMemDataSet::IndexName, &TMemDataSet::SetIndexName);
  C.Prop(u"MasterFields", &TMemDataSet::MasterFields, &TMemDataSet::SetMasterFields);
  C.Prop(u"MasterSource", &TMemDataSet::MasterSource, &TMemDataSet::SetMasterSource);
  C.Prop(u"ReadOnly", &TMemDataSet::ReadOnly, &TMemDataSet::SetReadOnly).Default(false);
})

// The link to the master: each move of the master refreshes the detail records.
class TMasterLink : public TDataLink {
 public:
  explicit TMasterLink(TMemDataSet* ADetail) : FDetail(ADetail) {}

 protected:
  void ActiveChanged() override { FDetail->MasterChanged(); }
  void RecordChanged(TField* Field) override {
    if (Field && Field->FieldKind() != fkData) return;
    if (Field) {
      bool Linked = false;
      for (const String& N : SplitFieldNames(FDetail->FMasterFields))
        Linked = Linked || SameText(N, Field->FieldName());
      if (!Linked) return;
    }
    FDetail->MasterChanged();
  }

 private:
  TMemDataSet* FDetail;
};

TMemDataSet::TMemDataSet(TComponent* AOwner) : TDataSet(AOwner) {
  FIndexDefs.Create(this);
  FIndexDefs->PropName = u"IndexDefs";
  FMasterLink.Create<TMasterLink>(this);
  SetTypedStore(&FStore);
  SetWalkView(&FView);
}

// The link and the index definitions go before the storage declared after them.
TMemDataSet::~TMemDataSet() {
  FMasterLink.Reset();
  FIndexDefs.Reset();
}

void TMemDataSet::BeforeDestruction() {
  FMasterLink->SetDataSource(nullptr);
  TDataSet::BeforeDestruction();
}

// --- master-detail -----------------------------------------------------------------------------
TDataSource* TMemDataSet::MasterSource() const { return FMasterLink->DataSource(); }

void TMemDataSet::SetMasterSource(TDataSource* Value) {
  if (Value == MasterSource()) return;
  if (Value && Value->DataSet() == this) DatabaseError(DBConsts::SCircularDataLink, this);
  FMasterLink->SetDataSource(Value);
  MasterChanged();
}

void TMemDataSet::SetMasterFields(const String& Value) {
  if (Value == FMasterFields) return;
  FMasterFields = Value;
  MasterChanged();
}

bool TMemDataSet::MasterActive() const {
  return FMasterLink->Active() && FMasterLink->DataSet() && !SplitFieldNames(FMasterFields).empty();
}

std::vector<std::pair<std::size_t, TDataValue>> TMemDataSet::MasterValues() const {
  std::vector<std::pair<std::size_t, TDataValue>> R;
  if (!MasterActive()) return R;
  TDataSet* M = FMasterLink->DataSet();
  std::vector<String> MasterNames = SplitFieldNames(FMasterFields);
  std::vector<String> DetailNames = SplitFieldNames(FIndexFieldNames);
  for (std::size_t I = 0; I < MasterNames.size(); ++I) {
    String DetailName = I < DetailNames.size() ? DetailNames[I] : MasterNames[I];
    std::size_t Colon = DetailName.rfind(u':');
    if (Colon != String::npos) DetailName = DetailName.substr(0, Colon);
    DetailName.erase(
        std::remove_if(DetailName.begin(), DetailName.end(), [](Char C) { return C == u'[' || C == u']'; }),
        DetailName.end());
    int Col = FieldDefs()->IndexOf(DetailName);
    if (Col < 0) DatabaseErrorFmt(DBConsts::SFieldNotFound, {DetailName}, this);
    R.emplace_back(static_cast<std::size_t>(Col), M->FieldByName(MasterNames[I])->RawValue());
  }
  return R;
}

void TMemDataSet::DoOnNewRecordDefaults() {
  // A new detail record starts with the master's values in its detail fields.
  std::vector<TField*> Cols = FieldsOfRecord();
  for (const auto& [Col, V] : MasterValues())
    if (Col < Cols.size() && Cols[Col] && !IsNullValue(V)) Cols[Col]->SetRawValue(V);
}

void TMemDataSet::MasterChanged() {
  if (!Active() || IsDestroying()) return;
  CheckBrowseMode();
  RebuildView();
  First();
}

// --- storage -----------------------------------------------------------------------------------
void TMemDataSet::SyncColumns() {
  const auto Count = static_cast<std::size_t>(FieldDefs()->Count());
  FReadSlots.assign(Count * ReadSlots, TDataValue());
  FReadNext.assign(Count, 0);
  // The same definitions as the store's columns (a data set opened again): nothing to change.
  bool Same = Count == FColumns.size();
  for (std::size_t I = 0; Same && I < Count; ++I) {
    const TFieldDef* D = FieldDefs()->Items(static_cast<int>(I));
    Same = D->Name == FColumns[I] && TRecordStore::KindOf(D->DataType) == FKinds[I];
  }
  if (Same) return;
  std::vector<String> Cols;
  std::vector<TRecordStore::TKind> Kinds;
  for (std::size_t I = 0; I < Count; ++I) {
    Cols.push_back(FieldDefs()->Items(static_cast<int>(I))->Name);
    Kinds.push_back(TRecordStore::KindOf(FieldDefs()->Items(static_cast<int>(I))->DataType));
  }
  // Definitions changed since the records were stored: keep the values of columns that stay.
  std::vector<int> From(Cols.size(), -1);
  for (std::size_t I = 0; I < Cols.size(); ++I)
    for (std::size_t J = 0; J < FColumns.size(); ++J)
      if (SameText(Cols[I], FColumns[J])) From[I] = static_cast<int>(J);
  TRecordStore Old = std::move(FStore);
  FStore = TRecordStore();
  FStore.SetColumns(Kinds);
  for (std::size_t R = 0; R < Old.Count(); ++R) {
    std::vector<TDataValue> V(Cols.size());
    bool Live = FPhys.Contains(static_cast<TRecordSequence::TId>(R));
    if (Live)
      for (std::size_t I = 0; I < Cols.size(); ++I)
        if (From[I] >= 0) Old.Get(static_cast<TRecId>(R), static_cast<std::size_t>(From[I]), V[I]);
    TRecId Id = FStore.Add(V);
    if (!Live) FStore.Release(Id);
  }
  FColumns = std::move(Cols);
  FKinds = std::move(Kinds);
}

void TMemDataSet::InternalOpen() {
  FLookups.Drop();
  SyncColumns();
  FIndexKeys = ResolveIndex(FIndexName, FIndexFieldNames);
  RebuildView();
}

void TMemDataSet::CreateDataSet() {
  CheckInactive();
  if (FieldDefs()->Count() == 0) InitFieldDefsFromFields();
  ClearStorage();
  Open();
}

void TMemDataSet::ClearStorage() {
  FLookups.Drop();
  // The columns stay, of the kinds their definitions give (a column that took values of another
  // kind starts afresh): opening again with the same definitions keeps the store as it is.
  FStore.SetColumns(FKinds);
  FPhys.Clear();
  FView.Clear();
  FAutoIncSeed = 0;
}

TRecId TMemDataSet::AddFetchedRecord(const std::vector<TDataValue>& Values) { return JoinFetched(FStore.Add(Values)); }

void TMemDataSet::EmptyDataSet() {
  CheckActive();
  CheckBrowseMode();
  FStore.Clear();
  FPhys.Clear();
  FView.Clear();
  ResyncAt(-1, false);
}

TRecId TMemDataSet::InternalViewRecord(int Pos) const {
  const bool Step = FView.Follows(Pos);
  TRecordSequence::TId Id = FView.At(Pos);
  // Records in the order they are stored need nothing fetched ahead, and a jump (a search's
  // find) needs only its own record.
  if (FView.Ascending() || !Step) return Id;
  // A walk through an order reaches records all over the store: the records a few steps ahead
  // are fetched into the cache now, their offsets a few steps before that.
  FStore.PrefetchOffset(FView.Ahead(8));
  FStore.PrefetchRun(FView.Ahead(4));
  return Id;
}

bool TMemDataSet::InternalViewNext(TRecId Id, TRecId& Next) const {
  if (Id < 0 || Id >= RecordLimit()) return false;
  TRecordSequence::TId Step;
  if (FView.StepFrom(static_cast<TRecordSequence::TId>(Id), Step) && Step != TRecordSequence::NoId) {
    Next = Step;  // records in stored order: nothing to fetch ahead
    return true;
  }
  int P = FView.PosOf(static_cast<TRecordSequence::TId>(Id));
  if (P < 0) return false;
  // Past the records held, a descendant that reads on demand reads more.
  if (P + 1 >= FView.Size() && InternalViewCountUpTo(P + 2) <= P + 1) Next = -1;
  else Next = TMemDataSet::InternalViewRecord(P + 1);
  return true;
}

int TMemDataSet::InternalViewPos(TRecId Id) const {
  if (Id < 0 || Id >= RecordLimit()) return -1;
  return FView.PosOf(static_cast<TRecordSequence::TId>(Id));
}

const TDataValue& TMemDataSet::InternalGetValue(TRecId Id, int FieldNo) const {
  static const TDataValue NullValue;
  if (Id < 0 || Id >= RecordLimit() || FieldNo < 1 || FieldNo > static_cast<int>(FStore.ColumnCount()))
    return NullValue;
  std::size_t Col = static_cast<std::size_t>(FieldNo - 1);
  TDataValue& Slot = FReadSlots[Col * ReadSlots + (FReadNext[Col]++ % ReadSlots)];
  FStore.Get(Id, Col, Slot);
  return Slot;
}

TRecId TMemDataSet::InternalPost(const TRecordBuffer& Buf, bool Inserting) {
  // The buffer's values are stored as they are; a copy is made only to fill them out.
  std::vector<TDataValue> Own;
  const std::vector<TDataValue>* Row = &Buf.Edit;
  auto Copy = [&] {
    if (Row == &Own) return;
    Own = Buf.Edit;
    Own.resize(FColumns.size());
    Row = &Own;
  };
  if (Buf.Edit.size() != FColumns.size()) Copy();
  for (std::size_t I = 0; I < FColumns.size(); ++I) {
    if (FieldDefs()->Items(static_cast<int>(I))->DataType != ftAutoInc) continue;
    if (IsNullValue((*Row)[I]) && Inserting) {
      Copy();
      Own[I] = ++FAutoIncSeed;
    } else if ((*Row)[I].index() == 2) {
      FAutoIncSeed = std::max(FAutoIncSeed, std::get<int64_t>((*Row)[I]));
    }
  }
  const std::vector<TDataValue>& Values = *Row;
  const bool Plain = FIndexKeys.empty() && !FilterActive() && !MasterActive();  // view = physical order
  if (!Inserting) {
    TRecId Id = Buf.Id;
    if (Plain) {
      FStore.Set(Id, Values);
      return Id;
    }
    // The record leaves its place in the view and takes the one its new values give.
    std::vector<TDataValue> Old = FStore.Row(Id);
    FStore.Set(Id, Values);
    bool Visible;
    try {
      Visible = RecordVisible(Id);
    } catch (...) {
      FStore.Set(Id, Old);
      throw;
    }
    int P = InternalViewPos(Id);
    if (P >= 0) FView.Erase(P);
    if (Visible) PlaceInView(Id);
    return Id;
  }
  TRecId Id = FStore.Add(Values);
  auto Tid = static_cast<TRecordSequence::TId>(Id);
  // Physical place: before the record the new one was inserted before, or at the end.
  int PhysPos = Buf.InsertBefore >= 0 ? FPhys.PosOf(static_cast<TRecordSequence::TId>(Buf.InsertBefore)) : -1;
  if (PhysPos < 0) PhysPos = FPhys.Size();
  FPhys.Insert(PhysPos, Tid);
  if (Plain) {
    int P = Buf.InsertBefore >= 0 ? InternalViewPos(Buf.InsertBefore) : -1;
    FView.Insert(P >= 0 ? P : FView.Size(), Tid);
    return Id;
  }
  bool Visible;
  try {
    Visible = RecordVisible(Id);
  } catch (...) {
    FPhys.Erase(PhysPos);
    FStore.Release(Id);  // the identity stays used, as a deleted record
    throw;
  }
  if (Visible) PlaceInView(Id);
  return Id;
}

void TMemDataSet::InternalDelete(TRecId Id) {
  auto Tid = static_cast<TRecordSequence::TId>(Id);
  if (Id < 0 || Id >= RecordLimit() || !FPhys.Contains(Tid)) return;
  FStore.Release(Id);
  int P = FPhys.PosOf(Tid);
  if (P >= 0) FPhys.Erase(P);
  P = FView.PosOf(Tid);
  if (P >= 0) FView.Erase(P);
}

bool TMemDataSet::ViewLess(TRecId A, TRecId B) const {
  if (A == B) return false;
  for (const TIndexKey& K : FIndexKeys) {
    int C = FStore.Compare(A, B, static_cast<std::size_t>(K.Column), K.CaseInsensitive);
    if (C != 0) return K.Descending ? C > 0 : C < 0;
  }
  return FPhys.PosOf(static_cast<TRecordSequence::TId>(A)) < FPhys.PosOf(static_cast<TRecordSequence::TId>(B));
}

void TMemDataSet::PlaceInView(TRecId Id) {
  auto Tid = static_cast<TRecordSequence::TId>(Id);
  // Appending in order is the common case: no search.
  if (FView.Empty() || ViewLess(FView.At(FView.Size() - 1), Id)) {
    FView.Insert(FView.Size(), Tid);
    return;
  }
  FView.Insert(FView.LowerBound([&](TRecordSequence::TId Other) { return ViewLess(Other, Id); }, FetchAhead()), Tid);
}

bool TMemDataSet::RecordVisible(TRecId Id) {
  if (MasterActive()) {
    if (FMasterLink->DataSet()->IsEmpty()) return false;
    for (const auto& [Col, V] : MasterValues())
      if (IsNullValue(V) || FStore.CompareTo(Id, Col, V, false) != 0) return false;
  }
  return !FilterActive() || RecordPassesFilter(Id);
}

void TMemDataSet::SortView(std::vector<TRecordSequence::TId>& View) const {
  // Sorts entries that carry the physical position, so that equal keys keep their physical
  // order. For a text first key each entry carries the eight characters that follow the prefix all
  // keys share (upper-cased when the key ignores case): most comparisons end on those; the rest
  // compare the stored texts.
  struct TEntry {
    uint64_t Head[2];  // text keys: the characters after the shared prefix, first one highest
    uint32_t Len;      // text keys: the length; UINT32_MAX for null
    uint32_t Phys;
  };
  const TIndexKey First = FIndexKeys.front();
  const std::size_t Col = static_cast<std::size_t>(First.Column);
  const bool TextKey = FStore.ColumnKind(Col) == TRecordStore::TKind::Text;
  const bool Upper = First.CaseInsensitive;
  std::vector<TEntry> E(View.size());
  std::size_t Shared = 0;  // the length of the prefix all keys share
  if (TextKey) {
    String Ref;
    bool HaveRef = false;
    for (std::size_t I = 0; I < View.size(); ++I) {
      TEntry& En = E[I];
      En.Phys = static_cast<uint32_t>(I);
      En.Head[0] = En.Head[1] = 0;
      if (!HaveRef) {
        Ref.clear();
        if (!FStore.AppendText(View[I], Col, Ref)) {
          En.Len = UINT32_MAX;
          continue;
        }
        if (Upper)
          for (Char& C : Ref) C = dbi::UpperChar(C);
        HaveRef = true;
        Shared = Ref.size();
        En.Len = static_cast<uint32_t>(Ref.size());
        continue;
      }
      long Len = FStore.CommonPrefix(View[I], Col, Ref.data(), Shared, Upper, Shared);
      En.Len = Len < 0 ? UINT32_MAX : static_cast<uint32_t>(Len);
    }
    Char Buf[8];
    for (std::size_t I = 0; I < View.size(); ++I) {
      TEntry& En = E[I];
      if (En.Len == UINT32_MAX) continue;
      long N = FStore.TextSlice(View[I], Col, Shared, 8, Upper, Buf);
      for (long K = 0; K < N; ++K) En.Head[K / 4] |= static_cast<uint64_t>(Buf[K]) << (48 - 16 * (K % 4));
    }
  } else {
    for (std::size_t I = 0; I < View.size(); ++I) E[I] = TEntry{{0, 0}, 0, static_cast<uint32_t>(I)};
  }
  auto CompareFirst = [&](const TEntry& A, const TEntry& B) {
    if (!TextKey) return FStore.Compare(View[A.Phys], View[B.Phys], Col, Upper);
    if (A.Len == UINT32_MAX || B.Len == UINT32_MAX) return A.Len == B.Len ? 0 : (A.Len == UINT32_MAX ? -1 : 1);
    if (A.Head[0] != B.Head[0]) return A.Head[0] < B.Head[0] ? -1 : 1;
    if (A.Head[1] != B.Head[1]) return A.Head[1] < B.Head[1] ? -1 : 1;
    // Equal heads: keys that end within them are equal up to the shorter one.
    if (A.Len <= Shared + 8 && B.Len <= Shared + 8) return A.Len == B.Len ? 0 : (A.Len < B.Len ? -1 : 1);
    return FStore.Compare(View[A.Phys], View[B.Phys], Col, Upper);
  };
  auto Compare = [&](const TEntry& A, const TEntry& B) {
    int C = CompareFirst(A, B);
    if (C != 0) return First.Descending ? C > 0 : C < 0;
    for (std::size_t K = 1; K < FIndexKeys.size(); ++K) {
      const TIndexKey& X = FIndexKeys[K];
      C = FStore.Compare(View[A.Phys], View[B.Phys], static_cast<std::size_t>(X.Column), X.CaseInsensitive);
      if (C != 0) return X.Descending ? C > 0 : C < 0;
    }
    return A.Phys < B.Phys;
  };
  std::sort(E.begin(), E.end(), Compare);
  std::vector<TRecordSequence::TId> Sorted(E.size());
  for (std::size_t I = 0; I < E.size(); ++I) Sorted[I] = View[E[I].Phys];
  View = std::move(Sorted);
}

void TMemDataSet::RebuildView() {
  BeforeRebuildView();
  std::vector<TRecordSequence::TId> View;
  View.reserve(static_cast<std::size_t>(FPhys.Size()));
  bool Filtering = FilterActive();
  // A detail data set shows the records that match the master's current values.
  std::vector<std::pair<std::size_t, TDataValue>> Master = MasterValues();
  bool NoMasterRecord = MasterActive() && FMasterLink->DataSet()->IsEmpty();
  if (!NoMasterRecord)
    FPhys.ForEach([&](TRecordSequence::TId Id) {
      for (const auto& [Col, V] : Master)
        if (IsNullValue(V) || FStore.CompareTo(Id, Col, V, false) != 0) return;
      if (!Filtering || RecordPassesFilter(Id)) View.push_back(Id);
    });
  if (!FIndexKeys.empty()) SortView(View);
  FView.Assign(View);
}

// --- indexes -----------------------------------------------------------------------------------
std::vector<TMemDataSet::TIndexKey> TMemDataSet::ResolveIndex(const String& IndexName,
                                                              const String& IndexFieldNames) const {
  std::vector<TIndexKey> Keys;
  auto ColumnOf = [this](String Name) {
    Name.erase(std::remove_if(Name.begin(), Name.end(), [](Char C) { return C == u'[' || C == u']'; }), Name.end());
    Name = Trim(Name);
    int I = FieldDefs()->IndexOf(Name);
    if (I < 0) DatabaseErrorFmt(DBConsts::SFieldNotFound, {Name}, this);
    return I;
  };
  if (!IndexFieldNames.empty()) {
    for (String Part : SplitFieldNames(IndexFieldNames)) {
      TIndexKey K{0, false, false};
      std::size_t Colon = Part.rfind(u':');
      if (Colon != String::npos && Part.find(u']', Colon) == String::npos) {
        String Flags = UpperCase(Part.substr(Colon + 1));
        Part = Part.substr(0, Colon);
        K.Descending = Flags.find(u'D') != String::npos;
        K.CaseInsensitive = Flags.find(u'N') != String::npos;
      }
      K.Column = ColumnOf(Part);
      Keys.push_back(K);
    }
  } else if (!IndexName.empty()) {
    TIndexDef* D = FIndexDefs->Find(IndexName);
    std::vector<String> Desc = SplitFieldNames(D->DescFields());
    std::vector<String> CaseIns = SplitFieldNames(D->CaseInsFields());
    auto Listed = [](const std::vector<String>& L, const String& N) {
      return std::any_of(L.begin(), L.end(), [&](const String& X) { return SameText(X, N); });
    };
    for (const String& Name : SplitFieldNames(D->Fields())) {
      TIndexKey K{ColumnOf(Name), false, false};
      K.Descending = Listed(Desc, Name) || (D->Options().Contains(ixDescending) && Desc.empty());
      K.CaseInsensitive = Listed(CaseIns, Name) || (D->Options().Contains(ixCaseInsensitive) && CaseIns.empty());
      Keys.push_back(K);
    }
  }
  return Keys;
}

void TMemDataSet::SwitchIndex(const String& IndexName, const String& IndexFieldNames) {
  if (!Active()) {
    FIndexName = IndexName;
    FIndexFieldNames = IndexFieldNames;
    return;
  }
  CheckBrowseMode();
  std::vector<TIndexKey> Keys = ResolveIndex(IndexName, IndexFieldNames);
  FIndexName = IndexName;
  FIndexFieldNames = IndexFieldNames;
  FIndexKeys = std::move(Keys);
  RebuildView();
  // The current record stays current, in its slot of the window.
  Resync(false, false);
}

void TMemDataSet::SetIndexName(const String& Value) {
  if (Value == FIndexName && FIndexFieldNames.empty()) return;
  SwitchIndex(Value, String());
}

void TMemDataSet::SetIndexFieldNames(const String& Value) {
  if (Value == FIndexFieldNames && FIndexName.empty()) return;
  SwitchIndex(String(), Value);
}

}  // namespace fmx

namespace fmx {

// --- searching -------------------------------------------------------------------------------
int TMemDataSet::InternalLocate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  std::vector<TField*> Fields = GetFieldList(KeyFields);
  if (!Fields.empty()) {
    int Pos;
    if (Options.Contains(loPartialKey) && !FIndexKeys.empty() &&
        LocatePrefixOnOrder(KeyFields, KeyValues, Options, Pos))
      return Pos;
    // The lookup answers in O(1) once built. Building it reads every record, as a scan does: it
    // comes with the second search the order cannot serve, and where the order's binary search
    // serves, once about as many searches went by as the build costs binary searches.
    const bool Ordered = OrderServes(Fields, Options);
    Pos = LocateByLookup(Fields, KeyValues, Options, Ordered ? std::max(2, FPhys.Size() / 32) : 2);
    if (Pos == NoAnswer && Ordered) Pos = LocateOnOrder(Fields, KeyValues, Options);
    if (Pos != NoAnswer) return Pos;
  }
  return TDataSet::InternalLocate(KeyFields, KeyValues, Options);
}

bool TMemDataSet::OrderServes(const std::vector<TField*>& Fields, TLocateOptions Options) const {
  // A binary search needs keys that are the order's leading fields, compared as the order
  // compares them: no partial keys, and texts ignoring case exactly when the order does.
  if (FIndexKeys.empty() || Options.Contains(loPartialKey) || Fields.size() > FIndexKeys.size()) return false;
  const bool CaseIns = Options.Contains(loCaseInsensitive);
  for (std::size_t I = 0; I < Fields.size(); ++I) {
    TField* F = Fields[I];
    const bool Text = dbi::IsStringType(F->DataType()) || dbi::IsTextBlobType(F->DataType());
    if (F->FieldNo() != FIndexKeys[I].Column + 1 || (Text && FIndexKeys[I].CaseInsensitive != CaseIns) ||
        (dbi::IsBlobType(F->DataType()) && !Text))
      return false;
  }
  return true;
}

int TMemDataSet::LocateOnOrder(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options) {
  if (!OrderServes(Fields, Options)) return NoAnswer;
  std::vector<TDataValue> Keys(Fields.size());
  std::vector<bool> Text(Fields.size());
  for (std::size_t I = 0; I < Fields.size(); ++I)
    Text[I] = dbi::IsStringType(Fields[I]->DataType()) || dbi::IsTextBlobType(Fields[I]->DataType());
  for (std::size_t I = 0; I < Fields.size(); ++I) {
    Variant Key = dbi::LocateKeyAt(KeyValues, Fields.size(), I);
    if (Key.IsNull() || Key.IsEmpty()) Keys[I] = TDataValue();
    else if (Text[I]) Keys[I] = Key.AsString();
    else Keys[I] = dbi::KeyForField(Fields[I], Key);
  }
  // -1, 0, 1: the record against the keys, in the order's direction.
  auto Compare = [&](TRecordSequence::TId Id) {
    for (std::size_t I = 0; I < Keys.size(); ++I) {
      const TIndexKey& K = FIndexKeys[I];
      int C = FStore.CompareTo(Id, static_cast<std::size_t>(K.Column), Keys[I], K.CaseInsensitive);
      if (C != 0) return K.Descending ? -C : C;
    }
    return 0;
  };
  int Pos = FView.LowerBound([&](TRecordSequence::TId Id) { return Compare(Id) < 0; }, FetchAhead());
  if (Pos >= FView.Size() || Compare(FView.At(Pos)) != 0) return -1;
  return Pos;
}

int TMemDataSet::LocateByLookup(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options,
                                int BuildAfter) {
  // Whole keys on data fields whose columns hold their own kind; a partial key on a text asks
  // for a scan.
  bool AnyText = false;
  std::vector<std::size_t> Cols(Fields.size());
  for (std::size_t I = 0; I < Fields.size(); ++I) {
    TField* F = Fields[I];
    if (F->FieldNo() <= 0 || F->FieldNo() > static_cast<int>(FStore.ColumnCount())) return NoAnswer;
    Cols[I] = static_cast<std::size_t>(F->FieldNo() - 1);
    const TRecordStore::TKind K = FStore.ColumnKind(Cols[I]);
    const bool Text = dbi::IsStringType(F->DataType()) || dbi::IsTextBlobType(F->DataType());
    if (Text != (K == TRecordStore::TKind::Text) || K == TRecordStore::TKind::Any) return NoAnswer;
    AnyText = AnyText || Text;
  }
  if (AnyText && Options.Contains(loPartialKey)) return NoAnswer;
  const std::vector<dbi::TKeyMatcher> Matchers = dbi::KeyMatchers(Fields, KeyValues, Options);
  std::vector<TDataValue> Key(Fields.size());
  for (std::size_t I = 0; I < Fields.size(); ++I) {
    const dbi::TKeyMatcher& M = Matchers[I];
    if (M.KeyNull) continue;
    Key[I] = M.Text ? TDataValue(M.KeyText) : M.KeyValue;
  }
  // Case matters only to texts: one lookup serves numbers either way.
  const bool CaseIns = AnyText && Options.Contains(loCaseInsensitive);
  uint64_t H;
  if (!TKeyLookup::HashKey(FStore, Cols, CaseIns, Key, H)) return NoAnswer;  // a key of another kind
  TKeyLookup* L = FLookups.Find(Cols, CaseIns);
  if (!L && FLookups.NoteSearch(Cols, CaseIns) < BuildAfter) return NoAnswer;  // the order or a scan serves
  if (!L)
    L = FLookups.Build(Cols, CaseIns, static_cast<std::size_t>(FPhys.Size()),
                       [&](auto&& Add) { FPhys.ForEach([&](TRecordSequence::TId Id) { Add(Id); }); });
  if (!L->Usable()) return NoAnswer;  // a stored value no hash stands for (kind Any): kept for later
  auto Matches = [&](TRecId Id) {
    for (const dbi::TKeyMatcher& M : Matchers)
      if (!M.Matches(InternalGetValue(Id, M.Field->FieldNo()))) return false;
    return true;
  };
  // The first visible record among those the lookup offers: in a view in stored order, the one
  // of least identity; else the one of least position.
  auto Probe = [&] {
    int Best = -1;
    L->ForEachCandidate(H, [&](TRecId Id) {
      const auto Tid = static_cast<TRecordSequence::TId>(Id);
      if (FView.Ascending()) {
        if (!FView.Contains(Tid) || !Matches(Id)) return false;
        Best = FView.PosOf(Tid);
        return true;
      }
      const int P = FView.PosOf(Tid);
      if (P >= 0 && (Best < 0 || P < Best) && Matches(Id)) Best = P;
      return false;
    });
    return Best;
  };
  int Pos = Probe();
  // A descendant that reads its records on demand reads on, in growing steps, each step's
  // records reaching the lookup as they are stored: one pass at most over what is left.
  for (int Have = FView.Size(); Pos < 0;) {
    const int Want = Have + std::max(Have, 1024);
    if (InternalViewCountUpTo(Want) <= Have && FView.Size() <= Have) break;
    Have = FView.Size();
    if (!L->Usable()) return NoAnswer;  // a record read held a value of another kind
    Pos = Probe();
  }
  return Pos;
}

std::size_t TMemDataSet::StorageBytes() const {
  return FStore.MemoryBytes() + FPhys.MemoryBytes() + FView.MemoryBytes() + FLookups.MemoryBytes();
}

}  // namespace fmx
