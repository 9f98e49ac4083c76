/*
 * Keeps, per observer identifier, the interfaces observing a component, and enforces the
 * single-cast and multi-cast rules when adding. AddObserver checks the interface, asks
 * OnCanObserve, appends, then reports through OnObserverAdded. RemoveObserver drops the entry and
 * calls Removed on it. Lookups return the first single-cast observer or every multi-cast one, and
 * raise EObserverException when none match. GetObserverID hands out identifiers above MappedID by
 * name.
 */
#include "platform/rtl/Observers.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace fmx {

int TObserverMapping::GetObserverID(const String& Key) {
  // Shared by every caller in the process and never cleared.
  static std::vector<String> Keys;
  String Upper = UpperCase(Key);
  auto It = std::find(Keys.begin(), Keys.end(), Upper);
  if (It == Keys.end()) {
    Keys.push_back(Upper);
    It = Keys.end() - 1;
  }
  // Identifiers follow the order of first use: the first key gets 101, the next 102, and "edit"
  // and "EDIT" share one.
  return MappedID + 1 + static_cast<int>(It - Keys.begin());
}

void TObservers::AddObserver(int ID, const IPtr<IInterface>& AIntf) {
  IPtr<IObserver> Observer;
  // The interface check runs before CanObserve, so a non-observer is refused even under a
  // supported ID.
  if (!Supports(AIntf.Get(), Observer)) throw EObserverException(SysConst::sObserverNoInterface);
  if (!CanObserve(ID)) throw EObserverException(SysConst::sObserverUnsupported);
  bool Single = Supports<ISingleCastObserver>(AIntf.Get());
  if (!Single && !Supports<IMultiCastObserver>(AIntf.Get())) throw EObserverException(SysConst::sObserverUnsupported);
  auto& L = FObservers[ID];
  // Adding the same interface twice under one ID returns quietly and does not call OnObserverAdded
  // again.
  if (std::find(L.begin(), L.end(), AIntf) != L.end()) return;
  if (Single) {
    // An interface that is both single-cast and multi-cast counts as single-cast, and it blocks a
    // second single-cast observer.
    for (const auto& O : L)
      if (Supports<ISingleCastObserver>(O.Get())) throw EObserverException(SysConst::sObserverMultipleSingleCast);
  }
  L.push_back(AIntf);
  if (OnObserverAdded) OnObserverAdded(ID, Observer);
}

void TObservers::AddObserver(std::initializer_list<int> IDs, const IPtr<IInterface>& AIntf) {
  for (int ID : IDs) AddObserver(ID, AIntf);
}

void TObservers::RemoveObserver(int ID, const IPtr<IInterface>& AIntf) {
  auto It = FObservers.find(ID);
  if (It == FObservers.end()) return;
  auto& L = It->second;
  auto P = std::find(L.begin(), L.end(), AIntf);
  if (P == L.end()) return;
  // Erasing drops the list's reference. Without Keep, the count could reach zero and free the
  // observer before Removed runs.
  IPtr<IInterface> Keep = *P;  // alive until Removed has run
  L.erase(P);
  // Empty lists are erased, so a removed ID no longer appears in FObservers.
  if (L.empty()) FObservers.erase(It);
  IPtr<IObserver> Observer;
  if (Supports(Keep.Get(), Observer)) Observer->Removed();
}

void TObservers::RemoveObserver(std::initializer_list<int> IDs, const IPtr<IInterface>& AIntf) {
  for (int ID : IDs) RemoveObserver(ID, AIntf);
}

bool TObservers::IsObserving(int ID) const {
  auto It = FObservers.find(ID);
  return It != FObservers.end() && !It->second.empty();
}

bool TObservers::TryIsObserving(int ID, IPtr<IInterface>& AIntf) const {
  auto It = FObservers.find(ID);
  if (It == FObservers.end() || It->second.empty()) return false;
  // Gives the observer added first.
  AIntf = It->second.front();
  return true;
}

IPtr<IInterface> TObservers::GetSingleCastObserver(int ID) const {
  auto It = FObservers.find(ID);
  if (It != FObservers.end())
    for (const auto& O : It->second)
      if (Supports<ISingleCastObserver>(O.Get())) return O;
  // Reached when the ID is absent or none of its observers is single-cast.
  throw EObserverException(FmtS(SysConst::sObserverNoSinglecastFound, {IntToStr(ID)}));
}

std::vector<IPtr<IInterface>> TObservers::GetMultiCastObserver(int ID) const {
  std::vector<IPtr<IInterface>> R;
  auto It = FObservers.find(ID);
  if (It != FObservers.end())
    for (const auto& O : It->second)
      if (Supports<IMultiCastObserver>(O.Get())) R.push_back(O);
  if (R.empty()) throw EObserverException(FmtS(SysConst::sObserverNoMulticastFound, {IntToStr(ID)}));
  return R;
}

}  // namespace fmx
