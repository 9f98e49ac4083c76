// The activity dialog component, the native dialog base, the Android implementation on the
// Android user-interface thread, and the unit that registers the Android service.
#include "manager/qvActivityDialog.h"

#include "manager/qvManager.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/OSVersion.h"
#include "platform/ui/Platform.h"

namespace qv {

using namespace fmx;

// Registers the native-side classes by name with no published properties. The component below is
// registered with its four properties, and both of its texts default to empty.
QV_REGISTER_CLASS_NOPROPS(TqvNativeActivityDialog)
QV_REGISTER_CLASS_NOPROPS(TAndroidNativeActivityDialog)
QV_REGISTER_CLASS_NOPROPS(TAndroidActivityDialogService)
QV_REGISTER_CLASS(TqvActivityDialog, [](auto& C) {
  C.Prop(u"Message", &TqvActivityDialog::Message, &TqvActivityDialog::SetMessage).Default(u"");
  C.Prop(u"Title", &TqvActivityDialog::Title, &TqvActivityDialog::SetTitle).Default(u"");
  C.Prop(u"OnShow", &TqvActivityDialog::OnShow, &TqvActivityDialog::SetOnShow);
  C.Prop(u"OnHide", &TqvActivityDialog::OnHide, &TqvActivityDialog::SetOnHide);
})

// --- TqvNativeActivityDialog -------------------------------------------------------------------
String TqvNativeActivityDialog::Message() const {
  // Returns a copy taken under the lock, so a task posted to the user-interface thread never reads
  // a string while a setter is replacing it.
  std::lock_guard<std::mutex> G(FTextLock);
  return FMessage;
}

String TqvNativeActivityDialog::Title() const {
  std::lock_guard<std::mutex> G(FTextLock);
  return FTitle;
}

void TqvNativeActivityDialog::SetMessage(const String& Value) {
  {
    std::lock_guard<std::mutex> G(FTextLock);
    // An equal value returns inside the lock without calling MessageChanged, so setting the same
    // text again posts nothing.
    if (FMessage == Value) return;
    FMessage = Value;
  }
  // The hook is called after the lock is released. std::mutex is not recursive, so an override
  // that calls Message() on the same thread would otherwise block on itself.
  MessageChanged();
}

void TqvNativeActivityDialog::SetTitle(const String& Value) {
  {
    std::lock_guard<std::mutex> G(FTextLock);
    if (FTitle == Value) return;
    FTitle = Value;
  }
  TitleChanged();
}

void TqvNativeActivityDialog::DoShow() {
  // FShowing changes before the event fires, so an OnShow handler that reads Showing() already
  // sees true.
  FShowing = true;
  if (OnShow) OnShow(FOwner);
}

void TqvNativeActivityDialog::DoHide() {
  FShowing = false;
  if (OnHide) OnHide(FOwner);
}

// --- Android -----------------------------------------------------------------------------------
namespace {
// Android user-interface thread only. On Android 2.3 (Gingerbread) dialogs go through the
// activity's managed dialogs by identifier, elsewhere through the dialog itself. The device kind
// is read on the calling thread, where the version lives, and handed to the task.
void ShowDialog(const IPtr<JDialog>& Dialog, int32_t ID, bool Gingerbread) {
  // A dialog whose native object was never made arrives here as null and is skipped.
  if (!Dialog) return;
  if (Gingerbread) TAndroidHelper::Activity()->showDialog(ID, Dialog);
  else Dialog->show();
}

void HideDialog(const IPtr<JDialog>& Dialog, int32_t ID, bool Gingerbread) {
  if (!Dialog) return;
  if (Gingerbread) {
    IPtr<JActivity> Activity = TAndroidHelper::Activity();
    Activity->dismissDialog(ID);
    // removeDialog also makes the activity forget the dialog kept under ID, after dismissDialog
    // has taken it off the screen.
    Activity->removeDialog(ID);
  } else {
    Dialog->dismiss();
  }
}
}  // namespace

TAndroidNativeActivityDialog::TAndroidNativeActivityDialog(TObject* AOwner) : TqvNativeActivityDialog(AOwner) {
  // Each instance takes its own number from the process-wide counter. The Gingerbread path uses it
  // as the activity's managed-dialog ID.
  FID = TqvPlatformServices::GenerateUniqueID();
  try {
    // Waiting for the user-interface thread means FNativeDialog is settled before any Show, Hide
    // or text change tests it.
    CallInUIThreadAndWaitFinishing([this] {
      FNativeDialog = JProgressDialog::Init(TAndroidHelper::Activity(), TAndroidHelper::GetNativeTheme());
    });
  } catch (const Exception&) {
    // Every public method tests FNativeDialog first, so with null they all return at once.
    FNativeDialog = nullptr;  // no native dialog: this one stays inert
  }
}

// Posted tasks hold their own reference through Post, so this destructor runs only after the last
// pending task has finished.
TAndroidNativeActivityDialog::~TAndroidNativeActivityDialog() { FNativeDialog = nullptr; }

void TAndroidNativeActivityDialog::Post(std::function<void(TAndroidNativeActivityDialog*)> Task) {
  // The task holds its own reference, so the object outlives a component freed right away.
  IPtr<TAndroidNativeActivityDialog> Self(this);
  CallInUIThread([Self, Task = std::move(Task)] { Task(Self.Get()); });
}

void TAndroidNativeActivityDialog::Show() {
  if (!FNativeDialog) return;
  Post([Gingerbread = IsGingerbreadDevice()](TAndroidNativeActivityDialog* D) {
    // InitNativeDialog runs inside the task, so the dialog shows the title and message current
    // when the task runs, not those from when Show was called.
    D->InitNativeDialog();
    ShowDialog(IPtr<JDialog>(D->FNativeDialog.Get()), D->FID, Gingerbread);
  });
  // OnShow fires right after posting, so it runs before the native dialog is actually on screen.
  DoShow();
}

void TAndroidNativeActivityDialog::Hide() {
  if (!FNativeDialog) return;
  // Hide reverses Show's order: OnHide fires and Showing() turns false before the dismissal is
  // even posted.
  DoHide();
  Post([Gingerbread = IsGingerbreadDevice()](TAndroidNativeActivityDialog* D) {
    HideDialog(IPtr<JDialog>(D->FNativeDialog.Get()), D->FID, Gingerbread);
  });
}

void TAndroidNativeActivityDialog::MessageChanged() {
  if (!FNativeDialog) return;
  // Each change posts its own task. Setting A and then B before the user-interface thread runs
  // gives two tasks that both set B.
  Post([](TAndroidNativeActivityDialog* D) { D->FNativeDialog->setMessage(D->Message()); });
}

void TAndroidNativeActivityDialog::TitleChanged() {
  if (!FNativeDialog) return;
  Post([](TAndroidNativeActivityDialog* D) { D->FNativeDialog->setTitle(D->Title()); });
}

void TAndroidNativeActivityDialog::InitNativeDialog() {
  if (!FNativeDialog) return;
  FNativeDialog->setTitle(Title());
  FNativeDialog->setMessage(Message());
  // A spinner style, so no progress numbers are ever shown.
  FNativeDialog->setProgressStyle(JProgressDialog::STYLE_SPINNER);
  FNativeDialog->setCanceledOnTouchOutside(false);
  FNativeDialog->setCancelable(false);
}

IPtr<TqvNativeActivityDialog> TAndroidActivityDialogService::CreateNativeActivityDialog(TObject* AOwner) {
  // The caller's IPtr holds the new dialog; the service keeps no reference to it.
  return IPtr<TqvNativeActivityDialog>(Create<TAndroidNativeActivityDialog>(AOwner));
}

namespace {
// The service this unit added, so that its end removes that one and no other.
IPtr<IInterface> GRegisteredService;
}  // namespace

void RegisterService() {
  // On other platforms, or Android before 2.0, GRegisteredService stays null, so the unit's end
  // does nothing.
  if (TOSVersion::Platform() != TOSVersion::TPlatform::pfAndroid || !TOSVersion::Check(2, 0)) return;
  TPlatformServices& Services = TPlatformServices::Current();
  // A service already registered under this IID wins. This unit then adds nothing and so removes
  // nothing at its end.
  if (Services.SupportsPlatformService(IqvActivityDialogService::IID)) return;
  IPtr<IqvActivityDialogService> Service(Create<TAndroidActivityDialogService>());
  // Keeps the exact pointer that was added, which the unit's end compares with the current
  // service.
  GRegisteredService = IPtr<IInterface>(static_cast<IInterface*>(Service.Get()));
  Services.AddPlatformService(IqvActivityDialogService::IID, GRegisteredService);
}

// --- TqvActivityDialog -------------------------------------------------------------------------
void TqvActivityDialog::AfterConstruction() {
  TComponent::AfterConstruction();
  // Stays null when no service is registered. Every method below then checks Supported() and does
  // nothing.
  FNativeProgressDialog = CreateNativeDialog();
}

void TqvActivityDialog::BeforeDestruction() {
  // Going through Hide() fires OnHide while the component is still fully alive.
  if (Supported() && FNativeProgressDialog->Showing()) Hide();
  TComponent::BeforeDestruction();
}

TqvActivityDialog::~TqvActivityDialog() { FNativeProgressDialog = nullptr; }

IPtr<TqvNativeActivityDialog> TqvActivityDialog::CreateNativeDialog() {
  IPtr<IqvActivityDialogService> Service = TPlatformServices::Current().GetService<IqvActivityDialogService>();
  return Service ? Service->CreateNativeActivityDialog(this) : nullptr;
}

void TqvActivityDialog::DoInitDialog() {
  if (!Supported()) return;
  // Texts that the setters have already forwarded compare equal in the native setters, so this
  // posts no update for them.
  FNativeProgressDialog->SetMessage(FMessage);
  FNativeProgressDialog->SetTitle(FTitle);
  FNativeProgressDialog->OnShow = FOnShow;
  FNativeProgressDialog->OnHide = FOnHide;
}

void TqvActivityDialog::Show() {
  if (!Supported()) return;
  DoInitDialog();
  FNativeProgressDialog->Show();
}

void TqvActivityDialog::Hide() {
  if (Supported()) FNativeProgressDialog->Hide();
}

void TqvActivityDialog::SetMessage(const String& Value) {
  if (FMessage == Value) return;
  FMessage = Value;
  if (Supported()) FNativeProgressDialog->SetMessage(Value);
}

void TqvActivityDialog::SetTitle(const String& Value) {
  if (FTitle == Value) return;
  FTitle = Value;
  if (Supported()) FNativeProgressDialog->SetTitle(Value);
}

void TqvActivityDialog::SetOnShow(const TNotifyEvent& Value) {
  // Events are assigned without comparison, unlike the texts.
  FOnShow = Value;
  if (Supported()) FNativeProgressDialog->OnShow = Value;
}

void TqvActivityDialog::SetOnHide(const TNotifyEvent& Value) {
  FOnHide = Value;
  if (Supported()) FNativeProgressDialog->OnHide = Value;
}

// --- unit --------------------------------------------------------------------------------------
QV_UNIT(
    Unit_qvActivityDialog, {&Unit_Android},
    [] {
      RegisterClass(TqvActivityDialog::StaticClass());
      RegisterService();
    },
    [] {
      // Only when this unit registered a service during its initialization.
      if (GRegisteredService) {
        TPlatformServices& Services = TPlatformServices::Current();
        // Removes the service only while it is still the one this unit added. A service put in its
        // place elsewhere stays.
        if (Services.GetPlatformService(IqvActivityDialogService::IID) == GRegisteredService)
          Services.RemovePlatformService(IqvActivityDialogService::IID);
        GRegisteredService = nullptr;
      }
    })

}  // namespace qv
