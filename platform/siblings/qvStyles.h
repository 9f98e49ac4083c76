// Style lookup by name for the pack's controls.
#pragma once

#include "ui/FmxTypes.h"

namespace qv {

// The style object named StyleName that controls on Scene would use (the scene's style book
// first, then the active style), or nil when there is none.
fmx::TFmxObject* qvGetStyle(fmx::IScene* Scene, const fmx::String& StyleName);

}  // namespace qv
