/*
 * Routes clipboard text through the registered IFMXClipboardService when one exists, otherwise
 * through TEditClipboard's get and set callbacks. The service is looked up anew on every call.
 */
#include "platform/ui/Clipboard.h"

#include "platform/ui/EditModel.h"

namespace fmx {

void ClipboardSetText(const String& Text) {
  if (IPtr<IFMXClipboardService> S = TPlatformServices::Current().GetService<IFMXClipboardService>()) {
    S->SetClipboard(Text);
    return;
  }
  // With neither a service nor a setter callback, the text is silently dropped.
  if (TEditClipboard::SetText()) TEditClipboard::SetText()(Text);
}

String ClipboardGetText() {
  if (IPtr<IFMXClipboardService> S = TPlatformServices::Current().GetService<IFMXClipboardService>())
    return S->GetClipboard();
  // Returns an empty string when no service and no getter callback are set.
  return TEditClipboard::GetText() ? TEditClipboard::GetText()() : String();
}

}  // namespace fmx
