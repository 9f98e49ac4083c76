// Data access: fields, data sets with their record window, data sources and data links, field,
// index and parameter definitions.
//
// The record window: a data set keeps `BufferCount` record buffers (the largest buffer count any
// attached data link asks for, at least one) holding consecutive records of its current order,
// and the active record's slot among them. Moving inside the window only changes the active
// slot; moving past an edge shifts the window by the least amount. Every data link keeps its own
// first slot (`FirstRecord`) inside the data set's window and hears of each move synchronously,
// with the distance its own window moved.
#pragma once

#include <algorithm>
#include <deque>
#include <variant>

#include "rtl/Classes.h"
#include "rtl/Variants.h"

namespace fmx {

class TDataSet;
class TDataSource;
class TDataLink;
class TField;
class TFields;
class TFieldDefs;
class TIndexDefs;
class TStream;
class TFilterExpr;
class TStrings;

QV_EXCEPTION_CLASS(EDatabaseError, Exception);

// Raises EDatabaseError; a named component prefixes the message with "Name: ".
[[noreturn]] void DatabaseError(const String& Message, const TComponent* Component = nullptr);
[[noreturn]] void DatabaseErrorFmt(const String& Fmt, std::initializer_list<String> Args,
                                   const TComponent* Component = nullptr);

// Message texts of the data-access layer.
namespace DBConsts {
inline constexpr const char16_t* SFieldNotFound = u"Field '%s' not found";
inline constexpr const char16_t* SFieldRequired = u"Field '%s' must have a value";
inline constexpr const char16_t* SDataSetClosed = u"Cannot perform this operation on a closed dataset";
inline constexpr const char16_t* SDataSetOpen = u"Cannot perform this operation on an open dataset";
inline constexpr const char16_t* SDataSetEmpty = u"Cannot perform this operation on an empty dataset";
inline constexpr const char16_t* SDataSetReadOnly = u"Cannot modify a read-only dataset";
inline constexpr const char16_t* SFieldReadOnly = u"Field '%s' cannot be modified";
inline constexpr const char16_t* SNotEditing = SysConst::SNotEditing;
inline constexpr const char16_t* SInvalidIntegerValue = u"'%s' is not a valid integer value";
inline constexpr const char16_t* SInvalidFloatValue = u"'%s' is not a valid floating point value";
inline constexpr const char16_t* SInvalidBoolValue = u"'%s' is not a valid boolean value";
inline constexpr const char16_t* SInvalidDateTime = u"'%s' is not a valid date and time";
inline constexpr const char16_t* SFieldAccessError = u"Cannot access field '%s' as type %s";
inline constexpr const char16_t* SFieldRangeError =
    u"%s is not a valid value for field '%s'. The allowed range is %s to %s";
inline constexpr const char16_t* SDuplicateFieldName = u"Duplicate field name '%s'";
inline constexpr const char16_t* SFieldIndexError = u"Field index out of range";
inline constexpr const char16_t* SFieldUndefinedType = u"Field '%s' is of an unknown type";
inline constexpr const char16_t* SRecordNotFound = u"Record not found";
inline constexpr const char16_t* SIndexNotFound = u"Index '%s' not found";
inline constexpr const char16_t* SDuplicateIndexName = u"Duplicate index name '%s'";
inline constexpr const char16_t* SParameterNotFound = u"Parameter '%s' not found";
inline constexpr const char16_t* SCircularDataLink = u"Circular datalinks are not allowed";
inline constexpr const char16_t* SLookupInfoError = u"Lookup information for field '%s' is incomplete";
inline constexpr const char16_t* SDataSetMissing = u"Field '%s' has no dataset";
inline constexpr const char16_t* SExprTermination = u"Filter expression incorrectly terminated";
inline constexpr const char16_t* SExprNameError = u"Unterminated field name";
inline constexpr const char16_t* SExprStringError = u"Unterminated string constant";
inline constexpr const char16_t* SExprInvalidChar = u"Invalid filter expression character: '%s'";
inline constexpr const char16_t* SExprNoRParen = u"')' expected but %s found";
inline constexpr const char16_t* SExprExpected = u"Expression expected but %s found";
inline constexpr const char16_t* SExprTypeMis = u"Type mismatch in expression";
inline constexpr const char16_t* SExprOverflow = u"Integer overflow in filter expression";
inline constexpr const char16_t* SExprTooDeep = u"Filter expression nested too deeply";
inline constexpr const char16_t* SExprEscape = u"ESCAPE needs a single character but %s found";
}  // namespace DBConsts

// ---------------------------------------------------------------------------------------------
// Enumerations of the data layer.
enum class TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
  ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
  ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
  ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
  ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo,
  ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection,
  ftParams, ftStream, ftTimeStampOffset, ftObject, ftSingle
};
QV_ENUM(TFieldType, u"ftUnknown", u"ftString", u"ftSmallint", u"ftInteger", u"ftWord",
        u"ftBoolean", u"ftFloat", u"ftCurrency", u"ftBCD", u"ftDate", u"ftTime", u"ftDateTime",
        u"ftBytes", u"ftVarBytes", u"ftAutoInc", u"ftBlob", u"ftMemo", u"ftGraphic", u"ftFmtMemo",
        u"ftParadoxOle", u"ftDBaseOle", u"ftTypedBinary", u"ftCursor", u"ftFixedChar",
        u"ftWideString", u"ftLargeint", u"ftADT", u"ftArray", u"ftReference", u"ftDataSet",
        u"ftOraBlob", u"ftOraClob", u"ftVariant", u"ftInterface", u"ftIDispatch", u"ftGuid",
        u"ftTimeStamp", u"ftFMTBcd", u"ftFixedWideChar", u"ftWideMemo", u"ftOraTimeStamp",
        u"ftOraInterval", u"ftLongWord", u"ftShortint", u"ftByte", u"ftExtended", u"ftConnection",
        u"ftParams", u"ftStream", u"ftTimeStampOffset", u"ftObject", u"ftSingle")
using TBlobType = TFieldType;

inline constexpr auto ftUnknown = TFieldType::ftUnknown, ftString = TFieldType::ftString,
    ftSmallint = TFieldType::ftSmallint, ftInteger = TFieldType::ftInteger, ftWord = TFieldType::ftWord,
    ftBoolean = TFieldType::ftBoolean, ftFloat = TFieldType::ftFloat, ftCurrency = TFieldType::ftCurrency,
    ftBCD = TFieldType::ftBCD, ftDate = TFieldType::ftDate, ftTime = TFieldType::ftTime,
    ftDateTime = TFieldType::ftDateTime, ftBytes = TFieldType::ftBytes, ftVarBytes = TFieldType::ftVarBytes,
    ftAutoInc = TFieldType::ftAutoInc, ftBlob = TFieldType::ftBlob, ftMemo = TFieldType::ftMemo,
    ftGraphic = TFieldType::ftGraphic, ftFmtMemo = TFieldType::ftFmtMemo,
    ftParadoxOle = TFieldType::ftParadoxOle, ftDBaseOle = TFieldType::ftDBaseOle,
    ftTypedBinary = TFieldType::ftTypedBinary, ftCursor = TFieldType::ftCursor,
    ftFixedChar = TFieldType::ftFixedChar, ftWideString = TFieldType::ftWideString,
    ftLargeint = TFieldType::ftLargeint, ftADT = TFieldType::ftADT, ftArray = TFieldType::ftArray,
    ftReference = TFieldType::ftReference, ftDataSet = TFieldType::ftDataSet,
    ftOraBlob = TFieldType::ftOraBlob, ftOraClob = TFieldType::ftOraClob, ftVariant = TFieldType::ftVariant,
    ftInterface = TFieldType::ftInterface, ftIDispatch = TFieldType::ftIDispatch, ftGuid = TFieldType::ftGuid,
    ftTimeStamp = TFieldType::ftTimeStamp, ftFMTBcd = TFieldType::ftFMTBcd,
    ftFixedWideChar = TFieldType::ftFixedWideChar, ftWideMemo = TFieldType::ftWideMemo,
    ftOraTimeStamp = TFieldType::ftOraTimeStamp, ftOraInterval = TFieldType::ftOraInterval,
    ftLongWord = TFieldType::ftLongWord, ftShortint = TFieldType::ftShortint, ftByte = TFieldType::ftByte,
    ftExtended = TFieldType::ftExtended, ftConnection = TFieldType::ftConnection,
    ftParams = TFieldType::ftParams, ftStream = TFieldType::ftStream,
    ftTimeStampOffset = TFieldType::ftTimeStampOffset, ftObject = TFieldType::ftObject,
    ftSingle = TFieldType::ftSingle;

enum class TDataSetState {
  dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
  dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};
QV_ENUM(TDataSetState, u"dsInactive", u"dsBrowse", u"dsEdit", u"dsInsert", u"dsSetKey",
        u"dsCalcFields", u"dsFilter", u"dsNewValue", u"dsOldValue", u"dsCurValue", u"dsBlockRead",
        u"dsInternalCalc", u"dsOpening")
inline constexpr auto dsInactive = TDataSetState::dsInactive, dsBrowse = TDataSetState::dsBrowse,
    dsEdit = TDataSetState::dsEdit, dsInsert = TDataSetState::dsInsert, dsSetKey = TDataSetState::dsSetKey,
    dsCalcFields = TDataSetState::dsCalcFields, dsFilter = TDataSetState::dsFilter,
    dsNewValue = TDataSetState::dsNewValue, dsOldValue = TDataSetState::dsOldValue,
    dsCurValue = TDataSetState::dsCurValue, dsBlockRead = TDataSetState::dsBlockRead,
    dsInternalCalc = TDataSetState::dsInternalCalc, dsOpening = TDataSetState::dsOpening;
inline bool IsEditMode(TDataSetState S) { return S == dsEdit || S == dsInsert || S == dsSetKey; }

enum class TDataEvent {
  deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange,
  deUpdateRecord, deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange,
  deFocusControl, deParentScroll, deConnectChange, deReconcileError, deDisabledStateChange
};
inline constexpr auto deFieldChange = TDataEvent::deFieldChange, deRecordChange = TDataEvent::deRecordChange,
    deDataSetChange = TDataEvent::deDataSetChange, deDataSetScroll = TDataEvent::deDataSetScroll,
    deLayoutChange = TDataEvent::deLayoutChange, deUpdateRecord = TDataEvent::deUpdateRecord,
    deUpdateState = TDataEvent::deUpdateState, deCheckBrowseMode = TDataEvent::deCheckBrowseMode,
    dePropertyChange = TDataEvent::dePropertyChange, deFieldListChange = TDataEvent::deFieldListChange,
    deFocusControl = TDataEvent::deFocusControl, deParentScroll = TDataEvent::deParentScroll,
    deConnectChange = TDataEvent::deConnectChange, deReconcileError = TDataEvent::deReconcileError,
    deDisabledStateChange = TDataEvent::deDisabledStateChange;

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
QV_ENUM(TFieldKind, u"fkData", u"fkCalculated", u"fkLookup", u"fkInternalCalc", u"fkAggregate")
inline constexpr auto fkData = TFieldKind::fkData, fkCalculated = TFieldKind::fkCalculated,
    fkLookup = TFieldKind::fkLookup, fkInternalCalc = TFieldKind::fkInternalCalc,
    fkAggregate = TFieldKind::fkAggregate;

enum class TLocateOption { loCaseInsensitive, loPartialKey };
QV_ENUM(TLocateOption, u"loCaseInsensitive", u"loPartialKey")
using TLocateOptions = TSet<TLocateOption, 8>;
inline constexpr auto loCaseInsensitive = TLocateOption::loCaseInsensitive,
    loPartialKey = TLocateOption::loPartialKey;

enum class TFilterOption { foCaseInsensitive, foNoPartialCompare };
QV_ENUM(TFilterOption, u"foCaseInsensitive", u"foNoPartialCompare")
using TFilterOptions = TSet<TFilterOption, 8>;
inline constexpr auto foCaseInsensitive = TFilterOption::foCaseInsensitive,
    foNoPartialCompare = TFilterOption::foNoPartialCompare;

enum class TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };
QV_ENUM(TIndexOption, u"ixPrimary", u"ixUnique", u"ixDescending", u"ixCaseInsensitive",
        u"ixExpression", u"ixNonMaintained")
using TIndexOptions = TSet<TIndexOption, 8>;
inline constexpr auto ixPrimary = TIndexOption::ixPrimary, ixUnique = TIndexOption::ixUnique,
    ixDescending = TIndexOption::ixDescending, ixCaseInsensitive = TIndexOption::ixCaseInsensitive,
    ixExpression = TIndexOption::ixExpression, ixNonMaintained = TIndexOption::ixNonMaintained;

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
QV_ENUM(TParamType, u"ptUnknown", u"ptInput", u"ptOutput", u"ptInputOutput", u"ptResult")
inline constexpr auto ptUnknown = TParamType::ptUnknown, ptInput = TParamType::ptInput,
    ptOutput = TParamType::ptOutput, ptInputOutput = TParamType::ptInputOutput,
    ptResult = TParamType::ptResult;

enum class TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };

using TBookmark = TBytes;
using TFieldRef = TField**;

// A stored value of one field of one record: null, Boolean, integer, float (also currency and
// date/time), text, or bytes (blobs).
using TDataValue = std::variant<std::monostate, bool, int64_t, double, String, TBytes>;
inline bool IsNullValue(const TDataValue& V) { return V.index() == 0; }

// Record identity inside a data set's storage.
using TRecId = int64_t;

// One buffer of the record window.
struct TRecordBuffer {
  TRecId Id = -1;                // the record shown; -1 for a new record
  std::vector<TDataValue> Edit;  // values of the data fields while edited or new, else empty
  std::vector<TDataValue> Calc;  // values of the calculated and lookup fields
  bool CalcValid = false;
  TBookmarkFlag Flag = TBookmarkFlag::bfCurrent;
  TRecId InsertBefore = -1;      // new record: the record it was inserted before (-1: appended)
};

// ---------------------------------------------------------------------------------------------
// Events.
using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const String& Text)>;
using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

// ---------------------------------------------------------------------------------------------
// TField and its family.
class TField : public TComponent {
  QV_CLASS(TField, TComponent)
  explicit TField(TComponent* AOwner);
  void BeforeDestruction() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* ADataSet);
  String FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  TFieldType DataType() const { return FDataType; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind Value);
  bool Calculated() const { return FFieldKind == fkCalculated; }
  void SetCalculated(bool Value);
  bool Lookup() const { return FFieldKind == fkLookup; }
  void SetLookup(bool Value);
  int FieldNo() const { return FFieldNo; }  // 1-based column of a data field, 0 otherwise
  int Index() const;                         // position in the data set's fields
  void SetIndex(int Value);

  String DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const String& Value);
  String DisplayName() const { return DisplayLabel(); }
  int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultDisplayWidth(); }
  void SetDisplayWidth(int Value);
  String EditMask() const { return FEditMask; }
  void SetEditMask(const String& Value) { FEditMask = Value; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool Required() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  int Size() const { return FSize; }
  void SetSize(int Value);

  // Lookup definition.
  String KeyFields() const { return FKeyFields; }
  void SetKeyFields(const String& Value);
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* Value);
  String LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const String& Value);
  String LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const String& Value);

  // Values. Reading a field of a closed or empty data set gives null; writing needs the data
  // set in edit or insert mode.
  Variant Value() const { return GetAsVariant(); }
  void SetValue(const Variant& V) { SetAsVariant(V); }
  Variant AsVariant() const { return GetAsVariant(); }
  String AsString() const { return GetAsString(); }
  int32_t AsInteger() const { return GetAsInteger(); }
  int64_t AsLargeInt() const { return GetAsLargeInt(); }
  double AsFloat() const { return GetAsFloat(); }
  Currency AsCurrency() const { return Currency::FromDouble(GetAsFloat()); }
  bool AsBoolean() const { return GetAsBoolean(); }
  TDateTime AsDateTime() const { return GetAsDateTime(); }
  void SetAsCurrency(Currency V) { SetAsFloat(V.ToDouble()); }
  bool IsNull() const;
  virtual void Clear();
  String DisplayText() const;  // OnGetText(DisplayText True) or the formatted display text
  String Text() const;         // OnGetText(DisplayText False) or the edit text
  virtual void SetText(const String& Value);
  bool CanModify() const;
  void FocusControl();
  bool IsBlob() const;
  virtual bool IsValidChar(Char C) const { return true; }

  virtual Variant GetAsVariant() const;
  virtual void SetAsVariant(const Variant& V);
  virtual String GetAsString() const;
  virtual void SetAsString(const String& V);
  virtual int32_t GetAsInteger() const;
  virtual void SetAsInteger(int32_t V);
  virtual int64_t GetAsLargeInt() const;
  virtual void SetAsLargeInt(int64_t V);
  virtual double GetAsFloat() const;
  virtual void SetAsFloat(double V);
  virtual bool GetAsBoolean() const;
  virtual void SetAsBoolean(bool V);
  virtual TDateTime GetAsDateTime() const;
  virtual void SetAsDateTime(TDateTime V);

  // The stored value as kept in the record buffer.
  const TDataValue& RawValue() const;
  void SetRawValue(TDataValue V);

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void Assign(TPersistent* Source) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void GetText(String& Text, bool DisplayText) const;
  virtual int DefaultDisplayWidth() const { return FSize > 0 ? FSize : 10; }
  [[noreturn]] void AccessError(const String& TypeName) const;
  void SetDataType(TFieldType Value) { FDataType = Value; }
  void CheckInactive() const;
  void PropertyChanged(bool LayoutAffected);

 private:
  friend class TDataSet;
  friend class TFields;
  TDataSet* FDataSet = nullptr;
  String FFieldName;
  TFieldType FDataType = ftUnknown;
  TFieldKind FFieldKind = fkData;
  int FFieldNo = 0;
  int FCalcIndex = -1;  // slot of a calculated or lookup field in the calculated values
  String FDisplayLabel;
  int FDisplayWidth = 0;
  String FEditMask;
  TAlignment FAlignment = taLeftJustify;
  bool FVisible = true;
  bool FReadOnly = false;
  bool FRequired = false;
  int FSize = 0;
  String FKeyFields;
  TDataSet* FLookupDataSet = nullptr;
  String FLookupKeyFields;
  String FLookupResultField;
  bool FValidating = false;
  TDataValue FValidateValue;

 public:
  // Used by descendants' constructors.
  void InitField(TFieldType DataType, int Size, TAlignment Align);
};

class TStringField : public TField {
  QV_CLASS(TStringField, TField)
  explicit TStringField(TComponent* AOwner);
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  int32_t GetAsInteger() const override;
  void SetAsInteger(int32_t V) override { SetAsString(IntToString(V)); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override { SetAsString(IntToString(V)); }
  double GetAsFloat() const override;
  void SetAsFloat(double V) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool V) override { SetAsString(V ? u"T" : u"F"); }
  TDateTime GetAsDateTime() const override;
  void SetAsDateTime(TDateTime V) override;
  bool FixedChar = false;
};

class TWideStringField : public TStringField {
  QV_CLASS(TWideStringField, TStringField)
  explicit TWideStringField(TComponent* AOwner);
};

class TGuidField : public TStringField {
  QV_CLASS(TGuidField, TStringField)
  explicit TGuidField(TComponent* AOwner);
};

// Fields that format their display text with DisplayFormat and their edit text with EditFormat.
class TNumericField : public TField {
  QV_CLASS(TNumericField, TField)
  explicit TNumericField(TComponent* AOwner);
  String DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);
  String EditFormat() const { return FEditFormat; }
  void SetEditFormat(const String& Value);

 protected:
  String FDisplayFormat;
  String FEditFormat;
};

// Integer fields: the data type decides the range (Smallint, Word, Shortint, Byte, LongWord).
class TIntegerField : public TNumericField {
  QV_CLASS(TIntegerField, TNumericField)
  explicit TIntegerField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  int32_t GetAsInteger() const override;
  void SetAsInteger(int32_t V) override { SetAsLargeInt(V); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override;
  double GetAsFloat() const override { return static_cast<double>(GetAsLargeInt()); }
  void SetAsFloat(double V) override;
  int64_t MinValue() const;
  int64_t MaxValue() const;

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  int DefaultDisplayWidth() const override { return 11; }
};

class TSmallintField : public TIntegerField {
  QV_CLASS(TSmallintField, TIntegerField)
  explicit TSmallintField(TComponent* AOwner);
};
class TWordField : public TIntegerField {
  QV_CLASS(TWordField, TIntegerField)
  explicit TWordField(TComponent* AOwner);
};
class TAutoIncField : public TIntegerField {
  QV_CLASS(TAutoIncField, TIntegerField)
  explicit TAutoIncField(TComponent* AOwner);
};
// 64-bit integers: not an integer field, so that a consumer that picks its accessor by field
// class never reads such a value through the 32-bit AsInteger.
class TLargeintField : public TNumericField {
  QV_CLASS(TLargeintField, TNumericField)
  explicit TLargeintField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  int32_t GetAsInteger() const override;  // raises when the value needs more than 32 bits
  void SetAsInteger(int32_t V) override { SetAsLargeInt(V); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override { SetRawValue(V); }
  double GetAsFloat() const override { return static_cast<double>(GetAsLargeInt()); }
  void SetAsFloat(double V) override;

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  int DefaultDisplayWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
  QV_CLASS(TFloatField, TNumericField)
  explicit TFloatField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  int32_t GetAsInteger() const override;
  void SetAsInteger(int32_t V) override { SetAsFloat(V); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override { SetAsFloat(static_cast<double>(V)); }
  double GetAsFloat() const override;
  void SetAsFloat(double V) override;
  // Currency formatting of the display and edit texts when no format is given.
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value) { FPrecision = Value; }

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  bool FCurrency = false;
  int FPrecision = 15;
};

class TCurrencyField : public TFloatField {
  QV_CLASS(TCurrencyField, TFloatField)
  explicit TCurrencyField(TComponent* AOwner);
};

// Fixed-point numbers of four decimals, read as currency values.
class TBCDField : public TNumericField {
  QV_CLASS(TBCDField, TNumericField)
  explicit TBCDField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  int32_t GetAsInteger() const override;
  void SetAsInteger(int32_t V) override { SetAsFloat(V); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override { SetAsFloat(static_cast<double>(V)); }
  double GetAsFloat() const override;
  void SetAsFloat(double V) override;
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value) { FPrecision = Value; }

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  bool FCurrency = false;
  int FPrecision = 15;
};

class TBooleanField : public TField {
  QV_CLASS(TBooleanField, TField)
  explicit TBooleanField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool V) override;
  int32_t GetAsInteger() const override { return GetAsBoolean() ? 1 : 0; }
  void SetAsInteger(int32_t V) override { SetAsBoolean(V != 0); }
  // "True;False" by default: the texts shown for True and False.
  String DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const String& Value);

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  int DefaultDisplayWidth() const override { return 5; }
  String FDisplayValues;
  String FTrueText = u"True";
  String FFalseText = u"False";
};

class TDateTimeField : public TField {
  QV_CLASS(TDateTimeField, TField)
  explicit TDateTimeField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  TDateTime GetAsDateTime() const override;
  void SetAsDateTime(TDateTime V) override;
  double GetAsFloat() const override { return GetAsDateTime(); }
  void SetAsFloat(double V) override { SetAsDateTime(V); }
  String DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  int DefaultDisplayWidth() const override { return 18; }
  virtual TDateTime Normalize(TDateTime V) const { return V; }
  String FDisplayFormat;
};

class TDateField : public TDateTimeField {
  QV_CLASS(TDateField, TDateTimeField)
  explicit TDateField(TComponent* AOwner);

 protected:
  TDateTime Normalize(TDateTime V) const override;
  int DefaultDisplayWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
  QV_CLASS(TTimeField, TDateTimeField)
  explicit TTimeField(TComponent* AOwner);

 protected:
  TDateTime Normalize(TDateTime V) const override;
  int DefaultDisplayWidth() const override { return 10; }
};

// Binary large objects; the value is the bytes, read as text one character per byte.
class TBlobField : public TField {
  QV_CLASS(TBlobField, TField)
  explicit TBlobField(TComponent* AOwner);
  TBlobType BlobType() const { return FBlobType; }
  void SetBlobType(TBlobType Value);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  TBytes AsBytes() const;
  void SetAsBytes(const TBytes& V);
  int BlobSize() const;
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;

 protected:
  // Into an object that loads itself from a stream (a bitmap): the blob's bytes, none when null.
  void AssignTo(TPersistent* Dest) override;
  void GetText(String& Text, bool DisplayText) const override;
  bool IsTextBlob() const;
  TBlobType FBlobType = ftBlob;
};

class TMemoField : public TBlobField {
  QV_CLASS(TMemoField, TBlobField)
  explicit TMemoField(TComponent* AOwner);
};
class TWideMemoField : public TMemoField {
  QV_CLASS(TWideMemoField, TMemoField)
  explicit TWideMemoField(TComponent* AOwner);
};
class TGraphicField : public TBlobField {
  QV_CLASS(TGraphicField, TBlobField)
  explicit TGraphicField(TComponent* AOwner);
};

// The field class a data set creates for a field definition of this type; null when none.
TClass DefaultFieldClass(TFieldType DataType);

// ---------------------------------------------------------------------------------------------
// The fields of a data set, in order.
class TFields : public TObject {
  QV_CLASS(TFields, TObject)
  explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
  int Count() const { return static_cast<int>(FList.size()); }
  TField* Fields(int Index) const;
  TField* operator[](int Index) const { return Fields(Index); }
  TField* FindField(const String& FieldName) const;
  TField* FieldByName(const String& FieldName) const;  // raises "Field '%s' not found"
  TField* FieldByNumber(int FieldNo) const;
  int IndexOf(const TField* Field) const;
  void Add(TField* Field);
  void Remove(TField* Field);
  void Clear();  // frees the fields
  TDataSet* DataSet() const { return FDataSet; }
  const std::vector<TField*>& List() const { return FList; }

 private:
  friend class TField;
  TDataSet* FDataSet;
  std::vector<TField*> FList;
};

// ---------------------------------------------------------------------------------------------
// Field definitions.
class TFieldDef : public TCollectionItem {
  QV_CLASS(TFieldDef, TCollectionItem)
  explicit TFieldDef(TCollection* ACollection) : TCollectionItem(ACollection) {}
  String Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  bool Required = false;
  int Precision = 0;
  String DisplayName() const override { return Name; }
  void Assign(TPersistent* Source) override;
  // Creates the field of this definition for DataSet, owned by Owner.
  TField* CreateField(TComponent* Owner, TDataSet* DataSet) const;
};

class TFieldDefs : public TOwnedCollection {
  QV_CLASS(TFieldDefs, TOwnedCollection)
  explicit TFieldDefs(TPersistent* AOwner) : TOwnedCollection(AOwner, TFieldDef::StaticClass()) {}
  TFieldDef* Add(const String& Name, TFieldType DataType, int Size = 0, bool Required = false);
  TFieldDef* AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }
  TFieldDef* Items(int Index) const { return static_cast<TFieldDef*>(TCollection::Items(Index)); }
  TFieldDef* operator[](int Index) const { return Items(Index); }
  int IndexOf(const String& Name) const;
  TFieldDef* Find(const String& Name) const;  // raises "Field '%s' not found"
  void Update();
};

// Index definitions.
class TIndexDef : public TCollectionItem {
  QV_CLASS(TIndexDef, TCollectionItem)
  explicit TIndexDef(TCollection* ACollection) : TCollectionItem(ACollection) {}
  String Name() const { return FName; }
  void SetName(const String& Value);
  String Fields() const { return FFields; }
  void SetFields(const String& Value);
  TIndexOptions Options() const { return FOptions; }
  void SetOptions(TIndexOptions Value);
  // Fields sorted descending or compared ignoring case when not the whole index is.
  String DescFields() const { return FDescFields; }
  void SetDescFields(const String& Value);
  String CaseInsFields() const { return FCaseInsFields; }
  void SetCaseInsFields(const String& Value);
  String DisplayName() const override { return FName; }
  void Assign(TPersistent* Source) override;

 private:
  void IndexChanged();
  String FName, FFields, FDescFields, FCaseInsFields;
  TIndexOptions FOptions;
};

class TIndexDefs : public TOwnedCollection {
  QV_CLASS(TIndexDefs, TOwnedCollection)
  explicit TIndexDefs(TPersistent* AOwner) : TOwnedCollection(AOwner, TIndexDef::StaticClass()) {}
  TIndexDef* Add(const String& Name, const String& Fields, TIndexOptions Options);
  TIndexDef* AddIndexDef() { return static_cast<TIndexDef*>(TCollection::Add()); }
  TIndexDef* Items(int Index) const { return static_cast<TIndexDef*>(TCollection::Items(Index)); }
  TIndexDef* operator[](int Index) const { return Items(Index); }
  int IndexOf(const String& Name) const;
  TIndexDef* FindIndexDef(const String& Name) const;  // null when none
  TIndexDef* Find(const String& Name) const;           // raises "Index '%s' not found"
  // The first index whose fields begin with Fields (";" list); null when none.
  TIndexDef* GetIndexForFields(const String& Fields, bool CaseInsensitive) const;
  // Brings the definitions up to date with the data set.
  void Update();
  bool Updated = false;
  TDataSet* DataSet() const;
};

// ---------------------------------------------------------------------------------------------
// Parameters.
class TParam : public TCollectionItem {
  QV_CLASS(TParam, TCollectionItem)
  explicit TParam(TCollection* ACollection) : TCollectionItem(ACollection) {}
  String Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType Value);
  TParamType ParamType() const { return FParamType; }
  void SetParamType(TParamType Value) { FParamType = Value; }
  Variant Value() const { return FValue; }
  void SetValue(const Variant& V);
  String AsString() const { return VarToStr(FValue); }
  void SetAsString(const String& V);
  int32_t AsInteger() const;
  void SetAsInteger(int32_t V);
  double AsFloat() const;
  void SetAsFloat(double V);
  bool AsBoolean() const;
  void SetAsBoolean(bool V);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime V);
  bool IsNull() const { return FValue.IsNull() || FValue.IsEmpty(); }
  void Clear() { FValue = Null(); }
  String DisplayName() const override { return FName; }
  void Assign(TPersistent* Source) override;  // a parameter or a field
  void AssignField(TField* Field);

 private:
  String FName;
  TFieldType FDataType = ftUnknown;
  TParamType FParamType = ptUnknown;
  Variant FValue;
};

class TParams : public TCollection {
  QV_CLASS(TParams, TCollection)
  TParams() : TCollection(TParam::StaticClass()) {}
  explicit TParams(TPersistent* AOwner) : TCollection(TParam::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }
  TParam* Items(int Index) const { return static_cast<TParam*>(TCollection::Items(Index)); }
  TParam* operator[](int Index) const { return Items(Index); }
  TParam* AddParameter() { return static_cast<TParam*>(TCollection::Add()); }
  TParam* CreateParam(TFieldType DataType, const String& Name, TParamType ParamType);
  TParam* FindParam(const String& Name) const;
  TParam* ParamByName(const String& Name) const;  // raises "Parameter '%s' not found"
  Variant ParamValues(const String& Names) const;  // ";" list: a variant array
  void SetParamValues(const String& Names, const Variant& Values);

 private:
  TPersistent* FOwner = nullptr;
};

// ---------------------------------------------------------------------------------------------
// A connection to a database (base of the connection components of the data set families).
class TCustomConnection : public TComponent {
  QV_CLASS(TCustomConnection, TComponent)
  explicit TCustomConnection(TComponent* AOwner) : TComponent(AOwner) {}
  bool Connected() const { return FConnected; }
  void SetConnected(bool Value) { FConnected = Value; }

 private:
  bool FConnected = false;
};

// ---------------------------------------------------------------------------------------------
// TDataSet: states, fields, the record window, navigation, editing, events. Abstract: a
// descendant supplies the storage through the Internal... operations (the visible records of
// the current order, their values, posting and deleting).
class TDataSet : public TComponent {
  QV_CLASS(TDataSet, TComponent)
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;
  void BeforeDestruction() override;

  // Open and close.
  bool Active() const { return FState != dsInactive && FState != dsOpening; }
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  bool Modified() const { return FModified; }

  // Fields.
  TFields* Fields() const { return FFields; }
  int FieldCount() const { return FFields->Count(); }
  TField* FindField(const String& FieldName) const { return FFields->FindField(FieldName); }
  TField* FieldByName(const String& FieldName) const;
  // The fields of a ";" list; raises for an unknown name.
  std::vector<TField*> GetFieldList(const String& FieldNames) const;
  Variant FieldValues(const String& FieldNames) const;  // a variant array for several fields
  void SetFieldValues(const String& FieldNames, const Variant& Value);
  TFieldDefs* FieldDefs() const { return FFieldDefs; }
  // The names of the fields (of the field definitions while there are no fields), in order.
  void GetFieldNames(TStrings* List) const;
  bool DefaultFields() const { return FDefaultFields; }
  bool AutoCalcFields() const { return FAutoCalcFields; }
  void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }

  // Navigation.
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int Distance);  // the number of records moved, negative backward
  bool Eof() const { return FEOF; }
  bool Bof() const { return FBOF; }
  virtual int RecNo() const;
  virtual void SetRecNo(int Value);
  virtual int RecordCount() const;
  bool IsEmpty() const;
  void Refresh();
  void Resync(bool Exact, bool Center);

  // Editing.
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode();
  void UpdateRecord();
  virtual bool CanModify() const { return !FReadOnly; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  void InsertRecord(std::initializer_list<Variant> Values);
  void AppendRecord(std::initializer_list<Variant> Values);
  void SetFields(std::initializer_list<Variant> Values);
  void ClearFields();

  // Searching.
  virtual bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  virtual Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields);

  // Bookmarks.
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& Bookmark);
  bool BookmarkValid(const TBookmark& Bookmark) const;
  int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const;
  void FreeBookmark(TBookmark&) {}
  TBookmark Bookmark() const { return GetBookmark(); }
  void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }
  bool BookmarkAvailable() const;

  // Controls.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount != 0; }
  bool IsLinkedTo(TDataSource* DataSource) const;

  // Filtering.
  String Filter() const { return FFilterText; }
  virtual void SetFilter(const String& Value);
  bool Filtered() const { return FFiltered; }
  virtual void SetFiltered(bool Value);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  virtual void SetFilterOptions(TFilterOptions Value);
  TFilterRecordEvent OnFilterRecord() const { return FOnFilterRecord; }
  void SetOnFilterRecord(const TFilterRecordEvent& Value);

  // The record window.
  int BufferCount() const { return FBufferCount; }
  int ActiveRecord() const { return FActiveRecord; }      // the active slot
  int BufferedRecordCount() const { return static_cast<int>(FBuffers.size()); }
  void UpdateBufferCount();
  void CheckActive() const;
  void CheckInactive() const;

  // Sends a data event to the data sources (and so to their data links).
  virtual void DataEvent(TDataEvent Event, NativeInt Info);

  // Events.
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;

  // Form-file support: the fields are children of their data set.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

  // Storage of the value of a field in the current record buffer.
  const TDataValue& GetFieldValue(const TField* Field) const;
  void SetFieldValue(TField* Field, TDataValue Value);

 protected:
  // --- what a descendant supplies -------------------------------------------------------------
  virtual void InternalOpen() = 0;   // makes the storage ready; fields exist (CreateFields)
  virtual void InternalClose() = 0;
  virtual void InternalInitFieldDefs() {}
  virtual int InternalViewCount() const = 0;               // visible records
  // The visible records up to Limit: min(InternalViewCount(), Limit). A data set that reads its
  // records in pages answers without reading past Limit.
  virtual int InternalViewCountUpTo(int Limit) const { return std::min(InternalViewCount(), Limit); }
  virtual TRecId InternalViewRecord(int Pos) const = 0;     // the record at a 0-based position
  virtual int InternalViewPos(TRecId Id) const = 0;         // -1 when the record is not visible
  virtual const TDataValue& InternalGetValue(TRecId Id, int FieldNo) const = 0;  // 1-based
  // Stores a new or changed record; Buf.Edit holds the data field values. Answers its identity.
  virtual TRecId InternalPost(const TRecordBuffer& Buf, bool Inserting) = 0;
  virtual void InternalDelete(TRecId Id) = 0;
  // Finds the first visible record matching the keys; -1 when none.
  virtual int InternalLocate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  // Called when the filter settings changed on an open data set.
  virtual void InternalRefilter() {}
  virtual void InternalRefresh() {}
  virtual void DoOnNewRecordDefaults() {}

  // --- helpers for descendants -----------------------------------------------------------------
  void CreateFields();         // from FieldDefs, owned by the data set
  void DestroyFields();        // frees the fields the data set created
  void BindFields(bool Binding);
  void InitFieldDefsFromFields();
  void CheckCanModify() const;
  void CheckRequiredFields();
  void SetState(TDataSetState Value);
  void SetModified(bool Value) { FModified = Value; }
  // Runs Fn with the fields reading record Id in the filter state.
  bool EvaluateWithRecord(TRecId Id, const std::function<bool()>& Fn);
  // Whether the record passes the Filter expression and OnFilterRecord.
  bool RecordPassesFilter(TRecId Id);
  bool FilterActive() const;
  void ApplyFilterChange();  // after a change of the filter settings
  virtual void OpenCursor();
  virtual void CloseCursor();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool FStreamedActive = false;
  bool FReadOnly = false;
  std::vector<TField*> FieldsOfRecord() const;  // data fields in column order

 public:
  // The window operations are public for the data links and the test of the window.
  // Builds the window around the record at view position Pos; Center puts it in the middle,
  // otherwise it keeps the active slot. Announces deDataSetChange.
  void ResyncAt(int Pos, bool Center);
  void SetActiveRecord(int Value) { FActiveRecord = Value; }
  void SetBufferCount(int Value);
  // The record in slot Index of the window (-1 when the slot is empty or holds a new record).
  TRecId BufferRecord(int Index) const;

 private:
  friend class TField;
  friend class TDataSource;
  friend class TDataLink;
  void DoBeforeScroll();
  void DoAfterScroll();
  void Fire(const TDataSetNotifyEvent& E) {
    if (E) E(this);
  }
  void ClearBuffers();
  void FillWindowFrom(int TopPos);
  void CalculateFields(TRecordBuffer& Buf) const;
  // Runs Fn with the fields reading Buf in State (dsCalcFields or dsFilter), then restores
  // the state and the buffer the fields read before, also when Fn raises.
  template <class F>
  auto WithRecordBuffer(TDataSetState State, TRecordBuffer& Buf, F&& Fn) const;
  const TRecordBuffer* CurrentBuffer() const;
  TRecordBuffer* CurrentBufferForWrite();
  void AddDataSource(TDataSource* DataSource);
  void RemoveDataSource(TDataSource* DataSource);
  // Insert or Append, then the values of the fields in order, then Post (Cancel on failure).
  void AddRecord(void (TDataSet::*Start)(), std::initializer_list<Variant> Values);
  void BeginInsertAppend();
  void EndInsertAppend();
  void FreeFieldBuffers();
  int CurrentViewPos() const;
  // Raises "Record not found" when the active slot lies outside the window (a data link left
  // ActiveRecord elsewhere).
  void CheckActiveSlot() const;
  void ParseFilter();
  void RegisterLookupField(TField* Field, bool Add);
  void SetLookupFieldValue(TField* Field, const Variant& Value);
  int FirstRealPos() const;
  int LastRealPos() const;
  void AdjustLinksFirstRecord(int Delta);

  bool FCursorOpen = false;
  TDataSetState FState = dsInactive;
  bool FModified = false;
  bool FBOF = true;
  bool FEOF = true;
  TFields* FFields = nullptr;
  TFieldDefs* FFieldDefs = nullptr;
  bool FDefaultFields = false;
  bool FAutoCalcFields = true;
  int FCalcFieldCount = 0;
  std::vector<TDataSource*> FDataSources;
  std::vector<TField*> FLookupReferrers;  // fields of other data sets that look up here
  int FDisableCount = 0;
  TDataSetState FDisableState = dsInactive;
  TDataEvent FEnableEvent = deDataSetChange;

  // The record window.
  std::deque<TRecordBuffer> FBuffers;
  int FActiveRecord = 0;
  int FBufferCount = 1;
  // The record that the fields read in the calculation and filter states.
  mutable TRecordBuffer* FCalcBuffer = nullptr;

  // Filter.
  String FFilterText;
  bool FFiltered = false;
  TFilterOptions FFilterOptions;
  TFilterRecordEvent FOnFilterRecord;
  std::shared_ptr<TFilterExpr> FFilterExpr;
  friend class TFilterExpr;
};

// ---------------------------------------------------------------------------------------------
// TDataSource: connects data links to a data set.
class TDataSource : public TComponent {
  QV_CLASS(TDataSource, TComponent)
  explicit TDataSource(TComponent* AOwner);
  void BeforeDestruction() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* ADataSet);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  TDataSetState State() const { return FState; }
  void Edit();
  bool IsLinkedTo(TDataSet* ADataSet) const;
  const std::vector<TDataLink*>& DataLinks() const { return FDataLinks; }

  TDataChangeEvent OnDataChange;
  TNotifyEvent OnStateChange;
  TNotifyEvent OnUpdateData;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent Event, NativeInt Info);
  void NotifyDataLinks(TDataEvent Event, NativeInt Info);
  void UpdateState();
  void SetState(TDataSetState Value);
  void AddDataLink(TDataLink* Link);
  void RemoveDataLink(TDataLink* Link);
  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  bool FAutoEdit = true;
  TDataSetState FState = dsInactive;
  std::vector<TDataLink*> FDataLinks;
};

// ---------------------------------------------------------------------------------------------
// TDataLink: a client's view of a data set through a data source, with its own window of
// BufferCount records inside the data set's window.
class TDataLink : public TPersistent {
  QV_CLASS(TDataLink, TPersistent)
  TDataLink();
  ~TDataLink() override;
  void BeforeDestruction() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* ADataSource);
  TDataSet* DataSet() const;
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // The active record's slot in this link's window; setting it makes another buffered record
  // the one the fields read (restore it afterwards).
  int ActiveRecord() const;
  void SetActiveRecord(int Value);
  int BufferCount() const { return FBufferCount; }
  void SetBufferCount(int Value);
  int RecordCount() const;       // records in this link's window
  int FirstRecord() const { return FFirstRecord; }  // this window's first slot in the data set's
  bool VisualControl() const { return FVisualControl; }
  void SetVisualControl(bool Value) { FVisualControl = Value; }
  bool DataSourceFixed() const { return FDataSourceFixed; }
  void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
  bool Edit();  // puts the data set in edit mode through the data source; answers Editing
  void UpdateRecord();

 protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataEvent(TDataEvent Event, NativeInt Info);
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int Distance) { DataSetChanged(); }
  virtual void FocusControl(TFieldRef Field) {}
  virtual void EditingChanged() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* Field) {}
  virtual void UpdateData() {}

 private:
  friend class TDataSource;
  friend class TDataSet;
  void UpdateState();
  void SetActive(bool Value);
  void SetEditing(bool Value);
  void UpdateRange();
  int FitFirstRecord(int First) const;
  TDataSource* FDataSource = nullptr;
  int FFirstRecord = 0;
  int FBufferCount = 1;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  bool FVisualControl = false;
  bool FDataSourceFixed = false;
};

// A data link to one field, for single-field controls.
class TFieldDataLink : public TDataLink {
  QV_CLASS(TFieldDataLink, TDataLink)
  TFieldDataLink() = default;
  TField* Field() const { return FField; }
  String FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  TComponent* Control() const { return FControl; }
  void SetControl(TComponent* Value) { FControl = Value; }
  bool CanModify() const;
  bool Editing() const { return FEditing; }
  bool IsModified() const { return FModified; }
  void Modified() { FModified = true; }  // the control's value changed and must be written back
  void Reset();
  bool Edit();

  TNotifyEvent OnDataChange;
  TNotifyEvent OnEditingChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void FocusControl(TFieldRef Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  void UpdateField();
  void SetField(TField* Value);
  TField* FField = nullptr;
  String FFieldName;
  TComponent* FControl = nullptr;
  bool FEditing = false;
  bool FModified = false;
};

// Splits a ";" list of names, trimming blanks and dropping empty names.
std::vector<String> SplitFieldNames(const String& Names);

}  // namespace fmx
