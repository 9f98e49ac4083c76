// Showing a validation error at its control.
#include "siblings/qvEdit.h"

#include "rtl/Observers.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"

namespace qv {

using namespace fmx;

void qvShowExceptionError(TStyledControl* Control, const String& Msg, bool PromptCancelChanges) {
  // Focus moves only when the control is on a form, can take it and lacks it, so the dialog opens
  // with the failing control focused.
  if (Control && Control->Form() && Control->GetCanFocus() && !Control->IsFocused()) Control->SetFocus();
  if (!PromptCancelChanges) {
    MessageDlg(Msg, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
    return;
  }
  // An empty message leaves the question alone; otherwise a blank line separates them.
  const String Question = Msg.empty() ? String(SCancelChangesQuestion) : Msg + u"\n\n" + SCancelChangesQuestion;
  // The edit link resets only on Yes and only when there is a control.
  if (MessageDlg(Question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0,
                 TMsgDlgBtn::mbNo) == mrYes &&
      Control)
    TLinkObservers::EditLinkReset(Control->Observers());
}

}  // namespace qv
