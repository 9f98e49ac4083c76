// The start-up unit of the concrete controls: uses each of their units, so that one entry in the
// UI folder's unit list registers them all.
#include "ui/ActnList.h"
#include "ui/Edit.h"
#include "ui/ObjectsExtra.h"
#include "ui/ScrollBox.h"
#include "ui/StdCtrls.h"
#include "ui/UIUnits.h"

namespace fmx {

QV_UNIT(Unit_StdControls,
        {&Unit_ActnList, &Unit_ObjectsExtra, &Unit_StdCtrls, &Unit_Edit, &Unit_ScrollBox},
        nullptr, nullptr)

}  // namespace fmx
