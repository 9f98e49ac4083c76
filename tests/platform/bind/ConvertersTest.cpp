// Value conversion from a bound source to the member that shows it, and back.
#include <gtest/gtest.h>

#include "platform/bind/BindConverters.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

using namespace fmx;

namespace {
// A local enumeration registered with its names, so conversions can map text and ordinals onto it.
enum class TTone { Low, Middle, High };
QV_ENUM(TTone, u"Low", u"Middle", u"High")
}  // namespace

TEST(Converters, BuiltInRulesJoinTextNumbersBooleansDatesAndVariants) {
  // One conversion per case: source value, target type and expected value, with Name labelling a
  // failure.
  struct Case {
    const char* Name;
    TValue From;
    PTypeInfo To;
    TValue Expected;
  };
  // Empty and Null give the target's empty value: empty text, 0 or False. Text is trimmed before
  // parsing, so " 17 " gives 17. A float rounds, so 2.6 gives 3. An ordinal picks by position, so
  // 1 gives Middle.
  const std::vector<Case> Cases = {
      {"integer to text", TValue(42), StringTypeInfo(), TValue(String(u"42"))},
      {"float to text", TValue(2.5), StringTypeInfo(), TValue(String(u"2.5"))},
      {"Boolean to text", TValue(true), StringTypeInfo(), TValue(String(u"True"))},
      {"empty to text", TValue(), StringTypeInfo(), TValue(String())},
      {"Null to text", TValue(Null()), StringTypeInfo(), TValue(String())},
      {"text to integer", TValue(String(u" 17 ")), TypeInfo<int32_t>(), TValue(17)},
      {"empty text to integer", TValue(String()), TypeInfo<int32_t>(), TValue(0)},
      {"float to integer rounds", TValue(2.6), TypeInfo<int32_t>(), TValue(3)},
      {"text to float", TValue(String(u"1.25")), TypeInfo<double>(), TValue(1.25)},
      {"integer to float", TValue(4), TypeInfo<double>(), TValue(4.0)},
      {"text to Boolean", TValue(String(u"True")), BooleanTypeInfo(), TValue(true)},
      {"empty text to Boolean", TValue(String()), BooleanTypeInfo(), TValue(false)},
      {"integer to Boolean", TValue(2), BooleanTypeInfo(), TValue(true)},
      {"empty to Boolean", TValue(), BooleanTypeInfo(), TValue(false)},
      {"name to enumeration", TValue(String(u"High")), TypeInfo<TTone>(), TValue::From(TTone::High)},
      {"ordinal to enumeration", TValue(1), TypeInfo<TTone>(), TValue::From(TTone::Middle)},
      {"integer to Variant", TValue(5), VariantTypeInfo(), TValue::FromVariant(Variant(5))},
      {"empty to Variant is Null", TValue(), VariantTypeInfo(), TValue::FromVariant(Null())},
      {"Variant text to integer", TValue::FromVariant(Variant(u"8")), TypeInfo<int32_t>(), TValue(8)},
      {"Variant Null to integer", TValue::FromVariant(Null()), TypeInfo<int32_t>(), TValue(0)},
  };
  for (const auto& C : Cases) {
    TValue R = ConvertBindValue(C.From, C.To);
    // A Variant result is compared by its Variant content. IsNull is also checked on its own, so
    // the empty-to-Variant case must give Null rather than another equal-comparing value.
    if (C.To == VariantTypeInfo()) {  // a Variant value travels as its own type
      EXPECT_TRUE(R.AsVariant() == C.Expected.AsVariant()) << C.Name;
      EXPECT_EQ(R.AsVariant().IsNull(), C.Expected.AsVariant().IsNull()) << C.Name;
      continue;
    }
    // The result must carry exactly the target type, so a right value in the wrong type fails.
    EXPECT_EQ(R.TypeInfo(), C.To) << C.Name;
    // The failure message adds the converted text, turned into UTF-8 for the test output.
    EXPECT_TRUE(R == C.Expected) << C.Name << ": got " << StringToUtf8(R.ToString());
  }
  // Date-time to text is checked against DateTimeToStr of the same value, so it follows that
  // function's format rather than a fixed string.
  TValue D = ConvertBindValue(TValue::FromDateTime(45292.5), StringTypeInfo());
  EXPECT_EQ(D.AsString(), DateTimeToStr(45292.5));
  // A Variant Null converted to Variant stays Null.
  EXPECT_TRUE(ConvertBindValue(TValue::FromVariant(Null()), VariantTypeInfo()).AsVariant().IsNull());
}

// Text that does not parse raises EConvertError for each of these targets. An object value with no
// conversion to integer raises EBindConverterError instead.
TEST(Converters, BadInputRaisesClearErrors) {
  EXPECT_THROW(ConvertBindValue(TValue(String(u"abc")), TypeInfo<int32_t>()), EConvertError);
  EXPECT_THROW(ConvertBindValue(TValue(String(u"abc")), TypeInfo<double>()), EConvertError);
  EXPECT_THROW(ConvertBindValue(TValue(String(u"maybe")), BooleanTypeInfo()), EConvertError);
  EXPECT_THROW(ConvertBindValue(TValue(String(u"Loud")), TypeInfo<TTone>()), EConvertError);
  auto* O = new TObject();
  EXPECT_THROW(ConvertBindValue(TValue(O), TypeInfo<int32_t>()), EBindConverterError);
  delete O;
}

// A registered conversion is found by its source and target type names, here Boolean and string.
// While registered, it wins over the built-in rule.
TEST(Converters, RegisteredConverterTakesPrecedenceUntilUnregistered) {
  TConverterDescription D{u"BoolToYesNo", u"Boolean to Yes/No", u"", u"Boolean", u"string"};
  TValueRefConverterFactory::RegisterConversion(
      D, [](const TValue& V, PTypeInfo) { return TValue(String(V.AsBoolean() ? u"Yes" : u"No")); });
  EXPECT_EQ(ConvertBindValue(TValue(true), StringTypeInfo()).AsString(), u"Yes");
  EXPECT_EQ(ConvertBindValue(TValue(1), StringTypeInfo()).AsString(), u"1");  // other types untouched
  // Unregistering by the identifier brings back the built-in "True". FindConversion then finds no
  // Boolean-to-string entry.
  TValueRefConverterFactory::UnRegisterConversion(u"BoolToYesNo");
  EXPECT_EQ(ConvertBindValue(TValue(true), StringTypeInfo()).AsString(), u"True");
  EXPECT_FALSE(TValueRefConverterFactory::FindConversion(u"Boolean", u"string"));
}

// Each value type maps to one scope member type. The date-time type is taken from a date-time
// TValue.
TEST(Converters, MemberTypesOfValueTypes) {
  EXPECT_EQ(ScopeMemberTypeOf(StringTypeInfo()), TScopeMemberType::mtText);
  EXPECT_EQ(ScopeMemberTypeOf(TypeInfo<int32_t>()), TScopeMemberType::mtInteger);
  EXPECT_EQ(ScopeMemberTypeOf(TypeInfo<uint32_t>()), TScopeMemberType::mtUInteger);
  EXPECT_EQ(ScopeMemberTypeOf(TypeInfo<double>()), TScopeMemberType::mtFloat);
  EXPECT_EQ(ScopeMemberTypeOf(TypeInfo<Currency>()), TScopeMemberType::mtCurrency);
  EXPECT_EQ(ScopeMemberTypeOf(BooleanTypeInfo()), TScopeMemberType::mtBoolean);
  EXPECT_EQ(ScopeMemberTypeOf(TValue::FromDateTime(0).TypeInfo()), TScopeMemberType::mtDateTime);
  EXPECT_EQ(ScopeMemberTypeOf(VariantTypeInfo()), TScopeMemberType::mtVariant);
  // These pin the numeric values of three members, so inserting or reordering members of
  // TScopeMemberType fails here.
  EXPECT_EQ(static_cast<int>(TScopeMemberType::mtBitmap), 4);
  EXPECT_EQ(static_cast<int>(TScopeMemberType::mtCurrency), 10);
  EXPECT_EQ(static_cast<int>(TScopeMemberType::mtTime), 14);
}
