// Message dialogs: MessageDlg and ShowMessage go through the platform's dialog service. No
// person sits at this platform, so its default service answers every dialog with the modal
// result of its default button; tests queue answers (or install a responder) and read the record
// of every dialog shown.
#pragma once

#include <deque>

#include "platform/rtl/Object.h"
#include "platform/ui/UITypes.h"

namespace fmx {

using THelpContext = int32_t;

// One dialog as it was shown, with the answer it got.
struct TMessageDialogRecord {
  String Message;
  TMsgDlgType DlgType = TMsgDlgType::mtCustom;
  TMsgDlgButtons Buttons;
  TMsgDlgBtn DefaultButton = TMsgDlgBtn::mbOK;
  THelpContext HelpContext = 0;
  TModalResult Result = mrNone;
};

class IFMXDialogService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{CF7E3A1B-8B52-4C77-9D6E-5A4B3C2D1E0F}";
  virtual TModalResult MessageDialog(const String& AMessage, TMsgDlgType ADialogType, const TMsgDlgButtons& AButtons,
                                     TMsgDlgBtn ADefaultButton, THelpContext AHelpContext) = 0;
};

class TDefaultDialogService : public TInterfacedObject, public IFMXDialogService {
  QV_CLASS(TDefaultDialogService, TInterfacedObject)
  TModalResult MessageDialog(const String& AMessage, TMsgDlgType ADialogType, const TMsgDlgButtons& AButtons,
                             TMsgDlgBtn ADefaultButton, THelpContext AHelpContext) override;

  // Answers given in turn to the next dialogs; then Responder, when set; then the default
  // button. An answer that names no button of the dialog raises EInvalidOperation.
  std::deque<TModalResult> Answers;
  std::function<TModalResult(const TMessageDialogRecord& Dialog)> Responder;
  // Every dialog shown, in order.
  std::vector<TMessageDialogRecord> Log;
};

// The button a dialog presses on Enter when none is given: OK, else Yes, else Retry, else the
// first of its buttons.
TMsgDlgBtn DefaultButtonOf(const TMsgDlgButtons& AButtons);

// Shows a message with buttons and returns the modal result of the button pressed.
TModalResult MessageDlg(const String& AMessage, TMsgDlgType ADialogType, const TMsgDlgButtons& AButtons,
                        THelpContext AHelpContext, TMsgDlgBtn ADefaultButton);
TModalResult MessageDlg(const String& AMessage, TMsgDlgType ADialogType, const TMsgDlgButtons& AButtons,
                        THelpContext AHelpContext = 0);
// An information message with an OK button.
void ShowMessage(const String& AMessage);

// The default service in the registry, or null when another one is installed (tests).
TDefaultDialogService* DefaultDialogService();

}  // namespace fmx
