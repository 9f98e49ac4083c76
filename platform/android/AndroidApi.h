// The Android classes the system calls, as an in-process stand-in: files and URIs, intents, the
// file provider that shares a file with another application, dialogs with the progress dialog,
// the main activity (folders, starting activities, managed dialogs) and the device's version.
// Java objects are reference counted (IPtr). Each records what it receives so that tests can
// assert it; views check that they are used on the user-interface thread (AndroidUIThread.h),
// as the device does.
#pragma once

#include <map>
#include <mutex>

#include "platform/android/AndroidUIThread.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Units.h"

namespace fmx {

class JActivity;

// Base of the Java objects of the stand-in.
class JObject : public TInterfacedObject {
  QV_CLASS(JObject, TInterfacedObject)
};

// ---------------------------------------------------------------------------------------------
// Files of the device (real files of this machine).
class JFile : public JObject {
  QV_CLASS(JFile, JObject)
  explicit JFile(const String& APath);
  static IPtr<JFile> Init(const String& APath);
  static IPtr<JFile> Init(const IPtr<JFile>& Parent, const String& Name);

  String getName() const;
  String getPath() const { return FPath; }
  String getAbsolutePath() const;
  bool exists() const;
  bool isFile() const;
  bool isDirectory() const;
  bool mkdirs() const;
  // The entries of a folder, by name; empty for a file or a missing folder.
  std::vector<IPtr<JFile>> listFiles() const;
  // Read permission: for the owner only, or (OwnerOnly False) for everybody. True when changed.
  bool setReadable(bool Readable, bool OwnerOnly);

 private:
  String FPath;
};

// Something an intent can carry as a parcelable extra.
class JParcelable : public JObject {
  QV_CLASS(JParcelable, JObject)
};

class JUri : public JParcelable {
  QV_CLASS(JUri, JParcelable)
  explicit JUri(const String& AText) : FText(AText) {}
  // "file://" + the absolute path.
  static IPtr<JUri> fromFile(const IPtr<JFile>& File);
  static IPtr<JUri> parse(const String& Text);
  String toString() const { return FText; }
  String getScheme() const;     // "file", "content"
  String getAuthority() const;  // the part after "//" up to the next "/"
  String getPath() const;       // from the "/" after the authority

 private:
  String FText;
};

// ---------------------------------------------------------------------------------------------
class JIntent : public JObject {
  QV_CLASS(JIntent, JObject)
  static constexpr const char16_t* ACTION_SEND = u"android.intent.action.SEND";
  static constexpr const char16_t* ACTION_SEND_MULTIPLE = u"android.intent.action.SEND_MULTIPLE";
  static constexpr const char16_t* EXTRA_EMAIL = u"android.intent.extra.EMAIL";
  static constexpr const char16_t* EXTRA_SUBJECT = u"android.intent.extra.SUBJECT";
  static constexpr const char16_t* EXTRA_TEXT = u"android.intent.extra.TEXT";
  static constexpr const char16_t* EXTRA_STREAM = u"android.intent.extra.STREAM";
  static constexpr int32_t FLAG_GRANT_READ_URI_PERMISSION = 0x00000001;
  static constexpr int32_t FLAG_GRANT_WRITE_URI_PERMISSION = 0x00000002;
  static constexpr int32_t FLAG_ACTIVITY_NEW_TASK = 0x10000000;

  JIntent() = default;
  static IPtr<JIntent> Init();
  static IPtr<JIntent> Init(const String& AAction);

  String getAction() const { return FAction; }
  void setAction(const String& Value) { FAction = Value; }
  int32_t getFlags() const { return FFlags; }
  void setFlags(int32_t Value) { FFlags = Value; }
  void addFlags(int32_t Value) { FFlags |= Value; }
  String getType() const { return FType; }
  void setType(const String& Value) { FType = Value; }

  void putExtra(const String& Name, const String& Value);
  void putExtra(const String& Name, const std::vector<String>& Value);  // a String[] extra
  void putExtra(const String& Name, const IPtr<JParcelable>& Value);
  bool hasExtra(const String& Name) const { return FExtras.count(Name) > 0; }
  // Each answers the extra of its own kind: empty (null) for a missing extra or another kind.
  String getStringExtra(const String& Name) const;
  std::vector<String> getStringArrayExtra(const String& Name) const;
  bool hasStringArrayExtra(const String& Name) const;
  IPtr<JParcelable> getParcelableExtra(const String& Name) const;
  std::vector<String> ExtraNames() const;

 private:
  struct TExtra {
    enum class TKind { String, StringArray, Parcelable } Kind = TKind::String;
    String Text;
    std::vector<String> Texts;
    IPtr<JParcelable> Object;
  };
  const TExtra* Find(const String& Name, TExtra::TKind Kind) const;
  String FAction;
  int32_t FFlags = 0;
  String FType;
  std::map<String, TExtra> FExtras;
};

// Shares a file of the application's folders with other applications under a content URI
// ("content://<authority>/<root>/<path>", roots "cache", "files" and "external_files"). Raises
// EJNIException for an unknown authority or a file outside those folders.
class JFileProvider {
 public:
  static IPtr<JUri> getUriForFile(const IPtr<JActivity>& Context, const String& Authority, const IPtr<JFile>& File);
  // The file a content URI of this application's provider names; null when it names none.
  static IPtr<JFile> FileForUri(const IPtr<JActivity>& Context, const IPtr<JUri>& Uri);
};

// ---------------------------------------------------------------------------------------------
// Dialogs. Made and used on the user-interface thread only (EJNIException elsewhere). The
// getters without a Java name are for tests and may be read from any thread.
class JDialog : public JObject {
  QV_CLASS(JDialog, JObject)
  explicit JDialog(const IPtr<JActivity>& AContext, int32_t ATheme = 0);

  void setTitle(const String& Value);
  void setCancelable(bool Value);
  void setCanceledOnTouchOutside(bool Value);
  void show();
  void dismiss();
  bool isShowing() const;

  String Title() const;
  bool Cancelable() const;
  bool CanceledOnTouchOutside() const;
  bool Showing() const;
  int32_t Theme() const { return FTheme; }
  int ShowCount() const;
  int DismissCount() const;
  // Every call received, in order, as "name" or "name(argument)".
  std::vector<String> CallLog() const;

 protected:
  void Record(const String& Call);  // with FLock held
  mutable std::mutex FLock;

 private:
  int32_t FTheme;
  String FTitle;
  bool FCancelable = true;
  bool FCanceledOnTouchOutside = true;
  bool FShowing = false;
  int FShowCount = 0;
  int FDismissCount = 0;
  std::vector<String> FCallLog;
};

class JAlertDialog : public JDialog {
  QV_CLASS(JAlertDialog, JDialog)
  using JDialog::JDialog;
  void setMessage(const String& Value);
  String Message() const;

 private:
  String FMessage;
};

class JProgressDialog : public JAlertDialog {
  QV_CLASS(JProgressDialog, JAlertDialog)
  static constexpr int32_t STYLE_SPINNER = 0;
  static constexpr int32_t STYLE_HORIZONTAL = 1;
  using JAlertDialog::JAlertDialog;
  // The constructors of the Java class; each new dialog is entered in Instances.
  static IPtr<JProgressDialog> Init(const IPtr<JActivity>& Context);
  static IPtr<JProgressDialog> Init(const IPtr<JActivity>& Context, int32_t Theme);

  void setProgressStyle(int32_t Value);
  void setIndeterminate(bool Value);
  bool isIndeterminate() const;
  int32_t ProgressStyle() const;

  // Every progress dialog made since the last reset of the stand-in, oldest first.
  static std::vector<IPtr<JProgressDialog>> Instances();
  static void ClearInstances();

 private:
  int32_t FStyle = STYLE_SPINNER;
  bool FIndeterminate = false;
};

// ---------------------------------------------------------------------------------------------
// The application's main activity.
class JActivity : public JObject {
  QV_CLASS(JActivity, JObject)
  // Folders below Root: "cache", "files" and "external" (created on first use).
  JActivity(const String& ARoot, const String& APackageName);

  String getPackageName() const { return FPackageName; }
  IPtr<JFile> getCacheDir();
  IPtr<JFile> getFilesDir();
  // The external files folder, or its sub-folder Type when Type is not empty.
  IPtr<JFile> getExternalFilesDir(const String& Type);

  // Starts the activity an intent asks for. The read (write) grant flag grants the receiver
  // access to the content URIs the intent carries as its stream extra; a file URI carried
  // across applications is refused on Android 7 and later, as the device does.
  void startActivity(const IPtr<JIntent>& Intent);
  std::vector<IPtr<JIntent>> StartedActivities() const;
  // The URIs granted to other applications, as "r:<uri>" or "w:<uri>".
  std::vector<String> GrantedUris() const;

  // Managed dialogs (user-interface thread only): showDialog shows Dialog under ID;
  // dismissDialog dismisses the dialog shown under ID (EJNIException when none ever was);
  // removeDialog forgets it.
  void showDialog(int32_t ID, const IPtr<JDialog>& Dialog);
  void dismissDialog(int32_t ID);
  void removeDialog(int32_t ID);
  bool HasManagedDialog(int32_t ID) const;
  // Every managed-dialog call, in order: "showDialog(7)", "dismissDialog(7)", ...
  std::vector<String> CallLog() const;

 private:
  IPtr<JFile> Folder(const String& Name);
  mutable std::mutex FLock;
  String FRoot;
  String FPackageName;
  std::vector<IPtr<JIntent>> FStarted;
  std::vector<String> FGranted;
  std::map<int32_t, IPtr<JDialog>> FManaged;
  std::vector<String> FCallLog;
};

// ---------------------------------------------------------------------------------------------
// The device: its activity, theme and version.
class TAndroidHelper {
 public:
  static constexpr const char16_t* DefaultPackageName = u"org.qv.app";
  // The application's main activity (made on first use).
  static IPtr<JActivity> Activity();
  static IPtr<JActivity> Context() { return Activity(); }
  // The theme the application's native dialogs use.
  static int32_t GetNativeTheme();
  // The authority of the application's file provider: the package name + ".fileprovider".
  static String FileProviderAuthority();
  // The folder under which the activity keeps its folders (a fresh temporary one by default).
  // Setting it makes a new activity.
  static void SetFolderRoot(const String& Root);
  static String FolderRoot();
  // Drains the user-interface thread, then forgets the activity, the dialogs made and the
  // uncaught errors (tests; the stand-in's unit does this at its end).
  static void Reset();
};

// The API level of the device, from the operating-system version (TOSVersion): Android 2.3 is
// 9, 4.4 is 19, 7.0 is 24, and so on; 0 on other platforms.
int32_t AndroidSDKInt();
// Whether the device runs Android 2.3 (Gingerbread), where dialogs go through the activity.
bool IsGingerbreadDevice();

// The stand-in's unit: its end drains and stops the user-interface thread and resets the state.
TUnit& Unit_Android();

}  // namespace fmx
