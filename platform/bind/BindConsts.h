// Exceptions and message texts of the binding framework.
#pragma once

#include "platform/rtl/System.h"

namespace fmx {

// Raised by bind scopes for unknown or read-only members, with a message from BindConst.
QV_EXCEPTION_CLASS(EBindCompError, Exception);
// Raised when a value cannot be converted to the type a binding needs. The conversion code builds
// its message from sCannotConvert.
QV_EXCEPTION_CLASS(EBindConverterError, Exception);

namespace BindConst {
// Each %s is filled in order by FmtS.
inline constexpr const char16_t* sNoObservableMember = u"Component %s does not have an observable member";
// Takes the member name.
inline constexpr const char16_t* sMemberNotFound = u"Field '%s' not found";
inline constexpr const char16_t* sMemberReadOnly = u"Field '%s' cannot be modified";
inline constexpr const char16_t* sPropertyNotFound = u"Property %s not found in component %s";
inline constexpr const char16_t* sNotEditing = u"Not in edit or insert mode";
inline constexpr const char16_t* sAdapterInactive = u"Cannot perform this operation on an inactive adapter";
inline constexpr const char16_t* sAdapterEmpty = u"Cannot perform this operation on an empty adapter";
inline constexpr const char16_t* sAdapterReadOnly = u"Cannot modify a read-only adapter";
inline constexpr const char16_t* sInsertNotSupported = u"Adapter does not support inserting items";
inline constexpr const char16_t* sDeleteNotSupported = u"Adapter does not support deleting items";
inline constexpr const char16_t* sNoList = u"Adapter has no list";
inline constexpr const char16_t* sItemClassMismatch = u"Item of class %s cannot be held by this list";
// Takes the source type name and then the target type name. For an unmatched enumeration text, the
// text itself fills the first slot.
inline constexpr const char16_t* sCannotConvert = u"Cannot convert a value of type %s to type %s";
inline constexpr const char16_t* sInvalidBoolean = u"'%s' is not a valid boolean value";
}  // namespace BindConst

}  // namespace fmx
