// The Android classes of the stand-in: dialogs and the thread rule, managed dialogs, intents,
// the file provider, URI grants, file permissions and the device's version.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/android/AndroidApi.h"
#include "platform/rtl/OSVersion.h"

using namespace fmx;

namespace {

// Fixture that gives each test its own application folder tree under the temporary directory and
// reports the system as Android 8.0, then undoes both and the helper's state afterwards.
class AndroidApi : public ::testing::Test {
 protected:
  std::filesystem::path Root;
  void SetUp() override {
    // The folder is named after the process id and the test name, so different tests and
    // concurrent runs do not share files.
    Root = std::filesystem::temp_directory_path() / ("qv-android-test-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run with the same process id and test name before the
    // root is handed to the helper.
    std::filesystem::remove_all(Root);
    TAndroidHelper::SetFolderRoot(Utf8ToString(Root.string()));
    // At 8.0 a file URI in an intent is refused;
    // FileUriAcrossApplicationsIsRefusedFromAndroidSeven relies on this and lowers the version
    // itself.
    TOSVersion::SetForTesting(TOSVersion::TPlatform::pfAndroid, 8, 0);
  }
  void TearDown() override {
    // Reset forgets the activity and the recorded dialogs, as ResetForgetsTheActivityAndTheDialogs
    // checks, so no test sees another test's dialogs or call logs.
    TAndroidHelper::Reset();
    TAndroidHelper::SetFolderRoot(String());
    // Restores the real version so a version set inside a test does not reach later tests.
    TOSVersion::Reset();
    std::filesystem::remove_all(Root);
  }
  // Dialogs may only be created on the UI thread, so creation runs inside a waiting call; D is
  // filled before that call returns. Theme 7 is checked in the first test.
  static IPtr<JProgressDialog> MakeDialog() {
    IPtr<JProgressDialog> D;
    CallInUIThreadAndWaitFinishing([&] { D = JProgressDialog::Init(TAndroidHelper::Activity(), 7); });
    return D;
  }
  // Writes a small file under Root/Folder with the given permission bits and returns its path; the
  // folder "files" is the one getFilesDir lists, as FolderListingFindsFilesByName shows.
  std::string WriteFile(const std::string& Folder, const std::string& Name, mode_t Mode) {
    auto Dir = Root / Folder;
    std::filesystem::create_directories(Dir);
    auto P = Dir / Name;
    // The temporary stream is closed at the end of this statement, so the file exists and is
    // flushed before chmod.
    std::ofstream(P) << "data";
    ::chmod(P.c_str(), Mode);
    return P.string();
  }
};

// Returns only the nine permission bits of a file, with the type bits masked off; a failed stat is
// reported as a test failure.
mode_t ModeOf(const std::string& Path) {
  struct stat St;
  EXPECT_EQ(::stat(Path.c_str(), &St), 0);
  return St.st_mode & 0777;
}

// Creating a dialog, setting its title and showing it all throw off the UI thread, while Theme and
// Showing are read from the test thread without error.
TEST_F(AndroidApi, DialogsAreMadeAndTouchedOnlyOnTheUIThread) {
  EXPECT_THROW(JProgressDialog::Init(TAndroidHelper::Activity(), 1), EJNIException);
  IPtr<JProgressDialog> D = MakeDialog();
  ASSERT_TRUE(D);
  EXPECT_EQ(D->Theme(), 7);
  EXPECT_THROW(D->setTitle(u"x"), EJNIException);
  EXPECT_THROW(D->show(), EJNIException);
  // The refused show left the dialog hidden.
  EXPECT_FALSE(D->Showing());

  CallInUIThreadAndWaitFinishing([&] {
    D->setTitle(u"Wait");
    D->setMessage(u"Loading");
    D->setProgressStyle(JProgressDialog::STYLE_SPINNER);
    D->setIndeterminate(true);
    D->setCancelable(false);
    D->show();
  });
  EXPECT_TRUE(D->Showing());
  EXPECT_EQ(D->Title(), u"Wait");
  EXPECT_EQ(D->Message(), u"Loading");
  EXPECT_FALSE(D->Cancelable());
  // Each setter is logged with its argument in call order; STYLE_SPINNER appears as 0.
  EXPECT_EQ(D->CallLog(), (std::vector<String>{u"setTitle(Wait)", u"setMessage(Loading)", u"setProgressStyle(0)",
                                               u"setIndeterminate(true)", u"setCancelable(false)", u"show"}));
  CallInUIThreadAndWaitFinishing([&] { D->dismiss(); });
  EXPECT_FALSE(D->Showing());
  EXPECT_EQ(D->DismissCount(), 1);
  // The Init refused on the test thread recorded nothing, so only the dialog from MakeDialog is in
  // Instances.
  ASSERT_EQ(JProgressDialog::Instances().size(), 1u);
  EXPECT_EQ(JProgressDialog::Instances()[0], D);
}

// showDialog registers the dialog under an integer id, dismissDialog hides it, removeDialog
// forgets it; dismissing a forgotten id throws while removing it again does not.
TEST_F(AndroidApi, ManagedDialogsGoThroughTheActivityByIdentifier) {
  IPtr<JProgressDialog> D = MakeDialog();
  auto A = TAndroidHelper::Activity();
  EXPECT_THROW(A->showDialog(3, D), EJNIException);  // not on the UI thread
  CallInUIThreadAndWaitFinishing([&] {
    A->showDialog(3, D);
    EXPECT_TRUE(D->isShowing());
    A->dismissDialog(3);
    EXPECT_FALSE(D->isShowing());
    A->removeDialog(3);
    EXPECT_THROW(A->dismissDialog(3), EJNIException);  // forgotten
    A->removeDialog(3);                                // no error
  });
  EXPECT_FALSE(A->HasManagedDialog(3));
  // The log holds five calls, including the dismissDialog that threw; the showDialog refused on
  // the test thread is not there.
  EXPECT_EQ(A->CallLog(), (std::vector<String>{u"showDialog(3)", u"dismissDialog(3)", u"removeDialog(3)",
                                               u"dismissDialog(3)", u"removeDialog(3)"}));
}

// Each extra is read back only by the getter for the kind it was stored as; the other getters give
// an empty string, false or a null pointer.
TEST_F(AndroidApi, IntentExtrasAnswerOnlyForTheirOwnKind) {
  auto I = JIntent::Init(JIntent::ACTION_SEND);
  I->putExtra(JIntent::EXTRA_EMAIL, std::vector<String>{u"a@x.org", u"b@x.org"});
  I->putExtra(JIntent::EXTRA_SUBJECT, String(u"Hi"));
  I->putExtra(JIntent::EXTRA_STREAM, IPtr<JParcelable>(JUri::parse(u"content://p/cache/f.txt")));
  // setFlags replaces the flags and addFlags ORs into them, so both flags are set afterwards.
  I->setFlags(JIntent::FLAG_ACTIVITY_NEW_TASK);
  I->addFlags(JIntent::FLAG_GRANT_READ_URI_PERMISSION);
  EXPECT_EQ(I->getStringArrayExtra(JIntent::EXTRA_EMAIL), (std::vector<String>{u"a@x.org", u"b@x.org"}));
  EXPECT_EQ(I->getStringExtra(JIntent::EXTRA_EMAIL), u"");  // not a plain string
  EXPECT_FALSE(I->hasStringArrayExtra(JIntent::EXTRA_SUBJECT));
  EXPECT_EQ(I->getStringExtra(JIntent::EXTRA_SUBJECT), u"Hi");
  EXPECT_FALSE(I->getParcelableExtra(JIntent::EXTRA_SUBJECT));
  EXPECT_TRUE(I->getParcelableExtra(JIntent::EXTRA_STREAM));
  EXPECT_EQ(I->getFlags(), JIntent::FLAG_ACTIVITY_NEW_TASK | JIntent::FLAG_GRANT_READ_URI_PERMISSION);
  EXPECT_EQ(I->getAction(), u"android.intent.action.SEND");
}

TEST_F(AndroidApi, FileProviderSharesFilesOfTheApplicationFoldersOnly) {
  auto A = TAndroidHelper::Activity();
  String Authority = TAndroidHelper::FileProviderAuthority();
  EXPECT_EQ(Authority, u"org.qv.app.fileprovider");
  auto InCache = JFile::Init(A->getCacheDir(), u"report.csv");
  auto Uri = JFileProvider::getUriForFile(A, Authority, InCache);
  EXPECT_EQ(Uri->toString(), u"content://org.qv.app.fileprovider/cache/report.csv");
  // The mapping round-trips to the same absolute path.
  EXPECT_EQ(JFileProvider::FileForUri(A, Uri)->getAbsolutePath(), InCache->getAbsolutePath());

  auto External = JFile::Init(A->getExternalFilesDir(String()), u"x.pdf");
  EXPECT_EQ(JFileProvider::getUriForFile(A, Authority, External)->toString(),
            u"content://org.qv.app.fileprovider/external_files/x.pdf");

  // A path outside every application folder, and on the next line an authority other than the
  // helper's, both throw.
  auto Outside = JFile::Init(u"/etc/passwd");
  EXPECT_THROW(JFileProvider::getUriForFile(A, Authority, Outside), EJNIException);
  EXPECT_THROW(JFileProvider::getUriForFile(A, u"other.provider", InCache), EJNIException);
}

// A read grant is recorded only when the intent carries FLAG_GRANT_READ_URI_PERMISSION; both
// intents are still started, so two activities are logged.
TEST_F(AndroidApi, StartActivityGrantsReadOnTheStreamOnlyWithTheGrantFlag) {
  auto A = TAndroidHelper::Activity();
  auto Uri =
      JFileProvider::getUriForFile(A, TAndroidHelper::FileProviderAuthority(), JFile::Init(A->getFilesDir(), u"a.txt"));
  auto Plain = JIntent::Init(JIntent::ACTION_SEND);
  Plain->putExtra(JIntent::EXTRA_STREAM, IPtr<JParcelable>(Uri));
  A->startActivity(Plain);
  EXPECT_TRUE(A->GrantedUris().empty());

  auto Granted = JIntent::Init(JIntent::ACTION_SEND);
  Granted->putExtra(JIntent::EXTRA_STREAM, IPtr<JParcelable>(Uri));
  Granted->setFlags(JIntent::FLAG_GRANT_READ_URI_PERMISSION);
  A->startActivity(Granted);
  // Each grant is logged as "r:" followed by the URI.
  EXPECT_EQ(A->GrantedUris(), (std::vector<String>{u"r:content://org.qv.app.fileprovider/files/a.txt"}));
  EXPECT_EQ(A->StartedActivities().size(), 2u);
}

// A file URI in EXTRA_STREAM makes startActivity throw at 8.0 without recording an activity; at
// 6.0 the same intent starts.
TEST_F(AndroidApi, FileUriAcrossApplicationsIsRefusedFromAndroidSeven) {
  auto A = TAndroidHelper::Activity();
  auto I = JIntent::Init(JIntent::ACTION_SEND);
  I->putExtra(JIntent::EXTRA_STREAM, IPtr<JParcelable>(JUri::fromFile(JFile::Init(A->getCacheDir(), u"a.txt"))));
  EXPECT_THROW(A->startActivity(I), EJNIException);
  EXPECT_TRUE(A->StartedActivities().empty());
  TOSVersion::SetForTesting(TOSVersion::TPlatform::pfAndroid, 6, 0);
  A->startActivity(I);
  EXPECT_EQ(A->StartedActivities().size(), 1u);
}

// With ownerOnly false, setReadable changes the read bits of owner, group and others: 0600 | 0444
// = 0644, then 0644 & ~0444 = 0200. A missing file returns false.
TEST_F(AndroidApi, SetReadableChangesThePermissionsOnDisk) {
  std::string P = WriteFile("cache", "f.txt", 0600);
  auto F = JFile::Init(Utf8ToString(P));
  EXPECT_TRUE(F->setReadable(true, false));
  EXPECT_EQ(ModeOf(P), 0644u);
  EXPECT_TRUE(F->setReadable(false, false));
  EXPECT_EQ(ModeOf(P), 0200u);
  EXPECT_FALSE(JFile::Init(Utf8ToString(P + ".missing"))->setReadable(true, true));
}

// Files come back ordered by name: b.txt was written first, yet a.txt is first. A folder that does
// not exist lists as empty.
TEST_F(AndroidApi, FolderListingFindsFilesByName) {
  WriteFile("files", "b.txt", 0600);
  WriteFile("files", "a.txt", 0600);
  auto Files = TAndroidHelper::Activity()->getFilesDir()->listFiles();
  ASSERT_EQ(Files.size(), 2u);
  EXPECT_EQ(Files[0]->getName(), u"a.txt");
  EXPECT_TRUE(Files[1]->isFile());
  EXPECT_TRUE(JFile::Init(u"/nonexistent-dir")->listFiles().empty());
}

// 2.3 gives level 9 and is the only Gingerbread case; 2.2 gives 8, 4.4 gives 19 and 7.0 gives 24.
// A Linux platform gives 0 and false, even with version 2.3.
TEST_F(AndroidApi, VersionFollowsTheOperatingSystem) {
  struct {
    TOSVersion::TPlatform Platform;
    int Major, Minor, Level;
    bool Gingerbread;
  } Cases[] = {
      {TOSVersion::TPlatform::pfAndroid, 2, 3, 9, true},   {TOSVersion::TPlatform::pfAndroid, 2, 2, 8, false},
      {TOSVersion::TPlatform::pfAndroid, 4, 4, 19, false}, {TOSVersion::TPlatform::pfAndroid, 7, 0, 24, false},
      {TOSVersion::TPlatform::pfLinux, 2, 3, 0, false},
  };
  for (const auto& C : Cases) {
    TOSVersion::SetForTesting(C.Platform, C.Major, C.Minor);
    // The streamed version names the case that failed.
    EXPECT_EQ(AndroidSDKInt(), C.Level) << C.Major << "." << C.Minor;
    EXPECT_EQ(IsGingerbreadDevice(), C.Gingerbread) << C.Major << "." << C.Minor;
  }
}

// After Reset the recorded dialogs are gone and Activity returns a different activity.
TEST_F(AndroidApi, ResetForgetsTheActivityAndTheDialogs) {
  MakeDialog();
  auto Before = TAndroidHelper::Activity();
  TAndroidHelper::Reset();
  EXPECT_TRUE(JProgressDialog::Instances().empty());
  EXPECT_NE(TAndroidHelper::Activity(), Before);
}

}  // namespace
