/*
 * Turns UTF-16 text into bytes of one chosen form and writes them to a stream in buffered blocks.
 * Put pairs surrogates and hands each code point to Code, which appends its bytes to FBuf; a high
 * half at the end of one Put waits in FHigh for the next. An unpaired half becomes U+FFFD. UTF-7
 * text is instead gathered in FPending7 and encoded whole by the platform's UTF-7 encoding. Flush
 * must come last: the destructor writes nothing, so pending halves, UTF-7 text and buffered bytes
 * would stay unwritten.
 */
#include "export/qvExportEncoder.h"

#include <cstdio>

#include "platform/rtl/Encoding.h"

namespace qv::qvExportWriters {

using namespace fmx;

namespace {
// Bytes gathered before Drain writes them out; the check comes after each Put or PutBytes, so one
// call may overshoot it.
constexpr std::size_t BufferSize = 1 << 16;
constexpr uint32_t Replacement = 0xFFFD;
bool IsHigh(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLow(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }
}  // namespace

TExportEncoder::TExportEncoder(TStream* Out, TExportByteForm Form) : FOut(Out), FForm(Form) {
  FBuf.reserve(BufferSize + 16);
}

TExportEncoder::~TExportEncoder() = default;

void TExportEncoder::PutBytes(const void* P, std::size_t N) {
  const auto* B = static_cast<const uint8_t*>(P);
  FBuf.insert(FBuf.end(), B, B + N);
  if (FBuf.size() >= BufferSize) Drain();
}

// Appends the bytes of one code point; in UTF-8, U+00E9 gives 0xC3 0xA9 (0xC0|3, 0x80|0x29).
void TExportEncoder::Code(uint32_t Cp) {
  switch (FForm) {
    case TExportByteForm::UTF8:
      if (Cp < 0x80) {
        FBuf.push_back(static_cast<uint8_t>(Cp));
      } else if (Cp < 0x800) {
        FBuf.push_back(static_cast<uint8_t>(0xC0 | (Cp >> 6)));
        FBuf.push_back(static_cast<uint8_t>(0x80 | (Cp & 0x3F)));
      } else if (Cp < 0x10000) {
        FBuf.push_back(static_cast<uint8_t>(0xE0 | (Cp >> 12)));
        FBuf.push_back(static_cast<uint8_t>(0x80 | ((Cp >> 6) & 0x3F)));
        FBuf.push_back(static_cast<uint8_t>(0x80 | (Cp & 0x3F)));
      } else {
        FBuf.push_back(static_cast<uint8_t>(0xF0 | (Cp >> 18)));
        FBuf.push_back(static_cast<uint8_t>(0x80 | ((Cp >> 12) & 0x3F)));
        FBuf.push_back(static_cast<uint8_t>(0x80 | ((Cp >> 6) & 0x3F)));
        FBuf.push_back(static_cast<uint8_t>(0x80 | (Cp & 0x3F)));
      }
      break;
    case TExportByteForm::UTF16LE:
    case TExportByteForm::UTF16BE: {
      auto Unit = [&](uint32_t U) {
        const auto Lo = static_cast<uint8_t>(U & 0xFF), Hi = static_cast<uint8_t>(U >> 8);
        if (FForm == TExportByteForm::UTF16LE) {
          FBuf.push_back(Lo);
          FBuf.push_back(Hi);
        } else {
          FBuf.push_back(Hi);
          FBuf.push_back(Lo);
        }
      };
      if (Cp < 0x10000) {
        Unit(Cp);
      } else {
        // Beyond the BMP a surrogate pair: U+1F600 gives 0xF600 after the subtraction, so 0xD83D
        // then 0xDE00.
        Unit(0xD800 + ((Cp - 0x10000) >> 10));
        Unit(0xDC00 + ((Cp - 0x10000) & 0x3FF));
      }
      break;
    }
    case TExportByteForm::ASCII:
      FBuf.push_back(Cp < 0x80 ? static_cast<uint8_t>(Cp) : static_cast<uint8_t>('?'));
      break;
    case TExportByteForm::Latin1:
      FBuf.push_back(Cp < 0x100 ? static_cast<uint8_t>(Cp) : static_cast<uint8_t>('?'));
      break;
    case TExportByteForm::AsciiRefs:
      if (Cp < 0x80) {
        FBuf.push_back(static_cast<uint8_t>(Cp));
      } else {
        char Ref[16];
        // A decimal character reference such as "&#233;"; the longest, for U+10FFFF, is ten
        // characters and fits Ref.
        const int Len = std::snprintf(Ref, sizeof Ref, "&#%u;", static_cast<unsigned>(Cp));
        FBuf.insert(FBuf.end(), Ref, Ref + Len);
      }
      break;
    case TExportByteForm::UTF7:
      break;  // collected as text in Put
  }
}

void TExportEncoder::Put(const Char* P, std::size_t N) {
  if (FForm == TExportByteForm::UTF7) {
    // UTF-7 runs span characters: the text is encoded in pieces that end at a line end.
    for (std::size_t I = 0; I < N; ++I) {
      Char C = P[I];
      if (FHigh) {
        if (IsLow(C)) {
          FPending7 += FHigh;
          FPending7 += C;
          FHigh = 0;
          continue;
        }
        FPending7 += static_cast<Char>(Replacement);
        FHigh = 0;
      }
      if (IsHigh(C)) FHigh = C;
      else FPending7 += IsLow(C) ? static_cast<Char>(Replacement) : C;
    }
    // Encodes only after at least 32768 pending units ending in a line feed, so the pieces split
    // at line ends; text without line feeds waits for Flush.
    if (FPending7.size() >= BufferSize / 2 && FPending7.back() == u'\n') {
      FlushUtf7();
      Drain();
    }
    return;
  }
  for (std::size_t I = 0; I < N; ++I) {
    const Char C = P[I];
    // ASCII outside UTF-16 is its own byte, unless a high half is waiting and must be resolved
    // first.
    if (C < 0x80 && !FHigh && FForm != TExportByteForm::UTF16LE && FForm != TExportByteForm::UTF16BE) {
      FBuf.push_back(static_cast<uint8_t>(C));  // the common case, one byte
      continue;
    }
    if (FHigh) {
      const Char H = FHigh;
      FHigh = 0;
      if (IsLow(C)) {
        // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        Code(0x10000 + ((static_cast<uint32_t>(H) - 0xD800) << 10) + (C - 0xDC00));
        continue;
      }
      Code(Replacement);
    }
    if (IsHigh(C)) FHigh = C;
    else Code(IsLow(C) ? Replacement : C);
  }
  if (FBuf.size() >= BufferSize) Drain();
}

void TExportEncoder::FlushUtf7() {
  if (FPending7.empty()) return;
  const TBytes B = TEncoding::UTF7()->GetBytes(FPending7);
  FPending7.clear();
  FBuf.insert(FBuf.end(), B.begin(), B.end());
}

void TExportEncoder::Flush() {
  // A high half left at the end never got its low half, so it is written as U+FFFD.
  if (FHigh) {
    FHigh = 0;
    if (FForm == TExportByteForm::UTF7) FPending7 += static_cast<Char>(Replacement);
    else Code(Replacement);
  }
  if (FForm == TExportByteForm::UTF7) FlushUtf7();
  Drain();
}

void TExportEncoder::Drain() {
  if (FBuf.empty()) return;
  FOut->WriteBuffer(FBuf.data(), static_cast<int64_t>(FBuf.size()));
  // A running total of the bytes handed to the stream, byte-order mark included.
  FWritten += static_cast<int64_t>(FBuf.size());
  FBuf.clear();
}

}  // namespace qv::qvExportWriters
