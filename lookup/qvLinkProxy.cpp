/*
 * Each call of the proxy goes to the observer that the kept control's observer list holds under
 * the edit-link identifier, or under the edit-grid-link identifier for the grid proxy. Target
 * looks this up again on every call, so an observer that a binding attaches or removes later takes
 * effect without telling the proxy. While Target is null, procedures do nothing, questions answer
 * false and GetFormatLink answers null.
 */
#include "lookup/qvLinkProxy.h"

#include "platform/rtl/ClassReg.h"

using namespace fmx;

namespace qv {

QV_REGISTER_CLASS_NOPROPS(TqvEditLinkProxy)
QV_REGISTER_CLASS_NOPROPS(TqvEditGridLinkProxy)

TqvEditLinkProxy::TqvEditLinkProxy(TComponent* AControl) : FControl(AControl) {}

IPtr<IEditLinkObserver> TqvEditLinkProxy::Target() {
  TObservers* O = FControl->Observers();
  // IsObserving is checked first, so GetEditLink is reached only while an observer exists under
  // that identifier.
  if (!O->IsObserving(TObserverMapping::EditLinkID)) return nullptr;
  return TLinkObservers::GetEditLink(O);
}

IPtr<IEditLinkObserver> TqvEditGridLinkProxy::Target() {
  // Control() is used because FControl is private to the base class.
  TObservers* O = Control()->Observers();
  if (!O->IsObserving(TObserverMapping::EditGridLinkID)) return nullptr;
  IPtr<IEditGridLinkObserver> G = TLinkObservers::GetEditGridLink(O);
  // The grid observer is handed back as the base edit-link interface, so every forwarding method
  // of the base class serves the grid proxy unchanged.
  return IPtr<IEditLinkObserver>(G.Get());
}

void TqvEditLinkProxy::Removed() {
  if (auto T = Target()) T->Removed();
}
bool TqvEditLinkProxy::GetActive() {
  auto T = Target();
  // The && short-circuits, so with no target the answer is false and nothing is called.
  return T && T->GetActive();
}
void TqvEditLinkProxy::SetActive(bool Value) {
  if (auto T = Target()) T->SetActive(Value);
}
void TqvEditLinkProxy::Update() {
  if (auto T = Target()) T->Update();
}
bool TqvEditLinkProxy::Edit() {
  auto T = Target();
  return T && T->Edit();
}
void TqvEditLinkProxy::Reset() {
  if (auto T = Target()) T->Reset();
}
void TqvEditLinkProxy::Modified() {
  if (auto T = Target()) T->Modified();
}
bool TqvEditLinkProxy::IsModified() {
  auto T = Target();
  return T && T->IsModified();
}
bool TqvEditLinkProxy::IsValidChar(Char AKey) {
  auto T = Target();
  return T && T->IsValidChar(AKey);
}
bool TqvEditLinkProxy::IsRequired() {
  auto T = Target();
  return T && T->IsRequired();
}
bool TqvEditLinkProxy::GetIsReadOnly() {
  auto T = Target();
  return T && T->GetIsReadOnly();
}
void TqvEditLinkProxy::SetIsReadOnly(bool Value) {
  if (auto T = Target()) T->SetIsReadOnly(Value);
}
bool TqvEditLinkProxy::GetIsEditing() {
  auto T = Target();
  return T && T->GetIsEditing();
}
void TqvEditLinkProxy::BeginUpdate() {
  if (auto T = Target()) T->BeginUpdate();
}
void TqvEditLinkProxy::EndUpdate() {
  if (auto T = Target()) T->EndUpdate();
}
bool TqvEditLinkProxy::GetUpdating() {
  auto T = Target();
  return T && T->GetUpdating();
}
IPtr<IEditFormatLink> TqvEditLinkProxy::GetFormatLink() {
  auto T = Target();
  return T ? T->GetFormatLink() : nullptr;
}

namespace {
int GProxyUnitCount = 0;
}
QV_UNIT(
    Unit_qvLinkProxy, {}, [] { ++GProxyUnitCount; }, [] { --GProxyUnitCount; })

}  // namespace qv
