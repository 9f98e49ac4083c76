// TMemDataSet: records in memory, their physical order, and the visible order that the index
// and the filter give.
#include "data/MemDataSet.h"

#include <algorithm>

#include "data/DbInternal.h"
#include "rtl/ClassReg.h"
#include "rtl/SysUtils.h"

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
      for (const String& N : SplitFieldNames(FDetail->FMasterFields)) Linked = Linked || SameText(N, Field->FieldName());
      if (!Linked) return;
    }
    FDetail->MasterChanged();
  }

 private:
  TMemDataSet* FDetail;
};

TMemDataSet::TMemDataSet(TComponent* AOwner) : TDataSet(AOwner) {
  FIndexDefs = Create<TIndexDefs>(this);
  FIndexDefs->PropName = u"IndexDefs";
  FMasterLink = Create<TMasterLink>(this);
}

TMemDataSet::~TMemDataSet() {
  FreeAndNil(FMasterLink);
  FreeAndNil(FIndexDefs);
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
    DetailName.erase(std::remove_if(DetailName.begin(), DetailName.end(), [](Char C) { return C == u'[' || C == u']'; }),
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
  std::vector<String> Cols;
  for (int I = 0; I < FieldDefs()->Count(); ++I) Cols.push_back(FieldDefs()->Items(I)->Name);
  if (Cols == FColumns) return;
  // Definitions changed since the records were stored: keep the values of columns that stay.
  std::vector<int> From(Cols.size(), -1);
  for (std::size_t I = 0; I < Cols.size(); ++I)
    for (std::size_t J = 0; J < FColumns.size(); ++J)
      if (SameText(Cols[I], FColumns[J])) From[I] = static_cast<int>(J);
  for (std::size_t R = 0; R < FRecords.size(); ++R) {
    if (FDeleted[R]) continue;
    std::vector<TDataValue> V(Cols.size());
    for (std::size_t I = 0; I < Cols.size(); ++I)
      if (From[I] >= 0) V[I] = std::move(FRecords[R][static_cast<std::size_t>(From[I])]);
    FRecords[R] = std::move(V);
  }
  FColumns = std::move(Cols);
}

void TMemDataSet::InternalOpen() {
  SyncColumns();
  FIndexKeys = ResolveIndex(FIndexName, FIndexFieldNames);
  RebuildView();
}

void TMemDataSet::CreateDataSet() {
  CheckInactive();
  if (FieldDefs()->Count() == 0) InitFieldDefsFromFields();
  FColumns.clear();
  FRecords.clear();
  FDeleted.clear();
  FOrder.clear();
  FView.clear();
  FViewPos.clear();
  FAutoIncSeed = 0;
  Open();
}

void TMemDataSet::ClearStorage() {
  FColumns.clear();
  FRecords.clear();
  FDeleted.clear();
  FOrder.clear();
  FView.clear();
  FViewPos.clear();
  FAutoIncSeed = 0;
}

TRecId TMemDataSet::AddFetchedRecord(std::vector<TDataValue> Values) {
  Values.resize(FColumns.size());
  TRecId Id = static_cast<TRecId>(FRecords.size());
  FRecords.push_back(std::move(Values));
  FDeleted.push_back(0);
  FViewPos.push_back(-1);
  FOrder.push_back(Id);
  if (!ViewNeedsAllRecords() && (!FilterActive() || RecordPassesFilter(Id))) {
    FViewPos[static_cast<std::size_t>(Id)] = static_cast<int>(FView.size());
    FView.push_back(Id);
  }
  return Id;
}

void TMemDataSet::EmptyDataSet() {
  CheckActive();
  CheckBrowseMode();
  FRecords.clear();
  FDeleted.clear();
  FOrder.clear();
  FView.clear();
  FViewPos.clear();
  ResyncAt(-1, false);
}

int TMemDataSet::InternalViewPos(TRecId Id) const {
  if (Id < 0 || Id >= static_cast<TRecId>(FViewPos.size())) return -1;
  return FViewPos[static_cast<std::size_t>(Id)];
}

const TDataValue& TMemDataSet::InternalGetValue(TRecId Id, int FieldNo) const {
  static const TDataValue NullValue;
  if (Id < 0 || Id >= static_cast<TRecId>(FRecords.size())) return NullValue;
  const auto& R = FRecords[static_cast<std::size_t>(Id)];
  if (FieldNo < 1 || FieldNo > static_cast<int>(R.size())) return NullValue;
  return R[static_cast<std::size_t>(FieldNo - 1)];
}

TRecId TMemDataSet::InternalPost(const TRecordBuffer& Buf, bool Inserting) {
  std::vector<TDataValue> Values = Buf.Edit;
  Values.resize(FColumns.size());
  for (std::size_t I = 0; I < FColumns.size(); ++I) {
    if (FieldDefs()->Items(static_cast<int>(I))->DataType != ftAutoInc) continue;
    if (IsNullValue(Values[I]) && Inserting) Values[I] = ++FAutoIncSeed;
    else if (Values[I].index() == 2) FAutoIncSeed = std::max(FAutoIncSeed, std::get<int64_t>(Values[I]));
  }
  if (!Inserting) {
    FRecords[static_cast<std::size_t>(Buf.Id)] = std::move(Values);
    if (!FIndexKeys.empty() || FilterActive() || MasterActive()) RebuildView();
    return Buf.Id;
  }
  TRecId Id = static_cast<TRecId>(FRecords.size());
  FRecords.push_back(std::move(Values));
  FDeleted.push_back(0);
  FViewPos.push_back(-1);
  // Physical place: before the record the new one was inserted before, or at the end.
  auto At = Buf.InsertBefore >= 0 ? std::find(FOrder.begin(), FOrder.end(), Buf.InsertBefore) : FOrder.end();
  FOrder.insert(At, Id);
  if (!FIndexKeys.empty() || FilterActive() || MasterActive()) {
    RebuildView();
  } else {
    int P = Buf.InsertBefore >= 0 ? InternalViewPos(Buf.InsertBefore) : -1;
    std::size_t Pos = P >= 0 ? static_cast<std::size_t>(P) : FView.size();
    FView.insert(FView.begin() + static_cast<std::ptrdiff_t>(Pos), Id);
    ReindexFrom(Pos);
  }
  return Id;
}

void TMemDataSet::InternalDelete(TRecId Id) {
  if (Id < 0 || Id >= static_cast<TRecId>(FRecords.size()) || FDeleted[static_cast<std::size_t>(Id)]) return;
  FDeleted[static_cast<std::size_t>(Id)] = 1;
  FRecords[static_cast<std::size_t>(Id)].clear();
  auto It = std::find(FOrder.begin(), FOrder.end(), Id);
  if (It != FOrder.end()) FOrder.erase(It);
  int P = InternalViewPos(Id);
  if (P >= 0) {
    FView.erase(FView.begin() + P);
    FViewPos[static_cast<std::size_t>(Id)] = -1;
    ReindexFrom(static_cast<std::size_t>(P));
  }
}

void TMemDataSet::ReindexFrom(std::size_t Pos) {
  for (std::size_t P = Pos; P < FView.size(); ++P) FViewPos[static_cast<std::size_t>(FView[P])] = static_cast<int>(P);
}

void TMemDataSet::SortView() {
  // Sorts entries that carry the physical position, so that equal keys keep their physical
  // order. A text first key is copied into one contiguous block first (upper-cased when the key
  // ignores case): comparisons then read neighbouring memory instead of every record's string.
  struct TEntry {
    uint32_t Off;  // text keys: start in the block; UINT32_MAX for null
    uint32_t Len;
    uint32_t Phys;
    TRecId Id;
  };
  const TIndexKey First = FIndexKeys.front();
  const std::size_t Col = static_cast<std::size_t>(First.Column);
  bool TextKey = true;
  std::size_t Total = 0;
  for (TRecId Id : FView) {
    const TDataValue& V = FRecords[static_cast<std::size_t>(Id)][Col];
    if (V.index() == 4) Total += std::get<String>(V).size();
    else if (V.index() != 0) TextKey = false;
  }
  String Block;
  std::vector<TEntry> E;
  E.reserve(FView.size());
  if (TextKey) Block.reserve(Total);
  for (std::size_t I = 0; I < FView.size(); ++I) {
    TRecId Id = FView[I];
    TEntry En{UINT32_MAX, 0, static_cast<uint32_t>(I), Id};
    const TDataValue& V = FRecords[static_cast<std::size_t>(Id)][Col];
    if (TextKey && V.index() == 4) {
      const String& S = std::get<String>(V);
      En.Off = static_cast<uint32_t>(Block.size());
      En.Len = static_cast<uint32_t>(S.size());
      if (First.CaseInsensitive) Block += dbi::UpperText(S);
      else Block += S;
    }
    E.push_back(En);
  }
  const Char* Base = Block.data();
  auto CompareFirst = [&](const TEntry& A, const TEntry& B) {
    if (!TextKey)
      return dbi::CompareValues(FRecords[static_cast<std::size_t>(A.Id)][Col], FRecords[static_cast<std::size_t>(B.Id)][Col],
                                First.CaseInsensitive);
    if (A.Off == UINT32_MAX || B.Off == UINT32_MAX) return A.Off == B.Off ? 0 : (A.Off == UINT32_MAX ? -1 : 1);
    uint32_t N = std::min(A.Len, B.Len);
    const Char* P = Base + A.Off;
    const Char* Q = Base + B.Off;
    for (uint32_t K = 0; K < N; ++K)
      if (P[K] != Q[K]) return P[K] < Q[K] ? -1 : 1;
    return A.Len == B.Len ? 0 : (A.Len < B.Len ? -1 : 1);
  };
  auto Compare = [&](const TEntry& A, const TEntry& B) {
    int C = CompareFirst(A, B);
    if (C != 0) return First.Descending ? C > 0 : C < 0;
    if (FIndexKeys.size() > 1) {
      const auto& RA = FRecords[static_cast<std::size_t>(A.Id)];
      const auto& RB = FRecords[static_cast<std::size_t>(B.Id)];
      for (std::size_t K = 1; K < FIndexKeys.size(); ++K) {
        const TIndexKey& X = FIndexKeys[K];
        C = dbi::CompareValues(RA[static_cast<std::size_t>(X.Column)], RB[static_cast<std::size_t>(X.Column)], X.CaseInsensitive);
        if (C != 0) return X.Descending ? C > 0 : C < 0;
      }
    }
    return A.Phys < B.Phys;
  };
  std::sort(E.begin(), E.end(), Compare);
  for (std::size_t I = 0; I < E.size(); ++I) FView[I] = E[I].Id;
}

void TMemDataSet::RebuildView() {
  BeforeRebuildView();
  FView.clear();
  FView.reserve(FOrder.size());
  bool Filtering = FilterActive();
  // A detail data set shows the records that match the master's current values.
  std::vector<std::pair<std::size_t, TDataValue>> Master = MasterValues();
  bool NoMasterRecord = MasterActive() && FMasterLink->DataSet()->IsEmpty();
  for (TRecId Id : FOrder) {
    if (NoMasterRecord) break;
    bool Match = true;
    for (const auto& [Col, V] : Master)
      if (!dbi::SameValue(FRecords[static_cast<std::size_t>(Id)][Col], V, false) || IsNullValue(V)) {
        Match = false;
        break;
      }
    if (Match && (!Filtering || RecordPassesFilter(Id))) FView.push_back(Id);
  }
  if (!FIndexKeys.empty()) SortView();
  FViewPos.assign(FRecords.size(), -1);
  ReindexFrom(0);
}

// --- indexes -----------------------------------------------------------------------------------
std::vector<TMemDataSet::TIndexKey> TMemDataSet::ResolveIndex(const String& IndexName, const String& IndexFieldNames) const {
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
