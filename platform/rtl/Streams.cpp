#include "rtl/Streams.h"

#include <cstring>
#include <fstream>

#include "rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TStream)
QV_REGISTER_CLASS_NOPROPS(TCustomMemoryStream)
QV_REGISTER_CLASS_NOPROPS(TMemoryStream)
QV_REGISTER_CLASS_NOPROPS(TBytesStream)

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(u"Stream write error");
}

int64_t TStream::Size() {
  int64_t Pos = Seek(0, soCurrent);
  int64_t Result = Seek(0, soEnd);
  Seek(Pos, soBeginning);
  return Result;
}

void TStream::SetSize(int64_t) { throw EStreamError(u"Stream size cannot be changed"); }

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  int64_t Left = Count;
  char Buf[65536];
  while (Left > 0) {
    int64_t N = Left > static_cast<int64_t>(sizeof Buf) ? static_cast<int64_t>(sizeof Buf) : Left;
    Source->ReadBuffer(Buf, N);
    WriteBuffer(Buf, N);
    Left -= N;
  }
  return Count;
}

TBytes TStream::ReadAllBytes() {
  int64_t N = Size() - Position();
  TBytes B(static_cast<std::size_t>(N > 0 ? N : 0));
  if (N > 0) ReadBuffer(B.data(), N);
  return B;
}

int64_t TCustomMemoryStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0 || FPosition >= Size()) return 0;
  int64_t N = std::min(Count, Size() - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(N));
  FPosition += N;
  return N;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = Size() + Offset; break;
  }
  if (FPosition < 0) FPosition = 0;
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  if (!FData.empty()) Stream->WriteBuffer(FData.data(), Size());
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  std::ofstream F(StringToUtf8(FileName), std::ios::binary);
  if (!F) throw EStreamError(FmtS(u"Cannot create file \"%s\"", {FileName}));
  F.write(reinterpret_cast<const char*>(FData.data()), static_cast<std::streamsize>(FData.size()));
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  int64_t End = FPosition + Count;
  if (End > Size()) FData.resize(static_cast<std::size_t>(End));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = End;
  return Count;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  FData.resize(static_cast<std::size_t>(NewSize < 0 ? 0 : NewSize));
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  int64_t N = Stream->Size();
  FData.resize(static_cast<std::size_t>(N));
  if (N > 0) Stream->ReadBuffer(FData.data(), N);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  std::ifstream F(StringToUtf8(FileName), std::ios::binary);
  if (!F) throw EStreamError(FmtS(u"Cannot open file \"%s\"", {FileName}));
  FData.assign(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
  FPosition = 0;
}

TBytesStream::TBytesStream(const TBytes& ABytes) { FData = ABytes; }

}  // namespace fmx
