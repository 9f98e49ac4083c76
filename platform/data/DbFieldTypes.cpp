// The field classes: conversions between each field's stored value and the As... accessors,
// display and edit texts, range checks.
#include <cmath>

#include "platform/data/DbInternal.h"
#include "platform/data/RecordStore.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- values straight from a typed store ---------------------------------------------------------
// The stored record a data field shows, when its data set keeps values by type and the value
// comes straight from storage (no edit, no new record): the store, else null.
inline const TRecordStore* TField::StoreFor(TRecId& Id) const {
  // Returns null while validating, without a data set or typed store, or when the store holds no
  // value for this record and field. Callers then fall back to RawValue.
  if (FValidating || !FDataSet) return nullptr;
  const TRecordStore* S = FDataSet->FTypedStore;
  if (!S) return nullptr;
  // Id is filled before the Holds check and is used only when a store is returned.
  Id = FDataSet->StoredRecordOf(this);
  return S->Holds(Id, FFieldNo) ? S : nullptr;
}

[[gnu::always_inline]] inline bool TField::ReadStoredInt(int64_t& V, bool& Null) const {
  TRecId Id;
  const TRecordStore* S = StoreFor(Id);
  // Field numbers start at 1 and store columns at 0, hence the -1. False means the caller must
  // read RawValue instead.
  return S && S->ReadInt(Id, static_cast<std::size_t>(FFieldNo - 1), V, Null);
}

[[gnu::always_inline]] inline bool TField::ReadStoredFloat(double& V, bool& Null) const {
  TRecId Id;
  const TRecordStore* S = StoreFor(Id);
  return S && S->ReadFloat(Id, static_cast<std::size_t>(FFieldNo - 1), V, Null);
}

namespace {
// Throws EConvertError, not EDatabaseError, with the offending text inserted into the message.
[[noreturn]] void InvalidValue(const char16_t* Msg, const String& Text) { throw EConvertError(FmtS(Msg, {Text})); }

// These three parse helpers turn a failed Try... conversion into a conversion error that quotes
// the text.
int64_t ParseInteger(const String& S) {
  int64_t V;
  if (!TryStrToInt64(S, V)) InvalidValue(DBConsts::SInvalidIntegerValue, S);
  return V;
}

double ParseFloat(const String& S) {
  double V;
  if (!TryStrToFloat(S, V)) InvalidValue(DBConsts::SInvalidFloatValue, S);
  return V;
}

double ParseDateTime(const String& S) {
  double V;
  if (!TryStrToDateTime(S, V)) InvalidValue(DBConsts::SInvalidDateTime, S);
  return V;
}
}  // namespace

// --- strings -----------------------------------------------------------------------------------
QV_REGISTER_CLASS(TStringField, [](auto& C) {
  // A default of 20 matches the size the constructor sets through InitField.
  C.Prop(u"Size", &TStringField::Size, &TStringField::SetSize).Default(20);
  C.Prop(u"FixedChar", &TStringField::FixedChar).Default(false);
})
QV_REGISTER_CLASS_NOPROPS(TWideStringField)
QV_REGISTER_CLASS_NOPROPS(TGuidField)

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) { InitField(ftString, 20, taLeftJustify); }
TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner) { SetDataType(ftWideString); }
// A GUID field keeps string behaviour, with type ftGuid and size 38.
TGuidField::TGuidField(TComponent* AOwner) : TStringField(AOwner) {
  SetDataType(ftGuid);
  SetSize(38);
}

String TStringField::GetAsString() const {
  TRecId Id;
  const auto Col = static_cast<std::size_t>(FieldNo() - 1);
  // A text column in the typed store is read directly, without going through the record buffer.
  if (const TRecordStore* S = StoreFor(Id); S && S->IsText(Col)) return S->TextOf(Id, Col);  // empty for null, as below
  const TDataValue& V = RawValue();
  // Alternative 4 of the value holds a String and is returned as is; other kinds go through
  // ValueToText.
  if (V.index() == 4) return std::get<String>(V);
  return dbi::ValueToText(V, DataType());
}

// With Size 5, "abcdefg" is stored as "abcde" when the data set cuts long texts or when the field
// has no data set (SetRawValue then raises); otherwise the whole text is stored.
void TStringField::SetAsString(const String& V) {
  // A text longer than the field's size is cut to it where the record buffer holds no more.
  if (Size() > 0 && static_cast<int>(V.size()) > Size() && (!DataSet() || DataSet()->CutsLongTexts()))
    SetRawValue(V.substr(0, static_cast<std::size_t>(Size())));
  else SetRawValue(V);
}

Variant TStringField::GetAsVariant() const {
  const TDataValue& V = RawValue();
  // A null value gives a Null variant rather than an empty string.
  return IsNullValue(V) ? Null() : Variant(GetAsString());
}

void TStringField::SetAsVariant(const Variant& V) {
  // Null, empty and lookup cases take the base path, which clears the field or routes the value to
  // the lookup; everything else is stored as its string form.
  if (V.IsNull() || V.IsEmpty() || Lookup()) {
    TField::SetAsVariant(V);
    return;
  }
  SetAsString(V.AsString());
}

int32_t TStringField::GetAsInteger() const {
  int64_t V = GetAsLargeInt();
  // The text is parsed as 64-bit and then range-checked: "3000000000" parses but raises the
  // invalid-integer error.
  if (V < INT32_MIN || V > INT32_MAX) InvalidValue(DBConsts::SInvalidIntegerValue, GetAsString());
  return static_cast<int32_t>(V);
}

int64_t TStringField::GetAsLargeInt() const {
  // A null field reads as 0, while text that is not a number raises a conversion error.
  if (IsNull()) return 0;
  return ParseInteger(GetAsString());
}

double TStringField::GetAsFloat() const {
  if (IsNull()) return 0;
  return ParseFloat(GetAsString());
}

void TStringField::SetAsFloat(double V) { SetAsString(FloatToStr(V)); }

bool TStringField::GetAsBoolean() const {
  String S = GetAsString();
  // True only when the text starts with T, t, Y or y: "yes" and "True" give true; "1", "no" and
  // empty text give false, and none of them raise.
  return !S.empty() && (S[0] == u'T' || S[0] == u't' || S[0] == u'Y' || S[0] == u'y');
}

TDateTime TStringField::GetAsDateTime() const {
  if (IsNull()) return 0;
  return ParseDateTime(GetAsString());
}

// The value is stored as DateTimeToStr text through SetAsString, so a short Size can cut it.
void TStringField::SetAsDateTime(TDateTime V) { SetAsString(DateTimeToStr(V)); }

// --- numbers -----------------------------------------------------------------------------------
QV_REGISTER_CLASS(TNumericField, [](auto& C) {
  C.Prop(u"DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
  C.Prop(u"EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
})

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) { SetAlignment(taRightJustify); }

// The numeric formats affect only the texts, so they send a data-set change, not a layout change.
void TNumericField::SetDisplayFormat(const String& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  PropertyChanged(false);
}

void TNumericField::SetEditFormat(const String& Value) {
  if (Value == FEditFormat) return;
  FEditFormat = Value;
  PropertyChanged(false);
}

QV_REGISTER_CLASS_NOPROPS(TIntegerField)
QV_REGISTER_CLASS_NOPROPS(TSmallintField)
QV_REGISTER_CLASS_NOPROPS(TWordField)
QV_REGISTER_CLASS_NOPROPS(TAutoIncField)
QV_REGISTER_CLASS_NOPROPS(TLargeintField)

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftInteger); }
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftSmallint); }
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftWord); }
TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftAutoInc); }
TLargeintField::TLargeintField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftLargeint); }

// The lowest value each integer type accepts; unsigned types start at 0 and unlisted types use the
// 32-bit limit.
int64_t TIntegerField::MinValue() const {
  switch (DataType()) {
    case ftSmallint:
      return INT16_MIN;
    case ftWord:
    case ftByte:
    case ftLongWord:
      return 0;
    case ftShortint:
      return INT8_MIN;
    case ftLargeint:
      return INT64_MIN;
    default:
      return INT32_MIN;
  }
}

// The highest value each type accepts; SetAsLargeInt checks against both bounds.
int64_t TIntegerField::MaxValue() const {
  switch (DataType()) {
    case ftSmallint:
      return INT16_MAX;
    case ftWord:
      return UINT16_MAX;
    case ftShortint:
      return INT8_MAX;
    case ftByte:
      return UINT8_MAX;
    case ftLongWord:
      return UINT32_MAX;
    case ftLargeint:
      return INT64_MAX;
    default:
      return INT32_MAX;
  }
}

Variant TIntegerField::GetAsVariant() const { return dbi::ToVariant(RawValue(), DataType()); }

void TIntegerField::SetAsVariant(const Variant& V) {
  // Strings go through the base, which calls SetAsString and parses them. Floats and dates are
  // rounded through SetAsFloat, and other variants are stored as 64-bit integers.
  if (V.IsNull() || V.IsEmpty() || Lookup() || V.IsString()) {
    TField::SetAsVariant(V);
    return;
  }
  if (V.IsFloat() || V.VarType() == varDate) {
    SetAsFloat(V.AsDouble());
    return;
  }
  SetAsLargeInt(V.AsInt64());
}

String TIntegerField::GetAsString() const {
  const TDataValue& V = RawValue();
  // Only an integer value (alternative 2) has a text; null or any other kind gives empty text.
  return V.index() == 2 ? IntToStr(std::get<int64_t>(V)) : String();
}

void TIntegerField::SetAsString(const String& V) {
  // Empty text clears the field; other text is parsed and then range-checked by SetAsLargeInt.
  if (V.empty()) Clear();
  else SetAsLargeInt(ParseInteger(V));
}

int32_t TIntegerField::GetAsInteger() const {
  // A column of 32-bit integers in a file can hold any 64-bit value: one that does not fit is
  // refused as a bad cast, never cut to 32 bits.
  const int64_t V = GetAsLargeInt();
  // 3000000000 raises EVariantTypeCastError with the field's name and the bounds -2147483648 and
  // 2147483647.
  if (V < INT32_MIN || V > INT32_MAX)
    throw EVariantTypeCastError(
        FmtS(DBConsts::SFieldRangeError, {IntToStr(V), DisplayName(), IntToStr(INT32_MIN), IntToStr(INT32_MAX)}));
  return static_cast<int32_t>(V);
}

int64_t TIntegerField::GetAsLargeInt() const {
  int64_t I;
  bool Null;
  // The typed store is read first; a null there, a null buffer value or a non-integer value all
  // read as 0.
  if (ReadStoredInt(I, Null)) return Null ? 0 : I;
  const TDataValue& V = RawValue();
  return V.index() == 2 ? std::get<int64_t>(V) : 0;
}

void TIntegerField::SetAsLargeInt(int64_t V) {
  // On a word field, 70000 raises a range error with bounds 0 and 65535; on a smallint field,
  // 40000 fails against 32767.
  if (V < MinValue() || V > MaxValue())
    DatabaseErrorFmt(DBConsts::SFieldRangeError,
                     {IntToStr(V), DisplayName(), IntToStr(MinValue()), IntToStr(MaxValue())});
  SetRawValue(V);
}

void TIntegerField::SetAsFloat(double V) {
  // nearbyint uses the current rounding mode, which is round-half-to-even by default: 2.5 becomes
  // 2. Values beyond about ±9.2e18, and NaN, fail the comparison and raise.
  double R = std::nearbyint(V);
  if (!(R >= -9.2e18 && R <= 9.2e18)) InvalidValue(DBConsts::SInvalidIntegerValue, FloatToStr(V));
  SetAsLargeInt(static_cast<int64_t>(R));
}

void TIntegerField::GetText(String& Text, bool DisplayText) const {
  const TDataValue& V = RawValue();
  if (V.index() != 2) {
    Text.clear();
    return;
  }
  // The display text, or an edit text with no EditFormat, uses DisplayFormat; an edit text uses
  // EditFormat when one is set. With no format, the value is plain IntToStr.
  String Fmt = DisplayText || FEditFormat.empty() ? FDisplayFormat : FEditFormat;
  int64_t I = std::get<int64_t>(V);
  // A formatted value passes through double, so integers beyond 2^53 can lose their low digits in
  // the formatted text.
  Text = Fmt.empty() ? IntToStr(I) : dbi::FormatNumber(Fmt, static_cast<double>(I));
}

// The variant type is always ftLargeint, whatever DataType holds.
Variant TLargeintField::GetAsVariant() const { return dbi::ToVariant(RawValue(), ftLargeint); }

void TLargeintField::SetAsVariant(const Variant& V) {
  if (V.IsNull() || V.IsEmpty() || Lookup() || V.IsString()) TField::SetAsVariant(V);
  else if (V.IsFloat() || V.VarType() == varDate) SetAsFloat(V.AsDouble());
  else SetAsLargeInt(V.AsInt64());
}

String TLargeintField::GetAsString() const {
  const TDataValue& V = RawValue();
  return V.index() == 2 ? IntToStr(std::get<int64_t>(V)) : String();
}

void TLargeintField::SetAsString(const String& V) {
  if (V.empty()) Clear();
  else SetAsLargeInt(ParseInteger(V));
}

int32_t TLargeintField::GetAsInteger() const {
  int64_t V = GetAsLargeInt();
  // Unlike TIntegerField, an out-of-range value here raises EDatabaseError through
  // DatabaseErrorFmt.
  if (V < INT32_MIN || V > INT32_MAX)
    DatabaseErrorFmt(DBConsts::SFieldRangeError,
                     {IntToStr(V), DisplayName(), IntToStr(INT32_MIN), IntToStr(INT32_MAX)});
  return static_cast<int32_t>(V);
}

int64_t TLargeintField::GetAsLargeInt() const {
  int64_t I;
  bool Null;
  // Reads the typed store first, then the buffer; null or non-integer values read as 0.
  if (ReadStoredInt(I, Null)) return Null ? 0 : I;
  const TDataValue& V = RawValue();
  return V.index() == 2 ? std::get<int64_t>(V) : 0;
}

void TLargeintField::SetAsFloat(double V) {
  double R = std::nearbyint(V);
  // Rounds and bounds-checks as TIntegerField::SetAsFloat does.
  if (!(R >= -9.2e18 && R <= 9.2e18)) InvalidValue(DBConsts::SInvalidIntegerValue, FloatToStr(V));
  SetAsLargeInt(static_cast<int64_t>(R));
}

void TLargeintField::GetText(String& Text, bool DisplayText) const {
  const TDataValue& V = RawValue();
  if (V.index() != 2) {
    Text.clear();
    return;
  }
  String Fmt = DisplayText || FEditFormat.empty() ? FDisplayFormat : FEditFormat;
  int64_t I = std::get<int64_t>(V);
  Text = Fmt.empty() ? IntToStr(I) : dbi::FormatNumber(Fmt, static_cast<double>(I));
}

QV_REGISTER_CLASS(TFloatField, [](auto& C) {
  C.Prop(u"Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(false);
  // A precision of 15 is the default number of significant digits for general-format text.
  C.Prop(u"Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
})
QV_REGISTER_CLASS_NOPROPS(TCurrencyField)
QV_REGISTER_CLASS(TBCDField, [](auto& C) {
  C.Prop(u"Currency", &TBCDField::Currency, &TBCDField::SetCurrency).Default(false);
  C.Prop(u"Precision", &TBCDField::Precision, &TBCDField::SetPrecision).Default(15);
})

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftFloat); }
TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
  SetDataType(ftCurrency);
  // Currency fields show currency text by default.
  FCurrency = true;
}
TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner) {
  SetDataType(ftBCD);
  // BCD fields start with size 4.
  SetSize(4);
}

void TFloatField::SetCurrency(bool Value) {
  if (Value == FCurrency) return;
  FCurrency = Value;
  PropertyChanged(false);
}

Variant TFloatField::GetAsVariant() const { return dbi::ToVariant(RawValue(), DataType()); }

Variant TBCDField::GetAsVariant() const {
  const TDataValue& V = RawValue();
  // Only a stored double gives a variant; anything else gives Null.
  return V.index() == 3 ? dbi::ToVariant(V, ftBCD) : Null();
}

void TFloatField::SetAsVariant(const Variant& V) {
  // Numbers, dates and booleans that are not strings are stored through their double value.
  if (V.IsNull() || V.IsEmpty() || Lookup() || V.IsString()) {
    TField::SetAsVariant(V);
    return;
  }
  SetAsFloat(V.AsDouble());
}

String TFloatField::GetAsString() const {
  const TDataValue& V = RawValue();
  // Null or non-double values give empty text.
  return V.index() == 3 ? FloatToStr(std::get<double>(V)) : String();
}

void TFloatField::SetAsString(const String& V) {
  if (V.empty()) Clear();
  else SetAsFloat(ParseFloat(V));
}

// Rounded as a variant converts, halves to even; a number no integer holds raises its cast error.
int32_t TFloatField::GetAsInteger() const { return Variant(GetAsFloat()).AsInteger(); }

// A null field reads 0.0, and so converts to 0.
int64_t TFloatField::GetAsLargeInt() const { return Variant(GetAsFloat()).AsInt64(); }

double TFloatField::GetAsFloat() const {
  double D;
  bool Null;
  // Reads the typed store first, then the buffer; null gives 0.0.
  if (ReadStoredFloat(D, Null)) return Null ? 0.0 : D;
  const TDataValue& V = RawValue();
  return V.index() == 3 ? std::get<double>(V) : 0.0;
}

void TFloatField::SetAsFloat(double V) {
  // Single fields keep float precision, so 0.1 is stored as 0.100000001490116…; currency and BCD
  // types keep four decimals.
  if (DataType() == ftSingle) V = static_cast<double>(static_cast<float>(V));
  else if (DataType() == ftCurrency || DataType() == ftBCD || DataType() == ftFMTBcd)
    V = Currency::FromDouble(V).ToDouble();  // four decimals, as currency keeps them
  SetRawValue(V);
}

namespace {
// The display or edit text of a floating-point or fixed-point value.
String FloatText(const TDataValue& V, const String& DisplayFormat, const String& EditFormat, bool Currency,
                 int Precision, bool DisplayText) {
  // Non-double values give empty text. An explicit format wins; otherwise currency display text
  // uses the currency style, currency edit text uses fixed style, and others use general style
  // with Precision significant digits.
  if (V.index() != 3) return String();
  double D = std::get<double>(V);
  String Fmt = DisplayText || EditFormat.empty() ? DisplayFormat : EditFormat;
  if (!Fmt.empty()) return dbi::FormatNumber(Fmt, D);
  // Both currency styles use the CurrencyDecimals setting for the number of decimals.
  if (Currency && DisplayText) return FloatToStrF(D, ffCurrency, Precision, FormatSettings.CurrencyDecimals);
  if (Currency) return FloatToStrF(D, ffFixed, Precision, FormatSettings.CurrencyDecimals);
  // With Precision 15, one third shows as "0.333333333333333".
  return FloatToStrF(D, ffGeneral, Precision, 0);
}
}  // namespace

void TFloatField::GetText(String& Text, bool DisplayText) const {
  Text = FloatText(RawValue(), FDisplayFormat, FEditFormat, FCurrency, FPrecision, DisplayText);
}

// The currency flag only affects the texts, so it sends a data-set change.
void TBCDField::SetCurrency(bool Value) {
  if (Value == FCurrency) return;
  FCurrency = Value;
  PropertyChanged(false);
}

void TBCDField::SetAsVariant(const Variant& V) {
  // Like TFloatField::SetAsVariant, but without a separate branch for dates or floats: every
  // non-string variant goes through AsDouble.
  if (V.IsNull() || V.IsEmpty() || Lookup() || V.IsString()) TField::SetAsVariant(V);
  else SetAsFloat(V.AsDouble());
}

String TBCDField::GetAsString() const {
  const TDataValue& V = RawValue();
  return V.index() == 3 ? FloatToStr(std::get<double>(V)) : String();
}

void TBCDField::SetAsString(const String& V) {
  if (V.empty()) Clear();
  else SetAsFloat(ParseFloat(V));
}

int32_t TBCDField::GetAsInteger() const { return Variant(GetAsFloat()).AsInteger(); }

int64_t TBCDField::GetAsLargeInt() const { return Variant(GetAsFloat()).AsInt64(); }

double TBCDField::GetAsFloat() const {
  // BCD fields never read the typed store; only the buffer value counts.
  const TDataValue& V = RawValue();
  return V.index() == 3 ? std::get<double>(V) : 0.0;
}

// Rounds to four decimals through Currency whatever DataType holds, unlike TFloatField.
void TBCDField::SetAsFloat(double V) { SetRawValue(Currency::FromDouble(V).ToDouble()); }

void TBCDField::GetText(String& Text, bool DisplayText) const {
  Text = FloatText(RawValue(), FDisplayFormat, FEditFormat, FCurrency, FPrecision, DisplayText);
}

// --- Boolean -----------------------------------------------------------------------------------
QV_REGISTER_CLASS(TBooleanField, [](auto& C) {
  C.Prop(u"DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
})

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBoolean); }

// "Yes;No" gives true text "Yes" and false text "No"; "On" with no ';' gives an empty false text;
// an empty value restores "True" and "False".
void TBooleanField::SetDisplayValues(const String& Value) {
  FDisplayValues = Value;
  if (Value.empty()) {
    FTrueText = u"True";
    FFalseText = u"False";
  } else {
    std::size_t P = Value.find(u';');
    FTrueText = Value.substr(0, P);
    FFalseText = P == String::npos ? String() : Value.substr(P + 1);
  }
  PropertyChanged(false);
}

Variant TBooleanField::GetAsVariant() const {
  const TDataValue& V = RawValue();
  // Only a stored bool gives a variant; null or other kinds give Null.
  return V.index() == 1 ? Variant(std::get<bool>(V)) : Null();
}

void TBooleanField::SetAsVariant(const Variant& V) {
  if (V.IsNull() || V.IsEmpty() || Lookup() || V.IsString()) {
    TField::SetAsVariant(V);
    return;
  }
  SetAsBoolean(V.AsBoolean());
}

String TBooleanField::GetAsString() const {
  const TDataValue& V = RawValue();
  if (V.index() != 1) return String();
  return std::get<bool>(V) ? FTrueText : FFalseText;
}

void TBooleanField::SetAsString(const String& V) {
  if (V.empty()) {
    Clear();
    return;
  }
  // The typed text may be the start of the true or the false text.
  if (dbi::StartsWithText(FFalseText, V, true)) SetAsBoolean(false);
  else if (dbi::StartsWithText(FTrueText, V, true)) SetAsBoolean(true);
  else InvalidValue(DBConsts::SInvalidBoolValue, V);
}

bool TBooleanField::GetAsBoolean() const {
  const TDataValue& V = RawValue();
  // Null or non-bool values read as false.
  return V.index() == 1 && std::get<bool>(V);
}

void TBooleanField::SetAsBoolean(bool V) { SetRawValue(V); }

void TBooleanField::GetText(String& Text, bool) const { Text = GetAsString(); }

// --- date and time -----------------------------------------------------------------------------
QV_REGISTER_CLASS(TDateTimeField, [](auto& C) {
  C.Prop(u"DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
})
QV_REGISTER_CLASS_NOPROPS(TDateField)
QV_REGISTER_CLASS_NOPROPS(TTimeField)

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftDateTime); }
TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftDate); }
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftTime); }

// Dates truncate toward zero, dropping the time part: 45000.75 becomes 45000.
TDateTime TDateField::Normalize(TDateTime V) const { return std::trunc(V); }
// Times keep only the fraction, without its sign: -1.25 becomes 0.25.
TDateTime TTimeField::Normalize(TDateTime V) const { return std::fabs(V - std::trunc(V)); }

// The date format affects only display text, so it sends a data-set change.
void TDateTimeField::SetDisplayFormat(const String& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  PropertyChanged(false);
}

Variant TDateTimeField::GetAsVariant() const {
  const TDataValue& V = RawValue();
  // Only a stored double gives a date variant; anything else gives Null.
  return V.index() == 3 ? Variant::FromDateTime(std::get<double>(V)) : Null();
}

void TDateTimeField::SetAsVariant(const Variant& V) {
  if (V.IsNull() || V.IsEmpty() || Lookup() || V.IsString()) {
    TField::SetAsVariant(V);
    return;
  }
  SetAsDateTime(V.AsDateTime());
}

// AsString is the edit text, so DisplayFormat never applies to it.
String TDateTimeField::GetAsString() const {
  String T;
  GetText(T, false);
  return T;
}

void TDateTimeField::SetAsString(const String& V) {
  if (V.empty()) {
    Clear();
    return;
  }
  double D;
  // The parser follows the data type: date only, time only, or both.
  bool Ok = DataType() == ftDate   ? TryStrToDate(V, D)
            : DataType() == ftTime ? TryStrToTime(V, D)
                                   : TryStrToDateTime(V, D);
  if (!Ok) InvalidValue(DBConsts::SInvalidDateTime, V);
  SetAsDateTime(D);
}

TDateTime TDateTimeField::GetAsDateTime() const {
  const TDataValue& V = RawValue();
  return V.index() == 3 ? std::get<double>(V) : 0.0;
}

// Values pass through Normalize, which TDateField and TTimeField override as above, before
// storage.
void TDateTimeField::SetAsDateTime(TDateTime V) { SetRawValue(Normalize(V)); }

void TDateTimeField::GetText(String& Text, bool DisplayText) const {
  const TDataValue& V = RawValue();
  if (V.index() != 3) {
    Text.clear();
    return;
  }
  double D = std::get<double>(V);
  // DisplayFormat is used only for display text; other texts use the default text for the type.
  if (DisplayText && !FDisplayFormat.empty()) Text = dbi::FormatDate(FDisplayFormat, D);
  else if (DataType() == ftDate) Text = dbi::DateText(D);
  else if (DataType() == ftTime) Text = dbi::TimeText(D);
  else Text = dbi::DateTimeText(D);
}

// --- blobs -------------------------------------------------------------------------------------
QV_REGISTER_CLASS(TBlobField, [](auto& C) {
  C.Prop(u"BlobType", &TBlobField::BlobType, &TBlobField::SetBlobType);
  C.Prop(u"Size", &TBlobField::Size, &TBlobField::SetSize).Default(0);
})
QV_REGISTER_CLASS_NOPROPS(TMemoField)
QV_REGISTER_CLASS_NOPROPS(TWideMemoField)
QV_REGISTER_CLASS_NOPROPS(TGraphicField)

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBlob); }
TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner) {
  SetDataType(ftMemo);
  // Memo classes set the blob type as well as the data type, so IsTextBlob holds from
  // construction.
  FBlobType = ftMemo;
}
TWideMemoField::TWideMemoField(TComponent* AOwner) : TMemoField(AOwner) {
  SetDataType(ftWideMemo);
  FBlobType = ftWideMemo;
}
TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner) {
  SetDataType(ftGraphic);
  FBlobType = ftGraphic;
}

// Changing the blob type needs a closed data set, even when the value is unchanged.
void TBlobField::SetBlobType(TBlobType Value) {
  CheckInactive();
  FBlobType = Value;
}

// The field counts as text when either the blob type or the data type is a text type.
bool TBlobField::IsTextBlob() const { return dbi::IsTextBlobType(FBlobType) || dbi::IsTextBlobType(DataType()); }

Variant TBlobField::GetAsVariant() const {
  const TDataValue& V = RawValue();
  return IsNullValue(V) ? Null() : Variant(GetAsString());
}

void TBlobField::SetAsVariant(const Variant& V) {
  if (V.IsNull() || V.IsEmpty()) Clear();
  else SetAsString(V.AsString());
}

String TBlobField::GetAsString() const {
  const TDataValue& V = RawValue();
  // Text values are returned as is and byte values are converted; null and other kinds give empty
  // text.
  if (V.index() == 4) return std::get<String>(V);
  if (V.index() == 5) return dbi::BytesToText(std::get<TBytes>(V));
  return String();
}

void TBlobField::SetAsString(const String& V) {
  // Empty text clears the field. Text blobs store a String; others store the bytes from
  // TextToBytes.
  if (V.empty()) Clear();
  else if (IsTextBlob()) SetRawValue(V);
  else SetRawValue(dbi::TextToBytes(V));
}

TBytes TBlobField::AsBytes() const {
  const TDataValue& V = RawValue();
  if (V.index() == 5) return std::get<TBytes>(V);
  if (V.index() == 4) {
    // Text values become their UTF-8 bytes, so "é" gives two bytes.
    std::string U = StringToUtf8(std::get<String>(V));
    return TBytes(U.begin(), U.end());
  }
  return {};
}

void TBlobField::SetAsBytes(const TBytes& V) {
  if (V.empty()) Clear();
  else if (IsTextBlob()) SetRawValue(Utf8ToString(std::string_view(reinterpret_cast<const char*>(V.data()), V.size())));
  else SetRawValue(V);
}

// Counts bytes through a full copy; a text blob's size is its UTF-8 length, not its character
// count.
int TBlobField::BlobSize() const { return static_cast<int>(AsBytes().size()); }

void TBlobField::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end: a 100-byte stream at position 40 yields 60 bytes.
  // An empty remainder clears the field through SetAsBytes.
  TBytes B(static_cast<std::size_t>(Stream->Size() - Stream->Position()));
  if (!B.empty()) Stream->ReadBuffer(B.data(), static_cast<int64_t>(B.size()));
  SetAsBytes(B);
}

void TBlobField::SaveToStream(TStream* Stream) const {
  TBytes B = AsBytes();
  // Writes at the stream's current position; a null or empty field writes nothing.
  if (!B.empty()) Stream->WriteBuffer(B.data(), static_cast<int64_t>(B.size()));
}

void TBlobField::AssignTo(TPersistent* Dest) {
  // Destinations that implement IStreamPersist receive the contents through a memory stream
  // rewound to 0; all others go to the base.
  auto* P = dynamic_cast<IStreamPersist*>(Dest);
  if (!P) {
    TField::AssignTo(Dest);
    return;
  }
  TMemoryStream S;
  SaveToStream(&S);
  S.SetPosition(0);
  P->LoadFromStream(&S);
}

void TBlobField::GetText(String& Text, bool DisplayText) const {
  // Null shows as empty text. A text blob's display text is "(MEMO)" while its edit text is the
  // content; graphics show "(GRAPHIC)" and other blobs "(BLOB)".
  if (IsNull()) Text.clear();
  else if (IsTextBlob()) Text = DisplayText ? String(u"(MEMO)") : GetAsString();
  else if (FBlobType == ftGraphic || DataType() == ftGraphic) Text = u"(GRAPHIC)";
  else Text = u"(BLOB)";
}

// --- field classes by type ---------------------------------------------------------------------
TClass DefaultFieldClass(TFieldType DataType) {
  // Several types share a class, and each class's constructor sets its own data type: ftShortint
  // and ftByte give TSmallintField, which sets ftSmallint, and ftLongWord gives TIntegerField.
  // Unlisted types return null.
  switch (DataType) {
    case ftString:
    case ftFixedChar:
      return TStringField::StaticClass();
    case ftWideString:
    case ftFixedWideChar:
      return TWideStringField::StaticClass();
    case ftGuid:
      return TGuidField::StaticClass();
    case ftSmallint:
    case ftShortint:
    case ftByte:
      return TSmallintField::StaticClass();
    case ftInteger:
    case ftLongWord:
      return TIntegerField::StaticClass();
    case ftWord:
      return TWordField::StaticClass();
    case ftAutoInc:
      return TAutoIncField::StaticClass();
    case ftLargeint:
      return TLargeintField::StaticClass();
    case ftBoolean:
      return TBooleanField::StaticClass();
    case ftFloat:
    case ftSingle:
    case ftExtended:
      return TFloatField::StaticClass();
    case ftCurrency:
      return TCurrencyField::StaticClass();
    case ftBCD:
    case ftFMTBcd:
      return TBCDField::StaticClass();
    case ftDate:
      return TDateField::StaticClass();
    case ftTime:
      return TTimeField::StaticClass();
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
      return TDateTimeField::StaticClass();
    case ftBlob:
    case ftBytes:
    case ftVarBytes:
    case ftTypedBinary:
    case ftOraBlob:
      return TBlobField::StaticClass();
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
      return TMemoField::StaticClass();
    case ftWideMemo:
      return TWideMemoField::StaticClass();
    case ftGraphic:
      return TGraphicField::StaticClass();
    default:
      return nullptr;
  }
}

}  // namespace fmx
