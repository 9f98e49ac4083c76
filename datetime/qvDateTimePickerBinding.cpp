// The date/time edit's value exchange: the generic Data value, the BindValue member a binding
// reads and writes, the class conversion functions, and reporting edits to the edit link.
#include <cmath>

#include "datetime/qvDateTimePicker.h"
#include "foundation/qvSystem.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variants.h"
#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;

// The stored value goes out as it is; FIsCleared is not consulted here, unlike GetBindValue.
TValue TqvCalendarEdit::GetData() { return TValue::FromDateTime(FDateTime); }

// The attempts run in a fixed order: empty clears, then a TNotifyEvent method value, then a value
// that converts to TDateTime, then text parsed with TryStrToDateTime. Anything left over clears
// the date but keeps the incoming text on screen.
void TqvCalendarEdit::SetData(const TValue& Value) {
  // The flag is reset first, so every path that stores a date leaves the edit marked as not
  // cleared.
  FIsCleared = false;
  if (Value.IsEmpty()) {
    FIsCleared = true;
    SetDateTime(0);
    SetText(u"");
    return;
  }
  TNotifyEvent Handler;
  // This is checked before the date attempts, so an event-handler value replaces OnChange and
  // leaves the date and text untouched.
  if (Value.Kind() == TTypeKind::tkMethod && Value.TryAsType(Handler)) {
    OnChange = Handler;
    return;
  }
  TDateTime D = 0;
  if (Value.TryAsType(D)) {
    SetDateTime(D);
    return;
  }
  if (TryStrToDateTime(Value.ToString(), D)) {
    SetDateTime(D);
    return;
  }
  // Not a date: the value goes and the text shows what came.
  FIsCleared = true;
  SetDateTime(0);
  SetText(Value.ToString());
}

// A cleared edit gives the binding an empty string rather than a date of 0. Otherwise the value is
// the DateTimeToStr text, passed through strStripTrailing with a comma.
Variant TqvCalendarEdit::GetBindValue() {
  if (FIsCleared) return Variant(String());
  return Variant(strStripTrailing(DateTimeToStr(FDateTime), u','));
}

void TqvCalendarEdit::SetBindValue(const Variant& Value) {
  FIsCleared = false;
  // A null field arrives as Null: it clears the edit as the empty text does.
  if (Value.IsNull() || Value.IsEmpty() || (Value.IsString() && VarToStr(Value).empty())) {
    FIsCleared = true;
    SetDateTime(0);
    SetText(u"");
    return;
  }
  // Text uses StrToDateTime, not the Try form, so there is no fallback here for text that does not
  // parse. Any other kind of variant goes through AsDateTime.
  if (Value.IsString()) {
    SetDateTime(StrToDateTime(VarToStr(Value)));
    return;
  }
  SetDateTime(Value.AsDateTime());
}

// DoTyping runs on every call. The link is told only when Value is true, the edit is data bound
// and the link is already editing.
void TqvCalendarEdit::SetModified(bool Value) {
  FModified = Value;
  DoTyping();
  if (Value && IsDataBound()) {
    IPtr<IEditLinkObserver> Link = EditLink();
    if (Link && Link->GetIsEditing()) Link->Modified();
  }
}

void TqvCalendarEdit::EnableEdit() {
  IPtr<IEditLinkObserver> Link = EditLink();
  if (!Link || Link->GetIsReadOnly()) return;
  // Reset is called only when Edit reports success but the link still does not report that it is
  // editing.
  if (Link->Edit() && !Link->GetIsEditing()) Link->Reset();
}

// --- class conversions ----------------------------------------------------------------------------

bool TqvCalendarEdit::ValueToDate(const TValue& Value, TDateTime& ADate) {
  // This uses the same order as SetData, without the method and clearing cases. ADate is left
  // untouched when the result is false.
  if (Value.IsEmpty()) return false;
  TDateTime D = 0;
  if (Value.TryAsType(D)) {
    ADate = D;
    return true;
  }
  if (TryStrToDateTime(Value.ToString(), D)) {
    ADate = D;
    return true;
  }
  return false;
}

String TqvCalendarEdit::DateToString(TDateTime ADateTime, TqvDTEditDataType DataType, TqvDTDateFormat DateFormat,
                                     const String& DisplayFormat) {
  auto GetEffectiveDisplayFormat = [&](bool UseDefault) -> String {
    if (!DisplayFormat.empty() || !UseDefault) return DisplayFormat;
    if (DateFormat == qvdfLong) return qvLongDateFormat() + u" " + qvLongTimeFormat();
    return u"c";
  };
  // With no display format and the long style, a whole-day value such as 45000.0 shows the long
  // date alone. A value such as 45000.5 has a time part, so it falls through to long date plus
  // long time.
  if (DisplayFormat.empty() && DateFormat == qvdfLong && ADateTime - std::trunc(ADateTime) == 0)
    return FormatDateTime(qvLongDateFormat(), ADateTime);
  String F = GetEffectiveDisplayFormat(true);
  // A date-only edit swaps the default "c" for the short date format, so no time part is shown.
  if (DataType == qvDTEdtDate && F == u"c") F = FormatSettings.ShortDateFormat;
  return FormatDateTime(F, ADateTime);
}

String TqvCalendarEdit::ValueToString(const TValue& Value, TqvDTEditDataType DataType, TqvDTDateFormat DateFormat,
                                      const String& DisplayFormat) {
  TDateTime D = 0;
  // A date of 0 counts as no value here, just as a failed conversion does, and both give an empty
  // string.
  if (!ValueToDate(Value, D) || D == 0) return String();
  return DateToString(D, DataType, DateFormat, DisplayFormat);
}

}  // namespace qv
