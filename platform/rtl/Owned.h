// TOwned<T>: a sub-object that its holder creates with Create<T> and frees with Free(). Kept apart
// from the component references so that the object model's own classes can hold sub-objects too.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/rtl/Object.h"

namespace fmx {

// A sub-object that its holder owns: created through Create<T> (so AfterConstruction runs) and
// freed through Free() (so BeforeDestruction runs) when replaced, reset or when the holder goes.
// Types outside the object model are made with new and deleted. T may be incomplete where the
// holder is declared, as long as it is complete wherever the holder is created or destroyed.
template <class T>
class TOwned {
 public:
  TOwned() = default;
  TOwned(const TOwned&) = delete;
  TOwned& operator=(const TOwned&) = delete;
  ~TOwned() { Reset(); }

  template <class U = T, class... A>
  U* Create(A&&... Args) {
    Reset();
    U* P;
    if constexpr (std::is_base_of_v<TObject, U>) P = ::fmx::Create<U>(std::forward<A>(Args)...);
    else P = new U(std::forward<A>(Args)...);
    FPtr = P;
    return P;
  }
  // Takes an object made elsewhere (by a virtual factory, say) as its own: frees what it held
  // before and frees this one in its turn.
  T* Adopt(T* P) {
    if (P != FPtr) {
      Reset();
      FPtr = P;
    }
    return P;
  }
  // Frees the object (if any) and holds nothing.
  void Reset() {
    T* Old = FPtr;
    FPtr = nullptr;
    if (!Old) return;
    if constexpr (std::is_base_of_v<TObject, T>) static_cast<TObject*>(Old)->Free();
    else delete Old;
  }
  T* Get() const { return FPtr; }
  operator T*() const { return FPtr; }
  T* operator->() const { return FPtr; }
  T& operator*() const { return *FPtr; }

 private:
  T* FPtr = nullptr;
};

}  // namespace fmx
