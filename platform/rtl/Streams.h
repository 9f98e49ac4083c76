// Streams: the abstract TStream, the memory streams, file streams and string streams.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Encoding.h"

namespace fmx {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };
inline constexpr auto soBeginning = TSeekOrigin::soBeginning;
inline constexpr auto soCurrent = TSeekOrigin::soCurrent;
inline constexpr auto soEnd = TSeekOrigin::soEnd;

QV_EXCEPTION_CLASS(EFileStreamError, EStreamError);
QV_EXCEPTION_CLASS(EFCreateError, EFileStreamError);  // "Cannot create file "<name>". <reason>"
QV_EXCEPTION_CLASS(EFOpenError, EFileStreamError);    // "Cannot open file "<name>". <reason>"

// File stream modes: one access mode, optionally with a share mode (accepted, not enforced).
inline constexpr uint16_t fmCreate = 0xFF00;  // create or truncate, read and write
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
  QV_CLASS(TStream, TObject)
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  // Raise EReadError "Stream read error" / EWriteError "Stream write error" on a short transfer.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize);
  // Copies Count bytes (all from the start when Count is 0) from Source.
  int64_t CopyFrom(TStream* Source, int64_t Count);
  TBytes ReadAllBytes();  // from the current position to the end
};

class TCustomMemoryStream : public TStream {
  QV_CLASS(TCustomMemoryStream, TStream)
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void* Memory() { return FData.data(); }
  const TBytes& Data() const { return FData; }
  void SaveToStream(TStream* Stream);
  void SaveToFile(const String& FileName);

 protected:
  TBytes FData;
  int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  QV_CLASS(TMemoryStream, TCustomMemoryStream)
  TMemoryStream() = default;
  int64_t Write(const void* Buffer, int64_t Count) override;
  void SetSize(int64_t NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
};

class TBytesStream : public TMemoryStream {
  QV_CLASS(TBytesStream, TMemoryStream)
  TBytesStream() = default;
  explicit TBytesStream(const TBytes& ABytes);
  TBytes Bytes() const { return FData; }
};

// Text held as bytes of an encoding (the default encoding unless given; a standard encoding
// or one the stream is told to own).
class TStringStream : public TBytesStream {
  QV_CLASS(TStringStream, TBytesStream)
  TStringStream() : TStringStream(String()) {}
  explicit TStringStream(const String& AString, TEncoding* AEncoding = nullptr, bool AOwnsEncoding = false);
  explicit TStringStream(const TBytes& ABytes);
  ~TStringStream() override;
  // The whole content decoded.
  String DataString() const;
  // Count bytes from the position, decoded (all that is left when Count is negative).
  String ReadString(int Count = -1);
  void WriteString(const String& AString);
  TEncoding* Encoding() const { return FEncoding; }

 private:
  TEncoding* FEncoding;
  bool FOwnsEncoding = false;
};

// A stream over an operating-system file handle.
class THandleStream : public TStream {
  QV_CLASS(THandleStream, TStream)
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  int Handle() const { return FHandle; }

 protected:
  int FHandle;
};

// A file opened with a mode: fmCreate, or fmOpenRead/fmOpenWrite/fmOpenReadWrite with a share
// mode. A failure raises EFCreateError or EFOpenError naming the file.
class TFileStream : public THandleStream {
  QV_CLASS(TFileStream, THandleStream)
  TFileStream(const String& AFileName, uint16_t Mode);
  ~TFileStream() override;
  const String& FileName() const { return FFileName; }

 private:
  String FFileName;
};

}  // namespace fmx
