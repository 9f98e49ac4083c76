/*
 * Implements the path, file and directory routines on top of POSIX calls and the platform's
 * string, stream and encoding helpers. TPath mostly works on strings alone; only GetTempFileName
 * touches the disk and GetFullPath reads the working directory. TFile sends every whole-file read
 * and write through ReadAllBytes and WriteAllBytes on a TFileStream, with text routines layering
 * TEncoding over them. TDirectory lists and removes folders with opendir, readdir, lstat and
 * rmdir. The only shared state is the documents-folder replacement held in a function-local
 * static.
 */
#include "platform/rtl/IOUtils.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {
// An empty value means no replacement is set, which is why SetDocumentsPath with an empty path
// brings back the real folder.
String& DocumentsOverride() {
  static String S;
  return S;
}
}  // namespace

// An empty Path2 returns Path1 unchanged, and a rooted Path2 drops Path1 entirely: Combine("a",
// "/x") gives "/x".
String TPath::Combine(const String& Path1, const String& Path2) {
  if (Path2.empty()) return Path1;
  if (Path1.empty() || IsPathRooted(Path2)) return Path2;
  return IncludeTrailingPathDelimiter(Path1) + Path2;
}

String TPath::Combine(std::initializer_list<String> Paths) {
  String R;
  // Folds from an empty start, so the first element passes through as-is and any later rooted
  // element restarts the result: {"a", "/b", "c"} gives "/b", then "/b" joined with "c".
  for (const auto& P : Paths) R = Combine(R, P);
  return R;
}

String TPath::GetDocumentsPath() {
  if (!DocumentsOverride().empty()) return DocumentsOverride();
  String Xdg = GetEnvironmentVariable(u"XDG_DOCUMENTS_DIR");
  if (!Xdg.empty()) return ExcludeTrailingPathDelimiter(Xdg);
  return Combine(GetHomePath(), u"Documents");
}

void TPath::SetDocumentsPath(const String& Path) { DocumentsOverride() = ExcludeTrailingPathDelimiter(Path); }

String TPath::GetHomePath() {
  String H = GetEnvironmentVariable(u"HOME");
  return H.empty() ? String(u"/") : ExcludeTrailingPathDelimiter(H);
}

String TPath::GetTempPath() {
  String T = GetEnvironmentVariable(u"TMPDIR");
  return IncludeTrailingPathDelimiter(T.empty() ? String(u"/tmp") : T);
}

String TPath::GetTempFileName() {
  // mkstemp needs the trailing six X's and rewrites them in place, hence the writable std::string
  // buffer. It creates and opens the file, and the descriptor is closed at once, so only the new
  // empty file's name is returned.
  std::string Tmpl = StringToUtf8(GetTempPath()) + "tmpXXXXXX";
  int Fd = mkstemp(Tmpl.data());
  if (Fd < 0) throw EInOutError(u"Cannot create a temporary file: " + SysErrorMessage(errno));
  close(Fd);
  return Utf8ToString(Tmpl);
}

String TPath::GetExtension(const String& FileName) { return ExtractFileExt(FileName); }
// A one-character result, the dot alone, counts as no extension.
bool TPath::HasExtension(const String& FileName) { return GetExtension(FileName).size() > 1; }

String TPath::ChangeExtension(const String& FileName, const String& Extension) {
  String Ext = Extension;
  // Prepends the dot when missing, so "txt" and ".txt" behave the same; an empty Extension is
  // passed through as-is.
  if (!Ext.empty() && Ext[0] != u'.') Ext.insert(Ext.begin(), u'.');
  return ChangeFileExt(FileName, Ext);
}

String TPath::GetFileName(const String& FileName) { return ExtractFileName(FileName); }

String TPath::GetFileNameWithoutExtension(const String& FileName) {
  // The name is split off first, so a dot in a folder name such as "a.d/b" cannot be taken for the
  // extension.
  String N = ExtractFileName(FileName);
  return ChangeFileExt(N, String());
}

String TPath::GetDirectoryName(const String& FileName) { return ExtractFileDir(FileName); }
bool TPath::IsPathRooted(const String& Path) { return !Path.empty() && Path[0] == u'/'; }

String TPath::GetFullPath(const String& Path) {
  if (IsPathRooted(Path)) return Path;
  char Buf[4096];
  // When getcwd fails, for example on a working directory longer than the buffer, the relative
  // path is returned unchanged.
  if (!getcwd(Buf, sizeof Buf)) return Path;
  return Combine(Utf8ToString(Buf), Path);
}

// ---------------------------------------------------------------------------------------------
bool TFile::Exists(const String& Path) { return FileExists(Path); }

void TFile::Delete(const String& Path) {
  // A missing file is not an error; errno is read right after DeleteFile fails.
  if (FileExists(Path) && !DeleteFile(Path))
    throw EInOutError(u"Cannot delete file \"" + Path + u"\". " + SysErrorMessage(errno));
}

void TFile::Copy(const String& Source, const String& Dest, bool Overwrite) {
  if (!Overwrite && FileExists(Dest)) throw EInOutError(u"File \"" + Dest + u"\" already exists");
  // The whole source is read before Dest is opened, so a failed read leaves Dest untouched.
  WriteAllBytes(Dest, ReadAllBytes(Source));
}

void TFile::Move(const String& Source, const String& Dest) {
  if (!RenameFile(Source, Dest))
    throw EInOutError(u"Cannot move \"" + Source + u"\" to \"" + Dest + u"\": " + Utf8ToString(std::strerror(errno)));
}

TBytes TFile::ReadAllBytes(const String& Path) {
  TFileStream F(Path, fmOpenRead | fmShareDenyWrite);
  return F.ReadAllBytes();
}

void TFile::WriteAllBytes(const String& Path, const TBytes& Bytes) {
  TFileStream F(Path, fmCreate);
  // fmCreate still creates or truncates the file when Bytes is empty; only the write is skipped.
  if (!Bytes.empty()) F.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

String TFile::ReadAllText(const String& Path, TEncoding* Encoding) {
  TBytes B = ReadAllBytes(Path);
  TEncoding* Found = nullptr;
  // GetBufferEncoding sets Found and returns the preamble length to skip; the default applies only
  // when no preamble is recognised. Example: a 10-byte file with a 3-byte preamble gives Skip 3
  // and decodes 7 bytes.
  int Skip = TEncoding::GetBufferEncoding(B, Found, Encoding ? Encoding : TEncoding::UTF8());
  return Found->GetString(B, Skip, static_cast<int>(B.size()) - Skip);
}

void TFile::WriteAllText(const String& Path, const String& Contents, TEncoding* Encoding) {
  TBytes B = Encoding ? Encoding->GetPreamble() : TBytes();
  // With no Encoding this uses TEncoding::Default(), whereas ReadAllText falls back to UTF-8.
  TBytes Text = (Encoding ? Encoding : TEncoding::Default())->GetBytes(Contents);
  B.insert(B.end(), Text.begin(), Text.end());
  WriteAllBytes(Path, B);
}

void TFile::AppendAllText(const String& Path, const String& Contents, TEncoding* Encoding) {
  // A missing file goes through WriteAllText and so gets the preamble; an existing file gets only
  // the text appended, never a second preamble.
  if (!FileExists(Path)) {
    WriteAllText(Path, Contents, Encoding);
    return;
  }
  // fmOpenReadWrite keeps the existing contents, unlike fmCreate, and the seek places the write
  // after them.
  TFileStream F(Path, fmOpenReadWrite);
  F.Seek(0, soEnd);
  TBytes B = (Encoding ? Encoding : TEncoding::Default())->GetBytes(Contents);
  if (!B.empty()) F.WriteBuffer(B.data(), static_cast<int64_t>(B.size()));
}

std::vector<String> TFile::ReadAllLines(const String& Path, TEncoding* Encoding) {
  std::vector<String> R;
  String T = ReadAllText(Path, Encoding);
  std::size_t I = 0;
  // CR, LF and CRLF each end one line, and a final break adds no empty line: "a\r\nb\n" gives
  // {"a", "b"}, and "a\n\nb" gives {"a", "", "b"}.
  while (I < T.size()) {
    std::size_t Start = I;
    while (I < T.size() && T[I] != u'\r' && T[I] != u'\n') ++I;
    R.push_back(T.substr(Start, I - Start));
    if (I < T.size() && T[I] == u'\r') ++I;
    if (I < T.size() && T[I] == u'\n') ++I;
  }
  return R;
}

// ---------------------------------------------------------------------------------------------
bool TDirectory::Exists(const String& Path) { return DirectoryExists(Path); }

void TDirectory::CreateDirectory(const String& Path) {
  if (!ForceDirectories(Path))
    throw EInOutError(u"Cannot create directory \"" + Path + u"\". " + SysErrorMessage(errno));
}

void TDirectory::Delete(const String& Path, bool Recursive) {
  // A missing folder raises before anything is deleted.
  if (!DirectoryExists(Path)) throw EDirectoryNotFoundException(u"The specified path was not found: " + Path);
  if (Recursive) {
    const std::string P = StringToUtf8(Path);
    if (DIR* D = opendir(P.c_str())) {
      // Names are collected and the handle closed before anything is removed, so the listing is
      // not changed while readdir walks it, and each level's handle is closed before recursing.
      std::vector<std::string> Entries;
      while (dirent* E = readdir(D)) {
        std::string N = E->d_name;
        if (N != "." && N != "..") Entries.push_back(N);
      }
      closedir(D);
      for (const auto& N : Entries) {
        String Full = TPath::Combine(Path, Utf8ToString(N));
        // A link to a folder is removed as a link: what it points to is not this folder's.
        struct stat St;
        // lstat does not follow links. When lstat fails the entry is treated as a file, and a
        // failing DeleteFile is ignored here; anything left behind makes the rmdir below raise.
        bool RealDir = lstat((P + "/" + N).c_str(), &St) == 0 && S_ISDIR(St.st_mode);
        if (RealDir) Delete(Full, true);
        else DeleteFile(Full);
      }
    }
  }
  // Without Recursive this raises for a folder that still has entries.
  if (rmdir(StringToUtf8(Path).c_str()) != 0)
    throw EInOutError(u"Cannot delete directory \"" + Path + u"\". " + SysErrorMessage(errno));
}

std::vector<String> TDirectory::GetFiles(const String& Path) {
  if (!DirectoryExists(Path)) throw EDirectoryNotFoundException(u"The specified path was not found: " + Path);
  std::vector<String> R;
  // An opendir failure yields an empty list rather than an error.
  if (DIR* D = opendir(StringToUtf8(Path).c_str())) {
    while (dirent* E = readdir(D)) {
      String Full = TPath::Combine(Path, Utf8ToString(E->d_name));
      // Only entries that FileExists accepts are kept; "." and ".." get no separate skip here.
      if (FileExists(Full)) R.push_back(Full);
    }
    closedir(D);
  }
  // readdir returns entries in no set order; sorting gives a repeatable one, by full path, which
  // with the shared prefix means by name.
  std::sort(R.begin(), R.end());
  return R;
}

}  // namespace fmx
