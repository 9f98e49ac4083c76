// The start-up unit of the concrete controls: uses each of their units, so that one entry in the
// UI folder's unit list registers them all.
#include "platform/ui/ActnList.h"
#include "platform/ui/Calendar.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Header.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ObjectsExtra.h"
#include "platform/ui/Popup.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UIUnits.h"

namespace fmx {

QV_UNIT(Unit_StdControls,
        {&Unit_ActnList, &Unit_ObjectsExtra, &Unit_StdCtrls, &Unit_Edit, &Unit_ScrollBox, &Unit_ListBox, &Unit_Popup,
         &Unit_Calendar, &Unit_Header, &Unit_Memo, &Unit_Menus, &Unit_ExtCtrls},
        nullptr, nullptr)

}  // namespace fmx
