// Persistence and components: TPersistent, TComponent with ownership and free notification,
// TCollection and its items.
#pragma once

#include <unordered_map>

#include "platform/rtl/Owned.h"
#include "platform/rtl/TypInfo.h"

namespace fmx {

class TFiler;
class TReader;
class TWriter;
class TComponent;
class TCollection;
class TObservers;
class IObserver;
class TComponentRefBase;

enum class TOperation { opInsert, opRemove };

enum class TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = TSet<TComponentStateItem, 16>;
enum class TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem, 8>;

// The short names used throughout the code: csLoading, csDesigning, ...
inline constexpr auto csLoading = TComponentStateItem::csLoading;
inline constexpr auto csReading = TComponentStateItem::csReading;
inline constexpr auto csWriting = TComponentStateItem::csWriting;
inline constexpr auto csDestroying = TComponentStateItem::csDestroying;
inline constexpr auto csDesigning = TComponentStateItem::csDesigning;
inline constexpr auto csAncestor = TComponentStateItem::csAncestor;
inline constexpr auto csUpdating = TComponentStateItem::csUpdating;
inline constexpr auto csFreeNotification = TComponentStateItem::csFreeNotification;
inline constexpr auto csInline = TComponentStateItem::csInline;
inline constexpr auto csSubComponent = TComponentStyleItem::csSubComponent;
inline constexpr auto csTransient = TComponentStyleItem::csTransient;
inline constexpr auto opInsert = TOperation::opInsert;
inline constexpr auto opRemove = TOperation::opRemove;

class TPersistent : public TObject {
  QV_CLASS(TPersistent, TObject)
  // Copies Source into this object; when neither side knows the other, raises EConvertError
  // "Cannot assign a <Source class> to a <this class>".
  virtual void Assign(TPersistent* Source);
  virtual String GetNamePath() const;
  // Extra data written to and read from form files under invented property names.
  virtual void DefineProperties(TFiler* Filer) {}
  virtual TPersistent* GetOwner() const { return nullptr; }

 protected:
  virtual void AssignTo(TPersistent* Dest);
  [[noreturn]] void AssignError(TPersistent* Source);
};

// An object that reads and writes its contents as a stream (a bitmap as PNG data): a blob
// field assigns its bytes to one. Objects that implement it are not reference counted.
class TStream;
class IStreamPersist : public virtual IInterface {
 public:
  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) const = 0;
};

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent, public virtual IInterface {
  QV_CLASS(TComponent, TPersistent)
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  // Components ignore the reference count.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // Enters the component in its owner's list once the object is whole.
  void AfterConstruction() override;
  void BeforeDestruction() override;
  virtual void Destroying();

  TComponent* Owner() const { return FOwner; }
  TPersistent* GetOwner() const override { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;
  const std::vector<TComponent*>& ComponentList() const { return FComponents; }
  int ComponentIndex() const;
  TComponent* FindComponent(const String& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();

  const String& Name() const { return FName; }
  String GetName() const { return FName; }
  virtual void SetName(const String& NewName);
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt V) { FTag = V; }

  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
  bool IsLoading() const { return FComponentState.Contains(csLoading); }
  bool IsDestroying() const { return FComponentState.Contains(csDestroying); }
  // Tests and readers set states directly.
  void SetDesigning(bool Value, bool SetChildren = true);
  void SetComponentState(TComponentStateItem Item, bool On);
  void SetSubComponent(bool IsSubComponent);

  // Free notification: AComponent is told through Notification(this, opRemove) when this
  // component is freed, and this one when AComponent is.
  // Both sides keep the other in a list (also between components of one owner), so a removal
  // reaches exactly the components that asked for it.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  std::vector<TComponent*> FreeNotifies() const;

  // Streaming hooks.
  virtual void Loaded();
  virtual void ReadState(TReader* Reader);
  virtual void WriteState(TWriter* Writer);
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root) {}
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) {}
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  String GetNamePath() const override;

  // Observers of the binding framework; created on first use. Observers() reaches them
  // through the virtual GetObservers, which a descendant may redirect.
  TObservers* Observers() { return GetObservers(); }
  virtual TObservers* GetObservers();
  virtual bool CanObserve(int ID) const { return false; }
  virtual void ObserverAdded(int ID, const IPtr<IObserver>& Observer) {}

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
  virtual void ValidateInsert(TComponent* AComponent) {}
  virtual void ValidateContainer(TComponent* AComponent);
  virtual void ChangeName(const String& NewName) { FName = NewName; }
  void SetComponentStyleItem(TComponentStyleItem Item, bool On);
  friend class TReader;
  friend class TWriter;

 public:
  // Public entry used by others to deliver a notification (the platform's Notification is
  // protected but reached across the component tree).
  // Also clears this component's TComponentRef members that point at a removed component.
  void SendNotification(TComponent* AComponent, TOperation Operation);

 private:
  friend class TComponentRefBase;
  // An insertion-ordered set of components with constant-time add, remove and lookup (the free
  // notification lists; a component referenced by thousands of others must not cost a search
  // per listener).
  class TNotifyList {
   public:
    bool Add(TComponent* C);
    bool Remove(TComponent* C);
    bool Contains(TComponent* C) const;
    bool Empty() const { return FCount == 0; }
    TComponent* PopBack();
    std::vector<TComponent*> Items() const;

   private:
    void Compact();
    std::vector<TComponent*> FItems;  // null where an item was removed
    std::unordered_map<TComponent*, std::size_t> FIndex;
    std::size_t FCount = 0;
  };
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();
  void Cleanup();
  void ClearRefsTo(TComponent* AComponent);
  void IndexName(TComponent* AComponent, const String& OldName);

  TComponent* FOwner = nullptr;
  String FName;
  NativeInt FTag = 0;
  std::vector<TComponent*> FComponents;
  // Owned components by upper-cased name, so that finding one (and the duplicate-name check of
  // every insertion) does not search the list.
  std::unordered_map<String, TComponent*> FNameIndex;
  TNotifyList FFreeNotifies;
  TComponentRefBase* FRefs = nullptr;  // this component's TComponentRef members
  TComponentState FComponentState;
  TComponentStyle FComponentStyle = {TComponentStyleItem::csInheritable};
  TOwned<TObservers> FObservers;  // made on first use
};

// Whether Ident is a valid component name (a letter or underscore, then letters, digits or
// underscores).
bool IsValidIdent(const String& Ident, bool AllowDots = false);

// ---------------------------------------------------------------------------------------------
class TCollectionItem;
enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };
using TCollectionItemClass = TClass;

class TCollection : public TPersistent {
  QV_CLASS(TCollection, TPersistent)
  explicit TCollection(TClass ItemClass);
  ~TCollection() override;
  void BeforeDestruction() override;

  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int Index) const;
  TCollectionItem* GetItem(int Index) const { return Items(Index); }
  void SetItem(int Index, TCollectionItem* Value);
  TCollectionItem* FindItemID(int ID) const;
  TClass ItemClass() const { return FItemClass; }
  void Assign(TPersistent* Source) override;
  virtual void BeginUpdate() { ++FUpdateCount; }
  virtual void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  String GetNamePath() const override;
  const std::vector<TCollectionItem*>& ItemList() const { return FItems; }
  // The property name under which the owner publishes this collection (for GetNamePath).
  String PropName;

 protected:
  virtual void Update(TCollectionItem* Item) {}
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
  virtual void Added(TCollectionItem* Item) {}
  virtual void Deleting(TCollectionItem* Item) {}
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  TClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
};

// A collection with an owner (the component that publishes it).
class TOwnedCollection : public TCollection {
  QV_CLASS(TOwnedCollection, TCollection)
  TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

class TCollectionItem : public TPersistent {
  QV_CLASS(TCollectionItem, TPersistent)
  explicit TCollectionItem(TCollection* ACollection);
  ~TCollectionItem() override;
  void BeforeDestruction() override;

  TCollection* Collection() const { return FCollection; }
  virtual void SetCollection(TCollection* Value);
  int Index() const;
  virtual void SetIndex(int Value);
  int ID() const { return FID; }
  virtual String DisplayName() const { return ClassName(); }
  String GetNamePath() const override;
  TPersistent* GetOwner() const override { return FCollection; }

 protected:
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

// Horizontal alignment of text in a field or control.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
QV_ENUM(TAlignment, u"taLeftJustify", u"taRightJustify", u"taCenter")
inline constexpr auto taLeftJustify = TAlignment::taLeftJustify;
inline constexpr auto taRightJustify = TAlignment::taRightJustify;
inline constexpr auto taCenter = TAlignment::taCenter;

}  // namespace fmx
