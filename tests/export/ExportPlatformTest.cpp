// The platform routines the export stands on: the string routines, moving a file over another,
// and the clipboard without a registered service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/IOUtils.h"
#include "foundation/qvStr.h"
#include "platform/ui/Clipboard.h"

using namespace fmx;
using namespace qv;

namespace {

TEST(ExportPlatform, StringRoutines) {
  EXPECT_EQ(strReplaceStrWithStr(u"a\r\nb\r\n", u"\r\n", u"<BR>"), u"a<BR>b<BR>");
  // In "aaa" the first "aa" becomes "a", then the search resumes after the replaced text, leaving
  // the last "a", for "aa".
  EXPECT_EQ(strReplaceStrWithStr(u"aaa", u"aa", u"a"), u"aa");  // no rescanning
  // An empty search string returns the input unchanged.
  EXPECT_EQ(strReplaceStrWithStr(u"abc", u"", u"x"), u"abc");
  struct TName {
    const char16_t* Path;
    const char16_t* Name;
  };
  // The directory part is dropped at / or \, then only the last extension; a name that starts with
  // a dot keeps it, and an empty path gives "".
  for (const TName& C : {TName{u"/usr/bin/test_export", u"test_export"}, TName{u"dir/a.b.txt", u"a.b"},
                         TName{u"c:\\x\\prog.exe", u"prog"}, TName{u"/x/.hidden", u".hidden"}, TName{u"", u""}})
    EXPECT_EQ(qvExtractFileNameOnly(C.Path), C.Name) << StringToUtf8(C.Path);
  EXPECT_EQ(getdisplaylabelforline(u"One~Two~Three", 1), u"One");
  EXPECT_EQ(getdisplaylabelforline(u"One~Two~Three", 3), u"Three");
  EXPECT_EQ(getdisplaylabelforline(u"One~Two", 3), u"");
  EXPECT_EQ(getdisplaylabelforline(u"~Two", 1), u"");
  EXPECT_EQ(getdisplaylabelforline(u"Plain", 1), u"Plain");
}

TEST(ExportPlatform, FileMoveReplacesTheTargetAndReportsFailure) {
  // A fresh directory under the system temp path, removed before and after the test.
  const auto Dir = std::filesystem::temp_directory_path() / "qv_export_move";
  std::filesystem::remove_all(Dir);
  std::filesystem::create_directories(Dir);
  const String A = Utf8ToString((Dir / "a").string()), B = Utf8ToString((Dir / "b").string());
  TFile::WriteAllText(A, u"new");
  TFile::WriteAllText(B, u"old");
  // Move replaces an existing target.
  TFile::Move(A, B);
  EXPECT_FALSE(TFile::Exists(A));
  EXPECT_EQ(TFile::ReadAllText(B), u"new");
  // Moving again with the source gone throws EInOutError and leaves the target as it was.
  EXPECT_THROW(TFile::Move(A, B), EInOutError);
  EXPECT_EQ(TFile::ReadAllText(B), u"new");
  std::filesystem::remove_all(Dir);
}

TEST(ExportPlatform, ClipboardWithoutAServiceUsesTheProcessClipboard) {
  TPlatformServicesScope Scope;
  // With the clipboard service removed, setting and reading text still round-trips.
  TPlatformServices::Current().RemovePlatformService(IFMXClipboardService::IID);
  ClipboardSetText(u"one\r\ntwo");
  EXPECT_EQ(ClipboardGetText(), u"one\r\ntwo");
}

}  // namespace
