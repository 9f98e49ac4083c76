// Introduces the system's controls to the binding framework. At start-up the unit tells the
// framework which member of each edit control carries the bound value ("BindValue", or
// "LookupValue" for the lookup combo edit) and registers a list-editor factory through which the
// framework drives a data grid as a list, its position read and written through "Selected".
// Nothing else in the system calls into the unit.
#pragma once

#include <functional>
#include <vector>

#include "platform/bind/BindEditors.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Generics.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Units.h"

namespace qv {

using fmx::String;
using fmx::TClass;
using fmx::TGUID;
using fmx::TObject;
using fmx::TValue;

class TqvCustomBaseGrid;
class TqvSearchBox;

// The unit: creates GEditors, registers the data grid's editor factory and the observable
// members of the table below; its shutdown undoes all of it, so that a shutdown followed by a
// start-up leaves the registries as a single start-up does.
fmx::TUnit& Unit_qvBindEditors();

// The framework name the members are registered for.
inline constexpr const char16_t* qvBindFramework = u"FMX";

// One registration of an observable member: the classes of one call and the member.
struct TqvObservableMemberRow {
  std::vector<TClass> Classes;
  String MemberName;
};
// The observable members in the order they are registered, one row per registration call. The
// shutdown unregisters the classes of every row, so no member outlives the unit.
const std::vector<TqvObservableMemberRow>& qvObservableMemberRows();

// Bound object -> its list editor. Created empty at start-up and freed at shutdown; the factories
// hand out the editor found here instead of a new one. The dictionary holds no reference on the
// editors: whoever adds an entry keeps the editor alive for as long as the entry stands.
extern fmx::TDictionary<TObject*, TObject*>* GEditors;

// Whether AIntf is one of the two list-editor interfaces the factories answer for.
bool qvIsListEditorInterface(const TGUID& AIntf);

// The data grid's editor factory: list editors for data grids and their descendants.
class TqvBindDataGridEditorFactory : public fmx::TBindEditorFactory {
  QV_CLASS(TqvBindDataGridEditorFactory, fmx::TBindEditorFactory)
  TqvBindDataGridEditorFactory() = default;
  // True for either list-editor interface and a TqvDataGrid (or descendant); False for nil.
  bool Supports(const TGUID& AIntf, TObject* AObject) override;
  // The editor GEditors holds for AObject (it must be a TqvBindListDataGridEditor: "Assertion
  // failure" otherwise), else a new one. AIntf is not looked at.
  fmx::IPtr<fmx::IInterface> CreateEditor(const TGUID& AIntf, TObject* AObject) override;
};

// The search box's editor factory, the same for TqvSearchBox. Declared, never registered.
class TqvBindSearchBoxEditorFactory : public fmx::TBindEditorFactory {
  QV_CLASS(TqvBindSearchBoxEditorFactory, fmx::TBindEditorFactory)
  TqvBindSearchBoxEditorFactory() = default;
  bool Supports(const TGUID& AIntf, TObject* AObject) override;
  fmx::IPtr<fmx::IInterface> CreateEditor(const TGUID& AIntf, TObject* AObject) override;
};

// The list editors answer only for the position: member "Selected", counted from 0. Their other
// list operations are the base's, which raise EAbstractError.
class TqvBindListDataGridEditor : public fmx::TBindListEditorCommon {
  QV_CLASS(TqvBindListDataGridEditor, fmx::TBindListEditorCommon)
  // Keeps nothing of the grid.
  explicit TqvBindListDataGridEditor(TqvCustomBaseGrid* AGrid) {}
  bool GetPositionGetter(String& AGetter, int& ABase) override;
  bool GetPositionSetter(String& ASetter, int& ABase) override;
};

class TqvBindListSearchBoxEditor : public fmx::TBindListEditorCommon {
  QV_CLASS(TqvBindListSearchBoxEditor, fmx::TBindListEditorCommon)
  // Keeps nothing of the search box.
  explicit TqvBindListSearchBoxEditor(TqvSearchBox* ASearchBox) {}
  bool GetPositionGetter(String& AGetter, int& ABase) override;
  bool GetPositionSetter(String& ASetter, int& ABase) override;
};

// The values of one row by column number: adding a value for another row first forgets the
// values of the previous one.
class TqvValueCache : public TObject {
  QV_CLASS(TqvValueCache, TObject)
  TqvValueCache();
  // Forgets every value; no row.
  void Clear();
  // Sets the value of AColumn in row ARow, replacing an older one of that column.
  void Add(int AColumn, int ARow, const TValue& AValue);
  // The value of AColumn, or the empty value.
  TValue Get(int AColumn) const;
  // The row the values belong to; -1 when empty.
  int Row() const { return FRow; }

 private:
  int FRow = -1;
  fmx::TOwned<fmx::TDictionary<int, TValue>> FValues;
};

// A grid item's stand-in for the framework: its owner is the grid; its cells read empty and
// ignore writes.
class TqvGridItemEditorObject : public TObject {
  QV_CLASS(TqvGridItemEditorObject, TObject)
  explicit TqvGridItemEditorObject(TqvCustomBaseGrid* AGrid = nullptr) : FGrid(AGrid) {}
  TqvCustomBaseGrid* Owner() const { return FGrid; }
  String GetCells(int ACol) const { return String(); }
  void SetCells(int ACol, const String& Value) {}

 private:
  TqvCustomBaseGrid* FGrid;
};

// One column's data of a grid for the framework: reading Data gives the empty value; writing it
// hands the new value to the callback.
using TqvGridDataCallback = std::function<void(const TValue& Value)>;

class TqvGridDataObject : public TObject {
  QV_CLASS(TqvGridDataObject, TObject)
  TqvGridDataObject(TqvCustomBaseGrid* AOwner, int AColumn, TqvGridDataCallback ACallback)
      : FColumn(AColumn), FOwner(AOwner), FCallback(std::move(ACallback)) {}
  TValue GetData() const { return TValue(); }
  // Calls the callback with Value (nothing without one).
  void SetData(const TValue& Value);
  TqvCustomBaseGrid* Owner() const { return FOwner; }
  int Column() const { return FColumn; }

 private:
  int FColumn;
  TqvCustomBaseGrid* FOwner;
  TqvGridDataCallback FCallback;
};

}  // namespace qv
