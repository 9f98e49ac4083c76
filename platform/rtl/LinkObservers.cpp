// The static helpers through which controls talk to their observers.
#include "platform/rtl/Observers.h"

namespace fmx {

namespace {

// A null observer list or no observer under ID gives null. Otherwise the result is whatever
// Supports fills in for interface I, so every caller tests it before use.
template <class I>
IPtr<I> Find(TObservers* AObservers, int ID) {
  IPtr<IInterface> Intf;
  if (!AObservers || !AObservers->TryIsObserving(ID, Intf)) return nullptr;
  IPtr<I> R;
  Supports(Intf.Get(), R);
  return R;
}

// Tracking needs both IObserverTrack support and GetTrack true; only then does a change push
// Update at once.
template <class I>
bool Tracks(const IPtr<I>& Observer) {
  IPtr<IObserverTrack> Track;
  return Supports(Observer.Get(), Track) && Track->GetTrack();
}

}  // namespace

IPtr<IEditLinkObserver> TLinkObservers::GetEditLink(TObservers* AObservers) {
  return Find<IEditLinkObserver>(AObservers, TObserverMapping::EditLinkID);
}

IPtr<IEditGridLinkObserver> TLinkObservers::GetEditGridLink(TObservers* AObservers) {
  return Find<IEditGridLinkObserver>(AObservers, TObserverMapping::EditGridLinkID);
}

IPtr<IControlValueObserver> TLinkObservers::GetControlValue(TObservers* AObservers) {
  return Find<IControlValueObserver>(AObservers, TObserverMapping::ControlValueID);
}

IPtr<IPositionLinkObserver> TLinkObservers::GetPositionLink(TObservers* AObservers) {
  return Find<IPositionLinkObserver>(AObservers, TObserverMapping::PositionLinkID);
}

// --- edit link -----------------------------------------------------------------------------------
bool TLinkObservers::EditLinkEdit(TObservers* AObservers) {
  auto L = GetEditLink(AObservers);
  // No edit link means editing is allowed, so controls without a link are never blocked.
  return L ? L->Edit() : true;
}

void TLinkObservers::EditLinkModified(TObservers* AObservers) {
  if (auto L = GetEditLink(AObservers)) L->Modified();
}

void TLinkObservers::EditLinkReset(TObservers* AObservers) {
  if (auto L = GetEditLink(AObservers)) L->Reset();
}

void TLinkObservers::EditLinkUpdate(TObservers* AObservers) {
  if (auto L = GetEditLink(AObservers)) L->Update();
}

void TLinkObservers::EditLinkTrackUpdate(TObservers* AObservers) {
  auto L = GetEditLink(AObservers);
  // Without tracking the update is left for a later EditLinkUpdate call.
  if (L && Tracks(L)) L->Update();
}

bool TLinkObservers::EditLinkIsEditing(TObservers* AObservers) {
  auto L = GetEditLink(AObservers);
  // Without a link the state queries answer false.
  return L && L->GetIsEditing();
}

bool TLinkObservers::EditLinkIsReadOnly(TObservers* AObservers) {
  auto L = GetEditLink(AObservers);
  return L && L->GetIsReadOnly();
}

void TLinkObservers::EditLinkSetIsReadOnly(TObservers* AObservers, bool AValue) {
  if (auto L = GetEditLink(AObservers)) L->SetIsReadOnly(AValue);
}

bool TLinkObservers::EditLinkIsModified(TObservers* AObservers) {
  auto L = GetEditLink(AObservers);
  return L && L->IsModified();
}

bool TLinkObservers::EditLinkIsRequired(TObservers* AObservers) {
  auto L = GetEditLink(AObservers);
  return L && L->IsRequired();
}

bool TLinkObservers::EditLinkIsValidChar(TObservers* AObservers, Char AKey) {
  auto L = GetEditLink(AObservers);
  // Without a link every key is accepted.
  return L ? L->IsValidChar(AKey) : true;
}

// --- edit-grid link ------------------------------------------------------------------------------
bool TLinkObservers::EditGridLinkEdit(TObservers* AObservers) {
  auto L = GetEditGridLink(AObservers);
  // The grid link follows the same defaults as the edit link: allowed when absent.
  return L ? L->Edit() : true;
}

void TLinkObservers::EditGridLinkModified(TObservers* AObservers) {
  if (auto L = GetEditGridLink(AObservers)) L->Modified();
}

void TLinkObservers::EditGridLinkReset(TObservers* AObservers) {
  if (auto L = GetEditGridLink(AObservers)) L->Reset();
}

void TLinkObservers::EditGridLinkUpdate(TObservers* AObservers) {
  if (auto L = GetEditGridLink(AObservers)) L->Update();
}

bool TLinkObservers::EditGridLinkIsEditing(TObservers* AObservers) {
  auto L = GetEditGridLink(AObservers);
  return L && L->GetIsEditing();
}

bool TLinkObservers::EditGridLinkIsReadOnly(TObservers* AObservers) {
  auto L = GetEditGridLink(AObservers);
  return L && L->GetIsReadOnly();
}

void TLinkObservers::EditGridLinkSetIsReadOnly(TObservers* AObservers, bool AValue) {
  if (auto L = GetEditGridLink(AObservers)) L->SetIsReadOnly(AValue);
}

bool TLinkObservers::EditGridLinkIsValidChar(TObservers* AObservers, Char AKey) {
  auto L = GetEditGridLink(AObservers);
  return L ? L->IsValidChar(AKey) : true;
}

// --- control value, position -----------------------------------------------------------------------
void TLinkObservers::ControlValueModified(TObservers* AObservers) {
  if (auto V = GetControlValue(AObservers)) V->ValueModified();
}

void TLinkObservers::ControlValueUpdate(TObservers* AObservers) {
  if (auto V = GetControlValue(AObservers)) V->ValueUpdate();
}

void TLinkObservers::ControlValueTrackUpdate(TObservers* AObservers) {
  auto V = GetControlValue(AObservers);
  // Pushes the value only when the observer tracks, mirroring EditLinkTrackUpdate.
  if (V && Tracks(V)) V->ValueUpdate();
}

void TLinkObservers::PositionLinkPosChanged(TObservers* AObservers) {
  if (auto P = GetPositionLink(AObservers)) P->PosChanged();
}

void TLinkObservers::PositionLinkPosChanging(TObservers* AObservers) {
  if (auto P = GetPositionLink(AObservers)) P->PosChanging();
}

// --- composite steps -------------------------------------------------------------------------------
void TLinkObservers::ListSelectionChanged(TObservers* AObservers) {
  // When the link refuses Edit, Reset brings the control back and Modified and Update are skipped.
  // The control-value observer below is notified either way.
  if (auto L = GetEditLink(AObservers)) {
    if (L->Edit()) {
      L->Modified();
      if (Tracks(L)) L->Update();
    } else {
      L->Reset();
    }
  }
  if (auto V = GetControlValue(AObservers)) {
    V->ValueModified();
    if (Tracks(V)) V->ValueUpdate();
  }
}

// Meant to be asked before a control applies a change. It returns true with no link or when Edit
// succeeds; on refusal it calls Reset and returns false, so the caller should drop the change.
bool TLinkObservers::AllowControlChange(TObservers* AObservers) {
  auto L = GetEditLink(AObservers);
  if (!L) return true;
  if (L->Edit()) return true;
  L->Reset();
  return false;
}

void TLinkObservers::ControlChanged(TObservers* AObservers) {
  // Does not call Edit, so it relies on AllowControlChange having succeeded first; the edit link
  // is notified before the control-value observer.
  if (auto L = GetEditLink(AObservers)) {
    L->Modified();
    if (Tracks(L)) L->Update();
  }
  if (auto V = GetControlValue(AObservers)) {
    V->ValueModified();
    if (Tracks(V)) V->ValueUpdate();
  }
}

}  // namespace fmx
