/*
 * Out-of-line raise helpers that the generic lists and dictionaries call for a bad index, a
 * duplicate key or a missing key. Also a case-ignoring string comparer whose hash upper-cases
 * first, so keys equal under SameText hash alike.
 */
#include "platform/rtl/Generics.h"

#include "platform/rtl/SysUtils.h"

namespace fmx {

void RaiseListArgumentOutOfRange() { throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange); }
void RaiseDictionaryDuplicate() { throw EListError(u"Duplicates not allowed"); }
void RaiseDictionaryKeyNotFound() { throw EListError(u"Item not found"); }

IPtr<IEqualityComparer<String>> TIStringComparer::Ordinal() {
  return TEqualityComparer<String>::Construct([](const String& A, const String& B) { return SameText(A, B); },
                                              [](const String& S) { return std::hash<String>()(UpperCase(S)); });
}

}  // namespace fmx
