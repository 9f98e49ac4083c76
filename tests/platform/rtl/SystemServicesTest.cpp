// Paths and files, the documents folder setting, the operating system version and the beep.
#include <gtest/gtest.h>
#include <unistd.h>

#include "RtlTestSupport.h"
#include "platform/rtl/OSVersion.h"
#include "platform/rtl/StringList.h"

using namespace fmx;
using rtltest::U8;

TEST(SystemServices, PathParts) {
  struct Case {
    // Per case: the input path, then the expected extension with its dot, the file name, the name
    // without extension, and the directory.
    const char16_t *Path, *Ext, *Name, *Bare, *Dir;
  } Cases[] = {
      {u"dir/file.txt", u".txt", u"file.txt", u"file", u"dir"},
      {u"/a/b/archive.tar.gz", u".gz", u"archive.tar.gz", u"archive.tar", u"/a/b"},
      {u"dir.d/file", u"", u"file", u"file", u"dir.d"},
      {u"file.", u".", u"file.", u"file", u""},
      {u"/root.txt", u".txt", u"root.txt", u"root", u"/"},
      {u"", u"", u"", u"", u""},
  };
  // Only the last dot counts (archive.tar.gz gives .gz); a dot in a folder name is no extension; a
  // trailing dot reports "." as the extension; a file at the root keeps "/" as its directory; an
  // empty path gives empty parts.
  for (const auto& C : Cases) {
    EXPECT_EQ(TPath::GetExtension(C.Path), C.Ext) << U8(C.Path);
    EXPECT_EQ(TPath::GetFileName(C.Path), C.Name) << U8(C.Path);
    EXPECT_EQ(TPath::GetFileNameWithoutExtension(C.Path), C.Bare) << U8(C.Path);
    EXPECT_EQ(TPath::GetDirectoryName(C.Path), C.Dir) << U8(C.Path);
  }
  EXPECT_EQ(TPath::Combine(u"a", u"b"), u"a/b");
  // A trailing delimiter on the first part is not doubled.
  EXPECT_EQ(TPath::Combine(u"a/", u"b"), u"a/b");
  // A rooted second part replaces the first part entirely.
  EXPECT_EQ(TPath::Combine(u"a", u"/b"), u"/b");
  EXPECT_EQ(TPath::Combine(u"", u"b"), u"b");
  // The list form joins its parts left to right with the same rules.
  EXPECT_EQ(TPath::Combine({u"/x", u"y", u"z.txt"}), u"/x/y/z.txt");
  EXPECT_EQ(TPath::ChangeExtension(u"a/b.txt", u"csv"), u"a/b.csv");
  // ChangeExtension accepts the new extension with or without its leading dot.
  EXPECT_EQ(TPath::ChangeExtension(u"a/b", u".csv"), u"a/b.csv");
  // A trailing dot alone is not an extension here, even though GetExtension returns "." for such a
  // name.
  EXPECT_FALSE(TPath::HasExtension(u"a/b."));
  // The temp path ends with the delimiter, unlike the documents path.
  EXPECT_EQ(TPath::GetTempPath().back(), u'/');
  // ExtractFilePath keeps the trailing delimiter, whereas GetDirectoryName drops it.
  EXPECT_EQ(ExtractFilePath(u"/a/b.txt"), u"/a/");
  EXPECT_FALSE(ParamStr(0).empty());
}

TEST(SystemServices, DocumentsFolderIsASettingTestsReplace) {
  const String Real = TPath::GetDocumentsPath();
  const String Xdg = GetEnvironmentVariable(u"XDG_DOCUMENTS_DIR");
  // Without an override, the documents path is XDG_DOCUMENTS_DIR with its trailing delimiter
  // removed, or Documents under the home folder when that variable is empty or unset.
  EXPECT_EQ(Real, Xdg.empty() ? TPath::Combine(TPath::GetHomePath(), u"Documents") : ExcludeTrailingPathDelimiter(Xdg));
  rtltest::TScratchDir Dir;
  // The value is set with a trailing slash; the next line shows that the getter strips it.
  TPath::SetDocumentsPath(Dir.Path() + u"/");
  EXPECT_EQ(TPath::GetDocumentsPath(), Dir.Path());
  // What the system's log does: load the file when there is one, add a line, save it whole.
  const String Log = TPath::GetDocumentsPath() + u"/log.txt";
  // On the first pass no file exists yet, so the list starts empty; on the second pass the saved
  // line is loaded first, so the file ends with both lines in order.
  for (const char16_t* Line : {u"first", u"second"}) {
    TStringList L;
    if (TFile::Exists(Log)) L.LoadFromFile(Log);
    L.Add(Line);
    L.SaveToFile(Log);
  }
  EXPECT_EQ(TFile::ReadAllLines(Log), (std::vector<String>{u"first", u"second"}));
  // An empty value removes the override, and the real path comes back.
  TPath::SetDocumentsPath(u"");
  EXPECT_EQ(TPath::GetDocumentsPath(), Real);
}

TEST(SystemServices, FilesReadWriteAndReportMissingOnes) {
  rtltest::TScratchDir Dir;
  const String F = Dir.File(u"t.txt");
  EXPECT_FALSE(TFile::Exists(F));
  // Written text has a non-ASCII letter, and the appended text has a character that needs a
  // surrogate pair in UTF-16.
  TFile::WriteAllText(F, u"Grüße");
  TFile::AppendAllText(F, u" 𝄞");
  EXPECT_TRUE(TFile::Exists(F));
  EXPECT_FALSE(TFile::Exists(Dir.Path()));  // a folder is no file
  // Read back without naming an encoding, the text written and then appended comes back whole.
  EXPECT_EQ(TFile::ReadAllText(F), u"Grüße 𝄞");
  TFile::WriteAllText(F, u"x", TEncoding::Unicode());  // with the preamble, read back by it
  // Worked bytes: the UTF-16 little-endian preamble FF FE, then 'x' as the two bytes 'x' and 0.
  EXPECT_EQ(TFile::ReadAllBytes(F), (TBytes{0xFF, 0xFE, 'x', 0}));
  EXPECT_EQ(TFile::ReadAllText(F), u"x");
  TFile::Copy(F, Dir.File(u"u.txt"));
  // Copy does not overwrite an existing target; it raises EInOutError instead.
  EXPECT_THROW(TFile::Copy(F, Dir.File(u"u.txt")), EInOutError);
  TFile::Delete(F);
  TFile::Delete(F);  // missing: nothing to do
  EXPECT_FALSE(TFile::Exists(F));
  // Reading a missing file raises EFOpenError.
  EXPECT_THROW(TFile::ReadAllText(F), EFOpenError);
  // The missing folders a and a/b are created along the way.
  TDirectory::CreateDirectory(Dir.File(u"a/b/c"));
  EXPECT_TRUE(TDirectory::Exists(Dir.File(u"a/b/c")));
  // Only the files directly in the folder are listed, as full paths; the folder a is not listed.
  EXPECT_EQ(TDirectory::GetFiles(Dir.Path()), (std::vector<String>{Dir.File(u"u.txt")}));
  // Listing a folder that does not exist raises instead of returning an empty list.
  EXPECT_THROW(TDirectory::GetFiles(Dir.File(u"none")), EDirectoryNotFoundException);

  // Deleting a tree removes a link to another folder as a link, not what it points to.
  TDirectory::CreateDirectory(Dir.File(u"keep"));
  TFile::WriteAllText(Dir.File(u"keep/k.txt"), u"k");
  // ASSERT stops the test if the link cannot be made, since the checks below depend on it.
  ASSERT_EQ(symlink(StringToUtf8(Dir.File(u"keep")).c_str(), StringToUtf8(Dir.File(u"a/b/link")).c_str()), 0);
  TDirectory::Delete(Dir.File(u"a"), true);
  EXPECT_FALSE(TDirectory::Exists(Dir.File(u"a")));
  // The file behind the link survives because the link itself was removed, not followed.
  EXPECT_TRUE(TFile::Exists(Dir.File(u"keep/k.txt")));
  // Deleting a folder that is gone raises, unlike TFile::Delete on a missing file.
  EXPECT_THROW(TDirectory::Delete(Dir.File(u"a")), EDirectoryNotFoundException);
}

TEST(SystemServices, OSVersionIsSettableForTests) {
  struct Case {
    TOSVersion::TPlatform Platform;
    int Major, Minor;
    // The expected result of asking "Android, version 2.0 or later".
    bool Android20;
  } Cases[] = {
      {TOSVersion::TPlatform::pfAndroid, 2, 0, true},
      {TOSVersion::TPlatform::pfAndroid, 1, 6, false},
      {TOSVersion::TPlatform::pfAndroid, 4, 4, true},
      {TOSVersion::TPlatform::pfAndroid, 10, 0, true},
  };
  for (const auto& C : Cases) {
    TOSVersion::SetForTesting(C.Platform, C.Major, C.Minor);
    // Check compares major and then minor as numbers: 1.6 fails and 10.0 passes, where a text
    // comparison would put 10 below 2.
    EXPECT_EQ(TOSVersion::Platform() == TOSVersion::TPlatform::pfAndroid && TOSVersion::Check(2, 0), C.Android20)
        << C.Major << "." << C.Minor;
  }
  TOSVersion::SetForTesting(TOSVersion::TPlatform::pfAndroid, 4, 4);
  // ToString gives the platform name and then major.minor.
  EXPECT_EQ(TOSVersion::ToString(), u"Android 4.4");
  EXPECT_TRUE(TOSVersion::Check(4));
  EXPECT_FALSE(TOSVersion::Check(5));
  // With only the major number, Check(4) passes on 4.4; Check(4, 5) fails because the minor 4 is
  // below 5.
  EXPECT_FALSE(TOSVersion::Check(4, 5));
  // Reset drops the override, so the real platform comes back, Linux here, with a positive major
  // version.
  TOSVersion::Reset();
  EXPECT_EQ(TOSVersion::Platform(), TOSVersion::TPlatform::pfLinux);
  EXPECT_GT(TOSVersion::Major(), 0);
}

TEST(SystemServices, BeepIsCountedAndHooked) {
  // The count is reset so that it holds this test's beeps only; it is reset again at the end so
  // that later tests also start from zero.
  ResetBeepCount();
  int Heard = 0;
  // OnBeep returns a reference to the hook, so assigning to it installs the handler.
  OnBeep() = [&Heard] { ++Heard; };
  Beep();
  Beep();
  EXPECT_EQ(BeepCount(), 2);
  EXPECT_EQ(Heard, 2);
  // With the hook cleared, Beep still counts but calls nothing.
  OnBeep() = nullptr;
  Beep();
  EXPECT_EQ(BeepCount(), 3);
  ResetBeepCount();
}
