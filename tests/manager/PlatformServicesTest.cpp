// The platform services: identifiers, the wait dialog with its auto-hide at the next idle pass,
// opening a form behind the wait dialog, and the e-mail intent through the Android stand-in.
#include <sys/stat.h>

#include <fstream>

#include "ManagerTestUtil.h"
#include "platform/ui/Forms.h"

using namespace fmx;
using namespace qv;
using namespace managertest;

namespace {

using PlatformServices = ManagerTest;

// The progress dialogs that are on screen now.
int ShownNativeDialogs() {
  // Instances lists every dialog created, including hidden ones, so only those that report Showing
  // are counted.
  int N = 0;
  for (const auto& D : JProgressDialog::Instances()) N += D->Showing();
  return N;
}

TEST_F(PlatformServices, UniqueIdentifiersCountFromOne) {
  // Resetting the counter to zero makes the next ID 1; each call returns the next value up.
  TqvPlatformServices::LastUniqueID = 0;
  EXPECT_EQ(TqvPlatformServices::GenerateUniqueID(), 1);
  EXPECT_EQ(TqvPlatformServices::GenerateUniqueID(), 2);
  EXPECT_EQ(TqvPlatformServices::GenerateUniqueID(), 3);
}

// The caller's text wins, then the manager's, and the built-in default is used only when both are
// empty.
TEST_F(PlatformServices, WaitDialogTextComesFromTheCallerThenTheManagerThenTheDefault) {
  struct {
    const char16_t* Given;
    const char16_t* ManagerText;
    const char16_t* Shown;
  } Cases[] = {{u"", u"", u"Loading... "},
               {u"", u"Fetching orders", u"Fetching orders"},
               {u"Saving", u"Fetching orders", u"Saving"},
               {u"Saving", u"", u"Saving"}};
  for (const auto& C : Cases) {
    // Set before each case, so earlier cases do not leak into later ones.
    qvGlobalManager->SetWaitDialogMessage(C.ManagerText);
    TqvPlatformServices::ShowWaitDialog(C.Given);
    // The native dialog is only updated on the Android UI thread, so its posted work must run
    // before the checks.
    Drain();
    auto Dialogs = NativeDialogs();
    ASSERT_FALSE(Dialogs.empty());
    // Trace of the first case: both texts are empty, so the default is shown, with its trailing
    // space.
    EXPECT_EQ(Dialogs.back()->Message(), C.Shown);
    EXPECT_TRUE(Dialogs.back()->Showing());
    EXPECT_EQ(TqvPlatformServices::ActivityDialog->Message(), C.Shown);
  }
  // Each new wait dialog replaced the one before: exactly one is on screen.
  EXPECT_EQ(NativeDialogs().size(), 4u);
  EXPECT_EQ(ShownNativeDialogs(), 1);

  // Hiding also clears ActivityDialog, and the native dialog goes once the posted work has run.
  TqvPlatformServices::HideWaitDialog();
  Drain();
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
  EXPECT_EQ(ShownNativeDialogs(), 0);
  EXPECT_NO_THROW(TqvPlatformServices::HideWaitDialog());  // none: nothing
}

// On a platform without the activity service, the dialog object is created but creates no native
// dialog.
TEST_F(PlatformServices, WithoutTheActivityServiceTheWaitDialogIsInert) {
  Restart(TPlatform::pfLinux, 6, 1);
  // The first argument true arms the auto-hide, as in the AutoHide tests.
  TqvPlatformServices::ShowWaitDialog(true, u"x");
  ASSERT_NE(TqvPlatformServices::ActivityDialog, nullptr);
  EXPECT_FALSE(TqvPlatformServices::ActivityDialog->Supported());
  // The auto-hide still clears the dialog at the next idle pass, even though it is not supported.
  Application->Idle();
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
  EXPECT_TRUE(NativeDialogs().empty());
}

// Counts the calls of two idle handlers the application might set.
class AutoHide : public ManagerTest {
 protected:
  int AppIdles = 0;
  int OtherIdles = 0;
  TIdleEvent AppHandler = [this](TObject*, bool&) { ++AppIdles; };
  TIdleEvent OtherHandler = [this](TObject*, bool&) { ++OtherIdles; };
};

TEST_F(AutoHide, WaitDialogGoesAtTheNextIdlePassAndTheApplicationsHandlerReturns) {
  Application->OnIdle = AppHandler;
  // Arming saves the application's OnIdle and puts the auto-hide's own handler in its place.
  TqvPlatformServices::ShowWaitDialog(true, u"");
  EXPECT_TRUE(TqvPlatformServices::AutoHideArmed());
  Application->Idle();  // the auto-hide pass does not call the saved handler
  Drain();
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
  EXPECT_EQ(ShownNativeDialogs(), 0);
  EXPECT_EQ(AppIdles, 0);
  // The second pass reaches the application's handler, so it was put back.
  Application->Idle();
  EXPECT_EQ(AppIdles, 1);
}

TEST_F(AutoHide, UnassignedIdleHandlerIsUnassignedAgain) {
  ASSERT_FALSE(Application->OnIdle);
  TqvPlatformServices::ShowWaitDialog(true, u"");
  // Arming installs a handler even when none was set before.
  EXPECT_TRUE(Application->OnIdle);
  Application->Idle();
  // After the pass, the empty handler is restored rather than the auto-hide's own.
  EXPECT_FALSE(Application->OnIdle);
}

TEST_F(AutoHide, ArmingTwiceKeepsTheApplicationsHandler) {
  Application->OnIdle = AppHandler;
  TqvPlatformServices::ShowWaitDialog(true, u"");
  // Arms again while already armed, and then once more through the call below.
  TqvPlatformServices::EnableAutoHideWaitDialog();
  TqvPlatformServices::ShowWaitDialog(true, u"again");  // replaces the dialog, arms once more
  // One idle pass is enough to hide the dialog.
  Application->Idle();
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
  Application->Idle();
  // Had a later arming saved the auto-hide's own handler as the old one, the application's handler
  // would never come back.
  EXPECT_EQ(AppIdles, 1);
}

TEST_F(AutoHide, HandlerSavedOnceIsNeverPutBackOverANewerOne) {
  Application->OnIdle = AppHandler;
  TqvPlatformServices::ShowWaitDialog(true, u"");
  Application->Idle();                 // hidden; the application's handler is back
  Application->OnIdle = OtherHandler;  // the application moves on
  // Shown without auto-hide, so nothing is saved and nothing is armed.
  TqvPlatformServices::ShowWaitDialog(u"plain");
  // This hide is not armed, so it must not restore the AppHandler saved earlier over the newer
  // handler.
  TqvPlatformServices::HideWaitDialog();
  Application->Idle();
  EXPECT_EQ(OtherIdles, 1);
  EXPECT_EQ(AppIdles, 0);
}

TEST_F(AutoHide, ExplicitHideWhileArmedPutsTheHandlerBack) {
  Application->OnIdle = AppHandler;
  TqvPlatformServices::ShowWaitDialog(true, u"");
  // Hiding by hand while armed disarms at once and puts the saved handler back.
  TqvPlatformServices::HideWaitDialog();
  EXPECT_FALSE(TqvPlatformServices::AutoHideArmed());
  Application->Idle();
  EXPECT_EQ(AppIdles, 1);
}

// --- opening forms -----------------------------------------------------------------------------
TEST_F(AutoHide, OpenFormShowsTheWaitDialogUntilTheFirstIdleAfterTheForm) {
  Application->OnIdle = AppHandler;
  std::vector<std::string> Steps;
  // A message queued before OpenForm; the expected order below shows it runs before the form is
  // created.
  Application->Queue([&] { Steps.push_back("pending message"); });
  TForm* Opened = nullptr;
  TObject* Argument = Create<TForm>(Application);
  // The sender passed here reaches the creation event unchanged.
  TqvManager::OpenForm(
      [&](TObject* Sender) {
        EXPECT_EQ(Sender, Argument);
        Steps.push_back("create form");
        // While the form is being created, the wait dialog is already on screen with the default
        // text.
        ASSERT_NE(TqvPlatformServices::ActivityDialog, nullptr);
        Drain();
        EXPECT_EQ(ShownNativeDialogs(), 1);
        EXPECT_EQ(NativeDialogs().back()->Message(), u"Loading... ");
        Opened = Create<TForm>(Application);
        Opened->Show();
      },
      Argument, nullptr, true, 25);
  // The queued message ran first, then the creation event.
  EXPECT_EQ(Steps, (std::vector<std::string>{"pending message", "create form"}));
  Drain();
  EXPECT_EQ(ShownNativeDialogs(), 1);  // still up until the application is idle
  // The first idle pass after the form takes the dialog down.
  Application->Idle();
  Drain();
  EXPECT_EQ(ShownNativeDialogs(), 0);
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
  Application->Idle();
  // The application's handler is back for the next pass.
  EXPECT_EQ(AppIdles, 1);
  EXPECT_TRUE(Opened->Visible());
}

// When the creation event throws, the exception propagates, the dialog goes down, and the
// auto-hide is disarmed with the handler put back.
TEST_F(AutoHide, OpenFormTakesTheWaitDialogDownWhenCreatingTheFormFails) {
  Application->OnIdle = AppHandler;
  EXPECT_THROW(
      TqvManager::OpenForm([](TObject*) { throw EReadError(u"Form file damaged"); }, nullptr, nullptr, true, 25),
      EReadError);
  Drain();
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
  EXPECT_EQ(ShownNativeDialogs(), 0);
  EXPECT_FALSE(TqvPlatformServices::AutoHideArmed());
  Application->Idle();
  // One idle pass reaches the application's handler, so it was restored without waiting for an
  // auto-hide pass.
  EXPECT_EQ(AppIdles, 1);
}

TEST_F(AutoHide, OpenFormWithoutEventStillHidesAtIdle) {
  // With no event and the flag false, the wait dialog is still shown and still hidden at the next
  // idle pass.
  TqvManager::OpenForm(nullptr, nullptr, nullptr, false, 0);
  ASSERT_NE(TqvPlatformServices::ActivityDialog, nullptr);
  Application->Idle();
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
}

// Ending the unit drops the dialog, the default text and the saved idle handler.
TEST_F(AutoHide, UnitEndDropsTheWaitDialogTheTextAndTheHandler) {
  Application->OnIdle = AppHandler;
  qvGlobalManager->SetWaitDialogMessage(u"Busy");
  TqvPlatformServices::ShowWaitDialog(true, u"");
  // Keeps a reference to the native dialog, so it can be checked after the restart.
  auto Native = NativeDialogs().back();
  Restart(TPlatform::pfAndroid, 8, 0);
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
  EXPECT_EQ(TqvPlatformServices::DefaultWaitDialogMessage, u"");
  EXPECT_FALSE(TqvPlatformServices::OldApplicationIdleEvent);
  EXPECT_FALSE(Native->Showing());
}

// --- e-mail ------------------------------------------------------------------------------------
class Email : public ManagerTest {
 protected:
  // A file of the application's folder (as the activity names it), readable by its owner only.
  std::string PutFile(const IPtr<JFile>& Folder, const std::string& Name) {
    // Writes a small file in the folder and limits it to owner read and write, so a later check
    // can tell whether Email changed its permissions.
    std::string P = StringToUtf8(Folder->getAbsolutePath()) + "/" + Name;
    std::ofstream(P) << "report";
    ::chmod(P.c_str(), 0600);
    return P;
  }
  // Returns only the permission bits.
  static mode_t ModeOf(const std::string& P) {
    struct stat St;
    EXPECT_EQ(::stat(P.c_str(), &St), 0);
    return St.st_mode & 0777;
  }
  // The intent started last, or an empty pointer if none was started.
  static IPtr<JIntent> LastIntent() {
    auto Started = TAndroidHelper::Activity()->StartedActivities();
    return Started.empty() ? IPtr<JIntent>() : Started.back();
  }
  // The attachment extra as a URI string; empty when there is none or it is not a URI.
  static String StreamOf(const IPtr<JIntent>& I) {
    auto* U = dynamic_cast<JUri*>(I->getParcelableExtra(JIntent::EXTRA_STREAM).Get());
    return U ? U->toString() : String();
  }
};

// Recipients separated by semicolons or commas, with or without spaces, end up as a list of
// separate addresses.
TEST_F(Email, IntentCarriesRecipientsAsAListSubjectTextAndType) {
  TqvPlatformServices::Email(u"ann@example.org; bob@example.org,carl@example.org", u"Report", u"See attached", u"",
                             TqvEmailLocation::Default);
  IPtr<JIntent> I = LastIntent();
  ASSERT_TRUE(I);
  EXPECT_EQ(I->getAction(), JIntent::ACTION_SEND);
  EXPECT_EQ(I->getStringArrayExtra(JIntent::EXTRA_EMAIL),
            (std::vector<String>{u"ann@example.org", u"bob@example.org", u"carl@example.org"}));
  EXPECT_EQ(I->getStringExtra(JIntent::EXTRA_SUBJECT), u"Report");
  EXPECT_EQ(I->getStringExtra(JIntent::EXTRA_TEXT), u"See attached");
  EXPECT_EQ(I->getType(), u"vnd.android.cursor.dir/email");
  // An empty attachment name adds no stream extra.
  EXPECT_FALSE(I->hasExtra(JIntent::EXTRA_STREAM));  // no attachment asked for
}

TEST_F(Email, AttachmentIsSharedByAReadGrantForThatFileAlone) {
  auto Activity = TAndroidHelper::Activity();
  std::string Path = PutFile(Activity->getCacheDir(), "orders.csv");
  // A second file in the same folder, which must not be granted.
  PutFile(Activity->getCacheDir(), "other.csv");
  TqvPlatformServices::Email(u"ann@example.org", u"Orders", u"", u"orders.csv", TqvEmailLocation::Cache);
  IPtr<JIntent> I = LastIntent();
  ASSERT_TRUE(I);
  EXPECT_EQ(StreamOf(I), u"content://org.qv.app.fileprovider/cache/orders.csv");
  EXPECT_TRUE(I->getFlags() & JIntent::FLAG_GRANT_READ_URI_PERMISSION);
  // Exactly one grant is made, for the attached file only.
  EXPECT_EQ(Activity->GrantedUris(), std::vector<String>{u"r:content://org.qv.app.fileprovider/cache/orders.csv"});
  EXPECT_EQ(ModeOf(Path), 0600u);  // not made readable for every application
}

// The attachment is found by its exact file name in the folder chosen by the location; if it is
// not found, no stream is attached.
TEST_F(Email, AttachmentIsLookedUpByExactNameInTheFolderOfTheLocation) {
  auto Activity = TAndroidHelper::Activity();
  PutFile(Activity->getFilesDir(), "Invoice.pdf");
  PutFile(Activity->getExternalFilesDir(String()), "scan.png");
  struct {
    const char16_t* Attachment;
    TqvEmailLocation Location;
    const char16_t* Stream;
  } Cases[] = {
      {u"Invoice.pdf", TqvEmailLocation::Files, u"content://org.qv.app.fileprovider/files/Invoice.pdf"},
      {u"invoice.pdf", TqvEmailLocation::Files, u""},    // letter case differs
      {u"Invoice.pdf", TqvEmailLocation::Default, u""},  // the cache folder
      {u"/sdcard/x/scan.png", TqvEmailLocation::ExternalDrive,
       u"content://org.qv.app.fileprovider/external_files/scan.png"},
      {u"missing.png", TqvEmailLocation::ExternalDrive, u""},
  };
  // Trace of the fourth case: the directory part of the given path is ignored, and the file is
  // found by name in the external files folder.
  for (const auto& C : Cases) {
    TqvPlatformServices::Email(u"a@b.org", u"s", u"c", C.Attachment, C.Location);
    IPtr<JIntent> I = LastIntent();
    ASSERT_TRUE(I);
    EXPECT_EQ(StreamOf(I), C.Stream) << StringToUtf8(C.Attachment);
  }
  // One intent per case, including the three that found no file.
  EXPECT_EQ(Activity->StartedActivities().size(), 5u);
}

// On a platform other than Android, Email raises ENotSupportedException instead of starting
// anything.
TEST_F(Email, IsAnAndroidServiceOnly) {
  Restart(TPlatform::pfLinux, 6, 1);
  EXPECT_THROW(TqvPlatformServices::Email(u"a@b.org", u"s", u"c", u"", TqvEmailLocation::Default),
               ENotSupportedException);
}

}  // namespace
