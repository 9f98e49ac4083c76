// Shared helpers of the data-access units: value conversions and comparisons of stored values.
#pragma once

#include "platform/data/DB.h"
#include "platform/rtl/Guards.h"

namespace fmx::dbi {

// Upper case for comparisons that ignore case (the Basic Multilingual Plane's simple mapping).
String UpperText(const String& S);
Char UpperChar(Char C);
// -1, 0 or 1: text order by UTF-16 units, optionally ignoring case.
int CompareText16(const String& A, const String& B, bool CaseInsensitive);
bool StartsWithText(const String& S, const String& Prefix, bool CaseInsensitive);

// Order of two stored values: null first; numbers by value; texts by UTF-16 units.
int CompareValues(const TDataValue& A, const TDataValue& B, bool CaseInsensitive);
bool SameValue(const TDataValue& A, const TDataValue& B, bool CaseInsensitive);

// A stored value as a variant of the field's type, and back.
Variant ToVariant(const TDataValue& V, TFieldType DataType);
String ValueToText(const TDataValue& V, TFieldType DataType);
String BytesToText(const TBytes& B);
TBytes TextToBytes(const String& S);

// A Locate key converted to the stored kind of Field's values (raises EConvertError for a text
// that is no number or date of a number or date field); the I-th of Count keys.
TDataValue KeyForField(TField* F, const Variant& Key);
Variant LocateKeyAt(const Variant& KeyValues, std::size_t Count, std::size_t I);

// One key of a search: the field and the value it must hold, compared as Locate compares.
struct TKeyMatcher {
  TField* Field = nullptr;
  bool KeyNull = false;
  bool Text = false;
  bool Partial = false;
  bool CaseInsensitive = false;
  String KeyText;
  TDataValue KeyValue;

  bool Matches(const TDataValue& V) const;
};
// The keys of a search on Fields (KeyValues one per field, or a single value for one field).
std::vector<TKeyMatcher> KeyMatchers(const std::vector<TField*>& Fields, const Variant& KeyValues,
                                     TLocateOptions Options);

// Kinds of field types.
bool IsStringType(TFieldType T);
bool IsIntegerType(TFieldType T);
bool IsFloatType(TFieldType T);
bool IsDateTimeType(TFieldType T);
bool IsBlobType(TFieldType T);
bool IsTextBlobType(TFieldType T);

// Number and date texts of fields: a display format when given, else the plain text.
String FormatNumber(const String& Format, double V);
String FormatDate(const String& Format, TDateTime V);
String DateText(TDateTime V);
String TimeText(TDateTime V);
String DateTimeText(TDateTime V);

}  // namespace fmx::dbi

namespace fmx {

template <class F>
auto TDataSet::WithRecordBuffer(TDataSetState State, TRecordBuffer& Buf, F&& Fn) const {
  TRestore KeepState(const_cast<TDataSet*>(this)->FState, State);
  TRestore KeepBuffer(FCalcBuffer, &Buf);
  return Fn();
}

}  // namespace fmx
