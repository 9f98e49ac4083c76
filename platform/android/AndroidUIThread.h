// The Android user-interface thread: a queue of tasks that one thread of its own runs in the
// order posted. Views (dialogs) may only be made and touched there; code on the framework's
// thread reaches them by posting a task (CallInUIThread) or by running one and waiting for it
// (CallInUIThreadAndWaitFinishing). An error that escapes a posted task is kept as the device
// would report an uncaught exception, so that tests can see it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/rtl/System.h"

namespace fmx {

// Raised by the stand-in where the device would throw a Java exception (a view touched from
// another thread, a managed dialog that was never shown, a file outside the shared folders).
QV_EXCEPTION_CLASS(EJNIException, Exception);

class TAndroidUIThread {
 public:
  // The one user-interface thread; its thread starts with the first task.
  static TAndroidUIThread& Current();
  ~TAndroidUIThread();

  // Queues Proc and returns at once.
  void Post(std::function<void()> Proc);
  // Runs Proc on the thread and waits until it has run; its error reaches the caller. Called on
  // the thread itself, Proc runs at once. Raises EInvalidOperation while the queue is held,
  // since the wait could never end.
  void RunAndWait(const std::function<void()>& Proc);
  // Waits until every task posted so far has run (a held queue is let go first).
  void WaitUntilIdle();
  // Whether the calling thread is the user-interface thread.
  bool IsCurrentThread() const;

  // Tests: holds the queue, so that posted tasks wait until Release; and counts.
  void Hold();
  void Release();
  bool Held() const;
  int PendingCount() const;
  int64_t TasksRun() const;

  // The messages of errors that escaped posted tasks, oldest first; the list is emptied.
  std::vector<String> TakeUncaughtErrors();

  // Runs what is queued, then ends the thread (the next task starts it again).
  void Stop();

 private:
  TAndroidUIThread() = default;
  void EnsureStarted();  // with FLock held
  void Loop();

  mutable std::mutex FLock;
  std::condition_variable FWake;  // a task arrived, the hold ended or the thread must end
  std::condition_variable FIdle;  // the queue ran empty
  std::deque<std::function<void()>> FQueue;
  std::vector<String> FUncaught;
  std::thread FThread;
  std::thread::id FThreadId;
  bool FHeld = false;
  bool FStopping = false;
  bool FRunning = false;  // a task is running
  int64_t FTasksRun = 0;
};

// Posts Proc to the Android user-interface thread without waiting.
void CallInUIThread(std::function<void()> Proc);
// Runs Proc on the Android user-interface thread and waits until it has finished.
void CallInUIThreadAndWaitFinishing(const std::function<void()>& Proc);

// Raises EJNIException unless the caller runs on the user-interface thread (views check this).
void CheckAndroidUIThread();

}  // namespace fmx
