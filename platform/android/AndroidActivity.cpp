// The main activity of the stand-in (folders, started activities with their URI grants, managed
// dialogs), the device's version and the stand-in's unit.
#include <unistd.h>

#include "platform/android/AndroidApi.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/OSVersion.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(JActivity)

// --- JActivity ---------------------------------------------------------------------------------
JActivity::JActivity(const String& ARoot, const String& APackageName) : FRoot(ARoot), FPackageName(APackageName) {}

// Each call rebuilds the path from FRoot and creates the folder, with any missing parents, when it
// is not a directory, so a folder deleted between calls is made again.
IPtr<JFile> JActivity::Folder(const String& Name) {
  IPtr<JFile> F = JFile::Init(JFile::Init(FRoot), Name);
  if (!F->isDirectory()) F->mkdirs();
  return F;
}

IPtr<JFile> JActivity::getCacheDir() { return Folder(u"cache"); }
IPtr<JFile> JActivity::getFilesDir() { return Folder(u"files"); }

// For example, Type "Pictures" gives the folder Pictures under <root>/external, created when
// missing.
IPtr<JFile> JActivity::getExternalFilesDir(const String& Type) {
  IPtr<JFile> Root = Folder(u"external");
  if (Type.empty()) return Root;
  IPtr<JFile> Sub = JFile::Init(Root, Type);
  if (!Sub->isDirectory()) Sub->mkdirs();
  return Sub;
}

// Grants are collected and the URI is checked before the lock is taken, so a refused intent throws
// without being recorded as started or granting anything.
void JActivity::startActivity(const IPtr<JIntent>& Intent) {
  if (!Intent) throw EJNIException(u"java.lang.NullPointerException: intent");
  std::vector<String> Grants;
  if (IPtr<JParcelable> P = Intent->getParcelableExtra(JIntent::EXTRA_STREAM)) {
    auto* Uri = dynamic_cast<JUri*>(P.Get());
    // Only a file URI on API level 24 or above is refused; on lower levels it passes but gets no
    // grant, since grants are recorded for content URIs only.
    if (Uri && Uri->getScheme() == u"file" && AndroidSDKInt() >= 24)
      throw EJNIException(u"android.os.FileUriExposedException: " + Uri->toString() +
                          u" exposed beyond app through ClipData.Item.getUri()");
    if (Uri && Uri->getScheme() == u"content") {
      // Each flag adds its own entry, so both flags give "r:<uri>" then "w:<uri>" for the same
      // URI.
      if (Intent->getFlags() & JIntent::FLAG_GRANT_READ_URI_PERMISSION) Grants.push_back(u"r:" + Uri->toString());
      if (Intent->getFlags() & JIntent::FLAG_GRANT_WRITE_URI_PERMISSION) Grants.push_back(u"w:" + Uri->toString());
    }
  }
  // The intent and its grants are appended under one lock, so readers never see a started intent
  // without its grants.
  std::lock_guard<std::mutex> G(FLock);
  FStarted.push_back(Intent);
  FGranted.insert(FGranted.end(), Grants.begin(), Grants.end());
}

// Returns a copy taken under the lock, so callers can iterate it while other threads start
// activities.
std::vector<IPtr<JIntent>> JActivity::StartedActivities() const {
  std::lock_guard<std::mutex> G(FLock);
  return FStarted;
}

std::vector<String> JActivity::GrantedUris() const {
  std::lock_guard<std::mutex> G(FLock);
  return FGranted;
}

void JActivity::showDialog(int32_t ID, const IPtr<JDialog>& Dialog) {
  CheckAndroidUIThread();
  if (!Dialog) throw EJNIException(u"java.lang.NullPointerException: dialog");
  {
    std::lock_guard<std::mutex> G(FLock);
    // A second show under the same ID replaces the stored dialog without dismissing the earlier
    // one.
    FManaged[ID] = Dialog;
    FCallLog.push_back(u"showDialog(" + IntToString(ID) + u")");
  }
  // Shown after FLock is released, so the dialog's own work never runs while the activity's lock
  // is held.
  Dialog->show();
}

void JActivity::dismissDialog(int32_t ID) {
  CheckAndroidUIThread();
  IPtr<JDialog> D;
  {
    std::lock_guard<std::mutex> G(FLock);
    // Logged before the lookup, so a failing dismiss still appears in CallLog.
    FCallLog.push_back(u"dismissDialog(" + IntToString(ID) + u")");
    auto It = FManaged.find(ID);
    if (It == FManaged.end())
      throw EJNIException(u"java.lang.IllegalArgumentException: no dialog with id " + IntToString(ID) +
                          u" was ever shown via Activity#showDialog");
    D = It->second;
  }
  // The entry stays in FManaged, so later dismisses of the same ID succeed until removeDialog.
  D->dismiss();
}

void JActivity::removeDialog(int32_t ID) {
  CheckAndroidUIThread();
  IPtr<JDialog> D;  // released outside the lock
  std::lock_guard<std::mutex> G(FLock);
  FCallLog.push_back(u"removeDialog(" + IntToString(ID) + u")");
  auto It = FManaged.find(ID);
  // An unknown ID is ignored, unlike in dismissDialog.
  if (It != FManaged.end()) {
    D = It->second;
    FManaged.erase(It);
  }
}

bool JActivity::HasManagedDialog(int32_t ID) const {
  std::lock_guard<std::mutex> G(FLock);
  return FManaged.count(ID) > 0;
}

std::vector<String> JActivity::CallLog() const {
  std::lock_guard<std::mutex> G(FLock);
  return FCallLog;
}

// --- the device --------------------------------------------------------------------------------
namespace {
// Process-wide state behind TAndroidHelper: the chosen folder root and the lazily made activity,
// both guarded by Lock.
struct TDevice {
  std::mutex Lock;
  String Root;
  IPtr<JActivity> Activity;
};
TDevice& Device() {
  // Allocated and never freed, so it is not destroyed at exit and the unit's end handler still
  // finds it.
  static TDevice* D = new TDevice();
  return *D;
}

// The process id keeps concurrent processes apart: process 4242 gets a folder ending in
// qv-android-4242.
String DefaultRoot() { return TPath::GetTempPath() + u"qv-android-" + IntToString(static_cast<int64_t>(::getpid())); }
}  // namespace

IPtr<JActivity> TAndroidHelper::Activity() {
  TDevice& D = Device();
  std::lock_guard<std::mutex> G(D.Lock);
  if (!D.Activity) {
    if (D.Root.empty()) D.Root = DefaultRoot();
    D.Activity = IPtr<JActivity>(Create<JActivity>(D.Root, String(DefaultPackageName)));
  }
  return D.Activity;
}

int32_t TAndroidHelper::GetNativeTheme() {
  return 0x0103006B;  // the device's default light theme
}

String TAndroidHelper::FileProviderAuthority() { return Activity()->getPackageName() + u".fileprovider"; }

void TAndroidHelper::SetFolderRoot(const String& Root) {
  TDevice& D = Device();
  // Declared before the lock guard, so the old activity is released after the lock is.
  IPtr<JActivity> Old;
  std::lock_guard<std::mutex> G(D.Lock);
  D.Root = Root;
  // Only the activity is dropped; the next Activity() call makes a new one under Root, and an
  // empty Root falls back to the default.
  Old = std::move(D.Activity);
}

String TAndroidHelper::FolderRoot() {
  TDevice& D = Device();
  std::lock_guard<std::mutex> G(D.Lock);
  // The default is answered without being stored, matching what Activity() would use.
  return D.Root.empty() ? DefaultRoot() : D.Root;
}

void TAndroidHelper::Reset() {
  // Drained first so queued user-interface work still finds the old activity.
  TAndroidUIThread::Current().WaitUntilIdle();
  TDevice& D = Device();
  IPtr<JActivity> Old;
  {
    std::lock_guard<std::mutex> G(D.Lock);
    // Released at the end of Reset, outside the lock; unlike SetFolderRoot the root is kept, so
    // the next activity reuses the same folders.
    Old = std::move(D.Activity);
  }
  JProgressDialog::ClearInstances();
  TAndroidUIThread::Current().TakeUncaughtErrors();
}

int32_t AndroidSDKInt() {
  if (TOSVersion::Platform() != TOSVersion::TPlatform::pfAndroid) return 0;
  struct TLevel {
    int Major, Minor, Level;
  };
  // The first API level of each release, newest first.
  static const TLevel Levels[] = {{14, 0, 34}, {13, 0, 33}, {12, 1, 32}, {12, 0, 31}, {11, 0, 30}, {10, 0, 29},
                                  {9, 0, 28},  {8, 1, 27},  {8, 0, 26},  {7, 1, 25},  {7, 0, 24},  {6, 0, 23},
                                  {5, 1, 22},  {5, 0, 21},  {4, 4, 19},  {4, 3, 18},  {4, 2, 17},  {4, 1, 16},
                                  {4, 0, 14},  {3, 2, 13},  {3, 1, 12},  {3, 0, 11},  {2, 3, 9},   {2, 2, 8},
                                  {2, 1, 7},   {2, 0, 5},   {1, 6, 4},   {1, 5, 3},   {1, 1, 2},   {1, 0, 1}};
  // The first entry the version reaches wins: Android 7.1 fails every entry down to 8.0 and then
  // matches {7, 1}, giving 25.
  for (const TLevel& L : Levels)
    if (TOSVersion::Check(L.Major, L.Minor)) return L.Level;
  return 0;
}

// Checks the exact 2.3 release, while AndroidSDKInt matches the first release the version reaches.
bool IsGingerbreadDevice() {
  return TOSVersion::Platform() == TOSVersion::TPlatform::pfAndroid && TOSVersion::Major() == 2 &&
         TOSVersion::Minor() == 3;
}

QV_UNIT(Unit_Android, {}, nullptr, [] {
  // Reset runs before Stop because it waits for the user-interface thread to go idle.
  TAndroidHelper::Reset();
  TAndroidUIThread::Current().Stop();
})

}  // namespace fmx
