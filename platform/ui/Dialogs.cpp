/*
 * Answers message dialogs from prepared data and records each call. TDefaultDialogService takes
 * each answer from the Answers queue, then from the Responder callback, then from the default
 * button. It checks the answer against the offered buttons and appends the call and its result to
 * Log. MessageDlg uses whichever dialog service the platform provides and returns the default
 * button's result when none is registered; the shorter overload and ShowMessage choose defaults
 * for it. DefaultDialogService returns the registered service only when it is a
 * TDefaultDialogService, and null otherwise.
 */
#include "platform/ui/Dialogs.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Platform.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TDefaultDialogService)

TMsgDlgBtn DefaultButtonOf(const TMsgDlgButtons& AButtons) {
  if (AButtons.Contains(TMsgDlgBtn::mbOK)) return TMsgDlgBtn::mbOK;
  if (AButtons.Contains(TMsgDlgBtn::mbYes)) return TMsgDlgBtn::mbYes;
  if (AButtons.Contains(TMsgDlgBtn::mbRetry)) return TMsgDlgBtn::mbRetry;
  for (int I = 0; I <= static_cast<int>(TMsgDlgBtn::mbClose); ++I)
    if (AButtons.Contains(static_cast<TMsgDlgBtn>(I))) return static_cast<TMsgDlgBtn>(I);
  return TMsgDlgBtn::mbOK;
}

TModalResult TDefaultDialogService::MessageDialog(const String& AMessage, TMsgDlgType ADialogType,
                                                  const TMsgDlgButtons& AButtons, TMsgDlgBtn ADefaultButton,
                                                  THelpContext AHelpContext) {
  TMessageDialogRecord R{AMessage, ADialogType, AButtons, ADefaultButton, AHelpContext, mrNone};
  TModalResult Answer;
  // Queued answers take priority over Responder and are used up one per dialog, in order.
  if (!Answers.empty()) {
    Answer = Answers.front();
    Answers.pop_front();
  } else if (Responder) {
    Answer = Responder(R);
  } else {
    Answer = ModalResultOf(ADefaultButton);
  }
  bool Known = false;
  // An answer counts only if it is the modal result of one of the offered buttons. Example:
  // buttons Yes and No with an answer of mrOk throws, while mrCancel is accepted for any set.
  for (int I = 0; I <= static_cast<int>(TMsgDlgBtn::mbClose); ++I)
    if (AButtons.Contains(static_cast<TMsgDlgBtn>(I)) && ModalResultOf(static_cast<TMsgDlgBtn>(I)) == Answer)
      Known = true;
  // closing a dialog (Escape) is always possible and answers Cancel
  if (!Known && Answer != mrCancel)
    throw EInvalidOperation(
        FmtS(u"The dialog \"%s\" has no button for the answer %d", {AMessage, IntToString(Answer)}));
  R.Result = Answer;
  // A call that throws is never logged, although a queued answer has already been removed for it.
  Log.push_back(R);
  return Answer;
}

TModalResult MessageDlg(const String& AMessage, TMsgDlgType ADialogType, const TMsgDlgButtons& AButtons,
                        THelpContext AHelpContext, TMsgDlgBtn ADefaultButton) {
  IPtr<IFMXDialogService> S;
  // With no dialog service registered, nobody is asked and the default button's result is
  // returned.
  if (!TPlatformServices::Current().SupportsPlatformService(S)) return ModalResultOf(ADefaultButton);
  return S->MessageDialog(AMessage, ADialogType, AButtons, ADefaultButton, AHelpContext);
}

TModalResult MessageDlg(const String& AMessage, TMsgDlgType ADialogType, const TMsgDlgButtons& AButtons,
                        THelpContext AHelpContext) {
  return MessageDlg(AMessage, ADialogType, AButtons, AHelpContext, DefaultButtonOf(AButtons));
}

void ShowMessage(const String& AMessage) {
  MessageDlg(AMessage, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, 0, TMsgDlgBtn::mbOK);
}

TDefaultDialogService* DefaultDialogService() {
  IPtr<IInterface> S = TPlatformServices::Current().GetPlatformService(IFMXDialogService::IID);
  // The cast yields null both when no service is registered and when the registered one is another
  // implementation.
  return dynamic_cast<TDefaultDialogService*>(S.Get());
}

}  // namespace fmx
