/*
 * Implements the stream hierarchy. TStream builds its checked transfers, size query, copying and
 * read-to-end on the three virtual primitives Read, Write and Seek. The memory streams keep their
 * bytes in FData, and Read, Write and Seek share the position FPosition. TStringStream converts
 * text to and from those bytes through its encoding. THandleStream maps the primitives onto POSIX
 * read, write, lseek and ftruncate, and TFileStream opens that descriptor from a mode and closes
 * it when destroyed.
 */
#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TStream)
QV_REGISTER_CLASS_NOPROPS(TCustomMemoryStream)
QV_REGISTER_CLASS_NOPROPS(TMemoryStream)
QV_REGISTER_CLASS_NOPROPS(TBytesStream)
QV_REGISTER_CLASS_NOPROPS(TStringStream)
QV_REGISTER_CLASS_NOPROPS(THandleStream)
QV_REGISTER_CLASS_NOPROPS(TFileStream)

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  // Read may return fewer bytes than asked: memory streams stop at their end, and handle streams
  // stop at end of file or on an error. That short count is turned into an exception here. A zero
  // Count never calls Read at all.
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(u"Stream write error");
}

// Learns the size by seeking to the end and then back to the saved absolute position. For example,
// at position 3 of 10 bytes this gives Pos 3 and Result 10, and the position ends at 3 again.
int64_t TStream::Size() {
  int64_t Pos = Seek(0, soCurrent);
  int64_t Result = Seek(0, soEnd);
  Seek(Pos, soBeginning);
  return Result;
}

// Streams that can be resized override this.
void TStream::SetSize(int64_t) { throw EStreamError(u"Stream size cannot be changed"); }

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  // A zero Count means the whole source. The source is rewound and its full size copied, and that
  // size is what gets returned.
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  int64_t Left = Count;
  char Buf[65536];
  while (Left > 0) {
    // Copies in chunks of at most 64 KiB. For example, a Count of 150000 moves 65536, 65536 and
    // then 18928 bytes. If the source runs short, ReadBuffer raises partway, after earlier chunks
    // have already been written.
    int64_t N = Left > static_cast<int64_t>(sizeof Buf) ? static_cast<int64_t>(sizeof Buf) : Left;
    Source->ReadBuffer(Buf, N);
    WriteBuffer(Buf, N);
    Left -= N;
  }
  return Count;
}

TBytes TStream::ReadAllBytes() {
  // N is negative when a memory stream was sought past its end; an empty array comes back in that
  // case.
  int64_t N = Size() - Position();
  TBytes B(static_cast<std::size_t>(N > 0 ? N : 0));
  if (N > 0) ReadBuffer(B.data(), N);
  return B;
}

int64_t TCustomMemoryStream::Read(void* Buffer, int64_t Count) {
  // A position at or past the end reads nothing rather than failing.
  if (Count <= 0 || FPosition >= Size()) return 0;
  int64_t N = std::min(Count, Size() - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(N));
  FPosition += N;
  return N;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning:
      FPosition = Offset;
      break;
    case soCurrent:
      FPosition += Offset;
      break;
    case soEnd:
      FPosition = Size() + Offset;
      break;
  }
  // Seek has no upper bound, but it clamps below at 0. For example, Seek(-5, soCurrent) at
  // position 3 gives 0.
  if (FPosition < 0) FPosition = 0;
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  // Writes the whole content, whatever the current position is.
  if (!FData.empty()) Stream->WriteBuffer(FData.data(), Size());
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  // fmCreate truncates an existing file. The file is closed by F's destructor when the function
  // returns.
  TFileStream F(FileName, fmCreate);
  SaveToStream(&F);
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // Writing past the end grows the buffer. For example, with Size 4 and position 2, writing 5
  // bytes resizes to 7 and leaves the position at 7.
  int64_t End = FPosition + Count;
  if (End > Size()) FData.resize(static_cast<std::size_t>(End));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = End;
  return Count;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  FData.resize(static_cast<std::size_t>(NewSize));
  // Shrinking pulls the position back so that it never points beyond the data.
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  // Loads the source's entire content, from its start and not from its current position. This
  // stream's own position is then reset to 0.
  Stream->SetPosition(0);
  int64_t N = Stream->Size();
  FData.resize(static_cast<std::size_t>(N));
  if (N > 0) Stream->ReadBuffer(FData.data(), N);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream F(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&F);
}

TBytesStream::TBytesStream(const TBytes& ABytes) { FData = ABytes; }

// ---------------------------------------------------------------------------------------------
TStringStream::TStringStream(const String& AString, TEncoding* AEncoding, bool AOwnsEncoding)
    : FEncoding(AEncoding ? AEncoding : TEncoding::Default()), FOwnsEncoding(AEncoding && AOwnsEncoding) {
  // FOwnsEncoding can only be true when an encoding was passed in, so the shared default encoding
  // is never freed by the destructor.
  FData = FEncoding->GetBytes(AString);
}

TStringStream::TStringStream(const TBytes& ABytes) : TBytesStream(ABytes), FEncoding(TEncoding::Default()) {}

TStringStream::~TStringStream() {
  if (FOwnsEncoding) TEncoding::FreeEncoding(FEncoding);
}

String TStringStream::DataString() const { return FEncoding->GetString(FData); }

String TStringStream::ReadString(int Count) {
  int64_t Left = Size() - FPosition;
  if (Left <= 0) return String();
  // Count is in bytes. A negative Count, or one beyond what is left, is clamped. For example, with
  // 10 bytes at position 4, ReadString(100) decodes 6 bytes.
  if (Count < 0 || Count > Left) Count = static_cast<int>(Left);
  String R = FEncoding->GetString(FData, static_cast<int>(FPosition), Count);
  FPosition += Count;
  return R;
}

void TStringStream::WriteString(const String& AString) {
  TBytes B = FEncoding->GetBytes(AString);
  // Writes at the current position, so it overwrites existing bytes or extends the data through
  // TMemoryStream::Write.
  WriteBuffer(B.data(), static_cast<int64_t>(B.size()));
}

// ---------------------------------------------------------------------------------------------
int64_t THandleStream::Read(void* Buffer, int64_t Count) {
  int64_t Done = 0;
  while (Done < Count) {
    // read and write may transfer less than asked, so the loop continues from where the last call
    // stopped. A call interrupted by a signal (EINTR) is retried. End of file (0) or any other
    // error stops the loop, and the partial count is returned.
    ssize_t N = ::read(FHandle, static_cast<char*>(Buffer) + Done, static_cast<std::size_t>(Count - Done));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Done += N;
  }
  return Done;
}

int64_t THandleStream::Write(const void* Buffer, int64_t Count) {
  int64_t Done = 0;
  while (Done < Count) {
    ssize_t N = ::write(FHandle, static_cast<const char*>(Buffer) + Done, static_cast<std::size_t>(Count - Done));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Done += N;
  }
  return Done;
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int Whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t R = ::lseek(FHandle, static_cast<off_t>(Offset), Whence);
  // A failed lseek is reported as -1 rather than raised.
  return R < 0 ? -1 : static_cast<int64_t>(R);
}

void THandleStream::SetSize(int64_t NewSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize < 0 ? 0 : NewSize)) != 0)
    throw EStreamError(u"Stream size cannot be changed: " + SysErrorMessage(errno));
  // After truncating or extending the file, the position is moved to NewSize.
  Seek(NewSize, soBeginning);
}

namespace {
int OpenFile(const String& FileName, uint16_t Mode) {
  const std::string Path = StringToUtf8(FileName);
  // fmCreate is tested as its full bit mask; otherwise the low two bits choose the access. For
  // example, fmOpenRead | fmShareDenyWrite is 0x20, and 0x20 & 3 is 0, which gives O_RDONLY. The
  // share bits are ignored.
  const bool Creating = (Mode & fmCreate) == fmCreate;
  // O_CLOEXEC keeps the descriptor from being inherited across exec.
  int Flags = O_CLOEXEC;
  if (Creating) Flags |= O_RDWR | O_CREAT | O_TRUNC;
  else if ((Mode & 3) == fmOpenWrite) Flags |= O_WRONLY;
  else if ((Mode & 3) == fmOpenReadWrite) Flags |= O_RDWR;
  else Flags |= O_RDONLY;
  // An empty name fails with ENOENT without calling open. New files get mode 0666 as reduced by
  // the process umask.
  int H = FileName.empty() ? -1 : ::open(Path.c_str(), Flags, 0666);
  int Err = FileName.empty() ? ENOENT : errno;
  if (H >= 0) {
    struct stat St;
    // Opening a directory read-only can succeed, so it is rejected here with EISDIR.
    if (fstat(H, &St) == 0 && S_ISDIR(St.st_mode)) {
      ::close(H);
      H = -1;
      Err = EISDIR;
    }
  }
  if (H < 0) {
    const String Reason = SysErrorMessage(Err);
    if (Creating) throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + Reason);
    throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + Reason);
  }
  return H;
}
}  // namespace

TFileStream::TFileStream(const String& AFileName, uint16_t Mode)
    : THandleStream(OpenFile(AFileName, Mode)), FFileName(AFileName) {}

TFileStream::~TFileStream() {
  // Only TFileStream closes its descriptor; THandleStream itself has no destructor that does.
  if (FHandle >= 0) ::close(FHandle);
}

}  // namespace fmx
