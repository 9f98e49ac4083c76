// Value conversion between a bound source (a data-set field, an adapter member) and the member
// that receives it (a control property): the member types of a scope, the built-in conversions
// and the registry of output converters that an application may add.
#pragma once

#include "platform/bind/BindConsts.h"
#include "platform/rtl/TypInfo.h"

namespace fmx {

// The kind of value a scope member holds.
enum class TScopeMemberType {
  mtUnknown,
  mtText,
  mtInteger,
  mtFloat,
  mtBitmap,
  mtMemo,
  mtBoolean,
  mtBCD,
  mtUInteger,
  mtDateTime,
  mtCurrency,
  mtObject,
  mtVariant,
  mtDate,
  mtTime,
  mtChar,
  mtTValue
};
QV_ENUM(TScopeMemberType, u"mtUnknown", u"mtText", u"mtInteger", u"mtFloat", u"mtBitmap", u"mtMemo", u"mtBoolean",
        u"mtBCD", u"mtUInteger", u"mtDateTime", u"mtCurrency", u"mtObject", u"mtVariant", u"mtDate", u"mtTime",
        u"mtChar", u"mtTValue")

// The member type of a value type (a property's type).
TScopeMemberType ScopeMemberTypeOf(PTypeInfo Info);
// The value type that carries a member of the given kind (Integer, Double, String, ...).
PTypeInfo ScopeMemberTypeInfo(TScopeMemberType MemberType);

// Converts Value to the type Target: first a registered output converter for the two type
// names, then the built-in rules (texts to and from numbers, Booleans and date/times, ordinals
// to enumerations, anything to Variant). An empty value becomes the target's empty value (the
// empty text, 0, False, Null). Raises EConvertError when a text does not convert, and
// EBindConverterError when no rule joins the two types.
TValue ConvertBindValue(const TValue& Value, PTypeInfo Target);

// Output converters registered by type name ("TDateTime", "string", "Integer", ...).
using TBindConvertFunc = std::function<TValue(const TValue& Value, PTypeInfo Target)>;
struct TConverterDescription {
  String ID;
  String Name;
  String FrameworkClass;  // empty: every framework
  String SourceType;
  String TargetType;
};

class TValueRefConverterFactory {
 public:
  // Registers a conversion from SourceType to TargetType under ID; a second registration with
  // the same ID replaces the first.
  static void RegisterConversion(const TConverterDescription& Description, const TBindConvertFunc& Convert);
  static void UnRegisterConversion(const String& ID);
  // The converter for the two type names, or null.
  static TBindConvertFunc FindConversion(const String& SourceType, const String& TargetType);
  static std::vector<TConverterDescription> GetConverterDescriptions();
};

}  // namespace fmx
