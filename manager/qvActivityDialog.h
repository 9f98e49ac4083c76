// The activity dialog: a non-visual component that shows a platform-native busy dialog (a spinner
// with a title and a message) and hides it again. The component asks the platform-services
// registry for IqvActivityDialogService, which makes the native dialog. On Android 2.0 and later
// the unit registers the Android service, whose dialogs drive a ProgressDialog on the Android
// user-interface thread; elsewhere the component stores its texts and does nothing.
#pragma once

#include <mutex>

#include "platform/android/AndroidApi.h"
#include "platform/rtl/Units.h"
#include "foundation/qvTypes.h"

namespace qv {

// The unit: registers TqvActivityDialog for creation by name and, on Android 2.0 and later, the
// Android activity-dialog service; its end removes the service again.
fmx::TUnit& Unit_qvActivityDialog();

// ---------------------------------------------------------------------------------------------
// The native side. Reference counted (IPtr): work posted to another thread keeps the object
// alive until it has run. The texts may be read from that thread.
class TqvNativeActivityDialog : public fmx::TInterfacedObject {
  QV_CLASS(TqvNativeActivityDialog, fmx::TInterfacedObject)
  explicit TqvNativeActivityDialog(TObject* AOwner) : FOwner(AOwner) {}

  // The component that made the dialog (not owned): the Sender of its events.
  TObject* Owner() const { return FOwner; }
  String Message() const;
  String Title() const;
  // Store a different text and call MessageChanged / TitleChanged.
  void SetMessage(const String& Value);
  void SetTitle(const String& Value);
  fmx::TNotifyEvent OnShow;
  fmx::TNotifyEvent OnHide;
  // Whether the dialog was shown and not hidden since (as requested, not as the device has
  // completed it).
  bool Showing() const { return FShowing; }

  virtual void Show() = 0;
  virtual void Hide() = 0;

 protected:
  virtual void MessageChanged() {}
  virtual void TitleChanged() {}
  // OnShow / OnHide with the owner as Sender.
  void DoShow();
  void DoHide();

 private:
  TObject* FOwner;
  mutable std::mutex FTextLock;
  String FTitle;
  String FMessage;
  bool FShowing = false;
};

class IqvActivityDialogService : public virtual fmx::IInterface {
 public:
  static constexpr const char* IID = "{31FE5778-0DD6-4960-8598-E5705A38891F}";
  // A new native dialog, held by the caller.
  virtual fmx::IPtr<TqvNativeActivityDialog> CreateNativeActivityDialog(TObject* AOwner) = 0;
};

// ---------------------------------------------------------------------------------------------
// The Android implementation.
class TAndroidNativeActivityDialog : public TqvNativeActivityDialog {
  QV_CLASS(TAndroidNativeActivityDialog, TqvNativeActivityDialog)
  // Draws an identifier and makes the ProgressDialog on the Android user-interface thread,
  // waiting for it; when that fails the dialog has no native object and does nothing.
  explicit TAndroidNativeActivityDialog(TObject* AOwner);
  ~TAndroidNativeActivityDialog() override;

  int32_t ID() const { return FID; }
  const fmx::IPtr<fmx::JProgressDialog>& NativeDialog() const { return FNativeDialog; }

  // Posts the showing (title, message, style, then show) and fires OnShow at once.
  void Show() override;
  // Fires OnHide, then posts the hiding.
  void Hide() override;

 protected:
  // Each posts an update that reads the current text when it runs.
  void MessageChanged() override;
  void TitleChanged() override;
  // Runs inside the show task: title, message, spinner style, and neither cancelable by a touch
  // outside nor by the back key.
  virtual void InitNativeDialog();

 private:
  void Post(std::function<void(TAndroidNativeActivityDialog*)> Task);
  int32_t FID = 0;
  fmx::IPtr<fmx::JProgressDialog> FNativeDialog;
};

class TAndroidActivityDialogService : public fmx::TInterfacedObject, public IqvActivityDialogService {
  QV_CLASS(TAndroidActivityDialogService, fmx::TInterfacedObject)
  fmx::IPtr<TqvNativeActivityDialog> CreateNativeActivityDialog(TObject* AOwner) override;
};

// Adds the Android service to the platform services on Android 2.0 and later.
void RegisterService();

// ---------------------------------------------------------------------------------------------
// The component.
class TqvActivityDialog : public TComponent {
  QV_CLASS(TqvActivityDialog, TComponent)
  explicit TqvActivityDialog(TComponent* AOwner) : TComponent(AOwner) {}
  ~TqvActivityDialog() override;
  // Makes the native dialog (CreateNativeDialog reaches a descendant's override here).
  void AfterConstruction() override;
  // A dialog still shown is hidden before it goes.
  void BeforeDestruction() override;

  // Null where the platform offers no activity-dialog service.
  TqvNativeActivityDialog* NativeDialog() const { return FNativeProgressDialog.Get(); }
  bool Supported() const { return static_cast<bool>(FNativeProgressDialog); }

  const String& Message() const { return FMessage; }
  void SetMessage(const String& Value);
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value);
  const fmx::TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(const fmx::TNotifyEvent& Value);
  const fmx::TNotifyEvent& OnHide() const { return FOnHide; }
  void SetOnHide(const fmx::TNotifyEvent& Value);

  virtual void Show();
  virtual void Hide();

 protected:
  // The platform service's new native dialog; null without the service.
  virtual fmx::IPtr<TqvNativeActivityDialog> CreateNativeDialog();
  // Copies the texts and events into the native dialog.
  virtual void DoInitDialog();

 private:
  fmx::IPtr<TqvNativeActivityDialog> FNativeProgressDialog;
  String FTitle;
  String FMessage;
  fmx::TNotifyEvent FOnShow;
  fmx::TNotifyEvent FOnHide;
};

}  // namespace qv
