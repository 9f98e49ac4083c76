// The start-up unit of the concrete controls: uses each of their units, so that one entry in the
// UI folder's unit list registers them all.
#include "ui/ActnList.h"
#include "ui/Calendar.h"
#include "ui/Edit.h"
#include "ui/ExtCtrls.h"
#include "ui/Header.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/ObjectsExtra.h"
#include "ui/Popup.h"
#include "ui/ScrollBox.h"
#include "ui/StdCtrls.h"
#include "ui/UIUnits.h"

namespace fmx {

QV_UNIT(Unit_StdControls,
        {&Unit_ActnList, &Unit_ObjectsExtra, &Unit_StdCtrls, &Unit_Edit, &Unit_ScrollBox, &Unit_ListBox, &Unit_Popup,
         &Unit_Calendar, &Unit_Header, &Unit_Memo, &Unit_Menus, &Unit_ExtCtrls},
        nullptr, nullptr)

}  // namespace fmx
