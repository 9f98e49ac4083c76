// The manager's form services: closing a form on a touch device, switching a form's style book,
// and opening a form behind the wait dialog.
#include "manager/qvManager.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Styles.h"

namespace qv {

using namespace fmx;

bool TqvManager::HandleCloseForm(TCustomForm* Form, bool ForceClose, bool FreeForm) {
  if (!Form) return true;
  IPtr<IFMXVirtualKeyboardService> Keyboard = TPlatformServices::Current().GetService<IFMXVirtualKeyboardService>();
  if (Keyboard && Keyboard->GetVirtualKeyboardState().Contains(TVirtualKeyboardState::Visible)) {
    Keyboard->HideVirtualKeyboard();
    if (!ForceClose) {
      // A close request while the keyboard is up only puts the keyboard away.
      Form->SetFocused(nullptr);
      return true;
    }
  }
  if (FreeForm) {
    if (IControl* Focused = Form->Focused(); Focused && Focused->GetObject()) {
      ICaret* Caret = nullptr;
      if (Supports(Focused->GetObject(), Caret)) Caret->HideCaret();
      Form->SetFocused(nullptr);
    }
  }
  Form->Close();
  if (FreeForm) Form->Release();
  return true;
}

namespace {
// Parent before children: styled controls look their style up again at next use; a form gets
// its style-changed notification (controls already styled take the new book's style at once,
// and the form repaints).
void RestyleTree(TFmxObject* Obj) {
  if (auto* S = dynamic_cast<TStyledControl*>(Obj)) S->NeedStyleLookup();
  else if (auto* F = dynamic_cast<TCommonCustomForm*>(Obj)) F->UpdateStyleBook();
  auto Kids = Obj->Children();
  for (TFmxObject* K : Kids)
    if (Obj->ContainsObject(K)) RestyleTree(K);
}
}  // namespace

void TqvManager::SetStyleBook(TCustomForm* Form, TStyleBook* StyleBook) {
  if (!Form || !StyleBook) return;
  TFmxObject::FreeReleasedObjects();  // controls waiting to be freed go first
  Form->SetStyleBookWithoutUpdate(StyleBook);
  RestyleTree(Form);
}

void TqvManager::OpenForm(const TNotifyEvent& ACreateOpenFormEvent, TObject* ACreateOpenFormEventObject,
                          TFmxObject* ACallingControl, bool AShowWaitCursor, int32_t WaitTimer) {
  TqvPlatformServices::ShowWaitDialog(false, String());
  if (Application) Application->ProcessMessages();  // the dialog appears before the slow part
  if (ACreateOpenFormEvent) {
    try {
      ACreateOpenFormEvent(ACreateOpenFormEventObject);
    } catch (...) {
      TqvPlatformServices::HideWaitDialog();
      throw;
    }
  }
  TqvPlatformServices::EnableAutoHideWaitDialog();
}

}  // namespace qv
