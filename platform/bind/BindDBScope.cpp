/*
 * Implements the bind source over a data set. A data link relays the data set's events to the
 * source's links, but stays silent while a record walk runs or the source is being destroyed.
 * Member access finds fields by name, classifies each field's type as a scope member type and
 * converts values in both directions. Navigation and editing pass straight to the data set and
 * raise when there is none. The record enumerator walks the data set with its controls disabled,
 * counting the walk in FEnumerating so the data link stays silent, and then returns to the
 * starting bookmark.
 */
#include "platform/bind/BindDBScope.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace fmx {

// Relays what happens in the data set to the bind source's links and subscribers.
class TBindSourceDBDataLink : public TDataLink {
 public:
  explicit TBindSourceDBDataLink(TCustomBindSourceDB* ASource) : FSource(ASource) {}

 protected:
  void ActiveChanged() override {
    if (Quiet()) return;
    FSource->NotifyActiveChanged();
  }
  void DataSetChanged() override {
    if (Quiet()) return;
    FSource->NotifyDataChanged(String());
  }
  // A scroll is reported twice: first as the distance moved, then as a data change with an empty
  // field name, the same call DataSetChanged makes.
  void DataSetScrolled(int Distance) override {
    if (Quiet()) return;
    FSource->NotifyScrolled(Distance);
    FSource->NotifyDataChanged(String());
  }
  // A layout change is handled exactly like a data-set change, so Quiet silences it too.
  void LayoutChanged() override { DataSetChanged(); }
  // A change to one field passes that field's name. A null field passes the empty name, as a
  // whole-record change does.
  void RecordChanged(TField* Field) override {
    if (Quiet()) return;
    FSource->NotifyDataChanged(Field ? Field->FieldName() : String());
  }
  void EditingChanged() override {
    if (Quiet()) return;
    FSource->NotifyEditingChanged();
  }
  // Unlike the other events, the request to write pending values back is not checked against
  // Quiet. It is relayed even during a walk or destruction.
  void UpdateData() override { FSource->NotifyUpdateRecord(); }

 private:
  // FEnumerating is raised by GetEnumerator for the length of its walk, so the First and Next
  // calls it makes reach no link. IsDestroying is set at the start of BeforeDestruction, so
  // detaching the data link notifies nothing.
  bool Quiet() const { return FSource->FEnumerating > 0 || FSource->IsDestroying(); }
  TCustomBindSourceDB* FSource;
};

// A null field gives mtUnknown, and so does any field type not listed. Float fields flagged
// Currency count as mtCurrency. A plain ftBlob counts as memo only when its BlobType is ftMemo;
// any other blob type gives mtBitmap.
TScopeMemberType ScopeMemberTypeOfField(const TField* Field) {
  if (!Field) return TScopeMemberType::mtUnknown;
  switch (Field->DataType()) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftFixedWideChar:
    case ftGuid:
      return TScopeMemberType::mtText;
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint:
      return TScopeMemberType::mtInteger;
    case ftWord:
    case ftByte:
    case ftLongWord:
      return TScopeMemberType::mtUInteger;
    case ftBoolean:
      return TScopeMemberType::mtBoolean;
    case ftFloat:
    case ftExtended:
    case ftSingle: {
      auto* F = dynamic_cast<const TFloatField*>(Field);
      return F && F->Currency() ? TScopeMemberType::mtCurrency : TScopeMemberType::mtFloat;
    }
    case ftCurrency:
      return TScopeMemberType::mtCurrency;
    case ftBCD:
    case ftFMTBcd:
      return TScopeMemberType::mtBCD;
    case ftDate:
      return TScopeMemberType::mtDate;
    case ftTime:
      return TScopeMemberType::mtTime;
    case ftDateTime:
    case ftTimeStamp:
      return TScopeMemberType::mtDateTime;
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
      return TScopeMemberType::mtMemo;
    case ftGraphic:
      return TScopeMemberType::mtBitmap;
    case ftBlob: {
      auto* B = dynamic_cast<const TBlobField*>(Field);
      if (B && B->BlobType() == ftMemo) return TScopeMemberType::mtMemo;
      return TScopeMemberType::mtBitmap;
    }
    case ftVariant:
      return TScopeMemberType::mtVariant;
    default:
      return TScopeMemberType::mtUnknown;
  }
}

// DataSource is published read-only because it has no setter. DataSet is a property whose setter
// retargets the owned data source.
QV_REGISTER_CLASS(TCustomBindSourceDB,
                  [](auto& C) { C.Public(u"DataSource", &TCustomBindSourceDB::DataSource, nullptr); })
QV_REGISTER_CLASS(TBindSourceDB,
                  [](auto& C) { C.Prop(u"DataSet", &TBindSourceDB::DataSet, &TBindSourceDB::SetDataSet); })

TCustomBindSourceDB::TCustomBindSourceDB(TComponent* AOwner)
    : TBaseLinkingBindSource(AOwner), FDataSource(Create<TDataSource>(this)) {
  // The data source is owned by this component and marked as a subcomponent. The data link listens
  // to it, so SetDataSet only has to repoint the data source and never rebinds the link.
  FDataSource->SetSubComponent(true);
  FDataLink.Create(this);
  FDataLink->SetDataSource(FDataSource);
}

TCustomBindSourceDB::~TCustomBindSourceDB() = default;

void TCustomBindSourceDB::BeforeDestruction() {
  // The order matters. Marking the source as destroying first makes Quiet drop the events raised
  // while detaching. The data link is freed before the base class frees the data source it refers
  // to. The pointer is cleared last, so DataSet and CanAutoEdit see null afterwards.
  if (!IsDestroying()) Destroying();  // the links hear nothing more from the data link
  if (FDataLink) {
    FDataLink->SetDataSource(nullptr);
    FDataLink.Reset();
  }
  TBaseLinkingBindSource::BeforeDestruction();  // frees the owned data source
  FDataSource = nullptr;
}

TDataLink* TCustomBindSourceDB::DataLink() const { return FDataLink; }

TDataSet* TCustomBindSourceDB::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TCustomBindSourceDB::SetDataSet(TDataSet* Value) {
  // Assigning the data set already in use does nothing.
  if (Value == DataSet()) return;
  FDataSource->SetDataSet(Value);
}

// Used by the navigation and editing calls, which raise EBindCompError naming this component when
// no data set is assigned.
TDataSet* TCustomBindSourceDB::CheckDataSet() const {
  TDataSet* D = DataSet();
  if (!D) throw EBindCompError(FmtS(u"%s: no data set", {GetName()}));
  return D;
}

bool TCustomBindSourceDB::GetActive() { return FDataLink && FDataLink->Active(); }

bool TCustomBindSourceDB::GetCanModify() {
  TDataSet* D = DataSet();
  return D && D->Active() && D->CanModify();
}

bool TCustomBindSourceDB::GetEditing() {
  TDataSet* D = DataSet();
  return D && D->Active() && IsEditMode(D->State());
}

bool TCustomBindSourceDB::GetModified() {
  TDataSet* D = DataSet();
  return D && D->Modified();
}

bool TCustomBindSourceDB::HasCurrentRecord() {
  TDataSet* D = DataSet();
  // An empty data set still has a current record while it is inserting, so the fields of a new row
  // can be shown and edited.
  return D && D->Active() && (!D->IsEmpty() || D->State() == dsInsert);
}

bool TCustomBindSourceDB::CanAutoEdit() { return FDataSource && FDataSource->AutoEdit(); }

TField* TCustomBindSourceDB::FindField(const String& AMemberName) const {
  TDataSet* D = DataSet();
  return D ? D->FindField(AMemberName) : nullptr;
}

std::vector<String> TCustomBindSourceDB::GetMemberNames() {
  std::vector<String> R;
  if (TDataSet* D = DataSet())
    for (TField* F : D->Fields()->List()) R.push_back(F->FieldName());
  return R;
}

// Calculated and lookup fields report read-only even when the field's own ReadOnly is false.
// Currency is taken from float and BCD fields only. MaxLength is filled only for text members,
// from the field's Size.
bool TCustomBindSourceDB::FindMember(const String& AMemberName, TBindMemberInfo& Info) {
  TField* F = FindField(AMemberName);
  if (!F) return false;
  Info = TBindMemberInfo();
  Info.Name = F->FieldName();
  Info.MemberType = ScopeMemberTypeOfField(F);
  Info.ReadOnly = F->ReadOnly() || F->FieldKind() == fkCalculated || F->FieldKind() == fkLookup;
  Info.Required = F->Required();
  Info.Visible = F->Visible();
  Info.DisplayName = F->DisplayName();
  Info.DisplayWidth = F->DisplayWidth();
  Info.EditMask = F->EditMask();
  Info.Alignment = F->Alignment();
  if (auto* FF = dynamic_cast<TFloatField*>(F)) Info.Currency = FF->Currency();
  else if (auto* BF = dynamic_cast<TBCDField*>(F)) Info.Currency = BF->Currency();
  if (Info.MemberType == TScopeMemberType::mtText) Info.MaxLength = F->Size();
  return true;
}

// An unknown member raises. With no current record the result is the empty value; otherwise it is
// the typed form from FieldValue.
TValue TCustomBindSourceDB::GetMemberValue(const String& AMemberName) {
  TField* F = FindField(AMemberName);
  if (!F) throw EBindCompError(FmtS(BindConst::sMemberNotFound, {AMemberName}));
  if (!HasCurrentRecord()) return TValue();
  return FieldValue(F, TFieldValueForm::fvTyped);
}

namespace {
TFieldType BlobTypeOf(const TField* F) {
  auto* B = dynamic_cast<const TBlobField*>(F);
  return B ? B->BlobType() : ftUnknown;
}
bool IsGraphicField(const TField* F) {
  return F->DataType() == ftGraphic || (F->DataType() == ftBlob && BlobTypeOf(F) == ftGraphic);
}
bool IsMemoField(const TField* F) {
  auto IsMemoType = [](TFieldType T) { return T == ftMemo || T == ftWideMemo || T == ftFmtMemo; };
  return IsMemoType(F->DataType()) || (F->DataType() == ftBlob && IsMemoType(BlobTypeOf(F)));
}
}  // namespace

// The checks run in a fixed order. A NULL in typed form is empty. A graphic is always the field
// object, in every form. fvImage hands over any other blob as the field too. The display forms
// give a memo's whole text and any other field's display text. Only after that is the member type
// consulted.
TValue FieldValue(TField* F, TFieldValueForm Form) {
  if (!F) return TValue();
  if (Form == TFieldValueForm::fvTyped && F->IsNull()) return TValue();
  if (IsGraphicField(F)) return TValue(static_cast<TObject*>(F));
  if (Form == TFieldValueForm::fvImage && dynamic_cast<TBlobField*>(F)) return TValue(static_cast<TObject*>(F));
  if (Form != TFieldValueForm::fvTyped) return TValue(IsMemoField(F) ? F->AsString() : F->DisplayText());
  if (IsMemoField(F)) return TValue(F->AsString());
  switch (ScopeMemberTypeOfField(F)) {
    case TScopeMemberType::mtText:
    case TScopeMemberType::mtMemo:
      return TValue(F->AsString());
    case TScopeMemberType::mtInteger:
    case TScopeMemberType::mtUInteger: {
      // A 32-bit field can hold a wider value read from a file: the control gets it whole.
      const int64_t V = F->AsLargeInt();
      // Examples: an ftInteger field holding 42 gives an int32 42. The same 42 in an ftLargeint
      // field gives an int64. An ftInteger field holding 3000000000 exceeds INT32_MAX and so gives
      // an int64.
      if (F->DataType() == ftLargeint || F->DataType() == ftLongWord || V < INT32_MIN || V > INT32_MAX)
        return TValue(V);
      return TValue(static_cast<int32_t>(V));
    }
    case TScopeMemberType::mtBoolean:
      return TValue(F->AsBoolean());
    case TScopeMemberType::mtFloat:
    case TScopeMemberType::mtBCD:
      return TValue(F->AsFloat());
    case TScopeMemberType::mtCurrency:
      return TValue::From<Currency>(F->AsCurrency());
    case TScopeMemberType::mtDate:
    case TScopeMemberType::mtTime:
    case TScopeMemberType::mtDateTime:
      return TValue::FromDateTime(F->AsDateTime());
    case TScopeMemberType::mtBitmap:
      return TValue(static_cast<TObject*>(F));
    default:
      return TValue(F->AsVariant());
  }
}

// Display chooses the formatted display text; otherwise Text gives the field's edit text. With no
// current record both give the empty text.
String TCustomBindSourceDB::GetMemberText(const String& AMemberName, bool Display) {
  TField* F = FindField(AMemberName);
  if (!F) throw EBindCompError(FmtS(BindConst::sMemberNotFound, {AMemberName}));
  if (!HasCurrentRecord()) return String();
  return Display ? F->DisplayText() : F->Text();
}

// An empty value clears the field. Strings are written through SetText, except that an empty
// string clears a field that is not text or memo, so an emptied edit box stores NULL in a numeric
// or date field. Integers go through SetAsLargeInt, and floats tagged as date-time through
// SetAsDateTime. Booleans use SetAsBoolean, and other enumerations are written as their ToString
// text. A Null or Empty variant clears the field. Any other kind raises EBindConverterError.
void TCustomBindSourceDB::SetMemberValue(const String& AMemberName, const TValue& Value) {
  TField* F = FindField(AMemberName);
  if (!F) throw EBindCompError(FmtS(BindConst::sMemberNotFound, {AMemberName}));
  if (F->ReadOnly()) throw EBindCompError(FmtS(BindConst::sMemberReadOnly, {F->DisplayName()}));
  if (Value.IsEmpty()) {
    F->Clear();
    return;
  }
  switch (Value.Kind()) {
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString: {
      String S = Value.AsString();
      bool Textual = ScopeMemberTypeOfField(F) == TScopeMemberType::mtText ||
                     ScopeMemberTypeOfField(F) == TScopeMemberType::mtMemo;
      if (S.empty() && !Textual) F->Clear();
      else F->SetText(S);
      return;
    }
    case TTypeKind::tkWChar:
    case TTypeKind::tkChar:
      F->SetText(Value.AsString());
      return;
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      F->SetAsLargeInt(Value.AsInt64());
      return;
    case TTypeKind::tkFloat:
      if (Value.IsDateTime()) F->SetAsDateTime(Value.AsExtended());
      else F->SetAsFloat(Value.AsExtended());
      return;
    case TTypeKind::tkEnumeration:
      if (Value.TypeInfo() == BooleanTypeInfo()) F->SetAsBoolean(Value.AsBoolean());
      else F->SetText(Value.ToString());
      return;
    case TTypeKind::tkVariant: {
      Variant V = Value.AsVariant();
      if (V.IsNull() || V.IsEmpty()) F->Clear();
      else F->SetAsVariant(V);
      return;
    }
    default:
      throw EBindConverterError(FmtS(BindConst::sCannotConvert, {Value.TypeInfo()->Name, F->FieldName()}));
  }
}

// A name that matches no field accepts any key. Otherwise the key must pass both the field's own
// check and the base class's check.
bool TCustomBindSourceDB::IsValidMemberChar(const String& AMemberName, Char AKey) {
  TField* F = FindField(AMemberName);
  return !F || (F->IsValidChar(AKey) && TBaseLinkingBindSource::IsValidMemberChar(AMemberName, AKey));
}

void TCustomBindSourceDB::First() { CheckDataSet()->First(); }
void TCustomBindSourceDB::Last() { CheckDataSet()->Last(); }
void TCustomBindSourceDB::Next() { CheckDataSet()->Next(); }
void TCustomBindSourceDB::Prior() { CheckDataSet()->Prior(); }

// With no data set, GetBOF and GetEOF both report true, so a navigator sees nothing to move to.
bool TCustomBindSourceDB::GetBOF() {
  TDataSet* D = DataSet();
  return !D || D->Bof();
}

bool TCustomBindSourceDB::GetEOF() {
  TDataSet* D = DataSet();
  return !D || D->Eof();
}

void TCustomBindSourceDB::Insert() { CheckDataSet()->Insert(); }
void TCustomBindSourceDB::Delete() { CheckDataSet()->Delete(); }
void TCustomBindSourceDB::Cancel() { CheckDataSet()->Cancel(); }
void TCustomBindSourceDB::Post() { CheckDataSet()->Post(); }
void TCustomBindSourceDB::Edit() { CheckDataSet()->Edit(); }
void TCustomBindSourceDB::Refresh() { CheckDataSet()->Refresh(); }

namespace {

// The values of some records, read at once.
class TSnapshotEnumerator : public TInterfacedObject, public virtual IScopeRecordEnumerator {
 public:
  struct TRow {
    std::vector<TValue> Values;
    std::vector<String> Texts;
  };
  std::vector<String> Names;
  std::vector<TRow> Rows;

  // Resets to before the first row, the same position as after construction.
  void First() override { FIndex = -1; }
  bool MoveNext() override {
    if (FIndex + 1 >= static_cast<int>(Rows.size())) return false;
    ++FIndex;
    return true;
  }
  int GetRecordCount() override { return static_cast<int>(Rows.size()); }
  TValue GetMemberValue(const String& AMemberName) override { return Row().Values[Col(AMemberName)]; }
  String GetMemberText(const String& AMemberName) override { return Row().Texts[Col(AMemberName)]; }

 private:
  const TRow& Row() const {
    if (FIndex < 0 || FIndex >= static_cast<int>(Rows.size()))
      throw EListError(FmtS(SysConst::SListIndexError, {IntToStr(FIndex)}));
    return Rows[static_cast<std::size_t>(FIndex)];
  }
  // Names are compared ignoring case and the first match wins. A name not found raises
  // EBindCompError.
  std::size_t Col(const String& Name) const {
    for (std::size_t I = 0; I < Names.size(); ++I)
      if (SameText(Names[I], Name)) return I;
    throw EBindCompError(FmtS(BindConst::sMemberNotFound, {Name}));
  }
  int FIndex = -1;
};

}  // namespace

// Returns null when there is no data set or it is inactive. A negative ABufferCount reads every
// record; 10 reads at most the first ten. The field list is captured before the walk, so every row
// has one value and one text per name, in the same order.
IPtr<IScopeRecordEnumerator> TCustomBindSourceDB::GetEnumerator(const String& AMemberName, int ABufferCount) {
  TDataSet* D = DataSet();
  if (!D || !D->Active()) return nullptr;
  if (IsEditMode(D->State())) throw EBindCompError(FmtS(u"%s: cannot walk the records while editing", {GetName()}));
  auto* E = new TSnapshotEnumerator();
  IPtr<IScopeRecordEnumerator> Result(E);
  std::vector<TField*> Fields;
  for (TField* F : D->Fields()->List()) {
    E->Names.push_back(F->FieldName());
    Fields.push_back(F);
  }
  // FEnumerating goes up by one for this scope, which makes the data link's Quiet true during the
  // walk. The previous count comes back on every exit, including a raise.
  TRestore Enumerating(FEnumerating, FEnumerating + 1);
  D->DisableControls();
  TScopeExit Enable([D] { D->EnableControls(); });
  // The walk ends on the record it started from, also when reading a record raises (before the
  // controls are enabled again, so that they never hear of the walk).
  TScopeExit Back([D, Mark = D->GetBookmark()] {
    if (!Mark.empty() && D->BookmarkValid(Mark)) D->GotoBookmark(Mark);
  });
  D->First();
  while (!D->Eof() && (ABufferCount < 0 || static_cast<int>(E->Rows.size()) < ABufferCount)) {
    TSnapshotEnumerator::TRow Row;
    for (TField* F : Fields) {
      // Reading through GetMemberValue gives each cell the same typed form a link would get, with
      // NULL as the empty value. The texts are the display texts.
      Row.Values.push_back(GetMemberValue(F->FieldName()));
      Row.Texts.push_back(F->DisplayText());
    }
    E->Rows.push_back(std::move(Row));
    D->Next();
  }
  return Result;
}

}  // namespace fmx
