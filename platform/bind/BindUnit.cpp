#include "bind/BindUnit.h"

#include "bind/BindDBScope.h"
#include "bind/BindLinks.h"
#include "bind/BindObjectScope.h"

namespace fmx {

namespace {
std::vector<TClass> BindClasses() {
  return {TBindingsList::StaticClass(),        TLinkControlToField::StaticClass(),
          TLinkFillControlToField::StaticClass(), TLinkPropertyToField::StaticClass(),
          TBindSourceDB::StaticClass(),        TAdapterBindSource::StaticClass(),
          TPrototypeBindSource::StaticClass(), TListBindSourceAdapter::StaticClass()};
}
}  // namespace

QV_UNIT(Unit_Bind, {}, [] {
  for (TClass C : BindClasses()) RegisterClass(C);
}, [] {
  for (TClass C : BindClasses()) UnRegisterClass(C);
})

}  // namespace fmx
