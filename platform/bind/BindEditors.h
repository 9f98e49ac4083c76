// Registries of the binding framework: the observable member of each control class (the
// member that carries the bound value) and the factories of list and grid editors, through
// which a fill link or a grid link drives a list control; with the editor interfaces and
// their common bases.
#pragma once

#include "platform/bind/BindConsts.h"
#include "platform/rtl/Classes.h"

namespace fmx {

// --- observable members ----------------------------------------------------------------------------
struct TObservableMember {
  String ClassName;                // the class it was registered for
  String MemberName;               // "Text", "IsChecked", "BindValue", ...
  String Framework;                // "FMX"
  PTypeInfo MemberType = nullptr;  // the member's type in the class asked about; null when it has none
};

// Registers MemberName as the observable member of each class (replacing an earlier one).
void RegisterObservableMember(std::initializer_list<TClass> Classes, const String& MemberName, const String& Framework);
void RegisterObservableMember(const std::vector<TClass>& Classes, const String& MemberName, const String& Framework);
// The same for a class known by name only (a class that may not be linked in).
void RegisterObservableMemberName(const String& ClassName, const String& MemberName, const String& Framework);
void UnregisterObservableMember(std::initializer_list<TClass> Classes);
void UnregisterObservableMember(const std::vector<TClass>& Classes);
inline void UnRegisterObservableMember(std::initializer_list<TClass> Classes) { UnregisterObservableMember(Classes); }
void UnregisterObservableMemberName(const String& ClassName);
// The member registered for C or its nearest ancestor.
bool FindObservableMember(TClass C, TObservableMember& Member);
bool FindObservableMember(const String& ClassName, TObservableMember& Member);
// The member name for an object's class, or the empty text.
String GetObservableMemberName(const TObject* AObject);

// --- editor interfaces -------------------------------------------------------------------------------
inline const TGUID IID_IBindListEditorCommon = "{826B10CB-AD17-4D60-830C-7912B6ED6712}";
inline const TGUID IID_IBindListEditor = "{87465AA0-608E-4CA4-BE36-B808B3895486}";
inline const TGUID IID_IBindGridEditor = "{F2D5D0F4-7C41-4E63-9C0B-1C8D2A5E7B31}";

// What every list editor offers: the rows, the selection, and the member through which the
// framework reads and writes the list position.
class IBindListEditorCommon : public virtual IInterface {
 public:
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual int GetRowCount() = 0;
  virtual void ClearList() = 0;
  virtual int GetItemIndex() = 0;
  virtual void SetItemIndex(int Value) = 0;
  virtual String GetSelectedText() = 0;
  virtual void SetSelectedText(const String& Value) = 0;
  virtual TValue GetSelectedValue() = 0;
  virtual void SetSelectedValue(const TValue& Value) = 0;
  // The member name and its base index through which the position is read and written.
  virtual bool GetPositionGetter(String& AGetter, int& ABase) = 0;
  virtual bool GetPositionSetter(String& ASetter, int& ABase) = 0;
};

// A list control filled item by item: a display text and a value per item.
class IBindListEditor : public virtual IBindListEditorCommon {
 public:
  virtual int AddItem(const String& Text, const TValue& Value) = 0;
  virtual void InsertItem(int Index, const String& Text, const TValue& Value) = 0;
  virtual void DeleteToEnd(int Index) = 0;
};

// A grid control filled cell by cell.
class IBindGridEditor : public virtual IBindListEditorCommon {
 public:
  virtual int GetColumnCount() = 0;
  virtual void ClearColumns() = 0;
  virtual int AddColumn(const String& Header) = 0;
  virtual int AddRow() = 0;
  virtual void SetCell(int Column, int Row, const String& Text) = 0;
  virtual String GetCell(int Column, int Row) = 0;
};

// Bases of the editors. Every list operation of the bases raises EAbstractError until a
// descendant gives it; the position members answer False (no position member).
class TBindListEditorCommon : public TInterfacedObject, public virtual IBindListEditorCommon {
  QV_CLASS(TBindListEditorCommon, TInterfacedObject)
  TBindListEditorCommon() = default;
  void BeginUpdate() override;
  void EndUpdate() override;
  int GetUpdateCount() const { return FUpdateCount; }
  int GetRowCount() override;
  void ClearList() override;
  int GetItemIndex() override;
  void SetItemIndex(int Value) override;
  String GetSelectedText() override;
  void SetSelectedText(const String& Value) override;
  TValue GetSelectedValue() override;
  void SetSelectedValue(const TValue& Value) override;
  bool GetPositionGetter(String& AGetter, int& ABase) override;
  bool GetPositionSetter(String& ASetter, int& ABase) override;

 protected:
  [[noreturn]] static void Abstract();

 private:
  int FUpdateCount = 0;
};

class TBindListEditor : public TBindListEditorCommon, public virtual IBindListEditor {
  QV_CLASS(TBindListEditor, TBindListEditorCommon)
  TBindListEditor() = default;
  int AddItem(const String& Text, const TValue& Value) override;
  void InsertItem(int Index, const String& Text, const TValue& Value) override;
  void DeleteToEnd(int Index) override;
};

class TBindGridEditor : public TBindListEditorCommon, public virtual IBindGridEditor {
  QV_CLASS(TBindGridEditor, TBindListEditorCommon)
  TBindGridEditor() = default;
  int GetColumnCount() override;
  void ClearColumns() override;
  int AddColumn(const String& Header) override;
  int AddRow() override;
  void SetCell(int Column, int Row, const String& Text) override;
  String GetCell(int Column, int Row) override;
};

// --- editor factories -------------------------------------------------------------------------------
// A factory answers whether it makes an editor of interface AIntf for an object, and makes it.
// Registered by class; the registry makes an instance when it asks.
class TBindEditorFactory : public TObject {
  QV_CLASS(TBindEditorFactory, TObject)
  TBindEditorFactory() = default;
  virtual bool Supports(const TGUID& AIntf, TObject* AObject) { return false; }
  virtual IPtr<IInterface> CreateEditor(const TGUID& AIntf, TObject* AObject) { return nullptr; }
  virtual std::vector<String> GetNames() { return {}; }
  virtual bool HasNamedEditor(const String& AName) { return false; }
  virtual IPtr<IInterface> CreateNamedEditor(const String& AName, const TGUID& AIntf, TObject* AObject) {
    return CreateEditor(AIntf, AObject);
  }
};
using TBindEditorFactoryClass = TClass;

// Raises EBindCompError when a class is no TBindEditorFactory or cannot be created.
void RegisterBindEditorFactory(std::initializer_list<TBindEditorFactoryClass> Factories);
void UnregisterBindEditorFactory(std::initializer_list<TBindEditorFactoryClass> Factories);
bool IsBindEditorFactoryRegistered(TBindEditorFactoryClass Factory);
// The editor of interface AIntf for AObject from the most recently registered factory that
// supports it (and, when AName is given, has that named editor); null when none does.
IPtr<IInterface> GetBindEditor(TObject* AObject, const TGUID& AIntf, const String& AName = String());
template <class I>
IPtr<I> GetBindEditorAs(TObject* AObject, const TGUID& AIntf) {
  IPtr<I> R;
  Supports(GetBindEditor(AObject, AIntf).Get(), R);
  return R;
}

}  // namespace fmx
