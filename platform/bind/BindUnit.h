// Start-up of the binding framework: registers its components for form files.
#pragma once

#include "platform/rtl/Units.h"

namespace fmx {

TUnit& Unit_Bind();

}  // namespace fmx
