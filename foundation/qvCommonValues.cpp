// The log file, regular-expression checks, checks of texts against field types and published
// properties by name.
#include "foundation/qvCommon.h"
#include "foundation/qvSystem.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/Owned.h"
#include "platform/rtl/RegularExpressions.h"
#include "platform/rtl/StringList.h"
#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;

// --- log -----------------------------------------------------------------------------------------
void qvLog(const String& Msg) {
  // Every call loads the whole log.txt from the documents folder, appends one line and rewrites
  // the file, so each call costs in proportion to the log's size.
  const String FileName = TPath::GetDocumentsPath() + u"/" + u"log.txt";
  TOwned<TStringList> Keep;
  auto* Lines = Keep.Create();
  if (FileExists(FileName)) Lines->LoadFromFile(FileName);
  Lines->Add(Msg);
  Lines->SaveToFile(FileName, TEncoding::Default());
}

// --- regular expressions -------------------------------------------------------------------------
bool RegexMatch(const String& Pattern, bool IgnoreCase, const String& Text) {
  // Empty text counts as a match, whatever the pattern.
  if (Text.empty()) return true;
  TRegExOptions Options;
  if (IgnoreCase) Options += roIgnoreCase;
  return TRegEx(Pattern, Options).IsMatch(Text);
}

// Only compiles the pattern; a compile that throws an exception derived from std::exception gives
// false.
bool RegexSyntaxValid(const String& Pattern) {
  try {
    TRegEx R(Pattern, TRegExOptions{roNotEmpty});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// --- field values --------------------------------------------------------------------------------
namespace {

enum class TValueCheck { None, Int, Float, Date, Time, DateTime };

// Maps each field type to the parser that checks its text. Every other type maps to None and
// accepts any text.
TValueCheck CheckOf(TFieldType FieldType) {
  switch (FieldType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftLongWord:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
      return TValueCheck::Int;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
    case TFieldType::ftSingle:
    case TFieldType::ftExtended:
      return TValueCheck::Float;
    case TFieldType::ftDate:
      return TValueCheck::Date;
    case TFieldType::ftTime:
      return TValueCheck::Time;
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
      return TValueCheck::DateTime;
    default:
      return TValueCheck::None;
  }
}

}  // namespace

bool qvIsValidValue(TFieldType FieldType, const String& Text) {
  switch (CheckOf(FieldType)) {
    case TValueCheck::Int:
      return qvStrToInt(Text);
    case TValueCheck::Float:
      return qvStrToFloat(Text);
    case TValueCheck::Date:
      return qvStrToDate(Text);
    case TValueCheck::Time:
      return qvStrToTime(Text);
    case TValueCheck::DateTime:
      // Date-time fields also accept a date alone.
      return qvStrToDateTime(Text) || qvStrToDate(Text);
    case TValueCheck::None:
      break;
  }
  return true;
}

// A null field is never valid.
bool qvFieldIsValidValue(const TField* Field, const String& Text) {
  return Field && qvIsValidValue(Field->DataType(), Text);
}

bool qvFieldIsValidLocateValue(const TField* Field, const String& Text) {
  if (!Field) return false;
  // When locating, empty text fails for any number, date or time field before a parser is asked.
  // Fields with no typed check accept it.
  if (Text.empty() && CheckOf(Field->DataType()) != TValueCheck::None) return false;
  return qvFieldIsValidValue(Field, Text);
}

// '~' counts as a space on both sides, so the title "First~Name" finds a field labelled "First
// Name". qvEqualStr compares, and the first match in field order wins.
String qvGetFieldNameFromTitle(const TDataSet* DataSet, const String& Title) {
  if (!DataSet) return String();
  const String Wanted = strReplaceChar(Title, u'~', u' ');
  for (TField* F : DataSet->Fields()->List())
    if (qvEqualStr(strReplaceChar(F->DisplayLabel(), u'~', u' '), Wanted)) return F->FieldName();
  return String();
}

namespace {
TFieldType BlobTypeOf(const TField* Field) {
  auto* Blob = dynamic_cast<const TBlobField*>(Field);
  return Blob ? Blob->BlobType() : TFieldType::ftUnknown;
}
}  // namespace

// True for a graphic field, or for a generic blob whose blob type is graphic; qvIsMemo below
// applies the same rule to memo and wide-memo types.
bool qvIsGraphic(const TField* Field) {
  if (!Field) return false;
  return Field->DataType() == TFieldType::ftGraphic ||
         (Field->DataType() == TFieldType::ftBlob && BlobTypeOf(Field) == TFieldType::ftGraphic);
}

bool qvIsMemo(const TField* Field) {
  if (!Field) return false;
  auto IsMemoType = [](TFieldType T) { return T == TFieldType::ftMemo || T == TFieldType::ftWideMemo; };
  return IsMemoType(Field->DataType()) || (Field->DataType() == TFieldType::ftBlob && IsMemoType(BlobTypeOf(Field)));
}

// --- properties ----------------------------------------------------------------------------------
namespace {
PPropInfo PublishedProp(const TObject* Component, const String& PropName) {
  if (!Component) return nullptr;
  PPropInfo P = GetPropInfo(Component, PropName);
  return P && P->Published ? P : nullptr;
}
}  // namespace

// Missing or unpublished properties and properties of non-string kinds give an empty string.
String qvGetStrProp(TObject* Component, const String& PropName) {
  PPropInfo P = PublishedProp(Component, PropName);
  if (!P) return String();
  switch (P->Kind()) {
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString:
      return GetStrProp(Component, P);
    default:
      return String();
  }
}

bool qvPropExists(const TObject* Component, const String& PropName) {
  return PublishedProp(Component, PropName) != nullptr;
}

}  // namespace qv
