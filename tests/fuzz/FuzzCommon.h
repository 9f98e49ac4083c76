// What the fuzz targets share: the input as text, and the platform's own exceptions taken as the
// expected answer to bad input (anything else, or a crash, is a fault).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/System.h"

namespace fuzz {

inline fmx::String Text(const uint8_t* Data, std::size_t Size) {
  return fmx::Utf8ToString(std::string_view(reinterpret_cast<const char*>(Data), Size));
}

// Runs F, accepting the platform's exceptions.
template <class F>
void Guarded(F&& Fn) {
  try {
    Fn();
  } catch (const fmx::Exception&) {
  }
}

}  // namespace fuzz
