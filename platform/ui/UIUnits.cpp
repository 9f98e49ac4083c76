#include "platform/ui/UIUnits.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Controls.h"

namespace fmx {

QV_UNIT(
    Unit_FmxTypes, {},
    [] {
      RegisterClasses(
          {TFmxObject::StaticClass(), TPosition::StaticClass(), TBounds::StaticClass(), TControlSize::StaticClass()});
    },
    nullptr)

QV_UNIT(
    Unit_Controls, {&Unit_FmxTypes},
    [] {
      RegisterClasses({TControl::StaticClass(), TStyledControl::StaticClass(), TTextControl::StaticClass()});
    },
    nullptr)

// Every unit of platform/ui; each one registers its classes and sets up its process-wide state.
QV_UNIT(Unit_UI,
        {&Unit_FmxTypes, &Unit_Controls, &Unit_Layouts, &Unit_Objects, &Unit_Styles, &Unit_Forms, &Unit_StdControls,
         &Unit_Graphics},
        nullptr, nullptr)

}  // namespace fmx
