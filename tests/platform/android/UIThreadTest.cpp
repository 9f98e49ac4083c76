// The Android user-interface thread of the stand-in: order, waiting, errors and the hold.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/android/AndroidUIThread.h"

using namespace fmx;

namespace {

// All tests share the object returned by Current; TearDown releases any hold, drains the queue and
// discards collected errors, so a test that fails halfway leaves nothing for the next.
class AndroidUIThread : public ::testing::Test {
 protected:
  TAndroidUIThread& T = TAndroidUIThread::Current();
  void TearDown() override {
    T.Release();
    T.WaitUntilIdle();
    T.TakeUncaughtErrors();
  }
};

// Twenty posted tasks run in posting order, all on one thread other than the test thread.
TEST_F(AndroidUIThread, PostedTasksRunInOrderOnAThreadOfTheirOwn) {
  std::vector<int> Order;
  std::vector<std::thread::id> Threads;
  std::mutex M;
  for (int I = 0; I < 20; ++I)
    CallInUIThread([&, I] {
      std::lock_guard<std::mutex> G(M);
      Order.push_back(I);
      Threads.push_back(std::this_thread::get_id());
    });
  // Drains the queue before the vectors are read.
  T.WaitUntilIdle();
  ASSERT_EQ(Order.size(), 20u);
  for (int I = 0; I < 20; ++I) EXPECT_EQ(Order[I], I);
  for (auto Id : Threads) {
    EXPECT_NE(Id, std::this_thread::get_id());
    EXPECT_EQ(Id, Threads[0]);
  }
  EXPECT_FALSE(T.IsCurrentThread());
}

TEST_F(AndroidUIThread, RunAndWaitWaitsForTheTaskAndPassesItsErrorBack) {
  bool OnUIThread = false;
  CallInUIThreadAndWaitFinishing([&] { OnUIThread = T.IsCurrentThread(); });
  EXPECT_TRUE(OnUIThread);  // read without a wait of our own: the call waited

  // An exception from a waited-for task is rethrown in the caller with its type, and it is not
  // also kept as uncaught.
  EXPECT_THROW(CallInUIThreadAndWaitFinishing([] { throw EConvertError(u"bad"); }), EConvertError);
  EXPECT_TRUE(T.TakeUncaughtErrors().empty());
}

TEST_F(AndroidUIThread, RunAndWaitFromTheThreadItselfRunsAtOnce) {
  std::atomic<int> Step{0};
  CallInUIThreadAndWaitFinishing([&] {
    // A waiting call made on the UI thread runs its task at once; queuing it would make the thread
    // wait on itself.
    CallInUIThreadAndWaitFinishing([&] { Step = 1; });  // would dead-lock if queued
    if (Step == 1) Step = 2;
  });
  EXPECT_EQ(Step, 2);
}

// While held, posted tasks are queued and counted but not run, and a waiting call throws
// EInvalidOperation instead of blocking.
TEST_F(AndroidUIThread, HeldQueueKeepsPostedTasksUntilReleased) {
  std::atomic<bool> Ran{false};
  T.Hold();
  CallInUIThread([&] { Ran = true; });
  EXPECT_FALSE(Ran);
  EXPECT_EQ(T.PendingCount(), 1);
  EXPECT_THROW(CallInUIThreadAndWaitFinishing([] {}), EInvalidOperation);
  T.Release();
  T.WaitUntilIdle();
  EXPECT_TRUE(Ran);
}

// An exception from a posted task is caught and kept as "class: message", and the tasks after it
// still run.
TEST_F(AndroidUIThread, ErrorOfAPostedTaskIsKeptAndLaterTasksStillRun) {
  std::atomic<bool> After{false};
  CallInUIThread([] { throw EJNIException(u"boom"); });
  CallInUIThread([&] { After = true; });
  T.WaitUntilIdle();
  EXPECT_TRUE(After);
  auto Errors = T.TakeUncaughtErrors();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], u"EJNIException: boom");
}

// Stop runs the three held tasks despite the hold before ending the thread; the next call starts a
// thread again.
TEST_F(AndroidUIThread, StopRunsWhatIsQueuedAndTheNextTaskStartsTheThreadAgain) {
  std::atomic<int> Count{0};
  T.Hold();
  for (int I = 0; I < 3; ++I) CallInUIThread([&] { ++Count; });
  T.Stop();
  EXPECT_EQ(Count, 3);
  CallInUIThreadAndWaitFinishing([&] { ++Count; });
  EXPECT_EQ(Count, 4);
}

TEST_F(AndroidUIThread, TasksRunWhileStoppingAreStillOnTheUIThread) {
  // A dialog freed just before the thread stops posts its dismissal: the views it touches must
  // see the user-interface thread.
  std::atomic<bool> OnUIThread{false};
  T.Hold();
  CallInUIThread([&] { OnUIThread = T.IsCurrentThread(); });
  // The held task runs inside Stop on the UI thread; back on the test thread IsCurrentThread is
  // false.
  T.Stop();
  EXPECT_TRUE(OnUIThread);
  EXPECT_FALSE(T.IsCurrentThread());
}

TEST_F(AndroidUIThread, WhatATaskPostsWhileStoppingRunsBeforeTheThreadEnds) {
  std::atomic<bool> FollowUpOnUIThread{false};
  T.Hold();
  // The outer task posts a follow-up while Stop is draining; the follow-up joins the same queue
  // and runs on the UI thread before Stop returns.
  CallInUIThread([&] { CallInUIThread([&] { FollowUpOnUIThread = T.IsCurrentThread(); }); });
  T.Stop();  // would never return if the follow-up started a thread of its own
  EXPECT_TRUE(FollowUpOnUIThread);
  EXPECT_TRUE(T.TakeUncaughtErrors().empty());
}

}  // namespace
