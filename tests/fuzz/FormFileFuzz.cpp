// Form files: any text read as a form (the UI classes registered) either gives a tree that can
// be written, read again and freed, or raises the platform's error.
#include "FuzzCommon.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/UIUnits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Ready = (fmx::InitializeUnit(fmx::Unit_UI()), true);
  (void)Ready;
  fuzz::Guarded([&] {
    fmx::TComponent* C = fmx::ReadComponentFromText(fuzz::Text(Data, Size));
    fmx::String W;
    try {
      W = fmx::WriteComponentToText(C);
    } catch (...) {
      C->Free();
      throw;
    }
    C->Free();
    fmx::ReadComponentFromText(W)->Free();  // what was written reads back
  });
  return 0;
}
