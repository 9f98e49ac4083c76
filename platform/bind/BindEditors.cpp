/*
 * Keeps two process-wide registries for bind editors. The first maps class names to their
 * observable member; it is seeded with the platform's edit, memo, check box, switch and calendar
 * controls, and a lookup walks up the class's ancestors. The second lists editor factory classes;
 * GetBindEditor asks them newest first, creating a temporary instance of each, until one yields an
 * editor. The editor base classes implement the list and grid operations by raising
 * EAbstractError, for descendants to override. Only the update counter and the position getters
 * and setters, which report none, have working bodies.
 */
#include "platform/bind/BindEditors.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Owned.h"
#include "platform/rtl/Props.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- observable members ----------------------------------------------------------------------------
namespace {

// One registered class name with the member observed on it and its framework tag. Entries are
// matched on ClassName ignoring case.
struct TMemberEntry {
  String ClassName;
  String MemberName;
  String Framework;
};

// Registered members by class name. The platform's own controls are known from the start.
std::vector<TMemberEntry>& Members() {
  static std::vector<TMemberEntry> L = {
      {u"TCustomEdit", u"Text", u"FMX"},    {u"TCustomMemo", u"Text", u"FMX"},  {u"TMemo", u"Text", u"FMX"},
      {u"TCheckBox", u"IsChecked", u"FMX"}, {u"TSwitch", u"IsChecked", u"FMX"}, {u"TCalendar", u"Date", u"FMX"},
  };
  return L;
}

// Returns the first entry whose class name matches ignoring case, or the end of the list when
// there is none.
std::vector<TMemberEntry>::iterator FindEntry(const String& ClassName) {
  auto& L = Members();
  return std::find_if(L.begin(), L.end(), [&](const TMemberEntry& E) { return SameText(E.ClassName, ClassName); });
}

}  // namespace

// Registering a class name again replaces its member and framework instead of adding a second
// entry, so each name has one entry.
void RegisterObservableMemberName(const String& ClassName, const String& MemberName, const String& Framework) {
  auto It = FindEntry(ClassName);
  if (It != Members().end()) {
    It->MemberName = MemberName;
    It->Framework = Framework;
  } else {
    Members().push_back({ClassName, MemberName, Framework});
  }
}

// Null classes in the list are skipped.
void RegisterObservableMember(const std::vector<TClass>& Classes, const String& MemberName, const String& Framework) {
  for (TClass C : Classes)
    if (C) RegisterObservableMemberName(C->Name, MemberName, Framework);
}

void RegisterObservableMember(std::initializer_list<TClass> Classes, const String& MemberName,
                              const String& Framework) {
  RegisterObservableMember(std::vector<TClass>(Classes), MemberName, Framework);
}

void UnregisterObservableMemberName(const String& ClassName) {
  auto It = FindEntry(ClassName);
  if (It != Members().end()) Members().erase(It);
}

void UnregisterObservableMember(const std::vector<TClass>& Classes) {
  for (TClass C : Classes)
    if (C) UnregisterObservableMemberName(C->Name);
}

void UnregisterObservableMember(std::initializer_list<TClass> Classes) {
  UnregisterObservableMember(std::vector<TClass>(Classes));
}

// Walks from C up through Parent, so the nearest registered ancestor wins. A TMemo descendant, for
// example, finds the TMemo entry before TCustomMemo. The member's property type is looked up on C
// itself and is null when C has no such property.
bool FindObservableMember(TClass C, TObservableMember& Member) {
  for (TClass K = C; K; K = K->Parent) {
    auto It = FindEntry(K->Name);
    if (It == Members().end()) continue;
    Member.ClassName = It->ClassName;
    Member.MemberName = It->MemberName;
    Member.Framework = It->Framework;
    const TPropInfo* P = C->FindProp(It->MemberName);
    Member.MemberType = P ? P->PropType : nullptr;
    return true;
  }
  return false;
}

// A class known to the class registry gets the inherited lookup. Otherwise only an exact entry for
// the name matches, and it has no member type.
bool FindObservableMember(const String& ClassName, TObservableMember& Member) {
  if (TClass C = FindClassInfo(ClassName)) return FindObservableMember(C, Member);
  auto It = FindEntry(ClassName);
  if (It == Members().end()) return false;
  Member = {It->ClassName, It->MemberName, It->Framework, nullptr};
  return true;
}

// Gives the empty text for a null object or for a class with no registered member.
String GetObservableMemberName(const TObject* AObject) {
  TObservableMember M;
  if (AObject && FindObservableMember(AObject->ClassType(), M)) return M.MemberName;
  return String();
}

// --- editor bases -------------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TBindListEditorCommon)
QV_REGISTER_CLASS_NOPROPS(TBindListEditor)
QV_REGISTER_CLASS_NOPROPS(TBindGridEditor)
QV_REGISTER_CLASS_NOPROPS(TBindEditorFactory)

void TBindListEditorCommon::Abstract() { throw EAbstractError(SysConst::SAbstractError); }

void TBindListEditorCommon::BeginUpdate() { ++FUpdateCount; }
// The count never goes below zero, so an unmatched EndUpdate has no effect.
void TBindListEditorCommon::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
}
int TBindListEditorCommon::GetRowCount() { Abstract(); }
void TBindListEditorCommon::ClearList() { Abstract(); }
int TBindListEditorCommon::GetItemIndex() { Abstract(); }
void TBindListEditorCommon::SetItemIndex(int) { Abstract(); }
String TBindListEditorCommon::GetSelectedText() { Abstract(); }
void TBindListEditorCommon::SetSelectedText(const String&) { Abstract(); }
TValue TBindListEditorCommon::GetSelectedValue() { Abstract(); }
void TBindListEditorCommon::SetSelectedValue(const TValue&) { Abstract(); }
// The base class has no position member, so both calls report false and leave their arguments
// untouched.
bool TBindListEditorCommon::GetPositionGetter(String&, int&) { return false; }
bool TBindListEditorCommon::GetPositionSetter(String&, int&) { return false; }

int TBindListEditor::AddItem(const String&, const TValue&) { Abstract(); }
void TBindListEditor::InsertItem(int, const String&, const TValue&) { Abstract(); }
void TBindListEditor::DeleteToEnd(int) { Abstract(); }

int TBindGridEditor::GetColumnCount() { Abstract(); }
void TBindGridEditor::ClearColumns() { Abstract(); }
int TBindGridEditor::AddColumn(const String&) { Abstract(); }
int TBindGridEditor::AddRow() { Abstract(); }
void TBindGridEditor::SetCell(int, int, const String&) { Abstract(); }
String TBindGridEditor::GetCell(int, int) { Abstract(); }

// --- editor factories -------------------------------------------------------------------------------
namespace {
std::vector<TClass>& Factories() {
  static std::vector<TClass> L;
  return L;
}
}  // namespace

// Each class must derive from TBindEditorFactory and have a Factory; otherwise the call raises,
// naming the class or "nil". Classes earlier in the list stay registered. A duplicate is ignored,
// so each class keeps the place of its first registration.
void RegisterBindEditorFactory(std::initializer_list<TBindEditorFactoryClass> List) {
  for (TClass C : List) {
    if (!C || !C->InheritsFrom(TBindEditorFactory::StaticClass()) || !C->Factory)
      throw EBindCompError(FmtS(u"%s is not a bind editor factory", {C ? C->Name : String(u"nil")}));
    auto& L = Factories();
    if (std::find(L.begin(), L.end(), C) == L.end()) L.push_back(C);
  }
}

void UnregisterBindEditorFactory(std::initializer_list<TBindEditorFactoryClass> List) {
  auto& L = Factories();
  // Removes every occurrence of each class; classes that are not registered are ignored.
  for (TClass C : List) L.erase(std::remove(L.begin(), L.end(), C), L.end());
}

bool IsBindEditorFactoryRegistered(TBindEditorFactoryClass Factory) {
  auto& L = Factories();
  return std::find(L.begin(), L.end(), Factory) != L.end();
}

IPtr<IInterface> GetBindEditor(TObject* AObject, const TGUID& AIntf, const String& AName) {
  if (!AObject) return nullptr;
  // The list is walked from the end, so the factory registered last is asked first.
  std::vector<TClass> L = Factories();  // a factory may register others while it is asked
  for (auto It = L.rbegin(); It != L.rend(); ++It) {
    TOwned<TBindEditorFactory> F;
    // A fresh instance of the factory is made for this query. TOwned frees it at the end of the
    // iteration, including when Supports or editor creation raises.
    F.Adopt(static_cast<TBindEditorFactory*>((*It)->NewInstance(nullptr)));
    IPtr<IInterface> Editor;
    // When a name is given, only factories that have that named editor are asked, and the named
    // creation is used.
    if (F->Supports(AIntf, AObject) && (AName.empty() || F->HasNamedEditor(AName)))
      Editor = AName.empty() ? F->CreateEditor(AIntf, AObject) : F->CreateNamedEditor(AName, AIntf, AObject);
    if (Editor) return Editor;
  }
  return nullptr;
}

}  // namespace fmx
