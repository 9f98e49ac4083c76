// Files, URIs and the file provider of the stand-in. Files are real files of this machine, so
// that permissions a caller changes can be checked on the disk.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/android/AndroidApi.h"
#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(JObject)
QV_REGISTER_CLASS_NOPROPS(JFile)
QV_REGISTER_CLASS_NOPROPS(JParcelable)
QV_REGISTER_CLASS_NOPROPS(JUri)

namespace fs = std::filesystem;

namespace {
// Strings cross to and from std::filesystem paths as UTF-8.
fs::path ToPath(const String& S) { return fs::path(StringToUtf8(S)); }
String FromPath(const fs::path& P) { return Utf8ToString(P.string()); }
}  // namespace

// --- JFile -------------------------------------------------------------------------------------
JFile::JFile(const String& APath) : FPath(APath) {}

IPtr<JFile> JFile::Init(const String& APath) { return IPtr<JFile>(Create<JFile>(APath)); }

// A null parent gives a file of Name alone; otherwise the names are joined with std::filesystem's
// operator/, which replaces the parent when Name is absolute.
IPtr<JFile> JFile::Init(const IPtr<JFile>& Parent, const String& Name) {
  if (!Parent) return Init(Name);
  return Init(FromPath(ToPath(Parent->getPath()) / ToPath(Name)));
}

String JFile::getName() const { return FromPath(ToPath(FPath).filename()); }

String JFile::getAbsolutePath() const {
  std::error_code E;
  fs::path P = fs::absolute(ToPath(FPath), E);
  // If the path can't be made absolute, the stored path comes back unchanged instead of raising.
  return E ? FPath : FromPath(P);
}

bool JFile::exists() const {
  std::error_code E;
  // These queries use the error_code overloads, so a missing or unreadable path yields false
  // instead of an exception.
  return fs::exists(ToPath(FPath), E);
}

bool JFile::isFile() const {
  std::error_code E;
  return fs::is_regular_file(ToPath(FPath), E);
}

bool JFile::isDirectory() const {
  std::error_code E;
  return fs::is_directory(ToPath(FPath), E);
}

bool JFile::mkdirs() const {
  std::error_code E;
  // create_directories also returns false when the directory already exists, so mkdirs on an
  // existing folder gives false.
  return fs::create_directories(ToPath(FPath), E);
}

std::vector<IPtr<JFile>> JFile::listFiles() const {
  std::vector<String> Names;
  std::error_code E;
  // A missing path or a plain file gives an empty list.
  if (!fs::is_directory(ToPath(FPath), E)) return {};
  for (const auto& Entry : fs::directory_iterator(ToPath(FPath), E)) Names.push_back(FromPath(Entry.path()));
  // Entries are full paths, sorted by String comparison so the order does not depend on the
  // directory iterator.
  std::sort(Names.begin(), Names.end());
  std::vector<IPtr<JFile>> R;
  for (const String& N : Names) R.push_back(Init(N));
  return R;
}

bool JFile::setReadable(bool Readable, bool OwnerOnly) {
  struct stat St;
  std::string P = StringToUtf8(FPath);
  // A path that can't be stat'ed returns false without changing anything.
  if (::stat(P.c_str(), &St) != 0) return false;
  // OwnerOnly touches only the owner's read bit, otherwise all three read bits. Example: mode 0640
  // with setReadable(false, false) clears 0444 and leaves 0200; setReadable(true, true) on that
  // gives 0600.
  mode_t Bits = OwnerOnly ? S_IRUSR : (S_IRUSR | S_IRGRP | S_IROTH);
  mode_t Mode = Readable ? (St.st_mode | Bits) : (St.st_mode & ~Bits);
  // Masking with 07777 drops the file-type bits that st_mode carries before chmod sees the mode.
  return ::chmod(P.c_str(), Mode & 07777) == 0;
}

// --- JUri --------------------------------------------------------------------------------------
IPtr<JUri> JUri::fromFile(const IPtr<JFile>& File) {
  if (!File) throw EJNIException(u"java.lang.NullPointerException: file");
  return IPtr<JUri>(Create<JUri>(u"file://" + File->getAbsolutePath()));
}

// Text is kept as given; the getters below split it on each call.
IPtr<JUri> JUri::parse(const String& Text) { return IPtr<JUri>(Create<JUri>(Text)); }

String JUri::getScheme() const {
  auto P = FText.find(u':');
  return P == String::npos ? String() : FText.substr(0, P);
}

String JUri::getAuthority() const {
  auto P = FText.find(u"://");
  if (P == String::npos) return String();
  auto Start = P + 3;
  auto End = FText.find(u'/', Start);
  return FText.substr(Start, End == String::npos ? String::npos : End - Start);
}

String JUri::getPath() const {
  auto P = FText.find(u"://");
  if (P == String::npos) return String();
  auto Slash = FText.find(u'/', P + 3);
  // From the first slash after the authority on: the example above gives "/cache/a", and no such
  // slash gives an empty path.
  return Slash == String::npos ? String() : FText.substr(Slash);
}

// --- JFileProvider -----------------------------------------------------------------------------
namespace {
struct TProviderRoot {
  const char16_t* Name;
  IPtr<JFile> (*Folder)(const IPtr<JActivity>&);
};
// Roots are tried in this order and the first one containing the file wins; Name becomes the first
// path segment of the content URI, which FileForUri maps back.
const TProviderRoot ProviderRoots[] = {
    {u"cache", [](const IPtr<JActivity>& A) { return A->getCacheDir(); }},
    {u"files", [](const IPtr<JActivity>& A) { return A->getFilesDir(); }},
    {u"external_files", [](const IPtr<JActivity>& A) { return A->getExternalFilesDir(String()); }},
};

void CheckAuthority(const IPtr<JActivity>& Context, const String& Authority) {
  if (!Context) throw EJNIException(u"java.lang.NullPointerException: context");
  // The only authority accepted is the package name followed by ".fileprovider".
  if (Authority != Context->getPackageName() + u".fileprovider")
    throw EJNIException(u"java.lang.IllegalArgumentException: Couldn't find meta-data for provider with authority " +
                        Authority);
}
}  // namespace

IPtr<JUri> JFileProvider::getUriForFile(const IPtr<JActivity>& Context, const String& Authority,
                                        const IPtr<JFile>& File) {
  CheckAuthority(Context, Authority);
  if (!File) throw EJNIException(u"java.lang.NullPointerException: file");
  // weakly_canonical resolves symlinks and ".." in the parts that exist, so a path such as
  // cache/../files/a is matched against the files root.
  fs::path Target = fs::weakly_canonical(ToPath(File->getAbsolutePath()));
  for (const auto& Root : ProviderRoots) {
    fs::path Base = fs::weakly_canonical(ToPath(Root.Folder(Context)->getAbsolutePath()));
    fs::path Rel = Target.lexically_relative(Base);
    // An empty relative path means none could be formed, and a leading ".." means the target lies
    // outside Base; both move on to the next root.
    if (Rel.empty() || *Rel.begin() == "..") continue;
    return JUri::parse(u"content://" + Authority + u"/" + Root.Name + u"/" + FromPath(Rel.generic_string()));
  }
  throw EJNIException(u"java.lang.IllegalArgumentException: Failed to find configured root that contains " +
                      File->getAbsolutePath());
}

IPtr<JFile> JFileProvider::FileForUri(const IPtr<JActivity>& Context, const IPtr<JUri>& Uri) {
  // Any mismatch returns null instead of raising: a null argument, a scheme other than content, or
  // a foreign authority.
  if (!Context || !Uri || Uri->getScheme() != u"content") return nullptr;
  if (Uri->getAuthority() != Context->getPackageName() + u".fileprovider") return nullptr;
  String Path = Uri->getPath();  // "/<root>/<relative>"
  for (const auto& Root : ProviderRoots) {
    String Prefix = u"/" + String(Root.Name) + u"/";
    // The prefix keeps its trailing slash, so "/files/" can't match "/external_files/..." or a
    // bare "/cache".
    if (Path.compare(0, Prefix.size(), Prefix) == 0)
      return JFile::Init(Root.Folder(Context), Path.substr(Prefix.size()));
  }
  return nullptr;
}

}  // namespace fmx
