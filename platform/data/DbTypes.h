// Data access: the types shared by the data-access headers: the database error and the message
// texts, the enumerations, stored values, record buffers and event types.
#pragma once

#include <algorithm>
#include <deque>
#include <variant>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variants.h"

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

// The exception type that DatabaseError and DatabaseErrorFmt raise.
QV_EXCEPTION_CLASS(EDatabaseError, Exception);

// Raises EDatabaseError; a named component prefixes the message with "Name: ".
[[noreturn]] void DatabaseError(const String& Message, const TComponent* Component = nullptr);
// Formats Fmt with Args and raises EDatabaseError in the same way as DatabaseError, including the
// name prefix. It never returns.
[[noreturn]] void DatabaseErrorFmt(const String& Fmt, std::initializer_list<String> Args,
                                   const TComponent* Component = nullptr);

// Message texts of the data-access layer.
namespace DBConsts {
// Each %s is filled in order from the arguments given to DatabaseErrorFmt or FmtS.
inline constexpr const char16_t* SFieldNotFound = u"Field '%s' not found";
inline constexpr const char16_t* SFieldRequired = u"Field '%s' must have a value";
inline constexpr const char16_t* SDataSetClosed = u"Cannot perform this operation on a closed dataset";
inline constexpr const char16_t* SDataSetOpen = u"Cannot perform this operation on an open dataset";
inline constexpr const char16_t* SDataSetEmpty = u"Cannot perform this operation on an empty dataset";
inline constexpr const char16_t* SDataSetReadOnly = u"Cannot modify a read-only dataset";
inline constexpr const char16_t* SFieldReadOnly = u"Field '%s' cannot be modified";
// Shares its text with SysConst::SNotEditing rather than defining its own.
inline constexpr const char16_t* SNotEditing = SysConst::SNotEditing;
// KeyForField fills it with the key text when an integer field gets a string key that is not an
// integer.
inline constexpr const char16_t* SInvalidIntegerValue = u"'%s' is not a valid integer value";
// KeyForField uses it for a string key that does not parse as a floating point number.
inline constexpr const char16_t* SInvalidFloatValue = u"'%s' is not a valid floating point value";
inline constexpr const char16_t* SInvalidBoolValue = u"'%s' is not a valid boolean value";
// KeyForField uses it for a string key that TryStrToDateTime rejects.
inline constexpr const char16_t* SInvalidDateTime = u"'%s' is not a valid date and time";
// Takes the field name first, then the name of the type.
inline constexpr const char16_t* SFieldAccessError = u"Cannot access field '%s' as type %s";
// Takes four values in order: the rejected value, the field name, and the low and high ends of the
// range.
inline constexpr const char16_t* SFieldRangeError =
    u"%s is not a valid value for field '%s'. The allowed range is %s to %s";
inline constexpr const char16_t* SDuplicateFieldName = u"Duplicate field name '%s'";
inline constexpr const char16_t* SFieldIndexError = u"Field index out of range";
inline constexpr const char16_t* SFieldUndefinedType = u"Field '%s' is of an unknown type";
// Raised by GotoBookmark and by an exact Resync when the record is no longer in the view.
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
// The %s receives a description of the token found instead.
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
  ftUnknown,
  // One of the string types in IsStringType: Locate keys on it match as text, with partial keys
  // allowed.
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  // KeyForField converts a key for this field with AsBoolean, and ValueToText shows it as True or
  // False.
  ftBoolean,
  ftFloat,
  // Stored as a double and counted as a float type. ToVariant hands the value out as Currency when
  // it fits, otherwise as the double.
  ftCurrency,
  // Treated like ftCurrency by ToVariant and IsFloatType.
  ftBCD,
  // Stored as a double, and ValueToText shows only the date part.
  ftDate,
  // Stored as a double, and ValueToText shows only the time part.
  ftTime,
  ftDateTime,
  // A binary blob type, so KeyForField turns a Locate key for it into bytes.
  ftBytes,
  ftVarBytes,
  // Counted among the integer types, stored as int64_t.
  ftAutoInc,
  ftBlob,
  // A text blob type: Locate matches it as text, and CompareValues orders it by its text.
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  // ToVariant always hands it out as a 64-bit integer, even when the value fits in 32 bits.
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  // A text blob type, like ftMemo.
  ftOraClob,
  // In no type group of DbValues.cpp, so KeyForField keeps a key for it as text.
  ftVariant,
  ftInterface,
  ftIDispatch,
  // Grouped with the string types, so a GUID key compares as text.
  ftGuid,
  // A date/time type: keys parse through TryStrToDateTime, and ValueToText shows both date and
  // time.
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  // A text blob type, like ftMemo.
  ftWideMemo,
  ftOraTimeStamp,
  ftOraInterval,
  // Like ftLargeint, ToVariant hands it out as a 64-bit integer.
  ftLongWord,
  ftShortint,
  ftByte,
  // A float type, stored as a double.
  ftExtended,
  ftConnection,
  ftParams,
  ftStream,
  // Not in IsDateTimeType, so ValueToText formats its stored double with FloatToStr, and
  // KeyForField keeps a key for it as text.
  ftTimeStampOffset,
  ftObject,
  // A float type, stored as a double like the others.
  ftSingle
};
// Lists one name per enumerator, in declaration order.
QV_ENUM(TFieldType, u"ftUnknown", u"ftString", u"ftSmallint", u"ftInteger", u"ftWord", u"ftBoolean", u"ftFloat",
        u"ftCurrency", u"ftBCD", u"ftDate", u"ftTime", u"ftDateTime", u"ftBytes", u"ftVarBytes", u"ftAutoInc",
        u"ftBlob", u"ftMemo", u"ftGraphic", u"ftFmtMemo", u"ftParadoxOle", u"ftDBaseOle", u"ftTypedBinary", u"ftCursor",
        u"ftFixedChar", u"ftWideString", u"ftLargeint", u"ftADT", u"ftArray", u"ftReference", u"ftDataSet",
        u"ftOraBlob", u"ftOraClob", u"ftVariant", u"ftInterface", u"ftIDispatch", u"ftGuid", u"ftTimeStamp",
        u"ftFMTBcd", u"ftFixedWideChar", u"ftWideMemo", u"ftOraTimeStamp", u"ftOraInterval", u"ftLongWord",
        u"ftShortint", u"ftByte", u"ftExtended", u"ftConnection", u"ftParams", u"ftStream", u"ftTimeStampOffset",
        u"ftObject", u"ftSingle")
using TBlobType = TFieldType;

// Lets code name the enumerators without the scope, as DbValues.cpp does.
inline constexpr auto ftUnknown = TFieldType::ftUnknown, ftString = TFieldType::ftString,
                      ftSmallint = TFieldType::ftSmallint, ftInteger = TFieldType::ftInteger,
                      ftWord = TFieldType::ftWord, ftBoolean = TFieldType::ftBoolean, ftFloat = TFieldType::ftFloat,
                      ftCurrency = TFieldType::ftCurrency, ftBCD = TFieldType::ftBCD, ftDate = TFieldType::ftDate,
                      ftTime = TFieldType::ftTime, ftDateTime = TFieldType::ftDateTime, ftBytes = TFieldType::ftBytes,
                      ftVarBytes = TFieldType::ftVarBytes, ftAutoInc = TFieldType::ftAutoInc,
                      ftBlob = TFieldType::ftBlob, ftMemo = TFieldType::ftMemo, ftGraphic = TFieldType::ftGraphic,
                      ftFmtMemo = TFieldType::ftFmtMemo, ftParadoxOle = TFieldType::ftParadoxOle,
                      ftDBaseOle = TFieldType::ftDBaseOle, ftTypedBinary = TFieldType::ftTypedBinary,
                      ftCursor = TFieldType::ftCursor, ftFixedChar = TFieldType::ftFixedChar,
                      ftWideString = TFieldType::ftWideString, ftLargeint = TFieldType::ftLargeint,
                      ftADT = TFieldType::ftADT, ftArray = TFieldType::ftArray, ftReference = TFieldType::ftReference,
                      ftDataSet = TFieldType::ftDataSet, ftOraBlob = TFieldType::ftOraBlob,
                      ftOraClob = TFieldType::ftOraClob, ftVariant = TFieldType::ftVariant,
                      ftInterface = TFieldType::ftInterface, ftIDispatch = TFieldType::ftIDispatch,
                      ftGuid = TFieldType::ftGuid, ftTimeStamp = TFieldType::ftTimeStamp,
                      ftFMTBcd = TFieldType::ftFMTBcd, ftFixedWideChar = TFieldType::ftFixedWideChar,
                      ftWideMemo = TFieldType::ftWideMemo, ftOraTimeStamp = TFieldType::ftOraTimeStamp,
                      ftOraInterval = TFieldType::ftOraInterval, ftLongWord = TFieldType::ftLongWord,
                      ftShortint = TFieldType::ftShortint, ftByte = TFieldType::ftByte,
                      ftExtended = TFieldType::ftExtended, ftConnection = TFieldType::ftConnection,
                      ftParams = TFieldType::ftParams, ftStream = TFieldType::ftStream,
                      ftTimeStampOffset = TFieldType::ftTimeStampOffset, ftObject = TFieldType::ftObject,
                      ftSingle = TFieldType::ftSingle;

enum class TDataSetState {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  // Lookup evaluates its result fields in a temporary buffer in this state.
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening
};
QV_ENUM(TDataSetState, u"dsInactive", u"dsBrowse", u"dsEdit", u"dsInsert", u"dsSetKey", u"dsCalcFields", u"dsFilter",
        u"dsNewValue", u"dsOldValue", u"dsCurValue", u"dsBlockRead", u"dsInternalCalc", u"dsOpening")
inline constexpr auto dsInactive = TDataSetState::dsInactive, dsBrowse = TDataSetState::dsBrowse,
                      dsEdit = TDataSetState::dsEdit, dsInsert = TDataSetState::dsInsert,
                      dsSetKey = TDataSetState::dsSetKey, dsCalcFields = TDataSetState::dsCalcFields,
                      dsFilter = TDataSetState::dsFilter, dsNewValue = TDataSetState::dsNewValue,
                      dsOldValue = TDataSetState::dsOldValue, dsCurValue = TDataSetState::dsCurValue,
                      dsBlockRead = TDataSetState::dsBlockRead, dsInternalCalc = TDataSetState::dsInternalCalc,
                      dsOpening = TDataSetState::dsOpening;
// dsSetKey counts as an edit mode along with dsEdit and dsInsert.
inline bool IsEditMode(TDataSetState S) { return S == dsEdit || S == dsInsert || S == dsSetKey; }

enum class TDataEvent {
  deFieldChange,
  deRecordChange,
  // Sent by ResyncAt, First and Last after the window is rebuilt.
  deDataSetChange,
  // MoveBy sends it together with how far the window shifted, positive when moving forward.
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl,
  deParentScroll,
  deConnectChange,
  deReconcileError,
  deDisabledStateChange
};
inline constexpr auto deFieldChange = TDataEvent::deFieldChange, deRecordChange = TDataEvent::deRecordChange,
                      deDataSetChange = TDataEvent::deDataSetChange, deDataSetScroll = TDataEvent::deDataSetScroll,
                      deLayoutChange = TDataEvent::deLayoutChange, deUpdateRecord = TDataEvent::deUpdateRecord,
                      deUpdateState = TDataEvent::deUpdateState, deCheckBrowseMode = TDataEvent::deCheckBrowseMode,
                      dePropertyChange = TDataEvent::dePropertyChange,
                      deFieldListChange = TDataEvent::deFieldListChange, deFocusControl = TDataEvent::deFocusControl,
                      deParentScroll = TDataEvent::deParentScroll, deConnectChange = TDataEvent::deConnectChange,
                      deReconcileError = TDataEvent::deReconcileError,
                      deDisabledStateChange = TDataEvent::deDisabledStateChange;

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
QV_ENUM(TFieldKind, u"fkData", u"fkCalculated", u"fkLookup", u"fkInternalCalc", u"fkAggregate")
inline constexpr auto fkData = TFieldKind::fkData, fkCalculated = TFieldKind::fkCalculated,
                      fkLookup = TFieldKind::fkLookup, fkInternalCalc = TFieldKind::fkInternalCalc,
                      fkAggregate = TFieldKind::fkAggregate;

// Both options change only the matching of text fields, since KeyMatchers drops loPartialKey for
// other fields.
enum class TLocateOption { loCaseInsensitive, loPartialKey };
QV_ENUM(TLocateOption, u"loCaseInsensitive", u"loPartialKey")
using TLocateOptions = TSet<TLocateOption, 8>;
inline constexpr auto loCaseInsensitive = TLocateOption::loCaseInsensitive, loPartialKey = TLocateOption::loPartialKey;

enum class TFilterOption { foCaseInsensitive, foNoPartialCompare };
QV_ENUM(TFilterOption, u"foCaseInsensitive", u"foNoPartialCompare")
using TFilterOptions = TSet<TFilterOption, 8>;
inline constexpr auto foCaseInsensitive = TFilterOption::foCaseInsensitive,
                      foNoPartialCompare = TFilterOption::foNoPartialCompare;

enum class TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };
QV_ENUM(TIndexOption, u"ixPrimary", u"ixUnique", u"ixDescending", u"ixCaseInsensitive", u"ixExpression",
        u"ixNonMaintained")
using TIndexOptions = TSet<TIndexOption, 8>;
inline constexpr auto ixPrimary = TIndexOption::ixPrimary, ixUnique = TIndexOption::ixUnique,
                      ixDescending = TIndexOption::ixDescending, ixCaseInsensitive = TIndexOption::ixCaseInsensitive,
                      ixExpression = TIndexOption::ixExpression, ixNonMaintained = TIndexOption::ixNonMaintained;

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
QV_ENUM(TParamType, u"ptUnknown", u"ptInput", u"ptOutput", u"ptInputOutput", u"ptResult")
inline constexpr auto ptUnknown = TParamType::ptUnknown, ptInput = TParamType::ptInput, ptOutput = TParamType::ptOutput,
                      ptInputOutput = TParamType::ptInputOutput, ptResult = TParamType::ptResult;

// A record buffer starts as bfCurrent.
enum class TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };

using TBookmark = TBytes;
using TFieldRef = TField**;

// A stored value of one field of one record: null, Boolean, integer, float (also currency and
// date/time), text, or bytes (blobs).
using TDataValue = std::variant<std::monostate, bool, int64_t, double, String, TBytes>;
// Every kind test in this layer uses the variant index: 0 null, 1 bool, 2 integer, 3 double, 4
// String, 5 bytes. Reordering the alternatives breaks those tests.
inline bool IsNullValue(const TDataValue& V) { return V.index() == 0; }

// Record identity inside a data set's storage.
using TRecId = int64_t;

// One buffer of the record window.
struct TRecordBuffer {
  // BookmarkAvailable and GetBookmark need an Id of 0 or more, so a new record cannot be
  // bookmarked.
  TRecId Id = -1;                // the record shown; -1 for a new record
  std::vector<TDataValue> Edit;  // values of the data fields while edited or new, else empty
  std::vector<TDataValue> Calc;  // values of the calculated and lookup fields
  bool CalcValid = false;
  TBookmarkFlag Flag = TBookmarkFlag::bfCurrent;
  // CurrentViewPos and RecNo place a new record at this record's position. SetBufferCount adds no
  // records after an appended one, which has both Id and InsertBefore at -1.
  TRecId InsertBefore = -1;  // new record: the record it was inserted before (-1: appended)
};

// ---------------------------------------------------------------------------------------------
// Events.
using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const String& Text)>;
using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

}  // namespace fmx
