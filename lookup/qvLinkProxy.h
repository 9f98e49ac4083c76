// Edit link proxies: small reference-counted objects that a control keeps as its own edit link.
// Every call goes on to the edit-link observer (or, for the grid proxy, the edit-grid-link
// observer) that a binding attached to the kept object, looked up anew on each call; while
// nothing observes under that identifier a procedure does nothing and a question answers False.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/Units.h"

namespace qv {

class TqvEditLinkProxy : public fmx::TInterfacedObject,
                         public virtual fmx::IObserverTrack,
                         public virtual fmx::IEditLinkObserver {
  QV_CLASS(TqvEditLinkProxy, fmx::TInterfacedObject)
  // AControl must not be nil; it is kept, not owned.
  explicit TqvEditLinkProxy(fmx::TComponent* AControl);

  // IObserverTrack
  bool GetTrack() override { return true; }
  // IObserver
  void Removed() override;
  bool GetActive() override;
  void SetActive(bool Value) override;
  fmx::TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const fmx::TObserverToggleEvent&) override {}
  // IEditLinkObserver
  void Update() override;
  bool Edit() override;
  void Reset() override;
  void Modified() override;
  bool IsModified() override;
  bool IsValidChar(fmx::Char AKey) override;
  bool IsRequired() override;
  bool GetIsReadOnly() override;
  void SetIsReadOnly(bool Value) override;
  bool GetIsEditing() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  bool GetUpdating() override;
  fmx::IPtr<fmx::IEditFormatLink> GetFormatLink() override;

  fmx::TComponent* Control() const { return FControl; }
  bool FTrack = false;  // set by the owner; the proxy never reads it

 protected:
  // The observer calls go to, or null while the kept object is not observed.
  virtual fmx::IPtr<fmx::IEditLinkObserver> Target();

 private:
  fmx::TComponent* FControl;
};

// The same for a grid's edit-grid-link observer (identifier 2).
class TqvEditGridLinkProxy : public TqvEditLinkProxy {
  QV_CLASS(TqvEditGridLinkProxy, TqvEditLinkProxy)
  explicit TqvEditGridLinkProxy(fmx::TComponent* AGrid) : TqvEditLinkProxy(AGrid) {}
  fmx::TComponent* Grid() const { return Control(); }

 protected:
  fmx::IPtr<fmx::IEditLinkObserver> Target() override;
};

fmx::TUnit& Unit_qvLinkProxy();

}  // namespace qv
