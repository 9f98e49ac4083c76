// The clipboard as a platform service: text in and out. Where no service is registered, the
// process-wide clipboard that the edits cut to and paste from stands in.
#pragma once

#include "platform/ui/Platform.h"

namespace fmx {

class IFMXClipboardService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{CCAA3B1F-7E2E-4F1B-9A4C-0F5D2A6B8E31}";
  virtual String GetClipboard() = 0;
  virtual void SetClipboard(const String& Value) = 0;
};

// Puts Text on the clipboard: the registered service's, else the process-wide one.
void ClipboardSetText(const String& Text);
// The clipboard's text, from the same place.
String ClipboardGetText();

}  // namespace fmx
