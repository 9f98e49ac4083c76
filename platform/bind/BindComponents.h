// Bind scopes and bind components: what a bind source offers its links (member values of the
// current record, editing, navigation, record enumeration, state notifications), the bindings
// list that holds a form's bind components, and the contained bind component that every link
// derives from.
#pragma once

#include "platform/bind/BindConverters.h"
#include "platform/rtl/Classes.h"

namespace fmx {

class TBaseBindScopeComponent;
class TBaseLinkingBindSource;
class TCustomBindingsList;

// --- scope interfaces --------------------------------------------------------------------------------
class IScopeActive : public virtual IInterface {
 public:
  virtual bool GetActive() = 0;
};

// Moving the current record.
class IScopeNavigator : public virtual IInterface {
 public:
  virtual void First() = 0;
  virtual void Last() = 0;
  virtual void Next() = 0;
  virtual void Prior() = 0;
  virtual bool GetBOF() = 0;
  virtual bool GetEOF() = 0;
  // Whether there is a current record.
  virtual bool GetSelected() = 0;
};

// Changing records.
class IScopeEditor : public virtual IInterface {
 public:
  virtual void Insert() = 0;
  virtual void Delete() = 0;
  virtual void Cancel() = 0;
  virtual void Post() = 0;
  virtual void Edit() = 0;
  virtual void Refresh() = 0;
  virtual bool IsEditing() = 0;
  virtual bool GetCanModify() = 0;
  virtual bool GetModified() = 0;
};

// Walking the records of a scope without moving its current record.
class IScopeRecordEnumerator : public virtual IInterface {
 public:
  virtual void First() = 0;
  virtual bool MoveNext() = 0;  // onto the first record after First, then onward
  virtual int GetRecordCount() = 0;
  virtual TValue GetMemberValue(const String& AMemberName) = 0;
  virtual String GetMemberText(const String& AMemberName) = 0;  // the display text
};

class IScopeRecordEnumerable : public virtual IInterface {
 public:
  // BufferCount -1: every record; otherwise at most that many from the first.
  virtual IPtr<IScopeRecordEnumerator> GetEnumerator(const String& AMemberName, int ABufferCount) = 0;
};

using TNotifyDistanceEvent = std::function<void(TObject* Sender, int Distance)>;

// The state of a scope and subscriptions to its changes. Each Add gives a token for Remove.
class IScopeState : public virtual IInterface {
 public:
  virtual bool GetActive() = 0;
  virtual bool GetCanModify() = 0;
  virtual bool GetEditing() = 0;
  virtual int AddActiveChanged(const TNotifyEvent& Notify) = 0;
  virtual void RemoveActiveChanged(int Token) = 0;
  virtual int AddEditingChanged(const TNotifyEvent& Notify) = 0;
  virtual void RemoveEditingChanged(int Token) = 0;
  virtual int AddDataSetChanged(const TNotifyEvent& Notify) = 0;
  virtual void RemoveDataSetChanged(int Token) = 0;
  virtual int AddDataSetScrolled(const TNotifyDistanceEvent& Notify) = 0;
  virtual void RemoveDataSetScrolled(int Token) = 0;
};

class IScopeMemberNames : public virtual IInterface {
 public:
  virtual std::vector<String> GetMemberNames() = 0;
};

// What a link hears of its scope (a bind source, an adapter). Plain callbacks, not counted.
class TBindScopeClient {
 public:
  virtual void ScopeActiveChanged() {}
  // Values of the current record changed: Member names one, empty means the whole record
  // (another record became current, the data was reloaded, an edit was posted or cancelled).
  virtual void ScopeDataChanged(const String& Member) {}
  virtual void ScopeScrolled(int Distance) {}
  virtual void ScopeEditingChanged() {}
  // Pending values are to be written now (the scope is about to post).
  virtual void ScopeUpdateRecord() {}

 protected:
  ~TBindScopeClient() = default;
};

// A list of clients that tolerates clients leaving while it broadcasts.
class TBindScopeClients {
 public:
  void Add(TBindScopeClient* C);
  void Remove(TBindScopeClient* C);
  bool Contains(TBindScopeClient* C) const;
  bool Empty() const { return FList.empty(); }
  void ActiveChanged();
  void DataChanged(const String& Member);
  void Scrolled(int Distance);
  void EditingChanged();
  void UpdateRecord();

 private:
  template <class F>
  void Each(F&& Fn);
  std::vector<TBindScopeClient*> FList;
};

// What a scope tells about one of its members.
struct TBindMemberInfo {
  String Name;
  TScopeMemberType MemberType = TScopeMemberType::mtUnknown;
  bool ReadOnly = false;
  bool Required = false;
  bool Visible = true;
  bool Currency = false;
  String DisplayName;
  int DisplayWidth = 0;
  String EditMask;
  int MaxLength = 0;
  TAlignment Alignment = TAlignment::taLeftJustify;
};

// --- scope components ----------------------------------------------------------------------------------
// The base of every bind scope: it keeps its clients and subscribers and tells them of changes.
class TBaseBindScopeComponent : public TComponent {
  QV_CLASS(TBaseBindScopeComponent, TComponent)
  explicit TBaseBindScopeComponent(TComponent* AOwner) : TComponent(AOwner) {}

  void AddClient(TBindScopeClient* Client) { FClients.Add(Client); }
  void RemoveClient(TBindScopeClient* Client) { FClients.Remove(Client); }
  bool HasClient(TBindScopeClient* Client) const { return FClients.Contains(Client); }

  int AddActiveChanged(const TNotifyEvent& Notify);
  void RemoveActiveChanged(int Token);
  int AddEditingChanged(const TNotifyEvent& Notify);
  void RemoveEditingChanged(int Token);
  int AddDataSetChanged(const TNotifyEvent& Notify);
  void RemoveDataSetChanged(int Token);
  int AddDataSetScrolled(const TNotifyDistanceEvent& Notify);
  void RemoveDataSetScrolled(int Token);

 protected:
  // Broadcasts to the clients, then to the subscribers (with this scope as the sender).
  void NotifyActiveChanged();
  void NotifyDataChanged(const String& Member);
  void NotifyScrolled(int Distance);
  void NotifyEditingChanged();
  void NotifyUpdateRecord();

 private:
  template <class E>
  struct TSubscribers {
    std::vector<std::pair<int, E>> List;
  };
  TBindScopeClients FClients;
  TSubscribers<TNotifyEvent> FActiveChanged, FEditingChanged, FDataSetChanged;
  TSubscribers<TNotifyDistanceEvent> FDataSetScrolled;
  int FNextToken = 1;
};

// A bind source that links bind to: members of its current record by name.
class TBaseLinkingBindSource : public TBaseBindScopeComponent,
                               public virtual IScopeActive,
                               public virtual IScopeState,
                               public virtual IScopeMemberNames {
  QV_CLASS(TBaseLinkingBindSource, TBaseBindScopeComponent)
  explicit TBaseLinkingBindSource(TComponent* AOwner) : TBaseBindScopeComponent(AOwner) {}

  // IScopeState (the subscriptions come from the base).
  bool GetActive() override { return false; }
  bool GetCanModify() override { return false; }
  bool GetEditing() override { return false; }
  int AddActiveChanged(const TNotifyEvent& N) override { return TBaseBindScopeComponent::AddActiveChanged(N); }
  void RemoveActiveChanged(int T) override { TBaseBindScopeComponent::RemoveActiveChanged(T); }
  int AddEditingChanged(const TNotifyEvent& N) override { return TBaseBindScopeComponent::AddEditingChanged(N); }
  void RemoveEditingChanged(int T) override { TBaseBindScopeComponent::RemoveEditingChanged(T); }
  int AddDataSetChanged(const TNotifyEvent& N) override { return TBaseBindScopeComponent::AddDataSetChanged(N); }
  void RemoveDataSetChanged(int T) override { TBaseBindScopeComponent::RemoveDataSetChanged(T); }
  int AddDataSetScrolled(const TNotifyDistanceEvent& N) override {
    return TBaseBindScopeComponent::AddDataSetScrolled(N);
  }
  void RemoveDataSetScrolled(int T) override { TBaseBindScopeComponent::RemoveDataSetScrolled(T); }
  std::vector<String> GetMemberNames() override { return {}; }

  // Members of the current record, for links. FindMember answers False for an unknown name.
  virtual bool FindMember(const String& AMemberName, TBindMemberInfo& Info) { return false; }
  // The typed value (empty for a null value or when there is no current record).
  virtual TValue GetMemberValue(const String& AMemberName);
  // The text: Display True for showing (display formats), False for editing.
  virtual String GetMemberText(const String& AMemberName, bool Display);
  // Writes a value of any type; the scope converts it to the member's type. Raises when the
  // member is unknown or read-only, when the scope is not editing, or when the value does not
  // convert.
  virtual void SetMemberValue(const String& AMemberName, const TValue& Value);
  // Whether a typed character is acceptable for the member (digits for numbers, ...).
  virtual bool IsValidMemberChar(const String& AMemberName, Char AKey);
  // Whether there is a current record whose members can be read.
  virtual bool HasCurrentRecord() { return GetActive(); }
  // Whether a link may start an edit by itself when the user changes a control.
  virtual bool CanAutoEdit() { return true; }
  // Raises EBindCompError "Field '%s' not found" for an unknown member.
  TBindMemberInfo MemberInfo(const String& AMemberName);
};

// --- bind components -----------------------------------------------------------------------------------
// A bind component that lives in a bindings list (its parent in form files); it names the
// control it binds.
class TContainedBindComponent : public TComponent {
  QV_CLASS(TContainedBindComponent, TComponent)
  explicit TContainedBindComponent(TComponent* AOwner) : TComponent(AOwner) {}
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TCustomBindingsList* BindingsList() const { return FBindingsList; }
  void SetBindingsList(TCustomBindingsList* Value);
  String Category() const { return FCategory; }
  void SetCategory(const String& Value) { FCategory = Value; }
  int Index() const;
  void SetIndex(int Value);

  virtual TComponent* GetControlComponent() const { return nullptr; }
  virtual void SetControlComponent(TComponent* Value) {}
  TComponent* ControlComponent() const { return GetControlComponent(); }
  virtual TComponent* GetSourceComponent() const { return nullptr; }

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

 private:
  friend class TCustomBindingsList;
  TCustomBindingsList* FBindingsList = nullptr;
  String FCategory;
};

// The bind components of a form. The list does not own them (the form does) but they are
// written inside it in form files.
class TCustomBindingsList : public TComponent {
  QV_CLASS(TCustomBindingsList, TComponent)
  explicit TCustomBindingsList(TComponent* AOwner) : TComponent(AOwner) {}
  void BeforeDestruction() override;

  int BindCompCount() const { return static_cast<int>(FBindComps.size()); }
  TContainedBindComponent* BindComps(int Index) const;
  const std::vector<TContainedBindComponent*>& BindCompList() const { return FBindComps; }
  int IndexOf(const TContainedBindComponent* Comp) const;
  void AddBindComp(TContainedBindComponent* Comp);
  void RemoveBindComp(TContainedBindComponent* Comp);
  // The first bind component whose control component is AControl, or null.
  TContainedBindComponent* FindBindComp(const TComponent* AControl) const;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TContainedBindComponent;
  std::vector<TContainedBindComponent*> FBindComps;
};

class TBindingsList : public TCustomBindingsList {
  QV_CLASS(TBindingsList, TCustomBindingsList)
  explicit TBindingsList(TComponent* AOwner) : TCustomBindingsList(AOwner) {}
};

// A bind component that acts through inner machinery; links derive from it. Active is the
// state of that machinery.
class TBindComponentDelegate : public TContainedBindComponent {
  QV_CLASS(TBindComponentDelegate, TContainedBindComponent)
  explicit TBindComponentDelegate(TComponent* AOwner) : TContainedBindComponent(AOwner) {}
  virtual bool GetActive() const { return false; }
  virtual void SetActive(bool Value) {}
  bool Active() const { return GetActive(); }
};

}  // namespace fmx
