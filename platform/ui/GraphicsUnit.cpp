// The start-up unit of graphics, time and services: registers the classes that form files
// create (timers, animations, effects) and, at the end, drops the measuring canvas and puts the
// platform services back to this platform's defaults.
#include "platform/rtl/Units.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Timers.h"

namespace fmx {

QV_UNIT(
    Unit_Graphics, {},
    [] {
      RegisterClasses({TTimer::StaticClass(), TFloatAnimation::StaticClass(), TColorAnimation::StaticClass(),
                       TShadowEffect::StaticClass(), TGlowEffect::StaticClass(), TBitmap::StaticClass()});
    },
    [] {
      TCanvasManager::UnInitialize();
      TPlatformServices::Current().ResetToDefaults();
    })

}  // namespace fmx
