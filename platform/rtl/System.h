// Basic types of the runtime: strings, numbers, sets, exceptions and UTF conversion at the edges.
#pragma once

#include <bitset>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fmx {

using String = std::u16string;
using Char = char16_t;
using WideChar = char16_t;
using Integer = int32_t;
using Cardinal = uint32_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using Word = uint16_t;
using Byte = uint8_t;
using ShortInt = int8_t;
using SmallInt = int16_t;
using LongWord = uint32_t;
using NativeInt = intptr_t;
using Single = float;
using Double = double;
using Extended = double;
using TDateTime = double;
using TDate = double;
using TTime = double;
using TBytes = std::vector<uint8_t>;
using TArray_String = std::vector<String>;

// Currency is a 64-bit integer scaled by 10,000, as on the platform.
struct Currency {
  int64_t Scaled = 0;
  // The nearest ten-thousandth, halves away from zero; ERangeError past the 64-bit range or for
  // NaN, where TryFromDouble answers false and leaves c alone.
  static Currency FromDouble(double d);
  static bool TryFromDouble(double d, Currency& c);
  double ToDouble() const { return static_cast<double>(Scaled) / 10000.0; }
  bool operator==(const Currency&) const = default;
  auto operator<=>(const Currency&) const = default;
};

// UTF-8 <-> UTF-16 conversion, used only at input/output edges. Malformed UTF-8 and unpaired
// surrogates become U+FFFD.
String Utf8ToString(std::string_view s);
std::string StringToUtf8(const String& s);
inline String S(const char* utf8) { return Utf8ToString(utf8); }
inline String S(const std::string& utf8) { return Utf8ToString(utf8); }
// Appends a code point as one or two UTF-16 units.
void AppendCodePoint(String& S, uint32_t CodePoint);

// ---------------------------------------------------------------------------------------------
// A set over an enumeration: TSet<TGridOption> etc. Enumerations up to N members (default 128).
template <class E, std::size_t N = 128>
class TSet {
 public:
  constexpr TSet() = default;
  TSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  static TSet FromBits(uint64_t bits) {
    TSet s;
    for (std::size_t i = 0; i < 64 && i < N; ++i)
      if (bits & (uint64_t(1) << i)) s.FBits.set(i);
    return s;
  }
  uint64_t ToBits() const {
    uint64_t r = 0;
    for (std::size_t i = 0; i < 64 && i < N; ++i)
      if (FBits.test(i)) r |= uint64_t(1) << i;
    return r;
  }
  bool Contains(E e) const { return FBits.test(static_cast<std::size_t>(e)); }
  TSet& Include(E e) {
    FBits.set(static_cast<std::size_t>(e));
    return *this;
  }
  TSet& Exclude(E e) {
    FBits.reset(static_cast<std::size_t>(e));
    return *this;
  }
  bool Empty() const { return FBits.none(); }
  bool IsEmpty() const { return FBits.none(); }
  std::size_t Count() const { return FBits.count(); }
  TSet operator+(const TSet& o) const { return TSet(FBits | o.FBits); }
  TSet operator-(const TSet& o) const { return TSet(FBits & ~o.FBits); }
  TSet operator*(const TSet& o) const { return TSet(FBits & o.FBits); }
  TSet operator+(E e) const { return TSet(*this).Include(e); }
  TSet operator-(E e) const { return TSet(*this).Exclude(e); }
  TSet& operator+=(const TSet& o) {
    FBits |= o.FBits;
    return *this;
  }
  TSet& operator-=(const TSet& o) {
    FBits &= ~o.FBits;
    return *this;
  }
  TSet& operator*=(const TSet& o) {
    FBits &= o.FBits;
    return *this;
  }
  TSet& operator+=(E e) { return Include(e); }
  TSet& operator-=(E e) { return Exclude(e); }
  bool operator==(const TSet& o) const { return FBits == o.FBits; }
  // a <= b: every member of a is in b
  bool operator<=(const TSet& o) const { return (FBits & ~o.FBits).none(); }
  bool operator>=(const TSet& o) const { return o <= *this; }
  const std::bitset<N>& Bits() const { return FBits; }

 private:
  explicit TSet(const std::bitset<N>& b) : FBits(b) {}
  std::bitset<N> FBits;
};

// ---------------------------------------------------------------------------------------------
// Exceptions carry the platform's class names and message texts.
class Exception : public std::exception {
 public:
  explicit Exception(const String& Msg) : FMessage(Msg) {}
  Exception(const String& Fmt, std::initializer_list<String> Args);
  virtual ~Exception() = default;
  const String& Message() const { return FMessage; }
  void SetMessage(const String& Msg) {
    FMessage = Msg;
    FWhat.clear();
  }
  const char* what() const noexcept override;
  virtual const char* ClassName() const { return "Exception"; }
  // Whether this exception's class or one of its ancestors is named Name.
  virtual bool InheritsFrom(const char* Name) const;

 private:
  String FMessage;
  mutable std::string FWhat;
};

// Declares an exception class with the platform's name and parent.
#define QV_EXCEPTION_CLASS(Name, Parent)                                       \
  class Name : public Parent {                                                 \
    using QvExceptionBase = Parent;                                            \
                                                                               \
   public:                                                                     \
    using QvExceptionBase::QvExceptionBase;                                    \
    const char* ClassName() const override { return #Name; }                   \
    bool InheritsFrom(const char* N) const override {                          \
      return std::string_view(N) == #Name || QvExceptionBase::InheritsFrom(N); \
    }                                                                          \
  }

QV_EXCEPTION_CLASS(EConvertError, Exception);
QV_EXCEPTION_CLASS(EInvalidCast, Exception);
QV_EXCEPTION_CLASS(EIntfCastError, Exception);
QV_EXCEPTION_CLASS(EAbstractError, Exception);
QV_EXCEPTION_CLASS(EInvalidOperation, Exception);
QV_EXCEPTION_CLASS(EInvalidPointer, Exception);
QV_EXCEPTION_CLASS(EArgumentException, Exception);
QV_EXCEPTION_CLASS(EArgumentOutOfRangeException, EArgumentException);
QV_EXCEPTION_CLASS(EArgumentNilException, EArgumentException);
QV_EXCEPTION_CLASS(EListError, Exception);
QV_EXCEPTION_CLASS(EStringListError, Exception);
QV_EXCEPTION_CLASS(EComponentError, Exception);
QV_EXCEPTION_CLASS(EVariantError, Exception);
QV_EXCEPTION_CLASS(EVariantTypeCastError, EVariantError);
QV_EXCEPTION_CLASS(EPropertyError, Exception);
QV_EXCEPTION_CLASS(EPropertyConvertError, Exception);
QV_EXCEPTION_CLASS(ENotSupportedException, Exception);
QV_EXCEPTION_CLASS(ENotImplemented, Exception);
QV_EXCEPTION_CLASS(EExternal, Exception);
QV_EXCEPTION_CLASS(EIntError, EExternal);
QV_EXCEPTION_CLASS(ERangeError, EIntError);
QV_EXCEPTION_CLASS(EIntOverflow, EIntError);
QV_EXCEPTION_CLASS(EDivByZero, EIntError);
QV_EXCEPTION_CLASS(EMathError, EExternal);
QV_EXCEPTION_CLASS(EZeroDivide, EMathError);
QV_EXCEPTION_CLASS(EOverflow, EMathError);
QV_EXCEPTION_CLASS(EInvalidOp, EMathError);
QV_EXCEPTION_CLASS(EAssertionFailed, Exception);
QV_EXCEPTION_CLASS(EAbort, Exception);
QV_EXCEPTION_CLASS(EStreamError, Exception);
QV_EXCEPTION_CLASS(EFilerError, EStreamError);
QV_EXCEPTION_CLASS(EReadError, EFilerError);
QV_EXCEPTION_CLASS(EWriteError, EFilerError);
QV_EXCEPTION_CLASS(EClassNotFound, EFilerError);
QV_EXCEPTION_CLASS(EParserError, Exception);
QV_EXCEPTION_CLASS(EInOutError, Exception);
QV_EXCEPTION_CLASS(EOutOfMemory, Exception);

// Raises the silent exception that the application swallows.
[[noreturn]] void Abort();
// Raises EAssertionFailed when Condition is false.
void Assert(bool Condition, const String& Msg = u"Assertion failure");

// Message texts of the runtime, as the platform words them.
namespace SysConst {
inline constexpr const char16_t* SAssignError = u"Cannot assign a %s to a %s";
inline constexpr const char16_t* SInvalidCast = u"Invalid class typecast";
inline constexpr const char16_t* SIntfCastError = u"Interface not supported";
inline constexpr const char16_t* SAbstractError = u"Abstract Error";
inline constexpr const char16_t* SListIndexError = u"List index out of bounds (%d)";
inline constexpr const char16_t* SArgumentOutOfRange = u"Argument out of range";
inline constexpr const char16_t* SRangeError = u"Range check error";
inline constexpr const char16_t* SOperationAborted = u"Operation aborted";
inline constexpr const char16_t* SAssertionFailed = u"Assertion failed";
inline constexpr const char16_t* SDuplicateName = u"A component named %s already exists";
inline constexpr const char16_t* SInvalidName = u"'%s' is not a valid component name";
inline constexpr const char16_t* SUnknownProperty = u"Property %s does not exist";
inline constexpr const char16_t* SInvalidPropertyValue = u"Invalid property value";
inline constexpr const char16_t* SClassNotFound = u"Class %s not found";
inline constexpr const char16_t* SInvalidVarCast = u"Invalid variant type conversion";
inline constexpr const char16_t* SVarTypeCouldNotConvert = u"Could not convert variant of type (%s) into type (%s)";
inline constexpr const char16_t* SNotEditing = u"Not in edit or insert mode";
}  // namespace SysConst

// Replaces %s and %d placeholders in order with the given texts (the small formatter the core
// needs before the full Format exists).
String FmtS(const String& Fmt, std::initializer_list<String> Args);
String IntToString(int64_t v);

}  // namespace fmx
