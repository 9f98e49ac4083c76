// The part of the pack's edit unit that the manager calls: showing a validation error at the
// control whose value failed. The edit bases themselves come with their own unit.
#pragma once

#include "ui/Controls.h"

namespace qv {

// Shows Msg as an error message for Control: the control takes the focus (when it is on a form
// and can take it), then the message is shown in an error dialog. PromptCancelChanges is for the
// edit that raised the error, which offers to cancel its changes itself.
void qvShowExceptionError(fmx::TStyledControl* Control, const fmx::String& Msg, bool PromptCancelChanges);

}  // namespace qv
