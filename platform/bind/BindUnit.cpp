/*
 * Registers the binding link components, bind sources and the list adapter with the class registry
 * when the unit starts, so form files can name them, and unregisters the same classes when it
 * finishes; both steps walk the one list that BindClasses builds.
 */
#include "platform/bind/BindUnit.h"

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "platform/bind/BindObjectScope.h"

namespace fmx {

namespace {
std::vector<TClass> BindClasses() {
  return {TBindingsList::StaticClass(),           TLinkControlToField::StaticClass(),
          TLinkFillControlToField::StaticClass(), TLinkPropertyToField::StaticClass(),
          TBindSourceDB::StaticClass(),           TAdapterBindSource::StaticClass(),
          TPrototypeBindSource::StaticClass(),    TListBindSourceAdapter::StaticClass()};
}
}  // namespace

QV_UNIT(
    Unit_Bind, {},
    [] {
      for (TClass C : BindClasses()) RegisterClass(C);
    },
    [] {
      for (TClass C : BindClasses()) UnRegisterClass(C);
    })

}  // namespace fmx
