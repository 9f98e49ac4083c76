// The routines every control of the pack leans on: a shared wait timer, minimum and maximum,
// class tests by name (so that a unit recognises the pack's grids and edits without linking
// them), walks up the object tree to the form, the focused control and the enclosing grid, the
// cursor, the style settings an override object leaves to the style, the lookup of a control's
// binding, names for components made at design time, the device's pixel density, a log file,
// regular-expression checks and checks of a text against a field's type. The data-set routines
// of the same unit follow in the marked section at the end (qvCommonData.cpp).
//
// Sources: qvCommon.cpp (timer, numbers, class tests and tree walks, cursor, styles, device,
// unit), qvCommonBind.cpp (bindings and generated names), qvCommonValues.cpp (log, regular
// expressions, field values and properties).
#pragma once

#include "platform/bind/BindComponents.h"
#include "platform/data/DB.h"
#include "foundation/qvTypes.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timers.h"

namespace fmx {
class TTextSettings;
}

namespace qv {

using fmx::TClass;
using fmx::TCursor;
using fmx::TCustomForm;
using fmx::TTimer;

// The unit: its finalization frees the shared wait timer (so it ends before the framework's
// timers do).
fmx::TUnit& Unit_qvCommon();

// ---------------------------------------------------------------------------------------------
// Wait timer.

// A timer without owner that repaints an activity indicator on every tick until a caller puts
// its own handler in place.
class TqvWaitTimer : public TTimer {
  QV_CLASS(TqvWaitTimer, TTimer)
  TqvWaitTimer();
  // Referenced, not owned; forgotten when freed.
  fmx::TAniIndicator* AniIndicator() const { return FAniIndicator; }
  void SetAniIndicator(fmx::TAniIndicator* Value);
  TStyledControl* Control() const { return FControl; }
  void SetControl(TStyledControl* Value);
  // The default handler: repaints the indicator, when one is set.
  void DoSyncTimer(TObject* Sender);

 protected:
  void Notification(TComponent* AComponent, fmx::TOperation Operation) override;

 private:
  fmx::TComponentRef<fmx::TAniIndicator> FAniIndicator{this};
  fmx::TComponentRef<TStyledControl> FControl{this};
};

// The shared wait timer; nil until the first qvStartWaitTimer without a timer creates it.
TqvWaitTimer* WaitTimer();

// Sets Timer's handler and interval (milliseconds) and enables it. A nil Timer raises
// EArgumentNilException.
void qvStartWaitTimer(const fmx::TNotifyEvent& OnTimer, int32_t Interval, TTimer* Timer);
// The same on the shared wait timer, created first when there is none.
void qvStartWaitTimer(const fmx::TNotifyEvent& OnTimer, int32_t Interval);
// Disables Timer, or the shared wait timer when Timer is nil (nothing when there is none yet).
void qvEndWaitTimer(TTimer* Timer = nullptr);

// An access class of the memo: no behaviour of its own.
class THackMemo : public fmx::TMemo {
  QV_CLASS(THackMemo, fmx::TMemo)
  using fmx::TMemo::TMemo;
};

// ---------------------------------------------------------------------------------------------
// Numbers: ties and unordered values give B.
inline int32_t qvMin(int32_t A, int32_t B) { return A < B ? A : B; }
inline int32_t qvMax(int32_t A, int32_t B) { return A > B ? A : B; }
inline double qvMin(double A, double B) { return A < B ? A : B; }
inline double qvMax(double A, double B) { return A > B ? A : B; }

// ---------------------------------------------------------------------------------------------
// Class tests by name (along the whole class chain, compared by qvEqualStr) and tree walks.
bool qvIsClass(TClass AClass, const String& Name);
bool qvIsClass(const TObject* Obj, const String& Name);  // False for nil
// The control's parent is (or descends from) a class named "TCustomGrid".
bool IsInGrid(const TFmxObject* Control);
// The control itself or its parent is a "TCustomGrid".
bool qvIsInGrid(const TFmxObject* Control);
// Obj itself when it is a form, else the nearest form up its parents; nil when there is none.
TCustomForm* qvGetParentForm(TFmxObject* Obj);
// The focused control of Obj's form is Obj or lies inside it.
bool qvHaveFocus(TFmxObject* Obj);
// The object behind the form's focused control; nil without form or focus.
TFmxObject* qvGetFocusObject(fmx::TCommonCustomForm* Form);
// The nearest parent (from Obj's parent up) that is a "TqvDataGrid" or a "TqvLayoutGrid".
TStyledControl* qvParentGrid(TFmxObject* Obj);
TStyledControl* qvParentDataGrid(TFmxObject* Obj);
TStyledControl* qvParentLayoutGrid(TFmxObject* Obj);
// The pack's own edit, switch, check box or image control.
bool qvVellorinControl(const TObject* Control);
// The resulting text settings of a button, an edit or a memo; nil for anything else.
fmx::TTextSettings* qvGetEffectiveTextSettings(TFmxObject* Obj);
// Paints Clone into Rect on Canvas through the first enabled effect among Control's children, at
// Control's absolute opacity. False, with nothing drawn, when Control has no enabled effect or
// the image of the clone cannot be drawn (its scene does not open); the caller then paints the
// clone the plain way.
bool qvPaintCloneWithEffectsFromControl(fmx::TCanvas* Canvas, const fmx::TRectF& Rect, TStyledControl* Control,
                                        TStyledControl* Clone);

// The product runs on Android phones and tablets.
bool qvIsAndroid();
// Whether the device is a mobile one: anything but a desktop, as the platform's device-behaviour
// service (or, without it, the device service) reports its class; True without either.
bool qvIsMobile();
bool qvUseDelayedValidation();
// No effect.
void qvUpdateWindow(TFmxObject* Obj);
// Moves no focus; answers nil.
fmx::IControl* qvAdvanceTabFocus(bool Forward, TFmxObject* Root, TFmxObject* Current, int32_t Index);

// ---------------------------------------------------------------------------------------------
// Cursor.

// Sets the cursor through the cursor service; with Obj on a form and a mouse service, sends the
// form a mouse move at the pointer so that the new cursor shows at once.
void qvSetCursor(TCursor Cursor, TFmxObject* Obj = nullptr);
// The cursor service's cursor, the default (0) reported as the arrow; the arrow without service.
TCursor qvGetCursor();

// ---------------------------------------------------------------------------------------------
// Style overrides: the text settings the style keeps controlling (never Other).
fmx::TStyledSettings qvOverrideSettingsToStyledSettings(const TqvOverrideStyleSettings* Settings);

// ---------------------------------------------------------------------------------------------
// Bindings.

// The first bindings list among the components of Obj's form; else of the form reached through
// Obj's owner (the owner itself when it is a form, else its parent form); nil otherwise.
fmx::TBindingsList* qvFindBindingsList(TFmxObject* Obj);
// Frees the first binding of Control's bindings list whose control component is Control.
void qvFreeOldBinding(TFmxObject* Control);
// The field name and data set of Control's first binding (a control-to-field, fill-control or
// property-to-field link); both cleared first. True when a field name was found.
bool qvGetBinding(TFmxObject* Control, String& FieldName, fmx::TDataSet*& DataSet);

// ---------------------------------------------------------------------------------------------
// Generated names.

// Component's name, the field name's letters, digits and underscores ("Field" in front when
// nothing usable begins it), and Number from 2 on.
String GenerateName(const TComponent* Component, const String& FieldName, int32_t Number);
// Only while Component is designed: the first generated name (1, 2, 3 ...) that no other
// component of NewComponent's owner bears (ignoring case); empty otherwise. A NewComponent
// without owner raises EArgumentException.
String qvCreateUniqueName(const TComponent* Component, const String& FieldName, const TComponent* NewComponent);

// ---------------------------------------------------------------------------------------------
// Device and log.

// The display's pixels per inch for Form from the device-behaviour service; 96 while designing
// or without the service.
int32_t qvGetDevicePixelsPerInch(fmx::TCommonCustomForm* Form);
// Appends Msg as a line to "log.txt" in the documents folder.
void qvLog(const String& Msg);

// ---------------------------------------------------------------------------------------------
// Regular expressions.

// True for an empty Text; else whether Pattern matches somewhere in Text. An invalid pattern
// raises ERegularExpressionError.
bool RegexMatch(const String& Pattern, bool IgnoreCase, const String& Text);
// Whether a regular expression can be built from Pattern.
bool RegexSyntaxValid(const String& Pattern);

// ---------------------------------------------------------------------------------------------
// Field values and properties.

// Whether Text is acceptable for a field of FieldType: integers (including the 64-bit, byte,
// short and word kinds) by qvStrToInt, floating-point kinds (extended included) by qvStrToFloat,
// dates, times and date-times by the locale scanners; every other type accepts any text. The
// empty text passes the number tests.
bool qvIsValidValue(fmx::TFieldType FieldType, const String& Text);
bool qvFieldIsValidValue(const fmx::TField* Field, const String& Text);
// As qvFieldIsValidValue, but the empty text is no valid key for the types that are checked;
// False for a nil field.
bool qvFieldIsValidLocateValue(const fmx::TField* Field, const String& Text);
// The name of the first field whose display label equals Title (each "~" read as a blank).
String qvGetFieldNameFromTitle(const fmx::TDataSet* DataSet, const String& Title);
bool qvIsGraphic(const fmx::TField* Field);
bool qvIsMemo(const fmx::TField* Field);
// The published string property PropName; empty for nil, a missing or a non-string property.
String qvGetStrProp(TObject* Component, const String& PropName);
bool qvPropExists(const TObject* Component, const String& PropName);

}  // namespace qv

// =============================================================================================
// Data-set routines (qvCommonData.cpp): index and sort routines reached by property name,
// lookups and SQL helpers. Declarations go below, in namespace qv.
// =============================================================================================

namespace fmx {
class TStrings;
}

namespace qv {

// --- properties reached by name (published properties; a missing one is never an error) ------

// The data set in Component's property "DataSet"; nil when there is none.
fmx::TDataSet* qvGetDataSet(TObject* Component);
// Sets the string property PropName; True when Component has it.
bool qvSetString(TObject* Component, const String& PropName, const String& Value);
bool qvSetDatabaseName(TObject* DataSet, const String& Value);
bool qvSetSessionName(TObject* DataSet, const String& Value);
String qvGetDatabaseName(TObject* DataSet);
String qvGetSessionName(TObject* DataSet);
String qvGetConnectionString(TObject* DataSet);
bool qvSetConnectionString(TObject* DataSet, const String& Value);
// The component in "DataBase" / "Connection"; nil when there is none.
TComponent* qvGetIBDatabase(TObject* DataSet);
TComponent* qvGetConnection(TObject* DataSet);
// Set "Database" / "Connection" when it is an object property; True then.
bool qvSetIBDatabase(TObject* DataSet, TComponent* Value);
bool qvSetConnection(TObject* DataSet, TComponent* Value);
// Set the ordinal "CursorLocation" / "MaxRecords" when present; True then.
bool qvSetDatabaseCursorType(TObject* DataSet, int32_t Value);
bool qvSetDatabaseMaxRecords(TObject* DataSet, int32_t Value);
// The parameters in "Params"; nil when there are none.
fmx::TParams* qvGetParamsProp(TObject* DataSet);
// Copies Params into the data set's own "Params"; True when it has them.
bool qvSetParamsProp(TObject* DataSet, fmx::TParams* Params);
// Sets PropName from the lines of SQL (on the inner data set of a "TSimpleDataSet"): a string
// list property receives a copy, a string property the lines joined by CR LF. True when set.
bool qvSetSQLProp(TObject* DataSet, fmx::TStrings* SQL, const String& PropName);
// No effect.
void qvConvertFieldToParam(fmx::TField* Field, fmx::TParam*& Param, void* Buffer);

// --- fields -----------------------------------------------------------------------------------

// Calculated and lookup fields.
bool qvisNonPhysicalField(const fmx::TField* Field);
// The parameter Method gives for FieldName; nil when Method is not assigned.
fmx::TParam* qvGetFilterFieldValue(const TqvFilterFieldMethod& Method, const String& FieldName);
// Locates LookupTable on the record matching DataSet's key. KeyFields alternates DataSet's key
// fields and LookupTable's (key, lookup key, key, lookup key, ...); every pair takes part. The
// key values come from DataSet's fields, or from FilterFieldMethod's parameters when it is
// assigned; a blob key field hands over its text. False for missing data sets, fields or pairs.
bool SyncLookupTable(fmx::TDataSet* DataSet, fmx::TDataSet* LookupTable, fmx::TStrings* KeyFields,
                     const TqvFilterFieldMethod& FilterFieldMethod);
// The result field of lookup field Field in its lookup data set, positioned on the record that
// matches DataSet's keys; nil for a calculated field or when no record matches.
fmx::TField* qvDataSet_GetFilterLookupField(fmx::TDataSet* DataSet, fmx::TField* Field,
                                            const TqvFilterFieldMethod& FilterFieldMethod);

// --- indexes ----------------------------------------------------------------------------------

// Refreshes the layout grids that show a data set after its index or sort changed. The manager
// installs it at start-up (the common routines do not depend on the manager); none: nothing.
using TqvRefreshGridsHook = std::function<void(fmx::TComponent* DataSet)>;
void qvSetRefreshGridsHook(TqvRefreshGridsHook Hook);

// The data set's "IndexDefs" (published or public). A property of another class raises
// EInvalidCast. True when the property exists, also when it holds nil; False and nil without one.
bool qvGetIndexDefs(TObject* DataSet, fmx::TIndexDefs*& IndexDefs);
// "IndexFieldNames" without square brackets; "IndexName".
String qvGetIndexFieldNames(TObject* DataSet);
String qvGetIndexName(TObject* DataSet);
// The first field of the current order (index field names, else the active index definition).
String qvGetIndexFieldName(fmx::TDataSet* DataSet);
// The index definition in use: with index field names the first ascending one whose fields
// begin with them, else the one named by IndexName.
bool qvDataSetActiveIndexDef(fmx::TDataSet* DataSet, fmx::TIndexDef*& IndexDef);
// Some definition matching the current order compares case-sensitively.
bool qvDataSetIsCaseSensitiveIndex(fmx::TDataSet* DataSet);
// The index that serves a sort by Fields: exact field list first, then a prefix ending at ";";
// ascending or descending as asked, case-insensitive when asked. Nil when none.
fmx::TIndexDef* qvGetIndexForFields(fmx::TDataSet* DataSet, const String& Fields, bool CaseInsensitive, bool Ascending);
// Sets "IndexName"; when the data set took it, refreshes the layout grids showing it.
void qvSetIndexName(fmx::TDataSet* DataSet, const String& Value);
// Sets "IndexFieldNames" (names with blanks bracketed for ADO data sets); True when set.
bool qvSetIndexFieldNames(fmx::TDataSet* DataSet, const String& Names);
// Sorts DataSet by FieldName through an index or index field names (detail data sets, blob and
// calculated fields are left alone); descending may create an index "zrk" + FieldName. The
// layout grids showing the data set are refreshed.
void qvDataSetSort(fmx::TDataSet* DataSet, const String& FieldName, bool Descending, bool CreateIndex);

// --- SQL --------------------------------------------------------------------------------------

// The next word of SQL from Pos (counting from 1; moved past the word): a quoted text with its
// quotes, a run of upper-case letters, digits, ".", "_" and "$", or one other character. Empty
// at the end or at an unclosed quote (Pos then stays on the quote).
String qvGetSQLWord(const String& SQL, int32_t& Pos);

}  // namespace qv
