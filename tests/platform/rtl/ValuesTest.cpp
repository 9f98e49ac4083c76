// TValue and Variant: what each kind reads as (strict for TValue, converting for Variant), their
// display texts, the platform's variant equality, and variant arrays.
#include <gtest/gtest.h>

#include <limits>

#include "RtlTestSupport.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Variants.h"

using namespace fmx;

namespace values {

enum class TTone { Low, Mid, High };
// These names are the texts ToString shows for TTone values and sets, for example "High" and
// "[Low,High]".
QV_ENUM(TTone, u"Low", u"Mid", u"High")
using TTones = TSet<TTone>;

// TThing and TOtherThing are unrelated TComponent subclasses, so that reading one as the other can
// be shown to fail.
class TThing : public TComponent {
  QV_CLASS(TThing, TComponent)
  using TComponent::TComponent;
};
class TOtherThing : public TComponent {
  QV_CLASS(TOtherThing, TComponent)
  using TComponent::TComponent;
};
QV_REGISTER_CLASS_NOPROPS(TThing)
QV_REGISTER_CLASS_NOPROPS(TOtherThing)

class ICounter : public virtual IInterface {
 public:
  virtual int Next() = 0;
};
class TCounter : public TInterfacedObject, public ICounter {
 public:
  // Pre-increment makes the first call return 1.
  int Next() override { return ++N; }
  int N = 0;
};

}  // namespace values

using namespace values;

class Values : public rtltest::RtlTest {};

// Which strict reads each kind of TValue allows; a refused read raises EInvalidCast.
TEST_F(Values, TValueReadsAreStrictPerKind) {
  // Created without an owner, so the test frees it itself at the end.
  auto* Obj = Create<TThing>(nullptr);
  // Shown below as 3/5/2024, with the month first.
  const TValue Date = TValue::FromDateTime(EncodeDate(2024, 3, 5));
  struct TCase {
    const char* Name;
    TValue V;
    const char16_t* Display;  // ToString
    // The expected results of IsType for String, int32_t, double and bool. Rows to note: the int64
    // -5 fits and so counts as int32_t; every integer also counts as double, and so do currency
    // and date; an enumeration or set counts as none of them; a null variant counts as String.
    bool Str, Int, Float, Bool;
  } Cases[] = {
      {"empty", TValue(), u"", true, false, false, false},
      {"integer", TValue(42), u"42", false, true, true, false},
      {"int64", TValue(int64_t(-5)), u"-5", false, true, true, false},
      {"double", TValue(1.5), u"1.5", false, false, true, false},
      {"currency", TValue::From(Currency::FromDouble(2.25)), u"2.25", false, false, true, false},
      {"date", Date, u"3/5/2024", false, false, true, false},
      {"boolean", TValue(true), u"True", false, false, false, true},
      {"string", TValue(u"abc"), u"abc", true, false, false, false},
      {"enumeration", TValue::From(TTone::High), u"High", false, false, false, false},
      {"set", TValue::From(TTones{TTone::Low, TTone::High}), u"[Low,High]", false, false, false, false},
      {"object", TValue(static_cast<TObject*>(Obj)), nullptr, false, false, false, false},
      {"null variant", TValue::FromVariant(Null()), u"", true, false, false, false},
  };
  // A nil object shows as nothing, like an empty value.
  EXPECT_EQ(TValue(static_cast<TObject*>(nullptr)).ToString(), u"");
  for (const auto& C : Cases) {
    // The object row has no Display because its text includes an address; its prefix is checked
    // further down.
    if (C.Display) {
      EXPECT_EQ(C.V.ToString(), C.Display) << C.Name;
    }
    EXPECT_EQ(C.V.IsType<String>(), C.Str) << C.Name;
    EXPECT_EQ(C.V.IsType<int32_t>(), C.Int) << C.Name;
    EXPECT_EQ(C.V.IsType<double>(), C.Float) << C.Name;
    EXPECT_EQ(C.V.IsType<bool>(), C.Bool) << C.Name;
    // Reads must agree with IsType: any read that IsType refuses raises EInvalidCast.
    if (!C.Str) {
      EXPECT_THROW(C.V.AsString(), EInvalidCast) << C.Name;
    }
    if (C.V.Kind() == TTypeKind::tkVariant) continue;  // variants convert on reading
    if (!C.Int) {
      EXPECT_THROW(C.V.AsInteger(), EInvalidCast) << C.Name;
    }
    if (!C.Bool) {
      EXPECT_THROW(C.V.AsBoolean(), EInvalidCast) << C.Name;
    }
  }
  EXPECT_EQ(TValue(42).AsExtended(), 42.0);  // ordinals widen to floats
  EXPECT_TRUE(Date.IsDateTime());
  // AsType with the enumeration or set type gives back exactly the value that was stored.
  EXPECT_EQ(TValue::From(TTone::Mid).AsType<TTone>(), TTone::Mid);
  EXPECT_EQ(TValue::From(TTones{TTone::Mid}).AsType<TTones>(), TTones{TTone::Mid});
  // Currency and date keep their own variant types when converted, rather than becoming doubles.
  EXPECT_EQ(TValue::From(Currency::FromDouble(2.25)).AsVariant().VarType(), varCurrency);
  EXPECT_EQ(Date.AsVariant().VarType(), varDate);
  // The object's text is "(TThing @" followed by an address, so only those first nine characters
  // are compared.
  EXPECT_EQ(TValue(static_cast<TObject*>(Obj)).ToString().substr(0, 9), u"(TThing @");
  Obj->Free();
}

TEST_F(Values, TValueObjectsInterfacesAndMethods) {
  auto* Obj = Create<TThing>(nullptr);
  TValue V(static_cast<TObject*>(Obj));
  EXPECT_FALSE(V.IsEmpty());
  EXPECT_EQ(V.AsObject(), Obj);
  EXPECT_EQ(V.AsType<TThing*>(), Obj);
  TOtherThing* Other = nullptr;
  // TryAsType reports the mismatch by returning false, whereas AsType raises.
  EXPECT_FALSE(V.TryAsType(Other));  // the class does not fit
  EXPECT_THROW(V.AsType<TOtherThing*>(), EInvalidCast);
  EXPECT_TRUE(TValue(static_cast<TObject*>(nullptr)).IsEmpty());
  EXPECT_EQ(TValue().AsType<TThing*>(), nullptr);  // empty reads as nil
  Obj->Free();

  IPtr<ICounter> Counter(Create<TCounter>());
  TValue I = TValue::From(Counter);
  EXPECT_FALSE(I.IsEmpty());
  EXPECT_EQ(I.AsType<IPtr<ICounter>>()->Next(), 1);
  // The temporary IPtr that AsType produced on the previous line is gone by now, so the two
  // references belong to Counter and to I.
  EXPECT_EQ(dynamic_cast<TCounter*>(Counter.Get())->RefCount(), 2);  // the value holds a reference
  // A nil interface gives an empty value.
  EXPECT_TRUE(TValue::From(IPtr<ICounter>()).IsEmpty());

  int Calls = 0;
  // The event wraps a lambda that counts calls through its captured reference.
  TValue M = TValue::From(TNotifyEvent([&](TObject*) { ++Calls; }));
  EXPECT_FALSE(M.IsEmpty());
  // A method value shows as "(method)".
  EXPECT_EQ(M.ToString(), u"(method)");
  M.AsType<TNotifyEvent>()(nullptr);
  EXPECT_EQ(Calls, 1);
  // An empty event gives an empty value.
  EXPECT_TRUE(TValue::From(TNotifyEvent()).IsEmpty());
  EXPECT_FALSE(TValue().AsType<TNotifyEvent>());  // an empty value clears an event
  // A non-method value cannot be read as an event.
  EXPECT_THROW(TValue(3).AsType<TNotifyEvent>(), EInvalidCast);

  // TValue equality matches integers of different widths by value, but does not convert between an
  // integer and a string, unlike Variant below.
  EXPECT_TRUE(TValue(3) == TValue(int64_t(3)));
  EXPECT_FALSE(TValue(3) == TValue(u"3"));
  // An empty value equals a nil object.
  EXPECT_TRUE(TValue() == TValue(static_cast<TObject*>(nullptr)));
  EXPECT_EQ(TValue::FromVariant(Variant(7)).AsInteger(), 7);
  EXPECT_EQ(TValue::FromVariant(Variant(u"x")).AsString(), u"x");
}

TEST_F(Values, VariantEqualityAsThePlatformCompares) {
  IPtr<IInterface> Intf(Create<TCounter>());
  struct TCase {
    Variant A, B;
    // Each pair is also compared reversed, so equality must be symmetric. Null equals only Null;
    // Empty equals the empty string and zero; numeric text compares by value; strings compare
    // case-sensitively; arrays compare element by element; and an array never equals a scalar.
    bool Equal;
  } Cases[] = {
      {Null(), Null(), true},
      {Null(), Variant(), false},
      {Null(), Variant(u""), false},
      {Null(), Variant(0), false},
      {Variant(), Variant(), true},
      {Variant(), Variant(u""), true},
      {Variant(), Variant(0), true},  // Empty reads as zero
      {Variant(12), Variant(u"12"), true},
      {Variant(12), Variant(u"12.0"), true},  // a numeric text compares by value
      {Variant(12), Variant(u"012"), true},
      {Variant(12), Variant(u"abc"), false},
      {Variant(1.5), Variant(u"1.5"), true},
      {Variant(int64_t(1) << 40), Variant(int64_t(1) << 40), true},
      {Variant(2), Variant(2.0), true},
      {Variant(u"abc"), Variant(u"abc"), true},
      {Variant(u"abc"), Variant(u"ABC"), false},
      {Variant(true), Variant(true), true},
      {Variant(true), Variant(false), false},
      {Variant(Currency::FromDouble(1.5)), Variant(1.5), true},
      {VarArrayOf({1, u"x"}), VarArrayOf({1, u"x"}), true},
      {VarArrayOf({1, u"x"}), VarArrayOf({1, u"y"}), false},
      {VarArrayOf({1}), Variant(1), false},
      {Variant(Intf), Variant(Intf), true},
      {Variant(Intf), Variant(u"x"), false},  // no text to compare: unequal, never an error
      {Variant(Intf), Variant(), false},
  };
  for (const auto& C : Cases) {
    // On a failure the message names both variant types, via VarTypeAsText.
    EXPECT_EQ(C.A == C.B, C.Equal) << StringToUtf8(VarTypeAsText(C.A.VarType())) << " vs "
                                   << StringToUtf8(VarTypeAsText(C.B.VarType()));
    EXPECT_EQ(C.B == C.A, C.Equal) << "reversed";
  }
  // A variant also compares directly with a string literal.
  EXPECT_TRUE(Variant(u"abc") == u"abc");
  // Null is unequal to an empty string here too.
  EXPECT_FALSE(Null() == u"");
}

TEST_F(Values, VariantConversionsAndTheirErrors) {
  // Leading spaces are accepted when converting text to an integer.
  EXPECT_EQ(Variant(u" 42").AsInteger(), 42);
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves to even
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant(true).AsString(), u"True");
  EXPECT_EQ(Variant(1.25).AsString(), u"1.25");
  // A date variant shows month/day/year, and text in that form converts back to the same date.
  EXPECT_EQ(Variant::FromDateTime(EncodeDate(2024, 3, 5)).AsString(), u"3/5/2024");
  EXPECT_EQ(Variant(u"3/5/2024").AsDateTime(), EncodeDate(2024, 3, 5));
  EXPECT_TRUE(Variant(u"True").AsBoolean());
  // Any nonzero integer reads as true.
  EXPECT_TRUE(Variant(2).AsBoolean());
  EXPECT_EQ(VarToStr(Null()), u"");
  // VarToStrDef returns the default only for Null; any other value gives its own text.
  EXPECT_EQ(VarToStrDef(Null(), u"-"), u"-");
  EXPECT_EQ(VarToStrDef(Variant(5), u"-"), u"5");

  try {
    Variant(u"abc").AsDouble();
    FAIL() << "no exception";
  } catch (const EVariantTypeCastError& E) {
    // The message names both the source type and the target type.
    EXPECT_EQ(E.Message(), u"Could not convert variant of type (UnicodeString) into type (Double)");
  }
  EXPECT_THROW(Null().AsInteger(), EVariantTypeCastError);
  EXPECT_THROW(Null().AsBoolean(), EVariantTypeCastError);
  EXPECT_THROW(Variant(u"maybe").AsBoolean(), EVariantTypeCastError);
  // 2^40 does not fit in 32 bits, so the read raises rather than truncating.
  EXPECT_THROW(Variant(int64_t(1) << 40).AsInteger(), EVariantTypeCastError);
  // Month 13 and day 45 are invalid, so the conversion raises.
  EXPECT_THROW(Variant(u"13/45/2024").AsDateTime(), EVariantTypeCastError);
}

// Currency keeps ten-thousandths in 64 bits: a number past that range (or no number) raises the
// range error instead of becoming some other amount.
TEST_F(Values, CurrencyFromDoubleKeepsTheAmountOrRaisesTheRangeError) {
  struct Case {
    double D;
    // The amount times ten thousand, rounded: for example, 1.23456 gives 12345.6, which rounds to
    // 12346.
    int64_t Scaled;
    // Refused rows cover the first amount whose scaled value reaches 2^63, huge values of both
    // signs, both infinities and NaN; 9e14 still fits because 9e18 is below 2^63.
    bool Refused;
  } Cases[] = {
      {2.25, 22500, false},
      {-2.5, -25000, false},
      {1.23456, 12346, false},
      {900000000000000.0, 9000000000000000000, false},
      {-900000000000000.0, -9000000000000000000, false},
      {922337203685477.625, 0, true},  // ten thousand times it is 2^63
      {1e300, 0, true},
      {-1e300, 0, true},
      {std::numeric_limits<double>::infinity(), 0, true},
      {-std::numeric_limits<double>::infinity(), 0, true},
      {std::numeric_limits<double>::quiet_NaN(), 0, true},
  };
  for (const Case& C : Cases) {
    // On a failure, the trace shows which input was being tested.
    SCOPED_TRACE(testing::Message() << C.D);
    if (!C.Refused) {
      EXPECT_EQ(Currency::FromDouble(C.D).Scaled, C.Scaled);
      continue;
    }
    try {
      Currency::FromDouble(C.D);
      ADD_FAILURE() << "no exception";
    } catch (const ERangeError& E) {
      // The refusal carries the standard range error text.
      EXPECT_EQ(E.Message(), u"Range check error");
    }
  }
  // A currency variant hands back the amount it was given, the largest ones too, which no double
  // holds exactly.
  for (int64_t Scaled : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), int64_t{12345}}) {
    // The extreme int64 values must come back unchanged, not rounded, and so must an ordinary one.
    EXPECT_EQ(Variant(Currency{Scaled}).AsCurrency().Scaled, Scaled);
  }
}

TEST_F(Values, VariantArraysAreBoundedAndCopiedOnWrite) {
  // Three elements, indexed 0 to 2; the last one is Null.
  Variant Key = VarArrayOf({1, u"x", Null()});
  EXPECT_TRUE(VarIsArray(Key));
  // Dimensions are numbered from 1; three elements give the bounds 0 and 2.
  EXPECT_EQ(VarArrayLowBound(Key, 1), 0);
  EXPECT_EQ(VarArrayHighBound(Key, 1), 2);
  EXPECT_TRUE(VarIsNull(Key[2]));
  Variant Copy = Key;
  // Writing through the copy leaves Key's element unchanged, as the next lines check.
  Copy[1] = Variant(u"y");
  EXPECT_TRUE(Key[1] == u"x");  // the original keeps its value
  EXPECT_TRUE(Copy[1] == u"y");
  // Indexes past either bound raise EVariantError.
  EXPECT_THROW(Key[3], EVariantError);
  EXPECT_THROW(Key[-1], EVariantError);
  // Indexing a non-array, or asking for its bounds, raises EVariantError.
  EXPECT_THROW(Variant(1)[0], EVariantError);
  EXPECT_THROW(VarArrayHighBound(Variant(1), 1), EVariantError);
  // An array cannot be read as text; the read raises a cast error.
  EXPECT_THROW(Key.AsString(), EVariantTypeCastError);
}
