// A view's connection to its data: the bind source, the data link, the controller, one stream of
// events, and the record operations for both kinds of source.
#include "scrollgrid/qvViewSource.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"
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
  FController->OnDataChanged = [this](TObject*) {
    if (FClient && IsObjectSource()) FClient->SourceDataChanged();
  };
  FController->OnDataScrolled = [this](TObject*, int Distance) {
    if (FClient && IsObjectSource()) FClient->SourceScrolled(Distance);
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
  if (auto* O = ObjectSource()) O->SetItemIndex(Value - 1);
  else DataSet()->SetRecNo(Value);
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
