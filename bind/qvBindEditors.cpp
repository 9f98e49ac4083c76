/*
 * Introduces the system's controls to the binding framework. Two list-editor factories answer only
 * for the list-editor interfaces, and only for a data grid or a search box. Before making a new
 * editor they look in GEditors, so a bound object that already has an editor gets that same one
 * back. The editors answer only for the position, through the shared GivePosition. Unit start-up
 * creates GEditors, registers the data grid factory and each row of qvObservableMemberRows;
 * shutdown undoes these steps in the reverse order.
 */
#include "bind/qvBindEditors.h"

#include <algorithm>
#include <cctype>

#include "checkbox/qvCheckbox.h"
#include "datetime/qvDateTimePicker.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/rtl/ClassReg.h"
#include "search/qvSearchBox.h"
#include "foundation/qvComboEdit.h"
#include "scrollgrid/qvDataGrid.h"
#include "foundation/qvDataGridControls.h"
#include "foundation/qvEdit.h"

namespace qv {

using namespace fmx;

// TqvGridDataObject is the only class here that publishes members: Data reads and writes through
// its accessors, and Column is read-only because it has no setter.
QV_REGISTER_CLASS_NOPROPS(TqvBindDataGridEditorFactory)
QV_REGISTER_CLASS_NOPROPS(TqvBindSearchBoxEditorFactory)
QV_REGISTER_CLASS_NOPROPS(TqvBindListDataGridEditor)
QV_REGISTER_CLASS_NOPROPS(TqvBindListSearchBoxEditor)
QV_REGISTER_CLASS_NOPROPS(TqvValueCache)
QV_REGISTER_CLASS_NOPROPS(TqvGridItemEditorObject)
QV_REGISTER_CLASS(TqvGridDataObject, [](auto& C) {
  C.Public(u"Data", &TqvGridDataObject::GetData, &TqvGridDataObject::SetData);
  C.Public(u"Column", &TqvGridDataObject::Column, nullptr);
})

TDictionary<TObject*, TObject*>* GEditors = nullptr;

const std::vector<TqvObservableMemberRow>& qvObservableMemberRows() {
  // The table is a function-local static, built on first use, so start-up and shutdown walk the
  // same rows in the same order. A row that lists two classes is registered in a single call.
  static const std::vector<TqvObservableMemberRow> Rows = {
      {{TqvLookupComboEdit::StaticClass()}, u"LookupValue"},
      {{TqvEdit::StaticClass(), TqvComboEdit::StaticClass()}, u"BindValue"},
      {{TqvCalendarEdit::StaticClass()}, u"BindValue"},
      {{TqvCheckbox::StaticClass()}, u"BindValue"},
      {{TqvSwitch::StaticClass()}, u"BindValue"},
      {{TqvGridSwitch::StaticClass()}, u"BindValue"},
  };
  return Rows;
}

bool qvIsListEditorInterface(const TGUID& AIntf) {
  // Identifiers compare as GUIDs: the hex digits in either case.
  auto Same = [&](const TGUID& B) {
    // The lengths are compared first because this form of std::equal reads B for as many
    // characters as AIntf has. Each char goes through unsigned char before toupper, so that
    // toupper never sees a negative value.
    return AIntf.size() == B.size() && std::equal(AIntf.begin(), AIntf.end(), B.begin(), [](char X, char Y) {
             return std::toupper(static_cast<unsigned char>(X)) == std::toupper(static_cast<unsigned char>(Y));
           });
  };
  return Same(IID_IBindListEditor) || Same(IID_IBindListEditorCommon);
}

namespace {

// The editor GEditors holds for AObject, checked to be of class E; else a new E for Target.
template <class E, class T>
IPtr<IInterface> EditorFor(TObject* AObject, T* Target) {
  // A bound object with an entry in GEditors gets that editor back, after a check that it has
  // class E. Any other object gets a new E.
  TObject* Found = nullptr;
  if (GEditors && GEditors->TryGetValue(AObject, Found)) {
    auto* Editor = dynamic_cast<E*>(Found);
    Assert(Editor != nullptr);
    return IPtr<IInterface>(static_cast<IBindListEditorCommon*>(Editor));
  }
  // Target is the result of a dynamic_cast, so it is null when AObject is not of that class. The
  // constructors keep nothing of it.
  return IPtr<IInterface>(static_cast<IBindListEditorCommon*>(Create<E>(Target)));
}

// Every position getter and setter of both list editors uses this: member "Selected", counted from
// 0, and always supported.
bool GivePosition(String& AMember, int& ABase) {
  AMember = u"Selected";
  ABase = 0;
  return true;
}

}  // namespace

// --- factories -------------------------------------------------------------------------------------
bool TqvBindDataGridEditorFactory::Supports(const TGUID& AIntf, TObject* AObject) {
  return qvIsListEditorInterface(AIntf) && Is<TqvDataGrid>(AObject);
}

IPtr<IInterface> TqvBindDataGridEditorFactory::CreateEditor(const TGUID& AIntf, TObject* AObject) {
  // AIntf is not looked at. Supports is the only place the interface and the object's class are
  // checked.
  return EditorFor<TqvBindListDataGridEditor>(AObject, dynamic_cast<TqvCustomBaseGrid*>(AObject));
}

bool TqvBindSearchBoxEditorFactory::Supports(const TGUID& AIntf, TObject* AObject) {
  return qvIsListEditorInterface(AIntf) && Is<TqvSearchBox>(AObject);
}

IPtr<IInterface> TqvBindSearchBoxEditorFactory::CreateEditor(const TGUID& AIntf, TObject* AObject) {
  return EditorFor<TqvBindListSearchBoxEditor>(AObject, dynamic_cast<TqvSearchBox*>(AObject));
}

// --- list editors ----------------------------------------------------------------------------------
bool TqvBindListDataGridEditor::GetPositionGetter(String& AGetter, int& ABase) { return GivePosition(AGetter, ABase); }
bool TqvBindListDataGridEditor::GetPositionSetter(String& ASetter, int& ABase) { return GivePosition(ASetter, ABase); }
bool TqvBindListSearchBoxEditor::GetPositionGetter(String& AGetter, int& ABase) { return GivePosition(AGetter, ABase); }
bool TqvBindListSearchBoxEditor::GetPositionSetter(String& ASetter, int& ABase) { return GivePosition(ASetter, ABase); }

// --- value cache -----------------------------------------------------------------------------------
TqvValueCache::TqvValueCache() { FValues.Create(); }

void TqvValueCache::Clear() {
  FValues->Clear();
  // A row of -1 means no row, so the next Add for any row starts with an empty set of values.
  FRow = -1;
}

// Add(1,5,a) and then Add(2,5,b) keep both values. A later Add(1,6,c) clears both and keeps only
// column 1 = c for row 6.
void TqvValueCache::Add(int AColumn, int ARow, const TValue& AValue) {
  if (ARow != FRow) {
    Clear();
    FRow = ARow;
  }
  FValues->AddOrSetValue(AColumn, AValue);
}

// Get takes no row: a caller that cares which row the values belong to must check Row() itself.
TValue TqvValueCache::Get(int AColumn) const {
  TValue V;
  if (!FValues->TryGetValue(AColumn, V)) return TValue();
  return V;
}

// --- grid stand-ins --------------------------------------------------------------------------------
void TqvGridDataObject::SetData(const TValue& Value) {
  // Without a callback, the write is dropped.
  if (FCallback) FCallback(Value);
}

// --- unit ------------------------------------------------------------------------------------------
QV_UNIT(
    Unit_qvBindEditors,
    {&Unit_qvCheckbox, &Unit_qvDateTimePicker, &Unit_qvLookupComboEdit, &Unit_qvSearchBox, &Unit_qvDataGrid,
     &Unit_qvEdit, &Unit_qvComboEdit},
    [] {
      // The dictionary exists before any factory is registered, so CreateEditor can always look in
      // it while the unit is up.
      GEditors = Create<TDictionary<TObject*, TObject*>>();
      // Only the data grid factory is registered; the search box factory is never registered here.
      RegisterBindEditorFactory({TqvBindDataGridEditorFactory::StaticClass()});
      for (const auto& Row : qvObservableMemberRows())
        RegisterObservableMember(Row.Classes, Row.MemberName, qvBindFramework);
    },
    [] {
      FreeAndNil(GEditors);
      // Every registered class, the grid switch included: a member left behind would outlive
      // the unit and answer for the class after a shutdown.
      for (const auto& Row : qvObservableMemberRows()) UnregisterObservableMember(Row.Classes);
      // The factory is unregistered with the same class list it was registered with.
      UnregisterBindEditorFactory({TqvBindDataGridEditorFactory::StaticClass()});
    })

}  // namespace qv
