// File names, files and directories, the program file and the environment (POSIX).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/SysUtils.h"

namespace fmx {

// An empty name gives false without a system call, and a path that names a directory is not a
// file.
bool FileExists(const String& FileName) {
  struct stat St;
  return !FileName.empty() && stat(StringToUtf8(FileName).c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat St;
  return !Directory.empty() && stat(StringToUtf8(Directory).c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool DeleteFile(const String& FileName) { return !FileName.empty() && unlink(StringToUtf8(FileName).c_str()) == 0; }

bool RenameFile(const String& OldName, const String& NewName) {
  return !OldName.empty() && !NewName.empty() &&
         std::rename(StringToUtf8(OldName).c_str(), StringToUtf8(NewName).c_str()) == 0;
}

bool CreateDir(const String& Dir) { return !Dir.empty() && mkdir(StringToUtf8(Dir).c_str(), 0777) == 0; }

// A trailing delimiter is dropped first, so "a/b/" and "a/b" act alike, and missing parents are
// created before the path itself. When CreateDir fails but the directory is now present, the call
// still succeeds.
bool ForceDirectories(const String& Dir) {
  String D = ExcludeTrailingPathDelimiter(Dir);
  if (D.empty()) return false;
  if (DirectoryExists(D)) return true;
  String Parent = ExtractFileDir(D);
  // Comparing the parent with the path itself stops the recursion from calling itself on the same
  // path.
  if (!Parent.empty() && Parent != D && !ForceDirectories(Parent)) return false;
  return CreateDir(D) || DirectoryExists(D);
}

// LastDelimiter's result serves as a 1-based position, 0 when there is no "/", so the name starts
// just after the last delimiter, or at the start.
String ExtractFileName(const String& FileName) {
  return FileName.substr(static_cast<std::size_t>(LastDelimiter(u"/", FileName)));
}

String ExtractFilePath(const String& FileName) {
  return FileName.substr(0, static_cast<std::size_t>(LastDelimiter(u"/", FileName)));
}

// For "/usr/lib" the delimiter is at 5 and the result is "/usr"; for "/x" the position stays at 1,
// so the result is "/".
String ExtractFileDir(const String& FileName) {
  int I = LastDelimiter(u"/", FileName);
  if (I > 1) --I;  // keep "/" of the root alone
  return FileName.substr(0, static_cast<std::size_t>(I));
}

String ExtractFileExt(const String& FileName) {
  // A dot counts only when it comes after the last "/": "a.b/c" has no extension, and "a.txt"
  // gives ".txt" with its dot.
  int I = LastDelimiter(u"./", FileName);
  if (I > 0 && FileName[static_cast<std::size_t>(I - 1)] == u'.')
    return FileName.substr(static_cast<std::size_t>(I - 1));
  return String();
}

String ChangeFileExt(const String& FileName, const String& Extension) {
  int I = LastDelimiter(u"./", FileName);
  // Without an extension the cut falls past the end, so Extension is appended to the whole name.
  if (I == 0 || FileName[static_cast<std::size_t>(I - 1)] != u'.') I = Length(FileName) + 1;
  return FileName.substr(0, static_cast<std::size_t>(I - 1)) + Extension;
}

String IncludeTrailingPathDelimiter(const String& S) {
  return !S.empty() && S.back() == PathDelim ? S : S + String(1, PathDelim);
}

String ExcludeTrailingPathDelimiter(const String& S) {
  String R = S;
  // A lone "/" is kept, so the root stays a path.
  if (R.size() > 1 && R.back() == PathDelim) R.pop_back();
  return R;
}

String ParamStr(int Index) {
  if (Index != 0) return String();
  char Buf[4096];
  // Only index 0, the program file, is known, read from the /proc/self/exe link. readlink does not
  // terminate the text, so the returned length bounds it, and any failure gives an empty string.
  ssize_t N = readlink("/proc/self/exe", Buf, sizeof Buf - 1);
  return N > 0 ? Utf8ToString(std::string_view(Buf, static_cast<std::size_t>(N))) : String();
}

String GetEnvironmentVariable(const String& Name) {
  // An unset variable gives an empty string, the same as one set to nothing.
  const char* V = std::getenv(StringToUtf8(Name).c_str());
  return V ? Utf8ToString(V) : String();
}

String SysErrorMessage(int ErrorCode) { return Utf8ToString(std::strerror(ErrorCode)); }

}  // namespace fmx
