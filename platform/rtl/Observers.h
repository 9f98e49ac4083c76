// The observer protocol of the runtime library: a component keeps a registry of observers by
// identifier (TObservers); the binding framework attaches observers to it (edit link, edit-grid
// link, position link, control value) and the component reports its changes through the static
// helpers of TLinkObservers, which answer safely when nothing observes.
#pragma once

#include <map>

#include "platform/rtl/Classes.h"   // TAlignment
#include "platform/rtl/SysUtils.h"  // TVarRec

namespace fmx {

// Observer identifiers. Identifiers above MappedID are handed out by name.
class TObserverMapping {
 public:
  static constexpr int EditLinkID = 1;
  static constexpr int EditGridLinkID = 2;
  static constexpr int PositionLinkID = 3;
  static constexpr int ControlValueID = 4;
  static constexpr int IteratorLinkID = 5;
  static constexpr int MappedID = 100;
  // The identifier registered for Key (ignoring case), registering it on first use.
  static int GetObserverID(const String& Key);
};

class IObserver;
using TObserverToggleEvent = std::function<void(const IPtr<IObserver>& AObserver, bool Value)>;
using TObserverGetCurrentEvent = std::function<TVarRec()>;

class IObserver : public virtual IInterface {
 public:
  // Called when the observer is taken out of a registry.
  virtual void Removed() = 0;
  virtual bool GetActive() = 0;
  virtual void SetActive(bool Value) = 0;
  virtual TObserverToggleEvent GetOnObserverToggle() = 0;
  virtual void SetOnObserverToggle(const TObserverToggleEvent& Event) = 0;
};

// At most one single-cast observer per identifier; any number of multi-cast observers.
class ISingleCastObserver : public virtual IObserver {};
class IMultiCastObserver : public virtual IObserver {};

// Whether a change is written through at once (tracking) or only when the control is left.
class IObserverTrack : public virtual IInterface {
 public:
  virtual bool GetTrack() = 0;
};

// What a control may ask about the field behind its edit link.
class IEditFormatLink : public virtual IInterface {
 public:
  virtual String GetDisplayName() = 0;
  virtual int GetDisplayWidth() = 0;
  virtual bool GetReadOnly() = 0;
  virtual bool GetVisible() = 0;
  virtual bool GetCurrency() = 0;
  virtual String GetEditMask() = 0;
  virtual int GetMaxLength() = 0;
  virtual TAlignment GetAlignment() = 0;
};

// The link between an edit control and one bound value.
class IEditLinkObserver : public virtual ISingleCastObserver {
 public:
  virtual void Update() = 0;
  virtual bool Edit() = 0;
  virtual void Reset() = 0;
  virtual void Modified() = 0;
  virtual bool IsModified() = 0;
  virtual bool IsValidChar(Char AKey) = 0;
  virtual bool IsRequired() = 0;
  virtual bool GetIsReadOnly() = 0;
  virtual void SetIsReadOnly(bool Value) = 0;
  virtual bool GetIsEditing() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual bool GetUpdating() = 0;
  virtual IPtr<IEditFormatLink> GetFormatLink() = 0;
};

// The edit link of a grid: the binding asks the grid for its current position through the
// current-value event that the grid installs.
class IEditGridLinkObserver : public virtual IEditLinkObserver {
 public:
  virtual TVarRec GetCurrent() = 0;
  virtual TObserverGetCurrentEvent GetOnObserverCurrent() = 0;
  virtual void SetOnObserverCurrent(const TObserverGetCurrentEvent& Event) = 0;
};

// A control that is not edited in place but whose value the binding follows.
class IControlValueObserver : public virtual ISingleCastObserver {
 public:
  virtual void ValueModified() = 0;
  virtual void ValueUpdate() = 0;
};

// A control that moves the current record (a grid or navigator).
class IPositionLinkObserver : public virtual ISingleCastObserver {
 public:
  virtual void PosChanged() = 0;
  virtual void PosChanging() = 0;
};

// The observer registry of a component.
class TObservers {
 public:
  std::function<bool(int ID)> OnCanObserve;
  std::function<void(int ID, const IPtr<IObserver>& Observer)> OnObserverAdded;

  bool CanObserve(int ID) const { return OnCanObserve ? OnCanObserve(ID) : false; }
  // Raises EObserverException when the interface is no observer, when the component cannot be
  // observed under ID, or when a second single-cast observer is added under one ID.
  void AddObserver(int ID, const IPtr<IInterface>& AIntf);
  void AddObserver(std::initializer_list<int> IDs, const IPtr<IInterface>& AIntf);
  // Takes the observer out (it hears Removed); nothing when it is not there.
  void RemoveObserver(int ID, const IPtr<IInterface>& AIntf);
  void RemoveObserver(std::initializer_list<int> IDs, const IPtr<IInterface>& AIntf);
  bool IsObserving(int ID) const;
  bool TryIsObserving(int ID, IPtr<IInterface>& AIntf) const;
  // The single-cast observer under ID; raises EObserverException when there is none.
  IPtr<IInterface> GetSingleCastObserver(int ID) const;
  // Every multi-cast observer under ID; raises EObserverException when there is none.
  std::vector<IPtr<IInterface>> GetMultiCastObserver(int ID) const;

 private:
  std::map<int, std::vector<IPtr<IInterface>>> FObservers;
};

QV_EXCEPTION_CLASS(EObserverException, Exception);

namespace SysConst {
inline constexpr const char16_t* sObserverUnsupported = u"Observer is not supported";
inline constexpr const char16_t* sObserverMultipleSingleCast =
    u"Cannot have multiple single cast observers added to the observers collection";
inline constexpr const char16_t* sObserverNoInterface = u"The object does not implement the observer interface";
inline constexpr const char16_t* sObserverNoSinglecastFound =
    u"No single cast observer with ID %d was added to the observer collection";
inline constexpr const char16_t* sObserverNoMulticastFound =
    u"No multi cast observer with ID %d was added to the observer collection";
}  // namespace SysConst

// What controls call to report to their observers. Every helper takes the registry (null
// allowed) and does nothing, or gives the answer of an unbound control, when nothing observes
// under the identifier it uses: Edit and IsValidChar answer True (nothing stops the change),
// IsEditing, IsReadOnly, IsModified and IsRequired answer False, the lookups answer null.
class TLinkObservers {
 public:
  static IPtr<IEditLinkObserver> GetEditLink(TObservers* AObservers);
  static IPtr<IEditGridLinkObserver> GetEditGridLink(TObservers* AObservers);
  static IPtr<IControlValueObserver> GetControlValue(TObservers* AObservers);
  static IPtr<IPositionLinkObserver> GetPositionLink(TObservers* AObservers);

  static bool EditLinkEdit(TObservers* AObservers);
  static void EditLinkModified(TObservers* AObservers);
  static void EditLinkReset(TObservers* AObservers);
  static void EditLinkUpdate(TObservers* AObservers);
  static void EditLinkTrackUpdate(TObservers* AObservers);
  static bool EditLinkIsEditing(TObservers* AObservers);
  static bool EditLinkIsReadOnly(TObservers* AObservers);
  static void EditLinkSetIsReadOnly(TObservers* AObservers, bool AValue);
  static bool EditLinkIsModified(TObservers* AObservers);
  static bool EditLinkIsRequired(TObservers* AObservers);
  static bool EditLinkIsValidChar(TObservers* AObservers, Char AKey);

  static bool EditGridLinkEdit(TObservers* AObservers);
  static void EditGridLinkModified(TObservers* AObservers);
  static void EditGridLinkReset(TObservers* AObservers);
  static void EditGridLinkUpdate(TObservers* AObservers);
  static bool EditGridLinkIsEditing(TObservers* AObservers);
  static bool EditGridLinkIsReadOnly(TObservers* AObservers);
  static void EditGridLinkSetIsReadOnly(TObservers* AObservers, bool AValue);
  static bool EditGridLinkIsValidChar(TObservers* AObservers, Char AKey);

  static void ControlValueModified(TObservers* AObservers);
  static void ControlValueUpdate(TObservers* AObservers);
  static void ControlValueTrackUpdate(TObservers* AObservers);

  static void PositionLinkPosChanged(TObservers* AObservers);
  static void PositionLinkPosChanging(TObservers* AObservers);

  // A list control's selection changed: the edit link edits (or resets when it refuses),
  // records the change and tracks it; the control value records and tracks it.
  static void ListSelectionChanged(TObservers* AObservers);
  // Before a control changes its value by itself: False when an edit link refuses the edit.
  static bool AllowControlChange(TObservers* AObservers);
  // After a control changed its value: the edit link and the control value record the change
  // and track it.
  static void ControlChanged(TObservers* AObservers);
};

}  // namespace fmx
