// The observer registry of a component: the binding framework attaches observers to a
// component by identifier; the component answers whether it can be observed.
#pragma once

#include <map>

#include "rtl/Object.h"

namespace fmx {

class TObservers {
 public:
  std::function<bool(int ID)> OnCanObserve;
  std::function<void(int ID, const IPtr<IInterface>& Observer)> OnObserverAdded;

  bool CanObserve(int ID) const { return OnCanObserve ? OnCanObserve(ID) : false; }
  // Raises EObserverException when the component cannot be observed under ID.
  void AddObserver(int ID, const IPtr<IInterface>& Observer);
  void AddObserver(std::initializer_list<int> IDs, const IPtr<IInterface>& Observer);
  void RemoveObserver(int ID, const IPtr<IInterface>& Observer);
  bool IsObserving(int ID) const;
  bool TryIsObserving(int ID, IPtr<IInterface>& Observer) const;
  IPtr<IInterface> GetSingleCastObserver(int ID) const;
  std::vector<IPtr<IInterface>> GetMultiCastObserver(int ID) const;

 private:
  std::map<int, std::vector<IPtr<IInterface>>> FObservers;
};

QV_EXCEPTION_CLASS(EObserverException, Exception);

}  // namespace fmx
