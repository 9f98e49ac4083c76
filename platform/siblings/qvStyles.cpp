/*
 * Looks up a named style resource for a scene; an empty name returns nil without searching.
 */
#include "siblings/qvStyles.h"

#include "ui/Styles.h"

namespace qv {

fmx::TFmxObject* qvGetStyle(fmx::IScene* Scene, const fmx::String& StyleName) {
  if (StyleName.empty()) return nullptr;
  return fmx::TStyleManager::FindStyleResource(Scene, StyleName);
}

}  // namespace qv
