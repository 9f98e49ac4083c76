// Object bind sources and their adapters: an adapter presents a store of items (objects in a
// list, generated rows) as records with named members, with a current item, navigation and
// buffered editing; an object bind source puts an adapter behind the scope interfaces that
// links and grids use.
#pragma once

#include <map>
#include <memory>

#include "platform/bind/BindComponents.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Props.h"
#include "platform/rtl/StringList.h"

namespace fmx {

class TBindSourceAdapter;

enum class TBindSourceAdapterState { seInactive, seBrowse, seEdit, seInsert };
QV_ENUM(TBindSourceAdapterState, u"seInactive", u"seBrowse", u"seEdit", u"seInsert")

// One member of an adapter's items. Reads give the pending edit value while the adapter is
// editing, else the current item's value; writes go into the edit buffer (starting an edit
// when the adapter edits automatically) and reach the item on Post.
class TBindSourceAdapterField : public TObject {
  QV_CLASS(TBindSourceAdapterField, TObject)
  TBindSourceAdapterField(TBindSourceAdapter* AOwner, const String& AMemberName, PTypeInfo AMemberTypeInfo,
                          bool AReadOnly);
  TBindSourceAdapter* Owner() const { return FOwner; }
  const String& MemberName() const { return FMemberName; }
  TScopeMemberType MemberType() const { return FMemberType; }
  void SetMemberType(TScopeMemberType Value) { FMemberType = Value; }
  PTypeInfo MemberTypeInfo() const { return FMemberTypeInfo; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  int Index() const { return FIndex; }

  TValue GetTValue() const;
  // Converts Value to the member's type; raises EBindCompError when the field is read-only or
  // the adapter cannot edit, EConvertError when the value does not convert.
  void SetTValue(const TValue& Value);
  String GetText() const;

 private:
  friend class TBindSourceAdapter;
  TBindSourceAdapter* FOwner;
  String FMemberName;
  PTypeInfo FMemberTypeInfo;
  TScopeMemberType FMemberType;
  bool FReadOnly;
  int FIndex = -1;
};

using TAdapterNotifyEvent = std::function<void(TBindSourceAdapter* Adapter)>;

// The base of adapters: the current item, navigation, state and buffered editing over a store
// that descendants provide.
class TBindSourceAdapter : public TComponent {
  QV_CLASS(TBindSourceAdapter, TComponent)
  explicit TBindSourceAdapter(TComponent* AOwner);
  void BeforeDestruction() override;

  bool Active() const { return FState != TBindSourceAdapterState::seInactive; }
  // Opening leaves the adapter inactive while it cannot open (no list, no field definitions).
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TBindSourceAdapterState State() const { return FState; }
  bool Editing() const {
    return FState == TBindSourceAdapterState::seEdit || FState == TBindSourceAdapterState::seInsert;
  }
  bool Modified() const { return FModified; }
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  bool AutoPost() const { return FAutoPost; }
  void SetAutoPost(bool Value) { FAutoPost = Value; }

  // -1 when there is no current item.
  int ItemIndex() const { return FItemIndex; }
  // Moves to Value, clamped to the items; posts or cancels a pending edit first.
  void SetItemIndex(int Value);
  int ItemCount() const { return Active() ? GetCount() : 0; }
  bool Bof() const { return FBOF; }
  bool Eof() const { return FEOF; }
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int Distance);

  void Edit();
  void Post();
  void Cancel();
  void Insert();
  void Append();
  void Delete();
  void Refresh();
  // Writes the links' pending values, then posts when modified and cancels otherwise.
  void CheckBrowseMode();
  // Asks the clients to write their pending values into the edit buffer.
  void UpdateRecord();

  virtual bool CanModify() const { return true; }
  virtual bool CanInsert() const { return false; }
  virtual bool CanDelete() const { return false; }

  const std::vector<TBindSourceAdapterField*>& Fields() const { return FFields; }
  TBindSourceAdapterField* FindField(const String& AMemberName) const;
  TBindSourceAdapterField* FieldByName(const String& AMemberName) const;  // raises when missing
  std::vector<String> GetMemberNames() const;
  // Replaces the list's strings with the member names.
  void GetMemberNames(TStrings* List) const;

  // The value of a member in any item, without moving (for enumerations and painting).
  TValue GetItemValue(int Index, const String& AMemberName) const;

  void AddClient(TBindScopeClient* C) { FClients.Add(C); }
  void RemoveClient(TBindScopeClient* C) { FClients.Remove(C); }

  TAdapterNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeScroll, AfterScroll, BeforeEdit, AfterEdit,
      BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeInsert, AfterInsert, BeforeDelete, AfterDelete;

 protected:
  // The store, from descendants.
  virtual int GetCount() const = 0;
  virtual bool GetCanActivate() const { return true; }
  // Adds the fields (AddField) on first activation.
  virtual void CreateFields() = 0;
  virtual TValue ReadValue(int Index, const TBindSourceAdapterField* Field) const = 0;
  virtual void WriteValue(int Index, const TBindSourceAdapterField* Field, const TValue& Value) = 0;
  virtual void InsertItem(int Index);
  virtual void DeleteItem(int Index);

  TBindSourceAdapterField* AddField(const String& AMemberName, PTypeInfo AMemberTypeInfo, bool AReadOnly);
  void ClearFields();
  // The store changed outside the adapter: the current item is kept in range and the clients
  // hear of it.
  void DataChangedExternally();

 private:
  friend class TBindSourceAdapterField;
  void CheckActive() const;
  void StartInsert(bool AtEnd);  // Insert (at the current item) or Append (after the last)
  void MoveTo(int Value);
  void SetState(TBindSourceAdapterState Value);
  void Fire(const TAdapterNotifyEvent& E) {
    if (E) E(this);
  }
  TBindSourceAdapterState FState = TBindSourceAdapterState::seInactive;
  int FItemIndex = -1;
  int FIndexBeforeInsert = -1;
  bool FModified = false;
  bool FAutoEdit = true;
  bool FAutoPost = false;
  bool FBOF = true;
  bool FEOF = true;
  std::vector<TBindSourceAdapterField*> FFields;
  std::map<int, TValue> FBuffer;  // pending values by field index
  TBindScopeClients FClients;
};

// An adapter over a std::vector of objects of one class. The members are the class's
// properties (published and public, through the class's property table).
class TListBindSourceAdapter : public TBindSourceAdapter {
  QV_CLASS(TListBindSourceAdapter, TBindSourceAdapter)
  explicit TListBindSourceAdapter(TComponent* AOwner) : TBindSourceAdapter(AOwner) {}
  void BeforeDestruction() override;

  // The list is not copied: the adapter reads and changes the caller's vector. With
  // AOwnsObjects the adapter frees the objects it deletes, and all of them (emptying the
  // vector) when it is freed. Setting a list closes the adapter.
  template <class T>
  void SetList(std::vector<T*>* AList, bool AOwnsObjects = false);
  void ClearList();
  bool HasList() const { return static_cast<bool>(FList); }
  TClass ItemClass() const { return FItemClass; }
  bool OwnsObjects() const { return FOwnsObjects; }
  TObject* Items(int Index) const;
  TObject* Current() const { return ItemIndex() >= 0 ? Items(ItemIndex()) : nullptr; }

  // Makes the object for Insert; by default the item class's own constructor.
  std::function<void(TBindSourceAdapter* Sender, TObject*& AObject)> OnCreateItem;

  bool CanInsert() const override { return static_cast<bool>(FList); }
  bool CanDelete() const override { return static_cast<bool>(FList); }

 protected:
  int GetCount() const override { return FList ? FList->Count() : 0; }
  bool GetCanActivate() const override { return static_cast<bool>(FList); }
  void CreateFields() override;
  TValue ReadValue(int Index, const TBindSourceAdapterField* Field) const override;
  void WriteValue(int Index, const TBindSourceAdapterField* Field, const TValue& Value) override;
  void InsertItem(int Index) override;
  void DeleteItem(int Index) override;

 private:
  struct TListAccess {
    virtual ~TListAccess() = default;
    virtual int Count() const = 0;
    virtual TObject* Get(int Index) const = 0;
    virtual void Insert(int Index, TObject* Obj) = 0;  // raises when Obj is no item of the list
    virtual void Erase(int Index) = 0;
    virtual void Clear() = 0;
  };
  template <class T>
  struct TVectorAccess : TListAccess {
    std::vector<T*>* L;
    explicit TVectorAccess(std::vector<T*>* AList) : L(AList) {}
    int Count() const override { return static_cast<int>(L->size()); }
    TObject* Get(int Index) const override { return (*L)[static_cast<std::size_t>(Index)]; }
    void Insert(int Index, TObject* Obj) override {
      T* Item = dynamic_cast<T*>(Obj);
      if (!Item) RaiseItemClass(Obj);
      L->insert(L->begin() + Index, Item);
    }
    void Erase(int Index) override { L->erase(L->begin() + Index); }
    void Clear() override { L->clear(); }
  };
  [[noreturn]] static void RaiseItemClass(TObject* Obj);
  void SetAccess(std::unique_ptr<TListAccess> Access, TClass AItemClass, bool AOwnsObjects);
  void FreeOwnedObjects();
  std::unique_ptr<TListAccess> FList;
  TClass FItemClass = nullptr;
  bool FOwnsObjects = false;
  std::vector<const TPropInfo*> FProps;  // by field index
};

template <class T>
void TListBindSourceAdapter::SetList(std::vector<T*>* AList, bool AOwnsObjects) {
  SetAccess(AList ? std::make_unique<TVectorAccess<T>>(AList) : nullptr, T::StaticClass(), AOwnsObjects);
}

// --- generated data -----------------------------------------------------------------------------------
enum class TGeneratorFieldType {
  ftString,
  ftInteger,
  ftUInteger,
  ftSingle,
  ftBoolean,
  ftBitmap,
  ftTime,
  ftDate,
  ftDateTime,
  ftTStrings,
  ftCurrency,
  ftChar
};
QV_ENUM(TGeneratorFieldType, u"ftString", u"ftInteger", u"ftUInteger", u"ftSingle", u"ftBoolean", u"ftBitmap",
        u"ftTime", u"ftDate", u"ftDateTime", u"ftTStrings", u"ftCurrency", u"ftChar")

// The member of a prototype bind source: a name, a type and whether it may be changed.
class TGeneratorFieldDef : public TCollectionItem {
  QV_CLASS(TGeneratorFieldDef, TCollectionItem)
  explicit TGeneratorFieldDef(TCollection* ACollection) : TCollectionItem(ACollection) {}
  String Name;
  TGeneratorFieldType FieldType = TGeneratorFieldType::ftString;
  String Generator;
  bool ReadOnly = false;
  String DisplayName() const override { return Name; }
};

class TGeneratorFieldDefs : public TOwnedCollection {
  QV_CLASS(TGeneratorFieldDefs, TOwnedCollection)
  explicit TGeneratorFieldDefs(TPersistent* AOwner) : TOwnedCollection(AOwner, TGeneratorFieldDef::StaticClass()) {}
  TGeneratorFieldDef* AddFieldDef() { return static_cast<TGeneratorFieldDef*>(Add()); }
  TGeneratorFieldDef* FieldDefs(int Index) const { return static_cast<TGeneratorFieldDef*>(Items(Index)); }
};

// Gives the value of a field in a generated record (from 0); the default is a value made from
// the record number ("Name1", 1, True for odd records, ...).
using TGenerateValueEvent =
    std::function<void(TObject* Sender, const TGeneratorFieldDef* Def, int Record, TValue& Value)>;

// An adapter over rows of generated values, which may then be edited, inserted and deleted.
class TCustomDataGeneratorAdapter : public TBindSourceAdapter {
  QV_CLASS(TCustomDataGeneratorAdapter, TBindSourceAdapter)
  explicit TCustomDataGeneratorAdapter(TComponent* AOwner);
  void BeforeDestruction() override;
  TGeneratorFieldDefs* FieldDefs() const { return FFieldDefs; }
  // -1: the default of 100 records.
  int RecordCount() const { return FRecordCount; }
  void SetRecordCount(int Value);
  TGenerateValueEvent OnGenerateValue;
  // Generates the rows anew (closes the adapter).
  void Regenerate();
  bool CanInsert() const override { return true; }
  bool CanDelete() const override { return true; }

 protected:
  int GetCount() const override { return static_cast<int>(FRows.size()); }
  bool GetCanActivate() const override { return FFieldDefs->Count() > 0; }
  void CreateFields() override;
  TValue ReadValue(int Index, const TBindSourceAdapterField* Field) const override;
  void WriteValue(int Index, const TBindSourceAdapterField* Field, const TValue& Value) override;
  void InsertItem(int Index) override;
  void DeleteItem(int Index) override;

 private:
  void Generate();
  TValue DefaultValue(const TGeneratorFieldDef* Def, int Record) const;
  TOwned<TGeneratorFieldDefs> FFieldDefs;
  int FRecordCount = -1;
  bool FGenerated = false;
  std::vector<std::vector<TValue>> FRows;
};

// --- object bind sources ----------------------------------------------------------------------------------
class TBaseObjectBindSource : public TBaseLinkingBindSource,
                              public virtual IScopeNavigator,
                              public virtual IScopeEditor,
                              public virtual IScopeRecordEnumerable,
                              private TBindScopeClient {
  QV_CLASS(TBaseObjectBindSource, TBaseLinkingBindSource)
  explicit TBaseObjectBindSource(TComponent* AOwner) : TBaseLinkingBindSource(AOwner) {}
  void BeforeDestruction() override;
  void Loaded() override;

  // The adapter behind the source (null when there is none yet).
  TBindSourceAdapter* InternalAdapter() { return GetInternalAdapter(); }
  bool Active() { return GetActive(); }
  void SetActive(bool Value);
  bool AutoActivate() const { return FAutoActivate; }
  void SetAutoActivate(bool Value) { FAutoActivate = Value; }
  int ItemIndex();
  void SetItemIndex(int Value);
  bool Eof() { return GetEOF(); }
  bool Bof() { return GetBOF(); }
  bool Editing() { return GetEditing(); }
  bool Modified() { return GetModified(); }
  int ItemCount();

  // IScopeState and the member access of links.
  bool GetActive() override;
  bool GetCanModify() override;
  bool GetEditing() override;
  std::vector<String> GetMemberNames() override;
  bool FindMember(const String& AMemberName, TBindMemberInfo& Info) override;
  TValue GetMemberValue(const String& AMemberName) override;
  String GetMemberText(const String& AMemberName, bool Display) override;
  void SetMemberValue(const String& AMemberName, const TValue& Value) override;
  bool HasCurrentRecord() override { return GetSelected(); }
  bool CanAutoEdit() override;

  // IScopeNavigator
  void First() override;
  void Last() override;
  void Next() override;
  void Prior() override;
  bool GetBOF() override;
  bool GetEOF() override;
  bool GetSelected() override;
  // IScopeEditor
  void Insert() override;
  void Delete() override;
  void Cancel() override;
  void Post() override;
  void Edit() override;
  void Refresh() override;
  bool IsEditing() override { return GetEditing(); }
  bool GetModified() override;
  // IScopeRecordEnumerable
  IPtr<IScopeRecordEnumerator> GetEnumerator(const String& AMemberName, int ABufferCount) override;

 protected:
  virtual TBindSourceAdapter* GetInternalAdapter() = 0;
  // Descendants call this when their adapter changes, so that the source follows the new one.
  void AdapterChanged(TBindSourceAdapter* Old, TBindSourceAdapter* New);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TBindSourceAdapter* CheckAdapter();  // raises when there is none

 private:
  void ScopeActiveChanged() override { NotifyActiveChanged(); }
  void ScopeDataChanged(const String& Member) override { NotifyDataChanged(Member); }
  void ScopeScrolled(int Distance) override { NotifyScrolled(Distance); }
  void ScopeEditingChanged() override { NotifyEditingChanged(); }
  void ScopeUpdateRecord() override { NotifyUpdateRecord(); }
  TComponentRef<TBindSourceAdapter> FConnected{this};
  bool FAutoActivate = true;
  bool FActivateWhenLoaded = false;
};

// An object bind source over an adapter given by the application: the Adapter property, or the
// OnCreateAdapter event asked on first use. With AutoActivate the adapter is opened as soon as
// the source gets it (outside loading and design).
class TCustomAdapterBindSource : public TBaseObjectBindSource {
  QV_CLASS(TCustomAdapterBindSource, TBaseObjectBindSource)
  explicit TCustomAdapterBindSource(TComponent* AOwner) : TBaseObjectBindSource(AOwner) {}
  TBindSourceAdapter* Adapter() const { return FAdapter; }
  void SetAdapter(TBindSourceAdapter* Value);
  std::function<void(TObject* Sender, TBindSourceAdapter*& ABindSourceAdapter)> OnCreateAdapter;

 protected:
  TBindSourceAdapter* GetInternalAdapter() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponentRef<TBindSourceAdapter> FAdapter{this};
  bool FCreatingAdapter = false;
};

class TAdapterBindSource : public TCustomAdapterBindSource {
  QV_CLASS(TAdapterBindSource, TCustomAdapterBindSource)
  explicit TAdapterBindSource(TComponent* AOwner) : TCustomAdapterBindSource(AOwner) {}
};

// An object bind source over generated sample records (its own generator adapter).
class TCustomPrototypeBindSource : public TBaseObjectBindSource {
  QV_CLASS(TCustomPrototypeBindSource, TBaseObjectBindSource)
  explicit TCustomPrototypeBindSource(TComponent* AOwner);
  TGeneratorFieldDefs* FieldDefs() const { return FDataGenerator->FieldDefs(); }
  TGeneratorFieldDef* AddField(const String& AName, TGeneratorFieldType AType, bool AReadOnly = false);
  int RecordCount() const { return FDataGenerator->RecordCount(); }
  void SetRecordCount(int Value) { FDataGenerator->SetRecordCount(Value); }
  TCustomDataGeneratorAdapter* DataGenerator() const { return FDataGenerator; }
  void SetOnGenerateValue(const TGenerateValueEvent& E) { FDataGenerator->OnGenerateValue = E; }

 protected:
  TBindSourceAdapter* GetInternalAdapter() override { return FDataGenerator; }

 private:
  TCustomDataGeneratorAdapter* FDataGenerator;
};

class TPrototypeBindSource : public TCustomPrototypeBindSource {
  QV_CLASS(TPrototypeBindSource, TCustomPrototypeBindSource)
  explicit TPrototypeBindSource(TComponent* AOwner) : TCustomPrototypeBindSource(AOwner) {}
};

}  // namespace fmx
