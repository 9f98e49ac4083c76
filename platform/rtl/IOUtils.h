// Paths, files and directories in the platform's record-of-routines style: TPath, TFile,
// TDirectory. The documents folder is a setting that tests replace.
#pragma once

#include "platform/rtl/Streams.h"

namespace fmx {

QV_EXCEPTION_CLASS(EDirectoryNotFoundException, EInOutError);

class TPath {
 public:
  static constexpr Char DirectorySeparatorChar = u'/';
  static constexpr Char ExtensionSeparatorChar = u'.';
  static constexpr Char PathSeparator = u':';

  // Path1 and Path2 with one separator between them; an absolute Path2 stands alone.
  static String Combine(const String& Path1, const String& Path2);
  static String Combine(std::initializer_list<String> Paths);
  // The user's documents folder: the replacement set with SetDocumentsPath when there is one,
  // else $XDG_DOCUMENTS_DIR, else $HOME/Documents. Not created here.
  static String GetDocumentsPath();
  // Replaces the documents folder (tests); an empty path restores the real one.
  static void SetDocumentsPath(const String& Path);
  static String GetHomePath();
  // The temporary folder ($TMPDIR, else /tmp), with a trailing separator.
  static String GetTempPath();
  // A new empty file in the temporary folder.
  static String GetTempFileName();
  // ".txt" for "a/b.txt", "" without an extension.
  static String GetExtension(const String& FileName);
  static bool HasExtension(const String& FileName);
  static String ChangeExtension(const String& FileName, const String& Extension);
  static String GetFileName(const String& FileName);
  static String GetFileNameWithoutExtension(const String& FileName);
  static String GetDirectoryName(const String& FileName);
  static bool IsPathRooted(const String& Path);
  static String GetFullPath(const String& Path);
};

// Errors: a missing file raises EFOpenError (reading) or EFCreateError (writing), naming it.
class TFile {
 public:
  static bool Exists(const String& Path);
  static void Delete(const String& Path);  // no error when the file is missing
  static void Copy(const String& Source, const String& Dest, bool Overwrite = false);
  // Renames Source to Dest, replacing an existing Dest in one step (the same file system);
  // EInOutError naming both when it fails.
  static void Move(const String& Source, const String& Dest);
  static TBytes ReadAllBytes(const String& Path);
  static void WriteAllBytes(const String& Path, const TBytes& Bytes);
  // Text: the preamble decides the encoding when there is one, else Encoding (UTF-8 when null).
  static String ReadAllText(const String& Path, TEncoding* Encoding = nullptr);
  // Writes without a preamble unless Encoding is given (then with its preamble).
  static void WriteAllText(const String& Path, const String& Contents, TEncoding* Encoding = nullptr);
  static void AppendAllText(const String& Path, const String& Contents, TEncoding* Encoding = nullptr);
  static std::vector<String> ReadAllLines(const String& Path, TEncoding* Encoding = nullptr);
};

class TDirectory {
 public:
  static bool Exists(const String& Path);
  static void CreateDirectory(const String& Path);  // with missing parents
  static void Delete(const String& Path, bool Recursive = false);
  // Files directly in Path (sorted by name); EDirectoryNotFoundException when Path is missing.
  static std::vector<String> GetFiles(const String& Path);
};

}  // namespace fmx
