#include "rtl/Observers.h"

#include <algorithm>

namespace fmx {

void TObservers::AddObserver(int ID, const IPtr<IInterface>& Observer) {
  if (!CanObserve(ID)) throw EObserverException(u"Object does not support observers");
  FObservers[ID].push_back(Observer);
  if (OnObserverAdded) OnObserverAdded(ID, Observer);
}

void TObservers::AddObserver(std::initializer_list<int> IDs, const IPtr<IInterface>& Observer) {
  for (int ID : IDs) AddObserver(ID, Observer);
}

void TObservers::RemoveObserver(int ID, const IPtr<IInterface>& Observer) {
  auto It = FObservers.find(ID);
  if (It == FObservers.end()) return;
  auto& L = It->second;
  auto P = std::find(L.begin(), L.end(), Observer);
  if (P != L.end()) L.erase(P);
  if (L.empty()) FObservers.erase(It);
}

bool TObservers::IsObserving(int ID) const {
  auto It = FObservers.find(ID);
  return It != FObservers.end() && !It->second.empty();
}

bool TObservers::TryIsObserving(int ID, IPtr<IInterface>& Observer) const {
  auto It = FObservers.find(ID);
  if (It == FObservers.end() || It->second.empty()) return false;
  Observer = It->second.front();
  return true;
}

IPtr<IInterface> TObservers::GetSingleCastObserver(int ID) const {
  IPtr<IInterface> R;
  TryIsObserving(ID, R);
  return R;
}

std::vector<IPtr<IInterface>> TObservers::GetMultiCastObserver(int ID) const {
  auto It = FObservers.find(ID);
  return It == FObservers.end() ? std::vector<IPtr<IInterface>>() : It->second;
}

}  // namespace fmx
