/*
 * Builds the type descriptions that TValue carries and implements TValue's conversions, equality
 * and text. No code here frees a description. Fixed kinds are held in function-local statics, and
 * integer, float, class and set descriptions are kept in maps guarded by one shared mutex. Asking
 * twice for the same key therefore returns the same pointer, and code such as FType ==
 * BooleanTypeInfo() uses the pointer as the type's identity. Enumeration and set helpers map
 * ordinals to names and back by index into EnumNames. TValue keeps ordinals in FOrd, floats in
 * FFloat, strings in FStr, objects in FObj, interfaces in FIntf and variants or methods in FAny,
 * and each As reader picks the field by Kind or raises EInvalidCast.
 */
#include "platform/rtl/TypInfo.h"

#include <cmath>
#include <mutex>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace fmx {

namespace {
TTypeInfo* NewInfo(TTypeKind K, const String& Name) {
  auto* I = new TTypeInfo();  // type descriptions live for the process
  I->Kind = K;
  I->Name = Name;
  return I;
}
std::mutex& InfoLock() {
  // Allocated and never deleted, so the mutex is not destroyed at exit while a static might still
  // ask for a type description.
  static std::mutex* M = new std::mutex();
  return *M;
}
}  // namespace

// Not cached: each call makes a new description, which is why QV_ENUM keeps its result in a
// static. The position in Names is the ordinal, so {u"False", u"True"} makes False 0 and True 1.
PTypeInfo MakeEnumTypeInfo(const String& Name, std::initializer_list<const char16_t*> Names) {
  TTypeInfo* I = NewInfo(TTypeKind::tkEnumeration, Name);
  for (auto* N : Names) I->EnumNames.emplace_back(N);
  return I;
}

PTypeInfo BooleanTypeInfo() {
  // Boolean is an enumeration, so IsOrdinal holds for it, and AsBoolean and TryAsType<bool>
  // recognise it only by this pointer.
  static const PTypeInfo I = MakeEnumTypeInfo(u"Boolean", {u"False", u"True"});
  return I;
}
PTypeInfo VariantTypeInfo() {
  static const PTypeInfo I = NewInfo(TTypeKind::tkVariant, u"Variant");
  return I;
}
PTypeInfo StringTypeInfo() {
  static const PTypeInfo I = NewInfo(TTypeKind::tkUString, u"string");
  return I;
}
PTypeInfo CharTypeInfo() {
  static const PTypeInfo I = NewInfo(TTypeKind::tkWChar, u"Char");
  return I;
}
PTypeInfo InterfaceTypeInfo() {
  static const PTypeInfo I = NewInfo(TTypeKind::tkInterface, u"IInterface");
  return I;
}

// Lookup and insert happen under the lock, so two threads cannot create two descriptions for one
// OT. Name is used only by the first caller for a given OT, and later names are ignored.
PTypeInfo IntegerTypeInfo(TOrdType OT, const char16_t* Name) {
  static std::map<TOrdType, PTypeInfo>* Cache = new std::map<TOrdType, PTypeInfo>();
  std::lock_guard<std::mutex> G(InfoLock());
  auto It = Cache->find(OT);
  if (It != Cache->end()) return It->second;
  TTypeInfo* I =
      NewInfo((OT == TOrdType::otSQWord || OT == TOrdType::otUQWord) ? TTypeKind::tkInt64 : TTypeKind::tkInteger, Name);
  I->OrdType = OT;
  (*Cache)[OT] = I;
  return I;
}

PTypeInfo FloatTypeInfo(TFloatType FT, const char16_t* Name) {
  static std::map<TFloatType, PTypeInfo>* Cache = new std::map<TFloatType, PTypeInfo>();
  std::lock_guard<std::mutex> G(InfoLock());
  auto It = Cache->find(FT);
  if (It != Cache->end()) return It->second;
  TTypeInfo* I = NewInfo(TTypeKind::tkFloat, Name);
  I->FloatType = FT;
  (*Cache)[FT] = I;
  return I;
}

namespace {
// A Double description separate from FloatTypeInfo(ftDouble). IsDateTime compares pointers, so
// only values made by FromDateTime count as dates.
PTypeInfo DateTimeTypeInfo() {
  static const PTypeInfo I = [] {
    TTypeInfo* T = NewInfo(TTypeKind::tkFloat, u"TDateTime");
    T->FloatType = TFloatType::ftDouble;
    return T;
  }();
  return I;
}
}  // namespace

// Not cached. TypeInfo<T> keeps the result in a static for each T.
PTypeInfo MakeTypeInfo(TTypeKind Kind, const String& Name, const std::type_info* Cpp) {
  TTypeInfo* I = NewInfo(Kind, Name);
  I->CppType = Cpp;
  return I;
}

PTypeInfo ClassTypeInfo(TClass C) {
  static std::map<TClass, PTypeInfo>* Cache = new std::map<TClass, PTypeInfo>();
  std::lock_guard<std::mutex> G(InfoLock());
  auto It = Cache->find(C);
  if (It != Cache->end()) return It->second;
  // A null class gets a description named TObject with a null ClassType, cached under the null
  // key.
  TTypeInfo* I = NewInfo(TTypeKind::tkClass, C ? C->Name : String(u"TObject"));
  I->ClassType = C;
  (*Cache)[C] = I;
  return I;
}

PTypeInfo SetTypeInfo(PTypeInfo Elem) {
  static std::map<PTypeInfo, PTypeInfo>* Cache = new std::map<PTypeInfo, PTypeInfo>();
  std::lock_guard<std::mutex> G(InfoLock());
  auto It = Cache->find(Elem);
  if (It != Cache->end()) return It->second;
  // Elem is dereferenced, so it must not be null. An element named TAlign gives "set of TAlign".
  TTypeInfo* I = NewInfo(TTypeKind::tkSet, u"set of " + Elem->Name);
  I->ElemType = Elem;
  (*Cache)[Elem] = I;
  return I;
}

String GetEnumName(PTypeInfo Info, int64_t Value) {
  // A null description or an ordinal outside the names falls back to the number: 5 with three
  // names gives "5".
  if (!Info || Value < 0 || Value >= static_cast<int64_t>(Info->EnumNames.size())) return IntToStr(Value);
  return Info->EnumNames[static_cast<std::size_t>(Value)];
}

int GetEnumValue(PTypeInfo Info, const String& Name) {
  if (!Info) return -1;
  // Case-insensitive linear search. With duplicate names the lowest ordinal wins.
  for (std::size_t I = 0; I < Info->EnumNames.size(); ++I)
    if (SameText(Info->EnumNames[I], Name)) return static_cast<int>(I);
  return -1;
}

// Info may be the set description or its element enumeration. Bits 5 (binary 101) with names a, b,
// c gives "a,c", or "[a,c]" with Brackets. Set bits past the names show as numbers.
String SetToString(PTypeInfo Info, uint64_t Bits, bool Brackets) {
  String R;
  PTypeInfo E = Info && Info->Kind == TTypeKind::tkSet ? Info->ElemType : Info;
  for (int I = 0; I < 64; ++I)
    if (Bits & (uint64_t(1) << I)) {
      if (!R.empty()) R += u",";
      R += GetEnumName(E, I);
    }
  return Brackets ? u"[" + R + u"]" : R;
}

uint64_t StringToSet(PTypeInfo Info, const String& Value) {
  PTypeInfo E = Info && Info->Kind == TTypeKind::tkSet ? Info->ElemType : Info;
  String S = Trim(Value);
  // Each bracket is stripped on its own, so "a,b]" and "[a,b" parse as well.
  if (!S.empty() && S.front() == u'[') S.erase(0, 1);
  if (!S.empty() && S.back() == u']') S.pop_back();
  uint64_t Bits = 0;
  std::size_t Start = 0;
  // Using <= lets the text after the last comma be read, and the break below ends the loop. "[a,
  // c]" becomes "a, c", then items a and c, giving Bits 1|4 = 5. Empty items are skipped, so ""
  // and "[]" give 0.
  while (Start <= S.size()) {
    std::size_t Comma = S.find(u',', Start);
    String Item = Trim(S.substr(Start, Comma == String::npos ? String::npos : Comma - Start));
    if (!Item.empty()) {
      int V = GetEnumValue(E, Item);
      // An unknown name gives -1 here. Ordinals of 64 and above are refused because shifting a
      // 64-bit one that far is undefined.
      if (V < 0 || V >= 64) throw EPropertyConvertError(FmtS(u"Invalid property element: %s", {Item}));
      Bits |= uint64_t(1) << V;
    }
    if (Comma == String::npos) break;
    Start = Comma + 1;
  }
  return Bits;
}

// --- TValue ------------------------------------------------------------------------------------
void RaiseInvalidCastValue() { throw EInvalidCast(SysConst::SInvalidCast); }

TValue::TValue(int32_t V) : FType(fmx::TypeInfo<int32_t>()), FOrd(V) {}
TValue::TValue(int64_t V) : FType(fmx::TypeInfo<int64_t>()), FOrd(V) {}
TValue::TValue(uint32_t V) : FType(fmx::TypeInfo<uint32_t>()), FOrd(V) {}
TValue::TValue(double V) : FType(fmx::TypeInfo<double>()), FFloat(V) {}
TValue::TValue(float V) : FType(fmx::TypeInfo<float>()), FFloat(V) {}
TValue::TValue(bool V) : FType(BooleanTypeInfo()), FOrd(V ? 1 : 0) {}
TValue::TValue(const String& V) : FType(StringTypeInfo()), FStr(V) {}
TValue::TValue(const char16_t* V) : FType(StringTypeInfo()), FStr(V ? V : u"") {}
// A null object still gets a class description (TObject), but FObj stays null, so IsEmpty reports
// it empty.
TValue::TValue(TObject* V) : FType(ClassTypeInfo(V ? V->ClassType() : TObject::StaticClass())), FObj(V) {}
TValue::TValue(const Variant& V) { *this = FromVariant(V); }

// Info is stored as given with no kind check, so the caller must pass a description whose kind
// reads FOrd.
TValue TValue::FromOrdinal(PTypeInfo Info, int64_t Ordinal) {
  TValue R;
  R.FType = Info;
  R.FOrd = Ordinal;
  return R;
}

TValue TValue::FromFloat(PTypeInfo Info, double V) {
  TValue R;
  R.FType = Info;
  R.FFloat = V;
  return R;
}

TValue TValue::FromDateTime(double V) { return FromFloat(DateTimeTypeInfo(), V); }

TValue TValue::FromInterface(const IPtr<IInterface>& V) {
  TValue R;
  R.FType = InterfaceTypeInfo();
  R.FIntf = V;
  return R;
}

// Empty and Null variants, and any type not listed, stay wrapped in FAny under the Variant
// description. The other variant types are unpacked into native TValue kinds.
TValue TValue::FromVariant(const Variant& V) {
  switch (V.VarType()) {
    case varEmpty:
    case varNull: {
      TValue R;
      R.FType = VariantTypeInfo();
      R.FAny = V;
      return R;
    }
    case varBoolean:
      return TValue(V.AsBoolean());
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
      // Every small integer variant type collapses to the Integer (int32) description.
      return TValue(V.AsInteger());
    case varLongWord:
    // LongWord goes to Int64 because its values above the int32 range would not fit.
    case varInt64:
    case varUInt64:
      return TValue(V.AsInt64());
    case varSingle:
      return TValue(static_cast<float>(V.AsDouble()));
    case varDouble:
      return TValue(V.AsDouble());
    case varCurrency:
      // Currency is held as a double under the Currency description. AsVariant turns it back into
      // Currency through FloatType ftCurr.
      return FromFloat(fmx::TypeInfo<Currency>(), V.AsDouble());
    case varDate:
      return FromDateTime(V.AsDouble());
    case varUString:
    case varString:
    case varOleStr:
      return TValue(V.AsString());
    case varUnknown:
      return FromInterface(V.AsInterface());
    default: {
      TValue R;
      R.FType = VariantTypeInfo();
      R.FAny = V;
      return R;
    }
  }
}

// Ordinal, float and string kinds are never empty, even when they hold zero or "". A method is
// empty when FAny holds no function.
bool TValue::IsEmpty() const {
  if (!FType) return true;
  if (FType->Kind == TTypeKind::tkClass) return FObj == nullptr;
  if (FType->Kind == TTypeKind::tkInterface) return !FIntf;
  if (FType->Kind == TTypeKind::tkVariant) {
    const Variant* V = std::any_cast<Variant>(&FAny);
    return !V || V->IsEmpty();
  }
  if (FType->Kind == TTypeKind::tkMethod) return !FAny.has_value();
  return false;
}

bool TValue::IsOrdinal() const {
  switch (Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkSet:
      return true;
    default:
      return false;
  }
}

bool TValue::IsDateTime() const { return FType == DateTimeTypeInfo(); }

// Strict: numbers, enumerations and sets raise instead of formatting, and ToString is the reader
// for display. An empty value gives "".
String TValue::AsString() const {
  switch (Kind()) {
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      return FStr;
    case TTypeKind::tkWChar:
    case TTypeKind::tkChar:
      return String(1, static_cast<char16_t>(FOrd));
    case TTypeKind::tkUnknown:
      return String();
    case TTypeKind::tkVariant:
      return VarToStr(AsVariant());
    default:
      RaiseInvalidCastValue();
  }
}

int64_t TValue::AsOrdinal() const {
  // Also returns the raw bits for sets and the code point for characters.
  if (!IsOrdinal()) RaiseInvalidCastValue();
  return FOrd;
}

int64_t TValue::AsInt64() const {
  switch (Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      return FOrd;
    case TTypeKind::tkVariant:
      return AsVariant().AsInt64();
    default:
      RaiseInvalidCastValue();
  }
}

int32_t TValue::AsInteger() const {
  // Narrows without a range check, so a large Int64 does not raise.
  int64_t V = AsInt64();
  return static_cast<int32_t>(V);
}

double TValue::AsExtended() const {
  // Only integer kinds widen to float. Enumerations, sets and characters raise.
  switch (Kind()) {
    case TTypeKind::tkFloat:
      return FFloat;
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      return static_cast<double>(FOrd);
    case TTypeKind::tkVariant:
      return AsVariant().AsDouble();
    default:
      RaiseInvalidCastValue();
  }
}

bool TValue::AsBoolean() const {
  // Only the Boolean enumeration converts. Integers and other enumerations raise.
  if (Kind() == TTypeKind::tkEnumeration && FType == BooleanTypeInfo()) return FOrd != 0;
  if (Kind() == TTypeKind::tkVariant) return AsVariant().AsBoolean();
  RaiseInvalidCastValue();
}

TObject* TValue::AsObject() const {
  if (Kind() == TTypeKind::tkClass) return FObj;
  // Empty non-class values, such as no type, a nil interface or an empty variant, read as a null
  // object instead of raising.
  if (IsEmpty()) return nullptr;
  RaiseInvalidCastValue();
}

IPtr<IInterface> TValue::AsInterface() const {
  if (Kind() == TTypeKind::tkInterface) return FIntf;
  // An object that implements IInterface is reached through dynamic_cast.
  if (Kind() == TTypeKind::tkClass && FObj) {
    IInterface* I = dynamic_cast<IInterface*>(FObj);
    if (I) return IPtr<IInterface>(I);
  }
  if (IsEmpty()) return nullptr;
  RaiseInvalidCastValue();
}

void AssignVariant(Variant& Out, const TValue& V) { Out = V.AsVariant(); }

Variant TValue::AsVariant() const {
  switch (Kind()) {
    case TTypeKind::tkUnknown:
      return Variant();
    case TTypeKind::tkVariant: {
      const Variant* V = std::any_cast<Variant>(&FAny);
      return V ? *V : Variant();
    }
    case TTypeKind::tkEnumeration:
      if (FType == BooleanTypeInfo()) return Variant(FOrd != 0);
      return Variant(static_cast<int32_t>(FOrd));
    // Every tkInteger is narrowed to int32 here, Cardinal included. Only tkInt64 keeps 64 bits.
    case TTypeKind::tkInteger:
      return Variant(static_cast<int32_t>(FOrd));
    case TTypeKind::tkInt64:
      return Variant(FOrd);
    case TTypeKind::tkFloat:
      // The date check comes first because the date description is also a double. Currency and
      // Single come next, and everything else becomes Double.
      if (IsDateTime()) return Variant::FromDateTime(FFloat);
      if (FType->FloatType == TFloatType::ftCurr) return Variant(Currency::FromDouble(FFloat));
      if (FType->FloatType == TFloatType::ftSingle) return Variant(static_cast<float>(FFloat));
      return Variant(FFloat);
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      return Variant(FStr);
    case TTypeKind::tkWChar:
    case TTypeKind::tkChar:
      return Variant(String(1, static_cast<char16_t>(FOrd)));
    case TTypeKind::tkInterface:
      return Variant(FIntf);
    // Sets, classes, methods and records have no variant form and raise.
    default:
      RaiseInvalidCastValue();
  }
}

// An empty value and a nil object or interface have no text: a NULL field shows as an empty cell,
// wherever its value is turned into text (display, clipboard, export, search).
String TValue::ToString() const {
  switch (Kind()) {
    case TTypeKind::tkUnknown:
      return String();
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      return IntToStr(FOrd);
    case TTypeKind::tkEnumeration:
      return GetEnumName(FType, FOrd);
    case TTypeKind::tkSet:
      return SetToString(FType, static_cast<uint64_t>(FOrd), true);
    case TTypeKind::tkFloat:
      return IsDateTime() ? DateTimeToStr(FFloat) : FloatToStr(FFloat);
    case TTypeKind::tkClass:
      // An object shows as its class name and its address in decimal.
      return FObj ? u"(" + FObj->ClassName() + u" @ " + IntToStr(reinterpret_cast<intptr_t>(FObj)) + u")" : String();
    case TTypeKind::tkInterface:
      return FIntf ? u"(interface)" : String();
    case TTypeKind::tkVariant:
      return VarToStr(AsVariant());
    case TTypeKind::tkMethod:
      return u"(method)";
    case TTypeKind::tkRecord:
      return u"(" + FType->Name + u")";
    default:
      return AsString();
  }
}

// Two empty values are equal whatever their types. Integer and Int64 compare by number across the
// two kinds, floats compare exactly, and objects and interfaces compare by identity.
bool TValue::operator==(const TValue& O) const {
  if (IsEmpty() && O.IsEmpty()) return true;
  if (Kind() != O.Kind()) {
    if ((Kind() == TTypeKind::tkInteger || Kind() == TTypeKind::tkInt64) &&
        (O.Kind() == TTypeKind::tkInteger || O.Kind() == TTypeKind::tkInt64))
      return FOrd == O.FOrd;
    return false;
  }
  switch (Kind()) {
    case TTypeKind::tkFloat:
      return FFloat == O.FFloat;
    case TTypeKind::tkClass:
      return FObj == O.FObj;
    case TTypeKind::tkInterface:
      return FIntf.Get() == O.FIntf.Get();
    case TTypeKind::tkVariant:
      return AsVariant() == O.AsVariant();
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
      return FStr == O.FStr;
    case TTypeKind::tkMethod:
    case TTypeKind::tkRecord:
      // Methods and records are never equal, not even to themselves.
      return false;
    default:
      // Enumerations, sets and characters must share the same description pointer, so equal
      // ordinals of two different enumerations differ.
      return FType == O.FType && FOrd == O.FOrd;
  }
}

}  // namespace fmx
