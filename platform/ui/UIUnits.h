// The start-up unit of the UI folder: one unit that uses every unit of platform/ui, so that a
// program initializes the whole framework (class registration for form files, the screen and
// the application, the style manager) with InitializeUnit(Unit_UI()).
//
// Adding a unit: declare its accessor below and add it to the uses list in UIUnits.cpp.
#pragma once

#include "platform/rtl/Units.h"

namespace fmx {

TUnit& Unit_UI();

// The units of the folder.
TUnit& Unit_FmxTypes();
TUnit& Unit_Controls();
TUnit& Unit_Layouts();
TUnit& Unit_Objects();
TUnit& Unit_Styles();
TUnit& Unit_Forms();
// The concrete controls (StdControlsUnit.cpp): every unit from StdCtrls to Menus.
TUnit& Unit_StdControls();
// Graphics, timers, animations, effects and platform services (GraphicsUnit.cpp).
TUnit& Unit_Graphics();

}  // namespace fmx
