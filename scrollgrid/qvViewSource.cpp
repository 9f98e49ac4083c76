// A view's connection to its data: the bind source, the data link, the controller, one stream of
// events, and the record operations for both kinds of source.
#include "scrollgrid/qvViewSource.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "scrollgrid/qvBindControls.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvViewSourceLink)

// --- the data link: a data set's events ------------------------------------------------------------
void TqvViewSourceLink::ActiveChanged() {
  if (FOwner) FOwner->LinkActiveChanged();
}
void TqvViewSourceLink::DataSetChanged() {
  if (FOwner && FOwner->FClient && FOwner->FromLink()) FOwner->FClient->SourceDataChanged();
}
void TqvViewSourceLink::DataSetScrolled(int Distance) {
  if (FOwner && FOwner->FClient && FOwner->FromLink()) FOwner->FClient->SourceScrolled(Distance);
}
void TqvViewSourceLink::LayoutChanged() {
  if (FOwner && FOwner->FClient && FOwner->FromLink()) FOwner->FClient->SourceLayoutChanged();
}
void TqvViewSourceLink::RecordChanged(TField* Field) {
  if (FOwner && FOwner->FClient && FOwner->FromLink()) FOwner->FClient->SourceRecordChanged(Field);
}
void TqvViewSourceLink::EditingChanged() {
  if (FOwner && FOwner->FClient && FOwner->FromLink()) FOwner->FClient->SourceEditingChanged();
}

// --- the connection ---------------------------------------------------------------------------------
TqvViewSource::TqvViewSource(TComponent* View, IqvViewSourceClient* Client) : FClient(Client), FSource(View) {
  FLink.Create(this);
  FController.Create(nullptr);
  // A data set's bind source relays the data set's own events; the data link has heard them
  // already, so over a data set the controller only follows the source's activation.
  FController->OnActiveChanged = [this](TObject* Sender) { ControllerActiveChanged(Sender); };
  // Over an object bind source the window follows the current item first; a scroll reports how
  // far the window moved, as a data set's does.
  FController->OnDataChanged = [this](TObject*) {
    if (!IsObjectSource()) return;
    FitWindow();
    if (FClient) FClient->SourceDataChanged();
  };
  FController->OnDataScrolled = [this](TObject*, int) {
    if (!IsObjectSource()) return;
    int Distance = 0;
    FitWindow(&Distance);
    if (FClient) FClient->SourceScrolled(Distance);
  };
  FController->OnEditingChanged = [this](TObject*) {
    if (FClient && IsObjectSource()) FClient->SourceEditingChanged();
  };
}

TqvViewSource::~TqvViewSource() {
  FClient = nullptr;
  if (FLink) FLink->FOwner = nullptr;
  FLink.Reset();
  FController.Reset();
}

void TqvViewSource::SetSource(TBaseLinkingBindSource* Value) {
  if (Value == FSource.Get() && FController->DataSource() == Value) return;
  // A source freed while its holder did not let go of it was active when last heard of: the
  // view hears it go inactive before it hears of the next one.
  if (!FSource.Get() && FReportedActive) {
    FReportedActive = false;
    if (FClient) FClient->SourceActiveChanged(false);
  }
  FSource = Value;
  FObjectSource = dynamic_cast<TBaseObjectBindSource*>(Value);
  FObjectTop = FObjectIndex = 0;
  FController->SetDataSource(Value);
  // A source that is no data-set source leaves no former data set on show.
  auto* DB = dynamic_cast<TCustomBindSourceDB*>(Value);
  FLink->SetDataSource(DB ? DB->DataSource() : nullptr);
  ReportActive();
}

TBaseObjectBindSource* TqvViewSource::ObjectSource() const { return FSource.Get() ? FObjectSource : nullptr; }

TDataSet* TqvViewSource::DataSet() const { return FLink ? FLink->DataSet() : nullptr; }

IPtr<IScopeNavigator> TqvViewSource::Navigator() const {
  return IPtr<IScopeNavigator>(dynamic_cast<IScopeNavigator*>(FSource.Get()));
}

IPtr<IScopeEditor> TqvViewSource::Editor() const {
  return IPtr<IScopeEditor>(dynamic_cast<IScopeEditor*>(FSource.Get()));
}

void TqvViewSource::LinkActiveChanged() {
  if (FromLink()) ReportActive();
}

void TqvViewSource::ControllerActiveChanged(TObject* Sender) {
  // The bind source may have been given its data source anew.
  if (auto* DB = dynamic_cast<TCustomBindSourceDB*>(Sender))
    if (DB == FSource.Get()) FLink->SetDataSource(DB->DataSource());
  ReportActive();
}

void TqvViewSource::ReportActive() {
  const bool Now = Active();
  FitWindow();
  if (Now == FReportedActive) return;
  FReportedActive = Now;
  if (FClient) FClient->SourceActiveChanged(Now);
}

// --- state --------------------------------------------------------------------------------------------
bool TqvViewSource::Active() const {
  if (auto* O = ObjectSource()) return O->Active();
  return FLink && FLink->Active();
}

bool TqvViewSource::Editing() const {
  if (auto* O = ObjectSource()) return O->Editing();
  TDataSet* D = DataSet();
  return D && Active() && (D->State() == dsEdit || D->State() == dsInsert);
}

int TqvViewSource::RecNo() const {
  if (!Active()) return 0;
  if (auto* O = ObjectSource()) return O->ItemIndex() + 1;
  return DataSet()->RecNo();
}

int TqvViewSource::RecordCount() const {
  if (!Active()) return 0;
  if (auto* O = ObjectSource()) return O->ItemCount();
  return DataSet()->RecordCount();
}

bool TqvViewSource::Bof() const {
  if (!Active()) return true;
  if (auto* O = ObjectSource()) return O->Bof();
  return DataSet()->Bof();
}

bool TqvViewSource::Eof() const {
  if (!Active()) return true;
  if (auto* O = ObjectSource()) return O->Eof();
  return DataSet()->Eof();
}

// --- moves and edits ------------------------------------------------------------------------------------
void TqvViewSource::First() {
  if (auto N = Navigator(); N && Active()) N->First();
}

void TqvViewSource::Last() {
  if (auto N = Navigator(); N && Active()) N->Last();
}

void TqvViewSource::Next() {
  if (auto N = Navigator(); N && Active()) N->Next();
}

void TqvViewSource::Prior() {
  if (auto N = Navigator(); N && Active()) N->Prior();
}

int TqvViewSource::MoveBy(int Distance) {
  if (Distance == 0 || !Active()) return 0;
  if (auto* O = ObjectSource()) {
    const int Old = O->ItemIndex();
    if (O->ItemCount() <= 0) return 0;
    O->SetItemIndex(std::clamp(Old + Distance, 0, O->ItemCount() - 1));
    return O->ItemIndex() - Old;
  }
  return DataSet()->MoveBy(Distance);
}

void TqvViewSource::SetRecNo(int Value) {
  if (!Active() || Value < 1 || Value > RecordCount() || Value == RecNo()) return;
  auto* O = ObjectSource();
  if (!O) {
    DataSet()->SetRecNo(Value);
    return;
  }
  // The middle slot, (size - 1) / 2, as a data set's jump places its record.
  const int Index = Value - 1;
  TRestore Place(FPlacedTop, Index - std::min((WindowSize() - 1) / 2, Index));
  O->SetItemIndex(Index);
}

void TqvViewSource::Insert() {
  if (auto E = Editor()) E->Insert();
}

void TqvViewSource::Delete() {
  if (auto E = Editor()) E->Delete();
}

void TqvViewSource::Cancel() {
  if (auto E = Editor()) E->Cancel();
}

bool TqvViewSource::InsertingUnmodified() const {
  if (auto* O = ObjectSource()) {
    TBindSourceAdapter* A = O->InternalAdapter();
    return A && A->State() == TBindSourceAdapterState::seInsert && !A->Modified();
  }
  TDataSet* D = DataSet();
  return D && D->State() == dsInsert && !D->Modified();
}

bool TqvViewSource::EditingModified() const {
  if (auto* O = ObjectSource()) {
    TBindSourceAdapter* A = O->InternalAdapter();
    return A && A->Editing() && A->Modified();
  }
  TDataSet* D = DataSet();
  return D && (D->State() == dsEdit || D->State() == dsInsert) && D->Modified();
}

// --- the record window ---------------------------------------------------------------------------------
int TqvViewSource::FitTop(int Top, int Index) const {
  auto* O = ObjectSource();
  const int Size = WindowSize();
  Index = std::max(0, Index);
  if (Index < Top) Top = Index;
  if (Index >= Top + Size) Top = Index - Size + 1;
  return std::clamp(Top, 0, std::max(0, O->ItemCount() - Size));
}

int TqvViewSource::FittedTop() const {
  auto* O = ObjectSource();
  if (!O || !O->Active()) return 0;
  if (FPlacedTop >= 0) return FitTop(FPlacedTop, O->ItemIndex());
  // The window as last fitted, at today's size (a view may have resized it since), then moved to
  // the current item.
  return FitTop(FitTop(FObjectTop, FObjectIndex), O->ItemIndex());
}

void TqvViewSource::FitWindow(int* Distance) {
  auto* O = ObjectSource();
  const bool Items = O && O->Active();
  const int Before = Items ? FitTop(FObjectTop, FObjectIndex) : 0;
  const int Top = FittedTop();
  if (Distance) *Distance = Top - Before;
  FObjectTop = Top;
  FObjectIndex = Items ? O->ItemIndex() : 0;
}

int TqvViewSource::WindowSize() const { return FLink ? FLink->BufferCount() : 1; }

void TqvViewSource::SetWindowSize(int Value) {
  // The data link keeps the size for both kinds of source: a data set's window is the link's.
  FLink->SetBufferCount(Value);
  FitWindow();
}

int TqvViewSource::WindowCount() const {
  if (!Active()) return 0;
  if (auto* O = ObjectSource()) return std::clamp(O->ItemCount() - FittedTop(), 0, WindowSize());
  return FLink->RecordCount();
}

int TqvViewSource::ActiveSlot() const {
  if (!Active()) return -1;
  if (auto* O = ObjectSource()) return O->ItemCount() > 0 ? O->ItemIndex() - FittedTop() : 0;
  return FLink->ActiveRecord();
}

int TqvViewSource::WindowTop() const {
  if (!Active()) return 0;
  if (IsObjectSource()) return FittedTop();
  return std::max(0, RecNo() - 1 - FLink->ActiveRecord());
}

void TqvViewSource::ScrollWindowTo(int Top) {
  if (!Active()) return;
  if (!IsObjectSource()) {
    ScrollDataSetWindowTo(Top);
    return;
  }
  const int Size = WindowSize(), Count = RecordCount();
  Top = std::clamp(Top, 0, std::max(0, Count - Size));
  const int Old = WindowTop();
  if (Top == Old || Count == 0) return;
  const int Current = RecNo() - 1;
  const int Wanted = std::clamp(Current, Top, std::min(Count, Top + Size) - 1);
  TRestore Place(FPlacedTop, Top);
  if (Wanted != Current) {
    ObjectSource()->SetItemIndex(Wanted);  // the controller's scroll report fits the window at Top
    return;
  }
  FitWindow();
  if (FClient) FClient->SourceScrolled(Top - Old);
}

// A data set keeps one window for all its views, as large as the largest, and moves it only with
// its current record. Once that window holds the records Top..Last, this view's window is placed
// on them and the current record steps inside them. Getting there costs a window's worth of
// records however far the window goes: a jump to the middle record of Top..Last places the data
// set's window around it (as SetRecNo places it), or, when that record is current already, a step
// to Top and on to Last drags the window along. Links hear one change at the end, also when the
// edit the move posts first is refused.
void TqvViewSource::ScrollDataSetWindowTo(int Top) {
  TDataSet* D = DataSet();
  const int Size = WindowSize();
  const auto Clamped = [&] { return std::clamp(Top, 0, std::max(0, RecordCount() - Size)); };
  if (Clamped() == WindowTop()) return;
  D->DisableControls();
  TScopeExit Enable([D] { D->EnableControls(); });
  D->CheckBrowseMode();  // a posted insert may have changed the records
  Top = Clamped();
  const int Count = RecordCount();
  if (Top == WindowTop() || Count == 0) return;
  const int Last = std::min(Count, Top + Size) - 1;
  const auto At = [D] { return D->RecNo() - 1; };
  const int Wanted = std::clamp(At(), Top, Last);
  const auto HeldFrom = [D, At] { return At() - D->ActiveRecord(); };  // the data set's first record
  const auto Holds = [&] { return HeldFrom() <= Top && Last < HeldFrom() + D->BufferedRecordCount(); };
  const auto StepTo = [D, At](int Record) {
    if (Record != At()) D->MoveBy(Record - At());
  };
  if (!Holds()) {
    const int Middle = Top + (Last - Top) / 2;
    if (At() != Middle) D->SetRecNo(Middle + 1);
    if (!Holds()) {
      StepTo(Top);
      StepTo(Last);
    }
  }
  StepTo(Wanted);
  FLink->SetFirstRecord(Top - HeldFrom());
}

TValue TqvViewSource::SlotValue(const String& FieldName, int Slot, TFieldValueForm Form) const {
  if (Slot < 0 || Slot >= WindowCount()) return TValue();
  if (auto* O = ObjectSource()) {
    TBindSourceAdapter* A = O->InternalAdapter();
    if (!A || !A->FindField(FieldName)) return TValue();
    const TValue V = A->GetItemValue(FittedTop() + Slot, FieldName);
    if (Form == TFieldValueForm::fvTyped || V.IsEmpty()) return V;
    return TValue(V.ToString());
  }
  TField* F = DataSet()->FindField(FieldName);
  if (!F) return TValue();
  TValue R;
  AtSlot(Slot, [&] { R = fmx::FieldValue(F, Form); });
  return R;
}

String TqvViewSource::SlotDisplayText(const String& FieldName, int Slot, const String& DisplayFormat) const {
  if (Slot < 0 || Slot >= WindowCount()) return String();
  if (IsObjectSource()) {
    const TValue V = SlotValue(FieldName, Slot, TFieldValueForm::fvTyped);
    if (V.IsEmpty()) return String();
    TqvSourceField M;
    if (!DisplayFormat.empty() && Field(FieldName, M)) switch (M.Kind) {
        case TScopeMemberType::mtInteger:
        case TScopeMemberType::mtUInteger:
        case TScopeMemberType::mtFloat:
        case TScopeMemberType::mtBCD:
        case TScopeMemberType::mtCurrency:
          return FormatFloat(DisplayFormat, V.AsType<double>());
        default:
          break;
      }
    return V.ToString();
  }
  TField* F = DataSet()->FindField(FieldName);
  if (!F) return String();
  String R;
  AtSlot(Slot, [&] {
    if (F->IsNull()) return;
    if (!DisplayFormat.empty()) {
      if (dynamic_cast<TNumericField*>(F)) {
        R = FormatFloat(DisplayFormat, F->AsFloat());
        return;
      }
      if (dynamic_cast<TDateTimeField*>(F)) {
        R = FormatDateTime(DisplayFormat, F->AsDateTime());
        return;
      }
    }
    R = F->DisplayText();
  });
  return R;
}

// --- the fields ------------------------------------------------------------------------------------------
namespace {
bool IsMemoField(TField* F) {
  if (F->DataType() == ftMemo) return true;
  auto* B = dynamic_cast<TBlobField*>(F);
  return F->DataType() == ftBlob && B && B->BlobType() == ftMemo;
}

TqvSourceField Describe(TField* F) {
  TqvSourceField R;
  R.Name = F->FieldName();
  R.DisplayLabel = F->DisplayLabel();
  R.DisplayWidth = F->DisplayWidth();
  R.Alignment = F->Alignment();
  R.Visible = F->Visible();
  R.Memo = IsMemoField(F);
  R.Kind = ScopeMemberTypeOfField(F);
  return R;
}

// The field type a data set would hold a member of this kind in; ftUnknown for text and kinds
// without one.
TFieldType FieldTypeOfKind(TScopeMemberType Kind) {
  switch (Kind) {
    case TScopeMemberType::mtInteger:
      return ftInteger;
    case TScopeMemberType::mtUInteger:
      return ftLongWord;
    case TScopeMemberType::mtFloat:
      return ftFloat;
    case TScopeMemberType::mtCurrency:
      return ftCurrency;
    case TScopeMemberType::mtBCD:
      return ftBCD;
    case TScopeMemberType::mtBoolean:
      return ftBoolean;
    case TScopeMemberType::mtDateTime:
      return ftDateTime;
    case TScopeMemberType::mtDate:
      return ftDate;
    case TScopeMemberType::mtTime:
      return ftTime;
    default:
      return ftUnknown;
  }
}

// A member takes the default width and alignment of the field a data set makes for its kind,
// read once per kind from such a field.
void TakeKindDefaults(TqvSourceField& R) {
  struct TDefaults {
    bool Known = false;
    int32_t Width = 20;
    TAlignment Alignment = taLeftJustify;
  };
  static TDefaults Table[static_cast<int>(TScopeMemberType::mtTValue) + 1];
  const int K = static_cast<int>(R.Kind);
  if (K < 0 || K >= static_cast<int>(std::size(Table))) return;
  TDefaults& D = Table[K];
  if (!D.Known) {
    D.Known = true;
    const TFieldType T = FieldTypeOfKind(R.Kind);
    if (TClass C = T == ftUnknown ? nullptr : DefaultFieldClass(T))
      if (auto* F = dynamic_cast<TField*>(C->NewInstance(nullptr))) {
        TScopeExit Free([F] { F->Free(); });
        D.Width = F->DisplayWidth();
        D.Alignment = F->Alignment();
      }
  }
  R.DisplayWidth = D.Width;
  R.Alignment = D.Alignment;
}

TqvSourceField Describe(const String& Name, TBindSourceAdapterField* M) {
  TqvSourceField R;
  R.Name = Name;
  R.DisplayLabel = Name;
  R.Kind = M ? M->MemberType() : TScopeMemberType::mtUnknown;
  R.Memo = R.Kind == TScopeMemberType::mtMemo;
  TakeKindDefaults(R);
  return R;
}
}  // namespace

std::vector<TqvSourceField> TqvViewSource::Fields() const {
  std::vector<TqvSourceField> R;
  if (auto* O = ObjectSource()) {
    TBindSourceAdapter* A = O->InternalAdapter();
    if (!A) return R;
    for (const String& Name : A->GetMemberNames()) R.push_back(Describe(Name, A->FindField(Name)));
    return R;
  }
  if (TDataSet* D = DataSet())
    for (int I = 0; I < D->FieldCount(); ++I) R.push_back(Describe(D->Fields()->Fields(I)));
  return R;
}

bool TqvViewSource::Field(const String& Name, TqvSourceField& Result) const {
  if (auto* O = ObjectSource()) {
    TBindSourceAdapter* A = O->InternalAdapter();
    Result = Describe(Name, A ? A->FindField(Name) : nullptr);
    return true;
  }
  TDataSet* D = DataSet();
  TField* F = D ? D->FindField(Name) : nullptr;
  if (!F) return false;
  Result = Describe(F);
  return true;
}

// --- values ----------------------------------------------------------------------------------------------
TValue TqvViewSource::FieldValue(const String& FieldName, TFieldValueForm Form) const {
  if (auto* O = ObjectSource()) return O->Active() ? O->GetMemberValue(FieldName) : TValue();
  TDataSet* D = DataSet();
  if (!D) return TValue();
  TField* F = D->FindField(FieldName);
  if (!F) return TValue(u"Field <" + FieldName + u"> Not Found");
  return fmx::FieldValue(F, Form);
}

}  // namespace qv
