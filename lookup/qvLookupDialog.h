// The pack's lookup dialog: a modal form that lists the records of a lookup combo's source in a
// data grid with the combo's columns, over the same source, so the record the user picks is
// the source's current record. OK takes that record into the combo as a click in its drop-down
// does; Cancel leaves the combo as it was. Either way the combo hears that its drop-down closed.
//
// The combo lives in the system above this unit, so the dialog reaches it through the small
// host interface IqvLookupDialogHost.
#pragma once

#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

class TqvLookupDialogForm;

// Sender: the combo; Form: the dialog; Accepted: the user pressed OK; Apply (in: Accepted): set
// it False to keep the combo as it was.
using TqvCloseDialogEvent =
    std::function<void(fmx::TObject* Sender, TqvLookupDialogForm* Form, bool Accepted, bool& Apply)>;

// Settings of the lookup dialog a combo keeps.
class TqvLookupOptions : public fmx::TPersistent {
  QV_CLASS(TqvLookupOptions, fmx::TPersistent)
  TqvLookupOptions() = default;
  void Assign(fmx::TPersistent* Source) override;

  // The wait dialog shows while the dialog form is made (through the manager).
  bool ShowWaitDialog() const { return FShowWaitDialog; }
  void SetShowWaitDialog(bool Value) { FShowWaitDialog = Value; }
  // The dialog is used in place of the drop-down on every device, not only on mobile ones.
  bool AlwaysUseDialog() const { return FAlwaysUseDialog; }
  void SetAlwaysUseDialog(bool Value) { FAlwaysUseDialog = Value; }
  // The dialog's caption (empty: "Select").
  const fmx::String& Caption() const { return FCaption; }
  void SetCaption(const fmx::String& Value) { FCaption = Value; }

 private:
  bool FShowWaitDialog = false;
  bool FAlwaysUseDialog = false;
  fmx::String FCaption;
};

// What the dialog needs of the combo it serves.
class IqvLookupDialogHost {
 public:
  virtual ~IqvLookupDialogHost() = default;
  // The combo itself (sender of the close event, owner of nothing here).
  virtual fmx::TStyledControl* LookupHostControl() = 0;
  // The combo's drop-down grid: its source and columns are the dialog's.
  virtual TqvDataGrid* LookupHostGrid() = 0;
  virtual TqvLookupOptions* LookupHostOptions() = 0;
  virtual const TqvCloseDialogEvent& LookupHostCloseDialogEvent() = 0;
  // Kept by the combo while the dialog is open (nil again afterwards).
  virtual void LookupHostSetForm(fmx::TCustomForm* Form) = 0;
  // Takes the source's current record as a click in the drop-down does.
  virtual void LookupHostAccept() = 0;
  // The drop-down has closed.
  virtual void LookupHostClosed() = 0;
};

// The dialog form: a grid named "Grid" over the combo's source with its columns, and the
// buttons "OKButton" (mrOk) and "CancelButton" (mrCancel).
class TqvLookupDialogForm : public fmx::TForm {
  QV_CLASS(TqvLookupDialogForm, fmx::TForm)
  explicit TqvLookupDialogForm(fmx::TComponent* AOwner);
  // Fills the grid from the host's drop-down grid: the source and a copy of its columns.
  void Prepare(IqvLookupDialogHost* Host);
  TqvDataGrid* Grid() const { return FGrid; }
  fmx::TButton* OKButton() const { return FOK; }
  fmx::TButton* CancelButton() const { return FCancel; }

 private:
  TqvDataGrid* FGrid = nullptr;
  fmx::TButton* FOK = nullptr;
  fmx::TButton* FCancel = nullptr;
};

// Shows the lookup dialog for a combo, modally. On OK (and unless the close event says
// otherwise) the source's current record goes into the combo; then the combo hears that its
// drop-down closed, and the form is freed. Answers the modal result.
fmx::TModalResult qvShowLookupDialog(IqvLookupDialogHost* Host);

fmx::TUnit& Unit_qvLookupDialog();

}  // namespace qv
