/*
 * Registers the lookup options and the dialog form, builds the form, and runs it modally for a
 * combo through the host interface. qvShowLookupDialog makes the form, has Prepare copy the host
 * grid's columns and data source, and hands the form to the host while it shows. The close event
 * may then veto applying the choice. The grid lets go of the source before LookupHostAccept reads
 * the current record, and a scope guard clears the host's form, frees the form and calls
 * LookupHostClosed on every way out, an exception included.
 */
#include "lookup/qvLookupDialog.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace qv {

QV_REGISTER_CLASS(TqvLookupOptions, [](auto& C) {
  // Both flags default to false, as the fields do; Caption has no default.
  C.Prop(u"ShowWaitDialog", &TqvLookupOptions::ShowWaitDialog, &TqvLookupOptions::SetShowWaitDialog).Default(false);
  C.Prop(u"AlwaysUseDialog", &TqvLookupOptions::AlwaysUseDialog, &TqvLookupOptions::SetAlwaysUseDialog).Default(false);
  C.Prop(u"Caption", &TqvLookupOptions::Caption, &TqvLookupOptions::SetCaption);
})
QV_REGISTER_CLASS_NOPROPS(TqvLookupDialogForm)

void TqvLookupOptions::Assign(TPersistent* Source) {
  // Copies all three settings from another options object; any other source goes to the base
  // Assign.
  if (auto* O = dynamic_cast<TqvLookupOptions*>(Source)) {
    FShowWaitDialog = O->FShowWaitDialog;
    FAlwaysUseDialog = O->FAlwaysUseDialog;
    FCaption = O->FCaption;
    return;
  }
  TPersistent::Assign(Source);
}

TqvLookupDialogForm::TqvLookupDialogForm(TComponent* AOwner) : TForm(AOwner) {
  SetBounds(0, 0, 360, 420);
  auto* Buttons = Create<TLayout>(this);
  Buttons->SetParent(this);
  Buttons->SetHeight(40);
  Buttons->SetAlign(TAlignLayout::Bottom);
  // Each button is 80 by 24 at y 8 in the 40-high bottom strip, OK at x 180 and Cancel at x 270,
  // and closes the form with its modal result.
  auto MakeButton = [&](const String& Name, const String& Text, TModalResult Result, float X) {
    auto* B = Create<TButton>(this);
    B->SetName(Name);
    B->SetParent(Buttons);
    B->SetText(Text);
    B->SetModalResult(Result);
    B->SetBounds(X, 8, 80, 24);
    return B;
  };
  FOK = MakeButton(u"OKButton", u"OK", mrOk, 180);
  FCancel = MakeButton(u"CancelButton", u"Cancel", mrCancel, 270);
  FGrid = Create<TqvDataGrid>(this);
  FGrid->SetName(u"Grid");
  FGrid->SetParent(this);
  FGrid->SetAlign(TAlignLayout::Client);
}

void TqvLookupDialogForm::Prepare(IqvLookupDialogHost* Host) {
  TqvDataGrid* Source = Host->LookupHostGrid();
  // The caption is set only when the host has options; an empty caption becomes "Select".
  if (TqvLookupOptions* O = Host->LookupHostOptions()) SetCaption(O->Caption().empty() ? u"Select" : O->Caption());
  if (!Source) return;
  // The columns first: a grid without columns makes its own from the fields when linked.
  for (int32_t I = 0; I < Source->Columns()->GetCount(); ++I)
    FGrid->Columns()->Add()->Assign(Source->Columns()->GetColumn(I));
  FGrid->SetOptions(FGrid->Options() - TqvDataGridOptions{TqvDataGridOption::dgoEditing} +
                    TqvDataGridOptions{TqvDataGridOption::dgoRowSelect});
  FGrid->SetDataSource(Source->GetDataSource());
}

TModalResult qvShowLookupDialog(IqvLookupDialogHost* Host) {
  if (!Host) return mrCancel;
  auto* Form = Create<TqvLookupDialogForm>(nullptr);
  // The combo's drop-down state ends with the dialog, so the next drop-down opens it again.
  TScopeExit Close([Host, Form] {
    Host->LookupHostSetForm(nullptr);
    Form->Free();
    Host->LookupHostClosed();
  });
  Form->Prepare(Host);
  Host->LookupHostSetForm(Form);
  const TModalResult R = Form->ShowModal();
  bool Apply = R == mrOk;
  // Apply starts as whether OK was pressed; the handler may clear it to keep the combo unchanged.
  if (const auto& E = Host->LookupHostCloseDialogEvent()) E(Host->LookupHostControl(), Form, R == mrOk, Apply);
  // The grid lets go of the source before the combo reads it again.
  Form->Grid()->SetDataSource(nullptr);
  if (Apply) Host->LookupHostAccept();
  return R;
}

QV_UNIT(
    Unit_qvLookupDialog, {&Unit_qvDataGrid}, [] { RegisterClasses({TqvLookupDialogForm::StaticClass()}); }, [] {})

}  // namespace qv
