// Style lookup by name for the pack's controls: a named style in the style a scene uses, or a
// named part inside a style object.
#pragma once

#include "platform/ui/Controls.h"

namespace qv {

// The style object named Name in the style Scene uses: its form's style book first, then the
// active style (the active style alone for a null scene); null when there is none.
fmx::TFmxObject* qvGetStyle(fmx::IScene* Scene, const fmx::String& Name);
// The part named Name (by StyleName, searched depth-first) inside Style; null when Style is
// null or has no such part.
fmx::TFmxObject* qvGetStyle(fmx::TFmxObject* Style, const fmx::String& Name);

}  // namespace qv
