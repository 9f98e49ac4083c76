// Platform services: unique identifiers and the wait dialog, which can hide itself at the
// application's next idle pass.
#include "manager/qvActivityDialog.h"
#include "manager/qvManager.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Owned.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvPlatformServices)

int32_t TqvPlatformServices::LastUniqueID = 0;
TqvActivityDialog* TqvPlatformServices::ActivityDialog = nullptr;
TIdleEvent TqvPlatformServices::OldApplicationIdleEvent;
String TqvPlatformServices::DefaultWaitDialogMessage;

namespace {
using TIdleProc = void (*)(TObject*, bool&);

bool IsAutoHideHandler(const TIdleEvent& E) {
  const TIdleProc* P = E.target<TIdleProc>();
  return P && *P == &TqvPlatformServices::ApplicationIdleEvent;
}

// Hides and frees the wait dialog, if there is one.
void DropActivityDialog() {
  TOwned<TqvActivityDialog> D;
  if (!D.Adopt(TqvPlatformServices::ActivityDialog)) return;
  TqvPlatformServices::ActivityDialog = nullptr;
  D->Hide();
}

// Puts the saved idle handler back when the auto-hide handler is in place, and forgets it, so
// that a handler saved once is never put back later over a newer one.
void RestoreIdleHandler() {
  if (Application && IsAutoHideHandler(Application->OnIdle))
    Application->OnIdle = TqvPlatformServices::OldApplicationIdleEvent;
  TqvPlatformServices::OldApplicationIdleEvent = nullptr;
}
}  // namespace

int32_t TqvPlatformServices::GenerateUniqueID() { return ++LastUniqueID; }

void TqvPlatformServices::ShowWaitDialog(bool AutoHide, const String& WaitMessage) {
  InitializeActivityDialog(AutoHide, WaitMessage);
}

void TqvPlatformServices::ShowWaitDialog(const String& WaitMessage) { InitializeActivityDialog(false, WaitMessage); }

void TqvPlatformServices::InitializeActivityDialog(bool AutoHide, const String& WaitMessage) {
  DropActivityDialog();
  ActivityDialog = Create<TqvActivityDialog>(nullptr);
  String Text = !WaitMessage.empty()                ? WaitMessage
                : !DefaultWaitDialogMessage.empty() ? DefaultWaitDialogMessage
                                                    : String(LoadingText);
  ActivityDialog->SetMessage(Text);
  ActivityDialog->Show();
  if (AutoHide) EnableAutoHideWaitDialog();
}

void TqvPlatformServices::HideWaitDialog() {
  if (!ActivityDialog) return;
  DropActivityDialog();
  RestoreIdleHandler();
}

void TqvPlatformServices::EnableAutoHideWaitDialog() {
  if (!ActivityDialog || !Application) return;
  // Armed a second time, the application's own handler stays the saved one.
  if (!IsAutoHideHandler(Application->OnIdle)) OldApplicationIdleEvent = Application->OnIdle;
  Application->OnIdle = &TqvPlatformServices::ApplicationIdleEvent;
}

void TqvPlatformServices::ApplicationIdleEvent(TObject* Sender, bool& Done) {
  if (!ActivityDialog) return;
  DropActivityDialog();
  RestoreIdleHandler();
}

bool TqvPlatformServices::AutoHideArmed() { return Application && IsAutoHideHandler(Application->OnIdle); }

void TqvPlatformServices::Finalize() {
  DefaultWaitDialogMessage.clear();
  TqvActivityDialog* D = ActivityDialog;
  ActivityDialog = nullptr;
  if (D) D->Free();
  RestoreIdleHandler();
}

}  // namespace qv
