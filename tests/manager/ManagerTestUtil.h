// Shared set-up of the manager tests: every test starts the UI framework and the manager unit
// afresh on an Android device (8.0 unless a test asks otherwise), with the Android stand-in's
// folders in a temporary directory, and ends them again, so that the process-wide state (the
// application-wide manager, the registries, the wait dialog, the platform service) is new for
// each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/android/AndroidApi.h"
#include "manager/qvActivityDialog.h"
#include "manager/qvManager.h"
#include "platform/rtl/OSVersion.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UIUnits.h"

namespace managertest {

using fmx::TOSVersion;
using TPlatform = fmx::TOSVersion::TPlatform;

class ManagerTest : public ::testing::Test {
 protected:
  std::filesystem::path Root;

  void SetUp() override {
    Root = std::filesystem::temp_directory_path() / ("qv-manager-test-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Root);
    fmx::TAndroidHelper::SetFolderRoot(fmx::Utf8ToString(Root.string()));
    fmx::ResetBeepCount();
    StartUnits(TPlatform::pfAndroid, 8, 0);
  }
  void TearDown() override {
    StopUnits();
    fmx::TAndroidHelper::SetFolderRoot(fmx::String());
    std::filesystem::remove_all(Root);
  }

  static void StartUnits(TPlatform Platform, int Major, int Minor) {
    TOSVersion::SetForTesting(Platform, Major, Minor);
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(qv::Unit_qvManager());
  }
  // Components freed after the stand-in's unit ended (those on forms) may post again: the
  // thread is stopped once more before the device changes.
  static void StopUnits() {
    fmx::FinalizeUnits();
    fmx::TAndroidUIThread::Current().Stop();
    TOSVersion::Reset();
  }
  // Starts again on another device.
  static void Restart(TPlatform Platform, int Major, int Minor) {
    StopUnits();
    StartUnits(Platform, Major, Minor);
  }

  // Lets the Android user-interface thread run everything posted so far; no task may have failed.
  static void Drain() {
    fmx::TAndroidUIThread::Current().WaitUntilIdle();
    auto Errors = fmx::TAndroidUIThread::Current().TakeUncaughtErrors();
    for (const auto& E : Errors) ADD_FAILURE() << "Android thread: " << fmx::StringToUtf8(E);
  }
  static std::vector<fmx::IPtr<fmx::JProgressDialog>> NativeDialogs() { return fmx::JProgressDialog::Instances(); }
  static std::vector<fmx::TMessageDialogRecord> DialogLog() {
    auto* S = fmx::DefaultDialogService();
    return S ? S->Log : std::vector<fmx::TMessageDialogRecord>();
  }
};

// Frees an object at the end of a scope.
struct TFreeLater {
  fmx::TObject* Obj;
  ~TFreeLater() {
    if (Obj) Obj->Free();
  }
};

}  // namespace managertest
