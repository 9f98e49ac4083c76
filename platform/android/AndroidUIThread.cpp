// The Android user-interface thread's queue and the two calls that reach it.
#include "platform/android/AndroidUIThread.h"

namespace fmx {

TAndroidUIThread& TAndroidUIThread::Current() {
  // Ended (and joined) when the program ends; the unit of the stand-in stops it earlier.
  static TAndroidUIThread T;
  return T;
}

TAndroidUIThread::~TAndroidUIThread() { Stop(); }

void TAndroidUIThread::EnsureStarted() {
  // While the thread is being stopped it still runs what is queued, also what its tasks post.
  if (FThread.joinable() || FStopping) return;
  FThread = std::thread([this] { Loop(); });
  FThreadId = FThread.get_id();
}

void TAndroidUIThread::Post(std::function<void()> Proc) {
  if (!Proc) return;
  std::lock_guard<std::mutex> G(FLock);
  EnsureStarted();
  FQueue.push_back(std::move(Proc));
  FWake.notify_all();
}

void TAndroidUIThread::RunAndWait(const std::function<void()>& Proc) {
  if (!Proc) return;
  if (IsCurrentThread()) {
    Proc();
    return;
  }
  std::exception_ptr Error;
  bool Done = false;
  std::condition_variable Finished;
  {
    std::unique_lock<std::mutex> L(FLock);
    if (FHeld) throw EInvalidOperation(u"The Android user-interface thread is held");
    EnsureStarted();
    FQueue.push_back([&] {
      try {
        Proc();
      } catch (...) {
        Error = std::current_exception();
      }
      std::lock_guard<std::mutex> G(FLock);
      Done = true;
      Finished.notify_all();
    });
    FWake.notify_all();
    Finished.wait(L, [&] { return Done; });
  }
  if (Error) std::rethrow_exception(Error);
}

void TAndroidUIThread::WaitUntilIdle() {
  if (IsCurrentThread()) return;
  std::unique_lock<std::mutex> L(FLock);
  if (FHeld) {
    FHeld = false;
    FWake.notify_all();
  }
  FIdle.wait(L, [this] { return FQueue.empty() && !FRunning; });
}

bool TAndroidUIThread::IsCurrentThread() const {
  std::lock_guard<std::mutex> G(FLock);
  return FThreadId != std::thread::id() && std::this_thread::get_id() == FThreadId;
}

void TAndroidUIThread::Hold() {
  std::lock_guard<std::mutex> G(FLock);
  FHeld = true;
}

void TAndroidUIThread::Release() {
  std::lock_guard<std::mutex> G(FLock);
  FHeld = false;
  FWake.notify_all();
}

bool TAndroidUIThread::Held() const {
  std::lock_guard<std::mutex> G(FLock);
  return FHeld;
}

int TAndroidUIThread::PendingCount() const {
  std::lock_guard<std::mutex> G(FLock);
  return static_cast<int>(FQueue.size());
}

int64_t TAndroidUIThread::TasksRun() const {
  std::lock_guard<std::mutex> G(FLock);
  return FTasksRun;
}

std::vector<String> TAndroidUIThread::TakeUncaughtErrors() {
  std::lock_guard<std::mutex> G(FLock);
  std::vector<String> R;
  R.swap(FUncaught);
  return R;
}

void TAndroidUIThread::Stop() {
  std::thread T;
  {
    std::lock_guard<std::mutex> G(FLock);
    if (!FThread.joinable()) return;
    if (std::this_thread::get_id() == FThreadId) return;  // a task cannot end its own thread
    FStopping = true;
    FHeld = false;
    FWake.notify_all();
    T = std::move(FThread);
  }
  T.join();
  std::lock_guard<std::mutex> G(FLock);
  // The thread is gone only now: until here its last tasks ran as the user-interface thread.
  FThreadId = std::thread::id();
  FStopping = false;
  // Posted after the thread's last look at the queue: a new thread runs it.
  if (!FQueue.empty()) EnsureStarted();
}

void TAndroidUIThread::Loop() {
  std::unique_lock<std::mutex> L(FLock);
  for (;;) {
    FWake.wait(L, [this] { return (!FQueue.empty() && !FHeld) || (FStopping && FQueue.empty()); });
    if (FQueue.empty()) break;  // stopping, and everything ran
    auto Task = std::move(FQueue.front());
    FQueue.pop_front();
    FRunning = true;
    L.unlock();
    String Failure;
    bool Failed = false;
    try {
      Task();
    } catch (const Exception& E) {
      Failed = true;
      Failure = Utf8ToString(E.ClassName()) + u": " + E.Message();
    } catch (const std::exception& E) {
      Failed = true;
      Failure = Utf8ToString(E.what());
    } catch (...) {
      Failed = true;
      Failure = u"unknown error";
    }
    Task = nullptr;  // what the task held is released on this thread, before it counts as run
    L.lock();
    if (Failed) FUncaught.push_back(Failure);
    FRunning = false;
    ++FTasksRun;
    if (FQueue.empty()) FIdle.notify_all();
  }
  FRunning = false;
  FIdle.notify_all();
}

void CallInUIThread(std::function<void()> Proc) { TAndroidUIThread::Current().Post(std::move(Proc)); }

void CallInUIThreadAndWaitFinishing(const std::function<void()>& Proc) { TAndroidUIThread::Current().RunAndWait(Proc); }

void CheckAndroidUIThread() {
  if (!TAndroidUIThread::Current().IsCurrentThread())
    throw EJNIException(u"Only the original thread that created a view hierarchy can touch its views.");
}

}  // namespace fmx
