// The activity dialog through the Android stand-in: the service's registration by version, the
// inert component without it, showing, changing the texts and hiding on the Android
// user-interface thread, managed dialogs on Android 2.3, and freeing while shown.
#include "ManagerTestUtil.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

using namespace fmx;
using namespace qv;
using namespace managertest;

namespace {

using ActivityDialog = ManagerTest;

// Returns the JProgressDialog held by the component's Android native dialog, or null when the
// native dialog is absent, of another kind, or holds no Java dialog.
JProgressDialog* NativeOf(TqvActivityDialog* D) {
  auto* A = dynamic_cast<TAndroidNativeActivityDialog*>(D->NativeDialog());
  return A ? A->NativeDialog().Get() : nullptr;
}

// Counts exact matches of one call text in a call log, so a test can check how many times a given
// setMessage reached the Java dialog.
int Count(const std::vector<String>& Log, const String& Call) {
  return static_cast<int>(std::count(Log.begin(), Log.end(), Call));
}

// Each case restarts the units on the given platform and version: Android 1.6 gets no service,
// Android 2.0 and 4.4 do, and Linux never does. Supported() on a new component follows the
// registration.
TEST_F(ActivityDialog, ServiceIsRegisteredOnAndroidTwoAndLater) {
  struct {
    TPlatform Platform;
    int Major, Minor;
    bool Registered;
  } Cases[] = {{TPlatform::pfAndroid, 1, 6, false},
               {TPlatform::pfAndroid, 2, 0, true},
               {TPlatform::pfAndroid, 4, 4, true},
               {TPlatform::pfLinux, 6, 1, false}};
  for (const auto& C : Cases) {
    Restart(C.Platform, C.Major, C.Minor);
    EXPECT_EQ(TPlatformServices::Current().SupportsPlatformService(IqvActivityDialogService::IID), C.Registered)
        << C.Major << "." << C.Minor;
    auto* D = Create<TqvActivityDialog>(nullptr);
    EXPECT_EQ(D->Supported(), C.Registered);
    D->Free();
  }
  // The class is registered by name, which lets form files create it, as the form-file test below
  // does.
  EXPECT_EQ(FindClass(u"TqvActivityDialog"), TqvActivityDialog::StaticClass());
  // Stopping the units removes the service. The test then brings them back up on Android 8.0
  // before it ends.
  StopUnits();
  EXPECT_FALSE(TPlatformServices::Current().SupportsPlatformService(IqvActivityDialogService::IID));
  StartUnits(TPlatform::pfAndroid, 8, 0);
}

TEST_F(ActivityDialog, WithoutServiceTheComponentOnlyStoresItsTexts) {
  Restart(TPlatform::pfLinux, 6, 1);
  // Without the service there is no native dialog. Show and Hide neither raise nor fire events,
  // and the texts are only stored.
  auto* D = Create<TqvActivityDialog>(nullptr);
  TFreeLater L{D};
  int Shown = 0;
  D->SetOnShow([&](TObject*) { ++Shown; });
  D->SetMessage(u"Working");
  D->SetTitle(u"Please wait");
  EXPECT_EQ(D->NativeDialog(), nullptr);
  EXPECT_NO_THROW(D->Show());
  EXPECT_NO_THROW(D->Hide());
  EXPECT_EQ(Shown, 0);
  EXPECT_EQ(D->Message(), u"Working");
  EXPECT_EQ(D->Title(), u"Please wait");
}

TEST_F(ActivityDialog, ShowIsPostedToTheUIThreadAndOnShowFiresAtOnce) {
  auto* D = Create<TqvActivityDialog>(nullptr);
  TFreeLater L{D};
  JProgressDialog* Native = NativeOf(D);
  ASSERT_NE(Native, nullptr);  // made synchronously with the component
  EXPECT_EQ(Native->Theme(), TAndroidHelper::GetNativeTheme());

  std::vector<TObject*> Events;
  D->SetOnShow([&](TObject* Sender) { Events.push_back(Sender); });
  D->SetTitle(u"Orders");
  D->SetMessage(u"Loading orders");
  // Hold keeps posted UI-thread tasks queued until Drain runs them, so the test can see the state
  // between Show and its task.
  TAndroidUIThread::Current().Hold();
  D->Show();
  // OnShow fires inside Show itself, before the native show has run.
  EXPECT_EQ(Events, std::vector<TObject*>{D});  // the component is the Sender
  EXPECT_FALSE(Native->Showing());              // not yet: the task waits on the UI thread
  Drain();
  EXPECT_TRUE(Native->Showing());
  EXPECT_EQ(Native->Title(), u"Orders");
  EXPECT_EQ(Native->Message(), u"Loading orders");
  EXPECT_EQ(Native->ProgressStyle(), JProgressDialog::STYLE_SPINNER);
  EXPECT_FALSE(Native->Cancelable());
  EXPECT_FALSE(Native->CanceledOnTouchOutside());
  auto Log = Native->CallLog();
  ASSERT_GE(Log.size(), 2u);
  EXPECT_EQ(Log.back(), u"show");
  // The native calls end with setCancelable(false) followed by show.
  EXPECT_EQ(Log[Log.size() - 2], u"setCancelable(false)");  // after the touch-outside setting
  // On this Android version the dialog is shown directly and never through the activity.
  EXPECT_TRUE(TAndroidHelper::Activity()->CallLog().empty());
}

TEST_F(ActivityDialog, MessageChangesReachAShownDialogOncePerChange) {
  auto* D = Create<TqvActivityDialog>(nullptr);
  TFreeLater L{D};
  D->Show();
  Drain();
  JProgressDialog* Native = NativeOf(D);
  D->SetMessage(u"Step 2");
  // Setting the same text a second time sends nothing more: only one setMessage(Step 2) is logged.
  D->SetMessage(u"Step 2");
  Drain();
  EXPECT_EQ(Native->Message(), u"Step 2");
  EXPECT_EQ(Count(Native->CallLog(), u"setMessage(Step 2)"), 1);

  // Updates read the text when they run.
  TAndroidUIThread::Current().Hold();
  // Two queued updates each read the current message when they run. Both therefore send "Step 4",
  // and "Step 3" is never sent.
  D->SetMessage(u"Step 3");
  D->SetMessage(u"Step 4");
  Drain();
  EXPECT_EQ(Count(Native->CallLog(), u"setMessage(Step 4)"), 2);
  EXPECT_EQ(Count(Native->CallLog(), u"setMessage(Step 3)"), 0);
}

TEST_F(ActivityDialog, HideFiresOnHideThenDismissesOnTheUIThread) {
  auto* D = Create<TqvActivityDialog>(nullptr);
  TFreeLater L{D};
  int Hidden = 0;
  D->SetOnHide([&](TObject* Sender) {
    EXPECT_EQ(Sender, D);
    ++Hidden;
  });
  D->Show();
  Drain();
  TAndroidUIThread::Current().Hold();
  D->Hide();
  // OnHide fires at once, while the dismiss waits for the UI thread.
  EXPECT_EQ(Hidden, 1);
  EXPECT_TRUE(NativeOf(D)->Showing());
  Drain();
  EXPECT_FALSE(NativeOf(D)->Showing());
  EXPECT_EQ(NativeOf(D)->DismissCount(), 1);
}

TEST_F(ActivityDialog, EachNativeDialogHasItsOwnIdentifier) {
  auto* A = Create<TqvActivityDialog>(nullptr);
  auto* B = Create<TqvActivityDialog>(nullptr);
  TFreeLater LA{A}, LB{B};
  auto* NA = dynamic_cast<TAndroidNativeActivityDialog*>(A->NativeDialog());
  auto* NB = dynamic_cast<TAndroidNativeActivityDialog*>(B->NativeDialog());
  ASSERT_TRUE(NA && NB);
  EXPECT_NE(NA->ID(), NB->ID());
  // Identifiers are handed out in sequence, so the next dialog gets the previous one plus one.
  EXPECT_EQ(NB->ID(), NA->ID() + 1);
}

TEST_F(ActivityDialog, GingerbreadShowsAndHidesThroughTheActivityByIdentifier) {
  // On Android 2.3 the dialog is managed by the activity. Show and hide become showDialog,
  // dismissDialog and removeDialog with the dialog's identifier, and the activity holds the dialog
  // only until it is removed.
  Restart(TPlatform::pfAndroid, 2, 3);
  auto* D = Create<TqvActivityDialog>(nullptr);
  TFreeLater L{D};
  int32_t ID = dynamic_cast<TAndroidNativeActivityDialog*>(D->NativeDialog())->ID();
  D->Show();
  Drain();
  EXPECT_TRUE(NativeOf(D)->Showing());
  EXPECT_TRUE(TAndroidHelper::Activity()->HasManagedDialog(ID));
  D->Hide();
  Drain();
  EXPECT_FALSE(NativeOf(D)->Showing());
  String Id = IntToString(ID);
  EXPECT_EQ(
      TAndroidHelper::Activity()->CallLog(),
      (std::vector<String>{u"showDialog(" + Id + u")", u"dismissDialog(" + Id + u")", u"removeDialog(" + Id + u")"}));
  EXPECT_FALSE(TAndroidHelper::Activity()->HasManagedDialog(ID));
}

TEST_F(ActivityDialog, FreeingAShownDialogDismissesItFirst) {
  auto* D = Create<TqvActivityDialog>(nullptr);
  int Hidden = 0;
  D->SetOnHide([&](TObject*) { ++Hidden; });
  D->Show();
  // The reference keeps the Java dialog alive after the component is freed, so the test can
  // inspect it.
  IPtr<JProgressDialog> Native(NativeOf(D));
  // Freeing a shown component fires OnHide and dismisses the native dialog exactly once. A dialog
  // that was never shown is not dismissed.
  D->Free();
  Drain();
  EXPECT_EQ(Hidden, 1);
  EXPECT_FALSE(Native->Showing());
  EXPECT_EQ(Native->DismissCount(), 1);

  auto* Quiet = Create<TqvActivityDialog>(nullptr);  // never shown: nothing to dismiss
  IPtr<JProgressDialog> QuietNative(NativeOf(Quiet));
  Quiet->Free();
  Drain();
  EXPECT_EQ(QuietNative->DismissCount(), 0);
}

TEST_F(ActivityDialog, NativeSideOutlivesAComponentFreedBeforeItsTasksRan) {
  auto* D = Create<TqvActivityDialog>(nullptr);
  IPtr<JProgressDialog> Native(NativeOf(D));
  // The component is freed while its message, show and hide tasks still wait. Once drained, the
  // native dialog is shown once, carries the message and ends with dismiss.
  TAndroidUIThread::Current().Hold();
  D->SetMessage(u"Almost done");
  D->Show();
  D->Hide();
  D->Free();
  Drain();
  EXPECT_EQ(Native->CallLog().back(), u"dismiss");
  EXPECT_EQ(Native->ShowCount(), 1);
  EXPECT_EQ(Native->Message(), u"Almost done");
}

TEST_F(ActivityDialog, FailedNativeCreationLeavesAnInertDialog) {
  // With the UI thread held, the native wrapper exists but holds no Java dialog. Show, SetMessage
  // and Hide then fire no events and create no native dialogs.
  TAndroidUIThread::Current().Hold();  // the synchronous creation cannot run
  auto* D = Create<TqvActivityDialog>(nullptr);
  TFreeLater L{D};
  TAndroidUIThread::Current().Release();
  ASSERT_NE(D->NativeDialog(), nullptr);
  EXPECT_EQ(NativeOf(D), nullptr);
  int Events = 0;
  D->SetOnShow([&](TObject*) { ++Events; });
  D->SetOnHide([&](TObject*) { ++Events; });
  D->Show();
  D->SetMessage(u"x");
  D->Hide();
  Drain();
  EXPECT_EQ(Events, 0);
  EXPECT_TRUE(NativeDialogs().empty());
}

TEST_F(ActivityDialog, ReadsItsTextsFromAFormFile) {
  auto* F = Create<TForm>(Application);
  // Reading the form file creates the component by its class name. The Message and Title
  // properties become its texts, which the native dialog carries once it is shown.
  ReadComponentFromText(S("object F: TForm\n"
                          "  object Busy: TqvActivityDialog\n"
                          "    Message = 'Syncing'\n"
                          "    Title = 'Server'\n"
                          "  end\n"
                          "end\n"),
                        F);
  auto* D = dynamic_cast<TqvActivityDialog*>(F->FindComponent(u"Busy"));
  ASSERT_NE(D, nullptr);
  D->Show();
  Drain();
  EXPECT_EQ(NativeOf(D)->Message(), u"Syncing");
  EXPECT_EQ(NativeOf(D)->Title(), u"Server");
}

}  // namespace
