// Dialogs of the stand-in: the dialog, the alert dialog and the progress dialog. Every Java call
// checks the thread first, as views on the device do, and is written to the dialog's call log.
#include "platform/android/AndroidApi.h"
#include "platform/rtl/ClassReg.h"

namespace fmx {

// Registers the three dialog classes with no published properties.
QV_REGISTER_CLASS_NOPROPS(JDialog)
QV_REGISTER_CLASS_NOPROPS(JAlertDialog)
QV_REGISTER_CLASS_NOPROPS(JProgressDialog)

namespace {
// Gives booleans in Java's spelling for the call log, so setCancelable(false) is logged as
// "setCancelable(false)".
const char16_t* BoolText(bool V) { return V ? u"true" : u"false"; }

// Registry of every progress dialog made through JProgressDialog::Init. List holds strong
// references, so the dialogs stay alive until ClearInstances, and Lock guards List across threads.
struct TInstances {
  std::mutex Lock;
  std::vector<IPtr<JProgressDialog>> List;
};
TInstances& ProgressDialogs() {
  // Allocated once and never deleted, so the registry outlives other statics and stays usable
  // while the program ends; the function-local static makes first use thread-safe.
  static TInstances* I = new TInstances();
  return *I;
}
}  // namespace

// --- JDialog -----------------------------------------------------------------------------------
JDialog::JDialog(const IPtr<JActivity>& AContext, int32_t ATheme) : FTheme(ATheme) {
  // The thread is checked before anything else, so a dialog made off the user-interface thread
  // raises as a device would and no dialog is made.
  if (!TAndroidUIThread::Current().IsCurrentThread())
    throw EJNIException(
        u"java.lang.RuntimeException: Can't create handler inside thread that has not called "
        u"Looper.prepare()");
  // A null context raises only after the thread check passes, so the thread error wins when both
  // apply.
  if (!AContext) throw EJNIException(u"java.lang.NullPointerException: context");
}

// Appends without locking; each caller already holds FLock.
void JDialog::Record(const String& Call) { FCallLog.push_back(Call); }

// Each Java-side setter checks the thread, then updates its field and appends to the call log
// under one lock, so the test accessors see both change together.
void JDialog::setTitle(const String& Value) {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  FTitle = Value;
  Record(u"setTitle(" + Value + u")");
}

void JDialog::setCancelable(bool Value) {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  FCancelable = Value;
  Record(String(u"setCancelable(") + BoolText(Value) + u")");
}

void JDialog::setCanceledOnTouchOutside(bool Value) {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  FCanceledOnTouchOutside = Value;
  Record(String(u"setCanceledOnTouchOutside(") + BoolText(Value) + u")");
}

// show and dismiss count every call, repeated ones too: two show calls give ShowCount 2 while
// Showing stays true.
void JDialog::show() {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  FShowing = true;
  ++FShowCount;
  Record(u"show");
}

void JDialog::dismiss() {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  FShowing = false;
  ++FDismissCount;
  Record(u"dismiss");
}

// The Java-side query checks the thread, then reads through Showing, which takes the lock.
bool JDialog::isShowing() const {
  CheckAndroidUIThread();
  return Showing();
}

// The test accessors skip the thread check and only lock, so a test on any thread can inspect the
// dialog.
String JDialog::Title() const {
  std::lock_guard<std::mutex> G(FLock);
  return FTitle;
}

bool JDialog::Cancelable() const {
  std::lock_guard<std::mutex> G(FLock);
  return FCancelable;
}

bool JDialog::CanceledOnTouchOutside() const {
  std::lock_guard<std::mutex> G(FLock);
  return FCanceledOnTouchOutside;
}

bool JDialog::Showing() const {
  std::lock_guard<std::mutex> G(FLock);
  return FShowing;
}

int JDialog::ShowCount() const {
  std::lock_guard<std::mutex> G(FLock);
  return FShowCount;
}

int JDialog::DismissCount() const {
  std::lock_guard<std::mutex> G(FLock);
  return FDismissCount;
}

// Returns a copy taken under the lock, so the caller can read it while the dialog keeps logging.
std::vector<String> JDialog::CallLog() const {
  std::lock_guard<std::mutex> G(FLock);
  return FCallLog;
}

// --- JAlertDialog ------------------------------------------------------------------------------
void JAlertDialog::setMessage(const String& Value) {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  FMessage = Value;
  Record(u"setMessage(" + Value + u")");
}

String JAlertDialog::Message() const {
  std::lock_guard<std::mutex> G(FLock);
  return FMessage;
}

// --- JProgressDialog ---------------------------------------------------------------------------
IPtr<JProgressDialog> JProgressDialog::Init(const IPtr<JActivity>& Context) { return Init(Context, 0); }

// Constructs before taking the registry lock, so if the constructor raises (wrong thread or null
// context) nothing is registered; theme 0 is what the one-argument Init passes.
IPtr<JProgressDialog> JProgressDialog::Init(const IPtr<JActivity>& Context, int32_t Theme) {
  IPtr<JProgressDialog> D(Create<JProgressDialog>(Context, Theme));
  auto& I = ProgressDialogs();
  std::lock_guard<std::mutex> G(I.Lock);
  I.List.push_back(D);
  return D;
}

void JProgressDialog::setProgressStyle(int32_t Value) {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  FStyle = Value;
  // The style is logged as a decimal number, e.g. setProgressStyle(1).
  Record(u"setProgressStyle(" + IntToString(Value) + u")");
}

void JProgressDialog::setIndeterminate(bool Value) {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  FIndeterminate = Value;
  Record(String(u"setIndeterminate(") + BoolText(Value) + u")");
}

// Unlike the other getters of this class, isIndeterminate is Java-side and checks the thread.
bool JProgressDialog::isIndeterminate() const {
  CheckAndroidUIThread();
  std::lock_guard<std::mutex> G(FLock);
  return FIndeterminate;
}

int32_t JProgressDialog::ProgressStyle() const {
  std::lock_guard<std::mutex> G(FLock);
  return FStyle;
}

// Copies the list under the lock; the copies keep their dialogs alive even after ClearInstances.
std::vector<IPtr<JProgressDialog>> JProgressDialog::Instances() {
  auto& I = ProgressDialogs();
  std::lock_guard<std::mutex> G(I.Lock);
  return I.List;
}

void JProgressDialog::ClearInstances() {
  // The list is swapped out under the lock and released when Old goes out of scope, after the lock
  // is let go, so nothing a dialog's destruction does runs while Lock is held.
  std::vector<IPtr<JProgressDialog>> Old;
  {
    auto& I = ProgressDialogs();
    std::lock_guard<std::mutex> G(I.Lock);
    Old.swap(I.List);
  }
}

}  // namespace fmx
