// The part of the pack's edit unit that the manager calls: showing a validation error at the
// control whose value failed. The edit bases themselves come with their own unit.
#pragma once

#include "ui/Controls.h"

namespace qv {

// Shows Msg as an error message for Control: the control takes the focus (when it is on a form
// and can take it), then the message is shown in a dialog. With PromptCancelChanges the dialog
// also asks whether to cancel the changes (No, keeping them, is its default button); Yes puts
// the bound field's value back into the control through its edit link.
void qvShowExceptionError(fmx::TStyledControl* Control, const fmx::String& Msg, bool PromptCancelChanges);

// The question added to the message when the changes may be cancelled.
inline constexpr const char16_t* SCancelChangesQuestion = u"Cancel changes?";

}  // namespace qv
