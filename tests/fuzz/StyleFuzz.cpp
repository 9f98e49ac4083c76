// Styles: any text loaded into a style book either loads or raises the platform's error.
#include "FuzzCommon.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UIUnits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Ready = (fmx::InitializeUnit(fmx::Unit_UI()), true);
  (void)Ready;
  auto* Book = fmx::Create<fmx::TStyleBook>(nullptr);
  fuzz::Guarded([&] { Book->LoadFromText(fuzz::Text(Data, Size)); });
  Book->Free();
  return 0;
}
