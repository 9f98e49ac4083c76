// Where an export's text goes as it is made: a buffered encoder into a stream, or a string.
// Internal to export/.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace qv::qvExportWriters {

using fmx::Char;
using fmx::String;

// Receives the output piece by piece, in order.
class TExportSink {
 public:
  virtual ~TExportSink() = default;
  virtual void Put(const Char* P, std::size_t N) = 0;
  void Put(const String& S) { Put(S.data(), S.size()); }
};

// Collects the output as text (before any encoding).
class TExportStringSink : public TExportSink {
 public:
  explicit TExportStringSink(String& Out) : FOut(Out) {}
  using TExportSink::Put;
  void Put(const Char* P, std::size_t N) override { FOut.append(P, N); }

 private:
  String& FOut;
};

// The byte forms of the output.
enum class TExportByteForm : uint8_t {
  UTF8,  // without a byte-order mark of its own (the caller writes one if wanted)
  UTF16LE,
  UTF16BE,
  ASCII,      // a character outside ASCII is one "?"
  AsciiRefs,  // a character outside ASCII is a numeric character reference (HTML, XML)
  Latin1,     // a character outside Latin-1 is one "?"
  UTF7
};

// Encodes the output into a byte buffer and writes it to the stream whenever it fills, so that
// memory stays flat however long the output. An unpaired surrogate is written as U+FFFD in
// every form; a pair split over two pieces is joined.
class TExportEncoder : public TExportSink {
 public:
  TExportEncoder(fmx::TStream* Out, TExportByteForm Form);
  ~TExportEncoder() override;
  TExportEncoder(const TExportEncoder&) = delete;
  TExportEncoder& operator=(const TExportEncoder&) = delete;

  using TExportSink::Put;
  void Put(const Char* P, std::size_t N) override;
  void PutBytes(const void* P, std::size_t N);
  // Ends the output: writes everything buffered (a high surrogate still waiting for its partner
  // goes as U+FFFD).
  void Flush();
  int64_t BytesWritten() const { return FWritten + static_cast<int64_t>(FBuf.size()); }

 private:
  void Code(uint32_t Cp);
  void FlushUtf7();
  void Drain();  // writes the bytes buffered so far

  fmx::TStream* FOut;
  TExportByteForm FForm;
  std::vector<uint8_t> FBuf;
  String FPending7;  // UTF-7: text waiting to be encoded at a line end
  Char FHigh = 0;    // a high surrogate waiting for its partner
  int64_t FWritten = 0;
};

}  // namespace qv::qvExportWriters
