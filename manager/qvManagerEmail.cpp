// The e-mail intent: the device's mail applications are offered a message with its recipients,
// subject, text and one attachment from the application's folders.
#include "platform/android/AndroidApi.h"
#include "manager/qvManager.h"
#include "platform/rtl/OSVersion.h"
#include "platform/rtl/SysUtils.h"

namespace qv {

using namespace fmx;

namespace {

// The addresses of a recipient text: separated by ";" or ",", blanks around them dropped.
std::vector<String> SplitRecipients(const String& Recipient) {
  std::vector<String> R;
  String Part;
  auto Flush = [&] {
    String T = Trim(Part);
    if (!T.empty()) R.push_back(T);
    Part.clear();
  };
  for (Char C : Recipient) {
    if (C == u';' || C == u',') Flush();
    else Part += C;
  }
  Flush();
  return R;
}

// The attachment file: in the cache or files folder the first entry named exactly Attachment;
// on the external drive the file of that bare name in the external files folder. Null when there
// is no such file.
IPtr<JFile> FindAttachment(const IPtr<JActivity>& Activity, const String& Attachment, TqvEmailLocation Location) {
  if (Attachment.empty()) return nullptr;
  if (Location == TqvEmailLocation::ExternalDrive) {
    IPtr<JFile> F = JFile::Init(Activity->getExternalFilesDir(String()), ExtractFileName(Attachment));
    return F->isFile() ? F : nullptr;
  }
  IPtr<JFile> Folder = Location == TqvEmailLocation::Files ? Activity->getFilesDir() : Activity->getCacheDir();
  for (const IPtr<JFile>& F : Folder->listFiles())
    if (F->getName() == Attachment && F->isFile()) return F;
  return nullptr;
}

}  // namespace

void TqvPlatformServices::Email(const String& Recipient, const String& Subject, const String& Content,
                                const String& Attachment, TqvEmailLocation Location) {
  if (TOSVersion::Platform() != TOSVersion::TPlatform::pfAndroid)
    throw ENotSupportedException(u"E-mail composition is available on Android only");
  IPtr<JActivity> Activity = TAndroidHelper::Activity();
  IPtr<JIntent> Intent = JIntent::Init(JIntent::ACTION_SEND);
  // The receiver may read the URI this intent carries, and nothing else of the application.
  Intent->setFlags(JIntent::FLAG_GRANT_READ_URI_PERMISSION);
  Intent->putExtra(JIntent::EXTRA_EMAIL, SplitRecipients(Recipient));
  Intent->putExtra(JIntent::EXTRA_SUBJECT, Subject);
  Intent->putExtra(JIntent::EXTRA_TEXT, Content);
  if (IPtr<JFile> File = FindAttachment(Activity, Attachment, Location)) {
    IPtr<JUri> Uri = JFileProvider::getUriForFile(Activity, TAndroidHelper::FileProviderAuthority(), File);
    Intent->putExtra(JIntent::EXTRA_STREAM, IPtr<JParcelable>(Uri));
  }
  Intent->setType(u"vnd.android.cursor.dir/email");
  Activity->startActivity(Intent);
}

}  // namespace qv
