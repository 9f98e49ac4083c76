// Published and public properties: a per-class table of named properties, read and written
// through TValue, with declared defaults and stored-when rules.
#pragma once

#include "platform/rtl/TypInfo.h"

namespace fmx {

class TPropInfo {
 public:
  String Name;
  PTypeInfo PropType = nullptr;
  TClass Owner = nullptr;  // the class that declares it
  std::function<TValue(TObject*)> Getter;
  std::function<void(TObject*, const TValue&)> Setter;  // null: read-only
  // Ordinal and float defaults; none means "nodefault" (always stored).
  std::optional<int64_t> OrdDefault;
  std::optional<double> FloatDefault;
  std::optional<String> StringDefault;     // only used to omit empty strings? see IsDefaultValue
  std::function<bool(TObject*)> StoredFn;  // null: stored
  bool StoredFlag = true;
  bool Published = true;
  // A type description made for this property alone (identifiers of its values); PropType points
  // to it.
  std::shared_ptr<const TTypeInfo> OwnedType;

  TTypeKind Kind() const { return PropType ? PropType->Kind : TTypeKind::tkUnknown; }
  bool IsWritable() const { return static_cast<bool>(Setter); }
  bool IsStored(TObject* Instance) const;
  // Whether the value equals the declared default (and so is left out of form files).
  bool IsDefaultValue(TObject* Instance) const;
};
using PPropInfo = const TPropInfo*;

// Property access by name, ignoring case. Missing properties give null from GetPropInfo.
PPropInfo GetPropInfo(const TObject* Instance, const String& Name);
PPropInfo GetPropInfo(TClass C, const String& Name);
bool IsPublishedProp(const TObject* Instance, const String& Name);
bool IsPublishedProp(TClass C, const String& Name);
// Raises EPropertyError "Property %s does not exist" when missing.
TValue GetPropValue(TObject* Instance, const String& Name);
void SetPropValue(TObject* Instance, const String& Name, const TValue& Value);
// Typed helpers as on the platform.
int64_t GetOrdProp(TObject* Instance, PPropInfo P);
void SetOrdProp(TObject* Instance, PPropInfo P, int64_t V);
String GetStrProp(TObject* Instance, PPropInfo P);
void SetStrProp(TObject* Instance, PPropInfo P, const String& V);
double GetFloatProp(TObject* Instance, PPropInfo P);
void SetFloatProp(TObject* Instance, PPropInfo P, double V);
TObject* GetObjectProp(TObject* Instance, PPropInfo P);
void SetObjectProp(TObject* Instance, PPropInfo P, TObject* V);
String GetEnumProp(TObject* Instance, PPropInfo P);
void SetEnumProp(TObject* Instance, PPropInfo P, const String& V);
// Every property of the instance's class (published and public), ancestors first.
std::vector<PPropInfo> GetPropList(const TObject* Instance, bool PublishedOnly = true);

// Converts a value to the property's type where the platform converts implicitly (an ordinal
// to an enumeration, an integer to a float, a name to an enumeration).
TValue ConvertToPropType(PPropInfo P, const TValue& V);

}  // namespace fmx
