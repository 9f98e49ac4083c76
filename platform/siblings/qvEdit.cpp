// Showing a validation error at its control.
#include "siblings/qvEdit.h"

#include "ui/Dialogs.h"
#include "ui/Forms.h"

namespace qv {

void qvShowExceptionError(fmx::TStyledControl* Control, const fmx::String& Msg, bool PromptCancelChanges) {
  if (Control && Control->Form() && Control->GetCanFocus() && !Control->IsFocused()) Control->SetFocus();
  fmx::MessageDlg(Msg, fmx::TMsgDlgType::mtError, {fmx::TMsgDlgBtn::mbOK}, 0);
}

}  // namespace qv
