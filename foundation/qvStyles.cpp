/*
 * Looks up a style object by name, either in the style a scene uses or inside a given style
 * object.
 */
#include "foundation/qvStyles.h"

#include "platform/ui/Styles.h"

namespace qv {

using namespace fmx;

TFmxObject* qvGetStyle(IScene* Scene, const String& Name) { return TStyleManager::FindStyleResource(Scene, Name); }

TFmxObject* qvGetStyle(TFmxObject* Style, const String& Name) {
  if (!Style) return nullptr;
  return Style->FindStyleResource(Name, false);
}

}  // namespace qv
