// The record indicator the grids share: the extra style that holds the indicator images of a
// record in browse and in edit ("indicatorbrowse", "indicatoredit"), and the icon each shows.
#pragma once

#include "platform/rtl/ComponentRef.h"
#include "platform/ui/Controls.h"

namespace qv {

// The grids' extra style "qvdatagridextrastyle": the one in the style Grid's scene uses, else
// Cache; on first need Cache is cloned (owned by Grid) from the built-in resource and left in the
// scene's style book, when there is one, for the next lookup. Nil when neither holds it.
fmx::TFmxObject* qvGridExtraStyle(fmx::TControl* Grid, fmx::TComponentRef<fmx::TFmxObject>& Cache);
// The indicator part of the extra style for a record in browse, or in edit (an insert too); nil
// without one.
fmx::TFmxObject* qvIndicatorPart(fmx::TFmxObject* ExtraStyle, bool Editing);
// A part's icon: its first child control; nil without one.
fmx::TControl* qvPartIcon(fmx::TFmxObject* Part);

}  // namespace qv
