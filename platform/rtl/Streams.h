// Streams: the abstract TStream and the memory streams.
#pragma once

#include "rtl/Classes.h"

namespace fmx {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };
inline constexpr auto soBeginning = TSeekOrigin::soBeginning;
inline constexpr auto soCurrent = TSeekOrigin::soCurrent;
inline constexpr auto soEnd = TSeekOrigin::soEnd;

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

}  // namespace fmx
